// Tests of the list view's item store: sub-items held as values and written by their text
// function when read, the text kept when the function changes, columns added after the items,
// sorting on written texts, and the key table against a plain map under many keys and changes.
#include "platform/core/error.h"
#include "platform/core/locale.h"
#include "platform/widgets/listview.h"
#include "platform/widgets/twips.h"

#include <QAbstractItemModelTester>
#include <QHash>
#include <QtTest>

#include <numeric>
#include <optional>
#include <random>

using namespace Qt::StringLiterals;
using namespace lx::widgets;

Q_DECLARE_METATYPE(lx::Variant)

namespace {

std::optional<int> raisedNumber(const std::function<void()> &f)
{
    try {
        f();
    } catch (const lx::Error &e) {
        return e.Number();
    }
    return std::nullopt;
}

// A text function that shows what it was given: "<value>" for a number, failing on a negative
// one as a format fails on a value it cannot write.
QString bracketed(const lx::Variant &v)
{
    if (v.toDouble() < 0)
        lx::raise(6, u"Overflow"_s);
    return u"<"_s + v.toString() + u">"_s;
}

} // namespace

class tst_ListModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy)); }

    void valueTexts_data();
    void valueTexts();
    void newFormatKeepsShownTexts();
    void sharedValueKeepsItsText_data();
    void sharedValueKeepsItsText();
    void columnsAddedAfterItems();
    void sortOnWrittenTexts();
    void sortIgnoresCase_data();
    void sortIgnoresCase();
    void keyTableEqualsPlainMap_data();
    void keyTableEqualsPlainMap();
    void textEndingItsKey_data();
    void textEndingItsKey();
    void keyViewingTheExpectedKeysBuffer();
};

void tst_ListModel::valueTexts_data()
{
    QTest::addColumn<lx::Variant>("value");
    QTest::addColumn<bool>("withFunction");
    QTest::addColumn<QString>("shown");
    QTest::newRow("number through the function") << lx::Variant(2.5) << true << u"<2,5>"_s;
    QTest::newRow("text is the text itself") << lx::Variant(u"2.5 m"_s) << true << u"2.5 m"_s;
    QTest::newRow("empty is no text") << lx::Variant() << true << QString();
    QTest::newRow("failing function shows no text") << lx::Variant(-1.0) << true << QString();
    QTest::newRow("number without function: plain text") << lx::Variant(2.5) << false << u"2,5"_s;
    QTest::newRow("date without function: plain text") << lx::Variant::date(45292.0) << false << u"01/01/2024"_s;
    QTest::newRow("null without function: no text") << lx::Variant::null() << false << QString();
}

void tst_ListModel::valueTexts()
{
    QFETCH(lx::Variant, value);
    QFETCH(bool, withFunction);
    QFETCH(QString, shown);
    ListView view;
    ListModel &m = view.items();
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m.addColumn(u"A"_s, u"A"_s, 1500);
    m.addColumn(u"B"_s, u"B"_s, 1500);
    if (withFunction)
        m.setSubItemFormat(1, u"b"_s, bracketed);
    const int item = m.addItem(u"x"_s);
    m.setSubItemValue(item, 1, value, u"Su"_s);
    QCOMPARE(m.cellText(item, 2), shown);
    QCOMPARE(m.data(m.index(0, 1)).toString(), shown);
    QCOMPARE(m.item(item).subIcons.value(0), u"Su"_s);
    // Beyond the sub-items set and beyond the columns.
    QCOMPARE(raisedNumber([&] { m.setSubItemValue(item, 2, lx::Variant(1.0)); }).value_or(0), 35600);
    QCOMPARE(raisedNumber([&] { m.setSubItemValue(2, 1, lx::Variant(1.0)); }).value_or(0), 35600);
}

