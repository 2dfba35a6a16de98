// The engine on the PostgreSQL test server: connect texts, the values that cross (the same
// variants as from a file, compared with a SQLite file holding the same rows), recordsets,
// RecordsAffected, transactions, table definitions, two users writing at once, and a server that
// stops while a connection is open.
#include "platform/core/datetime.h"
#include "platform/core/error.h"
#include "platform/core/locale.h"
#include "platform/core/variant.h"
#include "platform/db/engine.h"
#include "platform/db/jetsql.h"
#include "tests/pg/pgserver.h"
#include "tests/pg/servertables.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using lx::db::Database;
using lx::db::Engine;

namespace {

std::shared_ptr<Database> openServer(const QString &connect, bool readOnly = false)
{
    auto ws = Engine::instance().CreateWorkspace(u"server"_s, QString(), QString(), lx::db::dbUseODBC);
    return ws->OpenConnection(QString(), 0, readOnly, connect);
}

using lxtest::dropTables;

// A value with its kind, for comparing what two back ends give.
QString typed(const lx::Variant &v)
{
    QString text;
    if (v.isNull())
        text = u"Null"_s;
    else if (v.isDate())
        text = lx::db::isoDateText(v.toDate());
    else if (v.isArray())
        text = QString::number(v.arrayValue()->size()) + u" byte"_s;
    else if (v.type() == lx::vbCurrency)
        text = QString::number(v.toCurrency().scaled);
    else if (v.type() == lx::vbSingle)
        text = QString::number(static_cast<double>(v.toSingle()), 'g', 7);
    else if (v.type() == lx::vbDouble)
        text = QString::number(v.toDouble(), 'g', 17);
    else
        text = v.toString();
    return QString::number(v.type()) + u':' + text;
}

int errorOf(const std::function<void()> &run)
{
    try {
        run();
    } catch (const lx::Error &e) {
        return e.Number();
    }
    return 0;
}

} // namespace

class tst_Server : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void connectTexts_data();
    void connectTexts();
    void connectionName();
    void readOnly();
    void schemas();

    void valuesCross_data();
    void valuesCross();

    void recordsets();
    void recordsAffected();
    void transactions();
    void tableDefinitions();

    void lockedRow();
    void concurrentWriters();
    void serverStopsMidway();

private:
    QString m_connect;
    QTemporaryDir m_dir;
};

void tst_Server::initTestCase()
{
    lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy));
    QVERIFY(m_dir.isValid());
}

void tst_Server::cleanupTestCase()
{
    Engine::instance().setBusyTimeout(5000);
}

// Connect texts the server must refuse, each with the engine's error 3151: a value is a value
// (braced, it cannot add attributes), unknown attributes are not passed on.
void tst_Server::connectTexts_data()
{
    QTest::addColumn<QString>("change");  // how the good connect text is altered
    QTest::addColumn<int>("error");
    QTest::newRow("good") << QString() << 0;
    QTest::newRow("wrong password") << u"PWD=nottheone;"_s << 3151;
    QTest::newRow("a braced password cannot name another database") << u"PWD={x;DATABASE=postgres};"_s << 3151;
    QTest::newRow("unknown attribute") << u"OPTIONS=-c search_path=elsewhere;"_s << 3151;
    QTest::newRow("DSN") << u"DSN=lx;"_s << 3151;
    QTest::newRow("no such database") << u"DATABASE=nosuchdb;"_s << 3151;
    QTest::newRow("no server at that port") << u"PORT=1;"_s << 3151;
    // TLS settings reach the client library: the test server speaks no TLS.
    QTest::newRow("TLS required") << u"SSLMODE=require;"_s << 3151;
    QTest::newRow("TLS disabled") << u"SSLMODE=disable;"_s << 0;
}

void tst_Server::connectTexts()
{
    LX_REQUIRE_PG(connect);
    QFETCH(QString, change);
    QFETCH(int, error);
    // A later attribute replaces an earlier one of the same name.
    const QString text = connect + (connect.endsWith(u';') ? QString() : u";"_s) + change;
    int got = 0;
    QString description;
    try {
        openServer(text)->Close();
    } catch (const lx::Error &e) {
        got = e.Number();
        description = e.Description();
    }
    QCOMPARE(got, error);
    // The password is never in a message.
    const auto attrs = lx::db::parseConnect(connect);
    for (const auto &[key, value] : attrs)
        if (key == u"PWD"_s)
            QVERIFY2(!description.contains(value), qPrintable(description));
    QVERIFY(!description.contains(u"nottheone"_s));
}

