// Reading a number from the start of a text: the leading-number rule shared by Val, ValComma
// and every "read as a number" of the components.
#pragma once

#include <QStringView>

namespace lx {

class Variant;

// The leading-number rule: blanks, tabs and line feeds are skipped wherever they occur; then an
// optional sign, digits with at most one "." as decimal separator, and an optional exponent (E or
// D, either case, optional sign, digits). "&H" + hexadecimal digits or "&O" (or "&" alone) +
// octal digits read an integer: up to 16 bits it is a signed 16-bit value ("&HFFFF" is -1), up
// to 32 bits a signed 32-bit one; more raises error 6. Reading stops at the first character that
// does not fit; 0 when no digit was read. A comma is never a decimal separator here.
[[nodiscard]] double leadingNumber(QStringView text);

// ValComma: Null and Empty give 0; else every comma becomes a point and the text is read by the
// leading-number rule. Never fails: any failure gives 0.
[[nodiscard]] double valComma(const Variant &value) noexcept;

} // namespace lx
