#include "chart/chartmath.h"

#include "platform/core/error.h"
#include "platform/core/variant.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace LxChart::calc {

namespace {

[[noreturn]] void overflow()
{
    lx::raise(lx::err::Overflow);
}

double wholeInRange(double v, double low, double high)
{
    if (!std::isfinite(v))
        overflow();
    const double r = lx::roundHalfEven(v);
    if (r < low || r > high)
        overflow();
    return r;
}

float log10f(float v)
{
    // The common logarithm in single precision, as the natural logarithm over that of 10.
    return float(std::log(double(v)) / std::log(10.0));
}

} // namespace

std::int16_t nearest16(double v)
{
    return std::int16_t(wholeInRange(v, -32768.0, 32767.0));
}

std::int32_t nearest32(double v)
{
    return std::int32_t(wholeInRange(v, -2147483648.0, 2147483647.0));
}

std::int16_t floor16(double v)
{
    if (!std::isfinite(v))
        overflow();
    return nearest16(std::floor(v));
}

std::int16_t ceil16(double v)
{
    if (!std::isfinite(v))
        overflow();
    return nearest16(std::ceil(v));
}

std::int32_t floor32(double v)
{
    if (!std::isfinite(v))
        overflow();
    return nearest32(std::floor(v));
}

std::int32_t ceil32(double v)
{
    if (!std::isfinite(v))
        overflow();
    return nearest32(std::ceil(v));
}

float toSingle(double v)
{
    if (std::isnan(v))
        return std::numeric_limits<float>::quiet_NaN();
    if (std::fabs(v) > double(std::numeric_limits<float>::max()))
        overflow();
    return float(v);
}

std::uint8_t toByte(double v)
{
    return std::uint8_t(wholeInRange(v, 0.0, 255.0));
}

float sinDeg(double a)
{
    if (a == 0.0 || a == 180.0 || a == -180.0)
        return 0.0f;
    if (a == 90.0)
        return 1.0f;
    if (a == 270.0 || a == -90.0)
        return -1.0f;
    return float(std::sin(a * Pi / 180.0));
}

float cosDeg(double a)
{
    if (a == 0.0)
        return 1.0f;
    if (a == 90.0 || a == 270.0 || a == -90.0)
        return 0.0f;
    if (a == 180.0 || a == -180.0)
        return -1.0f;
    return float(std::cos(a * Pi / 180.0));
}

PointF rotate(double x, double y, double degrees)
{
    const double c = cosDeg(degrees);
    const double s = sinDeg(degrees);
    return {x * c - y * s, x * s + y * c};
}

double direction(double dx, double dy)
{
    if (dx == 0.0 && dy == 0.0)
        return 0.0;
    if (dx == 0.0)
        return dy > 0.0 ? 90.0 : -90.0;
    double a = std::atan(dy / dx) * 180.0 / Pi;
    if (dx < 0.0)
        a += 180.0;
    return a;
}

std::int32_t pictureAngle(double degrees, double sx, double sy)
{
    return nearest32(direction(cosDeg(degrees) * sx, sinDeg(degrees) * sy));
}

double normalizedAngle(double a)
{
    return a - 360.0 * floor16(a / 360.0);
}

double roundTo(double x, int decimals)
{
    if (decimals == 0)
        return std::floor(x + 0.5);
    const double p = std::pow(10.0, decimals);
    return std::floor(p * x + 0.5) / p;
}

float larger(float a, float b)
{
    return a > b ? a : b;
}

std::int32_t niceCount(double n)
{
    if (!(n > 0.0))
        lx::raise(lx::err::InvalidCall);
    static constexpr double bases[] = {1.0, 2.0, 4.0, 5.0};
    double bestDeviation = 0.0;
    double bestBase = 1.0;
    int bestK = 0;
    bool first = true;
    for (double base : bases) {
        const double t = std::log10(n / base);
        const int k = int(std::floor(t + 0.5));
        const double deviation = std::fabs(t - k);
        if (first || deviation < bestDeviation) {
            bestDeviation = deviation;
            bestBase = base;
            bestK = k;
            first = false;
        }
    }
    return nearest32(std::pow(10.0, bestK) * bestBase);
}

std::int64_t gridStride(std::int64_t numStep, int pixels)
{
    const std::int64_t room = std::max(pixels, 1);
    if (numStep <= room)
        return 1;
    return (numStep + room - 1) / room;
}

std::int64_t minorDivisions(std::int64_t numStep, std::int64_t numMinor, int pixels)
{
    if (numMinor <= 1 || numStep <= 0)
        return numMinor;
    const std::int64_t perStep = std::max(pixels, 1) / numStep;
    return std::max<std::int64_t>(1, std::min(numMinor, perStep));
}

PointF xLabelOffset(double w, double h, double a)
{
    const PointF p1 = rotate(-w / 2, h / 2, a);
    PointF q;
    if (a >= 0.0 && a <= 90.0)
        q = rotate(w / 2, h / 2, a);          // P4
    else if (a > 90.0 && a <= 180.0)
        q = rotate(w / 2, -h / 2, a);         // P3
    else if (a > 180.0 && a <= 270.0)
        q = rotate(-w / 2, -h / 2, a);        // P2
    else
        return {p1.x, 0.0};
    return {p1.x, p1.y - q.y};
}

PointF yLabelOffset(double w, double h, double a)
{
    const PointF p1 = rotate(-w / 2, h / 2, a);
    double dx = 0.0;
    if (a >= 0.0 && a <= 90.0)
        dx = p1.x - rotate(w / 2, -h / 2, a).x;    // P3
    else if (a > 90.0 && a <= 180.0)
        dx = p1.x - rotate(-w / 2, -h / 2, a).x;   // P2
    else if (a > 180.0 && a <= 270.0)
        dx = 0.0;
    else
        dx = p1.x - rotate(w / 2, h / 2, a).x;     // P4
    return {dx, p1.y};
}

float interpolate(const tModelRect &s, bool logX, bool logY, Direction dir, float v)
{
    const float x1 = s.sngX1, y1 = s.sngY1, x2 = s.sngX2, y2 = s.sngY2;
    if (x1 == x2 && y1 == y2)
        return v;
    if (dir == Direction::XToY && y1 == y2)
        return y1;
    if (dir == Direction::YToX && x1 == x2)
        return x1;
    const bool toY = dir == Direction::XToY;
    if (!logX && !logY) {
        const float m = (y2 - y1) / (x2 - x1);
        const float c = y1 - x1 * m;
        return toY ? c + v * m : (v - c) / m;
    }
    if (!logX && logY) {
        const float g = log10f(y2 / y1) / (x2 - x1);
        const float d = log10f(y1) - g * x1;
        return toY ? float(std::pow(10.0, double(d + v * g))) : (log10f(v) - d) / g;
    }
    if (logX && logY) {
        const float h = log10f(y2 / y1) / log10f(x2 / x1);
        const float m = log10f(y1) - log10f(x1) * h;
        return toY ? float(std::pow(10.0, double(h * log10f(v) + m)))
                   : float(std::pow(10.0, double((log10f(v) - m) / h)));
    }
    const float o = (y2 - y1) / log10f(x2 / x1);
    const float m = y1 - log10f(x1) * o;
    return toY ? o * log10f(v) + m : float(std::pow(10.0, double((v - m) / o)));
}

} // namespace LxChart::calc
