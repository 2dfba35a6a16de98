// Tests of lx::Variant: type codes, the classic conversions and their error numbers, decimals
// and currency, arrays with lower bounds, comparison, IsNumeric and IsDate under the locale.
#include "platform/core/collection.h"
#include "platform/core/datetime.h"
#include "platform/core/error.h"
#include "platform/core/locale.h"
#include "platform/core/variant.h"

#include <QDate>
#include <QObject>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>

using namespace Qt::StringLiterals;
using lx::Variant;

namespace lx {
// Readable QCOMPARE output: the type code and the value at full precision.
char *toString(const Variant &v)
{
    // The value text is built here and the type code is added at the end, so a Long 1 and a Double
    // 1 that differ only in kind still print differently when a QCOMPARE fails.
    QString text;
    // Any accessor below may throw lx::Error. The catch turns that into "error N", so printing a
    // failed comparison never throws on its own.
    try {
        switch (v.type()) {
        case vbNull: text = u"Null"_s; break;
        // Seventeen significant digits are enough to tell apart any two distinct doubles. Two
        // values that differ only in the last bit therefore show different text in the failure
        // output.
        case vbDouble: text = QString::number(v.toDouble(), 'g', 17); break;
        // A Single is widened to double and printed with nine significant digits, which is enough
        // to tell apart any two floats.
        case vbSingle: text = QString::number(static_cast<double>(v.toSingle()), 'g', 9); break;
        // Currency prints as its scaled 64-bit integer with "e-4" appended. For example, scaled
        // 12345 prints "12345e-4", meaning 1.2345. No double is involved, so values near the
        // 64-bit limits print exactly.
        case vbCurrency: text = QString::number(v.toCurrency().scaled) + u"e-4"_s; break;
        // A date prints as its serial rather than as locale text, so the output does not change
        // when a row switches locale.
        case vbDate: text = QString::number(v.toDate(), 'g', 17); break;
        case vbError: text = QString::number(v.errorCode()); break;
        // Objects are shown only as Nothing or object; their contents are not printed.
        case vbObject: text = v.isNothing() ? u"Nothing"_s : u"object"_s; break;
        // The remaining kinds go through toString under the current locale and are quoted. Empty
        // and empty text both print as "", and only the type code in front tells them apart.
        // Arrays print as a single word.
        default: text = v.isArray() ? u"array"_s : u"\""_s + v.toString() + u"\""_s; break;
        }
    } catch (const Error &e) {
        text = u"error %1"_s.arg(e.Number());
    }
    // QTest::toString on a QString returns a buffer on the heap that QTest frees after printing. A
    // String "abc" appears as: type 8: "abc".
    return QTest::toString(u"type %1: %2"_s.arg(v.type()).arg(text));
}
} // namespace lx

namespace {

// The two locales the tests switch between. The rows show Italian reading a comma as the decimal
// separator, a point as grouping, and day/month/year order.
const QLocale Italian(QLocale::Italian, QLocale::Italy);
// English, United States reads the point as the decimal separator, the comma as grouping, and
// month/day/year order. It writes times with a 12-hour clock and AM or PM.
const QLocale English(QLocale::English, QLocale::UnitedStates);

// Only "en" selects English. Every other name, including the "it" used by default in the rows,
// selects Italian.
QLocale localeNamed(const QString &name)
{
    return name == u"en" ? English : Italian;
}

// The lx::Error number the action raises; 0 when it raises none.
template <typename Action>
int errorOf(Action &&action)
{
    // Only lx::Error is caught here. Any other exception escapes to QTest, which reports the test
    // as failed on an unexpected exception.
    try {
        action();
    } catch (const lx::Error &e) {
        return e.Number();
    }
    // Returning 0 lets each caller compare against the row's error column, where 0 means the
    // action must succeed.
    return 0;
}

// The day serial of a calendar date, computed by QDate (independent of lx::date).
double days(int y, int m, int d)
{
    // Serial 0 is 30 December 1899, so days(1899, 12, 31) is 1 and days(1899, 12, 29) is -1.
    // Callers add the time of day as a fraction, for example + 0.75 for 18:00.
    return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(y, m, d)));
}

// These casts carry no range check, so rows pass only values that fit in 16 or 8 bits, such as
// integer(300) and byte(255).
Variant integer(int v) { return Variant(static_cast<std::int16_t>(v)); }
Variant byte(int v) { return Variant(static_cast<std::uint8_t>(v)); }
// The scaled value is the amount times 10000: currency(25000) is 2.5 and currency(1) is 0.0001.
Variant currency(std::int64_t scaled) { return Variant(lx::Currency{scaled}); }
Variant text(const char16_t *s) { return Variant(s); }
// Decimal::parse accepts only text with a point and no blanks, as the decimalParse rows show. On
// any other text, value() throws std::bad_optional_access, so the helper is only given literals
// that parse.
lx::Decimal dec(const char16_t *s) { return lx::Decimal::parse(QStringView(s)).value(); }
Variant decimal(const char16_t *s) { return Variant(dec(s)); }
// Each call makes a new Collection, so two calls give two distinct objects. The identical rows
// rely on this.
Variant collection() { return Variant::object(std::make_shared<lx::Collection>()); }
// A Long array indexed 0 To 2, holding three zeros. Several rows use it as the sample array value.
Variant longArray() { return Variant::array(lx::vbLong, {lx::Array::Bounds{0, 2}}); }

std::vector<lx::Array::Bounds> boundsOf(const QList<int> &pairs)
{
    // Each consecutive pair of numbers is one dimension's lower and upper bound. For example, {1,
    // 10, 5, 6} gives (1 To 10, 5 To 6).
    std::vector<lx::Array::Bounds> b;
    // The loop condition drops a trailing unpaired number. An empty list gives no dimensions at
    // all, which arrayConstruction expects to be refused.
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
        b.push_back({pairs.at(i), pairs.at(i + 1)});
    return b;
}

// "<", "=", ">", "null" or "error N": Variant::compare as text.
QString compareText(const Variant &a, const Variant &b, bool textCompare)
{
    try {
        // An empty optional means the comparison involved Null. Otherwise only the sign of the
        // result is used here, not its size.
        const std::optional<int> r = Variant::compare(a, b, textCompare);
        if (!r)
            return u"null"_s;
        // The sign maps to "<", "=" or ">". For example, a result of -3 becomes "<".
        return *r < 0 ? u"<"_s : (*r > 0 ? u">"_s : u"="_s);
    } catch (const lx::Error &e) {
        // Errors become text so that a row can name the exact number it expects, for example
        // "error 13".
        return u"error %1"_s.arg(e.Number());
    }
}

} // namespace

// QTest runs the private slots below in the order they are declared. Each *_data slot fills the
// table of rows for the slot with the same name, and that slot then runs once per row.
class tst_Variant : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any test: it sets the base locale and fixes the clock that supplies
    // "today".
    void initTestCase();
    // Runs before each test so that a locale change made by one test does not carry into the next.
    void init();
    // Runs once after all tests and undoes what initTestCase set.
    void cleanupTestCase();

    void dateTextAsQtWritesIt_data();
    void dateTextAsQtWritesIt();

    void typeCodes_data();
    void typeCodes();
    void conversions_data();
    void conversions();
    void roundHalfEven_data();
    void roundHalfEven();

    void decimalParse_data();
    void decimalParse();
    void decimalFromDouble_data();
    void decimalFromDouble();
    void decimalEquality_data();
    void decimalEquality();

    void arrayShape();
    void arrayConstruction_data();
    void arrayConstruction();
    void arrayZeroValues_data();
    void arrayZeroValues();
    void arrayIndexing_data();
    void arrayIndexing();
    void arrayStorageOrder();
    void typedArrayStores_data();
    void typedArrayStores();
    void arrayResize_data();
    void arrayResize();
    void arrayResizeTwoDimensions();
    void arrayAtTheIntegerLimits();
    void pointersAreNotValues();
    void arrayCopySemantics();
    void nonArrayElementAccess();
    void list();

    void compare_data();
    void compare();
    void identical_data();
    void identical();

    void parseLocaleNumber_data();
    void parseLocaleNumber();
    void isNumericKinds_data();
    void isNumericKinds();
    void isDate_data();
    void isDate();

    void objectSlot();
};

void tst_Variant::initTestCase()
{
    // Italian is the base locale, matching the default "it" in the conversion and parsing rows.
    lx::Locale::setCurrent(Italian);
    // "Today" for texts without a year: 15 June 2030.
    lx::date::setClock([] { return QDateTime(QDate(2030, 6, 15), QTime(10, 0)); });
}

void tst_Variant::init()
{
    // conversions, parseLocaleNumber, isDate and dateTextAsQtWritesIt all call setCurrent on their
    // own. Restoring Italian here keeps tests without a locale column from running under whatever
    // locale was set last.
    lx::Locale::setCurrent(Italian);
}

void tst_Variant::cleanupTestCase()
{
    // The fixed clock is replaced by an empty function, and the locale is read again from the
    // environment. The process therefore ends without the test settings.
    lx::date::setClock({});
    lx::Locale::resetFromEnvironment();
}

// --- type codes ------------------------------------------------------------------------------

void tst_Variant::typeCodes_data()
{
    // Each row holds a value, the numeric type code it must report, and whether isNumber holds for
    // it.
    QTest::addColumn<Variant>("value");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("number");

    // Empty is code 0 and is not a number for isNumber, even though it converts to 0.
    QTest::newRow("Empty") << Variant() << 0 << false;
    QTest::newRow("Null") << Variant::null() << 1 << false;
    QTest::newRow("Integer") << integer(1) << 2 << true;
    QTest::newRow("Long") << Variant(1) << 3 << true;
    QTest::newRow("Single") << Variant(1.0f) << 4 << true;
    QTest::newRow("Double") << Variant(1.0) << 5 << true;
    // currency(10000) is 1.0000.
    QTest::newRow("Currency") << currency(10000) << 6 << true;
    // A Date holds a serial, yet isNumber is false for it.
    QTest::newRow("Date") << Variant::date(1) << 7 << false;
    // Text "1" is a String, not a number, although it would convert to one.
    QTest::newRow("String") << text(u"1") << 8 << false;
    QTest::newRow("Object") << collection() << 9 << false;
    // Nothing carries the same code 9 as a live object. Only isNothing tells them apart.
    QTest::newRow("Nothing") << Variant::nothing() << 9 << false;
    QTest::newRow("Error") << Variant::error(5) << 10 << false;
    // Boolean counts as a number for isNumber, just like the integer and floating kinds.
    QTest::newRow("Boolean") << Variant(true) << 11 << true;
    QTest::newRow("Decimal") << decimal(u"1") << 14 << true;
    QTest::newRow("Byte") << byte(1) << 17 << true;
    // An array's code is 8192 plus its element's code. A Long array is 8192 + 3.
    QTest::newRow("array of Long") << longArray() << 8192 + 3 << false;
    QTest::newRow("array of String") << Variant::array(lx::vbString, {{1, 1}}) << 8192 + 8 << false;
    // Variant::list makes an array of Variant elements, code 8192 + 12.
    QTest::newRow("array of Variant") << Variant::list({Variant(1)}) << 8192 + 12 << false;
}

void tst_Variant::typeCodes()
{
    QFETCH(Variant, value);
    QFETCH(int, type);
    QFETCH(bool, number);
    // The type is cast to int so that the row's plain number checks the code itself.
    QCOMPARE(static_cast<int>(value.type()), type);
    QCOMPARE(value.isNumber(), number);
    // Each predicate is checked against the code. For example, isArray must hold exactly for codes
    // from 8192 up.
    QCOMPARE(value.isArray(), type >= 8192);
    QCOMPARE(value.isEmpty(), type == 0);
    QCOMPARE(value.isNull(), type == 1);
    QCOMPARE(value.isString(), type == 8);
    QCOMPARE(value.isDate(), type == 7);
    QCOMPARE(value.isObject(), type == 9);
}

