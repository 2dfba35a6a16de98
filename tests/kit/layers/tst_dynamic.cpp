// Tests of the dynamic thermal characteristics (EN ISO 13786:2017): the transfer matrix of one
// layer and of an element, the results against the closed form of a single homogeneous layer,
// the steady limit of a thin element, pure resistances, reciprocity, and the values the layer
// calculation gives for the layer rows of a wall and of a ceiling.
#include "kit/layers/dynamic.h"
#include "kit/layers/uvalue.h"

#include <QtTest>

#include <cmath>
#include <complex>
#include <numbers>

using namespace Qt::StringLiterals;
using C = std::complex<double>;

namespace {

LxKit::ElementLayer solid(double d, double lambda, double rho, double c)
{
    LxKit::ElementLayer l;
    l.d = d;
    l.lambda = lambda;
    l.rho = rho;
    l.c = c;
    l.R = d / lambda;
    return l;
}

LxKit::ElementLayer airLayer(double R)
{
    LxKit::ElementLayer l;
    l.kind = LxKit::Vtl_NonO;
    l.d = 0.04;
    l.R = R;
    return l;
}

bool near(double actual, double expected, double tolerance)
{
    return std::abs(actual - expected) <= tolerance;
}

#define NEAR(actual, expected, tolerance)                                                                         \
    QVERIFY2(near((actual), (expected), (tolerance)),                                                             \
             qPrintable(u"%1 is %2, expected %3"_s.arg(QString::fromLatin1(#actual), QString::number((actual), 'g', 10), \
                                                   QString::number((expected), 'g', 10))))

} // namespace

class tst_Dynamic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One homogeneous layer between Rsi and Rse: Z = Zse·Z·Zsi multiplied out by hand,
    // Z11 = a − Rse·c, Z12 = b − a·(Rsi + Rse) + c·Rsi·Rse, Z22 = a − c·Rsi, with a, b, c the
    // layer's elements from its penetration depth.
    void singleLayerClosedForm_data()
    {
        QTest::addColumn<double>("d");
        QTest::addColumn<double>("lambda");
        QTest::addColumn<double>("rho");
        QTest::addColumn<double>("c");
        QTest::addColumn<double>("Yie");
        QTest::addColumn<double>("shift");
        QTest::addColumn<double>("kappa1");
        QTest::addColumn<double>("kappa2");
        // Expected values from an independent evaluation of the same formulas.
        QTest::newRow("20 cm, 1.0 W/mK, 2000 kg/m³") << 0.20 << 1.0 << 2000.0 << 1000.0 << 1.340326 << 6.315179 << 78.54220 << 133.9228;
        QTest::newRow("30 cm concrete") << 0.30 << 2.0 << 2400.0 << 1000.0 << 0.9915953 << 8.011865 << 90.12663 << 172.1484;
    }

    void singleLayerClosedForm()
    {
        QFETCH(double, d);
        QFETCH(double, lambda);
        QFETCH(double, rho);
        QFETCH(double, c);
        QFETCH(double, Yie);
        QFETCH(double, shift);
        QFETCH(double, kappa1);
        QFETCH(double, kappa2);
        const double T = 86400, Rsi = 0.13, Rse = 0.04;
        const double delta = std::sqrt(lambda * T / (std::numbers::pi * rho * c));
        const double xi = d / delta;
        const double ch = std::cosh(xi), sh = std::sinh(xi), co = std::cos(xi), si = std::sin(xi);
        const C a(ch * co, sh * si);
        const C b = -(delta / (2 * lambda)) * C(sh * co + ch * si, ch * si - sh * co);
        const C cc = -(lambda / delta) * C(sh * co - ch * si, sh * co + ch * si);
        const C z11 = a - Rse * cc;
        const C z12 = b - a * (Rsi + Rse) + cc * Rsi * Rse;
        const C z22 = a - cc * Rsi;

        const auto r = LxKit::dynamicCharacteristics({solid(d, lambda, rho, c)}, Rsi, Rse);
        QVERIFY(r.computed);
        NEAR(std::abs(r.Z.z11 - z11), 0.0, 1e-9);
        NEAR(std::abs(r.Z.z12 - z12), 0.0, 1e-9);
        NEAR(std::abs(r.Z.z22 - z22), 0.0, 1e-9);
        // det Z = 1 for every passive element.
        NEAR(std::abs(r.Z.z11 * r.Z.z22 - r.Z.z12 * r.Z.z21 - 1.0), 0.0, 1e-9);
        NEAR(r.Yie, std::abs(-1.0 / z12), 1e-12);
        NEAR(r.Yie, Yie, 1e-6);
        NEAR(r.timeShift, shift, 1e-5);
        NEAR(r.kappa1, T / (2 * std::numbers::pi) * std::abs((z11 - 1.0) / z12) / 1000, 1e-9);
        NEAR(r.kappa1, kappa1, 1e-4);
        NEAR(r.kappa2, kappa2, 1e-4);
        NEAR(r.Y11, std::abs(z11 / z12), 1e-12);
        NEAR(r.Y22, std::abs(z22 / z12), 1e-12);
        NEAR(r.U, 1 / (Rsi + d / lambda + Rse), 1e-12);
        NEAR(r.decrement, r.Yie * (Rsi + d / lambda + Rse), 1e-12);
    }

