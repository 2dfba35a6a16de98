/*
 * Exercises Surface, which maps coordinates from a chosen scale (pixels, physical units or a user
 * rectangle) to pixels and draws lines, boxes, circles, polygons, text and flood fills on an RGB32
 * image under its pen, fill, draw mode and clip settings. init builds a fresh white 40 x 30
 * surface with a black pen before each test, and cleanup destroys it. Helpers gather the pixels of
 * a colour into sorted sets and build expected sets independently, including a textbook Bresenham
 * line. Later groups cover refused settings, recording, change reports, nested change groups and
 * traces that put back a kept picture.
 */
#include "platform/core/error.h"
#include "platform/gfx/surface.h"

#include <QFontInfo>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>

#include <cmath>
#include <random>
#include <memory>
#include <set>

using namespace lx::gfx;
using namespace Qt::StringLiterals;

namespace {

// Colour values are OLE 0x00BBGGRR, so red sits in the low byte and blue in the third.
constexpr quint32 White = 0xFFFFFF;
constexpr quint32 Black = 0x000000;
constexpr quint32 Red = 0x0000FF;
constexpr quint32 Green = 0x00FF00;
constexpr quint32 Blue = 0xFF0000;

using Pixels = std::set<std::pair<int, int>>;   // (x, y)

// The pixels of the picture that have the colour.
Pixels pixelsOf(const Surface &s, quint32 color)
{
    // Scans the whole picture; the set orders its entries by x and then y, whatever order they
    // were inserted in.
    Pixels out;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.pixel(x, y) == color)
                out.insert({x, y});
    return out;
}

// The pixels that are not the colour.
Pixels pixelsNot(const Surface &s, quint32 color)
{
    // The complement of pixelsOf, used to prove that nothing outside an expected figure changed.
    Pixels out;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.pixel(x, y) != color)
                out.insert({x, y});
    return out;
}

QRect boundsOf(const Pixels &pixels)
{
    // The union of one-pixel rectangles; an empty set leaves a null QRect.
    QRect r;
    for (const auto &[x, y] : pixels)
        r |= QRect(x, y, 1, 1);
    return r;
}

QString text(const Pixels &pixels)
{
    // Because Pixels is ordered by x and then y, the text lists pixels column by column, so two
    // sets give equal text only when they hold the same pixels, and the string shows them readably
    // in a failure message.
    QStringList parts;
    for (const auto &[x, y] : pixels)
        parts << u"(%1,%2)"_s.arg(x).arg(y);
    return parts.join(u' ');
}

// The textbook incremental Bresenham line with both ends.
Pixels bresenham(QPoint a, QPoint b)
{
    Pixels out;
    // err starts at dx + dy with dy negative, and each step moves x, y or both; both ends are
    // included, and callers erase the end where the surface leaves it out. For (0, 0)-(4, 1): dx
    // 4, dy -1, err 3, giving (0,0) (1,0) (2,1) (3,1) (4,1).
    int x0 = a.x(), y0 = a.y();
    const int dx = std::abs(b.x() - x0), sx = x0 < b.x() ? 1 : -1;
    const int dy = -std::abs(b.y() - y0), sy = y0 < b.y() ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        out.insert({x0, y0});
        if (x0 == b.x() && y0 == b.y())
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    return out;
}

Pixels row(int y, int x0, int x1)
{
    Pixels out;
    // Both x0 and x1 are included.
    for (int x = x0; x <= x1; ++x)
        out.insert({x, y});
    return out;
}

Pixels boxPixels(QRect r)
{
    Pixels out;
    // QRect's top, bottom, left and right are inclusive, so a rectangle built from two QPoint
    // corners yields exactly the pixels between them.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            out.insert({x, y});
    return out;
}

Pixels outlinePixels(QRect r)
{
    // The box shrunk by one on each side is removed; for a box one pixel wide or high the shrunk
    // rectangle holds no pixels, so the whole box counts as outline.
    Pixels out = boxPixels(r);
    for (const auto &p : boxPixels(r.adjusted(1, 1, -1, -1)))
        out.erase(p);
    return out;
}

int errorNumber(const std::function<void()> &call)
{
    // Returns the Number() of an lx::Error thrown by the call, or 0 when the call returns
    // normally; other exceptions pass through.
    try {
        call();
    } catch (const lx::Error &e) {
        return e.Number();
    }
    return 0;
}

} // namespace

class tst_Surface : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    // scale
    void defaultsArePixels();
    void scaleModes_data();
    void scaleModes();
    void userScaleMapsCorners_data();
    void userScaleMapsCorners();
    void userScaleRoundTrip();
    void scaleSettersMakeUserScale();
    void scaleConversions_data();
    void scaleConversions();
    void resizeKeepsDrawingAndUserScale();

    // lines
    void linesAreBresenhamWithoutEnd();
    void linePixels_data();
    void linePixels();
    void connectedLinesCoverEachPixelOnce();
    void lineInLogicalScale();
    void wideLine();
    void penStyles_data();
    void penStyles();
    void wideStyledPenIsSolid();
    void dotPatternRunsOnAroundABox();

    // boxes, circles, polygons
    void boxes_data();
    void boxes();
    void hatchFill_data();
    void hatchFill();
    void circleGeometry_data();
    void circleGeometry();
    void filledCircle();
    void circleRadiusInScaleUnits();
    void polygonFillAndOutline();
    void polygonTransparentAndInvisible();
    void polygonTooFewPoints();

    // raster modes and clipping
    void drawModesOnAPixel_data();
    void drawModesOnAPixel();
    void xorTwiceRestores_data();
    void xorTwiceRestores();
    void xorFillLeavesOutlineToPen_data();
    void xorFillLeavesOutlineToPen();
    void clipping_data();
    void clipping();
    void clippedLongLineKeepsItsPixels();
    void linesAreBresenhamWhereverClipped();
    void clippedBoxKeepsItsDots();
    void boxOutlineSetsEachPixelOnce_data();
    void boxOutlineSetsEachPixelOnce();

    // text
    void fontResolvesToInstalledFamily();
    void textMetrics();
    void printPositionAndCurrentPoint();
    void printOpaqueBackground();
    void fontHeightFromPoints_data();
    void fontHeightFromPoints();
    void textFontRecord();
    void measuredTextFollowsFontChanges();
    void rotatedTextUnrotatedMatchesPrint();
    void rotatedTextNinetyDegrees();
    void rotatedTextTransparentBackground();
    void textIgnoresDrawMode();

    // flood fill, pixels, export
    void floodFillBorder();
    void floodFillRefusals_data();
    void floodFillRefusals();
    void floodFillLeaksThroughGap();
    void floodFillDoesNotCrossDiagonal();
    void floodFillSurfaceAndClip();
    void pixelReading();
    void rgbRowsPadding_data();
    void rgbRowsPadding();
    void rgbRowsRedTwoByOne();
    void rgbRowsBottomUp();

    // state
    void clsAndBackColor();
    void pictureUnderTheDrawing();
    void invalidSettersKeepState_data();
    void invalidSettersKeepState();
    void invalidArguments();
    void recording();
    void changeHandler();
    void changeGroupReportsOnce();
    void traceOfTheSameDrawingPutsItBack_data();
    void traceOfTheSameDrawingPutsItBack();
    void tracesThatNeverMatch_data();
    void tracesThatNeverMatch();
    void traceRaisesTheDrawingsErrors();

private:
    // Rebuilt by init for each test function and each data row, so no setting leaks from one to
    // the next.
    std::unique_ptr<Surface> m_s;
};

void tst_Surface::init()
{
    // Setting BackColor also clears the picture, giving every test a white background.
    m_s = std::make_unique<Surface>(QSize(40, 30));
    m_s->setBackColor(White);
    m_s->setForeColor(Black);
}

void tst_Surface::cleanup()
{
    m_s.reset();
}

// --- scale -----------------------------------------------------------------------------------------

void tst_Surface::defaultsArePixels()
{
    Surface s(QSize(40, 30));
    QCOMPARE(s.size(), QSize(40, 30));
    QCOMPARE(s.ScaleMode(), int(vbPixels));
    QCOMPARE(s.ScaleLeft(), 0.0);
    QCOMPARE(s.ScaleTop(), 0.0);
    QCOMPARE(s.ScaleWidth(), 40.0);
    QCOMPARE(s.ScaleHeight(), 30.0);
    QCOMPARE(s.toPixel(7, 9), QPoint(7, 9));
    QCOMPARE(s.DrawWidth(), 1);
    QCOMPARE(s.DrawStyle(), int(vbSolid));
    QCOMPARE(s.DrawMode(), int(vbCopyPen));
    QCOMPARE(s.FillStyle(), int(vbFSTransparent));
    QVERIFY(s.FontTransparent());
    QCOMPARE(s.image().format(), QImage::Format_RGB32);
    // The classic control colours: button face behind button text.
    QCOMPARE(s.BackColor(), SystemColorFlag | ButtonFaceColor);
    QCOMPARE(s.ForeColor(), SystemColorFlag | ButtonTextColor);
    // The initial picture is the button face colour as resolved, converted back to an OLE value.
    QCOMPARE(s.pixel(0, 0), toOle(oleColor(SystemColorFlag | ButtonFaceColor)));
    // A picture is never empty.
    QCOMPARE(Surface(QSize(0, -3)).size(), QSize(1, 1));
}

void tst_Surface::scaleModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("perInchX");
    QTest::addColumn<double>("perInchY");

    // perInch counts units per inch; with the surface's dpi it gives the expected size, e.g. twips
    // at 96 dpi make the 40-pixel width 40 * 1440 / 96 = 600.
    QTest::newRow("twips") << int(vbTwips) << 1440.0 << 1440.0;
    QTest::newRow("points") << int(vbPoints) << 72.0 << 72.0;
    QTest::newRow("characters: 120 twips across, 240 down") << int(vbCharacters) << 12.0 << 6.0;
    QTest::newRow("inches") << int(vbInches) << 1.0 << 1.0;
    QTest::newRow("millimetres") << int(vbMillimeters) << 25.4 << 25.4;
    QTest::newRow("centimetres") << int(vbCentimeters) << 2.54 << 2.54;
}

void tst_Surface::scaleModes()
{
    QFETCH(int, mode);
    QFETCH(double, perInchX);
    QFETCH(double, perInchY);

    // A user scale is set first to show that choosing a unit resets ScaleLeft and ScaleTop to 0.
    m_s->Scale(-5, -5, 5, 5);
    m_s->setScaleMode(mode);
    QCOMPARE(m_s->ScaleMode(), mode);
    QCOMPARE(m_s->ScaleLeft(), 0.0);
    QCOMPARE(m_s->ScaleTop(), 0.0);
    QVERIFY(qFuzzyCompare(m_s->ScaleWidth(), 40 * perInchX / m_s->dpiX()));
    QVERIFY(qFuzzyCompare(m_s->ScaleHeight(), 30 * perInchY / m_s->dpiY()));
    // Ten pixels in the unit land ten pixels in.
    const double tenX = 10 * perInchX / m_s->dpiX();
    const double tenY = 10 * perInchY / m_s->dpiY();
    QCOMPARE(m_s->toPixel(tenX, tenY), QPoint(10, 10));

    // Scale with no arguments returns to pixels.
    m_s->Scale();
    QCOMPARE(m_s->ScaleMode(), int(vbPixels));
    QCOMPARE(m_s->ScaleWidth(), 40.0);
}

void tst_Surface::userScaleMapsCorners_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QPoint>("pixel");

    // Scale (0, 100)-(200, 0) on 40 x 30 pixels: y runs upward, 5 units a pixel across and
    // 10/3 units a pixel down.
    QTest::newRow("top left") << 0.0 << 100.0 << QPoint(0, 0);
    // The opposite corner maps to (40, 30), one past the last pixel, because the scale spans the
    // picture edge to edge.
    QTest::newRow("bottom right") << 200.0 << 0.0 << QPoint(40, 30);
    // x: 50 / 5 = 10; y: (100 - 70) / (10/3) = 9.
    QTest::newRow("y grows upward") << 50.0 << 70.0 << QPoint(10, 9);
    // 12.5 / 5 = 2.5 and (5/3) / (10/3) = 0.5 both round up, to 3 and 1.
    QTest::newRow("half a pixel rounds right and down") << 12.5 << 100.0 - 5.0 / 3 << QPoint(3, 1);
    // 12.4 / 5 = 2.48 rounds down to 2.
    QTest::newRow("just under half rounds back") << 12.4 << 100.0 << QPoint(2, 0);
    // Points beyond the scale map to pixels off the picture: -50 / 5 = -10 and (100 - 200) /
    // (10/3) = -30.
    QTest::newRow("outside the picture") << -50.0 << 200.0 << QPoint(-10, -30);
}

void tst_Surface::userScaleMapsCorners()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QPoint, pixel);

    m_s->Scale(0, 100, 200, 0);
    QCOMPARE(m_s->ScaleMode(), int(vbUser));
    // ScaleHeight is bottom minus top, 0 - 100, and its sign flips the y axis.
    QCOMPARE(m_s->ScaleHeight(), -100.0);
    QCOMPARE(m_s->toPixel(x, y), pixel);
    QVERIFY(m_s->pixelsPerUnitY() < 0);
}

