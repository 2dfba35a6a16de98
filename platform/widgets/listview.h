// ListView: the report view of the common controls over Qt's model/view. Columns (headers) with
// keys, texts, widths in twips, alignment, tags and display positions; items with keys, texts,
// sub-items, icons per item and per cell, check marks; sorting by a column's text; selection.
// The data lives in ListModel, which holds any number of items without a widget per cell.
#pragma once

#include "platform/core/variant.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QTreeView>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace lx::widgets {

class ImageList;

enum ListAlignment : int { lvwColumnLeft = 0, lvwColumnRight = 1, lvwColumnCenter = 2 };
enum ListSortOrder : int { lvwAscending = 0, lvwDescending = 1 };

struct ColumnHeader
{
    QString key;
    QString text;
    int width = 0;        // twips
    int alignment = lvwColumnLeft;
    QString tag;
    int position = 0;     // 1-based display position
    QString icon;         // header image key (column-header image list), empty: none
};

struct ListItem
{
    QString key;
    QString text;
    QString icon;         // large icon key
    QString smallIcon;    // small icon key
    bool checked = false;
    QStringList subIcons;     // report icon key of sub-item i (1-based) at subIcons[i - 1]; empty when none has one
};

namespace detail {

// Rows of `stride` elements each, kept in blocks of 2^Shift rows that never move: adding a row
// neither copies nor moves the rows already held, and no row is an allocation of its own.
template <typename T, int Shift>
class RowBlocks
{
public:
    static constexpr std::size_t BlockRows = std::size_t(1) << Shift;

    [[nodiscard]] std::size_t size() const { return m_rows; }
    [[nodiscard]] int stride() const { return m_stride; }
    [[nodiscard]] T *row(std::size_t r) { return m_blocks[r >> Shift].get() + (r & (BlockRows - 1)) * std::size_t(m_stride); }
    [[nodiscard]] const T *row(std::size_t r) const
    {
        return m_blocks[r >> Shift].get() + (r & (BlockRows - 1)) * std::size_t(m_stride);
    }
    [[nodiscard]] T &operator[](std::size_t r) { return *row(r); }
    [[nodiscard]] const T &operator[](std::size_t r) const { return *row(r); }

    // Appends a row of default values; returns its first element.
    T *append()
    {
        if ((m_rows >> Shift) == m_blocks.size())
            m_blocks.push_back(std::make_unique<T[]>(BlockRows * std::size_t(m_stride)));
        return row(m_rows++);
    }
    void clear()
    {
        m_blocks.clear();
        m_rows = 0;
    }
    // Changes the row length, keeping the first min(old, new) elements of each row.
    void setStride(int stride)
    {
        if (stride == m_stride)
            return;
        RowBlocks other;
        other.m_stride = stride;
        const std::size_t keep = std::size_t(std::min(stride, m_stride));
        for (std::size_t r = 0; r < m_rows; ++r)
            std::move(row(r), row(r) + keep, other.append());
        *this = std::move(other);
    }
    // Reorders the rows: row i becomes the old row order[i].
    void permute(const std::vector<int> &order)
    {
        RowBlocks other;
        other.m_stride = m_stride;
        for (const int from : order)
            std::move(row(std::size_t(from)), row(std::size_t(from)) + m_stride, other.append());
        *this = std::move(other);
    }

private:
    std::vector<std::unique_ptr<T[]>> m_blocks;
    std::size_t m_rows = 0;
    int m_stride = 1;
};

} // namespace detail

