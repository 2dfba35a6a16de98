#include "platform/widgets/listview.h"

#include "platform/core/error.h"
#include "platform/widgets/imagelist.h"
#include "platform/widgets/twips.h"

#include <QHeaderView>
#include <QIcon>

#include <algorithm>
#include <numeric>
#include <string_view>

namespace lx::widgets {

namespace {

constexpr int ErrIndexOutOfBounds = 35600;

QString lowerKey(const QString &key)
{
    // Most keys are ASCII without capitals: they are their own folded form, shared, not copied.
    for (const QChar ch : key)
        if (ch.unicode() >= 0x80 || (ch.unicode() >= 'A' && ch.unicode() <= 'Z'))
            return key.toCaseFolded();
    return key;
}

// Whether a key could read as a number: only a key whose first non-blank character is a digit,
// a sign, a point or the start of "inf"/"nan" can; most keys start with a letter.
bool mayBeNumber(const QString &key)
{
    for (const QChar ch : key) {
        if (ch.isSpace())
            continue;
        if (ch.isDigit() || ch == QLatin1Char('+') || ch == QLatin1Char('-') || ch == QLatin1Char('.'))
            return true;
        const QChar lower = ch.toLower();
        return lower == QLatin1Char('i') || lower == QLatin1Char('n');
    }
    return false;
}

} // namespace

std::size_t ListModel::KeyHash::operator()(const QString &key) const noexcept
{
    return std::hash<std::u16string_view>{}(std::u16string_view(reinterpret_cast<const char16_t *>(key.utf16()),
                                                                static_cast<std::size_t>(key.size())));
}

ListModel::ListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

ListModel::~ListModel() = default;

void ListModel::checkColumn(int index) const
{
    if (index < 1 || index > columnCount())
        lx::raise(ErrIndexOutOfBounds, QStringLiteral("Indice fuori dai limiti: colonna %1").arg(index));
}

void ListModel::checkItem(int index) const
{
    if (index < 1 || index > itemCount())
        lx::raise(ErrIndexOutOfBounds, QStringLiteral("Indice fuori dai limiti: elemento %1").arg(index));
}

int ListModel::addColumn(const QString &key, const QString &text, int widthTwips, int alignment, int index)
{
    if (!key.isEmpty() && columnIndex(key) > 0)
        lx::raise(ErrKeyNotUnique, QStringLiteral("La chiave non è univoca nell'insieme: %1").arg(key));
    if (index == 0)
        index = columnCount() + 1;
    if (index < 1 || index > columnCount() + 1)
        lx::raise(ErrIndexOutOfBounds, QStringLiteral("Indice fuori dai limiti: colonna %1").arg(index));
    ColumnHeader h;
    h.key = key;
    h.text = text;
    h.width = std::max(0, widthTwips);
    h.alignment = alignment;
    // A new header takes the display position of its index; later ones shift right.
    for (ColumnHeader &c : m_columns)
        if (c.position >= index)
            ++c.position;
    h.position = index;
    if (!m_loading)
        beginInsertColumns({}, index - 1, index - 1);
    m_columns.insert(m_columns.begin() + (index - 1), h);
    // Sub-items stay with their sub-item index, as in the control: nothing moves in the items.
    if (!m_loading)
        endInsertColumns();
    Q_EMIT columnsLayoutChanged();
    return index;
}

const ColumnHeader &ListModel::column(int index) const
{
    checkColumn(index);
    return m_columns[static_cast<std::size_t>(index - 1)];
}

int ListModel::columnIndex(const QString &key) const
{
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].key.compare(key, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i) + 1;
    return 0;
}

void ListModel::setColumnTag(int index, const QString &tag)
{
    checkColumn(index);
    m_columns[static_cast<std::size_t>(index - 1)].tag = tag;
}

void ListModel::setColumnWidth(int index, int widthTwips)
{
    checkColumn(index);
    m_columns[static_cast<std::size_t>(index - 1)].width = std::max(0, widthTwips);
    Q_EMIT columnsLayoutChanged();
}

void ListModel::setColumnIcon(int index, const QString &iconKey)
{
    checkColumn(index);
    m_columns[static_cast<std::size_t>(index - 1)].icon = iconKey;
    Q_EMIT headerDataChanged(Qt::Horizontal, index - 1, index - 1);
}

