// Not API: the state of ulxGrafico and its drawing routines.
#pragma once

#include "chart/chartmouse_p.h"
#include "chart/ulxgrafico.h"

#include "platform/gfx/picturebox.h"
#include "platform/gfx/surface.h"

#include <QList>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSize>

#include <optional>

namespace LxChart {

// The control's properties with their initial values.
struct ChartProperties
{
    // Scales.
    std::int32_t leftBorder = 60;
    std::int32_t topBorder = 30;
    std::int32_t rightBorder = 20;
    std::int32_t bottomBorder = 60;
    float startX = 0.0f;
    float endX = 10.0f;
    float startY = 0.0f;
    float endY = 10.0f;
    bool logAxisX = false;
    bool logAxisY = false;
    float minGridX = 0.0f;
    float maxGridX = 10.0f;
    std::int32_t numStepGridX = 10;
    std::int32_t numStepMinorGridX = 1;
    float minGridY = 0.0f;
    float maxGridY = 10.0f;
    std::int32_t numStepGridY = 10;
    std::int32_t numStepMinorGridY = 1;
    bool gridXOnValues = false;
    bool gridYOnValues = false;
    bool autoscaleRedraw = true;

    // Appearance.
    quint32 backColor = 0xFFFFFF;
    quint32 borderColor = 0;
    bool shadow = true;
    quint32 gridBackColor = 0xFFFFFF;
    bool gridFillGradient = false;
    quint32 gridBackColor2 = 0xFFFFFF;
    bool gridXOn = true;
    bool gridYOn = true;
    bool gridStubXOn = true;
    bool gridStubYOn = true;
    quint32 gridColor = 12632256;
    std::int16_t gridStyle = 0;
    bool labelXOn = true;
    bool labelYOn = true;
    quint32 labelsColor = 0;
    QString labelsFont = QStringLiteral("Arial");
    std::int32_t labelsSize = 8;
    QString formatLabelX = QStringLiteral("0.00");
    QString formatLabelY = QStringLiteral("0.00");
    float angleLabelX = 90.0f;
    float angleLabelY = 0.0f;
    bool userLabelGridXOn = false;
    bool userLabelGridYOn = false;
    bool axisLabelXOn = true;
    bool axisLabelYOn = true;
    QString axisLabelX = QStringLiteral("Asse X");
    QString axisLabelY = QStringLiteral("Asse Y");
    ealAlign axisLabelXAlign = ealCenter;
    ealAlign axisLabelYAlign = ealCenter;
    std::int32_t axisLabelXBottom = 10;
    std::int32_t axisLabelYLeft = 10;
    QString axisLabelXFont = QStringLiteral("Arial");
    QString axisLabelYFont = QStringLiteral("Arial");
    std::int32_t axisLabelXSize = 10;
    std::int32_t axisLabelYSize = 10;
    quint32 axisLabelXColor = 0;
    quint32 axisLabelYColor = 0;
    bool axisXOn = false;
    bool axisYOn = false;
    float axisXAtY = 0.0f;
    float axisYAtX = 0.0f;
    quint32 axisColor = 0;
    bool arrowsOn = false;
    bool titleOn = true;
    QString titleText = QStringLiteral("Titolo del grafico");
    ealAlign titleAlign = ealCenter;
    quint32 titleColor = 0xFF0000;
    QString titleFont = QStringLiteral("Times New Roman");
    std::int32_t titleSize = 16;
    std::int32_t titleTop = 8;
    bool legendOn = false;
    bool legendFrameOn = true;
    quint32 legendBorderColor = 0;
    quint32 legendBackColor = 0xFFFFFF;
    bool legendShadow = true;
    std::int32_t legendBottomBorder = 5;
    ealAlign legendAlign = ealRight;

