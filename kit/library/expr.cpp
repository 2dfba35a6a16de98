// LxCtrl's expression evaluator (typed formulas such as 3,5*2+0,4) and its numeric helpers:
// interpolation in one and two variables, angle, degrees, distances, logarithm, max/min, pi, RGB.
#include "kit/library/lxctrl.h"
#include "kit/library/modctrl.h"

#include "platform/core/error.h"
#include "platform/core/failure.h"
#include "platform/core/locale.h"
#include "platform/core/variant.h"

#include <QStringView>
#include <QVarLengthArray>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace LxKit {

namespace {

// --- Expression evaluator ------------------------------------------------------------------
//
// The infix text is turned into a postfix list of tokens (numbers already read, operators),
// then evaluated on a stack of doubles. The postfix form is kept as tokens rather than as
// text: numbers are read once, during the scan, and the evaluator never re-parses them.

// A postfix token. Open only ever sits on the operator stack, never in the output.
enum class Op : quint8 { Number, Add, Sub, Mul, Div, Pow, Neg, Open };

struct Token
{
    Op op;
    double value;   // Number only
};

using Postfix = QVarLengthArray<Token, 64>;

// Binding strength of an operator token: + - 1, * / 2, ^ 3, unary minus 10, "(" 0.
int ExprPriority(Op op)
{
    switch (op) {
    case Op::Add:
    case Op::Sub: return 1;
    case Op::Mul:
    case Op::Div: return 2;
    case Op::Pow: return 3;
    case Op::Neg: return 10;
    case Op::Number:
    case Op::Open: break;
    }
    return 0;
}

// The syntax messages, by error number 1-7.
QString exprMessage(int number)
{
    switch (number) {
    case 1: return QStringLiteral("Manca l'operatore");
    case 2: return QStringLiteral("Manca l'operando");
    case 3: return QStringLiteral("Parentesi chiusa senza la corrispondente parentesi aperta");
    case 4: return QStringLiteral("Operando con più di un separatore decimale");
    case 5: return QStringLiteral("Operando non valido");
    case 6: return QStringLiteral("Carattere non previsto");
    case 7: return QStringLiteral("Mancano parentesi chiuse");
    default: break;
    }
    return QString();
}

template <typename T, qsizetype Prealloc>
T popLast(QVarLengthArray<T, Prealloc> &stack)
{
    const T top = stack.last();
    stack.removeLast();
    return top;
}

bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The value of a number token: ASCII digits with at most one separator at sepIndex (-1: none),
// the separator read as the decimal point. A token too large for a double gives infinity (the
// evaluator raises the overflow when it meets it); one too small gives 0.
double readNumber(QStringView token, qsizetype sepIndex)
{
    constexpr qsizetype Inline = 64;
    char inlineBuffer[Inline];
    std::string longBuffer;
    char *buf = inlineBuffer;
    if (token.size() > Inline) {
        longBuffer.resize(static_cast<std::size_t>(token.size()));
        buf = longBuffer.data();
    }
    for (qsizetype k = 0; k < token.size(); ++k)
        buf[k] = k == sepIndex ? '.' : static_cast<char>(token[k].unicode());

    double value = 0;
    const auto [end, ec] = std::from_chars(buf, buf + token.size(), value, std::chars_format::fixed);
    Q_UNUSED(end);
    if (ec == std::errc::result_out_of_range) {
        // Without exponents the number is at least 1 exactly when its whole part has a non-zero
        // digit: then it overflowed, else it underflowed.
        const qsizetype whole = sepIndex < 0 ? token.size() : sepIndex;
        for (qsizetype k = 0; k < whole; ++k) {
            if (buf[k] != '0')
                return std::numeric_limits<double>::infinity();
        }
        return 0;
    }
    return value;
}

enum class ScanState : quint8 { Start, Operand, Operator, Sign };

// Converts the infix text to postfix tokens. Returns 0 on success, else the 1-based position
// of the first syntax error (length + 1 for errors found at the end of the text) with its
// message number in errorNumber. An empty or blank text succeeds with no tokens.
//
// localeSep: the locale decimal separator, accepted beside "." and "," (QChar() for none).
qsizetype ExprPostfix(QStringView text, QChar localeSep, Postfix &out, int &errorNumber)
{
    QVarLengthArray<Op, 32> stack;
    qsizetype depth = 0;
    ScanState state = ScanState::Start;
    const char16_t sep = localeSep.unicode();
    const auto isSeparator = [sep](char16_t c) { return c == u'.' || c == u',' || (c == sep && c != 0); };
    const auto fail = [&errorNumber](int number, qsizetype position) {
        errorNumber = number;
        return position;
    };

    const qsizetype n = text.size();
    const char16_t *chars = text.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = chars[i];
        switch (c) {
        case u'(':
            if (state == ScanState::Operand)
                return fail(1, i + 1);
            if (state == ScanState::Sign)
                state = ScanState::Operator;
            stack.append(Op::Open);
            ++depth;
            continue;
        case u')':
            if (state != ScanState::Operand)
                return fail(2, i + 1);
            if (depth == 0)
                return fail(3, i + 1);
            while (stack.last() != Op::Open)
                out.append(Token{popLast(stack), 0});
            stack.removeLast();
            --depth;
            continue;
        case u'+':
        case u'-':
        case u'*':
        case u'/':
        case u'^': {
            if (state == ScanState::Sign)
                return fail(2, i + 1);
            if (state == ScanState::Operand) {
                // Binary use: every binary operator is left-associative, "^" included.
                const Op op = c == u'+' ? Op::Add : c == u'-' ? Op::Sub : c == u'*' ? Op::Mul : c == u'/' ? Op::Div : Op::Pow;
                const int priority = ExprPriority(op);
                while (!stack.isEmpty() && ExprPriority(stack.last()) >= priority)
                    out.append(Token{popLast(stack), 0});
                stack.append(op);
                state = ScanState::Operator;
                continue;
            }
            // A sign at the start or after an operator or "(": the unary minus binds tighter
            // than any binary operator, so it is pushed without popping anything.
            if (c == u'-')
                stack.append(Op::Neg);
            else if (c != u'+')
                return fail(2, i + 1);
            state = ScanState::Sign;
            continue;
        }
        default:
            break;
        }

        if (isAsciiDigit(c) || isSeparator(c)) {
            if (state == ScanState::Operand)
                return fail(1, i + 1);
            qsizetype sepIndex = -1;
            qsizetype j = i;
            for (; j < n && (isAsciiDigit(chars[j]) || isSeparator(chars[j])); ++j) {
                if (isAsciiDigit(chars[j]))
                    continue;
                if (sepIndex >= 0)
                    return fail(4, j + 1);
                sepIndex = j - i;
            }
            // A trailing separator is accepted before an operator or a blank ("3. " reads as 3),
            // not at the very end of the text; a separator alone is no number at all.
            if (j == n && sepIndex == j - i - 1)
                return fail(5, j);
            if (j - i == 1 && sepIndex == 0)
                return fail(5, i + 1);
            out.append(Token{Op::Number, readNumber(text.sliced(i, j - i), sepIndex)});
            state = ScanState::Operand;
            i = j - 1;
            continue;
        }
        if (c <= 32)
            continue;   // blanks, tabs and control characters
        return fail(6, i + 1);
    }

