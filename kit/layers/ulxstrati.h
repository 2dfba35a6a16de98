// ulxStrati: the layer editor control. The user composes a wall, floor or ceiling from the
// maker's and the user's material archives, sees its section drawn and its thermal results
// computed at every change; the host loads and saves the layers in its job database.
#pragma once

#include "kit/layers/layerrows.h"
#include "kit/layers/uvalue.h"
#include "kit/lxkit_export.h"
#include "platform/core/variant.h"

#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace lx::gfx {
class PictureBox;
}
namespace lx::host {
class PropertyBag;
}
namespace lx::widgets {
class Grid;
class ImageList;
class ListView;
class TabStrip;
}

namespace LxKit {

class ulxPattern;

// eAppType: what the host uses the editor for; the columns are the same for all three.
enum eAppType : int { Tutto = 0, Termico = 1, Rumore = 2 };

// The editor. Every change of the layers (insertion, removal, move, committed edit, thickness
// button) and of StructType or External runs Redraw: the thicknesses are summed, the section is
// drawn, the calculation runs and AfterRedraw is raised.
//
// Database: the job database DatabaseName holds the structures (MainTable, key Codice, whose
// Spessore the editor writes) and the layers (LayerTable: Codice, Strato and the layer-record
// fields but RV). It is opened only while the layers are loaded (setting StrCode, DatabaseName,
// MainTable, LayerTable or ReadOnly) and while SaveStr runs, in a workspace of the editor's own:
// the editor never closes a connection or a workspace it did not open.
//
// Failures: each step that fails raises Error("[" + routine + "] " + description, number,
// result); result starts at 5 (ignore): 4 repeats the step, any other value goes on with the
// next one. Message boxes go through the host's message service.
class LXKIT_EXPORT ulxStrati : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int AppType READ AppType WRITE setAppType)
    Q_PROPERTY(bool AutoOpen READ AutoOpen WRITE setAutoOpen)
    Q_PROPERTY(QString DatabaseName READ DatabaseName WRITE setDatabaseName)
    Q_PROPERTY(QString MainTable READ MainTable WRITE setMainTable)
    Q_PROPERTY(QString LayerTable READ LayerTable WRITE setLayerTable)
    Q_PROPERTY(qint32 StrCode READ StrCode WRITE setStrCode)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE setReadOnly)
    Q_PROPERTY(bool GridVisible READ GridVisible WRITE setGridVisible)
    Q_PROPERTY(bool Numbers READ Numbers WRITE setNumbers)
    Q_PROPERTY(bool Vertical READ Vertical WRITE setVertical)
    Q_PROPERTY(int StructType READ StructType WRITE setStructType)
    Q_PROPERTY(bool External READ External WRITE setExternal)
    Q_PROPERTY(bool Rivestimento READ Rivestimento WRITE setRivestimento)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledState)
    Q_PROPERTY(QString MsgTitle READ MsgTitle WRITE setMsgTitle)
    Q_PROPERTY(QString Thickness READ Thickness)
    Q_PROPERTY(float Trasmittanza READ Trasmittanza)
    Q_PROPERTY(float MassaSup READ MassaSup)
    Q_PROPERTY(float Permeanza95 READ Permeanza95)
    Q_PROPERTY(float TrasmPannUp READ TrasmPannUp)
    Q_PROPERTY(float TrasmPannDown READ TrasmPannDown)

