// Black-box tests of lxkit strati: the layer editor run on copies of the sample job database with
// the built maker's archives. Structures loaded with their results, edits from the code box and
// the lists saved back and recomputed by lxkit uvalue, message boxes and Error events with their
// answers, bad scripts refused before the database is touched, properties and pictures.
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

struct Result
{
    int code = -1;
    QString out;
    QString err;
    QJsonObject json;
};

// The U-value of sample structure 1 as the hand calculation gives it (EN ISO 6946: Rsi 0.13,
// plaster, hollow block, EPS, render, Rse 0.04).
const double wallU = 1 / (0.13 + 0.015 / 0.8 + 0.25 / 0.446 + 0.1 / 0.04 + 0.01 / 1.0 + 0.04);

QStringList codesOf(const QJsonObject &o)
{
    QStringList codes;
    for (const QJsonValue &r : o.value(u"rows"_s).toArray())
        codes << r.toObject().value(u"cells"_s).toObject().value(u"CodMateriale"_s).toString();
    return codes;
}

QJsonObject row(const QJsonObject &o, int n)
{
    return o.value(u"rows"_s).toArray().at(n - 1).toObject();
}

QString cell(const QJsonObject &o, int n, const QString &key)
{
    return row(o, n).value(u"cells"_s).toObject().value(key).toString();
}

bool locked(const QJsonObject &o, int n, const QString &key)
{
    return row(o, n).value(u"locked"_s).toArray().contains(key);
}

QList<QJsonObject> eventsNamed(const QJsonObject &o, const QString &name)
{
    QList<QJsonObject> out;
    for (const QJsonValue &e : o.value(u"events"_s).toArray())
        if (e.toObject().value(u"event"_s).toString() == name)
            out << e.toObject();
    return out;
}

QStringList keysOf(const QJsonArray &entries)
{
    QStringList keys;
    for (const QJsonValue &e : entries)
        keys << e.toObject().value(u"key"_s).toString();
    return keys;
}

// A single result compared as the single it is.
bool sameSingle(const QJsonValue &a, const QJsonValue &b)
{
    return a.isDouble() && b.isDouble() && float(a.toDouble()) == float(b.toDouble());
}

