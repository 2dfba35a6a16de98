// Tests of lx::Locale: the locale in force (LX_LOCALE, run-time changes), LocaleInfo type numbers
// with their fallbacks, month and day names, separators and the short date order.
#include "platform/core/locale.h"
#include "platform/core/variant.h"

#include <QObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// These two locales are the only ones used here. localeNamed turns "en" into English and any other
// name into Italian.
const QLocale Italian(QLocale::Italian, QLocale::Italy);
const QLocale English(QLocale::English, QLocale::UnitedStates);

QLocale localeNamed(const QString &name)
{
    return name == u"en" ? English : Italian;
}

} // namespace

// Runs every check against a known lx::Locale, set with setCurrent, and not against the process
// default.
class tst_Locale : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void info_data();
    void info();
    void infoForAnExplicitLocale();
    void separatorsAndOrder_data();
    void separatorsAndOrder();
    void names_data();
    void names();
    void currentFollowsSetCurrent();
    void currentFromEnvironment();
    void processDefaultDoesNotMatter();
};

// Makes Italian the locale in force before the first test runs.
void tst_Locale::initTestCase()
{
    lx::Locale::setCurrent(Italian);
}

// init runs before each test function. Each one therefore starts in Italian, whatever locale the
// previous test left in force.
void tst_Locale::init()
{
    lx::Locale::setCurrent(Italian);
}

void tst_Locale::cleanupTestCase()
{
    // Puts back the locale that LX_LOCALE selects, dropping the run-time setting made by these
    // tests.
    lx::Locale::resetFromEnvironment();
}

void tst_Locale::info_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("expected");

    // Values the locale gives.
    QTest::newRow("it 14 decimal separator") << u"it"_s << 14 << u","_s;
    QTest::newRow("en 14 decimal separator") << u"en"_s << 14 << u"."_s;
    QTest::newRow("it 15 thousands separator") << u"it"_s << 15 << u"."_s;
    QTest::newRow("en 15 thousands separator") << u"en"_s << 15 << u","_s;
    QTest::newRow("it 19 native digits") << u"it"_s << 19 << u"0123456789"_s;
    QTest::newRow("it 20 currency symbol") << u"it"_s << 20 << u"€"_s;
    QTest::newRow("en 20 currency symbol") << u"en"_s << 20 << u"$"_s;
    QTest::newRow("it 29 date separator") << u"it"_s << 29 << u"/"_s;
    QTest::newRow("en 29 date separator") << u"en"_s << 29 << u"/"_s;
    QTest::newRow("it 30 time separator") << u"it"_s << 30 << u":"_s;
    QTest::newRow("it 81 negative sign") << u"it"_s << 81 << u"-"_s;
    QTest::newRow("it 12 list separator") << u"it"_s << 12 << u";"_s;
    QTest::newRow("en 12 list separator") << u"en"_s << 12 << u","_s;
    // Type 33 encodes the date order as a number: "1" for day-month-year and "0" for
    // month-day-year.
    QTest::newRow("it 33 day-month-year") << u"it"_s << 33 << u"1"_s;
    QTest::newRow("en 33 month-day-year") << u"en"_s << 33 << u"0"_s;
    QTest::newRow("it 35 24-hour clock") << u"it"_s << 35 << u"1"_s;
    QTest::newRow("en 35 12-hour clock") << u"en"_s << 35 << u"0"_s;
    // A 24-hour locale has no AM text, so the result is empty rather than a default such as "AM".
    QTest::newRow("it 40 no AM text on a 24-hour clock") << u"it"_s << 40 << QString();
    QTest::newRow("en 40 AM text") << u"en"_s << 40 << u"AM"_s;
    QTest::newRow("en 41 PM text") << u"en"_s << 41 << u"PM"_s;
    // 0x100C is 4108. Days are numbered from Monday as 0, so the Sunday start of English gives
    // "6".
    QTest::newRow("it 4108 first day Monday") << u"it"_s << 0x100C << u"0"_s;
    QTest::newRow("en 4108 first day Sunday") << u"en"_s << 0x100C << u"6"_s;
    QTest::newRow("it 42 Monday") << u"it"_s << 42 << u"lunedì"_s;
    QTest::newRow("it 48 Sunday") << u"it"_s << 48 << u"domenica"_s;
    QTest::newRow("en 42 Monday") << u"en"_s << 42 << u"Monday"_s;
    QTest::newRow("it 56 January") << u"it"_s << 56 << u"gennaio"_s;
    QTest::newRow("it 67 December") << u"it"_s << 67 << u"dicembre"_s;
    QTest::newRow("it 68 abbreviated January") << u"it"_s << 68 << u"gen"_s;
    QTest::newRow("en 56 January") << u"en"_s << 56 << u"January"_s;
    QTest::newRow("en 79 abbreviated December") << u"en"_s << 79 << u"Dec"_s;

    // Values the locale does not give: the fallbacks.
    QTest::newRow("it 16 grouping") << u"it"_s << 16 << u"3;0"_s;
    QTest::newRow("en 16 grouping") << u"en"_s << 16 << u"3;0"_s;
    QTest::newRow("it 17 decimals") << u"it"_s << 17 << u"2"_s;
    QTest::newRow("it 18 leading zero") << u"it"_s << 18 << u"1"_s;
    QTest::newRow("it 4112 negative number mode") << u"it"_s << 4112 << u"1"_s;
    QTest::newRow("en 4112 negative number mode") << u"en"_s << 4112 << u"1"_s;
    QTest::newRow("it 80 positive sign is empty") << u"it"_s << 80 << QString();
    QTest::newRow("en 80 positive sign is empty") << u"en"_s << 80 << QString();
    // Unknown type numbers, including 0, give an empty string and raise no error.
    QTest::newRow("unknown type is empty") << u"it"_s << 9999 << QString();
    QTest::newRow("type 0 is empty") << u"it"_s << 0 << QString();
}

