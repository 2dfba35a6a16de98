// Tests of the tests' PostgreSQL server: the connect-file reader and the requirement macro of
// pgserver.h, and the server scripts/pgcluster starts (who may log in, where it listens, the
// database it made), seen through libpq.
#include "pgserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <libpq-fe.h>

#include <memory>

namespace {

// The attributes of a connect text (KEY=value;...), keys upper-cased.
QMap<QString, QString> attributes(const QString &connect)
{
    QMap<QString, QString> map;
    for (const QString &part : connect.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq > 0)
            map.insert(part.left(eq).trimmed().toUpper(), part.mid(eq + 1));
    }
    return map;
}

struct PgConnDeleter {
    void operator()(PGconn *conn) const { PQfinish(conn); }
};
using Conn = std::unique_ptr<PGconn, PgConnDeleter>;

struct PgResultDeleter {
    void operator()(PGresult *res) const { PQclear(res); }
};
using Result = std::unique_ptr<PGresult, PgResultDeleter>;

Conn connectTo(const QString &host, const QString &port, const QString &user, const QString &password)
{
    const QByteArray h = host.toUtf8(), p = port.toUtf8(), u = user.toUtf8(), pw = password.toUtf8();
    const char *keys[] = {"host", "port", "dbname", "user", "password", "connect_timeout", nullptr};
    const char *values[] = {h.constData(), p.constData(), "lx", u.constData(), pw.constData(), "10", nullptr};
    return Conn(PQconnectdbParams(keys, values, 0));
}

const char *const connectFileVar = "LX_PG_CONNECT_FILE";

// Whether the server of a connect text lets its user in.
bool accepts(const QString &connect)
{
    const QMap<QString, QString> attr = attributes(connect);
    const Conn conn = connectTo(attr.value(QStringLiteral("SERVER")), attr.value(QStringLiteral("PORT")),
                                attr.value(QStringLiteral("UID")), attr.value(QStringLiteral("PWD")));
    return conn && PQstatus(conn.get()) == CONNECTION_OK;
}

} // namespace

class tst_PgServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void pgConnect_data();
    void pgConnect();
    void missingServerFailsTheTest_data();
    void missingServerFailsTheTest();

    void login_data();
    void login();
    void database();

    void privateServer();
    void takenPortIsAvoided();
    void scriptRefuses_data();
    void scriptRefuses();

private:
    QByteArray m_connectFile; // LX_PG_CONNECT_FILE as CTest set it
    bool m_connectFileSet = false;
    QTemporaryDir m_tmp;
};

void tst_PgServer::initTestCase()
{
    m_connectFileSet = qEnvironmentVariableIsSet(connectFileVar);
    m_connectFile = qgetenv(connectFileVar);
    QVERIFY(m_tmp.isValid());
}

void tst_PgServer::cleanup()
{
    if (m_connectFileSet)
        qputenv(connectFileVar, m_connectFile);
    else
        qunsetenv(connectFileVar);
    qunsetenv("LX_PGCLUSTER_PORT");
}

