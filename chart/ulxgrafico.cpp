/*
 * Implements the ulxGrafico control on its private part, which holds the property store p, the
 * ChartScale, the series list and a cache of the current series. Scale setters copy each value
 * into both p and the scale, recompute the scale and redraw the design-time preview. Most other
 * setters store into p, and many of them also preview. syncSize lays out the picture box and
 * reapplies the four borders whenever the control's size changes, and most entry points call it
 * first so that the plot rectangle matches the surface. Redraw recomputes the scale, draws the
 * background, then draws each visible series by loading it into the cache, and finally restores
 * the current series.
 */
#include "chart/ulxgrafico_p.h"

#include "chart/autoscale.h"
#include "chart/chartmath.h"
#include "platform/core/error.h"
#include "platform/gfx/olecolor.h"
#include "platform/host/ambient.h"
#include "platform/host/messages.h"

#include <QCoreApplication>
#include <QResizeEvent>

namespace LxChart {

namespace {

constexpr int InvalidPropertyValue = 380;

void checkColor(quint32 color)
{
    if (!lx::gfx::isValidOleColor(color))
        lx::raise(InvalidPropertyValue, QStringLiteral("Colore non valido: %1").arg(color));
}

// Accepts 1 to 2048 inclusive: both 0 and 2049 raise 380.
void checkFontSize(std::int32_t size)
{
    if (size < 1 || size > 2048)
        lx::raise(InvalidPropertyValue, QStringLiteral("Dimensione del carattere non valida: %1").arg(size));
}

void checkFontName(const QString &name)
{
    // A name made only of spaces is rejected too; an accepted name is stored as given, untrimmed.
    if (name.trimmed().isEmpty())
        lx::raise(InvalidPropertyValue, QStringLiteral("Nome del carattere vuoto"));
}

// The elements of a one-dimensional array, in index order; error 9 for anything else.
std::vector<lx::Variant> listOf(const lx::Variant &v)
{
    const lx::Array *a = v.arrayValue();
    if (!a || a->dimensions() != 1)
        lx::raise(lx::err::SubscriptOutOfRange, QStringLiteral("Serve una matrice a una dimensione"));
    // In storage order: no index steps past an upper bound that is the last 32-bit value.
    std::vector<lx::Variant> out;
    // Example: an array (5 To 7) yields its three elements as flat indices 0, 1 and 2, whatever
    // its bounds.
    out.reserve(a->size());
    for (std::size_t i = 0; i < a->size(); ++i)
        out.push_back(a->flat(i));
    return out;
}

QList<float> singlesOf(const lx::Variant &v)
{
    QList<float> out;
    for (const lx::Variant &e : listOf(v))
        out.append(calc::toSingle(e.toDouble()));
    return out;
}

} // namespace

// --- private ---------------------------------------------------------------------------------

ulxGraficoPrivate::ulxGraficoPrivate(ulxGrafico *qq)
    : q(qq)
{
}

void ulxGraficoPrivate::syncSize()
{
    const QSize size = q->size();
    // The border setters below call syncSize again, directly or through preview. layingOut makes
    // those nested calls return at once instead of laying out recursively.
    if (layingOut || size == laidOut)
        return;
    layingOut = true;
    // Stored before the layout, so a size that has been seen once is not laid out again on the
    // next call.
    laidOut = size;
    try {
        // The picture box covers the whole control, and its surface size is what setRightBorder
        // and setBottomBorder measure.
        pictureBox->setGeometry(0, 0, size.width(), size.height());
        // Reapplying the stored borders recomputes the plot rectangle, whose right and bottom
        // edges depend on the surface size, and with it the scale.
        q->setLeftBorder(p.leftBorder);
        q->setTopBorder(p.topBorder);
        q->setRightBorder(p.rightBorder);
        q->setBottomBorder(p.bottomBorder);
    } catch (...) {
        layingOut = false;
        throw;
    }
    toolTip->hide();
    layingOut = false;
}

void ulxGraficoPrivate::updateGridValid()
{
    // Both grid extents must be strictly increasing: minGridX 0 with maxGridX 0 makes this false.
    gridValid = p.maxGridX > p.minGridX && p.maxGridY > p.minGridY;
}

void ulxGraficoPrivate::preview()
{
    // Nothing is drawn while lx::host::userMode is true. Otherwise only the background is drawn,
    // with false where Redraw passes true.
    if (lx::host::userMode(q))
        return;
    syncSize();
    drawBackground(false);
}

void ulxGraficoPrivate::checkIndex(std::int64_t index) const
{
    // Indices are 1-based: 0, negative values and anything above the series count raise error 9.
    // The 64-bit parameter takes both 16-bit and 32-bit indices without narrowing.
    if (index < 1 || index > series.size())
        lx::raise(lx::err::SubscriptOutOfRange,
                  QStringLiteral("Serie inesistente: %1").arg(index));
}

void ulxGraficoPrivate::fillCache(std::int32_t index)
{
    checkIndex(index);
    const clsDataSerie &s = *series.at(index - 1);
    // Checked before the cache changes. The cache holds the half width in 16 bits, so 40000 raises
    // error 6 and keeps the previous cache.
    if (s.HalfHistWidth() < -32768 || s.HalfHistWidth() > 32767)
        lx::raise(lx::err::Overflow);
    SerieCache c;
    c.visible = s.Visible();
    c.histogram = s.Histogram();
    c.yBaseHist = s.YBaseHist();
    c.histAutoFit = s.HistAutoFit();
    c.halfHistWidth = std::int16_t(s.HalfHistWidth());
    c.histRatioWidth = s.HistRatioWidth();
    c.nodes = s.nodes();
    c.picture = s.picturePoints();
    c.numPoints = s.NumPoints();
    c.dataColor = s.DataColor();
    c.dataThickness = s.DataThickness();
    c.dataStyle = s.DataStyle();
    c.markersOn = s.MarkersOn();
    c.markersStyle = s.MarkersStyle();
    c.markersSize = s.MarkersSize();
    c.markersFill = s.MarkersFill();
    c.filledUnderY = s.FilledUnderY();
    c.fillColorUnderY = s.FillColorUnderY();
    c.legendText = s.LegendText();
    c.legendTextVisible = s.LegendTextVisible();
    // Built aside and moved in whole, with currentIndex set afterwards, so a failed check never
    // leaves a half-filled cache.
    cache = std::move(c);
    currentIndex = index;
}

void ulxGraficoPrivate::autoScale(bool yAxis, bool allSeries, bool allExtent, std::int16_t mode)
{
    // The mode is checked even when there are no series to scale.
    if (mode < sdmFromData || mode > sdmNice)
        lx::raise(lx::err::InvalidCall, QStringLiteral("Modo di suddivisione non valido: %1").arg(mode));
    if (series.isEmpty())
        return;
    syncSize();
    AutoScaleInput in;
    if (allSeries) {
        // Only visible series count, and the first one seeds the extent. Example: X extents 0..5
        // and 2..9 give 0..9.
        bool first = true;
        for (const DataSeriePtr &s : std::as_const(series)) {
            if (!s->Visible())
                continue;
            const Extent e = nodeExtent(s->nodes(), yAxis);
            if (first) {
                in.minimum = e.minimum;
                in.maximum = e.maximum;
                first = false;
            } else {
                if (e.minimum < in.minimum)
                    in.minimum = e.minimum;
                if (e.maximum > in.maximum)
                    in.maximum = e.maximum;
            }
        }
    } else {
        // Without allSeries, the current series is used as fillCache last loaded it into the
        // cache.
        const Extent e = nodeExtent(cache.nodes, yAxis);
        in.minimum = e.minimum;
        in.maximum = e.maximum;
    }
    in.allExtent = allExtent;
    in.mode = mode;
    in.gridOnValues = yAxis ? p.gridYOnValues : p.gridXOnValues;
    in.freeValues = yAxis ? freeValuesY : freeValuesX;
    in.minGrid = yAxis ? p.minGridY : p.minGridX;
    in.maxGrid = yAxis ? p.maxGridY : p.maxGridX;
    in.numStepGrid = yAxis ? p.numStepGridY : p.numStepGridX;
    const std::optional<AutoScaleResult> r = LxChart::autoScale(in);
    // When there is no result, the axis and the grid stay as they were.
    if (!r)
        return;
    if (yAxis) {
        // Each setter recomputes the scale and previews on its own. setStartY also moves MinGridY,
        // which is then set to the same value again.
        q->setStartY(r->start);
        q->setEndY(r->end);
        q->setMinGridY(r->start);
        q->setMaxGridY(r->end);
        // The divisions go straight into p, with no preview of their own.
        p.numStepGridY = r->divisions;
    } else {
        q->setStartX(r->start);
        q->setEndX(r->end);
        q->setMinGridX(r->start);
        q->setMaxGridX(r->end);
        p.numStepGridX = r->divisions;
    }
    scale.compute();
    // Without AutoscaleRedraw, the new scale waits for the next Redraw.
    if (p.autoscaleRedraw)
        q->Redraw();
}

// --- construction ----------------------------------------------------------------------------

ulxGrafico::ulxGrafico(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<ulxGraficoPrivate>(this))
{
    // The picture box and the tool tip are children of the control, which deletes them along with
    // itself.
    d->pictureBox = new lx::gfx::PictureBox(this);
    d->pictureBox->setObjectName(QStringLiteral("surface"));
    d->pictureBox->setCursor(Qt::CrossCursor);
    d->toolTip = new QPlainTextEdit(this);
    d->toolTip->setObjectName(QStringLiteral("toolTip"));
    d->toolTip->setReadOnly(true);
    d->toolTip->setFont(QFont(QStringLiteral("Arial"), 8));
    d->toolTip->hide();
    d->setupMouse();
    lx::gfx::Surface &s = d->pictureBox->surface();
    // The surface starts from the stored back colour and a foreground of 0, which TraceText puts
    // back after drawing a frame.
    s.setBackColor(d->p.backColor);
    s.setForeColor(0);
    // The scale's own defaults are replaced by the stored extents before the first computation.
    d->scale.startX = d->p.startX;
    d->scale.endX = d->p.endX;
    d->scale.startY = d->p.startY;
    d->scale.endY = d->p.endY;
    d->updateGridValid();
    // Lays out the picture box and the plot rectangle for the control's initial size.
    d->syncSize();
}

ulxGrafico::~ulxGrafico() = default;

void ulxGrafico::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Runs after the base handler, so size() already reports the new size.
    d->syncSize();
}

