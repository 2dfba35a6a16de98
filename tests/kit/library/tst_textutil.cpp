// Tests of LxCtrl's text, number and key-filter utilities, and of the printer whose font
// measures the widths of SplitPrtText and ResizePrtText.
#include "kit/library/lxctrl.h"

#include "platform/core/error.h"
#include "platform/core/locale.h"
#include "platform/core/variant.h"
#include "platform/host/printer.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;
using lx::host::Printer;

Q_DECLARE_METATYPE(lx::Variant)

namespace {

// The number of the lx::Error the call raises; 0 when it raises none.
template <typename Call>
int errorOf(Call &&call)
{
    try {
        call();
    } catch (const lx::Error &e) {
        return e.Number();
    }
    return 0;
}

// Makes line breaks, tabs and NULs visible in failure messages.
QString visible(QString text)
{
    text.replace(u"\r"_s, u"<CR>"_s).replace(u"\n"_s, u"<LF>"_s).replace(u"\t"_s, u"<TAB>"_s);
    text.replace(QChar(0), u"<NUL>"_s);
    return text;
}

QStringList visible(const QStringList &lines)
{
    QStringList out;
    for (const QString &l : lines)
        out << visible(l);
    return out;
}

// The lines of a SplitPrtText result, after checking that it is a text array from 0.
QStringList linesOf(const lx::Variant &result)
{
    const lx::Array *a = result.arrayValue();
    if (!a || a->elementType() != lx::vbString || a->dimensions() != 1 || a->lbound() != 0)
        return {u"<not a text array from 0>"_s};
    QStringList out;
    for (int i = 0; i <= a->ubound(); ++i)
        out << a->at({i}).toString();
    return out;
}

lx::Variant int16(int v)
{
    return lx::Variant(static_cast<std::int16_t>(v));
}

lx::Variant int32(int v)
{
    return lx::Variant(static_cast<std::int32_t>(v));
}

// Advance widths of Arial (and of Liberation Sans, metric-compatible with it) in font units of
// a 2048-unit em, converted to twips at a size in points: one point is 20 twips.
double arialTwips(double units, double points)
{
    return units * points * 20.0 / 2048.0;
}

// A width limit in twips: the printer width of a reference text (rounded up, so that the
// reference itself fits) plus an adjustment.
qint32 limitOf(const QString &reference, int extra = 0)
{
    return static_cast<qint32>(std::ceil(Printer::textWidth(reference))) + extra;
}

QLocale italian()
{
    return QLocale(QLocale::Italian, QLocale::Italy);
}

} // namespace

class tst_TextUtil : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void strSubst_data();
    void strSubst();
    void substCrLf_data();
    void substCrLf();
    void substParam_data();
    void substParam();
    void substParamNeedsArray();
    void inStr_data();
    void inStr();
    void inStrCountOverflows();
    void leftIf_data();
    void leftIf();
    void isLower_data();
    void isLower();
    void isLowerOfEmptyFails();
    void nullSubst_data();
    void nullSubst();
    void nullTrim_data();
    void nullTrim();

    void printerWidth_data();
    void printerWidth();
    void printerFontSettings();
    void splitPrtText_data();
    void splitPrtText();
    void resizePrtText_data();
    void resizePrtText();
    void printErrors();

    void val_data();
    void val();
    void currencyNum_data();
    void currencyNum();
    void isInteger_data();
    void isInteger();
    void isIntegerErrors_data();
    void isIntegerErrors();
    void swap();
    void getUserLocaleInfo_data();
    void getUserLocaleInfo();

    void isNumericKey_data();
    void isNumericKey();
    void isNumericKeyBadCaret();
    void keyPressChange_data();
    void keyPressChange();

private:
    std::unique_ptr<LxKit::LxCtrl> m_lib;
};

void tst_TextUtil::initTestCase()
{
    lx::Locale::setCurrent(italian());
}

void tst_TextUtil::init()
{
    m_lib = std::make_unique<LxKit::LxCtrl>();
    Printer::reset();
}

void tst_TextUtil::cleanup()
{
    m_lib.reset();
    Printer::reset();
    lx::Locale::setCurrent(italian());
}

// --- Text ------------------------------------------------------------------------------------

