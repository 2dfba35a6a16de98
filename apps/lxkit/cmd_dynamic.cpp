// lxkit dynamic and lxkit glaser: the dynamic thermal characteristics (EN ISO 13786) and the
// monthly interstitial-condensation check (EN ISO 13788) of one layered structure, read from a
// job database's layer table or from a CSV file; the Glaser diagram and the temperature profile
// of one month drawn with the chart control.
#include "cli.h"
#include "datafolders.h"
#include "layerjob.h"
#include "study.h"

#include "chart/ulxgrafico.h"
#include "kit/layers/condensation.h"
#include "kit/layers/dynamic.h"
#include "platform/core/error.h"
#include "platform/db/engine.h"
#include "platform/gfx/surface.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <cmath>
#include <cstdio>

namespace lxkit {

namespace {

// Reads and checks the rows of the structure and runs the calculation.
void loadStructure(const LayerSource &source, LxKit::MemoryLayerRows &rows, LxKit::LayerCalculation &calc)
{
    // The structure type and the external flag are set before Redraw, which computes from the
    // loaded rows.
    source.load(rows);
    calc.setStructType(source.structType);
    calc.setExternal(!source.internal);
    calc.Redraw(rows);
}

// Converts a vector to a JSON array in the same order.
QJsonArray numbers(const std::vector<double> &values)
{
    QJsonArray a;
    for (const double v : values)
        a.append(v);
    return a;
}

// Compact JSON, so each object prints on one line of standard output.
void print(const QJsonObject &o)
{
    std::printf("%s\n", QJsonDocument(o).toJson(QJsonDocument::Compact).constData());
}

QList<LxChart::tNodePoint> nodes(const QList<QPointF> &points)
{
    QList<LxChart::tNodePoint> out;
    for (const QPointF &p : points)
        out.append({p.x(), p.y(), false});
    return out;
}

// Appends the series and then takes it back as Series(DataSeriesCount()), the number of series
// after the append.
void addLine(LxChart::ulxGrafico &chart, const QList<QPointF> &points, quint32 color, int thickness, const QString &legend)
{
    chart.AddDataSerie(nodes(points));
    const LxChart::DataSeriePtr s = chart.Series(std::int16_t(chart.DataSeriesCount()));
    s->setDataColor(color);
    s->setDataThickness(std::int16_t(thickness));
    s->setMarkersOn(false);
    s->setLegendText(legend);
}

} // namespace

// Draws two 800×450 charts and stacks them into one 800×900 picture: the pressures in the top half
// and the temperature profile below.
QImage glaserPicture(const LxKit::GlaserResult &r, const LxKit::GlaserMonth &m)
{
    static const char *const names[] = {"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno",
                                        "luglio", "agosto", "settembre", "ottobre", "novembre", "dicembre"};
    // Month 1 is "gennaio"; the name is used in both titles.
    const QString month = QString::fromLatin1(names[(m.climate.month - 1) % 12]);
    // n counts interfaces. sd[k] is the sd position of interface k, so sd.back() is the right end
    // of the x axis.
    const std::size_t n = r.sd.size();

    LxChart::ulxGrafico pressure;
    pressure.resize(800, 450);
    pressure.setTitleText(QStringLiteral("Diagramma di Glaser - %1").arg(month));
    pressure.setAxisLabelX(QStringLiteral("Spessore equivalente d'aria sd [m]"));
    pressure.setAxisLabelY(QStringLiteral("Pressione [Pa]"));
    pressure.setLeftBorder(70);
    pressure.setLegendOn(true);
    pressure.setLegendAlign(LxChart::ealRight);
    // Autoscale is off; both axes are set by hand below.
    pressure.setAutoscaleRedraw(false);
    // The saturation pressure is curved inside each layer: the temperature runs linearly through
    // it, and so does sd.
    QList<QPointF> saturation;
    // Each layer adds 11 points, t = 0.0 to 1.0, and shared interfaces appear twice. For example,
    // 3 interfaces give 2 layers and 22 points.
    for (std::size_t k = 0; k + 1 < n; ++k)
        for (int step = 0; step <= 10; ++step) {
            const double t = step / 10.0;
            saturation.append({r.sd[k] + t * (r.sd[k + 1] - r.sd[k]),
                               LxKit::saturationPressure(m.theta[k] + t * (m.theta[k + 1] - m.theta[k]))});
        }
    // The vapour pressure uses only the interface points, joined by straight lines.
    QList<QPointF> vapour;
    for (std::size_t k = 0; k < n; ++k)
        vapour.append({r.sd[k], m.p[k]});
    addLine(pressure, saturation, 0x0000C0, 2, QStringLiteral("Pressione di saturazione"));
    addLine(pressure, vapour, 0xC06000, 2, QStringLiteral("Pressione del vapore"));
    // The 0.01 floor keeps the x axis from collapsing when the total sd is zero.
    const double sdTotal = std::max(r.sd.back(), 0.01);
    pressure.setStartX(0);
    pressure.setEndX(float(sdTotal));
    pressure.setNumStepGridX(10);
    pressure.setFormatLabelX(sdTotal >= 10 ? QStringLiteral("0.0") : QStringLiteral("0.00"));
    pressure.setAngleLabelX(0);
    double top = 0;
    // The y axis must hold the higher of the two curves.
    for (const QPointF &p : saturation + vapour)
        top = std::max(top, p.y());
    // Whole steps of 250 Pa up to at most ten grid lines.
    const int step = top <= 2500 ? 250 : top <= 5000 ? 500 : 1000;
    // At least one step, so a top of 0 still gives an axis from 0 to 250.
    const int steps = std::max(1, int(std::ceil(top / step)));
    pressure.setStartY(0);
    pressure.setEndY(float(steps * step));
    pressure.setNumStepGridY(steps);
    pressure.setFormatLabelY(QStringLiteral("0"));
    pressure.setBottomBorder(75);
    pressure.Redraw();

    LxChart::ulxGrafico temperature;
    temperature.resize(800, 450);
    temperature.setTitleText(QStringLiteral("Andamento della temperatura - %1").arg(month));
    temperature.setAxisLabelX(QStringLiteral("Posizione dalla faccia interna [mm]"));
    temperature.setAxisLabelY(QStringLiteral("Temperatura [°C]"));
    temperature.setLeftBorder(70);
    temperature.setAutoscaleRedraw(false);
    // The profile starts 20 mm inside at the indoor air temperature and ends 20 mm past the last
    // interface at the outdoor one.
    QList<QPointF> profile{{-20, m.climate.ti}};
    for (std::size_t k = 0; k < n; ++k)
        profile.append({r.x[k], m.theta[k]});
    profile.append({r.x.back() + 20, m.climate.te});
    addLine(temperature, profile, 0x0000C0, 2, QString());
    temperature.setStartX(-20);
    temperature.setEndX(float(r.x.back() + 20));
    temperature.setNumStepGridX(10);
    temperature.setFormatLabelX(QStringLiteral("0"));
    temperature.setAngleLabelX(0);
    // The range covers both air temperatures as well as every interface.
    double low = m.climate.te, high = m.climate.ti;
    for (const double t : m.theta) {
        low = std::min(low, t);
        high = std::max(high, t);
    }
    // Steps of 5 °C around the profile.
    const double bottom = std::floor(low / 5) * 5, ceiling = std::max(bottom + 5, std::ceil(high / 5) * 5);
    temperature.setStartY(float(bottom));
    temperature.setEndY(float(ceiling));
    temperature.setNumStepGridY(int((ceiling - bottom) / 5));
    temperature.setFormatLabelY(QStringLiteral("0"));
    temperature.Redraw();

    QImage out(800, 900, QImage::Format_RGB32);
    QPainter painter(&out);
    // Each chart's surface image is copied after its Redraw.
    painter.drawImage(0, 0, pressure.hdc()->image());
    painter.drawImage(0, 450, temperature.hdc()->image());
    painter.end();
    return out;
}

// Reads the structure's header row from Strutture and its layers from Strati, runs the
// calculation, then the Glaser check with the climate file. Finally it draws the diagram of the
// given month, numbered from 1.
StructureStudy studyStructure(const QString &database, qint32 code, const QString &climateFile, int month)
{
    StructureStudy study;
    study.month = month;
    int structType = LxKit::Muro;
    bool external = true;
    {
        auto ws = lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t{0}));
        auto db = ws->OpenDatabase(database, false, true);
        // code is an integer, so it is formatted straight into the SQL text.
        auto rs = db->OpenRecordset(QStringLiteral("SELECT Descrizione, TipoStruttura, Esterna FROM Strutture WHERE Codice = %1").arg(code));
        // An unknown code raises InvalidCall, which names the code.
        if (rs->Eof())
            throw lx::Error(lx::err::InvalidCall, QStringLiteral("nessuna struttura con Codice=%1").arg(code), QStringLiteral("lxkit"));
        study.description = rs->Fields(0).Value().toString();
        // The type and external flag from Strutture are set on calc before Redraw, as in
        // loadStructure.
        structType = rs->Fields(1).Value().toLong();
        external = rs->Fields(2).Value().toBool();
        rs->Close();
        db->Close();
    }
    LxKit::MemoryLayerRows rows;
    loadLayersFromDb(rows, database, QString(), QStringLiteral("Strati"), code);
    LxKit::LayerCalculation calc;
    calc.setStructType(structType);
    calc.setExternal(external);
    calc.Redraw(rows);
    study.dynamic = calc.Dinamica();
    // readClimateCsv is called without a humidity class here.
    study.glaser = LxKit::glaser(LxKit::elementLayers(calc, rows).layers, LxKit::readClimateCsv(climateFile));
    study.diagram = glaserPicture(study.glaser, study.glaser.months.at(std::size_t(month - 1)));
    return study;
}

