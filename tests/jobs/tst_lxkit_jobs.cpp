// lxkit jobs as a black box on real folders: the listing JSON in both views, filters and folder
// mode, the chosen path with answered questions, paste and delete with their results and
// failures, bad input, and the panel's picture.
#include "jobtestutil.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

struct Result
{
    int status = -1;
    QJsonObject json;
    QString err;
};

Result lxkit(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"TZ"_s, u"Europe/Rome"_s);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(LXKIT_PATH), args);
    Result r;
    if (!p.waitForFinished(60000))
        return r;
    r.status = p.exitCode();
    r.json = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QString names(const QJsonObject &o)
{
    QStringList out;
    for (const QJsonValue &v : o.value(u"items"_s).toArray()) {
        const QJsonObject it = v.toObject();
        out << it.value(u"name"_s).toString() + (it.value(u"folder"_s).toBool() ? u"/"_s : QString())
                + (it.value(u"job"_s).toBool() ? u"#"_s + QString::number(it.value(u"jobType"_s).toInt()) : QString());
    }
    return out.join(u' ');
}

QStringList itemNames(const QJsonObject &o)
{
    QStringList out;
    for (const QJsonValue &v : o.value(u"items"_s).toArray())
        out << v.toObject().value(u"name"_s).toString();
    return out;
}

} // namespace

class tst_LxkitJobs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void list_data();
    void list();
    void listDetails();
    void path_data();
    void path();
    void pasteAndDelete();
    void pasteFailure();
    void errors_data();
    void errors();
    void png();

private:
    jobtest::Tree *m_t = nullptr;
};

void tst_LxkitJobs::init()
{
    m_t = new jobtest::Tree;
    m_t->file(u"Casa Bianca.e60"_s, QByteArray(2500, 'x'));
    m_t->file(u"Über.tcl"_s);
    m_t->file(u"note.txt"_s);
    m_t->file(u".nascosto.e60"_s);
    m_t->file(u"Lavoro/lavoro.dat"_s);
    m_t->dir(u"Città"_s);
    m_t->link(u"collegamento"_s, m_t->path(u"Città"_s));
    m_t->link(u"rotto.e60"_s, m_t->path(u"manca"_s));
    m_t->link(u"anello"_s, m_t->path(u"anello"_s));
}

void tst_LxkitJobs::cleanup()
{
    delete m_t;
}

void tst_LxkitJobs::list_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("expected");
    QTest::newRow("file mode, two types")
        << QStringList{u"--ext"_s, u".e60"_s, u"--ext"_s, u".TCL"_s}
        << u"Città/ collegamento/ Lavoro/ anello Casa Bianca.e60#0 note.txt rotto.e60#0 Über.tcl#1"_s;
    QTest::newRow("one type only")
        << QStringList{u"--ext"_s, u".e60"_s, u"--ext"_s, u".tcl"_s, u"--type"_s, u"1"_s}
        << u"Città/ collegamento/ Lavoro/ Über.tcl#1"_s;
    QTest::newRow("all files entry")
        << QStringList{u"--ext"_s, u".e60"_s, u"--type"_s, u"1"_s}
        << u"Città/ collegamento/ Lavoro/ anello Casa Bianca.e60#0 note.txt rotto.e60#0 Über.tcl"_s;
    QTest::newRow("folder mode")
        << QStringList{u"--folder-mode"_s, u"--ext"_s, u"lavoro.dat"_s}
        << u"Città/ collegamento/ Lavoro/#0 anello Casa Bianca.e60 note.txt rotto.e60 Über.tcl"_s;
    QTest::newRow("files first")
        << QStringList{u"--files-first"_s}
        << u"anello Casa Bianca.e60 note.txt rotto.e60 Über.tcl Città/ collegamento/ Lavoro/"_s;
}

void tst_LxkitJobs::list()
{
    QFETCH(QStringList, options);
    QFETCH(QString, expected);
    const Result r = lxkit(QStringList{u"jobs"_s, u"list"_s, m_t->root()} + options);
    QCOMPARE(r.status, 0);
    QCOMPARE(r.json.value(u"folder"_s).toString(), m_t->root());
    QCOMPARE(r.json.value(u"view"_s).toString(), u"list"_s);
    QCOMPARE(names(r.json), expected);
}

