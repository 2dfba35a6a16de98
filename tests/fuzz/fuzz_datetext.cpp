// Fuzzing the reading of date texts: IsDate and CDate of any text in several locales. A text
// IsDate accepts converts, to a serial inside the calendar's range that splits into parts; a
// text that does not convert fails with lx::Error 13 (or 6 out of range).
#include "fuzzinput.h"

#include "platform/core/datetime.h"
#include "platform/core/error.h"
#include "platform/core/variant.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Input in(data, size);
    fuzz::useLocale(in.byte());
    const lx::Variant text(QString::fromUtf8(in.rest()));
    const bool isDate = lx::IsDate(text);
    try {
        const double serial = text.toDate();
        if (serial < lx::date::MinSerial || serial > lx::date::MaxSerial + 1) {
            std::fprintf(stderr, "CDate gave %.17g\n", serial);
            std::abort();
        }
        (void)lx::date::split(serial);
    } catch (const lx::Error &e) {
        if (isDate || (e.Number() != lx::err::TypeMismatch && e.Number() != lx::err::Overflow)) {
            std::fprintf(stderr, "CDate raised %d (IsDate %d)\n", e.Number(), int(isDate));
            std::abort();
        }
    }
    return 0;
}
