/*
 * Turns hatch codes and layer thicknesses into drawings on a Surface. hatchCode swaps the
 * orientation pairs, and hatchSpec maps the resulting code to a fill kind with a tile size and
 * background. DrawPattern fills one rectangle by repeating DrawTile over a grid that skips tiles
 * outside the visible scale, then paints the picture's back colour over the overhang.
 * sectionLayout turns thicknesses into positions in a 0..10000 square, and DrawSection rescales
 * the picture and calls DrawPattern for each layer in order, so each later layer draws over the
 * area the earlier one cleared below it. Tile, drawWave, drawPanel and drawPlaceholder hold the
 * figures of the individual tiles.
 */
#include "kit/layers/pictstrati.h"

#include "platform/core/variant.h"
#include "platform/gfx/olecolor.h"
#include "platform/gfx/surface.h"

#include <QPointF>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace LxKit {

using lx::gfx::LineShape;
using lx::gfx::rgb;
using lx::gfx::Surface;

namespace {

constexpr quint32 Black = 0;
constexpr quint32 White = 0xFFFFFF;
// Width of the areas cleared right of, below and (for panel sections) left of a rectangle.
constexpr double ClearReach = 6000;
// Panel section tiles start this far left of the rectangle, so that a half panel opens the row.
constexpr double PanelShift = 1550;

// Used wherever a layer position, extent or derived tile size must land on whole logical units.
double rounded(double v)
{
    return lx::roundHalfEven(v);
}

// Drawing of one tile: coordinates in fractions of the tile (or in grid units / absolute units).
struct Tile
{
    Surface &p;
    // Top-left corner and size in the surface's absolute logical units; each fractional coordinate
    // is scaled by w or h and then offset by x or y.
    double x, y, w, h;