// --- conversions -----------------------------------------------------------------------------

namespace {
// A success row. Error 0 tells conversions() to compare the result with expected.
void addConversion(const char *name, const Variant &input, lx::VarType target, const Variant &expected,
                   const QString &locale = u"it"_s)
{
    // The column order here matches the addColumn calls in conversions_data.
    QTest::newRow(name) << locale << input << target << expected << 0;
}

// A failure row. The expected value is left Empty and is never looked at when the error is
// non-zero.
void addConversionError(const char *name, const Variant &input, lx::VarType target, int error,
                        const QString &locale = u"it"_s)
{
    // An Empty expected value goes in so that every row fills all five columns.
    QTest::newRow(name) << locale << input << target << Variant() << error;
}
} // namespace

void tst_Variant::conversions_data()
{
    using namespace lx;
    // The locale name is resolved by localeNamed when the row runs, so the locale is set per row
    // rather than per test.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Variant>("input");
    QTest::addColumn<lx::VarType>("target");
    QTest::addColumn<Variant>("expected");
    QTest::addColumn<int>("error");

    // CInt: round half to even, 16-bit range.
    addConversion("CInt 2.5 rounds to even 2", Variant(2.5), vbInteger, integer(2));
    // 3.5 lies halfway between 3 and 4, and the even neighbour 4 wins.
    addConversion("CInt 3.5 rounds to even 4", Variant(3.5), vbInteger, integer(4));
    addConversion("CInt -2.5 rounds to even -2", Variant(-2.5), vbInteger, integer(-2));
    addConversion("CInt -3.5 rounds to even -4", Variant(-3.5), vbInteger, integer(-4));
    // 0.5 lies halfway between 0 and 1, and the even neighbour 0 wins.
    addConversion("CInt 0.5 rounds to 0", Variant(0.5), vbInteger, integer(0));
    addConversion("CInt 2.6 rounds up", Variant(2.6), vbInteger, integer(3));
    // 32767.4 rounds down to 32767, the largest 16-bit value.
    addConversion("CInt 32767.4 is the largest", Variant(32767.4), vbInteger, integer(32767));
    // 32767.5 rounds to its even neighbour 32768, one above the 16-bit range. This shows rounding
    // happens before the range check.
    addConversionError("CInt 32767.5 overflows", Variant(32767.5), vbInteger, err::Overflow);
    // -32768.5 lies halfway between -32769 and -32768. The even neighbour -32768 still fits.
    addConversion("CInt -32768.5 rounds to even -32768", Variant(-32768.5), vbInteger, integer(-32768));
    // -32768.6 rounds to -32769, one below the 16-bit range.
    addConversionError("CInt -32768.6 overflows", Variant(-32768.6), vbInteger, err::Overflow);
    addConversionError("CInt Long 40000 overflows", Variant(40000), vbInteger, err::Overflow);
    addConversion("CInt Empty is 0", Variant(), vbInteger, integer(0));
    // True converts to -1 here and in the CDbl, CCur and CDate rows below.
    addConversion("CInt True is -1", Variant(true), vbInteger, integer(-1));
    // currency(25000) is 2.5, which rounds to even 2. Currency follows the same rounding as
    // doubles.
    addConversion("CInt currency 2.5 rounds to even", currency(25000), vbInteger, integer(2));
    // Under Italian, "12,5" reads as 12.5, which rounds to even 12.
    addConversion("CInt Italian decimal text", text(u"12,5"), vbInteger, integer(12));
    // Under Italian, the point is grouping, so "1.234" is 1234, not 1.234.
    addConversion("CInt Italian grouped text", text(u"1.234"), vbInteger, integer(1234));
    // Serial 100.5 is halfway between 100 and 101 and rounds to even 100.
    addConversion("CInt date is its rounded serial", Variant::date(100.5), vbInteger, integer(100));
    // 45657.75 rounds to 45658, which is above 32767.
    addConversionError("CInt date beyond 16 bits overflows", Variant::date(45657.75), vbInteger, err::Overflow);
    // Null gives InvalidUseOfNull. Objects, arrays and error values give TypeMismatch instead.
    addConversionError("CInt Null", Variant::null(), vbInteger, err::InvalidUseOfNull);
    addConversionError("CInt text abc", text(u"abc"), vbInteger, err::TypeMismatch);
    // Empty text is not zero: it raises TypeMismatch, while Empty itself converts to 0.
    addConversionError("CInt empty text", text(u""), vbInteger, err::TypeMismatch);
    addConversionError("CInt object", collection(), vbInteger, err::TypeMismatch);
    addConversionError("CInt Nothing", Variant::nothing(), vbInteger, err::TypeMismatch);
    addConversionError("CInt array", longArray(), vbInteger, err::TypeMismatch);
    // An error value is not converted to its code; it raises TypeMismatch.
    addConversionError("CInt error value", Variant::error(5), vbInteger, err::TypeMismatch);

    // CLng: 32-bit range; currency rounds exactly.
    addConversionError("CLng 2147483647.5 overflows", Variant(2147483647.5), vbLong, err::Overflow);
    // -2147483648.5 rounds to even -2147483648, which is exactly the 32-bit minimum.
    addConversion("CLng -2147483648.5 rounds to even", Variant(-2147483648.5), vbLong,
                  Variant(std::numeric_limits<std::int32_t>::min()));
    // Scaled 25000 is 2.5, and the halfway case goes to the even neighbour 2.
    addConversion("CLng currency 2.5 to 2", currency(25000), vbLong, Variant(2));
    // Scaled 35000 is 3.5, which goes to the even neighbour 4.
    addConversion("CLng currency 3.5 to 4", currency(35000), vbLong, Variant(4));
    addConversion("CLng currency -2.5 to -2", currency(-25000), vbLong, Variant(-2));
    addConversion("CLng currency -3.5 to -4", currency(-35000), vbLong, Variant(-4));
    // Scaled -5000 is -0.5, which rounds to even 0.
    addConversion("CLng currency -0.5 to 0", currency(-5000), vbLong, Variant(0));
    // Scaled 5001 is 0.5001, just above half, so it rounds up to 1. The halfway test works on the
    // scaled integer, with no double rounding.
    addConversion("CLng currency 0.5001 to 1", currency(5001), vbLong, Variant(1));
    // The scaled value 2147483648 * 10000 is the amount 2147483648, one above the 32-bit maximum.
    addConversionError("CLng currency overflows", currency(2147483648LL * 10000), vbLong, err::Overflow);
    addConversion("CLng decimal 2.5 to 2", decimal(u"2.5"), vbLong, Variant(2));
    // The same 45657.75 that overflows CInt rounds to 45658 and fits in a Long.
    addConversion("CLng date 18:00 rounds to next day", Variant::date(45657.75), vbLong, Variant(45658));
    // Hex text is read as a 16-bit signed value when it fits in four digits. &HFFFF is therefore
    // -1, while &H10 is 16.
    addConversion("CLng hex text FFFF is -1", text(u"&HFFFF"), vbLong, Variant(-1));
    addConversion("CLng hex text 10 is 16", text(u"&H10"), vbLong, Variant(16));
    // Null raises InvalidUseOfNull for Long as well as for Integer.
    addConversionError("CLng Null", Variant::null(), vbLong, err::InvalidUseOfNull);

    // CByte: 0-255.
    addConversion("CByte 254.5 rounds to even", Variant(254.5), vbByte, byte(254));
    // 255.5 rounds to even 256, one above the byte range.
    addConversionError("CByte 255.5 overflows", Variant(255.5), vbByte, err::Overflow);
    // -0.5 rounds to even 0, which fits, while -0.6 rounds to -1, below the byte range.
    addConversion("CByte -0.5 rounds to 0", Variant(-0.5), vbByte, byte(0));
    addConversionError("CByte -0.6 overflows", Variant(-0.6), vbByte, err::Overflow);
    // Blanks around the number are skipped before reading.
    addConversion("CByte text", text(u" 255 "), vbByte, byte(255));

    // CSng.
    addConversion("CSng of a double", Variant(0.1), vbSingle, Variant(0.1f));
    // Text for a Single is read under the locale, like CDbl.
    addConversion("CSng Italian text", text(u"1,5"), vbSingle, Variant(1.5f));
    // 1e39 is beyond the largest float (about 3.4e38), so it overflows rather than becoming
    // infinity.
    addConversionError("CSng overflows", Variant(1e39), vbSingle, err::Overflow);
    // Null raises InvalidUseOfNull for Single too.
    addConversionError("CSng Null", Variant::null(), vbSingle, err::InvalidUseOfNull);

    // CDbl: text under the locale.
    addConversion("CDbl Italian decimal comma", text(u"1,5"), vbDouble, Variant(1.5));
    // Point grouping and comma decimals together: "1.234,5" is 1234.5.
    addConversion("CDbl Italian grouping and decimals", text(u"1.234,5"), vbDouble, Variant(1234.5));
    // The Italian point is grouping, so "1.5" reads as 15.
    addConversion("CDbl Italian point is grouping", text(u"1.5"), vbDouble, Variant(15.0));
    // The same text "1.5" reads as 1.5 under English.
    addConversion("CDbl English decimal point", text(u"1.5"), vbDouble, Variant(1.5), u"en"_s);
    // Under English, the comma is grouping and the point is the decimal separator.
    addConversion("CDbl English grouping and decimals", text(u"1,234.5"), vbDouble, Variant(1234.5), u"en"_s);
    // Under English, a comma after the decimal point is grouping in the fraction, which is
    // refused.
    addConversionError("CDbl English rejects Italian text", text(u"1.234,5"), vbDouble, err::TypeMismatch, u"en"_s);
    // Blanks around the text and a leading sign are both accepted.
    addConversion("CDbl blanks and sign", text(u"  -3,5 "), vbDouble, Variant(-3.5));
    // Parentheses make the number negative; so does a trailing minus on the next row.
    addConversion("CDbl parentheses are negative", text(u"(5)"), vbDouble, Variant(-5.0));
    addConversion("CDbl trailing minus", text(u"5-"), vbDouble, Variant(-5.0));
    // The euro sign is accepted as the Italian currency symbol, with a blank before the digits.
    addConversion("CDbl currency symbol", text(u"€ 1.234,50"), vbDouble, Variant(1234.5));
    // An exponent with e is accepted: "1e3" is 1000.
    addConversion("CDbl exponent", text(u"1e3"), vbDouble, Variant(1000.0));
    // D is accepted as an exponent letter just like E: "1D2" is 100.
    addConversion("CDbl exponent D", text(u"1D2"), vbDouble, Variant(100.0));
    // CDbl reads hex text with the same 16-bit sign rule as CLng.
    addConversion("CDbl hex text", text(u"&HFFFF"), vbDouble, Variant(-1.0));
    addConversion("CDbl True is -1", Variant(true), vbDouble, Variant(-1.0));
    addConversion("CDbl False is 0", Variant(false), vbDouble, Variant(0.0));
    addConversion("CDbl Empty is 0", Variant(), vbDouble, Variant(0.0));
    // Scaled 12345 becomes 1.2345.
    addConversion("CDbl currency", currency(12345), vbDouble, Variant(1.2345));
    // A negative date serial comes back unchanged as the double -1.25.
    addConversion("CDbl negative date serial", Variant::date(-1.25), vbDouble, Variant(-1.25));
    addConversion("CDbl byte", byte(200), vbDouble, Variant(200.0));
    addConversionError("CDbl text abc", text(u"abc"), vbDouble, err::TypeMismatch);
    addConversionError("CDbl empty text", text(u""), vbDouble, err::TypeMismatch);
    // Only one decimal separator is allowed: "1,2,3" has two.
    addConversionError("CDbl two decimal commas", text(u"1,2,3"), vbDouble, err::TypeMismatch);
    addConversionError("CDbl Null", Variant::null(), vbDouble, err::InvalidUseOfNull);
    // An error value is not a number to CDbl.
    addConversionError("CDbl error value", Variant::error(5), vbDouble, err::TypeMismatch);

    // CCur: four decimals, exact from text and decimals, round half to even.
    addConversion("CCur rounds to four decimals", Variant(1.23456), vbCurrency, currency(12346));
    // 0.1 gives exactly scaled 1000.
    addConversion("CCur of 0.1 is exact", Variant(0.1), vbCurrency, currency(1000));
    // Text goes to currency without a double in between. "1,00005" is scaled 10000.5, which rounds
    // to even 10000.
    addConversion("CCur text half rounds to even down", text(u"1,00005"), vbCurrency, currency(10000));
    // "1,00015" is scaled 10001.5, which rounds to even 10002.
    addConversion("CCur text half rounds to even up", text(u"1,00015"), vbCurrency, currency(10002));
    // "0,00025" is scaled 2.5, which rounds to even 2.
    addConversion("CCur text half 0,00025 to even", text(u"0,00025"), vbCurrency, currency(2));
    // All 19 digits of the 64-bit maximum survive. A double's 53-bit mantissa could not hold that
    // value exactly.
    addConversion("CCur text keeps all digits of the maximum", text(u"922337203685477,5807"), vbCurrency,
                  currency(std::numeric_limits<std::int64_t>::max()));
    // The most negative 64-bit value, written with four decimals.
    addConversion("CCur text minimum", text(u"-922337203685477,5808"), vbCurrency,
                  currency(std::numeric_limits<std::int64_t>::min()));
    // One step of 0.0001 above the maximum raises Overflow instead of wrapping around.
    addConversionError("CCur text above the maximum", text(u"922337203685477,5808"), vbCurrency, err::Overflow);
    // This double scaled by 10000 reaches 2^63, which does not fit in a signed 64-bit value.
    addConversionError("CCur double at 2^63 overflows", Variant(922337203685477.6), vbCurrency, err::Overflow);
    addConversionError("CCur huge double overflows", Variant(1e300), vbCurrency, err::Overflow);
    // The Italian point is grouping: "1.5" is 15, which is scaled 150000.
    addConversion("CCur Italian point is grouping", text(u"1.5"), vbCurrency, currency(150000));
    // "1.234,5678" is 1234.5678, which is scaled 12345678 with no rounding.
    addConversion("CCur Italian grouping and decimals", text(u"1.234,5678"), vbCurrency, currency(12345678));
    addConversion("CCur English decimal point", text(u"1.5"), vbCurrency, currency(15000), u"en"_s);
    // Under English, the comma is grouping, so "1,5" is 15.
    addConversion("CCur English comma is grouping", text(u"1,5"), vbCurrency, currency(150000), u"en"_s);
    // The symbol and parentheses together give -2.5, which is scaled -25000.
    addConversion("CCur currency symbol and parentheses", text(u"(€ 2,50)"), vbCurrency, currency(-25000));
    // "1,5e3" is 1500, which is scaled 15000000.
    addConversion("CCur exponent text", text(u"1,5e3"), vbCurrency, currency(15000000));
    // Decimal 0.00005 is scaled 0.5, which rounds to even 0.
    addConversion("CCur decimal half to even down", decimal(u"0.00005"), vbCurrency, currency(0));
    // Decimal 0.00015 is scaled 1.5, which rounds to even 2.
    addConversion("CCur decimal half to even up", decimal(u"0.00015"), vbCurrency, currency(2));
    // True is -1, which is scaled -10000.
    addConversion("CCur True", Variant(true), vbCurrency, currency(-10000));
    addConversionError("CCur text abc", text(u"abc"), vbCurrency, err::TypeMismatch);
    addConversionError("CCur Null", Variant::null(), vbCurrency, err::InvalidUseOfNull);

    // CDec.
    addConversion("CDec Italian text", text(u"0,1"), vbDecimal, decimal(u"0.1"));
    addConversion("CDec Italian point is grouping", text(u"1.5"), vbDecimal, decimal(u"15"));
    // All 28 decimal places of the text are kept.
    addConversion("CDec keeps 28 decimals of text", text(u"0,0000000000000000000000000001"), vbDecimal,
                  decimal(u"0.0000000000000000000000000001"));
    // The largest mantissa, 2^96 - 1, is accepted whole.
    addConversion("CDec largest text", text(u"79228162514264337593543950335"), vbDecimal,
                  decimal(u"79228162514264337593543950335"));
    // A double becomes a decimal through 15 significant digits, so 0.1 is exactly 0.1 and not its
    // full binary expansion.
    addConversion("CDec double to 15 digits", Variant(0.1), vbDecimal, decimal(u"0.1"));
    // Scaled 15000 is 1.5.
    addConversion("CDec currency", currency(15000), vbDecimal, decimal(u"1.5"));
    addConversion("CDec Long", Variant(-7), vbDecimal, decimal(u"-7"));
    // 1e29 exceeds the 96-bit mantissa (about 7.9e28) at scale 0.
    addConversionError("CDec double beyond 96 bits", Variant(1e29), vbDecimal, err::Overflow);
    addConversionError("CDec text abc", text(u"abc"), vbDecimal, err::TypeMismatch);

    // CBool.
    addConversion("CBool True text", text(u"True"), vbBoolean, Variant(true));
    // The Italian word is accepted regardless of case and surrounding blanks.
    addConversion("CBool Vero text any case", text(u" vero "), vbBoolean, Variant(true));
    addConversion("CBool Falso text", text(u"Falso"), vbBoolean, Variant(false));
    // Number text goes through its value: "0" is False.
    addConversion("CBool zero text", text(u"0"), vbBoolean, Variant(false));
    // 0,5 is non-zero, so it is True. There is no rounding to 0 first.
    addConversion("CBool number text", text(u"0,5"), vbBoolean, Variant(true));
    // Empty converts to False.
    addConversion("CBool Empty", Variant(), vbBoolean, Variant(false));
    addConversion("CBool double 0", Variant(0.0), vbBoolean, Variant(false));
    // Any non-zero value is True, however small.
    addConversion("CBool small double", Variant(0.25), vbBoolean, Variant(true));
    addConversion("CBool currency 0", currency(0), vbBoolean, Variant(false));
    // A decimal 0.1 is non-zero and so True.
    addConversion("CBool decimal 0.1", decimal(u"0.1"), vbBoolean, Variant(true));
    // Empty text is neither a word nor a number, so it raises TypeMismatch.
    addConversionError("CBool empty text", text(u""), vbBoolean, err::TypeMismatch);
    addConversionError("CBool text abc", text(u"abc"), vbBoolean, err::TypeMismatch);
    addConversionError("CBool Null", Variant::null(), vbBoolean, err::InvalidUseOfNull);
    addConversionError("CBool object", collection(), vbBoolean, err::TypeMismatch);

    // CDate.
    addConversion("CDate Italian text", text(u"31/12/2024"), vbDate, Variant::date(days(2024, 12, 31)));
    // 18:00 adds 0.75 of a day.
    addConversion("CDate text with time", text(u"31/12/2024 18:00"), vbDate, Variant::date(days(2024, 12, 31) + 0.75));
    // The same date in English month/day/year order.
    addConversion("CDate English text", text(u"12/31/2024"), vbDate, Variant::date(days(2024, 12, 31)), u"en"_s);
    // Number text is taken as a serial: Italian "45657,5" is serial 45657.5.
    addConversion("CDate number text is a serial", text(u"45657,5"), vbDate, Variant::date(45657.5));
    addConversion("CDate double", Variant(45657.25), vbDate, Variant::date(45657.25));
    // A negative serial is a valid date.
    addConversion("CDate negative serial", Variant(-1.25), vbDate, Variant::date(-1.25));
    // The lowest serial in these rows that still converts.
    addConversion("CDate first day at noon", Variant(-657434.5), vbDate, Variant::date(-657434.5));
    // A serial below the range raises Overflow, not TypeMismatch.
    addConversionError("CDate before the first day", Variant(-657435.0), vbDate, err::Overflow);
    addConversionError("CDate after the last day", Variant(1e10), vbDate, err::Overflow);
    // True is -1, one day before serial 0 (30 December 1899).
    addConversion("CDate True is 29 December 1899", Variant(true), vbDate, Variant::date(-1));
    addConversionError("CDate text abc", text(u"abc"), vbDate, err::TypeMismatch);
    // A day that does not exist in the month makes the text no date, so it raises TypeMismatch.
    addConversionError("CDate 31 February", text(u"31/02/2024"), vbDate, err::TypeMismatch);
    addConversionError("CDate Null", Variant::null(), vbDate, err::InvalidUseOfNull);

    // CStr under the locale.
    addConversion("CStr Italian decimal comma", Variant(1.5), vbString, text(u"1,5"));
    addConversion("CStr English decimal point", Variant(1.5), vbString, text(u"1.5"), u"en"_s);
    // 0.1 + 0.2 is not exactly 0.3 in binary, but writing 15 significant digits gives "0,3".
    addConversion("CStr double with 15 digits", Variant(0.1 + 0.2), vbString, text(u"0,3"));
    // Large doubles switch to exponent form with an explicit sign, "1E+20".
    addConversion("CStr large double in exponent form", Variant(1e20), vbString, text(u"1E+20"));
    // Negative zero prints without a sign.
    addConversion("CStr negative zero", Variant(-0.0), vbString, text(u"0"));
    // A Single is written with 7 significant digits, so 0.1f prints as "0,1".
    addConversion("CStr single with 7 digits", Variant(0.1f), vbString, text(u"0,1"));
    addConversion("CStr Long", Variant(42), vbString, text(u"42"));
    addConversion("CStr Integer", integer(-7), vbString, text(u"-7"));
    addConversion("CStr Byte", byte(255), vbString, text(u"255"));
    // Scaled 15000 is 1.5, and the trailing zeros of the four decimals are dropped.
    addConversion("CStr currency drops trailing zeros", currency(15000), vbString, text(u"1,5"));
    addConversion("CStr currency zero", currency(0), vbString, text(u"0"));
    // Scaled -5000 is -0.5, written with its leading zero.
    addConversion("CStr negative currency below one", currency(-5000), vbString, text(u"-0,5"));
    addConversion("CStr decimal", decimal(u"-0.05"), vbString, text(u"-0,05"));
    addConversion("CStr True", Variant(true), vbString, text(u"True"));
    // Empty converts to empty text, while Null raises an error.
    addConversion("CStr Empty", Variant(), vbString, text(u""));
    // An error value is written as the word Error followed by its code.
    addConversion("CStr error value", Variant::error(2042), vbString, text(u"Error 2042"));
    // A whole serial prints the date only, in day/month/year order with a four-digit year.
    addConversion("CStr date only", Variant::date(days(2024, 12, 31)), vbString, text(u"31/12/2024"));
    // A fraction of 0.25 adds the time 06:00:00 with seconds.
    addConversion("CStr date and time", Variant::date(days(2024, 12, 31) + 0.25), vbString, text(u"31/12/2024 06:00:00"));
    // A serial between 0 and 1 prints as time only: 0.5 is noon.
    addConversion("CStr time only", Variant::date(0.5), vbString, text(u"12:00:00"));
    // Serial 0 prints as midnight rather than as 30/12/1899.
    addConversion("CStr serial 0 is midnight", Variant::date(0), vbString, text(u"00:00:00"));
    // -1.25 is day -1, 29/12/1899, and its fraction counts forward from midnight: 0.25 is 06:00.
    addConversion("CStr negative serial", Variant::date(-1.25), vbString, text(u"29/12/1899 06:00:00"));
    // In English, the hour has no leading zero and uses the 12-hour clock with PM: 0.75 is 6:00:00
    // PM.
    addConversion("CStr English date and time", Variant::date(days(2024, 12, 31) + 0.75), vbString,
                  text(u"12/31/2024 6:00:00 PM"), u"en"_s);
    // Null raises InvalidUseOfNull for String too.
    addConversionError("CStr Null", Variant::null(), vbString, err::InvalidUseOfNull);
    addConversionError("CStr object", collection(), vbString, err::TypeMismatch);
    addConversionError("CStr array", longArray(), vbString, err::TypeMismatch);

    // Other targets.
    addConversion("CVErr of a number", Variant(5), vbError, Variant::error(5));
    addConversion("error value stays", Variant::error(2042), vbError, Variant::error(2042));
    // A Variant target returns the input unchanged, kind included.
    addConversion("Variant keeps the value", currency(1), vbVariant, currency(1));
    // A number cannot become an object.
    addConversionError("object from a number", Variant(5), vbObject, err::TypeMismatch);
}

