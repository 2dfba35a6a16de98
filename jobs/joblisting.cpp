#include "jobs/joblisting.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <numeric>
#include <sys/stat.h>
#include <unistd.h>

namespace LxJobsLib {

QString normalizeFolder(const QString &path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    if (p.isEmpty() || !p.startsWith(u'/'))
        return {};
    p = QDir::cleanPath(p);
    // Above the root is the root.
    while (p == QLatin1String("/..") || p.startsWith(QLatin1String("/../")))
        p.remove(0, 3);
    if (p.isEmpty())
        p = QStringLiteral("/");
    if (!p.endsWith(u'/'))
        p += u'/';
    return p;
}

QString parentFolder(const QString &folder)
{
    const QString f = normalizeFolder(folder);
    if (f.isEmpty() || f == QLatin1String("/"))
        return f;
    return normalizeFolder(f + QStringLiteral(".."));
}

QList<Drive> drives()
{
    QList<Drive> out;
    QStringList roots;
    for (const QStorageInfo &s : QStorageInfo::mountedVolumes()) {
        if (!s.isValid() || !s.isReady())
            continue;
        // Containers bind single files (/etc/hosts ...) as mounts: only folders are drives.
        const QString root = normalizeFolder(s.rootPath());
        if (root.isEmpty() || roots.contains(root) || !QFileInfo(root).isDir())
            continue;
        roots << root;
        Drive d;
        d.root = root;
        const QString name = s.name();
        d.displayName = name.isEmpty() || name == s.rootPath()
            ? s.rootPath() : QStringLiteral("%1 (%2)").arg(name, s.rootPath());
        out << d;
    }
    std::sort(out.begin(), out.end(), [](const Drive &a, const Drive &b) { return a.root < b.root; });
    const QString home = normalizeFolder(QDir::homePath());
    if (!home.isEmpty() && QFileInfo(home).isDir()) {
        Drive d;
        d.root = home;
        d.displayName = QStringLiteral("%1 (%2)").arg(QDir(home).dirName(), QDir::homePath());
        d.home = true;
        out << d;
    }
    return out;
}

int driveOf(const QList<Drive> &list, const QString &folder)
{
    int best = -1;
    for (int i = 0; i < list.size(); ++i) {
        const QString &r = list.at(i).root;
        if (folder.startsWith(r) && (best < 0 || r.size() > list.at(best).root.size()))
            best = i;
    }
    return best;
}

QString extensionOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot).toLower();
}

bool isHiddenName(const QString &name)
{
    return name.startsWith(u'.');
}

QString sizeText(qint64 bytes)
{
    return QString::number(std::max<qint64>(1, bytes / 1000)) + QStringLiteral(" KB");
}

QString dateText(std::time_t time)
{
    struct tm parts {};
    if (!localtime_r(&time, &parts))
        return {};
    char buffer[32];
    const std::size_t n = std::strftime(buffer, sizeof buffer, "%d/%m/%y %H.%M", &parts);
    return QString::fromLatin1(buffer, qsizetype(n));
}

