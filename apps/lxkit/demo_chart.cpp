// lxkit demo, the chart: the transmittance of a wall against the thickness of its insulation for
// two insulating materials, with the limit value, and the monthly degree days as bars.
#include "cli.h"

#include "chart/ulxgrafico.h"
#include "platform/core/error.h"
#include "platform/gfx/surface.h"

#include <QDir>

#include <cstdio>

namespace lxkit {

namespace {

// Nodes from (x, y) pairs, a marker on every other node.
lx::Variant nodeArray(const QList<std::pair<double, double>> &points)
{
    lx::Variant a = lx::Variant::array(lx::vbVariant, {{0, 2}, {0, int(points.size()) - 1}});
    for (int i = 0; i < points.size(); ++i) {
        a.setAt({0, i}, lx::Variant(points[i].first));
        a.setAt({1, i}, lx::Variant(points[i].second));
        a.setAt({2, i}, lx::Variant(i % 2 == 0));
    }
    return a;
}

void save(LxChart::ulxGrafico &chart, const QString &path)
{
    writePngFile(chart.hdc()->image(), path);
}

} // namespace

QString demoChart(const QString &outDir)
{
    // A masonry wall (R = 0.50 m²K/W, surface resistances 0.13 and 0.04) with insulation from
    // 0 to 20 cm (EN ISO 6946).
    LxChart::ulxGrafico chart;
    chart.resize(800, 500);
    chart.setTitleText(QStringLiteral("Trasmittanza della parete"));
    chart.setAxisLabelX(QStringLiteral("Spessore dell'isolante [cm]"));
    chart.setAxisLabelY(QStringLiteral("U [W/m²K]"));
    chart.setFormatLabelX(QStringLiteral("0"));
    chart.setAngleLabelX(0);
    chart.setLeftBorder(70);
    chart.setGridFillGradient(true);
    chart.setGridBackColor(0xFFFFFF);
    chart.setGridBackColor2(0xF0E0D0);
    chart.setNumStepMinorGridY(2);
    chart.setLegendOn(true);
    chart.setLegendAlign(LxChart::ealCenter);
    chart.setLegendBottomBorder(2);
    chart.setAutoscaleRedraw(false);
    chart.setStartX(0);
    chart.setEndX(20);
    chart.setNumStepGridX(10);

    const struct
    {
        double lambda;
        const char *name;
        quint32 color;
        LxChart::emkMarkerStyle marker;
    } materials[] = {
        {0.031, "EPS con grafite (0,031 W/mK)", 0xC04000, LxChart::emkCircle},
        {0.040, "Lana di roccia (0,040 W/mK)", 0x0060C0, LxChart::emkSquare},
    };
    for (const auto &m : materials) {
        QList<std::pair<double, double>> points;
        for (int cm = 0; cm <= 20; ++cm)
            points.append({cm, 1.0 / (0.13 + 0.04 + 0.50 + cm / 100.0 / m.lambda)});
        chart.AddDataSerie(nodeArray(points));
        const LxChart::DataSeriePtr s = chart.Series(std::int16_t(chart.DataSeriesCount()));
        s->setDataColor(m.color);
        s->setMarkersStyle(m.marker);
        s->setMarkersFill(true);
        s->setLegendText(QString::fromUtf8(m.name));
    }
    chart.AddDataSerie(nodeArray({{0, 0.28}, {20, 0.28}}));
    const LxChart::DataSeriePtr limit = chart.Series(std::int16_t(chart.DataSeriesCount()));
    limit->setDataColor(0x0000C0);
    limit->setDataThickness(1);
    limit->setDataStyle(1);
    limit->setMarkersOn(false);
    limit->setLegendText(QStringLiteral("Limite 0,28 W/m²K"));
    chart.SetAutoScaleY(true, false, 2);
    chart.setStartY(0);
    chart.setMinGridY(0);
    chart.Redraw();
    const QString path = QDir(outDir).filePath(QStringLiteral("grafico.png"));
    save(chart, path);

    // Monthly degree days of a site in climatic zone E, as bars over the heating season.
    LxChart::ulxGrafico bars;
    bars.resize(800, 450);
    bars.setTitleText(QStringLiteral("Gradi giorno mensili"));
    bars.setAxisLabelX(QStringLiteral("Mese"));
    bars.setAxisLabelY(QStringLiteral("GG"));
    bars.setStartX(0.5f);
    bars.setEndX(12.5f);
    bars.setGridXOnValues(true);
    bars.setUserLabelGridXOn(true);
    std::vector<lx::Variant> ticks;
    std::vector<lx::Variant> names;
    const char *months[] = {"gen", "feb", "mar", "apr", "mag", "giu", "lug", "ago", "set", "ott", "nov", "dic"};
    for (int i = 1; i <= 12; ++i) {
        ticks.push_back(lx::Variant(double(i)));
        names.push_back(lx::Variant(QString::fromLatin1(months[i - 1])));
    }
    bars.SetValuesXGrid(lx::Variant::list(ticks));
    bars.SetUserLabelGridX(lx::Variant::list(names));
    bars.setAngleLabelX(0);
    bars.setStartY(0);
    bars.setEndY(500);
    bars.setFormatLabelY(QStringLiteral("0"));
    bars.setNumStepGridY(5);
    bars.setMinGridX(1);
    bars.setMaxGridX(12);
    const double degreeDays[] = {480, 400, 330, 200, 60, 0, 0, 0, 30, 170, 320, 450};
    QList<std::pair<double, double>> monthly;
    for (int i = 0; i < 12; ++i)
        monthly.append({i + 1.0, degreeDays[i]});
    bars.AddDataSerie(nodeArray(monthly));
    const LxChart::DataSeriePtr h = bars.Series(1);
    h->setHistogram(true);
    h->setHistRatioWidth(0.7f);
    h->setDataColor(0x804000);
    h->setFillColorUnderY(0xE0B080);
    h->setMarkersOn(false);
    bars.Redraw();
    const QString barsPath = QDir(outDir).filePath(QStringLiteral("grafico_gradi_giorno.png"));
    save(bars, barsPath);
    std::printf("%s, %s: grafici\n", path.toUtf8().constData(), barsPath.toUtf8().constData());
    return path;
}

} // namespace lxkit