void tst_TextUtil::strSubst_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("subst");
    QTest::addColumn<QString>("expected");

    QTest::newRow("every occurrence") << u"a-b-c"_s << u"-"_s << u"+"_s << u"a+b+c"_s;
    QTest::newRow("empty search keeps source") << u"abc"_s << QString() << u"x"_s << u"abc"_s;
    QTest::newRow("inserted text not rescanned") << u"aa"_s << u"a"_s << u"aa"_s << u"aaaa"_s;
    QTest::newRow("no overlap, left to right") << u"aaa"_s << u"aa"_s << u"b"_s << u"ba"_s;
    QTest::newRow("case sensitive") << u"Abab"_s << u"ab"_s << u"x"_s << u"Abx"_s;
    QTest::newRow("empty replacement deletes") << u"a, b, c"_s << u", "_s << QString() << u"abc"_s;
    QTest::newRow("absent search") << u"abc"_s << u"z"_s << u"y"_s << u"abc"_s;
    QTest::newRow("empty source") << QString() << u"a"_s << u"b"_s << QString();
}

void tst_TextUtil::strSubst()
{
    QFETCH(QString, source);
    QFETCH(QString, search);
    QFETCH(QString, subst);
    QFETCH(QString, expected);
    QCOMPARE(m_lib->StrSubst(source, search, subst), expected);
}

void tst_TextUtil::substCrLf_data()
{
    QTest::addColumn<lx::Variant>("text");
    QTest::addColumn<QString>("subst");
    QTest::addColumn<QString>("expected");

    QTest::newRow("CR LF pair gives two copies") << lx::Variant(u"\r\n"_s) << u"|"_s << u"||"_s;
    QTest::newRow("lone CR and lone LF") << lx::Variant(u"a\rb\nc"_s) << u" "_s << u"a b c"_s;
    QTest::newRow("empty replacement joins") << lx::Variant(u"a\r\nb"_s) << QString() << u"ab"_s;
    QTest::newRow("longer replacement") << lx::Variant(u"a\r\nb"_s) << u"<br>"_s << u"a<br><br>b"_s;
    QTest::newRow("tab kept") << lx::Variant(u"a\tb"_s) << u"|"_s << u"a\tb"_s;
    QTest::newRow("Null is empty") << lx::Variant::null() << u"|"_s << QString();
    QTest::newRow("Empty is empty") << lx::Variant() << u"|"_s << QString();
    QTest::newRow("number as locale text") << lx::Variant(1.5) << u"|"_s << u"1,5"_s;
}

void tst_TextUtil::substCrLf()
{
    QFETCH(lx::Variant, text);
    QFETCH(QString, subst);
    QFETCH(QString, expected);
    QCOMPARE(visible(m_lib->SubstCrLf(text, subst)), visible(expected));
}

void tst_TextUtil::substParam_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<lx::Variant>("params");
    QTest::addColumn<QString>("expected");

    using lx::Variant;
    QTest::newRow("empty key means ?") << u"a=? and b=?"_s << QString() << Variant::list({int32(1), Variant(u"x"_s)})
                                       << u"a=1 and b=x"_s;
    QTest::newRow("fewer elements keep the other markers") << u"? ? ?"_s << QString() << Variant::list({int32(1)})
                                                           << u"1 ? ?"_s;
    QTest::newRow("surplus elements ignored") << u"f(?)"_s << QString() << Variant::list({int32(1), int32(2)})
                                              << u"f(1)"_s;
    QTest::newRow("key in a value taken by the next element") << u"?-"_s << QString()
                                                              << Variant::list({Variant(u"a?"_s), Variant(u"b"_s)})
                                                              << u"ab-"_s;
    QTest::newRow("number in locale format") << u"x=?"_s << QString() << Variant::list({Variant(1.5)}) << u"x=1,5"_s;
    QTest::newRow("Null inserts nothing") << u"[?]"_s << QString() << Variant::list({Variant::null()}) << u"[]"_s;
    QTest::newRow("own one-character key") << u"a=# b=?"_s << u"#"_s << Variant::list({int32(7)}) << u"a=7 b=?"_s;
    QTest::newRow("longer key replaced whole") << u"id=:p or id=:p"_s << u":p"_s
                                               << Variant::list({int32(1), int32(2)}) << u"id=1 or id=2"_s;
    QTest::newRow("no marker") << u"plain"_s << QString() << Variant::list({int32(1)}) << u"plain"_s;
    QTest::newRow("empty array") << u"a=?"_s << QString() << Variant::array(lx::vbVariant, {{0, -1}}) << u"a=?"_s;

    Variant fromOne = Variant::array(lx::vbVariant, {{1, 2}});
    fromOne.setAt({1}, Variant(u"uno"_s));
    fromOne.setAt({2}, Variant(u"due"_s));
    QTest::newRow("array from 1") << u"? e ?"_s << QString() << fromOne << u"uno e due"_s;

    // The last element on the last 32-bit index, markers left after it.
    constexpr int Max = std::numeric_limits<int>::max();
    Variant atTheEnd = Variant::array(lx::vbVariant, {{Max - 1, Max}});
    atTheEnd.setAt({Max - 1}, Variant(u"uno"_s));
    atTheEnd.setAt({Max}, Variant(u"due"_s));
    QTest::newRow("array ending at the 32-bit maximum") << u"? ? ?"_s << QString() << atTheEnd << u"uno due ?"_s;
}

