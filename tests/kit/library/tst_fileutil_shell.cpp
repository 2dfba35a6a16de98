// Tests of LxCtrl's dialogs, associations, documents, help, manuals and mail through the
// scripted dialog, launcher and message services: filter indexes and cancellations, links that
// open only as http(s), help anchors, the manual's messages, the mail composed and its report.
#include "kit/library/lxctrl.h"

#include "platform/host/messages.h"
#include "platform/shell/associations.h"
#include "platform/shell/dialogs.h"
#include "platform/shell/launcher.h"
#include "platform/shell/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using lx::host::Answer;
using lx::shell::MailOutcome;

Q_DECLARE_METATYPE(lx::shell::MailOutcome)

namespace {

bool touch(const QString &path, const QByteArray &bytes = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

class tst_FileUtilShell : public QObject
{
    Q_OBJECT

private:
    LxKit::LxCtrl m_lib;
    lx::host::ScriptedMessageService m_boxes;
    lx::shell::ScriptedDialogService m_dialogs;
    lx::shell::ScriptedLauncherService m_launcher;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString at(const QString &rel) const { return m_dir->filePath(rel); }

private Q_SLOTS:
    void initTestCase()
    {
        lx::host::setMessageService(&m_boxes);
        lx::shell::setDialogService(&m_dialogs);
        lx::shell::setLauncherService(&m_launcher);
    }
    void cleanupTestCase()
    {
        lx::host::setMessageService(nullptr);
        lx::shell::setDialogService(nullptr);
        lx::shell::setLauncherService(nullptr);
    }
    void init()
    {
        m_boxes.clear();
        m_dialogs.clear();
        m_launcher.clear();
        m_launcher.setOpenResult(true);
        m_launcher.setMailOutcome(MailOutcome::Composer);
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(touch(at(u"Lavori/Casa.E01"_s)));
    }
    void cleanup()
    {
        qunsetenv("LX_MENU_INI");
        m_dir.reset();
    }

    // --- Dialogs ------------------------------------------------------------------------------
    void openDialog_data()
    {
        QTest::addColumn<QString>("choice");     // "<cancel>" or a path under the scratch folder
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("expectedFilter");
        QTest::newRow("second filter chosen") << u"Lavori/Casa.E01"_s << 2 << u"Lavori/Casa.E01"_s << 2;
        QTest::newRow("first filter") << u"Lavori/Casa.E01"_s << 1 << u"Lavori/Casa.E01"_s << 1;
        QTest::newRow("cancel: empty and filter 1") << u"<cancel>"_s << 2 << QString() << 1;
        QTest::newRow("missing file cannot be opened") << u"Lavori/Villa.E01"_s << 2 << QString() << 1;
        QTest::newRow("filter beyond the list is the first") << u"Lavori/Casa.E01"_s << 7 << u"Lavori/Casa.E01"_s << 1;
    }
    void openDialog()
    {
        QFETCH(QString, choice);
        QFETCH(int, filter);
        QFETCH(QString, expected);
        QFETCH(int, expectedFilter);
        if (choice == u"<cancel>"_s)
            m_dialogs.addCancel();
        else
            m_dialogs.addChoice(at(choice), filter);
        quint8 sel = 9;
        const QString path = m_lib.OpenDlgFile(nullptr, u"Apri lavoro"_s, u"E01"_s, at(u"Lavori"_s),
                                               u"Tutti i file|*.*|Lavori (*.E01)|*.E01;*.E02"_s, u"Casa"_s, sel);
        QCOMPARE(path, expected.isEmpty() ? QString() : at(expected));
        QCOMPARE(int(sel), expectedFilter);
        QCOMPARE(m_dialogs.records().size(), 1);
        const auto &req = m_dialogs.records().at(0).request;
        QCOMPARE(req.kind, lx::shell::DialogKind::Open);
        QCOMPARE(req.title, u"Apri lavoro"_s);
        QCOMPARE(req.filters.size(), 2);
        QCOMPARE(req.filters.at(1).patterns, (QStringList{u"*.E01"_s, u"*.E02"_s}));
        QCOMPARE(lx::shell::qtFilter(req.filters.at(1)), u"Lavori (*.E01) (*.E01 *.E02)"_s);
        QCOMPARE(lx::shell::qtFilter(req.filters.at(0)), u"Tutti i file (*)"_s);
    }

    void saveDialogAddsTheExtension()
    {
        m_dialogs.addChoice(at(u"Lavori/Nuovo"_s), 1);
        quint8 sel = 0;
        QCOMPARE(m_lib.SaveDlgFile(nullptr, u"Salva"_s, u".E01"_s, at(u"Lavori"_s), u"Lavori|*.E01"_s, QString(), sel),
                 at(u"Lavori/Nuovo.E01"_s));
        QCOMPARE(int(sel), 1);
        m_dialogs.addChoice(at(u"Manca/Nuovo.E01"_s), 1);   // a folder that does not exist
        QCOMPARE(m_lib.SaveDlgFile(nullptr, u"Salva"_s, u"E01"_s, QString(), u"Lavori|*.E01"_s, QString(), sel), QString());
    }

    void browseDir_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("expected");
        QTest::newRow("picked folder with a slash") << u"Lavori"_s << u"Lavori/"_s;
        QTest::newRow("cancel gives the initial path") << u"<cancel>"_s << u"iniziale/"_s;
        QTest::newRow("a file is not a folder") << u"Lavori/Casa.E01"_s << u"iniziale/"_s;
    }
    void browseDir()
    {
        QFETCH(QString, choice);
        QFETCH(QString, expected);
        if (choice == u"<cancel>"_s)
            m_dialogs.addCancel();
        else
            m_dialogs.addChoice(at(choice));
        QCOMPARE(m_lib.BrowseDir(nullptr, at(u"iniziale"_s), u"Scegli la cartella"_s), at(expected));
        QCOMPARE(m_dialogs.records().at(0).request.kind, lx::shell::DialogKind::Folder);
    }

    // --- Documents and links -------------------------------------------------------------------
    void openApps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("launcherOk");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("opened");   // empty: nothing opened
        QTest::newRow("existing file") << u"<dir>/Lavori/Casa.E01"_s << true << 42 << u"file://<dir>/Lavori/Casa.E01"_s;
        QTest::newRow("host backslashes") << u"<dir>\\Lavori\\Casa.E01"_s << true << 42 << u"file://<dir>/Lavori/Casa.E01"_s;
        QTest::newRow("https link") << u"https://www.example.com/a?b=1"_s << true << 42 << u"https://www.example.com/a?b=1"_s;
        QTest::newRow("http link, any case") << u"HTTP://example.com"_s << true << 42 << u"http://example.com"_s;
        QTest::newRow("no program for it") << u"<dir>/Lavori/Casa.E01"_s << false << 31 << u"file://<dir>/Lavori/Casa.E01"_s;
        QTest::newRow("missing file") << u"<dir>/Lavori/Villa.E01"_s << true << 2 << QString();
        QTest::newRow("command text is not run") << u"xterm -e rm -rf ~"_s << true << 2 << QString();
        QTest::newRow("shell metacharacters") << u"<dir>/Lavori/Casa.E01; id"_s << true << 2 << QString();
        QTest::newRow("javascript link") << u"javascript:alert(1)"_s << true << 2 << QString();
        QTest::newRow("file link") << u"file:///etc/passwd"_s << true << 2 << QString();
        QTest::newRow("ftp link") << u"ftp://example.com/x"_s << true << 2 << QString();
        QTest::newRow("empty") << QString() << true << 2 << QString();
    }
    void openApps()
    {
        QFETCH(QString, text);
        QFETCH(bool, launcherOk);
        QFETCH(int, result);
        QFETCH(QString, opened);
        m_launcher.setOpenResult(launcherOk);
        text.replace(u"<dir>"_s, m_dir->path());
        opened.replace(u"<dir>"_s, m_dir->path());
        QCOMPARE(m_lib.OpenApps(text), result);
        QCOMPARE(m_lib.DefaultApps(text), result);
        if (opened.isEmpty()) {
            QVERIFY(m_launcher.records().isEmpty());
        } else {
            QCOMPARE(m_launcher.records().size(), 2);
            QCOMPARE(m_launcher.records().at(0).url.toString(), opened);
        }
    }

