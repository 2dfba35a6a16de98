/*
 * Keeps a picture-box drawing as an RGB32 QImage and draws figures and text on it. Each public
 * call converts its coordinates through the scale to pixels, then does one of three things: it
 * records a Primitive while recording, it appends bytes to a trace instead of drawing while
 * tracing, or it hands the pixels to Private's figure methods. Those methods set one-pixel figures
 * through the raster helpers and leave wide figures and text to QPainter. Changed pixels pile up
 * in a dirty rectangle, and flush passes it to the change handler once no ChangeGroup is alive.
 * endTrace compares each trace with the one before it and can put back the picture kept for that
 * trace without drawing again.
 */
#include "platform/gfx/surface.h"

#include "platform/core/error.h"
#include "platform/gfx/raster_p.h"
#include "platform/host/input.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <type_traits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Used for the warnings of the text calls that find no QGuiApplication to supply fonts.
Q_LOGGING_CATEGORY(lcGfx, "lx.gfx")

namespace lx::gfx {

namespace {

// 2^28 is far inside int's range, so a held coordinate plus a radius or a pen width of at most
// MaxDrawWidth still fits in an int.
constexpr double PixelLimit = 268435456.0;      // 2^28: pixel coordinates are held within it
// The upper bound that setFontSize accepts for FontSize.
constexpr double MaxFontPoints = 2048.0;
// The upper bound that setDrawWidth accepts for DrawWidth.
constexpr int MaxDrawWidth = 32767;
constexpr int MaxFaceLength = 31;               // a font record holds 31 characters and a zero
constexpr int PainterCircleLimit = 16384;       // larger circles go to QPainter's ellipse

// Property setters and the scale conversions raise this error (380 with its message) when a value
// is outside what they accept.
[[noreturn]] void invalidProperty()
{
    raise(380, QStringLiteral("Valore della proprietà non valido"));
}

// Drawing calls raise this for a colour that is not a valid OLE colour, for a NaN coordinate and
// for a radius that is not finite.
[[noreturn]] void invalidArgument()
{
    raise(err::InvalidCall);
}

// Sets n pixels to one value, four at a time where the instructions allow.
void fillPixels(QRgb *to, qsizetype n, QRgb value)
{
#ifdef __SSE2__
    // Each store writes four 32-bit pixels at an unaligned address. With n = 10, two stores cover
    // 8 pixels and std::fill sets the last 2.
    const __m128i four = _mm_set1_epi32(int(value));
    for (; n >= 4; n -= 4, to += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to), four);
#endif
    // Sets whatever SSE2 did not cover, which is every pixel when the SSE2 block is not compiled
    // in.
    std::fill(to, to + n, value);
}

bool haveGui()
{
    // False under a plain QCoreApplication and when no application object exists yet. Font work is
    // skipped in both cases.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

// Nearest whole pixel, halves to the right and down; a NaN lies off the picture.
int nearestPixel(double v)
{
    // Maps NaN far off any picture, so every clip drops the pixel instead of drawing it at 0.
    if (std::isnan(v))
        return int(-PixelLimit);
    // floor(v + 0.5) rounds halves towards +infinity: 2.5 gives 3 and -2.5 gives -2. Clamping
    // first keeps the int conversion in range for infinities.
    return int(std::floor(std::clamp(v, -PixelLimit, PixelLimit) + 0.5));
}

// Coordinates of a drawing call: NaN is error 5 (infinities are held at the pixel bound).
void checkCoordinates(std::initializer_list<double> values)
{
    for (double v : values) {
        if (std::isnan(v))
            invalidArgument();
    }
}

// Logical units per inch for each fixed ScaleMode. Pixel and user modes have no fixed ratio and
// return 0, so every caller handles them before calling here. For twips at 96 dpi this gives 1440
// / 96 = 15 twips a pixel.
double unitsPerInchX(int mode)
{
    switch (mode) {
    case vbTwips: return 1440.0;
    case vbPoints: return 72.0;
    case vbCharacters: return 12.0;     // 120 twips a character
    case vbInches: return 1.0;
    case vbMillimeters: return 25.4;
    case vbCentimeters: return 2.54;
    case vbHimetric: return 2540.0;
    default: return 0.0;
    }
}

double unitsPerInchY(int mode)
{
    return mode == vbCharacters ? 6.0 : unitsPerInchX(mode);   // 240 twips a line
}

// The QPainter raster operation for each DrawMode, used when QPainter draws wide figures.
// One-pixel figures get the same modes from raster::combine. Any other mode, vbCopyPen included,
// copies the source.
QPainter::CompositionMode compositionFor(int mode)
{
    switch (mode) {
    case vbBlackness: return QPainter::RasterOp_ClearDestination;
    case vbNotMergePen: return QPainter::RasterOp_NotSourceAndNotDestination;
    case vbMaskNotPen: return QPainter::RasterOp_NotSourceAndDestination;
    case vbNotCopyPen: return QPainter::RasterOp_NotSource;
    case vbMaskPenNot: return QPainter::RasterOp_SourceAndNotDestination;
    case vbInvert: return QPainter::RasterOp_NotDestination;
    case vbXorPen: return QPainter::RasterOp_SourceXorDestination;
    case vbNotMaskPen: return QPainter::RasterOp_NotSourceOrNotDestination;
    case vbMaskPen: return QPainter::RasterOp_SourceAndDestination;
    case vbNotXorPen: return QPainter::RasterOp_NotSourceXorDestination;
    // paint returns before drawing under vbNop, so this mapping only matters if a painter is made
    // some other way.
    case vbNop: return QPainter::CompositionMode_Destination;
    case vbMergeNotPen: return QPainter::RasterOp_NotSourceOrDestination;
    case vbMergePenNot: return QPainter::RasterOp_SourceOrNotDestination;
    case vbMergePen: return QPainter::RasterOp_SourceOrDestination;
    case vbWhiteness: return QPainter::RasterOp_SetDestination;
    default: return QPainter::CompositionMode_Source;
    }
}

// The rectangle with both points as corners, whichever they are (QRect::normalized would move an
// inverted rectangle's edges by a pixel).
QRect spanning(QPoint a, QPoint b)
{
    // a = (5, 2) and b = (1, 7) give the rectangle from (1, 2) to (5, 7), 5 by 6 pixels. Both
    // points are inside it.
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

// Splits a text at CR LF, CR and LF.
QList<QStringView> splitLines(QStringView text)
{
    // "a\r\nb\n" gives "a", "b" and "". A trailing break makes an empty last line, and an empty
    // text is one empty line, which TextHeight counts as one line.
    QList<QStringView> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        // Takes CR LF as a single break, so it does not produce an empty line between the CR and
        // the LF.
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // Whatever follows the last break, possibly empty, is always the last line.
    lines.append(text.mid(start));
    return lines;
}

QFont pixelFont(const QString &family, int pixelSize, int weight, bool italic, bool underline,
                bool strikeOut)
{
    QFont f(family);
    // A pixel size of 0 or less would not give a usable font, so 1 is the floor.
    f.setPixelSize(std::max(1, pixelSize));
    // A weight of 0 or less means normal (400). Any other weight is held to Qt's 1 to 1000 scale.
    f.setWeight(QFont::Weight(std::clamp(weight <= 0 ? 400 : weight, 1, 1000)));
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strikeOut);
    // Texts are drawn without smoothing, like every other figure: their pixels are in the
    // text colour only, which flood fills and colour reads rely on.
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// A font as drawn, with its metrics on the picture and the widths of the texts measured in it:
// shaping a text for its width costs more than drawing most lines, and a chart measures the
// same labels at every redraw.
class MeasuredFont
{
public:
    // The metrics are taken on the picture itself, so they follow its resolution as set in the
    // constructor.
    MeasuredFont(const QFont &font, const QImage &device) : m_font(font), m_metrics(font, &device) {}
    const QFont &font() const { return m_font; }
    const QFontMetrics &metrics() const { return m_metrics; }
    int width(const QString &text)
    {
        // A hit costs one hash lookup, with no shaping of the text.
        const auto it = m_widths.constFind(text);
        if (it != m_widths.cend())
            return *it;
        // A full cache is emptied whole, not pruned, so the texts measured next fill it again from
        // zero.
        if (m_widths.size() >= MaxWidths)
            m_widths.clear();
        const int w = m_metrics.horizontalAdvance(text);
        m_widths.insert(text, w);
        return w;
    }

private:
    static constexpr qsizetype MaxWidths = 512;   // a bound for hosts that measure many texts
    QFont m_font;
    QFontMetrics m_metrics;
    QHash<QString, int> m_widths;
};

// What a font depends on: the surface's font (FontName, FontSize, FontBold, FontItalic), or a
// text font record's (the face resolved, the surface's size for height 0).
struct FontKey
{
    // Tells the surface font from a record font, so the two never share a cache entry even when
    // every other field matches.
    bool record = false;
    QString face;
    int height = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    // Nonzero only when the height is 0, so a record with a fixed height keeps its cached font
    // when FontSize changes.
    double size = 0.0;
    friend bool operator==(const FontKey &, const FontKey &) = default;
};

} // namespace

// All state of a Surface: the picture, the scale, the drawing properties, the clip, the recording
// and trace data, and caches for fonts, the circle outline and line pixels.
struct Surface::Private
{
    // Always RGB32 and at least 1 by 1. The scale divides by its width and height.
    QImage image;
    // Set in the constructor from the host's twips per pixel. It drives every inch-based scale and
    // the conversion of points to pixels.
    double dpiX = 96.0;
    double dpiY = 96.0;

    // fitScale derives the four values below from the mode and the picture size, except in user
    // mode.
    int scaleMode = vbPixels;
    double scaleLeft = 0.0;
    double scaleTop = 0.0;
    double scaleWidth = 1.0;
    double scaleHeight = 1.0;

    // OLE colours, which may name a system colour. rgbOf and oleColor resolve them when they are
    // used.
    quint32 foreColor = SystemColorFlag | ButtonTextColor;
    quint32 backColor = SystemColorFlag | ButtonFaceColor;
    quint32 fillColor = 0;
    int fillStyle = vbFSTransparent;
    int drawStyle = vbSolid;
    int drawMode = vbCopyPen;
    int drawWidth = 1;
    QString fontName = QStringLiteral("Arial");
    double fontSize = 8.0;
    bool fontBold = false;
    bool fontItalic = false;
    bool fontTransparent = true;
    double currentX = 0.0;
    double currentY = 0.0;
    // The image that Cls draws at the top left over BackColor. It is empty when there is none.
    QImage picture;

    // When clipSet is false the whole picture is the clip.
    bool clipSet = false;
    // Kept in picture pixels and intersected with the picture at each use, so a resize needs no
    // change here.
    QRect clip;

    // While this is on, drawing calls append a Primitive with the drawing state to recorded, and
    // beginTrace starts no trace.
    bool recording = false;
    QList<Primitive> recorded;
    // flush calls this with the changed rectangle in pixels. It is never called with an empty
    // rectangle.
    std::function<void(const QRect &)> onChange;
    QRect dirty;
    int changesHeld = 0;      // ChangeGroups alive: the handler waits for the last to end

    // Tracing (beginTrace): the calls of the trace being made, whether it can match at all,
    // and the picture kept with its trace.
    bool tracing = false;
    // Set when the trace cannot stand for the picture: when its first call is not a Clear, when
    // the picture is resized, and when Print or a flood fill is traced. endTrace then neither
    // matches nor keeps it.
    bool traceUnmatchable = false;
    // Raw bytes of each traced call, compared byte for byte with keptTrace. Equal bytes mean the
    // same calls with the same state.
    QByteArray trace;
    // The trace of the previous drawing. keptPicture is its picture once keepTrace has stored it.
    QByteArray keptTrace;
    QImage keptPicture;
    bool keepNext = false;    // the last trace was also the one before: keep its picture
    // Appends the bytes of each value in argument order. The byte length follows the type, so an
    // int and a qint64 of equal value trace differently.
    template<typename... T>
    void traceValues(const T &...values)
    {
        (trace.append(reinterpret_cast<const char *>(&values), sizeof(values)), ...);
    }
    // The length prefix keeps "ab" then "c" apart from "a" then "bc". The characters follow as
    // UTF-16 code units, two bytes each.
    void traceText(const QString &text)
    {
        traceValues(text.size());
        trace.append(reinterpret_cast<const char *>(text.constData()), text.size() * 2);
    }
    // One drawing call in the trace: its kind, the clip and, for the figures drawn with them,
    // the pen and the fill. Only a trace that starts by clearing the picture can be put back
    // whole.
    enum TraceState { ClipOnly, Pen, PenAndFill };
    // Every traced call starts this way, so calls made under a different clip, pen or fill never
    // compare equal.
    void traceCall(Primitive::Kind kind, TraceState state)
    {
        // Only the first call can see an empty trace. If it is not a Clear, the trace depends on
        // what was already on the picture.
        if (trace.isEmpty() && kind != Primitive::Clear)
            traceUnmatchable = true;
        const QRect area = clipRect();
        traceValues(int(kind), area.left(), area.top(), area.right(), area.bottom());
        // The pen settings go in only for calls that draw with them, and the fill settings only
        // for those that also fill.
        if (state != ClipOnly)
            traceValues(drawWidth, drawStyle, drawMode);
        if (state == PenAndFill)
            traceValues(fillStyle, rgbOf(fillColor));
    }

    // Reused from line to line and by one-pixel circles, so a line allocates nothing once the
    // vector has grown.
    std::vector<raster::PathPixel> scratch;     // the pixels of the line being drawn
    // The outline of the last circle radius drawn and, per row, how far it reaches and where
    // its inner edge is.
    int ringRadius = 0;
    // Outline pixels relative to the centre, y down, recomputed only when the radius differs from
    // ringRadius.
    std::vector<QPoint> ring;
    // Indexed by dy + r, from 0 to 2r. ringReach holds the largest |x| of the outline in that row
    // and ringInner the smallest. For r = 1 the outline is (1,0), (0,-1), (-1,0), (0,1), so rows 0
    // and 2 have reach 0 and inner 0, and row 1 has reach 1 and inner 1.
    std::vector<int> ringReach;
    std::vector<int> ringInner;

    // --- scale -------------------------------------------------------------------------------
    void fitScale()
    {
        // User mode keeps its values. Every other mode puts the origin at 0, 0 and sizes the scale
        // to the whole picture.
        if (scaleMode == vbUser)
            return;
        scaleLeft = 0.0;
        scaleTop = 0.0;
        if (scaleMode == vbPixels) {
            // In pixel mode one unit is one pixel.
            scaleWidth = image.width();
            scaleHeight = image.height();
        } else {
            // 200 pixels at 96 dpi in twips: 200 * 1440 / 96 = 3000.
            scaleWidth = image.width() * unitsPerInchX(scaleMode) / dpiX;
            scaleHeight = image.height() * unitsPerInchY(scaleMode) / dpiY;
        }
    }
    // Can be negative in user mode when ScaleWidth is negative, that is, when x runs right to
    // left.
    double unitsPerPixelX(int mode) const
    {
        // The units of a user scale per picture pixel, taken from the current ScaleWidth.
        if (mode == vbUser)
            return scaleWidth / image.width();
        if (mode == vbPixels)
            return 1.0;
        return unitsPerInchX(mode) / dpiX;
    }
    double unitsPerPixelY(int mode) const
    {
        if (mode == vbUser)
            return scaleHeight / image.height();
        if (mode == vbPixels)
            return 1.0;
        return unitsPerInchY(mode) / dpiY;
    }
    // Linear map from scale to pixels, without rounding. With ScaleLeft 0, ScaleWidth 3000 and 200
    // pixels, x = 1500 maps to 1500 * 200 / 3000 = 100.
    QPointF toPixelF(double x, double y) const
    {
        const double px = (x - scaleLeft) * image.width() / scaleWidth;
        const double py = (y - scaleTop) * image.height() / scaleHeight;
        // NaN goes off the picture and infinities are held at the bound, so toPixel's int
        // conversion stays in range.
        const auto hold = [](double v) {
            return std::isnan(v) ? -PixelLimit : std::clamp(v, -PixelLimit, PixelLimit);
        };
        return {hold(px), hold(py)};
    }
    QPoint toPixel(double x, double y) const
    {
        const QPointF p = toPixelF(x, y);
        return {nearestPixel(p.x()), nearestPixel(p.y())};
    }
    // The inverse of toPixelF, without holding or rounding. Print uses it to turn the pixel where
    // text ended back into CurrentX and CurrentY.
    QPointF toLogical(QPointF p) const
    {
        return {scaleLeft + p.x() * scaleWidth / image.width(),
                scaleTop + p.y() * scaleHeight / image.height()};
    }

    // --- state -----------------------------------------------------------------------------
    QRect clipRect() const { return clipSet ? clip.intersected(image.rect()) : image.rect(); }
    // Governs only the outline. Box and circle still fill when the pen is invisible.
    bool penVisible() const { return drawStyle != vbInvisible && drawMode != vbNop; }
    bool filling() const { return fillStyle != vbFSTransparent; }
    // Resolves an OLE colour, system colours included, through oleColor. The alpha byte is left as
    // oleColor's rgb() gives it, and combine sets it later.
    static QRgb rgbOf(quint32 ole) { return oleColor(ole).rgb(); }

    // Points to pixels at the vertical resolution: 8 points at 96 dpi is 10.67, which rounds to 11
    // pixels.
    QFont currentFont() const
    {
        return pixelFont(fontName, int(std::lround(fontSize * dpiY / 72.0)),
                         fontBold ? 700 : 400, fontItalic, false, false);
    }
    // The fonts last used, the latest first: a chart goes through the fonts of its labels,
    // titles and legend at every redraw.
    static constexpr std::size_t MaxFonts = 8;
    // Most recent first, holding at most MaxFonts entries. Mutable because the const measuring
    // calls still update the cache.
    mutable std::vector<std::pair<FontKey, std::shared_ptr<MeasuredFont>>> fonts;
    // A hit moves its entry to the front. A miss builds the font, drops the last entry when the
    // list is full, and inserts the new one at the front.
    std::shared_ptr<MeasuredFont> measured(FontKey &&key) const
    {
        for (std::size_t i = 0; i < fonts.size(); ++i) {
            if (fonts[i].first == key) {
                // Rotating [0, i + 1) moves entry i to the front and shifts the ones before it
                // back by one, keeping the rest of the order.
                std::rotate(fonts.begin(), fonts.begin() + qsizetype(i),
                            fonts.begin() + qsizetype(i) + 1);
                return fonts.front().second;
            }
        }
        // The shared pointer keeps a font alive for a caller that holds it even after the list
        // drops it.
        auto made = std::make_shared<MeasuredFont>(key.record ? makeRecordFont(key) : currentFont(),
                                                   image);
        if (fonts.size() >= MaxFonts)
            fonts.pop_back();
        fonts.insert(fonts.begin(), {std::move(key), made});
        return made;
    }
    // The current font, measured (with a QGuiApplication only: fonts need one).
    MeasuredFont &current() const
    {
        // Compares the front entry first and skips the rotation. This is the common case of
        // repeated Print and TextWidth calls with an unchanged font.
        FontKey key{false, fontName, 0, fontBold ? 700 : 400, fontItalic, false, false, fontSize};
        if (!fonts.empty() && fonts.front().first == key)
            return *fonts.front().second;
        // The reference points into an object the list owns. It stays valid until enough other
        // fonts are measured to push this one off the end.
        return *measured(std::move(key));
    }
    // The font of a text font record, measured (with a QGuiApplication only).
    std::shared_ptr<MeasuredFont> recordFont(const TextFont &font) const
    {
        // The returned pointer keeps the font alive for the duration of the caller's use, whatever
        // the list does meanwhile.
        return measured(recordKey(font));
    }
    FontKey recordKey(const TextFont &font) const
    {
        // An empty face falls back to FontName. The face is cut to MaxFaceLength characters, as it
        // would be in a stored record.
        return {true, (font.face.isEmpty() ? fontName : font.face).left(MaxFaceLength), font.height,
                font.weight, font.italic, font.underline, font.strikeOut,
                font.height == 0 ? fontSize : 0.0};
    }
    QFont makeRecordFont(const FontKey &key) const
    {
        // A negative height is the em size in pixels, a positive one is a cell height, and 0 means
        // the surface's FontSize in points.
        int pixels = 0;
        if (key.height < 0) {
            pixels = -key.height;
        } else if (key.height > 0) {
            // A cell height: the em size that gives ascent + descent of that many pixels.
            pixels = key.height;
            if (haveGui()) {
                // Measuring at 1000 pixels gives the font's cell-to-em ratio with little rounding.
                // Without a GUI the cell height is used as the em size.
                const QFontMetricsF reference(pixelFont(key.face, 1000, key.weight, key.italic,
                                                        false, false));
                const double cell = reference.ascent() + reference.descent();
                // Example: if the reference cell is 1150 pixels, a height of 23 becomes round(23 *
                // 1000 / 1150) = 20 pixels.
                if (cell > 0.0)
                    pixels = int(std::lround(key.height * 1000.0 / cell));
            }
        } else {
            // Points to pixels at the vertical resolution, as for the surface font.
            pixels = int(std::lround(key.size * dpiY / 72.0));
        }
        return pixelFont(key.face, pixels, key.weight, key.italic, key.underline, key.strikeOut);
    }

    // A record of the current drawing state and the clip in effect. Callers add the geometry.
    Primitive primitive(Primitive::Kind kind, quint32 color) const
    {
        Primitive p;
        p.kind = kind;
        p.color = color;
        p.fillColor = fillColor;
        p.fillStyle = fillStyle;
        p.drawWidth = drawWidth;
        p.drawStyle = drawStyle;
        p.drawMode = drawMode;
        // The clip already intersected with the picture, which is the area the call could change.
        p.clip = clipRect();
        return p;
    }
    // Callers build the record only while recording: outside it, a drawing call allocates
    // nothing for it.
    void record(Primitive &&p) { recorded.append(std::move(p)); }

    // --- pixels ----------------------------------------------------------------------------
    void touch(const QRect &r) { dirty |= r.intersected(image.rect()); }
    void flush()
    {
        // While a ChangeGroup is alive the rectangle keeps growing, and the last group's
        // destructor flushes it.
        if (dirty.isEmpty() || changesHeld > 0)
            return;
        const QRect r = dirty;
        // Cleared before the handler runs, so changes the handler makes start a new rectangle.
        dirty = QRect();
        if (onChange)
            onChange(r);
    }
    // Sets one pixel through DrawMode, inside the clip rectangle.
    void plot(int x, int y, QRgb pen, const QRect &area)
    {
        // Pixels outside the clip are dropped silently. The caller still touches their rectangle.
        if (!area.contains(x, y))
            return;
        // RGB32 rows are arrays of QRgb, so x indexes the pixel directly.
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        line[x] = raster::combine(drawMode, pen, line[x]);
    }
    // Whether the pen sets every pixel of an outline (no pattern, not invisible).
    bool solidPen() const { return drawStyle == vbSolid || drawStyle == vbInsideSolid; }
    // Sets the pixels of a one-pixel outline in order, skipping those the pen pattern leaves off
    // at their step, and touches their bounding box.
    void stroke(const std::vector<raster::PathPixel> &path, QRgb pen)
    {
        if (path.empty())
            return;
        const QRect area = clipRect();
        const int left = area.left();
        const int top = area.top();
        const int right = area.right();
        const int bottom = area.bottom();
        // Solid styles skip penOn for every pixel, because their pattern is always on.
        const bool solid = solidPen();
        const bool copy = drawMode == vbCopyPen;
        // The pen with alpha 0xFF, computed once. Under vbCopyPen this is every pixel's result
        // whatever the picture held.
        const QRgb opaque = raster::combine(vbCopyPen, pen, 0);
        uchar *const bits = image.bits();
        const qsizetype stride = image.bytesPerLine();
        int minX = std::numeric_limits<int>::max();
        int minY = std::numeric_limits<int>::max();
        int maxX = std::numeric_limits<int>::min();
        int maxY = std::numeric_limits<int>::min();
        for (const raster::PathPixel &p : path) {
            // The step, not the index in path, decides the pattern, so a clipped outline keeps its
            // dashes where the whole outline would have them.
            if (!solid && !raster::penOn(drawStyle, p.step))
                continue;
            // Callers mostly give pixels inside the clip already, but a pixel outside it is
            // skipped here.
            if (p.x >= left && p.x <= right && p.y >= top && p.y <= bottom) {
                QRgb *at = reinterpret_cast<QRgb *>(bits + qsizetype(p.y) * stride) + p.x;
                *at = copy ? opaque : raster::combine(drawMode, pen, *at);
            }
            // The bounding box counts only pixels the pattern sets. touch then holds it to the
            // picture.
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        // No pixel set, as with an empty path inside the clip or a pattern gap, touches nothing.
        if (minX <= maxX)
            touch(QRect(QPoint(minX, minY), QPoint(maxX, maxY)));
    }
    // A one-pixel solid line along a row (horizontal) or a column, from a up to, not including,
    // b: the pixels of the general line, written straight into the picture.
    void straightLine(QPoint a, QPoint b, QRgb pen)
    {
        // Only for a pen that is not a pattern and a width of 1. The caller makes sure exactly one
        // coordinate differs.
        const QRect area = clipRect();
        const bool horizontal = a.y() == b.y();
        const int along0 = horizontal ? a.x() : a.y();
        const int along1 = horizontal ? b.x() : b.y();
        const int across = horizontal ? a.y() : a.x();
        // Leaves out b at either end, as appendLine does: a.x = 10 and b.x = 4 set x = 5 to 10,
        // and a.x = 4 and b.x = 10 set 4 to 9.
        int from = along0 < along1 ? along0 : along1 + 1;
        int to = along0 < along1 ? along1 - 1 : along0;
        if (horizontal) {
            if (across < area.top() || across > area.bottom())
                return;
            from = std::max(from, area.left());
            to = std::min(to, area.right());
        } else {
            if (across < area.left() || across > area.right())
                return;
            from = std::max(from, area.top());
            to = std::min(to, area.bottom());
        }
        if (from > to)
            return;
        run(horizontal, across, from, to, pen);
    }
    // Sets the pixels of a row (horizontal) or column from `from` to `to`, both included and
    // inside the clip, through DrawMode.
    void run(bool horizontal, int across, int from, int to, QRgb pen)
    {
        // Under vbCopyPen each pixel takes the opaque pen without reading the picture.
        const bool copy = drawMode == vbCopyPen;
        const QRgb opaque = raster::combine(vbCopyPen, pen, 0);
        uchar *const bits = image.bits();
        const qsizetype stride = image.bytesPerLine();
        // A row is contiguous and goes to fillPixels. A column steps by bytesPerLine, one pixel a
        // row.
        if (horizontal) {
            QRgb *line = reinterpret_cast<QRgb *>(bits + qsizetype(across) * stride);
            if (copy) {
                fillPixels(line + from, to - from + 1, opaque);
            } else {
                for (int x = from; x <= to; ++x)
                    line[x] = raster::combine(drawMode, pen, line[x]);
            }
            touch(QRect(QPoint(from, across), QPoint(to, across)));
        } else {
            uchar *row = bits + qsizetype(from) * stride;
            for (int y = from; y <= to; ++y, row += stride) {
                QRgb *at = reinterpret_cast<QRgb *>(row) + across;
                *at = copy ? opaque : raster::combine(drawMode, pen, *at);
            }
            touch(QRect(QPoint(across, from), QPoint(across, to)));
        }
    }
    // The skip of a fill that leaves no pixel out.
    struct NoSkip
    {
        // Makes fillRun's solid fast path possible, because its type is tested at compile time.
        bool operator()(int) const { return false; }
    };
    // A run of pixels of a fill in a fill style, skipping those for which skip says so.
    template<typename Skip>
    void fillRun(int y, int x0, int x1, QRgb color, int style, const QRect &area, Skip skip)
    {
        // Clips the run to the area given, not to clipRect, so callers pass the area they want.
        if (y < area.top() || y > area.bottom())
            return;
        x0 = std::max(x0, area.left());
        x1 = std::min(x1, area.right());
        if (x0 > x1)
            return;
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // A skip function may leave pixels out of a run, so only NoSkip can use the run fill.
        if constexpr (std::is_same_v<Skip, NoSkip>) {
            if (style == vbFSSolid) {
                if (drawMode == vbCopyPen) {
                    fillPixels(line + x0, x1 - x0 + 1, raster::combine(vbCopyPen, color, 0));
                } else {
                    for (int x = x0; x <= x1; ++x)
                        line[x] = raster::combine(drawMode, color, line[x]);
                }
                touch(QRect(QPoint(x0, y), QPoint(x1, y)));
                return;
            }
        }
        // Each pixel is checked against the hatch at its picture position, so hatches line up
        // across separate figures.
        for (int x = x0; x <= x1; ++x) {
            if (raster::fillOn(style, x, y) && !skip(x))
                line[x] = raster::combine(drawMode, color, line[x]);
        }
        touch(QRect(QPoint(x0, y), QPoint(x1, y)));
    }
    // Fills the pixels of box inside the clip in a fill style, through DrawMode. vbNop leaves the
    // picture as it was.
    void fillBox(const QRect &box, QRgb color, int style)
    {
        if (box.isEmpty() || drawMode == vbNop)
            return;
        const QRect area = clipRect().intersected(box);
        if (area.isEmpty())
            return;
        // Most box fills and Cls-like clears take this path.
        if (style == vbFSSolid && drawMode == vbCopyPen) {
            // The common case row by row without the general run's checks.
            const QRgb value = raster::combine(vbCopyPen, color, 0);
            const int width = area.width();
            uchar *row = image.bits() + qsizetype(area.top()) * image.bytesPerLine();
            for (int y = area.top(); y <= area.bottom(); ++y, row += image.bytesPerLine())
                fillPixels(reinterpret_cast<QRgb *>(row) + area.left(), width, value);
            touch(area);
            return;
        }
        // Gives the area as the run's clip, which it already is.
        for (int y = area.top(); y <= area.bottom(); ++y)
            fillRun(y, area.left(), area.right(), color, style, area, NoSkip());
    }
    // The one-pixel outline of a box with a solid pen: its two rows and the columns between
    // them, inside the clip, each pixel once (the pixels of boxOutline).
    void solidOutline(const QRect &r, QRgb pen)
    {
        // Draws the same pixels as stroke(boxOutline) with a solid pen, but as up to four runs of
        // memory.
        const QRect area = clipRect();
        const auto row = [&](int y) {
            if (y < area.top() || y > area.bottom())
                return;
            const int from = std::max(r.left(), area.left());
            const int to = std::min(r.right(), area.right());
            if (from <= to)
                run(true, y, from, to, pen);
        };
        const auto column = [&](int x) {
            if (x < area.left() || x > area.right())
                return;
            // The columns leave out the top and bottom rows, which the two rows have set, so no
            // pixel is combined twice under XOR-like modes.
            const int from = std::max(r.top() + 1, area.top());
            const int to = std::min(r.bottom() - 1, area.bottom());
            if (from <= to)
                run(false, x, from, to, pen);
        };
        // A one-row box sets its row once. Its columns, from top + 1 to bottom - 1, are then
        // empty.
        row(r.top());
        if (r.bottom() != r.top())
            row(r.bottom());
        column(r.left());
        if (r.right() != r.left())
            column(r.right());
    }
    // Runs a QPainter drawing (pixel positions at pixel centres) with the clip and DrawMode.
    template<typename Draw>
    void paint(const QRect &bounds, Draw draw)
    {
        // The QPainter wide figures and text could not change a pixel under vbNop, so the painter
        // is not made.
        if (drawMode == vbNop)
            return;
        {
            // The inner scope ends the painter before the pixels are read back below.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setClipRect(clipRect());
            painter.setCompositionMode(compositionFor(drawMode));
            // Integer pixel positions then fall on pixel centres, so a wide line from (x, y) is
            // centred on that pixel.
            painter.translate(0.5, 0.5);
            draw(painter);
        }
        // The caller's bounds must cover everything the drawing can reach, because only that area
        // gets the alpha fix and the touch.
        const QRect changed = bounds.intersected(clipRect());
        // Copying writes an opaque colour, so only raster operations need the alpha byte set back
        // to 0xFF.
        if (drawMode != vbCopyPen) {
            // Raster operations may touch the unused alpha byte of an RGB32 picture.
            for (int y = changed.top(); y <= changed.bottom(); ++y) {
                QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
                for (int x = changed.left(); x <= changed.right(); ++x)
                    line[x] |= 0xFF000000u;
            }
        }
        touch(changed);
    }
    // Round caps and joins make a wide line's ends and corners round, as PSet's wide dot is.
    QPen widePen(QRgb color) const
    {
        return QPen(QColor::fromRgb(color), drawWidth, Qt::SolidLine, Qt::RoundCap,
                    Qt::RoundJoin);
    }

    // --- figures -----------------------------------------------------------------------------
    void line(QPoint a, QPoint b, QRgb pen)
    {
        // An invisible pen or vbNop draws nothing for a line. Lines have no fill.
        if (!penVisible())
            return;
        if (drawWidth == 1) {
            // Exactly one coordinate differs, so the line runs along a row or a column. Equal
            // endpoints take the general path below, which draws nothing because the line has 0
            // steps.
            if (solidPen() && (a.x() == b.x()) != (a.y() == b.y())) {
                straightLine(a, b, pen);
                return;
            }
            // The general one-pixel line: the Bresenham pixels inside the clip, stepped from 0 at
            // a, then the pen pattern.
            scratch.clear();
            raster::appendLine(scratch, a, b, 0, clipRect());
            stroke(scratch, pen);
            return;
        }
        const int w = drawWidth;
        // Widened by the full width on each side so that the round caps fall inside the bounds
        // that paint fixes and touches.
        const QRect bounds = spanning(a, b).adjusted(-w, -w, w, w);
        paint(bounds, [&](QPainter &p) {
            // A wide line from a point to itself is a round dot w pixels across.
            if (a == b) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor::fromRgb(pen));
                p.drawEllipse(QPointF(a), w / 2.0, w / 2.0);
            } else {
                p.setPen(widePen(pen));
                p.drawLine(a, b);
            }
        });
    }

    // r includes both corners. With filled set, the whole box takes the pen colour and FillStyle
    // and FillColor do not apply.
    void box(const QRect &r, QRgb pen, bool filled)
    {
        if (filled) {
            fillBox(r, pen, vbFSSolid);
            return;
        }
        QRect interior = r;
        if (penVisible()) {
            // One pixel wide, the outline takes r's border pixels and the fill gets everything
            // inside them.
            if (drawWidth == 1) {
                if (solidPen())
                    solidOutline(r, pen);
                else
                    stroke(raster::boxOutline(r, clipRect()), pen);
                interior = r.adjusted(1, 1, -1, -1);
            } else {
                const int w = drawWidth;
                // Inside-solid keeps the pen within r. Other styles centre it on r's edge, with
                // the odd pixel outside: w = 3 grows r by 1 on every side, and w = 4 by 1 on the
                // top and left and 2 on the bottom and right.
                const QRect outer = drawStyle == vbInsideSolid
                                        ? r
                                        : r.adjusted(-(w - 1) / 2, -(w - 1) / 2, w / 2, w / 2);
                // For r from (10, 10) to (20, 20) with w = 3, outer is (9, 9) to (21, 21) and
                // inner is (12, 12) to (18, 18).
                const QRect inner = outer.adjusted(w, w, -w, -w);
                // A pen wider than half the box leaves no inside, and the whole outer box takes
                // the pen colour.
                if (inner.isEmpty()) {
                    fillBox(outer, pen, vbFSSolid);
                } else {
                    // Top and bottom bands span the full width, and the side bands fill only
                    // between them, so each pixel is set once.
                    fillBox(QRect(QPoint(outer.left(), outer.top()),
                                  QPoint(outer.right(), inner.top() - 1)), pen, vbFSSolid);
                    fillBox(QRect(QPoint(outer.left(), inner.bottom() + 1),
                                  QPoint(outer.right(), outer.bottom())), pen, vbFSSolid);
                    fillBox(QRect(QPoint(outer.left(), inner.top()),
                                  QPoint(inner.left() - 1, inner.bottom())), pen, vbFSSolid);
                    fillBox(QRect(QPoint(inner.right() + 1, inner.top()),
                                  QPoint(outer.right(), inner.bottom())), pen, vbFSSolid);
                }
                // The fill never goes outside r, even where a centred pen leaves part of r's
                // inside uncovered.
                interior = inner.intersected(r);
            }
        }
        // The fill comes after the outline and only covers the interior, so it never overwrites
        // the pen.
        if (filling())
            fillBox(interior, rgbOf(fillColor), fillStyle);
    }

    // c and r are in pixels. The pen draws the outline and FillStyle draws the inside. A radius
    // below one pixel draws nothing.
    void circle(QPoint c, int r, QRgb pen)
    {
        if (r < 1)
            return;
        const bool outline = penVisible();
        const int w = drawWidth;
        // Radii beyond this are drawn with QPainter's ellipse, which does not need an outline
        // table of every row.
        if (r > PainterCircleLimit) {
            // Beyond any picture: the figure is left to QPainter's ellipse.
            const QRect bounds(c.x() - r - w, c.y() - r - w, 2 * (r + w) + 1, 2 * (r + w) + 1);
            paint(bounds, [&](QPainter &p) {
                p.setPen(outline ? widePen(pen) : QPen(Qt::NoPen));
                if (filling() && fillStyle == vbFSSolid)
                    p.setBrush(QColor::fromRgb(rgbOf(fillColor)));
                p.drawEllipse(QPointF(c), r, r);
            });
            return;
        }
        // Repeated circles of one radius, as in a chart's markers, reuse the table and its per-row
        // extents.
        if (ringRadius != r) {
            ring = raster::circleOutline(r);
            // Per row: how far the outline reaches, and where its inner edge is.
            ringReach.assign(std::size_t(2 * r + 1), -1);
            ringInner.assign(std::size_t(2 * r + 1), r + 1);
            for (const QPoint &p : ring) {
                const std::size_t row = std::size_t(p.y() + r);
                ringReach[row] = std::max(ringReach[row], std::abs(p.x()));
                ringInner[row] = std::min(ringInner[row], std::abs(p.x()));
            }
            ringRadius = r;
        }
        if (filling()) {
            // Only a one-pixel pen is drawn by pixel here, so only then does the fill stop inside
            // it. A wide QPainter pen is drawn afterwards over the fill's edge.
            const bool keepOutline = outline && w == 1;
            const QRect area = clipRect();
            const QRgb fill = rgbOf(fillColor);
            for (int dy = -r; dy <= r; ++dy) {
                const std::size_t row = std::size_t(dy + r);
                // With r = 1 and a visible one-pixel pen, rows 0 and 2 give half = -1 and fill
                // nothing, and row 1 gives half = 0 and fills only the centre.
                const int half = keepOutline ? ringInner[row] - 1 : ringReach[row];
                if (half >= 0)
                    fillRun(c.y() + dy, c.x() - half, c.x() + half, fill, fillStyle, area, NoSkip());
            }
        }
        if (!outline)
            return;
        if (w == 1) {
            scratch.clear();
            const QRect area = clipRect();
            // Every outline pixel advances the step, inside the clip or not, so the pattern starts
            // east of the centre wherever the clip cuts the circle.
            qint64 step = 0;
            for (const QPoint &p : ring) {
                const int x = c.x() + p.x();
                const int y = c.y() + p.y();
                if (area.contains(x, y))
                    scratch.push_back({x, y, step});
                ++step;
            }
            stroke(scratch, pen);
            return;
        }
        // Shrinking the radius by half the width keeps the pen's outer edge at r.
        const double radius = drawStyle == vbInsideSolid ? std::max(0.0, r - w / 2.0) : r;
        const QRect bounds(c.x() - r - w, c.y() - r - w, 2 * (r + w) + 1, 2 * (r + w) + 1);
        paint(bounds, [&](QPainter &p) {
            p.setPen(widePen(pen));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(c), radius, radius);
        });
    }

