// Tests of the set-up of configured lists and grids from GridCols: GridSet, ListViewSet,
// SharpGridSet, FieldSqlSel, LVAddCol, SGAddCol and SharpGridComboSet on the sample
// configuration database.
#include "listsfixture.h"

#include "platform/core/collection.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/listview.h"
#include "platform/widgets/twips.h"

#include <QAbstractItemModelTester>
#include <QToolTip>

using namespace Qt::StringLiterals;
using namespace lx::widgets;
using lxtest::raised;

class tst_ListSetup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy)); }
    void init() { m_cfg = std::make_unique<lxtest::ConfigDb>(); }
    void cleanup() { m_cfg.reset(); }

    void gridSetColumns_data();
    void gridSetColumns();
    void gridSetIndexesSkipIconRows();
    void missingConfiguration_data();
    void missingConfiguration();
    void listViewSet_data();
    void listViewSet();
    void listViewSetSortColumnsAtTheRight();
    void listViewSetNullCaptionIsRaised();
    void lvAddCol_data();
    void lvAddCol();
    void sharpGridSet();
    void sharpGridSetVisibilityBeyondAByte();
    void fieldSqlSel_data();
    void fieldSqlSel();
    void sharpGridComboSet();

private:
    std::unique_ptr<lxtest::ConfigDb> m_cfg;
    LxKit::LxCtrl m_lib;
};

void tst_ListSetup::gridSetColumns_data()
{
    QTest::addColumn<int>("find");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("caseMode");
    QTest::addColumn<QString>("format");
    QTest::newRow("Visible 2: visible, locked, upper case") << 0 << u"Codice"_s << true << true << int(gsEdit) << int(gaLeft) << int(gcUpper) << QString();
    QTest::newRow("Visible 1: visible, not locked") << 0 << u"Descrizione"_s << true << false << int(gsEdit) << int(gaLeft) << int(gcNone) << QString();
    QTest::newRow("N: right aligned with its format") << 0 << u"Conduttivita"_s << true << false << int(gsEdit) << int(gaRight) << int(gcNone) << u"0.000"_s;
    QTest::newRow("D: right aligned") << 0 << u"DataAgg"_s << true << false << int(gsEdit) << int(gaRight) << int(gcNone) << u"dd/mm/yyyy"_s;
    QTest::newRow("C: check box, centred") << 0 << u"ObjCheck"_s << true << false << int(gsCheckBox) << int(gaCenter) << int(gcNone) << QString();
    QTest::newRow("E: edit button centred, lower case") << 0 << u"Note"_s << true << false << int(gsEditButton) << int(gaCenter) << int(gcLower) << QString();
    QTest::newRow("B: button centred") << 0 << u"Scheda"_s << true << false << int(gsButton) << int(gaCenter) << int(gcNone) << QString();
    QTest::newRow("L: edit button left, Visible 0 hidden") << 0 << u"Gruppo"_s << false << false << int(gsEditButton) << int(gaLeft) << int(gcNone) << QString();
    QTest::newRow("R: edit button right") << 0 << u"Famiglia"_s << true << false << int(gsEditButton) << int(gaRight) << int(gcNone) << QString();
    QTest::newRow("find 1: ColFind 1 shown, never locked") << 1 << u"Codice"_s << true << false << int(gsEdit) << int(gaLeft) << int(gcUpper) << QString();
    QTest::newRow("find 1: ColFind 0 hidden") << 1 << u"DataAgg"_s << false << false << int(gsEdit) << int(gaRight) << int(gcNone) << u"dd/mm/yyyy"_s;
}

