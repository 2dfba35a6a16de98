// The drawing of ulxGrafico: background, grid, labels, titles, axes, shadow, border, legend and
// the series, all in pixels on the control's persistent surface.
#include "chart/ulxgrafico_p.h"

#include "chart/chartmath.h"
#include "platform/core/error.h"
#include "platform/core/format.h"
#include "platform/gfx/olecolor.h"
#include "platform/host/ambient.h"

#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <vector>

namespace LxChart {

using lx::gfx::LineShape;
using lx::gfx::Surface;

namespace {

constexpr int LabelGap = 5;          // value labels stand this far from the plot rectangle
constexpr int TickLength = 5;
constexpr quint32 Black = 0;
constexpr quint32 White = 0xFFFFFF;

// The red, green and blue bytes of an OLE colour (system colours resolved).
struct Rgb
{
    double r, g, b;
};

Rgb bytesOf(quint32 ole)
{
    const QColor c = lx::gfx::oleColor(ole);
    return {double(c.red()), double(c.green()), double(c.blue())};
}

void line(Surface &s, int x1, int y1, int x2, int y2, std::optional<quint32> color = {},
          LineShape shape = LineShape::Line)
{
    s.Line(x1, y1, x2, y2, color, shape);
}

// A grid value counts as inside its range up to a rounding error of the single-precision step.
bool outside(float v, float low, float high, double tolerance)
{
    return v < low - tolerance || v > high + tolerance;
}

} // namespace

void ulxGraficoPrivate::drawRotatedText(int x, int y, const QString &text, double degrees,
                                        double size, const QString &face, quint32 color)
{
    lx::gfx::TextFont f;
    f.face = face;
    f.height = -calc::nearest32(size * 20.0 / 15.0);
    f.escapement = calc::nearest32(degrees * 10.0);
    f.weight = 400;
    surface().drawText(QPoint(x, y), text, f, color);
}

void ulxGraficoPrivate::drawBackground(bool runTime)
{
    if (lx::host::userMode(q) != runTime)
        return;
    // The frame is traced first: when it comes out as the last one drawn (only the series
    // changed, or nothing did), the surface puts that picture back instead of drawing it.
    Surface &s = surface();
    if (!s.beginTrace()) {
        drawFrame();
        return;
    }
    try {
        drawFrame();
    } catch (...) {
        // Drawn for real below, it raises the same error after drawing what comes before it.
        s.cancelTrace();
        drawFrame();
        return;
    }
    if (s.endTrace())
        return;
    drawFrame();
    s.keepTrace();
}

void ulxGraficoPrivate::drawFrame()
{
    Surface &s = surface();
    s.resetClip();
    s.setDrawMode(lx::gfx::vbCopyPen);
    if (s.ScaleMode() != lx::gfx::vbPixels)
        s.Scale();
    if (s.BackColor() != p.backColor)
        s.setBackColor(p.backColor);
    else
        s.Cls();

    updateGridValid();
    if (!gridValid || !scale.valid)
        return;

    const RECT &r = scale.plot;
    if (p.gridFillGradient) {
        // One line per pixel row, with a solid one-pixel pen whatever the grid style.
        s.setDrawWidth(1);
        s.setDrawStyle(lx::gfx::vbSolid);
        const Rgb top = bytesOf(p.gridBackColor);
        const Rgb bottom = bytesOf(p.gridBackColor2);
        const double span = double(r.Bottom) - r.Top;
        for (int y = r.Top; y <= r.Bottom; ++y) {
            const double t = (y - r.Top) / span;
            const quint32 c = lx::gfx::rgb(calc::toByte(top.r + (bottom.r - top.r) * t),
                                           calc::toByte(top.g + (bottom.g - top.g) * t),
                                           calc::toByte(top.b + (bottom.b - top.b) * t));
            line(s, r.Left, y, r.Right, y, c);
        }
    } else {
        line(s, r.Left, r.Top, r.Right, r.Bottom, p.gridBackColor, LineShape::FilledBox);
    }

    drawGridLabelsTitles();
    drawAxes();
    drawShadowAndBorder();
    drawLegend();
    drawn = true;
}

void ulxGraficoPrivate::horizontalGridLine(float v, int index, double tolerance)
{
    if (outside(v, p.minGridY, p.maxGridY, tolerance) || !scale.drawableY(v))
        return;
    Surface &s = surface();
    const int left = p.leftBorder;
    const int right = left + scale.plotWidth;
    const int py = scale.yToPixel(v);
    if (p.gridYOn)
        line(s, left, py, right, py, p.gridColor);
    if (p.gridStubYOn)
        line(s, left, py, left + TickLength, py, Black);
    if (!p.labelYOn)
        return;
    QString text;
    if (p.userLabelGridYOn) {
        if (index < 0 || index >= userLabelsY.size())
            lx::raise(lx::err::SubscriptOutOfRange,
                      QStringLiteral("Etichetta Y inesistente: %1").arg(index));
        text = userLabelsY.at(index);
    } else {
        text = lx::format(lx::Variant(v), p.formatLabelY);
    }
    const calc::PointF off = calc::yLabelOffset(s.TextWidth(text), s.TextHeight(text), p.angleLabelY);
    drawRotatedText(calc::nearest32(off.x + left - LabelGap), calc::nearest32(py - off.y), text,
                    p.angleLabelY, s.FontSize(), p.labelsFont, p.labelsColor);
}

void ulxGraficoPrivate::verticalGridLine(float v, int index, double tolerance)
{
    if (outside(v, p.minGridX, p.maxGridX, tolerance) || !scale.drawableX(v))
        return;
    Surface &s = surface();
    const int top = p.topBorder;
    const int bottom = top + scale.plotHeight;
    const int px = scale.xToPixel(v);
    if (p.gridXOn)
        line(s, px, bottom, px, top, p.gridColor);
    if (p.gridStubXOn)
        line(s, px, bottom, px, bottom - TickLength, Black);
    if (!p.labelXOn)
        return;
    QString text;
    if (p.userLabelGridXOn) {
        if (index < 0 || index >= userLabelsX.size())
            lx::raise(lx::err::SubscriptOutOfRange,
                      QStringLiteral("Etichetta X inesistente: %1").arg(index));
        text = userLabelsX.at(index);
    } else {
        text = lx::format(lx::Variant(v), p.formatLabelX);
    }
    const calc::PointF off = calc::xLabelOffset(s.TextWidth(text), s.TextHeight(text), p.angleLabelX);
    drawRotatedText(calc::nearest32(off.x + px), calc::nearest32(bottom - off.y + LabelGap), text,
                    p.angleLabelX, s.FontSize(), p.labelsFont, p.labelsColor);
}

namespace {

float freeValue(const QList<float> &values, std::int32_t i)
{
    if (i < 0 || i >= values.size())
        lx::raise(lx::err::SubscriptOutOfRange, QStringLiteral("Valore di griglia inesistente: %1").arg(i));
    return values.at(i);
}

} // namespace

void ulxGraficoPrivate::drawGridLabelsTitles()
{
    Surface &s = surface();
    s.setDrawWidth(1);
    s.setDrawStyle(p.gridStyle);
    s.setFillStyle(lx::gfx::vbFSTransparent);
    s.setFontName(p.labelsFont);
    s.setFontSize(p.labelsSize);

    if (p.numStepGridX == 0 || p.numStepGridY == 0)
        lx::raise(lx::err::DivisionByZero);
    const float stepX = (p.maxGridX - p.minGridX) / float(p.numStepGridX);
    const float stepY = (p.maxGridY - p.minGridY) / float(p.numStepGridY);
    const int left = p.leftBorder;
    const int top = p.topBorder;
    const int right = left + scale.plotWidth;
    const int bottom = top + scale.plotHeight;

    // The grid values of one axis, each drawn with its label by gridLine(value, index, tolerance);
    // between linear grid values the minor lines are drawn dotted by minorLine(value). A linear
    // grid denser than the axis's pixels draws at most one line per pixel (gridStride,
    // minorDivisions): the count of steps stays as it is, only the lines that cannot be told apart
    // are left out; the indices run in 64 bits, as a count may be the largest 32-bit value.
    const auto axisGrid = [&](bool log, bool onValues, auto logStart, auto logEnd, std::int32_t numStep,
                              float minGrid, float step, const QList<float> &freeValues, bool gridOn,
                              std::int32_t numMinor, int pixels, auto &&gridLine, auto &&minorLine) {
        if (log && onValues) {
            for (std::int64_t i = 0; i <= numStep; ++i)
                gridLine(freeValue(freeValues, std::int32_t(i)), std::int32_t(i), 0.0);
        } else if (log) {
            const int last = calc::ceil16(logEnd) - 1;
            for (int e = calc::floor16(logStart); e <= last; ++e)
                for (int j = 1; j <= 10; ++j)
                    gridLine(float(std::pow(10.0, e) * j), j, 0.0);
        } else {
            const double tolerance = std::fabs(double(step)) * 1e-4;
            const std::int64_t stride = onValues ? 1 : calc::gridStride(numStep, pixels);
            const std::int64_t minor = stride > 1 ? 1 : calc::minorDivisions(numStep, numMinor, pixels);
            // Every stride-th value up to a full stride before the end, then the end itself, so that
            // no two lines drawn are closer than a stride.
            const auto next = [&](std::int64_t i) {
                if (i == numStep)
                    return i + 1;
                return i + 2 * stride <= numStep ? i + stride : std::int64_t(numStep);
            };
            for (std::int64_t i = 0; i <= numStep; i = next(i)) {
                const auto index = std::int32_t(i);
                const float v = onValues ? freeValue(freeValues, index) : minGrid + step * float(i);
                gridLine(v, index, onValues ? 0.0 : tolerance);
                if (gridOn && !onValues && i < numStep && minor > 1) {
                    s.setDrawStyle(lx::gfx::vbDot);
                    for (std::int64_t j = 1; j < minor; ++j)
                        minorLine(minGrid + step * float(i) + float(j) * step / float(minor));
                    s.setDrawStyle(p.gridStyle);
                }
            }
        }
    };

    axisGrid(scale.logY, p.gridYOnValues, scale.logStartY, scale.logEndY, p.numStepGridY, p.minGridY, stepY,
             freeValuesY, p.gridYOn, p.numStepMinorGridY, scale.plotHeight,
             [&](float v, int i, double tolerance) { horizontalGridLine(v, i, tolerance); },
             [&](float mv) {
                 const int py = scale.yToPixel(mv);
                 line(s, left, py, right, py, p.gridColor);
             });
    axisGrid(scale.logX, p.gridXOnValues, scale.logStartX, scale.logEndX, p.numStepGridX, p.minGridX, stepX,
             freeValuesX, p.gridXOn, p.numStepMinorGridX, scale.plotWidth,
             [&](float v, int i, double tolerance) { verticalGridLine(v, i, tolerance); },
             [&](float mv) {
                 const int px = scale.xToPixel(mv);
                 line(s, px, bottom, px, top, p.gridColor);
             });

    const int plotWidth = scale.plotWidth;
    const int plotHeight = scale.plotHeight;
    if (p.axisLabelXOn) {
        s.setFontSize(p.axisLabelXSize);
        const double w = s.TextWidth(p.axisLabelX);
        const double h = s.TextHeight(p.axisLabelX);
        int x = 0;
        switch (p.axisLabelXAlign) {
        case ealLeft: x = left; break;
        case ealCenter: x = calc::nearest32(plotWidth / 2.0 + left - w / 2.0); break;
        case ealRight: x = calc::nearest32(left + plotWidth - w); break;
        }
        const int y = calc::nearest32(top + plotHeight + p.bottomBorder - h - p.axisLabelXBottom);
        drawRotatedText(x, y, p.axisLabelX, 0.0, p.axisLabelXSize, p.axisLabelXFont, p.axisLabelXColor);
    }
    if (p.axisLabelYOn) {
        s.setFontSize(p.axisLabelYSize);
        const double w = s.TextWidth(p.axisLabelY);
        // An alignment outside the three places the title as ealLeft does.
        int y = top + plotHeight;
        if (p.axisLabelYAlign == ealCenter)
            y = calc::nearest32(plotHeight / 2.0 + top + w / 2.0);
        else if (p.axisLabelYAlign == ealRight)
            y = calc::nearest32(w + top);
        drawRotatedText(p.axisLabelYLeft, y, p.axisLabelY, 90.0, p.axisLabelYSize, p.axisLabelYFont,
                        p.axisLabelYColor);
    }
    s.setDrawStyle(lx::gfx::vbSolid);
    if (p.titleOn) {
        s.setFontName(p.titleFont);
        s.setFontSize(p.titleSize);
        const double w = s.TextWidth(p.titleText);
        int x = 0;
        switch (p.titleAlign) {
        case ealLeft: x = left; break;
        case ealCenter: x = calc::nearest32(plotWidth / 2.0 + left - w / 2.0); break;
        case ealRight: x = calc::nearest32(left + plotWidth - w); break;
        }
        drawRotatedText(x, p.titleTop, p.titleText, 0.0, p.titleSize, p.titleFont, p.titleColor);
    }
    // Tooltip texts are measured in the surface's font: leave the tooltip's font there.
    const QFont tipFont = toolTip->font();
    s.setFontName(tipFont.family());
    s.setFontSize(tipFont.pointSizeF() > 0 ? tipFont.pointSizeF() : 8.0);
}

void ulxGraficoPrivate::drawAxes()
{
    Surface &s = surface();
    const int left = p.leftBorder;
    const int top = p.topBorder;
    const int right = left + scale.plotWidth;
    const int bottom = top + scale.plotHeight;
    const auto arrow = [&](const QPolygon &head) {
        s.setFillColor(p.axisColor);
        s.setFillStyle(lx::gfx::vbFSSolid);
        s.polygon(head);
    };
    if (p.axisXOn && p.minGridY <= p.axisXAtY && p.axisXAtY <= p.maxGridY
        && scale.drawableY(p.axisXAtY)) {
        const int py = scale.yToPixel(p.axisXAtY);
        s.setForeColor(p.axisColor);
        line(s, left, py, right, py);
        if (p.arrowsOn)
            arrow(QPolygon({QPoint(right, py), QPoint(right - 10, py - 2), QPoint(right - 10, py + 2)}));
    }
    if (p.axisYOn && p.minGridX <= p.axisYAtX && p.axisYAtX <= p.maxGridX
        && scale.drawableX(p.axisYAtX)) {
        const int px = scale.xToPixel(p.axisYAtX);
        s.setForeColor(p.axisColor);
        line(s, px, bottom, px, top);
        if (p.arrowsOn)
            arrow(QPolygon({QPoint(px, top), QPoint(px - 2, top + 10), QPoint(px + 2, top + 10)}));
    }
    s.setDrawStyle(lx::gfx::vbSolid);
    s.setFillStyle(lx::gfx::vbFSTransparent);
}

void ulxGraficoPrivate::drawShadow(int l, int t, int r, int b)
{
    Surface &s = surface();
    static constexpr quint32 greys[] = {0xC0C0C0, 0x808080, 0x404040};
    for (int i = 0; i < 3; ++i)
        line(s, r, t + 3, r + 3 - i, b + 3 - i, greys[i], LineShape::FilledBox);
    for (int i = 0; i < 3; ++i)
        line(s, l + 3, b, r + 3 - i, b + 3 - i, greys[i], LineShape::FilledBox);
}

void ulxGraficoPrivate::drawShadowAndBorder()
{
    const RECT &r = scale.plot;
    if (p.shadow)
        drawShadow(r.Left, r.Top, r.Right, r.Bottom);
    Surface &s = surface();
    s.setFillStyle(lx::gfx::vbFSTransparent);
    line(s, r.Left, r.Top, r.Right, r.Bottom, p.borderColor, LineShape::Box);
}

void ulxGraficoPrivate::drawLegend()
{
    if (!p.legendOn)
        return;
    Surface &s = surface();
    int leftMargin = 3;
    int rightMargin = 2;
    if (!p.legendFrameOn) {
        if (p.legendAlign == ealLeft)
            leftMargin = 0;
        else if (p.legendAlign == ealRight)
            rightMargin = 0;
    }
    s.setFontName(p.labelsFont);
    s.setFontSize(p.labelsSize);
    QList<const clsDataSerie *> listed;
    double widest = 0.0;
    double rowHeight = 0.0;
    for (const DataSeriePtr &serie : std::as_const(series)) {
        if (!serie->Visible() || !serie->LegendTextVisible())
            continue;
        const double w = s.TextWidth(serie->LegendText());
        if (listed.isEmpty()) {
            widest = w;
            rowHeight = s.TextHeight(serie->LegendText());
        } else if (w > widest) {
            widest = w;
        }
        listed.append(serie.get());
    }
    if (listed.isEmpty())
        return;
    const int plotWidth = scale.plotWidth;
    const double frameWidth = leftMargin + widest + rightMargin + 11;
    const double frameHeight = listed.size() * (rowHeight - 2) + 2;
    int x = 0;
    switch (p.legendAlign) {
    case ealLeft: x = p.leftBorder; break;
    case ealCenter: x = calc::nearest32(plotWidth / 2.0 + p.leftBorder - frameWidth / 2.0); break;
    case ealRight: x = calc::nearest32(p.leftBorder + plotWidth - frameWidth); break;
    }
    const int y = calc::nearest32(p.topBorder + scale.plotHeight + p.bottomBorder - frameHeight
                                  - p.legendBottomBorder);
    if (p.legendFrameOn) {
        const int right = calc::nearest32(x + frameWidth);
        const int bottom = calc::nearest32(y + frameHeight);
        if (p.legendShadow)
            drawShadow(x, y, right, bottom);
        line(s, x, y, right, bottom, p.legendBackColor, LineShape::FilledBox);
        s.setFillStyle(lx::gfx::vbFSTransparent);
        line(s, x, y, right, bottom, p.legendBorderColor, LineShape::Box);
    }
    for (qsizetype row = 0; row < listed.size(); ++row) {
        const clsDataSerie *serie = listed.at(listed.size() - 1 - row);
        const double v = row * (rowHeight - 2);
        const int m = calc::nearest32(rowHeight / 2.0 + y + v);
        line(s, x + leftMargin, m - 1, x + leftMargin + 7, m + 1, serie->DataColor(),
             LineShape::FilledBox);
        drawRotatedText(x + leftMargin + 11, calc::nearest32(y + v), serie->LegendText(), 0.0,
                        p.labelsSize, p.labelsFont, Black);
    }
}

namespace {

// Draws the line through consecutive drawable nodes. With a solid one-pixel pen the segments
// that run down one pixel column are merged into one vertical line per run: the pixels set are
// exactly those of drawing every segment (each from its start up to, not including, its end).
void drawPolyline(Surface &s, const QList<POINTAPI> &pt, const std::vector<char> &drawable,
                  quint32 color, bool merge)
{
    const qsizetype n = pt.size();
    const auto segment = [&](qsizetype k) { return drawable[size_t(k)] && drawable[size_t(k + 1)]; };
    qsizetype k = 0;
    while (k + 1 < n) {
        if (!segment(k)) {
            ++k;
            continue;
        }
        const POINTAPI a = pt[k];
        const POINTAPI b = pt[k + 1];
        if (!merge || a.x != b.x) {
            line(s, a.x, a.y, b.x, b.y, color);
            ++k;
            continue;
        }
        // A run of vertical segments in column x, from node first to node last.
        const qsizetype first = k;
        std::int32_t lo = a.y;
        std::int32_t hi = a.y;
        while (k + 1 < n && drawable[size_t(k + 1)] && pt[k + 1].x == a.x) {
            ++k;
            lo = std::min(lo, pt[k].y);
            hi = std::max(hi, pt[k].y);
        }
        const qsizetype last = k;
        if (lo == hi)
            continue;     // only zero-length segments: nothing set
        // Every pixel from lo to hi is set by some segment, except perhaps the run's end, which
        // is only set when a segment passes it or starts there, or the next segment (which
        // leaves the column) starts there.
        const std::int32_t endY = pt[last].y;
        bool endSet = last + 1 < n && drawable[size_t(last + 1)];
        for (qsizetype i = first; !endSet && i < last; ++i) {
            const std::int32_t y0 = pt[i].y;
            const std::int32_t y1 = pt[i + 1].y;
            endSet = y0 != y1 && (y0 < y1 ? (endY >= y0 && endY < y1) : (endY <= y0 && endY > y1));
        }
        std::int32_t from = lo;
        std::int32_t to = hi;
        if (!endSet) {
            if (endY == lo)
                ++from;
            else
                --to;
        }
        line(s, a.x, from, a.x, to + 1, color);
    }
}

// A line to draw, in pixels.
struct Segment
{
    std::int32_t x1, y1, x2, y2;
};

// Asks the processor for the memory at p ahead of its use (to write when forWriting).
template<bool forWriting = false>
inline void prefetch(const void *p)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p, forWriting ? 1 : 0);
#else
    Q_UNUSED(p);
#endif
}