void tst_LxkitJobs::listDetails()
{
    const Result r = lxkit({u"jobs"_s, u"list"_s, m_t->path(u"."_s), u"--details"_s, u"--ext"_s, u".e60"_s,
                            u"--desc"_s, u"Progetto"_s, u"--lang"_s, u"1000"_s});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.json.value(u"view"_s).toString(), u"details"_s);
    QJsonObject casa;
    QJsonObject citta;
    for (const QJsonValue &v : r.json.value(u"items"_s).toArray()) {
        if (v.toObject().value(u"name"_s).toString() == u"Casa Bianca.e60"_s)
            casa = v.toObject();
        if (v.toObject().value(u"name"_s).toString() == u"Città"_s)
            citta = v.toObject();
    }
    QCOMPARE(casa.value(u"size"_s).toString(), u"2 KB"_s);
    QCOMPARE(casa.value(u"type"_s).toString(), u"Progetto"_s);
    QCOMPARE(casa.value(u"picture"_s).toInt(), 2);
    QVERIFY(casa.value(u"date"_s).toString().contains(u'.'));
    QCOMPARE(citta.value(u"type"_s).toString(), u"Directory"_s);
    QCOMPARE(citta.value(u"size"_s).toString(), QString());
    QCOMPARE(citta.value(u"picture"_s).toInt(), 0);
}

void tst_LxkitJobs::path_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("expected");   // relative; "-" for empty
    QTest::addColumn<QString>("boxText");    // start of the one box shown, or empty for none
    const QStringList save = {u"--save"_s, u"--ext"_s, u".e60"_s, u"--type"_s, u"0"_s};
    QTest::newRow("save adds the extension") << save + QStringList{u"--name"_s, u"nuova"_s} << u"nuova.e60"_s << QString();
    QTest::newRow("save over an existing job, No")
        << save + QStringList{u"--name"_s, u"Casa Bianca"_s, u"--answer"_s, u"no"_s} << u"-"_s << u"Un file con lo stesso nome"_s;
    QTest::newRow("save over an existing job, Yes")
        << save + QStringList{u"--name"_s, u"Casa Bianca"_s, u"--answer"_s, u"yes"_s} << u"Casa Bianca.e60"_s << u"Un file con lo stesso nome"_s;
    QTest::newRow("open a missing job")
        << QStringList{u"--name"_s, u"manca.e60"_s} << u"-"_s << u"Il file selezionato non esiste"_s;
    QTest::newRow("open a missing job in french")
        << QStringList{u"--name"_s, u"manca.e60"_s, u"--lang"_s, u"2000"_s} << u"-"_s << u"Le fichier sélectionné n'existe pas"_s;
    QTest::newRow("open an existing job") << QStringList{u"--name"_s, u"Casa Bianca.e60"_s} << u"Casa Bianca.e60"_s << QString();
}

void tst_LxkitJobs::path()
{
    QFETCH(QStringList, options);
    QFETCH(QString, expected);
    QFETCH(QString, boxText);
    const Result r = lxkit(QStringList{u"jobs"_s, u"path"_s, m_t->root()} + options);
    QCOMPARE(r.status, 0);
    QCOMPARE(r.json.value(u"FilePath"_s).toString(), expected == u"-"_s ? QString() : m_t->path(expected));
    const QJsonArray boxes = r.json.value(u"boxes"_s).toArray();
    QCOMPARE(boxes.size(), boxText.isEmpty() ? 0 : 1);
    if (!boxText.isEmpty())
        QVERIFY2(boxes.at(0).toObject().value(u"text"_s).toString().startsWith(boxText), qPrintable(r.err));
}

void tst_LxkitJobs::pasteAndDelete()
{
    const QString src = m_t->path(u"Casa Bianca.e60"_s);
    Result r = lxkit({u"jobs"_s, u"paste"_s, src, m_t->root()});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.json.value(u"pasted"_s).toString(), m_t->path(u"Copia di Casa Bianca.e60"_s));
    r = lxkit({u"jobs"_s, u"paste"_s, src, m_t->root()});
    QCOMPARE(r.json.value(u"pasted"_s).toString(), m_t->path(u"Copia (2) di Casa Bianca.e60"_s));
    QVERIFY(names(r.json).contains(u"Copia (2) di Casa Bianca.e60#0"_s));
    // A folder job into another folder keeps its name.
    r = lxkit({u"jobs"_s, u"paste"_s, m_t->path(u"Lavoro"_s), m_t->path(u"Città"_s), u"--folder-mode"_s, u"--ext"_s, u"lavoro.dat"_s});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.json.value(u"pasted"_s).toString(), m_t->path(u"Città/Lavoro"_s));
    QVERIFY(QFile::exists(m_t->path(u"Città/Lavoro/lavoro.dat"_s)));

    // Delete: No keeps the job (not a failure), Yes removes it.
    r = lxkit({u"jobs"_s, u"delete"_s, src, u"--answer"_s, u"no"_s});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.json.value(u"deleted"_s).toBool(), false);
    QVERIFY(QFile::exists(src));
    r = lxkit({u"jobs"_s, u"delete"_s, src, u"--answer"_s, u"yes"_s});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.json.value(u"deleted"_s).toBool(), true);
    QCOMPARE(r.json.value(u"boxes"_s).toArray().at(0).toObject().value(u"text"_s).toString(),
             u"Cancellare il progetto selezionato ?"_s);
    QVERIFY(!QFile::exists(src));
    QVERIFY(!itemNames(r.json).contains(u"Casa Bianca.e60"_s));
    QVERIFY(itemNames(r.json).contains(u"Copia di Casa Bianca.e60"_s));
    // A link to a folder job goes as a link.
    m_t->link(u"Scorciatoia"_s, m_t->path(u"Lavoro"_s));
    r = lxkit({u"jobs"_s, u"delete"_s, m_t->path(u"Scorciatoia"_s), u"--folder-mode"_s, u"--ext"_s, u"lavoro.dat"_s,
               u"--answer"_s, u"yes"_s});
    QCOMPARE(r.status, 0);
    QVERIFY(!QFileInfo(m_t->path(u"Scorciatoia"_s)).isSymLink());
    QVERIFY(QFile::exists(m_t->path(u"Lavoro/lavoro.dat"_s)));
}

