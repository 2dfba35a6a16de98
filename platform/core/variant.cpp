#include "platform/core/variant.h"

#include "platform/core/cnumber.h"
#include "platform/core/datetime.h"
#include "platform/core/error.h"
#include "platform/core/locale.h"
#include "platform/core/numread.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVarLengthArray>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <new>
#include <string>
#include <vector>

namespace lx {

Object::~Object() = default;

static_assert(sizeof(Variant) <= 32, "a variant holds at most a QString and its tag");

namespace {

using Int128 = Decimal::Int128;

// 2^96 - 1: the largest decimal mantissa.
const Int128 DecimalMax = (static_cast<Int128>(1) << 96) - 1;

// 10^n by repeated multiplication; n of 0 or less gives 1.
Int128 pow10i(int n)
{
    Int128 r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

// Divides by 10^n rounding half to even.
Int128 divRoundEven(Int128 v, int n)
{
    if (n <= 0)
        return v;
    // v / d truncates toward zero, so q is the quotient without its fraction and r the discarded
    // part: 25 with n = 1 gives q 2, r 5, a tie kept at the even 2; 35 gives q 3, a tie moved to
    // 4.
    const Int128 d = pow10i(n);
    Int128 q = v / d;
    Int128 r = v % d;
    // C++ % takes the dividend's sign, so the remainder is made positive and the step away from
    // zero follows v's sign: -25 gives q -2, r 5, a tie kept at -2.
    if (r < 0)
        r = -r;
    const Int128 twice = r * 2;
    if (twice > d || (twice == d && (q % 2 != 0)))
        q += v < 0 ? -1 : 1;
    return q;
}

QString int128ToString(Int128 v)
{
    if (v == 0)
        return QStringLiteral("0");
    const bool neg = v < 0;
    QString s;
    while (v != 0) {
        // Each digit is made positive instead of negating v first, so the most negative Int128
        // prints without overflow.
        int digit = static_cast<int>(v % 10);
        if (digit < 0)
            digit = -digit;
        s.prepend(QChar(u'0' + digit));
        v /= 10;
    }
    if (neg)
        s.prepend(QLatin1Char('-'));
    return s;
}

// "%.<precision>G" in the C locale with the point replaced by the given decimal separator.
QString generalText(double v, int precision, QChar decimal)
{
    if (v == 0)
        v = 0;  // negative zero reads "0", not "-0"
    // For example generalText(0.1, 15, ',') gives "0,1" and a value of 1e20 gives "1E+20".
    QString s = QString::fromStdString(cnum::toText(v, 'G', precision));
    s.replace(QLatin1Char('.'), decimal);
    return s;
}

double checkedFinite(double v)
{
    // Turns an infinity or NaN from a reading into Overflow.
    if (!std::isfinite(v))
        raise(err::Overflow);
    return v;
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Lenient date and time reading under the locale: numbers separated by the date separators,
// month names (locale and English), times h:m[:s] with optional AM/PM.
struct DateToken
{
    enum Kind { Number, Month, Am, Pm } kind;
    int value = 0;
    int digits = 0;
};

// The locale texts that reading a date needs, worked out once per locale in force: the month
// and day names of the current locale and of English, long and abbreviated (case-folded, without
// a trailing abbreviation point), the separators, the date order and the AM/PM texts.
struct DateTexts
{
    unsigned generation = 0;
    QHash<QString, int> months;   // name -> month 1..12
    QSet<QString> days;
    QString timeSep;
    QString dateSep;
    QString order;
    QString am;
    QString pm;
};

const DateTexts &dateTexts()
{
    // One cache per thread, so no locking is needed; the returned reference stays valid until the
    // generation changes on this thread.
    thread_local DateTexts t;
    if (t.generation == Locale::generation())
        return t;
    // Cleared before refilling so that names of the previous locale do not linger.
    t = DateTexts{};
    t.generation = Locale::generation();
    auto fold = [](QString name) {
        if (name.endsWith(QLatin1Char('.')))
            name.chop(1);
        return name.toCaseFolded();
    };
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    // The current locale first, then US English, so English month and day names read in any
    // locale.
    for (const QLocale &loc : {Locale::current(), en}) {
        for (auto fmt : {QLocale::LongFormat, QLocale::ShortFormat}) {
            for (int m = 1; m <= 12; ++m) {
                for (const QString &name : {loc.monthName(m, fmt), loc.standaloneMonthName(m, fmt)}) {
                    // A name of two months means the first of them.
                    const QString key = fold(name);
                    // The comparison is needed because a later pass (short names, or English) can
                    // bring an already-seen key with a lower month; the fold makes "Mai." and
                    // "Mai" one key.
                    if (!key.isEmpty() && (!t.months.contains(key) || t.months.value(key) > m))
                        t.months.insert(key, m);
                }
            }
            // Day names are only recognised and skipped, so a set without numbers is enough.
            for (int d = 1; d <= 7; ++d)
                if (!loc.dayName(d, fmt).isEmpty())
                    t.days.insert(fold(loc.dayName(d, fmt)));
        }
    }
    t.timeSep = Locale::timeSeparator();
    t.dateSep = Locale::dateSeparator();
    t.order = Locale::shortDateOrder();
    t.am = Locale::amText();
    t.pm = Locale::pmText();
    return t;
}

std::optional<int> monthFromName(const QString &word)
{
    const auto &months = dateTexts().months;
    const auto it = months.constFind(word.toCaseFolded());
    if (it == months.cend())
        return std::nullopt;
    return *it;
}

bool isDayName(const QString &word)
{
    return dateTexts().days.contains(word.toCaseFolded());
}

// Years of at most two digits are windowed: 0 to 29 become 2000 to 2029, 30 to 99 become 1930 to
// 1999; "0029" has four digits and stays 29, which validDate then rejects.
int windowYear(int year, int digits)
{
    if (digits <= 2 && year < 100)
        return year < 30 ? 2000 + year : 1900 + year;
    return year;
}

// Accepts years 100 to 9999 and a day within the month's length.
bool validDate(int y, int m, int d)
{
    return y >= 100 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= date::daysInMonth(y, m);
}

// First splits the text into date numbers (with their digit counts), time numbers, at most one
// month name and AM/PM marks; then builds a day serial from the date part and adds the time
// fraction; any text that does not fit gives nullopt.
std::optional<double> parseDateText(QStringView input)
{
    // Read in place: a report reads a date text for every record.
    const QStringView text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const DateTexts &texts = dateTexts();
    const QString &timeSep = texts.timeSep;
    // A locale separator counts as a single separator character only when it is one character
    // long.
    const auto isSeparator = [](QChar c, const QString &sep) { return sep.size() == 1 && sep.at(0) == c; };
    QVarLengthArray<int, 8> dateNums, dateDigits;
    std::optional<int> monthName;
    QVarLengthArray<int, 8> timeNums;
    bool am = false, pm = false;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text.at(i);
        if (isDigit(c)) {
            qsizetype j = i;
            int value = 0;
            // At most five digits are read; a run of more than four digits, such as "12345",
            // rejects the text.
            while (j < n && isDigit(text.at(j)) && j - i <= 4) {
                value = value * 10 + (text.at(j).unicode() - u'0');
                ++j;
            }
            if (j - i > 4)
                return std::nullopt;
            // A number is a time part when a colon or the time separator follows it, or when one
            // precedes it and fewer than three time parts are read; "1/2/2003 10:30" gives dates
            // 1, 2, 2003 and times 10, 30.
            const bool timeFollows = j < n && (text.at(j) == QLatin1Char(':') || text.mid(j).startsWith(timeSep));
            if (timeFollows || (!timeNums.empty() && timeNums.size() < 3 && i > 0
                                && (text.at(i - 1) == QLatin1Char(':') || text.left(i).endsWith(timeSep)))) {
                timeNums.push_back(value);
            } else {
                dateNums.push_back(value);
                dateDigits.push_back(static_cast<int>(j - i));
            }
            i = j;
        } else if (c.isLetter()) {
            qsizetype j = i;
            while (j < n && c.isLetter() && text.at(j).isLetter())
                ++j;
            const QString word = text.mid(i, j - i).toString();
            // "a" and "p" alone also mark AM and PM.
            if (word.compare(QLatin1String("am"), Qt::CaseInsensitive) == 0 || word.compare(QLatin1String("a"), Qt::CaseInsensitive) == 0
                || word.compare(texts.am, Qt::CaseInsensitive) == 0) {
                am = true;
            } else if (word.compare(QLatin1String("pm"), Qt::CaseInsensitive) == 0 || word.compare(QLatin1String("p"), Qt::CaseInsensitive) == 0
                       || word.compare(texts.pm, Qt::CaseInsensitive) == 0) {
                pm = true;
            } else if (auto m = monthFromName(word); m && !monthName) {
                monthName = m;
            } else if (!isDayName(word)) {
                return std::nullopt;
            }
            i = j;
        } else if (c.isSpace() || c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.')
                   || c == QLatin1Char(',') || c == QLatin1Char(':') || isSeparator(c, timeSep)
                   || isSeparator(c, texts.dateSep)) {
            // All these separators are equivalent, so "5-3-2001", "5.3.2001" and "5/3/2001" all
            // give the numbers 5, 3, 2001.
            ++i;
        } else {
            return std::nullopt;
        }
    }
    // A day name or an AM/PM mark alone is not a date.
    if (dateNums.empty() && timeNums.empty() && !monthName)
        return std::nullopt;

    double result = 0;
    if (!dateNums.empty() || monthName) {
        // The current year only when the text may give none (a full date always does).
        // The current year only where the text gives none (asked for then only: reading the
        // clock costs more than the rest of the reading).
        const auto currentYear = [] { return date::split(date::today()).year; };
        int y = 0;
        int m = 0, d = 0;
        const QString &order = texts.order;
        if (monthName) {
            m = *monthName;
            // With a month name and one number, a number over 31 or of more than two digits is the
            // year and the day is 1 ("March 2001"); else it is the day in the current year ("5
            // March").
            if (dateNums.size() == 1) {
                d = 1;
                if (dateDigits[0] > 2 || dateNums[0] > 31) {
                    y = windowYear(dateNums[0], dateDigits[0]);
                } else {
                    y = currentYear();
                    d = dateNums[0];
                }
            } else if (dateNums.size() == 2) {
                d = dateNums[0];
                y = windowYear(dateNums[1], dateDigits[1]);
                // With two numbers the order is day then year, unless the first has more than two
                // digits: "2001 March 5" is year 2001, day 5.
                if (dateDigits[0] > 2) {
                    y = windowYear(dateNums[0], dateDigits[0]);
                    d = dateNums[1];
                }
            } else {
                // A month name with no number ("March") or with three or more numbers fails.
                return std::nullopt;
            }
        } else if (dateNums.size() == 3) {
            int a = dateNums[0], b = dateNums[1], c = dateNums[2];
            // Three numbers: a first one over 31 or of more than two digits starts year-month-day;
            // else the year comes last and only the "mdy" order puts the month first, so "dmy" and
            // "ymd" both read the day first.
            if (dateDigits[0] > 2 || a > 31) {
                y = windowYear(a, dateDigits[0]);
                m = b;
                d = c;
            } else {
                y = windowYear(c, dateDigits[2]);
                if (order == QLatin1String("mdy")) {
                    m = a;
                    d = b;
                } else {
                    d = a;
                    m = b;
                }
                // The swap rescues a date valid only the other way: in a "dmy" locale "12/25/2003"
                // gives month 25, so it is read as 25 December 2003.
                if (!validDate(y, m, d) && validDate(y, d, m))
                    std::swap(m, d);
            }
        } else if (dateNums.size() == 2) {
            // Two numbers without a month name are day and month of the current year, swapped if
            // only that is valid; else a month followed by a year, such as "03/2001" (1 March
            // 2001).
            y = currentYear();
            int a = dateNums[0], b = dateNums[1];
            if (order == QLatin1String("mdy")) {
                m = a;
                d = b;
            } else {
                d = a;
                m = b;
            }
            if (!validDate(y, m, d)) {
                if (validDate(y, d, m)) {
                    std::swap(m, d);
                } else if (a <= 12 && (b > 31 || dateDigits[1] > 2)) {
                    m = a;
                    y = windowYear(b, dateDigits[1]);
                    d = 1;
                } else {
                    return std::nullopt;
                }
            }
        } else {
            // One number alone, or four or more, is not a date, so "2001" fails here.
            return std::nullopt;
        }
        if (!validDate(y, m, d))
            return std::nullopt;
        result = date::serial(y, m, d);
    }
    if (!timeNums.empty()) {
        // Missing minutes and seconds are 0.
        int h = timeNums[0];
        const int mi = timeNums.size() > 1 ? timeNums[1] : 0;
        const int s = timeNums.size() > 2 ? timeNums[2] : 0;
        if (am || pm) {
            if (h < 1 || h > 12)
                return std::nullopt;
            // With a mark 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15; hours 0 and 13 to
            // 23 with a mark fail.
            h = (h % 12) + (pm ? 12 : 0);
        }
        if (h > 23 || mi > 59 || s > 59)
            return std::nullopt;
        const double t = date::timeSerial(h, mi, s);
        // A negative serial (before day 0) keeps the time as a positive fraction, so the time is
        // subtracted from it.
        result = result < 0 ? result - t : result + t;
    } else if (am || pm) {
        // An AM or PM mark without any time, as in "5 March pm", fails.
        return std::nullopt;
    }
    return result;
}

Currency currencyFromDouble(double v)
{
    // Rounds to four places half to even under the default rounding mode: a value that scales to
    // exactly 2.5 ten-thousandths keeps 2, one at 3.5 becomes 4.
    const double scaled = std::nearbyint(v * 10000.0);
    // 2^63 itself does not fit an int64 (converting it is undefined); -2^63 does.
    constexpr double TwoPow63 = 9223372036854775808.0;
    if (!std::isfinite(scaled) || scaled >= TwoPow63 || scaled < -TwoPow63)
        raise(err::Overflow);
    return Currency{static_cast<std::int64_t>(scaled)};
}

// A decimal rounded half to even to four places, as currency; error 6 when it does not fit.
Currency currencyFromDecimal(const Decimal &d)
{
    // Scales of at most 4 are widened (1.25 as 125 with scale 2 becomes 12500); longer ones are
    // rounded: 1.234565 (scale 6) becomes 12345.65, rounded to 12346.
    const Int128 scaled = d.scale <= 4 ? d.mantissa * pow10i(4 - d.scale) : divRoundEven(d.mantissa, d.scale - 4);
    if (scaled > std::numeric_limits<std::int64_t>::max() || scaled < std::numeric_limits<std::int64_t>::min())
        raise(err::Overflow);
    return Currency{static_cast<std::int64_t>(scaled)};
}

// Sign of (ma / 10^sa) - (mb / 10^sb) without scaling a mantissa up (which can overflow 128
// bits): the operand with more decimals is split at the other's scale into a quotient and a
// remainder, and the remainder decides a tie of the quotient.
int compareScaled(Int128 ma, int sa, Int128 mb, int sb)
{
    // Swapping the operands keeps sa at most sb, and the sign is negated back.
    if (sa > sb)
        return -compareScaled(mb, sb, ma, sa);
    const Int128 p = pow10i(sb - sa);
    // For 1.5 (15, scale 1) against 1.52 (152, scale 2): p 10, q 15, r 2, so the tie of 15 with 15
    // is broken by r > 0 and 1.5 is below; for -1.5 against -1.52, r is -2 and -1.5 is above.
    const Int128 q = mb / p, r = mb % p;
    if (ma != q)
        return ma < q ? -1 : 1;
    return r > 0 ? -1 : (r < 0 ? 1 : 0);
}

// A text read as a number under the locale: its value and, when it was written without an
// exponent or a "&H"/"&O" prefix, the same number as plain C-locale text ([-]digits[.digits])
// so that currency and decimal conversions can keep every written decimal.
struct LocaleNumber
{
    double value = 0;
    std::string plain;
};

std::optional<LocaleNumber> readLocaleNumber(QStringView input);

std::int64_t roundedInteger(const Variant &v, double lo, double hi)
{
    // Rounds half to even first, so toInteger of 2.5 gives 2 and 32767.5 gives 32768, which then
    // overflows; the negated range test also rejects NaN.
    const double d = roundHalfEven(v.toDouble());
    if (!(d >= lo && d <= hi))
        raise(err::Overflow);
    return static_cast<std::int64_t>(d);
}

} // namespace

double roundHalfEven(double v)
{
    // nearbyint uses the current rounding mode, which is round-to-nearest-even by default.
    return std::nearbyint(v);
}

// --- Decimal ---------------------------------------------------------------------------------

double Decimal::toDouble() const
{
    // Goes through the decimal's own text and cnum::parse, so the result is the double nearest to
    // the written decimal.
    return cnum::parse(toString().toStdString());
}

QString Decimal::toString(QChar decimalPoint) const
{
    QString digits = int128ToString(mantissa < 0 ? -mantissa : mantissa);
    // A mantissa shorter than the scale is padded first: mantissa 5 with scale 3 becomes "0005",
    // then "0.005"; -125 with scale 2 gives "-1.25".
    if (scale > 0) {
        if (digits.size() <= scale)
            digits.prepend(QString(scale - digits.size() + 1, QLatin1Char('0')));
        digits.insert(digits.size() - scale, decimalPoint);
    }
    if (mantissa < 0)
        digits.prepend(QLatin1Char('-'));
    return digits;
}

// Strict reading: an optional sign, digits and at most one point, with no blanks, separators or
// exponent; anything else gives nullopt.
std::optional<Decimal> Decimal::parse(QStringView text)
{
    qsizetype i = 0;
    bool neg = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        neg = text.at(i++) == QLatin1Char('-');
    Int128 m = 0;
    int scale = 0;
    bool point = false, any = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isDigit(c)) {
            any = true;
            // The test leaves room for one more digit; a digit that still pushes the mantissa past
            // 2^96 - 1 is caught after the loop.
            if (m > DecimalMax / 10) {
                // More digits than fit: those after the point are rounded away.
                if (!point)
                    return std::nullopt;
                continue;
            }
            m = m * 10 + (c.unicode() - u'0');
            if (point)
                ++scale;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    // An empty text, a sign alone or a lone point has no digit and fails.
    if (!any || m > DecimalMax)
        return std::nullopt;
    // More than 28 decimals are rounded half to even, one place at a time, down to 28.
    while (scale > 28) {
        m = divRoundEven(m, 1);
        --scale;
    }
    Decimal d;
    d.mantissa = neg ? -m : m;
    d.scale = scale;
    return d;
}

Decimal Decimal::fromDouble(double value)
{
    if (!std::isfinite(value))
        raise(err::Overflow);
    if (value == 0)
        return Decimal{};
    // Rounded to 15 significant digits: 0.1 gives "1.00000000000000e-01", so the mantissa is
    // 100000000000000 and the scale 14 - (-1) = 15.
    const QString s = QString::fromStdString(cnum::toText(value, 'e', 14));  // 15 significant digits
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    const int exponent = s.mid(e + 1).toInt();
    QString digits = s.left(e);
    const bool neg = digits.startsWith(QLatin1Char('-'));
    digits.remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    Int128 m = 0;
    for (const QChar c : std::as_const(digits))
        m = m * 10 + (c.unicode() - u'0');
    int scale = 14 - exponent;
    // Large values are widened to an integer: 1.5e20 has exponent 20, scale -6, so the mantissa is
    // multiplied by 10^6; exponents over 42 overflow at once, and anything from about 7.9e28 up
    // fails the 2^96 test.
    if (scale < 0) {
        if (-scale > 28)
            raise(err::Overflow);
        m *= pow10i(-scale);
        scale = 0;
    } else if (scale > 28) {
        m = divRoundEven(m, scale - 28);
        scale = 28;
    }
    if (m > DecimalMax)
        raise(err::Overflow);
    // Trailing zeros are dropped, so 0.1 ends as mantissa 1 with scale 1 and a zero mantissa ends
    // with scale 0.
    while (scale > 0 && m % 10 == 0) {
        m /= 10;
        --scale;
    }
    Decimal d;
    d.mantissa = neg ? -m : m;
    d.scale = scale;
    return d;
}

bool operator==(const Decimal &a, const Decimal &b)
{
    // Equality is by value, not by representation: 1.50 (150, scale 2) equals 1.5 (15, scale 1).
    return compareScaled(a.mantissa, a.scale, b.mantissa, b.scale) == 0;
}

// --- Array -----------------------------------------------------------------------------------

std::size_t Array::checkedCount(const std::vector<Bounds> &bounds)
{
    // Between 1 and 60 dimensions.
    if (bounds.empty() || bounds.size() > 60)
        raise(err::SubscriptOutOfRange);
    // In 64 bits, each factor at most 2^32, the product checked against MaxCells at each step,
    // so that no product can wrap.
    std::int64_t total = 1;
    bool tooMany = false, empty = false;
    for (const Bounds &b : bounds) {
        // Compared in 64 bits so that a lower bound of the most negative int does not overflow; an
        // upper bound one below the lower bound is allowed and makes a dimension of 0 cells.
        if (std::int64_t(b.upper) < std::int64_t(b.lower) - 1)
            raise(err::SubscriptOutOfRange);
        const std::int64_t n = b.count();
        // An empty dimension empties the whole array and is checked after the loop, before
        // too-many, so it wins even when the other dimensions are too large.
        if (n == 0)
            empty = true;
        else if (n > MaxCells / total)
            tooMany = true;
        else
            total *= n;
    }
    if (empty)
        return 0;
    if (tooMany)
        raise(err::OutOfMemory);
    return static_cast<std::size_t>(total);
}

namespace {

// The cells of a new array; error 7 when the memory is not there.
void fillCells(std::vector<Variant> &data, std::size_t count, const Variant &zero)
{
    try {
        data.assign(count, zero);
    } catch (const std::bad_alloc &) {
        // The vector is left empty before OutOfMemory is raised.
        data.clear();
        raise(err::OutOfMemory);
    }
}

} // namespace

Array::Array(VarType elementType, std::vector<Bounds> bounds)
    : m_elementType(elementType)
    , m_bounds(std::move(bounds))
{
    // Every cell starts as a copy of the element type's zero.
    fillCells(m_data, checkedCount(m_bounds), zero());
}

Array::Array(VarType elementType, std::vector<Bounds> bounds, std::vector<Variant> &&cells)
    : m_elementType(elementType)
    , m_bounds(std::move(bounds))
{
    // The cell count must equal the product of the dimensions; each cell is then converted to the
    // element type, and a failing conversion raises its own error.
    if (cells.size() != checkedCount(m_bounds))
        raise(err::SubscriptOutOfRange);
    if (m_elementType != vbVariant) {
        for (Variant &cell : cells) {
            if (m_elementType != vbObject)
                cell = cell.convertTo(m_elementType);
            else if (!cell.isObject())
                raise(err::TypeMismatch);
        }
    }
    m_data = std::move(cells);
}

Variant Array::zero() const
{
    // Variant arrays and unlisted element types start with Empty cells.
    switch (m_elementType) {
    case vbInteger: return Variant(std::int16_t{0});
    case vbLong: return Variant(std::int32_t{0});
    case vbSingle: return Variant(0.0f);
    case vbDouble: return Variant(0.0);
    case vbCurrency: return Variant(Currency{});
    case vbDate: return Variant::date(0);
    case vbString: return Variant(QString());
    case vbObject: return Variant::nothing();
    case vbError: return Variant::error(0);
    case vbBoolean: return Variant(false);
    case vbDecimal: return Variant(Decimal{});
    case vbByte: return Variant(std::uint8_t{0});
    default: return Variant();
    }
}

int Array::lbound(int dimension) const
{
    // Dimensions are numbered from 1.
    if (dimension < 1 || dimension > dimensions())
        raise(err::SubscriptOutOfRange);
    return m_bounds[static_cast<std::size_t>(dimension - 1)].lower;
}

int Array::ubound(int dimension) const
{
    if (dimension < 1 || dimension > dimensions())
        raise(err::SubscriptOutOfRange);
    return m_bounds[static_cast<std::size_t>(dimension - 1)].upper;
}

std::size_t Array::offset(const std::vector<int> &indices) const
{
    if (indices.size() != m_bounds.size())
        raise(err::SubscriptOutOfRange);
    // The first index varies fastest: for bounds 1..3 and 0..4, indices (2, 3) give (2 - 1) * 1 +
    // (3 - 0) * 3 = 10.
    std::size_t off = 0, stride = 1;
    for (std::size_t k = 0; k < indices.size(); ++k) {
        const Bounds &b = m_bounds[k];
        if (indices[k] < b.lower || indices[k] > b.upper)
            raise(err::SubscriptOutOfRange);
        off += static_cast<std::size_t>(std::int64_t(indices[k]) - b.lower) * stride;
        stride *= static_cast<std::size_t>(b.count());
    }
    return off;
}

const Variant &Array::at(const std::vector<int> &indices) const
{
    return m_data[offset(indices)];
}

void Array::set(const std::vector<int> &indices, const Variant &value)
{
    setFlat(offset(indices), value);
}

// Access in storage order, with the bounds checked against the cell count.
const Variant &Array::flat(std::size_t i) const
{
    if (i >= m_data.size())
        raise(err::SubscriptOutOfRange);
    return m_data[i];
}

void Array::setFlat(std::size_t i, const Variant &value)
{
    if (i >= m_data.size())
        raise(err::SubscriptOutOfRange);
    // Variant arrays store the value as it is, object arrays take only objects and raise
    // TypeMismatch otherwise, and other arrays convert the value to their element type.
    if (m_elementType == vbVariant)
        m_data[i] = value;
    else if (m_elementType == vbObject)
        m_data[i] = value.isObject() ? value : (raise(err::TypeMismatch), Variant());
    else
        m_data[i] = value.convertTo(m_elementType);
}

void Array::resize(std::vector<Bounds> bounds, bool preserve)
{
    // A fresh array of zeros is built first, so a failing shape leaves this array unchanged.
    Array fresh(m_elementType, bounds);
    // With preserve, a cell keeps its value when its index lies inside the new bounds: 1..3
    // resized to 2..5 keeps cells 2 and 3, drops 1 and zeroes 4 and 5.
    if (preserve && !m_data.empty() && !fresh.m_data.empty()) {
        // Walk every index of the old shape and copy the ones the new shape also has.
        std::vector<int> idx(m_bounds.size());
        for (std::size_t k = 0; k < m_bounds.size(); ++k)
            idx[k] = m_bounds[k].lower;
        const std::size_t common = std::min(m_bounds.size(), fresh.m_bounds.size());
        for (std::size_t flatIndex = 0; flatIndex < m_data.size(); ++flatIndex) {
            // Values are copied only when the number of dimensions is unchanged; then common
            // equals both counts.
            bool inside = m_bounds.size() == fresh.m_bounds.size();
            for (std::size_t k = 0; inside && k < common; ++k)
                inside = idx[k] >= fresh.m_bounds[k].lower && idx[k] <= fresh.m_bounds[k].upper;
            if (inside)
                fresh.m_data[fresh.offset(idx)] = m_data[flatIndex];
            // Next index, the first varying fastest; compared before the step, so that an upper
            // bound at the end of the 32-bit range does not overflow.
            for (std::size_t k = 0; k < idx.size(); ++k) {
                if (idx[k] < m_bounds[k].upper) {
                    ++idx[k];
                    break;
                }
                idx[k] = m_bounds[k].lower;
            }
        }
    }
    *this = std::move(fresh);
}

// --- Variant ---------------------------------------------------------------------------------

Variant Variant::array(VarType elementType, std::vector<Array::Bounds> bounds)
{
    return Variant(Array(elementType, std::move(bounds)));
}

Variant Variant::list(std::vector<Variant> values)
{
    // Indices start at 0; an empty list has bounds 0..-1 and so 0 cells.
    const int upper = static_cast<int>(values.size()) - 1;
    return Variant(Array(vbVariant, {Array::Bounds{0, upper}}, std::move(values)));
}

Variant Variant::object(std::shared_ptr<Object> o)
{
    Variant v;
    v.m_v = std::make_shared<const ObjectRef>(ObjectRef{std::move(o), {}});
    return v;
}

Variant Variant::qobject(QObject *o)
{
    Variant v;
    v.m_v = std::make_shared<const ObjectRef>(ObjectRef{{}, o});
    return v;
}

Variant Variant::nothing()
{
    // Every Nothing shares one empty reference.
    static const ObjectBox empty = std::make_shared<const ObjectRef>();
    Variant v;
    v.m_v = empty;
    return v;
}

VarType Variant::type() const
{
    // The alternative order of the variant must follow vbEmpty to vbByte; arrays report vbArray
    // plus their element type, so a Long array gives vbArray + vbLong.
    switch (m_v.index()) {
    case 0: return vbEmpty;
    case 1: return vbNull;
    case 2: return vbInteger;
    case 3: return vbLong;
    case 4: return vbSingle;
    case 5: return vbDouble;
    case 6: return vbCurrency;
    case 7: return vbDate;
    case 8: return vbString;
    case 9: return vbObject;
    case 10: return vbError;
    case 11: return vbBoolean;
    case 12: return vbDecimal;
    case 13: return vbByte;
    default:
        return static_cast<VarType>(vbArray + std::get<std::shared_ptr<Array>>(m_v)->elementType());
    }
}

bool Variant::isNothing() const
{
    // Nothing is an object reference holding neither a shared object nor a non-null QObject.
    if (const auto *o = std::get_if<ObjectBox>(&m_v))
        return !(*o)->object && (*o)->qobject.isNull();
    return false;
}

bool Variant::isNumber() const
{
    switch (type()) {
    case vbInteger: case vbLong: case vbSingle: case vbDouble: case vbCurrency:
    case vbDecimal: case vbByte: case vbBoolean:
        return true;
    default:
        return false;
    }
}

const Array *Variant::arrayValue() const
{
    const auto *a = std::get_if<std::shared_ptr<Array>>(&m_v);
    return a ? a->get() : nullptr;
}

Array *Variant::arrayValue()
{
    auto *a = std::get_if<std::shared_ptr<Array>>(&m_v);
    if (!a)
        return nullptr;
    // Copy on write: an array shared with other Variants is copied before it is handed out for
    // change, so the change does not show through them.
    if (a->use_count() > 1)
        *a = std::make_shared<Array>(**a);
    return a->get();
}

std::shared_ptr<Object> Variant::objectValue() const
{
    const auto *o = std::get_if<ObjectBox>(&m_v);
    return o ? (*o)->object : nullptr;
}

QObject *Variant::qobjectValue() const
{
    const auto *o = std::get_if<ObjectBox>(&m_v);
    return o ? (*o)->qobject.data() : nullptr;
}

std::int32_t Variant::errorCode() const
{
    const auto *e = std::get_if<ErrorValue>(&m_v);
    return e ? e->code : 0;
}

const Variant &Variant::operator()(std::initializer_list<int> indices) const
{
    const Array *a = arrayValue();
    if (!a)
        raise(err::TypeMismatch);
    return a->at(std::vector<int>(indices));
}

void Variant::setAt(std::initializer_list<int> indices, const Variant &value)
{
    // Goes through the non-const arrayValue, so a shared array is copied before the cell is set.
    Array *a = arrayValue();
    if (!a)
        raise(err::TypeMismatch);
    a->set(std::vector<int>(indices), value);
}

QString Variant::toString() const
{
    const QChar dp = Locale::decimalSeparator();
    switch (type()) {
    case vbEmpty: return QString();
    case vbNull: raise(err::InvalidUseOfNull);
    case vbInteger: return QString::number(std::get<std::int16_t>(m_v));
    case vbLong: return QString::number(std::get<std::int32_t>(m_v));
    case vbByte: return QString::number(std::get<std::uint8_t>(m_v));
    // Single keeps 7 significant digits and Double 15, so 0.1f writes "0.1" and not the float's
    // longer expansion.
    case vbSingle: return generalText(static_cast<double>(std::get<float>(m_v)), 7, dp);
    case vbDouble: return generalText(std::get<double>(m_v), 15, dp);
    case vbCurrency: {
        Decimal d;
        d.mantissa = std::get<Currency>(m_v).scaled;
        d.scale = 4;
        // Trailing zeros are dropped: 12500 (1.25) writes "1.25", or "1,25" with a comma
        // separator, and 30000 writes "3".
        while (d.scale > 0 && d.mantissa % 10 == 0) {
            d.mantissa /= 10;
            --d.scale;
        }
        return d.toString(dp);
    }
    case vbDecimal: return std::get<DecimalBox>(m_v)->toString(dp);
    // Booleans are written as "True" and "False" whatever the locale.
    case vbBoolean: return std::get<bool>(m_v) ? QStringLiteral("True") : QStringLiteral("False");
    case vbError: return QStringLiteral("Error %1").arg(std::get<ErrorValue>(m_v).code);
    case vbString: return std::get<QString>(m_v);
    case vbDate: {
        const double s = std::get<DateValue>(m_v).serial;
        const date::Parts p = date::split(s);
        const QLocale l = Locale::current();
        const QDate d(p.year, p.month, p.day);
        const QTime t(p.hour, p.minute, p.second);
        // The locale's formats, worked out once per locale in force (a report writes a date
        // text for every record).
        struct Formats
        {
            bool valid = false;
            unsigned generation = 0;
            QString time;
            QString date;
            // The date format as numeric parts, abbreviated month names and literal characters
            // ('d', 'M', 'y' with their widths, 'N' for the month's name, 'L' with the character),
            // when it has no other part and the locale writes ASCII digits: such dates of years
            // 1000 to 9999 are written here, as Qt writes them.
            bool plainDate = false;
            std::vector<std::pair<char, char16_t>> dateParts;
            std::array<QString, 12> monthAbbreviations;  // for 'MMM', as QLocale names them
        };
        // One cache per thread, rebuilt when the locale's generation changes.
        thread_local Formats formats;
        if (!formats.valid || formats.generation != Locale::generation()) {
            QString timeFormat = l.timeFormat(QLocale::LongFormat);
            // A 't' in a Qt time format is the time zone, removed here; the trim drops the blank
            // it leaves behind.
            timeFormat.remove(QLatin1Char('t'));
            formats.time = timeFormat.trimmed();
            formats.date = l.dateFormat(QLocale::ShortFormat);
            // Two-digit years are widened: "dd/MM/yy" becomes "dd/MM/yyyy".
            if (!formats.date.contains(QStringLiteral("yyyy")))
                formats.date.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
            formats.dateParts.clear();
            // The fast path is kept only for locales that write the digit zero as ASCII "0".
            formats.plainDate = l.zeroDigit() == QLatin1String("0");
            const QString &f = formats.date;
            // Splits the format into runs of one character; the loop ends as soon as a run rules
            // out the fast path.
            for (qsizetype i = 0; i < f.size() && formats.plainDate;) {
                const QChar c = f.at(i);
                qsizetype run = 1;
                while (i + run < f.size() && f.at(i + run) == c)
                    ++run;
                if (c == u'M' && run == 3) {
                    for (int m = 1; m <= 12; ++m)
                        formats.monthAbbreviations[std::size_t(m - 1)] = l.monthName(m, QLocale::ShortFormat);
                    formats.dateParts.emplace_back('N', char16_t(run));
                    i += run;
                } else if (c == u'd' || c == u'M') {
                    // Only "d", "dd", "M" and "MM" are numbers; longer runs such as "dddd" are
                    // names and rule the fast path out.
                    formats.plainDate = run <= 2;
                    formats.dateParts.emplace_back(char(c.unicode()), char16_t(run));
                    i += run;
                } else if (c == u'y') {
                    formats.plainDate = run == 2 || run == 4;
                    formats.dateParts.emplace_back('y', char16_t(run));
                    i += run;
                } else if (c.isLetter() || c == u'\'') {
                    formats.plainDate = false;
                } else {
                    formats.dateParts.emplace_back('L', c.unicode());
                    ++i;
                }
            }
            formats.generation = Locale::generation();
            formats.valid = true;
        }
        const QString timeFormat = formats.time;
        const QString dateFormat = formats.date;
        // Day 0 (30 December 1899) shows only the time, midnight included; midnight of any
        // other day shows only the date.
        if (date::datePart(s) == 0)
            return l.toString(t, timeFormat);
        if (!(p.hour || p.minute || p.second) && formats.plainDate && p.year >= 1000 && p.year <= 9999) {
            QString out;
            out.reserve(12);
            auto number = [&](int v, int width) {
                // Width 2 always writes the tens digit, width 1 only from 10 on: day 5 is "05"
                // under "dd" and "5" under "d".
                if (width == 2 || v >= 10)
                    out += QLatin1Char(char('0' + v / 10 % 10));
                out += QLatin1Char(char('0' + v % 10));
            };
            for (const auto &[kind, n] : formats.dateParts) {
                switch (kind) {
                case 'd': number(p.day, n); break;
                case 'M': number(p.month, n); break;
                case 'N': out += formats.monthAbbreviations[std::size_t(p.month - 1)]; break;
                case 'y':
                    if (n == 4)
                        out += QString::number(p.year);
                    else
                        number(p.year % 100, 2);
                    break;
                default: out += QChar(n); break;
                }
            }
            return out;
        }
        // Midnight shows only the date; any other time writes date, a space and time.
        if (!(p.hour || p.minute || p.second))
            return l.toString(d, dateFormat);
        return l.toString(d, dateFormat) + QLatin1Char(' ') + l.toString(t, timeFormat);
    }
    default:
        raise(err::TypeMismatch);
    }
}

double Variant::toDouble() const
{
    switch (type()) {
    case vbEmpty: return 0;
    case vbNull: raise(err::InvalidUseOfNull);
    case vbInteger: return std::get<std::int16_t>(m_v);
    case vbLong: return std::get<std::int32_t>(m_v);
    case vbByte: return std::get<std::uint8_t>(m_v);
    case vbSingle: return static_cast<double>(std::get<float>(m_v));
    case vbDouble: return std::get<double>(m_v);
    case vbCurrency: return std::get<Currency>(m_v).toDouble();
    case vbDecimal: return std::get<DecimalBox>(m_v)->toDouble();
    // True converts to -1.
    case vbBoolean: return std::get<bool>(m_v) ? -1.0 : 0.0;
    case vbDate: return std::get<DateValue>(m_v).serial;
    case vbString: {
        // Text is read as a number under the locale's separators only; a date text is not read
        // here.
        if (auto n = parseLocaleNumber(std::get<QString>(m_v)))
            return checkedFinite(*n);
        raise(err::TypeMismatch);
    }
    default:
        raise(err::TypeMismatch);
    }
}

float Variant::toSingle() const
{
    if (const float *f = std::get_if<float>(&m_v))
        return *f;
    const double d = toDouble();
    // Values beyond the largest float raise Overflow instead of becoming infinity.
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        raise(err::Overflow);
    return static_cast<float>(d);
}

std::int32_t Variant::toLong() const
{
    if (const auto *c = std::get_if<Currency>(&m_v)) {
        // Rounds the four decimals half to even: 2.5 (25000) gives q 2, r 5000, a tie kept at 2;
        // 3.5 gives 4 and -2.5 gives -2.
        const std::int64_t q = c->scaled / 10000, r = c->scaled % 10000;
        std::int64_t v = q;
        const std::int64_t twice = (r < 0 ? -r : r) * 2;
        if (twice > 10000 || (twice == 10000 && (q % 2 != 0)))
            v += c->scaled < 0 ? -1 : 1;
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            raise(err::Overflow);
        return static_cast<std::int32_t>(v);
    }
    return static_cast<std::int32_t>(roundedInteger(*this, -2147483648.0, 2147483647.0));
}

std::int16_t Variant::toInteger() const
{
    return static_cast<std::int16_t>(roundedInteger(*this, -32768.0, 32767.0));
}

std::uint8_t Variant::toByte() const
{
    return static_cast<std::uint8_t>(roundedInteger(*this, 0.0, 255.0));
}

Currency Variant::toCurrency() const
{
    if (const auto *c = std::get_if<Currency>(&m_v))
        return *c;
    if (const auto *s = std::get_if<QString>(&m_v)) {
        // Text keeps its exact decimals: read with the locale's separators (as CDbl reads it),
        // then through Decimal when it is plain.
        const auto n = readLocaleNumber(*s);
        if (!n)
            raise(err::TypeMismatch);
        if (!n->plain.empty()) {
            if (auto d = Decimal::parse(QString::fromLatin1(n->plain)))
                return currencyFromDecimal(*d);
        }
        // Texts with an exponent or an "&H"/"&O" form have no plain text and go through the
        // double.
        return currencyFromDouble(checkedFinite(n->value));
    }
    if (const auto *d = std::get_if<DecimalBox>(&m_v))
        return currencyFromDecimal(**d);
    return currencyFromDouble(toDouble());
}

Decimal Variant::toDecimal() const
{
    switch (type()) {
    case vbDecimal: return *std::get<DecimalBox>(m_v);
    case vbCurrency: {
        Decimal d;
        d.mantissa = std::get<Currency>(m_v).scaled;
        d.scale = 4;
        return d;
    }
    case vbInteger: case vbLong: case vbByte: case vbBoolean: {
        Decimal d;
        // Integer kinds and Boolean (as -1 or 0) convert exactly through the double.
        d.mantissa = static_cast<Int128>(toDouble());
        return d;
    }
    case vbString: {
        const auto n = readLocaleNumber(std::get<QString>(m_v));
        if (!n)
            raise(err::TypeMismatch);
        if (!n->plain.empty()) {
            if (auto d = Decimal::parse(QString::fromLatin1(n->plain)))
                return *d;
        }
        return Decimal::fromDouble(checkedFinite(n->value));
    }
    default:
        return Decimal::fromDouble(toDouble());
    }
}

bool Variant::toBool() const
{
    switch (type()) {
    case vbEmpty: return false;
    case vbNull: raise(err::InvalidUseOfNull);
    case vbBoolean: return std::get<bool>(m_v);
    case vbString: {
        // The listed words compare after trimming and ignoring case; any other text must be a
        // number, and any nonzero number is True.
        const QString s = std::get<QString>(m_v).trimmed();
        for (const char *t : {"True", "Vero", "#TRUE#"})
            if (s.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
                return true;
        for (const char *f : {"False", "Falso", "#FALSE#"})
            if (s.compare(QLatin1String(f), Qt::CaseInsensitive) == 0)
                return false;
        if (auto n = parseLocaleNumber(s))
            return *n != 0;
        raise(err::TypeMismatch);
    }
    case vbCurrency: return std::get<Currency>(m_v).scaled != 0;
    case vbDecimal: return std::get<DecimalBox>(m_v)->mantissa != 0;
    default:
        return toDouble() != 0;
    }
}

double Variant::toDate() const
{
    switch (type()) {
    case vbDate: return std::get<DateValue>(m_v).serial;
    case vbString: {
        const QString &s = std::get<QString>(m_v);
        // Date text is tried first; a text such as "45000" is not a date (five digits) and is read
        // below as a day serial.
        if (auto d = parseDateText(s))
            return *d;
        // Text that is a number is a day serial.
        if (auto n = parseLocaleNumber(s)) {
            // The same range as for numbers below: the first day's serials reach down to, but not
            // including, MinSerial - 1.
            if (*n <= date::MinSerial - 1.0 || *n > date::MaxSerial)
                raise(err::Overflow);
            return *n;
        }
        raise(err::TypeMismatch);
    }
    default: {
        // The first day's serials run down to (not including) MinSerial - 1: negative serials
        // keep the time of day as a positive fraction.
        const double d = toDouble();
        if (!(d > date::MinSerial - 1.0 && d <= date::MaxSerial))
            raise(err::Overflow);
        return d;
    }
    }
}

Variant Variant::convertTo(VarType t) const
{
    switch (t) {
    case vbEmpty: return Variant();
    case vbNull: return null();
    case vbInteger: return Variant(toInteger());
    case vbLong: return Variant(toLong());
    case vbSingle: return Variant(toSingle());
    case vbDouble: return Variant(toDouble());
    case vbCurrency: return Variant(toCurrency());
    case vbDate: return date(toDate());
    case vbString: return Variant(toString());
    case vbBoolean: return Variant(toBool());
    case vbDecimal: return Variant(toDecimal());
    case vbByte: return Variant(toByte());
    case vbError:
        if (type() == vbError)
            return *this;
        // A number becomes an error value whose code is the number rounded as a Long.
        return error(toLong());
    case vbVariant: return *this;
    case vbObject:
        if (isObject())
            return *this;
        raise(err::TypeMismatch);
    default:
        raise(err::TypeMismatch);
    }
}

std::optional<int> Variant::compare(const Variant &a, const Variant &b, bool textCompare)
{
    // Null on either side gives no result.
    if (a.isNull() || b.isNull())
        return std::nullopt;
    // Empty ranks 0, numbers, dates and Booleans 1, text 2; objects, arrays and errors raise
    // TypeMismatch.
    auto kind = [](const Variant &v) {
        switch (v.type()) {
        case vbEmpty: return 0;
        case vbString: return 2;
        case vbInteger: case vbLong: case vbSingle: case vbDouble: case vbCurrency:
        case vbDate: case vbBoolean: case vbDecimal: case vbByte: return 1;
        default: return -1;
        }
    };
    const int ka = kind(a), kb = kind(b);
    if (ka < 0 || kb < 0)
        raise(err::TypeMismatch);
    auto sign = [](auto x, auto y) { return x < y ? -1 : (x > y ? 1 : 0); };
    // A number is below any text; Empty against text compares as an empty string, with case
    // ignored when textCompare is set.
    if (ka == 2 || kb == 2) {
        if (ka == 1)
            return -1;  // a number is below any text
        if (kb == 1)
            return 1;
        const QString sa = a.isEmpty() ? QString() : std::get<QString>(a.m_v);
        const QString sb = b.isEmpty() ? QString() : std::get<QString>(b.m_v);
        const int c = QString::compare(sa, sb, textCompare ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return sign(c, 0);
    }
    // Both numeric (Empty counts as 0). Currency and decimals compare exactly.
    if ((a.type() == vbCurrency || a.type() == vbDecimal || a.isEmpty())
        && (b.type() == vbCurrency || b.type() == vbDecimal || b.isEmpty())) {
        const Decimal da = a.isEmpty() ? Decimal{} : a.toDecimal(), db = b.isEmpty() ? Decimal{} : b.toDecimal();
        return compareScaled(da.mantissa, da.scale, db.mantissa, db.scale);
    }
    return sign(a.toDouble(), b.toDouble());
}

bool Variant::identical(const Variant &other) const
{
    // The kinds must match, so Integer 1 and Long 1 are not identical.
    if (m_v.index() != other.m_v.index())
        return false;
    if (const auto *a = std::get_if<std::shared_ptr<Array>>(&m_v)) {
        const auto &b = std::get<std::shared_ptr<Array>>(other.m_v);
        // The same storage is identical at once; else element type, shape and every cell must
        // match.
        if (a->get() == b.get())
            return true;
        if ((*a)->elementType() != b->elementType() || (*a)->dimensions() != b->dimensions()
            || (*a)->size() != b->size())
            return false;
        for (int k = 1; k <= (*a)->dimensions(); ++k)
            if ((*a)->lbound(k) != b->lbound(k) || (*a)->ubound(k) != b->ubound(k))
                return false;
        for (std::size_t i = 0; i < (*a)->size(); ++i)
            if (!(*a)->flat(i).identical(b->flat(i)))
                return false;
        return true;
    }
    // Boxed kinds compare by content, not by box.
    if (const auto *d = std::get_if<DecimalBox>(&m_v))
        return **d == *std::get<DecimalBox>(other.m_v);
    // Compares the references held in the boxes, not the boxes themselves.
    if (const auto *o = std::get_if<ObjectBox>(&m_v))
        return **o == *std::get<ObjectBox>(other.m_v);
    // All other kinds compare by value through the std::variant comparison.
    return m_v == other.m_v;
}

// --- locale-aware parsing ------------------------------------------------------------------

namespace {

std::optional<LocaleNumber> readLocaleNumber(QStringView input)
{
    QString s = input.toString().trimmed();
    if (s.isEmpty())
        return std::nullopt;
    // The whole text must be the literal: "&H1G" fails, while "&HFFFF" reads -1 through
    // leadingNumber; its Overflow becomes nullopt.
    if (s.startsWith(QLatin1Char('&'))) {
        // "&H1F", "&O17": the whole text must be the literal.
        const QChar k = s.size() > 1 ? s.at(1).toUpper() : QChar();
        const QString body = (k == QLatin1Char('H') || k == QLatin1Char('O')) ? s.mid(2) : s.mid(1);
        const int base = k == QLatin1Char('H') ? 16 : 8;
        if (body.isEmpty())
            return std::nullopt;
        for (const QChar c : body) {
            const int dv = c.isDigit() ? c.digitValue() : (c.toUpper().unicode() >= u'A' && c.toUpper().unicode() <= u'F' ? c.toUpper().unicode() - u'A' + 10 : 99);
            if (dv >= base)
                return std::nullopt;
        }
        try {
            return LocaleNumber{leadingNumber(s), {}};
        } catch (const Error &) {
            return std::nullopt;
        }
    }
    const QLocale l = Locale::current();
    const QString dec = l.decimalPoint();
    QString grp = l.groupSeparator();
    const QString cur = l.currencySymbol(QLocale::CurrencySymbol);
    bool negative = false;
    // Parentheses mean negative: "(12.5)" reads -12.5; a minus inside them is left in the text and
    // then rejects it.
    if (s.startsWith(QLatin1Char('(')) && s.endsWith(QLatin1Char(')'))) {
        negative = true;
        s = s.mid(1, s.size() - 2).trimmed();
    }
    // The currency symbol is stripped at either end, and again after a sign below, so the symbol
    // may stand before or after the sign.
    if (!cur.isEmpty()) {
        if (s.startsWith(cur))
            s = s.mid(cur.size()).trimmed();
        else if (s.endsWith(cur))
            s.chop(cur.size()), s = s.trimmed();
    }
    auto takeSign = [&](bool leading) {
        if (s.isEmpty())
            return false;
        const QChar c = leading ? s.front() : s.back();
        // The locale's own negative sign counts as a minus too.
        if (c == QLatin1Char('-') || c == QLatin1Char('+') || QString(c) == l.negativeSign()) {
            if (negative && c != QLatin1Char('+'))
                return false;
            negative = negative || c != QLatin1Char('+');
            s = leading ? s.mid(1).trimmed() : s.left(s.size() - 1).trimmed();
        }
        return true;
    };
    takeSign(true);
    if (!cur.isEmpty() && s.startsWith(cur))
        s = s.mid(cur.size()).trimmed();
    takeSign(false);
    if (!cur.isEmpty() && s.endsWith(cur))
        s.chop(cur.size()), s = s.trimmed();
    std::string c;
    bool anyDigit = false, point = false, exponent = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar ch = s.at(i);
        if (isDigit(ch)) {
            c += static_cast<char>(ch.unicode());
            anyDigit = true;
        } else if (!exponent && !point && s.mid(i).startsWith(dec)) {
            c += '.';
            point = true;
            i += dec.size() - 1;
        } else if (!exponent && !point && !grp.isEmpty() && anyDigit
                   && (s.mid(i).startsWith(grp) || (grp.at(0).isSpace() && ch.isSpace()))) {
            // Grouping separators are accepted anywhere in the integer part.
        } else if (!exponent && anyDigit && (ch.toUpper() == QLatin1Char('E') || ch.toUpper() == QLatin1Char('D'))) {
            exponent = true;
            c += 'e';
            if (i + 1 < s.size() && (s.at(i + 1) == QLatin1Char('+') || s.at(i + 1) == QLatin1Char('-')))
                c += static_cast<char>(s.at(++i).unicode());
            if (i + 1 >= s.size() || !isDigit(s.at(i + 1)))
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    const double v = cnum::parse(c);
    if (!std::isfinite(v))
        return std::nullopt;
    LocaleNumber result{negative ? -v : v, {}};
    // Kept only without an exponent: "(1.234,50)" in such a locale gives the value -1234.5 and
    // plain "-1234.50".
    if (!exponent)
        result.plain = (negative ? "-" : "") + c;
    return result;
}

} // namespace

std::optional<double> parseLocaleNumber(QStringView input)
{
    // Only the value: the plain text is dropped.
    if (const auto n = readLocaleNumber(input))
        return n->value;
    return std::nullopt;
}

std::optional<double> parseLocaleDate(QStringView input)
{
    return parseDateText(input);
}

bool IsNumeric(const Variant &v)
{
    switch (v.type()) {
    // Empty counts as numeric; dates, errors, objects and arrays do not.
    case vbEmpty:
        return true;
    case vbInteger: case vbLong: case vbSingle: case vbDouble: case vbCurrency:
    case vbDecimal: case vbByte: case vbBoolean:
        return true;
    case vbString:
        // Text is numeric only when the whole of it reads as a number under the locale.
        return parseLocaleNumber(v.toString()).has_value();
    default:
        return false;
    }
}

bool IsDate(const Variant &v)
{
    if (v.type() == vbDate)
        return true;
    // Only a Date or a text that reads as a date is a date; numbers are not.
    if (v.type() == vbString)
        return parseDateText(v.toString()).has_value();
    return false;
}

} // namespace lx