void ListModel::setColumnPosition(int index, int position)
{
    checkColumn(index);
    if (position < 1 || position > columnCount())
        lx::raise(ErrIndexOutOfBounds, QStringLiteral("Posizione fuori dai limiti: %1").arg(position));
    std::vector<int> order = columnsByPosition();
    order.erase(std::find(order.begin(), order.end(), index));
    order.insert(order.begin() + (position - 1), index);
    for (std::size_t p = 0; p < order.size(); ++p)
        m_columns[static_cast<std::size_t>(order[p] - 1)].position = static_cast<int>(p) + 1;
    Q_EMIT columnsLayoutChanged();
}

std::vector<int> ListModel::columnsByPosition() const
{
    std::vector<int> order(m_columns.size());
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return m_columns[static_cast<std::size_t>(a - 1)].position < m_columns[static_cast<std::size_t>(b - 1)].position;
    });
    return order;
}

void ListModel::clearColumns()
{
    if (m_columns.empty())
        return;
    beginResetModel();
    m_columns.clear();
    endResetModel();
    Q_EMIT columnsLayoutChanged();
}

int ListModel::addItem(const QString &text)
{
    const int row = itemCount();
    if (!m_loading)
        beginInsertRows({}, row, row);
    ListItem it;
    it.text = text;
    m_items.push_back(std::move(it));
    if (!m_loading)
        endInsertRows();
    return row + 1;
}

const ListItem &ListModel::item(int index) const
{
    checkItem(index);
    return m_items[static_cast<std::size_t>(index - 1)];
}

void ListModel::setItemKey(int index, const QString &key)
{
    checkItem(index);
    ListItem &it = m_items[static_cast<std::size_t>(index - 1)];
    QString folded;
    if (!key.isEmpty()) {
        if (mayBeNumber(key)) {
            bool number = false;
            (void)key.trimmed().toDouble(&number);
            if (number)
                lx::raise(ErrInvalidKey, QStringLiteral("Chiave non valida: %1").arg(key));
        }
        folded = lowerKey(key);
        const auto found = m_keys.find(folded);
        if (found != m_keys.end() && found->second != index - 1)
            lx::raise(ErrKeyNotUnique, QStringLiteral("La chiave non è univoca nell'insieme: %1").arg(key));
    }
    if (!it.key.isEmpty())
        m_keys.erase(lowerKey(it.key));
    it.key = key;
    if (!key.isEmpty())
        m_keys.insert_or_assign(std::move(folded), index - 1);
}

int ListModel::itemIndex(const QString &key) const
{
    const auto found = m_keys.find(lowerKey(key));
    return found == m_keys.end() ? 0 : found->second + 1;
}

void ListModel::setItemText(int index, const QString &text)
{
    checkItem(index);
    m_items[static_cast<std::size_t>(index - 1)].text = text;
    if (!m_loading && columnCount() > 0)
        Q_EMIT dataChanged(this->index(index - 1, 0), this->index(index - 1, 0));
}

void ListModel::setItemIcons(int index, const QString &icon, const QString &smallIcon)
{
    checkItem(index);
    ListItem &it = m_items[static_cast<std::size_t>(index - 1)];
    it.icon = icon;
    it.smallIcon = smallIcon;
    if (!m_loading && columnCount() > 0)
        Q_EMIT dataChanged(this->index(index - 1, 0), this->index(index - 1, 0), {Qt::DecorationRole});
}

void ListModel::setItemChecked(int index, bool checked)
{
    checkItem(index);
    m_items[static_cast<std::size_t>(index - 1)].checked = checked;
    if (!m_loading && columnCount() > 0)
        Q_EMIT dataChanged(this->index(index - 1, 0), this->index(index - 1, 0), {Qt::CheckStateRole});
}

void ListModel::setSubItem(int index, int sub, const QString &text, const QString &iconKey)
{
    checkItem(index);
    if (sub < 1 || sub >= columnCount())
        lx::raise(ErrIndexOutOfBounds, QStringLiteral("Indice fuori dai limiti: sottoelemento %1").arg(sub));
    ListItem &it = m_items[static_cast<std::size_t>(index - 1)];
    if (it.subItems.size() < sub) {
        // Sized for every column at once: a load fills the sub-items in order.
        it.subItems.resize(columnCount() - 1);
    }
    it.subItems[sub - 1] = text;
    // Icon keys are held only once a sub-item has one: most lists show none.
    if (!iconKey.isEmpty() && it.subIcons.size() < sub)
        it.subIcons.resize(columnCount() - 1);
    if (sub <= it.subIcons.size())
        it.subIcons[sub - 1] = iconKey;
    if (!m_loading)
        Q_EMIT dataChanged(this->index(index - 1, sub), this->index(index - 1, sub));
}

