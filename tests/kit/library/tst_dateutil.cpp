// Tests of LxCtrl's date and time utilities: typed dates, their check against the two-digit-year
// limit of the user's settings, month lengths, week and month tests, Elapsed and Delay.
#include "kit/library/lxctrl.h"

#include "platform/core/datetime.h"
#include "platform/core/error.h"
#include "platform/core/locale.h"
#include "platform/core/variant.h"
#include "platform/shell/settingsstore.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;
using lx::shell::Hive;
using lx::shell::SettingsStore;

Q_DECLARE_METATYPE(lx::Variant)

namespace {

const QString YearMaxKey = u"Control Panel\\International\\Calendars\\TwoDigitYearMax"_s;

// "Today" for these tests: Friday 15 March 2024, 10:30:00.
const QDateTime Now(QDate(2024, 3, 15), QTime(10, 30));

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

double serialOf(const QDateTime &dt)
{
    return lx::date::fromQDateTime(dt);
}

QDateTime at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// The year limit stored in the settings, or none for a Null value.
void storeYearMax(const lx::Variant &value)
{
    SettingsStore::removeKey(Hive::CurrentUser, YearMaxKey);
    if (!value.isNull())
        QVERIFY(SettingsStore::setValue(Hive::CurrentUser, YearMaxKey, u"1"_s, value));
}

} // namespace

class tst_DateUtil : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void splitDate_data();
    void splitDate();
    void checkDate_data();
    void checkDate();
    void checkDateFillsYearMax_data();
    void checkDateFillsYearMax();
    void checkDateErrors_data();
    void checkDateErrors();
    void daysOfMonth_data();
    void daysOfMonth();
    void weekStart_data();
    void weekStart();
    void isCurrentWeek_data();
    void isCurrentWeek();
    void isCurrentMonth_data();
    void isCurrentMonth();
    void elapsed_data();
    void elapsed();
    void delayBlocks();
    void delayLimits_data();
    void delayLimits();

private:
    QTemporaryDir m_settings;
    std::unique_ptr<LxKit::LxCtrl> m_lib;
};

void tst_DateUtil::initTestCase()
{
    QVERIFY(m_settings.isValid());
    SettingsStore::setRoot(m_settings.path());
    lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy));
}

void tst_DateUtil::init()
{
    m_lib = std::make_unique<LxKit::LxCtrl>();
    lx::date::setClock([] { return Now; });
    SettingsStore::removeKey(Hive::CurrentUser, YearMaxKey);
}

void tst_DateUtil::cleanup()
{
    m_lib.reset();
    lx::date::setClock({});
}

void tst_DateUtil::cleanupTestCase()
{
    SettingsStore::setRoot(QString());
}

void tst_DateUtil::splitDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");

    const QString dmy = u"dmy"_s;
    QTest::newRow("points") << u"12.05.2024"_s << dmy << 12 << 5 << 2024;
    QTest::newRow("dashes and two-digit year") << u"3-7-24"_s << dmy << 3 << 7 << 24;
    QTest::newRow("blanks") << u"12 5 2024"_s << dmy << 12 << 5 << 2024;
    QTest::newRow("trailing separator keeps the year") << u"12/05/"_s << dmy << 12 << 5 << 2024;
    QTest::newRow("two parts keep month and year") << u"12/05"_s << dmy << 12 << 3 << 2024;
    QTest::newRow("digits only give today") << u"12052024"_s << dmy << 15 << 3 << 2024;
    QTest::newRow("leading separator gives today") << u"/05/2024"_s << dmy << 15 << 3 << 2024;
    QTest::newRow("empty gives today") << QString() << dmy << 15 << 3 << 2024;
    QTest::newRow("month first") << u"05/12/2024"_s << u"mdy"_s << 12 << 5 << 2024;
    QTest::newRow("year first") << u"2024-05-12"_s << u"ymd"_s << 12 << 5 << 2024;
    QTest::newRow("Italian letters") << u"12/05/2024"_s << u"gma"_s << 12 << 5 << 2024;
    QTest::newRow("upper-case letters") << u"12/05/2024"_s << u"DMY"_s << 12 << 5 << 2024;
    QTest::newRow("unknown letter stores nothing") << u"12/05/2024"_s << u"dxy"_s << 12 << 3 << 2024;
    QTest::newRow("parts cut to 2, 2 and 4 characters") << u"123/456/20245"_s << dmy << 12 << 45 << 2024;
    QTest::newRow("third separator deleted") << u"1/2/3/4"_s << dmy << 1 << 2 << 34;
}

