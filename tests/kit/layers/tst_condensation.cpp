// Tests of the interstitial condensation check (EN ISO 13788:2012, Glaser method, monthly) and
// of the surface temperature factor: saturation pressure, temperatures and pressures at the
// interfaces, condensation at the cold side of a vapour-tight layer with its rate worked out by
// hand, accumulation and drying month by month, the humidity classes, and the climate file.
#include "kit/layers/condensation.h"

#include "platform/core/error.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The saturation pressure written out as in the standard's annex (Pa).
double psat(double theta)
{
    return theta >= 0 ? 610.5 * std::exp(17.269 * theta / (237.3 + theta)) : 610.5 * std::exp(21.875 * theta / (265.5 + theta));
}

LxKit::ElementLayer layer(double d, double lambda, double sd)
{
    LxKit::ElementLayer l;
    l.d = d;
    l.lambda = lambda;
    l.R = d / lambda;
    l.sd = sd;
    return l;
}

std::vector<LxKit::ClimateMonth> months(const std::function<LxKit::ClimateMonth(int)> &of)
{
    std::vector<LxKit::ClimateMonth> out;
    for (int m = 1; m <= 12; ++m) {
        LxKit::ClimateMonth c = of(m);
        c.month = m;
        out.push_back(c);
    }
    return out;
}

const LxKit::ClimateMonth Winter{1, 0.0, 0.8, 20.0, 0.5};
const LxKit::ClimateMonth Mild{1, 20.0, 0.5, 20.0, 0.5};

bool near(double a, double b, double tolerance)
{
    return std::abs(a - b) <= tolerance;
}

#define NEAR(actual, expected, tolerance)                                                                          \
    QVERIFY2(near((actual), (expected), (tolerance)),                                                              \
             qPrintable(u"%1 is %2, expected %3"_s.arg(QString::fromLatin1(#actual), QString::number((actual), 'g', 10), \
                                                   QString::number((expected), 'g', 10))))

// Insulation that lets vapour through (sd 0.1 m) inside a vapour-tight outer skin (sd 10 m).
const std::vector<LxKit::ElementLayer> ColdBarrier{layer(0.10, 0.04, 0.1), layer(0.01, 0.5, 10.0)};

} // namespace

