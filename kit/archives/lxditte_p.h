// Not API: the entry points of the archive library as LxDitte loads them, and the seam through
// which tests replace single entry points (to make a read fail on demand).
#pragma once

#include "kit/lxkit_export.h"
#include "platform/archive/lxarchive.h"

#include <QString>

namespace LxKit::archives {

struct ArchiveApi
{
    int (*init)() = nullptr;
    int (*term)() = nullptr;
    const char *(*lastError)() = nullptr;
    int (*open)(int, int) = nullptr;
    int (*close)(int, int) = nullptr;
    int (*closeAll)(int) = nullptr;
    int (*filter)(int, int, int, const char *, const char *) = nullptr;
    int (*move)(int, int, int, int) = nullptr;
    int (*read)(int, int, int, int, LxArcRecord *) = nullptr;
    int (*select)(void *, int, int, int, int, LxArcSelection *, const char *, const char *, const char *, const char *) = nullptr;
    int (*view)(void *, int, int) = nullptr;
    int (*edit)(void *, int) = nullptr;
    int (*print)(void *, const char *, int, int, const int *, int) = nullptr;
};

// The path the library is loaded from: LX_ARCHIVE_LIB, else libLxArchive.so beside LxKit, else
// the build tree's.
[[nodiscard]] LXKIT_EXPORT QString archiveLibraryPath();
// The entry points, loaded on first use and kept once loaded; nullptr with the reason when the
// library cannot be loaded or lacks an entry point (the next use tries again).
LXKIT_EXPORT const ArchiveApi *archiveApi(QString *error);
// Tests: use these entry points instead of the loaded ones (nullptr: the loaded ones again).
LXKIT_EXPORT void setArchiveApi(const ArchiveApi *api);
// How many LxDitte objects of the process hold the library started.
[[nodiscard]] LXKIT_EXPORT int archiveUsers();

} // namespace LxKit::archives
