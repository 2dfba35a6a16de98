// lxstudio, the job browser page: LxGestLav on a folder of sample jobs (job files of two types, a
// job folder, plain files and folders), set up as a host sets it.
#include "pages.h"
#include "studio.h"

#include "jobs/lxgestlav.h"
#include "platform/core/error.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QVBoxLayout>

namespace lxstudio {

namespace {

void sampleFile(const QString &path, qsizetype bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(bytes, '\0')) != bytes)
        throw lx::Error(75, QStringLiteral("Impossibile scrivere %1").arg(path), QStringLiteral("lxstudio"));
}

} // namespace

void makeSampleJobs(const QString &folder)
{
    QDir(folder).removeRecursively();
    sampleFile(folder + QStringLiteral("/Villa Rossi.e60"), 48'200);
    sampleFile(folder + QStringLiteral("/Condominio Aurora.e60"), 153'000);
    sampleFile(folder + QStringLiteral("/Scuola Media.e60"), 2'500);
    sampleFile(folder + QStringLiteral("/Capannone.tcl"), 12'000);
    sampleFile(folder + QStringLiteral("/Progetto Città Alta/lavoro.dat"), 900);
    sampleFile(folder + QStringLiteral("/appunti.txt"), 700);
    if (!QDir().mkpath(folder + QStringLiteral("/Archivio 2023")))
        throw lx::Error(75, QStringLiteral("Impossibile creare %1/Archivio 2023").arg(folder), QStringLiteral("lxstudio"));
}

QWidget *createJobsPage(const StudioFiles &files)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *browser = new LxJobsLib::LxGestLav;
    browser->setObjectName(QStringLiteral("gestlav"));
    auto *chosen = new QLabel(QStringLiteral("Un clic su un lavoro lo sceglie; il doppio clic apre una cartella."));
    chosen->setObjectName(QStringLiteral("scelta"));
    layout->addWidget(browser, 1);
    layout->addWidget(chosen);

    // One WorkDescr, FileToFindExtension, FileToFindDescription triple per job type.
    browser->setWorkDescr(QStringLiteral("Progetti termotecnici (*.e60)"));
    browser->setFileToFindExtension(QStringLiteral(".e60"));
    browser->setFileToFindDescription(QStringLiteral("Progetto termotecnico"));
    browser->setWorkDescr(QStringLiteral("Calcoli strutturali (*.tcl)"));
    browser->setFileToFindExtension(QStringLiteral(".tcl"));
    browser->setFileToFindDescription(QStringLiteral("Calcolo strutturale"));
    // Jobs are files here (LockParentDir true would make them folders holding such a file).
    browser->setLockParentDir(false);
    browser->setShowType(1);
    if (!browser->SetStartDirectory(QDir(files.jobsFolder).absolutePath()))
        chosen->setText(QStringLiteral("Cartella dei lavori non accessibile: %1").arg(files.jobsFolder));

    QObject::connect(browser, &LxJobsLib::LxGestLav::FileClick, chosen, [chosen](const QString &name, const QString &path) {
        chosen->setText(QStringLiteral("Lavoro scelto: %1 in %2").arg(name, path));
    });
    return page;
}

} // namespace lxstudio
