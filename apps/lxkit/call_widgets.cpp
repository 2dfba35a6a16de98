// lxkit call: the configured lists, grids and trees on controls created offscreen. See
// call_widgets.h; the JSON forms are documented in README.md.
#include "call_widgets.h"

#include "cli.h"

#include "platform/core/collection.h"
#include "platform/core/error.h"
#include "platform/core/failure.h"
#include "platform/db/engine.h"
#include "platform/db/jetsql.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/imagelist.h"
#include "platform/widgets/listview.h"
#include "platform/widgets/tabstrip.h"
#include "platform/widgets/treeview.h"
#include "platform/widgets/twips.h"

#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

#include <cmath>
#include <memory>

namespace lxkit {

namespace {

using lx::Variant;
using lx::widgets::Grid;
using lx::widgets::ImageList;
using lx::widgets::ListView;
using lx::widgets::TabStrip;
using lx::widgets::TreeView;

struct Control
{
    QString kind;
    QString id;
    std::unique_ptr<QObject> object;
    // Tree controls: how the tool, as host, loads a node the user expands or clicks.
    QString sep = QStringLiteral("\\");
    QString parentSep = QStringLiteral(">");
    qint16 userLevel = 0;
};

// The host's answers to the events, set by $on.
struct HostAnswers
{
    QJsonArray iconRules;
    QHash<QString, QJsonValue> connections;  // connect index (text) or "*" -> {"$db":true}, FILE or null
    QHash<QString, LxKit::DbPtr> opened;
};

struct State
{
    std::vector<std::unique_ptr<Control>> controls;
    HostAnswers answers;
    QJsonArray events;
    LxKit::DbPtr db;
    QList<const LxKit::LxCtrl *> connected;
};

State &state()
{
    static State s;
    return s;
}

Control *findControl(const QString &id)
{
    for (auto &c : state().controls)
        if (c->id == id)
            return c.get();
    return nullptr;
}

Control *findControl(const QObject *o)
{
    for (auto &c : state().controls)
        if (c->object.get() == o)
            return c.get();
    return nullptr;
}

QJsonValue variantJson(const Variant &v)
{
    if (v.isNull() || v.isEmpty())
        return QJsonValue::Null;
    if (v.isDate())
        return QJsonObject{{QStringLiteral("$date"), lx::db::isoDateText(v.toDate())}};
    if (v.type() == lx::vbBoolean)
        return v.toBool();
    if (v.isNumber())
        return v.toDouble();
    return v.toString();
}

ImageList *imageListOption(const QJsonObject &options, const QString &key)
{
    if (!options.contains(key))
        return nullptr;
    Control *c = findControl(options.value(key).toString());
    if (!c || c->kind != QLatin1String("ImageList"))
        throw UsageError(QStringLiteral("%1 needs the id of an ImageList control").arg(key));
    return static_cast<ImageList *>(c->object.get());
}

void showOffscreen(QWidget *w, const QJsonObject &options)
{
    w->setAttribute(Qt::WA_DontShowOnScreen);
    w->resize(options.value(QStringLiteral("width")).toInt(640), options.value(QStringLiteral("height")).toInt(360));
    w->show();
    QApplication::processEvents();
}

template <typename W>
W *controlArg(WidgetCall &c, std::size_t i, const char *kind)
{
    if (i >= c.args.size() || c.missing[i])
        throw UsageError(QStringLiteral("argument %1 is missing").arg(i + 1));
    QObject *o = c.args[i].qobjectValue();
    if (!o && c.args[i].isString()) {
        if (Control *ctl = findControl(c.args[i].toString()))
            o = ctl->object.get();
    }
    W *w = qobject_cast<W *>(o);
    if (!w)
        throw UsageError(QStringLiteral("argument %1 is not a %2 control").arg(i + 1).arg(QLatin1String(kind)));
    return w;
}

bool given(const WidgetCall &c, std::size_t i)
{
    return i < c.args.size() && !c.missing[i];
}

const Variant &arg(const WidgetCall &c, std::size_t i)
{
    if (!given(c, i))
        throw UsageError(QStringLiteral("argument %1 is missing").arg(i + 1));
    return c.args[i];
}

QString str(const WidgetCall &c, std::size_t i)
{
    return arg(c, i).isNull() ? QString() : arg(c, i).toString();
}

QString str(const WidgetCall &c, std::size_t i, const QString &def)
{
    return given(c, i) ? str(c, i) : def;
}

qint16 i16(const WidgetCall &c, std::size_t i, std::optional<qint16> def = std::nullopt)
{
    if (!given(c, i) && def)
        return *def;
    return arg(c, i).toInteger();
}

qint32 i32(const WidgetCall &c, std::size_t i)
{
    return arg(c, i).toLong();
}

void set(WidgetCall &c, std::size_t i, const Variant &v)
{
    if (i >= c.args.size()) {
        c.args.resize(i + 1);
        c.missing.resize(i + 1, true);
    }
    c.args[i] = v;
    c.missing[i] = false;
}

LxKit::DbPtr dbArg(const WidgetCall &c, std::size_t i)
{
    if (!given(c, i) || c.args[i].isNothing())
        return nullptr;
    auto db = std::dynamic_pointer_cast<lx::db::Database>(c.args[i].objectValue());
    if (!db)
        lx::raise(lx::err::TypeMismatch, QStringLiteral("argument %1 is not a database").arg(i + 1));
    return db;
}

std::optional<Variant> opt(const WidgetCall &c, std::size_t i)
{
    return given(c, i) ? std::optional<Variant>(c.args[i]) : std::nullopt;
}

std::shared_ptr<lx::Collection> collectionArg(const WidgetCall &c, std::size_t i)
{
    auto coll = std::dynamic_pointer_cast<lx::Collection>(arg(c, i).objectValue());
    if (!coll)
        throw UsageError(QStringLiteral("argument %1 is not a collection").arg(i + 1));
    return coll;
}

ImageList *imagesArg(const WidgetCall &c, std::size_t i)
{
    if (!given(c, i) || c.args[i].isNull() || c.args[i].isNothing())
        return nullptr;
    return controlArg<ImageList>(const_cast<WidgetCall &>(c), i, "ImageList");
}

// --- dumps ------------------------------------------------------------------------------------

QJsonObject dumpList(const ListView &lv)
{
    const lx::widgets::ListModel &m = lv.items();
    QJsonArray columns;
    for (int i = 1; i <= m.columnCount(); ++i) {
        const lx::widgets::ColumnHeader &h = m.column(i);
        columns.append(QJsonObject{{QStringLiteral("index"), i},
                                   {QStringLiteral("key"), h.key},
                                   {QStringLiteral("caption"), h.text},
                                   {QStringLiteral("width"), h.width},
                                   {QStringLiteral("visible"), h.width > 0},
                                   {QStringLiteral("alignment"), h.alignment},
                                   {QStringLiteral("type"), h.tag.left(1)},
                                   {QStringLiteral("format"), h.tag.mid(1)},
                                   {QStringLiteral("position"), h.position},
                                   {QStringLiteral("icon"), h.icon}});
    }
    QJsonArray items;
    for (int i = 1; i <= m.itemCount(); ++i) {
        const lx::widgets::ListItem &it = m.item(i);
        QJsonArray texts{it.text};
        QJsonArray icons{it.smallIcon};
        for (int c = 2; c <= m.columnCount(); ++c) {
            texts.append(m.cellText(i, c));
            icons.append(c - 2 < it.subIcons.size() ? it.subIcons.at(c - 2) : QString());
        }
        QJsonObject item{{QStringLiteral("index"), i}, {QStringLiteral("key"), it.key}, {QStringLiteral("texts"), texts},
                         {QStringLiteral("icons"), icons}};
        if (m.checkboxes())
            item.insert(QStringLiteral("check"), it.checked);
        items.append(item);
    }
    QJsonArray selection;
    for (int i : lv.selectedItems())
        selection.append(i);
    return QJsonObject{{QStringLiteral("kind"), QStringLiteral("ListView")},
                       {QStringLiteral("columns"), columns},
                       {QStringLiteral("items"), items},
                       {QStringLiteral("selection"), selection},
                       {QStringLiteral("selectedItem"), lv.selectedItem()},
                       {QStringLiteral("sorted"), m.sorted()},
                       {QStringLiteral("sortKey"), m.sortKey()},
                       {QStringLiteral("sortOrder"), m.sortOrder()}};
}

QJsonObject dumpGrid(const Grid &g)
{
    const lx::widgets::GridModel &m = g.grid();
    QJsonArray columns;
    for (int i = 0; i < m.columnCount(); ++i) {
        const lx::widgets::GridColumn &c = m.column(i);
        QJsonArray values;
        for (const auto &v : c.valueList)
            values.append(QJsonArray{variantJson(v.value), v.display});
        QJsonObject col{{QStringLiteral("index"), i},
                        {QStringLiteral("position"), i + 1},
                        {QStringLiteral("key"), c.key},
                        {QStringLiteral("caption"), c.caption},
                        {QStringLiteral("width"), c.width},
                        {QStringLiteral("visible"), c.visible},
                        {QStringLiteral("locked"), c.locked},
                        {QStringLiteral("alignment"), c.alignment},
                        {QStringLiteral("captionAlignment"), c.captionAlignment},
                        {QStringLiteral("type"), c.dataType},
                        {QStringLiteral("format"), c.format},
                        {QStringLiteral("style"), c.style},
                        {QStringLiteral("case"), c.caseMode},
                        {QStringLiteral("styleSet"), c.styleSet},
                        {QStringLiteral("dataField"), c.dataField},
                        {QStringLiteral("backColor"), c.backColor.isValid() ? c.backColor.name() : QString()}};
        if (c.dropDown)
            col.insert(QStringLiteral("valueList"), values);
        columns.append(col);
    }
    QJsonArray rows;
    for (int r = 0; r < m.dataRowCount(); ++r) {
        QJsonArray cells, texts;
        QJsonObject pictures;
        for (int c = 0; c < m.columnCount(); ++c) {
            cells.append(variantJson(m.cell(r, c)));
            texts.append(m.cellText(r, c));
            if (const QString p = m.cellPicture(r, c); !p.isEmpty())
                pictures.insert(QString::number(c + 1), p);
        }
        QJsonObject row{{QStringLiteral("position"), r + 1}, {QStringLiteral("key"), m.rowKey(r)},
                        {QStringLiteral("cells"), cells}, {QStringLiteral("texts"), texts}};
        if (!pictures.isEmpty())
            row.insert(QStringLiteral("pictures"), pictures);
        rows.append(row);
    }
    QJsonArray selection;
    for (const auto &[first, last] : g.selectionRanges())
        selection.append(QJsonArray{first + 1, last + 1});
    return QJsonObject{{QStringLiteral("kind"), QStringLiteral("Grid")},
                       {QStringLiteral("columns"), columns},
                       {QStringLiteral("rows"), rows},
                       {QStringLiteral("currentRow"), g.currentRow() + 1},
                       {QStringLiteral("currentColumn"), g.currentColumn() + 1},
                       {QStringLiteral("selection"), selection},
                       {QStringLiteral("sortColumn"), m.sortColumn() + 1},
                       {QStringLiteral("sortOrder"), m.sortOrder() == Qt::AscendingOrder ? 0 : 1},
                       {QStringLiteral("allowAdd"), m.allowAdd()},
                       {QStringLiteral("dataFieldList"), g.dataFieldList()}};
}

QJsonObject dumpNode(const lx::widgets::TreeNode &n)
{
    QJsonArray children;
    for (const auto &c : n.children)
        children.append(dumpNode(*c));
    return QJsonObject{{QStringLiteral("key"), n.key},   {QStringLiteral("text"), n.text},
                       {QStringLiteral("image"), n.image}, {QStringLiteral("bold"), n.bold},
                       {QStringLiteral("expanded"), n.expanded}, {QStringLiteral("children"), children}};
}

QJsonObject dumpTree(const TreeView &t)
{
    QJsonArray nodes;
    for (const auto &n : t.nodes().roots())
        nodes.append(dumpNode(*n));
    return QJsonObject{{QStringLiteral("kind"), QStringLiteral("TreeView")},
                       {QStringLiteral("nodes"), nodes},
                       {QStringLiteral("count"), t.nodes().count()},
                       {QStringLiteral("selected"), t.selectedItem() ? t.selectedItem()->key : QString()}};
}

QJsonObject dumpControl(const Control &c)
{
    if (auto *lv = qobject_cast<ListView *>(c.object.get()))
        return dumpList(*lv);
    if (auto *g = qobject_cast<Grid *>(c.object.get()))
        return dumpGrid(*g);
    if (auto *t = qobject_cast<TreeView *>(c.object.get()))
        return dumpTree(*t);
    if (auto *tabs = qobject_cast<TabStrip *>(c.object.get())) {
        QJsonArray list;
        for (int i = 1; i <= tabs->count(); ++i)
            list.append(QJsonArray{tabs->tabKey(i), tabs->tabText(i - 1)});
        return QJsonObject{{QStringLiteral("kind"), QStringLiteral("TabStrip")}, {QStringLiteral("tabs"), list},
                           {QStringLiteral("selected"), tabs->selectedKey()}};
    }
    auto *images = static_cast<ImageList *>(c.object.get());
    QJsonArray keys;
    for (const QString &k : images->keys())
        keys.append(k);
    return QJsonObject{{QStringLiteral("kind"), QStringLiteral("ImageList")}, {QStringLiteral("keys"), keys}};
}

// What a click or a selection leaves selected: list items, grid row ranges, the tree's node, the tab.
QJsonValue selectionOf(const Control &ctl)
{
    const QJsonObject dump = dumpControl(ctl);
    return dump.contains(QStringLiteral("selection")) ? dump.value(QStringLiteral("selection")) : dump.value(QStringLiteral("selected"));
}

Control &controlByName(const WidgetCall &c, std::size_t i)
{
    QObject *o = arg(c, i).qobjectValue();
    Control *ctl = o ? findControl(o) : nullptr;
    const QString id = o ? QString() : str(c, i);
    if (!ctl)
        ctl = findControl(id);
    if (!ctl)
        throw UsageError(QStringLiteral("no control named %1").arg(id));
    return *ctl;
}

// --- the host's answers -------------------------------------------------------------------------

bool ruleMatches(const QJsonObject &rule, const LxKit::RsPtr &rec, const QString &itemKey, const QString &colKey)
{
    if (rule.contains(QStringLiteral("column")) && rule.value(QStringLiteral("column")).toString().compare(colKey, Qt::CaseInsensitive) != 0)
        return false;
    if (rule.contains(QStringLiteral("item")) && !itemKey.startsWith(rule.value(QStringLiteral("item")).toString()))
        return false;
    if (!rule.contains(QStringLiteral("field")))
        return true;
    if (!rec)
        return false;
    const Variant v = rec->Fields(rule.value(QStringLiteral("field")).toString()).Value();
    if (rule.contains(QStringLiteral("equals")))
        return !v.isNull() && v.toString() == rule.value(QStringLiteral("equals")).toVariant().toString();
    if (v.isNull() || !v.isNumber())
        return false;
    if (rule.contains(QStringLiteral("below")) && !(v.toDouble() < rule.value(QStringLiteral("below")).toDouble()))
        return false;
    if (rule.contains(QStringLiteral("above")) && !(v.toDouble() > rule.value(QStringLiteral("above")).toDouble()))
        return false;
    return true;
}

void connectHost(LxKit::LxCtrl &ctrl, const LxKit::DbPtr &db)
{
    State &s = state();
    s.db = db;
    if (s.connected.contains(&ctrl))
        return;
    s.connected.append(&ctrl);
    QObject::connect(&ctrl, &LxKit::LxCtrl::OnListViewIcon, &ctrl,
                     [](LxKit::RsPtr &rec, const QString &itemKey, const QString &colKey, Variant &cell, QString &icon) {
                         for (const QJsonValue &r : std::as_const(state().answers.iconRules)) {
                             const QJsonObject rule = r.toObject();
                             bool match = false;
                             (void)lx::ignoreErrors([&] { match = ruleMatches(rule, rec, itemKey, colKey); });
                             if (!match)
                                 continue;
                             if (rule.contains(QStringLiteral("icon")))
                                 icon = rule.value(QStringLiteral("icon")).toString();
                             if (rule.contains(QStringLiteral("text")))
                                 cell = Variant(rule.value(QStringLiteral("text")).toString().replace(QStringLiteral("{}"), cell.toString()));
                             break;
                         }
                         state().events.append(QJsonObject{{QStringLiteral("event"), QStringLiteral("OnListViewIcon")},
                                                           {QStringLiteral("item"), itemKey},
                                                           {QStringLiteral("column"), colKey},
                                                           {QStringLiteral("cell"), cell.toString()},
                                                           {QStringLiteral("icon"), icon}});
                     });
    QObject::connect(&ctrl, &LxKit::LxCtrl::OnTreeViewConn, &ctrl, [](const Variant &index, LxKit::DbPtr &con) {
        State &st = state();
        const QString key = index.isNull() ? QString() : index.toString();
        const QJsonValue answer = st.answers.connections.contains(key) ? st.answers.connections.value(key)
            : st.answers.connections.contains(QStringLiteral("*"))   ? st.answers.connections.value(QStringLiteral("*"))
                                                                      : QJsonValue(QJsonObject{{QStringLiteral("$db"), true}});
        if (answer.isObject() && answer.toObject().contains(QStringLiteral("$db"))) {
            con = st.db;
        } else if (answer.isString()) {
            const QString file = answer.toString();
            if (!st.answers.opened.contains(file))
                st.answers.opened.insert(file, lx::db::Engine::instance().Workspaces(Variant(std::int32_t{0}))->OpenDatabase(file, false, true));
            con = st.answers.opened.value(file);
        }
        st.events.append(QJsonObject{{QStringLiteral("event"), QStringLiteral("OnTreeViewConn")},
                                     {QStringLiteral("index"), variantJson(index)},
                                     {QStringLiteral("connected"), con != nullptr}});
    });
}

// --- acting as a user ---------------------------------------------------------------------------

void click(QWidget *target, const QPoint &at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF local(at);
    const QPointF global(target->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, modifiers);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, modifiers);
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();
}

void clickHeader(QHeaderView *header, int logical)
{
    if (logical < 0 || logical >= header->count() || header->isSectionHidden(logical) || header->sectionSize(logical) == 0)
        lx::raise(lx::err::InvalidCall, QStringLiteral("La colonna %1 non è visibile").arg(logical + 1));
    // Bring the section into view first, as a user scrolls to it.
    if (auto *view = qobject_cast<QAbstractItemView *>(header->parentWidget())) {
        QScrollBar *bar = view->horizontalScrollBar();
        bar->setValue(std::min(bar->maximum(), header->sectionPosition(logical)));
    }
    const int x = header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2;
    click(header->viewport(), QPoint(x, header->height() / 2));
}

void clickIndex(QAbstractItemView *view, const QModelIndex &index, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    view->scrollTo(index);
    QApplication::processEvents();
    click(view->viewport(), view->visualRect(index).center(), modifiers);
}

// The cell of a list row a user clicks to select it: in its widest visible column (not on a
// check box or an icon of a narrow first column).
QModelIndex listRowCell(ListView &lv, int item)
{
    (void)lv.items().item(item);
    int best = 0;
    for (int c = 0; c < lv.header()->count(); ++c)
        if (!lv.header()->isSectionHidden(c) && lv.header()->sectionSize(c) > lv.header()->sectionSize(best))
            best = c;
    return lv.items().index(item - 1, best);
}

void loadTreeNode(WidgetCall &c, Control &ctl, TreeView &tree, const QString &key)
{
    tree.setSelectedItem(key);
    c.ctrl.TreeViewNodeLoad(tree, c.db, ctl.sep, ctl.userLevel, ctl.parentSep);
}

void clickCommand(WidgetCall &c)
{
    Control &ctl = controlByName(c, 0);
    const QString what = str(c, 1);
    if (auto *lv = qobject_cast<ListView *>(ctl.object.get())) {
        if (what == QLatin1String("header")) {
            // The tool's host sorts by the clicked header, as the hosts do on ColumnClick.
            const auto conn = QObject::connect(lv, &ListView::ColumnClick, lv, [&](int index) { c.ctrl.ListViewSort(*lv, index); });
            struct Disconnect
            {
                QMetaObject::Connection conn;
                ~Disconnect() { QObject::disconnect(conn); }
            } guard{conn};
            clickHeader(lv->header(), i32(c, 2) - 1);
        } else if (what == QLatin1String("item")) {
            clickIndex(lv, listRowCell(*lv, i32(c, 2)));
        } else {
            throw UsageError(QStringLiteral("$click on a ListView: \"header\" N or \"item\" N"));
        }
    } else if (auto *g = qobject_cast<Grid *>(ctl.object.get())) {
        if (what == QLatin1String("header"))
            clickHeader(g->horizontalHeader(), i32(c, 2) - 1);
        else if (what == QLatin1String("row") || what == QLatin1String("cell")) {
            const int row = i32(c, 2) - 1;
            int col = given(c, 3) ? i32(c, 3) - 1 : std::max(0, c.ctrl.SharpGridFirstCol(*g) - 1);
            if (row < 0 || row >= g->grid().rowCount() || col < 0 || col >= g->grid().columnCount())
                lx::raise(lx::err::SubscriptOutOfRange, QStringLiteral("Cella inesistente"));
            clickIndex(g, g->grid().index(row, col));
        } else {
            throw UsageError(QStringLiteral("$click on a Grid: \"header\" N, \"row\" N or \"cell\" ROW COL"));
        }
    } else if (auto *t = qobject_cast<TreeView *>(ctl.object.get())) {
        const QString key = str(c, 2);
        lx::widgets::TreeNode &node = t->nodes().nodeOrRaise(key);
        if (what == QLatin1String("node")) {
            clickIndex(t, t->nodes().indexOf(&node));
            loadTreeNode(c, ctl, *t, key);
        } else if (what == QLatin1String("expand")) {
            t->expand(t->nodes().indexOf(&node));
            loadTreeNode(c, ctl, *t, key);
        } else {
            throw UsageError(QStringLiteral("$click on a TreeView: \"node\" KEY or \"expand\" KEY"));
        }
    } else if (auto *tabs = qobject_cast<TabStrip *>(ctl.object.get())) {
        const int i = tabs->tabIndex(str(c, 2));
        if (i == 0)
            lx::raise(lx::widgets::ErrElementNotFound, QStringLiteral("Scheda inesistente: %1").arg(str(c, 2)));
        click(tabs, tabs->tabRect(i - 1).center());
    } else {
        throw UsageError(QStringLiteral("$click: the control takes no clicks"));
    }
    c.json = selectionOf(ctl);
}

void selectCommand(WidgetCall &c)
{
    Control &ctl = controlByName(c, 0);
    if (auto *lv = qobject_cast<ListView *>(ctl.object.get())) {
        lv->setMultiSelect(true);
        for (std::size_t i = 1; i < c.args.size(); ++i) {
            clickIndex(lv, listRowCell(*lv, i32(c, i)), Qt::ControlModifier);
        }
    } else if (auto *g = qobject_cast<Grid *>(ctl.object.get())) {
        for (std::size_t i = 1; i < c.args.size(); ++i) {
            const Variant &v = arg(c, i);
            if (const lx::Array *a = v.arrayValue(); a && a->size() == 2)
                g->selectRows(a->flat(0).toLong() - 1, a->flat(1).toLong() - 1);
            else
                g->selectRows(v.toLong() - 1, v.toLong() - 1);
        }
    } else if (auto *t = qobject_cast<TreeView *>(ctl.object.get())) {
        t->setSelectedItem(str(c, 1));
    } else if (auto *tabs = qobject_cast<TabStrip *>(ctl.object.get())) {
        tabs->setSelectedKey(str(c, 1));
    } else {
        throw UsageError(QStringLiteral("$select: the control has no selection"));
    }
    c.json = selectionOf(ctl);
}

void pngCommand(WidgetCall &c)
{
    Control &ctl = controlByName(c, 0);
    auto *w = qobject_cast<QWidget *>(ctl.object.get());
    if (!w)
        throw UsageError(QStringLiteral("$png: an image list has no picture"));
    if (given(c, 2) && given(c, 3))
        w->resize(i32(c, 2), i32(c, 3));
    QApplication::processEvents();
    const QImage image = w->grab().toImage();
    writePngFile(image, str(c, 1));
    c.json = QJsonObject{{QStringLiteral("file"), str(c, 1)}, {QStringLiteral("width"), image.width()},
                         {QStringLiteral("height"), image.height()}};
}

void onCommand(WidgetCall &c, const QJsonValue &answer)
{
    const QString event = str(c, 0);
    if (event == QLatin1String("OnListViewIcon")) {
        if (!answer.isArray())
            throw UsageError(QStringLiteral("$on OnListViewIcon needs an array of rules"));
        state().answers.iconRules = answer.toArray();
    } else if (event == QLatin1String("OnTreeViewConn")) {
        if (!answer.isObject())
            throw UsageError(QStringLiteral("$on OnTreeViewConn needs an object {\"INDEX\":{\"$db\":true}|FILE|null}"));
        state().answers.connections.clear();
        const QJsonObject o = answer.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            state().answers.connections.insert(it.key(), it.value());
    } else {
        throw UsageError(QStringLiteral("$on: unknown event %1").arg(event));
    }
}

using Table = QHash<QString, WidgetMember>;

const Table &table()
{
    static const Table t = {
        // Set-up
        {QStringLiteral("GridSet"), [](WidgetCall &c) { c.result = Variant::object(c.ctrl.GridSet(*controlArg<Grid>(c, 0, "Grid"), str(c, 1), dbArg(c, 2), i16(c, 3), i16(c, 4, 0))); }},
        {QStringLiteral("ListViewSet"), [](WidgetCall &c) { c.result = Variant(c.ctrl.ListViewSet(*controlArg<ListView>(c, 0, "ListView"), str(c, 1), dbArg(c, 2), i16(c, 3), i16(c, 4, 0))); }},
        {QStringLiteral("SharpGridSet"), [](WidgetCall &c) { c.result = Variant::object(c.ctrl.SharpGridSet(*controlArg<Grid>(c, 0, "Grid"), str(c, 1), dbArg(c, 2), i16(c, 3), i16(c, 4, 0))); }},
        {QStringLiteral("FieldSqlSel"), [](WidgetCall &c) { c.result = Variant(c.ctrl.FieldSqlSel(str(c, 0), dbArg(c, 1))); }},
        {QStringLiteral("LVAddCol"), [](WidgetCall &c) { c.ctrl.LVAddCol(*controlArg<ListView>(c, 0, "ListView"), str(c, 1), str(c, 2), i32(c, 3), str(c, 4), str(c, 5, QString())); }},
        {QStringLiteral("SGAddCol"), [](WidgetCall &c) {
             c.ctrl.SGAddCol(*controlArg<Grid>(c, 0, "Grid"), str(c, 1), str(c, 2), i32(c, 3), str(c, 4), str(c, 5, QString()),
                             static_cast<quint8>(given(c, 6) ? arg(c, 6).toByte() : 1), static_cast<quint8>(given(c, 7) ? arg(c, 7).toByte() : 0));
         }},
        {QStringLiteral("SharpGridComboSet"), [](WidgetCall &c) { c.ctrl.SharpGridComboSet(*controlArg<Grid>(c, 0, "Grid"), str(c, 1)); }},
        // Loading
        {QStringLiteral("GridLoad"), [](WidgetCall &c) { c.ctrl.GridLoad(*controlArg<Grid>(c, 0, "Grid"), str(c, 1), dbArg(c, 2)); }},
        {QStringLiteral("ListViewLoad"), [](WidgetCall &c) {
             c.ctrl.ListViewLoad(*controlArg<ListView>(c, 0, "ListView"), str(c, 1), dbArg(c, 2), str(c, 3, QString()), str(c, 4, QString()),
                                 i16(c, 5, 0), str(c, 6, QStringLiteral("\\")));
         }},
        {QStringLiteral("LVAddRow"), [](WidgetCall &c) {
             c.ctrl.LVAddRow(*controlArg<ListView>(c, 0, "ListView"), arg(c, 1), str(c, 2, QString()), str(c, 3, QString()), i16(c, 4, 0),
                             str(c, 5, QStringLiteral("\\")));
         }},
        {QStringLiteral("SGAddRow"), [](WidgetCall &c) { c.ctrl.SGAddRow(*controlArg<Grid>(c, 0, "Grid"), arg(c, 1)); }},
        {QStringLiteral("SharpGridLoad"), [](WidgetCall &c) {
             c.ctrl.SharpGridLoad(*controlArg<Grid>(c, 0, "Grid"), str(c, 1), dbArg(c, 2), str(c, 3, QString()), imagesArg(c, 4));
         }},
        {QStringLiteral("SharpGridIcon"), [](WidgetCall &c) {
             c.ctrl.SharpGridIcon(*controlArg<Grid>(c, 0, "Grid"), i16(c, 1), i16(c, 2), str(c, 3), imagesArg(c, 4));
         }},
        {QStringLiteral("SharpGridFirstCol"), [](WidgetCall &c) { c.result = Variant(c.ctrl.SharpGridFirstCol(*controlArg<Grid>(c, 0, "Grid"))); }},
        {QStringLiteral("SharpGridComboLoad"), [](WidgetCall &c) {
             auto rs = std::dynamic_pointer_cast<lx::db::Recordset>(arg(c, 2).objectValue());
             if (!rs)
                 throw UsageError(QStringLiteral("argument 3 is not a recordset"));
             c.ctrl.SharpGridComboLoad(*controlArg<Grid>(c, 0, "Grid"), str(c, 1), rs);
         }},
        {QStringLiteral("SharpGridNumeric"), [](WidgetCall &c) {
             qint16 key = i16(c, 3);
             c.ctrl.SharpGridNumeric(*controlArg<Grid>(c, 0, "Grid"), i32(c, 1), i16(c, 2), key);
             set(c, 3, Variant(static_cast<std::int16_t>(key)));
         }},
        {QStringLiteral("SGDecimal"), [](WidgetCall &c) { c.ctrl.SGDecimal(*controlArg<Grid>(c, 0, "Grid"), i32(c, 1), i16(c, 2)); }},
        // Sorting and selection
        {QStringLiteral("ListViewSort"), [](WidgetCall &c) { c.ctrl.ListViewSort(*controlArg<ListView>(c, 0, "ListView"), i32(c, 1)); }},
        {QStringLiteral("ListViewSortIcon"), [](WidgetCall &c) { c.ctrl.ListViewSortIcon(*controlArg<ListView>(c, 0, "ListView")); }},
        {QStringLiteral("ListViewSelectedItem"), [](WidgetCall &c) { c.result = Variant(c.ctrl.ListViewSelectedItem(*controlArg<ListView>(c, 0, "ListView"))); }},
        {QStringLiteral("SharpGridSelectedItem"), [](WidgetCall &c) { c.result = Variant(c.ctrl.SharpGridSelectedItem(*controlArg<Grid>(c, 0, "Grid"))); }},
        {QStringLiteral("ListViewSqlSel"), [](WidgetCall &c) {
             qint32 affected = 0;
             c.result = Variant(c.ctrl.ListViewSqlSel(*controlArg<ListView>(c, 0, "ListView"), affected, i16(c, 2, 0), str(c, 3, QStringLiteral("\\"))));
             set(c, 1, Variant(static_cast<std::int32_t>(affected)));
         }},
        {QStringLiteral("SharpGridSqlSel"), [](WidgetCall &c) {
             qint32 affected = 0;
             c.result = Variant(c.ctrl.SharpGridSqlSel(*controlArg<Grid>(c, 0, "Grid"), affected, i16(c, 2, 0), str(c, 3, QStringLiteral("\\"))));
             set(c, 1, Variant(static_cast<std::int32_t>(affected)));
         }},
        // Reading cells
        {QStringLiteral("GetCell"), [](WidgetCall &c) { c.result = c.ctrl.GetCell(str(c, 0), *controlArg<ListView>(c, 1, "ListView"), opt(c, 2)); }},
        {QStringLiteral("SGGetCell"), [](WidgetCall &c) { c.result = c.ctrl.SGGetCell(*controlArg<Grid>(c, 0, "Grid"), str(c, 1), opt(c, 2)); }},
        {QStringLiteral("SGCell"), [](WidgetCall &c) { c.result = c.ctrl.SGCell(*controlArg<Grid>(c, 0, "Grid"), i32(c, 1), i32(c, 2)); }},
        {QStringLiteral("GetColumn"), [](WidgetCall &c) { c.result = Variant(c.ctrl.GetColumn(*controlArg<Grid>(c, 0, "Grid"), str(c, 1))); }},
        {QStringLiteral("GridCellTxt"), [](WidgetCall &c) { c.result = Variant(c.ctrl.GridCellTxt(*controlArg<Grid>(c, 0, "Grid"), str(c, 1), opt(c, 2))); }},
        {QStringLiteral("GridColCellTxt"), [](WidgetCall &c) {
             c.result = Variant(c.ctrl.GridColCellTxt(*controlArg<Grid>(c, 0, "Grid"), collectionArg(c, 1), str(c, 2), opt(c, 3)));
         }},
        // Trees
        {QStringLiteral("TreeViewRootLoad"), [](WidgetCall &c) {
             auto *tree = controlArg<TreeView>(c, 0, "TreeView");
             if (Control *ctl = findControl(tree); ctl && given(c, 5))
                 ctl->sep = str(c, 5);
             if (Control *ctl = findControl(tree); ctl && given(c, 6))
                 ctl->userLevel = i16(c, 6);
             c.ctrl.TreeViewRootLoad(*tree, str(c, 1), str(c, 2), dbArg(c, 3), str(c, 4, QStringLiteral("Job")),
                                     str(c, 5, QStringLiteral("\\")), i16(c, 6, 0));
         }},
        {QStringLiteral("TreeViewNodeLoad"), [](WidgetCall &c) {
             c.ctrl.TreeViewNodeLoad(*controlArg<TreeView>(c, 0, "TreeView"), dbArg(c, 1), str(c, 2, QStringLiteral("\\")), i16(c, 3, 0),
                                     str(c, 4, QStringLiteral(">")));
         }},
        {QStringLiteral("TreeViewNodeWhere"), [](WidgetCall &c) {
             c.result = Variant(c.ctrl.TreeViewNodeWhere(str(c, 0), str(c, 1), str(c, 2), dbArg(c, 3), str(c, 4, QStringLiteral("\\"))));
         }},
        // Widget commands
        {QStringLiteral("$dump"), [](WidgetCall &c) { c.json = dumpControl(controlByName(c, 0)); }},
        {QStringLiteral("$png"), pngCommand},
        {QStringLiteral("$click"), clickCommand},
        {QStringLiteral("$select"), selectCommand},
    };
    return t;
}

} // namespace