    // Fractions 0..1 span the tile. For example, with a tile at (100, 200) of size 400 x 100,
    // seg(0.5, 0, 0.5, 1) draws from (300, 200) to (300, 300).
    void seg(double x1, double y1, double x2, double y2, quint32 color = Black) const
    {
        p.Line(x + x1 * w, y + y1 * h, x + x2 * w, y + y2 * h, color);
    }
    // Segments on a grid of nx by ny units.
    void grid(double nx, double ny, std::initializer_list<std::initializer_list<double>> segments,
              quint32 color = Black) const
    {
        // Only the first four values of each inner list are read, so each must hold at least four.
        // For example, grid(20, 20, {{3, 3, 17, 3}}) on a 400-wide tile draws from x+60 to x+340
        // at y+60.
        for (const auto &s : segments) {
            const double *v = s.begin();
            seg(v[0] / nx, v[1] / ny, v[2] / nx, v[3] / ny, color);
        }
    }
    // An open polyline through grid points.
    void polyline(double nx, double ny, std::initializer_list<QPointF> points, quint32 color = Black) const
    {
        // Keeping a pointer into the list is valid because the list's backing array lives for the
        // whole call; n points give n-1 segments, and a single point draws nothing.
        const QPointF *prev = nullptr;
        for (const QPointF &pt : points) {
            if (prev)
                seg(prev->x() / nx, prev->y() / ny, pt.x() / nx, pt.y() / ny, color);
            prev = &pt;
        }
    }
    void fill(double x1, double y1, double x2, double y2, quint32 color) const
    {
        // FilledBox fills the box between the two opposite corners with the given colour.
        p.Line(x + x1 * w, y + y1 * h, x + x2 * w, y + y2 * h, color, LineShape::FilledBox);
    }
    // A rectangle drawn by its four sides.
    void rect(double x1, double y1, double x2, double y2) const
    {
        seg(x1, y1, x2, y1);
        seg(x2, y1, x2, y2);
        seg(x2, y2, x1, y2);
        seg(x1, y2, x1, y1);
    }
    // Offsets are added unscaled, so the stroke keeps its length whatever the tile size (the
    // 10-unit strokes of A, the 30-unit ticks of K1).
    void absLine(double x1, double y1, double x2, double y2, quint32 color = Black) const
    {
        p.Line(x + x1, y + y1, x + x2, y + y2, color);
    }
};

// Waves of mineral and natural-fibre insulation: U runs down a vertical strip, T (the same figure
// turned) along a horizontal band.
void drawWave(const Tile &t, bool turned)
{
    QList<QPointF> pts;
    const auto add = [&](double a, double b) { pts << QPointF(a, b); };
    if (!turned) {
        // b is 0.19 of the tile width and c is 1.5 b. A 1000-wide tile gives b = 190 and c = 285,
        // so the first arc's last point (d = 2) lies about 404 right and 173 down from the corner.
        const double b = 0.19 * t.w, c = 1.5 * b;
        for (int i = 0; i <= 4; ++i) {
            const double d = 0.5 * i;
            add(t.x + c * (1 - std::cos(d)), t.y + b * std::sin(d));
        }
        // The middle arc of ten points (angles -2.4..2.1) is centred c left of the right edge,
        // halfway down the tile.
        for (int i = 0; i <= 9; ++i) {
            const double d = -2.4 + 0.5 * i;
            add(t.x + t.w - c + c * std::cos(d), t.y + t.h / 2 + b * std::sin(d));
        }
        for (int i = 0; i <= 4; ++i) {
            const double d = -2.4 + 0.5 * i;
            add(t.x + c * (1 - std::cos(d)), t.y + t.h + b * std::sin(d));
        }
        // The figure ends exactly on the bottom-left corner, which is where the next tile down
        // starts its first point (d = 0), so the waves join without a gap.
        add(t.x, t.y + t.h);
    } else {
        // Same figure with the axes swapped: b comes from the height, and the last point (x+w, y)
        // is the first point of the next tile to the right.
        const double b = 0.19 * t.h, c = 1.5 * b;
        for (int i = 0; i <= 4; ++i) {
            const double d = 0.5 * i;
            add(t.x + b * std::sin(d), t.y + c * (1 - std::cos(d)));
        }
        for (int i = 0; i <= 9; ++i) {
            const double d = -2.4 + 0.5 * i;
            add(t.x + t.w / 2 + b * std::sin(d), t.y + t.h - c + c * std::cos(d));
        }
        for (int i = 0; i <= 4; ++i) {
            const double d = -2.4 + 0.5 * i;
            add(t.x + t.w + b * std::sin(d), t.y + c * (1 - std::cos(d)));
        }
        add(t.x + t.w, t.y);
    }
    // Consecutive points are joined in black, so the figure is one open line.
    for (qsizetype i = 1; i < pts.size(); ++i)
        t.p.Line(pts[i - 1].x(), pts[i - 1].y(), pts[i].x(), pts[i].y(), Black);
}

// Radiant-panel insulation sections: S1 bosses on top, S2 bosses on both faces, S3 flat. x in
// sixteenths of the tile, y in fractions of it; the outlines in dark red, the base thicker.
void drawPanel(const Tile &t, int kind)
{
    Surface &p = t.p;
    const quint32 red = rgb(155, 0, 0);
    // Horizontal positions are given in sixteenths of the tile width; vertical ones are already
    // fractions.
    const auto X = [&](double sixteenths) { return sixteenths / 16.0; };
    const auto line = [&](double x1, double y1, double x2, double y2, quint32 color) {
        t.seg(X(x1), y1, X(x2), y2, color);
    };
    p.setDrawWidth(2);
    // Parts of the height that the boss rows take: a quarter, a sixth or an eighth.
    const double part = kind == 1 ? 4 : kind == 2 ? 6 : 8;
    // The boss-row height as a fraction of the tile: 0.25 for S1, 1/6 for S2, 1/8 for S3. Any kind
    // other than 1 or 2 takes the S3 branches throughout.
    const double e = 1 / part;
    // White body from 2/16 to 14/16 of the width, with narrower bosses (3/16 to 13/16) in the rows
    // left above and, for S2 and S3, below.
    if (kind == 1) {
        t.fill(X(2), e, X(14), 1, White);
        t.fill(X(3), 0, X(13), e, White);
    } else if (kind == 2) {
        t.fill(X(2), e, X(14), 1 - e, White);
        t.fill(X(3), 0, X(13), 2 * e, White);
        t.fill(X(3), 1 - e, X(13), 1, White);
    } else {
        t.fill(X(2), e, X(14), 1 - e, White);
    }
    // The sloped shoulders of the bosses, as white verticals stepping down.
    for (int i = 1; i <= 10; ++i) {
        // Offsets are absolute (already multiplied by w or h) and go through absLine. The left
        // verticals move from 4.2/32 to 6/32 of the width while their top drops from 0.9 of a boss
        // row to 0, filling the slope between boss and body.
        const double xl = t.w / 32 * (4 + 0.2 * i);
        const double xr = t.w / 32 * (26 + 0.2 * i);
        const double yl = t.h / part * (10 - i) / 10;
        const double yr = t.h / part * i / 10;
        if (kind == 1) {
            // S1 has bosses only on top, so its shoulders run down to the base; the other kinds
            // stop symmetrically short of the bottom.
            t.absLine(xl, yl, xl, t.h, White);
            t.absLine(xr, yr, xr, t.h, White);
        } else {
            t.absLine(xl, yl, xl, t.h - yl, White);
            t.absLine(xr, yr, xr, t.h - yr, White);
        }
    }
    // For S3 the end strips are filled here, after the shoulders.
    if (kind == 3) {
        t.fill(X(3), 0, X(13), e, White);
        t.fill(X(3), 1 - e, X(13), 1, White);
    }
    // Red outline of the top boss: a slope up from 2/16, the top edge, and a slope down to 14/16.
    line(2, e, 3, 0, red);
    line(3, 0, 13, 0, red);
    line(13, 0, 14, e, red);
    // The bottom slopes are drawn only for the kinds with bosses below the body.
    if (kind != 1) {
        line(3, 1, 2, 1 - e, red);
        line(13, 1, 14, 1 - e, red);
    }
    // The base spans 1/16 to 15/16: 8 wide on the bottom edge for S3, and 5 wide and 30 units
    // above it for S1 and S2.
    if (kind == 3) {
        p.setDrawWidth(8);
        p.Line(t.x + t.w * X(1), t.y + t.h, t.x + t.w * X(15), t.y + t.h, red);
    } else {
        p.setDrawWidth(5);
        p.Line(t.x + t.w * X(1), t.y + t.h - 30, t.x + t.w * X(15), t.y + t.h - 30, red);
    }
    p.setDrawWidth(2);
    // Inner divisions by kind: the horizontal lines split the height into halves, thirds or
    // quarters, and the short verticals at 4, 8 and 12 sixteenths run through the top part only.
    if (kind == 1) {
        line(2, 0.5, 14, 0.5, red);
        line(2, e, 2, 1, red);
        line(14, e, 14, 1, red);
        for (const double v : {4.0, 8.0, 12.0})
            line(v, 0, v, 0.5, red);
    } else if (kind == 2) {
        line(2, 1.0 / 3, 14, 1.0 / 3, red);
        line(2, 2.0 / 3, 14, 2.0 / 3, red);
        line(2, e, 2, 1 - e, red);
        line(14, e, 14, 1 - e, red);
        for (const double v : {4.0, 8.0, 12.0})
            line(v, 0, v, 1.0 / 3, red);
    } else {
        for (const double f : {0.25, 0.5, 0.75})
            line(2, f, 14, f, red);
        line(2, e, 2, 1 - e, red);
        line(14, e, 14, 1 - e, red);
        for (const double v : {4.0, 8.0, 12.0})
            line(v, 0, v, 0.25, red);
    }
    // The verticals at 6/16 and 10/16 cross the full height for every kind.
    for (const double v : {6.0, 10.0})
        line(v, 0, v, 1, red);
    // Fore colour and width are set to black and 1, not back to the values found on entry.
    p.setForeColor(Black);
    p.setDrawWidth(1);
}

// The tile of a code not in the table: a pink box with "N0IMAGE" written across or down it.
void drawPlaceholder(const Tile &t)
{
    Surface &p = t.p;
    // The fill settings are saved so that only this box uses the solid pink fill; they are
    // restored just after the Box call.
    const quint32 fill = p.FillColor();
    const int fillStyle = p.FillStyle();
    p.setFillColor(rgb(255, 200, 200));
    p.setFillStyle(lx::gfx::vbFSSolid);
    p.Line(t.x, t.y, t.x + t.w, t.y + t.h, rgb(150, 150, 150), LineShape::Box);
    p.setFillStyle(fillStyle);
    p.setFillColor(fill);

    // The font is saved here and restored at the end; the fore colour is instead set to black.
    const QString fontName = p.FontName();
    const double fontSize = p.FontSize();
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(8);
    p.setForeColor(rgb(50, 50, 50));
    static const char letters[] = "N0IMAGE";
    // Letter positions in twentieths of the tile. On a 2000 x 400 tile the letters sit at x+100,
    // x+300, x+900 and so on, a third of the way down.
    static const int steps[] = {1, 3, 9, 11, 13, 15, 17};
    // A tile wider than tall is written across; otherwise the letters run down a column at 2/5 of
    // the width.
    const bool across = t.w > t.h;
    for (int i = 0; i < 7; ++i) {
        if (across) {
            p.setCurrentX(t.x + t.w / 20 * steps[i]);
            p.setCurrentY(t.y + t.h / 3);
        } else {
            p.setCurrentX(t.x + 2 * t.w / 5);
            p.setCurrentY(t.y + t.h / 20 * steps[i]);
        }
        p.Print(QString(QLatin1Char(letters[i])), false);
    }
    p.setForeColor(Black);
    p.setFontSize(fontSize);
    p.setFontName(fontName);
}

} // namespace

