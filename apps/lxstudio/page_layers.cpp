// lxstudio, the layer editor page: sample structure 1 in ulxStrati with the archives, its results
// in a label under the editor.
#include "pages.h"
#include "studio.h"

#include "kit/layers/ulxstrati.h"
#include "platform/core/format.h"
#include "platform/db/engine.h"

#include <QLabel>
#include <QVBoxLayout>

namespace lxstudio {

namespace {

constexpr qint32 sampleStructure = 1;

// The structure's description from the main table, empty when it cannot be read.
QString structureName(const QString &database, qint32 code)
{
    try {
        auto ws = lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t{0}));
        auto db = ws->OpenDatabase(database, false, true);
        auto rs = db->OpenRecordset(QStringLiteral("SELECT Descrizione FROM Strutture WHERE Codice=%1").arg(code));
        QString name;
        if (!rs->Eof() && !rs->Fields(0).Value().isNull())
            name = rs->Fields(0).Value().toString();
        rs->Close();
        db->Close();
        return name;
    } catch (const lx::Error &) {
        return {};
    }
}

QString resultsText(const LxKit::ulxStrati &editor)
{
    const auto num = [](double v, const char *pattern) { return lx::format(lx::Variant(v), QString::fromLatin1(pattern)); };
    if (editor.LayerCount() == 0)
        return QStringLiteral("Nessuno strato");
    return QStringLiteral("Trasmittanza U = %1 W/m²K   ·   spessore %2 mm   ·   massa superficiale %3 kg/m²   ·   "
                          "trasmittanza periodica %4 W/m²K")
        .arg(num(editor.Trasmittanza(), "0.0000"), editor.Thickness(), num(editor.MassaSup(), "0.0"),
             num(editor.TrasmPeriodica(), "0.000"));
}

} // namespace

QWidget *createLayersPage(const StudioFiles &files)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *title = new QLabel;
    title->setObjectName(QStringLiteral("titolo"));
    const QString name = structureName(files.layersDb, sampleStructure);
    title->setText(QStringLiteral("<b>Struttura %1</b> %2").arg(sampleStructure).arg(name.toHtmlEscaped()));
    auto *editor = new LxKit::ulxStrati;
    editor->setObjectName(QStringLiteral("strati"));
    auto *results = new QLabel;
    results->setObjectName(QStringLiteral("risultati"));
    results->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(title);
    layout->addWidget(editor, 1);
    layout->addWidget(results);

    QObject::connect(editor, &LxKit::ulxStrati::AfterRedraw, results, [editor, results] { results->setText(resultsText(*editor)); });
    // The archives open when the editor is first shown; the structure loads now.
    editor->setAutoOpen(true);
    editor->setDatabaseName(files.layersDb);
    editor->setMainTable(QStringLiteral("Strutture"));
    editor->setLayerTable(QStringLiteral("Strati"));
    editor->setStrCode(sampleStructure);
    results->setText(resultsText(*editor));
    return page;
}

} // namespace lxstudio
