#include "kit/layers/condensation.h"

#include "platform/core/cnumber.h"
#include "platform/core/error.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace LxKit {

namespace {

constexpr int DaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Gas constant of water vapour (J/(kg·K)).
constexpr double Rv = 461.5;

[[noreturn]] void bad(const QString &path, int line, const QString &what)
{
    lx::raise(lx::err::InvalidCall, QStringLiteral("%1, riga %2: %3").arg(path, QString::number(line), what),
              QStringLiteral("LxKit.Glaser"));
}

// A point of the vapour-pressure line: equivalent air thickness from the inner face and pressure.
struct Point
{
    double s = 0;
    double p = 0;
    int iface = 0;
};

// z of the cross product (b − a) × (c − a).
double cross(const Point &a, const Point &b, const Point &c)
{
    return (b.s - a.s) * (c.p - a.p) - (b.p - a.p) * (c.s - a.s);
}

// The vapour-pressure line of one month: from pi at the inner face to pe at the outer one,
// through the interfaces that hold water (pinned at their saturation pressure), and between
// them as the lower convex hull of the saturation pressures: the line that touches the
// saturation profile without crossing it. Returns the line's corners in order; p receives the
// pressure at every interface.
std::vector<Point> vapourLine(const std::vector<double> &sd, const std::vector<double> &psat, double pi, double pe,
                              const std::vector<bool> &wet, std::vector<double> &p)
{
    const int last = int(sd.size()) - 1;
    std::vector<Point> anchors{{sd[0], pi, 0}};
    for (int k = 1; k < last; ++k)
        if (wet[std::size_t(k)] && sd[std::size_t(k)] > anchors.back().s && sd[std::size_t(k)] < sd[std::size_t(last)])
            anchors.push_back({sd[std::size_t(k)], psat[std::size_t(k)], k});
    anchors.push_back({sd[std::size_t(last)], pe, last});

    std::vector<Point> line{anchors.front()};
    for (std::size_t a = 0; a + 1 < anchors.size(); ++a) {
        const Point from = anchors[a], to = anchors[a + 1];
        std::vector<Point> hull{from};
        for (int k = from.iface + 1; k < to.iface; ++k) {
            const Point c{sd[std::size_t(k)], psat[std::size_t(k)], k};
            // Interfaces at the same depth as an end point are bound by it.
            if (c.s <= from.s || c.s >= to.s)
                continue;
            // Of interfaces at the same depth (layers without vapour resistance) the lowest
            // saturation pressure binds.
            if (hull.size() > 1 && hull.back().s == c.s) {
                if (c.p >= hull.back().p)
                    continue;
                hull.pop_back();
            }
            while (hull.size() >= 2 && cross(hull[hull.size() - 2], hull.back(), c) <= 0)
                hull.pop_back();
            hull.push_back(c);
        }
        while (hull.size() >= 2 && cross(hull[hull.size() - 2], hull.back(), to) <= 0)
            hull.pop_back();
        hull.push_back(to);
        line.insert(line.end(), hull.begin() + 1, hull.end());
    }

    p.assign(sd.size(), 0);
    std::size_t seg = 0;
    for (int k = 0; k <= last; ++k) {
        const double s = sd[std::size_t(k)];
        while (seg + 1 < line.size() - 1 && s > line[seg + 1].s)
            ++seg;
        const Point &a = line[seg], &b = line[seg + 1];
        p[std::size_t(k)] = b.s > a.s ? a.p + (b.p - a.p) * (s - a.s) / (b.s - a.s) : (k == last ? b.p : a.p);
    }
    // The corners themselves carry their own pressure (at shared depths the interpolation above
    // cannot tell them apart).
    for (const Point &c : line)
        p[std::size_t(c.iface)] = c.p;
    return line;
}

// The water that the line's inner corners gain in a second: what arrives from the inner side
// less what leaves to the outer side (kg/(m²·s)), by interface.
std::vector<double> cornerRates(const std::vector<Point> &line, std::size_t interfaces)
{
    std::vector<double> g(interfaces, 0);
    for (std::size_t i = 1; i + 1 < line.size(); ++i) {
        const Point &a = line[i - 1], &v = line[i], &b = line[i + 1];
        const double in = v.s > a.s ? (a.p - v.p) / (v.s - a.s) : 0;
        const double out = b.s > v.s ? (v.p - b.p) / (b.s - v.s) : 0;
        g[std::size_t(v.iface)] += AirVapourPermeability * (in - out);
    }
    return g;
}

} // namespace

