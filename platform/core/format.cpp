#include "platform/core/format.h"

#include "platform/core/error.h"
#include "platform/core/locale.h"

#include <QHash>
#include <QLocale>
#include <QVarLengthArray>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lx {

namespace {

// --- numbers as decimal digits --------------------------------------------------------------

__extension__ using UInt128 = unsigned __int128;

// A number as decimal text: value = 0.digits x 10^exponent, digits without leading or trailing
// zeros (empty for zero). Rounding and placement work on this text rather than on the binary
// value, so 2.675 under "0.00" gives 2.68 although the nearest double lies just below it.
struct DecimalDigits
{
    bool negative = false;
    std::string digits;
    int exponent = 0;
    // Significant digits of the binary type it came from (15 for doubles, 7 for singles), 0 for
    // exact kinds; the general text switches to the E notation beyond them.
    int precision = 0;

    [[nodiscard]] bool isZero() const { return digits.empty(); }

    void normalize()
    {
        std::size_t lead = 0;
        while (lead < digits.size() && digits[lead] == '0')
            ++lead;
        digits.erase(0, lead);
        exponent -= static_cast<int>(lead);
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        if (digits.empty())
            exponent = 0;
    }

    // Rounds half away from zero to the given number of decimals. The sign is kept when the
    // result is zero: -0.001 under "0.00" shows "-0,00".
    void roundTo(int decimals)
    {
        if (digits.empty())
            return;
        const long long keep = static_cast<long long>(exponent) + decimals;
        if (keep >= static_cast<long long>(digits.size()))
            return;
        if (keep < 0) {
            digits.clear();
            exponent = 0;
            return;
        }
        const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        if (up) {
            long long i = keep - 1;
            while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
                digits[static_cast<std::size_t>(i)] = '0';
                --i;
            }
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++exponent;
            } else {
                ++digits[static_cast<std::size_t>(i)];
            }
        }
        normalize();
    }

    // The digits before the decimal point, without leading zeros ("" for a value below 1).
    [[nodiscard]] std::string integerDigits() const
    {
        if (digits.empty() || exponent <= 0)
            return {};
        const auto e = static_cast<std::size_t>(exponent);
        std::string out = digits.substr(0, e);
        if (out.size() < e)
            out.append(e - out.size(), '0');
        return out;
    }

    // The digit at a decimal place after the point (1 = tenths).
    [[nodiscard]] char fractionDigit(int place) const
    {
        const long long i = static_cast<long long>(exponent) + place - 1;
        if (i < 0 || i >= static_cast<long long>(digits.size()))
            return '0';
        return digits[static_cast<std::size_t>(i)];
    }
};

// A binary floating-point value with the given number of significant digits.
DecimalDigits fromFloating(double v, int significant)
{
    if (!std::isfinite(v))
        raise(err::Overflow);
    DecimalDigits d;
    d.precision = significant;
    if (v == 0)
        return d;
    d.negative = v < 0;
    char buf[64];
    // The shortest text that reads back as v, when it has no more digits than asked for, is the
    // value rounded to that many digits: v lies within half a unit in the last binary place of
    // it, far less than half a step of the coarser decimal grid. Only longer texts need the
    // (much slower) conversion to a fixed number of digits.
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    const std::size_t shortDigits = std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)).find('e')
        - (res.ptr - buf > 1 && buf[1] == '.' ? 1 : 0);
    if (shortDigits > static_cast<std::size_t>(significant))
        res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, significant - 1);
    const std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
    const std::size_t e = s.find('e');
    d.digits.push_back(s[0]);
    if (e > 2)
        d.digits.append(s.substr(2, e - 2));
    std::size_t p = e + 1;
    const bool negativeExponent = s[p] == '-';
    if (s[p] == '-' || s[p] == '+')
        ++p;
    int exp10 = 0;
    std::from_chars(s.data() + p, s.data() + s.size(), exp10);
    d.exponent = (negativeExponent ? -exp10 : exp10) + 1;
    d.normalize();
    return d;
}

// An exact value: an integer mantissa with a number of decimals.
DecimalDigits fromScaled(Decimal::Int128 mantissa, int scale)
{
    DecimalDigits d;
    if (mantissa == 0)
        return d;
    d.negative = mantissa < 0;
    UInt128 m = d.negative ? -static_cast<UInt128>(mantissa) : static_cast<UInt128>(mantissa);
    // Digits from the right into a buffer wide enough for 2^128.
    char buf[40];
    char *first = buf + sizeof buf;
    while (m > UINT64_MAX) {
        *--first = static_cast<char>('0' + static_cast<int>(m % 10));
        m /= 10;
    }
    // The rest in 64-bit arithmetic: 128-bit division is a library call per digit.
    for (auto u = static_cast<std::uint64_t>(m); u > 0; u /= 10)
        *--first = static_cast<char>('0' + static_cast<int>(u % 10));
    d.digits.assign(first, buf + sizeof buf);
    d.exponent = static_cast<int>(d.digits.size()) - scale;
    d.normalize();
    return d;
}

// A text that is a plain decimal number under the locale (a minus, digits, at most one decimal
// separator with digits on both sides) of at most 15 significant digits, read straight into its
// digits. These are the digits that reading the text as a double and writing that double with 15
// significant digits gives, since every decimal of up to 15 significant digits survives the round
// trip through a double; a label's caption is such a text (the field's value as text) for every
// record. nullopt for any other text.
std::optional<DecimalDigits> plainDecimal(QStringView text, QChar decimal)
{
    // The length bound keeps the value far inside the range of a double.
    if (text.isEmpty() || text.size() > 40)
        return std::nullopt;
    DecimalDigits d;
    d.precision = 15;
    qsizetype i = 0;
    const bool negative = text[0] == u'-';
    if (negative)
        ++i;
    int whole = 0;
    int fraction = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            d.digits.push_back(static_cast<char>(c));
            ++(point ? fraction : whole);
        } else if (c == decimal.unicode() && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (whole == 0 || (point && fraction == 0))
        return std::nullopt;
    d.exponent = whole;
    d.normalize();
    if (d.digits.size() > 15)
        return std::nullopt;
    // A zero has no sign, as the double -0 reads.
    d.negative = negative && !d.isZero();
    return d;
}

