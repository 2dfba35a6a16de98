// Where a binary of Lx finds its run-time files: in the installation it belongs to, else in the
// build tree it was built in. Not API: for the libraries and tools of this project only.
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <dlfcn.h>

namespace lx::paths {

// The folder of the executable or shared library that holds the code at address; empty when
// the system cannot tell. For the main program the loader gives argv[0], which is a bare name
// when the program was found on PATH: the running executable is then read from /proc.
inline QString binaryFolder(const void *address)
{
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname || !*info.dli_fname)
        return {};
    QString file = QString::fromLocal8Bit(info.dli_fname);
    if (!file.contains(QLatin1Char('/')))
        file = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
}

// The root of the build tree holding folder: the nearest folder at or above it that holds the
// CMake cache; empty for a folder outside any build tree (an installation).
inline QString buildTreeRoot(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    QDir dir(folder);
    do {
        if (dir.exists(QStringLiteral("CMakeCache.txt")))
            return dir.absolutePath();
    } while (dir.cdUp());
    return {};
}

// relative resolved against folder, cleaned; empty when folder is.
inline QString resolve(const QString &folder, const QString &relative)
{
    return folder.isEmpty() ? QString() : QDir::cleanPath(folder + QLatin1Char('/') + relative);
}

} // namespace lx::paths
