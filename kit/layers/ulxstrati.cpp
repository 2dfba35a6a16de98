// The layer editor: its parts and their layout, the properties and their persistence, the job
// database (loading and saving a structure) and the redraw after each change.
#include "kit/layers/ulxstrati.h"
#include "kit/layers/ulxstrati_p.h"

#include "kit/archives/lxditte_enums.h"
#include "kit/library/modctrl.h"
#include "platform/core/numread.h"
#include "platform/gfx/picturebox.h"
#include "platform/host/messages.h"
#include "platform/host/propertybag.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/imagelist.h"
#include "platform/widgets/listview.h"
#include "platform/widgets/tabstrip.h"
#include "platform/widgets/twips.h"

#include <QApplication>
#include <QHeaderView>
#include <QMetaProperty>
#include <QPainter>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QStyledItemDelegate>

#include <cmath>

namespace LxKit {

using lx::widgets::twipsToPixels;

namespace {

// The error number every property setter here raises for a refused value: an AppType or StructType
// out of its range, or a table name that isPlainIdentifier rejects. The setter raises before it
// stores anything, so the old value stays.
constexpr int ErrInvalidProperty = 380;
// Height of the grid's column header in twips. layout also subtracts it from the bottom of the
// options frame to place the grid's bottom edge.
constexpr int HeaderTwips = 480;
// Side of the square section picture in twips. layout also uses it to set the width of the
// total-thickness frame above the picture and of the options frame below it.
constexpr int SectionTwips = 2400;
// The spacing that layout leaves between neighbouring parts and inside the frames, in twips.
constexpr int GapTwips = 60;
// Width in pixels of the up/down button drawn in each Spessore cell. It is also the width of the
// UpDown picture, and setStr adds it (converted to twips) to the width of the Spessore column.
constexpr int ButtonPixels = 16;

// The pictures of the editor: the side tabs (a0, a1 not selected; a0Sel, a1Sel selected) and the
// up/down button of the thickness cells.
QImage sideImage(bool selected, bool user)
{
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Only a selected picture tells the two sides apart by colour (green for the user's side, blue
    // for the other). An unselected picture is grey on both sides, and only the shape drawn below
    // tells them apart.
    const QColor fill = selected ? (user ? QColor(0x2e, 0x7d, 0x32) : QColor(0x15, 0x65, 0xc0)) : QColor(0x9e, 0x9e, 0x9e);
    // The outline is a darker shade of the fill, so each shape keeps a visible edge on any
    // background.
    p.setPen(fill.darker(140));
    p.setBrush(fill);
    // A book: the maker's archive; a person: the user's.
    if (user) {
        // The head is a 6-pixel circle and the body a rounded rectangle below it, both inside the
        // 16×16 picture.
        p.drawEllipse(QRectF(5, 1.5, 6, 6));
        p.drawRoundedRect(QRectF(2.5, 8.5, 11, 6.5), 3, 3);
    } else {
        // The cover is an 11-pixel square; the two white lines drawn over it stand for text.
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
        p.setPen(Qt::white);
        p.drawLine(QPointF(5, 6), QPointF(11, 6));
        p.drawLine(QPointF(5, 9), QPointF(11, 9));
    }
    return img;
}

QImage upDownImage()
{
    // The picture is ButtonPixels wide and 20 pixels high. The delegate scales it to the full
    // height of the cell, so it only sets the proportions.
    QImage img(ButtonPixels, 20, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(0xe8, 0xe8, 0xe8));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(QRectF(0.5, 0.5, ButtonPixels - 1, 19));
    // The line at y = 10 splits the button into an upper half and a lower half.
    p.drawLine(QPointF(1, 10), QPointF(ButtonPixels - 1, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // The triangle pointing up sits in the upper half, and the next one, pointing down, sits in
    // the lower half.
    p.drawPolygon(QPolygonF({QPointF(4, 7.5), QPointF(12, 7.5), QPointF(8, 3)}));
    p.drawPolygon(QPolygonF({QPointF(4, 12.5), QPointF(12, 12.5), QPointF(8, 17)}));
    return img;
}

// The layer grid's cells: the thickness column draws its up/down button at the right, and a
// committed edit goes back to the editor (formatting, redraw).
class LayerDelegate : public QStyledItemDelegate
{
public:
    // m_d is not owned by the delegate. Its cell checks (col, model, readOnly) and its edits all
    // go through the editor's Private.
    LayerDelegate(ulxStrati::Private *d, QObject *parent) : QStyledItemDelegate(parent), m_d(d) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // A button is drawn only in the Spessore column, only on data rows (rows at or past
        // dataRowCount get none) and only while the editor is not read-only. These are the same
        // conditions under which thicknessButtonRect returns a rectangle.
        const bool button = index.column() == m_d->col(QStringLiteral("Spessore"))
                            && index.row() < m_d->model().dataRowCount() && !m_d->readOnly;
        if (!button) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The text ends where the button begins.
        QStyleOptionViewItem textOption(option);
        // Example: in a cell from x = 100 to x = 180, the text is clipped at 164, and the button
        // covers x = 165 to 180.
        textOption.rect.setRight(option.rect.right() - ButtonPixels);
        QStyledItemDelegate::paint(painter, textOption, index);
        const QRect r = option.rect;
        // The button strip is first painted with the cell's own background colour, so that no
        // selection highlight or text shows under it. The picture is then scaled onto the same
        // rectangle.
        painter->fillRect(QRect(r.right() - ButtonPixels + 1, r.top(), ButtonPixels, r.height()),
                          index.data(Qt::BackgroundRole).value<QColor>());
        // The picture is looked up by its key in the editor's image list on every paint.
        const QImage img = m_d->imlCtl->image(QStringLiteral("UpDown"));
        painter->drawImage(QRect(r.right() - ButtonPixels + 1, r.top(), ButtonPixels, r.height()), img);
    }

    // The model argument is ignored. Every write goes through commitTyped, which alone decides
    // whether the text is accepted, so the base class never stores the raw text.
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        // The typed text goes through the editor's rule (numbers only where numbers belong);
        // then, once the editor has closed, the section is redrawn.
        const QByteArray property = editor->metaObject()->userProperty().name();
        const QString text = editor->property(property.constData()).toString();
        const int row = index.row();
        const int column = index.column();
        // If commitTyped refuses the text (a locked cell, a bad number, read-only), the cell keeps
        // its old value and nothing is redrawn.
        if (!m_d->commitTyped(row, column, text))
            return;
        // row and column are copied into the lambda because the index may no longer be valid when
        // the queued call runs on q's event loop.
        QMetaObject::invokeMethod(m_d->q, [d = m_d, row, column] { d->cellEdited(row, column); }, Qt::QueuedConnection);
    }

    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            // Only Up, Down, Enter, Return and Tab are handled here. Every other key goes to the
            // base filter unchanged.
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                // Up and Down commit the edit like Enter, then move on.
                auto *editor = qobject_cast<QWidget *>(object);
                // The edit is committed first so that it reaches setModelData, and through it
                // commitTyped, before the move.
                Q_EMIT const_cast<LayerDelegate *>(this)->commitData(editor);
                // NoHint keeps the view from moving the current cell by itself; the queued lambda
                // below does the moving instead.
                Q_EMIT const_cast<LayerDelegate *>(this)->closeEditor(editor, QAbstractItemDelegate::NoHint);
                // The move is queued so that it runs once the editor is gone. Rows here are
                // 1-based (currentRow). Example with 3 layers: Up on row 1 does nothing, Down on
                // row 2 goes to row 3, and Down on row 3 moves focus to the code box.
                QMetaObject::invokeMethod(m_d->q, [d = m_d, key] {
                    const int row = d->currentRow();
                    if (key == Qt::Key_Up && row > 1)
                        d->setCurrentRow(row - 1);
                    else if (key == Qt::Key_Down && row > 0 && row < d->model().dataRowCount())
                        d->setCurrentRow(row + 1);
                    else if (row == d->model().dataRowCount() && key == Qt::Key_Down)
                        d->txtCodice->setFocus();
                }, Qt::QueuedConnection);
                // The key is consumed, so the view's own arrow handling does not move the cell a
                // second time.
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
                // The base filter commits and closes the editor for Enter and Tab. The queued
                // check below then runs after the view has handled the key.
                const bool handled = QStyledItemDelegate::eventFilter(object, event);
                QMetaObject::invokeMethod(m_d->q, [d = m_d] {
                    // Only when the current row is the last layer (for example row 3 of 3) does
                    // the focus leave the grid for the code box.
                    if (d->currentRow() > 0 && d->currentRow() == d->model().dataRowCount())
                        d->txtCodice->setFocus();
                }, Qt::QueuedConnection);
                return handled;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    ulxStrati::Private *m_d;
};

int aWidthTwips(const QWidget *w)
{
    // The width of the letter 'a' converted from pixels to twips (pixels × 1440 / logical dpi),
    // rounded. Example: 7 px at 96 dpi gives 7 × 1440 / 96 = 105 twips. setStr uses it as the unit
    // of every column width.
    return static_cast<int>(std::lround(w->fontMetrics().horizontalAdvance(QLatin1Char('a')) * 1440.0
                                        / lx::widgets::logicalDpi()));
}

// The text and type a layer field is written with.
struct FieldType
{
    // The column key, which is also the field name in the layer table.
    const char *key;
    // One of the lx::vb* codes. fieldValue uses it to convert the cell, and SqlLoad uses it to
    // format the field.
    int type;
};
// The fields SaveStr writes for each layer, after Codice and Strato, in this order. RV is not
// among them: loadStr fills it again from Permeanza50. CodFamiglia is skipped when the table read
// last has no such field.
constexpr FieldType savedFields[] = {
    {"CodMateriale", lx::vbString}, {"Descr", lx::vbString},         {"Spessore", lx::vbSingle},
    {"SpessoreStd", lx::vbSingle},  {"Disegno", lx::vbString},       {"CodPannello", lx::vbString},
    {"MassaVol", lx::vbSingle},     {"Conduttivita", lx::vbSingle},  {"Permeanza95", lx::vbSingle},
    {"Maggiorazione", lx::vbInteger}, {"Permeanza50", lx::vbSingle}, {"CapacitaTerm", lx::vbSingle},
    {"MassaSup", lx::vbSingle},     {"Resistenza", lx::vbSingle},    {"Trasmittanza", lx::vbSingle},
    {"PathFileImg", lx::vbString},  {"PassoMin", lx::vbInteger},     {"PassoMax", lx::vbInteger},
    {"PassoStep", lx::vbInteger},   {"CodFamiglia", lx::vbInteger},
};

bool blank(const lx::Variant &v)
{
    // A text of spaces only counts as blank, so a cell holding "  " is saved as Null rather than
    // as an empty text.
    return v.isNull() || v.isEmpty() || (v.isString() && v.toString().trimmed().isEmpty());
}

// A cell as the value of its field: texts as they are, numbers read with either decimal
// separator; a blank cell is Null.
lx::Variant fieldValue(const lx::Variant &cell, int type)
{
    // Every blank cell becomes Null whatever the field's type. A blank number is therefore never
    // saved as 0.
    if (blank(cell))
        return lx::Variant::null();
    switch (type) {
    case lx::vbString:
        return lx::Variant(cell.toString());
    case lx::vbInteger: {
        // The range is checked before rounding. Example: 32767.4 passes and rounds to 32767, while
        // 32767.6 raises Overflow. Any value below -32767, -32768 included, also raises.
        const double v = lx::valComma(cell);
        if (std::fabs(v) > 32767)
            lx::raise(lx::err::Overflow, QStringLiteral("Valore fuori dai limiti: %1").arg(cell.toString()));
        // std::lround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
        return lx::Variant(static_cast<std::int16_t>(std::lround(v)));
    }
    default:
        // vbSingle, and any type the switch does not name, is stored as a float read with either
        // decimal separator.
        return lx::Variant(static_cast<float>(lx::valComma(cell)));
    }
}

} // namespace

bool isPlainIdentifier(const QString &name)
{
    // Accepted names are 1 to 64 characters long and do not start with a digit. Example:
    // "Strati_1" passes, while "1Strati" and "Strati 1" (a space) are refused.
    if (name.isEmpty() || name.size() > 64 || name.at(0).isDigit())
        return false;
    for (const QChar ch : name)
        if (!(ch == QLatin1Char('_') || (ch.unicode() < 0x80 && ch.isLetterOrNumber())))
            return false;
    return true;
}

// --- the rows as the calculation reads them ----------------------------------------------------

int GridLayerRows::rowCount() const
{
    // Only data rows are counted. Any extra row the grid model holds past them is left out.
    return m_model.dataRowCount();
}

lx::Variant GridLayerRows::cell(int row, const QString &key) const
{
    // The calculation addresses rows from 1; the model addresses them from 0.
    const int c = m_model.columnIndex(key);
    // An unknown key or a row outside 1..rowCount reads as an empty Variant, not as an error.
    if (c < 0 || row < 1 || row > m_model.dataRowCount())
        return {};
    return m_model.cell(row - 1, c);
}

void GridLayerRows::setCell(int row, const QString &key, const lx::Variant &value)
{
    // Unlike cell, a bad key or row here raises SubscriptOutOfRange, so a write never silently
    // goes nowhere.
    const int c = m_model.columnIndex(key);
    if (c < 0 || row < 1 || row > m_model.dataRowCount())
        lx::raise(lx::err::SubscriptOutOfRange, QStringLiteral("Cella inesistente: %1, %2").arg(row).arg(key));
    m_model.setCell(row - 1, c, value);
}

// --- construction ----------------------------------------------------------------------------

ulxStrati::Private::Private(ulxStrati *owner)
    : q(owner)
{
}

ulxStrati::ulxStrati(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>(this))
{
    setObjectName(QStringLiteral("ulxStrati"));
    // Errors raised inside the calculation are reported through the editor's Error signal like any
    // step. A Retry answer is passed back to the calculation, and any other answer becomes Ignore.
    d->calc.setAnswerProvider([this](const lx::Error &e, const QString &routine) {
        return d->raiseError(routine, e) == lx::AnswerRetry ? lx::AnswerRetry : lx::AnswerIgnore;
    });

    // The image list is a child of the control. The a0 and a1 keys are the same strings passed as
    // the first argument to tabLxUs->addTab below.
    d->imlCtl = new lx::widgets::ImageList(this);
    d->imlCtl->add(QStringLiteral("a0"), sideImage(false, false));
    d->imlCtl->add(QStringLiteral("a1"), sideImage(false, true));
    // Image keys do not tell case apart: the selected pictures have keys of their own.
    d->imlCtl->add(QStringLiteral("a0Sel"), sideImage(true, false));
    d->imlCtl->add(QStringLiteral("a1Sel"), sideImage(true, true));
    d->imlCtl->add(QStringLiteral("UpDown"), upDownImage());

    d->lblElenco = new QLabel(QStringLiteral("Elenco Strati"), this);
    QFont bold = d->lblElenco->font();
    bold.setBold(true);
    d->lblElenco->setFont(bold);
    d->lblDirection = new QLabel(QStringLiteral("(dall'interno verso l'esterno)"), this);

    d->grid = new lx::widgets::Grid(this);
    d->grid->setObjectName(QStringLiteral("grdStrati"));
    // The grid draws its pictures from the same image list, which is where the delegate finds
    // UpDown.
    d->grid->grid().setImageList(d->imlCtl);
    d->grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // This set of triggers is set again, or replaced by NoEditTriggers, each time setStr rebuilds
    // the columns.
    d->grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // The delegate is parented to the grid, so the grid deletes it.
    d->grid->setItemDelegate(new LayerDelegate(d.get(), d->grid));
    d->grid->horizontalHeader()->setFixedHeight(twipsToPixels(HeaderTwips));
    d->grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The control filters events from the header's viewport, the grid's viewport, the grid itself,
    // txtCodice and the list of materials, so it sees their mouse and key events before they do.
    d->grid->horizontalHeader()->viewport()->installEventFilter(this);
    d->grid->viewport()->installEventFilter(this);
    d->grid->installEventFilter(this);
    // Rows can be dragged by their header. The sectionMoved handler below turns each drag into a
    // move of the model row.
    d->grid->verticalHeader()->setSectionsMovable(true);
    // The adapter shares the grid's model and shows it to the calculation with rows numbered from
    // 1.
    d->rows = std::make_unique<GridLayerRows>(d->grid->grid());
    connect(d->grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &) {
                // While loading is set (columns rebuilt, rows read, moved or added), changes of
                // the current cell are ignored. The code doing the work sets lastCurrentRow
                // itself.
                if (d->loading)
                    return;
                // A cell outside the data rows counts as no row, and the next real row is then
                // always seen as a change.
                const int row = current.isValid() && current.row() < d->model().dataRowCount() ? current.row() : -1;
                if (row < 0) {
                    d->lastCurrentRow = -1;
                    return;
                }
                // lastCurrentRow is 0-based. Moving between cells of the same row leaves it
                // unchanged and causes no redraw.
                const bool changed = row != d->lastCurrentRow;
                d->lastCurrentRow = row;
                if (!changed)
                    return;
                if (!d->readOnly)
                    d->grid->setFocus();
                // The redraw is needed because the section marks the current layer: redraw passes
                // currentRow() - 1 to DrawLayers.
                d->step(QStringLiteral("grdStrati_RowColChange"), [&] { d->redraw(); });
            });
    // The handler receives the logical index and the old and new visual positions, all 0-based.
    connect(d->grid->verticalHeader(), &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
        // The header only shows the drag: the rows themselves move in the model, and the header
        // goes back to its plain order.
        QHeaderView *h = d->grid->verticalHeader();
        // The blocker stops the moveSection below from raising sectionMoved again.
        const QSignalBlocker block(h);
        h->moveSection(to, from);
        // Both positions are shifted to the 1-based rows rowMoved takes. Example: dragging the
        // first row to the third place calls rowMoved(1, 3).
        d->step(QStringLiteral("grdStrati_RowMove"), [&] { d->rowMoved(from + 1, to + 1); });
    });

