#include "platform/widgets/tabstrip.h"

#include "platform/core/error.h"
#include "platform/widgets/twips.h"

namespace lx::widgets {

TabStrip::TabStrip(QWidget *parent)
    : QTabBar(parent)
{
    setObjectName(QStringLiteral("TabStrip"));
}

TabStrip::~TabStrip() = default;

int TabStrip::addTab(const QString &key, const QString &caption)
{
    if (!key.isEmpty() && tabIndex(key) > 0)
        lx::raise(ErrKeyNotUnique, QStringLiteral("La chiave non è univoca nell'insieme: %1").arg(key));
    const int i = QTabBar::addTab(caption);
    setTabData(i, key);
    return i + 1;
}

int TabStrip::tabIndex(const QString &key) const
{
    for (int i = 0; i < count(); ++i)
        if (tabData(i).toString().compare(key, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

QString TabStrip::tabKey(int index) const
{
    return index >= 1 && index <= count() ? tabData(index - 1).toString() : QString();
}

QString TabStrip::selectedKey() const
{
    return currentIndex() >= 0 ? tabData(currentIndex()).toString() : QString();
}

void TabStrip::setSelectedKey(const QString &key)
{
    const int i = tabIndex(key);
    if (i == 0)
        lx::raise(ErrElementNotFound, QStringLiteral("Elemento non trovato: %1").arg(key));
    setCurrentIndex(i - 1);
}

} // namespace lx::widgets