QString hatchCode(const QString &code, bool vertical)
{
    // Each pair holds a band code first and its strip code second.
    static const QList<QPair<QString, QString>> pairs = {
        {QStringLiteral("O1"), QStringLiteral("P1")}, {QStringLiteral("R"), QStringLiteral("S")},
        {QStringLiteral("R1"), QStringLiteral("S5")}, {QStringLiteral("T"), QStringLiteral("U")},
        {QStringLiteral("T1"), QStringLiteral("U1")},
    };
    // The match is exact and case-sensitive. For example, ("R", true) gives "S", ("S", true) stays
    // "S", and ("R", false) stays "R".
    for (const auto &[bands, strips] : pairs) {
        if (vertical && code == bands)
            return strips;
        if (!vertical && code == strips)
            return bands;
    }
    return code;
}

HatchSpec hatchSpec(const QString &rawCode, bool vertical, double width, double height)
{
    HatchSpec s;
    // The swap comes first, so every lookup below sees the code that will actually be drawn.
    s.code = hatchCode(rawCode, vertical);
    const QString &c = s.code;
    const auto tiles = [&](double w, double h, std::optional<quint32> background = std::nullopt) {
        s.kind = HatchSpec::Tiles;
        s.tileWidth = w;
        s.tileHeight = h;
        s.background = background;
    };
    struct Fixed { const char *code; double w, h; };
    // Codes with a tile size independent of the rectangle.
    static const Fixed fixed[] = {
        {"A", 300, 400}, {"B", 500, 500}, {"C", 400, 400}, {"D", 400, 100}, {"E", 300, 500},
        {"F", 300, 300}, {"G", 500, 400}, {"H", 440, 440}, {"I", 600, 600}, {"J", 1200, 1200},
        {"J1", 1600, 1600}, {"K", 1500, 1500}, {"K1", 500, 500}, {"L", 400, 400}, {"M", 600, 350},
        {"M1", 1800, 1800}, {"M2", 1800, 1800}, {"N", 900, 900}, {"O", 900, 400}, {"P", 400, 900},
        {"Q", 300, 300}, {"V", 200, 200}, {"X", 300, 300}, {"Y", 450, 450}, {"Z", 450, 450},
    };
    // The first table entry equal to the code wins, and its tiles get no background.
    for (const Fixed &f : fixed) {
        if (c == QLatin1String(f.code)) {
            tiles(f.w, f.h);
            return s;
        }
    }
    // Half-filled stripe tiles on a grey or pale-blue background.
    if (c == QLatin1String("R") || c == QLatin1String("S")) {
        tiles(200, 200, rgb(210, 210, 210));
    } else if (c == QLatin1String("R1") || c == QLatin1String("S5")) {
        tiles(200, 200, rgb(210, 210, 255));
    } else if (c == QLatin1String("T") || c == QLatin1String("T1")) {
        // T and T1 survive the swap only for bands, so the wave tile spans the full layer height,
        // at least 50, and is half as wide. For example, a height of 300 gives 150 x 300, and a
        // height of 20 gives 25 x 50.
        const double h = std::max(height, 50.0);
        tiles(rounded(h / 2), h, c == QLatin1String("T") ? rgb(255, 255, 150) : rgb(200, 255, 150));
    } else if (c == QLatin1String("U") || c == QLatin1String("U1")) {
        const double w = std::max(width, 50.0);
        tiles(w, rounded(w / 2), c == QLatin1String("U") ? rgb(255, 255, 150) : rgb(200, 255, 150));
    } else if (c == QLatin1String("S1") || c == QLatin1String("S2") || c == QLatin1String("S3")) {
        // The panel tile is 3100 wide and as tall as the layer, with no minimum. A height of 0 or
        // less makes DrawPattern draw no tiles.
        tiles(3100, height, rgb(210, 210, 210));
        s.firstColumn = -PanelShift;
    } else if (c == QLatin1String("M3")) {
        // Plain kinds leave tileWidth and tileHeight at 0 and draw only the background.
        s.kind = HatchSpec::Plain;
        s.background = rgb(150, 150, 150);
    } else if (c == QLatin1String("M4")) {
        s.kind = HatchSpec::Plain;
        s.background = rgb(255, 255, 255);
    } else if (c == QLatin1String("V1")) {
        s.kind = HatchSpec::Plain;
        s.background = rgb(0, 255, 255);
    } else if (c == QLatin1String("O1") || c == QLatin1String("P1")) {
        // Lines draws no tiles, so no tile size is needed.
        s.kind = HatchSpec::Lines;
    } else {
        // Unknown or empty codes get a single tile covering the whole rectangle.
        s.kind = HatchSpec::Placeholder;
        s.tileWidth = width;
        s.tileHeight = height;
    }
    return s;
}