    d->fraTot = new QFrame(this);
    d->fraTot->setObjectName(QStringLiteral("fraTot"));
    d->lblTotCaption = new QLabel(QStringLiteral("Spessore totale"), d->fraTot);
    d->lblTot = new QLabel(d->fraTot);
    d->lblTot->setObjectName(QStringLiteral("lblTot"));
    d->lblTot->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    d->lblTot->setFrameShape(QFrame::Panel);
    d->lblTot->setFrameShadow(QFrame::Sunken);
    d->lblTot->setAutoFillBackground(true);
    // The total thickness uses the tooltip colours, which setStr also gives to locked cells, so
    // both read as values the user cannot type.
    QPalette info = d->lblTot->palette();
    info.setColor(QPalette::Window, info.color(QPalette::ToolTipBase));
    info.setColor(QPalette::WindowText, info.color(QPalette::ToolTipText));
    d->lblTot->setPalette(info);
    d->lblMm = new QLabel(QStringLiteral("mm"), d->fraTot);

    d->sezione = new ulxPattern(this);
    d->sezione->setObjectName(QStringLiteral("ulxSezione"));
    // With a margin of 50, the section's logical coordinates run from -50 to 550 on both axes (see
    // ulxPattern).
    d->sezione->setScaleSize(500);
    d->sezione->setScaleBorder(50);

