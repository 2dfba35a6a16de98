// Tests of the navigation tree built from Node, Tree, Grid and TreeOpt: the root, static and data
// children over three data levels, user levels, labels and images, the host's connection event,
// the separators the host passes, and the WHERE clauses of TreeViewNodeWhere.
#include "listsfixture.h"

#include "platform/widgets/treeview.h"

#include <QAbstractItemModelTester>

using namespace Qt::StringLiterals;
using namespace lx::widgets;
using lxtest::raised;

class tst_TreeLoad : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy)); }
    void init();
    void cleanup();

    void rootChildrenByUserLevel_data();
    void rootChildrenByUserLevel();
    void rootReloadReplacesTheRoot();
    void dataLevels_data();
    void dataLevels();
    void dataRowsByUserLevel();
    void otherSeparators_data();
    void otherSeparators();
    void emptyDataLevels_data();
    void emptyDataLevels();
    void reloadClearsChildren();
    void nodeWhere_data();
    void nodeWhere();

private:
    QStringList childKeys(const QString &key) const;
    QStringList childTexts(const QString &key) const;
    void expand(const QString &key, const QString &sep = u"\\"_s, qint16 level = 0);

    std::unique_ptr<lxtest::ConfigDb> m_cfg;
    std::unique_ptr<LxKit::LxCtrl> m_lib;
    std::unique_ptr<TreeView> m_tree;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    QList<lx::Variant> m_connIndexes;
};

