/*
 * Implements ChartScale. compute turns the plot rectangle and the two axis extents into the plot
 * size and, for each axis, either pixels per data unit (linear) or the logarithms of the extent
 * ends (logarithmic). The conversion methods read those fields, so compute must run again after
 * any input changes. Linear transforms round to 32 bits and logarithmic ones to 16 bits, and the
 * logarithm of a non-positive value raises error 5. toPixels converts a whole node array at once
 * and gives the same results as the single conversions.
 */
#include "chart/chartscale.h"

#include "chart/chartmath.h"
#include "platform/core/error.h"

#include <algorithm>
#include <cmath>

namespace LxChart {

namespace {

double log10Checked(double v)
{
    // The test is negated so that NaN is rejected too: 0, -3 and NaN all raise.
    if (!(v > 0.0))
        lx::raise(lx::err::InvalidCall);
    return std::log10(v);
}

} // namespace

void ChartScale::toPixels(const tNodePoint *nodes, qsizetype count, POINTAPI *out, char *drawable) const
{
    // On a logarithmic axis each node goes through drawableX/drawableY and the checked transforms.
    // A non-positive coordinate leaves out[i] as it was and clears drawable[i].
    if (logX || logY) {
        for (qsizetype i = 0; i < count; ++i) {
            const bool okX = drawableX(nodes[i].sngX);
            const bool okY = drawableY(nodes[i].sngY);
            if (okX)
                out[i].x = xToPixel(nodes[i].sngX);
            if (okY)
                out[i].y = yToPixel(nodes[i].sngY);
            drawable[i] = okX && okY;
        }
        return;
    }
    // The factors in locals: the compiler cannot tell that out does not overlap this object.
    const double left = plot.Left;
    const double bottom = plot.Bottom;
    const double sx = startX;
    const double sy = startY;
    const double kx = pixelsPerUnitX;
    const double ky = pixelsPerUnitY;
    for (qsizetype i = 0; i < count; ++i) {
        std::int32_t px = 0;
        std::int32_t py = 0;
        // roundPixel gives the same pixel as xToPixel without raising. When it fails, the slow
        // path runs only to raise that transform's overflow error.
        if (!roundPixel(left + (nodes[i].sngX - sx) * kx, px))
            px = xToPixel(nodes[i].sngX);        // raises the overflow
        if (!roundPixel(bottom - (nodes[i].sngY - sy) * ky, py))
            py = yToPixel(nodes[i].sngY);
        out[i] = POINTAPI{px, py};
    }
    // A linear axis takes every value, so every node is drawable.
    std::fill(drawable, drawable + count, char(1));
}

RECT ChartScale::plotRect(int surfaceWidth, int surfaceHeight, std::int32_t left, std::int32_t top,
                          std::int32_t right, std::int32_t bottom)
{
    // Example: a surface 500 pixels wide with right border 20 gives Right = 500 - 20 - 5 = 475.
    return RECT{left, top, calc::nearest32(double(surfaceWidth) - right - 5),
                calc::nearest32(double(surfaceHeight) - bottom - 5)};
}

void ChartScale::compute()
{
    if (!(plot.Left < plot.Right && plot.Top < plot.Bottom)) {
        valid = false;
        return;
    }
    // Set before the extents are checked. A later failing test clears it again and stops, leaving
    // the remaining factors from the previous computation.
    valid = true;
    plotWidth = plot.Right - plot.Left;
    plotHeight = plot.Bottom - plot.Top;

    if (!(endX > startX)) {
        valid = false;
        return;
    }
    if (logX) {
        if (startX <= 0.0f || endX <= 0.0f) {
            valid = false;
            return;
        }
        logStartX = std::log10(double(startX));
        logEndX = std::log10(double(endX));
    } else {
        rangeX = double(endX) - double(startX);
        // Example: a plot from 50 to 450 (400 wide) with X from 0 to 10 gives 40 pixels per unit.
        pixelsPerUnitX = plotWidth / rangeX;
    }

    if (!(endY > startY)) {
        valid = false;
        return;
    }
    if (logY) {
        if (startY <= 0.0f || endY <= 0.0f) {
            valid = false;
            return;
        }
        logStartY = std::log10(double(startY));
        logEndY = std::log10(double(endY));
    } else {
        rangeY = double(endY) - double(startY);
        pixelsPerUnitY = plotHeight / rangeY;
    }
}

std::int32_t ChartScale::xToPixel(double x) const
{
    // Example: X from 1 to 1000 over a plot from 50 to 350 has log10 ends 0 and 3, so x = 10 maps
    // to (1 - 0) * 300 / 3 + 50 = 150.
    if (logX)
        return calc::nearest16((log10Checked(x) - logStartX) * (plot.Right - plot.Left)
                                   / (logEndX - logStartX)
                               + plot.Left);
    return calc::nearest32(plot.Left + (x - startX) * pixelsPerUnitX);
}

std::int32_t ChartScale::yToPixel(double y) const
{
    // Subtracted from Bottom because pixel rows grow downwards: startY sits on the bottom edge and
    // endY on the top.
    if (logY)
        return calc::nearest16(plot.Bottom
                               - (log10Checked(y) - logStartY) * (plot.Bottom - plot.Top)
                                     / (logEndY - logStartY));
    return calc::nearest32(plot.Bottom - (y - startY) * pixelsPerUnitY);
}

double ChartScale::pixelToX(double px) const
{
    if (logX)
        return std::pow(10.0, logStartX + (logEndX - logStartX) * (px - plot.Left)
                                              / (plot.Right - plot.Left));
    return (px - plot.Left) / pixelsPerUnitX + startX;
}

double ChartScale::pixelToY(double py) const
{
    if (logY)
        return std::pow(10.0, logStartY + (logEndY - logStartY) * (plot.Bottom - py)
                                              / (plot.Bottom - plot.Top));
    // The inverse of yToPixel's linear case: a pixel above Bottom (py < Bottom) gives a value
    // above startY.
    return startY - (py - plot.Bottom) / pixelsPerUnitY;
}

} // namespace LxChart
