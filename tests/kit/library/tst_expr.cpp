// Tests of LxCtrl's expression evaluator (values, syntax errors with their positions and boxes,
// arithmetic failures, decimal separators) and of its numeric helpers.
#include "kit/library/lxctrl.h"

#include "platform/core/error.h"
#include "platform/core/locale.h"
#include "platform/core/variant.h"
#include "platform/host/messages.h"

#include <QLocale>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;
using LxKit::LxCtrl;
using lx::host::ScriptedMessageService;

Q_DECLARE_METATYPE(lx::Variant)

namespace {

// Catches the lx::Error of a call and returns its number; 0 when nothing was raised.
template <typename F>
int errorNumber(F &&f)
{
    try {
        f();
    } catch (const lx::Error &e) {
        return e.Number();
    }
    return 0;
}

const QString Title = u"Calcolo strutture"_s;

const QString MissingOperator = u"Manca l'operatore"_s;
const QString MissingOperand = u"Manca l'operando"_s;
const QString UnmatchedClose = u"Parentesi chiusa senza la corrispondente parentesi aperta"_s;
const QString TwoSeparators = u"Operando con più di un separatore decimale"_s;
const QString InvalidOperand = u"Operando non valido"_s;
const QString UnexpectedChar = u"Carattere non previsto"_s;
const QString MissingClose = u"Mancano parentesi chiuse"_s;

QLocale italian()
{
    return QLocale(QLocale::Italian, QLocale::Italy);
}

// A table for InterpolaXY: T(i, L) = xs, T(L, j) = ys, T(i, j) = values row by row (one row per
// X value), both dimensions from lower.
lx::Variant makeTable(int lower, const QList<double> &xs, const QList<double> &ys, const QList<double> &values)
{
    // In 64 bits: the tables at the ends of the 32-bit range end on its last index.
    const int u1 = int(qint64(lower) + xs.size());
    const int u2 = int(qint64(lower) + ys.size());
    lx::Variant t = lx::Variant::array(lx::vbDouble, {{lower, u1}, {lower, u2}});
    for (int i = 0; i < xs.size(); ++i)
        t.setAt({lower + 1 + i, lower}, xs.at(i));
    for (int j = 0; j < ys.size(); ++j)
        t.setAt({lower, lower + 1 + j}, ys.at(j));
    for (int i = 0; i < xs.size(); ++i) {
        for (int j = 0; j < ys.size(); ++j)
            t.setAt({lower + 1 + i, lower + 1 + j}, values.at(i * ys.size() + j));
    }
    return t;
}

} // namespace

class tst_Expr : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void exprEvalValue_data();
    void exprEvalValue();
    void exprEvalBlankText_data();
    void exprEvalBlankText();
    void exprEvalSyntaxError_data();
    void exprEvalSyntaxError();
    void exprEvalRaises_data();
    void exprEvalRaises();
    void exprEvalSeparators_data();
    void exprEvalSeparators();

    void interpola_data();
    void interpola();
    void interpolaXY_data();
    void interpolaXY();
    void interpolaXYBadTable();
    void angolo_data();
    void angolo();
    void deg2Dec_data();
    void deg2Dec();
    void distanza_data();
    void distanza();
    void log10_data();
    void log10();
    void maxMin_data();
    void maxMin();
    void piGreco();
    void rgbRev_data();
    void rgbRev();
    void rgbRevOutOfRange_data();
    void rgbRevOutOfRange();

private:
    ScriptedMessageService m_messages;
    lx::host::MessageService *m_previousService = nullptr;
    QString m_previousTitle;
    std::unique_ptr<LxCtrl> m_lib;
};

void tst_Expr::initTestCase()
{
    m_previousService = lx::host::setMessageService(&m_messages);
    LxCtrl lib;
    m_previousTitle = lib.MsgTitle();
    lib.setMsgTitle(Title);
}

void tst_Expr::cleanupTestCase()
{
    LxCtrl lib;
    lib.setMsgTitle(m_previousTitle);
    lx::host::setMessageService(m_previousService);
    lx::Locale::resetFromEnvironment();
}

