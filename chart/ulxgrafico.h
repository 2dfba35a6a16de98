// LxChart::ulxGrafico: the XY chart control: keyed data series, fixed or automatic scales on
// linear or logarithmic axes, grid, labels, titles, axes, legend, and the drawing of the series
// on a persistent picture. Setters at design time refresh a preview; at run time the chart
// draws only on Redraw.
#pragma once

#include "chart/chartdefs.h"
#include "chart/chartscale.h"
#include "chart/dataserie.h"
#include "chart/lxchart_export.h"

#include "platform/core/variant.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <memory>

namespace lx::gfx {
class PictureBox;
class Surface;
}
namespace lx::host {
class PropertyBag;
}

namespace LxChart {

class ulxGraficoPrivate;

// The XY chart control. The host adds series, sets the scales (or scales them to the data) and
// calls Redraw; the pointer's crosshair, tooltips and series selection work on the drawing.
class LXCHART_EXPORT ulxGrafico : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qint32 LeftBorder READ LeftBorder WRITE setLeftBorder)
    Q_PROPERTY(qint32 TopBorder READ TopBorder WRITE setTopBorder)
    Q_PROPERTY(qint32 RightBorder READ RightBorder WRITE setRightBorder)
    Q_PROPERTY(qint32 BottomBorder READ BottomBorder WRITE setBottomBorder)
    Q_PROPERTY(float StartX READ StartX WRITE setStartX)
    Q_PROPERTY(float EndX READ EndX WRITE setEndX)
    Q_PROPERTY(float StartY READ StartY WRITE setStartY)
    Q_PROPERTY(float EndY READ EndY WRITE setEndY)
    Q_PROPERTY(bool LogAxisX READ LogAxisX WRITE setLogAxisX)
    Q_PROPERTY(bool LogAxisY READ LogAxisY WRITE setLogAxisY)
    Q_PROPERTY(float MinGridX READ MinGridX WRITE setMinGridX)
    Q_PROPERTY(float MaxGridX READ MaxGridX WRITE setMaxGridX)
    Q_PROPERTY(qint32 NumStepGridX READ NumStepGridX WRITE setNumStepGridX)
    Q_PROPERTY(qint32 NumStepMinorGridX READ NumStepMinorGridX WRITE setNumStepMinorGridX)
    Q_PROPERTY(float MinGridY READ MinGridY WRITE setMinGridY)
    Q_PROPERTY(float MaxGridY READ MaxGridY WRITE setMaxGridY)
    Q_PROPERTY(qint32 NumStepGridY READ NumStepGridY WRITE setNumStepGridY)
    Q_PROPERTY(qint32 NumStepMinorGridY READ NumStepMinorGridY WRITE setNumStepMinorGridY)
    Q_PROPERTY(bool AutoscaleRedraw READ AutoscaleRedraw WRITE setAutoscaleRedraw)
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(quint32 BorderColor READ BorderColor WRITE setBorderColor)
    Q_PROPERTY(bool Shadow READ Shadow WRITE setShadow)
    Q_PROPERTY(quint32 GridBackColor READ GridBackColor WRITE setGridBackColor)
    Q_PROPERTY(bool GridFillGradient READ GridFillGradient WRITE setGridFillGradient)
    Q_PROPERTY(quint32 GridBackColor2 READ GridBackColor2 WRITE setGridBackColor2)
    Q_PROPERTY(bool GridXOn READ GridXOn WRITE setGridXOn)
    Q_PROPERTY(bool GridYOn READ GridYOn WRITE setGridYOn)
    Q_PROPERTY(bool GridStubXOn READ GridStubXOn WRITE setGridStubXOn)
    Q_PROPERTY(bool GridStubYOn READ GridStubYOn WRITE setGridStubYOn)
    Q_PROPERTY(quint32 GridColor READ GridColor WRITE setGridColor)
    Q_PROPERTY(qint16 GridStyle READ GridStyle WRITE setGridStyle)
    Q_PROPERTY(bool LabelXOn READ LabelXOn WRITE setLabelXOn)
    Q_PROPERTY(bool LabelYOn READ LabelYOn WRITE setLabelYOn)
    Q_PROPERTY(quint32 LabelsColor READ LabelsColor WRITE setLabelsColor)
    Q_PROPERTY(QString LabelsFont READ LabelsFont WRITE setLabelsFont)
    Q_PROPERTY(qint32 LabelsSize READ LabelsSize WRITE setLabelsSize)
    Q_PROPERTY(QString FormatLabelX READ FormatLabelX WRITE setFormatLabelX)
    Q_PROPERTY(QString FormatLabelY READ FormatLabelY WRITE setFormatLabelY)
    Q_PROPERTY(float AngleLabelX READ AngleLabelX WRITE setAngleLabelX)
    Q_PROPERTY(float AngleLabelY READ AngleLabelY WRITE setAngleLabelY)
    Q_PROPERTY(bool AxisLabelXOn READ AxisLabelXOn WRITE setAxisLabelXOn)
    Q_PROPERTY(bool AxisLabelYOn READ AxisLabelYOn WRITE setAxisLabelYOn)
    Q_PROPERTY(QString AxisLabelX READ AxisLabelX WRITE setAxisLabelX)
    Q_PROPERTY(QString AxisLabelY READ AxisLabelY WRITE setAxisLabelY)
    Q_PROPERTY(LxChart::ealAlign AxisLabelXAlign READ AxisLabelXAlign WRITE setAxisLabelXAlign)
    Q_PROPERTY(LxChart::ealAlign AxisLabelYAlign READ AxisLabelYAlign WRITE setAxisLabelYAlign)
    Q_PROPERTY(qint32 AxisLabelXBottom READ AxisLabelXBottom WRITE setAxisLabelXBottom)
    Q_PROPERTY(qint32 AxisLabelYLeft READ AxisLabelYLeft WRITE setAxisLabelYLeft)
    Q_PROPERTY(QString AxisLabelXFont READ AxisLabelXFont WRITE setAxisLabelXFont)
    Q_PROPERTY(QString AxisLabelYFont READ AxisLabelYFont WRITE setAxisLabelYFont)
    Q_PROPERTY(qint32 AxisLabelXSize READ AxisLabelXSize WRITE setAxisLabelXSize)
    Q_PROPERTY(qint32 AxisLabelYSize READ AxisLabelYSize WRITE setAxisLabelYSize)
    Q_PROPERTY(quint32 AxisLabelXColor READ AxisLabelXColor WRITE setAxisLabelXColor)
    Q_PROPERTY(quint32 AxisLabelYColor READ AxisLabelYColor WRITE setAxisLabelYColor)
    Q_PROPERTY(bool AxisXOn READ AxisXOn WRITE setAxisXOn)
    Q_PROPERTY(bool AxisYOn READ AxisYOn WRITE setAxisYOn)
    Q_PROPERTY(float AxisXAtY READ AxisXAtY WRITE setAxisXAtY)
    Q_PROPERTY(float AxisYAtX READ AxisYAtX WRITE setAxisYAtX)
    Q_PROPERTY(quint32 AxisColor READ AxisColor WRITE setAxisColor)
    Q_PROPERTY(bool ArrowsOn READ ArrowsOn WRITE setArrowsOn)
    Q_PROPERTY(bool TitleOn READ TitleOn WRITE setTitleOn)
    Q_PROPERTY(QString TitleText READ TitleText WRITE setTitleText)
    Q_PROPERTY(LxChart::ealAlign TitleAlign READ TitleAlign WRITE setTitleAlign)
    Q_PROPERTY(quint32 TitleColor READ TitleColor WRITE setTitleColor)
    Q_PROPERTY(QString TitleFont READ TitleFont WRITE setTitleFont)
    Q_PROPERTY(qint32 TitleSize READ TitleSize WRITE setTitleSize)
    Q_PROPERTY(qint32 TitleTop READ TitleTop WRITE setTitleTop)
    Q_PROPERTY(bool LegendOn READ LegendOn WRITE setLegendOn)
    Q_PROPERTY(bool LegendFrameOn READ LegendFrameOn WRITE setLegendFrameOn)
    Q_PROPERTY(quint32 LegendBorderColor READ LegendBorderColor WRITE setLegendBorderColor)
    Q_PROPERTY(quint32 LegendBackColor READ LegendBackColor WRITE setLegendBackColor)
    Q_PROPERTY(bool LegendShadow READ LegendShadow WRITE setLegendShadow)
    Q_PROPERTY(qint32 LegendBottomBorder READ LegendBottomBorder WRITE setLegendBottomBorder)
    Q_PROPERTY(LxChart::ealAlign LegendAlign READ LegendAlign WRITE setLegendAlign)
    Q_PROPERTY(bool CrossHairOn READ CrossHairOn WRITE setCrossHairOn)
    Q_PROPERTY(bool ToolTipOnNodes READ ToolTipOnNodes WRITE setToolTipOnNodes)
    Q_PROPERTY(bool ToolTipInterp READ ToolTipInterp WRITE setToolTipInterp)
    Q_PROPERTY(bool ToolTipOverArea READ ToolTipOverArea WRITE setToolTipOverArea)
    Q_PROPERTY(quint32 ToolTipBackColor READ ToolTipBackColor WRITE setToolTipBackColor)
    Q_PROPERTY(QString ToolTipFormatX READ ToolTipFormatX WRITE setToolTipFormatX)
    Q_PROPERTY(QString ToolTipFormatY READ ToolTipFormatY WRITE setToolTipFormatY)
    Q_PROPERTY(QString ToolTipPrefixX READ ToolTipPrefixX WRITE setToolTipPrefixX)
    Q_PROPERTY(QString ToolTipPrefixY READ ToolTipPrefixY WRITE setToolTipPrefixY)
    Q_PROPERTY(QString ToolTipSuffixX READ ToolTipSuffixX WRITE setToolTipSuffixX)
    Q_PROPERTY(QString ToolTipSuffixY READ ToolTipSuffixY WRITE setToolTipSuffixY)
    Q_PROPERTY(bool EnableCoordTrap READ EnableCoordTrap WRITE setEnableCoordTrap)
    Q_PROPERTY(float CurrentX READ CurrentX)
    Q_PROPERTY(float CurrentY READ CurrentY)
    Q_PROPERTY(qint16 ControlWidth READ ControlWidth)
    Q_PROPERTY(qint16 ControlHeight READ ControlHeight)