void tst_Variant::conversions()
{
    QFETCH(QString, locale);
    QFETCH(Variant, input);
    QFETCH(lx::VarType, target);
    QFETCH(Variant, expected);
    QFETCH(int, error);

    // The locale is set before converting, since text reading and writing depend on it.
    lx::Locale::setCurrent(localeNamed(locale));
    if (error != 0) {
        // On an error row, the result is thrown away and only the raised number is checked.
        QCOMPARE(errorOf([&] { static_cast<void>(input.convertTo(target)); }), error);
        return;
    }
    Variant result;
    // Success is checked first, so an unexpected error shows its number instead of a comparison
    // against Empty.
    QCOMPARE(errorOf([&] { result = input.convertTo(target); }), 0);
    // On failure, both sides print through lx::toString with their type codes.
    QCOMPARE(result, expected);
}

void tst_Variant::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    // Exact halves go to the even neighbour; 0.5 goes to 0.
    QTest::newRow("0.5 to 0") << 0.5 << 0.0;
    QTest::newRow("1.5 to 2") << 1.5 << 2.0;
    QTest::newRow("2.5 to 2") << 2.5 << 2.0;
    QTest::newRow("3.5 to 4") << 3.5 << 4.0;
    QTest::newRow("-2.5 to -2") << -2.5 << -2.0;
    QTest::newRow("-3.5 to -4") << -3.5 << -4.0;
    // Values just off half round normally: 2.4999 goes down and 2.5001 goes up.
    QTest::newRow("2.4999 down") << 2.4999 << 2.0;
    QTest::newRow("2.5001 up") << 2.5001 << 3.0;
    QTest::newRow("whole stays") << 7.0 << 7.0;
}

