// How often a banded report reads its templates: each section's rows once per report, however
// many data records it prints (the statements run on the template database are counted through
// SQLite's trace hook), and the document is the same as ever.
#include "kit/report/lxrtf.h"

#include "reportfixture.h"

#include "platform/core/locale.h"

#include <QtTest>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

int countTemplateReads(unsigned type, void *context, void *statement, void *)
{
    if (type == SQLITE_TRACE_STMT) {
        const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(statement)));
        if (sql.startsWith(u"SELECT * FROM \"Report\""_s) || sql.startsWith(u"SELECT * FROM Report"_s))
            ++*static_cast<int *>(context);
    }
    return 0;
}

} // namespace

class tst_ReportReads : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy));
        lx::host::setMessageService(&m_boxes);
        m_templates = reporttest::openSample(u"report_templates"_s);
        m_data = reporttest::openSample(u"report_data"_s);
        sqlite3_trace_v2(m_templates->handle(), SQLITE_TRACE_STMT, countTemplateReads, &m_reads);
    }
    void cleanupTestCase()
    {
        sqlite3_trace_v2(m_templates->handle(), 0, nullptr, nullptr);
        m_templates->Close();
        m_data->Close();
        lx::host::setMessageService(nullptr);
    }

    void eachSectionOncePerReport_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("few");
        QTest::addColumn<QString>("many");
        QTest::newRow("materials by group and family") << u"rptMateriali"_s << u"SELECT * FROM Materiali WHERE Codice = 'CLS01'"_s
                                                       << u"SELECT * FROM Materiali ORDER BY Gruppo, Famiglia, Codice"_s;
        QTest::newRow("zones") << u"rptZone"_s << u"SELECT * FROM Zone WHERE Id = 1"_s << u"SELECT * FROM Zone ORDER BY Id"_s;
    }

    void eachSectionOncePerReport()
    {
        QFETCH(QString, report);
        QFETCH(QString, few);
        QFETCH(QString, many);
        auto readsFor = [&](const QString &sql, QString *out) {
            LxKit::LxRTF rtf;
            rtf.Initialize(m_templates);
            m_reads = 0;
            *out = rtf.Report(report, m_data, sql);
            rtf.Terminate(false);
            return m_reads;
        };
        QString oneRecord, allRecords;
        const int readsForOne = readsFor(few, &oneRecord);
        const int readsForAll = readsFor(many, &allRecords);
        QVERIFY(readsForOne > 0);
        // One read per section (at most the 25 section kinds), whatever the number of records.
        QCOMPARE(readsForAll, readsForOne);
        QVERIFY2(readsForAll <= 25, qPrintable(QString::number(readsForAll)));
        QVERIFY(allRecords.size() > oneRecord.size());
        QCOMPARE(m_boxes.records().size(), qsizetype(0));
    }

private:
    lx::host::ScriptedMessageService m_boxes;
    LxKit::DbPtr m_templates;
    LxKit::DbPtr m_data;
    int m_reads = 0;
};

QTEST_GUILESS_MAIN(tst_ReportReads)
#include "tst_reportreads.moc"
