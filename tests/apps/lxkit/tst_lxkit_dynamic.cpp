// Black-box tests of lxkit dynamic and lxkit glaser: the JSON they print for a sample structure
// and the sample climates, the Glaser diagram as a picture, and bad arguments and inputs.
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

class tst_LxkitDynamic : public QObject
{
    Q_OBJECT

    struct Result
    {
        int code = -1;
        QByteArray out;
        QString err;
    };

    static Result run(const QStringList &args)
    {
        QProcess p;
        p.start(QStringLiteral(LXKIT_PATH), args);
        if (!p.waitForFinished(120000))
            return {};
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
                QString::fromUtf8(p.readAllStandardError())};
    }

    QString writeFile(const QString &name, const QByteArray &text)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
        return path;
    }

    // Inner insulation behind a brick wall: water condenses in winter at the brick's inner face.
    QString insulatedInside()
    {
        return writeFile(u"interna.csv"_s, "CodMateriale,Spessore,MassaVol,Conduttivita,Permeanza50,CapacitaTerm\n"
                                           "q4101,15,1600,0.8,10,1000\nq3101,100,20,0.04,1,1450\n"
                                           "q1205,250,650,0.446,10,1000\nq4102,10,1800,1,200,1000\n");
    }

    QTemporaryDir m_dir;

private Q_SLOTS:
    void dynamicOfASampleWall()
    {
        const Result r = run({u"dynamic"_s, u"--db"_s, QStringLiteral(LX_SAMPLE_DB), u"--layers"_s, u"Strati"_s, u"--code"_s, u"1"_s});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        QVERIFY(o.value(u"computed"_s).toBool());
        QVERIFY(std::abs(o.value(u"Yie"_s).toDouble() - 0.0718304) < 2e-6);
        QVERIFY(std::abs(o.value(u"timeShift"_s).toDouble() - 9.13636) < 1e-4);
        QVERIFY(std::abs(o.value(u"decrementFactor"_s).toDouble() - 0.0718304 / o.value(u"U"_s).toDouble()) < 1e-5);
        for (const char *key : {"kappa1", "kappa2", "Y11", "Y22"})
            QVERIFY2(o.value(QLatin1String(key)).toDouble() > 0, key);
        QCOMPARE(o.value(u"layers"_s).toArray().size(), 4);
    }

    void glaserWithTheDiagram()
    {
        const QString png = m_dir.filePath(u"glaser.png"_s);
        const Result r = run({u"glaser"_s, u"--csv"_s, insulatedInside(), u"--climate"_s, QStringLiteral(LX_DATA_DIR "/climate/bolzano.csv"),
                              u"--month"_s, u"1"_s, u"--png"_s, png});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        const QJsonArray months = o.value(u"months"_s).toArray();
        QCOMPARE(months.size(), 12);
        QCOMPARE(o.value(u"sd"_s).toArray().size(), 5);
        QCOMPARE(o.value(u"startMonth"_s).toInt(), 11);
        QVERIFY(o.value(u"maxAccumulated"_s).toDouble() > 0);
        QVERIFY(o.value(u"driesOut"_s).toBool());
        // The water sits at the brick's inner face (interface 2) in January.
        const QJsonArray janAccumulated = months.at(0).toObject().value(u"accumulated"_s).toArray();
        QVERIFY(janAccumulated.at(2).toDouble() > 0);
        QCOMPARE(janAccumulated.at(1).toDouble(), 0.0);
        // A summer month has no surface factor.
        QVERIFY(months.at(6).toObject().value(u"fRsiMin"_s).isNull());
        const QImage image(png);
        QCOMPARE(image.size(), QSize(800, 900));
    }

    void badArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QString climate = QStringLiteral(LX_DATA_DIR "/climate/roma.csv");
        QTest::newRow("no climate") << QStringList{u"glaser"_s, u"--csv"_s, u"x.csv"_s} << 2 << u"--climate"_s;
        QTest::newRow("month without picture") << QStringList{u"glaser"_s, u"--csv"_s, u"x.csv"_s, u"--climate"_s, climate, u"--month"_s, u"2"_s}
                                               << 2 << u"--png"_s;
        QTest::newRow("month 13") << QStringList{u"glaser"_s, u"--csv"_s, u"x.csv"_s, u"--climate"_s, climate, u"--month"_s, u"13"_s}
                                  << 2 << u"--month"_s;
        QTest::newRow("class 6") << QStringList{u"glaser"_s, u"--csv"_s, u"x.csv"_s, u"--climate"_s, climate, u"--class"_s, u"6"_s}
                                 << 2 << u"--class"_s;
        QTest::newRow("no layers") << QStringList{u"dynamic"_s} << 2 << u"--csv"_s;
        QTest::newRow("unknown code") << QStringList{u"dynamic"_s, u"--db"_s, QStringLiteral(LX_SAMPLE_DB), u"--layers"_s, u"Strati"_s, u"--code"_s, u"99"_s}
                                      << 1 << u"Codice=99"_s;
    }

    void badArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        const Result r = run(args);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
    }

    void negativeHeatCapacity()
    {
        const QString layers = writeFile(u"neg.csv"_s, "CodMateriale,Spessore,MassaVol,Conduttivita,CapacitaTerm\nq1205,250,650,0.446,-1000\n");
        const Result r = run({u"dynamic"_s, u"--csv"_s, layers});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(u"CapacitaTerm"_s), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
    }

    void badClimateFile()
    {
        const QString climate = writeFile(u"clima.csv"_s, "mese,te,ure,ti,uri\n1,0,80,20,50\n");
        const Result r = run({u"glaser"_s, u"--csv"_s, insulatedInside(), u"--climate"_s, climate});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(u"attesi i 12 mesi"_s), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_LxkitDynamic)
#include "tst_lxkit_dynamic.moc"
