// lx::Locale: the user's locale (from LX_LOCALE, else the environment), changeable at run time,
// and the locale information values asked for by numeric type, with their fallbacks.
#pragma once

#include <QLocale>
#include <QString>

namespace lx {

// Locale information type numbers.
namespace li {
inline constexpr int SLanguage = 0x02;
inline constexpr int SCountry = 0x06;
inline constexpr int SList = 0x0C;
inline constexpr int IMeasure = 0x0D;
inline constexpr int SDecimal = 14;
inline constexpr int SThousand = 15;
inline constexpr int SGrouping = 16;
inline constexpr int IDigits = 17;
inline constexpr int ILZero = 18;
inline constexpr int SNativeDigits = 19;
inline constexpr int SCurrency = 20;
inline constexpr int SIntlSymbol = 21;
inline constexpr int SMonDecimalSep = 22;
inline constexpr int SMonThousandSep = 23;
inline constexpr int SMonGrouping = 24;
inline constexpr int ICurrDigits = 25;
inline constexpr int ICurrency = 27;
inline constexpr int INegCurr = 28;
inline constexpr int SDate = 29;
inline constexpr int STime = 30;
inline constexpr int SShortDate = 31;
inline constexpr int SLongDate = 32;
inline constexpr int IDate = 33;
inline constexpr int ILDate = 34;
inline constexpr int ITime = 35;
inline constexpr int S1159 = 40;
inline constexpr int S2359 = 41;
inline constexpr int SDayName1 = 42;         // Monday; 43..48 Tuesday..Sunday
inline constexpr int SAbbrevDayName1 = 49;   // 49..55
inline constexpr int SMonthName1 = 56;       // January; 57..67
inline constexpr int SAbbrevMonthName1 = 68; // 68..79
inline constexpr int SPositiveSign = 80;
inline constexpr int SNegativeSign = 81;
inline constexpr int IFirstDayOfWeek = 0x100C;
inline constexpr int INegNumber = 0x1010;
inline constexpr int STimeFormat = 0x1003;
}

class Locale
{
public:
    // The locale in force: set by setCurrent, else read once from LX_LOCALE, else from the
    // environment (LC_ALL, LC_NUMERIC, LANG), else the system's.
    [[nodiscard]] static QLocale current();
    static void setCurrent(const QLocale &locale);
    // Changes each time the locale in force is set or reset: caches of locale texts compare it.
    [[nodiscard]] static unsigned generation();
    // Forgets a locale set at run time and reads the environment again.
    static void resetFromEnvironment();

    // LocaleInfo: the value of a locale information type, or its fallback when the locale has
    // none (decimal ",", thousands ".", grouping "3;0", digits "2", leading zero "1", negative
    // mode "1", native digits "0123456789", date separator "/", negative sign "-"; empty else).
    [[nodiscard]] static QString info(int type);
    [[nodiscard]] static QString info(int type, const QLocale &locale);

    [[nodiscard]] static QChar decimalSeparator();
    [[nodiscard]] static QChar groupSeparator();
    [[nodiscard]] static QString currencySymbol();
    [[nodiscard]] static QString dateSeparator();
    [[nodiscard]] static QString timeSeparator();
    // Month 1-12, weekday 1-7 with Sunday = 1; names in lower case as the locale writes them.
    [[nodiscard]] static QString monthName(int month, bool abbreviated = false);
    [[nodiscard]] static QString dayName(int weekdaySunday1, bool abbreviated = false);
    // "dmy", "mdy" or "ymd": the order of the short date format.
    [[nodiscard]] static QString shortDateOrder();
    // The short date pattern in the classic tokens (e.g. "dd/mm/yyyy"), the long one, the time one.
    [[nodiscard]] static QString shortDatePattern();
    [[nodiscard]] static QString longDatePattern();
    [[nodiscard]] static QString longTimePattern();
    [[nodiscard]] static QString amText();
    [[nodiscard]] static QString pmText();
};

} // namespace lx
