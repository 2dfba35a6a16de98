// LxJobsLib::LxGestLav: the job browser control, the panel in which a user picks a job file or
// job folder to open or save: drive box, up and view buttons, current folder, file list in list
// or details view, file-name box, file-type box, popup menu for copy, paste and delete, texts
// in five languages.
#pragma once

#include "jobs/joblisting.h"
#include "jobs/lxjobs_export.h"

#include <QIcon>
#include <QString>
#include <QWidget>

#include <memory>

namespace LxJobsLib {

class LxGestLavPrivate;

// The job browser panel. The host adds its job types, sets the start folder and reads the chosen
// job from FileName and FilePath, or from the events.
class LXJOBS_EXPORT LxGestLav : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString WorkDescr READ WorkDescr WRITE setWorkDescr)
    Q_PROPERTY(QString FileToFindExtension READ FileToFindExtension WRITE setFileToFindExtension)
    Q_PROPERTY(QString FileToFindDescription READ FileToFindDescription WRITE setFileToFindDescription)
    Q_PROPERTY(bool LockParentDir READ LockParentDir WRITE setLockParentDir)
    Q_PROPERTY(bool DirectoriesFirst READ DirectoriesFirst WRITE setDirectoriesFirst)
    Q_PROPERTY(qint16 ShowType READ ShowType WRITE setShowType)
    Q_PROPERTY(bool SaveMode READ SaveMode WRITE setSaveMode)
    Q_PROPERTY(QString FileName READ FileName WRITE setFileName)
    Q_PROPERTY(QString FilePath READ FilePath WRITE setFilePath)
    Q_PROPERTY(qint32 LangOffset READ LangOffset WRITE setLangOffset)
    Q_PROPERTY(bool ShowPopupMenu READ ShowPopupMenu WRITE setShowPopupMenu)

public:
    // Starts in the user's home folder, Italian texts, list view, folder mode, folders first.
    explicit LxGestLav(QWidget *parent = nullptr);
    ~LxGestLav() override;

    // Each set adds an entry of the file-type box just before the all-files entry; reads the
    // last text set (empty before any).
    [[nodiscard]] QString WorkDescr() const;
    void setWorkDescr(const QString &value);
    // Each set appends a job type's extension (lower-cased); reads the last one set.
    [[nodiscard]] QString FileToFindExtension() const;
    void setFileToFindExtension(const QString &value);
    // Each set appends a job type's description; reads the last one set.
    [[nodiscard]] QString FileToFindDescription() const;
    void setFileToFindDescription(const QString &value);
    // Folder mode: jobs are folders holding a file named by an extension entry.
    [[nodiscard]] bool LockParentDir() const;
    void setLockParentDir(bool value);
    // Folders listed before files (true, default) or mixed with them in name order.
    [[nodiscard]] bool DirectoriesFirst() const;
    void setDirectoriesFirst(bool value);
    // 0 shows the list view (then reads 3), any other value the details view (then reads 1).
    [[nodiscard]] qint16 ShowType() const;
    void setShowType(qint16 value);
    // Save mode: the chosen path may be a new file (with the extension and overwrite questions);
    // in open mode (false, default) it must exist.
    [[nodiscard]] bool SaveMode() const;
    void setSaveMode(bool value);
    // The file-name box's text.
    [[nodiscard]] QString FileName() const;
    void setFileName(const QString &value);
    // The chosen path, resolved with the open or save checks (their questions are asked here);
    // empty when nothing was chosen or the user declined. Setting it changes nothing.
    [[nodiscard]] QString FilePath() const;
    void setFilePath(const QString &value);
    // 0 Italian, 1000 English, 2000 French, 3000 and 4000; other values read the Italian
    // texts. Reloads the labels, leaves only the all-files entry in the file-type box and
    // renames the details columns.
    [[nodiscard]] qint32 LangOffset() const;
    void setLangOffset(qint32 value);
    // The popup menu and the copy and paste keys of the file list.
    [[nodiscard]] bool ShowPopupMenu() const;
    void setShowPopupMenu(bool value);

    // Appends a picture for the next job type (picture 2 for the first call, then 3 ...).
    void AddIcon(const QIcon &Icon);
    // Selects entry Type of the file-type box as the user would (FileTypeChanged fires); an
    // index the box lacks clears its selection and shows folders and jobs of every type.
    void SetFilesTypeToShow(qint16 Type);
    // Lists a folder ("\" is read as "/"); false when it could not be listed, and then the
    // folder shown before is listed again.
    bool SetStartDirectory(const QString &StartDir);
    // Save mode: give a typed name the selected type's extension, asking before replacing
    // another one (default true).
    void CheckFileExtension(bool Check);
    // Check the chosen path on exit (existence in open mode, extension and overwrite in save
    // mode); false hands the folder and typed name over unchecked. Default true.
    void CheckFileOnExit(bool Check);
    // Puts the keyboard focus in the file-name box.
    void SetFileNameFocus();

    // The folder shown (ends with "/") and its items in display order.
    [[nodiscard]] QString currentFolder() const;
    [[nodiscard]] QList<JobItem> items() const;  // the items of the folder shown
    // The selected item (-1 for none); selecting one acts as the user's selection.
    [[nodiscard]] int selectedItem() const;
    void selectItem(int index);  // as the user's click on item index (-1 clears the selection)
    // The job copied for a later paste (empty when none).
    [[nodiscard]] QString copySource() const;
    // The popup menu's commands on the selected item: copy a job, paste the copied job into
    // the shown folder, delete a job after the question. Each returns true when it did it.
    bool copySelected();
    bool paste();           // pastes the copied job into the folder shown
    bool deleteSelected();  // deletes the selected job after the question

Q_SIGNALS:
    // An item was selected (empty texts when the selection was cleared or a folder listed).
    void FileClick(const QString &FileName, const QString &FilePath);
    // A job was double-clicked (a folder that is no job is entered instead).
    void FileDblClick(const QString &FileName, const QString &FilePath);
    // The pointer moved onto an item (empty texts: onto no item).
    void FileMove(const QString &FileName, const QString &FilePath);
    // Enter in the file-name box, with the selected item.
    void ReturnClick(const QString &FileName, const QString &FilePath);
    // The user picked entry FileListIdx of the file-type box (from 0).
    void FileTypeChanged(qint32 FileListIdx);

public:
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class LxGestLavPrivate;
    std::unique_ptr<LxGestLavPrivate> const d;
};

} // namespace LxJobsLib
