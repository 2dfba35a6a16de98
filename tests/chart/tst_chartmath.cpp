// The chart's numeric routines by value: rounding, angles, rotation, nice count, label offsets,
// interpolation.
#include "chart/chartmath.h"
#include "platform/core/error.h"

#include <QTest>

#include <cmath>

using namespace LxChart;
using namespace LxChart::calc;

class tst_ChartMath : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nearestHalfEven_data()
    {
        QTest::addColumn<double>("v");
        QTest::addColumn<int>("expected");
        QTest::newRow("217.5 goes to even 218") << 217.5 << 218;
        QTest::newRow("154.5 goes to even 154") << 154.5 << 154;
        QTest::newRow("-2.5 goes to -2") << -2.5 << -2;
        QTest::newRow("below half") << 3.49 << 3;
        QTest::newRow("above half") << 3.51 << 4;
    }
    void nearestHalfEven()
    {
        QFETCH(double, v);
        QFETCH(int, expected);
        QCOMPARE(nearest32(v), expected);
        QCOMPARE(int(nearest16(v)), expected);
    }

    void overflows_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<double>("v");
        QTest::newRow("16-bit beyond 32767") << 16 << 32767.5 + 1;
        QTest::newRow("16-bit below -32768") << 16 << -32769.0;
        QTest::newRow("32-bit beyond") << 32 << 3e9;
        QTest::newRow("not a number") << 32 << std::nan("");
        QTest::newRow("byte beyond 255") << 8 << 255.6;
        QTest::newRow("byte negative") << 8 << -1.0;
        QTest::newRow("floor beyond 16 bits") << 1 << 40000.2;
    }
    void overflows()
    {
        QFETCH(int, which);
        QFETCH(double, v);
        try {
            switch (which) {
            case 16: (void)nearest16(v); break;
            case 32: (void)nearest32(v); break;
            case 8: (void)toByte(v); break;
            default: (void)floor16(v); break;
            }
            QFAIL("no error");
        } catch (const lx::Error &e) {
            QCOMPARE(e.Number(), 6);
        }
    }

    void sineCosineExact_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<float>("sine");
        QTest::addColumn<float>("cosine");
        QTest::newRow("0") << 0.0 << 0.0f << 1.0f;
        QTest::newRow("90") << 90.0 << 1.0f << 0.0f;
        QTest::newRow("180") << 180.0 << 0.0f << -1.0f;
        QTest::newRow("-180") << -180.0 << 0.0f << -1.0f;
        QTest::newRow("270") << 270.0 << -1.0f << 0.0f;
        QTest::newRow("-90") << -90.0 << -1.0f << 0.0f;
    }
    void sineCosineExact()
    {
        QFETCH(double, a);
        QFETCH(float, sine);
        QFETCH(float, cosine);
        QCOMPARE(sinDeg(a), sine);
        QCOMPARE(cosDeg(a), cosine);
    }

    void sineCosineOtherwise()
    {
        QVERIFY(std::fabs(sinDeg(30.0) - 0.5f) < 1e-6f);
        QVERIFY(std::fabs(cosDeg(60.0) - 0.5f) < 1e-6f);
        QVERIFY(std::fabs(sinDeg(45.0) - cosDeg(45.0)) < 1e-6f);
    }

    void rotation()
    {
        const PointF p = rotate(1.0, 0.0, 90.0);   // counter-clockwise with Y up
        QCOMPARE(p.x, 0.0);
        QCOMPARE(p.y, 1.0);
        const PointF q = rotate(2.0, 1.0, 180.0);
        QCOMPARE(q.x, -2.0);
        QCOMPARE(q.y, -1.0);
    }

    void directions_data()
    {
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<double>("expected");
        QTest::newRow("null vector") << 0.0 << 0.0 << 0.0;
        QTest::newRow("straight up") << 0.0 << 2.0 << 90.0;
        QTest::newRow("straight down") << 0.0 << -2.0 << -90.0;
        QTest::newRow("right") << 3.0 << 0.0 << 0.0;
        QTest::newRow("left adds 180") << -3.0 << 0.0 << 180.0;
        QTest::newRow("diagonal") << 1.0 << 1.0 << 45.0;
        QTest::newRow("second quadrant") << -1.0 << 1.0 << 135.0;
    }
    void directions()
    {
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(double, expected);
        QVERIFY2(std::fabs(direction(dx, dy) - expected) < 1e-9, qPrintable(QString::number(direction(dx, dy))));
    }

    void pictureAngles()
    {
        QCOMPARE(pictureAngle(45.0, 1.0, 1.0), 45);
        // A model angle of 45 degrees on a picture stretched 3:1 in X.
        QCOMPARE(pictureAngle(45.0, 3.0, 1.0), 18);
        QCOMPARE(pictureAngle(30.0, 0.0, 0.0), 0);     // scales never computed
    }

    void normalizedAngles_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("expected");
        QTest::newRow("-90 is 270") << -90.0 << 270.0;
        QTest::newRow("360 is 0") << 360.0 << 0.0;
        QTest::newRow("725 is 5") << 725.0 << 5.0;
        QTest::newRow("inside stays") << 90.0 << 90.0;
    }
    void normalizedAngles()
    {
        QFETCH(double, a);
        QFETCH(double, expected);
        QCOMPARE(normalizedAngle(a), expected);
    }

    void roundingToDecimals()
    {
        QCOMPARE(roundTo(2.5, 0), 3.0);
        QCOMPARE(roundTo(-2.5, 0), -2.0);
        QVERIFY(std::fabs(roundTo(1.2345, 2) - 1.23) < 1e-12);
        QCOMPARE(larger(1.0f, 2.0f), 2.0f);
        QCOMPARE(larger(3.0f, 2.0f), 3.0f);
    }

    void niceCounts_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("expected");
        QTest::newRow("10") << 10 << 10;
        QTest::newRow("7 gives 5, base 5 beats base 1") << 7 << 5;
        QTest::newRow("3 gives 4") << 3 << 4;
        QTest::newRow("6 gives 5") << 6 << 5;
        QTest::newRow("12 gives 10") << 12 << 10;
        QTest::newRow("15 gives 20") << 15 << 20;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("40") << 40 << 40;
        QTest::newRow("40000 beyond 16 bits") << 40000 << 40000;
        QTest::newRow("70000 gives 50000") << 70000 << 50000;
        QTest::newRow("the largest 32-bit count gives 2e9") << 2147483647 << 2000000000;
    }
    void niceCounts()
    {
        QFETCH(int, n);
        QFETCH(int, expected);
        QCOMPARE(int(niceCount(n)), expected);
    }

    void niceCountOfNothingIsAnError()
    {
        QVERIFY_THROWS_EXCEPTION(lx::Error, (void)niceCount(0));
    }

    void labelOffsets_data()
    {
        QTest::addColumn<bool>("yAxis");
        QTest::addColumn<double>("angle");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        // Width 40, height 10.
        QTest::newRow("X at 90: centred, reading upward") << false << 90.0 << -5.0 << -40.0;
        QTest::newRow("X at 0: centred, top below") << false << 0.0 << -20.0 << 0.0;
        QTest::newRow("X at 300: no vertical offset") << false << 300.0 << -20.0 * 0.5 + 5.0 * std::sin(60 * Pi / 180) << 0.0;
        QTest::newRow("Y at 0: right-aligned, centred") << true << 0.0 << -40.0 << 5.0;
        QTest::newRow("Y at 200: no horizontal offset") << true << 200.0 << 0.0 << -20.0 * std::sin(200 * Pi / 180) + 5.0 * std::cos(200 * Pi / 180);
    }
    void labelOffsets()
    {
        QFETCH(bool, yAxis);
        QFETCH(double, angle);
        QFETCH(double, dx);
        QFETCH(double, dy);
        const PointF o = yAxis ? yLabelOffset(40, 10, angle) : xLabelOffset(40, 10, angle);
        QVERIFY2(std::fabs(o.x - dx) < 1e-4 && std::fabs(o.y - dy) < 1e-4,
                 qPrintable(QStringLiteral("%1 %2").arg(o.x).arg(o.y)));
    }

    void interpolation_data()
    {
        QTest::addColumn<float>("x1");
        QTest::addColumn<float>("y1");
        QTest::addColumn<float>("x2");
        QTest::addColumn<float>("y2");
        QTest::addColumn<bool>("logX");
        QTest::addColumn<bool>("logY");
        QTest::addColumn<bool>("toY");
        QTest::addColumn<float>("v");
        QTest::addColumn<float>("expected");
        QTest::newRow("same point gives v") << 1.f << 1.f << 1.f << 1.f << false << false << true << 7.f << 7.f;
        QTest::newRow("flat segment gives y1") << 0.f << 3.f << 4.f << 3.f << false << false << true << 2.f << 3.f;
        QTest::newRow("vertical segment gives x1") << 2.f << 0.f << 2.f << 5.f << false << false << false << 1.f << 2.f;
        QTest::newRow("linear X to Y") << 0.f << 0.f << 10.f << 20.f << false << false << true << 2.5f << 5.f;
        QTest::newRow("linear Y to X") << 0.f << 0.f << 10.f << 20.f << false << false << false << 5.f << 2.5f;
        QTest::newRow("log Y, X to Y") << 0.f << 1.f << 2.f << 100.f << false << true << true << 1.f << 10.f;
        QTest::newRow("log Y, Y to X") << 0.f << 1.f << 2.f << 100.f << false << true << false << 10.f << 1.f;
        QTest::newRow("log-log X to Y") << 1.f << 1.f << 100.f << 10000.f << true << true << true << 10.f << 100.f;
        QTest::newRow("log-log Y to X") << 1.f << 1.f << 100.f << 10000.f << true << true << false << 100.f << 10.f;
        QTest::newRow("log X, X to Y") << 1.f << 0.f << 100.f << 2.f << true << false << true << 10.f << 1.f;
        QTest::newRow("log X, Y to X") << 1.f << 0.f << 100.f << 2.f << true << false << false << 1.f << 10.f;
    }
    void interpolation()
    {
        QFETCH(float, x1);
        QFETCH(float, y1);
        QFETCH(float, x2);
        QFETCH(float, y2);
        QFETCH(bool, logX);
        QFETCH(bool, logY);
        QFETCH(bool, toY);
        QFETCH(float, v);
        QFETCH(float, expected);
        const float r = interpolate(tModelRect{x1, y1, x2, y2}, logX, logY,
                                    toY ? Direction::XToY : Direction::YToX, v);
        QVERIFY2(std::fabs(r - expected) <= 1e-4f * std::max(1.0f, std::fabs(expected)), qPrintable(QString::number(r)));
    }
};

QTEST_GUILESS_MAIN(tst_ChartMath)
#include "tst_chartmath.moc"
