// The series model: node arrays, attributes and their defaults, keys and the duplicate-key box,
// the current-series cache, and clearing.
#include "chart/dataserie.h"
#include "chart/ulxgrafico.h"
#include "platform/core/error.h"
#include "platform/host/messages.h"

#include <QApplication>
#include <QTest>

#include <functional>

Q_DECLARE_METATYPE(lx::Variant)

using namespace LxChart;
using namespace Qt::StringLiterals;

namespace {

// A node array in the host's form: second dimension over the nodes, first over X, Y, flag.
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

lx::Variant threeNodes()
{
    return nodes({{1, 2, true}, {2, 4, false}, {3, 1, true}});
}

int errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const lx::Error &e) {
        return e.Number();
    }
    return 0;
}

} // namespace

class tst_DataSerie : public QObject
{
    Q_OBJECT

private:
    lx::host::ScriptedMessageService m_boxes;
    lx::host::MessageService *m_previous = nullptr;

private Q_SLOTS:
    void init()
    {
        m_boxes.clear();
        m_previous = lx::host::setMessageService(&m_boxes);
    }
    void cleanup() { lx::host::setMessageService(m_previous); }

    void addingGivesKeysCountAndCurrent()
    {
        ulxGrafico chart;
        for (int i = 0; i < 3; ++i)
            chart.AddDataSerie(threeNodes());
        QCOMPARE(chart.DataSeriesCount(), 3);
        QCOMPARE(chart.CurrentDataSerie(), 3);
        QCOMPARE(chart.Series(1)->Key(), u"Data01"_s);
        QCOMPARE(chart.Series(3)->Key(), u"Data03"_s);
        QCOMPARE(chart.Series(2)->NumPoints(), 3);
    }

    void keysPastNinetyNine()
    {
        ulxGrafico chart;
        for (int i = 0; i < 100; ++i)
            chart.AddDataSerie(nodes({{0, 0, false}}));
        QCOMPARE(chart.Series(99)->Key(), u"Data99"_s);
        QCOMPARE(chart.Series(100)->Key(), u"Data100"_s);
    }

    void defaultsOfANewSeries()
    {
        ulxGrafico chart;
        chart.AddDataSerie(threeNodes());
        const DataSeriePtr s = chart.Series(1);
        QCOMPARE(s->Visible(), true);
        QCOMPARE(s->Histogram(), false);
        QCOMPARE(s->YBaseHist(), 0.0f);
        QCOMPARE(s->HistAutoFit(), true);
        QCOMPARE(s->HalfHistWidth(), 4);
        QCOMPARE(s->HistRatioWidth(), 1.0f);
        QCOMPARE(s->DataColor(), 255u);
        QCOMPARE(s->DataThickness(), 2);
        QCOMPARE(s->DataStyle(), 0);
        QCOMPARE(s->MarkersOn(), true);
        QCOMPARE(s->MarkersStyle(), emkCircle);
        QCOMPARE(s->MarkersSize(), 3);
        QCOMPARE(s->MarkersFill(), false);
        QCOMPARE(s->FilledUnderY(), false);
        QCOMPARE(s->FillColorUnderY(), 16777088u);
        QCOMPARE(s->LegendText(), u"Serie n. "_s);
        QCOMPARE(s->LegendTextVisible(), true);
    }

    void getDataReadsNodesAndZeroPicturePoints()
    {
        ulxGrafico chart;
        chart.AddDataSerie(threeNodes());
        QList<tNodePoint> n;
        QList<POINTAPI> pic{{7, 7}};
        chart.Series(1)->GetData(n, pic);
        QCOMPARE(n, (QList<tNodePoint>{{1, 2, true}, {2, 4, false}, {3, 1, true}}));
        QCOMPARE(pic, QList<POINTAPI>(3));
    }

    void setDataResetsAttributesButNotTheKey()
    {
        ulxGrafico chart;
        chart.AddDataSerie(threeNodes());
        const DataSeriePtr s = chart.Series(1);
        chart.SetKey(lx::Variant(std::int32_t(1)), u"portata"_s);
        s->setDataColor(0xFF0000);
        s->setLegendText(u"Portata"_s);
        s->setHistogram(true);
        s->SetData(nodes({{5, 5, false}}));
        QCOMPARE(s->DataColor(), 255u);
        QCOMPARE(s->LegendText(), u"Serie n. "_s);
        QCOMPARE(s->Histogram(), false);
        QCOMPARE(s->Key(), u"portata"_s);
        QCOMPARE(s->NumPoints(), 1);
    }

    void markerOperations()
    {
        ulxGrafico chart;
        chart.AddDataSerie(threeNodes());
        const DataSeriePtr s = chart.Series(1);
        QList<tNodePoint> n;
        QList<POINTAPI> pic;
        s->SetAllMarkers();
        s->GetData(n, pic);
        for (const tNodePoint &p : n)
            QVERIFY(p.blnVisibleMarker);
        s->ResetAllMarkers();
        s->GetData(n, pic);
        for (const tNodePoint &p : n)
            QVERIFY(!p.blnVisibleMarker);
    }

