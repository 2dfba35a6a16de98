// The mouse over ulxGrafico: crosshair and snap markers in exclusive-or, the node and segment
// tests, the tooltip box, the coordinate trap and the selection of a series by a click.
#include "chart/chartmouse_p.h"
#include "chart/chartmath.h"
#include "chart/ulxgrafico_p.h"

#include "platform/core/error.h"
#include "platform/core/format.h"
#include "platform/core/variant.h"
#include "platform/gfx/olecolor.h"

#include <QLoggingCategory>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace LxChart {

Q_LOGGING_CATEGORY(lcChartMouse, "lx.chart.mouse")

namespace mouse {

std::optional<qsizetype> nodeHit(const QList<POINTAPI> &points, int x, int y)
{
    for (qsizetype i = 0; i < points.size(); ++i) {
        const POINTAPI &p = points.at(i);
        if (std::abs(std::int64_t(x) - p.x) <= NodeTolerance
            && std::abs(std::int64_t(y) - p.y) <= NodeTolerance)
            return i;
    }
    return std::nullopt;
}

bool nearSegment(POINTAPI a, POINTAPI b, int px, int py, int tolerance)
{
    const double x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y;
    const double dx = x2 - x1;
    const double dy = y1 - y2;
    const double l = dx * dx + dy * dy;
    if (l == 0.0)
        return false;
    const double c = y2 * x1 - y1 * x2;
    const double footX = std::nearbyint((dx * dx * px - dx * dy * py - dy * c) / l);
    const double footY = std::nearbyint((dy * dy * py - dx * dy * px - dx * c) / l);
    if (footX < std::min(x1, x2) || footX > std::max(x1, x2) || footY < std::min(y1, y2)
        || footY > std::max(y1, y2))
        return false;
    return std::abs(c + dx * py + dy * px) / std::sqrt(l) <= tolerance;
}

std::optional<qsizetype> segmentHit(const QList<POINTAPI> &points, int x, int y, int tolerance)
{
    for (qsizetype i = 0; i + 1 < points.size(); ++i)
        if (nearSegment(points.at(i), points.at(i + 1), x, y, tolerance))
            return i;
    return std::nullopt;
}

QString tipLine(const QString &prefix, float value, const QString &pattern, const QString &suffix)
{
    return prefix + u' ' + lx::format(lx::Variant(value), pattern) + u' ' + suffix;
}

QPoint tipPosition(int px, int py, QSize box, QSize surface)
{
    int left = px + TipOffset;
    if (left + box.width() > surface.width())
        left -= left + box.width() - surface.width();
    int top = py + TipOffset;
    if (top + box.height() > surface.height())
        top = py - TipOffset - box.height();
    return {left, top};
}

namespace {

// The four corners of a box of half sizes hw, hh around its centre, Y up, rotated by the angle:
// bottom left, bottom right, top right, top left.
std::array<calc::PointF, 4> corners(double hw, double hh, int angle)
{
    return {calc::rotate(-hw, -hh, angle), calc::rotate(hw, -hh, angle),
            calc::rotate(hw, hh, angle), calc::rotate(-hw, hh, angle)};
}

calc::PointF mid(calc::PointF a, calc::PointF b)
{
    return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
}

std::optional<calc::PointF> alignmentPoint(const std::array<calc::PointF, 4> &c, int align)
{
    const calc::PointF bl = c[0], br = c[1], tr = c[2], tl = c[3];
    switch (align) {
    case ealLeftTop: return tl;
    case ealLeftCenter: return mid(tl, bl);
    case ealLeftBottom: return bl;
    case ealCenterTop: return mid(tl, tr);
    case ealCenterCenter: return calc::PointF{};
    case ealCenterBottom: return mid(bl, br);
    case ealRightTop: return tr;
    case ealRightCenter: return mid(tr, br);
    case ealRightBottom: return br;
    default: return std::nullopt;
    }
}

} // namespace

std::optional<TextPlacement> placeText(double px, double py, double w, double h, double size,
                                       double degrees, double sx, double sy, int align)
{
    const double hw = w / 2.0;
    double hh = h / 2.0;
    if (calc::nearest32(degrees) % 90 != 0)
        hh += size / 6.0;
    TextPlacement out;
    out.angle = calc::pictureAngle(degrees, sx, sy);

    const auto text = corners(hw, hh, out.angle);
    const auto a = alignmentPoint(text, align);
    if (!a)
        return std::nullopt;
    out.topLeft = QPoint(calc::nearest32(px + text[3].x - a->x),
                         calc::nearest32(py - (text[3].y - a->y)));

    const auto frame = corners(hw + 2.0, h / 2.0 + 2.0, out.angle);
    const calc::PointF fa = *alignmentPoint(frame, align);
    const double rx = calc::nearest32(px + frame[3].x - fa.x);
    const double ry = calc::nearest32(py - (frame[3].y - fa.y));
    for (const calc::PointF &v : frame)
        out.frame << QPoint(calc::nearest32(rx + v.x - frame[3].x),
                            calc::nearest32(ry - (v.y - frame[3].y)));
    return out;
}

} // namespace mouse

using namespace mouse;

