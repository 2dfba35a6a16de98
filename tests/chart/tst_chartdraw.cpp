// Drawing of the chart, by pixel probes and by the surface's recorded geometry: the frame
// (background, grid, labels, titles, axes, shadow, border, legend), the series (lines, fill,
// bars, markers), run time against design time, and the merged line drawing against the
// drawing of every segment.
#include "chart/dataserie.h"
#include "chart/ulxgrafico.h"
#include "platform/core/error.h"
#include "platform/core/locale.h"
#include "platform/core/variant.h"
#include "platform/gfx/surface.h"
#include "platform/host/ambient.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <functional>
#include <limits>
#include <vector>

using namespace LxChart;
using namespace Qt::StringLiterals;
using lx::gfx::Primitive;

namespace {

// Pixel probes and recorded colours are compared against these values; Red is also the colour
// every series gets when no DataColor is set, as the series tests show.
constexpr quint32 White = 0xFFFFFF;
constexpr quint32 Red = 255;
constexpr quint32 Grey = 0xC0C0C0;

// Builds a two-dimensional variant array with three rows (x, y, marker flag) and one column per
// node, in the layout AddDataSerie accepts; for an empty list the column bound runs from 0 to -1.
lx::Variant nodes(const QList<tNodePoint> &points)
{
    lx::Variant a = lx::Variant::array(lx::vbVariant, {{0, 2}, {0, int(points.size()) - 1}});
    for (int i = 0; i < points.size(); ++i) {
        a.setAt({0, i}, lx::Variant(points[i].sngX));
        a.setAt({1, i}, lx::Variant(points[i].sngY));
        a.setAt({2, i}, lx::Variant(points[i].blnVisibleMarker));
    }
    return a;
}

// Keeps the recorded primitives of one kind in drawing order, and when a predicate is given, only
// those it accepts; an empty std::function filters by kind alone.
QList<Primitive> ofKind(const QList<Primitive> &all, Primitive::Kind kind,
                        std::function<bool(const Primitive &)> also = {})
{
    QList<Primitive> out;
    for (const Primitive &p : all)
        if (p.kind == kind && (!also || also(p)))
            out.append(p);
    return out;
}

// Whole pixels as the chart rounds them: halves to the even neighbour.
int even(double v)
{
    // For example, 217.5 becomes 218, 132.5 becomes 132 and -97.5 becomes -98, which is how the
    // expected pixels in these tests are worked out.
    return int(lx::roundHalfEven(v));
}

// Changes of the chart that its frame must show, for the kept frame's test.
struct FrameChange
{
    // Used as the data row's name, so a failure names the change that broke the kept frame.
    const char *name;
    std::function<void(ulxGrafico &)> apply;
};

// Built once and shared by the data function and the test itself; the row stores only the index,
// so both sides fetch the same entry.
const std::vector<FrameChange> &frameChanges()
{
    static const std::vector<FrameChange> changes = {
        {"title text", [](ulxGrafico &c) { c.setTitleText(u"Trasmittanza"_s); }},
        {"labels size", [](ulxGrafico &c) { c.setLabelsSize(10); }},
        {"grid colour", [](ulxGrafico &c) { c.setGridColor(0x808080); }},
        {"X extent", [](ulxGrafico &c) { c.setEndX(12); }},
        {"grid steps", [](ulxGrafico &c) { c.setNumStepGridY(4); }},
        {"label format", [](ulxGrafico &c) { c.setFormatLabelX(u"0.0"_s); }},
        {"legend text", [](ulxGrafico &c) { c.Series(1)->setLegendText(u"Parete"_s); }},
        {"series colour in the legend", [](ulxGrafico &c) { c.Series(1)->setDataColor(0x00FF00); }},
        {"series hidden from the legend", [](ulxGrafico &c) { c.Series(1)->setVisible(false); }},
        {"user labels", [](ulxGrafico &c) {
             // Eleven labels, one for each of the 11 vertical grid lines of the default 10 steps;
             // fewer would make Redraw throw, as drawingErrors shows.
             c.setUserLabelGridXOn(true);
             std::vector<lx::Variant> labels;
             for (int i = 0; i <= 10; ++i)
                 labels.push_back(lx::Variant(u"L%1"_s.arg(i)));
             c.SetUserLabelGridX(lx::Variant::list(labels));
         }},
        {"decimal separator of the locale",
         [](ulxGrafico &) { lx::Locale::setCurrent(QLocale(QLocale::English, QLocale::UnitedStates)); }},
        {"control size", [](ulxGrafico &c) { c.resize(420, 310); }},
        {"picture under the drawing", [](ulxGrafico &c) {
             QImage picture(30, 20, QImage::Format_RGB32);
             picture.fill(Qt::blue);
             c.hdc()->setPicture(picture);
         }},
    };
    return changes;
}

// Returns the texts drawn at one escapement, in tenths of a degree, so 900 selects the X labels
// and the Y-axis title, and 0 selects unrotated text.
QStringList texts(const QList<Primitive> &all, int escapement)
{
    QStringList out;
    for (const Primitive &p : ofKind(all, Primitive::RotatedText))
        if (p.escapement == escapement)
            out << p.text;
    return out;
}

} // namespace

class tst_ChartDraw : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in init for every test, so no setting carries over from one test to the next.
    std::unique_ptr<ulxGrafico> m_chart;
    // Borrowed from the chart and valid only while m_chart lives; cleanup resets the chart, and
    // init fetches the new chart's surface.
    lx::gfx::Surface *s = nullptr;

    ulxGrafico &chart() { return *m_chart; }
    // Redraws while recording and returns what was drawn.
    QList<Primitive> redraw()
    {
        // Clearing first means the list holds only this redraw's primitives; recording is switched
        // off afterwards so that later pixel probes and measurements add nothing to it.
        s->clearRecorded();
        s->setRecording(true);
        chart().Redraw();
        s->setRecording(false);
        return s->recorded();
    }
    // The width and height of a text in a font, as the chart measures it.
    QSizeF measure(const QString &text, const QString &font, double size)
    {
        // The font name and size are put back so that measuring does not change the font the chart
        // draws with next.
        const QString oldName = s->FontName();
        const double oldSize = s->FontSize();
        s->setFontName(font);
        s->setFontSize(size);
        const QSizeF r(s->TextWidth(text), s->TextHeight(text));
        s->setFontName(oldName);
        s->setFontSize(oldSize);
        return r;
    }