void tst_TextUtil::substParam()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(lx::Variant, params);
    QFETCH(QString, expected);
    QCOMPARE(m_lib->SubstParam(text, key, params), expected);
}

void tst_TextUtil::substParamNeedsArray()
{
    QCOMPARE(errorOf([&] { (void)m_lib->SubstParam(u"a=?"_s, QString(), lx::Variant(u"x"_s)); }), lx::err::TypeMismatch);
}

void tst_TextUtil::inStr_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("last");

    QTest::newRow("overlapping hits") << u"aaa"_s << u"aa"_s << 2 << 2;
    QTest::newRow("separate hits") << u"abcabc"_s << u"bc"_s << 2 << 5;
    QTest::newRow("case sensitive") << u"aAa"_s << u"a"_s << 2 << 3;
    QTest::newRow("absent") << u"abc"_s << u"x"_s << 0 << 0;
    QTest::newRow("search longer than text") << u"ab"_s << u"abc"_s << 0 << 0;
    QTest::newRow("empty text") << QString() << u"a"_s << 0 << 0;
    QTest::newRow("empty search found at every position") << u"abc"_s << QString() << 3 << 3;
    QTest::newRow("both empty") << QString() << QString() << 0 << 0;
}

void tst_TextUtil::inStr()
{
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(int, count);
    QFETCH(int, last);
    QCOMPARE(m_lib->InStrCount(text, search), count);
    QCOMPARE(m_lib->InStrR(text, search), last);
}

void tst_TextUtil::inStrCountOverflows()
{
    // The count is a 16-bit number: 32767 hits fit, one more is an overflow.
    QCOMPARE(m_lib->InStrCount(QString(32767, u'a'), u"a"_s), 32767);
    QCOMPARE(errorOf([&] { (void)m_lib->InStrCount(QString(32768, u'a'), u"a"_s); }), lx::err::Overflow);
    QCOMPARE(m_lib->InStrR(QString(40000, u'a'), u"a"_s), 40000);
}

void tst_TextUtil::leftIf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QString>("expected");

    QTest::newRow("part before the first") << u"key=value=x"_s << u"="_s << u"key"_s;
    QTest::newRow("absent gives whole text") << u"abc"_s << u";"_s << u"abc"_s;
    QTest::newRow("empty delimiter gives empty") << u"abc"_s << QString() << QString();
    QTest::newRow("delimiter at start") << u"=abc"_s << u"="_s << QString();
    QTest::newRow("longer delimiter") << u"a::b::c"_s << u"::"_s << u"a"_s;
    QTest::newRow("case sensitive") << u"abXc"_s << u"x"_s << u"abXc"_s;
}

void tst_TextUtil::leftIf()
{
    QFETCH(QString, text);
    QFETCH(QString, delimiter);
    QFETCH(QString, expected);
    QCOMPARE(m_lib->LeftIf(text, delimiter), expected);
}

void tst_TextUtil::isLower_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");

    QTest::newRow("lower letter") << u"abc"_s << true;
    QTest::newRow("upper letter") << u"Abc"_s << false;
    QTest::newRow("only the first character counts") << u"aBC"_s << true;
    QTest::newRow("digit counts as lower") << u"1A"_s << true;
    QTest::newRow("punctuation counts as lower") << u".A"_s << true;
    QTest::newRow("blank counts as lower") << u" A"_s << true;
    QTest::newRow("accented lower") << u"àB"_s << true;
    QTest::newRow("accented upper") << u"Èb"_s << false;
}

void tst_TextUtil::isLower()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(m_lib->IsLower(text), expected);
}

void tst_TextUtil::isLowerOfEmptyFails()
{
    QCOMPARE(errorOf([&] { (void)m_lib->IsLower(QString()); }), lx::err::InvalidCall);
}

