#include "platform/widgets/treeview.h"

#include "platform/core/error.h"
#include "platform/widgets/imagelist.h"
#include "platform/widgets/twips.h"

#include <QFont>
#include <QIcon>

#include <algorithm>

namespace lx::widgets {

TreeModel::TreeModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

TreeModel::~TreeModel() = default;

const std::vector<std::unique_ptr<TreeNode>> &TreeModel::siblings(const TreeNode *node) const
{
    return node->parent ? node->parent->children : m_roots;
}

TreeNode *TreeModel::node(const QString &key) const
{
    return m_keys.value(key.toCaseFolded(), nullptr);
}

TreeNode &TreeModel::nodeOrRaise(const QString &key) const
{
    TreeNode *n = node(key);
    if (!n)
        lx::raise(ErrElementNotFound, QStringLiteral("Elemento non trovato: %1").arg(key));
    return *n;
}

TreeNode &TreeModel::add(const QString &relative, const QString &key, const QString &text, const QString &image)
{
    TreeNode *parentNode = relative.isEmpty() ? nullptr : &nodeOrRaise(relative);
    if (!key.isEmpty()) {
        bool number = false;
        (void)key.trimmed().toDouble(&number);
        if (number)
            lx::raise(ErrInvalidKey, QStringLiteral("Chiave non valida: %1").arg(key));
        if (node(key))
            lx::raise(ErrKeyNotUnique, QStringLiteral("La chiave non è univoca nell'insieme: %1").arg(key));
    }
    auto n = std::make_unique<TreeNode>();
    n->key = key;
    n->text = text;
    n->image = image;
    n->parent = parentNode;
    auto &list = parentNode ? parentNode->children : m_roots;
    const int row = static_cast<int>(list.size());
    beginInsertRows(parentNode ? indexOf(parentNode) : QModelIndex(), row, row);
    TreeNode *raw = n.get();
    list.push_back(std::move(n));
    if (!key.isEmpty())
        m_keys.insert(key.toCaseFolded(), raw);
    endInsertRows();
    return *raw;
}

void TreeModel::forget(TreeNode *n)
{
    for (auto &c : n->children)
        forget(c.get());
    if (!n->key.isEmpty())
        m_keys.remove(n->key.toCaseFolded());
}

void TreeModel::remove(const QString &key)
{
    TreeNode &n = nodeOrRaise(key);
    auto &list = n.parent ? n.parent->children : m_roots;
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto &p) { return p.get() == &n; });
    const int row = static_cast<int>(it - list.begin());
    beginRemoveRows(n.parent ? indexOf(n.parent) : QModelIndex(), row, row);
    forget(&n);
    list.erase(it);
    endRemoveRows();
}

void TreeModel::clear()
{
    beginResetModel();
    m_roots.clear();
    m_keys.clear();
    endResetModel();
}

void TreeModel::setBold(const QString &key, bool bold)
{
    TreeNode &n = nodeOrRaise(key);
    n.bold = bold;
    const QModelIndex i = indexOf(&n);
    Q_EMIT dataChanged(i, i, {Qt::FontRole});
}

void TreeModel::setText(const QString &key, const QString &text)
{
    TreeNode &n = nodeOrRaise(key);
    n.text = text;
    const QModelIndex i = indexOf(&n);
    Q_EMIT dataChanged(i, i, {Qt::DisplayRole});
}

void TreeModel::setExpanded(const QString &key, bool expanded)
{
    TreeNode &n = nodeOrRaise(key);
    if (n.expanded == expanded)
        return;
    n.expanded = expanded;
    Q_EMIT expandedChanged(indexOf(&n), expanded);
}

QModelIndex TreeModel::indexOf(const TreeNode *n) const
{
    if (!n)
        return {};
    const auto &list = siblings(n);
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto &p) { return p.get() == n; });
    return createIndex(static_cast<int>(it - list.begin()), 0, const_cast<TreeNode *>(n));
}

TreeNode *TreeModel::nodeAt(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<TreeNode *>(index.internalPointer()) : nullptr;
}

QModelIndex TreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    const TreeNode *p = nodeAt(parent);
    const auto &list = p ? p->children : m_roots;
    return createIndex(row, column, list[static_cast<std::size_t>(row)].get());
}

QModelIndex TreeModel::parent(const QModelIndex &child) const
{
    const TreeNode *n = nodeAt(child);
    return n ? indexOf(n->parent) : QModelIndex();
}

int TreeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    const TreeNode *p = nodeAt(parent);
    return static_cast<int>(p ? p->children.size() : m_roots.size());
}

int TreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant TreeModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const TreeNode *n = nodeAt(index);
    switch (role) {
    case Qt::DisplayRole:
        return n->text;
    case Qt::DecorationRole:
        if (m_images && !n->image.isEmpty() && m_images->contains(n->image))
            return QIcon(m_images->pixmap(n->image));
        return {};
    case Qt::FontRole:
        if (n->bold) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::UserRole:
        return n->key;
    default:
        return {};
    }
}

Qt::ItemFlags TreeModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// --- TreeView ----------------------------------------------------------------------------------

TreeView::TreeView(QWidget *parent)
    : QTreeView(parent)
    , m_model(new TreeModel(this))
{
    setObjectName(QStringLiteral("TreeView"));
    setModel(m_model);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_model, &TreeModel::expandedChanged, this, [this](const QModelIndex &i, bool on) { setExpanded(i, on); });
    // A node added under an expanded node, or expanded before its children came, shows them.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &parentIndex, int first, int last) {
        if (TreeNode *p = m_model->nodeAt(parentIndex); p && p->expanded)
            setExpanded(parentIndex, true);
        for (int r = first; r <= last; ++r) {
            const QModelIndex i = m_model->index(r, 0, parentIndex);
            if (m_model->nodeAt(i)->expanded)
                setExpanded(i, true);
        }
    });
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex &i) {
        TreeNode *n = m_model->nodeAt(i);
        if (n && !n->expanded) {
            n->expanded = true;
            Q_EMIT Expand(n->key);
        }
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex &i) {
        if (TreeNode *n = m_model->nodeAt(i))
            n->expanded = false;
    });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        if (TreeNode *n = m_model->nodeAt(i))
            Q_EMIT NodeClick(n->key);
    });
}

TreeView::~TreeView() = default;

TreeNode *TreeView::selectedItem() const
{
    return m_model->nodeAt(selectionModel()->currentIndex());
}

void TreeView::setSelectedItem(const QString &key)
{
    TreeNode &n = m_model->nodeOrRaise(key);
    selectionModel()->setCurrentIndex(m_model->indexOf(&n), QItemSelectionModel::ClearAndSelect);
}

} // namespace lx::widgets
