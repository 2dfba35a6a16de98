// Grid: the data grid of the configured lists (the Sheridan grid and combo, and SharpGrid) over
// Qt's model/view. Columns with keys, captions, widths in twips, visibility, locking with colours,
// data types and formats, alignment, case, edit/button/check-box styles and value lists; rows with
// keys, a current row and cell, selection ranges, a new-row line, sorting on a header click and
// cell background pictures. The data lives in GridModel, usable on its own (a table of variants).
#pragma once

#include "platform/core/variant.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QTableView>

#include <optional>
#include <utility>
#include <vector>

namespace lx::widgets {

class ImageList;

enum GridStyle : int { gsEdit = 0, gsEditButton = 1, gsCheckBox = 2, gsButton = 4 };
enum GridAlign : int { gaLeft = 0, gaRight = 1, gaCenter = 2 };
enum GridCase : int { gcNone = 0, gcLower = 1, gcUpper = 2 };
// Data types of a column (the variant type codes of the values it holds).
enum GridDataType : int { gdtDate = 7, gdtText = 8, gdtDecimal = 14 };

struct GridValueItem
{
    lx::Variant value;
    QString display;
};

struct GridColumn
{
    QString key;               // the column's name
    QString caption;
    lx::Variant tag;
    int width = 0;             // twips
    QString dataField;
    bool visible = true;
    bool locked = false;
    QString styleSet;
    int style = gsEdit;
    bool buttonsAlways = false;
    int captionAlignment = gaLeft;
    int alignment = gaLeft;
    int caseMode = gcNone;
    QString format;
    int dataType = gdtText;
    QColor backColor;          // invalid: the view's default
    QColor foreColor;
    bool dropDown = false;     // value list shown as a drop-down editor
    std::vector<GridValueItem> valueList;
};

class GridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit GridModel(QObject *parent = nullptr);
    ~GridModel() override;

    // --- columns (0-based indexes) ---
    // Appends a column; a non-empty key already used is error 35602. Returns its index.
    int addColumn(const QString &key, const QString &caption = {}, int widthTwips = 0);
    [[nodiscard]] int columnCount() const { return static_cast<int>(m_columns.size()); }
    // The column at an index; error 9 when out of range.
    [[nodiscard]] const GridColumn &column(int index) const;
    // Changes a column through a callback and tells the views.
    template <typename F>
    void changeColumn(int index, F &&change)
    {
        (void)column(index);
        change(m_columns[static_cast<std::size_t>(index)]);
        columnChanged(index);
    }
    // Index of the column with the key (compared without case), -1 when none.
    [[nodiscard]] int columnIndex(const QString &key) const;
    // Removes every column and row.
    void clear();

    // --- rows (0-based positions; keys from 1, never reused) ---
    // Appends a data row with the cells in column order (missing cells Null); returns its position.
    int addRow(std::vector<lx::Variant> cells = {});
    [[nodiscard]] int dataRowCount() const { return static_cast<int>(m_rows.size()); }
    [[nodiscard]] qint32 rowKey(int row) const;
    // Position of the row with a key, -1 when none.
    [[nodiscard]] int rowPosition(qint32 key) const;
    [[nodiscard]] lx::Variant cell(int row, int col) const;
    void setCell(int row, int col, const lx::Variant &value);
    // The text a cell shows: the value formatted with the column's format and case.
    [[nodiscard]] QString cellText(int row, int col) const;
    [[nodiscard]] QString cellPicture(int row, int col) const;
    void setCellPicture(int row, int col, const QString &imageKey);
    void clearRows();
    // Removes the data row at a position (error 9 when there is none).
    void removeDataRow(int row);
    // Moves the data row at `from` to position `to` (both 0-based data rows; error 9 when either
    // is out of range); the rows between shift by one and keep their keys.
    void moveDataRow(int from, int to);
    // A cell's own lock, over its column's: locked cells are read-only and show the locked
    // colour, unlocked ones are editable with the unlocked colour; nullopt follows the column.
    void setCellLocked(int row, int col, std::optional<bool> locked);
    [[nodiscard]] std::optional<bool> cellLockOverride(int row, int col) const;
    // Whether a cell can be edited: its own lock, else its column's.
    [[nodiscard]] bool cellEditable(int row, int col) const;
    // Background colours of cells with their own lock (default: the tooltip and base colours).
    void setLockColors(const QColor &locked, const QColor &unlocked);
    void beginLoad();
    void endLoad();

