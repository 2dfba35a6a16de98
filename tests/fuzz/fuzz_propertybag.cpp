// Fuzzing the property-bag file reader: any text is either refused with lx::Error 321 or read
// into entries that write back to a text reading the same entries (names, kinds and values).
#include "fuzzinput.h"

#include "platform/core/error.h"
#include "platform/host/propertybag.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

using lx::host::FilePropertyBag;
using Entries = QList<lx::host::MemoryPropertyBag::Entry>;

bool sameValue(const lx::Variant &a, const lx::Variant &b)
{
    if (a.identical(b))
        return true;
    // NaN is never identical to itself; both sides NaN of the same kind is the same value.
    if (a.type() == b.type() && (a.type() == lx::vbDouble || a.type() == lx::vbSingle || a.type() == lx::vbDate))
        return std::isnan(a.toDouble()) && std::isnan(b.toDouble());
    return false;
}

[[noreturn]] void fail(const char *what, const QString &text, const QString &again)
{
    std::fprintf(stderr, "%s\nread:    %s\nwritten: %s\n", what, qPrintable(text), qPrintable(again));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    Entries entries;
    try {
        entries = FilePropertyBag::decode(text);
    } catch (const lx::Error &e) {
        if (e.Number() != 321)
            fail("decode raised another number than 321", text, QString::number(e.Number()));
        return 0;
    }
    const QString written = FilePropertyBag::encode(entries);
    Entries again;
    try {
        again = FilePropertyBag::decode(written);
    } catch (const lx::Error &) {
        fail("the written text is refused", text, written);
    }
    if (again.size() != entries.size())
        fail("the written text holds another number of entries", text, written);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (again[i].name != entries[i].name || again[i].value.type() != entries[i].value.type()
            || !sameValue(again[i].value, entries[i].value))
            fail("an entry reads back changed", text, written);
    }
    return 0;
}
