#include "cli.h"

#include "platform/core/datetime.h"
#include "platform/core/error.h"
#include "platform/core/locale.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>

#include <cmath>
#include <sys/stat.h>

namespace lxkit {

QString Args::value(const QString &option)
{
    if (atEnd())
        throw UsageError(QStringLiteral("%1 needs a value").arg(option));
    return take();
}

namespace {

// A finite number with a point; "nan", "inf" and the like are not numbers here.
std::optional<double> cNumber(const QString &text)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

std::optional<double> isoDate(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(\d{1,4})-(\d{1,2})-(\d{1,2})(?:[ T](\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    lx::date::Parts p;
    p.year = m.captured(1).toInt();
    p.month = m.captured(2).toInt();
    p.day = m.captured(3).toInt();
    p.hour = m.captured(4).toInt();
    p.minute = m.captured(5).toInt();
    p.second = m.captured(6).toInt();
    if (p.year < 100 || p.month < 1 || p.month > 12 || p.day < 1
        || p.day > lx::date::daysInMonth(p.year, p.month) || p.hour > 23 || p.minute > 59 || p.second > 59)
        return std::nullopt;
    return lx::date::serial(p);
}

} // namespace

lx::Variant parseValue(const QString &text, const QString &type)
{
    const QString t = type.toLower();
    auto number = [&] {
        const auto v = cNumber(text);
        if (!v)
            throw UsageError(QStringLiteral("not a number: %1").arg(text));
        return *v;
    };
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
        const auto d = lx::Decimal::parse(text.trimmed());
        if (!d)
            throw UsageError(QStringLiteral("not a number: %1").arg(text));
        return lx::Variant(lx::Variant(*d).toCurrency());
    }
    if (t == QLatin1String("boolean")) {
        const QString b = text.trimmed().toLower();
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
    throw UsageError(QStringLiteral("unknown type: %1").arg(type));
}

// One CSV record: comma-separated, fields with a comma or quote are quoted, quotes doubled inside.
QStringList csvRecord(const QString &line)
{
    QStringList out;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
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
    out << field;
    return out;
}

namespace {

// The locale of a name; UsageError when no such locale exists (Qt falls back to C for those).
QLocale knownLocale(const QString &name)
{
    const QLocale l(name);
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
    if (!name.isEmpty())
        (void)knownLocale(QString::fromLocal8Bit(name));
}

void writeOutputFile(const QString &path, const QByteArray &bytes)
{
    const auto failed = [&](const QString &why) {
        return lx::Error(75, QStringLiteral("Impossibile scrivere %1: %2").arg(path, why), QStringLiteral("lxkit"));
    };
    struct stat st {};
    const bool exists = ::stat(QFile::encodeName(path).constData(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        throw failed(QStringLiteral("è una cartella"));
    if (exists && !S_ISREG(st.st_mode)) {
        // A FIFO, a device or a socket: a rename would put a regular file in its place.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            throw failed(f.errorString());
        if (f.write(bytes) != bytes.size())
            throw failed(f.errorString());
        f.close();
        return;
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw failed(f.errorString());
}

void writePngFile(const QImage &image, const QString &path)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw lx::Error(75, QStringLiteral("Impossibile codificare l'immagine"), QStringLiteral("lxkit"));
    writeOutputFile(path, png);
}

lx::host::Answer AnsweringConsole::show(const lx::host::MessageRequest &request)
{
    if (console.pendingAnswers() == 0 && lx::host::offers(request, lx::host::Answer::Abort))
        console.addAnswer(lx::host::Answer::Abort);
    return console.show(request);
}

} // namespace lxkit
