// Not API: the job browser's private state, its list model and the beep hook of the tests.
#pragma once

#include "jobs/joblisting.h"
#include "jobs/lxjobs_export.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QPointer>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QAbstractItemView;
class QToolButton;
class QTreeView;

namespace LxJobsLib {

class LxGestLav;

// The warning beep of the file-name box; a hook (tests count beeps) replaces the sound while
// it is set. An empty function restores the sound.
LXJOBS_EXPORT void setBeepHook(std::function<void()> hook);
void beep();

// The rows of the file list: name, size, type and date columns over the listed items.
class JobListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setItems(QList<JobItem> items);
    [[nodiscard]] const QList<JobItem> &items() const { return m_items; }
    void setHeaders(const QStringList &headers);
    void setPictures(const QList<QIcon> &pictures);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<JobItem> m_items;
    QStringList m_headers;
    QList<QIcon> m_pictures;   // 0 folder, 1 file, i + 2 job type i
    QIcon m_jobFile;           // a job type without a picture of its own
    QIcon m_jobFolder;
};

class LxGestLavPrivate
{
public:
    explicit LxGestLavPrivate(LxGestLav *q);

    void build();
    void layout();
    void loadTexts();
    [[nodiscard]] ListOptions options() const;
    bool listFolder(const QString &folder);
    bool setStartFolder(const QString &path, bool fallBack);
    void driveChosen(int index);
    void goUp();
    void openItem(int row);
    void selectType(int k);
    void showDetails(bool details);
    void itemSelected(int row);
    void hover(const QPoint &viewportPos, QAbstractItemView *view);
    void contextMenu(const QPoint &viewportPos, QAbstractItemView *view);
    void report(int text, const QString &reason);
    // Shows the panel in user mode; in design mode hides it (the control then paints its
    // picture on the purple ground).
    void applyMode();
    [[nodiscard]] QAbstractItemView *view() const;
    [[nodiscard]] bool isJob(int row) const;
    [[nodiscard]] QString nameOf(int row) const;

    LxGestLav *q;
    // Panel children.
    QLabel *searchInLabel = nullptr;
    QComboBox *driveBox = nullptr;
    QToolButton *upButton = nullptr;
    QToolButton *listButton = nullptr;
    QToolButton *detailsButton = nullptr;
    QLabel *pathLabel = nullptr;
    QLabel *pathDisplay = nullptr;
    QListView *listView = nullptr;
    QTreeView *detailsView = nullptr;
    QLabel *fileNameLabel = nullptr;
    QLineEdit *fileNameBox = nullptr;
    QLabel *fileTypeLabel = nullptr;
    QComboBox *fileTypeBox = nullptr;
    QMenu *menu = nullptr;
    JobListModel *model = nullptr;

    // Browser state.
    QList<Drive> driveList;
    QString folder;                 // the current folder, "" before the first listing
    QStringList extensions;
    QStringList descriptions;
    QString lastWorkDescr;
    QString lastExtension;
    QString lastDescription;
    QList<QIcon> pictures;
    int typeFilter = -1;
    bool onlyType = false;
    bool folderMode = true;
    bool directoriesFirst = true;
    bool details = false;
    qint32 langOffset = 0;
    bool popupEnabled = true;
    bool saveMode = false;
    bool checkExtension = true;
    bool checkOnExit = true;
    int selected = -1;
    int hovered = -1;
    QString copySource;
    bool settingDrive = false;
    bool panelShown = true;
};

} // namespace LxJobsLib
