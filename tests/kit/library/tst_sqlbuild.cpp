// Tests of SQL statement building: literals of every type code (SqlFormatField, with the
// eight-significant-digit numbers, month-first dates and doubled quotes), the value buffer
// (SqlLoad, SqlChange), the INSERT and UPDATE texts with their failure handling, and SqlSubst.
#include "kit/library/lxctrl.h"

#include "platform/core/collection.h"
#include "platform/core/datetime.h"
#include "platform/core/error.h"
#include "platform/core/locale.h"
#include "platform/host/eventlog.h"
#include "platform/host/messages.h"

#include <QtTest>

#include <optional>

using namespace Qt::StringLiterals;
using lx::host::Answer;
using lx::host::Buttons;
using lx::host::Icon;

namespace {

struct Load
{
    QString field;
    lx::Variant value;
    int type = 0;
};

// Line breaks made visible, so that a failing comparison shows where CR and LF sit.
QString visible(QString text)
{
    return text.replace(u"\r"_s, u"<CR>"_s).replace(u"\n"_s, u"<LF>"_s);
}

template <typename F>
std::optional<lx::Error> raised(F &&f)
{
    try {
        f();
    } catch (const lx::Error &e) {
        return e;
    }
    return std::nullopt;
}

lx::Variant dateTime(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return lx::Variant::date(lx::date::serial(lx::date::Parts{y, mo, d, h, mi, s}));
}

lx::Variant collection(std::initializer_list<lx::Variant> items)
{
    auto c = std::make_shared<lx::Collection>();
    for (const lx::Variant &v : items)
        c->Add(v);
    return lx::Variant::object(c);
}

// An object that is not a collection.
class Plain : public lx::Object
{
};

} // namespace

Q_DECLARE_METATYPE(lx::Variant)
Q_DECLARE_METATYPE(Load)
Q_DECLARE_METATYPE(lx::host::Answer)

class tst_SqlBuild : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void sqlFormatField_data();
    void sqlFormatField();
    void sqlFormatFieldErrors_data();
    void sqlFormatFieldErrors();
    void numbersDoNotFollowTheLocale_data();
    void numbersDoNotFollowTheLocale();

    void sqlLoadCountsAndRestarts();
    void sqlChange_data();
    void sqlChange();
    void sqlChangeIndexOutOfRange();
    void bufferFullAtTheLastEntry();

    void statements_data();
    void statements();
    void typeMismatchShowsBoxAndGivesNothing_data();
    void typeMismatchShowsBoxAndGivesNothing();
    void otherFailuresAsk_data();
    void otherFailuresAsk();

    void sqlSubst_data();
    void sqlSubst();
    void sqlSubstErrors_data();
    void sqlSubstErrors();

private:
    lx::host::ScriptedMessageService m_messages;
    lx::host::MemoryEventLog m_log;
};

void tst_SqlBuild::initTestCase()
{
    lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy));
    lx::host::setMessageService(&m_messages);
    lx::host::setEventLog(&m_log);
}

void tst_SqlBuild::init()
{
    m_messages.clear();
    m_log.clear();
    LxKit::LxCtrl().setMsgTitle(u"Lx Test"_s);
}

void tst_SqlBuild::cleanupTestCase()
{
    lx::host::setMessageService(nullptr);
    lx::host::setEventLog(nullptr);
}

