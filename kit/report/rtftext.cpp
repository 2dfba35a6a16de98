#include "kit/report/rtftext_p.h"

#include "platform/core/error.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace LxKit::rtf {

namespace {

struct Rgb
{
    int red, green, blue;
};

// Index 1 to 17 of the colour table; the colour value of each is 0x00BBGGRR of its entry.
constexpr std::array<Rgb, 17> Colors = {{
    {0, 0, 0},       {0, 0, 255},     {0, 255, 255},   {0, 255, 0},     {255, 0, 255},   {255, 0, 0},
    {255, 255, 0},   {255, 255, 255}, {0, 0, 128},     {0, 128, 128},   {0, 128, 0},     {128, 0, 128},
    {128, 0, 0},     {128, 128, 0},   {128, 128, 128}, {192, 192, 192}, {224, 224, 224},
}};

constexpr quint32 colorValue(const Rgb &c)
{
    return static_cast<quint32>(c.red) | static_cast<quint32>(c.green) << 8 | static_cast<quint32>(c.blue) << 16;
}

// Unicode code points of the Windows-1252 bytes 0x80 to 0x9F; 0 where the byte is undefined
// and maps to the C1 control of the same number.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

QString number(qint64 n)
{
    return QString::number(n);
}

} // namespace

const std::array<FontEntry, 6> &fontEntries()
{
    // Times New Roman is declared swiss and Symbol with charset 0: readers of existing
    // documents expect exactly this table.
    static const std::array<FontEntry, 6> fonts = {{
        {0, "swiss", 0, 2, "Arial", "Arial"},
        {1, "roman", 0, 2, "Symbol", "Symbo"},
        {2, "swiss", 0, 2, "Times New Roman", "Times"},
        {3, "nil", 2, 2, "Wingdings", "Wingd"},
        {4, "modern", 0, 1, "Courier New", "Couri"},
        {5, "script", 0, 2, "Comic Sans MS", "Comic"},
    }};
    return fonts;
}

QString fontTable()
{
    QString out = QStringLiteral("{\\fonttbl");
    for (const FontEntry &f : fontEntries()) {
        out += QStringLiteral("{\\f") + number(f.number) + QStringLiteral("\\f") + QLatin1StringView(f.family)
            + QStringLiteral("\\fcharset") + number(f.charset) + QStringLiteral("\\fprq") + number(f.pitch)
            + QLatin1Char(' ') + QLatin1StringView(f.face) + QStringLiteral(";}");
    }
    return out + QLatin1Char('}') + CrLf;
}

QString colorTable()
{
    QString out = QStringLiteral("{\\colortbl;");
    for (const Rgb &c : Colors)
        out += QStringLiteral("\\red") + number(c.red) + QStringLiteral("\\green") + number(c.green)
            + QStringLiteral("\\blue") + number(c.blue) + QLatin1Char(';');
    return out + QLatin1Char('}') + CrLf;
}

int colorIndex(quint32 color)
{
    for (std::size_t i = 0; i < Colors.size(); ++i)
        if (colorValue(Colors[i]) == color)
            return static_cast<int>(i) + 1;
    return 0;
}

QString infoProp(const QString &subject)
{
    // Each field is text like the body's: a brace or backslash in it would end the group early.
    return QStringLiteral("{\\info{\\title ") + escapeText(QStringLiteral("RTF generator")) + QStringLiteral("}{\\subject ")
        + escapeText(subject) + QStringLiteral("}{\\author ") + escapeText(QStringLiteral("Quelvara srl - Sezione Software"))
        + QStringLiteral("}{\\vern100}}") + CrLf;
}