void tst_PgServer::pgConnect_data()
{
    QTest::addColumn<bool>("setVar");
    QTest::addColumn<bool>("makeFile");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("reason");

    const QByteArray text = "ODBC;DRIVER={PostgreSQL};SERVER=127.0.0.1;PORT=54321;DATABASE=lx;UID=lx;PWD=secret;";
    QTest::newRow("variable unset") << false << false << QByteArray() << QString()
                                    << QStringLiteral("LX_PG_CONNECT_FILE is not set");
    QTest::newRow("file missing") << true << false << QByteArray() << QString()
                                  << QStringLiteral("does not exist");
    QTest::newRow("empty file") << true << true << QByteArray() << QString() << QStringLiteral("is empty");
    QTest::newRow("blank lines only") << true << true << QByteArray("\n  \r\n\n") << QString()
                                      << QStringLiteral("is empty");
    QTest::newRow("one line with its line end") << true << true << text + '\n' << QString::fromUtf8(text)
                                                << QString();
    QTest::newRow("CR LF and blank lines around") << true << true << "\r\n" + text + "\r\n\r\n"
                                                  << QString::fromUtf8(text) << QString();
    QTest::newRow("keywords in any case")
        << true << true << QByteArray("odbc;driver={postgresql};server=127.0.0.1;port=1;")
        << QStringLiteral("odbc;driver={postgresql};server=127.0.0.1;port=1;") << QString();
    QTest::newRow("two connect texts") << true << true << text + '\n' + text + '\n' << QString()
                                       << QStringLiteral("holds 2 lines");
    QTest::newRow("another driver") << true << true << QByteArray("ODBC;DRIVER={SQLite3};DATABASE=x.db;PWD=secret;")
                                    << QString() << QStringLiteral("does not hold a PostgreSQL connect text");
    QTest::newRow("a libpq URI") << true << true << QByteArray("postgresql://lx:secret@127.0.0.1/lx") << QString()
                                 << QStringLiteral("does not hold a PostgreSQL connect text");
}

void tst_PgServer::pgConnect()
{
    QFETCH(bool, setVar);
    QFETCH(bool, makeFile);
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    QFETCH(QString, reason);

    const QString path = m_tmp.filePath(QStringLiteral("connect-%1.txt").arg(QString::fromUtf8(QTest::currentDataTag())));
    QFile::remove(path);
    if (makeFile) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }
    if (setVar)
        qputenv(connectFileVar, path.toUtf8());
    else
        qunsetenv(connectFileVar);

    QString why = QStringLiteral("left over");
    const QString got = lxtest::pgConnect(&why);
    QCOMPARE(got, expected);
    if (expected.isEmpty()) {
        QVERIFY2(why.contains(reason), qPrintable(why));
        if (setVar)
            QVERIFY2(why.contains(path), qPrintable(why));
        QVERIFY2(!why.contains(QStringLiteral("secret")), "the reason shows the file's text");
    } else {
        QVERIFY(why.isEmpty());
    }
    QCOMPARE(lxtest::pgConnect(), expected);
}

// A test that requires the server fails, naming why, when the server is not there: it neither
// passes nor skips. The test function database() runs in a child process of this test without
// the connect file.
void tst_PgServer::missingServerFailsTheTest_data()
{
    QTest::addColumn<bool>("setVar");
    QTest::addColumn<bool>("makeFile");
    QTest::addColumn<QString>("reason");

    QTest::newRow("variable unset") << false << false << QStringLiteral("LX_PG_CONNECT_FILE is not set");
    QTest::newRow("file missing") << true << false << QStringLiteral("does not exist");
    QTest::newRow("empty file") << true << true << QStringLiteral("is empty");
}

void tst_PgServer::missingServerFailsTheTest()
{
    QFETCH(bool, setVar);
    QFETCH(bool, makeFile);
    QFETCH(QString, reason);

    const QString path = m_tmp.filePath(QStringLiteral("child-%1.txt").arg(QString::fromUtf8(QTest::currentDataTag())));
    QFile::remove(path);
    if (makeFile) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QString::fromLatin1(connectFileVar));
    if (setVar)
        env.insert(QString::fromLatin1(connectFileVar), path);

    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("database")});
    QVERIFY(child.waitForFinished(120000));
    const QString out = QString::fromUtf8(child.readAll());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() != 0, qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("FAIL!  : tst_PgServer::database() PostgreSQL test server not available: ")),
             qPrintable(out));
    QVERIFY2(out.contains(reason), qPrintable(out));
    QVERIFY2(!out.contains(QStringLiteral("PASS   : tst_PgServer::database()")), qPrintable(out));
    QVERIFY2(!out.contains(QStringLiteral("SKIP")), qPrintable(out));
}

