// The examples of the host developer's guide (docs/guide.md), run offscreen: each code block of
// the guide is the body of one example here, checked word for word, so the guide stays true.
#include "chart/ulxgrafico.h"
#include "jobs/lxgestlav.h"
#include "kit/controls/ulxbar.h"
#include "kit/controls/ulxslide.h"
#include "kit/controls/ulxtext.h"
#include "kit/layers/ulxpattern.h"
#include "kit/layers/ulxstrati.h"
#include "kit/library/lxctrl.h"
#include "kit/report/lxrtf.h"
#include "platform/db/engine.h"
#include "platform/gfx/picturebox.h"
#include "platform/gfx/surface.h"
#include "platform/host/messages.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/listview.h"
#include "platform/widgets/treeview.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString sample(const char *name)
{
    return QDir(QStringLiteral(LX_SAMPLE_DB_DIR)).filePath(QString::fromLatin1(name));
}

// The colours of an image, sampled every few pixels: a drawing has more than its background.
int colours(const QImage &image)
{
    QSet<QRgb> set;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            set.insert(image.pixel(x, y));
    return int(set.size());
}

// --- the examples, as the guide shows them (between the "example:" and "end" lines) -----------

// example: chart
int chartExample(QWidget *window)
{
    auto *chart = new LxChart::ulxGrafico(window);
    chart->resize(600, 400);
    chart->setTitleText(QStringLiteral("Trasmittanza"));
    // Nodes: a 3 x n array of x, y and "draw a marker".
    lx::Variant nodes = lx::Variant::array(lx::vbVariant, {{0, 2}, {0, 2}});
    const double xs[] = {0, 10, 20}, ys[] = {1.49, 0.32, 0.18};
    for (int i = 0; i < 3; ++i) {
        nodes.setAt({0, i}, lx::Variant(xs[i]));
        nodes.setAt({1, i}, lx::Variant(ys[i]));
        nodes.setAt({2, i}, lx::Variant(true));
    }
    chart->AddDataSerie(nodes);
    chart->Series(1)->setLegendText(QStringLiteral("EPS"));
    chart->SetAutoScaleY(true, false, 2);
    chart->setCrossHairOn(true);
    QObject::connect(chart, &LxChart::ulxGrafico::OnSerieSelect, chart,
                     [](qint32 &serie) { qInfo("serie %d", int(serie)); });
    chart->Redraw();  // the chart draws only on Redraw
    return chart->DataSeriesCount();
}
// end

// example: layer editor
float layerEditorExample(QWidget *window, const QString &jobDatabase)
{
    auto *editor = new LxKit::ulxStrati(window);
    editor->setAutoOpen(true);  // opens the material archives when first shown
    editor->setDatabaseName(jobDatabase);
    editor->setMainTable(QStringLiteral("Strutture"));
    editor->setLayerTable(QStringLiteral("Strati"));
    editor->setStrCode(1);  // loads structure 1 and computes it
    QObject::connect(editor, &LxKit::ulxStrati::AfterRedraw, editor,
                     [editor] { qInfo("U = %.3f W/m2K", double(editor->Trasmittanza())); });
    QObject::connect(editor, &LxKit::ulxStrati::Error, editor,
                     [](const QString &routine, qint32 number, int &result) {
                         qWarning("%s: %d", qPrintable(routine), int(number));
                         result = 5;  // ignore and go on; 4 repeats the step
                     });
    editor->show();
    return editor->Trasmittanza();  // W/(m²·K), EN ISO 6946
}
// end

// example: pattern
lx::gfx::PictureBox *patternExample(QWidget *window)
{
    auto *section = new LxKit::ulxPattern(window);
    section->resize(200, 200);
    section->setNumbers(true);
    QStringList hatches{QStringLiteral("M3"), QStringLiteral("V1"), QStringLiteral("M3")};
    QList<double> thicknesses{15, 100, 250};  // mm, from inside to outside
    section->DrawLayers(hatches, thicknesses);
    return section->PictureBox();  // the picture, to copy or print
}
// end

