// Not API: the windows of LxArchive (view, edit, two-level selection, print) and the captions
// they show. Each returns 0, LXARC_CANCELLED, or 1 with the reason in error.
#pragma once

#include "platform/archive/archivestore_p.h"
#include "platform/archive/lxarchive.h"

#include <QList>
#include <QPair>
#include <QString>

namespace lxarc {

// The open file of an archive of a type; nullptr with the reason.
ArchiveFile *openFile(int archive, int type, QString &error);

// The caption of a group (brand and description) and of an item (code and description), with
// the blanks around each part removed.
[[nodiscard]] QString groupCaption(const Table &table, const Row &row);
[[nodiscard]] QString itemCaption(const Table &table, const Row &row);

int selectionWindow(void *owner, int precCode, int archive, ArchiveFile &file, bool multiSel,
                    LxArcSelection &selection, const QString &whereG, const QString &orderG,
                    const QString &whereI, const QString &orderI, QString &error);
int viewWindow(void *owner, int archive, ArchiveFile &file, QString &error);
int editWindow(void *owner, int archive, ArchiveFile &file, QString &error);
int printArchives(void *owner, const QString &title, const QList<QPair<int, ArchiveFile *>> &files, QString &error);

// The printed document of the listed archives (HTML): for each archive its groups and, under
// each group, its items.
[[nodiscard]] QString printDocument(const QString &title, const QList<QPair<int, ArchiveFile *>> &files, QString &error);

} // namespace lxarc
