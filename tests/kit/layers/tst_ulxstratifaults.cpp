// SaveStr of the layer editor against a job database that fails part-way: the n-th write, sync
// or write lock of the disk failing (a fault-injecting SQLite VFS), a lock held by another
// connection, a file that cannot be written. After every failure SaveStr has returned false with
// an Error event and the file holds the old structure entirely (read back with plain SQLite);
// the editor keeps the edited rows, and a save once the fault is gone stores them whole.
#include "kit/layers/layerrows.h"
#include "kit/layers/ulxstrati.h"

#include "platform/core/locale.h"
#include "platform/core/numread.h"
#include "platform/db/engine.h"
#include "platform/host/messages.h"

#include "../../faultvfs/faultvfs.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <functional>
#include <memory>

using namespace LxKit;
using namespace Qt::StringLiterals;
using lx::Variant;
using lx::host::Answer;

namespace {

// Every layer row and every structure's Spessore as one text, read with plain SQLite.
QString dump(const QString &file)
{
    sqlite3 *db = nullptr;
    QStringList out;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return u"cannot open"_s;
    }
    for (const char *sql : {"SELECT * FROM Strati ORDER BY Codice, Strato", "SELECT Codice, Spessore FROM Strutture ORDER BY Codice"}) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            out << QString::fromUtf8(sqlite3_errmsg(db));
            continue;
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList cells;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const unsigned char *t = sqlite3_column_text(st, i);
                cells << (t ? QString::fromUtf8(reinterpret_cast<const char *>(t)) : u"<null>"_s);
            }
            out << cells.join(u'|');
        }
        if (rc != SQLITE_DONE)
            out << QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out.join(u'\n');
}

// The layers of structure `code` as codes and thicknesses, and the structure's Spessore.
QString structureOf(const QString &file, int code)
{
    QStringList lines = dump(file).split(u'\n');
    QStringList out;
    for (const QString &l : std::as_const(lines)) {
        const QStringList cells = l.split(u'|');
        if (cells.size() > 4 && cells.at(0) == QString::number(code))
            out << cells.at(1) + u':' + cells.at(2) + u':' + QString::number(cells.at(4).toDouble());
        else if (cells.size() == 2 && cells.at(0) == QString::number(code))
            out << u"Spessore "_s + QString::number(cells.at(1).toDouble());
    }
    return out.join(u',');
}

QString rowsOf(const ulxStrati &s)
{
    QStringList out;
    for (int r = 1; r <= s.LayerCount(); ++r)
        out << u"%1:%2:%3"_s.arg(r).arg(s.layerCell(r, u"CodMateriale"_s).toString())
                   .arg(lx::valComma(s.layerCell(r, u"Spessore"_s)));
    return out.join(u',');
}

// The structure as the edits below leave it: rows 1 and 2 exchanged, the insulation 120 mm.
const QString kEdited = u"1:q1205:250,2:q4101:15,3:q3101:120,4:q4102:10,Spessore 395"_s;

// A file the process cannot write while it lives: immutable for root, read-only for others.
class Unwritable
{
public:
    explicit Unwritable(const QString &path) : m_path(path)
    {
        if (::geteuid() == 0)
            m_ok = setImmutable(true);
        else
            m_ok = QFile::setPermissions(path, QFile::ReadOwner);
    }
    ~Unwritable()
    {
        if (::geteuid() == 0)
            setImmutable(false);
        else
            QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    }
    Unwritable(const Unwritable &) = delete;
    Unwritable &operator=(const Unwritable &) = delete;
    [[nodiscard]] bool ok() const { return m_ok; }

private:
    bool setImmutable(bool on) const
    {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }

    QString m_path;
    bool m_ok = false;
};

