// Saved properties: keys, order, stored forms and defaults, reading back through the setters,
// round trips through memory and file bags, and properties by name.
#include "chart/chartproperties.h"
#include "chart/ulxgrafico.h"
#include "platform/core/error.h"
#include "platform/core/locale.h"
#include "platform/host/propertybag.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace LxChart;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(lx::Variant)

class tst_ChartProperties : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy)); }

    void savedKeysInOrder()
    {
        QStringList saved;
        for (const PropertyInfo &p : chartProperties())
            if (p.saved)
                saved << p.name;
        QCOMPARE(saved.size(), 85);
        QCOMPARE(saved.mid(0, 10), (QStringList{u"LogAxisX"_s, u"LogAxisY"_s, u"LeftBorder"_s, u"TopBorder"_s,
                                               u"RightBorder"_s, u"BottomBorder"_s, u"StartX"_s, u"EndX"_s,
                                               u"StartY"_s, u"EndY"_s}));
        QCOMPARE(saved.indexOf(u"CrossHairOn"_s), saved.indexOf(u"AxisLabelYColor"_s) + 1);
        QCOMPARE(saved.indexOf(u"MinGridX"_s), saved.indexOf(u"GridStyle"_s) + 1);
        QCOMPARE(saved.last(), u"ToolTipOverArea"_s);
        for (const QString &notSaved : {u"EnableCoordTrap"_s, u"GridXOnValues"_s, u"UserLabelGridYOn"_s})
            QVERIFY(!saved.contains(notSaved));
    }

    void newControlWritesNothingButEndY()
    {
        // Every initial value equals its saved default except EndY (10 against 0).
        ulxGrafico chart;
        lx::host::MemoryPropertyBag bag;
        chart.WriteProperties(bag);
        QCOMPARE(bag.names(), QStringList{u"EndY"_s});
        QCOMPARE(bag.readProperty(u"EndY"_s), lx::Variant(u"10"_s));
    }

    void storedForms_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<lx::Variant>("value");
        QTest::addColumn<lx::Variant>("stored");
        QTest::newRow("single as text with a point") << u"StartX"_s << lx::Variant(2.5f) << lx::Variant(u"2.5"_s);
        QTest::newRow("negative single") << u"AxisXAtY"_s << lx::Variant(-0.125f) << lx::Variant(u"-0.125"_s);
        QTest::newRow("boolean") << u"LogAxisY"_s << lx::Variant(true) << lx::Variant(true);
        QTest::newRow("32-bit integer") << u"LeftBorder"_s << lx::Variant(std::int32_t(75)) << lx::Variant(std::int32_t(75));
        QTest::newRow("16-bit integer") << u"GridStyle"_s << lx::Variant(std::int16_t(2)) << lx::Variant(std::int16_t(2));
        QTest::newRow("colour as 32-bit integer") << u"TitleColor"_s << lx::Variant(std::int32_t(0x00FF00)) << lx::Variant(std::int32_t(0x00FF00));
        QTest::newRow("system colour keeps its bits") << u"GridColor"_s << lx::Variant(2147483663.0) << lx::Variant(std::int32_t(0x8000000F));
        QTest::newRow("alignment as 32-bit integer") << u"LegendAlign"_s << lx::Variant(std::int32_t(0)) << lx::Variant(std::int32_t(0));
        QTest::newRow("text") << u"TitleText"_s << lx::Variant(u"Portata"_s) << lx::Variant(u"Portata"_s);
    }
    void storedForms()
    {
        QFETCH(QString, name);
        QFETCH(lx::Variant, value);
        QFETCH(lx::Variant, stored);
        ulxGrafico chart;
        setChartProperty(chart, name, value);
        lx::host::MemoryPropertyBag bag;
        chart.WriteProperties(bag);
        QVERIFY(bag.contains(name));
        QCOMPARE(bag.readProperty(name), stored);
        // Back on a new control through the setters.
        ulxGrafico other;
        other.ReadProperties(bag);
        QCOMPARE(getChartProperty(other, name), getChartProperty(chart, name));
    }

    void singlesReadBackUnderACommaLocale()
    {
        lx::Locale::setCurrent(QLocale(QLocale::German, QLocale::Germany));
        ulxGrafico chart;
        chart.setStartX(2.5f);
        chart.setEndX(7.5f);
        lx::host::MemoryPropertyBag bag;
        chart.WriteProperties(bag);
        QCOMPARE(bag.readProperty(u"StartX"_s), lx::Variant(u"2.5"_s));
        ulxGrafico other;
        other.ReadProperties(bag);
        QCOMPARE(other.StartX(), 2.5f);
        QCOMPARE(other.EndX(), 7.5f);
    }

    void missingKeysGiveTheSavedDefaults()
    {
        ulxGrafico chart;
        chart.resize(400, 300);
        chart.setTitleText(u"Vecchio"_s);
        lx::host::MemoryPropertyBag empty;
        chart.ReadProperties(empty);
        QCOMPARE(chart.EndY(), 0.0f);            // not the initial 10
        QVERIFY(!chart.scale().valid);
        QCOMPARE(chart.TitleText(), u"Titolo del grafico"_s);
    }

    void readingAppliesSetterSideEffects()
    {
        lx::host::MemoryPropertyBag bag;
        bag.writeProperty(u"AngleLabelX"_s, lx::Variant(u"-90"_s));
        bag.writeProperty(u"StartX"_s, lx::Variant(u"2"_s));
        bag.writeProperty(u"EndX"_s, lx::Variant(u"8"_s));
        bag.writeProperty(u"MaxGridX"_s, lx::Variant(u"6.5abc"_s));   // reading stops at "a"
        bag.writeProperty(u"EndY"_s, lx::Variant(u"10"_s));
        bag.writeProperty(u"RightBorder"_s, lx::Variant(std::int32_t(40)));
        ulxGrafico chart;
        chart.resize(400, 300);
        chart.ReadProperties(bag);
        QCOMPARE(chart.AngleLabelX(), 270.0f);
        QCOMPARE(chart.StartX(), 2.0f);
        QCOMPARE(chart.MinGridX(), 0.0f);      // MinGridX's own key (missing: 0) comes later
        QCOMPARE(chart.MaxGridX(), 6.5f);
        QCOMPARE(chart.scale().plot.Right, 400 - 40 - 5);
        QVERIFY(chart.scale().valid);
    }

    void roundTripOfEveryProperty()
    {
        ulxGrafico chart;
        chart.setShadow(true);
        chart.setAutoscaleRedraw(false);
        chart.setLogAxisX(true);
        chart.setStartX(0.1f);
        chart.setEndX(1000);
        chart.setMinGridX(0.5f);
        chart.setGridStyle(4);
        chart.setLabelsFont(u"Liberation Sans"_s);
        chart.setToolTipSuffixY(u" m³/h"_s);
        chart.setToolTipBackColor(0x00C0FFFF);
        chart.setAxisLabelYAlign(ealRight);
        chart.setCrossHairOn(true);
        chart.setToolTipOverArea(true);
        chart.setEnableCoordTrap(true);     // not saved
        QTemporaryDir dir;
        const QString path = dir.filePath(u"grafico.props"_s);
        lx::host::FilePropertyBag out(path);
        chart.WriteProperties(out);
        QVERIFY(out.save());
        lx::host::FilePropertyBag in(path);
        QVERIFY(in.load());
        ulxGrafico other;
        other.ReadProperties(in);
        for (const PropertyInfo &p : chartProperties()) {
            if (!p.saved)
                continue;
            QCOMPARE(getChartProperty(other, p.name), getChartProperty(chart, p.name));
        }
        QCOMPARE(other.AutoscaleRedraw(), false);
        QCOMPARE(other.EnableCoordTrap(), false);
    }

    void badValuesInTheBagDoNotStopTheRest()
    {
        lx::host::MemoryPropertyBag bag;
        bag.writeProperty(u"GridStyle"_s, lx::Variant(std::int32_t(9)));
        bag.writeProperty(u"TitleText"_s, lx::Variant(u"Letto"_s));
        ulxGrafico chart;
        try {
            chart.ReadProperties(bag);
            QFAIL("no error");
        } catch (const lx::Error &e) {
            QCOMPARE(e.Number(), 380);
            QVERIFY(e.Description().startsWith(u"GridStyle"_s));
        }
        QCOMPARE(chart.GridStyle(), 0);
        QCOMPARE(chart.TitleText(), u"Letto"_s);
    }

    void byNameErrors_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("write");
        QTest::addColumn<int>("error");
        QTest::newRow("unknown") << u"Colore"_s << false << 438;
        QTest::newRow("write-only read") << u"GridXOnValues"_s << false << 394;
        QTest::newRow("read-only write") << u"ControlWidth"_s << true << 383;
        QTest::newRow("value that does not convert") << u"LeftBorder"_s << true << 13;
    }
    void byNameErrors()
    {
        QFETCH(QString, name);
        QFETCH(bool, write);
        QFETCH(int, error);
        ulxGrafico chart;
        try {
            if (write)
                setChartProperty(chart, name, lx::Variant(u"largo"_s));
            else
                (void)getChartProperty(chart, name);
            QFAIL("no error");
        } catch (const lx::Error &e) {
            QCOMPARE(e.Number(), error);
        }
        QCOMPARE(chart.LeftBorder(), 60);
    }

    void byNameIgnoresCase()
    {
        ulxGrafico chart;
        setChartProperty(chart, u"titletext"_s, lx::Variant(u"Abc"_s));
        QCOMPARE(getChartProperty(chart, u"TITLETEXT"_s), lx::Variant(u"Abc"_s));
    }
};

QTEST_MAIN(tst_ChartProperties)
#include "tst_chartproperties.moc"