namespace {

// The types a listing tests: only the filter when one is set, else all in order.
template<typename F>
int firstType(const ListOptions &o, F matches)
{
    if (o.typeFilter >= 0)
        return o.typeFilter < o.extensions.size() && matches(o.typeFilter) ? o.typeFilter : -1;
    for (int i = 0; i < o.extensions.size(); ++i)
        if (matches(i))
            return i;
    return -1;
}

// A regular (non-folder) entry of that name inside a folder opened as dirFd.
bool holdsFile(int dirFd, const QByteArray &relative)
{
    struct stat st {};
    return ::fstatat(dirFd, relative.constData(), &st, 0) == 0 && !S_ISDIR(st.st_mode);
}

int folderJobTypeAt(int dirFd, const QByteArray &name, const ListOptions &o)
{
    return firstType(o, [&](int i) {
        const QString &e = o.extensions.at(i);
        return !e.isEmpty() && holdsFile(dirFd, name + '/' + QFile::encodeName(e));
    });
}

// The sort key: UTF-8 bytes with A-Z lower-cased.
QByteArray sortKey(const QString &name)
{
    QByteArray k = name.toUtf8();
    for (char &c : k)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return k;
}

void sortGroup(QList<JobItem> &items)
{
    struct Keyed { QByteArray key; QByteArray raw; qsizetype index; };
    std::vector<Keyed> keys;
    keys.reserve(std::size_t(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i)
        keys.push_back({sortKey(items.at(i).name), items.at(i).name.toUtf8(), i});
    std::sort(keys.begin(), keys.end(), [](const Keyed &a, const Keyed &b) {
        const int c = std::strcmp(a.key.constData(), b.key.constData());
        return c != 0 ? c < 0 : std::strcmp(a.raw.constData(), b.raw.constData()) < 0;
    });
    QList<JobItem> sorted;
    sorted.reserve(items.size());
    for (const Keyed &k : keys)
        sorted.append(std::move(items[k.index]));
    items = std::move(sorted);
}

class DirCloser
{
public:
    explicit DirCloser(DIR *dir) : m_dir(dir) {}
    ~DirCloser() { if (m_dir) ::closedir(m_dir); }
    DirCloser(const DirCloser &) = delete;
    DirCloser &operator=(const DirCloser &) = delete;
private:
    DIR *m_dir;
};

} // namespace

int fileJobType(const QString &name, const ListOptions &options)
{
    if (options.folderMode)
        return -1;
    const QString ext = extensionOf(name);
    if (ext.isEmpty())
        return -1;
    return firstType(options, [&](int i) { return options.extensions.at(i) == ext; });
}

int folderJobType(const QString &folderPath, const ListOptions &options)
{
    if (!options.folderMode)
        return -1;
    const QString f = normalizeFolder(folderPath);
    if (f.isEmpty())
        return -1;
    const int fd = ::open(QFile::encodeName(f).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const int t = firstType(options, [&](int i) {
        const QString &e = options.extensions.at(i);
        return !e.isEmpty() && holdsFile(fd, QFile::encodeName(e));
    });
    ::close(fd);
    return t;
}

QString typeText(const JobItem &item, const ListOptions &options)
{
    if (item.job)
        return options.descriptions.value(item.type);
    return item.folder ? QStringLiteral("Directory") : QStringLiteral("File");
}

bool nameLess(const QString &a, const QString &b)
{
    const int c = std::strcmp(sortKey(a).constData(), sortKey(b).constData());
    return c != 0 ? c < 0 : std::strcmp(a.toUtf8().constData(), b.toUtf8().constData()) < 0;
}

Listing listFolder(const QString &folder, const ListOptions &options)
{
    Listing out;
    const QString f = normalizeFolder(folder);
    if (f.isEmpty())
        return out;
    const QByteArray encoded = QFile::encodeName(f);
    struct stat st {};
    // Entering a folder needs search permission; reading it, read permission.
    if (::stat(encoded.constData(), &st) != 0 || !S_ISDIR(st.st_mode)
        || ::faccessat(AT_FDCWD, encoded.constData(), X_OK, AT_EACCESS) != 0)
        return out;
    out.ok = true;
    out.folder = f;

    const int fd = ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0)
            ::close(fd);
        return out;   // may be entered but not read: shown empty
    }
    const DirCloser closer(dir);

    QList<JobItem> folders;
    QList<JobItem> files;
    while (const dirent *e = ::readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;   // ".", ".." and the hidden names
        // The entry's kind: from the directory itself when it says and no texts are needed,
        // else from the entry (links followed; a broken or looping link is a file).
        bool isDir = false;
        bool haveStat = false;
        struct stat es {};
        if (!options.details && e->d_type != DT_UNKNOWN && e->d_type != DT_LNK) {
            isDir = e->d_type == DT_DIR;
        } else {
            haveStat = ::fstatat(fd, e->d_name, &es, 0) == 0
                || ::fstatat(fd, e->d_name, &es, AT_SYMLINK_NOFOLLOW) == 0;
            if (!haveStat)
                continue;   // vanished while listed
            isDir = S_ISDIR(es.st_mode);
        }
        JobItem item;
        item.name = QFile::decodeName(e->d_name);
        item.folder = isDir;
        if (isDir) {
            item.picture = 0;
            const int t = options.folderMode && !options.extensions.isEmpty()
                ? folderJobTypeAt(fd, QByteArray(e->d_name), options) : -1;
            if (t >= 0) {
                item.job = true;
                item.type = t;
                item.picture = t + 2;
            }
        } else {
            const int t = fileJobType(item.name, options);
            if (t >= 0) {
                item.job = true;
                item.type = t;
                item.picture = t + 2;
            } else if (options.onlyType) {
                continue;
            }
        }
        if (options.details) {
            item.sizeText = isDir ? QString() : sizeText(qint64(es.st_size));
            item.typeText = typeText(item, options);
            item.dateText = dateText(es.st_mtim.tv_sec);
        }
        (isDir ? folders : files).append(std::move(item));
    }
    sortGroup(folders);
    sortGroup(files);
    if (options.directoriesFirst) {
        out.items = std::move(folders);
        out.items.append(std::move(files));
    } else {
        out.items = std::move(files);
        out.items.append(std::move(folders));
    }
    return out;
}

bool isRefusedNameChar(QChar c)
{
    static const QString refused = QStringLiteral("\\/:*?\"<>|@\u20AC\u00A7\u00B0#~\u00E7'$%&!\u00A3^.,");
    return refused.contains(c);
}

} // namespace LxJobsLib
