// Fault injection on the engine's writes: a transaction of inserts, an update and a delete runs
// while the n-th write, sync or write lock of the disk fails, for n = 1, 2, ... until it runs
// through. After every failure the engine must have reported it and the file must hold the old
// rows entirely; the run that is not disturbed must leave the new rows.
#include "platform/core/error.h"
#include "platform/db/engine.h"

#include "../../faultvfs/faultvfs.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using lx::db::Database;
using lx::db::Engine;

namespace {

std::shared_ptr<lx::db::Workspace> workspace()
{
    return Engine::instance().Workspaces(lx::Variant(std::int32_t{0}));
}

// Every row of T in order, as one text.
QString contentOf(const QString &file)
{
    auto db = workspace()->OpenDatabase(file);
    auto rs = db->OpenRecordset(u"SELECT id, s FROM T ORDER BY id"_s, lx::db::dbOpenForwardOnly);
    QStringList rows;
    for (; !rs->Eof(); rs->MoveNext())
        rows << rs->Fields(0).Value().toString() + u':' + rs->Fields(1).Value().toString();
    rs->Close();
    db->Close();
    return rows.join(u',');
}

// The work: one transaction as lxkit db --run makes it, rolled back on any failure.
void work(const QString &file)
{
    auto db = workspace()->OpenDatabase(file);
    db->begin();
    try {
        for (int i = 100; i < 140; ++i)
            db->Execute(u"INSERT INTO T (id, s) VALUES (%1, '%2')"_s.arg(i).arg(QString(200, QLatin1Char('x'))));
        db->Execute(u"UPDATE T SET s = 'changed' WHERE id <= 3"_s);
        db->Execute(u"DELETE FROM T WHERE id = 5"_s);
        db->commit();
    } catch (const lx::Error &) {
        try {
            db->rollback();
        } catch (const lx::Error &) {
        }
        db->Close();
        throw;
    }
    db->Close();
}

} // namespace

class tst_WriteFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        faultvfs::install();
        Engine::instance().setBusyTimeout(0);
    }

    void transactionUnderFaults_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("the n-th write fails") << 0;
        QTest::newRow("the n-th sync fails") << 1;
        QTest::newRow("the n-th write lock is refused") << 2;
    }

    void transactionUnderFaults()
    {
        QFETCH(int, kind);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"job.db"_s);
        faultvfs::set({});
        workspace()->CreateDatabase(file)->Close();
        {
            auto db = workspace()->OpenDatabase(file);
            db->Execute(u"CREATE TABLE T (id LONG, s MEMO)"_s);
            for (int i = 1; i <= 5; ++i)
                db->Execute(u"INSERT INTO T (id, s) VALUES (%1, 'old %1')"_s.arg(i));
            db->Close();
        }
        const QString before = contentOf(file);

        int failures = 0;
        bool done = false;
        for (int n = 1; n <= 500 && !done; ++n) {
            faultvfs::Plan p;
            (kind == 0 ? p.failWriteAt : kind == 1 ? p.failSyncAt : p.failLockAt) = n;
            faultvfs::set(p);
            bool reported = false;
            try {
                work(file);
            } catch (const lx::Error &) {
                reported = true;
            }
            const bool injected = faultvfs::plan().failed;
            faultvfs::set({});
            QVERIFY2(injected == reported, qPrintable(u"n = %1: fault injected %2, failure reported %3"_s.arg(n).arg(injected).arg(reported)));
            if (reported) {
                ++failures;
                QVERIFY2(contentOf(file) == before, qPrintable(u"n = %1: the old rows changed"_s.arg(n)));
            } else {
                done = true;
            }
        }
        QVERIFY(done);
        QVERIFY(failures > 0);
        const QString after = contentOf(file);
        QVERIFY(after.startsWith(u"1:changed,2:changed,3:changed,4:old 4,100:"_s));
        QVERIFY(!after.contains(u"5:old 5"_s));
    }

    // A caller that retries only the failed statement: when the disk error made SQLite roll the
    // transaction back by itself, the retried statement must not land on its own, and the commit
    // must fail instead of reporting that the whole work was saved.
    void retryAfterTheEngineRolledBack()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"job.db"_s);
        faultvfs::set({});
        workspace()->CreateDatabase(file)->Close();
        {
            auto db = workspace()->OpenDatabase(file);
            db->Execute(u"CREATE TABLE T (id LONG, s MEMO)"_s);
            db->Execute(u"INSERT INTO T (id, s) VALUES (1, 'old')"_s);
            db->Close();
        }
        const QString before = contentOf(file);
        bool sawLostTransaction = false;
        for (int n = 1; n <= 200; ++n) {
            faultvfs::Plan p;
            p.failWriteAt = n;
            faultvfs::set(p);
            auto db = workspace()->OpenDatabase(file);
            db->begin();
            bool committed = false;
            bool failed = false;
            bool refused = false;
            for (int i = 100; i < 160 && !refused; ++i) {
                const QString sql = u"INSERT INTO T (id, s) VALUES (%1, '%2')"_s.arg(i).arg(QString(2000, QLatin1Char('y')));
                try {
                    db->Execute(sql);
                } catch (const lx::Error &) {
                    failed = true;
                    faultvfs::set({});
                    try {
                        db->Execute(sql);   // retried alone, the disk working again
                    } catch (const lx::Error &e) {
                        // Refused: the transaction it belonged to is gone.
                        QCOMPARE(e.Number(), 3034);
                        refused = true;
                    }
                }
            }
            try {
                if (refused)
                    lx::raise(3034);
                db->commit();
                committed = true;
            } catch (const lx::Error &) {
                failed = true;
                faultvfs::set({});
                try {
                    db->rollback();
                } catch (const lx::Error &) {
                }
            }
            faultvfs::set({});
            db->Close();
            const QString now = contentOf(file);
            if (committed && !failed) {
                QVERIFY(now.startsWith(u"1:old,100:"_s));
                break;
            }
            if (committed) {
                // Committed after a failure: only when nothing had been lost, every row is there.
                QCOMPARE(now.count(u',') + 1, 61);
            } else {
                sawLostTransaction = true;
                QVERIFY2(now == before, qPrintable(u"n = %1: rows landed outside the transaction"_s.arg(n)));
            }
            // Back to the old content.
            auto reset = workspace()->OpenDatabase(file);
            reset->Execute(u"DELETE FROM T WHERE id >= 100"_s);
            reset->Close();
        }
        QVERIFY(sawLostTransaction);
    }
};

QTEST_GUILESS_MAIN(tst_WriteFaults)
#include "tst_writefaults.moc"
