// The typed text box: the widget over the text box rules, its side parts, keys, focus, combo and
// saved properties.
#include "kit/controls/ulxtext.h"

#include "kit/controls/calendarpopup.h"
#include "kit/library/modctrl.h"
#include "platform/core/datetime.h"
#include "platform/core/numread.h"
#include "platform/db/engine.h"
#include "platform/gfx/olecolor.h"
#include "platform/host/input.h"
#include "platform/host/propertybag.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace LxKit {

namespace {

namespace tr = textrules;

QRect pixels(const QRect &tw)
{
    const int l = lx::host::twipsToPixelsX(tw.left());
    const int t = lx::host::twipsToPixelsY(tw.top());
    return {l, t, lx::host::twipsToPixelsX(tw.left() + tw.width()) - l,
            lx::host::twipsToPixelsY(tw.top() + tw.height()) - t};
}

// The classic virtual-key code of a key (letters upper case, digits, function and cursor keys);
// 0 for keys without one.
int virtualKey(const QKeyEvent *e)
{
    const int k = e->key();
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
        return k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: break;
    }
    return 0;
}

// The character code a key types: its text's first character, 13 for Enter, 8 for Backspace,
// 27 for Esc; 0 when it types nothing.
int keyAscii(const QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 0;
    default: break;
    }
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return 0;
    const QString t = e->text();
    return t.isEmpty() || t.at(0).unicode() < 32 ? 0 : t.at(0).unicode();
}

QPixmap calendarIcon()
{
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    p.drawRect(1, 2, 12, 11);
    p.fillRect(2, 3, 11, 3, QColor(200, 40, 40));
    p.setPen(QColor(90, 90, 90));
    for (int y = 7; y <= 11; y += 2)
        for (int x = 3; x <= 11; x += 2)
            p.drawPoint(x, y);
    return pm;
}

// The side strip: a sunken 3-D edge around the button or spinner it holds.
class SideStrip : public QFrame
{
public:
    explicit SideStrip(QWidget *parent) : QFrame(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QRect r = rect().adjusted(0, 0, -1, -1);
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
};

} // namespace

// The combo's rows: a cache read from an open forward-only query, a block at a time, with more
// rows read when the list scrolls past the end of the cache.
class ComboRows : public QAbstractTableModel
{
public:
    QStringList keys;       // column keys
    QStringList captions;
    QList<int> widths;      // pixels; 0 hidden
    QStringList fields;     // source fields
    QList<QStringList> rows;
    RsPtr query;
    bool more = false;
    int rowsPerRead = 200;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(std::max<qsizetype>(keys.size(), 1)); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        const QStringList &r = rows.at(index.row());
        return index.column() < r.size() ? r.at(index.column()) : QString();
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section < captions.size())
            return captions.at(section);
        return QAbstractTableModel::headerData(section, o, role);
    }
    bool canFetchMore(const QModelIndex &parent) const override { return !parent.isValid() && more && query; }
    void fetchMore(const QModelIndex &parent) override
    {
        if (parent.isValid())
            return;
        QList<QStringList> added;
        try {
            while (added.size() < 10 && query && !query->Eof()) {
                added.append(readRow());
                query->MoveNext();
            }
        } catch (const lx::Error &) {
            // Failures while handing rows over are skipped row by row: stop at the failing one.
            more = false;
        }
        if (!query || query->Eof())
            more = false;
        if (added.isEmpty())
            return;
        beginInsertRows({}, int(rows.size()), int(rows.size() + added.size() - 1));
        rows.append(added);
        endInsertRows();
    }
    QStringList readRow() const
    {
        QStringList r;
        for (const QString &f : fields) {
            const lx::Variant v = query->Fields(f).Value();
            r << (v.isNull() ? QString() : v.toString());
        }
        return r;
    }
    void reset(QList<QStringList> newRows)
    {
        beginResetModel();
        rows = std::move(newRows);
        endResetModel();
    }
    void setColumns()
    {
        beginResetModel();
        endResetModel();
    }
    void closeQuery()
    {
        if (query)
            lx::ignoreErrors([&] { query->Close(); });
        query.reset();
        more = false;
    }
};

