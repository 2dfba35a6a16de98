// Geometry of the command bar, the tooltip window and the slide gauge.
#include "kit/controls/panelrules.h"

#include <algorithm>
#include <cmath>

namespace LxKit {

namespace barrules {

BarLayout barLayout(int widthTw, int controlType, int buttons, int widestCaptionTw)
{
    BarLayout l;
    const int w = std::max(widthTw, 0);
    l.title = QRect(0, 0, w, 360);
    int top = 360;
    if (controlType == 0) {
        l.captionHeight = widestCaptionTw > w - 120 ? 420 : 210;
        const int h = l.captionHeight + 660;
        for (int i = 0; i < buttons; ++i) {
            ButtonBox b;
            b.button = QRect(0, top, w, h);
            b.icon = QRect((w - 480) / 2, 60, 480, 480);
            b.caption = QRect(60, 60 + 480 + 60, std::max(w - 120, 0), l.captionHeight);
            l.buttons.append(b);
            top += h;
        }
    } else {
        l.captionHeight = 210;
        for (int i = 0; i < buttons; ++i) {
            ButtonBox b;
            b.button = QRect(0, top, w, 390);
            b.icon = QRect(60, 60, 240, 240);
            b.caption = QRect(360, 60, std::max(w - 420, 0), 210);
            l.buttons.append(b);
            top += 390;
        }
    }
    return l;
}

int altKeyButton(const QStringList &captions, int keyCode)
{
    if (keyCode <= 0 || keyCode > 90)
        return -1;
    const QChar key{char16_t(keyCode)};
    for (qsizetype i = 0; i < captions.size(); ++i) {
        const qsizetype amp = captions.at(i).indexOf(QLatin1Char('&'));
        if (amp >= 0 && amp + 1 < captions.at(i).size() && captions.at(i).at(amp + 1) == key)
            return int(i);
    }
    return -1;
}

QString plainCaption(const QString &caption)
{
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        else if (caption.at(i) == QLatin1Char('&'))
            continue;
        out += caption.at(i);
    }
    return out;
}

} // namespace barrules

namespace tiprules {

TipLayout tipLayout(const std::function<QSize(int)> &measure, bool withIcon)
{
    TipLayout t;
    QSize label = measure(0);
    if (label.width() >= WrapWidth)
        label = QSize(WrapWidth, measure(WrapWidth).height());
    const int left = withIcon ? IconSize : 0;
    t.label = QRect(QPoint(left, 0), label);
    if (withIcon)
        t.icon = QRect(0, 0, IconSize, IconSize);
    t.body = QSize(left + label.width() + 120, std::max(label.height() + 60, withIcon ? IconSize : 0));
    return t;
}

QPoint tipPlace(const QPoint &cursorTw, const QSize &body, const QRect &area)
{
    const int right = area.left() + area.width();
    const int bottom = area.top() + area.height();
    return {std::min(cursorTw.x(), right - body.width()), std::min(cursorTw.y(), bottom - body.height())};
}

} // namespace tiprules

namespace sliderules {

SlideLayout slideLayout(int widthTw, int heightTw, int orientation, int barWidth, int labels, int ticks,
                        int labelHeight)
{
    SlideLayout l;
    const int w = std::max(widthTw, 0);
    const int h = std::max(heightTw, 0);
    const bool vertical = orientation != 0;
    if (vertical)
        l.bar = QRect(w - barWidth - 60, 90, barWidth, std::max(h - 180, 0));
    else
        l.bar = QRect(90, h - barWidth, std::max(w - 180, 0), barWidth);

    const int n = std::max(labels, 1);
    if (vertical) {
        const int step = n > 1 ? (h - labelHeight) / (n - 1) : 0;
        const int width = std::max(l.bar.left() - 90, 0);
        int top = h - labelHeight;
        for (int i = 0; i < n; ++i) {
            l.labels.append(QRect(0, top, width, labelHeight));
            top -= step;
        }
    } else {
        const int step = n > 1 ? w / (n - 1) : 0;
        const int width = w / n;
        int left = 0;
        for (int i = 0; i < n; ++i) {
            l.labels.append(QRect(left, 0, width, labelHeight));
            left += step;
        }
    }

    const int m = std::max(ticks, 1);
    if (vertical) {
        const int step = m > 1 ? (l.bar.height() - 120) / (m - 1) : 0;
        int y = l.bar.top() + l.bar.height() - 60;
        for (int i = 0; i < m; ++i) {
            l.ticks.append(QLine(l.bar.left(), y, l.bar.left() - TickLength, y));
            y -= step;
        }
    } else {
        const int step = m > 1 ? (l.bar.width() - 120) / (m - 1) : 0;
        int x = l.bar.left() + 60;
        for (int i = 0; i < m; ++i) {
            l.ticks.append(QLine(x, l.bar.top(), x, l.bar.top() - TickLength));
            x += step;
        }
    }
    return l;
}

int slidePosition(double value, double min, double max)
{
    if (max == min || !std::isfinite(value))
        return 0;
    const double lo = std::min(min, max);
    const double hi = std::max(min, max);
    value = std::clamp(value, lo, hi);
    return int(std::lround(100.0 * (value - min) / (max - min)));
}

double slideValue(int position, double min, double max)
{
    return position * (max - min) / 100.0 + min;
}

double labelValue(int index, int count, double min, double max)
{
    if (count < 2)
        return min;
    return min + index * (max - min) / (count - 1);
}

} // namespace sliderules
} // namespace LxKit
