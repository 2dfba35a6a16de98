// Tests of loading and reading configured lists and grids: ListViewLoad/LVAddRow with keys,
// icons, check marks, the host's icon event and hidden sort texts; sorting and selection; the
// IN lists of selected rows; GridLoad, SGAddRow, SharpGridLoad and the grid helpers; the cell
// readers; and the report-and-ask handling of loading failures.
#include "listsfixture.h"

#include "platform/core/collection.h"
#include "platform/core/format.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/imagelist.h"
#include "platform/widgets/listview.h"
#include "platform/widgets/twips.h"

#include <QAbstractItemModelTester>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace lx::widgets;
using lx::host::Answer;
using lxtest::raised;

Q_DECLARE_METATYPE(lx::Variant)

namespace {

const QString MaterialsSql = QStringLiteral("SELECT *, Conduttivita AS Lambda FROM Materiali ORDER BY Codice");

std::unique_ptr<ImageList> sampleIcons()
{
    auto list = std::make_unique<ImageList>();
    list->addFolder(u":/lx/lists/icons"_s);
    return list;
}

} // namespace

class tst_ListLoad : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy)); }
    void init() { m_cfg = std::make_unique<lxtest::ConfigDb>(); }
    void cleanup() { m_cfg.reset(); }

    void listViewLoadCells_data();
    void listViewLoadCells();
    void listViewLoadKeysIconsChecks();
    void iconEventSeesTheItemKey();
    void duplicateKeys_data();
    void duplicateKeys();
    void badQueryShowsTheEngineMessage();
    void numberSortText_data();
    void numberSortText();
    void listViewSort_data();
    void listViewSort();
    void selectedItem();
    void listViewSqlSel_data();
    void listViewSqlSel();
    void getCell();
    void gridLoadKeepsTabsAndLineBreaksInTheirCells();
    void sgAddRowFromACollection();
    void sharpGridLoadIcons_data();
    void sharpGridLoadIcons();
    void sharpGridSelection();
    void sharpGridNumeric_data();
    void sharpGridNumeric();
    void sgDecimalReadsLocaleNumbers_data();
    void sgDecimalReadsLocaleNumbers();
    void gridCellTxt();
    void comboLoad();

private:
    void loadMaterials(ListView &lv, const QString &prefix = u"M"_s, qint16 keys = 0);
    std::unique_ptr<lxtest::ConfigDb> m_cfg;
    LxKit::LxCtrl m_lib;
};

void tst_ListLoad::loadMaterials(ListView &lv, const QString &prefix, qint16 keys)
{
    (void)m_lib.ListViewSet(lv, u"Materiali"_s, m_cfg->db, 15);
    m_lib.ListViewLoad(lv, MaterialsSql, m_cfg->db, u"Materiale"_s, prefix, keys);
}

void tst_ListLoad::listViewLoadCells_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("expected");
    QTest::newRow("number with its format, Italian comma") << u"1101"_s << u"Lambda"_s << u"0,580"_s;
    QTest::newRow("grouping of the format") << u"1101"_s << u"MassaVol"_s << u"1.800"_s;
    QTest::newRow("negative number") << u"1103"_s << u"Scostamento"_s << u"-0,038"_s;
    QTest::newRow("date with its format") << u"1101"_s << u"DataAgg"_s << u"12/03/2024"_s;
    QTest::newRow("Null date gives a blank") << u"1201"_s << u"DataAgg"_s << u" "_s;
    QTest::newRow("CR LF becomes one blank") << u"1103"_s << u"Note"_s << u"Prima riga seconda riga"_s;
    QTest::newRow("LF becomes a blank") << u"1104"_s << u"Note"_s << u"Riga con a capo solo LF"_s;
    QTest::newRow("apostrophe kept") << u"1101"_s << u"Note"_s << u"Riferimento per l'intonaco esterno"_s;
    QTest::newRow("tab kept in the cell") << u"1102"_s << u"Note"_s << u"Faccia a vista:\tposa a una testa"_s;
    QTest::newRow("Null text gives a blank") << u"1201"_s << u"Note"_s << u" "_s;
    QTest::newRow("hidden number sort text") << u"1101"_s << u"_Lambda"_s << u"00000000000000000000.5800000000"_s;
    QTest::newRow("hidden sort text of a negative number") << u"1103"_s << u"_Scostamento"_s << u"-99999999999999999999.9619999999"_s;
    QTest::newRow("hidden date sort text") << u"1101"_s << u"_DataAgg"_s << u"2024-03-12 00:00:00"_s;
    QTest::newRow("hidden sort text of Null") << u"1201"_s << u"_DataAgg"_s << u" "_s;
}

