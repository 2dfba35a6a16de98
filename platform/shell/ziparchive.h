// Zip archives of a job: a folder (or one file) written to a new archive that replaces the old
// one only when it is complete, and an archive extracted into a folder after every entry has
// been checked to land inside it.
#pragma once

#include <QString>

namespace lx::shell {

// Results of the zip operations (0 is success).
enum ZipResult : int {
    ZipOk = 0,
    ZipSourceMissing = 1,  // the folder, file or archive to read does not exist
    ZipBadArchive = 2,     // the archive cannot be opened or read (damaged, not a zip)
    ZipWriteFailed = 3,    // the archive or an extracted file cannot be written
    ZipUnsafeEntry = 4,    // an entry would land outside the destination: nothing was extracted
};

// A folder with its sub-folders, hidden files and folder entries, names stored relative to it
// (wholeFolder), or one file stored under its own name. Deflate at level 1. The archive is
// written under a temporary name beside destination and renamed over it at the end; on any
// failure the old archive stays and no temporary file is left. Links to folders are not
// followed. The process's current folder is not touched.
[[nodiscard]] ZipResult zipFolder(const QString &source, const QString &destination, bool wholeFolder,
                                  QString *error = nullptr);

// Extracts every entry into destination (created), sub-folders included, replacing existing
// files. Before anything is written each entry is checked: an absolute name, a drive letter, a
// ".." part, a link entry, or a name that passes through a link already in the destination
// refuses the whole archive (ZipUnsafeEntry, nothing extracted).
[[nodiscard]] ZipResult unzipTo(const QString &archive, const QString &destination, QString *error = nullptr);

} // namespace lx::shell
