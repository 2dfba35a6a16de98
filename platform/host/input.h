// The pointer, mouse buttons, shift keys and the screen as the components read them: cursor
// position, button and shift masks, screen and work area in pixels, and twips conversion.
#pragma once

#include <QPoint>
#include <QRect>
#include <Qt>

namespace lx::host {

// Button mask bits.
enum MouseButtonMask : int { MouseLeft = 1, MouseRight = 2, MouseMiddle = 4 };
// Shift mask bits.
enum ShiftMask : int { ShiftKey = 1, CtrlKey = 2, AltKey = 4 };

// The cursor position in global screen pixels ((0, 0) without a GUI application).
[[nodiscard]] QPoint cursorPos();
// Moves the cursor to a global position in pixels (nothing without a GUI application).
void setCursorPos(const QPoint &globalPos);

// Whether the user swapped the mouse buttons (false until the host says so).
[[nodiscard]] bool swappedButtons();
void setSwappedButtons(bool swapped);

// The mask of the given buttons: 1 left, 2 right, 4 middle; left and right exchanged when
// swapped. Other buttons are not reported.
[[nodiscard]] int mouseButtonMask(Qt::MouseButtons buttons, bool swapped);
// The buttons down now (QGuiApplication::mouseButtons) under the swapped-buttons setting.
[[nodiscard]] int mouseButtons();

// The mask of the given modifiers: 1 Shift, 2 Ctrl, 4 Alt; others are not reported.
[[nodiscard]] int shiftMask(Qt::KeyboardModifiers modifiers);
// The modifier keys down now (QGuiApplication::queryKeyboardModifiers).
[[nodiscard]] int shiftKeys();

// The primary screen's rectangle and its work area (without panels and task bars), in pixels;
// empty rectangles when there is no screen.
[[nodiscard]] QRect screenRect();
[[nodiscard]] QRect workArea();

// Twips per pixel of the primary screen: 1440 / its logical dots per inch (15 at 96 DPI; 15
// when there is no screen).
[[nodiscard]] double twipsPerPixelX();
[[nodiscard]] double twipsPerPixelY();
// Conversions at the primary screen's logical DPI, rounded half away from zero to whole units.
[[nodiscard]] int pixelsToTwipsX(int pixels);
[[nodiscard]] int pixelsToTwipsY(int pixels);
[[nodiscard]] int twipsToPixelsX(int twips);
[[nodiscard]] int twipsToPixelsY(int twips);
// A pixel rectangle in twips: each edge converted (left, top, right edge, bottom edge), so that
// the width in twips is the width in pixels times twips per pixel.
[[nodiscard]] QRect toTwips(const QRect &pixels);
// screenRect() and workArea() in twips.
[[nodiscard]] QRect screenRectTwips();
[[nodiscard]] QRect workAreaTwips();

} // namespace lx::host