void tst_Expr::init()
{
    lx::Locale::setCurrent(italian());
    m_messages.clear();
    m_lib = std::make_unique<LxCtrl>();
}

void tst_Expr::cleanup()
{
    m_lib.reset();
}

// --- ExprEval ------------------------------------------------------------------------------------

void tst_Expr::exprEvalValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("product before sum") << u"2+3*4"_s << 14.0;
    QTest::newRow("parentheses first") << u"(2+3)*4"_s << 20.0;
    QTest::newRow("power is left-associative") << u"2^3^2"_s << 64.0;
    QTest::newRow("sign binds tighter than power") << u"-2^2"_s << 4.0;
    QTest::newRow("sign after an operator") << u"2*-3"_s << -6.0;
    QTest::newRow("comma and point are both decimal") << u"1,5+1.5"_s << 3.0;
    QTest::newRow("subtraction is left-associative") << u"8-3-2"_s << 3.0;
    QTest::newRow("division is left-associative") << u"12/3/2"_s << 2.0;
    QTest::newRow("division keeps the fraction") << u"7/2"_s << 3.5;
    QTest::newRow("power before product") << u"2*3^2"_s << 18.0;
    QTest::newRow("power then product, left to right") << u"2^3*2"_s << 16.0;
    QTest::newRow("negative exponent") << u"2^-2"_s << 0.25;
    QTest::newRow("signed exponent binds before the next power") << u"2^-3^2"_s << 0.015625;
    QTest::newRow("sign before a product") << u"-2*3"_s << -6.0;
    QTest::newRow("sign before a parenthesis") << u"-(2+3)*2"_s << -10.0;
    QTest::newRow("sign after an opening parenthesis") << u"(-2)*3"_s << -6.0;
    QTest::newRow("double negation through a parenthesis") << u"-(-2)"_s << 2.0;
    QTest::newRow("plus sign is dropped") << u"+2*+3"_s << 6.0;
    QTest::newRow("plus sign before a parenthesis") << u"+(1+1)"_s << 2.0;
    QTest::newRow("nested parentheses") << u"((1+2)*(3+4))/7"_s << 3.0;
    QTest::newRow("sum inside a power") << u"(1+1)^(1+2)"_s << 8.0;
    QTest::newRow("zero to the zero") << u"0^0"_s << 1.0;
    QTest::newRow("blanks, tabs and line breaks between tokens") << u" 2 *\t3\r\n+ 1 "_s << 7.0;
    QTest::newRow("control characters are ignored") << u"2\u0001+\u001f3"_s << 5.0;
    QTest::newRow("leading point") << u".5*4"_s << 2.0;
    QTest::newRow("leading comma") << u",25*4"_s << 1.0;
    QTest::newRow("trailing separator before an operator") << u"3.+1"_s << 4.0;
    QTest::newRow("trailing separator before a blank") << u"3, "_s << 3.0;
    QTest::newRow("trailing separator before a parenthesis") << u"(3.)"_s << 3.0;
    QTest::newRow("leading zeros") << u"007,50"_s << 7.5;
    QTest::newRow("single number") << u"42"_s << 42.0;
    QTest::newRow("zero") << u"0"_s << 0.0;
    QTest::newRow("decimal digits beyond double precision") << u"0,12345678901234567890"_s << 0.12345678901234568;
    QTest::newRow("thirty digits") << u"123456789012345678901234567890"_s << 1.2345678901234568e29;
    QTest::newRow("number below the double range reads 0")
        << (u"1+0,"_s + QString(400, u'0') + u"1"_s) << 1.0;
}

void tst_Expr::exprEvalValue()
{
    QFETCH(QString, text);
    QFETCH(double, expected);

    double value = 99;
    QCOMPARE(m_lib->ExprEval(text, value), qint16(0));
    QCOMPARE(value, expected);
    QVERIFY(m_messages.records().isEmpty());

    // A negative value on entry only silences the box: the result is the same.
    value = -1;
    QCOMPARE(m_lib->ExprEval(text, value), qint16(0));
    QCOMPARE(value, expected);
}