// Only the role lx with its password gets in over TCP: no trust, no password-less superuser.
void tst_PgServer::login_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password"); // "*" stands for the password of the connect text
    QTest::addColumn<bool>("accepted");

    QTest::newRow("lx with its password") << QStringLiteral("lx") << QStringLiteral("*") << true;
    QTest::newRow("lx with a wrong password") << QStringLiteral("lx") << QStringLiteral("wrong") << false;
    QTest::newRow("lx without a password") << QStringLiteral("lx") << QString() << false;
    QTest::newRow("superuser postgres") << QStringLiteral("postgres") << QString() << false;
    QTest::newRow("superuser postgres with lx's password") << QStringLiteral("postgres") << QStringLiteral("*")
                                                           << false;
}

void tst_PgServer::login()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    LX_REQUIRE_PG(connect);

    const QMap<QString, QString> attr = attributes(connect);
    QCOMPARE(attr.value(QStringLiteral("SERVER")), QStringLiteral("127.0.0.1"));
    QVERIFY(!attr.value(QStringLiteral("PWD")).isEmpty());
    if (password == u'*')
        password = attr.value(QStringLiteral("PWD"));
    const Conn conn = connectTo(attr.value(QStringLiteral("SERVER")), attr.value(QStringLiteral("PORT")), user, password);
    QVERIFY(conn);
    const bool ok = PQstatus(conn.get()) == CONNECTION_OK;
    QVERIFY2(ok == accepted, PQerrorMessage(conn.get()));
    if (!accepted)
        QVERIFY2(QByteArray(PQerrorMessage(conn.get())).contains("authentication failed")
                     || QByteArray(PQerrorMessage(conn.get())).contains("no password supplied"),
                 PQerrorMessage(conn.get()));
}

// The server and the database as the tests expect them: version 15 on 127.0.0.1 only, a UTF-8
// database lx owned by lx, which is no superuser, and text crossing unchanged.
void tst_PgServer::database()
{
    LX_REQUIRE_PG(connect);
    const QMap<QString, QString> attr = attributes(connect);
    QCOMPARE(attr.value(QStringLiteral("DATABASE")), QStringLiteral("lx"));
    QCOMPARE(attr.value(QStringLiteral("UID")), QStringLiteral("lx"));
    const Conn conn = connectTo(attr.value(QStringLiteral("SERVER")), attr.value(QStringLiteral("PORT")),
                                attr.value(QStringLiteral("UID")), attr.value(QStringLiteral("PWD")));
    QVERIFY2(PQstatus(conn.get()) == CONNECTION_OK, PQerrorMessage(conn.get()));
    QVERIFY(PQsetClientEncoding(conn.get(), "UTF8") == 0);

    const Result res(PQexec(conn.get(),
                            "SELECT current_user, current_database(), pg_encoding_to_char(d.encoding),"
                            " pg_get_userbyid(d.datdba), current_setting('server_version_num')::int / 10000,"
                            " host(inet_server_addr()), current_setting('listen_addresses'),"
                            " current_setting('max_connections'), r.rolsuper::text"
                            " FROM pg_database d, pg_roles r"
                            " WHERE d.datname = current_database() AND r.rolname = current_user"));
    QVERIFY2(PQresultStatus(res.get()) == PGRES_TUPLES_OK, PQerrorMessage(conn.get()));
    QCOMPARE(PQntuples(res.get()), 1);
    const auto cell = [&res](int col) { return QString::fromUtf8(PQgetvalue(res.get(), 0, col)); };
    QCOMPARE(cell(0), QStringLiteral("lx"));
    QCOMPARE(cell(1), QStringLiteral("lx"));
    QCOMPARE(cell(2), QStringLiteral("UTF8"));
    QCOMPARE(cell(3), QStringLiteral("lx"));
    QCOMPARE(cell(4), QStringLiteral("15"));
    QCOMPARE(cell(5), QStringLiteral("127.0.0.1"));
    QCOMPARE(cell(6), QStringLiteral("127.0.0.1"));
    QCOMPARE(cell(7), QStringLiteral("50"));
    QCOMPARE(cell(8), QStringLiteral("false"));

    // Italian text and the euro sign round-trip through a table of lx's own.
    const QString text = QStringLiteral("Perché l'umidità è all'80 %: 12,5 €");
    const QByteArray utf8 = text.toUtf8();
    const char *params[] = {utf8.constData()};
    const Result made(PQexec(conn.get(), "CREATE TEMPORARY TABLE t (s text)"));
    QVERIFY2(PQresultStatus(made.get()) == PGRES_COMMAND_OK, PQerrorMessage(conn.get()));
    const Result put(PQexecParams(conn.get(), "INSERT INTO t VALUES ($1)", 1, nullptr, params, nullptr, nullptr, 0));
    QVERIFY2(PQresultStatus(put.get()) == PGRES_COMMAND_OK, PQerrorMessage(conn.get()));
    const Result got(PQexec(conn.get(), "SELECT s, length(s) FROM t"));
    QVERIFY2(PQresultStatus(got.get()) == PGRES_TUPLES_OK, PQerrorMessage(conn.get()));
    QCOMPARE(QString::fromUtf8(PQgetvalue(got.get(), 0, 0)), text);
    QCOMPARE(QByteArray(PQgetvalue(got.get(), 0, 1)).toInt(), text.size());
}

