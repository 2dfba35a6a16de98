// The chart's numeric routines: rounding to whole pixels, angles in degrees, rotation, the nice
// subdivision count, label offsets and interpolation between two nodes. Pure functions, no
// drawing; errors are lx::Error with the classic numbers (6 overflow, 5 invalid argument).
#pragma once

#include "chart/chartdefs.h"
#include "chart/lxchart_export.h"

#include <cstdint>

namespace LxChart::calc {

// π to the precision the drawing uses.
inline constexpr double Pi = 3.14159265358979;

// v rounded to the nearest integer, halves to the even neighbour, as a 16-bit or 32-bit
// integer; error 6 when the result does not fit (or v is not a number).
[[nodiscard]] LXCHART_EXPORT std::int16_t nearest16(double v);
[[nodiscard]] LXCHART_EXPORT std::int32_t nearest32(double v);  // see nearest16
// Floor and ceiling as 16-bit or 32-bit integers (error 6 beyond).
[[nodiscard]] LXCHART_EXPORT std::int16_t floor16(double v);
[[nodiscard]] LXCHART_EXPORT std::int16_t ceil16(double v);   // see floor16
[[nodiscard]] LXCHART_EXPORT std::int32_t floor32(double v);  // see floor16
[[nodiscard]] LXCHART_EXPORT std::int32_t ceil32(double v);   // see floor16
// A double as a single; error 6 when it is beyond the single range.
[[nodiscard]] LXCHART_EXPORT float toSingle(double v);
// A value rounded to a byte (0 to 255, halves to even; error 6 outside).
[[nodiscard]] LXCHART_EXPORT std::uint8_t toByte(double v);

// Sine and cosine of an angle in degrees, exact at the multiples of 90 degrees.
[[nodiscard]] LXCHART_EXPORT float sinDeg(double degrees);
[[nodiscard]] LXCHART_EXPORT float cosDeg(double degrees);  // see sinDeg

// A point or offset in double precision.
struct PointF
{
    double x = 0.0;  // x
    double y = 0.0;  // y
};

// Rotation of (x, y) by a degrees, counter-clockwise with Y pointing up.
[[nodiscard]] LXCHART_EXPORT PointF rotate(double x, double y, double degrees);
// Direction of the vector (dx, dy) in degrees: 0 for the null vector, from -90 to 270.
[[nodiscard]] LXCHART_EXPORT double direction(double dx, double dy);
// The angle on the picture of a model-space angle under pixel scales sx, sy, whole degrees.
[[nodiscard]] LXCHART_EXPORT std::int32_t pictureAngle(double degrees, double sx, double sy);
// The angle brought to 0 <= result < 360.
[[nodiscard]] LXCHART_EXPORT double normalizedAngle(double degrees);
// floor(10^d * x + 0.5) * 10^-d.
[[nodiscard]] LXCHART_EXPORT double roundTo(double x, int decimals);
// The first when it is greater, else the second.
[[nodiscard]] LXCHART_EXPORT float larger(float a, float b);

// The nice subdivision of n on the bases 1, 2, 4, 5 times a power of 10 (7 gives 5, 3 gives 4,
// 15 gives 20), a 32-bit count. Error 5 for n <= 0, 6 when it does not fit.
[[nodiscard]] LXCHART_EXPORT std::int32_t niceCount(double n);

// The grid lines of one axis that can be drawn: lines closer than a pixel cannot be told apart,
// so a grid of numStep steps over an axis of the given pixels draws every stride-th line (the
// last one always). 1 when every line is drawn; at least 1 for any input.
[[nodiscard]] LXCHART_EXPORT std::int64_t gridStride(std::int64_t numStep, int pixels);
// The minor divisions of each step drawn: numMinor, or fewer so that the minor lines of numStep
// steps are no closer than a pixel; 1 (no minor line) when the steps themselves are that close.
[[nodiscard]] LXCHART_EXPORT std::int64_t minorDivisions(std::int64_t numStep, std::int64_t numMinor, int pixels);

// Where a value label of width w and height h is drawn relative to its anchor: the offsets
// (dx, dy) that the label drawing adds for a rotation by the given angle (0 <= angle < 360).
[[nodiscard]] LXCHART_EXPORT PointF xLabelOffset(double w, double h, double degrees);
[[nodiscard]] LXCHART_EXPORT PointF yLabelOffset(double w, double h, double degrees);  // see xLabelOffset

// Interpolation on the segment between two model points, with the axes' logarithmic flags:
// XToY gives the Y at X = v, YToX the X at Y = v. Singles throughout.
enum class Direction { XToY, YToX };
// See Direction.
[[nodiscard]] LXCHART_EXPORT float interpolate(const tModelRect &segment, bool logX, bool logY,
                                               Direction direction, float v);

} // namespace LxChart::calc
