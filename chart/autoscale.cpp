#include "chart/autoscale.h"

#include "chart/chartmath.h"
#include "platform/core/error.h"

#include <cmath>

namespace LxChart {

std::optional<AutoScaleResult> autoScale(const AutoScaleInput &in)
{
    if (in.mode < sdmFromData || in.mode > sdmNice)
        lx::raise(lx::err::InvalidCall,
                  QStringLiteral("Modo di suddivisione non valido: %1").arg(in.mode));
    if (in.allExtent && in.minimum == in.maximum)
        return std::nullopt;

    if (in.allExtent && !in.gridOnValues) {
        AutoScaleResult r{in.minimum, in.maximum, 0};
        switch (in.mode) {
        case sdmFromData: r.divisions = 1; break;
        case sdmKeep: r.divisions = in.numStepGrid; break;
        default: r.divisions = calc::niceCount(in.numStepGrid); break;
        }
        return r;
    }

    if (in.gridOnValues) {
        const QList<float> &v = in.freeValues;
        if (v.isEmpty())
            return std::nullopt;
        AutoScaleResult r;
        r.start = 0.0f;
        for (qsizetype i = 0; i < v.size(); ++i) {
            if (!(v[i] < in.minimum)) {
                r.start = i == 0 ? v[0] : v[i - 1];
                break;
            }
        }
        r.end = v.last();
        for (float value : v) {
            if (!(value < in.maximum)) {
                r.end = value;
                break;
            }
        }
        r.divisions = std::int32_t(v.size() - 1);
        return r;
    }

    // Aligned on the steps of the present grid.
    if (in.numStepGrid == 0)
        lx::raise(lx::err::DivisionByZero);
    const double step = (double(in.maxGrid) - in.minGrid) / in.numStepGrid;
    if (step == 0.0)
        lx::raise(lx::err::DivisionByZero);
    // The step counts are 32-bit, as the grid's count of steps.
    const float start = calc::toSingle(calc::floor32((in.minimum - in.minGrid) / step) * step + in.minGrid);
    const float end = calc::toSingle(calc::ceil32((in.maximum - in.minGrid) / step) * step + in.minGrid);
    if (start == end)
        return std::nullopt;
    AutoScaleResult r{start, end, in.numStepGrid};
    if (in.mode == sdmFromData || in.mode == sdmNice) {
        const std::int32_t spanned = calc::nearest32((double(end) - start) / step);
        r.divisions = spanned;
        if (in.mode == sdmNice && double(in.numStepGrid) / spanned > 1.0)
            r.divisions = calc::niceCount(in.numStepGrid);
    }
    return r;
}

Extent nodeExtent(const QList<tNodePoint> &nodes, bool yAxis)
{
    if (nodes.isEmpty())
        lx::raise(lx::err::InvalidCall);
    Extent e;
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const float v = calc::toSingle(yAxis ? nodes[i].sngY : nodes[i].sngX);
        if (i == 0) {
            e.minimum = e.maximum = v;
        } else {
            if (v < e.minimum)
                e.minimum = v;
            if (v > e.maximum)
                e.maximum = v;
        }
    }
    return e;
}

} // namespace LxChart
