#include "platform/gfx/raster_p.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace lx::gfx::raster {

namespace {

// Pen patterns of one-pixel pens, in pixels on and off, for styles 1 to 4.
constexpr std::array<int, 2> DashPattern{18, 6};
constexpr std::array<int, 2> DotPattern{3, 3};
constexpr std::array<int, 4> DashDotPattern{9, 6, 3, 6};
constexpr std::array<int, 6> DashDotDotPattern{9, 3, 3, 3, 3, 3};

bool onInPattern(std::span<const int> pattern, qint64 step)
{
    qint64 period = 0;
    for (int n : pattern)
        period += n;
    qint64 pos = step % period;
    if (pos < 0)
        pos += period;
    bool on = true;
    for (int n : pattern) {
        if (pos < n)
            return on;
        pos -= n;
        on = !on;
    }
    return on;
}

// floor(a / b) for b > 0.
qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && (a < 0))
        --q;
    return q;
}

} // namespace

QRgb combine(int mode, QRgb pen, QRgb picture)
{
    const quint32 p = pen & 0xFFFFFFu;
    const quint32 d = picture & 0xFFFFFFu;
    quint32 r = p;
    switch (mode) {
    case 1: r = 0; break;
    case 2: r = ~(p | d); break;
    case 3: r = ~p & d; break;
    case 4: r = ~p; break;
    case 5: r = p & ~d; break;
    case 6: r = ~d; break;
    case 7: r = p ^ d; break;
    case 8: r = ~(p & d); break;
    case 9: r = p & d; break;
    case 10: r = ~(p ^ d); break;
    case 11: r = d; break;
    case 12: r = ~p | d; break;
    case 14: r = p | ~d; break;
    case 15: r = p | d; break;
    case 16: r = 0xFFFFFFu; break;
    default: r = p; break;
    }
    return 0xFF000000u | (r & 0xFFFFFFu);
}

bool penOn(int style, qint64 step)
{
    switch (style) {
    case 1: return onInPattern(DashPattern, step);
    case 2: return onInPattern(DotPattern, step);
    case 3: return onInPattern(DashDotPattern, step);
    case 4: return onInPattern(DashDotDotPattern, step);
    case 5: return false;
    default: return true;
    }
}

bool fillOn(int style, int x, int y)
{
    const bool horizontal = (y & 7) == 0;
    const bool vertical = (x & 7) == 0;
    const bool upward = ((x + y) & 7) == 0;      // "/" on a y-down picture
    const bool downward = ((x - y) & 7) == 0;    // "\"
    switch (style) {
    case 0: return true;
    case 2: return horizontal;
    case 3: return vertical;
    case 4: return upward;
    case 5: return downward;
    case 6: return horizontal || vertical;
    case 7: return upward || downward;
    default: return false;
    }
}

qint64 appendLine(std::vector<PathPixel> &out, QPoint a, QPoint b, qint64 firstStep,
                  const QRect &clip)
{
    const qint64 dx = qint64(b.x()) - a.x();
    const qint64 dy = qint64(b.y()) - a.y();
    const qint64 adx = dx < 0 ? -dx : dx;
    const qint64 ady = dy < 0 ? -dy : dy;
    const int sx = dx < 0 ? -1 : 1;
    const int sy = dy < 0 ? -1 : 1;
    const bool xMajor = adx >= ady;
    const qint64 steps = xMajor ? adx : ady;
    if (steps == 0 || clip.isEmpty())
        return steps;

    // The i-th pixel has the major coordinate start + i and the minor one start + the nearest
    // whole number to i * minor / major, halves rounded away from the start: the pixels of the
    // incremental Bresenham algorithm, computed directly so that a clipped line starts anywhere.
    const qint64 major0 = xMajor ? a.x() : a.y();
    const int majorSign = xMajor ? sx : sy;
    const qint64 lo = xMajor ? clip.left() : clip.top();
    const qint64 hi = xMajor ? clip.right() : clip.bottom();
    qint64 first = majorSign > 0 ? lo - major0 : major0 - hi;
    qint64 last = majorSign > 0 ? hi - major0 : major0 - lo;
    first = std::max<qint64>(first, 0);
    last = std::min<qint64>(last, steps - 1);
    const qint64 minorDelta = xMajor ? ady : adx;
    if (first > last)
        return steps;
    // minor = floor((2 i minorDelta + steps) / (2 steps)), carried from pixel to pixel as a
    // quotient and a remainder: the numerator grows by 2 minorDelta <= 2 steps a pixel, so the
    // quotient grows by at most one, and a line costs one division instead of one a pixel.
    const qint64 denominator = 2 * steps;
    const qint64 increment = 2 * minorDelta;
    const qint64 numerator = 2 * first * minorDelta + steps;
    qint64 minor = floorDiv(numerator, denominator);
    qint64 remainder = numerator - minor * denominator;
    for (qint64 i = first; i <= last; ++i) {
        const qint64 x = xMajor ? a.x() + sx * i : a.x() + sx * minor;
        const qint64 y = xMajor ? a.y() + sy * minor : a.y() + sy * i;
        if (x >= clip.left() && x <= clip.right() && y >= clip.top() && y <= clip.bottom())
            out.push_back(PathPixel{int(x), int(y), firstStep + i});
        remainder += increment;
        if (remainder >= denominator) {
            remainder -= denominator;
            ++minor;
        }
    }
    return steps;
}

