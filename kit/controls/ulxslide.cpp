// The slide gauge: the bar, labels and ticks placed by the slide rules.
#include "kit/controls/ulxslide.h"

#include "kit/controls/panelrules.h"
#include "platform/core/format.h"
#include "platform/gfx/olecolor.h"
#include "platform/host/input.h"
#include "platform/host/propertybag.h"

#include <QLabel>
#include <QPainter>
#include <QProgressBar>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace LxKit {

namespace {

QRect pixels(const QRect &tw)
{
    const int l = lx::host::twipsToPixelsX(tw.left());
    const int t = lx::host::twipsToPixelsY(tw.top());
    return {l, t, lx::host::twipsToPixelsX(tw.left() + tw.width()) - l,
            lx::host::twipsToPixelsY(tw.top() + tw.height()) - t};
}

QPoint pixels(const QPoint &tw)
{
    return {lx::host::twipsToPixelsX(tw.x()), lx::host::twipsToPixelsY(tw.y())};
}

// A number in its default text form under the locale.
QString numberText(double v)
{
    return lx::format(lx::Variant(v));
}

// A number saved as text, with a point, so that the leading-number rule reads it back exactly.
QString savedNumber(double v)
{
    return QString::number(v, 'g', 17);
}

} // namespace

class ulxSlidePrivate
{
public:
    QProgressBar *bar = nullptr;
    QList<QLabel *> labels;
    QList<QLine> ticks;     // pixels
    double min = 0;
    double max = 100;
    int tickCount = 4;
    std::int32_t orientation = 1;
    std::int16_t barWidth = 300;
    quint32 foreColor = 0x80000002u;
    QWidget *q = nullptr;

    int labelHeight() const { return lx::host::pixelsToTwipsY(q->fontMetrics().height() + 6); }

    void rebuildLabels(int count)
    {
        count = std::max(count, 1);
        while (labels.size() > 1)
            delete labels.takeLast();
        for (int i = 1; i < count; ++i) {
            auto *l = new QLabel(q);
            l->setObjectName(u"lblSlide%1"_s.arg(i));
            labels.append(l);
        }
        for (QLabel *l : std::as_const(labels)) {
            l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            l->setAlignment(Qt::AlignCenter);
            l->show();
        }
        applyColor();
        labelTexts();
    }
    void labelTexts()
    {
        for (qsizetype i = 0; i < labels.size(); ++i)
            labels.at(i)->setText(numberText(sliderules::labelValue(int(i), int(labels.size()), min, max)));
    }
    void applyColor()
    {
        const QColor c = lx::gfx::oleColor(foreColor);
        QPalette pal = bar->palette();
        pal.setColor(QPalette::Highlight, c);
        bar->setPalette(pal);
        for (QLabel *l : std::as_const(labels)) {
            QPalette lp = l->palette();
            lp.setColor(QPalette::WindowText, c);
            l->setPalette(lp);
        }
    }
    void layout()
    {
        const sliderules::SlideLayout l = sliderules::slideLayout(
            lx::host::pixelsToTwipsX(q->width()), lx::host::pixelsToTwipsY(q->height()), orientation, barWidth,
            int(labels.size()), tickCount, labelHeight());
        bar->setOrientation(orientation == 0 ? Qt::Horizontal : Qt::Vertical);
        bar->setGeometry(pixels(l.bar));
        for (qsizetype i = 0; i < labels.size(); ++i)
            labels.at(i)->setGeometry(pixels(l.labels.at(i)));
        ticks.clear();
        for (const QLine &t : l.ticks)
            ticks.append(QLine(pixels(t.p1()), pixels(t.p2())));
        q->update();
    }
};

ulxSlide::ulxSlide(QWidget *parent) : QWidget(parent), d(std::make_unique<ulxSlidePrivate>())
{
    d->q = this;
    d->bar = new QProgressBar(this);
    d->bar->setObjectName(u"prgSlide"_s);
    d->bar->setRange(0, 100);
    d->bar->setValue(0);
    d->bar->setTextVisible(false);
    auto *first = new QLabel(this);
    first->setObjectName(u"lblSlide0"_s);
    d->labels.append(first);
    resize(sizeHint());
    d->rebuildLabels(4);
    d->layout();
}

ulxSlide::~ulxSlide() = default;

QSize ulxSlide::sizeHint() const
{
    return {lx::host::twipsToPixelsX(900), lx::host::twipsToPixelsY(1800)};
}

void ulxSlide::Default(double vdblMin, double vdblMax, std::int16_t vintLabels, std::int16_t vintTicks,
                       std::int32_t vintOrientation)
{
    d->orientation = vintOrientation == 0 ? 0 : 1;
    d->max = vdblMax;
    d->min = vdblMin;
    d->tickCount = std::max<int>(vintTicks, 1);
    d->rebuildLabels(vintLabels);
    d->layout();
}

