// Tests of the zip archives: a folder round trip that the unzip tool lists and tests, the old
// archive kept when a new one cannot be made, and crafted archives (absolute names, "..", drive
// letters, link entries, links already in the destination) that cannot write outside it.
#include "platform/shell/ziparchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

#include <sys/stat.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using lx::shell::ZipResult;

Q_DECLARE_METATYPE(lx::shell::ZipResult)

namespace {

bool touch(const QString &path, const QByteArray &bytes)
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

QStringList tree(const QString &root)
{
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(root).relativeFilePath(it.next());
    out.sort();
    return out;
}

// One entry of a crafted archive: a name, its bytes, and whether it is a link.
struct Crafted
{
    QByteArray name;
    QByteArray data;
    bool link = false;
};

// Writes an archive with exactly these entries, as another tool could.
bool craft(const QString &path, const QList<Crafted> &entries)
{
    int code = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z)
        return false;
    std::vector<std::unique_ptr<QByteArray>> keep;   // the buffers must live until zip_close
    for (const Crafted &e : entries) {
        keep.push_back(std::make_unique<QByteArray>(e.data));
        const QByteArray *copy = keep.back().get();
        zip_source_t *src = zip_source_buffer(z, copy->constData(), static_cast<zip_uint64_t>(copy->size()), 0);
        const zip_int64_t i = zip_file_add(z, e.name.constData(), src, ZIP_FL_ENC_UTF_8);
        if (i < 0)
            return zip_discard(z), false;
        if (e.link)
            zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
    }
    return zip_close(z) == 0;
}

} // namespace

Q_DECLARE_METATYPE(Crafted)