    d->fraOpt = new QFrame(this);
    d->fraOpt->setObjectName(QStringLiteral("fraOpt"));
    d->fraCodice = new QFrame(d->fraOpt);
    d->fraCodice->setObjectName(QStringLiteral("fraCodice"));
    d->fraCodice->setFrameShape(QFrame::StyledPanel);
    d->lblCodice = new QLabel(QStringLiteral("Codice"), d->fraCodice);
    d->txtCodice = new QLineEdit(d->fraCodice);
    d->txtCodice->setObjectName(QStringLiteral("txtCodice"));
    // The code box takes at most 7 characters.
    d->txtCodice->setMaxLength(7);
    d->txtCodice->setFont(bold);
    d->txtCodice->installEventFilter(this);
    d->cmdTrova = new QPushButton(QStringLiteral("Cerca"), d->fraCodice);
    d->cmdTrova->setObjectName(QStringLiteral("cmdTrova"));
    // The search uses the code box's text as it stands when the button is clicked.
    connect(d->cmdTrova, &QPushButton::clicked, this, [this] { FindCode(d->txtCodice->text()); });
    d->lblAnteprima = new QLabel(QStringLiteral("Anteprima"), d->fraOpt);
    d->preview = new ulxPattern(d->fraOpt);
    d->preview->setObjectName(QStringLiteral("ulxPattern"));
    // The preview keeps the default margin of 0, so its hatch fills the whole square.
    d->preview->setScaleSize(2400);

    // setStrArcName can later replace the caption of the first tab.
    d->tabLxUs = new lx::widgets::TabStrip(this);
    d->tabLxUs->setObjectName(QStringLiteral("tabLxUs"));
    d->tabLxUs->addTab(QStringLiteral("a0"), QStringLiteral("Quelvara"));
    d->tabLxUs->addTab(QStringLiteral("a1"), QStringLiteral("Utente"));
    d->tabArchivio = new lx::widgets::TabStrip(this);
    d->tabArchivio->setObjectName(QStringLiteral("tabArchivio"));
    // Each family tab gets the key "d" followed by its caption. For example "Isolanti" gets
    // "dIsolanti".
    for (const char *caption : {"Adduzioni", "Facciate", "Laterizi", "Isolanti", "Altro"})
        d->tabArchivio->addTab(QStringLiteral("d") + QString::fromLatin1(caption), QString::fromLatin1(caption));
    connect(d->tabLxUs, &QTabBar::currentChanged, this, [this](int) {
        // Tab changes are ignored while the tabs are being built and until the lists have been
        // filled (fillLists on the first show of an editable control).
        if (!d->buildingTabs && d->listsFilled)
            d->step(QStringLiteral("SetFam"), [&] { d->setFam(); });
    });
    connect(d->tabArchivio, &QTabBar::currentChanged, this, [this](int) {
        if (!d->buildingTabs && d->listsFilled)
            d->familyClicked();
    });

    d->lvwPagina = new lx::widgets::ListView(this);
    d->lvwPagina->setObjectName(QStringLiteral("lvwPagina"));
    d->lvwDati = new lx::widgets::ListView(this);
    d->lvwDati->setObjectName(QStringLiteral("lvwDati"));
    d->lvwDati->installEventFilter(this);
    d->lvwDati->viewport()->installEventFilter(this);
    // A change of group reloads the list of materials, except while the tabs are being built.
    connect(d->lvwPagina->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!d->buildingTabs)
            d->step(QStringLiteral("LoadDat"), [&] { d->loadDat(); });
    });
    connect(d->lvwDati->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        // Only an item number above 0 previews a hatch, so a value of 0 or less leaves the preview
        // as it is.
        const int item = d->lvwDati->selectedItem();
        if (item > 0)
            d->previewSymbol(d->lvwDati->items().item(item).text);
    });
    // A double-click on a material appends it at the end, like the first menu item.
    connect(d->lvwDati, &QAbstractItemView::doubleClicked, this, [this] { InsertLast(); });

    d->mnuPopUp = new QMenu(this);
    d->mnuPopUp->setObjectName(QStringLiteral("mnuPopUp"));
    const char *items[] = {"Aggiungi in coda", "Inserisci", "Sostituisci", "Elimina", "-", "Muovi Su", "Muovi Giù"};
    for (const char *text : items) {
        // The separator's action is also kept in menuItems, so every index matches its place in
        // the array. That is why the move items are at 5 and 6 and not at 4 and 5.
        QAction *a = QString::fromUtf8(text) == QLatin1String("-") ? d->mnuPopUp->addSeparator()
                                                                   : d->mnuPopUp->addAction(QString::fromUtf8(text));
        d->menuItems << a;
    }
    connect(d->menuItems[0], &QAction::triggered, this, &ulxStrati::InsertLast);
    connect(d->menuItems[1], &QAction::triggered, this, &ulxStrati::InsertBefore);
    connect(d->menuItems[2], &QAction::triggered, this, &ulxStrati::Update);
    connect(d->menuItems[3], &QAction::triggered, this, &ulxStrati::Delete);
    connect(d->menuItems[5], &QAction::triggered, this, &ulxStrati::MoveUp);
    connect(d->menuItems[6], &QAction::triggered, this, &ulxStrati::MoveDown);

    // The first build fills the groups, then the materials of page 1, then the columns. There are
    // no rows yet, so none are kept.
    d->step(QStringLiteral("Strati-Initialize"), [&] {
        d->setPag();
        d->setDat(1);
        d->setStr(false);
    });
    // applyVisibility runs after the build so that the parts match the default ReadOnly and
    // GridVisible.
    d->applyVisibility();
    resize(900, 560);
}

ulxStrati::~ulxStrati()
{
    // The archives are closed before the database.
    d->closeArchives();
    d->closeDB();
}

// --- the error rule and the boxes ----------------------------------------------------------------

int ulxStrati::Private::raiseError(const QString &routine, const lx::Error &e)
{
    // result starts as Ignore and is passed by reference. A slot connected directly can change it,
    // for example to Retry; with no slot connected, the answer stays Ignore.
    int result = lx::AnswerIgnore;
    Q_EMIT q->Error(QLatin1Char('[') + routine + QStringLiteral("] ") + e.Description(), e.Number(), result);
    return result;
}

bool ulxStrati::Private::step(const QString &routine, const std::function<void()> &fn)
{
    // Each pass runs fn again from its start. A Retry answer repeats the whole step, and any other
    // answer gives false. The exception is converted to an lx::Error and does not propagate.
    for (;;) {
        try {
            fn();
            return true;
        } catch (...) {
            const lx::Error e = lx::toError(std::current_exception());
            if (raiseError(routine, e) != lx::AnswerRetry)
                return false;
        }
    }
}

std::optional<QString> ulxStrati::Private::title() const
{
    // An empty msgTitle passes no title at all, so MessShow keeps its own default.
    return msgTitle.isEmpty() ? std::nullopt : std::optional<QString>(msgTitle);
}

void ulxStrati::Private::message(const QString &text, const QString &style)
{
    // The style is passed through unchanged: "i" for notices and "x" for refusals in the calls in
    // this file.
    mod::MessShow(text, style, title());
}

bool ulxStrati::Private::ask(const QString &text)
{
    lx::host::MessageRequest request;
    request.text = text;
    // With no msgTitle set, the question carries the application's name.
    request.title = msgTitle.isEmpty() ? QApplication::applicationName() : msgTitle;
    request.buttons = lx::host::Buttons::YesNo;
    request.icon = lx::host::Icon::Exclamation;
    // Only Yes gives true. Closing the box counts as No.
    return lx::host::showMessage(request) == lx::host::Answer::Yes;
}

// --- properties ------------------------------------------------------------------------------

int ulxStrati::AppType() const { return d->appType; }
void ulxStrati::setAppType(int value)
{
    // The range is checked before storing, so a refused value leaves AppType and the grid
    // unchanged.
    if (value < Tutto || value > Rumore)
        lx::raise(ErrInvalidProperty, QStringLiteral("Valore non valido per AppType: %1").arg(value));
    d->appType = value;
    // The columns are the same for every kind of use: the rows stay.
    d->step(QStringLiteral("SetStr"), [&] { d->setStr(true); });
    // The list of materials goes back to page 1 of the new kind of use, and it is reloaded only
    // once the lists have been filled.
    d->step(QStringLiteral("SetDat"), [&] { d->setDat(1); });
    if (d->listsFilled)
        d->step(QStringLiteral("LoadDat"), [&] { d->loadDat(); });
}

bool ulxStrati::AutoOpen() const { return d->autoOpen; }
void ulxStrati::setAutoOpen(bool value) { d->autoOpen = value; }

QString ulxStrati::DatabaseName() const { return d->databaseName; }
void ulxStrati::setDatabaseName(const QString &value)
{
    // Each of the setters of DatabaseName, MainTable, LayerTable, StrCode and ReadOnly reloads the
    // layers. While any of the three names is empty, openDB refuses and refresh empties the grid.
    d->databaseName = value;
    d->refresh();
}

QString ulxStrati::MainTable() const { return d->mainTable; }
void ulxStrati::setMainTable(const QString &value)
{
    // An empty name is allowed and means "not set". Any other name must pass isPlainIdentifier,
    // because it is joined into SQL text.
    if (!value.isEmpty() && !isPlainIdentifier(value))
        lx::raise(ErrInvalidProperty, QStringLiteral("Nome di tabella non valido: %1").arg(value));
    d->mainTable = value;
    d->refresh();
}

QString ulxStrati::LayerTable() const { return d->layerTable; }
void ulxStrati::setLayerTable(const QString &value)
{
    if (!value.isEmpty() && !isPlainIdentifier(value))
        lx::raise(ErrInvalidProperty, QStringLiteral("Nome di tabella non valido: %1").arg(value));
    d->layerTable = value;
    d->refresh();
}

// The password is only stored, and there is no getter for it. openDB passes it as the PWD
// attribute of the connection.
void ulxStrati::setPassword(const QString &value) { d->password = value; }