// On linear axes: every node to pixels (into out, with the same results and errors as
// ChartScale::toPixels) and, in the same pass, the lines that drawPolyline draws with merge on,
// in its order. Nothing is drawn here, so that an overflow raises before any drawing.
// A series of a million nodes is larger than the processor's caches, and the pass waits on
// memory: the nodes and pixels a few kilobytes ahead are asked for in advance (a third less
// time on this machine's 24 MB of nodes). Kept out of line: inlined in the drawing, the loop's
// state no longer fitted the registers.
Q_NEVER_INLINE std::vector<Segment> linearPolyline(const ChartScale &scale, const tNodePoint *nodes,
                                                   qsizetype n, POINTAPI *out)
{
    std::vector<Segment> lines;
    if (n <= 0)
        return lines;
    const double left = scale.plot.Left;
    const double bottom = scale.plot.Bottom;
    const double sx = scale.startX;
    const double sy = scale.startY;
    const double kx = scale.pixelsPerUnitX;
    const double ky = scale.pixelsPerUnitY;
    const auto toPixel = [&](qsizetype i) {
        std::int32_t px = 0;
        std::int32_t py = 0;
        if (!ChartScale::roundPixel(left + (nodes[i].sngX - sx) * kx, px))
            px = scale.xToPixel(nodes[i].sngX);        // raises the overflow
        if (!ChartScale::roundPixel(bottom - (nodes[i].sngY - sy) * ky, py))
            py = scale.yToPixel(nodes[i].sngY);
        return POINTAPI{px, py};
    };
    // The group of consecutive nodes in one pixel column: its first node, extent and last node.
    POINTAPI prev = toPixel(0);
    out[0] = prev;
    qsizetype first = 0;
    std::int32_t lo = prev.y;
    std::int32_t hi = prev.y;
    constexpr qsizetype Ahead = 128;   // nodes: 3 kB ahead, found best between 64 and 256
    for (qsizetype i = 1; i < n; ++i) {
        const qsizetype next = std::min(i + Ahead, n - 1);
        prefetch(nodes + next);
        prefetch<true>(out + next);
        const POINTAPI p = toPixel(i);
        out[i] = p;
        if (p.x == prev.x) {
            lo = std::min(lo, p.y);
            hi = std::max(hi, p.y);
            prev = p;
            continue;
        }
        // The group ends with a node that a segment leaves from: all of lo to hi is set.
        if (lo != hi)
            lines.push_back({prev.x, lo, prev.x, hi + 1});
        lines.push_back({prev.x, prev.y, p.x, p.y});
        prev = p;
        first = i;
        lo = p.y;
        hi = p.y;
    }
    if (lo != hi) {
        // The last group: its end is set only when a segment of the group passes it or starts
        // there.
        const qsizetype last = n - 1;
        const std::int32_t endY = out[last].y;
        bool endSet = false;
        for (qsizetype i = first; !endSet && i < last; ++i) {
            const std::int32_t y0 = out[i].y;
            const std::int32_t y1 = out[i + 1].y;
            endSet = y0 != y1 && (y0 < y1 ? (endY >= y0 && endY < y1) : (endY <= y0 && endY > y1));
        }
        std::int32_t from = lo;
        std::int32_t to = hi;
        if (!endSet) {
            if (endY == lo)
                ++from;
            else
                --to;
        }
        lines.push_back({prev.x, from, prev.x, to + 1});
    }
    return lines;
}

} // namespace

