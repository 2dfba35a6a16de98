// Free drawing on ulxGrafico in model coordinates: lines, circles, polygons and texts drawn at
// once on the surface, unclipped, until the next background drawing.
#include "chart/chartmath.h"
#include "chart/chartmouse_p.h"
#include "chart/ulxgrafico_p.h"

#include "platform/core/error.h"
#include "platform/core/variant.h"
#include "platform/gfx/olecolor.h"

#include <QPolygon>

#include <optional>

namespace LxChart {

namespace {

constexpr int InvalidPropertyValue = 380;

// Accepts any colour that isValidOleColor resolves; the message carries the number as it was
// given.
void checkColor(quint32 color)
{
    if (!lx::gfx::isValidOleColor(color))
        lx::raise(InvalidPropertyValue, QStringLiteral("Colore non valido: %1").arg(color));
}

// The pen arguments are checked before anything changes, so that a bad one leaves the surface
// as it was (error 380, as the surface's own setters).
void checkPen(std::int16_t thickness, std::int16_t style)
{
    // There is only a lower bound: any thickness from 1 upwards passes.
    if (thickness < 1)
        lx::raise(InvalidPropertyValue, QStringLiteral("Spessore non valido: %1").arg(thickness));
    if (style < lx::gfx::vbSolid || style > lx::gfx::vbInsideSolid)
        lx::raise(InvalidPropertyValue, QStringLiteral("Stile della linea non valido: %1").arg(style));
}

// Puts width, style and fill style back to 1, solid and transparent after a trace that changed
// them, so later drawing does not inherit the trace's pen.
void restorePen(lx::gfx::Surface &s)
{
    s.setDrawWidth(1);
    s.setDrawStyle(lx::gfx::vbSolid);
    s.setFillStyle(lx::gfx::vbFSTransparent);
}

} // namespace

std::optional<QPoint> ulxGraficoPrivate::tracePoint(double x, double y) const
{
    // A point that cannot be placed (the scale is invalid, or the value is non-positive on a
    // logarithmic axis) yields nullopt, so the trace methods draw nothing instead of raising error
    // 5. An overflowing pixel still raises.
    if (!scale.valid || !scale.drawableX(x) || !scale.drawableY(y))
        return std::nullopt;
    return QPoint(scale.xToPixel(x), scale.yToPixel(y));
}

void ulxGrafico::TraceLine(float vsngX1, float vsngY1, float vsngX2, float vsngY2,
                           quint32 vlngColor, std::int16_t vintThickness, std::int16_t vintStyle)
{
    // All argument checks come before syncSize and before any surface change, so a bad argument
    // leaves the surface untouched.
    checkPen(vintThickness, vintStyle);
    checkColor(vlngColor);
    // Brings the plot rectangle and the scale up to the control's current size before the points
    // are transformed.
    d->syncSize();
    const auto a = d->tracePoint(vsngX1, vsngY1);
    const auto b = d->tracePoint(vsngX2, vsngY2);
    // If either end cannot be placed, the whole line is dropped without an error.
    if (!a || !b)
        return;
    lx::gfx::Surface &s = d->surface();
    // Traces are drawn over the whole surface, past the plot borders.
    s.resetClip();
    s.setDrawWidth(vintThickness);
    s.setDrawStyle(vintStyle);
    s.Line(a->x(), a->y(), b->x(), b->y(), vlngColor);
    // Line uses no fill, so only width and style are put back.
    s.setDrawWidth(1);
    s.setDrawStyle(lx::gfx::vbSolid);
}

void ulxGrafico::TraceCircle(float vsngXCenter, float vsngYCenter, std::int32_t vlngRadiusPic,
                             quint32 vlngColor, std::int16_t vintThickness,
                             std::int16_t vintStyle, bool vblnFilled, quint32 vlngFillColor)
{
    checkPen(vintThickness, vintStyle);
    checkColor(vlngColor);
    if (vblnFilled)
        checkColor(vlngFillColor);
    d->syncSize();
    const auto c = d->tracePoint(vsngXCenter, vsngYCenter);
    // The radius is in pixels, not data units; a radius below 1 draws nothing.
    if (!c || vlngRadiusPic < 1)
        return;
    lx::gfx::Surface &s = d->surface();
    s.resetClip();
    if (vblnFilled)
        s.setFillColor(vlngFillColor);
    s.setDrawWidth(vintThickness);
    s.setDrawStyle(vintStyle);
    if (vblnFilled)
        s.setFillStyle(lx::gfx::vbFSSolid);
    s.Circle(c->x(), c->y(), vlngRadiusPic, vlngColor);
    restorePen(s);
}

void ulxGrafico::TracePolygon(const lx::Variant &rudtVert, std::int16_t vintThickness,
                              std::int16_t vintStyle, bool vblnFilled, quint32 vlngFillColor)
{
    checkPen(vintThickness, vintStyle);
    if (vblnFilled)
        checkColor(vlngFillColor);
    const lx::Array *a = rudtVert.arrayValue();
    // Row 0 holds X and row 1 holds Y, and the second dimension runs over the vertices; rows
    // beyond 1 are ignored. Example: three vertices need an array (0 To 1, 0 To 2).
    if (!a || a->dimensions() != 2 || a->lbound(1) != 0 || a->ubound(1) < 1 || a->lbound(2) != 0)
        lx::raise(lx::err::SubscriptOutOfRange,
                  QStringLiteral("I vertici devono essere una matrice (0 To 1, 0 To n)"));
    d->syncSize();
    QPolygon vertices;
    for (int i = 0; i <= a->ubound(2); ++i) {
        const auto v = d->tracePoint(a->at({0, i}).toDouble(), a->at({1, i}).toDouble());
        // One vertex that cannot be placed drops the whole polygon. Nothing has been drawn yet, so
        // the surface is unchanged.
        if (!v)
            return;
        vertices << *v;
    }
    lx::gfx::Surface &s = d->surface();
    s.resetClip();
    if (vblnFilled)
        s.setFillColor(vlngFillColor);
    s.setDrawWidth(vintThickness);
    s.setDrawStyle(vintStyle);
    if (vblnFilled)
        s.setFillStyle(lx::gfx::vbFSSolid);
    // The outline is the surface's foreground colour of the moment.
    s.polygon(vertices);
    restorePen(s);
}

void ulxGrafico::TraceText(const QString &vstrText, float vsngX, float vsngY, float vsngAngle,
                           quint32 vlngColor, std::int16_t vintSize, const QString &vstrFont,
                           std::int16_t vintAlignText, bool vblnFramed, quint32 vlngFrameColor,
                           std::int16_t vintFrameThickness, bool vblnFrameFilled,
                           quint32 vlngFrameFillColor)
{
    // Unlike the pen arguments, a bad alignment raises error 5, not 380.
    if (vintAlignText < ealLeftTop || vintAlignText > ealRightBottom)
        lx::raise(lx::err::InvalidCall,
                  QStringLiteral("Allineamento del testo non valido: %1").arg(vintAlignText));
    checkColor(vlngColor);
    if (vblnFramed) {
        // Only the frame thickness needs checking here, since the style passed is always in range.
        checkPen(vintFrameThickness, lx::gfx::vbSolid);
        checkColor(vlngFrameColor);
        if (vblnFrameFilled)
            checkColor(vlngFrameFillColor);
    }
    d->syncSize();
    const auto anchor = d->tracePoint(vsngX, vsngY);
    if (!anchor)
        return;
    lx::gfx::Surface &s = d->surface();
    // The size first: a bad one (error 380) then leaves the font name as it was. An empty name
    // keeps the surface's font, for measuring as for drawing.
    s.setFontSize(vintSize);
    if (!vstrFont.isEmpty())
        s.setFontName(vstrFont);
    // Measured with the size and font just set, so the placement matches the text as it is drawn.
    const double w = s.TextWidth(vstrText);
    const double h = s.TextHeight(vstrText);
    // placeText receives the axis factors as they stand. On a logarithmic axis these come from the
    // last linear computation, or are 0.
    const auto placed = mouse::placeText(anchor->x(), anchor->y(), w, h, vintSize, vsngAngle,
                                         d->scale.pixelsPerUnitX, d->scale.pixelsPerUnitY,
                                         vintAlignText);
    Q_ASSERT(placed);
    s.resetClip();
    // The frame is drawn first, so the text is drawn over it.
    if (vblnFramed) {
        s.setDrawWidth(vintFrameThickness);
        s.setForeColor(vlngFrameColor);
        if (vblnFrameFilled) {
            s.setFillColor(vlngFrameFillColor);
            s.setFillStyle(lx::gfx::vbFSSolid);
        }
        s.polygon(placed->frame);
        s.setDrawWidth(1);
        // The foreground goes back to 0, the value the constructor gives the surface.
        s.setForeColor(0);
        s.setFillStyle(lx::gfx::vbFSTransparent);
    }
    d->drawRotatedText(placed->topLeft.x(), placed->topLeft.y(), vstrText, placed->angle,
                       vintSize, vstrFont, vlngColor);
}

} // namespace LxChart