qint32 ulxStrati::StrCode() const { return d->strCode; }
void ulxStrati::setStrCode(qint32 value)
{
    // A code with no layers in the table loads an empty grid. It does not raise an error.
    d->strCode = value;
    d->refresh();
}

bool ulxStrati::ReadOnly() const { return d->readOnly; }
void ulxStrati::setReadOnly(bool value)
{
    d->readOnly = value;
    // The columns are rebuilt without keeping the rows, to apply or lift the locks. refresh then
    // reloads the layers from the database, so edits not yet saved are lost, and with no database
    // set the grid stays empty.
    d->step(QStringLiteral("SetStr"), [&] { d->setStr(false); });
    d->applyVisibility();
    d->layout();
    d->refresh();
}

bool ulxStrati::GridVisible() const { return d->gridVisible; }
void ulxStrati::setGridVisible(bool value)
{
    // Showing or hiding the grid also shows or hides the total thickness and the captions, and
    // redraw stops marking the current layer when the grid is hidden.
    d->gridVisible = value;
    d->applyVisibility();
    d->layout();
}

bool ulxStrati::Numbers() const { return d->numbers; }
// Nothing is redrawn here. The setting takes effect at the next redraw.
void ulxStrati::setNumbers(bool value) { d->numbers = value; }

bool ulxStrati::Vertical() const { return d->vertical; }
void ulxStrati::setVertical(bool value)
{
    // This setter changes only the caption and the layout, not the picture. The section follows at
    // the next redraw.
    d->vertical = value;
    d->lblDirection->setText(value ? QStringLiteral("(dall'interno verso l'esterno)")
                                   : QStringLiteral("(dall'alto verso il basso)"));
    d->layout();
}

int ulxStrati::StructType() const { return d->structType; }
void ulxStrati::setStructType(int value)
{
    // The range is checked before storing. The redraw then gives the calculation the new type of
    // structure.
    if (value < Muro || value > Soffitto)
        lx::raise(ErrInvalidProperty, QStringLiteral("Valore non valido per StructType: %1").arg(value));
    d->structType = value;
    d->step(QStringLiteral("Redraw"), [&] { d->redraw(); });
}

bool ulxStrati::External() const { return d->external; }
void ulxStrati::setExternal(bool value)
{
    d->external = value;
    d->step(QStringLiteral("Redraw"), [&] { d->redraw(); });
}

bool ulxStrati::Rivestimento() const { return d->rivestimento; }
// Nothing is recomputed here. The results change at the next redraw.
void ulxStrati::setRivestimento(bool value) { d->rivestimento = value; }

// The control's own state: a disabled parent does not make it read as disabled.
bool ulxStrati::Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
// setEnabled(false) sets WA_ForceDisabled, which is the attribute Enabled reads back.
void ulxStrati::setEnabledState(bool value) { setEnabled(value); }

QString ulxStrati::MsgTitle() const { return d->msgTitle; }
void ulxStrati::setMsgTitle(const QString &value) { d->msgTitle = value; }

void ulxStrati::setStrArcName(const QString &value)
{
    // Only the caption of the first tab changes; its key stays a0.
    d->tabLxUs->setTabText(0, value);
}

// Every result is the one the calculation kept from its last Redraw. Each redraw updates them.
QString ulxStrati::Thickness() const { return d->calc.Thickness(); }
float ulxStrati::Trasmittanza() const { return d->calc.Trasmittanza(); }
float ulxStrati::MassaSup() const { return d->calc.MassaSup(); }
float ulxStrati::Permeanza95() const { return d->calc.Permeanza95(); }
float ulxStrati::TrasmPannUp() const { return d->calc.TrasmPannUp(); }
float ulxStrati::TrasmPannDown() const { return d->calc.TrasmPannDown(); }
double ulxStrati::TrasmPeriodica() const { return d->calc.TrasmPeriodica(); }
double ulxStrati::FattoreAttenuazione() const { return d->calc.FattoreAttenuazione(); }
double ulxStrati::Sfasamento() const { return d->calc.Sfasamento(); }
double ulxStrati::CapacitaAreicaInt() const { return d->calc.CapacitaAreicaInt(); }
double ulxStrati::CapacitaAreicaEst() const { return d->calc.CapacitaAreicaEst(); }
double ulxStrati::AmmettenzaInt() const { return d->calc.AmmettenzaInt(); }
double ulxStrati::AmmettenzaEst() const { return d->calc.AmmettenzaEst(); }
const LayerCalculation &ulxStrati::calculation() const { return d->calc; }
// This is the picture of the section, not of the material preview.
lx::gfx::PictureBox *ulxStrati::PictureBox() const { return d->sezione->PictureBox(); }

// --- persistence -------------------------------------------------------------------------------

void ulxStrati::ReadProperties(const lx::host::PropertyBag &bag)
{
    // Each through its setter, so that its effects run; a value a setter refuses is skipped.
    auto read = [&](auto &&apply) { (void)lx::ignoreErrors(apply); };
    // A value outside Tutto..Rumore makes setAppType raise, and the read skips it, so AppType
    // stays at its current value.
    read([&] { setAppType(bag.readLong(QStringLiteral("AppType"), Tutto)); });
    read([&] { setAutoOpen(bag.readBool(QStringLiteral("AutoOpen"), false)); });
    // DatabaseName, LayerTable, MainTable, ReadOnly and StrCode each refresh. Until all three
    // names are read the rows are cleared, and the layers of the right structure come only with
    // the StrCode read, which is last of the five.
    read([&] { setDatabaseName(bag.readText(QStringLiteral("DatabaseName"))); });
    read([&] { setEnabledState(bag.readBool(QStringLiteral("Enabled"), true)); });
    read([&] { setExternal(bag.readBool(QStringLiteral("External"), true)); });
    read([&] { setGridVisible(bag.readBool(QStringLiteral("GridVisible"), true)); });
    read([&] { setLayerTable(bag.readText(QStringLiteral("LayerTable"))); });
    read([&] { setMainTable(bag.readText(QStringLiteral("MainTable"))); });
    read([&] { setNumbers(bag.readBool(QStringLiteral("Numbers"), false)); });
    // A password in the saved window is not used: the host gives it at run time.
    read([&] { setReadOnly(bag.readBool(QStringLiteral("ReadOnly"), false)); });
    read([&] { setStrCode(bag.readLong(QStringLiteral("StrCode"), 0)); });
    read([&] { setVertical(bag.readBool(QStringLiteral("Vertical"), true)); });
    read([&] { setStructType(bag.readLong(QStringLiteral("StructType"), Muro)); });
    read([&] { setRivestimento(bag.readBool(QStringLiteral("Rivestimento"), false)); });
    // Rivestimento is read last and its setter does not recompute: the restored control shows
    // the results of every restored property.
    d->step(QStringLiteral("Redraw"), [&] { d->redraw(); });
}

// The third argument of each write is the same default that ReadProperties reads the property
// with.
void ulxStrati::WriteProperties(lx::host::PropertyBag &bag) const
{
    using lx::Variant;
    bag.writeProperty(QStringLiteral("AppType"), Variant(std::int32_t(d->appType)), Variant(std::int32_t(Tutto)));
    bag.writeProperty(QStringLiteral("AutoOpen"), Variant(d->autoOpen), Variant(false));
    bag.writeProperty(QStringLiteral("DatabaseName"), Variant(d->databaseName), Variant(QString()));
    // The control's own state is written, so a control that is disabled only through its parent is
    // saved as enabled.
    bag.writeProperty(QStringLiteral("Enabled"), Variant(Enabled()), Variant(true));
    bag.writeProperty(QStringLiteral("External"), Variant(d->external), Variant(true));
    bag.writeProperty(QStringLiteral("GridVisible"), Variant(d->gridVisible), Variant(true));
    bag.writeProperty(QStringLiteral("LayerTable"), Variant(d->layerTable), Variant(QString()));
    bag.writeProperty(QStringLiteral("MainTable"), Variant(d->mainTable), Variant(QString()));
    bag.writeProperty(QStringLiteral("Numbers"), Variant(d->numbers), Variant(false));
    bag.writeProperty(QStringLiteral("ReadOnly"), Variant(d->readOnly), Variant(false));
    bag.writeProperty(QStringLiteral("StrCode"), Variant(std::int32_t(d->strCode)), Variant(std::int32_t(0)));
    bag.writeProperty(QStringLiteral("StructType"), Variant(std::int32_t(d->structType)), Variant(std::int32_t(Muro)));
    bag.writeProperty(QStringLiteral("Vertical"), Variant(d->vertical), Variant(true));
    bag.writeProperty(QStringLiteral("Rivestimento"), Variant(d->rivestimento), Variant(false));
    // The password never goes into the saved window; one stored by an older host is dropped.
    if (bag.contains(QStringLiteral("Password")))
        bag.remove(QStringLiteral("Password"));
}

// --- the layer grid ----------------------------------------------------------------------------

lx::widgets::GridModel &ulxStrati::Private::model() const
{
    // All layer data lives in the grid's own model. The rows adapter and the delegate reach the
    // same object.
    return grid->grid();
}

int ulxStrati::Private::col(const QString &key) const
{
    // Gives -1 for a key with no column, and every caller checks for it.
    return model().columnIndex(key);
}

int ulxStrati::Private::currentRow() const
{
    const int row = grid->currentRow();
    // The grid's 0-based row becomes a 1-based layer number. Example: grid row 2 gives layer 3,
    // and no current cell, or a row past the data rows, gives 0.
    return row >= 0 && row < model().dataRowCount() ? row + 1 : 0;
}