void tst_DateUtil::splitDate()
{
    QFETCH(QString, text);
    QFETCH(QString, format);
    QFETCH(int, day);
    QFETCH(int, month);
    QFETCH(int, year);
    qint16 d = -1, m = -1, y = -1;
    m_lib->SplitDate(text, d, m, y, format);
    QCOMPARE(d, day);
    QCOMPARE(m, month);
    QCOMPARE(y, year);
}

void tst_DateUtil::checkDate_data()
{
    QTest::addColumn<lx::Variant>("setting");   // Null: no setting stored
    QTest::addColumn<lx::Variant>("yearMax");   // Empty: argument left out
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("expectedDay");
    QTest::addColumn<int>("expectedMonth");
    QTest::addColumn<int>("expectedYear");

    const lx::Variant none = lx::Variant::null();
    const lx::Variant missing;
    QTest::newRow("31 February 23") << none << missing << 31 << 2 << 23 << 28 << 2 << 2023;
    QTest::newRow("29 February of a leap year") << none << missing << 29 << 2 << 24 << 29 << 2 << 2024;
    QTest::newRow("month 0 becomes 1") << none << missing << 10 << 0 << 2023 << 10 << 1 << 2023;
    QTest::newRow("month 13 becomes 12") << none << missing << 40 << 13 << 2023 << 31 << 12 << 2023;
    QTest::newRow("day 0 becomes 1") << none << missing << 0 << 4 << 2023 << 1 << 4 << 2023;
    QTest::newRow("negative day becomes 1") << none << missing << -5 << 4 << 2023 << 1 << 4 << 2023;
    QTest::newRow("31 April") << none << missing << 31 << 4 << 2023 << 30 << 4 << 2023;
    QTest::newRow("valid date unchanged") << none << missing << 15 << 6 << 2023 << 15 << 6 << 2023;
    QTest::newRow("00 is 2000") << none << missing << 1 << 1 << 0 << 1 << 1 << 2000;
    QTest::newRow("limit year 29 is 2029") << none << missing << 1 << 1 << 29 << 1 << 1 << 2029;
    QTest::newRow("30 is 1930") << none << missing << 1 << 1 << 30 << 1 << 1 << 1930;
    QTest::newRow("99 is 1999") << none << missing << 1 << 1 << 99 << 1 << 1 << 1999;
    QTest::newRow("four-digit year kept") << none << missing << 1 << 1 << 1850 << 1 << 1 << 1850;
    QTest::newRow("February 1900 is not leap") << none << missing << 29 << 2 << 1900 << 28 << 2 << 1900;
    QTest::newRow("setting 2049: 49") << lx::Variant(std::int32_t(2049)) << missing << 1 << 1 << 49 << 1 << 1 << 2049;
    QTest::newRow("setting 2049: 50") << lx::Variant(std::int32_t(2049)) << missing << 1 << 1 << 50 << 1 << 1 << 1950;
    QTest::newRow("setting as text") << lx::Variant(u"2049"_s) << missing << 1 << 1 << 45 << 1 << 1 << 2045;
    QTest::newRow("text setting read by its leading number")
        << lx::Variant(u" 2039 anni"_s) << missing << 1 << 1 << 40 << 1 << 1 << 1940;
    QTest::newRow("argument wins over the setting")
        << lx::Variant(std::int32_t(2049)) << lx::Variant(std::int16_t(2029)) << 1 << 1 << 45 << 1 << 1 << 1945;
    QTest::newRow("argument as text") << none << lx::Variant(u"2059"_s) << 1 << 1 << 59 << 1 << 1 << 2059;
    QTest::newRow("Null argument means 2029") << none << lx::Variant::null() << 1 << 1 << 29 << 1 << 1 << 2029;
    QTest::newRow("next century") << none << lx::Variant(std::int32_t(2129)) << 1 << 1 << 30 << 1 << 1 << 2030;
}

