#include "chart/chartscale.h"

#include "chart/chartmath.h"
#include "platform/core/error.h"

#include <cmath>

namespace LxChart {

namespace {

double log10Checked(double v)
{
    if (!(v > 0.0))
        lx::raise(lx::err::InvalidCall);
    return std::log10(v);
}

} // namespace

RECT ChartScale::plotRect(int surfaceWidth, int surfaceHeight, std::int32_t left, std::int32_t top,
                          std::int32_t right, std::int32_t bottom)
{
    return RECT{left, top, calc::nearest32(double(surfaceWidth) - right - 5),
                calc::nearest32(double(surfaceHeight) - bottom - 5)};
}

void ChartScale::compute()
{
    if (!(plot.Left < plot.Right && plot.Top < plot.Bottom)) {
        valid = false;
        return;
    }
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
    if (logX)
        return calc::nearest16((log10Checked(x) - logStartX) * (plot.Right - plot.Left)
                                   / (logEndX - logStartX)
                               + plot.Left);
    return calc::nearest32(plot.Left + (x - startX) * pixelsPerUnitX);
}

std::int32_t ChartScale::yToPixel(double y) const
{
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
    return startY - (py - plot.Bottom) / pixelsPerUnitY;
}

} // namespace LxChart
