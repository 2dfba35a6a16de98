// Fuzzing the number readers: the leading-number rule (Val, and ValComma which never fails) and
// the locale number reader behind IsNumeric and CDbl, on any text in several locales.
#include "fuzzinput.h"

#include "platform/core/error.h"
#include "platform/core/numread.h"
#include "platform/core/variant.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Input in(data, size);
    fuzz::useLocale(in.byte());
    const QString text = QString::fromUtf8(in.rest());

    try {
        (void)lx::leadingNumber(text);
    } catch (const lx::Error &e) {
        // Only a hexadecimal or octal number beyond 32 bits fails.
        if (e.Number() != lx::err::Overflow) {
            std::fprintf(stderr, "leadingNumber raised %d\n", e.Number());
            std::abort();
        }
    }
    (void)lx::valComma(lx::Variant(text));   // noexcept: a throw ends the process

    const std::optional<double> parsed = lx::parseLocaleNumber(text);
    const bool numeric = lx::IsNumeric(lx::Variant(text));
    try {
        const double d = lx::Variant(text).toDouble();
        if (parsed && !std::isnan(*parsed) && d != *parsed && !(std::isnan(d))) {
            std::fprintf(stderr, "CDbl %.17g differs from the locale reading %.17g\n", d, *parsed);
            std::abort();
        }
    } catch (const lx::Error &e) {
        // IsNumeric promises that CDbl reads the text (it may still be beyond a double).
        if ((numeric && e.Number() != lx::err::Overflow)
            || (e.Number() != lx::err::TypeMismatch && e.Number() != lx::err::Overflow)) {
            std::fprintf(stderr, "CDbl raised %d (IsNumeric %d)\n", e.Number(), int(numeric));
            std::abort();
        }
    }
    return 0;
}
