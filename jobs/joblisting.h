// The job browser's listing without widgets: folder paths, the drives, what a folder shows
// (folders and files, jobs and their types, the details texts, the order), the file-name
// box's character filter.
#pragma once

#include "jobs/lxjobs_export.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <ctime>

namespace LxJobsLib {

// One row of the file list.
struct JobItem
{
    QString name;           // the file or folder name as listed
    int picture = 1;        // 0 folder, 1 file, i + 2 job of type i
    int type = -1;          // the job's type, -1 for other items
    bool job = false;       // a job of one of the types
    bool folder = false;    // a folder (or a link to one)
    // Details texts, filled only for a details listing.
    QString sizeText;       // the size in KB, empty for a folder
    QString typeText;       // the job type's description, else the kind of item
    QString dateText;       // the last change, in the user's short date and time
};

// What a listing shows and how.
struct ListOptions
{
    QStringList extensions;     // lower-cased extension entries, one per job type
    QStringList descriptions;   // the types' descriptions (parallel, may be shorter)
    int typeFilter = -1;        // the selected type, -1 for all
    bool onlyType = false;      // leave out files that are not jobs
    bool folderMode = true;     // jobs are folders holding a file named by an entry
    bool directoriesFirst = true;   // folders before files
    bool details = false;       // fill the size, type and date texts
};

// The result of listing a folder.
struct Listing
{
    bool ok = false;        // the folder exists, is a folder and may be entered
    QString folder;         // the folder listed, normalised (ends with "/")
    QList<JobItem> items;   // in display order
};

// A mounted file system or the user's home, as the drive box shows it.
struct Drive
{
    QString root;           // absolute, ends with "/"
    QString displayName;    // the text of the drive box
    bool home = false;      // the user's home folder
};

// A folder path as the browser keeps it: "\" read as "/", "." and ".." resolved by text (no
// link is followed), ending with "/". Empty for an empty or relative path.
[[nodiscard]] LXJOBS_EXPORT QString normalizeFolder(const QString &path);
// The parent of a normalised folder, found from its text; the root's parent is the root.
[[nodiscard]] LXJOBS_EXPORT QString parentFolder(const QString &folder);

// The mounted file systems that are folders and ready (by root), then the user's home.
[[nodiscard]] LXJOBS_EXPORT QList<Drive> drives();
// The drive holding a normalised folder: the one whose root is its longest leading part;
// -1 when none is.
[[nodiscard]] LXJOBS_EXPORT int driveOf(const QList<Drive> &drives, const QString &folder);

// The extension of a name: the part from its last ".", lower-cased; empty without a ".".
[[nodiscard]] LXJOBS_EXPORT QString extensionOf(const QString &name);
// A name Linux hides (it starts with ".").
[[nodiscard]] LXJOBS_EXPORT bool isHiddenName(const QString &name);

// The size column: bytes / 1000, cut to a whole number, at least 1, with " KB".
[[nodiscard]] LXJOBS_EXPORT QString sizeText(qint64 bytes);
// The date column: the local time as dd/mm/yy hh.mm.
[[nodiscard]] LXJOBS_EXPORT QString dateText(std::time_t time);

// The job type of a file name: the first type (only the filter when one is set) whose entry
// equals the name's extension; -1 for none, and always in folder mode.
[[nodiscard]] LXJOBS_EXPORT int fileJobType(const QString &name, const ListOptions &options);
// The job type of a folder (folder mode only): the first type (only the filter when one is
// set) whose entry names a file, not a folder, inside it; -1 for none.
[[nodiscard]] LXJOBS_EXPORT int folderJobType(const QString &folderPath, const ListOptions &options);
// The type column of an item: a job's own type's description, "Directory" or "File".
[[nodiscard]] LXJOBS_EXPORT QString typeText(const JobItem &item, const ListOptions &options);

// True when a name sorts before another: byte order of the UTF-8 names after A-Z were
// lower-cased; names that tie so are ordered by their own bytes.
[[nodiscard]] LXJOBS_EXPORT bool nameLess(const QString &a, const QString &b);

// Lists a folder: its visible folders and files (names starting with "." are hidden), each
// group sorted, folders first or last. A folder that may not be entered (missing, not a
// folder, no search permission) gives ok = false; one that may be entered but not read is
// listed empty. Links are listed as what they point to; a broken or looping link as a file.
// Never changes the process's current folder.
[[nodiscard]] LXJOBS_EXPORT Listing listFolder(const QString &folder, const ListOptions &options);

// The characters the file-name box refuses, so that a typed name carries no extension.
[[nodiscard]] LXJOBS_EXPORT bool isRefusedNameChar(QChar c);

} // namespace LxJobsLib
