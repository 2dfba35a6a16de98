// LxCtrl: paths, files and folders, the temporary folder, INI files, the registry and the
// process environment.
#include "kit/library/lxctrl.h"
#include "kit/library/modctrl.h"

#include "platform/core/failure.h"
#include "platform/shell/inifile.h"
#include "platform/shell/processes.h"
#include "platform/shell/settingsstore.h"
#include "platform/shell/ziparchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace LxKit {

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// Trailing blanks removed (blanks only, as RTrim$).
QString rtrim(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

// A path as the file system takes it: a host's "\" is a separator.
QString fsPath(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

// The path, or an existing entry of its folder whose name differs only in case.
QString resolveCase(const QString &path)
{
    const QFileInfo fi(path);
    if (fi.exists() || fi.fileName().isEmpty())
        return path;
    const QDir dir = fi.dir();
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names)
        if (name.compare(fi.fileName(), Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return path;
}

// "name.ext" -> "name (2).ext", "name (3).ext", ... the first that does not exist in dir.
QString freeName(const QDir &dir, const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    for (int i = 2;; ++i) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(base, QString::number(i), ext);
        if (!QFileInfo::exists(dir.filePath(candidate)) && !QFileInfo(dir.filePath(candidate)).isSymLink())
            return candidate;
    }
}

// Copies one entry (a symbolic link as a link, not what it points to).
bool copyEntry(const QFileInfo &from, const QString &to)
{
    if (from.isSymLink())
        return QFile::link(from.symLinkTarget(), to);
    return QFile::copy(from.filePath(), to);
}

constexpr QDir::Filters AllEntries = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// Copies the contents of src into dst (created); names that exist get a free name.
bool copyTree(const QString &src, const QString &dst)
{
    if (!QDir().mkpath(dst))
        return false;
    bool ok = true;
    const QDir out(dst);
    const QFileInfoList entries = QDir(src).entryInfoList(AllEntries);
    for (const QFileInfo &e : entries) {
        QString name = e.fileName();
        const bool exists = QFileInfo::exists(out.filePath(name)) || QFileInfo(out.filePath(name)).isSymLink();
        if (e.isDir() && !e.isSymLink()) {
            // A folder merges into one of the same name, as the shell copies folders.
            if (exists && !QFileInfo(out.filePath(name)).isDir())
                name = freeName(out, name);
            ok = copyTree(e.filePath(), out.filePath(name)) && ok;
            continue;
        }
        if (exists)
            name = freeName(out, name);
        ok = copyEntry(e, out.filePath(name)) && ok;
    }
    return ok;
}

bool removeTreeQuiet(const QString &path)
{
    const QFileInfo fi(path);
    if (fi.isDir() && !fi.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

// Moves the contents of src into dst (created), replacing files of the same name.
bool moveTree(const QString &src, const QString &dst)
{
    if (!QDir().mkpath(dst))
        return false;
    bool ok = true;
    const QDir out(dst);
    const QFileInfoList entries = QDir(src).entryInfoList(AllEntries);
    for (const QFileInfo &e : entries) {
        const QString target = out.filePath(e.fileName());
        const QFileInfo t(target);
        if (e.isDir() && !e.isSymLink()) {
            if (t.isDir() && !t.isSymLink()) {
                if (!moveTree(e.filePath(), target)) {
                    ok = false;
                    continue;
                }
                ok = QDir().rmdir(e.filePath()) && ok;
                continue;
            }
            if ((t.exists() || t.isSymLink()) && !QFile::remove(target)) {
                ok = false;
                continue;
            }
            if (QDir().rename(e.filePath(), target))
                continue;
            // Another file system: copy, then delete the source only when the copy is whole.
            if (copyTree(e.filePath(), target))
                ok = QDir(e.filePath()).removeRecursively() && ok;
            else
                ok = false;
            continue;
        }
        if ((t.exists() || t.isSymLink()) && !removeTreeQuiet(target)) {
            ok = false;
            continue;
        }
        if (QFile::rename(e.filePath(), target))
            continue;
        if (copyEntry(e, target))
            ok = QFile::remove(e.filePath()) && ok;
        else
            ok = false;
    }
    return ok;
}

} // namespace

QString LxCtrl::AddSlash(const QString &vstrPath) const
{
    const QString t = rtrim(vstrPath);
    if (t.isEmpty() || isSeparator(t.back()))
        return t;
    return t + QLatin1Char('/');
}

QString LxCtrl::RemoveSlash(const QString &vstrText) const
{
    QString t = rtrim(vstrText);
    if (!t.isEmpty() && isSeparator(t.back()))
        t.chop(1);
    return t;
}

qint32 LxCtrl::LastSlash(const QString &vstrText) const
{
    return static_cast<qint32>(std::max(vstrText.lastIndexOf(QLatin1Char('/')), vstrText.lastIndexOf(QLatin1Char('\\'))) + 1);
}

void LxCtrl::SplitPathFile(const QString &vstrPathFileExt, QString &rstrPath, QString &rstrFileName,
                           QString &rstrExtension) const
{
    const qint32 cut = LastSlash(vstrPathFileExt);
    const QString rawFile = vstrPathFileExt.mid(cut);
    const QString file = NullTrim(lx::Variant(rawFile));
    rstrPath = file != vstrPathFileExt ? AddSlash(vstrPathFileExt.left(cut)) : QString();
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    const QString base = NullTrim(lx::Variant(dot >= 0 ? file.left(dot) : file));
    rstrExtension = base != file ? file.mid(base.size() + 1) : QString();
    rstrFileName = base;
}

bool LxCtrl::ExistFile(const QString &vstrFileName) const
{
    bool found = false;
    lx::ignoreErrors([&] {
        const QString name = fsPath(rtrim(vstrFileName));
        if (name.trimmed().isEmpty())
            return;
        const QFileInfo fi(name);
        const QString leaf = fi.fileName();
        if (leaf.contains(QLatin1Char('*')) || leaf.contains(QLatin1Char('?'))) {
            QString pattern = leaf;
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");   // every name, with or without an extension
            found = !fi.dir().entryList({pattern}, AllEntries).isEmpty();
            return;
        }
        found = fi.exists() || fi.isSymLink() || QFileInfo::exists(resolveCase(name));
    });
    return found;
}

QString LxCtrl::SystemDir() const
{
    return WinDir();
}

QString LxCtrl::WinDir() const
{
    return QString();
}

QString LxCtrl::TempPath() const
{
    QString result;
    lx::ignoreErrors([&] {
        const QString base = QDir(QDir::tempPath()).canonicalPath();
        if (base.isEmpty())
            return;
        const uid_t uid = getuid();
        const QString dir = base + QStringLiteral("/Qvlara-") + QString::number(uid);
        const QByteArray native = QFile::encodeName(dir);
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            return;
        // Another user could have made the name first (the folder is shared): use it only when
        // it is a folder, not a link, owned by this user, and closed to everybody else.
        struct stat st {};
        if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid)
            return;
        if ((st.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
            return;
        result = dir + QLatin1Char('/');
    });
    return result;
}

bool LxCtrl::OpenTemp(QString &rstrNomeFile, const QString &vstrPrefix) const
{
    rstrNomeFile.clear();
    const QString folder = TempPath();
    if (folder.isEmpty())
        return false;
    QString prefix = vstrPrefix.left(3);
    for (QChar &c : prefix)
        if (isSeparator(c) || c.isNull())
            c = QLatin1Char('_');
    QByteArray pattern = QFile::encodeName(folder + prefix) + "XXXXXX.tmp";
    const int fd = ::mkstemps(pattern.data(), 4);
    if (fd < 0)
        return false;
    if (::close(fd) != 0) {
        ::unlink(pattern.constData());
        mod::MessShow(QStringLiteral("Impossibile creare il file temporaneo. Operazione non effettuata."), QStringLiteral("x"));
        return false;
    }
    rstrNomeFile = QFile::decodeName(pattern);
    return true;
}

bool LxCtrl::DirCopy(const QString &vstrSourcePath, const QString &vstrDestination) const
{
    const QString src = fsPath(rtrim(vstrSourcePath));
    const QFileInfo fi(src);
    if (src.isEmpty() || !fi.isDir())
        return false;
    return copyTree(src, fsPath(rtrim(vstrDestination)));
}

bool LxCtrl::DirMove(const QString &vstrSourcePath, const QString &vstrDestination) const
{
    const QString src = fsPath(rtrim(vstrSourcePath));
    const QString dst = fsPath(rtrim(vstrDestination));
    if (src.isEmpty() || dst.isEmpty() || !QFileInfo(src).isDir())
        return false;
    // Moving a folder into itself would never end.
    const QString srcCanon = QFileInfo(src).canonicalFilePath();
    const QString dstAbs = QDir::cleanPath(QFileInfo(dst).absoluteFilePath());
    if (dstAbs == srcCanon || dstAbs.startsWith(srcCanon + QLatin1Char('/')))
        return false;
    return moveTree(src, dst);
}

bool LxCtrl::DirKill(const QString &vstrSourcePath, bool vblnRecicle) const
{
    const QString path = QDir::cleanPath(fsPath(rtrim(vstrSourcePath)));
    auto refuse = [&](const QString &why) {
        mod::MessShow(QStringLiteral("Cartella non eliminata: %1\r%2").arg(vstrSourcePath, why), QStringLiteral("x"));
        return false;
    };
    if (rtrim(vstrSourcePath).trimmed().isEmpty())
        return refuse(QStringLiteral("nessun percorso indicato."));
    if (QDir::isRelativePath(path))
        return refuse(QStringLiteral("il percorso non è assoluto."));
    const QFileInfo fi(path);
    if (!fi.exists() && !fi.isSymLink())
        return false;
    const QString canon = fi.isSymLink() ? path : fi.canonicalFilePath();
    if (canon == QLatin1String("/") || QDir(canon).isRoot())
        return refuse(QStringLiteral("è la radice del file system."));
    if (canon == QDir(QDir::homePath()).canonicalPath())
        return refuse(QStringLiteral("è la cartella personale dell'utente."));

    lx::StepRunner runner(mod::reportProvider(), QStringLiteral("DirKill"));
    if (vblnRecicle) {
        runner.run([&] {
            if (!QFile::moveToTrash(path))
                lx::raise(75, QStringLiteral("Impossibile spostare nel cestino: %1").arg(path));
        });
        return !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
    }
    // Depth first, one entry at a time, so that each entry that stays is reported by name; a
    // folder that keeps an entry is not tried (its failure would only repeat the entry's).
    std::function<bool(const QString &)> kill = [&](const QString &p) {
        const QFileInfo e(p);
        if (e.isDir() && !e.isSymLink()) {
            bool empty = true;
            const QFileInfoList children = QDir(p).entryInfoList(AllEntries);
            for (const QFileInfo &c : children)
                empty = kill(c.filePath()) && empty;
            return empty && runner.run([&] {
                       if (!QDir().rmdir(p))
                           lx::raise(75, QStringLiteral("Impossibile eliminare la cartella: %1").arg(p));
                   });
        }
        return runner.run([&] {
            if (!QFile::remove(p))
                lx::raise(75, QStringLiteral("Impossibile eliminare il file: %1").arg(p));
        });
    };
    kill(path);
    return !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
}

qint32 LxCtrl::DirCopyVb(const QString &vstrSourcePath, const QString &vstrDestination, const QString &vstrFiles) const
{
    const QString src = fsPath(rtrim(vstrSourcePath));
    const QString dst = fsPath(rtrim(vstrDestination));
    lx::ignoreErrors([&] { QDir().mkpath(dst); });
    QString pattern = fsPath(vstrFiles.trimmed());
    if (pattern.isEmpty() || pattern == QLatin1String("*.*"))
        pattern = QStringLiteral("*");
    const QDir in(src);
    const QDir out(dst);
    qint32 count = 0;
    lx::StepRunner runner(mod::reportProvider(), QStringLiteral("DirCopyVb"));
    const QFileInfoList files = in.entryInfoList({pattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &f : files) {
        const QString target = out.filePath(f.fileName());
        const bool copied = runner.run([&] {
            if (!QFileInfo(target).isSymLink() && QFileInfo(target).isDir())
                lx::raise(75, QStringLiteral("Impossibile copiare %1: %2 è una cartella").arg(f.filePath(), target));
            if ((QFileInfo::exists(target) || QFileInfo(target).isSymLink()) && !QFile::remove(target))
                lx::raise(75, QStringLiteral("Impossibile sostituire %1").arg(target));
            if (!QFile::copy(f.filePath(), target))
                lx::raise(75, QStringLiteral("Impossibile copiare %1 in %2").arg(f.filePath(), target));
        });
        if (copied)
            ++count;
    }
    return count;
}

QString LxCtrl::LeggiINI(const QString &vstrFile, const QString &vstrSezione, const QString &vstrItem,
                         const QString &vstrDefault) const
{
    QString path = fsPath(vstrFile);
    if (!QFileInfo(path).fileName().contains(QLatin1Char('.')))
        path += QStringLiteral(".INI");
    return lx::shell::IniFile::readValue(resolveCase(path), vstrSezione, vstrItem).value_or(vstrDefault);
}

void LxCtrl::ScriviINI(const QString &vstrSezione, const QString &vstrItem, const QString &vstrValue,
                       const QString &vstrFile) const
{
    const QString path = resolveCase(fsPath(vstrFile));
    if (path.trimmed().isEmpty())
        lx::raise(lx::err::InvalidCall, QStringLiteral("ScriviINI: nessun file indicato"));
    lx::shell::IniFile ini;
    QString why;
    if (!ini.load(path, &why))
        lx::raise(75, QStringLiteral("Impossibile leggere %1: %2").arg(path, why));
    if (!ini.setValue(vstrSezione, vstrItem, vstrValue, &why))
        lx::raise(lx::err::InvalidCall, QStringLiteral("ScriviINI: %1").arg(why));
    if (!ini.save(path, &why))
        lx::raise(75, QStringLiteral("Impossibile scrivere %1: %2").arg(path, why));
}

lx::Variant LxCtrl::GetRegistryCU(const QString &vstrKey, const QString &vstrValueName) const
{
    return lx::shell::SettingsStore::value(lx::shell::Hive::CurrentUser, vstrKey, vstrValueName);
}

qint16 LxCtrl::XceedUnZip(QString &vstrSource, QString &vstrDestPath) const
{
    return static_cast<qint16>(lx::shell::unzipTo(fsPath(vstrSource), fsPath(rtrim(vstrDestPath))));
}

qint16 LxCtrl::XceedZip(QString &vstrSourcePath, QString &vstrDestination) const
{
    const QString src = rtrim(vstrSourcePath);
    const bool wholeFolder = !src.isEmpty() && isSeparator(src.back());
    return static_cast<qint16>(lx::shell::zipFolder(fsPath(src), fsPath(rtrim(vstrDestination)), wholeFolder));
}

bool LxCtrl::IsDebugging() const
{
    const auto tracer = lx::shell::tracerPid();
    if (tracer && *tracer != 0)
        return true;
    return lx::shell::currentExecutableName().compare(QLatin1String("qtcreator"), Qt::CaseInsensitive) == 0;
}

bool LxCtrl::RunningMod(const QString &vstrTitle) const
{
    const QString title = vstrTitle.trimmed();
    if (title.isEmpty())
        return false;
    const QStringList modules = lx::shell::loadedModules();
    for (const QString &m : modules) {
        if (m.compare(title, Qt::CaseInsensitive) == 0)
            return true;
        // The file mapped is the fully versioned one: "libQt6Core.so.6" names libQt6Core.so.6.4.2.
        static const QRegularExpression versions(QStringLiteral("^(\\.so)?(\\.[0-9]+)*$"));
        if (m.startsWith(title, Qt::CaseInsensitive) && versions.match(m.mid(title.size())).hasMatch())
            return true;
    }
    return false;
}

bool LxCtrl::RunningProc(const QString &vstrTitle) const
{
    const QString title = vstrTitle.trimmed();
    if (title.isEmpty())
        return false;
    const QStringList names = lx::shell::otherProcessNames();
    for (const QString &n : names)
        if (n.compare(title, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace LxKit
