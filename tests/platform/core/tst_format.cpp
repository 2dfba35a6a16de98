// Tests of lx::format: named formats, numeric sections and placeholders, date and time tokens,
// text placeholders, Null and Empty, and the locale's separators and names.
#include "platform/core/datetime.h"
#include "platform/core/error.h"
#include "platform/core/format.h"
#include "platform/core/locale.h"
#include "platform/core/variant.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>

using namespace Qt::StringLiterals;

// Each data-driven test builds a table of value, pattern and expected text, and its test function
// compares the result of formatted() with the expected text. formatted() also checks
// lx::formatView against lx::format, using one scratch buffer that is shared by the whole run.
// initTestCase and init set the Italian locale, so expected texts use the comma as decimal point
// and Italian names, and a row that switches locale cannot leak into the next one. The last two
// tests compare formatting a number or date with formatting its text, over seeded random values.
// Q_DECLARE_METATYPE lets lx::Variant sit in QTest columns and pass through QFETCH.
Q_DECLARE_METATYPE(lx::Variant)

namespace {

// Monday 20 September 2004, 14:05:09.
lx::Variant afternoon()
{
    // Serial plus time serial: the integer part picks the day and the fraction the time of day,
    // and lx::Variant::date marks the sum as a date rather than a plain double.
    return lx::Variant::date(lx::date::serial(2004, 9, 20) + lx::date::timeSerial(14, 5, 9));
}

// Friday 5 March 2004, 08:07:06: one-digit day, month and time parts.
lx::Variant morning()
{
    // Every part has one digit, so rows using this value tell padded tokens (dd, hh, nn) from
    // unpadded ones (d, h, n).
    return lx::Variant::date(lx::date::serial(2004, 3, 5) + lx::date::timeSerial(8, 7, 6));
}

lx::Variant at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    // The hour, minute and second default to zero, so at(y, m, d) is midnight; the rows for
    // midnight as 12 AM and "c date only" rely on this.
    return lx::Variant::date(lx::date::serial(year, month, day) + lx::date::timeSerial(hour, minute, second));
}

lx::Variant decimal(const char *text)
{
    // The value goes through lx::Decimal::parse rather than a double literal, so digits beyond
    // double precision reach format intact (see the "decimal beyond double precision" row).
    return lx::Variant(*lx::Decimal::parse(QString::fromLatin1(text)));
}

// Makes non-breaking and other invisible spaces visible in failure messages.
QString visible(QString s)
{
    // U+00A0 is the no-break space and U+202F the narrow no-break space; a locale may use either
    // in currency or grouping, and both print like a plain blank in QCOMPARE output.
    s.replace(QChar(0x00A0), u"<nbsp>"_s);
    s.replace(QChar(0x202F), u"<nnbsp>"_s);
    return s;
}

// Shared by every table that has only value, pattern and expected; the columns must be added in
// this order to match the << order in each newRow.
void addTableColumns()
{
    QTest::addColumn<lx::Variant>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
}

// The text of format(), checked against formatView with one scratch that every case of the run
// reuses: the text left in its room by an earlier, longer value must not show through.
QString formatted(const lx::Variant &value, const QString &pattern, lx::date::FirstDay firstDay = lx::date::Sunday,
                  lx::date::FirstWeek firstWeek = lx::date::FirstJan1)
{
    // The static buffer lives for the whole run. Each call reuses whatever an earlier, longer
    // result left in it, so a formatView that returned stale trailing text would show up here.
    static lx::FormatScratch scratch;
    const QString text = lx::format(value, pattern, firstDay, firstWeek);
    const QString viewed = lx::formatView(value, pattern, scratch, firstDay, firstWeek).toString();
    // qFail records the mismatch without leaving the function, and the format() text is still
    // returned, so the caller's QCOMPARE against the expected text also runs and reports.
    if (viewed != text)
        QTest::qFail(qPrintable(u"formatView gave \"%1\", format \"%2\""_s.arg(viewed, text)), __FILE__, __LINE__);
    return text;
}

} // namespace

// Each private slot is run by QTest; the slots ending in _data fill the row table for the slot of
// the same name.
class tst_Format : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void emptyPattern_data();
    void emptyPattern();
    void numbers_data();
    void numbers();
    void sections_data();
    void sections();
    void valueKinds_data();
    void valueKinds();
    void dates_data();
    void dates();
    void weekArguments_data();
    void weekArguments();
    void text_data();
    void text();
    void named_data();
    void named();
    void otherLocale_data();
    void otherLocale();
    void patternKeptAcrossLocaleChange();
    void errors_data();
    void errors();
    void numberTextEqualsNumber_data();
    void numberTextEqualsNumber();
    void valueTextEqualsValue_data();
    void valueTextEqualsValue();
};

void tst_Format::initTestCase()
{
    // Set once before any _data function runs, so the tables are built under the same locale that
    // the rows are checked under.
    lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy));
}

void tst_Format::init()
{
    // QTest calls init before every row of every test function, so otherLocale and
    // valueTextEqualsValue, which switch locale, leave no trace on later rows.
    lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy));
}

void tst_Format::emptyPattern_data()
{
    addTableColumns();
    // An empty pattern gives the value's plain text, still with the locale's decimal comma
    // (1234,5, not 1234.5).
    QTest::newRow("double as its plain text") << lx::Variant(1234.5) << QString() << u"1234,5"_s;
    QTest::newRow("text unchanged") << lx::Variant(u"abc"_s) << QString() << u"abc"_s;
    QTest::newRow("boolean") << lx::Variant(true) << QString() << u"True"_s;
    // The most negative 32-bit value is written as -2147483647 - 1 because the literal 2147483648
    // does not fit in int.
    QTest::newRow("long") << lx::Variant(std::int32_t{-2147483647 - 1}) << QString() << u"-2147483648"_s;
    QTest::newRow("integer zero") << lx::Variant(std::int16_t{0}) << QString() << u"0"_s;
    QTest::newRow("byte") << lx::Variant(std::uint8_t{255}) << QString() << u"255"_s;
    QTest::newRow("date and time") << afternoon() << QString() << u"20/09/2004 14:05:09"_s;
    // Null and Empty both give empty text here; under a number pattern they differ (see the
    // sections table).
    QTest::newRow("null gives empty text") << lx::Variant::null() << QString() << QString();
    QTest::newRow("empty gives empty text") << lx::Variant() << QString() << QString();
}

