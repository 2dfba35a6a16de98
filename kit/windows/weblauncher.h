// Opening a web address from the product windows: only http and https addresses are opened, through
// a launcher that the host's desktop provides and that tests may replace.
#pragma once

#include "kit/lxkit_export.h"

#include <QString>
#include <QUrl>

#include <functional>

namespace LxKit::windows {

// Opens a URL; returns whether the desktop took it.
using UrlLauncher = std::function<bool(const QUrl &url)>;

// Installs a launcher and returns the one installed before; an empty launcher restores the
// desktop's (QDesktopServices::openUrl).
LXKIT_EXPORT UrlLauncher setUrlLauncher(UrlLauncher launcher);

// The URL of a web address as the windows show it: an address without a scheme is taken as
// http ("www.quelvara.it"); an invalid address, or one of another scheme (file, mailto,
// javascript ...), gives an empty URL.
[[nodiscard]] LXKIT_EXPORT QUrl webUrl(const QString &address);

// Opens the address through the launcher when it is an http(s) address; false otherwise or when
// the launcher refuses it.
LXKIT_EXPORT bool openWebAddress(const QString &address);

// The maker's web site, shown when the host gives no address.
inline constexpr char16_t DefaultWebAddress[] = u"https://www.quelvara.it";

} // namespace LxKit::windows