QString ListModel::cellText(int index, int column) const
{
    const ListItem &it = item(index);
    checkColumn(column);
    if (column == 1)
        return it.text;
    return column - 1 <= it.subItems.size() ? it.subItems.at(column - 2) : QString();
}

void ListModel::clearItems()
{
    beginResetModel();
    m_items.clear();
    m_keys.clear();
    endResetModel();
}

void ListModel::beginLoad()
{
    if (m_loading)
        return;
    beginResetModel();
    m_loading = true;
}

void ListModel::endLoad()
{
    if (!m_loading)
        return;
    m_loading = false;
    endResetModel();
    if (m_sorted)
        applySort();
}

void ListModel::setSorted(bool on)
{
    m_sorted = on;
    if (on)
        applySort();
}

void ListModel::setSortKey(int key)
{
    m_sortKey = std::max(0, key);
    if (m_sorted)
        applySort();
}

void ListModel::setSortOrder(int order)
{
    m_sortOrder = order == lvwDescending ? lvwDescending : lvwAscending;
    if (m_sorted)
        applySort();
}

void ListModel::applySort()
{
    if (m_loading || m_items.size() < 2)
        return;
    const int key = m_sortKey;
    auto textOf = [key](const ListItem &it) -> const QString & {
        static const QString none;
        if (key == 0)
            return it.text;
        return key <= it.subItems.size() ? it.subItems.at(key - 1) : none;
    };
    std::vector<int> order(m_items.size());
    std::iota(order.begin(), order.end(), 0);
    const bool descending = m_sortOrder == lvwDescending;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = QString::compare(textOf(m_items[static_cast<std::size_t>(a)]),
                                       textOf(m_items[static_cast<std::size_t>(b)]), Qt::CaseInsensitive);
        return descending ? c > 0 : c < 0;
    });
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRow(m_items.size());
    std::vector<ListItem> sortedItems;
    sortedItems.reserve(m_items.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        newRow[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
        sortedItems.push_back(std::move(m_items[static_cast<std::size_t>(order[i])]));
    }
    m_items = std::move(sortedItems);
    const QModelIndexList persistent = persistentIndexList();
    QModelIndexList moved;
    moved.reserve(persistent.size());
    for (const QModelIndex &p : persistent)
        moved << index(newRow[static_cast<std::size_t>(p.row())], p.column());
    changePersistentIndexList(persistent, moved);
    rebuildKeys();
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ListModel::rebuildKeys()
{
    m_keys.clear();
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (!m_items[i].key.isEmpty())
            m_keys.insert_or_assign(lowerKey(m_items[i].key), static_cast<int>(i));
}

void ListModel::setCheckboxes(bool on)
{
    beginResetModel();
    m_checkboxes = on;
    endResetModel();
}

int ListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || m_loading ? 0 : itemCount();
}

int ListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnCount();
}