// Each row is checked twice: once through the locale in force and once with the same locale passed
// explicitly. Both must give the same text.
void tst_Locale::info()
{
    QFETCH(QString, locale);
    QFETCH(int, type);
    QFETCH(QString, expected);

    lx::Locale::setCurrent(localeNamed(locale));
    QCOMPARE(lx::Locale::info(type), expected);
    QCOMPARE(lx::Locale::info(type, localeNamed(locale)), expected);
}

void tst_Locale::infoForAnExplicitLocale()
{
    // The explicit locale wins over the one in force.
    lx::Locale::setCurrent(English);
    // English is in force, yet the explicit Italian argument gives a comma. Without the argument,
    // the English point comes back.
    QCOMPARE(lx::Locale::info(lx::li::SDecimal, Italian), u","_s);
    QCOMPARE(lx::Locale::info(lx::li::SDecimal), u"."_s);
}

void tst_Locale::separatorsAndOrder_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("dateSeparator");
    QTest::addColumn<QString>("timeSeparator");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("shortDate");
    QTest::addColumn<QString>("longTime");

    // The English row has no leading zeros in its date and adds an AMPM marker to its time, which
    // follows from its 12-hour clock.
    QTest::newRow("Italian") << u"it"_s << u","_s << u"."_s << u"€"_s << u"/"_s << u":"_s << u"dmy"_s
                             << u"dd/mm/yyyy"_s << u"hh:nn:ss"_s;
    QTest::newRow("English") << u"en"_s << u"."_s << u","_s << u"$"_s << u"/"_s << u":"_s << u"mdy"_s
                             << u"m/d/yyyy"_s << u"h:nn:ss AMPM"_s;
}

void tst_Locale::separatorsAndOrder()
{
    QFETCH(QString, locale);
    QFETCH(QString, decimal);
    QFETCH(QString, group);
    QFETCH(QString, currency);
    QFETCH(QString, dateSeparator);
    QFETCH(QString, timeSeparator);
    QFETCH(QString, order);
    QFETCH(QString, shortDate);
    QFETCH(QString, longTime);

    lx::Locale::setCurrent(localeNamed(locale));
    // The separators are wrapped in QString so they can be compared with the string columns.
    QCOMPARE(QString(lx::Locale::decimalSeparator()), decimal);
    QCOMPARE(QString(lx::Locale::groupSeparator()), group);
    QCOMPARE(lx::Locale::currencySymbol(), currency);
    QCOMPARE(lx::Locale::dateSeparator(), dateSeparator);
    QCOMPARE(lx::Locale::timeSeparator(), timeSeparator);
    QCOMPARE(lx::Locale::shortDateOrder(), order);
    QCOMPARE(lx::Locale::shortDatePattern(), shortDate);
    QCOMPARE(lx::Locale::longTimePattern(), longTime);
}