void tst_Server::connectionName()
{
    LX_REQUIRE_PG(connect);
    auto db = openServer(connect);
    QVERIFY(db->isServer());
    QVERIFY(db->isConnection());
    QVERIFY(db->Name().startsWith(u"ODBC;DRIVER={PostgreSQL};"_s));
    QVERIFY(!db->Name().contains(u"PWD"_s, Qt::CaseInsensitive));
    // A Jet workspace opens files only.
    auto jet = Engine::instance().Workspaces(lx::Variant(std::int32_t{0}));
    QCOMPARE(errorOf([&] { (void)jet->OpenConnection(QString(), 0, false, connect); }), 3251);
}

void tst_Server::readOnly()
{
    LX_REQUIRE_PG(connect);
    auto db = openServer(connect);
    dropTables(db, {u"RoT"_s});
    db->Execute(u"CREATE TABLE RoT (id LONG)"_s);
    db->Execute(u"INSERT INTO RoT VALUES (1)"_s);
    auto ro = openServer(connect, true);
    QVERIFY(ro->readOnly());
    QCOMPARE(errorOf([&] { ro->Execute(u"INSERT INTO RoT VALUES (2)"_s); }), 3027);
    QCOMPARE(errorOf([&] { ro->Execute(u"DELETE FROM RoT"_s); }), 3027);
    auto rs = ro->OpenRecordset(u"SELECT Count(*) FROM RoT"_s);
    QCOMPARE(rs->Fields(0).Value(), lx::Variant(std::int32_t{1}));
}

// SCHEMA names the schema that is the database: two schemas hold tables of the same name apart.
void tst_Server::schemas()
{
    LX_REQUIRE_PG(connect);
    auto a = openServer(connect + u";SCHEMA=lx_test_a;"_s);
    auto b = openServer(connect + u";SCHEMA={lx test b};"_s);
    QVERIFY(a->Name().contains(u"SCHEMA=lx_test_a;"_s));
    for (const auto &db : {a, b})
        dropTables(db, {u"Stessa"_s, u"Nuova"_s});
    a->Execute(u"CREATE TABLE Stessa (id LONG)"_s);
    b->Execute(u"CREATE TABLE Stessa (id LONG, nome TEXT(5))"_s);
    a->Execute(u"INSERT INTO Stessa VALUES (1)"_s);
    QCOMPARE(a->OpenRecordset(u"SELECT Count(*) FROM Stessa"_s)->Fields(0).Value().toLong(), 1);
    QCOMPARE(b->OpenRecordset(u"SELECT Count(*) FROM Stessa"_s)->Fields(0).Value().toLong(), 0);
    QCOMPARE(a->TableDefs(u"Stessa"_s)->FieldCount(), 1);
    QCOMPARE(b->TableDefs(u"Stessa"_s)->FieldCount(), 2);
    QVERIFY(!openServer(connect)->tableNames().contains(u"Stessa"_s));

    // Tables and fields another connection makes are seen at once.
    QVERIFY(!a->tableNames().contains(u"Nuova"_s));
    auto other = openServer(connect + u";SCHEMA=lx_test_a;"_s);
    other->Execute(u"CREATE TABLE Nuova (id LONG)"_s);
    QVERIFY(a->tableNames().contains(u"Nuova"_s));
    QCOMPARE(a->TableDefs(u"Nuova"_s)->FieldCount(), 1);
    (void)a->OpenRecordset(u"SELECT * FROM Nuova"_s);
    other->Execute(u"ALTER TABLE Nuova ADD COLUMN Fatto BIT"_s);
    other->Execute(u"INSERT INTO Nuova VALUES (1, True)"_s);
    QCOMPARE(a->TableDefs(u"Nuova"_s)->FieldCount(), 2);
    QCOMPARE(a->OpenRecordset(u"SELECT Fatto FROM Nuova"_s)->Fields(0).Value(), lx::Variant(true));
    other->Execute(u"DROP TABLE Nuova"_s);
    QVERIFY(!a->tableNames().contains(u"Nuova"_s));
}