// type -1: no type code given (the value's own type).
void tst_SqlBuild::sqlFormatField_data()
{
    QTest::addColumn<lx::Variant>("value");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("expected");

    // Null and empty.
    QTest::newRow("null without type") << lx::Variant::null() << -1 << u"null"_s;
    QTest::newRow("null with type 8 is null") << lx::Variant::null() << 8 << u"null"_s;
    QTest::newRow("null with type 3 is null") << lx::Variant::null() << 3 << u"null"_s;
    QTest::newRow("null with type 7 is null") << lx::Variant::null() << 7 << u"null"_s;
    QTest::newRow("null with type 11 is null") << lx::Variant::null() << 11 << u"null"_s;
    QTest::newRow("empty without type") << lx::Variant() << -1 << u"null"_s;
    QTest::newRow("empty with type 0") << lx::Variant() << 0 << u"null"_s;
    QTest::newRow("type 1 on a value") << lx::Variant(std::int32_t{5}) << 1 << u"null"_s;
    QTest::newRow("type 0 takes the own type") << lx::Variant(std::int32_t{5}) << 0 << u"5"_s;

    // 2, 3, 17: plain digits when numeric, else 0.
    QTest::newRow("integer type 2") << lx::Variant(std::int16_t{12}) << 2 << u"12"_s;
    QTest::newRow("integer own type, lowest") << lx::Variant(std::int16_t{-32768}) << -1 << u"-32768"_s;
    QTest::newRow("long type 3 negative") << lx::Variant(std::int32_t{-7}) << 3 << u"-7"_s;
    QTest::newRow("long own type no grouping") << lx::Variant(std::int32_t{1234567}) << -1 << u"1234567"_s;
    QTest::newRow("byte type 17") << lx::Variant(std::uint8_t{200}) << 17 << u"200"_s;
    QTest::newRow("byte own type") << lx::Variant(std::uint8_t{7}) << -1 << u"7"_s;
    QTest::newRow("text 12 with type 3") << lx::Variant(u"12"_s) << 3 << u"12"_s;
    QTest::newRow("text abc with type 3 is 0") << lx::Variant(u"abc"_s) << 3 << u"0"_s;
    QTest::newRow("empty text with type 3 is 0") << lx::Variant(QString()) << 3 << u"0"_s;
    QTest::newRow("text with SQL after a number, type 3, is 0") << lx::Variant(u"1; DELETE FROM T"_s) << 3 << u"0"_s;
    QTest::newRow("whole double with type 3") << lx::Variant(42.0) << 3 << u"42"_s;
    // Non-whole numbers keep a point whatever the locale: "3,5" would add a value to the statement.
    QTest::newRow("fractional double with type 3 keeps a point") << lx::Variant(3.5) << 3 << u"3.5"_s;
    QTest::newRow("grouped text with type 3 is its number") << lx::Variant(u"1.234"_s) << 3 << u"1234"_s;

    // 4, 5, 6, 14: eight significant digits, point as separator.
    QTest::newRow("3.14159") << lx::Variant(3.14159) << 5 << u"3.1415900"_s;
    QTest::newRow("12.5") << lx::Variant(12.5) << 5 << u"12.500000"_s;
    QTest::newRow("0.001") << lx::Variant(0.001) << 5 << u"0.0010000000"_s;
    QTest::newRow("0") << lx::Variant(0.0) << 5 << u"0"_s;
    QTest::newRow("negative") << lx::Variant(-2.5) << 5 << u"-2.5000000"_s;
    QTest::newRow("double own type") << lx::Variant(12.5) << -1 << u"12.500000"_s;
    QTest::newRow("half to even at the eighth digit, down") << lx::Variant(1234567.25) << 5 << u"1234567.2"_s;
    QTest::newRow("half to even at the eighth digit, up") << lx::Variant(1234567.75) << 5 << u"1234567.8"_s;
    QTest::newRow("eight integer digits end with the point") << lx::Variant(12345678.4) << 5 << u"12345678."_s;
    QTest::newRow("nine integer digits, half to even up") << lx::Variant(123456789.5) << 5 << u"123456790"_s;
    QTest::newRow("nine integer digits, half to even down") << lx::Variant(123456788.5) << 5 << u"123456788"_s;
    QTest::newRow("nine integer digits, 100000000.5") << lx::Variant(100000000.5) << 5 << u"100000000"_s;
    QTest::newRow("large number without exponent") << lx::Variant(1e20) << 5 << u"100000000000000000000"_s;
    QTest::newRow("single type 4") << lx::Variant(2.5f) << 4 << u"2.5000000"_s;
    QTest::newRow("single own type") << lx::Variant(0.25f) << -1 << u"0.25000000"_s;
    QTest::newRow("currency own type") << lx::Variant(lx::Currency{125000}) << -1 << u"12.500000"_s;
    QTest::newRow("currency type 6") << lx::Variant(lx::Currency{-10000}) << 6 << u"-1.0000000"_s;
    QTest::newRow("decimal own type") << lx::Variant(*lx::Decimal::parse(u"1.5")) << -1 << u"1.5000000"_s;
    QTest::newRow("decimal type 14") << lx::Variant(*lx::Decimal::parse(u"1234.5")) << 14 << u"1234.5000"_s;
    QTest::newRow("long with type 5") << lx::Variant(std::int32_t{7}) << 5 << u"7.0000000"_s;
    QTest::newRow("text with comma, type 5") << lx::Variant(u"3,5"_s) << 5 << u"3.5000000"_s;
    QTest::newRow("text abc, type 5, is 0") << lx::Variant(u"abc"_s) << 5 << u"0"_s;

    // 7: month first, with time, always between #.
    QTest::newRow("date and time") << dateTime(2024, 12, 31, 23, 59, 59) << -1 << u"#12/31/2024 23:59:59#"_s;
    QTest::newRow("date only, type 7") << dateTime(2024, 1, 2) << 7 << u"#01/02/2024 00:00:00#"_s;
    QTest::newRow("morning hours two digits") << dateTime(2024, 3, 4, 8, 5, 9) << 7 << u"#03/04/2024 08:05:09#"_s;
    QTest::newRow("year 100 has four digits") << dateTime(100, 1, 1) << 7 << u"#01/01/0100 00:00:00#"_s;
    QTest::newRow("day zero") << lx::Variant::date(0) << 7 << u"#12/30/1899 00:00:00#"_s;
    QTest::newRow("Italian date text, type 7") << lx::Variant(u"31/12/2024"_s) << 7 << u"#12/31/2024 00:00:00#"_s;
    QTest::newRow("serial number, type 7") << lx::Variant(45657.5) << 7 << u"#12/31/2024 12:00:00#"_s;

    // 8: single quotes doubled; one well-formed literal passes unchanged.
    QTest::newRow("O'Neil") << lx::Variant(u"O'Neil"_s) << 8 << u"'O''Neil'"_s;
    QTest::newRow("text own type") << lx::Variant(u"abc"_s) << -1 << u"'abc'"_s;
    QTest::newRow("already quoted stays") << lx::Variant(u"'abc'"_s) << 8 << u"'abc'"_s;
    QTest::newRow("quoted with doubled quote stays") << lx::Variant(u"'a''b'"_s) << 8 << u"'a''b'"_s;
    QTest::newRow("quoted empty text stays") << lx::Variant(u"''"_s) << 8 << u"''"_s;
    QTest::newRow("doubled pair kept") << lx::Variant(u"it''s"_s) << 8 << u"'it''s'"_s;
    QTest::newRow("quotes that would end the literal are quoted whole")
        << lx::Variant(u"'x' OR '1'='1'"_s) << 8 << u"'''x'' OR ''1''=''1'''"_s;
    QTest::newRow("quoted at both ends with a lone quote inside")
        << lx::Variant(u"'a'b'"_s) << 8 << u"'''a''b'''"_s;
    QTest::newRow("one quote alone") << lx::Variant(u"'"_s) << 8 << u"''''"_s;
    QTest::newRow("three quotes") << lx::Variant(u"'''"_s) << 8 << u"''''''"_s;
    QTest::newRow("leading quote only") << lx::Variant(u"'abc"_s) << 8 << u"'''abc'"_s;
    QTest::newRow("empty text") << lx::Variant(QString()) << 8 << u"''"_s;
    QTest::newRow("number with type 8") << lx::Variant(std::int32_t{12}) << 8 << u"'12'"_s;

    // 11: 1 or 0.
    QTest::newRow("true") << lx::Variant(true) << -1 << u"1"_s;
    QTest::newRow("false") << lx::Variant(false) << -1 << u"0"_s;
    QTest::newRow("-1 with type 11") << lx::Variant(std::int32_t{-1}) << 11 << u"1"_s;
    QTest::newRow("0 with type 11") << lx::Variant(std::int32_t{0}) << 11 << u"0"_s;

    // Any other type: empty text.
    QTest::newRow("type 9") << lx::Variant(std::int32_t{5}) << 9 << QString();
    QTest::newRow("type 10") << lx::Variant(std::int32_t{5}) << 10 << QString();
    QTest::newRow("type 12") << lx::Variant(u"a"_s) << 12 << QString();
    QTest::newRow("type 99") << lx::Variant(u"a"_s) << 99 << QString();
    QTest::newRow("object own type") << lx::Variant::object(std::make_shared<Plain>()) << -1 << QString();
}

