// Tests of LxRTF's banded reports and tables on the sample template and data databases (built
// from data/sql): the group rules, the sections left out without data, forced body passes, page
// breaks, and the sample materials report and table with their host events.
#include "kit/report/lxrtf.h"

#include "reportfixture.h"

#include "platform/core/locale.h"
#include "platform/gfx/picturebox.h"

#include <QRegularExpression>
#include <QtTest>

using namespace Qt::StringLiterals;
using lx::host::Answer;
using reporttest::visible;

namespace {

// The label texts of a piece in order (the text after each character format, up to the next
// control word), with "<page>" for each page break.
QStringList texts(const QString &rtf)
{
    static const QRegularExpression re(uR"(\\cf\d+ ([^\\]*)|(\\page\}))"_s);
    QStringList out;
    for (auto it = re.globalMatch(rtf); it.hasNext();) {
        const auto m = it.next();
        out << (m.hasCaptured(2) ? u"<page>"_s : m.captured(1));
    }
    return out;
}

} // namespace

class tst_ReportSamples : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy));
        lx::host::setMessageService(&m_boxes);
        m_templates = reporttest::openSample(u"report_templates"_s);
        m_data = reporttest::openSample(u"report_data"_s);
    }
    void init()
    {
        m_boxes.clear();
        m_rtf = std::make_unique<LxKit::LxRTF>();
        m_rtf->Initialize(m_templates);
    }
    void cleanup()
    {
        QCOMPARE(m_boxes.unanswered(), 0);
        m_rtf->Terminate(false);
        m_rtf.reset();
    }
    void cleanupTestCase()
    {
        m_templates->Close();
        m_data->Close();
        lx::host::setMessageService(nullptr);
    }

    void groupRules_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QStringList>("expected");
        const QString h = u"Zona:"_s, f = u"chiusura zona"_s, r = u"riga"_s;
        QTest::newRow("A, A, B: header and footer at the first and third record")
            << u"Id <= 3"_s
            << QStringList{u"Intestazione"_s, u"Zone"_s, h, u"A"_s, r, u"uno"_s, f, r, u"due"_s, h, u"B"_s, r, u"tre"_s, f, u"Fine"_s};
        QTest::newRow("null, null, B: the nulls are one group")
            << u"Id >= 4"_s
            << QStringList{u"Intestazione"_s, u"Zone"_s, h, QString(), r, u"quattro"_s, f, r, u"cinque"_s, h, u"B"_s, r,
                           u"sei"_s, f, u"Fine"_s};
        QTest::newRow("a null after a value continues the group")
            << u"Id IN (2, 4, 6)"_s
            << QStringList{u"Intestazione"_s, u"Zone"_s, h, u"A"_s, r, u"due"_s, f, r, u"quattro"_s, h, u"B"_s, r, u"sei"_s, f,
                           u"Fine"_s};
        // The report header (Alignment 1) is left out without rows; the footer is not.
        QTest::newRow("no rows") << u"Id > 99"_s << QStringList{u"Intestazione"_s, u"Fine"_s};
    }

    void groupRules()
    {
        QFETCH(QString, where);
        QFETCH(QStringList, expected);
        const QString out = m_rtf->Report(u"rptZone"_s, m_data, u"SELECT * FROM Zone WHERE "_s + where + u" ORDER BY Id"_s);
        QCOMPARE(texts(out), expected);
        // A first-page header (SuperSub 1).
        QVERIFY(out.startsWith(u"{{\\headerf "_s));
    }

    void groupWithoutField()
    {
        // A group section whose header row has no field never prints.
        QTemporaryDir dir;
        const QString copy = dir.filePath(u"t.db"_s);
        QVERIFY(QFile::copy(QStringLiteral(LX_SAMPLE_DB_DIR "/report_templates.db"), copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        auto db = lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t{0}))->OpenDatabase(copy);
        db->Execute(u"UPDATE Report SET DataField = '' WHERE Report = 'rptZone' AND Section = 'GrpH0' AND OrderBy = 0"_s);
        m_rtf->Initialize(db);
        const QString out = m_rtf->Report(u"rptZone"_s, m_data, u"SELECT * FROM Zone WHERE Id <= 3"_s);
        QCOMPARE(texts(out).count(u"Zona:"_s), 0);
        QCOMPARE(texts(out).count(u"chiusura zona"_s), 2);
        m_rtf->Terminate();
    }

    void forcedPasses_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("force");
        QTest::addColumn<int>("bodies");
        QTest::addColumn<int>("groupHeaders");
        QTest::addColumn<int>("boxes");
        const QString three = u"SELECT * FROM Zone WHERE Id <= 3 ORDER BY Id"_s;
        QTest::newRow("-5 with 3 records adds 2") << three << -5 << 5 << 2 << 0;
        QTest::newRow("2 adds 2") << three << 2 << 5 << 2 << 0;
        QTest::newRow("-2 with 3 records adds none") << three << -2 << 3 << 2 << 0;
        QTest::newRow("0 adds none") << three << 0 << 3 << 2 << 0;
        QTest::newRow("no rows, 3 passes") << u"SELECT * FROM Zone WHERE Id > 99"_s << 3 << 3 << 1 << 0;
        // The failing query is reported and, answered Ignore, leaves no recordset: exactly one
        // pass, whatever the count; the group prints once.
        QTest::newRow("query that cannot be opened, ignored: one pass") << u"SELECT * FROM Manca"_s << 7 << 1 << 1 << 1;
    }

    void forcedPasses()
    {
        QFETCH(QString, sql);
        QFETCH(int, force);
        QFETCH(int, bodies);
        QFETCH(int, groupHeaders);
        QFETCH(int, boxes);
        for (int i = 0; i < boxes; ++i)
            m_boxes.addAnswer(Answer::Ignore);
        const QString out = m_rtf->Report(u"rptZone"_s, m_data, sql, qint16(force));
        QCOMPARE(texts(out).count(u"riga"_s), bodies);
        QCOMPARE(texts(out).count(u"Zona:"_s), groupHeaders);
        QCOMPARE(m_boxes.records().size(), boxes);
        for (const auto &r : m_boxes.records())
            QVERIFY2(r.request.text.startsWith(u"[Report] "_s) && r.request.text.endsWith(u"-3078"_s),
                     qPrintable(r.request.text));
    }

    void pageBreaks()
    {
        // Report header with page-before: none as the first output. Body with page-after: a
        // break before each next section. Report footer with page-before.
        const QString first = m_rtf->Report(u"rptPagine"_s, m_data);
        QCOMPARE(texts(first), (QStringList{u"Titolo"_s, u"uno"_s, u"<page>"_s, u"due"_s, u"<page>"_s, u"Fine"_s}));
        // Something was written: the next report's header breaks the page.
        const QString second = m_rtf->Report(u"rptPagine"_s, m_data);
        QCOMPARE(texts(second).first(), u"<page>"_s);
        // A new document starts without: Initialize resets; PageAfter asks for one.
        m_rtf->Initialize(nullptr);
        QCOMPARE(texts(m_rtf->Report(u"rptPagine"_s, m_data)).first(), u"Titolo"_s);
        m_rtf->Initialize(nullptr);
        m_rtf->PageAfter();
        QCOMPARE(texts(m_rtf->Report(u"rptPagine"_s, m_data)).first(), u"<page>"_s);
        // The report footer used up the last body's page-after; PageAfter asks again for a table.
        m_rtf->PageAfter();
        QVERIFY(m_rtf->TableParag(u"tblMateriali"_s, m_data).startsWith(u"{\\fs20\\sb0\\sa0\\page}{"_s));
    }

    void materialsReport()
    {
        lx::gfx::PictureBox box;
        m_rtf->setPictureBox(&box);
        int pictures = 0;
        QStringList links;
        QMap<QString, int> sections;
        connect(m_rtf.get(), &LxKit::LxRTF::OnPicBox, this, [&](LxKit::RsPtr &recRpt, LxKit::RsPtr &) {
            ++pictures;
            box.resize(recRpt->Fields(u"Width"_s).Value().toLong() / 15, recRpt->Fields(u"Height"_s).Value().toLong() / 15);
            box.surface().setBackColor(0xFFFFFF);
        });
        connect(m_rtf.get(), &LxKit::LxRTF::OnText, this, [&](LxKit::RsPtr &recRpt, LxKit::RsPtr &, lx::Variant &caption) {
            links << recRpt->Fields(u"Link"_s).Value().toString();
            caption = lx::Variant(u"<%1>"_s.arg(links.last()));
        });
        connect(m_rtf.get(), &LxKit::LxRTF::OnGroup, this,
                [&](LxKit::RsPtr &, LxKit::RsPtr &, const QString &section, bool &) { ++sections[section]; });
        const QString out = m_rtf->Report(u"rptMateriali"_s, m_data);
        const QStringList t = texts(out);
        QCOMPARE(pictures, 1);
        QCOMPARE(links, (QStringList{u"studio"_s, u"totale"_s}));
        QVERIFY(t.contains(u"<studio>"_s) && t.contains(u"<totale>"_s));
        // OnGroup for every section with a header row, per record for groups and body.
        QCOMPARE(sections.value(u"Body-"_s), 12);
        QCOMPARE(sections.value(u"GrpH0"_s), 12);
        QCOMPARE(sections.value(u"RptH-"_s), 1);
        QCOMPARE(sections.value(u"PagH-"_s), 1);
        // Three groups, seven families, twelve materials.
        QCOMPARE(t.count(u"Famiglia:"_s), 7);
        QCOMPARE(reporttest::countOf(out, u"\\cf9 "_s), 6);   // group code and name, dark blue
        QVERIFY(t.contains(u"Isolanti"_s) && t.contains(u"Murature"_s) && t.contains(u"Rivestimenti"_s));
        QVERIFY(out.contains(u"\\cf1 Tavolato d\\rquote abete"_s));
        QVERIFY(out.contains(u"\\cf1 0,035"_s));
        QVERIFY(out.contains(u"\\cf1 1.800"_s));
        QVERIFY(out.contains(u"\\cf1 30/09/2024"_s));
        QVERIFY(out.contains(u"{\\header "_s) && out.contains(u"{\\footer "_s));
        QVERIFY(out.contains(u"{\\field{\\*\\fldinst PAGE}{\\fldrslt }}"_s));
        QVERIFY(out.contains(u"{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt }}"_s));
        QCOMPARE(reporttest::countOf(out, u"{\\shp{"_s), 3);
        QCOMPARE(reporttest::countOf(out, u"{\\pict"_s), 1);
        QVERIFY(m_boxes.records().isEmpty());
    }

    void materialsTable()
    {
        QStringList columns;
        connect(m_rtf.get(), &LxKit::LxRTF::OnColumn, this,
                [&](const QString &, const QString &column, LxKit::RsPtr &recData, lx::Variant &caption) {
                    columns << column;
                    caption = recData->Fields(u"Note"_s).Value();
                });
        connect(m_rtf.get(), &LxKit::LxRTF::OnTrasl, this, [](qint32 id, lx::Variant &caption) {
            if (id == 101)
                caption = lx::Variant(u"Codice"_s);
        });
        const QString out = m_rtf->TableParag(u"tblMateriali"_s, m_data, QString(), 0, true);
        QCOMPARE(columns.size(), 12);
        QCOMPARE(columns.count(u"colClasse"_s), 12);
        QCOMPARE(reporttest::countOf(out, u"\\row\r\n"_s), 13);
        QCOMPARE(reporttest::countOf(out, u"\\trhdr"_s), 1);
        // Five visible columns: the hidden ID column is left out.
        QCOMPARE(reporttest::countOf(out, u"\\cellx"_s), 10);
        QVERIFY(out.contains(u"\\cellx8800\r\n"_s));
        // Headings unescaped (the translated one too), values escaped, null notes empty.
        QVERIFY(out.contains(u"\\cf1 Codice\\cell"_s));
        QVERIFY(out.contains(u"\\cf1 Densità [kg/m³]\\cell"_s));
        QVERIFY(out.contains(u"\\cf1 autoclavato \\{AAC\\}\\cell"_s));
        QVERIFY(out.contains(u"\\cf1 l\\rquote isolante \\'E8 \\rdblquote naturale\\rdblquote \\cell"_s));
        QVERIFY(out.contains(u"\\cf1 spessore \\u8805? 20 mm\\cell"_s));
        QVERIFY(out.contains(u"\\cf1 2.400\\cell"_s));
        QVERIFY(out.contains(u"\\pard\\intbl\\qr\\f0\\fs18\\b0\\i0\\ul0\\cf1 0,035\\cell"_s));
        QVERIFY(out.startsWith(u"{\\pard\\plain"_s));
        QVERIFY(out.endsWith(u"\\row\r\n}\r\n"_s));
    }

private:
    reporttest::Boxes m_boxes;
    LxKit::DbPtr m_templates;
    LxKit::DbPtr m_data;
    std::unique_ptr<LxKit::LxRTF> m_rtf;
};

QTEST_MAIN(tst_ReportSamples)
#include "tst_reportsamples.moc"