QVariant ListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ListItem &it = m_items[static_cast<std::size_t>(index.row())];
    const int col = index.column();
    switch (role) {
    case Qt::DisplayRole:
        if (col == 0)
            return it.text;
        return col <= it.subItems.size() ? it.subItems.at(col - 1) : QString();
    case Qt::DecorationRole: {
        if (col == 0) {
            ImageList *list = m_smallIcons ? m_smallIcons : m_icons;
            if (list && !it.smallIcon.isEmpty() && list->contains(it.smallIcon))
                return QIcon(list->pixmap(it.smallIcon));
        } else if (m_smallIcons && col <= it.subIcons.size() && !it.subIcons.at(col - 1).isEmpty()
                   && m_smallIcons->contains(it.subIcons.at(col - 1))) {
            return QIcon(m_smallIcons->pixmap(it.subIcons.at(col - 1)));
        }
        return {};
    }
    case Qt::CheckStateRole:
        if (col == 0 && m_checkboxes)
            return it.checked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole: {
        const int a = m_columns[static_cast<std::size_t>(col)].alignment;
        return QVariant::fromValue(Qt::Alignment((a == lvwColumnRight ? Qt::AlignRight : a == lvwColumnCenter ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    case Qt::UserRole:
        return it.key;
    default:
        return {};
    }
}

bool ListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    if (role == Qt::CheckStateRole && index.column() == 0 && m_checkboxes) {
        m_items[static_cast<std::size_t>(index.row())].checked = value.toInt() == Qt::Checked;
        Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
        Q_EMIT itemCheck(index.row() + 1);
        return true;
    }
    return false;
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const ColumnHeader &h = m_columns[static_cast<std::size_t>(section)];
    switch (role) {
    case Qt::DisplayRole:
        return h.text;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment((h.alignment == lvwColumnRight ? Qt::AlignRight : h.alignment == lvwColumnCenter ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter));
    case Qt::DecorationRole:
        if (m_headerIcons && !h.icon.isEmpty() && m_headerIcons->contains(h.icon))
            return QIcon(m_headerIcons->pixmap(h.icon));
        return {};
    case Qt::UserRole:
        return h.key;
    default:
        return {};
    }
}

Qt::ItemFlags ListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (m_checkboxes && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

// --- ListView ----------------------------------------------------------------------------------

ListView::ListView(QWidget *parent)
    : QTreeView(parent)
    , m_model(new ListModel(this))
{
    setObjectName(QStringLiteral("ListView"));
    setModel(m_model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setSectionsMovable(true);
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(true);
    header()->setMinimumSectionSize(0);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int logical) { Q_EMIT ColumnClick(logical + 1); });
    connect(m_model, &ListModel::columnsLayoutChanged, this, &ListView::applyColumns);
    connect(m_model, &QAbstractItemModel::modelReset, this, &ListView::applyColumns);
    connect(m_model, &QAbstractItemModel::columnsInserted, this, &ListView::applyColumns);
}

ListView::~ListView() = default;

void ListView::applyColumns()
{
    QHeaderView *h = header();
    const int n = m_model->columnCount();
    if (h->count() != n)
        return;
    for (int i = 1; i <= n; ++i) {
        const ColumnHeader &c = m_model->column(i);
        h->setSectionHidden(i - 1, c.width == 0);
        if (c.width > 0)
            h->resizeSection(i - 1, twipsToPixels(c.width));
    }
    const std::vector<int> order = m_model->columnsByPosition();
    for (std::size_t p = 0; p < order.size(); ++p) {
        const int from = h->visualIndex(order[p] - 1);
        if (from != static_cast<int>(p))
            h->moveSection(from, static_cast<int>(p));
    }
}

void ListView::setMultiSelect(bool on)
{
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

int ListView::selectedCount() const
{
    return static_cast<int>(selectionModel()->selectedRows().size());
}

std::vector<int> ListView::selectedItems() const
{
    std::vector<int> rows;
    const QModelIndexList sel = selectionModel()->selectedRows();
    rows.reserve(static_cast<std::size_t>(sel.size()));
    for (const QModelIndex &i : sel)
        rows.push_back(i.row() + 1);
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool ListView::isSelected(int index) const
{
    return index >= 1 && index <= m_model->itemCount() && selectionModel()->isRowSelected(index - 1, {});
}

void ListView::setSelected(int index, bool on)
{
    (void)m_model->item(index);
    if (selectionMode() == QAbstractItemView::SingleSelection && on)
        selectionModel()->clearSelection();
    selectionModel()->select(m_model->index(index - 1, 0),
                             (on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows);
    if (on)
        selectionModel()->setCurrentIndex(m_model->index(index - 1, 0), QItemSelectionModel::NoUpdate);
}

int ListView::selectedItem() const
{
    const QModelIndex cur = selectionModel()->currentIndex();
    if (cur.isValid() && selectionModel()->isRowSelected(cur.row(), {}))
        return cur.row() + 1;
    const std::vector<int> rows = selectedItems();
    return rows.empty() ? 0 : rows.front();
}

void ListView::setSelectedItem(int index)
{
    (void)m_model->item(index);
    selectionModel()->setCurrentIndex(m_model->index(index - 1, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ListView::clearAll()
{
    m_model->clearItems();
    m_model->clearColumns();
}

} // namespace lx::widgets