void tst_Expr::exprEvalBlankText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << u"   "_s;
    QTest::newRow("tabs and line breaks") << u"\t\r\n"_s;
}

void tst_Expr::exprEvalBlankText()
{
    QFETCH(QString, text);
    for (const double start : {7.5, -1.0}) {
        double value = start;
        QCOMPARE(m_lib->ExprEval(text, value), qint16(0));
        QCOMPARE(value, 0.0);
    }
    QVERIFY(m_messages.records().isEmpty());
}

void tst_Expr::exprEvalSyntaxError_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("message");

    // 1: an operand where an operator is due.
    QTest::newRow("parenthesis after a number") << u"2(3)"_s << 2 << MissingOperator;
    QTest::newRow("blank inside a number") << u"1 2"_s << 3 << MissingOperator;
    QTest::newRow("number after a closing parenthesis") << u"(2)3"_s << 4 << MissingOperator;
    QTest::newRow("parenthesis after a closing parenthesis") << u"(2)(3)"_s << 4 << MissingOperator;
    // 2: an operator, ")" or the end where an operand is due.
    QTest::newRow("operator at the end") << u"2+"_s << 3 << MissingOperand;
    QTest::newRow("operator and blank at the end") << u"2+ "_s << 4 << MissingOperand;
    QTest::newRow("sign alone") << u"-"_s << 2 << MissingOperand;
    QTest::newRow("sign before an unclosed parenthesis") << u"-("_s << 3 << MissingOperand;
    QTest::newRow("binary operator at the start") << u"*2"_s << 1 << MissingOperand;
    QTest::newRow("two binary operators") << u"2*/3"_s << 3 << MissingOperand;
    QTest::newRow("power as a sign") << u"2+^3"_s << 3 << MissingOperand;
    QTest::newRow("two signs") << u"--2"_s << 2 << MissingOperand;
    QTest::newRow("operator after a sign") << u"2+-*3"_s << 4 << MissingOperand;
    QTest::newRow("closing parenthesis alone") << u")"_s << 1 << MissingOperand;
    QTest::newRow("empty parentheses") << u"()"_s << 2 << MissingOperand;
    QTest::newRow("closing parenthesis after a sign") << u"(-)"_s << 3 << MissingOperand;
    QTest::newRow("closing parenthesis after an operator") << u"(2+)"_s << 4 << MissingOperand;
    // 3: more closing than opening parentheses.
    QTest::newRow("closing parenthesis without an opening one") << u"2)"_s << 2 << UnmatchedClose;
    QTest::newRow("extra closing parenthesis after a balanced pair") << u"(1)+2)"_s << 6 << UnmatchedClose;
    // 4: a second decimal separator.
    QTest::newRow("second point") << u"1.2.3"_s << 4 << TwoSeparators;
    QTest::newRow("point then comma") << u"1.2,3"_s << 4 << TwoSeparators;
    QTest::newRow("two adjacent separators") << u"1..2"_s << 3 << TwoSeparators;
    // 5: a separator that ends the text, or stands alone.
    QTest::newRow("trailing point at the end") << u"2+3."_s << 4 << InvalidOperand;
    QTest::newRow("trailing comma at the end") << u"3,"_s << 2 << InvalidOperand;
    QTest::newRow("separator alone at the end") << u"2+."_s << 3 << InvalidOperand;
    QTest::newRow("separator alone before an operator") << u".+1"_s << 1 << InvalidOperand;
    QTest::newRow("comma alone between blanks") << u"2* , +1"_s << 4 << InvalidOperand;
    // 6: a character outside the grammar.
    QTest::newRow("letter after a number") << u"2a"_s << 2 << UnexpectedChar;
    QTest::newRow("letter at the start") << u"x+1"_s << 1 << UnexpectedChar;
    QTest::newRow("exponent is not part of a number") << u"1e5"_s << 2 << UnexpectedChar;
    QTest::newRow("non-breaking space is not a blank") << u"2\u00a0+3"_s << 2 << UnexpectedChar;
    QTest::newRow("non-ASCII digit") << u"2+\u0663"_s << 3 << UnexpectedChar;
    QTest::newRow("decimal separator of another locale") << u"1\u066b5"_s << 2 << UnexpectedChar;
    // 7: parentheses left open at the end.
    QTest::newRow("unclosed parenthesis") << u"(2+3"_s << 5 << MissingClose;
    QTest::newRow("opening parenthesis alone") << u"("_s << 2 << MissingClose;
    QTest::newRow("one of two left open") << u"((1)"_s << 5 << MissingClose;
    // Order of detection.
    QTest::newRow("first error from the left wins") << u"2a)"_s << 2 << UnexpectedChar;
    QTest::newRow("syntax is checked before any arithmetic") << u"1/0+)"_s << 5 << MissingOperand;
    QTest::newRow("position near the 16-bit limit") << (QString(32000, u' ') + u"("_s) << 32002 << MissingClose;
}

