// Tests of LxRTF's document writer and banded reports on small template databases: the document
// header, Terminate, the font map, FormatStr through the host's text, the line layout, line
// shapes, page headers and footers, and the error protocol (the Error event, the class's own
// Abort/Retry/Ignore box, error 18 travelling up).
#include "kit/report/lxrtf.h"

#include "reportfixture.h"

#include "kit/library/lxctrl.h"
#include "platform/core/collection.h"
#include "platform/core/datetime.h"
#include "platform/core/locale.h"
#include "platform/host/messages.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using lx::host::Answer;
using reporttest::Databases;
using reporttest::Row;
using reporttest::visible;

Q_DECLARE_METATYPE(lx::Variant)

namespace {

const QString CrLf = u"\r\n"_s;
const QString Header =
    u"{\\rtf1\\ansi\\uc1\\deff0\\deflang1040{\\fonttbl{\\f0\\fswiss\\fcharset0\\fprq2 Arial;}{\\f1\\froman\\fcharset0\\fprq2 Symbol;}"
    u"{\\f2\\fswiss\\fcharset0\\fprq2 Times New Roman;}{\\f3\\fnil\\fcharset2\\fprq2 Wingdings;}"
    u"{\\f4\\fmodern\\fcharset0\\fprq1 Courier New;}{\\f5\\fscript\\fcharset0\\fprq2 Comic Sans MS;}}\r\n"
    u"{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green255\\blue255;\\red0\\green255\\blue0;"
    u"\\red255\\green0\\blue255;\\red255\\green0\\blue0;\\red255\\green255\\blue0;\\red255\\green255\\blue255;"
    u"\\red0\\green0\\blue128;\\red0\\green128\\blue128;\\red0\\green128\\blue0;\\red128\\green0\\blue128;"
    u"\\red128\\green0\\blue0;\\red128\\green128\\blue0;\\red128\\green128\\blue128;\\red192\\green192\\blue192;"
    u"\\red224\\green224\\blue224;}\r\n"
    u"{\\info{\\title RTF generator}{\\subject Print}{\\author Quelvara srl - Sezione Software}{\\vern100}}\r\n"
    u"\\paperw11906\\paperh16838\\margl720\\margr720\\margt720\\margb720\\headery720\\footery720"
    u"\\deftab720\\pard\\plain\\adjustright\\cgrid \\fs20\\titlepg\r\n"_s;
const QString Font20 = u"\\f0\\fs20\\b0\\i0\\ul0\\cf1 "_s;
// A data query of one record: the report runs its sections once.
const QString OneRow = u"SELECT 1 AS X"_s;

// A section header row.
Row frame(const QString &report, const QString &section, qint32 height, const QString &dataField = {})
{
    return Row{.report = report, .section = section, .orderBy = 0, .type = u"Frame"_s, .height = height,
               .dataField = dataField};
}

// A label of a section, 240 twips high.
Row label(const QString &report, const QString &section, qint32 order, const QString &caption, qint32 left = 0,
          qint32 top = 0)
{
    return Row{.report = report, .section = section, .orderBy = order, .type = u"Label"_s,
               .name = u"lbl%1"_s.arg(order), .left = left, .top = top, .width = 1000, .height = 240,
               .caption = caption};
}

// One paragraph of the line layout as the writer emits it.
QString para(const QString &words, const QString &text)
{
    return u"\\pard\\plain"_s + words + CrLf + u"{"_s + text + u"\\par}"_s + CrLf;
}

// The content of the first paragraph of a piece: between "{" and "\par}".
QString firstLine(const QString &rtf)
{
    const qsizetype start = rtf.indexOf(u"\r\n{"_s);
    const qsizetype end = rtf.indexOf(u"\\par}"_s);
    return start < 0 || end < start ? u"<no paragraph>"_s : rtf.mid(start + 3, end - start - 3);
}

} // namespace