void tst_SqlBuild::sqlFormatField()
{
    QFETCH(lx::Variant, value);
    QFETCH(int, type);
    QFETCH(QString, expected);

    LxKit::LxCtrl lib;
    const QString literal = type < 0 ? lib.SqlFormatField(value) : lib.SqlFormatField(value, type);
    QCOMPARE(literal, expected);
    QVERIFY(m_messages.records().isEmpty());
}

void tst_SqlBuild::sqlFormatFieldErrors_data()
{
    QTest::addColumn<lx::Variant>("value");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("error");

    QTest::newRow("text abc as a date") << lx::Variant(u"abc"_s) << 7 << lx::err::TypeMismatch;
    QTest::newRow("text abc as a boolean") << lx::Variant(u"abc"_s) << 11 << lx::err::TypeMismatch;
    QTest::newRow("serial beyond year 9999") << lx::Variant(1e10) << 7 << lx::err::Overflow;
}

void tst_SqlBuild::sqlFormatFieldErrors()
{
    QFETCH(lx::Variant, value);
    QFETCH(int, type);
    QFETCH(int, error);

    LxKit::LxCtrl lib;
    const auto e = raised([&] { (void)lib.SqlFormatField(value, type); });
    QVERIFY(e);
    QCOMPARE(e->Number(), error);
    QVERIFY(m_messages.records().isEmpty());  // plain: no box
}

