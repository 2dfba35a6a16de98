// Fuzzing LxCtrl::ExprEval, the typed-formula evaluator (3,5*2+0,4): any text in any locale.
// A syntax error is a position inside the text (or one past its end) with the value unchanged;
// an arithmetic failure is lx::Error 5, 6 or 11; a success gives a finite value.
#include "fuzzinput.h"

#include "kit/library/lxctrl.h"
#include "platform/core/error.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::ensureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static LxKit::LxCtrl lib;
    fuzz::Input in(data, size);
    fuzz::useLocale(in.byte());
    const QString text = QString::fromUtf8(in.rest());
    // A negative value on entry: a syntax error is returned without a message box.
    double value = -1;
    try {
        const qint16 position = lib.ExprEval(text, value);
        if (position < 0 || position > text.size() + 1 || (position > 0 && value != -1)
            || (position == 0 && !std::isfinite(value))) {
            std::fprintf(stderr, "ExprEval gave %d and %g\n", int(position), value);
            std::abort();
        }
    } catch (const lx::Error &e) {
        if (e.Number() != 5 && e.Number() != 6 && e.Number() != 11) {
            std::fprintf(stderr, "ExprEval raised %d\n", e.Number());
            std::abort();
        }
    }
    return 0;
}
