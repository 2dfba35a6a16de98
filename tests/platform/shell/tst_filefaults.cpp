// The settings store and the INI files under a failing disk: the test binary stands in for the C
// library's write, rename and link calls (and fsync, fdatasync, should the files ever be synced)
// and fails the n-th one of a kind, for
// n = 1, 2, ... until the operation runs through. After every failure the operation reports it
// (false) and the file holds the old content whole; the undisturbed run leaves the new content,
// and a retry after a failure succeeds.
#include "platform/shell/inifile.h"
#include "platform/shell/settingsstore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using lx::Variant;
using lx::shell::Hive;
using lx::shell::IniFile;
using lx::shell::SettingsStore;

namespace {

enum Kind { Write, Sync, Rename, KindCount };

struct Plan
{
    bool armed = false;
    Kind kind = Write;
    int failAt = 0;
    int seen = 0;
    bool failed = false;
};
Plan g_plan;

// True when this call is the planned failure.
bool failNow(Kind kind)
{
    if (!g_plan.armed || g_plan.kind != kind || g_plan.failed)
        return false;
    if (++g_plan.seen != g_plan.failAt)
        return false;
    g_plan.failed = true;
    return true;
}

template <typename F>
F next(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

// The calls Qt's file classes make, failing on plan with the disk's own errors.
extern "C" {

ssize_t write(int fd, const void *buf, size_t count)
{
    static auto real = next<ssize_t (*)(int, const void *, size_t)>("write");
    // Only files: standard output and error (the test's log) always pass.
    if (fd > 2 && failNow(Write)) {
        errno = ENOSPC;
        return -1;
    }
    return real(fd, buf, count);
}

int fsync(int fd)
{
    static auto real = next<int (*)(int)>("fsync");
    if (failNow(Sync)) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}

int fdatasync(int fd)
{
    static auto real = next<int (*)(int)>("fdatasync");
    if (failNow(Sync)) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}

int rename(const char *from, const char *to)
{
    static auto real = next<int (*)(const char *, const char *)>("rename");
    if (failNow(Rename)) {
        errno = EIO;
        return -1;
    }
    return real(from, to);
}

int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    static auto real = next<int (*)(int, const char *, int, const char *)>("renameat");
    if (failNow(Rename)) {
        errno = EIO;
        return -1;
    }
    return real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned int flags)
{
    static auto real = next<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2");
    if (failNow(Rename)) {
        errno = EIO;
        return -1;
    }
    return real(fromDir, from, toDir, to, flags);
}

int linkat(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    static auto real = next<int (*)(int, const char *, int, const char *, int)>("linkat");
    if (failNow(Rename)) {
        errno = EIO;
        return -1;
    }
    return real(fromDir, from, toDir, to, flags);
}

} // extern "C"

namespace {

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Runs the operation with the n-th call of the kind failing, n = 1, 2, ..., until it runs
// through; checks every attempt with the file's content before and after.
template <typename Operation>
void faultLoop(Kind kind, const QString &file, const QByteArray &before, Operation operation,
               const std::function<bool(const QByteArray &)> &isNew)
{
    int failures = 0;
    bool done = false;
    for (int n = 1; n <= 100 && !done; ++n) {
        g_plan = Plan{true, kind, n, 0, false};
        const bool ok = operation();
        const bool injected = g_plan.failed;
        g_plan = Plan{};
        const QByteArray now = contentOf(file);
        const QString at = u"n = %1: "_s.arg(n);
        if (!ok) {
            ++failures;
            QVERIFY2(injected, qPrintable(at + u"failed without an injected fault"_s));
            QVERIFY2(now == before, qPrintable(at + u"reported failed, but the file changed: "_s + QString::fromUtf8(now.left(200))));
            // The operation succeeds when retried on a working disk; then back to the old content.
            QVERIFY2(operation(), qPrintable(at + u"the retry failed"_s));
            QVERIFY2(isNew(contentOf(file)), qPrintable(at + u"the retry did not write the new content"_s));
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(before);
        } else {
            // Ran through (undisturbed, or past a failure that did not touch the result): the
            // new content is there, whole.
            QVERIFY2(isNew(now), qPrintable(at + u"reported saved, but the file holds: "_s + QString::fromUtf8(now.left(200))));
            if (!injected)
                done = true;
            else {
                QFile f(file);
                QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(before);
            }
        }
    }
    QVERIFY(done);
    QVERIFY2(failures > 0, "no failure was ever reported: the fault did not reach the operation");
}

} // namespace

class tst_FileFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void settingsStore_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("the n-th write fails") << int(Write);
        QTest::newRow("the n-th rename or link fails") << int(Rename);
    }
    void settingsStore()
    {
        QFETCH(int, kind);
        QTemporaryDir root;
        SettingsStore::setRoot(root.path());
        const QString key = u"Software\\Lx\\Prova"_s;
        QVERIFY(SettingsStore::setValue(Hive::CurrentUser, key, u"Studio"_s, Variant(u"Rossi"_s)));
        QVERIFY(SettingsStore::setValue(Hive::CurrentUser, key, u"Anno"_s, Variant(std::int32_t(2025))));
        // The store's document of that key: the file the value lands in.
        QString file;
        for (const QFileInfo &fi : QDir(root.path()).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
            if (fi.fileName() != u".lock"_s)
                file = fi.filePath();
        if (file.isEmpty()) {
            QDirIterator it(root.path(), QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString f = it.next();
                if (!f.endsWith(u".lock"_s) && contentOf(f).contains("Rossi"))
                    file = f;
            }
        }
        QVERIFY2(!file.isEmpty(), "no value file");
        const QByteArray before = contentOf(file);
        faultLoop(
            Kind(kind), file, before,
            [&] { return SettingsStore::setValue(Hive::CurrentUser, key, u"Studio"_s, Variant(u"Bianchi & C."_s)); },
            [](const QByteArray &now) {
                return now.contains("Bianchi & C.") && now.contains("2025") && !QJsonDocument::fromJson(now).isNull();
            });
        SettingsStore::setRoot(QString());
    }

    void iniFile_data()
    {
        settingsStore_data();
    }
    void iniFile()
    {
        QFETCH(int, kind);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"prova.ini"_s);
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Studio]\r\nNome=Rossi\r\nAnno=2025\r\n[Altro]\r\nX=1\r\n");
        }
        const QByteArray before = contentOf(file);
        faultLoop(
            Kind(kind), file, before, [&] { return IniFile::writeValue(file, u"Studio"_s, u"Nome"_s, u"Bianchi"_s); },
            [](const QByteArray &now) { return now.contains("Nome=Bianchi") && now.contains("Anno=2025") && now.contains("X=1"); });
    }
};

QTEST_GUILESS_MAIN(tst_FileFaults)
#include "tst_filefaults.moc"
