// lxstudio, the demo host: a desktop window that shows each capability of the kit on the sample
// data, one page per capability, chosen from the list on its left.
#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>

class QListWidget;
class QStackedWidget;

namespace lxstudio {

// The files the pages work on.
struct StudioFiles
{
    QString layersDb;      // the working copy of the sample job database (layered structures)
    QString configDb;      // the sample configuration database of lists, grids and trees
    QString templatesDb;   // the report templates (table Report)
    QString reportDataDb;  // the data of the sample report
    QString jobsFolder;    // the sample jobs folder
    QString outFolder;     // where the report is written
};

// The working folder: LX_STUDIO_DIR, else "studio" in the user's Lx data folder
// ($XDG_DATA_HOME/Lx/studio).
[[nodiscard]] QString defaultWorkFolder();

// Prepares `work` from the sample databases of `sampleFolder`: a fresh copy of the job database
// (the editor saves into it, the sample stays as built) and a fresh sample jobs folder. The
// configuration and report databases are only read and stay where they are. lx::Error 53 naming
// the file when a sample database is missing, 75 when the working folder cannot be written; the
// working folder's other files are left alone.
[[nodiscard]] StudioFiles prepareFiles(const QString &sampleFolder, const QString &work);

class StudioWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit StudioWindow(const StudioFiles &files, QWidget *parent = nullptr);
    ~StudioWindow() override;

    [[nodiscard]] int pageCount() const;
    // The page's name, also its objectName and its screenshot's file name ("strati", "grafico",
    // "elenchi", "controlli", "lavori", "relazione").
    [[nodiscard]] QString pageName(int index) const;
    [[nodiscard]] QString pageTitle(int index) const;
    [[nodiscard]] QWidget *page(int index) const;
    [[nodiscard]] int currentPage() const;
    void showPage(int index);

    // Shows each page in turn and writes the window as DIR/<page name>.png; returns the files
    // written. lx::Error 75 naming the file when one cannot be written.
    QStringList saveScreenshots(const QString &dir);

private:
    void addPage(const QString &name, const QString &title, QWidget *page);

    QListWidget *m_list;
    QStackedWidget *m_stack;
};

} // namespace lxstudio
