// Tests of the texts a loaded list shows when numbers and dates are kept as values and written
// when read: every cell, hidden sort text and key of a random load equals the value formatted
// directly; a value its format cannot write is reported while loading, as before; a column
// whose format changes between two loads keeps the texts of the first.
#include "listsfixture.h"

#include "platform/core/failure.h"
#include "platform/core/format.h"
#include "platform/widgets/imagelist.h"
#include "platform/widgets/listview.h"

#include <QAbstractItemModelTester>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

using namespace Qt::StringLiterals;
using namespace lx::widgets;
using lx::host::Answer;

namespace {

// The shown text of a value, written the obvious way: a blank for Null, else the value under the
// format (its plain text without one), each line break a blank.
QString shownText(const lx::Variant &v, const QString &format)
{
    if (v.isNull() || v.isEmpty())
        return u" "_s;
    QString t = format.isEmpty() ? v.toString() : lx::format(v, format);
    return t.replace(u"\r\n"_s, u" "_s).replace(u'\r', u' ').replace(u'\n', u' ');
}

// The hidden sort text of a number: 20 integer and 10 decimal digits; a negative number is "-"
// and the nines' complement of the digits of its magnitude.
QString numberSortText(const lx::Variant &v)
{
    if (v.isNull())
        return u" "_s;
    const double d = v.toDouble();
    QString digits = QString::asprintf("%031.10f", std::fabs(d));
    if (d >= 0)
        return digits;
    for (QChar &c : digits)
        if (c.isDigit())
            c = QChar(u'9' - (c.unicode() - u'0'));
    return u"-"_s + digits;
}

QString dateSortText(const lx::Variant &v)
{
    return v.isNull() ? u" "_s : lx::format(v, u"yyyy-mm-dd hh:nn:ss"_s);
}

} // namespace

class tst_ListValues : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy)); }
    void init() { m_cfg = std::make_unique<lxtest::ConfigDb>(); }
    void cleanup() { m_cfg.reset(); }

    void randomLoadEqualsFormattedValues_data();
    void randomLoadEqualsFormattedValues();
    void valueTheFormatCannotWrite_data();
    void valueTheFormatCannotWrite();
    void formatChangedBetweenLoads();
    void iconEventKeepsSortTexts_data();
    void iconEventKeepsSortTexts();

private:
    LxKit::LxCtrl m_lib;
    std::unique_ptr<lxtest::ConfigDb> m_cfg;
};

void tst_ListValues::randomLoadEqualsFormattedValues_data()
{
    QTest::addColumn<qint16>("keys");
    QTest::addColumn<QString>("numberFormat");
    QTest::newRow("key of the code, grouped decimals") << qint16(0) << u"#,##0.000"_s;
    QTest::newRow("key of code, number and whole, two-section format") << qint16(2) << u"0.00;(0.00)"_s;
    QTest::newRow("number without format") << qint16(1) << QString();
    QTest::newRow("number under a date format") << qint16(0) << u"dd/mm/yyyy"_s;
}

