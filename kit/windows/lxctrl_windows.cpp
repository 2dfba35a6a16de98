// LxCtrl's product-window members: About, SplashOpen/SplashUser/SplashClose,
// Info/InfoOpen/InfoUser/InfoClose and DatiStudio.
#include "kit/library/lxctrl.h"
#include "kit/windows/productwindows_p.h"
#include "kit/windows/weblauncher.h"
#include "platform/core/failure.h"
#include "platform/host/input.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>

namespace LxKit {

namespace {

using namespace windows;

// The longest a splash or information window stays up after it was opened.
constexpr double HoldSeconds = 2.0;

QString webOrDefault(const QString &web)
{
    return web.trimmed().isEmpty() ? QString::fromUtf16(DefaultWebAddress) : web;
}

// The width of "a" in the window's font, in twips.
qint16 letterWidth(const QWidget &w)
{
    const int pixels = QFontMetrics(w.font()).horizontalAdvance(QLatin1Char('a'));
    return qint16(qBound(0, lx::host::pixelsToTwipsX(pixels), 32767));
}

QWidget *owner()
{
    return QApplication::activeWindow();
}

void centre(QWidget &w, QWidget *on)
{
    const QRect area = on ? on->frameGeometry() : lx::host::screenRect();
    if (!area.isEmpty())
        w.move(area.center() - QPoint(w.width() / 2, w.height() / 2));
}

} // namespace

void LxCtrl::About(const QString &vstrCodice, const QString &vstrDescr, qint16 vintMajor, qint16 vintMinor,
                   qint16 vintRevision, const QString &vstrStudio, const QString &vstrIndir, const QString &vstrNumero,
                   const QString &vstrWeb, const QString &vstrCaptInf, const QString &vstrCaptLic,
                   const QString &vstrCaptVer, const QString &vstrCaptRev, const QString &vstrPathFileIMG)
{
    Q_UNUSED(vstrCaptRev);  // accepted, not used
    lx::ignoreErrors([&] {
        ProductTexts t;
        t.title = caption(vstrCaptInf, TextInformation) + vstrDescr;
        t.code = vstrCodice;
        t.description = vstrDescr;
        const int revision = vintRevision;
        t.version = versionLabel(caption(vstrCaptVer, TextVersion), vintMajor, vintMinor, &revision);
        t.userHeading = caption(vstrCaptLic, TextUserHeading);
        t.studio = vstrStudio;
        t.address = vstrIndir;
        t.number = vstrNumero;
        t.web = webOrDefault(vstrWeb);
        t.pictureFile = vstrPathFileIMG;
        QWidget *parent = owner();
        AboutWindow window(t, parent);
        centre(window, parent);
        window.exec();
    });
}

qint16 LxCtrl::SplashOpen(const QString &vstrCodice, const QString &vstrDescr, qint16 vintMajor, qint16 vintMinor,
                          const QString &vstrPathFileIMG, const QString &vstrCaptLic, const QString &vstrCaptVer)
{
    qint16 result = 0;
    lx::ignoreErrors([&] {
        ProductTexts t;
        t.code = vstrCodice;
        t.description = vstrDescr;
        t.version = versionLabel(caption(vstrCaptVer, TextVersion), vintMajor, vintMinor, nullptr);
        t.userHeading = caption(vstrCaptLic, TextUserHeading);
        t.pictureFile = vstrPathFileIMG;
        QPointer<SplashWindow> &splash = currentSplash();
        delete splash.data();
        splash = new SplashWindow(t);
        splash->setAttribute(Qt::WA_DeleteOnClose);
        centre(*splash, nullptr);
        splash->show();
        splash->repaint();
        result = letterWidth(*splash);
    });
    return result;
}

void LxCtrl::SplashUser(const QString &vstrStudio, const QString &vstrIndir, const QString &vstrNumero)
{
    lx::ignoreErrors([&] {
        // A splash the user has closed stays closed.
        SplashWindow *splash = currentSplash();
        if (splash && splash->isVisible())
            splash->setUser(vstrStudio, vstrIndir, vstrNumero);
    });
}

void LxCtrl::SplashClose(float vsngSplashTime)
{
    lx::ignoreErrors([&] {
        QPointer<SplashWindow> &splash = currentSplash();
        if (!splash)
            return;
        // Closed by the user (its deletion may still be pending): nothing to wait for.
        if (!splash->isVisible()) {
            delete splash.data();
            return;
        }
        splash->activateWindow();
        splash->setFocus();
        splash->repaint();
        holdUntil(vsngSplashTime, HoldSeconds);
        delete splash.data();
    });
}

void LxCtrl::Info(const QString &vstrDescr, qint16 vintMajor, qint16 vintMinor, qint16 vintRevision,
                  const QString &vstrStudio, const QString &vstrIndir, const QString &vstrNumero, const QString &vstrWeb,
                  const QString &vstrCaptLic, const QString &vstrCaptVer, const QString &vstrPathFileIMG)
{
    lx::ignoreErrors([&] {
        ProductTexts t;
        t.description = vstrDescr;
        const int revision = vintRevision;
        t.version = versionLabel(caption(vstrCaptVer, TextVersion), vintMajor, vintMinor, &revision);
        t.userHeading = caption(vstrCaptLic, TextUserHeading);
        t.web = webOrDefault(vstrWeb);
        t.pictureFile = vstrPathFileIMG;
        InfoWindow window(t, owner());
        window.setUser(vstrStudio, vstrIndir, vstrNumero);
        centre(window, nullptr);
        window.exec();
    });
}

qint16 LxCtrl::InfoOpen(const QString &vstrDescr, qint16 vintMajor, qint16 vintMinor, qint16 vintRevision,
                        const QString &vstrPathFileIMG, const QString &vstrCaptLic, const QString &vstrCaptVer)
{
    qint16 result = 0;
    lx::ignoreErrors([&] {
        ProductTexts t;
        t.description = vstrDescr;
        const int revision = vintRevision;
        t.version = versionLabel(caption(vstrCaptVer, TextVersion), vintMajor, vintMinor, &revision);
        t.userHeading = caption(vstrCaptLic, TextUserHeading);
        t.pictureFile = vstrPathFileIMG;
        QPointer<InfoWindow> &info = currentInfo();
        delete info.data();
        info = new InfoWindow(t);
        info->setAttribute(Qt::WA_DeleteOnClose);
        centre(*info, nullptr);
        info->show();
        info->repaint();
        result = letterWidth(*info);
    });
    return result;
}

void LxCtrl::InfoUser(const QString &vstrStudio, const QString &vstrIndir, const QString &vstrNumero)
{
    lx::ignoreErrors([&] {
        InfoWindow *info = currentInfo();
        if (info && info->isVisible())
            info->setUser(vstrStudio, vstrIndir, vstrNumero);
    });
}

void LxCtrl::InfoClose(float vsngSplashTime)
{
    lx::ignoreErrors([&] {
        QPointer<InfoWindow> &info = currentInfo();
        if (!info)
            return;
        if (!info->isVisible()) {
            delete info.data();
            return;
        }
        info->activateWindow();
        info->setFocus();
        info->repaint();
        holdUntil(vsngSplashTime, HoldSeconds);
        delete info.data();
    });
}

bool LxCtrl::DatiStudio(const QString &vstrStudio, const QString &vstrIndir, const QString &vstrNumero, bool vblnLibero,
                        QString &rstrLavStudio, QString &rstrLavIndir)
{
    bool changed = false;
    lx::ignoreErrors([&] {
        QWidget *parent = owner();
        StudioWindow window(vstrStudio, vstrIndir, vstrNumero, vblnLibero, rstrLavStudio, rstrLavIndir, parent);
        centre(window, parent);
        window.exec();
        changed = window.changed();
        if (changed) {
            rstrLavStudio = window.jobStudio();
            rstrLavIndir = window.jobAddress();
        }
    });
    return changed;
}

} // namespace LxKit