QString paperProp(bool portrait, qint32 width, qint32 height, qint32 left, qint32 right, qint32 top, qint32 bottom,
                  bool firstPage)
{
    QString out;
    if (portrait) {
        out = QStringLiteral("\\paperw") + number(width) + QStringLiteral("\\paperh") + number(height)
            + QStringLiteral("\\margl") + number(left) + QStringLiteral("\\margr") + number(right)
            + QStringLiteral("\\margt") + number(top) + QStringLiteral("\\margb") + number(bottom)
            + QStringLiteral("\\headery") + number(top) + QStringLiteral("\\footery") + number(bottom);
    } else {
        // The sheet is turned: the portrait left margin becomes the bottom one and the right
        // margin the top one. The header and footer sit at the turned page's own top and bottom
        // margins, as on a portrait page.
        out = QStringLiteral("\\paperh") + number(width) + QStringLiteral("\\paperw") + number(height)
            + QStringLiteral("\\margb") + number(left) + QStringLiteral("\\margt") + number(right)
            + QStringLiteral("\\margl") + number(top) + QStringLiteral("\\margr") + number(bottom)
            + QStringLiteral("\\headery") + number(right) + QStringLiteral("\\footery") + number(left)
            + QStringLiteral("\\landscape");
    }
    out += QStringLiteral("\\deftab720\\pard\\plain\\adjustright\\cgrid \\fs20");
    if (firstPage)
        out += QStringLiteral("\\titlepg");
    return out + CrLf;
}

int windows1252(char16_t c)
{
    if (c < 0x80)
        return c;
    if (c >= 0xA0 && c <= 0xFF)
        return c;
    for (std::size_t i = 0; i < Cp1252High.size(); ++i)
        if (Cp1252High[i] == c)
            return 0x80 + static_cast<int>(i);
    // The five undefined bytes travel as the C1 controls of the same number.
    if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D)
        return c;
    return -1;
}

QString trimTrailing(QString text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    while (n > 0 && text.at(n - 1).unicode() <= 32)
        --n;
    text.truncate(n);
    return text;
}

bool isPlainText(QStringView text)
{
    // The printable ASCII characters that escapeText writes unchanged.
    static constexpr auto plain = [] {
        std::array<bool, 128> t{};
        for (int c = 32; c < 128; ++c)
            t[std::size_t(c)] = c != '{' && c != '}' && c != '\\' && c != '\'' && c != '"';
        return t;
    }();
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c >= 128 || !plain[c])
            return false;
    }
    return true;
}

