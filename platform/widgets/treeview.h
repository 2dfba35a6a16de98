// TreeView: the tree view of the common controls over Qt's model/view. Nodes with unique keys,
// texts, image keys, bold text and an expanded state; TreeModel holds them.
#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QTreeView>

#include <memory>
#include <vector>

namespace lx::widgets {

class ImageList;

struct TreeNode
{
    QString key;
    QString text;
    QString image;
    bool bold = false;
    bool expanded = false;
    TreeNode *parent = nullptr;
    std::vector<std::unique_ptr<TreeNode>> children;
};

class TreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit TreeModel(QObject *parent = nullptr);
    ~TreeModel() override;

    // Adds a node as the last child of the node with key relative (a root node when relative is
    // empty). A key already used is error 35602, a relative that does not exist error 35601,
    // a pure number as key error 35603.
    TreeNode &add(const QString &relative, const QString &key, const QString &text, const QString &image = {});
    // Removes a node and its descendants; error 35601 when the key does not exist.
    void remove(const QString &key);
    // Removes every node.
    void clear();
    [[nodiscard]] TreeNode *node(const QString &key) const;
    [[nodiscard]] TreeNode &nodeOrRaise(const QString &key) const;
    [[nodiscard]] int count() const { return static_cast<int>(m_keys.size()); }
    [[nodiscard]] const std::vector<std::unique_ptr<TreeNode>> &roots() const { return m_roots; }
    void setBold(const QString &key, bool bold);
    void setText(const QString &key, const QString &text);
    // Expanded state as the model keeps it; the view follows through expandedChanged.
    void setExpanded(const QString &key, bool expanded);
    [[nodiscard]] QModelIndex indexOf(const TreeNode *node) const;
    [[nodiscard]] TreeNode *nodeAt(const QModelIndex &index) const;

    void setImageList(ImageList *images) { m_images = images; }
    [[nodiscard]] ImageList *imageList() const { return m_images; }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

Q_SIGNALS:
    void expandedChanged(const QModelIndex &index, bool expanded);

private:
    const std::vector<std::unique_ptr<TreeNode>> &siblings(const TreeNode *node) const;
    void forget(TreeNode *node);

    std::vector<std::unique_ptr<TreeNode>> m_roots;
    QHash<QString, TreeNode *> m_keys;  // case-folded key -> node
    ImageList *m_images = nullptr;
};

class TreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit TreeView(QWidget *parent = nullptr);
    ~TreeView() override;

    [[nodiscard]] TreeModel &nodes() { return *m_model; }
    [[nodiscard]] const TreeModel &nodes() const { return *m_model; }
    // The selected node, nullptr when none.
    [[nodiscard]] TreeNode *selectedItem() const;
    void setSelectedItem(const QString &key);

Q_SIGNALS:
    // The user expanded a node, or selected one (its key).
    void Expand(const QString &key);
    void NodeClick(const QString &key);

private:
    TreeModel *m_model;
};

} // namespace lx::widgets
