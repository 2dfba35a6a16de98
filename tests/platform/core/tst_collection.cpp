// Tests of lx::Collection: 1-based items, keys without regard to case, insertion before and
// after an item, removal, and the error numbers of missing keys and indices.
#include "platform/core/collection.h"
#include "platform/core/error.h"
#include "platform/core/locale.h"

#include <QObject>
#include <QStringList>
#include <QTest>

using namespace Qt::StringLiterals;
using lx::Collection;
using lx::Variant;

namespace {

// The lx::Error number the action raises; 0 when it raises none.
template <typename Action>
int errorOf(Action &&action)
{
    try {
        action();
    } catch (const lx::Error &e) {
        return e.Number();
    }
    return 0;
}

// The items as text joined by blanks, in index order, e.g. "a b c".
QString contents(const Collection &c)
{
    QStringList items;
    for (int i = 1; i <= c.Count(); ++i)
        items << c.Item(Variant(i)).toString();
    return items.join(QLatin1Char(' '));
}

// "a", "b", "c" under the keys "KeyA", "KeyB", "KeyC".
Collection abc()
{
    Collection c;
    c.Add(Variant(u"a"), u"KeyA"_s);
    c.Add(Variant(u"b"), u"KeyB"_s);
    c.Add(Variant(u"c"), u"KeyC"_s);
    return c;
}

} // namespace

class tst_Collection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void addAndItem();
    void addPosition_data();
    void addPosition();
    void duplicateKey_data();
    void duplicateKey();
    void item_data();
    void item();
    void remove_data();
    void remove();
    void removedKeyIsFree();
    void clear();
    void keyAt();
    void itemsAreValues();
    void heldInVariant();
};

void tst_Collection::initTestCase()
{
    lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy));
}

void tst_Collection::addAndItem()
{
    Collection c;
    QCOMPARE(c.Count(), 0);
    c.Add(Variant(10));
    c.Add(Variant(u"twenty"), u"Twenty"_s);
    c.Add(Variant::null());
    QCOMPARE(c.Count(), 3);
    QCOMPARE(c.Item(Variant(1)), Variant(10));
    QCOMPARE(c.Item(Variant(2)), Variant(u"twenty"));
    QVERIFY(c.Item(Variant(3)).isNull());
    // Keys are found without regard to case; an index may be any number kind.
    QCOMPARE(c.Item(Variant(u"TWENTY")), Variant(u"twenty"));
    QCOMPARE(c.Item(Variant(u"twenty")), Variant(u"twenty"));
    QCOMPARE(c.Item(Variant(static_cast<std::int16_t>(2))), Variant(u"twenty"));
    QCOMPARE(c.Item(Variant(2.0)), Variant(u"twenty"));
    QVERIFY(c.Contains(u"tWeNtY"_s));
    QVERIFY(!c.Contains(u"ten"_s));
}

void tst_Collection::addPosition_data()
{
    QTest::addColumn<Variant>("before");  // Empty: not given
    QTest::addColumn<Variant>("after");
    QTest::addColumn<QString>("expected");  // contents afterwards, or "error N"

    // The collection holds a, b, c under KeyA, KeyB, KeyC; "x" is added.
    QTest::newRow("at the end") << Variant() << Variant() << u"a b c x"_s;
    QTest::newRow("before the first index") << Variant(1) << Variant() << u"x a b c"_s;
    QTest::newRow("before the last index") << Variant(3) << Variant() << u"a b x c"_s;
    QTest::newRow("after the first index") << Variant() << Variant(1) << u"a x b c"_s;
    QTest::newRow("after the last index") << Variant() << Variant(3) << u"a b c x"_s;
    QTest::newRow("before a key in other case") << Variant(u"keyb") << Variant() << u"a x b c"_s;
    QTest::newRow("after a key") << Variant() << Variant(u"KeyC") << u"a b c x"_s;
    QTest::newRow("numeric text is a key") << Variant(u"1") << Variant() << u"error 5"_s;
    QTest::newRow("both before and after") << Variant(1) << Variant(2) << u"error 5"_s;
    QTest::newRow("before a missing key") << Variant(u"KeyZ") << Variant() << u"error 5"_s;
    QTest::newRow("after a missing key") << Variant() << Variant(u"KeyZ") << u"error 5"_s;
    QTest::newRow("before index 0") << Variant(0) << Variant() << u"error 9"_s;
    QTest::newRow("before index past the end") << Variant(4) << Variant() << u"error 9"_s;
    QTest::newRow("after index past the end") << Variant() << Variant(4) << u"error 9"_s;
}

