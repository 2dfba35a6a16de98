// Fuzzing the value formatter: a value of any kind (read from a text) under any pattern, first
// day and first week, in one of several locales. A value the pattern cannot take fails with
// lx::Error; nothing may crash.
#include "fuzzinput.h"

#include "platform/core/error.h"
#include "platform/core/format.h"
#include "platform/core/variant.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

lx::Variant valueOf(std::uint8_t kind, const QString &text)
{
    bool ok = false;
    const double d = QLocale::c().toDouble(text.trimmed(), &ok);
    const double n = ok ? d : 0.0;
    switch (kind % 12) {
    case 0: return lx::Variant(text);
    case 1: return lx::Variant(n);
    case 2: return lx::Variant::date(n);
    case 3: return lx::Variant(static_cast<float>(n));
    case 4: return std::isfinite(n) && std::fabs(n) < 9e14 ? lx::Variant(lx::Currency{std::llround(n * 10000)}) : lx::Variant(n);
    case 5: return std::fabs(n) < 2147483647.0 ? lx::Variant(static_cast<std::int32_t>(n)) : lx::Variant(n);
    case 6: return lx::Variant(static_cast<std::int16_t>(static_cast<std::int64_t>(std::fmod(std::isfinite(n) ? n : 0, 65536.0))));
    case 7: return lx::Variant(n != 0);
    case 8: return lx::Variant::null();
    case 9: return lx::Variant();
    case 10: {
        const auto dec = lx::Decimal::parse(text.trimmed());
        return dec ? lx::Variant(*dec) : lx::Variant(text);
    }
    default: return lx::Variant(static_cast<std::uint8_t>(std::isfinite(n) ? std::fmod(std::fabs(n), 256.0) : 0));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Input in(data, size);
    const std::uint8_t setup = in.byte();
    fuzz::useLocale(setup);
    const auto firstDay = static_cast<lx::date::FirstDay>((setup >> 3) % 8);
    const auto firstWeek = static_cast<lx::date::FirstWeek>(1 + (setup >> 6) % 3);
    const lx::Variant value = valueOf(in.byte(), in.text());
    const QString pattern = in.text();
    // formatView must give the same text or the same error, with room reused from run to run.
    static lx::FormatScratch scratch;
    int formatError = 0;
    int viewError = 0;
    QString out;
    QString viewed;
    try {
        out = lx::format(value, pattern, firstDay, firstWeek);
    } catch (const lx::Error &e) {
        formatError = e.Number();
        if (formatError <= 0) {
            std::fprintf(stderr, "error number %d\n", e.Number());
            std::abort();
        }
    }
    try {
        viewed = lx::formatView(value, pattern, scratch, firstDay, firstWeek).toString();
    } catch (const lx::Error &e) {
        viewError = e.Number();
    }
    if (viewError != formatError || viewed != out) {
        std::fprintf(stderr, "formatView differs: error %d/%d, text \"%s\"/\"%s\"\n", viewError, formatError,
                     viewed.toUtf8().constData(), out.toUtf8().constData());
        std::abort();
    }
    return 0;
}