// A private server runs beside the shared one, start on a running server only reports it, and
// stop leaves nothing running or on disk.
void tst_PgServer::privateServer()
{
    LX_REQUIRE_PG(shared);
    lxtest::PgPrivateServer server;
    QString why;
    QVERIFY2(server.start(&why), qPrintable(why));
    const QString connect = server.connect();
    QVERIFY2(server.output().contains(QStringLiteral("PostgreSQL started on 127.0.0.1:")), qPrintable(server.output()));
    QVERIFY(attributes(connect).value(QStringLiteral("PORT")) != attributes(shared).value(QStringLiteral("PORT")));
    QVERIFY(attributes(connect).value(QStringLiteral("PWD")) != attributes(shared).value(QStringLiteral("PWD")));
    QVERIFY(accepts(connect));
    QVERIFY2(!server.output().contains(attributes(connect).value(QStringLiteral("PWD"))), "the password was printed");

    QVERIFY2(server.start(&why), qPrintable(why));
    QVERIFY2(server.output().contains(QStringLiteral("already running")), qPrintable(server.output()));
    QCOMPARE(server.connect(), connect);

    QVERIFY2(server.stop(&why), qPrintable(why));
    QVERIFY(!accepts(connect));
    QVERIFY(!QFileInfo::exists(server.dir()));
    QVERIFY(accepts(shared));
}

// A port held by another server (the shared one) is given up for a free one.
void tst_PgServer::takenPortIsAvoided()
{
    LX_REQUIRE_PG(shared);
    const QString sharedPort = attributes(shared).value(QStringLiteral("PORT"));
    qputenv("LX_PGCLUSTER_PORT", sharedPort.toUtf8());
    lxtest::PgPrivateServer server;
    QString why;
    QVERIFY2(server.start(&why), qPrintable(why));
    QVERIFY2(server.output().contains(QStringLiteral("port %1 is taken").arg(sharedPort)), qPrintable(server.output()));
    QVERIFY(attributes(server.connect()).value(QStringLiteral("PORT")) != sharedPort);
    QVERIFY(accepts(server.connect()));
    QVERIFY(accepts(shared));
}

