// TabStrip: the tab strip of the common controls: tabs with keys and captions over QTabBar.
#pragma once

#include <QTabBar>

namespace lx::widgets {

class TabStrip : public QTabBar
{
    Q_OBJECT
public:
    explicit TabStrip(QWidget *parent = nullptr);
    ~TabStrip() override;

    // Adds a tab with a unique key (error 35602 when used); returns its 1-based index.
    int addTab(const QString &key, const QString &caption);
    // 1-based index of the tab with the key, 0 when none.
    [[nodiscard]] int tabIndex(const QString &key) const;
    [[nodiscard]] QString tabKey(int index) const;
    // The key of the selected tab, empty when none.
    [[nodiscard]] QString selectedKey() const;
    void setSelectedKey(const QString &key);
};

} // namespace lx::widgets
