#include "platform/db/jetfunctions.h"

#include "platform/core/datetime.h"
#include "platform/core/error.h"
#include "platform/core/format.h"
#include "platform/core/locale.h"
#include "platform/core/numread.h"
#include "platform/db/jetsql.h"

#include <cmath>
#include <limits>
#include <sqlite3.h>

namespace lx::db {

namespace {

Variant fromValue(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return Variant::null();
    case SQLITE_INTEGER: {
        const sqlite3_int64 i = sqlite3_value_int64(v);
        if (i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max())
            return Variant(static_cast<std::int32_t>(i));
        return Variant(static_cast<double>(i));
    }
    case SQLITE_FLOAT: return Variant(sqlite3_value_double(v));
    default: {
        const QString s = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
        double serial = 0;
        if (parseIsoDateText(s, &serial))
            return Variant::date(serial);
        return Variant(s);
    }
    }
}

void setResult(sqlite3_context *ctx, const Variant &v)
{
    switch (v.type()) {
    case vbEmpty:
    case vbNull:
        sqlite3_result_null(ctx);
        return;
    case vbInteger: case vbLong: case vbByte:
        sqlite3_result_int64(ctx, v.toLong());
        return;
    case vbBoolean:
        sqlite3_result_int(ctx, v.toBool() ? 1 : 0);
        return;
    case vbSingle: case vbDouble: case vbCurrency: case vbDecimal:
        sqlite3_result_double(ctx, v.toDouble());
        return;
    case vbDate: {
        const QByteArray s = isoDateText(v.toDate()).toUtf8();
        sqlite3_result_text(ctx, s.constData(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray s = v.toString().toUtf8();
        if (s.size() > MaxTextBytes) {
            sqlite3_result_error_toobig(ctx);
            return;
        }
        sqlite3_result_text(ctx, s.constData(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

using Impl = Variant (*)(const std::vector<Variant> &args);

struct Function
{
    const char *name;
    int minArgs;
    int maxArgs;  // -1: any number
    Impl impl;
    bool deterministic = true;
};

// Reports a failure of a Jet function to SQLite. The message carries the error's own number
// ("lx_error:N:") for the engine to raise it as such; a result too large to be kept is SQLite's
// "too big" error.
void setError(sqlite3_context *ctx, const char *name, const Error &e)
{
    if (e.Number() == err::OutOfMemory) {
        sqlite3_result_error_toobig(ctx);
        return;
    }
    const QByteArray msg = (QStringLiteral("lx_error:%1:").arg(e.Number()) + QLatin1String(name + 4)
                            + QStringLiteral(": ") + e.Description()).toUtf8();
    sqlite3_result_error(ctx, msg.constData(), static_cast<int>(msg.size()));
}

// Every call is guarded whole, argument conversion included: no C++ exception may unwind through
// SQLite's C frames.
void dispatch(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const auto *f = static_cast<const Function *>(sqlite3_user_data(ctx));
    try {
        std::vector<Variant> args;
        args.reserve(static_cast<std::size_t>(argc));
        for (int i = 0; i < argc; ++i)
            args.push_back(fromValue(argv[i]));
        setResult(ctx, f->impl(args));
    } catch (const Error &e) {
        setError(ctx, f->name, e);
    } catch (const std::bad_alloc &) {
        sqlite3_result_error_nomem(ctx);
    } catch (...) {
        sqlite3_result_error(ctx, f->name, -1);
    }
}

QString str(const Variant &v)
{
    return v.toString();
}

int intArg(const Variant &v)
{
    return v.toLong();
}

Variant textOrNull(const std::vector<Variant> &a, QString (*op)(const QString &))
{
    if (a[0].isNull())
        return Variant::null();
    return Variant(op(str(a[0])));
}

Variant fnIIf(const std::vector<Variant> &a)
{
    const bool cond = !a[0].isNull() && (a[0].isString() ? a[0].toBool() : a[0].toDouble() != 0);
    return cond ? a[1] : a[2];
}

Variant fnNz(const std::vector<Variant> &a)
{
    if (!a[0].isNull())
        return a[0];
    return a.size() > 1 ? a[1] : Variant(QString());
}

Variant fnLeft(const std::vector<Variant> &a)
{
    if (a[0].isNull())
        return Variant::null();
    const int n = intArg(a[1]);
    if (n < 0)
        raise(err::InvalidCall);
    return Variant(str(a[0]).left(n));
}

Variant fnRight(const std::vector<Variant> &a)
{
    if (a[0].isNull())
        return Variant::null();
    const int n = intArg(a[1]);
    if (n < 0)
        raise(err::InvalidCall);
    return Variant(str(a[0]).right(n));
}

Variant fnMid(const std::vector<Variant> &a)
{
    if (a[0].isNull())
        return Variant::null();
    const int start = intArg(a[1]);
    if (start < 1)
        raise(err::InvalidCall);
    const QString s = str(a[0]);
    if (a.size() > 2) {
        const int len = intArg(a[2]);
        if (len < 0)
            raise(err::InvalidCall);
        return Variant(s.mid(start - 1, len));
    }
    return Variant(s.mid(start - 1));
}

Variant fnLen(const std::vector<Variant> &a)
{
    if (a[0].isNull())
        return Variant::null();
    return Variant(static_cast<std::int32_t>(str(a[0]).size()));
}

// InStr([start,] text, search): 1-based position without regard to case, 0 when absent.
Variant fnInStr(const std::vector<Variant> &a)
{
    std::size_t k = 0;
    int start = 1;
    if (a.size() == 3) {
        if (a[0].isNull())
            raise(err::InvalidUseOfNull);
        start = intArg(a[0]);
        k = 1;
        if (start < 1)
            raise(err::InvalidCall);
    }
    if (a[k].isNull() || a[k + 1].isNull())
        return Variant::null();
    const QString s = str(a[k]), search = str(a[k + 1]);
    if (start > s.size() + 1 && !search.isEmpty())
        return Variant(std::int32_t{0});
    if (search.isEmpty())
        return Variant(static_cast<std::int32_t>(start));
    const qsizetype at = s.indexOf(search, start - 1, Qt::CaseInsensitive);
    return Variant(static_cast<std::int32_t>(at + 1));
}

QString trimBlanks(const QString &s, bool left, bool right)
{
    qsizetype b = 0, e = s.size();
    while (left && b < e && s.at(b) == QLatin1Char(' '))
        ++b;
    while (right && e > b && s.at(e - 1) == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

Variant fnVal(const std::vector<Variant> &a)
{
    if (a[0].isNull())
        raise(err::InvalidUseOfNull);
    return Variant(leadingNumber(str(a[0])));
}

Variant dateArg(const Variant &v)
{
    if (v.isNull())
        return Variant::null();
    return Variant::date(v.toDate());
}

Variant datePartOf(const std::vector<Variant> &a, int which)
{
    const Variant d = dateArg(a[0]);
    if (d.isNull())
        return Variant::null();
    const date::Parts p = date::split(d.toDate());
    const int values[] = {p.year, p.month, p.day, p.hour, p.minute, p.second};
    return Variant(static_cast<std::int32_t>(values[which]));
}

Variant fnCat(const std::vector<Variant> &a)
{
    // Null & Null is Null; otherwise a Null counts as an empty text.
    bool allNull = true;
    QString out;
    for (const Variant &v : a) {
        if (v.isNull())
            continue;
        allNull = false;
        const QString piece = str(v);
        if (out.size() + piece.size() > MaxTextBytes)
            raise(err::OutOfMemory);
        out += piece;
    }
    return allNull ? Variant::null() : Variant(out);
}

Variant fnLike(const std::vector<Variant> &a)
{
    if (a[0].isNull() || a[1].isNull())
        return Variant::null();
    return Variant(jetLike(str(a[0]), str(a[1])));
}


// --- operators ---------------------------------------------------------------------------------

// A number operand of an operator: texts are read under the locale (error 13 when they are not
// numbers), dates count as their serial.
double numberArg(const Variant &v)
{
    return v.isDate() ? v.toDate() : v.toDouble();
}

bool isWhole(const Variant &v)
{
    switch (v.type()) {
    case vbInteger: case vbLong: case vbByte: case vbBoolean: return true;
    default: return false;
    }
}

// A whole-number result when both operands were whole numbers and the result fits, else a double.
Variant numberResult(double d, bool whole)
{
    if (whole && std::fabs(d) <= 9007199254740992.0 && d >= std::numeric_limits<std::int32_t>::min()
        && d <= std::numeric_limits<std::int32_t>::max())
        return Variant(static_cast<std::int32_t>(d));
    return Variant(d);
}

// Serials and the real time line: a serial before 30 December 1899 keeps its time of day as a
// positive fraction (-1.25 is 29 December 06:00, 0.75 days before the epoch), so arithmetic on
// days is made on the time line and the result written back as a serial.
double toTimeLine(double serial)
{
    return date::datePart(serial) + date::timePart(serial);
}

double fromTimeLine(double line)
{
    const double day = std::floor(line);
    const double frac = line - day;
    return day >= 0 ? day + frac : day - frac;
}

// A date moved by a number of days; error 6 outside the years 100-9999.
Variant dateResult(double serial, double days)
{
    const double line = toTimeLine(serial) + days;
    if (!std::isfinite(line) || line < date::MinSerial || line >= std::floor(date::MaxSerial) + 1.0)
        raise(err::Overflow);
    return Variant::date(fromTimeLine(line));
}

// + : texts are joined, a number of days is added to a date, numbers are added.
Variant fnAdd(const std::vector<Variant> &a)
{
    if (a[0].isNull() || a[1].isNull())
        return Variant::null();
    if (a[0].isString() && a[1].isString())
        return Variant(str(a[0]) + str(a[1]));
    if (a[0].isDate() && !a[1].isDate())
        return dateResult(a[0].toDate(), numberArg(a[1]));
    if (a[1].isDate() && !a[0].isDate())
        return dateResult(a[1].toDate(), numberArg(a[0]));
    return numberResult(numberArg(a[0]) + numberArg(a[1]), isWhole(a[0]) && isWhole(a[1]));
}

// - : dates give the days between them, a number of days is taken from a date, numbers are
// subtracted (texts that are numbers too).
Variant fnSub(const std::vector<Variant> &a)
{
    if (a[0].isNull() || a[1].isNull())
        return Variant::null();
    if (a[0].isDate() && a[1].isDate())
        return Variant(toTimeLine(a[0].toDate()) - toTimeLine(a[1].toDate()));
    if (a[0].isDate())
        return dateResult(a[0].toDate(), -numberArg(a[1]));
    if (a[1].isDate())
        return dateResult(0.0, numberArg(a[0]) - toTimeLine(a[1].toDate()));
    return numberResult(numberArg(a[0]) - numberArg(a[1]), isWhole(a[0]) && isWhole(a[1]));
}

// / : floating-point division; error 11 for a zero divisor.
Variant fnDiv(const std::vector<Variant> &a)
{
    if (a[0].isNull() || a[1].isNull())
        return Variant::null();
    const double divisor = numberArg(a[1]);
    if (divisor == 0)
        raise(err::DivisionByZero);
    return Variant(numberArg(a[0]) / divisor);
}

// The whole-number operand of \ and Mod: rounded half to even, error 6 beyond 32 bits.
std::int64_t wholeArg(const Variant &v)
{
    const double d = std::nearbyint(numberArg(v));
    if (!(d >= std::numeric_limits<std::int32_t>::min() && d <= std::numeric_limits<std::int32_t>::max()))
        raise(err::Overflow);
    return static_cast<std::int64_t>(d);
}

// \ : division of the rounded operands, truncated toward zero; error 11 for a zero divisor.
Variant fnIntDiv(const std::vector<Variant> &a)
{
    if (a[0].isNull() || a[1].isNull())
        return Variant::null();
    const std::int64_t x = wholeArg(a[0]), y = wholeArg(a[1]);
    if (y == 0)
        raise(err::DivisionByZero);
    return numberResult(static_cast<double>(x / y), true);
}

// Mod: the remainder of the rounded operands, with the dividend's sign; error 11 for Mod 0.
Variant fnMod(const std::vector<Variant> &a)
{
    if (a[0].isNull() || a[1].isNull())
        return Variant::null();
    const std::int64_t x = wholeArg(a[0]), y = wholeArg(a[1]);
    if (y == 0)
        raise(err::DivisionByZero);
    return numberResult(static_cast<double>(x % y), true);
}

// ^ : a power; error 5 for a negative base with a fractional exponent or zero to a negative
// power, error 6 when the result is too large.
Variant fnPow(const std::vector<Variant> &a)
{
    if (a[0].isNull() || a[1].isNull())
        return Variant::null();
    const double x = numberArg(a[0]), y = numberArg(a[1]);
    if ((x < 0 && y != std::trunc(y)) || (x == 0 && y < 0))
        raise(err::InvalidCall);
    const double r = std::pow(x, y);
    if (!std::isfinite(r))
        raise(err::Overflow);
    return Variant(r);
}

// Chr: the character of a code 0-255 in the Windows-1252 code page; error 5 otherwise.
Variant fnChr(const std::vector<Variant> &a)
{
    if (a[0].isNull())
        raise(err::InvalidUseOfNull);
    const std::int32_t code = a[0].toLong();
    if (code < 0 || code > 255)
        raise(err::InvalidCall);
    // 0x80-0x9F differ from Latin-1; the five unassigned codes stay as they are.
    static constexpr char16_t cp1252[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    const char16_t c = code >= 0x80 && code <= 0x9F ? cp1252[code - 0x80] : static_cast<char16_t>(code);
    return Variant(QString(QChar(c)));
}

// The intervals of DateAdd, DateDiff and DatePart.
enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

Interval intervalArg(const Variant &v)
{
    if (v.isNull())
        raise(err::InvalidUseOfNull);
    const QString s = str(v).trimmed().toLower();
    static const std::pair<const char *, Interval> names[] = {
        {"yyyy", Interval::Year}, {"q", Interval::Quarter}, {"m", Interval::Month}, {"y", Interval::DayOfYear},
        {"d", Interval::Day}, {"w", Interval::Weekday}, {"ww", Interval::Week}, {"h", Interval::Hour},
        {"n", Interval::Minute}, {"s", Interval::Second}};
    for (const auto &[name, interval] : names)
        if (s == QLatin1String(name))
            return interval;
    raise(err::InvalidCall);
}

date::FirstDay firstDayArg(const std::vector<Variant> &a, std::size_t index)
{
    if (a.size() <= index || a[index].isNull())
        return date::Sunday;
    const int d = a[index].toInteger();
    if (d < 0 || d > 7)
        raise(err::InvalidCall);
    return static_cast<date::FirstDay>(d);
}

date::FirstWeek firstWeekArg(const std::vector<Variant> &a, std::size_t index)
{
    if (a.size() <= index || a[index].isNull())
        return date::FirstJan1;
    const int w = a[index].toInteger();
    if (w == 0)
        return date::FirstJan1;
    if (w < 1 || w > 3)
        raise(err::InvalidCall);
    return static_cast<date::FirstWeek>(w);
}

// Whole seconds on the time line: the unit of the hour, minute and second intervals.
double lineSeconds(double serial)
{
    return std::nearbyint(toTimeLine(serial) * 86400.0);
}

// DateAdd(interval, number, date): months keep the day where the month has it (31 January plus
// one month is 29 February in a leap year); the number is taken without its fraction.
Variant fnDateAdd(const std::vector<Variant> &a)
{
    const Interval interval = intervalArg(a[0]);
    if (a[1].isNull())
        raise(err::InvalidUseOfNull);
    if (a[2].isNull())
        return Variant::null();
    const double n = std::trunc(numberArg(a[1]));
    const double serial = a[2].toDate();
    auto addMonths = [&](double months) {
        date::Parts p = date::split(serial);
        const double total = p.year * 12.0 + (p.month - 1) + months;
        const double year = std::floor(total / 12.0);
        if (year < 100 || year > 9999)
            raise(err::InvalidCall);
        p.year = static_cast<int>(year);
        p.month = static_cast<int>(total - year * 12.0) + 1;
        p.day = std::min(p.day, date::daysInMonth(p.year, p.month));
        return Variant::date(date::serial(p));
    };
    switch (interval) {
    case Interval::Year: return addMonths(n * 12);
    case Interval::Quarter: return addMonths(n * 3);
    case Interval::Month: return addMonths(n);
    case Interval::DayOfYear:
    case Interval::Day:
    case Interval::Weekday: return dateResult(serial, n);
    case Interval::Week: return dateResult(serial, n * 7);
    case Interval::Hour: return dateResult(serial, n / 24.0);
    case Interval::Minute: return dateResult(serial, n / 1440.0);
    case Interval::Second: return dateResult(serial, n / 86400.0);
    }
    return Variant::null();
}

// DateDiff(interval, date1, date2[, firstday[, firstweek]]): the number of interval boundaries
// crossed from date1 to date2 (negative when date2 is earlier); "w" counts whole weeks, "ww"
// the first days of weeks.
Variant fnDateDiff(const std::vector<Variant> &a)
{
    const Interval interval = intervalArg(a[0]);
    if (a[1].isNull() || a[2].isNull())
        return Variant::null();
    const double d1 = a[1].toDate(), d2 = a[2].toDate();
    const date::FirstDay firstDay = firstDayArg(a, 3);
    (void)firstWeekArg(a, 4);
    const double s1 = lineSeconds(d1), s2 = lineSeconds(d2);
    const double day1 = std::floor(s1 / 86400.0), day2 = std::floor(s2 / 86400.0);
    const date::Parts p1 = date::split(d1), p2 = date::split(d2);
    double r = 0;
    switch (interval) {
    case Interval::Year: r = p2.year - p1.year; break;
    case Interval::Quarter: r = (p2.year * 4 + (p2.month - 1) / 3) - (p1.year * 4 + (p1.month - 1) / 3); break;
    case Interval::Month: r = (p2.year * 12 + p2.month) - (p1.year * 12 + p1.month); break;
    case Interval::DayOfYear:
    case Interval::Day: r = day2 - day1; break;
    case Interval::Weekday: r = std::trunc((day2 - day1) / 7.0); break;
    case Interval::Week: {
        auto weekStart = [&](double day) { return day - (date::weekday(fromTimeLine(day), firstDay) - 1); };
        r = (weekStart(day2) - weekStart(day1)) / 7.0;
        break;
    }
    case Interval::Hour: r = std::floor(s2 / 3600.0) - std::floor(s1 / 3600.0); break;
    case Interval::Minute: r = std::floor(s2 / 60.0) - std::floor(s1 / 60.0); break;
    case Interval::Second: r = s2 - s1; break;
    }
    return numberResult(r, true);
}

// DatePart(interval, date[, firstday[, firstweek]]).
Variant fnDatePart(const std::vector<Variant> &a)
{
    const Interval interval = intervalArg(a[0]);
    if (a[1].isNull())
        return Variant::null();
    const double serial = a[1].toDate();
    const date::Parts p = date::split(serial);
    const date::FirstDay firstDay = firstDayArg(a, 2);
    const date::FirstWeek firstWeek = firstWeekArg(a, 3);
    int r = 0;
    switch (interval) {
    case Interval::Year: r = p.year; break;
    case Interval::Quarter: r = (p.month - 1) / 3 + 1; break;
    case Interval::Month: r = p.month; break;
    case Interval::DayOfYear:
        r = static_cast<int>(date::serial(p.year, p.month, p.day) - date::serial(p.year, 1, 1)) + 1;
        break;
    case Interval::Day: r = p.day; break;
    case Interval::Weekday: r = date::weekday(serial, firstDay); break;
    case Interval::Week: r = date::weekOfYear(serial, firstDay, firstWeek); break;
    case Interval::Hour: r = p.hour; break;
    case Interval::Minute: r = p.minute; break;
    case Interval::Second: r = p.second; break;
    }
    return Variant(static_cast<std::int32_t>(r));
}

const Function functions[] = {
    {"jet_iif", 3, 3, fnIIf},
    {"jet_nz", 1, 2, fnNz},
    {"jet_ucase", 1, 1, [](const std::vector<Variant> &a) { return textOrNull(a, [](const QString &s) { return s.toUpper(); }); }},
    {"jet_lcase", 1, 1, [](const std::vector<Variant> &a) { return textOrNull(a, [](const QString &s) { return s.toLower(); }); }},
    {"jet_left", 2, 2, fnLeft},
    {"jet_right", 2, 2, fnRight},
    {"jet_mid", 2, 3, fnMid},
    {"jet_len", 1, 1, fnLen},
    {"jet_instr", 2, 3, fnInStr},
    {"jet_trim", 1, 1, [](const std::vector<Variant> &a) { return textOrNull(a, [](const QString &s) { return trimBlanks(s, true, true); }); }},
    {"jet_ltrim", 1, 1, [](const std::vector<Variant> &a) { return textOrNull(a, [](const QString &s) { return trimBlanks(s, true, false); }); }},
    {"jet_rtrim", 1, 1, [](const std::vector<Variant> &a) { return textOrNull(a, [](const QString &s) { return trimBlanks(s, false, true); }); }},
    {"jet_space", 1, 1, [](const std::vector<Variant> &a) {
         const int n = intArg(a[0]);
         if (n > MaxTextBytes)
             raise(err::OutOfMemory);
         return Variant(QString(std::max(0, n), QLatin1Char(' ')));
     }},
    {"jet_val", 1, 1, fnVal},
    {"jet_str", 1, 1, [](const std::vector<Variant> &a) {
         if (a[0].isNull())
             raise(err::InvalidUseOfNull);
         const double d = a[0].toDouble();
         QString s = Variant(d).toString().replace(Locale::decimalSeparator(), QLatin1Char('.'));
         return Variant(d >= 0 ? QLatin1Char(' ') + s : s);
     }},
    {"jet_cstr", 1, 1, [](const std::vector<Variant> &a) { return Variant(a[0].toString()); }},
    {"jet_clng", 1, 1, [](const std::vector<Variant> &a) { return Variant(a[0].toLong()); }},
    {"jet_cint", 1, 1, [](const std::vector<Variant> &a) { return Variant(static_cast<std::int32_t>(a[0].toInteger())); }},
    {"jet_cdbl", 1, 1, [](const std::vector<Variant> &a) { return Variant(a[0].toDouble()); }},
    {"jet_cbool", 1, 1, [](const std::vector<Variant> &a) { return Variant(a[0].toBool()); }},
    {"jet_cdate", 1, 1, [](const std::vector<Variant> &a) { return Variant::date(a[0].toDate()); }},
    {"jet_int", 1, 1, [](const std::vector<Variant> &a) { return a[0].isNull() ? Variant::null() : Variant(std::floor(a[0].toDouble())); }},
    {"jet_fix", 1, 1, [](const std::vector<Variant> &a) { return a[0].isNull() ? Variant::null() : Variant(std::trunc(a[0].toDouble())); }},
    {"jet_abs", 1, 1, [](const std::vector<Variant> &a) { return a[0].isNull() ? Variant::null() : Variant(std::fabs(a[0].toDouble())); }},
    {"jet_isnull", 1, 1, [](const std::vector<Variant> &a) { return Variant(a[0].isNull()); }},
    {"jet_now", 0, 0, [](const std::vector<Variant> &) { return Variant::date(date::now()); }, false},
    {"jet_date", 0, 0, [](const std::vector<Variant> &) { return Variant::date(date::today()); }, false},
    {"jet_year", 1, 1, [](const std::vector<Variant> &a) { return datePartOf(a, 0); }},
    {"jet_month", 1, 1, [](const std::vector<Variant> &a) { return datePartOf(a, 1); }},
    {"jet_day", 1, 1, [](const std::vector<Variant> &a) { return datePartOf(a, 2); }},
    {"jet_hour", 1, 1, [](const std::vector<Variant> &a) { return datePartOf(a, 3); }},
    {"jet_minute", 1, 1, [](const std::vector<Variant> &a) { return datePartOf(a, 4); }},
    {"jet_second", 1, 1, [](const std::vector<Variant> &a) { return datePartOf(a, 5); }},
    {"jet_format", 1, 2, [](const std::vector<Variant> &a) {
         return Variant(format(a[0], a.size() > 1 && !a[1].isNull() ? a[1].toString() : QString()));
     }},
    {"jet_cat", 1, -1, fnCat},
    {"jet_add", 2, 2, fnAdd},
    {"jet_sub", 2, 2, fnSub},
    {"jet_div", 2, 2, fnDiv},
    {"jet_idiv", 2, 2, fnIntDiv},
    {"jet_mod", 2, 2, fnMod},
    {"jet_pow", 2, 2, fnPow},
    {"jet_chr", 1, 1, fnChr},
    {"jet_dateadd", 3, 3, fnDateAdd},
    {"jet_datediff", 3, 5, fnDateDiff},
    {"jet_datepart", 2, 4, fnDatePart},
    {"jet_dateserial", 3, 3, [](const std::vector<Variant> &a) {
         for (const Variant &v : a)
             if (v.isNull())
                 raise(err::InvalidUseOfNull);
         return Variant::date(date::serial(a[0].toInteger(), a[1].toInteger(), a[2].toInteger()));
     }},
    {"jet_timeserial", 3, 3, [](const std::vector<Variant> &a) {
         for (const Variant &v : a)
             if (v.isNull())
                 raise(err::InvalidUseOfNull);
         return Variant::date(date::timeSerial(a[0].toInteger(), a[1].toInteger(), a[2].toInteger()));
     }},
    {"jet_datevalue", 1, 1, [](const std::vector<Variant> &a) {
         return a[0].isNull() ? Variant::null() : Variant::date(date::datePart(a[0].toDate()));
     }},
    {"jet_timevalue", 1, 1, [](const std::vector<Variant> &a) {
         return a[0].isNull() ? Variant::null() : Variant::date(date::timePart(a[0].toDate()));
     }},
    {"jet_weekday", 1, 2, [](const std::vector<Variant> &a) {
         if (a[0].isNull())
             return Variant::null();
         return Variant(static_cast<std::int32_t>(date::weekday(a[0].toDate(), firstDayArg(a, 1))));
     }},
    {"jet_like", 2, 2, fnLike},
};

} // namespace

bool jetLike(const QString &value, const QString &pattern)
{
    // Iterative matcher with backtracking on the last '*'.
    qsizetype v = 0, p = 0, starP = -1, starV = 0;
    auto classMatch = [&](qsizetype &pi, QChar c) {
        // pattern.at(pi) == '['; returns match and advances pi past ']'
        qsizetype k = pi + 1;
        bool negate = false;
        if (k < pattern.size() && pattern.at(k) == QLatin1Char('!')) {
            negate = true;
            ++k;
        }
        bool matched = false;
        const QChar lc = c.toCaseFolded();
        bool first = true;
        while (k < pattern.size() && (pattern.at(k) != QLatin1Char(']') || first)) {
            first = false;
            const QChar lo = pattern.at(k).toCaseFolded();
            if (k + 2 < pattern.size() && pattern.at(k + 1) == QLatin1Char('-') && pattern.at(k + 2) != QLatin1Char(']')) {
                const QChar hi = pattern.at(k + 2).toCaseFolded();
                if (lc >= lo && lc <= hi)
                    matched = true;
                k += 3;
            } else {
                if (lc == lo)
                    matched = true;
                ++k;
            }
        }
        pi = k < pattern.size() ? k + 1 : k;
        return matched != negate;
    };
    while (v < value.size()) {
        if (p < pattern.size()) {
            const QChar pc = pattern.at(p);
            if (pc == QLatin1Char('*')) {
                starP = ++p;
                starV = v;
                continue;
            }
            qsizetype next = p + 1;
            bool ok;
            if (pc == QLatin1Char('?'))
                ok = true;
            else if (pc == QLatin1Char('#'))
                ok = value.at(v).isDigit();
            else if (pc == QLatin1Char('[')) {
                next = p;
                ok = classMatch(next, value.at(v));
            } else
                ok = pc.toCaseFolded() == value.at(v).toCaseFolded();
            if (ok) {
                p = next;
                ++v;
                continue;
            }
        }
        if (starP < 0)
            return false;
        p = starP;
        v = ++starV;
    }
    while (p < pattern.size() && pattern.at(p) == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

bool registerJetFunctions(sqlite3 *db)
{
    for (const Function &f : functions) {
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        if (f.maxArgs < 0) {
            if (sqlite3_create_function_v2(db, f.name, -1, flags, const_cast<Function *>(&f), dispatch, nullptr, nullptr, nullptr) != SQLITE_OK)
                return false;
            continue;
        }
        for (int n = f.minArgs; n <= f.maxArgs; ++n)
            if (sqlite3_create_function_v2(db, f.name, n, flags, const_cast<Function *>(&f), dispatch, nullptr, nullptr, nullptr) != SQLITE_OK)
                return false;
    }
    return true;
}

} // namespace lx::db