void tst_Collection::addPosition()
{
    QFETCH(Variant, before);
    QFETCH(Variant, after);
    QFETCH(QString, expected);

    Collection c = abc();
    const auto given = [](const Variant &v) { return v.isEmpty() ? std::nullopt : std::optional<Variant>(v); };
    const int error = errorOf([&] { c.Add(Variant(u"x"), u"KeyX"_s, given(before), given(after)); });
    if (error != 0) {
        QCOMPARE(u"error %1"_s.arg(error), expected);
        // A rejected Add changes nothing, not even the keys.
        QCOMPARE(contents(c), u"a b c"_s);
        QVERIFY(!c.Contains(u"KeyX"_s));
        return;
    }
    QCOMPARE(contents(c), expected);
    QCOMPARE(c.Item(Variant(u"keyx")), Variant(u"x"));
}

void tst_Collection::duplicateKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("same case") << u"KeyA"_s;
    QTest::newRow("other case") << u"KEYA"_s;
    QTest::newRow("lower case") << u"keya"_s;
}

void tst_Collection::duplicateKey()
{
    QFETCH(QString, key);
    Collection c = abc();
    QCOMPARE(errorOf([&] { c.Add(Variant(u"x"), key); }), lx::err::KeyAlreadyAssociated);
    QCOMPARE(contents(c), u"a b c"_s);
    QCOMPARE(c.Item(Variant(u"KeyA")), Variant(u"a"));
}

void tst_Collection::item_data()
{
    QTest::addColumn<Variant>("indexOrKey");
    QTest::addColumn<Variant>("expected");
    QTest::addColumn<int>("error");

    QTest::newRow("first index") << Variant(1) << Variant(u"a") << 0;
    QTest::newRow("last index") << Variant(3) << Variant(u"c") << 0;
    QTest::newRow("key") << Variant(u"KeyB") << Variant(u"b") << 0;
    QTest::newRow("index 0") << Variant(0) << Variant() << lx::err::SubscriptOutOfRange;
    QTest::newRow("index past the end") << Variant(4) << Variant() << lx::err::SubscriptOutOfRange;
    QTest::newRow("negative index") << Variant(-1) << Variant() << lx::err::SubscriptOutOfRange;
    QTest::newRow("missing key") << Variant(u"KeyZ") << Variant() << lx::err::InvalidCall;
    QTest::newRow("numeric text is a key") << Variant(u"2") << Variant() << lx::err::InvalidCall;
    QTest::newRow("empty key") << Variant(u"") << Variant() << lx::err::InvalidCall;
    QTest::newRow("Null") << Variant::null() << Variant() << lx::err::InvalidUseOfNull;
}

void tst_Collection::item()
{
    QFETCH(Variant, indexOrKey);
    QFETCH(Variant, expected);
    QFETCH(int, error);

    const Collection c = abc();
    Variant result;
    QCOMPARE(errorOf([&] { result = c.Item(indexOrKey); }), error);
    if (error == 0)
        QCOMPARE(result, expected);
}

void tst_Collection::remove_data()
{
    QTest::addColumn<Variant>("indexOrKey");
    QTest::addColumn<QString>("expected");  // contents afterwards, or "error N"

    QTest::newRow("first index") << Variant(1) << u"b c"_s;
    QTest::newRow("middle index") << Variant(2) << u"a c"_s;
    QTest::newRow("last index") << Variant(3) << u"a b"_s;
    QTest::newRow("key in other case") << Variant(u"keyb") << u"a c"_s;
    QTest::newRow("index 0") << Variant(0) << u"error 9"_s;
    QTest::newRow("index past the end") << Variant(4) << u"error 9"_s;
    QTest::newRow("missing key") << Variant(u"KeyZ") << u"error 5"_s;
}