void tst_TextUtil::nullSubst_data()
{
    QTest::addColumn<lx::Variant>("value");
    QTest::addColumn<bool>("numeric");
    QTest::addColumn<lx::Variant>("expected");

    QTest::newRow("Null numeric is integer 0") << lx::Variant::null() << true << int16(0);
    QTest::newRow("Null text is empty text") << lx::Variant::null() << false << lx::Variant(QString());
    QTest::newRow("number unchanged") << int32(5) << true << int32(5);
    QTest::newRow("number unchanged as text request") << lx::Variant(2.5) << false << lx::Variant(2.5);
    QTest::newRow("text unchanged") << lx::Variant(u"x"_s) << true << lx::Variant(u"x"_s);
    QTest::newRow("Empty is not Null") << lx::Variant() << true << lx::Variant();
}

void tst_TextUtil::nullSubst()
{
    QFETCH(lx::Variant, value);
    QFETCH(bool, numeric);
    QFETCH(lx::Variant, expected);
    const lx::Variant result = m_lib->NullSubst(value, numeric);
    QCOMPARE(result.type(), expected.type());
    QVERIFY(result.identical(expected));
}

void tst_TextUtil::nullTrim_data()
{
    QTest::addColumn<lx::Variant>("text");
    QTest::addColumn<QString>("expected");

    const QString nul(QChar(0));
    QTest::newRow("blanks trimmed") << lx::Variant(u"  abc  "_s) << u"abc"_s;
    QTest::newRow("cut at NUL") << lx::Variant(u"abc"_s + nul + u"def"_s) << u"abc"_s;
    QTest::newRow("trim comes before the cut") << lx::Variant(u" ab "_s + nul + u" cd "_s) << u"ab "_s;
    QTest::newRow("NUL first gives empty") << lx::Variant(nul + u"abc"_s) << QString();
    QTest::newRow("tabs are not blanks") << lx::Variant(u"\tabc\t"_s) << u"\tabc\t"_s;
    QTest::newRow("Null gives empty") << lx::Variant::null() << QString();
    QTest::newRow("Empty gives empty") << lx::Variant() << QString();
    QTest::newRow("number as locale text") << lx::Variant(1.5) << u"1,5"_s;
    QTest::newRow("array ignored") << lx::Variant::list({int32(1)}) << QString();
}

void tst_TextUtil::nullTrim()
{
    QFETCH(lx::Variant, text);
    QFETCH(QString, expected);
    QCOMPARE(visible(m_lib->NullTrim(text)), visible(expected));
}

// --- Printer widths --------------------------------------------------------------------------

void tst_TextUtil::printerWidth_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    // Advances of Arial: "a" 1139, "m" 1706 (bold 1821), "i" 455, blank 569 units.
    QTest::newRow("Arial 10") << 10.0 << false << false << u"mmmmmmmmmm"_s << arialTwips(10 * 1706, 10);
    QTest::newRow("blanks count") << 10.0 << false << false << u"a a"_s << arialTwips(2 * 1139 + 569, 10);
    QTest::newRow("twice the size, twice the width") << 20.0 << false << false << u"mmmmmmmmmm"_s
                                                     << arialTwips(10 * 1706, 20);
    QTest::newRow("fractional size") << 8.5 << false << false << u"aaaa"_s << arialTwips(4 * 1139, 8.5);
    QTest::newRow("bold") << 10.0 << true << false << u"mmmmmmmmmm"_s << arialTwips(10 * 1821, 10);
    QTest::newRow("italic") << 10.0 << false << true << u"iiii"_s << arialTwips(4 * 455, 10);
    QTest::newRow("widest line of several") << 10.0 << false << false << u"mm\r\nmmmm\nm\rmmm"_s
                                            << arialTwips(4 * 1706, 10);
    QTest::newRow("empty text") << 10.0 << false << false << QString() << 0.0;
}

void tst_TextUtil::printerWidth()
{
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QString, text);
    QFETCH(double, expected);
    Printer::setFontSize(points);
    Printer::setFontBold(bold);
    Printer::setFontItalic(italic);
    const double width = Printer::textWidth(text);
    // Unhinted advances scale linearly; a quarter twip covers the glyph cache's sub-pixel steps.
    QVERIFY2(std::fabs(width - expected) < 0.25, qPrintable(u"%1 twips, expected %2"_s.arg(width).arg(expected)));
}