private Q_SLOTS:
    void init()
    {
        // Run time is the default mode for every test; designTimePreview is the only test that
        // switches its chart to design time.
        lx::host::setUserMode(true);
        m_chart = std::make_unique<ulxGrafico>();
        m_chart->resize(400, 300);
        s = m_chart->hdc();
    }
    // The chart is destroyed before the mode is reset, so the next test starts at run time.
    void cleanup()
    {
        m_chart.reset();
        lx::host::setUserMode(true);
    }

    void defaultFrame()
    {
        // With a 400 by 300 control, the plot spans columns 60 to 375 and rows 30 to 235, which is
        // 315 by 205 pixels. Every expected pixel in the file is derived from these numbers.
        const QList<Primitive> drawn = redraw();
        // Plot rectangle white, border black, shadow greys to the right and below.
        QCOMPARE(s->pixel(75, 40), White);
        QCOMPARE(s->pixel(60, 100), 0u);
        QCOMPARE(s->pixel(375, 100), 0u);
        QCOMPARE(s->pixel(100, 30), 0u);
        QCOMPARE(s->pixel(376, 100), 0x404040u);
        QCOMPARE(s->pixel(377, 100), 0x808080u);
        QCOMPARE(s->pixel(378, 100), 0xC0C0C0u);
        QCOMPARE(s->pixel(379, 100), White);
        QCOMPARE(s->pixel(100, 236), 0x404040u);
        QCOMPARE(s->pixel(100, 238), 0xC0C0C0u);
        QCOMPARE(s->pixel(377, 32), White);
        QCOMPARE(s->pixel(377, 33), 0x808080u);
        // Grid lines in light grey: x = 5 at pixel 218, y = 5 at 132.
        QCOMPARE(s->pixel(218, 100), Grey);
        QCOMPARE(s->pixel(300, 132), Grey);
        // 11 vertical and 11 horizontal grid lines, each with a 5-pixel tick.
        const auto gridLines = ofKind(drawn, Primitive::Line, [](const Primitive &p) { return p.color == Grey; });
        // That is 11 vertical and 11 horizontal lines for the default 10 steps on each axis; the
        // ticks are told apart from the border by their 5-pixel length.
        QCOMPARE(gridLines.size(), 22);
        const auto ticks = ofKind(drawn, Primitive::Line, [](const Primitive &p) {
            return p.color == 0 && (p.pixels[1] - p.pixels[0]).manhattanLength() == 5;
        });
        QCOMPARE(ticks.size(), 22);
        QVERIFY(ofKind(drawn, Primitive::Line, [](const Primitive &p) {
                    // x = 5 lies at 60 + 315 / 2 = 217.5, which rounds to 218; the line runs from
                    // the bottom edge up to the top edge.
                    return p.color == Grey && p.pixels == QList<QPoint>{QPoint(218, 235), QPoint(218, 30)};
                }).size() == 1);
        // Labels 0,00 to 10,00 (Italian locale): X rotated by 90 degrees, Y unrotated.
        QStringList expected;
        for (int i = 0; i <= 10; ++i)
            expected << QStringLiteral("%1,00").arg(i);
        // The X and Y labels come first in each list, and the axis titles come after them.
        QCOMPARE(texts(drawn, 900).mid(0, 11), expected);
        QCOMPARE(texts(drawn, 0).mid(0, 11), expected);
        QVERIFY(texts(drawn, 0).contains(u"Asse X"_s));
        QVERIFY(texts(drawn, 900).contains(u"Asse Y"_s));
        const auto title = ofKind(drawn, Primitive::RotatedText, [](const Primitive &p) { return p.text == u"Titolo del grafico"_s; });
        QCOMPARE(title.size(), 1);
        QCOMPARE(title[0].color, 0xFF0000u);
        QCOMPARE(title[0].fontName, u"Times New Roman"_s);
        QCOMPARE(title[0].fontHeight, -21);      // 16 points
        const QSizeF tw = measure(u"Titolo del grafico"_s, u"Times New Roman"_s, 16);
        // The title is centred over the plot width, 60 + 157.5 less half its measured width, with
        // its top at row 8.
        QCOMPARE(title[0].pixels[0], QPoint(even(315 / 2.0 + 60 - tw.width() / 2), 8));
        // Every redraw at run time starts by clearing the surface; designTimePreview checks that
        // no Clear is recorded at design time.
        QVERIFY(drawn.first().kind == Primitive::Clear);
        QVERIFY(chart().drawnMark());
    }

    void labelPlacement_data()
    {
        QTest::addColumn<float>("angleX");
        QTest::addColumn<bool>("xRotated");
        QTest::newRow("X labels read upward under their line") << 90.0f << true;
        QTest::newRow("X labels centred, top 5 pixels below") << 0.0f << false;
    }
    void labelPlacement()
    {
        QFETCH(float, angleX);
        QFETCH(bool, xRotated);
        chart().setAngleLabelX(angleX);
        const QList<Primitive> drawn = redraw();
        // X and Y labels use Arial at 8 points by default, so one measurement gives the extent of
        // both labels of 5.
        const QSizeF size = measure(u"5,00"_s, u"Arial"_s, 8);
        const auto five = ofKind(drawn, Primitive::RotatedText, [](const Primitive &p) { return p.text == u"5,00"_s; });
        QCOMPARE(five.size(), 2);
        const Primitive &xLabel = five[1];       // X labels come after the Y ones
        if (xRotated) {
            QCOMPARE(xLabel.escapement, 900);
            QCOMPARE(xLabel.pixels[0], QPoint(even(218 - size.height() / 2), even(235 + size.width() + 5)));
        } else {
            QCOMPARE(xLabel.escapement, 0);
            // Unrotated, the label is centred on column 218 and its top is at row 240, which is
            // 235 + 5.
            QCOMPARE(xLabel.pixels[0], QPoint(even(218 - size.width() / 2), 240));
        }
        // The Y label of 5 is right-aligned 5 pixels left of the plot, centred on its line.
        const Primitive &yLabel = five[0];
        QCOMPARE(yLabel.escapement, 0);
        QCOMPARE(yLabel.pixels[0], QPoint(even(60 - 5 - size.width()), even(132 - size.height() / 2)));
    }

    void ticksWithoutGridLines()
    {
        chart().setGridXOn(false);
        redraw();
        QCOMPARE(s->pixel(218, 100), White);
        // Turning grid X off keeps the 5-pixel tick rising from row 235, so row 233 is black and
        // row 229, above the tick, is white.
        QCOMPARE(s->pixel(218, 233), 0u);       // the tick, from the bottom edge up
        QCOMPARE(s->pixel(218, 229), White);
        QCOMPARE(s->pixel(300, 132), Grey);     // horizontal lines still there
    }

    void minorGridLines()
    {
        chart().setNumStepMinorGridY(2);
        const QList<Primitive> drawn = redraw();
        const auto minor = ofKind(drawn, Primitive::Line, [](const Primitive &p) {
            // Minor lines are recorded with draw style 2 and major lines with style 0, which is
            // how denseGridIsCappedAtOneLinePerPixel tells them apart.
            return p.color == Grey && p.drawStyle == 2;
        });
        // Two minor steps per major step put one minor line midway in each of the 10 intervals.
        QCOMPARE(minor.size(), 10);
        QCOMPARE(minor[0].pixels[0].y(), 225);   // y = 0.5: 235 - 10.25
    }

    void denseGridIsCappedAtOneLinePerPixel_data()
    {
        QTest::addColumn<bool>("xAxis");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("minor");
        constexpr int Max = std::numeric_limits<int>::max();
        // Each row pushes the line count past the plot's pixels, either through the major steps,
        // the minor steps, or the two multiplied together.
        QTest::newRow("a million X steps") << true << 1000000 << 1;
        QTest::newRow("every 32-bit X step") << true << Max << 1;
        QTest::newRow("every 32-bit Y step") << false << Max << 1;
        // 315 steps give 316 lines, one for each of the 316 columns from 60 to 375; 316 steps give
        // 317 lines, the first count that cannot fit.
        QTest::newRow("one step more than the pixels") << true << 316 << 1;
        QTest::newRow("32-bit minor X steps") << true << 10 << Max;
        QTest::newRow("32-bit minor Y steps") << false << 10 << Max;
        QTest::newRow("32-bit minor steps of dense steps") << true << 1000 << Max;
    }
    void denseGridIsCappedAtOneLinePerPixel()
    {
        // The plot is 315 by 205 pixels: lines closer than a pixel cannot be drawn apart, so the
        // drawing draws at most one grid line per pixel (the count itself is kept).
        QFETCH(bool, xAxis);
        QFETCH(int, steps);
        QFETCH(int, minor);
        if (xAxis) {
            chart().setNumStepGridX(steps);
            chart().setNumStepMinorGridX(minor);
        } else {
            chart().setNumStepGridY(steps);
            chart().setNumStepMinorGridY(minor);
        }
        const QList<Primitive> drawn = redraw();
        // The stored step counts must stay exactly as set, even though the drawing thins the
        // lines.
        QCOMPARE(xAxis ? chart().NumStepGridX() : chart().NumStepGridY(), steps);
        QCOMPARE(xAxis ? chart().NumStepMinorGridX() : chart().NumStepMinorGridY(), minor);
        const auto lines = [&](int style) {
            return ofKind(drawn, Primitive::Line, [&](const Primitive &p) {
                // A vertical line has equal x at both ends and different y, so X grid lines are
                // the vertical ones and Y grid lines the horizontal ones.
                const bool vertical = p.pixels[0].x() == p.pixels[1].x() && p.pixels[0].y() != p.pixels[1].y();
                return p.color == Grey && p.drawStyle == style && vertical == xAxis;
            });
        };
        const auto major = lines(0);
        const auto minorLines = lines(2);
        const int pixels = xAxis ? 315 : 205;
        // The limit is pixels + 1 because both edges are inclusive: columns 60 through 375, or
        // rows 30 through 235.
        QVERIFY2(major.size() <= pixels + 1, qPrintable(QString::number(major.size())));
        QVERIFY2(major.size() + minorLines.size() <= pixels + 1, qPrintable(QString::number(minorLines.size())));
        // The lines at both grid ends are drawn, and every line is on its own pixel.
        QSet<int> at;
        for (const Primitive &p : major + minorLines)
            at.insert(xAxis ? p.pixels[0].x() : p.pixels[0].y());
        // A set with as many entries as lines proves that no two lines share a pixel.
        QCOMPARE(at.size(), major.size() + minorLines.size());
        QVERIFY(at.contains(xAxis ? 60 : 235));
        QVERIFY(at.contains(xAxis ? 375 : 30));
        // When every line fits, none is dropped, so the count is the full steps + 1.
        if (steps <= pixels)
            QCOMPARE(major.size(), steps + 1);
    }

    void logarithmicGrid()
    {
        chart().setLogAxisY(true);
        chart().setStartY(1);
        chart().setEndY(1000);
        const QList<Primitive> drawn = redraw();
        QStringList expected;
        // With three decades from 1 to 1000, each decade lists its 10 multiples, so 10 and 100
        // each appear twice, at the end of one decade and the start of the next.
        for (int decade = 1; decade <= 100; decade *= 10)
            for (int j = 1; j <= 10; ++j)
                expected << QStringLiteral("%1,00").arg(decade * j);
        QCOMPARE(texts(drawn, 0).mid(0, 30), expected);
        // log10(100) = 2 of 3 decades gives 235 - 205 * 2 / 3 = 98.3, which is row 98.
        QCOMPARE(s->pixel(300, 98), Grey);     // 100 is two thirds up
    }

    void gradientFill()
    {
        chart().setGridXOn(false);
        chart().setGridYOn(false);
        chart().setGridFillGradient(true);
        chart().setGridBackColor(0x0000FF);
        chart().setGridBackColor2(0xFF0000);
        chart().setGridStyle(2);      // the gradient rows are solid whatever the grid style
        redraw();
        // Row 40: red 255 -> 0 and blue 0 -> 255 over 205 rows.
        QCOMPARE(s->pixel(75, 40), lx::gfx::rgb(243, 0, 12));
        QCOMPARE(s->pixel(76, 40), lx::gfx::rgb(243, 0, 12));
        QCOMPARE(s->pixel(200, 234), lx::gfx::rgb(1, 0, 254));
    }

    void axesAndArrows()
    {
        chart().setAxisXOn(true);
        chart().setAxisYOn(true);
        // Both axes cross the grid at value 5, which is row 132 for the X axis and column 218 for
        // the Y axis.
        chart().setAxisXAtY(5);
        chart().setAxisYAtX(5);
        chart().setArrowsOn(true);
        chart().setAxisColor(0x00FF00);
        const QList<Primitive> drawn = redraw();
        QCOMPARE(s->pixel(300, 132), 0x00FF00u);
        QCOMPARE(s->pixel(218, 100), 0x00FF00u);
        QCOMPARE(s->pixel(372, 132), 0x00FF00u);
        const auto heads = ofKind(drawn, Primitive::Polygon);
        QCOMPARE(heads.size(), 2);
        // Each head's tip is at the plot edge, with a base 10 pixels back and 2 pixels to either
        // side of the axis.
        QCOMPARE(heads[0].pixels, (QList<QPoint>{{375, 132}, {365, 130}, {365, 134}}));
        QCOMPARE(heads[1].pixels, (QList<QPoint>{{218, 30}, {216, 40}, {220, 40}}));
        // Outside the grid extent there is no axis.
        chart().setAxisXAtY(11);
        // 11 lies beyond EndY of 10, so the X axis and its arrow are both left out and only the Y
        // axis head remains.
        QCOMPARE(ofKind(redraw(), Primitive::Polygon).size(), 1);
    }

    void legendListsTheLastSeriesFirst()
    {
        chart().setLegendOn(true);
        chart().AddDataSerie(nodes({{1, 1, false}}));
        chart().AddDataSerie(nodes({{2, 2, false}}));
        chart().AddDataSerie(nodes({{3, 3, false}}));
        chart().Series(1)->setLegendText(u"Mandata"_s);
        chart().Series(2)->setLegendText(u"Ritorno"_s);
        chart().Series(2)->setDataColor(0xFF0000);
        chart().Series(3)->setLegendText(u"Nascosta"_s);
        // Hiding the third series' legend text removes its row altogether, which leaves two rows.
        chart().Series(3)->setLegendTextVisible(false);
        const QList<Primitive> drawn = redraw();
        const auto rows = ofKind(drawn, Primitive::RotatedText, [](const Primitive &p) {
            return p.text == u"Mandata"_s || p.text == u"Ritorno"_s || p.text == u"Nascosta"_s;
        });
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].text, u"Ritorno"_s);
        QCOMPARE(rows[1].text, u"Mandata"_s);
        const QSizeF m = measure(u"Mandata"_s, u"Arial"_s, 8);
        // Rows are spaced by the text height less 2, and the series added last is listed at the
        // top.
        QCOMPARE(rows[1].pixels[0].y() - rows[0].pixels[0].y(), even(m.height() - 2));
        // Right-aligned frame, its bottom LegendBottomBorder above the surface's bottom less 5.
        const double frameHeight = 2 * (m.height() - 2) + 2;
        const int frameY = even(30 + 205 + 60 - frameHeight - 5);
        // The first row's text starts at the top of the legend frame.
        QCOMPARE(rows[0].pixels[0].y(), frameY);
        // The swatch of the first row is in the second series' colour.
        const auto swatches = ofKind(drawn, Primitive::FilledBox, [](const Primitive &p) {
            // Swatches are the filled boxes 7 pixels wide and 2 pixels high; other filled boxes do
            // not match this size.
            return p.pixels[1].x() - p.pixels[0].x() == 7 && p.pixels[1].y() - p.pixels[0].y() == 2;
        });
        QCOMPARE(swatches.size(), 2);
        QCOMPARE(swatches[0].color, 0xFF0000u);
        // Series 1 has no DataColor set, so its swatch is in the default Red.
        QCOMPARE(swatches[1].color, Red);
    }

    void lineSeriesAndPicturePoints()
    {
        chart().AddDataSerie(nodes({{0, 0, false}, {10, 10, false}, {-5, 5, false}}));
        chart().Series(1)->setDataThickness(1);
        redraw();
        // The first segment runs from (0, 0) to (10, 10) and passes through x = 5, y = 5, which is
        // pixel (218, 132).
        QCOMPARE(s->pixel(218, 132), Red);
        // Clipped to the plot rectangle: the segment towards x = -5 stops at the left edge.
        QCOMPARE(s->pixel(61, 98), Red);
        QCOMPARE(s->pixel(50, 100), White);
        QList<tNodePoint> n;
        QList<POINTAPI> pic;
        chart().Series(1)->GetData(n, pic);
        // Picture points are not clipped: x = -5 maps to 60 - 157.5 = -97.5, which is -98, left of
        // the surface. Only the drawn line is cut at the plot edge.
        QCOMPARE(pic, (QList<POINTAPI>{{60, 235}, {375, 30}, {-98, 132}}));
        // Along the segment from (375, 30) to (-98, 132), column 300 is at row 30 + 75 / 473 *
        // 102, about 46.
        QCOMPARE(s->pixel(300, 46), Red);      // on the way back from (375, 30) to (-98, 132)
    }

    void fillUnderKeepsTheGridVisible()
    {
        chart().AddDataSerie(nodes({{0, 5, false}, {10, 5, false}}));
        chart().Series(1)->setFilledUnderY(true);
        redraw();
        // The fill colour is the chart's default fill, the same value the bar tests look for.
        QCOMPARE(s->pixel(100, 200), 16777088u);    // filled down to the bottom of the plot
        // Grid value y = 2 is at 235 - 41 = 194, inside the filled band.
        QCOMPARE(s->pixel(100, 194), Grey);         // grid line y = 2 drawn again over the fill
        QCOMPARE(s->pixel(100, 100), White);        // above the line
        QCOMPARE(s->pixel(100, 132), Red);
    }

    void bars_data()
    {
        QTest::addColumn<bool>("fit");
        QTest::addColumn<float>("ratio");
        QTest::addColumn<QList<int>>("edges");
        // Nodes at x = 2, 6, 10: pixels 123, 249, 375.
        QTest::newRow("fitted, full width: touching") << true << 1.0f << QList<int>{60, 186, 186, 312, 312, 438};
        // A half width of 63 gives 123 ± 31.5, which is 91.5 and 154.5, rounding to 92 and 154;
        // 249 and 375 round the same way to 218 to 280 and 344 to 406.
        QTest::newRow("fitted, half width: centred") << true << 0.5f << QList<int>{92, 154, 218, 280, 344, 406};
        // Without fitting, the ratio is ignored and every bar is 4 pixels either side of its node.
        QTest::newRow("fixed half width") << false << 1.0f << QList<int>{119, 127, 245, 253, 371, 379};
    }
    void bars()
    {
        QFETCH(bool, fit);
        QFETCH(float, ratio);
        QFETCH(QList<int>, edges);
        chart().AddDataSerie(nodes({{2, 5, false}, {6, 8, false}, {10, 2, false}}));
        const DataSeriePtr bar = chart().Series(1);
        bar->setHistogram(true);
        bar->setHistAutoFit(fit);
        bar->setHistRatioWidth(ratio);
        bar->setYBaseHist(1);
        const QList<Primitive> drawn = redraw();
        const auto filled = ofKind(drawn, Primitive::FilledBox, [](const Primitive &p) { return p.color == 16777088u; });
        const auto outlined = ofKind(drawn, Primitive::Box, [](const Primitive &p) { return p.color == Red; });
        QCOMPARE(filled.size(), 3);
        QCOMPARE(outlined.size(), 3);
        // The tops are y = 5, 8 and 2, which are rows 132, 71 and 194. Every bar bottom is
        // YBaseHist 1, at 235 - 20.5 = 214.5, which rounds to 214.
        const int tops[] = {132, 71, 194};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(filled[i].pixels, (QList<QPoint>{{edges[2 * i], tops[i]}, {edges[2 * i + 1], 214}}));
            QCOMPARE(outlined[i].pixels, filled[i].pixels);
        }
        // A histogram series draws only its bars, with no connecting line in the series colour.
        QVERIFY(ofKind(drawn, Primitive::Line, [](const Primitive &p) { return p.color == Red; }).isEmpty());
    }

    void oneNodeFittedBarKeepsTheFixedWidth()
    {
        chart().AddDataSerie(nodes({{2, 5, false}}));
        chart().Series(1)->setHistogram(true);
        const QList<Primitive> drawn = redraw();
        const auto filled = ofKind(drawn, Primitive::FilledBox, [](const Primitive &p) { return p.color == 16777088u; });
        QCOMPARE(filled.size(), 1);
        // A single node has no neighbour to take a spacing from, so it keeps the 4-pixel half
        // width. Its base is the bottom of the plot, at 235.
        QCOMPARE(filled[0].pixels, (QList<QPoint>{{119, 132}, {127, 235}}));
    }

    void markers_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("perNode");
        QTest::newRow("circle") << int(emkCircle) << int(Primitive::Circle) << 1;
        QTest::newRow("square") << int(emkSquare) << int(Primitive::Box) << 1;
        QTest::newRow("diamond") << int(emkDiamond) << int(Primitive::Polygon) << 1;
        QTest::newRow("cross") << int(emkCross) << int(Primitive::Line) << 2;
        QTest::newRow("diagonal cross") << int(emkDiagonalCross) << int(Primitive::Line) << 2;
        QTest::newRow("unknown style draws nothing") << 9 << int(Primitive::Circle) << 0;
    }
    void markers()
    {
        QFETCH(int, style);
        QFETCH(int, kind);
        QFETCH(int, perNode);
        // Only the first and third nodes are flagged, so each style draws its shape twice.
        chart().AddDataSerie(nodes({{2, 2, true}, {4, 4, false}, {6, 6, true}}));
        const DataSeriePtr serie = chart().Series(1);
        serie->setMarkersStyle(emkMarkerStyle(style));
        serie->setMarkersSize(4);
        serie->setDataThickness(1);
        serie->setDataColor(0x00FF00);
        const QList<Primitive> drawn = redraw();
        const auto marks = ofKind(drawn, Primitive::Kind(kind), [](const Primitive &p) {
            // Series segments are also green lines of width 1; the fill-style condition keeps only
            // the marker strokes.
            return p.color == 0x00FF00u && p.drawWidth == 1 && (p.kind != Primitive::Line || p.fillStyle == 0);
        });
        // The series' own segments are drawn before the fill turns solid for the markers.
        QCOMPARE(marks.size(), 2 * perNode);
        if (style == emkCircle) {
            // Node (2, 2) is pixel (123, 194), and the radius equals MarkersSize.
            QCOMPARE(marks[0].pixels[0], QPoint(123, 194));
            QCOMPARE(marks[0].pixelRadius, 4);
            QCOMPARE(s->pixel(123, 194), White);        // filled white, outlined in DataColor
            QCOMPARE(s->pixel(127, 194), 0x00FF00u);
        }
        if (style == emkSquare)
            QCOMPARE(marks[1].pixels, (QList<QPoint>{{245, 108}, {253, 116}}));
        if (style == emkDiamond)
            QCOMPARE(marks[0].pixels, (QList<QPoint>{{119, 194}, {123, 198}, {127, 194}, {123, 190}}));
    }

    void markersOnlyWhereFlagged()
    {
        chart().AddDataSerie(nodes({{2, 2, false}, {4, 4, false}}));
        QVERIFY(ofKind(redraw(), Primitive::Circle).isEmpty());
        // SetAllMarkers flags every node, so both nodes get a circle; turning markers off hides
        // them again without clearing the flags.
        chart().Series(1)->SetAllMarkers();
        QCOMPARE(ofKind(redraw(), Primitive::Circle).size(), 2);
        chart().Series(1)->setMarkersOn(false);
        QVERIFY(ofKind(redraw(), Primitive::Circle).isEmpty());
    }

    void logAxisBreaksTheLineAtUndrawableNodes()
    {
        chart().setLogAxisX(true);
        chart().setStartX(1);
        chart().setEndX(100);
        // On a logarithmic X axis from 1 to 100, x = 0 cannot be drawn. Its two segments are
        // dropped, which leaves only the segment from x = 1 (column 60) to x = 10 (column 217.5,
        // which is 218).
        chart().AddDataSerie(nodes({{1, 2, true}, {10, 4, true}, {0, 6, true}, {100, 8, true}}));
        const QList<Primitive> drawn = redraw();
        const auto segments = ofKind(drawn, Primitive::Line, [](const Primitive &p) { return p.color == Red; });
        QCOMPARE(segments.size(), 1);
        QCOMPARE(segments[0].pixels, (QList<QPoint>{{60, 194}, {218, 153}}));
        QCOMPARE(ofKind(drawn, Primitive::Circle).size(), 3);     // no marker on the undrawable node
        QList<tNodePoint> n;
        QList<POINTAPI> pic;
        chart().Series(1)->GetData(n, pic);
        QCOMPARE(pic[2].x, 0);          // never transformed
        // The Y coordinate is still mapped: 6 gives 235 - 123 = 112.
        QCOMPARE(pic[2].y, 112);
    }

    void invisibleSeriesKeepTheirLastPositions()
    {
        chart().setLegendOn(true);
        chart().AddDataSerie(nodes({{2, 2, false}, {4, 4, false}}));
        chart().Series(1)->setLegendText(u"Acqua"_s);
        redraw();
        QList<tNodePoint> n;
        QList<POINTAPI> before;
        chart().Series(1)->GetData(n, before);
        chart().Series(1)->setVisible(false);
        // Changing the scale after hiding the series checks that a hidden series' points are not
        // recomputed.
        chart().setEndX(20);
        const QList<Primitive> drawn = redraw();
        QList<POINTAPI> after;
        chart().Series(1)->GetData(n, after);
        QCOMPARE(after, before);
        QVERIFY(ofKind(drawn, Primitive::Line, [](const Primitive &p) { return p.color == Red; }).isEmpty());
        // A hidden series is also left out of the legend.
        QVERIFY(ofKind(drawn, Primitive::RotatedText, [](const Primitive &p) { return p.text == u"Acqua"_s; }).isEmpty());
    }

    void picturePointsHandedOutStayAsTheyWere()
    {
        chart().AddDataSerie(nodes({{2, 2, false}, {4, 4, false}}));
        redraw();
        QList<tNodePoint> n;
        QList<POINTAPI> first;
        chart().Series(1)->GetData(n, first);
        // The copy is taken before the second redraw, so the comparison catches any later change
        // to the list that was handed out.
        const QList<POINTAPI> kept = first;
        chart().setEndX(20);
        redraw();
        QList<POINTAPI> second;
        chart().Series(1)->GetData(n, second);
        QCOMPARE(first, kept);
        QCOMPARE(first, (QList<POINTAPI>{{123, 194}, {186, 153}}));
        // With EndX at 20, x = 2 maps to 60 + 31.5, which rounds to 92, and x = 4 maps to 60 + 63
        // = 123.
        QCOMPARE(second, (QList<POINTAPI>{{92, 194}, {123, 153}}));
    }

    void overflowingNodeIsReportedAndKeepsThePicturePoints()
    {
        // 1e12 maps to a pixel far outside the integer range, so Redraw throws error 6.
        chart().AddDataSerie(nodes({{2, 2, false}, {1e12, 4, false}}));
        try {
            chart().Redraw();
            QFAIL("no error");
        } catch (const lx::Error &e) {
            QCOMPARE(e.Number(), 6);
        }
        QList<tNodePoint> n;
        QList<POINTAPI> pic;
        chart().Series(1)->GetData(n, pic);
        // The failing redraw still leaves one picture point for each node.
        QCOMPARE(pic.size(), 2);
    }

    void redrawKeepsTheCurrentSeries()
    {
        chart().AddDataSerie(nodes({{2, 2, false}}));
        chart().AddDataSerie(nodes({{3, 3, false}}));
        chart().SetCurrDataSerie(1);
        redraw();
        // Drawing the series one after another must not change which series is current.
        QCOMPARE(chart().CurrentDataSerie(), 1);
    }

    void invalidScaleLeavesThePicture()
    {
        redraw();
        const QImage before = s->image().copy();
        // A logarithmic axis that starts at 0 has no valid scale, so Redraw draws nothing and
        // leaves the old image in place.
        chart().setLogAxisX(true);      // StartX is 0: the scales are not valid
        QVERIFY(redraw().isEmpty());
        QCOMPARE(s->image(), before);
        // EndY equal to the default StartY of 0 gives an empty Y range, which is just as invalid.
        chart().setEndY(0);
        chart().setLogAxisX(false);
        QVERIFY(redraw().isEmpty());
    }

    void runTimeSettersWaitForRedraw()
    {
        redraw();
        const QImage before = s->image().copy();
        s->clearRecorded();
        s->setRecording(true);
        // At run time these setters only store their value; the next Redraw shows it.
        chart().setTitleText(u"Portata"_s);
        chart().setNumStepGridX(5);
        s->setRecording(false);
        QVERIFY(s->recorded().isEmpty());
        QCOMPARE(s->image(), before);
        QCOMPARE(texts(redraw(), 0).count(u"Portata"_s), 1);
    }

    void designTimePreview()
    {
        // Only this chart is switched to design time; cleanup puts run-time mode back.
        lx::host::setUserMode(&chart(), false);
        chart().AddDataSerie(nodes({{2, 2, false}, {8, 8, false}}));
        s->clearRecorded();
        s->setRecording(true);
        chart().setTitleText(u"Anteprima"_s);
        s->setRecording(false);
        const QList<Primitive> preview = s->recorded();
        // At design time the title setter draws a preview frame at once, with no series lines.
        QCOMPARE(texts(preview, 0).count(u"Anteprima"_s), 1);
        QVERIFY(ofKind(preview, Primitive::Line, [](const Primitive &p) { return p.color == Red; }).isEmpty());
        // Setters that only store draw nothing even at design time.
        s->clearRecorded();
        s->setRecording(true);
        chart().setAxisYAtX(3);
        chart().setAutoscaleRedraw(false);
        chart().setGridXOnValues(true);
        chart().setCrossHairOn(true);
        s->setRecording(false);
        QVERIFY(s->recorded().isEmpty());
        // Redraw's background is a run-time drawing: at design time only the series are drawn.
        const QList<Primitive> drawn = redraw();
        QVERIFY(ofKind(drawn, Primitive::Clear).isEmpty());
        // The two nodes make a single segment in the series colour.
        QCOMPARE(ofKind(drawn, Primitive::Line, [](const Primitive &p) { return p.color == Red; }).size(), 1);
    }

    void settersActingOnTheSurfaceAtOnce()
    {
        redraw();
        chart().setBackColor(0x00FFFF);
        // BackColor clears the whole surface at once, plot area included.
        QCOMPARE(s->pixel(5, 5), 0x00FFFFu);
        QCOMPARE(s->pixel(100, 100), 0x00FFFFu);      // the picture was cleared
        chart().setGridStyle(3);
        // The grid style goes straight to the surface's DrawStyle.
        QCOMPARE(s->DrawStyle(), 3);
    }

    void drawingErrors()
    {
        // Zero steps cannot be divided into grid lines, so Redraw throws error 11.
        chart().setNumStepGridX(0);
        try {
            chart().Redraw();
            QFAIL("no error");
        } catch (const lx::Error &e) {
            QCOMPARE(e.Number(), 11);
        }
        chart().setNumStepGridX(10);
        chart().setGridYOnValues(true);     // no free values given
        QVERIFY_THROWS_EXCEPTION(lx::Error, chart().Redraw());
        chart().setGridYOnValues(false);
        chart().setUserLabelGridXOn(true);
        chart().SetUserLabelGridX(lx::Variant::list({lx::Variant(u"a"_s)}));
        // The default 10 steps need 11 labels, and only one is given.
        QVERIFY_THROWS_EXCEPTION(lx::Error, chart().Redraw());    // labels for 1 of 11 lines
    }

    void freeGridValuesAndLabels()
    {
        chart().setGridXOnValues(true);
        chart().setUserLabelGridXOn(true);
        chart().SetValuesXGrid(lx::Variant::list({lx::Variant(0.0), lx::Variant(2.0), lx::Variant(10.0)}));
        chart().SetUserLabelGridX(lx::Variant::list({lx::Variant(u"zero"_s), lx::Variant(u"due"_s), lx::Variant(u"dieci"_s)}));
        // Three free values make two intervals.
        QCOMPARE(chart().NumStepGridX(), 2);
        const QList<Primitive> drawn = redraw();
        // The labels follow the free values in order, and the Y-axis title comes after them.
        QCOMPARE(texts(drawn, 900), (QStringList{u"zero"_s, u"due"_s, u"dieci"_s, u"Asse Y"_s}));
        QCOMPARE(s->pixel(123, 100), Grey);
        // No free value lies at x = 5, so the regular line at 218 is not drawn, while x = 2 at
        // column 123 is.
        QCOMPARE(s->pixel(218, 100), White);
    }

    // The frame is put back from the last drawing when nothing it shows has changed: after any
    // change, the picture is that of a new chart drawn once with the same settings.
    void keptFrameFollowsEveryChange_data()
    {
        QTest::addColumn<int>("change");
        for (std::size_t i = 0; i < frameChanges().size(); ++i)
            QTest::newRow(frameChanges()[i].name) << int(i);
    }
    void keptFrameFollowsEveryChange()
    {
        QFETCH(int, change);
        const QLocale saved = lx::Locale::current();
        // Italian is the baseline locale, so that the English change row has a different decimal
        // separator to show.
        lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy));
        const auto setUp = [](ulxGrafico &c) {
            c.resize(400, 300);
            c.setLegendOn(true);
            c.AddDataSerie(QList<tNodePoint>{{1, 2, false}, {4, 7, false}, {9, 3, false}});
        };
        setUp(chart());
        // The third redraw restores the kept frame, so before is the restored picture and not a
        // freshly drawn one.
        for (int i = 0; i < 3; ++i)
            chart().Redraw();     // drawn, drawn and kept, put back
        const QImage before = s->image().copy();

        frameChanges()[size_t(change)].apply(chart());
        chart().Redraw();
        const QImage changed = chart().hdc()->image().copy();
        // Two more redraws must keep and restore the changed frame rather than the old one.
        chart().Redraw();     // the changed frame, now kept
        chart().Redraw();     // and put back

        ulxGrafico fresh;
        setUp(fresh);
        frameChanges()[size_t(change)].apply(fresh);
        fresh.Redraw();
        // The locale is restored before any check, so a failing check cannot leave it changed for
        // later tests.
        lx::Locale::setCurrent(saved);
        // Without this check, a change that altered nothing would pass trivially.
        QVERIFY(changed != before);
        QCOMPARE(changed, fresh.hdc()->image());
        QCOMPARE(chart().hdc()->image(), fresh.hdc()->image());
    }

    // A picture drawn on the surface between two redraws is not kept: the next frame covers it.
    void keptFrameCoversWhatTheHostDrew()
    {
        for (int i = 0; i < 3; ++i)
            chart().Redraw();
        const QImage clean = s->image().copy();
        // The line is drawn on the surface outside a Redraw.
        chart().TraceLine(1, 1, 9, 9, Red, 3, 0);
        QVERIFY(s->image() != clean);
        chart().Redraw();
        // The restored frame has to cover the host's drawing completely.
        QCOMPARE(s->image(), clean);
    }

    void invalidPropertyValuesChangeNothing()
    {
        // The colour is rejected, and the stored grid colour stays at its default.
        QVERIFY_THROWS_EXCEPTION(lx::Error, chart().setGridColor(0x80000099));
        QCOMPARE(chart().GridColor(), Grey);
        QVERIFY_THROWS_EXCEPTION(lx::Error, chart().setGridStyle(7));
        QCOMPARE(chart().GridStyle(), 0);
        QVERIFY_THROWS_EXCEPTION(lx::Error, chart().setLabelsSize(0));
        QVERIFY_THROWS_EXCEPTION(lx::Error, chart().setTitleFont(u" "_s));
        QCOMPARE(chart().TitleFont(), u"Times New Roman"_s);
    }

    // The line is drawn with merged vertical runs; the image must be that of drawing every
    // segment between drawable nodes, and the markers those of drawing every flagged node.
    void mergedDrawingEqualsEverySegment_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("logY");
        QTest::addColumn<bool>("withMarkers");
        QTest::newRow("dense noise, many nodes per column") << 20000 << false << false;
        QTest::newRow("gaps on a logarithmic axis") << 20000 << true << false;
        QTest::newRow("sparse") << 150 << false << false;
        QTest::newRow("markers on dense noise") << 5000 << false << true;
    }
    void mergedDrawingEqualsEverySegment()
    {
        QFETCH(int, count);
        QFETCH(bool, logY);
        QFETCH(bool, withMarkers);
        // The seed depends only on the count, so every run of a data row draws the same points.
        QRandomGenerator random(1234 + count);
        QList<tNodePoint> points;
        for (int i = 0; i < count; ++i) {
            // Every 97th node is pushed half a unit right, so the line steps back on the next node
            // and the X order is broken.
            const double x = 10.0 * i / count + (i % 97 == 0 ? 0.5 : 0.0);
            // The noise of ±1.5 around a sine curve puts many nodes into each pixel column when
            // the count is large.
            double y = 5.0 + 4.0 * std::sin(i * 0.01) + random.bounded(3.0) - 1.5;
            if (i % 53 == 0)
                y += 20;                      // spikes beyond the plot
            // On the logarithmic Y axis, y = -1 cannot be drawn, which breaks the line into gaps.
            if (logY && i % 11 == 0)
                y = -1;
            points.append({x, y, withMarkers && i % 3 == 0});
        }
        if (logY) {
            chart().setLogAxisY(true);
            chart().setStartY(0.5);
            chart().setEndY(12);
        }
        chart().AddDataSerie(nodes(points));
        const DataSeriePtr serie = chart().Series(1);
        serie->setDataThickness(1);
        serie->setMarkersOn(withMarkers);
        // The frame alone, then the series.
        serie->setVisible(false);
        chart().Redraw();
        const QImage frame = s->image().copy();
        serie->setVisible(true);
        chart().Redraw();
        QList<tNodePoint> n;
        QList<POINTAPI> pic;
        serie->GetData(n, pic);

        lx::gfx::Surface ref(400, 300);
        ref.setPicture(frame);
        const ChartScale &sc = chart().scale();
        // The clip covers the plot from its left and top edges to its right and bottom edges
        // inclusive, as the chart's own clip does.
        ref.setClipRect(QRect(QPoint(sc.plot.Left, sc.plot.Top), QPoint(sc.plot.Right, sc.plot.Bottom)));
        // Only a logarithmic axis makes a node undrawable, and only when y is not positive.
        const auto drawable = [&](int i) { return !logY || n[i].sngY > 0; };
        for (int i = 0; i + 1 < n.size(); ++i)
            if (drawable(i) && drawable(i + 1))
                ref.Line(pic[i].x, pic[i].y, pic[i + 1].x, pic[i + 1].y, Red);
        if (withMarkers) {
            // Markers are white-filled circles of radius 3 outlined in the series colour, drawn
            // after every segment, as the chart draws them.
            ref.setFillStyle(lx::gfx::vbFSSolid);
            ref.setFillColor(White);
            for (int i = 0; i < n.size(); ++i)
                if (drawable(i) && n[i].blnVisibleMarker)
                    ref.Circle(pic[i].x, pic[i].y, 3, Red);
            ref.setFillStyle(lx::gfx::vbFSTransparent);
        }
        ref.resetClip();
        // The plot border is drawn again over the series, which the chart's drawing covers as
        // well.
        ref.Line(sc.plot.Left, sc.plot.Top, sc.plot.Right, sc.plot.Bottom, 0, lx::gfx::LineShape::Box);
        // Guards against a reference that drew no series at all.
        QVERIFY(ref.image() != frame);
        QCOMPARE(s->image(), ref.image());
    }
};

QTEST_MAIN(tst_ChartDraw)
#include "tst_chartdraw.moc"
