/*
 * Reads a subcommand's command line in two passes: parse() splits the raw words into option and
 * positional items using the names declared through addOption, then hands QCommandLineParser a
 * rebuilt list so it can check names and produce --help. The items are kept afterwards, so take(),
 * isOption() and value() can walk them in the order typed. Every declaration must come before
 * parse(), and the walk may start only after parse() succeeds. Alongside sit locale-independent
 * value parsing, a CSV record splitter and the locale checks. Output writing replaces regular
 * files through a rename, and a message service aborts boxes once the --answer queue is empty.
 */
#include "cli.h"

#include "platform/core/datetime.h"
#include "platform/core/error.h"
#include "platform/core/locale.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <sys/stat.h>

namespace lxkit {

Args::Args(QStringList args) : m_args(std::move(args))
{
    // The help option is the first declared entry, and parse() reads m_options.constFirst() to
    // build the option it tests with isSet, so later declarations must append, never insert before
    // it.
    m_options.append(Declared{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help."), {}, 0});
}

void Args::setCommand(const QString &name, const QString &synopsis, const QString &description)
{
    m_name = name;
    m_synopsis = synopsis;
    m_description = description;
}

void Args::addOption(const QStringList &names, const QString &description, const QString &valueName, int valueCount)
{
    // A flag keeps valueCount 0 whatever count is passed. An option with a value name takes at
    // least one value: addOption({"paper"}, ..., "W H", 2) expects two words after it, while a
    // count of 0 or less still means one.
    m_options.append(Declared{names, description, valueName, valueName.isEmpty() ? 0 : std::max(valueCount, 1)});
}

void Args::addPositional(const QString &name, const QString &description, const QString &syntax)
{
    m_positionals.append(Positional{name, description, syntax});
}

const Args::Declared *Args::find(const QString &name) const
{
    // Linear search in declaration order, so a name declared twice resolves to the earlier entry.
    for (const Declared &d : m_options)
        if (d.names.contains(name))
            return &d;
    return nullptr;
}

void Args::parse()
{
    // The arguments split with the declared names; the parser then sees each option with its
    // first value, and the positional arguments after "--", where a leading dash is no option.
    QList<Item> items;
    QStringList positional;
    // The program name QCommandLineParser puts in its usage line and error texts; helpText later
    // drops that usage line.
    QStringList parserArgs{m_name.isEmpty() ? QStringLiteral("lxkit") : QStringLiteral("lxkit ") + m_name};
    QString problem;   // the first one, in the order of the arguments
    // Only the first problem is kept and the loop goes on, so the thrown message names the
    // earliest bad argument while the parser still receives every word.
    const auto report = [&problem](const QString &text) {
        if (problem.isEmpty())
            problem = text;
    };
    bool optionsEnded = false;
    for (qsizetype i = 0; i < m_args.size(); ++i) {
        const QString &a = m_args.at(i);
        if (!optionsEnded && a == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // A lone "-" has size 1, so it is never an option and falls through to the positional
        // branch.
        if (!optionsEnded && a.size() > 1 && a.startsWith(QLatin1Char('-'))) {
            const bool longForm = a.startsWith(QLatin1String("--"));
            const QString body = a.mid(longForm ? 2 : 1);
            // Only the long form splits at "=": "-o=x" is looked up as the whole name "o=x", which
            // fails the one-letter test below.
            const qsizetype eq = longForm ? body.indexOf(QLatin1Char('=')) : -1;
            const QString name = eq < 0 ? body : body.left(eq);
            // A single-dash word matches only when it is exactly one letter, so "-abc" is not read
            // as bundled flags: it is unknown, or positional when dash positionals are on. "--o"
            // does match the one-letter option o.
            const Declared *d = longForm || name.size() == 1 ? find(name) : nullptr;
            if (d) {
                // Named as the walk compares it: "-o" also when typed "--o".
                Item item{(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name, {}, true};
                // A flag written "--verbose=x" is reported, but its value is still stored and the
                // item kept, because the throw happens only after the loop.
                if (d->valueCount == 0 && eq >= 0)
                    report(QStringLiteral("%1 takes no value").arg(item.text));
                if (eq >= 0)
                    item.values << body.mid(eq + 1);
                // Values are the following words whatever their dashes, so "--paper -1 -2" takes
                // -1 and -2. When the words run out, the shortfall is reported once and i ends at
                // m_args.size(), which also ends the outer loop.
                while (d->valueCount > 0 && item.values.size() < d->valueCount) {
                    if (++i >= m_args.size()) {
                        report(QStringLiteral("%1 needs a value").arg(item.text));
                        break;
                    }
                    item.values << m_args.at(i);
                }
                // The parser gets only the first value. With valueCount 2 it would otherwise read
                // the second word as a positional argument, so extra values exist only in the
                // item.
                parserArgs << item.text;
                if (!item.values.isEmpty())
                    parserArgs << item.values.constFirst();
                items << item;
                continue;
            }
            // An undeclared dash word is an error when it has two dashes or dash positionals are
            // off. It is still passed to the parser and kept as an option item, so the item list
            // mirrors the input.
            if (longForm || !m_dashPositionals) {
                report(QStringLiteral("%1: %2").arg(m_unknownText, a));
                parserArgs << a;
                items << Item{a, {}, true};
                continue;
            }
        }
        // Everything else becomes a positional item and goes to the parser after its own "--".
        // That includes "-5" when dash positionals are on and any word after "--".
        items << Item{a, {}, false};
        positional << a;
        // With this set, the first positional ends option recognition: in "call Member --db x",
        // both "--db" and "x" become arguments.
        if (m_optionsEndAtPositional)
            optionsEnded = true;
    }

    QCommandLineParser parser;
    // Built from the same names as the first declared option, which the loop below also registers,
    // so isSet(help) can find it.
    QCommandLineOption help(m_options.constFirst().names, m_options.constFirst().description);
    for (const Declared &d : std::as_const(m_options))
        parser.addOption(QCommandLineOption(d.names, d.description, d.valueName));
    for (const Positional &p : std::as_const(m_positionals))
        parser.addPositionalArgument(p.name, p.description, p.syntax);
    // Positionals always follow "--", so the parser never treats a leading dash in them as an
    // option.
    parserArgs << QStringLiteral("--") << positional;
    const bool parsed = parser.parse(parserArgs);
    // Problems found by the split come before the parser's own error, and both come before --help:
    // "-h --bogus" reports the unknown option.
    if (!problem.isEmpty())
        throw UsageError(problem);
    if (!parsed)
        throw UsageError(parser.errorText());
    if (parser.isSet(help))
        throw HelpRequested(helpText(parser.helpText()));
    // When no --locale is declared or given, LX_LOCALE is validated now, so a bad value fails
    // before any work. A given --locale is applied by the subcommand during the walk instead.
    if (!find(QStringLiteral("locale")) || !parser.isSet(QStringLiteral("locale")))
        checkEnvironmentLocale();
    // The walk state is set only after every check has passed. After a throw, m_parsed stays false
    // and take() asserts.
    m_items = items;
    m_pos = 0;
    m_valuePos = 0;
    m_parsed = true;
}

namespace {

// A line broken at spaces to fit 79 columns, the first part after `prefix`, the others indented.
QString wrapped(const QString &prefix, const QString &line)
{
    constexpr qsizetype width = 79;
    const QString indent(prefix.size() + 4, QLatin1Char(' '));
    QString out = prefix, current;
    for (const QString &word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Length of the output line being built: the characters after the last newline, or all of
        // out before the first break. The pending words in current are counted on top of it.
        const qsizetype used = (out.contains(QLatin1Char('\n')) ? out.size() - out.lastIndexOf(QLatin1Char('\n')) - 1 : out.size());
        // Example: with used 13 and current 60 characters, a 6-letter word gives 13+60+1+6 = 80 >
        // 79, so current is flushed and the word starts a line indented by prefix length plus
        // four. A word longer than the width is never split.
        if (!current.isEmpty() && used + current.size() + 1 + word.size() > width) {
            out += current + QLatin1Char('\n') + indent;
            current = word;
        } else {
            current += (current.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
    }
    // The last words are appended without a width check; an empty line yields just the prefix and
    // a newline.
    return out + current + QLatin1Char('\n');
}

} // namespace

QString Args::helpText(const QString &parserHelp) const
{
    QString text;
    // Each non-empty synopsis line is one usage form. The first gets "Usage: lxkit " and the rest
    // are aligned under it with seven spaces.
    const QStringList forms = m_synopsis.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < forms.size(); ++i)
        text += wrapped(i == 0 ? QStringLiteral("Usage: lxkit ") : QStringLiteral("       lxkit "), forms.at(i));
    if (forms.isEmpty())
        text += QStringLiteral("Usage: lxkit %1 [options]\n").arg(m_name);
    if (!m_description.isEmpty())
        text += QLatin1Char('\n') + m_description + QLatin1Char('\n');
    // The parser's option and argument lists, after its own usage line.
    const qsizetype lists = parserHelp.indexOf(QLatin1String("\nOptions:"));
    // When the parser text has no "\nOptions:" section, none of it is included.
    if (lists >= 0)
        text += parserHelp.mid(lists);
    return text;
}

QString Args::take()
{
    Q_ASSERT(m_parsed);
    if (atEnd())
        return {};
    // Resets the value cursor, so value() starts at the first value of the item returned now.
    m_valuePos = 0;
    return m_items.at(m_pos++).text;
}

QString Args::value(const QString &option)
{
    // Values belong to the item take() returned last, and each call advances m_valuePos: an option
    // with valueCount 2 yields its values on two calls and throws on a third. Before any take() it
    // always throws.
    if (m_pos > 0 && m_valuePos < m_items.at(m_pos - 1).values.size())
        return m_items.at(m_pos - 1).values.at(m_valuePos++);
    throw UsageError(QStringLiteral("%1 needs a value").arg(option));
}

QStringList Args::positionals() const
{
    QStringList out;
    // Collected from the split items in typed order, skipping options.
    for (const Item &item : m_items)
        if (!item.option)
            out << item.text;
    return out;
}

namespace {

// A finite number with a point; "nan", "inf" and the like are not numbers here.
std::optional<double> cNumber(const QString &text)
{
    bool ok = false;
    // Read with the C locale, so the decimal separator is a point whatever the current locale;
    // surrounding spaces are trimmed first.
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    // isfinite refuses infinities and NaN even when the conversion itself accepts them.
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

std::optional<double> isoDate(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(\d{1,4})-(\d{1,2})-(\d{1,2})(?:[ T](\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    // Year of one to four digits, month and day of one or two, then optionally a time after a
    // space or "T" with hours and minutes and optional seconds.
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    lx::date::Parts p;
    p.year = m.captured(1).toInt();
    p.month = m.captured(2).toInt();
    p.day = m.captured(3).toInt();
    // Absent time captures are empty and toInt gives 0, so a date alone means midnight.
    p.hour = m.captured(4).toInt();
    p.minute = m.captured(5).toInt();
    p.second = m.captured(6).toInt();
    // Years below 100 are refused rather than mapped to a century: "99-01-01" fails. The day is
    // checked against the month's length, so "2023-02-29" fails.
    if (p.year < 100 || p.month < 1 || p.month > 12 || p.day < 1
        || p.day > lx::date::daysInMonth(p.year, p.month) || p.hour > 23 || p.minute > 59 || p.second > 59)
        return std::nullopt;
    return lx::date::serial(p);
}

} // namespace

lx::Variant parseValue(const QString &text, const QString &type)
{
    // Type names are case-insensitive; an empty type guesses.
    const QString t = type.toLower();
    auto number = [&] {
        const auto v = cNumber(text);
        if (!v)
            throw UsageError(QStringLiteral("not a number: %1").arg(text));
        return *v;
    };
    // The number is tried before the date, so "2024" is a number and "2024-01-05" a date. Anything
    // else, including "nan", stays text.
    if (t.isEmpty()) {
        if (const auto v = cNumber(text))
            return lx::Variant(*v);
        if (const auto d = isoDate(text))
            return lx::Variant::date(*d);
        return lx::Variant(text);
    }
    if (t == QLatin1String("string"))
        return lx::Variant(text);
    if (t == QLatin1String("null"))
        return lx::Variant::null();
    if (t == QLatin1String("empty"))
        return lx::Variant();
    if (t == QLatin1String("double"))
        return lx::Variant(number());
    if (t == QLatin1String("single"))
        return lx::Variant(number()).convertTo(lx::vbSingle);
    if (t == QLatin1String("long"))
        return lx::Variant(number()).convertTo(lx::vbLong);
    if (t == QLatin1String("currency"))
    {
        // Currency is parsed by lx::Decimal::parse from the trimmed text, not through cNumber and
        // a double.
        const auto d = lx::Decimal::parse(text.trimmed());
        if (!d)
            throw UsageError(QStringLiteral("not a number: %1").arg(text));
        return lx::Variant(lx::Variant(*d).toCurrency());
    }
    if (t == QLatin1String("boolean")) {
        const QString b = text.trimmed().toLower();
        // -1 counts as true alongside 1 and "true"; any other word, "yes" for instance, is an
        // error.
        if (b == QLatin1String("true") || b == QLatin1String("1") || b == QLatin1String("-1"))
            return lx::Variant(true);
        if (b == QLatin1String("false") || b == QLatin1String("0"))
            return lx::Variant(false);
        throw UsageError(QStringLiteral("not a boolean: %1").arg(text));
    }
    if (t == QLatin1String("date")) {
        if (const auto d = isoDate(text))
            return lx::Variant::date(*d);
        throw UsageError(QStringLiteral("not a date (yyyy-mm-dd[ hh:nn:ss]): %1").arg(text));
    }
    // Reached for any unrecognised type, even with valid text; the message quotes the type as
    // typed, not lowercased.
    throw UsageError(QStringLiteral("unknown type: %1").arg(type));
}

// One CSV record: comma-separated, fields with a comma or quote are quoted, quotes doubled inside.
QStringList csvRecord(const QString &line)
{
    QStringList out;
    QString field;
    bool quoted = false;
    // A quote only switches quoted mode, wherever it appears. a"b,c"d reads as one field ab,cd:
    // the comma inside the quotes is kept and the quotes are dropped.
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Inside quotes, a doubled quote is one literal quote and the second is skipped:
                // "x""y" gives x"y.
                if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            out << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field is always added, so an empty line gives one empty field and "a," gives two.
    out << field;
    return out;
}

namespace {

// The locale of a name; UsageError when no such locale exists (Qt falls back to C for those).
QLocale knownLocale(const QString &name)
{
    const QLocale l(name);
    // Any name other than exactly "C" that resolves to the C language is refused, so "xx_YY"
    // raises UsageError.
    if (l.language() == QLocale::C && name != QLatin1String("C"))
        throw UsageError(QStringLiteral("unknown locale: %1").arg(name));
    return l;
}

} // namespace

void applyLocale(const QString &name)
{
    lx::Locale::setCurrent(knownLocale(name));
}

void checkEnvironmentLocale()
{
    const QByteArray name = qgetenv("LX_LOCALE");
    // An unset or empty variable is ignored; a set one is only validated here, not applied.
    if (!name.isEmpty())
        (void)knownLocale(QString::fromLocal8Bit(name));
}

void writeOutputFile(const QString &path, const QByteArray &bytes)
{
    const auto failed = [&](const QString &why) {
        return lx::Error(75, QStringLiteral("Impossibile scrivere %1: %2").arg(path, why), QStringLiteral("lxkit"));
    };
    struct stat st {};
    // stat follows symbolic links, so a link to a FIFO is written as the FIFO and a link to a
    // directory is refused as a directory.
    const bool exists = ::stat(QFile::encodeName(path).constData(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        throw failed(QStringLiteral("è una cartella"));
    if (exists && !S_ISREG(st.st_mode)) {
        // A FIFO, a device or a socket: a rename would put a regular file in its place.
        QFile f(path);
        // Unbuffered, so the bytes go straight to the device; a short write is an error.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            throw failed(f.errorString());
        if (f.write(bytes) != bytes.size())
            throw failed(f.errorString());
        f.close();
        return;
    }
    // QSaveFile writes a temporary file and renames it over path only on commit(). The || chain
    // stops at the first failing step and reports that step's errorString.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw failed(f.errorString());
}

void writePngFile(const QImage &image, const QString &path)
{
    // Encoded in memory first, so a failed encoding never touches the target path.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw lx::Error(75, QStringLiteral("Impossibile codificare l'immagine"), QStringLiteral("lxkit"));
    writeOutputFile(path, png);
}

lx::host::Answer AnsweringConsole::show(const lx::host::MessageRequest &request)
{
    // Abort is queued only when no --answer is left and the box offers Abort. This same show call
    // consumes it, so the queue is empty again and each later box is checked anew.
    if (console.pendingAnswers() == 0 && lx::host::offers(request, lx::host::Answer::Abort))
        console.addAnswer(lx::host::Answer::Abort);
    return console.show(request);
}

} // namespace lxkit