// The value as a number for a numeric pattern. nullopt for text that does not read as a number
// (the caller shows such text unchanged); error 13 for kinds that are not numbers at all.
std::optional<DecimalDigits> numberOf(const Variant &value)
{
    if (value.isArray() || value.isObject())
        raise(err::TypeMismatch);
    switch (value.type()) {
    case vbEmpty: return DecimalDigits{};
    case vbInteger:
    case vbLong:
    case vbByte: return fromScaled(value.toLong(), 0);
    case vbBoolean: return fromScaled(value.toBool() ? -1 : 0, 0);
    case vbSingle: return fromFloating(static_cast<double>(value.toSingle()), 7);
    case vbDouble:
    case vbDate: return fromFloating(value.toDouble(), 15);
    case vbCurrency: return fromScaled(value.toCurrency().scaled, 4);
    case vbDecimal: {
        const Decimal dec = value.toDecimal();
        return fromScaled(dec.mantissa, dec.scale);
    }
    case vbString: {
        const QString text = value.toString();
        if (auto plain = plainDecimal(text, Locale::decimalSeparator()))
            return plain;
        if (const auto n = parseLocaleNumber(text))
            return fromFloating(*n, 15);
        return std::nullopt;
    }
    default:
        raise(err::TypeMismatch);
    }
}

// The value as a day serial for a date pattern. nullopt for text that reads neither as a date
// nor as a number; error 13 for kinds that are not dates or numbers.
std::optional<double> serialOf(const Variant &value)
{
    if (value.isArray() || value.isObject())
        raise(err::TypeMismatch);
    switch (value.type()) {
    case vbEmpty: return 0.0;
    case vbString: {
        // One reading: the serial that CDate gives when IsDate holds, else the text as a number.
        const QString text = value.toString();
        if (const auto serial = parseLocaleDate(text))
            return serial;
        return parseLocaleNumber(text);
    }
    case vbError: raise(err::TypeMismatch);
    default: return value.toDouble();
    }
}

void appendGrouped(QString &out, const std::string &digits, QStringView group)
{
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        out += QLatin1Char(digits[i]);
        const std::size_t fromRight = n - i;
        if (fromRight > 1 && (fromRight - 1) % 3 == 0)
            out += group;
    }
}

// The general number text (CStr of a number): every significant digit, switching to
// d.dddE+XX for binary values whose exponent lies below -4 or reaches their precision.
QString generalText(const DecimalDigits &d, QChar decimal)
{
    if (d.isZero())
        return QStringLiteral("0");
    QString out;
    if (d.negative)
        out += QLatin1Char('-');
    const int x = d.exponent - 1;
    if (d.precision > 0 && (x < -4 || x >= d.precision)) {
        out += QLatin1Char(d.digits[0]);
        if (d.digits.size() > 1) {
            out += decimal;
            out += QLatin1StringView(d.digits.data() + 1, static_cast<qsizetype>(d.digits.size() - 1));
        }
        out += x < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
        const int ax = x < 0 ? -x : x;
        if (ax < 10)
            out += QLatin1Char('0');
        out += QString::number(ax);
        return out;
    }
    if (d.exponent <= 0) {
        out += QLatin1Char('0');
        out += decimal;
        out += QString(-d.exponent, QLatin1Char('0'));
        out += QLatin1StringView(d.digits.data(), static_cast<qsizetype>(d.digits.size()));
        return out;
    }
    const std::string whole = d.integerDigits();
    out += QLatin1StringView(whole.data(), static_cast<qsizetype>(whole.size()));
    if (d.digits.size() > whole.size()) {
        out += decimal;
        out += QLatin1StringView(d.digits.data() + whole.size(),
                                 static_cast<qsizetype>(d.digits.size() - whole.size()));
    }
    return out;
}

// --- patterns --------------------------------------------------------------------------------

enum class Kind { Number, Date, Text };

enum class Tok : std::uint8_t {
    Literal,
    // Numbers.
    Zero, Hash, Point, Comma, Percent, Exponent,
    // Dates and times.
    Day, Day2, DayAbbrev, DayName, ShortDate, LongDate, WeekdayNumber, WeekNumber,
    Month, Month2, MonthAbbrev, MonthName, Quarter, DayOfYear, Year2, Year4,
    Hour, Hour2, Minute, Minute2, Second, Second2, LongTime, GeneralDate, AmPm, AmPmLocale,
    DateSeparator, TimeSeparator,
    // Text.
    CharOrSpace, CharOrNothing, TextAnchor,
};

struct Token
{
    Tok type = Tok::Literal;
    std::uint8_t area = 0;  // numbers: 0 integer part, 1 fraction, 2 exponent
    QString text;           // literal text; "E+" and the like; the AM text of an AM/PM pair
    QString text2;          // the PM text of an AM/PM pair
};

struct Section
{
    std::vector<Token> tokens;
    bool blank = true;  // nothing between its separators

    // Numbers.
    int intPlaces = 0;
    int fracPlaces = 0;
    int expZeros = 0;         // minimum digits of the exponent
    bool expPlaces = false;   // the exponent has placeholders of its own
    int mandatoryInt = 0;     // integer digits always shown (from the leftmost 0 on)
    bool point = false;
    bool scientific = false;
    bool grouping = false;
    int scaleCommas = 0;
    int percents = 0;
    std::vector<bool> fracOptional;  // '#' placeholders after the point

    // Dates.
    bool twelveHour = false;

    // Text.
    int placeholders = 0;
    int textCase = 0;  // 1 upper, -1 lower
    bool leftToRight = false;
};

struct Pattern
{
    Kind kind = Kind::Number;
    std::vector<Section> sections;
};

