// lxstudio's window and its working files.
#include "studio.h"

#include "pages.h"

#include "platform/core/error.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QStackedWidget>
#include <QStandardPaths>

namespace lxstudio {

namespace {

// isFile rejects a folder with the sample's name as well as a missing file. The absolute path
// returned keeps later opens independent of the current directory.
QString requireSample(const QString &folder, const QString &name)
{
    const QString path = QDir(folder).filePath(name);
    if (!QFileInfo(path).isFile())
        throw lx::Error(53, QStringLiteral("Database d'esempio non trovato: %1").arg(path), QStringLiteral("lxstudio"));
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

QString defaultWorkFolder()
{
    const QString env = qEnvironmentVariable("LX_STUDIO_DIR");
    // An empty LX_STUDIO_DIR counts as unset.
    if (!env.isEmpty())
        return env;
    // GenericDataLocation is $XDG_DATA_HOME: the same "Lx" folder as the user's archives.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Lx/studio");
}

StudioFiles prepareFiles(const QString &sampleFolder, const QString &work)
{
    StudioFiles f;
    // All four samples are checked before anything is written, so a missing one throws 53 with the
    // working folder untouched.
    const QString layers = requireSample(sampleFolder, QStringLiteral("layers.db"));
    f.configDb = requireSample(sampleFolder, QStringLiteral("config.db"));
    f.templatesDb = requireSample(sampleFolder, QStringLiteral("report_templates.db"));
    f.reportDataDb = requireSample(sampleFolder, QStringLiteral("report_data.db"));

    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(work))
        throw lx::Error(75, QStringLiteral("Impossibile creare la cartella di lavoro %1").arg(work), QStringLiteral("lxstudio"));
    const QDir dir(QFileInfo(work).absoluteFilePath());
    f.outFolder = dir.absolutePath();
    // A fresh copy each start: the copy is written to a new name and then put in place, so a
    // failed copy leaves the previous one whole.
    f.layersDb = dir.filePath(QStringLiteral("strutture.db"));
    const QString partial = f.layersDb + QStringLiteral(".part");
    // QFile::copy does not overwrite an existing file, so a leftover ".part" from an earlier run
    // is removed first.
    QFile::remove(partial);
    if (!QFile::copy(layers, partial))
        throw lx::Error(75, QStringLiteral("Impossibile copiare %1 in %2").arg(layers, partial), QStringLiteral("lxstudio"));
    // The copy gets owner read and write so the editor can save into it, whatever the sample's
    // permissions.
    QFile(partial).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // QFile::rename does not replace an existing file, so the old copy is removed just before the
    // rename.
    QFile::remove(f.layersDb);
    if (!QFile::rename(partial, f.layersDb))
        throw lx::Error(75, QStringLiteral("Impossibile scrivere %1").arg(f.layersDb), QStringLiteral("lxstudio"));
    f.jobsFolder = dir.filePath(QStringLiteral("lavori"));
    // Making the sample jobs can throw 75 after the database copy is already in place.
    makeSampleJobs(f.jobsFolder);
    return f;
}

StudioWindow::StudioWindow(const StudioFiles &files, QWidget *parent)
    : QMainWindow(parent)
    , m_list(new QListWidget)
    , m_stack(new QStackedWidget)
{
    setWindowTitle(QStringLiteral("Lx Studio"));
    auto *central = new QWidget;
    auto *layout = new QHBoxLayout(central);
    m_list->setObjectName(QStringLiteral("pagine"));
    m_list->setFixedWidth(170);
    m_stack->setObjectName(QStringLiteral("pila"));
    layout->addWidget(m_list);
    layout->addWidget(m_stack, 1);
    setCentralWidget(central);

    // addPage appends to the list and the stack together, so row i of the list is always page i of
    // the stack.
    addPage(QStringLiteral("strati"), QStringLiteral("Editor degli strati"), createLayersPage(files));
    addPage(QStringLiteral("grafico"), QStringLiteral("Grafico"), createChartPage());
    addPage(QStringLiteral("elenchi"), QStringLiteral("Elenchi, griglie, alberi"), createListsPage(files));
    addPage(QStringLiteral("controlli"), QStringLiteral("Controlli di input"), createControlsPage());
    addPage(QStringLiteral("lavori"), QStringLiteral("Gestione lavori"), createJobsPage(files));
    addPage(QStringLiteral("relazione"), QStringLiteral("Relazione RTF"), createReportPage(files));

    // The connection is made before setCurrentRow(0), so the first row change also shows page 0.
    connect(m_list, &QListWidget::currentRowChanged, m_stack, &QStackedWidget::setCurrentIndex);
    m_list->setCurrentRow(0);
    resize(1120, 720);
}

StudioWindow::~StudioWindow() = default;

void StudioWindow::addPage(const QString &name, const QString &title, QWidget *page)
{
    page->setObjectName(name);
    m_stack->addWidget(page);
    m_list->addItem(title);
}

int StudioWindow::pageCount() const
{
    return m_stack->count();
}

QString StudioWindow::pageName(int index) const
{
    const QWidget *p = page(index);
    // An out-of-range index gives a null widget and so an empty name.
    return p ? p->objectName() : QString();
}

QString StudioWindow::pageTitle(int index) const
{
    const QListWidgetItem *item = m_list->item(index);
    return item ? item->text() : QString();
}

QWidget *StudioWindow::page(int index) const
{
    return m_stack->widget(index);
}

int StudioWindow::currentPage() const
{
    return m_stack->currentIndex();
}

void StudioWindow::showPage(int index)
{
    // The change goes through the list, whose signal moves the stack, so the selection and the
    // page shown stay together.
    m_list->setCurrentRow(index);
}

QStringList StudioWindow::saveScreenshots(const QString &dir)
{
    if (!QDir().mkpath(dir))
        throw lx::Error(75, QStringLiteral("Impossibile creare la cartella %1").arg(dir), QStringLiteral("lxstudio"));
    QStringList written;
    // Pages are shown in order, so the last page stays current afterwards.
    for (int i = 0; i < pageCount(); ++i) {
        showPage(i);
        // Let the page lay out, fill (the editor's archives, the lists) and paint.
        for (int pass = 0; pass < 5; ++pass)
            QApplication::processEvents();
        const QString path = QDir(dir).filePath(pageName(i) + QStringLiteral(".png"));
        // grab() captures the whole window, list included. A failure throws after earlier pages'
        // files have been written, and those files remain.
        if (!grab().save(path, "PNG"))
            throw lx::Error(75, QStringLiteral("Impossibile scrivere %1").arg(path), QStringLiteral("lxstudio"));
        written << path;
    }
    return written;
}

} // namespace lxstudio
