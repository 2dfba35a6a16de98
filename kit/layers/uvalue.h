// Thermal and hygrometric calculation of a layered structure after EN ISO 6946:2017: thermal
// transmittance, surface mass, water-vapour permeance and the radiant-panel transmittances.
#pragma once

#include "kit/layers/dynamic.h"
#include "kit/layers/layerrows.h"
#include "kit/lxkit_export.h"
#include "platform/core/failure.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace LxKit {

// What one layer contributes (VtiStrato), single precision: kind, thickness s (m), density
// (kg/m³), equivalent air thickness sd (m) and thermal resistance R (m²K/W).
struct LayerValues
{
    int k = 0;     // LayerKind: 0 solid or pipe layer, 1 to 7 air layer
    float s = 0;   // thickness (m)
    float rho = 0; // density (kg/m³)
    float sd = 0;  // equivalent air thickness (m)
    float R = 0;   // thermal resistance (m²K/W)
};

// What a pass over the layers gives (VtiCiclo).
struct CycleResult
{
    int weakIndex = 0;   // array index of the first slightly ventilated air layer, 0 when none
    float sdSum = 0;     // sum of sd (m)
    float mass = 0;      // sum of density x thickness (kg/m²)
    int panelRow = 0;    // the last pipe-layer row met in a full pass, 0 when none
    bool wellVentilated = false;   // a well-ventilated air layer was met: it and the layers
                                   // beyond it count nothing
};

// The calculation over the rows of a LayerRows. The rows are given in display order; the
// calculation takes them from the inner face (row 1, or row n for a ceiling) to the other one.
// Results are single precision and are reset by every Redraw.
//
// Failures: every step runs under the answer provider given (the editor's Error event, whose
// answer 4 repeats the step); any other answer goes on with the next step. Divisions by a total
// of 0 raise nothing: the result keeps its reset value (0, or -1 for the panel runs).
class LXKIT_EXPORT LayerCalculation
{
public:
    LayerCalculation();
    ~LayerCalculation();

    // Element properties: StructType (eStructType), External (the second face is outdoors) and
    // Rivestimento (the floor covering in row 1 is left out of the upward panel run).
    [[nodiscard]] int StructType() const { return m_structType; }
    void setStructType(int value) { m_structType = value; }  ///< See StructType.
    [[nodiscard]] bool External() const { return m_external; }  ///< See StructType.
    void setExternal(bool value) { m_external = value; }  ///< See StructType.
    [[nodiscard]] bool Rivestimento() const { return m_rivestimento; }  ///< See StructType.
    void setRivestimento(bool value) { m_rivestimento = value; }  ///< See StructType.

    // Answer provider of failing steps (default: go on with the next step).
    void setAnswerProvider(lx::AnswerProvider provider);

    // Results of the last calculation.
    [[nodiscard]] QString Thickness() const { return m_thickness; }
    [[nodiscard]] float ThicknessValue() const { return m_thicknessValue; }  // the same sum as a number (mm)
    [[nodiscard]] float Trasmittanza() const { return m_trasmittanza; }     // W/(m²K)
    [[nodiscard]] float MassaSup() const { return m_massaSup; }             // kg/m²
    [[nodiscard]] float Permeanza95() const { return m_permeanza95; }       // 1e-12 kg/(m²s Pa)
    [[nodiscard]] float TrasmPannUp() const { return m_trasmPannUp; }       // W/(m²K), -1: none above
    [[nodiscard]] float TrasmPannDown() const { return m_trasmPannDown; }   // W/(m²K), -1: none below

    // The dynamic characteristics of the element for a daily period (EN ISO 13786:2017), from
    // the same layers, surface resistances and air-layer rules; computed by Redraw when the
    // calculation runs, all 0 otherwise.
    [[nodiscard]] const DynamicCharacteristics &Dinamica() const { return m_dynamic; }
    [[nodiscard]] double TrasmPeriodica() const { return m_dynamic.Yie; }            // W/(m²K)
    [[nodiscard]] double FattoreAttenuazione() const { return m_dynamic.decrement; }  // decrement factor, 0 to 1
    [[nodiscard]] double Sfasamento() const { return m_dynamic.timeShift; }          // h
    [[nodiscard]] double CapacitaAreicaInt() const { return m_dynamic.kappa1; }      // kJ/(m²K)
    [[nodiscard]] double CapacitaAreicaEst() const { return m_dynamic.kappa2; }      // kJ/(m²K)
    [[nodiscard]] double AmmettenzaInt() const { return m_dynamic.Y11; }             // W/(m²K)
    [[nodiscard]] double AmmettenzaEst() const { return m_dynamic.Y22; }             // W/(m²K)

