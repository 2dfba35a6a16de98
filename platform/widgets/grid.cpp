#include "platform/widgets/grid.h"

#include "platform/core/error.h"
#include "platform/core/failure.h"
#include "platform/core/format.h"
#include "platform/widgets/imagelist.h"
#include "platform/widgets/twips.h"

#include <QHeaderView>
#include <QPalette>
#include <QIcon>

#include <algorithm>
#include <numeric>

namespace lx::widgets {

namespace {

Qt::Alignment qtAlign(int a)
{
    return (a == gaRight ? Qt::AlignRight : a == gaCenter ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
}

} // namespace

GridModel::GridModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_lockedColor(QPalette().color(QPalette::ToolTipBase))
    , m_unlockedColor(QPalette().color(QPalette::Base))
{
}

GridModel::~GridModel() = default;

int GridModel::addColumn(const QString &key, const QString &caption, int widthTwips)
{
    if (!key.isEmpty() && columnIndex(key) >= 0)
        lx::raise(ErrKeyNotUnique, QStringLiteral("La chiave non è univoca nell'insieme: %1").arg(key));
    const int col = columnCount();
    if (!m_loading)
        beginInsertColumns({}, col, col);
    GridColumn c;
    c.key = key;
    c.caption = caption;
    c.width = std::max(0, widthTwips);
    m_columns.push_back(std::move(c));
    for (Row &r : m_rows)
        r.cells.resize(m_columns.size(), lx::Variant::null());
    if (!m_loading)
        endInsertColumns();
    Q_EMIT columnsLayoutChanged();
    return col;
}

const GridColumn &GridModel::column(int index) const
{
    if (index < 0 || index >= columnCount())
        lx::raise(lx::err::SubscriptOutOfRange, QStringLiteral("Colonna inesistente: %1").arg(index));
    return m_columns[static_cast<std::size_t>(index)];
}

void GridModel::columnChanged(int index)
{
    Q_EMIT headerDataChanged(Qt::Horizontal, index, index);
    if (!m_loading && rowCount() > 0)
        Q_EMIT dataChanged(this->index(0, index), this->index(rowCount() - 1, index));
    Q_EMIT columnsLayoutChanged();
}

int GridModel::columnIndex(const QString &key) const
{
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].key.compare(key, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

void GridModel::clear()
{
    beginResetModel();
    m_columns.clear();
    m_rows.clear();
    m_rowOfKey.clear();
    m_sortColumn = -1;
    endResetModel();
    Q_EMIT columnsLayoutChanged();
}

int GridModel::addRow(std::vector<lx::Variant> cells)
{
    cells.resize(m_columns.size(), lx::Variant::null());
    const int pos = dataRowCount();
    if (!m_loading)
        beginInsertRows({}, pos, pos);
    Row r;
    r.key = m_nextKey++;
    r.cells = std::move(cells);
    m_rowOfKey.insert(r.key, pos);
    m_rows.push_back(std::move(r));
    if (!m_loading)
        endInsertRows();
    return pos;
}

qint32 GridModel::rowKey(int row) const
{
    if (row < 0 || row >= dataRowCount())
        lx::raise(lx::err::SubscriptOutOfRange, QStringLiteral("Riga inesistente: %1").arg(row));
    return m_rows[static_cast<std::size_t>(row)].key;
}

int GridModel::rowPosition(qint32 key) const
{
    return m_rowOfKey.value(key, -1);
}

void GridModel::checkCell(int row, int col) const
{
    if (row < 0 || row >= dataRowCount())
        lx::raise(lx::err::SubscriptOutOfRange, QStringLiteral("Riga inesistente: %1").arg(row));
    (void)column(col);
}

lx::Variant GridModel::cell(int row, int col) const
{
    checkCell(row, col);
    return m_rows[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(col)];
}

void GridModel::setCell(int row, int col, const lx::Variant &value)
{
    checkCell(row, col);
    m_rows[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(col)] = value;
    if (!m_loading)
        Q_EMIT dataChanged(index(row, col), index(row, col));
}

QString GridModel::cellText(int row, int col) const
{
    const lx::Variant v = cell(row, col);
    if (v.isNull() || v.isEmpty())
        return {};
    const GridColumn &c = m_columns[static_cast<std::size_t>(col)];
    QString text = c.format.isEmpty() ? v.toString() : lx::format(v, c.format);
    if (c.caseMode == gcUpper)
        text = text.toUpper();
    else if (c.caseMode == gcLower)
        text = text.toLower();
    return text;
}

QString GridModel::cellPicture(int row, int col) const
{
    checkCell(row, col);
    const Row &r = m_rows[static_cast<std::size_t>(row)];
    return static_cast<std::size_t>(col) < r.pictures.size() ? r.pictures[static_cast<std::size_t>(col)] : QString();
}

void GridModel::setCellPicture(int row, int col, const QString &imageKey)
{
    checkCell(row, col);
    Row &r = m_rows[static_cast<std::size_t>(row)];
    if (r.pictures.size() < m_columns.size())
        r.pictures.resize(m_columns.size());
    r.pictures[static_cast<std::size_t>(col)] = imageKey;
    if (!m_loading)
        Q_EMIT dataChanged(index(row, col), index(row, col), {Qt::DecorationRole});
}

void GridModel::removeDataRow(int row)
{
    if (row < 0 || row >= dataRowCount())
        lx::raise(lx::err::SubscriptOutOfRange, QStringLiteral("Riga inesistente: %1").arg(row));
    if (!m_loading)
        beginRemoveRows({}, row, row);
    m_rowOfKey.remove(m_rows[static_cast<std::size_t>(row)].key);
    m_rows.erase(m_rows.begin() + row);
    for (std::size_t i = static_cast<std::size_t>(row); i < m_rows.size(); ++i)
        m_rowOfKey.insert(m_rows[i].key, static_cast<int>(i));
    if (!m_loading)
        endRemoveRows();
}

void GridModel::moveDataRow(int from, int to)
{
    const int n = dataRowCount();
    if (from < 0 || from >= n || to < 0 || to >= n)
        lx::raise(lx::err::SubscriptOutOfRange, QStringLiteral("Riga inesistente: %1 -> %2").arg(from).arg(to));
    if (from == to)
        return;
    // Qt names the destination as the row before which the moved row lands.
    if (!m_loading)
        beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    Row moved = std::move(m_rows[static_cast<std::size_t>(from)]);
    m_rows.erase(m_rows.begin() + from);
    m_rows.insert(m_rows.begin() + to, std::move(moved));
    for (int i = std::min(from, to); i <= std::max(from, to); ++i)
        m_rowOfKey.insert(m_rows[static_cast<std::size_t>(i)].key, i);
    if (!m_loading)
        endMoveRows();
}

void GridModel::setCellLocked(int row, int col, std::optional<bool> locked)
{
    checkCell(row, col);
    Row &r = m_rows[static_cast<std::size_t>(row)];
    if (r.locks.size() < m_columns.size())
        r.locks.resize(m_columns.size(), -1);
    r.locks[static_cast<std::size_t>(col)] = locked ? static_cast<signed char>(*locked ? 1 : 0) : -1;
    if (!m_loading)
        Q_EMIT dataChanged(index(row, col), index(row, col), {Qt::BackgroundRole});
}

std::optional<bool> GridModel::cellLockOverride(int row, int col) const
{
    checkCell(row, col);
    const Row &r = m_rows[static_cast<std::size_t>(row)];
    if (static_cast<std::size_t>(col) >= r.locks.size() || r.locks[static_cast<std::size_t>(col)] < 0)
        return std::nullopt;
    return r.locks[static_cast<std::size_t>(col)] == 1;
}

bool GridModel::cellEditable(int row, int col) const
{
    if (row >= dataRowCount())
        return !column(col).locked;
    if (const auto own = cellLockOverride(row, col))
        return !*own;
    return !column(col).locked;
}

void GridModel::setLockColors(const QColor &locked, const QColor &unlocked)
{
    m_lockedColor = locked;
    m_unlockedColor = unlocked;
}

void GridModel::clearRows()
{
    beginResetModel();
    m_rows.clear();
    m_rowOfKey.clear();
    endResetModel();
}

void GridModel::beginLoad()
{
    if (m_loading)
        return;
    beginResetModel();
    m_loading = true;
}

void GridModel::endLoad()
{
    if (!m_loading)
        return;
    m_loading = false;
    endResetModel();
}

void GridModel::sortByColumn(int col, Qt::SortOrder order)
{
    (void)column(col);
    m_sortColumn = col;
    m_sortOrder = order;
    if (m_rows.size() < 2)
        return;
    const int type = m_columns[static_cast<std::size_t>(col)].dataType;
    // One sort key per row, computed once: numbers and dates as doubles, texts case-folded.
    struct Key
    {
        bool null = true;
        double number = 0;
        QString text;
    };
    std::vector<Key> keys(m_rows.size());
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const lx::Variant &v = m_rows[i].cells[static_cast<std::size_t>(col)];
        Key &k = keys[i];
        k.null = v.isNull() || v.isEmpty() || (v.isString() && v.toString().trimmed().isEmpty());
        if (k.null)
            continue;
        if (type == gdtDecimal) {
            const auto n = v.isString() ? lx::parseLocaleNumber(v.toString()) : std::optional<double>(v.toDouble());
            if (n)
                k.number = *n;
            else
                k.null = true;
        } else if (type == gdtDate) {
            if (lx::IsDate(v))
                k.number = v.toDate();
            else
                k.null = true;
        } else {
            k.text = v.toString().toCaseFolded();
        }
    }
    const bool numeric = type == gdtDecimal || type == gdtDate;
    std::vector<int> perm(m_rows.size());
    std::iota(perm.begin(), perm.end(), 0);
    auto less = [&](int a, int b) {
        const Key &ka = keys[static_cast<std::size_t>(a)];
        const Key &kb = keys[static_cast<std::size_t>(b)];
        if (ka.null || kb.null)
            return ka.null && !kb.null;
        return numeric ? ka.number < kb.number : ka.text < kb.text;
    };
    if (order == Qt::AscendingOrder)
        std::stable_sort(perm.begin(), perm.end(), less);
    else
        std::stable_sort(perm.begin(), perm.end(), [&](int a, int b) { return less(b, a); });
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRow(m_rows.size());
    std::vector<Row> rows;
    rows.reserve(m_rows.size());
    for (std::size_t i = 0; i < perm.size(); ++i) {
        newRow[static_cast<std::size_t>(perm[i])] = static_cast<int>(i);
        rows.push_back(std::move(m_rows[static_cast<std::size_t>(perm[i])]));
    }
    m_rows = std::move(rows);
    m_rowOfKey.clear();
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        m_rowOfKey.insert(m_rows[i].key, static_cast<int>(i));
    const QModelIndexList persistent = persistentIndexList();
    QModelIndexList moved;
    moved.reserve(persistent.size());
    for (const QModelIndex &p : persistent)
        moved << (p.row() < dataRowCount() ? index(newRow[static_cast<std::size_t>(p.row())], p.column()) : p);
    changePersistentIndexList(persistent, moved);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void GridModel::setAllowAdd(bool on)
{
    if (on == m_allowAdd)
        return;
    const int n = dataRowCount();
    if (on) {
        beginInsertRows({}, n, n);
        m_allowAdd = true;
        endInsertRows();
    } else {
        beginRemoveRows({}, n, n);
        m_allowAdd = false;
        endRemoveRows();
    }
}

void GridModel::setStyleSet(const QString &name, const QColor &back, const QColor &fore)
{
    m_styleSets.insert(name, {back, fore});
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole, Qt::ForegroundRole});
}

std::pair<QColor, QColor> GridModel::styleSet(const QString &name) const
{
    return m_styleSets.value(name);
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || m_loading ? 0 : dataRowCount() + (m_allowAdd ? 1 : 0);
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnCount();
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    const int col = index.column();
    const GridColumn &c = m_columns[static_cast<std::size_t>(col)];
    const bool newRow = row >= dataRowCount();
    switch (role) {
    case Qt::DisplayRole:
        if (newRow || c.style == gsCheckBox)
            return {};
        return cellText(row, col);
    case Qt::EditRole:
        return newRow ? QVariant() : QVariant(cellText(row, col));
    case Qt::CheckStateRole:
        if (c.style == gsCheckBox && !newRow) {
            const lx::Variant v = m_rows[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(col)];
            bool on = false;
            if (!v.isNull() && !v.isEmpty())
                (void)lx::ignoreErrors([&] { on = v.toBool(); });
            return on ? Qt::Checked : Qt::Unchecked;
        }
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(qtAlign(c.alignment));
    case Qt::BackgroundRole: {
        if (!newRow) {
            if (const auto own = cellLockOverride(row, col)) {
                const QColor color = *own ? m_lockedColor : m_unlockedColor;
                if (color.isValid())
                    return color;
            }
        }
        if (!c.styleSet.isEmpty() && m_styleSets.contains(c.styleSet) && m_styleSets.value(c.styleSet).first.isValid())
            return m_styleSets.value(c.styleSet).first;
        return c.backColor.isValid() ? QVariant(c.backColor) : QVariant();
    }
    case Qt::ForegroundRole: {
        if (!c.styleSet.isEmpty() && m_styleSets.contains(c.styleSet) && m_styleSets.value(c.styleSet).second.isValid())
            return m_styleSets.value(c.styleSet).second;
        return c.foreColor.isValid() ? QVariant(c.foreColor) : QVariant();
    }
    case Qt::DecorationRole:
        if (!newRow && m_images) {
            const QString key = cellPicture(row, col);
            if (!key.isEmpty() && m_images->contains(key))
                return QIcon(m_images->pixmap(key));
        }
        return {};
    default:
        return {};
    }
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    const int col = index.column();
    const GridColumn &c = m_columns[static_cast<std::size_t>(col)];
    int row = index.row();
    if (!cellEditable(row, col))
        return false;
    if (role == Qt::CheckStateRole && c.style == gsCheckBox) {
        if (row >= dataRowCount())
            return false;
        setCell(row, col, lx::Variant(value.toInt() == Qt::Checked));
        return true;
    }
    if (role != Qt::EditRole)
        return false;
    QString text = value.toString();
    if (c.caseMode == gcUpper)
        text = text.toUpper();
    else if (c.caseMode == gcLower)
        text = text.toLower();
    if (c.dropDown && !c.valueList.empty()) {
        const bool listed = std::any_of(c.valueList.begin(), c.valueList.end(), [&](const GridValueItem &v) {
            return v.value.toString() == text;
        });
        if (!listed)
            return false;
    }
    if (row >= dataRowCount()) {
        // Typing into the new-row line adds a row before it.
        const int n = dataRowCount();
        beginInsertRows({}, n, n);
        Row r;
        r.key = m_nextKey++;
        r.cells.assign(m_columns.size(), lx::Variant::null());
        m_rowOfKey.insert(r.key, n);
        m_rows.push_back(std::move(r));
        endInsertRows();
        row = n;
    }
    setCell(row, col, text.isEmpty() ? lx::Variant::null() : lx::Variant(text));
    return true;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole && section >= 0 && section < rowCount())
            return section < dataRowCount() ? QVariant(section + 1) : QVariant(QStringLiteral("*"));
        return {};
    }
    if (section < 0 || section >= columnCount())
        return {};
    const GridColumn &c = m_columns[static_cast<std::size_t>(section)];
    switch (role) {
    case Qt::DisplayRole:
        return c.caption;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(qtAlign(c.captionAlignment));
    case Qt::UserRole:
        return c.key;
    default:
        return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const GridColumn &c = m_columns[static_cast<std::size_t>(index.column())];
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (cellEditable(index.row(), index.column()))
        f |= c.style == gsCheckBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

// --- Grid --------------------------------------------------------------------------------------

Grid::Grid(QWidget *parent)
    : QTableView(parent)
    , m_model(new GridModel(this))
{
    setObjectName(QStringLiteral("Grid"));
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setHighlightSections(false);
    // Fixed row heights: the view never measures 100 000 rows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        Q_EMIT HeadClick(col);
        if (!m_sortOnClick)
            return;
        const Qt::SortOrder order = m_model->sortColumn() == col && m_model->sortOrder() == Qt::AscendingOrder
                                        ? Qt::DescendingOrder : Qt::AscendingOrder;
        m_model->sortByColumn(col, order);
        horizontalHeader()->setSortIndicatorShown(true);
        horizontalHeader()->setSortIndicator(col, order);
    });
    connect(m_model, &GridModel::columnsLayoutChanged, this, &Grid::applyColumns);
    connect(m_model, &QAbstractItemModel::modelReset, this, &Grid::applyColumns);
}