// --- series ----------------------------------------------------------------------------------

void ulxGrafico::AddDataSerie(const lx::Variant &rudtFunc)
{
    // The array is read before anything is created, so a bad array adds no series.
    AddDataSerie(clsDataSerie::readNodes(rudtFunc));
}

void ulxGrafico::AddDataSerie(const QList<tNodePoint> &nodes)
{
    DataSeriePtr s(new clsDataSerie);
    // An empty node list raises here, before the series is added.
    s->SetData(nodes);
    const qsizetype count = d->series.size() + 1;
    // Keys follow the 1-based position: the first series gets "Data01", the twelfth "Data12" and
    // the hundredth "Data100".
    s->SetKey(QStringLiteral("Data") + QString::number(count).rightJustified(2, QLatin1Char('0')));
    d->series.append(s);
    // The new series becomes the current one.
    d->fillCache(std::int32_t(count));
}

void ulxGrafico::SetKey(const lx::Variant &vlngDataSerie, const QString &vstrKey)
{
    // The duplicate test runs before the index is checked and covers every series, the target
    // included. Giving a series its own key again therefore also shows the message, and nothing is
    // raised or changed.
    for (const DataSeriePtr &s : std::as_const(d->series)) {
        if (s->Key() == vstrKey) {
            lx::host::MessageRequest box;
            box.text = QStringLiteral("Chiave duplicata");
            box.title = QStringLiteral("LxChart");
            box.buttons = lx::host::Buttons::Ok;
            lx::host::showMessage(box);
            return;
        }
    }
    // The index is taken as a Long from any variant that converts.
    const std::int32_t index = vlngDataSerie.toLong();
    d->checkIndex(index);
    d->series.at(index - 1)->SetKey(vstrKey);
}