void addLiteral(Section &s, const QString &text)
{
    if (text.isEmpty())
        return;
    if (!s.tokens.empty() && s.tokens.back().type == Tok::Literal)
        s.tokens.back().text += text;
    else
        s.tokens.push_back({Tok::Literal, 0, text, {}});
}

// Reads a quoted or backslash-escaped literal at i into out. False when neither starts at i.
bool readLiteral(QStringView s, qsizetype &i, QString &out)
{
    const QChar c = s[i];
    if (c == u'"') {
        qsizetype end = s.indexOf(u'"', i + 1);
        if (end < 0)
            end = s.size();
        out += s.mid(i + 1, end - i - 1);
        i = end < s.size() ? end + 1 : end;
        return true;
    }
    if (c == u'\\') {
        if (i + 1 < s.size())
            out += s[i + 1];
        i += 2;
        return true;
    }
    return false;
}

// The sections between semicolons that are not quoted or escaped.
std::vector<QStringView> splitSections(QStringView p)
{
    std::vector<QStringView> out;
    qsizetype start = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && c == u'\\') {
            ++i;
        } else if (!quoted && c == u';') {
            out.push_back(p.mid(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(p.mid(start));
    return out;
}

qsizetype runLength(QStringView s, qsizetype i)
{
    const QChar c = s[i].toLower();
    qsizetype n = 1;
    while (i + n < s.size() && s[i + n].toLower() == c)
        ++n;
    return n;
}

bool startsWithNoCase(QStringView s, qsizetype i, QLatin1StringView what)
{
    return s.mid(i).startsWith(what, Qt::CaseInsensitive);
}

// The length of an AM/PM marker at i (AM/PM, AMPM, A/P in any case), 0 when there is none.
qsizetype amPmLength(QStringView s, qsizetype i)
{
    if (startsWithNoCase(s, i, QLatin1StringView("am/pm")))
        return 5;
    if (startsWithNoCase(s, i, QLatin1StringView("ampm")))
        return 4;
    if (startsWithNoCase(s, i, QLatin1StringView("a/p")))
        return 3;
    return 0;
}

// What a pattern formats, from the first character that only one kind uses: digit placeholders
// and exponents make a number pattern, date letters a date pattern, @ and & a text pattern.
// Without any of them, < > ! make a text pattern; anything else formats numbers (literal text,
// sections and "%" only).
Kind detectKind(QStringView p)
{
    bool textModifier = false;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'"') {
            const qsizetype end = p.indexOf(u'"', i + 1);
            i = end < 0 ? p.size() : end;
            continue;
        }
        if (c == u'\\') {
            ++i;
            continue;
        }
        switch (c.toLower().unicode()) {
        case u'0': case u'#':
            return Kind::Number;
        case u'@': case u'&':
            return Kind::Text;
        case u'd': case u'm': case u'y': case u'h': case u'n': case u's': case u'w': case u'q': case u'c':
            return Kind::Date;
        case u't':
            if (runLength(p, i) >= 5)
                return Kind::Date;
            break;
        case u'a':
            if (amPmLength(p, i) > 0)
                return Kind::Date;
            break;
        case u'e':
            if (i + 1 < p.size() && (p[i + 1] == u'+' || p[i + 1] == u'-'))
                return Kind::Number;
            break;
        case u'<': case u'>': case u'!':
            textModifier = true;
            break;
        default:
            break;
        }
    }
    return textModifier ? Kind::Text : Kind::Number;
}

void analyzeNumber(Section &sec)
{
    int intSeen = 0;
    bool zeroSeen = false;
    for (const Token &t : sec.tokens) {
        const bool digit = t.type == Tok::Zero || t.type == Tok::Hash;
        if (digit && t.area == 0) {
            if (t.type == Tok::Zero && !zeroSeen) {
                zeroSeen = true;
                sec.mandatoryInt = -intSeen;  // completed below
            }
            ++intSeen;
        } else if (digit && t.area == 1) {
            ++sec.fracPlaces;
            sec.fracOptional.push_back(t.type == Tok::Hash);
        } else if (digit && t.area == 2) {
            sec.expPlaces = true;
            if (t.type == Tok::Zero)
                ++sec.expZeros;
        } else if (t.type == Tok::Point) {
            sec.point = true;
        } else if (t.type == Tok::Exponent) {
            sec.scientific = true;
        } else if (t.type == Tok::Percent) {
            ++sec.percents;
        }
    }
    sec.intPlaces = intSeen;
    sec.mandatoryInt = zeroSeen ? intSeen + sec.mandatoryInt : 0;

    // A comma between integer placeholders groups thousands; commas after the last integer
    // placeholder (just before the point, or at the end) each divide the value by 1000.
    int before = 0;
    for (const Token &t : sec.tokens) {
        if ((t.type == Tok::Zero || t.type == Tok::Hash) && t.area == 0) {
            ++before;
        } else if (t.type == Tok::Comma && t.area == 0 && before > 0) {
            if (before < intSeen)
                sec.grouping = true;
            else
                ++sec.scaleCommas;
        }
    }
}

void tokenizeNumber(QStringView s, Section &sec)
{
    std::uint8_t area = 0;
    for (qsizetype i = 0; i < s.size();) {
        QString lit;
        if (readLiteral(s, i, lit)) {
            addLiteral(sec, lit);
            continue;
        }
        const QChar c = s[i];
        switch (c.unicode()) {
        case u'0':
        case u'#':
            sec.tokens.push_back({c == u'0' ? Tok::Zero : Tok::Hash, area, {}, {}});
            ++i;
            continue;
        case u'.':
            if (area == 0) {
                area = 1;
                sec.tokens.push_back({Tok::Point, area, {}, {}});
                ++i;
                continue;
            }
            break;
        case u',':
            sec.tokens.push_back({Tok::Comma, area, {}, {}});
            ++i;
            continue;
        case u'%':
            sec.tokens.push_back({Tok::Percent, area, {}, {}});
            ++i;
            continue;
        case u'E':
        case u'e':
            if (area < 2 && i + 1 < s.size() && (s[i + 1] == u'+' || s[i + 1] == u'-')) {
                area = 2;
                sec.tokens.push_back({Tok::Exponent, area, s.mid(i, 2).toString(), {}});
                i += 2;
                continue;
            }
            break;
        default:
            break;
        }
        addLiteral(sec, QString(c));
        ++i;
    }
    analyzeNumber(sec);
}