void tst_Variant::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(double, expected);
    // roundHalfEven works on a plain double and returns a double.
    QCOMPARE(lx::roundHalfEven(value), expected);
}

// --- Decimal ---------------------------------------------------------------------------------

void tst_Variant::decimalParse_data()
{
    // Decimal::parse is given raw text with no locale. Only a point is a separator.
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("valid");
    // expected is the value written back with a point.
    QTest::addColumn<QString>("expected");  // toString with a point
    // scale is the number of digits after the point that the parsed value keeps.
    QTest::addColumn<int>("scale");

    QTest::newRow("fraction") << u"0.1"_s << true << u"0.1"_s << 1;
    // Trailing zeros are kept: "-12.340" has scale 3 and writes back the same.
    QTest::newRow("trailing zeros kept") << u"-12.340"_s << true << u"-12.340"_s << 3;
    QTest::newRow("plus sign") << u"+5"_s << true << u"5"_s << 0;
    // Text with no integer digits is accepted and writes back with a leading 0.
    QTest::newRow("no integer digits") << u".5"_s << true << u"0.5"_s << 1;
    // A point with no digits after it gives scale 0.
    QTest::newRow("point without decimals") << u"5."_s << true << u"5"_s << 0;
    // The largest mantissa, 2^96 - 1, at scale 0.
    QTest::newRow("largest mantissa") << u"79228162514264337593543950335"_s << true
                                      << u"79228162514264337593543950335"_s << 0;
    QTest::newRow("28 decimals") << u"0.0000000000000000000000000001"_s << true
                                 << u"0.0000000000000000000000000001"_s << 28;
    // The 29th decimal is a half, so the 28th digit goes to even 2.
    QTest::newRow("29th decimal rounds half to even")
        << u"0.00000000000000000000000000015"_s << true << u"0.0000000000000000000000000002"_s << 28;
    // 2^96 is one above the largest mantissa, so parsing fails.
    QTest::newRow("2^96 does not fit") << u"79228162514264337593543950336"_s << false << QString() << 0;
    // Comma, exponent and blanks are all refused. These are forms that CDec text accepts under the
    // locale.
    QTest::newRow("comma") << u"1,5"_s << false << QString() << 0;
    // A null QString takes the same path as empty text.
    QTest::newRow("empty") << QString() << false << QString() << 0;
    QTest::newRow("point alone") << u"."_s << false << QString() << 0;
    QTest::newRow("sign alone") << u"-"_s << false << QString() << 0;
    QTest::newRow("exponent") << u"1e3"_s << false << QString() << 0;
    QTest::newRow("two points") << u"1.2.3"_s << false << QString() << 0;
    QTest::newRow("blank") << u" 1"_s << false << QString() << 0;
}

void tst_Variant::decimalParse()
{
    QFETCH(QString, input);
    QFETCH(bool, valid);
    QFETCH(QString, expected);
    QFETCH(int, scale);

    // An empty optional means the text was refused.
    const std::optional<lx::Decimal> d = lx::Decimal::parse(input);
    QCOMPARE(d.has_value(), valid);
    if (!valid)
        return;
    QCOMPARE(d->toString(), expected);
    QCOMPARE(d->scale, scale);
    // The separator passed to toString takes the place of the point.
    QCOMPARE(d->toString(QLatin1Char(',')), QString(expected).replace(QLatin1Char('.'), QLatin1Char(',')));
    // The double from the decimal must equal QString's own reading of the written text.
    QCOMPARE(d->toDouble(), expected.toDouble());
}

void tst_Variant::decimalFromDouble_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("error");

    // fromDouble keeps 15 significant digits, so 0.1 gives the short decimal 0.1.
    QTest::newRow("0.1") << 0.1 << u"0.1"_s << 0;
    QTest::newRow("123.456") << 123.456 << u"123.456"_s << 0;
    QTest::newRow("-2.5") << -2.5 << u"-2.5"_s << 0;
    QTest::newRow("zero") << 0.0 << u"0"_s << 0;
    // One third gives exactly fifteen 3s after the point.
    QTest::newRow("one third to 15 digits") << 1.0 / 3.0 << u"0.333333333333333"_s << 0;
    // 1e20 is whole and fits the 96-bit mantissa.
    QTest::newRow("1e20 is whole") << 1e20 << u"100000000000000000000"_s << 0;
    // 1e-30 lies beyond 28 decimals and becomes 0 rather than failing.
    QTest::newRow("tiny rounds to zero") << 1e-30 << u"0"_s << 0;
    // 1e29 exceeds the largest mantissa, and infinity overflows too.
    QTest::newRow("1e29 overflows") << 1e29 << QString() << lx::err::Overflow;
    QTest::newRow("infinity overflows") << std::numeric_limits<double>::infinity() << QString() << lx::err::Overflow;
}

void tst_Variant::decimalFromDouble()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QFETCH(int, error);

    // d is only read when no error was raised.
    lx::Decimal d;
    QCOMPARE(errorOf([&] { d = lx::Decimal::fromDouble(value); }), error);
    if (error == 0)
        QCOMPARE(d.toString(), expected);
}

void tst_Variant::decimalEquality_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("equal");

    // Equality compares values, not scales: 1.50 equals 1.5.
    QTest::newRow("same value, other scale") << u"1.50"_s << u"1.5"_s << true;
    // Zero is equal to zero at any scale.
    QTest::newRow("zero at any scale") << u"0.000"_s << u"0"_s << true;
    QTest::newRow("different") << u"1.5"_s << u"1.6"_s << false;
    QTest::newRow("sign matters") << u"-1"_s << u"1"_s << false;
    // Comparing the largest scale-0 value with a step at scale 28 needs a wide alignment of the
    // two values.
    QTest::newRow("largest against smallest step")
        << u"79228162514264337593543950335"_s << u"0.0000000000000000000000000001"_s << false;
    // The same digits at scale 0 and at scale 28 are different values.
    QTest::newRow("largest negative against 28 decimals")
        << u"-79228162514264337593543950335"_s << u"-7.9228162514264337593543950335"_s << false;
}

void tst_Variant::decimalEquality()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, equal);
    const lx::Decimal da = lx::Decimal::parse(a).value(), db = lx::Decimal::parse(b).value();
    // Both orders are checked, so equality must be symmetric.
    QCOMPARE(da == db, equal);
    QCOMPARE(db == da, equal);
}

// --- arrays ----------------------------------------------------------------------------------

void tst_Variant::arrayShape()
{
    // The shape is (1 To 3, -2 To 2, 0 To 0): 3 × 5 × 1 = 15 cells.
    const Variant v = Variant::array(lx::vbDouble, {{1, 3}, {-2, 2}, {0, 0}});
    // arrayValue gives a pointer only when the variant holds an array.
    const lx::Array *a = v.arrayValue();
    QVERIFY(a);
    QCOMPARE(a->dimensions(), 3);
    QCOMPARE(a->size(), std::size_t{15});
    // lbound and ubound without an argument refer to the first dimension. Dimensions are numbered
    // from 1.
    QCOMPARE(a->lbound(), 1);
    QCOMPARE(a->ubound(), 3);
    QCOMPARE(a->lbound(2), -2);
    QCOMPARE(a->ubound(2), 2);
    QCOMPARE(a->lbound(3), 0);
    QCOMPARE(a->ubound(3), 0);
    // Dimension 0 and dimension 4 (one past the third) both raise SubscriptOutOfRange.
    QCOMPARE(errorOf([&] { static_cast<void>(a->lbound(0)); }), lx::err::SubscriptOutOfRange);
    QCOMPARE(errorOf([&] { static_cast<void>(a->ubound(4)); }), lx::err::SubscriptOutOfRange);
    QCOMPARE(a->elementType(), lx::vbDouble);
}