void tst_ListModel::newFormatKeepsShownTexts()
{
    ListView view;
    ListModel &m = view.items();
    m.addColumn(u"A"_s, u"A"_s, 1500);
    m.addColumn(u"B"_s, u"B"_s, 1500);
    m.setSubItemFormat(1, u"first"_s, bracketed);
    m.addItem(u"one"_s);
    m.setSubItemValue(1, 1, lx::Variant(1.0));
    // The same id keeps the function: the value is still written by it.
    m.setSubItemFormat(1, u"first"_s, [](const lx::Variant &) { return u"never"_s; });
    QCOMPARE(m.cellText(1, 2), u"<1>"_s);
    // Another id: the item keeps the text it was shown with; a new item takes the new function.
    m.setSubItemFormat(1, u"second"_s, [](const lx::Variant &v) { return u"#"_s + v.toString(); });
    m.addItem(u"two"_s);
    m.setSubItemValue(2, 1, lx::Variant(2.0));
    QCOMPARE(m.cellText(1, 2), u"<1>"_s);
    QCOMPARE(m.cellText(2, 2), u"#2"_s);
}

void tst_ListModel::sharedValueKeepsItsText_data()
{
    // Sub-item 2 writes the value of sub-item 1 where it holds none; each change to sub-item 1
    // or to the formats leaves sub-item 2 with the text it showed.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("no change: both write the one value") << QString() << u"<4>"_s << u"#4"_s;
    QTest::newRow("first set as text") << u"text"_s << u"quattro"_s << u"#4"_s;
    QTest::newRow("first set to another value") << u"value"_s << u"<5>"_s << u"#4"_s;
    QTest::newRow("first set with the others at once") << u"values"_s << u"<5>"_s << u"#4"_s;
    QTest::newRow("first given another format") << u"first format"_s << u"<4>"_s << u"#4"_s;
    QTest::newRow("second given another format") << u"second format"_s << u"<4>"_s << u"#4"_s;
    QTest::newRow("second given a value of its own") << u"own value"_s << u"<4>"_s << u"#9"_s;
}

void tst_ListModel::sharedValueKeepsItsText()
{
    QFETCH(QString, change);
    QFETCH(QString, first);
    QFETCH(QString, second);
    // The sort column between shown ones, and last (where its cells are held only once one of
    // them gets a text of its own). Items past the changed one span several blocks of rows and
    // keep writing the shared value.
    for (const bool last : {false, true}) {
        const QString layout = last ? u"sort column last"_s : u"sort column between"_s;
        ListView view;
        ListModel &m = view.items();
        m.addColumn(u"A"_s, u"A"_s, 1500);
        m.addColumn(u"B"_s, u"B"_s, 1500);
        if (!last)
            m.addColumn(u"_B"_s, u"..."_s, 0);
        m.addColumn(u"C"_s, u"C"_s, 1500);
        if (last)
            m.addColumn(u"_B"_s, u"..."_s, 0);
        const int sortSub = m.columnIndex(u"_B"_s) - 1;
        const int cSub = m.columnIndex(u"C"_s) - 1;
        m.setSubItemFormat(1, u"b"_s, bracketed);
        m.setSubItemFormat(sortSub, u"h"_s, [](const lx::Variant &v) { return u"#"_s + v.toString(); }, 1);
        auto rowOf = [&](double b, const QString &c) {
            std::vector<lx::Variant> row(3);
            row[0] = lx::Variant(b);
            row[static_cast<std::size_t>(cSub - 1)] = lx::Variant(c);
            return row;
        };
        for (int i = 1; i <= 200; ++i) {
            m.addItem(u"x"_s + QString::number(i));
            std::vector<lx::Variant> row = i == 1 ? rowOf(4.0, u"c"_s) : rowOf(i, u"c"_s + QString::number(i));
            m.setSubItemValues(i, row);
        }
        if (change == u"text"_s)
            m.setSubItem(1, 1, u"quattro"_s);
        else if (change == u"value"_s)
            m.setSubItemValue(1, 1, lx::Variant(5.0));
        else if (change == u"values"_s) {
            // The sort column is past the values given: it keeps its text.
            std::vector<lx::Variant> one{lx::Variant(5.0)};
            m.setSubItemValues(1, one);
        } else if (change == u"first format"_s)
            m.setSubItemFormat(1, u"other"_s, [](const lx::Variant &) { return u"?"_s; });
        else if (change == u"second format"_s)
            m.setSubItemFormat(sortSub, u"other"_s, [](const lx::Variant &) { return u"?"_s; }, 1);
        else if (change == u"own value"_s)
            m.setSubItemValue(1, sortSub, lx::Variant(9.0));
        QCOMPARE(m.cellText(1, 2), first);
        QVERIFY2(m.cellText(1, sortSub + 1) == second, qPrintable(layout));
        QVERIFY2(m.cellText(1, cSub + 1) == u"c"_s, qPrintable(layout));
        // The other items: unchanged by a change to item 1; a format change rewrites none of
        // the texts they showed.
        QVERIFY2(m.cellText(150, sortSub + 1) == u"#150"_s, qPrintable(layout));
        QVERIFY2(m.cellText(150, cSub + 1) == u"c150"_s, qPrintable(layout));
        QCOMPARE(m.cellText(150, 2), u"<150>"_s);
        // A new item writes through the formats in force.
        const int item = m.addItem(u"y"_s);
        std::vector<lx::Variant> next = rowOf(7.0, u"c7"_s);
        m.setSubItemValues(item, next);
        QCOMPARE(m.cellText(item, 2), change == u"first format"_s ? u"?"_s : u"<7>"_s);
        QVERIFY2(m.cellText(item, sortSub + 1) == (change == u"second format"_s ? u"?"_s : u"#7"_s), qPrintable(layout));
        QCOMPARE(m.cellText(item, cSub + 1), u"c7"_s);
    }
}