namespace {

class ComboBox : public QComboBox
{
public:
    std::function<void()> aboutToDrop;
    explicit ComboBox(QWidget *parent) : QComboBox(parent) {}
    void showPopup() override
    {
        if (aboutToDrop)
            aboutToDrop();
        QComboBox::showPopup();
    }
};

} // namespace

class ulxTextPrivate
{
public:
    explicit ulxTextPrivate(ulxText *control) : q(control) {}

    ulxText *q;
    QLineEdit *txt = nullptr;
    SideStrip *pic = nullptr;
    QToolButton *cmd = nullptr;
    QScrollBar *vsb = nullptr;
    ComboBox *cbo = nullptr;
    ComboRows *rows = nullptr;

    eTxtType type = lxTxtText;
    eCmdType command = lxCmdNone;
    eSubstCR substCR = lxCrTab;
    QString format;
    std::int32_t alignment = 0;
    bool alarm = false;
    bool locked = false;
    bool enabled = true;
    quint32 backColor = 0x80000005u;
    float min = 0, max = 0, step = 0;
    std::int16_t maxLength = 0;
    std::int16_t rowHeightTw = 240;
    QPixmap picture;
    QString hostToolTip;
    bool toolTipSaved = false;
    bool selectAllArmed = false;
    bool updatingSpinner = false;
    tr::SpinScale scale;

    // Combo state.
    DbPtr comboDb;
    QString sqlSelect;
    QPointer<QWidget> owner;
    QList<QStringList> bound;