void ulxGrafico::SetCurrDataSerie(std::int32_t vlngCurrentDataSerie)
{
    d->fillCache(vlngCurrentDataSerie);
}

std::int16_t ulxGrafico::CurrentDataSerie() const
{
    return std::int16_t(d->currentIndex);
}

std::int16_t ulxGrafico::GetIndexDataSerie(const QString &vstrKey) const
{
    for (qsizetype i = 0; i < d->series.size(); ++i) {
        // The first match wins and is returned as a 1-based index; 0 means no series has the key.
        // Keys are compared case-sensitively.
        if (d->series.at(i)->Key() == vstrKey)
            return calc::nearest16(double(i + 1));
    }
    return 0;
}

DataSeriePtr ulxGrafico::Series(std::int16_t vintIndex) const
{
    d->checkIndex(vintIndex);
    // The series is shared: a host that keeps the pointer keeps the series alive after ClearData.
    return d->series.at(vintIndex - 1);
}

std::int32_t ulxGrafico::DataSeriesCount() const
{
    return std::int32_t(d->series.size());
}

void ulxGrafico::ClearData()
{
    while (!d->series.isEmpty())
        d->series.removeLast();
    // 0 marks that no series is current; Redraw then leaves it at 0.
    d->currentIndex = 0;
}