void tst_Variant::arrayConstruction_data()
{
    // Each row gives bounds as pairs, the expected error, and the cell count on success.
    QTest::addColumn<QList<int>>("bounds");  // lower, upper per dimension
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("size");

    QTest::newRow("one dimension from 1") << QList<int>{1, 10} << 0 << 10;
    // -5 To -1 holds 5 cells.
    QTest::newRow("negative lower bound") << QList<int>{-5, -1} << 0 << 5;
    // An upper bound exactly one below the lower gives an empty dimension with 0 cells.
    QTest::newRow("empty: upper one below lower") << QList<int>{0, -1} << 0 << 0;
    // An upper bound two below the lower is refused.
    QTest::newRow("upper two below lower") << QList<int>{0, -2} << lx::err::SubscriptOutOfRange << 0;
    QTest::newRow("no dimensions") << QList<int>{} << lx::err::SubscriptOutOfRange << 0;
    // Sixty dimensions of (1 To 1) are accepted, while a sixty-first is refused.
    QList<int> sixty, sixtyOne;
    for (int i = 0; i < 60; ++i)
        sixty << 1 << 1;
    sixtyOne = sixty;
    sixtyOne << 1 << 1;
    QTest::newRow("sixty dimensions") << sixty << 0 << 1;
    QTest::newRow("sixty-one dimensions") << sixtyOne << lx::err::SubscriptOutOfRange << 0;

    // Bounds at the ends of the 32-bit range and sizes whose product does not fit: counted in
    // 64 bits, too many cells are out of memory.
    constexpr int Min = std::numeric_limits<int>::min();
    // The bounds at the limits below must be counted without 32-bit overflow.
    constexpr int Max = std::numeric_limits<int>::max();
    // Min To Min + 2 holds 3 cells.
    QTest::newRow("lower bound at the 32-bit minimum") << QList<int>{Min, Min + 2} << 0 << 3;
    QTest::newRow("upper bound at the 32-bit maximum") << QList<int>{Max - 1, Max} << 0 << 2;
    // Min To Max is 2^32 cells, which is refused as out of memory.
    QTest::newRow("whole 32-bit range") << QList<int>{Min, Max} << lx::err::OutOfMemory << 0;
    // Min + 1 To Min is empty, with the upper bound at the 32-bit minimum itself.
    QTest::newRow("empty just above the 32-bit minimum") << QList<int>{Min + 1, Min} << 0 << 0;
    // Four dimensions of 65536 cells each make 2^64 cells in total, which is refused rather than
    // wrapping to 0.
    QTest::newRow("four dimensions of 0 to 65535") << QList<int>{0, 65535, 0, 65535, 0, 65535, 0, 65535}
                                                   << lx::err::OutOfMemory << 0;
    // 100000 × 100000 is 10^10 cells, which is also refused as out of memory.
    QTest::newRow("two dimensions beyond the cell limit") << QList<int>{0, 99999, 1, 100000}
                                                          << lx::err::OutOfMemory << 0;
    // One empty dimension makes the whole product 0, so the huge dimensions around it are
    // accepted.
    QTest::newRow("an empty dimension among huge ones") << QList<int>{0, 65535, 0, 65535, 0, 65535, 1, 0, 0, 65535}
                                                        << 0 << 0;
    // Bounds 5 To 3 are reported as out of range even after dimensions whose product alone would
    // be out of memory.
    QTest::newRow("bad bounds after huge ones") << QList<int>{0, 65535, 0, 65535, 0, 65535, 0, 65535, 5, 3}
                                                << lx::err::SubscriptOutOfRange << 0;
}

void tst_Variant::arrayConstruction()
{
    QFETCH(QList<int>, bounds);
    QFETCH(int, error);
    QFETCH(int, size);
    Variant v;
    // Only Long arrays are built here. The element type does not change the checks on the bounds.
    QCOMPARE(errorOf([&] { v = Variant::array(lx::vbLong, boundsOf(bounds)); }), error);
    if (error == 0)
        QCOMPARE(v.arrayValue()->size(), static_cast<std::size_t>(size));
}

void tst_Variant::arrayZeroValues_data()
{
    QTest::addColumn<lx::VarType>("elementType");
    QTest::addColumn<Variant>("zero");

    // Each element type starts at its own zero value.
    QTest::newRow("Integer") << lx::vbInteger << integer(0);
    QTest::newRow("Long") << lx::vbLong << Variant(0);
    QTest::newRow("Single") << lx::vbSingle << Variant(0.0f);
    QTest::newRow("Double") << lx::vbDouble << Variant(0.0);
    QTest::newRow("Currency") << lx::vbCurrency << currency(0);
    QTest::newRow("Date") << lx::vbDate << Variant::date(0);
    QTest::newRow("String") << lx::vbString << text(u"");
    // Object elements start as Nothing, and Variant elements start as Empty.
    QTest::newRow("Object") << lx::vbObject << Variant::nothing();
    // Error elements start as error value 0.
    QTest::newRow("Error") << lx::vbError << Variant::error(0);
    QTest::newRow("Boolean") << lx::vbBoolean << Variant(false);
    QTest::newRow("Decimal") << lx::vbDecimal << decimal(u"0");
    QTest::newRow("Byte") << lx::vbByte << byte(0);
    QTest::newRow("Variant") << lx::vbVariant << Variant();
}

void tst_Variant::arrayZeroValues()
{
    QFETCH(lx::VarType, elementType);
    QFETCH(Variant, zero);
    // The shape (-1 To 1, 1 To 2) has 3 × 2 = 6 cells, and every one is checked.
    const Variant v = Variant::array(elementType, {{-1, 1}, {1, 2}});
    // The type code is the array code plus the element type.
    QCOMPARE(static_cast<int>(v.type()), lx::vbArray + elementType);
    const lx::Array *a = v.arrayValue();
    for (std::size_t i = 0; i < a->size(); ++i)
        QCOMPARE(a->flat(i), zero);
}

void tst_Variant::arrayIndexing_data()
{
    // Each row gives indices into the array built in arrayIndexing.
    QTest::addColumn<QList<int>>("indices");
    QTest::addColumn<int>("error");

    // The array has bounds (1 To 3, 5 To 6).
    QTest::newRow("first element") << QList<int>{1, 5} << 0;
    QTest::newRow("last element") << QList<int>{3, 6} << 0;
    QTest::newRow("below first lower bound") << QList<int>{0, 5} << lx::err::SubscriptOutOfRange;
    QTest::newRow("above first upper bound") << QList<int>{4, 5} << lx::err::SubscriptOutOfRange;
    QTest::newRow("below second lower bound") << QList<int>{1, 4} << lx::err::SubscriptOutOfRange;
    QTest::newRow("above second upper bound") << QList<int>{1, 7} << lx::err::SubscriptOutOfRange;
    // The wrong number of indices is out of range, just like a bad index.
    QTest::newRow("too few indices") << QList<int>{1} << lx::err::SubscriptOutOfRange;
    QTest::newRow("too many indices") << QList<int>{1, 5, 0} << lx::err::SubscriptOutOfRange;
}

void tst_Variant::arrayIndexing()
{
    QFETCH(QList<int>, indices);
    QFETCH(int, error);
    // set and at take a std::vector, so the row's QList is copied into one.
    const std::vector<int> idx(indices.cbegin(), indices.cend());
    // All elements start at Long 0.
    Variant v = Variant::array(lx::vbLong, {{1, 3}, {5, 6}});
    lx::Array *a = v.arrayValue();
    // set and at must raise the same error for the same indices.
    QCOMPARE(errorOf([&] { a->set(idx, Variant(77)); }), error);
    QCOMPARE(errorOf([&] { static_cast<void>(a->at(idx)); }), error);
    // After a refused write, every cell must still be 0.
    if (error == 0)
        QCOMPARE(a->at(idx), Variant(77));
    else
        for (std::size_t i = 0; i < a->size(); ++i)
            QCOMPARE(a->flat(i), Variant(0));  // a rejected write changes nothing
}

void tst_Variant::arrayStorageOrder()
{
    // The first index varies fastest in storage order.
    Variant v = Variant::array(lx::vbLong, {{0, 1}, {1, 3}});
    // Cell (i, j) holds 10 × i + j, so its value names its own indices.
    for (int j = 1; j <= 3; ++j)
        for (int i = 0; i <= 1; ++i)
            v.setAt({i, j}, Variant(10 * i + j));
    const lx::Array *a = v.arrayValue();
    // The first index varies fastest: flat position = (i - 0) + 2 × (j - 1). For example, (1, 2)
    // is at 1 + 2 = 3, which holds 12.
    const int expected[] = {1, 11, 2, 12, 3, 13};
    for (std::size_t k = 0; k < 6; ++k)
        QCOMPARE(a->flat(k), Variant(expected[k]));
    // Calling a Variant with indices reads an element, just as Array::at does.
    QCOMPARE(v({1, 2}), Variant(12));
    // flat is range-checked too: position 6 is one past the end.
    QCOMPARE(errorOf([&] { static_cast<void>(a->flat(6)); }), lx::err::SubscriptOutOfRange);
}

void tst_Variant::typedArrayStores_data()
{
    using namespace lx;
    // Each row gives an element type, the value stored into an element of that type, what is read
    // back, and any error.
    QTest::addColumn<lx::VarType>("elementType");
    QTest::addColumn<Variant>("value");
    QTest::addColumn<Variant>("stored");
    QTest::addColumn<int>("error");

    // Storing converts to the element type by the rules of the conversions rows: 2.5 becomes
    // Integer 2.
    QTest::newRow("Integer rounds half to even") << vbInteger << Variant(2.5) << integer(2) << 0;
    QTest::newRow("Integer reads Italian text") << vbInteger << text(u"12") << integer(12) << 0;
    QTest::newRow("Integer overflow") << vbInteger << Variant(40000) << Variant() << err::Overflow;
    QTest::newRow("Integer from abc") << vbInteger << text(u"abc") << Variant() << err::TypeMismatch;
    QTest::newRow("Integer from Null") << vbInteger << Variant::null() << Variant() << err::InvalidUseOfNull;
    QTest::newRow("Byte overflow") << vbByte << Variant(256) << Variant() << err::Overflow;
    // Storing into a String element writes the double under the Italian locale.
    QTest::newRow("String from a double") << vbString << Variant(1.5) << text(u"1,5") << 0;
    QTest::newRow("String from Null") << vbString << Variant::null() << Variant() << err::InvalidUseOfNull;
    QTest::newRow("Currency from a double") << vbCurrency << Variant(0.1) << currency(1000) << 0;
    QTest::newRow("Date from text") << vbDate << text(u"31/12/2024") << Variant::date(days(2024, 12, 31)) << 0;
    // A Variant element keeps Null and the exact kind of what is stored.
    QTest::newRow("Variant keeps Null") << vbVariant << Variant::null() << Variant::null() << 0;
    QTest::newRow("Variant keeps the kind") << vbVariant << currency(5) << currency(5) << 0;
    QTest::newRow("Object accepts Nothing") << vbObject << Variant::nothing() << Variant::nothing() << 0;
    // An Object element accepts Nothing but refuses a number.
    QTest::newRow("Object rejects a number") << vbObject << Variant(5) << Variant() << err::TypeMismatch;
}

void tst_Variant::typedArrayStores()
{
    QFETCH(lx::VarType, elementType);
    QFETCH(Variant, value);
    QFETCH(Variant, stored);
    QFETCH(int, error);

    Variant v = Variant::array(elementType, {{1, 2}});
    // The element's starting value is read before the write, to compare with after a refused
    // store.
    const Variant zero = v({1});
    QCOMPARE(errorOf([&] { v.setAt({1}, value); }), error);
    // A failed store leaves the element as it was.
    QCOMPARE(v({1}), error == 0 ? stored : zero);
}