void tst_ListModel::columnsAddedAfterItems()
{
    ListView view;
    ListModel &m = view.items();
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m.addColumn(u"A"_s, u"A"_s, 1500);
    m.addColumn(u"B"_s, u"B"_s, 1500);
    // Enough items for several blocks, each with its sub-item.
    for (int i = 1; i <= 300; ++i) {
        m.addItem(QString::number(i));
        m.setSubItem(i, 1, u"b"_s + QString::number(i));
    }
    m.addColumn(u"C"_s, u"C"_s, 1500);
    m.setSubItemValue(150, 2, lx::Variant(u"c150"_s));
    QCOMPARE(m.cellText(150, 2), u"b150"_s);
    QCOMPARE(m.cellText(150, 3), u"c150"_s);
    QCOMPARE(m.cellText(300, 2), u"b300"_s);
    QCOMPARE(m.cellText(300, 3), QString());
    // A header inserted first: the sub-items keep their index, as in the control.
    m.addColumn(u"Z"_s, u"Z"_s, 1500, lvwColumnLeft, 1);
    const int item = m.addItem(u"new"_s);
    std::vector<lx::Variant> three{lx::Variant(u"s1"_s), lx::Variant(u"s2"_s), lx::Variant(u"s3"_s)};
    m.setSubItemValues(item, three);
    QCOMPARE(m.cellText(item, 4), u"s3"_s);
    QCOMPARE(m.cellText(1, 2), u"b1"_s);
    std::vector<lx::Variant> tooMany(4, lx::Variant(u"x"_s));
    QCOMPARE(raisedNumber([&] { m.setSubItemValues(item, tooMany); }).value_or(0), 35600);
}