void tst_Expr::exprEvalSyntaxError()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(QString, message);

    // A value >= 0 on entry shows the message once; a negative one shows nothing. The value is
    // left as it was in both cases.
    for (const double start : {0.0, 2.5, -1.0, -0.25}) {
        m_messages.clear();
        double value = start;
        QCOMPARE(m_lib->ExprEval(text, value), qint16(position));
        QCOMPARE(value, start);
        if (start < 0) {
            QVERIFY(m_messages.records().isEmpty());
            continue;
        }
        QCOMPARE(m_messages.records().size(), 1);
        const lx::host::MessageRequest &box = m_messages.records().first().request;
        QCOMPARE(box.text, message);
        QCOMPARE(box.title, Title);
        QCOMPARE(box.icon, lx::host::Icon::Critical);
        QCOMPARE(box.buttons, lx::host::Buttons::Ok);
    }
}

void tst_Expr::exprEvalRaises_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("error");

    const QString e200 = u"1"_s + QString(200, u'0');
    QTest::newRow("division by zero") << u"1/0"_s << lx::err::DivisionByZero;
    QTest::newRow("division by a zero result") << u"5/(2-2)"_s << lx::err::DivisionByZero;
    QTest::newRow("zero by zero") << u"0/0"_s << lx::err::DivisionByZero;
    QTest::newRow("power beyond the double range") << u"10^400"_s << lx::err::Overflow;
    QTest::newRow("zero to a negative power") << u"0^-1"_s << lx::err::Overflow;
    QTest::newRow("product beyond the double range") << (e200 + u"*"_s + e200) << lx::err::Overflow;
    QTest::newRow("number beyond the double range") << (u"1"_s + QString(400, u'0')) << lx::err::Overflow;
    QTest::newRow("fractional power of a negative base") << u"-8^0,5"_s << lx::err::InvalidCall;
    QTest::newRow("error position beyond 16 bits") << (QString(40000, u' ') + u"("_s) << lx::err::Overflow;
}

void tst_Expr::exprEvalRaises()
{
    QFETCH(QString, text);
    QFETCH(int, error);

    for (const double start : {7.5, -1.0}) {
        double value = start;
        QCOMPARE(errorNumber([&] { m_lib->ExprEval(text, value); }), error);
        QCOMPARE(value, start);
    }
    QVERIFY(m_messages.records().isEmpty());
}

void tst_Expr::exprEvalSeparators_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("result");
    QTest::addColumn<double>("expected");

    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale arabic(QLocale::Arabic, QLocale::Egypt);   // decimal separator U+066B
    QTest::newRow("italian: comma and point") << italian() << u"1,5+1.5"_s << 0 << 3.0;
    QTest::newRow("english: comma and point") << english << u"1,5+1.5"_s << 0 << 3.0;
    QTest::newRow("english: two separators") << english << u"1.2,3"_s << 4 << 0.0;
    QTest::newRow("arabic: locale separator") << arabic << u"1\u066b5+1"_s << 0 << 2.5;
    QTest::newRow("arabic: point and comma still read") << arabic << u"1.5+1,5"_s << 0 << 3.0;
    QTest::newRow("arabic: locale separator after a point") << arabic << u"1.2\u066b3"_s << 4 << 0.0;
    QTest::newRow("arabic: locale separator alone") << arabic << u"\u066b+1"_s << 1 << 0.0;
}

