#include "kit/layers/dynamic.h"

#include "kit/layers/uvalue.h"
#include "platform/core/numread.h"

#include <cmath>
#include <numbers>

namespace LxKit {

namespace {

double number(const LayerRows &rows, int row, const char *key)
{
    return lx::valComma(rows.cell(row, QString::fromLatin1(key)));
}

} // namespace

ElementLayers elementLayers(const LayerCalculation &calc, const LayerRows &rows)
{
    ElementLayers out;
    const int n = rows.rowCount();
    const bool ceiling = calc.StructType() == Soffitto;
    for (int i = 0; i < n; ++i) {
        const int row = ceiling ? n - i : i + 1;
        const LayerValues v = calc.VtiStrato(rows, row);
        if (v.k == Vtl_Fort) {
            out.wellVentilated = true;
            break;
        }
        ElementLayer layer;
        layer.row = row;
        layer.kind = v.k;
        layer.d = v.s;
        layer.R = v.R;
        layer.sd = v.sd;
        if (v.k == 0) {
            layer.lambda = number(rows, row, "Conduttivita");
            layer.rho = v.rho;
            layer.c = number(rows, row, "CapacitaTerm");
        }
        out.layers.push_back(layer);
    }
    return out;
}

TransferMatrix TransferMatrix::operator*(const TransferMatrix &o) const
{
    return {z11 * o.z11 + z12 * o.z21, z11 * o.z12 + z12 * o.z22, z21 * o.z11 + z22 * o.z21, z21 * o.z12 + z22 * o.z22};
}

TransferMatrix TransferMatrix::layer(double d, double lambda, double rho, double c, double period)
{
    // EN ISO 13786:2017, 6.3: penetration depth δ = √(λT/(πρc)) and ξ = d/δ.
    const double delta = std::sqrt(lambda * period / (std::numbers::pi * rho * c));
    const double xi = d / delta;
    const double ch = std::cosh(xi), sh = std::sinh(xi), co = std::cos(xi), si = std::sin(xi);
    using C = std::complex<double>;
    TransferMatrix m;
    m.z11 = m.z22 = C(ch * co, sh * si);
    m.z12 = -(delta / (2 * lambda)) * C(sh * co + ch * si, ch * si - sh * co);
    m.z21 = -(lambda / delta) * C(sh * co - ch * si, sh * co + ch * si);
    return m;
}

TransferMatrix TransferMatrix::resistance(double R)
{
    TransferMatrix m;
    m.z12 = -R;
    return m;
}

DynamicCharacteristics dynamicCharacteristics(const std::vector<ElementLayer> &layers, double Rsi, double Rse, double period)
{
    DynamicCharacteristics r;
    if (layers.empty())
        return r;
    // Z = Zse · ZN ⋯ Z1 · Zsi: from the inner surface (side 1) to the outer one (side 2).
    TransferMatrix z = TransferMatrix::resistance(Rsi);
    double total = Rsi + Rse;
    for (const ElementLayer &l : layers) {
        z = (l.capacitive() ? TransferMatrix::layer(l.d, l.lambda, l.rho, l.c, period) : TransferMatrix::resistance(l.R)) * z;
        total += l.capacitive() ? l.d / l.lambda : l.R;
    }
    z = TransferMatrix::resistance(Rse) * z;
    if (!(total > 0) || std::abs(z.z12) == 0)
        return r;
    r.Z = z;
    r.U = 1.0 / total;
    // EN ISO 13786:2017, 7: Y12 = −1/Z12, κ1 = T/(2π)·|(Z11 − 1)/Z12|, κ2 = T/(2π)·|(Z22 − 1)/Z12|.
    const std::complex<double> y12 = -1.0 / z.z12;
    r.Yie = std::abs(y12);
    r.decrement = r.Yie / r.U;
    // The heat flow follows the outer temperature by the phase of Y12 (negative: later).
    double shift = -std::arg(y12) * period / (2 * std::numbers::pi) / 3600.0;
    const double hours = period / 3600.0;
    shift = std::fmod(shift, hours);
    if (shift < 0)
        shift += hours;
    r.timeShift = shift;
    const double f = period / (2 * std::numbers::pi);
    r.kappa1 = f * std::abs((z.z11 - 1.0) / z.z12) / 1000.0;
    r.kappa2 = f * std::abs((z.z22 - 1.0) / z.z12) / 1000.0;
    r.Y11 = std::abs(z.z11 / z.z12);
    r.Y22 = std::abs(z.z22 / z.z12);
    r.computed = true;
    return r;
}

} // namespace LxKit