    // Fills the polygon by the even-odd rule in FillStyle, then strokes its closed outline with
    // the pen. The points are picture pixels.
    void polygon(const QPolygon &points, QRgb pen)
    {
        const int n = int(points.size());
        const bool outline = penVisible();
        const QRect area = clipRect();
        std::vector<raster::PathPixel> path;
        // The one-pixel outline is built before the fill because the fill must avoid its pixels.
        if (outline && drawWidth == 1) {
            qint64 step = 0;
            // appendLine returns the whole edge's length even when the clip cuts it, so the
            // pattern runs on across edges exactly as unclipped.
            for (int i = 0; i < n; ++i)
                step += raster::appendLine(path, points[i], points[(i + 1) % n], step, area);
        }
        // Two points enclose nothing, and polygonSpans would return at once.
        if (filling() && n >= 3) {
            // The fill leaves the one-pixel outline's pixels to the pen.
            std::vector<std::pair<int, int>> taken;
            taken.reserve(path.size());
            for (const raster::PathPixel &p : path)
                taken.emplace_back(p.y, p.x);
            std::sort(taken.begin(), taken.end());
            const QRgb fill = rgbOf(fillColor);
            raster::polygonSpans(points, area, [&](int y, int x0, int x1) {
                fillRun(y, x0, x1, fill, fillStyle, area, [&](int x) {
                    // The (y, x) pairs are sorted, so each fill pixel costs a binary search over
                    // the outline's pixels.
                    return std::binary_search(taken.begin(), taken.end(), std::pair(y, x));
                });
            });
        }
        if (!outline)
            return;
        // The path already holds only pixels inside the clip, each with its step round the whole
        // outline.
        if (drawWidth == 1) {
            stroke(path, pen);
            return;
        }
        const int w = drawWidth;
        // drawPolygon closes the outline from the last point back to the first, as the one-pixel
        // path does.
        paint(points.boundingRect().adjusted(-w, -w, w, w), [&](QPainter &p) {
            p.setPen(widePen(pen));
            p.setBrush(Qt::NoBrush);
            p.drawPolygon(points);
        });
    }

