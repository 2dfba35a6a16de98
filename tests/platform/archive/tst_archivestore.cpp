// The archive files under the library: saving the user's archive in one transaction (a failed
// save changes nothing, also when the disk fails part-way), the maker's file read-only, the
// creation of a user file from a maker's.
#include "platform/archive/archivestore_p.h"

#include "../../faultvfs/faultvfs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QString vendorFile(const QString &name)
{
    return QDir(QStringLiteral(LX_ARCHIVES_DIR)).filePath(name + u".sqlite"_s);
}

// The codes and descriptions of the items table (table 1) as "code:text" lines.
QStringList items(const lxarc::ArchiveFile &file)
{
    QStringList out;
    QList<lxarc::Row> rows;
    QString error;
    if (!file.readRows(*file.table(1), {}, {}, rows, error))
        return {u"error: "_s + error};
    for (const lxarc::Row &r : rows)
        out << lxarc::displayText(r.values.value(0)) + u":"_s + lxarc::displayText(r.values.value(2));
    return out;
}

lxarc::Row row(qint64 id, const QVariantList &values)
{
    return lxarc::Row{id, values};
}

// A components item (13 fields) with the given code, model and price.
QVariantList component(const QVariant &code, const QString &model, const QVariant &price = {})
{
    QVariantList v(13);
    v[0] = code;
    v[1] = 9;
    v[2] = model;
    v[10] = price;
    return v;
}

} // namespace

class tst_ArchiveStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_user;
    lxarc::ArchiveFile *m_file = nullptr;

