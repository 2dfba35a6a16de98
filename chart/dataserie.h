// LxChart::clsDataSerie: one data series of a chart, its nodes and its drawing attributes. Only
// the chart creates series; a host may keep the references it receives.
#pragma once

#include "chart/chartdefs.h"
#include "chart/lxchart_export.h"

#include "platform/core/variant.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

namespace LxChart {

class ulxGrafico;
class ulxGraficoPrivate;

// A data series of the chart: its nodes and how they are drawn. Made by
// ulxGrafico::AddDataSerie and reached through ulxGrafico::Series; attributes take effect at the
// next Redraw.
class LXCHART_EXPORT clsDataSerie
{
public:
    ~clsDataSerie();
    clsDataSerie(const clsDataSerie &) = delete;
    clsDataSerie &operator=(const clsDataSerie &) = delete;

    // Takes the nodes: a two-dimensional array from 0 in both dimensions, the second over the
    // nodes and the first over X (0), Y (1) and the marker flag (2), read as doubles and a
    // Boolean. Sets NumPoints, puts the picture points to zero and every attribute but Key back
    // to its default. Errors, with nothing changed: 9 for an array that is not of that shape or
    // holds no node, 13 (or 94 for Null) for a component that does not convert.
    void SetData(const lx::Variant &rudtFunc);
    // The same from nodes already read.
    void SetData(const QList<tNodePoint> &nodes);
    // The nodes and the picture points (the pixel positions of the last drawing; zero before).
    void GetData(QList<tNodePoint> &rudtFunc, QList<POINTAPI> &rudtFuncPic) const;
    // Sets or clears the marker flag of every node.
    void SetAllMarkers();
    void ResetAllMarkers();  // see SetAllMarkers

    // The key given with ulxGrafico's keys (empty when none).
    [[nodiscard]] QString Key() const { return m_key; }
    // The number of nodes.
    [[nodiscard]] std::int32_t NumPoints() const { return std::int32_t(m_nodes.size()); }

    // Drawn (true, default) or left out of the drawing.
    [[nodiscard]] bool Visible() const { return m_visible; }
    void setVisible(bool v) { m_visible = v; }
    // Drawn as bars (true) or as a line (false, default).
    [[nodiscard]] bool Histogram() const { return m_histogram; }
    void setHistogram(bool v) { m_histogram = v; }
    // Data Y from which the bars rise.
    [[nodiscard]] float YBaseHist() const { return m_yBaseHist; }
    void setYBaseHist(float v) { m_yBaseHist = v; }
    // Bars as wide as the space between nodes allows, times HistRatioWidth (true, default), or
    // HalfHistWidth pixels each side.
    [[nodiscard]] bool HistAutoFit() const { return m_histAutoFit; }
    void setHistAutoFit(bool v) { m_histAutoFit = v; }
    // Half width of a bar in pixels when HistAutoFit is false.
    [[nodiscard]] std::int32_t HalfHistWidth() const { return m_halfHistWidth; }
    void setHalfHistWidth(std::int32_t v) { m_halfHistWidth = v; }
    // Share of the available width that a fitted bar fills.
    [[nodiscard]] float HistRatioWidth() const { return m_histRatioWidth; }
    void setHistRatioWidth(float v) { m_histRatioWidth = v; }
    // OLE colour of the line, bar outlines, markers and legend swatch.
    [[nodiscard]] quint32 DataColor() const { return m_dataColor; }
    void setDataColor(quint32 v) { m_dataColor = v; }
    // Line width in pixels.
    [[nodiscard]] std::int32_t DataThickness() const { return m_dataThickness; }
    void setDataThickness(std::int32_t v) { m_dataThickness = v; }
    // Pen style 0 to 6 (solid, dash, dot, dash-dot, dash-dot-dot, invisible, inside solid).
    [[nodiscard]] std::int16_t DataStyle() const { return m_dataStyle; }
    void setDataStyle(std::int16_t v) { m_dataStyle = v; }
    // Markers drawn on the nodes whose marker flag is set (default true).
    [[nodiscard]] bool MarkersOn() const { return m_markersOn; }
    void setMarkersOn(bool v) { m_markersOn = v; }
    // The markers' shape (default circle).
    [[nodiscard]] emkMarkerStyle MarkersStyle() const { return m_markersStyle; }
    void setMarkersStyle(emkMarkerStyle v) { m_markersStyle = v; }
    // Marker half size in pixels.
    [[nodiscard]] std::int32_t MarkersSize() const { return m_markersSize; }
    void setMarkersSize(std::int32_t v) { m_markersSize = v; }
    // Markers filled with DataColor (true) or hollow (false, default).
    [[nodiscard]] bool MarkersFill() const { return m_markersFill; }
    void setMarkersFill(bool v) { m_markersFill = v; }
    // The area under the line filled with FillColorUnderY (default false).
    [[nodiscard]] bool FilledUnderY() const { return m_filledUnderY; }
    void setFilledUnderY(bool v) { m_filledUnderY = v; }
    // OLE colour of the area under the line and of the bars.
    [[nodiscard]] quint32 FillColorUnderY() const { return m_fillColorUnderY; }
    void setFillColorUnderY(quint32 v) { m_fillColorUnderY = v; }
    // The series' text in the legend (default "Serie n. ").
    [[nodiscard]] QString LegendText() const { return m_legendText; }
    void setLegendText(const QString &v) { m_legendText = v; }
    // Whether the series has a line in the legend (default true).
    [[nodiscard]] bool LegendTextVisible() const { return m_legendTextVisible; }
    void setLegendTextVisible(bool v) { m_legendTextVisible = v; }

    // Reads a node array (see SetData) without storing it.
    [[nodiscard]] static QList<tNodePoint> readNodes(const lx::Variant &rudtFunc);

private:
    friend class ulxGrafico;
    friend class ulxGraficoPrivate;
    clsDataSerie();
    void SetKey(const QString &key) { m_key = key; }
    void setPicturePoints(const QList<POINTAPI> &points) { m_picture = points; }
    [[nodiscard]] const QList<tNodePoint> &nodes() const { return m_nodes; }
    [[nodiscard]] const QList<POINTAPI> &picturePoints() const { return m_picture; }
    void resetAttributes();

    QString m_key;
    QList<tNodePoint> m_nodes;
    QList<POINTAPI> m_picture;
    bool m_visible = true;
    bool m_histogram = false;
    float m_yBaseHist = 0.0f;
    bool m_histAutoFit = true;
    std::int32_t m_halfHistWidth = 4;
    float m_histRatioWidth = 1.0f;
    quint32 m_dataColor = 255;
    std::int32_t m_dataThickness = 2;
    std::int16_t m_dataStyle = 0;
    bool m_markersOn = true;
    emkMarkerStyle m_markersStyle = emkCircle;
    std::int32_t m_markersSize = 3;
    bool m_markersFill = false;
    bool m_filledUnderY = false;
    quint32 m_fillColorUnderY = 16777088;
    QString m_legendText = QStringLiteral("Serie n. ");
    bool m_legendTextVisible = true;
};

// A series as the chart hands it out (shared with the chart).
using DataSeriePtr = std::shared_ptr<clsDataSerie>;

} // namespace LxChart
