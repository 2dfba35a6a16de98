// Dynamic thermal characteristics of a layered structure after EN ISO 13786:2017 (periodic
// thermal transmittance, decrement factor, time shift, areal heat capacities, admittances) for a
// daily period, and the element's layers in calculation order shared with the condensation check.
#pragma once

#include "kit/layers/layerrows.h"
#include "kit/lxkit_export.h"

#include <complex>
#include <vector>

namespace LxKit {

class LayerCalculation;

// One layer as the dynamic and condensation calculations take it.
struct ElementLayer
{
    int row = 0;          // the layer row, 1 to n
    int kind = 0;         // LayerKind: 0 a solid layer, 1 to 7 an air layer
    double d = 0;         // thickness (m)
    double lambda = 0;    // thermal conductivity (W/(m·K)), 0 for an air layer
    double rho = 0;       // density (kg/m³)
    double c = 0;         // specific heat capacity (J/(kg·K)), the CapacitaTerm cell
    double R = 0;         // thermal resistance (m²K/W), as the steady calculation counts it
    double sd = 0;        // water-vapour equivalent air thickness (m), as the steady calculation
    // A layer that stores heat: a solid layer with thickness, conductivity, density and heat
    // capacity all above 0. Any other layer counts as a pure resistance.
    [[nodiscard]] bool capacitive() const { return kind == 0 && d > 0 && lambda > 0 && rho > 0 && c > 0; }
};

// The layers of the element from the inner face outward (rows 1 to n, rows n to 1 for a
// ceiling), with the steady calculation's air-layer rules: the resistance of unventilated and
// slightly ventilated air layers, and a well-ventilated air layer cutting off itself and every
// layer beyond it (then the outer face is taken as still air: Rse = Rsi).
struct ElementLayers
{
    std::vector<ElementLayer> layers;   // from the inner face outward
    bool wellVentilated = false;        // a well-ventilated air layer cut the element
};

// The element's layers of the last Redraw of calc over rows, by the rules above.
[[nodiscard]] LXKIT_EXPORT ElementLayers elementLayers(const LayerCalculation &calc, const LayerRows &rows);

// The 2×2 complex heat transfer matrix of EN ISO 13786 (clause 6): it takes temperature and
// heat-flow amplitudes from one side of a layer to the other.
struct TransferMatrix
{
    // The elements by row and column; the identity by default.
    std::complex<double> z11{1};
    std::complex<double> z12{0};  // see z11
    std::complex<double> z21{0};  // see z11
    std::complex<double> z22{1};  // see z11

    // The matrix of two layers in sequence: this one, then o.
    [[nodiscard]] TransferMatrix operator*(const TransferMatrix &o) const;
    // A layer that stores heat: thickness d (m), conductivity (W/(m·K)), density (kg/m³), specific
    // heat (J/(kg·K)), period T (s).
    [[nodiscard]] static TransferMatrix layer(double d, double lambda, double rho, double c, double period);
    // A pure resistance R (m²K/W): surface resistances, air layers, layers without capacity.
    [[nodiscard]] static TransferMatrix resistance(double R);
};

// What EN ISO 13786 gives for an element, with side 1 the inner one and side 2 the outer one.
struct DynamicCharacteristics
{
    bool computed = false;    // false: the element could not be computed, all values 0
    double U = 0;             // steady transmittance 1/(Rsi + ΣR + Rse) of the same layers (W/(m²K))
    double Yie = 0;           // periodic thermal transmittance |Y12| (W/(m²K))
    double decrement = 0;     // decrement factor f = |Y12| / U
    double timeShift = 0;     // time shift of Y12 in hours, 0 to 24 (the lag of the inner heat flow)
    double kappa1 = 0;        // internal areal heat capacity (kJ/(m²K))
    double kappa2 = 0;        // external areal heat capacity (kJ/(m²K))
    double Y11 = 0;           // internal thermal admittance |Z11/Z12| (W/(m²K))
    double Y22 = 0;           // external thermal admittance |Z22/Z12| (W/(m²K))
    TransferMatrix Z;         // Z = Zse · ZN ⋯ Z1 · Zsi
};

// The daily period of EN ISO 13786 (s).
inline constexpr double DailyPeriod = 86400.0;

// The characteristics of the layers (inner face first) between the surface resistances Rsi and
// Rse. Not computed (all 0) without layers or with a total resistance of 0.
[[nodiscard]] LXKIT_EXPORT DynamicCharacteristics dynamicCharacteristics(const std::vector<ElementLayer> &layers, double Rsi,
                                                                         double Rse, double period = DailyPeriod);

} // namespace LxKit
