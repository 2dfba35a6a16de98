// The path the job browser hands to its host: the folder and typed name turned into a full
// path after the checks of the open and save modes, with their questions through the message
// service.
#pragma once

#include "jobs/lxjobs_export.h"

#include <QString>
#include <QStringList>

namespace LxJobsLib {

// What the chosen path is made from: the panel's state when the host asks for it.
struct ChoiceInput
{
    QString folder;             // the current folder, normalised (ends with "/")
    QString name;               // the file-name box's text
    bool saveMode = false;      // LxGestLav::SaveMode
    bool checkExtension = true; // LxGestLav::CheckFileExtension
    bool checkOnExit = true;    // LxGestLav::CheckFileOnExit
    bool folderMode = true;     // jobs are folders (LxGestLav::LockParentDir)
    int typeFilter = -1;        // the selected type, -1 for all
    QStringList extensions;     // the types' extension entries
    qint32 langOffset = 0;      // language of the questions
};

// The chosen path; empty when nothing was chosen or the user declined. Without the check on
// exit: folder + name as they are. Save mode: the selected type's extension is added to a name
// without one, or put in place of another after question 1006 is answered Yes; an existing
// name then needs question 1007 answered Yes. Open mode: a name that does not exist shows
// message 1008 and gives empty. An empty name gives empty, without a message.
[[nodiscard]] LXJOBS_EXPORT QString chosenPath(const ChoiceInput &input);

} // namespace LxJobsLib
