// The product windows through LxCtrl: texts, sizes, pictures, the web link (http and https only),
// the splash and information windows' timed close, and the studio-data window's checks.
#include "kit/library/lxctrl.h"
#include "kit/windows/weblauncher.h"
#include "platform/core/datetime.h"
#include "platform/host/input.h"
#include "platform/host/messages.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Runs the action on the next modal window once it is shown (the member that opened it waits).
void onModal(std::function<void(QDialog &)> action)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(*dialog);
        if (dialog->isVisible())
            dialog->done(QDialog::Rejected);  // a failed check must not leave the test waiting
    });
    timer->start();
}

QString text(QWidget &w, const QString &name)
{
    auto *l = w.findChild<QLabel *>(name);
    return l ? l->text() : u"<missing %1>"_s.arg(name);
}

QWidget *topLevel(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

float now()
{
    return float(lx::date::secondsSinceMidnight());
}

} // namespace

class tst_ProductWindows : public QObject
{
    Q_OBJECT

    lx::host::ScriptedMessageService m_boxes;
    lx::host::MessageService *m_previous = nullptr;
    QList<QUrl> m_opened;
    LxKit::LxCtrl m_lib;

private Q_SLOTS:
    void initTestCase()
    {
        m_previous = lx::host::setMessageService(&m_boxes);
        LxKit::windows::setUrlLauncher([this](const QUrl &url) {
            m_opened << url;
            return true;
        });
    }
    void cleanupTestCase()
    {
        LxKit::windows::setUrlLauncher({});
        lx::host::setMessageService(m_previous);
    }
    void init()
    {
        m_boxes.clear();
        m_opened.clear();
    }