    // Draws one line of text with its top-left corner at the pixel (copying, whatever DrawMode).
    void text(QPoint topLeft, const QString &line, MeasuredFont &measured, QRgb color,
              double degrees, std::optional<QRgb> background)
    {
        // An empty line draws nothing and touches nothing. Print still advances the position by a
        // width of 0.
        if (line.isEmpty())
            return;
        const QFont &font = measured.font();
        const QFontMetrics &metrics = measured.metrics();
        QTransform transform;
        transform.translate(topLeft.x(), topLeft.y());
        // QTransform::rotate turns clockwise on a y-down picture, so the negated angle turns the
        // text counter-clockwise for positive degrees.
        transform.rotate(-degrees);
        // The text's cell in its own unrotated frame: its measured width by the font's line
        // height.
        const QRect cell(0, 0, measured.width(line), metrics.height());
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setRenderHint(QPainter::TextAntialiasing, false);
            painter.setClipRect(clipRect());
            painter.setTransform(transform);
            // The background fills the cell under the same transform, so a rotated text gets a
            // rotated background.
            if (background)
                painter.fillRect(cell, QColor::fromRgb(*background));
            painter.setFont(font);
            painter.setPen(QColor::fromRgb(color));
            // Text is drawn from its baseline. Putting the baseline at the ascent puts the cell's
            // top at topLeft.
            painter.drawText(QPoint(0, metrics.ascent()), line);
        }
        // Italic overhang and rotation rounding may reach a little beyond the cell.
        touch(transform.mapRect(cell).adjusted(-metrics.height(), -2, metrics.height(), 2));
    }
};