// --- free grid values, labels, autoscale -------------------------------------------------------

void ulxGrafico::SetValuesXGrid(const lx::Variant &rsngValuesXGrid)
{
    // Ignored without an error unless GridXOnValues is set.
    if (!d->p.gridXOnValues)
        return;
    const QList<float> v = singlesOf(rsngValuesXGrid);
    if (v.isEmpty())
        lx::raise(lx::err::SubscriptOutOfRange, QStringLiteral("Nessun valore per la griglia"));
    d->freeValuesX = v;
    // Example: the values 0, 1, 5, 10 give 3 steps with the grid from 0 to 10. The values are
    // taken in order, so a falling list makes the grid invalid.
    d->p.numStepGridX = std::int32_t(v.size() - 1);
    d->p.minGridX = v.first();
    d->p.maxGridX = v.last();
    // Only the grid changes here; the axis extents and the preview are left as they are.
    d->updateGridValid();
}

void ulxGrafico::SetValuesYGrid(const lx::Variant &rsngValuesYGrid)
{
    if (!d->p.gridYOnValues)
        return;
    // The same rules as SetValuesXGrid, applied to the Y grid.
    const QList<float> v = singlesOf(rsngValuesYGrid);
    if (v.isEmpty())
        lx::raise(lx::err::SubscriptOutOfRange, QStringLiteral("Nessun valore per la griglia"));
    d->freeValuesY = v;
    d->p.numStepGridY = std::int32_t(v.size() - 1);
    d->p.minGridY = v.first();
    d->p.maxGridY = v.last();
    d->updateGridValid();
}

void ulxGrafico::SetUserLabelGridX(const lx::Variant &rstrUserLabelGridX)
{
    // Ignored unless UserLabelGridXOn is set; each element is taken as text, and the new list
    // replaces the previous one.
    if (!d->p.userLabelGridXOn)
        return;
    QStringList labels;
    for (const lx::Variant &e : listOf(rstrUserLabelGridX))
        labels << e.toString();
    d->userLabelsX = labels;
}

void ulxGrafico::SetUserLabelGridY(const lx::Variant &rstrUserLabelGridY)
{
    if (!d->p.userLabelGridYOn)
        return;
    QStringList labels;
    for (const lx::Variant &e : listOf(rstrUserLabelGridY))
        labels << e.toString();
    d->userLabelsY = labels;
}

void ulxGrafico::SetAutoScaleX(bool vblnAllSeries, bool vblnAllExtent, std::int16_t vintSubDivideMode)
{
    d->autoScale(false, vblnAllSeries, vblnAllExtent, vintSubDivideMode);
}

void ulxGrafico::SetAutoScaleY(bool vblnAllSeries, bool vblnAllExtent, std::int16_t vintSubDivideMode)
{
    d->autoScale(true, vblnAllSeries, vblnAllExtent, vintSubDivideMode);
}

// --- drawing -----------------------------------------------------------------------------------