void tst_DateUtil::checkDate()
{
    QFETCH(lx::Variant, setting);
    QFETCH(lx::Variant, yearMax);
    QFETCH(int, day);
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(int, expectedDay);
    QFETCH(int, expectedMonth);
    QFETCH(int, expectedYear);
    storeYearMax(setting);
    qint16 d = static_cast<qint16>(day), m = static_cast<qint16>(month), y = static_cast<qint16>(year);
    if (yearMax.isEmpty()) {
        m_lib->CheckDate(d, m, y);
    } else {
        lx::Variant given = yearMax;
        m_lib->CheckDate(d, m, y, &given);
        QVERIFY(given.identical(yearMax));  // a given limit is left as it is
    }
    QCOMPARE(d, expectedDay);
    QCOMPARE(m, expectedMonth);
    QCOMPARE(y, expectedYear);
}

void tst_DateUtil::checkDateFillsYearMax_data()
{
    QTest::addColumn<lx::Variant>("setting");
    QTest::addColumn<lx::Variant>("filled");

    QTest::newRow("no setting: 2029") << lx::Variant::null() << lx::Variant(std::int16_t(2029));
    QTest::newRow("number setting") << lx::Variant(std::int32_t(2049)) << lx::Variant(std::int32_t(2049));
    QTest::newRow("text setting") << lx::Variant(u"2039"_s) << lx::Variant(u"2039"_s);
}

void tst_DateUtil::checkDateFillsYearMax()
{
    QFETCH(lx::Variant, setting);
    QFETCH(lx::Variant, filled);
    storeYearMax(setting);
    // An Empty variant and the "argument missing" marker both ask for the setting.
    for (const lx::Variant &start : {lx::Variant(), lx::Variant::error(448)}) {
        lx::Variant yearMax = start;
        qint16 d = 1, m = 1, y = 10;
        m_lib->CheckDate(d, m, y, &yearMax);
        QCOMPARE(yearMax.type(), filled.type());
        QVERIFY(yearMax.identical(filled));
        QCOMPARE(y, 2010);
    }
}

void tst_DateUtil::checkDateErrors_data()
{
    QTest::addColumn<lx::Variant>("setting");
    QTest::addColumn<lx::Variant>("yearMax");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("error");

    QTest::newRow("limit that is no number") << lx::Variant::null() << lx::Variant::list({std::int32_t(2029)}) << 2023
                                             << lx::err::TypeMismatch;
    QTest::newRow("limit text beyond 32 bits") << lx::Variant(u"&H1FFFFFFFF"_s) << lx::Variant() << 2023
                                               << lx::err::Overflow;
    QTest::newRow("year beyond 16 bits") << lx::Variant::null() << lx::Variant(std::int32_t(99999)) << 50
                                         << lx::err::Overflow;
    QTest::newRow("year beyond the calendar") << lx::Variant::null() << lx::Variant() << 10000 << lx::err::InvalidCall;
}

void tst_DateUtil::checkDateErrors()
{
    QFETCH(lx::Variant, setting);
    QFETCH(lx::Variant, yearMax);
    QFETCH(int, year);
    QFETCH(int, error);
    storeYearMax(setting);
    qint16 d = 1, m = 1, y = static_cast<qint16>(year);
    lx::Variant given = yearMax;
    QCOMPARE(errorOf([&] { m_lib->CheckDate(d, m, y, given.isEmpty() ? nullptr : &given); }), error);
}

