/*
 * Reads a series' nodes from a host array and holds them, together with one picture point per node
 * and the drawing attributes. SetData replaces the nodes, zeroes the picture points and restores
 * every attribute except the key.
 */
#include "chart/dataserie.h"

#include "platform/core/error.h"

namespace LxChart {

clsDataSerie::clsDataSerie() = default;
clsDataSerie::~clsDataSerie() = default;

QList<tNodePoint> clsDataSerie::readNodes(const lx::Variant &rudtFunc)
{
    const lx::Array *a = rudtFunc.arrayValue();
    if (!a || a->dimensions() != 2)
        lx::raise(lx::err::SubscriptOutOfRange,
                  QStringLiteral("I dati della serie devono essere una matrice a due dimensioni"));
    // ubound(1) < 2 means there are fewer than the three components: X, Y and the marker flag.
    if (a->lbound(1) != 0 || a->ubound(1) < 2 || a->lbound(2) != 0)
        lx::raise(lx::err::SubscriptOutOfRange,
                  QStringLiteral("I dati della serie vanno da 0 e hanno almeno tre componenti"));
    const int n = a->ubound(2) + 1;
    // An empty second dimension (upper bound -1) gives n = 0.
    if (n < 1)
        lx::raise(lx::err::SubscriptOutOfRange, QStringLiteral("La serie non ha nodi"));
    // The nodes are read into a new list, so a component that fails to convert leaves the series
    // as it was.
    QList<tNodePoint> nodes(n);
    for (int i = 0; i < n; ++i) {
        tNodePoint &p = nodes[i];
        p.sngX = a->at({0, i}).toDouble();
        p.sngY = a->at({1, i}).toDouble();
        p.blnVisibleMarker = a->at({2, i}).toBool();
    }
    return nodes;
}

void clsDataSerie::SetData(const lx::Variant &rudtFunc)
{
    SetData(readNodes(rudtFunc));
}

void clsDataSerie::SetData(const QList<tNodePoint> &nodes)
{
    if (nodes.isEmpty())
        lx::raise(lx::err::SubscriptOutOfRange, QStringLiteral("La serie non ha nodi"));
    m_nodes = nodes;
    // One zeroed picture point per node, which stays zero until a drawing sets it.
    m_picture = QList<POINTAPI>(nodes.size());
    // m_key is not touched, so a key given by the chart survives new data.
    resetAttributes();
}

void clsDataSerie::GetData(QList<tNodePoint> &rudtFunc, QList<POINTAPI> &rudtFuncPic) const
{
    rudtFunc = m_nodes;
    rudtFuncPic = m_picture;
}

void clsDataSerie::SetAllMarkers()
{
    for (tNodePoint &p : m_nodes)
        p.blnVisibleMarker = true;
}

void clsDataSerie::ResetAllMarkers()
{
    for (tNodePoint &p : m_nodes)
        p.blnVisibleMarker = false;
}

void clsDataSerie::resetAttributes()
{
    m_visible = true;
    m_histogram = false;
    m_yBaseHist = 0.0f;
    m_histAutoFit = true;
    m_halfHistWidth = 4;
    m_histRatioWidth = 1.0f;
    m_dataColor = 255;
    m_dataThickness = 2;
    m_dataStyle = 0;
    m_markersOn = true;
    m_markersStyle = emkCircle;
    m_markersSize = 3;
    m_markersFill = false;
    m_filledUnderY = false;
    m_fillColorUnderY = 16777088;
    m_legendText = QStringLiteral("Serie n. ");
    m_legendTextVisible = true;
}

} // namespace LxChart