    if (state == ScanState::Operator || state == ScanState::Sign)
        return fail(2, n + 1);
    if (depth > 0)
        return fail(7, n + 1);
    while (!stack.isEmpty())
        out.append(Token{popLast(stack), 0});
    return 0;
}

// Evaluates a postfix list that ExprPostfix accepted (so the stack never runs short). Plain
// failures: a number or a result beyond the double range raises 6, a zero divisor 11, a
// power that has no real value (negative base, fractional exponent) 5.
double evaluate(const Postfix &postfix)
{
    QVarLengthArray<double, 32> stack;
    for (const Token &t : postfix) {
        if (t.op == Op::Number) {
            if (!std::isfinite(t.value))
                lx::raise(lx::err::Overflow);
            stack.append(t.value);
            continue;
        }
        Q_ASSERT(!stack.isEmpty());
        const double b = popLast(stack);
        if (t.op == Op::Neg) {
            stack.append(-b);
            continue;
        }
        Q_ASSERT(!stack.isEmpty());
        double &a = stack.last();
        switch (t.op) {
        case Op::Add: a = a + b; break;
        case Op::Sub: a = a - b; break;
        case Op::Mul: a = a * b; break;
        case Op::Div:
            if (b == 0)
                lx::raise(lx::err::DivisionByZero);
            a = a / b;
            break;
        case Op::Pow:
            a = std::pow(a, b);
            if (std::isnan(a))
                lx::raise(lx::err::InvalidCall);
            break;
        case Op::Number:
        case Op::Neg:
        case Op::Open: break;
        }
        if (!std::isfinite(a))
            lx::raise(lx::err::Overflow);
    }
    return stack.isEmpty() ? 0.0 : stack.last();
}

