// Tests of lx::date: day serials from 30 December 1899 in both directions (negative serials
// included), construction with rollover and two-digit years, weekdays, week numbers and the clock.
#include "platform/core/datetime.h"
#include "platform/core/error.h"
#include "platform/core/locale.h"

#include <QDate>
#include <QObject>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
namespace date = lx::date;

namespace {

// The lx::Error number the action raises; 0 when it raises none.
template <typename Action>
int errorOf(Action &&action)
{
    // Only lx::Error is caught and turned into its number; any other exception leaves errorOf and
    // reaches the test function, so a wrong exception type fails the test instead of reading as 0.
    try {
        action();
    } catch (const lx::Error &e) {
        return e.Number();
    }
    return 0;
}

// Day serial 0. QDate::daysTo returns a signed count from here, so 31 December 1899 is 1, 1
// January 1900 is 2 and 29 December 1899 is -1.
const QDate Epoch(1899, 12, 30);

// The day serial of a calendar date, computed by QDate (independent of lx::date).
double days(int y, int m, int d)
{
    // The expected values come from QDate's proleptic Gregorian count rather than from lx::date,
    // so an error in the library cannot cancel itself out. For example, days(1900, 1, 1) returns
    // 2.
    return static_cast<double>(Epoch.daysTo(QDate(y, m, d)));
}

// A day serial with a time of day: before the epoch the time is written below the day.
double withTime(double daySerial, double dayFraction)
{
    // Worked example: withTime(-1, 0.25) gives -1.25, which the tables read as 29 December 1899
    // 06:00. The epoch day 0 is not negative, so its time is added and noon there is 0.5.
    return daySerial < 0 ? daySerial - dayFraction : daySerial + dayFraction;
}

QDate dateOf(const date::Parts &p)
{
    // Out-of-range parts give an invalid QDate, which never compares equal to a valid expected
    // date, so a bad split still fails the QCOMPARE.
    return QDate(p.year, p.month, p.day);
}

// Serials are whole days plus multiples of 1/86400 (or a quarter day) in these tables.
constexpr double SerialTolerance = 1e-9;

} // namespace

// QTest runs these private slots in the order they are declared. Each name_data slot fills the
// rows that its matching slot reads with QFETCH. initTestCase runs once before the first test, and
// cleanup runs after every test function.
class tst_DateTime : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void serialRoundTrip_data();
    void serialRoundTrip();
    void everyDayAgreesWithQDate();
    void dateSerialRollover_data();
    void dateSerialRollover();
    void daysOfMonth_data();
    void daysOfMonth();
    void timeSerial_data();
    void timeSerial();
    void partsWithTimeRollover_data();
    void partsWithTimeRollover();
    void splitRounding_data();
    void splitRounding();
    void splitOutOfRange_data();
    void splitOutOfRange();
    void dateAndTimePart_data();
    void dateAndTimePart();

    void weekday_data();
    void weekday();
    void weekdayAgreesWithQDate();
    void weekdayUseSystem();
    void weekOfYear_data();
    void weekOfYear();
    void weekOfYearFourDaysAgreesWithIso();
    void weekTextsAcrossNewYear();
    void leapYears_data();
    void leapYears();

    void qDateTimeConversion_data();
    void qDateTimeConversion();
    void invalidQDateTime();
    void injectedClock();
    void systemClockRestored();
};

void tst_DateTime::initTestCase()
{
    // Italy's locale starts the week on Monday, and weekdayUseSystem relies on that. Every test
    // starts from this locale.
    lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy));
}

void tst_DateTime::cleanup()
{
    // An empty clock function puts the system clock back, as systemClockRestored checks. Resetting
    // both clock and locale after each test keeps an injected clock or a changed locale from
    // reaching the next test.
    date::setClock({});
    lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy));
}