WidgetMember widgetMember(const QString &name)
{
    if (name == QLatin1String("$on")) {
        // The answer is taken as JSON: it arrives as the call's second argument, converted; the
        // raw form is kept by cmd_call in the result slot.
        return [](WidgetCall &c) {
            connectHost(c.ctrl, c.db);
            if (!c.json)
                throw UsageError(QStringLiteral("$on needs an event name and its answer"));
            const QJsonValue answer = *c.json;
            c.json.reset();
            onCommand(c, answer);
        };
    }
    const auto it = table().constFind(name);
    if (it == table().cend())
        return {};
    WidgetMember member = it.value();
    return [member](WidgetCall &c) {
        connectHost(c.ctrl, c.db);
        member(c);
    };
}

Variant widgetArgument(const QJsonObject &options)
{
    const QString kind = options.value(QStringLiteral("$widget")).toString();
    const QString id = options.value(QStringLiteral("id")).toString();
    if (id.isEmpty())
        throw UsageError(QStringLiteral("$widget needs an \"id\""));
    if (Control *existing = findControl(id)) {
        if (!kind.isEmpty() && kind != existing->kind)
            throw UsageError(QStringLiteral("control %1 is a %2, not a %3").arg(id, existing->kind, kind));
        return Variant::qobject(existing->object.get());
    }
    auto ctl = std::make_unique<Control>();
    ctl->kind = kind;
    ctl->id = id;
    if (kind == QLatin1String("ListView")) {
        auto lv = std::make_unique<ListView>();
        lv->setObjectName(id);
        if (ImageList *icons = imageListOption(options, QStringLiteral("icons"))) {
            lv->items().setIcons(icons);
            lv->items().setSmallIcons(icons);
        }
        lv->items().setColumnHeaderIcons(imageListOption(options, QStringLiteral("headerIcons")));
        lv->items().setCheckboxes(options.value(QStringLiteral("checkboxes")).toBool());
        lv->setMultiSelect(options.value(QStringLiteral("multiSelect")).toBool());
        showOffscreen(lv.get(), options);
        ctl->object = std::move(lv);
    } else if (kind == QLatin1String("TreeView")) {
        auto t = std::make_unique<TreeView>();
        t->setObjectName(id);
        t->nodes().setImageList(imageListOption(options, QStringLiteral("images")));
        ctl->sep = options.value(QStringLiteral("sep")).toString(QStringLiteral("\\"));
        ctl->parentSep = options.value(QStringLiteral("parentSep")).toString(QStringLiteral(">"));
        ctl->userLevel = static_cast<qint16>(options.value(QStringLiteral("userLevel")).toInt(0));
        showOffscreen(t.get(), options);
        ctl->object = std::move(t);
    } else if (kind == QLatin1String("Grid")) {
        auto g = std::make_unique<Grid>();
        g->setObjectName(id);
        g->grid().setImageList(imageListOption(options, QStringLiteral("images")));
        g->grid().setAllowAdd(options.value(QStringLiteral("allowAdd")).toBool());
        g->setDataMode(options.value(QStringLiteral("dataMode")).toInt(0));
        showOffscreen(g.get(), options);
        ctl->object = std::move(g);
    } else if (kind == QLatin1String("ImageList")) {
        auto images = std::make_unique<ImageList>();
        images->setObjectName(id);
        const QString folder = options.value(QStringLiteral("folder")).toString(QStringLiteral(":/lx/lists/icons"));
        if (images->addFolder(folder) == 0)
            throw UsageError(QStringLiteral("no PNG images in %1").arg(folder));
        ctl->object = std::move(images);
    } else if (kind == QLatin1String("TabStrip")) {
        auto tabs = std::make_unique<TabStrip>();
        tabs->setObjectName(id);
        for (const QJsonValue &t : options.value(QStringLiteral("tabs")).toArray()) {
            const QJsonArray kv = t.toArray();
            tabs->addTab(kv.at(0).toString(), kv.at(1).toString());
        }
        showOffscreen(tabs.get(), options);
        ctl->object = std::move(tabs);
    } else {
        throw UsageError(QStringLiteral("unknown $widget kind: %1 (ListView, TreeView, Grid, ImageList, TabStrip)").arg(kind));
    }
    QObject *object = ctl->object.get();
    state().controls.push_back(std::move(ctl));
    return Variant::qobject(object);
}

std::optional<QJsonValue> widgetJson(const Variant &value)
{
    if (!value.isObject())
        return std::nullopt;
    QObject *o = value.qobjectValue();
    if (!o)
        return std::nullopt;
    Control *ctl = findControl(o);
    if (!ctl)
        return std::nullopt;
    return QJsonObject{{QStringLiteral("$widget"), ctl->kind}, {QStringLiteral("id"), ctl->id}};
}

QJsonArray takeWidgetEvents()
{
    QJsonArray out;
    std::swap(out, state().events);
    return out;
}

void clearWidgets()
{
    State &s = state();
    // Lists and grids refer to image lists: the controls go first, the image lists last.
    for (auto &c : s.controls)
        if (c->kind != QLatin1String("ImageList"))
            c->object.reset();
    s.controls.clear();
    s.answers = HostAnswers();
    s.events = QJsonArray();
    s.db.reset();
    s.connected.clear();
}

} // namespace lxkit
