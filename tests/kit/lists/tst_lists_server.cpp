// The configured lists, grids and trees on a PostgreSQL server: the sample configuration database
// built on the server with `lxkit db CONNECT --run` (the script the build runs on the sample file),
// then each list, grid and tree loaded once from the file and once from the server; the controls
// must hold the same columns, items, cells, values, icons, checks and nodes.
#include "listsfixture.h"
#include "../../pg/pgserver.h"
#include "../../pg/servertables.h"

#include "platform/core/collection.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/imagelist.h"
#include "platform/widgets/listview.h"
#include "platform/widgets/treeview.h"

#include <QAbstractItemModelTester>
#include <QProcess>
#include <QRegularExpression>

using namespace Qt::StringLiterals;
using namespace lx::widgets;

namespace {

const QString ConfigScript = QStringLiteral(LX_SQL_DIR "/config.sql");


// A value as its type code and text (Null, objects and arrays have none).
QString variantText(const lx::Variant &v)
{
    const QString text = v.isNull() ? u"Null"_s : v.isObject() || v.isArray() ? u"?"_s : lxtest::visible(v.toString());
    return QString::number(int(v.type())) + u':' + text;
}

QStringList listDump(const ListView &lv)
{
    const ListModel &m = lv.items();
    QStringList out;
    for (int c = 1; c <= m.columnCount(); ++c) {
        const ColumnHeader &h = m.column(c);
        out << u"column %1: key=%2 text=%3 width=%4 align=%5 tag=%6 pos=%7 icon=%8"_s.arg(c).arg(h.key, h.text).arg(h.width).arg(h.alignment).arg(h.tag).arg(h.position).arg(h.icon);
    }
    for (int i = 1; i <= m.itemCount(); ++i) {
        const ListItem &it = m.item(i);
        QStringList cells;
        for (int c = 1; c <= m.columnCount(); ++c)
            cells << lxtest::visible(m.cellText(i, c));
        out << u"item %1: key=%2 icon=%3 small=%4 checked=%5 subicons=%6 cells=%7"_s.arg(i).arg(lxtest::visible(it.key), it.icon, it.smallIcon).arg(it.checked).arg(it.subIcons.join(u','), cells.join(u'|'));
    }
    return out;
}

QStringList gridDump(const Grid &grid)
{
    const GridModel &m = grid.grid();
    QStringList out;
    for (int c = 0; c < m.columnCount(); ++c) {
        const GridColumn &col = m.column(c);
        QStringList values;
        for (const GridValueItem &v : col.valueList)
            values << variantText(v.value) + u'=' + lxtest::visible(v.display);
        out << u"column %1: key=%2 caption=%3 tag=%4 width=%5 field=%6 visible=%7 locked=%8 style=%9"_s.arg(c).arg(col.key, col.caption, variantText(col.tag)).arg(col.width).arg(col.dataField).arg(col.visible).arg(col.locked).arg(col.style)
            + u" align=%1/%2 case=%3 format=%4 type=%5 dropdown=%6 values=%7"_s.arg(col.alignment).arg(col.captionAlignment).arg(col.caseMode).arg(col.format).arg(col.dataType).arg(col.dropDown).arg(values.join(u';'));
    }
    for (int r = 0; r < m.dataRowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m.columnCount(); ++c)
            cells << variantText(m.cell(r, c)) + u" \""_s + lxtest::visible(m.cellText(r, c)) + u"\" pic="_s + m.cellPicture(r, c);
        out << u"row %1 key=%2: %3"_s.arg(r).arg(m.rowKey(r)).arg(cells.join(u" | "_s));
    }
    out << u"current %1,%2"_s.arg(grid.currentRow()).arg(grid.currentColumn());
    return out;
}

void treeDump(const TreeNode &n, int depth, QStringList &out)
{
    out << QString(depth * 2, u' ') + u"%1 \"%2\" image=%3 bold=%4 expanded=%5"_s.arg(lxtest::visible(n.key), lxtest::visible(n.text), n.image).arg(n.bold).arg(n.expanded);
    for (const auto &c : n.children)
        treeDump(*c, depth + 1, out);
}

QStringList treeDump(const TreeView &tree)
{
    QStringList out;
    for (const auto &r : tree.nodes().roots())
        treeDump(*r, 0, out);
    if (const TreeNode *sel = tree.selectedItem())
        out << u"selected "_s + sel->key;
    return out;
}