void tokenizeDate(QStringView s, Section &sec)
{
    bool afterHour = false;  // m and mm right after an hour token are minutes
    auto push = [&](Tok t) {
        sec.tokens.push_back({t, 0, {}, {}});
        afterHour = t == Tok::Hour || t == Tok::Hour2;
    };
    for (qsizetype i = 0; i < s.size();) {
        QString lit;
        if (readLiteral(s, i, lit)) {
            addLiteral(sec, lit);
            continue;
        }
        const QChar c = s[i];
        const qsizetype run = runLength(s, i);
        switch (c.toLower().unicode()) {
        case u'd': {
            static constexpr Tok byCount[] = {Tok::Day, Tok::Day2, Tok::DayAbbrev, Tok::DayName,
                                              Tok::ShortDate, Tok::LongDate};
            const qsizetype n = qMin<qsizetype>(run, 6);
            push(byCount[n - 1]);
            i += n;
            continue;
        }
        case u'm': {
            const qsizetype n = qMin<qsizetype>(run, 4);
            if (n <= 2 && afterHour)
                push(n == 1 ? Tok::Minute : Tok::Minute2);
            else
                push(n == 1 ? Tok::Month : n == 2 ? Tok::Month2 : n == 3 ? Tok::MonthAbbrev : Tok::MonthName);
            i += n;
            continue;
        }
        case u'y': {
            const qsizetype n = run >= 4 ? 4 : run >= 2 ? 2 : 1;
            push(n == 4 ? Tok::Year4 : n == 2 ? Tok::Year2 : Tok::DayOfYear);
            i += n;
            continue;
        }
        case u'h': {
            const qsizetype n = qMin<qsizetype>(run, 2);
            push(n == 1 ? Tok::Hour : Tok::Hour2);
            i += n;
            continue;
        }
        case u'n': {
            const qsizetype n = qMin<qsizetype>(run, 2);
            push(n == 1 ? Tok::Minute : Tok::Minute2);
            i += n;
            continue;
        }
        case u's': {
            const qsizetype n = qMin<qsizetype>(run, 2);
            push(n == 1 ? Tok::Second : Tok::Second2);
            i += n;
            continue;
        }
        case u'w': {
            const qsizetype n = qMin<qsizetype>(run, 2);
            push(n == 1 ? Tok::WeekdayNumber : Tok::WeekNumber);
            i += n;
            continue;
        }
        case u'q':
            push(Tok::Quarter);
            ++i;
            continue;
        case u'c':
            push(Tok::GeneralDate);
            ++i;
            continue;
        case u't':
            if (run >= 5) {
                push(Tok::LongTime);
                i += 5;
                continue;
            }
            addLiteral(sec, s.mid(i, run).toString());
            i += run;
            continue;
        case u'a': {
            const qsizetype n = amPmLength(s, i);
            if (n == 5 || n == 3) {
                // AM/PM and A/P show their own halves, in the case they are written.
                const qsizetype half = n == 5 ? 2 : 1;
                sec.tokens.push_back({Tok::AmPm, 0, s.mid(i, half).toString(),
                                      s.mid(i + half + 1, half).toString()});
                sec.twelveHour = true;
                i += n;
                continue;
            }
            if (n == 4) {
                sec.tokens.push_back({Tok::AmPmLocale, 0, {}, {}});
                sec.twelveHour = true;
                i += n;
                continue;
            }
            break;
        }
        case u'/':
            sec.tokens.push_back({Tok::DateSeparator, 0, {}, {}});
            ++i;
            continue;
        case u':':
            sec.tokens.push_back({Tok::TimeSeparator, 0, {}, {}});
            ++i;
            continue;
        default:
            break;
        }
        addLiteral(sec, QString(c));
        ++i;
    }
}

void tokenizeText(QStringView s, Section &sec)
{
    bool anchored = false;
    for (qsizetype i = 0; i < s.size();) {
        QString lit;
        if (readLiteral(s, i, lit)) {
            addLiteral(sec, lit);
            continue;
        }
        const QChar c = s[i++];
        switch (c.unicode()) {
        case u'@':
            sec.tokens.push_back({Tok::CharOrSpace, 0, {}, {}});
            ++sec.placeholders;
            continue;
        case u'&':
            sec.tokens.push_back({Tok::CharOrNothing, 0, {}, {}});
            ++sec.placeholders;
            continue;
        case u'<':
        case u'>':
        case u'!':
            if (c == u'<')
                sec.textCase = -1;
            else if (c == u'>')
                sec.textCase = 1;
            else
                sec.leftToRight = true;
            // Without placeholders the whole text stands where the first of these is.
            if (!anchored) {
                sec.tokens.push_back({Tok::TextAnchor, 0, {}, {}});
                anchored = true;
            }
            continue;
        default:
            addLiteral(sec, QString(c));
            continue;
        }
    }
}

Section parseSection(QStringView text, Kind kind)
{
    Section sec;
    sec.blank = text.isEmpty();
    switch (kind) {
    case Kind::Number: tokenizeNumber(text, sec); break;
    case Kind::Date: tokenizeDate(text, sec); break;
    case Kind::Text: tokenizeText(text, sec); break;
    }
    return sec;
}

// Parsed patterns are kept per thread: a report formats the same few patterns many times.
// The locale is applied when rendering, so a cached pattern stays valid when it changes.
constexpr qsizetype CacheLimit = 256;

std::shared_ptr<const Pattern> parsedPattern(const QString &text)
{
    thread_local QHash<QString, std::shared_ptr<const Pattern>> cache;
    if (const auto it = cache.constFind(text); it != cache.constEnd())
        return *it;
    auto p = std::make_shared<Pattern>();
    p->kind = detectKind(text);
    for (const QStringView s : splitSections(text))
        p->sections.push_back(parseSection(s, p->kind));
    if (cache.size() >= CacheLimit)
        cache.clear();
    cache.insert(text, p);
    return p;
}

