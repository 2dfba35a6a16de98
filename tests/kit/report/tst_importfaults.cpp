// Fault injection on the template import: a form's rows are replaced while the n-th write, sync
// or write lock of the template database fails, for n = 1, 2, ... until the import runs through.
// Every failure must be reported (the error protocol ends in Abort, error 18) and leave the
// form's old rows entirely; the undisturbed import leaves the new ones.
#include "kit/report/lxrtf.h"
#include "platform/db/engine.h"
#include "reportfixture.h"

#include "../../faultvfs/faultvfs.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace reporttest;

namespace {

// Every column of every row of a report key, in the table's order.
QStringList rowsOf(const LxKit::DbPtr &db, const QString &key)
{
    QStringList out;
    auto rs = db->OpenRecordset(u"SELECT * FROM Report WHERE Report='"_s + key + u"' ORDER BY Section, OrderBy, Name"_s);
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs->FieldCount(); ++i) {
            const lx::Variant v = rs->Fields(i).Value();
            cells << (v.isNull() ? u"NULL"_s : v.toString());
        }
        out << cells.join(u'|');
    }
    rs->Close();
    return out;
}

} // namespace

class tst_ImportFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        faultvfs::install();
        lx::db::Engine::instance().setBusyTimeout(0);
        m_previous = lx::host::setMessageService(&m_boxes);
    }
    void cleanupTestCase() { lx::host::setMessageService(m_previous); }

    void importUnderFaults_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("the n-th write fails") << 0;
        QTest::newRow("the n-th sync fails") << 1;
        QTest::newRow("the n-th write lock is refused") << 2;
    }

    void importUnderFaults()
    {
        QFETCH(int, kind);
        const QString original = QFINDTESTDATA(u"../../../data/forms/rptMateriali.ui"_s);
        QFile in(original);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray text = in.readAll();
        QVERIFY(text.contains("Elenco dei materiali"));
        text.replace("Elenco dei materiali", "Elenco dei materiali rivisto");
        QTemporaryDir dir;
        const QString changed = dir.filePath(u"rptMateriali.ui"_s);
        QFile out(changed);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(text);
        out.close();

        faultvfs::set({});
        Databases dbs;
        LxKit::LxRTF rtf;
        rtf.setDatabase(dbs.templates);
        QVERIFY(rtf.LoadReport(original) > 0);
        const QStringList before = rowsOf(dbs.templates, u"rptMateriali"_s);

        int failures = 0;
        bool done = false;
        for (int n = 1; n <= 500 && !done; ++n) {
            faultvfs::Plan p;
            (kind == 0 ? p.failWriteAt : kind == 1 ? p.failSyncAt : p.failLockAt) = n;
            faultvfs::set(p);
            m_boxes.clear();
            const int error = errorOf([&] { rtf.LoadReport(changed); });
            const bool injected = faultvfs::plan().failed;
            faultvfs::set({});
            QVERIFY2(injected == (error != 0), qPrintable(u"n = %1: fault %2, error %3"_s.arg(n).arg(injected).arg(error)));
            if (error != 0) {
                ++failures;
                QCOMPARE(error, 18);
                QVERIFY2(rowsOf(dbs.templates, u"rptMateriali"_s) == before, qPrintable(u"n = %1: the old rows changed"_s.arg(n)));
            } else {
                done = true;
            }
        }
        QVERIFY(done);
        QVERIFY(failures > 0);
        const QStringList after = rowsOf(dbs.templates, u"rptMateriali"_s);
        QCOMPARE(after.size(), before.size());
        QVERIFY(after.join(u'\n').contains(u"Elenco dei materiali rivisto"_s));
    }

private:
    Boxes m_boxes;
    lx::host::MessageService *m_previous = nullptr;
};

QTEST_MAIN(tst_ImportFaults)
#include "tst_importfaults.moc"