// A missing database only prints a notice and returns; the demo goes on. Otherwise it studies
// structure 1 with the Milan climate in January.
void demoGlaser(const QString &outDir, const QString &database)
{
    const QString climate = dataFolder() + QStringLiteral("/climate/milano.csv");
    if (!QFileInfo::exists(database)) {
        std::printf("%s: assente, verifica di Glaser non eseguita\n", database.toUtf8().constData());
        return;
    }
    const StructureStudy study = studyStructure(database, 1, climate, 1);
    const QString path = QDir(outDir).filePath(QStringLiteral("glaser.png"));
    writePngFile(study.diagram, path);
    std::printf("%s: diagramma di Glaser (struttura 1, Milano, gennaio), condensa massima %.3f kg/m²\n",
                path.toUtf8().constData(), study.glaser.maxAccumulated);
}

// The structure options are consumed by LayerSource. Then one JSON object with the dynamic
// characteristics and the layer list goes to standard output.
int cmdDynamic(Args &args)
{
    LayerSource::declare(args);
    args.addOption({QStringLiteral("locale")}, QStringLiteral("The locale of the texts, e.g. it_IT (default: LX_LOCALE, else the environment)."), QStringLiteral("L"));
    args.parse();
    LayerSource structure;
    while (!args.atEnd()) {
        const QString a = args.take();
        // The structure's own options are tried first; any other argument falls through to the
        // checks below.
        if (structure.take(a, args))
            continue;
        if (a == QLatin1String("--locale"))
            applyLocale(args.value(a));
        else if (args.isOption())
            throw UsageError(QStringLiteral("unknown option: %1").arg(a));
        else
            throw UsageError(QStringLiteral("unexpected argument: %1").arg(a));
    }
    LxKit::MemoryLayerRows rows;
    LxKit::LayerCalculation calc;
    loadStructure(structure, rows, calc);
    const LxKit::DynamicCharacteristics &d = calc.Dinamica();
    QJsonArray layers;
    // For a capacitive layer, R is computed as d/lambda: d 0.2 with lambda 0.8 gives 0.25.
    // Otherwise the stored R is printed.
    for (const LxKit::ElementLayer &l : LxKit::elementLayers(calc, rows).layers)
        layers.append(QJsonObject{{QStringLiteral("row"), l.row}, {QStringLiteral("capacitive"), l.capacitive()},
                                  {QStringLiteral("R"), l.capacitive() ? l.d / l.lambda : l.R}});
    print(QJsonObject{{QStringLiteral("computed"), d.computed},
                      {QStringLiteral("U"), d.U},
                      {QStringLiteral("Yie"), d.Yie},
                      {QStringLiteral("decrementFactor"), d.decrement},
                      {QStringLiteral("timeShift"), d.timeShift},
                      {QStringLiteral("kappa1"), d.kappa1},
                      {QStringLiteral("kappa2"), d.kappa2},
                      {QStringLiteral("Y11"), d.Y11},
                      {QStringLiteral("Y22"), d.Y22},
                      {QStringLiteral("layers"), layers}});
    return 0;
}