void tst_Variant::arrayResize_data()
{
    // Each row gives new bounds, whether to preserve, and the expected contents in storage order.
    QTest::addColumn<QList<int>>("bounds");
    QTest::addColumn<bool>("preserve");
    QTest::addColumn<QList<int>>("expected");

    // The array starts as (1 To 5) holding 1..5.
    QTest::newRow("grow and preserve") << QList<int>{1, 8} << true << QList<int>{1, 2, 3, 4, 5, 0, 0, 0};
    // With preserve, shrinking keeps the elements that remain inside the new bounds.
    QTest::newRow("shrink and preserve") << QList<int>{1, 3} << true << QList<int>{1, 2, 3};
    QTest::newRow("same shape and preserve") << QList<int>{1, 5} << true << QList<int>{1, 2, 3, 4, 5};
    // Elements stay at their index, not their position. In 3 To 7, indices 3 to 5 keep 3, 4 and 5,
    // while 6 and 7 are new zeros.
    QTest::newRow("preserve keeps indices, not positions") << QList<int>{3, 7} << true << QList<int>{3, 4, 5, 0, 0};
    // In -1 To 2, indices -1 and 0 are new zeros, and 1 and 2 keep their values.
    QTest::newRow("lower bound below and preserve") << QList<int>{-1, 2} << true << QList<int>{0, 0, 1, 2};
    QTest::newRow("empty and preserve") << QList<int>{1, 0} << true << QList<int>{};
    // Without preserve, every element is reset to zero, even when the shape is unchanged.
    QTest::newRow("grow without preserve") << QList<int>{1, 6} << false << QList<int>{0, 0, 0, 0, 0, 0};
    QTest::newRow("same shape without preserve") << QList<int>{1, 5} << false << QList<int>{0, 0, 0, 0, 0};
}

void tst_Variant::arrayResize()
{
    QFETCH(QList<int>, bounds);
    QFETCH(bool, preserve);
    QFETCH(QList<int>, expected);

    Variant v = Variant::array(lx::vbLong, {{1, 5}});
    for (int i = 1; i <= 5; ++i)
        v.setAt({i}, Variant(i));
    lx::Array *a = v.arrayValue();
    // The resize happens in place through the array pointer, keeping the element type.
    a->resize(boundsOf(bounds), preserve);
    QCOMPARE(a->lbound(), bounds.at(0));
    QCOMPARE(a->ubound(), bounds.at(1));
    QCOMPARE(a->size(), static_cast<std::size_t>(expected.size()));
    QCOMPARE(a->elementType(), lx::vbLong);
    for (qsizetype k = 0; k < expected.size(); ++k)
        QCOMPARE(a->flat(static_cast<std::size_t>(k)), Variant(expected.at(k)));

    // A rejected shape leaves the array as it was.
    const std::size_t before = a->size();
    // 1 To -5 is more than one below the lower bound, so the shape is refused.
    QCOMPARE(errorOf([&] { a->resize({{1, -5}}, preserve); }), lx::err::SubscriptOutOfRange);
    // A refused resize keeps the old size.
    QCOMPARE(a->size(), before);
}

void tst_Variant::arrayAtTheIntegerLimits()
{
    // Indexing, storage and a preserving resize at the last indices of the 32-bit range.
    constexpr int Max = std::numeric_limits<int>::max();
    constexpr int Min = std::numeric_limits<int>::min();
    // The shape is (Max - 2 To Max, Min To Min + 1): 3 × 2 cells.
    Variant v = Variant::array(lx::vbLong, {{Max - 2, Max}, {Min, Min + 1}});
    // (Max - 2, Min) gets 1 and (Max - 1, Min) gets 2.
    for (int i = Max - 2; i <= Max - 1; ++i)
        v.setAt({i, Min}, Variant(i - (Max - 3)));
    v.setAt({Max, Min}, Variant(3));
    v.setAt({Max, Min + 1}, Variant(6));
    QCOMPARE(v({Max, Min}), Variant(3));
    // (Max, Min + 1) is at flat position 2 + 3 × 1 = 5.
    QCOMPARE(v.arrayValue()->flat(5), Variant(6));
    // Min + 2 is one past the second upper bound.
    QCOMPARE(errorOf([&] { static_cast<void>(v({Max, Min + 2})); }), lx::err::SubscriptOutOfRange);
    // Shrinking to (Max - 1 To Max, Min To Min) keeps the 2 and the 3 at their indices.
    v.arrayValue()->resize({{Max - 1, Max}, {Min, Min}}, true);
    QCOMPARE(v.arrayValue()->size(), std::size_t{2});
    QCOMPARE(v({Max - 1, Min}), Variant(2));
    QCOMPARE(v({Max, Min}), Variant(3));
    // A shape with too many cells is refused and leaves the array as it was.
    QCOMPARE(errorOf([&] { v.arrayValue()->resize({{Min, Max}}, true); }), lx::err::OutOfMemory);
    QCOMPARE(v.arrayValue()->size(), std::size_t{2});
    QCOMPARE(v({Max, Min}), Variant(3));
}

// These are compile-time checks: Variant offers no constructor for a pointer type.
void tst_Variant::pointersAreNotValues()
{
    // A pointer would otherwise become a Boolean (true) through the pointer conversion.
    QVERIFY(!(std::is_constructible_v<Variant, const void *>));
    QVERIFY(!(std::is_constructible_v<Variant, int *>));
    QVERIFY(!(std::is_constructible_v<Variant, QObject *>));
    QVERIFY(!(std::is_constructible_v<Variant, const char *>));
    QVERIFY(!(std::is_constructible_v<Variant, std::nullptr_t>));
    QVERIFY(!(std::is_convertible_v<const QString *, Variant>));
    // The values that look like pointers still are values.
    QCOMPARE(Variant(u"abc").type(), lx::vbString);
    QCOMPARE(Variant(true).type(), lx::vbBoolean);
}

void tst_Variant::arrayResizeTwoDimensions()
{
    // (1 To 2, 1 To 2) holding 10 * i + j; growing the last dimension keeps every element.
    Variant v = Variant::array(lx::vbVariant, {{1, 2}, {1, 2}});
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j)
            v.setAt({i, j}, Variant(10 * i + j));
    // Growing the last dimension with preserve keeps every existing element.
    v.arrayValue()->resize({{1, 2}, {1, 3}}, true);
    for (int i = 1; i <= 2; ++i) {
        for (int j = 1; j <= 2; ++j)
            QCOMPARE(v({i, j}), Variant(10 * i + j));
        // The added column j = 3 holds Empty.
        QCOMPARE(v({i, 3}), Variant());
    }
    // Shrinking the first dimension keeps what is still inside.
    v.arrayValue()->resize({{2, 2}, {1, 3}}, true);
    // After shrinking the first dimension to 2 To 2, row 2 keeps 21 and 22.
    QCOMPARE(v({2, 1}), Variant(21));
    QCOMPARE(v({2, 2}), Variant(22));
    // Index 1 is now below the first lower bound.
    QCOMPARE(errorOf([&] { static_cast<void>(v({1, 1})); }), lx::err::SubscriptOutOfRange);
}

void tst_Variant::arrayCopySemantics()
{
    // Each Variant holds its own array, so copies do not share elements.
    Variant original = Variant::array(lx::vbLong, {{1, 3}});
    original.setAt({1}, Variant(1));

    Variant copy = original;
    // A fresh copy compares equal to its source.
    QCOMPARE(copy, original);
    // A write through the copy does not reach the original.
    copy.setAt({1}, Variant(100));
    QCOMPARE(original({1}), Variant(1));
    QCOMPARE(copy({1}), Variant(100));
    QVERIFY(!(copy == original));

    // Writing the original after a copy leaves the copy alone too.
    Variant second = original;
    original.setAt({2}, Variant(2));
    // second was copied before the original's write, so it still holds 0.
    QCOMPARE(second({2}), Variant(0));

    // Resizing through one variant does not reach the other.
    Variant third = original;
    // A resize through a copy does not change the original's bounds.
    third.arrayValue()->resize({{1, 10}}, true);
    QCOMPARE(original.arrayValue()->ubound(), 3);

    // An array inside a variant array is copied with it.
    Variant outer = Variant::list({original});
    // Copying the outer list also copies the array inside it.
    Variant outerCopy = outer;
    // Reading element 0 gives a copy, which must be written back with setAt for the change to
    // land.
    Variant inner = outerCopy({0});
    inner.setAt({3}, Variant(33));
    outerCopy.setAt({0}, inner);
    // The outer list is untouched by the change made through outerCopy.
    QCOMPARE(outer({0})({3}), Variant(0));
    QCOMPARE(outerCopy({0})({3}), Variant(33));

    // Assignment over an existing array replaces it by a copy as well.
    Variant target = Variant::array(lx::vbLong, {{0, 0}});
    // The old one-cell array is replaced by a copy of original.
    target = original;
    target.setAt({1}, Variant(-1));
    // Writing the target afterwards does not reach original.
    QCOMPARE(original({1}), Variant(1));
}

void tst_Variant::nonArrayElementAccess()
{
    Variant v(5);
    // Indexing a Long 5 raises TypeMismatch rather than SubscriptOutOfRange.
    QCOMPARE(errorOf([&] { static_cast<void>(v({0})); }), lx::err::TypeMismatch);
    QCOMPARE(errorOf([&] { v.setAt({0}, Variant(1)); }), lx::err::TypeMismatch);
    QVERIFY(!v.arrayValue());
    // The const overload of arrayValue also gives null for a value that is not an array.
    QVERIFY(!std::as_const(v).arrayValue());
}

void tst_Variant::list()
{
    // Variant::list makes a Variant array from 0 To n - 1.
    const Variant v = Variant::list({Variant(1), text(u"a"), Variant::null()});
    QCOMPARE(static_cast<int>(v.type()), lx::vbArray + lx::vbVariant);
    QCOMPARE(v.arrayValue()->lbound(), 0);
    QCOMPARE(v.arrayValue()->ubound(), 2);
    QCOMPARE(v({0}), Variant(1));
    QCOMPARE(v({1}), text(u"a"));
    QCOMPARE(v({2}), Variant::null());

    const Variant empty = Variant::list({});
    QCOMPARE(empty.arrayValue()->size(), std::size_t{0});
    // An empty list is 0 To -1: an upper bound one below the lower.
    QCOMPARE(empty.arrayValue()->ubound(), -1);
}

// --- comparison ------------------------------------------------------------------------------