void tst_TextUtil::printerFontSettings()
{
    QCOMPARE(Printer::fontName(), u"Arial"_s);
    QCOMPARE(Printer::fontSize(), 10.0);
    QVERIFY(!Printer::fontBold());
    QVERIFY(!Printer::fontItalic());

    Printer::setFontName(u"DejaVu Sans"_s);
    Printer::setFontSize(12);
    Printer::setFontBold(true);
    Printer::setFontItalic(true);
    QCOMPARE(Printer::font().family(), u"DejaVu Sans"_s);
    QCOMPARE(Printer::font().pointSizeF(), 12.0);
    QVERIFY(Printer::font().bold());
    QVERIFY(Printer::font().italic());
    // Another family measures differently from Arial at the same size.
    const double dejaVu = Printer::textWidth(u"mmmm"_s);

    QCOMPARE(errorOf([] { Printer::setFontSize(0); }), 380);
    QCOMPARE(errorOf([] { Printer::setFontSize(-3); }), 380);
    QCOMPARE(errorOf([] { Printer::setFontName(u"  "_s); }), 380);
    QCOMPARE(Printer::fontSize(), 12.0);
    QCOMPARE(Printer::fontName(), u"DejaVu Sans"_s);

    Printer::reset();
    QCOMPARE(Printer::fontName(), u"Arial"_s);
    QCOMPARE(Printer::fontSize(), 10.0);
    QVERIFY(!Printer::fontBold() && !Printer::fontItalic());
    QVERIFY(std::fabs(Printer::textWidth(u"mmmm"_s) - dejaVu) > 1.0);
}

void tst_TextUtil::splitPrtText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reference");  // the limit is its width in Arial 10
    QTest::addColumn<double>("points");      // the printer font size while splitting
    QTest::addColumn<QString>("separators"); // null: the default set
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("empty text") << QString() << u"a"_s << 10.0 << QString() << QStringList{QString()};
    QTest::newRow("fits on one line") << u"aa bb"_s << u"aa bb"_s << 10.0 << QString() << QStringList{u"aa bb"_s};
    QTest::newRow("break after the last separator that fits")
        << u"aa bb cc dd"_s << u"aa bb c"_s << 10.0 << QString() << QStringList{u"aa bb "_s, u"cc dd"_s};
    QTest::newRow("three lines") << u"aa bb cc dd ee ff"_s << u"aa bb "_s << 10.0 << QString()
                                 << QStringList{u"aa bb "_s, u"cc dd "_s, u"ee ff"_s};
    QTest::newRow("punctuation separator stays at line end")
        << u"uno,due;tre"_s << u"uno,due;t"_s << 10.0 << QString() << QStringList{u"uno,due;"_s, u"tre"_s};
    QTest::newRow("word wider than the line not broken")
        << u"abcdefghij"_s << u"abcde"_s << 10.0 << QString() << QStringList{u"abcdefghij"_s, QString()};
    QTest::newRow("long word after a short one") << u"aa bbbbbbbbbb"_s << u"aa bbb"_s << 10.0 << QString()
                                                 << QStringList{u"aa "_s, u"bbbbbbbbbb"_s, QString()};
    QTest::newRow("CR breaks while the text is too wide")
        << u"aa\r\nbb cc dd ee"_s << u"bb cc "_s << 10.0 << QString()
        << QStringList{u"aa "_s, u"\nbb cc "_s, u"dd ee"_s};
    QTest::newRow("CR in a text that fits stays") << u"aa\r\nbb"_s << u"aa bb"_s << 10.0 << QString()
                                                  << QStringList{u"aa\r\nbb"_s};
    QTest::newRow("own separators") << u"aa|bb cc"_s << u"aa|bb c"_s << 10.0 << u"|"_s
                                    << QStringList{u"aa|"_s, u"bb cc"_s};
    QTest::newRow("larger printer font breaks sooner") << u"aa bb cc dd"_s << u"aa bb cc dd"_s << 20.0 << QString()
                                                       << QStringList{u"aa "_s, u"bb "_s, u"cc dd"_s};
}

void tst_TextUtil::splitPrtText()
{
    QFETCH(QString, text);
    QFETCH(QString, reference);
    QFETCH(double, points);
    QFETCH(QString, separators);
    QFETCH(QStringList, expected);
    const qint32 limit = limitOf(reference);
    Printer::setFontSize(points);
    const lx::Variant result = separators.isNull() ? m_lib->SplitPrtText(text, limit)
                                                   : m_lib->SplitPrtText(text, limit, separators);
    QCOMPARE(visible(linesOf(result)), visible(expected));
}