// Reads the climate, loads the structure and runs the Glaser check. It prints the whole result as
// one JSON object and, with --month and --png, also writes that month's diagram.
int cmdGlaser(Args &args)
{
    LayerSource::declare(args);
    args.addOption({QStringLiteral("climate")}, QStringLiteral("The monthly climate: a CSV file with the header mese,te,ure,ti,uri."), QStringLiteral("FILE"));
    args.addOption({QStringLiteral("class")}, QStringLiteral("The internal humidity from this humidity class, 1 to 5."), QStringLiteral("1-5"));
    args.addOption({QStringLiteral("month")}, QStringLiteral("With --png: the month whose Glaser diagram is drawn, 1 to 12."), QStringLiteral("M"));
    args.addOption({QStringLiteral("png")}, QStringLiteral("With --month: draws the Glaser diagram into this PNG file."), QStringLiteral("FILE"));
    args.addOption({QStringLiteral("locale")}, QStringLiteral("The locale of the texts, e.g. it_IT (default: LX_LOCALE, else the environment)."), QStringLiteral("L"));
    args.parse();
    LayerSource structure;
    QString climate, png;
    // 0 means the option was not given. wholeOption only accepts 1–5 for the class and 1–12 for
    // the month.
    int humidityClass = 0, month = 0;
    while (!args.atEnd()) {
        const QString a = args.take();
        if (structure.take(a, args))
            continue;
        if (a == QLatin1String("--climate"))
            climate = args.value(a);
        else if (a == QLatin1String("--class"))
            humidityClass = wholeOption(a, args.value(a), 1, 5);
        else if (a == QLatin1String("--month"))
            month = wholeOption(a, args.value(a), 1, 12);
        else if (a == QLatin1String("--png"))
            png = args.value(a);
        else if (a == QLatin1String("--locale"))
            applyLocale(args.value(a));
        else if (args.isOption())
            throw UsageError(QStringLiteral("unknown option: %1").arg(a));
        else
            throw UsageError(QStringLiteral("unexpected argument: %1").arg(a));
    }
    if (climate.isEmpty())
        throw UsageError(QStringLiteral("expects --climate FILE"));
    // The month and the PNG file go together: both or neither.
    if ((month == 0) != png.isEmpty())
        throw UsageError(QStringLiteral("--month M and --png FILE go together"));
    // humidityClass is passed even when 0, that is when --class was not given.
    const std::vector<LxKit::ClimateMonth> months = LxKit::readClimateCsv(climate, humidityClass);
    LxKit::MemoryLayerRows rows;
    LxKit::LayerCalculation calc;
    loadStructure(structure, rows, calc);
    const LxKit::GlaserResult r = LxKit::glaser(LxKit::elementLayers(calc, rows).layers, months);

    QJsonArray monthly;
    for (const LxKit::GlaserMonth &m : r.months) {
        // fRsiMin is JSON null for months where surfaceApplies is false.
        monthly.append(QJsonObject{{QStringLiteral("month"), m.climate.month},
                                   {QStringLiteral("te"), m.climate.te},
                                   {QStringLiteral("phie"), m.climate.phie},
                                   {QStringLiteral("ti"), m.climate.ti},
                                   {QStringLiteral("phii"), m.climate.phii},
                                   {QStringLiteral("pi"), m.pi},
                                   {QStringLiteral("pe"), m.pe},
                                   {QStringLiteral("theta"), numbers(m.theta)},
                                   {QStringLiteral("psat"), numbers(m.psat)},
                                   {QStringLiteral("p"), numbers(m.p)},
                                   {QStringLiteral("amount"), numbers(m.amount)},
                                   {QStringLiteral("accumulated"), numbers(m.accumulated)},
                                   {QStringLiteral("totalAccumulated"), m.totalAccumulated},
                                   {QStringLiteral("fRsiMin"), m.surfaceApplies ? QJsonValue(m.fRsiMin) : QJsonValue()}});
    }
    print(QJsonObject{{QStringLiteral("x"), numbers(r.x)},
                      {QStringLiteral("sd"), numbers(r.sd)},
                      {QStringLiteral("startMonth"), r.startMonth},
                      {QStringLiteral("maxAccumulated"), r.maxAccumulated},
                      {QStringLiteral("maxMonth"), r.maxMonth},
                      {QStringLiteral("driesOut"), r.driesOut},
                      {QStringLiteral("fRsi"), r.fRsi},
                      {QStringLiteral("fRsiMax"), r.fRsiMax},
                      {QStringLiteral("criticalMonth"), r.criticalMonth},
                      {QStringLiteral("surfaceOk"), r.surfaceOk},
                      {QStringLiteral("months"), monthly}});
    // The diagram is drawn from the same result as the printed JSON; month was checked to be 1–12
    // above.
    if (!png.isEmpty())
        writePngFile(glaserPicture(r, r.months.at(std::size_t(month - 1))), png);
    return 0;
}

} // namespace lxkit