public:
    explicit ulxGrafico(QWidget *parent = nullptr);
    ~ulxGrafico() override;

    // --- Series ------------------------------------------------------------------------------
    // Adds a series with the default attributes from a node array (clsDataSerie::SetData), keyed
    // "Data" + the new count as "00", and makes it current. Draws nothing. A bad array raises
    // the error of SetData and adds nothing.
    void AddDataSerie(const lx::Variant &rudtFunc);
    // The same from nodes already read (error 9 for none).
    void AddDataSerie(const QList<tNodePoint> &nodes);
    // Sets the key of series vlngDataSerie (1-based; error 9 outside) unless a series already
    // has that key (case-sensitive, the series itself included): then the box "Chiave duplicata"
    // is shown with the caption LxChart and nothing changes.
    void SetKey(const lx::Variant &vlngDataSerie, const QString &vstrKey);
    // Makes a series current and copies its attributes and nodes into the current-series cache
    // (error 9 outside 1..DataSeriesCount, 6 for a HalfHistWidth beyond 16 bits).
    void SetCurrDataSerie(std::int32_t vlngCurrentDataSerie);
    // The current series (1-based), 0 when there is none.
    [[nodiscard]] std::int16_t CurrentDataSerie() const;
    // The first series whose key equals vstrKey exactly; 0 for none.
    [[nodiscard]] std::int16_t GetIndexDataSerie(const QString &vstrKey) const;
    // The series at a 1-based index (error 9 outside).
    [[nodiscard]] DataSeriePtr Series(std::int16_t vintIndex) const;
    // The number of series.
    [[nodiscard]] std::int32_t DataSeriesCount() const;
    // Releases every series; count and current index become 0. Draws nothing.
    void ClearData();

    // --- Scales ------------------------------------------------------------------------------
    // The margins between the control's edges and the plot rectangle, in pixels.
    [[nodiscard]] std::int32_t LeftBorder() const;
    void setLeftBorder(std::int32_t value);
    // See LeftBorder.
    [[nodiscard]] std::int32_t TopBorder() const;
    void setTopBorder(std::int32_t value);
    // See LeftBorder.
    [[nodiscard]] std::int32_t RightBorder() const;
    void setRightBorder(std::int32_t value);
    // See LeftBorder.
    [[nodiscard]] std::int32_t BottomBorder() const;
    void setBottomBorder(std::int32_t value);
    // The X axis's extent in data units, from the plot's left edge to its right edge.
    [[nodiscard]] float StartX() const;
    void setStartX(float value);
    // See StartX.
    [[nodiscard]] float EndX() const;
    void setEndX(float value);
    // The Y axis's extent in data units, from the plot's bottom edge to its top edge.
    [[nodiscard]] float StartY() const;
    void setStartY(float value);
    // See StartY.
    [[nodiscard]] float EndY() const;
    void setEndY(float value);
    // A logarithmic X axis (base 10); its extent must then be positive.
    [[nodiscard]] bool LogAxisX() const;
    void setLogAxisX(bool value);
    // A logarithmic Y axis (base 10); its extent must then be positive.
    [[nodiscard]] bool LogAxisY() const;
    void setLogAxisY(bool value);
    // The X values of the first and last grid lines.
    [[nodiscard]] float MinGridX() const;
    void setMinGridX(float value);
    // See MinGridX.
    [[nodiscard]] float MaxGridX() const;
    void setMaxGridX(float value);
    // The grid's steps and minor divisions, any 32-bit count: a grid denser than the plot's
    // pixels keeps its count, and the drawing draws at most one grid line per pixel.
    [[nodiscard]] std::int32_t NumStepGridX() const;
    void setNumStepGridX(std::int32_t value);
    // See NumStepGridX.
    [[nodiscard]] std::int32_t NumStepMinorGridX() const;
    void setNumStepMinorGridX(std::int32_t value);
    // The Y values of the first and last grid lines.
    [[nodiscard]] float MinGridY() const;
    void setMinGridY(float value);
    // See MinGridY.
    [[nodiscard]] float MaxGridY() const;
    void setMaxGridY(float value);
    // See NumStepGridX.
    [[nodiscard]] std::int32_t NumStepGridY() const;
    void setNumStepGridY(std::int32_t value);
    // See NumStepGridX.
    [[nodiscard]] std::int32_t NumStepMinorGridY() const;
    void setNumStepMinorGridY(std::int32_t value);
    // SetAutoScaleX and SetAutoScaleY redraw the chart after scaling.
    [[nodiscard]] bool AutoscaleRedraw() const;
    void setAutoscaleRedraw(bool value);
    // The control's background, an OLE colour.
    [[nodiscard]] quint32 BackColor() const;
    void setBackColor(quint32 value);
    // The plot rectangle's frame, an OLE colour.
    [[nodiscard]] quint32 BorderColor() const;
    void setBorderColor(quint32 value);
    // A shadow under the plot rectangle's right and bottom edges.
    [[nodiscard]] bool Shadow() const;
    void setShadow(bool value);
    // The plot rectangle's background, an OLE colour (the gradient's first colour).
    [[nodiscard]] quint32 GridBackColor() const;
    void setGridBackColor(quint32 value);
    // The plot rectangle filled with a gradient from GridBackColor to GridBackColor2.
    [[nodiscard]] bool GridFillGradient() const;
    void setGridFillGradient(bool value);
    // The gradient's second colour, an OLE colour.
    [[nodiscard]] quint32 GridBackColor2() const;
    void setGridBackColor2(quint32 value);
    // The grid lines across the X axis (vertical lines) drawn.
    [[nodiscard]] bool GridXOn() const;
    void setGridXOn(bool value);
    // The grid lines across the Y axis (horizontal lines) drawn.
    [[nodiscard]] bool GridYOn() const;
    void setGridYOn(bool value);
    // Short black ticks at the X grid values, rising from the plot's bottom edge.
    [[nodiscard]] bool GridStubXOn() const;
    void setGridStubXOn(bool value);
    // Short black ticks at the Y grid values, from the plot's left edge.
    [[nodiscard]] bool GridStubYOn() const;
    void setGridStubYOn(bool value);
    // The grid lines' colour, an OLE colour.
    [[nodiscard]] quint32 GridColor() const;
    void setGridColor(quint32 value);
    // The grid lines' pen style 0 to 6 (solid, dash, dot, dash-dot, dash-dot-dot, invisible, inside solid).
    [[nodiscard]] std::int16_t GridStyle() const;
    void setGridStyle(std::int16_t value);
    // The value labels of the X grid drawn.
    [[nodiscard]] bool LabelXOn() const;
    void setLabelXOn(bool value);
    // The value labels of the Y grid drawn.
    [[nodiscard]] bool LabelYOn() const;
    void setLabelYOn(bool value);
    // The value labels' colour, an OLE colour.
    [[nodiscard]] quint32 LabelsColor() const;
    void setLabelsColor(quint32 value);
    // The value labels' font name.
    [[nodiscard]] QString LabelsFont() const;
    void setLabelsFont(const QString &value);
    // The value labels' font size in points.
    [[nodiscard]] std::int32_t LabelsSize() const;
    void setLabelsSize(std::int32_t value);
    // The format of the X value labels (as lx::format takes it).
    [[nodiscard]] QString FormatLabelX() const;
    void setFormatLabelX(const QString &value);
    // The format of the Y value labels (as lx::format takes it).
    [[nodiscard]] QString FormatLabelY() const;
    void setFormatLabelY(const QString &value);
    // The rotation of the X value labels, in degrees.
    [[nodiscard]] float AngleLabelX() const;
    void setAngleLabelX(float value);
    // The rotation of the Y value labels, in degrees.
    [[nodiscard]] float AngleLabelY() const;
    void setAngleLabelY(float value);
    // The X axis's caption (AxisLabelX) drawn.
    [[nodiscard]] bool AxisLabelXOn() const;
    void setAxisLabelXOn(bool value);
    // The Y axis's caption (AxisLabelY) drawn.
    [[nodiscard]] bool AxisLabelYOn() const;
    void setAxisLabelYOn(bool value);
    // The X axis's caption, under the plot.
    [[nodiscard]] QString AxisLabelX() const;
    void setAxisLabelX(const QString &value);
    // The Y axis's caption, left of the plot, rotated by 90 degrees.
    [[nodiscard]] QString AxisLabelY() const;
    void setAxisLabelY(const QString &value);
    // The X caption's alignment along the axis.
    [[nodiscard]] ealAlign AxisLabelXAlign() const;
    void setAxisLabelXAlign(ealAlign value);
    // The Y caption's alignment along the axis.
    [[nodiscard]] ealAlign AxisLabelYAlign() const;
    void setAxisLabelYAlign(ealAlign value);
    // The X caption's distance from the control's bottom edge, in pixels.
    [[nodiscard]] std::int32_t AxisLabelXBottom() const;
    void setAxisLabelXBottom(std::int32_t value);
    // The Y caption's distance from the control's left edge, in pixels.
    [[nodiscard]] std::int32_t AxisLabelYLeft() const;
    void setAxisLabelYLeft(std::int32_t value);
    // The X caption's font name.
    [[nodiscard]] QString AxisLabelXFont() const;
    void setAxisLabelXFont(const QString &value);
    // The Y caption's font name.
    [[nodiscard]] QString AxisLabelYFont() const;
    void setAxisLabelYFont(const QString &value);
    // The X caption's font size in points.
    [[nodiscard]] std::int32_t AxisLabelXSize() const;
    void setAxisLabelXSize(std::int32_t value);
    // The Y caption's font size in points.
    [[nodiscard]] std::int32_t AxisLabelYSize() const;
    void setAxisLabelYSize(std::int32_t value);
    // The X caption's colour, an OLE colour.
    [[nodiscard]] quint32 AxisLabelXColor() const;
    void setAxisLabelXColor(quint32 value);
    // The Y caption's colour, an OLE colour.
    [[nodiscard]] quint32 AxisLabelYColor() const;
    void setAxisLabelYColor(quint32 value);
    // The X axis drawn as a line at Y = AxisXAtY (when that lies within the Y grid).
    [[nodiscard]] bool AxisXOn() const;
    void setAxisXOn(bool value);
    // The Y axis drawn as a line at X = AxisYAtX (when that lies within the X grid).
    [[nodiscard]] bool AxisYOn() const;
    void setAxisYOn(bool value);
    // See AxisXOn.
    [[nodiscard]] float AxisXAtY() const;
    void setAxisXAtY(float value);
    // See AxisYOn.
    [[nodiscard]] float AxisYAtX() const;
    void setAxisYAtX(float value);
    // The axes' colour, an OLE colour.
    [[nodiscard]] quint32 AxisColor() const;
    void setAxisColor(quint32 value);
    // Arrow heads at the axes' ends.
    [[nodiscard]] bool ArrowsOn() const;
    void setArrowsOn(bool value);
    // The title (TitleText) drawn.
    [[nodiscard]] bool TitleOn() const;
    void setTitleOn(bool value);
    // The chart's title, above the plot.
    [[nodiscard]] QString TitleText() const;
    void setTitleText(const QString &value);
    // The title's alignment over the plot's width.
    [[nodiscard]] ealAlign TitleAlign() const;
    void setTitleAlign(ealAlign value);
    // The title's colour, an OLE colour.
    [[nodiscard]] quint32 TitleColor() const;
    void setTitleColor(quint32 value);
    // The title's font name.
    [[nodiscard]] QString TitleFont() const;
    void setTitleFont(const QString &value);
    // The title's font size in points.
    [[nodiscard]] std::int32_t TitleSize() const;
    void setTitleSize(std::int32_t value);
    // The title's distance from the control's top edge, in pixels.
    [[nodiscard]] std::int32_t TitleTop() const;
    void setTitleTop(std::int32_t value);
    // The legend drawn: a line per visible series whose LegendTextVisible is set.
    [[nodiscard]] bool LegendOn() const;
    void setLegendOn(bool value);
    // A frame around the legend.
    [[nodiscard]] bool LegendFrameOn() const;
    void setLegendFrameOn(bool value);
    // The legend frame's colour, an OLE colour.
    [[nodiscard]] quint32 LegendBorderColor() const;
    void setLegendBorderColor(quint32 value);
    // The legend's background, an OLE colour.
    [[nodiscard]] quint32 LegendBackColor() const;
    void setLegendBackColor(quint32 value);
    // A shadow under the legend frame.
    [[nodiscard]] bool LegendShadow() const;
    void setLegendShadow(bool value);
    // The legend's distance from the control's bottom edge, in pixels.
    [[nodiscard]] std::int32_t LegendBottomBorder() const;
    void setLegendBottomBorder(std::int32_t value);
    // The legend's alignment over the plot's width.
    [[nodiscard]] ealAlign LegendAlign() const;
    void setLegendAlign(ealAlign value);
    // A crosshair follows the pointer over the plot.
    [[nodiscard]] bool CrossHairOn() const;
    void setCrossHairOn(bool value);
    // A tooltip with the node's coordinates when the pointer is on a node.
    [[nodiscard]] bool ToolTipOnNodes() const;
    void setToolTipOnNodes(bool value);
    // A tooltip with the interpolated point when the pointer is on a segment of a line.
    [[nodiscard]] bool ToolTipInterp() const;
    void setToolTipInterp(bool value);
    // A tooltip with the pointer's coordinates anywhere over the plot.
    [[nodiscard]] bool ToolTipOverArea() const;
    void setToolTipOverArea(bool value);
    // The tooltip's background, an OLE colour.
    [[nodiscard]] quint32 ToolTipBackColor() const;
    void setToolTipBackColor(quint32 value);
    // The format of the tooltip's X (as lx::format takes it).
    [[nodiscard]] QString ToolTipFormatX() const;
    void setToolTipFormatX(const QString &value);
    // The format of the tooltip's Y (as lx::format takes it).
    [[nodiscard]] QString ToolTipFormatY() const;
    void setToolTipFormatY(const QString &value);
    // A text before the tooltip's X.
    [[nodiscard]] QString ToolTipPrefixX() const;
    void setToolTipPrefixX(const QString &value);
    // A text before the tooltip's Y.
    [[nodiscard]] QString ToolTipPrefixY() const;
    void setToolTipPrefixY(const QString &value);
    // A text after the tooltip's X.
    [[nodiscard]] QString ToolTipSuffixX() const;
    void setToolTipSuffixX(const QString &value);
    // A text after the tooltip's Y.
    [[nodiscard]] QString ToolTipSuffixY() const;
    void setToolTipSuffixY(const QString &value);
    // Every move over the plot sets CurrentX and CurrentY, with no tooltip needed.
    [[nodiscard]] bool EnableCoordTrap() const;
    void setEnableCoordTrap(bool value);
    // Write-only switches: grid at free values, labels from free texts.
    void setGridXOnValues(bool value);
    void setGridYOnValues(bool value);     // see setGridXOnValues
    void setUserLabelGridXOn(bool value);  // see setGridXOnValues
    void setUserLabelGridYOn(bool value);  // see setGridXOnValues

    // The last model coordinates shown in a tooltip or trapped.
    [[nodiscard]] float CurrentX() const;
    [[nodiscard]] float CurrentY() const;  // see CurrentX

    // Free grid values (a one-dimensional array of numbers from 0, expected to rise): ignored
    // unless GridXOnValues (GridYOnValues); sets NumStepGrid to n - 1 and the grid extent to the
    // first and last value. Draws nothing. Errors 9 (not an array from 0), 13 (not numbers).
    void SetValuesXGrid(const lx::Variant &rsngValuesXGrid);
    void SetValuesYGrid(const lx::Variant &rsngValuesYGrid);  // see SetValuesXGrid
    // Free label texts (a one-dimensional array from 0): ignored unless UserLabelGridXOn
    // (UserLabelGridYOn). Draws nothing.
    void SetUserLabelGridX(const lx::Variant &rstrUserLabelGridX);
    void SetUserLabelGridY(const lx::Variant &rstrUserLabelGridY);  // see SetUserLabelGridX
    // Scales an axis to the data of the current series or of every visible one: on the present
    // grid, on the free grid values or on the exact extent; vintSubDivideMode 0 takes the
    // divisions from the data, 1 keeps them, 2 takes the nice count. Error 5 for another mode.
    void SetAutoScaleX(bool vblnAllSeries, bool vblnAllExtent, std::int16_t vintSubDivideMode);
    void SetAutoScaleY(bool vblnAllSeries, bool vblnAllExtent, std::int16_t vintSubDivideMode);  // see SetAutoScaleX

    // --- Drawing -----------------------------------------------------------------------------
    // Draws the whole chart at run time: background, grid, labels, titles, axes, legend and
    // every visible series. Draws nothing while the scales are not valid.
    void Redraw();
    // The drawing surface and its widget; the control's inner size in pixels.
    [[nodiscard]] lx::gfx::Surface *hdc() const;
    [[nodiscard]] lx::gfx::PictureBox *PictureBox() const;  // see hdc
    [[nodiscard]] std::int16_t ControlWidth() const;        // see hdc
    [[nodiscard]] std::int16_t ControlHeight() const;       // see hdc

    // --- Free drawing ------------------------------------------------------------------------
    // Drawn at once on the surface in model coordinates, not clipped to the plot rectangle, and
    // wiped by the next background drawing. A coordinate that a logarithmic axis cannot take
    // (<= 0), or scales that are not valid, cancel the call, which then draws nothing. A bad
    // colour, pen width (< 1) or pen style (outside 0 to 6) is error 380 and changes nothing;
    // a pixel beyond 16 bits on a logarithmic axis is error 6. Each leaves a solid one-pixel pen
    // and no fill behind.
    void TraceLine(float vsngX1, float vsngY1, float vsngX2, float vsngY2, quint32 vlngColor,
                   std::int16_t vintThickness = 1, std::int16_t vintStyle = 0);
    // A radius below one pixel draws nothing.
    void TraceCircle(float vsngXCenter, float vsngYCenter, std::int32_t vlngRadiusPic,
                     quint32 vlngColor, std::int16_t vintThickness = 1, std::int16_t vintStyle = 0,
                     bool vblnFilled = false, quint32 vlngFillColor = 0);
    // rudtVert: a two-dimensional array (0 To 1, 0 To n), component 0 the X and 1 the Y of each
    // vertex (error 9 otherwise). The outline has the surface's present ForeColor.
    void TracePolygon(const lx::Variant &rudtVert, std::int16_t vintThickness = 1,
                      std::int16_t vintStyle = 0, bool vblnFilled = false,
                      quint32 vlngFillColor = 0);
    // A text whose alignment point (ealAlignText) sits on the anchor, rotated by an angle in
    // model space, optionally in a frame. The surface's font becomes vstrFont (an empty name
    // keeps the present one) at vintSize points. An alignment outside 0 to 8 is error 5.
    void TraceText(const QString &vstrText, float vsngX, float vsngY, float vsngAngle = 0.0f,
                   quint32 vlngColor = 0, std::int16_t vintSize = 10,
                   const QString &vstrFont = QString(),
                   std::int16_t vintAlignText = ealCenterCenter, bool vblnFramed = false,
                   quint32 vlngFrameColor = 0, std::int16_t vintFrameThickness = 1,
                   bool vblnFrameFilled = false, quint32 vlngFrameFillColor = 0);

    // --- Saved properties --------------------------------------------------------------------
    // Writes every saved property under its name with its default; reads them back through the
    // setters in the same order. Reading goes on past a value that a setter rejects and then
    // raises the first such error, naming the property.
    void WriteProperties(lx::host::PropertyBag &bag) const;
    void ReadProperties(const lx::host::PropertyBag &bag);

    // --- State for hosts and tests -----------------------------------------------------------
    // The present scales (plot rectangle, validity, factors) and whether the grid is valid.
    [[nodiscard]] const ChartScale &scale() const;
    [[nodiscard]] bool gridValid() const;  // see scale
    // True from the end of each background drawing or Redraw until the mark is taken.
    [[nodiscard]] bool drawnMark() const;
    void clearDrawnMark();  // takes the mark (see drawnMark)

Q_SIGNALS:
    // A double click on the surface.
    void DblClick();
    // Every button press on the surface: the first visible series (by index) with a segment of
    // its last drawing within 7 pixels of the pointer, 0 for none.
    void OnSerieSelect(qint32 &rlngSerie);
    // After every mouse move over the surface has been handled (CurrentX, CurrentY are set).
    void MouseMove();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class ulxGraficoPrivate;
    std::unique_ptr<ulxGraficoPrivate> const d;
};

} // namespace LxChart