    void badNodeArrays_data()
    {
        QTest::addColumn<lx::Variant>("data");
        QTest::addColumn<int>("error");
        QTest::newRow("not an array") << lx::Variant(1.0) << 9;
        QTest::newRow("one dimension") << lx::Variant::list({lx::Variant(1.0), lx::Variant(2.0), lx::Variant(3.0)}) << 9;
        QTest::newRow("two components") << lx::Variant::array(lx::vbDouble, {{0, 1}, {0, 3}}) << 9;
        QTest::newRow("no nodes") << lx::Variant::array(lx::vbDouble, {{0, 2}, {0, -1}}) << 9;
        QTest::newRow("nodes from 1") << lx::Variant::array(lx::vbDouble, {{0, 2}, {1, 3}}) << 9;
        lx::Variant text = threeNodes();
        text.setAt({1, 1}, lx::Variant(u"alto"_s));
        QTest::newRow("text for a number") << text << 13;
        lx::Variant null = threeNodes();
        null.setAt({0, 2}, lx::Variant::null());
        QTest::newRow("Null for a number") << null << 94;
    }
    void badNodeArrays()
    {
        QFETCH(lx::Variant, data);
        QFETCH(int, error);
        ulxGrafico chart;
        chart.AddDataSerie(threeNodes());
        QCOMPARE(errorOf([&] { chart.AddDataSerie(data); }), error);
        // Nothing was added, and the existing series keeps its data.
        QCOMPARE(chart.DataSeriesCount(), 1);
        QCOMPARE(errorOf([&] { chart.Series(1)->SetData(data); }), error);
        QCOMPARE(chart.Series(1)->NumPoints(), 3);
    }

    void duplicateKeysShowTheBox_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("duplicate");
        QTest::newRow("another series' key") << 2 << u"Data01"_s << true;
        QTest::newRow("the series' own key") << 1 << u"Data01"_s << true;
        QTest::newRow("differs in case only") << 1 << u"data02"_s << false;
        QTest::newRow("new key") << 2 << u"ritorno"_s << false;
        QTest::newRow("blank key") << 2 << u" "_s << false;
    }
    void duplicateKeysShowTheBox()
    {
        QFETCH(int, target);
        QFETCH(QString, key);
        QFETCH(bool, duplicate);
        ulxGrafico chart;
        chart.AddDataSerie(threeNodes());
        chart.AddDataSerie(threeNodes());
        const QString before = chart.Series(std::int16_t(target))->Key();
        chart.SetKey(lx::Variant(std::int32_t(target)), key);
        if (duplicate) {
            QCOMPARE(m_boxes.records().size(), 1);
            const lx::host::MessageRequest &box = m_boxes.records().first().request;
            QCOMPARE(box.text, u"Chiave duplicata"_s);
            QCOMPARE(box.title, u"LxChart"_s);
            QCOMPARE(box.buttons, lx::host::Buttons::Ok);
            QCOMPARE(chart.Series(std::int16_t(target))->Key(), before);
        } else {
            QVERIFY(m_boxes.records().isEmpty());
            QCOMPARE(chart.Series(std::int16_t(target))->Key(), key);
        }
    }

    void lookupByKey()
    {
        ulxGrafico chart;
        chart.AddDataSerie(threeNodes());
        chart.AddDataSerie(threeNodes());
        QCOMPARE(chart.GetIndexDataSerie(u"Data02"_s), 2);
        QCOMPARE(chart.GetIndexDataSerie(u"DATA02"_s), 0);
        QCOMPARE(chart.GetIndexDataSerie(u"nessuna"_s), 0);
    }

    void indexErrors()
    {
        ulxGrafico chart;
        chart.AddDataSerie(threeNodes());
        QCOMPARE(errorOf([&] { (void)chart.Series(2); }), 9);
        QCOMPARE(errorOf([&] { (void)chart.Series(0); }), 9);
        QCOMPARE(errorOf([&] { chart.SetCurrDataSerie(5); }), 9);
        QCOMPARE(errorOf([&] { chart.SetKey(lx::Variant(std::int32_t(4)), u"nuova"_s); }), 9);
        chart.Series(1)->setHalfHistWidth(40000);
        QCOMPARE(errorOf([&] { chart.SetCurrDataSerie(1); }), 6);
        QCOMPARE(chart.CurrentDataSerie(), 1);
    }

    void clearingReleasesEverything()
    {
        ulxGrafico chart;
        chart.AddDataSerie(threeNodes());
        chart.AddDataSerie(threeNodes());
        const DataSeriePtr kept = chart.Series(2);
        chart.ClearData();
        QCOMPARE(chart.DataSeriesCount(), 0);
        QCOMPARE(chart.CurrentDataSerie(), 0);
        QCOMPARE(chart.GetIndexDataSerie(u"Data01"_s), 0);
        QCOMPARE(kept->Key(), u"Data02"_s);      // the host's reference stays valid
        QCOMPARE(kept->NumPoints(), 3);
        chart.AddDataSerie(threeNodes());
        QCOMPARE(chart.Series(1)->Key(), u"Data01"_s);
    }

    // Autoscale over one series reads the cache: a change after SetCurrDataSerie is not seen
    // until the series is made current again.
    void autoscaleReadsTheCurrentSeriesCache()
    {
        ulxGrafico chart;
        chart.resize(400, 300);
        chart.setAutoscaleRedraw(false);
        chart.AddDataSerie(nodes({{2, 0, false}, {4, 1, false}}));
        chart.Series(1)->SetData(nodes({{20, 0, false}, {40, 1, false}}));
        chart.SetAutoScaleX(false, true, 0);
        QCOMPARE(chart.StartX(), 2.0f);
        QCOMPARE(chart.EndX(), 4.0f);
        chart.SetCurrDataSerie(1);
        chart.SetAutoScaleX(false, true, 0);
        QCOMPARE(chart.StartX(), 20.0f);
        QCOMPARE(chart.EndX(), 40.0f);
    }
};

QTEST_MAIN(tst_DataSerie)
#include "tst_dataserie.moc"