double saturationPressure(double theta)
{
    return theta >= 0 ? 610.5 * std::exp(17.269 * theta / (237.3 + theta)) : 610.5 * std::exp(21.875 * theta / (265.5 + theta));
}

double saturationTemperature(double p)
{
    const double l = std::log(p / 610.5);
    return l >= 0 ? 237.3 * l / (17.269 - l) : 265.5 * l / (21.875 - l);
}

double classVapourPressure(int humidityClass, double te, double pe, double ti)
{
    if (humidityClass < 1 || humidityClass > 5)
        lx::raise(lx::err::InvalidCall, QStringLiteral("classe di umidità interna %1: attesa da 1 a 5").arg(humidityClass),
                  QStringLiteral("LxKit.Glaser"));
    const double dvMax = 0.002 * humidityClass;  // kg/m³
    const double dv = te <= 0 ? dvMax : te >= 20 ? 0.0 : dvMax * (20 - te) / 20;
    const double dp = dv * Rv * (273.15 + (ti + te) / 2);
    return pe + 1.10 * dp;
}

std::vector<ClimateMonth> readClimateCsv(const QString &path, int humidityClass)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        lx::raise(53, QStringLiteral("Impossibile leggere il file climatico %1: %2").arg(path, f.errorString()),
                  QStringLiteral("LxKit.Glaser"));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    std::vector<ClimateMonth> months(12);
    std::vector<bool> seen(12, false);
    bool header = false;
    int rows = 0;
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines.at(n).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char(','));
        if (!header) {
            QStringList names;
            for (const QString &h : fields)
                names << h.trimmed().toLower();
            if (names != QStringList{QStringLiteral("mese"), QStringLiteral("te"), QStringLiteral("ure"), QStringLiteral("ti"), QStringLiteral("uri")})
                bad(path, n + 1, QStringLiteral("intestazione attesa \"mese,te,ure,ti,uri\""));
            header = true;
            continue;
        }
        if (fields.size() != 5)
            bad(path, n + 1, QStringLiteral("attesi 5 campi, trovati %1").arg(fields.size()));
        auto value = [&](int i, const char *name, bool allowEmpty, bool *given) {
            const QString t = fields.at(i).trimmed();
            if (given)
                *given = !t.isEmpty();
            if (t.isEmpty() && allowEmpty)
                return 0.0;
            bool ok = false;
            const QByteArray bytes = t.toLatin1();
            const double v = lx::cnum::parse(std::string_view(bytes.constData(), std::size_t(bytes.size())), &ok);
            if (!ok || t.contains(QLatin1Char(' ')) || !std::isfinite(v))
                bad(path, n + 1, QStringLiteral("%1 non è un numero: \"%2\"").arg(QLatin1String(name), t));
            return v;
        };
        const double month = value(0, "mese", false, nullptr);
        if (month != std::trunc(month) || month < 1 || month > 12)
            bad(path, n + 1, QStringLiteral("mese fuori da 1-12: %1").arg(fields.at(0).trimmed()));
        const int m = int(month);
        if (seen[std::size_t(m - 1)])
            bad(path, n + 1, QStringLiteral("mese %1 ripetuto").arg(m));
        seen[std::size_t(m - 1)] = true;
        ClimateMonth c;
        c.month = m;
        c.te = value(1, "te", false, nullptr);
        const double ure = value(2, "ure", false, nullptr);
        c.ti = value(3, "ti", false, nullptr);
        bool uriGiven = false;
        const double uri = value(4, "uri", humidityClass != 0, &uriGiven);
        for (const double rh : {ure, uri})
            if (rh < 0 || rh > 100)
                bad(path, n + 1, QStringLiteral("umidità relativa fuori da 0-100: %1").arg(rh));
        if (c.te < -60 || c.te > 60 || c.ti < -60 || c.ti > 60)
            bad(path, n + 1, QStringLiteral("temperatura fuori da -60/60 °C"));
        c.phie = ure / 100.0;
        if (humidityClass != 0) {
            const double pe = c.phie * saturationPressure(c.te);
            c.phii = std::min(1.0, classVapourPressure(humidityClass, c.te, pe, c.ti) / saturationPressure(c.ti));
        } else {
            c.phii = uri / 100.0;
        }
        months[std::size_t(m - 1)] = c;
        ++rows;
    }
    if (!header || rows != 12)
        lx::raise(lx::err::InvalidCall, QStringLiteral("%1: attesi i 12 mesi, trovati %2").arg(path, QString::number(rows)),
                  QStringLiteral("LxKit.Glaser"));
    return months;
}

