// lxkit demo, report document: the sample banded report (with a bar chart drawn at print time)
// and the sample table, written as one RTF document.
#include "cli.h"
#include "datafolders.h"
#include "study.h"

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

// The text of a label of the dynamic and condensation page, by its Link.
QString studyText(const StructureStudy &s, const QString &link)
{
    auto n = [](double v, const char *pattern) { return lx::format(lx::Variant(v), QString::fromLatin1(pattern)); };
    if (link == QLatin1String("struttura"))
        return QStringLiteral("Struttura 1: %1 - clima d'esempio di Milano").arg(s.description);
    if (link == QLatin1String("dinamica"))
        return QStringLiteral("Trasmittanza periodica Yie %1 W/m²K, fattore di attenuazione %2, sfasamento %3 h (UNI EN ISO 13786)")
            .arg(n(s.dynamic.Yie, "0.000"), n(s.dynamic.decrement, "0.00"), n(s.dynamic.timeShift, "0.0"));
    if (link == QLatin1String("capacita"))
        return QStringLiteral("Capacità areica interna %1 kJ/m²K, esterna %2 kJ/m²K; ammettenza interna %3 W/m²K")
            .arg(n(s.dynamic.kappa1, "0.0"), n(s.dynamic.kappa2, "0.0"), n(s.dynamic.Y11, "0.00"));
    if (link == QLatin1String("glaser"))
        return s.glaser.startMonth == 0
            ? QStringLiteral("Verifica di condensa interstiziale (UNI EN ISO 13788): nessuna condensa in alcun mese")
            : QStringLiteral("Verifica di condensa interstiziale (UNI EN ISO 13788): condensa massima %1 kg/m² nel mese %2, %3")
                  .arg(n(s.glaser.maxAccumulated, "0.000"), QString::number(s.glaser.maxMonth),
                       s.glaser.driesOut ? QStringLiteral("evapora entro l'anno") : QStringLiteral("non evapora entro l'anno"));
    if (link == QLatin1String("superficie"))
        return QStringLiteral("Fattore di temperatura fRsi %1 contro fRsi,min %2 (mese %3): %4")
            .arg(n(s.glaser.fRsi, "0.000"), n(s.glaser.fRsiMax, "0.000"), QString::number(s.glaser.criticalMonth),
                 s.glaser.surfaceOk ? QStringLiteral("verificato") : QStringLiteral("non verificato"));
    return {};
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
    // The study of sample structure 1 for the last page (dynamic behaviour and condensation).
    std::optional<StructureStudy> study;
    const QString layers = QDir(sampleDir).filePath(QStringLiteral("layers.db"));
    if (QFileInfo::exists(layers))
        study = studyStructure(layers, 1, dataFolder() + QStringLiteral("/climate/milano.csv"), 1);
    QObject::connect(&rtf, &LxKit::LxRTF::OnText, &rtf, [&](LxKit::RsPtr &recRpt, LxKit::RsPtr &, lx::Variant &caption) {
        const QString link = recRpt->Fields(QStringLiteral("Link")).Value().toString();
        if (link == QLatin1String("studio"))
            caption = lx::Variant(QStringLiteral("Studio tecnico d'esempio - Lx"));
        else if (link == QLatin1String("totale"))
            caption = lx::Variant(static_cast<std::int32_t>(materials));
        else if (study)
            caption = lx::Variant(studyText(*study, link));
    });
    QObject::connect(&rtf, &LxKit::LxRTF::OnGroup, &rtf,
                     [&](LxKit::RsPtr &, LxKit::RsPtr &recData, const QString &section, bool &) {
                         if (section == QLatin1String("Body-") && recData && !recData->Eof())
                             ++materials;
                     });
    QObject::connect(&rtf, &LxKit::LxRTF::OnPicBox, &rtf, [&](LxKit::RsPtr &recRpt, LxKit::RsPtr &) {
        if (recRpt->Fields(QStringLiteral("Name")).Value().toString() == QLatin1String("picGlaser")) {
            if (study) {
                box.resize(study->diagram.width(), study->diagram.height());
                box.surface().setPicture(study->diagram);
            }
            return;
        }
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
    if (study) {
        rtf.PageAfter();
        document += rtf.Report(QStringLiteral("rptDinamica"), dataDb);
    }
    document += rtf.Terminate(true);
    dataDb->Close();

    const QString path = QDir(outDir).filePath(QStringLiteral("relazione.rtf"));
    const QByteArray bytes = LxKit::rtfBytes(document);
    writeOutputFile(path, bytes);
    std::printf("%s: relazione di %d materiali\n", path.toUtf8().constData(), materials);
    return path;
}

} // namespace lxkit
