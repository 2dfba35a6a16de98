/*
 * Answers the host's questions about the pointer, the mouse buttons, the modifier keys and the
 * primary screen, with screen sizes also given in twips. cursorPos, setCursorPos, shiftKeys and
 * the screen queries first check that a QGuiApplication runs; without one they give an empty point
 * or rectangle, no keys, or 15 twips per pixel. The twips conversions read the screen's logical
 * DPI on every call. The button swap is a process-wide flag that mouseButtons applies to Qt's
 * pressed buttons.
 */
#include "platform/host/input.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace lx::host {

namespace {

bool g_swapped = false;

constexpr double TwipsPerInch = 1440.0;
constexpr double DefaultTwipsPerPixel = 15.0;   // 96 DPI

bool haveGui()
{
    // A plain QCoreApplication fails this cast, so console processes never reach the GUI-only
    // statics.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

QScreen *primary()
{
    return haveGui() ? QGuiApplication::primaryScreen() : nullptr;
}

int roundToInt(double v)
{
    return int(std::lround(v));
}

} // namespace

QPoint cursorPos()
{
    return haveGui() ? QCursor::pos() : QPoint();
}

void setCursorPos(const QPoint &globalPos)
{
    if (haveGui())
        QCursor::setPos(globalPos);
}

bool swappedButtons()
{
    return g_swapped;
}

void setSwappedButtons(bool swapped)
{
    g_swapped = swapped;
}

int mouseButtonMask(Qt::MouseButtons buttons, bool swapped)
{
    // With swapped true, a physically pressed right button is reported as MouseLeft, and the left
    // one as MouseRight; the middle button is never swapped.
    const bool left = buttons.testFlag(swapped ? Qt::RightButton : Qt::LeftButton);
    const bool right = buttons.testFlag(swapped ? Qt::LeftButton : Qt::RightButton);
    return (left ? MouseLeft : 0) | (right ? MouseRight : 0)
         | (buttons.testFlag(Qt::MiddleButton) ? MouseMiddle : 0);
}

int mouseButtons()
{
    return mouseButtonMask(QGuiApplication::mouseButtons(), g_swapped);
}

int shiftMask(Qt::KeyboardModifiers modifiers)
{
    return (modifiers.testFlag(Qt::ShiftModifier) ? ShiftKey : 0)
         | (modifiers.testFlag(Qt::ControlModifier) ? CtrlKey : 0)
         | (modifiers.testFlag(Qt::AltModifier) ? AltKey : 0);
}

int shiftKeys()
{
    return haveGui() ? shiftMask(QGuiApplication::queryKeyboardModifiers()) : 0;
}

QRect screenRect()
{
    const QScreen *s = primary();
    return s ? s->geometry() : QRect();
}

QRect workArea()
{
    const QScreen *s = primary();
    return s ? s->availableGeometry() : QRect();
}

double twipsPerPixelX()
{
    const QScreen *s = primary();
    // At 96 DPI this gives 1440 / 96 = 15 twips per pixel, and at 120 DPI it gives 12.
    return s && s->logicalDotsPerInchX() > 0 ? TwipsPerInch / s->logicalDotsPerInchX()
                                             : DefaultTwipsPerPixel;
}

double twipsPerPixelY()
{
    const QScreen *s = primary();
    return s && s->logicalDotsPerInchY() > 0 ? TwipsPerInch / s->logicalDotsPerInchY()
                                             : DefaultTwipsPerPixel;
}

int pixelsToTwipsX(int pixels)
{
    return roundToInt(pixels * twipsPerPixelX());
}

int pixelsToTwipsY(int pixels)
{
    return roundToInt(pixels * twipsPerPixelY());
}

int twipsToPixelsX(int twips)
{
    return roundToInt(twips / twipsPerPixelX());
}

int twipsToPixelsY(int twips)
{
    return roundToInt(twips / twipsPerPixelY());
}

QRect toTwips(const QRect &pixels)
{
    // A null rectangle (no screen) stays null instead of becoming an empty one at the origin.
    if (pixels.isNull())
        return {};
    const int left = pixelsToTwipsX(pixels.left());
    const int top = pixelsToTwipsY(pixels.top());
    // The far edges are converted as positions and not as widths, so each edge rounds on its own.
    // For example, 1920 x 1080 pixels at 96 DPI becomes 28800 x 16200 twips.
    const int right = pixelsToTwipsX(pixels.left() + pixels.width());
    const int bottom = pixelsToTwipsY(pixels.top() + pixels.height());
    return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

QRect screenRectTwips()
{
    return toTwips(screenRect());
}

QRect workAreaTwips()
{
    return toTwips(workArea());
}

} // namespace lx::host