void tst_Expr::exprEvalSeparators()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(int, result);
    QFETCH(double, expected);

    lx::Locale::setCurrent(locale);
    double value = -1;
    QCOMPARE(m_lib->ExprEval(text, value), qint16(result));
    QCOMPARE(value, result == 0 ? expected : -1.0);
}

// --- Interpola and InterpolaXY ----------------------------------------------------------------------

void tst_Expr::interpola_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<double>("dataLower");
    QTest::addColumn<double>("dataUpper");
    QTest::addColumn<double>("expected");

    QTest::newRow("midpoint") << 5.0 << 0.0 << 10.0 << 100.0 << 200.0 << 150.0;
    QTest::newRow("at the lower bound") << 0.0 << 0.0 << 10.0 << 100.0 << 200.0 << 100.0;
    QTest::newRow("at the upper bound") << 10.0 << 0.0 << 10.0 << 100.0 << 200.0 << 200.0;
    QTest::newRow("below the bounds extrapolates") << -5.0 << 0.0 << 10.0 << 100.0 << 200.0 << 50.0;
    QTest::newRow("above the bounds extrapolates") << 20.0 << 0.0 << 10.0 << 100.0 << 200.0 << 300.0;
    QTest::newRow("decreasing data") << 2.5 << 0.0 << 10.0 << 8.0 << 4.0 << 7.0;
    QTest::newRow("bounds in descending order") << 2.5 << 10.0 << 0.0 << 4.0 << 8.0 << 7.0;
    QTest::newRow("equal bounds give the mean") << 3.0 << 4.0 << 4.0 << 10.0 << 20.0 << 15.0;
}

void tst_Expr::interpola()
{
    QFETCH(double, value);
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(double, dataLower);
    QFETCH(double, dataUpper);
    QFETCH(double, expected);
    QCOMPARE(m_lib->Interpola(value, lower, upper, dataLower, dataUpper), expected);
}

void tst_Expr::interpolaXY_data()
{
    QTest::addColumn<int>("lower");
    QTest::addColumn<QList<double>>("xs");
    QTest::addColumn<QList<double>>("ys");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("expected");

    // f = x^2 + y^2 on an uneven grid: not bilinear, so a wrong cell gives a wrong value.
    const QList<double> xs{0, 10, 20};
    const QList<double> ys{0, 1, 3};
    const QList<double> f{0, 1, 9, 100, 101, 109, 400, 401, 409};
    QTest::newRow("grid point") << 1 << xs << ys << f << 10.0 << 1.0 << 101.0;
    QTest::newRow("grid point, last corner") << 1 << xs << ys << f << 20.0 << 3.0 << 409.0;
    QTest::newRow("grid point, first corner") << 1 << xs << ys << f << 0.0 << 0.0 << 0.0;
    QTest::newRow("grid point, table from 0") << 0 << xs << ys << f << 20.0 << 1.0 << 401.0;
    QTest::newRow("inside the first cell") << 1 << xs << ys << f << 5.0 << 0.5 << 50.5;
    QTest::newRow("inside the last cell") << 1 << xs << ys << f << 15.0 << 2.0 << 255.0;
    QTest::newRow("inside, table from 0") << 0 << xs << ys << f << 15.0 << 2.0 << 255.0;
    QTest::newRow("beyond the last X extrapolates the last rows") << 1 << xs << ys << f << 30.0 << 1.0 << 701.0;
    QTest::newRow("below the first X extrapolates the first rows") << 1 << xs << ys << f << -10.0 << 1.0 << -99.0;
    QTest::newRow("beyond the last Y extrapolates the last columns") << 1 << xs << ys << f << 10.0 << 5.0 << 117.0;
    QTest::newRow("below the first Y extrapolates the first columns") << 1 << xs << ys << f << 10.0 << -1.0 << 99.0;
    QTest::newRow("two by two table") << 1 << QList<double>{0, 2} << QList<double>{0, 2} << QList<double>{0, 2, 4, 10}
                                      << 1.0 << 1.0 << 4.0;
    QTest::newRow("equal X headers give the mean of the rows")
        << 1 << QList<double>{5, 5} << QList<double>{0, 1} << QList<double>{10, 20, 30, 40} << 5.0 << 0.5 << 25.0;
    constexpr int Max = std::numeric_limits<int>::max();
    constexpr int Min = std::numeric_limits<int>::min();
    const QList<double> two{0, 10};
    const QList<double> corners{0, 10, 20, 40};
    QTest::newRow("table ending at the 32-bit maximum") << Max - 2 << two << two << corners << 5.0 << 5.0 << 17.5;
    QTest::newRow("table from the 32-bit minimum") << Min << two << two << corners << 5.0 << 5.0 << 17.5;
    QTest::newRow("beyond the last X at the 32-bit maximum") << Max - 2 << two << two << corners << 20.0 << 0.0 << 40.0;
}

