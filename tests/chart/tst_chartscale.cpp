// Scales by value: the plot rectangle, the validity rules and the linear and logarithmic
// transforms with their rounding, and the scale state the control keeps through its setters.
#include "chart/chartscale.h"
#include "chart/ulxgrafico.h"
#include "platform/core/error.h"
#include "platform/gfx/surface.h"

#include <QApplication>
#include <QTest>

#include <cmath>
#include <limits>

using namespace LxChart;

namespace {

// Builds a scale the way the control's drawing would, over a w by h area with the fixed borders
// 60, 30, 20, 60. compute() has to run after the extents and log flags are set, because it derives
// valid, the plot size and the pixel factors from them. For 400 x 300 the plot comes out as (60,
// 30)-(375, 235).
ChartScale scaleFor(int w, int h, float sx, float ex, float sy, float ey, bool logX = false, bool logY = false)
{
    ChartScale s;
    s.plot = ChartScale::plotRect(w, h, 60, 30, 20, 60);
    s.startX = sx;
    s.endX = ex;
    s.startY = sy;
    s.endY = ey;
    s.logX = logX;
    s.logY = logY;
    s.compute();
    return s;
}

} // namespace

class tst_ChartScale : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The plot is 375 - 60 = 315 pixels wide and 235 - 30 = 205 pixels high. Over the extent 0..10
    // that gives 315 / 10 = 31.5 and 205 / 10 = 20.5 pixels per unit.
    void plotRectangleOfInitialBorders()
    {
        const ChartScale s = scaleFor(400, 300, 0, 10, 0, 10);
        QCOMPARE(s.plot, (RECT{60, 30, 375, 235}));
        QVERIFY(s.valid);
        QCOMPARE(s.plotWidth, 315);
        QCOMPARE(s.plotHeight, 205);
        QCOMPARE(s.pixelsPerUnitX, 31.5);
        QCOMPARE(s.pixelsPerUnitY, 20.5);
    }

    // A scale is valid only when the plot has room, each extent strictly increases and a
    // logarithmic axis starts above zero. A width of 80 leaves no plot, and a log start of 0 or -1
    // fails while 1..1000 passes.
    void validity_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<float>("sx");
        QTest::addColumn<float>("ex");
        QTest::addColumn<float>("sy");
        QTest::addColumn<float>("ey");
        QTest::addColumn<bool>("logX");
        QTest::addColumn<bool>("logY");
        QTest::addColumn<bool>("valid");
        QTest::newRow("initial") << 400 << 0.f << 10.f << 0.f << 10.f << false << false << true;
        QTest::newRow("plot too narrow") << 80 << 0.f << 10.f << 0.f << 10.f << false << false << false;
        QTest::newRow("inverted X extent") << 400 << 10.f << 0.f << 0.f << 10.f << false << false << false;
        QTest::newRow("empty Y extent") << 400 << 0.f << 10.f << 5.f << 5.f << false << false << false;
        QTest::newRow("log X from 0") << 400 << 0.f << 10.f << 0.f << 10.f << true << false << false;
        QTest::newRow("log X positive") << 400 << 1.f << 1000.f << 0.f << 10.f << true << false << true;
        QTest::newRow("log Y negative start") << 400 << 0.f << 10.f << -1.f << 10.f << false << true << false;
    }
    void validity()
    {
        QFETCH(int, w);
        QFETCH(float, sx);
        QFETCH(float, ex);
        QFETCH(float, sy);
        QFETCH(float, ey);
        QFETCH(bool, logX);
        QFETCH(bool, logY);
        QFETCH(bool, valid);
        // Only the width varies between rows; the height stays at 300.
        QCOMPARE(scaleFor(w, 300, sx, ex, sy, ey, logX, logY).valid, valid);
    }

    void transforms_data()
    {
        QTest::addColumn<bool>("logX");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("px");
        QTest::addColumn<int>("py");
        // Plot (60, 30)-(375, 235); linear 0..10 both ways, logarithmic 1..1000 both ways.
        QTest::newRow("origin at bottom left") << false << 0.0 << 0.0 << 60 << 235;
        // X 5 gives 60 + 5 * 31.5 = 217.5, which rounds to the even 218. Y 10 gives 235 - 10 *
        // 20.5 = 30, the plot's top edge, because Y grows upwards.
        QTest::newRow("X 5 is 217.5, to even 218") << false << 5.0 << 10.0 << 218 << 30;
        // Y 5 gives 235 - 102.5 = 132.5, which also rounds to the even 132.
        QTest::newRow("X 3 is 154.5, to even 154") << false << 3.0 << 5.0 << 154 << 132;
        // Values outside the extent are not clamped: x -2 gives 60 - 63 = -3 and y 12 gives 235 -
        // 246 = -11.
        QTest::newRow("outside the extent") << false << -2.0 << 12.0 << -3 << -11;
        // 1..1000 spans three decades, so X 10 gives 60 + 315 / 3 = 165. Y 100 gives 235 - 2 * 205
        // / 3 = 98.33, which rounds to 98.
        QTest::newRow("log: decades evenly spaced") << true << 10.0 << 100.0 << 165 << 98;
        QTest::newRow("log: ends") << true << 1000.0 << 1.0 << 375 << 235;
    }
    void transforms()
    {
        QFETCH(bool, logX);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(int, px);
        QFETCH(int, py);
        const ChartScale s = logX ? scaleFor(400, 300, 1, 1000, 1, 1000, true, true)
                                  : scaleFor(400, 300, 0, 10, 0, 10);
        QVERIFY(s.valid);
        QCOMPARE(s.xToPixel(x), px);
        QCOMPARE(s.yToPixel(y), py);
        // Back from the pixel: within half a pixel's worth of data.
        const double backX = s.pixelToX(px);
        const double backY = s.pixelToY(py);
        if (logX) {
            // Half a pixel in log10 units is 0.5 times 3 decades over 315 or 205 pixels. The 1e-9
            // absorbs floating-point error.
            QVERIFY(std::fabs(std::log10(backX) - std::log10(x)) < 0.5 * 3 / 315.0 + 1e-9);
            QVERIFY(std::fabs(std::log10(backY) - std::log10(y)) < 0.5 * 3 / 205.0 + 1e-9);
        } else {
            // On the linear axes half a pixel is 0.5 / 31.5 units in X and 0.5 / 20.5 units in Y.
            QVERIFY(std::fabs(backX - x) <= 0.5 / 31.5 + 1e-9);
            QVERIFY(std::fabs(backY - y) <= 0.5 / 20.5 + 1e-9);
        }
    }

    // The rounding of the linear transforms at the ends of the 32-bit range, where the fast
    // conversion's out-of-range result is itself a valid pixel.
    void roundPixel_data()
    {
        QTest::addColumn<double>("v");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<int>("pixel");
        const double inf = std::numeric_limits<double>::infinity();
        const int lowest = std::numeric_limits<std::int32_t>::min();
        const int highest = std::numeric_limits<std::int32_t>::max();
        // Ties go to the even neighbour on both signs, so 3.5 gives 4, 2.5 gives 2 and -2.5 gives
        // -2.
        QTest::newRow("half to even, up") << 3.5 << true << 4;
        QTest::newRow("half to even, down") << 2.5 << true << 2;
        QTest::newRow("negative half to even") << -2.5 << true << -2;
        QTest::newRow("lowest value itself") << -2147483648.0 << true << lowest;
        QTest::newRow("just above the lowest half") << -2147483648.25 << true << lowest;
        // The halves just past each end report false, as do infinities and NaN.
        QTest::newRow("lowest half is outside") << -2147483648.5 << false << 0;
        QTest::newRow("below the range") << -3e9 << false << 0;
        QTest::newRow("highest value") << 2147483647.25 << true << highest;
        QTest::newRow("highest half is outside") << 2147483647.5 << false << 0;
        QTest::newRow("above the range") << 1e12 << false << 0;
        QTest::newRow("plus infinity") << inf << false << 0;
        QTest::newRow("minus infinity") << -inf << false << 0;
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << false << 0;
    }
    void roundPixel()
    {
        QFETCH(double, v);
        QFETCH(bool, fits);
        QFETCH(int, pixel);
        std::int32_t out = 0;
        QCOMPARE(ChartScale::roundPixel(v, out), fits);
        // The output is compared only when roundPixel reports a fit. Otherwise its content is not
        // part of the contract.
        if (fits)
            QCOMPARE(out, pixel);
    }

    // Mapping a pixel to the model and back must land on the same pixel across the whole plot,
    // edges included. Steps of 7 and 5 start on the left and top edges and include the right edge
    // at 375 and the bottom edge at 235. The log scale spans 3 decades in X and 4 in Y.
    void pixelToModelRoundTrip()
    {
        const ChartScale lin = scaleFor(400, 300, -3, 7, 2, 4);
        const ChartScale lg = scaleFor(400, 300, 0.1f, 100, 1, 1e4f, true, true);
        for (int px = 60; px <= 375; px += 7) {
            QCOMPARE(lin.xToPixel(lin.pixelToX(px)), px);
            QCOMPARE(lg.xToPixel(lg.pixelToX(px)), px);
        }
        for (int py = 30; py <= 235; py += 5) {
            QCOMPARE(lin.yToPixel(lin.pixelToY(py)), py);
            QCOMPARE(lg.yToPixel(lg.pixelToY(py)), py);
        }
    }

    void logTransformErrors()
    {
        // drawableX only tests whether the logarithm is defined, not the extent: 0.5 is drawable
        // though it lies below startX 1. Error 5 is the logarithm of a non-positive value.
        const ChartScale s = scaleFor(400, 300, 1, 1000, 1, 1000, true, true);
        QVERIFY(!s.drawableX(0.0));
        QVERIFY(s.drawableX(0.5));
        try {
            (void)s.xToPixel(0.0);
            QFAIL("no error for the logarithm of 0");
        } catch (const lx::Error &e) {
            QCOMPARE(e.Number(), 5);
        }
        try {
            // 315 pixels a decade: 200 decades are far beyond a 16-bit pixel.
            (void)scaleFor(400, 300, 1, 10, 1, 10, true, true).xToPixel(1e200);
            QFAIL("no overflow");
        } catch (const lx::Error &e) {
            // Error 6 is the overflow of the pixel conversion.
            QCOMPARE(e.Number(), 6);
        }
    }

    // The transform of a whole series gives what the node-by-node transforms give, halves and
    // all, on linear and logarithmic axes.
    void wholeSeriesTransform_data()
    {
        QTest::addColumn<bool>("log");
        QTest::newRow("linear") << false;
        QTest::newRow("logarithmic") << true;
    }
    void wholeSeriesTransform()
    {
        QFETCH(bool, log);
        const ChartScale s = log ? scaleFor(400, 300, 1, 1000, 0.5f, 50, true, true)
                                 : scaleFor(400, 300, -3, 7, 2, 6);
        // The six hand-picked values include negatives, which cannot be drawn on the log scale,
        // and 1e6. The 500 generated nodes run x from -20 to about 25.76 and y from 1 to about
        // 7.49, so both sides of the log domain are covered.
        QList<tNodePoint> nodes;
        // Halves on both sides of zero: x = 3 is 154.5, x = -5 is -97.5 (to even: -98).
        for (double x : {5.0, 3.0, -5.0, 0.0, 2.5, 1e6})
            nodes.append({x, x / 3, false});
        for (int i = 0; i < 500; ++i)
            nodes.append({-20 + i * 0.0917, 1 + i * 0.013, false});
        // The -7 prefill shows which coordinates toPixels leaves unwritten: a coordinate that
        // cannot be drawn keeps -7. The other coordinate of the same node is still converted on
        // its own.
        QList<POINTAPI> out(nodes.size(), POINTAPI{-7, -7});
        std::vector<char> drawable(size_t(nodes.size()));
        s.toPixels(nodes.constData(), nodes.size(), out.data(), drawable.data());
        for (qsizetype i = 0; i < nodes.size(); ++i) {
            const bool okX = s.drawableX(nodes[i].sngX);
            const bool okY = s.drawableY(nodes[i].sngY);
            QCOMPARE(bool(drawable[size_t(i)]), okX && okY);
            QCOMPARE(out[i].x, okX ? s.xToPixel(nodes[i].sngX) : -7);
            QCOMPARE(out[i].y, okY ? s.yToPixel(nodes[i].sngY) : -7);
        }
        if (!log) {
            // 1e12 on the linear scale lands outside the 32-bit pixel range, so the whole-series
            // call must throw rather than wrap.
            const tNodePoint far{1e12, 1, false};   // beyond a 32-bit pixel
            POINTAPI p;
            char ok = 0;
            QVERIFY_THROWS_EXCEPTION(lx::Error, s.toPixels(&far, 1, &p, &ok));
        }
    }

    // On a logarithmic axis compute leaves pixelsPerUnitX at its last linear value. That is 31.5
    // from 0..10, not a factor derived from 1..100.
    void linearFactorsKeptWhileLogarithmic()
    {
        ChartScale s = scaleFor(400, 300, 0, 10, 0, 10);
        s.logX = true;
        s.startX = 1;
        s.endX = 100;
        s.compute();
        QVERIFY(s.valid);
        QCOMPARE(s.pixelsPerUnitX, 31.5);
    }

    // The control: the plot rectangle follows its size and borders; extent setters move the grid.
    void controlFollowsSizeAndBorders()
    {
        // A fresh control at 400 x 300 has the same plot as scaleFor. The setters and resize
        // recompute it at once, with no Redraw needed. A right border of 40 moves the right edge
        // from 375 to 355, a top border of 10 puts the top at 10, and widening to 500 moves the
        // right edge to 455. The surface follows the new width.
        ulxGrafico chart;
        chart.resize(400, 300);
        QCOMPARE(chart.scale().plot, (RECT{60, 30, 375, 235}));
        QCOMPARE(int(chart.ControlWidth()), 400);
        chart.setRightBorder(40);
        chart.setTopBorder(10);
        QCOMPARE(chart.scale().plot, (RECT{60, 10, 355, 235}));
        chart.resize(500, 300);
        QCOMPARE(chart.scale().plot, (RECT{60, 10, 455, 235}));
        QCOMPARE(chart.hdc()->width(), 500);
    }

    // setStartX and setEndY carry the grid bounds along. setMinGridX does not move StartX back. A
    // minimum grid of 3 above a maximum of 1 makes only gridValid false; the scale itself stays
    // valid.
    void extentSettersMoveTheGrid()
    {
        ulxGrafico chart;
        chart.resize(400, 300);
        chart.setStartX(2);
        chart.setEndY(4);
        QCOMPARE(chart.MinGridX(), 2.0f);
        QCOMPARE(chart.MaxGridY(), 4.0f);
        chart.setMinGridX(3);
        QCOMPARE(chart.StartX(), 2.0f);
        QVERIFY(chart.gridValid());
        chart.setMaxGridX(1);
        QVERIFY(!chart.gridValid());
        QVERIFY(chart.scale().valid);
    }

    // Each setter revalidates at once: switching X to log with the default start invalidates the
    // scale, setStartX(1) restores it, and setEndY(0) breaks the Y extent again.
    void invalidScalesFromSetters()
    {
        ulxGrafico chart;
        chart.resize(400, 300);
        chart.setLogAxisX(true);
        QVERIFY(!chart.scale().valid);     // StartX is 0
        chart.setStartX(1);
        QVERIFY(chart.scale().valid);
        chart.setEndY(0);
        QVERIFY(!chart.scale().valid);
    }

    // Label angles are reduced into 0..360: -90 becomes 270 and 450 becomes 90.
    void anglesAreNormalised()
    {
        ulxGrafico chart;
        chart.setAngleLabelX(-90);
        QCOMPARE(chart.AngleLabelX(), 270.0f);
        chart.setAngleLabelY(450);
        QCOMPARE(chart.AngleLabelY(), 90.0f);
    }
};

QTEST_MAIN(tst_ChartScale)
#include "tst_chartscale.moc"
