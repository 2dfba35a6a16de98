// Tests of the leading-number rule (Val) and of valComma: blanks skipped anywhere, point as the
// only decimal separator, exponents with E or D, "&H"/"&O" integers, and the failure-free ValComma.
#include "platform/core/error.h"
#include "platform/core/locale.h"
#include "platform/core/numread.h"
#include "platform/core/variant.h"

#include <QObject>
#include <QTest>

#include <limits>
#include <memory>

using namespace Qt::StringLiterals;
using lx::Variant;

namespace {

// The lx::Error number the action raises; 0 when it raises none.
template <typename Action>
int errorOf(Action &&action)
{
    // Only lx::Error is caught. Any other exception leaves errorOf and fails the test as an
    // unexpected throw.
    try {
        action();
    } catch (const lx::Error &e) {
        return e.Number();
    }
    return 0;
}

const QLocale Italian(QLocale::Italian, QLocale::Italy);
const QLocale English(QLocale::English, QLocale::UnitedStates);

} // namespace

// Checks leadingNumber under two locales to show it ignores them. Checks valComma against values
// of several Variant kinds.
class tst_NumRead : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void leadingNumber_data();
    void leadingNumber();
    void valComma_data();
    void valComma();
};

// With Italian in force, a comma would be the decimal separator, so a point-only reading cannot
// come from the locale.
void tst_NumRead::initTestCase()
{
    lx::Locale::setCurrent(Italian);
}

void tst_NumRead::cleanupTestCase()
{
    lx::Locale::resetFromEnvironment();
}

void tst_NumRead::leadingNumber_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<double>("expected");
    QTest::addColumn<int>("error");

    // Decimals and blanks.
    QTest::newRow("point decimals") << u"1.5"_s << 1.5 << 0;
    // The comma ends the number, so "1,5" reads as 1.
    QTest::newRow("comma is no decimal separator") << u"1,5"_s << 1.0 << 0;
    // Blanks between digits are skipped, so "1 000" reads as one number, 1000.
    QTest::newRow("blank inside digits") << u"1 000"_s << 1000.0 << 0;
    QTest::newRow("tabs and line feeds skipped") << u"\t1\n2 3"_s << 123.0 << 0;
    // Tabs and line feeds are skipped, but a carriage return ends the number: "1\r2" gives 1.
    QTest::newRow("carriage return stops") << u"1\r2"_s << 1.0 << 0;
    QTest::newRow("leading blanks, sign, trailing text") << u"  -3.5xyz"_s << -3.5 << 0;
    QTest::newRow("blank between sign and digits") << u"- 3"_s << -3.0 << 0;
    QTest::newRow("plus sign") << u"+7"_s << 7.0 << 0;
    QTest::newRow("second point stops") << u"1.2.3"_s << 1.2 << 0;
    QTest::newRow("no integer digits") << u".5"_s << 0.5 << 0;
    QTest::newRow("negative without integer digits") << u"-.5"_s << -0.5 << 0;
    QTest::newRow("trailing point") << u"5."_s << 5.0 << 0;
    QTest::newRow("letters only") << u"abc"_s << 0.0 << 0;
    QTest::newRow("empty") << QString() << 0.0 << 0;
    QTest::newRow("point alone") << u"."_s << 0.0 << 0;
    QTest::newRow("sign alone") << u"-"_s << 0.0 << 0;
    // Only one sign is read. The second "-" ends the number before any digit, giving 0.
    QTest::newRow("two signs") << u"--1"_s << 0.0 << 0;
    QTest::newRow("sign after digits stops") << u"1-2"_s << 1.0 << 0;
    QTest::newRow("digits after letters are not read") << u"a1"_s << 0.0 << 0;

    // Exponents.
    QTest::newRow("exponent E") << u"1e3"_s << 1000.0 << 0;
    QTest::newRow("exponent D") << u"1D2"_s << 100.0 << 0;
    QTest::newRow("exponent lower-case d") << u"2.5d1"_s << 25.0 << 0;
    QTest::newRow("negative exponent") << u"15E-1"_s << 1.5 << 0;
    // Blanks are skipped around the exponent letter and its sign, so this reads as 1e+2 = 100.
    QTest::newRow("exponent with blanks") << u"1 e + 2"_s << 100.0 << 0;
    // An exponent letter with no digits after it is dropped, and the mantissa keeps its value.
    QTest::newRow("exponent without digits is ignored") << u"7e"_s << 7.0 << 0;
    QTest::newRow("exponent sign without digits") << u"7e-x"_s << 7.0 << 0;
    QTest::newRow("exponent after the point") << u"1.e2"_s << 100.0 << 0;
    QTest::newRow("exponent without mantissa digits") << u"e5"_s << 0.0 << 0;
    // 1e400 is too large for a double and raises Overflow. 1e-400 below just becomes 0 with no
    // error.
    QTest::newRow("exponent overflow") << u"1e400"_s << 0.0 << lx::err::Overflow;
    QTest::newRow("exponent underflow is 0") << u"1e-400"_s << 0.0 << 0;

    // Hexadecimal and octal integers.
    QTest::newRow("hex 10") << u"&H10"_s << 16.0 << 0;
    QTest::newRow("hex lower case") << u"&hff"_s << 255.0 << 0;
    // The rows show the rule: a value that fits in 16 bits is read as a signed 16-bit number (FFFF
    // is -1, 8000 is -32768). A larger value up to 32 bits is read as a signed 32-bit number
    // (10000 is 65536, FFFFFFFF is -1). Anything beyond 32 bits raises Overflow.
    QTest::newRow("hex FFFF is a 16-bit -1") << u"&HFFFF"_s << -1.0 << 0;
    QTest::newRow("hex 8000 is the lowest 16-bit value") << u"&H8000"_s << -32768.0 << 0;
    QTest::newRow("hex 7FFF") << u"&H7FFF"_s << 32767.0 << 0;
    QTest::newRow("hex 10000 needs 32 bits") << u"&H10000"_s << 65536.0 << 0;
    QTest::newRow("hex FFFFFFFF is a 32-bit -1") << u"&HFFFFFFFF"_s << -1.0 << 0;
    QTest::newRow("hex 80000000") << u"&H80000000"_s << -2147483648.0 << 0;
    QTest::newRow("hex beyond 32 bits") << u"&H100000000"_s << 0.0 << lx::err::Overflow;
    QTest::newRow("hex stops at a non-digit") << u"&H1G"_s << 1.0 << 0;
    QTest::newRow("hex without digits") << u"&H"_s << 0.0 << 0;
    QTest::newRow("hex after blanks") << u"  &H10"_s << 16.0 << 0;
    QTest::newRow("octal with O") << u"&O17"_s << 15.0 << 0;
    // An "&" followed directly by digits is read as octal: 17 is 1*8 + 7 = 15.
    QTest::newRow("octal with ampersand alone") << u"&17"_s << 15.0 << 0;
    QTest::newRow("octal stops at 8") << u"&O178"_s << 15.0 << 0;
    // Octal 177777 is 65535, which fits in 16 bits and so reads as -1.
    QTest::newRow("octal 177777 is a 16-bit -1") << u"&O177777"_s << -1.0 << 0;
    QTest::newRow("octal without digits") << u"&8"_s << 0.0 << 0;
    // A sign before "&" is not applied to an &-prefixed number. The result is 0.
    QTest::newRow("sign before ampersand") << u"-&H10"_s << 0.0 << 0;
}