void tst_Surface::userScaleRoundTrip()
{
    m_s->Scale(-3.5, 12, 7.25, -8);
    for (double x = -3.5; x <= 7.25; x += 0.75) {
        for (double y = 12; y >= -8; y -= 1.5) {
            // toPixelF keeps the fraction, so converting back must return the same logical point
            // to within 1e-9.
            const QPointF back = m_s->toLogical(m_s->toPixelF(x, y));
            QVERIFY2(std::abs(back.x() - x) < 1e-9 && std::abs(back.y() - y) < 1e-9,
                     qPrintable(u"(%1, %2)"_s.arg(x).arg(y)));
        }
    }
    // Far-away points are held at the pixel bound instead of overflowing.
    QCOMPARE(m_s->toPixel(1e300, -1e300), QPoint(268435456, 268435456));
}

void tst_Surface::scaleSettersMakeUserScale()
{
    m_s->setScaleLeft(10);
    QCOMPARE(m_s->ScaleMode(), int(vbUser));
    m_s->setScaleTop(20);
    m_s->setScaleWidth(80);    // 2 units a pixel
    m_s->setScaleHeight(-60);  // 2 units a pixel, upward
    // (10, 20) is the new origin; (30, 0) is 20 units right and 20 units down in an upward scale,
    // which is 10 pixels each way.
    QCOMPARE(m_s->toPixel(10, 20), QPoint(0, 0));
    QCOMPARE(m_s->toPixel(30, 0), QPoint(10, 10));

    // Back to a unit: left and top return to 0.
    m_s->setScaleMode(vbPixels);
    QCOMPARE(m_s->ScaleLeft(), 0.0);
    QCOMPARE(m_s->toPixel(30, 0), QPoint(30, 0));
    // Choosing vbUser keeps the present values.
    m_s->setScaleMode(vbUser);
    // ScaleWidth reads 40 because the pixel scale chosen just before spans 40 pixels, and
    // switching to vbUser keeps that span.
    QCOMPARE(m_s->ScaleWidth(), 40.0);
}

void tst_Surface::scaleConversions_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<double>("expectedX");   // in inches of the screen, scaled below
    QTest::addColumn<double>("expectedY");

    QTest::newRow("inch to twips") << 1.0 << int(vbInches) << int(vbTwips) << 1440.0 << 1440.0;
    QTest::newRow("points to millimetres") << 72.0 << int(vbPoints) << int(vbMillimeters)
                                           << 25.4 << 25.4;
    // 1000 himetric units make 1 centimetre.
    QTest::newRow("himetric to centimetres") << 1000.0 << int(vbHimetric)
                                             << int(vbCentimeters) << 1.0 << 1.0;
    // A character is 120 twips across and 240 down, as in scaleModes, so 2 characters give 240 and
    // 480.
    QTest::newRow("characters to twips") << 2.0 << int(vbCharacters) << int(vbTwips)
                                         << 240.0 << 480.0;
    // The user scale below is Scale (0, 0)-(80, -60): 2 units a pixel, y upward.
    QTest::newRow("pixels to user keeps the sign") << 10.0 << int(vbPixels) << int(vbUser)
                                                   << 20.0 << -20.0;
    // 20 units at 2 a pixel is 10 pixels across; down the scale has -2 units a pixel, giving -10.
    QTest::newRow("user to pixels") << 20.0 << int(vbUser) << int(vbPixels) << 10.0 << -10.0;
}

void tst_Surface::scaleConversions()
{
    QFETCH(double, value);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(double, expectedX);
    QFETCH(double, expectedY);

    m_s->Scale(0, 0, 80, -60);
    // ScaleX converts along x and ScaleY along y; the character unit and the signed user scale are
    // where the two differ.
    QVERIFY(std::abs(m_s->ScaleX(value, from, to) - expectedX) < 1e-9);
    QVERIFY(std::abs(m_s->ScaleY(value, from, to) - expectedY) < 1e-9);
}

void tst_Surface::resizeKeepsDrawingAndUserScale()
{
    // The red line covers pixels 0 to 38 of row 0, its end at 39 left out.
    m_s->Line(0, 0, 39, 0, Red, LineShape::Line);
    m_s->PSet(39, 29, Blue);
    // The new height of 20 drops row 29 with the blue point, and columns 40 to 49 are added.
    m_s->setSize(QSize(50, 20));
    QCOMPARE(m_s->size(), QSize(50, 20));
    QCOMPARE(m_s->ScaleWidth(), 50.0);   // a pixel scale follows the size
    QCOMPARE(m_s->pixel(38, 0), Red);
    QCOMPARE(m_s->pixel(45, 0), White);  // the new area in BackColor
    QCOMPARE(m_s->pixel(45, 10), White);

    m_s->Scale(0, 0, 100, 100);
    // The user span of 100 stays: across, 200 pixels make 2 pixels a unit, down, 50 pixels make
    // 0.5, so (50, 50) lands at (100, 25).
    m_s->setSize(QSize(200, 50));
    QCOMPARE(m_s->ScaleWidth(), 100.0);  // a user scale stays and stretches
    QCOMPARE(m_s->toPixel(50, 50), QPoint(100, 25));
}

// --- lines -------------------------------------------------------------------------------------------

void tst_Surface::linesAreBresenhamWithoutEnd()
{
    // Every line between two points of a 7 x 7 grid, in both directions.
    Surface s(QSize(9, 9));
    s.setBackColor(White);
    s.setForeColor(Black);
    // 49 grid points in both orders give 2401 lines, among them each point to itself, whose
    // expected set is empty because its only pixel is the excluded end.
    for (int a = 0; a < 49; ++a) {
        for (int b = 0; b < 49; ++b) {
            // The grid is offset by 1 so every line lies inside the 9 x 9 picture and clipping
            // plays no part.
            const QPoint p(1 + a % 7, 1 + a / 7);
            const QPoint q(1 + b % 7, 1 + b / 7);
            s.Cls();
            s.Line(p.x(), p.y(), q.x(), q.y());
            Pixels expected = bresenham(p, q);
            // Line leaves out its end pixel, so a connected line drawn next does not set it twice.
            expected.erase({q.x(), q.y()});
            const Pixels actual = pixelsOf(s, Black);
            if (actual != expected)
                QFAIL(qPrintable(u"(%1,%2)-(%3,%4): %5 instead of %6"_s.arg(p.x()).arg(p.y())
                                     .arg(q.x()).arg(q.y()).arg(text(actual), text(expected))));
        }
    }
}

void tst_Surface::linePixels_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QString>("expected");

    QTest::newRow("horizontal") << QPoint(2, 3) << QPoint(6, 3)
                                << u"(2,3) (3,3) (4,3) (5,3)"_s;
    // Drawn leftward, the start (6, 3) is included and the end (2, 3) left out, so the pixels
    // differ from the rightward line.
    QTest::newRow("horizontal, leftward") << QPoint(6, 3) << QPoint(2, 3)
                                          << u"(3,3) (4,3) (5,3) (6,3)"_s;
    QTest::newRow("vertical") << QPoint(4, 1) << QPoint(4, 4) << u"(4,1) (4,2) (4,3)"_s;
    QTest::newRow("diagonal") << QPoint(1, 1) << QPoint(4, 4) << u"(1,1) (2,2) (3,3)"_s;
    // The text is sorted by x, so it lists the pixels from the end side, although drawing starts
    // at (4, 1).
    QTest::newRow("anti-diagonal") << QPoint(4, 1) << QPoint(1, 4) << u"(2,3) (3,2) (4,1)"_s;
    QTest::newRow("one pixel long") << QPoint(3, 3) << QPoint(4, 3) << u"(3,3)"_s;
    QTest::newRow("from a point to itself") << QPoint(3, 3) << QPoint(3, 3) << QString();
    // At x 2 the error term stands exactly halfway and the step to row 1 is taken, as the
    // bresenham helper traces.
    QTest::newRow("shallow: halves step away from the start")
        << QPoint(0, 0) << QPoint(4, 1) << u"(0,0) (1,0) (2,1) (3,1)"_s;
    QTest::newRow("steep") << QPoint(0, 0) << QPoint(1, 4) << u"(0,0) (0,1) (1,2) (1,3)"_s;
    // Pixels left of column 0 are cut off; the rest stay where the whole line would put them.
    QTest::newRow("partly outside the picture") << QPoint(-3, 2) << QPoint(2, 2)
                                                << u"(0,2) (1,2)"_s;
}

void tst_Surface::linePixels()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QString, expected);

    m_s->Line(from.x(), from.y(), to.x(), to.y());
    QCOMPARE(text(pixelsOf(*m_s, Black)), expected);
    // Line leaves the current position at its second point.
    QCOMPARE(m_s->CurrentX(), double(to.x()));
    QCOMPARE(m_s->CurrentY(), double(to.y()));
}

void tst_Surface::connectedLinesCoverEachPixelOnce()
{
    // A border drawn as one line and three relative lines, in exclusive-or: a pixel drawn twice
    // would come back white.
    m_s->setDrawMode(vbXorPen);
    // Red 0x0000FF XOR white 0xFFFFFF is 0xFFFF00, the colour every pixel set once must have.
    m_s->setForeColor(Red);
    m_s->Line(5, 20, 25, 20);
    // LineStep draws relative to the current position: here from (25, 20) up to (25, 8), then left
    // and back down to the start.
    m_s->LineStep(0, -12);
    m_s->LineStep(-20, 0);
    m_s->LineStep(0, 12);
    const quint32 xored = Red ^ White;
    // The four lines close on (5, 20), and because each leaves out its end, every corner is set
    // once.
    QCOMPARE(text(pixelsOf(*m_s, xored)), text(outlinePixels(QRect(QPoint(5, 8), QPoint(25, 20)))));
    QCOMPARE(m_s->CurrentX(), 5.0);
    QCOMPARE(m_s->CurrentY(), 20.0);

    // LineTo starts at the current position too.
    m_s->setDrawMode(vbCopyPen);
    m_s->Cls();
    m_s->setCurrentX(1);
    m_s->setCurrentY(1);
    // From (1, 1) to (4, 1) in blue, the end again left out.
    m_s->LineTo(4, 1, Blue);
    QCOMPARE(text(pixelsOf(*m_s, Blue)), u"(1,1) (2,1) (3,1)"_s);
}

void tst_Surface::lineInLogicalScale()
{
    // A user scale with y upward: logical (0, 0) is the pixel row 30, just below the picture.
    m_s->Scale(0, 30, 40, 0);
    // Logical y runs from 0 to 10, pixel rows 30 to 20.
    m_s->Line(0, 0, 0, 10, Red);
    // Pixels (0, 30) down to (0, 21): the first is off the picture, the end (0, 20) not drawn.
    Pixels expected;
    for (int y = 21; y <= 29; ++y)
        expected.insert({0, y});
    QCOMPARE(text(pixelsOf(*m_s, Red)), text(expected));
    // Point reads in scale units: logical y 5 is pixel row 25, and y 10 is row 20, the excluded
    // end.
    QCOMPARE(m_s->Point(0, 5), Red);
    QCOMPARE(m_s->Point(0, 10), White);
}

void tst_Surface::wideLine()
{
    m_s->setDrawWidth(3);
    // With width 3 the pen is centred on row 10 and, unlike a thin line, the end is drawn.
    m_s->Line(10, 10, 20, 10, Red);
    // Centred on the row, round caps past both ends, the end included.
    for (int x = 10; x <= 20; ++x)
        for (int y = 9; y <= 11; ++y)
            QVERIFY2(m_s->pixel(x, y) == Red, qPrintable(u"(%1,%2)"_s.arg(x).arg(y)));
    QCOMPARE(m_s->pixel(15, 8), White);
    QCOMPARE(m_s->pixel(15, 12), White);
    // Caps reach at most a pixel past each end: columns 9 to 21 make 13.
    QVERIFY(boundsOf(pixelsOf(*m_s, Red)).width() <= 13);

    // A wide dot for a line from a point to itself.
    m_s->Cls();
    // A wide line from a point to itself draws a dot, where a thin one draws nothing.
    m_s->Line(5, 5, 5, 5, Blue);
    QCOMPARE(m_s->pixel(5, 5), Blue);
}

void tst_Surface::penStyles_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("pattern");   // pixels 0..47 of a line, 'x' set

    // Each pattern lists pixels 0 to 47 of the line from (0, 1) to (48, 1), 'x' where the pen is
    // set.
    const QString solid(48, u'x');
    QTest::newRow("0 solid") << 0 << solid;
    QTest::newRow("1 dash 18 on 6 off")
        << 1 << u"xxxxxxxxxxxxxxxxxx......xxxxxxxxxxxxxxxxxx......"_s;
    QTest::newRow("2 dot 3 on 3 off") << 2 << u"xxx...xxx...xxx...xxx...xxx...xxx...xxx...xxx..."_s;
    QTest::newRow("3 dash-dot") << 3 << u"xxxxxxxxx......xxx......xxxxxxxxx......xxx......"_s;
    QTest::newRow("4 dash-dot-dot") << 4 << u"xxxxxxxxx...xxx...xxx...xxxxxxxxx...xxx...xxx..."_s;
    QTest::newRow("5 invisible") << 5 << QString(48, u'.');
    QTest::newRow("6 inside solid") << 6 << solid;
}