std::vector<PathPixel> boxOutline(const QRect &box, const QRect &clip)
{
    std::vector<PathPixel> out;
    if (box.isEmpty() || clip.isEmpty())
        return out;
    const qint64 l = box.left(), t = box.top(), r = box.right(), b = box.bottom();
    // One side: count pixels from (x0, y0) one apart along (dx, dy), steps from first on; only
    // the run inside the clip is computed, so a box far larger than the picture costs nothing.
    const auto side = [&](qint64 x0, qint64 y0, int dx, int dy, qint64 count, qint64 first) {
        const qint64 fixed = dx != 0 ? y0 : x0;
        if (fixed < (dx != 0 ? clip.top() : clip.left()) || fixed > (dx != 0 ? clip.bottom() : clip.right()))
            return;
        const qint64 start = dx != 0 ? x0 : y0;
        const int dir = dx != 0 ? dx : dy;
        const qint64 lo = dx != 0 ? clip.left() : clip.top();
        const qint64 hi = dx != 0 ? clip.right() : clip.bottom();
        // i with start + dir * i inside [lo, hi].
        const qint64 from = std::max<qint64>(0, dir > 0 ? lo - start : start - hi);
        const qint64 to = std::min<qint64>(count - 1, dir > 0 ? hi - start : start - lo);
        for (qint64 i = from; i <= to; ++i)
            out.push_back({int(x0 + dx * i), int(y0 + dy * i), first + i});
    };
    qint64 step = 0;
    side(l, t, 1, 0, r - l + 1, step);
    step += r - l + 1;
    if (b == t)
        return out;
    side(r, t + 1, 0, 1, b - t, step);
    step += b - t;
    if (r == l)
        return out;
    side(r - 1, b, -1, 0, r - l, step);
    step += r - l;
    side(l, b - 1, 0, -1, b - t - 1, step);
    return out;
}

std::vector<QPoint> circleOutline(int r)
{
    // One octant, from (0, r) towards the diagonal (y up), by the midpoint algorithm.
    std::vector<QPoint> octant;
    int x = 0;
    int y = r;
    int decision = 1 - r;
    while (x <= y) {
        octant.emplace_back(x, y);
        if (decision < 0) {
            decision += 2 * x + 3;
        } else {
            decision += 2 * (x - y) + 5;
            --y;
        }
        ++x;
    }

    // The eight octants in turn, counter-clockwise from east (y up), alternately reversed so
    // that the outline runs on; y is flipped at the end for the picture.
    std::vector<QPoint> out;
    out.reserve(octant.size() * 8);
    const auto add = [&out](int px, int py) {
        const QPoint p(px, -py);
        if (out.empty() || out.back() != p)
            out.push_back(p);
    };
    const int n = int(octant.size());
    for (int k = 0; k < n; ++k) add(octant[k].y(), octant[k].x());
    for (int k = n - 1; k >= 0; --k) add(octant[k].x(), octant[k].y());
    for (int k = 0; k < n; ++k) add(-octant[k].x(), octant[k].y());
    for (int k = n - 1; k >= 0; --k) add(-octant[k].y(), octant[k].x());
    for (int k = 0; k < n; ++k) add(-octant[k].y(), -octant[k].x());
    for (int k = n - 1; k >= 0; --k) add(-octant[k].x(), -octant[k].y());
    for (int k = 0; k < n; ++k) add(octant[k].x(), -octant[k].y());
    for (int k = n - 1; k >= 0; --k) add(octant[k].y(), -octant[k].x());
    while (out.size() > 1 && out.back() == out.front())
        out.pop_back();
    return out;
}