// The code is matched as given, with no orientation swap; DrawPattern passes the code already
// swapped by hatchSpec.
void DrawTile(Surface &picture, const QString &code, double x, double y, double tileWidth, double tileHeight)
{
    const Tile t{picture, x, y, tileWidth, tileHeight};
    const QString &c = code;
    const auto is = [&](const char *name) { return c == QLatin1String(name); };
    if (is("A")) {
        // Ten 10-unit diagonal strokes at fixed offsets, so the tile must be at least about 345 x
        // 305 for all of them to land inside it.
        static const int strokes[][2] = {{195, 195}, {95, 45}, {317, 305}, {295, 75}, {195, 95},
                                         {225, 295}, {335, 45}, {57, 105}, {335, 55}, {15, 5}};
        for (const auto &s : strokes)
            t.absLine(s[0], s[1], s[0] + 10, s[1] + 10);
    } else if (is("B")) {
        // The first polyline repeats its first point, closing the loop; the rest are open arcs
        // meeting the tile edges.
        t.polyline(15, 15, {{2, 8}, {2, 6}, {3, 4}, {4, 3}, {6, 2}, {8, 2}, {10, 3}, {11, 4}, {12, 6},
                            {12, 8}, {11, 10}, {10, 11}, {8, 12}, {6, 12}, {4, 11}, {3, 10}, {2, 8}});
        t.polyline(15, 15, {{0, 5}, {2, 4}, {3, 3}, {4, 1}, {4, 0}});
        t.polyline(15, 15, {{11, 0}, {11, 1}, {12, 3}, {13, 4}, {15, 5}});
        t.polyline(15, 15, {{11, 15}, {12, 13}, {13, 12}, {15, 11}});
        t.polyline(15, 15, {{0, 11}, {2, 12}, {3, 13}, {4, 15}});
        t.polyline(15, 15, {{7, 0}, {8, 1}, {9, 1}, {10, 0}});
        t.polyline(15, 15, {{7, 15}, {7, 14}, {8, 13}, {9, 13}, {10, 14}, {10, 15}});
    } else if (is("C")) {
        t.grid(20, 20, {{3, 3, 17, 3}, {3, 3, 10, 17}, {17, 3, 10, 17}});
    } else if (is("D")) {
        t.grid(1, 1, {{0, 0, 0, 1}, {0, 1, 1, 1}});
    } else if (is("E")) {
        t.grid(2, 2, {{0, 0, 2, 2}, {0, 2, 2, 0}, {0, 1, 2, 1}, {0, 0, 2, 0}});
    } else if (is("F")) {
        t.grid(2, 2, {{2, 0, 2, 1}, {0, 2, 1, 2}, {1, 1, 2, 1}, {1, 2, 1, 1}});
    } else if (is("G")) {
        t.grid(1, 40, {{0, 20, 1, 30}, {0, 10, 1, 15}, {0, 40, 1, 36}});
    } else if (is("H")) {
        t.grid(22, 12, {{7, 1, 15, 1}, {7, 11, 15, 11}, {1, 6, 7, 1}, {1, 6, 7, 11}, {21, 6, 15, 1}, {21, 6, 15, 11}});
    } else if (is("I")) {
        t.grid(5, 5, {{1, 0, 4, 0}, {2, 0, 2, 3}, {4, 0, 4, 2}, {1, 0, 1, 1}, {0, 1, 2, 1}, {0, 1, 0, 4},
                      {4, 1, 5, 1}, {5, 1, 5, 4}, {2, 2, 5, 2}, {0, 3, 3, 3}, {0, 4, 1, 4}, {1, 3, 1, 5},
                      {1, 5, 4, 5}, {3, 5, 3, 2}, {4, 5, 4, 4}, {3, 4, 5, 4}});
    } else if (is("J")) {
        t.grid(1, 32, {{0, 1, 1, 2}, {0, 8, 1, 7}, {0, 12, 1, 11}, {0, 14, 1, 15}, {0, 20, 1, 21},
                       {0, 26, 1, 25}, {0, 29, 1, 30}, {0, 32, 1, 32}});
    } else if (is("J1")) {
        t.grid(32, 1, {{1, 0, 2, 1}, {8, 0, 7, 1}, {12, 0, 11, 1}, {14, 0, 15, 1}, {20, 0, 21, 1},
                       {26, 0, 25, 1}, {29, 0, 30, 1}, {32, 0, 32, 1}});
    } else if (is("K")) {
        // Dotted lines for this tile only; the style is then set to solid, not to the one found on
        // entry.
        picture.setDrawStyle(lx::gfx::vbDot);
        t.grid(2, 2, {{0, 0, 2, 2}, {0, 2, 2, 0}, {1, 0, 2, 1}, {0, 1, 1, 2}, {1, 0, 0, 1}, {2, 1, 1, 2}});
        picture.setDrawStyle(lx::gfx::vbSolid);
    } else if (is("K1")) {
        t.grid(1, 1, {{0, 0, 1, 1}, {0, 1, 1, 0}});
        t.absLine(tileWidth - 30, tileHeight / 2 - 30, tileWidth, tileHeight / 2);
        t.absLine(tileWidth / 2, tileHeight - 30, tileWidth / 2 + 30, tileHeight);
    } else if (is("L")) {
        // The width set here is left in place after the tile.
        picture.setDrawWidth(1);
        t.polyline(20, 20, {{3, 3}, {17, 3}, {17, 17}, {3, 17}, {3, 3}});
    } else if (is("M")) {
        t.grid(6, 2, {{0, 0, 1, 0}, {5, 0, 6, 0}, {0, 2, 1, 2}, {5, 2, 6, 2}, {2, 1, 4, 1}, {2, 1, 1, 0},
                      {2, 1, 1, 2}, {4, 1, 5, 0}, {4, 1, 5, 2}});
    } else if (is("M1") || is("M2")) {
        // M1 and M2 share one layout and differ only in fill colour.
        const quint32 brick = is("M1") ? rgb(252, 180, 119) : rgb(200, 200, 200);
        // The top row splits at a quarter and the bottom row at three quarters, so the joints are
        // staggered.
        t.fill(0, 0, 0.25, 0.5, brick);
        t.fill(0.25, 0, 1, 0.5, brick);
        t.fill(0, 0.5, 0.75, 1, brick);
        t.fill(0.75, 0.5, 1, 1, brick);
        t.grid(4, 2, {{0, 0, 4, 0}, {0, 1, 4, 1}, {1, 0, 1, 1}, {3, 1, 3, 2}});
    } else if (is("N")) {
        t.grid(20, 20, {{0, 6, 14, 6}, {17, 6, 20, 6}, {0, 8, 2, 8}, {15, 8, 20, 8}, {5, 9, 11, 9},
                        {6, 5, 12, 5}, {15, 14, 20, 14}, {8, 18, 14, 18}, {14, 2, 18, 2}, {2, 6, 2, 12},
                        {2, 6, 6, 2}, {6, 0, 6, 5}, {12, 0, 12, 5}, {14, 0, 14, 3}, {12, 5, 14, 3},
                        {14, 6, 20, 0}, {18, 2, 18, 6}, {14, 6, 14, 20}, {12, 18, 12, 20}, {15, 8, 15, 14},
                        {15, 8, 17, 6}, {0, 14, 5, 9}, {0, 20, 11, 9}, {11, 9, 11, 15}, {11, 15, 6, 20},
                        {14, 18, 18, 14}, {0, 6, 6, 0}, {20, 14, 14, 20}});
    } else if (is("O")) {
        t.rect(1.0 / 7, 1.0 / 3, 3.0 / 7, 2.0 / 3);
        t.rect(4.0 / 7, 1.0 / 3, 6.0 / 7, 2.0 / 3);
        t.rect(0, 0, 1, 1);
    } else if (is("P")) {
        t.rect(1.0 / 3, 1.0 / 7, 2.0 / 3, 3.0 / 7);
        t.rect(1.0 / 3, 4.0 / 7, 2.0 / 3, 6.0 / 7);
        t.rect(0, 0, 1, 1);
    } else if (is("Q")) {
        t.grid(1, 1, {{0, 1, 0, 0}, {1, 0, 0, 0}});
    } else if (is("R")) {
        // Half-tile fills: R and R1 fill the right half, S and S5 the bottom half.
        t.fill(0.5, 0, 1, 1, Black);
    } else if (is("S")) {
        t.fill(0, 0.5, 1, 1, Black);
    } else if (is("R1")) {
        t.fill(0.5, 0, 1, 1, rgb(0, 0, 255));
    } else if (is("S5")) {
        t.fill(0, 0.5, 1, 1, rgb(0, 0, 255));
    } else if (is("T") || is("T1")) {
        // The turned wave runs along a band, and the plain one down a strip.
        drawWave(t, true);
    } else if (is("U") || is("U1")) {
        drawWave(t, false);
    } else if (is("V")) {
        t.grid(1, 1, {{0, 1, 1, 0}});
    } else if (is("X")) {
        t.grid(1, 1, {{0, 0, 1, 1}, {0, 1, 1, 0}});
    } else if (is("Y")) {
        const quint32 olive = rgb(105, 105, 0);
        t.grid(9, 9, {{5, 0, 0, 5}, {5, 9, 9, 5}}, olive);
        t.polyline(9, 9, {{0, 9}, {1, 7}, {1, 6}, {2, 4}, {3, 3}, {5, 2}, {6, 2}, {8, 1}, {9, 0}}, olive);
    } else if (is("Z")) {
        t.grid(9, 9, {{4, 0, 9, 5}, {0, 5, 4, 9}});
        t.polyline(9, 9, {{0, 0}, {2, 1}, {3, 1}, {5, 2}, {6, 3}, {7, 5}, {7, 6}, {8, 8}, {9, 9}});
    } else if (is("S1") || is("S2") || is("S3")) {
        // The second character's digit, 1 to 3 for these codes, selects the panel kind.
        drawPanel(t, c.at(1).digitValue());
    } else {
        drawPlaceholder(t);
    }
}