void ulxStrati::Private::setCurrentRow(int row)
{
    // A row outside 1..dataRowCount, 0 included, clears both the current cell and the selection
    // and forgets the last row.
    if (row < 1 || row > model().dataRowCount()) {
        grid->selectionModel()->clearCurrentIndex();
        grid->clearSelection();
        lastCurrentRow = -1;
        return;
    }
    // The current cell goes to the Spessore column, or to column 0 if there is none, which is
    // where a typed key starts its edit.
    const int c = std::max(0, col(QStringLiteral("Spessore")));
    // The call does not set lastCurrentRow itself. Outside loading, the currentChanged handler
    // does that; during loading, the callers set it.
    grid->selectionModel()->setCurrentIndex(model().index(row - 1, c),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ulxStrati::Private::setStr(bool keepRows)
{
    lx::widgets::GridModel &m = model();
    // The rows, by key, with their own locks, when they are to stay.
    struct Kept
    {
        QHash<QString, lx::Variant> cells;
        // Unset when the row had no lock of its own, in which case the cell follows its column
        // after the rebuild.
        std::optional<bool> thicknessLock;
    };
    QList<Kept> kept;
    // The current row is taken before the rebuild clears it, and it is selected again at the end
    // if it still exists.
    const int current = currentRow();
    if (keepRows) {
        for (int r = 0; r < m.dataRowCount(); ++r) {
            Kept k;
            for (int c = 0; c < m.columnCount(); ++c)
                k.cells.insert(m.column(c).key, m.cell(r, c));
            const int s = col(QStringLiteral("Spessore"));
            if (s >= 0)
                k.thicknessLock = m.cellLockOverride(r, s);
            kept << k;
        }
    }
    const bool wasLoading = loading;
    // loading silences the currentChanged handler while the grid is emptied and filled again.
    loading = true;
    grid->clearAll();
    const int a = aWidthTwips(q);
    for (const LayerColumn &c : layerColumns()) {
        QString caption = c.caption;
        // Captions are stored with carriage returns and become line feeds, so the header shows
        // them on separate lines.
        caption.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // The thickness column is wider by its up/down button.
        const int width = c.widthA * a + (c.key == QLatin1String("Spessore") ? lx::widgets::pixelsToTwips(ButtonPixels) : 0);
        lib.SGAddCol(*grid, c.key, caption, width, c.numeric ? QStringLiteral("N") : QStringLiteral("T"), c.format,
                     c.hidden ? 0 : 1, 0);
        const int index = m.columnCount() - 1;
        // Read-only locks every column, and a locked column also takes the tooltip colours.
        const bool locked = c.locked || readOnly;
        m.changeColumn(index, [&](lx::widgets::GridColumn &gc) {
            gc.locked = locked;
            gc.backColor = locked ? QPalette().color(QPalette::ToolTipBase) : QPalette().color(QPalette::Base);
            gc.foreColor = locked ? QPalette().color(QPalette::ToolTipText) : QPalette().color(QPalette::Text);
            if (c.key == QLatin1String("Spessore"))
                gc.style = lx::widgets::gsEditButton;
            if (c.key == QLatin1String("CodMateriale"))
                gc.alignment = lx::widgets::gaLeft;
        });
    }
    m.setLockColors(QPalette().color(QPalette::ToolTipBase), QPalette().color(QPalette::Base));
    grid->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                   : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                         | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Rows cannot be dragged in a read-only editor.
    grid->verticalHeader()->setSectionsMovable(!readOnly);
    for (const Kept &k : kept) {
        std::vector<lx::Variant> cells;
        for (int c = 0; c < m.columnCount(); ++c)
            cells.push_back(k.cells.value(m.column(c).key, lx::Variant::null()));
        const int r = m.addRow(std::move(cells));
        // Only the rows that had a lock of their own get it back, and read-only forces it on.
        if (k.thicknessLock)
            m.setCellLocked(r, col(QStringLiteral("Spessore")), *k.thicknessLock || readOnly);
    }
    // The previous value is restored instead of false, so that a caller already loading stays so.
    loading = wasLoading;
    // When the rows are not kept, the grid is empty here and nothing is selected.
    if (current > 0 && current <= m.dataRowCount())
        setCurrentRow(current);
}

void ulxStrati::Private::spessoreStandard(int row, bool locked)
{
    // row is 1-based. A layer with a standard thickness gets its Spessore cell locked, and
    // read-only always locks it.
    const int s = col(QStringLiteral("Spessore"));
    if (row < 1 || row > model().dataRowCount() || s < 0)
        return;
    model().setCellLocked(row - 1, s, locked || readOnly);
}

void ulxStrati::Private::editMode()
{
    // The grid takes typed keys into its current cell: the thickness of the current row.
    if (readOnly || currentRow() == 0)
        return;
    // Setting the current row again puts the current cell back on Spessore, the cell a typed key
    // then edits.
    setCurrentRow(currentRow());
}

bool ulxStrati::Private::commitTyped(int row, int column, const QString &text)
{
    // row is 0-based here, unlike most methods of Private. A row past the data rows, a locked cell
    // or a read-only editor refuses the text.
    if (row < 0 || row >= model().dataRowCount() || !model().cellEditable(row, column) || readOnly)
        return false;
    if (model().column(column).dataType != lx::widgets::gdtDecimal)
        return model().setData(model().index(row, column), text, Qt::EditRole);
    // Layer numbers take a point or a comma as the decimal separator (as the calculation reads
    // them): "12.5" is twelve and a half also where the point groups thousands. A text with
    // more than one separator is read by the locale's rules ("1.234,5").
    static const QRegularExpression plain(QStringLiteral(R"(^\s*\+?(\d+([.,]\d*)?|[.,]\d+)\s*$)"));
    std::optional<double> value;
    if (plain.match(text).hasMatch())
        value = lx::valComma(lx::Variant(text));
    else
        value = lx::parseLocaleNumber(text);
    // A text the locale reader cannot read, a non-finite value or a negative value is refused.
    // Zero is accepted.
    if (!value || !std::isfinite(*value) || *value < 0)
        return false;
    // The cell receives the number itself, not the text that was typed.
    model().setCell(row, column, lx::Variant(*value));
    return true;
}

void ulxStrati::Private::cellEdited(int row, int column)
{
    if (row < 0 || row >= model().dataRowCount())
        return;
    (void)column;
    // The column plays no part: any accepted edit redraws the whole section.
    step(QStringLiteral("Redraw"), [&] { redraw(); });
}

void ulxStrati::Private::thicknessButton(int row, bool upper)
{
    const int s = col(QStringLiteral("Spessore"));
    // The button does nothing on a locked Spessore cell, that is, on a layer with a standard
    // thickness.
    if (readOnly || row < 1 || row > model().dataRowCount() || s < 0 || !model().cellEditable(row - 1, s))
        return;
    const double now = lx::valComma(model().cell(row - 1, s));
    // Example: 25 goes to 35 with the upper half and to 15 with the lower. At 7, the lower half
    // leaves the value at 7, so it never goes below 0.
    if (upper)
        model().setCell(row - 1, s, lx::Variant(now + 10));
    else if (now >= 10)
        model().setCell(row - 1, s, lx::Variant(now - 10));
    else
        return;
    // Unlike cellEdited, this redraw is not wrapped in step, so an error it raises reaches the
    // caller.
    redraw();
}

void ulxStrati::Private::rowMoved(int from, int to)
{
    const int n = model().dataRowCount();
    // from and to are 1-based. A read-only editor, a position out of range or no actual move
    // changes nothing.
    if (readOnly || from < 1 || from > n || to < 1 || to > n || from == to)
        return;
    const bool wasLoading = loading;
    // Moving the row inside the model fires no currentChanged handling while loading is set.
    loading = true;
    model().moveDataRow(from - 1, to - 1);
    loading = wasLoading;
    setCurrentRow(to);
    // lastCurrentRow is 0-based, like the grid row.
    lastCurrentRow = to - 1;
    redraw();
}

// --- the job database --------------------------------------------------------------------------

bool ulxStrati::Private::openDB()
{
    // Without all three names no database is opened, and anything left open is closed.
    if (databaseName.isEmpty() || mainTable.isEmpty() || layerTable.isEmpty()) {
        closeDB();
        return false;
    }
    // A database opened under another name is closed and opened again under the current one.
    if (db && db->Name() != databaseName)
        closeDB();
    if (!db) {
        // A workspace of the editor's own: closing it never touches the host's connections.
        bool opened = step(QStringLiteral("OpenDB"), [&] {
            workspace = lx::db::Engine::instance().CreateWorkspace(QStringLiteral("ulxStrati"), QStringLiteral("Admin"),
                                                                    QString(), 2);
            // The password travels only as the PWD attribute of the connection string, after a
            // leading ";".
            db = workspace->OpenDatabase(databaseName, false, false,
                                         QStringLiteral(";") + lx::db::connectAttribute(QStringLiteral("PWD"), password));
        });
        // A failed open also closes the workspace that may already have been created.
        if (!opened || !db) {
            closeDB();
            return false;
        }
    }
    return true;
}

void ulxStrati::Private::closeDB()
{
    // Errors while closing are ignored, and both pointers are reset whatever happens.
    if (db)
        (void)lx::ignoreErrors([&] { db->Close(); });
    db.reset();
    if (workspace)
        (void)lx::ignoreErrors([&] { workspace->Close(); });
    workspace.reset();
}

void ulxStrati::Private::refresh()
{
    bool loaded = false;
    // loadStr runs only with an open database.
    if (openDB())
        loaded = loadStr();
    // When no database can be opened, loadStr never runs and its own clearing is skipped, so the
    // rows are cleared here.
    if (!loaded && model().dataRowCount() > 0) {
        // Layers that were not read again belong to another structure (or to none): they must
        // never be saved under the code now set.
        const bool wasLoading = loading;
        loading = true;
        model().clearRows();
        loading = wasLoading;
        lastCurrentRow = -1;
    }
    step(QStringLiteral("Redraw"), [&] { redraw(); });
    // The database stays open only for the length of one load. SaveStr opens it again.
    closeDB();
}

bool ulxStrati::Private::loadStr()
{
    // Flag puts loading back on every way out of loadStr, the early returns included.
    struct Flag
    {
        bool &flag;
        bool old;
        ~Flag() { flag = old; }
    } flag{loading, loading};
    loading = true;
    lx::widgets::GridModel &m = model();
    m.clearRows();
    lastCurrentRow = -1;
    RsPtr rs;
    // layerTable has passed isPlainIdentifier in its setter, and the code is formatted by
    // SqlFormatField. ORDER BY Strato gives the layers in the order SaveStr numbered them.
    const QString sql = QStringLiteral("SELECT * FROM ") + layerTable + QStringLiteral(" WHERE Codice=")
                        + lib.SqlFormatField(lx::Variant(std::int32_t(strCode))) + QStringLiteral(" ORDER BY Strato");
    const eDataErr status = mod::RecOpen(rs, sql, db, 8);
    // A status other than lxDataError and lxDataNormal leaves the grid empty and counts as loaded.
    if (status == lxDataError)
        return false;
    bool ok = true;
    if (status == lxDataNormal) {
        ok = step(QStringLiteral("LoadStr"), [&] {
            // Each grid column is matched to the field with the same name, ignoring case. If
            // several fields match, the last one wins; a column with no field gets Null.
            QList<int> fieldOf;
            for (int c = 0; c < m.columnCount(); ++c) {
                int index = -1;
                for (int f = 0; f < rs->FieldCount(); ++f)
                    if (rs->Fields(f).Name().compare(m.column(c).key, Qt::CaseInsensitive) == 0)
                        index = f;
                fieldOf << index;
            }
            // Whether the table has CodFamiglia is remembered, so that SaveStr writes that field
            // only where it exists.
            hasCodFamiglia = mod::HasMember(rs, QStringLiteral("CodFamiglia"));
            while (!rs->Eof()) {
                std::vector<lx::Variant> cells;
                for (int c = 0; c < m.columnCount(); ++c)
                    cells.push_back(fieldOf[c] >= 0 ? rs->Fields(fieldOf[c]).Value() : lx::Variant::null());
                const int r = m.addRow(std::move(cells));
                // r is the 0-based index addRow returns. A layer whose SpessoreStd is above 0 gets
                // its Spessore cell locked.
                spessoreStandard(r + 1, lx::valComma(m.cell(r, col(QStringLiteral("SpessoreStd")))) > 0);
                // RV is not saved, so it is filled again from Permeanza50.
                m.setCell(r, col(QStringLiteral("RV")), m.cell(r, col(QStringLiteral("Permeanza50"))));
                rs->MoveNext();
            }
        });
        (void)lx::ignoreErrors([&] { rs->Close(); });
    }
    // After an error answered with anything but Retry, the rows read so far are dropped.
    if (!ok) {
        m.clearRows();
        return false;
    }
    // An editable grid starts with the last layer current, its Spessore cell ready for typing.
    if (m.dataRowCount() > 0 && !readOnly) {
        setCurrentRow(m.dataRowCount());
        lastCurrentRow = m.dataRowCount() - 1;
        editMode();
    }
    return true;
}

bool ulxStrati::SaveStr(qint32 vlngCode)
{
    // A code of 0 or less keeps the current StrCode, so SaveStr(0) saves under the code already
    // set.
    if (vlngCode > 0)
        d->strCode = vlngCode;
    if (d->strCode < 1) {
        int ignored = lx::AnswerIgnore;
        Q_EMIT Error(QStringLiteral("[SaveStr] Codice della struttura non valido: ") + QString::number(d->strCode), 5,
                     ignored);
        return false;
    }
    // An error is emitted here only when a name is missing. A failed open has already been
    // reported by openDB through step.
    if (!d->openDB()) {
        if (d->databaseName.isEmpty() || d->mainTable.isEmpty() || d->layerTable.isEmpty()) {
            int ignored = lx::AnswerIgnore;
            Q_EMIT Error(QStringLiteral("[SaveStr] Database o tabelle non impostati"), 91, ignored);
        }
        return false;
    }
    lx::widgets::GridModel &m = d->model();
    // The code is formatted once and used in the DELETE, the COUNT and the UPDATE.
    const QString code = d->lib.SqlFormatField(lx::Variant(std::int32_t(d->strCode)));

    // The statements of the whole structure, built before anything is written.
    struct Statement
    {
        QString sql;
        QString label;
    };
    std::vector<Statement> statements;
    float sum = 0;
    // Building runs inside step. A Retry clears statements and sum first, so no row is added
    // twice.
    const bool built = d->step(QStringLiteral("SaveStr"), [&] {
        statements.clear();
        sum = 0;
        // The first statement removes every layer stored under the code, so the saved rows replace
        // them all.
        statements.push_back({QStringLiteral("DELETE * FROM ") + d->layerTable + QStringLiteral(" WHERE Codice=") + code,
                              QStringLiteral("Clear Strati")});
        for (int r = 0; r < m.dataRowCount(); ++r) {
            d->lib.SqlLoad(QStringLiteral("Codice"), lx::Variant(std::int32_t(d->strCode)), lx::vbLong, true);
            // Strato is the 1-based position of the row in the grid, the order loadStr reads back.
            d->lib.SqlLoad(QStringLiteral("Strato"), lx::Variant(std::int32_t(r + 1)), lx::vbLong);
            for (const FieldType &f : savedFields) {
                const QString key = QString::fromLatin1(f.key);
                if (key == QLatin1String("CodFamiglia") && !d->hasCodFamiglia)
                    continue;
                // fieldValue can raise, for example Overflow on an integer field above 32767.
                // Nothing has been written to the database at that point.
                d->lib.SqlLoad(key, fieldValue(m.cell(r, d->col(key)), f.type), f.type);
            }
            statements.push_back({d->lib.SqlFormatInsert(d->layerTable), QStringLiteral("Add strato")});
            // The total is the sum of the Spessore cells read with either separator. A blank cell
            // adds 0.
            sum += static_cast<float>(lx::valComma(m.cell(r, d->col(QStringLiteral("Spessore")))));
        }
    });
    if (!built) {
        d->closeDB();
        return false;
    }
    // rows is the number of INSERT statements, and the COUNT inside the transaction is compared
    // with it.
    const int rows = m.dataRowCount();
    const QString update = QStringLiteral("UPDATE ") + d->mainTable + QStringLiteral(" SET Spessore= ")
                           + d->lib.SqlFormatField(lx::Variant(sum), lx::vbSingle) + QStringLiteral(" WHERE Codice=") + code;

    // One transaction for the whole structure. A failure rolls it back whole (the engine may
    // already have done so after a disk error): answering Retry runs the whole save again, never
    // the failed statement alone, which could otherwise land outside any transaction.
    auto attempt = [&] {
        d->db->begin();
        try {
            for (const Statement &st : statements) {
                try {
                    d->db->Execute(st.sql);
                } catch (const lx::Error &e) {
                    // The engine's number and source are kept, and the label of the statement is
                    // put before the description.
                    throw lx::Error(e.Number(), st.label + QStringLiteral(": ") + e.Description(), e.Source());
                }
            }
            auto rs = d->db->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM ") + d->layerTable
                                           + QStringLiteral(" WHERE Codice=") + code);
            const int count = rs->Fields(0).Value().toLong();
            rs->Close();
            // A count that differs from rows only shows a message. The save goes on.
            if (count != rows)
                d->message(QStringLiteral("Nell'operazione sono state coinvolte ") + QString::number(count)
                               + QStringLiteral(" righe anzichè ") + QString::number(rows) + QLatin1Char('.'),
                           QStringLiteral("x"));
            // The structure's total thickness: exactly its own row. No row (a code the main table
            // does not hold) fails the save, so that no layers are left without their structure.
            try {
                d->db->Execute(update);
            } catch (const lx::Error &e) {
                throw lx::Error(e.Number(), QStringLiteral("Update Spessore totale: ") + e.Description(), e.Source());
            }
            // Example: a code missing from the main table updates 0 rows, which raises and rolls
            // back the layers written just before.
            if (d->db->RecordsAffected() != 1)
                lx::raise(3021, QStringLiteral("Update Spessore totale: nell'operazione sono state coinvolte ")
                                    + QString::number(d->db->RecordsAffected()) + QStringLiteral(" righe anzichè 1."));
            d->db->commit();
        } catch (...) {
            (void)lx::ignoreErrors([&] { d->db->rollback(); });
            // Rethrowing hands the error to step, which reports it and, on Retry, runs the whole
            // attempt again with a new transaction.
            throw;
        }
    };
    const bool ok = d->step(QStringLiteral("SaveStr"), attempt);
    // The database is closed whatever the outcome.
    d->closeDB();
    return ok;
}

// --- building a layer ----------------------------------------------------------------------------

namespace {

// A field of a record read by arcRecKey.
lx::Variant arcField(LxDitte &ditte, const lx::Variant &data, const lx::Variant &caption, int field)
{
    // The field number is narrowed to qint16 for arcGet.
    return ditte.arcGet(data, caption, static_cast<qint16>(field));
}

} // namespace

bool ulxStrati::Private::addLayer(int side, qint32 code, int position, const QString &panelCode, double thickness)
{
    // The letter marks the side in CodMateriale: "u" for arcUS and "q" for the other side.
    const QString letter = side == arcUS ? QStringLiteral("u") : QStringLiteral("q");
    QHash<QString, lx::Variant> values;
    bool lock = false;
    qint32 insulation = 0;
    double panelThickness = 0;
    // A negative code is a panel with code -code, a code of 0 or above 7 is a material, and a code
    // from 1 to 7 is an air layer.
    if (code < 0) {
        lx::Variant caption, data;
        // A non-zero result from the lookup means the panel was not found, and no row is added.
        if (ditte.arcRecKey(arcPannelli, arcPannTi, side, arcPannTiCODE, -code, caption, data).toLong() != 0)
            return false;
        auto get = [&](int f) { return arcField(ditte, data, caption, f); };
        // A panel with raised parts only shows a notice; the layer is still added.
        if (lx::valComma(get(arcPannTiBUGNE)) != 0)
            message(QStringLiteral("Il pannello inserito è dotato di bugne di altezza ") + get(arcPannTiHBUGNA).toString()
                        + QStringLiteral(" mm.") + QLatin1Char('\r')
                        + QStringLiteral("È necessario maggiorare lo spessore dello strato soprastante, ")
                        + QStringLiteral("incrementandolo dell'altezza della bugna."),
                    QStringLiteral("i"));
        // Example: panel 12 on the arcUS side gets "up12".
        values.insert(QStringLiteral("CodMateriale"), letter + QStringLiteral("p") + get(arcPannTiCODE).toString());
        values.insert(QStringLiteral("Descr"), QStringLiteral("Tubo del pannello - ") + get(arcPannTiMODELLO).toString());
        values.insert(QStringLiteral("Spessore"), lx::Variant(0.0));
        // With SpessoreStd at 0.001, loadStr later locks this row's thickness too, since 0.001 >
        // 0.
        values.insert(QStringLiteral("SpessoreStd"), lx::Variant(0.001));
        values.insert(QStringLiteral("Disegno"), QStringLiteral("X"));
        values.insert(QStringLiteral("PassoMin"), get(arcPannTiPASSOMIN));
        values.insert(QStringLiteral("PassoMax"), get(arcPannTiPASSOMAX));
        values.insert(QStringLiteral("PassoStep"), get(arcPannTiPASSOSTEP));
        lock = true;
        // An insulation code of 1 or more means an insulation layer follows the panel. Its
        // thickness is the panel's SPESSORE.
        insulation = static_cast<qint32>(std::lround(lx::valComma(get(arcPannTiCODISOL))));
        if (insulation >= 1)
            panelThickness = lx::valComma(get(arcPannTiSPESSORE));
    } else if (code == 0 || code > 7) {
        lx::Variant caption, data;
        if (ditte.arcRecKey(arcMateriali, arcMaterTi, side, arcMatTiCODE, code, caption, data).toLong() != 0)
            return false;
        auto get = [&](int f) { return arcField(ditte, data, caption, f); };
        // The family stays "0" when the material's group cannot be found.
        lx::Variant family = QStringLiteral("0");
        {
            lx::Variant gCaption, gData;
            // The material's page selects its group record, and that record gives the family.
            const qint32 page = static_cast<qint32>(std::lround(lx::valComma(get(arcMatTiPAGE))));
            if (ditte.arcRecKey(arcMateriali, arcMaterTg, side, arcMatTgCODE, page, gCaption, gData).toLong() == 0)
                family = arcField(ditte, gData, gCaption, arcMatTgIDFAMIGLIA);
        }
        values.insert(QStringLiteral("CodMateriale"), letter + get(arcMatTiCODE).toString());
        values.insert(QStringLiteral("Descr"), get(arcMatTiDESCR));
        // The thickness starts at the standard value, which also decides the lock below.
        values.insert(QStringLiteral("Spessore"), get(arcMatTiSPESSORESTD));
        values.insert(QStringLiteral("SpessoreStd"), get(arcMatTiSPESSORESTD));
        values.insert(QStringLiteral("Disegno"), get(arcMatTiTIPODIS));
        values.insert(QStringLiteral("MassaVol"), get(arcMatTiMASSAVOL));
        values.insert(QStringLiteral("Conduttivita"), get(arcMatTiCONDUTT));
        values.insert(QStringLiteral("RV"), get(arcMatTiPERMEANZ50));
        values.insert(QStringLiteral("Permeanza50"), get(arcMatTiPERMEANZ50));
        values.insert(QStringLiteral("Maggiorazione"), get(arcMatTiMAGGIORAZ));
        values.insert(QStringLiteral("Permeanza95"), get(arcMatTiPERMEANZ95));
        values.insert(QStringLiteral("CapacitaTerm"), get(arcMatTiCAPACTERM));
        values.insert(QStringLiteral("MassaSup"), get(arcMatTiMASSASUP));
        values.insert(QStringLiteral("Resistenza"), get(arcMatTiRESISTENZA));
        values.insert(QStringLiteral("Trasmittanza"), get(arcMatTiTRASMITTANZA));
        values.insert(QStringLiteral("PathFileImg"), get(arcMatTiIMGPATH));
        values.insert(QStringLiteral("CodPannello"), panelCode);
        values.insert(QStringLiteral("CodFamiglia"), family);
        // Only the insulation added after a panel (a non-empty panelCode) takes the thickness
        // passed in, as both current and standard value.
        if (thickness > 0 && !panelCode.isEmpty()) {
            values.insert(QStringLiteral("Spessore"), lx::Variant(thickness));
            values.insert(QStringLiteral("SpessoreStd"), lx::Variant(thickness));
        }
        const struct
        {
            const char *key;
            const char *item;
        } required[] = {{"MassaVol", "- Massa volumica"},
                        {"Conduttivita", "- Conduttività"},
                        {"Permeanza95", "- Res.Vapore umido"},
                        {"Permeanza50", "- Res.Vapore asciutto"},
                        {"CapacitaTerm", "- Capacità Termica"}};
        QString missing;
        for (const auto &r : required)
            if (lx::valComma(values.value(QString::fromLatin1(r.key))) == 0)
                missing += QLatin1Char('\r') + QString::fromUtf8(r.item);
        if (!missing.isEmpty()) {
            message(QStringLiteral("Impossibile inserire il materiale selezionato") + QLatin1Char('\r')
                        + QStringLiteral("per la mancanza dei seguenti dati:") + QLatin1Char('\r') + missing
                        + QLatin1Char('\r') + QLatin1Char('\r') + QStringLiteral("Per inserirli accedere a:")
                        + QLatin1Char('\r') + QStringLiteral("'Archivi Utente / Materiali edili'."),
                    QStringLiteral("x"));
            return false;
        }
        // A material with a standard thickness gets its Spessore cell locked. With none, the
        // thickness is left for the user to type.
        lock = lx::valComma(values.value(QStringLiteral("Spessore"))) > 0;
    } else {
        // Example: air layer 3 on the arcUS side gets "u3".
        values.insert(QStringLiteral("CodMateriale"), letter + QString::number(code));
        values.insert(QStringLiteral("Descr"), AirLayerName(code));
        values.insert(QStringLiteral("Spessore"), lx::Variant(0.0));
        values.insert(QStringLiteral("SpessoreStd"), lx::Variant(0.0));
        values.insert(QStringLiteral("Disegno"), AirLayerHatch);
        lock = false;
    }

    lx::widgets::GridModel &m = model();
    std::vector<lx::Variant> cells;
    for (int c = 0; c < m.columnCount(); ++c)
        cells.push_back(values.value(m.column(c).key, lx::Variant(QString())));
    const bool wasLoading = loading;
    loading = true;
    // The row is appended first, and added is its 0-based index.
    const int added = m.addRow(std::move(cells));
    // position is 1-based and is raised to 1 at least. Example with 3 rows: position 2 moves the
    // new row from index 3 to index 1, so it becomes layer 2, while position 9 leaves it last as
    // layer 4.
    int pos = std::max(1, position);
    if (pos <= added)
        m.moveDataRow(added, pos - 1);
    else
        pos = added + 1;
    loading = wasLoading;
    // Set while loading is off, so the currentChanged handler also runs. lastCurrentRow is then
    // set to match.
    setCurrentRow(pos);
    lastCurrentRow = pos - 1;
    spessoreStandard(pos, lock);
    // The nested call adds the insulation right after the panel. loading stops it from redrawing,
    // and the panel's row is made current again afterwards.
    if (code < 0 && insulation >= 1) {
        loading = true;
        (void)addLayer(side, insulation, pos + 1, values.value(QStringLiteral("CodMateriale")).toString(), panelThickness);
        loading = wasLoading;
        setCurrentRow(pos);
        lastCurrentRow = pos - 1;
    }
    // Only the outermost call redraws, once, after every row is in place.
    if (!loading)
        redraw();
    grid->setFocus();
    editMode();
    return true;
}

// --- redraw ------------------------------------------------------------------------------------

void ulxStrati::Private::redraw()
{
    // The calculation reads the layers through the rows adapter, with the control's current
    // settings.
    calc.setStructType(structType);
    calc.setExternal(external);
    calc.setRivestimento(rivestimento);
    const bool wasLoading = loading;
    loading = true;   // the display cells the calculation refreshes are not edits
    calc.Redraw(*rows);
    loading = wasLoading;
    // With no layers, the picture and the total are cleared instead of drawn.
    if (model().dataRowCount() == 0) {
        sezione->Cls();
        sezione->update();
        lblTot->clear();
    } else {
        // Local copies are needed because DrawLayers takes non-const references.
        QStringList codes = calc.codes();
        QList<double> thicknesses = calc.thicknesses();
        sezione->setVertical(vertical);
        sezione->setNumbers(numbers);
        // The marked layer is 0-based. No current row gives -1, and a hidden grid also passes -1,
        // so no layer is marked.
        sezione->DrawLayers(codes, thicknesses, static_cast<qint16>(gridVisible ? currentRow() - 1 : -1));
        sezione->update();
        lblTot->setText(calc.Thickness());
    }
    // AfterRedraw is emitted on both branches, the empty one included.
    Q_EMIT q->AfterRedraw();
}

// --- layout ------------------------------------------------------------------------------------

void ulxStrati::Private::applyVisibility()
{
    // The section picture is never hidden. The archive parts show only while the editor is
    // editable, and the grid group only while GridVisible is true.
    const bool editable = !readOnly;
    tabLxUs->setVisible(editable);
    tabArchivio->setVisible(editable);
    lvwPagina->setVisible(editable);
    lvwDati->setVisible(editable);
    fraOpt->setVisible(editable);
    fraTot->setVisible(gridVisible);
    grid->setVisible(gridVisible);
    lblElenco->setVisible(gridVisible);
    lblDirection->setVisible(gridVisible);
}

void ulxStrati::Private::layout()
{
    const int w = q->width();
    const int h = q->height();
    const int gap = twipsToPixels(GapTwips);
    // A read-only editor without its grid shows only the section, as a square whose side is the
    // control's width. The height is not used.
    if (readOnly && !gridVisible) {
        // Display only: the section alone, square, across the whole width.
        sezione->setGeometry(0, 0, w, w);
        return;
    }
    const int section = twipsToPixels(SectionTwips);
    // The section sits against the right edge. Example at 96 dpi: 2400 twips is 160 px and 60
    // twips is 4 px, so in a width of 900 the section starts at x = 736.
    const int sectionLeft = w - section - gap;
    const int captionHeight = lblElenco->sizeHint().height();
    lblElenco->move(0, 0);
    lblElenco->resize(lblElenco->sizeHint());
    lblDirection->move(lblElenco->sizeHint().width() + gap, 0);
    lblDirection->resize(lblDirection->sizeHint());

    const int totHeight = lblTot->sizeHint().height() + 2 * gap;
    // The total frame sits above the section, from its left edge plus gap, and is as tall as the
    // total label plus two gaps.
    fraTot->setGeometry(sectionLeft + gap, 0, section - gap, totHeight);
    const int capW = lblTotCaption->sizeHint().width();
    const int mmW = lblMm->sizeHint().width();
    lblTotCaption->setGeometry(0, gap, capW, lblTot->sizeHint().height());
    lblMm->setGeometry(fraTot->width() - mmW, gap, mmW, lblTot->sizeHint().height());
    // The value takes the width left between its caption and "mm", at least 10 px.
    lblTot->setGeometry(capW + gap, gap, std::max(10, fraTot->width() - capW - mmW - 2 * gap), lblTot->sizeHint().height());

    sezione->setGeometry(sectionLeft, totHeight, section, section);
    const int sectionBottom = totHeight + section;
    const int gridLeft = 0;
    // The grid fills the width to the left of the section, at least 10 px.
    const int gridWidth = std::max(10, sectionLeft - gap);
    // A read-only editor has no lists below, so the grid runs to the bottom of the control.
    if (readOnly) {
        grid->setGeometry(gridLeft, captionHeight, gridWidth, std::max(10, h - captionHeight));
        return;
    }
    // The code box and the material preview under the section.
    const int fraOptTop = sectionBottom + gap;
    const int lineHeight = txtCodice->sizeHint().height();
    const int previewSide = twipsToPixels(900);
    // The frame is as tall as the larger of two heights: the preview with its caption, or two
    // lines of the code box with three gaps.
    const int fraOptHeight = std::max(previewSide + lblAnteprima->sizeHint().height() + gap, 2 * lineHeight + 3 * gap);
    fraOpt->setGeometry(sectionLeft, fraOptTop, section + gap, fraOptHeight);
    // The code box takes half the section's width, less one gap; the preview sits to its right.
    const int codeWidth = section / 2 - gap;
    fraCodice->setGeometry(0, 0, codeWidth, fraOptHeight);
    lblCodice->setGeometry(gap, gap, codeWidth - 2 * gap, lblCodice->sizeHint().height());
    txtCodice->setGeometry(gap, gap + lblCodice->sizeHint().height(), codeWidth - 2 * gap, lineHeight);
    cmdTrova->setGeometry(gap, gap + lblCodice->sizeHint().height() + lineHeight + gap, codeWidth - 2 * gap,
                          cmdTrova->sizeHint().height());
    lblAnteprima->setGeometry(codeWidth + gap, 0, section - codeWidth, lblAnteprima->sizeHint().height());
    preview->setGeometry(codeWidth + gap, lblAnteprima->sizeHint().height(), previewSide, previewSide);

    const int fraOptBottom = fraOptTop + fraOptHeight;
    const int gridTop = captionHeight;
    // The grid ends one header height above the bottom of the options frame, but is at least 60 px
    // tall.
    const int gridBottom = std::max(gridTop + 60, fraOptBottom - twipsToPixels(HeaderTwips));
    grid->setGeometry(gridLeft, gridTop, gridWidth, gridBottom - gridTop);

    // Below the grid: the archive sides, the families, then the groups and the materials.
    const int sideTop = std::max(gridBottom, fraOptBottom) + gap;
    const int tabHeight = tabLxUs->sizeHint().height();
    tabLxUs->setGeometry(0, sideTop, w, tabHeight);
    tabArchivio->setGeometry(0, sideTop + tabHeight, w, tabArchivio->sizeHint().height());
    const int listsTop = sideTop + tabHeight + tabArchivio->sizeHint().height();
    const int listsHeight = std::max(20, h - listsTop);
    const int pagWidth = twipsToPixels(3060);
    lvwPagina->setGeometry(0, listsTop, pagWidth, listsHeight);
    // The materials list starts at 3120 twips, 60 twips (one gap) after the 3060-twip groups list.
    const int datLeft = twipsToPixels(3120);
    lvwDati->setGeometry(datLeft, listsTop, std::max(20, w - datLeft), listsHeight);
}

void ulxStrati::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // layout runs inside step so that an error is reported instead of escaping the resize event.
    d->step(QStringLiteral("Resize"), [&] { d->layout(); });
    // The section picture follows its new size.
    if (isVisible())
        d->step(QStringLiteral("Redraw"), [&] { d->redraw(); });
}

