// Black-box tests of lxkit call with controls: the list, grid and tree members on the sample
// configuration database, $dump, $png, $click, $select and the host's event answers.
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

struct Run
{
    int exitCode = -1;
    QList<QJsonObject> lines;
    QString err;
};

Run runScript(const QTemporaryDir &dir, const QStringList &lines)
{
    const QString script = dir.filePath(u"script.txt"_s);
    QFile f(script);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write the script");
    f.write(lines.join(u'\n').toUtf8());
    f.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(LXKIT_PATH), {u"call"_s, u"--locale"_s, u"it_IT"_s, u"--db"_s,
                                         QStringLiteral(LX_SAMPLE_DB_DIR "/config.db"), u"--script"_s, script});
    p.waitForFinished(120000);
    Run r;
    r.exitCode = p.exitCode();
    r.err = QString::fromUtf8(p.readAllStandardError());
    for (const QByteArray &line : p.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty())
            r.lines << QJsonDocument::fromJson(line).object();
    return r;
}

} // namespace

class tst_LxkitWidgets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listView();
    void treeView();
    void gridAndPicture();
    void badArguments_data();
    void badArguments();
};

void tst_LxkitWidgets::listView()
{
    QTemporaryDir dir;
    // The image list must exist before a list names it: create it first.
    const Run run = runScript(dir, {
        uR"(["$dump",{"$widget":"ImageList","id":"img"}])"_s,
        uR"(["$on","OnListViewIcon",[{"column":"Lambda","field":"Conduttivita","below":0.1,"icon":"Su","text":"{} *"}]])"_s,
        uR"(["ListViewSet",{"$widget":"ListView","id":"lv","icons":"img","headerIcons":"img","multiSelect":true},"Materiali",{"$db":true},{"$int":15}])"_s,
        uR"(["ListViewLoad","lv","SELECT *, Conduttivita AS Lambda FROM Materiali WHERE Gruppo IN (11,31) ORDER BY Codice",{"$db":true},"Materiale","M",0])"_s,
        uR"(["$click","lv","header",3])"_s,
        uR"(["$select","lv",1,2])"_s,
        uR"(["ListViewSqlSel","lv",0])"_s,
        uR"(["$dump","lv"])"_s,
    });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines.size(), 8);
    QVERIFY(run.lines.at(0).value(u"result"_s).toObject().value(u"keys"_s).toArray().contains(u"Su"_s));
    QCOMPARE(run.lines.at(2).value(u"result"_s).toInt(), 15 * (10 + 40 + 14 + 12 + 10 + 12));
    // The host's icon rule answered the insulation cells.
    bool answered = false;
    for (const QJsonValue &e : run.lines.at(3).value(u"events"_s).toArray())
        answered |= e.toObject().value(u"column"_s) == u"Lambda"_s && e.toObject().value(u"icon"_s) == u"Su"_s
            && e.toObject().value(u"cell"_s).toString().endsWith(u" *"_s);
    QVERIFY(answered);
    QCOMPARE(run.lines.at(5).value(u"result"_s).toArray(), (QJsonArray{1, 2}));
    // Sorted by conductivity: the two lowest insulations, and the count written back.
    QCOMPARE(run.lines.at(6).value(u"result"_s).toString(), u" IN ('3105','3102')"_s);
    QCOMPARE(run.lines.at(6).value(u"args"_s).toArray().at(1).toInt(), 2);
    const QJsonObject dump = run.lines.at(7).value(u"result"_s).toObject();
    QCOMPARE(dump.value(u"items"_s).toArray().size(), 11);
    QCOMPARE(dump.value(u"sorted"_s).toBool(), true);
    QCOMPARE(dump.value(u"sortKey"_s).toInt(), 3);  // the hidden _Lambda column
    const QJsonArray columns = dump.value(u"columns"_s).toArray();
    QCOMPARE(columns.at(2).toObject().value(u"icon"_s).toString(), u"Giu"_s);
    QCOMPARE(columns.at(2).toObject().value(u"type"_s).toString(), u"N"_s);
    QCOMPARE(columns.at(3).toObject().value(u"key"_s).toString(), u"_Lambda"_s);
    QCOMPARE(columns.at(3).toObject().value(u"position"_s).toInt(), 8);
}