    void applyText(const QString &shown)
    {
        if (txt->text() != shown)
            txt->setText(shown);
        // A box not being edited shows the start of a text longer than itself.
        if (!txt->hasFocus())
            txt->setCursorPosition(0);
    }
    void commit()
    {
        q->setText(lx::Variant(txt->text()));
    }
    void applyColors()
    {
        const tr::TextColors c = tr::textColors(alarm, locked, enabled, backColor);
        QPalette pal = txt->palette();
        const QColor back = lx::gfx::oleColor(c.back);
        const QColor fore = lx::gfx::oleColor(c.fore);
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            pal.setColor(g, QPalette::Base, back);
            pal.setColor(g, QPalette::Text, fore);
        }
        txt->setPalette(pal);
    }
    void applyLockState()
    {
        const bool readOnly = locked || !enabled;
        txt->setReadOnly(readOnly);
        txt->setFocusPolicy(readOnly ? Qt::NoFocus : Qt::StrongFocus);
        if (locked) {
            const QString shown = txt->text();
            txt->setToolTip(shown);
            const int needed = txt->fontMetrics().horizontalAdvance(shown) + 6;
            q->QWidget::setEnabled(needed > txt->width());
        } else {
            txt->setToolTip(hostToolTip);
            q->QWidget::setEnabled(true);
        }
        applyColors();
        layout();
    }
    void ensureParts()
    {
        if (command >= lxCmdCombo && !pic) {
            pic = new SideStrip(q);
            pic->setObjectName(u"picCmd"_s);
            pic->hide();
        }
        if ((command == lxCmdCommand || command == lxCmdCalendar) && !cmd) {
            cmd = new QToolButton(pic);
            cmd->setObjectName(u"cmdText"_s);
            cmd->setFocusPolicy(Qt::NoFocus);
            QFont f(u"Arial"_s);
            f.setPointSizeF(8.25);
            f.setBold(true);
            cmd->setFont(f);
            QObject::connect(cmd, &QToolButton::clicked, q, [this] { sideClick(); });
        }
        if (command == lxCmdUpDown && !vsb) {
            vsb = new QScrollBar(Qt::Vertical, pic);
            vsb->setObjectName(u"vsbText"_s);
            vsb->setFocusPolicy(Qt::NoFocus);
            vsb->setRange(0, 10000);
            QObject::connect(vsb, &QScrollBar::valueChanged, q, [this](int pos) { spinnerMoved(pos); });
        }
        if (command == lxCmdCombo && !cbo) {
            cbo = new ComboBox(q);
            cbo->setObjectName(u"cboText"_s);
            cbo->setFocusPolicy(Qt::NoFocus);
            rows = new ComboRows;
            rows->setParent(cbo);
            cbo->setModel(rows);
            auto *view = new QTableView(cbo);
            view->setObjectName(u"cboList"_s);
            view->setSelectionBehavior(QAbstractItemView::SelectRows);
            view->verticalHeader()->hide();
            view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            cbo->setView(view);
            cbo->aboutToDrop = [this] { loadCombo(); };
            QObject::connect(cbo, &QComboBox::activated, q, [this](int row) { picked(row); });
            cbo->hide();
            txt->raise();
        }
    }
    void layout()
    {
        const int wTw = lx::host::pixelsToTwipsX(q->width());
        const int hTw = lx::host::pixelsToTwipsY(q->height());
        const tr::TextLayout l = tr::textLayout(wTw, hTw, command, locked, min, max);
        txt->setGeometry(pixels(l.text));
        if (cbo) {
            cbo->setVisible(!l.combo.isEmpty());
            cbo->setGeometry(pixels(l.combo));
        }
        if (pic) {
            pic->setVisible(!l.strip.isEmpty());
            pic->setGeometry(pixels(l.strip));
            pic->raise();
        }
        if (cmd) {
            cmd->setVisible(l.showButton);
            cmd->setGeometry(pixels(l.side));
            if (!picture.isNull()) {
                cmd->setIcon(picture);
                cmd->setText({});
            } else if (command == lxCmdCalendar) {
                cmd->setIcon(calendarIcon());
                cmd->setText({});
            } else {
                cmd->setIcon({});
                cmd->setText(u"..."_s);
            }
        }
        if (vsb) {
            vsb->setVisible(l.showSpinner);
            vsb->setGeometry(pixels(l.side));
            scale = tr::spinScale(min, max, step);
            updatingSpinner = true;
            vsb->setRange(scale.minimum, scale.maximum);
            vsb->setSingleStep(scale.singleStep);
            vsb->setPageStep(scale.singleStep);
            vsb->setValue(tr::spinPosition(tr::readNumber(txt->text()), scale));
            updatingSpinner = false;
        }
    }
    void textChanged()
    {
        if (command == lxCmdUpDown && vsb && !updatingSpinner) {
            updatingSpinner = true;
            vsb->setValue(tr::spinPosition(tr::readNumber(txt->text()), scale));
            updatingSpinner = false;
        }
        if (locked)
            txt->setToolTip(txt->text());
        Q_EMIT q->Change();
    }
    void spinnerMoved(int pos)
    {
        if (updatingSpinner)
            return;
        const int caret = txt->cursorPosition();
        updatingSpinner = true;
        q->setText(lx::Variant(tr::spinValue(pos, scale)));
        updatingSpinner = false;
        txt->setCursorPosition(std::min(caret, int(txt->text().size())));
    }
    void sideClick()
    {
        Q_EMIT q->CommandClick();
        if (command != lxCmdCalendar)
            return;
        // The calendar waits in a loop of its own: start it from the event loop, not from inside
        // the button's click, so that the host may destroy the box while it is open.
        QMetaObject::invokeMethod(q, [this] { openCalendar(); }, Qt::QueuedConnection);
    }
    void openCalendar()
    {
        QPointer<ulxText> self(q);
        const lx::Variant current = tr::readDate(txt->text());
        double date = current.isNull() ? lx::date::today() : current.toDate();
        const bool picked = CalendarPopUp(txt, date);
        if (!self)
            return;
        if (picked)
            q->setText(lx::Variant::date(date));
        if (txt->focusPolicy() != Qt::NoFocus)
            txt->setFocus(Qt::OtherFocusReason);
    }
    // Combo: the columns of GridCols for a grid.
    void configureColumns(const QString &grid, const DbPtr &cfg)
    {
        rows->keys.clear();
        rows->captions.clear();
        rows->widths.clear();
        rows->fields.clear();
        RsPtr rs;
        QString quoted = grid;
        quoted.replace(u"'"_s, u"''"_s);
        const QString sql = u"SELECT * FROM GridCols WHERE Grid='"_s + quoted + u"' ORDER BY GridCols.Order"_s;
        const int unit = txt->fontMetrics().horizontalAdvance(QLatin1Char('a'));
        bool ok = mod::RecOpen(rs, sql, cfg, 8) == lxDataNormal;
        if (ok) {
            try {
                while (!rs->Eof()) {
                    const auto text = [&](const char *name) {
                        const lx::Variant v = rs->Fields(QString::fromLatin1(name)).Value();
                        return v.isNull() ? QString() : v.toString();
                    };
                    if (text("ColType").toUpper() != u"I"_s) {
                        const QString field = text("Field");
                        const QString alias = text("Alias");
                        rows->keys << (alias.isEmpty() ? field : alias);
                        rows->captions << text("Caption");
                        rows->fields << (alias.isEmpty() ? field : alias);
                        const double visible = lx::valComma(rs->Fields(u"Visible"_s).Value());
                        rows->widths << (visible > 0 ? int(lx::valComma(rs->Fields(u"Width"_s).Value()) * unit) : 0);
                    }
                    rs->MoveNext();
                }
            } catch (const lx::Error &) {
                ok = false;
            }
            lx::ignoreErrors([&] { rs->Close(); });
        }
        if (!ok || rows->keys.isEmpty()) {
            rows->keys.clear();
            rows->captions.clear();
            rows->widths.clear();
            rows->fields.clear();
            mod::MessShow(u"Errore in lettura dati griglia "_s + grid, u"x"_s);
        }
        rows->setColumns();
        auto *view = static_cast<QTableView *>(cbo->view());
        for (int c = 0; c < rows->widths.size(); ++c) {
            view->setColumnHidden(c, rows->widths.at(c) == 0);
            view->setColumnWidth(c, rows->widths.at(c));
        }
        view->verticalHeader()->setDefaultSectionSize(lx::host::twipsToPixelsY(rowHeightTw));
    }
    void loadCombo()
    {
        Q_EMIT q->DropDown();
        txt->selectAll();
        rows->more = false;
        rows->closeQuery();
        if (!comboDb) {
            rows->reset({});
            return;
        }
        const QString sql = sqlSelect.isEmpty() ? u"Select ' '"_s : sqlSelect;
        QList<QStringList> loaded;
        for (;;) {
            try {
                loaded.clear();
                RsPtr rs;
                if (mod::RecOpen(rs, sql, comboDb, lx::db::dbOpenForwardOnly) == lxDataError)
                    lx::raise(3001, u"Impossibile aprire la lista"_s, u"ulxText"_s);
                rows->query = rs;
                if (rs) {
                    while (loaded.size() < rows->rowsPerRead && !rs->Eof()) {
                        loaded.append(rows->readRow());
                        rs->MoveNext();
                    }
                    rows->more = !rs->Eof();
                }
                break;
            } catch (const lx::Error &e) {
                rows->closeQuery();
                try {
                    if (mod::ErrHandle(e, u"LoadRowsCols"_s))
                        break;
                } catch (const lx::Error &) {
                    // Abort: no exception crosses the event loop; the list stays empty.
                    loaded.clear();
                    break;
                }
            }
        }
        rows->reset(loaded);
        if (loaded.isEmpty())
            cbo->setCurrentIndex(-1);
    }
    // The owner form's controls in creation order: its widgets at any depth, without the parts
    // inside the kit's own controls.
    static void collectControls(QWidget *parent, QList<QWidget *> &out)
    {
        for (QObject *o : parent->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            if (!w || w->isWindow())
                continue;
            out.append(w);
            if (!QByteArray(w->metaObject()->className()).startsWith("LxKit::ulx"))
                collectControls(w, out);
        }
    }
    QList<QWidget *> formControls() const
    {
        QList<QWidget *> out;
        if (owner)
            collectControls(owner, out);
        return out;
    }
    QWidget *boundWidget(const QStringList &b) const
    {
        const QList<QWidget *> all = formControls();
        for (QWidget *w : all) {
            if (w->objectName() != b.at(1))
                continue;
            if (!b.at(2).isEmpty() && w->property("Index").toString() != b.at(2))
                continue;
            return w;
        }
        return nullptr;
    }
    static void setWidgetText(QWidget *w, const QString &text)
    {
        if (auto *t = qobject_cast<ulxText *>(w))
            t->setText(lx::Variant(text));
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            e->setText(text);
        else if (auto *l = qobject_cast<QLabel *>(w))
            l->setText(text);
        else if (auto *c = qobject_cast<QComboBox *>(w))
            c->setCurrentText(text);
        else
            w->setProperty("text", text);
    }
    void picked(int row)
    {
        if (row < 0 || row >= rows->rows.size())
            return;
        const QStringList &r = rows->rows.at(row);
        const QString comboText = r.isEmpty() ? QString() : r.at(0);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        for (const QStringList &b : std::as_const(bound)) {
            QWidget *w = boundWidget(b);
            const int col = b.at(4).toInt();
            if (w)
                setWidgetText(w, comboText.trimmed().isEmpty() || col < 0 || col >= r.size() ? QString() : r.at(col));
        }
        QApplication::restoreOverrideCursor();
        txt->setText(comboText);
        txt->selectAll();
        Q_EMIT q->ComboClick();
        txt->setFocus(Qt::PopupFocusReason);
    }
    bool keyPress(QKeyEvent *e);
};

