// Black-box tests of `lxkit control`: each kind runs a script and reports its properties, text,
// events, calls, boxes and parts; --png and --props-out write their files; bad input exits 2.
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

class tst_LxkitControl : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    struct Run
    {
        int status = -1;
        QJsonObject json;
        QString err;
    };
    Run run(const QStringList &args, const QByteArray &script)
    {
        const QString path = m_dir.filePath(u"script%1.json"_s.arg(++m_count));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(script);
        f.close();
        QProcess p;
        p.start(QStringLiteral(LXKIT_PATH), QStringList{u"control"_s} + args + QStringList{u"--script"_s, path});
        p.waitForFinished(60000);
        Run r;
        r.status = p.exitCode();
        r.json = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    int m_count = 0;

private Q_SLOTS:
    void kinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("events");
        QTest::newRow("grouped decimal typed and committed")
            << u"ulxText"_s
            << QByteArray("{\"actions\":[{\"set\":{\"ControlType\":1,\"TextFormat\":\"#,##0.00\",\"Max\":1000}},{\"focus\":true},{\"type\":\"1234,5\"},{\"focus\":false}]}")
            << u"1.000,00"_s << u"KeyDown,KeyPress,Change"_s;
        QTest::newRow("date picked in the calendar")
            << u"ulxText"_s
            << QByteArray("{\"actions\":[{\"set\":{\"ControlType\":3,\"Text\":\"15/02/2004\"}},{\"focus\":true},{\"calendarKeys\":[\"End\",\"Enter\"]},{\"key\":\"F4\"}]}")
            << u"29/02/2004"_s << u"Change,CommandClick,KeyDown"_s;
        QTest::newRow("bar button by Alt key")
            << u"ulxBar"_s
            << QByteArray("{\"actions\":[{\"set\":{\"Buttons\":2,\"CaptionTitle\":\"Lavori\"}},{\"call\":\"SetCommandFile\",\"args\":[1,\"&Apri\",\"\",\"\",\"\",0,\"apri\"]},{\"focus\":true},{\"key\":\"Alt+A\"}]}")
            << u"Lavori"_s << u"BtnClick"_s;
        QTest::newRow("slide labels")
            << u"ulxSlide"_s << QByteArray("{\"actions\":[{\"call\":\"Default\",\"args\":[0,40,5,5,1]},{\"set\":{\"Value\":50}}]}")
            << u"0|10|20|30|40"_s << QString();
        QTest::newRow("calendar keys")
            << u"calendar"_s << QByteArray("{\"actions\":[{\"set\":{\"FormDate\":\"2004-02-15\"}},{\"focus\":true},{\"key\":\"Ctrl+PgDown\"}]}")
            << u"2005-02-15"_s << QString();
    }
    void kinds()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, script);
        QFETCH(QString, text);
        QFETCH(QString, events);
        QVERIFY(m_dir.isValid());
        const QString png = m_dir.filePath(kind + u".png"_s);
        const Run r = run({kind, u"--png"_s, png}, script);
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(r.json.value(u"kind"_s).toString(), kind);
        QCOMPARE(r.json.value(u"text"_s).toString(), text);
        QStringList names;
        for (const QJsonValue &e : r.json.value(u"events"_s).toArray())
            if (!names.contains(e.toArray().at(0).toString()))
                names << e.toArray().at(0).toString();
        QCOMPARE(names.join(u','), events);
        QImage image(png);
        QVERIFY(!image.isNull());
        QVERIFY(image.width() > 10);
    }

    void slideValueClamped()
    {
        const Run r = run({u"ulxSlide"_s}, "{\"actions\":[{\"call\":\"Default\",\"args\":[0,40,5,5,1]},{\"set\":{\"Value\":50}}]}");
        QCOMPARE(r.status, 0);
        QCOMPARE(r.json.value(u"properties"_s).toObject().value(u"Value"_s).toDouble(), 40.0);
        QCOMPARE(r.json.value(u"barPosition"_s).toInt(), 100);
    }

    void propertiesRoundTrip()
    {
        const QString bag = m_dir.filePath(u"text.props"_s);
        Run r = run({u"ulxText"_s, u"--props-out"_s, bag}, "{\"actions\":[{\"set\":{\"MaxLength\":-1,\"ControlType\":0,\"Min\":5}}]}");
        QCOMPARE(r.status, 0);
        r = run({u"ulxText"_s, u"--props-in"_s, bag}, "{\"actions\":[]}");
        QCOMPARE(r.status, 0);
        const QJsonObject p = r.json.value(u"properties"_s).toObject();
        QCOMPARE(p.value(u"MaxLength"_s).toInt(), 0);  // no limit, kept through the bag
        QCOMPARE(p.value(u"ControlType"_s).toInt(), 0);
        QCOMPARE(p.value(u"Min"_s).toDouble(), 5.0);
    }

    void missingConfigurationShowsABox()
    {
        const QString db = m_dir.filePath(u"cfg.mdb"_s);
        QProcess p;
        p.start(QStringLiteral(LXKIT_PATH), {u"db"_s, u"--create"_s, db});
        QVERIFY(p.waitForFinished(60000));
        p.start(QStringLiteral(LXKIT_PATH), {u"db"_s, db, u"CREATE TABLE GridCols (Grid TEXT(50), [Order] LONG, Field TEXT(50))"_s});
        QVERIFY(p.waitForFinished(60000));
        const Run r = run({u"ulxText"_s}, QByteArray("{\"actions\":[{\"call\":\"InitCombo\",\"args\":[\"") + db.toUtf8()
                                              + "\",\"Nessuna\",\"SELECT 1\"]}]}");
        QCOMPARE(r.status, 0);
        const QJsonArray boxes = r.json.value(u"boxes"_s).toArray();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.at(0).toObject().value(u"text"_s).toString(), u"Errore in lettura dati griglia Nessuna"_s);
    }

    void badInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("script");
        QTest::newRow("unknown kind") << QStringList{u"ulxNothing"_s} << QByteArray("{}");
        QTest::newRow("not JSON") << QStringList{u"ulxText"_s} << QByteArray("{");
        QTest::newRow("unknown property") << QStringList{u"ulxText"_s} << QByteArray("{\"actions\":[{\"set\":{\"Nope\":1}}]}");
        QTest::newRow("wrong type") << QStringList{u"ulxText"_s} << QByteArray("{\"actions\":[{\"set\":{\"Locked\":1}}]}");
        QTest::newRow("out of range") << QStringList{u"ulxText"_s} << QByteArray("{\"actions\":[{\"set\":{\"ControlType\":9}}]}");
        QTest::newRow("unknown action") << QStringList{u"ulxBar"_s} << QByteArray("{\"actions\":[{\"jump\":1}]}");
        QTest::newRow("unknown method") << QStringList{u"ulxSlide"_s} << QByteArray("{\"actions\":[{\"call\":\"Explode\"}]}");
        QTest::newRow("unknown key") << QStringList{u"calendar"_s} << QByteArray("{\"actions\":[{\"key\":\"Hyper+Q\"}]}");
    }
    void badInput()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, script);
        const Run r = run(args, script);
        QCOMPARE(r.status, 2);
        QVERIFY(r.json.isEmpty());
        QVERIFY(r.err.startsWith(u"lxkit control"_s));
    }
};

QTEST_GUILESS_MAIN(tst_LxkitControl)
#include "tst_lxkit_control.moc"
