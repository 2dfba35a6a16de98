// Tests of LxCtrl's paths, files and folders: separators and trailing slashes, existence with
// wildcards, the per-user temporary folder and temporary files, folder copy, move and delete
// (with the refused paths and the report of what could not be deleted), INI files, the settings
// store and the process environment.
#include "kit/library/lxctrl.h"

#include "platform/host/messages.h"
#include "platform/shell/settingsstore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using lx::host::Answer;

Q_DECLARE_METATYPE(lx::host::Answer)

namespace {

template <typename F>
std::optional<lx::Error> raised(F &&f)
{
    try {
        f();
    } catch (const lx::Error &e) {
        return e;
    }
    return std::nullopt;
}

bool touch(const QString &path, const QByteArray &bytes = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every entry under a folder, relative, sorted (hidden ones too).
QStringList tree(const QString &root)
{
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(root).relativeFilePath(it.next());
    out.sort();
    return out;
}

// A file that cannot be deleted: immutable for root, else in a read-only folder.
class Undeletable
{
public:
    explicit Undeletable(const QString &path) : m_path(path)
    {
        if (geteuid() == 0)
            m_immutable = QProcess::execute(u"chattr"_s, {u"+i"_s, path}) == 0;
        else
            QFile::setPermissions(QFileInfo(path).path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    ~Undeletable()
    {
        if (m_immutable)
            QProcess::execute(u"chattr"_s, {u"-i"_s, m_path});
        else
            QFile::setPermissions(QFileInfo(m_path).path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    [[nodiscard]] bool works() const { return m_immutable || geteuid() != 0; }

private:
    QString m_path;
    bool m_immutable = false;
};

} // namespace

class tst_FileUtil : public QObject
{
    Q_OBJECT

private:
    LxKit::LxCtrl m_lib;
    lx::host::ScriptedMessageService m_boxes;
    std::unique_ptr<QTemporaryDir> m_dir;

    QString at(const QString &rel) const { return m_dir->filePath(rel); }

private Q_SLOTS:
    void initTestCase() { lx::host::setMessageService(&m_boxes); }
    void cleanupTestCase() { lx::host::setMessageService(nullptr); }
    void init()
    {
        m_boxes.clear();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }
    void cleanup() { m_dir.reset(); }

    // --- Paths ------------------------------------------------------------------------------
    void addSlash_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty stays empty") << QString() << QString();
        QTest::newRow("blanks become empty") << u"   "_s << QString();
        QTest::newRow("folder gets a slash") << u"/home/u/Lavori"_s << u"/home/u/Lavori/"_s;
        QTest::newRow("slash kept") << u"/home/u/Lavori/"_s << u"/home/u/Lavori/"_s;
        QTest::newRow("trailing blanks trimmed before appending") << u"/home/u/Lavori  "_s << u"/home/u/Lavori/"_s;
        QTest::newRow("slash then blanks") << u"/home/u/Lavori/  "_s << u"/home/u/Lavori/"_s;
        QTest::newRow("host backslash kept") << u"C:\\Lavori\\"_s << u"C:\\Lavori\\"_s;
    }
    void addSlash()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(m_lib.AddSlash(path), expected);
    }

    void removeSlash_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("slash and blanks removed") << u"/home/u/Lavori/  "_s << u"/home/u/Lavori"_s;
        QTest::newRow("one slash only") << u"/a//"_s << u"/a/"_s;
        QTest::newRow("backslash") << u"C:\\Lavori\\"_s << u"C:\\Lavori"_s;
        QTest::newRow("no slash") << u"Lavori"_s << u"Lavori"_s;
        QTest::newRow("empty") << QString() << QString();
    }
    void removeSlash()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(m_lib.RemoveSlash(path), expected);
    }

    void lastSlash_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("expected");
        QTest::newRow("none") << u"Casa.E01"_s << 0;
        QTest::newRow("slash") << u"/a/b.c"_s << 3;
        QTest::newRow("backslash") << u"C:\\a\\b"_s << 5;
        QTest::newRow("mixed: the last of either") << u"a\\b/c\\d"_s << 6;
    }
    void lastSlash()
    {
        QFETCH(QString, path);
        QFETCH(int, expected);
        QCOMPARE(m_lib.LastSlash(path), expected);
    }

