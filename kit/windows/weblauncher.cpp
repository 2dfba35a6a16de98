// Opening web addresses from the product windows.
#include "kit/windows/weblauncher.h"

#include <QDesktopServices>

namespace LxKit::windows {

namespace {

UrlLauncher &installed()
{
    static UrlLauncher launcher;
    return launcher;
}

} // namespace

UrlLauncher setUrlLauncher(UrlLauncher launcher)
{
    UrlLauncher previous = std::move(installed());
    installed() = std::move(launcher);
    return previous;
}

QUrl webUrl(const QString &address)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return {};
    QUrl url(text, QUrl::StrictMode);
    // "www.quelvara.it" reads as a relative path: a web address without its scheme.
    if (url.scheme().isEmpty())
        url = QUrl(QStringLiteral("http://") + text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return {};
    return url;
}

bool openWebAddress(const QString &address)
{
    const QUrl url = webUrl(address);
    if (url.isEmpty())
        return false;
    const UrlLauncher &launcher = installed();
    return launcher ? launcher(url) : QDesktopServices::openUrl(url);
}

} // namespace LxKit::windows