void tst_NumRead::leadingNumber()
{
    QFETCH(QString, input);
    QFETCH(double, expected);
    QFETCH(int, error);

    double result = 0;
    QCOMPARE(errorOf([&] { result = lx::leadingNumber(input); }), error);
    // result is assigned only when leadingNumber returns, so it is compared only for rows that
    // expect no error.
    if (error == 0)
        QCOMPARE(result, expected);

    // The rule does not depend on the locale.
    lx::Locale::setCurrent(English);
    double english = 0;
    QCOMPARE(errorOf([&] { english = lx::leadingNumber(input); }), error);
    lx::Locale::setCurrent(Italian);
    QCOMPARE(english, result);
}

void tst_NumRead::valComma_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Variant>("value");
    QTest::addColumn<double>("expected");

    // Unlike leadingNumber, valComma accepts the comma as a decimal separator, and it also accepts
    // the point.
    QTest::newRow("comma decimals") << u"it"_s << Variant(u"1,5") << 1.5;
    QTest::newRow("point decimals") << u"it"_s << Variant(u"1.5") << 1.5;
    QTest::newRow("blank grouping") << u"it"_s << Variant(u"1 000") << 1000.0;
    QTest::newRow("second comma stops") << u"it"_s << Variant(u"1,5,3") << 1.5;
    // The point is taken as the decimal separator, and the comma after it is a second separator
    // that ends the number. The result is 1.234, not the 1234.5 that parseLocaleNumber gives.
    QTest::newRow("Italian grouping stops at the second separator") << u"it"_s << Variant(u"1.234,5") << 1.234;
    QTest::newRow("letters") << u"it"_s << Variant(u"abc") << 0.0;
    QTest::newRow("hex") << u"it"_s << Variant(u"&H10") << 16.0;
    // Where leadingNumber raises Overflow, valComma gives 0 instead.
    QTest::newRow("hex overflow gives 0") << u"it"_s << Variant(u"&H100000000") << 0.0;
    QTest::newRow("exponent overflow gives 0") << u"it"_s << Variant(u"1e400") << 0.0;
    QTest::newRow("Null") << u"it"_s << Variant::null() << 0.0;
    QTest::newRow("Empty") << u"it"_s << Variant() << 0.0;
    // A double is returned as it is, whichever locale is in force.
    QTest::newRow("Italian double") << u"it"_s << Variant(2.5) << 2.5;
    QTest::newRow("English double") << u"en"_s << Variant(2.5) << 2.5;
    QTest::newRow("negative double") << u"it"_s << Variant(-0.125) << -0.125;
    QTest::newRow("large double") << u"it"_s << Variant(1.5e20) << 1.5e20;
    QTest::newRow("Long") << u"it"_s << Variant(7) << 7.0;
    // Currency{12345} must read as 1.2345, that is 12345 divided by 10000.
    QTest::newRow("currency") << u"it"_s << Variant(lx::Currency{12345}) << 1.2345;
    // An object or an array gives 0 rather than raising an error.
    QTest::newRow("object gives 0") << u"it"_s << Variant::nothing() << 0.0;
    QTest::newRow("array gives 0") << u"it"_s << Variant::list({Variant(1)}) << 0.0;
}

void tst_NumRead::valComma()
{
    QFETCH(QString, locale);
    QFETCH(Variant, value);
    QFETCH(double, expected);

    // Sets the row's locale for the call, then restores Italian so the next row starts from the
    // locale set in initTestCase.
    lx::Locale::setCurrent(locale == u"en" ? English : Italian);
    QCOMPARE(lx::valComma(value), expected);
    lx::Locale::setCurrent(Italian);
}

QTEST_GUILESS_MAIN(tst_NumRead)
#include "tst_numread.moc"
