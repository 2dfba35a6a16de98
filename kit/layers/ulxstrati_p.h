// Inside the layer editor (not API): its parts, its state and the routines shared by the files
// of the control.
#pragma once

#include "kit/archives/lxditte.h"
#include "kit/layers/ulxpattern.h"
#include "kit/layers/ulxstrati.h"
#include "kit/library/lxctrl.h"
#include "platform/core/error.h"
#include "platform/core/failure.h"
#include "platform/db/engine.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <functional>
#include <optional>

namespace lx::widgets {
class Grid;
class GridModel;
class ImageList;
class ListView;
class TabStrip;
}

namespace LxKit {

// The layer grid as the calculation reads it: rows 1..n, cells by layer-record key.
class GridLayerRows : public LayerRows
{
public:
    explicit GridLayerRows(lx::widgets::GridModel &model) : m_model(model) {}
    [[nodiscard]] int rowCount() const override;
    [[nodiscard]] lx::Variant cell(int row, const QString &key) const override;
    void setCell(int row, const QString &key, const lx::Variant &value) override;

private:
    lx::widgets::GridModel &m_model;
};

struct ulxStrati::Private
{
    explicit Private(ulxStrati *q);

    ulxStrati *q;

    // --- properties ---
    int appType = Tutto;
    bool autoOpen = false;
    QString databaseName;
    QString mainTable;
    QString layerTable;
    QString password;
    qint32 strCode = 0;
    bool readOnly = false;
    bool gridVisible = true;
    bool numbers = false;
    bool vertical = true;
    int structType = Muro;
    bool external = true;
    bool rivestimento = false;
    QString msgTitle;

    // --- state ---
    bool loading = false;        // LoadStr or a panel's insulation row: no current-cell reaction
    bool replacing = false;      // Update removes the row it replaces: no question
    bool buildingTabs = false;   // the family tabs are being rebuilt: no click reaction
    bool listsFilled = false;
    bool shown = false;
    bool hasCodFamiglia = false; // the last load found the field CodFamiglia
    bool archivesOpened = false; // AutoOpen opened the archives: closed at the end
    int lastCurrentRow = -1;
    QWidget *active = nullptr;   // the part that last had the focus (lvwDati or txtCodice)

    LxCtrl lib;
    LxDitte ditte;
    LayerCalculation calc;
    std::shared_ptr<lx::db::Workspace> workspace;
    std::shared_ptr<lx::db::Database> db;

    // --- parts ---
    QLabel *lblElenco = nullptr;
    QLabel *lblDirection = nullptr;
    lx::widgets::Grid *grid = nullptr;
    QFrame *fraTot = nullptr;
    QLabel *lblTotCaption = nullptr;
    QLabel *lblTot = nullptr;
    QLabel *lblMm = nullptr;
    ulxPattern *sezione = nullptr;
    QFrame *fraOpt = nullptr;
    QFrame *fraCodice = nullptr;
    QLabel *lblCodice = nullptr;
    QLineEdit *txtCodice = nullptr;
    QPushButton *cmdTrova = nullptr;
    QLabel *lblAnteprima = nullptr;
    ulxPattern *preview = nullptr;
    lx::widgets::TabStrip *tabLxUs = nullptr;
    lx::widgets::TabStrip *tabArchivio = nullptr;
    lx::widgets::ListView *lvwPagina = nullptr;
    lx::widgets::ListView *lvwDati = nullptr;
    QMenu *mnuPopUp = nullptr;
    QList<QAction *> menuItems;
    lx::widgets::ImageList *imlCtl = nullptr;
    std::unique_ptr<GridLayerRows> rows;

    // --- the error rule ---
    // Runs a step; a failure raises Error with the routine's name, and the step runs again while
    // the host answers 4. Returns whether the step succeeded.
    bool step(const QString &routine, const std::function<void()> &fn);
    int raiseError(const QString &routine, const lx::Error &e);
    std::optional<QString> title() const;
    void message(const QString &text, const QString &style);
    // A Yes/No question with the warning icon; true for Yes.
    bool ask(const QString &text);

    // --- grid ---
    [[nodiscard]] lx::widgets::GridModel &model() const;
    [[nodiscard]] int col(const QString &key) const;
    [[nodiscard]] int currentRow() const;  // 1-based, 0 none
    void setCurrentRow(int row);           // 1-based; the Spessore cell
    void setStr(bool keepRows);
    void spessoreStandard(int row, bool locked);
    void editMode();
    void cellEdited(int row, int column);
    // Commits a typed value into a cell: a number column takes only a number of 0 or more
    // (a point or a comma as decimal separator, or the locale's grouped form), stored as the
    // number; false (cell unchanged) for anything else.
    bool commitTyped(int row, int column, const QString &text);
    void thicknessButton(int row, bool upper);
    void rowMoved(int from, int to);

    // --- database ---
    bool openDB();
    void closeDB();
    void refresh();
    bool loadStr();

    // --- layers ---
    bool addLayer(int side, qint32 code, int position, const QString &panelCode, double thickness);
    void insertAt(int position);
    void redraw();

    // --- lists ---
    void openArchives();
    void closeArchives();
    void setFam();
    void setPag();
    void setDat(int layout);
    void loadPag();
    void loadDat();
    int posByCode(int side, int family, int group, int item);
    void previewSymbol(const QString &code);
    void familyClicked();
    [[nodiscard]] int selectedSide() const;
    [[nodiscard]] int selectedFamily() const;

    // --- layout ---
    void layout();
    void applyVisibility();
    [[nodiscard]] QList<bool> menuState() const;
    void showMenu(const QPoint &globalPos);
};

// A plain identifier: letters, digits and "_", not starting with a digit.
[[nodiscard]] bool isPlainIdentifier(const QString &name);

} // namespace LxKit
