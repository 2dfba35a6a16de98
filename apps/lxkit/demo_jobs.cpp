// lxkit demo, the job browser: a folder of sample jobs (job files of two types, a job folder,
// plain files and folders) shown in the LxGestLav panel, details view, written as a picture.
#include "cli.h"

#include "jobs/lxgestlav.h"
#include "platform/core/error.h"

#include <QDir>
#include <QFile>
#include <QPixmap>

#include <cstdio>

namespace lxkit {

namespace {

void sampleFile(const QString &path, qsizetype bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(bytes, '\0')) != bytes)
        throw lx::Error(75, QStringLiteral("Impossibile scrivere %1").arg(path), QStringLiteral("lxkit"));
}

} // namespace

QString demoJobs(const QString &outDir)
{
    // The sample jobs are made afresh each run, so the picture shows the same folder.
    const QString jobs = QDir(outDir).filePath(QStringLiteral("lavori"));
    QDir(jobs).removeRecursively();
    sampleFile(jobs + QStringLiteral("/Villa Rossi.e60"), 48'200);
    sampleFile(jobs + QStringLiteral("/Condominio Aurora.e60"), 153'000);
    sampleFile(jobs + QStringLiteral("/Scuola Media.e60"), 2'500);
    sampleFile(jobs + QStringLiteral("/Capannone.tcl"), 12'000);
    sampleFile(jobs + QStringLiteral("/Progetto Città Alta/lavoro.dat"), 900);
    sampleFile(jobs + QStringLiteral("/appunti.txt"), 700);
    sampleFile(jobs + QStringLiteral("/.bozza.e60"), 100);   // hidden
    QDir().mkpath(jobs + QStringLiteral("/Archivio 2023"));

    LxJobsLib::LxGestLav browser;
    browser.setAttribute(Qt::WA_DontShowOnScreen);
    browser.setWorkDescr(QStringLiteral("Progetti termotecnici (*.e60)"));
    browser.setFileToFindExtension(QStringLiteral(".e60"));
    browser.setFileToFindDescription(QStringLiteral("Progetto termotecnico"));
    browser.setWorkDescr(QStringLiteral("Calcoli strutturali (*.tcl)"));
    browser.setFileToFindExtension(QStringLiteral(".tcl"));
    browser.setFileToFindDescription(QStringLiteral("Calcolo strutturale"));
    browser.setLockParentDir(false);
    browser.setShowType(1);
    if (!browser.SetStartDirectory(QDir(jobs).absolutePath()))
        throw lx::Error(76, QStringLiteral("Impossibile aprire la cartella %1").arg(jobs), QStringLiteral("lxkit"));
    browser.setFileName(QStringLiteral("Villa Rossi"));
    browser.resize(720, 440);
    browser.show();
    const QString path = QDir(outDir).filePath(QStringLiteral("gestione_lavori.png"));
    writePngFile(browser.grab().toImage(), path);
    std::printf("%s: %d elementi in %s\n", path.toUtf8().constData(), int(browser.items().size()),
                browser.currentFolder().toUtf8().constData());
    return path;
}

} // namespace lxkit
