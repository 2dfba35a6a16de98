// lxkit demo, report document: the sample banded report (with a bar chart drawn at print time)
// and the sample table, written as one RTF document.
#include "cli.h"

#include "kit/report/lxrtf.h"
#include "platform/core/error.h"
#include "platform/core/format.h"
#include "platform/db/engine.h"
#include "platform/gfx/picturebox.h"
#include "platform/host/input.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lxkit {

namespace {

// The average conductivity of each material group, for the chart of the report header.
QMap<QString, double> averageByGroup(const LxKit::DbPtr &db)
{
    QMap<QString, double> out;
    auto rs = db->OpenRecordset(QStringLiteral("SELECT DescrGruppo, Avg(Conduttivita) AS L FROM Materiali "
                                               "GROUP BY DescrGruppo ORDER BY DescrGruppo"));
    while (!rs->Eof()) {
        out.insert(rs->Fields(0).Value().toString(), rs->Fields(1).Value().toDouble());
        rs->MoveNext();
    }
    rs->Close();
    return out;
}

// A bar per group on a logarithmic scale of conductivity, from 0.01 to 10 W/mK.
void drawChart(lx::gfx::Surface &s, const QMap<QString, double> &values)
{
    s.setBackColor(0xFFFFFF);
    s.Scale(0, 3, 10, 0);  // x: bar slots, y: log10(lambda) + 2, from -2 to 1
    s.setForeColor(0x000000);
    s.Line(0.6, 0, 0.6, 3);
    s.Line(0.6, 0, 10, 0);
    s.setForeColor(0xC0C0C0);
    for (int decade = 1; decade < 3; ++decade)
        s.Line(0.6, decade, 10, decade);
    const quint32 colors[] = {0x800000, 0x008000, 0x000080, 0x808000};
    int i = 0;
    for (auto it = values.cbegin(); it != values.cend(); ++it, ++i) {
        const double height = std::clamp(std::log10(it.value()) + 2.0, 0.05, 3.0);
        const double x = 1.2 + i * (8.4 / std::max<qsizetype>(1, values.size()));
        s.Line(x, 0, x + 1.4, height, colors[i % 4], lx::gfx::LineShape::FilledBox);
        s.setForeColor(0x000000);
        s.setCurrentX(x);
        s.setCurrentY(std::min(2.9, height + 0.35));
        s.Print(lx::format(lx::Variant(it.value()), QStringLiteral("0.000")), false);
    }
}

} // namespace

QString demoReport(const QString &outDir, const QString &sampleDir)
{
    const QString templates = QDir(sampleDir).filePath(QStringLiteral("report_templates.db"));
    const QString data = QDir(sampleDir).filePath(QStringLiteral("report_data.db"));
    if (!QFileInfo::exists(templates) || !QFileInfo::exists(data)) {
        std::printf("%s: assente, relazione non scritta (si crea con la build: target sample_report_templates)\n",
                    templates.toUtf8().constData());
        return {};
    }
    auto ws = lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t{0}));
    LxKit::DbPtr templateDb = ws->OpenDatabase(templates, false, true);
    LxKit::DbPtr dataDb = ws->OpenDatabase(data, false, true);
    const QMap<QString, double> averages = averageByGroup(dataDb);

    LxKit::LxRTF rtf;
    lx::gfx::PictureBox box;
    rtf.setPictureBox(&box);
    int materials = 0;
    QObject::connect(&rtf, &LxKit::LxRTF::OnText, &rtf, [&](LxKit::RsPtr &recRpt, LxKit::RsPtr &, lx::Variant &caption) {
        const QString link = recRpt->Fields(QStringLiteral("Link")).Value().toString();
        if (link == QLatin1String("studio"))
            caption = lx::Variant(QStringLiteral("Studio tecnico d'esempio - Lx"));
        else if (link == QLatin1String("totale"))
            caption = lx::Variant(static_cast<std::int32_t>(materials));
    });
    QObject::connect(&rtf, &LxKit::LxRTF::OnGroup, &rtf,
                     [&](LxKit::RsPtr &, LxKit::RsPtr &recData, const QString &section, bool &) {
                         if (section == QLatin1String("Body-") && recData && !recData->Eof())
                             ++materials;
                     });
    QObject::connect(&rtf, &LxKit::LxRTF::OnPicBox, &rtf, [&](LxKit::RsPtr &recRpt, LxKit::RsPtr &) {
        const double w = recRpt->Fields(QStringLiteral("Width")).Value().toDouble();
        const double h = recRpt->Fields(QStringLiteral("Height")).Value().toDouble();
        box.resize(std::max(1, qRound(w / lx::host::twipsPerPixelX())), std::max(1, qRound(h / lx::host::twipsPerPixelY())));
        drawChart(box.surface(), averages);
    });
    QObject::connect(&rtf, &LxKit::LxRTF::OnTrasl, &rtf, [](qint32 id, lx::Variant &caption) {
        if (id == 101)
            caption = lx::Variant(QStringLiteral("Codice"));
    });
    QObject::connect(&rtf, &LxKit::LxRTF::OnColumn, &rtf,
                     [](const QString &, const QString &column, LxKit::RsPtr &recData, lx::Variant &caption) {
                         if (column != QLatin1String("colClasse"))
                             return;
                         const double lambda = recData->Fields(QStringLiteral("Conduttivita")).Value().toDouble();
                         caption = lx::Variant(lambda <= 0.065 ? QStringLiteral("isolante") : QStringLiteral("—"));
                     });

    QString document = rtf.Initialize(templateDb, QStringLiteral("Elenco dei materiali"), true, 11906, 16838, 1134,
                                      1134, 1134, 1134, false);
    document += rtf.Report(QStringLiteral("rptMateriali"), dataDb);
    rtf.PageAfter();
    document += rtf.TableParag(QStringLiteral("tblMateriali"), dataDb, QString(), 0, true);
    document += rtf.Terminate(true);
    dataDb->Close();

    const QString path = QDir(outDir).filePath(QStringLiteral("relazione.rtf"));
    const QByteArray bytes = LxKit::rtfBytes(document);
    writeOutputFile(path, bytes);
    std::printf("%s: relazione di %d materiali\n", path.toUtf8().constData(), materials);
    return path;
}

} // namespace lxkit
