/*
 * Implements the typed reads and default-aware writes shared by every property bag, an in-memory
 * bag kept as an ordered list, and a bag that round-trips that list through a line-per-entry UTF-8
 * text. PropertyBag's public methods reach storage only through find, store and erase, which
 * MemoryPropertyBag answers with a linear, case-insensitive search of m_entries. FilePropertyBag
 * reuses that list: encode and decode turn entries into text and back through valueText,
 * parseValue, escapeInto and unescape. load builds a complete new list before replaceEntries swaps
 * it in, and save writes the whole encoded text to the file.
 */
#include "platform/host/propertybag.h"

#include "platform/core/numread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <utility>

namespace lx::host {

using namespace Qt::StringLiterals;

namespace {

// Error numbers for file failures: 53 and 75 from load, 76 and 75 from save, and 321 raised by
// formatError inside decode and passed on by load.
constexpr int FileNotFound = 53;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
constexpr int InvalidFileFormat = 321;

bool isNumberLike(const Variant &v)
{
    return v.isNumber() || v.isDate();
}

// Any exception from Variant::compare counts as "not equal", so writeProperty then stores the
// value instead of dropping it.
bool equalsDefault(const Variant &value, const Variant &defaultValue)
{
    if (isNumberLike(value) && isNumberLike(defaultValue)) {
        try {
            const std::optional<int> c = Variant::compare(value, defaultValue);
            return c && *c == 0;
        } catch (...) {
            return false;
        }
    }
    return value.identical(defaultValue);
}

// The number in a stored value: texts by the leading-number rule, the rest by the variant rules.
std::optional<double> numberOf(const Variant &v)
{
    // Conversions that throw, such as an error value that has no number, give nullopt, so the
    // typed reads fall back to their default instead of passing the exception on.
    try {
        if (v.isString())
            return leadingNumber(v.toString());
        if (v.isEmpty() || v.isNull())
            return std::nullopt;
        return v.toDouble();
    } catch (...) {
        return std::nullopt;
    }
}

// --- file form -------------------------------------------------------------------------------

struct TypeName
{
    VarType type;
    QLatin1StringView name;
};

// Used in both directions: valueText looks up the name written for a type, and parseValue finds
// the type of a name, ignoring case, so "long" and "LONG" both read as Long.
const TypeName TypeNames[] = {
    {vbEmpty, "Empty"_L1},     {vbNull, "Null"_L1},       {vbInteger, "Integer"_L1},
    {vbLong, "Long"_L1},       {vbSingle, "Single"_L1},   {vbDouble, "Double"_L1},
    {vbCurrency, "Currency"_L1}, {vbDate, "Date"_L1},     {vbString, "String"_L1},
    {vbBoolean, "Boolean"_L1}, {vbDecimal, "Decimal"_L1}, {vbByte, "Byte"_L1},
    {vbError, "Error"_L1},
};

void escapeInto(QString &out, QStringView text, bool isName)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u == u'\\') {
            out += u"\\\\"_s;
        } else if (u == u'\n') {
            out += u"\\n"_s;
        } else if (u == u'\r') {
            out += u"\\r"_s;
        } else if (u == u'\t') {
            out += u"\\t"_s;
        } else if (isName && u == u'=') {
            out += u"\\="_s;
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else if (u < 0x20 || u == 0x7f || c.isSurrogate() || u == QChar::ByteOrderMark) {
            // U+FEFF too: at the start of the file a reader takes it for a byte-order mark.
            out += u"\\u"_s + QString::number(u, 16).rightJustified(4, QLatin1Char('0')).toUpper();
        } else {
            out += c;
        }
    }
}

// std::to_chars with no format or precision gives the shortest text that from_chars reads back to
// the same value, and "inf" and "nan" also read back through parseChars. Sixty-four characters are
// more than any float or double needs.
template <typename T>
QString shortest(T value)
{
    char buffer[64];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, r.ptr - buffer);
}

