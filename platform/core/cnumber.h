// Locale-independent number text: the C library's printf and strtod follow the process locale
// (which Qt sets from the environment), so number text that must use a point goes through here.
#pragma once

#include <charconv>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

namespace lx::cnum {

// printf-style text of a double with a point: fmt 'g'/'G' (precision = significant digits),
// 'e'/'E' (precision = decimals after the first digit) or 'f'. Exponents have at least two digits.
[[nodiscard]] inline std::string toText(double v, char fmt, int precision)
{
    char buf[64];
    std::chars_format f = std::chars_format::general;
    if (fmt == 'e' || fmt == 'E')
        f = std::chars_format::scientific;
    else if (fmt == 'f')
        f = std::chars_format::fixed;
    const auto r = std::to_chars(buf, buf + sizeof buf, v, f, precision);
    std::string s(buf, r.ec == std::errc() ? r.ptr : buf);
    if (fmt == 'G' || fmt == 'E')
        for (char &c : s)
            if (c == 'e')
                c = 'E';
    return s;
}

// The double at the start of a C-locale number text ([-]digits[.digits][e[+-]digits]); 0 when
// there is none.
// Sets *ok when given. Out-of-range values give +-infinity.
[[nodiscard]] inline double parse(std::string_view text, bool *ok = nullptr)
{
    std::size_t start = 0;
    if (!text.empty() && text.front() == '+')
        start = 1;  // from_chars does not take a plus sign
    double v = 0;
    const auto r = std::from_chars(text.data() + start, text.data() + text.size(), v);
    bool good = r.ec == std::errc();
    if (r.ec == std::errc::result_out_of_range) {
        // Overflow: the sign of the text decides which infinity.
        const bool negative = text.size() > start && text[start] == '-';
        bool tiny = false;
        const auto e = text.find_first_of("eE");
        if (e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-')
            tiny = true;
        v = tiny ? 0.0 : (negative ? -1.0 : 1.0) * std::numeric_limits<double>::infinity();
        good = true;
    }
    if (ok)
        *ok = good;
    return good ? v : 0.0;
}

} // namespace lx::cnum