GlaserResult glaser(const std::vector<ElementLayer> &layers, const std::vector<ClimateMonth> &climate)
{
    GlaserResult r;
    const std::size_t interfaces = layers.size() + 1;
    r.sd.assign(interfaces, 0);
    r.x.assign(interfaces, 0);
    std::vector<double> resistance(interfaces, CondensationRsi);  // from the inner air to each interface
    for (std::size_t k = 0; k < layers.size(); ++k) {
        r.sd[k + 1] = r.sd[k] + std::max(0.0, layers[k].sd);
        r.x[k + 1] = r.x[k] + layers[k].d * 1000.0;
        resistance[k + 1] = resistance[k] + (layers[k].capacitive() ? layers[k].d / layers[k].lambda : layers[k].R);
    }
    const double total = resistance.back() + CondensationRse;
    r.fRsi = total > 0 ? 1.0 - CondensationRsi / total : 0;

    // Each month from a dry element: temperatures, pressures and whether water condenses.
    std::vector<bool> condenses(climate.size(), false);
    const std::vector<bool> dry(interfaces, false);
    for (std::size_t m = 0; m < climate.size(); ++m) {
        const ClimateMonth &c = climate[m];
        GlaserMonth gm;
        gm.climate = c;
        gm.pi = c.phii * saturationPressure(c.ti);
        gm.pe = c.phie * saturationPressure(c.te);
        for (std::size_t k = 0; k < interfaces; ++k) {
            const double theta = c.ti - (c.ti - c.te) * resistance[k] / total;
            gm.theta.push_back(theta);
            gm.psat.push_back(saturationPressure(theta));
        }
        const std::vector<Point> line = vapourLine(r.sd, gm.psat, gm.pi, gm.pe, dry, gm.p);
        condenses[m] = line.size() > 2;
        gm.amount.assign(interfaces, 0);
        gm.accumulated.assign(interfaces, 0);
        gm.surfaceApplies = c.ti > c.te;
        if (gm.surfaceApplies)
            gm.fRsiMin = (saturationTemperature(gm.pi / 0.8) - c.te) / (c.ti - c.te);
        r.months.push_back(std::move(gm));
    }
    for (const GlaserMonth &gm : r.months) {
        if (gm.surfaceApplies && (r.criticalMonth == 0 || gm.fRsiMin > r.fRsiMax)) {
            r.fRsiMax = gm.fRsiMin;
            r.criticalMonth = gm.climate.month;
        }
    }
    r.surfaceOk = r.criticalMonth == 0 || r.fRsi > r.fRsiMax;

    const std::size_t count = r.months.size();
    std::size_t start = count;
    for (std::size_t m = 0; m < count; ++m)
        if (condenses[m] && !condenses[(m + count - 1) % count]) {
            start = m;
            break;
        }
    if (start == count && std::find(condenses.begin(), condenses.end(), true) != condenses.end())
        start = 0;  // water condenses in every month
    if (start == count)
        return r;
    r.startMonth = r.months[start].climate.month;

    // Month by month from the start: interfaces that hold water keep their saturation pressure;
    // what they gain or lose follows from the flows on either side.
    std::vector<double> held(interfaces, 0);
    for (std::size_t i = 0; i < count; ++i) {
        GlaserMonth &gm = r.months[(start + i) % count];
        std::vector<bool> wet(interfaces);
        for (std::size_t k = 0; k < interfaces; ++k)
            wet[k] = held[k] > 0;
        const std::vector<Point> line = vapourLine(r.sd, gm.psat, gm.pi, gm.pe, wet, gm.p);
        const std::vector<double> rate = cornerRates(line, interfaces);
        const double seconds = DaysInMonth[(gm.climate.month - 1) % 12] * 86400.0;
        gm.totalAccumulated = 0;
        for (std::size_t k = 0; k < interfaces; ++k) {
            double amount = rate[k] * seconds;
            // An interface cannot give off more water than it holds.
            if (held[k] + amount < 0)
                amount = -held[k];
            gm.amount[k] = amount;
            held[k] += amount;
            gm.accumulated[k] = held[k];
            gm.totalAccumulated += held[k];
        }
        if (gm.totalAccumulated > r.maxAccumulated) {
            r.maxAccumulated = gm.totalAccumulated;
            r.maxMonth = gm.climate.month;
        }
    }
    r.driesOut = std::all_of(held.begin(), held.end(), [](double w) { return w <= 0; });
    return r;
}

} // namespace LxKit
