// Redraw of a chart with one line series of 1 000 000 nodes (and of 100 000 nodes with
// markers) on an 800 x 600 surface, beside QCustomPlot replotting the same data at the same size
// without antialiasing, and beside Qt Charts rendering the 1 000 000-node line into an image.
// Before timing, the picture is checked against the drawing of every segment (and every marker)
// one by one. --ratios prints only the side-by-side ratios (bench/common/sidebyside.h), and for
// reference the frame drawn afresh at every redraw (the chart keeps it when nothing in it changed).

// QCustomPlot's header iterates with Qt's foreach: it is included first, with the macro allowed.
#undef QT_NO_FOREACH
#include <qcustomplot.h>

#include "bench/common/sidebyside.h"
#include "chart/dataserie.h"
#include "chart/ulxgrafico.h"
#include "platform/gfx/surface.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int Width = 800;
constexpr int Height = 600;

struct Data
{
    QVector<double> x;
    QVector<double> y;
};

// A smooth curve with a little deterministic noise over 0..10.
Data makeData(int n)
{
    Data d;
    d.x.resize(n);
    d.y.resize(n);
    std::uint32_t state = 12345;
    for (int i = 0; i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        const double noise = (state >> 8) / double(1u << 24) - 0.5;
        d.x[i] = 10.0 * i / n;
        d.y[i] = 5.0 + 3.5 * std::sin(d.x[i] * 1.7) + 0.6 * noise;
    }
    return d;
}

std::unique_ptr<LxChart::ulxGrafico> makeChart(const Data &d, bool markers)
{
    auto chart = std::make_unique<LxChart::ulxGrafico>();
    chart->resize(Width, Height);
    QList<LxChart::tNodePoint> nodes(d.x.size());
    for (qsizetype i = 0; i < d.x.size(); ++i)
        nodes[i] = {d.x[i], d.y[i], markers};
    chart->AddDataSerie(nodes);
    const LxChart::DataSeriePtr s = chart->Series(1);
    s->setDataThickness(1);
    s->setMarkersOn(markers);
    chart->show();
    QApplication::processEvents();
    return chart;
}

std::unique_ptr<QCustomPlot> makePlot(const Data &d, bool markers)
{
    auto plot = std::make_unique<QCustomPlot>();
    plot->resize(Width, Height);
    plot->setNotAntialiasedElements(QCP::aeAll);
    plot->addGraph();
    plot->graph(0)->setData(d.x, d.y, true);
    plot->graph(0)->setPen(QPen(Qt::red, 1));
    if (markers)
        plot->graph(0)->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, Qt::red, Qt::white, 7));
    plot->xAxis->setRange(0, 10);
    plot->yAxis->setRange(0, 10);
    plot->show();
    QApplication::processEvents();
    return plot;
}

// Qt Charts showing the same line, without antialiasing, rendered into an image of the same size.
struct QtChartsPlot
{
    explicit QtChartsPlot(const Data &d)
    {
        auto *series = new QLineSeries;
        QList<QPointF> points(d.x.size());
        for (qsizetype i = 0; i < d.x.size(); ++i)
            points[i] = QPointF(d.x[i], d.y[i]);
        series->replace(points);
        series->setPen(QPen(Qt::red, 1));
        chart = new QChart;
        chart->addSeries(series);
        auto *ax = new QValueAxis;
        auto *ay = new QValueAxis;
        ax->setRange(0, 10);
        ay->setRange(0, 10);
        chart->addAxis(ax, Qt::AlignBottom);
        chart->addAxis(ay, Qt::AlignLeft);
        series->attachAxis(ax);
        series->attachAxis(ay);
        chart->setTitle(QStringLiteral("Titolo del grafico"));
        view = std::make_unique<QChartView>(chart);
        view->setRenderHint(QPainter::Antialiasing, false);
        view->resize(Width, Height);
        view->show();
        QApplication::processEvents();
    }
    void render()
    {
        QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        view->render(&p);
    }
    QChart *chart = nullptr;
    std::unique_ptr<QChartView> view;
};

// Whether the chart's picture is the frame plus every segment and marker drawn one by one.
bool sameAsEverySegment(LxChart::ulxGrafico &chart, bool markers)
{
    const LxChart::DataSeriePtr s = chart.Series(1);
    s->setVisible(false);
    chart.Redraw();
    const QImage frame = chart.hdc()->image().copy();
    s->setVisible(true);
    chart.Redraw();
    QList<LxChart::tNodePoint> n;
    QList<LxChart::POINTAPI> p;
    s->GetData(n, p);
    lx::gfx::Surface ref(Width, Height);
    ref.setPicture(frame);
    const LxChart::RECT r = chart.scale().plot;
    ref.setClipRect(QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)));
    for (qsizetype i = 0; i + 1 < p.size(); ++i)
        ref.Line(p[i].x, p[i].y, p[i + 1].x, p[i + 1].y, s->DataColor());
    if (markers) {
        ref.setFillStyle(lx::gfx::vbFSSolid);
        ref.setFillColor(0xFFFFFF);
        for (qsizetype i = 0; i < p.size(); ++i)
            ref.Circle(p[i].x, p[i].y, s->MarkersSize(), s->DataColor());
        ref.setFillStyle(lx::gfx::vbFSTransparent);
    }
    ref.resetClip();
    ref.Line(r.Left, r.Top, r.Right, r.Bottom, 0, lx::gfx::LineShape::Box);
    return ref.image() == chart.hdc()->image();
}