void tst_SqlBuild::numbersDoNotFollowTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<lx::Variant>("value");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("expected");

    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    QTest::newRow("en_US 3.14159") << us << lx::Variant(3.14159) << 5 << u"3.1415900"_s;
    QTest::newRow("en_US 1234567.25") << us << lx::Variant(1234567.25) << 5 << u"1234567.2"_s;
    QTest::newRow("en_US nine integer digits") << us << lx::Variant(123456789.5) << 5 << u"123456790"_s;
    QTest::newRow("en_US date") << us << dateTime(2024, 12, 31, 23, 59, 59) << 7 << u"#12/31/2024 23:59:59#"_s;
    QTest::newRow("de_DE 12.5") << de << lx::Variant(12.5) << 5 << u"12.500000"_s;
    QTest::newRow("de_DE date") << de << dateTime(2024, 1, 2, 3, 4, 5) << 7 << u"#01/02/2024 03:04:05#"_s;
}

void tst_SqlBuild::numbersDoNotFollowTheLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(lx::Variant, value);
    QFETCH(int, type);
    QFETCH(QString, expected);

    lx::Locale::setCurrent(locale);
    const QString literal = LxKit::LxCtrl().SqlFormatField(value, type);
    lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy));
    QCOMPARE(literal, expected);
}

void tst_SqlBuild::sqlLoadCountsAndRestarts()
{
    LxKit::LxCtrl lib;
    QCOMPARE(lib.SqlLoad(u"a"_s, std::int32_t{1}, 3, true), 1);
    QCOMPARE(lib.SqlLoad(u"b"_s, std::int32_t{2}, 3), 2);
    QCOMPARE(lib.SqlLoad(u"c"_s, std::int32_t{3}, 3), 3);
    QCOMPARE(lib.SqlFormatInsert(u"T"_s), u"INSERT INTO T (a,\r\nb,\r\nc) VALUES (1,\r\n2,\r\n3)"_s);

    // A restarted, shorter statement ends at its own end marker: b and c are not read.
    QCOMPARE(lib.SqlLoad(u"x"_s, std::int32_t{9}, 3, true), 1);
    QCOMPARE(lib.SqlFormatInsert(u"T"_s), u"INSERT INTO T (x) VALUES (9)"_s);
    QCOMPARE(lib.SqlFormatUpdate(u"T"_s), u"UPDATE T SET x=9"_s);
    QCOMPARE(lib.SqlLoad(u"y"_s, u"z"_s, 8), 2);
    QCOMPARE(visible(lib.SqlFormatInsert(u"T"_s)), visible(u"INSERT INTO T (x,\r\ny) VALUES (9,\r\n'z')"_s));

    // Each object has its own buffer.
    LxKit::LxCtrl other;
    QCOMPARE(other.SqlLoad(u"q"_s, std::int32_t{1}, 3), 1);
    QCOMPARE(other.SqlFormatInsert(u"T"_s), u"INSERT INTO T (q) VALUES (1)"_s);
    QVERIFY(m_messages.records().isEmpty());
}