void tst_Surface::penStyles()
{
    QFETCH(int, style);
    QFETCH(QString, pattern);

    Surface s(QSize(60, 3));
    s.setBackColor(White);
    s.setForeColor(Black);
    s.setDrawStyle(style);
    // The line stops before x 48, which must stay white.
    s.Line(0, 1, 48, 1);
    QString actual;
    for (int x = 0; x < 48; ++x)
        actual += s.pixel(x, 1) == Black ? u'x' : u'.';
    QCOMPARE(actual, pattern);
    QCOMPARE(s.pixel(48, 1), White);
    QCOMPARE(s.CurrentX(), 48.0);   // an invisible line still moves the current position
}

void tst_Surface::wideStyledPenIsSolid()
{
    // A dotted pen 2 pixels wide draws solid: the dash styles take effect only at width 1.
    m_s->setDrawStyle(vbDot);
    m_s->setDrawWidth(2);
    m_s->Line(2, 10, 30, 10);
    for (int x = 2; x <= 30; ++x)
        QVERIFY2(m_s->pixel(x, 10) == Black, qPrintable(QString::number(x)));

    m_s->Cls();
    // vbInvisible still hides a wide line.
    m_s->setDrawStyle(vbInvisible);
    m_s->Line(2, 10, 30, 10);
    QVERIFY(pixelsOf(*m_s, Black).empty());
}

void tst_Surface::dotPatternRunsOnAroundABox()
{
    // A 6 x 6 box has 20 outline pixels; dots of 3 on and 3 off going round it set 11 of them
    // (steps 0-2, 6-8, 12-14, 18-19), not 4 dots restarted on each side.
    m_s->setDrawStyle(vbDot);
    // std::nullopt leaves the colour to ForeColor, black here.
    m_s->Line(2, 2, 7, 7, std::nullopt, LineShape::Box);
    const Pixels set = pixelsOf(*m_s, Black);
    QCOMPARE(int(set.size()), 11);
    for (const auto &p : set)
        QVERIFY(outlinePixels(QRect(QPoint(2, 2), QPoint(7, 7))).count(p));
    // The top side from the start corner: on on on off off off.
    QCOMPARE(m_s->pixel(2, 2), Black);
    // (4, 2) is step 2, the third 'on'; (5, 2) begins the first gap and (7, 2) is step 5, still
    // inside it.
    QCOMPARE(m_s->pixel(4, 2), Black);
    QCOMPARE(m_s->pixel(5, 2), White);
    QCOMPARE(m_s->pixel(7, 2), White);
}

// --- boxes, circles, polygons ------------------------------------------------------------------------

void tst_Surface::boxes_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("fillStyle");
    QTest::addColumn<int>("drawWidth");
    QTest::addColumn<int>("drawStyle");
    QTest::addColumn<QRect>("penArea");    // pixels in the pen colour (red), with...
    QTest::addColumn<QRect>("penHole");    // ...this inner part excluded
    QTest::addColumn<QRect>("fillArea");   // pixels in the fill colour (blue); empty: none

    // Pixels 5 to 20 across and 4 to 15 down, both corners included; inside is the same box one
    // pixel in.
    const QRect box(QPoint(5, 4), QPoint(20, 15));
    const QRect inside = box.adjusted(1, 1, -1, -1);
    QTest::newRow("B, transparent: outline with both corners")
        << int(LineShape::Box) << int(vbFSTransparent) << 1 << 0 << box << inside << QRect();
    QTest::newRow("B, solid fill: FillColor inside the outline")
        << int(LineShape::Box) << int(vbFSSolid) << 1 << 0 << box << inside << inside;
    QTest::newRow("BF: all in the line colour, FillStyle ignored")
        << int(LineShape::FilledBox) << int(vbFSTransparent) << 1 << 0 << box << QRect()
        << QRect();
    // A 3-pixel pen spreads one pixel outside and one inside each edge, so the pen covers the box
    // grown by 1 minus the box shrunk by 2, and the fill starts 2 in.
    QTest::newRow("B, width 3: centred on the edges")
        << int(LineShape::Box) << int(vbFSSolid) << 3 << 0 << box.adjusted(-1, -1, 1, 1)
        << box.adjusted(2, 2, -2, -2) << box.adjusted(2, 2, -2, -2);
    // vbInsideSolid keeps the 3-pixel pen within the box: it covers the outer 3 pixels, and the
    // fill starts 3 in.
    QTest::newRow("B, width 3, inside solid: within the box")
        << int(LineShape::Box) << int(vbFSSolid) << 3 << int(vbInsideSolid) << box
        << box.adjusted(3, 3, -3, -3) << box.adjusted(3, 3, -3, -3);
    // With no pen drawn, the fill takes the edge pixels too.
    QTest::newRow("B, invisible pen: the fill covers the whole box")
        << int(LineShape::Box) << int(vbFSSolid) << 1 << int(vbInvisible) << QRect() << QRect()
        << box;
}

void tst_Surface::boxes()
{
    QFETCH(int, shape);
    QFETCH(int, fillStyle);
    QFETCH(int, drawWidth);
    QFETCH(int, drawStyle);
    QFETCH(QRect, penArea);
    QFETCH(QRect, penHole);
    QFETCH(QRect, fillArea);

    m_s->setFillStyle(fillStyle);
    m_s->setFillColor(Blue);
    m_s->setDrawWidth(drawWidth);
    m_s->setDrawStyle(drawStyle);
    // Corners given bottom-right first: the box is the same.
    m_s->Line(20, 15, 5, 4, Red, LineShape(shape));

    // The expected pen pixels are penArea minus penHole; an empty QRect adds or removes nothing.
    Pixels pen = boxPixels(penArea);
    for (const auto &p : boxPixels(penHole))
        pen.erase(p);
    QCOMPARE(text(pixelsOf(*m_s, Red)), text(pen));
    QCOMPARE(text(pixelsOf(*m_s, Blue)), text(boxPixels(fillArea)));
    // The current position ends at the second corner given, (5, 4), not at the normalised
    // bottom-right.
    QCOMPARE(m_s->CurrentX(), 5.0);
    QCOMPARE(m_s->CurrentY(), 4.0);
}

void tst_Surface::hatchFill_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QPoint>("on");
    QTest::addColumn<QPoint>("off");

    // Hatches repeat every 8 pixels from the picture's origin.
    QTest::newRow("2 horizontal") << int(vbHorizontalLine) << QPoint(9, 16) << QPoint(9, 17);
    // The checked pixels lie inside the box drawn below, so a lit one can only come from the
    // hatch.
    QTest::newRow("3 vertical") << int(vbVerticalLine) << QPoint(16, 9) << QPoint(17, 9);
    QTest::newRow("4 upward diagonal") << int(vbUpwardDiagonal) << QPoint(10, 14) << QPoint(10, 15);
    QTest::newRow("5 downward diagonal") << int(vbDownwardDiagonal) << QPoint(11, 11)
                                         << QPoint(11, 12);
    QTest::newRow("6 cross") << int(vbCross) << QPoint(16, 13) << QPoint(15, 13);
    QTest::newRow("7 diagonal cross") << int(vbDiagonalCross) << QPoint(12, 12) << QPoint(12, 13);
}

void tst_Surface::hatchFill()
{
    QFETCH(int, style);
    QFETCH(QPoint, on);
    QFETCH(QPoint, off);

    m_s->setFillStyle(style);
    m_s->setFillColor(Blue);
    // The box from (8, 8) to (24, 24) has a red outline and a 15 x 15 inside, 9 to 23, that is
    // hatched.
    m_s->Line(8, 8, 24, 24, Red, LineShape::Box);
    QCOMPARE(m_s->pixel(on.x(), on.y()), Blue);
    QCOMPARE(m_s->pixel(off.x(), off.y()), White);   // gaps keep the picture
    QCOMPARE(m_s->pixel(8, 8), Red);
    // One or two pixels in eight of the inside are hatched.
    const double share = double(pixelsOf(*m_s, Blue).size()) / (15 * 15);
    QVERIFY2(share > 0.05 && share < 0.3, qPrintable(QString::number(share)));
}

void tst_Surface::circleGeometry_data()
{
    QTest::addColumn<int>("radius");
    QTest::newRow("1") << 1;
    QTest::newRow("2") << 2;
    QTest::newRow("5") << 5;
    QTest::newRow("12") << 12;
}

void tst_Surface::circleGeometry()
{
    QFETCH(int, radius);

    // Only the colour is given; pen style and width stay at their defaults.
    m_s->Circle(20, 15, radius, Red);
    const Pixels ring = pixelsOf(*m_s, Red);
    // Only red pixels may differ from white: no blended edge colours and nothing stray.
    QCOMPARE(text(pixelsNot(*m_s, White)), text(ring));
    // The ring reaches exactly radius pixels from the centre each way, so its bounds are a square
    // of side 2r + 1.
    QCOMPARE(boundsOf(ring), QRect(20 - radius, 15 - radius, 2 * radius + 1, 2 * radius + 1));
    for (const auto &[x, y] : ring) {
        const double dist = std::hypot(x - 20, y - 15);
        // Each ring pixel lies within 0.6 of a pixel of the true circle.
        QVERIFY2(std::abs(dist - radius) <= 0.6, qPrintable(u"(%1,%2)"_s.arg(x).arg(y)));
        // Symmetric about both axes and the diagonals.
        QVERIFY(ring.count({40 - x, y}) && ring.count({x, 30 - y}));
        // Swapping the offsets from the centre reflects a pixel in the diagonal.
        QVERIFY(ring.count({20 + (y - 15), 15 + (x - 20)}));
    }
    QCOMPARE(m_s->pixel(20, 15), White);
    // Circle leaves the current position at the centre.
    QCOMPARE(m_s->CurrentX(), 20.0);
    QCOMPARE(m_s->CurrentY(), 15.0);

    // Exclusive-or shows each ring pixel drawn exactly once.
    m_s->Cls();
    m_s->setDrawMode(vbXorPen);
    m_s->Circle(20, 15, radius, Red);
    // A ring pixel drawn twice would be XORed back to white and go missing from this set.
    QCOMPARE(text(pixelsOf(*m_s, Red ^ White)), text(ring));
}

void tst_Surface::filledCircle()
{
    m_s->setFillStyle(vbFSSolid);
    m_s->setFillColor(Blue);
    // With radius 6 about (20, 15), column 26 is the outline, 25 the last filled one and 27
    // outside.
    m_s->Circle(20, 15, 6, Red);
    QCOMPARE(m_s->pixel(20, 15), Blue);
    QCOMPARE(m_s->pixel(25, 15), Blue);
    QCOMPARE(m_s->pixel(26, 15), Red);
    QCOMPARE(m_s->pixel(27, 15), White);
    QCOMPARE(m_s->pixel(20, 9), Red);
    // Nothing but outline, fill and picture.
    QCOMPARE(int(pixelsNot(*m_s, White).size()),
             int(pixelsOf(*m_s, Red).size() + pixelsOf(*m_s, Blue).size()));

    // Without a pen the fill reaches the outline.
    m_s->Cls();
    m_s->setDrawStyle(vbInvisible);
    m_s->Circle(20, 15, 6, Red);
    QVERIFY(pixelsOf(*m_s, Red).empty());
    // The fill now covers column 26, where the outline would be.
    QCOMPARE(m_s->pixel(26, 15), Blue);

    // A radius under half a pixel draws nothing.
    m_s->Cls();
    m_s->setDrawStyle(vbSolid);
    // 0.4 pixel rounds to a radius of 0.
    m_s->Circle(20, 15, 0.4, Red);
    QVERIFY(pixelsNot(*m_s, White).empty());
}

void tst_Surface::circleRadiusInScaleUnits()
{
    // 4 units a pixel across, 1 unit a pixel down: the radius counts across and the circle is
    // round on the picture.
    m_s->Scale(0, 0, 160, 30);
    // Across, 4 units a pixel put the centre at pixel 20 and make the 20-unit radius 5 pixels, so
    // the ring spans columns 15 to 25 and rows 10 to 20, although y has 1 unit a pixel.
    m_s->Circle(80, 15, 20, Red);
    QCOMPARE(boundsOf(pixelsOf(*m_s, Red)), QRect(15, 10, 11, 11));
}

void tst_Surface::polygonFillAndOutline()
{
    m_s->setFillStyle(vbFSSolid);
    m_s->setFillColor(Blue);
    m_s->setForeColor(Red);
    // polygon takes pixel points and draws the outline in ForeColor.
    const QPolygon triangle{QPoint(5, 25), QPoint(35, 25), QPoint(20, 5)};
    m_s->polygon(triangle);

    // The outline is the three lines, closed.
    Pixels outline;
    for (int i = 0; i < 3; ++i) {
        // Each edge is a Bresenham line minus its end; the next edge starts on that end, so all
        // three corners are still outlined.
        Pixels l = bresenham(triangle[i], triangle[(i + 1) % 3]);
        l.erase({triangle[(i + 1) % 3].x(), triangle[(i + 1) % 3].y()});
        outline.insert(l.begin(), l.end());
    }
    QCOMPARE(text(pixelsOf(*m_s, Red)), text(outline));
    // Inside is filled, outside untouched.
    QCOMPARE(m_s->pixel(20, 20), Blue);
    QCOMPARE(m_s->pixel(20, 7), Blue);
    QCOMPARE(m_s->pixel(6, 20), White);
    QCOMPARE(m_s->pixel(20, 27), White);
    // Fill and outline together account for every changed pixel, with no other colour and no
    // overlap.
    QCOMPARE(int(pixelsOf(*m_s, Blue).size() + outline.size()), int(pixelsNot(*m_s, White).size()));
    // Area check: a 30 x 20 triangle has about 300 pixels.
    const int area = int(pixelsNot(*m_s, White).size());
    QVERIFY2(area > 280 && area < 360, qPrintable(QString::number(area)));
}