// Another user's connection holding a lock on the file until released.
class OtherUser
{
public:
    OtherUser(const QString &file, const char *begin)
    {
        m_ok = sqlite3_open_v2(QFile::encodeName(file).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
               && sqlite3_exec(m_db, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~OtherUser() { release(); }
    OtherUser(const OtherUser &) = delete;
    OtherUser &operator=(const OtherUser &) = delete;
    [[nodiscard]] bool ok() const { return m_ok; }
    void release()
    {
        if (m_db) {
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(m_db);
            m_db = nullptr;
        }
    }

private:
    sqlite3 *m_db = nullptr;
    bool m_ok = false;
};

} // namespace

class tst_UlxStratiFaults : public QObject
{
    Q_OBJECT

    struct Event
    {
        QString routine;
        qint32 number = 0;
    };

    lx::host::ScriptedMessageService m_boxes;
    QTemporaryDir m_master;   // the sample job database, copied once: each test copies this
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_db;
    std::unique_ptr<ulxStrati> m_s;
    QList<Event> m_errors;
    std::function<int(const Event &)> m_answer;   // the host's answer; 5 (go on) when unset
    QString m_before;

    QString errorTexts() const
    {
        QStringList out;
        for (const Event &e : m_errors)
            out << u"%1 (%2)"_s.arg(e.routine).arg(e.number);
        return out.join(u'\n');
    }

    // The failure was reported by the save itself (or by its opening of the database), with the
    // engine's error number and a description.
    bool reportedBySave(bool openingToo, const QString &statement = {}) const
    {
        for (const Event &e : m_errors) {
            const bool routine = e.routine.startsWith(u"[SaveStr] "_s) || (openingToo && e.routine.startsWith(u"[OpenDB] "_s));
            if (routine && e.number != 0 && e.routine.size() > 10 && e.routine.contains(statement))
                return true;
        }
        return false;
    }

    // The clean save after a fault: the edited structure, whole.
    void cleanSave()
    {
        m_errors.clear();
        m_answer = nullptr;
        QVERIFY2(m_s->SaveStr(), qPrintable(errorTexts()));
        QVERIFY2(m_errors.isEmpty(), qPrintable(errorTexts()));
        QCOMPARE(structureOf(m_db, 1), kEdited);
        // The other structures are untouched.
        QStringList others = dump(m_db).split(u'\n');
        QStringList othersBefore = m_before.split(u'\n');
        const auto ofOne = [](const QString &l) { return l.startsWith(u"1|"_s); };
        others.removeIf(ofOne);
        othersBefore.removeIf(ofOne);
        QCOMPARE(others, othersBefore);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Before any connection: every file the engine opens goes through the VFS.
        faultvfs::install();
        lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy));
        lx::host::setMessageService(&m_boxes);
        QVERIFY(m_master.isValid());
        QVERIFY(QFile::copy(QStringLiteral(LX_SAMPLE_DB), m_master.filePath(u"layers.db"_s)));
    }

    void cleanupTestCase()
    {
        lx::host::setMessageService(nullptr);
        lx::db::Engine::instance().setBusyTimeout(5000);
    }

    // Structure 1 of a copy of the sample job database, loaded and edited in the editor.
    void init()
    {
        faultvfs::set({});
        lx::db::Engine::instance().setBusyTimeout(0);
        m_boxes.clear();
        m_errors.clear();
        m_answer = nullptr;
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_db = m_dir->filePath(u"lavoro.db"_s);
        QVERIFY(QFile::copy(m_master.filePath(u"layers.db"_s), m_db));
        QVERIFY(QFile::setPermissions(m_db, QFile::ReadOwner | QFile::WriteOwner));

        m_s = std::make_unique<ulxStrati>();
        m_s->setMsgTitle(u"Strati"_s);
        connect(m_s.get(), &ulxStrati::Error, this, [this](const QString &routine, qint32 number, int &result) {
            m_errors << Event{routine, number};
            if (m_answer)
                result = m_answer(m_errors.last());
        }, Qt::DirectConnection);
        m_s->setDatabaseName(m_db);
        m_s->setMainTable(u"Strutture"_s);
        m_s->setLayerTable(u"Strati"_s);
        m_s->setStrCode(1);
        QCOMPARE(m_s->LayerCount(), 4);
        m_s->setCurrentLayer(1);
        m_s->MoveDown();
        QVERIFY(m_s->editLayerCell(3, u"Spessore"_s, u"120"_s));
        QCOMPARE(rowsOf(*m_s), u"1:q1205:250,2:q4101:15,3:q3101:120,4:q4102:10"_s);
        QVERIFY2(m_errors.isEmpty(), qPrintable(errorTexts()));
        m_before = dump(m_db);
        QVERIFY(structureOf(m_db, 1).startsWith(u"1:q4101:15,2:q1205:250,3:q3101:100,4:q4102:10"_s));
    }

