// The job browser's texts in its five languages, chosen by the language offset (0 Italian,
// 1000 English, 2000 French, 3000 and 4000 the English-based tables), and its menu texts.
#pragma once

#include "jobs/lxjobs_export.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace LxJobsLib {

// Text numbers within a table (the string number is the language offset plus these).
enum JobText : int {
    TxtSearchIn = 1000,       // label of the drive box
    TxtPath = 1001,           // label of the path display
    TxtFileName = 1002,       // label of the file-name box
    TxtFileType = 1003,       // label of the file-type box
    TxtDriveNotReady = 1004,
    TxtWarning = 1005,        // caption of the open and save messages
    TxtExtensionQuestion = 1006,
    TxtOverwriteQuestion = 1007,
    TxtFileMissing = 1008,
    TxtColumnName = 1009,
    TxtColumnSize = 1010,
    TxtColumnType = 1011,
    TxtColumnModified = 1012,
    TxtOnlySpecific = 1013,   // kept in every table, shown by no operation
    TxtAllFiles = 1014,
    TxtDeleteCaption = 1015,
    TxtDeleteQuestion = 1016,
    TxtCopyOf = 1017,         // "Copia di " + name
    TxtCopyNOf = 1018,        // "Copia (%d) di %s"
    TxtCopyFailed = 1019,
    TxtDeleteFailed = 1020,
};

// True for the offsets that have a table: 0, 1000, 2000, 3000, 4000.
[[nodiscard]] LXJOBS_EXPORT bool hasLanguage(qint32 langOffset);
// The text number `id` of the table at `langOffset`; an offset without a table reads the
// Italian table; a number outside 1000..1020 gives an empty text.
[[nodiscard]] LXJOBS_EXPORT QString jobText(qint32 langOffset, int id);
// Text 1018 with the copy number and the name put in: "Copia (3) di Casa.e60".
[[nodiscard]] LXJOBS_EXPORT QString copyNumberedName(qint32 langOffset, int number, const QString &name);

// The popup menu's commands, in the order delete, copy, paste ("&Elimina...", "&Copia",
// "&Incolla"); every language's menu has the Italian texts.
[[nodiscard]] LXJOBS_EXPORT QStringList menuTexts(qint32 langOffset);

} // namespace LxJobsLib