void tst_Surface::polygonTransparentAndInvisible()
{
    const QPolygon square{QPoint(5, 5), QPoint(15, 5), QPoint(15, 15), QPoint(5, 15)};
    m_s->setForeColor(Red);
    m_s->polygon(square);
    // FillStyle is still the default transparent one, so only the outline of 5 to 15 appears.
    QCOMPARE(text(pixelsNot(*m_s, White)), text(outlinePixels(QRect(5, 5, 11, 11))));

    // An invisible pen leaves the fill alone: upper and left edges in, the others out.
    m_s->Cls();
    m_s->setDrawStyle(vbInvisible);
    m_s->setFillStyle(vbFSSolid);
    m_s->setFillColor(Blue);
    m_s->polygon(square);
    // QRect(5, 5, 10, 10) is pixels 5 to 14: the fill alone covers the upper and left edges but
    // not the right and bottom ones.
    QCOMPARE(text(pixelsNot(*m_s, White)), text(boxPixels(QRect(5, 5, 10, 10))));
}

void tst_Surface::polygonTooFewPoints()
{
    m_s->setFillStyle(vbFSSolid);
    // Fewer than two points draw nothing, even with a solid fill style.
    m_s->polygon(QPolygon{QPoint(3, 3)});
    m_s->polygon(QPolygon());
    QVERIFY(pixelsNot(*m_s, White).empty());
    // Two points: a line there and back.
    m_s->polygon(QPolygon{QPoint(3, 3), QPoint(6, 3)});
    // Forward sets 3 to 5, back sets 6 down to 4, together 3 to 6, and no fill appears.
    QCOMPARE(text(pixelsNot(*m_s, White)), text(row(3, 3, 6)));
}

// --- raster modes and clipping -----------------------------------------------------------------------

void tst_Surface::drawModesOnAPixel_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("width");

    for (int width : {1, 3}) {
        // Every mode from vbBlackness to vbWhiteness, 1 to 16, at widths 1 and 3.
        for (int mode = vbBlackness; mode <= vbWhiteness; ++mode)
            QTest::addRow("mode %d, width %d", mode, width) << mode << width;
    }
}

void tst_Surface::drawModesOnAPixel()
{
    QFETCH(int, mode);
    QFETCH(int, width);

    // Pen P = 0x3366CC (as OLE 0xCC6633 reads the other way), picture D = 0x0F5AA5.
    const quint32 pen = 0x00CC6633;
    const quint32 picture = 0x00A55A0F;
    const quint32 P = pen;
    const quint32 D = picture;
    // The operations act bit by bit, so they work alike on each channel and the OLE byte order
    // does not matter here.
    quint32 expected = 0;
    switch (mode) {
    case 1: expected = 0; break;
    case 2: expected = ~(P | D); break;
    case 3: expected = ~P & D; break;
    case 4: expected = ~P; break;
    case 5: expected = P & ~D; break;
    case 6: expected = ~D; break;
    case 7: expected = P ^ D; break;
    case 8: expected = ~(P & D); break;
    case 9: expected = P & D; break;
    case 10: expected = ~(P ^ D); break;
    case 11: expected = D; break;
    case 12: expected = ~P | D; break;
    case 13: expected = P; break;
    case 14: expected = P | ~D; break;
    case 15: expected = P | D; break;
    case 16: expected = 0xFFFFFF; break;
    }
    // The negations set the unused high byte, which is masked off to compare with a 24-bit pixel.
    expected &= 0xFFFFFF;

    // The new BackColor fills the whole picture with D before the one point is set.
    m_s->setBackColor(picture);
    m_s->setDrawMode(mode);
    m_s->setDrawWidth(width);
    m_s->PSet(20, 15, pen);
    QCOMPARE(m_s->pixel(20, 15), expected);
    // Even the width-3 point around (20, 15) must leave the corner pixel alone.
    QCOMPARE(m_s->pixel(0, 0), picture);
    // The picture stays opaque RGB whatever the mode did.
    QCOMPARE(qAlpha(m_s->image().pixel(20, 15)), 255);
}

void tst_Surface::xorTwiceRestores_data()
{
    QTest::addColumn<int>("figure");
    QTest::addColumn<int>("width");

    // Names for the seven figure indexes used by the switch below.
    const char *names[] = {"line", "box", "filled box", "filled circle", "filled polygon",
                           "point", "hatched box"};
    for (int figure = 0; figure < 7; ++figure) {
        for (int width : {1, 4})
            QTest::addRow("%s, width %d", names[figure], width) << figure << width;
    }
}

void tst_Surface::xorTwiceRestores()
{
    QFETCH(int, figure);
    QFETCH(int, width);

    // Something to draw over.
    m_s->setFillStyle(vbFSSolid);
    m_s->setFillColor(Green);
    // A filled box and a circle give XOR a mixed background to work on.
    m_s->Line(3, 3, 30, 20, Blue, LineShape::Box);
    m_s->Circle(20, 15, 7, Red);
    const QImage before = m_s->image().copy();

    m_s->setDrawMode(vbXorPen);
    m_s->setDrawWidth(width);
    // Pen and fill colours differ from the background, so the first drawing changes the picture.
    m_s->setForeColor(0x00FFFF);
    m_s->setFillColor(0x808080);
    // Only the hatched box, figure 6, uses a hatch; the others fill solid.
    m_s->setFillStyle(figure == 6 ? vbDiagonalCross : vbFSSolid);
    const auto draw = [&] {
        switch (figure) {
        case 0: m_s->Line(0, 15, 39, 15); break;
        // Figure 1 turns the fill off inside the lambda, and it stays off for the second call, so
        // both calls draw the same outline.
        case 1: m_s->setFillStyle(vbFSTransparent);
                m_s->Line(10, 5, 30, 25, std::nullopt, LineShape::Box); break;
        case 2: m_s->Line(10, 5, 30, 25, std::nullopt, LineShape::FilledBox); break;
        case 3: m_s->Circle(15, 12, 8); break;
        case 4: m_s->polygon(QPolygon{QPoint(2, 28), QPoint(38, 28), QPoint(20, 1)}); break;
        case 5: m_s->PSet(20, 15); break;
        case 6: m_s->Line(10, 5, 30, 25, std::nullopt, LineShape::Box); break;
        }
    };
    draw();
    // The first drawing must change something, or the restore below would prove nothing.
    QVERIFY(m_s->image() != before);
    draw();
    // The second drawing XORs the same pixels with the same colours, which returns every pixel to
    // its value before.
    QCOMPARE(m_s->image(), before);
}

void tst_Surface::xorFillLeavesOutlineToPen_data()
{
    QTest::addColumn<int>("figure");
    QTest::newRow("box") << 0;
    QTest::newRow("circle") << 1;
    QTest::newRow("polygon") << 2;
}

void tst_Surface::xorFillLeavesOutlineToPen()
{
    QFETCH(int, figure);

    // In exclusive-or each pixel shows what reached it: the pen, the fill, or (wrongly) both.
    m_s->setDrawMode(vbXorPen);
    m_s->setForeColor(Red);
    m_s->setFillStyle(vbFSSolid);
    m_s->setFillColor(Blue);
    switch (figure) {
    case 0: m_s->Line(5, 5, 30, 25, std::nullopt, LineShape::Box); break;
    case 1: m_s->Circle(20, 15, 11); break;
    case 2: m_s->polygon(QPolygon{QPoint(3, 27), QPoint(37, 20), QPoint(15, 2)}); break;
    }
    // Pixels reached only by the pen read Red ^ White, those reached only by the fill Blue ^
    // White.
    const Pixels pen = pixelsOf(*m_s, Red ^ White);
    const Pixels fill = pixelsOf(*m_s, Blue ^ White);
    QVERIFY(pen.size() > 40);
    QVERIFY(fill.size() > 200);
    // A pixel reached by both pen and fill would read Red ^ Blue ^ White; there must be none.
    QCOMPARE(text(pixelsOf(*m_s, Red ^ Blue ^ White)), QString());
    // Every changed pixel falls in one of the two sets, so none took any other combination.
    QCOMPARE(int(pixelsNot(*m_s, White).size()), int(pen.size() + fill.size()));
}

void tst_Surface::clipping_data()
{
    QTest::addColumn<int>("figure");
    const char *names[] = {"line", "wide line", "filled box", "circle", "polygon", "point",
                           "text"};
    for (int figure = 0; figure < 7; ++figure)
        QTest::newRow(names[figure]) << figure;
}

void tst_Surface::clipping()
{
    QFETCH(int, figure);

    const QRect clip(QPoint(10, 8), QPoint(25, 20));   // both edges included
    m_s->setClipRect(QRect(QPoint(25, 20), QPoint(10, 8)));   // either corner order
    QCOMPARE(m_s->clipRect(), clip);
    m_s->setForeColor(Red);
    m_s->setFillStyle(vbFSSolid);
    m_s->setFillColor(Red);
    // A 24-point font makes the printed text larger than the clip, so it must be cut.
    m_s->setFontSize(24);
    const auto draw = [&] {
        switch (figure) {
        // Two lines crossing the clip, one across and one down.
        case 0: m_s->Line(0, 14, 40, 14); m_s->Line(17, 0, 17, 30); break;
        case 1: m_s->setDrawWidth(5); m_s->Line(0, 0, 39, 29); break;
        case 2: m_s->Line(0, 0, 39, 29, std::nullopt, LineShape::FilledBox); break;
        case 3: m_s->Circle(20, 15, 12); break;
        case 4: m_s->polygon(QPolygon{QPoint(-10, 40), QPoint(50, 40), QPoint(20, -10)}); break;
        // (10, 8) is the clip's top-left pixel and is drawn; (9, 8) and (26, 20) lie just outside
        // it.
        case 5: m_s->PSet(10, 8); m_s->PSet(9, 8); m_s->PSet(26, 20); break;
        case 6: m_s->setCurrentX(0); m_s->setCurrentY(0); m_s->Print(u"MMMMMMM\nMMMMMMM"_s); break;
        }
    };
    draw();
    const Pixels drawn = pixelsNot(*m_s, White);
    QVERIFY(!drawn.empty());
    // Everything drawn lies inside the clip, its edges included.
    QVERIFY2(clip.contains(boundsOf(drawn)), qPrintable(text(drawn)));

    // Without the clip the same figure reaches outside.
    m_s->resetClip();
    // After resetClip the clip is the whole picture.
    QCOMPARE(m_s->clipRect(), QRect(0, 0, 40, 30));
    // Figure 1 left a draw width of 5; the other figures draw again at width 1.
    m_s->setDrawWidth(1);
    m_s->Cls();
    draw();
    // Every figure reaches outside the clip, which shows that the clip did the cutting above.
    QVERIFY(!clip.contains(boundsOf(pixelsNot(*m_s, White))));
}

void tst_Surface::clippedLongLineKeepsItsPixels()
{
    // A line from far outside crosses the picture on the same pixels as the piece of it that a
    // large picture holds.
    Surface big(QSize(400, 300));
    big.setBackColor(White);
    big.setForeColor(Black);
    // Both surfaces draw the same line; its pixels inside the first 40 x 30 of the big picture are
    // the reference.
    big.Line(-100, -37, 350, 260);
    m_s->Line(-100, -37, 350, 260);
    Pixels expected;
    for (const auto &p : pixelsOf(big, Black))
        if (p.first < 40 && p.second < 30)
            expected.insert(p);
    QCOMPARE(text(pixelsOf(*m_s, Black)), text(expected));

    // A very long line stays quick and lands where its slope says.
    m_s->Cls();
    // The line is twenty million pixels long, yet its visible part must be exactly row 10 from 0
    // to 39.
    m_s->Line(-1e7, 10, 1e7, 10);
    QCOMPARE(text(pixelsOf(*m_s, Black)), text(row(10, 0, 39)));
}