// The items and headers of a list view. Items and headers are 1-based, as the control counts.
class ListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ListModel(QObject *parent = nullptr);
    ~ListModel() override;

    // --- headers ---
    // Adds a header at the 1-based index (count + 1 when 0); a key already used is error 35602.
    // Returns the new header's index.
    int addColumn(const QString &key, const QString &text, int widthTwips, int alignment = lvwColumnLeft,
                  int index = 0);
    [[nodiscard]] int columnCount() const { return static_cast<int>(m_columns.size()); }
    // The header at a 1-based index; error 35600 (index out of bounds) when missing.
    [[nodiscard]] const ColumnHeader &column(int index) const;
    // 1-based index of the header with the key (compared without case), 0 when none.
    [[nodiscard]] int columnIndex(const QString &key) const;
    void setColumnTag(int index, const QString &tag);
    void setColumnWidth(int index, int widthTwips);
    void setColumnIcon(int index, const QString &iconKey);
    // Moves a header to a display position (1-based); the others shift, indexes stay.
    void setColumnPosition(int index, int position);
    // 1-based header indexes in display order.
    [[nodiscard]] std::vector<int> columnsByPosition() const;
    void clearColumns();

    // --- items ---
    // Appends an item with the text; returns its 1-based index.
    int addItem(const QString &text);
    [[nodiscard]] int itemCount() const { return static_cast<int>(m_items.size()); }
    [[nodiscard]] const ListItem &item(int index) const;
    // Assigns a key: a key used by another item is error 35602; an empty text or a pure number
    // is error 35603 (keys are never numbers, so that a key never reads as an index).
    void setItemKey(int index, const QString &key);
    // 1-based index of the item with the key (compared without case), 0 when none.
    [[nodiscard]] int itemIndex(const QString &key) const;
    // A hint that an item is about to get the key: the key's place in the key table is brought
    // into the cache while the caller does other work. Changes nothing.
    void expectKey(const QString &key) const;
    void setItemText(int index, const QString &text);
    void setItemIcons(int index, const QString &icon, const QString &smallIcon);
    void setItemChecked(int index, bool checked);
    // Sets sub-item sub (1-based) of an item, with its report icon key.
    void setSubItem(int index, int sub, const QString &text, const QString &iconKey = {});
    // Sets sub-item sub to a value that the sub-item's text function (setSubItemFormat) turns
    // into its text whenever the text is read: a load keeps numbers and dates as they are and
    // formats only what is shown. A text value is the sub-item's text as it is; Empty is no
    // text. The text function must not fail on the values given to it.
    void setSubItemValue(int index, int sub, lx::Variant value, const QString &iconKey = {});
    // Sets sub-items 1 to values.size() of an item at once, as setSubItemValue one by one
    // (values[i] is sub-item i + 1, iconKeys[i] its icon key; no icon keys: none). The values
    // are moved out of the span. Error 35600 when there are more values than sub-items.
    void setSubItemValues(int index, std::span<lx::Variant> values, const QStringList &iconKeys = {});
    // How the values of sub-item sub read as text; the id names the function. With valueOf, the
    // sub-item writes the value of that other sub-item wherever it holds Empty itself (a hidden
    // sort column writing the number of its shown column, held once). Giving another id or
    // valueOf first writes the values already held as the texts they were shown with, so that
    // each item keeps its text; so does setting a sub-item another one writes the value of.
    // Without a function a value reads as its plain text.
    using TextFunction = std::function<QString(const lx::Variant &)>;
    void setSubItemFormat(int sub, const QString &id, TextFunction textOf, int valueOf = 0);
    // Text of a cell: column 1 is the item's text, column c is sub-item c - 1.
    [[nodiscard]] QString cellText(int index, int column) const;
    void clearItems();

    // Loading many items: one reset instead of one insertion per item.
    void beginLoad();
    void endLoad();

    // --- sorting ---
    [[nodiscard]] bool sorted() const { return m_sorted; }
    [[nodiscard]] int sortKey() const { return m_sortKey; }
    [[nodiscard]] int sortOrder() const { return m_sortOrder; }
    void setSorted(bool on);
    void setSortKey(int key);
    void setSortOrder(int order);

    // --- images ---
    void setIcons(ImageList *icons) { m_icons = icons; }
    void setSmallIcons(ImageList *icons) { m_smallIcons = icons; }
    void setColumnHeaderIcons(ImageList *icons) { m_headerIcons = icons; }
    [[nodiscard]] ImageList *icons() const { return m_icons; }
    [[nodiscard]] ImageList *smallIcons() const { return m_smallIcons; }
    [[nodiscard]] ImageList *columnHeaderIcons() const { return m_headerIcons; }
    void setCheckboxes(bool on);
    [[nodiscard]] bool checkboxes() const { return m_checkboxes; }

    // QAbstractItemModel
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

