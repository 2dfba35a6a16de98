// Per-user file associations on the XDG desktop: a MIME type for the extension (a package under
// $XDG_DATA_HOME/mime/packages), a desktop entry that runs the program on the file, and the
// entry made the type's default in $XDG_DATA_HOME/applications/mimeapps.list.
#pragma once

#include <QString>
#include <QStringList>

namespace lx::shell {

// $XDG_DATA_HOME when set and absolute, else ~/.local/share. Tests and the command-line tool
// point it elsewhere with setXdgDataHome (empty: back to the environment).
[[nodiscard]] QString xdgDataHome();
void setXdgDataHome(const QString &folder);

// One argument of a desktop entry's Exec key, quoted by the desktop-entry rules when it holds a
// reserved character (inside the quotes ", `, $ and \ get a backslash), "%" written as "%%".
[[nodiscard]] QString desktopExecArgument(const QString &argument);
// A text as a desktop-entry string value: \, line breaks and tabs escaped.
[[nodiscard]] QString desktopStringValue(const QString &text);

// The MIME type the association defines for an extension: "application/x-lx-" + the extension
// in lower case, characters other than letters, digits, "-", "+" and "." as "_".
[[nodiscard]] QString associationMimeType(const QString &extension);
// The desktop entry's file name for a program name: "lx-" + the name in lower case, characters
// other than letters, digits and "-" as "_", + ".desktop".
[[nodiscard]] QString associationDesktopFile(const QString &programName);

struct AssociationResult
{
    bool ok = false;
    QString error;         // why it was not made
    QString mimeType;
    QString desktopFile;   // absolute path of the entry written
};

// Associates files "*.<extension>" (any case) with the program: Exec is the program, quoted,
// then %f. The entry's Name is programName. When the type already has another program as its
// default in mimeapps.list, or the extension belongs to another program's package of ours, the
// association is not made (ok false, error naming the other program): it is not replaced
// silently. Writes through temporary files; runs update-mime-database when it is installed.
[[nodiscard]] AssociationResult createAssociation(const QString &extension, const QString &program,
                                                  const QString &programName);

} // namespace lx::shell