void tst_LxkitJobs::pasteFailure()
{
    m_t->fifo(u"Lavoro/coda"_s);
    const QStringList before = jobtest::entriesBelow(m_t->root());
    const Result r = lxkit({u"jobs"_s, u"paste"_s, m_t->path(u"Lavoro"_s), m_t->root(), u"--folder-mode"_s,
                            u"--ext"_s, u"lavoro.dat"_s, u"--lang"_s, u"1000"_s});
    QCOMPARE(r.status, 1);
    QVERIFY(r.json.value(u"pasted"_s).isNull());
    QVERIFY(r.json.value(u"boxes"_s).toArray().at(0).toObject().value(u"text"_s).toString()
                .startsWith(u"The project could not be copied."_s));
    QCOMPARE(jobtest::entriesBelow(m_t->root()), before);
}

void tst_LxkitJobs::errors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("no subcommand") << QStringList{u"jobs"_s} << 2 << u"expects list, path, paste or delete"_s;
    QTest::newRow("unknown option") << QStringList{u"jobs"_s, u"list"_s, u"/"_s, u"--bogus"_s} << 2 << u"unknown option: --bogus"_s;
    QTest::newRow("type not a number") << QStringList{u"jobs"_s, u"list"_s, u"/"_s, u"--type"_s, u"x"_s} << 2 << u"--type expects a whole number"_s;
    QTest::newRow("path without name") << QStringList{u"jobs"_s, u"path"_s, u"/"_s} << 2 << u"path needs --name"_s;
    QTest::newRow("missing folder") << QStringList{u"jobs"_s, u"list"_s, u"@manca"_s} << 1 << u"error 76: Impossibile aprire la cartella"_s;
    QTest::newRow("a file is no folder") << QStringList{u"jobs"_s, u"list"_s, u"@note.txt"_s} << 1 << u"error 76"_s;
    QTest::newRow("delete a plain folder") << QStringList{u"jobs"_s, u"delete"_s, u"@Città"_s} << 1 << u"non è un progetto"_s;
    QTest::newRow("delete a missing job") << QStringList{u"jobs"_s, u"delete"_s, u"@manca.e60"_s} << 1 << u"error 53"_s;
    QTest::newRow("bad answer") << QStringList{u"jobs"_s, u"delete"_s, u"@note.txt"_s, u"--answer"_s, u"forse"_s} << 1 << u"error 5"_s;
}

void tst_LxkitJobs::errors()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    for (QString &a : args)
        if (a.startsWith(u'@'))
            a = m_t->path(a.mid(1));
    const QStringList before = jobtest::entriesBelow(m_t->root());
    const Result r = lxkit(args);
    QCOMPARE(r.status, status);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(jobtest::entriesBelow(m_t->root()), before);
}

void tst_LxkitJobs::png()
{
    const QString png = m_t->path(u".pannello.png"_s);
    const Result r = lxkit({u"jobs"_s, u"list"_s, m_t->root(), u"--details"_s, u"--png"_s, png});
    QCOMPARE(r.status, 0);
    const QImage image(png);
    QCOMPARE(image.size(), QSize(640, 420));
    // The path display's light yellow is there.
    bool yellow = false;
    for (int y = 0; y < image.height() && !yellow; ++y)
        for (int x = 0; x < image.width() && !yellow; ++x)
            yellow = image.pixel(x, y) == qRgb(0xFF, 0xFF, 0x80);
    QVERIFY(yellow);
}

QTEST_GUILESS_MAIN(tst_LxkitJobs)
#include "tst_lxkit_jobs.moc"
