// Black-box tests of the file, shell and form members of "lxkit call": scripted dialog answers,
// what would be launched, zip archives that the unzip tool agrees with and crafted archives that
// cannot write outside their destination, associations under --xdg-data-home, INI failures, and
// forms from Qt Designer files.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class tst_LxkitFiles : public QObject
{
    Q_OBJECT

    struct Result
    {
        int code = -1;
        QJsonObject json;
        QString err;
    };
    static Result call(const QStringList &args)
    {
        QProcess p;
        p.start(QStringLiteral(LXKIT_PATH), QStringList{u"call"_s} + args);
        if (!p.waitForFinished(120000))
            return {};
        const QByteArray out = p.readAllStandardOutput();
        return {p.exitCode(), QJsonDocument::fromJson(out.split('\n').value(0)).object(), QString::fromUtf8(p.readAllStandardError())};
    }
    static bool write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    }
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    QString at(const QString &rel) const { return m_dir.filePath(rel); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(write(at(u"Lavori/Casa.E01"_s), "lavoro")); }

    void dialogAnswers_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QJsonValue>("result");
        QTest::addColumn<int>("filter");
        QTest::newRow("chosen with the second filter") << QStringList{u"--choose"_s, u"<dir>/Lavori/Casa.E01"_s, u"--filter"_s, u"2"_s}
                                                       << QJsonValue(u"<dir>/Lavori/Casa.E01"_s) << 2;
        QTest::newRow("cancelled") << QStringList{u"--choose"_s, u"cancel"_s} << QJsonValue(u""_s) << 1;
        QTest::newRow("no answer: cancelled") << QStringList() << QJsonValue(u""_s) << 1;
    }
    void dialogAnswers()
    {
        QFETCH(QStringList, options);
        QFETCH(QJsonValue, result);
        QFETCH(int, filter);
        for (QString &o : options)
            o.replace(u"<dir>"_s, m_dir.path());
        const Result r = call(options + QStringList{u"OpenDlgFile"_s, u"null"_s, u"Apri"_s, u"E01"_s, m_dir.path(),
                                                    u"Tutti|*.*|Lavori|*.E01"_s, u""_s});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.json.value(u"result"_s).toString(), result.toString().replace(u"<dir>"_s, m_dir.path()));
        QCOMPARE(r.json.value(u"args"_s).toArray().at(6).toObject().value(u"$byte"_s).toInt(), filter);
        const QJsonObject dialog = r.json.value(u"dialogs"_s).toArray().at(0).toObject();
        QCOMPARE(dialog.value(u"kind"_s).toString(), u"open"_s);
        QCOMPARE(dialog.value(u"filters"_s).toArray().size(), 2);
    }

    void badDialogOptions_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("filter without a choice") << QStringList{u"--filter"_s, u"2"_s};
        QTest::newRow("filter not a number") << QStringList{u"--choose"_s, u"x"_s, u"--filter"_s, u"due"_s};
        QTest::newRow("filter zero") << QStringList{u"--choose"_s, u"x"_s, u"--filter"_s, u"0"_s};
    }
    void badDialogOptions()
    {
        QFETCH(QStringList, options);
        const Result r = call(options + QStringList{u"OpenDlgFile"_s});
        QCOMPARE(r.code, 2);
        QVERIFY(!r.err.isEmpty());
    }

    void launched_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("url");
        QTest::newRow("web link") << u"https://www.example.com/guida"_s << 42 << u"https://www.example.com/guida"_s;
        QTest::newRow("document") << u"<dir>/Lavori/Casa.E01"_s << 42 << u"file://<dir>/Lavori/Casa.E01"_s;
        QTest::newRow("a command is never run") << u"sh -c 'touch /tmp/lx_preso'"_s << 2 << QString();
    }
    void launched()
    {
        QFETCH(QString, text);
        QFETCH(int, result);
        QFETCH(QString, url);
        text.replace(u"<dir>"_s, m_dir.path());
        url.replace(u"<dir>"_s, m_dir.path());
        const Result r = call({u"OpenApps"_s, text});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.json.value(u"result"_s).toInt(), result);
        if (url.isEmpty())
            QVERIFY(!r.json.contains(u"launched"_s));
        else
            QCOMPARE(r.json.value(u"launched"_s).toArray().at(0).toObject().value(u"url"_s).toString(), url);
        QVERIFY(!QFile::exists(u"/tmp/lx_preso"_s));
    }

    void mailIsComposedNotSent()
    {
        const Result r = call({u"MailTo"_s, at(u"Lavori/Casa.E01"_s), u"Casa"_s, u"U7"_s});
        QCOMPARE(r.code, 0);
        const QJsonObject mail = r.json.value(u"launched"_s).toArray().at(0).toObject().value(u"mail"_s).toObject();
        QCOMPARE(mail.value(u"subject"_s).toString(), u"Invio posta elettronica di un Lavoro Casa"_s);
        QCOMPARE(mail.value(u"attach"_s).toString(), at(u"Lavori/Casa.E01"_s));
    }

    void zipRoundTripAgreesWithUnzip()
    {
        QVERIFY(write(at(u"job/Casa.E01"_s), QByteArray(3000, 'x')));
        QVERIFY(write(at(u"job/sub/.nascosto"_s), "n"));
        const Result z = call({u"XceedZip"_s, at(u"job/"_s), at(u"job.zip"_s)});
        QCOMPARE(z.code, 0);
        QCOMPARE(z.json.value(u"result"_s).toObject().value(u"$int"_s).toInt(), 0);
        const Result u = call({u"XceedUnZip"_s, at(u"job.zip"_s), at(u"estratto"_s)});
        QCOMPARE(u.json.value(u"result"_s).toObject().value(u"$int"_s).toInt(), 0);
        QCOMPARE(read(at(u"estratto/Casa.E01"_s)), QByteArray(3000, 'x'));
        QCOMPARE(read(at(u"estratto/sub/.nascosto"_s)), QByteArray("n"));
        const QString unzip = QStandardPaths::findExecutable(u"unzip"_s);
        if (unzip.isEmpty())
            QSKIP("unzip is not installed");
        QProcess t;
        t.start(unzip, {u"-t"_s, at(u"job.zip"_s)});
        QVERIFY(t.waitForFinished());
        QCOMPARE(t.exitCode(), 0);
        QProcess l;
        l.start(unzip, {u"-Z1"_s, at(u"job.zip"_s)});
        QVERIFY(l.waitForFinished());
        QStringList names = QString::fromUtf8(l.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        names.sort();
        QCOMPARE(names, (QStringList{u"Casa.E01"_s, u"sub/"_s, u"sub/.nascosto"_s}));
    }

    void craftedArchiveStaysInside_data()
    {
        QTest::addColumn<QByteArray>("replacement");   // same length as "xx/evil.txt"
        QTest::newRow("parent folder") << QByteArray("../evil.txt");
        QTest::newRow("absolute name") << QByteArray("/x/evil.txt");
    }
    void craftedArchiveStaysInside()
    {
        QFETCH(QByteArray, replacement);
        // A real archive whose entry name is then rewritten in both headers, as a hostile tool would.
        QTemporaryDir work;
        QVERIFY(write(work.filePath(u"src/xx/evil.txt"_s), "fuori"));
        QVERIFY(call({u"XceedZip"_s, work.filePath(u"src/"_s), work.filePath(u"evil.zip"_s)}).code == 0);
        QByteArray bytes = read(work.filePath(u"evil.zip"_s));
        QVERIFY(bytes.count("xx/evil.txt") >= 2);
        bytes.replace("xx/evil.txt", replacement);
        QVERIFY(write(work.filePath(u"evil.zip"_s), bytes));
        QVERIFY(QDir().mkpath(work.filePath(u"dest/deep"_s)));
        const Result r = call({u"XceedUnZip"_s, work.filePath(u"evil.zip"_s), work.filePath(u"dest/deep"_s)});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.json.value(u"result"_s).toObject().value(u"$int"_s).toInt(), 4);
        QVERIFY(!QFile::exists(work.filePath(u"dest/evil.txt"_s)));
        QVERIFY(!QFile::exists(u"/x/evil.txt"_s));
        QVERIFY(QDir(work.filePath(u"dest/deep"_s)).isEmpty());
    }

    void associationUnderXdgDataHome()
    {
        const QString xdg = at(u"xdg"_s);
        const Result first = call({u"--xdg-data-home"_s, xdg, u"CreateAssociation"_s, u".E01"_s, u"/opt/Lx Termo/termo"_s, u"Termo"_s});
        QCOMPARE(first.code, 0);
        QCOMPARE(first.json.value(u"result"_s).toBool(), true);
        QVERIFY(read(xdg + u"/applications/lx-termo.desktop"_s).contains("Exec=\"/opt/Lx Termo/termo\" %f"));
        const Result other = call({u"--xdg-data-home"_s, xdg, u"CreateAssociation"_s, u"E01"_s, u"/opt/altro"_s, u"Altro"_s});
        QCOMPARE(other.json.value(u"result"_s).toBool(), false);
        QCOMPARE(other.json.value(u"boxes"_s).toArray().size(), 1);
    }

    void iniWriteFailureIsAnError()
    {
        const Result r = call({u"ScriviINI"_s, u"A"_s, u"k"_s, u"v"_s, at(u"manca/lx.ini"_s)});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.json.value(u"error"_s).toObject().value(u"number"_s).toInt(), 75);
        QVERIFY(call({u"ScriviINI"_s, u"A"_s, u"k"_s, u"v"_s, at(u"lx.ini"_s)}).code == 0);
        QCOMPARE(call({u"LeggiINI"_s, at(u"lx.ini"_s), u"a"_s, u"K"_s}).json.value(u"result"_s).toString(), u"v"_s);
    }

    void designerForm()
    {
        QVERIFY(write(at(u"prova.ui"_s), R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0"><class>frmProva</class>
 <widget class="QWidget" name="frmProva">
  <property name="geometry"><rect><x>0</x><y>0</y><width>400</width><height>300</height></rect></property>
  <widget class="QGroupBox" name="fraDati">
   <property name="geometry"><rect><x>10</x><y>20</y><width>300</width><height>200</height></rect></property>
   <widget class="QLineEdit" name="txtNome"><property name="geometry"><rect><x>5</x><y>30</y><width>100</width><height>24</height></rect></property></widget>
   <widget class="QRadioButton" name="optTipo"><property name="Index" stdset="0"><number>0</number></property></widget>
   <widget class="QRadioButton" name="optTipo"><property name="checked"><bool>true</bool></property><property name="Index" stdset="0"><number>1</number></property></widget>
  </widget>
 </widget>
</ui>
)"));
        const QString form = u"{\"$form\":\"%1\"}"_s.arg(at(u"prova.ui"_s));
        QCOMPARE(call({u"GetControl"_s, form, u"optTipo"_s, u"1"_s}).json.value(u"result"_s).toObject().value(u"$int"_s).toInt(), 3);
        QCOMPARE(call({u"OptIndex"_s, form, u"optTipo"_s}).json.value(u"result"_s).toObject().value(u"$int"_s).toInt(), 1);
        QFile script(at(u"coord.txt"_s));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(u"[\"GetControl\", %1, \"txtNome\"]\n[\"CtlCoord\", {\"$control\":\"txtNome\"}]\n"_s.arg(form).toUtf8());
        script.close();
        QProcess p;
        p.start(QStringLiteral(LXKIT_PATH), {u"call"_s, u"--script"_s, at(u"coord.txt"_s)});
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitCode(), 0);
        const QList<QByteArray> lines = p.readAllStandardOutput().split('\n');
        const QJsonArray args = QJsonDocument::fromJson(lines.value(1)).object().value(u"args"_s).toArray();
        QVERIFY(args.at(1).toInt() > 0 && args.at(2).toInt() > 0);   // twips from the form's top-left
        const Result bad = call({u"GetControl"_s, u"{\"$form\":\"%1\"}"_s.arg(at(u"manca.ui"_s)), u"x"_s});
        QCOMPARE(bad.code, 2);
    }
};

QTEST_GUILESS_MAIN(tst_LxkitFiles)
#include "tst_lxkit_files.moc"