void tst_DateTime::serialRoundTrip_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<double>("serial");

    QTest::newRow("epoch") << QDate(1899, 12, 30) << QTime(0, 0) << 0.0;
    QTest::newRow("epoch at noon") << QDate(1899, 12, 30) << QTime(12, 0) << 0.5;
    QTest::newRow("31 December 1899") << QDate(1899, 12, 31) << QTime(0, 0) << 1.0;
    QTest::newRow("1 January 1900") << QDate(1900, 1, 1) << QTime(0, 0) << 2.0;
    // 1900 is not a leap year in QDate's calendar. So 31 January is 32, 28 February is 60 and 1
    // March is 61, with no serial for 29 February.
    QTest::newRow("1 March 1900, no 29 February") << QDate(1900, 3, 1) << QTime(0, 0) << 61.0;
    QTest::newRow("29 February 2000") << QDate(2000, 2, 29) << QTime(0, 0) << 36585.0;
    QTest::newRow("31 December 2024 18:00") << QDate(2024, 12, 31) << QTime(18, 0) << 45657.75;
    // Below zero the integer part is the day and the fraction is the time, counted downward. So
    // -1.25 is 06:00 on day -1, and -1.75 is 18:00 on that same day.
    QTest::newRow("29 December 1899 06:00 is -1.25") << QDate(1899, 12, 29) << QTime(6, 0) << -1.25;
    QTest::newRow("29 December 1899 18:00 is -1.75") << QDate(1899, 12, 29) << QTime(18, 0) << -1.75;
    // 1 January 1800 is day -36522. Its 18:00 adds 0.75 below the day, giving -36522.75.
    QTest::newRow("1 January 1800 18:00") << QDate(1800, 1, 1) << QTime(18, 0) << -36522.75;
    // 1 January 100 is day -657434, the lowest day the library accepts, as splitOutOfRange checks
    // from the other side.
    QTest::newRow("first day") << QDate(100, 1, 1) << QTime(0, 0) << -657434.0;
    QTest::newRow("first day at noon") << QDate(100, 1, 1) << QTime(12, 0) << -657434.5;
    // MaxSerial is the last whole second of 31 December 9999, the upper end of the range.
    QTest::newRow("last second") << QDate(9999, 12, 31) << QTime(23, 59, 59) << date::MaxSerial;
}

void tst_DateTime::serialRoundTrip()
{
    QFETCH(QDate, day);
    QFETCH(QTime, time);
    QFETCH(double, serial);

    // Parts is filled in the order year, month, day, hour, minute, second.
    const date::Parts parts{day.year(), day.month(), day.day(), time.hour(), time.minute(), time.second()};
    // A tolerance is used rather than exact equality because fractions such as 1/86400 have no
    // exact binary value.
    QVERIFY(std::fabs(date::serial(parts) - serial) < SerialTolerance);

    // The split starts from the table serial, not from the computed one. This checks both
    // directions separately, so one mistake cannot hide another.
    const date::Parts back = date::split(serial);
    QCOMPARE(dateOf(back), day);
    QCOMPARE(QTime(back.hour, back.minute, back.second), time);
}

void tst_DateTime::everyDayAgreesWithQDate()
{
    // Every day around the epoch and around 2000, and a sample over the whole range.
    auto check = [](const QDate &d) {
        // The three-argument overload yields a whole-day serial. It must match QDate exactly, with
        // no tolerance.
        const double s = date::serial(d.year(), d.month(), d.day());
        if (s != static_cast<double>(Epoch.daysTo(d)))
            return false;
        // Adding 18:00 through withTime also checks that times on negative days come back on the
        // right day.
        const date::Parts p = date::split(withTime(s, 0.75));
        return dateOf(p) == d && p.hour == 18 && p.minute == 0 && p.second == 0;
    };
    // Every day from 1898 to 1902 crosses the epoch and the non-leap February of 1900.
    for (QDate d(1898, 1, 1); d <= QDate(1902, 12, 31); d = d.addDays(1))
        QVERIFY2(check(d), qPrintable(d.toString(Qt::ISODate)));
    for (QDate d(1999, 1, 1); d <= QDate(2001, 12, 31); d = d.addDays(1))
        QVERIFY2(check(d), qPrintable(d.toString(Qt::ISODate)));
    // A 97-day stride visits about 37,000 days between the first and the last supported day.
    for (QDate d(100, 1, 1); d <= QDate(9999, 12, 31); d = d.addDays(97))
        QVERIFY2(check(d), qPrintable(d.toString(Qt::ISODate)));
}