    // --- About -----------------------------------------------------------------------------
    void aboutTexts_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("captInf");
        QTest::addColumn<QString>("captLic");
        QTest::addColumn<QString>("captVer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("heading");
        QTest::newRow("code and description, default captions")
            << u"TR"_s << QString() << QString() << QString() << u"TR - Termotecnica"_s << u"Informazioni su Termotecnica"_s
            << u"Versione  2.5.17"_s << u"Programma dato in licenza a:"_s;
        QTest::newRow("no code: the description alone")
            << QString() << QString() << QString() << QString() << u"Termotecnica"_s << u"Informazioni su Termotecnica"_s
            << u"Versione  2.5.17"_s << u"Programma dato in licenza a:"_s;
        QTest::newRow("blank captions take the defaults")
            << QString() << u"  "_s << u" "_s << u"   "_s << u"Termotecnica"_s << u"Informazioni su Termotecnica"_s
            << u"Versione  2.5.17"_s << u"Programma dato in licenza a:"_s;
        QTest::newRow("the host's captions")
            << u"TR"_s << u"About "_s << u"Licensed to:"_s << u"Version"_s << u"TR - Termotecnica"_s << u"About Termotecnica"_s
            << u"Version 2.5.17"_s << u"Licensed to:"_s;
    }
    void aboutTexts()
    {
        QFETCH(QString, code);
        QFETCH(QString, captInf);
        QFETCH(QString, captLic);
        QFETCH(QString, captVer);
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QString, version);
        QFETCH(QString, heading);
        QStringList seen;
        QSize size;
        onModal([&](QDialog &d) {
            seen << d.objectName() << d.windowTitle() << text(d, u"lblProductName"_s) << text(d, u"lblVersion"_s)
                 << text(d, u"lblScritta"_s) << text(d, u"lblNome"_s) << text(d, u"lblIndirizzo"_s) << text(d, u"lblNumero"_s)
                 << text(d, u"lblWeb"_s);
            size = d.size();
            d.findChild<QPushButton *>(u"cmdOK"_s)->click();
        });
        m_lib.About(code, u"Termotecnica"_s, 2, 5, 17, u"Studio Rossi"_s, u"Via Roma 1"_s, u"12345"_s, QString(), captInf,
                    captLic, captVer);
        QCOMPARE(seen, (QStringList{u"frmULxAbout"_s, title, name, version, heading, u"Studio Rossi"_s, u"Via Roma 1"_s,
                                    u"12345"_s, u"https://www.quelvara.it"_s}));
        QCOMPARE(size, QSize(lx::host::twipsToPixelsX(6210), lx::host::twipsToPixelsY(5325)));
    }

    // The logo: the host's picture when the file exists, else the built-in one.
    void aboutPicture_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::newRow("missing file: built-in logo") << false;
        QTest::newRow("existing file: the host's picture") << true;
    }
    void aboutPicture()
    {
        QFETCH(bool, exists);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"logo.png"_s);
        QImage red(10, 10, QImage::Format_RGB32);
        red.fill(Qt::red);
        if (exists)
            QVERIFY(red.save(path));
        QImage logo;
        onModal([&](QDialog &d) {
            logo = d.findChild<QLabel *>(u"imgLogo"_s)->pixmap().toImage();
            d.accept();
        });
        m_lib.About(QString(), u"X"_s, 1, 0, 0, QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                    QString(), path);
        QVERIFY(!logo.isNull());
        if (exists) {
            QCOMPARE(logo.size(), QSize(10, 10));
            QCOMPARE(logo.pixelColor(5, 5), QColor(Qt::red));
        } else {
            QCOMPARE(logo.size(), QSize(lx::host::twipsToPixelsX(7140), lx::host::twipsToPixelsY(1005)));
        }
    }

    // --- The web link ----------------------------------------------------------------------
    void webUrl_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("url");
        QTest::newRow("https") << u"https://www.quelvara.it/prodotti"_s << u"https://www.quelvara.it/prodotti"_s;
        QTest::newRow("http") << u"http://quelvara.it"_s << u"http://quelvara.it"_s;
        QTest::newRow("no scheme is http") << u"www.quelvara.it"_s << u"http://www.quelvara.it"_s;
        QTest::newRow("blanks around") << u"  https://a.it  "_s << u"https://a.it"_s;
        QTest::newRow("file refused") << u"file:///etc/passwd"_s << QString();
        QTest::newRow("javascript refused") << u"javascript:alert(1)"_s << QString();
        QTest::newRow("mailto refused") << u"mailto:info@quelvara.it"_s << QString();
        QTest::newRow("ftp refused") << u"ftp://quelvara.it"_s << QString();
        QTest::newRow("no host refused") << u"http://"_s << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void webUrl()
    {
        QFETCH(QString, address);
        QFETCH(QString, url);
        QCOMPARE(LxKit::windows::webUrl(address).toString(), url);
        // Clicking the about window's address opens exactly the http(s) ones.
        onModal([&](QDialog &d) {
            QTest::mouseClick(d.findChild<QLabel *>(u"lblWeb"_s), Qt::LeftButton);
            QTest::mouseClick(d.findChild<QLabel *>(u"imgWeb"_s), Qt::LeftButton);
            d.accept();
        });
        m_lib.About(QString(), u"X"_s, 1, 0, 0, QString(), QString(), QString(), address.isEmpty() ? u"ftp://x.it"_s : address);
        const QList<QUrl> expected = url.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(url), QUrl(url)};
        QCOMPARE(m_opened, expected);
    }

    // --- Splash ----------------------------------------------------------------------------
    void splashTexts()
    {
        const qint16 letter = m_lib.SplashOpen(u"TR"_s, u"Termotecnica"_s, 3, 1);
        QWidget *splash = topLevel(u"frmULxSplash"_s);
        QVERIFY(splash);
        QCOMPARE(splash->size(), QSize(lx::host::twipsToPixelsX(7110), lx::host::twipsToPixelsY(4110)));
        QCOMPARE(letter, qint16(lx::host::pixelsToTwipsX(QFontMetrics(splash->font()).horizontalAdvance(u'a'))));
        QVERIFY(letter > 0);
        QCOMPARE((QStringList{text(*splash, u"lblProductCode"_s), text(*splash, u"lblProductName"_s), text(*splash, u"lblVersion"_s),
                              text(*splash, u"lblScritta"_s), text(*splash, u"lblNome"_s)}),
                 (QStringList{u"TR"_s, u"Termotecnica"_s, u"Versione  3.1"_s, u"Programma dato in licenza a:"_s, QString()}));
        m_lib.SplashUser(u"Studio Rossi"_s, u"Via Roma 1"_s, u"12345"_s);
        QCOMPARE(text(*splash, u"lblNome"_s), u"Studio Rossi"_s);
        QCOMPARE(text(*splash, u"lblNumero"_s), u"12345"_s);
        m_lib.SplashClose(now() - 10);
        QVERIFY(!topLevel(u"frmULxSplash"_s));
    }

    // The close keeps the window up to 2 s from the opening, by a timer: other events go on.
    void splashCloseTiming_data()
    {
        QTest::addColumn<double>("openedAgo");
        QTest::addColumn<int>("minMs");
        QTest::addColumn<int>("maxMs");
        QTest::newRow("5 s after opening returns at once") << 5.0 << 0 << 300;
        QTest::newRow("right after opening waits about 2 s") << 0.0 << 1900 << 2600;
        QTest::newRow("1.5 s after opening waits the rest") << 1.5 << 400 << 1000;
    }
    void splashCloseTiming()
    {
        QFETCH(double, openedAgo);
        QFETCH(int, minMs);
        QFETCH(int, maxMs);
        for (bool info : {false, true}) {
            if (info)
                m_lib.InfoOpen(u"Termotecnica"_s, 1, 2, 3);
            else
                m_lib.SplashOpen(u"TR"_s, u"Termotecnica"_s, 1, 2);
            const float opened = float(lx::date::secondsSinceMidnight() - openedAgo);
            int ticks = 0;
            QTimer tick;
            connect(&tick, &QTimer::timeout, this, [&] { ++ticks; });
            tick.start(50);
            QElapsedTimer clock;
            clock.start();
            if (info)
                m_lib.InfoClose(opened);
            else
                m_lib.SplashClose(opened);
            const qint64 ms = clock.elapsed();
            QVERIFY2(ms >= minMs && ms <= maxMs, qPrintable(u"%1 ms"_s.arg(ms)));
            // No busy wait: the timer kept firing while the window waited.
            if (minMs > 0)
                QVERIFY2(ticks >= minMs / 50 / 2, qPrintable(u"%1 ticks"_s.arg(ticks)));
            QVERIFY(!topLevel(info ? u"frmULxInfo"_s : u"frmULxSplash"_s));
        }
    }

    // A key closes the splash; SplashUser does not bring it back and the close does not wait.
    void splashClosedByUser()
    {
        m_lib.SplashOpen(u"TR"_s, u"Termotecnica"_s, 1, 0);
        QWidget *splash = topLevel(u"frmULxSplash"_s);
        QVERIFY(splash);
        QTest::keyClick(splash, Qt::Key_Space);
        QTRY_VERIFY(!topLevel(u"frmULxSplash"_s));
        m_lib.SplashUser(u"Studio Rossi"_s, QString(), QString());
        QVERIFY(!topLevel(u"frmULxSplash"_s));
        QElapsedTimer clock;
        clock.start();
        m_lib.SplashClose(now());
        QVERIFY(clock.elapsed() < 300);
        QVERIFY(!topLevel(u"frmULxSplash"_s));
    }

    // --- Information -----------------------------------------------------------------------
    void infoOpenAndClick()
    {
        m_lib.InfoOpen(u"Termotecnica"_s, 4, 0, 2, QString(), u"Licenza:"_s);
        QWidget *info = topLevel(u"frmULxInfo"_s);
        QVERIFY(info);
        QCOMPARE(info->size(), QSize(lx::host::twipsToPixelsX(9030), lx::host::twipsToPixelsY(4335)));
        m_lib.InfoUser(u"Studio Rossi"_s, u"Via Roma 1"_s, u"12345"_s);
        QCOMPARE((QStringList{text(*info, u"lblProductName"_s), text(*info, u"lblVersion"_s), text(*info, u"lblScritta"_s),
                              text(*info, u"lblIndirizzo"_s)}),
                 (QStringList{u"Termotecnica"_s, u"Versione  4.0.2"_s, u"Licenza:"_s, u"Via Roma 1"_s}));
        // No address given to InfoOpen: no link.
        QVERIFY(!info->findChild<QLabel *>(u"lblWeb"_s)->isVisible());
        QTest::mouseClick(info, Qt::LeftButton, {}, QPoint(10, info->height() - 10));
        QTRY_VERIFY(!topLevel(u"frmULxInfo"_s));
        m_lib.InfoUser(u"x"_s, u"y"_s, u"z"_s);
        QVERIFY(!topLevel(u"frmULxInfo"_s));
        m_lib.InfoClose(now());
    }

    void infoModal()
    {
        QStringList seen;
        onModal([&](QDialog &d) {
            auto *web = d.findChild<QLabel *>(u"lblWeb"_s);
            seen << d.objectName() << text(d, u"lblNome"_s) << web->text() << (web->isVisible() ? u"shown"_s : u"hidden"_s);
            QTest::mouseClick(web, Qt::LeftButton);
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        m_lib.Info(u"Termotecnica"_s, 1, 0, 0, u"Studio Rossi"_s, QString(), QString(), u"www.quelvara.it/info"_s);
        QCOMPARE(seen, (QStringList{u"frmULxInfo"_s, u"Studio Rossi"_s, u"www.quelvara.it/info"_s, u"shown"_s}));
        QCOMPARE(m_opened, QList<QUrl>{QUrl(u"http://www.quelvara.it/info"_s)});
    }

    // --- Studio data -----------------------------------------------------------------------
    void datiStudio_data()
    {
        QTest::addColumn<bool>("libero");
        QTest::addColumn<QString>("jobStudio");
        QTest::addColumn<QString>("jobAddress");
        QTest::addColumn<QStringList>("steps");  // "set:N=text", "copy", "ok", "cancel", "esc"
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("outStudio");
        QTest::addColumn<QString>("outAddress");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("focus");  // the box with the focus after the last check
        QTest::newRow("not editable: only Annulla, nothing changes")
            << false << u"Job srl"_s << u"Via Job"_s << QStringList{u"cancel"_s} << false << u"Job srl"_s << u"Via Job"_s
            << QStringList{} << QString();
        QTest::newRow("edit and OK") << true << u"Job srl"_s << u"Via Job"_s << QStringList{u"set:3=Nuovo studio"_s, u"ok"_s} << true
                                     << u"Nuovo studio"_s << u"Via Job"_s << QStringList{} << QString();
        QTest::newRow("OK without changes keeps the texts")
            << true << u"Job srl"_s << u"Via Job"_s << QStringList{u"ok"_s} << false << u"Job srl"_s << u"Via Job"_s
            << QStringList{} << QString();
        QTest::newRow("copy the user's data")
            << true << QString() << QString() << QStringList{u"copy"_s, u"ok"_s} << true << u"Studio Rossi"_s << u"Via Roma 1"_s
            << QStringList{} << QString();
        QTest::newRow("empty address: message, window stays, then fixed")
            << true << u"Job srl"_s << u"Via Job"_s << QStringList{u"set:4="_s, u"ok"_s, u"set:4=Via Nuova"_s, u"ok"_s} << true
            << u"Job srl"_s << u"Via Nuova"_s << QStringList{u"Inserire l'indirizzo dello studio\n"_s} << u"txtForm4"_s;
        QTest::newRow("both empty: both lines, focus on the address")
            << true << QString() << u" "_s << QStringList{u"ok"_s, u"cancel"_s} << false << QString() << u" "_s
            << QStringList{u"Inserire il Nome dello studio\nInserire l'indirizzo dello studio\n"_s} << u"txtForm4"_s;
        QTest::newRow("changes then Annulla are given up")
            << true << u"Job srl"_s << u"Via Job"_s << QStringList{u"set:3=Altro"_s, u"cancel"_s} << false << u"Job srl"_s
            << u"Via Job"_s << QStringList{} << QString();
        QTest::newRow("changes then Esc are given up")
            << true << u"Job srl"_s << u"Via Job"_s << QStringList{u"set:3=Altro"_s, u"esc"_s} << false << u"Job srl"_s
            << u"Via Job"_s << QStringList{} << QString();
    }
    void datiStudio()
    {
        QFETCH(bool, libero);
        QFETCH(QString, jobStudio);
        QFETCH(QString, jobAddress);
        QFETCH(QStringList, steps);
        QFETCH(bool, result);
        QFETCH(QString, outStudio);
        QFETCH(QString, outAddress);
        QFETCH(QStringList, messages);
        QFETCH(QString, focus);
        QString focused;
        QStringList visibleButtons;
        bool stayedOpen = true;
        onModal([&](QDialog &d) {
            for (const char *b : {"cmdCopia", "cmdOK", "cmdAnnulla"})
                if (d.findChild<QPushButton *>(QLatin1String(b))->isVisible())
                    visibleButtons << QLatin1String(b);
            // The user's block is read-only.
            QVERIFY(d.findChild<QLineEdit *>(u"txtForm1"_s)->isReadOnly());
            QCOMPARE(d.findChild<QLineEdit *>(u"txtForm0"_s)->text(), u"12345"_s);
            QCOMPARE(d.findChild<QLineEdit *>(u"txtForm3"_s)->isReadOnly(), !libero);
            for (const QString &step : steps) {
                if (step.startsWith(u"set:"_s)) {
                    auto *box = d.findChild<QLineEdit *>(u"txtForm"_s + step.mid(4, 1));
                    box->setText(step.mid(6));
                } else if (step == u"copy"_s) {
                    d.findChild<QPushButton *>(u"cmdCopia"_s)->click();
                } else if (step == u"ok"_s) {
                    d.findChild<QPushButton *>(u"cmdOK"_s)->click();
                    if (QWidget *f = QApplication::focusWidget())
                        focused = f->objectName();
                } else if (step == u"cancel"_s) {
                    d.findChild<QPushButton *>(u"cmdAnnulla"_s)->click();
                } else if (step == u"esc"_s) {
                    QTest::keyClick(&d, Qt::Key_Escape);
                }
                if (step != steps.last())
                    stayedOpen = stayedOpen && d.isVisible();
            }
        });
        QString s = jobStudio, a = jobAddress;
        QCOMPARE(m_lib.DatiStudio(u"Studio Rossi"_s, u"Via Roma 1"_s, u"12345"_s, libero, s, a), result);
        QVERIFY(stayedOpen);
        QCOMPARE(s, outStudio);
        QCOMPARE(a, outAddress);
        QStringList shown;
        for (const auto &r : m_boxes.records()) {
            shown << r.request.text;
            QCOMPARE(r.request.icon, lx::host::Icon::Critical);
        }
        QCOMPARE(shown, messages);
        if (!focus.isEmpty())
            QCOMPARE(focused, focus);
        QCOMPARE(visibleButtons, libero ? (QStringList{u"cmdCopia"_s, u"cmdOK"_s, u"cmdAnnulla"_s}) : QStringList{u"cmdAnnulla"_s});
    }
};

QTEST_MAIN(tst_ProductWindows)
#include "tst_productwindows.moc"