void tst_Expr::interpolaXY()
{
    QFETCH(int, lower);
    QFETCH(QList<double>, xs);
    QFETCH(QList<double>, ys);
    QFETCH(QList<double>, values);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, expected);

    const lx::Variant table = makeTable(lower, xs, ys, values);
    QCOMPARE(m_lib->InterpolaXY(x, y, table), expected);
}

void tst_Expr::interpolaXYBadTable()
{
    // Plain failures: not an array, a single X value (read past the headers), one dimension.
    QCOMPARE(errorNumber([&] { (void)m_lib->InterpolaXY(1, 1, lx::Variant(3.0)); }), lx::err::TypeMismatch);
    const lx::Variant oneX = makeTable(1, {0}, {0, 1}, {5, 6});
    QCOMPARE(errorNumber([&] { (void)m_lib->InterpolaXY(0, 0.5, oneX); }), lx::err::SubscriptOutOfRange);
    const lx::Variant flat = lx::Variant::array(lx::vbDouble, {{1, 4}});
    QCOMPARE(errorNumber([&] { (void)m_lib->InterpolaXY(0, 0, flat); }), lx::err::SubscriptOutOfRange);
    // Tables too small, ending on the last 32-bit index: the reads past it are error 9 too.
    constexpr int Max = std::numeric_limits<int>::max();
    const lx::Variant oneByOne = lx::Variant::array(lx::vbDouble, {{Max, Max}, {Max, Max}});
    QCOMPARE(errorNumber([&] { (void)m_lib->InterpolaXY(0, 0, oneByOne); }), lx::err::SubscriptOutOfRange);
    const lx::Variant twoByTwo = makeTable(Max - 1, {0}, {0}, {1});
    QCOMPARE(errorNumber([&] { (void)m_lib->InterpolaXY(0, 0, twoByTwo); }), lx::err::SubscriptOutOfRange);
    const lx::Variant oneY = makeTable(Max - 2, {0, 1}, {0}, {1, 2});
    QCOMPARE(errorNumber([&] { (void)m_lib->InterpolaXY(0, 0, oneY); }), lx::err::SubscriptOutOfRange);
}

// --- Angles, degrees, distances --------------------------------------------------------------------