void ulxStrati::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // On the first show only, the lists are filled (when editable) and the parts are laid out.
    if (!d->shown) {
        d->shown = true;
        if (!d->readOnly)
            fillLists();
        d->step(QStringLiteral("Resize"), [&] { d->layout(); });
    }
    // The pictures clear themselves when first shown: the section is drawn again.
    d->step(QStringLiteral("Redraw"), [&] { d->redraw(); });
}

// --- the layers for hosts ----------------------------------------------------------------------

int ulxStrati::LayerCount() const { return d->model().dataRowCount(); }
// Returns a 1-based layer number, or 0 when no layer is current.
int ulxStrati::CurrentLayer() const { return d->currentRow(); }
void ulxStrati::setCurrentLayer(int row)
{
    // A row outside 1..LayerCount clears the current row and the selection.
    d->setCurrentRow(row);
}

lx::Variant ulxStrati::layerCell(int row, const QString &key) const
{
    // A bad key or row gives an empty Variant, as in GridLayerRows::cell.
    return d->rows->cell(row, key);
}

QString ulxStrati::layerCellText(int row, const QString &key) const
{
    const int c = d->col(key);
    if (c < 0 || row < 1 || row > d->model().dataRowCount())
        return {};
    // The text is the one the grid shows, after its column format, not the stored value.
    return d->model().cellText(row - 1, c);
}

