/*
 * Keeps one current QLocale for the process and answers locale questions from it. The locale is
 * taken lazily from the LX_LOCALE variable or the system locale, or set by setCurrent. Each
 * setCurrent or resetFromEnvironment clears the separator cache and bumps a generation counter, so
 * the per-thread date and time separator caches rebuild on their next call. info(type) asks Qt
 * through systemValue and turns an empty answer into a fixed fallback. Qt date and time patterns
 * are rewritten into the classic Format tokens.
 */
#include "platform/core/locale.h"

#include <QByteArray>
#include <optional>

namespace lx {

namespace {

// Empty until the first Locale::current() or setCurrent; reset() makes the next current() read the
// environment again.
std::optional<QLocale> &currentSlot()
{
    static std::optional<QLocale> slot;
    return slot;
}

// The separators of the current locale, asked once per locale: a system locale answers each
// question through the platform, which is slow for code that formats many values.
struct Separators
{
    QChar decimal;
    QChar group;
};

// Starts at 1 so the thread_local caches, which start at 0, miss on their first call and read the
// locale.
unsigned &generationSlot()
{
    static unsigned generation = 1;
    return generation;
}

std::optional<Separators> &separatorCache()
{
    static std::optional<Separators> cache;
    return cache;
}

// Only the first character of each Qt separator is kept; an empty answer gives '.' for decimals
// and ',' for groups.
const Separators &separators()
{
    auto &cache = separatorCache();
    if (!cache) {
        const QLocale l = Locale::current();
        const QString d = l.decimalPoint();
        const QString g = l.groupSeparator();
        cache = Separators{d.isEmpty() ? QLatin1Char('.') : d.at(0), g.isEmpty() ? QLatin1Char(',') : g.at(0)};
    }
    return *cache;
}

QLocale fromEnvironment()
{
    // A non-empty LX_LOCALE wins over the system locale and is handed to QLocale as a locale name.
    const QByteArray lx = qgetenv("LX_LOCALE");
    if (!lx.isEmpty())
        return QLocale(QString::fromLatin1(lx));
    return QLocale::system();
}

// The first character of a Qt date/time pattern that is not a pattern letter or a quote.
QString firstSeparator(const QString &pattern, const QString &fallback)
{
    // Letters, quotes and spaces are skipped, so "dd.MM.yyyy" gives "." and "d MMMM yyyy" gives
    // the fallback.
    for (const QChar c : pattern) {
        if (!c.isLetter() && c != QLatin1Char('\'') && !c.isSpace())
            return QString(c);
    }
    return fallback;
}

// Qt's short date pattern with a four-digit year, as desktop short dates are shown.
QString qtShortDate(const QLocale &l)
{
    // Every "yy" run is widened, so "dd/MM/yy" becomes "dd/MM/yyyy"; a pattern already holding
    // "yyyy" is returned unchanged.
    QString p = l.dateFormat(QLocale::ShortFormat);
    if (!p.contains(QStringLiteral("yyyy")))
        p.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return p;
}

bool is12Hour(const QLocale &l)
{
    // The locale counts as 12-hour when its long time format holds an AP or ap marker, in any
    // case.
    return l.timeFormat(QLocale::LongFormat).contains(QLatin1String("ap"), Qt::CaseInsensitive);
}

// Converts a Qt date/time pattern to the classic Format tokens (m = month, n = minutes).
QString toClassicPattern(const QString &qt)
{
    // Walks the pattern in runs of one repeated character. Example: "h:mm AP" gives "h:nn AMPM",
    // and "dd.MM.yyyy" gives "dd.mm.yyyy".
    QString out;
    // Once an hour has been seen, every later m run becomes minutes (n); an m before any hour
    // stays a month token.
    bool afterHour = false;
    for (qsizetype i = 0; i < qt.size();) {
        const QChar c = qt.at(i);
        qsizetype run = 1;
        while (i + run < qt.size() && qt.at(i + run) == c)
            ++run;
        const QString letters = qt.mid(i, run);
        if (c == QLatin1Char('\'')) {
            // A quoted literal becomes a double-quoted classic literal. An unclosed quote runs to
            // the end of the pattern, and an empty pair '' is dropped.
            const qsizetype end = qt.indexOf(QLatin1Char('\''), i + 1);
            const QString lit = qt.mid(i + 1, (end < 0 ? qt.size() : end) - i - 1);
            if (!lit.isEmpty())
                out += QLatin1Char('"') + lit + QLatin1Char('"');
            i = end < 0 ? qt.size() : end + 1;
            continue;
        }
        switch (c.unicode()) {
        case 'd': out += letters.toLower(); break;
        case 'M': out += QString(run, QLatin1Char('m')); break;
        // One or two y letters give a two-digit year; three or more give four digits.
        case 'y': out += run >= 3 ? QStringLiteral("yyyy") : QStringLiteral("yy"); break;
        case 'H':
        case 'h': out += QString(qMin<qsizetype>(run, 2), QLatin1Char('h')); afterHour = true; break;
        case 'm': out += QString(qMin<qsizetype>(run, 2), afterHour ? QLatin1Char('n') : QLatin1Char('m')); break;
        case 's': out += QString(qMin<qsizetype>(run, 2), QLatin1Char('s')); break;
        case 'z': case 't': break;  // milliseconds and time zones have no classic token
        case 'A': case 'a':
            if (i + 1 < qt.size() && (qt.at(i + 1) == QLatin1Char('P') || qt.at(i + 1) == QLatin1Char('p'))) {
                out += QStringLiteral("AMPM");
                // Consumes both letters of the AM/PM marker, whatever the length of the A run.
                run = 2;
            } else {
                out += letters;
            }
            break;
        default: out += letters; break;
        }
        i += run;
    }
    // Trimmed because dropping z and t tokens can leave a space at either end.
    return out.trimmed();
}

// The classic negative-currency mode number for the way the locale writes -1 with its symbol.
QString negativeCurrencyMode(const QLocale &l)
{
    // Renders -1 with no decimals, with the symbol turned into $, the sign into -, and no-break
    // spaces into plain spaces. The result is matched against the sixteen classic layouts; for
    // example "-$1" gives "1" and "(1 $)" gives "15". An unmatched layout or a missing symbol
    // gives empty text.
    const QString sym = l.currencySymbol(QLocale::CurrencySymbol);
    if (sym.isEmpty())
        return QString();
    QString s = l.toCurrencyString(-1.0, sym, 0);
    s.replace(sym, QStringLiteral("$"));
    s.replace(l.negativeSign(), QStringLiteral("-"));
    s.replace(QChar(0x00A0), QLatin1Char(' '));
    s.replace(QChar(0x202F), QLatin1Char(' '));
    static const char *const modes[] = {"($1)", "-$1", "$-1", "$1-", "(1$)", "-1$", "1-$", "1$-",
                                        "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};
    for (int i = 0; i < 16; ++i) {
        if (s == QLatin1String(modes[i]))
            return QString::number(i);
    }
    return QString();
}

QString positiveCurrencyMode(const QLocale &l)
{
    // Same approach for +1 against four layouts: "1 $" gives "3".
    const QString sym = l.currencySymbol(QLocale::CurrencySymbol);
    if (sym.isEmpty())
        return QString();
    QString s = l.toCurrencyString(1.0, sym, 0);
    s.replace(sym, QStringLiteral("$"));
    s.replace(QChar(0x00A0), QLatin1Char(' '));
    s.replace(QChar(0x202F), QLatin1Char(' '));
    static const char *const modes[] = {"$1", "1$", "$ 1", "1 $"};
    for (int i = 0; i < 4; ++i) {
        if (s == QLatin1String(modes[i]))
            return QString::number(i);
    }
    return QString();
}

// Answers one numbered locale question from Qt; empty text means Qt has no answer, and info() then
// substitutes fallback().
QString systemValue(int type, const QLocale &l)
{
    switch (type) {
    case li::SLanguage: return l.nativeLanguageName();
    case li::SCountry: return l.nativeTerritoryName();
    // The list separator is ";" where the decimal separator is a comma, so list items stay apart
    // from decimal numbers.
    case li::SList: return l.decimalPoint() == QLatin1String(",") ? QStringLiteral(";") : QStringLiteral(",");
    case li::IMeasure: return l.measurementSystem() == QLocale::MetricSystem ? QStringLiteral("0") : QStringLiteral("1");
    case li::SDecimal:
    case li::SMonDecimalSep: return l.decimalPoint();
    case li::SThousand:
    case li::SMonThousandSep: return l.groupSeparator();
    case li::SGrouping:
    case li::SMonGrouping: return QString();  // Qt does not expose grouping sizes
    case li::IDigits:
    case li::ICurrDigits: return QString();
    case li::ILZero: return QString();
    case li::SNativeDigits: {
        const QString zero = l.zeroDigit();
        if (zero.size() != 1)
            return QString();
        QString digits;
        for (int i = 0; i < 10; ++i)
            digits += QChar(zero.at(0).unicode() + i);
        return digits;
    }
    case li::SCurrency: return l.currencySymbol(QLocale::CurrencySymbol);
    case li::SIntlSymbol: return l.currencySymbol(QLocale::CurrencyIsoCode);
    case li::ICurrency: return positiveCurrencyMode(l);
    case li::INegCurr: return negativeCurrencyMode(l);
    case li::SDate: return firstSeparator(l.dateFormat(QLocale::ShortFormat), QString());
    case li::STime: return firstSeparator(l.timeFormat(QLocale::ShortFormat), QString());
    case li::SShortDate: return qtShortDate(l);
    case li::SLongDate: return l.dateFormat(QLocale::LongFormat);
    case li::STimeFormat: {
        QString t = l.timeFormat(QLocale::LongFormat);
        // Removes every 't', the Qt time-zone letter, then trims the space it leaves.
        t.remove(QLatin1Char('t'));
        return t.trimmed();
    }
    case li::IDate:
    case li::ILDate: {
        const QString p = type == li::IDate ? qtShortDate(l) : l.dateFormat(QLocale::LongFormat);
        // Coded by the order of the first d, M and y: year first gives "2", month before day gives
        // "0", anything else "1". Example: "MM/dd/yyyy" gives "0".
        const qsizetype d = p.indexOf(QLatin1Char('d')), m = p.indexOf(QLatin1Char('M')), y = p.indexOf(QLatin1Char('y'));
        if (y >= 0 && y < d && y < m)
            return QStringLiteral("2");
        if (m >= 0 && d >= 0 && m < d)
            return QStringLiteral("0");
        return QStringLiteral("1");
    }
    case li::ITime: return is12Hour(l) ? QStringLiteral("0") : QStringLiteral("1");
    case li::S1159: return is12Hour(l) ? l.amText() : QString();
    case li::S2359: return is12Hour(l) ? l.pmText() : QString();
    case li::SPositiveSign: return QString();
    case li::SNegativeSign: return l.negativeSign();
    // Qt numbers Monday 1 to Sunday 7, so this gives Monday 0 and Sunday 6.
    case li::IFirstDayOfWeek: return QString::number(static_cast<int>(l.firstDayOfWeek()) - 1);
    case li::INegNumber: return QString();
    case 89: return QLocale::languageToCode(l.language(), QLocale::ISO639Part1);   // ISO 639 name
    case 90: return QLocale::territoryToCode(l.territory());                       // ISO 3166 name
    default:
        break;
    }
    // Offset 0 maps to Qt day 1, Monday.
    if (type >= li::SDayName1 && type < li::SDayName1 + 7)
        return l.dayName(type - li::SDayName1 + 1, QLocale::LongFormat);
    if (type >= li::SAbbrevDayName1 && type < li::SAbbrevDayName1 + 7)
        return l.dayName(type - li::SAbbrevDayName1 + 1, QLocale::ShortFormat);
    if (type >= li::SMonthName1 && type < li::SMonthName1 + 12)
        return l.standaloneMonthName(type - li::SMonthName1 + 1, QLocale::LongFormat);
    if (type >= li::SAbbrevMonthName1 && type < li::SAbbrevMonthName1 + 12)
        return l.standaloneMonthName(type - li::SAbbrevMonthName1 + 1, QLocale::ShortFormat);
    return QString();
}

// Used only when systemValue() returns empty text; types not listed stay empty.
QString fallback(int type)
{
    switch (type) {
    case li::SDecimal: return QStringLiteral(",");
    case li::SThousand: return QStringLiteral(".");
    case li::SGrouping: return QStringLiteral("3;0");
    case li::IDigits: return QStringLiteral("2");
    case li::ILZero: return QStringLiteral("1");
    case li::INegNumber: return QStringLiteral("1");
    case li::SNativeDigits: return QStringLiteral("0123456789");
    case li::SDate: return QStringLiteral("/");
    case li::SNegativeSign: return QStringLiteral("-");
    // Values every locale has on the desktop, used when Qt has no answer.
    case li::SMonDecimalSep: return QStringLiteral(",");
    case li::SMonThousandSep: return QStringLiteral(".");
    case li::SMonGrouping: return QStringLiteral("3;0");
    case li::ICurrDigits: return QStringLiteral("2");
    default: return QString();
    }
}

} // namespace

QLocale Locale::current()
{
    auto &slot = currentSlot();
    // Created on first use, so the environment is read once until resetFromEnvironment.
    if (!slot)
        slot = fromEnvironment();
    return *slot;
}

void Locale::setCurrent(const QLocale &locale)
{
    // Dropping the separator cache and bumping the generation makes every cached separator follow
    // the new locale.
    currentSlot() = locale;
    separatorCache().reset();
    ++generationSlot();
}

void Locale::resetFromEnvironment()
{
    currentSlot().reset();
    separatorCache().reset();
    ++generationSlot();
}

unsigned Locale::generation()
{
    return generationSlot();
}

QString Locale::info(int type)
{
    return info(type, current());
}

QString Locale::info(int type, const QLocale &locale)
{
    const QString v = systemValue(type, locale);
    return v.isEmpty() ? fallback(type) : v;
}

QChar Locale::decimalSeparator()
{
    return separators().decimal;
}

QChar Locale::groupSeparator()
{
    return separators().group;
}

QString Locale::currencySymbol()
{
    return info(li::SCurrency);
}

// The separators of dates and times, read once per locale in force (every date formatted or
// read asks for them).
QString Locale::dateSeparator()
{
    // Per thread, so each thread compares its own copy with the shared generation and rereads
    // info() only after a locale change.
    thread_local unsigned generation = 0;
    thread_local QString separator;
    if (generation != Locale::generation()) {
        const QString s = info(li::SDate);
        // An empty answer keeps the classic "/" for dates.
        separator = s.isEmpty() ? QStringLiteral("/") : s;
        generation = Locale::generation();
    }
    return separator;
}

QString Locale::timeSeparator()
{
    thread_local unsigned generation = 0;
    thread_local QString separator;
    if (generation != Locale::generation()) {
        const QString s = info(li::STime);
        // An empty answer keeps ":" for times.
        separator = s.isEmpty() ? QStringLiteral(":") : s;
        generation = Locale::generation();
    }
    return separator;
}

QString Locale::monthName(int month, bool abbreviated)
{
    return current().monthName(month, abbreviated ? QLocale::ShortFormat : QLocale::LongFormat);
}

QString Locale::dayName(int weekdaySunday1, bool abbreviated)
{
    // Maps Sunday-first numbering to Qt's Monday-first numbering: 1 (Sunday) gives 7 and 2
    // (Monday) gives 1.
    const int qtDay = weekdaySunday1 == 1 ? 7 : weekdaySunday1 - 1;
    return current().dayName(qtDay, abbreviated ? QLocale::ShortFormat : QLocale::LongFormat);
}

QString Locale::shortDateOrder()
{
    // "0" gives mdy and "2" gives ymd; "1" and any other answer give dmy.
    const QString order = info(li::IDate);
    if (order == QLatin1String("0"))
        return QStringLiteral("mdy");
    if (order == QLatin1String("2"))
        return QStringLiteral("ymd");
    return QStringLiteral("dmy");
}

QString Locale::shortDatePattern()
{
    // Uses the four-digit-year short date, so the classic pattern shows yyyy.
    return toClassicPattern(qtShortDate(current()));
}

QString Locale::longDatePattern()
{
    return toClassicPattern(current().dateFormat(QLocale::LongFormat));
}

QString Locale::longTimePattern()
{
    return toClassicPattern(current().timeFormat(QLocale::LongFormat));
}

QString Locale::amText()
{
    return current().amText();
}

QString Locale::pmText()
{
    return current().pmText();
}

} // namespace lx
