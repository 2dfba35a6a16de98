// Tests of lxstudio, the demo host: every page opens and shows the kit on the sample data.
#include "apps/lxstudio/pages.h"
#include "apps/lxstudio/studio.h"

#include "chart/ulxgrafico.h"
#include "jobs/lxgestlav.h"
#include "kit/controls/ulxbar.h"
#include "kit/controls/ulxslide.h"
#include "kit/controls/ulxtext.h"
#include "kit/layers/ulxstrati.h"
#include "platform/core/error.h"
#include "platform/db/engine.h"
#include "platform/gfx/picturebox.h"
#include "platform/host/messages.h"
#include "platform/shell/launcher.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/listview.h"
#include "platform/widgets/tabstrip.h"
#include "platform/widgets/treeview.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using lxstudio::StudioWindow;

class tst_LxStudio : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void pages_data();
    void pages();
    void pageListSwitchesPages();
    void layerEditorShowsSampleStructure();
    void chartHasSeriesAndInteraction();
    void listsFilledFromConfiguration_data();
    void listsFilledFromConfiguration();
    void treeLoadsNodesWhenOpened();
    void inputControlsWired();
    void jobBrowserListsSampleJobs();
    void reportWrittenAndOpened();
    void reportOpenRefusedIsTold();
    void screenshotsWritten();
    void missingSampleDatabase_data();
    void missingSampleDatabase();

private:
    template<class T>
    T *part(const QString &pageName, const QString &name)
    {
        QWidget *p = m_window->findChild<QWidget *>(pageName);
        if (!p)
            return nullptr;
        m_window->showPage(indexOf(pageName));
        QCoreApplication::processEvents();
        return p->findChild<T *>(name);
    }
    int indexOf(const QString &pageName) const
    {
        for (int i = 0; i < m_window->pageCount(); ++i)
            if (m_window->pageName(i) == pageName)
                return i;
        return -1;
    }
    static qint64 count(const QString &db, const QString &sql);
    // lxkit uvalue's JSON for a structure of the sample job database.
    static QJsonObject uvalue(const QString &db, int code);

    QTemporaryDir m_user;  // the user's archives and settings
    std::unique_ptr<QTemporaryDir> m_work;
    lx::host::ScriptedMessageService m_boxes;
    lx::shell::ScriptedLauncherService m_launcher;
    lxstudio::StudioFiles m_files;
    std::unique_ptr<StudioWindow> m_window;
};

qint64 tst_LxStudio::count(const QString &db, const QString &sql)
{
    auto ws = lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t{0}));
    auto d = ws->OpenDatabase(db, false, true);
    auto rs = d->OpenRecordset(sql);
    const qint64 n = rs->Fields(0).Value().toLong();
    rs->Close();
    d->Close();
    return n;
}

QJsonObject tst_LxStudio::uvalue(const QString &db, int code)
{
    QProcess p;
    p.start(QStringLiteral(LXKIT_PATH), {QStringLiteral("uvalue"), QStringLiteral("--db"), db, QStringLiteral("--layers"),
                                         QStringLiteral("Strati"), QStringLiteral("--code"), QString::number(code)});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

void tst_LxStudio::initTestCase()
{
    QVERIFY(m_user.isValid());
    qputenv("LX_ARCHIVE_DIR", QDir(m_user.path()).filePath(QStringLiteral("archivi")).toUtf8());
    qputenv("LX_SETTINGS_DIR", QDir(m_user.path()).filePath(QStringLiteral("impostazioni")).toUtf8());
    lx::host::setMessageService(&m_boxes);
    lx::shell::setLauncherService(&m_launcher);
}

void tst_LxStudio::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid());
    m_boxes.clear();
    m_launcher.clear();
    m_launcher.setOpenResult(true);
    m_files = lxstudio::prepareFiles(QStringLiteral(LX_SAMPLE_DB_DIR), m_work->path());
    m_window = std::make_unique<StudioWindow>(m_files);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_LxStudio::cleanup()
{
    m_window.reset();
    m_work.reset();
}

