// Tests of LxRTF::TableParag on small template databases: the exact table text, hidden columns,
// heading rows, borders and shading, alignment codes, escaping, OnColumn and OnTrasl, forced
// empty rows, page breaks and the failures of malformed templates.
#include "kit/report/lxrtf.h"

#include "reportfixture.h"

#include "kit/library/lxctrl.h"
#include "platform/core/locale.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using lx::host::Answer;
using reporttest::Databases;
using reporttest::Row;
using reporttest::visible;

namespace {

const QString Font20 = u"\\f0\\fs20\\b0\\i0\\ul0\\cf1 "_s;
const QString Borders = u"\\clbrdrt\\brdrs\\clbrdrb\\brdrs\\clbrdrl\\brdrs\\clbrdrr\\brdrs"_s;

Row dataRow(const QString &sql)
{
    return Row{.report = u"t"_s, .section = u"Grid"_s, .orderBy = 0, .type = u"Data"_s, .caption = sql};
}

Row grid(qint32 columns, qint32 headingLines = 1, qint32 borders = 1, qint32 left = 0, qint32 top = 0)
{
    return Row{.report = u"t"_s, .section = u"Grid"_s, .orderBy = 2, .type = u"Grid"_s, .left = left, .top = top,
               .width = columns, .height = 240, .alignment = headingLines, .superSub = borders};
}

Row header(qint32 i, qint32 width, const QString &caption, qint32 code = 0)
{
    return Row{.report = u"t"_s, .section = u"Grid"_s, .orderBy = 100 + 2 * i, .type = u"Header"_s,
               .name = u"hdr%1"_s.arg(i), .index = i, .width = width, .height = 240, .alignment = code,
               .caption = caption};
}

Row column(qint32 i, qint32 width, const QString &field, const QString &format = {}, qint32 code = 0)
{
    return Row{.report = u"t"_s, .section = u"Grid"_s, .orderBy = 101 + 2 * i, .type = u"Column"_s,
               .name = u"col%1"_s.arg(i), .index = i, .width = width, .height = 240, .alignment = code,
               .dataField = field, .format = format};
}

QString cell(const QString &text, const QString &words = u"\\ql"_s, const QString &font = Font20)
{
    return u"\\pard\\intbl"_s + words + font + text + u"\\cell\r\n"_s;
}

QString def(qint32 x, const QString &vertical = u"\\clvertalc"_s, const QString &borders = Borders, int shade = 8)
{
    return vertical + borders + u"\\clcbpat%1\\cellx%2\r\n"_s.arg(shade).arg(x);
}

} // namespace