// Compares the dumps line by line and names the first line that differs.
bool sameDump(const QStringList &file, const QStringList &server, QString *why)
{
    for (qsizetype i = 0; i < std::min(file.size(), server.size()); ++i) {
        if (file.at(i) != server.at(i)) {
            *why = u"line %1 differs:\n  file:   %2\n  server: %3"_s.arg(i).arg(file.at(i), server.at(i));
            return false;
        }
    }
    if (file.size() != server.size()) {
        *why = u"file gives %1 lines, server %2"_s.arg(file.size()).arg(server.size());
        return false;
    }
    return true;
}

std::unique_ptr<ImageList> sampleIcons()
{
    auto list = std::make_unique<ImageList>();
    list->addFolder(u":/lx/lists/icons"_s);
    return list;
}

} // namespace

#define COMPARE_DUMPS(file, server)                                                                \
    do {                                                                                           \
        const QStringList f_ = (file);                                                             \
        const QStringList s_ = (server);                                                           \
        QVERIFY2(f_.size() > 1, "nothing was loaded from the file");                               \
        QString why_;                                                                              \
        QVERIFY2(sameDump(f_, s_, &why_), qPrintable(why_));                                       \
    } while (false)

class tst_ListsServer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init() { m_cfg = std::make_unique<lxtest::ConfigDb>(); }
    void cleanup();

    void serverHoldsTheSampleRows_data();
    void serverHoldsTheSampleRows();
    void listView_data();
    void listView();
    void grid_data();
    void grid();
    void tree_data();
    void tree();

private:
    // The configured control loaded from db; boxes: the message boxes it raised.
    QStringList loadList(const LxKit::DbPtr &db, QStringList &boxes);
    QStringList loadGrid(const LxKit::DbPtr &db, QStringList &boxes);
    QStringList loadTree(const LxKit::DbPtr &db, QStringList &boxes);

    std::unique_ptr<lxtest::ConfigDb> m_cfg;
    QStringList m_tables;
    LxKit::DbPtr m_server;
};

void tst_ListsServer::initTestCase()
{
    lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy));
    LX_REQUIRE_PG(server);
    // A schema of the suite's own: the sample's table names are common to other suites that
    // use the same server database.
    const QString connect = server + (server.endsWith(u';') ? u""_s : u";"_s)
        + lx::db::connectAttribute(u"SCHEMA"_s, u"lx_lists_server"_s) + u';';
    m_tables = lxtest::scriptTables({ConfigScript});
    QVERIFY2(m_tables.size() >= 5, qPrintable(ConfigScript));

    auto ws = lx::db::Engine::instance().CreateWorkspace(u"server"_s, QString(), QString(), lx::db::dbUseODBC);
    {
        // A clean start: the tables of an earlier run (or of another suite's sample) go first.
        auto db = ws->OpenConnection(QString(), 0, false, connect);
        lxtest::dropTables(db, m_tables);
        db->Close();
    }

    // The server is built as the build makes the sample file: lxkit runs the same script.
    QProcess lxkit;
    lxkit.setProcessChannelMode(QProcess::MergedChannels);
    lxkit.start(QStringLiteral(LX_LXKIT), {u"db"_s, connect, u"--run"_s, ConfigScript});
    QVERIFY2(lxkit.waitForFinished(120000), qPrintable(lxkit.errorString()));
    const QString output = QString::fromUtf8(lxkit.readAll());
    QVERIFY2(lxkit.exitStatus() == QProcess::NormalExit && lxkit.exitCode() == 0,
             qPrintable(u"lxkit db --run config.sql failed (%1): %2"_s.arg(lxkit.exitCode()).arg(output)));
    // Opened after lxkit made the tables: a connection keeps the table list it first read.
    m_server = ws->OpenConnection(QString(), 0, false, connect);
    QVERIFY(m_server);
    const QStringList present = m_server->tableNames();
    for (const QString &t : std::as_const(m_tables))
        QVERIFY2(present.contains(t, Qt::CaseInsensitive), qPrintable(t));
}

void tst_ListsServer::cleanupTestCase()
{
    if (m_server) {
        lxtest::dropTables(m_server, m_tables);
        m_server->Close();
        m_server.reset();
    }
}

void tst_ListsServer::cleanup()
{
    m_cfg.reset();
}

