// Tests of the common controls: list view, tree view, grid, image list and tab strip, with
// QAbstractItemModelTester watching every model while it is filled, sorted and cleared.
#include "platform/core/error.h"
#include "platform/core/locale.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/imagelist.h"
#include "platform/widgets/listview.h"
#include "platform/widgets/tabstrip.h"
#include "platform/widgets/treeview.h"
#include "platform/widgets/twips.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QSignalSpy>
#include <QtTest>

#include <optional>
#include <random>

using namespace Qt::StringLiterals;
using namespace lx::widgets;

namespace {

template <typename F>
std::optional<int> raisedNumber(F &&f)
{
    try {
        f();
    } catch (const lx::Error &e) {
        return e.Number();
    }
    return std::nullopt;
}

} // namespace

class tst_Widgets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy)); }

    void listKeys_data();
    void listKeys();
    void listSortKeepsSelection();
    void listColumnsPositionsAndWidths();
    void listHoldsManyItems();
    void gridSort_data();
    void gridSort();
    void gridRowsKeysAndNewRowLine();
    void gridFormatsCaseAndLocking();
    void gridSelectionRanges();
    void treeNodes();
    void imageListAndTabs();
};

void tst_Widgets::listKeys_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("error");
    QTest::newRow("distinct keys") << u"M1"_s << u"M2"_s << 0;
    QTest::newRow("same key") << u"M1"_s << u"M1"_s << ErrKeyNotUnique;
    QTest::newRow("same key other case") << u"Ab"_s << u"aB"_s << ErrKeyNotUnique;
    QTest::newRow("pure number") << u"M1"_s << u"12"_s << ErrInvalidKey;
    QTest::newRow("decimal number") << u"M1"_s << u" 1.5"_s << ErrInvalidKey;
}