void DrawPattern(Surface &picture, const QString &rawCode, bool vertical, double x, double y, double width,
                 double height)
{
    const HatchSpec s = hatchSpec(rawCode, vertical, width, height);
    // White goes down first, so a code without a background still covers whatever was drawn there
    // before.
    picture.Line(x, y, x + width, y + height, White, LineShape::FilledBox);
    if (s.background)
        picture.Line(x, y, x + width, y + height, *s.background, LineShape::FilledBox);

    // Only the S1–S3 specs set firstColumn, so this picks out the panel sections.
    const bool panel = s.kind == HatchSpec::Tiles && s.firstColumn != 0;
    // Requiring positive tile sizes keeps the loops below from running forever when a size is 0.
    if (s.kind == HatchSpec::Tiles && s.tileWidth > 0 && s.tileHeight > 0) {
        // Tiles wholly outside the visible picture draw nothing; skip them without moving the
        // grid, so that a huge rectangle costs no more than the picture shows.
        const double left = std::min(picture.ScaleLeft(), picture.ScaleLeft() + picture.ScaleWidth());
        const double right = std::max(picture.ScaleLeft(), picture.ScaleLeft() + picture.ScaleWidth());
        const double top = std::min(picture.ScaleTop(), picture.ScaleTop() + picture.ScaleHeight());
        const double bottom = std::max(picture.ScaleTop(), picture.ScaleTop() + picture.ScaleHeight());
        const double x0 = x + s.firstColumn;
        // Whole rows lying above the visible top are skipped, one row too few. For example, with y
        // = 0, a tile height of 200 and top = 1000, floor(800 / 200) = 4, so drawing starts at row
        // 4 (800..1000). A negative result is clamped to 0.
        double skipRows = std::floor((top - s.tileHeight - y) / s.tileHeight);
        double skipCols = std::floor((left - s.tileWidth - x0) / s.tileWidth);
        skipRows = std::max(0.0, skipRows);
        skipCols = std::max(0.0, skipCols);
        // A row is drawn while it starts inside the rectangle and not past the visible bottom; the
        // last tile may overhang the rectangle and is cleared below.
        for (double r = skipRows;; ++r) {
            const double ty = y + r * s.tileHeight;
            if (!(ty < y + height) || ty > bottom)
                break;
            for (double k = skipCols;; ++k) {
                const double tx = x0 + k * s.tileWidth;
                if (!(tx < x + width) || tx > right)
                    break;
                DrawTile(picture, s.code, tx, ty, s.tileWidth, s.tileHeight);
            }
        }
    } else if (s.kind == HatchSpec::Lines) {
        // Five thick lines across the layer, shifted 20 units right and down.
        picture.setDrawWidth(4);
        // P1 draws horizontal lines at 10 % to 90 % of the height; O1 draws vertical ones at the
        // same fractions of the width.
        const bool down = s.code == QLatin1String("P1");
        for (const double f : {0.1, 0.3, 0.5, 0.7, 0.9}) {
            if (!down)
                picture.Line(x + 20 + width * f, y + 20, x + 20 + width * f, y + 20 + height, Black);
            else
                picture.Line(x + 20, y + 20 + height * f, x + 20 + width, y + 20 + height * f, Black);
        }
        picture.setDrawWidth(1);
    } else if (s.kind == HatchSpec::Placeholder) {
        // The whole rectangle is passed as one tile.
        DrawTile(picture, s.code, x, y, width, height);
    }

    const quint32 back = picture.BackColor();
    if (panel)
        picture.setDrawWidth(2);
    // Clears a strip 6000 wide right of the rectangle and a strip 6000 deep below it, removing
    // tile and line overhang. In a section, the next layer's DrawPattern then paints over its own
    // part of the cleared area.
    picture.Line(x + width, y, x + width + ClearReach, y + height + ClearReach, back, LineShape::FilledBox);
    picture.Line(x, y + height, x + width + ClearReach, y + height + ClearReach, back, LineShape::FilledBox);
    if (panel) {
        // Panel tiles start 1550 left of the rectangle, so the left overhang is cleared too, and
        // the left edge is redrawn in black.
        picture.Line(x - ClearReach, y, x, y + height + ClearReach, back, LineShape::FilledBox);
        picture.setDrawWidth(1);
        picture.Line(x, y, x, y + height, Black);
    }
}

