#include "jobs/jobfiles.h"

#include "jobs/joblisting.h"
#include "jobs/jobtexts.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace LxJobsLib {

namespace {

QByteArray enc(const QString &path)
{
    return QFile::encodeName(path);
}

bool nameTaken(const QString &path)
{
    struct stat st {};
    return ::lstat(enc(path).constData(), &st) == 0;
}

QString failure(const QString &what, const QString &path, int error)
{
    return QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(std::strerror(error)));
}

// Closes a descriptor when it goes out of scope.
class Fd
{
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { if (m_fd >= 0) ::close(m_fd); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    [[nodiscard]] int get() const { return m_fd; }
private:
    int m_fd;
};

// --- the folder tree of a job ----------------------------------------------------------------

struct TreeEntry
{
    QByteArray name;
    mode_t mode = 0;        // from lstat: links are entries of their own
};

struct TreeNode
{
    QByteArray name;
    mode_t mode = 0;
    std::vector<TreeEntry> files;       // anything but a folder: files, links, special files
    std::vector<TreeNode> folders;
};

// Reads the folder `path` into `node` (never following links); the (device, inode) pairs of
// the folders above guard against a folder met again inside itself (bind mounts).
bool loadTree(const QByteArray &path, TreeNode &node, std::set<std::pair<dev_t, ino_t>> &above,
              QString &why)
{
    Fd fd(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) {
        why = failure(QStringLiteral("lettura di"), QFile::decodeName(path), errno);
        return false;
    }
    node.mode = st.st_mode;
    const auto key = std::make_pair(st.st_dev, st.st_ino);
    if (!above.insert(key).second) {
        why = failure(QStringLiteral("cartella contenuta in se stessa:"), QFile::decodeName(path), ELOOP);
        return false;
    }
    DIR *dir = ::fdopendir(::dup(fd.get()));
    if (!dir) {
        why = failure(QStringLiteral("lettura di"), QFile::decodeName(path), errno);
        return false;
    }
    bool ok = true;
    errno = 0;
    while (const dirent *e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        struct stat es {};
        if (::fstatat(fd.get(), e->d_name, &es, AT_SYMLINK_NOFOLLOW) != 0) {
            why = failure(QStringLiteral("lettura di"), QFile::decodeName(path + '/' + e->d_name), errno);
            ok = false;
            break;
        }
        if (S_ISDIR(es.st_mode)) {
            TreeNode child;
            child.name = e->d_name;
            if (!loadTree(path + '/' + child.name, child, above, why)) {
                ok = false;
                break;
            }
            node.folders.push_back(std::move(child));
        } else {
            node.files.push_back({QByteArray(e->d_name), es.st_mode});
        }
    }
    ::closedir(dir);
    above.erase(key);
    return ok;
}

// Copies the regular file `from` to the new file `to` with its permissions and times.
bool copyFile(const QByteArray &from, const QByteArray &to, QString &why)
{
    Fd in(::open(from.constData(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0) {
        why = failure(QStringLiteral("lettura di"), QFile::decodeName(from), errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        why = failure(QStringLiteral("non è un file ordinario:"), QFile::decodeName(from), EINVAL);
        return false;
    }
    Fd out(::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (out.get() < 0) {
        why = failure(QStringLiteral("creazione di"), QFile::decodeName(to), errno);
        return false;
    }
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            why = failure(QStringLiteral("lettura di"), QFile::decodeName(from), errno);
            return false;
        }
        if (n == 0)
            break;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out.get(), buffer.data() + done, std::size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0) {
                why = failure(QStringLiteral("scrittura di"), QFile::decodeName(to), errno);
                return false;
            }
            done += w;
        }
    }
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (::fchmod(out.get(), st.st_mode & 07777) != 0 || ::futimens(out.get(), times) != 0) {
        why = failure(QStringLiteral("scrittura di"), QFile::decodeName(to), errno);
        return false;
    }
    return true;
}

bool copyLink(const QByteArray &from, const QByteArray &to, QString &why)
{
    std::vector<char> target(4096);
    const ssize_t n = ::readlink(from.constData(), target.data(), target.size() - 1);
    if (n < 0) {
        why = failure(QStringLiteral("lettura di"), QFile::decodeName(from), errno);
        return false;
    }
    target[std::size_t(n)] = '\0';
    if (::symlink(target.data(), to.constData()) != 0) {
        why = failure(QStringLiteral("creazione di"), QFile::decodeName(to), errno);
        return false;
    }
    return true;
}

// Copies a loaded tree found at `from` into the new folder `to`: subfolders, then files.
bool copyTree(const TreeNode &node, const QByteArray &from, const QByteArray &to, QString &why)
{
    if (::mkdir(to.constData(), 0700) != 0) {
        why = failure(QStringLiteral("creazione di"), QFile::decodeName(to), errno);
        return false;
    }
    for (const TreeNode &sub : node.folders)
        if (!copyTree(sub, from + '/' + sub.name, to + '/' + sub.name, why))
            return false;
    for (const TreeEntry &f : node.files) {
        const QByteArray src = from + '/' + f.name;
        const QByteArray dst = to + '/' + f.name;
        if (S_ISLNK(f.mode)) {
            if (!copyLink(src, dst, why))
                return false;
        } else if (S_ISREG(f.mode)) {
            if (!copyFile(src, dst, why))
                return false;
        } else {
            why = failure(QStringLiteral("non è un file ordinario:"), QFile::decodeName(src), EINVAL);
            return false;
        }
    }
    if (::chmod(to.constData(), node.mode & 07777) != 0) {
        why = failure(QStringLiteral("scrittura di"), QFile::decodeName(to), errno);
        return false;
    }
    return true;
}

// Removes the entry `name` of the folder open as `parentFd`: a folder with its contents
// (entries looked at without following links), anything else as itself.
bool removeEntry(int parentFd, const QByteArray &name, const QString &shownPath, QString &why)
{
    struct stat st {};
    if (::fstatat(parentFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        why = failure(QStringLiteral("cancellazione di"), shownPath, errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        if (::unlinkat(parentFd, name.constData(), 0) != 0) {
            why = failure(QStringLiteral("cancellazione di"), shownPath, errno);
            return false;
        }
        return true;
    }
    Fd fd(::openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0) {
        why = failure(QStringLiteral("cancellazione di"), shownPath, errno);
        return false;
    }
    std::vector<QByteArray> folders;
    std::vector<QByteArray> files;
    DIR *dir = ::fdopendir(::dup(fd.get()));
    if (!dir) {
        why = failure(QStringLiteral("cancellazione di"), shownPath, errno);
        return false;
    }
    while (const dirent *e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        struct stat es {};
        const bool isDir = ::fstatat(fd.get(), e->d_name, &es, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISDIR(es.st_mode);
        (isDir ? folders : files).emplace_back(e->d_name);
    }
    ::closedir(dir);
    for (const QByteArray &f : folders)
        if (!removeEntry(fd.get(), f, shownPath + u'/' + QFile::decodeName(f), why))
            return false;
    for (const QByteArray &f : files) {
        if (::unlinkat(fd.get(), f.constData(), 0) != 0) {
            why = failure(QStringLiteral("cancellazione di"), shownPath + u'/' + QFile::decodeName(f), errno);
            return false;
        }
    }
    if (::unlinkat(parentFd, name.constData(), AT_REMOVEDIR) != 0) {
        why = failure(QStringLiteral("cancellazione di"), shownPath, errno);
        return false;
    }
    return true;
}

// Splits a path without trailing "/" into its folder and last name.
std::pair<QString, QString> splitPath(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return {path.left(slash + 1), path.mid(slash + 1)};
}

// Removes what a failed copy left under its temporary name.
void discard(const QString &temp)
{
    const auto [dir, name] = splitPath(temp);
    Fd fd(::open(enc(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    QString ignored;
    if (fd.get() >= 0)
        (void)removeEntry(fd.get(), enc(name), temp, ignored);
}

// Renames without ever replacing: EEXIST when the target appeared meanwhile.
int renameNoReplace(const QByteArray &from, const QByteArray &to)
{
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
#endif
    struct stat st {};
    if (::lstat(to.constData(), &st) == 0)
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

} // namespace

QString freeCopyName(const QString &folder, const QString &name, qint32 langOffset)
{
    if (!nameTaken(folder + name))
        return name;
    const QString first = jobText(langOffset, TxtCopyOf) + name;
    if (!nameTaken(folder + first))
        return first;
    for (int k = 2;; ++k) {
        const QString n = copyNumberedName(langOffset, k, name);
        if (!nameTaken(folder + n))
            return n;
    }
}

JobFileResult pasteJob(const QString &source, const QString &folder, qint32 langOffset)
{
    JobFileResult r;
    QString src = source;
    while (src.size() > 1 && src.endsWith(u'/'))
        src.chop(1);
    struct stat st {};
    if (src.isEmpty() || ::stat(enc(src).constData(), &st) != 0)
        return r;   // the source is gone: nothing to paste
    const QString dest = normalizeFolder(folder);
    r.outcome = JobFileResult::Failed;
    if (dest.isEmpty()) {
        r.reason = failure(QStringLiteral("cartella di destinazione"), folder, ENOENT);
        return r;
    }
    const QString name = splitPath(src).second;

    // The whole source is read before anything is written, so a copy into the job itself (or
    // into one of its folders) never copies its own copy.
    TreeNode tree;
    if (S_ISDIR(st.st_mode)) {
        std::set<std::pair<dev_t, ino_t>> above;
        if (!loadTree(enc(src), tree, above, r.reason))
            return r;
    }
    const QString temp = dest + QStringLiteral(".lxjobs-%1.part")
        .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
    const bool copied = S_ISDIR(st.st_mode) ? copyTree(tree, enc(src), enc(temp), r.reason)
                                            : copyFile(enc(src), enc(temp), r.reason);
    if (!copied) {
        discard(temp);
        return r;
    }
    // Another process may take the free name meanwhile: then the next free one.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString target = dest + freeCopyName(dest, name, langOffset);
        const int e = renameNoReplace(enc(temp), enc(target));
        if (e == 0) {
            r.outcome = JobFileResult::Done;
            r.path = target;
            return r;
        }
        if (e != EEXIST && e != ENOTEMPTY) {
            r.reason = failure(QStringLiteral("creazione di"), target, e);
            break;
        }
    }
    if (r.reason.isEmpty())
        r.reason = failure(QStringLiteral("creazione di"), dest + name, EEXIST);
    discard(temp);
    return r;
}

JobFileResult deleteJob(const QString &path)
{
    JobFileResult r;
    QString p = path;
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    struct stat st {};
    if (p.isEmpty() || p == QLatin1String("/") || ::lstat(enc(p).constData(), &st) != 0)
        return r;
    const auto [dir, name] = splitPath(p);
    Fd fd(::open(enc(dir.isEmpty() ? QStringLiteral(".") : dir).constData(),
                 O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) {
        r.outcome = JobFileResult::Failed;
        r.reason = failure(QStringLiteral("cancellazione di"), p, errno);
        return r;
    }
    if (!removeEntry(fd.get(), enc(name), p, r.reason)) {
        r.outcome = JobFileResult::Failed;
        return r;
    }
    r.outcome = JobFileResult::Done;
    r.path = p;
    return r;
}

} // namespace LxJobsLib