void polygonSpans(const QPolygon &points, const QRect &clip,
                  const std::function<void(int, int, int)> &span)
{
    const int n = int(points.size());
    if (n < 3 || clip.isEmpty())
        return;
    int minY = points[0].y();
    int maxY = minY;
    for (const QPoint &p : points) {
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    const int top = std::max(minY, clip.top());
    const int bottom = std::min(maxY - 1, clip.bottom());   // rows [minY, maxY)
    std::vector<double> crossings;
    for (int y = top; y <= bottom; ++y) {
        crossings.clear();
        for (int i = 0; i < n; ++i) {
            const QPoint p = points[i];
            const QPoint q = points[(i + 1) % n];
            if (p.y() == q.y())
                continue;
            const int y0 = std::min(p.y(), q.y());
            const int y1 = std::max(p.y(), q.y());
            if (y < y0 || y >= y1)
                continue;
            crossings.push_back(p.x() + double(y - p.y()) * (q.x() - p.x()) / (q.y() - p.y()));
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
            // Pixels from the left edge (included) to the right edge (excluded).
            const double left = std::ceil(crossings[k]);
            const double right = std::ceil(crossings[k + 1]) - 1.0;
            const double x0 = std::max(left, double(clip.left()));
            const double x1 = std::min(right, double(clip.right()));
            if (x0 <= x1)
                span(y, int(x0), int(x1));
        }
    }
}

QRect floodFill(QImage &image, const QRect &clip, QPoint start, QRgb fill, QRgb color,
                bool border)
{
    const QRect area = clip.intersected(image.rect());
    if (!area.contains(start))
        return {};
    const QRgb target = color & 0xFFFFFFu;
    const QRgb paint = 0xFF000000u | (fill & 0xFFFFFFu);
    const int w = area.width();
    std::vector<unsigned char> done(std::size_t(w) * std::size_t(area.height()), 0);
    const auto rgbAt = [&image](int x, int y) {
        return reinterpret_cast<const QRgb *>(image.constScanLine(y))[x] & 0xFFFFFFu;
    };
    const auto fillable = [&](int x, int y) {
        if (done[std::size_t(y - area.top()) * std::size_t(w) + std::size_t(x - area.left())])
            return false;
        const bool match = rgbAt(x, y) == target;
        return border ? !match : match;
    };
    if (!fillable(start.x(), start.y()))
        return {};

    QRect changed;
    std::vector<QPoint> seeds{start};
    while (!seeds.empty()) {
        const QPoint seed = seeds.back();
        seeds.pop_back();
        if (!fillable(seed.x(), seed.y()))
            continue;
        int x0 = seed.x();
        int x1 = seed.x();
        while (x0 > area.left() && fillable(x0 - 1, seed.y()))
            --x0;
        while (x1 < area.right() && fillable(x1 + 1, seed.y()))
            ++x1;
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(seed.y()));
        unsigned char *mark = &done[std::size_t(seed.y() - area.top()) * std::size_t(w)];
        for (int x = x0; x <= x1; ++x) {
            line[x] = paint;
            mark[x - area.left()] = 1;
        }
        changed |= QRect(QPoint(x0, seed.y()), QPoint(x1, seed.y()));
        for (int ny : {seed.y() - 1, seed.y() + 1}) {
            if (ny < area.top() || ny > area.bottom())
                continue;
            bool inRun = false;
            for (int x = x0; x <= x1; ++x) {
                const bool f = fillable(x, ny);
                if (f && !inRun)
                    seeds.emplace_back(x, ny);
                inRun = f;
            }
        }
    }
    return changed;
}

} // namespace lx::gfx::raster
