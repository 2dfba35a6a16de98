// lxstudio, the chart page: the transmittance of a masonry wall against the thickness of its
// insulation (EN ISO 6946) for two insulating materials and the limit value, with the pointer's
// interaction (crosshair, tips on the nodes, series picked by a click).
#include "pages.h"

#include "chart/ulxgrafico.h"
#include "platform/core/format.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace lxstudio {

namespace {

// The chart's node array: x, y and a marker flag (every node marked) per column.
lx::Variant nodes(const QList<QPointF> &points)
{
    lx::Variant a = lx::Variant::array(lx::vbVariant, {{0, 2}, {0, int(points.size()) - 1}});
    for (int i = 0; i < points.size(); ++i) {
        a.setAt({0, i}, lx::Variant(points[i].x()));
        a.setAt({1, i}, lx::Variant(points[i].y()));
        a.setAt({2, i}, lx::Variant(true));
    }
    return a;
}

void addSerie(LxChart::ulxGrafico &chart, const QList<QPointF> &points, quint32 color, const QString &legend)
{
    chart.AddDataSerie(nodes(points));
    const LxChart::DataSeriePtr s = chart.Series(std::int16_t(chart.DataSeriesCount()));
    s->setDataColor(color);
    s->setLegendText(legend);
}

// The chart draws on Redraw only: a host redraws it at its new size.
class RedrawOnResize : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Queued: the filter sees the event before the chart takes its new size.
        if (event->type() == QEvent::Resize) {
            auto *chart = static_cast<LxChart::ulxGrafico *>(watched);
            QMetaObject::invokeMethod(chart, [chart] { chart->Redraw(); }, Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

QWidget *createChartPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *chart = new LxChart::ulxGrafico;
    chart->setObjectName(QStringLiteral("grafico"));
    auto *pointer = new QLabel(QStringLiteral("Muovere il puntatore sul grafico; un clic su una curva la seleziona."));
    pointer->setObjectName(QStringLiteral("puntatore"));
    layout->addWidget(chart, 1);
    layout->addWidget(pointer);

    chart->resize(800, 520);
    chart->setTitleText(QStringLiteral("Trasmittanza della parete"));
    chart->setAxisLabelX(QStringLiteral("Spessore dell'isolante [cm]"));
    chart->setAxisLabelY(QStringLiteral("U [W/m²K]"));
    chart->setFormatLabelX(QStringLiteral("0"));
    chart->setAngleLabelX(0);
    chart->setLeftBorder(70);
    chart->setLegendOn(true);
    chart->setLegendAlign(LxChart::ealCenter);
    chart->setAutoscaleRedraw(false);
    chart->setStartX(0);
    chart->setEndX(20);
    chart->setNumStepGridX(10);
    chart->setCrossHairOn(true);
    chart->setEnableCoordTrap(true);
    chart->setToolTipOnNodes(true);
    chart->setToolTipFormatX(QStringLiteral("0"));
    chart->setToolTipFormatY(QStringLiteral("0.000"));
    chart->setToolTipSuffixX(QStringLiteral(" cm"));
    chart->setToolTipSuffixY(QStringLiteral(" W/m²K"));

    // Masonry of R = 0.50 m²K/W with the surface resistances 0.13 and 0.04 m²K/W, plus the
    // insulation's d / lambda.
    const struct
    {
        double lambda;
        quint32 color;
        const char *name;
    } materials[] = {{0.031, 0xC04000, "EPS con grafite (0,031 W/mK)"}, {0.040, 0x0060C0, "Lana di roccia (0,040 W/mK)"}};
    for (const auto &m : materials) {
        QList<QPointF> points;
        for (int cm = 0; cm <= 20; ++cm)
            points.append(QPointF(cm, 1.0 / (0.13 + 0.04 + 0.50 + cm / 100.0 / m.lambda)));
        addSerie(*chart, points, m.color, QString::fromUtf8(m.name));
    }
    addSerie(*chart, {QPointF(0, 0.28), QPointF(20, 0.28)}, 0x0000C0, QStringLiteral("Limite 0,28 W/m²K"));
    chart->SetAutoScaleY(true, false, 2);
    chart->setStartY(0);
    chart->setMinGridY(0);
    chart->Redraw();

    QObject::connect(chart, &LxChart::ulxGrafico::MouseMove, pointer, [chart, pointer] {
        pointer->setText(QStringLiteral("Puntatore: spessore %1 cm, U %2 W/m²K")
                             .arg(lx::format(lx::Variant(chart->CurrentX()), QStringLiteral("0.0")),
                                  lx::format(lx::Variant(chart->CurrentY()), QStringLiteral("0.000"))));
    });
    QObject::connect(chart, &LxChart::ulxGrafico::OnSerieSelect, pointer, [chart, pointer](qint32 &serie) {
        if (serie < 1) {
            pointer->setText(QStringLiteral("Nessuna curva selezionata"));
            return;
        }
        const QString legend = chart->Series(std::int16_t(serie))->LegendText();
        pointer->setText(QStringLiteral("Curva selezionata: %1 (%2)").arg(serie).arg(legend));
    });
    chart->installEventFilter(new RedrawOnResize(chart));
    return page;
}

} // namespace lxstudio
