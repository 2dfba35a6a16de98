/*
 * Widget that shows a Surface image and reports mouse input as MouseDown, MouseMove, MouseUp,
 * Click and DblClick signals in the surface's logical coordinates. The surface is resized with the
 * widget and, through its change handler, tells the widget which rectangle to repaint. paintEvent
 * copies only the exposed rectangle of the image.
 */
#include "platform/gfx/picturebox.h"

#include "platform/host/input.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

namespace lx::gfx {

struct PictureBox::Private
{
    explicit Private(QSize size) : surface(size) {}

    Surface surface;
    bool doubleClicked = false;   // the release that ends a double click is no Click
};

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>(size()))
{
    // The image is drawn over the whole exposed rectangle, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    d->surface.setChangeHandler([this](const QRect &rect) { update(rect); });
}

PictureBox::~PictureBox() = default;

Surface &PictureBox::surface()
{
    // A hidden widget gets its resize event only when shown; its size is already the new one.
    d->surface.setSize(size());
    return d->surface;
}

const Surface &PictureBox::surface() const
{
    // The const overload goes through the non-const one, so a read also adopts the current widget
    // size first.
    return const_cast<PictureBox *>(this)->surface();
}

QSize PictureBox::sizeHint() const
{
    return {100, 100};
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    const QImage &image = surface().image();
    QPainter painter(this);
    painter.drawImage(event->rect(), image, event->rect());
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    d->surface.setSize(event->size());
    QWidget::resizeEvent(event);
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    // A new press starts clean, so a flag left by an unfinished double click cannot swallow this
    // click's Click.
    d->doubleClicked = false;
    const QPointF at = surface().toLogical(event->position());
    Q_EMIT MouseDown(host::mouseButtonMask(event->button(), host::swappedButtons()),
                     host::shiftMask(event->modifiers()), at.x(), at.y());
}

void PictureBox::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = surface().toLogical(event->position());
    Q_EMIT MouseMove(host::mouseButtonMask(event->buttons(), host::swappedButtons()),
                     host::shiftMask(event->modifiers()), at.x(), at.y());
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF at = surface().toLogical(event->position());
    Q_EMIT MouseUp(host::mouseButtonMask(event->button(), host::swappedButtons()),
                   host::shiftMask(event->modifiers()), at.x(), at.y());
    // For a double click Qt delivers press, release, double-click and release. The first release
    // emits Click, the double-click event sets the flag, and the second release clears the flag
    // instead of emitting a second Click. A release outside the widget, after dragging away, emits
    // no Click.
    if (d->doubleClicked)
        d->doubleClicked = false;
    else if (rect().contains(event->position().toPoint()))
        Q_EMIT Click();
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The press of the second click has been reported already (MouseDown).
    Q_UNUSED(event);
    d->doubleClicked = true;
    Q_EMIT DblClick();
}

} // namespace lx::gfx
