// The value formatter: the classic Format function with named formats, numeric patterns of up
// to four sections, date and time tokens and text patterns, under the current locale.
#pragma once

#include "platform/core/datetime.h"
#include "platform/core/variant.h"

#include <QString>
#include <QStringView>
#include <QVarLengthArray>

namespace lx {

// Format(value, pattern): the text of a value under a pattern. An empty pattern gives the
// value's plain text (CStr; Null and Empty give the empty text). Separators, month and day names
// come from the current locale. Errors: 13 when a value cannot be read for a numeric or date
// pattern it needs (objects, arrays).
[[nodiscard]] QString format(const Variant &value, const QString &pattern = {},
                             date::FirstDay firstDay = date::Sunday,
                             date::FirstWeek firstWeek = date::FirstJan1);

class FormatScratch;

// The text format() gives, as a view into the scratch's room: no allocation for the numbers and
// dates a pattern renders, nor for the plain text of a whole number. The view holds until the
// scratch is used again. Same errors as format().
[[nodiscard]] QStringView formatView(const Variant &value, const QString &pattern, FormatScratch &scratch,
                                     date::FirstDay firstDay = date::Sunday,
                                     date::FirstWeek firstWeek = date::FirstJan1);

// Room for formatView: the text of the last value formatted into it, kept with its capacity
// from one value to the next.
class FormatScratch
{
private:
    friend QStringView formatView(const Variant &, const QString &, FormatScratch &, date::FirstDay, date::FirstWeek);
    QVarLengthArray<char16_t, 64> m_room;  // a text rendered piece by piece
    QString m_text;                        // a text made whole (a value's own text, a named format)
};

} // namespace lx
