// Black-box tests of lxkit uvalue, lxkit pattern and the demo's layered structures: the JSON
// report, the sample job database, the PNG drawings, and the messages for bad input.
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

class tst_LxkitLayers : public QObject
{
    Q_OBJECT

private:
    struct Result
    {
        int code = -1;
        QString out;
        QString err;
    };

    static Result run(const QStringList &args)
    {
        QProcess p;
        p.start(QStringLiteral(LXKIT_PATH), args);
        if (!p.waitForFinished(120000))
            return {};
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    static QJsonObject json(const Result &r)
    {
        QJsonParseError e;
        const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8(), &e);
        if (e.error != QJsonParseError::NoError)
            qWarning("not JSON: %s", qPrintable(r.out));
        return doc.object();
    }

    QTemporaryDir m_dir;

    QString csv(const QString &name, const QString &text)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(text.toUtf8());
        return path;
    }

    static bool near(double actual, double expected)
    {
        return std::fabs(actual - expected) <= 5e-5 * std::fabs(expected);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void uvalueFromCsv_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("thickness");
        QTest::addColumn<double>("u");
        QTest::addColumn<bool>("computed");
        QTest::addColumn<QStringList>("rv");
        const QString wall = u"CodMateriale,Spessore,Conduttivita,MassaVol,Permeanza50\nq101,300,0.5,1800,10\n"_s;
        QTest::newRow("wall outdoors") << wall << QStringList{} << u"300"_s << 1.2987 << true << QStringList{u"10"_s};
        QTest::newRow("wall indoors") << wall << QStringList{u"--internal"_s} << u"300"_s << 1 / 0.86 << true << QStringList{u"10"_s};
        QTest::newRow("floor") << wall << QStringList{u"--structtype"_s, u"2"_s} << u"300"_s << 1 / 0.81 << true << QStringList{u"10"_s};
        QTest::newRow("Italian separators")
            << u"Spessore,CodMateriale,Conduttivita\n100.25,q101,\"0,5\"\n145.25,q3,\n"_s << QStringList{u"--locale"_s, u"it_IT"_s}
            << u"245,5"_s << 1 / (0.17 + 0.2005 + 0.18) << true << QStringList{QString(), u"0,069"_s};
        QTest::newRow("Strato orders the rows")
            << u"Strato,CodMateriale,Spessore,Conduttivita\n2,q7,40,\n1,q101,300,0.5\n"_s << QStringList{}
            << u"340"_s << 1 / (0.13 + 0.6 + 0.13) << true << QStringList{QString(), u"-"_s};
        QTest::newRow("ceiling starting well ventilated")
            << u"CodMateriale,Spessore,Conduttivita\nq101,300,0.5\nq7,40,\n"_s << QStringList{u"--structtype"_s, u"3"_s}
            << u"340"_s << 0.0 << false << QStringList{QString(), QString()};
        QTest::newRow("no layers") << u"CodMateriale,Spessore\n"_s << QStringList{} << u"0"_s << 0.0 << false << QStringList{};
    }
    void uvalueFromCsv()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, options);
        QFETCH(QString, thickness);
        QFETCH(double, u);
        QFETCH(bool, computed);
        QFETCH(QStringList, rv);
        const Result r = run(QStringList{u"uvalue"_s, u"--csv"_s, csv(u"layers.csv"_s, text)} + options);
        QCOMPARE(r.code, 0);
        const QJsonObject o = json(r);
        QCOMPARE(o.value(u"Thickness"_s).toString(), thickness);
        QVERIFY2(u == 0 ? o.value(u"Trasmittanza"_s).toDouble() == 0 : near(o.value(u"Trasmittanza"_s).toDouble(), u),
                 qPrintable(r.out));
        QCOMPARE(o.value(u"computed"_s).toBool(), computed);
        const QJsonArray rows = o.value(u"rows"_s).toArray();
        QCOMPARE(rows.size(), rv.size());
        for (qsizetype i = 0; i < rv.size(); ++i)
            if (!rv.at(i).isNull())
                QCOMPARE(rows.at(i).toObject().value(u"RV"_s).toString(), rv.at(i));
        for (const char *key : {"Thickness", "Trasmittanza", "MassaSup", "Permeanza95", "TrasmPannUp", "TrasmPannDown", "computed", "rows"})
            QVERIFY2(o.contains(QString::fromLatin1(key)), key);
    }

    void uvalueFromSampleDatabase_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("u");
        QTest::addColumn<double>("up");
        QTest::addColumn<double>("down");
        QTest::newRow("insulated brick wall") << 1 << QStringList{} << 4
            << 1 / (0.13 + 0.015 / 0.8 + 0.25 / 0.446 + 0.1 / 0.04 + 0.01 / 1.0 + 0.04) << 0.0 << 0.0;
        // The 40 mm unventilated cavity (horizontal heat flow) counts 0.18.
        QTest::newRow("unventilated cavity") << 2 << QStringList{} << 6
            << 1 / (0.13 + 0.015 / 0.8 + 0.12 / 0.387 + 0.18 + 0.06 / 0.037 + 0.1 / 0.4 + 0.02 / 1.0 + 0.04) << 0.0 << 0.0;
        // The stone cladding beyond the well-ventilated layer is left out; Rse is Rsi.
        QTest::newRow("ventilated facade") << 3 << QStringList{} << 5
            << 1 / (0.13 + 0.015 / 0.8 + 0.25 / 0.269 + 0.1 / 0.04 + 0.13) << 0.0 << 0.0;
        // Floor on a radiant panel: tiles 12 mm (left out), screed 50 mm above the pipes.
        QTest::newRow("radiant floor")
            << 4 << QStringList{u"--structtype"_s, u"2"_s, u"--internal"_s, u"--rivestimento"_s} << 7
            << 1 / (0.17 + 0.012 / 1.3 + 0.05 / 1.4 + 0.03 / 0.036 + 0.06 / 0.12 + 0.2 / 2.3 + 0.015 / 0.8 + 0.17)
            << 1 / (0.17 + 0.05 / 1.4) << 1 / (0.03 / 0.036 + 0.06 / 0.12 + 0.2 / 2.3 + 0.015 / 0.8 + 0.17);
        QTest::newRow("ceiling") << 5 << QStringList{u"--structtype"_s, u"3"_s} << 3
            << 1 / (0.10 + 0.015 / 0.4 + 0.2 / 2.3 + 0.12 / 0.041 + 0.04) << 0.0 << 0.0;
    }
    void uvalueFromSampleDatabase()
    {
        QFETCH(int, code);
        QFETCH(QStringList, options);
        QFETCH(int, rows);
        QFETCH(double, u);
        QFETCH(double, up);
        QFETCH(double, down);
        const Result r = run(QStringList{u"uvalue"_s, u"--db"_s, QStringLiteral(LX_SAMPLE_DB), u"--layers"_s, u"Strati"_s,
                                         u"--code"_s, QString::number(code)} + options);
        QVERIFY2(!r.err.contains(u"error"_s), qPrintable(r.err));
        QCOMPARE(r.code, 0);
        const QJsonObject o = json(r);
        QVERIFY(o.value(u"computed"_s).toBool());
        QCOMPARE(o.value(u"rows"_s).toArray().size(), rows);
        QVERIFY2(near(o.value(u"Trasmittanza"_s).toDouble(), u), qPrintable(r.out));
        QVERIFY(o.value(u"MassaSup"_s).toDouble() > 100);
        if (up != 0) {
            QVERIFY2(near(o.value(u"TrasmPannUp"_s).toDouble(), up), qPrintable(r.out));
            QVERIFY2(near(o.value(u"TrasmPannDown"_s).toDouble(), down), qPrintable(r.out));
        } else {
            QCOMPARE(o.value(u"TrasmPannUp"_s).toDouble(), 0.0);
        }
    }

    void uvalueDrawsTheSection()
    {
        const QString png = m_dir.filePath(u"section.png"_s);
        const Result r = run({u"uvalue"_s, u"--db"_s, QStringLiteral(LX_SAMPLE_DB), u"--layers"_s, u"Strati"_s,
                              u"--code"_s, u"4"_s, u"--structtype"_s, u"2"_s, u"--png"_s, png, u"--size"_s, u"250"_s,
                              u"--horizontal"_s, u"--numbers"_s, u"--mark"_s, u"1"_s});
        QCOMPARE(r.code, 0);
        const QImage image(png);
        QCOMPARE(image.size(), QSize(250, 250));
        // The first band is marked in the left margin (the section square is -1000..11000).
        const int marginX = 250 * 500 / 12000;
        bool red = false;
        for (int y = 0; y < 125 && !red; ++y)
            red = image.pixel(marginX, y) == qRgb(255, 0, 0);
        QVERIFY(red);
    }

    void pattern_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QRgb>("centre");
        QTest::newRow("solid cyan") << u"V1"_s << qRgb(0, 255, 255);
        QTest::newRow("air white") << u"M4"_s << qRgb(255, 255, 255);
        QTest::newRow("placeholder") << u"??"_s << qRgb(255, 200, 200);
        QTest::newRow("empty code placeholder") << QString() << qRgb(255, 200, 200);
    }
    void pattern()
    {
        QFETCH(QString, code);
        QFETCH(QRgb, centre);
        const QString png = m_dir.filePath(u"pattern.png"_s);
        QFile::remove(png);
        const Result r = run({u"pattern"_s, code, u"-o"_s, png, u"--size"_s, u"64"_s});
        QCOMPARE(r.code, 0);
        const QImage image(png);
        QCOMPARE(image.size(), QSize(64, 64));
        QCOMPARE(image.pixel(58, 50), centre);
    }

    void demoDrawsEveryStructure()
    {
        QTemporaryDir out;
        const Result r = run({u"demo"_s, u"--out"_s, out.path()});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains(u"6 strutture"_s), qPrintable(r.out));
        for (int i = 1; i <= 6; ++i)
            QVERIFY(QImage(out.filePath(u"struttura_%1.png"_s.arg(i))).width() > 0);
        QFile text(out.filePath(u"strutture.txt"_s));
        QVERIFY(text.open(QIODevice::ReadOnly));
        const QString body = QString::fromUtf8(text.readAll());
        QVERIFY(body.contains(u"Trasmittanza"_s));
        QVERIFY(body.contains(u"Pannello radiante"_s));
        // The ventilated facade as the report prints it (three decimals): cladding left out,
        // Rse equal to Rsi.
        static const QRegularExpression facade(
            uR"(3\. Parete ventilata[^\n]*\n(?:[^\n]*\n)*?\s*Trasmittanza (\d+[.,]\d{3}) W)"_s);
        const QRegularExpressionMatch m = facade.match(body);
        QVERIFY2(m.hasMatch(), qPrintable(body));
        const double printed = m.captured(1).replace(u',', u'.').toDouble();
        QVERIFY2(std::fabs(printed - 1 / (0.13 + 0.015 / 0.8 + 0.25 / 0.269 + 0.1 / 0.04 + 0.13)) < 0.0005, qPrintable(m.captured(0)));
    }

    void badArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QString db = QStringLiteral(LX_SAMPLE_DB);
        QTest::newRow("no source") << QStringList{u"uvalue"_s} << 2 << u"expects --db"_s;
        QTest::newRow("two sources") << QStringList{u"uvalue"_s, u"--csv"_s, u"x.csv"_s, u"--db"_s, db} << 2 << u"expects --db"_s;
        QTest::newRow("db without table") << QStringList{u"uvalue"_s, u"--db"_s, db, u"--code"_s, u"1"_s} << 2 << u"--layers"_s;
        QTest::newRow("code not a number") << QStringList{u"uvalue"_s, u"--db"_s, db, u"--layers"_s, u"Strati"_s, u"--code"_s, u"uno"_s} << 2 << u"--code expects"_s;
        QTest::newRow("structure type 4") << QStringList{u"uvalue"_s, u"--csv"_s, u"x.csv"_s, u"--structtype"_s, u"4"_s} << 2 << u"--structtype expects"_s;
        QTest::newRow("mark without png") << QStringList{u"uvalue"_s, u"--csv"_s, u"x.csv"_s, u"--mark"_s, u"1"_s} << 2 << u"need --png"_s;
        QTest::newRow("unknown option") << QStringList{u"uvalue"_s, u"--fast"_s} << 2 << u"unknown option"_s;
        QTest::newRow("table name with SQL") << QStringList{u"uvalue"_s, u"--db"_s, db, u"--layers"_s, u"Strati; DROP"_s, u"--code"_s, u"1"_s} << 2 << u"not a table name"_s;
        QTest::newRow("missing CSV") << QStringList{u"uvalue"_s, u"--csv"_s, u"/nonexistent/x.csv"_s} << 2 << u"cannot read"_s;
        QTest::newRow("missing table") << QStringList{u"uvalue"_s, u"--db"_s, db, u"--layers"_s, u"Nessuna"_s, u"--code"_s, u"1"_s} << 1 << u"error 3078"_s;
        QTest::newRow("missing database") << QStringList{u"uvalue"_s, u"--db"_s, u"/nonexistent/j.db"_s, u"--layers"_s, u"Strati"_s, u"--code"_s, u"1"_s} << 1 << u"error 3024"_s;
        QTest::newRow("pattern without output") << QStringList{u"pattern"_s, u"A"_s} << 2 << u"expects -o"_s;
        QTest::newRow("pattern without code") << QStringList{u"pattern"_s} << 2 << u"expects a hatch CODE"_s;
        QTest::newRow("pattern bad size") << QStringList{u"pattern"_s, u"A"_s, u"-o"_s, u"p.png"_s, u"--size"_s, u"0"_s} << 2 << u"--size expects"_s;
        QTest::newRow("pattern unwritable") << QStringList{u"pattern"_s, u"A"_s, u"-o"_s, u"/nonexistent/p.png"_s} << 1 << u"error 75"_s;
    }
    void badArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        const Result r = run(args);
        QCOMPARE(r.code, status);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(r.out, QString());
    }

    void passwordProtectedJob()
    {
        // The sample script loaded into a job database with a password.
        const QString file = m_dir.filePath(u"protected.db"_s);
        QCOMPARE(run({u"db"_s, u"--create"_s, file, u"--password"_s, u"s3;cret"_s}).code, 0);
        QCOMPARE(run({u"db"_s, file, u"--password"_s, u"s3;cret"_s, u"--run"_s, QStringLiteral(LX_LAYERS_SQL)}).code, 0);
        Result r = run({u"uvalue"_s, u"--db"_s, file, u"--password"_s, u"s3;cret"_s, u"--layers"_s, u"Strati"_s,
                        u"--code"_s, u"2"_s});
        QCOMPARE(r.code, 0);
        QCOMPARE(json(r).value(u"rows"_s).toArray().size(), 6);
        QCOMPARE(json(r).value(u"rows"_s).toArray().at(2).toObject().value(u"CodMateriale"_s).toString(), u"q3"_s);
        // A structure code without layers is an error, not an empty result.
        r = run({u"uvalue"_s, u"--db"_s, file, u"--password"_s, u"s3;cret"_s, u"--layers"_s, u"Strati"_s,
                 u"--code"_s, u"99"_s});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(u"Codice=99"_s), qPrintable(r.err));
        QCOMPARE(r.out, QString());
        r = run({u"uvalue"_s, u"--db"_s, file, u"--password"_s, u"wrong"_s, u"--layers"_s, u"Strati"_s, u"--code"_s, u"2"_s});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(u"error 3031"_s), qPrintable(r.err));
        QVERIFY(!r.err.contains(u"wrong"_s));
    }

    // Layer values the calculation cannot take are bad input to the operation: status 1, one
    // line naming the layer, the column and the value; no JSON, no drawing.
    void badLayerValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString head = u"CodMateriale,Spessore,Conduttivita,MassaVol,Permeanza50\n"_s;
        QTest::newRow("negative thickness") << head + u"q101,300,0.5,1800,10\nq102,-20,1,2000,10\n"_s
                                            << u"error 5: strato 2 (q102), Spessore: valore negativo (-20)"_s;
        QTest::newRow("negative conductivity") << head + u"q101,300,-0.5,1800,10\n"_s
                                               << u"error 5: strato 1 (q101), Conduttivita: valore negativo (-0.5)"_s;
        QTest::newRow("negative conductivity with a comma") << head + u"q101,300,\"-0,5\",1800,10\n"_s
                                                            << u"error 5: strato 1 (q101), Conduttivita: valore negativo (-0,5)"_s;
        QTest::newRow("negative density") << head + u"q101,300,0.5,-1800,10\n"_s
                                          << u"error 5: strato 1 (q101), MassaVol: valore negativo (-1800)"_s;
        QTest::newRow("negative vapour resistance factor") << head + u"q101,300,0.5,1800,-10\n"_s
                                                           << u"error 5: strato 1 (q101), Permeanza50: valore negativo (-10)"_s;
        QTest::newRow("text for a thickness") << head + u"q101,trenta,0.5,1800,10\n"_s
                                              << u"error 13: strato 1 (q101), Spessore: non è un numero (trenta)"_s;
        QTest::newRow("number followed by text") << head + u"q101,300,0.5 W/mK,1800,10\n"_s
                                                 << u"error 13: strato 1 (q101), Conduttivita: non è un numero (0.5 W/mK)"_s;
        QTest::newRow("a dash is text") << head + u"q101,300,0.5,-,10\n"_s
                                        << u"error 13: strato 1 (q101), MassaVol: non è un numero (-)"_s;
    }
    void badLayerValues()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        const QString png = m_dir.filePath(u"bad.png"_s);
        QFile::remove(png);
        const Result r = run({u"uvalue"_s, u"--csv"_s, csv(u"bad.csv"_s, text), u"--png"_s, png});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, u"lxkit uvalue: "_s + message + u"\n"_s);
        QCOMPARE(r.out, QString());
        QVERIFY(!QFile::exists(png));
    }

    void goodLayerValues()
    {
        // Empty cells, zero and either decimal separator are accepted.
        const Result r = run({u"uvalue"_s, u"--csv"_s,
                              csv(u"good.csv"_s, u"CodMateriale,Spessore,Conduttivita,MassaVol,Permeanza50\n"
                                                 u"q101,300,\"0,5\",,0\nq3,40,,,\n"_s)});
        QCOMPARE(r.code, 0);
        QVERIFY2(near(json(r).value(u"Trasmittanza"_s).toDouble(), 1 / (0.13 + 0.6 + 0.18 + 0.04)), qPrintable(r.out));
    }

    void badLayerValuesInTheDatabase()
    {
        const QString file = m_dir.filePath(u"bad.db"_s);
        QFile::remove(file);
        QCOMPARE(run({u"db"_s, u"--create"_s, file}).code, 0);
        for (const QString &sql :
             {u"CREATE TABLE Strati (Codice LONG, Strato LONG, CodMateriale TEXT(20), Spessore SINGLE, Conduttivita SINGLE)"_s,
              u"INSERT INTO Strati VALUES (1, 1, 'q101', 300, 0.5)"_s, u"INSERT INTO Strati VALUES (1, 2, 'q102', 20, -1)"_s})
            QCOMPARE(run({u"db"_s, file, sql}).code, 0);
        const Result r = run({u"uvalue"_s, u"--db"_s, file, u"--layers"_s, u"Strati"_s, u"--code"_s, u"1"_s});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, u"lxkit uvalue: error 5: strato 2 (q102), Conduttivita: valore negativo (-1)\n"_s);
        QCOMPARE(r.out, QString());
    }

    void unknownCode()
    {
        const Result r = run({u"uvalue"_s, u"--db"_s, QStringLiteral(LX_SAMPLE_DB), u"--layers"_s, u"Strati"_s,
                              u"--code"_s, u"99"_s});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, u"lxkit uvalue: error 5: nessuno strato con Codice=99 nella tabella Strati\n"_s);
        QCOMPARE(r.out, QString());
    }

    void unknownCsvColumn()
    {
        const Result r = run({u"uvalue"_s, u"--csv"_s, csv(u"bad.csv"_s, u"CodMateriale,Spesore\nq101,300\n"_s)});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(u"unknown layer field: Spesore"_s), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(tst_LxkitLayers)
#include "tst_lxkit_layers.moc"
