// lxstudio, the configured lists page: a material list, the catalogue's navigation tree and the
// panel grid, each set up from the configuration tables and filled by the LxCtrl members.
#include "pages.h"
#include "studio.h"

#include "kit/library/lxctrl.h"
#include "platform/core/error.h"
#include "platform/db/engine.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/imagelist.h"
#include "platform/widgets/listview.h"
#include "platform/widgets/treeview.h"

#include <QGridLayout>
#include <QLabel>

namespace lxstudio {

namespace {

// Loads the children of a tree node as the user opens or selects it.
void loadNode(LxKit::LxCtrl &ctrl, lx::widgets::TreeView &tree, const LxKit::DbPtr &db, const QString &key)
{
    tree.setSelectedItem(key);
    ctrl.TreeViewNodeLoad(tree, db);
}

QLabel *heading(const QString &text)
{
    auto *l = new QLabel(QStringLiteral("<b>%1</b>").arg(text));
    return l;
}

} // namespace

QWidget *createListsPage(const StudioFiles &files)
{
    auto *page = new QWidget;
    auto *layout = new QGridLayout(page);
    auto *ctrl = new LxKit::LxCtrl(page);
    auto *icons = new lx::widgets::ImageList(page);
    icons->addFolder(QStringLiteral(":/lx/lists/icons"));

    auto *list = new lx::widgets::ListView;
    list->setObjectName(QStringLiteral("lista"));
    list->items().setIcons(icons);
    list->items().setSmallIcons(icons);
    list->items().setColumnHeaderIcons(icons);
    auto *tree = new lx::widgets::TreeView;
    tree->setObjectName(QStringLiteral("albero"));
    tree->nodes().setImageList(icons);
    auto *grid = new lx::widgets::Grid;
    grid->setObjectName(QStringLiteral("griglia"));
    grid->grid().setImageList(icons);

    layout->addWidget(heading(QStringLiteral("Materiali (ListViewSet, ListViewLoad; clic su un'intestazione per ordinare)")), 0, 0, 1, 2);
    layout->addWidget(list, 1, 0, 1, 2);
    layout->addWidget(heading(QStringLiteral("Catalogo (TreeViewRootLoad, TreeViewNodeLoad)")), 2, 0);
    layout->addWidget(heading(QStringLiteral("Pannelli (SharpGridSet, SharpGridLoad)")), 2, 1);
    layout->addWidget(tree, 3, 0);
    layout->addWidget(grid, 3, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 2);

    // The configuration database stays open as long as the tree's connections hold it: the tree
    // loads its nodes from it as they are opened. Failures of the members are shown through the message service; a
    // database that does not open leaves the page empty with the reason.
    LxKit::DbPtr db;
    try {
        auto ws = lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t{0}));
        db = ws->OpenDatabase(files.configDb, false, true);
    } catch (const lx::Error &e) {
        layout->addWidget(new QLabel(QStringLiteral("Database di configurazione non aperto: %1").arg(e.Description())), 4, 0, 1, 2);
        return page;
    }

    ctrl->ListViewSet(*list, QStringLiteral("Materiali"), db, 100);
    ctrl->ListViewLoad(*list, QStringLiteral("SELECT *, Conduttivita AS Lambda FROM Materiali ORDER BY Codice"), db,
                       QStringLiteral("Materiale"), QStringLiteral("M"), 0);
    QObject::connect(list, &lx::widgets::ListView::ColumnClick, list, [ctrl, list](int index) { ctrl->ListViewSort(*list, index); });

    // The records under the tree's data levels come from the same database.
    QObject::connect(ctrl, &LxKit::LxCtrl::OnTreeViewConn, ctrl, [db](const lx::Variant &, LxKit::DbPtr &conJob) { conJob = db; });
    ctrl->TreeViewRootLoad(*tree, QStringLiteral("Catalogo"), QStringLiteral("Catalogo"), db);
    for (const QString &key : {QStringLiteral("Famiglie"), QStringLiteral("Famiglia\\1")}) {
        if (lx::widgets::TreeNode *node = tree->nodes().node(key)) {
            loadNode(*ctrl, *tree, db, key);
            tree->expand(tree->nodes().indexOf(node));
        }
    }
    const auto open = [ctrl, tree, db](const QString &key) { loadNode(*ctrl, *tree, db, key); };
    QObject::connect(tree, &lx::widgets::TreeView::Expand, tree, open);
    QObject::connect(tree, &lx::widgets::TreeView::NodeClick, tree, open);

    ctrl->SharpGridSet(*grid, QStringLiteral("Pannelli"), db, 105);
    ctrl->SharpGridLoad(*grid, QStringLiteral("SELECT * FROM Pannelli ORDER BY Codice"), db, QStringLiteral("Nota"), icons);
    return page;
}

} // namespace lxstudio