void tst_TextUtil::resizePrtText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<int>("extra");
    QTest::addColumn<QString>("expected");

    QTest::newRow("fits unchanged") << u"abc"_s << u"abc"_s << 0 << u"abc"_s;
    QTest::newRow("cut to the width") << u"abcdef"_s << u"abc"_s << 0 << u"abc"_s;
    QTest::newRow("one twip short drops one more") << u"abcdef"_s << u"abcd"_s << -1 << u"abc"_s;
    QTest::newRow("zero width empties") << u"abc"_s << QString() << 0 << QString();
    QTest::newRow("empty text") << QString() << QString() << 0 << QString();
    QTest::newRow("widest line decides") << u"ii\r\nmmmm"_s << u"mm"_s << 0 << u"ii\r\nmm"_s;
}

void tst_TextUtil::resizePrtText()
{
    QFETCH(QString, text);
    QFETCH(QString, reference);
    QFETCH(int, extra);
    QFETCH(QString, expected);
    QCOMPARE(visible(m_lib->ResizePrtText(text, limitOf(reference, extra))), visible(expected));
}

void tst_TextUtil::printErrors()
{
    // Nothing fits a negative width, not even the empty text; a zero width cannot split a text.
    QCOMPARE(errorOf([&] { (void)m_lib->ResizePrtText(u"abc"_s, -1); }), lx::err::InvalidCall);
    QCOMPARE(errorOf([&] { (void)m_lib->SplitPrtText(u"abc"_s, 0); }), lx::err::InvalidCall);
    QCOMPARE(errorOf([&] { (void)m_lib->SplitPrtText(u"abc"_s, -100); }), lx::err::InvalidCall);
    QCOMPARE(linesOf(m_lib->SplitPrtText(QString(), 0)), QStringList{QString()});
}

// --- Numbers ---------------------------------------------------------------------------------

void tst_TextUtil::val_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<lx::Variant>("text");
    QTest::addColumn<double>("expected");

    const QString it = u"it_IT"_s;
    QTest::newRow("comma") << it << lx::Variant(u"1,5"_s) << 1.5;
    QTest::newRow("point") << it << lx::Variant(u"1.5"_s) << 1.5;
    QTest::newRow("blank inside skipped") << it << lx::Variant(u"1 000"_s) << 1000.0;
    QTest::newRow("letters give 0") << it << lx::Variant(u"abc"_s) << 0.0;
    QTest::newRow("reading stops at a letter") << it << lx::Variant(u"12abc"_s) << 12.0;
    QTest::newRow("second separator stops") << it << lx::Variant(u"1.000,5"_s) << 1.0;
    QTest::newRow("sign and exponent") << it << lx::Variant(u" -2,5e2"_s) << -250.0;
    QTest::newRow("hexadecimal") << it << lx::Variant(u"&H1F"_s) << 31.0;
    QTest::newRow("empty text") << it << lx::Variant(QString()) << 0.0;
    QTest::newRow("Null ignored") << it << lx::Variant::null() << 0.0;
    QTest::newRow("overflowing hexadecimal ignored") << it << lx::Variant(u"&H1FFFFFFFF"_s) << 0.0;
    QTest::newRow("number value") << it << lx::Variant(2.25) << 2.25;
    QTest::newRow("comma also under a point locale") << u"en_US"_s << lx::Variant(u"1,5"_s) << 1.5;
    // Arabic writes the decimal separator U+066B: it is read as a point too.
    QTest::newRow("locale separator of its own") << u"ar_EG"_s << lx::Variant(u"1\u066B5"_s) << 1.5;
}

void tst_TextUtil::val()
{
    QFETCH(QString, locale);
    QFETCH(lx::Variant, text);
    QFETCH(double, expected);
    lx::Locale::setCurrent(QLocale(locale));
    QCOMPARE(m_lib->Val(text), expected);
}

void tst_TextUtil::currencyNum_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<lx::Variant>("value");
    QTest::addColumn<QString>("expected");

    const QString it = u"it_IT"_s;
    QTest::newRow("two currency decimals") << it << lx::Variant(12.5) << u"12,50"_s;
    QTest::newRow("thousands grouped") << it << lx::Variant(1234567.891) << u"1.234.567,89"_s;
    QTest::newRow("negative") << it << lx::Variant(-1234.5) << u"-1.234,50"_s;
    QTest::newRow("zero") << it << int32(0) << u"0,00"_s;
    QTest::newRow("text read under the locale") << it << lx::Variant(u"12,5"_s) << u"12,50"_s;
    QTest::newRow("Null gives empty") << it << lx::Variant::null() << QString();
    QTest::newRow("symbol before the amount") << u"en_US"_s << lx::Variant(1234.5) << u"1,234.50"_s;
}