void tst_LxkitWidgets::treeView()
{
    QTemporaryDir dir;
    const Run run = runScript(dir, {
        uR"(["TreeViewRootLoad",{"$widget":"TreeView","id":"tv"},"Catalogo","Catalogo",{"$db":true}])"_s,
        uR"(["$click","tv","expand","Famiglie"])"_s,
        uR"(["$click","tv","expand","Famiglia\\1"])"_s,
        uR"(["$on","OnTreeViewConn",{"*":null}])"_s,
        uR"(["$click","tv","expand","1>Gruppo\\11"])"_s,
        uR"(["TreeViewNodeWhere","1\\11","Gruppo","Famiglia",{"$db":true}])"_s,
        uR"(["$dump","tv"])"_s,
    });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines.size(), 7);
    QCOMPARE(run.lines.at(1).value(u"events"_s).toArray().at(0).toObject().value(u"connected"_s).toBool(), true);
    QCOMPARE(run.lines.at(2).value(u"result"_s).toString(), u"Famiglia\\1"_s);
    // Without a connection the data level cannot open: the engine's box, no children.
    QCOMPARE(run.lines.at(4).value(u"events"_s).toArray().at(0).toObject().value(u"connected"_s).toBool(), false);
    QCOMPARE(run.lines.at(4).value(u"boxes"_s).toArray().size(), 1);
    QCOMPARE(run.lines.at(5).value(u"result"_s).toString(), u" WHERE Gruppo=11.000000 "_s);
    const QJsonObject root = run.lines.at(6).value(u"result"_s).toObject().value(u"nodes"_s).toArray().at(0).toObject();
    QCOMPARE(root.value(u"key"_s).toString(), u"Catalogo"_s);
    QVERIFY(root.value(u"bold"_s).toBool());
    const QJsonObject families = root.value(u"children"_s).toArray().at(0).toObject();
    QCOMPARE(families.value(u"children"_s).toArray().size(), 7);
    const QJsonObject bricks = families.value(u"children"_s).toArray().at(0).toObject();
    QCOMPARE(bricks.value(u"text"_s).toString(), u"Famiglia - Laterizi"_s);
    QCOMPARE(bricks.value(u"children"_s).toArray().size(), 3);
    QCOMPARE(bricks.value(u"children"_s).toArray().at(0).toObject().value(u"children"_s).toArray().size(), 0);
}

void tst_LxkitWidgets::gridAndPicture()
{
    QTemporaryDir dir;
    const QString png = dir.filePath(u"grid.png"_s);
    const Run run = runScript(dir, {
        uR"(["$dump",{"$widget":"ImageList","id":"img"}])"_s,
        uR"(["SharpGridSet",{"$widget":"Grid","id":"g","images":"img","width":700,"height":260},"Pannelli",{"$db":true},{"$int":105}])"_s,
        uR"(["SharpGridLoad","g","SELECT * FROM Pannelli ORDER BY Codice",{"$db":true},"Nota","img"])"_s,
        uR"(["$click","g","header",3])"_s,
        uR"(["$select","g",[1,2],4])"_s,
        uR"(["SharpGridSelectedItem","g"])"_s,
        uR"(["$png","g",")"_s + png + uR"("])"_s,
        uR"(["$dump","g"])"_s,
    });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines.size(), 8);
    QCOMPARE(run.lines.at(4).value(u"result"_s).toArray(), (QJsonArray{QJsonArray{1, 2}, QJsonArray{4, 4}}));
    QCOMPARE(run.lines.at(5).value(u"result"_s).toInt(), 3);
    const QImage image(png);
    QCOMPARE(image.size(), QSize(700, 260));
    const QJsonObject dump = run.lines.at(7).value(u"result"_s).toObject();
    QCOMPARE(dump.value(u"sortColumn"_s).toInt(), 3);
    const QJsonArray rows = dump.value(u"rows"_s).toArray();
    QCOMPARE(rows.size(), 10);
    double previous = -1;
    for (const QJsonValue &row : rows) {
        const double thickness = row.toObject().value(u"cells"_s).toArray().at(2).toDouble();
        QVERIFY(thickness >= previous);
        previous = thickness;
        QVERIFY(!row.toObject().value(u"pictures"_s).toObject().value(u"1"_s).toString().isEmpty());
    }
    QVERIFY(dump.value(u"columns"_s).toArray().at(0).toObject().value(u"locked"_s).toBool());
}

void tst_LxkitWidgets::badArguments_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("unknown kind") << uR"(["ListViewSet",{"$widget":"Tabella","id":"x"},"Materiali",{"$db":true},15])"_s << 2;
    QTest::newRow("widget without id") << uR"(["ListViewSet",{"$widget":"ListView"},"Materiali",{"$db":true},15])"_s << 2;
    QTest::newRow("control of the wrong kind") << uR"(["GridSet",{"$widget":"ListView","id":"lv"},"Materiali",{"$db":true},15])"_s << 2;
    QTest::newRow("dump of no control") << uR"(["$dump","nessuno"])"_s << 2;
    QTest::newRow("click on a hidden column") << uR"(["$click",{"$widget":"ListView","id":"lv"},"header",1])"_s << 1;
}

void tst_LxkitWidgets::badArguments()
{
    QFETCH(QString, line);
    QFETCH(int, exitCode);
    QTemporaryDir dir;
    const Run run = runScript(dir, {line});
    QCOMPARE(run.exitCode, exitCode);
    if (exitCode == 2)
        QVERIFY(!run.err.isEmpty());
}

QTEST_MAIN(tst_LxkitWidgets)
#include "tst_lxkit_widgets.moc"