public:
    explicit ulxStrati(QWidget *parent = nullptr);
    // Closes the archives it opened (AutoOpen) and the database, if open.
    ~ulxStrati() override;

    // --- properties ---
    // AppType (eAppType): rebuilds the grid's columns, which empties the grid until the next
    // load. An out-of-range value is error 380 and changes nothing.
    [[nodiscard]] int AppType() const;
    void setAppType(int value);
    // AutoOpen: when editable, the archives are opened when the control is first shown and
    // closed when it ends.
    [[nodiscard]] bool AutoOpen() const;
    void setAutoOpen(bool value);
    // The job database and its tables; setting one reloads the layers. A table name must be a
    // plain identifier (letters, digits, "_", not starting with a digit): another one is error
    // 380 and changes nothing.
    [[nodiscard]] QString DatabaseName() const;
    void setDatabaseName(const QString &value);
    // The table of the structures (key Codice, total thickness Spessore).
    [[nodiscard]] QString MainTable() const;
    // Sets the table of the structures and reloads.
    void setMainTable(const QString &value);
    // The table of the layers (Codice, Strato and the layer fields).
    [[nodiscard]] QString LayerTable() const;
    // Sets the table of the layers and reloads.
    void setLayerTable(const QString &value);
    // The database password, used at the next opening; never written to the saved properties
    // and never read back. Setting it alone does not reload.
    void setPassword(const QString &value);
    // The structure's code; setting it reloads the layers.
    [[nodiscard]] qint32 StrCode() const;
    void setStrCode(qint32 value);
    // Display only: no editing, no menu, no lists; the grid columns are rebuilt, the layout
    // redone and the layers reloaded.
    [[nodiscard]] bool ReadOnly() const;
    void setReadOnly(bool value);
    // Whether the grid and the total thickness are shown (meant for ReadOnly display).
    [[nodiscard]] bool GridVisible() const;
    void setGridVisible(bool value);
    // Layer numbers on the section, from the next redraw.
    [[nodiscard]] bool Numbers() const;
    void setNumbers(bool value);
    // Layers as vertical strips from the inside to the outside (true) or bands from the top.
    [[nodiscard]] bool Vertical() const;
    void setVertical(bool value);
    // eStructType (Muro 1, Pavimento 2, Soffitto 3): redraws and recomputes; another value is
    // error 380 and changes nothing.
    [[nodiscard]] int StructType() const;
    void setStructType(int value);
    // The second face is outdoors: redraws and recomputes.
    [[nodiscard]] bool External() const;
    void setExternal(bool value);
    // Row 1 is a floor covering (left out of the upward panel run), from the next calculation.
    [[nodiscard]] bool Rivestimento() const;
    void setRivestimento(bool value);
    // The control's own enabled state (a disabled parent does not change it).
    [[nodiscard]] bool Enabled() const;
    // Enables or disables the control.
    void setEnabledState(bool value);
    // Title of the control's message boxes.
    [[nodiscard]] QString MsgTitle() const;
    void setMsgTitle(const QString &value);
    // Caption of the maker's archive tab (write only; "Quelvara" by default).
    void setStrArcName(const QString &value);

    // --- results of the last Redraw ---
    // Total thickness in mm: the single sum in its shortest form with the user's decimal
    // separator ("245,5" in Italian); "0" without layers.
    [[nodiscard]] QString Thickness() const;
    // Thermal transmittance U, W/(m²K).
    [[nodiscard]] float Trasmittanza() const;
    // Surface mass, kg/m².
    [[nodiscard]] float MassaSup() const;
    // Water-vapour permeance of the structure, 10⁻¹² kg/(m²s Pa).
    [[nodiscard]] float Permeanza95() const;
    // Transmittance from a radiant panel's pipe plane to the upper face, W/(m²K); -1 with no layer above.
    [[nodiscard]] float TrasmPannUp() const;
    // Transmittance from the pipe plane to the lower face, W/(m²K); -1 with no layer below.
    [[nodiscard]] float TrasmPannDown() const;
    // Periodic thermal transmittance for a daily period (EN ISO 13786), W/(m²K).
    [[nodiscard]] double TrasmPeriodica() const;
    // Decrement factor (periodic over steady transmittance).
    [[nodiscard]] double FattoreAttenuazione() const;
    // Time shift of the periodic transmittance, h.
    [[nodiscard]] double Sfasamento() const;
    // Areal heat capacity of the inner side, kJ/(m²K).
    [[nodiscard]] double CapacitaAreicaInt() const;
    // Areal heat capacity of the outer side, kJ/(m²K).
    [[nodiscard]] double CapacitaAreicaEst() const;
    // Thermal admittance of the inner side, W/(m²K).
    [[nodiscard]] double AmmettenzaInt() const;
    // Thermal admittance of the outer side, W/(m²K).
    [[nodiscard]] double AmmettenzaEst() const;
    // The whole calculation of the last Redraw.
    [[nodiscard]] const LayerCalculation &calculation() const;
    // The section drawing's picture, for the host to copy or print.
    [[nodiscard]] lx::gfx::PictureBox *PictureBox() const;

    // --- methods ---
    // Writes the whole structure: the layers of StrCode are replaced by the grid's rows and the
    // main table's Spessore by their total thickness, all in one transaction. vlngCode > 0
    // becomes StrCode first. Returns true when saved; false (nothing changed in the database)
    // without a database, with StrCode below 1, or when a statement fails (Error event with
    // the routine "SaveStr"; answering 4 repeats the statement).
    bool SaveStr(qint32 vlngCode = 0);
    // "Inserisce dopo l'ultima riga", "Inserisce prima della riga corrente", "Inserisce dopo la
    // riga corrente": the selected material of the lists, built from its archive.
    void InsertLast();
    // Inserts the selected material before the current row.
    void InsertBefore();
    // Inserts the selected material after the current row.
    void InsertAfter();
    // "Sostituisce il materiale della riga corrente" (after a question).
    void Update();
    // "Cancella la riga corrente" (after a question).
    void Delete();
    // "Sposta la riga corrente in su" / "in giù".
    void MoveUp();
    // Moves the current row one place down; the current row moves with it.
    void MoveDown();
    // A key the host received: used by the material list (Enter inserts) or by the code box
    // (Enter searches) when one of them is the active part; KeyAscii becomes 0 when used.
    void KeyPressed(qint16 &KeyAscii);
    // Looks up a layer code ("q1203", "u1203", "qp305", "p305", "1203", "3") in the lists, as
    // Enter in the code box does; shows why when it is not found.
    void FindCode(const QString &code);

    // --- the layers, as the grid holds them (rows 1 to LayerCount) ---
    // The number of layer rows.
    [[nodiscard]] int LayerCount() const;
    // The current layer row, 0 when none.
    [[nodiscard]] int CurrentLayer() const;
    void setCurrentLayer(int row);
    // A cell by layer-record key; Empty for a row or key that does not exist.
    [[nodiscard]] lx::Variant layerCell(int row, const QString &key) const;
    // The text a cell shows.
    [[nodiscard]] QString layerCellText(int row, const QString &key) const;
    // Whether the user can edit a cell (not ReadOnly, column and cell not locked).
    [[nodiscard]] bool layerCellEditable(int row, const QString &key) const;
    // Commits a typed value into a cell as the user's edit does (formatted back with the
    // column's format, then Redraw). False when the cell cannot be edited.
    bool editLayerCell(int row, const QString &key, const QString &text);
    // The rows as the calculation reads them.
    [[nodiscard]] const LayerRows &layerRows() const;

    // --- the parts inside, for hosts that arrange or script them ---
    // The layer grid.
    [[nodiscard]] lx::widgets::Grid &grdStrati() const;
    // The group list of the selected family.
    [[nodiscard]] lx::widgets::ListView &lvwPagina() const;
    // The material list of the selected group.
    [[nodiscard]] lx::widgets::ListView &lvwDati() const;
    // The archive side tabs (maker's, user's).
    [[nodiscard]] lx::widgets::TabStrip &tabLxUs() const;
    // The family tabs.
    [[nodiscard]] lx::widgets::TabStrip &tabArchivio() const;
    // The code box.
    [[nodiscard]] QLineEdit &txtCodice() const;
    // The "Cerca" button.
    [[nodiscard]] QPushButton &cmdTrova() const;
    // The section drawing.
    [[nodiscard]] ulxPattern &ulxSezione() const;
    // The hatch preview of the selected material.
    [[nodiscard]] ulxPattern &ulxPatternPreview() const;
    // The pop-up menu of the grid.
    [[nodiscard]] QMenu &mnuPopUp() const;
    // The total thickness label.
    [[nodiscard]] QLabel &lblThickness() const;
    // Where the up/down button of a row's Spessore cell is, in the grid viewport's coordinates
    // (an empty rectangle when the row or the column is not shown).
    [[nodiscard]] QRect thicknessButtonRect(int row) const;
    // Selects the archive side (0 maker's, 1 user's), then a family tab by key ("a" + side +
    // family code), a group by key ("a" + group code) and a material by key ("a" + code), each
    // as a click does. False when the key is not there.
    bool selectSide(int side);
    // Selects a family tab by key ("a" + side + family code).
    bool selectFamily(const QString &key);
    // Selects a group of the group list by key ("a" + group code).
    bool selectGroup(const QString &key);
    // Selects a material of the material list by key ("a" + code).
    bool selectMaterial(const QString &key);
    // Fills the family tabs and lists now (they fill themselves when first shown).
    void fillLists();
    // Opens the pop-up menu's state as a right click on the grid would (without showing it):
    // the enabled state of items 0..6, or empty when the menu would not open (ReadOnly).
    [[nodiscard]] QList<bool> popUpState() const;

    // --- persistence in the host's saved window ---
    // Read through the setters in the order AppType, AutoOpen, DatabaseName, Enabled, External,
    // GridVisible, LayerTable, MainTable, Numbers, ReadOnly, StrCode, Vertical, StructType,
    // Rivestimento (a stored Password is ignored: the host sets it at run time). Written in the
    // order AppType, AutoOpen, DatabaseName, Enabled, External, GridVisible, LayerTable,
    // MainTable, Numbers, ReadOnly, StrCode, StructType, Vertical, Rivestimento, each only when it
    // differs from its default.
    void ReadProperties(const lx::host::PropertyBag &bag);
    void WriteProperties(lx::host::PropertyBag &bag) const;

Q_SIGNALS:
    // "Accade ogni volta che si modifica qualche strato o proprietà".
    void AfterRedraw();
    // A failing step: vstrRoutine "[" + routine + "] " + description, the error number and the
    // answer (starts at 5; 4 repeats the step).
    void Error(const QString &vstrRoutine, qint32 vlngErrore, int &rintResult);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public:
    // The editor's insides (not API).
    struct Private;

private:
    std::unique_ptr<Private> const d;
};

} // namespace LxKit