void tst_SqlBuild::sqlChange_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<lx::Variant>("value");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");

    // Loaded: A=1, B=2, a=3 (the name A twice, in another case).
    QTest::newRow("by name takes the later duplicate, ignoring case")
        << u"A"_s << lx::Variant(std::int32_t{9}) << 3 << -1
        << u"INSERT INTO T (A,\r\nB,\r\na) VALUES (1,\r\n2,\r\n9)"_s;
    QTest::newRow("by name keeps the stored name")
        << u"b"_s << lx::Variant(u"x"_s) << 8 << -1
        << u"INSERT INTO T (A,\r\nB,\r\na) VALUES (1,\r\n'x',\r\n3)"_s;
    QTest::newRow("unknown name changes nothing")
        << u"Z"_s << lx::Variant(std::int32_t{9}) << 3 << -1
        << u"INSERT INTO T (A,\r\nB,\r\na) VALUES (1,\r\n2,\r\n3)"_s;
    QTest::newRow("by index renames and sets value and type")
        << u"Nome"_s << lx::Variant(u"l'aria"_s) << 8 << 1
        << u"INSERT INTO T (A,\r\nNome,\r\na) VALUES (1,\r\n'l''aria',\r\n3)"_s;
    QTest::newRow("by index 0")
        << u"Flag"_s << lx::Variant(true) << 11 << 0
        << u"INSERT INTO T (Flag,\r\nB,\r\na) VALUES (1,\r\n2,\r\n3)"_s;
    QTest::newRow("the type code changes with the value")
        << u"B"_s << lx::Variant(std::int32_t{2}) << 8 << -1
        << u"INSERT INTO T (A,\r\nB,\r\na) VALUES (1,\r\n'2',\r\n3)"_s;
}

void tst_SqlBuild::sqlChange()
{
    QFETCH(QString, field);
    QFETCH(lx::Variant, value);
    QFETCH(int, type);
    QFETCH(int, index);
    QFETCH(QString, expected);

    LxKit::LxCtrl lib;
    lib.SqlLoad(u"A"_s, std::int32_t{1}, 3, true);
    lib.SqlLoad(u"B"_s, std::int32_t{2}, 3);
    lib.SqlLoad(u"a"_s, std::int32_t{3}, 3);
    lib.SqlChange(field, value, type, index);
    QCOMPARE(visible(lib.SqlFormatInsert(u"T"_s)), visible(expected));
    // The count is not moved: the next load is the fourth entry.
    QCOMPARE(lib.SqlLoad(u"D"_s, std::int32_t{4}, 3), 4);
}

void tst_SqlBuild::sqlChangeIndexOutOfRange()
{
    LxKit::LxCtrl lib;
    lib.SqlLoad(u"A"_s, std::int32_t{1}, 3, true);
    const auto e = raised([&] { lib.SqlChange(u"X"_s, std::int32_t{1}, 3, 100); });
    QVERIFY(e);
    QCOMPARE(e->Number(), lx::err::SubscriptOutOfRange);
    QCOMPARE(lib.SqlFormatInsert(u"T"_s), u"INSERT INTO T (A) VALUES (1)"_s);
}

void tst_SqlBuild::bufferFullAtTheLastEntry()
{
    LxKit::LxCtrl lib;
    for (int i = 0; i < 99; ++i)
        QCOMPARE(lib.SqlLoad(u"f%1"_s.arg(i), std::int32_t{i}, 3, i == 0), i + 1);

    // The load that fills index 99 stores its entry, then fails: no room for the end marker.
    auto e = raised([&] { lib.SqlLoad(u"f99"_s, std::int32_t{99}, 3); });
    QVERIFY(e);
    QCOMPARE(e->Number(), lx::err::SubscriptOutOfRange);
    QString insert = lib.SqlFormatInsert(u"T"_s);
    QCOMPARE(insert.count(u",\r\n"_s), 2 * 99);
    QVERIFY2(insert.contains(u"f98,\r\nf99)"_s), qPrintable(visible(insert.right(80))));
    QVERIFY2(insert.endsWith(u"98,\r\n99)"_s), qPrintable(visible(insert.right(80))));

    // Later loads fail the same way without storing.
    e = raised([&] { lib.SqlLoad(u"f100"_s, std::int32_t{100}, 3); });
    QVERIFY(e);
    QCOMPARE(e->Number(), lx::err::SubscriptOutOfRange);
    QCOMPARE(lib.SqlFormatInsert(u"T"_s), insert);

    // A restart begins again.
    QCOMPARE(lib.SqlLoad(u"a"_s, std::int32_t{1}, 3, true), 1);
    QCOMPARE(lib.SqlFormatInsert(u"T"_s), u"INSERT INTO T (a) VALUES (1)"_s);
    QVERIFY(m_messages.records().isEmpty());
}

