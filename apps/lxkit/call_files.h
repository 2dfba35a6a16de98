// lxkit call: LxCtrl's members for files, folders, INI files, the registry, dialogs, the shell,
// zip archives, the process environment and forms, with their options (--choose, --filter,
// --xdg-data-home), the typed form argument {"$form":"file.ui"} and the "dialogs" and
// "launched" records of the output.
#pragma once

#include "cli.h"
#include "platform/core/variant.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace LxKit {
class LxCtrl;
}

namespace lxkit {

// Declares these options for --help and the command-line check.
void declareFilesOptions(Args &args);
// Takes an option given before the member (with its value from args); false when not one of these.
bool takeFilesOption(const QString &option, Args &args);
// The member names handled here.
[[nodiscard]] QStringList filesMemberNames();
// Calls one; by-reference arguments are written back into args.
lx::Variant callFilesMember(LxKit::LxCtrl &ctrl, const QString &member, std::vector<lx::Variant> &args,
                            std::vector<bool> &missing);
// A typed argument of these members ({"$form":"file.ui"}), nullopt when o is not one.
std::optional<lx::Variant> filesArgument(const QJsonObject &o);
// Adds "dialogs" and "launched" for what the last call did, when it did anything.
void addFilesOutput(QJsonObject &out);

// For the length of a call command: the scripted dialog and launcher services installed, the
// forms loaded kept alive.
class FilesSession
{
public:
    FilesSession();
    ~FilesSession();
    FilesSession(const FilesSession &) = delete;
    FilesSession &operator=(const FilesSession &) = delete;
};

} // namespace lxkit