void tst_Locale::names_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("months");       // 1..12
    QTest::addColumn<QStringList>("shortMonths");
    QTest::addColumn<QStringList>("days");         // Sunday = 1 .. Saturday = 7

    QTest::newRow("Italian")
        << u"it"_s
        << QStringList{u"gennaio"_s, u"febbraio"_s, u"marzo"_s, u"aprile"_s, u"maggio"_s, u"giugno"_s,
                       u"luglio"_s, u"agosto"_s, u"settembre"_s, u"ottobre"_s, u"novembre"_s, u"dicembre"_s}
        << QStringList{u"gen"_s, u"feb"_s, u"mar"_s, u"apr"_s, u"mag"_s, u"giu"_s,
                       u"lug"_s, u"ago"_s, u"set"_s, u"ott"_s, u"nov"_s, u"dic"_s}
        << QStringList{u"domenica"_s, u"lunedì"_s, u"martedì"_s, u"mercoledì"_s, u"giovedì"_s, u"venerdì"_s,
                       u"sabato"_s};
    QTest::newRow("English")
        << u"en"_s
        << QStringList{u"January"_s, u"February"_s, u"March"_s, u"April"_s, u"May"_s, u"June"_s,
                       u"July"_s, u"August"_s, u"September"_s, u"October"_s, u"November"_s, u"December"_s}
        << QStringList{u"Jan"_s, u"Feb"_s, u"Mar"_s, u"Apr"_s, u"May"_s, u"Jun"_s,
                       u"Jul"_s, u"Aug"_s, u"Sep"_s, u"Oct"_s, u"Nov"_s, u"Dec"_s}
        << QStringList{u"Sunday"_s, u"Monday"_s, u"Tuesday"_s, u"Wednesday"_s, u"Thursday"_s, u"Friday"_s,
                       u"Saturday"_s};
}

void tst_Locale::names()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, months);
    QFETCH(QStringList, shortMonths);
    QFETCH(QStringList, days);

    lx::Locale::setCurrent(localeNamed(locale));
    // The lists start at index 0 while months start at 1, so month m is at m - 1.
    for (int m = 1; m <= 12; ++m) {
        QCOMPARE(lx::Locale::monthName(m), months.at(m - 1));
        QCOMPARE(lx::Locale::monthName(m, true), shortMonths.at(m - 1));
    }
    for (int d = 1; d <= 7; ++d) {
        QCOMPARE(lx::Locale::dayName(d), days.at(d - 1));
        // LocaleInfo numbers its day names from Monday.
        QCOMPARE(lx::Locale::info(lx::li::SDayName1 + (d + 5) % 7), days.at(d - 1));
    }
}

void tst_Locale::currentFollowsSetCurrent()
{
    lx::Locale::setCurrent(English);
    QCOMPARE(lx::Locale::current(), English);
    // Variant's text form follows the locale in force: 1.5 becomes "1.5" in English and "1,5"
    // below in Italian.
    QCOMPARE(lx::Variant(1.5).toString(), u"1.5"_s);
    lx::Locale::setCurrent(Italian);
    QCOMPARE(lx::Locale::current(), Italian);
    QCOMPARE(lx::Variant(1.5).toString(), u"1,5"_s);
}

void tst_Locale::currentFromEnvironment()
{
    // Both the value and whether the variable is set are saved. This lets the restore at the end
    // tell an unset variable from an empty one.
    const QByteArray saved = qgetenv("LX_LOCALE");
    const bool hadValue = qEnvironmentVariableIsSet("LX_LOCALE");

    qputenv("LX_LOCALE", "en_US");
    lx::Locale::resetFromEnvironment();
    // "en_US" must become English in the United States.
    QCOMPARE(lx::Locale::current().language(), QLocale::English);
    QCOMPARE(lx::Locale::current().territory(), QLocale::UnitedStates);

    qputenv("LX_LOCALE", "it_IT");
    // Read once: a changed variable counts only after a reset.
    QCOMPARE(lx::Locale::current().language(), QLocale::English);
    lx::Locale::resetFromEnvironment();
    QCOMPARE(lx::Locale::current().language(), QLocale::Italian);
    // After the reset, info answers from the reset locale as well, here with the Italian comma.
    QCOMPARE(lx::Locale::info(lx::li::SDecimal), u","_s);

    // A run-time locale wins until the next reset.
    lx::Locale::setCurrent(English);
    QCOMPARE(lx::Locale::current(), English);

    // Puts the environment back and leaves Italian in force, the locale init gives every test.
    if (hadValue)
        qputenv("LX_LOCALE", saved);
    else
        qunsetenv("LX_LOCALE");
    lx::Locale::setCurrent(Italian);
}

void tst_Locale::processDefaultDoesNotMatter()
{
    // The process-wide QLocale default is not the locale in force.
    const QLocale saved;
    QLocale::setDefault(English);
    // Italian is still in force from init, even though the process default is now English.
    QCOMPARE(lx::Locale::current(), Italian);
    QCOMPARE(QString(lx::Locale::decimalSeparator()), u","_s);
    QCOMPARE(lx::Locale::info(lx::li::SThousand), u"."_s);
    QCOMPARE(lx::Locale::monthName(1), u"gennaio"_s);
    // Italian rules read the point as grouping and the comma as decimals, so "1.234,5" becomes
    // 1234.5. value_or(0) turns a failed read into 0, which would fail the compare.
    QCOMPARE(lx::parseLocaleNumber(u"1.234,5").value_or(0), 1234.5);
    QLocale::setDefault(saved);
}

QTEST_GUILESS_MAIN(tst_Locale)
#include "tst_locale.moc"