void tst_TextUtil::currencyNum()
{
    QFETCH(QString, locale);
    QFETCH(lx::Variant, value);
    QFETCH(QString, expected);
    lx::Locale::setCurrent(QLocale(locale));
    QCOMPARE(m_lib->CurrencyNum(value), expected);
}

void tst_TextUtil::isInteger_data()
{
    QTest::addColumn<lx::Variant>("value");
    QTest::addColumn<bool>("expected");

    QTest::newRow("32767") << int32(32767) << true;
    QTest::newRow("-32767") << int32(-32767) << true;
    QTest::newRow("lowest 16-bit value refused") << int32(-32768) << false;
    QTest::newRow("32768") << int32(32768) << false;
    QTest::newRow("zero") << int16(0) << true;
    QTest::newRow("2.5") << lx::Variant(2.5) << false;
    QTest::newRow("-2.5") << lx::Variant(-2.5) << false;
    QTest::newRow("whole double") << lx::Variant(12.0) << true;
    QTest::newRow("large whole double") << lx::Variant(1e10) << false;
    QTest::newRow("integer text") << lx::Variant(u"12"_s) << true;
    QTest::newRow("decimal comma text") << lx::Variant(u"2,5"_s) << false;
    QTest::newRow("True is -1") << lx::Variant(true) << true;
    QTest::newRow("Empty is 0") << lx::Variant() << true;
    QTest::newRow("Null") << lx::Variant::null() << false;
}

void tst_TextUtil::isInteger()
{
    QFETCH(lx::Variant, value);
    QFETCH(bool, expected);
    QCOMPARE(m_lib->IsInteger(value), expected);
}

void tst_TextUtil::isIntegerErrors_data()
{
    QTest::addColumn<lx::Variant>("value");
    QTest::addColumn<int>("error");

    QTest::newRow("letters") << lx::Variant(u"abc"_s) << lx::err::TypeMismatch;
    QTest::newRow("empty text") << lx::Variant(QString()) << lx::err::TypeMismatch;
    QTest::newRow("array") << lx::Variant::list({int32(1)}) << lx::err::TypeMismatch;
}

void tst_TextUtil::isIntegerErrors()
{
    QFETCH(lx::Variant, value);
    QFETCH(int, error);
    QCOMPARE(errorOf([&] { (void)m_lib->IsInteger(value); }), error);
}

void tst_TextUtil::swap()
{
    lx::Variant first(u"uno"_s);
    lx::Variant second = lx::Variant::list({int32(1), int32(2)});
    m_lib->Swap(first, second);
    QVERIFY(first.isArray());
    QCOMPARE(first({1}).toLong(), 2);
    QCOMPARE(second.toString(), u"uno"_s);

    lx::Variant null = lx::Variant::null();
    lx::Variant number(2.5);
    m_lib->Swap(null, number);
    QCOMPARE(null.toDouble(), 2.5);
    QVERIFY(number.isNull());
}

void tst_TextUtil::getUserLocaleInfo_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("expected");

    QTest::newRow("decimal separator") << 14 << u","_s;
    QTest::newRow("thousands separator") << 15 << u"."_s;
    QTest::newRow("currency symbol") << 20 << u"€"_s;
    QTest::newRow("date separator") << 29 << u"/"_s;
    QTest::newRow("negative sign") << 81 << u"-"_s;
    QTest::newRow("grouping fallback") << 16 << u"3;0"_s;
    QTest::newRow("digits fallback") << 17 << u"2"_s;
    QTest::newRow("unknown type is empty") << 9999 << QString();
}

void tst_TextUtil::getUserLocaleInfo()
{
    QFETCH(int, type);
    QFETCH(QString, expected);
    QCOMPARE(m_lib->GetUserLocaleInfo(type), expected);
}

// --- Key filters -----------------------------------------------------------------------------

