// Template import from design forms: the sample forms give the same RTF as the templates built
// from SQL; keys, order and columns of the rows; the error protocol and the transaction.
#include "kit/report/formimport.h"
#include "kit/report/lxrtf.h"
#include "platform/core/failure.h"
#include "platform/db/engine.h"
#include "reportfixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace reporttest;

namespace {

// Resolves the file under the data/forms folder of the source tree with QFINDTESTDATA; it gives an
// empty string and a warning when the file is not found.
QString formPath(const QString &name)
{
    return QFINDTESTDATA(u"../../../data/forms/"_s + name);
}

// A report or table form around the given widgets.
QByteArray uiText(const QString &formName, const QString &body)
{
    // The name goes into the attribute as it is, so a caller whose name holds quotes or ampersands
    // escapes it first, as formNameIsALiteral does with toHtmlEscaped.
    return (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><ui version=\"4.0\"><widget class=\"QWidget\" name=\""_s
            + formName + u"\">"_s + body + u"</widget></ui>"_s)
        .toUtf8();
}

// Designer geometry in pixels; the import turns each value into twips at 15 per pixel, so
// geometry(10, 20, 30, 40) becomes 150, 300, 450 and 600.
QString geometry(int x, int y, int w, int h)
{
    return u"<property name=\"geometry\"><rect><x>%1</x><y>%2</y><width>%3</width><height>%4</height></rect></property>"_s
        .arg(x)
        .arg(y)
        .arg(w)
        .arg(h);
}

// A dynamic property (stdset="0"); the value is already markup, usually from num, str or a literal
// color or stringlist.
QString dyn(const QString &name, const QString &value)
{
    return u"<property name=\"%1\" stdset=\"0\">%2</property>"_s.arg(name, value);
}

QString num(qint64 v)
{
    return u"<number>%1</number>"_s.arg(v);
}

// The text is escaped here, so apostrophes and ampersands reach the import unchanged; the
// RecordSource A='x' comes back with its quotes in Caption.
QString str(const QString &v)
{
    return u"<string>%1</string>"_s.arg(v.toHtmlEscaped());
}

// Class and name go in unescaped; only plain identifiers are passed.
QString widget(const QString &cls, const QString &name, const QString &inner)
{
    return u"<widget class=\"%1\" name=\"%2\">%3</widget>"_s.arg(cls, name, inner);
}

// The rows of a report key as "Section|OrderBy|Name|Type|..." texts in the table's order.
QStringList rows(const LxKit::DbPtr &db, const QString &key, const QString &columns = u"Section, OrderBy, Name, Type"_s)
{
    // The columns text is pasted into the SQL as given, so tests pass a column list or "*" to
    // compare whole rows.
    QStringList out;
    // The key is quoted by doubling apostrophes, as sqlText does; ties on OrderBy sort by section
    // text, so "Data|0" comes before "RptH-|0" in the report grid case.
    auto rs = db->OpenRecordset(u"SELECT "_s + columns + u" FROM Report WHERE Report='"_s + QString(key).replace(u"'"_s, u"''"_s)
                                + u"' ORDER BY OrderBy, Section, Name"_s);
    while (!rs->Eof()) {
        QStringList cells;
        for (int i = 0; i < rs->FieldCount(); ++i) {
            const lx::Variant v = rs->Fields(lx::Variant(std::int32_t(i))).Value();
            // A NULL field prints NULL and an empty text prints nothing, so expectations tell
            // "|NULL|" from "||".
            cells << (v.isNull() ? u"NULL"_s : v.toString());
        }
        out << cells.join(u'|');
        rs->MoveNext();
    }
    rs->Close();
    return out;
}

} // namespace

// The Boxes service is installed for the whole run and emptied before each test, so
// records().isEmpty() proves that no message box was shown.
class tst_FormImport : public QObject
{
    Q_OBJECT