void tst_DateUtil::daysOfMonth_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");   // -1: left out
    QTest::addColumn<int>("days");
    QTest::addColumn<QDate>("lastDay");

    QTest::newRow("February without year") << 2 << -1 << 29 << QDate(2000, 2, 29);
    QTest::newRow("December 2023") << 12 << 2023 << 31 << QDate(2023, 12, 31);
    QTest::newRow("February 2023") << 2 << 2023 << 28 << QDate(2023, 2, 28);
    QTest::newRow("February 1900") << 2 << 1900 << 28 << QDate(1900, 2, 28);
    QTest::newRow("April") << 4 << 2023 << 30 << QDate(2023, 4, 30);
    QTest::newRow("two-digit year 24") << 2 << 24 << 29 << QDate(2024, 2, 29);
    QTest::newRow("two-digit year 30") << 2 << 30 << 28 << QDate(1930, 2, 28);
    QTest::newRow("month 13 is January of the next year") << 13 << 2023 << 31 << QDate(2024, 1, 31);
    QTest::newRow("month 0 is December of the year before") << 0 << 2023 << 31 << QDate(2022, 12, 31);
    QTest::newRow("month 14 is February of the next year") << 14 << 2023 << 29 << QDate(2024, 2, 29);
}

void tst_DateUtil::daysOfMonth()
{
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(int, days);
    QFETCH(QDate, lastDay);
    double last = -1;
    const qint16 result = year < 0 ? m_lib->DaysOfMonth(static_cast<qint16>(month), last)
                                   : m_lib->DaysOfMonth(static_cast<qint16>(month), last, static_cast<qint16>(year));
    QCOMPARE(result, days);
    QCOMPARE(lx::date::toQDateTime(last), QDateTime(lastDay, QTime(0, 0)));
}

void tst_DateUtil::weekStart_data()
{
    QTest::addColumn<QDateTime>("day");
    QTest::addColumn<QDateTime>("expected");

    QTest::newRow("Sunday gives the Monday six days before") << at(2024, 3, 17, 15, 20) << at(2024, 3, 11, 15, 20);
    QTest::newRow("Monday is its own start") << at(2024, 3, 11) << at(2024, 3, 11);
    QTest::newRow("Wednesday") << at(2024, 3, 13, 8) << at(2024, 3, 11, 8);
    QTest::newRow("across months") << at(2024, 3, 1, 12) << at(2024, 2, 26, 12);
    QTest::newRow("across years") << at(2026, 1, 1, 8) << at(2025, 12, 29, 8);
    QTest::newRow("across the zero date keeps the time") << at(1899, 12, 30, 6) << at(1899, 12, 25, 6);
    QTest::newRow("before the zero date") << at(1899, 12, 28, 18) << at(1899, 12, 25, 18);
}

void tst_DateUtil::weekStart()
{
    QFETCH(QDateTime, day);
    QFETCH(QDateTime, expected);
    QCOMPARE(lx::date::toQDateTime(m_lib->WeekStart(serialOf(day))), expected);
}

void tst_DateUtil::isCurrentWeek_data()
{
    QTest::addColumn<QDateTime>("day");
    QTest::addColumn<QDateTime>("week");   // invalid: now (Friday 15 March 2024)
    QTest::addColumn<bool>("expected");

    QTest::newRow("Monday and Sunday of one week") << at(2024, 3, 11) << at(2024, 3, 17, 23, 59) << true;
    QTest::newRow("Sunday and the next Monday") << at(2024, 3, 17) << at(2024, 3, 18) << false;
    QTest::newRow("29 December and 1 January") << at(2025, 12, 29) << at(2026, 1, 1) << false;
    QTest::newRow("same weekday a year apart") << at(2024, 3, 11) << at(2025, 3, 10) << false;
    QTest::newRow("this week") << at(2024, 3, 11, 9) << QDateTime() << true;
    QTest::newRow("next week") << at(2024, 3, 18) << QDateTime() << false;
    QTest::newRow("last week") << at(2024, 3, 10) << QDateTime() << false;
}