// A date pattern of the locale (short date, long date, long time), read as date tokens.
std::shared_ptr<const Section> parsedDateSection(const QString &text)
{
    thread_local QHash<QString, std::shared_ptr<const Section>> cache;
    if (const auto it = cache.constFind(text); it != cache.constEnd())
        return *it;
    auto s = std::make_shared<Section>(parseSection(text, Kind::Date));
    if (cache.size() >= CacheLimit)
        cache.clear();
    cache.insert(text, s);
    return s;
}

// --- rendering -------------------------------------------------------------------------------

// The text of one rendered value, assembled in place: a value's text rarely exceeds the inline
// room, and each piece costs a copy rather than a call into QString (a table formats every cell
// of every record).
class TextBuffer
{
public:
    TextBuffer() = default;
    // Writes into the caller's room (emptied first), which keeps its capacity between values.
    explicit TextBuffer(QVarLengthArray<char16_t, 64> &room) : m_room(&room) { room.clear(); }
    TextBuffer(const TextBuffer &) = delete;
    TextBuffer &operator=(const TextBuffer &) = delete;

    void add(char16_t c) { m_room->append(c); }
    void add(QChar c) { m_room->append(c.unicode()); }
    void add(QLatin1Char c) { m_room->append(static_cast<char16_t>(static_cast<unsigned char>(c.toLatin1()))); }
    void add(QStringView s) { m_room->append(s.utf16(), s.size()); }
    void add(QLatin1StringView s)
    {
        QVarLengthArray<char16_t, 64> &text = *m_room;
        const qsizetype at = text.size();
        text.resize(at + s.size());
        for (qsizetype i = 0; i < s.size(); ++i)
            text[at + i] = static_cast<unsigned char>(s[i].toLatin1());
    }
    // A whole number in decimal, at least `width` digits (zeros in front).
    void addNumber(long long v, int width = 1)
    {
        char digits[24];
        int n = 0;
        const bool negative = v < 0;
        auto u = negative ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
        do {
            digits[n++] = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u != 0);
        if (negative)
            add(u'-');
        for (int i = n; i < width; ++i)
            add(u'0');
        while (n > 0)
            add(static_cast<char16_t>(digits[--n]));
    }
    template <typename Piece>
    TextBuffer &operator+=(const Piece &piece)
    {
        add(piece);
        return *this;
    }
    // Two digits for 0 to 99, as they come otherwise.
    void addPadded2(int v)
    {
        if (v < 0)
            addNumber(v);
        else
            addNumber(v, 2);
    }
    [[nodiscard]] QStringView view() const { return QStringView(m_room->constData(), m_room->size()); }
    [[nodiscard]] QString toString() const { return view().toString(); }

private:
    QVarLengthArray<char16_t, 64> m_own;
    QVarLengthArray<char16_t, 64> *m_room = &m_own;
};

// Where a formatted text goes: rendered piece by piece into the buffer, or, when a step makes a
// whole text anyway (a value's own text, a text pattern, a named format), that text as it is.
struct Sink
{
    explicit Sink(TextBuffer &b) : buffer(b) {}
    TextBuffer &buffer;
    QString whole;
    bool isWhole = false;

    void set(QString text)
    {
        whole = std::move(text);
        isWhole = true;
    }
};

struct Context
{
    QChar decimal;
    QChar group;
    date::FirstDay firstDay = date::Sunday;
    date::FirstWeek firstWeek = date::FirstJan1;

    // The date and time separators, looked up on first use within one call.
    const QString &dateSeparator() const
    {
        if (m_dateSeparator.isNull())
            m_dateSeparator = Locale::dateSeparator();
        return m_dateSeparator;
    }
    const QString &timeSeparator() const
    {
        if (m_timeSeparator.isNull())
            m_timeSeparator = Locale::timeSeparator();
        return m_timeSeparator;
    }

private:
    mutable QString m_dateSeparator;
    mutable QString m_timeSeparator;
};

void renderNumber(const Section &sec, DecimalDigits v, bool minus, const Context &ctx, TextBuffer &out)
{
    if (minus)
        out += QLatin1Char('-');
    if (!v.isZero())
        v.exponent += 2 * sec.percents - 3 * sec.scaleCommas;

    int expValue = 0;
    if (sec.scientific) {
        // The exponent leaves as many integer digits as there are integer placeholders.
        if (!v.isZero()) {
            expValue = v.exponent - sec.intPlaces;
            v.exponent = sec.intPlaces;
            v.roundTo(sec.fracPlaces);
            if (!v.isZero() && v.exponent > sec.intPlaces) {
                expValue += v.exponent - sec.intPlaces;
                v.exponent = sec.intPlaces;
            }
        }
    } else {
        v.roundTo(sec.fracPlaces);
    }

    std::string intDigits = v.integerDigits();
    if (static_cast<int>(intDigits.size()) < sec.mandatoryInt)
        intDigits.insert(0, static_cast<std::size_t>(sec.mandatoryInt) - intDigits.size(), '0');
    const int len = static_cast<int>(intDigits.size());
    const bool grouping = sec.grouping && !sec.scientific;
    auto emitInt = [&](int i) {
        out += QLatin1Char(intDigits[static_cast<std::size_t>(i)]);
        const int fromRight = len - i;
        if (grouping && fromRight > 1 && (fromRight - 1) % 3 == 0)
            out += ctx.group;
    };
    // Without integer placeholders the integer part still shows, just before the point.
    auto emitBareInt = [&]() {
        out += QLatin1StringView(intDigits.data(), static_cast<qsizetype>(intDigits.size()));
    };

    // Trailing zeros on '#' placeholders after the point are dropped.
    int fracShown = sec.fracPlaces;
    while (fracShown > 0 && sec.fracOptional[static_cast<std::size_t>(fracShown - 1)]
           && v.fractionDigit(fracShown) == '0')
        --fracShown;

    QString expDigits;
    if (sec.scientific) {
        expDigits = QString::number(expValue < 0 ? -expValue : expValue);
        if (expDigits.size() < sec.expZeros)
            expDigits.prepend(QString(sec.expZeros - expDigits.size(), QLatin1Char('0')));
    }

    int intIndex = 0;
    int fracIndex = 0;
    bool expWritten = false;
    for (const Token &t : sec.tokens) {
        switch (t.type) {
        case Tok::Literal:
            out += t.text;
            break;
        case Tok::Zero:
        case Tok::Hash:
            if (t.area == 0) {
                if (intIndex == 0) {
                    // The leftmost placeholder takes every digit that has no place of its own.
                    for (int i = 0; i < len - (sec.intPlaces - 1); ++i)
                        emitInt(i);
                } else {
                    const int i = len - (sec.intPlaces - intIndex);
                    if (i >= 0)
                        emitInt(i);
                }
                ++intIndex;
            } else if (t.area == 1) {
                ++fracIndex;
                if (fracIndex <= fracShown)
                    out += QLatin1Char(v.fractionDigit(fracIndex));
            } else if (!expWritten) {
                out += expDigits;
                expWritten = true;
            }
            break;
        case Tok::Point:
            if (sec.intPlaces == 0)
                emitBareInt();
            out += ctx.decimal;
            break;
        case Tok::Comma:
            break;
        case Tok::Percent:
            out += QLatin1Char('%');
            break;
        case Tok::Exponent:
            if (sec.intPlaces == 0 && !sec.point)
                emitBareInt();
            out += t.text[0];
            if (expValue < 0)
                out += QLatin1Char('-');
            else if (t.text[1] == u'+')
                out += QLatin1Char('+');
            if (!sec.expPlaces) {
                out += expDigits;
                expWritten = true;
            }
            break;
        default:
            break;
        }
    }
}