void tst_LxStudio::cleanupTestCase()
{
    lx::host::setMessageService(nullptr);
    lx::shell::setLauncherService(nullptr);
}

void tst_LxStudio::pages_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("part");  // the capability's control on the page
    QTest::newRow("layer editor") << u"strati"_qs << u"strati"_qs;
    QTest::newRow("chart") << u"grafico"_qs << u"grafico"_qs;
    QTest::newRow("lists, grids and trees") << u"elenchi"_qs << u"lista"_qs;
    QTest::newRow("input controls") << u"controlli"_qs << u"barra"_qs;
    QTest::newRow("job browser") << u"lavori"_qs << u"gestlav"_qs;
    QTest::newRow("report") << u"relazione"_qs << u"scrivi"_qs;
}

void tst_LxStudio::pages()
{
    QFETCH(QString, name);
    QFETCH(QString, part);
    const int index = indexOf(name);
    QVERIFY2(index >= 0, qPrintable(name));
    QVERIFY(!m_window->pageTitle(index).isEmpty());
    m_window->showPage(index);
    QCoreApplication::processEvents();
    QCOMPARE(m_window->currentPage(), index);
    QWidget *control = m_window->page(index)->findChild<QWidget *>(part);
    QVERIFY2(control, qPrintable(part));
    QVERIFY(control->isVisible());
    QVERIFY(control->width() > 50 && control->height() > 20);
    // The page paints something besides its background.
    const QImage image = control->grab().toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    QVERIFY2(colours.size() > 2, qPrintable(QStringLiteral("%1 colours").arg(colours.size())));
    QVERIFY2(m_boxes.records().isEmpty(), qPrintable(m_boxes.records().isEmpty() ? QString() : m_boxes.records().first().request.text));
}

void tst_LxStudio::pageListSwitchesPages()
{
    auto *list = m_window->findChild<QListWidget *>(QStringLiteral("pagine"));
    QVERIFY(list);
    QCOMPARE(list->count(), m_window->pageCount());
    const QRect r = list->visualItemRect(list->item(4));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(m_window->pageName(m_window->currentPage()), u"lavori"_qs);
}

void tst_LxStudio::layerEditorShowsSampleStructure()
{
    auto *editor = part<LxKit::ulxStrati>(u"strati"_qs, u"strati"_qs);
    QVERIFY(editor);
    const QJsonObject expected = uvalue(m_files.layersDb, 1);
    QVERIFY2(!expected.isEmpty(), "lxkit uvalue failed");
    QCOMPARE(editor->LayerCount(), expected.value(u"rows"_qs).toArray().size());
    QCOMPARE(editor->Thickness(), expected.value(u"Thickness"_qs).toString());
    // Both are the same single-precision calculation.
    QCOMPARE(double(editor->Trasmittanza()), float(expected.value(u"Trasmittanza"_qs).toDouble()));

    auto *label = m_window->page(indexOf(u"strati"_qs))->findChild<QLabel *>(u"risultati"_qs);
    QVERIFY(label);
    const QRegularExpressionMatch m = QRegularExpression(u"U = (\\d+,\\d{4}) W/m²K"_qs).match(label->text());
    QVERIFY2(m.hasMatch(), qPrintable(label->text()));
    // Four decimals shown: within half a unit of the last.
    const double shown = QString(m.captured(1)).replace(u',', u'.').toDouble();
    QVERIFY2(qAbs(shown - expected.value(u"Trasmittanza"_qs).toDouble()) <= 0.00005, qPrintable(label->text()));
    QVERIFY(label->text().contains(u"spessore %1 mm"_qs.arg(editor->Thickness())));

    // The archives are open: the family tabs and the group list of the first family are filled.
    auto *families = editor->findChild<lx::widgets::TabStrip *>(u"tabArchivio"_qs);
    QVERIFY(families);
    QVERIFY(families->count() > 0);
    auto *groups = editor->findChild<lx::widgets::ListView *>(u"lvwPagina"_qs);
    QVERIFY(groups);
    QVERIFY(groups->items().rowCount() > 0);

    // An edit recomputes and the label follows.
    const QString before = label->text();
    QVERIFY(editor->editLayerCell(3, u"Spessore"_qs, u"200"_qs));
    QVERIFY(editor->Trasmittanza() < expected.value(u"Trasmittanza"_qs).toDouble());
    QVERIFY(label->text() != before);
}