// Succeeds only when the whole text is consumed. An empty text, a leading "+" or a space, trailing
// characters, and a value out of T's range all give nullopt. A character outside Latin-1 becomes
// "?" in toLatin1, which from_chars rejects.
template <typename T>
std::optional<T> parseChars(QStringView text)
{
    const QByteArray latin = text.toLatin1();
    T value{};
    const char *end = latin.constData() + latin.size();
    const std::from_chars_result r = std::from_chars(latin.constData(), end, value);
    if (latin.isEmpty() || r.ec != std::errc() || r.ptr != end)
        return std::nullopt;
    return value;
}

QString currencyText(Currency c)
{
    // Currency holds the amount times 10000. Taking the magnitude as 0 minus the unsigned value
    // also covers the most negative int64, whose negation would overflow as a signed number. For
    // example, scaled -12345 gives magnitude 12345 and the text "-1.2345".
    const bool negative = c.scaled < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(c.scaled)
                                             : static_cast<std::uint64_t>(c.scaled);
    return (negative ? u"-"_s : QString()) + QString::number(magnitude / 10000) + QLatin1Char('.')
         + QString::number(magnitude % 10000).rightJustified(4, QLatin1Char('0'));
}

// Reads an optional "-", whole digits and at most four decimals, then scales to ten-thousandths.
// For example, "-1.5" gives whole "1" and fraction "5", then digits 15, padded three times to
// 15000, and the result is Currency{-15000}. "1." and ".5" are rejected.
std::optional<Currency> parseCurrency(QStringView text)
{
    const bool negative = text.startsWith(u'-');
    const QStringView body = negative ? text.mid(1) : text;
    const qsizetype point = body.indexOf(u'.');
    const QStringView whole = point < 0 ? body : body.left(point);
    const QStringView fraction = point < 0 ? QStringView() : body.mid(point + 1);
    if (whole.isEmpty() || fraction.size() > 4 || (point >= 0 && fraction.isEmpty()))
        return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto addDigits = [&magnitude](QStringView digits) {
        for (QChar d : digits) {
            // This bound makes sure magnitude * 10 + 9 still fits in 64 bits before the multiply.
            if (d < u'0' || d > u'9' || magnitude > (std::numeric_limits<std::uint64_t>::max() - 9) / 10)
                return false;
            magnitude = magnitude * 10 + (d.unicode() - u'0');
        }
        return true;
    };
    if (!addDigits(whole) || !addDigits(fraction))
        return std::nullopt;
    for (qsizetype n = fraction.size(); n < 4; ++n) {
        if (magnitude > std::numeric_limits<std::uint64_t>::max() / 10)
            return std::nullopt;
        magnitude *= 10;
    }
    // A negative amount may reach one more than INT64_MAX, so that the text of the most negative
    // currency, as currencyText writes it, reads back.
    const std::uint64_t limit = std::uint64_t(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    if (magnitude > limit)
        return std::nullopt;
    return Currency{negative ? std::int64_t(0 - magnitude) : std::int64_t(magnitude)};
}

std::optional<std::int64_t> parseInteger(QStringView text, std::int64_t low, std::int64_t high)
{
    const std::optional<std::int64_t> v = parseChars<std::int64_t>(text);
    if (!v || *v < low || *v > high)
        return std::nullopt;
    return v;
}

// The value's type and text in the file's form.
std::pair<QLatin1StringView, QString> valueText(const Variant &v)
{
    QString text;
    // Empty and Null leave the text empty, so they are written as "Empty:" and "Null:". parseValue
    // accepts only an empty text for them.
    switch (v.type()) {
    case vbEmpty:
    case vbNull:
        break;
    case vbInteger: text = QString::number(v.toInteger()); break;
    case vbLong: text = QString::number(v.toLong()); break;
    case vbSingle: text = shortest(v.toSingle()); break;
    case vbDouble: text = shortest(v.toDouble()); break;
    case vbCurrency: text = currencyText(v.toCurrency()); break;
    case vbDate: text = shortest(v.toDate()); break;
    case vbString: escapeInto(text, v.toString(), false); break;
    case vbBoolean: text = v.toBool() ? u"True"_s : u"False"_s; break;
    case vbDecimal: text = v.toDecimal().toString(QLatin1Char('.')); break;
    case vbByte: text = QString::number(v.toByte()); break;
    case vbError: text = QString::number(v.errorCode()); break;
    // writeProperty rejects arrays and objects, and decode builds only the kinds listed in
    // TypeNames.
    default: Q_UNREACHABLE();
    }
    for (const TypeName &t : TypeNames) {
        if (t.type == v.type())
            return {t.name, text};
    }
    Q_UNREACHABLE();
}

// Undoes escapeInto; nullopt for an unknown or cut escape.
std::optional<QString> unescape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\\') {
            out += c;
            continue;
        }
        if (++i >= text.size())
            return std::nullopt;
        switch (text.at(i).unicode()) {
        case u'\\': out += u'\\'; break;
        case u'n': out += u'\n'; break;
        case u'r': out += u'\r'; break;
        case u't': out += u'\t'; break;
        case u'=': out += u'='; break;
        case u'u': {
            bool ok = false;
            const QStringView hex = text.mid(i + 1, 4);
            const uint code = hex.size() == 4 ? hex.toUInt(&ok, 16) : 0;
            if (!ok)
                return std::nullopt;
            out += QChar(char16_t(code));
            i += 4;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return out;
}

std::optional<Variant> parseValue(QStringView type, QStringView text)
{
    std::optional<VarType> kind;
    for (const TypeName &t : TypeNames) {
        if (type.compare(t.name, Qt::CaseInsensitive) == 0)
            kind = t.type;
    }
    if (!kind)
        return std::nullopt;
    switch (*kind) {
    case vbEmpty:
        // The optional is spelled out so that both branches of the conditional share one type with
        // nullopt.
        return text.isEmpty() ? std::optional(Variant()) : std::nullopt;
    case vbNull:
        return text.isEmpty() ? std::optional(Variant::null()) : std::nullopt;
    case vbInteger:
        // The range check is done on the int64 before narrowing, so "40000" is rejected for
        // Integer instead of wrapping.
        if (auto v = parseInteger(text, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()))
            return Variant(std::int16_t(*v));
        return std::nullopt;
    case vbLong:
        if (auto v = parseInteger(text, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()))
            return Variant(std::int32_t(*v));
        return std::nullopt;
    case vbByte:
        if (auto v = parseInteger(text, 0, 255))
            return Variant(std::uint8_t(*v));
        return std::nullopt;
    case vbError:
        if (auto v = parseInteger(text, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()))
            return Variant::error(std::int32_t(*v));
        return std::nullopt;
    case vbSingle:
        if (auto v = parseChars<float>(text))
            return Variant(*v);
        return std::nullopt;
    case vbDouble:
        if (auto v = parseChars<double>(text))
            return Variant(*v);
        return std::nullopt;
    case vbDate:
        if (auto v = parseChars<double>(text))
            return Variant::date(*v);
        return std::nullopt;
    case vbCurrency:
        if (auto v = parseCurrency(text))
            return Variant(*v);
        return std::nullopt;
    case vbDecimal:
        if (auto v = Decimal::parse(text))
            return Variant(*v);
        return std::nullopt;
    case vbBoolean:
        if (text.compare(u"True"_s, Qt::CaseInsensitive) == 0)
            return Variant(true);
        if (text.compare(u"False"_s, Qt::CaseInsensitive) == 0)
            return Variant(false);
        return std::nullopt;
    case vbString:
        if (auto s = unescape(text))
            return Variant(std::move(*s));
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

[[noreturn]] void formatError(qsizetype line, const QString &what)
{
    raise(InvalidFileFormat, QStringLiteral("Formato di file non valido alla riga %1: %2").arg(line).arg(what));
}

} // namespace

// --- PropertyBag -----------------------------------------------------------------------------

PropertyBag::~PropertyBag() = default;

// find returns a copy, which is moved out. The default is used only when the name is absent, so a
// stored Empty or Null is returned as it is.
Variant PropertyBag::readProperty(const QString &name, const Variant &defaultValue) const
{
    std::optional<Variant> v = find(name);
    return v ? std::move(*v) : defaultValue;
}

void PropertyBag::writeProperty(const QString &name, const Variant &value,
                                const std::optional<Variant> &defaultValue)
{
    if (name.isEmpty())
        raise(err::InvalidCall, u"Nome di proprietà vuoto"_s);
    // The default test comes before the kind check, so a value equal to the default removes the
    // entry without the array or object test.
    if (defaultValue && equalsDefault(value, *defaultValue)) {
        erase(name);
        return;
    }
    if (value.isArray() || value.isObject())
        raise(err::TypeMismatch, QStringLiteral("La proprietà %1 non può contenere una matrice o un oggetto").arg(name));
    store(name, value);
}

QString PropertyBag::readText(const QString &name, const QString &defaultValue) const
{
    const std::optional<Variant> v = find(name);
    if (!v || v->isEmpty() || v->isNull())
        return defaultValue;
    try {
        return v->toString();
    } catch (...) {
        return defaultValue;
    }
}

double PropertyBag::readDouble(const QString &name, double defaultValue) const
{
    const std::optional<Variant> v = find(name);
    const std::optional<double> d = v ? numberOf(*v) : std::nullopt;
    return d ? *d : defaultValue;
}

// A stored Single is returned directly, so it does not round-trip through double. Other kinds go
// through double, and a value outside float's range makes toSingle throw, which gives the default.
float PropertyBag::readSingle(const QString &name, float defaultValue) const
{
    const std::optional<Variant> v = find(name);
    if (!v)
        return defaultValue;
    if (v->type() == vbSingle)
        return v->toSingle();
    const std::optional<double> d = numberOf(*v);
    if (!d)
        return defaultValue;
    try {
        return Variant(*d).toSingle();
    } catch (...) {
        return defaultValue;
    }
}

std::int32_t PropertyBag::readLong(const QString &name, std::int32_t defaultValue) const
{
    const std::optional<Variant> v = find(name);
    if (!v)
        return defaultValue;
    try {
        // Texts follow the leading-number rule, for example "12abc" reads 12, and the double is
        // then rounded and range-checked by toLong. Non-texts convert directly by the variant
        // rules.
        if (v->isString()) {
            const std::optional<double> d = numberOf(*v);
            return d ? Variant(*d).toLong() : defaultValue;
        }
        return v->isNull() || v->isEmpty() ? defaultValue : v->toLong();
    } catch (...) {
        return defaultValue;
    }
}

bool PropertyBag::readBool(const QString &name, bool defaultValue) const
{
    const std::optional<Variant> v = find(name);
    if (!v || v->isNull() || v->isEmpty())
        return defaultValue;
    try {
        return v->toBool();
    } catch (...) {
        return defaultValue;
    }
}

// Rounds half to even, then maps negative values into the upper half of 32 bits. For example, -1
// becomes -1 + 4294967296 = 4294967295 (0xFFFFFFFF), and 2.5 rounds to 2. Infinite and NaN values,
// and values outside -2^31 to 2^32 - 1, give the default.
std::uint32_t PropertyBag::readColor(const QString &name, std::uint32_t defaultValue) const
{
    const std::optional<Variant> v = find(name);
    const std::optional<double> d = v ? numberOf(*v) : std::nullopt;
    if (!d || !std::isfinite(*d))
        return defaultValue;
    const double whole = roundHalfEven(*d);
    if (whole < -2147483648.0 || whole > 4294967295.0)
        return defaultValue;
    return whole < 0 ? std::uint32_t(std::int64_t(whole) + 4294967296LL) : std::uint32_t(whole);
}

bool PropertyBag::contains(const QString &name) const
{
    return find(name).has_value();
}

void PropertyBag::remove(const QString &name)
{
    erase(name);
}

// --- MemoryPropertyBag -----------------------------------------------------------------------

MemoryPropertyBag::MemoryPropertyBag() = default;
MemoryPropertyBag::~MemoryPropertyBag() = default;

// The search is linear and ignores case, so "Caption" and "CAPTION" are the same entry. store
// therefore keeps the spelling and place of the first write.
qsizetype MemoryPropertyBag::indexOf(const QString &name) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QStringList MemoryPropertyBag::names() const
{
    QStringList out;
    out.reserve(m_entries.size());
    for (const Entry &e : m_entries)
        out << e.name;
    return out;
}

std::optional<Variant> MemoryPropertyBag::find(const QString &name) const
{
    const qsizetype i = indexOf(name);
    return i < 0 ? std::nullopt : std::optional(m_entries.at(i).value);
}

void MemoryPropertyBag::store(const QString &name, const Variant &value)
{
    const qsizetype i = indexOf(name);
    if (i < 0)
        m_entries.append(Entry{name, value});
    else
        m_entries[i].value = value;
}

void MemoryPropertyBag::erase(const QString &name)
{
    const qsizetype i = indexOf(name);
    if (i >= 0)
        m_entries.removeAt(i);
}

// --- FilePropertyBag -------------------------------------------------------------------------

FilePropertyBag::FilePropertyBag(const QString &path)
    : m_path(path)
{
}

FilePropertyBag::~FilePropertyBag() = default;

// Each line is "name=Type:text\n". Only the name escapes "=", because decode splits at the first
// unescaped "=". The value part needs no "=" escape, since the type names hold no ":" and the
// first colon after the "=" always ends the type.
QString FilePropertyBag::encode(const QList<Entry> &entries)
{
    QString out;
    for (const Entry &e : entries) {
        const auto [type, text] = valueText(e.value);
        escapeInto(out, e.name, true);
        out += QLatin1Char('=');
        out += type;
        out += QLatin1Char(':');
        out += text;
        out += QLatin1Char('\n');
    }
    return out;
}

QList<FilePropertyBag::Entry> FilePropertyBag::decode(const QString &text)
{
    QList<Entry> entries;
    QStringView rest(text);
    if (rest.startsWith(QChar(QChar::ByteOrderMark)))
        rest = rest.mid(1);
    // The line number counts blank lines too, because it is incremented before they are skipped.
    // This lets formatError name the line as it appears in the file.
    qsizetype lineNumber = 0;
    for (QStringView line : rest.tokenize(QChar(u'\n'))) {
        ++lineNumber;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        qsizetype equals = -1;
        for (qsizetype i = 0; i < line.size(); ++i) {
            // A backslash skips the character after it, so "\=" in a name is not taken as the
            // separator.
            if (line.at(i) == u'\\') {
                ++i;
            } else if (line.at(i) == u'=') {
                equals = i;
                break;
            }
        }
        if (equals < 0)
            formatError(lineNumber, u"manca \"=\""_s);
        const std::optional<QString> name = unescape(line.left(equals));
        if (!name || name->isEmpty())
            formatError(lineNumber, u"nome non valido"_s);
        const QStringView typed = line.mid(equals + 1);
        const qsizetype colon = typed.indexOf(u':');
        if (colon < 0)
            formatError(lineNumber, u"manca il tipo del valore"_s);
        const std::optional<Variant> value = parseValue(typed.left(colon), typed.mid(colon + 1));
        if (!value)
            formatError(lineNumber, u"valore non valido per il tipo "_s + typed.left(colon).toString());
        // Duplicates are checked without regard to case, as indexOf does, so "A" and "a" on two
        // lines raise 321 instead of one value silently hiding the other.
        for (const Entry &e : std::as_const(entries)) {
            if (e.name.compare(*name, Qt::CaseInsensitive) == 0)
                formatError(lineNumber, u"nome ripetuto "_s + *name);
        }
        entries.append(Entry{*name, *value});
    }
    return entries;
}

bool FilePropertyBag::load()
{
    QFile file(m_path);
    // Existence is tested before open so that a missing file gives 53, while a file that exists
    // but cannot be opened gives 75.
    if (!file.exists()) {
        m_lastError = Error(FileNotFound, QStringLiteral("File non trovato: %1").arg(m_path));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = Error(PathFileAccess, QStringLiteral("Impossibile aprire il file %1: %2")
                                                .arg(m_path, file.errorString()));
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_lastError = Error(PathFileAccess, QStringLiteral("Impossibile leggere il file %1: %2")
                                                .arg(m_path, file.errorString()));
        return false;
    }
    // The decoder is checked after decoding because decode() replaces bad bytes rather than
    // failing, and only hasError shows that the input was not UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        m_lastError = Error(InvalidFileFormat, QStringLiteral("Il file %1 non è in UTF-8").arg(m_path));
        return false;
    }
    try {
        // decode builds the new list completely before replaceEntries swaps it in, so any format
        // error thrown from decode leaves the current entries unchanged.
        replaceEntries(decode(text));
    } catch (const Error &e) {
        // The description is prefixed with the path, and the error number from decode, normally
        // 321, is kept.
        m_lastError = Error(e.Number(), m_path + u": "_s + e.Description());
        return false;
    }
    m_lastError.reset();
    return true;
}

bool FilePropertyBag::save()
{
    const QFileInfo info(m_path);
    // The folder is checked before anything is encoded or opened so that a missing folder gives
    // its own error number, 76.
    if (!info.absoluteDir().exists()) {
        m_lastError = Error(PathNotFound, QStringLiteral("Cartella inesistente: %1").arg(info.absolutePath()));
        return false;
    }
    const QByteArray bytes = encode(entries()).toUtf8();
    // A path that exists but is neither a regular file nor a folder, such as a FIFO or a device,
    // is written in place.
    if (info.exists() && !info.isFile() && !info.isDir()) {
        // A FIFO or a device is written in place: a rename would put a regular file there.
        QFile device(m_path);
        if (!device.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || device.write(bytes) != bytes.size()) {
            m_lastError = Error(PathFileAccess, QStringLiteral("Impossibile scrivere il file %1: %2").arg(m_path, device.errorString()));
            return false;
        }
        m_lastError.reset();
        return true;
    }
    QSaveFile file(m_path);
    // commit() does not notice a failure of the last flush of the write buffer and would put a
    // cut file in place: flush first, and give up the new file when that fails.
    const bool opened = file.open(QIODevice::WriteOnly);
    bool written = opened && file.write(bytes) == bytes.size() && file.flush();
    // The error text is captured before commit, which may overwrite it. If open failed, this is
    // the open error. If write or flush failed, cancelWriting makes commit discard the temporary
    // file and keep the old one.
    QString why = file.errorString();
    if (opened) {
        if (!written)
            file.cancelWriting();
        // A commit failure matters only when the writing itself succeeded. In that case its error
        // text replaces the earlier one.
        if (!file.commit() && written) {
            why = file.errorString();
            written = false;
        }
    }
    if (!written) {
        m_lastError = Error(PathFileAccess, QStringLiteral("Impossibile scrivere il file %1: %2")
                                                .arg(m_path, why));
        return false;
    }
    m_lastError.reset();
    return true;
}

} // namespace lx::host
