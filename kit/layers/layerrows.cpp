#include "kit/layers/layerrows.h"

#include "platform/core/error.h"
#include "platform/core/numread.h"

#include <cmath>

namespace LxKit {

namespace {

LayerColumn col(const char *key, const QString &caption, int widthA, const char *format, bool numeric,
                bool hidden, bool locked)
{
    return {QString::fromLatin1(key), caption, widthA, QString::fromLatin1(format), numeric, hidden, locked};
}

} // namespace

const QList<LayerColumn> &layerColumns()
{
    const QChar cr(u'\r');
    static const QList<LayerColumn> columns = {
        col("CodMateriale", QStringLiteral("Codice"), 10, "", false, false, true),
        col("Descr", QStringLiteral("Descrizione"), 30, "", false, false, true),
        col("Spessore", QStringLiteral("Spessore ") + cr + QStringLiteral("[mm]"), 10, "0.00", true, false, false),
        col("SpessoreStd", QString(), 0, "", false, true, true),
        col("Disegno", QString(), 0, "", false, true, true),
        col("CodPannello", QString(), 0, "", false, true, true),
        col("MassaVol", QStringLiteral("M.V.") + cr + QStringLiteral("[kg/m³]"), 10, "0", true, false, true),
        col("Conduttivita", QStringLiteral("Cond.") + cr + QStringLiteral("[W/mK]"), 10, "0.000", true, false, true),
        col("RV", QStringLiteral("R.V.") + cr + QStringLiteral("[-]"), 10, "", true, false, true),
        col("Permeanza95", QString(), 0, "", true, true, true),
        col("Maggiorazione", QString(), 0, "", true, true, true),
        col("Permeanza50", QString(), 0, "", true, true, true),
        col("CapacitaTerm", QString(), 0, "", true, true, true),
        col("MassaSup", QString(), 0, "", true, true, true),
        col("Resistenza", QString(), 0, "", true, true, true),
        col("Trasmittanza", QString(), 0, "", true, true, true),
        col("PathFileImg", QString(), 0, "", false, true, true),   // a path: a text column
        col("PassoMin", QString(), 0, "", true, true, true),
        col("PassoMax", QString(), 0, "", true, true, true),
        col("PassoStep", QString(), 0, "", true, true, true),
        col("CodFamiglia", QString(), 0, "", true, true, true),
    };
    return columns;
}

QStringList layerKeys()
{
    QStringList keys;
    for (const LayerColumn &c : layerColumns())
        keys << c.key;
    return keys;
}

QString AirLayerName(int kind)
{
    switch (kind) {
    case Vtl_NonA: return QStringLiteral("Aria non ventilata (fl.ascend.)");
    case Vtl_NonD: return QStringLiteral("Aria non ventilata (fl.discend.)");
    case Vtl_NonO: return QStringLiteral("Aria non ventilata (fl.orizz.)");
    case Vtl_DebA: return QStringLiteral("Aria debolmente ventilata (fl.ascend.)");
    case Vtl_DebD: return QStringLiteral("Aria debolmente ventilata (fl.discend.)");
    case Vtl_DebO: return QStringLiteral("Aria debolmente ventilata (fl.orizz.)");
    case Vtl_Fort: return QStringLiteral("Aria fortemente ventilata");
    default: return QString();
    }
}

int LayerKind(const QString &code)
{
    const double v = lx::leadingNumber(QStringView(code).mid(code.isEmpty() ? 0 : 1));
    if (v > 100)
        return 0;
    // Below any real kind a value only has to stay out of 0 to 7; keep it in int range.
    if (v < -1000)
        return -1000;
    return static_cast<int>(std::nearbyint(v));   // the default rounding mode: half to even
}

bool isPanelCode(const QString &code)
{
    return code.size() >= 2 && code.at(1) == QLatin1Char('p');
}

LayerRows::~LayerRows() = default;

MemoryLayerRows::MemoryLayerRows() = default;
MemoryLayerRows::~MemoryLayerRows() = default;

int MemoryLayerRows::rowCount() const
{
    return static_cast<int>(m_rows.size());
}

lx::Variant MemoryLayerRows::cell(int row, const QString &key) const
{
    if (row < 1 || row > rowCount())
        return {};
    return m_rows.at(row - 1).value(key);
}

void MemoryLayerRows::setCell(int row, const QString &key, const lx::Variant &value)
{
    if (row < 1 || row > rowCount())
        lx::raise(lx::err::SubscriptOutOfRange, {}, QStringLiteral("MemoryLayerRows"));
    m_rows[row - 1].insert(key, value);
}

void MemoryLayerRows::appendRow(const Row &row)
{
    Row r = row;
    if (!r.contains(QStringLiteral("RV")))
        r.insert(QStringLiteral("RV"), r.value(QStringLiteral("Permeanza50")));
    m_rows.append(r);
}

void MemoryLayerRows::clear()
{
    m_rows.clear();
}

const MemoryLayerRows::Row &MemoryLayerRows::row(int row) const
{
    if (row < 1 || row > rowCount())
        lx::raise(lx::err::SubscriptOutOfRange, {}, QStringLiteral("MemoryLayerRows"));
    return m_rows.at(row - 1);
}

} // namespace LxKit
