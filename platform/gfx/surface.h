// lx::gfx::Surface: the persistent picture of a picture box and everything drawn on it (logical
// scale, pen, fill, font, raster mode, clipping), on a QImage and usable without any widget.
#pragma once

#include "platform/gfx/olecolor.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QPolygon>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>

namespace lx::gfx {

// ScaleMode values: the unit of the logical coordinates.
enum ScaleModeValue : int {
    vbUser = 0,         // ScaleLeft, ScaleTop, ScaleWidth, ScaleHeight as set
    vbTwips = 1,        // 1440 per inch
    vbPoints = 2,       // 72 per inch
    vbPixels = 3,       // the default
    vbCharacters = 4,   // 120 twips across, 240 twips down
    vbInches = 5,
    vbMillimeters = 6,
    vbCentimeters = 7,
    vbHimetric = 8,     // 2540 per inch; only as a unit of ScaleX and ScaleY
};

// DrawStyle values: the pen style.
enum DrawStyleValue : int {
    vbSolid = 0,
    vbDash = 1,
    vbDot = 2,
    vbDashDot = 3,
    vbDashDotDot = 4,
    vbInvisible = 5,
    vbInsideSolid = 6,  // solid; the outline of a box or circle lies inside the figure
};

// DrawMode values: how the pen and the fill combine with the picture (P pen, D picture).
enum DrawModeValue : int {
    vbBlackness = 1,    // 0
    vbNotMergePen = 2,  // not (P or D)
    vbMaskNotPen = 3,   // (not P) and D
    vbNotCopyPen = 4,   // not P
    vbMaskPenNot = 5,   // P and not D
    vbInvert = 6,       // not D
    vbXorPen = 7,       // P xor D: drawing the same figure twice restores the picture
    vbNotMaskPen = 8,   // not (P and D)
    vbMaskPen = 9,      // P and D
    vbNotXorPen = 10,   // not (P xor D)
    vbNop = 11,         // D: nothing changes
    vbMergeNotPen = 12, // (not P) or D
    vbCopyPen = 13,     // P: the default
    vbMergePenNot = 14, // P or not D
    vbMergePen = 15,    // P or D
    vbWhiteness = 16,   // white
};

// FillStyle values: how boxes, circles and polygons are filled with FillColor.
enum FillStyleValue : int {
    vbFSSolid = 0,
    vbFSTransparent = 1,    // not filled: the default
    vbHorizontalLine = 2,   // hatches on an 8-pixel grid of the picture, gaps left as they are
    vbVerticalLine = 3,
    vbUpwardDiagonal = 4,
    vbDownwardDiagonal = 5,
    vbCross = 6,
    vbDiagonalCross = 7,
};

// What a Line call draws: the segment, its box (B) or its filled box (BF).
enum class LineShape { Line, Box, FilledBox };

// Flood fill: over everything up to a border colour, or over the area of one colour.
enum class FloodFillType { Border, Surface };

// A font made for one text, as a device's logical font record.
struct TextFont
{
    QString face;          // empty: the surface's FontName; at most 31 characters are kept
    int height = 0;        // pixels: < 0 character height, > 0 cell height, 0 the surface's size
    int escapement = 0;    // tenths of a degree, counter-clockwise
    int weight = 400;      // 400 normal, 700 bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

// One drawing call as recorded for inspection (see Surface::setRecording).
struct Primitive
{
    enum Kind { Clear, Line, Box, FilledBox, Circle, Dot, Polygon, Text, RotatedText, FloodFill };