// What the script refuses, with its exit code and message; a folder it did not make is kept.
void tst_PgServer::scriptRefuses_data()
{
    QTest::addColumn<QStringList>("args"); // "DIR" stands for the folder
    QTest::addColumn<QString>("folder");   // under the temporary folder
    QTest::addColumn<bool>("foreignFile"); // the folder holds a file of someone else's
    QTest::addColumn<QByteArray>("port");  // LX_PGCLUSTER_PORT
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    const QString dirArg = QStringLiteral("DIR");
    QTest::newRow("start on a folder of other files")
        << QStringList{QStringLiteral("start"), dirArg} << QStringLiteral("foreign1") << true << QByteArray() << 1
        << QStringLiteral("is not a cluster made by pgcluster; left alone");
    QTest::newRow("stop on a folder of other files")
        << QStringList{QStringLiteral("stop"), dirArg} << QStringLiteral("foreign2") << true << QByteArray() << 1
        << QStringLiteral("is not a cluster made by pgcluster; left alone");
    QTest::newRow("forced stop on a folder of other files")
        << QStringList{QStringLiteral("stop"), QStringLiteral("--force"), dirArg} << QStringLiteral("foreign3") << true
        << QByteArray() << 1 << QStringLiteral("is not a cluster made by pgcluster; left alone");
    QTest::newRow("stop where nothing is") << QStringList{QStringLiteral("stop"), dirArg} << QStringLiteral("none")
                                           << false << QByteArray() << 0 << QString();
    QTest::newRow("path that needs quoting") << QStringList{QStringLiteral("start"), dirArg}
                                             << QStringLiteral("a b") << false << QByteArray() << 2
                                             << QStringLiteral("DIR must be a path of letters");
    QTest::newRow("unknown command") << QStringList{QStringLiteral("restart"), dirArg} << QStringLiteral("c")
                                     << false << QByteArray() << 2 << QStringLiteral("usage:");
    QTest::newRow("no folder") << QStringList{QStringLiteral("start")} << QStringLiteral("d") << false
                               << QByteArray() << 2 << QStringLiteral("usage:");
    QTest::newRow("privileged port") << QStringList{QStringLiteral("start"), dirArg} << QStringLiteral("e") << false
                                     << QByteArray("80") << 1
                                     << QStringLiteral("start failed: LX_PGCLUSTER_PORT must be a port number");
}

void tst_PgServer::scriptRefuses()
{
    QFETCH(QStringList, args);
    QFETCH(QString, folder);
    QFETCH(bool, foreignFile);
    QFETCH(QByteArray, port);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    const QString script = qEnvironmentVariable("LX_PGCLUSTER");
    QVERIFY2(!script.isEmpty(), "LX_PGCLUSTER is not set (run the test through ctest)");
    const QString dir = m_tmp.filePath(folder);
    const QString keep = dir + QStringLiteral("/keep.txt");
    if (foreignFile) {
        QVERIFY(QDir().mkpath(dir));
        QFile file(keep);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write("data"), 4);
    }
    args.replaceInStrings(QStringLiteral("DIR"), dir);
    if (!port.isEmpty())
        qputenv("LX_PGCLUSTER_PORT", port);

    QProcess proc;
    proc.setProcessChannelMode(QProcess::MergedChannels);
    proc.start(script, args);
    QVERIFY(proc.waitForFinished(180000));
    const QString out = QString::fromUtf8(proc.readAll());
    QCOMPARE(proc.exitStatus(), QProcess::NormalExit);
    QVERIFY2(proc.exitCode() == exitCode, qPrintable(out));
    QVERIFY2(out.contains(message), qPrintable(out));
    if (foreignFile) {
        QFile file(keep);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("data"));
    }
    // A failed start leaves its folder for stop to remove, and no server.
    if (exitCode == 1 && !foreignFile) {
        QProcess stop;
        stop.start(script, {QStringLiteral("stop"), dir});
        QVERIFY(stop.waitForFinished(180000));
        QCOMPARE(stop.exitCode(), 0);
        QVERIFY(!QFileInfo::exists(dir));
    }
}

QTEST_GUILESS_MAIN(tst_PgServer)
#include "tst_pgserver.moc"