    // --- Help and manuals ------------------------------------------------------------------------
    void chiamaHelp_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("opened");
        QTest::newRow("compiled help: the html beside it at the topic") << u"Guida.chm"_s << u"Calcolo"_s << u"Guida.html#Calcolo"_s;
        QTest::newRow("empty key: the contents") << u"Guida.CHM"_s << QString() << u"Guida.html"_s;
        QTest::newRow("old help: the keyword as anchor") << u"Guida.hlp"_s << u"Index"_s << u"Guida.html#Index"_s;
        QTest::newRow("html help directly") << u"Guida.html"_s << u"Strati"_s << u"Guida.html#Strati"_s;
        QTest::newRow("missing help: nothing") << u"Manca.chm"_s << u"Index"_s << QString();
    }
    void chiamaHelp()
    {
        QFETCH(QString, file);
        QFETCH(QString, key);
        QFETCH(QString, opened);
        QVERIFY(touch(at(u"Guida.html"_s), "<html></html>"));
        m_lib.ChiamaHelp(at(file), key);
        if (opened.isEmpty()) {
            QVERIFY(m_launcher.records().isEmpty());
            return;
        }
        QCOMPARE(m_launcher.records().size(), 1);
        QCOMPARE(m_launcher.records().at(0).url.toString(), u"file://"_s + at(opened));
    }

    void pdfManual_data()
    {
        QTest::addColumn<QByteArray>("settings");   // empty: no settings file
        QTest::addColumn<bool>("manualExists");
        QTest::addColumn<bool>("viewerOk");
        QTest::addColumn<QString>("box");           // start of the message, empty: none
        QTest::addColumn<bool>("opened");
        QTest::newRow("found and opened") << QByteArray("[PERCORSI]\nPROGRAMMI=<dir>/Programmi\n") << true << true << QString() << true;
        QTest::newRow("no viewer") << QByteArray("[PERCORSI]\nPROGRAMMI=<dir>/Programmi/\n") << true << false
                                   << u"Attenzione! Per visualizzare il manuale utente è necessario avere installato"_s << true;
        QTest::newRow("manual missing") << QByteArray("[percorsi]\nprogrammi=<dir>/Programmi\n") << false << true
                                        << u"Attenzione! Manuale utente non trovato.\r<dir>/Programmi/LxMenu/Manuali/Termo.pdf"_s << false;
        QTest::newRow("no programs folder: nothing") << QByteArray("[PERCORSI]\n") << true << true << QString() << false;
        QTest::newRow("no settings file: nothing") << QByteArray() << true << true << QString() << false;
    }
    void pdfManual()
    {
        QFETCH(QByteArray, settings);
        QFETCH(bool, manualExists);
        QFETCH(bool, viewerOk);
        QFETCH(QString, box);
        QFETCH(bool, opened);
        const QString ini = at(u"Lx-Menu.ini"_s);
        if (!settings.isEmpty())
            QVERIFY(touch(ini, settings.replace("<dir>", QFile::encodeName(m_dir->path()))));
        if (manualExists)
            QVERIFY(touch(at(u"Programmi/LxMenu/Manuali/Termo.pdf"_s), "%PDF-1.4"));
        qputenv("LX_MENU_INI", QFile::encodeName(ini));
        m_launcher.setOpenResult(viewerOk);
        m_lib.PdfManual(u"Termo"_s);
        QCOMPARE(m_launcher.records().size(), opened ? 1 : 0);
        if (opened)
            QCOMPARE(m_launcher.records().at(0).url, QUrl::fromLocalFile(at(u"Programmi/LxMenu/Manuali/Termo.pdf"_s)));
        box.replace(u"<dir>"_s, m_dir->path());
        QCOMPARE(m_boxes.records().size(), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty()) {
            QVERIFY2(m_boxes.records().at(0).request.text.startsWith(box), qPrintable(m_boxes.records().at(0).request.text));
            QCOMPARE(m_boxes.records().at(0).request.icon, lx::host::Icon::Critical);
        }
    }

    // --- Mail ---------------------------------------------------------------------------------------
    void mailTo_data()
    {
        QTest::addColumn<MailOutcome>("outcome");
        QTest::addColumn<int>("boxes");
        QTest::newRow("composer takes it") << MailOutcome::Composer << 0;
        QTest::newRow("mailto link: a message names the attachment") << MailOutcome::LinkWithoutFile << 1;
    }
    void mailTo()
    {
        QFETCH(MailOutcome, outcome);
        QFETCH(int, boxes);
        QTemporaryDir store;
        lx::shell::SettingsStore::setRoot(store.path());
        QVERIFY(lx::shell::SettingsStore::setValue(lx::shell::Hive::CurrentUser, u"Software\\Quelvara\\Lx"_s,
                                                   u"MailAssistenza"_s, lx::Variant(u"assistenza@example.com"_s)));
        m_launcher.setMailOutcome(outcome);
        m_lib.MailTo(at(u"Lavori/Casa.E01"_s), u"Casa Rossi"_s, u"U123"_s);
        lx::shell::SettingsStore::setRoot(QString());
        QCOMPARE(m_launcher.records().size(), 1);
        const auto &m = m_launcher.records().at(0).mail;
        QCOMPARE(m.to, u"assistenza@example.com"_s);
        QCOMPARE(m.subject, u"Invio posta elettronica di un Lavoro Casa Rossi"_s);
        QCOMPARE(m.body, u"NUMERO UTENTE : U123\n\nIl messaggio è pronto per l'invio con il lavoro allegato\nDescrizione problema : \n..."_s);
        QCOMPARE(m.attachment, at(u"Lavori/Casa.E01"_s));
        QCOMPARE(m_boxes.records().size(), boxes);
        if (boxes)
            QVERIFY(m_boxes.records().at(0).request.text.contains(at(u"Lavori/Casa.E01"_s)));
    }

    void mailToReportsFailures_data()
    {
        QTest::addColumn<QString>("attach");
        QTest::addColumn<MailOutcome>("outcome");
        QTest::addColumn<int>("number");
        QTest::newRow("missing attachment") << u"Lavori/Manca.E01"_s << MailOutcome::Composer << 53;
        QTest::newRow("no composer and no link") << u"Lavori/Casa.E01"_s << MailOutcome::Failed << 5;
    }
    void mailToReportsFailures()
    {
        QFETCH(QString, attach);
        QFETCH(MailOutcome, outcome);
        QFETCH(int, number);
        m_launcher.setMailOutcome(outcome);
        m_boxes.addAnswer(Answer::Ignore);
        m_lib.MailTo(at(attach), u"Casa"_s, u"U1"_s);
        QCOMPARE(m_boxes.records().size(), 1);
        const QString text = m_boxes.records().at(0).request.text;
        QVERIFY2(text.contains(u"«MAILTO»"_s), qPrintable(text));
        QVERIFY2(text.contains(QString::number(number)), qPrintable(text));
        // Abort sends the error to the caller.
        m_boxes.addAnswer(Answer::Abort);
        bool raised = false;
        try {
            m_lib.MailTo(at(attach), u"Casa"_s, u"U1"_s);
        } catch (const lx::Error &e) {
            raised = e.Number() == number;
        }
        QVERIFY(raised);
    }

    // --- Associations ---------------------------------------------------------------------------------
    void createAssociation()
    {
        lx::shell::setXdgDataHome(at(u"xdg"_s));
        QVERIFY(m_lib.CreateAssociation(u".E01"_s, u"/opt/lx/termo"_s, u"Termo"_s));
        QVERIFY(QFile::exists(at(u"xdg/applications/lx-termo.desktop"_s)));
        QVERIFY(m_boxes.records().isEmpty());
        // Another program's extension is left alone, and the user is told.
        QVERIFY(!m_lib.CreateAssociation(u".E01"_s, u"/opt/altro/prog"_s, u"Altro"_s));
        lx::shell::setXdgDataHome(QString());
        QCOMPARE(m_boxes.records().size(), 1);
        QCOMPARE(m_boxes.records().at(0).request.icon, lx::host::Icon::Exclamation);
        QVERIFY(m_boxes.records().at(0).request.text.contains(u"lx-termo.desktop"_s));
        QVERIFY(!QFile::exists(at(u"xdg/applications/lx-altro.desktop"_s)));
    }
};

QTEST_MAIN(tst_FileUtilShell)
#include "tst_fileutil_shell.moc"