void tst_DateUtil::isCurrentWeek()
{
    QFETCH(QDateTime, day);
    QFETCH(QDateTime, week);
    QFETCH(bool, expected);
    if (week.isValid()) {
        QCOMPARE(m_lib->IsCurrentWeek(serialOf(day), serialOf(week)), expected);
        QCOMPARE(m_lib->IsCurrentWeek(serialOf(week), serialOf(day)), expected);
    } else {
        QCOMPARE(m_lib->IsCurrentWeek(serialOf(day)), expected);
    }
}

void tst_DateUtil::isCurrentMonth_data()
{
    QTest::addColumn<QDateTime>("day");
    QTest::addColumn<QDateTime>("month");   // invalid: now (15 March 2024)
    QTest::addColumn<bool>("expected");

    QTest::newRow("first and last day") << at(2024, 3, 1) << at(2024, 3, 31, 23, 59) << true;
    QTest::newRow("adjacent days of two months") << at(2024, 3, 31) << at(2024, 4, 1) << false;
    QTest::newRow("same month of another year") << at(2023, 3, 15) << at(2024, 3, 15) << false;
    QTest::newRow("this month") << at(2024, 3, 31) << QDateTime() << true;
    QTest::newRow("last month") << at(2024, 2, 29) << QDateTime() << false;
}

void tst_DateUtil::isCurrentMonth()
{
    QFETCH(QDateTime, day);
    QFETCH(QDateTime, month);
    QFETCH(bool, expected);
    if (month.isValid()) {
        QCOMPARE(m_lib->IsCurrentMonth(serialOf(day), serialOf(month)), expected);
        QCOMPARE(m_lib->IsCurrentMonth(serialOf(month), serialOf(day)), expected);
    } else {
        QCOMPARE(m_lib->IsCurrentMonth(serialOf(day)), expected);
    }
}

void tst_DateUtil::elapsed_data()
{
    QTest::addColumn<QTime>("now");
    QTest::addColumn<float>("start");
    QTest::addColumn<float>("expected");

    QTest::newRow("same day") << QTime(10, 0) << 35995.0f << 5.0f;
    QTest::newRow("start is now") << QTime(10, 0) << 36000.0f << 0.0f;
    QTest::newRow("fractions of a second") << QTime(10, 0, 0, 500) << 35999.25f << 1.25f;
    QTest::newRow("over midnight") << QTime(0, 0, 5) << 86399.0f << 6.0f;
    QTest::newRow("right after midnight") << QTime(0, 0) << 86399.0f << 1.0f;
}

void tst_DateUtil::elapsed()
{
    QFETCH(QTime, now);
    QFETCH(float, start);
    QFETCH(float, expected);
    lx::date::setClock([now] { return QDateTime(QDate(2024, 3, 15), now); });
    const float result = m_lib->Elapsed(start);
    // Seconds near 86400 keep about 1/128 s in single precision.
    QVERIFY2(std::fabs(result - expected) < 0.01f, qPrintable(QString::number(result)));
}

void tst_DateUtil::delayBlocks()
{
    // The pause processes no events: a timer due at once only fires after it.
    bool fired = false;
    QTimer::singleShot(0, this, [&fired] { fired = true; });
    QElapsedTimer clock;
    clock.start();
    m_lib->Delay(0.05f);
    QVERIFY2(clock.elapsed() >= 50, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!fired);
    QTRY_VERIFY(fired);
}

void tst_DateUtil::delayLimits_data()
{
    QTest::addColumn<float>("seconds");
    QTest::addColumn<int>("error");

    QTest::newRow("zero returns at once") << 0.0f << 0;
    QTest::newRow("negative returns at once") << -5.0f << 0;
    QTest::newRow("below half a millisecond") << 0.0004f << 0;
    QTest::newRow("beyond 32-bit milliseconds") << 1e10f << lx::err::Overflow;
    QTest::newRow("not a number") << std::nanf("") << lx::err::Overflow;
}

void tst_DateUtil::delayLimits()
{
    QFETCH(float, seconds);
    QFETCH(int, error);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(errorOf([&] { m_lib->Delay(seconds); }), error);
    QVERIFY(clock.elapsed() < 1000);
}

QTEST_MAIN(tst_DateUtil)
#include "tst_dateutil.moc"
