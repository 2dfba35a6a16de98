// The RTF report generator on a PostgreSQL server: the sample template and data databases built on
// the server with `lxkit db CONNECT --run` (the scripts the build runs on the sample files), then
// each report and table written once from the files and once from the server, with the same host
// events; the RTF must be the same, byte for byte.
#include "kit/report/lxrtf.h"

#include "reportfixture.h"
#include "../../pg/pgserver.h"
#include "../../pg/servertables.h"

#include "platform/core/locale.h"
#include "platform/gfx/picturebox.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

using namespace Qt::StringLiterals;
using reporttest::visible;

namespace {

const QStringList Scripts{QStringLiteral(LX_SQL_DIR "/report_templates.sql"), QStringLiteral(LX_SQL_DIR "/report_data.sql")};


// The first place where the two texts differ, with some context, control characters visible.
QString firstDifference(const QString &file, const QString &server)
{
    qsizetype i = 0;
    while (i < file.size() && i < server.size() && file.at(i) == server.at(i))
        ++i;
    const qsizetype from = std::max<qsizetype>(0, i - 80);
    return u"lengths %1 and %2, first difference at %3:\n  file:   %4\n  server: %5"_s.arg(file.size()).arg(server.size()).arg(i)
        .arg(visible(file.mid(from, 160)), visible(server.mid(from, 160)));
}

} // namespace

class tst_ReportServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init() { m_boxes.clear(); }

    void report_data();
    void report();
    void tableParag_data();
    void tableParag();

private:
    // The piece written by the generator over the templates and data of one back end, with
    // the host's events answered alike.
    QString write(bool table, const LxKit::DbPtr &templates, LxKit::DbPtr data);

    reporttest::Boxes m_boxes;
    QStringList m_tables;
    LxKit::DbPtr m_fileTemplates;
    LxKit::DbPtr m_fileData;
    LxKit::DbPtr m_server;
};

void tst_ReportServer::initTestCase()
{
    lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy));
    lx::host::setMessageService(&m_boxes);
    LX_REQUIRE_PG(server);
    // A schema of the suite's own: the sample's table names are common to other suites that
    // use the same server database.
    const QString connect = server + (server.endsWith(u';') ? u""_s : u";"_s)
        + lx::db::connectAttribute(u"SCHEMA"_s, u"lx_report_server"_s) + u';';
    m_tables = lxtest::scriptTables(Scripts);
    QVERIFY2(m_tables.contains(u"Report"_s) && m_tables.contains(u"Materiali"_s), qPrintable(m_tables.join(u' ')));
    m_fileTemplates = reporttest::openSample(u"report_templates"_s);
    m_fileData = reporttest::openSample(u"report_data"_s);

    auto ws = lx::db::Engine::instance().CreateWorkspace(u"server"_s, QString(), QString(), lx::db::dbUseODBC);
    {
        // A clean start: the tables of an earlier run (or of another suite's sample) go first.
        auto db = ws->OpenConnection(QString(), 0, false, connect);
        lxtest::dropTables(db, m_tables);
        db->Close();
    }
    // One server database holds both: the templates and the data of the sample.
    for (const QString &script : Scripts) {
        QProcess lxkit;
        lxkit.setProcessChannelMode(QProcess::MergedChannels);
        lxkit.start(QStringLiteral(LX_LXKIT), {u"db"_s, connect, u"--run"_s, script});
        QVERIFY2(lxkit.waitForFinished(120000), qPrintable(lxkit.errorString()));
        const QString output = QString::fromUtf8(lxkit.readAll());
        QVERIFY2(lxkit.exitStatus() == QProcess::NormalExit && lxkit.exitCode() == 0,
                 qPrintable(u"lxkit db --run %1 failed (%2): %3"_s.arg(script).arg(lxkit.exitCode()).arg(output)));
    }
    // Opened after lxkit made the tables: a connection keeps the table list it first read.
    m_server = ws->OpenConnection(QString(), 0, false, connect);
    QVERIFY(m_server);
    const QStringList present = m_server->tableNames();
    for (const QString &t : std::as_const(m_tables))
        QVERIFY2(present.contains(t, Qt::CaseInsensitive), qPrintable(t));
}