bool ulxStrati::layerCellEditable(int row, const QString &key) const
{
    const int c = d->col(key);
    // Read-only refuses every cell, whatever its lock.
    if (d->readOnly || c < 0 || row < 1 || row > d->model().dataRowCount())
        return false;
    return d->model().cellEditable(row - 1, c);
}

// This runs the same path as typing in the grid, but synchronously: the check, commitTyped and
// then the redraw, before it returns.
bool ulxStrati::editLayerCell(int row, const QString &key, const QString &text)
{
    if (!layerCellEditable(row, key))
        return false;
    const int c = d->col(key);
    // row is 1-based here, while commitTyped takes it 0-based.
    if (!d->commitTyped(row - 1, c, text))
        return false;
    d->cellEdited(row - 1, c);
    return true;
}

// These accessors hand out the control's own parts. The control keeps ownership of all of them.
const LayerRows &ulxStrati::layerRows() const { return *d->rows; }

lx::widgets::Grid &ulxStrati::grdStrati() const { return *d->grid; }
lx::widgets::ListView &ulxStrati::lvwPagina() const { return *d->lvwPagina; }
lx::widgets::ListView &ulxStrati::lvwDati() const { return *d->lvwDati; }
lx::widgets::TabStrip &ulxStrati::tabLxUs() const { return *d->tabLxUs; }
lx::widgets::TabStrip &ulxStrati::tabArchivio() const { return *d->tabArchivio; }
QLineEdit &ulxStrati::txtCodice() const { return *d->txtCodice; }
QPushButton &ulxStrati::cmdTrova() const { return *d->cmdTrova; }
ulxPattern &ulxStrati::ulxSezione() const { return *d->sezione; }
ulxPattern &ulxStrati::ulxPatternPreview() const { return *d->preview; }
QMenu &ulxStrati::mnuPopUp() const { return *d->mnuPopUp; }
QLabel &ulxStrati::lblThickness() const { return *d->lblTot; }

QRect ulxStrati::thicknessButtonRect(int row) const
{
    const int c = d->col(QStringLiteral("Spessore"));
    // An empty rectangle means no button is shown: read-only, no Spessore column, or a row out of
    // range.
    if (c < 0 || row < 1 || row > d->model().dataRowCount() || d->readOnly)
        return {};
    const QRect cell = d->grid->visualRect(d->model().index(row - 1, c));
    // A row scrolled out of view has no valid rectangle, which also gives an empty rectangle.
    if (!cell.isValid())
        return {};
    // This is the same strip the delegate paints the button in, the last ButtonPixels pixels of
    // the cell.
    return QRect(cell.right() - ButtonPixels + 1, cell.top(), ButtonPixels, cell.height());
}

} // namespace LxKit
