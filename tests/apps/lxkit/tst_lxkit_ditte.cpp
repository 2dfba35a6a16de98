// Black-box tests of lxkit call --class LxDitte: members scripted against the built archives with
// the JSON contract of the LxCtrl members, another vendor folder, an absent library, the
// windows drawn as pictures.
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

struct Result
{
    int code = -1;
    QList<QJsonObject> calls;   // one JSON object per line of standard output
    QString err;
};

Result run(const QStringList &args, const QString &userDir, const QStringList &env = {})
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(u"LX_ARCHIVE_DIR"_s, userDir);
    for (const QString &kv : env)
        e.insert(kv.section(u'=', 0, 0), kv.section(u'=', 1));
    p.setProcessEnvironment(e);
    p.start(QStringLiteral(LXKIT_PATH), QStringList{u"call"_s} + args);
    p.waitForFinished(120000);
    Result r{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, {}, QString::fromUtf8(p.readAllStandardError())};
    for (const QByteArray &line : p.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty())
            r.calls << QJsonDocument::fromJson(line).object();
    return r;
}

QString compact(const QJsonValue &v)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

QStringList boxTexts(const QJsonObject &call)
{
    QStringList out;
    for (const QJsonValue &b : call.value(u"boxes"_s).toArray())
        out << b.toObject().value(u"text"_s).toString();
    return out;
}

} // namespace

class tst_LxkitDitte : public QObject
{
    Q_OBJECT

    QTemporaryDir m_user;