class tst_TableParag : public QObject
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
        m_db = std::make_unique<Databases>();
        m_db->dataSql({u"CREATE TABLE T (Id LONG, Nome TEXT(20), Valore DOUBLE)"_s,
                       u"INSERT INTO T VALUES (1, 'uno', 1.5)"_s, u"INSERT INTO T VALUES (2, '{due}', 2.25)"_s});
        m_rtf = std::make_unique<LxKit::LxRTF>();
        m_rtf->Initialize(m_db->templates);
    }
    void cleanup()
    {
        QCOMPARE(m_boxes.unanswered(), 0);
        m_rtf.reset();
        m_db.reset();
    }
    void cleanupTestCase() { lx::host::setMessageService(nullptr); }

    // No title, one heading line, borders, two columns of 2000 and 1500 twips, table left 0, row
    // height 240, alignment codes 0, white backgrounds, heading repeated on each page.
    void exampleTable()
    {
        m_db->add({dataRow(u"SELECT * FROM T ORDER BY Id"_s), grid(2), header(0, 2000, u"Nome"_s), column(0, 2000, u"Nome"_s),
                   header(1, 1500, u"Valore"_s), column(1, 1500, u"Valore"_s, u"0.0"_s)});
        const QString out = m_rtf->TableParag(u"t"_s, m_db->data, QString(), 0, true);
        const QString expected = u"{\\trowd\\trgaph60\\trrh240\r\n\\trhdr"_s + def(2000) + def(3500) + cell(u"Nome"_s)
            + cell(u"Valore"_s) + u"\\row\r\n"_s + u"\\trowd\\trgaph60\\trrh240\r\n"_s + def(2000) + def(3500)
            + cell(u"uno"_s) + cell(u"1,5"_s) + u"\\row\r\n"_s + cell(u"\\{due\\}"_s) + cell(u"2,3"_s) + u"\\row\r\n"_s
            + u"}\r\n"_s;
        QCOMPARE(visible(out), visible(expected));
    }

    void hiddenColumn()
    {
        // The middle column (width 10) is left out everywhere and does not move the edges.
        m_db->add({dataRow(u"SELECT * FROM T ORDER BY Id"_s), grid(3), header(0, 2000, u"Nome"_s), column(0, 2000, u"Nome"_s),
                   header(1, 10, u"Nascosto"_s), column(1, 10, u"Id"_s), header(2, 1500, u"Valore"_s),
                   column(2, 1500, u"Valore"_s)});
        const QString out = m_rtf->TableParag(u"t"_s, m_db->data);
        QVERIFY(!out.contains(u"Nascosto"_s));
        QCOMPARE(reporttest::countOf(out, u"\\cellx2000"_s), 2);
        QCOMPARE(reporttest::countOf(out, u"\\cellx3500"_s), 2);
        QCOMPARE(reporttest::countOf(out, u"\\cellx"_s), 4);
        QCOMPARE(reporttest::countOf(out, u"\\cell\r\n"_s), 6);   // 2 heading cells, 2 x 2 data cells
    }

    void headingRow_data()
    {
        QTest::addColumn<int>("headingLines");
        QTest::addColumn<bool>("pageHeader");
        QTest::addColumn<QString>("rowStarts");   // the row definitions, in order
        QTest::newRow("two heading lines double the height")
            << 2 << false << u"\\trowd\\trgaph60\\trrh480\r\n|\\trowd\\trgaph60\\trrh240\r\n"_s;
        QTest::newRow("repeated heading") << 1 << true << u"\\trowd\\trgaph60\\trrh240\r\n\\trhdr|\\trowd\\trgaph60\\trrh240\r\n"_s;
        QTest::newRow("no heading row") << 0 << true << u"\\trowd\\trgaph60\\trrh240\r\n"_s;
    }

    void headingRow()
    {
        QFETCH(int, headingLines);
        QFETCH(bool, pageHeader);
        QFETCH(QString, rowStarts);
        m_db->add({dataRow(u"SELECT * FROM T"_s), grid(1, headingLines), header(0, 2000, u"Nome"_s), column(0, 2000, u"Nome"_s)});
        const QString out = m_rtf->TableParag(u"t"_s, m_db->data, QString(), 0, pageHeader);
        QStringList starts;
        for (qsizetype at = out.indexOf(u"\\trowd"_s); at >= 0; at = out.indexOf(u"\\trowd"_s, at + 1)) {
            const qsizetype end = out.indexOf(u"\r\n"_s, at) + 2;
            starts << out.mid(at, end - at) + (out.mid(end, 6) == u"\\trhdr"_s ? u"\\trhdr"_s : QString());
        }
        QCOMPARE(visible(starts.join(u'|')), visible(rowStarts));
        QCOMPARE(out.contains(u"\\trhdr"_s), pageHeader && headingLines > 0);
        QCOMPARE(out.contains(u"Nome\\cell"_s), headingLines > 0);
    }

    void leftEdgeAndAlignmentCodes()
    {
        Row h0 = header(0, 2000, u"A"_s, 12);
        h0.backColor = 0xE0E0E0;
        Row c0 = column(0, 2000, u"Nome"_s, QString(), 31);
        c0.backColor = 0x0000FF;
        m_db->add({dataRow(u"SELECT * FROM T WHERE Id = 1"_s), grid(1, 1, 0, 500), h0, c0});
        const QString out = m_rtf->TableParag(u"t"_s, m_db->data);
        const QString expected = u"{\\trowd\\trgaph60\\trleft500\\trrh240\r\n"_s + def(2500, u"\\clvertalt"_s, QString(), 17)
            + cell(u"A"_s, u"\\qc"_s) + u"\\row\r\n\\trowd\\trgaph60\\trleft500\\trrh240\r\n"_s
            + def(2500, u"\\clvertalb"_s, QString(), 6) + cell(u"uno"_s, u"\\qr"_s) + u"\\row\r\n}\r\n"_s;
        QCOMPARE(visible(out), visible(expected));
    }

    void columnWithoutHeading()
    {
        // No Header row for column 1: an empty heading cell, code 0, shading 0 (black, index 1).
        m_db->add({dataRow(u"SELECT * FROM T WHERE Id = 1"_s), grid(2), header(0, 1000, u"Nome"_s), column(0, 1000, u"Nome"_s),
                   column(1, 1000, u"Id"_s)});
        const QString out = m_rtf->TableParag(u"t"_s, m_db->data);
        QVERIFY(out.contains(def(2000, u"\\clvertalc"_s, Borders, 1) + cell(u"Nome"_s)));
        QVERIFY(out.contains(cell(u"Nome"_s) + u"\\pard\\intbl\\ql\\cell\r\n\\row\r\n"_s));
    }

    void headingUnescapedDataEscaped()
    {
        Row h = header(0, 2000, u"{x}"_s);
        h.language = 7;
        m_db->add({dataRow(u"SELECT * FROM T WHERE Id = 2"_s), grid(1), h, column(0, 2000, u"Nome"_s)});
        QList<qint32> ids;
        connect(m_rtf.get(), &LxKit::LxRTF::OnTrasl, this, [&](qint32 id, lx::Variant &caption) {
            ids << id;
            caption = lx::Variant(caption.toString() + u" [it]"_s);
        });
        const QString out = m_rtf->TableParag(u"t"_s, m_db->data);
        QCOMPARE(ids, QList<qint32>{7});
        QVERIFY(out.contains(cell(u"{x} [it]"_s)));
        QVERIFY(out.contains(cell(u"\\{due\\}"_s)));
    }

    void onColumn()
    {
        m_db->add({dataRow(u"SELECT * FROM T ORDER BY Id"_s), grid(2, 0), column(0, 1000, u"Nome"_s), column(1, 1000, QString(), u"0.00"_s)});
        QStringList asked;
        connect(m_rtf.get(), &LxKit::LxRTF::OnColumn, this,
                [&](const QString &report, const QString &col, LxKit::RsPtr &recData, lx::Variant &caption) {
                    QVERIFY(caption.isString() && caption.toString().isEmpty());
                    const qint32 id = recData->Fields(u"Id"_s).Value().toLong();
                    asked << u"%1/%2/%3"_s.arg(report, col, QString::number(id));
                    if (id == 1)
                        caption = lx::Variant(recData->Fields(u"Valore"_s).Value().toDouble() * 2);
                });
        const QString out = m_rtf->TableParag(u"t"_s, m_db->data);
        QCOMPARE(asked, (QStringList{u"t/col1/1"_s, u"t/col1/2"_s}));
        QVERIFY(out.contains(cell(u"uno"_s) + cell(u"3,00"_s) + u"\\row\r\n"_s));
        // Left empty by the host: an empty cell.
        QVERIFY(out.contains(cell(u"\\{due\\}"_s) + cell(QString()) + u"\\row\r\n"_s));
    }

    // A cell whose value the format cannot read (a host's array under a number format) fails
    // through the error protocol: one Error event and one box; on Ignore the cell is empty and
    // the other cells and rows are written as usual.
    void cellFormatThatFails()
    {
        m_db->add({dataRow(u"SELECT * FROM T ORDER BY Id"_s), grid(2, 0), column(0, 1000, u"Nome"_s), column(1, 1000, QString(), u"0.00"_s)});
        connect(m_rtf.get(), &LxKit::LxRTF::OnColumn, this,
                [&](const QString &, const QString &, LxKit::RsPtr &recData, lx::Variant &caption) {
                    const qint32 id = recData->Fields(u"Id"_s).Value().toLong();
                    caption = id == 1 ? lx::Variant::list({lx::Variant(1.0)}) : lx::Variant(2.5);
                });
        QStringList events;
        connect(m_rtf.get(), &LxKit::LxRTF::Error, this,
                [&](const QString &routine, qint32 n, qint16 &) { events << u"%1 %2"_s.arg(routine, QString::number(n)); });
        m_boxes.addAnswer(Answer::Ignore);
        const QString out = m_rtf->TableParag(u"t"_s, m_db->data);
        QCOMPARE(events.size(), 1);
        QVERIFY2(events.first().endsWith(u" 13"_s), qPrintable(events.first()));
        QCOMPARE(m_boxes.records().size(), 1);
        QVERIFY(out.contains(cell(u"uno"_s) + cell(QString()) + u"\\row\r\n"_s));
        QVERIFY(out.contains(cell(u"\\{due\\}"_s) + cell(u"2,50"_s) + u"\\row\r\n"_s));
    }

    void forcedRows_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("force");
        QTest::addColumn<int>("dataRows");
        QTest::addColumn<int>("emptyRows");   // -1: the empty text
        QTest::newRow("no rows, no force: empty text") << u"Id > 9"_s << 0 << 0 << -1;
        QTest::newRow("no rows, force 3") << u"Id > 9"_s << 3 << 0 << 3;
        QTest::newRow("two rows, force 2 adds 2") << u"Id > 0"_s << 2 << 2 << 2;
        QTest::newRow("two rows, force -5 fills up to 5") << u"Id > 0"_s << -5 << 2 << 3;
        QTest::newRow("two rows, force -1 adds none") << u"Id > 0"_s << -1 << 2 << 0;
        QTest::newRow("no rows, force -2") << u"Id > 9"_s << -2 << 0 << 2;
    }

    void forcedRows()
    {
        QFETCH(QString, where);
        QFETCH(int, force);
        QFETCH(int, dataRows);
        QFETCH(int, emptyRows);
        Row title{.report = u"t"_s, .section = u"Grid"_s, .orderBy = 1, .type = u"Label"_s, .name = u"lblTitle"_s,
                  .width = 3000, .height = 300, .caption = u"Titolo"_s};
        m_db->add({dataRow(u"SELECT * FROM T WHERE "_s + where), title, grid(1, 1, 1, 0, 600), header(0, 2000, u"Nome"_s),
                   column(0, 2000, u"Nome"_s)});
        const QString out = m_rtf->TableParag(u"t"_s, m_db->data, QString(), qint16(force));
        if (emptyRows < 0) {
            QCOMPARE(out, QString());
            return;
        }
        // The title closes at the grid's top: 70 before (300 - 230), 300 after (600 - 300).
        QVERIFY(out.startsWith(u"{\\pard\\plain\\sb70\\sa300\r\n{\\plain"_s + Font20 + u"Titolo\\par}\r\n\\trowd"_s));
        QCOMPARE(reporttest::countOf(out, u"\\row\r\n"_s), 1 + dataRows + emptyRows);
        QCOMPARE(reporttest::countOf(out, cell(u" "_s)), emptyRows);
    }

    void pageAfterBeforeTable()
    {
        m_db->add({dataRow(u"SELECT * FROM T"_s), grid(1), column(0, 2000, u"Nome"_s)});
        m_rtf->PageAfter();
        QVERIFY(m_rtf->TableParag(u"t"_s, m_db->data).startsWith(u"{\\fs20\\sb0\\sa0\\page}{\\trowd"_s));
        // Used up by the table.
        QVERIFY(m_rtf->TableParag(u"t"_s, m_db->data).startsWith(u"{\\trowd"_s));
    }

    void queryArgumentReplacesTheStoredOne()
    {
        m_db->add({dataRow(u"SELECT * FROM T"_s), grid(1, 0), column(0, 2000, u"Nome"_s)});
        const QString out = m_rtf->TableParag(u"t"_s, m_db->data, u"SELECT * FROM T WHERE Id = 2"_s);
        QVERIFY(!out.contains(u"uno"_s));
        QVERIFY(out.contains(u"due"_s));
    }

    void malformedTemplates_data()
    {
        QTest::addColumn<QList<Row>>("rows");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first row not the data row")
            << QList<Row>{grid(1), column(0, 2000, u"Nome"_s)} << QString();
        QTest::newRow("data row only") << QList<Row>{dataRow(u"SELECT * FROM T"_s)} << QString();
        QTest::newRow("no columns after the grid")
            << QList<Row>{dataRow(u"SELECT * FROM T"_s), grid(1)} << QString();
    }

    void malformedTemplates()
    {
        QFETCH(QList<Row>, rows);
        QFETCH(QString, expected);
        for (const Row &r : rows)
            m_db->add(r);
        QCOMPARE(m_rtf->TableParag(u"t"_s, m_db->data), expected);
        QVERIFY(m_boxes.records().isEmpty());
    }

    void gridWithoutColumnsFails()
    {
        // A grid of width 0 cannot size its columns: reported under TableParag, then ignored.
        m_db->add({dataRow(u"SELECT * FROM T"_s), grid(0), column(0, 2000, u"Nome"_s)});
        QStringList events;
        connect(m_rtf.get(), &LxKit::LxRTF::Error, this, [&](const QString &routine, qint32 number, qint16 &result) {
            events << u"%1 %2"_s.arg(routine, QString::number(number));
            result = 5;
        });
        (void)m_rtf->TableParag(u"t"_s, m_db->data);
        QVERIFY(!events.isEmpty());
        QVERIFY2(events.first().startsWith(u"[TableParag] "_s) && events.first().endsWith(u" 9"_s), qPrintable(events.first()));
    }

    void dataQueryThatFails_data()
    {
        QTest::addColumn<qint16>("force");
        QTest::addColumn<int>("rows");
        // On Ignore the table counts no records: left out, or its forced empty rows.
        QTest::newRow("left out") << qint16(0) << 0;
        QTest::newRow("forced rows") << qint16(2) << 1 + 2;
    }

    void dataQueryThatFails()
    {
        QFETCH(qint16, force);
        QFETCH(int, rows);
        m_db->add({dataRow(u"SELECT * FROM Manca"_s), grid(1), header(0, 2000, u"Nome"_s), column(0, 2000, u"Nome"_s)});
        m_boxes.addAnswer(Answer::Ignore);
        QStringList events;
        connect(m_rtf.get(), &LxKit::LxRTF::Error, this, [&](const QString &routine, qint32 number, qint16 &) {
            events << u"%1 %2 after %3 boxes"_s.arg(routine, QString::number(number), QString::number(m_boxes.records().size()));
        });
        const QString out = m_rtf->TableParag(u"t"_s, m_db->data, QString(), force);
        // One failure, one event and one box (the class's own, not an OK box).
        QCOMPARE(events.size(), 1);
        QVERIFY2(events.first().startsWith(u"[TableParag] "_s) && events.first().contains(u"Manca"_s)
                     && events.first().endsWith(u" 3078 after 0 boxes"_s),
                 qPrintable(events.first()));
        QCOMPARE(m_boxes.records().size(), 1);
        QCOMPARE(m_boxes.records().first().request.buttons, lx::host::Buttons::AbortRetryIgnore);
        QCOMPARE(reporttest::countOf(out, u"\\row"_s), rows);
    }

    // A table that cannot be read fails through the error protocol: the Error event names the
    // failure, the class's box is aborted and error 18 reaches the host.
    void failingTable_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("reportTable");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("named");
        QTest::newRow("unknown key") << u"nessuna"_s << QString() << true << 5 << u"'nessuna'"_s;
        QTest::newRow("data query of the call") << u"t"_s << u"SELECT * FROM Manca"_s << true << 3078 << u"Manca"_s;
        QTest::newRow("stored data query") << u"t"_s << QString() << true << 3078 << u"Assente"_s;
        QTest::newRow("no table Report") << u"t"_s << QString() << false << 3078 << u"Report"_s;
    }

    void failingTable()
    {
        QFETCH(QString, key);
        QFETCH(QString, sql);
        QFETCH(bool, reportTable);
        QFETCH(int, number);
        QFETCH(QString, named);
        m_db->add({dataRow(u"SELECT * FROM Assente"_s), grid(1), column(0, 2000, u"Nome"_s)});
        if (!reportTable)
            m_rtf->Initialize(m_db->data);
        QStringList events;
        connect(m_rtf.get(), &LxKit::LxRTF::Error, this,
                [&](const QString &routine, qint32 n, qint16 &) { events << u"%1 %2"_s.arg(routine, QString::number(n)); });
        m_boxes.addAnswer(Answer::Abort);
        QCOMPARE(reporttest::errorOf([&] { (void)m_rtf->TableParag(key, m_db->data, sql); }), int(lx::err::UserInterrupt));
        QVERIFY(!events.isEmpty());
        QVERIFY2(events.first().startsWith(u"[TableParag] "_s) && events.first().endsWith(u" %1"_s.arg(number))
                     && events.first().contains(named),
                 qPrintable(events.first()));
        QCOMPARE(m_boxes.records().size(), 1);
        QCOMPARE(m_boxes.records().first().request.buttons, lx::host::Buttons::AbortRetryIgnore);
    }

private:
    reporttest::Boxes m_boxes;
    std::unique_ptr<Databases> m_db;
    std::unique_ptr<LxKit::LxRTF> m_rtf;
};

QTEST_MAIN(tst_TableParag)
#include "tst_tableparag.moc"