// The same column, the same literal: the same variant kind and value from a file and from the
// server.
void tst_Server::valuesCross_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("literal");
    QTest::addColumn<QString>("expression");  // a computed column over the stored value v
    QTest::newRow("Yes/No true") << u"BIT"_s << u"True"_s << u"v"_s;
    QTest::newRow("Yes/No false") << u"BIT"_s << u"False"_s << u"v"_s;
    QTest::newRow("Yes/No 5 is True") << u"BIT"_s << u"5"_s << u"CInt(v)"_s;
    QTest::newRow("Byte") << u"BYTE"_s << u"200"_s << u"v + 1"_s;
    QTest::newRow("Integer") << u"SHORT"_s << u"-3"_s << u"v * 2"_s;
    QTest::newRow("Long") << u"LONG"_s << u"123456789"_s << u"v \\ 10"_s;
    QTest::newRow("Currency") << u"CURRENCY"_s << u"12.3456"_s << u"Abs(v)"_s;
    QTest::newRow("Single") << u"SINGLE"_s << u"0.8"_s << u"v"_s;
    QTest::newRow("Double") << u"DOUBLE"_s << u"3.14159265358979"_s << u"v / 2"_s;
    QTest::newRow("Date") << u"DATETIME"_s << u"#3/15/2024 10:30:00#"_s << u"v + 1"_s;
    QTest::newRow("Date before 1900") << u"DATETIME"_s << u"#7/4/1776#"_s << u"Year(v)"_s;
    QTest::newRow("Text") << u"TEXT(20)"_s << u"'l''aria'"_s << u"UCase(v) & '!'"_s;
    QTest::newRow("Text with accents") << u"TEXT(20)"_s << u"'perché è così'"_s << u"Len(v)"_s;
    QTest::newRow("Memo with a line break") << u"MEMO"_s << u"'uno' & Chr(13) & Chr(10) & 'due'"_s << u"Len(v)"_s;
    QTest::newRow("Char") << u"CHAR(4)"_s << u"'ab'"_s << u"v & '|'"_s;
    QTest::newRow("Null text") << u"TEXT(5)"_s << u"Null"_s << u"Nz(v, 'x')"_s;
    QTest::newRow("Null number") << u"DOUBLE"_s << u"Null"_s << u"v + 1"_s;
    QTest::newRow("count") << u"LONG"_s << u"4"_s << u"Count(*)"_s;
    QTest::newRow("sum of longs") << u"LONG"_s << u"4"_s << u"Sum(v)"_s;
}

void tst_Server::valuesCross()
{
    LX_REQUIRE_PG(connect);
    QFETCH(QString, type);
    QFETCH(QString, literal);
    QFETCH(QString, expression);
    auto server = openServer(connect);
    dropTables(server, {u"Incrocio"_s});
    const QString file = m_dir.filePath(QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'_').replace(u'/', u'_') + u".db"_s);
    QFile::remove(file);
    auto local = Engine::instance().Workspaces(lx::Variant(std::int32_t{0}))->CreateDatabase(file);
    QStringList seen[2];
    int side = 0;
    for (const auto &db : {local, server}) {
        db->Execute(u"CREATE TABLE Incrocio (id LONG, v "_s + type + u")"_s);
        db->Execute(u"INSERT INTO Incrocio (id, v) VALUES (1, "_s + literal + u")"_s);
        const bool aggregate = expression.contains(u"Count"_s) || expression.contains(u"Sum"_s);
        auto rs = db->OpenRecordset(aggregate ? u"SELECT "_s + expression + u" FROM Incrocio"_s
                                              : u"SELECT v, "_s + expression + u" FROM Incrocio"_s);
        for (int f = 0; f < rs->FieldCount(); ++f) {
            // A computed column's field type is known from its values on a file (Text when all
            // are Null); the server knows it beforehand.
            const lx::Variant v = rs->Fields(f).Value();
            seen[side] << typed(v) + (v.isNull() ? QString() : u" type "_s + QString::number(rs->Fields(f).Type()));
        }
        ++side;
    }
    local->Close();
    QCOMPARE(seen[1], seen[0]);
}