    Boxes m_boxes;
    // The service that was installed before initTestCase, put back by cleanupTestCase.
    lx::host::MessageService *m_previous = nullptr;
    QTemporaryDir m_dir;
    // Counter of formFile, giving each written form a new name so an earlier file in the same run
    // is never overwritten.
    int m_files = 0;

    // Writes the form text to a new file and returns its path.
    QString formFile(const QByteArray &text)
    {
        const QString path = m_dir.filePath(u"form%1.ui"_s.arg(++m_files));
        QFile f(path);
        // qFatal stops the whole run, since every later step would read a file that is not there.
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        f.write(text);
        return path;
    }

    // The events answered the same way for every writer, so that the outputs can be compared.
    static void answerEvents(LxKit::LxRTF &rtf)
    {
        // Both writers get the same host captions, built only from the column name or the id, so
        // any difference in output comes from the templates.
        QObject::connect(&rtf, &LxKit::LxRTF::OnText, &rtf, [](LxKit::RsPtr &, LxKit::RsPtr &, lx::Variant &caption) {
            caption = lx::Variant(u"testo dell'host"_s);
        });
        QObject::connect(&rtf, &LxKit::LxRTF::OnColumn, &rtf,
                         [](const QString &, const QString &column, LxKit::RsPtr &, lx::Variant &caption) {
                             caption = lx::Variant(u"col "_s + column);
                         });
        QObject::connect(&rtf, &LxKit::LxRTF::OnTrasl, &rtf,
                         [](qint32 id, lx::Variant &caption) { caption = lx::Variant(u"trad %1"_s.arg(id)); });
    }

    // Writes Initialize, then the report or table body, then Terminate(false), concatenated; the
    // sample data database is opened for each call and closed before returning.
    static QString document(const LxKit::DbPtr &templates, const QString &key, bool table)
    {
        LxKit::LxRTF rtf;
        answerEvents(rtf);
        LxKit::DbPtr data = openSample(u"report_data"_s);
        QString out = rtf.Initialize(templates);
        // A table form goes through TableParag on the key; a banded report goes through Report.
        out += table ? rtf.TableParag(key, data, QString(), 0, true) : rtf.Report(key, data);
        out += rtf.Terminate(false);
        data->Close();
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // setMessageService returns the service it replaces, kept for cleanupTestCase.
        m_previous = lx::host::setMessageService(&m_boxes);
    }
    void cleanupTestCase() { lx::host::setMessageService(m_previous); }
    // Runs before every test function and every data row, dropping queued answers, records and the
    // unanswered count.
    void init() { m_boxes.clear(); }