void tst_ListLoad::listViewLoadCells()
{
    QFETCH(QString, code);
    QFETCH(QString, column);
    QFETCH(QString, expected);
    ListView lv;
    QAbstractItemModelTester tester(&lv.items(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    loadMaterials(lv);
    const ListModel &m = lv.items();
    QCOMPARE(m.itemCount(), 98);
    const int item = m.itemIndex(u"M"_s + code);
    QVERIFY(item > 0);
    QCOMPARE(lxtest::visible(m.cellText(item, m.columnIndex(column))), lxtest::visible(expected));
    QVERIFY(m_cfg->boxes.records().isEmpty());
}

void tst_ListLoad::listViewLoadKeysIconsChecks()
{
    ListView lv;
    auto icons = sampleIcons();
    lv.items().setIcons(icons.get());
    lv.items().setSmallIcons(icons.get());
    lv.items().setCheckboxes(true);
    loadMaterials(lv, u"M"_s, 1);
    const ListModel &m = lv.items();
    // Key: prefix + text + separator + the next data column's text.
    const int brick = m.itemIndex(u"M1101\\Mattone pieno in laterizio (1800 kg/m³)"_s);
    QVERIFY(brick > 0);
    QCOMPARE(m.item(brick).text, u"1101"_s);
    // An empty ObjIcon falls back to the default icon; a non-empty one is used.
    QCOMPARE(m.item(brick).smallIcon, u"Materiale"_s);
    int panels = 0;
    for (int i = 1; i <= m.itemCount(); ++i) {
        if (m.item(i).text.startsWith(u"34"_s)) {
            QCOMPARE(m.item(i).icon, u"Pannello"_s);
            ++panels;
        }
    }
    QVERIFY(panels > 0);
    QVERIFY(m.item(brick).checked);
    QVERIFY(!lv.items().sorted());
}

void tst_ListLoad::iconEventSeesTheItemKey()
{
    ListView lv;
    auto icons = sampleIcons();
    lv.items().setIcons(icons.get());
    lv.items().setSmallIcons(icons.get());
    (void)m_lib.ListViewSet(lv, u"Materiali"_s, m_cfg->db, 15);
    QStringList seen;
    connect(&m_lib, &LxKit::LxCtrl::OnListViewIcon, this,
            [&](LxKit::RsPtr &rec, const QString &itemKey, const QString &colKey, lx::Variant &cell, QString &icon) {
                QVERIFY(rec);
                seen << itemKey + u"|"_s + colKey;
                if (colKey == u"Lambda"_s && rec->Fields(u"Conduttivita"_s).Value().toDouble() < 0.1) {
                    icon = u"Su"_s;
                    cell = lx::Variant(cell.toString() + u" (isolante)"_s);
                }
            });
    m_lib.ListViewLoad(lv, u"SELECT * FROM Materiali WHERE Codice IN ('1101','3101') ORDER BY Codice"_s, m_cfg->db,
                       u"Materiale"_s, u"M"_s, 1);
    // The item key is built before the event: the handler sees it, not the bare prefix.
    QVERIFY(seen.contains(u"M1101\\Mattone pieno in laterizio (1800 kg/m³)|Lambda"_s));
    // Hidden sort columns (width 0) raise no event; neither does a column whose record has K+"Icon".
    QVERIFY(std::none_of(seen.cbegin(), seen.cend(), [](const QString &s) { return s.contains(u"|_"_s) || s.endsWith(u"|Note"_s); }));
    const ListModel &m = lv.items();
    const int insulation = m.itemIndex(u"M3101\\"_s + m_cfg->db->OpenRecordset(u"SELECT Descrizione FROM Materiali WHERE Codice='3101'"_s)->Fields(0).Value().toString());
    QVERIFY(insulation > 0);
    QVERIFY(m.cellText(insulation, m.columnIndex(u"Lambda"_s)).endsWith(u" (isolante)"_s));
    QCOMPARE(m.item(insulation).subIcons.at(m.columnIndex(u"Lambda"_s) - 2), u"Su"_s);
}

void tst_ListLoad::duplicateKeys_data()
{
    QTest::addColumn<qint16>("keys");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<int>("error");
    QTest::newRow("code and supplier: unique") << qint16(1) << QList<Answer>{} << 5 << 0 << 0;
    QTest::newRow("code alone: Ignore keeps the item without key") << qint16(0) << QList<Answer>{Answer::Ignore, Answer::Ignore} << 5 << 2 << 0;
    QTest::newRow("code alone: Abort fails with the key error") << qint16(0) << QList<Answer>{Answer::Abort} << 2 << 1 << ErrKeyNotUnique;
}

void tst_ListLoad::duplicateKeys()
{
    QFETCH(qint16, keys);
    QFETCH(QList<Answer>, answers);
    QFETCH(int, items);
    QFETCH(int, boxes);
    QFETCH(int, error);
    for (Answer a : answers)
        m_cfg->boxes.addAnswer(a);
    ListView lv;
    (void)m_lib.ListViewSet(lv, u"Listino"_s, m_cfg->db, 15);
    const auto e = raised([&] {
        m_lib.ListViewLoad(lv, u"SELECT * FROM Listino ORDER BY Codice, Fornitore"_s, m_cfg->db, QString(), u"L"_s, keys);
    });
    QCOMPARE(e ? e->Number() : 0, error);
    QCOMPARE(lv.items().itemCount(), items);
    QCOMPARE(m_cfg->boxes.records().size(), boxes);
    if (boxes > 0)
        QVERIFY(m_cfg->boxes.records().first().request.text.contains(u"LVADDROW - COL:"_s));
    if (keys == 1)
        QCOMPARE(lv.items().itemIndex(u"L1101\\L'Edile S.r.l."_s), 2);
}

void tst_ListLoad::badQueryShowsTheEngineMessage()
{
    ListView lv;
    (void)m_lib.ListViewSet(lv, u"Materiali"_s, m_cfg->db, 15);
    m_lib.ListViewLoad(lv, u"SELECT * FROM Inesistente"_s, m_cfg->db, QString(), u"M"_s);
    QCOMPARE(lv.items().itemCount(), 0);
    QCOMPARE(m_cfg->boxes.records().size(), 1);
    QVERIFY(m_cfg->boxes.records().first().request.text.contains(u"SELECT * FROM Inesistente"_s));
}

void tst_ListLoad::numberSortText_data()
{
    QTest::addColumn<QList<double>>("ascending");
    QTest::newRow("nine before ten") << QList<double>{9, 10, 100};
    QTest::newRow("negatives before zero, by value") << QList<double>{-10, -2, -0.5, 0, 0.25, 3};
    QTest::newRow("decimals") << QList<double>{-1.25, -1.2, 1.2, 1.25};
}

void tst_ListLoad::numberSortText()
{
    QFETCH(QList<double>, ascending);
    // Through the list: load the numbers shuffled, sort by the header, read the order back.
    ListView lv;
    m_lib.LVAddCol(lv, u"Chiave"_s, u"Chiave"_s, 1000, u"T"_s);
    m_lib.LVAddCol(lv, u"Valore"_s, u"Valore"_s, 1000, u"N"_s, u"0.00"_s);
    QList<double> shuffled = ascending;
    std::reverse(shuffled.begin(), shuffled.end());
    std::rotate(shuffled.begin(), shuffled.begin() + 1, shuffled.end());
    for (double v : shuffled) {
        auto rec = std::make_shared<lx::Collection>();
        rec->Add(lx::Variant(u"k"_s + QString::number(v)), u"Chiave"_s);
        rec->Add(lx::Variant(v), u"Valore"_s);
        m_lib.LVAddRow(lv, lx::Variant::object(rec));
    }
    m_lib.ListViewSort(lv, 2);
    QList<double> got;
    for (int i = 1; i <= lv.items().itemCount(); ++i)
        got << lv.items().item(i).text.mid(1).toDouble();
    QCOMPARE(got, ascending);
}

void tst_ListLoad::listViewSort_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("sortKey");
    QTest::newRow("number column sorts by its hidden column") << u"Lambda"_s << u"_Lambda"_s;
    QTest::newRow("negative numbers") << u"Scostamento"_s << u"_Scostamento"_s;
    QTest::newRow("date column sorts by date, not by its dd/mm/yyyy text") << u"DataAgg"_s << u"_DataAgg"_s;
    QTest::newRow("text column sorts by itself") << u"Descrizione"_s << u"Descrizione"_s;
}

void tst_ListLoad::listViewSort()
{
    QFETCH(QString, column);
    QFETCH(QString, sortKey);
    ListView lv;
    QAbstractItemModelTester tester(&lv.items(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    auto icons = sampleIcons();
    lv.items().setColumnHeaderIcons(icons.get());
    loadMaterials(lv);
    ListModel &m = lv.items();
    const int header = m.columnIndex(column);
    m_lib.ListViewSort(lv, header);
    QVERIFY(m.sorted());
    QCOMPARE(m.sortKey(), m.columnIndex(sortKey) - 1);
    QCOMPARE(m.sortOrder(), int(lvwAscending));
    // The arrow sits on the clicked column, never on the hidden one.
    QCOMPARE(m.column(header).icon, u"Giu"_s);
    QCOMPARE(m.column(m.columnIndex(sortKey)).icon, sortKey == column ? u"Giu"_s : QString());
    // The plain oracle: the order equals sorting the column's values themselves.
    auto check = [&](bool descending) {
        QList<std::pair<double, QString>> values;
        for (int i = 1; i <= m.itemCount(); ++i) {
            const QString text = m.cellText(i, header);
            double v = 0;
            if (column == u"DataAgg"_s)
                v = text.trimmed().isEmpty() ? -1e9 : QDate::fromString(text, u"dd/MM/yyyy"_s).toJulianDay();
            else if (column != u"Descrizione"_s)
                v = text.trimmed().isEmpty() ? -1e9 : QLocale(QLocale::Italian).toDouble(text);
            values << std::pair{v, text.toCaseFolded()};
        }
        for (qsizetype i = 1; i < values.size(); ++i) {
            const auto &a = values.at(descending ? i : i - 1);
            const auto &b = values.at(descending ? i - 1 : i);
            if (column == u"Descrizione"_s)
                QVERIFY2(a.second <= b.second, qPrintable(a.second + u" / "_s + b.second));
            else
                QVERIFY2(a.first <= b.first, qPrintable(QString::number(a.first) + u" / "_s + QString::number(b.first)));
        }
    };
    check(false);
    m_lib.ListViewSort(lv, header);
    QCOMPARE(m.sortOrder(), int(lvwDescending));
    QCOMPARE(m.column(header).icon, u"Su"_s);
    check(true);
    // Another header: ascending again, the arrow moves.
    m_lib.ListViewSort(lv, 1);
    QCOMPARE(m.sortOrder(), int(lvwAscending));
    QCOMPARE(m.column(header).icon, QString());
    QCOMPARE(m.column(1).icon, u"Giu"_s);
    // Keys still find their items after sorting.
    QCOMPARE(m.item(m.itemIndex(u"M1101"_s)).text, u"1101"_s);
}

void tst_ListLoad::selectedItem()
{
    ListView lv;
    QCOMPARE(m_lib.ListViewSelectedItem(lv), 0);
    loadMaterials(lv);
    QCOMPARE(lv.selectedCount(), 0);
    QCOMPARE(m_lib.ListViewSelectedItem(lv), 1);
    QCOMPARE(lv.selectedItem(), 1);
    lv.setMultiSelect(true);
    lv.setSelected(5, true);
    QCOMPARE(m_lib.ListViewSelectedItem(lv), 2);
}

void tst_ListLoad::listViewSqlSel_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<qint16>("keys");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none: empty text") << QList<int>{} << qint16(0) << u"\\"_s << QString();
    QTest::newRow("two items, texts only") << QList<int>{1, 3} << qint16(0) << u"\\"_s << u" IN ('1101','1103')"_s;
    QTest::newRow("apostrophe doubled") << QList<int>{2} << qint16(1) << u"\\"_s << u" IN ('1101\\L''Edile S.r.l.')"_s;
    QTest::newRow("hidden sort columns skipped") << QList<int>{1} << qint16(3) << u"|"_s
                                                 << u" IN ('1101|Fornitore A|0,45|01/03/2024')"_s;
}

void tst_ListLoad::listViewSqlSel()
{
    QFETCH(QList<int>, selected);
    QFETCH(qint16, keys);
    QFETCH(QString, separator);
    QFETCH(QString, expected);
    ListView lv;
    lv.setMultiSelect(true);
    (void)m_lib.ListViewSet(lv, u"Listino"_s, m_cfg->db, 15);
    m_lib.ListViewLoad(lv, u"SELECT * FROM Listino ORDER BY Codice, Fornitore"_s, m_cfg->db, QString(), u"L"_s, 1);
    for (int i : selected)
        lv.setSelected(i, true);
    qint32 affected = -1;
    QCOMPARE(m_lib.ListViewSqlSel(lv, affected, keys, separator), expected);
    QCOMPARE(affected, qint32(selected.size()));
    if (!expected.isEmpty() && keys == 0) {
        // The clause selects the rows it names.
        auto rs = m_cfg->db->OpenRecordset(u"SELECT Count(*) FROM Listino WHERE Codice"_s + expected);
        QCOMPARE(rs->Fields(0).Value().toLong(), 4);
    }
}

void tst_ListLoad::getCell()
{
    ListView lv;
    QCOMPARE(m_lib.GetCell(u"Codice"_s, lv).toString(), QString());
    loadMaterials(lv);
    QCOMPARE(m_lib.GetCell(u"Codice"_s, lv).toString(), u"1101"_s);
    QCOMPARE(m_lib.GetCell(u"Lambda"_s, lv, lx::Variant(3)).toString(), u"0,462"_s);
    lv.setSelectedItem(2);
    QCOMPARE(m_lib.GetCell(u"Codice"_s, lv).toString(), u"1102"_s);
    QVERIFY(raised([&] { (void)m_lib.GetCell(u"Nessuna"_s, lv); }));
}

void tst_ListLoad::gridLoadKeepsTabsAndLineBreaksInTheirCells()
{
    Grid grid;
    QAbstractItemModelTester tester(&grid.grid(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    const auto cols = m_lib.GridSet(grid, u"GrigliaMateriali"_s, m_cfg->db, 100);
    QCOMPARE(m_lib.GetColumn(grid, u"Note"_s), 5);
    QCOMPARE(m_lib.GetColumn(grid, u"note"_s), -1);  // names compare exactly
    QCOMPARE(m_lib.GetColumn(grid, u"Nessuna"_s), -1);
    // Scheda is not a field of the table: the grid's own query names it.
    m_lib.GridLoad(grid, u"SELECT Codice, Descrizione, Conduttivita, DataAgg, ObjCheck, Note, '' AS Scheda, Gruppo, Famiglia FROM Materiali WHERE Codice < '1105' ORDER BY Codice"_s, m_cfg->db);
    const GridModel &m = grid.grid();
    QCOMPARE(m.dataRowCount(), 4);
    QCOMPARE(lxtest::visible(m.cell(1, 5).toString()), u"Faccia a vista:<TAB>posa a una testa"_s);
    QCOMPARE(lxtest::visible(m.cell(2, 5).toString()), u"Prima riga<CR><LF>seconda riga"_s);
    QCOMPARE(m.cell(1, 6).toString(), QString());
    QCOMPARE(m.cell(1, 7).toLong(), 11);
    QCOMPARE(m.cellText(0, 2), u"0,580"_s);
    QCOMPARE(m.cellText(0, 0), u"1101"_s);
    QVERIFY(m_cfg->boxes.records().isEmpty());
}

void tst_ListLoad::sgAddRowFromACollection()
{
    Grid grid;
    m_lib.SGAddCol(grid, u"A"_s, u"A"_s, 1000, u"T"_s);
    m_lib.SGAddCol(grid, u"B"_s, u"B"_s, 1000, u"N"_s, u"0.00"_s);
    auto rec = std::make_shared<lx::Collection>();
    rec->Add(lx::Variant(u"uno\tdue"_s), u"A"_s);
    rec->Add(lx::Variant(u"altro"_s), u"C"_s);
    m_lib.SGAddRow(grid, lx::Variant::object(rec));
    QCOMPARE(grid.grid().dataRowCount(), 1);
    QCOMPARE(grid.grid().cell(0, 0).toString(), u"uno\tdue"_s);
    QVERIFY(grid.grid().cell(0, 1).isNull());
}

void tst_ListLoad::sharpGridLoadIcons_data()
{
    QTest::addColumn<bool>("hideFirst");
    QTest::addColumn<bool>("allowAdd");
    QTest::newRow("icons in the first column") << false << false;
    QTest::newRow("icons in the first visible column, adding allowed") << true << true;
}

void tst_ListLoad::sharpGridLoadIcons()
{
    QFETCH(bool, hideFirst);
    QFETCH(bool, allowAdd);
    Grid grid;
    QAbstractItemModelTester tester(&grid.grid(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    auto icons = sampleIcons();
    (void)m_lib.SharpGridSet(grid, u"Pannelli"_s, m_cfg->db, 15);
    if (hideFirst)
        grid.grid().changeColumn(0, [](GridColumn &c) { c.visible = false; });
    grid.grid().setAllowAdd(allowAdd);
    const int first = hideFirst ? 2 : 1;
    QCOMPARE(m_lib.SharpGridFirstCol(grid), first);
    m_lib.SharpGridLoad(grid, u"SELECT * FROM Pannelli ORDER BY Codice"_s, m_cfg->db, u"Nota"_s, icons.get());
    const GridModel &m = grid.grid();
    QCOMPARE(m.dataRowCount(), 10);
    // As in the list view: a non-empty ObjIcon is used, an empty one gives the default icon.
    auto rs = m_cfg->db->OpenRecordset(u"SELECT ObjIcon FROM Pannelli ORDER BY Codice"_s);
    for (int r = 0; !rs->Eof(); rs->MoveNext(), ++r) {
        const lx::Variant icon = rs->Fields(0).Value();
        QCOMPARE(m.cellPicture(r, first - 1), icon.isNull() ? u"Nota"_s : icon.toString());
    }
    QCOMPARE(grid.currentRow(), allowAdd ? m.dataRowCount() - 1 : 0);
    QVERIFY(m_cfg->boxes.records().isEmpty());
}

void tst_ListLoad::sharpGridSelection()
{
    Grid grid;
    (void)m_lib.SharpGridSet(grid, u"Pannelli"_s, m_cfg->db, 15);
    m_lib.SharpGridLoad(grid, u"SELECT * FROM Pannelli ORDER BY Codice"_s, m_cfg->db, QString(), nullptr);
    qint32 affected = -1;
    QCOMPARE(m_lib.SharpGridSelectedItem(grid), 0);
    QCOMPARE(m_lib.SharpGridSqlSel(grid, affected), QString());
    QCOMPARE(affected, 0);
    grid.selectRows(0, 1);
    grid.selectRows(4, 4);
    QCOMPARE(m_lib.SharpGridSelectedItem(grid), 3);
    const QString fifth = grid.grid().cellText(4, 0);
    QCOMPARE(m_lib.SharpGridSqlSel(grid, affected), u" IN ('101','102','"_s + fifth + u"')"_s);
    QCOMPARE(affected, 3);
    QCOMPARE(m_lib.SharpGridSqlSel(grid, affected, 2, u"/"_s), u" IN ('101/Bugnato EPS 200 H 30+22/30,0','102/Bugnato EPS 200 H 50+22/50,0','"_s + fifth + u"/"_s
                 + grid.grid().cellText(4, 1) + u"/"_s + grid.grid().cellText(4, 2) + u"')"_s);
    // Cells by position and by row key.
    grid.setCurrentCell(1, 0);
    QCOMPARE(m_lib.SGGetCell(grid, u"Codice"_s).toString(), u"102"_s);
    QCOMPARE(m_lib.SGGetCell(grid, u"Codice"_s, lx::Variant(3)).toString(), grid.grid().cellText(2, 0));
    QCOMPARE(m_lib.SGCell(grid, grid.grid().rowKey(4), 1).toString(), fifth);
    QVERIFY(raised([&] { (void)m_lib.SGCell(grid, 999, 1); }));
    Grid empty;
    QVERIFY(m_lib.SGGetCell(empty, u"Codice"_s).isNothing());
}

void tst_ListLoad::sharpGridNumeric_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    QTest::newRow("digit accepted") << 3 << int('7') << int('7');
    QTest::newRow("comma accepted") << 3 << int(',') << int(',');
    QTest::newRow("minus accepted") << 3 << int('-') << int('-');
    QTest::newRow("backspace accepted") << 3 << 8 << 8;
    QTest::newRow("letter cancelled") << 3 << int('a') << 0;
    QTest::newRow("blank cancelled") << 3 << int(' ') << 0;
    QTest::newRow("text column takes anything") << 2 << int('a') << int('a');
}

void tst_ListLoad::sharpGridNumeric()
{
    QFETCH(int, column);
    QFETCH(int, key);
    QFETCH(int, expected);
    Grid grid;
    (void)m_lib.SharpGridSet(grid, u"Pannelli"_s, m_cfg->db, 15);
    qint16 k = static_cast<qint16>(key);
    m_lib.SharpGridNumeric(grid, 1, static_cast<qint16>(column), k);
    QCOMPARE(int(k), expected);
}

void tst_ListLoad::sgDecimalReadsLocaleNumbers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("grouping and decimal comma") << u"1.234,50"_s << 1234.5 << u"1234,5"_s;
    QTest::newRow("decimal comma") << u"3,5"_s << 3.5 << u"3,5"_s;
    QTest::newRow("negative") << u"-0,25"_s << -0.25 << u"-0,3"_s;
    QTest::newRow("not a number reads as zero") << u"abc"_s << 0.0 << u"0,0"_s;
}

void tst_ListLoad::sgDecimalReadsLocaleNumbers()
{
    QFETCH(QString, typed);
    QFETCH(double, value);
    QFETCH(QString, shown);
    Grid grid;
    (void)m_lib.SharpGridSet(grid, u"Pannelli"_s, m_cfg->db, 15);
    m_lib.SharpGridLoad(grid, u"SELECT * FROM Pannelli WHERE Codice='101'"_s, m_cfg->db, QString(), nullptr);
    const qint32 key = grid.grid().rowKey(0);
    grid.grid().setCell(0, 2, lx::Variant(typed));
    m_lib.SGDecimal(grid, key, 3);
    QCOMPARE(grid.grid().cell(0, 2).toDouble(), value);
    Q_UNUSED(shown);
    QCOMPARE(grid.grid().cellText(0, 2), lx::format(lx::Variant(value), u"0.0"_s));
    // A text column is left alone.
    grid.grid().setCell(0, 1, lx::Variant(typed));
    m_lib.SGDecimal(grid, key, 2);
    QCOMPARE(grid.grid().cell(0, 1).toString(), typed);
}

void tst_ListLoad::gridCellTxt()
{
    Grid grid;
    const auto cols = m_lib.GridSet(grid, u"GrigliaMateriali"_s, m_cfg->db, 100);
    m_lib.GridLoad(grid, u"SELECT Codice, Descrizione, Conduttivita, DataAgg, ObjCheck, Note, '' AS Scheda, Gruppo, Famiglia FROM Materiali WHERE Codice IN ('1101','1102') ORDER BY Codice"_s, m_cfg->db);
    QCOMPARE(m_lib.GridCellTxt(grid, u"Codice"_s), QString());  // no current row yet
    grid.setCurrentCell(1, 0);
    QCOMPARE(m_lib.GridCellTxt(grid, u"Codice"_s), u"1102"_s);
    // A right-aligned (number) column is read as a number with the locale's separators.
    QCOMPARE(m_lib.GridCellTxt(grid, u"Conduttivita"_s), u"0,5"_s);
    QCOMPARE(m_lib.GridCellTxt(grid, u"Conduttivita"_s, lx::Variant(u"1.234,5"_s)), QString());
    QCOMPARE(m_lib.GridCellTxt(grid, u"Conduttivita"_s), u"1234,5"_s);
    QCOMPARE(m_lib.GridColCellTxt(grid, cols, u"Descrizione"_s), u"Mattone pieno faccia a vista (1600 kg/m³)"_s);
    QCOMPARE(m_lib.GridColCellTxt(grid, cols, u"Note"_s, lx::Variant(u"nuova"_s)), QString());
    QCOMPARE(grid.grid().cell(1, 5).toString(), u"nuova"_s);
    QVERIFY(raised([&] { (void)m_lib.GridCellTxt(grid, u"Nessuna"_s); }));
    QVERIFY(raised([&] { (void)m_lib.GridColCellTxt(grid, cols, u"Nessuna"_s); }));
}

void tst_ListLoad::comboLoad()
{
    Grid grid;
    (void)m_lib.SharpGridSet(grid, u"Pannelli"_s, m_cfg->db, 15);
    m_lib.SharpGridComboSet(grid, u"Tipo"_s);
    LxKit::RsPtr rs = m_cfg->db->OpenRecordset(u"SELECT DISTINCT Tipo, 'Pannello ' & Tipo FROM Pannelli ORDER BY Tipo"_s);
    m_lib.SharpGridComboLoad(grid, u"Tipo"_s, rs);
    QVERIFY(rs->Eof());
    QVERIFY(rs->isOpen());
    const auto &list = grid.grid().column(grid.grid().columnIndex(u"Tipo"_s)).valueList;
    QVERIFY(!list.empty());
    QCOMPARE(list.front().value.toString(), u"Bugnato"_s);
    QCOMPARE(list.front().display, u"Bugnato\tPannello Bugnato"_s);
}

QTEST_MAIN(tst_ListLoad)
#include "tst_listload.moc"
