#include "platform/shell/launcher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrlQuery>

namespace lx::shell {

namespace {

LauncherService *&installed()
{
    static LauncherService *service = nullptr;
    return service;
}

} // namespace

LauncherService::~LauncherService() = default;

LauncherService &launcherService()
{
    if (installed())
        return *installed();
    static DesktopLauncherService desktop;
    return desktop;
}

LauncherService *setLauncherService(LauncherService *service)
{
    LauncherService *old = installed();
    installed() = service;
    return old;
}

bool DesktopLauncherService::open(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("file") && scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    return QDesktopServices::openUrl(url);
}

QStringList DesktopLauncherService::xdgEmailArguments(const MailRequest &request)
{
    QStringList args{QStringLiteral("--utf8")};
    if (!request.subject.isEmpty())
        args << QStringLiteral("--subject") << request.subject;
    if (!request.body.isEmpty())
        args << QStringLiteral("--body") << request.body;
    if (!request.attachment.isEmpty())
        args << QStringLiteral("--attach") << request.attachment;
    // The address last; mail() refuses one starting with "-", which would read as an option.
    if (!request.to.isEmpty())
        args << request.to;
    return args;
}

QUrl DesktopLauncherService::mailtoUrl(const MailRequest &request)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(request.to);
    QUrlQuery q;
    if (!request.subject.isEmpty())
        q.addQueryItem(QStringLiteral("subject"), QString::fromLatin1(QUrl::toPercentEncoding(request.subject)));
    if (!request.body.isEmpty())
        q.addQueryItem(QStringLiteral("body"), QString::fromLatin1(QUrl::toPercentEncoding(request.body)));
    url.setQuery(q);
    return url;
}

MailOutcome DesktopLauncherService::mail(const MailRequest &request)
{
    if (request.to.startsWith(QLatin1Char('-')))
        return MailOutcome::Failed;
    const QString xdgEmail = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (!xdgEmail.isEmpty()) {
        QProcess p;
        p.start(xdgEmail, xdgEmailArguments(request));
        if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return MailOutcome::Composer;
    }
    return QDesktopServices::openUrl(mailtoUrl(request)) ? MailOutcome::LinkWithoutFile : MailOutcome::Failed;
}

bool ScriptedLauncherService::open(const QUrl &url)
{
    m_records.append({url, false, {}});
    return m_openOk;
}

MailOutcome ScriptedLauncherService::mail(const MailRequest &request)
{
    m_records.append({QUrl(), true, request});
    return m_mail;
}

} // namespace lx::shell