QByteArray digest(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class tst_LxkitStrati : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_files = 0;

    // A fresh copy of the sample job database.
    QString job()
    {
        const QString path = m_dir.filePath(u"job%1.db"_s.arg(++m_files));
        QFile::remove(path);
        if (!QFile::copy(QStringLiteral(LX_SAMPLE_DB), path))
            qWarning("cannot copy the sample job database");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    QString file(const QString &name, const QString &text)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(text.toUtf8());
        return path;
    }

    QString script(const QStringList &lines) { return file(u"script%1.txt"_s.arg(++m_files), lines.join(u'\n') + u'\n'); }

    Result run(const QStringList &args)
    {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        // The user's archives in a folder of the test; the numbers as an Italian user sees them.
        e.insert(u"LX_ARCHIVE_DIR"_s, m_dir.filePath(u"user"_s));
        e.insert(u"LX_LOCALE"_s, u"it_IT"_s);
        p.setProcessEnvironment(e);
        p.start(QStringLiteral(LXKIT_PATH), args);
        if (!p.waitForFinished(180000))
            return {};
        Result r{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
                 QString::fromUtf8(p.readAllStandardError()), {}};
        r.json = QJsonDocument::fromJson(r.out.toUtf8()).object();
        return r;
    }

    Result strati(const QString &db, int code, const QStringList &lines, const QStringList &more = {},
                  const QString &main = u"Strutture"_s)
    {
        return run(QStringList{u"strati"_s, u"--db"_s, db, u"--main"_s, main, u"--layers"_s, u"Strati"_s,
                               u"--code"_s, QString::number(code), u"--script"_s, script(lines)}
                   + more);
    }

    // One value of a query run by lxkit db.
    QString queryValue(const QString &db, const QString &sql)
    {
        const Result r = run({u"db"_s, db, sql});
        const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        return r.code == 0 && lines.size() == 2 ? lines.at(1) : u"<%1>"_s.arg(r.err + r.out);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void loadsStructure_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("thickness");
        QTest::addColumn<double>("u");
        QTest::newRow("insulated brick wall") << 1 << QStringList{}
            << QStringList{u"q4101"_s, u"q1205"_s, u"q3101"_s, u"q4102"_s} << u"375"_s << wallU;
        // The 40 mm unventilated cavity (horizontal heat flow) counts 0.18.
        QTest::newRow("unventilated cavity") << 2 << QStringList{}
            << QStringList{u"q4101"_s, u"q1203"_s, u"q3"_s, u"q3204"_s, u"q1202"_s, u"q4102"_s} << u"355"_s
            << 1 / (0.13 + 0.015 / 0.8 + 0.12 / 0.387 + 0.18 + 0.06 / 0.037 + 0.1 / 0.4 + 0.02 / 1.0 + 0.04);
        QTest::newRow("ceiling set by the script") << 5 << QStringList{uR"(["set", "StructType", 3])"_s}
            << QStringList{u"q3202"_s, u"q2105"_s, u"q4103"_s} << u"335"_s
            << 1 / (0.10 + 0.015 / 0.4 + 0.2 / 2.3 + 0.12 / 0.041 + 0.04);
        QTest::newRow("no such structure") << 99 << QStringList{} << QStringList{} << u"0"_s << 0.0;
    }
    void loadsStructure()
    {
        QFETCH(int, code);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, codes);
        QFETCH(QString, thickness);
        QFETCH(double, u);
        const Result r = strati(job(), code, lines);
        QVERIFY2(r.code == 0, qPrintable(r.err + r.out));
        const QJsonObject &o = r.json;
        QCOMPARE(codesOf(o), codes);
        const QJsonObject results = o.value(u"results"_s).toObject();
        QCOMPARE(results.value(u"Thickness"_s).toString(), thickness);
        const double got = results.value(u"Trasmittanza"_s).toDouble();
        QVERIFY2(u == 0 ? got == 0 : std::fabs(got - u) <= 5e-5 * u, qPrintable(QString::number(got)));
        for (const char *key : {"MassaSup", "Permeanza95", "TrasmPannUp", "TrasmPannDown", "TrasmPeriodica",
                                "FattoreAttenuazione", "Sfasamento", "CapacitaAreicaInt", "CapacitaAreicaEst",
                                "AmmettenzaInt", "AmmettenzaEst"})
            QVERIFY2(results.contains(QLatin1String(key)), key);
        // After a load the last row is current; every row shows every key of the layer record.
        QCOMPARE(o.value(u"current"_s).toInt(), int(codes.size()));
        for (int i = 1; i <= codes.size(); ++i) {
            QCOMPARE(row(o, i).value(u"cells"_s).toObject().size(), 21);
            QVERIFY(locked(o, i, u"CodMateriale"_s));
            QVERIFY(locked(o, i, u"Conduttivita"_s));
        }
        // Each load ends in a redraw, before the script's first line.
        const QList<QJsonObject> redraws = eventsNamed(o, u"AfterRedraw"_s);
        QVERIFY(!redraws.isEmpty());
        QCOMPARE(redraws.first().value(u"line"_s).toInt(), 0);
        QVERIFY2(eventsNamed(o, u"Error"_s).isEmpty(), qPrintable(r.out));
    }

    // Every sample structure, set up as its host would set it, computes what lxkit uvalue
    // computes from the same rows.
    void resultsEqualUvalue_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("properties");   // a saved property file read with --props-in
        QTest::newRow("insulated brick wall") << 1 << QStringList{} << QStringList{} << QString();
        QTest::newRow("unventilated cavity") << 2 << QStringList{} << QStringList{} << QString();
        QTest::newRow("ventilated facade") << 3 << QStringList{} << QStringList{} << QString();
        QTest::newRow("radiant floor")
            // The covering flag acts from the next calculation, which the type and face settings run.
            << 4 << QStringList{uR"(["set", "Rivestimento", true])"_s, uR"(["set", "StructType", 2])"_s, uR"(["set", "External", false])"_s}
            << QStringList{u"--structtype"_s, u"2"_s, u"--internal"_s, u"--rivestimento"_s} << QString();
        QTest::newRow("radiant floor from saved properties")
            << 4 << QStringList{} << QStringList{u"--structtype"_s, u"2"_s, u"--internal"_s, u"--rivestimento"_s}
            << u"External=Boolean:False\nStructType=Long:2\nRivestimento=Boolean:True\n"_s;
        QTest::newRow("ceiling") << 5 << QStringList{uR"(["set", "StructType", 3])"_s} << QStringList{u"--structtype"_s, u"3"_s}
                                 << QString();
        QTest::newRow("slightly ventilated cavity") << 6 << QStringList{} << QStringList{} << QString();
    }
    void resultsEqualUvalue()
    {
        QFETCH(int, code);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, options);
        QFETCH(QString, properties);
        const QString db = job();
        const Result r = strati(db, code, lines,
                                properties.isEmpty() ? QStringList{} : QStringList{u"--props-in"_s, file(u"saved.txt"_s, properties)});
        QVERIFY2(r.code == 0, qPrintable(r.err + r.out));
        const Result u = run(QStringList{u"uvalue"_s, u"--db"_s, db, u"--layers"_s, u"Strati"_s, u"--code"_s,
                                         QString::number(code)} + options);
        QVERIFY2(u.code == 0, qPrintable(u.err));
        const QJsonObject results = r.json.value(u"results"_s).toObject();
        QCOMPARE(results.value(u"Thickness"_s).toString(), u.json.value(u"Thickness"_s).toString());
        for (const char *key : {"Trasmittanza", "MassaSup", "Permeanza95", "TrasmPannUp", "TrasmPannDown"})
            QVERIFY2(sameSingle(results.value(QLatin1String(key)), u.json.value(QLatin1String(key))),
                     qPrintable(u"%1: editor %2, uvalue %3"_s.arg(QLatin1String(key))
                                    .arg(results.value(QLatin1String(key)).toDouble(), 0, 'g', 9)
                                    .arg(u.json.value(QLatin1String(key)).toDouble(), 0, 'g', 9)));
        if (code == 4)
            QVERIFY(results.value(u"TrasmPannUp"_s).toDouble() > 0);
    }

    void loadedCells()
    {
        const Result r = strati(job(), 1, {});
        QCOMPARE(r.code, 0);
        const QJsonObject &o = r.json;
        QCOMPARE(cell(o, 1, u"Descr"_s), u"Intonaco di calce e sabbia"_s);
        QCOMPARE(cell(o, 1, u"Spessore"_s), u"15,00"_s);
        QCOMPARE(cell(o, 2, u"Conduttivita"_s), u"0,446"_s);
        QCOMPARE(cell(o, 2, u"MassaVol"_s), u"650"_s);
        // RV shows the stored Permeanza50.
        QCOMPARE(cell(o, 3, u"RV"_s), u"60"_s);
        // A standard thickness (the 250 mm block) locks the thickness; none leaves it editable.
        QVERIFY(locked(o, 2, u"Spessore"_s));
        QVERIFY(!locked(o, 1, u"Spessore"_s));
        QVERIFY(!locked(o, 3, u"Spessore"_s));
    }

    void tabsAndLists_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("familyPrefix");
        QTest::addColumn<bool>("airLayers");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("material");
        QTest::addColumn<QString>("description");
        QTest::newRow("maker's bricks")
            << QStringList{uR"(["selectSide", 0])"_s, uR"(["selectFamily", "a01"])"_s, uR"(["selectGroup", "a12"])"_s,
                           uR"(["selectMaterial", "a1203"])"_s}
            << u"a0"_s << true << u"a12"_s << u"a1203"_s << u"Mattone forato sp. 120 mm"_s;
        QTest::newRow("maker's air layers")
            << QStringList{uR"(["selectFamily", "a00"])"_s, uR"(["selectMaterial", "a3"])"_s}
            << u"a0"_s << true << u"a0"_s << u"a3"_s << u"Aria non ventilata (fl.orizz.)"_s;
        QTest::newRow("found by code") << QStringList{uR"(["FindCode", "q3102"])"_s}
            << u"a0"_s << true << u"a31"_s << u"a3102"_s << u"Polistirene espanso con grafite (18 kg/m³)"_s;
        // The user's side has no air layers, and its archive starts empty.
        QTest::newRow("user's side") << QStringList{uR"(["selectSide", 1])"_s}
            << u"a1"_s << false << QString() << QString() << QString();
    }
    void tabsAndLists()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, familyPrefix);
        QFETCH(bool, airLayers);
        QFETCH(QString, group);
        QFETCH(QString, material);
        QFETCH(QString, description);
        const Result r = strati(job(), 1, lines);
        QVERIFY2(r.code == 0, qPrintable(r.err + r.out));
        const QJsonObject tabs = r.json.value(u"tabs"_s).toObject();
        QCOMPARE(tabs.value(u"sides"_s).toArray().size(), 2);
        const QStringList families = keysOf(tabs.value(u"families"_s).toArray());
        QVERIFY2(families.contains(familyPrefix + u"1"_s), qPrintable(families.join(u' ')));
        QVERIFY(families.contains(familyPrefix + u"-1"_s));   // "Pannelli"
        QCOMPARE(families.contains(familyPrefix + u"0"_s), airLayers);
        for (const QString &key : families)
            QVERIFY2(key.startsWith(familyPrefix), qPrintable(key));
        const QJsonObject lists = r.json.value(u"lists"_s).toObject();
        const QJsonObject groups = lists.value(u"groups"_s).toObject();
        const QJsonObject materials = lists.value(u"materials"_s).toObject();
        if (group.isEmpty()) {
            QVERIFY(materials.value(u"selected"_s).isNull());
            return;
        }
        QCOMPARE(groups.value(u"selected"_s).toString(), group);
        QCOMPARE(materials.value(u"selected"_s).toString(), material);
        bool shown = false;
        for (const QJsonValue &it : materials.value(u"items"_s).toArray())
            if (it.toObject().value(u"key"_s).toString() == material)
                shown = it.toObject().value(u"texts"_s).toArray().contains(description);
        QVERIFY2(shown, QJsonDocument(materials).toJson().constData());
    }

    // The editor's results equal lxkit uvalue's on the rows it saved, and the main table holds
    // the total thickness.
    void editsSavedAndRecomputed_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("thickness");
        const QStringList wall{u"q4101"_s, u"q1205"_s, u"q3101"_s, u"q4102"_s};
        QTest::newRow("code search, insert last, thicker insulation")
            << QStringList{uR"(["FindCode", "q1203"])"_s, u"[\"InsertLast\"]"_s, uR"(["cell", 3, "Spessore", "120,5"])"_s}
            << QStringList{} << wall + QStringList{u"q1203"_s} << 3 << u"120,50"_s;
        QTest::newRow("lists, insert before row 2")
            << QStringList{uR"(["selectSide", 0])"_s, uR"(["selectFamily", "a03"])"_s, uR"(["selectGroup", "a31"])"_s,
                           uR"(["selectMaterial", "a3102"])"_s, uR"(["current", 2])"_s, u"[\"InsertBefore\"]"_s,
                           uR"(["cell", 2, "Spessore", "60"])"_s}
            << QStringList{} << QStringList{u"q4101"_s, u"q3102"_s, u"q1205"_s, u"q3101"_s, u"q4102"_s} << 2 << u"60,00"_s;
        QTest::newRow("insert after the current row")
            << QStringList{uR"(["FindCode", "q4101"])"_s, uR"(["current", 1])"_s, u"[\"InsertAfter\"]"_s,
                           uR"(["cell", 2, "Spessore", "20"])"_s}
            << QStringList{} << QStringList{u"q4101"_s, u"q4101"_s, u"q1205"_s, u"q3101"_s, u"q4102"_s} << 2 << u"20,00"_s;
        // A typed thickness reads a point as the decimal point, as a comma, in any locale.
        QTest::newRow("thickness typed with a point")
            << QStringList{uR"(["cell", 1, "Spessore", "12.5"])"_s}
            << QStringList{} << wall << 1 << u"12,50"_s;
        QTest::newRow("air layer by its number")
            << QStringList{uR"(["FindCode", "3"])"_s, u"[\"InsertLast\"]"_s, uR"(["cell", 5, "Spessore", "40"])"_s}
            << QStringList{} << wall + QStringList{u"q3"_s} << 5 << u"40,00"_s;
        QTest::newRow("thickness buttons")
            << QStringList{uR"(["current", 3])"_s, uR"(["thickness", "up"])"_s, uR"(["thickness", "up"])"_s,
                           uR"(["thickness", "down"])"_s}
            << QStringList{} << wall << 3 << u"110,00"_s;
        QTest::newRow("thickness never negative")
            << QStringList{uR"(["current", 1])"_s, uR"(["thickness", "down"])"_s, uR"(["thickness", "down"])"_s}
            << QStringList{} << wall << 1 << u"5,00"_s;
        QTest::newRow("locked thickness ignores its buttons")
            << QStringList{uR"(["current", 2])"_s, uR"(["thickness", "up"])"_s}
            << QStringList{} << wall << 2 << u"250,00"_s;
        QTest::newRow("move down")
            << QStringList{uR"(["current", 1])"_s, u"[\"MoveDown\"]"_s}
            << QStringList{} << QStringList{u"q1205"_s, u"q4101"_s, u"q3101"_s, u"q4102"_s} << 2 << u"15,00"_s;
        QTest::newRow("move up")
            << QStringList{uR"(["current", 4])"_s, u"[\"MoveUp\"]"_s}
            << QStringList{} << QStringList{u"q4101"_s, u"q1205"_s, u"q4102"_s, u"q3101"_s} << 4 << u"100,00"_s;
        QTest::newRow("delete confirmed")
            << QStringList{uR"(["current", 3])"_s, u"[\"Delete\"]"_s}
            << QStringList{u"yes"_s} << QStringList{u"q4101"_s, u"q1205"_s, u"q4102"_s} << 3 << u"10,00"_s;
        // A material without a standard thickness takes the thickness of the row it replaces.
        QTest::newRow("replace keeps the thickness")
            << QStringList{uR"(["FindCode", "q3102"])"_s, uR"(["current", 3])"_s, u"[\"Update\"]"_s}
            << QStringList{u"yes"_s} << QStringList{u"q4101"_s, u"q1205"_s, u"q3102"_s, u"q4102"_s} << 3 << u"100,00"_s;
        QTest::newRow("floor type set before saving")
            << QStringList{uR"(["set", "StructType", 2])"_s, uR"(["cell", 1, "Spessore", "12,5"])"_s}
            << QStringList{} << wall << 1 << u"12,50"_s;
    }
    void editsSavedAndRecomputed()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, codes);
        QFETCH(int, row);
        QFETCH(QString, thickness);
        const QString db = job();
        QStringList more;
        for (const QString &a : answers)
            more << u"--answer"_s << a;
        const Result r = strati(db, 1, lines + QStringList{u"[\"SaveStr\"]"_s}, more);
        QVERIFY2(r.code == 0, qPrintable(r.err + r.out));
        const QJsonObject &o = r.json;
        QCOMPARE(codesOf(o), codes);
        QCOMPARE(cell(o, row, u"Spessore"_s), thickness);
        const QJsonArray saved = o.value(u"saved"_s).toArray();
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.at(0).toObject().value(u"result"_s).toBool(), true);
        QCOMPARE(saved.at(0).toObject().value(u"code"_s).toInt(), 1);
        QVERIFY2(eventsNamed(o, u"Error"_s).isEmpty(), qPrintable(r.out));

        const bool floor = o.value(u"properties"_s).toObject().value(u"StructType"_s).toInt() == 2;
        QStringList uvalueArgs{u"uvalue"_s, u"--db"_s, db, u"--layers"_s, u"Strati"_s, u"--code"_s, u"1"_s};
        if (floor)
            uvalueArgs << u"--structtype"_s << u"2"_s;
        const Result u = run(uvalueArgs);
        QVERIFY2(u.code == 0, qPrintable(u.err));
        const QJsonObject results = o.value(u"results"_s).toObject();
        QCOMPARE(results.value(u"Thickness"_s).toString(), u.json.value(u"Thickness"_s).toString());
        for (const char *key : {"Trasmittanza", "MassaSup", "Permeanza95"})
            QVERIFY2(sameSingle(results.value(QLatin1String(key)), u.json.value(QLatin1String(key))),
                     qPrintable(u"%1: editor %2, uvalue %3"_s.arg(QLatin1String(key))
                                    .arg(results.value(QLatin1String(key)).toDouble(), 0, 'g', 9)
                                    .arg(u.json.value(QLatin1String(key)).toDouble(), 0, 'g', 9)));
        // The saved rows read back show what the editor showed.
        const QJsonArray back = u.json.value(u"rows"_s).toArray();
        QCOMPARE(back.size(), codes.size());
        for (int i = 0; i < back.size(); ++i)
            for (const char *key : {"CodMateriale", "MassaVol", "Conduttivita", "RV"})
                QCOMPARE(back.at(i).toObject().value(QLatin1String(key)).toString(), cell(o, i + 1, QLatin1String(key)));
        const double total = results.value(u"Thickness"_s).toString().replace(u',', u'.').toDouble();
        QCOMPARE(queryValue(db, u"SELECT Spessore FROM Strutture WHERE Codice=1"_s).toDouble(), total);
        QCOMPARE(queryValue(db, u"SELECT COUNT(*) FROM Strati WHERE Codice=1"_s).toInt(), int(codes.size()));
        // The other structures are untouched.
        QCOMPARE(queryValue(db, u"SELECT COUNT(*) FROM Strati WHERE Codice=2"_s).toInt(), 6);
    }

    void boxesAnswered_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<int>("boxLine");
        const QStringList wall{u"q4101"_s, u"q1205"_s, u"q3101"_s, u"q4102"_s};
        const QStringList deleteRow2{uR"(["current", 2])"_s, u"[\"Delete\"]"_s};
        QTest::newRow("delete refused") << deleteRow2 << QStringList{u"no"_s} << u"Eliminare la riga selezionata?"_s
                                        << u"exclamation"_s << u"no"_s << wall << 2;
        QTest::newRow("delete confirmed") << deleteRow2 << QStringList{u"Yes"_s} << u"Eliminare la riga selezionata?"_s
                                          << u"exclamation"_s << u"yes"_s
                                          << QStringList{u"q4101"_s, u"q3101"_s, u"q4102"_s} << 2;
        QTest::newRow("replace refused")
            << QStringList{uR"(["FindCode", "q3102"])"_s, uR"(["current", 3])"_s, u"[\"Update\"]"_s} << QStringList{u"no"_s}
            << u"Sostituire la riga selezionata?"_s << u"exclamation"_s << u"no"_s << wall << 3;
        QTest::newRow("panel with bosses")
            << QStringList{uR"(["FindCode", "qp101"])"_s, u"[\"InsertLast\"]"_s} << QStringList{}
            << u"bugne di altezza 22 mm"_s << u"information"_s << u"ok"_s
            << wall + QStringList{u"qp101"_s, u"q3401"_s} << 2;
        // After "Materiale non trovato" nothing is selected, so InsertLast inserts nothing.
        QTest::newRow("material not found")
            << QStringList{uR"(["FindCode", "q1299"])"_s, u"[\"InsertLast\"]"_s} << QStringList{}
            << u"Materiale non trovato"_s << u"critical"_s << u"ok"_s << wall << 1;
        QTest::newRow("material without its data")
            << QStringList{uR"(["FindCode", "q3306"])"_s, u"[\"InsertLast\"]"_s} << QStringList{}
            << u"- Conduttività"_s << u"critical"_s << u"ok"_s << wall << 2;
        // A reload that fails leaves no rows that could be saved under the structure.
        QTest::newRow("missing layer table")
            << QStringList{uR"(["set", "LayerTable", "Nessuna"])"_s} << QStringList{}
            << u"Impossibile trovare la tabella o la query di input 'Nessuna'"_s << u"critical"_s << u"ok"_s
            << QStringList{} << 1;
    }
    void boxesAnswered()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, answers);
        QFETCH(QString, text);
        QFETCH(QString, icon);
        QFETCH(QString, answer);
        QFETCH(QStringList, codes);
        QFETCH(int, boxLine);
        QStringList more;
        for (const QString &a : answers)
            more << u"--answer"_s << a;
        const Result r = strati(job(), 1, lines, more);
        QVERIFY2(r.code == 0, qPrintable(r.err + r.out));
        const QJsonArray boxes = r.json.value(u"boxes"_s).toArray();
        QCOMPARE(boxes.size(), 1);
        const QJsonObject box = boxes.at(0).toObject();
        QVERIFY2(box.value(u"text"_s).toString().contains(text), qPrintable(box.value(u"text"_s).toString()));
        QCOMPARE(box.value(u"icon"_s).toString(), icon);
        QCOMPARE(box.value(u"answer"_s).toString(), answer);
        QVERIFY(box.contains(u"title"_s));
        QCOMPARE(box.value(u"line"_s).toInt(), boxLine);
        QCOMPARE(codesOf(r.json), codes);
    }

    // The panel's insulation comes right below its pipe layer with the panel's thickness,
    // locked, and the panel's code.
    void panelInsulationRow()
    {
        const Result r = strati(job(), 1, {uR"(["FindCode", "qp101"])"_s, uR"(["current", 1])"_s, u"[\"InsertBefore\"]"_s});
        QCOMPARE(r.code, 0);
        QCOMPARE(codesOf(r.json).mid(0, 3), (QStringList{u"qp101"_s, u"q3401"_s, u"q4101"_s}));
        QCOMPARE(cell(r.json, 2, u"CodPannello"_s), u"qp101"_s);
        QCOMPARE(cell(r.json, 2, u"Spessore"_s), u"30,00"_s);
        QVERIFY(locked(r.json, 1, u"Spessore"_s));
        QVERIFY(locked(r.json, 2, u"Spessore"_s));
    }

    // Error events take the script's answers in order: retry repeats the failing statement;
    // with no answer left an event keeps 5 (ignore) and the routine goes on.
    void errorEventAnswered()
    {
        const QString db = job();
        const Result r = strati(db, 1, {uR"(["answer", "retry"])"_s, u"[\"SaveStr\"]"_s}, {}, u"Nessuna"_s);
        QCOMPARE(r.code, 1);
        const QList<QJsonObject> errors = eventsNamed(r.json, u"Error"_s);
        QCOMPARE(errors.size(), 2);
        QCOMPARE(errors.at(0).value(u"answer"_s).toInt(), 4);
        QCOMPARE(errors.at(1).value(u"answer"_s).toInt(), 5);
        for (const QJsonObject &e : errors) {
            QCOMPARE(e.value(u"line"_s).toInt(), 2);
            QCOMPARE(e.value(u"number"_s).toInt(), 3078);
            QVERIFY2(e.value(u"routine"_s).toString().startsWith(u"[SaveStr] "_s), qPrintable(e.value(u"routine"_s).toString()));
        }
        QCOMPARE(queryValue(db, u"SELECT COUNT(*) FROM Strati WHERE Codice=1"_s).toInt(), 4);
    }

    // A save that cannot be made reports why, stops the script and leaves the database as it was.
    void saveRefused_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("main");
        QTest::addColumn<int>("number");
        QTest::newRow("no structure code") << 0 << u"Strutture"_s << 5;
        QTest::newRow("main table missing") << 1 << u"Nessuna"_s << 3078;
    }
    void saveRefused()
    {
        QFETCH(int, code);
        QFETCH(QString, main);
        QFETCH(int, number);
        const QString db = job();
        const Result r = strati(db, code, {uR"(["FindCode", "q1203"])"_s, u"[\"InsertLast\"]"_s, u"[\"SaveStr\"]"_s,
                                           u"[\"MoveUp\"]"_s},
                                {}, main);
        QCOMPARE(r.code, 1);
        const QJsonArray saved = r.json.value(u"saved"_s).toArray();
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.at(0).toObject().value(u"result"_s).toBool(), false);
        const QJsonObject failed = r.json.value(u"failed"_s).toObject();
        QCOMPARE(failed.value(u"line"_s).toInt(), 3);
        QCOMPARE(failed.value(u"action"_s).toString(), u"SaveStr"_s);
        QCOMPARE(r.json.value(u"steps"_s).toArray().size(), 3);   // MoveUp was not run
        const QList<QJsonObject> errors = eventsNamed(r.json, u"Error"_s);
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.at(0).value(u"number"_s).toInt(), number);
        QCOMPARE(errors.at(0).value(u"line"_s).toInt(), 3);
        QVERIFY2(errors.at(0).value(u"routine"_s).toString().startsWith(u"[SaveStr] "_s),
                 qPrintable(errors.at(0).value(u"routine"_s).toString()));
        QCOMPARE(queryValue(db, u"SELECT COUNT(*) FROM Strati WHERE Codice=1"_s).toInt(), 4);
        QCOMPARE(queryValue(db, u"SELECT Spessore FROM Strutture WHERE Codice=1"_s).toDouble(), 375.0);
    }

    // A step that cannot do what the script asks stops the script: nothing after it runs.
    void failedStepStopsTheScript_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("reason");
        QTest::newRow("material not in the list") << uR"(["selectMaterial", "a9999"])"_s << u"a9999"_s;
        QTest::newRow("family not there") << uR"(["selectFamily", "a07x"])"_s << u"a07x"_s;
        QTest::newRow("row not there") << uR"(["current", 9])"_s << u"row 9"_s;
        QTest::newRow("locked cell") << uR"(["cell", 2, "Spessore", "300"])"_s << u"cell Spessore of row 2 cannot be edited"_s;
        QTest::newRow("cell of a missing row") << uR"(["cell", 7, "Spessore", "300"])"_s << u"row 7 is not there"_s;
        // A thickness that is not a number, or is negative, is refused and the cell keeps its value.
        QTest::newRow("text as a thickness") << uR"(["cell", 1, "Spessore", "abc"])"_s << u"refused \"abc\" and keeps 15,00"_s;
        QTest::newRow("negative thickness") << uR"(["cell", 1, "Spessore", "-5"])"_s << u"refused \"-5\" and keeps 15,00"_s;
    }
    void failedStepStopsTheScript()
    {
        QFETCH(QString, line);
        QFETCH(QString, reason);
        const QString db = job();
        const QByteArray before = digest(db);
        const Result r = strati(db, 1, {uR"(["FindCode", "q1203"])"_s, line, u"[\"InsertLast\"]"_s, u"[\"SaveStr\"]"_s});
        QCOMPARE(r.code, 1);
        const QJsonObject failed = r.json.value(u"failed"_s).toObject();
        QCOMPARE(failed.value(u"line"_s).toInt(), 2);
        QVERIFY2(failed.value(u"reason"_s).toString().contains(reason), qPrintable(failed.value(u"reason"_s).toString()));
        QCOMPARE(codesOf(r.json).size(), 4);
        QVERIFY(r.json.value(u"saved"_s).toArray().isEmpty());
        QCOMPARE(digest(db), before);
    }

    // A bad line is refused before the editor opens the database, even after a SaveStr line.
    void badScriptLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");
        QTest::newRow("not JSON") << u"FindCode q1203"_s << u"not a JSON array"_s;
        QTest::newRow("an object") << u"{\"FindCode\": \"q1203\"}"_s << u"not a JSON array"_s;
        QTest::newRow("empty array") << u"[]"_s << u"an action is"_s;
        QTest::newRow("unknown action") << u"[\"Explode\"]"_s << u"unknown action Explode"_s;
        QTest::newRow("missing argument") << u"[\"FindCode\"]"_s << u"FindCode takes 1 argument"_s;
        QTest::newRow("extra argument") << u"[\"InsertLast\", 1]"_s << u"InsertLast takes 0 argument"_s;
        QTest::newRow("row as text") << uR"(["cell", "1", "Spessore", "12"])"_s << u"whole number"_s;
        QTest::newRow("row 0") << uR"(["cell", 0, "Spessore", "12"])"_s << u"whole number from 1"_s;
        QTest::newRow("unknown layer key") << uR"(["cell", 1, "Colore", "rosso"])"_s << u"unknown layer key Colore"_s;
        QTest::newRow("unknown property") << uR"(["set", "Colour", 1])"_s << u"unknown property Colour"_s;
        QTest::newRow("property of the wrong type") << uR"(["set", "Numbers", 1])"_s << u"Numbers expects true or false"_s;
        QTest::newRow("thickness sideways") << uR"(["thickness", "left"])"_s << u"\"up\" or \"down\""_s;
        QTest::newRow("side 2") << uR"(["selectSide", 2])"_s << u"from 0 to 1"_s;
        QTest::newRow("unknown answer") << uR"(["answer", "maybe"])"_s << u"not an answer"_s;
        QTest::newRow("unknown part") << uR"(["focus", "lblThickness"])"_s << u"focus expects"_s;
    }
    void badScriptLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, message);
        const QString db = job();
        const QByteArray before = digest(db);
        const Result r = strati(db, 1, {uR"(["FindCode", "q1203"])"_s, u"[\"InsertLast\"]"_s, u"[\"SaveStr\"]"_s,
                                        u""_s, u"# the faulty line follows"_s, line});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(u"script line 6"_s), qPrintable(r.err));
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        QCOMPARE(digest(db), before);
    }

    void badArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QString ok = script({u"[\"InsertLast\"]"_s});
        const QStringList base{u"strati"_s, u"--main"_s, u"Strutture"_s, u"--layers"_s, u"Strati"_s, u"--code"_s, u"1"_s};
        const QString sample = QStringLiteral(LX_SAMPLE_DB);
        QTest::newRow("no database") << base + QStringList{u"--script"_s, ok} << 2 << u"expects --db"_s;
        QTest::newRow("no script") << base + QStringList{u"--db"_s, sample} << 2 << u"expects --script"_s;
        QTest::newRow("missing database") << base + QStringList{u"--db"_s, u"/nonexistent/j.db"_s, u"--script"_s, ok}
                                          << 2 << u"no such file"_s;
        QTest::newRow("missing script") << base + QStringList{u"--db"_s, sample, u"--script"_s, u"/nonexistent/s.txt"_s}
                                        << 2 << u"cannot read"_s;
        QTest::newRow("code not a number") << QStringList{u"strati"_s, u"--db"_s, sample, u"--main"_s, u"Strutture"_s,
                                                          u"--layers"_s, u"Strati"_s, u"--code"_s, u"uno"_s, u"--script"_s, ok}
                                           << 2 << u"--code expects"_s;
        QTest::newRow("archives not a folder") << base + QStringList{u"--db"_s, sample, u"--archives"_s, sample, u"--script"_s, ok}
                                               << 2 << u"--archives: not a folder"_s;
        QTest::newRow("unknown answer") << base + QStringList{u"--db"_s, sample, u"--answer"_s, u"maybe"_s, u"--script"_s, ok}
                                        << 2 << u"unknown answer"_s;
        QTest::newRow("unknown option") << base + QStringList{u"--db"_s, sample, u"--fast"_s, u"--script"_s, ok}
                                        << 2 << u"unknown option"_s;
        QTest::newRow("missing property file")
            << base + QStringList{u"--db"_s, sample, u"--props-in"_s, u"/nonexistent/p.txt"_s, u"--script"_s, ok}
            << 1 << u"error 53"_s;
    }
    void badArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        const QByteArray before = digest(QStringLiteral(LX_SAMPLE_DB));
        const Result r = run(args);
        QCOMPARE(r.code, status);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(digest(QStringLiteral(LX_SAMPLE_DB)), before);
    }

    // --archives reads the maker's archives from another folder: an empty one has no families.
    void archivesFolder_data()
    {
        QTest::addColumn<bool>("built");
        QTest::newRow("the built archives") << true;
        QTest::newRow("an empty folder") << false;
    }
    void archivesFolder()
    {
        QFETCH(bool, built);
        QTemporaryDir empty;
        const QString folder = built ? QStringLiteral(LX_ARCHIVES_DIR) : empty.path();
        const Result r = strati(job(), 1, {}, {u"--archives"_s, folder});
        QVERIFY2(r.code == 0, qPrintable(r.err + r.out));
        const QStringList families = keysOf(r.json.value(u"tabs"_s).toObject().value(u"families"_s).toArray());
        QCOMPARE(families.contains(u"a01"_s), built);
        QCOMPARE(r.json.value(u"boxes"_s).toArray().isEmpty(), built);
        // The layers come from the job database either way.
        QCOMPARE(codesOf(r.json).size(), 4);
    }

    // --props-out writes the saved properties; --props-in reads them into another run, before
    // the options name the structure.
    void propertiesRoundTrip()
    {
        const QString props = m_dir.filePath(u"props.txt"_s);
        const Result w = strati(job(), 1, {uR"(["set", "StructType", 2])"_s, uR"(["set", "Numbers", true])"_s,
                                           uR"(["set", "Password", "segreta"])"_s},
                                {u"--props-out"_s, props});
        QVERIFY2(w.code == 0, qPrintable(w.err + w.out));
        QFile f(props);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY2(text.contains(u"StructType="_s) && text.contains(u"Numbers="_s), qPrintable(text));
        QVERIFY2(!text.contains(u"segreta"_s), qPrintable(text));

        const Result r = strati(job(), 2, {}, {u"--props-in"_s, props});
        QVERIFY2(r.code == 0, qPrintable(r.err + r.out));
        const QJsonObject p = r.json.value(u"properties"_s).toObject();
        QCOMPARE(p.value(u"StructType"_s).toInt(), 2);
        QCOMPARE(p.value(u"Numbers"_s).toBool(), true);
        // The options win over the stored database and code.
        QCOMPARE(p.value(u"StrCode"_s).toInt(), 2);
        QCOMPARE(codesOf(r.json).size(), 6);
    }

    void pictureOfTheEditor()
    {
        const QString png = m_dir.filePath(u"strati.png"_s);
        const Result r = strati(job(), 1, {uR"(["FindCode", "q1203"])"_s, u"[\"InsertLast\"]"_s}, {u"--png"_s, png});
        QVERIFY2(r.code == 0, qPrintable(r.err + r.out));
        const QImage image(png);
        QCOMPARE(image.size(), QSize(900, 600));
        // Not a blank picture: the section, the grid and the lists put many colours on it.
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7)
                colours.insert(image.pixel(x, y));
        QVERIFY2(colours.size() > 20, qPrintable(QString::number(colours.size())));
    }

    void demoDrawsTheEditor()
    {
        QTemporaryDir out;
        const Result r = run({u"demo"_s, u"--out"_s, out.path()});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(u"strati.png"_s), qPrintable(r.out));
        const QImage image(out.filePath(u"strati.png"_s));
        QVERIFY(image.width() > 400 && image.height() > 300);
    }
};

QTEST_GUILESS_MAIN(tst_LxkitStrati)
#include "tst_lxkit_strati.moc"