class tst_Condensation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saturationPressure_data()
    {
        QTest::addColumn<double>("theta");
        QTest::newRow("20 °C") << 20.0;
        QTest::newRow("0 °C") << 0.0;
        QTest::newRow("-10 °C") << -10.0;
        QTest::newRow("0.427 °C") << 0.427;
    }

    void saturationPressure()
    {
        QFETCH(double, theta);
        NEAR(LxKit::saturationPressure(theta), psat(theta), 1e-9);
        // and back
        NEAR(LxKit::saturationTemperature(psat(theta)), theta, 1e-9);
    }

    // One layer, no condensation: temperatures from the resistances (Rsi 0.25, Rse 0.04), the
    // vapour pressure a straight line through sd.
    void straightLineWithoutCondensation()
    {
        const std::vector<LxKit::ElementLayer> wall{layer(0.2, 1.0, 2.0)};
        const auto r = LxKit::glaser(wall, months([](int) { return Winter; }));
        const double RT = 0.25 + 0.2 / 1.0 + 0.04;
        const auto &jan = r.months.at(0);
        NEAR(jan.theta.at(0), 20 - 20 * 0.25 / RT, 1e-9);
        NEAR(jan.theta.at(1), 20 - 20 * (0.25 + 0.2) / RT, 1e-9);
        NEAR(jan.pi, 0.5 * psat(20), 1e-9);
        NEAR(jan.pe, 0.8 * psat(0), 1e-9);
        NEAR(jan.p.at(0), jan.pi, 1e-9);
        NEAR(jan.p.at(1), jan.pe, 1e-9);
        QCOMPARE(r.startMonth, 0);
        QCOMPARE(r.maxAccumulated, 0.0);
        QVERIFY(r.driesOut);
        NEAR(r.fRsi, 1 - 0.25 / RT, 1e-12);
    }

    // Water condenses at the inner face of the vapour-tight skin. By hand, January:
    // RT = 0.25 + 0.1/0.04 + 0.01/0.5 + 0.04 = 2.81; θ1 = 20 − 20·(0.25 + 2.5)/2.81;
    // g = δ0·[(pi − psat(θ1))/0.1 − (psat(θ1) − pe)/(10.1 − 0.1)], 31 days.
    void condensationRateByHand()
    {
        const auto r = LxKit::glaser(ColdBarrier, months([](int) { return Winter; }));
        const double RT = 0.25 + 0.1 / 0.04 + 0.01 / 0.5 + 0.04;
        const double theta1 = 20 - 20 * (0.25 + 2.5) / RT;
        const double pi = 0.5 * psat(20), pe = 0.8 * psat(0), p1 = psat(theta1);
        const double g = 2e-10 * ((pi - p1) / 0.1 - (p1 - pe) / 10.0);
        const auto &jan = r.months.at(0);
        NEAR(jan.theta.at(1), theta1, 1e-9);
        NEAR(jan.p.at(1), p1, 1e-9);
        NEAR(jan.amount.at(1), g * 31 * 86400, 1e-9);
        NEAR(jan.amount.at(1), 2.8786, 1e-3);
        QCOMPARE(jan.amount.at(0), 0.0);
        QCOMPARE(jan.amount.at(2), 0.0);
        // Every month condenses: the accumulation starts in January and never dries out.
        QCOMPARE(r.startMonth, 1);
        QVERIFY(!r.driesOut);
        QCOMPARE(r.maxMonth, 12);
        NEAR(r.maxAccumulated, g * 365 * 86400, 1e-6);
    }

    // Three cold months, then mild ones: the water held at the interface (pinned at its
    // saturation pressure, 20 °C throughout) evaporates to both sides,
    // g = δ0·[(pi − psat(20))/0.1 − (psat(20) − pe)/10] < 0, until none is left.
    void accumulationAndDrying()
    {
        const auto r = LxKit::glaser(ColdBarrier, months([](int m) { return m <= 3 ? Winter : Mild; }));
        QCOMPARE(r.startMonth, 1);
        const double RT = 0.25 + 2.5 + 0.02 + 0.04;
        const double p1 = psat(20 - 20 * 2.75 / RT);
        const double gIn = 2e-10 * ((0.5 * psat(20) - p1) / 0.1 - (p1 - 0.8 * psat(0)) / 10.0);
        const double march = gIn * (31 + 28 + 31) * 86400;
        NEAR(r.months.at(2).accumulated.at(1), march, 1e-9);
        QCOMPARE(r.maxMonth, 3);
        NEAR(r.maxAccumulated, march, 1e-9);
        const double pMild = 0.5 * psat(20);
        const double gOut = 2e-10 * ((pMild - psat(20)) / 0.1 - (psat(20) - pMild) / 10.0);
        QVERIFY(gOut < 0);
        NEAR(r.months.at(3).amount.at(1), std::max(gOut * 30 * 86400, -march), 1e-9);
        NEAR(r.months.at(3).accumulated.at(1), std::max(0.0, march + gOut * 30 * 86400), 1e-9);
        QVERIFY(r.driesOut);
        QCOMPARE(r.months.at(11).accumulated.at(1), 0.0);
    }

    // The accumulation starts at the first month with condensation after one without.
    void startMonth()
    {
        const auto r = LxKit::glaser(ColdBarrier, months([](int m) { return m >= 11 || m <= 2 ? Winter : Mild; }));
        QCOMPARE(r.startMonth, 11);
        QCOMPARE(r.maxMonth, 2);
        QVERIFY(r.driesOut);
    }

    // Surface: fRsi,min from the vapour pressure that keeps the surface at 80 % relative
    // humidity, against fRsi = 1 − 0.25/RT.
    void surfaceFactor()
    {
        const auto r = LxKit::glaser(ColdBarrier, months([](int m) { return m == 1 ? Winter : Mild; }));
        const double thetaMin = LxKit::saturationTemperature(0.5 * psat(20) / 0.8);
        NEAR(psat(thetaMin), 0.5 * psat(20) / 0.8, 1e-6);
        NEAR(r.months.at(0).fRsiMin, (thetaMin - 0) / (20 - 0), 1e-12);
        QVERIFY(!r.months.at(1).surfaceApplies);
        QCOMPARE(r.criticalMonth, 1);
        NEAR(r.fRsi, 1 - 0.25 / 2.81, 1e-12);
        QVERIFY(r.surfaceOk);
        // A bare thin wall fails it.
        const auto thin = LxKit::glaser({layer(0.01, 1.0, 0.1)}, months([](int) { return LxKit::ClimateMonth{1, 0.0, 0.8, 20.0, 0.6}; }));
        QVERIFY(!thin.surfaceOk);
    }

    // Humidity class 3 at 0 °C outside: Δv 6 g/m³, Δp = 0.006·461.5·(273.15 + 10), pi = pe + 1.10·Δp;
    // at 20 °C outside the excess is 0.
    void humidityClass()
    {
        const double pe = 0.8 * psat(0);
        NEAR(LxKit::classVapourPressure(3, 0, pe, 20), pe + 1.10 * 0.006 * 461.5 * (273.15 + 10), 1e-9);
        NEAR(LxKit::classVapourPressure(3, 10, pe, 20), pe + 1.10 * 0.003 * 461.5 * (273.15 + 15), 1e-9);
        NEAR(LxKit::classVapourPressure(5, 25, pe, 20), pe, 1e-12);
        QVERIFY_THROWS_EXCEPTION(lx::Error, (void)LxKit::classVapourPressure(6, 0, pe, 20));
    }

    void climateFile_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("humidityClass");
        QTest::addColumn<QString>("error");
        QString good = u"# esempio\nmese,te,ure,ti,uri\n"_s;
        for (int m = 12; m >= 1; --m)
            good += u"%1,%2,80,20,50\n"_s.arg(m).arg(m - 0.5);
        QTest::newRow("twelve months in any order") << good << 0 << QString();
        QString classOnly = u"mese,te,ure,ti,uri\n"_s;
        for (int m = 1; m <= 12; ++m)
            classOnly += u"%1,0,80,20,\n"_s.arg(m);
        QTest::newRow("internal humidity from the class") << classOnly << 3 << QString();
        QTest::newRow("empty internal humidity without a class") << classOnly << 0 << u"uri non è un numero"_s;
        QTest::newRow("wrong header") << u"month,te,rhe,ti,rhi\n"_s << 0 << u"intestazione"_s;
        QTest::newRow("eleven months") << QString(good).remove(u"7,6.5,80,20,50\n"_s) << 0 << u"attesi i 12 mesi"_s;
        QTest::newRow("a month twice") << QString(good).replace(u"7,6.5"_s, u"8,6.5"_s) << 0 << u"ripetuto"_s;
        QTest::newRow("month 13") << QString(good).replace(u"7,6.5"_s, u"13,6.5"_s) << 0 << u"mese fuori"_s;
        QTest::newRow("text for a number") << QString(good).replace(u"7,6.5"_s, u"7,sei"_s) << 0 << u"te non è un numero"_s;
        QTest::newRow("comma decimal") << QString(good).replace(u"7,6.5,80"_s, u"7,6,5,80"_s) << 0 << u"attesi 5 campi"_s;
        QTest::newRow("humidity above 100") << QString(good).replace(u"7,6.5,80"_s, u"7,6.5,180"_s) << 0 << u"umidità"_s;
    }

    void climateFile()
    {
        QFETCH(QString, text);
        QFETCH(int, humidityClass);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"clima.csv"_s);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        f.close();
        try {
            const auto c = LxKit::readClimateCsv(path, humidityClass);
            QVERIFY2(error.isEmpty(), "no error");
            QCOMPARE(c.size(), std::size_t(12));
            for (int m = 1; m <= 12; ++m)
                QCOMPARE(c[std::size_t(m - 1)].month, m);
            if (humidityClass == 0) {
                NEAR(c[6].te, 6.5, 1e-12);
                NEAR(c[6].phie, 0.8, 1e-12);
                NEAR(c[6].phii, 0.5, 1e-12);
            } else {
                const double pe = 0.8 * psat(0);
                NEAR(c[0].phii, LxKit::classVapourPressure(3, 0, pe, 20) / psat(20), 1e-12);
            }
        } catch (const lx::Error &e) {
            QVERIFY2(!error.isEmpty() && e.Description().contains(error), qPrintable(e.Description()));
            QCOMPARE(e.Number(), 5);
        }
    }

    void missingClimateFile()
    {
        QVERIFY_THROWS_EXCEPTION(lx::Error, (void)LxKit::readClimateCsv(u"/nonexistent/clima.csv"_s));
    }
};

QTEST_GUILESS_MAIN(tst_Condensation)
#include "tst_condensation.moc"
