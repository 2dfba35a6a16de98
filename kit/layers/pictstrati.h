// Section drawing and hatch patterns of layered structures: the hatch table (tile sizes,
// backgrounds, orientation pairs), the section layout, and the routines that draw them on a
// picture-box surface (DrawSection, DrawPattern, DrawTile).
#pragma once

#include "kit/lxkit_export.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace lx::gfx {
class Surface;
}

namespace LxKit {

// How a hatch code fills a rectangle.
struct HatchSpec
{
    // How the rectangle is filled.
    enum Kind {
        Tiles,        // a grid of tiles from the rectangle's top-left corner
        Plain,        // the background alone (M3, M4, V1)
        Lines,        // five thick lines across the rectangle (O1, P1)
        Placeholder,  // a code not in the table (or empty): one placeholder tile over the rectangle
    };
    QString code;                        // the code drawn, after the orientation swap
    Kind kind = Placeholder;             // how it fills
    double tileWidth = 0;                // logical units
    double tileHeight = 0;               // logical units
    double firstColumn = 0;              // offset of the first tile column (-1550 for S1, S2, S3)
    std::optional<quint32> background;   // OLE colour filled over the rectangle first
};

// The code drawn for a rectangle of vertical strips (vertical true) or horizontal bands: O1, R,
// R1, T, T1 become P1, S, S5, U, U1 in strips, and the other way in bands, so that lines and
// stripes always run across the layer. Other codes are returned unchanged.
[[nodiscard]] LXKIT_EXPORT QString hatchCode(const QString &code, bool vertical);

// The hatch of a code for a rectangle of the given size (logical units); the size matters for the
// waves (T, T1, U, U1), the radiant-panel sections (S1, S2, S3) and the placeholder.
[[nodiscard]] LXKIT_EXPORT HatchSpec hatchSpec(const QString &code, bool vertical, double width, double height);

// The layout of a section in its own logical square 0..10000 with a margin m on every side.
struct SectionLayout
{
    double margin = 0;        // m = 10000 x border / size
    double length = 0;        // L = max(size, total) in mm
    double total = 0;         // sum of the thicknesses (mm)
    double start = 0;         // a: where the first layer begins (centred when total < L)
    double end = 0;           // where the last layer ends
    QList<double> positions;  // p of each layer
    QList<double> extents;    // f of each layer (thickness x 10000 / L)
    QList<bool> numbered;     // whether the layer gets its number when numbers are on
};

// The section layout of the thicknesses for a scale size and border (logical units of the
// picture; a size is taken as at least 0.00001).
[[nodiscard]] LXKIT_EXPORT SectionLayout sectionLayout(const QList<double> &thicknesses, double size, double border);

// Draws the section: clears the picture, sets its scale to -m..10000 + m on both axes, and draws
// each layer to scale with its hatch, as vertical strips from left to right or horizontal bands
// from top to bottom, the layer bars of the marked layer (0-based; any other index marks none)
// in red in the margins, the layer numbers (the first, the last and those above 4 % of the total)
// when numbers is true, and the outline. Codes and thicknesses pair by index; a missing
// thickness counts 0.
LXKIT_EXPORT void DrawSection(lx::gfx::Surface &picture, const QStringList &codes, const QList<double> &thicknesses,
                              bool vertical, double size, double border, bool numbers, int marked = -1);

// Fills the rectangle (logical units) with the hatch of the code: white, the background, the
// tiles (drawn whole), then the picture's background colour over the area right of and below the
// rectangle so that the next layer of a section covers the overhang.
LXKIT_EXPORT void DrawPattern(lx::gfx::Surface &picture, const QString &code, bool vertical, double x, double y,
                              double width, double height);

// Draws one tile of the code with its top-left corner at (x, y); a code not in the table draws the
// placeholder tile over the whole given size.
LXKIT_EXPORT void DrawTile(lx::gfx::Surface &picture, const QString &code, double x, double y, double tileWidth,
                           double tileHeight);

} // namespace LxKit
