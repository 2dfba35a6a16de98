// lxkit demo, layered structures: every structure of the sample job database computed and drawn.
#include "cli.h"
#include "layerjob.h"

#include "kit/layers/ulxstrati.h"
#include "platform/core/error.h"
#include "platform/core/format.h"
#include "platform/db/engine.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace lxkit {

namespace {

// The layer editor on sample structure 1 as a host shows it, the lists opened at the code
// search of a graphite EPS board, written to strati.png.
void drawEditor(const QString &outDir, const QString &database)
{
    LxKit::ulxStrati editor;
    editor.setAttribute(Qt::WA_DontShowOnScreen);
    editor.setAutoOpen(true);
    editor.resize(900, 600);
    editor.show();
    QApplication::processEvents();
    editor.setDatabaseName(QFileInfo(database).absoluteFilePath());
    editor.setMainTable(QStringLiteral("Strutture"));
    editor.setLayerTable(QStringLiteral("Strati"));
    editor.setStrCode(1);
    editor.FindCode(QStringLiteral("q3102"));
    QApplication::processEvents();
    const QString png = QDir(outDir).filePath(QStringLiteral("strati.png"));
    writePngFile(editor.grab().toImage(), png);
    std::printf("%s: editor della struttura 1 (%d strati, spessore %s mm)\n", png.toUtf8().constData(),
                editor.LayerCount(), editor.Thickness().toUtf8().constData());
}

} // namespace

int demoLayers(const QString &outDir, const QString &database)
{
    if (!QFileInfo::exists(database)) {
        std::printf("%s: assente, strutture non calcolate (si crea con la build: target sample_layers)\n",
                    database.toUtf8().constData());
        return 0;
    }
    struct Structure
    {
        qint32 code = 0;
        QString descr;
        int type = LxKit::Muro;
        bool external = true;
        bool covering = false;
    };
    QList<Structure> structures;
    {
        auto ws = lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t{0}));
        auto db = ws->OpenDatabase(database, false, true);
        auto rs = db->OpenRecordset(QStringLiteral("SELECT Codice, Descrizione, TipoStruttura, Esterna, Rivestimento "
                                                   "FROM Strutture ORDER BY Codice"));
        while (!rs->Eof()) {
            Structure s;
            s.code = rs->Fields(0).Value().toLong();
            s.descr = rs->Fields(1).Value().isNull() ? QString() : rs->Fields(1).Value().toString();
            s.type = rs->Fields(2).Value().isNull() ? static_cast<int>(LxKit::Muro) : static_cast<int>(rs->Fields(2).Value().toInteger());
            s.external = !rs->Fields(3).Value().isNull() && rs->Fields(3).Value().toBool();
            s.covering = !rs->Fields(4).Value().isNull() && rs->Fields(4).Value().toBool();
            structures << s;
            rs->MoveNext();
        }
        rs->Close();
        db->Close();
    }

    QString text;
    QTextStream s(&text);
    s << "Strutture (calcolo secondo UNI EN ISO 6946)\n";
    const auto num = [](float v, const char *pattern) {
        return lx::format(lx::Variant(v), QString::fromLatin1(pattern));
    };
    for (const Structure &st : std::as_const(structures)) {
        LxKit::MemoryLayerRows rows;
        loadLayersFromDb(rows, database, QString(), QStringLiteral("Strati"), st.code);
        LxKit::LayerCalculation calc;
        calc.setStructType(st.type);
        calc.setExternal(st.external);
        calc.setRivestimento(st.covering);
        const bool computed = calc.Redraw(rows);
        const QString png = QDir(outDir).filePath(QStringLiteral("struttura_%1.png").arg(st.code));
        // Walls as vertical strips from inside to outside, floors and ceilings as bands.
        drawSectionPng(calc, png, 400, st.type == LxKit::Muro, true, -1);

        s << "\n" << st.code << ". " << st.descr << "\n";
        for (int r = 1; r <= rows.rowCount(); ++r) {
            s << "   " << r << "  " << LxKit::layerCellText(QStringLiteral("CodMateriale"), rows.cell(r, QStringLiteral("CodMateriale")))
              << "  " << LxKit::layerCellText(QStringLiteral("Spessore"), rows.cell(r, QStringLiteral("Spessore"))) << " mm  "
              << LxKit::layerCellText(QStringLiteral("Descr"), rows.cell(r, QStringLiteral("Descr"))) << "  (M.V. "
              << LxKit::layerCellText(QStringLiteral("MassaVol"), rows.cell(r, QStringLiteral("MassaVol"))) << ", cond. "
              << LxKit::layerCellText(QStringLiteral("Conduttivita"), rows.cell(r, QStringLiteral("Conduttivita"))) << ", R.V. "
              << LxKit::layerCellText(QStringLiteral("RV"), rows.cell(r, QStringLiteral("RV"))) << ")\n";
        }
        s << "   Spessore totale " << calc.Thickness() << " mm\n";
        if (!computed) {
            s << "   Calcolo non eseguito\n";
        } else {
            s << "   Trasmittanza " << num(calc.Trasmittanza(), "0.000") << " W/m²K, massa superficiale "
              << num(calc.MassaSup(), "0.0") << " kg/m², permeanza " << num(calc.Permeanza95(), "0.000")
              << " 10⁻¹² kg/m²sPa\n";
            if (calc.Dinamica().computed)
                s << "   Comportamento dinamico (UNI EN ISO 13786): trasmittanza periodica " << num(float(calc.TrasmPeriodica()), "0.000")
                  << " W/m²K, fattore di attenuazione " << num(float(calc.FattoreAttenuazione()), "0.00") << ", sfasamento "
                  << num(float(calc.Sfasamento()), "0.0") << " h, capacità areica interna "
                  << num(float(calc.CapacitaAreicaInt()), "0.0") << " kJ/m²K\n";
            if (calc.TrasmPannUp() != 0 || calc.TrasmPannDown() != 0)
                s << "   Pannello radiante: trasmittanza verso l'alto " << num(calc.TrasmPannUp(), "0.000")
                  << ", verso il basso " << num(calc.TrasmPannDown(), "0.000") << " W/m²K\n";
        }
        s << "   Sezione: " << QFileInfo(png).fileName() << "\n";
    }
    s.flush();
    const QString path = QDir(outDir).filePath(QStringLiteral("strutture.txt"));
    writeOutputFile(path, text.toUtf8());
    std::printf("%s: %d strutture\n", path.toUtf8().constData(), static_cast<int>(structures.size()));
    drawEditor(outDir, database);
    return static_cast<int>(structures.size());
}

} // namespace lxkit
