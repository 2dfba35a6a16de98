// Set-up of configured lists and grids from the column configuration table GridCols: the data
// grid and combo (GridSet), the list view with its hidden sort columns (ListViewSet, LVAddCol),
// the SharpGrid-style grid (SharpGridSet, SGAddCol, SharpGridComboSet) and the field list of the
// SELECT that fills them (FieldSqlSel).
#include "kit/library/lxctrl.h"
#include "kit/library/modctrl.h"
#include "kit/lists/lists_p.h"

#include "platform/core/collection.h"
#include "platform/core/error.h"
#include "platform/core/failure.h"
#include "platform/db/engine.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/listview.h"
#include "platform/widgets/twips.h"

#include <QPalette>
#include <QToolTip>

namespace LxKit {

using lx::widgets::Grid;
using lx::widgets::GridColumn;
using lx::widgets::ListView;

namespace {

// The configuration rows of a grid in column order, or nullptr after the message when they cannot
// be read or there are none.
RsPtr openGridCols(const QString &grid, const DbPtr &cfg)
{
    RsPtr rs;
    const QString sql = QStringLiteral("SELECT * FROM GridCols WHERE Grid=") + lists::textLiteral(grid)
        + QStringLiteral(" ORDER BY GridCols.Order");
    if (mod::RecOpen(rs, sql, cfg, 8) != lxDataNormal) {
        if (rs)
            lx::ignoreErrors([&] { rs->Close(); });
        mod::MessShow(QStringLiteral("Errore in lettura dati griglia ") + grid, QStringLiteral("x"));
        return nullptr;
    }
    return rs;
}

struct CloseOnExit
{
    RsPtr &rs;
    ~CloseOnExit()
    {
        if (rs)
            lx::ignoreErrors([&] { rs->Close(); });
    }
};

QString textOf(const lx::Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

// Column key of a configuration row: Alias when not empty, else Field.
QString columnKey(const RsPtr &rs)
{
    const QString alias = textOf(rs->Fields(QStringLiteral("Alias")).Value());
    return alias.isEmpty() ? textOf(rs->Fields(QStringLiteral("Field")).Value()) : alias;
}

bool isIconType(const QString &type)
{
    return type.compare(QLatin1String("I"), Qt::CaseInsensitive) == 0;
}

QColor toolTipBack()
{
    return QToolTip::palette().color(QPalette::ToolTipBase);
}

QColor toolTipText()
{
    return QToolTip::palette().color(QPalette::ToolTipText);
}

} // namespace

std::shared_ptr<lx::Collection> LxCtrl::GridSet(Grid &grdGrid, const QString &vstrGrid, const DbPtr &conCfg,
                                                qint16 vintTextWidth, qint16 vintFind)
{
    auto columns = std::make_shared<lx::Collection>();
    grdGrid.clearAll();
    RsPtr rs = openGridCols(vstrGrid, conCfg);
    CloseOnExit closer{rs};
    lx::widgets::GridModel &m = grdGrid.grid();
    if (rs) {
        int index = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString type = textOf(rs->Fields(QStringLiteral("ColType")).Value()).toUpper();
            if (type == QLatin1String("I"))
                continue;
            const QString key = columnKey(rs);
            columns->Add(lx::Variant(static_cast<std::int32_t>(index)), key);
            const int col = m.addColumn(key);
            Q_ASSERT(col == index);
            const int v = (vintFind < 1 ? rs->Fields(QStringLiteral("Visible")) : rs->Fields(QStringLiteral("ColFind"))).Value().toInteger();
            const int k = vintFind < 1 ? 2 : vintFind;
            const QString format = textOf(rs->Fields(QStringLiteral("ColFormat")).Value());
            const lx::Variant field = rs->Fields(QStringLiteral("Field")).Value();
            const int width = vintTextWidth * rs->Fields(QStringLiteral("Width")).Value().toLong();
            const QString caption = textOf(rs->Fields(QStringLiteral("Caption")).Value());
            const bool bound = grdGrid.dataMode() == 0;
            m.changeColumn(col, [&](GridColumn &c) {
                c.caption = caption;
                c.tag = field;
                c.width = width;
                if (bound)
                    c.dataField = key;
                c.visible = v > 0;
                c.locked = v == k && k == 2;
                c.styleSet = c.locked ? QStringLiteral("Locked") : QString();
                if (type == QLatin1String("T") || type == QLatin1String("N") || type == QLatin1String("D")) {
                    c.style = lx::widgets::gsEdit;
                    c.captionAlignment = type == QLatin1String("T") ? lx::widgets::gaLeft : lx::widgets::gaRight;
                } else if (type == QLatin1String("E") || type == QLatin1String("L") || type == QLatin1String("R")) {
                    c.style = lx::widgets::gsEditButton;
                    c.buttonsAlways = true;
                    c.captionAlignment = type == QLatin1String("E") ? lx::widgets::gaCenter
                        : type == QLatin1String("L")                ? lx::widgets::gaLeft
                                                                    : lx::widgets::gaRight;
                } else if (type == QLatin1String("B")) {
                    c.style = lx::widgets::gsButton;
                    c.buttonsAlways = true;
                    c.captionAlignment = lx::widgets::gaCenter;
                } else if (type == QLatin1String("C")) {
                    c.style = lx::widgets::gsCheckBox;
                    c.captionAlignment = lx::widgets::gaCenter;
                }
                c.alignment = c.captionAlignment;
                if (format == QLatin1String(">"))
                    c.caseMode = lx::widgets::gcUpper;
                else if (format == QLatin1String("<"))
                    c.caseMode = lx::widgets::gcLower;
                else
                    c.format = format;
            });
            ++index;
        }
        grdGrid.setDataFieldList(QStringLiteral("Column 0"));
    }
    m.setStyleSet(QStringLiteral("Locked"), toolTipBack(), toolTipText());
    return columns;
}

qint32 LxCtrl::ListViewSet(ListView &lvwGrid, const QString &vstrGrid, const DbPtr &conCfg, qint16 vintTextWidth,
                           qint16 vintFind)
{
    lvwGrid.clearAll();
    RsPtr rs = openGridCols(vstrGrid, conCfg);
    CloseOnExit closer{rs};
    if (!rs)
        return 0;
    qint32 total = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        const bool shown = vintFind < 1 ? rs->Fields(QStringLiteral("Visible")).Value().toInteger() > 0
                                        : rs->Fields(QStringLiteral("ColFind")).Value().toInteger() >= vintFind;
        const qint32 width = shown ? vintTextWidth * rs->Fields(QStringLiteral("Width")).Value().toLong() : 0;
        const QString type = textOf(rs->Fields(QStringLiteral("ColType")).Value());
        // Icon rows make no column, so they add nothing to the width of the columns shown.
        if (isIconType(type))
            continue;
        const lx::Variant caption = rs->Fields(QStringLiteral("Caption")).Value();
        if (caption.isNull())
            lx::raise(lx::err::InvalidUseOfNull, QStringLiteral("Uso non valido di Null: Caption della colonna %1").arg(columnKey(rs)));
        LVAddCol(lvwGrid, columnKey(rs), caption.toString(), width, type, textOf(rs->Fields(QStringLiteral("ColFormat")).Value()));
        total += width;
    }
    // Hidden sort columns go to the right, in the order of their data columns.
    lx::widgets::ListModel &m = lvwGrid.items();
    const std::vector<int> order = m.columnsByPosition();
    for (int index : order)
        if (m.column(index).key.startsWith(QLatin1Char('_')))
            m.setColumnPosition(index, m.columnCount());
    return total;
}