SectionLayout sectionLayout(const QList<double> &thicknesses, double size, double border)
{
    SectionLayout l;
    // The size loses its sign and is kept above 0 so that the margin division stays finite.
    size = std::max(std::fabs(size), 0.00001);
    border = std::fabs(border);
    // The border is expressed in the 10000 square. For example, size 3000 and border 300 give a
    // margin of 1000.
    l.margin = 10000 * border / size;
    // A thickness that is not a finite number draws as 0.
    QList<double> t = thicknesses;
    for (double &v : t)
        if (!std::isfinite(v))
            v = 0;
    for (const double v : std::as_const(t))
        l.total += v;
    // Very large finite thicknesses can sum to infinity; the total then falls back to 0.
    if (!std::isfinite(l.total))
        l.total = 0;
    // L is at least the total, so the layers never run past 10000; when they are thinner than the
    // size, they are centred. For example, {100, 200} with size 3000 gives start 4500, extents
    // 333.33 and 666.67, positions 4500 and 4833.33, and end 5500.
    l.length = std::max(size, l.total);
    l.start = (10000 / l.length) * (l.length - l.total) / 2;
    double p = l.start;
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n; ++i) {
        const double f = t[i] * 10000 / l.length;
        l.positions << p;
        l.extents << f;
        // The first and last layers, and those above 4 % of the total, get their numbers.
        l.numbered << (i == 0 || i == n - 1 || t[i] > 0.04 * l.total);
        p += f;
    }
    l.end = p;
    return l;
}

