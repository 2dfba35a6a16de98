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

// The start-up windows (splash, information) opened without waiting: any earlier one goes, the
// new one is shown at once; the result is the width of "a" in its font.
template <typename Window>
qint16 openStartWindow(QPointer<Window> &current, const ProductTexts &texts)
{
    delete current.data();
    current = new Window(texts);
    current->setAttribute(Qt::WA_DeleteOnClose);
    centre(*current, nullptr);
    current->show();
    current->repaint();
    return letterWidth(*current);
}

// The user's texts, only while the window is up: one the user has closed stays closed.
template <typename Window>
void showStartWindowUser(Window *window, const QString &studio, const QString &address, const QString &number)
{
    if (window && window->isVisible())
        window->setUser(studio, address, number);
}

// Keeps the window up until HoldSeconds after `opened` (seconds since midnight), then closes it;
// a window the user has closed (its deletion may still be pending) is not waited for.
template <typename Window>
void closeStartWindow(QPointer<Window> &current, float opened)
{
    if (!current)
        return;
    if (current->isVisible()) {
        current->activateWindow();
        current->setFocus();
        current->repaint();
        holdUntil(opened, HoldSeconds);
    }
    delete current.data();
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
        result = openStartWindow(currentSplash(), t);
    });
    return result;
}

void LxCtrl::SplashUser(const QString &vstrStudio, const QString &vstrIndir, const QString &vstrNumero)
{
    lx::ignoreErrors([&] { showStartWindowUser(currentSplash().data(), vstrStudio, vstrIndir, vstrNumero); });
}

void LxCtrl::SplashClose(float vsngSplashTime)
{
    lx::ignoreErrors([&] { closeStartWindow(currentSplash(), vsngSplashTime); });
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
        result = openStartWindow(currentInfo(), t);
    });
    return result;
}

void LxCtrl::InfoUser(const QString &vstrStudio, const QString &vstrIndir, const QString &vstrNumero)
{
    lx::ignoreErrors([&] { showStartWindowUser(currentInfo().data(), vstrStudio, vstrIndir, vstrNumero); });
}

void LxCtrl::InfoClose(float vsngSplashTime)
{
    lx::ignoreErrors([&] { closeStartWindow(currentInfo(), vsngSplashTime); });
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
