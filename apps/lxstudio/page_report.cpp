// lxstudio, the report page: the sample materials report and table written by LxRTF to an RTF
// file, then opened with the desktop's word processor.
#include "pages.h"
#include "studio.h"

#include "kit/report/lxrtf.h"
#include "platform/core/error.h"
#include "platform/core/format.h"
#include "platform/db/engine.h"
#include "platform/gfx/picturebox.h"
#include "platform/host/input.h"
#include "platform/shell/launcher.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace lxstudio {

namespace {

// The average conductivity of each material group (W/mK), for the picture of the report header.
QList<std::pair<QString, double>> averageByGroup(const LxKit::DbPtr &db)
{
    // Rows come back one per group, sorted by the group's name, so the bars later run left to
    // right in that order.
    QList<std::pair<QString, double>> out;
    auto rs = db->OpenRecordset(QStringLiteral("SELECT DescrGruppo, Avg(Conduttivita) AS L FROM Materiali "
                                               "GROUP BY DescrGruppo ORDER BY DescrGruppo"));
    // Column 0 is read as the group's name and column 1 as its average, by position rather than by
    // name.
    while (!rs->Eof()) {
        out.append({rs->Fields(0).Value().toString(), rs->Fields(1).Value().toDouble()});
        rs->MoveNext();
    }
    // The recordset is closed before returning; only the copied pairs leave the function.
    rs->Close();
    return out;
}

// One bar per group on a logarithmic scale from 0.01 to 10 W/mK, labelled with its value.
void drawBars(lx::gfx::Surface &s, const QList<std::pair<QString, double>> &values)
{
    s.setBackColor(0xFFFFFF);
    // log10(lambda) + 2 maps 0.01 W/mK to 0 and 10 W/mK to 3, the two ends of the vertical range
    // set here.
    s.Scale(0, 3, 10, 0);  // x: bar slots; y: log10(lambda) + 2
    s.setForeColor(0x000000);
    // The vertical axis stands at x = 0.6 and the horizontal one lies along y = 0, left of and
    // below every bar.
    s.Line(0.6, 0, 0.6, 3);
    s.Line(0.6, 0, 10, 0);
    // Each group gets a slot 8.4 / n wide, starting at x = 1.2. With 4 groups the bars begin at
    // 1.2, 3.3, 5.4 and 7.5, and the last ends at 8.9. The bar width stays 1.4, the whole slot at
    // six groups.
    const qsizetype n = std::max<qsizetype>(1, values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        // An average of 0.04 gives log10 = -1.398, so the bar is 0.602 high. A zero average gives
        // minus infinity and is drawn at the floor of 0.05, and anything above 10 W/mK stops at 3.
        const double height = std::clamp(std::log10(values[i].second) + 2.0, 0.05, 3.0);
        const double x = 1.2 + double(i) * (8.4 / double(n));
        s.Line(x, 0, x + 1.4, height, 0x804000, lx::gfx::LineShape::FilledBox);
        s.setCurrentX(x);
        // The value is printed 0.35 above its bar, but never above 2.9, so a full-height bar keeps
        // its label inside the picture.
        s.setCurrentY(std::min(2.9, height + 0.35));
        s.Print(lx::format(lx::Variant(values[i].second), QStringLiteral("0.000")), false);
    }
}

} // namespace

