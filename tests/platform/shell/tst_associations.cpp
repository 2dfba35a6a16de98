// Tests of the per-user XDG associations and the mail composer's arguments: Exec quoting by the
// desktop-entry rules, the files written under XDG_DATA_HOME, another program's association not
// replaced, the user's other programs kept; xdg-email arguments and the mailto: fallback.
#include "platform/shell/associations.h"
#include "platform/shell/inifile.h"
#include "platform/shell/launcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool touch(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

class tst_Associations : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        lx::shell::setXdgDataHome(m_dir->path());
    }
    void cleanup()
    {
        lx::shell::setXdgDataHome(QString());
        m_dir.reset();
    }

    void execQuoting_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain path unquoted") << u"/opt/lx/termo"_s << u"/opt/lx/termo"_s;
        QTest::newRow("blank quoted") << u"/opt/Lx Termo/termo"_s << u"\"/opt/Lx Termo/termo\""_s;
        QTest::newRow("dollar and backquote escaped") << u"/opt/$HOME/`id`"_s << u"\"/opt/\\$HOME/\\`id\\`\""_s;
        QTest::newRow("double quote escaped") << u"/opt/a\"b"_s << u"\"/opt/a\\\"b\""_s;
        QTest::newRow("backslash escaped") << u"/opt/a\\b"_s << u"\"/opt/a\\\\b\""_s;
        QTest::newRow("semicolon quoted") << u"/opt/a;rm"_s << u"\"/opt/a;rm\""_s;
        QTest::newRow("percent doubled") << u"/opt/100%"_s << u"/opt/100%%"_s;
        QTest::newRow("empty argument") << QString() << u"\"\""_s;
    }
    void execQuoting()
    {
        QFETCH(QString, argument);
        QFETCH(QString, expected);
        QCOMPARE(lx::shell::desktopExecArgument(argument), expected);
    }

    void writesTypeEntryAndDefault()
    {
        const auto r = lx::shell::createAssociation(u".E01"_s, u"/opt/Lx Termo/termo"_s, u"Lx Termo"_s);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.mimeType, u"application/x-lx-e01"_s);
        QCOMPARE(r.desktopFile, m_dir->path() + u"/applications/lx-lx_termo.desktop"_s);
        const QByteArray entry = contents(r.desktopFile);
        // The string value escapes each backslash of the quoted argument once more.
        QVERIFY2(entry.contains("Exec=\"/opt/Lx Termo/termo\" %f\n"), entry.constData());
        QVERIFY(entry.contains("MimeType=application/x-lx-e01;\n"));
        QVERIFY(entry.contains("Name=Lx Termo\n"));
        const QByteArray xml = contents(m_dir->path() + u"/mime/packages/application-x-lx-e01.xml"_s);
        QVERIFY2(xml.contains("<glob pattern=\"*.e01\"/>"), xml.constData());
        const QString list = m_dir->path() + u"/applications/mimeapps.list"_s;
        QCOMPARE(lx::shell::IniFile::readValue(list, u"Default Applications"_s, u"application/x-lx-e01"_s).value_or(QString()),
                 u"lx-lx_termo.desktop"_s);
        // Making it again for the same program is fine.
        QVERIFY(lx::shell::createAssociation(u"E01"_s, u"/opt/Lx Termo/termo"_s, u"Lx Termo"_s).ok);
    }

    void execEscapedTwiceForTheStringValue()
    {
        const auto r = lx::shell::createAssociation(u"E02"_s, u"/opt/a\\b/termo"_s, u"Termo"_s);
        QVERIFY(r.ok);
        QVERIFY2(contents(r.desktopFile).contains("Exec=\"/opt/a\\\\\\\\b/termo\" %f\n"), contents(r.desktopFile).constData());
    }

    void anotherProgramIsNotReplaced()
    {
        const QString list = m_dir->path() + u"/applications/mimeapps.list"_s;
        QVERIFY(touch(list, "[Default Applications]\napplication/x-lx-e01=altro.desktop\n"));
        const auto r = lx::shell::createAssociation(u"E01"_s, u"/opt/lx/termo"_s, u"Termo"_s);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(u"altro.desktop"_s), qPrintable(r.error));
        QCOMPARE(contents(list), QByteArray("[Default Applications]\napplication/x-lx-e01=altro.desktop\n"));
        QVERIFY(!QFile::exists(m_dir->path() + u"/applications/lx-termo.desktop"_s));
    }

    void usersOtherProgramsKept()
    {
        const QString list = m_dir->path() + u"/applications/mimeapps.list"_s;
        QVERIFY(touch(list, "# mio\n[Added Associations]\napplication/x-lx-e01=visore.desktop;\ntext/plain=gedit.desktop;\n"));
        QVERIFY(lx::shell::createAssociation(u"E01"_s, u"/opt/lx/termo"_s, u"Termo"_s).ok);
        QCOMPARE(contents(list), QByteArray("# mio\n[Added Associations]\napplication/x-lx-e01=lx-termo.desktop;visore.desktop;\n"
                                            "text/plain=gedit.desktop;\n[Default Applications]\napplication/x-lx-e01=lx-termo.desktop\n"));
    }

    void refusedInput_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("name");
        QTest::newRow("no extension") << u"."_s << u"/opt/x"_s << u"X"_s;
        QTest::newRow("slash in extension") << u"a/b"_s << u"/opt/x"_s << u"X"_s;
        QTest::newRow("no program") << u"E01"_s << QString() << u"X"_s;
        QTest::newRow("no name") << u"E01"_s << u"/opt/x"_s << u"  "_s;
    }
    void refusedInput()
    {
        QFETCH(QString, extension);
        QFETCH(QString, program);
        QFETCH(QString, name);
        const auto r = lx::shell::createAssociation(extension, program, name);
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        QVERIFY(QDir(m_dir->path()).isEmpty());
    }

    void xdgEmailArguments()
    {
        const lx::shell::MailRequest m{u"assistenza@example.com"_s, u"Invio; $(id)"_s, u"riga 1\nriga 2"_s, u"/tmp/a b.zip"_s};
        QCOMPARE(lx::shell::DesktopLauncherService::xdgEmailArguments(m),
                 (QStringList{u"--utf8"_s, u"--subject"_s, u"Invio; $(id)"_s, u"--body"_s, u"riga 1\nriga 2"_s,
                              u"--attach"_s, u"/tmp/a b.zip"_s, u"assistenza@example.com"_s}));
        const QUrl url = lx::shell::DesktopLauncherService::mailtoUrl(m);
        QCOMPARE(url.scheme(), u"mailto"_s);
        QCOMPARE(url.path(), u"assistenza@example.com"_s);
        const QUrlQuery q(url);
        QCOMPARE(QUrl::fromPercentEncoding(q.queryItemValue(u"subject"_s).toUtf8()), u"Invio; $(id)"_s);
        QCOMPARE(QUrl::fromPercentEncoding(q.queryItemValue(u"body"_s).toUtf8()), u"riga 1\nriga 2"_s);
    }

    void desktopLauncherRefusesOtherSchemes_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::newRow("javascript") << QUrl(u"javascript:alert(1)"_s);
        QTest::newRow("smb") << QUrl(u"smb://server/share"_s);
        QTest::newRow("invalid") << QUrl();
    }
    void desktopLauncherRefusesOtherSchemes()
    {
        QFETCH(QUrl, url);
        lx::shell::DesktopLauncherService desktop;
        QVERIFY(!desktop.open(url));
    }
};

QTEST_GUILESS_MAIN(tst_Associations)
#include "tst_associations.moc"