void tst_ReportServer::cleanupTestCase()
{
    if (m_server) {
        lxtest::dropTables(m_server, m_tables);
        m_server->Close();
    }
    for (const LxKit::DbPtr &db : {m_fileTemplates, m_fileData})
        if (db)
            db->Close();
    lx::host::setMessageService(nullptr);
}

QString tst_ReportServer::write(bool table, const LxKit::DbPtr &templates, LxKit::DbPtr data)
{
    QFETCH(QString, key);
    QFETCH(QString, sql);
    QFETCH(qint16, force);
    LxKit::LxRTF rtf;
    lx::gfx::PictureBox box;
    rtf.setPictureBox(&box);
    // The host paints the same picture for both, sized from the template row, and fills the
    // linked texts and the column captions from the data row: values read through the back end.
    connect(&rtf, &LxKit::LxRTF::OnPicBox, this, [&](LxKit::RsPtr &recRpt, LxKit::RsPtr &) {
        box.resize(recRpt->Fields(u"Width"_s).Value().toLong() / 15, recRpt->Fields(u"Height"_s).Value().toLong() / 15);
        box.surface().setBackColor(0xFFFFFF);
        box.surface().Line(0, 0, 60, 40, 0x0000FF);
    });
    connect(&rtf, &LxKit::LxRTF::OnText, this, [](LxKit::RsPtr &recRpt, LxKit::RsPtr &recData, lx::Variant &caption) {
        QString text = u"<"_s + recRpt->Fields(u"Link"_s).Value().toString() + u">"_s;
        if (recData && !recData->Eof())
            text += recData->Fields(0).Value().toString();
        caption = lx::Variant(text);
    });
    connect(&rtf, &LxKit::LxRTF::OnColumn, this,
            [](const QString &, const QString &column, LxKit::RsPtr &recData, lx::Variant &caption) {
                if (column == u"colClasse"_s)
                    caption = recData->Fields(u"Note"_s).Value();
            });
    (void)rtf.Initialize(templates);
    QString out = table ? rtf.TableParag(key, data, sql, force, true) : rtf.Report(key, data, sql, force);
    (void)rtf.Terminate(false);
    return out;
}

void tst_ReportServer::report_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<qint16>("force");
    QTest::newRow("materials report: groups, picture, linked texts, numbers, dates, escapes")
        << u"rptMateriali"_s << QString() << qint16(0);
    QTest::newRow("zones: Null group values and forced passes")
        << u"rptZone"_s << u"SELECT * FROM Zone ORDER BY Id"_s << qint16(-8);
    QTest::newRow("zones under a condition on the text")
        << u"rptZone"_s << u"SELECT * FROM Zone WHERE Zona = 'A' OR Zona IS NULL ORDER BY Id DESC"_s << qint16(0);
    QTest::newRow("page breaks") << u"rptPagine"_s << QString() << qint16(0);
}

void tst_ReportServer::report()
{
    const QString file = write(false, m_fileTemplates, m_fileData);
    QVERIFY2(m_boxes.records().isEmpty(), qPrintable(m_boxes.records().value(0).request.text));
    const QString server = write(false, m_server, m_server);
    QVERIFY2(m_boxes.records().isEmpty(), qPrintable(m_boxes.records().value(0).request.text));
    QVERIFY(file.size() > 100);
    QVERIFY2(file == server, qPrintable(firstDifference(file, server)));
}

void tst_ReportServer::tableParag_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<qint16>("force");
    QTest::newRow("materials table: accents, braces, apostrophes, Null notes")
        << u"tblMateriali"_s << QString() << qint16(0);
    QTest::newRow("materials table of a query, with empty rows added")
        << u"tblMateriali"_s << u"SELECT * FROM Materiali WHERE Conduttivita < 0.5 ORDER BY MassaVol DESC, Codice"_s << qint16(3);
}

void tst_ReportServer::tableParag()
{
    const QString file = write(true, m_fileTemplates, m_fileData);
    QVERIFY2(m_boxes.records().isEmpty(), qPrintable(m_boxes.records().value(0).request.text));
    const QString server = write(true, m_server, m_server);
    QVERIFY2(m_boxes.records().isEmpty(), qPrintable(m_boxes.records().value(0).request.text));
    QVERIFY(file.contains(u"\\row"_s));
    QVERIFY2(file == server, qPrintable(firstDifference(file, server)));
}

QTEST_MAIN(tst_ReportServer)
#include "tst_report_server.moc"