void tst_TextUtil::isNumericKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<bool>("expected");

    const int bs = 8;
    QTest::newRow("digit on empty") << int('1') << QString() << 0 << 0 << true;
    QTest::newRow("letter on empty") << int('a') << QString() << 0 << 0 << false;
    QTest::newRow("digit inserted at the caret") << int('9') << u"12"_s << 1 << 0 << true;
    QTest::newRow("letter inserted at the caret") << int('x') << u"12"_s << 1 << 0 << false;
    QTest::newRow("decimal comma") << int(',') << u"12"_s << 2 << 0 << true;
    QTest::newRow("second decimal comma") << int(',') << u"1,5"_s << 3 << 0 << false;
    QTest::newRow("grouping point") << int('.') << u"1000"_s << 1 << 0 << true;
    QTest::newRow("minus before digits") << int('-') << u"12"_s << 0 << 0 << true;
    QTest::newRow("minus alone") << int('-') << QString() << 0 << 0 << false;
    QTest::newRow("exponent awaiting digits") << int('E') << u"1"_s << 1 << 0 << false;
    QTest::newRow("exponent digits") << int('3') << u"1E"_s << 2 << 0 << true;
    QTest::newRow("key replaces the selection") << int('5') << u"abc"_s << 0 << 3 << true;
    QTest::newRow("key replaces part of the text") << int('5') << u"1x3"_s << 1 << 1 << true;
    QTest::newRow("caret past the end") << int('5') << u"12"_s << 9 << 0 << true;
    QTest::newRow("Backspace empties the text") << bs << u"5"_s << 1 << 0 << true;
    QTest::newRow("Backspace removes the character before the caret") << bs << u"1a2"_s << 2 << 0 << true;
    QTest::newRow("Backspace leaves a non-number") << bs << u"a12"_s << 3 << 0 << false;
    QTest::newRow("Backspace deletes the selection") << bs << u"1a2"_s << 1 << 1 << true;
    QTest::newRow("Backspace deletes a selection leaving letters") << bs << u"ab12"_s << 2 << 2 << false;
    QTest::newRow("Backspace at the start keeps a number") << bs << u"12"_s << 0 << 0 << true;
    QTest::newRow("Backspace at the start keeps a non-number") << bs << u"x"_s << 0 << 0 << false;
    QTest::newRow("Backspace at the start of empty text") << bs << QString() << 0 << 0 << true;
}

void tst_TextUtil::isNumericKey()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(bool, expected);
    QCOMPARE(m_lib->IsNumericKey(static_cast<qint16>(key), text, static_cast<qint16>(selStart),
                                 static_cast<qint16>(selLength)),
             expected);
}

void tst_TextUtil::isNumericKeyBadCaret()
{
    QCOMPARE(errorOf([&] { (void)m_lib->IsNumericKey('1', u"12"_s, -1, 0); }), lx::err::InvalidCall);
    QCOMPARE(errorOf([&] { (void)m_lib->IsNumericKey(8, u"12"_s, -1, 0); }), lx::err::InvalidCall);
    // A selection that reaches back before the text's start.
    QCOMPARE(errorOf([&] { (void)m_lib->IsNumericKey('1', u"12"_s, 0, -2); }), lx::err::InvalidCall);
}

void tst_TextUtil::keyPressChange_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("orig");
    QTest::addColumn<int>("replacement");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("focus");   // the widget focused once the key has arrived
    QTest::addColumn<QString>("typed");   // the text of the first box by then

    QTest::newRow("Enter becomes Tab") << 13 << 13 << 9 << 0 << u"second"_s << QString();
    QTest::newRow("other key untouched") << 65 << 13 << 9 << 65 << u"first"_s << QString();
    QTest::newRow("letter replaced by letter") << int('a') << int('a') << int('B') << 0 << u"first"_s << u"B"_s;
    QTest::newRow("special character sent literally") << 13 << 13 << int('+') << 0 << u"first"_s << u"+"_s;
    QTest::newRow("brace sent literally") << 13 << 13 << int('{') << 0 << u"first"_s << u"{"_s;
}

void tst_TextUtil::keyPressChange()
{
    QFETCH(int, key);
    QFETCH(int, orig);
    QFETCH(int, replacement);
    QFETCH(int, expected);
    QFETCH(QString, focus);
    QFETCH(QString, typed);

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *first = new QLineEdit(&window);
    first->setObjectName(u"first"_s);
    auto *second = new QLineEdit(&window);
    second->setObjectName(u"second"_s);
    layout->addWidget(first);
    layout->addWidget(second);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    first->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), first);

    qint16 k = static_cast<qint16>(key);
    const qint16 result = m_lib->KeyPressChange(k, static_cast<qint16>(orig), static_cast<qint16>(replacement));
    QCOMPARE(result, expected);
    QCOMPARE(k, expected);

    // The keystroke arrives from the event loop, after the call.
    if (focus == u"second"_s) {
        QTRY_COMPARE(QApplication::focusWidget(), second);
    } else if (!typed.isEmpty()) {
        QTRY_COMPARE(first->text(), typed);
    } else {
        QTest::qWait(50);
        QCOMPARE(QApplication::focusWidget(), first);
    }
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(first->text(), typed);
    QCOMPARE(second->text(), QString());
}

QTEST_MAIN(tst_TextUtil)
#include "tst_textutil.moc"
