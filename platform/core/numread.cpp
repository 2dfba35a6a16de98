/*
 * Reads a number from the start of a text under fixed C-locale rules. leadingNumber skips blanks,
 * tabs and line feeds wherever they occur and collects an optional sign, digits, one point and an
 * optional E or D exponent into C-locale text, then hands it to cnum::parse. A leading ampersand
 * sends the reading to readRadix, which reads hexadecimal or octal integers instead. valComma
 * turns commas into points before that reading and turns any exception into 0.
 */
#include "platform/core/numread.h"

#include "platform/core/cnumber.h"
#include "platform/core/error.h"
#include "platform/core/variant.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace lx {

namespace {

bool isSkipped(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

// Reads "&H..." or "&O..." / "&..." starting after the ampersand.
double readRadix(QStringView text, qsizetype i)
{
    // Octal is the default; an "O" is only stepped over, so "&17" and "&O17" both read 15.
    int radix = 8;
    while (i < text.size() && isSkipped(text.at(i)))
        ++i;
    if (i < text.size()) {
        const QChar c = text.at(i).toUpper();
        if (c == QLatin1Char('H')) {
            radix = 16;
            ++i;
        } else if (c == QLatin1Char('O')) {
            ++i;
        }
    }
    std::uint64_t value = 0;
    int bits = 0;
    bool any = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isSkipped(c))
            continue;
        const char16_t u = QChar(c).toUpper().unicode();
        int digit = -1;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        // A digit outside the radix, such as 8 in octal, ends the reading like any other
        // character.
        if (digit < 0 || digit >= radix)
            break;
        value = value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit);
        any = true;
        // Checked after every digit, so the 64-bit value stays far below wrapping: at most
        // 0xFFFFFFFF * 16 + 15 before the check raises.
        if (value > 0xFFFFFFFFull)
            raise(err::Overflow);
        // The value only grows, so once it passes 0xFFFF it stays 32-bit: "&HFFFF" (65535) reads
        // as the 16-bit -1, while "&H10000" reads 65536.
        bits = value > 0xFFFF ? 32 : 16;
    }
    if (!any)
        return 0;
    // Up to 16 bits the value is a 16-bit integer, up to 32 bits a 32-bit one (two's complement).
    if (bits == 16)
        return static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(value)));
    return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

} // namespace

double leadingNumber(QStringView text)
{
    qsizetype i = 0;
    auto skip = [&] {
        while (i < text.size() && isSkipped(text.at(i)))
            ++i;
    };
    skip();
    if (i < text.size() && text.at(i) == QLatin1Char('&'))
        return readRadix(text, i + 1);

    std::string digits;  // C-locale number text
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        digits += static_cast<char>(text.at(i).unicode());
        ++i;
    }
    bool anyDigit = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isSkipped(c))
            continue;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += static_cast<char>(c.unicode());
            anyDigit = true;
        } else if (c == QLatin1Char('.') && !point) {
            digits += '.';
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return 0;
    // An exponent is read only after at least one mantissa digit; an E with no digits after it is
    // dropped, so "12E" reads 12.
    if (i < text.size()) {
        const QChar e = text.at(i).toUpper();
        if (e == QLatin1Char('E') || e == QLatin1Char('D')) {
            qsizetype j = i + 1;
            std::string exponent = "e";
            while (j < text.size() && isSkipped(text.at(j)))
                ++j;
            if (j < text.size() && (text.at(j) == QLatin1Char('-') || text.at(j) == QLatin1Char('+')))
                exponent += static_cast<char>(text.at(j++).unicode());
            bool expDigits = false;
            for (; j < text.size(); ++j) {
                const QChar c = text.at(j);
                if (isSkipped(c))
                    continue;
                if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                    break;
                exponent += static_cast<char>(c.unicode());
                expDigits = true;
            }
            // For example "1.5D+2" becomes "1.5e+2", which reads 150.
            if (expDigits)
                digits += exponent;
        }
    }
    const double v = cnum::parse(digits);
    // A reading such as "1E999" parses to infinity and raises Overflow.
    if (!std::isfinite(v))
        raise(err::Overflow);
    return v;
}

double valComma(const Variant &value) noexcept
{
    try {
        if (value.isNull() || value.isEmpty())
            return 0;
        QString text = value.toString();
        // "3,5" reads 3.5; "1,234.5" becomes "1.234.5", where the second point stops the reading
        // at 1.234.
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        return leadingNumber(text);
    } catch (...) {
        return 0;
    }
}

} // namespace lx
