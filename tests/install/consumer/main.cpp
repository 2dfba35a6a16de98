// A host of the installed kit: a chart drawn into an image, the layer editor on the installed
// sample job database, and the job browser. Usage: consumer SAMPLES_FOLDER OUTPUT_PNG.
// Exits 0 when everything worked, 1 with a message otherwise.
#include "chart/ulxgrafico.h"
#include "jobs/lxgestlav.h"
#include "kit/layers/ulxpattern.h"
#include "kit/layers/ulxstrati.h"
#include "platform/gfx/surface.h"
#include "platform/host/messages.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>

namespace {

int fail(const char *what)
{
    std::fprintf(stderr, "consumer: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 3)
        return fail("usage: consumer SAMPLES_FOLDER OUTPUT_PNG");
    const QString samples = QString::fromLocal8Bit(argv[1]);
    // Unattended: every message box is recorded and answered with its default button.
    lx::host::ScriptedMessageService boxes;
    lx::host::setMessageService(&boxes);

    LxChart::ulxGrafico chart;
    chart.resize(400, 300);
    QList<LxChart::tNodePoint> nodes;
    for (int i = 0; i <= 10; ++i)
        nodes.append({double(i), double(i * i) / 10.0, true});
    chart.AddDataSerie(nodes);
    chart.Redraw();
    const QImage picture = chart.hdc()->image();
    if (picture.width() < 300 || picture.height() < 200)
        return fail("the chart has no picture of its size");
    if (!picture.save(QString::fromLocal8Bit(argv[2]), "PNG"))
        return fail("the chart picture cannot be written");
    int drawn = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            drawn += picture.pixel(x, y) != picture.pixel(0, 0);
    if (drawn < 1000)
        return fail("the chart drew nothing");

    // The layer editor on a copy of the sample job database: structure 1 computed.
    QTemporaryDir work;
    const QString db = QDir(work.path()).filePath(QStringLiteral("layers.db"));
    if (!QFile::copy(QDir(samples).filePath(QStringLiteral("layers.db")), db))
        return fail("no sample job database in the installation");
    LxKit::ulxStrati editor;
    editor.setDatabaseName(db);
    editor.setMainTable(QStringLiteral("Strutture"));
    editor.setLayerTable(QStringLiteral("Strati"));
    editor.setStrCode(1);
    if (!(editor.Trasmittanza() > 0.0f) || editor.Thickness().isEmpty())
        return fail("the layer editor computed no transmittance");

    LxKit::ulxPattern pattern;
    pattern.resize(200, 200);
    QStringList hatches{QStringLiteral("O1"), QStringLiteral("R")};
    QList<double> thicknesses{200.0, 80.0};
    pattern.DrawLayers(hatches, thicknesses);

    // The job browser listing a folder with one job.
    QDir(work.path()).mkdir(QStringLiteral("Commessa"));
    LxJobsLib::LxGestLav browser;
    browser.resize(500, 400);
    if (!browser.SetStartDirectory(work.path()) || browser.items().isEmpty())
        return fail("the job browser listed nothing");

    if (!boxes.records().isEmpty())
        return fail("a message box was shown");
    std::printf("chart %d pixels drawn, U = %.3f W/(m2K), thickness %s\n", drawn,
                double(editor.Trasmittanza()), editor.Thickness().toUtf8().constData());
    return 0;
}