void tst_SqlBuild::statements_data()
{
    QTest::addColumn<QList<Load>>("loads");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QString>("update");

    QTest::newRow("Codice 12 and Nome l'aria")
        << QList<Load>{{u"Codice"_s, std::int32_t{12}, 3}, {u"Nome"_s, u"l'aria"_s, 8}} << u"Materiali"_s
        << u"INSERT INTO Materiali (Codice,\r\nNome) VALUES (12,\r\n'l''aria')"_s
        << u"UPDATE Materiali SET Codice=12,\r\nNome='l''aria'"_s;
    QTest::newRow("one field")
        << QList<Load>{{u"a"_s, std::int32_t{1}, 3}} << u"T"_s << u"INSERT INTO T (a) VALUES (1)"_s << u"UPDATE T SET a=1"_s;
    QTest::newRow("date, boolean, null, number, own type")
        << QList<Load>{{u"Data"_s, dateTime(2024, 12, 31, 23, 59, 59), 7},
                       {u"Attivo"_s, true, 11},
                       {u"Note"_s, lx::Variant::null(), 8},
                       {u"Prezzo"_s, 12.5, 5},
                       {u"Lambda"_s, 0.04, 0}}
        << u"[Listino prezzi]"_s
        << u"INSERT INTO [Listino prezzi] (Data,\r\nAttivo,\r\nNote,\r\nPrezzo,\r\nLambda) VALUES "
           u"(#12/31/2024 23:59:59#,\r\n1,\r\nnull,\r\n12.500000,\r\n0.040000000)"_s
        << u"UPDATE [Listino prezzi] SET Data=#12/31/2024 23:59:59#,\r\nAttivo=1,\r\nNote=null,\r\n"
           u"Prezzo=12.500000,\r\nLambda=0.040000000"_s;
    QTest::newRow("a value that would end the literal stays inside it")
        << QList<Load>{{u"Nome"_s, u"'x' OR '1'='1'"_s, 8}} << u"T"_s
        << u"INSERT INTO T (Nome) VALUES ('''x'' OR ''1''=''1''')"_s
        << u"UPDATE T SET Nome='''x'' OR ''1''=''1'''"_s;
}

void tst_SqlBuild::statements()
{
    QFETCH(QList<Load>, loads);
    QFETCH(QString, table);
    QFETCH(QString, insert);
    QFETCH(QString, update);

    LxKit::LxCtrl lib;
    // A longer statement before, so that the restart is seen to cut it.
    for (int i = 0; i < 6; ++i)
        lib.SqlLoad(u"old%1"_s.arg(i), std::int32_t{i}, 3, i == 0);
    for (qsizetype i = 0; i < loads.size(); ++i)
        lib.SqlLoad(loads.at(i).field, loads.at(i).value, loads.at(i).type, i == 0);

    // Formatting does not clear the buffer: the same entries give both statements, twice.
    QCOMPARE(visible(lib.SqlFormatInsert(table)), visible(insert));
    QCOMPARE(visible(lib.SqlFormatUpdate(table)), visible(update));
    QCOMPARE(visible(lib.SqlFormatInsert(table)), visible(insert));
    QVERIFY(m_messages.records().isEmpty());
}

void tst_SqlBuild::typeMismatchShowsBoxAndGivesNothing_data()
{
    QTest::addColumn<bool>("insert");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("box");

    QTest::newRow("insert, date") << true << 7 << u"SqlFormatInsert: Tipo errato, campo Data"_s;
    QTest::newRow("update, date") << false << 7 << u"SqlFormatUpdate: Tipo errato, campo Data"_s;
    QTest::newRow("insert, boolean") << true << 11 << u"SqlFormatInsert: Tipo errato, campo Data"_s;
}