bool ulxTextPrivate::keyPress(QKeyEvent *e)
{
    std::int16_t vk = std::int16_t(virtualKey(e));
    std::int16_t shift = std::int16_t(lx::host::shiftMask(e->modifiers()));
    if (vk == 115 && shift == 0 && (command == lxCmdCommand || command == lxCmdCalendar) && !locked) {
        sideClick();
    }
    if (type == lxTxtDate) {
        if (frmDate *cal = shownCalendar(); cal && cal->isVisible())
            cal->handleKey(e->key(), e->modifiers());
    }
    if (vk != 0) {
        Q_EMIT q->KeyDown(vk, shift);
        if (vk == 0)
            return true;
    }
    const int ascii = keyAscii(e);
    if (ascii == 0)
        return false;
    std::int16_t code = std::int16_t(tr::filterKey(type, ascii));
    if (code == 13) {
        commit();
        if (substCR == lxCrTab)
            mod::KeySend(code, 13, 9);
    }
    if (code != 0)
        Q_EMIT q->KeyPress(code);
    if (code == 0)
        return true;
    if (code != ascii && code >= 32) {
        txt->insert(QString(QChar(char16_t(code))));
        return true;
    }
    return false;
}

ulxText::ulxText(QWidget *parent) : QWidget(parent), d(std::make_unique<ulxTextPrivate>(this))
{
    d->txt = new QLineEdit(this);
    d->txt->setObjectName(u"txtText"_s);
    d->txt->setMaxLength(255);
    d->txt->setMouseTracking(true);
    d->txt->installEventFilter(this);
    connect(d->txt, &QLineEdit::textChanged, this, [this] { d->textChanged(); });
    setFocusProxy(d->txt);
    resize(sizeHint());
    d->applyColors();
}

