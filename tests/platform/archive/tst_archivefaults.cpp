// Fault injection on the user's archive: an edit (a change, a new item and a deletion) is saved
// while the n-th write, sync or write lock of the file fails, for n = 1, 2, ... until the save
// goes through. Every failure must be reported and leave the archive as it was, on disk too; a
// refused lock may also be waited out, and then the save lands whole.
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

QVariantList component(const QVariant &code, const QString &model)
{
    QVariantList v(13);
    v[0] = code;
    v[1] = 9;
    v[2] = model;
    return v;
}

} // namespace

class tst_ArchiveFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { faultvfs::install(); }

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
        QVERIFY2(file.save(*file.table(1), {lxarc::Row{0, component(1, u"Uno"_s)}, lxarc::Row{0, component(2, u"Due"_s)}}, {}, error),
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
            const bool saved = file.save(*file.table(1), {lxarc::Row{rows.at(0).rowid, component(1, u"Uno bis"_s)}, lxarc::Row{0, component(3, u"Tre"_s)}},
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

QTEST_GUILESS_MAIN(tst_ArchiveFaults)
#include "tst_archivefaults.moc"