void tst_ListModel::sortOnWrittenTexts()
{
    // Values sort by the texts their function writes (zero-padded here, so as numbers), and the
    // keys, values and selection follow their items; a stable sort keeps equal texts in order.
    ListView view;
    ListModel &m = view.items();
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m.addColumn(u"A"_s, u"A"_s, 1500);
    m.addColumn(u"N"_s, u"N"_s, 1500);
    m.setSubItemFormat(1, u"padded"_s, [](const lx::Variant &v) { return QString::number(v.toLong()).rightJustified(6, u'0'); });
    std::mt19937 random(13);
    std::vector<std::pair<int, int>> expected;  // (value, insertion order)
    m.beginLoad();
    for (int i = 0; i < 2000; ++i) {
        const int value = static_cast<int>(random() % 500);
        const int item = m.addItem(u"i"_s + QString::number(i));
        m.setSubItemValue(item, 1, lx::Variant(std::int32_t(value)));
        m.setItemKey(item, u"K"_s + QString::number(i));
        expected.emplace_back(value, i);
    }
    m.endLoad();
    view.setSelected(m.itemIndex(u"K7"_s), true);
    m.setSortKey(1);
    m.setSorted(true);
    std::stable_sort(expected.begin(), expected.end(), [](auto a, auto b) { return a.first < b.first; });
    for (int row = 1; row <= m.itemCount(); ++row) {
        const auto [value, order] = expected[static_cast<std::size_t>(row - 1)];
        QCOMPARE(m.item(row).text, u"i"_s + QString::number(order));
        QCOMPARE(m.cellText(row, 2), QString::number(value).rightJustified(6, u'0'));
        QCOMPARE(m.itemIndex(u"k"_s + QString::number(order)), row);
    }
    QCOMPARE(view.selectedItem(), m.itemIndex(u"K7"_s));
    m.setSortOrder(lvwDescending);
    QCOMPARE(m.cellText(1, 2), QString::number(expected.back().first).rightJustified(6, u'0'));
    QCOMPARE(m.itemIndex(u"K7"_s), view.selectedItem());
}

void tst_ListModel::sortIgnoresCase_data()
{
    QTest::addColumn<QStringList>("alphabet");
    QTest::newRow("ascii letters, digits and signs") << QStringList{u"a"_s, u"A"_s, u"b"_s, u"Z"_s, u"0"_s, u"-"_s, u" "_s, u"_"_s};
    QTest::newRow("ascii and accented") << QStringList{u"a"_s, u"B"_s, u"à"_s, u"À"_s, u"é"_s, u"z"_s, u"["_s};
}

void tst_ListModel::sortIgnoresCase()
{
    // Random texts sort as a stable sort comparing them without case does, both ways.
    QFETCH(QStringList, alphabet);
    std::mt19937 random(11);
    QStringList texts;
    for (int i = 0; i < 1500; ++i) {
        QString t;
        for (int len = static_cast<int>(random() % 4); len >= 0; --len)
            t += alphabet.at(static_cast<int>(random() % alphabet.size()));
        texts << t;
    }
    for (const int order : {int(lvwAscending), int(lvwDescending)}) {
        std::vector<int> expected(static_cast<std::size_t>(texts.size()));
        std::iota(expected.begin(), expected.end(), 0);
        std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
            const int c = QString::compare(texts.at(a), texts.at(b), Qt::CaseInsensitive);
            return order == lvwDescending ? c > 0 : c < 0;
        });
        // Sorting from the load order each time: the keys name the items.
        ListView fresh;
        ListModel &f = fresh.items();
        f.addColumn(u"A"_s, u"A"_s, 1500);
        for (int i = 0; i < texts.size(); ++i)
            f.setItemKey(f.addItem(texts.at(i)), u"k"_s + QString::number(i));
        f.setSortOrder(order);
        f.setSorted(true);
        for (int row = 1; row <= f.itemCount(); ++row)
            QCOMPARE(f.item(row).key, u"k"_s + QString::number(expected[static_cast<std::size_t>(row - 1)]));
    }
}

void tst_ListModel::keyTableEqualsPlainMap_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("changes");
    QTest::addColumn<QStringList>("alphabet");
    QTest::newRow("few items, many changes") << 40 << 4000 << QStringList{u"a"_s, u"B"_s, u"c"_s};
    QTest::newRow("many items, ascii") << 3000 << 20000 << QStringList{u"a"_s, u"B"_s, u"c"_s, u"D"_s, u"e"_s};
    QTest::newRow("accented, folded") << 500 << 6000 << QStringList{u"à"_s, u"À"_s, u"é"_s, u"É"_s, u"x"_s};
}