void tst_Surface::linesAreBresenhamWhereverClipped()
{
    // Long lines of every slope from and to points off the picture, under clip rectangles that
    // cut them anywhere: the pixels of the whole line inside the clip, the end excluded.
    std::mt19937 random(20261216);
    // A fixed seed makes the 400 random cases the same on every run.
    std::uniform_int_distribution<int> coordinate(-60, 100);
    std::uniform_int_distribution<int> clipX(0, 39);
    std::uniform_int_distribution<int> clipY(0, 29);
    const QRect picture(0, 0, 40, 30);
    for (int k = 0; k < 400; ++k) {
        const QPoint p(coordinate(random), coordinate(random));
        const QPoint q(coordinate(random), coordinate(random));
        // Two x and two y values inside the picture, sorted into a clip of at least one pixel.
        const int x0 = clipX(random), x1 = clipX(random), y0 = clipY(random), y1 = clipY(random);
        const QRect clip(QPoint(std::min(x0, x1), std::min(y0, y1)),
                         QPoint(std::max(x0, x1), std::max(y0, y1)));
        // The last case's clip is removed before the new one is set.
        m_s->resetClip();
        m_s->Cls();
        m_s->setClipRect(clip);
        m_s->Line(p.x(), p.y(), q.x(), q.y());
        Pixels expected;
        // A line from a point to itself sets nothing at width 1.
        if (p != q) {
            for (const auto &[x, y] : bresenham(p, q))
                if (QPoint(x, y) != q && clip.contains(x, y) && picture.contains(x, y))
                    expected.insert({x, y});
        }
        const Pixels actual = pixelsOf(*m_s, Black);
        if (actual != expected)
            QFAIL(qPrintable(u"(%1,%2)-(%3,%4) in (%5,%6)-(%7,%8): %9 instead of %10"_s.arg(p.x())
                                 .arg(p.y()).arg(q.x()).arg(q.y()).arg(clip.left()).arg(clip.top())
                                 .arg(clip.right()).arg(clip.bottom()).arg(text(actual), text(expected))));
    }
}

void tst_Surface::boxOutlineSetsEachPixelOnce_data()
{
    QTest::addColumn<QRect>("box");
    QTest::addColumn<QRect>("clip");   // null: none
    // A one-pixel box is its own outline.
    QTest::newRow("one pixel") << QRect(5, 5, 1, 1) << QRect();
    QTest::newRow("one row") << QRect(QPoint(3, 7), QPoint(20, 7)) << QRect();
    QTest::newRow("one column") << QRect(QPoint(9, 2), QPoint(9, 20)) << QRect();
    QTest::newRow("two by two") << QRect(4, 4, 2, 2) << QRect();
    // Only the right side at x 20 (rows 3 to 12) and the bottom side at y 12 (columns 2 to 20)
    // fall inside the clip.
    QTest::newRow("clipped across two sides")
        << QRect(QPoint(-5, -5), QPoint(20, 12)) << QRect(QPoint(2, 3), QPoint(30, 25));
    // The outline of the whole picture misses the clip 5 to 10 inside it, so nothing changes and
    // nothing is reported.
    QTest::newRow("clip inside the outline: nothing")
        << QRect(QPoint(0, 0), QPoint(39, 29)) << QRect(QPoint(5, 5), QPoint(10, 10));
    QTest::newRow("larger than the picture")
        << QRect(QPoint(-100, -100), QPoint(100, 100)) << QRect();
    QTest::newRow("edges on the picture's edges")
        << QRect(QPoint(0, 0), QPoint(39, 29)) << QRect();
}
void tst_Surface::boxOutlineSetsEachPixelOnce()
{
    QFETCH(QRect, box);
    QFETCH(QRect, clip);
    // Exclusive-or: a pixel set twice would be back to white.
    m_s->setDrawMode(vbXorPen);
    // A null QRect in the data means no clip.
    if (!clip.isNull())
        m_s->setClipRect(clip);
    QList<QRect> changes;
    m_s->setChangeHandler([&changes](const QRect &r) { changes.append(r); });
    m_s->Line(box.left(), box.top(), box.right(), box.bottom(), Red, LineShape::Box);
    // The clip limited to the picture is where outline pixels can appear.
    const QRect area = (clip.isNull() ? QRect(0, 0, 40, 30) : clip).intersected(QRect(0, 0, 40, 30));
    Pixels expected;
    for (const auto &[x, y] : outlinePixels(box))
        if (area.contains(x, y))
            expected.insert({x, y});
    QCOMPARE(text(pixelsNot(*m_s, White)), text(expected));
    // Every changed pixel reads White ^ Red, so none was set twice.
    QCOMPARE(text(pixelsOf(*m_s, White ^ Red)), text(expected));
    // What changed is reported.
    QCOMPARE(changes.isEmpty(), expected.empty());
    if (!expected.empty())
        QVERIFY(changes.last().contains(boundsOf(expected)));
}

void tst_Surface::clippedBoxKeepsItsDots()
{
    // A dotted box reaching outside the picture: its visible sides carry the dots of the whole
    // outline, as the same box drawn inside a large picture.
    Surface big(QSize(400, 300));
    big.setBackColor(White);
    big.setForeColor(Black);
    big.setDrawStyle(vbDot);
    // The same box shifted by (20, 10) to fit the big picture; its columns 20 to 59 and rows 10 to
    // 39 correspond to the 40 x 30 picture.
    big.Line(0, 0, 83, 35, std::nullopt, LineShape::Box);
    m_s->setDrawStyle(vbDot);
    m_s->Line(-20, -10, 63, 25, std::nullopt, LineShape::Box);
    Pixels expected;
    for (const auto &p : pixelsOf(big, Black))
        if (p.first >= 20 && p.first < 60 && p.second >= 10 && p.second < 40)
            expected.insert({p.first - 20, p.second - 10});
    QVERIFY(!expected.empty());
    QCOMPARE(text(pixelsOf(*m_s, Black)), text(expected));

    // A box millions of pixels wide stays quick: only its bottom side shows, dotted.
    m_s->Cls();
    QElapsedTimer timer;
    timer.start();
    // The bottom side at row 20 crosses all 40 columns; 3 on and 3 off gives about 20 dots, the
    // exact count depending on where the pattern stands at column 0.
    m_s->Line(-1e7, -1e7, 1e7, 20, std::nullopt, LineShape::Box);
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    const Pixels set = pixelsOf(*m_s, Black);
    QVERIFY(set.size() >= 18 && set.size() <= 22);
    for (const auto &p : set)
        QCOMPARE(p.second, 20);
}

// --- text -------------------------------------------------------------------------------------------

void tst_Surface::fontResolvesToInstalledFamily()
{
    // QFontInfo reports the family that was resolved, not the one requested; the default size of 8
    // points becomes pixels at the surface's dpi.
    m_s->setFontName(u"Arial"_s);
    const QFontInfo info(m_s->textFont(TextFont{}));
    QCOMPARE(info.family(), u"Liberation Sans"_s);
    QCOMPARE(info.pixelSize(), int(std::lround(8 * m_s->dpiY() / 72)));
}

void tst_Surface::textMetrics()
{
    m_s->setFontName(u"Arial"_s);
    m_s->setFontSize(10);
    const double h = m_s->TextHeight(u"Hg");
    const double w = m_s->TextWidth(u"Hello");
    QVERIFY(h >= 11 && h <= 17);   // 13 pixels em at 96 dpi, plus leading
    QVERIFY(w > 20 && w < 40);
    QCOMPARE(m_s->TextWidth(u""), 0.0);
    // An empty text has no width but still one line's height.
    QCOMPARE(m_s->TextHeight(u""), h);
    // Whole pixels, adding up within the rounding of each glyph's advance.
    QCOMPARE(m_s->TextWidth(u"HH"), std::round(m_s->TextWidth(u"HH")));
    QVERIFY(std::abs(m_s->TextWidth(u"HHHH") - 4 * m_s->TextWidth(u"H")) <= 2);
    // Several lines: the widest, and one height each.
    QCOMPARE(m_s->TextWidth(u"ab\r\nHello\nxy"), w);
    QCOMPARE(m_s->TextHeight(u"a\r\nb\rc"), 3 * h);
    // A larger font is wider.
    m_s->setFontSize(20);
    QVERIFY(m_s->TextWidth(u"Hello") > 1.8 * w);
    m_s->setFontSize(10);
    m_s->setFontBold(true);
    QVERIFY(m_s->TextWidth(u"Hello") > w);
    m_s->setFontBold(false);

    // In scale units: twips are 1440 / dpi a pixel; a negative height reads positive.
    m_s->setScaleMode(vbTwips);
    // Twips are 1440 a logical inch, so w pixels read as w * 1440 / dpiX twips.
    QVERIFY(std::abs(m_s->TextWidth(u"Hello") - w * 1440 / m_s->dpiX()) < 1e-6);
    m_s->Scale(0, 30, 40, 0);
    // This user scale has one unit a pixel, running upward; the height is reported as its
    // magnitude, h.
    QCOMPARE(m_s->TextHeight(u"Hg"), h);
}

void tst_Surface::printPositionAndCurrentPoint()
{
    m_s->setFontSize(10);
    m_s->setForeColor(Red);
    m_s->setCurrentX(8);
    m_s->setCurrentY(6);
    // Measured before printing, in pixels, since the scale is the default.
    const double w = m_s->TextWidth(u"HHH");
    const double h = m_s->TextHeight(u"HHH");
    m_s->Print(u"HHH"_s);
    const QRect inked = boundsOf(pixelsOf(*m_s, Red));
    QVERIFY(!inked.isEmpty());
    // The ink must fall within the cell of the measured size placed at the print position (8, 6).
    QVERIFY2(QRect(8, 6, int(w), int(h)).contains(inked), qPrintable(u"%1,%2 %3x%4"_s
        .arg(inked.x()).arg(inked.y()).arg(inked.width()).arg(inked.height())));
    QVERIFY(inked.left() <= 9 && inked.width() >= w - 3);   // 'H' has a thin side bearing
    // The next line starts at the left edge, one line down.
    QCOMPARE(m_s->CurrentX(), 0.0);
    // Print with its line break moves down one line height.
    QCOMPARE(m_s->CurrentY(), 6 + h);

    // Without a new line the position stays on the line, after the text.
    m_s->setCurrentX(8);
    m_s->setCurrentY(6);
    // The false argument prints without the line break.
    m_s->Print(u"HHH"_s, false);
    QCOMPARE(m_s->CurrentX(), 8 + w);
    QCOMPARE(m_s->CurrentY(), 6.0);

    // Line breaks inside the text start again at the left edge.
    m_s->Cls();
    m_s->setCurrentX(20);
    m_s->setCurrentY(2);
    m_s->Print(u"H\nH"_s);
    const QRect two = boundsOf(pixelsOf(*m_s, Red));
    // The first H sits at x 20 and the second starts again at column 0, so the ink spans both.
    QVERIFY(two.left() < 5 && two.right() > 20);
    QVERIFY(two.bottom() > 2 + h);
    // Two lines printed, each advancing one height.
    QCOMPARE(m_s->CurrentY(), 2 + 2 * h);
}

void tst_Surface::printOpaqueBackground()
{
    m_s->setBackColor(Green);
    // The filled white box covers every pixel, so green can only come from the text's background
    // cell.
    m_s->Line(0, 0, 39, 29, White, LineShape::FilledBox);
    m_s->setForeColor(Red);
    m_s->setFontTransparent(false);
    m_s->setCurrentX(4);
    m_s->setCurrentY(4);
    m_s->Print(u"i"_s);
    // The text's cell is painted in BackColor around the glyph.
    QVERIFY(!pixelsOf(*m_s, Green).empty());
    // With FontTransparent false the cell is painted in BackColor, and the glyph's ink lies within
    // it.
    QVERIFY(boundsOf(pixelsOf(*m_s, Green)).contains(boundsOf(pixelsOf(*m_s, Red))));
}

void tst_Surface::fontHeightFromPoints_data()
{
    QTest::addColumn<double>("points");
    QTest::newRow("8") << 8.0;
    QTest::newRow("10") << 10.0;
    QTest::newRow("16") << 16.0;
    QTest::newRow("7.5") << 7.5;
}

void tst_Surface::fontHeightFromPoints()
{
    QFETCH(double, points);
    // fontHeight gives a negative pixel height, the em size: e.g. 10 points at 96 dpi is
    // -lround(13.33) = -13.
    QCOMPARE(m_s->fontHeight(points), -int(std::lround(points * m_s->dpiY() / 72)));
    QVERIFY(m_s->fontHeight(points) < 0);
}

void tst_Surface::measuredTextFollowsFontChanges()
{
    // Widths and fonts are kept between calls: each change of the font is still seen, and a
    // font used again measures as it did.
    m_s->setFontName(u"Arial"_s);
    m_s->setFontSize(10);
    const double arial = m_s->TextWidth(u"Hello");
    const double height = m_s->TextHeight(u"Hello");
    m_s->setFontSize(20);
    const double large = m_s->TextWidth(u"Hello");
    QVERIFY(large > 1.8 * arial);
    QVERIFY(m_s->TextHeight(u"Hello") > 1.5 * height);
    m_s->setFontSize(10);
    // Returning to size 10 gives exactly the earlier width and height.
    QCOMPARE(m_s->TextWidth(u"Hello"), arial);
    QCOMPARE(m_s->TextHeight(u"Hello"), height);
    m_s->setFontItalic(true);
    m_s->setFontBold(true);
    QVERIFY(m_s->TextWidth(u"Hello") > arial);
    m_s->setFontItalic(false);
    m_s->setFontBold(false);
    // A monospaced face: narrow and wide letters measure alike.
    m_s->setFontName(u"Courier New"_s);
    // The widths match because the monospaced face gives every letter the same advance.
    QCOMPARE(m_s->TextWidth(u"iiii"), m_s->TextWidth(u"MMMM"));
    m_s->setFontName(u"Arial"_s);
    QVERIFY(m_s->TextWidth(u"iiii") < m_s->TextWidth(u"MMMM"));
    QCOMPARE(m_s->TextWidth(u"Hello"), arial);

    // A record without face or height follows the surface's font of the moment.
    QCOMPARE(m_s->textFont(TextFont{}).pixelSize(), int(std::lround(10 * m_s->dpiY() / 72)));
    QCOMPARE(m_s->textFont(TextFont{}).family(), u"Arial"_s);
    m_s->setFontSize(24);
    m_s->setFontName(u"Courier New"_s);
    QCOMPARE(m_s->textFont(TextFont{}).pixelSize(), int(std::lround(24 * m_s->dpiY() / 72)));
    QCOMPARE(m_s->textFont(TextFont{}).family(), u"Courier New"_s);
    // More fonts than are kept, then the first again: the same font.
    for (int size = 10; size < 30; ++size)
        QCOMPARE(m_s->textFont(TextFont{u"Arial"_s, -size}).pixelSize(), size);
    // Twenty sizes pass through however many fonts are kept; asking for size 10 again must still
    // give a pixel size of 10.
    QCOMPARE(m_s->textFont(TextFont{u"Arial"_s, -10}).pixelSize(), 10);
}

