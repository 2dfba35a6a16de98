// Tests of the layered-structure calculation: air-layer and surface resistances, whole structures
// (walls, floors, ceilings, every air-layer kind, radiant panels, zero conductivity and thickness),
// the display cells it refreshes, the total thickness text and the failure rule of its steps.
#include "kit/layers/layerrows.h"
#include "kit/layers/uvalue.h"

#include "platform/core/error.h"
#include "platform/core/locale.h"

#include <QtTest>

#include <cmath>

using namespace Qt::StringLiterals;
using LxKit::LayerCalculation;

Q_DECLARE_METATYPE(lx::Variant)
using LxKit::MemoryLayerRows;

namespace {

// Rows from a compact text: layers separated by ";", each "code/thickness/lambda/rho/mu" with the
// numbers optional (missing cells stay empty).
MemoryLayerRows rowsOf(const QString &layersText)
{
    MemoryLayerRows rows;
    if (layersText.isEmpty())
        return rows;
    const QStringList layers = layersText.split(u';');
    for (const QString &layer : layers) {
        const QStringList f = layer.split(u'/');
        MemoryLayerRows::Row row;
        row.insert(u"CodMateriale"_s, lx::Variant(f.value(0)));
        static const char *keys[] = {"Spessore", "Conduttivita", "MassaVol", "Permeanza50"};
        for (int i = 1; i < f.size() && i <= 4; ++i)
            row.insert(QString::fromLatin1(keys[i - 1]), lx::Variant(f.at(i)));
        rows.appendRow(row);
    }
    return rows;
}

// Four significant digits, the agreement the results are held to.
bool sameTo4(double actual, double expected)
{
    if (expected == 0 || expected == -1)
        return actual == expected;
    return std::fabs(actual - expected) <= 5e-5 * std::fabs(expected);
}

#define COMPARE4(actual, expected)                                                                 \
    QVERIFY2(sameTo4((actual), (expected)),                                                        \
             qPrintable(u"%1 is %2, expected %3"_s.arg(QString::fromLatin1(#actual), QString::number(double(actual), 'g', 9), QString::number(double(expected), 'g', 9))))

// Rows whose cells fail to read a given number of times, as a grid that does not answer would.
class FlakyRows : public MemoryLayerRows
{
public:
    mutable int failuresLeft = 0;
    int failingRow = 0;
    [[nodiscard]] lx::Variant cell(int row, const QString &key) const override
    {
        if (row == failingRow && failuresLeft > 0) {
            --failuresLeft;
            lx::raise(3021, u"Nessun record corrente"_s, u"grid"_s);
        }
        return MemoryLayerRows::cell(row, key);
    }
};

} // namespace

class tst_UValue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy)); }