void DrawSection(Surface &picture, const QStringList &codes, const QList<double> &thicknesses, bool vertical,
                 double size, double border, bool numbers, int marked)
{
    // Padded or cut to the number of codes, so thicknesses beyond the last code are ignored.
    QList<double> spess;
    for (qsizetype i = 0; i < codes.size(); ++i)
        spess << (i < thicknesses.size() ? thicknesses[i] : 0.0);
    const SectionLayout l = sectionLayout(spess, size, border);

    picture.Cls();
    picture.setFontSize(7);
    picture.setFontName(QStringLiteral("Arial"));
    // A transparent fill makes the final Box call draw only the outline.
    picture.setFillStyle(lx::gfx::vbFSTransparent);
    const double m = l.margin;
    // The layout square maps onto the picture, with the margin on every side for the red bars and
    // the numbers.
    picture.Scale(-m, -m, 10000 + m, 10000 + m);

    const quint32 red = rgb(255, 0, 0);
    for (qsizetype i = 0; i < codes.size(); ++i) {
        // Reset for each layer because the tile routines leave the colour or width changed.
        picture.setForeColor(Black);
        picture.setDrawWidth(1);
        const double p = l.positions[i];
        const double f = l.extents[i];
        if (!vertical) {
            // Bands run the full 10000 width at the rounded position and extent; the dividing line
            // uses the unrounded position.
            DrawPattern(picture, codes[i], false, 0, rounded(p), 10000, rounded(f));
            picture.Line(0, p, 10000, p, Black);
        } else {
            // In vertical mode the strips are 10000 tall, and hatchSpec receives the rounded
            // extent as the width.
            DrawPattern(picture, codes[i], true, rounded(p), 0, rounded(f), 10000);
            picture.Line(p, 0, p, 10000, Black);
        }
        // marked is compared with the index, so -1 or any index outside the codes marks nothing.
        if (i == marked) {
            if (!vertical) {
                // The bars fill the left and right margins beside the band; with a zero border the
                // margin is 0 and they have no width.
                picture.Line(-m, p, 0, p + f, red, LineShape::FilledBox);
                picture.Line(10000, p, 10000 + m, p + f, red, LineShape::FilledBox);
            } else {
                picture.Line(p, -m, p + f, 0, red, LineShape::FilledBox);
                picture.Line(p, 10000, p + f, 10000 + m, red, LineShape::FilledBox);
            }
        }
        if (numbers && l.numbered[i]) {
            const QString text = QString::number(i + 1);
            picture.setFontSize(7);
            if (!vertical) {
                // The number sits just right of the square, centred in the band when the band is
                // taller than the text, otherwise aligned to the band's top.
                picture.setCurrentX(10150);
                picture.setCurrentY(p + std::max(0.0, (f - picture.TextHeight(text)) / 2));
            } else {
                // In vertical mode the number goes just below the square, centred across the strip
                // when it fits.
                picture.setCurrentY(10050);
                picture.setCurrentX(p + std::max(0.0, (f - picture.TextWidth(text)) / 2));
            }
            picture.Print(text, false);
        }
    }
    // The outline spans only the filled extent, from start to end, not the whole square.
    if (!vertical)
        picture.Line(0, l.start, 10000, l.end, Black, LineShape::Box);
    else
        picture.Line(l.start, 0, l.end, 10000, Black, LineShape::Box);
}

} // namespace LxKit