// --- construction and size --------------------------------------------------------------------

Surface::Surface(QSize size)
    : d(std::make_unique<Private>())
{
    // 1440 twips an inch divided by twips a pixel: 15 twips a pixel gives 96 dpi.
    d->dpiX = 1440.0 / host::twipsPerPixelX();
    d->dpiY = 1440.0 / host::twipsPerPixelY();
    // Held to at least 1 by 1, because the scale divides by the picture's width and height.
    d->image = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // Stores the resolution in the image as dots per metre, and QFontMetrics on the picture reads
    // it: 96 / 0.0254 = 3779.5, which rounds to 3780.
    d->image.setDotsPerMeterX(qRound(d->dpiX / 0.0254));
    d->image.setDotsPerMeterY(qRound(d->dpiY / 0.0254));
    // A new picture is all BackColor, and nothing is touched because no handler can be set yet.
    d->image.fill(oleColor(d->backColor));
    // Puts the default pixel scale at the picture's size.
    d->fitScale();
}

Surface::~Surface() = default;

// The picture's size in pixels, never below 1 by 1.
QSize Surface::size() const { return d->image.size(); }
int Surface::width() const { return d->image.width(); }
int Surface::height() const { return d->image.height(); }
double Surface::dpiX() const { return d->dpiX; }
double Surface::dpiY() const { return d->dpiY; }