// --- the widget glue ---------------------------------------------------------------------------

void ulxGraficoPrivate::setupMouse()
{
    toolTip->setFrameShape(QFrame::Box);
    toolTip->setLineWidth(1);
    toolTip->document()->setDocumentMargin(2);
    toolTip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    toolTip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    toolTip->setLineWrapMode(QPlainTextEdit::NoWrap);
    toolTip->setFocusPolicy(Qt::NoFocus);
    toolTip->setAttribute(Qt::WA_TransparentForMouseEvents);
    QObject::connect(pictureBox, &lx::gfx::PictureBox::MouseMove, q,
                     [this](int, int, double x, double y) { mouseMoved(x, y); });
    QObject::connect(pictureBox, &lx::gfx::PictureBox::MouseDown, q,
                     [this](int, int, double x, double y) { mousePressed(x, y); });
    QObject::connect(pictureBox, &lx::gfx::PictureBox::DblClick, q,
                     [this] { Q_EMIT q->DblClick(); });
}

// Draws the marks with a solid one-pixel pen, unfilled and unclipped, so that the erasing
// drawing covers exactly the same pixels whatever the drawing between the two left behind.
template<typename F>
static void withMarkPen(lx::gfx::Surface &s, F draw)
{
    const int width = s.DrawWidth();
    const int style = s.DrawStyle();
    const int fill = s.FillStyle();
    const QRect clip = s.clipRect();
    s.setDrawWidth(1);
    s.setDrawStyle(lx::gfx::vbSolid);
    s.setFillStyle(lx::gfx::vbFSTransparent);
    s.resetClip();
    draw();
    // No clip in force reads as the whole picture: leave none, so that a later resize is not
    // clipped to the old size.
    if (clip == QRect(QPoint(0, 0), s.size()))
        s.resetClip();
    else
        s.setClipRect(clip);
    s.setFillStyle(fill);
    s.setDrawStyle(style);
    s.setDrawWidth(width);
}

void ulxGraficoPrivate::drawCrossHair(QPoint at)
{
    lx::gfx::Surface &s = surface();
    const RECT &r = scale.plot;
    withMarkPen(s, [&] {
        s.Line(at.x(), r.Top, at.x(), r.Bottom, MarkColor);
        s.Line(r.Left, at.y(), r.Right, at.y(), MarkColor);
    });
}

void ulxGraficoPrivate::drawMarker(QPoint at, MarkerForm form)
{
    lx::gfx::Surface &s = surface();
    const int x = at.x(), y = at.y(), h = MarkerHalfSize;
    withMarkPen(s, [&] {
        if (form == MarkerForm::Box) {
            s.Line(x - h, y - h, x + h, y + h, MarkColor, lx::gfx::LineShape::Box);
            return;
        }
        s.Line(x - h, y - h, x + h, y - h, MarkColor);
        s.Line(x - h, y + h, x + h, y + h, MarkColor);
        s.Line(x - h, y - h, x + h, y + h, MarkColor);
        s.Line(x - h, y + h, x + h, y - h, MarkColor);
    });
}

void ulxGraficoPrivate::moveCrossHair(QPoint to)
{
    if (!mouseState.crossShown)
        return;
    drawCrossHair(mouseState.last);
    drawCrossHair(to);
}

void ulxGraficoPrivate::showToolTip(QPoint at, float vx, float vy)
{
    lx::gfx::Surface &s = surface();
    const QString line1 = tipLine(p.toolTipPrefixX, vx, p.toolTipFormatX, p.toolTipSuffixX);
    const QString line2 = tipLine(p.toolTipPrefixY, vy, p.toolTipFormatY, p.toolTipSuffixY);
    // Measured in the box's own font, which the background drawing also leaves on the surface.
    const QString oldName = s.FontName();
    const double oldSize = s.FontSize();
    const QFont font = toolTip->font();
    s.setFontName(font.family());
    s.setFontSize(font.pointSizeF() > 0 ? font.pointSizeF() : 8.0);
    const double widest = std::max(s.TextWidth(line1), s.TextWidth(line2));
    const double high = s.TextHeight(line1) + s.TextHeight(line2);
    s.setFontName(oldName);
    s.setFontSize(oldSize);
    const QSize box(calc::nearest32(widest + TipPadding), calc::nearest32(high + TipPadding));
    const QPoint topLeft = tipPosition(at.x(), at.y(), box, s.size());

    QPalette pal = toolTip->palette();
    pal.setColor(QPalette::Base, lx::gfx::oleColor(p.toolTipBackColor));
    pal.setColor(QPalette::Text, Qt::black);
    toolTip->setPalette(pal);
    toolTip->setPlainText(line1 + u'\n' + line2);
    toolTip->setGeometry(QRect(topLeft, box));
    toolTip->show();
    toolTip->raise();
    p.currentX = vx;
    p.currentY = vy;
}