void ulxGrafico::Redraw()
{
    // The destructor pumps the pending events on every way out of Redraw, the early return and
    // exceptions included. Because it is declared before changes, it is destroyed after it.
    struct PumpMessages
    {
        ~PumpMessages() { QCoreApplication::processEvents(); }
    } pump;
    d->syncSize();
    // An invalid scale draws nothing and leaves the drawn mark as it was.
    if (!d->scale.valid)
        return;
    // One repaint of the control for the whole drawing, asked for before the events are pumped.
    const lx::gfx::Surface::ChangeGroup changes(d->surface());
    // Recomputed from the current inputs before anything is drawn.
    d->scale.compute();
    d->drawBackground(true);
    const std::int32_t before = d->currentIndex;
    // Every series is loaded into the cache in turn, hidden ones included, and drawn only when it
    // is visible.
    for (std::int32_t i = 1; i <= d->series.size(); ++i) {
        d->fillCache(i);
        if (d->cache.visible)
            d->drawCurrentSerie();
    }
    // The current series is put back afterwards. An index no longer in range, such as 0 after
    // ClearData, is restored as a number only.
    if (before >= 1 && before <= d->series.size())
        d->fillCache(before);
    else
        d->currentIndex = before;
    // Set only after a full drawing; drawnMark reports it until clearDrawnMark is called.
    d->drawn = true;
}

lx::gfx::Surface *ulxGrafico::hdc() const
{
    // Lays out first, so the host gets a surface of the control's current size.
    d->syncSize();
    return &d->surface();
}

lx::gfx::PictureBox *ulxGrafico::PictureBox() const
{
    d->syncSize();
    return d->pictureBox;
}

std::int16_t ulxGrafico::ControlWidth() const
{
    // Clamped so that a control wider than 32767 pixels still fits the 16-bit result.
    return std::int16_t(std::min(width(), 32767));
}

std::int16_t ulxGrafico::ControlHeight() const
{
    return std::int16_t(std::min(height(), 32767));
}

const ChartScale &ulxGrafico::scale() const
{
    // Lays out first, so the scale returned matches the current size.
    d->syncSize();
    return d->scale;
}

bool ulxGrafico::gridValid() const
{
    return d->gridValid;
}

bool ulxGrafico::drawnMark() const
{
    return d->drawn;
}

void ulxGrafico::clearDrawnMark()
{
    d->drawn = false;
}

float ulxGrafico::CurrentX() const { return d->p.currentX; }
float ulxGrafico::CurrentY() const { return d->p.currentY; }

// --- scale properties ------------------------------------------------------------------------------

std::int32_t ulxGrafico::LeftBorder() const { return d->p.leftBorder; }
void ulxGrafico::setLeftBorder(std::int32_t value)
{
    // The left border is itself the plot's left edge; the top border works the same way.
    d->p.leftBorder = value;
    d->scale.plot.Left = value;
    d->scale.compute();
    d->preview();
}

std::int32_t ulxGrafico::TopBorder() const { return d->p.topBorder; }
void ulxGrafico::setTopBorder(std::int32_t value)
{
    d->p.topBorder = value;
    d->scale.plot.Top = value;
    d->scale.compute();
    d->preview();
}

std::int32_t ulxGrafico::RightBorder() const { return d->p.rightBorder; }
void ulxGrafico::setRightBorder(std::int32_t value)
{
    d->syncSize();
    // Computed before anything is stored, from the surface laid out just above: width 500 and
    // border 20 give Right 475, the same rule as plotRect.
    const std::int32_t right = calc::nearest32(double(d->surface().width()) - value - 5);
    d->p.rightBorder = value;
    d->scale.plot.Right = right;
    d->scale.compute();
    d->preview();
}

std::int32_t ulxGrafico::BottomBorder() const { return d->p.bottomBorder; }
void ulxGrafico::setBottomBorder(std::int32_t value)
{
    d->syncSize();
    // The same rule as setRightBorder, applied to the surface height.
    const std::int32_t bottom = calc::nearest32(double(d->surface().height()) - value - 5);
    d->p.bottomBorder = value;
    d->scale.plot.Bottom = bottom;
    d->scale.compute();
    d->preview();
}

