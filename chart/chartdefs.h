// The public records and enumerations of the chart library: node and pixel records, rectangles
// and the marker, alignment and text-alignment enumerations.
#pragma once

#include <QtGlobal>

#include <cstdint>

namespace LxChart {

// One node of a series as GetData returns it (the coordinates are doubles despite their names).
struct tNodePoint
{
    double sngX = 0.0;               // x in data units
    double sngY = 0.0;               // y in data units
    bool blnVisibleMarker = false;   // draw a marker on this node
    friend bool operator==(const tNodePoint &, const tNodePoint &) = default;
};

// A node's position in pixels of the drawing surface.
struct POINTAPI
{
    std::int32_t x = 0;  // pixels from the left
    std::int32_t y = 0;  // pixels from the top
    friend bool operator==(const POINTAPI &, const POINTAPI &) = default;
};

// A point in floating coordinates.
struct tPoint
{
    float sngX = 0.0f;  // x
    float sngY = 0.0f;  // y
    friend bool operator==(const tPoint &, const tPoint &) = default;
};

// A segment or rectangle in pixels.
struct tRect
{
    std::int32_t lngX1 = 0;  // first point, x
    std::int32_t lngY1 = 0;  // first point, y
    std::int32_t lngX2 = 0;  // second point, x
    std::int32_t lngY2 = 0;  // second point, y
    friend bool operator==(const tRect &, const tRect &) = default;
};

// Two points in data (model) coordinates.
struct tModelRect
{
    float sngX1 = 0.0f;  // first point, x
    float sngY1 = 0.0f;  // first point, y
    float sngX2 = 0.0f;  // second point, x
    float sngY2 = 0.0f;  // second point, y
    friend bool operator==(const tModelRect &, const tModelRect &) = default;
};

// A rectangle in pixels, edges included.
struct RECT
{
    std::int32_t Left = 0;    // left edge
    std::int32_t Top = 0;     // top edge
    std::int32_t Right = 0;   // right edge
    std::int32_t Bottom = 0;  // bottom edge
    friend bool operator==(const RECT &, const RECT &) = default;
};

// Marker shapes.
enum emkMarkerStyle : int {
    emkCircle = 0,
    emkSquare = 1,
    emkDiamond = 2,
    emkCross = 3,
    emkDiagonalCross = 4,
};

// Alignment of titles and the legend along their axis or over the plot width.
enum ealAlign : int {
    ealLeft = 0,
    ealCenter = 1,
    ealRight = 2,
};

// The point of a text box that is placed on an anchor.
enum ealAlignText : int {
    ealLeftTop = 0,
    ealLeftCenter = 1,
    ealLeftBottom = 2,
    ealCenterTop = 3,
    ealCenterCenter = 4,
    ealCenterBottom = 5,
    ealRightTop = 6,
    ealRightCenter = 7,
    ealRightBottom = 8,
};

} // namespace LxChart