bool ulxGraficoPrivate::nodeTest(QPoint at)
{
    const QList<POINTAPI> &pic = cache.picture;
    const qsizetype n = std::min(pic.size(), cache.nodes.size());
    const auto hit = nodeHit(pic.first(n), at.x(), at.y());
    if (!hit)
        return false;
    const QPoint node(pic.at(*hit).x, pic.at(*hit).y);
    if (node != at) {
        drawMarker(node, MarkerForm::Box);
        mouseState.markerShown = true;
        mouseState.form = MarkerForm::Box;
        moveCrossHair(node);
        mouseState.last = node;
    }
    const tNodePoint &v = cache.nodes.at(*hit);
    showToolTip(node, float(v.sngX), float(v.sngY));
    return true;
}

bool ulxGraficoPrivate::segmentTest(QPoint at)
{
    const QList<POINTAPI> &pic = cache.picture;
    const qsizetype n = std::min(pic.size(), cache.nodes.size());
    const auto hit = segmentHit(pic.first(n), at.x(), at.y(), SegmentTolerance);
    if (!hit)
        return false;
    const qsizetype i = *hit;
    const tNodePoint &a = cache.nodes.at(i);
    const tNodePoint &b = cache.nodes.at(i + 1);
    const tModelRect segment{float(a.sngX), float(a.sngY), float(b.sngX), float(b.sngY)};
    const POINTAPI pa = pic.at(i), pb = pic.at(i + 1);
    float vx = 0.0f, vy = 0.0f;
    QPoint snapped;
    if (std::abs(double(pb.x) - pa.x) < std::abs(double(pb.y) - pa.y)) {
        vy = float(scale.pixelToY(at.y()));
        vx = calc::interpolate(segment, scale.logX, scale.logY, calc::Direction::YToX, vy);
        snapped = QPoint(scale.xToPixel(vx), at.y());
    } else {
        vx = float(scale.pixelToX(at.x()));
        vy = calc::interpolate(segment, scale.logX, scale.logY, calc::Direction::XToY, vx);
        snapped = QPoint(at.x(), scale.yToPixel(vy));
    }
    showToolTip(snapped, vx, vy);
    drawMarker(snapped, MarkerForm::Hourglass);
    mouseState.markerShown = true;
    mouseState.form = MarkerForm::Hourglass;
    moveCrossHair(snapped);
    mouseState.last = snapped;
    return true;
}

void ulxGraficoPrivate::trackMouse(QPoint at)
{
    if (drawn) {
        // The background drawing wiped the marks: nothing to erase.
        toolTip->hide();
        mouseState.markerShown = false;
        mouseState.crossShown = false;
        drawn = false;
    }
    if (mouseState.markerShown) {
        drawMarker(mouseState.last, mouseState.form);
        mouseState.markerShown = false;
    }
    // Erased even when CrossHairOn was switched off meanwhile, so that no line is left behind.
    if (mouseState.crossShown) {
        drawCrossHair(mouseState.last);
        mouseState.crossShown = false;
    }
    mouseState.last = at;

    const RECT &r = scale.plot;
    if (!scale.valid || at.x() < r.Left || at.x() > r.Right || at.y() < r.Top
        || at.y() > r.Bottom) {
        toolTip->hide();
        return;
    }
    if (p.crossHairOn) {
        drawCrossHair(at);
        mouseState.crossShown = true;
    }
    bool found = false;
    if (!series.isEmpty()) {
        if (p.toolTipOnNodes) {
            found = nodeTest(at);
            if (!found && !p.toolTipInterp && !p.toolTipOverArea)
                toolTip->hide();
        }
        if (!found && !cache.histogram && p.toolTipInterp) {
            found = segmentTest(at);
            if (!found && !p.toolTipOverArea)
                toolTip->hide();
        }
    }
    if (found)
        return;
    if (p.toolTipOverArea) {
        showToolTip(at, float(scale.pixelToX(at.x())), float(scale.pixelToY(at.y())));
    } else if (p.enableCoordTrap) {
        p.currentX = float(scale.pixelToX(at.x()));
        p.currentY = float(scale.pixelToY(at.y()));
    }
}

void ulxGraficoPrivate::mouseMoved(double x, double y)
{
    lx::gfx::Surface &s = surface();
    const QPointF px = s.toPixelF(x, y);
    const QPoint at(calc::nearest32(px.x()), calc::nearest32(px.y()));
    s.setDrawMode(lx::gfx::vbXorPen);
    try {
        trackMouse(at);
    } catch (const lx::Error &e) {
        // No caller to report to: a pixel beyond range on a logarithmic axis ends this move.
        qCWarning(lcChartMouse) << "mouse move:" << e.Description();
    }
    s.setDrawMode(lx::gfx::vbCopyPen);
    Q_EMIT q->MouseMove();
}

void ulxGraficoPrivate::mousePressed(double x, double y)
{
    const QPointF px = surface().toPixelF(x, y);
    const int ix = calc::nearest32(px.x()), iy = calc::nearest32(px.y());
    qint32 selected = 0;
    for (qsizetype i = 0; i < series.size() && selected == 0; ++i) {
        const clsDataSerie &serie = *series.at(i);
        if (serie.Visible() && segmentHit(serie.picturePoints(), ix, iy, SegmentTolerance))
            selected = qint32(i + 1);
    }
    Q_EMIT q->OnSerieSelect(selected);
}

} // namespace LxChart