void tst_ListSetup::gridSetColumns()
{
    QFETCH(int, find);
    QFETCH(QString, key);
    QFETCH(bool, visible);
    QFETCH(bool, locked);
    QFETCH(int, style);
    QFETCH(int, alignment);
    QFETCH(int, caseMode);
    QFETCH(QString, format);
    Grid grid;
    QAbstractItemModelTester tester(&grid.grid(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    const auto cols = m_lib.GridSet(grid, u"GrigliaMateriali"_s, m_cfg->db, 120, static_cast<qint16>(find));
    const int index = cols->Item(lx::Variant(key)).toLong();
    const GridColumn &c = grid.grid().column(index);
    QCOMPARE(c.key, key);
    QCOMPARE(c.visible, visible);
    QCOMPARE(c.locked, locked);
    QCOMPARE(c.styleSet, locked ? u"Locked"_s : QString());
    QCOMPARE(c.style, style);
    QCOMPARE(c.captionAlignment, alignment);
    QCOMPARE(c.alignment, alignment);
    QCOMPARE(c.caseMode, caseMode);
    QCOMPARE(c.format, format);
    QCOMPARE(c.dataField, key);  // a bound grid
    QCOMPARE(c.tag.toString(), key);
    QCOMPARE(grid.dataFieldList(), u"Column 0"_s);
    QCOMPARE(grid.grid().styleSet(u"Locked"_s).first, QToolTip::palette().color(QPalette::ToolTipBase));
    QVERIFY(m_cfg->boxes.records().isEmpty());
}

void tst_ListSetup::gridSetIndexesSkipIconRows()
{
    Grid grid;
    const auto cols = m_lib.GridSet(grid, u"GrigliaMateriali"_s, m_cfg->db, 100);
    // The icon row ("i", in lower case) between Descrizione and Conduttivita makes no column.
    QCOMPARE(cols->Count(), 9);
    QCOMPARE(cols->Item(lx::Variant(u"Descrizione"_s)).toLong(), 1);
    QCOMPARE(cols->Item(lx::Variant(u"Conduttivita"_s)).toLong(), 2);
    QVERIFY(!cols->Contains(u"ObjIcon"_s));
    QCOMPARE(grid.grid().column(1).width, 100 * 40);
    // Set-up again replaces the columns.
    (void)m_lib.GridSet(grid, u"ComboFamiglie"_s, m_cfg->db, 100);
    QCOMPARE(grid.grid().columnCount(), 2);
}

void tst_ListSetup::missingConfiguration_data()
{
    QTest::addColumn<QString>("grid");
    QTest::newRow("unknown grid") << u"Nessuna"_s;
    QTest::newRow("apostrophe in the name") << u"Materiali d'autore"_s;
    QTest::newRow("name that would end the literal") << u"x' OR 'a'='a"_s;
    QTest::newRow("name that would comment the rest") << u"Materiali' --"_s;
}

void tst_ListSetup::missingConfiguration()
{
    QFETCH(QString, grid);
    const QStringList expected{u"Errore in lettura dati griglia "_s + grid};
    Grid g;
    QCOMPARE(m_lib.GridSet(g, grid, m_cfg->db, 100)->Count(), 0);
    QCOMPARE(g.grid().columnCount(), 0);
    QCOMPARE(m_cfg->boxTexts(), expected);
    m_cfg->boxes.clear();
    ListView lv;
    QCOMPARE(m_lib.ListViewSet(lv, grid, m_cfg->db, 100), 0);
    QCOMPARE(lv.items().columnCount(), 0);
    QCOMPARE(m_cfg->boxTexts(), expected);
    m_cfg->boxes.clear();
    Grid sg;
    QCOMPARE(m_lib.SharpGridSet(sg, grid, m_cfg->db, 100)->Count(), 0);
    QCOMPARE(m_cfg->boxTexts(), expected);
    m_cfg->boxes.clear();
    // Nothing usable after a failure: no statement head to append a table to.
    QCOMPARE(m_lib.FieldSqlSel(grid, m_cfg->db), QString());
    QCOMPARE(m_cfg->boxTexts(), expected);
}

void tst_ListSetup::listViewSet_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("find");
    QTest::addColumn<int>("total");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QList<int>>("widths");
    // Materiali, find 0: Codice 10, Descrizione 40, (icon row: no column, not counted),
    // Conduttivita 14 (+ _Lambda), Scostamento 12, MassaVol 10, DataAgg 12, Note hidden.
    QTest::newRow("find 0: Visible decides, icon row not counted")
        << u"Materiali"_s << 0 << 15 * (10 + 40 + 14 + 12 + 10 + 12)
        << QStringList{u"Codice"_s, u"Descrizione"_s, u"Lambda"_s, u"_Lambda"_s, u"Scostamento"_s, u"_Scostamento"_s,
                       u"MassaVol"_s, u"_MassaVol"_s, u"DataAgg"_s, u"_DataAgg"_s, u"Note"_s}
        << QList<int>{150, 600, 210, 0, 180, 0, 150, 0, 180, 0, 0};
    QTest::newRow("find 2: ColFind 1 rows get width 0 and are not counted")
        << u"Materiali"_s << 2 << 15 * 14
        << QStringList{u"Codice"_s, u"Descrizione"_s, u"Lambda"_s, u"_Lambda"_s, u"Scostamento"_s, u"_Scostamento"_s,
                       u"MassaVol"_s, u"_MassaVol"_s, u"DataAgg"_s, u"_DataAgg"_s, u"Note"_s}
        << QList<int>{0, 0, 210, 0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("lower-case icon type makes no column either")
        << u"TreeMateriali"_s << 0 << 15 * (5 + 25)
        << QStringList{u"Codice"_s, u"Descrizione"_s} << QList<int>{75, 375};
}

void tst_ListSetup::listViewSet()
{
    QFETCH(QString, grid);
    QFETCH(int, find);
    QFETCH(int, total);
    QFETCH(QStringList, keys);
    QFETCH(QList<int>, widths);
    ListView lv;
    QAbstractItemModelTester tester(&lv.items(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(m_lib.ListViewSet(lv, grid, m_cfg->db, 15, static_cast<qint16>(find)), total);
    QStringList gotKeys;
    QList<int> gotWidths;
    for (int i = 1; i <= lv.items().columnCount(); ++i) {
        gotKeys << lv.items().column(i).key;
        gotWidths << lv.items().column(i).width;
    }
    QCOMPARE(gotKeys, keys);
    QCOMPARE(gotWidths, widths);
}

void tst_ListSetup::listViewSetSortColumnsAtTheRight()
{
    ListView lv;
    (void)m_lib.ListViewSet(lv, u"Materiali"_s, m_cfg->db, 15);
    const ListModel &m = lv.items();
    QStringList byPosition;
    for (int i : m.columnsByPosition())
        byPosition << m.column(i).key;
    QCOMPARE(byPosition, (QStringList{u"Codice"_s, u"Descrizione"_s, u"Lambda"_s, u"Scostamento"_s, u"MassaVol"_s, u"DataAgg"_s,
                                      u"Note"_s, u"_Lambda"_s, u"_Scostamento"_s, u"_MassaVol"_s, u"_DataAgg"_s}));
    QCOMPARE(m.column(m.columnIndex(u"Lambda"_s)).tag, u"N0.000"_s);
    QCOMPARE(m.column(m.columnIndex(u"_Lambda"_s)).tag, u"T00000000000000000000.0000000000"_s);
    QCOMPARE(m.column(m.columnIndex(u"_DataAgg"_s)).tag, u"Tyyyy-mm-dd hh:nn:ss"_s);
    QCOMPARE(m.column(m.columnIndex(u"_DataAgg"_s)).text, u"..."_s);
    QCOMPARE(m.column(m.columnIndex(u"Lambda"_s)).alignment, int(lvwColumnRight));
    QCOMPARE(m.column(m.columnIndex(u"DataAgg"_s)).alignment, int(lvwColumnLeft));
}

void tst_ListSetup::listViewSetNullCaptionIsRaised()
{
    m_cfg->exec(u"INSERT INTO GridCols (Grid, [Order], [Field], ColType, Caption, Width, Visible, ColFind) VALUES ('SenzaTitolo', 1, 'Codice', 'T', NULL, 5, 1, 1)"_s);
    ListView lv;
    const auto e = raised([&] { (void)m_lib.ListViewSet(lv, u"SenzaTitolo"_s, m_cfg->db, 15); });
    QVERIFY(e);
    QCOMPARE(e->Number(), lx::err::InvalidUseOfNull);
    // The data grid takes a Null caption as empty text.
    Grid g;
    QCOMPARE(m_lib.GridSet(g, u"SenzaTitolo"_s, m_cfg->db, 15)->Count(), 1);
    QCOMPARE(g.grid().column(0).caption, QString());
}

void tst_ListSetup::lvAddCol_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("alignment");
    QTest::newRow("N as first column stays left") << QString() << u"N"_s << QStringList{u"K"_s, u"_K"_s} << int(lvwColumnLeft);
    QTest::newRow("N as second column is right aligned") << u"A"_s << u"N"_s << QStringList{u"A"_s, u"K"_s, u"_K"_s} << int(lvwColumnRight);
    QTest::newRow("D gets a sort column, left aligned") << u"A"_s << u"D"_s << QStringList{u"A"_s, u"K"_s, u"_K"_s} << int(lvwColumnLeft);
    QTest::newRow("T gets none") << u"A"_s << u"T"_s << QStringList{u"A"_s, u"K"_s} << int(lvwColumnLeft);
    QTest::newRow("other letters are left aligned text") << u"A"_s << u"Z"_s << QStringList{u"A"_s, u"K"_s} << int(lvwColumnLeft);
}

void tst_ListSetup::lvAddCol()
{
    QFETCH(QString, first);
    QFETCH(QString, type);
    QFETCH(QStringList, keys);
    QFETCH(int, alignment);
    ListView lv;
    if (!first.isEmpty())
        m_lib.LVAddCol(lv, first, first, 1000, u"T"_s);
    m_lib.LVAddCol(lv, u"K"_s, u"Chiave"_s, 1500, type, u"#,##0.00"_s);
    QStringList got;
    for (int i = 1; i <= lv.items().columnCount(); ++i)
        got << lv.items().column(i).key;
    QCOMPARE(got, keys);
    const int k = lv.items().columnIndex(u"K"_s);
    QCOMPARE(lv.items().column(k).alignment, alignment);
    QCOMPARE(lv.items().column(k).tag, type + u"#,##0.00"_s);
    QCOMPARE(lv.items().column(k).width, 1500);
    QCOMPARE(raised([&] { m_lib.LVAddCol(lv, u"k"_s, u"x"_s, 10, u"T"_s); }).value_or(lx::Error(0)).Number(), ErrKeyNotUnique);
}

void tst_ListSetup::sharpGridSet()
{
    Grid grid;
    QAbstractItemModelTester tester(&grid.grid(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    const auto cols = m_lib.SharpGridSet(grid, u"Pannelli"_s, m_cfg->db, 15);
    QCOMPARE(cols->Count(), 7);
    QVERIFY(grid.sortOnHeaderClick());
    const GridModel &m = grid.grid();
    const GridColumn &code = m.column(cols->Item(lx::Variant(u"Codice"_s)).toLong());
    QVERIFY(code.locked);
    QCOMPARE(code.backColor, QToolTip::palette().color(QPalette::ToolTipBase));
    QCOMPARE(code.captionAlignment, int(gaCenter));
    const GridColumn &thick = m.column(cols->Item(lx::Variant(u"Spessore"_s)).toLong());
    QCOMPARE(thick.dataType, int(gdtDecimal));
    QCOMPARE(thick.alignment, int(gaRight));
    QCOMPARE(thick.format, u"0.0"_s);
    QCOMPARE(thick.width, 15 * 10);
    QVERIFY(!thick.locked);
    QCOMPARE(thick.backColor, QPalette().color(QPalette::Base));
    QCOMPARE(m.column(cols->Item(lx::Variant(u"Tipo"_s)).toLong()).dataType, int(gdtText));
    // Find level 2: ColFind 2 locks, ColFind 0 hides.
    const auto search = m_lib.SharpGridSet(grid, u"Pannelli"_s, m_cfg->db, 15, 2);
    QVERIFY(m.column(search->Item(lx::Variant(u"Codice"_s)).toLong()).locked);
    QVERIFY(!m.column(search->Item(lx::Variant(u"PassoMin"_s)).toLong()).visible);
    // Icon rows make a text column in this grid.
    const auto tree = m_lib.SharpGridSet(grid, u"TreeMateriali"_s, m_cfg->db, 15);
    QCOMPARE(tree->Count(), 3);
    QCOMPARE(m.column(2).key, u"ObjIcon"_s);
}

void tst_ListSetup::sharpGridSetVisibilityBeyondAByte()
{
    m_cfg->exec(u"INSERT INTO GridCols (Grid, [Order], [Field], ColType, Caption, Width, Visible, ColFind) VALUES ('Larga', 1, 'Codice', 'T', 'C', 5, 300, 1)"_s);
    Grid grid;
    const auto e = raised([&] { (void)m_lib.SharpGridSet(grid, u"Larga"_s, m_cfg->db, 15); });
    QVERIFY(e);
    QCOMPARE(e->Number(), lx::err::Overflow);
}

void tst_ListSetup::fieldSqlSel_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("expected");
    QTest::newRow("table prefix and alias")
        << u"Materiali"_s
        << u"SELECT Materiali.Codice,Materiali.Descrizione,Materiali.ObjIcon,Materiali.Conduttivita AS Lambda,"
           "Materiali.Scostamento,Materiali.MassaVol,Materiali.DataAgg,Materiali.Note FROM "_s;
    QTest::newRow("table on one row, alias on the other") << u"Esempio"_s << u"SELECT Materiali.Codice,Descr AS Nome FROM "_s;
}

void tst_ListSetup::fieldSqlSel()
{
    QFETCH(QString, grid);
    QFETCH(QString, expected);
    m_cfg->exec(u"INSERT INTO GridCols (Grid, [Order], [Table], [Field], ColType, Caption, Width, Visible, ColFind) VALUES ('Esempio', 1, 'Materiali', 'Codice', 'T', 'C', 5, 1, 1)"_s);
    m_cfg->exec(u"INSERT INTO GridCols (Grid, [Order], [Field], Alias, ColType, Caption, Width, Visible, ColFind) VALUES ('Esempio', 2, 'Descr', 'Nome', 'T', 'D', 5, 1, 1)"_s);
    const QString sql = m_lib.FieldSqlSel(grid, m_cfg->db);
    QCOMPARE(sql, expected);
    if (grid == u"Materiali"_s) {
        // The statement runs: the field list and the table make a working SELECT.
        auto rs = m_cfg->db->OpenRecordset(sql + u"Materiali WHERE Codice='1101'"_s);
        QCOMPARE(rs->Fields(u"Lambda"_s).Value().toDouble(), 0.58);
    }
}

void tst_ListSetup::sharpGridComboSet()
{
    Grid grid;
    (void)m_lib.SharpGridSet(grid, u"Pannelli"_s, m_cfg->db, 15);
    m_lib.SharpGridComboSet(grid, u"Tipo"_s);
    QVERIFY(grid.grid().column(grid.grid().columnIndex(u"Tipo"_s)).dropDown);
    QCOMPARE(raised([&] { m_lib.SharpGridComboSet(grid, u"Nessuna"_s); }).value_or(lx::Error(0)).Number(), ErrElementNotFound);
}

QTEST_MAIN(tst_ListSetup)
#include "tst_listsetup.moc"
