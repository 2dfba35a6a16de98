// The chart's scales: the plot rectangle, the data extent of both axes, linear and logarithmic
// transforms between data (model) coordinates and pixels. A value type with no drawing.
#pragma once

#include "chart/chartdefs.h"
#include "chart/lxchart_export.h"

#include <cstdint>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace LxChart {

// The scales of the chart's two axes: the transforms between data and pixels of the plot
// rectangle, linear or logarithmic. A value type with no drawing.
class LXCHART_EXPORT ChartScale
{
public:
    // Inputs: the plot rectangle in pixels and the extent of each axis in data units.
    RECT plot;
    float startX = 0.0f;  // X at the plot's left edge
    float endX = 10.0f;   // X at the plot's right edge
    float startY = 0.0f;  // Y at the plot's bottom edge
    float endY = 10.0f;   // Y at the plot's top edge
    bool logX = false;    // X on a logarithmic axis
    bool logY = false;    // Y on a logarithmic axis

    // Derived by compute().
    bool valid = false;
    std::int32_t plotWidth = 0;   // the plot's width in pixels
    std::int32_t plotHeight = 0;  // the plot's height in pixels
    // Pixels per data unit and extents of the last computation of a linear axis (kept while
    // the axis is logarithmic: 0 when it never was linear).
    double pixelsPerUnitX = 0.0;
    double pixelsPerUnitY = 0.0;  // see pixelsPerUnitX
    double rangeX = 0.0;          // endX - startX
    double rangeY = 0.0;          // endY - startY
    double logStartX = 0.0;       // log10 of startX on a logarithmic axis
    double logEndX = 0.0;         // log10 of endX on a logarithmic axis
    double logStartY = 0.0;       // log10 of startY on a logarithmic axis
    double logEndY = 0.0;         // log10 of endY on a logarithmic axis

    // The plot rectangle of a surface of the given size with the four borders: the right and
    // bottom edges stay 5 pixels further in, to leave room for the shadow.
    [[nodiscard]] static RECT plotRect(int surfaceWidth, int surfaceHeight, std::int32_t left,
                                       std::int32_t top, std::int32_t right, std::int32_t bottom);

    // The scale computation: sets valid, the plot size and the per-axis factors. An empty or
    // inverted plot rectangle or extent, or a non-positive extent on a logarithmic axis, clears
    // valid (and stops there, leaving later factors as they were).
    void compute();

    // Data to pixel, to the nearest pixel with halves to even: 32-bit on a linear axis, 16-bit
    // on a logarithmic one (error 6 beyond); the logarithm of a value <= 0 is error 5.
    [[nodiscard]] std::int32_t xToPixel(double x) const;
    [[nodiscard]] std::int32_t yToPixel(double y) const;  // see xToPixel
    // Every node to pixels at once: a coordinate that the axis cannot take (non-positive on a
    // logarithmic axis) is left as it is in out, and the node is marked not drawable. The same
    // results and errors as xToPixel and yToPixel node by node.
    void toPixels(const tNodePoint *nodes, qsizetype count, POINTAPI *out, char *drawable) const;
    // The pixel nearest to v, halves to even, when it fits 32 bits (false otherwise): the
    // rounding of the linear transforms, without raising.
    [[nodiscard]] static bool roundPixel(double v, std::int32_t &out)
    {
#if defined(__SSE2__)
        // The conversion instruction rounds in the current mode, to nearest with halves to even
        // by default: the same as the addition below. A value that does not fit (NaN included)
        // converts to the lowest 32-bit value, so only that result needs the range test: two
        // floating-point compares and branches on every coordinate cost three times the rest of
        // a node's conversion.
        out = _mm_cvtsd_si32(_mm_set_sd(v));
        return out != std::numeric_limits<std::int32_t>::min()
               || (v > -2147483648.5 && v < 2147483647.5);
#else
        if (!(v > -2147483648.5 && v < 2147483647.5))
            return false;
        // Adding and taking away 1.5 * 2^52 leaves no fraction bits for |v| below 2^51, and the
        // addition rounds as the FPU does by default.
        constexpr double Magic = 6755399441055744.0;
        out = std::int32_t((v + Magic) - Magic);   // not folded: the compiler keeps IEEE semantics
        return true;
#endif
    }
    // Pixel to data.
    [[nodiscard]] double pixelToX(double px) const;
    [[nodiscard]] double pixelToY(double py) const;  // see pixelToX
    // Whether a coordinate can be transformed on this axis (positive on a logarithmic one).
    [[nodiscard]] bool drawableX(double x) const { return !logX || x > 0.0; }
    [[nodiscard]] bool drawableY(double y) const { return !logY || y > 0.0; }  // see drawableX
};

} // namespace LxChart