void tst_Collection::remove()
{
    QFETCH(Variant, indexOrKey);
    QFETCH(QString, expected);

    Collection c = abc();
    const int error = errorOf([&] { c.Remove(indexOrKey); });
    if (error != 0) {
        QCOMPARE(u"error %1"_s.arg(error), expected);
        QCOMPARE(contents(c), u"a b c"_s);
        return;
    }
    QCOMPARE(contents(c), expected);
    QCOMPARE(c.Count(), 2);
    // The keys of the items left still find them.
    for (int i = 1; i <= c.Count(); ++i)
        QCOMPARE(c.Item(Variant(c.keyAt(i))), c.Item(Variant(i)));
}

void tst_Collection::removedKeyIsFree()
{
    Collection c = abc();
    c.Remove(Variant(u"KeyB"));
    QVERIFY(!c.Contains(u"KeyB"_s));
    QCOMPARE(errorOf([&] { static_cast<void>(c.Item(Variant(u"KeyB"))); }), lx::err::InvalidCall);
    c.Add(Variant(u"b2"), u"keyB"_s);
    QCOMPARE(contents(c), u"a c b2"_s);
    QCOMPARE(c.Item(Variant(u"KEYB")), Variant(u"b2"));

    // Removing by index drops the key too.
    c.Remove(Variant(1));
    QVERIFY(!c.Contains(u"KeyA"_s));
    c.Add(Variant(u"a2"), u"KeyA"_s, Variant(1));
    QCOMPARE(contents(c), u"a2 c b2"_s);
}

void tst_Collection::clear()
{
    Collection c = abc();
    c.Clear();
    QCOMPARE(c.Count(), 0);
    QVERIFY(!c.Contains(u"KeyA"_s));
    QCOMPARE(errorOf([&] { static_cast<void>(c.Item(Variant(1))); }), lx::err::SubscriptOutOfRange);
    c.Add(Variant(u"a"), u"KeyA"_s);
    QCOMPARE(c.Count(), 1);
}

void tst_Collection::keyAt()
{
    Collection c = abc();
    c.Add(Variant(u"no key"));
    c.Add(Variant(u"first"), u"First"_s, Variant(1));
    QCOMPARE(c.keyAt(1), u"First"_s);  // as written, not folded
    QCOMPARE(c.keyAt(2), u"KeyA"_s);
    QCOMPARE(c.keyAt(5), QString());
    QCOMPARE(errorOf([&] { static_cast<void>(c.keyAt(0)); }), lx::err::SubscriptOutOfRange);
    QCOMPARE(errorOf([&] { static_cast<void>(c.keyAt(6)); }), lx::err::SubscriptOutOfRange);
}

void tst_Collection::itemsAreValues()
{
    // An array added to the collection is a copy: later writes on either side stay apart.
    Variant values = Variant::array(lx::vbLong, {{1, 2}});
    Collection c;
    c.Add(values, u"values"_s);
    values.setAt({1}, Variant(5));
    QCOMPARE(c.Item(Variant(u"values"))({1}), Variant(0));

    Variant fetched = c.Item(Variant(1));
    fetched.setAt({2}, Variant(7));
    QCOMPARE(c.Item(Variant(1))({2}), Variant(0));
}

void tst_Collection::heldInVariant()
{
    // A collection lives in a variant's object slot; copies of the variant share it.
    const Variant v = Variant::object(std::make_shared<Collection>());
    QCOMPARE(v.type(), lx::vbObject);
    const Variant copy = v;
    auto items = std::dynamic_pointer_cast<Collection>(copy.objectValue());
    QVERIFY(items);
    items->Add(Variant(1), u"one"_s);
    QCOMPARE(std::dynamic_pointer_cast<Collection>(v.objectValue())->Count(), 1);

    // Collections can hold collections.
    Collection outer;
    outer.Add(v, u"inner"_s);
    const auto inner = std::dynamic_pointer_cast<Collection>(outer.Item(Variant(u"INNER")).objectValue());
    QCOMPARE(inner->Item(Variant(u"ONE")), Variant(1));
}

QTEST_GUILESS_MAIN(tst_Collection)
#include "tst_collection.moc"