void tst_Surface::textFontRecord()
{
    m_s->setFontName(u"Courier New"_s);
    m_s->setFontSize(12);

    // An empty face is the surface's font; the height counts characters (em) in pixels.
    QFont f = m_s->textFont(TextFont{QString(), -20, 0, 700, true});
    QCOMPARE(f.family(), u"Courier New"_s);
    QCOMPARE(f.pixelSize(), 20);
    QCOMPARE(f.weight(), QFont::Bold);
    QVERIFY(f.italic());
    // NoAntialias is set, in line with the tests below that find only text and background colours
    // in the picture.
    QCOMPARE(f.styleStrategy() & QFont::NoAntialias, QFont::NoAntialias);

    // No height: the surface's size.
    f = m_s->textFont(TextFont{u"Times New Roman"_s});
    // With no height the record takes the surface's 12 points.
    QCOMPARE(f.pixelSize(), int(std::lround(12 * m_s->dpiY() / 72)));
    // QFontInfo gives the resolved family, which must be the installed substitute the test
    // expects.
    QCOMPARE(QFontInfo(f).family(), u"Liberation Serif"_s);

    // A positive height is the cell: ascent plus descent.
    f = m_s->textFont(TextFont{u"Arial"_s, 30});
    const QFontMetrics cell(f);
    // A positive height sizes the cell, ascent plus descent, to within a pixel, so the em size
    // comes out smaller.
    QVERIFY(std::abs(cell.ascent() + cell.descent() - 30) <= 1);
    QVERIFY(f.pixelSize() < 30);

    // The face record holds 31 characters.
    const QString longName(40, u'x');
    // A 40-character face is cut to its first 31 characters.
    QCOMPARE(m_s->textFont(TextFont{longName}).family(), longName.left(31));
}

void tst_Surface::rotatedTextUnrotatedMatchesPrint()
{
    m_s->setFontName(u"Arial"_s);
    m_s->setFontSize(10);
    m_s->setForeColor(Red);
    m_s->setCurrentX(5);
    m_s->setCurrentY(7);
    m_s->Print(u"Lx 42"_s);
    const Pixels printed = pixelsOf(*m_s, Red);

    m_s->Cls();
    // drawText with escapement 0 and the pixel height of 10 points must set exactly the pixels
    // that Print set at the same point.
    m_s->drawText(QPoint(5, 7), u"Lx 42"_s, TextFont{u"Arial"_s, m_s->fontHeight(10)}, Red);
    QCOMPARE(text(pixelsOf(*m_s, Red)), text(printed));
}

void tst_Surface::rotatedTextNinetyDegrees()
{
    Surface s(QSize(60, 120));
    s.setBackColor(White);
    // The third field, the escapement, is 900 here and turns the text to read upward.
    const TextFont font{u"Arial"_s, s.fontHeight(10), 900};
    const QPoint anchor(20, 100);
    s.drawText(anchor, u"Asse Y"_s, font, Blue);
    const QRect inked = boundsOf(pixelsOf(s, Blue));
    QVERIFY(!inked.isEmpty());
    // Turned upright, the text is more than twice as tall as it is wide.
    QVERIFY2(inked.height() > 2 * inked.width(),
             qPrintable(u"%1 x %2"_s.arg(inked.width()).arg(inked.height())));
    // Reading upward from the anchor: the text lies above it and to its right.
    QVERIFY(inked.bottom() <= anchor.y() + 1);
    QVERIFY(inked.left() >= anchor.x() - 1);
    QVERIFY(inked.right() <= anchor.x() + 16);
    const double width = QFontMetrics(s.textFont(font)).horizontalAdvance(u"Asse Y"_s);
    // The ink's height matches the string's unrotated advance within 3 pixels.
    QVERIFY(std::abs(inked.height() - width) <= 3);

    // 45 degrees: as wide as high, give or take a glyph.
    s.Cls();
    s.drawText(QPoint(10, 60), u"Asse Y"_s, TextFont{u"Arial"_s, s.fontHeight(10), 450}, Blue);
    const QRect slanted = boundsOf(pixelsOf(s, Blue));
    // At 450 the bounds are about square; 8 pixels allow for the shapes of the glyphs.
    QVERIFY(std::abs(slanted.width() - slanted.height()) <= 8);
    QVERIFY(slanted.bottom() <= 60 + 12);

    // Recorded with its record's values.
    s.setRecording(true);
    // While recording, drawText adds one RotatedText primitive with the record's escapement,
    // height and face and the anchor as its pixel.
    s.drawText(anchor, u"T"_s, font, Blue);
    QCOMPARE(s.recorded().size(), 1);
    QCOMPARE(s.recorded()[0].kind, Primitive::RotatedText);
    QCOMPARE(s.recorded()[0].escapement, 900);
    QCOMPARE(s.recorded()[0].fontHeight, s.fontHeight(10));
    QCOMPARE(s.recorded()[0].fontName, u"Arial"_s);
    QCOMPARE(s.recorded()[0].pixels, QList<QPoint>{anchor});
}

void tst_Surface::rotatedTextTransparentBackground()
{
    m_s->setBackColor(Green);
    m_s->drawText(QPoint(2, 2), u"HI"_s, TextFont{u"Arial"_s, -20}, Red);
    // Between and around the glyphs the picture shows through.
    QVERIFY(!pixelsOf(*m_s, Red).empty());
    // Every pixel is either red ink or the green background: the space between glyphs is not
    // painted.
    QCOMPARE(int(pixelsOf(*m_s, Red).size() + pixelsOf(*m_s, Green).size()),
             m_s->width() * m_s->height());
}

void tst_Surface::textIgnoresDrawMode()
{
    m_s->setDrawMode(vbXorPen);
    m_s->setForeColor(Red);
    m_s->Print(u"H"_s);
    m_s->drawText(QPoint(20, 10), u"H"_s, TextFont{}, Red);
    QVERIFY(!pixelsOf(*m_s, Red).empty());
    // No pixel reads Red ^ White, so the text was not XORed although vbXorPen is set.
    QVERIFY(pixelsOf(*m_s, Red ^ White).empty());
}

// --- flood fill, pixels, export ----------------------------------------------------------------------

void tst_Surface::floodFillBorder()
{
    m_s->Line(5, 5, 20, 15, Black, LineShape::Box);
    m_s->PSet(12, 10, Blue);   // an island of another colour is filled over
    // A border fill spreads from (8, 8) until it meets black, replacing any other colour on its
    // way.
    QVERIFY(m_s->floodFill(QPoint(8, 8), Red, Black));
    QCOMPARE(text(pixelsOf(*m_s, Red)), text(boxPixels(QRect(QPoint(6, 6), QPoint(19, 14)))));
    // The black outline itself is untouched.
    QCOMPARE(text(pixelsOf(*m_s, Black)), text(outlinePixels(QRect(QPoint(5, 5), QPoint(20, 15)))));
    QCOMPARE(m_s->pixel(0, 0), White);

    // The fill colour may be the border colour.
    QVERIFY(m_s->floodFill(QPoint(1, 1), Black, Black));
    QVERIFY(pixelsOf(*m_s, White).empty());
}

void tst_Surface::floodFillRefusals_data()
{
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("clipped");

    const int border = int(FloodFillType::Border);
    QTest::newRow("on the border") << QPoint(5, 5) << border << false;
    QTest::newRow("outside the picture") << QPoint(-1, 3) << border << false;
    QTest::newRow("past the right edge") << QPoint(40, 3) << border << false;
    QTest::newRow("outside the clip") << QPoint(1, 1) << border << true;
    QTest::newRow("surface: not the colour") << QPoint(5, 5) << int(FloodFillType::Surface)
                                             << false;
}

void tst_Surface::floodFillRefusals()
{
    QFETCH(QPoint, start);
    QFETCH(int, type);
    QFETCH(bool, clipped);

    m_s->Line(5, 5, 20, 15, Black, LineShape::Box);
    if (clipped)
        m_s->setClipRect(QRect(10, 10, 5, 5));
    const QImage before = m_s->image().copy();
    // Each call must return false; the colour is black for a border fill and, for a surface fill,
    // white, which (5, 5) does not have.
    QVERIFY(!m_s->floodFill(start, Red, type == int(FloodFillType::Border) ? Black : White,
                            FloodFillType(type)));
    // A refused fill leaves every pixel as it was.
    QCOMPARE(m_s->image(), before);
}

void tst_Surface::floodFillLeaksThroughGap()
{
    m_s->Line(5, 5, 20, 15, Black, LineShape::Box);
    m_s->PSet(20, 10, White);   // a gap in the right side
    // Through the gap at (20, 10) the fill escapes and covers the outside as well.
    QVERIFY(m_s->floodFill(QPoint(8, 8), Red, Black));
    QCOMPARE(m_s->pixel(30, 25), Red);
    QCOMPARE(m_s->pixel(0, 0), Red);
}

void tst_Surface::floodFillDoesNotCrossDiagonal()
{
    // A one-pixel diagonal touches only at corners; the fill goes through edges only.
    Surface s(QSize(12, 12));
    s.setBackColor(White);
    // The line sets (0, 0) to (11, 11); its end lies outside the 12 x 12 picture anyway.
    s.Line(0, 0, 12, 12, Black);
    // The start at the top-right corner is above the diagonal.
    QVERIFY(s.floodFill(QPoint(11, 0), Red, Black));
    QCOMPARE(s.pixel(11, 0), Red);
    QCOMPARE(s.pixel(0, 11), White);
    // (5, 4) is above the diagonal and reached; (4, 5) is below it, because the fill passes only
    // through shared edges.
    QCOMPARE(s.pixel(5, 4), Red);
    QCOMPARE(s.pixel(4, 5), White);
}

void tst_Surface::floodFillSurfaceAndClip()
{
    m_s->Line(0, 0, 19, 29, Green, LineShape::FilledBox);
    m_s->Line(20, 0, 39, 29, Blue, LineShape::FilledBox);
    // Only the area of the colour, whatever surrounds it.
    QVERIFY(m_s->floodFill(QPoint(3, 3), Red, Green, FloodFillType::Surface));
    QCOMPARE(text(pixelsOf(*m_s, Red)), text(boxPixels(QRect(0, 0, 20, 30))));
    QCOMPARE(text(pixelsOf(*m_s, Blue)), text(boxPixels(QRect(20, 0, 20, 30))));

    // The clip bounds a fill too; DrawMode does not apply.
    m_s->setDrawMode(vbXorPen);
    m_s->setClipRect(QRect(QPoint(25, 5), QPoint(30, 10)));
    // Black is absent, so only the clip stops this border fill, and the fill lands as plain green,
    // not XORed.
    QVERIFY(m_s->floodFill(QPoint(27, 7), Green, Black));
    QCOMPARE(text(pixelsOf(*m_s, Green)), text(boxPixels(QRect(QPoint(25, 5), QPoint(30, 10)))));
}

void tst_Surface::pixelReading()
{
    m_s->PSet(3, 4, 0x123456);
    // pixel reads in pixels and Point in scale units; in the default pixel scale they agree.
    QCOMPARE(m_s->pixel(3, 4), 0x123456u);
    QCOMPARE(m_s->Point(3, 4), 0x123456u);
    // The image holds the same colour with red first: 0x56, 0x34, 0x12.
    QCOMPARE(m_s->image().pixel(3, 4), qRgb(0x56, 0x34, 0x12));
    // Reads outside the picture return InvalidColor.
    QCOMPARE(m_s->pixel(-1, 0), InvalidColor);
    QCOMPARE(m_s->pixel(0, 30), InvalidColor);
    QCOMPARE(m_s->Point(40, 0), InvalidColor);
    // In scale units.
    m_s->Scale(0, 0, 4, 3);   // 10 pixels a unit
    // At 10 pixels a unit, (0.3, 0.4) is pixel (3, 4); 0.35 gives 3.5, which rounds to column 4,
    // still white.
    QCOMPARE(m_s->Point(0.3, 0.4), 0x123456u);
    QCOMPARE(m_s->Point(0.35, 0.4), White);
    // A system colour reads back as the RGB it drew with.
    m_s->PSet(1, 1, SystemColorFlag | WindowTextColor);
    // Point returns the resolved RGB, not the system colour value given to PSet.
    QCOMPARE(m_s->Point(1, 1), toOle(oleColor(SystemColorFlag | WindowTextColor)));
}