std::shared_ptr<lx::Collection> LxCtrl::SharpGridSet(Grid &grdGrid, const QString &vstrGrid, const DbPtr &conCfg,
                                                     qint16 vintTextWidth, qint16 vintFind)
{
    auto columns = std::make_shared<lx::Collection>();
    grdGrid.clearAll();
    grdGrid.setSortOnHeaderClick(true);
    RsPtr rs = openGridCols(vstrGrid, conCfg);
    CloseOnExit closer{rs};
    if (rs) {
        int index = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString key = columnKey(rs);
            const int v = (vintFind < 1 ? rs->Fields(QStringLiteral("Visible")) : rs->Fields(QStringLiteral("ColFind"))).Value().toInteger();
            const int k = vintFind < 1 ? 2 : vintFind;
            if (v < 0 || v > 255 || k < 0 || k > 255)
                lx::raise(lx::err::Overflow, QStringLiteral("Overflow: visibilità %1 della colonna %2").arg(v).arg(key));
            columns->Add(lx::Variant(static_cast<std::int32_t>(index)), key);
            SGAddCol(grdGrid, key, textOf(rs->Fields(QStringLiteral("Caption")).Value()),
                     vintTextWidth * rs->Fields(QStringLiteral("Width")).Value().toLong(),
                     textOf(rs->Fields(QStringLiteral("ColType")).Value()), textOf(rs->Fields(QStringLiteral("ColFormat")).Value()),
                     static_cast<quint8>(v), static_cast<quint8>(k));
            ++index;
        }
    }
    grdGrid.setHeadingFormat(QString());
    return columns;
}

