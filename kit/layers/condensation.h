// Interstitial condensation after EN ISO 13788:2012 (Glaser method, monthly) and the surface
// check of the minimum temperature factor, for the layers of a structure and twelve months of
// climate (a CSV file of our own format).
#pragma once

#include "kit/layers/dynamic.h"
#include "kit/lxkit_export.h"

#include <QString>

#include <vector>

namespace LxKit {

// One month of climate: external and internal temperature (°C) and relative humidity (0 to 1).
struct ClimateMonth
{
    int month = 1;      // 1 to 12
    double te = 0;      // external temperature (°C)
    double phie = 0;    // external relative humidity (0 to 1)
    double ti = 20;     // internal temperature (°C)
    double phii = 0.5;  // internal relative humidity (0 to 1)
};

// Reads a climate file: UTF-8 text, lines starting with "#" are comments, one header line
// "mese,te,ure,ti,uri" (month, external temperature, external relative humidity in %, internal
// temperature, internal relative humidity in %; commas between fields, points in numbers), then
// twelve rows, one for each month 1 to 12 in any order. With humidityClass 1 to 5 the internal
// humidity comes from the class (EN ISO 13788:2012, Annex A) and the uri column may be empty.
// Errors (lx::Error 5) name the file, the line and what is wrong; a file that cannot be read is
// error 53.
[[nodiscard]] LXKIT_EXPORT std::vector<ClimateMonth> readClimateCsv(const QString &path, int humidityClass = 0);

// The internal vapour pressure of a humidity class 1 to 5 at an external temperature and
// pressure (EN ISO 13788:2012, Annex A): the moisture excess Δv of the class (2, 4, 6, 8,
// 10 g/m³ up to 0 °C outside, falling linearly to 0 at 20 °C), Δp = Δv·Rv·T at the mean of the
// two temperatures, with the safety factor 1.10: pi = pe + 1.10·Δp (Pa).
[[nodiscard]] LXKIT_EXPORT double classVapourPressure(int humidityClass, double te, double pe, double ti);

// Water-vapour saturation pressure (Pa) at θ (°C), EN ISO 13788:2012, Annex E.
[[nodiscard]] LXKIT_EXPORT double saturationPressure(double theta);
// The temperature (°C) whose saturation pressure is p (Pa).
[[nodiscard]] LXKIT_EXPORT double saturationTemperature(double p);

// Surface resistances for condensation and mould (EN ISO 13788:2012, 4.2.3).
inline constexpr double CondensationRsi = 0.25;
inline constexpr double CondensationRse = 0.04;  ///< See CondensationRsi.
// Water-vapour permeability of still air δ0 (kg/(m·s·Pa)).
inline constexpr double AirVapourPermeability = 2e-10;

// One month of the Glaser calculation. Interfaces are numbered 0 (the inner face of the first
// layer) to N (the outer face of the last layer).
struct GlaserMonth
{
    ClimateMonth climate;             // the month's climate
    double pi = 0;                    // internal vapour pressure (Pa)
    double pe = 0;                    // external vapour pressure (Pa)
    std::vector<double> theta;        // temperature at each interface (°C)
    std::vector<double> psat;         // saturation pressure at each interface (Pa)
    std::vector<double> p;            // vapour pressure at each interface (Pa)
    std::vector<double> amount;       // condensed (+) or evaporated (−) at each interface in the month (kg/m²)
    std::vector<double> accumulated;  // water held at each interface at the end of the month (kg/m²)
    double totalAccumulated = 0;      // sum of accumulated (kg/m²)
    bool surfaceApplies = false;      // θi > θe: the surface check has a meaning
    double fRsiMin = 0;               // minimum temperature factor against mould (surface RH 80 %)
};

// The Glaser check of an element over a year (EN ISO 13788:2012): the months, the water held
// and the surface check against mould.
struct GlaserResult
{
    std::vector<double> sd;           // cumulative equivalent air thickness at each interface (m)
    std::vector<double> x;            // position of each interface from the inner face (mm)
    std::vector<GlaserMonth> months;  // January to December
    int startMonth = 0;               // the month the accumulation starts from; 0 without condensation
    double maxAccumulated = 0;        // the largest accumulated water (kg/m²)
    int maxMonth = 0;                 // the month at whose end it is reached; 0 without condensation
    bool driesOut = true;             // all the water has evaporated by the end of the year
    double fRsi = 0;                  // the element's temperature factor 1 − Rsi/RT (Rsi 0.25)
    double fRsiMax = 0;               // the largest monthly fRsiMin
    int criticalMonth = 0;            // its month; 0 when no month applies
    bool surfaceOk = true;            // fRsi above fRsiMax
};

// The monthly calculation over the layers (inner face first) with CondensationRsi and
// CondensationRse. Twelve months are expected (January to December); the accumulation starts at
// the first month with condensation that follows one without (January when every month has
// some) and runs for twelve months. Layers without an equivalent air thickness add none.
[[nodiscard]] LXKIT_EXPORT GlaserResult glaser(const std::vector<ElementLayer> &layers, const std::vector<ClimateMonth> &climate);

} // namespace LxKit
