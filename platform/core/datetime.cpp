#include "platform/core/datetime.h"

#include "platform/core/error.h"
#include "platform/core/locale.h"

#include <QTime>
#include <cmath>

namespace lx::date {

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant, "chrono-Compatible Low-Level
// Date Algorithms", days_from_civil).
long long daysFromCivil(long long y, int m, int d)
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(long long z, int &year, int &month, int &day)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// Serial 0 is 30 December 1899.
const long long Epoch = daysFromCivil(1899, 12, 30);

long long floorDiv(long long a, long long b)
{
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

std::function<QDateTime()> &clockFunction()
{
    static std::function<QDateTime()> clock;
    return clock;
}

int mod7(long long v)
{
    return static_cast<int>(((v % 7) + 7) % 7);
}

// The serial of a real calendar date (no two-digit year window); error 5 outside 100-9999.
long long civilSerial(long long year, int month, int day)
{
    const long long days = daysFromCivil(year, month, 1) + static_cast<long long>(day) - 1 - Epoch;
    if (days < MinSerial || days > std::floor(MaxSerial))
        raise(err::InvalidCall);
    return days;
}

// A moment given as whole days plus a time of day on the linear time line, written as a serial:
// before the epoch the time is stored as a positive fraction below the (negative) day.
double encode(long long days, double dayFraction)
{
    return days < 0 ? static_cast<double>(days) - dayFraction : static_cast<double>(days) + dayFraction;
}

} // namespace

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        raise(err::InvalidCall);
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

double serial(int year, int month, int day)
{
    long long y = year;
    if (y >= 0 && y <= 29)
        y += 2000;
    else if (y >= 30 && y <= 99)
        y += 1900;
    const long long m0 = static_cast<long long>(month) - 1;
    y += floorDiv(m0, 12);
    const int m = static_cast<int>(m0 - floorDiv(m0, 12) * 12) + 1;
    if (y < 100 - 1 || y > 9999 + 1)
        raise(err::InvalidCall);
    return static_cast<double>(civilSerial(y, m, day));
}

double timeSerial(int hour, int minute, int second)
{
    const double secs = static_cast<double>(hour) * 3600.0 + minute * 60.0 + second;
    return secs / 86400.0;
}

double serial(const Parts &parts)
{
    const auto d = static_cast<long long>(serial(parts.year, parts.month, parts.day));
    // The time may roll over into other days (25:00, -6:00): add it on the linear time line and
    // only then write the serial, so that the rollover also works across the epoch.
    const long long secs = static_cast<long long>(parts.hour) * 3600 + static_cast<long long>(parts.minute) * 60
        + parts.second;
    const long long days = d + floorDiv(secs, 86400);
    if (days < MinSerial || days > std::floor(MaxSerial))
        raise(err::InvalidCall);
    return encode(days, static_cast<double>(secs - floorDiv(secs, 86400) * 86400) / 86400.0);
}

Parts split(double value)
{
    // The first valid day runs from MinSerial down to (not including) MinSerial - 1, since
    // negative serials keep the time of day as a positive fraction.
    if (!std::isfinite(value) || value <= MinSerial - 1.0 || value >= MaxSerial + 1.0 / 86400.0)
        raise(err::Overflow);
    long long days = static_cast<long long>(std::trunc(value));
    long long secs = std::llround(std::fabs(value - static_cast<double>(days)) * 86400.0);
    if (secs >= 86400) {
        secs -= 86400;
        ++days;
        if (days > static_cast<long long>(MaxSerial))
            raise(err::Overflow);  // rounds past 31 December 9999 23:59:59
    }
    Parts p;
    civilFromDays(days + Epoch, p.year, p.month, p.day);
    p.hour = static_cast<int>(secs / 3600);
    p.minute = static_cast<int>((secs / 60) % 60);
    p.second = static_cast<int>(secs % 60);
    return p;
}

double datePart(double value)
{
    return std::trunc(value);
}

double timePart(double value)
{
    return std::fabs(value - std::trunc(value));
}

int weekday(double value, FirstDay firstDay)
{
    if (firstDay == UseSystem) {
        // Qt: Monday = 1 ... Sunday = 7; classic: Sunday = 1 ... Saturday = 7.
        firstDay = static_cast<FirstDay>(Locale::current().firstDayOfWeek() % 7 + 1);
    }
    const long long days = static_cast<long long>(std::trunc(value));
    // Serial 1 (31 December 1899) was a Sunday.
    const int sunday1 = mod7(days - 1) + 1;
    return mod7(sunday1 - static_cast<int>(firstDay)) + 1;
}

int weekOfYear(double value, FirstDay firstDay, FirstWeek firstWeek)
{
    const Parts p = split(value);
    const long long d = static_cast<long long>(std::trunc(value));
    auto week1Start = [&](int year) {
        const long long jan1 = static_cast<long long>(serial(year, 1, 1));
        const int wd = weekday(static_cast<double>(jan1), firstDay);
        switch (firstWeek) {
        case FirstFourDays:
            return wd <= 4 ? jan1 - (wd - 1) : jan1 + (8 - wd);
        case FirstFullWeek:
            return wd == 1 ? jan1 : jan1 + (8 - wd);
        case FirstJan1:
        default:
            return jan1 - (wd - 1);
        }
    };
    long long start = week1Start(p.year);
    if (d < start && p.year > 100)
        start = week1Start(p.year - 1);
    // With the four-day rule the next year's week 1 can begin in late December (Monday
    // 29 December 2025 is in week 1 of 2026); the other rules start it on or after 1 January.
    if (firstWeek == FirstFourDays && p.year < 9999 && d >= week1Start(p.year + 1))
        return 1;
    return static_cast<int>(floorDiv(d - start, 7)) + 1;
}

double fromQDateTime(const QDateTime &dt)
{
    const QDate date = dt.date();
    const QTime time = dt.time();
    // A real calendar date: no two-digit year window, and an invalid date-time is no date.
    if (!date.isValid() || !time.isValid())
        raise(err::InvalidCall);
    const long long d = civilSerial(date.year(), date.month(), date.day());
    return encode(d, (time.msecsSinceStartOfDay() / 1000.0) / 86400.0);
}

QDateTime toQDateTime(double value)
{
    const Parts p = split(value);
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second));
}

double now()
{
    const auto &clock = clockFunction();
    return fromQDateTime(clock ? clock() : QDateTime::currentDateTime());
}

double today()
{
    return std::trunc(now());
}

double secondsSinceMidnight()
{
    const auto &clock = clockFunction();
    const QDateTime dt = clock ? clock() : QDateTime::currentDateTime();
    return dt.time().msecsSinceStartOfDay() / 1000.0;
}

void setClock(std::function<QDateTime()> clock)
{
    clockFunction() = std::move(clock);
}

} // namespace lx::date