void tst_DateTime::dateSerialRollover_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QDate>("expected");  // invalid: error 5

    QTest::newRow("plain date") << 2024 << 12 << 31 << QDate(2024, 12, 31);
    // Month 13 rolls into January of the next year, and month 25 rolls two years on.
    QTest::newRow("month 13 is January of the next year") << 2024 << 13 << 1 << QDate(2025, 1, 1);
    QTest::newRow("month 14") << 2024 << 14 << 15 << QDate(2025, 2, 15);
    QTest::newRow("month 25 is two years on") << 2024 << 25 << 1 << QDate(2026, 1, 1);
    // Month 0 and below count back from January. Month 0 is December of the previous year, and
    // month -12 is December two years back.
    QTest::newRow("month 0 is December before") << 2024 << 0 << 1 << QDate(2023, 12, 1);
    QTest::newRow("month -1 is November before") << 2024 << -1 << 1 << QDate(2023, 11, 1);
    QTest::newRow("month -12") << 2024 << -12 << 1 << QDate(2022, 12, 1);
    // Day 0 is the last day of the month before. 2024 is a leap year, so 1 March minus one day is
    // 29 February.
    QTest::newRow("day 0 is the last day before") << 2024 << 3 << 0 << QDate(2024, 2, 29);
    QTest::newRow("day -1") << 2024 << 3 << -1 << QDate(2024, 2, 28);
    QTest::newRow("day 32 of January") << 2024 << 1 << 32 << QDate(2024, 2, 1);
    QTest::newRow("day 366 of a leap year") << 2024 << 1 << 366 << QDate(2024, 12, 31);
    // Both roll at once: month 13 of 2024 is January 2025, and its day 0 is 31 December 2024.
    QTest::newRow("month and day roll together") << 2024 << 13 << 0 << QDate(2024, 12, 31);
    // Years 0–29 are read as 2000–2029 and years 30–99 as 1930–1999.
    QTest::newRow("two-digit year 0") << 0 << 1 << 1 << QDate(2000, 1, 1);
    QTest::newRow("two-digit year 29") << 29 << 12 << 31 << QDate(2029, 12, 31);
    QTest::newRow("two-digit year 30") << 30 << 1 << 1 << QDate(1930, 1, 1);
    QTest::newRow("two-digit year 99") << 99 << 12 << 31 << QDate(1999, 12, 31);
    // The two-digit window is applied before month rollover. Year 99 becomes 1999, and its month
    // 13 then becomes January 2000.
    QTest::newRow("two-digit year rolls into 2000") << 99 << 13 << 1 << QDate(2000, 1, 1);
    QTest::newRow("year 100 is not windowed") << 100 << 1 << 1 << QDate(100, 1, 1);
    // Year 100 is taken literally. Its day 0 falls on 31 December 99, which is below the supported
    // range, so the call fails with InvalidCall instead of wrapping.
    QTest::newRow("before year 100") << 100 << 1 << 0 << QDate();
    // Day 32 of December 9999 rolls into year 10000, which is out of range.
    QTest::newRow("after year 9999") << 9999 << 12 << 32 << QDate();
    QTest::newRow("year 10000") << 10000 << 1 << 1 << QDate();
    QTest::newRow("negative year") << -1 << 1 << 1 << QDate();
    // The largest int day count must give InvalidCall rather than an overflowed date.
    QTest::newRow("huge day count") << 2024 << 1 << std::numeric_limits<int>::max() << QDate();
}

void tst_DateTime::dateSerialRollover()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QDate, expected);

    double s = 0;
    // The lambda writes s by reference. An invalid expected QDate marks the rows that must fail
    // with InvalidCall, and valid rows must raise nothing.
    QCOMPARE(errorOf([&] { s = date::serial(year, month, day); }), expected.isValid() ? 0 : lx::err::InvalidCall);
    if (expected.isValid()) {
        // Rollover results are whole days, so they are compared exactly. Splitting them again must
        // give the normalised calendar date.
        QCOMPARE(s, static_cast<double>(Epoch.daysTo(expected)));
        QCOMPARE(dateOf(date::split(s)), expected);
    }
}

void tst_DateTime::daysOfMonth_data()
{
    // The last day of a month as the date (year, month + 1, day 0).
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("lastDay");

    QTest::newRow("February 2000") << 2000 << 2 << 29;
    QTest::newRow("February 2023") << 2023 << 2 << 28;
    QTest::newRow("February 1900") << 1900 << 2 << 28;
    QTest::newRow("December 2023") << 2023 << 12 << 31;
    QTest::newRow("April") << 2024 << 4 << 30;
    QTest::newRow("two-digit year 23") << 23 << 2 << 28;
    QTest::newRow("two-digit year 24") << 24 << 2 << 29;
}

void tst_DateTime::daysOfMonth()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, lastDay);
    // Month + 1 with day 0 is the last day of month. For December, month 13 rolls into the next
    // January and day 0 steps back to 31 December. daysInMonth gets the year that split returned,
    // so a two-digit year arrives already windowed: 24 becomes 2024, which is a leap year.
    const date::Parts p = date::split(date::serial(year, month + 1, 0));
    QCOMPARE(p.day, lastDay);
    QCOMPARE(p.month, month);
    QCOMPARE(date::daysInMonth(p.year, month), lastDay);
}