    // Sorts the data rows by a column: numbers as numbers for decimal columns, dates as dates,
    // texts without case; Null first in ascending order.
    void sortByColumn(int col, Qt::SortOrder order);
    [[nodiscard]] int sortColumn() const { return m_sortColumn; }
    [[nodiscard]] Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // The new-row line at the bottom (an empty last row) when adding is allowed.
    [[nodiscard]] bool allowAdd() const { return m_allowAdd; }
    void setAllowAdd(bool on);

    void setImageList(ImageList *images) { m_images = images; }
    [[nodiscard]] ImageList *imageList() const { return m_images; }
    void setStyleSet(const QString &name, const QColor &back, const QColor &fore);
    [[nodiscard]] std::pair<QColor, QColor> styleSet(const QString &name) const;
    [[nodiscard]] QStringList styleSetNames() const { return m_styleSets.keys(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

Q_SIGNALS:
    void columnsLayoutChanged();

private:
    struct Row
    {
        qint32 key = 0;
        std::vector<lx::Variant> cells;
        std::vector<QString> pictures;  // empty unless a cell has a picture
        std::vector<signed char> locks; // empty unless a cell has its own lock: -1 none, 0, 1
    };
    void columnChanged(int index);
    void checkCell(int row, int col) const;

    std::vector<GridColumn> m_columns;
    std::vector<Row> m_rows;
    QHash<qint32, int> m_rowOfKey;
    qint32 m_nextKey = 1;
    bool m_loading = false;
    bool m_allowAdd = false;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    ImageList *m_images = nullptr;
    QHash<QString, std::pair<QColor, QColor>> m_styleSets;
    QColor m_lockedColor;
    QColor m_unlockedColor;
};

class Grid : public QTableView
{
    Q_OBJECT
public:
    explicit Grid(QWidget *parent = nullptr);
    ~Grid() override;

    [[nodiscard]] GridModel &grid() { return *m_model; }
    [[nodiscard]] const GridModel &grid() const { return *m_model; }

    // Bound (0) or unbound data mode.
    [[nodiscard]] int dataMode() const { return m_dataMode; }
    void setDataMode(int mode) { m_dataMode = mode; }
    // The drop-down's field list (a combo's shown field), "" for a plain grid.
    [[nodiscard]] QString dataFieldList() const { return m_dataFieldList; }
    void setDataFieldList(const QString &list) { m_dataFieldList = list; }
    // Sorting by a click on a column header.
    [[nodiscard]] bool sortOnHeaderClick() const { return m_sortOnClick; }
    void setSortOnHeaderClick(bool on) { m_sortOnClick = on; }
    // Format of the heading style.
    [[nodiscard]] QString headingFormat() const { return m_headingFormat; }
    void setHeadingFormat(const QString &format) { m_headingFormat = format; }

    // Current row and column (0-based), -1 when none.
    [[nodiscard]] int currentRow() const;
    [[nodiscard]] int currentColumn() const;
    void setCurrentCell(int row, int col);
    // Selected data rows as ranges of positions [first, last], in order.
    [[nodiscard]] std::vector<std::pair<int, int>> selectionRanges() const;
    void selectRows(int first, int last);
    void clearSelectionRanges();

    // Removes every row and column.
    void clearAll();

Q_SIGNALS:
    // A column header was clicked (0-based column).
    void HeadClick(int column);

private:
    void applyColumns();
    GridModel *m_model;
    int m_dataMode = 0;
    QString m_dataFieldList;
    bool m_sortOnClick = false;
    QString m_headingFormat;
};

} // namespace lx::widgets