void renderNumberPattern(const Pattern &p, DecimalDigits v, const Context &ctx, Sink &out)
{
    const auto &secs = p.sections;
    const std::size_t n = secs.size();
    const Section *sec = &secs[0];
    bool minus = false;
    if (v.isZero() && n >= 3 && !secs[2].blank) {
        sec = &secs[2];
    } else if (v.negative && n >= 2 && !secs[1].blank) {
        // The negative section writes its own sign, if any.
        sec = &secs[1];
    } else if (v.negative) {
        minus = true;
    }
    if (sec->blank)
        return out.set(generalText(v, ctx.decimal));
    v.negative = false;
    renderNumber(*sec, std::move(v), minus, ctx, out.buffer);
}

void renderDate(const Section &sec, const date::Parts &p, double day, const Context &ctx, TextBuffer &out)
{
    for (const Token &t : sec.tokens) {
        switch (t.type) {
        case Tok::Literal: out += t.text; break;
        case Tok::Day: out.addNumber(p.day); break;
        case Tok::Day2: out.addPadded2(p.day); break;
        case Tok::DayAbbrev: out += Locale::dayName(date::weekday(day, date::Sunday), true); break;
        case Tok::DayName: out += Locale::dayName(date::weekday(day, date::Sunday), false); break;
        case Tok::ShortDate: renderDate(*parsedDateSection(Locale::shortDatePattern()), p, day, ctx, out); break;
        case Tok::LongDate: renderDate(*parsedDateSection(Locale::longDatePattern()), p, day, ctx, out); break;
        case Tok::LongTime: renderDate(*parsedDateSection(Locale::longTimePattern()), p, day, ctx, out); break;
        case Tok::GeneralDate: {
            // The date when there is one, the time when there is one; midnight of day 0 is a time.
            const bool hasDate = day != 0;
            const bool hasTime = p.hour != 0 || p.minute != 0 || p.second != 0;
            if (hasDate)
                renderDate(*parsedDateSection(Locale::shortDatePattern()), p, day, ctx, out);
            if (hasTime || !hasDate) {
                if (hasDate)
                    out += QLatin1Char(' ');
                renderDate(*parsedDateSection(Locale::longTimePattern()), p, day, ctx, out);
            }
            break;
        }
        case Tok::WeekdayNumber: out.addNumber(date::weekday(day, ctx.firstDay)); break;
        case Tok::WeekNumber: out.addNumber(date::weekOfYear(day, ctx.firstDay, ctx.firstWeek)); break;
        case Tok::Month: out.addNumber(p.month); break;
        case Tok::Month2: out.addPadded2(p.month); break;
        case Tok::MonthAbbrev: out += Locale::monthName(p.month, true); break;
        case Tok::MonthName: out += Locale::monthName(p.month, false); break;
        case Tok::Quarter: out.addNumber((p.month - 1) / 3 + 1); break;
        case Tok::DayOfYear:
            out.addNumber(static_cast<long long>(day - date::serial(p.year, 1, 1)) + 1);
            break;
        case Tok::Year2: out.addPadded2(p.year % 100); break;
        case Tok::Year4: out.addNumber(p.year); break;
        case Tok::Hour:
        case Tok::Hour2: {
            int h = p.hour;
            if (sec.twelveHour)
                h = h % 12 == 0 ? 12 : h % 12;
            if (t.type == Tok::Hour)
                out.addNumber(h);
            else
                out.addPadded2(h);
            break;
        }
        case Tok::Minute: out.addNumber(p.minute); break;
        case Tok::Minute2: out.addPadded2(p.minute); break;
        case Tok::Second: out.addNumber(p.second); break;
        case Tok::Second2: out.addPadded2(p.second); break;
        case Tok::AmPm: out += p.hour < 12 ? t.text : t.text2; break;
        case Tok::AmPmLocale: out += p.hour < 12 ? Locale::amText() : Locale::pmText(); break;
        case Tok::DateSeparator: out += ctx.dateSeparator(); break;
        case Tok::TimeSeparator: out += ctx.timeSeparator(); break;
        default: break;
        }
    }
}