void tst_DateTime::timeSerial_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("second");
    QTest::addColumn<double>("expected");

    QTest::newRow("06:00") << 6 << 0 << 0 << 0.25;
    // timeSerial is hours, minutes and seconds divided down to a fraction of a day. One second is
    // 1/86400.
    QTest::newRow("one second") << 0 << 0 << 1 << 1.0 / 86400;
    QTest::newRow("23:59:59") << 23 << 59 << 59 << 86399.0 / 86400;
    // Components are not limited to one day. 25 hours gives 25/24, just over 1, and 86400 seconds
    // gives exactly 1.
    QTest::newRow("25 hours is more than a day") << 25 << 0 << 0 << 25.0 / 24;
    QTest::newRow("90 minutes") << 0 << 90 << 0 << 1.5 / 24;
    // A negative component gives a negative fraction: -30 minutes is -0.5/24, about -0.0208.
    QTest::newRow("negative minutes") << 0 << -30 << 0 << -0.5 / 24;
    QTest::newRow("86400 seconds") << 0 << 0 << 86400 << 1.0;
}

void tst_DateTime::timeSerial()
{
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, second);
    QFETCH(double, expected);
    QVERIFY(std::fabs(date::timeSerial(hour, minute, second) - expected) < SerialTolerance);
}

void tst_DateTime::partsWithTimeRollover_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("hour");
    QTest::addColumn<double>("expected");

    // An hour outside 0–23 moves the day. 31 December at 25:00 is 1 January 01:00.
    QTest::newRow("25:00 is 01:00 next day") << 2024 << 12 << 31 << 25 << days(2025, 1, 1) + 1.0 / 24;
    QTest::newRow("-6:00 is 18:00 the day before") << 2024 << 12 << 31 << -6 << days(2024, 12, 30) + 0.75;
    // The moment is worked out first and then written in the below-zero form. Epoch minus 6 hours
    // is 29 December 18:00, which is -1.75 and not -0.25.
    QTest::newRow("epoch -6:00 crosses into negative serials") << 1899 << 12 << 30 << -6 << -1.75;
    // 29 December at 30:00 is 30 December 06:00, so the result crosses the epoch to 0.25.
    QTest::newRow("negative serial 30:00 crosses the epoch") << 1899 << 12 << 29 << 30 << 0.25;
    // 25 December 1899 is day -4. Adding 36 hours gives 26 December 12:00, which is day -4 plus
    // noon below it: -4.5.
    QTest::newRow("negative serial 36:00") << 1899 << 12 << 25 << 36 << -4.5;
    // Minus 24 hours from 29 December is 28 December 00:00, which is -2.0 with no fraction.
    QTest::newRow("negative serial -24:00") << 1899 << 12 << 29 << -24 << -2.0;
}

void tst_DateTime::partsWithTimeRollover()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(int, hour);
    QFETCH(double, expected);
    const double s = date::serial(date::Parts{year, month, day, hour, 0, 0});
    // On failure the message shows the serial with 17 significant digits, so a near miss can be
    // told from a wrong day.
    QVERIFY2(std::fabs(s - expected) < SerialTolerance, qPrintable(QString::number(s, 'g', 17)));
}

void tst_DateTime::splitRounding_data()
{
    QTest::addColumn<double>("serial");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QTime>("time");

    const double second = 1.0 / 86400;
    // split rounds to the nearest whole second: 0.4 s drops and 0.6 s adds a second.
    QTest::newRow("0.4 s rounds down") << 0.5 + 0.4 * second << QDate(1899, 12, 30) << QTime(12, 0, 0);
    QTest::newRow("0.6 s rounds up") << 0.5 + 0.6 * second << QDate(1899, 12, 30) << QTime(12, 0, 1);
    // 23:59:59.9 rounds up to 24:00:00, and that carries into the next day instead of giving hour
    // 24.
    QTest::newRow("just before midnight rounds into the next day")
        << days(2024, 12, 31) + 1 - 0.1 * second << QDate(2025, 1, 1) << QTime(0, 0);
    // The serial is -1.99999884..., which is 29 December 1899 at 23:59:59.9. Rounding carries it
    // to 30 December 00:00 even below zero.
    QTest::newRow("negative serial before midnight rounds to the next day")
        << -1.0 - (1 - 0.1 * second) << QDate(1899, 12, 30) << QTime(0, 0);
    // -0.5 has a day part of zero, which is the epoch, and a time of 12:00 written below it.
    QTest::newRow("-0.5 is noon of the epoch") << -0.5 << QDate(1899, 12, 30) << QTime(12, 0);
    QTest::newRow("-1 is 29 December 1899") << -1.0 << QDate(1899, 12, 29) << QTime(0, 0);
}

void tst_DateTime::splitRounding()
{
    QFETCH(double, serial);
    QFETCH(QDate, day);
    QFETCH(QTime, time);
    const date::Parts p = date::split(serial);
    QCOMPARE(dateOf(p), day);
    QCOMPARE(QTime(p.hour, p.minute, p.second), time);
}