float ulxGrafico::StartX() const { return d->p.startX; }
void ulxGrafico::setStartX(float value)
{
    d->p.startX = value;
    d->scale.startX = value;
    // Moving the start also moves the grid minimum, whose setter previews before the scale is
    // recomputed here. setEndX, setStartY and setEndY follow the same order.
    setMinGridX(value);
    d->scale.compute();
    d->preview();
}

float ulxGrafico::EndX() const { return d->p.endX; }
void ulxGrafico::setEndX(float value)
{
    d->p.endX = value;
    d->scale.endX = value;
    setMaxGridX(value);
    d->scale.compute();
    d->preview();
}

float ulxGrafico::StartY() const { return d->p.startY; }
void ulxGrafico::setStartY(float value)
{
    d->p.startY = value;
    d->scale.startY = value;
    setMinGridY(value);
    d->scale.compute();
    d->preview();
}

float ulxGrafico::EndY() const { return d->p.endY; }
void ulxGrafico::setEndY(float value)
{
    d->p.endY = value;
    d->scale.endY = value;
    setMaxGridY(value);
    d->scale.compute();
    d->preview();
}

bool ulxGrafico::LogAxisX() const { return d->p.logAxisX; }
void ulxGrafico::setLogAxisX(bool value)
{
    // A logarithmic axis with a non-positive end leaves the scale invalid until the extent
    // changes.
    d->p.logAxisX = value;
    d->scale.logX = value;
    d->scale.compute();
    d->preview();
}

bool ulxGrafico::LogAxisY() const { return d->p.logAxisY; }
void ulxGrafico::setLogAxisY(bool value)
{
    d->p.logAxisY = value;
    d->scale.logY = value;
    d->scale.compute();
    d->preview();
}

// Grid extents change only the grid validity, not the scale.
#define LX_GRID_EXTENT(Name, member)                                                              \
    float ulxGrafico::Name() const { return d->p.member; }                                        \
    void ulxGrafico::set##Name(float value)                                                       \
    {                                                                                             \
        d->p.member = value;                                                                      \
        d->updateGridValid();                                                                     \
        d->preview();                                                                             \
    }
LX_GRID_EXTENT(MinGridX, minGridX)
LX_GRID_EXTENT(MaxGridX, maxGridX)
LX_GRID_EXTENT(MinGridY, minGridY)
LX_GRID_EXTENT(MaxGridY, maxGridY)
#undef LX_GRID_EXTENT

// A property whose setter stores the value and refreshes the design-time preview.
#define LX_PREVIEWED(Type, Name, member)                                                          \
    Type ulxGrafico::Name() const { return d->p.member; }                                         \
    void ulxGrafico::set##Name(Type value)                                                        \
    {                                                                                             \
        d->p.member = value;                                                                      \
        d->preview();                                                                             \
    }
#define LX_PREVIEWED_TEXT(Name, member)                                                           \
    QString ulxGrafico::Name() const { return d->p.member; }                                      \
    void ulxGrafico::set##Name(const QString &value)                                              \
    {                                                                                             \
        d->p.member = value;                                                                      \
        d->preview();                                                                             \
    }
// A colour property: an OLE colour that cannot be resolved is error 380, nothing changed.
#define LX_PREVIEWED_COLOR(Name, member)                                                          \
    quint32 ulxGrafico::Name() const { return d->p.member; }                                      \
    void ulxGrafico::set##Name(quint32 value)                                                     \
    {                                                                                             \
        checkColor(value);                                                                        \
        d->p.member = value;                                                                      \
        d->preview();                                                                             \
    }
#define LX_PREVIEWED_SIZE(Name, member)                                                           \
    std::int32_t ulxGrafico::Name() const { return d->p.member; }                                 \
    void ulxGrafico::set##Name(std::int32_t value)                                                \
    {                                                                                             \
        checkFontSize(value);                                                                     \
        d->p.member = value;                                                                      \
        d->preview();                                                                             \
    }
// A property that is only stored.
#define LX_STORED(Type, Name, member)                                                             \
    Type ulxGrafico::Name() const { return d->p.member; }                                         \
    void ulxGrafico::set##Name(Type value) { d->p.member = value; }