class tst_LxRTF : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy));
        lx::host::setMessageService(&m_boxes);
    }
    void init()
    {
        m_boxes.clear();
        LxKit::LxCtrl().setMsgTitle(u"Prova"_s);
    }
    // A box that nobody expected would have been retried for ever.
    void cleanup() { QCOMPARE(m_boxes.unanswered(), 0); }
    void cleanupTestCase() { lx::host::setMessageService(nullptr); }

    void initializeDefaults()
    {
        Databases db;
        LxKit::LxRTF rtf;
        QCOMPARE(visible(rtf.Initialize(db.templates)), visible(Header));
        QCOMPARE(rtf.Database(), db.templates);
        QCOMPARE(rtf.Terminate(), u"}"_s);
    }

    void initializeLandscape()
    {
        LxKit::LxRTF rtf;
        const QString h = rtf.Initialize(nullptr, u"Verifica"_s, false, 11906, 16838, 720, 720, 720, 720, false);
        QVERIFY(h.contains(u"{\\subject Verifica}"_s));
        QVERIFY(h.endsWith(u"\\paperh11906\\paperw16838\\margb720\\margt720\\margl720\\margr720\\headery720\\footery720"
                           u"\\landscape\\deftab720\\pard\\plain\\adjustright\\cgrid \\fs20\r\n"_s));
    }

    void initializeKeepsTheDatabaseSetBefore()
    {
        Databases a, b;
        LxKit::LxRTF rtf;
        QVERIFY(!rtf.Database());
        rtf.setDatabase(a.templates);
        rtf.Initialize(nullptr);
        QCOMPARE(rtf.Database(), a.templates);
        rtf.Initialize(b.templates);
        QCOMPARE(rtf.Database(), b.templates);
    }

    void terminate()
    {
        Databases db;
        LxKit::LxRTF rtf;
        rtf.Initialize(db.templates);
        QCOMPARE(rtf.Terminate(false), u"}"_s);
        QVERIFY(!rtf.Database());
        QVERIFY(db.templates->isOpen());
        rtf.Initialize(db.templates);
        QCOMPARE(rtf.Terminate(), u"}"_s);
        QVERIFY(!rtf.Database());
        QVERIFY(!db.templates->isOpen());
        // Without a database Terminate still closes the document.
        QCOMPARE(rtf.Terminate(), u"}"_s);
    }

    void pageBreakAndParagraphPieces()
    {
        LxKit::LxRTF rtf;
        QCOMPARE(rtf.PageBreak(), u"{\\fs20\\sb0\\sa0\\page}"_s);
    }

    void font_data()
    {
        QTest::addColumn<QString>("fontName");
        QTest::addColumn<double>("fontSize");
        QTest::addColumn<QList<int>>("flags");   // bold, italic, underline, superSub
        QTest::addColumn<qint64>("foreColor");
        QTest::addColumn<QString>("expected");
        const QList<int> none{0, 0, 0, 0};
        QTest::newRow("Arial bold, black") << u"Arial"_s << 20.0 << QList<int>{1, 0, 0, 0} << qint64(0)
                                           << u"\\f0\\fs20\\b\\i0\\ul0\\cf1 "_s;
        QTest::newRow("first five letters without regard to case") << u"arial black"_s << 20.0 << none << qint64(0) << Font20;
        QTest::newRow("Symbol") << u"Symbol"_s << 20.0 << none << qint64(0) << u"\\f1\\fs20\\b0\\i0\\ul0\\cf1 "_s;
        QTest::newRow("Times New Roman") << u"Times New Roman"_s << 24.0 << none << qint64(0)
                                         << u"\\f2\\fs24\\b0\\i0\\ul0\\cf1 "_s;
        QTest::newRow("WINGDINGS") << u"WINGDINGS"_s << 20.0 << none << qint64(0) << u"\\f3\\fs20\\b0\\i0\\ul0\\cf1 "_s;
        QTest::newRow("Courier New italic underlined") << u"Courier New"_s << 18.0 << QList<int>{0, 1, 1, 0} << qint64(0)
                                                       << u"\\f4\\fs18\\b0\\i\\ul\\cf1 "_s;
        QTest::newRow("Comic Sans MS") << u"Comic Sans MS"_s << 20.0 << none << qint64(0) << u"\\f5\\fs20\\b0\\i0\\ul0\\cf1 "_s;
        QTest::newRow("unknown face is font 0") << u"Verdana"_s << 20.0 << none << qint64(0) << Font20;
        QTest::newRow("empty face is font 0") << QString() << 20.0 << none << qint64(0) << Font20;
        QTest::newRow("size rounds half to even, down") << u"Arial"_s << 20.5 << none << qint64(0) << Font20;
        QTest::newRow("size rounds half to even, up") << u"Arial"_s << 21.5 << none << qint64(0)
                                                      << u"\\f0\\fs22\\b0\\i0\\ul0\\cf1 "_s;
        QTest::newRow("non-zero is on") << u"Arial"_s << 20.0 << QList<int>{-1, 2, 1, 0} << qint64(0)
                                        << u"\\f0\\fs20\\b\\i\\ul\\cf1 "_s;
        QTest::newRow("superscript") << u"Arial"_s << 20.0 << QList<int>{0, 0, 0, 1} << qint64(0)
                                     << u"\\f0\\fs20\\b0\\i0\\ul0\\super\\cf1 "_s;
        QTest::newRow("subscript") << u"Arial"_s << 20.0 << QList<int>{0, 0, 0, 2} << qint64(0)
                                   << u"\\f0\\fs20\\b0\\i0\\ul0\\sub\\cf1 "_s;
        QTest::newRow("red text") << u"Arial"_s << 20.0 << none << qint64(0x0000FF) << u"\\f0\\fs20\\b0\\i0\\ul0\\cf6 "_s;
        QTest::newRow("system colour is automatic") << u"Arial"_s << 20.0 << none << qint64(-2147483630)
                                                    << u"\\f0\\fs20\\b0\\i0\\ul0\\cf0 "_s;
    }

    void font()
    {
        QFETCH(QString, fontName);
        QFETCH(double, fontSize);
        QFETCH(QList<int>, flags);
        QFETCH(qint64, foreColor);
        QFETCH(QString, expected);
        Databases db;
        Row l = label(u"r"_s, u"RptH-"_s, 1, u"x"_s);
        l.fontName = fontName;
        l.fontSize = fontSize;
        l.bold = flags[0];
        l.italic = flags[1];
        l.underline = flags[2];
        l.superSub = flags[3];
        l.foreColor = foreColor;
        db.add({frame(u"r"_s, u"RptH-"_s, 240), l});
        LxKit::LxRTF rtf;
        rtf.Initialize(db.templates);
        const QString out = rtf.Report(u"r"_s, db.data, OneRow);
        QCOMPARE(visible(firstLine(out)), visible(u"\\plain"_s + expected + u"x"_s));
        QVERIFY(m_boxes.records().isEmpty());
    }

    void fontTblSet()
    {
        Databases db;
        Row l = label(u"r"_s, u"RptH-"_s, 1, u"x"_s);
        l.fontName = u"Verdana"_s;
        db.add({frame(u"r"_s, u"RptH-"_s, 240), l});
        LxKit::LxRTF rtf;

        // Handed over before Initialize: emptied and refilled with the six keys, same object.
        auto before = std::make_shared<lx::Collection>();
        before->Add(lx::Variant(std::int16_t{4}), u"Verda"_s);
        rtf.FontTblSet(before);
        rtf.Initialize(db.templates);
        QCOMPARE(before->Count(), 6);
        QVERIFY(!before->Contains(u"Verda"_s));
        QCOMPARE(before->Item(lx::Variant(u"Couri"_s)).toLong(), 4);
        QVERIFY(rtf.Report(u"r"_s, db.data, OneRow).contains(u"\\plain\\f0\\fs20"_s));

        // Handed over after Initialize: the host's extra key selects its font.
        auto after = std::make_shared<lx::Collection>();
        after->Add(lx::Variant(std::int16_t{4}), u"Verda"_s);
        rtf.FontTblSet(after);
        QVERIFY(rtf.Report(u"r"_s, db.data, OneRow).contains(u"\\plain\\f4\\fs20"_s));
    }

    void formatStr_data()
    {
        QTest::addColumn<lx::Variant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("null is empty") << lx::Variant::null() << QString() << QString();
        QTest::newRow("blanks at both ends") << lx::Variant(u"  a  "_s) << QString() << u"a"_s;
        QTest::newRow("CR LF inside is a line") << lx::Variant(u"x\r\ny"_s) << QString() << u"x\\line y"_s;
        QTest::newRow("trailing tabs and line breaks dropped") << lx::Variant(u"fine\t\r\n\t\r\n"_s) << QString() << u"fine"_s;
        QTest::newRow("text after NUL dropped") << lx::Variant(u"ab"_s + QChar(0) + u"cd"_s) << QString() << u"ab"_s;
        QTest::newRow("braces and backslash") << lx::Variant(u"Q = 5 {W}\r\n"_s) << QString() << u"Q = 5 \\{W\\}"_s;
        QTest::newRow("backslash") << lx::Variant(u"a\\b"_s) << QString() << u"a\\\\b"_s;
        QTest::newRow("apostrophe and accent") << lx::Variant(u"l'aria è"_s) << QString() << u"l\\rquote aria \\'E8"_s;
        QTest::newRow("number with two decimals, Italian")
            << lx::Variant(3.14159) << u"0.00"_s << u"3,14"_s;
        QTest::newRow("number without format, Italian") << lx::Variant(3.5) << QString() << u"3,5"_s;
        QTest::newRow("text that reads as a number") << lx::Variant(u"2,5"_s) << u"0.00"_s << u"2,50"_s;
        QTest::newRow("whole number") << lx::Variant(std::int32_t{1800}) << u"#,##0"_s << u"1.800"_s;
        QTest::newRow("date") << lx::Variant::date(lx::date::serial({2024, 5, 12, 0, 0, 0})) << u"dd/mm/yyyy"_s
                              << u"12/05/2024"_s;
        QTest::newRow("upper case") << lx::Variant(u"abc"_s) << u">"_s << u"ABC"_s;
        QTest::newRow("lower case") << lx::Variant(u"ÀBC"_s) << u"<"_s << u"\\'E0bc"_s;
    }

    void formatStr()
    {
        QFETCH(lx::Variant, value);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        Databases db;
        Row l = label(u"r"_s, u"RptH-"_s, 1, u"fisso"_s);
        l.link = u"valore"_s;
        l.format = format;
        db.add({frame(u"r"_s, u"RptH-"_s, 240), l});
        LxKit::LxRTF rtf;
        rtf.Initialize(db.templates);
        int asked = 0;
        connect(&rtf, &LxKit::LxRTF::OnText, this, [&](LxKit::RsPtr &recRpt, LxKit::RsPtr &, lx::Variant &caption) {
            ++asked;
            QCOMPARE(caption.toString(), u"fisso"_s);
            QCOMPARE(recRpt->Fields(u"Link"_s).Value().toString(), u"valore"_s);
            caption = value;
        });
        const QString out = rtf.Report(u"r"_s, db.data, OneRow);
        QCOMPARE(asked, 1);
        QCOMPARE(visible(firstLine(out)), visible(u"\\plain"_s + Font20 + expected));
    }

    // Two labels of a section 600 twips high share a line: the left one opens it, the right one
    // continues it with a right tab stop at its right edge.
    void twoLabelLine()
    {
        Databases db;
        Row right = label(u"r"_s, u"RptH-"_s, 2, u"destra"_s, 3000, 120);
        right.width = 2000;
        right.alignment = 1;
        db.add({frame(u"r"_s, u"RptH-"_s, 600), label(u"r"_s, u"RptH-"_s, 1, u"sinistra"_s, 0, 100), right});
        LxKit::LxRTF rtf;
        rtf.Initialize(db.templates);
        QCOMPARE(visible(rtf.Report(u"r"_s, db.data, OneRow)),
                 visible(u"{\\pard\\plain\\sb110\\sa260\\tqr\\tx5000\r\n{\\plain"_s + Font20 + u"sinistra\\plain\\tab"_s
                         + Font20 + u"destra\\par}\r\n}"_s));
    }

    void lineLayout_data()
    {
        QTest::addColumn<QList<Row>>("rows");   // after the header row (height 1000)
        QTest::addColumn<QString>("expected");
        const QString f = u"\\plain"_s + Font20;
        const QString ft = u"\\plain\\tab"_s + Font20;
        {
            // Bottoms 340 and 480 differ by 140, more than half of 240: two paragraphs.
            QTest::newRow("bottoms far apart: two paragraphs")
                << QList<Row>{label(u"r"_s, u"RptH-"_s, 1, u"a"_s, 0, 100), label(u"r"_s, u"RptH-"_s, 2, u"b"_s, 0, 240)}
                << para(u"\\sb110"_s, f + u"a"_s) + para(u"\\sa520"_s, f + u"b"_s);
        }
        {
            Row r = label(u"r"_s, u"RptH-"_s, 1, u"a"_s, 1000, 0);
            r.alignment = 1;
            QTest::newRow("right-aligned first on its line gets a tab")
                << QList<Row>{r} << para(u"\\sb10\\sa760\\tqr\\tx2000"_s, ft + u"a"_s);
        }
        {
            QTest::newRow("left-aligned first on its line gets an indent")
                << QList<Row>{label(u"r"_s, u"RptH-"_s, 1, u"a"_s, 500, 0)} << para(u"\\sb10\\sa760\\li500"_s, f + u"a"_s);
        }
        {
            Row l = label(u"r"_s, u"RptH-"_s, 2, u"b"_s, 2000, 0);
            QTest::newRow("left-aligned continuing a line gets a tab stop")
                << QList<Row>{label(u"r"_s, u"RptH-"_s, 1, u"a"_s, 500, 0), l}
                << para(u"\\sb10\\sa760\\li500\\tx2000"_s, f + u"a"_s + ft + u"b"_s);
        }
        {
            Row c = label(u"r"_s, u"RptH-"_s, 1, u"a"_s, 1001, 0);
            c.width = 3;
            c.alignment = 2;
            QTest::newRow("centred: whole part of the middle")
                << QList<Row>{c} << para(u"\\sb10\\sa760\\tqc\\tx1002"_s, ft + u"a"_s);
        }
        {
            Row p = label(u"r"_s, u"RptH-"_s, 1, u"{x}"_s);
            p.name = u"LBLPAGE"_s;
            Row n = label(u"r"_s, u"RptH-"_s, 2, u"y"_s, 2000);
            n.name = u"lblPages"_s;
            QTest::newRow("page number and count fields, unescaped")
                << QList<Row>{p, n}
                << para(u"\\sb10\\sa760\\tx2000"_s, f + u"{\\field{\\*\\fldinst PAGE}{\\fldrslt }}"_s + ft
                                                      + u"{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt }}"_s);
        }
        {
            Row big = label(u"r"_s, u"RptH-"_s, 1, u"a"_s);
            big.fontSize = 30;
            QTest::newRow("line height is 11.5 times the largest font size")
                << QList<Row>{big} << para(u"\\sa760"_s, u"\\plain\\f0\\fs30\\b0\\i0\\ul0\\cf1 a"_s);
        }
    }

    void lineLayout()
    {
        QFETCH(QList<Row>, rows);
        QFETCH(QString, expected);
        Databases db;
        db.add(frame(u"r"_s, u"RptH-"_s, 1000));
        for (const Row &r : rows)
            db.add(r);
        LxKit::LxRTF rtf;
        rtf.Initialize(db.templates);
        QCOMPARE(visible(rtf.Report(u"r"_s, db.data, OneRow)), visible(u"{"_s + expected + u"}"_s));
    }

    void lineStateCarriesAcrossSections()
    {
        // A section without header row has no closing height: its bottom stays for the next one,
        // which measures the space before from it.
        Databases db;
        db.dataSql({u"CREATE TABLE T (X LONG)"_s, u"INSERT INTO T VALUES (1)"_s});
        db.add({label(u"r"_s, u"RptH-"_s, 1, u"a"_s, 0, 100), frame(u"r"_s, u"Body-"_s, 500),
                label(u"r"_s, u"Body-"_s, 1, u"b"_s, 0, 600)});
        LxKit::LxRTF rtf;
        rtf.Initialize(db.templates);
        const QString f = u"\\plain"_s + Font20;
        QCOMPARE(visible(rtf.Report(u"r"_s, db.data, u"SELECT * FROM T"_s)),
                 visible(u"{"_s + para(u"\\sb110"_s, f + u"a"_s) + para(u"\\sb270"_s, f + u"b"_s) + u"}"_s));
    }

    void lineShapes()
    {
        Databases db;
        Row line{.report = u"r"_s, .section = u"RptH-"_s, .orderBy = 1, .type = u"Line"_s, .left = 5000, .top = 300,
                 .width = 1000, .height = 100, .fontSize = 3, .bold = 2, .foreColor = 0xFF0000};
        db.add({frame(u"r"_s, u"RptH-"_s, 240), line, label(u"r"_s, u"RptH-"_s, 2, u"a"_s)});
        LxKit::LxRTF rtf;
        rtf.Initialize(db.templates);
        QCOMPARE(visible(rtf.Report(u"r"_s, db.data, OneRow)),
                 visible(u"{\\pard\\plain{\\shp{\\*\\shpinst\\shpleft1000\\shpright5000\\shptop100\\shpbottom300"
                         u"\\shpbxmargin\\shpbypara\\shpwr3\r\n{\\sp{\\sn shapeType}{\\sv 20}}{\\sp{\\sn lineColor}{\\sv 16711680}}"
                         u"{\\sp{\\sn lineWidth}{\\sv 28575}}{\\sp{\\sn lineDashing}{\\sv 1}}}}\r\n"_s
                         + para(u"\\sb10"_s, u"\\plain"_s + Font20 + u"a"_s) + u"}"_s));
    }

    void pageHeaderAndFooter_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("superSub");
        QTest::addColumn<bool>("headerRow");
        QTest::addColumn<QString>("open");
        QTest::newRow("header on every page") << u"PagH-"_s << 0 << true << u"{\\header "_s;
        QTest::newRow("first-page header") << u"PagH-"_s << 1 << true << u"{\\headerf "_s;
        QTest::newRow("header without header row is first-page") << u"PagH-"_s << 0 << false << u"{\\headerf "_s;
        QTest::newRow("footer on every page") << u"PagF-"_s << 0 << true << u"{\\footer "_s;
        QTest::newRow("first-page footer") << u"PagF-"_s << -1 << true << u"{\\footerf "_s;
    }

    void pageHeaderAndFooter()
    {
        QFETCH(QString, section);
        QFETCH(int, superSub);
        QFETCH(bool, headerRow);
        QFETCH(QString, open);
        Databases db;
        Row h = frame(u"r"_s, section, 300);
        h.superSub = superSub;
        h.pageBeforeAfter = 3;  // page sections never break pages
        if (headerRow)
            db.add(h);
        db.add({label(u"r"_s, section, 1, u"testata"_s), label(u"r"_s, u"RptH-"_s, 1, u"corpo"_s)});
        LxKit::LxRTF rtf;
        rtf.Initialize(db.templates);
        rtf.PageAfter();
        const QString out = rtf.Report(u"r"_s, db.data, OneRow);
        // With a header row the section closes at its height and the next one measures from its
        // own top; without, the next line starts level with the header's.
        const QString head = headerRow ? u"\\sb10\\sa60"_s : u"\\sb10"_s;
        const QString body = headerRow ? u"\\sb10"_s : QString();
        QCOMPARE(visible(out), visible(u"{"_s + open + para(head, u"\\plain"_s + Font20 + u"testata"_s) + u"}\r\n"_s
                                       + u"{\\fs20\\sb0\\sa0\\page}"_s + para(body, u"\\plain"_s + Font20 + u"corpo"_s)
                                       + u"}"_s));
    }

    void onGroupChangesPageBefore()
    {
        Databases db;
        // A data row without query: the report runs once without data.
        db.add({Row{.report = u"r"_s, .section = u"Data"_s, .type = u"Data"_s}, frame(u"r"_s, u"RptH-"_s, 240),
                label(u"r"_s, u"RptH-"_s, 1, u"a"_s), frame(u"r"_s, u"RptF-"_s, 240), label(u"r"_s, u"RptF-"_s, 1, u"b"_s)});
        LxKit::LxRTF rtf;
        rtf.Initialize(db.templates);
        QStringList sections;
        connect(&rtf, &LxKit::LxRTF::OnGroup, this,
                [&](LxKit::RsPtr &recRpt, LxKit::RsPtr &recData, const QString &section, bool &pageBefore) {
                    sections << section;
                    QVERIFY(!recData);  // a report without data query
                    QCOMPARE(recRpt->Fields(u"OrderBy"_s).Value().toLong(), 0);
                    QVERIFY(!pageBefore);
                    pageBefore = true;
                });
        const QString out = rtf.Report(u"r"_s, db.data);
        QCOMPARE(sections, (QStringList{u"RptH-"_s, u"RptF-"_s}));
        // The report header is the first output: its page-before does not act; the footer's does.
        QCOMPARE(reporttest::countOf(out, u"\\page}"_s), 1);
        QVERIFY(out.indexOf(u"\\page}"_s) < out.indexOf(u"\\cf1 b"_s));
        QVERIFY(out.indexOf(u"\\page}"_s) > out.indexOf(u"\\cf1 a"_s));
    }

    // --- Error protocol ------------------------------------------------------------------------

    void errorEventRetryWithoutBox()
    {
        Databases db;
        db.add({frame(u"r"_s, u"RptH-"_s, 240), label(u"r"_s, u"RptH-"_s, 1, u"a"_s)});
        db.templates->Execute(u"UPDATE Report SET FontSize = Null WHERE Type = 'Label'"_s);
        LxKit::LxRTF rtf;
        rtf.Initialize(db.templates);
        QList<QPair<QString, int>> events;
        connect(&rtf, &LxKit::LxRTF::Error, this, [&](const QString &routine, qint32 number, qint16 &result) {
            QCOMPARE(result, qint16(-1));
            // Retry the first failure of each routine once, then go on.
            result = events.contains(QPair<QString, int>{routine, number}) ? 5 : 4;
            events.append({routine, number});
        });
        const QString out = rtf.Report(u"r"_s, db.data, OneRow);
        // The line height (TextParag) and the size word (Font) need the size.
        const QString null = u"] "_s + lx::Error::standardText(lx::err::InvalidUseOfNull);
        QCOMPARE(events, (QList<QPair<QString, int>>{{u"[TextParag"_s + null, 94}, {u"[TextParag"_s + null, 94},
                                                     {u"[Font"_s + null, 94}, {u"[Font"_s + null, 94}}));
        QVERIFY(m_boxes.records().isEmpty());
        // Both steps were skipped: no line height (the space before is the whole bottom), no size.
        QCOMPARE(visible(out), visible(u"{"_s + para(u"\\sb240"_s, u"\\plain\\f0\\b0\\i0\\ul0\\cf1 a"_s) + u"}"_s));
    }

    void errorBox_data()
    {
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<bool>("aborted");
        QTest::newRow("ignore") << QList<Answer>{Answer::Ignore} << 1 << false;
        QTest::newRow("retry, then ignore") << QList<Answer>{Answer::Retry, Answer::Ignore} << 2 << false;
        QTest::newRow("abort") << QList<Answer>{Answer::Abort} << 1 << true;
    }

    void errorBox()
    {
        QFETCH(QList<Answer>, answers);
        QFETCH(int, boxes);
        QFETCH(bool, aborted);
        Databases db;
        db.add({frame(u"r"_s, u"RptH-"_s, 240), label(u"r"_s, u"RptH-"_s, 1, u"a"_s)});
        db.templates->Execute(u"UPDATE Report SET FontItalic = Null WHERE Type = 'Label'"_s);
        LxKit::LxRTF rtf;
        rtf.Initialize(db.templates);
        for (Answer a : answers)
            m_boxes.addAnswer(a);
        QStringList trail;
        connect(&rtf, &LxKit::LxRTF::Error, this, [&](const QString &routine, qint32 number, qint16 &) {
            trail << u"%1 %2 after %3 boxes"_s.arg(routine, QString::number(number), QString::number(m_boxes.records().size()));
        });
        QString out;
        const int error = reporttest::errorOf([&] { out = rtf.Report(u"r"_s, db.data, OneRow); });

        const QString null = lx::Error::standardText(lx::err::InvalidUseOfNull);
        QCOMPARE(m_boxes.records().size(), boxes);
        for (const auto &r : m_boxes.records()) {
            QCOMPARE(r.request.text, u"[Font] "_s + null + u"-94"_s);
            QCOMPARE(r.request.title, u"Prova"_s);
            QCOMPARE(r.request.icon, lx::host::Icon::Critical);
            QCOMPARE(r.request.buttons, lx::host::Buttons::AbortRetryIgnore);
            QCOMPARE(lx::host::defaultAnswer(r.request), Answer::Retry);
            QVERIFY(!r.byDefault);
        }
        // The event comes first, then the box.
        QCOMPARE(trail.first(), u"[Font] %1 94 after 0 boxes"_s.arg(null));
        if (!aborted) {
            QCOMPARE(error, 0);
            QCOMPARE(trail.size(), boxes);
            QVERIFY(out.contains(u"\\plain\\f0\\fs20\\b0\\ul0\\cf1 a"_s));
            return;
        }
        // An abort becomes error 18, raised again by every calling routine up to the host.
        QCOMPARE(error, int(lx::err::UserInterrupt));
        const QString stop = u"Richiesta di interruzione dell'utente"_s;
        QCOMPARE(trail, (QStringList{u"[Font] %1 94 after 0 boxes"_s.arg(null), u"[TextParag] %1 18 after 1 boxes"_s.arg(stop),
                                     u"[Group] %1 18 after 1 boxes"_s.arg(stop), u"[Report] %1 18 after 1 boxes"_s.arg(stop)}));
    }

    void abortCarriesNumberAndSource()
    {
        Databases db;
        db.add({frame(u"r"_s, u"RptH-"_s, 240), label(u"r"_s, u"RptH-"_s, 1, u"a"_s)});
        db.templates->Execute(u"UPDATE Report SET FontItalic = Null WHERE Type = 'Label'"_s);
        LxKit::LxRTF rtf;
        rtf.Initialize(db.templates);
        m_boxes.addAnswer(Answer::Abort);
        try {
            rtf.Report(u"r"_s, db.data, OneRow);
            QFAIL("no error raised");
        } catch (const lx::Error &e) {
            QCOMPARE(e.Number(), 18);
            QCOMPARE(e.Source(), u"LxRTF"_s);
            QCOMPARE(e.Description(), u"Richiesta di interruzione dell'utente"_s);
        }
    }

    void hostStopsTheAbortOnItsWay()
    {
        // Answering the error-18 event of TextParag with Ignore keeps the abort from going up.
        Databases db;
        db.add({frame(u"r"_s, u"RptH-"_s, 240), label(u"r"_s, u"RptH-"_s, 1, u"a"_s), label(u"r"_s, u"RptH-"_s, 2, u"b"_s, 0, 500)});
        db.templates->Execute(u"UPDATE Report SET FontItalic = Null WHERE Caption = 'a'"_s);
        LxKit::LxRTF rtf;
        rtf.Initialize(db.templates);
        m_boxes.addAnswer(Answer::Abort);
        connect(&rtf, &LxKit::LxRTF::Error, this, [](const QString &routine, qint32 number, qint16 &result) {
            if (number == 18 && routine.startsWith(u"[TextParag]"_s))
                result = 5;
        });
        QString out;
        QCOMPARE(reporttest::errorOf([&] { out = rtf.Report(u"r"_s, db.data, OneRow); }), 0);
        QVERIFY(out.contains(u"\\cf1 b"_s));
        QVERIFY(!out.contains(u"\\cf1 a"_s));
    }

    void lineBeforeAFailedLabelKept_data()
    {
        QTest::addColumn<bool>("retryGroup");
        QTest::newRow("group ignored") << false;
        QTest::newRow("group retried") << true;
    }

    // A label that fails on a new line after its paragraph has closed the line before: the
    // closed line stays in the report once, whether the section goes on or runs the label again.
    void lineBeforeAFailedLabelKept()
    {
        QFETCH(bool, retryGroup);
        Databases db;
        db.add({frame(u"r"_s, u"RptH-"_s, 240), label(u"r"_s, u"RptH-"_s, 1, u"a"_s), label(u"r"_s, u"RptH-"_s, 2, u"b"_s, 0, 500)});
        db.templates->Execute(u"UPDATE Report SET FontItalic = Null WHERE Caption = 'b'"_s);
        LxKit::LxRTF rtf;
        rtf.Initialize(db.templates);
        m_boxes.addAnswer(Answer::Abort);   // the font of "b": abort up to the section
        m_boxes.addAnswer(Answer::Ignore);  // and, run again, go on without it
        bool retried = false;
        connect(&rtf, &LxKit::LxRTF::Error, this, [&](const QString &routine, qint32 number, qint16 &result) {
            // Left alone in TextParag, the abort travels up to the section.
            if (number == 18 && routine.startsWith(u"[Group]"_s)) {
                result = retryGroup && !retried ? 4 : 5;
                retried = true;
            }
        });
        QString out;
        QCOMPARE(reporttest::errorOf([&] { out = rtf.Report(u"r"_s, db.data, OneRow); }), 0);
        QCOMPARE(reporttest::countOf(out, u"\\cf1 a"_s), 1);
        QCOMPARE(reporttest::countOf(out, u"\\cf1 b"_s), retryGroup ? 1 : 0);
    }

    void reportWithoutDataQuery()
    {
        // No query argument and no Data row: reading the missing value fails with invalid use of
        // Null in routine Report; on Ignore the report runs once without data.
        Databases db;
        db.add({frame(u"r"_s, u"Body-"_s, 240), label(u"r"_s, u"Body-"_s, 1, u"corpo"_s)});
        LxKit::LxRTF rtf;
        rtf.Initialize(db.templates);
        m_boxes.addAnswer(Answer::Ignore);
        QStringList routines;
        connect(&rtf, &LxKit::LxRTF::Error, this,
                [&](const QString &routine, qint32 number, qint16 &) { routines << u"%1 %2"_s.arg(routine, QString::number(number)); });
        const QString out = rtf.Report(u"r"_s, db.data);
        QCOMPARE(routines, QStringList{u"[Report] %1 94"_s.arg(lx::Error::standardText(94))});
        QCOMPARE(reporttest::countOf(out, u"corpo"_s), 1);
    }

    void dataQueryThatFails()
    {
        // The Error event, then the class's own box; on Ignore the report runs without data.
        Databases db;
        db.add({frame(u"r"_s, u"Body-"_s, 240), label(u"r"_s, u"Body-"_s, 1, u"corpo"_s)});
        LxKit::LxRTF rtf;
        rtf.Initialize(db.templates);
        m_boxes.addAnswer(Answer::Ignore);
        QStringList events;
        connect(&rtf, &LxKit::LxRTF::Error, this, [&](const QString &routine, qint32 number, qint16 &) {
            events << u"%1 %2 after %3 boxes"_s.arg(routine, QString::number(number), QString::number(m_boxes.records().size()));
        });
        const QString out = rtf.Report(u"r"_s, db.data, u"SELECT * FROM Manca"_s, 5);
        QCOMPARE(events.size(), 1);
        QVERIFY2(events.first().startsWith(u"[Report] "_s) && events.first().contains(u"Manca"_s)
                     && events.first().endsWith(u" 3078 after 0 boxes"_s),
                 qPrintable(events.first()));
        QCOMPARE(m_boxes.records().size(), 1);
        QCOMPARE(m_boxes.records().first().request.buttons, lx::host::Buttons::AbortRetryIgnore);
        QCOMPARE(reporttest::countOf(out, u"corpo"_s), 1);
    }

    // A report that cannot be read fails through the error protocol, never with an OK box: the
    // Error event names the failure, the class's box is aborted and error 18 reaches the host.
    void failingReport_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("templates");   // 0 the template file, 1 the data file, 2 none
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("named");
        QTest::newRow("unknown key") << u"nessuno"_s << QString() << 0 << 5 << u"'nessuno'"_s;
        QTest::newRow("unknown key with a query") << u"nessuno"_s << OneRow << 0 << 5 << u"'nessuno'"_s;
        QTest::newRow("data query of the call") << u"r"_s << u"SELECT * FROM Manca"_s << 0 << 3078 << u"Manca"_s;
        QTest::newRow("stored data query") << u"q"_s << QString() << 0 << 3078 << u"Assente"_s;
        QTest::newRow("no table Report") << u"r"_s << OneRow << 1 << 3078 << u"Report"_s;
        QTest::newRow("no template database") << u"r"_s << OneRow << 2 << 91 << QString();
    }

    void failingReport()
    {
        QFETCH(QString, key);
        QFETCH(QString, sql);
        QFETCH(int, templates);
        QFETCH(int, number);
        QFETCH(QString, named);
        Databases db;
        db.add({frame(u"r"_s, u"Body-"_s, 240), label(u"r"_s, u"Body-"_s, 1, u"corpo"_s),
                Row{.report = u"q"_s, .section = u"Data"_s, .type = u"Data"_s, .caption = u"SELECT * FROM Assente"_s},
                frame(u"q"_s, u"Body-"_s, 240), label(u"q"_s, u"Body-"_s, 1, u"corpo"_s)});
        LxKit::LxRTF rtf;
        rtf.Initialize(templates == 0 ? db.templates : templates == 1 ? db.data : LxKit::DbPtr());
        QStringList events;
        connect(&rtf, &LxKit::LxRTF::Error, this,
                [&](const QString &routine, qint32 n, qint16 &) { events << u"%1 %2"_s.arg(routine, QString::number(n)); });
        m_boxes.addAnswer(Answer::Abort);
        QCOMPARE(reporttest::errorOf([&] { (void)rtf.Report(key, db.data, sql); }), int(lx::err::UserInterrupt));
        QVERIFY(!events.isEmpty());
        QVERIFY2(events.first().startsWith(u"[Report] "_s) && events.first().endsWith(u" %1"_s.arg(number))
                     && events.first().contains(named),
                 qPrintable(events.first()));
        QCOMPARE(m_boxes.records().size(), 1);
        QCOMPARE(m_boxes.records().first().request.buttons, lx::host::Buttons::AbortRetryIgnore);
        QVERIFY(m_boxes.records().first().request.text.endsWith(u"-%1"_s.arg(number)));
    }

    void missingSectionsAreSilent()
    {
        // A report of the table with no section for the data: nothing, and no box.
        Databases db;
        db.add(Row{.report = u"r"_s, .section = u"Data"_s, .type = u"Data"_s, .caption = u"SELECT * FROM T"_s});
        LxKit::LxRTF rtf;
        rtf.Initialize(db.templates);
        db.dataSql({u"CREATE TABLE T (X LONG)"_s, u"INSERT INTO T VALUES (1)"_s});
        QCOMPARE(rtf.Report(u"r"_s, db.data), u"{}"_s);
        QVERIFY(m_boxes.records().isEmpty());
    }

    void keyWithApostrophe()
    {
        Databases db;
        db.add({frame(u"l'elenco"_s, u"RptH-"_s, 240), label(u"l'elenco"_s, u"RptH-"_s, 1, u"a"_s)});
        LxKit::LxRTF rtf;
        rtf.Initialize(db.templates);
        QVERIFY(rtf.Report(u"l'elenco"_s, db.data, u"SELECT 1 AS X"_s).contains(u"\\cf1 a\\par}"_s));
        QVERIFY(m_boxes.records().isEmpty());
    }

private:
    reporttest::Boxes m_boxes;
};

QTEST_MAIN(tst_LxRTF)
#include "tst_lxrtf.moc"