void tst_TreeLoad::init()
{
    m_cfg = std::make_unique<lxtest::ConfigDb>();
    m_lib = std::make_unique<LxKit::LxCtrl>();
    m_tree = std::make_unique<TreeView>();
    m_tester = std::make_unique<QAbstractItemModelTester>(&m_tree->nodes(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_connIndexes.clear();
    // The host answers the data connection: the configuration database holds the data too.
    connect(m_lib.get(), &LxKit::LxCtrl::OnTreeViewConn, this, [this](const lx::Variant &index, LxKit::DbPtr &con) {
        m_connIndexes << index;
        con = m_cfg->db;
    });
}

void tst_TreeLoad::cleanup()
{
    m_tester.reset();
    m_tree.reset();
    m_lib.reset();
    m_cfg.reset();
}

QStringList tst_TreeLoad::childKeys(const QString &key) const
{
    QStringList out;
    for (const auto &c : m_tree->nodes().nodeOrRaise(key).children)
        out << c->key;
    return out;
}

QStringList tst_TreeLoad::childTexts(const QString &key) const
{
    QStringList out;
    for (const auto &c : m_tree->nodes().nodeOrRaise(key).children)
        out << c->text;
    return out;
}

void tst_TreeLoad::expand(const QString &key, const QString &sep, qint16 level)
{
    m_tree->setSelectedItem(key);
    m_lib->TreeViewNodeLoad(*m_tree, m_cfg->db, sep, level);
}

void tst_TreeLoad::rootChildrenByUserLevel_data()
{
    QTest::addColumn<qint16>("level");
    QTest::addColumn<QStringList>("children");
    // Note has level "A" (65), Riservato "@" (64); the others none or an empty one.
    const QStringList open{u"Famiglie"_s, u"Pannelli"_s, u"SenzaChiavi"_s, u"Vuoto"_s};
    QTest::newRow("level 0 hides every lettered node") << qint16(0) << open;
    QTest::newRow("level 1 lacks bit 64") << qint16(1) << open;
    QTest::newRow("level 64 shows @ only") << qint16(64) << QStringList{u"Famiglie"_s, u"Pannelli"_s, u"Riservato"_s, u"SenzaChiavi"_s, u"Vuoto"_s};
    QTest::newRow("level 65 shows A and @") << qint16(65) << QStringList{u"Famiglie"_s, u"Note"_s, u"Pannelli"_s, u"Riservato"_s, u"SenzaChiavi"_s, u"Vuoto"_s};
    QTest::newRow("level 127 shows all") << qint16(127) << QStringList{u"Famiglie"_s, u"Note"_s, u"Pannelli"_s, u"Riservato"_s, u"SenzaChiavi"_s, u"Vuoto"_s};
}

void tst_TreeLoad::rootChildrenByUserLevel()
{
    QFETCH(qint16, level);
    QFETCH(QStringList, children);
    m_lib->TreeViewRootLoad(*m_tree, u"Catalogo dei materiali"_s, u"Catalogo"_s, m_cfg->db, u"Job"_s, u"\\"_s, level);
    const TreeNode *root = m_tree->nodes().node(u"Catalogo"_s);
    QVERIFY(root);
    QVERIFY(root->bold);
    QVERIFY(root->expanded);
    QCOMPARE(root->image, u"Job"_s);
    QCOMPARE(m_tree->selectedItem(), root);
    QCOMPARE(childKeys(u"Catalogo"_s), children);
    QCOMPARE(m_tree->nodes().node(u"Famiglie"_s)->text, u"Famiglie di materiali"_s);
    QCOMPARE(m_tree->nodes().node(u"Famiglie"_s)->image, u"Cartella"_s);
    QVERIFY(m_cfg->boxes.records().isEmpty());
}

void tst_TreeLoad::rootReloadReplacesTheRoot()
{
    m_lib->TreeViewRootLoad(*m_tree, u"Catalogo"_s, u"Catalogo"_s, m_cfg->db);
    expand(u"Famiglie"_s);
    m_lib->TreeViewRootLoad(*m_tree, u"Catalogo di nuovo"_s, u"Catalogo"_s, m_cfg->db);
    QCOMPARE(m_tree->nodes().roots().size(), std::size_t(1));
    QCOMPARE(m_tree->nodes().roots().front()->text, u"Catalogo di nuovo"_s);
    QCOMPARE(m_tree->nodes().count(), 5);
}

void tst_TreeLoad::dataLevels_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("firstKey");
    QTest::addColumn<QString>("firstText");
    QTest::addColumn<QString>("firstImage");
    QTest::addColumn<int>("count");
    QTest::newRow("families: label head and field") << u"Famiglie"_s << u"Famiglia\\1"_s << u"Famiglia - Laterizi"_s << u"Famiglia"_s << 7;
    QTest::newRow("groups of a family: head '.' gives ' - ' and the field")
        << u"Famiglia\\1"_s << u"1>Gruppo\\11"_s << u" - Mattoni pieni e semipieni"_s << u"Gruppo"_s << 3;
    QTest::newRow("materials of a group: the name after the last parent separator, the path of both values")
        << u"1>Gruppo\\11"_s << u"1\\11>Materiale\\1101"_s << u"Materiale - Mattone pieno in laterizio (1800 kg/m³)"_s << u"Materiale"_s << 4;
    QTest::newRow("a record's ObjIcon replaces the level's image")
        << u"3>Gruppo\\34"_s << u"3\\34>Materiale\\3401"_s << QString() << u"Pannello"_s << -1;
}

void tst_TreeLoad::dataLevels()
{
    QFETCH(QString, node);
    QFETCH(QString, firstKey);
    QFETCH(QString, firstText);
    QFETCH(QString, firstImage);
    QFETCH(int, count);
    m_lib->TreeViewRootLoad(*m_tree, u"Catalogo"_s, u"Catalogo"_s, m_cfg->db);
    // Walk down to the node.
    expand(u"Famiglie"_s);
    if (node.contains(u'>') || node.startsWith(u"Famiglia\\"_s))
        expand(u"Famiglia\\"_s + node.section(u'>', 0, 0).section(u'\\', -1));
    if (node.contains(u'>'))
        expand(node);
    const QStringList keys = childKeys(node);
    QVERIFY2(!keys.isEmpty(), qPrintable(node));
    QCOMPARE(keys.first(), firstKey);
    const TreeNode *first = m_tree->nodes().node(firstKey);
    if (!firstText.isNull())
        QCOMPARE(first->text, firstText);
    QCOMPARE(first->image, firstImage);
    if (count >= 0)
        QCOMPARE(keys.size(), count);
    QVERIFY(m_tree->nodes().node(node)->expanded);
    QVERIFY(!m_connIndexes.isEmpty());
    QCOMPARE(m_connIndexes.last().toLong(), 1);
    QVERIFY(m_cfg->boxes.records().isEmpty());
    // The data query agrees: as many children as rows the node's condition selects.
    if (node == u"1>Gruppo\\11"_s) {
        auto rs = m_cfg->db->OpenRecordset(u"SELECT Count(*) FROM Materiali WHERE Gruppo=11"_s);
        QCOMPARE(keys.size(), rs->Fields(0).Value().toLong());
    }
}

void tst_TreeLoad::dataRowsByUserLevel()
{
    // Family 8 has level "B" (66): hidden at level 0, shown at 66.
    m_lib->TreeViewRootLoad(*m_tree, u"Catalogo"_s, u"Catalogo"_s, m_cfg->db);
    expand(u"Famiglie"_s);
    QVERIFY(!childKeys(u"Famiglie"_s).contains(u"Famiglia\\8"_s));
    expand(u"Famiglie"_s, u"\\"_s, 66);
    QVERIFY(childKeys(u"Famiglie"_s).contains(u"Famiglia\\8"_s));
    QCOMPARE(childKeys(u"Famiglie"_s).size(), 8);
}

void tst_TreeLoad::otherSeparators_data()
{
    QTest::addColumn<QString>("sep");
    QTest::newRow("backslash") << u"\\"_s;
    QTest::newRow("vertical bar") << u"|"_s;
    QTest::newRow("two characters") << u"::"_s;
}

void tst_TreeLoad::otherSeparators()
{
    QFETCH(QString, sep);
    m_lib->TreeViewRootLoad(*m_tree, u"Catalogo"_s, u"Catalogo"_s, m_cfg->db, u"Job"_s, sep);
    expand(u"Famiglie"_s, sep);
    QVERIFY(childKeys(u"Famiglie"_s).contains(u"Famiglia"_s + sep + u"1"_s));
    expand(u"Famiglia"_s + sep + u"1"_s, sep);
    const QString group = u"1>Gruppo"_s + sep + u"11"_s;
    QVERIFY(childKeys(u"Famiglia"_s + sep + u"1"_s).contains(group));
    // The path "1" + sep + "11" is split with the same separator: the group's materials, not none.
    expand(group, sep);
    QCOMPARE(childKeys(group).value(0), u"1"_s + sep + u"11>Materiale"_s + sep + u"1101"_s);
    QCOMPARE(childKeys(group).size(), 4);
}

void tst_TreeLoad::emptyDataLevels_data()
{
    QTest::addColumn<QString>("node");
    QTest::newRow("no K options: an empty list") << u"SenzaChiavi"_s;
    QTest::newRow("no rows") << u"Vuoto"_s;
}

void tst_TreeLoad::emptyDataLevels()
{
    QFETCH(QString, node);
    m_lib->TreeViewRootLoad(*m_tree, u"Catalogo"_s, u"Catalogo"_s, m_cfg->db);
    expand(node);
    QCOMPARE(childKeys(node), QStringList());
    QVERIFY(m_tree->nodes().node(node)->expanded);
    QCOMPARE(m_cfg->boxTexts(), QStringList());
}

void tst_TreeLoad::reloadClearsChildren()
{
    m_lib->TreeViewRootLoad(*m_tree, u"Catalogo"_s, u"Catalogo"_s, m_cfg->db);
    expand(u"Famiglie"_s);
    expand(u"Famiglia\\1"_s);
    const int before = m_tree->nodes().count();
    expand(u"Famiglie"_s);
    QCOMPARE(m_tree->nodes().count(), before - 3);
    QVERIFY(!m_tree->nodes().node(u"1>Gruppo\\11"_s));
    QVERIFY(raised([&] { m_tree->setSelectedItem(u"nessuno"_s); }));
}

void tst_TreeLoad::nodeWhere_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("sep");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty path: every default, each type")
        << QString() << u"Prova"_s << u"Catalogo"_s << u"\\"_s
        << u" WHERE DataAgg=#06/01/2024 00:00:00#  AND Gruppo=11.000000  AND Descrizione='Mattone d''epoca'  AND Conduttivita <0.5  AND Codice='1101' "_s;
    QTest::newRow("values from the path, the rest from defaults")
        << u"15/03/2023\\12"_s << u"Prova"_s << u"Catalogo"_s << u"\\"_s
        << u" WHERE DataAgg=#03/15/2023 00:00:00#  AND Gruppo=12.000000  AND Descrizione='Mattone d''epoca'  AND Conduttivita <0.5  AND Codice='1101' "_s;
    QTest::newRow("a path text cannot end its literal")
        << u"15/03/2023\\12\\x' OR 'a'='a"_s << u"Prova"_s << u"Catalogo"_s << u"\\"_s
        << u" WHERE DataAgg=#03/15/2023 00:00:00#  AND Gruppo=12.000000  AND Descrizione='x'' OR ''a''=''a'  AND Conduttivita <0.5  AND Codice='1101' "_s;
    QTest::newRow("raw condition never from the path")
        << u"15/03/2023\\12\\A\\1=1 OR 1\\1102"_s << u"Prova"_s << u"Catalogo"_s << u"\\"_s
        << u" WHERE DataAgg=#03/15/2023 00:00:00#  AND Gruppo=12.000000  AND Descrizione='A'  AND Conduttivita <0.5  AND Codice='1102' "_s;
    QTest::newRow("the host's separator")
        << u"15/03/2023|12"_s << u"Prova"_s << u"Catalogo"_s << u"|"_s
        << u" WHERE DataAgg=#03/15/2023 00:00:00#  AND Gruppo=12.000000  AND Descrizione='Mattone d''epoca'  AND Conduttivita <0.5  AND Codice='1101' "_s;
    QTest::newRow("blank field consumes a value") << u"1\\11"_s << u"Gruppo"_s << u"Famiglia"_s << u"\\"_s << u" WHERE Gruppo=11.000000 "_s;
    QTest::newRow("no options: empty") << u"1"_s << u"Famiglie"_s << u"Catalogo"_s << u"\\"_s << QString();
    QTest::newRow("apostrophe in names") << u"1"_s << u"Pro'va"_s << u"Cata'logo"_s << u"\\"_s << QString();
    QTest::newRow("text and number with a default")
        << u"A12"_s << u"Esempio"_s << u"Catalogo"_s << u"\\"_s << u" WHERE Codice='A12'  AND Anno=2000.0000 "_s;
}