Grid::~Grid() = default;

void Grid::applyColumns()
{
    QHeaderView *h = horizontalHeader();
    if (h->count() != m_model->columnCount())
        return;
    for (int i = 0; i < m_model->columnCount(); ++i) {
        const GridColumn &c = m_model->column(i);
        h->setSectionHidden(i, !c.visible);
        h->resizeSection(i, twipsToPixels(c.width));
    }
}

int Grid::currentRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

int Grid::currentColumn() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : -1;
}

void Grid::setCurrentCell(int row, int col)
{
    if (row < 0 || row >= m_model->rowCount() || col < 0 || col >= m_model->columnCount())
        lx::raise(lx::err::SubscriptOutOfRange, QStringLiteral("Cella inesistente: %1, %2").arg(row).arg(col));
    selectionModel()->setCurrentIndex(m_model->index(row, col), QItemSelectionModel::NoUpdate);
}

std::vector<std::pair<int, int>> Grid::selectionRanges() const
{
    std::vector<int> rows;
    for (const QModelIndex &i : selectionModel()->selectedRows())
        if (i.row() < m_model->dataRowCount())
            rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    std::vector<std::pair<int, int>> ranges;
    for (int r : rows) {
        if (!ranges.empty() && ranges.back().second + 1 == r)
            ranges.back().second = r;
        else
            ranges.emplace_back(r, r);
    }
    return ranges;
}

void Grid::selectRows(int first, int last)
{
    if (first < 0 || last < first || last >= m_model->dataRowCount() || m_model->columnCount() == 0)
        lx::raise(lx::err::SubscriptOutOfRange, QStringLiteral("Righe inesistenti: %1-%2").arg(first).arg(last));
    selectionModel()->select(QItemSelection(m_model->index(first, 0), m_model->index(last, m_model->columnCount() - 1)),
                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void Grid::clearSelectionRanges()
{
    selectionModel()->clearSelection();
}

void Grid::clearAll()
{
    m_model->clear();
}

} // namespace lx::widgets
