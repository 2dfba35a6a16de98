// Navigation trees from the tree option tables Node, Tree, Grid and TreeOpt: the root, the
// children of a node (static nodes and data records), and the WHERE clause of a node.
//
// Node keys. A static child's key is (path + parent separator) + its node name; a data child's
// key is (path + parent separator) + data node name + (separator + value of each key field).
// A key is read back from its end: the part after the last parent separator is the node's own
// part, whose text before the first separator is the node name and whose rest are the node's
// values; the part before the last parent separator is the path that led to it. The node's path
// is that path followed by its own values, so each level below adds its values to those above
// and the WHERE options of a level consume them in order.
#include "kit/library/lxctrl.h"
#include "kit/library/modctrl.h"
#include "kit/lists/lists_p.h"

#include "platform/core/error.h"
#include "platform/core/failure.h"
#include "platform/db/engine.h"
#include "platform/widgets/treeview.h"

namespace LxKit {

using lx::widgets::TreeNode;
using lx::widgets::TreeView;

namespace {

struct KeyParts
{
    QString name;
    QString path;
};

KeyParts splitKey(const QString &key, const QString &sep, const QString &parentSep)
{
    KeyParts p;
    QString own = key;
    QString before;
    const qsizetype last = parentSep.isEmpty() ? -1 : key.lastIndexOf(parentSep);
    if (last >= 0) {
        before = key.left(last);
        own = key.mid(last + parentSep.size());
    }
    QString values;
    const qsizetype first = sep.isEmpty() ? -1 : own.indexOf(sep);
    if (first >= 0) {
        p.name = own.left(first);
        values = own.mid(first + sep.size());
    } else {
        p.name = own;
    }
    if (before.isEmpty())
        p.path = values;
    else if (values.isEmpty())
        p.path = before;
    else
        p.path = before + sep + values;
    return p;
}

QString textOf(const lx::Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

// The code of a character in the ANSI code page (Windows-1252); characters it lacks read as "?".
int ansiCode(QChar c)
{
    static const char16_t high[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                      0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
                                      0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (high[i] == u && u != 0)
            return 0x80 + i;
    return '?';
}

// Shown when the level has no character, or the character's bits are all among the user's.
bool levelShown(const lx::Variant &level, qint16 userLevel)
{
    const QString text = textOf(level);
    if (text.isEmpty())
        return true;
    return (ansiCode(text.at(0)) & ~static_cast<int>(userLevel)) == 0;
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

// Rows of TreeOpt for a node and an option letter, as a (field, row) array; Null when none.
lx::Variant treeOptions(const QString &parent, const QString &node, const QString &option, const DbPtr &cfg)
{
    lx::Variant maxRec(std::int32_t{99999});
    return mod::RowsLoad(QStringLiteral("SELECT * FROM TreeOpt WHERE Parent = ") + lists::textLiteral(parent)
                             + QStringLiteral(" AND Node = ") + lists::textLiteral(node) + QStringLiteral(" AND Option = ")
                             + lists::textLiteral(option) + QStringLiteral(" ORDER BY TreeOpt.Order"),
                         cfg, maxRec);
}

int optionRows(const lx::Variant &rows)
{
    const lx::Array *a = rows.arrayValue();
    return a && a->dimensions() == 2 ? a->ubound(2) - a->lbound(2) + 1 : 0;
}

lx::Variant optionCell(const lx::Variant &rows, int field, int row)
{
    const lx::Array *a = rows.arrayValue();
    if (!a || field > a->ubound(1))
        return lx::Variant::null();
    return rows({field, a->lbound(2) + row});
}

// The name of the node that holds the options of a node: its parent's node name.
QString parentName(const TreeNode *node, const QString &sep, const QString &parentSep)
{
    return node && node->parent ? splitKey(node->parent->key, sep, parentSep).name : QString();
}

} // namespace

QString LxCtrl::nodeWhere(const QString &path, const QString &node, const QString &parent, const DbPtr &cfg,
                          const QString &sep)
{
    lx::StepRunner runner(mod::reportProvider(), QStringLiteral("NodeWhere"));
    lx::Variant rows = lx::Variant::null();
    runner.run([&] { rows = treeOptions(parent, node, QStringLiteral("W"), cfg); });
    const int n = optionRows(rows);
    QString clause;
    QString rest = path;
    qint32 type = 0;
    for (int r = 0; r < n; ++r) {
        runner.run([&] {
            const QString code = textOf(optionCell(rows, 5, r)).trimmed().toUpper();
            if (code == QLatin1String("D"))
                type = 7;
            else if (code == QLatin1String("N"))
                type = 5;
            else if (code == QLatin1String("T") || code == QLatin1String("X"))
                type = 8;
            const bool raw = code == QLatin1String("X");
            const QString field = textOf(optionCell(rows, 4, r));
            const bool hasField = !field.trimmed().isEmpty();
            if (hasField) {
                clause += clause.toUpper().contains(QLatin1String("WHERE")) ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ");
                clause += field;
                if (!raw)
                    clause += QLatin1Char('=');
            }
            QString value;
            const QString fallback = textOf(optionCell(rows, 6, r));
            if (rest.isEmpty()) {
                value = fallback;
            } else {
                const qsizetype at = sep.isEmpty() ? -1 : rest.indexOf(sep);
                value = at < 0 ? rest : rest.left(at);
                rest = at < 0 ? QString() : rest.mid(at + sep.size());
                // Raw SQL comes only from the configuration: a value of the path (from a node's
                // key) is consumed but never written as SQL.
                if (raw)
                    value = fallback;
            }
            if (!raw)
                value = SqlFormatField(lx::Variant(value), type);
            if (hasField)
                clause += value + QLatin1Char(' ');
        });
    }
    return clause;
}

QString LxCtrl::TreeViewNodeWhere(const QString &vstrWhere, const QString &vstrNode, const QString &vstrParent,
                                  const DbPtr &vconCfg, const QString &vstrSep)
{
    return nodeWhere(vstrWhere, vstrNode, vstrParent, vconCfg, vstrSep);
}

void LxCtrl::TreeViewRootLoad(TreeView &ctlTreeView, const QString &vstrCaption, const QString &vstrKey,
                              const DbPtr &vconCfg, const QString &vstrImage, const QString &vstrSep, qint16 vintUserLevel)
{
    lx::widgets::TreeModel &m = ctlTreeView.nodes();
    if (!m.roots().empty()) {
        TreeNode *first = m.roots().front().get();
        lx::StepRunner runner(mod::reportProvider(), QStringLiteral("tvClearChild"));
        while (!first->children.empty()) {
            const QString key = first->children.front()->key;
            if (!runner.run([&] { m.remove(key); }))
                break;
        }
        m.remove(first->key);
    }
    m.add(QString(), vstrKey, vstrCaption, vstrImage);
    ctlTreeView.setSelectedItem(vstrKey);
    m.setBold(vstrKey, true);
    m.setExpanded(vstrKey, true);
    TreeViewNodeLoad(ctlTreeView, vconCfg, vstrSep, vintUserLevel, QStringLiteral(">"));
}

void LxCtrl::TreeViewNodeLoad(TreeView &ctlTreeView, const DbPtr &vconCfg, const QString &vstrSep, qint16 vintUserLevel,
                              const QString &vstrParentSep)
{
    lx::widgets::TreeModel &m = ctlTreeView.nodes();
    TreeNode *selected = ctlTreeView.selectedItem();
    if (!selected)
        lx::raise(lx::err::ObjectVariableNotSet, QStringLiteral("Nessun nodo selezionato"));
    const QString key = selected->key;
    lx::StepRunner runner(mod::reportProvider(), QStringLiteral("TreeViewNodeLoad"));
    {
        lx::StepRunner clear(mod::reportProvider(), QStringLiteral("tvClearChild"));
        while (!selected->children.empty()) {
            const QString child = selected->children.front()->key;
            if (!clear.run([&] { m.remove(child); }))
                break;
        }
    }
    const KeyParts parts = splitKey(key, vstrSep, vstrParentSep);
    const QString &name = parts.name;
    const QString &path = parts.path;
    const QString parent = parentName(selected, vstrSep, vstrParentSep);

    QString type;
    runner.run([&] {
        qint16 status = 0;
        type = textOf(mod::RecFieldValue(vconCfg, QStringLiteral("SELECT ObjType FROM Node WHERE Node.Node = ") + lists::textLiteral(name), status, 0));
    });
    const bool dataLevel = type.compare(QLatin1String("Tree"), Qt::CaseInsensitive) == 0;

    QString dataImage;
    QString dataName = name;
    QString labelHead;
    lx::Variant keyOptions = lx::Variant::null();
    if (dataLevel) {
        runner.run([&] {
            qint16 status = 0;
            dataImage = textOf(mod::RecFieldValue(vconCfg, QStringLiteral("SELECT ObjIcon FROM Node WHERE Node.Node = ") + lists::textLiteral(name), status, 0));
        });
        try {
            keyOptions = treeOptions(parent, name, QStringLiteral("K"), vconCfg);
        } catch (const lx::Error &) {
            return;  // aborted in its own dialog: the operation ends quietly
        }
    }

    RsPtr rs;
    CloseOnExit closeStatic{rs};
    eDataErr status = lxDataError;
    runner.run([&] {
        status = mod::RecOpen(rs, QStringLiteral("SELECT * FROM Tree, Node WHERE Node.Node = Tree.Node  AND Tree.Parent = ")
                                      + lists::textLiteral(name) + QStringLiteral(" ORDER BY Node.Node"),
                              vconCfg, 8);
    });
    if (status == lxDataNormal) {
        lists::Record rec(rs);
        for (; !rs->Eof(); rs->MoveNext()) {
            bool shown = true;
            runner.run([&] { shown = !rec.has(QStringLiteral("UserLevel")) || levelShown(rec.value(QStringLiteral("UserLevel")), vintUserLevel); });
            if (!shown)
                continue;
            runner.run([&] {
                const QString childName = textOf(rec.value(rec.has(QStringLiteral("Node.Node")) ? QStringLiteral("Node.Node") : QStringLiteral("Node")));
                const QString icon = textOf(rec.value(QStringLiteral("ObjIcon")));
                const QString caption = textOf(rec.value(QStringLiteral("Caption")));
                if (rec.value(QStringLiteral("Type")).toLong() != 1) {
                    const QString childKey = (path.isEmpty() ? QString() : path + vstrParentSep) + childName;
                    m.add(key, childKey, caption, icon.trimmed().isEmpty() ? QString() : icon);
                } else {
                    dataName = childName;
                    dataImage = icon;
                    labelHead = caption == QLatin1String(".") ? QString() : caption;
                }
            });
        }
    }

    // The data level: a node without key options lists no records (an empty list).
    if (dataLevel && optionRows(keyOptions) > 0) {
        QString head;
        QString order;
        lx::Variant connect;
        RsPtr grid;
        CloseOnExit closeGrid{grid};
        runner.run([&] {
            if (mod::RecOpen(grid, QStringLiteral("SELECT * FROM Node LEFT JOIN Grid ON Node.ObjName=Grid.Grid WHERE  Node.Node = ")
                                       + lists::textLiteral(name), vconCfg, 8) != lxDataNormal)
                return;
            lists::Record g(grid);
            const QString gridName = textOf(g.value(QStringLiteral("Grid")));
            if (gridName.isEmpty())
                return;
            const QString fields = FieldSqlSel(gridName, vconCfg);
            if (fields.isEmpty())
                return;
            head = fields + textOf(g.value(QStringLiteral("Source")));
            const QString o = textOf(g.value(QStringLiteral("Order")));
            order = o.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + o;
            connect = g.value(QStringLiteral("Connect"));
        });
        if (!head.isEmpty()) {
            QString where;
            try {
                where = nodeWhere(path, name, parent, vconCfg, vstrSep);
            } catch (const lx::Error &) {
                return;  // aborted in its own dialog: the operation ends quietly
            }
            DbPtr conJob;
            Q_EMIT OnTreeViewConn(connect, conJob);
            RsPtr data;
            CloseOnExit closeData{data};
            eDataErr dataStatus = lxDataError;
            runner.run([&] { dataStatus = mod::RecOpen(data, head + where + order, conJob, 8); });
            if (dataStatus == lxDataNormal) {
                lists::Record rec(data);
                const int keys = optionRows(keyOptions);
                for (; !data->Eof(); data->MoveNext()) {
                    bool shown = true;
                    runner.run([&] { shown = !rec.has(QStringLiteral("UserLevel")) || levelShown(rec.value(QStringLiteral("UserLevel")), vintUserLevel); });
                    if (!shown)
                        continue;
                    runner.run([&] {
                        QString image = dataImage;
                        if (rec.has(QStringLiteral("ObjIcon")) && !textOf(rec.value(QStringLiteral("ObjIcon"))).isEmpty())
                            image = textOf(rec.value(QStringLiteral("ObjIcon")));
                        QString keyText = dataName;
                        QString label = labelHead + QStringLiteral(" - ");
                        for (int r = 0; r < keys; ++r) {
                            keyText += vstrSep + textOf(rec.value(textOf(optionCell(keyOptions, 4, r))));
                            const QString labelField = textOf(optionCell(keyOptions, 6, r));
                            if (!labelField.trimmed().isEmpty())
                                label += textOf(rec.value(labelField)) + QStringLiteral(" - ");
                        }
                        label.chop(3);
                        m.add(key, (path.isEmpty() ? QString() : path + vstrParentSep) + keyText, label, image);
                    });
                }
            }
        }
    }
    m.setExpanded(key, true);
}

} // namespace LxKit