    Kind kind = Clear;
    QList<QPointF> logical;   // the points as given, in scale units (empty for pixel calls)
    QList<QPoint> pixels;     // the same points on the picture
    double radius = 0.0;      // Circle: in scale units (horizontal)
    int pixelRadius = 0;      // Circle
    quint32 color = 0;        // pen, text or flood-fill colour (OLE, as given)
    quint32 fillColor = 0;    // FillColor; FloodFill: the border or surface colour
    int fillStyle = vbFSTransparent;
    int drawWidth = 1;
    int drawStyle = vbSolid;
    int drawMode = vbCopyPen;
    QString text;
    QString fontName;
    double fontSize = 0.0;    // Text: points
    int fontHeight = 0;       // RotatedText: the record's height
    int escapement = 0;       // RotatedText
    QRect clip;               // the clip rectangle in force, in pixels
};

// The drawing surface. Coordinates of the members named after the picture box's own (Line,
// Circle, PSet, Point, Print, CurrentX, ...) are logical, in the scale's units; the members that
// work like device calls (polygon, floodFill, drawText, setClipRect, pixel) take pixels, which
// are the image's pixels with (0, 0) at the top left.
//
// Pixel geometry, with a one-pixel pen:
// - a logical point lands on the pixel nearest to it (halves go right and down);
// - Line sets the pixels of the Bresenham line from its start up to, not including, its end, so
//   that joined lines meet without overlapping; a line from a point to itself sets nothing;
// - a box (B, BF) covers both corners and everything between them;
// - a circle of radius r pixels is the midpoint circle through the pixels at distance r, 2r + 1
//   pixels across; a radius under half a pixel draws nothing;
// - a polygon's fill covers the pixels whose positions lie inside it (even-odd rule, upper and
//   left edges included), its outline is a closed chain of lines;
// - fills of boxes, circles and polygons leave the pixels of a one-pixel outline to the pen, so
//   that exclusive-or drawing changes each pixel once.
// Pen styles 1 to 4 apply to one-pixel pens (dash 18 on 6 off, dot 3 on 3 off, dash-dot 9 6 3 6,
// dash-dot-dot 9 3 3 3 3 3 pixels), running on along a box, circle or polygon outline; wider
// pens draw them solid. Wider pens are round-capped and centred on the figure (style 6: inside
// boxes and circles). Nothing is antialiased, texts included.
class Surface
{
public:
    // A picture of the given size in pixels (at least 1 x 1), cleared to BackColor. The dots
    // per inch are those of the primary screen (96 without one).
    explicit Surface(QSize size = QSize(1, 1));
    Surface(int width, int height) : Surface(QSize(width, height)) {}
    ~Surface();
    Surface(const Surface &) = delete;
    Surface &operator=(const Surface &) = delete;

    // Size in pixels. A new size keeps the drawing at the top left and clears the new area to
    // BackColor; a scale in any mode but vbUser follows the new size.
    [[nodiscard]] QSize size() const;
    [[nodiscard]] int width() const;
    [[nodiscard]] int height() const;
    void setSize(QSize size);
    [[nodiscard]] double dpiX() const;
    [[nodiscard]] double dpiY() const;

    // --- Scale ---------------------------------------------------------------------------
    // ScaleMode 0 to 7 (error 380 otherwise); setting a mode other than vbUser puts ScaleLeft
    // and ScaleTop to 0 and ScaleWidth and ScaleHeight to the picture's size in that unit.
    [[nodiscard]] int ScaleMode() const;
    void setScaleMode(int mode);
    // Setting one of these makes the scale vbUser. A ScaleWidth or ScaleHeight of 0 is error 380;
    // a negative one runs the axis the other way (a negative ScaleHeight puts y upward).
    [[nodiscard]] double ScaleLeft() const;
    void setScaleLeft(double value);
    [[nodiscard]] double ScaleTop() const;
    void setScaleTop(double value);
    [[nodiscard]] double ScaleWidth() const;
    void setScaleWidth(double value);
    [[nodiscard]] double ScaleHeight() const;
    void setScaleHeight(double value);
    // Scale (x1, y1)-(x2, y2): a user scale with (x1, y1) at the top left and (x2, y2) at the
    // bottom right (error 380 when x1 = x2 or y1 = y2). Without corners: back to pixels.
    void Scale(double x1, double y1, double x2, double y2);
    void Scale();
    // Converts a width (height) between two ScaleModeValue units, vbUser being this scale; the
    // result keeps the sign of the user scale. Error 380 for an unknown unit.
    [[nodiscard]] double ScaleX(double width, int fromScale, int toScale) const;
    [[nodiscard]] double ScaleY(double height, int fromScale, int toScale) const;

    // Logical coordinates to pixels, unrounded and to the nearest pixel (halves right and down),
    // and back. Pixel coordinates beyond +-2^28 are held at that bound; NaN maps to -2^28.
    [[nodiscard]] QPointF toPixelF(double x, double y) const;
    [[nodiscard]] QPoint toPixel(double x, double y) const;
    [[nodiscard]] QPointF toLogical(QPointF pixel) const;
    // Pixels per scale unit (negative for an axis that runs the other way).
    [[nodiscard]] double pixelsPerUnitX() const;
    [[nodiscard]] double pixelsPerUnitY() const;

