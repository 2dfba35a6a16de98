// The geometry and small rules of the command bar, the tooltip window and the slide gauge, apart
// from their widgets: button stacks, Alt keys, tip sizes and places, the slide's bar, labels and
// ticks. Every length is in twips unless its name says pixels.
#pragma once

#include "kit/lxkit_export.h"

#include <QLine>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

namespace LxKit {

// A ulxBar button's behaviour: a push button, a check button that stays pressed until clicked
// again, an option button (one pressed in the bar).
enum eButtonStyle : std::int16_t { lxBarNormal = 0, lxBarChecked = 1, lxBarOption = 2 };
// A tip's icon: none, the tip, or the message-box icons.
enum eIconStyle : std::int16_t { eisNone = -1, eisTip = 0, eisCritical = 1, eisQuestion = 2,
                                 eisExclamation = 3, eisInformation = 4 };

namespace barrules {

// Where one button of the bar and its parts sit, in twips.
struct ButtonBox
{
    QRect button;   // in the bar
    QRect icon;     // in the button
    QRect caption;  // in the button
};
// Where the parts of the bar sit, in twips.
struct BarLayout
{
    QRect title;               // the title button
    int captionHeight = 0;     // the height of the buttons' captions
    QList<ButtonBox> buttons;  // from the top
};
// The title button at the top (360 high, full width), then the buttons stacked below it. Large
// (controlType 0): caption 210 high, or 420 when the widest caption is wider than the width minus
// 120; buttons caption height + 660 high, icon 480 x 480 centred at top 60, caption 60 below the
// icon, the width minus 120 wide at left 60. Small (1): buttons 390 high, icon 240 x 240 at 60,60,
// caption at 360,60, the width minus 420 wide, 210 high.
[[nodiscard]] LXKIT_EXPORT BarLayout barLayout(int widthTw, int controlType, int buttons, int widestCaptionTw);

// The first button whose caption's character after its first "&" equals the key's character
// exactly (an upper-case letter or digit: key codes up to 90); -1 for none.
[[nodiscard]] LXKIT_EXPORT int altKeyButton(const QStringList &captions, int keyCode);

// The caption without its "&" markers ("&&" is a plain "&").
[[nodiscard]] LXKIT_EXPORT QString plainCaption(const QString &caption);

} // namespace barrules

namespace tiprules {

// Longest line of a tip before it wraps.
inline constexpr int WrapWidth = 4800;
inline constexpr int IconSize = 480;  // side of the tip's icon (twips)

// Where the parts of a tip sit, in twips.
struct TipLayout
{
    QRect label;   // in the body
    QRect icon;    // in the body; empty without icon
    QSize body;    // the tip's size
};
// measure(wrapWidth) gives the label's size for the text: on one line per paragraph when
// wrapWidth is 0, else wrapped at that width. A label of WrapWidth or more is wrapped. The label
// starts after the icon; the body is the label's left + its width + 120 wide, and the larger of
// the label's height + 60 and the icon's height high.
[[nodiscard]] LXKIT_EXPORT TipLayout tipLayout(const std::function<QSize(int)> &measure, bool withIcon);

// The tip's top-left corner for a cursor position (twips; already moved 4 pixels right and 16
// down): the cursor, or further left / up so that the body stays inside the usable area.
[[nodiscard]] LXKIT_EXPORT QPoint tipPlace(const QPoint &cursorTw, const QSize &body, const QRect &area);

} // namespace tiprules

namespace sliderules {

inline constexpr int TickLength = 90;  // the ticks' length (twips)

// Where the parts of the gauge sit, in twips.
struct SlideLayout
{
    QRect bar;            // the bar
    QList<QRect> labels;  // the scale labels, from the start of the scale
    QList<QLine> ticks;   // the ticks, from the start of the scale
};
// orientation 0 horizontal, 1 vertical. The bar: horizontal: barWidth high at left 90, bottom
// aligned, the width minus 180 long; vertical: barWidth wide at top 90, 60 from the right, the
// height minus 180 long. Labels (labelHeight high): horizontal: a row from the left, each the
// width / n wide, stepping width / (n - 1); vertical: a column from the bottom upwards, as wide
// as the bar's left minus 90, stepping (height - labelHeight) / (n - 1). Ticks 90 long beside the
// bar from 60 inside its start, stepping (bar length - 120) / (m - 1). A count of 1 (or less)
// gives one label at the start and one tick at the start: no division by zero.
[[nodiscard]] LXKIT_EXPORT SlideLayout slideLayout(int widthTw, int heightTw, int orientation, int barWidth,
                                                   int labels, int ticks, int labelHeight);

// The bar position 0..100 of a value, clamped to min..max (0 when max equals min), and the value
// of a position.
[[nodiscard]] LXKIT_EXPORT int slidePosition(double value, double min, double max);
[[nodiscard]] LXKIT_EXPORT double slideValue(int position, double min, double max);  // see slidePosition
// The value label i of n shows: min + i (max - min) / (n - 1); min alone when n < 2.
[[nodiscard]] LXKIT_EXPORT double labelValue(int index, int count, double min, double max);

} // namespace sliderules
} // namespace LxKit