void tst_DateTime::splitOutOfRange_data()
{
    QTest::addColumn<double>("serial");
    QTest::addColumn<int>("error");

    QTest::newRow("first day") << -657434.0 << 0;
    // -657434.99 is late on the first day and is still accepted. One whole day less is out of
    // range.
    QTest::newRow("last moment of the first day") << -657434.99 << 0;
    QTest::newRow("day before the first") << -657435.0 << lx::err::Overflow;
    QTest::newRow("last second") << date::MaxSerial << 0;
    // 0.9 s past MaxSerial rounds to 1 January 10000 00:00. The range check applies after
    // rounding, so this raises Overflow.
    QTest::newRow("rounds past the last second") << date::MaxSerial + 0.9 / 86400 << lx::err::Overflow;
    QTest::newRow("day after the last") << 2958466.0 << lx::err::Overflow;
    // NaN and infinity have no calendar day and raise Overflow, the same as finite serials out of
    // range.
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << lx::err::Overflow;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << lx::err::Overflow;
}

void tst_DateTime::splitOutOfRange()
{
    QFETCH(double, serial);
    QFETCH(int, error);
    // static_cast<void> drops the returned Parts, because only the raised error number is checked.
    QCOMPARE(errorOf([&] { static_cast<void>(date::split(serial)); }), error);
}

void tst_DateTime::dateAndTimePart_data()
{
    QTest::addColumn<double>("serial");
    QTest::addColumn<double>("datePart");
    QTest::addColumn<double>("timePart");

    QTest::newRow("positive") << 2.75 << 2.0 << 0.75;
    // datePart truncates toward zero and timePart is the fraction without its sign. So -1.25
    // splits into -1 and 0.25, and -0.5 splits into 0 and 0.5.
    QTest::newRow("negative: date toward zero") << -1.25 << -1.0 << 0.25;
    QTest::newRow("negative below one day") << -0.5 << 0.0 << 0.5;
    QTest::newRow("whole day") << 45657.0 << 45657.0 << 0.0;
}

void tst_DateTime::dateAndTimePart()
{
    QFETCH(double, serial);
    QFETCH(double, datePart);
    QFETCH(double, timePart);
    QCOMPARE(date::datePart(serial), datePart);
    QCOMPARE(date::timePart(serial), timePart);
}

void tst_DateTime::weekday_data()
{
    QTest::addColumn<double>("serial");
    QTest::addColumn<date::FirstDay>("firstDay");
    QTest::addColumn<int>("expected");

    // 29 December 2025 is a Monday and 28 December 2025 a Sunday. The numbering starts at 1 on the
    // chosen first day.
    const double mon = days(2025, 12, 29), sun = days(2025, 12, 28);
    QTest::newRow("Monday, Sunday first") << mon << date::Sunday << 2;
    QTest::newRow("Monday, Monday first") << mon << date::Monday << 1;
    QTest::newRow("Sunday, Sunday first") << sun << date::Sunday << 1;
    QTest::newRow("Sunday, Monday first") << sun << date::Monday << 7;
    // The time of day is ignored. Monday 23:45 (0.99) is still day 1 when Monday is first.
    QTest::newRow("Monday with a time") << mon + 0.99 << date::Monday << 1;
    QTest::newRow("Thursday 1 January 2026, Monday first") << days(2026, 1, 1) << date::Monday << 4;
    QTest::newRow("Thursday, Thursday first") << days(2026, 1, 1) << date::Thursday << 1;
    // With Saturday first, Thursday is the sixth day: Sat 1, Sun 2, Mon 3, Tue 4, Wed 5, Thu 6.
    QTest::newRow("Thursday, Saturday first") << days(2026, 1, 1) << date::Saturday << 6;
    // With Sunday first, Saturday is 7, so the epoch gives 7.
    QTest::newRow("epoch is a Saturday") << 0.0 << date::Sunday << 7;
    QTest::newRow("1 January 1900 is a Monday") << 2.0 << date::Monday << 1;
    // Only the day part -1 counts. 29 December 1899 is a Friday, which is 6 with Sunday first and
    // 5 with Monday first.
    QTest::newRow("-1.25 is Friday 29 December 1899") << -1.25 << date::Sunday << 6;
    QTest::newRow("-1.25, Monday first") << -1.25 << date::Monday << 5;
}

void tst_DateTime::weekday()
{
    QFETCH(double, serial);
    QFETCH(date::FirstDay, firstDay);
    QFETCH(int, expected);
    QCOMPARE(date::weekday(serial, firstDay), expected);
}