void renderDatePattern(const Section &sec, double serial, const Context &ctx, TextBuffer &out)
{
    const date::Parts p = date::split(serial);
    const double day = date::serial(p.year, p.month, p.day);
    renderDate(sec, p, day, ctx, out);
}

QString renderText(const Section &sec, QString text)
{
    if (sec.textCase > 0)
        text = text.toUpper();
    else if (sec.textCase < 0)
        text = text.toLower();
    const qsizetype n = text.size();
    const qsizetype places = sec.placeholders;
    QString out;
    qsizetype ph = 0;
    for (const Token &t : sec.tokens) {
        switch (t.type) {
        case Tok::Literal:
            out += t.text;
            break;
        case Tok::TextAnchor:
            if (places == 0)
                out += text;
            break;
        case Tok::CharOrSpace:
        case Tok::CharOrNothing: {
            // Placeholders fill from the right unless '!' asks for the left; characters beyond
            // the placeholders are kept, ahead of the first or after the last.
            const qsizetype src = sec.leftToRight ? ph : n - places + ph;
            if (!sec.leftToRight && ph == 0 && src > 0)
                out += text.left(src);
            if (src >= 0 && src < n)
                out += text[src];
            else if (t.type == Tok::CharOrSpace)
                out += QLatin1Char(' ');
            if (sec.leftToRight && ph == places - 1 && n > places)
                out += text.mid(places);
            ++ph;
            break;
        }
        default:
            break;
        }
    }
    return out;
}

// --- named formats ---------------------------------------------------------------------------

enum class Named { GeneralNumber, Currency, YesNo, TrueFalse, OnOff, Pattern };

struct NamedFormat
{
    QLatin1StringView name;
    Named kind;
    QLatin1StringView pattern;
};

constexpr NamedFormat namedFormats[] = {
    {QLatin1StringView("General Number"), Named::GeneralNumber, {}},
    {QLatin1StringView("Currency"), Named::Currency, {}},
    {QLatin1StringView("Fixed"), Named::Pattern, QLatin1StringView("0.00")},
    {QLatin1StringView("Standard"), Named::Pattern, QLatin1StringView("#,##0.00")},
    {QLatin1StringView("Percent"), Named::Pattern, QLatin1StringView("0.00%")},
    {QLatin1StringView("Scientific"), Named::Pattern, QLatin1StringView("0.00E+00")},
    {QLatin1StringView("Yes/No"), Named::YesNo, {}},
    {QLatin1StringView("True/False"), Named::TrueFalse, {}},
    {QLatin1StringView("On/Off"), Named::OnOff, {}},
    {QLatin1StringView("General Date"), Named::Pattern, QLatin1StringView("c")},
    {QLatin1StringView("Long Date"), Named::Pattern, QLatin1StringView("dddddd")},
    {QLatin1StringView("Medium Date"), Named::Pattern, QLatin1StringView("dd-mmm-yy")},
    {QLatin1StringView("Short Date"), Named::Pattern, QLatin1StringView("ddddd")},
    {QLatin1StringView("Long Time"), Named::Pattern, QLatin1StringView("ttttt")},
    {QLatin1StringView("Medium Time"), Named::Pattern, QLatin1StringView("hh:nn AMPM")},
    {QLatin1StringView("Short Time"), Named::Pattern, QLatin1StringView("hh:nn")},
};