    void layerKind_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("panel");
        QTest::newRow("vendor material") << u"q1203"_s << 0 << false;
        QTest::newRow("user material") << u"u3101"_s << 0 << false;
        QTest::newRow("vendor panel") << u"qp101"_s << 0 << true;
        QTest::newRow("user panel") << u"up305"_s << 0 << true;
        QTest::newRow("air layer 1") << u"q1"_s << 1 << false;
        QTest::newRow("air layer 7") << u"u7"_s << 7 << false;
        QTest::newRow("code 100 is not a material") << u"q100"_s << 100 << false;
        QTest::newRow("code 101 is a material") << u"q101"_s << 0 << false;
        QTest::newRow("empty code") << QString() << 0 << false;
        QTest::newRow("letter only") << u"q"_s << 0 << false;
        QTest::newRow("half goes to even") << u"q2.5"_s << 2 << false;
    }
    void layerKind()
    {
        QFETCH(QString, code);
        QFETCH(int, kind);
        QFETCH(bool, panel);
        QCOMPARE(LxKit::LayerKind(code), kind);
        QCOMPARE(LxKit::isPanelCode(code), panel);
    }

    void airLayerNames()
    {
        QCOMPARE(LxKit::AirLayerName(1), u"Aria non ventilata (fl.ascend.)"_s);
        QCOMPARE(LxKit::AirLayerName(5), u"Aria debolmente ventilata (fl.discend.)"_s);
        QCOMPARE(LxKit::AirLayerName(7), u"Aria fortemente ventilata"_s);
        QCOMPARE(LxKit::AirLayerName(0), QString());
        QCOMPARE(LxKit::AirLayerName(8), QString());
        QCOMPARE(LxKit::layerKeys().size(), 21);
        QCOMPARE(LxKit::layerKeys().first(), u"CodMateriale"_s);
        QCOMPARE(LxKit::layerKeys().at(8), u"RV"_s);
        QCOMPARE(LxKit::layerKeys().last(), u"CodFamiglia"_s);
    }

    void memoryRows()
    {
        MemoryLayerRows rows;
        rows.appendRow({{u"CodMateriale"_s, lx::Variant(u"q101"_s)}, {u"Permeanza50"_s, lx::Variant(60.0f)}});
        rows.appendRow({{u"CodMateriale"_s, lx::Variant(u"q3"_s)}, {u"RV"_s, lx::Variant(u"-"_s)}});
        QCOMPARE(rows.rowCount(), 2);
        // A loaded layer shows its Permeanza50 in RV unless it brings its own.
        QCOMPARE(rows.cell(1, u"RV"_s), lx::Variant(60.0f));
        QCOMPARE(rows.cell(2, u"RV"_s), lx::Variant(u"-"_s));
        QVERIFY(rows.cell(1, u"Descr"_s).isEmpty());
        QVERIFY(rows.cell(0, u"CodMateriale"_s).isEmpty());
        QVERIFY(rows.cell(3, u"CodMateriale"_s).isEmpty());
        rows.setCell(2, u"MassaVol"_s, lx::Variant(u"-"_s));
        QCOMPARE(rows.cell(2, u"MassaVol"_s), lx::Variant(u"-"_s));
        int number = 0;
        try {
            rows.setCell(3, u"MassaVol"_s, lx::Variant(1.0));
        } catch (const lx::Error &e) {
            number = e.Number();
        }
        QCOMPARE(number, 9);
        QCOMPARE(rows.rowCount(), 2);
    }

    void cellText_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<lx::Variant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("conductivity number") << u"Conduttivita"_s << lx::Variant(0.5f) << u"0,500"_s;
        QTest::newRow("conductivity text with point") << u"Conduttivita"_s << lx::Variant(u"0.04"_s) << u"0,040"_s;
        QTest::newRow("conductivity text with comma") << u"Conduttivita"_s << lx::Variant(u"1,7"_s) << u"1,700"_s;
        QTest::newRow("density rounds") << u"MassaVol"_s << lx::Variant(1799.6) << u"1800"_s;
        QTest::newRow("dash stays") << u"MassaVol"_s << lx::Variant(u"-"_s) << u"-"_s;
        QTest::newRow("other text stays") << u"Conduttivita"_s << lx::Variant(u"n.d."_s) << u"n.d."_s;
        QTest::newRow("thickness") << u"Spessore"_s << lx::Variant(12.5) << u"12,50"_s;
        QTest::newRow("RV has no format") << u"RV"_s << lx::Variant(0.25f) << u"0,25"_s;
        QTest::newRow("null is empty") << u"MassaVol"_s << lx::Variant::null() << QString();
        QTest::newRow("code") << u"CodMateriale"_s << lx::Variant(u"q1203"_s) << u"q1203"_s;
    }
    void cellText()
    {
        QFETCH(QString, key);
        QFETCH(lx::Variant, value);
        QFETCH(QString, text);
        QCOMPARE(LxKit::layerCellText(key, value), text);
    }

    void intercapedini_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("t");
        QTest::addColumn<double>("r");
        QTest::newRow("0 mm") << 3 << 0 << 0.0;
        QTest::newRow("3 mm upward") << 1 << 3 << 0.066;
        QTest::newRow("5 mm") << 2 << 5 << 0.11;
        QTest::newRow("6 mm") << 3 << 6 << 0.12;
        QTest::newRow("7 mm") << 1 << 7 << 0.13;
        QTest::newRow("8 mm downward") << 2 << 8 << 0.136667;
        QTest::newRow("10 mm") << 3 << 10 << 0.15;
        QTest::newRow("12 mm slightly ventilated upward") << 4 << 12 << 0.154;
        QTest::newRow("20 mm horizontal") << 3 << 20 << 0.175;
        QTest::newRow("20 mm upward") << 1 << 20 << 0.16;
        QTest::newRow("20 mm downward") << 2 << 20 << 0.18;
        QTest::newRow("30 mm horizontal held") << 6 << 30 << 0.18;
        QTest::newRow("40 mm upward held") << 1 << 40 << 0.16;
        QTest::newRow("75 mm downward") << 5 << 75 << 0.215;
        QTest::newRow("200 mm downward") << 5 << 200 << 0.225;
        QTest::newRow("300 mm downward") << 2 << 300 << 0.23;
        QTest::newRow("400 mm downward held") << 2 << 400 << 0.23;
        QTest::newRow("well ventilated has none") << 7 << 20 << 0.0;
        QTest::newRow("solid layer has none") << 0 << 20 << 0.0;
    }
    void intercapedini()
    {
        QFETCH(int, kind);
        QFETCH(int, t);
        QFETCH(double, r);
        QVERIFY2(std::fabs(LayerCalculation::VtiIntercapedini(kind, t) - r) < 1e-6,
                 qPrintable(QString::number(LayerCalculation::VtiIntercapedini(kind, t), 'g', 9)));
    }

    void resSup_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("external");
        QTest::addColumn<double>("inner");
        QTest::addColumn<double>("other");
        QTest::newRow("wall outdoors") << 1 << true << 0.13 << 0.04;
        QTest::newRow("wall indoors") << 1 << false << 0.13 << 0.13;
        QTest::newRow("floor outdoors") << 2 << true << 0.17 << 0.04;
        QTest::newRow("floor indoors") << 2 << false << 0.17 << 0.17;
        QTest::newRow("ceiling outdoors") << 3 << true << 0.10 << 0.04;
        QTest::newRow("ceiling indoors") << 3 << false << 0.10 << 0.10;
        QTest::newRow("unknown type") << 0 << true << 0.0 << 0.0;
        QTest::newRow("type 4") << 4 << false << 0.0 << 0.0;
    }
    void resSup()
    {
        QFETCH(int, type);
        QFETCH(bool, external);
        QFETCH(double, inner);
        QFETCH(double, other);
        QCOMPARE(LayerCalculation::VtiResSup(type, external, true), inner);
        QCOMPARE(LayerCalculation::VtiResSup(type, external, false), other);
    }

    void scalaRes()
    {
        // A slightly ventilated layer at index 2 followed by a cladding of R 0.2, Re 0.04: the
        // outer 0.24 is scaled by 0.625 to 0.125 + 0.025.
        std::vector<float> R = {0, 0.2f, 0.0875f, 0.2f};
        const float total = LayerCalculation::VtiScalaRes(2, 0.13, 0.04, R);
        COMPARE4(R[3], 0.125);
        COMPARE4(R[1], 0.2);
        COMPARE4(total, 0.13 + 0.2 + 0.0875 + 0.125 + 0.025);
        // Below the limit nothing is scaled.
        std::vector<float> small = {0, 0.2f, 0.0875f, 0.05f};
        COMPARE4(LayerCalculation::VtiScalaRes(2, 0.13, 0.04, small), 0.13 + 0.2 + 0.0875 + 0.05 + 0.04);
        COMPARE4(small[3], 0.05);
        // Without a weak layer everything counts.
        std::vector<float> plain = {0, 0.2f, 0.3f};
        COMPARE4(LayerCalculation::VtiScalaRes(0, 0.13, 0.04, plain), 0.67);
    }

    void structures_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("external");
        QTest::addColumn<bool>("covering");
        QTest::addColumn<QString>("layers");
        QTest::addColumn<bool>("computed");
        QTest::addColumn<double>("u");
        QTest::addColumn<double>("mass");
        QTest::addColumn<double>("permeance");
        QTest::addColumn<double>("up");
        QTest::addColumn<double>("down");

        const QString solid = u"q101/300/0.5/1800/10"_s;
        QTest::newRow("one layer wall outdoors") << 1 << true << false << solid << true << 1.2987 << 540.0 << 66.667 << 0.0 << 0.0;
        QTest::newRow("one layer wall indoors") << 1 << false << false << solid << true << 1 / 0.86 << 540.0 << 66.667 << 0.0 << 0.0;
        QTest::newRow("one layer floor") << 2 << true << false << solid << true << 1 / 0.81 << 540.0 << 66.667 << 0.0 << 0.0;
        QTest::newRow("comma decimal separator") << 1 << true << false << u"q101/300/0,5/1800/10"_s << true << 1.2987 << 540.0 << 66.667 << 0.0 << 0.0;

        // Each air-layer kind, 20 mm behind a layer of R 0.2 (no vapour resistance).
        const QString base = u"q101/100/0.5/0/0;"_s;
        QTest::newRow("unventilated upward") << 1 << true << false << base + u"q1/20"_s << true << 1 / 0.53 << 0.0 << 20000.0 << 0.0 << 0.0;
        QTest::newRow("unventilated downward") << 1 << true << false << base + u"q2/20"_s << true << 1 / 0.55 << 0.0 << 20000.0 << 0.0 << 0.0;
        QTest::newRow("unventilated horizontal") << 1 << true << false << base + u"q3/20"_s << true << 1 / 0.545 << 0.0 << 20000.0 << 0.0 << 0.0;
        QTest::newRow("slightly ventilated upward") << 1 << true << false << base + u"q4/20"_s << true << 1 / 0.45 << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("slightly ventilated downward") << 1 << true << false << base + u"u5/20"_s << true << 1 / 0.46 << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("slightly ventilated horizontal") << 1 << true << false << base + u"q6/20"_s << true << 1 / 0.4575 << 0.0 << 0.0 << 0.0 << 0.0;
        // Well ventilated: the layer and all beyond it are left out, and the outer surface
        // resistance is the inner one of the element (still air).
        QTest::newRow("well ventilated") << 1 << true << false << base + u"q7/20"_s << true << 1 / (0.13 + 0.2 + 0.13) << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("air thickness halves to even: 7.5 mm is 8") << 1 << true << false << base + u"q1/7.5"_s << true << 1 / (0.37 + 0.13 + 0.02 / 3) << 0.0 << 20000.0 << 0.0 << 0.0;
        QTest::newRow("air thickness halves to even: 6.5 mm is 6") << 1 << true << false << base + u"q1/6.5"_s << true << 1 / (0.37 + 0.12) << 0.0 << 20000.0 << 0.0 << 0.0;

        // The 0.15 limit beyond a slightly ventilated layer.
        QTest::newRow("weak layer scales the cladding") << 1 << true << false << u"q101/100/0.5;q6/20;q102/40/0.2"_s << true << 1 / 0.5675 << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("weak layer below the limit") << 1 << true << false << u"q101/100/0.5;q6/20;q102/10/0.2"_s << true << 1 / (0.13 + 0.2 + 0.0875 + 0.05 + 0.04) << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("weak layer indoors") << 1 << false << false << u"q101/100/0.5;q6/20;q102/40/0.2"_s << true << 1 / (0.13 + 0.2 + 0.0875 + 0.15) << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("vapour beyond a weak layer not counted") << 1 << true << false << u"q101/300/0.5/1800/10;q6/20;q102/30/1/2000/100"_s << true << 1 / (0.13 + 0.6 + 0.0875 + 0.03 + 0.04) << 600.0 << 66.667 << 0.0 << 0.0;
        QTest::newRow("well ventilated: cladding counts nothing, Rse is Rsi") << 1 << true << false << u"q101/300/0.5/1800/10;q7/40;q102/30/1/2000/100"_s << true << 1 / (0.13 + 0.6 + 0.13) << 600.0 << 66.667 << 0.0 << 0.0;
        QTest::newRow("well ventilated wall indoors") << 1 << false << false << u"q101/300/0.5/1800/10;q7/40;q102/30/1/2000/100"_s << true << 1 / (0.13 + 0.6 + 0.13) << 600.0 << 66.667 << 0.0 << 0.0;
        QTest::newRow("floor over a ventilated crawl space: Rse is the floor's Rsi") << 2 << true << false << u"q101/300/0.5;q7/400;q102/100/1"_s << true << 1 / (0.17 + 0.6 + 0.17) << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("ventilated roof: Rse is the ceiling's Rsi") << 3 << true << false << u"q102/20/1;q7/60;q101/200/0.04;q103/15/0.5"_s << true << 1 / (0.10 + 0.03 + 5 + 0.10) << 0.0 << 0.0 << 0.0 << 0.0;

        // Ceilings run from the last row (the inner face) upwards.
        QTest::newRow("ceiling") << 3 << true << false << u"q101/100/0.04/20/60;q102/200/2/2400/100"_s << true << 1 / 2.74 << 482.0 << 200 / 26.0 << 0.0 << 0.0;
        QTest::newRow("ceiling order decides the weak side") << 3 << true << false << u"q102/100/0.5;q4/20;q101/300/0.5"_s << true << 1 / 0.93 << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("ceiling, bottom row well ventilated") << 3 << true << false << u"q101/200/0.5/1800/10;q7/40"_s << false << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("wall, first row well ventilated") << 1 << true << false << u"q7/40;q101/200/0.5/1800/10"_s << false << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("ceiling, top row well ventilated") << 3 << true << false << u"q7/40;q101/300/0.5/1800/10"_s << true << 1 / (0.10 + 0.6 + 0.10) << 540.0 << 66.667 << 0.0 << 0.0;

        // Radiant panels: the pipe layer (kind 0, no conductivity) splits the floor.
        QTest::newRow("panel in the first row") << 2 << false << false << u"qp101/0;q101/50/1"_s << true << 1 / 0.39 << 0.0 << 0.0 << -1.0 << 1 / 0.22;
        QTest::newRow("panel in the last row") << 2 << false << false << u"q101/50/1;qp101/0"_s << true << 1 / 0.39 << 0.0 << 0.0 << 1 / 0.22 << -1.0;
        const QString floor = u"q101/10/1;q102/50/1;qp101/0;q103/30/0.03;q104/200/2"_s;
        QTest::newRow("panel in the middle") << 2 << true << false << floor << true << 1 / 1.37 << 0.0 << 0.0 << 1 / 0.23 << 1 / 1.14;
        QTest::newRow("panel with floor covering") << 2 << true << true << floor << true << 1 / 1.37 << 0.0 << 0.0 << 1 / 0.22 << 1 / 1.14;
        QTest::newRow("covering and panel in row 2") << 2 << true << true << u"q101/10/1;up305/0;q103/30/0.03"_s << true << 1 / 1.22 << 0.0 << 0.0 << -1.0 << 1 / 1.04;
        QTest::newRow("two panels: the last met counts") << 2 << true << false << u"qp101/0;q101/50/1;qp102/0;q103/30/0.03"_s << true << 1 / 1.26 << 0.0 << 0.0 << 1 / 0.22 << 1 / 1.04;
        // Below the pipes a well-ventilated layer: the downward run ends there with Rse = Rsi.
        QTest::newRow("well ventilated below a panel") << 2 << true << false << u"q101/50/1;qp101/0;q103/30/0.03;q7/40;q104/200/2"_s << true << 1 / (0.17 + 0.05 + 1.0 + 0.17) << 0.0 << 0.0 << 1 / (0.17 + 0.05) << 1 / (1.0 + 0.17);
        QTest::newRow("weak layer below a panel") << 2 << true << false << u"q101/50/1;qp101/0;q5/20;q102/300/0.5"_s << true << 1 / (0.17 + 0.05 + 0.09 + 0.15) << 0.0 << 0.0 << 1 / 0.22 << 1 / (0.09 + 0.15) ;

        // Zero conductivity and zero thickness.
        QTest::newRow("zero conductivity adds nothing") << 1 << true << false << u"q101/100/0/1000/10;q102/300/0.5"_s << true << 1.2987 << 100.0 << 200.0 << 0.0 << 0.0;
        QTest::newRow("all thicknesses zero") << 1 << true << false << u"q101/0/0.5/1800/10;q3/0;q102/0/1"_s << true << 1 / 0.17 << 0.0 << 20000.0 << 0.0 << 0.0;
        QTest::newRow("unknown structure type") << 0 << true << false << u"q101/100/0.5"_s << true << 5.0 << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("no resistance at all") << 0 << true << false << u"q101/0/0.5"_s << true << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("no rows") << 1 << true << false << QString() << false << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
    }
    void structures()
    {
        QFETCH(int, type);
        QFETCH(bool, external);
        QFETCH(bool, covering);
        QFETCH(QString, layers);
        QFETCH(bool, computed);
        QFETCH(double, u);
        QFETCH(double, mass);
        QFETCH(double, permeance);
        QFETCH(double, up);
        QFETCH(double, down);

        MemoryLayerRows rows = rowsOf(layers);
        LayerCalculation calc;
        calc.setStructType(type);
        calc.setExternal(external);
        calc.setRivestimento(covering);
        QCOMPARE(calc.Redraw(rows), computed);
        COMPARE4(calc.Trasmittanza(), u);
        COMPARE4(calc.MassaSup(), mass);
        COMPARE4(calc.Permeanza95(), permeance);
        COMPARE4(calc.TrasmPannUp(), up);
        COMPARE4(calc.TrasmPannDown(), down);

        // A second calculation on the refreshed rows gives the same results.
        LayerCalculation again;
        again.setStructType(type);
        again.setExternal(external);
        again.setRivestimento(covering);
        QCOMPARE(again.VtiCalcolo(rows), computed);
        QCOMPARE(again.Trasmittanza(), calc.Trasmittanza());
        QCOMPARE(again.MassaSup(), calc.MassaSup());
        QCOMPARE(again.TrasmPannDown(), calc.TrasmPannDown());
    }

    void resultsAreSingle()
    {
        MemoryLayerRows rows = rowsOf(u"q101/300/0.5/1800/10"_s);
        LayerCalculation calc;
        calc.Redraw(rows);
        QCOMPARE(calc.Trasmittanza(), 1.0f / (0.13f + 0.04f + 0.3f / 0.5f));
        QCOMPARE(calc.MassaSup(), 1800.0f * 0.3f);
    }

    void displayCells_data()
    {
        QTest::addColumn<QString>("layers");
        QTest::addColumn<QStringList>("massaVol");
        QTest::addColumn<QStringList>("conduttivita");
        QTest::addColumn<QStringList>("rv");
        // Italian display: decimal comma. A solid layer keeps its cells and shows Permeanza50 in RV.
        QTest::newRow("unventilated 20 mm")
            << u"q101/300/0.5/1800/10;q3/20"_s << QStringList{u"1800"_s, u"-"_s}
            << QStringList{u"0,500"_s, u"0,114"_s} << QStringList{u"10"_s, u"0,5"_s};
        QTest::newRow("unventilated 0 mm keeps RV")
            << u"q101/300/0.5/1800/10;q1/0"_s << QStringList{u"1800"_s, u"-"_s}
            << QStringList{u"0,500"_s, u""_s} << QStringList{u"10"_s, u""_s};
        QTest::newRow("unventilated 30 mm RV three decimals")
            << u"q3/30"_s << QStringList{u"-"_s} << QStringList{u"0,167"_s} << QStringList{u"0,333"_s};
        QTest::newRow("slightly ventilated and beyond")
            << u"q101/300/0.5/1800/10;q6/20;q102/30/1/2000/100"_s << QStringList{u"1800"_s, u"-"_s, u"2000"_s}
            << QStringList{u"0,500"_s, u"0,229"_s, u"1,000"_s} << QStringList{u"10"_s, u"-"_s, u"-"_s};
        QTest::newRow("well ventilated and beyond")
            << u"q101/300/0.5/1800/10;q7/40;q3/20"_s << QStringList{u"1800"_s, u"-"_s, u"-"_s}
            << QStringList{u"0,500"_s, u"-"_s, u""_s} << QStringList{u"10"_s, u"-"_s, u"-"_s};
    }
    void displayCells()
    {
        QFETCH(QString, layers);
        QFETCH(QStringList, massaVol);
        QFETCH(QStringList, conduttivita);
        QFETCH(QStringList, rv);
        MemoryLayerRows rows = rowsOf(layers);
        // RV is rebuilt by the calculation, not taken from a previous value.
        for (int r = 1; r <= rows.rowCount(); ++r)
            if (LxKit::LayerKind(rows.cell(r, u"CodMateriale"_s).toString()) != 0)
                rows.setCell(r, u"RV"_s, lx::Variant());
        LayerCalculation calc;
        calc.Redraw(rows);
        for (int r = 1; r <= rows.rowCount(); ++r) {
            QCOMPARE(LxKit::layerCellText(u"MassaVol"_s, rows.cell(r, u"MassaVol"_s)), massaVol.at(r - 1));
            QCOMPARE(LxKit::layerCellText(u"Conduttivita"_s, rows.cell(r, u"Conduttivita"_s)), conduttivita.at(r - 1));
            QCOMPARE(LxKit::layerCellText(u"RV"_s, rows.cell(r, u"RV"_s)), rv.at(r - 1));
        }
    }

    void ceilingDisplayFollowsCalculationOrder()
    {
        // In a ceiling the well-ventilated layer on top is the last of the calculation: only it
        // shows "-" in RV; the layers below it keep theirs.
        MemoryLayerRows rows = rowsOf(u"q7/40;q101/300/0.5/1800/10;q3/20"_s);
        LayerCalculation calc;
        calc.setStructType(LxKit::Soffitto);
        QVERIFY(calc.Redraw(rows));
        QCOMPARE(LxKit::layerCellText(u"RV"_s, rows.cell(1, u"RV"_s)), u"-"_s);
        QCOMPARE(LxKit::layerCellText(u"RV"_s, rows.cell(2, u"RV"_s)), u"10"_s);
        QCOMPARE(LxKit::layerCellText(u"RV"_s, rows.cell(3, u"RV"_s)), u"0,5"_s);
    }

    void thickness_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("layers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("codes");
        const QLocale it(QLocale::Italian, QLocale::Italy);
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("Italian decimal comma") << it << u"q101/100.25;q102/145,25"_s << u"245,5"_s << QStringList{QString(), QString()};
        QTest::newRow("US decimal point") << us << u"q101/100.25;q102/145,25"_s << u"245.5"_s << QStringList{QString(), QString()};
        QTest::newRow("whole number") << it << u"q101/300;q3/40"_s << u"340"_s << QStringList{QString(), QString()};
        QTest::newRow("single precision sum") << it << u"q101/0.1;q102/0.2"_s << u"0,3"_s << QStringList{QString(), QString()};
        QTest::newRow("no rows") << it << QString() << u"0"_s << QStringList{};
    }
    void thickness()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, layers);
        QFETCH(QString, text);
        QFETCH(QStringList, codes);
        lx::Locale::setCurrent(locale);
        MemoryLayerRows rows = rowsOf(layers);
        LayerCalculation calc;
        calc.Redraw(rows);
        lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy));
        QCOMPARE(calc.Thickness(), text);
        QCOMPARE(calc.codes(), codes);
        QCOMPARE(calc.thicknesses().size(), rows.rowCount());
    }

    void sectionInput()
    {
        MemoryLayerRows rows;
        rows.appendRow({{u"CodMateriale"_s, lx::Variant(u"q4101"_s)}, {u"Disegno"_s, lx::Variant(u"A"_s)},
                        {u"Spessore"_s, lx::Variant(u"15,5"_s)}});
        rows.appendRow({{u"CodMateriale"_s, lx::Variant(u"q3"_s)}, {u"Disegno"_s, lx::Variant(u"M4"_s)},
                        {u"Spessore"_s, lx::Variant(40.0)}});
        rows.appendRow({{u"CodMateriale"_s, lx::Variant(u"qp101"_s)}, {u"Disegno"_s, lx::Variant::null()},
                        {u"Spessore"_s, lx::Variant::null()}});
        LayerCalculation calc;
        calc.Redraw(rows);
        QCOMPARE(calc.codes(), (QStringList{u"A"_s, u"M4"_s, QString()}));
        QCOMPARE(calc.thicknesses(), (QList<double>{15.5, 40.0, 0.0}));
        QCOMPARE(calc.ThicknessValue(), 55.5f);
    }

    void emptyRowsResetResults()
    {
        MemoryLayerRows rows = rowsOf(u"q101/50/1;qp101/0;q102/100/0.5"_s);
        LayerCalculation calc;
        calc.setStructType(LxKit::Pavimento);
        QVERIFY(calc.Redraw(rows));
        QVERIFY(calc.TrasmPannUp() > 0);
        MemoryLayerRows none;
        QVERIFY(!calc.Redraw(none));
        QCOMPARE(calc.Thickness(), u"0"_s);
        QCOMPARE(calc.Trasmittanza(), 0.0f);
        QCOMPARE(calc.TrasmPannUp(), 0.0f);
        QCOMPARE(calc.TrasmPannDown(), 0.0f);
        QCOMPARE(calc.MassaSup(), 0.0f);
    }

    void failingStepAsksAndGoesOn_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("failures");
        QTest::addColumn<double>("u");
        // Retry repeats the reading until it succeeds: the full result.
        QTest::newRow("retry") << 4 << 2 << 1 / (0.17 + 0.2 + 0.6);
        // Ignore goes on: the row that could not be read counts nothing.
        QTest::newRow("ignore") << 5 << 1 << 1 / (0.17 + 0.2);
        // Abort is not an answer of the editor's Error event: it goes on too.
        QTest::newRow("abort goes on") << 3 << 1 << 1 / (0.17 + 0.2);
    }
    void failingStepAsksAndGoesOn()
    {
        QFETCH(int, answer);
        QFETCH(int, failures);
        QFETCH(double, u);
        FlakyRows rows;
        rows.appendRow({{u"CodMateriale"_s, lx::Variant(u"q101"_s)}, {u"Spessore"_s, lx::Variant(100.0)},
                        {u"Conduttivita"_s, lx::Variant(0.5)}});
        rows.appendRow({{u"CodMateriale"_s, lx::Variant(u"q102"_s)}, {u"Spessore"_s, lx::Variant(300.0)},
                        {u"Conduttivita"_s, lx::Variant(0.5)}});
        LayerCalculation calc;
        QStringList routines;
        QList<int> numbers;
        calc.setAnswerProvider([&](const lx::Error &e, const QString &routine) {
            routines << routine;
            numbers << e.Number();
            return answer;
        });
        rows.failingRow = 2;
        rows.failuresLeft = failures;
        calc.VtiCalcolo(rows);
        QCOMPARE(routines.size(), failures);
        QCOMPARE(numbers, QList<int>(failures, 3021));
        for (const QString &routine : std::as_const(routines))
            QCOMPARE(routine, u"VtiStrato"_s);
        COMPARE4(calc.Trasmittanza(), u);
    }
};

QTEST_GUILESS_MAIN(tst_UValue)
#include "tst_uvalue.moc"
