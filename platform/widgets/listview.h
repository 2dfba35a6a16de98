// ListView: the report view of the common controls over Qt's model/view. Columns (headers) with
// keys, texts, widths in twips, alignment, tags and display positions; items with keys, texts,
// sub-items, icons per item and per cell, check marks; sorting by a column's text; selection.
// The data lives in ListModel, which holds any number of items without a widget per cell.
#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QTreeView>

#include <unordered_map>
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
    QStringList subItems;     // sub-item i (1-based) at subItems[i - 1]
    QStringList subIcons;     // report icon key of sub-item i, same indexing; empty when none has one
};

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
    void setItemText(int index, const QString &text);
    void setItemIcons(int index, const QString &icon, const QString &smallIcon);
    void setItemChecked(int index, bool checked);
    // Sets sub-item sub (1-based) of an item, with its report icon key.
    void setSubItem(int index, int sub, const QString &text, const QString &iconKey = {});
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
    void checkItem(int index) const;
    void checkColumn(int index) const;
    void applySort();
    void rebuildKeys();

    std::vector<ColumnHeader> m_columns;
    std::vector<ListItem> m_items;
    // Keys hashed as plain UTF-16 text: a load inserts one key per item.
    struct KeyHash
    {
        std::size_t operator()(const QString &key) const noexcept;
    };
    std::unordered_map<QString, int, KeyHash> m_keys;  // case-folded key -> 0-based row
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