void tst_DateTime::weekdayAgreesWithQDate()
{
    // Monday = 1 as in QDate::dayOfWeek, for every day of two years either side of the epoch.
    for (QDate d(1898, 1, 1); d <= QDate(1901, 12, 31); d = d.addDays(1)) {
        const double s = days(d.year(), d.month(), d.day());
        // QDate::dayOfWeek numbers Monday 1 to Sunday 7, the same as weekday with Monday first.
        // withTime adds 06:00 so negative days carry a fraction.
        QVERIFY2(date::weekday(withTime(s, 0.25), date::Monday) == d.dayOfWeek(), qPrintable(d.toString(Qt::ISODate)));
        // The Sunday-first value is dayOfWeek % 7 + 1: Sunday 7 gives 1, Monday 1 gives 2 and
        // Saturday 6 gives 7.
        QVERIFY2(date::weekday(s, date::Sunday) == d.dayOfWeek() % 7 + 1, qPrintable(d.toString(Qt::ISODate)));
    }
}

void tst_DateTime::weekdayUseSystem()
{
    // UseSystem follows the first day of the week of the locale in force.
    const double sunday = days(2025, 12, 28);
    lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy));
    // Under the Italian locale the week starts on Monday, so Sunday is 7. Under the US locale it
    // starts on Sunday, so Sunday is 1. cleanup puts the Italian locale back.
    QCOMPARE(date::weekday(sunday, date::UseSystem), 7);
    lx::Locale::setCurrent(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(date::weekday(sunday, date::UseSystem), 1);
}

void tst_DateTime::weekOfYear_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<date::FirstDay>("firstDay");
    QTest::addColumn<date::FirstWeek>("firstWeek");
    QTest::addColumn<int>("expected");

    // 1 January 2026 is a Thursday, 1 January 2025 a Wednesday, 1 January 2021 a Friday.
    QTest::newRow("Jan1: Monday 29 December 2025") << QDate(2025, 12, 29) << date::Monday << date::FirstJan1 << 53;
    // With FirstJan1 the week holding 1 January is week 1 of the date's own year. 1 January 2025
    // is a Wednesday, so week 1 began on Monday 30 December 2024. 31 December 2025 is 366 days
    // after that Monday, and 366 / 7 = 52 gives week 53.
    QTest::newRow("Jan1: Wednesday 31 December 2025") << QDate(2025, 12, 31) << date::Monday << date::FirstJan1 << 53;
    QTest::newRow("Jan1: Thursday 1 January 2026") << QDate(2026, 1, 1) << date::Monday << date::FirstJan1 << 1;
    QTest::newRow("Jan1: Sunday 4 January 2026") << QDate(2026, 1, 4) << date::Monday << date::FirstJan1 << 1;
    QTest::newRow("Jan1: Monday 5 January 2026") << QDate(2026, 1, 5) << date::Monday << date::FirstJan1 << 2;
    // With Sunday first, week 1 of 2026 runs from Thursday 1 to Saturday 3 January, so Sunday 4
    // January opens week 2.
    QTest::newRow("Jan1, Sunday first: Sunday 4 January 2026") << QDate(2026, 1, 4) << date::Sunday << date::FirstJan1 << 2;
    QTest::newRow("Jan1, Sunday first: 3 January 2026") << QDate(2026, 1, 3) << date::Sunday << date::FirstJan1 << 1;
    QTest::newRow("Jan1: 31 December 2024") << QDate(2024, 12, 31) << date::Monday << date::FirstJan1 << 53;
    // With FirstFourDays, week 1 is the first week with at least four days in the new year. 2021
    // starts on a Friday and has only three days in its first week, so 1 January counts as week 53
    // of 2020.
    QTest::newRow("four days: Friday 1 January 2021 is last week of 2020")
        << QDate(2021, 1, 1) << date::Monday << date::FirstFourDays << 53;
    QTest::newRow("four days: Monday 4 January 2021") << QDate(2021, 1, 4) << date::Monday << date::FirstFourDays << 1;
    QTest::newRow("four days: Thursday 1 January 2026") << QDate(2026, 1, 1) << date::Monday << date::FirstFourDays << 1;
    // The week from Monday 29 December 2025 to Sunday 4 January 2026 has four days in 2026. So the
    // Monday is week 1 of the next year, not week 53.
    QTest::newRow("four days: Monday 29 December 2025 is week 1 of 2026")
        << QDate(2025, 12, 29) << date::Monday << date::FirstFourDays << 1;
    QTest::newRow("four days: Sunday 28 December 2025") << QDate(2025, 12, 28) << date::Monday << date::FirstFourDays << 52;
    QTest::newRow("four days: Tuesday 31 December 2024 is week 1 of 2025")
        << QDate(2024, 12, 31) << date::Monday << date::FirstFourDays << 1;
    QTest::newRow("four days: Thursday 31 December 2020") << QDate(2020, 12, 31) << date::Monday << date::FirstFourDays << 53;
    // With FirstFullWeek, week 1 is the first week that lies wholly in the year. In 2026 that
    // starts on Monday 5 January, so 1 January falls in week 52 of 2025.
    QTest::newRow("full week: Thursday 1 January 2026 is last week of 2025")
        << QDate(2026, 1, 1) << date::Monday << date::FirstFullWeek << 52;
    QTest::newRow("full week: Monday 5 January 2026") << QDate(2026, 1, 5) << date::Monday << date::FirstFullWeek << 1;
    // 2024 starts on a Monday, so its first week is already full and 1 January is week 1.
    QTest::newRow("full week: year starting on Monday") << QDate(2024, 1, 1) << date::Monday << date::FirstFullWeek << 1;
}