void ulxSlide::Label(std::int16_t Index, const QString &Caption)
{
    if (Index >= 0 && Index < d->labels.size())
        d->labels.at(Index)->setText(Caption);
}

QString ulxSlide::labelText(std::int16_t Index) const
{
    return Index >= 0 && Index < d->labels.size() ? d->labels.at(Index)->text() : QString();
}

double ulxSlide::Value() const
{
    if (d->max == d->min)
        return d->min;
    return sliderules::slideValue(d->bar->value(), d->min, d->max);
}

void ulxSlide::setValue(double value)
{
    d->bar->setValue(sliderules::slidePosition(value, d->min, d->max));
}

double ulxSlide::Min() const { return d->min; }

void ulxSlide::setMin(double value)
{
    d->min = value;
    d->labelTexts();
    d->layout();
}

double ulxSlide::Max() const { return d->max; }

void ulxSlide::setMax(double value)
{
    d->max = value;
    d->labelTexts();
    d->layout();
}

std::int16_t ulxSlide::Labels() const { return std::int16_t(d->labels.size()); }

void ulxSlide::setLabels(std::int16_t value)
{
    d->rebuildLabels(value);
    d->layout();
}

std::int16_t ulxSlide::Ticks() const { return std::int16_t(d->tickCount); }

void ulxSlide::setTicks(std::int16_t value)
{
    d->tickCount = std::max<int>(value, 1);
    d->layout();
}

std::int32_t ulxSlide::Orientation() const { return d->orientation; }

void ulxSlide::setOrientation(std::int32_t value)
{
    d->orientation = value == 0 ? 0 : 1;
    d->layout();
}

std::int16_t ulxSlide::BarWidth() const { return d->barWidth; }

void ulxSlide::setBarWidth(std::int16_t value)
{
    d->barWidth = std::max<std::int16_t>(value, 0);
    d->layout();
}

quint32 ulxSlide::ForeColor() const { return d->foreColor; }

void ulxSlide::setForeColor(quint32 value)
{
    d->foreColor = value;
    d->applyColor();
    update();
}

int ulxSlide::barPosition() const { return d->bar->value(); }

QList<QLine> ulxSlide::tickLines() const { return d->ticks; }

void ulxSlide::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    d->layout();
}

void ulxSlide::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    d->layout();
}

void ulxSlide::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    for (const QLine &t : std::as_const(d->ticks))
        p.drawLine(t);
}

void ulxSlide::WriteProperties(lx::host::PropertyBag &bag) const
{
    bag.writeProperty(u"Orientation"_s, lx::Variant(d->orientation), lx::Variant(std::int32_t(1)));
    bag.writeProperty(u"Max"_s, lx::Variant(savedNumber(d->max)), lx::Variant(u"100"_s));
    bag.writeProperty(u"Min"_s, lx::Variant(savedNumber(d->min)), lx::Variant(u"0"_s));
    bag.writeProperty(u"Labels"_s, lx::Variant(Labels()), lx::Variant(std::int16_t(4)));
    bag.writeProperty(u"Ticks"_s, lx::Variant(Ticks()), lx::Variant(std::int16_t(4)));
    bag.writeProperty(u"Value"_s, lx::Variant(std::int32_t(d->bar->value())), lx::Variant(std::int32_t(0)));
    bag.writeProperty(u"Color"_s, lx::Variant(double(d->foreColor)), lx::Variant(double(0x80000002u)));
    bag.writeProperty(u"BarWidth"_s, lx::Variant(d->barWidth), lx::Variant(std::int16_t(300)));
}

void ulxSlide::ReadProperties(const lx::host::PropertyBag &bag)
{
    d->orientation = bag.readLong(u"Orientation"_s, 1) == 0 ? 0 : 1;
    d->max = bag.readDouble(u"Max"_s, 100);
    d->min = bag.readDouble(u"Min"_s, 0);
    d->tickCount = std::max<int>(std::clamp(bag.readLong(u"Ticks"_s, 4), 1, 32767), 1);
    d->rebuildLabels(std::clamp(bag.readLong(u"Labels"_s, 4), 1, 32767));
    d->bar->setValue(std::clamp(bag.readLong(u"Value"_s, 0), 0, 100));
    setForeColor(bag.readColor(u"Color"_s, 0x80000002u));
    setBarWidth(std::int16_t(std::clamp(bag.readLong(u"BarWidth"_s, 300), 0, 32767)));
}

} // namespace LxKit