int writeReport(const StudioFiles &files, const QString &path)
{
    auto ws = lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t{0}));
    LxKit::DbPtr templateDb = ws->OpenDatabase(files.templatesDb, false, true);
    LxKit::DbPtr dataDb = ws->OpenDatabase(files.reportDataDb, false, true);
    // The averages are read once, before the report starts, so the picture handler draws from this
    // list instead of querying while the report is written.
    const auto averages = averageByGroup(dataDb);

    LxKit::LxRTF rtf;
    lx::gfx::PictureBox box;
    rtf.setPictureBox(&box);
    // The handlers below capture this counter by reference. Whatever value it holds when a label
    // asks for it is what that label prints, and its final value is the function's result.
    int materials = 0;
    // The host's answers to the report's events: the labels' texts, the picture boxes, the
    // translated captions and the computed columns.
    QObject::connect(&rtf, &LxKit::LxRTF::OnText, &rtf, [&](LxKit::RsPtr &recRpt, LxKit::RsPtr &, lx::Variant &caption) {
        // The report row's Link field picks the label. Any other link leaves the caption as the
        // report gave it.
        const QString link = recRpt->Fields(QStringLiteral("Link")).Value().toString();
        if (link == QLatin1String("studio"))
            caption = lx::Variant(QStringLiteral("Studio tecnico d'esempio - Lx Studio"));
        else if (link == QLatin1String("totale"))
            caption = lx::Variant(static_cast<std::int32_t>(materials));
    });
    QObject::connect(&rtf, &LxKit::LxRTF::OnGroup, &rtf, [&](LxKit::RsPtr &, LxKit::RsPtr &recData, const QString &section, bool &) {
        // A material is counted for each "Body-" section that arrives with a current data row, so
        // an exhausted or absent recordset adds nothing.
        if (section == QLatin1String("Body-") && recData && !recData->Eof())
            ++materials;
    });
    QObject::connect(&rtf, &LxKit::LxRTF::OnPicBox, &rtf, [&](LxKit::RsPtr &recRpt, LxKit::RsPtr &) {
        const double w = recRpt->Fields(QStringLiteral("Width")).Value().toDouble();
        const double h = recRpt->Fields(QStringLiteral("Height")).Value().toDouble();
        // The box's size in twips becomes pixels, with at least one pixel a side. For example,
        // 2880 twips at 15 twips per pixel gives 192 pixels.
        box.resize(std::max(1, qRound(w / lx::host::twipsPerPixelX())), std::max(1, qRound(h / lx::host::twipsPerPixelY())));
        drawBars(box.surface(), averages);
    });
    QObject::connect(&rtf, &LxKit::LxRTF::OnTrasl, &rtf, [](qint32 id, lx::Variant &caption) {
        // Only caption 101 is given a text here; every other id keeps its caption.
        if (id == 101)
            caption = lx::Variant(QStringLiteral("Codice"));
    });
    QObject::connect(&rtf, &LxKit::LxRTF::OnColumn, &rtf,
                     [](const QString &, const QString &column, LxKit::RsPtr &recData, lx::Variant &caption) {
                         // Only the computed column colClasse is filled here; other columns are
                         // left untouched.
                         if (column != QLatin1String("colClasse"))
                             return;
                         // Insulating materials by the usual limit of 0.065 W/mK.
                         const double lambda = recData->Fields(QStringLiteral("Conduttivita")).Value().toDouble();
                         // 0.035 and exactly 0.065 both count as "isolante", while 0.2 gets a
                         // dash.
                         caption = lx::Variant(lambda <= 0.065 ? QStringLiteral("isolante") : QStringLiteral("—"));
                     });

    // A4 with 2 cm margins, in twips.
    QString document = rtf.Initialize(templateDb, QStringLiteral("Elenco dei materiali"), true, 11906, 16838, 1134, 1134,
                                      1134, 1134, false);
    // The document is built in order: Initialize's opening, the report, the table, then
    // Terminate's closing.
    document += rtf.Report(QStringLiteral("rptMateriali"), dataDb);
    rtf.PageAfter();
    document += rtf.TableParag(QStringLiteral("tblMateriali"), dataDb, QString(), 0, true);
    document += rtf.Terminate(true);
    // The data database is closed before the file is written, so a write failure does not leave it
    // open.
    dataDb->Close();

    // QSaveFile writes to a temporary file and replaces `path` only on commit, so any failed step
    // leaves an earlier report as it was.
    QSaveFile out(path);
    const QByteArray bytes = LxKit::rtfBytes(document);
    // A short write counts as a failure, just like a failed open or commit.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw lx::Error(75, QStringLiteral("Impossibile scrivere %1: %2").arg(path, out.errorString()), QStringLiteral("lxstudio"));
    return materials;
}

QWidget *createReportPage(const StudioFiles &files)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *about = new QLabel(QStringLiteral(
        "La relazione d'esempio: l'elenco dei materiali (rptMateriali, con il grafico delle conduttività medie disegnato "
        "durante la stampa) e la tabella dei materiali (tblMateriali), scritti da LxRTF in un documento RTF."));
    about->setWordWrap(true);
    auto *write = new QPushButton(QStringLiteral("Scrivi la relazione"));
    write->setObjectName(QStringLiteral("scrivi"));
    auto *open = new QPushButton(QStringLiteral("Apri con l'elaboratore di testi"));
    open->setObjectName(QStringLiteral("apri"));
    // "Apri" stays disabled until a report has been written since the page was made.
    open->setEnabled(false);
    auto *state = new QLabel(QStringLiteral("Relazione non ancora scritta."));
    state->setObjectName(QStringLiteral("stato"));
    state->setWordWrap(true);
    state->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(about);
    layout->addWidget(write);
    layout->addWidget(open);
    layout->addWidget(state);
    layout->addStretch(1);

    const QString path = QDir(files.outFolder).filePath(QStringLiteral("relazione.rtf"));
    // `files` and `path` are captured by value because the handler runs long after this function
    // has returned.
    QObject::connect(write, &QPushButton::clicked, page, [files, path, state, open] {
        try {
            // If writing fails, the "apri" button keeps whatever state an earlier success gave it,
            // so it may still open the previous file.
            const int materials = writeReport(files, path);
            state->setText(QStringLiteral("Scritta %1: %2 materiali, %3 byte.")
                               .arg(path)
                               .arg(materials)
                               .arg(QFileInfo(path).size()));
            open->setEnabled(true);
        } catch (const lx::Error &e) {
            state->setText(QStringLiteral("Relazione non scritta: %1").arg(e.Description()));
        }
    });
    QObject::connect(open, &QPushButton::clicked, page, [path, state] {
        // A false result means no program took the file, and the label says so.
        if (!lx::shell::launcherService().open(QUrl::fromLocalFile(path)))
            state->setText(QStringLiteral("Nessun programma ha aperto %1.").arg(path));
        else
            state->setText(QStringLiteral("Aperta %1 con l'elaboratore di testi.").arg(path));
    });
    return page;
}

} // namespace lxstudio