struct Case
{
    Data data;
    std::unique_ptr<LxChart::ulxGrafico> chart;
    std::unique_ptr<QCustomPlot> plot;
};

std::map<std::string, Case> &cases()
{
    static std::map<std::string, Case> c;
    return c;
}

void BM_LxChart_Redraw(benchmark::State &state, const std::string &name)
{
    LxChart::ulxGrafico &chart = *cases().at(name).chart;
    for (auto _ : state)
        chart.Redraw();
    state.SetItemsProcessed(state.iterations() * cases().at(name).data.x.size());
}

// The frame drawn afresh at every redraw: a title that alternates between two texts.
void BM_LxChart_RedrawChangedFrame(benchmark::State &state)
{
    LxChart::ulxGrafico &chart = *cases().at("frame_only").chart;
    bool other = false;
    for (auto _ : state) {
        other = !other;
        chart.setTitleText(other ? QStringLiteral("Titolo del grafico.") : QStringLiteral("Titolo del grafico"));
        chart.Redraw();
    }
}

void BM_QCustomPlot_Replot(benchmark::State &state, const std::string &name)
{
    QCustomPlot &plot = *cases().at(name).plot;
    for (auto _ : state)
        plot.replot(QCustomPlot::rpImmediateRefresh);
    state.SetItemsProcessed(state.iterations() * cases().at(name).data.x.size());
}

// Keeps each run's time per iteration, to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    const struct
    {
        const char *name;
        int nodes;
        bool markers;
    } setups[] = {{"line_1M", 1000000, false}, {"markers_100k", 100000, true},
                  {"frame_only", 2, false}};   // the cost of everything but the data
    for (const auto &s : setups) {
        Case c;
        c.data = makeData(s.nodes);
        c.chart = makeChart(c.data, s.markers);
        c.plot = makePlot(c.data, s.markers);
        const bool same = sameAsEverySegment(*c.chart, s.markers);
        std::printf("%s: picture identical to drawing every segment%s: %s\n", s.name,
                    s.markers ? " and marker" : "", same ? "yes" : "NO");
        cases().emplace(s.name, std::move(c));
        benchmark::RegisterBenchmark((std::string("LxChart_Redraw/") + s.name).c_str(), BM_LxChart_Redraw, std::string(s.name))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("QCustomPlot_Replot/") + s.name).c_str(), BM_QCustomPlot_Replot, std::string(s.name))
            ->Unit(benchmark::kMillisecond);
    }

    if (lxbench::ratiosOnly(argc, argv)) {
        const int rounds = lxbench::rounds(11);
        const struct
        {
            const char *ratio;
            const char *setup;
        } pairs[] = {{"chart_line_1M/qcustomplot", "line_1M"},
                     {"chart_markers_100k/qcustomplot", "markers_100k"},
                     {"chart_frame/qcustomplot", "frame_only"}};
        for (const auto &p : pairs) {
            Case &c = cases().at(p.setup);
            lxbench::printRatio(p.ratio,
                                lxbench::sideBySide([&] { c.chart->Redraw(); },
                                                    [&] { c.plot->replot(QCustomPlot::rpImmediateRefresh); }, rounds),
                                1.0);
        }
        // The frame is kept between redraws when nothing it shows changed: for reference, the
        // frame drawn afresh each time (a title that alternates between two texts), printed
        // apart from the ratios that scripts/bench collects.
        {
            Case &c = cases().at("frame_only");
            bool other = false;
            const lxbench::SideBySide drawn = lxbench::sideBySide(
                [&] {
                    other = !other;
                    c.chart->setTitleText(other ? QStringLiteral("Titolo del grafico.")
                                                : QStringLiteral("Titolo del grafico"));
                    c.chart->Redraw();
                },
                [&] { c.plot->replot(QCustomPlot::rpImmediateRefresh); }, rounds);
            lxbench::printInfo("chart_frame_drawn/qcustomplot", drawn, "frame drawn afresh at every redraw");
        }
        QtChartsPlot qtCharts(cases().at("line_1M").data);
        LxChart::ulxGrafico &chart = *cases().at("line_1M").chart;
        lxbench::printRatio("chart_line_1M/qtcharts",
                            lxbench::sideBySide([&] { chart.Redraw(); }, [&] { qtCharts.render(); }, rounds), 1.0);
        cases().clear();
        return 0;
    }

    // Owned here, so that it goes before the application does.
    auto qtCharts = std::make_unique<QtChartsPlot>(cases().at("line_1M").data);
    QtChartsPlot *qtChartsPlot = qtCharts.get();
    benchmark::RegisterBenchmark("QtCharts_Render/line_1M", [qtChartsPlot](benchmark::State &state) {
        for (auto _ : state)
            qtChartsPlot->render();
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LxChart_Redraw/frame_drawn", BM_LxChart_RedrawChangedFrame)
        ->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto &s : setups) {
        const auto ours = reporter.times.find(std::string("LxChart_Redraw/") + s.name);
        const auto peer = reporter.times.find(std::string("QCustomPlot_Replot/") + s.name);
        if (ours != reporter.times.end() && peer != reporter.times.end() && ours->second > 0)
            std::printf("%s: QCustomPlot time / LxChart time = %.2f (at least 1 is the target)\n", s.name,
                        peer->second / ours->second);
    }
    cases().clear();
    qtCharts.reset();
    benchmark::Shutdown();
    return 0;
}