void tst_DateTime::weekOfYear()
{
    QFETCH(QDate, day);
    QFETCH(date::FirstDay, firstDay);
    QFETCH(date::FirstWeek, firstWeek);
    QFETCH(int, expected);
    const double s = days(day.year(), day.month(), day.day());
    QCOMPARE(date::weekOfYear(s, firstDay, firstWeek), expected);
    // All dates here are after the epoch, so adding 0.75 is 18:00. The time of day must not change
    // the week.
    QCOMPARE(date::weekOfYear(s + 0.75, firstDay, firstWeek), expected);
}

void tst_DateTime::weekOfYearFourDaysAgreesWithIso()
{
    // Monday first with the four-day rule is the ISO 8601 week (QDate::weekNumber), for every day.
    auto check = [](const QDate &from, const QDate &to) {
        for (QDate d = from; d <= to; d = d.addDays(1)) {
            // Noon is added through withTime so that days before the epoch carry their time in the
            // below-zero form.
            const double s = withTime(days(d.year(), d.month(), d.day()), 0.5);
            // The first disagreeing date is returned as text, so the QCOMPARE failure names it. An
            // empty string means every day matched.
            if (date::weekOfYear(s, date::Monday, date::FirstFourDays) != d.weekNumber())
                return d.toString(Qt::ISODate);
        }
        return QString();
    };
    QCOMPARE(check(QDate(1898, 1, 1), QDate(1901, 12, 31)), QString());
    QCOMPARE(check(QDate(2015, 1, 1), QDate(2030, 12, 31)), QString());
}

void tst_DateTime::weekTextsAcrossNewYear()
{
    // "week/year" with Monday as first day and the week of 1 January as week 1: Monday 29 Dec
    // 2025 and Thursday 1 Jan 2026 share a calendar week, but their texts differ by the year.
    auto weekText = [](double s) {
        // The week and the year are taken separately, the year from split. That is why the two
        // days of one calendar week can show different texts.
        return u"%1/%2"_s.arg(date::weekOfYear(s, date::Monday, date::FirstJan1)).arg(date::split(s).year);
    };
    const double monday = days(2025, 12, 29), thursday = days(2026, 1, 1);
    QCOMPARE(weekText(monday), u"53/2025"_s);
    QCOMPARE(weekText(thursday), u"1/2026"_s);
    // The Monday of the week is the same for both (WeekStart).
    QCOMPARE(thursday - (date::weekday(thursday, date::Monday) - 1), monday);
    QCOMPARE(monday - (date::weekday(monday, date::Monday) - 1), monday);
}

void tst_DateTime::leapYears_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("leap");
    QTest::newRow("1900 is not") << 1900 << false;
    QTest::newRow("2000 is") << 2000 << true;
    QTest::newRow("2024 is") << 2024 << true;
    QTest::newRow("2023 is not") << 2023 << false;
    QTest::newRow("2100 is not") << 2100 << false;
}

void tst_DateTime::leapYears()
{
    QFETCH(int, year);
    QFETCH(bool, leap);
    QCOMPARE(date::isLeapYear(year), leap);
    // Unlike serial, daysInMonth does not roll months over. Months 13 and 0 raise InvalidCall
    // instead.
    QCOMPARE(date::daysInMonth(year, 2), leap ? 29 : 28);
    QCOMPARE(errorOf([&] { static_cast<void>(date::daysInMonth(year, 13)); }), lx::err::InvalidCall);
    QCOMPARE(errorOf([&] { static_cast<void>(date::daysInMonth(year, 0)); }), lx::err::InvalidCall);
}

