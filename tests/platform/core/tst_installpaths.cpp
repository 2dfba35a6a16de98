// Where the binaries find their run-time files: the folder of the binary holding some code, the
// root of the build tree above a folder, and paths relative to a folder.
#include "platform/core/installpaths_p.h"
#include "platform/core/numread.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Each data slot fills rows for the test slot of the same name. Each test slot builds its case,
// then compares what lx::paths returns with the expected path.
class tst_InstallPaths : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buildTreeRoot_data()
    {
        QTest::addColumn<QStringList>("caches");   // folders holding a CMake cache
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("expected");     // relative to the temporary folder; "-" none
        QTest::newRow("cache in the folder itself") << QStringList{u"b"_s} << u"b"_s << u"b"_s;
        QTest::newRow("cache two levels up") << QStringList{u"b"_s} << u"b/kit/x"_s << u"b"_s;
        // The search starts at b/deps/lx-build/kit and walks up. It meets b/deps/lx-build before
        // b, so the inner cache's folder is the result.
        QTest::newRow("nearest cache wins (a sub-project's tree)")
            << QStringList{u"b"_s, u"b/deps/lx-build"_s} << u"b/deps/lx-build/kit"_s << u"b/deps/lx-build"_s;
        // The cache sits in b, a sibling branch of p/lib. An empty result means only the start
        // folder and the folders above it are searched.
        QTest::newRow("cache beside is not above") << QStringList{u"b"_s} << u"p/lib"_s << u"-"_s;
        QTest::newRow("installation without cache") << QStringList() << u"p/lib"_s << u"-"_s;
    }
    void buildTreeRoot()
    {
        QFETCH(QStringList, caches);
        QFETCH(QString, start);
        QFETCH(QString, expected);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QDir root(tmp.path());
        // An empty CMakeCache.txt is written in each listed folder. Opening the file for writing
        // creates it, and the file is closed when the QFile goes out of scope. Only the file's
        // presence is set up, never its content.
        for (const QString &c : std::as_const(caches)) {
            QVERIFY(root.mkpath(c));
            QFile cache(root.filePath(c + u"/CMakeCache.txt"_s));
            QVERIFY(cache.open(QIODevice::WriteOnly));
        }
        QVERIFY(root.mkpath(start));
        const QString found = lx::paths::buildTreeRoot(root.filePath(start));
        // "-" stands for no result, an empty QString. Any other expected path is made absolute
        // under the temporary folder, so "b" is compared as <tmp>/b.
        QCOMPARE(found, expected == u"-"_s ? QString() : QDir(root.filePath(expected)).absolutePath());
    }

    // An empty start folder must give an empty result.
    void buildTreeRootOfNothingIsEmpty() { QCOMPARE(lx::paths::buildTreeRoot(QString()), QString()); }

    void resolve_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("expected");
        // The ".." drops lib, so /opt/lx/lib joined with ../share/lx/archives resolves to
        // /opt/lx/share/lx/archives.
        QTest::newRow("library to its data") << u"/opt/lx/lib"_s << u"../share/lx/archives"_s << u"/opt/lx/share/lx/archives"_s;
        QTest::newRow("multiarch library to its data")
            << u"/usr/lib/x86_64-linux-gnu"_s << u"../../share/lx/archives"_s << u"/usr/share/lx/archives"_s;
        QTest::newRow("build root to a folder in it") << u"/w/build/ci"_s << u"data/archives"_s << u"/w/build/ci/data/archives"_s;
        // Two ".." steps climb from /w/build/ci to /w, and data is then appended.
        QTest::newRow("build root to the sources") << u"/w/build/ci"_s << u"../../data"_s << u"/w/data"_s;
        // With no folder the result is empty, not the relative path on its own.
        QTest::newRow("no folder gives nothing") << QString() << u"data"_s << QString();
    }
    void resolve()
    {
        QFETCH(QString, folder);
        QFETCH(QString, relative);
        QFETCH(QString, expected);
        QCOMPARE(lx::paths::resolve(folder, relative), expected);
    }

    // The folder of the program for its own code, of the library for the library's code.
    void binaryFolder()
    {
        // staticMetaObject is part of the test program itself, so its address must map to the
        // program's folder.
        const QString program = lx::paths::binaryFolder(reinterpret_cast<const void *>(&tst_InstallPaths::staticMetaObject));
        QCOMPARE(program, QCoreApplication::applicationDirPath());
        // leadingNumber is in the core library, so the folder found for it must hold a file
        // matching liblx_core.so*. The wildcard also matches versioned names, and on failure the
        // folder found is printed.
        const QString library = lx::paths::binaryFolder(reinterpret_cast<void *>(&lx::leadingNumber));
        QVERIFY(!library.isEmpty());
        QVERIFY2(!QDir(library).entryList({u"liblx_core.so*"_s}, QDir::Files).isEmpty(), qPrintable(library));
        // A null address gives an empty folder.
        QCOMPARE(lx::paths::binaryFolder(nullptr), QString());
    }
};

QTEST_GUILESS_MAIN(tst_InstallPaths)
#include "tst_installpaths.moc"