void tst_LxStudio::chartHasSeriesAndInteraction()
{
    auto *chart = part<LxChart::ulxGrafico>(u"grafico"_qs, u"grafico"_qs);
    QVERIFY(chart);
    QCOMPARE(chart->DataSeriesCount(), 3);
    QTRY_VERIFY(chart->PictureBox()->width() > 400);
    QList<LxChart::tNodePoint> values;
    QList<LxChart::POINTAPI> pixels;
    chart->Series(1)->GetData(values, pixels);
    QCOMPARE(values.size(), 21);
    QCOMPARE(pixels.size(), values.size());
    // The first series is drawn in its colour (0x00BBGGRR) at its middle node.
    const QImage image = chart->hdc()->image();
    const LxChart::POINTAPI mid = pixels.at(10);
    bool found = false;
    for (int dy = -2; dy <= 2 && !found; ++dy)
        for (int dx = -2; dx <= 2 && !found; ++dx)
            found = image.pixelColor(mid.x + dx, mid.y + dy) == QColor(0x00, 0x40, 0xC0);
    QVERIFY2(found, "series 1 not drawn at its node");

    auto *pointer = m_window->page(indexOf(u"grafico"_qs))->findChild<QLabel *>(u"puntatore"_qs);
    QVERIFY(pointer);
    QWidget *box = chart->PictureBox();
    QTest::mouseMove(box, QPoint(mid.x, mid.y));
    QMouseEvent move(QEvent::MouseMove, QPointF(mid.x, mid.y), box->mapToGlobal(QPointF(mid.x, mid.y)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &move);
    QVERIFY2(pointer->text().startsWith(u"Puntatore: spessore 10,0 cm"_qs), qPrintable(pointer->text()));
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(mid.x, mid.y));
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(mid.x, mid.y));
    QVERIFY2(pointer->text().startsWith(u"Curva selezionata: 1 (EPS"_qs), qPrintable(pointer->text()));
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(box->width() - 3, 3));
    QCOMPARE(pointer->text(), u"Nessuna curva selezionata"_qs);
}

void tst_LxStudio::listsFilledFromConfiguration_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("countSql");
    QTest::newRow("material list") << u"lista"_qs << u"SELECT Count(*) FROM Materiali"_qs;
    QTest::newRow("panel grid") << u"griglia"_qs << u"SELECT Count(*) FROM Pannelli"_qs;
}

