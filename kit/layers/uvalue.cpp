#include "kit/layers/uvalue.h"

#include "platform/core/error.h"
#include "platform/core/format.h"
#include "platform/core/numread.h"

#include <QRegularExpression>

#include <array>
#include <cmath>

namespace LxKit {

namespace {

const QString kCode = QStringLiteral("CodMateriale");
const QString kSpessore = QStringLiteral("Spessore");
const QString kDisegno = QStringLiteral("Disegno");
const QString kMassaVol = QStringLiteral("MassaVol");
const QString kConduttivita = QStringLiteral("Conduttivita");
const QString kRV = QStringLiteral("RV");
const QString kPermeanza50 = QStringLiteral("Permeanza50");
const QString kDash = QStringLiteral("-");

// The text of a cell; Empty, Null and values without a text give "".
QString cellText(const lx::Variant &v)
{
    if (v.isString())
        return v.toString();
    if (v.isEmpty() || v.isNull() || v.isArray() || v.isObject())
        return QString();
    QString text;
    if (!lx::ignoreErrors([&] { text = v.toString(); }))
        return QString();
    return text;
}

float singleOf(double v)
{
    return static_cast<float>(v);
}

// A runner for the steps of one routine, asking the provider (the editor's Error event) what to
// do when one fails: 4 repeats it, anything else goes on.
class Steps
{
public:
    Steps(const lx::AnswerProvider &provider, const QString &routine)
        : m_runner([&provider](const lx::Error &e, const QString &r) {
              const int answer = provider ? provider(e, r) : lx::AnswerIgnore;
              return answer == lx::AnswerRetry ? lx::AnswerRetry : lx::AnswerIgnore;
          }, routine)
    {
    }
    template <typename Step>
    bool operator()(Step &&step)
    {
        return m_runner.run(std::forward<Step>(step));
    }

private:
    lx::StepRunner m_runner;
};

} // namespace

LayerCalculation::LayerCalculation() = default;
LayerCalculation::~LayerCalculation() = default;

void LayerCalculation::setAnswerProvider(lx::AnswerProvider provider)
{
    m_provider = std::move(provider);
}

void LayerCalculation::reset()
{
    m_trasmittanza = 0;
    m_massaSup = 0;
    m_permeanza95 = 0;
    m_trasmPannUp = 0;
    m_trasmPannDown = 0;
    m_dynamic = DynamicCharacteristics();
}

bool LayerCalculation::Redraw(LayerRows &rows)
{
    Steps step(m_provider, QStringLiteral("Redraw"));
    m_codes.clear();
    m_thicknesses.clear();
    int n = 0;
    step([&] { n = rows.rowCount(); });
    if (n <= 0) {
        reset();
        m_thicknessValue = 0;
        m_thickness = QStringLiteral("0");
        return false;
    }
    float total = 0;
    for (int row = 1; row <= n; ++row) {
        QString code;
        double mm = 0;
        step([&] {
            code = cellText(rows.cell(row, kDisegno));
            mm = lx::valComma(rows.cell(row, kSpessore));
        });
        m_codes << code;
        m_thicknesses << mm;
        total = singleOf(static_cast<double>(total) + mm);
    }
    m_thicknessValue = total;
    m_thickness = lx::Variant(total).toString();
    const bool ran = VtiCalcolo(rows);
    if (ran) {
        step([&] {
            const ElementLayers element = elementLayers(*this, rows);
            const double Ri = VtiResSup(m_structType, m_external, true);
            const double Re = element.wellVentilated ? Ri : VtiResSup(m_structType, m_external, false);
            m_dynamic = dynamicCharacteristics(element.layers, Ri, Re);
        });
    }
    return ran;
}

LayerValues LayerCalculation::VtiStrato(const LayerRows &rows, int row) const
{
    LayerValues v;
    Steps step(m_provider, QStringLiteral("VtiStrato"));
    QString code;
    float lambda = 0, mu = 0;
    step([&] {
        code = cellText(rows.cell(row, kCode));
        lambda = singleOf(lx::valComma(rows.cell(row, kConduttivita)));
        mu = singleOf(lx::valComma(rows.cell(row, kPermeanza50)));
        v.rho = singleOf(lx::valComma(rows.cell(row, kMassaVol)));
        v.s = singleOf(lx::valComma(rows.cell(row, kSpessore)) / 1000.0);
    });
    v.k = LayerKind(code);
    // The thickness in whole millimetres, rounded in single precision so that a typed 7.5 mm
    // goes to the even neighbour 8.
    const float mm = v.s * 1000.0f;
    const int t = mm > 1e6f ? 1000000 : mm < -1e6f ? -1000000 : static_cast<int>(std::nearbyint(mm));
    switch (v.k) {
    case 0:
        v.R = lambda == 0 ? 0.0f : v.s / lambda;
        v.sd = v.s * mu;
        break;
    case Vtl_NonA:
    case Vtl_NonD:
    case Vtl_NonO:
        v.R = singleOf(VtiIntercapedini(v.k, t));
        // An unventilated air layer counts as 0.01 m of equivalent air thickness.
        v.sd = 0.01f;
        break;
    case Vtl_DebA:
    case Vtl_DebD:
    case Vtl_DebO:
        // EN ISO 6946:2017, 6.9.3: half the resistance of the unventilated layer.
        v.R = singleOf(VtiIntercapedini(v.k, t) / 2);
        v.sd = 0;
        break;
    default:
        // Well ventilated (EN ISO 6946:2017, 6.9.4) or no known kind: no resistance, no vapour
        // barrier.
        v.R = 0;
        v.sd = 0;
        break;
    }
    return v;
}

double LayerCalculation::VtiIntercapedini(int kind, int t)
{
    if (kind < Vtl_NonA || kind > Vtl_DebO)
        return 0;
    // EN ISO 6946:2017 Table 8 (Table 2 of the 1996 edition), thermal resistance of unventilated
    // air layers; below 10 mm the three directions share the same values.
    if (t <= 5)
        return 0.11 * t / 5;
    if (t <= 7)
        return 0.11 + 0.02 * (t - 5) / 2;
    if (t <= 10)
        return 0.13 + 0.02 * (t - 7) / 3;
    static constexpr std::array<double, 6> d = {10, 15, 25, 50, 100, 300};
    static constexpr std::array<double, 6> up = {0.15, 0.16, 0.16, 0.16, 0.16, 0.16};
    static constexpr std::array<double, 6> horizontal = {0.15, 0.17, 0.18, 0.18, 0.18, 0.18};
    static constexpr std::array<double, 6> down = {0.15, 0.17, 0.19, 0.21, 0.22, 0.23};
    const std::array<double, 6> &r = (kind == Vtl_NonA || kind == Vtl_DebA) ? up
        : (kind == Vtl_NonD || kind == Vtl_DebD)                            ? down
                                                                            : horizontal;
    for (std::size_t i = 0; i + 1 < d.size(); ++i)
        if (t <= d[i + 1])
            return r[i] + (r[i + 1] - r[i]) * (t - d[i]) / (d[i + 1] - d[i]);
    return r.back();
}

double LayerCalculation::VtiResSup(int structType, bool external, bool innerSide)
{
    // EN ISO 6946:2017 Table 7 (Table 1 of the 1996 edition), conventional surface resistances:
    // Rsi 0.13 horizontal, 0.10 upward, 0.17 downward heat flow; Rse 0.04.
    double inner = 0;
    switch (structType) {
    case Muro: inner = 0.13; break;
    case Pavimento: inner = 0.17; break;
    case Soffitto: inner = 0.10; break;
    default: return 0;
    }
    if (innerSide || !external)
        return inner;
    return 0.04;
}

float LayerCalculation::VtiScalaRes(int weakIndex, double Ri, double Re, std::vector<float> &R)
{
    float re = singleOf(Re);
    const int size = static_cast<int>(R.size());
    if (weakIndex >= 1) {
        float beyond = 0;
        for (int i = weakIndex + 1; i < size; ++i)
            beyond += R[static_cast<std::size_t>(i)];
        const float outer = re + beyond;
        // EN ISO 6946:2017, 6.9.3: past a slightly ventilated air layer the outer part counts at
        // most 0.15 m²K/W.
        if (outer > 0.15f) {
            const float factor = 0.15f / outer;
            for (int i = weakIndex + 1; i < size; ++i)
                R[static_cast<std::size_t>(i)] *= factor;
            re *= factor;
        }
    }
    float total = singleOf(Ri) + re;
    for (const float r : R)
        total += r;
    return total;
}

CycleResult LayerCalculation::VtiCiclo(LayerRows &rows, int first, int last, int start, int stop, int step,
                                       std::vector<float> &R, bool full)
{
    CycleResult c;
    R.assign(static_cast<std::size_t>(std::max(last, 0)) + 1, 0.0f);
    if (step == 0)
        return c;
    Steps steps(m_provider, QStringLiteral("VtiCiclo"));
    bool wellVentilated = false;
    int index = first;
    for (int row = start; step > 0 ? row <= stop : row >= stop; row += step, ++index) {
        steps([&] {
            const LayerValues v = VtiStrato(rows, row);
            const QString code = cellText(rows.cell(row, kCode));
            if (full && isPanelCode(code))
                c.panelRow = row;
            float sd = v.sd;
            if (c.weakIndex != 0 || wellVentilated)
                sd = 0;
            c.sdSum += sd;
            float r = v.R;
            if (wellVentilated)
                r = 0;
            if (index >= 0 && index < static_cast<int>(R.size()))
                R[static_cast<std::size_t>(index)] = r;
            if (v.k == Vtl_Fort)
                wellVentilated = c.wellVentilated = true;
            if (c.weakIndex == 0 && v.k >= Vtl_DebA && v.k <= Vtl_DebO)
                c.weakIndex = index;
            if (full) {
                if (v.k >= Vtl_NonA && v.k <= Vtl_Fort)
                    rows.setCell(row, kMassaVol, lx::Variant(kDash));
                if (v.k >= Vtl_NonA && v.k <= Vtl_DebO && r > 0)
                    rows.setCell(row, kConduttivita, lx::Variant(v.s / r));
                if (v.k == Vtl_Fort)
                    rows.setCell(row, kConduttivita, lx::Variant(kDash));
                if (c.weakIndex != 0 || wellVentilated) {
                    rows.setCell(row, kRV, lx::Variant(kDash));
                } else if (v.k >= Vtl_NonA && v.k <= Vtl_NonO) {
                    if (v.s > 0)
                        rows.setCell(row, kRV, lx::Variant(lx::format(lx::Variant(0.01 / static_cast<double>(v.s)),
                                                                      QStringLiteral("0.0##"))));
                } else if (v.k == 0) {
                    rows.setCell(row, kRV, rows.cell(row, kPermeanza50));
                }
            }
            c.mass += v.rho * v.s;
        });
    }
    return c;
}

bool LayerCalculation::VtiCalcolo(LayerRows &rows)
{
    reset();
    Steps step(m_provider, QStringLiteral("VtiCalcolo"));
    int n = 0;
    step([&] { n = rows.rowCount(); });
    if (n <= 0)
        return false;
    const bool ceiling = m_structType == Soffitto;
    const int start = ceiling ? n : 1;
    const int stop = ceiling ? 1 : n;
    const int dir = ceiling ? -1 : 1;
    int startKind = 0;
    step([&] { startKind = LayerKind(cellText(rows.cell(start, kCode))); });
    if (startKind >= Vtl_Fort)
        return false;

    std::vector<float> R;
    const CycleResult c = VtiCiclo(rows, 1, n, start, stop, dir, R, true);
    m_massaSup = c.mass;
    // Vapour permeance: delta_a / sd with the permeability of still air 2e-10 kg/(m s Pa),
    // in 1e-12 kg/(m² s Pa).
    if (c.sdSum != 0)
        m_permeanza95 = singleOf(2e-10 / static_cast<double>(c.sdSum) * 1e12);

    // EN ISO 6946:2017, 6.9.4: behind a well-ventilated air layer the air is taken as still, so
    // the outer surface resistance of a run that meets one is the element's inner Rsi.
    const double Ri = VtiResSup(m_structType, m_external, true);
    const double Re = VtiResSup(m_structType, m_external, false);
    const auto outer = [&](const CycleResult &run) { return run.wellVentilated ? Ri : Re; };
    const auto inverse = [](float total, float &result) {
        if (total == 0)
            return;
        const float u = 1.0f / total;
        if (std::isfinite(u))
            result = u;
    };
    step([&] { inverse(VtiScalaRes(c.weakIndex, Ri, outer(c), R), m_trasmittanza); });

    const int p = c.panelRow;
    if (p > 0) {
        // From the pipe plane to the upper face (row 1, or row 2 past the floor covering) and to
        // the lower face: the inner surface resistance above, the other one below.
        m_trasmPannUp = -1;
        const int top = m_rivestimento ? 2 : 1;
        if (top < p) {
            step([&] {
                std::vector<float> up;
                const CycleResult cu = VtiCiclo(rows, top, p - 1, p - 1, top, -1, up, false);
                inverse(VtiScalaRes(cu.weakIndex, Ri, 0, up), m_trasmPannUp);
            });
        }
        m_trasmPannDown = -1;
        if (p < n) {
            step([&] {
                std::vector<float> down;
                const CycleResult cd = VtiCiclo(rows, p + 1, n, p + 1, n, 1, down, false);
                inverse(VtiScalaRes(cd.weakIndex, 0, outer(cd), down), m_trasmPannDown);
            });
        }
    }
    return true;
}

QString layerCellText(const QString &key, const lx::Variant &value)
{
    if (value.isEmpty() || value.isNull())
        return QString();
    for (const LayerColumn &c : layerColumns()) {
        if (c.key != key)
            continue;
        if (c.format.isEmpty())
            break;
        // A number, or a text that is a plain number with either separator, as the grid shows it.
        static const QRegularExpression plainNumber(
            QStringLiteral(R"(^\s*[-+]?(\d+([.,]\d*)?|[.,]\d+)([eE][-+]?\d+)?\s*$)"));
        lx::Variant number = value;
        if (value.isString()) {
            if (!plainNumber.match(value.toString()).hasMatch())
                break;
            number = lx::Variant(lx::valComma(value));
        }
        if (number.isNumber()) {
            QString text;
            if (lx::ignoreErrors([&] { text = lx::format(number, c.format); }))
                return text;
        }
        break;
    }
    return cellText(value);
}

} // namespace LxKit