QString LxCtrl::FieldSqlSel(const QString &vstrGrid, const DbPtr &vconCfg)
{
    RsPtr rs = openGridCols(vstrGrid, vconCfg);
    CloseOnExit closer{rs};
    // After a failure nothing usable: an empty text, never the head of a statement.
    if (!rs)
        return QString();
    QStringList items;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString table = textOf(rs->Fields(QStringLiteral("Table")).Value());
        const QString alias = textOf(rs->Fields(QStringLiteral("Alias")).Value());
        QString item = (table.isEmpty() ? QString() : table + QLatin1Char('.')) + textOf(rs->Fields(QStringLiteral("Field")).Value());
        if (!alias.isEmpty())
            item += QStringLiteral(" AS ") + alias;
        items << item;
    }
    return QStringLiteral("SELECT ") + items.join(QLatin1Char(',')) + QStringLiteral(" FROM ");
}

void LxCtrl::LVAddCol(ListView &lvwGrid, const QString &vstrName, const QString &vstrCaption, qint32 vlngWidth,
                      const QString &vstrType, const QString &vstrFormat)
{
    lx::widgets::ListModel &m = lvwGrid.items();
    const int n = m.columnCount() + 1;
    const int align = vstrType == QLatin1String("N") && n > 1 ? lx::widgets::lvwColumnRight : lx::widgets::lvwColumnLeft;
    m.addColumn(vstrName, vstrCaption, vlngWidth, align, n);
    m.setColumnTag(n, vstrType + vstrFormat);
    if (vstrType == QLatin1String("N") || vstrType == QLatin1String("D")) {
        m.addColumn(QLatin1Char('_') + vstrName, QStringLiteral("..."), 0, lx::widgets::lvwColumnLeft, n + 1);
        m.setColumnTag(n + 1, vstrType == QLatin1String("N") ? QStringLiteral("T00000000000000000000.0000000000")
                                                             : QStringLiteral("Tyyyy-mm-dd hh:nn:ss"));
    }
}

void LxCtrl::SGAddCol(Grid &grdSharp, const QString &vstrName, const QString &vstrCaption, qint32 vlngWidth,
                      const QString &vstrType, const QString &vstrFormat, quint8 vintVisible, quint8 vintLocked)
{
    lx::widgets::GridModel &m = grdSharp.grid();
    const int col = m.addColumn(vstrName, vstrCaption, vlngWidth);
    const QString type = vstrType.toUpper();
    const QColor window = QPalette().color(QPalette::Base);
    m.changeColumn(col, [&](GridColumn &c) {
        c.visible = vintVisible != 0;
        c.locked = vintVisible == vintLocked && vintLocked == 2;
        c.backColor = c.locked ? toolTipBack() : window;
        c.dataType = lx::widgets::gdtText;
        c.alignment = lx::widgets::gaLeft;
        if (type == QLatin1String("N")) {
            c.dataType = lx::widgets::gdtDecimal;
            c.alignment = lx::widgets::gaRight;
        } else if (type == QLatin1String("D")) {
            c.dataType = lx::widgets::gdtDate;
        }
        c.format = vstrFormat;
        c.captionAlignment = lx::widgets::gaCenter;
    });
}

void LxCtrl::SharpGridComboSet(Grid &grdGrid, const QString &vstrColKey)
{
    lx::widgets::GridModel &m = grdGrid.grid();
    const int col = m.columnIndex(vstrColKey);
    if (col < 0)
        lx::raise(lx::widgets::ErrElementNotFound, QStringLiteral("Colonna inesistente: %1").arg(vstrColKey));
    m.changeColumn(col, [](GridColumn &c) {
        c.dropDown = true;
        c.alignment = lx::widgets::gaLeft;
    });
}

} // namespace LxKit
