// Automatic scaling of one axis to a data extent: on the present grid, on free grid values or
// on the exact extent, with the subdivision modes. Pure computation.
#pragma once

#include "chart/chartdefs.h"
#include "chart/lxchart_export.h"

#include <QList>

#include <cstdint>
#include <optional>

namespace LxChart {

// How the number of grid divisions is chosen: 0 from the data, 1 kept, 2 the nice count.
enum SubDivideMode : int { sdmFromData = 0, sdmKeep = 1, sdmNice = 2 };

// What an axis's automatic scale is computed from.
struct AutoScaleInput
{
    float minimum = 0.0f;           // data extent, as singles
    float maximum = 0.0f;           // see minimum
    bool allExtent = false;         // scale to the exact extent instead of the grid
    bool gridOnValues = false;      // the grid stands at the free values
    QList<float> freeValues;        // the free grid values (gridOnValues)
    float minGrid = 0.0f;           // the present grid
    float maxGrid = 10.0f;          // see minGrid
    std::int32_t numStepGrid = 10;  // the present number of grid divisions
    int mode = sdmFromData;         // a SubDivideMode
};

// The axis's new extent and grid.
struct AutoScaleResult
{
    float start = 0.0f;             // the axis's start
    float end = 0.0f;               // the axis's end
    std::int32_t divisions = 0;     // the number of grid divisions
    friend bool operator==(const AutoScaleResult &, const AutoScaleResult &) = default;
};

// The new extent and number of divisions; nullopt when the axis is to stay as it is (an empty
// exact extent, a grid-aligned extent that collapses, free grid values without any value).
// Errors: 5 for a mode other than 0, 1 and 2; 11 when the present grid has no divisions; 6 when
// the extent spans more grid steps than a 32-bit count.
[[nodiscard]] LXCHART_EXPORT std::optional<AutoScaleResult> autoScale(const AutoScaleInput &in);

// The smallest and largest X (or Y) of the nodes, in index order, as singles. Error 5 for no
// nodes, 6 for a value beyond the single range.
struct Extent
{
    float minimum = 0.0f;  // the smallest value
    float maximum = 0.0f;  // the largest value
};
// See Extent.
[[nodiscard]] LXCHART_EXPORT Extent nodeExtent(const QList<tNodePoint> &nodes, bool yAxis);

} // namespace LxChart