void tst_Widgets::listKeys()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, error);
    ListView view;
    QAbstractItemModelTester tester(&view.items(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    view.items().addColumn(u"A"_s, u"A"_s, 1500);
    view.items().addItem(u"x"_s);
    view.items().addItem(u"y"_s);
    view.items().setItemKey(1, first);
    const auto raised = raisedNumber([&] { view.items().setItemKey(2, second); });
    QCOMPARE(raised.value_or(0), error);
    QCOMPARE(view.items().itemIndex(first), 1);
    if (error)
        QVERIFY(view.items().item(2).key.isEmpty());
    else
        QCOMPARE(view.items().itemIndex(second), 2);
}

void tst_Widgets::listSortKeepsSelection()
{
    ListView view;
    QAbstractItemModelTester tester(&view.items(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    ListModel &m = view.items();
    m.addColumn(u"Nome"_s, u"Nome"_s, 1500);
    m.addColumn(u"N"_s, u"N"_s, 900, lvwColumnRight);
    const QStringList names{u"delta"_s, u"Alfa"_s, u"charlie"_s, u"Bravo"_s};
    for (const QString &n : names) {
        const int i = m.addItem(n);
        m.setItemKey(i, u"K"_s + n);
        m.setSubItem(i, 1, QString::number(n.size()));
    }
    view.setMultiSelect(true);
    view.setSelected(m.itemIndex(u"Kcharlie"_s), true);
    m.setSortKey(0);
    m.setSorted(true);
    QStringList order;
    for (int i = 1; i <= m.itemCount(); ++i)
        order << m.item(i).text;
    QCOMPARE(order, (QStringList{u"Alfa"_s, u"Bravo"_s, u"charlie"_s, u"delta"_s}));
    // The selection and the keys follow their items.
    QCOMPARE(view.selectedItems(), std::vector<int>{3});
    QCOMPARE(m.itemIndex(u"Kdelta"_s), 4);
    m.setSortOrder(lvwDescending);
    QCOMPARE(m.item(1).text, u"delta"_s);
    QCOMPARE(view.selectedItems(), std::vector<int>{2});
    QCOMPARE(m.cellText(m.itemIndex(u"KAlfa"_s), 2), u"4"_s);
}

void tst_Widgets::listColumnsPositionsAndWidths()
{
    ListView view;
    view.resize(600, 300);
    ListModel &m = view.items();
    m.addColumn(u"A"_s, u"A"_s, 1500);
    m.addColumn(u"_A"_s, u"..."_s, 0);
    m.addColumn(u"B"_s, u"B"_s, 3000);
    m.setColumnPosition(2, 3);
    QCOMPARE(m.columnsByPosition(), (std::vector<int>{1, 3, 2}));
    QCOMPARE(view.header()->visualIndex(1), 2);
    QVERIFY(view.header()->isSectionHidden(1));
    QCOMPARE(view.header()->sectionSize(2), twipsToPixels(3000));
    QSignalSpy clicks(&view, &ListView::ColumnClick);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const int x = view.header()->sectionViewportPosition(2) + 5;
    QTest::mouseClick(view.header()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(clicks.at(0).at(0).toInt(), 3);
}

void tst_Widgets::listHoldsManyItems()
{
    ListView view;
    ListModel &m = view.items();
    m.addColumn(u"A"_s, u"A"_s, 1500);
    m.addColumn(u"B"_s, u"B"_s, 1500);
    m.beginLoad();
    for (int i = 0; i < 100000; ++i) {
        const int n = m.addItem(QString::number(99999 - i).rightJustified(5, u'0'));
        m.setSubItem(n, 1, u"b"_s);
        m.setItemKey(n, u"K"_s + QString::number(i));
    }
    m.endLoad();
    QCOMPARE(m.rowCount(), 100000);
    m.setSorted(true);
    QCOMPARE(m.item(1).text, u"00000"_s);
    QCOMPARE(m.itemIndex(u"K0"_s), 100000);
}

void tst_Widgets::gridSort_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<lx::Variant>>("values");
    QTest::addColumn<QStringList>("ascending");
    using V = lx::Variant;
    QTest::newRow("decimal with negatives and Null")
        << int(gdtDecimal) << QList<V>{V(10.0), V(-2.5), V::null(), V(9.0), V(-10.0)}
        << QStringList{u""_s, u"-10"_s, u"-2,5"_s, u"9"_s, u"10"_s};
    QTest::newRow("decimal typed as Italian text")
        << int(gdtDecimal) << QList<V>{V(u"1.234,5"_s), V(u"99"_s), V(u"-1"_s)}
        << QStringList{u"-1"_s, u"99"_s, u"1.234,5"_s};
    QTest::newRow("dates by date, not by text")
        << int(gdtDate) << QList<V>{V::date(45000), V::date(44000), V::date(45500)}
        << QStringList{u"18/06/2020"_s, u"15/03/2023"_s, u"27/07/2024"_s};
    QTest::newRow("text without case")
        << int(gdtText) << QList<V>{V(u"beta"_s), V(u"Alfa"_s), V(u"gamma"_s)}
        << QStringList{u"Alfa"_s, u"beta"_s, u"gamma"_s};
}

void tst_Widgets::gridSort()
{
    QFETCH(int, type);
    QFETCH(QList<lx::Variant>, values);
    QFETCH(QStringList, ascending);
    Grid grid;
    GridModel &m = grid.grid();
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m.addColumn(u"V"_s, u"V"_s, 1200);
    m.changeColumn(0, [&](GridColumn &c) { c.dataType = type; });
    for (const lx::Variant &v : values)
        m.addRow({v});
    const qint32 firstKey = m.rowKey(0);
    grid.setSortOnHeaderClick(true);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
    QStringList got;
    for (int r = 0; r < m.dataRowCount(); ++r)
        got << m.cellText(r, 0);
    QCOMPARE(got, ascending);
    QCOMPARE(m.cell(m.rowPosition(firstKey), 0).toString(), values.first().toString());
    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
    QCOMPARE(m.sortOrder(), Qt::DescendingOrder);
    QCOMPARE(m.cellText(0, 0), ascending.last());
}

void tst_Widgets::gridRowsKeysAndNewRowLine()
{
    Grid grid;
    GridModel &m = grid.grid();
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m.addColumn(u"A"_s);
    m.addColumn(u"B"_s);
    QCOMPARE(raisedNumber([&] { m.addColumn(u"a"_s); }).value_or(0), ErrKeyNotUnique);
    m.addRow({lx::Variant(u"x"_s)});
    m.addRow({lx::Variant(u"y"_s), lx::Variant(2)});
    QCOMPARE(m.rowKey(0), 1);
    QCOMPARE(m.rowKey(1), 2);
    QVERIFY(m.cell(0, 1).isNull());
    m.setAllowAdd(true);
    QCOMPARE(m.rowCount(), 3);
    QCOMPARE(m.dataRowCount(), 2);
    // Typing into the new-row line adds a row above it.
    QVERIFY(m.setData(m.index(2, 0), u"z"_s));
    QCOMPARE(m.dataRowCount(), 3);
    QCOMPARE(m.rowCount(), 4);
    QCOMPARE(m.cell(2, 0).toString(), u"z"_s);
    QCOMPARE(m.rowKey(2), 3);
    QCOMPARE(raisedNumber([&] { (void)m.cell(7, 0); }).value_or(0), lx::err::SubscriptOutOfRange);
    m.clearRows();
    QCOMPARE(m.dataRowCount(), 0);
    QCOMPARE(m.addRow(), 0);
    QCOMPARE(m.rowKey(0), 4);  // keys are never reused
}

void tst_Widgets::gridFormatsCaseAndLocking()
{
    Grid grid;
    GridModel &m = grid.grid();
    m.addColumn(u"N"_s);
    m.addColumn(u"T"_s);
    m.addColumn(u"C"_s);
    m.changeColumn(0, [](GridColumn &c) { c.format = u"#,##0.00"_s; c.alignment = gaRight; });
    m.changeColumn(1, [](GridColumn &c) { c.caseMode = gcUpper; c.locked = true; c.backColor = Qt::yellow; });
    m.changeColumn(2, [](GridColumn &c) { c.style = gsCheckBox; });
    m.addRow({lx::Variant(1234.5), lx::Variant(u"abc"_s), lx::Variant(true)});
    QCOMPARE(m.data(m.index(0, 0)).toString(), u"1.234,50"_s);
    QCOMPARE(m.data(m.index(0, 1)).toString(), u"ABC"_s);
    QCOMPARE(m.data(m.index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    QVERIFY(!(m.flags(m.index(0, 1)) & Qt::ItemIsEditable));
    QVERIFY(!m.setData(m.index(0, 1), u"x"_s));
    QCOMPARE(m.data(m.index(0, 2), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QVERIFY(m.setData(m.index(0, 2), int(Qt::Unchecked), Qt::CheckStateRole));
    QCOMPARE(m.cell(0, 2).toBool(), false);
    m.changeColumn(0, [](GridColumn &c) { c.dropDown = true; c.valueList = {{lx::Variant(u"1"_s), u"uno"_s}}; });
    QVERIFY(!m.setData(m.index(0, 0), u"2"_s));
    QVERIFY(m.setData(m.index(0, 0), u"1"_s));
}

void tst_Widgets::gridSelectionRanges()
{
    Grid grid;
    GridModel &m = grid.grid();
    m.addColumn(u"A"_s);
    for (int i = 0; i < 10; ++i)
        m.addRow({lx::Variant(i)});
    grid.selectRows(1, 2);
    grid.selectRows(5, 5);
    grid.selectRows(3, 3);
    const std::vector<std::pair<int, int>> expected{{1, 3}, {5, 5}};
    QCOMPARE(grid.selectionRanges(), expected);
    QCOMPARE(raisedNumber([&] { grid.selectRows(8, 12); }).value_or(0), lx::err::SubscriptOutOfRange);
    grid.setCurrentCell(4, 0);
    QCOMPARE(grid.currentRow(), 4);
}

void tst_Widgets::treeNodes()
{
    TreeView view;
    TreeModel &m = view.nodes();
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m.add({}, u"R"_s, u"Radice"_s, u"Job"_s);
    m.add(u"R"_s, u"R>A"_s, u"A"_s);
    m.add(u"R"_s, u"R>B"_s, u"B"_s);
    m.add(u"R>A"_s, u"R>A>1"_s, u"uno"_s);
    QCOMPARE(raisedNumber([&] { m.add(u"R"_s, u"r>a"_s, u"dup"_s); }).value_or(0), ErrKeyNotUnique);
    QCOMPARE(raisedNumber([&] { m.add(u"nessuno"_s, u"X"_s, u"x"_s); }).value_or(0), ErrElementNotFound);
    QCOMPARE(raisedNumber([&] { m.add(u"R"_s, u"42"_s, u"x"_s); }).value_or(0), ErrInvalidKey);
    QCOMPARE(m.count(), 4);
    m.setExpanded(u"R"_s, true);
    QVERIFY(view.isExpanded(m.indexOf(m.node(u"R"_s))));
    m.setBold(u"R"_s, true);
    QVERIFY(m.data(m.indexOf(m.node(u"R"_s)), Qt::FontRole).value<QFont>().bold());
    view.setSelectedItem(u"R>B"_s);
    QCOMPARE(view.selectedItem()->key, u"R>B"_s);
    m.remove(u"R>A"_s);
    QCOMPARE(m.count(), 2);
    QVERIFY(!m.node(u"R>A>1"_s));
    // A removed key can be used again.
    m.add(u"R"_s, u"R>A"_s, u"A di nuovo"_s);
    QCOMPARE(m.node(u"R"_s)->children.back()->text, u"A di nuovo"_s);
    QSignalSpy expands(&view, &TreeView::Expand);
    view.expand(m.indexOf(m.node(u"R>A"_s)));
    QCOMPARE(expands.size(), 1);
    QCOMPARE(expands.at(0).at(0).toString(), u"R>A"_s);
    QVERIFY(m.node(u"R>A"_s)->expanded);
}

void tst_Widgets::imageListAndTabs()
{
    ImageList images;
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QCOMPARE(images.add(u"Su"_s, red), 0);
    QCOMPARE(images.add(u"Giu"_s, red), 1);
    QCOMPARE(images.index(u"giu"_s), 1);
    QCOMPARE(images.index(u"altro"_s), -1);
    QCOMPARE(raisedNumber([&] { images.add(u"SU"_s, red); }).value_or(0), ErrKeyNotUnique);
    QCOMPARE(raisedNumber([&] { images.add(u"vuota"_s, QImage()); }).value_or(0), lx::err::InvalidCall);

    TabStrip tabs;
    QCOMPARE(tabs.addTab(u"gen"_s, u"Generale"_s), 1);
    QCOMPARE(tabs.addTab(u"dat"_s, u"Dati"_s), 2);
    QCOMPARE(raisedNumber([&] { tabs.addTab(u"GEN"_s, u"x"_s); }).value_or(0), ErrKeyNotUnique);
    tabs.setSelectedKey(u"dat"_s);
    QCOMPARE(tabs.selectedKey(), u"dat"_s);
    QCOMPARE(tabs.tabIndex(u"nessuna"_s), 0);
}

QTEST_MAIN(tst_Widgets)
#include "tst_widgets.moc"