void tst_DateTime::qDateTimeConversion_data()
{
    QTest::addColumn<QDateTime>("dateTime");
    QTest::addColumn<double>("serial");

    QTest::newRow("afternoon") << QDateTime(QDate(2024, 12, 31), QTime(18, 0)) << days(2024, 12, 31) + 0.75;
    // fromQDateTime uses the same below-zero form: 29 December 1899 06:00 is -1.25.
    QTest::newRow("before the epoch") << QDateTime(QDate(1899, 12, 29), QTime(6, 0)) << -1.25;
    QTest::newRow("year 100") << QDateTime(QDate(100, 1, 1), QTime(0, 0)) << -657434.0;
    // A QDateTime already holds a full year, so year 99 is taken literally and rejected rather
    // than windowed. NaN in this column marks the rows that must fail with InvalidCall.
    QTest::newRow("year 99 is no two-digit year") << QDateTime(QDate(99, 12, 31), QTime(0, 0)) << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("year 10000") << QDateTime(QDate(10000, 1, 1), QTime(0, 0)) << std::numeric_limits<double>::quiet_NaN();
}

void tst_DateTime::qDateTimeConversion()
{
    QFETCH(QDateTime, dateTime);
    QFETCH(double, serial);

    double s = 0;
    // The serial is captured by reference, and errorOf reports whether the conversion raised.
    const int error = errorOf([&] { s = date::fromQDateTime(dateTime); });
    if (std::isnan(serial)) {
        QCOMPARE(error, lx::err::InvalidCall);
        return;
    }
    QCOMPARE(error, 0);
    QVERIFY(std::fabs(s - serial) < SerialTolerance);
    // The reverse conversion is checked only for the rows that converted, so it must rebuild the
    // same QDateTime from the serial.
    QCOMPARE(date::toQDateTime(serial), dateTime);
}

void tst_DateTime::invalidQDateTime()
{
    // An invalid clock reading is no date (not some date of 1999).
    date::setClock([] { return QDateTime(); });
    // A clock that returns an invalid QDateTime makes now() raise InvalidCall instead of producing
    // a date.
    QCOMPARE(errorOf([] { static_cast<void>(date::now()); }), lx::err::InvalidCall);
}

void tst_DateTime::injectedClock()
{
    // The injected clock reads 08:30:15.250 on 1 January 2026. Every clock-based call below reads
    // it.
    date::setClock([] { return QDateTime(QDate(2026, 1, 1), QTime(8, 30, 15, 250)); });
    const double day = days(2026, 1, 1);
    // 8 × 3600 + 30 × 60 + 15.25 = 30615.25 seconds, milliseconds included.
    const double expectedSeconds = 8 * 3600 + 30 * 60 + 15.25;
    // today() is the whole-day serial without the time of day.
    QCOMPARE(date::today(), day);
    QVERIFY(std::fabs(date::now() - (day + expectedSeconds / 86400)) < SerialTolerance);
    // secondsSinceMidnight keeps the milliseconds, so it must give exactly 30615.25.
    QCOMPARE(date::secondsSinceMidnight(), expectedSeconds);
    const date::Parts p = date::split(date::now());
    QCOMPARE(dateOf(p), QDate(2026, 1, 1));
    // split rounds 15.25 s to the nearest second, which is 15.
    QCOMPARE(QTime(p.hour, p.minute, p.second), QTime(8, 30, 15));

    // Just after midnight.
    date::setClock([] { return QDateTime(QDate(2026, 1, 2), QTime(0, 0, 1)); });
    // One second after midnight gives 1 second, and today() moves to the next day serial.
    QCOMPARE(date::secondsSinceMidnight(), 1.0);
    QCOMPARE(date::today(), day + 1);
}

void tst_DateTime::systemClockRestored()
{
    date::setClock([] { return QDateTime(QDate(2000, 1, 1), QTime(0, 0)); });
    // An empty function after a fixed clock must switch back to the system clock, not keep the
    // year 2000 reading.
    date::setClock({});
    const QDateTime system = QDateTime::currentDateTime();
    // The expected serial is built from the local system time independently: the days since the
    // epoch plus milliseconds of the day over 86,400,000.
    const double expected = static_cast<double>(Epoch.daysTo(system.date()))
        + system.time().msecsSinceStartOfDay() / 86400000.0;
    // Two readings of the system clock a moment apart: within a minute of each other.
    QVERIFY(std::fabs(date::now() - expected) < 60.0 / 86400);
}

// QTEST_GUILESS_MAIN builds a main() without a GUI application that runs every slot of
// tst_DateTime.
QTEST_GUILESS_MAIN(tst_DateTime)
#include "tst_datetime.moc"