    // The section input built by the last Redraw: hatch codes and thicknesses (mm) of rows 1 to n.
    [[nodiscard]] const QStringList &codes() const { return m_codes; }
    [[nodiscard]] const QList<double> &thicknesses() const { return m_thicknesses; }  ///< See codes.

    // Redraw without the drawing: sums the thicknesses into Thickness (the single sum as text in
    // its shortest form with the user's decimal separator, "245,5" in Italian), builds the
    // section input and runs VtiCalcolo. With no rows everything becomes 0 (Thickness "0").
    // Returns what VtiCalcolo returned.
    bool Redraw(LayerRows &rows);

    // The calculation: true when it ran. False with no rows, or when the first layer of the
    // calculation order is a well-ventilated air layer (kind 7 or more): then all results are 0.
    // Past a well-ventilated air layer (EN ISO 6946:2017, 6.9.4) that layer and all beyond it
    // are left out and the outer surface resistance is the inner one of the element, Rse = Rsi
    // (still air), for the total transmittance and the downward panel transmittance alike.
    bool VtiCalcolo(LayerRows &rows);

    // A pass over the rows start to stop by step (+1 or -1), the array index running from
    // first to last. R is sized last + 1 (indices below first stay 0). With full set the pipe
    // row is looked for and the display cells MassaVol, Conduttivita and RV are refreshed.
    CycleResult VtiCiclo(LayerRows &rows, int first, int last, int start, int stop, int step,
                         std::vector<float> &R, bool full);

    // One layer's values from its row (numbers read with ValComma).
    [[nodiscard]] LayerValues VtiStrato(const LayerRows &rows, int row) const;

    // Thermal resistance (m²K/W) of an unventilated air layer of kind 1 to 6 and thickness t in
    // whole millimetres: linear interpolation in EN ISO 6946:2017 Table 8 (upward, horizontal and
    // downward heat flow), 0 at 0 mm, held at the last value of its column. 0 for other kinds.
    [[nodiscard]] static double VtiIntercapedini(int kind, int t);

    // Surface resistance (m²K/W) after EN ISO 6946:2017 Table 7 (conventional values): inner
    // side Rsi by heat-flow direction (wall 0.13, floor 0.17, ceiling 0.10); the other side Rse
    // 0.04 when outdoors, else the inner value. 0 for an unknown structure type. Past a
    // well-ventilated air layer VtiCalcolo takes the inner value for both sides.
    [[nodiscard]] static double VtiResSup(int structType, bool external, bool innerSide);

    // Total resistance Ri + Re + sum of R. Past a slightly ventilated air layer (weakIndex >= 1)
    // the layers beyond it and Re together count at most 0.15 m²K/W (EN ISO 6946:2017, 6.9.3): when
    // they exceed it, they and Re are scaled by the same factor (the array in place).
    [[nodiscard]] static float VtiScalaRes(int weakIndex, double Ri, double Re, std::vector<float> &R);

private:
    void reset();

    int m_structType = Muro;
    bool m_external = true;
    bool m_rivestimento = false;
    lx::AnswerProvider m_provider;

    QString m_thickness = QStringLiteral("0");
    float m_thicknessValue = 0;
    float m_trasmittanza = 0;
    float m_massaSup = 0;
    float m_permeanza95 = 0;
    float m_trasmPannUp = 0;
    float m_trasmPannDown = 0;
    QStringList m_codes;
    QList<double> m_thicknesses;
    DynamicCharacteristics m_dynamic;
};

// The display text of a cell value in its layer-grid column: numbers, and texts that are plain
// numbers with a point or a comma, in the column's format under the current locale ("0"
// MassaVol, "0.000" Conduttivita, "0.00" Spessore); other texts ("-") as they are; Empty and
// Null as "".
[[nodiscard]] LXKIT_EXPORT QString layerCellText(const QString &key, const lx::Variant &value);

} // namespace LxKit