void tst_ListValues::randomLoadEqualsFormattedValues()
{
    QFETCH(qint16, keys);
    QFETCH(QString, numberFormat);
    m_cfg->exec(u"CREATE TABLE Valori (Codice TEXT(20), Numero DOUBLE, Intero LONG, Data DATETIME, Testo TEXT(50))"_s);
    std::mt19937 random(2024);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    m_cfg->db->begin();
    for (int i = 0; i < 1500; ++i) {
        // Numbers of every size and sign (some beyond the calendar's serials), whole numbers,
        // dates with and without a time, texts with line breaks; Null everywhere now and then.
        const double magnitude = std::pow(10.0, pick(16) - 6);
        const double number = (pick(2) ? -1 : 1) * magnitude * (pick(100000) / 1000.0);
        const QString numberSql = pick(10) == 0 ? u"NULL"_s : QString::number(number, 'g', 17);
        const QString wholeSql = pick(10) == 0 ? u"NULL"_s : QString::number(pick(2000000) - 1000000);
        const QString dateSql = pick(10) == 0 ? u"NULL"_s
                                              : u"#%1/%2/%3 %4:%5:00#"_s.arg(1 + pick(12)).arg(1 + pick(28)).arg(1900 + pick(200))
                                                    .arg(pick(3) ? 0 : pick(24)).arg(pick(60));
        const QString textSql = pick(10) == 0 ? u"NULL"_s
                                              : pick(5) == 0 ? u"'riga\r\nseconda\rterza\nquarta'"_s
                                                             : u"'testo %1'"_s.arg(pick(50));
        m_cfg->exec(u"INSERT INTO Valori VALUES ('C%1', %2, %3, %4, %5)"_s.arg(i).arg(numberSql, wholeSql, dateSql, textSql));
    }
    m_cfg->db->commit();

    // The expected texts, written from the values read back. Numbers under a date format are
    // dates only within the calendar: the others are reported (and left blank) while loading,
    // one box each, answered Ignore.
    const QString sql = u"SELECT * FROM Valori ORDER BY Codice"_s;
    std::vector<QStringList> expected;
    std::vector<std::pair<lx::Variant, int>> numbers;  // (value, row) for the sort below
    int unwritable = 0;
    for (auto rs = m_cfg->db->OpenRecordset(sql); !rs->Eof(); rs->MoveNext()) {
        const lx::Variant number = rs->Fields(u"Numero"_s).Value();
        const lx::Variant whole = rs->Fields(u"Intero"_s).Value();
        const lx::Variant date = rs->Fields(u"Data"_s).Value();
        QString numberText;
        if (!lx::ignoreErrors([&] { numberText = shownText(number, numberFormat); })) {
            numberText = u" "_s;
            ++unwritable;
            m_cfg->boxes.addAnswer(Answer::Ignore);
        }
        expected.push_back({rs->Fields(u"Codice"_s).Value().toString(), numberText, numberSortText(number),
                            shownText(whole, {}), numberSortText(whole), shownText(date, u"dd/mm/yyyy hh:nn"_s),
                            dateSortText(date), shownText(rs->Fields(u"Testo"_s).Value(), {})});
        numbers.emplace_back(number, static_cast<int>(expected.size()));
    }
    QCOMPARE(unwritable > 0, numberFormat == u"dd/mm/yyyy"_s);

    ListView lv;
    QAbstractItemModelTester tester(&lv.items(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_lib.LVAddCol(lv, u"Codice"_s, u"Codice"_s, 1000, u"T"_s);
    m_lib.LVAddCol(lv, u"Numero"_s, u"Numero"_s, 1000, u"N"_s, numberFormat);
    m_lib.LVAddCol(lv, u"Intero"_s, u"Intero"_s, 1000, u"N"_s);
    m_lib.LVAddCol(lv, u"Data"_s, u"Data"_s, 1000, u"D"_s, u"dd/mm/yyyy hh:nn"_s);
    m_lib.LVAddCol(lv, u"Testo"_s, u"Testo"_s, 1000, u"T"_s);
    m_lib.ListViewLoad(lv, sql, m_cfg->db, QString(), u"P"_s, keys, u"|"_s);
    QCOMPARE(m_cfg->boxes.records().size(), unwritable);
    QCOMPARE(m_cfg->boxes.pendingAnswers(), 0);

    const ListModel &m = lv.items();
    QCOMPARE(m.itemCount(), static_cast<int>(expected.size()));
    for (int row = 1; row <= m.itemCount(); ++row) {
        const QStringList &want = expected[static_cast<std::size_t>(row - 1)];
        QStringList shown;
        for (int c = 1; c <= m.columnCount(); ++c)
            shown << m.cellText(row, c);
        QCOMPARE(shown, want);
        QCOMPARE(m.data(m.index(row - 1, 1)).toString(), want.at(1));
        const QStringList keyParts = QStringList{u"P"_s + want.at(0), want.at(1), want.at(3)}.mid(0, 1 + keys);
        QCOMPARE(m.item(row).key, keyParts.join(u'|'));
    }

    // A click on the number's header sorts by value: Null first, then from the most negative;
    // equal values stay in load order.
    std::stable_sort(numbers.begin(), numbers.end(), [](const auto &a, const auto &b) {
        if (a.first.isNull() || b.first.isNull())
            return a.first.isNull() && !b.first.isNull();
        return a.first.toDouble() < b.first.toDouble();
    });
    QStringList codesBefore;
    for (int r = 1; r <= m.itemCount(); ++r)
        codesBefore << m.item(r).text;
    m_lib.ListViewSort(lv, m.columnIndex(u"Numero"_s));
    for (int r = 1; r <= m.itemCount(); ++r)
        QCOMPARE(m.item(r).text, codesBefore.at(numbers[static_cast<std::size_t>(r - 1)].second - 1));
    QCOMPARE(m.itemIndex(m.item(7).key), 7);
}

void tst_ListValues::valueTheFormatCannotWrite_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("reported");
    QTest::newRow("serial within the calendar") << u"45292.5"_s << u"dd/mm/yyyy hh:nn"_s << u"01/01/2024 12:00"_s << false;
    QTest::newRow("serial past the year 9999") << u"1e7"_s << u"dd/mm/yyyy"_s << u" "_s << true;
    QTest::newRow("serial before the year 100") << u"-1e6"_s << u"yyyy"_s << u" "_s << true;
    QTest::newRow("big number, number format") << u"1e12"_s << u"#,##0"_s << u"1.000.000.000.000"_s << false;
    QTest::newRow("infinity, number format") << u"9e999"_s << u"0.00"_s << u" "_s << true;
    QTest::newRow("infinity, no format: its plain text")
        << u"-9e999"_s << QString() << lx::Variant(-std::numeric_limits<double>::infinity()).toString() << false;
}

void tst_ListValues::valueTheFormatCannotWrite()
{
    // What the format cannot write fails while the row is added, with its column and row named,
    // and Ignore leaves a blank; the rest of the load goes on.
    QFETCH(QString, value);
    QFETCH(QString, format);
    QFETCH(QString, shown);
    QFETCH(bool, reported);
    m_cfg->exec(u"CREATE TABLE Valori (Codice TEXT(20), Numero DOUBLE)"_s);
    m_cfg->exec(u"INSERT INTO Valori VALUES ('A', %1)"_s.arg(value));
    m_cfg->exec(u"INSERT INTO Valori VALUES ('B', 2)"_s);
    m_cfg->boxes.addAnswer(Answer::Ignore);
    ListView lv;
    m_lib.LVAddCol(lv, u"Codice"_s, u"Codice"_s, 1000, u"T"_s);
    m_lib.LVAddCol(lv, u"Numero"_s, u"Numero"_s, 1000, u"N"_s, format);
    m_lib.ListViewLoad(lv, u"SELECT * FROM Valori ORDER BY Codice"_s, m_cfg->db, QString(), u"V"_s);
    const ListModel &m = lv.items();
    QCOMPARE(m.itemCount(), 2);
    QCOMPARE(m.cellText(1, 2), shown);
    QCOMPARE(m_cfg->boxes.records().size(), reported ? 1 : 0);
    if (reported)
        QVERIFY(m_cfg->boxes.records().first().request.text.contains(u"LVAddRow - Col:Numero; Row:1"_s, Qt::CaseInsensitive));
    QCOMPARE(m.cellText(2, 1), u"B"_s);
}

void tst_ListValues::formatChangedBetweenLoads()
{
    // The rows of the first load keep the texts they were shown with; the second load's rows
    // take the new format.
    m_cfg->exec(u"CREATE TABLE Valori (Codice TEXT(20), Numero DOUBLE)"_s);
    m_cfg->exec(u"INSERT INTO Valori VALUES ('A', 1.5)"_s);
    ListView lv;
    m_lib.LVAddCol(lv, u"Codice"_s, u"Codice"_s, 1000, u"T"_s);
    m_lib.LVAddCol(lv, u"Numero"_s, u"Numero"_s, 1000, u"N"_s, u"0.00"_s);
    ListModel &m = lv.items();
    m_lib.ListViewLoad(lv, u"SELECT * FROM Valori"_s, m_cfg->db, QString(), u"1"_s);
    m.setColumnTag(m.columnIndex(u"Numero"_s), u"N0.000"_s);
    m_lib.ListViewLoad(lv, u"SELECT * FROM Valori"_s, m_cfg->db, QString(), u"2"_s);
    QCOMPARE(m.itemCount(), 2);
    QCOMPARE(m.cellText(1, 2), u"1,50"_s);
    QCOMPARE(m.cellText(2, 2), u"1,500"_s);
    QCOMPARE(m.itemIndex(u"2A"_s), 2);
}

void tst_ListValues::iconEventKeepsSortTexts_data()
{
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QString>("shown");
    QTest::newRow("the event writes another text") << false << u"1,50 kg"_s;
    QTest::newRow("the event fails, answered Ignore") << true << QString();
}

void tst_ListValues::iconEventKeepsSortTexts()
{
    // The host's icon event may change a shown number or fail on it: the hidden sort text still
    // writes the number read.
    QFETCH(bool, fails);
    QFETCH(QString, shown);
    m_cfg->exec(u"CREATE TABLE Valori (Codice TEXT(20), Numero DOUBLE, Data DATETIME)"_s);
    m_cfg->exec(u"INSERT INTO Valori VALUES ('A', 1.5, #2/3/2024#)"_s);
    if (fails)
        m_cfg->boxes.addAnswers({Answer::Ignore, Answer::Ignore});
    ImageList icons;
    ListView lv;
    lv.items().setIcons(&icons);
    m_lib.LVAddCol(lv, u"Codice"_s, u"Codice"_s, 1000, u"T"_s);
    m_lib.LVAddCol(lv, u"Numero"_s, u"Numero"_s, 1000, u"N"_s, u"0.00"_s);
    m_lib.LVAddCol(lv, u"Data"_s, u"Data"_s, 1000, u"D"_s, u"dd/mm/yyyy"_s);
    connect(&m_lib, &LxKit::LxCtrl::OnListViewIcon, this,
            [&](LxKit::RsPtr &, const QString &, const QString &colKey, lx::Variant &cell, QString &) {
                if (fails)
                    lx::raise(5, u"Icona non disponibile"_s);
                cell = lx::Variant(cell.toString() + (colKey == u"Numero"_s ? u" kg"_s : u" (agg.)"_s));
            });
    m_lib.ListViewLoad(lv, u"SELECT * FROM Valori"_s, m_cfg->db, QString(), u"V"_s);
    const ListModel &m = lv.items();
    QCOMPARE(m.itemCount(), 1);
    QCOMPARE(m.cellText(1, m.columnIndex(u"Numero"_s)), shown);
    QCOMPARE(m.cellText(1, m.columnIndex(u"_Numero"_s)), numberSortText(lx::Variant(1.5)));
    QCOMPARE(m.cellText(1, m.columnIndex(u"Data"_s)), fails ? QString() : u"03/02/2024 (agg.)"_s);
    QCOMPARE(m.cellText(1, m.columnIndex(u"_Data"_s)), u"2024-02-03 00:00:00"_s);
    QCOMPARE(m_cfg->boxes.records().size(), fails ? 2 : 0);
}

QTEST_MAIN(tst_ListValues)
#include "tst_listvalues.moc"