void tst_ListsServer::serverHoldsTheSampleRows_data()
{
    QTest::addColumn<QString>("table");
    for (const QString &t : lxtest::scriptTables({ConfigScript}))
        QTest::newRow(qPrintable(t)) << t;
}

void tst_ListsServer::serverHoldsTheSampleRows()
{
    QFETCH(QString, table);
    // Every row and value of the table, in a full order of its columns, from both databases.
    const auto dump = [&](const LxKit::DbPtr &db) {
        auto probe = db->OpenRecordset(u"SELECT * FROM ["_s + table + u"]"_s);
        QStringList order;
        for (int i = 1; i <= probe->FieldCount(); ++i)
            order << QString::number(i);
        auto rs = db->OpenRecordset(u"SELECT * FROM ["_s + table + u"] ORDER BY "_s + order.join(u", "_s));
        QStringList out;
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList row;
            for (int i = 0; i < rs->FieldCount(); ++i)
                row << rs->Fields(i).Name() + u'=' + variantText(rs->Fields(i).Value());
            out << row.join(u" | "_s);
        }
        return out;
    };
    COMPARE_DUMPS(dump(m_cfg->db), dump(m_server));
}

void tst_ListsServer::listView_data()
{
    QTest::addColumn<QString>("config");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<qint16>("keys");
    QTest::addColumn<bool>("checkboxes");
    QTest::newRow("materials: numbers, dates, Nulls, line breaks, icons and checks")
        << u"Materiali"_s << u"SELECT *, Conduttivita AS Lambda FROM Materiali ORDER BY Codice"_s << u"Materiale"_s << u"M"_s << qint16(1) << true;
    QTest::newRow("price list: duplicate codes keyed with the supplier's apostrophe")
        << u"Listino"_s << u"SELECT * FROM Listino ORDER BY Codice, Fornitore"_s << QString() << u"L"_s << qint16(1) << false;
    QTest::newRow("materials of one family under a condition on a number and a text")
        << u"Materiali"_s << u"SELECT *, Conduttivita AS Lambda FROM Materiali WHERE Famiglia = 3 AND Descrizione LIKE '*a*' ORDER BY Conduttivita DESC, Codice"_s
        << u"Materiale"_s << u"M"_s << qint16(0) << false;
}