void tst_SqlBuild::typeMismatchShowsBoxAndGivesNothing()
{
    QFETCH(bool, insert);
    QFETCH(int, type);
    QFETCH(QString, box);

    LxKit::LxCtrl lib;
    lib.SqlLoad(u"Codice"_s, std::int32_t{1}, 3, true);
    lib.SqlLoad(u"Data"_s, u"abc"_s, type);
    lib.SqlLoad(u"Nome"_s, u"x"_s, 8);
    const QString sql = insert ? lib.SqlFormatInsert(u"T"_s) : lib.SqlFormatUpdate(u"T"_s);
    QCOMPARE(sql, QString());
    QCOMPARE(m_messages.records().size(), 1);
    const auto &r = m_messages.records().first().request;
    QCOMPARE(r.text, box);
    QCOMPARE(r.icon, Icon::Critical);
    QCOMPARE(r.buttons, Buttons::Ok);
    QCOMPARE(r.title, u"Lx Test"_s);
    QVERIFY(m_log.entries().isEmpty());  // a box, not an error report
}

void tst_SqlBuild::otherFailuresAsk_data()
{
    QTest::addColumn<bool>("insert");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<bool>("aborts");
    QTest::addColumn<QString>("expected");

    // The date field holds a serial beyond year 9999: overflow, not a type mismatch.
    QTest::newRow("insert, Abort raises") << true << QList<Answer>{Answer::Abort} << true << QString();
    QTest::newRow("update, Abort raises") << false << QList<Answer>{Answer::Abort} << true << QString();
    QTest::newRow("insert, Ignore leaves the field out")
        << true << QList<Answer>{Answer::Ignore} << false << u"INSERT INTO T (Codice,\r\nNome) VALUES (1,\r\n'x')"_s;
    QTest::newRow("update, Retry asks again, then Ignore")
        << false << QList<Answer>{Answer::Retry, Answer::Ignore} << false << u"UPDATE T SET Codice=1,\r\nNome='x'"_s;
}

void tst_SqlBuild::otherFailuresAsk()
{
    QFETCH(bool, insert);
    QFETCH(QList<Answer>, answers);
    QFETCH(bool, aborts);
    QFETCH(QString, expected);

    LxKit::LxCtrl lib;
    lib.SqlLoad(u"Codice"_s, std::int32_t{1}, 3, true);
    lib.SqlLoad(u"Data"_s, 1e10, 7);
    lib.SqlLoad(u"Nome"_s, u"x"_s, 8);
    for (Answer a : answers)
        m_messages.addAnswer(a);
    QString sql;
    const auto e = raised([&] { sql = insert ? lib.SqlFormatInsert(u"T"_s) : lib.SqlFormatUpdate(u"T"_s); });

    QCOMPARE(m_messages.records().size(), answers.size());
    QCOMPARE(m_messages.pendingAnswers(), 0);
    const QString routine = insert ? u"SQLFORMATINSERT"_s : u"SQLFORMATUPDATE"_s;
    for (const auto &r : m_messages.records()) {
        QCOMPARE(r.request.buttons, Buttons::AbortRetryIgnore);
        QVERIFY2(r.request.text.startsWith(u"Nella routine «"_s + routine + u"»\rsi è verificato il seguente errore: 6\r"_s),
                 qPrintable(visible(r.request.text)));
    }
    QCOMPARE(bool(e), aborts);
    if (aborts)
        QCOMPARE(e->Number(), lx::err::Overflow);
    else
        QCOMPARE(visible(sql), visible(expected));
}

