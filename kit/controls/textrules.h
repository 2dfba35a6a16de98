// The rules of the typed text box, apart from its widget: key filtering by type, the display
// text and the value read back, the limits, the spinner's scale and value/position mapping, the
// layout of the text box and its side command, and the colours of its states.
#pragma once

#include "kit/lxkit_export.h"
#include "platform/core/variant.h"

#include <QRect>
#include <QString>

#include <cstdint>

namespace LxKit {

// What a ulxText box holds (ControlType): a whole number, a decimal number, a text or a date.
enum eTxtType : std::int32_t { lxTxtInteger = 0, lxTxtDecimal = 1, lxTxtText = 2, lxTxtDate = 3 };
// A ulxText box's side command (CommandType): none, combo, button ("..."), spinner, calendar.
enum eCmdType : std::int32_t { lxCmdNone = 0, lxCmdCombo = 1, lxCmdCommand = 2, lxCmdUpDown = 3, lxCmdCalendar = 4 };
// What Enter does in a ulxText box besides committing (SubstCR): nothing, or move on as Tab.
enum eSubstCR : std::int32_t { lxCrNone = 0, lxCrTab = 1 };

namespace textrules {

// The character code a box of the given type keeps: codes below 32 pass; an integer box keeps
// only "0123456789-+", a decimal box only "0123456789.,-+"; text and date boxes keep every
// character. 0 means dropped.
[[nodiscard]] LXKIT_EXPORT int filterKey(eTxtType type, int keyAscii);

// The alignment (0 left, 1 right) and the format text a type brings when it is set.
[[nodiscard]] LXKIT_EXPORT int typeAlignment(eTxtType type);
[[nodiscard]] LXKIT_EXPORT QString typeFormat(eTxtType type);  // see typeAlignment

// A typed or shown number read back: the text read under the current locale with its grouping
// ("1.234,50" in Italian is 1234.5) when it is such a number as a whole, else by ValComma (commas
// read as points, unreadable text gives 0).
[[nodiscard]] LXKIT_EXPORT double readNumber(const QString &text);

// A typed or shown date read back in day-month-year order: Null for a text without any digit
// (an empty box holds no date), else the date of DateFromText ("dmy"; parts not typed are
// today's).
[[nodiscard]] LXKIT_EXPORT lx::Variant readDate(const QString &text);

// The value of the box as Text reads it: a double for numbers, the text for text boxes, a date
// or Null for dates.
[[nodiscard]] LXKIT_EXPORT lx::Variant readValue(eTxtType type, const QString &shown);

// The text shown for a value: numbers read (readNumber for texts) and formatted with the format
// (empty: the number's plain text under the locale); texts formatted when there is a format;
// dates: Null, Empty and blank texts give "", dates and date texts are formatted (an empty format
// gives the short date). A Null number or text shows "" for text boxes and 0 for number boxes.
[[nodiscard]] LXKIT_EXPORT QString displayText(eTxtType type, const QString &textFormat, const lx::Variant &value);

// Whether the limits apply to a box: not for text boxes; for a spinner box always, so the value
// stays in the spinner's range.
[[nodiscard]] LXKIT_EXPORT bool limitsApply(eTxtType type, eCmdType command);
// The committed value within the limits: Max first, then Min (so Min wins when Min > Max). A
// limit of 0 counts as not set and does not act, except on a spinner box where both always act.
[[nodiscard]] LXKIT_EXPORT double clampValue(double value, float min, float max, eCmdType command);

// The spinner's scale: when Min, Max and Step are whole numbers within ±32767 it runs from Min to
// Max in steps of max(Step, 1); otherwise (Step 0 taken as 1) from the whole part of Min / Step
// (at least -32767) to that of Max / Step (at most 32767) in steps of 1, and Min and Max are
// snapped to those ends times Step.
struct SpinScale
{
    int minimum = 0;      // the spinner's first position
    int maximum = 0;      // the spinner's last position
    int singleStep = 1;   // positions per step
    float min = 0;        // the limits after snapping
    float max = 0;        // see min
};
// The scale of a spinner with these Min, Max and Step, by the rules above.
[[nodiscard]] LXKIT_EXPORT SpinScale spinScale(float min, float max, float step);
// The spinner runs inverted: its minimum position is Max, its maximum position Min. The position
// of a value (its nearest whole position; the maximum when it falls outside the scale, the
// minimum when Min equals Max), and the value of a position.
[[nodiscard]] LXKIT_EXPORT int spinPosition(double value, const SpinScale &scale);
[[nodiscard]] LXKIT_EXPORT double spinValue(int position, const SpinScale &scale);  // see spinPosition

// Where the parts of the box sit, in twips within the control.
struct TextLayout
{
    QRect text;                // the text box
    QRect strip;               // picCmd, the side strip (empty: hidden)
    QRect side;                // the button or spinner inside the strip, in strip coordinates
    QRect combo;               // the drop-down list (empty: hidden)
    bool showButton = false;   // the button (or calendar button) is shown in the strip
    bool showSpinner = false;  // the spinner is shown in the strip
};
// Combo (not locked): the combo over the full width, the text box 240 twips narrower and a
// 30-twip strip over the joint. Spinner (with Min or Max not 0), button or calendar (not
// locked): a 300-twip strip at the right overlapping the text box's last 30 twips, the text box
// the width minus 270 (at least 300), the button at 15,30 (255 x height - 60), the spinner at
// 15,30 (270 wide). Otherwise the text box takes the whole control.
[[nodiscard]] LXKIT_EXPORT TextLayout textLayout(int widthTw, int heightTw, eCmdType command, bool locked,
                                                 float min, float max);

// MaxLength as written (0: 255 characters, -1: no limit, else that limit) to the box's limit
// (0: no limit), and the box's limit to the value MaxLength reads.
[[nodiscard]] LXKIT_EXPORT int maxLengthLimit(std::int16_t maxLength);

// The colours (OLE) of the text box: Alarm: white on red; else locked: window text on the info
// background; else the back colour with window text, or gray text when disabled.
struct TextColors
{
    quint32 back = 0;   // background
    quint32 fore = 0;   // text
};
// The colours of a box in that state, by the rules above.
[[nodiscard]] LXKIT_EXPORT TextColors textColors(bool alarm, bool locked, bool enabled, quint32 backColor);

} // namespace textrules
} // namespace LxKit
