// Real folders for the job browser's tests: files, folders and links made in a temporary
// folder, a folder that a user may not enter or read, and entries that cannot be removed, also
// when the tests run as root (who passes permission checks: the tests then act as "nobody",
// or mark the folder immutable).
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jobtest {

inline QByteArray enc(const QString &p) { return QFile::encodeName(p); }

// A temporary folder that other users may enter (so that "nobody" can be tried on it).
class Tree
{
public:
    Tree() { ::chmod(enc(m_dir.path()).constData(), 0755); }
    [[nodiscard]] bool isValid() const { return m_dir.isValid(); }
    // The root, ending with "/".
    [[nodiscard]] QString root() const { return m_dir.path() + u'/'; }
    [[nodiscard]] QString path(const QString &relative) const { return root() + relative; }

    QString dir(const QString &relative) const
    {
        QDir().mkpath(path(relative));
        return path(relative);
    }
    QString file(const QString &relative, const QByteArray &bytes = "x") const
    {
        const QString p = path(relative);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return p;
    }
    QString link(const QString &relative, const QString &target) const
    {
        const QString p = path(relative);
        QDir().mkpath(QFileInfo(p).absolutePath());
        (void)::symlink(enc(target).constData(), enc(p).constData());
        return p;
    }
    QString fifo(const QString &relative) const
    {
        const QString p = path(relative);
        (void)::mkfifo(enc(p).constData(), 0600);
        return p;
    }

private:
    QTemporaryDir m_dir;
};

// While it lives, the process acts as user "nobody" when it runs as root, so that folder
// permissions apply; otherwise it changes nothing.
class AsPlainUser
{
public:
    explicit AsPlainUser(bool wanted = true) : m_switched(wanted && ::geteuid() == 0 && ::seteuid(65534) == 0) {}
    ~AsPlainUser() { if (m_switched) (void)::seteuid(0); }
    AsPlainUser(const AsPlainUser &) = delete;
    AsPlainUser &operator=(const AsPlainUser &) = delete;
private:
    bool m_switched;
};

// Makes a folder's entries impossible to remove or add (root: the immutable flag; others: no
// write permission) until undone.
inline bool lockFolder(const QString &folder, bool locked)
{
    if (::geteuid() != 0)
        return ::chmod(enc(folder).constData(), locked ? 0555 : 0755) == 0;
    const int fd = ::open(enc(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = locked ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

// Removes the lock when it goes out of scope, so that the temporary folder can be cleaned.
class FolderLock
{
public:
    // An empty folder locks nothing.
    explicit FolderLock(QString folder) : m_folder(std::move(folder)), m_ok(!m_folder.isEmpty() && lockFolder(m_folder, true)) {}
    ~FolderLock() { if (m_ok) lockFolder(m_folder, false); }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;
    [[nodiscard]] bool ok() const { return m_ok; }
private:
    QString m_folder;
    bool m_ok;
};

// The names of every entry below a folder (relative, sorted), links not followed: what is on
// disk, to compare before and after an operation.
inline QStringList entriesBelow(const QString &folder)
{
    QStringList out;
    QDir dir(folder);
    const auto list = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &fi : list) {
        out << fi.fileName();
        if (fi.isDir() && !fi.isSymLink()) {
            for (const QString &sub : entriesBelow(fi.filePath()))
                out << fi.fileName() + u'/' + sub;
        }
    }
    out.sort();
    return out;
}

} // namespace jobtest