    QString script(const QStringList &lines)
    {
        const QString path = m_user.filePath(u"script.txt"_s);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(lines.join(u'\n').toUtf8());
        return path;
    }

private Q_SLOTS:
    void scriptedMembers()
    {
        const Result r = run({u"--class"_s, u"LxDitte"_s, u"--script"_s,
                              script({uR"(["arcOpen"])"_s, uR"(["arcOpenSingle", 22])"_s,
                                      uR"(["arcLoad", 22, 1, 0, 1, "34", "CODE DESC", {"$array":[0, 3], "$lbound":1}])"_s,
                                      uR"(["arcRecKey", 22, 1, 0, 0, 3107, null, null])"_s,
                                      uR"(["arcGet", {"$array":["EPS 80   ", 0.041]}, {"$array":[2, 3]}, 2])"_s,
                                      uR"(["arcGet", {"$array":["EPS 80   ", 0.041]}, {"$array":[2, 3]}, 7])"_s,
                                      uR"(["arcCloseSingle", 22])"_s, uR"(["arcClose"])"_s})},
                             m_user.path());
        QCOMPARE(r.code, 0);
        QCOMPARE(r.calls.size(), 8);
        QCOMPARE(r.calls.at(0).value(u"result"_s), QJsonValue(true));
        QCOMPARE(r.calls.at(1).value(u"result"_s), QJsonValue(true));
        // Columns 1..2 (CODE, CONDUTT), records 0..4.
        const QJsonObject load = r.calls.at(2).value(u"result"_s).toObject();
        QCOMPARE(compact(load.value(u"$lbounds"_s)), u"[1,0]"_s);
        QCOMPARE(compact(load.value(u"$array2"_s).toArray().at(0)),
                 u"[{\"$double\":3405},{\"$double\":3404},{\"$double\":3403},{\"$double\":3402},{\"$double\":3401}]"_s);
        QCOMPARE(compact(load.value(u"$array2"_s).toArray().at(1)), u"[0.051,0.039,0.037,0.033,0.036]"_s);
        // arcRecKey: found (0), field numbers and values written back into arguments 6 and 7.
        const QJsonObject key = r.calls.at(3);
        QCOMPARE(key.value(u"result"_s), QJsonValue(0));
        const QJsonArray fields = key.value(u"args"_s).toArray().at(5).toObject().value(u"$array"_s).toArray();
        QCOMPARE(fields.size(), 22);
        QCOMPARE(compact(fields.at(19)), u"{\"$int\":19}"_s);
        const QJsonArray values = key.value(u"args"_s).toArray().at(6).toObject().value(u"$array"_s).toArray();
        QCOMPARE(values.at(2).toString(), u"Polistirene espanso sinterizzato EPS 80 (15 kg/m³)   "_s);
        QCOMPARE(r.calls.at(4).value(u"result"_s).toString(), u"EPS 80"_s);
        QCOMPARE(r.calls.at(5).value(u"result"_s).toString(), QString());
        QCOMPARE(boxTexts(r.calls.at(5)), QStringList{u"Campo non trovato in archivio Ditte: 7"_s});
        QCOMPARE(r.calls.at(6).value(u"result"_s), QJsonValue(true));
        QCOMPARE(r.calls.at(7).value(u"result"_s), QJsonValue(true));
        for (int i : {0, 1, 2, 3, 4, 6, 7})
            QCOMPARE(boxTexts(r.calls.at(i)), QStringList());
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("env");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("stderrOrLog");
        QTest::newRow("archive not opened")
            << QStringList{u"arcLoad"_s, u"22"_s, u"1"_s, u"0"_s, u"0"_s, u"\"\""_s, u"\"\""_s, uR"({"$array":[0]})"_s}
            << QStringList() << 0 << u"{\"$empty\":true}"_s << u"Errore nel filtro dell'Archivio 22:\rlibreria archivi non avviata (ARCHIVIOInit)"_s
            << QString();
        QTest::newRow("absent library") << QStringList{u"arcOpen"_s} << QStringList{u"LX_ARCHIVE_LIB=/nonexistent/libLxArchive.so"_s}
                                        << 0 << u"false"_s << u"Libreria Archivi Ditte non disponibile: /nonexistent/libLxArchive.so"_s
                                        << QString();
        QTest::newRow("vendor folder missing") << QStringList{u"--archives"_s, u"/nonexistent"_s, u"arcOpen"_s} << QStringList() << 2
                                               << QString() << QString() << u"--archives: not a folder"_s;
        QTest::newRow("unknown member") << QStringList{u"StrSubst"_s, u"a"_s, u"b"_s, u"c"_s} << QStringList() << 2 << QString()
                                        << QString() << u"unknown member: StrSubst"_s;
        QTest::newRow("owner window given") << QStringList{u"arcShow"_s, u"1"_s, u"22"_s} << QStringList() << 2 << QString()
                                            << QString() << u"the owner window can only be null"_s;
    }

    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, env);
        QFETCH(int, code);
        QFETCH(QString, result);
        QFETCH(QString, box);
        QFETCH(QString, stderrOrLog);
        QTemporaryDir empty;
        args.replaceInStrings(u"@EMPTY@"_s, empty.path());
        const Result r = run(QStringList{u"--class"_s, u"LxDitte"_s} + args, m_user.path(), env);
        QCOMPARE(r.code, code);
        if (code == 2) {
            QVERIFY2(r.err.contains(stderrOrLog), qPrintable(r.err));
            return;
        }
        QCOMPARE(r.calls.size(), 1);
        QCOMPARE(compact(r.calls.first().value(u"result"_s)), result);
        QVERIFY2(boxTexts(r.calls.first()).value(0).startsWith(box), qPrintable(boxTexts(r.calls.first()).join(u'|')));
        QCOMPARE(r.calls.first().value(u"boxes"_s).toArray().first().toObject().value(u"style"_s).toInt(), 16);
        if (!stderrOrLog.isEmpty())
            QVERIFY2(compact(r.calls.first().value(u"log"_s)).contains(stderrOrLog), qPrintable(compact(r.calls.first().value(u"log"_s))));
    }

    // --archives: the maker's archives of another folder; one the folder lacks does not open.
    void otherVendorFolder()
    {
        QTemporaryDir vendor;
        QVERIFY(QFile::copy(QStringLiteral(LX_ARCHIVES_DIR "/pannelli.sqlite"), vendor.filePath(u"pannelli.sqlite"_s)));
        const Result r = run({u"--class"_s, u"LxDitte"_s, u"--archives"_s, vendor.path(), u"--script"_s,
                              script({uR"(["arcOpen"])"_s, uR"(["arcOpenSingle", 22])"_s, uR"(["arcOpenSingle", 21])"_s,
                                      uR"(["arcLoad", 21, 1, 0, 0, "305", "", {"$array":[1]}])"_s, uR"(["arcClose"])"_s})},
                             m_user.path());
        QCOMPARE(r.code, 0);
        QCOMPARE(r.calls.size(), 5);
        QCOMPARE(r.calls.at(1).value(u"result"_s), QJsonValue(false));
        QCOMPARE(boxTexts(r.calls.at(1)),
                 (QStringList{u"Errore in Apertura Archivio Quelvara 22"_s, u"Errore in Apertura Archivio Utente 22"_s}));
        QVERIFY2(compact(r.calls.at(1).value(u"log"_s)).contains(u"non presente nel catalogo"_s), qPrintable(compact(r.calls.at(1).value(u"log"_s))));
        QCOMPARE(r.calls.at(2).value(u"result"_s), QJsonValue(true));
        QCOMPARE(compact(r.calls.at(3).value(u"result"_s).toObject().value(u"$array2"_s)), u"[[\"Binario portatubo senza isolante\"]]"_s);
        QCOMPARE(r.calls.at(4).value(u"result"_s), QJsonValue(true));
    }

    // --png: the window a member opens is drawn into the file and closed as Cancel would.
    void windowsAsPictures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("result");
        QTest::newRow("view of a maker's archive") << QStringList{u"arcShow"_s, u"null"_s, u"22"_s, u"true"_s} << u"{\"$empty\":true}"_s;
        QTest::newRow("edit of the user's archive") << QStringList{u"arcShow"_s, u"null"_s, u"21"_s, u"false"_s} << u"{\"$empty\":true}"_s;
        QTest::newRow("selection")
            << QStringList{u"arcSel"_s, u"null"_s, u"3203"_s, u"22"_s, u"0"_s, u"0"_s, u"null"_s, u"null"_s, u"null"_s, u"null"_s}
            << u"2"_s;
        QTest::newRow("print dialog") << QStringList{u"arcFormPrint"_s, u"null"_s, u"true"_s, uR"({"$array":[22]})"_s} << u"2"_s;
    }

    void windowsAsPictures()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, result);
        QTemporaryDir out;
        const QString png = out.filePath(u"finestra.png"_s);
        const Result r = run(QStringList{u"--class"_s, u"LxDitte"_s, u"--png"_s, png} + args, m_user.path());
        QCOMPARE(r.code, 0);
        QCOMPARE(r.calls.size(), 1);
        QCOMPARE(compact(r.calls.first().value(u"result"_s)), result);
        QCOMPARE(boxTexts(r.calls.first()), QStringList());
        const QImage image(png);
        QVERIFY2(!image.isNull(), qPrintable(r.err));
        QVERIFY(image.width() >= 300 && image.height() >= 150);
    }

    void unknownClass()
    {
        const Result r = run({u"--class"_s, u"LxNope"_s, u"arcOpen"_s}, m_user.path());
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(u"unknown class: LxNope"_s), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(tst_LxkitDitte)
#include "tst_lxkit_ditte.moc"