void tst_Format::emptyPattern()
{
    QFETCH(lx::Variant, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(formatted(value, pattern), expected);
}

void tst_Format::numbers_data()
{
    // Each row pairs one numeric feature with the Italian result, so every decimal point in the
    // expected text prints as a comma and every grouping comma as a dot.
    addTableColumns();
    // Placeholders and rounding (half away from zero on the decimal text).
    QTest::newRow("0 rounds half up") << lx::Variant(2.5) << u"0"_s << u"3"_s;
    QTest::newRow("0 rounds negative half away from zero") << lx::Variant(-2.5) << u"0"_s << u"-3"_s;
    // The double nearest 2.675 is slightly below it, so rounding the binary value would give 2,67;
    // 2,68 shows that rounding works on the shortest decimal text of the double.
    QTest::newRow("0.00 rounds on decimal text, not binary") << lx::Variant(2.675) << u"0.00"_s << u"2,68"_s;
    QTest::newRow("0.00 rounds 1.005 up") << lx::Variant(1.005) << u"0.00"_s << u"1,01"_s;
    QTest::newRow("0.00 rounds down") << lx::Variant(3.14159) << u"0.00"_s << u"3,14"_s;
    QTest::newRow("0.00 pads decimals") << lx::Variant(std::int32_t(7)) << u"0.00"_s << u"7,00"_s;
    // 9.999 rounds to 10.00: the carry runs through every 9 and adds an integer digit the pattern
    // never asked for.
    QTest::newRow("carry through nines") << lx::Variant(9.999) << u"0.00"_s << u"10,00"_s;
    QTest::newRow("00000 pads integer") << lx::Variant(std::int32_t(42)) << u"00000"_s << u"00042"_s;
    // The pattern has two placeholders and the value six digits; the four extra digits all appear,
    // taken by the leftmost placeholder.
    QTest::newRow("extra digits go to first placeholder") << lx::Variant(std::int32_t(123456)) << u"00"_s << u"123456"_s;
    QTest::newRow("# shows nothing for zero") << lx::Variant(0.0) << u"#"_s << QString();
    // # never shows a zero, but the point stays even when no decimal follows, so 5 gives "5," and
    // 0 gives the point alone.
    QTest::newRow("#.## keeps the point of a whole number") << lx::Variant(std::int32_t(5)) << u"#.##"_s << u"5,"_s;
    QTest::newRow("#.## of zero is the point alone") << lx::Variant(0.0) << u"#.##"_s << u","_s;
    QTest::newRow("#.## drops leading zero") << lx::Variant(0.5) << u"#.##"_s << u",5"_s;
    // A pattern with no integer placeholder still prints a non-zero integer part (12,35); below
    // one the integer part disappears (,50).
    QTest::newRow(".00 still shows the integer part") << lx::Variant(12.345) << u".00"_s << u"12,35"_s;
    QTest::newRow(".00 below one") << lx::Variant(0.5) << u".00"_s << u",50"_s;
    QTest::newRow("0.0# trims optional zero") << lx::Variant(1.5) << u"0.0#"_s << u"1,5"_s;
    QTest::newRow("0.0# keeps second digit") << lx::Variant(1.25) << u"0.0#"_s << u"1,25"_s;
    QTest::newRow("0.0# keeps required zero") << lx::Variant(1.0) << u"0.0#"_s << u"1,0"_s;
    QTest::newRow("0.0# rounds to its last place") << lx::Variant(1.254) << u"0.0#"_s << u"1,25"_s;
    // Only 15 significant digits are kept: 1234567890123456789 becomes 123456789012346 followed by
    // zeros up to the full length of the integer.
    QTest::newRow("15 significant digits, then zeros") << lx::Variant(1234567890123456789.0) << u"0"_s << u"1234567890123460000"_s;
    QTest::newRow("tiny value rounds to zero") << lx::Variant(0.0004) << u"0.000"_s << u"0,000"_s;

    // Literals.
    QTest::newRow("digits around a literal") << lx::Variant(std::int32_t(1234567)) << u"000-00"_s << u"12345-67"_s;
    // Digits fill # placeholders from the right: 5551234 fills the last seven, the first three get
    // none, and the brackets around them remain as "()".
    QTest::newRow("literals kept when # has no digit") << lx::Variant(std::int32_t(5551234)) << u"(###) ###-####"_s << u"() 555-1234"_s;
    QTest::newRow("plain letters are literal") << lx::Variant(std::int32_t(5)) << u"0 pezzi"_s << u"5 pezzi"_s;
    QTest::newRow("backslash escapes") << lx::Variant(std::int32_t(5)) << u"0 \\k\\g"_s << u"5 kg"_s;
    QTest::newRow("quoted text") << lx::Variant(std::int32_t(5)) << u"\"Tot: \"0"_s << u"Tot: 5"_s;
    QTest::newRow("quoted placeholders are literal") << lx::Variant(std::int32_t(5)) << u"0\" #0.%\""_s << u"5 #0.%"_s;
    QTest::newRow("dollar and brackets literal") << lx::Variant(std::int32_t(5)) << u"$(0)"_s << u"$(5)"_s;
    QTest::newRow("sign precedes leading literal") << lx::Variant(std::int32_t(-5)) << u"$0"_s << u"-$5"_s;
    // With no digit placeholder in the section, only its literal text is written and the value
    // itself is dropped.
    QTest::newRow("section without placeholders hides the value") << lx::Variant(std::int32_t(5)) << u"\\o\\k"_s << u"ok"_s;

    // Grouping and scaling commas.
    QTest::newRow("grouping with locale separators") << lx::Variant(1234.5) << u"#,##0.00"_s << u"1.234,50"_s;
    QTest::newRow("grouping millions") << lx::Variant(1234567.891) << u"#,##0.00"_s << u"1.234.567,89"_s;
    QTest::newRow("grouping after rounding carry") << lx::Variant(999.999) << u"#,##0.00"_s << u"1.000,00"_s;
    QTest::newRow("grouping negative") << lx::Variant(-1234.5) << u"#,##0.00"_s << u"-1.234,50"_s;
    QTest::newRow("grouping of zero") << lx::Variant(0.0) << u"#,##0"_s << u"0"_s;
    QTest::newRow("grouping short number") << lx::Variant(std::int32_t(12)) << u"#,##0"_s << u"12"_s;
    // Grouping goes on over all integer digits, even past the placeholders written, as long as the
    // pattern has a comma between integer placeholders.
    QTest::newRow("grouping beyond placeholders") << lx::Variant(std::int32_t(1234567890)) << u"#,#"_s << u"1.234.567.890"_s;
    QTest::newRow("grouping of padded zeros") << lx::Variant(std::int32_t(12)) << u"0,000"_s << u"0.012"_s;
    // A comma right before the point or the end of the integer part divides by 1000 for each
    // comma: 1234567 becomes 1234.567, rounds to 1235 and is grouped as 1.235.
    QTest::newRow("trailing comma scales by 1000") << lx::Variant(std::int32_t(1234567)) << u"#,##0,"_s << u"1.235"_s;
    QTest::newRow("two commas scale by a million") << lx::Variant(std::int32_t(1234567)) << u"0,,"_s << u"1"_s;
    QTest::newRow("scaling comma before the point") << lx::Variant(std::int32_t(1500000)) << u"0,,.0"_s << u"1,5"_s;
    // The inner comma groups and the two trailing ones scale: 1234567890 / 1e6 = 1234.56789,
    // rounds to 1235 and prints as 1.235 before the escaped M.
    QTest::newRow("grouping and scaling together") << lx::Variant(1234567890.0) << u"#,##0,,\\M"_s << u"1.235M"_s;

    // Percent.
    QTest::newRow("percent multiplies by 100") << lx::Variant(0.1234) << u"0.0%"_s << u"12,3%"_s;
    QTest::newRow("percent whole") << lx::Variant(0.5) << u"0%"_s << u"50%"_s;
    // % multiplies by 100 wherever it stands in the pattern, before or after the digits.
    QTest::newRow("percent before the digits") << lx::Variant(0.25) << u"%0"_s << u"%25"_s;

    // Exponents.
    QTest::newRow("E+ positive exponent") << lx::Variant(1234.5) << u"0.00E+00"_s << u"1,23E+03"_s;
    QTest::newRow("E+ negative exponent") << lx::Variant(0.000123) << u"0.00E+00"_s << u"1,23E-04"_s;
    // E- and e- print a sign only for negative exponents; E+ and e+ always print one.
    QTest::newRow("E- hides plus sign") << lx::Variant(1234.5) << u"0.00E-00"_s << u"1,23E03"_s;
    QTest::newRow("e- shows minus, lower case") << lx::Variant(0.000123) << u"0.00e-00"_s << u"1,23e-04"_s;
    QTest::newRow("e+ lower case") << lx::Variant(1234.5) << u"0.0e+0"_s << u"1,2e+3"_s;
    QTest::newRow("exponent of zero") << lx::Variant(0.0) << u"0.00E+00"_s << u"0,00E+00"_s;
    // 9.996 rounds to 10.00 in the mantissa, which is then renormalised to 1,00 with the exponent
    // raised from 00 to 01.
    QTest::newRow("mantissa carry moves exponent") << lx::Variant(9.996) << u"0.00E+00"_s << u"1,00E+01"_s;
    // The number of integer placeholders sets how many digits stand before the point: 1234.5 is
    // written as 12.345 × 10^2, then rounded to one decimal.
    QTest::newRow("two integer placeholders") << lx::Variant(1234.5) << u"00.0E+0"_s << u"12,3E+2"_s;
    QTest::newRow("exponent with # places") << lx::Variant(1234.5) << u"0.0E+#"_s << u"1,2E+3"_s;
    // Exponent placeholders set a minimum width only; 10^100 needs three digits and gets them.
    QTest::newRow("three exponent digits") << lx::Variant(1e100) << u"0E+00"_s << u"1E+100"_s;
    QTest::newRow("negative mantissa") << lx::Variant(-1234.5) << u"0.00E+00"_s << u"-1,23E+03"_s;
    // A bare E with no following sign is not an exponent marker and prints as itself.
    QTest::newRow("E without sign is literal") << lx::Variant(std::int32_t(5)) << u"0E"_s << u"5E"_s;
}

void tst_Format::numbers()
{
    QFETCH(lx::Variant, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(formatted(value, pattern), expected);
}

void tst_Format::sections_data()
{
    // Sections are split on unquoted, unescaped semicolons: first for positive values, second for
    // negative ones, third for zero and fourth for Null.
    addTableColumns();
    QTest::newRow("positive in two sections") << lx::Variant(std::int32_t(5)) << u"0;(0)"_s << u"5"_s;
    QTest::newRow("negative section writes its own sign") << lx::Variant(std::int32_t(-5)) << u"0;(0)"_s << u"(5)"_s;
    // A negative section prints no minus of its own; it shows the sign only if its literal text
    // contains one.
    QTest::newRow("negative section without sign") << lx::Variant(std::int32_t(-5)) << u"0;0"_s << u"5"_s;
    QTest::newRow("zero uses first of two sections") << lx::Variant(0.0) << u"0;(0)"_s << u"0"_s;
    QTest::newRow("zero section") << lx::Variant(0.0) << u"0;(0);\\z\\e\\r\\o"_s << u"zero"_s;
    // The zero section is chosen on the raw value, not the rounded one: 0.001 is not zero, so the
    // first section gives 0,00.
    QTest::newRow("zero section not for small values") << lx::Variant(0.001) << u"0.00;(0.00);\\z"_s << u"0,00"_s;
    QTest::newRow("rounded negative keeps its sign") << lx::Variant(-0.001) << u"0.00"_s << u"-0,00"_s;
    // In the same way -0.001 takes the negative section even though it prints as zeros; with one
    // section it keeps its minus (row above).
    QTest::newRow("rounded negative uses negative section") << lx::Variant(-0.001) << u"0.00;(0.00);\\z"_s << u"(0,00)"_s;
    // An empty negative section falls back to the first section, and the minus that a negative
    // section would have left out is added.
    QTest::newRow("empty negative section uses first with sign") << lx::Variant(std::int32_t(-5)) << u"0.00;;\\z"_s << u"-5,00"_s;
    QTest::newRow("empty zero section uses first") << lx::Variant(0.0) << u"0.0;-0.0;"_s << u"0,0"_s;
    // An empty first section gives the plain text of the value, as an empty pattern does.
    QTest::newRow("empty first section gives plain number") << lx::Variant(2.5) << u";\\n\\e\\g"_s << u"2,5"_s;
    // A section holding only an empty quoted string is present but writes nothing, which differs
    // from an empty section (row 231).
    QTest::newRow("hidden zero section") << lx::Variant(0.0) << u"0;-0;\"\""_s << QString();
    QTest::newRow("hidden negative section") << lx::Variant(std::int32_t(-5)) << u"0;\"\""_s << QString();
    QTest::newRow("quoted semicolon is no separator") << lx::Variant(std::int32_t(-5)) << u"0\";\"0"_s << u"-0;5"_s;
    QTest::newRow("escaped semicolon is no separator") << lx::Variant(std::int32_t(5)) << u"0\\;"_s << u"5;"_s;
    QTest::newRow("null section") << lx::Variant::null() << u"0;(0);\\z;\\n\\u\\l\\l\\o"_s << u"nullo"_s;
    // Null with no fourth section gives empty text, whether there are three sections or one.
    QTest::newRow("null without null section") << lx::Variant::null() << u"0;(0);\\z"_s << QString();
    QTest::newRow("null with one section") << lx::Variant::null() << u"0.00"_s << QString();
    // Empty counts as numeric zero under number patterns, which differs from Null: it prints 0,00
    // and picks the zero section.
    QTest::newRow("empty counts as zero") << lx::Variant() << u"0.00"_s << u"0,00"_s;
    QTest::newRow("empty picks zero section") << lx::Variant() << u"0;-0;\\z"_s << u"z"_s;
}

void tst_Format::sections()
{
    QFETCH(lx::Variant, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(formatted(value, pattern), expected);
}

void tst_Format::valueKinds_data()
{
    // Non-numeric kinds are first turned into a number; text is read with the current locale's
    // separators.
    addTableColumns();
    QTest::newRow("text that reads as a number") << lx::Variant(u"1234,5"_s) << u"#,##0.00"_s << u"1.234,50"_s;
    QTest::newRow("text with grouping reads as a number") << lx::Variant(u"1.234,5"_s) << u"0.0"_s << u"1234,5"_s;
    QTest::newRow("negative text takes negative section") << lx::Variant(u"-3"_s) << u"0;(0)"_s << u"(3)"_s;
    QTest::newRow("text that is no number is unchanged") << lx::Variant(u"abc"_s) << u"0.00"_s << u"abc"_s;
    // A date under a number pattern prints its serial: 38250.5 is a day number with half a day
    // added.
    QTest::newRow("date under number pattern") << lx::Variant::date(38250.5) << u"0.00"_s << u"38250,50"_s;
    // True counts as -1 and False as 0, so False picks the zero section.
    QTest::newRow("true is -1") << lx::Variant(true) << u"0"_s << u"-1"_s;
    QTest::newRow("false is 0") << lx::Variant(false) << u"0;(0);\\z"_s << u"z"_s;
    QTest::newRow("integer padded with sign") << lx::Variant(std::int16_t(-7)) << u"00"_s << u"-07"_s;
    QTest::newRow("byte") << lx::Variant(std::uint8_t(255)) << u"#,##0"_s << u"255"_s;
    // A single keeps only 7 significant digits, so 0.1f prints as 0,1 followed by zeros rather
    // than as the digits of its binary value.
    QTest::newRow("single keeps 7 digits") << lx::Variant(0.1f) << u"0.000000000"_s << u"0,100000000"_s;
    // Currency is stored as a scaled integer with four implied decimals: 922337203685477 is
    // 92233720368.5477, printed with no binary rounding.
    QTest::newRow("currency is exact") << lx::Variant(lx::Currency{922337203685477}) << u"#,##0.0000"_s
                                       << u"92.233.720.368,5477"_s;
    // -12345 scaled is -1.2345; rounding to three places is half away from zero, giving -1,235.
    QTest::newRow("currency rounds half away") << lx::Variant(lx::Currency{-12345}) << u"0.000"_s << u"-1,235"_s;
    QTest::newRow("decimal beyond double precision") << decimal("12345678901234567.5") << u"0"_s << u"12345678901234568"_s;
    QTest::newRow("decimal fraction") << decimal("0.125") << u"0.00"_s << u"0,13"_s;
}

void tst_Format::valueKinds()
{
    QFETCH(lx::Variant, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(formatted(value, pattern), expected);
}

void tst_Format::dates_data()
{
    // Rows using afternoon() fall on Monday 20 September 2004 at 14:05:09, and rows using
    // morning() on Friday 5 March 2004 at 08:07:06.
    addTableColumns();
    // Day, month and year tokens.
    QTest::newRow("d m yy without leading zeros") << morning() << u"d/m/yy"_s << u"5/3/04"_s;
    QTest::newRow("dd mm yyyy") << morning() << u"dd/mm/yyyy"_s << u"05/03/2004"_s;
    // Tokens ignore case: DD, MM, YYYY, HH and NN match their lower-case forms.
    QTest::newRow("upper-case tokens") << afternoon() << u"DD/MM/YYYY HH:NN"_s << u"20/09/2004 14:05"_s;
    QTest::newRow("ddd abbreviated day name") << afternoon() << u"ddd"_s << u"lun"_s;
    QTest::newRow("dddd day name") << afternoon() << u"dddd"_s << u"lunedì"_s;
    QTest::newRow("ddddd short date") << afternoon() << u"ddddd"_s << u"20/09/2004"_s;
    QTest::newRow("dddddd long date") << afternoon() << u"dddddd"_s << u"lunedì 20 settembre 2004"_s;
    QTest::newRow("mmm abbreviated month") << afternoon() << u"mmm"_s << u"set"_s;
    QTest::newRow("mmmm yyyy month name") << afternoon() << u"mmmm yyyy"_s << u"settembre 2004"_s;
    QTest::newRow("q quarter") << afternoon() << u"q"_s << u"3"_s;
    QTest::newRow("q first quarter") << morning() << u"\\Qq"_s << u"Q1"_s;
    // 20 September 2004 is day 264: 2004 is a leap year, so the months before September hold 244
    // days, plus 20.
    QTest::newRow("y day of year") << afternoon() << u"y"_s << u"264"_s;
    QTest::newRow("y first day of year") << at(2004, 1, 1) << u"y"_s << u"1"_s;
    // With the default first day of Sunday, a Monday is weekday 2.
    QTest::newRow("w weekday from Sunday") << afternoon() << u"w"_s << u"2"_s;
    QTest::newRow("ww week of year") << afternoon() << u"ww"_s << u"39"_s;

    // Time tokens.
    QTest::newRow("h n s without leading zeros") << morning() << u"h:n:s"_s << u"8:7:6"_s;
    QTest::newRow("hh nn ss") << morning() << u"hh:nn:ss"_s << u"08:07:06"_s;
    // m right after an hour token means minutes; the rows below show that literals in between do
    // not break this, that a later date token turns it back into a month, and that mmm is always a
    // month.
    QTest::newRow("m after h is minutes") << morning() << u"hh:mm"_s << u"08:07"_s;
    QTest::newRow("m after h across a literal") << morning() << u"h \\o\\r\\e m"_s << u"8 ore 7"_s;
    QTest::newRow("m not after h is month") << morning() << u"mm/yyyy"_s << u"03/2004"_s;
    QTest::newRow("m after a later token is month again") << morning() << u"h:nn d/m"_s << u"8:07 5/3"_s;
    QTest::newRow("mmm after h is still month") << morning() << u"hh mmm"_s << u"08 mar"_s;
    QTest::newRow("ttttt long time") << afternoon() << u"ttttt"_s << u"14:05:09"_s;
    // The time part is rounded to whole seconds: 12:00:00.4 gives 12:00:00.
    QTest::newRow("time rounds to seconds") << lx::Variant::date(0.5 + 0.4 / 86400.0) << u"hh:nn:ss"_s << u"12:00:00"_s;

    // AM/PM variants: the 12-hour clock and the marker as written.
    QTest::newRow("AM/PM upper") << afternoon() << u"h:mm AM/PM"_s << u"2:05 PM"_s;
    QTest::newRow("am/pm lower") << afternoon() << u"h:mm am/pm"_s << u"2:05 pm"_s;
    QTest::newRow("A/P upper") << afternoon() << u"h:mm A/P"_s << u"2:05 P"_s;
    QTest::newRow("a/p lower") << afternoon() << u"h:mm a/p"_s << u"2:05 p"_s;
    QTest::newRow("AM/PM morning") << morning() << u"hh AM/PM"_s << u"08 AM"_s;
    // AMPM takes its markers from the locale, while the slash forms print the markers exactly as
    // written in the pattern.
    QTest::newRow("AMPM from the locale") << afternoon() << u"hh AMPM"_s << u"02 PM"_s;
    QTest::newRow("midnight is 12 AM") << at(2004, 9, 20) << u"h AM/PM"_s << u"12 AM"_s;
    QTest::newRow("noon is 12 PM") << at(2004, 9, 20, 12) << u"h AM/PM"_s << u"12 PM"_s;
    QTest::newRow("24-hour clock without marker") << afternoon() << u"h"_s << u"14"_s;

    // General date.
    QTest::newRow("c date and time") << afternoon() << u"c"_s << u"20/09/2004 14:05:09"_s;
    // c leaves out the time when it is midnight and the date when the integer part is zero, so
    // serial 0 prints as a time alone.
    QTest::newRow("c date only") << at(2004, 9, 20) << u"c"_s << u"20/09/2004"_s;
    QTest::newRow("c time only") << lx::Variant::date(0.5) << u"c"_s << u"12:00:00"_s;
    QTest::newRow("c of serial zero is midnight") << lx::Variant::date(0.0) << u"c"_s << u"00:00:00"_s;

    // Literals.
    QTest::newRow("quoted literal") << afternoon() << u"\"anno \"yyyy"_s << u"anno 2004"_s;
    QTest::newRow("escaped letter") << afternoon() << u"hh\\h"_s << u"14h"_s;
    QTest::newRow("other characters literal") << afternoon() << u"yyyy-mm-dd"_s << u"2004-09-20"_s;
    // A single t is not a token and prints as itself; only ttttt is the long time.
    QTest::newRow("t alone is literal") << afternoon() << u"h\\ t"_s << u"14 t"_s;

    // Values of other kinds.
    QTest::newRow("text that reads as a date") << lx::Variant(u"20/09/2004"_s) << u"yyyy-mm-dd"_s << u"2004-09-20"_s;
    QTest::newRow("text that is no date is unchanged") << lx::Variant(u"abc"_s) << u"dd/mm/yyyy"_s << u"abc"_s;
    QTest::newRow("number as serial") << lx::Variant(lx::date::serial(2004, 9, 20) + 0.75) << u"dd/mm/yyyy hh:nn"_s
                                      << u"20/09/2004 18:00"_s;
    // The integer part -1 is the day before 30/12/1899, and the fraction .5 is read as a positive
    // half day, giving 12:00 and not 12:00 of the day after.
    QTest::newRow("negative serial keeps positive time") << lx::Variant::date(-1.5) << u"dd/mm/yyyy hh:nn"_s
                                                         << u"29/12/1899 12:00"_s;
    // Empty is serial zero, so day zero is 30/12/1899; Null gives empty text instead.
    QTest::newRow("empty is day zero") << lx::Variant() << u"dd/mm/yyyy"_s << u"30/12/1899"_s;
    QTest::newRow("null gives empty text") << lx::Variant::null() << u"dd/mm/yyyy"_s << QString();
}

void tst_Format::dates()
{
    QFETCH(lx::Variant, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(formatted(value, pattern), expected);
}

void tst_Format::weekArguments_data()
{
    // The week settings are stored as int because QTest columns need a registered type;
    // weekArguments casts them back to the two enums.
    QTest::addColumn<lx::Variant>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("firstDay");
    QTest::addColumn<int>("firstWeek");
    QTest::addColumn<QString>("expected");
    QTest::newRow("w Monday first") << afternoon() << u"w"_s << int(lx::date::Monday) << int(lx::date::FirstJan1) << u"1"_s;
    // With Saturday as day 1, Sunday is 2 and Monday 3.
    QTest::newRow("w Saturday first") << afternoon() << u"w"_s << int(lx::date::Saturday) << int(lx::date::FirstJan1) << u"3"_s;
    // UseSystem takes the first day from the current locale, which is Monday for Italian.
    QTest::newRow("w system day is Monday in Italy") << afternoon() << u"w"_s << int(lx::date::UseSystem)
                                                     << int(lx::date::FirstJan1) << u"1"_s;
    QTest::newRow("ww ISO rule") << afternoon() << u"ww"_s << int(lx::date::Monday) << int(lx::date::FirstFourDays) << u"39"_s;
    // With FirstFullWeek the week holding Thursday 1 January 2004 is not week 1, because it does
    // not begin on the chosen Sunday, so 20 September is one week lower than under FirstJan1.
    QTest::newRow("ww full week") << afternoon() << u"ww"_s << int(lx::date::Sunday) << int(lx::date::FirstFullWeek) << u"38"_s;
    QTest::newRow("ww 1 January in week 1") << at(2005, 1, 1) << u"ww"_s << int(lx::date::Sunday) << int(lx::date::FirstJan1) << u"1"_s;
    // 1 January 2005 is a Saturday; under FirstFourDays its Monday-based week has only two days in
    // 2005, so it counts as week 53 of 2004.
    QTest::newRow("ww 1 January in last ISO week") << at(2005, 1, 1) << u"ww"_s << int(lx::date::Monday)
                                                   << int(lx::date::FirstFourDays) << u"53"_s;
    QTest::newRow("other tokens ignore the arguments") << afternoon() << u"dddd d"_s << int(lx::date::Monday)
                                                       << int(lx::date::FirstFourDays) << u"lunedì 20"_s;
}

void tst_Format::weekArguments()
{
    QFETCH(lx::Variant, value);
    QFETCH(QString, pattern);
    QFETCH(int, firstDay);
    QFETCH(int, firstWeek);
    QFETCH(QString, expected);
    QCOMPARE(formatted(value, pattern, static_cast<lx::date::FirstDay>(firstDay),
                       static_cast<lx::date::FirstWeek>(firstWeek)),
             expected);
}

void tst_Format::text_data()
{
    // Text sections: > and < change case, @ is a character or a blank, & is a character or
    // nothing, and ! makes placeholders fill from the left.
    addTableColumns();
    QTest::newRow("> upper case") << lx::Variant(u"Hello"_s) << u">"_s << u"HELLO"_s;
    QTest::newRow("< lower case") << lx::Variant(u"Hello"_s) << u"<"_s << u"hello"_s;
    QTest::newRow("> number under text pattern") << lx::Variant(3.5) << u">"_s << u"3,5"_s;
    // Placeholders fill from the right by default: three characters in five @ leave two blanks in
    // front.
    QTest::newRow("@ pads from the left") << lx::Variant(u"abc"_s) << u"@@@@@"_s << u"  abc"_s;
    QTest::newRow("& adds nothing") << lx::Variant(u"abc"_s) << u"&&&&&"_s << u"abc"_s;
    QTest::newRow("! fills from the left") << lx::Variant(u"abc"_s) << u"!@@@@@"_s << u"abc  "_s;
    // Characters left over after every placeholder is filled are not dropped; without ! they go in
    // front, with ! at the end.
    QTest::newRow("extra characters kept in front") << lx::Variant(u"abcdef"_s) << u"@@@"_s << u"abcdef"_s;
    QTest::newRow("extra characters kept at the end with !") << lx::Variant(u"abcdef"_s) << u"!@@@"_s << u"abcdef"_s;
    QTest::newRow("placeholders around literals") << lx::Variant(u"123456789"_s) << u"@@@-@@@-@@@"_s << u"123-456-789"_s;
    // Right fill works across literals: 12345 fills the last five of six @, so the blank falls in
    // the first group.
    QTest::newRow("right fill across a literal") << lx::Variant(u"12345"_s) << u"@@@-@@@"_s << u" 12-345"_s;
    QTest::newRow("left fill across a literal") << lx::Variant(u"12345"_s) << u"!@@@-@@@"_s << u"123-45 "_s;
    QTest::newRow("& and @ mixed") << lx::Variant(u"ab"_s) << u"&&@@"_s << u"ab"_s;
    QTest::newRow("case with placeholders") << lx::Variant(u"abc"_s) << u">@@@@"_s << u" ABC"_s;
    QTest::newRow("case leaves literals alone") << lx::Variant(u"abc"_s) << u"<\"Cod. \"@@@"_s << u"Cod. abc"_s;
    QTest::newRow("literal around placeholders") << lx::Variant(u"abc"_s) << u"(@@@)"_s << u"(abc)"_s;
    // A number under a text pattern is turned into its plain text first, then placed like any
    // string.
    QTest::newRow("number under @") << lx::Variant(std::int32_t(42)) << u"@@@@"_s << u"  42"_s;
    QTest::newRow("zero-length text fills placeholders") << lx::Variant(QString()) << u"@@@"_s << u"   "_s;
    // A zero-length string and Null both take the second text section; Empty gives empty text with
    // no section chosen.
    QTest::newRow("zero-length text takes second section") << lx::Variant(QString()) << u"@;\"vuoto\""_s << u"vuoto"_s;
    QTest::newRow("null takes second section") << lx::Variant::null() << u"@;\"(nulla)\""_s << u"(nulla)"_s;
    QTest::newRow("null without second section") << lx::Variant::null() << u">"_s << QString();
    QTest::newRow("empty gives empty text") << lx::Variant() << u"@@"_s << QString();
    // Non-empty text always uses the first section; the second is only for zero-length text or
    // Null.
    QTest::newRow("text under second section only") << lx::Variant(u"abc"_s) << u"@;\"x\""_s << u"abc"_s;
}

void tst_Format::text()
{
    QFETCH(lx::Variant, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(formatted(value, pattern), expected);
}

void tst_Format::named_data()
{
    // Named formats are matched without regard to case and expand to patterns built from the
    // current locale.
    addTableColumns();
    QTest::newRow("General Number") << lx::Variant(1234.5) << u"General Number"_s << u"1234,5"_s;
    // 0.1 + 0.2 is not exactly 0.3 as a double; General Number keeps 15 significant digits, which
    // hides the difference.
    QTest::newRow("General Number 15 digits") << lx::Variant(0.1 + 0.2) << u"General Number"_s << u"0,3"_s;
    // General Number turns to E notation for large values and for values below 0.0001, while
    // 0.0001 itself stays in fixed form.
    QTest::newRow("General Number large") << lx::Variant(1e20) << u"General Number"_s << u"1E+20"_s;
    QTest::newRow("General Number small") << lx::Variant(0.00001) << u"General Number"_s << u"1E-05"_s;
    QTest::newRow("General Number 0.0001") << lx::Variant(0.0001) << u"General Number"_s << u"0,0001"_s;
    QTest::newRow("General Number negative") << lx::Variant(-0.5) << u"General Number"_s << u"-0,5"_s;
    QTest::newRow("General Number of true") << lx::Variant(true) << u"General Number"_s << u"-1"_s;
    QTest::newRow("General Number of text") << lx::Variant(u"12,50"_s) << u"General Number"_s << u"12,5"_s;
    QTest::newRow("names ignore case") << lx::Variant(1234.5) << u"general NUMBER"_s << u"1234,5"_s;
    QTest::newRow("Currency") << lx::Variant(1234.5) << u"Currency"_s << u"1.234,50 €"_s;
    QTest::newRow("Currency negative") << lx::Variant(-1234.5) << u"Currency"_s << u"-1.234,50 €"_s;
    // 0.005 rounds half away from zero on its decimal text to 0,01 €, although the double nearest
    // 0.005 is slightly above it.
    QTest::newRow("Currency rounds") << lx::Variant(0.005) << u"Currency"_s << u"0,01 €"_s;
    // 12345678 in Currency's four implied decimals is 1234.5678, rounded to two decimals as
    // 1.234,57.
    QTest::newRow("Currency of currency value") << lx::Variant(lx::Currency{12345678}) << u"currency"_s << u"1.234,57 €"_s;
    QTest::newRow("Fixed") << lx::Variant(1234.5) << u"Fixed"_s << u"1234,50"_s;
    QTest::newRow("Fixed negative fraction") << lx::Variant(-0.5) << u"Fixed"_s << u"-0,50"_s;
    QTest::newRow("Standard") << lx::Variant(1234.5) << u"Standard"_s << u"1.234,50"_s;
    QTest::newRow("Percent") << lx::Variant(0.1234) << u"Percent"_s << u"12,34%"_s;
    QTest::newRow("Scientific") << lx::Variant(1234.5) << u"Scientific"_s << u"1,23E+03"_s;
    QTest::newRow("Yes/No zero") << lx::Variant(0.0) << u"Yes/No"_s << u"No"_s;
    QTest::newRow("Yes/No non-zero") << lx::Variant(std::int32_t(5)) << u"Yes/No"_s << u"Yes"_s;
    QTest::newRow("Yes/No true") << lx::Variant(true) << u"Yes/No"_s << u"Yes"_s;
    QTest::newRow("Yes/No numeric text") << lx::Variant(u"0"_s) << u"Yes/No"_s << u"No"_s;
    QTest::newRow("Yes/No other text unchanged") << lx::Variant(u"forse"_s) << u"Yes/No"_s << u"forse"_s;
    QTest::newRow("Yes/No null") << lx::Variant::null() << u"Yes/No"_s << QString();
    // Empty counts as zero, so Yes/No prints No; Null gives empty text, and text that is not a
    // number prints unchanged.
    QTest::newRow("Yes/No empty") << lx::Variant() << u"Yes/No"_s << u"No"_s;
    QTest::newRow("True/False") << lx::Variant(std::int32_t(-1)) << u"True/False"_s << u"True"_s;
    QTest::newRow("True/False zero") << lx::Variant(0.0) << u"True/False"_s << u"False"_s;
    QTest::newRow("On/Off") << lx::Variant(std::int32_t(1)) << u"On/Off"_s << u"On"_s;
    QTest::newRow("On/Off zero") << lx::Variant(0.0) << u"On/Off"_s << u"Off"_s;
    QTest::newRow("General Date") << afternoon() << u"General Date"_s << u"20/09/2004 14:05:09"_s;
    QTest::newRow("Long Date") << afternoon() << u"Long Date"_s << u"lunedì 20 settembre 2004"_s;
    QTest::newRow("Medium Date") << afternoon() << u"Medium Date"_s << u"20-set-04"_s;
    QTest::newRow("Short Date") << afternoon() << u"Short Date"_s << u"20/09/2004"_s;
    QTest::newRow("Long Time") << afternoon() << u"Long Time"_s << u"14:05:09"_s;
    // Medium Time uses a 12-hour clock with two-digit hours even under the Italian locale.
    QTest::newRow("Medium Time") << afternoon() << u"Medium Time"_s << u"02:05 PM"_s;
    QTest::newRow("Short Time") << afternoon() << u"Short Time"_s << u"14:05"_s;
    QTest::newRow("Short Date of text") << lx::Variant(u"5/3/2004"_s) << u"Short Date"_s << u"05/03/2004"_s;
    QTest::newRow("Short Date of null") << lx::Variant::null() << u"Short Date"_s << QString();
}

void tst_Format::named()
{
    QFETCH(lx::Variant, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    // visible() is applied to both sides, so a mismatch between a blank and a no-break space shows
    // by name in the failure message.
    QCOMPARE(visible(formatted(value, pattern)), visible(expected));
}

void tst_Format::otherLocale_data()
{
    // The locale column comes first, so this table cannot use addTableColumns alone; it adds
    // locale and then the shared three.
    QTest::addColumn<QString>("locale");
    addTableColumns();
    QTest::newRow("en_US grouping") << u"en_US"_s << lx::Variant(1234.5) << u"#,##0.00"_s << u"1,234.50"_s;
    // Under en_US the pattern's point prints as a point, and with no integer placeholder 0.5 gives
    // .5.
    QTest::newRow("en_US point without integer placeholder") << u"en_US"_s << lx::Variant(0.5) << u"#.##"_s << u".5"_s;
    QTest::newRow("en_US exponent") << u"en_US"_s << lx::Variant(1234.5) << u"0.00E+00"_s << u"1.23E+03"_s;
    QTest::newRow("en_US text read as number") << u"en_US"_s << lx::Variant(u"1,234.5"_s) << u"0.00"_s << u"1234.50"_s;
    QTest::newRow("en_US month name") << u"en_US"_s << afternoon() << u"mmmm yyyy"_s << u"September 2004"_s;
    QTest::newRow("en_US day names") << u"en_US"_s << afternoon() << u"dddd ddd mmm"_s << u"Monday Mon Sep"_s;
    QTest::newRow("en_US General Number") << u"en_US"_s << lx::Variant(1234.5) << u"General Number"_s << u"1234.5"_s;
    QTest::newRow("en_US Currency") << u"en_US"_s << lx::Variant(1234.5) << u"Currency"_s << u"$1,234.50"_s;
    // Under en_US, Currency shows negative values in brackets instead of with a minus sign.
    QTest::newRow("en_US Currency negative") << u"en_US"_s << lx::Variant(-1234.5) << u"Currency"_s << u"($1,234.50)"_s;
    QTest::newRow("en_US Short Date") << u"en_US"_s << afternoon() << u"Short Date"_s << u"9/20/2004"_s;
    QTest::newRow("en_US Long Date") << u"en_US"_s << afternoon() << u"Long Date"_s << u"Monday, September 20, 2004"_s;
    QTest::newRow("en_US Long Time") << u"en_US"_s << afternoon() << u"Long Time"_s << u"2:05:09 PM"_s;
    QTest::newRow("en_US General Date") << u"en_US"_s << afternoon() << u"General Date"_s << u"9/20/2004 2:05:09 PM"_s;
    QTest::newRow("en_US w from system day") << u"en_US"_s << afternoon() << u"w"_s << u"2"_s;
    QTest::newRow("da_DK date and time separators") << u"da_DK"_s << afternoon() << u"dd/mm/yyyy hh:nn"_s
                                                    << u"20.09.2004 14.05"_s;
    QTest::newRow("da_DK quoted separators stay") << u"da_DK"_s << afternoon() << u"dd\"/\"mm\\:yyyy"_s << u"20/09:2004"_s;
}

void tst_Format::otherLocale()
{
    QFETCH(QString, locale);
    QFETCH(lx::Variant, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    // QLocale is built from a name such as en_US; init restores Italian before the next row.
    lx::Locale::setCurrent(QLocale(locale));
    // UseSystem for the weekday row; the default (Sunday) gives the same answer elsewhere.
    QCOMPARE(visible(formatted(value, pattern, lx::date::UseSystem)), visible(expected));
}

void tst_Format::patternKeptAcrossLocaleChange()
{
    // lx::format is called directly, so formatView is not compared here; the same pattern strings
    // are formatted again after the locale switch.
    QCOMPARE(lx::format(1234.5, u"#,##0.0"_s), u"1.234,5"_s);
    QCOMPARE(lx::format(afternoon(), u"mmmm"_s), u"settembre"_s);
    // Results after the switch must follow the new locale, so nothing tied to the earlier locale
    // may carry over to a pattern used before.
    lx::Locale::setCurrent(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(lx::format(1234.5, u"#,##0.0"_s), u"1,234.5"_s);
    QCOMPARE(lx::format(afternoon(), u"mmmm"_s), u"September"_s);
}

void tst_Format::errors_data()
{
    // The third column holds the expected lx::Error number rather than a result text.
    QTest::addColumn<lx::Variant>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("number");
    QTest::newRow("array under number pattern") << lx::Variant::list({lx::Variant(1.0)}) << u"0.00"_s << lx::err::TypeMismatch;
    QTest::newRow("array under date pattern") << lx::Variant::list({lx::Variant(1.0)}) << u"dd/mm/yyyy"_s << lx::err::TypeMismatch;
    QTest::newRow("array under named format") << lx::Variant::list({lx::Variant(1.0)}) << u"Yes/No"_s << lx::err::TypeMismatch;
    QTest::newRow("nothing under number pattern") << lx::Variant::nothing() << u"0"_s << lx::err::TypeMismatch;
    QTest::newRow("object under date pattern") << lx::Variant::object(std::make_shared<lx::Object>()) << u"c"_s
                                               << lx::err::TypeMismatch;
    QTest::newRow("error value under number pattern") << lx::Variant::error(5) << u"0"_s << lx::err::TypeMismatch;
    QTest::newRow("error value under date pattern") << lx::Variant::error(5) << u"dd"_s << lx::err::TypeMismatch;
    // A plain double of 1e7 read as a date serial falls after year 9999, which raises Overflow
    // rather than TypeMismatch.
    QTest::newRow("date beyond year 9999") << lx::Variant(1e7) << u"dd/mm/yyyy"_s << lx::err::Overflow;
}

void tst_Format::errors()
{
    QFETCH(lx::Variant, value);
    QFETCH(QString, pattern);
    QFETCH(int, number);
    // format must throw; if it returns, QFAIL reports the text it gave and ends the row.
    try {
        const QString s = lx::format(value, pattern);
        QFAIL(qPrintable(u"no error, got \"%1\""_s.arg(s)));
    } catch (const lx::Error &e) {
        // A fresh scratch follows, so formatView is checked on its own and must throw the same
        // error number.
        QCOMPARE(e.Number(), number);
    }    lx::FormatScratch scratch;
    try {
        // The returned view is only used in the failure message, reached only when no error is
        // thrown.
        const QStringView s = lx::formatView(value, pattern, scratch);
        QFAIL(qPrintable(u"formatView: no error, got \"%1\""_s.arg(s)));
    } catch (const lx::Error &e) {
        QCOMPARE(e.Number(), number);
    }
}

namespace {

// The fixed-point text of v with 15 significant digits and the decimal comma ("-0,00012345...",
// "123456789012345000"), built from its correctly rounded E notation.
QString fixed15(double v)
{
    // The 'e' format with precision 14 gives one digit, a point and 14 decimals, correctly
    // rounded, so the first 16 characters after any sign hold 15 significant digits. For
    // -0.00012345 e is -1.23450000000000e-04, digits is 123450000000000 and point is -3, giving
    // -0,000123450000000000.
    const QString e = QString::number(v, 'e', 14);
    const bool negative = e.startsWith(u'-');
    const QString digits = e.mid(negative ? 1 : 0, 16).remove(u'.');
    // point counts the digits in front of the decimal point: the exponent plus one. For 1234.5 the
    // exponent is 3, point is 4 and the result is 1234,50000000000.
    const int point = e.mid(e.indexOf(u'e') + 1).toInt() + 1;
    QString out;
    if (point <= 0)
        out = u"0,"_s + QString(-point, u'0') + digits;
    else if (point >= digits.size())
        out = digits + QString(point - digits.size(), u'0');
    else
        out = digits.left(point) + u',' + digits.mid(point);
    return (negative ? u"-"_s : QString()) + out;
}

} // namespace

void tst_Format::numberTextEqualsNumber_data()
{
    // Each row runs the whole random loop with one pattern, so a failure names the pattern.
    QTest::addColumn<QString>("pattern");
    QTest::newRow("fixed decimals") << u"0.000"_s;
    QTest::newRow("grouped") << u"#,##0.00"_s;
    QTest::newRow("whole number") << u"0"_s;
    QTest::newRow("optional decimals") << u"#,##0.##########"_s;
    QTest::newRow("scientific") << u"0.00E+00"_s;
    QTest::newRow("general number") << u"General Number"_s;
    QTest::newRow("negative section") << u"0.0;(0.0)"_s;
}

// A number's text (the caption a report label makes of a field) formats as the number does, and
// as the same text read the general way (with a blank in front, which only the general reading
// accepts): random values of 15 digits or fewer across magnitudes, and full doubles written with
// 15 significant digits.
void tst_Format::numberTextEqualsNumber()
{
    QFETCH(QString, pattern);
    // A fixed seed makes every run draw the same values, so a failing text can be repeated.
    QRandomGenerator random(20261216);
    for (int i = 0; i < 4000; ++i) {
        double v = 0;
        QString text;
        // Even iterations give exact decimal texts; odd ones give full doubles written as fixed15
        // text.
        if (i % 2 == 0) {
            // A whole number of up to 13 digits with 0 to 6 decimals, written exactly.
            const qint64 mantissa = random.bounded(Q_INT64_C(-9999999999999), Q_INT64_C(9999999999999));
            const int decimals = random.bounded(7);
            QString digits = QString::number(mantissa < 0 ? -mantissa : mantissa);
            if (digits.size() <= decimals)
                digits.prepend(QString(decimals - digits.size() + 1, u'0'));
            if (decimals > 0)
                digits.insert(digits.size() - decimals, u',');
            text = (mantissa < 0 ? u"-"_s : QString()) + digits;
            // Dividing by a power of ten gives the double nearest the decimal text, which is the
            // value the text should be read as.
            v = double(mantissa) / std::pow(10.0, decimals);
        } else {
            // generateDouble is in [0, 1), so the factor is in [-1, 1), and the power of ten runs
            // from 10^-6 to 10^12.
            v = (random.generateDouble() * 2 - 1) * std::pow(10.0, random.bounded(-6, 13));
            text = fixed15(v);
        }
        const QString fromText = lx::format(lx::Variant(text), pattern);
        // qPrintable(text) labels a failure with the exact text that was tried.
        QVERIFY2(fromText == lx::format(lx::Variant(v), pattern), qPrintable(text));
        QVERIFY2(fromText == lx::format(lx::Variant(u" "_s + text), pattern), qPrintable(text));
    }
}

void tst_Format::valueTextEqualsValue_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QLocale>("locale");
    // Rows cover each locale, kind and pattern: 2 × (4 × 10 + 2 × 6) = 104 rows.
    const QLocale it(QLocale::Italian, QLocale::Italy);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QString numberPatterns[] = {u"0.000"_s, u"#,##0"_s, u"#,##0.00"_s, u"0"_s, u"0.00E+00"_s, u"General Number"_s,
                                      u"Fixed"_s, u"Standard"_s, u"Percent"_s, u"0.0;(0.0);\\z\\e\\r\\o"_s};
    const QString datePatterns[] = {u"dd/mm/yyyy"_s, u"d mmmm yyyy"_s, u"yyyy-mm-dd hh:nn:ss"_s, u"Short Date"_s,
                                    u"Long Time"_s, u"ddd d/m/yy h.nn AM/PM"_s};
    for (const QLocale &l : {it, us}) {
        // The locale name only labels the row; addRow's format makes each row name unique from
        // kind, pattern and locale.
        const QString where = l == it ? u"it_IT"_s : u"en_US"_s;
        for (const char *kind : {"long", "integer", "byte", "double"}) {
            for (const QString &pattern : numberPatterns)
                QTest::addRow("%s %s %s", kind, qPrintable(pattern), qPrintable(where)) << QString::fromLatin1(kind) << pattern << l;
        }
        for (const char *kind : {"date", "date and time"}) {
            for (const QString &pattern : datePatterns)
                QTest::addRow("%s %s %s", kind, qPrintable(pattern), qPrintable(where)) << QString::fromLatin1(kind) << pattern << l;
        }
    }
}

// A whole number, a double or a date formats as the text a report label makes of it (CStr under
// the same locale): random values of each kind, across magnitudes for doubles (with their E
// notation) and across years for dates, with and without a time in whole seconds.
void tst_Format::valueTextEqualsValue()
{
    QFETCH(QString, kind);
    QFETCH(QString, pattern);
    QFETCH(QLocale, locale);
    lx::Locale::setCurrent(locale);
    // The seed is fixed, so each row draws the same sequence of values on every run.
    QRandomGenerator random(20261217);
    for (int i = 0; i < 2000; ++i) {
        lx::Variant v;
        // Whole numbers come from the low bits of random 32-bit draws, truncated to the target
        // width, so their signs and sizes are spread evenly.
        if (kind == u"long")
            v = lx::Variant(std::int32_t(random.generate()));
        else if (kind == u"integer")
            v = lx::Variant(std::int16_t(random.generate()));
        else if (kind == u"byte")
            v = lx::Variant(std::int32_t(random.bounded(256))).convertTo(lx::vbByte);
        else if (kind == u"double")
            v = lx::Variant((random.generateDouble() * 2 - 1) * std::pow(10.0, random.bounded(-12, 18)));
        else if (kind == u"date")
            v = lx::Variant::date(double(random.bounded(-600000, 2900000)));
        else
            v = lx::Variant::date(double(random.bounded(-600000, 2900000))
                                  + lx::date::timeSerial(random.bounded(24), random.bounded(60), random.bounded(60)));
        // The value's own text under the locale just set is what a report label would show;
        // formatting that text must match formatting the value.
        const QString text = v.toString();
        QString fromText, fromValue;
        // An error on either side is turned into text holding its number, so a row passes when
        // both sides fail with the same error and fails when only one side does.
        try {
            fromText = lx::format(lx::Variant(text), pattern);
        } catch (const lx::Error &e) {
            fromText = u"error "_s + QString::number(e.Number());
        }
        try {
            fromValue = lx::format(v, pattern);
        } catch (const lx::Error &e) {
            fromValue = u"error "_s + QString::number(e.Number());
        }
        // The failure message shows the source text and both results, so the mismatch can be seen
        // without rerunning.
        QVERIFY2(fromText == fromValue, qPrintable(text + u": "_s + fromText + u" <> "_s + fromValue));
    }
}

// The tests need no GUI, so QTEST_GUILESS_MAIN creates only a core application object around the
// run.
QTEST_GUILESS_MAIN(tst_Format)
#include "tst_format.moc"