    // The strongest check: the sample forms, imported into an empty template database, write
    // the same document as the templates built from SQL.
    void sampleFormsGiveSameRtf_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("table");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<QString>("mustShow");
        QTest::newRow("banded report") << u"rptMateriali.ui"_s << u"rptMateriali"_s << false << 31 << u"Elenco dei materiali"_s;
        QTest::newRow("table") << u"tblMateriali.ui"_s << u"tblMateriali"_s << true << 15 << u"Tabella dei materiali"_s;
    }
    void sampleFormsGiveSameRtf()
    {
        QFETCH(QString, form);
        QFETCH(QString, key);
        QFETCH(bool, table);
        QFETCH(int, rowCount);
        QFETCH(QString, mustShow);

        Databases dbs;
        LxKit::LxRTF importer;
        importer.setDatabase(dbs.templates);
        // The import returns the number of rows it wrote; the test then checks that the table
        // holds the same count under the form's key.
        const qint32 written = table ? importer.LoadTable(formPath(form)) : importer.LoadReport(formPath(form));
        // On failure the message shows the text of the first box that was shown.
        QVERIFY2(m_boxes.records().isEmpty(), qPrintable(m_boxes.records().isEmpty() ? QString() : m_boxes.records().first().request.text));
        QCOMPARE(written, rowCount);
        QCOMPARE(rows(dbs.templates, key).size(), rowCount);

        const QString imported = document(dbs.templates, key, table);
        // The same key written from the sample template database that was built from SQL, for
        // comparison.
        const QString fromSql = document(openSample(u"report_templates"_s), key, table);
        QVERIFY(m_boxes.records().isEmpty());
        // Not trivially equal: the document shows the templates' texts and the data.
        QVERIFY(fromSql.contains(mustShow));
        // Guards against both documents being equal because both are nearly empty.
        QVERIFY(fromSql.size() > 2000);
        // visible marks CR, LF, tabs and NULs, so the first differing character is readable in the
        // failure output.
        QCOMPARE(visible(imported), visible(fromSql));
    }

    // Row keys and columns of a report form.
    void reportRows_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QStringList>("expected");

        // Labels are ordered by their bottom edge: lblB ends at 300 twips, while lblA's Height
        // property of 200 replaces its 13 px and puts its bottom at 300 + 200 = 500, so lblB gets
        // OrderBy 2 and lblA OrderBy 3.
        const QString body300 = widget(u"QLabel"_s, u"lblB"_s, geometry(0, 10, 50, 10));   // bottom 20 px = 300 twips
        const QString body500 = widget(u"QLabel"_s, u"lblA"_s, geometry(0, 20, 50, 13) + dyn(u"Height"_s, num(200)));
        // The frame comes first with Height 100 px = 1500 twips and TopY NULL, then its line with
        // OrderBy 1, then the labels.
        QTest::newRow("labels by bottom, after the frame and its lines")
            << widget(u"QFrame"_s, u"fraBody"_s,
                      geometry(0, 0, 600, 100) + body500 + body300
                          + widget(u"Line"_s, u"linA"_s, geometry(0, 50, 100, 3) + dyn(u"Index"_s, num(0)) + dyn(u"Y1"_s, num(900))))
            << u"Section, OrderBy, Name, Type, TopY, Height"_s
            << QStringList{u"Body-|0|fraBody|Frame|NULL|1500"_s, u"Body-|1|linA|Line|900|900"_s, u"Body-|2|lblB|Label|150|150"_s,
                           u"Body-|3|lblA|Label|300|200"_s};
        // The frame's name loses its "_3" suffix, the section becomes GrpH3 from the Index
        // property, and the Tag Zona goes to DataField; the label's DataField is empty text, not
        // NULL.
        QTest::newRow("group level from the frame's index")
            << widget(u"QGroupBox"_s, u"fraGrpH_3"_s,
                      geometry(0, 0, 600, 20) + dyn(u"Index"_s, num(3)) + dyn(u"Tag"_s, str(u"Zona"_s))
                          + widget(u"QLabel"_s, u"lblZona"_s, geometry(0, 0, 10, 10)))
            << u"Section, OrderBy, Name, [Index], Type, DataField"_s
            << QStringList{u"GrpH3|0|fraGrpH|3|Frame|Zona"_s, u"GrpH3|1|lblZona|NULL|Label|"_s};
        // Only the section row is written; the expected values are those the import gives a
        // disabled frame carrying MousePointer 2 and DragMode 1.
        QTest::newRow("disabled frame leaves the section out without data")
            << widget(u"QFrame"_s, u"fraRptH"_s,
                      geometry(0, 0, 600, 20) + u"<property name=\"enabled\"><bool>false</bool></property>"_s
                          + dyn(u"MousePointer"_s, num(2)) + dyn(u"DragMode"_s, num(1)))
            << u"Section, Alignment, PageBeforeAfter, SuperSub"_s << QStringList{u"RptH-|1|2|1"_s};
        // The frame's row keeps LeftX, TopY and Width NULL and stores only its height, 20 px = 300
        // twips; the label's four values are each multiplied by 15.
        QTest::newRow("pixels become twips at 15 per pixel")
            << widget(u"QFrame"_s, u"fraBody"_s, geometry(0, 0, 600, 20) + widget(u"QLabel"_s, u"lbl"_s, geometry(10, 20, 30, 40)))
            << u"Type, LeftX, TopY, Width, Height"_s << QStringList{u"Frame|NULL|NULL|NULL|300"_s, u"Label|150|300|450|600"_s};
        // FontSize is stored in half points: 10 gives 20, 10.5 gives 21, and 10.25 gives 20.5,
        // which rounds to the even 20; the frame has no font and keeps NULL.
        QTest::newRow("font sizes in half points, halves to even")
            << widget(u"QFrame"_s, u"fraBody"_s,
                      geometry(0, 0, 600, 60)
                          + widget(u"QLabel"_s, u"lbl10"_s,
                                   geometry(0, 0, 10, 10) + u"<property name=\"font\"><font><pointsize>10</pointsize></font></property>"_s)
                          + widget(u"QLabel"_s, u"lbl105"_s,
                                   geometry(0, 20, 10, 10)
                                       + u"<property name=\"font\"><font><pointsize>10.5</pointsize><bold>true</bold></font></property>"_s)
                          + widget(u"QLabel"_s, u"lbl1025"_s,
                                   geometry(0, 40, 10, 10) + u"<property name=\"font\"><font><pointsize>10.25</pointsize></font></property>"_s))
            << u"Name, FontSize, FontBold"_s << QStringList{u"fraBody|NULL|NULL"_s, u"lbl10|20|0"_s, u"lbl105|21|1"_s, u"lbl1025|20|0"_s};
        // The suffix _2 becomes Index 2 and the name lbl; AlignRight gives Alignment 1; Tag goes
        // to Format, LinkItem to Link, HelpContextID to Language and MousePointer to SuperSub; the
        // hex text &H00E0E0E0& is stored as its integer, 14737632.
        QTest::newRow("label properties")
            << widget(u"QFrame"_s, u"fraBody"_s,
                      geometry(0, 0, 600, 60)
                          + widget(u"QLabel"_s, u"lbl_2"_s,
                                   geometry(0, 0, 10, 10) + dyn(u"Index"_s, num(2)) + u"<property name=\"text\"><string>'Pagina'</string></property>"_s
                                       + u"<property name=\"alignment\"><set>Qt::AlignRight|Qt::AlignVCenter</set></property>"_s
                                       + dyn(u"Tag"_s, str(u"0.00"_s)) + dyn(u"LinkItem"_s, str(u"studio"_s))
                                       + dyn(u"HelpContextID"_s, num(7)) + dyn(u"MousePointer"_s, num(1))
                                       + dyn(u"ForeColor"_s, u"<color><red>255</red><green>0</green><blue>0</blue></color>"_s)
                                       + dyn(u"BackColor"_s, str(u"&H00E0E0E0&"_s)) + dyn(u"DataField"_s, str(u"Nome"_s))))
            << u"Name, [Index], Caption, Alignment, Format, Link, Language, SuperSub, ForeColor, BackColor, DataField"_s
            << QStringList{u"fraBody|NULL|NULL|0|NULL|NULL|NULL|0|NULL|NULL|"_s,
                           u"lbl|2|'Pagina'|1|0.00|studio|7|1|255|14737632|Nome"_s};
        // The Data control's RecordSource goes to Caption with its quotes; the grid row has only
        // Section Grid and OrderBy 1; the picture box's Tag and LinkItem go to Caption and Link,
        // and its 1, 2, 3, 4 px become 15, 30, 45, 60.
        QTest::newRow("data control, picture box and a report grid with its OrderBy")
            << widget(u"Data"_s, u"datRpt"_s, geometry(0, 0, 10, 10) + dyn(u"RecordSource"_s, str(u"SELECT * FROM T WHERE A='x'"_s)))
                   + widget(u"QFrame"_s, u"fraRptH"_s,
                            geometry(0, 0, 600, 60)
                                + widget(u"PictureBox"_s, u"picA"_s,
                                         geometry(1, 2, 3, 4) + dyn(u"Tag"_s, str(u"grafico"_s)) + dyn(u"LinkItem"_s, str(u"k"_s))))
                   + widget(u"SSDBGrid"_s, u"grdX"_s, geometry(0, 0, 10, 10))
            << u"Section, OrderBy, Type, Caption, Link, LeftX, TopY, Width, Height"_s
            << QStringList{u"Data|0|Data|SELECT * FROM T WHERE A='x'|NULL|NULL|NULL|NULL|NULL"_s,
                           u"RptH-|0|Frame|NULL|NULL|NULL|NULL|NULL|900"_s, u"Grid|1|NULL|NULL|NULL|NULL|NULL|NULL|NULL"_s,
                           u"RptH-|3|Picture|grafico|k|15|30|45|60"_s};
    }
    void reportRows()
    {
        QFETCH(QString, body);
        QFETCH(QString, columns);
        QFETCH(QStringList, expected);
        Databases dbs;
        LxKit::LxRTF rtf;
        rtf.setDatabase(dbs.templates);
        // The report key is the form's name, rptProva, not the file name.
        rtf.LoadReport(formFile(uiText(u"rptProva"_s, body)));
        QVERIFY2(m_boxes.records().isEmpty(), qPrintable(m_boxes.records().isEmpty() ? QString() : m_boxes.records().first().request.text));
        QCOMPARE(rows(dbs.templates, u"rptProva"_s, columns), expected);
    }

    void gridAlignCode_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("code");
        QTest::newRow("0 left top") << 0 << 10;
        QTest::newRow("1 left centre") << 1 << 20;
        QTest::newRow("4 centre centre") << 4 << 21;
        QTest::newRow("5 right bottom") << 5 << 31;
        QTest::newRow("7 centre") << 7 << 22;
        QTest::newRow("8") << 8 << 32;
    }
    void gridAlignCode()
    {
        QFETCH(int, alignment);
        QFETCH(int, code);
        // Each data row pairs an alignment value with the two-digit code the grid writes; 4 gives
        // 21, which tableColumns also expects for a style with Alignment=4.
        QCOMPARE(LxKit::ui::GridAlignCode(alignment), code);
    }

    // Columns of a table form's heading and data rows.
    void tableColumns_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("styles");
        QTest::addColumn<QStringList>("expected");  // heading row, data row: Name|Width|Format|FontName|FontSize|Alignment|ForeColor|BackColor
        // Width=1000.5 is stored as 1000; Case=2 writes ">" into the data row's Format, while the
        // heading row keeps NULL and NumberFormat is not used.
        QTest::newRow("upper case writes >")
            << u"<string>Name=c</string><string>Width=1000.5</string><string>Case=2</string><string>NumberFormat=0.0</string>"_s
            << QString() << QStringList{u"c|1000|NULL|Arial|20|0|0|16777215"_s, u"c|1000|>|Arial|20|0|0|16777215"_s};
        QTest::newRow("lower case writes <, number format otherwise")
            << u"<string>Name=c</string><string>Case=1</string>"_s << QString()
            << QStringList{u"c|0|NULL|Arial|20|0|0|16777215"_s, u"c|0|<|Arial|20|0|0|16777215"_s};
        // CaptionAlignment 3 makes the heading take the column's Alignment 1; the data row's
        // Format is empty text rather than NULL.
        QTest::newRow("caption alignment 3 takes the column's")
            << u"<string>Name=c</string><string>Alignment=1</string><string>CaptionAlignment=3</string>"_s << QString()
            << QStringList{u"c|0|NULL|Arial|20|1|0|16777215"_s, u"c|0||Arial|20|1|0|16777215"_s};
        // Style S gives Alignment 21, Courier New and 12 pt, stored as 24 half points;
        // HeadBackColor &HC0C0C0 is stored as 12632256 on the heading; BackColor=-1 falls back to
        // the style's 65280 on the data row, and ForeColor 255 reaches the data row only.
        QTest::newRow("style alignment wins, own colours win")
            << u"<string>Name=c</string><string>StyleSet=S</string><string>HeadStyleSet=S</string><string>Alignment=1</string>"
               u"<string>ForeColor=255</string><string>HeadBackColor=&amp;HC0C0C0</string><string>BackColor=-1</string>"_s
            << u"<string>Name=S</string><string>Alignment=4</string><string>FontName=Courier New</string><string>FontSize=12</string><string>BackColor=65280</string>"_s
            << QStringList{u"c|0|NULL|Courier New|24|21|0|12632256"_s, u"c|0||Courier New|24|21|255|65280"_s};
    }
    void tableColumns()
    {
        QFETCH(QString, column);
        QFETCH(QString, styles);
        QFETCH(QStringList, expected);
        // Each column is a stringlist of Key=value items; StyleSet0 is added only when the row
        // gives styles.
        QString grid = geometry(0, 10, 100, 100) + dyn(u"Column0"_s, u"<stringlist>"_s + column + u"</stringlist>"_s);
        if (!styles.isEmpty())
            grid += dyn(u"StyleSet0"_s, u"<stringlist>"_s + styles + u"</stringlist>"_s);
        Databases dbs;
        LxKit::LxRTF rtf;
        rtf.setDatabase(dbs.templates);
        // A table form needs the Data control datRpt and the grid grdRpt (see tableWithoutGrid);
        // the four rows are the data control, the grid, and the column's heading and data rows.
        const qint32 written = rtf.LoadTable(formFile(uiText(
            u"tblProva"_s, widget(u"Data"_s, u"datRpt"_s, dyn(u"RecordSource"_s, str(u"SELECT 1"_s))) + widget(u"SSDBGrid"_s, u"grdRpt"_s, grid))));
        QVERIFY2(m_boxes.records().isEmpty(), qPrintable(m_boxes.records().isEmpty() ? QString() : m_boxes.records().first().request.text));
        QCOMPARE(written, 4);
        const QStringList all = rows(dbs.templates, u"tblProva"_s,
                                     u"Name, Width, Format, FontName, FontSize, Alignment, ForeColor, BackColor"_s);
        // The first two rows, data control and grid, are skipped, leaving the column's heading row
        // and data row.
        QCOMPARE(all.mid(2), expected);
        // The grid row: one column, row height 255 - 60, one heading line, borders.
        QCOMPARE(rows(dbs.templates, u"tblProva"_s, u"Type, TopY, Width, Height, Alignment, SuperSub"_s).at(1), u"Grid|150|1|195|1|1"_s);
    }

    // A second import of the same form replaces the key's rows instead of adding to them; "*"
    // compares every column.
    void importTwiceKeepsOneSet()
    {
        Databases dbs;
        LxKit::LxRTF rtf;
        rtf.setDatabase(dbs.templates);
        QCOMPARE(rtf.LoadReport(formPath(u"rptMateriali.ui"_s)), 31);
        const QStringList first = rows(dbs.templates, u"rptMateriali"_s, u"*"_s);
        QCOMPARE(rtf.LoadReport(formPath(u"rptMateriali.ui"_s)), 31);
        QCOMPARE(rows(dbs.templates, u"rptMateriali"_s, u"*"_s), first);
    }

    // A form name holding apostrophes and an SQL condition must be used only as a key: deleting
    // the old rows must not touch another report.
    void formNameIsALiteral()
    {
        Databases dbs;
        LxKit::LxRTF rtf;
        rtf.setDatabase(dbs.templates);
        const QString name = u"rpt' OR Report<>'"_s;
        // Row fields in order: report, section, orderBy, type; the rest keep the struct's
        // defaults.
        dbs.add(Row{u"altro"_s, u"Body-"_s, 0, u"Frame"_s});
        const QString path = formFile(uiText(name.toHtmlEscaped(), widget(u"QFrame"_s, u"fraBody"_s, geometry(0, 0, 10, 10))));
        // Both imports write one row, the frame, under the literal name.
        QCOMPARE(rtf.LoadReport(path), 1);
        QCOMPARE(rtf.LoadReport(path), 1);
        // The other report's row is still there; the form's own key has one row.
        QCOMPARE(rows(dbs.templates, u"altro"_s).size(), 1);
        QCOMPARE(rows(dbs.templates, name).size(), 1);
    }

    // A failing step: the Error event names the routine; Ignore leaves the control out and
    // writes the rest, Abort keeps the old rows and raises 18.
    void failures_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("rowsOnIgnore");
        // A valid frame with one label: these two rows are what remains once Ignore leaves out the
        // failing control.
        const QString frame = geometry(0, 0, 600, 20) + widget(u"QLabel"_s, u"lblOk"_s, geometry(0, 0, 10, 10));
        QTest::newRow("group level 12 is refused")
            << widget(u"QFrame"_s, u"fraBody"_s, frame)
                   + widget(u"QFrame"_s, u"fraGrpH_12"_s, geometry(0, 30, 600, 20) + dyn(u"Index"_s, num(12)))
            << u"[LoadReport] fraGrpH_12: livello di gruppo 12 fuori da 0-9"_s << 2;
        QTest::newRow("group frame outside a control array")
            << widget(u"QFrame"_s, u"fraBody"_s, frame) + widget(u"QFrame"_s, u"fraGrpF"_s, geometry(0, 30, 600, 20))
            << u"[LoadReport] fraGrpF: la sezione di gruppo non ha Index (il livello, da 0 a 9)"_s << 2;
        QTest::newRow("line outside a control array")
            << widget(u"QFrame"_s, u"fraBody"_s, frame + widget(u"Line"_s, u"linX"_s, geometry(0, 5, 100, 3)))
            << u"[LoadReport] linX: la linea non ha Index (deve far parte di una matrice di controlli)"_s << 2;
        // 70000 is beyond the range of the SHORT column SuperSub, so it is refused before any row
        // is written.
        QTest::newRow("a value beyond its column's range")
            << widget(u"QFrame"_s, u"fraBody"_s, frame + widget(u"QLabel"_s, u"lblBad"_s, geometry(0, 30, 10, 10) + dyn(u"MousePointer"_s, num(70000))))
            << u"[LoadReport] SuperSub: valore fuori campo (70000)"_s << 2;
        QTest::newRow("not a number")
            << widget(u"QFrame"_s, u"fraBody"_s, frame + widget(u"QLabel"_s, u"lblBad"_s, geometry(0, 30, 10, 10) + dyn(u"ForeColor"_s, str(u"rosso"_s))))
            << u"[LoadReport] lblBad.ForeColor: non è un numero (rosso)"_s << 2;
        // 200000000 px × 15 = 3,000,000,000 twips, above 2147483647, the largest value 32 bits
        // hold.
        QTest::newRow("a geometry whose twips leave 32 bits")
            << widget(u"QFrame"_s, u"fraBody"_s, frame + widget(u"QLabel"_s, u"lblBad"_s, geometry(200000000, 30, 10, 10)))
            << u"[LoadReport] lblBad.Left: 200000000 pixel fuori campo in twip"_s << 2;
    }
    void failures()
    {
        QFETCH(QString, body);
        QFETCH(QString, message);
        QFETCH(int, rowsOnIgnore);
        const QString path = formFile(uiText(u"rptProva"_s, body));

        Databases dbs;
        // Two old rows under the form's key, which must survive an abort and be replaced after
        // Ignore.
        dbs.add({Row{u"rptProva"_s, u"Body-"_s, 0, u"Frame"_s, u"fraVecchio"_s}, Row{u"rptProva"_s, u"Body-"_s, 1, u"Label"_s, u"lblVecchio"_s}});
        const QStringList old = rows(dbs.templates, u"rptProva"_s, u"*"_s);

        LxKit::LxRTF rtf;
        rtf.setDatabase(dbs.templates);
        QStringList events;
        // With -1 the handler leaves the choice to the message box, which takes the Abort queued
        // below; the second run sets Ignore itself.
        qint16 answer = -1;
        // The lambda holds events and answer by reference; rtf is declared after them and
        // destroyed first, which ends the connection.
        connect(&rtf, &LxKit::LxRTF::Error, this, [&](const QString &routine, qint32, qint16 &result) {
            events << routine;
            result = answer;
        });

        // Abort (the box's answer): error 18 and the old rows intact.
        m_boxes.addAnswer(lx::host::Answer::Abort);
        // errorOf returns the number of the lx::Error that LoadReport raises, or 0 when none.
        QCOMPARE(errorOf([&] { rtf.LoadReport(path); }), 18);
        QCOMPARE(events.value(0), message);
        QCOMPARE(rows(dbs.templates, u"rptProva"_s, u"*"_s), old);

        // Ignore: the failing control is left out, the rest replaces the old rows.
        events.clear();
        answer = lx::AnswerIgnore;
        // The same LxRTF imports again; this time the handler answers Ignore and no box is used.
        QCOMPARE(rtf.LoadReport(path), rowsOnIgnore);
        QCOMPARE(events, QStringList{message});
        QCOMPARE(rows(dbs.templates, u"rptProva"_s).size(), rowsOnIgnore);
    }

    // A form that cannot be read writes nothing and keeps the old rows.
    void unreadableForms_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        // The empty text makes the test use a path where no file was written.
        QTest::newRow("missing file") << QByteArray() << u"File non trovato"_s;
        QTest::newRow("broken XML") << QByteArray("<ui><widget class=\"QWidget\" name=\"x\">") << u"XML non valido alla riga 1"_s;
        QTest::newRow("not a form") << QByteArray("<html/>") << u"non è un modulo di Qt Designer"_s;
        QTest::newRow("form without a name") << QByteArray("<ui><widget class=\"QWidget\"/></ui>") << u"la finestra del modulo non ha nome"_s;
        // The right edge, 2147483647 + 99999999, does not fit in 32 bits, so the form is refused
        // while it is read.
        QTest::newRow("rectangle beyond the 32-bit range")
            << uiText(u"x"_s, geometry(2147483647, 0, 99999999, 5)) << u"rettangolo fuori campo alla riga 1"_s;
    }
    void unreadableForms()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        // An empty text gives a path that is never created.
        const QString path = text.isEmpty() ? m_dir.filePath(u"nessuno.ui"_s) : formFile(text);
        Databases dbs;
        // The old row under key x, the form name in two of these cases; a form that cannot be read
        // must leave it in place.
        dbs.add(Row{u"x"_s, u"Body-"_s, 0, u"Frame"_s});
        LxKit::LxRTF rtf;
        rtf.setDatabase(dbs.templates);
        QString seen;
        connect(&rtf, &LxKit::LxRTF::Error, this, [&](const QString &routine, qint32, qint16 &result) {
            seen = routine;
            result = lx::AnswerIgnore;
        });
        // With Ignore the import writes nothing and returns 0.
        QCOMPARE(rtf.LoadReport(path), 0);
        QVERIFY2(seen.startsWith(u"[LoadReport] "_s) && seen.contains(message), qPrintable(seen));
        QCOMPARE(rows(dbs.templates, u"x"_s).size(), 1);
    }

    void tableWithoutGrid()
    {
        Databases dbs;
        LxKit::LxRTF rtf;
        rtf.setDatabase(dbs.templates);
        QStringList events;
        // Ignore lets the import go on after the first missing control, so both are reported, data
        // control first, and then nothing is written.
        connect(&rtf, &LxKit::LxRTF::Error, this, [&](const QString &routine, qint32, qint16 &result) {
            events << routine;
            result = lx::AnswerIgnore;
        });
        QCOMPARE(rtf.LoadTable(formFile(uiText(u"tblProva"_s, QString()))), 0);
        QCOMPARE(events, (QStringList{u"[LoadTable] tblProva: il modulo di tabella non ha il controllo dati datRpt"_s,
                                      u"[LoadTable] tblProva: il modulo di tabella non ha la griglia grdRpt"_s}));
    }
};

// QTEST_MAIN builds the application and runs every private slot; the .moc include is needed
// because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(tst_FormImport)
#include "tst_formimport.moc"
