#include "jobs/jobpath.h"

#include "jobs/joblisting.h"
#include "jobs/jobtexts.h"
#include "platform/host/messages.h"

#include <QFile>

#include <sys/stat.h>

namespace LxJobsLib {

namespace {

using lx::host::Answer;
using lx::host::Buttons;
using lx::host::Icon;
using lx::host::MessageRequest;

// A file, folder or link (even a broken one) of that path: a name that is taken.
bool nameTaken(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Something that can be opened at that path (a broken link cannot).
bool exists(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

Answer ask(const ChoiceInput &in, int text, Buttons buttons, Icon icon)
{
    MessageRequest r;
    r.text = jobText(in.langOffset, text);
    r.title = jobText(in.langOffset, TxtWarning);
    r.buttons = buttons;
    r.icon = icon;
    return lx::host::showMessage(r);
}

} // namespace

QString chosenPath(const ChoiceInput &in)
{
    if (!in.checkOnExit)
        return in.folder + in.name;
    if (in.name.isEmpty())
        return {};
    if (!in.saveMode) {
        const QString path = in.folder + in.name;
        if (!exists(path)) {
            ask(in, TxtFileMissing, Buttons::Ok, Icon::Exclamation);
            return {};
        }
        return path;
    }

    QString name = in.name;
    if (in.checkExtension && !in.folderMode && in.typeFilter >= 0
        && in.typeFilter < in.extensions.size()) {
        const QString e = in.extensions.at(in.typeFilter);
        // The extension is that of the name, never of a folder above it.
        const QString ext = extensionOf(name);
        if (ext.isEmpty()) {
            name += e;
        } else if (ext != e.toLower()
                   && ask(in, TxtExtensionQuestion, Buttons::YesNo, Icon::Question) == Answer::Yes) {
            name = name.left(name.size() - ext.size()) + e;
        }
    }
    const QString path = in.folder + name;
    if (nameTaken(path) && ask(in, TxtOverwriteQuestion, Buttons::YesNo, Icon::Question) != Answer::Yes)
        return {};
    return path;
}

} // namespace LxJobsLib
