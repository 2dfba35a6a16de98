// Not API: the geometry of the chart's mouse handling and free drawing (hit tests, tooltip
// text and placement, text placement), as pure functions, and the mouse state kept between moves.
#pragma once

#include "chart/chartdefs.h"
#include "chart/lxchart_export.h"

#include <QList>
#include <QPoint>
#include <QPolygon>
#include <QSize>
#include <QString>

#include <array>
#include <optional>

namespace LxChart::mouse {

inline constexpr int NodeTolerance = 10;     // pixels, in X and in Y, edges included
inline constexpr int SegmentTolerance = 7;   // pixels from the segment
inline constexpr int MarkerHalfSize = 5;
inline constexpr int TipOffset = 10;         // the tooltip box stands this far from its point
inline constexpr int TipPadding = 6;         // added to the widest line (3 pixels a side)
inline constexpr quint32 MarkColor = 0xFFFF; // yellow, drawn in exclusive-or

enum class MarkerForm { Box, Hourglass };

// What the mouse has left on the picture: erased by drawing it again in exclusive-or.
struct MouseState
{
    QPoint last;                       // the last marked point
    bool markerShown = false;
    MarkerForm form = MarkerForm::Box;
    bool crossShown = false;
};

// The index of the first picture point within NodeTolerance of (x, y) in both directions;
// none for an empty list.
[[nodiscard]] LXCHART_EXPORT std::optional<qsizetype> nodeHit(const QList<POINTAPI> &points,
                                                               int x, int y);
// Whether (px, py) is near the segment a-b: the foot of the perpendicular (rounded to whole
// pixels) lies in the segment's bounding box, edges included, and the distance is at most
// tolerance. A segment of length 0 is never near.
[[nodiscard]] LXCHART_EXPORT bool nearSegment(POINTAPI a, POINTAPI b, int px, int py,
                                              int tolerance);
// The index i of the first segment (points i, i + 1) near (x, y); none for fewer than two points.
[[nodiscard]] LXCHART_EXPORT std::optional<qsizetype> segmentHit(const QList<POINTAPI> &points,
                                                                  int x, int y, int tolerance);

// One tooltip line: prefix, a blank, the formatted value, a blank, suffix.
[[nodiscard]] LXCHART_EXPORT QString tipLine(const QString &prefix, float value,
                                             const QString &pattern, const QString &suffix);
// The top-left corner of a tooltip box of the given size for the point (px, py) on a surface:
// TipOffset right and below, moved left to end at the right edge, or put above the point when
// it would pass the bottom edge.
[[nodiscard]] LXCHART_EXPORT QPoint tipPosition(int px, int py, QSize box, QSize surface);

// Where a free text goes: its top-left point and picture angle, and the four corners of its
// frame (bottom left, bottom right, top right, top left). None for an alignment outside 0 to 8.
struct TextPlacement
{
    QPoint topLeft;
    int angle = 0;      // whole degrees on the picture, counter-clockwise
    QPolygon frame;
};
// (px, py): the anchor in pixels; w, h: the measured text; size: the font size in points;
// degrees: the angle in model space; sx, sy: the pixels per unit of the axes.
[[nodiscard]] LXCHART_EXPORT std::optional<TextPlacement>
placeText(double px, double py, double w, double h, double size, double degrees, double sx,
          double sy, int align);

} // namespace LxChart::mouse