// The locale decimal separator when it is a single character, else none.
QChar localeDecimalSeparator()
{
    const QString s = mod::LocaleInfo(lx::li::SDecimal);
    return s.size() == 1 ? s.at(0) : QChar();
}

} // namespace

// 0 with rdblVal set on success; on a syntax error the 1-based position of the error, with the
// message shown (style "x", library title) unless rdblVal is negative on entry, and rdblVal
// unchanged. Arithmetic failures are raised (plain): 11 division by zero, 6 overflow, 5 a power
// without a real value. Every postfix token is a number or an operator (a separator alone is
// reported as error 5), so the result -1 for an unknown token does not occur.
qint16 LxCtrl::ExprEval(const QString &vstrTextExpr, double &rdblVal) const
{
    Postfix postfix;
    int errorNumber = 0;
    const qsizetype position = ExprPostfix(vstrTextExpr, localeDecimalSeparator(), postfix, errorNumber);
    if (position > 0) {
        // The result is a 16-bit position.
        if (position > std::numeric_limits<qint16>::max())
            lx::raise(lx::err::Overflow);
        if (rdblVal >= 0)
            mod::MessShow(exprMessage(errorNumber), QStringLiteral("x"));
        return static_cast<qint16>(position);
    }
    rdblVal = evaluate(postfix);
    return 0;
}

// --- Numeric helpers ---------------------------------------------------------------------------

// Linear interpolation (or extrapolation: no clamping); equal bounds give the mean of the data.
double LxCtrl::Interpola(double dblValore, double dblValInf, double dblValSup, double dblDatoInf,
                         double dblDatoSup) const
{
    if (dblValInf != dblValSup)
        return dblDatoInf + (dblValore - dblValInf) * (dblDatoSup - dblDatoInf) / (dblValSup - dblValInf);
    return (dblDatoInf + dblDatoSup) / 2;
}

// Bilinear interpolation in T(i, j), both dimensions from L: T(i, L) the ascending X values,
// T(L, j) the ascending Y values, T(i, j) the function. Outside the table the edge intervals
// are extended. Plain: a value that is not an array raises 13; a table with fewer than two X
// or two Y values reads past its bounds and raises 9.
double LxCtrl::InterpolaXY(double vdblX, double vdblY, const lx::Variant &rdblFunz) const
{
    const lx::Array *table = rdblFunz.arrayValue();
    if (!table)
        lx::raise(lx::err::TypeMismatch);
    // Indices in 64 bits: a table may end on the last 32-bit index, and the reads one past it
    // (a table too small) are then error 9 like any other read out of range.
    const qint64 l = table->lbound(1);
    const qint64 u1 = table->ubound(1);
    const qint64 u2 = table->ubound(2);
    const auto t = [table](qint64 i, qint64 j) {
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()
            || j < std::numeric_limits<int>::min() || j > std::numeric_limits<int>::max())
            lx::raise(lx::err::SubscriptOutOfRange);
        return table->at({static_cast<int>(i), static_cast<int>(j)}).toDouble();
    };

    // Row a: the X interval holding vdblX (the first or last one outside the table).
    qint64 a = l + 1;
    for (qint64 i = l + 1; i <= u1 - 1; ++i) {
        a = i;
        if (vdblX <= t(i + 1, l))
            break;
    }
    // Column b: the same over Y.
    qint64 b = l + 1;
    for (qint64 j = l + 1; j <= u2 - 1; ++j) {
        b = j;
        if (vdblY <= t(l, j + 1))
            break;
    }
    const qint64 c = b + 1;
    const double v1 = Interpola(vdblY, t(l, b), t(l, c), t(a, b), t(a, c));
    const double v2 = Interpola(vdblY, t(l, b), t(l, c), t(a + 1, b), t(a + 1, c));
    return Interpola(vdblX, t(a, l), t(a + 1, l), v1, v2);
}

