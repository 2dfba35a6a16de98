/*
 * A widget that keeps scale, border, orientation and colour settings and draws on a square
 * PictureBox held in a QFrame, either a single symbol through DrawPattern or a layered section
 * through DrawSection. setBorderStyle places the picture and, through setScaleBorder and then
 * setScaleSize, sets its scale to -border..size+border. laidOut records the size the picture was
 * placed for, so the drawing members re-place it when the widget changed size without a resize
 * event. Settings are read from and written to a PropertyBag against fixed defaults.
 */
#include "kit/layers/ulxpattern.h"

#include "kit/layers/pictstrati.h"
#include "platform/core/cnumber.h"
#include "platform/core/error.h"
#include "platform/core/failure.h"
#include "platform/core/numread.h"
#include "platform/core/variant.h"
#include "platform/gfx/olecolor.h"
#include "platform/gfx/picturebox.h"
#include "platform/host/propertybag.h"

#include <QFrame>
#include <QResizeEvent>
#include <QShowEvent>

#include <cmath>
#include <limits>

namespace LxKit {

namespace {

constexpr quint32 DefaultBackColor = lx::gfx::SystemColorFlag | lx::gfx::WindowBackgroundColor;
constexpr qint16 DefaultBorderStyle = 1;
constexpr float DefaultScaleSize = 3000;
constexpr float DefaultScaleBorder = 0;
constexpr float MinScaleSize = 0.00001f;
// Width of the sunken border, in pixels.
constexpr int BorderWidth = 2;

// A saved scale value: its text (a point as decimal separator) read by the leading-number rule.
std::optional<float> readScale(const lx::host::PropertyBag &bag, const QString &name)
{
    if (!bag.contains(name))
        return std::nullopt;
    const lx::Variant v = bag.readProperty(name);
    if (v.isString())
        return static_cast<float>(lx::leadingNumber(v.toString()));
    if (!v.isNumber())
        return std::nullopt;
    double d = 0;
    if (!lx::ignoreErrors([&] { d = v.toDouble(); }))
        return std::nullopt;
    const std::string text = lx::cnum::toText(d, 'g', 9);
    return static_cast<float>(lx::leadingNumber(QString::fromStdString(text)));
}

// Places the picture at the top-left corner, square, inside its border. The callers set the scale
// again afterwards; a hidden control gets its resize event only when shown, so the drawing
// members place the picture too when the control's size changed since.
void placePicture(ulxPattern *self, QFrame *frame, lx::gfx::PictureBox *picture, qint16 borderStyle)
{
    // The picture is square, sized by the smaller widget side.
    const int side = std::min(self->width(), self->height());
    frame->setGeometry(0, 0, side, side);
    if (borderStyle == 1) {
        frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        frame->setLineWidth(BorderWidth);
    } else {
        frame->setFrameStyle(QFrame::NoFrame);
    }
    const QRect inner = frame->contentsRect();
    // When the border leaves no valid contents area, as in a very small widget, the picture gets a
    // 1 x 1 rectangle.
    picture->setGeometry(inner.isValid() ? inner : QRect(0, 0, 1, 1));
}

} // namespace

struct ulxPattern::Private
{
    QFrame *frame = nullptr;
    lx::gfx::PictureBox *picture = nullptr;
    quint32 backColor = DefaultBackColor;
    qint16 borderStyle = DefaultBorderStyle;
    float scaleSize = DefaultScaleSize;
    float scaleBorder = DefaultScaleBorder;
    bool vertical = true;
    bool numbers = false;
    bool shown = false;
    QSize laidOut;   // the control size the picture was last placed for
};

ulxPattern::ulxPattern(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    // The frame is a child of the widget and the picture a child of the frame, so Qt parent
    // ownership deletes them with the widget.
    d->frame = new QFrame(this);
    d->frame->setObjectName(QStringLiteral("frame"));
    d->picture = new lx::gfx::PictureBox(d->frame);
    d->picture->setObjectName(QStringLiteral("picture"));
    d->picture->surface().setBackColor(d->backColor);
    // Besides placing the picture, this applies the initial scale through setScaleBorder.
    setBorderStyle(d->borderStyle);
}

ulxPattern::~ulxPattern() = default;

quint32 ulxPattern::BackColor() const
{
    return d->backColor;
}

void ulxPattern::setBackColor(quint32 color)
{
    // An invalid colour raises error 380 before anything changes.
    if (!lx::gfx::isValidOleColor(color))
        lx::raise(380, {}, QStringLiteral("ulxPattern"));
    d->backColor = color;
    d->picture->surface().setBackColor(color);
}

qint16 ulxPattern::BorderStyle() const
{
    return d->borderStyle;
}

void ulxPattern::setBorderStyle(qint16 style)
{
    // Reduced to 0 or 1. For example, -3 gives 1 and 2 gives 0.
    d->borderStyle = static_cast<qint16>(std::abs(style % 2));
    placePicture(this, d->frame, d->picture, d->borderStyle);
    d->laidOut = size();
    setScaleBorder(d->scaleBorder);
}

float ulxPattern::ScaleSize() const
{
    return d->scaleSize;
}

void ulxPattern::setScaleSize(float size)
{
    // The sign is dropped, a value below MinScaleSize or NaN becomes the minimum, and infinity
    // becomes the largest float.
    float s = std::fabs(size);
    if (!(s >= MinScaleSize))   // also a NaN
        s = MinScaleSize;
    if (std::isinf(s))
        s = std::numeric_limits<float>::max();
    d->scaleSize = s;
    const double b = d->scaleBorder;
    d->picture->surface().Scale(-b, -b, static_cast<double>(s) + b, static_cast<double>(s) + b);
}

float ulxPattern::ScaleBorder() const
{
    return d->scaleBorder;
}

void ulxPattern::setScaleBorder(float border)
{
    float b = std::fabs(border);
    // A non-finite border becomes 0; the scale is then re-applied with the current size.
    if (!std::isfinite(b))
        b = 0;
    d->scaleBorder = b;
    setScaleSize(d->scaleSize);
}

bool ulxPattern::Vertical() const
{
    return d->vertical;
}

void ulxPattern::setVertical(bool vertical)
{
    // Vertical and numbers are only stored; they take effect at the next DrawLayers.
    d->vertical = vertical;
}

bool ulxPattern::Numbers() const
{
    return d->numbers;
}

void ulxPattern::setNumbers(bool numbers)
{
    d->numbers = numbers;
}

void ulxPattern::setSymbol(const QString &code)
{
    // A size change re-places the picture, which also resets the scale. Otherwise the scale is
    // reset on its own, because DrawSection may have set its own scale.
    if (d->laidOut != size())
        setBorderStyle(d->borderStyle);
    else
        setScaleBorder(d->scaleBorder);   // the section may have left its own scale
    // The square is inset by the border on each side. For example, size 3000 and border 100 give a
    // 2800-wide square at (100, 100), inside the scale -100..3100. The symbol is always drawn with
    // vertical true.
    const double b = lx::roundHalfEven(d->scaleBorder);
    const double side = lx::roundHalfEven(static_cast<double>(d->scaleSize) - 2.0 * d->scaleBorder);
    DrawPattern(d->picture->surface(), code, true, b, b, side, side);
}

lx::gfx::PictureBox *ulxPattern::PictureBox() const
{
    return d->picture;
}

void ulxPattern::DrawLayers(QStringList &rastrImg, QList<double> &radblSpess, qint16 vintStrato)
{
    // No scale reset is needed here, because DrawSection sets its own.
    if (d->laidOut != size())
        setBorderStyle(d->borderStyle);
    DrawSection(d->picture->surface(), rastrImg, radblSpess, d->vertical, d->scaleSize, d->scaleBorder,
                d->numbers, vintStrato);
}

void ulxPattern::Cls()
{
    d->picture->surface().Cls();
}

void ulxPattern::ReadProperties(const lx::host::PropertyBag &bag)
{
    // Each read runs inside ignoreErrors, so a bad value keeps the current setting and reading
    // continues.
    lx::ignoreErrors([&] { setBackColor(bag.readColor(QStringLiteral("BackColor"), DefaultBackColor)); });
    lx::ignoreErrors([&] {
        setBorderStyle(static_cast<qint16>(bag.readLong(QStringLiteral("BorderStyle"), DefaultBorderStyle) % 2));
    });
    // The size is set before the border; setScaleBorder then re-applies the scale with both
    // values.
    setScaleSize(readScale(bag, QStringLiteral("ScaleSize")).value_or(DefaultScaleSize));
    setScaleBorder(readScale(bag, QStringLiteral("ScaleBorder")).value_or(DefaultScaleBorder));
    setVertical(bag.readBool(QStringLiteral("Vertical"), true));
    setNumbers(bag.readBool(QStringLiteral("Numbers"), false));
}

void ulxPattern::WriteProperties(lx::host::PropertyBag &bag) const
{
    // The colour is written as a signed 32-bit value, and so is its default.
    bag.writeProperty(QStringLiteral("BackColor"), lx::Variant(static_cast<std::int32_t>(d->backColor)),
                      lx::Variant(static_cast<std::int32_t>(DefaultBackColor)));
    bag.writeProperty(QStringLiteral("BorderStyle"), lx::Variant(d->borderStyle), lx::Variant(DefaultBorderStyle));
    bag.writeProperty(QStringLiteral("ScaleBorder"), lx::Variant(d->scaleBorder), lx::Variant(DefaultScaleBorder));
    bag.writeProperty(QStringLiteral("ScaleSize"), lx::Variant(d->scaleSize), lx::Variant(DefaultScaleSize));
    bag.writeProperty(QStringLiteral("Vertical"), lx::Variant(d->vertical), lx::Variant(true));
    bag.writeProperty(QStringLiteral("Numbers"), lx::Variant(d->numbers), lx::Variant(false));
}

void ulxPattern::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    setBorderStyle(d->borderStyle);
}

void ulxPattern::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The picture is cleared only on the first show.
    if (!d->shown) {
        d->shown = true;
        Cls();
    }
}

} // namespace LxKit