    // Interaction.
    bool crossHairOn = false;
    bool toolTipOnNodes = true;
    bool toolTipInterp = false;
    bool toolTipOverArea = false;
    quint32 toolTipBackColor = 0x80000018;
    QString toolTipFormatX = QStringLiteral("0.00");
    QString toolTipFormatY = QStringLiteral("0.00");
    QString toolTipPrefixX = QStringLiteral("X = ");
    QString toolTipPrefixY = QStringLiteral("Y = ");
    QString toolTipSuffixX;
    QString toolTipSuffixY;
    bool enableCoordTrap = false;
    float currentX = 0.0f;
    float currentY = 0.0f;
};

// The copy of the current series that drawing, autoscale and hit tests read.
struct SerieCache
{
    bool visible = true;
    bool histogram = false;
    float yBaseHist = 0.0f;
    bool histAutoFit = true;
    std::int16_t halfHistWidth = 4;
    float histRatioWidth = 1.0f;
    QList<tNodePoint> nodes;
    QList<POINTAPI> picture;
    std::int32_t numPoints = 0;
    quint32 dataColor = 255;
    std::int32_t dataThickness = 2;
    std::int16_t dataStyle = 0;
    bool markersOn = true;
    emkMarkerStyle markersStyle = emkCircle;
    std::int32_t markersSize = 3;
    bool markersFill = false;
    bool filledUnderY = false;
    quint32 fillColorUnderY = 16777088;
    QString legendText;
    bool legendTextVisible = true;
};

class ulxGraficoPrivate
{
public:
    explicit ulxGraficoPrivate(ulxGrafico *q);

    ulxGrafico *const q;
    ChartProperties p;
    ChartScale scale;
    bool gridValid = true;
    bool drawn = false;

    QList<DataSeriePtr> series;
    std::int32_t currentIndex = 0;
    SerieCache cache;

    QList<float> freeValuesX;
    QList<float> freeValuesY;
    QStringList userLabelsX;
    QStringList userLabelsY;

    lx::gfx::PictureBox *pictureBox = nullptr;
    QPlainTextEdit *toolTip = nullptr;
    mouse::MouseState mouseState;
    QSize laidOut;          // the size the surface and borders were last laid out for
    bool layingOut = false;

    [[nodiscard]] lx::gfx::Surface &surface() const { return pictureBox->surface(); }

    // Places the surface over the whole control and sets the borders again, when the control's
    // size has changed since the last time (a hidden widget gets no resize event).
    void syncSize();
    void updateGridValid();
    // The design-time preview: the background drawing when the host is in design mode.
    void preview();
    // Draws the background when the host's mode is the one asked for (run time: user mode).
    void drawBackground(bool runTime);
    // The background itself: clear, plot area, grid, labels, titles, axes, shadow, border and
    // legend.
    void drawFrame();
    void drawGridLabelsTitles();
    void drawAxes();
    void drawShadow(int left, int top, int right, int bottom);
    void drawShadowAndBorder();
    void drawLegend();
    void drawCurrentSerie();
    void drawRotatedText(int x, int y, const QString &text, double degrees, double size,
                         const QString &face, quint32 color);
    void horizontalGridLine(float v, int index, double tolerance);
    void verticalGridLine(float v, int index, double tolerance);
    void fillCache(std::int32_t index);
    void autoScale(bool yAxis, bool allSeries, bool allExtent, std::int16_t mode);
    void checkIndex(std::int64_t index) const;

    // The mouse (chartmouse.cpp): signal connections and the tooltip's look, the handlers of a
    // move and a press in surface units, and their parts in pixels.
    void setupMouse();
    void mouseMoved(double x, double y);
    void mousePressed(double x, double y);
    void trackMouse(QPoint at);
    bool nodeTest(QPoint at);
    bool segmentTest(QPoint at);
    void showToolTip(QPoint at, float vx, float vy);
    void drawCrossHair(QPoint at);
    void drawMarker(QPoint at, mouse::MarkerForm form);
    void moveCrossHair(QPoint to);
    // A model point in pixels for free drawing; none when the scales are not valid or an axis
    // cannot take the coordinate (non-positive on a logarithmic axis).
    [[nodiscard]] std::optional<QPoint> tracePoint(double x, double y) const;
};

} // namespace LxChart