Q_SIGNALS:
    // Header widths, positions or icons changed (the view re-applies them).
    void columnsLayoutChanged();
    // The user changed an item's check mark (1-based index).
    void itemCheck(int index);

private:
    struct SubFormat
    {
        QString id;
        TextFunction textOf;
        int valueOf = 0;
    };
    void checkItem(int index) const;
    void checkColumn(int index) const;
    void checkSubItem(int sub) const;
    // The sub-item's slot of a 0-based row, made room for.
    lx::Variant &subCell(int row, int sub);
    // The cells each row holds: the sub-items up to the last one that does not take its value
    // from another (at least 1). Trailing sort columns that write a shown column's value hold
    // nothing until one of their cells gets a value of its own.
    [[nodiscard]] int heldStride() const;
    // Makes every row hold at least `sub` cells (and heldStride()).
    void holdCells(int sub);
    // Text of sub-item sub (1-based) of a 0-based row.
    [[nodiscard]] QString subText(int row, int sub) const;
    // Writes as texts the cells of a 0-based row that take their value from sub-item sub.
    void fixDependents(std::size_t row, int sub);
    void setSubIcon(ListItem &it, int sub, const QString &iconKey);
    void applySort();

    // The item keys, compared without case: an open-addressing table (linear probing) of rows,
    // each slot holding the folded key's hash in its high half and the row + 1 in its low half
    // (0: empty). A load inserts one key per item without allocating; a sort renumbers the rows
    // in place.
    [[nodiscard]] static std::uint32_t keyHash(const QString &key);
    [[nodiscard]] std::size_t findKeySlot(const QString &key, std::uint32_t hash) const;  // npos-like: size()
    void insertKey(std::uint32_t hash, int row);
    void eraseKeySlot(std::size_t slot);
    void clearKeys();

    std::vector<ColumnHeader> m_columns;
    detail::RowBlocks<ListItem, 8> m_items;
    // Sub-item values of each item, beside m_items: row r holds sub-items 1 to m_subCount (one
    // per column after the first when the item was added; Empty where not set). Only the first
    // m_cells.stride() of them are stored: the others are Empty.
    detail::RowBlocks<lx::Variant, 6> m_cells;
    int m_subCount = 0;
    std::vector<SubFormat> m_formats;  // [sub - 1]
    std::vector<std::uint64_t> m_keySlots;
    std::size_t m_keyCount = 0;
    mutable QString m_expectedKey;          // the key of the last expectKey, with its hash
    mutable std::uint32_t m_expectedHash = 0;
    bool m_loading = false;
    bool m_sorted = false;
    int m_sortKey = 0;
    int m_sortOrder = lvwAscending;
    bool m_checkboxes = false;
    ImageList *m_icons = nullptr;
    ImageList *m_smallIcons = nullptr;
    ImageList *m_headerIcons = nullptr;
};

class ListView : public QTreeView
{
    Q_OBJECT
public:
    explicit ListView(QWidget *parent = nullptr);
    ~ListView() override;

    [[nodiscard]] ListModel &items() { return *m_model; }
    [[nodiscard]] const ListModel &items() const { return *m_model; }

    void setMultiSelect(bool on);
    // Number of selected items.
    [[nodiscard]] int selectedCount() const;
    // 1-based indexes of the selected items in list order.
    [[nodiscard]] std::vector<int> selectedItems() const;
    [[nodiscard]] bool isSelected(int index) const;
    void setSelected(int index, bool on);
    // The selected (current) item: 1-based index, 0 when none.
    [[nodiscard]] int selectedItem() const;
    void setSelectedItem(int index);

    // Removes all items and headers.
    void clearAll();

Q_SIGNALS:
    // A header was clicked (1-based header index).
    void ColumnClick(int index);

private:
    void applyColumns();
    ListModel *m_model;
};

} // namespace lx::widgets