    // A very thin element stores almost nothing: Yie tends to U = 1/ΣR, with no time shift.
    void thinElementIsSteady()
    {
        const auto r = LxKit::dynamicCharacteristics({solid(0.001, 1.0, 2000, 1000)}, 0.13, 0.04);
        const double U = 1 / (0.13 + 0.001 / 1.0 + 0.04);
        NEAR(r.Yie, U, U * 1e-4);
        NEAR(r.decrement, 1.0, 1e-4);
        QVERIFY(r.timeShift < 0.05 || r.timeShift > 23.95);
    }

    // Air layers and layers without density or heat capacity are pure resistances: the
    // element then has no capacity and Yie is U.
    void resistancesOnly()
    {
        LxKit::ElementLayer noCapacity = solid(0.1, 0.04, 30, 0);
        LxKit::ElementLayer noDensity = solid(0.05, 0.5, 0, 1000);
        const auto r = LxKit::dynamicCharacteristics({noCapacity, airLayer(0.18), noDensity}, 0.13, 0.04);
        const double U = 1 / (0.13 + 0.1 / 0.04 + 0.18 + 0.05 / 0.5 + 0.04);
        NEAR(r.U, U, 1e-12);
        NEAR(r.Yie, U, 1e-12);
        NEAR(r.decrement, 1.0, 1e-12);
        NEAR(r.kappa1, 0.0, 1e-12);
        NEAR(r.kappa2, 0.0, 1e-12);
        QVERIFY(r.timeShift < 1e-9 || r.timeShift > 24 - 1e-9);
    }

    // With equal surface resistances, turning the element round keeps Yie and swaps the inner
    // and outer characteristics.
    void reciprocity()
    {
        const std::vector<LxKit::ElementLayer> massInside{solid(0.25, 0.446, 650, 1000), solid(0.10, 0.04, 20, 1450)};
        const std::vector<LxKit::ElementLayer> massOutside{massInside[1], massInside[0]};
        const auto in = LxKit::dynamicCharacteristics(massInside, 0.13, 0.13);
        const auto out = LxKit::dynamicCharacteristics(massOutside, 0.13, 0.13);
        NEAR(in.Yie, out.Yie, 1e-12);
        NEAR(in.timeShift, out.timeShift, 1e-9);
        NEAR(in.kappa1, out.kappa2, 1e-9);
        NEAR(in.kappa2, out.kappa1, 1e-9);
        // The mass on the inner side gives the room the larger capacity.
        QVERIFY(in.kappa1 > out.kappa1);
    }

    void nothingToCompute()
    {
        QVERIFY(!LxKit::dynamicCharacteristics({}, 0.13, 0.04).computed);
        QVERIFY(!LxKit::dynamicCharacteristics({airLayer(0)}, 0, 0).computed);
    }

