// Not API: the pixel algorithms of the drawing surface (lines, circles, polygon spans, pen
// patterns, hatches, raster modes, flood fill), on integer pixel positions.
#pragma once

#include <QImage>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QtGlobal>

#include <functional>
#include <vector>

namespace lx::gfx::raster {

// A pixel of an outline and its step along the outline (for the pen pattern).
struct PathPixel
{
    int x = 0;
    int y = 0;
    qint64 step = 0;
};

// A DrawMode (1 to 16) applied to a pen colour and a picture colour, both 0x??RRGGBB; the result
// has alpha 0xFF.
[[nodiscard]] QRgb combine(int mode, QRgb pen, QRgb picture);

// Whether the pen of a style (0 to 6) sets the pixel at this step of an outline.
[[nodiscard]] bool penOn(int style, qint64 step);
// Whether a fill style (0 solid, 2 to 7 hatches) covers the pixel; hatches repeat every 8
// pixels from the picture's origin.
[[nodiscard]] bool fillOn(int style, int x, int y);

// Appends the pixels of the Bresenham line from a to b, b excluded, that lie inside clip; the
// step of the i-th pixel from a is firstStep + i. Returns the number of steps of the whole line
// (the larger of |dx| and |dy|). Work is bounded by the clip's size, not the line's length.
qint64 appendLine(std::vector<PathPixel> &out, QPoint a, QPoint b, qint64 firstStep,
                  const QRect &clip);

// The pixels inside clip of the outline of a box (both corners included), in order round it
// from the top left corner, each pixel once, with its step round the whole outline. Work is
// bounded by the clip's size, not the box's.
[[nodiscard]] std::vector<PathPixel> boxOutline(const QRect &box, const QRect &clip);

// The midpoint circle of radius r >= 1 around (0, 0), y down, in order round it starting east,
// each pixel once.
[[nodiscard]] std::vector<QPoint> circleOutline(int r);

// Calls span(y, x0, x1) for the runs of pixels inside the polygon (even-odd rule; a pixel is
// inside when its position is, upper and left edges included), for rows and columns in clip.
void polygonSpans(const QPolygon &points, const QRect &clip,
                  const std::function<void(int, int, int)> &span);

// Scanline flood fill on an RGB32 image inside clip (within the image) from start: over the
// 4-connected pixels whose colour differs from color (border) or equals it (not border). Returns
// the rectangle changed, empty when nothing was filled.
QRect floodFill(QImage &image, const QRect &clip, QPoint start, QRgb fill, QRgb color,
                bool border);

} // namespace lx::gfx::raster