void tst_Surface::rgbRowsPadding_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("rowSize");

    // A row holds 3 bytes a pixel, padded with zero bytes up to a multiple of 4.
    QTest::newRow("1 pixel: 3 bytes to 4") << 1 << 4;
    QTest::newRow("2 pixels: 6 to 8") << 2 << 8;
    QTest::newRow("3 pixels: 9 to 12") << 3 << 12;
    QTest::newRow("4 pixels: no padding") << 4 << 12;
    QTest::newRow("5 pixels: 15 to 16") << 5 << 16;
    QTest::newRow("8 pixels: no padding") << 8 << 24;
}

void tst_Surface::rgbRowsPadding()
{
    QFETCH(int, width);
    QFETCH(int, rowSize);

    QCOMPARE(Surface::paddedRowSize(width), rowSize);
    Surface s(QSize(width, 3));
    // OLE 0x030201 is red 1, green 2, blue 3, which each pixel stores as blue, green, red.
    s.setBackColor(0x030201);
    const QByteArray rows = s.rgbRows();
    QCOMPARE(rows.size(), 3 * rowSize);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < width; ++x) {
            QCOMPARE(int(rows[y * rowSize + 3 * x]), 3);       // blue
            QCOMPARE(int(rows[y * rowSize + 3 * x + 1]), 2);   // green
            QCOMPARE(int(rows[y * rowSize + 3 * x + 2]), 1);   // red
        }
        for (int k = 3 * width; k < rowSize; ++k)
            QCOMPARE(int(rows[y * rowSize + k]), 0);
    }
}

void tst_Surface::rgbRowsRedTwoByOne()
{
    Surface s(QSize(2, 1));
    s.setBackColor(Red);
    // Each red pixel is the bytes 00 00 ff, blue and green first; two zero bytes pad the row of 6
    // bytes to 8.
    QCOMPARE(s.rgbRows().toHex(' '), QByteArray("00 00 ff 00 00 ff 00 00"));
}

void tst_Surface::rgbRowsBottomUp()
{
    Surface s(QSize(1, 3));
    s.setBackColor(White);
    s.PSet(0, 0, Red);    // top
    s.PSet(0, 2, Blue);   // bottom
    // Rows come bottom first: blue (ff 00 00), then white, then the top red pixel, each padded
    // with one zero byte.
    QCOMPARE(s.rgbRows().toHex(' '), QByteArray("ff 00 00 00 ff ff ff 00 00 00 ff 00"));
}

// --- state ------------------------------------------------------------------------------------------

void tst_Surface::clsAndBackColor()
{
    m_s->Line(0, 0, 39, 29, Red, LineShape::FilledBox);
    m_s->setCurrentX(7);
    m_s->setCurrentY(8);
    // Cls clears to BackColor and moves the current position to (0, 0).
    m_s->Cls();
    QCOMPARE(text(pixelsNot(*m_s, White)), QString());
    QCOMPARE(m_s->CurrentX(), 0.0);
    QCOMPARE(m_s->CurrentY(), 0.0);

    // Cls clears the whole picture, clip or not.
    m_s->PSet(1, 1, Red);
    m_s->setClipRect(QRect(10, 10, 2, 2));
    // The clip covers only (10, 10) to (11, 11), yet Cls clears (1, 1) too.
    m_s->Cls();
    QCOMPARE(m_s->pixel(1, 1), White);

    // A new BackColor clears to it at once.
    m_s->PSet(12, 12, Red);   // inside the clip
    m_s->setBackColor(Blue);
    QCOMPARE(m_s->BackColor(), Blue);
    // All 1200 pixels turn blue, including the red point inside the clip.
    QCOMPARE(int(pixelsOf(*m_s, Blue).size()), 40 * 30);
    // System colours are kept as set and drawn as resolved.
    m_s->setBackColor(SystemColorFlag | WindowBackgroundColor);
    QCOMPARE(m_s->BackColor(), SystemColorFlag | WindowBackgroundColor);
    // BackColor reports the system colour value, while the pixels hold the palette's Base colour.
    QCOMPARE(m_s->pixel(5, 5), toOle(QGuiApplication::palette().color(QPalette::Base)));
}

void tst_Surface::pictureUnderTheDrawing()
{
    QImage picture(10, 5, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 255));
    // The 10 x 5 picture lies at the top-left; the rest of the surface keeps BackColor.
    m_s->setPicture(picture);
    QCOMPARE(m_s->pixel(9, 4), Blue);
    QCOMPARE(m_s->pixel(10, 4), White);
    m_s->Line(0, 0, 39, 29, Red, LineShape::FilledBox);
    m_s->Cls();
    // Cls restores the picture under the drawing, not plain BackColor.
    QCOMPARE(m_s->pixel(0, 0), Blue);
    QCOMPARE(m_s->pixel(0, 5), White);
    // An empty image removes the picture, and the surface clears to white.
    m_s->setPicture(QImage());
    QCOMPARE(m_s->pixel(0, 0), White);
}

void tst_Surface::invalidSettersKeepState_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<double>("value");

    QTest::newRow("ScaleMode -1") << u"ScaleMode"_s << -1.0;
    // Unit 8 is accepted by the conversions but refused as a ScaleMode.
    QTest::newRow("ScaleMode 8 (only a conversion unit)") << u"ScaleMode"_s << 8.0;
    QTest::newRow("ScaleWidth 0") << u"ScaleWidth"_s << 0.0;
    QTest::newRow("ScaleHeight 0") << u"ScaleHeight"_s << 0.0;
    QTest::newRow("ScaleHeight infinite") << u"ScaleHeight"_s << qInf();
    QTest::newRow("DrawWidth 0") << u"DrawWidth"_s << 0.0;
    QTest::newRow("DrawWidth 32768") << u"DrawWidth"_s << 32768.0;
    QTest::newRow("DrawStyle 7") << u"DrawStyle"_s << 7.0;
    QTest::newRow("DrawStyle -1") << u"DrawStyle"_s << -1.0;
    QTest::newRow("DrawMode 0") << u"DrawMode"_s << 0.0;
    QTest::newRow("DrawMode 17") << u"DrawMode"_s << 17.0;
    QTest::newRow("FillStyle 8") << u"FillStyle"_s << 8.0;
    QTest::newRow("FontSize 0") << u"FontSize"_s << 0.0;
    QTest::newRow("FontSize 2049") << u"FontSize"_s << 2049.0;
    // The same invalid colour forms as in tst_OleColor, here refused as property values.
    QTest::newRow("ForeColor of unknown system index") << u"ForeColor"_s << double(0x80000019u);
    QTest::newRow("FillColor with a stray high byte") << u"FillColor"_s << double(0x01000000u);
    QTest::newRow("BackColor of index beyond the table") << u"BackColor"_s << double(0x8000001Fu);
    // Scale(5, 0, 5, 10) gives a width of 0.
    QTest::newRow("Scale with no width") << u"Scale"_s << 0.0;
}

void tst_Surface::invalidSettersKeepState()
{
    QFETCH(QString, property);
    QFETCH(double, value);

    // A known font size and a red point make any change of state visible.
    m_s->setFontSize(9);
    m_s->PSet(3, 3, Red);
    const auto read = [this] {
        return QList<double>{double(m_s->ScaleMode()), m_s->ScaleWidth(), m_s->ScaleHeight(),
                             double(m_s->DrawWidth()), double(m_s->DrawStyle()),
                             double(m_s->DrawMode()), double(m_s->FillStyle()), m_s->FontSize(),
                             double(m_s->ForeColor()), double(m_s->FillColor()),
                             double(m_s->BackColor())};
    };
    const QList<double> before = read();
    const int number = errorNumber([&] {
        const int i = int(value);
        const auto c = quint32(value);
        if (property == u"ScaleMode") m_s->setScaleMode(i);
        else if (property == u"ScaleWidth") m_s->setScaleWidth(value);
        else if (property == u"ScaleHeight") m_s->setScaleHeight(value);
        else if (property == u"DrawWidth") m_s->setDrawWidth(i);
        else if (property == u"DrawStyle") m_s->setDrawStyle(i);
        else if (property == u"DrawMode") m_s->setDrawMode(i);
        else if (property == u"FillStyle") m_s->setFillStyle(i);
        else if (property == u"FontSize") m_s->setFontSize(value);
        else if (property == u"ForeColor") m_s->setForeColor(c);
        else if (property == u"FillColor") m_s->setFillColor(c);
        else if (property == u"BackColor") m_s->setBackColor(c);
        else if (property == u"Scale") m_s->Scale(5, 0, 5, 10);
    });
    // Every refused setting throws an lx::Error numbered 380.
    QCOMPARE(number, 380);
    // Reading every setting again shows that the refusal changed none of them.
    QCOMPARE(read(), before);
    QCOMPARE(m_s->pixel(3, 3), Red);   // a refused BackColor does not clear
}

void tst_Surface::invalidArguments()
{
    // A system colour index outside the table, like the invalid values in tst_OleColor.
    const quint32 bad = 0x80000063u;
    // Drawing calls throw error 5 for an invalid colour or a non-finite coordinate.
    QCOMPARE(errorNumber([&] { m_s->Line(0, 0, 5, 5, bad); }), 5);
    QCOMPARE(errorNumber([&] { m_s->Circle(5, 5, 3, bad); }), 5);
    QCOMPARE(errorNumber([&] { m_s->PSet(5, 5, bad); }), 5);
    QCOMPARE(errorNumber([&] { m_s->floodFill(QPoint(1, 1), bad, Black); }), 5);
    QCOMPARE(errorNumber([&] { m_s->drawText(QPoint(1, 1), u"x"_s, TextFont{}, bad); }), 5);
    QCOMPARE(errorNumber([&] { m_s->Line(0, qQNaN(), 5, 5); }), 5);
    QCOMPARE(errorNumber([&] { m_s->Circle(qQNaN(), 5, 3); }), 5);
    QCOMPARE(errorNumber([&] { m_s->Circle(5, 5, qInf()); }), 5);
    QCOMPARE(errorNumber([&] { m_s->PSet(5, qQNaN()); }), 5);
    // Point does not throw on NaN; it returns InvalidColor.
    QCOMPARE(m_s->Point(qQNaN(), 1), InvalidColor);
    QCOMPARE(errorNumber([&] { m_s->setFontName(u"  "_s); }), 380);
    // Unit 9 is not a scale unit, so ScaleX refuses it with 380.
    QCOMPARE(errorNumber([&] { (void)m_s->ScaleX(1, 9, 1); }), 380);
    // The refused calls drew nothing and left the current position where it was.
    QVERIFY(pixelsNot(*m_s, White).empty());
    QCOMPARE(m_s->CurrentX(), 0.0);
}

void tst_Surface::recording()
{
    // Drawn before recording is on, so not recorded.
    m_s->Line(1, 1, 5, 5);
    QVERIFY(!m_s->isRecording());
    QVERIFY(m_s->recorded().isEmpty());

    m_s->setRecording(true);
    // Settings are not recorded themselves; each drawing records the settings it used.
    m_s->Scale(0, 30, 40, 0);   // y upward
    m_s->setDrawWidth(2);
    m_s->setDrawStyle(vbDash);
    m_s->setFillStyle(vbFSSolid);
    m_s->setFillColor(Green);
    m_s->setClipRect(QRect(0, 0, 20, 20));
    m_s->Line(2, 3, 10, 12, Red, LineShape::Box);
    m_s->Circle(20, 15, 2.5);
    m_s->setDrawStyle(vbInvisible);
    m_s->LineStep(1, 1);   // recorded although invisible
    m_s->polygon(QPolygon{QPoint(1, 1), QPoint(5, 1), QPoint(3, 4)});
    m_s->Print(u"ab"_s);
    m_s->floodFill(QPoint(1, 1), Blue, Black, FloodFillType::Surface);

    const QList<Primitive> &r = m_s->recorded();
    // Six primitives: box, circle, line, polygon, text and flood fill.
    QCOMPARE(r.size(), 6);
    QCOMPARE(r[0].kind, Primitive::Box);
    QCOMPARE(r[0].logical, (QList<QPointF>{QPointF(2, 3), QPointF(10, 12)}));
    // With y upward over 30 rows, logical (2, 3) is pixel (2, 27) and (10, 12) is (10, 18).
    QCOMPARE(r[0].pixels, (QList<QPoint>{QPoint(2, 27), QPoint(10, 18)}));
    QCOMPARE(r[0].color, Red);
    QCOMPARE(r[0].fillColor, Green);
    QCOMPARE(r[0].fillStyle, int(vbFSSolid));
    QCOMPARE(r[0].drawWidth, 2);
    QCOMPARE(r[0].drawStyle, int(vbDash));
    QCOMPARE(r[0].drawMode, int(vbCopyPen));
    QCOMPARE(r[0].clip, QRect(0, 0, 20, 20));
    QCOMPARE(r[1].kind, Primitive::Circle);
    QCOMPARE(r[1].pixels, QList<QPoint>{QPoint(20, 15)});
    QCOMPARE(r[1].radius, 2.5);
    // The 2.5-unit radius at 1 unit a pixel rounds to 3 pixels.
    QCOMPARE(r[1].pixelRadius, 3);
    QCOMPARE(r[1].color, Black);   // ForeColor when no colour is given
    QCOMPARE(r[2].kind, Primitive::Line);
    // LineStep(1, 1) starts at the circle's centre, which Circle left as the current position.
    QCOMPARE(r[2].logical, (QList<QPointF>{QPointF(20, 15), QPointF(21, 16)}));
    QCOMPARE(r[2].drawStyle, int(vbInvisible));
    QCOMPARE(r[3].kind, Primitive::Polygon);
    QCOMPARE(r[3].pixels.size(), 3);
    // polygon takes pixel points, so it records no logical ones.
    QVERIFY(r[3].logical.isEmpty());
    QCOMPARE(r[4].kind, Primitive::Text);
    QCOMPARE(r[4].text, u"ab"_s);
    QCOMPARE(r[4].fontName, m_s->FontName());
    QCOMPARE(r[4].fontSize, m_s->FontSize());
    QCOMPARE(r[5].kind, Primitive::FloodFill);
    QCOMPARE(r[5].color, Blue);
    // For a flood fill, fillColor holds the third argument, black.
    QCOMPARE(r[5].fillColor, Black);

    m_s->clearRecorded();
    QVERIFY(m_s->recorded().isEmpty());
    m_s->setRecording(false);
    m_s->Cls();
    // With recording off, Cls adds nothing.
    QVERIFY(m_s->recorded().isEmpty());
}