void tst_Server::recordsets()
{
    LX_REQUIRE_PG(connect);
    auto db = openServer(connect);
    dropTables(db, {u"Rows"_s});
    db->Execute(u"CREATE TABLE Rows (id LONG PRIMARY KEY, name TEXT(10))"_s);
    for (int i = 1; i <= 5; ++i)
        db->Execute(u"INSERT INTO Rows VALUES (%1, 'r%1')"_s.arg(i));

    auto snap = db->OpenRecordset(u"SELECT * FROM Rows ORDER BY id"_s, lx::db::dbOpenSnapshot);
    QCOMPARE(snap->RecordCount(), 5);
    snap->MoveLast();
    QCOMPARE(snap->Fields(u"name"_s).Value().toString(), u"r5"_s);
    snap->MovePrevious();
    QCOMPARE(snap->Fields(u"ID"_s).Value(), lx::Variant(std::int32_t{4}));
    snap->MoveFirst();
    const lx::Variant rows = snap->GetRows(10);
    QCOMPARE(rows.arrayValue()->ubound(2), 4);
    QVERIFY(snap->Eof());

    auto fwd = db->OpenRecordset(u"Rows"_s, lx::db::dbOpenForwardOnly);
    QCOMPARE(fwd->FieldCount(), 2);
    QCOMPARE(fwd->Fields(0).Name(), u"id"_s);
    QCOMPARE(errorOf([&] { fwd->MovePrevious(); }), 3251);
    int n = 0;
    while (!fwd->Eof()) {
        ++n;
        fwd->MoveNext();
    }
    QCOMPARE(n, 5);
    QCOMPARE(fwd->RecordCount(), 5);
    QCOMPARE(errorOf([&] { fwd->MoveNext(); }), 3021);

    // A statement that returns no rows cannot be a recordset; a query cannot be Executed.
    QCOMPARE(errorOf([&] { (void)db->OpenRecordset(u"DELETE FROM Rows WHERE id = 0"_s); }), 3219);
    QCOMPARE(errorOf([&] { db->Execute(u"SELECT * FROM Rows"_s); }), 3065);
    // Nothing can follow a statement.
    QVERIFY(errorOf([&] { db->Execute(u"DELETE FROM Rows WHERE id = 1; DROP TABLE Rows"_s); }) != 0);
    QCOMPARE(db->OpenRecordset(u"SELECT Count(*) FROM Rows"_s)->Fields(0).Value(), lx::Variant(std::int32_t{5}));
    // A closed connection closes its recordsets.
    auto open = db->OpenRecordset(u"SELECT * FROM Rows"_s, lx::db::dbOpenForwardOnly);
    db->Close();
    QCOMPARE(errorOf([&] { (void)open->Eof(); }), 3420);
    QCOMPARE(errorOf([&] { db->Execute(u"DELETE FROM Rows"_s); }), 3420);
}

void tst_Server::recordsAffected()
{
    LX_REQUIRE_PG(connect);
    auto db = openServer(connect);
    dropTables(db, {u"Aff"_s});
    db->Execute(u"CREATE TABLE Aff (id LONG, s TEXT(5))"_s);
    QCOMPARE(db->RecordsAffected(), 0);
    struct Case
    {
        const char *sql;
        int affected;
    };
    const Case cases[] = {
        {"INSERT INTO Aff VALUES (1, 'a')", 1},
        {"INSERT INTO Aff VALUES (2, 'b')", 1},
        {"INSERT INTO Aff SELECT id + 10, s FROM Aff", 2},
        {"UPDATE Aff SET s = 'z' WHERE id > 1", 3},
        {"UPDATE Aff SET s = 'y' WHERE id > 100", 0},
        {"DELETE * FROM Aff WHERE s = 'Z'", 3},
        {"ALTER TABLE Aff ADD COLUMN n LONG", 0},
    };
    for (const Case &c : cases) {
        db->Execute(QString::fromUtf8(c.sql));
        QVERIFY2(db->RecordsAffected() == c.affected, c.sql);
    }
}

