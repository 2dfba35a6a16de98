// LxCtrl: the file and folder dialogs, file associations, opening documents and links, help,
// PDF manuals and mail, through the dialog and launcher services of the platform.
#include "kit/library/lxctrl.h"
#include "kit/library/modctrl.h"

#include "platform/core/failure.h"
#include "platform/shell/associations.h"
#include "platform/shell/dialogs.h"
#include "platform/shell/launcher.h"
#include "platform/shell/settingsstore.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>

namespace LxKit {

namespace {

// Results of opening, in the shell's numbering: above 32 is success.
constexpr qint32 OpenOk = 42;
constexpr qint32 OpenFileNotFound = 2;
constexpr qint32 OpenNoAssociation = 31;

QString fsPath(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

// An http(s) link, checked strictly; an invalid URL for anything else.
QUrl webLink(const QString &text)
{
    const QString t = text.trimmed();
    if (!t.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) && !t.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return {};
    const QUrl url(t, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() ? url : QUrl();
}

qint32 openDocument(const QString &text)
{
    const QUrl link = webLink(text);
    if (link.isValid())
        return lx::shell::launcherService().open(link) ? OpenOk : OpenNoAssociation;
    const QString path = fsPath(text.trimmed());
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.exists())
        return OpenFileNotFound;
    return lx::shell::launcherService().open(QUrl::fromLocalFile(fi.absoluteFilePath())) ? OpenOk : OpenNoAssociation;
}

QString fileDialog(lx::shell::DialogKind kind, QWidget *owner, const QString &title, const QString &extension,
                   const QString &initDir, const QString &filter, const QString &defName, quint8 &selFilter)
{
    lx::shell::DialogRequest request;
    request.kind = kind;
    request.owner = owner;
    request.title = title;
    request.defaultSuffix = extension.trimmed();
    while (request.defaultSuffix.startsWith(QLatin1Char('.')))
        request.defaultSuffix.remove(0, 1);
    request.initialDir = fsPath(initDir.trimmed());
    request.defaultName = defName.trimmed();
    request.filters = lx::shell::parseFilters(filter);
    const lx::shell::DialogResult result = lx::shell::dialogService().run(request);
    if (!result.accepted) {
        selFilter = 1;
        return QString();
    }
    selFilter = static_cast<quint8>(std::clamp(result.filterIndex, 1, 255));
    return result.path.trimmed();
}

// The menu's settings file: LX_MENU_INI when set, else the first "Quelvara/Lx-Menu.ini" of the
// configuration folders (the user's, then the system's).
QString menuSettingsFile()
{
    const QString env = qEnvironmentVariable("LX_MENU_INI");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::locate(QStandardPaths::GenericConfigLocation, QStringLiteral("Quelvara/Lx-Menu.ini"));
}

} // namespace

QString LxCtrl::BrowseDir(QWidget *frmCall, const QString &vstrInitPath, const QString &vstrDesc) const
{
    lx::shell::DialogRequest request;
    request.kind = lx::shell::DialogKind::Folder;
    request.owner = frmCall;
    request.title = vstrDesc;
    request.initialDir = fsPath(vstrInitPath.trimmed());
    const lx::shell::DialogResult result = lx::shell::dialogService().run(request);
    return AddSlash(NullTrim(lx::Variant(result.accepted ? result.path : vstrInitPath)));
}

QString LxCtrl::OpenDlgFile(QWidget *frmCall, const QString &vstrTitle, const QString &vstrExtension,
                            const QString &vstrInitDir, const QString &vstrFilter, const QString &vstrNomeFileDef,
                            quint8 &rintSelFilter) const
{
    return fileDialog(lx::shell::DialogKind::Open, frmCall, vstrTitle, vstrExtension, vstrInitDir, vstrFilter,
                      vstrNomeFileDef, rintSelFilter);
}

QString LxCtrl::SaveDlgFile(QWidget *frmCall, const QString &vstrTitle, const QString &vstrExtension,
                            const QString &vstrInitDir, const QString &vstrFilter, const QString &vstrNomeFileDef,
                            quint8 &rintSelFilter) const
{
    return fileDialog(lx::shell::DialogKind::Save, frmCall, vstrTitle, vstrExtension, vstrInitDir, vstrFilter,
                      vstrNomeFileDef, rintSelFilter);
}

bool LxCtrl::CreateAssociation(const QString &vstrExtension, const QString &vstrExec, const QString &vstrPrgName) const
{
    const lx::shell::AssociationResult r = lx::shell::createAssociation(vstrExtension, fsPath(vstrExec.trimmed()), vstrPrgName);
    if (!r.ok)
        mod::MessShow(QStringLiteral("Associazione non creata: %1").arg(r.error), QStringLiteral("!"));
    return r.ok;
}

qint32 LxCtrl::DefaultApps(const QString &vstrFileDef) const
{
    return openDocument(vstrFileDef);
}

qint32 LxCtrl::OpenApps(const QString &vstrFileOpen) const
{
    return openDocument(vstrFileOpen);
}

void LxCtrl::ChiamaHelp(const QString &vstrHelpFile, const QString &vstrKey) const
{
    lx::ignoreErrors([&] {
        QString path = fsPath(vstrHelpFile.trimmed());
        const QString lower = path.toLower();
        if (lower.endsWith(QLatin1String(".chm")) || lower.endsWith(QLatin1String(".hlp")))
            path = path.left(path.size() - 4) + QStringLiteral(".html");
        const QFileInfo fi(path);
        if (path.isEmpty() || !fi.isFile())
            return;
        QUrl url = QUrl::fromLocalFile(fi.absoluteFilePath());
        if (!vstrKey.trimmed().isEmpty())
            url.setFragment(vstrKey.trimmed());
        lx::shell::launcherService().open(url);
    });
}

void LxCtrl::PdfManual(const QString &vstrFileName) const
{
    const QString settings = menuSettingsFile();
    if (settings.isEmpty())
        return;
    const QString programs = LeggiINI(settings, QStringLiteral("PERCORSI"), QStringLiteral("PROGRAMMI"));
    if (programs.trimmed().isEmpty())
        return;
    const QString manual = AddSlash(programs) + QStringLiteral("LxMenu/Manuali/") + vstrFileName + QStringLiteral(".pdf");
    if (QFileInfo(fsPath(manual)).isFile()) {
        if (OpenApps(manual) <= 32)
            mod::MessShow(QStringLiteral("Attenzione! Per visualizzare il manuale utente è necessario"
                                         " avere installato una applicazione per la lettura dei file PDF (es. Adobe Reader)."),
                          QStringLiteral("x"));
        return;
    }
    mod::MessShow(QStringLiteral("Attenzione! Manuale utente non trovato.\r%1").arg(manual), QStringLiteral("x"));
}

void LxCtrl::MailTo(const QString &vstrAttach, const QString &vstrDescr, const QString &vstrUsrCode) const
{
    lx::shell::MailRequest mail;
    const lx::Variant address = lx::shell::SettingsStore::value(lx::shell::Hive::CurrentUser,
                                                                 QStringLiteral("Software\\Quelvara\\Lx"),
                                                                 QStringLiteral("MailAssistenza"));
    mail.to = address.isNull() ? QString() : address.toString().trimmed();
    mail.subject = QStringLiteral("Invio posta elettronica di un Lavoro ") + vstrDescr;
    mail.body = QStringLiteral("NUMERO UTENTE : ") + vstrUsrCode + QStringLiteral("\n\n")
              + QStringLiteral("Il messaggio è pronto per l'invio con il lavoro allegato\n")
              + QStringLiteral("Descrizione problema : \n...");
    mail.attachment = vstrAttach.trimmed().isEmpty() ? QString() : QFileInfo(fsPath(vstrAttach.trimmed())).absoluteFilePath();
    lx::StepRunner runner(mod::reportProvider(), QStringLiteral("MailTo"));
    runner.run([&] {
        if (!mail.attachment.isEmpty() && !QFileInfo(mail.attachment).isFile())
            lx::raise(53, QStringLiteral("File non trovato: %1").arg(mail.attachment));
        if (mail.to.startsWith(QLatin1Char('-')))
            lx::raise(lx::err::InvalidCall, QStringLiteral("Indirizzo di posta non valido: %1").arg(mail.to));
        switch (lx::shell::launcherService().mail(mail)) {
        case lx::shell::MailOutcome::Composer:
            return;
        case lx::shell::MailOutcome::LinkWithoutFile:
            if (!mail.attachment.isEmpty())
                mod::MessShow(QStringLiteral("Il messaggio è stato aperto senza allegato: allegare il file\r%1").arg(mail.attachment),
                              QStringLiteral("i"));
            return;
        case lx::shell::MailOutcome::Failed:
            lx::raise(lx::err::InvalidCall, QStringLiteral("Impossibile aprire il programma di posta elettronica"));
        }
    });
}

} // namespace LxKit