void appendNumber(QString &out, qint64 value)
{
    char digits[24];
    int n = 0;
    auto u = value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
    do {
        digits[sizeof digits - 1 - n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (value < 0)
        digits[sizeof digits - 1 - n++] = '-';
    out += QLatin1StringView(digits + sizeof digits - n, n);
}

void appendUnicode(QString &out, char16_t unit)
{
    // "\uN" takes a signed 16-bit number; the "?" after it is the one fallback byte that "\uc1"
    // declares, shown by readers without Unicode support.
    out += QStringLiteral("\\u");
    out += QString::number(static_cast<qint16>(unit));
    out += QLatin1Char('?');
}

QString escapeText(const QString &text)
{
    static const char hex[] = "0123456789ABCDEF";
    // Most texts need no change: plain printable ASCII without the special characters.
    if (isPlainText(text))
        return text;
    QString out;
    out.reserve(text.size() + 8);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar qc = text.at(i);
        const char16_t c = qc.unicode();
        switch (c) {
        case u'\r':
            // CR LF is one break, as are a lone CR and a lone LF.
            if (i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            Q_FALLTHROUGH();
        case u'\n': out += QStringLiteral("\\line "); continue;
        case u'\t': out += QStringLiteral("\\tab "); continue;
        case u'{':
        case u'}':
        case u'\\':
            out += QLatin1Char('\\');
            out += qc;
            continue;
        case u'\'': out += QStringLiteral("\\rquote "); continue;
        case u'"': out += QStringLiteral("\\rdblquote "); continue;
        default: break;
        }
        if (c > 127) {
            const int b = windows1252(c);
            if (b < 0) {
                // Each UTF-16 unit on its own: a character beyond the basic plane is its pair of
                // surrogates, as RTF writes it.
                appendUnicode(out, c);
                continue;
            }
            out += QStringLiteral("\\'");
            out += QLatin1Char(hex[b >> 4]);
            out += QLatin1Char(hex[b & 15]);
        } else if (c >= 32) {
            out += qc;
        }
    }
    return out;
}

QString long2Hex(qint32 value, int len)
{
    if (len < 0)
        lx::raise(lx::err::InvalidCall);
    QString digits = QString::number(static_cast<quint32>(value), 16).toUpper();
    if (digits.size() < len)
        digits = QString(len - digits.size(), QLatin1Char('0')) + digits;
    digits = digits.right(len);
    QString out;
    out.reserve(len);
    for (qsizetype i = digits.size(); i >= 2; i -= 2)
        out += digits.mid(i - 2, 2);
    return out;
}

QString paragraph(const QString &text)
{
    return QStringLiteral("\\pard\\plain") + text;
}

QString pageBreak()
{
    return QStringLiteral("{\\fs20\\sb0\\sa0\\page}");
}

QString fieldPage()
{
    return QStringLiteral("{\\field{\\*\\fldinst PAGE}{\\fldrslt }}");
}

QString fieldNumPages()
{
    return QStringLiteral("{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt }}");
}

QString shapeLine(qint32 x1, qint32 y1, qint32 x2, qint32 y2, qint64 color, qint64 widthPixels, qint64 style)
{
    return QStringLiteral("{\\shp{\\*\\shpinst\\shpleft") + number(std::min(x1, x2)) + QStringLiteral("\\shpright")
        + number(std::max(x1, x2)) + QStringLiteral("\\shptop") + number(std::min(y1, y2)) + QStringLiteral("\\shpbottom")
        + number(std::max(y1, y2)) + QStringLiteral("\\shpbxmargin\\shpbypara\\shpwr3") + CrLf
        + QStringLiteral("{\\sp{\\sn shapeType}{\\sv 20}}{\\sp{\\sn lineColor}{\\sv ") + number(color)
        + QStringLiteral("}}{\\sp{\\sn lineWidth}{\\sv ") + number(9525 * widthPixels)
        + QStringLiteral("}}{\\sp{\\sn lineDashing}{\\sv ") + number(style - 1) + QStringLiteral("}}}}") + CrLf;
}

QString cellParagraphWord(qint32 code)
{
    switch (code % 10) {
    case 0: return QStringLiteral("\\ql");
    case 1: return QStringLiteral("\\qr");
    case 2: return QStringLiteral("\\qc");
    default: return {};
    }
}

QString cellVerticalWord(qint32 code)
{
    if (code < 0)
        return {};
    switch (code / 10 % 10) {
    case 0:
    case 2: return QStringLiteral("\\clvertalc");
    case 1: return QStringLiteral("\\clvertalt");
    case 3: return QStringLiteral("\\clvertalb");
    default: return {};
    }
}

QString cellBorders()
{
    return QStringLiteral("\\clbrdrt\\brdrs\\clbrdrb\\brdrs\\clbrdrl\\brdrs\\clbrdrr\\brdrs");
}

void HexStream::appendByte(unsigned char hi, unsigned char lo)
{
    m_text += static_cast<char>(hi);
    m_text += static_cast<char>(lo);
    if (++m_count % BytesPerLine == 0)
        m_text += "\r\n";
}

void HexStream::appendBytes(const char *bytes, qsizetype count)
{
    static const char hex[] = "0123456789ABCDEF";
    m_text.reserve(m_text.size() + count * 2 + count / BytesPerLine * 2 + 2);
    for (qsizetype i = 0; i < count; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        appendByte(static_cast<unsigned char>(hex[b >> 4]), static_cast<unsigned char>(hex[b & 15]));
    }
}

void HexStream::appendHex(QStringView hex)
{
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2)
        appendByte(static_cast<unsigned char>(hex[i].toLatin1()), static_cast<unsigned char>(hex[i + 1].toLatin1()));
}

qint32 paddedRowSize(qint32 width)
{
    // The row size is a 16-bit quantity in the bitmap writer: 3 x width must fit.
    const qint64 row = 3 * static_cast<qint64>(width);
    if (row > std::numeric_limits<qint16>::max() || row < std::numeric_limits<qint16>::min())
        lx::raise(lx::err::Overflow);
    return static_cast<qint32>((row + 3) / 4 * 4);
}

qint32 pixelsPerMetre(qint32 twips, qint32 pixels)
{
    const double divisor = static_cast<double>(twips) * 254.0;
    if (divisor == 0)
        lx::raise(lx::err::DivisionByZero);
    const double v = std::nearbyint(100000.0 / divisor * 144.0 * pixels);
    if (!(v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max()))
        lx::raise(lx::err::Overflow);
    return static_cast<qint32>(v);
}

} // namespace LxKit::rtf