// A failed statement inside a transaction is undone alone, as on a file: the rest of the
// transaction commits or rolls back as a whole.
void tst_Server::transactions()
{
    LX_REQUIRE_PG(connect);
    auto db = openServer(connect);
    dropTables(db, {u"Tx"_s});
    db->Execute(u"CREATE TABLE Tx (id LONG PRIMARY KEY)"_s);
    auto count = [&] { return db->OpenRecordset(u"SELECT Count(*) FROM Tx"_s)->Fields(0).Value().toLong(); };

    db->begin();
    db->Execute(u"INSERT INTO Tx VALUES (1)"_s);
    QCOMPARE(errorOf([&] { db->Execute(u"INSERT INTO Tx VALUES (1)"_s); }), 3022);
    QCOMPARE(errorOf([&] { (void)db->OpenRecordset(u"SELECT nope FROM Tx"_s); }), 3061);
    db->Execute(u"INSERT INTO Tx VALUES (2)"_s);
    db->begin();
    db->Execute(u"INSERT INTO Tx VALUES (3)"_s);
    db->rollback();  // the inner level only
    db->commit();
    QCOMPARE(count(), 2);

    db->begin();
    db->Execute(u"DELETE FROM Tx"_s);
    QCOMPARE(count(), 0);
    db->rollback();
    QCOMPARE(count(), 2);
    QCOMPARE(errorOf([&] { db->commit(); }), 3034);

    // A connection closed with its transaction open saves nothing of it.
    db->begin();
    db->Execute(u"INSERT INTO Tx VALUES (9)"_s);
    db->Close();
    auto again = openServer(connect);
    QCOMPARE(again->OpenRecordset(u"SELECT Count(*) FROM Tx WHERE id = 9"_s)->Fields(0).Value().toLong(), 0);
}

void tst_Server::tableDefinitions()
{
    LX_REQUIRE_PG(connect);
    auto db = openServer(connect);
    dropTables(db, {u"Defs"_s});
    db->Execute(u"CREATE TABLE Defs (ID COUNTER PRIMARY KEY, Nome TEXT(30) NOT NULL, Prezzo CURRENCY, Attivo BIT, "
                "Note MEMO, Codice CHAR(4), Quando DATETIME, Peso SINGLE, Dati LONGBINARY, Piccolo BYTE, Medio SHORT)"_s);
    QVERIFY(db->tableNames().contains(u"Defs"_s));
    auto def = db->TableDefs(u"DEFS"_s);
    QCOMPARE(def->Name(), u"Defs"_s);
    QStringList got;
    for (int i = 0; i < def->FieldCount(); ++i) {
        const auto f = def->Field(lx::Variant(std::int32_t(i)));
        got << u"%1 %2 %3%4"_s.arg(f->Name()).arg(f->Type()).arg(f->Size()).arg(f->Required ? u" required"_s : QString());
    }
    QCOMPARE(got, (QStringList{u"ID 4 0 required"_s, u"Nome 10 30 required"_s, u"Prezzo 5 0"_s, u"Attivo 1 0"_s,
                               u"Note 12 0"_s, u"Codice 18 4"_s, u"Quando 8 0"_s, u"Peso 6 0"_s, u"Dati 11 0"_s,
                               u"Piccolo 2 0"_s, u"Medio 3 0"_s}));
    // The counter numbers new rows; a Null in a NOT NULL field is error 3314.
    db->Execute(u"INSERT INTO Defs (Nome) VALUES ('a')"_s);
    db->Execute(u"INSERT INTO Defs (Nome) VALUES ('b')"_s);
    QCOMPARE(db->OpenRecordset(u"SELECT Max(ID) FROM Defs"_s)->Fields(0).Value(), lx::Variant(std::int32_t{2}));
    QCOMPARE(errorOf([&] { db->Execute(u"INSERT INTO Defs (Prezzo) VALUES (1)"_s); }), 3314);
    QCOMPARE(errorOf([&] { db->Execute(u"INSERT INTO Defs (Nome, Piccolo) VALUES ('c', 300)"_s); }), 3317);

    // Fields appended through the definition: default, required and zero-length rules for the
    // rows written from then on.
    auto field = def->CreateField(u"Stato"_s, lx::db::dbText, 10);
    field->DefaultValue = lx::Variant(u"nuovo"_s);
    field->Required = true;
    def->AppendField(*field);
    auto flag = def->CreateField(u"Chiuso"_s, lx::db::dbBoolean);
    def->AppendField(*flag);
    QCOMPARE(errorOf([&] { def->AppendField(*def->CreateField(u"stato"_s, lx::db::dbLong)); }), 3191);
    QCOMPARE(def->Field(lx::Variant(u"stato"_s))->Name(), u"Stato"_s);
    db->Execute(u"INSERT INTO Defs (Nome, Chiuso) VALUES ('d', 3)"_s);
    auto rs = db->OpenRecordset(u"SELECT Stato, Chiuso, CInt(Chiuso) FROM Defs WHERE Nome = 'd'"_s);
    QCOMPARE(rs->Fields(0).Value().toString(), u"nuovo"_s);
    QCOMPARE(rs->Fields(1).Value(), lx::Variant(true));
    QCOMPARE(rs->Fields(2).Value().toLong(), -1);
    QCOMPARE(errorOf([&] { db->Execute(u"UPDATE Defs SET Stato = Null WHERE Nome = 'd'"_s); }), 3314);
    QCOMPARE(errorOf([&] { db->Execute(u"UPDATE Defs SET Stato = '' WHERE Nome = 'd'"_s); }), 3315);
    QCOMPARE(errorOf([&] { (void)db->TableDefs(u"Nessuna"_s); }), 3265);
}