void tst_SqlBuild::sqlSubst_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<lx::Variant>("param");
    QTest::addColumn<QString>("expected");

    QTest::newRow("text replaces the first marker only")
        << u"SELECT * FROM T WHERE a=? AND b=?"_s << lx::Variant(u"'x'"_s) << u"SELECT * FROM T WHERE a='x' AND b=?"_s;
    QTest::newRow("text without marker") << u"SELECT 1"_s << lx::Variant(u"5"_s) << u"SELECT 1"_s;
    QTest::newRow("a text that is no literal is quoted")
        << u"a=?"_s << lx::Variant(u"l'aria"_s) << u"a='l''aria'"_s;
    QTest::newRow("a text cannot add SQL")
        << u"DELETE FROM T WHERE a=?"_s << lx::Variant(u"1 OR 1=1"_s) << u"DELETE FROM T WHERE a='1 OR 1=1'"_s;
    QTest::newRow("a fake date literal is quoted")
        << u"d>?"_s << lx::Variant(u"#1/1/2024# OR #1/1/2024#"_s) << u"d>'#1/1/2024# OR #1/1/2024#'"_s;
    QTest::newRow("collection fills markers in order")
        << u"a=? AND b=?"_s << collection({u"'x'"_s, std::int32_t{5}}) << u"a='x' AND b=5"_s;
    QTest::newRow("collection: surplus markers stay")
        << u"a=? AND b=? AND c=?"_s << collection({u"1"_s, u"2"_s}) << u"a=1 AND b=2 AND c=?"_s;
    QTest::newRow("collection: surplus items ignored")
        << u"a=?"_s << collection({u"1"_s, u"2"_s, u"3"_s}) << u"a=1"_s;
    QTest::newRow("empty collection") << u"a=?"_s << collection({}) << u"a=?"_s;
    QTest::newRow("collection: a marker inside an inserted literal is data")
        << u"a=? AND b=?"_s << collection({u"'x?'"_s, u"2"_s}) << u"a='x?' AND b=2"_s;
    QTest::newRow("collection with a date literal")
        << u"d>?"_s << collection({u"#12/31/2024 00:00:00#"_s}) << u"d>#12/31/2024 00:00:00#"_s;
    QTest::newRow("numbers become SQL numbers, not locale text")
        << u"INSERT INTO T (a, b) VALUES (?, ?)"_s << collection({std::int32_t{9}, 2.5}) << u"INSERT INTO T (a, b) VALUES (9, 2.5000000)"_s;
    QTest::newRow("a negative number after a minus")
        << u"UPDATE T SET a = a-? WHERE id = 1"_s << collection({std::int32_t{-7}}) << u"UPDATE T SET a = a--7 WHERE id = 1"_s;
    QTest::newRow("dates, booleans and Null as literals")
        << u"? ? ?"_s << collection({lx::Variant::date(lx::date::serial(2024, 12, 31)), true, lx::Variant::null()})
        << u"#12/31/2024 00:00:00# 1 null"_s;
    QTest::newRow("markers inside the statement's literals are text")
        << u"SELECT * FROM T WHERE note='why?' AND [a?] = \"?\" AND d <> #1/1/2024# AND id=?"_s << collection({std::int32_t{4}})
        << u"SELECT * FROM T WHERE note='why?' AND [a?] = \"?\" AND d <> #1/1/2024# AND id=4"_s;
    QTest::newRow("a doubled quote does not end the literal")
        << u"a='it''s?' AND b=?"_s << lx::Variant(u"x"_s) << u"a='it''s?' AND b='x'"_s;
}

void tst_SqlBuild::sqlSubst()
{
    QFETCH(QString, sql);
    QFETCH(lx::Variant, param);
    QFETCH(QString, expected);

    QCOMPARE(LxKit::LxCtrl().SqlSubst(sql, param), expected);
}

void tst_SqlBuild::sqlSubstErrors_data()
{
    QTest::addColumn<lx::Variant>("param");
    QTest::addColumn<int>("error");

    QTest::newRow("number: object required") << lx::Variant(std::int32_t{5}) << lx::err::ObjectRequired;
    QTest::newRow("null: object required") << lx::Variant::null() << lx::err::ObjectRequired;
    QTest::newRow("empty: object required") << lx::Variant() << lx::err::ObjectRequired;
    QTest::newRow("nothing: object variable not set") << lx::Variant::nothing() << lx::err::ObjectVariableNotSet;
    QTest::newRow("object without Count") << lx::Variant::object(std::make_shared<Plain>()) << 438;
}

void tst_SqlBuild::sqlSubstErrors()
{
    QFETCH(lx::Variant, param);
    QFETCH(int, error);

    const auto e = raised([&] { (void)LxKit::LxCtrl().SqlSubst(u"a=?"_s, param); });
    QVERIFY(e);
    QCOMPARE(e->Number(), error);
}

QTEST_GUILESS_MAIN(tst_SqlBuild)
#include "tst_sqlbuild.moc"
