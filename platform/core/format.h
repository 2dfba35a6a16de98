// The value formatter: the classic Format function with named formats, numeric patterns of up
// to four sections, date and time tokens and text patterns, under the current locale.
#pragma once

#include "platform/core/datetime.h"
#include "platform/core/variant.h"

#include <QString>

namespace lx {

// Format(value, pattern): the text of a value under a pattern. An empty pattern gives the
// value's plain text (CStr; Null and Empty give the empty text). Separators, month and day names
// come from the current locale. Errors: 13 when a value cannot be read for a numeric or date
// pattern it needs (objects, arrays).
[[nodiscard]] QString format(const Variant &value, const QString &pattern = {},
                             date::FirstDay firstDay = date::Sunday,
                             date::FirstWeek firstWeek = date::FirstJan1);

} // namespace lx