void tst_Variant::compare_data()
{
    QTest::addColumn<Variant>("a");
    QTest::addColumn<Variant>("b");
    QTest::addColumn<bool>("textCompare");
    // Results are in the form produced by compareText.
    QTest::addColumn<QString>("expected");  // "<", "=", ">", "null" or "error N"

    QTest::newRow("numbers") << Variant(1) << Variant(2.5) << false << u"<"_s;
    QTest::newRow("Long equals Double") << Variant(2) << Variant(2.0) << false << u"="_s;
    // Integer 300 and Byte 255 are compared by value.
    QTest::newRow("Integer against Byte") << integer(300) << byte(255) << false << u">"_s;
    // True is -1, which is below 0.
    QTest::newRow("True is -1") << Variant(true) << Variant(0) << false << u"<"_s;
    // A date compares with a number by its serial, while identical treats the same pair as
    // different.
    QTest::newRow("date against its serial") << Variant::date(2) << Variant(2.0) << false << u"="_s;
    // Any number is below any text, even text that would read as a larger number.
    QTest::newRow("number below numeric text") << Variant(5) << text(u"1") << false << u"<"_s;
    // Even 1e300 is below empty text.
    QTest::newRow("number below empty text") << Variant(1e300) << text(u"") << false << u"<"_s;
    QTest::newRow("date below text") << Variant::date(45657) << text(u"a") << false << u"<"_s;
    // Empty acts as 0 against numbers and as empty text against text.
    QTest::newRow("Empty as zero") << Variant() << Variant(0) << false << u"="_s;
    QTest::newRow("Empty above -1") << Variant() << Variant(-1) << false << u">"_s;
    QTest::newRow("Empty as empty text") << Variant() << text(u"") << false << u"="_s;
    QTest::newRow("Empty below text") << Variant() << text(u"a") << false << u"<"_s;
    QTest::newRow("Empty against Empty") << Variant() << Variant() << false << u"="_s;
    // Against a currency, Empty is 0, which is above -0.0001.
    QTest::newRow("Empty against currency") << Variant() << currency(-1) << false << u">"_s;
    // Binary comparison uses character codes, so lower-case "a" sorts after upper-case "B".
    QTest::newRow("binary: lower case after upper") << text(u"a") << text(u"B") << false << u">"_s;
    // Text comparison ignores case, so "a" comes before "B".
    QTest::newRow("text compare ignores case") << text(u"a") << text(u"B") << true << u"<"_s;
    QTest::newRow("text compare equal") << text(u"abc") << text(u"ABC") << true << u"="_s;
    QTest::newRow("binary: case differs") << text(u"abc") << text(u"ABC") << false << u">"_s;
    QTest::newRow("prefix first") << text(u"ab") << text(u"abc") << false << u"<"_s;
    // "10" sorts before "9" because the first characters already differ.
    QTest::newRow("digits as text") << text(u"10") << text(u"9") << false << u"<"_s;
    // Null on either side, or both, gives no result.
    QTest::newRow("Null left") << Variant::null() << Variant(1) << false << u"null"_s;
    QTest::newRow("Null right") << text(u"a") << Variant::null() << false << u"null"_s;
    QTest::newRow("Null both") << Variant::null() << Variant::null() << false << u"null"_s;
    // Objects, arrays and error values raise an error whichever side they are on.
    QTest::newRow("object") << collection() << Variant(1) << false << u"error 13"_s;
    QTest::newRow("array") << Variant(1) << longArray() << false << u"error 13"_s;
    QTest::newRow("error value") << Variant::error(5) << Variant(5) << false << u"error 13"_s;
    // Currency and decimals compare exactly, where doubles would round both sides together.
    QTest::newRow("currency exact at the top")
        << currency(std::numeric_limits<std::int64_t>::max()) << currency(std::numeric_limits<std::int64_t>::max() - 1)
        << false << u">"_s;
    // Scaled 1000 is 0.1, which equals the decimal 0.1.
    QTest::newRow("currency against decimal") << currency(1000) << decimal(u"0.1") << false << u"="_s;
    // The values differ only in the 28th decimal.
    QTest::newRow("decimal against decimal")
        << decimal(u"0.1000000000000000000000000001") << decimal(u"0.1") << false << u">"_s;
    // Comparing the largest currency with a 28-decimal step mixes two scales that are far apart.
    QTest::newRow("largest currency against smallest decimal step")
        << currency(std::numeric_limits<std::int64_t>::max()) << decimal(u"0.0000000000000000000000000001")
        << false << u">"_s;
    // The same digits at scale 0 and scale 28: the first is larger.
    QTest::newRow("largest decimal against 28 decimals")
        << decimal(u"79228162514264337593543950335") << decimal(u"7.9228162514264337593543950335")
        << false << u">"_s;
}

void tst_Variant::compare()
{
    QFETCH(Variant, a);
    QFETCH(Variant, b);
    QFETCH(bool, textCompare);
    QFETCH(QString, expected);

    // The comparison is checked in the given order first.
    QCOMPARE(compareText(a, b, textCompare), expected);
    // The mirrored comparison gives the mirrored answer.
    QString mirrored = expected;
    // Swapping the operands turns "<" into ">" and back. The "=", null and error results stay the
    // same.
    if (expected == u"<")
        mirrored = u">"_s;
    else if (expected == u">")
        mirrored = u"<"_s;
    // Errors and null must come out the same whichever side holds the offending value.
    QCOMPARE(compareText(b, a, textCompare), mirrored);
}

void tst_Variant::identical_data()
{
    QTest::addColumn<Variant>("a");
    QTest::addColumn<Variant>("b");
    QTest::addColumn<bool>("expected");

    // The same Collection is placed on both sides of the "same object" row.
    const Variant shared = collection();
    QTest::newRow("same Long") << Variant(1) << Variant(1) << true;
    // Unlike compare, identical needs the same kind, so Long 1 and Double 1 differ.
    QTest::newRow("Long and Double differ in kind") << Variant(1) << Variant(1.0) << false;
    QTest::newRow("Null equals Null") << Variant::null() << Variant::null() << true;
    QTest::newRow("Empty equals Empty") << Variant() << Variant() << true;
    // Empty, Null and empty text are all distinct from one another.
    QTest::newRow("Empty is not Null") << Variant() << Variant::null() << false;
    QTest::newRow("Empty is not empty text") << Variant() << text(u"") << false;
    // Text is compared with case, so "a" and "A" differ.
    QTest::newRow("text is case-sensitive") << text(u"a") << text(u"A") << false;
    // For decimals, the value counts and the scale does not.
    QTest::newRow("decimal scale does not matter") << decimal(u"1.0") << decimal(u"1") << true;
    QTest::newRow("date is not its serial") << Variant::date(1) << Variant(1.0) << false;
    QTest::newRow("same object") << shared << shared << true;
    // Two separate Collections differ even though both are empty.
    QTest::newRow("different objects") << collection() << collection() << false;
    QTest::newRow("Nothing equals Nothing") << Variant::nothing() << Variant::nothing() << true;
    QTest::newRow("same error code") << Variant::error(5) << Variant::error(5) << true;
    QTest::newRow("other error code") << Variant::error(5) << Variant::error(6) << false;
    // Arrays are compared by content, so two separate calls are identical.
    QTest::newRow("arrays with the same content") << longArray() << longArray() << true;
    // Arrays must also match in bounds and element type: 0 To 2 differs from 1 To 3, and Long
    // differs from Integer.
    QTest::newRow("arrays with other bounds")
        << longArray() << Variant::array(lx::vbLong, {{1, 3}}) << false;
    QTest::newRow("arrays with other element types")
        << longArray() << Variant::array(lx::vbInteger, {{0, 2}}) << false;
}

void tst_Variant::identical()
{
    QFETCH(Variant, a);
    QFETCH(Variant, b);
    QFETCH(bool, expected);
    // Both orders are checked, so identical must be symmetric.
    QCOMPARE(a.identical(b), expected);
    QCOMPARE(b.identical(a), expected);
}

// --- IsNumeric and IsDate ------------------------------------------------------------------

void tst_Variant::parseLocaleNumber_data()
{
    // Each row gives the locale, the text, whether it reads as a number, and its value. The value
    // is 0 and unused when the text is not a number.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("numeric");
    QTest::addColumn<double>("value");

    QTest::newRow("it grouping and decimals") << u"it"_s << u"1.234,5"_s << true << 1234.5;
    QTest::newRow("it two decimal commas") << u"it"_s << u"1,2,3"_s << false << 0.0;
    // Italian grouping points are accepted anywhere in the integer part: "1.2.3" is 123.
    QTest::newRow("it grouping anywhere in the integer part") << u"it"_s << u"1.2.3"_s << true << 123.0;
    // A grouping point after the decimal comma is refused.
    QTest::newRow("it grouping after the decimals") << u"it"_s << u"1,5.000"_s << false << 0.0;
    // The decimal comma may start the text, or end it on the next row.
    QTest::newRow("it decimal comma first") << u"it"_s << u",5"_s << true << 0.5;
    QTest::newRow("it trailing decimal comma") << u"it"_s << u"5,"_s << true << 5.0;
    QTest::newRow("it blanks around") << u"it"_s << u"  12  "_s << true << 12.0;
    // Blanks are allowed only around the number, not inside it.
    QTest::newRow("it blank inside") << u"it"_s << u"1 234"_s << false << 0.0;
    QTest::newRow("it leading sign") << u"it"_s << u"-5"_s << true << -5.0;
    QTest::newRow("it trailing sign") << u"it"_s << u"5-"_s << true << -5.0;
    // Only one sign is allowed, at one end of the text.
    QTest::newRow("it two signs") << u"it"_s << u"--5"_s << false << 0.0;
    QTest::newRow("it sign at both ends") << u"it"_s << u"-5-"_s << false << 0.0;
    QTest::newRow("it parentheses") << u"it"_s << u"(5)"_s << true << -5.0;
    // Parentheses already mean negative, so a sign inside them is refused.
    QTest::newRow("it parentheses and sign") << u"it"_s << u"(-5)"_s << false << 0.0;
    QTest::newRow("it currency symbol before") << u"it"_s << u"€ 1.234,50"_s << true << 1234.5;
    // The currency symbol may come before or after the number.
    QTest::newRow("it currency symbol after") << u"it"_s << u"1.234,50 €"_s << true << 1234.5;
    // The symbol alone is not a number.
    QTest::newRow("it currency symbol alone") << u"it"_s << u"€"_s << false << 0.0;
    QTest::newRow("it exponent") << u"it"_s << u"1,5e3"_s << true << 1500.0;
    // A D exponent can be negative: "1D-2" is 0.01.
    QTest::newRow("it exponent D") << u"it"_s << u"1D-2"_s << true << 0.01;
    QTest::newRow("it exponent without digits") << u"it"_s << u"1e"_s << false << 0.0;
    // An exponent beyond the double range makes the text not numeric, rather than infinity.
    QTest::newRow("it exponent overflow") << u"it"_s << u"1e999"_s << false << 0.0;
    QTest::newRow("it hex") << u"it"_s << u"&HFF"_s << true << 255.0;
    // Four hex digits are read as a signed 16-bit value, so "&HFFFF" is -1 while "&HFF" is 255.
    QTest::newRow("it hex 16-bit is signed") << u"it"_s << u"&HFFFF"_s << true << -1.0;
    // &O introduces octal: 17 octal is 15.
    QTest::newRow("it octal") << u"it"_s << u"&O17"_s << true << 15.0;
    QTest::newRow("it bad hex digit") << u"it"_s << u"&HFG"_s << false << 0.0;
    QTest::newRow("it bad octal digit") << u"it"_s << u"&O8"_s << false << 0.0;
    // Hex beyond 32 bits is refused.
    QTest::newRow("it hex beyond 32 bits") << u"it"_s << u"&H100000000"_s << false << 0.0;
    QTest::newRow("it ampersand alone") << u"it"_s << u"&"_s << false << 0.0;
    QTest::newRow("it letters") << u"it"_s << u"abc"_s << false << 0.0;
    QTest::newRow("it number then letters") << u"it"_s << u"12abc"_s << false << 0.0;
    QTest::newRow("it empty") << u"it"_s << QString() << false << 0.0;
    // Text of blanks only is not a number, just like empty text.
    QTest::newRow("it blanks only") << u"it"_s << u"   "_s << false << 0.0;
    QTest::newRow("it separator alone") << u"it"_s << u","_s << false << 0.0;
    QTest::newRow("en decimal point") << u"en"_s << u"1.5"_s << true << 1.5;
    QTest::newRow("en grouping and decimals") << u"en"_s << u"1,234.5"_s << true << 1234.5;
    // Under English, commas are grouping anywhere in the integer part.
    QTest::newRow("en commas are grouping") << u"en"_s << u"1,2,3"_s << true << 123.0;
    // Italian-style text is refused under English.
    QTest::newRow("en Italian text") << u"en"_s << u"1.234,5"_s << false << 0.0;
    // The dollar sign is the English currency symbol.
    QTest::newRow("en currency symbol") << u"en"_s << u"$1,234.50"_s << true << 1234.5;
    // The euro sign is not the English currency symbol.
    QTest::newRow("en euro is no currency symbol") << u"en"_s << u"€ 5"_s << false << 0.0;
}