// The angle, in whole degrees as text, whose tangent is vsngSpor / vsngDist (rise over run);
// "90" when vsngDist is 0.
QString LxCtrl::Angolo(float vsngDist, float vsngSpor) const
{
    if (vsngDist == 0)
        return QStringLiteral("90");
    const float ratio = vsngSpor / vsngDist;   // single precision, as the arguments
    const double degrees = lx::roundHalfEven(std::atan(static_cast<double>(ratio)) * 180.0 / PiGreco());
    if (!std::isfinite(degrees))
        lx::raise(lx::err::Overflow);
    // Through an integer, so that a tiny negative angle reads "0" rather than "-0".
    return QString::number(static_cast<int>(degrees));
}

double LxCtrl::Deg2Dec(qint16 vintDegree, qint16 vintMinute) const
{
    return vintDegree + vintMinute / 60.0;
}

double LxCtrl::Distanza(double vdblX1, double vdblY1, double vdblX2, double vdblY2) const
{
    const double dx = vdblX2 - vdblX1;
    const double dy = vdblY2 - vdblY1;
    return std::sqrt(dx * dx + dy * dy);
}

double LxCtrl::Distanza3D(double vdblX1, double vdblY1, double vdblZ1, double vdblX2, double vdblY2,
                          double vdblZ2) const
{
    const double dx = vdblX2 - vdblX1;
    const double dy = vdblY2 - vdblY1;
    const double dz = vdblZ2 - vdblZ1;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Base-10 logarithm in single precision; 0 for values <= 0.
float LxCtrl::Log10(float vsngTmp) const
{
    if (vsngTmp <= 0)
        return 0;
    return static_cast<float>(std::log(static_cast<double>(vsngTmp)) / std::log(10.0));
}

// Ignore pattern: a value that does not convert to a number gives 0.
double LxCtrl::Max(const lx::Variant &vdblValue1, const lx::Variant &vdblValue2) const
{
    double result = 0;
    lx::ignoreErrors([&] {
        const double a = vdblValue1.toDouble();
        const double b = vdblValue2.toDouble();
        result = a >= b ? a : b;
    });
    return result;
}

// Ignore pattern: a value that does not convert to a number gives 0.
double LxCtrl::Min(const lx::Variant &vdblValue1, const lx::Variant &vdblValue2) const
{
    double result = 0;
    lx::ignoreErrors([&] {
        const double a = vdblValue1.toDouble();
        const double b = vdblValue2.toDouble();
        result = a <= b ? a : b;
    });
    return result;
}

double LxCtrl::PiGreco() const
{
    return 4.0 * std::atan(1.0);
}

// Splits a 0x00BBGGRR colour into its parts. Plain: a value outside 0..16777215 (system
// colours, with the top bit set, included) raises 6 and leaves the parts unchanged.
void LxCtrl::RgbRev(qint32 vlngColor, quint8 &rbytRed, quint8 &rbytGreen, quint8 &rbytBlue) const
{
    if (vlngColor < 0 || vlngColor > 0xFFFFFF)
        lx::raise(lx::err::Overflow);
    qint32 color = vlngColor;
    const qint32 red = color % 256;
    color = (color - red) / 256;
    const qint32 green = color % 256;
    const qint32 blue = (color - green) / 256;
    rbytRed = static_cast<quint8>(red);
    rbytGreen = static_cast<quint8>(green);
    rbytBlue = static_cast<quint8>(blue);
}

} // namespace LxKit