const NamedFormat *findNamed(const QString &pattern)
{
    if (pattern.size() > 14)
        return nullptr;
    for (const NamedFormat &f : namedFormats) {
        if (pattern.size() == f.name.size() && pattern.compare(f.name, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

int localeInt(int type, int fallback, int low, int high)
{
    bool ok = false;
    const int v = Locale::info(type).toInt(&ok);
    return ok && v >= low && v <= high ? v : fallback;
}

// The Currency format: the locale's currency digits, monetary separators, symbol and the
// placement of symbol and sign given by the classic positive and negative currency modes.
QString renderCurrency(DecimalDigits v)
{
    const int decimals = localeInt(li::ICurrDigits, 2, 0, 9);
    v.roundTo(decimals);
    std::string whole = v.integerDigits();
    if (whole.empty())
        whole.push_back('0');
    QString number;
    appendGrouped(number, whole, Locale::info(li::SMonThousandSep));
    if (decimals > 0) {
        number += Locale::info(li::SMonDecimalSep);
        for (int i = 1; i <= decimals; ++i)
            number += QLatin1Char(v.fractionDigit(i));
    }
    const QString symbol = Locale::currencySymbol();
    static constexpr const char *positiveModes[] = {"$1", "1$", "$ 1", "1 $"};
    static constexpr const char *negativeModes[] = {"($1)", "-$1", "$-1", "$1-", "(1$)", "-1$", "1-$", "1$-",
                                                    "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};
    const int mode = v.negative ? localeInt(li::INegCurr, -1, 0, 15) : localeInt(li::ICurrency, -1, 0, 3);
    QString layout;
    if (mode >= 0) {
        layout = QString::fromLatin1(v.negative ? negativeModes[mode] : positiveModes[mode]);
    } else {
        // A locale without classic modes: the layout Qt gives to one unit of the currency.
        layout = Locale::current().toCurrencyString(v.negative ? -1.0 : 1.0, symbol, 0);
        layout.replace(symbol, QStringLiteral("$"));
    }
    QString out;
    for (const QChar c : std::as_const(layout)) {
        if (c == u'$')
            out += symbol;
        else if (c == u'1')
            out += number;
        else
            out += c;
    }
    return out;
}

// The locale's first day of the week, worked out once per locale in force.
date::FirstDay localeFirstDay()
{
    thread_local unsigned generation = 0;
    thread_local date::FirstDay day = date::Sunday;
    if (generation != Locale::generation()) {
        // Qt counts Monday = 1 ... Sunday = 7; the classic constants Sunday = 1 ... Saturday = 7.
        day = static_cast<date::FirstDay>(static_cast<int>(Locale::current().firstDayOfWeek()) % 7 + 1);
        generation = Locale::generation();
    }
    return day;
}

Context currentContext(date::FirstDay firstDay, date::FirstWeek firstWeek)
{
    Context ctx;
    ctx.decimal = Locale::decimalSeparator();
    ctx.group = Locale::groupSeparator();
    ctx.firstDay = firstDay == date::UseSystem ? localeFirstDay() : firstDay;
    ctx.firstWeek = firstWeek >= date::FirstJan1 && firstWeek <= date::FirstFullWeek ? firstWeek : date::FirstJan1;
    return ctx;
}

void formatDate(const Variant &value, const Section &sec, const Context &ctx, Sink &out)
{
    if (value.isNull())
        return;
    const std::optional<double> serial = serialOf(value);
    if (!serial)
        return out.set(value.toString());
    if (sec.blank)
        return out.set(Variant::date(*serial).toString());
    renderDatePattern(sec, *serial, ctx, out.buffer);
}

void formatText(const Variant &value, const Pattern &p, Sink &out)
{
    const bool hasSecond = p.sections.size() >= 2 && !p.sections[1].blank;
    if (value.isNull() || value.isEmpty())
        return out.set(hasSecond ? renderText(p.sections[1], QString()) : QString());
    const QString text = value.toString();
    if (text.isEmpty() && hasSecond)
        return out.set(renderText(p.sections[1], QString()));
    if (p.sections[0].blank)
        return out.set(text);
    out.set(renderText(p.sections[0], text));
}

void formatNumber(const Variant &value, const Pattern &p, const Context &ctx, Sink &out)
{
    if (value.isNull()) {
        if (p.sections.size() >= 4 && !p.sections[3].blank)
            renderNumber(p.sections[3], DecimalDigits{}, false, ctx, out.buffer);
        return;
    }
    std::optional<DecimalDigits> v = numberOf(value);
    if (!v)
        return out.set(value.toString());
    renderNumberPattern(p, std::move(*v), ctx, out);
}

void formatNamed(const Variant &value, const NamedFormat &f, const Context &ctx, Sink &out)
{
    if (f.kind == Named::Pattern) {
        const auto p = parsedPattern(QString(f.pattern));
        if (p->kind == Kind::Date)
            return formatDate(value, p->sections[0], ctx, out);
        return formatNumber(value, *p, ctx, out);
    }
    if (value.isNull())
        return;
    const std::optional<DecimalDigits> v = numberOf(value);
    if (!v)
        return out.set(value.toString());
    switch (f.kind) {
    case Named::GeneralNumber: return out.set(generalText(*v, ctx.decimal));
    case Named::Currency: return out.set(renderCurrency(*v));
    case Named::YesNo: return out.set(v->isZero() ? QStringLiteral("No") : QStringLiteral("Yes"));
    case Named::TrueFalse: return out.set(v->isZero() ? QStringLiteral("False") : QStringLiteral("True"));
    case Named::OnOff: return out.set(v->isZero() ? QStringLiteral("Off") : QStringLiteral("On"));
    case Named::Pattern: break;
    }
}

// The text of a value under a non-empty pattern, into the sink.
void formatTo(const Variant &value, const QString &pattern, date::FirstDay firstDay, date::FirstWeek firstWeek, Sink &out)
{
    const Context ctx = currentContext(firstDay, firstWeek);
    // The last few patterns, found by comparing texts: a table or a report formats the same
    // handful of patterns over and over, and a comparison is cheaper than a hash.
    struct Recent
    {
        QString pattern;
        const NamedFormat *named = nullptr;
        std::shared_ptr<const Pattern> parsed;
    };
    thread_local std::array<Recent, 8> recent;
    thread_local std::size_t next = 0;
    const Recent *hit = nullptr;
    for (const Recent &r : recent) {
        // A caller formatting many values passes the same text each time, which the slot shares.
        if (r.pattern.size() == pattern.size() && !r.pattern.isNull()
            && (r.pattern.constData() == pattern.constData() || r.pattern == pattern)) {
            hit = &r;
            break;
        }
    }
    if (!hit) {
        Recent &slot = recent[next];
        next = (next + 1) % recent.size();
        slot.pattern = pattern;
        slot.named = findNamed(pattern);
        slot.parsed = slot.named ? nullptr : parsedPattern(pattern);
        hit = &slot;
    }
    if (hit->named)
        return formatNamed(value, *hit->named, ctx, out);

    // The slot keeps the pattern alive: formatting never comes back here, so nothing replaces
    // it meanwhile (no shared count taken per value).
    const Pattern &p = *hit->parsed;
    switch (p.kind) {
    case Kind::Number: return formatNumber(value, p, ctx, out);
    case Kind::Date: return formatDate(value, p.sections[0], ctx, out);
    case Kind::Text: return formatText(value, p, out);
    }
}

} // namespace

QString format(const Variant &value, const QString &pattern, date::FirstDay firstDay, date::FirstWeek firstWeek)
{
    if (pattern.isEmpty()) {
        if (value.isNull() || value.isEmpty())
            return {};
        return value.toString();
    }
    TextBuffer buffer;
    Sink out(buffer);
    formatTo(value, pattern, firstDay, firstWeek, out);
    return out.isWhole ? std::move(out.whole) : buffer.toString();
}

QStringView formatView(const Variant &value, const QString &pattern, FormatScratch &scratch, date::FirstDay firstDay,
                       date::FirstWeek firstWeek)
{
    TextBuffer buffer(scratch.m_room);
    if (pattern.isEmpty()) {
        // The plain text of a whole number is its digits: written in place, not allocated.
        switch (value.type()) {
        case vbInteger:
        case vbLong:
        case vbByte:
            buffer.addNumber(value.toLong());
            return buffer.view();
        default:
            scratch.m_text = value.isNull() || value.isEmpty() ? QString() : value.toString();
            return scratch.m_text;
        }
    }
    Sink out(buffer);
    formatTo(value, pattern, firstDay, firstWeek, out);
    if (out.isWhole) {
        scratch.m_text = std::move(out.whole);
        return scratch.m_text;
    }
    return buffer.view();
}

} // namespace lx