void Surface::setSize(QSize size)
{
    // Size 0 is held at 1 like the constructor. An unchanged size changes nothing and calls no
    // handler.
    size = size.expandedTo(QSize(1, 1));
    if (size == d->image.size())
        return;
    // The resized picture keeps pixels that no traced call made, so the trace can no longer stand
    // for it.
    if (d->tracing)
        d->traceUnmatchable = true;
    QImage next(size, QImage::Format_RGB32);
    next.setDotsPerMeterX(d->image.dotsPerMeterX());
    next.setDotsPerMeterY(d->image.dotsPerMeterY());
    next.fill(oleColor(d->backColor));
    // Copies the overlapping top-left part. Parts newly uncovered take BackColor, and parts cut
    // off are lost.
    const int w = std::min(size.width(), d->image.width());
    const int h = std::min(size.height(), d->image.height());
    for (int y = 0; y < h; ++y)
        std::copy_n(reinterpret_cast<const QRgb *>(d->image.constScanLine(y)), w,
                    reinterpret_cast<QRgb *>(next.scanLine(y)));
    d->image = std::move(next);
    // Fixed modes refit to the new size. A user scale keeps its values, so one unit then covers a
    // different number of pixels.
    d->fitScale();
    d->touch(d->image.rect());
    d->flush();
}