private Q_SLOTS:
    void initTestCase() { faultvfs::install(); }

    void init()
    {
        QVERIFY(m_dir.isValid());
        m_user = m_dir.filePath(u"compl46.sqlite"_s);
        QFile::remove(m_user);
        QString error;
        QVERIFY2(lxarc::ArchiveFile::createLike(vendorFile(u"compl46"_s), m_user, error), qPrintable(error));
        m_file = new lxarc::ArchiveFile;
        QVERIFY2(m_file->open(m_user, true, error), qPrintable(error));
        QVERIFY2(m_file->save(*m_file->table(1), {row(0, component(1, u"Uno"_s)), row(0, component(2, u"Due"_s))}, {}, error),
                 qPrintable(error));
    }

    void cleanup()
    {
        delete m_file;
        m_file = nullptr;
    }

    void saveAddsChangesAndDeletes()
    {
        QList<lxarc::Row> rows;
        QString error;
        QVERIFY(m_file->readRows(*m_file->table(1), {}, {}, rows, error));
        QCOMPARE(rows.size(), 2);
        QVERIFY2(m_file->save(*m_file->table(1), {row(rows.at(0).rowid, component(1, u"Uno bis"_s, u"12.5"_s)),
                                                  row(0, component(u"3"_s, u"Tre  "_s))},
                              {rows.at(1).rowid}, error),
                 qPrintable(error));
        QCOMPARE(items(*m_file), (QStringList{u"1:Uno bis"_s, u"3:Tre  "_s}));
    }

    void failedSaveChangesNothing_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("reason");
        QTest::newRow("code repeated by a new item") << 0 << u"CODE 2 ripetuto"_s;
        QTest::newRow("code repeated by a changed item") << 1 << u"CODE 2 ripetuto"_s;
        QTest::newRow("text in a numeric field") << 2 << u"PREZZO: «dodici» non è un numero"_s;
        QTest::newRow("code missing") << 3 << u"CODE: valore mancante"_s;
        QTest::newRow("row of another table") << 4 << u"riga con 3 valori"_s;
        QTest::newRow("changed item deleted meanwhile") << 5 << u"non è più"_s;
    }

    // A save that fails anywhere leaves the file as it was: the deletion and the changes made
    // before the failing step are rolled back.
    void failedSaveChangesNothing()
    {
        QFETCH(int, change);
        QFETCH(QString, reason);
        QList<lxarc::Row> rows;
        QString error;
        QVERIFY(m_file->readRows(*m_file->table(1), {}, {}, rows, error));
        const QStringList before = items(*m_file);
        QList<lxarc::Row> changed{row(rows.at(0).rowid, component(1, u"Cambiato"_s))};
        QList<qint64> deleted;
        switch (change) {
        case 0: changed << row(0, component(u"4"_s, u"Quattro"_s)) << row(0, component(2, u"Doppio"_s)); break;
        case 1: changed[0] = row(rows.at(0).rowid, component(2, u"Doppio"_s)); break;
        case 2: changed << row(0, component(5, u"Cinque"_s, u"dodici"_s)); break;
        case 3: changed << row(0, component(QString(), u"Senza codice"_s)); break;
        case 4: changed << row(0, {1, 2, 3}); break;
        case 5:
            deleted << rows.at(1).rowid;
            changed << row(rows.at(1).rowid, component(7, u"Sette"_s));
            break;
        }
        QVERIFY(!m_file->save(*m_file->table(1), changed, deleted, error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QCOMPARE(items(*m_file), before);
        // Reopened from disk: the same.
        lxarc::ArchiveFile again;
        QVERIFY(again.open(m_user, false, error));
        QCOMPARE(items(again), before);
    }

    void makersFileIsReadOnly()
    {
        lxarc::ArchiveFile vendor;
        QString error;
        QVERIFY(vendor.open(vendorFile(u"compl46"_s), false, error));
        const QStringList before = items(vendor);
        QVERIFY(!vendor.save(*vendor.table(1), {row(0, component(900, u"Nuovo"_s))}, {}, error));
        QVERIFY2(error.contains(u"sola lettura"_s), qPrintable(error));
        QCOMPARE(items(vendor), before);
        QCOMPARE(before.size(), 7);
    }

    void createLikeFailsCleanly_data()
    {
        QTest::addColumn<QString>("vendor");
        QTest::addColumn<QString>("reason");
        QTest::newRow("maker's file missing") << u"/nonexistent/compl46.sqlite"_s << u"non trovato"_s;
        QTest::newRow("not an archive") << QStringLiteral(LX_CATALOGUE_DIR "/fields.csv") << u"non è un archivio"_s;
    }

    void createLikeFailsCleanly()
    {
        QFETCH(QString, vendor);
        QFETCH(QString, reason);
        const QString target = m_dir.filePath(u"nuovo/altro.sqlite"_s);
        QString error;
        QVERIFY(!lxarc::ArchiveFile::createLike(vendor, target, error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QVERIFY(!QFile::exists(target));
        QVERIFY(!QFile::exists(target + u".nuovo"_s));
    }

    // A save while the n-th write, sync or write lock of the file fails, for n = 1, 2, ...
    // until it goes through: every failure is reported and leaves the archive as it was, on
    // disk too; a refused lock may also be waited out, and then the save lands whole.
    void saveUnderFaults_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("the n-th write fails") << 0;
        QTest::newRow("the n-th sync fails") << 1;
        QTest::newRow("the n-th write lock is refused") << 2;
    }

    void saveUnderFaults()
    {
        QFETCH(int, kind);
        faultvfs::set({});
        QTemporaryDir dir;
        const QString user = dir.filePath(u"compl46.sqlite"_s);
        QString error;
        QVERIFY2(lxarc::ArchiveFile::createLike(vendorFile(u"compl46"_s), user, error), qPrintable(error));
        lxarc::ArchiveFile file;
        QVERIFY2(file.open(user, true, error), qPrintable(error));
        QVERIFY2(file.save(*file.table(1), {row(0, component(1, u"Uno"_s)), row(0, component(2, u"Due"_s))}, {}, error),
                 qPrintable(error));
        const QStringList before = items(file);
        QList<lxarc::Row> rows;
        QVERIFY(file.readRows(*file.table(1), {}, {}, rows, error));

        int failures = 0;
        bool done = false;
        for (int n = 1; n <= 500 && !done; ++n) {
            faultvfs::Plan p;
            (kind == 0 ? p.failWriteAt : kind == 1 ? p.failSyncAt : p.failLockAt) = n;
            faultvfs::set(p);
            const bool saved = file.save(*file.table(1), {row(rows.at(0).rowid, component(1, u"Uno bis"_s)), row(0, component(3, u"Tre"_s))},
                                         {rows.at(1).rowid}, error);
            const bool injected = faultvfs::plan().failed;
            faultvfs::set({});
            // A refused lock may be waited out by the busy handler: then the save lands. Any
            // other outcome of a fault is a reported failure.
            QVERIFY2(saved ? (!injected || kind == 2) : injected, qPrintable(u"n = %1: fault %2, saved %3"_s.arg(n).arg(injected).arg(saved)));
            if (!saved) {
                ++failures;
                QVERIFY(!error.isEmpty());
                QCOMPARE(items(file), before);
                lxarc::ArchiveFile again;
                QVERIFY(again.open(user, false, error));
                QCOMPARE(items(again), before);
            } else {
                done = true;
            }
        }
        QVERIFY(done);
        QVERIFY(kind == 2 || failures > 0);
        QCOMPARE(items(file), (QStringList{u"1:Uno bis"_s, u"3:Tre"_s}));
    }
};

QTEST_GUILESS_MAIN(tst_ArchiveStore)
#include "tst_archivestore.moc"