void tst_Expr::angolo_data()
{
    QTest::addColumn<float>("dist");
    QTest::addColumn<float>("spor");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero run is vertical") << 0.0f << 5.0f << u"90"_s;
    QTest::newRow("zero run, negative rise") << 0.0f << -5.0f << u"90"_s;
    QTest::newRow("zero run, zero rise") << 0.0f << 0.0f << u"90"_s;
    QTest::newRow("equal sides") << 1.0f << 1.0f << u"45"_s;
    QTest::newRow("negative rise") << 1.0f << -1.0f << u"-45"_s;
    QTest::newRow("negative run") << -1.0f << 1.0f << u"-45"_s;
    QTest::newRow("flat") << 5.0f << 0.0f << u"0"_s;
    QTest::newRow("rounds up from .57") << 2.0f << 1.0f << u"27"_s;
    QTest::newRow("rounds down from .31") << 1.0f << 0.2f << u"11"_s;
    QTest::newRow("thirty degrees") << 1.7320508f << 1.0f << u"30"_s;
    QTest::newRow("steep slope rounds to 90") << 1.0f << 1000.0f << u"90"_s;
    QTest::newRow("tiny negative angle reads 0, not -0") << 1.0f << -0.001f << u"0"_s;
}

void tst_Expr::angolo()
{
    QFETCH(float, dist);
    QFETCH(float, spor);
    QFETCH(QString, expected);
    QCOMPARE(m_lib->Angolo(dist, spor), expected);
}

void tst_Expr::deg2Dec_data()
{
    QTest::addColumn<qint16>("degree");
    QTest::addColumn<qint16>("minute");
    QTest::addColumn<double>("expected");

    QTest::newRow("half a degree") << qint16(45) << qint16(30) << 45.5;
    QTest::newRow("negative minutes subtract") << qint16(10) << qint16(-30) << 9.5;
    QTest::newRow("minutes beyond 60 carry") << qint16(0) << qint16(90) << 1.5;
    QTest::newRow("negative degrees") << qint16(-12) << qint16(15) << -11.75;
    QTest::newRow("zero") << qint16(0) << qint16(0) << 0.0;
}

void tst_Expr::deg2Dec()
{
    QFETCH(qint16, degree);
    QFETCH(qint16, minute);
    QFETCH(double, expected);
    QCOMPARE(m_lib->Deg2Dec(degree, minute), expected);
}

void tst_Expr::distanza_data()
{
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("y1");
    QTest::addColumn<double>("z1");
    QTest::addColumn<double>("x2");
    QTest::addColumn<double>("y2");
    QTest::addColumn<double>("z2");
    QTest::addColumn<double>("plane");
    QTest::addColumn<double>("space");

    QTest::newRow("3-4-5 and 3-4-12-13") << 0.0 << 0.0 << 0.0 << 3.0 << 4.0 << 12.0 << 5.0 << 13.0;
    QTest::newRow("same point") << 1.0 << 2.0 << 3.0 << 1.0 << 2.0 << 3.0 << 0.0 << 0.0;
    QTest::newRow("negative coordinates") << -1.0 << -1.0 << 5.0 << 2.0 << 3.0 << 5.0 << 5.0 << 5.0;
    QTest::newRow("height only counts in space") << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 2.0 << 0.0 << 2.0;
}

void tst_Expr::distanza()
{
    QFETCH(double, x1);
    QFETCH(double, y1);
    QFETCH(double, z1);
    QFETCH(double, x2);
    QFETCH(double, y2);
    QFETCH(double, z2);
    QFETCH(double, plane);
    QFETCH(double, space);
    QCOMPARE(m_lib->Distanza(x1, y1, x2, y2), plane);
    QCOMPARE(m_lib->Distanza(x2, y2, x1, y1), plane);
    QCOMPARE(m_lib->Distanza3D(x1, y1, z1, x2, y2, z2), space);
}

// --- Logarithm, max, min, pi -------------------------------------------------------------------------

void tst_Expr::log10_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("expected");

    QTest::newRow("zero gives 0") << 0.0f << 0.0f;
    QTest::newRow("negative gives 0") << -5.0f << 0.0f;
    QTest::newRow("thousand") << 1000.0f << 3.0f;
    QTest::newRow("one") << 1.0f << 0.0f;
    QTest::newRow("hundredth") << 0.01f << -2.0f;
    QTest::newRow("two") << 2.0f << 0.30103f;
}