void tst_Variant::parseLocaleNumber()
{
    QFETCH(QString, locale);
    QFETCH(QString, input);
    QFETCH(bool, numeric);
    QFETCH(double, value);

    lx::Locale::setCurrent(localeNamed(locale));
    // An empty optional means the text is not a number.
    const std::optional<double> n = lx::parseLocaleNumber(input);
    QCOMPARE(n.has_value(), numeric);
    if (numeric)
        QCOMPARE(*n, value);
    // IsNumeric on a String must agree with parseLocaleNumber for every row.
    QCOMPARE(lx::IsNumeric(Variant(input)), numeric);
}

void tst_Variant::isNumericKinds_data()
{
    QTest::addColumn<Variant>("value");
    QTest::addColumn<bool>("numeric");

    // Empty is numeric, while Null is not.
    QTest::newRow("Empty") << Variant() << true;
    QTest::newRow("Null") << Variant::null() << false;
    QTest::newRow("Integer") << integer(1) << true;
    QTest::newRow("Double") << Variant(1.5) << true;
    QTest::newRow("Currency") << currency(1) << true;
    QTest::newRow("Decimal") << decimal(u"1") << true;
    QTest::newRow("Byte") << byte(1) << true;
    // Boolean is numeric.
    QTest::newRow("Boolean") << Variant(true) << true;
    // A Date is not numeric even though it holds a serial.
    QTest::newRow("Date") << Variant::date(45657) << false;
    QTest::newRow("error value") << Variant::error(5) << false;
    QTest::newRow("object") << collection() << false;
    // Objects, arrays and error values are not numeric.
    QTest::newRow("array") << longArray() << false;
}

void tst_Variant::isNumericKinds()
{
    QFETCH(Variant, value);
    QFETCH(bool, numeric);
    QCOMPARE(lx::IsNumeric(value), numeric);
}

void tst_Variant::isDate_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("serial");

    // 31 December 2024, the date most rows read.
    const double dec31 = days(2024, 12, 31);
    QTest::newRow("it day/month/year") << u"it"_s << u"31/12/2024"_s << true << dec31;
    QTest::newRow("it 31 February") << u"it"_s << u"31/02/2024"_s << false << 0.0;
    // 29 February is valid only in a leap year.
    QTest::newRow("it 29 February of a leap year") << u"it"_s << u"29/02/2024"_s << true << days(2024, 2, 29);
    QTest::newRow("it 29 February of another year") << u"it"_s << u"29/02/2023"_s << false << 0.0;
    // Month 13 cannot be read either way round.
    QTest::newRow("it month 13") << u"it"_s << u"13/13/2024"_s << false << 0.0;
    // 31 cannot be a month, so the first two numbers swap and the text reads as 31 December.
    QTest::newRow("it impossible month swaps with day") << u"it"_s << u"12/31/2024"_s << true << dec31;
    // Two-digit years 00 to 29 fall in the 2000s, and 30 and above in the 1900s: 29 is 2029 and 30
    // is 1930.
    QTest::newRow("it two-digit year 24") << u"it"_s << u"31/12/24"_s << true << dec31;
    QTest::newRow("it two-digit year 30") << u"it"_s << u"1/1/30"_s << true << days(1930, 1, 1);
    QTest::newRow("it two-digit year 29") << u"it"_s << u"1/1/29"_s << true << days(2029, 1, 1);
    // The year-first form with dashes is also accepted under Italian.
    QTest::newRow("it year first") << u"it"_s << u"2024-12-31"_s << true << dec31;
    QTest::newRow("it dots") << u"it"_s << u"31.12.2024"_s << true << dec31;
    // Full and short Italian month names are accepted.
    QTest::newRow("it month name") << u"it"_s << u"31 dicembre 2024"_s << true << dec31;
    QTest::newRow("it short month name") << u"it"_s << u"31 dic 2024"_s << true << dec31;
    // English month names are accepted under Italian too.
    QTest::newRow("it English month name") << u"it"_s << u"December 31, 2024"_s << true << dec31;
    // A leading weekday name is skipped.
    QTest::newRow("it day name is skipped") << u"it"_s << u"martedì 31 dicembre 2024"_s << true << dec31;
    // Month and year alone give the first day of the month.
    QTest::newRow("it month and year") << u"it"_s << u"dicembre 2024"_s << true << days(2024, 12, 1);
    // With no year, the year comes from the clock fixed in initTestCase, which is 2030.
    QTest::newRow("it no year takes this year") << u"it"_s << u"31/12"_s << true << days(2030, 12, 31);
    QTest::newRow("it date and time") << u"it"_s << u"31/12/2024 18:00"_s << true << dec31 + 0.75;
    // Time alone gives a fraction of a day: 06:00 is 0.25.
    QTest::newRow("it time only") << u"it"_s << u"06:00"_s << true << 0.25;
    QTest::newRow("it time with seconds") << u"it"_s << u"12:00:00"_s << true << 0.5;
    // 6:00 PM is 18:00, or 0.75.
    QTest::newRow("it time with PM") << u"it"_s << u"6:00 PM"_s << true << 0.75;
    // 12 AM is midnight, or 0.
    QTest::newRow("it 12 AM is midnight") << u"it"_s << u"12:00 AM"_s << true << 0.0;
    QTest::newRow("it hour 25") << u"it"_s << u"25:00"_s << false << 0.0;
    QTest::newRow("it minute 60") << u"it"_s << u"12:60"_s << false << 0.0;
    // An hour above 12 cannot take PM.
    QTest::newRow("it hour 13 with PM") << u"it"_s << u"13:00 PM"_s << false << 0.0;
    // PM needs a time before it.
    QTest::newRow("it PM without time") << u"it"_s << u"31/12/2024 PM"_s << false << 0.0;
    QTest::newRow("it unknown word") << u"it"_s << u"31/12/2024 xyz"_s << false << 0.0;
    // A single number is not date text, even though CDate reads "45657,5" as a serial.
    QTest::newRow("it one number") << u"it"_s << u"2024"_s << false << 0.0;
    QTest::newRow("it a serial is no date text") << u"it"_s << u"45000"_s << false << 0.0;
    // Four numbers are one too many for a date.
    QTest::newRow("it four numbers") << u"it"_s << u"1/2/3/4"_s << false << 0.0;
    QTest::newRow("it letters") << u"it"_s << u"abc"_s << false << 0.0;
    QTest::newRow("it empty") << u"it"_s << QString() << false << 0.0;
    QTest::newRow("en month/day/year") << u"en"_s << u"12/31/2024"_s << true << dec31;
    // Under English, the first number is the month; under Italian, it is the day.
    QTest::newRow("en first number is the month") << u"en"_s << u"1/2/2024"_s << true << days(2024, 1, 2);
    QTest::newRow("it first number is the day") << u"it"_s << u"1/2/2024"_s << true << days(2024, 2, 1);
    // English date and time with seconds and PM.
    QTest::newRow("en date and time") << u"en"_s << u"12/31/2024 6:00:00 PM"_s << true << dec31 + 0.75;
}

void tst_Variant::isDate()
{
    QFETCH(QString, locale);
    QFETCH(QString, input);
    QFETCH(bool, valid);
    QFETCH(double, serial);

    lx::Locale::setCurrent(localeNamed(locale));
    // IsDate on the text must match the row.
    QCOMPARE(lx::IsDate(Variant(input)), valid);
    if (valid)
        QCOMPARE(Variant(input).toDate(), serial);
    else if (!lx::IsNumeric(Variant(input)))
        QCOMPARE(errorOf([&] { static_cast<void>(Variant(input).toDate()); }), lx::err::TypeMismatch);
}

// --- object slot -----------------------------------------------------------------------------

void tst_Variant::objectSlot()
{
    auto items = std::make_shared<lx::Collection>();
    const Variant v = Variant::object(items);
    // objectValue gives back the same shared pointer that was stored.
    QVERIFY(v.objectValue() == items);
    QVERIFY(!v.isNothing());
    // A Collection object is not a QObject, so qobjectValue is null.
    QVERIFY(!v.qobjectValue());

    // A copy refers to the same object.
    const Variant copy = v;
    // Both copies refer to one Collection, so an Add made through the copy is counted in items.
    std::dynamic_pointer_cast<lx::Collection>(copy.objectValue())->Add(Variant(1));
    QCOMPARE(items->Count(), 1);

    // A control held by QPointer turns into Nothing when it is destroyed.
    auto *control = new QObject;
    // Variant::qobject keeps a non-owning reference, and the test deletes the object itself.
    const Variant held = Variant::qobject(control);
    QCOMPARE(held.qobjectValue(), control);
    QVERIFY(!held.isNothing());
    delete control;
    // Once the QObject is deleted, the variant reads as Nothing.
    QVERIFY(held.isNothing());
    QVERIFY(!held.qobjectValue());

    QVERIFY(Variant::nothing().isNothing());
    QVERIFY(!Variant(1).isNothing());
    // A Long has no object, so objectValue is null.
    QVERIFY(!Variant(1).objectValue());
    QCOMPARE(Variant::error(2042).errorCode(), 2042);
    // errorCode is 0 for a value that is not an error, even a Long with the same number.
    QCOMPARE(Variant(2042).errorCode(), 0);
}

void tst_Variant::dateTextAsQtWritesIt_data()
{
    // Each row is a locale whose short date format is checked.
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("Italian") << QLocale(QLocale::Italian, QLocale::Italy);
    QTest::newRow("English, United States") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
    QTest::newRow("Japanese") << QLocale(QLocale::Japanese, QLocale::Japan);
    // This locale writes its own digits instead of ASCII digits.
    QTest::newRow("Arabic, Egypt (own digits)") << QLocale(QLocale::Arabic, QLocale::Egypt);
    // The C locale writes month abbreviations.
    QTest::newRow("C (month abbreviations)") << QLocale::c();
    QTest::newRow("English, United Kingdom") << QLocale(QLocale::English, QLocale::UnitedKingdom);
}

// A date's text is the locale's short date with a four-digit year, as QLocale writes it, for
// random days from year 100 to 9999 (some of them written by the variant itself).
void tst_Variant::dateTextAsQtWritesIt()
{
    QFETCH(QLocale, locale);
    // The Variant writes dates under the current lx locale, so it is set to the row's locale.
    lx::Locale::setCurrent(locale);
    // Some short formats have only a two-digit year, and those become four-digit. For example,
    // "dd/MM/yy" becomes "dd/MM/yyyy".
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(u"yyyy"_s))
        format.replace(u"yy"_s, u"yyyy"_s);
    // The fixed seed makes every run check the same days.
    QRandomGenerator random(1216);
    // The serial range runs from 1 January 100 to 31 December 9999.
    const int first = int(lx::date::serial(100, 1, 1));
    const int last = int(lx::date::serial(9999, 12, 31));
    for (int i = 0; i < 3000; ++i) {
        // The first 1000 days come from year 1000 on, and the other 2000 from the whole range.
        const int serial = i < 1000 ? random.bounded(int(lx::date::serial(1000, 1, 1)), last + 1)
                                    : random.bounded(first, last + 1);
        // lx::date::split turns the serial into year, month and day. QDate and QLocale then write
        // the expected text apart from the Variant.
        const lx::date::Parts p = lx::date::split(serial);
        const QString expected = locale.toString(QDate(p.year, p.month, p.day), format);
        // The Variant's own text for a whole-day serial must match QLocale's text exactly.
        QCOMPARE(lx::Variant::date(serial).toString(), expected);
    }
}

// QTEST_GUILESS_MAIN builds a main on QCoreApplication with no GUI. The .moc include that follows
// supplies the meta-object code for the Q_OBJECT class declared in this file.
QTEST_GUILESS_MAIN(tst_Variant)
#include "tst_variant.moc"