void tst_ListModel::keyTableEqualsPlainMap()
{
    // Random keys are given, changed and cleared; after every change each item is found by its
    // key in any case, and a key in use by another item is refused: as a map of the folded keys.
    QFETCH(int, items);
    QFETCH(int, changes);
    QFETCH(QStringList, alphabet);
    ListView view;
    ListModel &m = view.items();
    m.addColumn(u"A"_s, u"A"_s, 1500);
    for (int i = 0; i < items; ++i)
        m.addItem(QString::number(i));
    QHash<QString, int> owner;           // folded key -> 1-based item
    std::vector<QString> keyOf(static_cast<std::size_t>(items + 1));
    std::mt19937 random(7);
    auto randomKey = [&] {
        QString k = u"k"_s;
        const int len = 1 + static_cast<int>(random() % 3);
        for (int i = 0; i < len; ++i)
            k += alphabet.at(static_cast<int>(random() % alphabet.size()));
        return k;
    };
    for (int step = 0; step < changes; ++step) {
        const int item = 1 + static_cast<int>(random() % items);
        const QString key = random() % 8 == 0 ? QString() : randomKey();
        const QString folded = key.toCaseFolded();
        const bool taken = !key.isEmpty() && owner.contains(folded) && owner.value(folded) != item;
        const auto error = raisedNumber([&] { m.setItemKey(item, key); });
        QCOMPARE(error.value_or(0), taken ? ErrKeyNotUnique : 0);
        if (taken)
            continue;
        QString &old = keyOf[static_cast<std::size_t>(item)];
        if (!old.isEmpty())
            owner.remove(old.toCaseFolded());
        old = key;
        if (!key.isEmpty())
            owner.insert(folded, item);
        if (step % 97 == 0 || step == changes - 1) {
            for (int i = 1; i <= items; ++i) {
                const QString &k = keyOf[static_cast<std::size_t>(i)];
                QCOMPARE(m.item(i).key, k);
                if (!k.isEmpty()) {
                    QCOMPARE(m.itemIndex(k), i);
                    QCOMPARE(m.itemIndex(k.toUpper()), i);
                }
            }
        }
        QCOMPARE(m.itemIndex(key.isEmpty() ? u"kz"_s : key), key.isEmpty() ? 0 : item);
    }
    QCOMPARE(m.itemIndex(u"absent"_s), 0);
    m.clearItems();
    QCOMPARE(m.itemIndex(keyOf.back().isEmpty() ? u"ka"_s : keyOf.back()), 0);
}

void tst_ListModel::textEndingItsKey_data()
{
    // An item text that ends its key is held in the key's buffer: whatever happens to the key,
    // the text or a copy of either afterwards, both read as they were set.
    QTest::addColumn<QString>("prefix");      // the key is prefix + text (+ suffix)
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("literalKey");     // the key as static text rather than built
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QString>("expectedKey");
    QTest::newRow("prefixed key") << u"M"_s << QString() << false << u"none"_s << u"Mat 7"_s << u"MMat 7"_s;
    QTest::newRow("key equal to text") << QString() << QString() << false << u"none"_s << u"Mat 7"_s << u"Mat 7"_s;
    QTest::newRow("text inside key") << u"M"_s << u"x"_s << false << u"none"_s << u"Mat 7"_s << u"MMat 7x"_s;
    QTest::newRow("literal key") << u"M"_s << QString() << true << u"none"_s << u"Mat 7"_s << u"MMat 7"_s;
    QTest::newRow("key changed after") << u"M"_s << QString() << false << u"rekey"_s << u"Mat 7"_s << u"kOther"_s;
    QTest::newRow("key cleared after") << u"M"_s << QString() << false << u"clear key"_s << u"Mat 7"_s << QString();
    QTest::newRow("text changed after") << u"M"_s << QString() << false << u"retext"_s << u"Nuovo"_s << u"MMat 7"_s;
    QTest::newRow("copy of text appended to") << u"M"_s << QString() << false << u"append to copies"_s << u"Mat 7"_s
                                              << u"MMat 7"_s;
    QTest::newRow("same key set again") << u"M"_s << QString() << false << u"same key"_s << u"Mat 7"_s << u"MMat 7"_s;
    QTest::newRow("key differs in case only") << u"m"_s << QString() << false << u"case key"_s << u"Mat 7"_s
                                              << u"mMAT 7"_s;
}

