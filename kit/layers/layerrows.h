// The layer record of a layered structure (wall, floor, ceiling): its 21 keyed fields, the layer
// codes and air-layer kinds, and the row interface the calculation and the section read them by.
#pragma once

#include "kit/lxkit_export.h"
#include "platform/core/variant.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace LxKit {

// eStructType: the building element, which fixes the heat-flow direction of the surface
// resistances and the order of the layers in the calculation.
enum eStructType : int { Muro = 1, Pavimento = 2, Soffitto = 3 };

// eVentilata: the air-layer kinds (the LayerKind of an air layer).
enum eVentilata : int {
    Vtl_NonA = 1,   // unventilated, upward heat flow
    Vtl_NonD = 2,   // unventilated, downward heat flow
    Vtl_NonO = 3,   // unventilated, horizontal heat flow
    Vtl_DebA = 4,   // slightly ventilated, upward
    Vtl_DebD = 5,   // slightly ventilated, downward
    Vtl_DebO = 6,   // slightly ventilated, horizontal
    Vtl_Fort = 7,   // well ventilated
};

// One column of the layer record: its key, header, width in widths of the letter "a", display
// format of its numbers, and whether it is shown and locked in the layer grid.
struct LayerColumn
{
    QString key;            // the layer-record key ("Spessore")
    QString caption;        // the grid's header text
    int widthA = 0;         // the width in widths of the letter "a"
    QString format;         // the display format of numbers (lx::format), empty for texts
    bool numeric = false;   // the cells hold numbers
    bool hidden = true;     // not shown in the layer grid
    bool locked = true;     // not editable by the user
};

// The 21 columns of the layer record in column order (CodMateriale ... CodFamiglia).
[[nodiscard]] LXKIT_EXPORT const QList<LayerColumn> &layerColumns();
// The keys alone, in the same order.
[[nodiscard]] LXKIT_EXPORT QStringList layerKeys();

// The description the editor gives an air layer of kind 1 to 7; empty for any other kind.
[[nodiscard]] LXKIT_EXPORT QString AirLayerName(int kind);
// The hatch code of air layers.
inline const QString AirLayerHatch = QStringLiteral("M4");

// LayerKind of a layer code: the leading number of the code after its first character, rounded
// half to even; above 100 (a material code) it is 0. So "q3" is 3, "q1203" and "qp101" are 0.
// 0 is a solid material or a radiant-panel pipe layer, 1 to 7 an air layer.
[[nodiscard]] LXKIT_EXPORT int LayerKind(const QString &code);
// Whether the code is a radiant panel's pipe layer: its second character is "p".
[[nodiscard]] LXKIT_EXPORT bool isPanelCode(const QString &code);

// The layers of a structure as rows 1 to n in display order (from inside to outside when the
// section is drawn as vertical strips, from top to bottom otherwise), each cell read and written
// by its column key. Numbers may be held as numbers or as texts with either decimal separator.
// The layer grid implements it; MemoryLayerRows holds rows in memory.
class LXKIT_EXPORT LayerRows
{
public:
    virtual ~LayerRows();

    // The number of rows (layers).
    [[nodiscard]] virtual int rowCount() const = 0;
    // The cell of a row (1 to rowCount) and key; Empty for a key the row does not hold.
    [[nodiscard]] virtual lx::Variant cell(int row, const QString &key) const = 0;
    // Writes a cell (the calculation refreshes the display cells MassaVol, Conduttivita, RV).
    virtual void setCell(int row, const QString &key, const lx::Variant &value) = 0;
};

// LayerRows held in memory, for calculations without the editor (lxkit uvalue, tests).
class LXKIT_EXPORT MemoryLayerRows : public LayerRows
{
public:
    using Row = QHash<QString, lx::Variant>;  // the cells of a row by key

    MemoryLayerRows();
    ~MemoryLayerRows() override;

    [[nodiscard]] int rowCount() const override;
    // Out-of-range rows read as Empty; writing one is error 9 (subscript out of range).
    [[nodiscard]] lx::Variant cell(int row, const QString &key) const override;
    void setCell(int row, const QString &key, const lx::Variant &value) override;

    // Appends a row; the RV cell takes the row's Permeanza50 when the row gives no RV, as a
    // loaded layer shows it.
    void appendRow(const Row &row);
    void clear();  // removes every row
    // The cells of a row (1 to rowCount; another row is error 9).
    [[nodiscard]] const Row &row(int row) const;

private:
    QList<Row> m_rows;
};

} // namespace LxKit