// example: lists
int listsExample(QWidget *window, const QString &configDatabase)
{
    LxKit::LxCtrl ctrl;
    auto db = lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t{0}))->OpenDatabase(configDatabase, false, true);
    // Columns from table GridCols (grid "Materiali"), rows from any query.
    auto *list = new lx::widgets::ListView(window);
    ctrl.ListViewSet(*list, QStringLiteral("Materiali"), db, 100);
    ctrl.ListViewLoad(*list, QStringLiteral("SELECT * FROM Materiali ORDER BY Codice"), db, QString(), QStringLiteral("M"));
    QObject::connect(list, &lx::widgets::ListView::ColumnClick, list, [&ctrl, list](int column) { ctrl.ListViewSort(*list, column); });
    // A grid the same way, and a navigation tree from tables Node, Tree, Grid and TreeOpt.
    auto *grid = new lx::widgets::Grid(window);
    ctrl.SharpGridSet(*grid, QStringLiteral("Pannelli"), db, 105);
    ctrl.SharpGridLoad(*grid, QStringLiteral("SELECT * FROM Pannelli ORDER BY Codice"), db, QString(), nullptr);
    auto *tree = new lx::widgets::TreeView(window);
    ctrl.TreeViewRootLoad(*tree, QStringLiteral("Catalogo"), QStringLiteral("Catalogo"), db);
    return list->items().rowCount() + grid->grid().rowCount() + tree->nodes().count();
}
// end

// example: input controls
double inputControlsExample(QWidget *window)
{
    auto *thickness = new LxKit::ulxText(window);
    thickness->setControlType(LxKit::lxTxtInteger);
    thickness->setMin(0);
    thickness->setMax(300);
    thickness->setCommandType(LxKit::lxCmdUpDown);  // the spinner
    auto *gauge = new LxKit::ulxSlide(window);
    gauge->Default(0, 300, 4, 7, 1);  // min, max, labels, ticks, vertical
    QObject::connect(thickness, &LxKit::ulxText::Change, gauge, [thickness, gauge] {
        if (thickness->Text().isNumber())
            gauge->setValue(thickness->Text().toDouble());
    });
    auto *bar = new LxKit::ulxBar(window);
    bar->setButtons(2);
    bar->SetCommandGraph(0, QStringLiteral("&Nuovo"), QStringLiteral("Nuovo lavoro"), QString(), {});
    bar->SetCommandGraph(1, QStringLiteral("&Apri"), QStringLiteral("Apri un lavoro"), QString(), {});
    QObject::connect(bar, &LxKit::ulxBar::BtnClick, bar,
                     [](std::int16_t &index, const QString &) { qInfo("button %d", int(index)); });
    thickness->setText(lx::Variant(120.0));
    return gauge->Value();
}
// end

// example: job browser
int jobBrowserExample(QWidget *window, const QString &jobsFolder)
{
    auto *browser = new LxJobsLib::LxGestLav(window);
    // One job type: the box entry, the extension and the type column's text.
    browser->setWorkDescr(QStringLiteral("Progetti termotecnici (*.e60)"));
    browser->setFileToFindExtension(QStringLiteral(".e60"));
    browser->setFileToFindDescription(QStringLiteral("Progetto termotecnico"));
    browser->setLockParentDir(false);  // jobs are files, not folders
    browser->setShowType(1);           // details view
    if (!browser->SetStartDirectory(jobsFolder))
        return -1;
    QObject::connect(browser, &LxJobsLib::LxGestLav::FileDblClick, browser,
                     [](const QString &name, const QString &path) { qInfo("open %s in %s", qPrintable(name), qPrintable(path)); });
    return int(browser->items().size());
}
// end

// example: report
QByteArray reportExample(const QString &templatesDatabase, const QString &dataDatabase)
{
    auto ws = lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t{0}));
    LxKit::DbPtr templates = ws->OpenDatabase(templatesDatabase, false, true);
    LxKit::DbPtr data = ws->OpenDatabase(dataDatabase, false, true);
    LxKit::LxRTF rtf;
    lx::gfx::PictureBox box;  // for the templates' picture rows (OnPicBox draws into it)
    rtf.setPictureBox(&box);
    // A label's text by its Link field (the other labels keep their template text).
    QObject::connect(&rtf, &LxKit::LxRTF::OnText, &rtf, [](LxKit::RsPtr &recRpt, LxKit::RsPtr &, lx::Variant &caption) {
        if (recRpt->Fields(QStringLiteral("Link")).Value().toString() == QLatin1String("studio"))
            caption = lx::Variant(QStringLiteral("Studio tecnico"));
    });
    // A4, 2 cm margins (twips); then the template "rptMateriali" over the data database.
    QString document = rtf.Initialize(templates, QStringLiteral("Materiali"), true, 11906, 16838, 1134, 1134, 1134, 1134, false);
    document += rtf.Report(QStringLiteral("rptMateriali"), data);
    document += rtf.Terminate(true);
    data->Close();
    return LxKit::rtfBytes(document);  // Windows-1252 with RTF escapes: write it to a .rtf file
}
// end

} // namespace