void tst_Expr::log10()
{
    QFETCH(float, value);
    QFETCH(float, expected);
    QCOMPARE(m_lib->Log10(value), expected);
}

void tst_Expr::maxMin_data()
{
    QTest::addColumn<lx::Variant>("first");
    QTest::addColumn<lx::Variant>("second");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("min");

    QTest::newRow("first larger") << lx::Variant(5.0) << lx::Variant(3.0) << 5.0 << 3.0;
    QTest::newRow("second larger") << lx::Variant(3.0) << lx::Variant(5.0) << 5.0 << 3.0;
    QTest::newRow("equal") << lx::Variant(4.0) << lx::Variant(4.0) << 4.0 << 4.0;
    QTest::newRow("negatives") << lx::Variant(-1.0) << lx::Variant(-2.0) << -1.0 << -2.0;
    QTest::newRow("integer beside double") << lx::Variant(std::int16_t(2)) << lx::Variant(2.5) << 2.5 << 2.0;
    QTest::newRow("numeric text under the locale") << lx::Variant(u"3,5"_s) << lx::Variant(1.0) << 3.5 << 1.0;
    QTest::newRow("empty counts as 0") << lx::Variant() << lx::Variant(-3.0) << 0.0 << -3.0;
    QTest::newRow("null is ignored: 0") << lx::Variant::null() << lx::Variant(5.0) << 0.0 << 0.0;
    QTest::newRow("non-numeric text is ignored: 0") << lx::Variant(u"abc"_s) << lx::Variant(-5.0) << 0.0 << 0.0;
    QTest::newRow("second not numeric is ignored: 0") << lx::Variant(7.0) << lx::Variant(u"x"_s) << 0.0 << 0.0;
}

void tst_Expr::maxMin()
{
    QFETCH(lx::Variant, first);
    QFETCH(lx::Variant, second);
    QFETCH(double, max);
    QFETCH(double, min);
    QCOMPARE(m_lib->Max(first, second), max);
    QCOMPARE(m_lib->Min(first, second), min);
}

void tst_Expr::piGreco()
{
    QCOMPARE(m_lib->PiGreco(), std::acos(-1.0));
}

// --- RgbRev ------------------------------------------------------------------------------------------

void tst_Expr::rgbRev_data()
{
    QTest::addColumn<qint32>("color");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");

    QTest::newRow("black") << qint32(0) << 0 << 0 << 0;
    QTest::newRow("red is the low byte") << qint32(255) << 255 << 0 << 0;
    QTest::newRow("green") << qint32(65280) << 0 << 255 << 0;
    QTest::newRow("blue is the third byte") << qint32(16711680) << 0 << 0 << 255;
    QTest::newRow("mixed") << qint32(0x123456) << 0x56 << 0x34 << 0x12;
    QTest::newRow("white") << qint32(16777215) << 255 << 255 << 255;
}

void tst_Expr::rgbRev()
{
    QFETCH(qint32, color);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    quint8 r = 1, g = 1, b = 1;
    m_lib->RgbRev(color, r, g, b);
    QCOMPARE(int(r), red);
    QCOMPARE(int(g), green);
    QCOMPARE(int(b), blue);
}

void tst_Expr::rgbRevOutOfRange_data()
{
    QTest::addColumn<qint32>("color");
    QTest::newRow("negative") << qint32(-1);
    QTest::newRow("one above white") << qint32(16777216);
    QTest::newRow("system colour (top bit set)") << qint32(std::numeric_limits<qint32>::min() | 5);
}

void tst_Expr::rgbRevOutOfRange()
{
    QFETCH(qint32, color);
    quint8 r = 7, g = 8, b = 9;
    QCOMPARE(errorNumber([&] { m_lib->RgbRev(color, r, g, b); }), lx::err::Overflow);
    QCOMPARE(int(r), 7);
    QCOMPARE(int(g), 8);
    QCOMPARE(int(b), 9);
}

QTEST_MAIN(tst_Expr)
#include "tst_expr.moc"
