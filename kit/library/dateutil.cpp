// LxCtrl: reading and checking typed dates, month lengths, week and month tests, timing.
#include "kit/library/lxctrl.h"
#include "kit/library/modctrl.h"

#include "platform/core/datetime.h"
#include "platform/core/error.h"
#include "platform/core/numread.h"
#include "platform/core/variant.h"
#include "platform/shell/settingsstore.h"

#include <QThread>

#include <cmath>
#include <limits>

namespace LxKit {

namespace {

// The user's two-digit-year limit, as the desktop's regional settings keep it.
const QString YearMaxKey = QStringLiteral("Control Panel\\International\\Calendars\\TwoDigitYearMax");
const QString YearMaxName = QStringLiteral("1");
constexpr std::int16_t DefaultYearMax = 2029;
// The marker of an argument left out by a late-bound caller (DISP_E_PARAMNOTFOUND).
constexpr std::int32_t MissingArgument = 448;

bool isMissing(const lx::Variant &value)
{
    return value.isEmpty() || (value.type() == lx::vbError && value.errorCode() == MissingArgument);
}

// A whole number as the integer operators take it (rounded half to even); error 6 beyond 32 bits.
std::int32_t wholeNumber(double value)
{
    const double rounded = lx::roundHalfEven(value);
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max()))
        lx::raise(lx::err::Overflow);
    return static_cast<std::int32_t>(rounded);
}

// The year limit as a number: Null means the default, a text is read by the leading-number rule.
std::int32_t yearMaxNumber(const lx::Variant &value)
{
    if (value.isNull() || isMissing(value))
        return DefaultYearMax;
    return wholeNumber(value.isString() ? lx::leadingNumber(value.toString()) : value.toDouble());
}

qint16 toInt16(std::int64_t value)
{
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        lx::raise(lx::err::Overflow);
    return static_cast<qint16>(value);
}

// A week or a month of a year.
struct PeriodOfYear
{
    int index;
    int year;
    friend bool operator==(PeriodOfYear, PeriodOfYear) = default;
};

} // namespace

void LxCtrl::SplitDate(const QString &vstrDate, qint16 &rintDay, qint16 &rintMonth, qint16 &rintYear,
                       const QString &vstrFormat) const
{
    mod::splitDate(vstrDate, vstrFormat, rintDay, rintMonth, rintYear);
}

void LxCtrl::CheckDate(qint16 &rintDay, qint16 &rintMonth, qint16 &rintYear, lx::Variant *vintYearMax) const
{
    lx::Variant yearMax;
    if (!vintYearMax || isMissing(*vintYearMax)) {
        yearMax = lx::shell::SettingsStore::value(lx::shell::Hive::CurrentUser, YearMaxKey, YearMaxName);
        if (yearMax.isNull())
            yearMax = lx::Variant(DefaultYearMax);
        if (vintYearMax)
            *vintYearMax = yearMax;
    } else {
        yearMax = *vintYearMax;
    }
    const std::int32_t limit = yearMaxNumber(yearMax);

    // A two-digit year falls in the hundred years that end with the limit: with 2029, 0-29 are
    // 2000-2029 and 30-99 are 1930-1999.
    if (rintYear < 100) {
        const std::int64_t century = static_cast<std::int64_t>(limit / 100) * 100;
        rintYear = toInt16(rintYear + (rintYear <= limit % 100 ? century : century - 100));
    }
    if (rintMonth < 1)
        rintMonth = 1;
    else if (rintMonth > 12)
        rintMonth = 12;
    double lastDay = 0;
    const qint16 days = DaysOfMonth(rintMonth, lastDay, rintYear);
    if (rintDay < 1)
        rintDay = 1;
    else if (rintDay > days)
        rintDay = days;
}

qint16 LxCtrl::DaysOfMonth(qint16 vintMonth, double &rdtmLastDay, std::optional<qint16> vintYear) const
{
    // Day 0 of the next month is the last day of this one; 2000 is a leap year.
    rdtmLastDay = lx::date::serial(vintYear.value_or(2000), vintMonth + 1, 0);
    return static_cast<qint16>(lx::date::split(rdtmLastDay).day);
}

double LxCtrl::WeekStart(double vdtmDay) const
{
    const int sinceMonday = lx::date::weekday(vdtmDay, lx::date::Monday) - 1;
    // Day and time are moved apart: before 30 December 1899 a serial keeps its time as a
    // positive fraction below the day, so plain subtraction would change the time near day 0.
    const double day = lx::date::datePart(vdtmDay) - sinceMonday;
    const double time = lx::date::timePart(vdtmDay);
    return day < 0 ? day - time : day + time;
}

bool LxCtrl::IsCurrentWeek(double vdtmDay, std::optional<double> vdtmWeek) const
{
    // Week number "/" year, weeks from Monday, week 1 the one holding 1 January: the last days of
    // December and the first of January share a week number only within one year.
    const auto week = [](double serial) {
        return PeriodOfYear{lx::date::weekOfYear(serial, lx::date::Monday, lx::date::FirstJan1), lx::date::split(serial).year};
    };
    return week(vdtmDay) == week(vdtmWeek.value_or(lx::date::now()));
}

bool LxCtrl::IsCurrentMonth(double vdtmDay, std::optional<double> vdtmMonth) const
{
    const auto month = [](double serial) {
        const lx::date::Parts p = lx::date::split(serial);
        return PeriodOfYear{p.month, p.year};
    };
    return month(vdtmDay) == month(vdtmMonth.value_or(lx::date::now()));
}

float LxCtrl::Elapsed(float vsngStart) const
{
    double now = lx::date::secondsSinceMidnight();
    // A start later than now was taken before midnight.
    if (static_cast<double>(vsngStart) > now)
        now += 86400.0;
    return static_cast<float>(now - static_cast<double>(vsngStart));
}

void LxCtrl::Delay(float vsngSeconds) const
{
    const std::int32_t ms = wholeNumber(static_cast<double>(vsngSeconds * 1000.0f));
    // No pause for zero or a negative time.
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

} // namespace LxKit