ulxText::~ulxText()
{
    if (d->rows)
        d->rows->closeQuery();
    d->txt->removeEventFilter(this);
    // The parts outlive this object's private data (QWidget deletes them later): nothing they
    // signal from now on may reach it.
    for (QObject *part : std::initializer_list<QObject *>{d->txt, d->cmd, d->vsb, d->cbo})
        if (part)
            part->disconnect(this);
}

QSize ulxText::sizeHint() const
{
    return {lx::host::twipsToPixelsX(3810), lx::host::twipsToPixelsY(360)};
}

lx::Variant ulxText::Text() const
{
    return tr::readValue(d->type, d->txt->text());
}

void ulxText::setText(const lx::Variant &value)
{
    lx::Variant v = value;
    if (v.isNull())
        v = d->type == lxTxtText || d->type == lxTxtDate ? lx::Variant(QString()) : lx::Variant(0.0);
    if ((d->type == lxTxtInteger || d->type == lxTxtDecimal) && tr::limitsApply(d->type, d->command)) {
        const double n = v.isString() ? tr::readNumber(v.toString()) : lx::valComma(v);
        v = lx::Variant(tr::clampValue(n, d->min, d->max, d->command));
    }
    d->applyText(tr::displayText(d->type, d->format, v));
    if (d->locked)
        d->applyLockState();
}