    // --- Drawing state -------------------------------------------------------------------
    // Colours are OLE colours; one that oleColor cannot resolve is error 380.
    [[nodiscard]] quint32 ForeColor() const;
    void setForeColor(quint32 color);
    // Setting BackColor clears the picture to it (Cls).
    [[nodiscard]] quint32 BackColor() const;
    void setBackColor(quint32 color);
    [[nodiscard]] quint32 FillColor() const;
    void setFillColor(quint32 color);
    // FillStyle 0 to 7, DrawStyle 0 to 6, DrawMode 1 to 16, DrawWidth (pixels) 1 to 32767:
    // error 380 outside.
    [[nodiscard]] int FillStyle() const;
    void setFillStyle(int style);
    [[nodiscard]] int DrawStyle() const;
    void setDrawStyle(int style);
    [[nodiscard]] int DrawMode() const;
    void setDrawMode(int mode);
    [[nodiscard]] int DrawWidth() const;
    void setDrawWidth(int width);
    // The font of Print, TextWidth and TextHeight: an empty name is error 380, a family that is
    // not installed is replaced by the nearest one; the size in points (error 380 outside
    // 0 excluded to 2048) is drawn at the nearest whole pixel height, points x dpi / 72.
    [[nodiscard]] QString FontName() const;
    void setFontName(const QString &name);
    [[nodiscard]] double FontSize() const;
    void setFontSize(double points);
    [[nodiscard]] bool FontBold() const;
    void setFontBold(bool bold);
    [[nodiscard]] bool FontItalic() const;
    void setFontItalic(bool italic);
    // Whether Print leaves the picture behind the text (true) or paints it with BackColor.
    [[nodiscard]] bool FontTransparent() const;
    void setFontTransparent(bool transparent);
    // The current position, in scale units: where Print writes and a Line without a start
    // begins. Line, Circle and PSet move it to their end, centre or point.
    [[nodiscard]] double CurrentX() const;
    void setCurrentX(double x);
    [[nodiscard]] double CurrentY() const;
    void setCurrentY(double y);

    // The picture under the drawing: Cls clears to BackColor and then draws it at the top left.
    [[nodiscard]] QImage Picture() const;
    void setPicture(const QImage &picture);

    // --- Picture-box methods (logical coordinates) ----------------------------------------
    // A colour argument that oleColor cannot resolve and a NaN coordinate are error 5, raised
    // before anything is drawn.
    // Clears the picture to BackColor (and the Picture) and puts CurrentX, CurrentY to 0.
    void Cls();
    // Line (x1, y1)-(x2, y2), colour (ForeColor when absent), B or BF; the current position
    // moves to (x2, y2). A box without F is filled with FillColor in FillStyle; BF fills it
    // with the line colour.
    void Line(double x1, double y1, double x2, double y2, std::optional<quint32> color = {},
              LineShape shape = LineShape::Line);
    // Line -(x2, y2): from the current position.
    void LineTo(double x2, double y2, std::optional<quint32> color = {},
                LineShape shape = LineShape::Line);
    // Line -Step(dx, dy): from the current position by an offset.
    void LineStep(double dx, double dy, std::optional<quint32> color = {},
                  LineShape shape = LineShape::Line);
    // Circle (x, y), radius: the radius in horizontal scale units, the circle round in pixels;
    // filled with FillColor in FillStyle. The current position moves to the centre.
    void Circle(double x, double y, double radius, std::optional<quint32> color = {});
    // Sets the point (a dot DrawWidth across for wider pens); the current position moves there.
    void PSet(double x, double y, std::optional<quint32> color = {});
    // The colour of the pixel at the point, InvalidColor outside the picture.
    [[nodiscard]] quint32 Point(double x, double y) const;
    // Writes the text with its top-left corner at the current position, in the current font and
    // ForeColor (DrawMode does not apply to texts). Each line break (CR LF, CR or LF) starts a
    // new line at ScaleLeft one text height down. Afterwards the current position is at the
    // start of the next line, or with newLine false just after the text.
    void Print(const QString &text, bool newLine = true);
    // The width of the widest line and the height of all lines (one line for the empty text),
    // in the current font, in scale units (never negative). 0 when no QGuiApplication runs.
    [[nodiscard]] double TextWidth(QStringView text) const;
    [[nodiscard]] double TextHeight(QStringView text) const;