#define LX_STORED_TEXT(Name, member)                                                              \
    QString ulxGrafico::Name() const { return d->p.member; }                                      \
    void ulxGrafico::set##Name(const QString &value) { d->p.member = value; }

LX_PREVIEWED(std::int32_t, NumStepGridX, numStepGridX)
LX_PREVIEWED(std::int32_t, NumStepMinorGridX, numStepMinorGridX)
LX_PREVIEWED(std::int32_t, NumStepGridY, numStepGridY)
LX_PREVIEWED(std::int32_t, NumStepMinorGridY, numStepMinorGridY)
LX_STORED(bool, AutoscaleRedraw, autoscaleRedraw)

void ulxGrafico::setGridXOnValues(bool value) { d->p.gridXOnValues = value; }
// Only stored; SetValuesYGrid and autoScale read it.
void ulxGrafico::setGridYOnValues(bool value) { d->p.gridYOnValues = value; }
void ulxGrafico::setUserLabelGridXOn(bool value) { d->p.userLabelGridXOn = value; }
void ulxGrafico::setUserLabelGridYOn(bool value) { d->p.userLabelGridYOn = value; }

// --- appearance properties ---------------------------------------------------------------------------

quint32 ulxGrafico::BackColor() const { return d->p.backColor; }
void ulxGrafico::setBackColor(quint32 value)
{
    // Checked first, then applied to the surface at once, whether or not the preview draws.
    checkColor(value);
    d->surface().setBackColor(value);
    d->p.backColor = value;
    d->preview();
}

LX_PREVIEWED_COLOR(BorderColor, borderColor)
LX_PREVIEWED(bool, Shadow, shadow)
LX_PREVIEWED_COLOR(GridBackColor, gridBackColor)
LX_PREVIEWED(bool, GridFillGradient, gridFillGradient)
LX_PREVIEWED_COLOR(GridBackColor2, gridBackColor2)
LX_PREVIEWED(bool, GridXOn, gridXOn)
LX_PREVIEWED(bool, GridYOn, gridYOn)
LX_PREVIEWED(bool, GridStubXOn, gridStubXOn)
LX_PREVIEWED(bool, GridStubYOn, gridStubYOn)
LX_PREVIEWED_COLOR(GridColor, gridColor)

std::int16_t ulxGrafico::GridStyle() const { return d->p.gridStyle; }
void ulxGrafico::setGridStyle(std::int16_t value)
{
    // Passed to the surface's draw style first, so a style the surface rejects raises there,
    // before the value is stored.
    d->surface().setDrawStyle(value);
    d->p.gridStyle = value;
    d->preview();
}

LX_PREVIEWED(bool, LabelXOn, labelXOn)
LX_PREVIEWED(bool, LabelYOn, labelYOn)
LX_PREVIEWED_COLOR(LabelsColor, labelsColor)

QString ulxGrafico::LabelsFont() const { return d->p.labelsFont; }
void ulxGrafico::setLabelsFont(const QString &value)
{
    checkFontName(value);
    d->p.labelsFont = value;
    d->preview();
}

LX_PREVIEWED_SIZE(LabelsSize, labelsSize)
LX_PREVIEWED_TEXT(FormatLabelX, formatLabelX)
LX_PREVIEWED_TEXT(FormatLabelY, formatLabelY)

float ulxGrafico::AngleLabelX() const { return d->p.angleLabelX; }
void ulxGrafico::setAngleLabelX(float value)
{
    // Stored as normalized by calc::normalizedAngle, so the getter may return a different value
    // from the one set.
    d->p.angleLabelX = float(calc::normalizedAngle(value));
    d->preview();
}

float ulxGrafico::AngleLabelY() const { return d->p.angleLabelY; }
void ulxGrafico::setAngleLabelY(float value)
{
    d->p.angleLabelY = float(calc::normalizedAngle(value));
    d->preview();
}