class tst_ZipArchive : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString at(const QString &rel) const { return m_dir->filePath(rel); }

    void makeJob()
    {
        QVERIFY(touch(at(u"job/Casa.E01"_s), QByteArray(5000, 'a') + "fine"));
        QVERIFY(touch(at(u"job/.impostazioni"_s), "nascosto"));
        QVERIFY(touch(at(u"job/Disegni/pianta.png"_s), QByteArray("\x89PNG\r\n\x1a\n\0\0", 10)));
        QVERIFY(touch(at(u"job/Città/note è.txt"_s), "accenti"));
        QVERIFY(QDir().mkpath(at(u"job/Vuota"_s)));
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }
    void cleanup() { m_dir.reset(); }

    void folderRoundTrip()
    {
        makeJob();
        const QString cwd = QDir::currentPath();
        QString why;
        QCOMPARE(lx::shell::zipFolder(at(u"job"_s), at(u"job.zip"_s), true, &why), lx::shell::ZipOk);
        QCOMPARE(QDir::currentPath(), cwd);
        QCOMPARE(tree(m_dir->path()), (QStringList{u"job"_s, u"job.zip"_s, u"job/.impostazioni"_s, u"job/Casa.E01"_s,
                                                   u"job/Città"_s, u"job/Città/note è.txt"_s, u"job/Disegni"_s,
                                                   u"job/Disegni/pianta.png"_s, u"job/Vuota"_s}));
        QCOMPARE(lx::shell::unzipTo(at(u"job.zip"_s), at(u"copia"_s), &why), lx::shell::ZipOk);
        QCOMPARE(tree(at(u"copia"_s)), tree(at(u"job"_s)));
        for (const QString &f : {u"Casa.E01"_s, u".impostazioni"_s, u"Disegni/pianta.png"_s, u"Città/note è.txt"_s})
            QCOMPARE(contents(at(u"copia/"_s + f)), contents(at(u"job/"_s + f)));
    }

    void unzipToolAgrees()
    {
        const QString unzip = QStandardPaths::findExecutable(u"unzip"_s);
        if (unzip.isEmpty())
            QSKIP("unzip is not installed");
        makeJob();
        QCOMPARE(lx::shell::zipFolder(at(u"job"_s), at(u"job.zip"_s), true), lx::shell::ZipOk);
        QProcess test;
        test.start(unzip, {u"-t"_s, at(u"job.zip"_s)});
        QVERIFY(test.waitForFinished());
        QCOMPARE(test.exitCode(), 0);
        QVERIFY(test.readAllStandardOutput().contains("No errors detected"));
        QProcess list;
        list.start(unzip, {u"-Z1"_s, at(u"job.zip"_s)});
        QVERIFY(list.waitForFinished());
        QCOMPARE(list.exitCode(), 0);
        QStringList names = QString::fromUtf8(list.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        names.sort();
        QCOMPARE(names, (QStringList{u".impostazioni"_s, u"Casa.E01"_s, u"Città/"_s, u"Città/note è.txt"_s,
                                     u"Disegni/"_s, u"Disegni/pianta.png"_s, u"Vuota/"_s}));
        // And what the zip tool writes, we read.
        const QString zipTool = QStandardPaths::findExecutable(u"zip"_s);
        if (zipTool.isEmpty())
            return;
        QProcess make;
        make.setWorkingDirectory(at(u"job"_s));
        make.start(zipTool, {u"-qr"_s, at(u"tool.zip"_s), u"."_s});
        QVERIFY(make.waitForFinished());
        QCOMPARE(make.exitCode(), 0);
        QCOMPARE(lx::shell::unzipTo(at(u"tool.zip"_s), at(u"dal_tool"_s)), lx::shell::ZipOk);
        QCOMPARE(tree(at(u"dal_tool"_s)), tree(at(u"job"_s)));
    }

    void singleFileStoredByItsName()
    {
        makeJob();
        QCOMPARE(lx::shell::zipFolder(at(u"job/Disegni/pianta.png"_s), at(u"uno.zip"_s), false), lx::shell::ZipOk);
        QCOMPARE(lx::shell::unzipTo(at(u"uno.zip"_s), at(u"out"_s)), lx::shell::ZipOk);
        QCOMPARE(tree(at(u"out"_s)), QStringList{u"pianta.png"_s});
    }

    void emptyFolderGivesAnEmptyArchive()
    {
        QVERIFY(QDir().mkpath(at(u"vuota"_s)));
        QCOMPARE(lx::shell::zipFolder(at(u"vuota"_s), at(u"vuota.zip"_s), true), lx::shell::ZipOk);
        QCOMPARE(lx::shell::unzipTo(at(u"vuota.zip"_s), at(u"out"_s)), lx::shell::ZipOk);
        QCOMPARE(tree(at(u"out"_s)), QStringList());
    }

    void failureKeepsTheOldArchive_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("wholeFolder");
        QTest::addColumn<ZipResult>("expected");
        QTest::newRow("missing folder") << u"manca"_s << true << lx::shell::ZipSourceMissing;
        QTest::newRow("missing file") << u"manca.txt"_s << false << lx::shell::ZipSourceMissing;
        QTest::newRow("a folder given as a file") << u"job"_s << false << lx::shell::ZipSourceMissing;
    }
    void failureKeepsTheOldArchive()
    {
        QFETCH(QString, source);
        QFETCH(bool, wholeFolder);
        QFETCH(ZipResult, expected);
        makeJob();
        QVERIFY(touch(at(u"old.zip"_s), "archivio precedente"));
        QString why;
        QCOMPARE(lx::shell::zipFolder(at(source), at(u"old.zip"_s), wholeFolder, &why), expected);
        QVERIFY(!why.isEmpty());
        QCOMPARE(contents(at(u"old.zip"_s)), QByteArray("archivio precedente"));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"old.zip"_s});
    }

    void archiveInsideItsOwnFolder()
    {
        makeJob();
        QCOMPARE(lx::shell::zipFolder(at(u"job"_s), at(u"job/job.zip"_s), true), lx::shell::ZipOk);
        QCOMPARE(lx::shell::unzipTo(at(u"job/job.zip"_s), at(u"out"_s)), lx::shell::ZipOk);
        QVERIFY(!QFile::exists(at(u"out/job.zip"_s)));
        QVERIFY(QFile::exists(at(u"out/Casa.E01"_s)));
    }

    void craftedArchiveCannotEscape_data()
    {
        QTest::addColumn<QList<Crafted>>("entries");
        const Crafted good{"buono.txt", "ok"};
        QTest::newRow("parent folder") << QList<Crafted>{good, {"../fuori.txt", "x"}};
        QTest::newRow("parent inside the name") << QList<Crafted>{good, {"a/../../fuori.txt", "x"}};
        QTest::newRow("backslash parent") << QList<Crafted>{good, {"a\\..\\..\\fuori.txt", "x"}};
        QTest::newRow("absolute name") << QList<Crafted>{good, {"/tmp/lx_fuori_assoluto.txt", "x"}};
        QTest::newRow("drive letter") << QList<Crafted>{good, {"C:/fuori.txt", "x"}};
        QTest::newRow("link entry, then a file through it")
            << QList<Crafted>{good, {"collegamento", "..", true}, {"collegamento/fuori.txt", "x"}};
        QTest::newRow("link entry alone") << QList<Crafted>{{"collegamento", "/etc/passwd", true}, good};
    }
    void craftedArchiveCannotEscape()
    {
        QFETCH(QList<Crafted>, entries);
        QVERIFY(craft(at(u"evil.zip"_s), entries));
        QVERIFY(QDir().mkpath(at(u"dest/deep"_s)));
        const QStringList before = tree(m_dir->path());
        QString why;
        QCOMPARE(lx::shell::unzipTo(at(u"evil.zip"_s), at(u"dest/deep"_s), &why), lx::shell::ZipUnsafeEntry);
        QVERIFY(why.startsWith(u"voce"_s));
        QCOMPARE(tree(m_dir->path()), before);   // nothing written anywhere, not even the good entry
        QVERIFY(!QFile::exists(u"/tmp/lx_fuori_assoluto.txt"_s));
    }

    void linkAlreadyInTheDestination()
    {
        QVERIFY(QDir().mkpath(at(u"fuori"_s)));
        QVERIFY(QDir().mkpath(at(u"dest"_s)));
        QVERIFY(QFile::link(at(u"fuori"_s), at(u"dest/sub"_s)));
        QVERIFY(craft(at(u"evil.zip"_s), {{"sub/x.txt", "x"}}));
        QCOMPARE(lx::shell::unzipTo(at(u"evil.zip"_s), at(u"dest"_s)), lx::shell::ZipUnsafeEntry);
        QCOMPARE(tree(at(u"fuori"_s)), QStringList());
    }

    void unreadableArchives_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<ZipResult>("expected");
        QTest::newRow("not a zip") << QByteArray("testo qualsiasi") << lx::shell::ZipBadArchive;
        QTest::newRow("truncated zip") << QByteArray("PK\x03\x04\x14\0\0\0", 8) << lx::shell::ZipBadArchive;
    }
    void unreadableArchives()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(ZipResult, expected);
        QVERIFY(touch(at(u"rotto.zip"_s), bytes));
        QCOMPARE(lx::shell::unzipTo(at(u"rotto.zip"_s), at(u"out"_s)), expected);
        QCOMPARE(lx::shell::unzipTo(at(u"manca.zip"_s), at(u"out"_s)), lx::shell::ZipSourceMissing);
        QCOMPARE(tree(at(u"out"_s)), QStringList());
    }

    void existingFilesReplaced()
    {
        QVERIFY(craft(at(u"a.zip"_s), {{"dir/f.txt", "nuovo"}}));
        QVERIFY(touch(at(u"out/dir/f.txt"_s), "vecchio"));
        QCOMPARE(lx::shell::unzipTo(at(u"a.zip"_s), at(u"out"_s)), lx::shell::ZipOk);
        QCOMPARE(contents(at(u"out/dir/f.txt"_s)), QByteArray("nuovo"));
    }
};

QTEST_GUILESS_MAIN(tst_ZipArchive)
#include "tst_ziparchive.moc"