    void cleanup()
    {
        faultvfs::set({});
        m_s.reset();
        m_dir.reset();
    }

    // The n-th write, sync or write lock fails, for n = 1, 2, ... until the save runs through.
    void diskFailures_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("the n-th write fails") << 0;
        QTest::newRow("the n-th sync fails") << 1;
        QTest::newRow("the n-th write lock is refused") << 2;
    }
    void diskFailures()
    {
        QFETCH(int, kind);
        const QString rows = rowsOf(*m_s);
        int failures = 0;
        bool done = false;
        for (int n = 1; n <= 500 && !done; ++n) {
            faultvfs::Plan p;
            (kind == 0 ? p.failWriteAt : kind == 1 ? p.failSyncAt : p.failLockAt) = n;
            faultvfs::set(p);
            m_errors.clear();
            const bool saved = m_s->SaveStr();
            const bool injected = faultvfs::plan().failed;
            faultvfs::set({});
            const QString at = u"n = %1: "_s.arg(n);
            if (!injected) {
                QVERIFY2(saved, qPrintable(at + u"no fault, not saved\n"_s + errorTexts()));
                done = true;
                break;
            }
            ++failures;
            QVERIFY2(!saved, qPrintable(at + u"saved although the disk failed"_s));
            QVERIFY2(reportedBySave(false), qPrintable(at + u"no Error event of SaveStr\n"_s + errorTexts()));
            QVERIFY2(dump(m_db) == m_before, qPrintable(at + u"the old structure changed: "_s + structureOf(m_db, 1)));
            QCOMPARE(rowsOf(*m_s), rows);
        }
        QVERIFY2(done, "the save never ran through");
        QVERIFY(failures > 0);
        QCOMPARE(structureOf(m_db, 1), kEdited);
        // Saved again, now with nothing failing, it is the same.
        cleanSave();
    }

    // The host answers Retry to the failure (the disk works again at once): the save either
    // lands whole or not at all, never partly; and it does not ask forever.
    void diskFailuresRetried_data()
    {
        diskFailures_data();
    }
    void diskFailuresRetried()
    {
        QFETCH(int, kind);
        bool done = false;
        for (int n = 1; n <= 500 && !done; ++n) {
            QVERIFY(dump(m_db) == m_before);
            faultvfs::Plan p;
            (kind == 0 ? p.failWriteAt : kind == 1 ? p.failSyncAt : p.failLockAt) = n;
            faultvfs::set(p);
            m_errors.clear();
            int asked = 0;
            m_answer = [&](const Event &) { return ++asked == 1 ? 4 : 5; };
            const bool saved = m_s->SaveStr();
            const bool injected = faultvfs::plan().failed;
            faultvfs::set({});
            m_answer = nullptr;
            const QString at = u"n = %1: "_s.arg(n);
            QVERIFY2(asked <= 10, qPrintable(at + u"asked %1 times"_s.arg(asked)));
            if (!injected) {
                QVERIFY2(saved, qPrintable(at + errorTexts()));
                done = true;
            }
            if (saved) {
                QVERIFY2(structureOf(m_db, 1) == kEdited, qPrintable(at + u"saved, but as "_s + structureOf(m_db, 1)));
                QStringList others = dump(m_db).split(u'\n');
                QStringList othersBefore = m_before.split(u'\n');
                const auto ofOne = [](const QString &l) { return l.startsWith(u"1|"_s); };
                others.removeIf(ofOne);
                othersBefore.removeIf(ofOne);
                QVERIFY2(others == othersBefore, qPrintable(at + u"another structure changed"_s));
                // Back to the old content for the next n.
                QVERIFY(QFile::remove(m_db));
                QVERIFY(QFile::copy(m_master.filePath(u"layers.db"_s), m_db));
                QVERIFY(QFile::setPermissions(m_db, QFile::ReadOwner | QFile::WriteOwner));
            } else {
                QVERIFY2(dump(m_db) == m_before, qPrintable(at + u"not saved, but the old structure changed: "_s + structureOf(m_db, 1)));
            }
        }
        QVERIFY(done);
    }

    // Another connection holds a lock for as long as the editor waits.
    void lockedByAnotherUser_data()
    {
        QTest::addColumn<QByteArray>("begin");
        QTest::addColumn<bool>("openingToo");
        QTest::addColumn<QString>("statement");   // the statement the failure names
        QTest::newRow("reserved lock (BEGIN IMMEDIATE)") << QByteArray("BEGIN IMMEDIATE") << false << u"Clear Strati"_s;
        QTest::newRow("exclusive lock (BEGIN EXCLUSIVE)") << QByteArray("BEGIN EXCLUSIVE") << true << QString();
    }
    void lockedByAnotherUser()
    {
        QFETCH(QByteArray, begin);
        QFETCH(bool, openingToo);
        QFETCH(QString, statement);
        lx::db::Engine::instance().setBusyTimeout(100);
        {
            OtherUser other(m_db, begin.constData());
            QVERIFY(other.ok());
            QElapsedTimer t;
            t.start();
            QVERIFY(!m_s->SaveStr());
            QVERIFY2(t.elapsed() < 20000, "the editor waited far beyond its busy timeout");
            QVERIFY2(reportedBySave(openingToo, statement), qPrintable(errorTexts()));
            other.release();
        }
        QCOMPARE(dump(m_db), m_before);
        QCOMPARE(rowsOf(*m_s), u"1:q1205:250,2:q4101:15,3:q3101:120,4:q4102:10"_s);
        cleanSave();
    }

    // The host answers Retry once the other user has let go: the same save goes through.
    void retryAfterTheLockIsGone()
    {
        lx::db::Engine::instance().setBusyTimeout(100);
        OtherUser other(m_db, "BEGIN IMMEDIATE");
        QVERIFY(other.ok());
        int asked = 0;
        m_answer = [&](const Event &) {
            ++asked;
            other.release();
            return 4;
        };
        QVERIFY2(m_s->SaveStr(), qPrintable(errorTexts()));
        QCOMPARE(asked, 1);
        QVERIFY2(reportedBySave(false, u"Clear Strati"_s), qPrintable(errorTexts()));
        QCOMPARE(structureOf(m_db, 1), kEdited);
    }

    // A file that cannot be written: nothing is saved (also when the host retries once), and
    // once writable again the save works.
    void unwritableFile_data()
    {
        QTest::addColumn<int>("retries");
        QTest::newRow("the host goes on") << 0;
        QTest::newRow("the host retries once") << 1;
    }
    void unwritableFile()
    {
        QFETCH(int, retries);
        {
            Unwritable lock(m_db);
            if (!lock.ok())
                QSKIP("the file cannot be made unwritable here");
            int asked = 0;
            m_answer = [&](const Event &) { return ++asked <= retries ? 4 : 5; };
            QVERIFY(!m_s->SaveStr());
            m_answer = nullptr;
            QCOMPARE(asked, retries + 1);
            QVERIFY2(reportedBySave(true), qPrintable(errorTexts()));
            QCOMPARE(dump(m_db), m_before);
        }
        QCOMPARE(rowsOf(*m_s), u"1:q1205:250,2:q4101:15,3:q3101:120,4:q4102:10"_s);
        cleanSave();
    }
};

QTEST_MAIN(tst_UlxStratiFaults)
#include "tst_ulxstratifaults.moc"