class tst_GuideExamples : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_user.isValid());
        qputenv("LX_ARCHIVE_DIR", m_user.path().toUtf8());
        lx::host::setMessageService(&m_boxes);
    }
    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(900, 600);
        m_window->show();
    }
    void cleanup()
    {
        m_window.reset();
        QVERIFY2(m_boxes.records().isEmpty(), qPrintable(m_boxes.records().isEmpty() ? QString() : m_boxes.records().first().request.text));
        m_boxes.clear();
    }
    void cleanupTestCase() { lx::host::setMessageService(nullptr); }

    // Every code block of the guide is an example of this file, word for word, and every example
    // is in the guide.
    void guideShowsTheseExamples()
    {
        QFile guide(QStringLiteral(LX_GUIDE));
        QVERIFY(guide.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(guide.readAll());
        QFile self(QStringLiteral(QT_TESTCASE_SOURCEDIR "/tst_guide_examples.cpp"));
        QVERIFY(self.open(QIODevice::ReadOnly));
        const QString source = QString::fromUtf8(self.readAll());
        QStringList examples;
        const QRegularExpression example(QStringLiteral("// example: [^\\n]+\\n(.*?)// end\\n"),
                                         QRegularExpression::DotMatchesEverythingOption);
        for (auto it = example.globalMatch(source); it.hasNext();)
            examples << it.next().captured(1);
        QCOMPARE(examples.size(), 7);
        QStringList blocks;
        const QRegularExpression block(QStringLiteral("```cpp\\n(.*?)```"), QRegularExpression::DotMatchesEverythingOption);
        for (auto it = block.globalMatch(text); it.hasNext();)
            blocks << it.next().captured(1);
        QCOMPARE(blocks, examples);
    }

    void chart()
    {
        QCOMPARE(chartExample(m_window.get()), 1);
        auto *chart = m_window->findChild<LxChart::ulxGrafico *>();
        QVERIFY(colours(chart->hdc()->image()) > 3);
    }

    void layerEditor()
    {
        QTemporaryDir work;
        const QString db = QDir(work.path()).filePath(QStringLiteral("lavoro.db"));
        QVERIFY(QFile::copy(sample("layers.db"), db));
        QFile(db).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const float u = layerEditorExample(m_window.get(), db);
        // The calculation by hand (EN ISO 6946) of the rows the editor loaded.
        auto *editor = m_window->findChild<LxKit::ulxStrati *>();
        QVERIFY(editor->LayerCount() > 0);
        double r = 0.13 + 0.04;
        for (int row = 1; row <= editor->LayerCount(); ++row)
            r += editor->layerCell(row, QStringLiteral("Spessore")).toDouble() / 1000.0
                 / editor->layerCell(row, QStringLiteral("Conduttivita")).toDouble();
        QVERIFY2(qAbs(double(u) - 1.0 / r) < 1e-4, qPrintable(QStringLiteral("%1 vs %2").arg(u).arg(1.0 / r)));
    }

    void pattern()
    {
        lx::gfx::PictureBox *box = patternExample(m_window.get());
        QVERIFY(box);
        QVERIFY(colours(box->surface().image()) > 2);
    }

    void lists()
    {
        const int rows = listsExample(m_window.get(), sample("config.db"));
        auto count = [](const QString &sql) {
            auto db = lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t{0}))->OpenDatabase(sample("config.db"), false, true);
            auto rs = db->OpenRecordset(sql);
            const int n = int(rs->Fields(0).Value().toLong());
            rs->Close();
            db->Close();
            return n;
        };
        // Every material and panel, and at least the tree's root.
        QVERIFY2(rows > count(QStringLiteral("SELECT Count(*) FROM Materiali")) + count(QStringLiteral("SELECT Count(*) FROM Pannelli")),
                 qPrintable(QString::number(rows)));
    }

    void inputControls()
    {
        QCOMPARE(inputControlsExample(m_window.get()), 120.0);
    }

    void jobBrowser()
    {
        QTemporaryDir jobs;
        for (const char *name : {"Villa Rossi.e60", "Scuola.e60", "note.txt"}) {
            QFile f(QDir(jobs.path()).filePath(QString::fromUtf8(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QCOMPARE(jobBrowserExample(m_window.get(), jobs.path()), 3);
        auto *browser = m_window->findChild<LxJobsLib::LxGestLav *>();
        int jobCount = 0;
        for (const auto &item : browser->items())
            jobCount += item.job ? 1 : 0;
        QCOMPARE(jobCount, 2);
    }

    void report()
    {
        const QByteArray rtf = reportExample(sample("report_templates.db"), sample("report_data.db"));
        QVERIFY(rtf.startsWith("{\\rtf1"));
        QVERIFY(rtf.trimmed().endsWith('}'));
        QVERIFY(rtf.contains("Studio tecnico"));
    }

private:
    QTemporaryDir m_user;
    lx::host::ScriptedMessageService m_boxes;
    std::unique_ptr<QWidget> m_window;
};

QTEST_MAIN(tst_GuideExamples)
#include "tst_guide_examples.moc"
