// Automatic scaling by value (grid-aligned, free grid values, exact extent, subdivision modes)
// and through the control (current series or every visible one, redraw, errors).
#include "chart/autoscale.h"
#include "chart/ulxgrafico.h"
#include "platform/core/error.h"
#include "platform/gfx/surface.h"

#include <QApplication>
#include <QTest>

using namespace LxChart;

Q_DECLARE_METATYPE(std::optional<LxChart::AutoScaleResult>)

namespace {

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

using Result = std::optional<AutoScaleResult>;

} // namespace

class tst_AutoScale : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void byValue_data()
    {
        QTest::addColumn<float>("minimum");
        QTest::addColumn<float>("maximum");
        QTest::addColumn<bool>("allExtent");
        QTest::addColumn<bool>("onValues");
        QTest::addColumn<QList<float>>("freeValues");
        QTest::addColumn<int>("mode");
        QTest::addColumn<Result>("expected");
        const QList<float> none;
        const QList<float> free{0, 10, 20, 30};
        // Grid 0..10 in 10 divisions.
        QTest::newRow("grid: mode 0 counts the steps spanned") << 2.3f << 7.6f << false << false << none << 0 << Result({2, 8, 6});
        QTest::newRow("grid: mode 1 keeps the divisions") << 2.3f << 7.6f << false << false << none << 1 << Result({2, 8, 10});
        QTest::newRow("grid: mode 2, 10/6 > 1, nice 10") << 2.3f << 7.6f << false << false << none << 2 << Result({2, 8, 10});
        QTest::newRow("grid: beyond the grid") << -3.5f << 14.f << false << false << none << 0 << Result({-4, 14, 18});
        QTest::newRow("grid: on one grid value collapses") << 4.f << 4.f << false << false << none << 0 << Result();
        QTest::newRow("exact: mode 0 one division") << 2.3f << 7.6f << true << false << none << 0 << Result({2.3f, 7.6f, 1});
        QTest::newRow("exact: mode 1 keeps") << 2.3f << 7.6f << true << false << none << 1 << Result({2.3f, 7.6f, 10});
        QTest::newRow("exact: mode 2 nice of 10") << 2.3f << 7.6f << true << false << none << 2 << Result({2.3f, 7.6f, 10});
        QTest::newRow("exact: empty extent changes nothing") << 4.f << 4.f << true << false << none << 0 << Result();
        QTest::newRow("free: 5 to 25") << 5.f << 25.f << false << true << free << 0 << Result({0, 30, 3});
        QTest::newRow("free: 12 to 45") << 12.f << 45.f << false << true << free << 2 << Result({10, 30, 3});
        QTest::newRow("free: 10 to 20") << 10.f << 20.f << false << true << free << 1 << Result({0, 20, 3});
        QTest::newRow("free: all below the minimum") << 40.f << 50.f << false << true << free << 0 << Result({0, 30, 3});
        QTest::newRow("free: also for the exact extent") << 5.f << 25.f << true << true << free << 0 << Result({0, 30, 3});
        QTest::newRow("free: no values changes nothing") << 5.f << 25.f << false << true << QList<float>{} << 0 << Result();
        // The step counts are 32-bit: data beyond 16 383 grid steps either side still scales.
        QTest::newRow("grid: 40 000 steps across zero") << -20000.f << 20000.f << false << false << none << 0 << Result({-20000, 20000, 40000});
        QTest::newRow("grid: 40 000 steps, mode 2 keeps them") << -20000.f << 20000.f << false << false << none << 2 << Result({-20000, 20000, 40000});
        QTest::newRow("grid: a million steps above") << 0.f << 1000000.f << false << false << none << 0 << Result({0, 1000000, 1000000});
        QTest::newRow("grid: 16 384 either side") << -16384.f << 16384.f << false << false << none << 0 << Result({-16384, 16384, 32768});
    }
    void byValue()
    {
        QFETCH(float, minimum);
        QFETCH(float, maximum);
        QFETCH(bool, allExtent);
        QFETCH(bool, onValues);
        QFETCH(QList<float>, freeValues);
        QFETCH(int, mode);
        QFETCH(Result, expected);
        AutoScaleInput in;
        in.minimum = minimum;
        in.maximum = maximum;
        in.allExtent = allExtent;
        in.gridOnValues = onValues;
        in.freeValues = freeValues;
        in.mode = mode;
        const Result r = autoScale(in);
        QCOMPARE(r.has_value(), expected.has_value());
        if (r) {
            QCOMPARE(r->start, expected->start);
            QCOMPARE(r->end, expected->end);
            QCOMPARE(r->divisions, expected->divisions);
        }
    }

    void errors_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("error");
        QTest::newRow("unknown mode") << 3 << 10 << 5;
        QTest::newRow("negative mode") << -1 << 10 << 5;
        QTest::newRow("grid without divisions") << 0 << 0 << 11;
    }
    void errors()
    {
        QFETCH(int, mode);
        QFETCH(int, steps);
        QFETCH(int, error);
        AutoScaleInput in;
        in.minimum = 1;
        in.maximum = 2;
        in.mode = mode;
        in.numStepGrid = steps;
        try {
            (void)autoScale(in);
            QFAIL("no error");
        } catch (const lx::Error &e) {
            QCOMPARE(e.Number(), error);
        }
    }

    void stepsBeyondA32BitCountAreAnOverflow()
    {
        // 6e9 steps of 1 do not fit the 32-bit count: error 6, as any count that does not fit.
        AutoScaleInput in;
        in.minimum = -3e9f;
        in.maximum = 3e9f;
        try {
            (void)autoScale(in);
            QFAIL("no error");
        } catch (const lx::Error &e) {
            QCOMPARE(e.Number(), lx::err::Overflow);
        }
    }

    void extentOfNodes()
    {
        const QList<tNodePoint> n{{3, -1, false}, {-2, 7, false}, {5, 2, false}};
        QCOMPARE(nodeExtent(n, false).minimum, -2.0f);
        QCOMPARE(nodeExtent(n, false).maximum, 5.0f);
        QCOMPARE(nodeExtent(n, true).minimum, -1.0f);
        QCOMPARE(nodeExtent(n, true).maximum, 7.0f);
    }

    // --- through the control ----------------------------------------------------------------

    void noSeriesChangesNothing()
    {
        ulxGrafico chart;
        chart.resize(400, 300);
        chart.SetAutoScaleX(true, true, 0);
        QCOMPARE(chart.StartX(), 0.0f);
        QCOMPARE(chart.EndX(), 10.0f);
    }

    void appliesExtentGridAndDivisions()
    {
        ulxGrafico chart;
        chart.resize(400, 300);
        chart.setAutoscaleRedraw(false);
        chart.AddDataSerie(nodes({{2.3, 150, false}, {7.6, 420, false}}));
        chart.SetAutoScaleX(false, false, 0);
        QCOMPARE(chart.StartX(), 2.0f);
        QCOMPARE(chart.EndX(), 8.0f);
        QCOMPARE(chart.MinGridX(), 2.0f);
        QCOMPARE(chart.MaxGridX(), 8.0f);
        QCOMPARE(chart.NumStepGridX(), 6);
        QCOMPARE(chart.scale().pixelsPerUnitX, 315.0 / 6.0);
        chart.SetAutoScaleY(false, true, 2);
        QCOMPARE(chart.StartY(), 150.0f);
        QCOMPARE(chart.EndY(), 420.0f);
        QCOMPARE(chart.NumStepGridY(), 10);
    }

    void overVisibleSeriesOnly()
    {
        ulxGrafico chart;
        chart.resize(400, 300);
        chart.setAutoscaleRedraw(false);
        chart.AddDataSerie(nodes({{1, 0, false}, {3, 0, false}}));
        chart.AddDataSerie(nodes({{-50, 0, false}, {90, 0, false}}));
        chart.AddDataSerie(nodes({{2, 0, false}, {6, 0, false}}));
        chart.Series(2)->setVisible(false);
        chart.SetAutoScaleX(true, true, 1);
        QCOMPARE(chart.StartX(), 1.0f);
        QCOMPARE(chart.EndX(), 6.0f);
        // Over the current series (the third), visible or not.
        chart.Series(3)->setVisible(false);
        chart.SetCurrDataSerie(3);
        chart.SetAutoScaleX(false, true, 1);
        QCOMPARE(chart.StartX(), 2.0f);
        // No visible series at all: an extent of 0 to 0, which changes nothing.
        chart.Series(1)->setVisible(false);
        chart.SetAutoScaleX(true, true, 1);
        QCOMPARE(chart.StartX(), 2.0f);
    }

    void redrawsWhenAsked()
    {
        ulxGrafico chart;
        chart.resize(400, 300);
        chart.AddDataSerie(nodes({{0, 0, false}, {40, 40, false}}));
        lx::gfx::Surface *s = chart.hdc();
        s->setRecording(true);
        chart.SetAutoScaleX(false, true, 0);
        QVERIFY(!s->recorded().isEmpty());
        s->clearRecorded();
        chart.setAutoscaleRedraw(false);
        chart.SetAutoScaleY(false, true, 0);
        QVERIFY(s->recorded().isEmpty());
        QCOMPARE(chart.EndY(), 40.0f);
    }

    void badModeIsRejectedBeforeAnything()
    {
        ulxGrafico chart;
        chart.resize(400, 300);
        chart.AddDataSerie(nodes({{2, 0, false}, {6, 0, false}}));
        QVERIFY_THROWS_EXCEPTION(lx::Error, chart.SetAutoScaleX(false, false, 7));
        QCOMPARE(chart.StartX(), 0.0f);
        QCOMPARE(chart.NumStepGridX(), 10);
    }

    void freeGridValuesThroughTheControl()
    {
        ulxGrafico chart;
        chart.resize(400, 300);
        chart.setAutoscaleRedraw(false);
        chart.SetValuesXGrid(lx::Variant::list({lx::Variant(0.0), lx::Variant(10.0)}));
        QCOMPARE(chart.NumStepGridX(), 10);          // ignored: GridXOnValues is false
        chart.setGridXOnValues(true);
        chart.SetValuesXGrid(lx::Variant::list({lx::Variant(0.0), lx::Variant(10.0), lx::Variant(20.0), lx::Variant(30.0)}));
        QCOMPARE(chart.NumStepGridX(), 3);
        QCOMPARE(chart.MaxGridX(), 30.0f);
        QCOMPARE(chart.EndX(), 10.0f);               // the extent itself is not touched
        chart.AddDataSerie(nodes({{12, 0, false}, {45, 0, false}}));
        chart.SetAutoScaleX(false, false, 0);
        QCOMPARE(chart.StartX(), 10.0f);
        QCOMPARE(chart.EndX(), 30.0f);
        QCOMPARE(chart.NumStepGridX(), 3);
    }
};

QTEST_MAIN(tst_AutoScale)
#include "tst_autoscale.moc"