// --- scale --------------------------------------------------------------------------------------

int Surface::ScaleMode() const { return d->scaleMode; }

void Surface::setScaleMode(int mode)
{
    // User mode through to centimetres. Choosing user mode keeps the current values, since
    // fitScale does not change them.
    if (mode < vbUser || mode > vbCentimeters)
        invalidProperty();
    // The mode is set before fitScale, which derives the values from it.
    d->scaleMode = mode;
    d->fitScale();
}

double Surface::ScaleLeft() const { return d->scaleLeft; }
double Surface::ScaleTop() const { return d->scaleTop; }
double Surface::ScaleWidth() const { return d->scaleWidth; }
double Surface::ScaleHeight() const { return d->scaleHeight; }

// Setting any one of the four scale values switches to user mode and keeps the other three.
void Surface::setScaleLeft(double value)
{
    d->scaleLeft = value;
    d->scaleMode = vbUser;
}

void Surface::setScaleTop(double value)
{
    d->scaleTop = value;
    d->scaleMode = vbUser;
}

void Surface::setScaleWidth(double value)
{
    // Zero would divide by zero in toPixelF. A negative value is accepted and reverses the axis.
    if (value == 0.0 || !std::isfinite(value))
        invalidProperty();
    d->scaleWidth = value;
    d->scaleMode = vbUser;
}

void Surface::setScaleHeight(double value)
{
    if (value == 0.0 || !std::isfinite(value))
        invalidProperty();
    d->scaleHeight = value;
    d->scaleMode = vbUser;
}

void Surface::Scale(double x1, double y1, double x2, double y2)
{
    // Scale(0, 100, 100, 0) gives ScaleTop 100 and ScaleHeight -100, so y grows upwards from the
    // bottom edge.
    const double w = x2 - x1;
    const double h = y2 - y1;
    if (w == 0.0 || h == 0.0 || !std::isfinite(w) || !std::isfinite(h))
        invalidProperty();
    // All four values change together, after both extents have been checked, so a rejected call
    // leaves the scale as it was.
    d->scaleLeft = x1;
    d->scaleTop = y1;
    d->scaleWidth = w;
    d->scaleHeight = h;
    d->scaleMode = vbUser;
}

void Surface::Scale()
{
    // Goes back to pixels and refits, as setting ScaleMode to vbPixels would.
    setScaleMode(vbPixels);
}

double Surface::ScaleX(double width, int fromScale, int toScale) const
{
    // Unlike setScaleMode, this also accepts himetric as a source or target.
    if (fromScale < vbUser || fromScale > vbHimetric || toScale < vbUser || toScale > vbHimetric)
        invalidProperty();
    // From one mode's units to pixels, then on to the other's: 1440 twips at 96 dpi is 1440 / 15 *
    // 1 = 96 pixels. A reversed user scale gives a negative result.
    return width / d->unitsPerPixelX(fromScale) * d->unitsPerPixelX(toScale);
}

double Surface::ScaleY(double height, int fromScale, int toScale) const
{
    if (fromScale < vbUser || fromScale > vbHimetric || toScale < vbUser || toScale > vbHimetric)
        invalidProperty();
    return height / d->unitsPerPixelY(fromScale) * d->unitsPerPixelY(toScale);
}

QPointF Surface::toPixelF(double x, double y) const { return d->toPixelF(x, y); }
QPoint Surface::toPixel(double x, double y) const { return d->toPixel(x, y); }
QPointF Surface::toLogical(QPointF pixel) const { return d->toLogical(pixel); }
// Negative when the scale runs right to left. TextWidth takes the absolute value.
double Surface::pixelsPerUnitX() const { return d->image.width() / d->scaleWidth; }
double Surface::pixelsPerUnitY() const { return d->image.height() / d->scaleHeight; }

// --- drawing state ------------------------------------------------------------------------------

quint32 Surface::ForeColor() const { return d->foreColor; }

void Surface::setForeColor(quint32 color)
{
    // A rejected colour leaves ForeColor as it was.
    if (!isValidOleColor(color))
        invalidProperty();
    d->foreColor = color;
}

quint32 Surface::BackColor() const { return d->backColor; }

void Surface::setBackColor(quint32 color)
{
    if (!isValidOleColor(color))
        invalidProperty();
    d->backColor = color;
    // Changing BackColor clears the picture to the new colour, redraws Picture and puts the
    // position back at 0, 0.
    Cls();
}

quint32 Surface::FillColor() const { return d->fillColor; }

void Surface::setFillColor(quint32 color)
{
    if (!isValidOleColor(color))
        invalidProperty();
    d->fillColor = color;
}

int Surface::FillStyle() const { return d->fillStyle; }

void Surface::setFillStyle(int style)
{
    if (style < vbFSSolid || style > vbDiagonalCross)
        invalidProperty();
    d->fillStyle = style;
}

int Surface::DrawStyle() const { return d->drawStyle; }

void Surface::setDrawStyle(int style)
{
    if (style < vbSolid || style > vbInsideSolid)
        invalidProperty();
    d->drawStyle = style;
}

int Surface::DrawMode() const { return d->drawMode; }

void Surface::setDrawMode(int mode)
{
    if (mode < vbBlackness || mode > vbWhiteness)
        invalidProperty();
    d->drawMode = mode;
}

int Surface::DrawWidth() const { return d->drawWidth; }

void Surface::setDrawWidth(int width)
{
    if (width < 1 || width > MaxDrawWidth)
        invalidProperty();
    d->drawWidth = width;
}

QString Surface::FontName() const { return d->fontName; }

void Surface::setFontName(const QString &name)
{
    // A blank name is rejected. Any other name is stored as given, spaces included.
    if (name.trimmed().isEmpty())
        invalidProperty();
    d->fontName = name;
}

double Surface::FontSize() const { return d->fontSize; }

void Surface::setFontSize(double points)
{
    // Written as a negation so that NaN, for which every comparison is false, is rejected too.
    if (!(points > 0.0 && points <= MaxFontPoints))
        invalidProperty();
    d->fontSize = points;
}

bool Surface::FontBold() const { return d->fontBold; }
void Surface::setFontBold(bool bold) { d->fontBold = bold; }
bool Surface::FontItalic() const { return d->fontItalic; }
void Surface::setFontItalic(bool italic) { d->fontItalic = italic; }
bool Surface::FontTransparent() const { return d->fontTransparent; }
void Surface::setFontTransparent(bool transparent) { d->fontTransparent = transparent; }

double Surface::CurrentX() const { return d->currentX; }
void Surface::setCurrentX(double x) { d->currentX = x; }
double Surface::CurrentY() const { return d->currentY; }
void Surface::setCurrentY(double y) { d->currentY = y; }

QImage Surface::Picture() const { return d->picture; }

void Surface::setPicture(const QImage &picture)
{
    // A new picture is shown at once through Cls, which also wipes any drawing on the surface.
    d->picture = picture;
    Cls();
}

// --- picture-box methods --------------------------------------------------------------------------

void Surface::Cls()
{
    // Traced, a clear draws nothing. What it would draw is fully given by the values traced with
    // it.
    if (d->tracing) {
        d->traceCall(Primitive::Clear, Private::ClipOnly);
        // The picture's cacheKey, or 0 when there is none, makes a trace over a different Picture
        // unequal to the kept one.
        d->traceValues(Private::rgbOf(d->backColor), d->image.width(), d->image.height(),
                       d->picture.isNull() ? qint64(0) : d->picture.cacheKey());
        d->currentX = 0.0;
        d->currentY = 0.0;
        return;
    }
    // Fills the whole picture whatever the clip and DrawMode, then draws Picture unscaled at the
    // top left.
    d->image.fill(oleColor(d->backColor));
    if (!d->picture.isNull()) {
        QPainter painter(&d->image);
        painter.drawImage(QPoint(0, 0), d->picture);
    }
    d->currentX = 0.0;
    d->currentY = 0.0;
    if (d->recording) {
        Primitive p = d->primitive(Primitive::Clear, d->backColor);
        // Cls ignores the clip, so the record shows the whole picture as its area.
        p.clip = d->image.rect();
        d->record(std::move(p));
    }
    d->touch(d->image.rect());
    d->flush();
}

