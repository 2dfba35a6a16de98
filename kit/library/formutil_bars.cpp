// LxCtrl: list view, toolbar and progress-bar settings.
#include "kit/library/lxctrl.h"

#include "platform/core/failure.h"
#include "platform/gfx/olecolor.h"
#include "platform/widgets/imagelist.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFontMetrics>
#include <QProgressBar>
#include <QToolBar>
#include <QToolButton>
#include <QTableView>
#include <QTreeView>

#include <algorithm>

namespace LxKit {

namespace {

QString description(const QAction *a)
{
    const QVariant d = a->property("Description");
    return d.isValid() ? d.toString() : a->toolTip();
}

// The items' grid lines of a view without a grid of its own, kept apart from the host's style sheet.
const QString GridRule = QStringLiteral(
    "\n/*lx-grid*/ QAbstractItemView::item { border-right: 1px solid palette(mid); border-bottom: 1px solid palette(mid); }");

} // namespace

void LxCtrl::ListViewGrid(QAbstractItemView *ctlLista, bool vblnToogle) const
{
    lx::ignoreErrors([&] {
        if (!ctlLista)
            return;
        if (auto *table = qobject_cast<QTableView *>(ctlLista)) {
            table->setShowGrid(vblnToogle ? !table->showGrid() : true);
            return;
        }
        const bool on = vblnToogle ? !ctlLista->property("GridLines").toBool() : true;
        ctlLista->setProperty("GridLines", on);
        QString sheet = ctlLista->styleSheet();
        sheet.remove(GridRule);
        ctlLista->setStyleSheet(on ? sheet + GridRule : sheet);
    });
}

void LxCtrl::ListViewRowSel(QAbstractItemView *ctlLista) const
{
    lx::ignoreErrors([&] {
        if (!ctlLista)
            return;
        ctlLista->setSelectionBehavior(QAbstractItemView::SelectRows);
        if (auto *tree = qobject_cast<QTreeView *>(ctlLista))
            tree->setAllColumnsShowFocus(true);
    });
}

void LxCtrl::ToolBarFlat(QToolBar *ctlToolbar, bool blnForza) const
{
    lx::ignoreErrors([&] {
        if (!ctlToolbar)
            return;
        const auto buttons = ctlToolbar->findChildren<QToolButton *>();
        for (QToolButton *b : buttons)
            b->setAutoRaise(blnForza ? true : !b->autoRaise());
        ctlToolbar->update();
    });
}

void LxCtrl::ToolBarSet(QToolBar *tlbItem, lx::widgets::ImageList *ilsItem, QWidget *objTextWidth) const
{
    if (!tlbItem || !objTextWidth)
        lx::raise(lx::err::ObjectVariableNotSet);
    const QFontMetrics fm(objTextWidth->font());
    const QList<QAction *> actions = tlbItem->actions();
    int widest = 0;
    for (const QAction *a : actions)
        widest = std::max(widest, fm.horizontalAdvance(description(a)));
    const int blank = std::max(1, fm.horizontalAdvance(QLatin1Char(' ')));
    for (QAction *a : actions) {
        if (a->isSeparator())
            continue;
        const QString key = a->property("Key").toString();
        if (!key.isEmpty() && ilsItem)
            a->setIcon(QIcon(ilsItem->pixmap(key)));
        QString caption = description(a);
        if (tlbItem->toolButtonStyle() == Qt::ToolButtonTextBesideIcon) {
            // Blanks by the width of one, then measured again: blanks of fractional width do not
            // add up to a whole multiple.
            caption += QString((widest - fm.horizontalAdvance(caption)) / blank, QLatin1Char(' '));
            while (fm.horizontalAdvance(caption + QLatin1Char(' ')) <= widest)
                caption += QLatin1Char(' ');
        }
        a->setText(caption);
    }
}

void LxCtrl::ProgressBarColor(QProgressBar *prgTmp, qint32 vlngColor) const
{
    if (!prgTmp)
        lx::raise(lx::err::ObjectVariableNotSet);
    const QColor color = lx::gfx::oleColor(static_cast<quint32>(vlngColor));
    if (!color.isValid())
        lx::raise(lx::err::InvalidCall, QStringLiteral("colore non valido: %1").arg(vlngColor));
    QPalette p = prgTmp->palette();
    p.setColor(QPalette::Highlight, color);
    prgTmp->setPalette(p);
}

} // namespace LxKit
