// Loading and reading rows of configured lists and grids: the loaders (GridLoad, ListViewLoad,
// LVAddRow, SGAddRow, SharpGridLoad and the grid helpers), sorting and selection of a list view,
// selected rows as an SQL IN list, and the cell readers.
#include "kit/library/lxctrl.h"
#include "kit/library/modctrl.h"
#include "kit/lists/lists_p.h"

#include "platform/core/collection.h"
#include "platform/core/datetime.h"
#include "platform/core/error.h"
#include "platform/core/failure.h"
#include "platform/core/format.h"
#include "platform/db/engine.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/imagelist.h"
#include "platform/widgets/listview.h"
#include "platform/widgets/twips.h"

#include <cmath>

namespace LxKit {

using lx::widgets::Grid;
using lx::widgets::ListModel;
using lx::widgets::ListView;

namespace {

struct CloseOnExit
{
    RsPtr &rs;
    ~CloseOnExit()
    {
        if (rs)
            lx::ignoreErrors([&] { rs->Close(); });
    }
};

bool isBlank(const lx::Variant &v)
{
    return v.isNull() || v.isEmpty() || v.toString().isEmpty();
}

// The tag's type letter and format of a list-view header.
bool isSortedType(const QString &tag)
{
    return tag.startsWith(QLatin1Char('N')) || tag.startsWith(QLatin1Char('D'));
}

// 1-based indexes of the data columns after the first, hidden sort columns left out: the
// columns whose texts follow the item text in keys and IN lists.
std::vector<int> keyColumns(const ListModel &m)
{
    std::vector<int> out;
    for (int i = 2; i <= m.columnCount(); ++i)
        if (!m.column(i).key.startsWith(QLatin1Char('_')))
            out.push_back(i);
    return out;
}

QString selectionKey(const ListModel &m, int item, const std::vector<int> &keyCols, int keys, const QString &sep)
{
    QString key = m.item(item).text;
    for (int i = 0; i < keys && i < static_cast<int>(keyCols.size()); ++i)
        key += sep + m.cellText(item, keyCols[static_cast<std::size_t>(i)]);
    return key;
}

// Runs one step of a row under the report-and-ask pattern, naming the routine only when the
// step fails: the name is built from the column and the row, and a load runs hundreds of
// thousands of steps that succeed.
template <typename Step, typename Routine>
bool rowStep(Step &&step, Routine &&routine)
{
    try {
        step();
        return true;
    } catch (...) {
        const lx::Error first = lx::toError(std::current_exception());
        lx::StepRunner runner(mod::reportProvider(), routine());
        bool replay = true;
        return runner.run([&] {
            if (replay) {
                replay = false;
                throw first;
            }
            step();
        });
    }
}

} // namespace

// What adding a list row needs to know of the columns and of the record's fields, worked out
// once per load: a load reads the same fields of the same recordset on every row, and finding a
// field by name on each of hundreds of thousands of rows would cost more than reading it.
struct ListRowPlan
{
    enum Kind { Shown, NumberSort, DateSort };
    struct Column
    {
        QString field;          // the record field (the key without the "_" of a sort column)
        Kind kind = Shown;
        QString format;         // display format of a shown column
        bool anyNumber = false; // the format writes every finite number (it is no date pattern)
        int fieldIndex = -1;    // position in the recordset, -1 when it has none
        int sameField = 0;      // an earlier column reading the same recordset field, 0 when none
        bool readAgain = false; // a later column reads the same field
        int valueOf = 0;        // the shown column whose kept value this sort column writes, 0 when none
        QString iconField;      // field + "Icon"
        int iconIndex = -1;
    };
    const lx::db::Recordset *rs = nullptr;  // the recordset the positions belong to
    int columns = -1;                       // the list's column count when planned
    int firstIndex = -1;
    int objIcon = -1;
    int objCheck = -1;
    QString firstKey;
    std::vector<Column> cols;               // indexed by 1-based column, 0 and 1 unused
    std::vector<int> keyCols;
    std::vector<lx::Variant> read;          // the row's field values by column (room kept between rows)
    std::vector<char> readOk;               // whether the column's field was read
    std::vector<lx::Variant> values;        // the row's sub-items, handed to the list
    // The current row's values of the planned recordset, fetched with one check at the first
    // field read of a row; dropped at each new row and whenever host code has run (it may move
    // the recordset).
    const std::vector<lx::Variant> *row = nullptr;
};

void addListRow(LxCtrl &self, ListView &lvwGrid, lists::Record &rec, const QString &vstrIcon, const QString &vstrKeyPrev,
                qint16 vintKeys, const QString &vstrSep, ListRowPlan &plan);
int addGridRow(Grid &grdGrid, const lists::Record &rec);
QString columnCellText(Grid &grid, int col, const std::optional<lx::Variant> &value);

namespace {

// The text of a cell of the column, as the list shows it.
QString columnText(const ListRowPlan::Column &pc, const lx::Variant &v)
{
    switch (pc.kind) {
    case ListRowPlan::Shown: return lists::cellText(v, pc.format);
    case ListRowPlan::NumberSort: return lists::numberSortText(v);
    case ListRowPlan::DateSort: return lists::dateSortText(v);
    }
    return QString();
}

// Whether a format writes every finite number: a date pattern reads a number as a day serial and
// fails outside the calendar, a number or text pattern does not.
bool writesAnyNumber(const QString &format)
{
    return lx::ignoreErrors([&] {
        (void)lx::format(lx::Variant(1e300), format);
        (void)lx::format(lx::Variant(-1e300), format);
    });
}

bool inCalendar(double serial)
{
    return serial >= lx::date::MinSerial && serial <= std::floor(lx::date::MaxSerial);
}

// Whether the cell can keep its value and be written when shown: numbers and dates whose text
// cannot fail. Every other value (text, Null, what could fail) is written as the row is added,
// where a failure is reported with its column and row.
bool keepsValue(const ListRowPlan::Column &pc, const lx::Variant &v)
{
    switch (pc.kind) {
    case ListRowPlan::Shown:
        if (v.isDate())
            return inCalendar(v.toDouble());
        if (v.isNumber()) {
            const double d = v.toDouble();
            return std::isfinite(d) && (pc.format.isEmpty() || pc.anyNumber || inCalendar(d));
        }
        return false;
    case ListRowPlan::NumberSort: return v.isNumber();
    case ListRowPlan::DateSort: return v.isDate() && inCalendar(v.toDouble());
    }
    return false;
}

// Whether a value is already the text its cell shows: a text without line breaks in a shown
// column without a format, which lists::cellText would return as it is.
bool isPlainText(const ListRowPlan::Column &pc, const lx::Variant &v)
{
    if (pc.kind != ListRowPlan::Shown || !pc.format.isEmpty() || !v.isString())
        return false;
    const QString text = v.toString();
    return !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'));
}

void makePlan(ListRowPlan &plan, ListModel &m, const lists::Record &rec)
{
    plan = ListRowPlan{};
    plan.rs = rec.recordset().get();
    plan.columns = m.columnCount();
    plan.firstKey = m.column(1).key;
    plan.firstIndex = rec.fieldIndex(plan.firstKey);
    plan.objIcon = rec.fieldIndex(QStringLiteral("ObjIcon"));
    plan.objCheck = rec.fieldIndex(QStringLiteral("ObjCheck"));
    plan.cols.resize(static_cast<std::size_t>(plan.columns + 1));
    plan.read.resize(static_cast<std::size_t>(plan.columns + 1));
    plan.readOk.resize(static_cast<std::size_t>(plan.columns + 1));
    for (int c = 2; c <= plan.columns; ++c) {
        const lx::widgets::ColumnHeader &h = m.column(c);
        ListRowPlan::Column &pc = plan.cols[static_cast<std::size_t>(c)];
        const bool sortColumn = h.key.startsWith(QLatin1Char('_'));
        pc.kind = !sortColumn ? ListRowPlan::Shown
                              : h.tag.startsWith(QLatin1String("T0")) ? ListRowPlan::NumberSort : ListRowPlan::DateSort;
        pc.field = sortColumn ? h.key.mid(1) : h.key;
        pc.format = h.tag.mid(1);
        pc.anyNumber = pc.kind == ListRowPlan::Shown && !pc.format.isEmpty() && writesAnyNumber(pc.format);
        pc.fieldIndex = rec.fieldIndex(pc.field);
        // A sort column reads the field of its shown column: read once per row.
        for (int e = 2; e < c && pc.fieldIndex >= 0; ++e)
            if (plan.cols[static_cast<std::size_t>(e)].fieldIndex == pc.fieldIndex) {
                pc.sameField = e;
                plan.cols[static_cast<std::size_t>(e)].readAgain = true;
                break;
            }
        pc.iconField = pc.field + QStringLiteral("Icon");
        pc.iconIndex = rec.fieldIndex(pc.iconField);
        // A sort column of a shown column's field writes that column's kept value: held once.
        if (pc.kind != ListRowPlan::Shown && pc.sameField > 0
            && plan.cols[static_cast<std::size_t>(pc.sameField)].kind == ListRowPlan::Shown)
            pc.valueOf = pc.sameField;
        // The values kept are written by the column's own rule when shown or sorted.
        QString id = pc.kind == ListRowPlan::Shown ? QStringLiteral("F") + pc.format
                     : pc.kind == ListRowPlan::NumberSort ? QStringLiteral("N") : QStringLiteral("D");
        if (pc.valueOf > 0)
            id += QLatin1Char('@') + QString::number(pc.valueOf - 1);
        m.setSubItemFormat(c - 1, id, [pc](const lx::Variant &v) { return columnText(pc, v); },
                           pc.valueOf > 0 ? pc.valueOf - 1 : 0);
    }
    plan.keyCols = keyColumns(m);
}

// A field of the record: by its planned position when the record is the planned recordset,
// else by name (a keyed collection); Null when the record has no such field.
lx::Variant planned(const lists::Record &rec, ListRowPlan &plan, int index, const QString &name)
{
    if (plan.rs && rec.recordset().get() == plan.rs) {
        if (index < 0)
            return lx::Variant::null();
        if (!plan.row)
            plan.row = &plan.rs->currentValues();
        return (*plan.row)[static_cast<std::size_t>(index)];
    }
    return rec.has(name) ? rec.value(name) : lx::Variant::null();
}

bool plannedHas(const lists::Record &rec, const ListRowPlan &plan, int index, const QString &name)
{
    if (plan.rs && rec.recordset().get() == plan.rs)
        return index >= 0;
    return rec.has(name);
}

} // namespace

// One list item from a record. The cell texts and the item key are built first, so that the
// host's icon event sees the key; then the event may change each shown cell and choose its icon.
// Numbers and dates are kept as values and written when shown (see keepsValue); a cell the
// event sees or a key holds is written now.
void addListRow(LxCtrl &self, ListView &lvwGrid, lists::Record &rec, const QString &vstrIcon, const QString &vstrKeyPrev,
                qint16 vintKeys, const QString &vstrSep, ListRowPlan &plan)
{
    ListModel &m = lvwGrid.items();
    if (m.columnCount() == 0)
        lx::raise(lx::widgets::ErrElementNotFound, QStringLiteral("La lista non ha colonne"));
    if (plan.columns != m.columnCount() || plan.rs != rec.recordset().get() || !plan.rs)
        makePlan(plan, m, rec);
    plan.row = nullptr;
    // The routine of a failing step, named only when a step fails.
    auto routine = [&m](const QString &col) {
        return QStringLiteral("LVAddRow - Col:") + col + QStringLiteral("; Row:") + QString::number(m.itemCount());
    };
    auto firstRoutine = [&] { return routine(plan.firstKey); };
    static const QString objIconName = QStringLiteral("ObjIcon");
    static const QString objCheckName = QStringLiteral("ObjCheck");
    QString text;
    rowStep([&] {
        const lx::Variant v = planned(rec, plan, plan.firstIndex, plan.firstKey);
        text = isBlank(v) ? QString() : self.SubstCrLf(v);
    }, firstRoutine);
    const int item = m.addItem(text);
    const bool hasIcons = lvwGrid.items().icons() != nullptr;
    if (hasIcons) {
        rowStep([&] {
            QString icon = vstrIcon;
            const lx::Variant objIcon = planned(rec, plan, plan.objIcon, objIconName);
            if (!isBlank(objIcon))
                icon = objIcon.toString();
            if (!icon.isEmpty())
                m.setItemIcons(item, icon, icon);
        }, firstRoutine);
    }
    if (plannedHas(rec, plan, plan.objCheck, objCheckName))
        rowStep([&] { m.setItemChecked(item, planned(rec, plan, plan.objCheck, objCheckName).toBool()); }, firstRoutine);

    // The key: the prefix, the item text and the texts of the key cells. Without key cells it is
    // known now, and its place in the list's key table is fetched while the cells are read.
    const int keyCells = std::min<int>(vintKeys, static_cast<int>(plan.keyCols.size()));
    QString key = vstrKeyPrev + text;
    if (keyCells <= 0)
        m.expectKey(key);

    const int n = m.columnCount();
    // values[c - 2] is sub-item c - 1, handed to the list in one piece.
    std::vector<lx::Variant> &values = plan.values;
    values.resize(static_cast<std::size_t>(n - 1));
    auto cellOf = [&](int c) -> lx::Variant & { return values[static_cast<std::size_t>(c - 2)]; };
    for (int c = 2; c <= n; ++c) {
        const ListRowPlan::Column &pc = plan.cols[static_cast<std::size_t>(c)];
        lx::Variant &cell = cellOf(c);
        char &readOk = plan.readOk[static_cast<std::size_t>(c)];
        readOk = false;
        if (pc.valueOf > 0) {
            // Nothing to hold when the shown column keeps the value and this one can write it.
            const lx::Variant &shown = cellOf(pc.valueOf);
            if (!shown.isString() && !shown.isEmpty() && keepsValue(pc, shown)) {
                cell = lx::Variant();
                continue;
            }
        }
        const bool ok = rowStep([&] {
            const bool same = pc.sameField > 0 && plan.readOk[static_cast<std::size_t>(pc.sameField)]
                              && rec.recordset().get() == plan.rs;
            lx::Variant v = same ? plan.read[static_cast<std::size_t>(pc.sameField)] : planned(rec, plan, pc.fieldIndex, pc.field);
            if (pc.readAgain) {
                plan.read[static_cast<std::size_t>(c)] = v;
                readOk = true;
            }
            if (keepsValue(pc, v) || isPlainText(pc, v))
                cell = std::move(v);
            else
                cell = lx::Variant(columnText(pc, v));
        }, [&] { return routine(m.column(c).key); });
        if (!ok)
            cell = lx::Variant(QStringLiteral(" "));
    }
    // A cell's text, for the key and the icon event.
    auto cellTextAt = [&](int c) {
        const ListRowPlan::Column &pc = plan.cols[static_cast<std::size_t>(c)];
        const lx::Variant &cell = cellOf(c);
        if (cell.isString())
            return cell.toString();
        return columnText(pc, cell.isEmpty() && pc.valueOf > 0 ? cellOf(pc.valueOf) : cell);
    };
    // Before a shown cell changes, the sort cells writing its value take their texts.
    auto keepSortTexts = [&](int c) {
        for (int d = c + 1; d <= n; ++d)
            if (plan.cols[static_cast<std::size_t>(d)].valueOf == c && cellOf(d).isEmpty())
                cellOf(d) = lx::Variant(cellTextAt(d));
    };
    for (int i = 0; i < keyCells; ++i)
        key += vstrSep + cellTextAt(plan.keyCols[static_cast<std::size_t>(i)]);

    QStringList iconKeys;
    if (hasIcons) {
        iconKeys.resize(n - 1);
        for (int c = 2; c <= n; ++c) {
            const lx::widgets::ColumnHeader &h = m.column(c);
            if (h.width <= 0)
                continue;
            const ListRowPlan::Column &pc = plan.cols[static_cast<std::size_t>(c)];
            lx::Variant &cell = cellOf(c);
            QString iconKey;
            const bool ok = rowStep([&] {
                plan.row = nullptr;  // the icon event of an earlier cell may have moved the recordset
                const lx::Variant iconValue = planned(rec, plan, pc.iconIndex, pc.iconField);
                if (!isBlank(iconValue)) {
                    iconKey = iconValue.toString();
                } else if (rec.recordset()) {
                    RsPtr r = rec.recordset();
                    lx::Variant shown(cellTextAt(c));
                    Q_EMIT self.OnListViewIcon(r, key, pc.field, shown, iconKey);
                    keepSortTexts(c);
                    cell = lx::Variant(shown.isNull() ? QString() : shown.toString());
                    if (r != rec.recordset())
                        rec = lists::Record(r);
                }
            }, [&] { return routine(h.key); });
            // A cell whose icon failed is left without text or icon.
            if (ok) {
                iconKeys[c - 2] = iconKey;
            } else {
                keepSortTexts(c);
                cell = lx::Variant();
            }
        }
    }
    m.setSubItemValues(item, values, iconKeys);
    rowStep([&] { m.setItemKey(item, key); }, [&] { return routine(QStringLiteral("Key")); });
}

void LxCtrl::LVAddRow(ListView &lvwGrid, const lx::Variant &recRiga, const QString &vstrIcon, const QString &vstrKeyPrev,
                      qint16 vintKeys, const QString &vstrSep)
{
    lists::Record rec(recRiga);
    ListRowPlan plan;
    addListRow(*this, lvwGrid, rec, vstrIcon, vstrKeyPrev, vintKeys, vstrSep, plan);
}

void LxCtrl::ListViewLoad(ListView &lvwGrid, const QString &vstrSql, const DbPtr &vconDati, const QString &vstrIcon,
                          const QString &vstrKeyPrev, qint16 vintKeys, const QString &vstrSep)
{
    ListModel &m = lvwGrid.items();
    m.setSorted(false);
    RsPtr rs;
    CloseOnExit closer{rs};
    lx::StepRunner runner(mod::reportProvider(), QStringLiteral("ListViewLoad - Row:0"));
    eDataErr status = lxDataError;
    runner.run([&] { status = mod::RecOpen(rs, vstrSql, vconDati, 8); });
    if (status != lxDataNormal)
        return;
    lists::Record rec(rs);
    m.beginLoad();
    struct EndLoad
    {
        ListModel &m;
        ~EndLoad() { m.endLoad(); }
    } endLoad{m};
    ListRowPlan plan;
    while (!rs->Eof()) {
        // The row reports its own failures (LVAddRow's dialog); an Abort there ends the load.
        addListRow(*this, lvwGrid, rec, vstrIcon, vstrKeyPrev, vintKeys, vstrSep, plan);
        if (!rowStep([&] { rs->MoveNext(); },
                     [&] { return QStringLiteral("ListViewLoad - Row:") + QString::number(m.itemCount()); }))
            break;
    }
}

void LxCtrl::GridLoad(Grid &grdGrid, const QString &vstrSql, const DbPtr &vconDati)
{
    lx::widgets::GridModel &m = grdGrid.grid();
    RsPtr rs;
    CloseOnExit closer{rs};
    lx::StepRunner runner(mod::reportProvider(), QStringLiteral("GridLoad"));
    eDataErr status = lxDataError;
    runner.run([&] { status = mod::RecOpen(rs, vstrSql, vconDati, 8); });
    if (status != lxDataNormal)
        return;
    lists::Record rec(rs);
    std::vector<QString> names;
    std::vector<int> positions;   // each column's field, found once for the whole load
    for (int c = 0; c < m.columnCount(); ++c) {
        names.push_back(m.column(c).key);
        positions.push_back(rec.fieldIndex(names.back()));
    }
    m.beginLoad();
    struct EndLoad
    {
        lx::widgets::GridModel &m;
        ~EndLoad() { m.endLoad(); }
    } endLoad{m};
    while (!rs->Eof()) {
        // Cells are set one by one: a value holding a tab or a line break stays in its cell.
        std::vector<lx::Variant> cells(names.size(), lx::Variant::null());
        for (std::size_t c = 0; c < names.size(); ++c)
            runner.run([&] { cells[c] = positions[c] >= 0 ? rec.valueAt(positions[c]) : rec.value(names[c]); });
        m.addRow(std::move(cells));
        if (!runner.run([&] { rs->MoveNext(); }))
            break;
    }
}

void LxCtrl::SGAddRow(Grid &grdGrid, const lx::Variant &recRiga)
{
    lists::Record rec(recRiga);
    addGridRow(grdGrid, rec);
}

int addGridRow(Grid &grdGrid, const lists::Record &rec)
{
    lx::widgets::GridModel &m = grdGrid.grid();
    std::vector<lx::Variant> cells(static_cast<std::size_t>(m.columnCount()), lx::Variant::null());
    for (int c = 0; c < m.columnCount(); ++c) {
        const QString &key = m.column(c).key;
        if (rec.has(key))
            cells[static_cast<std::size_t>(c)] = rec.value(key);
    }
    return m.addRow(std::move(cells));
}

void LxCtrl::SharpGridLoad(Grid &grdGrid, const QString &vstrSql, const DbPtr &vconDati, const QString &vstrIcon,
                           lx::widgets::ImageList *rilsImage)
{
    lx::widgets::GridModel &m = grdGrid.grid();
    RsPtr rs;
    CloseOnExit closer{rs};
    lx::StepRunner runner(mod::reportProvider(), QStringLiteral("SharpGridLoad - Row:0"));
    eDataErr status = lxDataError;
    runner.run([&] { status = mod::RecOpen(rs, vstrSql, vconDati, 8); });
    if (status == lxDataNormal) {
        const qint16 firstCol = SharpGridFirstCol(grdGrid);
        lists::Record rec(rs);
        while (!rs->Eof()) {
            int row = 0;
            QString icon = vstrIcon;
            runner.setRoutine(QStringLiteral("SharpGridLoad - Row:") + QString::number(m.dataRowCount() + 1));
            const bool added = runner.run([&] {
                // The icon rule of the list view: a non-empty ObjIcon, else the default icon.
                if (rec.has(QStringLiteral("ObjIcon")) && !isBlank(rec.value(QStringLiteral("ObjIcon"))))
                    icon = rec.value(QStringLiteral("ObjIcon")).toString();
                row = addGridRow(grdGrid, rec) + 1;
            });
            // The icon reports its own failures (SharpGridIcon's dialog).
            if (added && firstCol <= m.columnCount())
                SharpGridIcon(grdGrid, static_cast<qint16>(row), firstCol, icon, rilsImage);
            if (!runner.run([&] { rs->MoveNext(); }))
                break;
        }
    }
    if (m.dataRowCount() > 0) {
        const int col = std::max(0, static_cast<int>(SharpGridFirstCol(grdGrid)) - 1);
        grdGrid.setCurrentCell(m.allowAdd() ? m.dataRowCount() - 1 : 0, std::min(col, m.columnCount() - 1));
    }
}

void LxCtrl::SharpGridIcon(Grid &grdGrid, qint16 vintRowLPos, qint16 vintColFPos, const QString &vstrIcon,
                           lx::widgets::ImageList *rilsImage)
{
    // A blank key or no image list: no picture to put.
    if (vstrIcon.trimmed().isEmpty() || !rilsImage)
        return;
    lx::StepRunner runner(mod::reportProvider(), QStringLiteral("SharpGridIcon - Col:") + QString::number(vintColFPos)
                                                     + QStringLiteral("\r\nRow:") + QString::number(vintRowLPos));
    runner.run([&] {
        if (!rilsImage->contains(vstrIcon))
            lx::raise(lx::widgets::ErrElementNotFound, QStringLiteral("Immagine non trovata: %1").arg(vstrIcon));
        grdGrid.grid().setImageList(rilsImage);
        grdGrid.grid().setCellPicture(vintRowLPos - 1, vintColFPos - 1, vstrIcon);
    });
}

qint16 LxCtrl::SharpGridFirstCol(Grid &grdGrid)
{
    const lx::widgets::GridModel &m = grdGrid.grid();
    for (int c = 0; c < m.columnCount(); ++c)
        if (m.column(c).visible)
            return static_cast<qint16>(c + 1);
    return static_cast<qint16>(m.columnCount() + 1);
}

void LxCtrl::SharpGridComboLoad(Grid &grdGrid, const QString &vstrColKey, RsPtr &recDrop)
{
    lx::widgets::GridModel &m = grdGrid.grid();
    const int col = m.columnIndex(vstrColKey);
    if (col < 0)
        lx::raise(lx::widgets::ErrElementNotFound, QStringLiteral("Colonna inesistente: %1").arg(vstrColKey));
    if (!recDrop)
        lx::raise(lx::err::ObjectVariableNotSet);
    std::vector<lx::widgets::GridValueItem> list;
    for (; !recDrop->Eof(); recDrop->MoveNext()) {
        QStringList texts;
        for (int f = 0; f < recDrop->FieldCount(); ++f) {
            const lx::Variant v = recDrop->Fields(f).Value();
            texts << (v.isNull() ? QString() : v.toString());
        }
        list.push_back({recDrop->Fields(0).Value(), texts.join(QLatin1Char('\t'))});
    }
    m.changeColumn(col, [&](lx::widgets::GridColumn &c) { c.valueList = std::move(list); });
}

void LxCtrl::SharpGridNumeric(Grid &grdGrid, qint32 RowKey, qint16 ColIndex, qint16 &KeyAscii)
{
    Q_UNUSED(RowKey);
    const lx::widgets::GridColumn &c = grdGrid.grid().column(ColIndex - 1);
    if (c.dataType != lx::widgets::gdtDecimal)
        return;
    const bool allowed = KeyAscii == 8 || (KeyAscii > 0 && KeyAscii < 128 && QStringLiteral("0123456789.,+-").contains(QChar(KeyAscii)));
    if (!allowed)
        KeyAscii = 0;
}

void LxCtrl::SGDecimal(Grid &grdGrid, qint32 vlngRowKey, qint16 vintColIndex)
{
    lx::widgets::GridModel &m = grdGrid.grid();
    const int row = m.rowPosition(vlngRowKey);
    if (row < 0 || vintColIndex < 1 || vintColIndex > m.columnCount())
        return;
    if (m.column(vintColIndex - 1).dataType != lx::widgets::gdtDecimal)
        return;
    // Typed numbers are read with the locale's separators: "1.234,50" in Italian is 1234.5.
    m.setCell(row, vintColIndex - 1, lx::Variant(lists::localeNumber(m.cell(row, vintColIndex - 1))));
}

void LxCtrl::ListViewSort(ListView &lvwList, qint32 clhHeader)
{
    ListModel &m = lvwList.items();
    int k = clhHeader - 1;
    if (isSortedType(m.column(clhHeader).tag))
        k += 1;
    if (m.sorted() && m.sortKey() == k) {
        m.setSortOrder(m.sortOrder() == lx::widgets::lvwAscending ? lx::widgets::lvwDescending : lx::widgets::lvwAscending);
    } else {
        m.setSortKey(k);
        m.setSortOrder(lx::widgets::lvwAscending);
        m.setSorted(true);
    }
    ListViewSortIcon(lvwList);
}

void LxCtrl::ListViewSortIcon(ListView &lvwList)
{
    (void)lx::ignoreErrors([&] {
        ListModel &m = lvwList.items();
        lx::widgets::ImageList *images = m.columnHeaderIcons();
        const bool haveImages = images && images->contains(QStringLiteral("Su")) && images->contains(QStringLiteral("Giu"));
        int s = m.sortKey();
        if (s > 0 && s <= m.columnCount() && isSortedType(m.column(s).tag))
            s -= 1;
        for (int i = 1; i <= m.columnCount(); ++i) {
            QString icon;
            if (haveImages && m.sorted() && i == s + 1)
                icon = m.sortOrder() == lx::widgets::lvwAscending ? QStringLiteral("Giu") : QStringLiteral("Su");
            m.setColumnIcon(i, icon);
        }
    });
}

qint32 LxCtrl::ListViewSelectedItem(ListView &lvwTmp)
{
    if (lvwTmp.items().itemCount() == 0)
        return 0;
    const int n = lvwTmp.selectedCount();
    if (n > 0)
        return n;
    lvwTmp.setSelectedItem(1);
    return 1;
}

qint32 LxCtrl::SharpGridSelectedItem(Grid &grdGrid)
{
    qint32 n = 0;
    for (const auto &[first, last] : grdGrid.selectionRanges())
        n += last - first + 1;
    return n;
}

QString LxCtrl::ListViewSqlSel(ListView &lvwTmp, qint32 &rlngRecAff, qint16 vintKeys, const QString &vstrSep)
{
    const ListModel &m = lvwTmp.items();
    const std::vector<int> keyCols = keyColumns(m);
    QStringList literals;
    for (int item : lvwTmp.selectedItems())
        literals << lists::textLiteral(selectionKey(m, item, keyCols, vintKeys, vstrSep));
    rlngRecAff = static_cast<qint32>(literals.size());
    return literals.isEmpty() ? QString() : QStringLiteral(" IN (") + literals.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString LxCtrl::SharpGridSqlSel(Grid &grdTmp, qint32 &rlngRecAff, qint16 vintKeys, const QString &vstrSep)
{
    const lx::widgets::GridModel &m = grdTmp.grid();
    std::vector<int> keyCols;
    for (int c = 1; c < m.columnCount(); ++c)
        if (!m.column(c).key.startsWith(QLatin1Char('_')))
            keyCols.push_back(c);
    QStringList literals;
    for (const auto &[first, last] : grdTmp.selectionRanges()) {
        for (int row = first; row <= last; ++row) {
            QString key = m.cellText(row, 0);
            for (int i = 0; i < vintKeys && i < static_cast<int>(keyCols.size()); ++i)
                key += vstrSep + m.cellText(row, keyCols[static_cast<std::size_t>(i)]);
            literals << lists::textLiteral(key);
        }
    }
    rlngRecAff = static_cast<qint32>(literals.size());
    return literals.isEmpty() ? QString() : QStringLiteral(" IN (") + literals.join(QLatin1Char(',')) + QLatin1Char(')');
}

lx::Variant LxCtrl::GetCell(const QString &vstrField, ListView &lvwTmp, const std::optional<lx::Variant> &vvntRow)
{
    const ListModel &m = lvwTmp.items();
    if (m.itemCount() == 0)
        return lx::Variant(QString());
    int row = 1;
    if (vvntRow)
        row = vvntRow->toLong();
    else if (lvwTmp.selectedItem() > 0)
        row = lvwTmp.selectedItem();
    const int col = m.columnIndex(vstrField);
    if (col == 0)
        lx::raise(lx::widgets::ErrElementNotFound, QStringLiteral("Colonna inesistente: %1").arg(vstrField));
    return lx::Variant(m.cellText(row, col));
}

lx::Variant LxCtrl::SGGetCell(Grid &grdGrid, const QString &vstrField, const std::optional<lx::Variant> &vvntRowPos)
{
    const lx::widgets::GridModel &m = grdGrid.grid();
    if (m.dataRowCount() == 0)
        return lx::Variant::nothing();
    int row = 1;
    if (vvntRowPos)
        row = vvntRowPos->toLong();
    else if (grdGrid.currentRow() >= 0)
        row = grdGrid.currentRow() + 1;
    const int col = m.columnIndex(vstrField);
    if (col < 0)
        lx::raise(lx::widgets::ErrElementNotFound, QStringLiteral("Colonna inesistente: %1").arg(vstrField));
    return m.cell(row - 1, col);
}

lx::Variant LxCtrl::SGCell(Grid &grdGrid, qint32 vlngRowKey, qint32 vlngColIndex)
{
    const lx::widgets::GridModel &m = grdGrid.grid();
    const int row = m.rowPosition(vlngRowKey);
    if (row < 0)
        lx::raise(lx::widgets::ErrElementNotFound, QStringLiteral("Riga inesistente: chiave %1").arg(vlngRowKey));
    return m.cell(row, vlngColIndex - 1);
}

qint16 LxCtrl::GetColumn(Grid &vobjTmp, const QString &vstrColName)
{
    const lx::widgets::GridModel &m = vobjTmp.grid();
    for (int c = 0; c < m.columnCount(); ++c)
        if (m.column(c).key == vstrColName)
            return static_cast<qint16>(c);
    return -1;
}

QString columnCellText(Grid &grid, int col, const std::optional<lx::Variant> &value)
{
    lx::widgets::GridModel &m = grid.grid();
    (void)m.column(col);
    const int row = grid.currentRow();
    if (value) {
        if (row < 0 || row >= m.dataRowCount())
            lx::raise(lx::err::SubscriptOutOfRange, QStringLiteral("Nessuna riga corrente"));
        m.setCell(row, col, *value);
        return QString();
    }
    if (row < 0 || row >= m.dataRowCount())
        return QString();
    const QString text = m.cellText(row, col);
    if (m.column(col).alignment == lx::widgets::gaRight)
        return lx::Variant(lists::localeNumber(lx::Variant(text))).toString();
    return text;
}

QString LxCtrl::GridCellTxt(Grid &grdStrutt, const QString &vstrColName, const std::optional<lx::Variant> &vvntValue)
{
    const int col = GetColumn(grdStrutt, vstrColName);
    if (col < 0)
        lx::raise(lx::err::SubscriptOutOfRange, QStringLiteral("Colonna inesistente: %1").arg(vstrColName));
    return columnCellText(grdStrutt, col, vvntValue);
}

QString LxCtrl::GridColCellTxt(Grid &grdStrutt, const std::shared_ptr<lx::Collection> &colNameCol, const QString &vstrColName,
                               const std::optional<lx::Variant> &vvntValue)
{
    if (!colNameCol)
        lx::raise(lx::err::ObjectVariableNotSet);
    return columnCellText(grdStrutt, colNameCol->Item(lx::Variant(vstrColName)).toLong(), vvntValue);
}

} // namespace LxKit