QString ulxText::displayedText() const { return d->txt->text(); }

eTxtType ulxText::ControlType() const { return d->type; }

void ulxText::setControlType(eTxtType value)
{
    d->type = value;
    setAlignment(tr::typeAlignment(value));
    d->format = tr::typeFormat(value);
    if (value == lxTxtDate)
        setCommandType(lxCmdCalendar);
}

QString ulxText::TextFormat() const { return d->format; }
void ulxText::setTextFormat(const QString &value) { d->format = value; }

std::int32_t ulxText::Alignment() const { return d->alignment; }

void ulxText::setAlignment(std::int32_t value)
{
    d->alignment = value;
    d->txt->setAlignment(value == 1 ? Qt::AlignRight | Qt::AlignVCenter
                         : value == 2 ? Qt::AlignHCenter | Qt::AlignVCenter
                                      : Qt::AlignLeft | Qt::AlignVCenter);
}

bool ulxText::Alarm() const { return d->alarm; }

void ulxText::setAlarm(bool value)
{
    d->alarm = value;
    d->applyColors();
}

quint32 ulxText::BackColor() const { return d->backColor; }

void ulxText::setBackColor(quint32 value)
{
    d->backColor = value;
    d->applyColors();
}

eCmdType ulxText::CommandType() const { return d->command; }

void ulxText::setCommandType(eCmdType value)
{
    d->command = value;
    d->ensureParts();
    d->layout();
}

float ulxText::Min() const { return d->min; }
void ulxText::setMin(float value) { d->min = value; d->layout(); }
float ulxText::Max() const { return d->max; }
void ulxText::setMax(float value) { d->max = value; d->layout(); }
float ulxText::Step() const { return d->step; }
void ulxText::setStep(float value) { d->step = value; d->layout(); }

std::int16_t ulxText::MaxLength() const
{
    return std::int16_t(d->maxLength < 0 ? 0 : tr::maxLengthLimit(d->maxLength));
}

void ulxText::setMaxLength(std::int16_t value)
{
    d->maxLength = value;
    const int limit = tr::maxLengthLimit(value);
    d->txt->setMaxLength(limit == 0 ? 32767 : limit);
}

bool ulxText::Locked() const { return d->locked; }

void ulxText::setLocked(bool value)
{
    d->locked = value;
    d->applyLockState();
}

bool ulxText::Enabled() const { return d->enabled; }

void ulxText::setEnabled(bool value)
{
    d->enabled = value;
    if (d->cmd)
        d->cmd->setEnabled(value);
    if (d->vsb)
        d->vsb->setEnabled(value);
    if (d->cbo)
        d->cbo->setEnabled(value);
    d->applyLockState();
}

eSubstCR ulxText::SubstCR() const { return d->substCR; }
void ulxText::setSubstCR(eSubstCR value) { d->substCR = value; }

std::int16_t ulxText::RowHeight() const
{
    return d->cbo ? std::int16_t(std::lround(d->rowHeightTw / 240.0)) : std::int16_t(0);
}

void ulxText::setRowHeight(std::int16_t value)
{
    d->rowHeightTw = std::int16_t(std::clamp(value * 240, 0, 32767));
    if (d->cbo)
        static_cast<QTableView *>(d->cbo->view())->verticalHeader()->setDefaultSectionSize(lx::host::twipsToPixelsY(d->rowHeightTw));
}

QPixmap ulxText::Picture() const { return d->picture; }

void ulxText::setPicture(const QPixmap &value)
{
    d->picture = value;
    d->layout();
}

QString ulxText::SqlSelect() const { return d->sqlSelect; }
void ulxText::setSqlSelect(const QString &value) { d->sqlSelect = value; }

