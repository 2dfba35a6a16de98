// The dialog service: the file-open, file-save and folder dialogs, with a Qt implementation for
// hosts (QFileDialog) and a scripted one for tests and the command-line tool (queued answers,
// every dialog recorded), like the message service.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <deque>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace lx::shell {

enum class DialogKind { Open, Save, Folder };

// One filter: the text shown and its patterns ("*.E01", "*.txt" ...).
struct FileFilter
{
    QString description;
    QStringList patterns;
    friend bool operator==(const FileFilter &, const FileFilter &) = default;
};

// Filters from the classic text "description|pattern|description|pattern" (patterns of one
// filter separated by ";"); a description without its pattern is dropped.
[[nodiscard]] QList<FileFilter> parseFilters(const QString &text);
// The Qt form of a filter: "description (pattern pattern)".
[[nodiscard]] QString qtFilter(const FileFilter &filter);

struct DialogRequest
{
    DialogKind kind = DialogKind::Open;
    QWidget *owner = nullptr;   // nullptr: the active window
    QString title;
    QString initialDir;
    QString defaultName;        // Open and Save: the name proposed
    QString defaultSuffix;      // Save: added to a name typed without one
    QList<FileFilter> filters;
    // Open: the file must exist. Folder: a folder of the file system. Both: the folder must exist.
};

struct DialogResult
{
    bool accepted = false;
    QString path;             // the chosen file or folder (absolute)
    int filterIndex = 1;      // 1-based index of the chosen filter (1 when cancelled)
};

class DialogService
{
public:
    virtual ~DialogService();
    virtual DialogResult run(const DialogRequest &request) = 0;
};

// The process-wide service: the one installed with setDialogService, else a Qt service when a
// QApplication exists, else a scripted service with no answers (every dialog is cancelled).
[[nodiscard]] DialogService &dialogService();
// Installs a service (not owned) and returns the one installed before; nullptr restores the
// built-in choice.
DialogService *setDialogService(DialogService *service);

// Modal QFileDialog owned by the request's window.
class QtDialogService : public DialogService
{
public:
    DialogResult run(const DialogRequest &request) override;
};

// Answers from a queue: a path (accepted, with its filter index) or a cancellation; with the
// queue empty every dialog is cancelled. Records every request with its answer. An Open answer
// is checked as the real dialog checks it: a file that does not exist, or a folder for a file
// dialog, is a cancellation.
class ScriptedDialogService : public DialogService
{
public:
    struct Record
    {
        DialogRequest request;
        DialogResult result;
    };

    void addChoice(const QString &path, int filterIndex = 1);
    void addCancel();
    // The filter index of the last queued answer (for "--filter N" after "--choose PATH").
    bool setLastFilter(int filterIndex);
    [[nodiscard]] qsizetype pending() const { return qsizetype(m_answers.size()); }
    [[nodiscard]] const QList<Record> &records() const { return m_records; }
    void clear();

    DialogResult run(const DialogRequest &request) override;

private:
    std::deque<DialogResult> m_answers;
    QList<Record> m_records;
};

[[nodiscard]] QString dialogKindName(DialogKind kind);   // "open", "save", "folder"

} // namespace lx::shell
