// Fuzzing the RTF text pieces of the report writer: escaping of any text (checked by reading the
// RTF back: the text returns with its line breaks as one kind and the other control characters
// dropped), trailing-blank removal, the document-information group, Long2Hex and the picture
// size words.
#include "fuzzinput.h"

#include "kit/report/rtftext_p.h"
#include "platform/core/error.h"

#include <cstdio>
#include <cstdlib>

namespace {

using namespace LxKit;

[[noreturn]] void fail(const char *what, const QString &text, const QString &rtf)
{
    std::fprintf(stderr, "%s\ntext: %s\nrtf:  %s\n", what, qPrintable(text), qPrintable(rtf));
    std::abort();
}

// The character of each Windows-1252 byte above 127.
const std::array<char16_t, 256> &fromWindows1252()
{
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (char32_t c = 128; c <= 0xFFFF; ++c) {
            const int b = rtf::windows1252(char16_t(c));
            if (b >= 128 && b < 256 && t[std::size_t(b)] == 0)
                t[std::size_t(b)] = char16_t(c);
        }
        return t;
    }();
    return table;
}

// Reads escaped RTF text back as a reader would: the control words and symbols escapeText
// writes, anything else is a fault.
QString readBack(const QString &text, const QString &rtf)
{
    QString out;
    const qsizetype n = rtf.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = rtf.at(i);
        if (c.unicode() < 32 || c.unicode() > 127)
            fail("escaped text holds a character outside 7-bit printable ASCII", text, rtf);
        if (c == u'{' || c == u'}')
            fail("escaped text holds an unescaped brace", text, rtf);
        if (c != u'\\') {
            out += c;
            continue;
        }
        if (i + 1 >= n)
            fail("escaped text ends with a backslash", text, rtf);
        const QChar next = rtf.at(++i);
        if (next == u'\\' || next == u'{' || next == u'}') {
            out += next;
            continue;
        }
        if (next == u'\'') {
            bool ok = false;
            const int b = rtf.mid(i + 1, 2).toInt(&ok, 16);
            if (!ok || i + 2 >= n || b < 128)
                fail("bad \\'hh", text, rtf);
            const char16_t unit = fromWindows1252()[std::size_t(b)];
            if (unit == 0)
                fail("\\'hh of a byte Windows-1252 lacks", text, rtf);
            out += QChar(unit);
            i += 2;
            continue;
        }
        qsizetype end = i;
        while (end < n && rtf.at(end).isLetter())
            ++end;
        const QString word = rtf.mid(i, end - i);
        if (word == u"u") {
            qsizetype numEnd = end;
            if (numEnd < n && rtf.at(numEnd) == u'-')
                ++numEnd;
            while (numEnd < n && rtf.at(numEnd).isDigit())
                ++numEnd;
            bool ok = false;
            const int v = rtf.mid(end, numEnd - end).toInt(&ok);
            if (!ok || v < -32768 || v > 32767 || numEnd >= n || rtf.at(numEnd) != u'?')
                fail("bad \\uN?", text, rtf);
            out += QChar(char16_t(v));
            i = numEnd;
            continue;
        }
        if (end >= n || rtf.at(end) != u' ')
            fail("control word without its blank", text, rtf);
        if (word == u"line")
            out += u'\n';
        else if (word == u"tab")
            out += u'\t';
        else if (word == u"rquote")
            out += u'\'';
        else if (word == u"rdblquote")
            out += u'"';
        else
            fail("unknown control word", text, rtf);
        i = end;
    }
    return out;
}

// What the reader must see: every line break as one LF, tabs kept, other controls gone.
QString expected(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\r') {
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            out += u'\n';
        } else if (c == u'\n' || c == u'\t' || c >= 32) {
            out += QChar(c);
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Input in(data, size);
    const std::uint8_t b0 = in.byte(), b1 = in.byte(), b2 = in.byte(), b3 = in.byte();
    const qint32 number = qint32(quint32(b0) | quint32(b1) << 8 | quint32(b2) << 16 | quint32(b3) << 24);
    const int len = int(in.byte()) - 8;
    const QString text = QString::fromUtf8(in.rest());

    const QString rtf = rtf::escapeText(text);
    if (readBack(text, rtf) != expected(text))
        fail("escaped text does not read back", text, rtf);

    const QString trimmed = rtf::trimTrailing(text);
    if (!text.startsWith(trimmed) || (!trimmed.isEmpty() && trimmed.back().unicode() <= 32))
        fail("trimTrailing left a blank or changed the text", text, trimmed);

    const QString info = rtf::infoProp(text);
    if (!info.contains(rtf))
        fail("the information group lacks the escaped subject", text, info);

    try {
        const QString hex = rtf::long2Hex(number, len);
        if (hex.size() > len || hex.size() % 2 != 0)
            fail("Long2Hex length", QString::number(len), hex);
        rtf::HexStream stream;
        stream.appendHex(hex);
        if (stream.byteCount() != hex.size() / 2)
            fail("hexadecimal stream count", hex, stream.text());
    } catch (const lx::Error &e) {
        if (len >= 0 || e.Number() != lx::err::InvalidCall)
            fail("Long2Hex raised", QString::number(e.Number()), QString::number(len));
    }
    try {
        (void)rtf::pixelsPerMetre(number, qint32(len) * 97);
        (void)rtf::paddedRowSize(number >> 16);
    } catch (const lx::Error &e) {
        if (e.Number() != lx::err::Overflow && e.Number() != lx::err::DivisionByZero)
            fail("picture size raised", QString::number(e.Number()), QString());
    }
    (void)rtf::cellParagraphWord(number);
    (void)rtf::cellVerticalWord(number);
    return 0;
}