void tst_TreeLoad::nodeWhere()
{
    QFETCH(QString, path);
    QFETCH(QString, node);
    QFETCH(QString, parent);
    QFETCH(QString, sep);
    QFETCH(QString, expected);
    m_cfg->exec(u"INSERT INTO TreeOpt (Parent, Node, Option, [Order], Campo, Tipo, Valore) VALUES ('Catalogo', 'Esempio', 'W', 1, 'Codice', 'T', NULL)"_s);
    m_cfg->exec(u"INSERT INTO TreeOpt (Parent, Node, Option, [Order], Campo, Tipo, Valore) VALUES ('Catalogo', 'Esempio', 'W', 2, 'Anno', 'N', '2000')"_s);
    const QString where = m_lib->TreeViewNodeWhere(path, node, parent, m_cfg->db, sep);
    QCOMPARE(where, expected);
    QVERIFY(m_cfg->boxes.records().isEmpty());
    if (node == u"Prova"_s) {
        // The clause runs on the materials.
        auto rs = m_cfg->db->OpenRecordset(u"SELECT Count(*) FROM Materiali"_s + where);
        QVERIFY(rs->Fields(0).Value().toLong() >= 0);
    }
}

QTEST_MAIN(tst_TreeLoad)
#include "tst_treeload.moc"