void tst_ListModel::textEndingItsKey()
{
    QFETCH(QString, prefix);
    QFETCH(QString, suffix);
    QFETCH(bool, literalKey);
    QFETCH(QString, action);
    QFETCH(QString, expectedText);
    QFETCH(QString, expectedKey);
    ListView view;
    ListModel &m = view.items();
    m.addColumn(u"A"_s, u"A"_s, 1500);
    QString text = u"Mat "_s;
    text += QString::number(7);       // built, as texts read from a database are
    (void)m.addItem(u"altro"_s);
    const int item = m.addItem(text);
    const QString key = literalKey ? u"MMat 7"_s : prefix + text + suffix;
    m.setItemKey(item, key);
    if (action == u"rekey")
        m.setItemKey(item, u"kOther"_s);
    else if (action == u"clear key")
        m.setItemKey(item, QString());
    else if (action == u"retext")
        m.setItemText(item, u"Nuovo"_s);
    else if (action == u"same key")
        m.setItemKey(item, key);
    else if (action == u"case key")
        m.setItemKey(item, u"mMAT 7"_s);
    if (action == u"append to copies") {
        QString t = m.item(item).text;
        QString k = m.item(item).key;
        t += u"!"_s;
        k.prepend(u"?"_s);
        QCOMPARE(t, u"Mat 7!"_s);
        QCOMPARE(k, u"?MMat 7"_s);
    }
    const ListItem &it = m.item(item);
    QCOMPARE(it.text, expectedText);
    QCOMPARE(it.key, expectedKey);
    QCOMPARE(m.cellText(item, 1), expectedText);
    QCOMPARE(m.data(m.index(item - 1, 0)).toString(), expectedText);
    // The text's characters end with a terminator, as utf16() promises.
    QCOMPARE(int(it.text.utf16()[it.text.size()]), 0);
    QCOMPARE(m.itemIndex(expectedKey), expectedKey.isEmpty() ? 0 : item);
    // Sorting moves the item with its text and key.
    m.setSortOrder(lvwDescending);
    m.setSorted(true);
    const int moved = m.item(1).text == expectedText ? 1 : 2;
    QCOMPARE(m.item(moved).text, expectedText);
    QCOMPARE(m.item(moved).key, expectedKey);
    QCOMPARE(m.item(3 - moved).text, u"altro"_s);
    QCOMPARE(m.item(3 - moved).key, QString());
}

// A key that views part of the buffer of the key last expected (an item text held in its key's
// buffer, set as another item's key) is hashed by its own characters, not taken for that key.
void tst_ListModel::keyViewingTheExpectedKeysBuffer()
{
    ListView view;
    ListModel &m = view.items();
    m.addColumn(u"A"_s, u"A"_s, 1500);
    QString text = u"Mat "_s;
    text += QString::number(7);
    const int first = m.addItem(text);
    const QString key = u"M"_s + text;
    m.expectKey(key);
    m.setItemKey(first, key);
    const int second = m.addItem(u"altro"_s);
    m.setItemKey(second, m.item(first).text);
    QCOMPARE(m.itemIndex(u"Mat 7"_s), second);
    QCOMPARE(m.itemIndex(u"MMat 7"_s), first);
}

QTEST_MAIN(tst_ListModel)
#include "tst_listmodel.moc"