void tst_LxStudio::listsFilledFromConfiguration()
{
    QFETCH(QString, name);
    QFETCH(QString, countSql);
    auto *view = part<QAbstractItemView>(u"elenchi"_qs, name);
    QVERIFY(view);
    QAbstractItemModelTester tester(view->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    const qint64 expected = count(m_files.configDb, countSql);
    QVERIFY(expected > 0);
    // A grid may show a new-row line after the data rows.
    QVERIFY2(view->model()->rowCount() == expected || view->model()->rowCount() == expected + 1,
             qPrintable(QStringLiteral("%1 rows, %2 records").arg(view->model()->rowCount()).arg(expected)));
    QVERIFY(view->model()->columnCount() > 1);
    QVERIFY(!view->model()->data(view->model()->index(0, 0)).toString().isEmpty()
            || !view->model()->data(view->model()->index(0, 1)).toString().isEmpty());
    if (auto *list = qobject_cast<lx::widgets::ListView *>(view)) {
        // A header click sorts by that column through ListViewSort.
        const int column = list->header()->logicalIndex(1);
        QTest::mouseClick(list->header()->viewport(), Qt::LeftButton, {},
                          QPoint(list->header()->sectionViewportPosition(column) + 5, list->header()->height() / 2));
        QStringList texts;
        for (int r = 0; r < list->model()->rowCount(); ++r)
            texts << list->model()->data(list->model()->index(r, column)).toString();
        QStringList sorted = texts;
        std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        QVERIFY2(texts == sorted || texts == QStringList(sorted.crbegin(), sorted.crend()), qPrintable(texts.join(u" | "_qs)));
    }
}

void tst_LxStudio::treeLoadsNodesWhenOpened()
{
    auto *tree = part<lx::widgets::TreeView>(u"elenchi"_qs, u"albero"_qs);
    QVERIFY(tree);
    QAbstractItemModelTester tester(&tree->nodes(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    lx::widgets::TreeNode *families = tree->nodes().node(u"Famiglie"_qs);
    QVERIFY(families);
    QVERIFY(tree->isExpanded(tree->nodes().indexOf(families)));
    QVERIFY(!families->children.empty());
    // Another family, closed until the user opens it.
    lx::widgets::TreeNode *other = nullptr;
    for (const auto &child : families->children)
        if (child->children.empty() && child->key != u"Famiglia\\1"_qs)
            other = child.get();
    QVERIFY(other);
    const int before = tree->nodes().count();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(tree->nodes().indexOf(other)).center());
    QVERIFY2(tree->nodes().count() > before, qPrintable(other->key));
    QVERIFY(!other->children.empty());
}

void tst_LxStudio::inputControlsWired()
{
    auto *bar = part<LxKit::ulxBar>(u"controlli"_qs, u"barra"_qs);
    QVERIFY(bar);
    QCOMPARE(bar->Buttons(), 4);
    QVERIFY(bar->CommandChecked(2));
    QWidget *page = m_window->page(indexOf(u"controlli"_qs));
    auto *thickness = page->findChild<LxKit::ulxText *>(u"spessore"_qs);
    auto *slide = page->findChild<LxKit::ulxSlide *>(u"temperatura"_qs);
    auto *events = page->findChild<QLabel *>(u"eventi"_qs);
    QVERIFY(thickness && slide && events);
    QCOMPARE(thickness->displayedText(), u"120"_qs);
    QCOMPARE(slide->Value(), 120.0);
    QCOMPARE(page->findChild<LxKit::ulxText *>(u"costo"_qs)->displayedText(), u"1.234,50"_qs);

    auto *edit = thickness->findChild<QLineEdit *>(u"txtText"_qs);
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, u"250"_qs);
    // The gauge's bar moves in hundredths of its range (3 mm here).
    QVERIFY2(qAbs(slide->Value() - 250.0) <= 3.0, qPrintable(QString::number(slide->Value())));
    QVERIFY2(events->text().contains(u"Change di spessore"_qs), qPrintable(events->text()));

    QWidget *button = bar->findChild<QWidget *>(u"picBar3"_qs);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY2(events->text().contains(u"BtnClick"_qs) && events->text().contains(u"verifica"_qs), qPrintable(events->text()));
}

void tst_LxStudio::jobBrowserListsSampleJobs()
{
    auto *browser = part<LxJobsLib::LxGestLav>(u"lavori"_qs, u"gestlav"_qs);
    QVERIFY(browser);
    QCOMPARE(QDir(browser->currentFolder()).canonicalPath(), QDir(m_files.jobsFolder).canonicalPath());
    QStringList jobs, folders;
    for (const auto &item : browser->items()) {
        if (item.job)
            jobs << item.name;
        else if (item.folder)
            folders << item.name;
    }
    // The job files of both types are jobs; the plain file is none.
    QCOMPARE(jobs.size(), 4);
    for (const QString &name : {u"Condominio Aurora"_qs, u"Scuola Media"_qs, u"Villa Rossi"_qs, u"Capannone"_qs})
        QVERIFY2(jobs.filter(name).size() == 1, qPrintable(jobs.join(u", "_qs)));
    QVERIFY(jobs.filter(u"appunti"_qs).isEmpty());
    QVERIFY2(folders.contains(u"Archivio 2023"_qs) && folders.contains(u"Progetto Città Alta"_qs), qPrintable(folders.join(u", "_qs)));
}

void tst_LxStudio::reportWrittenAndOpened()
{
    auto *write = part<QPushButton>(u"relazione"_qs, u"scrivi"_qs);
    QWidget *page = m_window->page(indexOf(u"relazione"_qs));
    auto *open = page->findChild<QPushButton *>(u"apri"_qs);
    auto *state = page->findChild<QLabel *>(u"stato"_qs);
    QVERIFY(write && open && state);
    QVERIFY(!open->isEnabled());
    QTest::mouseClick(write, Qt::LeftButton);
    const QString path = QDir(m_files.outFolder).filePath(u"relazione.rtf"_qs);
    QFile f(path);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(state->text()));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("{\\rtf"));
    QVERIFY(bytes.trimmed().endsWith('}'));
    const qint64 materials = count(m_files.reportDataDb, u"SELECT Count(*) FROM Materiali"_qs);
    QVERIFY2(state->text().contains(u"%1 materiali"_qs.arg(materials)), qPrintable(state->text()));
    QVERIFY(open->isEnabled());

    QTest::mouseClick(open, Qt::LeftButton);
    QCOMPARE(m_launcher.records().size(), 1);
    QCOMPARE(m_launcher.records().first().url, QUrl::fromLocalFile(path));
}