    // --- Device calls (pixels) ------------------------------------------------------------
    // The polygon of the points, closed, filled with FillColor in FillStyle and outlined with
    // the pen (ForeColor, DrawWidth, DrawStyle), in DrawMode. Fewer than two points draw
    // nothing.
    void polygon(const QPolygon &points);
    // Flood fill in fillColor from the pixel: over the 4-connected pixels that are not the
    // border colour (Border), or that are the given colour (Surface), inside the clip rectangle;
    // DrawMode does not apply. False, with nothing changed, when the start is outside the
    // picture or the clip rectangle, or is the border colour (is not the given colour).
    bool floodFill(QPoint start, quint32 fillColor, quint32 color,
                   FloodFillType type = FloodFillType::Border);
    // The character height in pixels of a size in points: -nearest(points x dpiY / 72).
    [[nodiscard]] int fontHeight(double points) const;
    // The QFont that a text font record stands for (the face cut to 31 characters, an empty one
    // replaced by FontName); not rotated.
    [[nodiscard]] QFont textFont(const TextFont &font) const;
    // Writes one line of text with its top-left corner at the pixel, rotated counter-clockwise
    // about that corner by the font's escapement, in the colour, on a transparent background;
    // DrawMode does not apply. Nothing without a QGuiApplication.
    void drawText(QPoint topLeft, const QString &text, const TextFont &font, quint32 color);
    // Restricts all drawing to a rectangle of pixels (both edges included), within the
    // picture; resetClip() lifts the restriction. clipRect() is the rectangle in force.
    void setClipRect(const QRect &rect);
    void resetClip();
    [[nodiscard]] QRect clipRect() const;

    // --- The painted image -----------------------------------------------------------------
    // The picture, Format_RGB32.
    [[nodiscard]] const QImage &image() const;
    // The colour of a pixel as an OLE colour (0x00BBGGRR), InvalidColor outside the picture.
    [[nodiscard]] quint32 pixel(int x, int y) const;
    // The picture as 24-bit rows, bottom row first, each pixel blue, green, red, each row filled
    // with zero bytes to a multiple of 4 (paddedRowSize).
    [[nodiscard]] QByteArray rgbRows() const;
    [[nodiscard]] static int paddedRowSize(int width);

    // --- Recording ---------------------------------------------------------------------------
    // While recording, every drawing call appends a Primitive with its geometry and the state it
    // was drawn with (also calls that end up drawing nothing, such as an invisible pen's).
    void setRecording(bool on);
    [[nodiscard]] bool isRecording() const;
    [[nodiscard]] const QList<Primitive> &recorded() const;
    void clearRecorded();

    // Called with the rectangle of pixels that changed after each drawing call (a widget
    // repaints it); none by default.
    void setChangeHandler(std::function<void(const QRect &)> handler);

    // --- Tracing ---------------------------------------------------------------------------
    // A picture drawn again and again the same way (a chart's frame) is kept and put back
    // instead of drawn. Between beginTrace() and endTrace() the drawing calls check their
    // arguments, raise their errors and change the state (current position, pen, fill, font)
    // as usual but draw nothing: each adds to the trace what it would draw, with the colours,
    // pen, fill and clip it would be drawn with. endTrace() puts back the picture kept by
    // keepTrace() when the two traces are the same, and says whether it did; when it did not,
    // the caller draws the same again for real and then calls keepTrace(), which keeps the
    // picture with its trace when the trace was also the one before (a drawing that changes
    // every time is not kept: keeping costs a copy of the picture). Only a trace that starts with Cls can match, so that the picture before
    // it does not matter; one with Print, a flood fill or a change of size never does. The
    // drawing traced must set the state it depends on (it is drawn twice when the traces
    // differ), and the picture read during a trace is the picture from before it.
    // beginTrace() returns false, tracing nothing, while recording: the drawing is then made
    // for real at once. cancelTrace() ends a trace that is not to be compared (its drawing
    // failed) and forgets the picture kept.
    [[nodiscard]] bool beginTrace();
    [[nodiscard]] bool endTrace();
    void cancelTrace();
    void keepTrace();

    // Gathers the change calls of many drawing calls into one: while a group lives the handler
    // is not called, and when the last group ends it is called once with the rectangle round
    // everything changed meanwhile (nothing when nothing changed).
    class ChangeGroup
    {
    public:
        explicit ChangeGroup(Surface &surface);
        ~ChangeGroup();
        ChangeGroup(const ChangeGroup &) = delete;
        ChangeGroup &operator=(const ChangeGroup &) = delete;

    private:
        Surface &m_surface;
    };

private:
    struct Private;
    std::unique_ptr<Private> const d;
};

} // namespace lx::gfx
