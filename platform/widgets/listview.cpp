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

// Makes an item's text that ends its key a view of that end of the key's buffer, so that the
// two hold one string: a load keys each item with a prefix and its text. The key's terminator
// ends the text too. Keys without a buffer of their own (raw data, literals) are left alone.
void shareTextWithKey(ListItem &it)
{
    const qsizetype n = it.text.size();
    const qsizetype k = it.key.size();
    if (n == 0 || k < n || it.text.constData() == it.key.constData() + (k - n))
        return;
    QString::DataPointer d = it.key.data_ptr();  // one more reference to the key's buffer
    if (!d.d_ptr() || QStringView(it.key).sliced(k - n) != QStringView(it.text))
        return;
    d.setBegin(d.data() + (k - n));
    d.size = n;
    it.text = QString(std::move(d));
}

} // namespace

// --- item keys -----------------------------------------------------------------------------------

namespace {

constexpr std::uint64_t RowMask = 0xffffffffu;

constexpr std::uint32_t FnvOffset = 2166136261u;
constexpr std::uint32_t FnvPrime = 16777619u;

// The final mix of MurmurHash3, so that the low bits (the table position) depend on every unit.
std::uint32_t finalMix(std::uint32_t h)
{
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

// FNV-1a over UTF-16 units, then the final mix.
std::uint32_t hashUnits(QStringView units)
{
    std::uint32_t h = FnvOffset;
    for (const QChar ch : units) {
        h ^= ch.unicode();
        h *= FnvPrime;
    }
    return finalMix(h);
}

} // namespace

std::uint32_t ListModel::keyHash(const QString &key)
{
    // The hash of the case-folded key; ASCII keys are folded on the way, without a copy.
    std::uint32_t h = FnvOffset;
    for (const QChar ch : key) {
        char16_t u = ch.unicode();
        if (u >= 0x80)
            return hashUnits(key.toCaseFolded());
        if (u >= 'A' && u <= 'Z')
            u = static_cast<char16_t>(u + ('a' - 'A'));
        h ^= u;
        h *= FnvPrime;
    }
    return finalMix(h);
}

std::size_t ListModel::findKeySlot(const QString &key, std::uint32_t hash) const
{
    if (m_keySlots.empty())
        return 0;
    const std::size_t mask = m_keySlots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::uint64_t slot = m_keySlots[i];
        if (slot == 0)
            return m_keySlots.size();
        if (static_cast<std::uint32_t>(slot >> 32) == hash
            && m_items[static_cast<std::size_t>((slot & RowMask) - 1)].key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
}

void ListModel::insertKey(std::uint32_t hash, int row)
{
    // At most half full, so that probes stay short; the table doubles, reusing the hashes held.
    if ((m_keyCount + 1) * 2 > m_keySlots.size()) {
        std::vector<std::uint64_t> old = std::move(m_keySlots);
        m_keySlots.assign(std::max<std::size_t>(16, old.size() * 2), 0);
        const std::size_t mask = m_keySlots.size() - 1;
        for (const std::uint64_t slot : old) {
            if (slot == 0)
                continue;
            std::size_t i = static_cast<std::uint32_t>(slot >> 32) & mask;
            while (m_keySlots[i] != 0)
                i = (i + 1) & mask;
            m_keySlots[i] = slot;
        }
    }
    const std::size_t mask = m_keySlots.size() - 1;
    std::size_t i = hash & mask;
    while (m_keySlots[i] != 0)
        i = (i + 1) & mask;
    m_keySlots[i] = (static_cast<std::uint64_t>(hash) << 32) | static_cast<std::uint64_t>(row + 1);
    ++m_keyCount;
}

void ListModel::eraseKeySlot(std::size_t slot)
{
    // Backward-shift deletion: the entries after the hole that probed past it move up, so that
    // no probe stops early at the hole.
    const std::size_t mask = m_keySlots.size() - 1;
    std::size_t hole = slot;
    for (std::size_t i = (slot + 1) & mask; m_keySlots[i] != 0; i = (i + 1) & mask) {
        const std::size_t home = static_cast<std::uint32_t>(m_keySlots[i] >> 32) & mask;
        // The entry may fill the hole when its home is not in the cyclic range (hole, i].
        const bool homeAfterHole = hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
        if (!homeAfterHole) {
            m_keySlots[hole] = m_keySlots[i];
            hole = i;
        }
    }
    m_keySlots[hole] = 0;
    --m_keyCount;
}

void ListModel::clearKeys()
{
    m_keySlots.clear();
    m_keyCount = 0;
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
    m_items.append()->text = text;
    // Room for every sub-item of the columns there are: a load fills them in order.
    m_subCount = std::max(m_subCount, columnCount() - 1);
    holdCells(0);
    (void)m_cells.append();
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
    std::uint32_t hash = 0;
    if (!key.isEmpty()) {
        if (mayBeNumber(key)) {
            bool number = false;
            (void)key.trimmed().toDouble(&number);
            if (number)
                lx::raise(ErrInvalidKey, QStringLiteral("Chiave non valida: %1").arg(key));
        }
        // The same characters as the expected key, not merely the same buffer: texts may view
        // different parts of one buffer.
        const bool expected = key.constData() == m_expectedKey.constData() && key.size() == m_expectedKey.size();
        hash = expected ? m_expectedHash : keyHash(key);
        const std::size_t found = findKeySlot(key, hash);
        if (found < m_keySlots.size() && static_cast<int>(m_keySlots[found] & RowMask) != index)
            lx::raise(ErrKeyNotUnique, QStringLiteral("La chiave non è univoca nell'insieme: %1").arg(key));
    }
    if (!it.key.isEmpty()) {
        const std::size_t old = findKeySlot(it.key, keyHash(it.key));
        if (old < m_keySlots.size())
            eraseKeySlot(old);
    }
    it.key = key;
    if (!key.isEmpty()) {
        insertKey(hash, index - 1);
        shareTextWithKey(it);
    }
}

void ListModel::expectKey(const QString &key) const
{
    // A load checks one new key per item against a table of hundreds of thousands: the slot it
    // probes is almost never in the cache.
    m_expectedKey = key;
    m_expectedHash = keyHash(key);
    if (!m_keySlots.empty())
        __builtin_prefetch(&m_keySlots[m_expectedHash & (m_keySlots.size() - 1)]);
}

int ListModel::itemIndex(const QString &key) const
{
    const std::size_t found = findKeySlot(key, keyHash(key));
    return found < m_keySlots.size() ? static_cast<int>(m_keySlots[found] & RowMask) : 0;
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

void ListModel::checkSubItem(int sub) const
{
    if (sub < 1 || sub >= columnCount())
        lx::raise(ErrIndexOutOfBounds, QStringLiteral("Indice fuori dai limiti: sottoelemento %1").arg(sub));
}

int ListModel::heldStride() const
{
    int n = m_subCount;
    while (n > 0 && static_cast<std::size_t>(n) <= m_formats.size() && m_formats[static_cast<std::size_t>(n - 1)].valueOf > 0)
        --n;
    return std::max(1, n);
}

void ListModel::holdCells(int sub)
{
    // Growing moves every row: done once per column that needs it, not once per cell.
    const int want = std::max(sub, heldStride());
    if (m_cells.stride() < want)
        m_cells.setStride(want);
}

lx::Variant &ListModel::subCell(int row, int sub)
{
    // Columns added after the items: every row makes room.
    if (m_subCount < sub)
        m_subCount = std::max(sub, columnCount() - 1);
    holdCells(sub);
    return m_cells.row(static_cast<std::size_t>(row))[sub - 1];
}

void ListModel::setSubIcon(ListItem &it, int sub, const QString &iconKey)
{
    // Icon keys are held only once a sub-item has one: most lists show none.
    if (!iconKey.isEmpty() && it.subIcons.size() < sub)
        it.subIcons.resize(columnCount() - 1);
    if (sub <= it.subIcons.size())
        it.subIcons[sub - 1] = iconKey;
}

void ListModel::setSubItem(int index, int sub, const QString &text, const QString &iconKey)
{
    setSubItemValue(index, sub, lx::Variant(text), iconKey);
}

void ListModel::fixDependents(std::size_t row, int sub)
{
    for (std::size_t d = 0; d < m_formats.size(); ++d) {
        if (m_formats[d].valueOf != sub || d >= static_cast<std::size_t>(m_subCount))
            continue;
        // The cell gets a text of its own: every row holds it from now on.
        holdCells(static_cast<int>(d) + 1);
        lx::Variant &cell = m_cells.row(row)[d];
        if (cell.isEmpty())
            cell = lx::Variant(subText(static_cast<int>(row), static_cast<int>(d) + 1));
    }
}

void ListModel::setSubItemValue(int index, int sub, lx::Variant value, const QString &iconKey)
{
    checkItem(index);
    checkSubItem(sub);
    (void)subCell(index - 1, sub);
    fixDependents(static_cast<std::size_t>(index - 1), sub);  // may make room, moving the rows
    subCell(index - 1, sub) = std::move(value);
    setSubIcon(m_items[static_cast<std::size_t>(index - 1)], sub, iconKey);
    if (!m_loading)
        Q_EMIT dataChanged(this->index(index - 1, sub), this->index(index - 1, sub));
}

void ListModel::setSubItemValues(int index, std::span<lx::Variant> values, const QStringList &iconKeys)
{
    checkItem(index);
    if (values.empty())
        return;
    const int last = static_cast<int>(values.size());
    checkSubItem(last);
    if (m_subCount < last)
        m_subCount = std::max(last, columnCount() - 1);
    // Sub-items past the values that take theirs from one of them keep their texts.
    for (std::size_t d = static_cast<std::size_t>(last); d < m_formats.size(); ++d)
        if (m_formats[d].valueOf > 0 && m_formats[d].valueOf <= last)
            fixDependents(static_cast<std::size_t>(index - 1), m_formats[d].valueOf);
    // Empty values past the cells held change nothing (those cells are Empty): the sort cells
    // of a load that write their shown column's value take no room.
    int keep = last;
    while (keep > m_cells.stride() && values[static_cast<std::size_t>(keep - 1)].isEmpty())
        --keep;
    holdCells(keep);
    std::move(values.begin(), values.begin() + keep, m_cells.row(static_cast<std::size_t>(index - 1)));
    ListItem &it = m_items[static_cast<std::size_t>(index - 1)];
    if (!iconKeys.isEmpty() || !it.subIcons.isEmpty())
        for (int sub = 1; sub <= last; ++sub)
            setSubIcon(it, sub, sub <= iconKeys.size() ? iconKeys.at(sub - 1) : QString());
    if (!m_loading)
        Q_EMIT dataChanged(this->index(index - 1, 1), this->index(index - 1, last));
}

void ListModel::setSubItemFormat(int sub, const QString &id, TextFunction textOf, int valueOf)
{
    if (sub < 1 || valueOf < 0 || valueOf == sub)
        lx::raise(ErrIndexOutOfBounds, QStringLiteral("Indice fuori dai limiti: sottoelemento %1").arg(sub));
    if (m_formats.size() < static_cast<std::size_t>(sub))
        m_formats.resize(static_cast<std::size_t>(sub));
    {
        const SubFormat &f = m_formats[static_cast<std::size_t>(sub - 1)];
        if (f.textOf && f.id == id && f.valueOf == valueOf)
            return;
    }
    // The cells held keep the texts they were shown with: first those that write this
    // sub-item's value, then its own.
    if (sub <= m_subCount && m_cells.size() > 0) {
        // A cell writing another's value takes its text: the rows hold it from now on.
        if (m_formats[static_cast<std::size_t>(sub - 1)].valueOf > 0)
            holdCells(sub);
        for (std::size_t row = 0; row < m_cells.size(); ++row) {
            fixDependents(row, sub);
            if (sub > m_cells.stride())
                continue;
            lx::Variant &v = m_cells.row(row)[sub - 1];
            if (!v.isString() && (!v.isEmpty() || m_formats[static_cast<std::size_t>(sub - 1)].valueOf > 0))
                v = lx::Variant(subText(static_cast<int>(row), sub));
        }
    }
    SubFormat &f = m_formats[static_cast<std::size_t>(sub - 1)];
    f.id = id;
    f.textOf = std::move(textOf);
    f.valueOf = valueOf;
}

QString ListModel::subText(int row, int sub) const
{
    if (sub > m_subCount)
        return QString();
    static const lx::Variant notHeld;  // a cell past those held is Empty
    const int held = m_cells.stride();
    const lx::Variant *cells = m_cells.row(static_cast<std::size_t>(row));
    const lx::Variant *value = sub <= held ? &cells[sub - 1] : &notHeld;
    if (value->isString())
        return value->toString();
    if (value->isEmpty()) {
        // A cell without a value of its own writes the one it shares, if that is no text.
        const int from = static_cast<std::size_t>(sub) <= m_formats.size() ? m_formats[static_cast<std::size_t>(sub - 1)].valueOf : 0;
        if (from <= 0 || from > held || cells[from - 1].isString() || cells[from - 1].isEmpty())
            return QString();
        value = &cells[from - 1];
    }
    const lx::Variant &v = *value;
    // Read while painting or sorting: no failure may leave here; a value that has no text shows
    // none.
    try {
        if (static_cast<std::size_t>(sub) <= m_formats.size() && m_formats[static_cast<std::size_t>(sub - 1)].textOf)
            return m_formats[static_cast<std::size_t>(sub - 1)].textOf(v);
        return v.isNull() ? QString() : v.toString();
    } catch (...) {
        return QString();
    }
}

QString ListModel::cellText(int index, int column) const
{
    const ListItem &it = item(index);
    checkColumn(column);
    if (column == 1)
        return it.text;
    return subText(index - 1, column - 1);
}

void ListModel::clearItems()
{
    beginResetModel();
    m_items.clear();
    m_cells.clear();
    clearKeys();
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
    const std::size_t n = m_items.size();
    // The sort texts once per item, not once per comparison: values are formatted on demand.
    // An ASCII text is also kept lower-cased: two of them compare without case as their lower
    // cases compare with it, which is several times faster (sort texts of numbers and dates,
    // codes and most names are ASCII).
    std::vector<QString> texts(n);
    std::vector<char> ascii(n);
    for (std::size_t i = 0; i < n; ++i) {
        QString t = key == 0 ? m_items[i].text : subText(static_cast<int>(i), key);
        bool plain = true;
        bool upper = false;
        for (const QChar ch : std::as_const(t)) {
            plain = plain && ch.unicode() < 0x80;
            upper = upper || (ch.unicode() >= 'A' && ch.unicode() <= 'Z');
        }
        ascii[i] = plain;
        texts[i] = plain && upper ? t.toLower() : std::move(t);
    }
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    const bool descending = m_sortOrder == lvwDescending;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const std::size_t i = static_cast<std::size_t>(a);
        const std::size_t j = static_cast<std::size_t>(b);
        const int c = QString::compare(texts[i], texts[j], ascii[i] && ascii[j] ? Qt::CaseSensitive : Qt::CaseInsensitive);
        return descending ? c > 0 : c < 0;
    });
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRow(n);
    for (std::size_t i = 0; i < n; ++i)
        newRow[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
    m_items.permute(order);
    m_cells.permute(order);
    // The keys stay where they are in the table; only their rows change.
    for (std::uint64_t &slot : m_keySlots)
        if (slot != 0)
            slot = (slot & ~RowMask) | static_cast<std::uint64_t>(newRow[static_cast<std::size_t>((slot & RowMask) - 1)] + 1);
    const QModelIndexList persistent = persistentIndexList();
    QModelIndexList moved;
    moved.reserve(persistent.size());
    for (const QModelIndex &p : persistent)
        moved << index(newRow[static_cast<std::size_t>(p.row())], p.column());
    changePersistentIndexList(persistent, moved);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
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
        return subText(index.row(), col);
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