// One user holds a row in a transaction: another one's write waits as long as the busy timeout
// and fails with 3008, then goes through once the first one has committed.
void tst_Server::lockedRow()
{
    LX_REQUIRE_PG(connect);
    auto a = openServer(connect);
    dropTables(a, {u"Lock"_s});
    a->Execute(u"CREATE TABLE Lock (id LONG PRIMARY KEY, n LONG)"_s);
    a->Execute(u"INSERT INTO Lock VALUES (1, 0)"_s);
    Engine::instance().setBusyTimeout(300);
    auto b = openServer(connect);
    a->begin();
    a->Execute(u"UPDATE Lock SET n = n + 1 WHERE id = 1"_s);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(errorOf([&] { b->Execute(u"UPDATE Lock SET n = n + 10 WHERE id = 1"_s); }), 3008);
    QVERIFY(timer.elapsed() >= 250);
    a->commit();
    b->Execute(u"UPDATE Lock SET n = n + 10 WHERE id = 1"_s);
    QCOMPARE(b->OpenRecordset(u"SELECT n FROM Lock"_s)->Fields(0).Value().toLong(), 11);
    Engine::instance().setBusyTimeout(5000);
}

// Several processes write the same table at once, each in its own transaction: every row arrives.
void tst_Server::concurrentWriters()
{
    LX_REQUIRE_PG(connect);
    auto db = openServer(connect);
    dropTables(db, {u"Many"_s});
    db->Execute(u"CREATE TABLE Many (who LONG, n LONG, PRIMARY KEY (who, n))"_s);
    constexpr int Writers = 4, Rows = 150;
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int w = 0; w < Writers; ++w) {
        const QString script = m_dir.filePath(u"writer%1.sql"_s.arg(w));
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (int n = 0; n < Rows; ++n)
            f.write(u"INSERT INTO Many (who, n) VALUES (%1, %2);\nUPDATE Many SET n = n WHERE who = %1;\n"_s.arg(w).arg(n).toUtf8());
        f.close();
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QStringLiteral(LXKIT_PATH), {u"db"_s, connect, u"--run"_s, script});
        procs.push_back(std::move(p));
    }
    for (auto &p : procs) {
        QVERIFY(p->waitForFinished(120000));
        QVERIFY2(p->exitCode() == 0, p->readAll().constData());
    }
    auto rs = db->OpenRecordset(u"SELECT who, Count(*) FROM Many GROUP BY who ORDER BY who"_s);
    for (int w = 0; w < Writers; ++w) {
        QVERIFY(!rs->Eof());
        QCOMPARE(rs->Fields(0).Value().toLong(), w);
        QCOMPARE(rs->Fields(1).Value().toLong(), Rows);
        rs->MoveNext();
    }
    QVERIFY(rs->Eof());
}

// The server stops under an open connection: every call after it fails with the engine's error
// (3146), a commit included, and nothing is reported as done.
void tst_Server::serverStopsMidway()
{
    lxtest::PgPrivateServer server;
    QString reason;
    if (!server.start(&reason))
        QFAIL(qPrintable(u"PostgreSQL test server not available: "_s + reason));
    auto db = openServer(server.connect());
    db->Execute(u"CREATE TABLE Gone (id LONG)"_s);
    db->begin();
    db->Execute(u"INSERT INTO Gone VALUES (1)"_s);
    QVERIFY(server.stop(&reason));
    QCOMPARE(errorOf([&] { db->commit(); }), 3146);
    QCOMPARE(Engine::instance().Errors().back().Number, 3146);
    QCOMPARE(errorOf([&] { db->Execute(u"INSERT INTO Gone VALUES (2)"_s); }), 3146);
    QCOMPARE(errorOf([&] { (void)db->OpenRecordset(u"SELECT * FROM Gone"_s); }), 3146);
    db->Close();
    QVERIFY(!db->isOpen());
}

QTEST_GUILESS_MAIN(tst_Server)
#include "tst_server.moc"