void tst_Surface::changeHandler()
{
    QList<QRect> changes;
    m_s->setChangeHandler([&changes](const QRect &r) { changes.append(r); });
    m_s->Line(3, 4, 10, 4);
    // One report for one drawing call.
    QCOMPARE(changes.size(), 1);
    QVERIFY(changes[0].contains(QRect(QPoint(3, 4), QPoint(9, 4))));
    // The report may be larger than the 7 set pixels, but no more than 10 by 3.
    QVERIFY(changes[0].width() <= 10 && changes[0].height() <= 3);

    // Nothing drawn, nothing reported.
    m_s->setDrawStyle(vbInvisible);
    m_s->Line(3, 4, 10, 4);
    // A call that changes no pixel reports nothing.
    QCOMPARE(changes.size(), 1);

    m_s->Cls();
    QCOMPARE(changes.last(), QRect(0, 0, 40, 30));
    m_s->setSize(QSize(50, 50));
    // A resize reports the whole new picture.
    QCOMPARE(changes.last(), QRect(0, 0, 50, 50));
}

void tst_Surface::changeGroupReportsOnce()
{
    QList<QRect> changes;
    m_s->setChangeHandler([&changes](const QRect &r) { changes.append(r); });
    {
        // Groups nest; only the end of the outermost one reports, once, the union of all that was
        // drawn inside.
        const Surface::ChangeGroup outer(*m_s);
        m_s->Line(3, 4, 10, 4);
        {
            const Surface::ChangeGroup inner(*m_s);
            m_s->Line(20, 10, 20, 25);
        }
        // The inner group's end is not the last: still nothing reported.
        QCOMPARE(changes.size(), 0);
        m_s->PSet(30, 2, Red);
    }
    QCOMPARE(changes.size(), 1);
    // (3..9, 4), (20, 10..24) and (30, 2) unite to (3, 2)-(30, 24).
    QCOMPARE(changes[0], QRect(QPoint(3, 2), QPoint(30, 24)));

    // A group in which nothing is drawn reports nothing; afterwards each call reports again.
    {
        const Surface::ChangeGroup idle(*m_s);
        m_s->setDrawStyle(vbInvisible);
        m_s->Line(3, 4, 10, 4);
        m_s->setDrawStyle(vbSolid);
    }
    QCOMPARE(changes.size(), 1);
    m_s->Line(1, 1, 1, 5);
    QCOMPARE(changes.size(), 2);
    // Outside any group each call reports its own pixels: (1, 1) to (1, 4), the end left out.
    QCOMPARE(changes[1], QRect(QPoint(1, 1), QPoint(1, 4)));
}

namespace {

// A frame of every kind of figure that a trace keeps, drawn with the settings given.
struct FrameSettings
{
    // Defaults for every figure; each data row of the trace test changes one of them.
    quint32 back = White;
    quint32 pen = Red;
    quint32 fill = Blue;
    int drawWidth = 1;
    int drawStyle = vbSolid;
    int drawMode = vbCopyPen;
    QRect clip = QRect(QPoint(0, 0), QPoint(39, 29));
    QString text = u"Ab"_s;
    int textHeight = -12;
    int escapement = 0;
    QPoint corner = QPoint(30, 25);
    // A null image by default, which setPicture takes as no picture.
    QImage picture;
};

void drawFrame(Surface &s, const FrameSettings &f)
{
    // The clip is reset and copy mode chosen before the picture and BackColor repaint the whole
    // surface; only then do the frame's own clip and mode apply.
    s.resetClip();
    s.setDrawMode(vbCopyPen);
    s.setPicture(f.picture);
    s.setBackColor(f.back);
    s.setClipRect(f.clip);
    s.setDrawMode(f.drawMode);
    s.setDrawWidth(f.drawWidth);
    s.setDrawStyle(f.drawStyle);
    s.setFillColor(f.fill);
    s.setFillStyle(vbFSSolid);
    // The box's far corner is the frame's only setting that moves geometry.
    s.Line(2, 2, f.corner.x(), f.corner.y(), f.pen, LineShape::Box);
    s.Line(3, 20, 35, 5, f.pen);
    s.Circle(20, 14, 6, f.pen);
    s.PSet(1, 28, f.pen);
    s.setForeColor(f.pen);
    // polygon has no colour parameter, so ForeColor is set to the pen first.
    s.polygon(QPolygon({QPoint(5, 5), QPoint(15, 8), QPoint(8, 15)}));
    s.setFillStyle(vbFSTransparent);
    // The fill is turned off before the text, which takes its face, height and angle from the
    // record.
    s.drawText(QPoint(4, 4), f.text, TextFont{u"Arial"_s, f.textHeight, f.escapement}, f.pen);
}

} // namespace

void tst_Surface::traceOfTheSameDrawingPutsItBack_data()
{
    QTest::addColumn<int>("change");   // -1: the same drawing again
    QTest::newRow("the same drawing") << -1;
    QTest::newRow("background colour") << 0;
    QTest::newRow("pen colour") << 1;
    QTest::newRow("fill colour") << 2;
    QTest::newRow("pen width") << 3;
    QTest::newRow("pen style") << 4;
    QTest::newRow("draw mode") << 5;
    QTest::newRow("clip") << 6;
    QTest::newRow("text") << 7;
    QTest::newRow("text height") << 8;
    QTest::newRow("text angle") << 9;
    QTest::newRow("a corner") << 10;
    QTest::newRow("picture under the drawing") << 11;
}
void tst_Surface::traceOfTheSameDrawingPutsItBack()
{
    QFETCH(int, change);
    FrameSettings first;
    // Kept from the second drawing with the same trace on, put back from the third.
    for (int round = 0; round < 2; ++round) {
        // Round 0 misses because nothing is kept yet, so the real drawing follows and keepTrace
        // keeps it; round 1 misses again, and what it keeps is what later traces match.
        QVERIFY(m_s->beginTrace());
        drawFrame(*m_s, first);
        QVERIFY(!m_s->endTrace());
        drawFrame(*m_s, first);
        m_s->keepTrace();
    }

    // The second frame differs from the first in one setting, or in none for row -1.
    FrameSettings second = first;
    QImage blue(10, 10, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    switch (change) {
    case 0: second.back = Green; break;
    case 1: second.pen = Green; break;
    case 2: second.fill = Green; break;
    case 3: second.drawWidth = 2; break;
    case 4: second.drawStyle = vbDot; break;
    case 5: second.drawMode = vbXorPen; break;
    case 6: second.clip = QRect(QPoint(0, 0), QPoint(30, 29)); break;
    case 7: second.text = u"Ac"_s; break;
    case 8: second.textHeight = -13; break;
    case 9: second.escapement = 900; break;
    case 10: second.corner = QPoint(31, 25); break;
    case 11: second.picture = blue; break;
    default: break;
    }
    // Something else drawn in between, which the next frame covers.
    m_s->resetClip();
    m_s->setDrawMode(vbCopyPen);
    // A green fill over everything, so a put-back picture visibly differs from it.
    m_s->Line(0, 0, 39, 29, Green, LineShape::FilledBox);
    const QImage between = m_s->image().copy();

    // The reference: the second frame drawn for real on a new surface.
    Surface fresh(QSize(40, 30));
    drawFrame(fresh, second);
    QList<QRect> changes;
    m_s->setChangeHandler([&changes](const QRect &r) { changes.append(r); });
    QVERIFY(m_s->beginTrace());
    drawFrame(*m_s, second);
    QCOMPARE(m_s->image(), between);    // a trace draws nothing
    QVERIFY(changes.isEmpty());
    // endTrace returns true only when the traced calls match the kept drawing, and it then
    // restores that drawing's picture.
    const bool putBack = m_s->endTrace();
    QCOMPARE(putBack, change < 0);
    if (putBack) {
        // Putting back reports the whole picture as changed, once.
        QCOMPARE(changes, QList<QRect>{QRect(0, 0, 40, 30)});
    } else {
        // A missed trace leaves the picture as it was, so the caller must draw for real.
        QCOMPARE(m_s->image(), between);
        drawFrame(*m_s, second);
        m_s->keepTrace();
        // Not kept after one drawing: the next trace of it does not match either.
        QVERIFY(m_s->beginTrace());
        drawFrame(*m_s, second);
        QVERIFY(!m_s->endTrace());
        drawFrame(*m_s, second);
        m_s->keepTrace();
    }
    // Makes sure the green picture differs from the frame, so the comparison below means
    // something.
    QVERIFY(fresh.image() != between);
    QCOMPARE(m_s->image(), fresh.image());
    // The state is the drawing's, whether drawn or put back.
    QCOMPARE(m_s->CurrentX(), fresh.CurrentX());
    QCOMPARE(m_s->CurrentY(), fresh.CurrentY());
    QCOMPARE(m_s->ForeColor(), fresh.ForeColor());
    QCOMPARE(m_s->DrawWidth(), fresh.DrawWidth());
    QCOMPARE(m_s->clipRect(), fresh.clipRect());

    // Drawing on the picture put back leaves the kept picture as it was.
    if (putBack) {
        // Green is drawn over the put-back picture and the frame traced again: the match must
        // restore the frame, not the green.
        m_s->resetClip();
        m_s->Line(0, 0, 39, 29, Green, LineShape::FilledBox);
        QVERIFY(m_s->beginTrace());
        drawFrame(*m_s, second);
        QVERIFY(m_s->endTrace());
        QCOMPARE(m_s->image(), fresh.image());
    }
}

void tst_Surface::tracesThatNeverMatch_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("not starting with Cls") << 0;
    QTest::newRow("a printed text") << 1;
    QTest::newRow("a flood fill") << 2;
    QTest::newRow("a change of size") << 3;
    QTest::newRow("while recording") << 4;
    QTest::newRow("cancelled") << 5;
}
void tst_Surface::tracesThatNeverMatch()
{
    QFETCH(int, kind);
    const auto draw = [&] {
        // Kind 0 leaves out Cls, the only case whose drawing does not begin by clearing.
        if (kind != 0)
            m_s->Cls();
        m_s->Line(3, 3, 20, 9, Red);
        switch (kind) {
        case 1: m_s->Print(u"x"_s); break;
        case 2: (void)m_s->floodFill(QPoint(30, 25), Blue, Red); break;
        // Alternates between 40 and 41 pixels wide, so every round changes the size.
        case 3: m_s->setSize(m_s->width() == 40 ? QSize(41, 30) : QSize(40, 30)); break;
        default: break;
        }
    };
    // Recording is on only for kind 4, where beginTrace refuses to start.
    m_s->setRecording(kind == 4);
    for (int round = 0; round < 3; ++round) {
        const bool tracing = m_s->beginTrace();
        QCOMPARE(tracing, kind != 4);
        draw();
        // cancelTrace ends the trace without a check; the real drawing still follows.
        if (kind == 5)
            m_s->cancelTrace();
        else if (tracing)
            QVERIFY(!m_s->endTrace());
        if (tracing)
            draw();
        // keepTrace is called whether or not a trace ran.
        m_s->keepTrace();
        // The line's first pixel shows that a real drawing took place in every round.
        QCOMPARE(m_s->pixel(3, 3), Red);
    }
    m_s->setRecording(false);
}

void tst_Surface::traceRaisesTheDrawingsErrors()
{
    QVERIFY(m_s->beginTrace());
    // Errors are still raised although a trace draws nothing.
    m_s->Cls();
    QCOMPARE(errorNumber([&] { m_s->Line(0, 0, 5, 5, 0x80000099); }), 5);
    QCOMPARE(errorNumber([&] { m_s->Line(std::nan(""), 0, 5, 5); }), 5);
    QCOMPARE(errorNumber([&] { m_s->drawText(QPoint(1, 1), u"a"_s, TextFont{}, 0x80000099); }), 5);
    // After cancelling the picture is still white: the traced calls drew nothing.
    m_s->cancelTrace();
    QCOMPARE(text(pixelsNot(*m_s, White)), QString());
}

// QTEST_MAIN gives these tests a GUI application, so fonts and the palette are available, unlike
// in tst_Headless.
QTEST_MAIN(tst_Surface)
#include "tst_surface.moc"