QWidget *ulxText::hwnd() { return this; }

void ulxText::InitCombo(const QString &vstrGrid, DbPtr &conLxCombo, const QString &vstrSql, QWidget *vfrmOwner,
                        std::optional<std::int16_t> vintRows, const DbPtr &conLxCols)
{
    if (d->command != lxCmdCombo)
        setCommandType(lxCmdCombo);
    d->comboDb = conLxCombo;
    d->rows->rowsPerRead = vintRows && *vintRows > 0 ? *vintRows : 200;
    d->sqlSelect = vstrSql;
    d->owner = vfrmOwner;
    d->bound.clear();
    d->configureColumns(vstrGrid, conLxCols ? conLxCols : conLxCombo);
}

void ulxText::BoundCtrl(const QString &vstrColumnName, const QString &vstrCtrlName, const lx::Variant &vintIndex)
{
    const QString index = vintIndex.isEmpty() || vintIndex.isNull() ? QString() : vintIndex.toString();
    int ctrlPos = -1;
    {
        const QList<QWidget *> all = d->formControls();
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (all.at(i)->objectName() == vstrCtrlName
                && (index.isEmpty() || all.at(i)->property("Index").toString() == index)) {
                ctrlPos = int(i);
                break;
            }
        }
    }
    int colPos = -1;
    if (d->rows) {
        for (qsizetype i = 0; i < d->rows->keys.size(); ++i)
            if (d->rows->keys.at(i).compare(vstrColumnName, Qt::CaseInsensitive) == 0) {
                colPos = int(i);
                break;
            }
    }
    d->bound.append({vstrColumnName, vstrCtrlName, index, QString::number(ctrlPos), QString::number(colPos)});
}

void ulxText::ComboLostFocus(const QString &vstrSql)
{
    if (!d->comboDb)
        return;
    RsPtr rs;
    if (mod::RecOpen(rs, vstrSql, d->comboDb, 8) != lxDataNormal)
        return;
    const bool blank = d->txt->text().trimmed().isEmpty();
    for (const QStringList &b : std::as_const(d->bound)) {
        QWidget *w = d->boundWidget(b);
        if (!w)
            lx::raise(lx::err::ObjectRequired, u"Controllo inesistente: "_s + b.at(1), u"ulxText"_s);
        QString value;
        if (!blank) {
            const lx::Variant v = rs->Fields(b.at(0)).Value();
            value = v.isNull() ? QString() : v.toString();
        }
        ulxTextPrivate::setWidgetText(w, value);
    }
    lx::ignoreErrors([&] { rs->Close(); });
}

QList<QStringList> ulxText::boundControls() const { return d->bound; }

QList<QStringList> ulxText::comboRows() const { return d->rows ? d->rows->rows : QList<QStringList>(); }

QStringList ulxText::comboColumns() const { return d->rows ? d->rows->keys : QStringList(); }

void ulxText::dropDown()
{
    if (d->cbo)
        d->loadCombo();
}

void ulxText::pickRow(int row)
{
    if (!d->cbo)
        return;
    while (d->rows->canFetchMore({}) && row >= d->rows->rows.size())
        d->rows->fetchMore({});
    d->picked(row);
}

void ulxText::clickCommand()
{
    if (d->command == lxCmdCommand || d->command == lxCmdCalendar)
        d->sideClick();
}

bool ulxText::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != d->txt)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        return d->keyPress(static_cast<QKeyEvent *>(event));
    case QEvent::FocusIn:
        d->selectAllArmed = true;
        QTimer::singleShot(0, d->txt, [t = d->txt] { t->selectAll(); });
        break;
    case QEvent::FocusOut:
        if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
            d->commit();
            if (frmDate *cal = shownCalendar())
                cal->hide();
        }
        break;
    case QEvent::MouseButtonRelease:
        if (d->selectAllArmed) {
            d->selectAllArmed = false;
            d->txt->selectAll();
        }
        Q_EMIT Click();
        break;
    case QEvent::MouseButtonDblClick:
        Q_EMIT DblClick();
        break;
    case QEvent::MouseMove: {
        const auto *m = static_cast<QMouseEvent *>(event);
        std::int16_t button = std::int16_t(lx::host::mouseButtonMask(m->buttons(), lx::host::swappedButtons()));
        std::int16_t shift = std::int16_t(lx::host::shiftMask(m->modifiers()));
        float x = float(lx::host::pixelsToTwipsX(int(m->position().x())));
        float y = float(lx::host::pixelsToTwipsY(int(m->position().y())));
        Q_EMIT MouseMove(button, shift, x, y);
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void ulxText::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    d->layout();
}