QStringList tst_ListsServer::loadList(const LxKit::DbPtr &db, QStringList &boxes)
{
    QFETCH(QString, config);
    QFETCH(QString, sql);
    QFETCH(QString, icon);
    QFETCH(QString, prefix);
    QFETCH(qint16, keys);
    QFETCH(bool, checkboxes);
    LxKit::LxCtrl lib;
    ListView lv;
    QAbstractItemModelTester tester(&lv.items(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    auto icons = sampleIcons();
    lv.items().setIcons(icons.get());
    lv.items().setSmallIcons(icons.get());
    lv.items().setCheckboxes(checkboxes);
    const int before = m_cfg->boxes.records().size();
    QStringList out{u"width %1"_s.arg(lib.ListViewSet(lv, config, db, 15))};
    lib.ListViewLoad(lv, sql, db, icon, prefix, keys);
    out << listDump(lv);
    boxes = m_cfg->boxTexts().mid(before);
    return out;
}

void tst_ListsServer::listView()
{
    QStringList fileBoxes;
    QStringList serverBoxes;
    const QStringList file = loadList(m_cfg->db, fileBoxes);
    const QStringList server = loadList(m_server, serverBoxes);
    QVERIFY2(fileBoxes.isEmpty(), qPrintable(fileBoxes.join(u'\n')));
    QVERIFY2(serverBoxes.isEmpty(), qPrintable(serverBoxes.join(u'\n')));
    COMPARE_DUMPS(file, server);
}

void tst_ListsServer::grid_data()
{
    QTest::addColumn<QString>("config");
    QTest::addColumn<bool>("sharp");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("icon");
    QTest::newRow("materials data grid: tabs and line breaks in cells, a constant column")
        << u"GrigliaMateriali"_s << false
        << u"SELECT Codice, Descrizione, Conduttivita, DataAgg, ObjCheck, Note, '' AS Scheda, Gruppo, Famiglia FROM Materiali ORDER BY Codice"_s << QString();
    QTest::newRow("panels grid: icons in the first column, current cell")
        << u"Pannelli"_s << true << u"SELECT * FROM Pannelli ORDER BY Codice"_s << u"Nota"_s;
    QTest::newRow("families combo grid")
        << u"ComboFamiglie"_s << false << u"SELECT * FROM Famiglie ORDER BY DESCR"_s << QString();
}

QStringList tst_ListsServer::loadGrid(const LxKit::DbPtr &db, QStringList &boxes)
{
    QFETCH(QString, config);
    QFETCH(bool, sharp);
    QFETCH(QString, sql);
    QFETCH(QString, icon);
    LxKit::LxCtrl lib;
    Grid grid;
    QAbstractItemModelTester tester(&grid.grid(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    auto icons = sampleIcons();
    const int before = m_cfg->boxes.records().size();
    const auto cols = sharp ? lib.SharpGridSet(grid, config, db, 15) : lib.GridSet(grid, config, db, 15);
    QStringList out;
    for (int i = 1; cols && i <= cols->Count(); ++i)
        out << u"index "_s + variantText(cols->Item(lx::Variant(std::int32_t(i))));
    if (sharp)
        lib.SharpGridLoad(grid, sql, db, icon, icons.get());
    else
        lib.GridLoad(grid, sql, db);
    out << gridDump(grid);
    boxes = m_cfg->boxTexts().mid(before);
    return out;
}

void tst_ListsServer::grid()
{
    QStringList fileBoxes;
    QStringList serverBoxes;
    const QStringList file = loadGrid(m_cfg->db, fileBoxes);
    const QStringList server = loadGrid(m_server, serverBoxes);
    QVERIFY2(fileBoxes.isEmpty(), qPrintable(fileBoxes.join(u'\n')));
    QVERIFY2(serverBoxes.isEmpty(), qPrintable(serverBoxes.join(u'\n')));
    COMPARE_DUMPS(file, server);
}

void tst_ListsServer::tree_data()
{
    // Nodes opened in turn after the root (each "key@level"), then the whole tree compared.
    QTest::addColumn<qint16>("rootLevel");
    QTest::addColumn<QStringList>("open");
    QTest::newRow("root at level 0") << qint16(0) << QStringList{};
    QTest::newRow("root at level 127 shows every lettered node") << qint16(127) << QStringList{};
    QTest::newRow("families, groups of family 1 and materials of group 11")
        << qint16(0) << QStringList{u"Famiglie@0"_s, u"Famiglia\\1@0"_s, u"1>Gruppo\\11@0"_s};
    QTest::newRow("a record's ObjIcon replaces the level's image")
        << qint16(0) << QStringList{u"Famiglie@0"_s, u"Famiglia\\3@0"_s, u"3>Gruppo\\34@0"_s};
    QTest::newRow("data rows by user level") << qint16(0) << QStringList{u"Famiglie@66"_s};
}

QStringList tst_ListsServer::loadTree(const LxKit::DbPtr &db, QStringList &boxes)
{
    QFETCH(qint16, rootLevel);
    QFETCH(QStringList, open);
    LxKit::LxCtrl lib;
    TreeView tree;
    QAbstractItemModelTester tester(&tree.nodes(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The data levels come from the same database as the configuration.
    connect(&lib, &LxKit::LxCtrl::OnTreeViewConn, this, [db](const lx::Variant &, LxKit::DbPtr &con) { con = db; });
    const int before = m_cfg->boxes.records().size();
    lib.TreeViewRootLoad(tree, u"Catalogo dei materiali"_s, u"Catalogo"_s, db, u"Job"_s, u"\\"_s, rootLevel);
    for (const QString &step : open) {
        tree.setSelectedItem(step.section(u'@', 0, 0));
        lib.TreeViewNodeLoad(tree, db, u"\\"_s, static_cast<qint16>(step.section(u'@', 1).toInt()));
    }
    boxes = m_cfg->boxTexts().mid(before);
    return treeDump(tree);
}

void tst_ListsServer::tree()
{
    QStringList fileBoxes;
    QStringList serverBoxes;
    const QStringList file = loadTree(m_cfg->db, fileBoxes);
    const QStringList server = loadTree(m_server, serverBoxes);
    QVERIFY2(fileBoxes.isEmpty(), qPrintable(fileBoxes.join(u'\n')));
    QVERIFY2(serverBoxes.isEmpty(), qPrintable(serverBoxes.join(u'\n')));
    COMPARE_DUMPS(file, server);
}

QTEST_MAIN(tst_ListsServer)
#include "tst_lists_server.moc"