void Surface::Line(double x1, double y1, double x2, double y2, std::optional<quint32> color,
                   LineShape shape)
{
    // An absent colour means ForeColor at the time of the call.
    const quint32 c = color.value_or(d->foreColor);
    // The colour is checked before the coordinates. Either failure raises before anything is
    // recorded or drawn.
    if (!isValidOleColor(c))
        invalidArgument();
    checkCoordinates({x1, y1, x2, y2});
    const QPoint a = d->toPixel(x1, y1);
    const QPoint b = d->toPixel(x2, y2);
    // Indexed by the shape as an int, so this order must follow LineShape's values.
    static constexpr Primitive::Kind kinds[] = {Primitive::Line, Primitive::Box,
                                                Primitive::FilledBox};
    if (d->recording) {
        // The record keeps both the logical and the pixel endpoints, so it stays usable after the
        // scale changes.
        Primitive p = d->primitive(kinds[int(shape)], c);
        p.logical = {QPointF(x1, y1), QPointF(x2, y2)};
        p.pixels = {a, b};
        d->record(std::move(p));
    }

    const QRgb pen = Private::rgbOf(c);
    if (d->tracing) {
        // Only an outlined box fills, so only it needs the fill state. A filled box uses the pen
        // colour alone.
        d->traceCall(kinds[int(shape)], shape == LineShape::Box ? Private::PenAndFill : Private::Pen);
        d->traceValues(a.x(), a.y(), b.x(), b.y(), pen);
        // Traced or drawn, the current position moves to the second point.
        d->currentX = x2;
        d->currentY = y2;
        return;
    }
    // A box takes both points as corners in whichever order they come.
    if (shape == LineShape::Line)
        d->line(a, b, pen);
    else
        d->box(spanning(a, b), pen, shape == LineShape::FilledBox);
    d->currentX = x2;
    d->currentY = y2;
    d->flush();
}

void Surface::LineTo(double x2, double y2, std::optional<quint32> color, LineShape shape)
{
    // Draws from the current position, which then moves to (x2, y2).
    Line(d->currentX, d->currentY, x2, y2, color, shape);
}

void Surface::LineStep(double dx, double dy, std::optional<quint32> color, LineShape shape)
{
    // The end is the current position plus (dx, dy) in scale units. For a box this is its opposite
    // corner.
    Line(d->currentX, d->currentY, d->currentX + dx, d->currentY + dy, color, shape);
}

void Surface::Circle(double x, double y, double radius, std::optional<quint32> color)
{
    const quint32 c = color.value_or(d->foreColor);
    // An infinite radius is refused here, before it could be held at the pixel bound as a huge
    // circle.
    if (!isValidOleColor(c) || !std::isfinite(radius))
        invalidArgument();
    checkCoordinates({x, y});
    const QPoint centre = d->toPixel(x, y);
    // The radius is measured in x units and made positive, so a negative radius or a reversed
    // scale draws the same circle. 150 twips at 15 twips a pixel gives r = 10. 0.4 pixels rounds
    // to 0, and the circle is skipped.
    const int r = nearestPixel(std::abs(radius * pixelsPerUnitX()));
    if (d->recording) {
        Primitive p = d->primitive(Primitive::Circle, c);
        p.logical = {QPointF(x, y)};
        p.pixels = {centre};
        p.radius = radius;
        p.pixelRadius = r;
        d->record(std::move(p));
    }

    // The centre and radius in pixels and the pen colour, with the fill state from traceCall,
    // describe the whole circle.
    if (d->tracing) {
        d->traceCall(Primitive::Circle, Private::PenAndFill);
        d->traceValues(centre.x(), centre.y(), r, Private::rgbOf(c));
        d->currentX = x;
        d->currentY = y;
        return;
    }
    d->circle(centre, r, Private::rgbOf(c));
    d->currentX = x;
    d->currentY = y;
    d->flush();
}

void Surface::PSet(double x, double y, std::optional<quint32> color)
{
    const quint32 c = color.value_or(d->foreColor);
    if (!isValidOleColor(c))
        invalidArgument();
    checkCoordinates({x, y});
    const QPoint at = d->toPixel(x, y);
    if (d->recording) {
        Primitive p = d->primitive(Primitive::Dot, c);
        p.logical = {QPointF(x, y)};
        p.pixels = {at};
        d->record(std::move(p));
    }

    const QRgb pen = Private::rgbOf(c);
    if (d->tracing) {
        d->traceCall(Primitive::Dot, Private::Pen);
        d->traceValues(at.x(), at.y(), pen);
        d->currentX = x;
        d->currentY = y;
        return;
    }
    // A one-pixel dot goes through DrawMode inside the clip. Nothing happens under vbNop.
    if (d->drawWidth == 1) {
        if (d->drawMode != vbNop) {
            d->plot(at.x(), at.y(), pen, d->clipRect());
            // Touched even when the clip dropped the pixel. touch holds the rectangle to the
            // picture.
            d->touch(QRect(at, QSize(1, 1)));
        }
    } else {
        // A wide dot is a filled disk w pixels across, centred on the pixel.
        const int w = d->drawWidth;
        d->paint(QRect(at.x() - w, at.y() - w, 2 * w + 1, 2 * w + 1), [&](QPainter &painter) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgb(pen));
            painter.drawEllipse(QPointF(at), w / 2.0, w / 2.0);
        });
    }
    d->currentX = x;
    d->currentY = y;
    d->flush();
}

quint32 Surface::Point(double x, double y) const
{
    // Reads the pixel at the rounded position. Off the picture, pixel returns InvalidColor.
    const QPoint at = d->toPixel(x, y);
    return pixel(at.x(), at.y());
}

void Surface::Print(const QString &text, bool newLine)
{
    // Text starts at the current position, rounded to a pixel.
    const QPoint start = d->toPixel(d->currentX, d->currentY);
    if (d->recording) {
        Primitive p = d->primitive(Primitive::Text, d->foreColor);
        p.logical = {QPointF(d->currentX, d->currentY)};
        p.pixels = {start};
        p.text = text;
        p.fontName = d->fontName;
        p.fontSize = d->fontSize;
        d->record(std::move(p));
    }
    if (d->tracing) {
        // Where a printed text leaves the current position depends on the fonts: not traced.
        d->traceUnmatchable = true;
        return;
    }

    const QList<QStringView> lines = splitLines(text);
    int lineHeight = 0;
    int lastWidth = 0;
    int x = start.x();
    int y = start.y();
    if (haveGui()) {
        MeasuredFont &font = d->current();
        lineHeight = font.metrics().height();
        const QRgb color = Private::rgbOf(d->foreColor);
        // The background colour is always computed so that the optional is never read half made
        // (GCC 12 at -O2 cannot see that and warns).
        const QRgb backRgb = Private::rgbOf(d->backColor);
        std::optional<QRgb> background;
        if (!d->fontTransparent)
            background = backRgb;
        // Only the x of the scale's left edge is used: every line after the first starts there.
        const int leftEdge = d->toPixel(d->scaleLeft, d->currentY).x();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Each break moves down one line height of the current font and back to the left edge.
            if (i > 0) {
                x = leftEdge;
                y += lineHeight;
            }
            const QString line = lines[i].toString();
            // The width of the last line drawn sets where the position ends when no new line
            // follows.
            lastWidth = font.width(line);
            d->text(QPoint(x, y), line, font, color, 0.0, background);
        }
    } else {
        qCWarning(lcGfx, "Print without a QGuiApplication draws nothing (no fonts)");
    }
    // With a new line, the position goes to the left edge one line below the last. Otherwise it
    // goes to the end of the last line's text, on that line's top. Without a GUI, height and width
    // are 0, so only a new line moves it, and then only to the left edge.
    if (newLine) {
        d->currentX = d->scaleLeft;
        d->currentY = d->toLogical(QPointF(x, y + lineHeight)).y();
    } else {
        const QPointF end = d->toLogical(QPointF(x + lastWidth, y));
        d->currentX = end.x();
        d->currentY = end.y();
    }
    d->flush();
}

double Surface::TextWidth(QStringView text) const
{
    // Without fonts there is nothing to measure, and the width is 0.
    if (!haveGui())
        return 0.0;
    MeasuredFont &font = d->current();
    int widest = 0;
    for (QStringView line : splitLines(text))
        widest = std::max(widest, font.width(line.toString()));
    // The widest line in pixels, in scale units. The absolute value makes a reversed scale still
    // give a positive width.
    return std::abs(widest / pixelsPerUnitX());
}

double Surface::TextHeight(QStringView text) const
{
    if (!haveGui())
        return 0.0;
    const int height = d->current().metrics().height();
    // One line height for each line: "a\nb" is two heights, and an empty text one.
    return std::abs(double(height) * splitLines(text).size() / pixelsPerUnitY());
}

// --- device calls ---------------------------------------------------------------------------------