    // The layer calculation computes the characteristics of its rows at Redraw: the plastered
    // brick wall with external insulation of the sample job database (inner face first), and the
    // same layers as a ceiling, whose inner face is the last row.
    void fromLayerRows()
    {
        LxKit::MemoryLayerRows rows;
        const struct
        {
            const char *code;
            double mm, rho, lambda, mu, c;
        } layers[] = {{"q4101", 15, 1600, 0.8, 10, 1000}, {"q1205", 250, 650, 0.446, 10, 1000},
                      {"q3101", 100, 20, 0.04, 60, 1450}, {"q4102", 10, 1800, 1.0, 10, 1000}};
        for (const auto &l : layers)
            rows.appendRow({{u"CodMateriale"_s, QString::fromLatin1(l.code)}, {u"Spessore"_s, l.mm}, {u"MassaVol"_s, l.rho},
                            {u"Conduttivita"_s, l.lambda}, {u"Permeanza50"_s, l.mu}, {u"CapacitaTerm"_s, l.c}});
        LxKit::LayerCalculation calc;
        QVERIFY(calc.Redraw(rows));
        // Independent evaluation: Yie 0.0718304, shift 9.13636 h, κ1 51.2792, κ2 20.5107 kJ/m²K.
        NEAR(calc.TrasmPeriodica(), 0.0718304, 2e-6);
        NEAR(calc.Sfasamento(), 9.13636, 1e-4);
        NEAR(calc.CapacitaAreicaInt(), 51.2792, 1e-3);
        NEAR(calc.CapacitaAreicaEst(), 20.5107, 1e-3);
        NEAR(calc.AmmettenzaInt(), 3.65903, 1e-4);
        NEAR(calc.AmmettenzaEst(), 1.42799, 1e-4);
        const double U = 1 / (0.13 + 0.015 / 0.8 + 0.25 / 0.446 + 0.1 / 0.04 + 0.01 / 1.0 + 0.04);
        NEAR(calc.FattoreAttenuazione(), 0.0718304 / U, 1e-5);
        NEAR(calc.Dinamica().U, calc.Trasmittanza(), 1e-6);

        // As a ceiling the rows run from the other face: the brick is now on the outer side.
        calc.setStructType(LxKit::Soffitto);
        QVERIFY(calc.Redraw(rows));
        const auto layersOf = LxKit::elementLayers(calc, rows).layers;
        QCOMPARE(layersOf.front().row, 4);
        QCOMPARE(layersOf.back().row, 1);
        QVERIFY(calc.CapacitaAreicaInt() < 51.2792 - 1);
    }

    // A well-ventilated air layer cuts off itself and the layers beyond it, and the outer
    // surface resistance becomes the inner one.
    void wellVentilatedLayerCutsOff()
    {
        LxKit::MemoryLayerRows rows;
        rows.appendRow({{u"CodMateriale"_s, u"q1205"_s}, {u"Spessore"_s, 250}, {u"MassaVol"_s, 650}, {u"Conduttivita"_s, 0.446},
                        {u"CapacitaTerm"_s, 1000}});
        rows.appendRow({{u"CodMateriale"_s, u"q7"_s}, {u"Spessore"_s, 40}});
        rows.appendRow({{u"CodMateriale"_s, u"q4102"_s}, {u"Spessore"_s, 30}, {u"MassaVol"_s, 2600}, {u"Conduttivita"_s, 2.8},
                        {u"CapacitaTerm"_s, 1000}});
        LxKit::LayerCalculation calc;
        QVERIFY(calc.Redraw(rows));
        const auto element = LxKit::elementLayers(calc, rows);
        QVERIFY(element.wellVentilated);
        QCOMPARE(element.layers.size(), std::size_t(1));
        const auto expected = LxKit::dynamicCharacteristics({solid(0.25, 0.446, 650, 1000)}, 0.13, 0.13);
        NEAR(calc.TrasmPeriodica(), expected.Yie, 1e-6);
        NEAR(calc.Dinamica().U, 1 / (0.13 + 0.25 / 0.446 + 0.13), 1e-6);
    }
};

QTEST_GUILESS_MAIN(tst_Dynamic)
#include "tst_dynamic.moc"