    void splitPathFile_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ext");
        QTest::newRow("host path") << u"C:\\Lavori\\Casa.E01"_s << u"C:\\Lavori\\"_s << u"Casa"_s << u"E01"_s;
        QTest::newRow("bare name has no path") << u"Casa.E01"_s << QString() << u"Casa"_s << u"E01"_s;
        QTest::newRow("no extension") << u"/home/u/Lavori/Casa"_s << u"/home/u/Lavori/"_s << u"Casa"_s << QString();
        QTest::newRow("last point only") << u"/a/archivio.tar.gz"_s << u"/a/"_s << u"archivio.tar"_s << u"gz"_s;
        QTest::newRow("point in the folder only") << u"/a/b.d/file"_s << u"/a/b.d/"_s << u"file"_s << QString();
        QTest::newRow("text from a NUL dropped") << u"/a/Casa.E01\u0000\u0000 "_s << u"/a/"_s << u"Casa"_s << u"E01"_s;
        QTest::newRow("folder only") << u"/a/b/"_s << u"/a/b/"_s << QString() << QString();
    }
    void splitPathFile()
    {
        QFETCH(QString, input);
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QString, ext);
        QString p = u"old"_s, n = u"old"_s, e = u"old"_s;
        m_lib.SplitPathFile(input, p, n, e);
        QCOMPARE(p, path);
        QCOMPARE(n, name);
        QCOMPARE(e, ext);
    }

    void existFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("expected");
        QTest::newRow("file") << u"Lavori/Casa.E01"_s << true;
        QTest::newRow("folder") << u"Lavori"_s << true;
        QTest::newRow("blank") << u"   "_s << false;
        QTest::newRow("missing") << u"Lavori/Villa.E01"_s << false;
        QTest::newRow("wildcard without case") << u"Lavori/*.e01"_s << true;
        QTest::newRow("wildcard with no match") << u"Lavori/*.E99"_s << false;
        QTest::newRow("question mark") << u"Lavori/Cas?.E01"_s << true;
        QTest::newRow("hidden file found by a wildcard") << u"Nascosti/*.*"_s << true;
        QTest::newRow("name differing in case") << u"Lavori/CASA.e01"_s << true;
        QTest::newRow("host backslashes") << u"Lavori\\Casa.E01"_s << true;
    }
    void existFile()
    {
        QFETCH(QString, name);
        QFETCH(bool, expected);
        QVERIFY(touch(at(u"Lavori/Casa.E01"_s)));
        QVERIFY(touch(at(u"Nascosti/.config"_s)));
        const QString full = name.trimmed().isEmpty() ? name : m_dir->path() + u"/"_s + name;
        QCOMPARE(m_lib.ExistFile(full), expected);
    }

    void systemAndWindowsFolderAreNone()
    {
        QCOMPARE(m_lib.SystemDir(), QString());
        QCOMPARE(m_lib.WinDir(), QString());
    }

    // --- Temporary folder and files ------------------------------------------------------------
    void tempPathIsPrivateAndStable()
    {
        qputenv("TMPDIR", QFile::encodeName(m_dir->path()));
        const QString first = m_lib.TempPath();
        const QString second = m_lib.TempPath();
        qunsetenv("TMPDIR");
        QCOMPARE(first, QDir(m_dir->path()).canonicalPath() + u"/Qvlara-%1/"_s.arg(getuid()));
        QCOMPARE(second, first);
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(first).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0700u);
        QCOMPARE(st.st_uid, getuid());
    }
    void tempPathTightensItsMode()
    {
        const QString folder = m_dir->path() + u"/Qvlara-%1"_s.arg(getuid());
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
        qputenv("TMPDIR", QFile::encodeName(m_dir->path()));
        const QString path = m_lib.TempPath();
        qunsetenv("TMPDIR");
        QVERIFY(!path.isEmpty());
        QCOMPARE(QFileInfo(folder).permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    }
    void tempPathRefusesAPlantedLink()
    {
        // Someone made the name first, pointing it at a folder of theirs.
        const QString elsewhere = at(u"altrove"_s);
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(QFile::link(elsewhere, m_dir->path() + u"/Qvlara-%1"_s.arg(getuid())));
        qputenv("TMPDIR", QFile::encodeName(m_dir->path()));
        const QString path = m_lib.TempPath();
        QString file = u"old"_s;
        const bool made = m_lib.OpenTemp(file, u"lx"_s);
        qunsetenv("TMPDIR");
        QCOMPARE(path, QString());
        QVERIFY(!made);
        QCOMPARE(file, QString());
        QVERIFY(QDir(elsewhere).isEmpty());
    }

    void openTemp_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("namePrefix");
        QTest::newRow("first three characters") << u"Lavoro"_s << u"Lav"_s;
        QTest::newRow("short prefix") << u"x"_s << u"x"_s;
        QTest::newRow("no prefix") << QString() << QString();
        QTest::newRow("separators cannot leave the folder") << u"../"_s << u".._"_s;
    }
    void openTemp()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, namePrefix);
        qputenv("TMPDIR", QFile::encodeName(m_dir->path()));
        QString a, b;
        const bool madeA = m_lib.OpenTemp(a, prefix);
        const bool madeB = m_lib.OpenTemp(b, prefix);
        const QString folder = m_lib.TempPath();
        qunsetenv("TMPDIR");
        QVERIFY(madeA && madeB);
        QVERIFY(a != b);
        for (const QString &f : {a, b}) {
            QCOMPARE(QFileInfo(f).path() + u"/"_s, folder);
            QVERIFY(QFileInfo(f).fileName().startsWith(namePrefix));
            QVERIFY(QFileInfo(f).isFile());
            QCOMPARE(QFileInfo(f).size(), 0);
        }
    }

    // --- Folders --------------------------------------------------------------------------------
    void dirCopyTakesEverythingAndRenamesCollisions()
    {
        QVERIFY(touch(at(u"src/a.txt"_s), "nuovo"));
        QVERIFY(touch(at(u"src/.nascosto"_s)));
        QVERIFY(touch(at(u"src/sub/b.txt"_s)));
        QVERIFY(touch(at(u"dst/a.txt"_s), "vecchio"));
        QVERIFY(m_lib.DirCopy(at(u"src"_s), at(u"dst/"_s)));
        QCOMPARE(tree(at(u"dst"_s)), (QStringList{u".nascosto"_s, u"a (2).txt"_s, u"a.txt"_s, u"sub"_s, u"sub/b.txt"_s}));
        QCOMPARE(contents(at(u"dst/a.txt"_s)), QByteArray("vecchio"));
        QCOMPARE(contents(at(u"dst/a (2).txt"_s)), QByteArray("nuovo"));
        QCOMPARE(tree(at(u"src"_s)).size(), 4);
        QVERIFY(!m_lib.DirCopy(at(u"manca"_s), at(u"dst2"_s)));
    }

    void dirMoveReplacesAndEmptiesTheSource()
    {
        QVERIFY(touch(at(u"src/a.txt"_s), "nuovo"));
        QVERIFY(touch(at(u"src/.nascosto"_s)));
        QVERIFY(touch(at(u"src/sub/b.txt"_s)));
        QVERIFY(touch(at(u"dst/a.txt"_s), "vecchio"));
        QVERIFY(touch(at(u"dst/sub/c.txt"_s)));
        QVERIFY(m_lib.DirMove(at(u"src\\"_s), at(u"dst"_s)));
        QCOMPARE(tree(at(u"dst"_s)), (QStringList{u".nascosto"_s, u"a.txt"_s, u"sub"_s, u"sub/b.txt"_s, u"sub/c.txt"_s}));
        QCOMPARE(contents(at(u"dst/a.txt"_s)), QByteArray("nuovo"));
        QCOMPARE(tree(at(u"src"_s)), QStringList());
    }

    void dirMoveFailuresAreFalse_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("destination");
        QTest::newRow("missing source") << u"manca"_s << u"dst"_s;
        QTest::newRow("into itself") << u"src"_s << u"src/dentro"_s;
        QTest::newRow("destination is a file") << u"src"_s << u"file.txt"_s;
    }
    void dirMoveFailuresAreFalse()
    {
        QFETCH(QString, source);
        QFETCH(QString, destination);
        QVERIFY(touch(at(u"src/a.txt"_s)));
        QVERIFY(touch(at(u"file.txt"_s)));
        QVERIFY(!m_lib.DirMove(at(source), at(destination)));
        QVERIFY(QFile::exists(at(u"src/a.txt"_s)));
    }

    void dirKillRefuses_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << u"   "_s;
        QTest::newRow("relative") << u"Lavori"_s;
        QTest::newRow("root") << u"/"_s;
        QTest::newRow("root reached through ..") << u"/tmp/.."_s;
        QTest::newRow("home folder") << u"<home>"_s;
        QTest::newRow("home folder with a slash") << u"<home>/"_s;
    }
    void dirKillRefuses()
    {
        QFETCH(QString, path);
        // The home folder of this test is a scratch folder, so nothing real is at stake.
        const QByteArray oldHome = qgetenv("HOME");
        QVERIFY(touch(at(u"casa/file.txt"_s)));
        qputenv("HOME", QFile::encodeName(at(u"casa"_s)));
        path.replace(u"<home>"_s, at(u"casa"_s));
        const bool killed = m_lib.DirKill(path);
        qputenv("HOME", oldHome);
        QVERIFY(!killed);
        QCOMPARE(m_boxes.records().size(), 1);
        QCOMPARE(m_boxes.records().at(0).request.icon, lx::host::Icon::Critical);
        QVERIFY(m_boxes.records().at(0).request.text.startsWith(u"Cartella non eliminata"_s));
        QVERIFY(QFile::exists(at(u"casa/file.txt"_s)));
    }

    void dirKillDeletesHiddenEntries()
    {
        QVERIFY(touch(at(u"job/.nascosto"_s)));
        QVERIFY(touch(at(u"job/sub/a.txt"_s)));
        QVERIFY(QFile::link(at(u"fuori"_s), at(u"job/link"_s)));
        QVERIFY(touch(at(u"fuori/salvo.txt"_s)));
        QVERIFY(m_lib.DirKill(at(u"job"_s)));
        QVERIFY(!QFileInfo::exists(at(u"job"_s)));
        QVERIFY(QFile::exists(at(u"fuori/salvo.txt"_s)));   // a link is removed, not followed
        QVERIFY(m_boxes.records().isEmpty());
        QVERIFY(!m_lib.DirKill(at(u"job"_s)));                // already gone
    }

    void dirKillReportsWhatStays_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("ignore: false, the rest deleted") << Answer::Ignore;
        QTest::newRow("abort: the error goes to the caller") << Answer::Abort;
    }
    void dirKillReportsWhatStays()
    {
        QFETCH(Answer, answer);
        QVERIFY(touch(at(u"job/a.txt"_s)));
        QVERIFY(touch(at(u"job/bloccato/tenace.txt"_s)));
        Undeletable lock(at(u"job/bloccato/tenace.txt"_s));
        if (!lock.works())
            QSKIP("cannot make an undeletable file here");
        m_boxes.addAnswer(answer);
        bool result = true;
        const auto err = raised([&] { result = m_lib.DirKill(at(u"job"_s)); });
        QVERIFY(m_boxes.records().size() >= 1);
        const QString text = m_boxes.records().at(0).request.text;
        QVERIFY2(text.contains(u"«DIRKILL»"_s), qPrintable(text));
        QVERIFY2(text.contains(at(u"job/bloccato/tenace.txt"_s)), qPrintable(text));
        QVERIFY(QFile::exists(at(u"job/bloccato/tenace.txt"_s)));
        if (answer == Answer::Abort) {
            QVERIFY(err.has_value());
            QCOMPARE(err->Number(), 75);
        } else {
            QVERIFY(!err);
            QVERIFY(!result);
            QVERIFY(!QFile::exists(at(u"job/a.txt"_s)));
        }
    }

    void dirCopyVb_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("files");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("copied");
        QTest::newRow("without trailing slashes, hidden files too")
            << u"src"_s << u"dst"_s << u"*.*"_s << 3 << QStringList{u".nascosto"_s, u"Casa.E01"_s, u"leggimi"_s};
        QTest::newRow("with trailing slashes") << u"src/"_s << u"dst/"_s << u"*.*"_s << 3
                                               << QStringList{u".nascosto"_s, u"Casa.E01"_s, u"leggimi"_s};
        QTest::newRow("pattern without case") << u"src"_s << u"dst"_s << u"*.e01"_s << 1 << QStringList{u"Casa.E01"_s};
        QTest::newRow("no match") << u"src"_s << u"dst"_s << u"*.E99"_s << 0 << QStringList();
    }
    void dirCopyVb()
    {
        QFETCH(QString, source);
        QFETCH(QString, destination);
        QFETCH(QString, files);
        QFETCH(int, count);
        QFETCH(QStringList, copied);
        QVERIFY(touch(at(u"src/Casa.E01"_s)));
        QVERIFY(touch(at(u"src/.nascosto"_s)));
        QVERIFY(touch(at(u"src/leggimi"_s)));
        QVERIFY(touch(at(u"src/sub/non_copiato.txt"_s)));
        QCOMPARE(m_lib.DirCopyVb(at(source), at(destination), files), count);
        QCOMPARE(tree(at(u"dst"_s)), copied);
    }
    void dirCopyVbReplacesAndReports()
    {
        QVERIFY(touch(at(u"src/a.txt"_s), "nuovo"));
        QVERIFY(touch(at(u"src/b.txt"_s), "b"));
        QVERIFY(touch(at(u"dst/a.txt"_s), "vecchio"));
        QVERIFY(QDir().mkpath(at(u"dst/b.txt"_s)));   // a folder where a file should go
        m_boxes.addAnswer(Answer::Ignore);
        QCOMPARE(m_lib.DirCopyVb(at(u"src"_s), at(u"dst"_s)), 1);
        QCOMPARE(contents(at(u"dst/a.txt"_s)), QByteArray("nuovo"));
        QCOMPARE(m_boxes.records().size(), 1);
        QVERIFY(m_boxes.records().at(0).request.text.contains(u"«DIRCOPYVB»"_s));
    }

    // --- Zip archives ---------------------------------------------------------------------------
    void xceedZip_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("extracted");
        QTest::newRow("folder with a final slash: the tree")
            << u"job/"_s << 0 << QStringList{u".nascosto"_s, u"Casa.E01"_s, u"sub"_s, u"sub/a.txt"_s};
        QTest::newRow("host backslash") << u"job\\"_s << 0 << QStringList{u".nascosto"_s, u"Casa.E01"_s, u"sub"_s, u"sub/a.txt"_s};
        QTest::newRow("one file: its name only") << u"job/sub/a.txt"_s << 0 << QStringList{u"a.txt"_s};
        QTest::newRow("folder without a final slash is one file: missing") << u"job"_s << 1 << QStringList();
    }
    void xceedZip()
    {
        QFETCH(QString, source);
        QFETCH(int, result);
        QFETCH(QStringList, extracted);
        QVERIFY(touch(at(u"job/Casa.E01"_s)));
        QVERIFY(touch(at(u"job/.nascosto"_s)));
        QVERIFY(touch(at(u"job/sub/a.txt"_s)));
        const QString cwd = QDir::currentPath();
        QString src = m_dir->path() + u"/"_s + source;
        QString zip = at(u"job.zip"_s);
        QCOMPARE(int(m_lib.XceedZip(src, zip)), result);
        QCOMPARE(QDir::currentPath(), cwd);
        if (result != 0) {
            QVERIFY(!QFile::exists(zip));
            return;
        }
        QString out = at(u"out"_s);
        QCOMPARE(int(m_lib.XceedUnZip(zip, out)), 0);
        QCOMPARE(tree(out), extracted);
    }

    // --- INI files and the settings store ---------------------------------------------------
    void leggiIni_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no point: .INI appended") << u"Setup"_s << u"da INI"_s;
        QTest::newRow("own extension used") << u"Setup.cfg"_s << u"da cfg"_s;
        QTest::newRow("point in the folder only: .INI appended") << u"conf.d/Setup"_s << u"da conf.d"_s;
        QTest::newRow("name in another case found") << u"SETUP.ini"_s << u"da INI"_s;
        QTest::newRow("missing file: default") << u"Manca"_s << u"predefinito"_s;
    }
    void leggiIni()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QVERIFY(touch(at(u"Setup.INI"_s), "[Percorsi]\nProgrammi=da INI\n"));
        QVERIFY(touch(at(u"Setup.cfg"_s), "[Percorsi]\nProgrammi=da cfg\n"));
        QVERIFY(touch(at(u"conf.d/Setup.INI"_s), "[PERCORSI]\nprogrammi=da conf.d\n"));
        QCOMPARE(m_lib.LeggiINI(at(name), u"Percorsi"_s, u"Programmi"_s, u"predefinito"_s), expected);
        QCOMPARE(m_lib.LeggiINI(at(name), u"Percorsi"_s, u"Manca"_s), QString());
    }

    void scriviIni()
    {
        const QString path = at(u"lx.ini"_s);
        QVERIFY(touch(path, "; commento\n[A]\nk=1\n"));
        m_lib.ScriviINI(u"a"_s, u"K"_s, u"2"_s, path);
        m_lib.ScriviINI(u"B"_s, u"j"_s, u"3"_s, path);
        QCOMPARE(contents(path), QByteArray("; commento\n[A]\nk=2\n[B]\nj=3\n"));
        QCOMPARE(m_lib.LeggiINI(path, u"b"_s, u"J"_s), u"3"_s);
    }
    void scriviIniFailures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("number");
        QTest::newRow("file in a missing folder") << u"manca/lx.ini"_s << u"v"_s << 75;
        QTest::newRow("a folder in the file's place") << u"cartella"_s << u"v"_s << 75;
        QTest::newRow("value with a line break") << u"lx.ini"_s << u"a\r\nb"_s << 5;
    }
    void scriviIniFailures()
    {
        QFETCH(QString, file);
        QFETCH(QString, value);
        QFETCH(int, number);
        QVERIFY(QDir().mkpath(at(u"cartella"_s)));
        QVERIFY(touch(at(u"lx.ini"_s), "[A]\nk=1\n"));
        const auto err = raised([&] { m_lib.ScriviINI(u"A"_s, u"k"_s, value, at(file)); });
        QVERIFY(err.has_value());
        QCOMPARE(err->Number(), number);
        QCOMPARE(contents(at(u"lx.ini"_s)), QByteArray("[A]\nk=1\n"));
    }

    void getRegistryCU()
    {
        lx::shell::SettingsStore::setRoot(at(u"registro"_s));
        const QString key = u"Software\\Quelvara\\Lx"_s;
        QVERIFY(lx::shell::SettingsStore::setValue(lx::shell::Hive::CurrentUser, key, u"Anno"_s, lx::Variant(std::int32_t(2029))));
        QVERIFY(lx::shell::SettingsStore::setValue(lx::shell::Hive::CurrentUser, key, u"Nome"_s, lx::Variant(u"Rossi"_s)));
        const lx::Variant year = m_lib.GetRegistryCU(key, u"Anno"_s);
        const lx::Variant name = m_lib.GetRegistryCU(key, u"Nome"_s);
        const lx::Variant missingValue = m_lib.GetRegistryCU(key, u"Manca"_s);
        const lx::Variant missingKey = m_lib.GetRegistryCU(u"Software\\Manca"_s, u"Anno"_s);
        lx::shell::SettingsStore::setRoot(QString());
        QCOMPARE(year.type(), lx::vbLong);
        QCOMPARE(year.toLong(), 2029);
        QCOMPARE(name.toString(), u"Rossi"_s);
        QVERIFY(missingValue.isNull());
        QVERIFY(missingKey.isNull());
    }

    // --- Process environment ----------------------------------------------------------------
    void runningMod_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("expected");
        QTest::newRow("full file name") << u"libQt6Core.so.6"_s << true;
        QTest::newRow("without case and version") << u"LIBQT6CORE"_s << true;
        QTest::newRow("the executable") << u"tst_fileutil"_s << true;
        QTest::newRow("not loaded") << u"libnonesiste.so"_s << false;
        QTest::newRow("empty") << QString() << false;
    }
    void runningMod()
    {
        QFETCH(QString, name);
        QFETCH(bool, expected);
        QCOMPARE(m_lib.RunningMod(name), expected);
    }

    void runningProc()
    {
        QVERIFY(!m_lib.RunningProc(u"lx_processo_inesistente"_s));
        QProcess child;
        child.start(u"sleep"_s, {u"30"_s});
        QVERIFY(child.waitForStarted());
        const bool seen = m_lib.RunningProc(u"SLEEP"_s);
        child.kill();
        child.waitForFinished();
        QVERIFY(seen);
    }

    void isDebuggingFollowsTheTracer()
    {
        QFile status(u"/proc/self/status"_s);
        QVERIFY(status.open(QIODevice::ReadOnly));
        const QByteArray text = status.readAll();
        const qsizetype at = text.indexOf("TracerPid:");
        QVERIFY(at >= 0);
        const bool traced = text.mid(at + 10, text.indexOf('\n', at) - at - 10).trimmed().toInt() != 0;
        QCOMPARE(m_lib.IsDebugging(), traced);
    }
};

QTEST_MAIN(tst_FileUtil)
#include "tst_fileutil.moc"