LX_PREVIEWED(bool, AxisLabelXOn, axisLabelXOn)
LX_PREVIEWED(bool, AxisLabelYOn, axisLabelYOn)
LX_PREVIEWED_TEXT(AxisLabelX, axisLabelX)
LX_PREVIEWED_TEXT(AxisLabelY, axisLabelY)
LX_PREVIEWED(ealAlign, AxisLabelXAlign, axisLabelXAlign)
LX_PREVIEWED(ealAlign, AxisLabelYAlign, axisLabelYAlign)
LX_PREVIEWED(std::int32_t, AxisLabelXBottom, axisLabelXBottom)
LX_PREVIEWED(std::int32_t, AxisLabelYLeft, axisLabelYLeft)
LX_PREVIEWED_TEXT(AxisLabelXFont, axisLabelXFont)
LX_PREVIEWED_TEXT(AxisLabelYFont, axisLabelYFont)
LX_PREVIEWED_SIZE(AxisLabelXSize, axisLabelXSize)
LX_PREVIEWED_SIZE(AxisLabelYSize, axisLabelYSize)
LX_PREVIEWED_COLOR(AxisLabelXColor, axisLabelXColor)
LX_PREVIEWED_COLOR(AxisLabelYColor, axisLabelYColor)
LX_PREVIEWED(bool, AxisXOn, axisXOn)
LX_PREVIEWED(bool, AxisYOn, axisYOn)
LX_PREVIEWED(float, AxisXAtY, axisXAtY)
LX_STORED(float, AxisYAtX, axisYAtX)
LX_PREVIEWED_COLOR(AxisColor, axisColor)
LX_PREVIEWED(bool, ArrowsOn, arrowsOn)
LX_PREVIEWED(bool, TitleOn, titleOn)
LX_PREVIEWED_TEXT(TitleText, titleText)
LX_PREVIEWED(ealAlign, TitleAlign, titleAlign)
LX_PREVIEWED_COLOR(TitleColor, titleColor)

QString ulxGrafico::TitleFont() const { return d->p.titleFont; }
void ulxGrafico::setTitleFont(const QString &value)
{
    checkFontName(value);
    d->p.titleFont = value;
    d->preview();
}

LX_PREVIEWED_SIZE(TitleSize, titleSize)
LX_PREVIEWED(std::int32_t, TitleTop, titleTop)
LX_PREVIEWED(bool, LegendOn, legendOn)
LX_PREVIEWED(bool, LegendFrameOn, legendFrameOn)
LX_PREVIEWED_COLOR(LegendBorderColor, legendBorderColor)
LX_PREVIEWED_COLOR(LegendBackColor, legendBackColor)
LX_PREVIEWED(bool, LegendShadow, legendShadow)
LX_PREVIEWED(std::int32_t, LegendBottomBorder, legendBottomBorder)
LX_PREVIEWED(ealAlign, LegendAlign, legendAlign)

// --- interaction properties (stored; the mouse handling reads them) ------------------------------

LX_STORED(bool, CrossHairOn, crossHairOn)
LX_STORED(bool, ToolTipOnNodes, toolTipOnNodes)
LX_STORED(bool, ToolTipInterp, toolTipInterp)
LX_STORED(bool, ToolTipOverArea, toolTipOverArea)

quint32 ulxGrafico::ToolTipBackColor() const { return d->p.toolTipBackColor; }
void ulxGrafico::setToolTipBackColor(quint32 value)
{
    // Checked like the other colours, but not previewed.
    checkColor(value);
    d->p.toolTipBackColor = value;
}

LX_STORED_TEXT(ToolTipFormatX, toolTipFormatX)
LX_STORED_TEXT(ToolTipFormatY, toolTipFormatY)
LX_STORED_TEXT(ToolTipPrefixX, toolTipPrefixX)
LX_STORED_TEXT(ToolTipPrefixY, toolTipPrefixY)
LX_STORED_TEXT(ToolTipSuffixX, toolTipSuffixX)
LX_STORED_TEXT(ToolTipSuffixY, toolTipSuffixY)
LX_STORED(bool, EnableCoordTrap, enableCoordTrap)

#undef LX_PREVIEWED
#undef LX_PREVIEWED_TEXT
#undef LX_PREVIEWED_COLOR
#undef LX_PREVIEWED_SIZE
#undef LX_STORED
#undef LX_STORED_TEXT

} // namespace LxChart
