// Dates as day serials: days since 30 December 1899 with the time of day as the fraction
// (negative serials carry the time as a positive fraction), construction with rollover,
// weekday and week numbers, and an injectable clock.
#pragma once

#include <QDateTime>
#include <functional>

namespace lx::date {

inline constexpr double MinSerial = -657434.0;            // 1 January 100
inline constexpr double MaxSerial = 2958465.99998842592;  // 31 December 9999 23:59:59

struct Parts
{
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Days of week as the classic constants: Sunday = 1 ... Saturday = 7.
enum FirstDay : int { UseSystem = 0, Sunday = 1, Monday = 2, Tuesday = 3, Wednesday = 4,
                      Thursday = 5, Friday = 6, Saturday = 7 };
// First week of the year: the one with 1 January, the first with four days, the first full one.
enum FirstWeek : int { FirstJan1 = 1, FirstFourDays = 2, FirstFullWeek = 3 };

// DateSerial: year, month and day with rollover (month 13 is January of the next year, day 0 the
// last day of the month before, and so on). A year 0-29 means 2000-2029, 30-99 means 1930-1999.
// Error 5 when the result lies outside years 100-9999.
[[nodiscard]] double serial(int year, int month, int day);
// TimeSerial: the fraction of a day, with rollover (may exceed one day or be negative).
[[nodiscard]] double timeSerial(int hour, int minute, int second);
// Date and time together; the time is added to the date (rounded to whole seconds).
[[nodiscard]] double serial(const Parts &parts);

// The parts of a serial, rounded to the nearest second. Error 6 outside the valid range.
[[nodiscard]] Parts split(double serial);

// Weekday of a serial: 1 for firstDay, counting up (Monday = 1 when firstDay is Monday).
[[nodiscard]] int weekday(double serial, FirstDay firstDay = Sunday);
// Week number within the year for the given first day and first-week rule.
[[nodiscard]] int weekOfYear(double serial, FirstDay firstDay = Sunday, FirstWeek firstWeek = FirstJan1);
// Days in a month of a year (a real calendar year).
[[nodiscard]] int daysInMonth(int year, int month);
[[nodiscard]] bool isLeapYear(int year);

// The date part of a serial (its whole days, toward zero: -1.25 is 29 December 1899) and the
// time fraction (always positive: 0.25 for -1.25).
[[nodiscard]] double datePart(double serial);
[[nodiscard]] double timePart(double serial);

[[nodiscard]] double fromQDateTime(const QDateTime &dt);
[[nodiscard]] QDateTime toQDateTime(double serial);

// The clock: now as a serial. Tests replace it with setClock; an empty function restores the
// system clock (local time).
[[nodiscard]] double now();
[[nodiscard]] double today();
// Seconds since midnight of now (Timer).
[[nodiscard]] double secondsSinceMidnight();
void setClock(std::function<QDateTime()> clock);

} // namespace lx::date
