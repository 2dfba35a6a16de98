// Copy, paste and delete of jobs on disk, without widgets: the free name of a copy, the copy
// of a job file or job folder made under a temporary name and renamed when whole, and the
// deletion of a job that removes links as links.
#pragma once

#include "jobs/lxjobs_export.h"

#include <QString>

namespace LxJobsLib {

// What a paste or delete did.
struct JobFileResult
{
    // Nothing: nothing to do or the user said no; Done: made or removed; Failed: see reason.
    enum Outcome { Nothing, Done, Failed };
    Outcome outcome = Nothing;  // what happened
    QString path;       // Done: the job made (paste) or removed (delete)
    QString reason;     // Failed: what went wrong, naming the path
};

// A name for a copy of `name` inside `folder` (normalised, ending with "/") that no file,
// folder or link has: the name itself, else text 1017 + name, else text 1018 with 2, 3, ...
[[nodiscard]] LXJOBS_EXPORT QString freeCopyName(const QString &folder, const QString &name,
                                                 qint32 langOffset);

// Pastes a copy of the job at `source` (a file, or a folder with everything it holds) into
// `folder` under its free name. Nothing when the source no longer exists. The copy is built
// under a hidden temporary name and renamed at the end, so a failure leaves nothing behind
// that looks like a job; links inside a folder job are copied as links; a job that is a link
// is copied as what it points to. Special files (FIFOs, sockets, devices) inside a job make
// the copy fail.
[[nodiscard]] LXJOBS_EXPORT JobFileResult pasteJob(const QString &source, const QString &folder,
                                                   qint32 langOffset);

// Deletes the job at `path`: a file, a folder with everything it holds, or a link (removed as
// a link, what it points to left alone). Links inside a folder are removed as links, never
// followed. Nothing when the path no longer exists; the first entry that cannot be removed
// stops the deletion (what was removed before stays removed).
[[nodiscard]] LXJOBS_EXPORT JobFileResult deleteJob(const QString &path);

} // namespace LxJobsLib