void ulxText::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!d->toolTipSaved) {
        d->toolTipSaved = true;
        d->hostToolTip = d->txt->toolTip();
    }
    d->layout();
}

namespace {

// A limit saved as text: with a point, so that the leading-number rule reads it back whatever the
// locale.
QString limitText(float v)
{
    return QString::number(double(v), 'g', 9);
}

} // namespace

void ulxText::WriteProperties(lx::host::PropertyBag &bag) const
{
    bag.writeProperty(u"Alignment"_s, lx::Variant(d->alignment), lx::Variant(std::int32_t(0)));
    bag.writeProperty(u"BackColor"_s, lx::Variant(double(d->backColor)), lx::Variant(double(0x80000005u)));
    bag.writeProperty(u"CommandType"_s, lx::Variant(std::int32_t(d->command)), lx::Variant(std::int32_t(0)));
    bag.writeProperty(u"ControlType"_s, lx::Variant(std::int32_t(d->type)), lx::Variant(std::int32_t(2)));
    bag.writeProperty(u"Enabled"_s, lx::Variant(d->enabled), lx::Variant(true));
    bag.writeProperty(u"Locked"_s, lx::Variant(d->locked), lx::Variant(false));
    bag.writeProperty(u"MaxLength"_s, lx::Variant(d->maxLength), lx::Variant(std::int16_t(0)));
    bag.writeProperty(u"Max"_s, lx::Variant(limitText(d->max)), lx::Variant(u"0"_s));
    bag.writeProperty(u"Min"_s, lx::Variant(limitText(d->min)), lx::Variant(u"0"_s));
    bag.writeProperty(u"Step"_s, lx::Variant(limitText(d->step)), lx::Variant(u"0"_s));
    if (d->cbo)
        bag.writeProperty(u"RowHeight"_s, lx::Variant(RowHeight()), lx::Variant(std::int16_t(1)));
    bag.writeProperty(u"SubstCR"_s, lx::Variant(std::int32_t(d->substCR)), lx::Variant(std::int32_t(1)));
    bag.writeProperty(u"Text"_s, lx::Variant(d->txt->text()), lx::Variant(QString()));
    bag.writeProperty(u"TextFormat"_s, lx::Variant(d->format), lx::Variant(QString()));
}

void ulxText::ReadProperties(const lx::host::PropertyBag &bag)
{
    setControlType(eTxtType(bag.readLong(u"ControlType"_s, 2)));
    setAlignment(bag.readLong(u"Alignment"_s, 0));
    setEnabled(bag.readBool(u"Enabled"_s, true));
    setLocked(bag.readBool(u"Locked"_s, false));
    setBackColor(bag.readColor(u"BackColor"_s, 0x80000005u));
    setMaxLength(std::int16_t(std::clamp(bag.readLong(u"MaxLength"_s, 0), -32768, 32767)));
    setTextFormat(bag.readText(u"TextFormat"_s));
    setMax(bag.readSingle(u"Max"_s, 0));
    setMin(bag.readSingle(u"Min"_s, 0));
    setStep(bag.readSingle(u"Step"_s, 0));
    setCommandType(eCmdType(bag.readLong(u"CommandType"_s, 0)));
    setSubstCR(eSubstCR(bag.readLong(u"SubstCR"_s, 1)));
    setText(lx::Variant(bag.readText(u"Text"_s)));
    if (d->cbo)
        setRowHeight(std::int16_t(std::clamp(bag.readLong(u"RowHeight"_s, 1), 0, 136)));
}

} // namespace LxKit