void tst_LxStudio::reportOpenRefusedIsTold()
{
    auto *write = part<QPushButton>(u"relazione"_qs, u"scrivi"_qs);
    QWidget *page = m_window->page(indexOf(u"relazione"_qs));
    QTest::mouseClick(write, Qt::LeftButton);
    m_launcher.setOpenResult(false);
    QTest::mouseClick(page->findChild<QPushButton *>(u"apri"_qs), Qt::LeftButton);
    QVERIFY(page->findChild<QLabel *>(u"stato"_qs)->text().startsWith(u"Nessun programma"_qs));
}

void tst_LxStudio::screenshotsWritten()
{
    const QString dir = QDir(m_work->path()).filePath(u"schermate"_qs);
    const QStringList files = m_window->saveScreenshots(dir);
    QCOMPARE(files.size(), m_window->pageCount());
    for (int i = 0; i < files.size(); ++i) {
        QCOMPARE(QFileInfo(files[i]).fileName(), m_window->pageName(i) + u".png"_qs);
        const QImage image(files[i]);
        QVERIFY2(!image.isNull(), qPrintable(files[i]));
        QCOMPARE(image.size() / image.devicePixelRatio(), m_window->size());
    }
}

void tst_LxStudio::missingSampleDatabase_data()
{
    QTest::addColumn<QString>("missing");
    QTest::newRow("job database") << u"layers.db"_qs;
    QTest::newRow("configuration database") << u"config.db"_qs;
    QTest::newRow("report templates") << u"report_templates.db"_qs;
}

void tst_LxStudio::missingSampleDatabase()
{
    QFETCH(QString, missing);
    QTemporaryDir samples;
    for (const QString &name : {u"layers.db"_qs, u"config.db"_qs, u"report_templates.db"_qs, u"report_data.db"_qs})
        if (name != missing)
            QVERIFY(QFile::copy(QDir(QStringLiteral(LX_SAMPLE_DB_DIR)).filePath(name), QDir(samples.path()).filePath(name)));
    // A working folder already in use keeps what it holds.
    QTemporaryDir work;
    const QString kept = QDir(work.path()).filePath(u"strutture.db"_qs);
    QVERIFY(QFile::copy(QDir(QStringLiteral(LX_SAMPLE_DB_DIR)).filePath(u"layers.db"_qs), kept));
    const QByteArray before = [&] { QFile f(kept); return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(); }();
    try {
        (void)lxstudio::prepareFiles(samples.path(), work.path());
        QFAIL("no error");
    } catch (const lx::Error &e) {
        QCOMPARE(e.Number(), 53);
        QVERIFY2(e.Description().contains(missing), qPrintable(e.Description()));
    }
    QFile f(kept);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    QVERIFY(!QFileInfo::exists(QDir(work.path()).filePath(u"lavori"_qs)));
}

QTEST_MAIN(tst_LxStudio)
#include "tst_lxstudio.moc"
