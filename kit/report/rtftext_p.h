// Not API: the RTF text pieces of the report writer (header groups, colour index, text escaping,
// little-endian hexadecimal, line shapes, table cell words, the picture's hexadecimal stream),
// pure functions without state, exported only for the kit's own tests.
#pragma once

#include "kit/lxkit_export.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>

namespace LxKit::rtf {

// Carriage return and line feed: the line break that the writer puts between RTF lines.
inline const QString CrLf = QStringLiteral("\r\n");

// One row of the fixed font table: RTF number, family word, charset, pitch, face and the
// five-letter key that templates use to select it.
struct FontEntry
{
    int number;
    const char *family;
    int charset;
    int pitch;
    const char *face;
    const char *key;
};
[[nodiscard]] LXKIT_EXPORT const std::array<FontEntry, 6> &fontEntries();

// "{\fonttbl...}" + CR LF, the six fonts in number order.
[[nodiscard]] LXKIT_EXPORT QString fontTable();
// "{\colortbl;" + the 17 colours + "}" + CR LF.
[[nodiscard]] LXKIT_EXPORT QString colorTable();
// The colour-table index (1 to 17) of a colour 0x00BBGGRR; 0 for any other value, system
// colours (top bit set) included.
[[nodiscard]] LXKIT_EXPORT int colorIndex(quint32 color);
// The document-information group; the subject is escaped as text (escapeText).
[[nodiscard]] LXKIT_EXPORT QString infoProp(const QString &subject);
// Page size, margins, header and footer distances (twips, given in portrait terms also for a
// landscape page), the default paragraph and, with firstPage, "\titlepg"; ends with CR LF.
[[nodiscard]] LXKIT_EXPORT QString paperProp(bool portrait, qint32 width, qint32 height, qint32 left, qint32 right,
                                             qint32 top, qint32 bottom, bool firstPage);

// The Windows-1252 byte of a UTF-16 code unit above 127, or -1 when the code page has none.
[[nodiscard]] LXKIT_EXPORT int windows1252(char16_t c);
// Removes trailing blanks, then every trailing character whose code is 32 or less.
[[nodiscard]] LXKIT_EXPORT QString trimTrailing(QString text);
// Plain text to RTF text: CR LF, a lone CR and a lone LF each "\line ", tab "\tab ", braces and
// backslash escaped, apostrophe "\rquote ", double quote "\rdblquote ", codes above 127 "\'hh"
// (their Windows-1252 byte), characters the code page lacks "\uN?" for each UTF-16 unit (N the
// unit as a signed 16-bit number, "?" the fallback of "\uc1"), other codes below 32 removed.
[[nodiscard]] LXKIT_EXPORT QString escapeText(const QString &text);
// Whether escapeText returns the text unchanged: printable ASCII (32 to 127) without braces,
// backslash, apostrophe and double quote.
[[nodiscard]] LXKIT_EXPORT bool isPlainText(QStringView text);
// Appends "\uN?" for one UTF-16 unit.
LXKIT_EXPORT void appendUnicode(QString &out, char16_t unit);
// Appends a whole number in decimal (a control word's parameter), without a text of its own.
LXKIT_EXPORT void appendNumber(QString &out, qint64 value);

// The value's bytes in hexadecimal, least significant first: the upper-case 32-bit hexadecimal
// form padded with "0" and cut to its rightmost len digits, listed in pairs from the right (an
// odd leftmost digit is dropped). Error 5 for a negative len.
[[nodiscard]] LXKIT_EXPORT QString long2Hex(qint32 value, int len = 8);

// "\pard\plain" + text.
[[nodiscard]] LXKIT_EXPORT QString paragraph(const QString &text);
// "{\fs20\sb0\sa0\page}".
[[nodiscard]] LXKIT_EXPORT QString pageBreak();
// The PAGE and NUMPAGES fields.
[[nodiscard]] LXKIT_EXPORT QString fieldPage();
[[nodiscard]] LXKIT_EXPORT QString fieldNumPages();

// A line shape between (x1, y1) and (x2, y2) twips, in the colour (decimal 0x00BBGGRR), with a
// width in pixels (9525 EMU each) and a design line style (dashing = style - 1).
[[nodiscard]] LXKIT_EXPORT QString shapeLine(qint32 x1, qint32 y1, qint32 x2, qint32 y2, qint64 color, qint64 widthPixels,
                                             qint64 style);

// Words of a cell alignment code (units digit horizontal, tens digit vertical): "\ql", "\qr",
// "\qc" or nothing; "\clvertalc", "\clvertalt", "\clvertalc", "\clvertalb" or nothing.
[[nodiscard]] LXKIT_EXPORT QString cellParagraphWord(qint32 code);
[[nodiscard]] LXKIT_EXPORT QString cellVerticalWord(qint32 code);
// The four single-line border words of a cell.
[[nodiscard]] LXKIT_EXPORT QString cellBorders();

// The picture stream's hexadecimal text: two upper-case digits per byte and a CR LF after every
// 39th byte counted from the stream's start.
class LXKIT_EXPORT HexStream
{
public:
    void appendBytes(const char *bytes, qsizetype count);
    void appendBytes(const QByteArray &bytes) { appendBytes(bytes.constData(), bytes.size()); }
    // Long2Hex text of a header field (pairs of hexadecimal digits), counted byte by byte.
    void appendHex(QStringView hex);
    [[nodiscard]] qsizetype byteCount() const { return m_count; }
    [[nodiscard]] QString text() const { return QString::fromLatin1(m_text); }

    static constexpr int BytesPerLine = 39;

private:
    void appendByte(unsigned char hi, unsigned char lo);

    QByteArray m_text;
    qsizetype m_count = 0;
};

// Bytes per row of a 24-bit bitmap rounded up to a multiple of 4.
[[nodiscard]] LXKIT_EXPORT qint32 paddedRowSize(qint32 width);
// Pixels per metre of a picture of `pixels` shown `twips` large: the whole number nearest to
// 100000 / (twips x 254) x 144 x pixels. Error 11 for zero twips, 6 beyond 32 bits.
[[nodiscard]] LXKIT_EXPORT qint32 pixelsPerMetre(qint32 twips, qint32 pixels);

} // namespace LxKit::rtf