void ulxGraficoPrivate::drawCurrentSerie()
{
    Surface &s = surface();
    const SerieCache &c = cache;
    const RECT &r = scale.plot;
    s.setClipRect(QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)));

    // Pixel positions: a coordinate that a logarithmic axis cannot take keeps its old pixel.
    const qsizetype n = c.nodes.size();
    // The series' own buffer is written in place when nobody else holds it (a host's copy from
    // GetData keeps its values: writing then copies).
    clsDataSerie *owner = currentIndex >= 1 && currentIndex <= series.size()
                              ? series.at(currentIndex - 1).get() : nullptr;
    QList<POINTAPI> pic;
    if (owner)
        pic = std::move(owner->m_picture);
    else
        pic = c.picture;
    cache.picture = QList<POINTAPI>();
    pic.resize(n);
    const bool merge = c.dataThickness == 1
                       && (c.dataStyle == lx::gfx::vbSolid || c.dataStyle == lx::gfx::vbInsideSolid);
    // On linear axes every node is drawable and, for a merged line, the conversion and the
    // merging go in one pass.
    const bool linear = !scale.logX && !scale.logY;
    const bool fused = linear && merge && !c.histogram;
    std::vector<char> drawable;
    std::vector<Segment> merged;
    try {
        if (fused) {
            merged = linearPolyline(scale, c.nodes.constData(), n, pic.data());
            if (c.filledUnderY || c.markersOn)
                drawable.assign(size_t(n), char(1));
        } else {
            drawable.assign(size_t(n), char(0));
            scale.toPixels(c.nodes.constData(), n, pic.data(), drawable.data());
        }
    } catch (...) {
        if (owner)
            owner->m_picture = pic;
        cache.picture = pic;
        throw;
    }
    if (owner)
        owner->setPicturePoints(pic);
    cache.picture = pic;

    if (!c.histogram && c.filledUnderY) {
        s.setFillColor(c.fillColorUnderY);
        s.setFillStyle(lx::gfx::vbFSSolid);
        s.setForeColor(c.fillColorUnderY);
        for (qsizetype i = 0; i + 1 < n; ++i) {
            if (!drawable[size_t(i)] || !drawable[size_t(i + 1)])
                continue;
            s.polygon(QPolygon({QPoint(pic[i].x, pic[i].y), QPoint(pic[i].x, r.Bottom),
                                QPoint(pic[i + 1].x, r.Bottom), QPoint(pic[i + 1].x, pic[i + 1].y)}));
        }
        drawGridLabelsTitles();
        drawAxes();
    }

    s.setDrawStyle(c.dataStyle);
    s.setDrawWidth(c.dataThickness);

    // Nodes that can be drawn; bars and markers are drawn on these only.
    std::vector<qsizetype> shown;
    if (c.histogram || c.markersOn) {
        shown.reserve(size_t(n));
        for (qsizetype i = 0; i < n; ++i)
            if (drawable[size_t(i)])
                shown.push_back(i);
    }

    if (c.histogram) {
        s.setDrawWidth(1);
        s.setFillColor(c.fillColorUnderY);
        s.setFillStyle(lx::gfx::vbFSSolid);
        const int base = scale.yToPixel(c.yBaseHist);
        const size_t m = shown.size();
        std::int32_t previousRight = 0;
        for (size_t k = 0; k < m; ++k) {
            const POINTAPI at = pic[shown[k]];
            std::int32_t left = at.x - c.halfHistWidth;
            std::int32_t right = at.x + c.halfHistWidth;
            // A single node has no spacing to fit to: its bar keeps the fixed half width.
            if (c.histAutoFit && m > 1) {
                left = k == 0 ? calc::nearest32((3.0 * at.x - pic[shown[1]].x) / 2.0) : previousRight;
                if (k + 1 < m)
                    right = calc::nearest32((double(at.x) + pic[shown[k + 1]].x) / 2.0);
                else if (left <= r.Right)
                    right = calc::nearest32(2.0 * at.x - left);
                else
                    right = calc::nearest32((double(at.x) + r.Right) / 2.0);
                previousRight = right;
                left = calc::nearest32(double(c.histRatioWidth) * (left - at.x) + at.x);
                right = calc::nearest32(double(c.histRatioWidth) * (right - at.x) + at.x);
            }
            line(s, left, at.y, right, base, c.fillColorUnderY, LineShape::FilledBox);
            line(s, left, at.y, right, base, c.dataColor, LineShape::Box);
        }
    } else if (fused) {
        for (const Segment &g : merged)
            line(s, g.x1, g.y1, g.x2, g.y2, c.dataColor);
    } else {
        drawPolyline(s, pic, drawable, c.dataColor, merge);
    }

    if (c.markersOn) {
        s.setDrawWidth(1);
        s.setFillStyle(lx::gfx::vbFSSolid);
        s.setFillColor(c.markersFill ? c.dataColor : White);
        s.setForeColor(c.dataColor);
        const int size = c.markersSize;
        // A marker drawn again at the same pixel covers the earlier one completely: only the
        // last marker at each position is drawn, and none that lies wholly outside the clip.
        const QRect reach = s.clipRect().adjusted(-std::abs(size) - 1, -std::abs(size) - 1,
                                                  std::abs(size) + 1, std::abs(size) + 1);
        std::vector<bool> taken(size_t(std::max(0, reach.width())) * size_t(std::max(0, reach.height())), false);
        std::vector<qsizetype> marked;
        for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
            if (!c.nodes[*it].blnVisibleMarker)
                continue;
            const POINTAPI at = pic[*it];
            if (!reach.contains(at.x, at.y))
                continue;
            const size_t cell = size_t(at.y - reach.top()) * size_t(reach.width()) + size_t(at.x - reach.left());
            if (taken[cell])
                continue;
            taken[cell] = true;
            marked.push_back(*it);
        }
        for (auto it = marked.rbegin(); it != marked.rend(); ++it) {
            const int x = pic[*it].x;
            const int y = pic[*it].y;
            switch (c.markersStyle) {
            case emkCircle:
                s.Circle(x, y, size, c.dataColor);
                break;
            case emkSquare:
                line(s, x - size, y - size, x + size, y + size, c.dataColor, LineShape::Box);
                break;
            case emkDiamond:
                s.polygon(QPolygon({QPoint(x - size, y), QPoint(x, y + size), QPoint(x + size, y),
                                    QPoint(x, y - size)}));
                break;
            case emkCross:
                line(s, x - size, y, x + size, y, c.dataColor);
                line(s, x, y - size, x, y + size, c.dataColor);
                break;
            case emkDiagonalCross:
                line(s, x - size, y - size, x + size, y + size, c.dataColor);
                line(s, x - size, y + size, x + size, y - size, c.dataColor);
                break;
            }
        }
    }

    s.setDrawWidth(1);
    s.setDrawStyle(lx::gfx::vbSolid);
    s.setFillStyle(lx::gfx::vbFSTransparent);
    s.resetClip();
    drawShadowAndBorder();
}

} // namespace LxChart