void Surface::polygon(const QPolygon &points)
{
    // Recorded before the size check, so a call with fewer than two points is still recorded.
    if (d->recording) {
        Primitive p = d->primitive(Primitive::Polygon, d->foreColor);
        p.pixels = points;
        d->record(std::move(p));
    }
    // Fewer than two points draw nothing and trace nothing.
    if (points.size() < 2)
        return;
    if (d->tracing) {
        d->traceCall(Primitive::Polygon, Private::PenAndFill);
        d->traceValues(Private::rgbOf(d->foreColor), points.size());
        for (const QPoint &at : points)
            d->traceValues(at.x(), at.y());
        return;
    }
    d->polygon(points, Private::rgbOf(d->foreColor));
    d->flush();
}

bool Surface::floodFill(QPoint start, quint32 fillColor, quint32 color, FloodFillType type)
{
    // Both colours are checked before anything is recorded or filled.
    if (!isValidOleColor(fillColor) || !isValidOleColor(color))
        invalidArgument();
    if (d->recording) {
        Primitive p = d->primitive(Primitive::FloodFill, fillColor);
        p.pixels = {start};
        p.fillColor = color;
        d->record(std::move(p));
    }
    if (d->tracing) {
        // A fill depends on the picture under it, which a trace does not draw.
        d->traceUnmatchable = true;
        return false;
    }
    // Fills from start, in pixels, inside the clip. Border fills up to pixels of color, and any
    // other type fills the pixels equal to color. A start outside the clip or the picture changes
    // nothing.
    const QRect changed = raster::floodFill(d->image, d->clipRect(), start,
                                            Private::rgbOf(fillColor), Private::rgbOf(color),
                                            type == FloodFillType::Border);
    d->touch(changed);
    d->flush();
    // True only when at least one pixel was set.
    return !changed.isEmpty();
}

int Surface::fontHeight(double points) const
{
    // Negative, because makeRecordFont reads a negative height as an em size in pixels: 12 points
    // at 96 dpi gives -16.
    return -int(std::lround(points * d->dpiY / 72.0));
}

QFont Surface::textFont(const TextFont &font) const
{
    // Without a GUI the font is built each time and not cached. A cell height is then used as the
    // em size.
    if (!haveGui())
        return d->makeRecordFont(d->recordKey(font));
    return d->recordFont(font)->font();
}

void Surface::drawText(QPoint topLeft, const QString &text, const TextFont &font, quint32 color)
{
    // Checked before recording, so an invalid colour is neither recorded nor drawn.
    if (!isValidOleColor(color))
        invalidArgument();
    if (d->recording) {
        Primitive p = d->primitive(Primitive::RotatedText, color);
        p.pixels = {topLeft};
        p.text = text;
        // The record holds the face the text is drawn in: the record's own, or FontName when it
        // has none, cut as recordKey cuts it.
        p.fontName = (font.face.isEmpty() ? d->fontName : font.face).left(MaxFaceLength);
        p.fontHeight = font.height;
        p.escapement = font.escapement;
        d->record(std::move(p));
    }
    // Without fonts the call is recorded but neither traced nor drawn.
    if (!haveGui()) {
        qCWarning(lcGfx, "drawText without a QGuiApplication draws nothing (no fonts)");
        return;
    }
    if (d->tracing) {
        const FontKey key = d->recordKey(font);
        d->traceCall(Primitive::RotatedText, Private::ClipOnly);
        d->traceValues(topLeft.x(), topLeft.y(), Private::rgbOf(color), key.height, key.weight,
                       key.italic, key.underline, key.strikeOut, key.size, font.escapement);
        d->traceText(key.face);
        d->traceText(text);
        return;
    }
    // Escapement is in tenths of a degree: 900 turns the text 90 degrees counter-clockwise.
    // DrawMode does not apply, and no background is drawn.
    d->text(topLeft, text, *d->recordFont(font), Private::rgbOf(color), font.escapement / 10.0,
            std::nullopt);
    d->flush();
}

void Surface::setClipRect(const QRect &rect)
{
    d->clipSet = true;
    // Inverted corners are swapped as needed. The stored clip may reach outside the picture, since
    // clipRect intersects it at each use.
    d->clip = spanning(rect.topLeft(), rect.bottomRight());
}

void Surface::resetClip()
{
    d->clipSet = false;
    d->clip = QRect();
}

QRect Surface::clipRect() const { return d->clipRect(); }

// --- the painted image ------------------------------------------------------------------------------

const QImage &Surface::image() const { return d->image; }

quint32 Surface::pixel(int x, int y) const
{
    // Returns InvalidColor off the picture, so the caller can tell it from any real colour.
    if (!d->image.rect().contains(x, y))
        return InvalidColor;
    const QRgb c = reinterpret_cast<const QRgb *>(d->image.constScanLine(y))[x];
    // Repacks the pixel into rgb()'s colour value, leaving out the alpha byte.
    return rgb(qRed(c), qGreen(c), qBlue(c));
}

int Surface::paddedRowSize(int width)
{
    // Three bytes a pixel, rounded up to a multiple of four: width 5 needs 15 bytes and gets 16.
    return (3 * width + 3) / 4 * 4;
}

QByteArray Surface::rgbRows() const
{
    const int w = d->image.width();
    const int h = d->image.height();
    const int stride = paddedRowSize(w);
    QByteArray out(qsizetype(stride) * h, '\0');
    char *dst = out.data();
    // Bottom row first, each pixel blue, green, red, with zero padding after each row: the row
    // layout of a bottom-up 24-bit bitmap.
    for (int y = h - 1; y >= 0; --y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(d->image.constScanLine(y));
        char *row = dst;
        for (int x = 0; x < w; ++x) {
            *row++ = char(qBlue(line[x]));
            *row++ = char(qGreen(line[x]));
            *row++ = char(qRed(line[x]));
        }
        dst += stride;
    }
    return out;
}

// --- recording ------------------------------------------------------------------------------------

void Surface::setRecording(bool on) { d->recording = on; }
bool Surface::isRecording() const { return d->recording; }
const QList<Primitive> &Surface::recorded() const { return d->recorded; }
void Surface::clearRecorded() { d->recorded.clear(); }

// The handler is called from flush after each drawing call, or at the end of the last ChangeGroup.
void Surface::setChangeHandler(std::function<void(const QRect &)> handler)
{
    d->onChange = std::move(handler);
}

// --- tracing ------------------------------------------------------------------------------------

bool Surface::beginTrace()
{
    // Every trace starts empty and matchable.
    d->trace.clear();
    d->traceUnmatchable = false;
    // While recording, no trace starts, and the kept trace and picture are dropped so later traces
    // cannot match a picture drawn around recording. When this returns false, drawing calls draw
    // as usual.
    d->tracing = !d->recording;
    if (d->recording) {
        d->keptTrace.clear();
        d->keptPicture = QImage();
        d->keepNext = false;
    }
    return d->tracing;
}

bool Surface::endTrace()
{
    // A match needs a started trace, a matchable one, a non-empty one, and the same bytes as the
    // trace kept before.
    const bool traced = d->tracing;
    d->tracing = false;
    const bool same = traced && !d->traceUnmatchable && !d->trace.isEmpty()
                      && d->trace == d->keptTrace;
    if (!same || d->keptPicture.isNull() || d->keptPicture.size() != d->image.size()) {
        // A picture is kept from the second drawing with the same trace on: keeping costs a
        // copy of the picture (at the next drawing on it), which a drawing that changes every
        // time would pay for nothing.
        d->keepNext = same;
        // This trace becomes the kept one. The first drawing keeps its trace. The second with the
        // same trace sets keepNext, so keepTrace can store a picture. The third restores that
        // picture and returns true.
        d->keptTrace.swap(d->trace);
        d->keptPicture = QImage();
        d->trace.clear();
        // A trace that cannot stand for its picture is never kept, so the next drawing cannot
        // match it.
        if (d->traceUnmatchable)
            d->keptTrace.clear();
        return false;
    }
    // Restores the whole picture drawn for the same trace, then reports it to the handler as one
    // change.
    d->image = d->keptPicture;           // shared until the next drawing writes to it
    d->trace.clear();
    d->touch(d->image.rect());
    d->flush();
    return true;
}

void Surface::cancelTrace()
{
    // Drops the trace being made and the kept one, so the next drawing starts the keeping over.
    d->tracing = false;
    d->trace.clear();
    d->keptTrace.clear();
    d->keptPicture = QImage();
    d->keepNext = false;
}

void Surface::keepTrace()
{
    // Stores the picture only when the last two traces were equal, so a drawing that changes each
    // time never pays for the copy.
    if (d->keptTrace.isEmpty() || !d->keepNext)
        return;
    d->keptPicture = d->image;
}

Surface::ChangeGroup::ChangeGroup(Surface &surface)
    : m_surface(surface)
{
    // Groups may nest. Each adds one hold on flush.
    ++m_surface.d->changesHeld;
}

Surface::ChangeGroup::~ChangeGroup()
{
    // Only the last group to end flushes, so everything drawn under nested groups reaches the
    // handler as one rectangle.
    if (--m_surface.d->changesHeld == 0)
        m_surface.d->flush();
}

} // namespace lx::gfx
