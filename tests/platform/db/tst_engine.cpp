// Tests of the database engine on real files in a temporary folder: workspaces, creating and
// opening databases (passwords, exclusive and read-only opening, ODBC connect texts), recordsets
// of every type, GetRows, fields and their value kinds, Execute and RecordsAffected, transactions,
// table definitions with new fields, and the engine's error list.
#include "platform/core/datetime.h"
#include "platform/core/error.h"
#include "platform/core/locale.h"
#include "platform/core/variant.h"
#include "platform/db/engine.h"
#include "platform/db/jetsql.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <limits>
#include <sqlite3.h>
#include <thread>

using namespace Qt::StringLiterals;
using lx::Variant;
using namespace lx::db;

// Registers lx::Variant with Qt's meta-type system so that it can serve as a QTest data column, as
// the value columns of valueTypes_data and appendField_data need.
Q_DECLARE_METATYPE(lx::Variant)

namespace {

// Fixes the integer width at 32 bits, the kind that Long fields, counters and counts read back as,
// so a comparison against a field value matches on kind as well as on number.
Variant v32(int i)
{
    return Variant(static_cast<std::int32_t>(i));
}

// The time parts default to midnight, so dateAt(2024, 1, 2) is 2 January 2024 at 0:00.
Variant dateAt(int y, int m, int d, int h = 0, int n = 0, int s = 0)
{
    return Variant::date(lx::date::serial(lx::date::Parts{y, m, d, h, n, s}));
}

// A variant's kind and content, for failure messages.
QString describe(const Variant &v)
{
    // Null and arrays get a fixed word because their text form would not show what they are.
    QString text;
    if (v.isNull())
        text = u"Null"_s;
    else if (v.isArray())
        text = u"array"_s;
    else
        text = v.toString();
    // The numeric type code comes first, so two variants whose texts look alike but whose kinds
    // differ still read apart in a failure message.
    return u"type %1: %2"_s.arg(v.type()).arg(text);
}

// Runs a call that must fail and returns the engine error it raised.
template<typename F>
lx::Error failureOf(F &&call)
{
    // Only lx::Error is caught; any other exception leaves the test function as it is.
    try {
        call();
    } catch (const lx::Error &e) {
        return e;
    }
    // A call that raises nothing yields a placeholder numbered 0, so a QCOMPARE of its Number
    // against any expected engine error fails visibly with 0 instead of passing.
    return lx::Error(0, u"no error"_s);
}

// The column of every Jet type with its declared type and one value row.
const char *const ItemsTable =
    "CREATE TABLE Items (ID COUNTER PRIMARY KEY, B BIT, Y BYTE, I SHORT, L LONG, C CURRENCY, S SINGLE, "
    "D DOUBLE, T DATETIME, X TEXT(20), M MEMO, F CHAR(5), K TEXT(10))";

} // namespace

// Qt Test calls init before and cleanup after each test function, and for a data-driven one before
// and after each data row, so every row starts with a fresh folder and a fresh items.db.
class tst_Engine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before all tests; what it sets is process-wide and holds for every test.
    void initTestCase();
    // Runs before each test function and each data row.
    void init();
    // Runs after each test function and each data row, whether it passed or failed.
    void cleanup();

    void workspaces();
    void createDatabase();
    void openDatabaseErrors_data();
    void openDatabaseErrors();
    void passwords_data();
    void passwords();
    void passwordNotStoredInClear();
    void exclusive_data();
    void exclusive();
    void readOnly_data();
    void readOnly();
    void connectTexts_data();
    void connectTexts();
    void openConnection_data();
    void openConnection();
    void openConnectionBracedValues();
    void openConnectionNeedsOdbcWorkspace();

    void emptyRecordset_data();
    void emptyRecordset();
    void forwardOnly();
    void forwardOnlyKeptTexts();
    void rowTextsAsStored_data();
    void rowTextsAsStored();
    void scrollable_data();
    void scrollable();
    void recordsetSources_data();
    void recordsetSources();
    void getRows_data();
    void getRows();
    void getRowsShape();
    void fields();
    void valueTypes_data();
    void valueTypes();

    void execute_data();
    void execute();
    void executeErrors_data();
    void executeErrors();
    void transactions();
    void tableDefs();
    void appendField_data();
    void appendField();
    void appendFieldRules();
    void errorList();
    void closedObjects();
    void fieldOutlivesRecordset();
    void recordsetOfClosedDatabase_data();
    void recordsetOfClosedDatabase();
    void commitRefusedStaysOpen();
    void schemaListsReportFailures();
    void createDatabaseNeverTakesAnExistingName();
    void passwordCheckFailsClosed_data();
    void passwordCheckFailsClosed();
    void openingWaitsForAWriter();

private:
    // Names a file inside the current temporary folder, which is new for each test, so names never
    // meet a file left by an earlier test.
    [[nodiscard]] QString path(const QString &name) const { return m_dir->filePath(name); }
    // Index 0 is the default Jet workspace; workspaces shows that it stays at index 0 even after
    // its Close.
    [[nodiscard]] std::shared_ptr<Workspace> defaultWorkspace() const
    {
        return Engine::instance().Workspaces(v32(0));
    }
    // The first field of every row of a query, as text ("Null" for Null).
    [[nodiscard]] QStringList column(const QString &sql, std::shared_ptr<Database> db = {}) const;

    // Replaced by init for every test and removed by cleanup, which deletes the folder and every
    // file in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::shared_ptr<Database> m_db;  // items.db, with the Items table and three rows
};

void tst_Engine::initTestCase()
{
    // The messages checked later, such as "stringa non terminata" in executeErrors, are the ones
    // given under this Italian locale.
    lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy));
    // Locks held on purpose by these tests are given up on quickly.
    Engine::instance().setBusyTimeout(200);
}

void tst_Engine::init()
{
    // The previous test's folder was removed in cleanup, so each test gets an empty one.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // CreateDatabase refuses a name that is already taken, and the new folder guarantees that this
    // name is free.
    m_db = defaultWorkspace()->CreateDatabase(path(u"items.db"_s));
    m_db->Execute(QString::fromLatin1(ItemsTable));
    // The unique index makes a second equal K fail with DuplicateKey; executeErrors shows that
    // 'K1' is refused against 'k1', so equal means equal without regard to case.
    m_db->Execute(u"CREATE UNIQUE INDEX ixK ON Items (K)"_s);
    // Jet date literals put the month first: #12/31/2024 23:59:59# is 31 December 2024, read back
    // as dateAt(2024, 12, 31, 23, 59, 59).
    m_db->Execute(u"INSERT INTO Items (B, Y, I, L, C, S, D, T, X, M, F, K) VALUES "
                  "(True, 200, -300, 100000, 1234567.8901, 1.5, 3.1415900, #12/31/2024 23:59:59#, 'testo', 'nota lunga', 'ab', 'k1')"_s);
    // The second row holds edge values: the Short maximum 32767, the Long minimum, a currency with
    // four decimals, empty texts, and five characters that fill F CHAR(5).
    m_db->Execute(u"INSERT INTO Items (B, Y, I, L, C, S, D, T, X, M, F, K) VALUES "
                  "(False, 0, 32767, -2147483648, 99999999999.9999, -0.25, -1e300, #1/2/1900 6:00#, '', '', 'xyzwv', 'k2')"_s);
    // The third row names only K, so its counter is 3 and every other column is Null, which
    // valueTypes and getRowsShape rely on.
    m_db->Execute(u"INSERT INTO Items (K) VALUES ('k3')"_s);
}

void tst_Engine::cleanup()
{
    // Tests that close m_db and open the file again store the new database here, so this Close
    // covers it; closedObjects shows that a second Close on a closed database does nothing.
    if (m_db)
        m_db->Close();
    // The database is let go before the folder, so its file is no longer held open when
    // QTemporaryDir deletes it.
    m_db.reset();
    m_dir.reset();
}

QStringList tst_Engine::column(const QString &sql, std::shared_ptr<Database> db) const
{
    // Opens the recordset with the default type and reads only field 0 of each row until Eof.
    auto rs = (db ? db : m_db)->OpenRecordset(sql);
    QStringList out;
    for (; !rs->Eof(); rs->MoveNext()) {
        const Variant v = rs->Fields(0).Value();
        // Null becomes the word "Null" so that it stays apart from an empty text, which comes out
        // as "".
        out << (v.isNull() ? u"Null"_s : v.toString());
    }
    return out;
}

// --- workspaces and files ----------------------------------------------------------------------

void tst_Engine::workspaces()
{
    Engine &engine = Engine::instance();
    const int count = engine.WorkspaceCount();
    // The default workspace is always there, so the count is at least 1.
    QVERIFY(count >= 1);
    auto ws0 = engine.Workspaces(v32(0));
    QCOMPARE(ws0->Type(), int(dbUseJet));
    // A workspace can be looked up by its name as well as by index.
    QCOMPARE(engine.Workspaces(ws0->Name()), ws0);
    // Name lookup ignores case.
    QCOMPARE(engine.Workspaces(ws0->Name().toUpper()), ws0);

    // A new workspace is found only after Append.
    auto ws = engine.CreateWorkspace(u"LXTEST"_s, u"admin"_s, u"pwd"_s, dbUseODBC);
    QCOMPARE(ws->Name(), u"LXTEST"_s);
    QCOMPARE(ws->UserName(), u"admin"_s);
    QCOMPARE(ws->Type(), int(dbUseODBC));
    // CreateWorkspace alone does not add the workspace to the collection.
    QCOMPARE(engine.WorkspaceCount(), count);
    QCOMPARE(failureOf([&] { (void)engine.Workspaces(u"LXTEST"_s); }).Number(), dberr::ItemNotFound);
    engine.AppendWorkspace(ws);
    QCOMPARE(engine.WorkspaceCount(), count + 1);
    // Once appended, it is found by name in another case and at index count, the first index after
    // those that were there before.
    QCOMPARE(engine.Workspaces(u"lxtest"_s), ws);
    QCOMPARE(engine.Workspaces(v32(count)), ws);

    // A second workspace of the same name is refused; the collection is unchanged.
    auto twin = engine.CreateWorkspace(u"LXTest"_s, QString(), QString(), dbUseJet);
    // A name differing only in case counts as the same name.
    QCOMPARE(failureOf([&] { engine.AppendWorkspace(twin); }).Number(), dberr::AlreadyExists);
    QCOMPARE(failureOf([&] { engine.AppendWorkspace(ws); }).Number(), dberr::AlreadyExists);
    QCOMPARE(engine.WorkspaceCount(), count + 1);

    QCOMPARE(failureOf([&] { (void)engine.Workspaces(v32(count + 1)); }).Number(), dberr::ItemNotFound);
    QCOMPARE(failureOf([&] { (void)engine.Workspaces(v32(-1)); }).Number(), dberr::ItemNotFound);
    // Type code 3 is refused with error 3001.
    QCOMPARE(failureOf([&] { (void)engine.CreateWorkspace(u"x"_s, QString(), QString(), 3); }).Number(), 3001);

    // Closing an appended workspace takes it out of the collection; the default one stays.
    ws->Close();
    // Only the appended workspace leaves; the count goes back to what it was before Append.
    QCOMPARE(engine.WorkspaceCount(), count);
    ws0->Close();
    // Closing the default workspace does not remove it from index 0.
    QCOMPARE(engine.Workspaces(v32(0)), ws0);
}

void tst_Engine::createDatabase()
{
    const QString file = path(u"new.mdb"_s);
    auto db = defaultWorkspace()->CreateDatabase(file);
    QVERIFY(QFile::exists(file));
    // Name reports the absolute path of the file.
    QCOMPARE(db->Name(), QFileInfo(file).absoluteFilePath());
    QVERIFY(!db->isConnection());
    QVERIFY(!db->readOnly());
    // A new database has no user tables.
    QCOMPARE(db->tableNames(), QStringList());
    db->Close();

    // An existing file is never overwritten.
    const lx::Error e = failureOf([&] { (void)defaultWorkspace()->CreateDatabase(file); });
    QCOMPARE(e.Number(), dberr::DatabaseExists);
    QVERIFY(e.Description().contains(u"new.mdb"_s));
    // After the refused second CreateDatabase, the file is still the empty database made first.
    QCOMPARE(defaultWorkspace()->OpenDatabase(file)->tableNames(), QStringList());

    // A folder that does not exist is not made.
    const QString nowhere = path(u"nowhere/new.mdb"_s);
    // A missing parent folder gives error 3044.
    QCOMPARE(failureOf([&] { (void)defaultWorkspace()->CreateDatabase(nowhere); }).Number(), 3044);
    QVERIFY(!QFileInfo::exists(path(u"nowhere"_s)));
}

void tst_Engine::openDatabaseErrors_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("number");
    // Each row expects the same error number whether the opening is writable or read-only.
    QTest::newRow("missing file") << u"missing.mdb"_s << int(dberr::FileNotFound);
    QTest::newRow("missing folder") << u"nowhere/missing.mdb"_s << int(dberr::FileNotFound);
    // A folder of that name is made by the test, so the name exists but is not a file.
    QTest::newRow("a folder") << u"folder"_s << int(dberr::FileNotFound);
    // A null QString stands for no name at all; the test passes it on without joining it to the
    // folder.
    QTest::newRow("empty name") << QString() << int(dberr::FileNotFound);
    // The test fills this name with plain text, so a file exists but holds no database.
    QTest::newRow("not a database") << u"notes.txt"_s << int(dberr::NotADatabase);
}

void tst_Engine::openDatabaseErrors()
{
    QFETCH(QString, file);
    QFETCH(int, number);
    // The folder and the text file are made for every row, since each row has a fresh folder.
    QVERIFY(QDir(m_dir->path()).mkdir(u"folder"_s));
    QFile text(path(u"notes.txt"_s));
    QVERIFY(text.open(QIODevice::WriteOnly));
    // Twenty copies of the line give well over a thousand bytes, so the refusal comes from the
    // content and not from the file being short.
    text.write(QByteArray("This is not a database file, only some text long enough to fill a header.\n").repeated(20));
    text.close();

    // An empty name stays empty instead of turning into the folder's own path.
    const QString full = file.isEmpty() ? QString() : path(file);
    // Remembered so that the end of the test can show the failed openings made no file.
    const bool existed = QFileInfo::exists(full);
    for (bool readOnly : {false, true}) {
        const lx::Error e = failureOf([&] { (void)defaultWorkspace()->OpenDatabase(full, false, readOnly); });
        QCOMPARE(e.Number(), number);
        // The engine's error list holds exactly the one entry for this failure.
        QCOMPARE(Engine::instance().Errors().size(), std::size_t{1});
        QCOMPARE(Engine::instance().Errors().front().Number, number);
        QCOMPARE(Engine::instance().Errors().front().Source, u"DAO.Workspace"_s);
        // The message names the file, except when there is no name to show.
        if (!file.isEmpty())
            QVERIFY2(e.Description().contains(QFileInfo(file).fileName()), qPrintable(e.Description()));
    }
    // A missing file is never created.
    QCOMPARE(QFileInfo::exists(full), existed);
}

void tst_Engine::passwords_data()
{
    QTest::addColumn<QString>("created");
    QTest::addColumn<QString>("connect");
    QTest::addColumn<int>("number");  // 0: opens
    // Every row first creates protected.mdb with the password in the first column.
    QTest::newRow("right password") << u"segreta"_s << u";PWD=segreta"_s << 0;
    QTest::newRow("right password, other attributes") << u"segreta"_s << u"MS Access;UID=admin;PWD=segreta;"_s << 0;
    // The password comparison is case-sensitive: "Segreta" does not open a database made with
    // "segreta".
    QTest::newRow("wrong password") << u"segreta"_s << u";PWD=Segreta"_s << int(dberr::BadPassword);
    QTest::newRow("missing password") << u"segreta"_s << QString() << int(dberr::BadPassword);
    QTest::newRow("empty password") << u"segreta"_s << u";PWD="_s << int(dberr::BadPassword);
    // The braces keep the leading and trailing blanks, the ";" and the "=" inside the password "
    // p;w=d ".
    QTest::newRow("password with blanks and symbols") << u" p;w=d "_s << u";PWD={ p;w=d }"_s << 0;
    // A database made without a password opens whatever PWD says.
    QTest::newRow("no password set, one given") << QString() << u";PWD=x"_s << 0;
    QTest::newRow("no password set, none given") << QString() << QString() << 0;
}

void tst_Engine::passwords()
{
    QFETCH(QString, created);
    QFETCH(QString, connect);
    QFETCH(int, number);
    const QString file = path(u"protected.mdb"_s);
    // A null created means the database is made without a password.
    auto db = defaultWorkspace()->CreateDatabase(file, created);
    db->Execute(u"CREATE TABLE T (a LONG)"_s);
    db->Close();

    // A successful opening must also be writable, as the insert that follows shows.
    if (number == 0) {
        auto opened = defaultWorkspace()->OpenDatabase(file, false, false, connect);
        QCOMPARE(opened->tableNames(), QStringList{u"T"_s});
        opened->Execute(u"INSERT INTO T VALUES (1)"_s);
        QCOMPARE(opened->RecordsAffected(), 1);
        return;
    }
    // A refused password is refused the same way by writable and read-only openings.
    for (bool readOnly : {false, true}) {
        const lx::Error e = failureOf([&] { (void)defaultWorkspace()->OpenDatabase(file, false, readOnly, connect); });
        QCOMPARE(e.Number(), number);
        QVERIFY(e.Description().contains(u"protected.mdb"_s));
        // The password is never shown.
        QVERIFY(!e.Description().contains(u"egreta"_s));
    }
}

void tst_Engine::passwordNotStoredInClear()
{
    const QString file = path(u"protected.mdb"_s);
    defaultWorkspace()->CreateDatabase(file, u"PasswordInChiaro"_s)->Close();
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Neither the raw bytes of the password nor its Base64 form may appear anywhere in the file.
    QVERIFY(!bytes.contains("PasswordInChiaro"));
    // The Base64 form is taken from the UTF-8 bytes of the password.
    QVERIFY(!bytes.contains(QStringLiteral("PasswordInChiaro").toUtf8().toBase64()));
    // The private table is not a user table.
    QCOMPARE(defaultWorkspace()->OpenDatabase(file, false, true, u";PWD=PasswordInChiaro"_s)->tableNames(), QStringList());
}

void tst_Engine::exclusive_data()
{
    QTest::addColumn<bool>("firstReadOnly");
    QTest::addColumn<bool>("secondExclusive");
    QTest::addColumn<bool>("secondReadOnly");
    QTest::newRow("exclusive, then shared") << false << false << false;
    QTest::newRow("exclusive, then shared read-only") << false << false << true;
    QTest::newRow("exclusive, then exclusive") << false << true << false;
    QTest::newRow("exclusive read-only, then shared") << true << false << false;
    QTest::newRow("exclusive read-only, then shared read-only") << true << false << true;
}

void tst_Engine::exclusive()
{
    QFETCH(bool, firstReadOnly);
    QFETCH(bool, secondExclusive);
    QFETCH(bool, secondReadOnly);
    // The name is kept before closing, since m_db's own connection would otherwise count as
    // another user of the file.
    const QString file = m_db->Name();
    m_db->Close();

    // The first opening takes the file exclusively (second argument true), writable or read-only
    // as the row says.
    auto first = defaultWorkspace()->OpenDatabase(file, true, firstReadOnly);
    QCOMPARE(first->OpenRecordset(u"SELECT Count(*) FROM Items"_s)->Fields(0).Value(), v32(3));

    const lx::Error e = failureOf([&] { (void)defaultWorkspace()->OpenDatabase(file, secondExclusive, secondReadOnly); });
    // Either number counts as the refusal.
    QVERIFY2(e.Number() == dberr::FileInUse || e.Number() == dberr::TableLocked, qPrintable(e.Description()));
    // The refusal is also the first entry of the engine's error list.
    QCOMPARE(Engine::instance().Errors().front().Number, e.Number());

    // The exclusive user keeps working; once it closes, others get in.
    if (firstReadOnly) {
        QVERIFY(first->readOnly());
        // An exclusive opening that is read-only still refuses writes.
        QCOMPARE(failureOf([&] { first->Execute(u"UPDATE Items SET L = 7 WHERE K = 'k3'"_s); }).Number(), dberr::ReadOnly);
    } else {
        first->Execute(u"UPDATE Items SET L = 7 WHERE K = 'k3'"_s);
        QCOMPARE(first->RecordsAffected(), 1);
    }
    first->Close();
    // Once the exclusive user has closed, the second opening succeeds with the same options that
    // were refused before; the count is still 3, because the UPDATE adds no rows.
    auto second = defaultWorkspace()->OpenDatabase(file, secondExclusive, secondReadOnly);
    QCOMPARE(second->OpenRecordset(u"SELECT Count(*) FROM Items"_s)->Fields(0).Value(), v32(3));
}

void tst_Engine::readOnly_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("INSERT") << u"INSERT INTO Items (K) VALUES ('k9')"_s;
    QTest::newRow("UPDATE") << u"UPDATE Items SET L = 1"_s;
    QTest::newRow("DELETE *") << u"DELETE * FROM Items"_s;
    QTest::newRow("CREATE TABLE") << u"CREATE TABLE U (a LONG)"_s;
    QTest::newRow("DROP TABLE") << u"DROP TABLE Items"_s;
    QTest::newRow("CREATE INDEX") << u"CREATE INDEX ixL ON Items (L)"_s;
}

void tst_Engine::readOnly()
{
    QFETCH(QString, sql);
    const QString file = m_db->Name();
    m_db->Close();
    // The read-only opening replaces m_db, so cleanup closes it.
    m_db = defaultWorkspace()->OpenDatabase(file, false, true);
    QVERIFY(m_db->readOnly());
    // Reading still works on a read-only database.
    QCOMPARE(column(u"SELECT K FROM Items ORDER BY ID"_s), (QStringList{u"k1"_s, u"k2"_s, u"k3"_s}));

    const lx::Error e = failureOf([&] { m_db->Execute(sql); });
    QCOMPARE(e.Number(), dberr::ReadOnly);
    QVERIFY2(e.Description().contains(u"readonly"_s), qPrintable(e.Description()));
    // The refusal is listed in the engine's errors.
    QCOMPARE(Engine::instance().Errors().front().Number, dberr::ReadOnly);

    // Nothing changed, also seen from a writable connection.
    auto writer = defaultWorkspace()->OpenDatabase(file);
    auto rs = writer->OpenRecordset(u"SELECT Count(*), Sum(L) FROM Items"_s);
    // Still three rows, so an INSERT or DELETE row changed nothing.
    QCOMPARE(rs->Fields(0).Value(), v32(3));
    // Still only Items, so CREATE TABLE, DROP TABLE and CREATE INDEX rows changed nothing.
    QCOMPARE(writer->tableNames(), QStringList{u"Items"_s});
}

void tst_Engine::connectTexts_data()
{
    QTest::addColumn<QString>("connect");
    QTest::addColumn<QStringList>("pairs");  // key=value
    // The leading "ODBC" token has no "=", so it becomes key ODBC with an empty value; "PWD=;"
    // keeps an empty PWD; the braces around the driver name are dropped.
    QTest::newRow("ODBC text")
        << u"ODBC;DRIVER={Microsoft Access Driver (*.mdb)};DBQ=C:\\dati\\cfg.mdb;UID=admin;PWD=;"_s
        << QStringList{u"ODBC="_s, u"DRIVER=Microsoft Access Driver (*.mdb)"_s, u"DBQ=C:\\dati\\cfg.mdb"_s,
                       u"UID=admin"_s, u"PWD="_s};
    // The empty segment before ";" yields no pair.
    QTest::newRow("password only") << u";PWD=abc"_s << QStringList{u"PWD=abc"_s};
    QTest::newRow("keys in upper case, value kept") << u"dbq=Mixed Case.mdb"_s << QStringList{u"DBQ=Mixed Case.mdb"_s};
    // "{a;PWD=x}" is one DBQ value; the ";" and "=" inside it start nothing new.
    QTest::newRow("braces hold ; and =") << u"DBQ={a;PWD=x};UID=u"_s << QStringList{u"DBQ=a;PWD=x"_s, u"UID=u"_s};
    // Inside braces "}}" stands for one "}", so "{a}}b}" is the value a}b.
    QTest::newRow("doubled closing brace") << u"PWD={a}}b};X=1"_s << QStringList{u"PWD=a}b"_s, u"X=1"_s};
    // Only the first "=" splits key from value.
    QTest::newRow("= inside a plain value") << u"PWD=a=b;"_s << QStringList{u"PWD=a=b"_s};
    // An empty text parses to no pairs.
    QTest::newRow("empty") << QString() << QStringList{};
}

void tst_Engine::connectTexts()
{
    QFETCH(QString, connect);
    QFETCH(QStringList, pairs);
    QStringList actual;
    // The pairs come back in the order they appear in the text.
    for (const auto &[key, value] : parseConnect(connect))
        actual << key + QLatin1Char('=') + value;
    QCOMPARE(actual, pairs);

    // Written back attribute by attribute, the values read the same.
    QString written;
    for (const auto &[key, value] : parseConnect(connect))
        written += connectAttribute(key, value);
    QVERIFY2(parseConnect(written) == parseConnect(connect), qPrintable(written));
}

void tst_Engine::openConnection_data()
{
    // Rows holding %1 get the path of items.db put in its place.
    QTest::addColumn<QString>("connect");  // %1: the database file
    QTest::addColumn<int>("number");       // 0: opens
    QTest::addColumn<QString>("detail");
    QTest::newRow("Access driver")
        << u"ODBC;DRIVER={Microsoft Access Driver (*.mdb)};DBQ=%1;UID=admin;PWD=;"_s << 0 << QString();
    QTest::newRow("Access driver, mdb and accdb")
        << u"ODBC;DRIVER={Microsoft Access Driver (*.mdb, *.accdb)};DBQ=%1;"_s << 0 << QString();
    // The driver name is matched without regard to case.
    QTest::newRow("driver name in another case") << u"ODBC;DRIVER={microsoft access driver (*.MDB)};DBQ=%1;"_s << 0 << QString();
    QTest::newRow("unknown driver") << u"ODBC;DRIVER={SQL Server};DBQ=%1;"_s << int(dberr::OdbcFailed) << u"SQL Server"_s;
    QTest::newRow("no driver") << u"ODBC;DBQ=%1;"_s << int(dberr::OdbcFailed) << u"driver"_s;
    QTest::newRow("no file") << u"ODBC;DRIVER={Microsoft Access Driver (*.mdb)};UID=admin;"_s << int(dberr::OdbcFailed) << u"DBQ"_s;
    // A data source name is refused even when a DBQ is also given.
    QTest::newRow("data source name") << u"ODBC;DSN=Dati;DBQ=%1;"_s << int(dberr::OdbcFailed) << u"DSN"_s;
    // The file named is items.db with ".old" appended, which does not exist.
    QTest::newRow("missing file") << u"ODBC;DRIVER={Microsoft Access Driver (*.mdb)};DBQ=%1.old;"_s
                                  << int(dberr::FileNotFound) << u".old"_s;
}

void tst_Engine::openConnection()
{
    QFETCH(QString, connect);
    QFETCH(int, number);
    QFETCH(QString, detail);
    const QString file = m_db->Name();
    // OpenConnection needs an ODBC workspace; this one is created but never appended.
    auto ws = Engine::instance().CreateWorkspace(u"LXCONN"_s, u"admin"_s, QString(), dbUseODBC);
    // Rows without %1 are used exactly as written.
    const QString text = connect.contains(u"%1"_s) ? connect.arg(file) : connect;
    if (number == 0) {
        // The name is empty; the connect text gives the file through DBQ, and false asks for a
        // writable connection.
        auto con = ws->OpenConnection(QString(), 1, false, text);
        QVERIFY(con->isConnection());
        // The connection's Name is the path given in DBQ.
        QCOMPARE(con->Name(), file);
        con->Execute(u"UPDATE Items SET L = 5 WHERE K = 'k3'"_s);
        QCOMPARE(con->RecordsAffected(), 1);
        // The change made through the connection is seen through m_db, a separate opening of the
        // same file.
        QCOMPARE(column(u"SELECT L FROM Items WHERE K = 'k3'"_s), QStringList{u"5"_s});
        return;
    }
    const lx::Error e = failureOf([&] { (void)ws->OpenConnection(QString(), 1, false, text); });
    QCOMPARE(e.Number(), number);
    // The message carries the part of the text that was refused, such as the driver name or the
    // missing key.
    QVERIFY2(e.Description().contains(detail), qPrintable(e.Description()));
    QCOMPARE(Engine::instance().Errors().front().Number, number);
}

// A braced value holding ";" names one file: it adds no attribute (no password, no other file).
void tst_Engine::openConnectionBracedValues()
{
    auto ws = Engine::instance().CreateWorkspace(u"LXCONN"_s, u"admin"_s, QString(), dbUseODBC);
    const QString plain = path(u"a"_s);
    // The file "a" gets the password "x", so that a text splitting into DBQ=a and PWD=x could open
    // it.
    defaultWorkspace()->CreateDatabase(plain, u"x"_s)->Close();
    const QString odd = path(u"a;PWD=x"_s);
    // A second file is literally named "a;PWD=x" in the same folder and has no password.
    defaultWorkspace()->CreateDatabase(odd)->Execute(u"CREATE TABLE Odd (a LONG)"_s);

    const QString driver = u"ODBC;DRIVER={Microsoft Access Driver (*.mdb)};"_s;
    // connectAttribute braces the odd file name so it stays one DBQ value; the true argument makes
    // this connection read-only, as the last check shows.
    auto con = ws->OpenConnection(QString(), 1, true, driver + connectAttribute(u"DBQ"_s, odd) + u"UID=admin;"_s);
    QCOMPARE(con->Name(), odd);
    QCOMPARE(con->tableNames(), QStringList{u"Odd"_s});
    // Odd has no rows, so the recordset is at Eof at once.
    QCOMPARE(con->OpenRecordset(u"Odd"_s)->Eof(), true);

    // The same text without braces names "a" and sets a password: that is another database.
    auto injected = ws->OpenConnection(QString(), 1, true, driver + u"DBQ="_s + odd + u";"_s);
    QCOMPARE(injected->Name(), plain);

    // A braced password with ";" and "}" is the whole password.
    const QString tricky = path(u"tricky.mdb"_s);
    // The password holds ";", "DBQ=" and "}", everything that could break a connect text.
    defaultWorkspace()->CreateDatabase(tricky, u"p;DBQ=}x"_s)->Close();
    auto ok = ws->OpenConnection(QString(), 1, false,
                                 driver + connectAttribute(u"DBQ"_s, tricky) + connectAttribute(u"PWD"_s, u"p;DBQ=}x"_s));
    QCOMPARE(ok->Name(), tricky);
    // Unbraced, the text stops the password at the first ";", giving PWD=p, which is wrong.
    QCOMPARE(failureOf([&] { (void)ws->OpenConnection(QString(), 1, false, driver + u"DBQ="_s + tricky + u";PWD=p;"_s); }).Number(),
             dberr::BadPassword);

    // A read-only connection refuses writes.
    QCOMPARE(failureOf([&] { con->Execute(u"INSERT INTO Odd VALUES (1)"_s); }).Number(), dberr::ReadOnly);
}

void tst_Engine::openConnectionNeedsOdbcWorkspace()
{
    // The text itself is valid; it opens through the ODBC workspace in openConnection.
    const QString text = u"ODBC;DRIVER={Microsoft Access Driver (*.mdb)};DBQ=%1;"_s.arg(m_db->Name());
    // The default workspace is of Jet type, so OpenConnection on it is refused whatever the text
    // says.
    const lx::Error e = failureOf([&] { (void)defaultWorkspace()->OpenConnection(QString(), 1, false, text); });
    QCOMPARE(e.Number(), dberr::NotSupported);
}

// --- recordsets --------------------------------------------------------------------------------

void tst_Engine::emptyRecordset_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("source");
    // The condition matches no row, since every counter is at least 1.
    QTest::newRow("forward-only") << int(dbOpenForwardOnly) << u"SELECT * FROM Items WHERE ID < 0"_s;
    QTest::newRow("snapshot") << int(dbOpenSnapshot) << u"SELECT * FROM Items WHERE ID < 0"_s;
    QTest::newRow("dynaset") << int(dbOpenDynaset) << u"SELECT * FROM Items WHERE ID < 0"_s;
    // The table type needs a table name; the test creates the empty table Empty for this.
    QTest::newRow("table") << int(dbOpenTable) << u"Empty"_s;
}

void tst_Engine::emptyRecordset()
{
    QFETCH(int, type);
    QFETCH(QString, source);
    // Created for every row, though only the table row opens it.
    m_db->Execute(u"CREATE TABLE Empty (a LONG)"_s);
    auto rs = m_db->OpenRecordset(source, type);
    // Type reports the type that was asked for.
    QCOMPARE(rs->Type(), type);
    QVERIFY(rs->Eof());
    // On an empty recordset Eof and BOF are both true.
    QVERIFY(rs->BOF());
    QCOMPARE(rs->RecordCount(), 0);
    QCOMPARE(failureOf([&] { rs->MoveNext(); }).Number(), dberr::NoCurrentRecord);
    // With no current row, reading a value fails the same way as moving on.
    QCOMPARE(failureOf([&] { (void)rs->Fields(0).Value(); }).Number(), dberr::NoCurrentRecord);
    // The fields are known without a row.
    QVERIFY(rs->FieldCount() > 0);
    QCOMPARE(rs->Fields(0).OrdinalPosition(), 0);
    const Variant rows = rs->GetRows(10);
    // GetRows on no rows gives an array whose row bound is -1, that is zero rows.
    QCOMPARE(rows.arrayValue()->ubound(2), -1);
    // A forward-only recordset refuses these moves with NotSupported anyway, as forwardOnly shows,
    // so they are checked only on the scrollable types.
    if (type != dbOpenForwardOnly) {
        QCOMPARE(failureOf([&] { rs->MoveFirst(); }).Number(), dberr::NoCurrentRecord);
        QCOMPARE(failureOf([&] { rs->MoveLast(); }).Number(), dberr::NoCurrentRecord);
        QCOMPARE(failureOf([&] { rs->MovePrevious(); }).Number(), dberr::NoCurrentRecord);
        QCOMPARE(failureOf([&] { rs->Move(1); }).Number(), dberr::NoCurrentRecord);
    }
}

// A forward-only recordset reuses its row's room from row to row: a value the caller kept stays
// as it was read, whatever the rows after it hold (longer, shorter, not ASCII, Null, another kind).
void tst_Engine::forwardOnlyKeptTexts()
{
    m_db->Execute(u"CREATE TABLE Texts (ID LONG, T TEXT(50), M MEMO)"_s);
    // The list mixes shorter and longer texts, a non-ASCII one, a null QString that becomes a Null
    // row, and an empty text.
    const QStringList texts = {u"corto"_s, u"un testo molto più lungo"_s, u"x"_s, u"perché"_s, QString(), u""_s, u"ancora"_s};
    for (int i = 0; i < texts.size(); ++i) {
        // A null entry is written as SQL Null; every other one is quoted.
        const QString v = texts.at(i).isNull() ? u"Null"_s : u"'"_s + texts.at(i) + u"'"_s;
        // The same value goes into both T and M.
        m_db->Execute(u"INSERT INTO Texts VALUES (%1, %2, %2)"_s.arg(i).arg(v));
    }
    auto rs = m_db->OpenRecordset(u"SELECT T, M, ID FROM Texts ORDER BY ID"_s, dbOpenForwardOnly);
    std::vector<lx::Variant> kept;
    QStringList seen;
    while (!rs->Eof()) {
        // Values are kept through two read paths, Fields(...).Value() and currentValues(), so both
        // are checked against later rows.
        kept.push_back(rs->Fields(0).Value());
        kept.push_back(rs->currentValues().at(1));
        // M is read only while its row is current and compared below as text.
        seen << (rs->Fields(u"M"_s).Value().isNull() ? u"<null>"_s : rs->Fields(u"M"_s).Value().toString());
        rs->MoveNext();
    }
    // Seven rows with two kept values each make 14.
    QCOMPARE(kept.size(), std::size_t(texts.size()) * 2);
    for (int i = 0; i < texts.size(); ++i) {
        for (int c = 0; c < 2; ++c) {
            // Row i's values sit at i * 2 for T and i * 2 + 1 for M.
            const lx::Variant &v = kept[std::size_t(i) * 2 + std::size_t(c)];
            if (texts.at(i).isNull()) {
                QVERIFY(v.isNull());
            } else {
                QVERIFY(v.isString());
                QCOMPARE(v.toString(), texts.at(i));
            }
        }
        QCOMPARE(seen.at(i), texts.at(i).isNull() ? u"<null>"_s : texts.at(i));
    }
}

void tst_Engine::rowTextsAsStored_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("getRows");
    QTest::newRow("forward-only, row by row") << int(dbOpenForwardOnly) << false;
    QTest::newRow("forward-only, GetRows") << int(dbOpenForwardOnly) << true;
    QTest::newRow("snapshot, row by row") << int(dbOpenSnapshot) << false;
    QTest::newRow("dynaset, GetRows") << int(dbOpenDynaset) << true;
}

// Every text read from rows is the text QString::fromUtf8 makes of the stored bytes (ASCII,
// accents, four-byte characters, a BOM, invalid sequences, empty, short and long texts), however
// many rows are read and kept, with its terminator after it; changing a kept text changes no
// other.
void tst_Engine::rowTextsAsStored()
{
    QFETCH(int, type);
    QFETCH(bool, getRows);
    // The samples include accented and four-byte characters, a BOM, invalid UTF-8, empty and
    // one-character texts, and long texts with lengths on either side of 512.
    const QList<QByteArray> samples = {"Materiale 12", "perch\xC3\xA9 cos\xC3\xAC", "\xF0\x9F\x98\x80 faccina",
                                       "\xEF\xBB\xBF" "con BOM", "rotto \xC3\x28 qui", "\xFF\xFE", "", "x",
                                       QByteArray(512, 'a'), QByteArray(513, 'b'), QByteArray(5000, 'c'),
                                       QByteArray(300, 'd') + "\xC3\xA8"};
    m_db->Execute(u"CREATE TABLE Texts (ID LONG, T MEMO)"_s);
    // The raw SQLite handle stores the bytes unchanged, including invalid UTF-8, which the
    // engine's own statements would not carry.
    sqlite3 *h = m_db->handle();
    sqlite3_stmt *ins = nullptr;
    // The statement is prepared once and reused for every row after a reset.
    QCOMPARE(sqlite3_prepare_v2(h, "INSERT INTO Texts VALUES (?, ?)", -1, &ins, nullptr), SQLITE_OK);
    // Enough rows for the texts to fill several of the blocks they are cut from.
    constexpr int Rows = 1200;
    for (int i = 0; i < Rows; ++i) {
        // i % 12 cycles through the twelve samples, so each is stored 100 times among the 1200
        // rows.
        const QByteArray &bytes = samples.at(i % samples.size());
        sqlite3_bind_int(ins, 1, i);
        // SQLITE_STATIC tells SQLite not to copy the bytes, which stay alive in samples until the
        // step has run.
        sqlite3_bind_text(ins, 2, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
        QCOMPARE(sqlite3_step(ins), SQLITE_DONE);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);

    auto rs = m_db->OpenRecordset(u"SELECT T FROM Texts ORDER BY ID"_s, type);
    std::vector<lx::Variant> kept;
    if (getRows) {
        // Asking for one row more than there are returns all 1200, so the upper row bound is 1199.
        const lx::Variant rows = rs->GetRows(Rows + 1);
        QCOMPARE(rows.arrayValue()->ubound(2), Rows - 1);
        for (int i = 0; i < Rows; ++i)
            kept.push_back(rows({0, i}));
    } else {
        for (; !rs->Eof(); rs->MoveNext())
            kept.push_back(rs->Fields(0).Value());
    }
    // The recordset is closed before the checks, so the kept values must not depend on it.
    rs->Close();
    QCOMPARE(int(kept.size()), Rows);
    std::vector<QString> texts;
    for (int i = 0; i < Rows; ++i) {
        const QByteArray &bytes = samples.at(i % samples.size());
        QVERIFY(kept[std::size_t(i)].isString());
        texts.push_back(kept[std::size_t(i)].toString());
        // QString::fromUtf8 is the reference, including how it turns the invalid sequences into
        // text.
        QCOMPARE(texts.back(), QString::fromUtf8(bytes));
        // The code unit just past the last character must be 0, the terminator.
        QCOMPARE(int(texts.back().utf16()[texts.back().size()]), 0);
    }
    // With the variants gone, each QString holds its text alone.
    kept.clear();
    // A kept text changed in place stays apart from the texts read after it.
    for (int i = 0; i + 1 < Rows; i += 7) {
        texts[std::size_t(i)] += u"!"_s;
        texts[std::size_t(i)].prepend(u'<');
        QCOMPARE(texts[std::size_t(i)], u"<"_s + QString::fromUtf8(samples.at(i % samples.size())) + u"!"_s);
        QCOMPARE(texts[std::size_t(i) + 1], QString::fromUtf8(samples.at((i + 1) % samples.size())));
    }
}

void tst_Engine::forwardOnly()
{
    auto rs = m_db->OpenRecordset(u"SELECT K FROM Items ORDER BY ID"_s, dbOpenForwardOnly);
    QVERIFY(!rs->Eof());
    QVERIFY(!rs->BOF());
    QCOMPARE(rs->Fields(0).Value().toString(), u"k1"_s);
    // A forward-only count is the number of rows read so far, not the total.
    QCOMPARE(rs->RecordCount(), 1);  // rows read so far
    rs->MoveNext();
    QCOMPARE(rs->Fields(0).Value().toString(), u"k2"_s);
    // Backward moves are refused with NotSupported, and the current row stays as it was, as the
    // read of k2 after them shows.
    QCOMPARE(failureOf([&] { rs->MovePrevious(); }).Number(), dberr::NotSupported);
    QCOMPARE(failureOf([&] { rs->MoveFirst(); }).Number(), dberr::NotSupported);
    QCOMPARE(failureOf([&] { rs->MoveLast(); }).Number(), dberr::NotSupported);
    QCOMPARE(failureOf([&] { rs->Move(-1); }).Number(), dberr::NotSupported);
    QCOMPARE(rs->Fields(0).Value().toString(), u"k2"_s);
    rs->MoveNext();
    QCOMPARE(rs->Fields(0).Value().toString(), u"k3"_s);
    // After the third row has been read the count reaches 3.
    QCOMPARE(rs->RecordCount(), 3);
    rs->MoveNext();
    QVERIFY(rs->Eof());
    // Reaching the end sets Eof but never BOF.
    QVERIFY(!rs->BOF());
    QCOMPARE(failureOf([&] { rs->MoveNext(); }).Number(), dberr::NoCurrentRecord);
    // Failures of recordset calls are listed with this source.
    QCOMPARE(Engine::instance().Errors().front().Source, u"DAO.Recordset"_s);

    // Move(n) goes forward and stops at the end, as on the other types.
    auto moved = m_db->OpenRecordset(u"SELECT K FROM Items ORDER BY ID"_s, dbOpenForwardOnly);
    // From k1, Move(2) lands on k3.
    moved->Move(2);
    QCOMPARE(moved->Fields(0).Value().toString(), u"k3"_s);
    // Move(0) leaves the current row as it is.
    moved->Move(0);
    QCOMPARE(moved->Fields(0).Value().toString(), u"k3"_s);
    // Moving past the last row ends at EOF without an error.
    moved->Move(5);
    QVERIFY(moved->Eof());
    // At EOF any further forward move fails.
    QCOMPARE(failureOf([&] { moved->Move(1); }).Number(), dberr::NoCurrentRecord);
}

void tst_Engine::scrollable_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("source");
    QTest::newRow("snapshot") << int(dbOpenSnapshot) << u"SELECT K FROM Items ORDER BY ID"_s;
    QTest::newRow("dynaset") << int(dbOpenDynaset) << u"SELECT K FROM Items ORDER BY ID"_s;
    QTest::newRow("table") << int(dbOpenTable) << u"Items"_s;
}

void tst_Engine::scrollable()
{
    QFETCH(int, type);
    QFETCH(QString, source);
    auto rs = m_db->OpenRecordset(source, type);
    // The lambda throws when there is no current row, which failureOf then catches.
    auto key = [&] { return rs->Fields(u"K"_s).Value().toString(); };
    // The scrollable types know the full count at once, unlike forward-only.
    QCOMPARE(rs->RecordCount(), 3);
    QCOMPARE(key(), u"k1"_s);
    QVERIFY(!rs->BOF());
    QVERIFY(!rs->Eof());

    rs->MoveLast();
    QCOMPARE(key(), u"k3"_s);
    rs->MoveNext();
    QVERIFY(rs->Eof());
    QVERIFY(!rs->BOF());
    QCOMPARE(failureOf([&] { (void)key(); }).Number(), dberr::NoCurrentRecord);
    QCOMPARE(failureOf([&] { rs->MoveNext(); }).Number(), dberr::NoCurrentRecord);
    // MovePrevious from EOF lands on the last row.
    rs->MovePrevious();
    QCOMPARE(key(), u"k3"_s);

    rs->MoveFirst();
    QCOMPARE(key(), u"k1"_s);
    // Moving back from the first row goes to BOF.
    rs->MovePrevious();
    QVERIFY(rs->BOF());
    QVERIFY(!rs->Eof());
    QCOMPARE(failureOf([&] { (void)key(); }).Number(), dberr::NoCurrentRecord);
    QCOMPARE(failureOf([&] { rs->MovePrevious(); }).Number(), dberr::NoCurrentRecord);
    rs->MoveNext();
    QCOMPARE(key(), u"k1"_s);

    // From k1, Move(2) goes to k3, then Move(-1) back to k2.
    rs->Move(2);
    QCOMPARE(key(), u"k3"_s);
    rs->Move(-1);
    QCOMPARE(key(), u"k2"_s);
    rs->Move(0);
    QCOMPARE(key(), u"k2"_s);
    // From k2, +10 overshoots and ends at EOF without an error.
    rs->Move(10);
    QVERIFY(rs->Eof());
    // A relative move from EOF fails.
    QCOMPARE(failureOf([&] { rs->Move(-1); }).Number(), dberr::NoCurrentRecord);
    rs->MoveFirst();
    // From k1, -10 overshoots the other way and ends at BOF.
    rs->Move(-10);
    QVERIFY(rs->BOF());
    // Moving about never changes the count.
    QCOMPARE(rs->RecordCount(), 3);
}

void tst_Engine::recordsetSources_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("number");  // 0: opens
    // For an opening, the rows expected; for a failure, a nonzero value means the table must still
    // hold its three rows unchanged afterwards.
    QTest::addColumn<int>("rows");
    QTest::newRow("table name") << u"Items"_s << int(dbOpenForwardOnly) << 0 << 3;
    QTest::newRow("table name in another case") << u"items"_s << int(dbOpenSnapshot) << 0 << 3;
    QTest::newRow("bracketed table name") << u"[Items]"_s << int(dbOpenTable) << 0 << 3;
    // A trailing semicolon is accepted; only k1 has L above 0, so one row comes back.
    QTest::newRow("query with a semicolon") << u"SELECT * FROM Items WHERE L > 0;"_s << int(dbOpenSnapshot) << 0 << 1;
    QTest::newRow("missing table") << u"Nope"_s << int(dbOpenForwardOnly) << int(dberr::TableNotFound) << 0;
    QTest::newRow("missing table in a query") << u"SELECT * FROM Nope"_s << int(dbOpenSnapshot) << int(dberr::TableNotFound) << 0;
    // The table type needs a table name, so a query is refused.
    QTest::newRow("table type on a query") << u"SELECT * FROM Items"_s << int(dbOpenTable) << int(dberr::InvalidOperation) << 0;
    // Type code 3 is refused with 3001.
    QTest::newRow("unknown type") << u"Items"_s << 3 << 3001 << 0;
    QTest::newRow("action query") << u"DELETE * FROM Items"_s << int(dbOpenForwardOnly) << int(dberr::InvalidOperation) << 3;
    QTest::newRow("action query, snapshot") << u"UPDATE Items SET L = 0"_s << int(dbOpenSnapshot) << int(dberr::InvalidOperation) << 3;
    QTest::newRow("DDL") << u"CREATE TABLE U (a LONG)"_s << int(dbOpenForwardOnly) << int(dberr::InvalidOperation) << 3;
    // Two statements are refused with 3142, and the DELETE in the second is never run.
    QTest::newRow("two statements") << u"SELECT * FROM Items; DELETE FROM Items"_s << int(dbOpenForwardOnly) << 3142 << 3;
    // TOP with PERCENT is refused with 3075.
    QTest::newRow("Jet syntax error") << u"SELECT TOP 1 PERCENT * FROM Items"_s << int(dbOpenForwardOnly) << 3075 << 3;
}

void tst_Engine::recordsetSources()
{
    QFETCH(QString, source);
    QFETCH(int, type);
    QFETCH(int, number);
    QFETCH(int, rows);
    if (number == 0) {
        auto rs = m_db->OpenRecordset(source, type);
        // A table name and SELECT * both give all 13 columns of Items.
        QCOMPARE(rs->FieldCount(), 13);
        // The upper row bound plus one is the number of rows.
        QCOMPARE(rs->GetRows(100).arrayValue()->ubound(2) + 1, rows);
        return;
    }
    const lx::Error e = failureOf([&] { (void)m_db->OpenRecordset(source, type); });
    QCOMPARE(e.Number(), number);
    QCOMPARE(Engine::instance().Errors().front().Number, number);
    // An action statement given as a recordset source changes nothing.
    if (rows > 0)
        QCOMPARE(column(u"SELECT L FROM Items ORDER BY ID"_s), (QStringList{u"100000"_s, u"-2147483648"_s, u"Null"_s}));
    // The DDL row would have added a table U.
    QCOMPARE(m_db->tableNames(), QStringList{u"Items"_s});
}

void tst_Engine::getRows_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("skip");      // rows moved over first
    QTest::addColumn<int>("maxRows");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("next");  // key of the current row after the call; empty at EOF
    // The same six cases run on both types.
    for (int type : {int(dbOpenForwardOnly), int(dbOpenSnapshot)}) {
        const QByteArray t = type == dbOpenForwardOnly ? "forward-only: " : "snapshot: ";
        // 99999 is more than there are, so all three rows come back.
        QTest::newRow(t + "all") << type << 0 << 99999 << QStringList{u"k1"_s, u"k2"_s, u"k3"_s} << QString();
        // Two of three rows are returned and k3 is left current.
        QTest::newRow(t + "fewer than there are") << type << 0 << 2 << QStringList{u"k1"_s, u"k2"_s} << u"k3"_s;
        QTest::newRow(t + "one") << type << 0 << 1 << QStringList{u"k1"_s} << u"k2"_s;
        QTest::newRow(t + "from the current row") << type << 1 << 5 << QStringList{u"k2"_s, u"k3"_s} << QString();
        // Asking for zero rows returns none and does not move.
        QTest::newRow(t + "none asked") << type << 1 << 0 << QStringList{} << u"k2"_s;
        // Three moves from k1 reach EOF before the call.
        QTest::newRow(t + "at the end") << type << 3 << 5 << QStringList{} << QString();
    }
}

void tst_Engine::getRows()
{
    QFETCH(int, type);
    QFETCH(int, skip);
    QFETCH(int, maxRows);
    QFETCH(QStringList, keys);
    QFETCH(QString, next);
    auto rs = m_db->OpenRecordset(u"SELECT ID, K, L FROM Items ORDER BY ID"_s, type);
    for (int i = 0; i < skip; ++i)
        rs->MoveNext();
    const Variant rows = rs->GetRows(maxRows);
    const lx::Array *a = rows.arrayValue();
    QVERIFY(a);
    QCOMPARE(a->dimensions(), 2);
    // Both bounds start at 0; the first dimension is the field, 0 to 2 for ID, K and L.
    QCOMPARE(a->lbound(1), 0);
    QCOMPARE(a->ubound(1), 2);
    QCOMPARE(a->lbound(2), 0);
    // The second dimension is the row, up to the number of rows returned minus one.
    QCOMPARE(a->ubound(2), int(keys.size()) - 1);
    for (int r = 0; r < keys.size(); ++r) {
        QCOMPARE(rows({1, r}).toString(), keys.at(r));
        // Counters start at 1, so the ID is skip + r + 1; with skip 1 and r 0 it is 2.
        QCOMPARE(rows({0, r}), v32(skip + r + 1));
    }
    // GetRows leaves the recordset on the row after the last one it returned.
    if (next.isEmpty()) {
        QVERIFY(rs->Eof());
    } else {
        QVERIFY(!rs->Eof());
        QCOMPARE(rs->Fields(u"K"_s).Value().toString(), next);
    }
}

// (field, row) order, Null cells and typed cells.
void tst_Engine::getRowsShape()
{
    auto rs = m_db->OpenRecordset(u"SELECT K, T, L, B FROM Items ORDER BY ID"_s);
    const Variant rows = rs->GetRows(99999);
    // Four fields give a field bound of 3, three rows a row bound of 2.
    QCOMPARE(rows.arrayValue()->ubound(1), 3);
    QCOMPARE(rows.arrayValue()->ubound(2), 2);
    QCOMPARE(rows({0, 2}).toString(), u"k3"_s);
    // Row 0's T is the date literal of the first insert.
    QCOMPARE(rows({1, 0}), dateAt(2024, 12, 31, 23, 59, 59));
    QVERIFY(rows({1, 2}).isNull());
    // Row 1's L is the Long minimum.
    QCOMPARE(rows({2, 1}), v32(std::numeric_limits<std::int32_t>::min()));
    QCOMPARE(rows({3, 0}), Variant(true));
    QVERIFY(rows({3, 2}).isNull());
    // Field index 4 is past the last, so the array subscript is out of range.
    QCOMPARE(failureOf([&] { (void)rows({4, 0}); }).Number(), lx::err::SubscriptOutOfRange);
    // A negative row count is refused with 3001.
    QCOMPARE(failureOf([&] { (void)rs->GetRows(-1); }).Number(), 3001);
}

void tst_Engine::fields()
{
    // The alias Nome replaces X as the field's name; the brackets around K are not part of its
    // name.
    auto rs = m_db->OpenRecordset(u"SELECT ID, X AS Nome, [K] FROM Items ORDER BY ID"_s);
    QCOMPARE(rs->FieldCount(), 3);
    QCOMPARE(rs->Fields(1).Name(), u"Nome"_s);
    // Field names are matched without regard to case.
    QCOMPARE(rs->Fields(u"nome"_s).OrdinalPosition(), 1);
    QCOMPARE(rs->Fields(u"NOME"_s).Value().toString(), u"testo"_s);
    // A Double 2.0 also works as the index.
    QCOMPARE(rs->Fields(Variant(2.0)).Name(), u"K"_s);
    QCOMPARE(rs->Fields(u"k"_s).Type(), int(dbText));
    QCOMPARE(rs->Fields(u"ID"_s).Type(), int(dbLong));

    struct Missing { Variant key; const char *why; };
    // Each key must be refused with ItemNotFound; an alias hides the original name, and a name
    // prefix, an empty name, Empty and Null match nothing.
    const Missing missing[] = {
        {Variant(u"X"_s), "original name of an aliased field"},
        {Variant(u"Nom"_s), "prefix of a name"},
        {Variant(QString()), "empty name"},
        {v32(3), "index past the last field"},
        {v32(-1), "negative index"},
        {Variant(), "Empty"},
        {Variant::null(), "Null"},
    };
    for (const Missing &m : missing) {
        const lx::Error e = failureOf([&] { (void)rs->Fields(m.key); });
        QVERIFY2(e.Number() == dberr::ItemNotFound, m.why);
        // Each refusal is also the first entry of the engine's errors.
        QCOMPARE(Engine::instance().Errors().front().Number, dberr::ItemNotFound);
    }
    // The message names the key that was asked for.
    QVERIFY(failureOf([&] { (void)rs->Fields(u"Nom"_s); }).Description().contains(u"Nom"_s));
}

void tst_Engine::valueTypes_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("fieldType");
    QTest::addColumn<lx::Variant>("first");
    QTest::addColumn<lx::Variant>("second");

    QTest::newRow("boolean") << u"B"_s << int(dbBoolean) << Variant(true) << Variant(false);
    // Byte reads back as an unsigned 8-bit value.
    QTest::newRow("byte") << u"Y"_s << int(dbByte) << Variant(std::uint8_t{200}) << Variant(std::uint8_t{0});
    QTest::newRow("integer") << u"I"_s << int(dbInteger) << Variant(std::int16_t{-300}) << Variant(std::int16_t{32767});
    QTest::newRow("long") << u"L"_s << int(dbLong) << v32(100000) << v32(std::numeric_limits<std::int32_t>::min());
    // Currency counts ten-thousandths: 1234567.8901 reads as Currency{12345678901}, and
    // 99999999999.9999 as Currency{999999999999999}.
    QTest::newRow("currency exact") << u"C"_s << int(dbCurrency) << Variant(lx::Currency{12345678901})
                                    << Variant(lx::Currency{999999999999999});
    QTest::newRow("single") << u"S"_s << int(dbSingle) << Variant(1.5f) << Variant(-0.25f);
    QTest::newRow("double") << u"D"_s << int(dbDouble) << Variant(3.14159) << Variant(-1e300);
    // #1/2/1900 6:00# is 2 January 1900 at 6:00.
    QTest::newRow("date") << u"T"_s << int(dbDate) << dateAt(2024, 12, 31, 23, 59, 59) << dateAt(1900, 1, 2, 6);
    // The empty text of row two reads as an empty text, not as Null.
    QTest::newRow("text") << u"X"_s << int(dbText) << Variant(u"testo"_s) << Variant(QString());
    QTest::newRow("memo") << u"M"_s << int(dbMemo) << Variant(u"nota lunga"_s) << Variant(QString());
    // F CHAR(5) reads 'ab' back as "ab", without padding to five characters.
    QTest::newRow("fixed text") << u"F"_s << int(dbChar) << Variant(u"ab"_s) << Variant(u"xyzwv"_s);
    // The counter reads as Long.
    QTest::newRow("counter") << u"ID"_s << int(dbLong) << v32(1) << v32(2);
}

void tst_Engine::valueTypes()
{
    QFETCH(QString, field);
    QFETCH(int, fieldType);
    QFETCH(lx::Variant, first);
    QFETCH(lx::Variant, second);
    // Both the forward-only and the snapshot path must give the same kinds and values.
    for (int type : {int(dbOpenForwardOnly), int(dbOpenSnapshot)}) {
        auto rs = m_db->OpenRecordset(u"SELECT * FROM Items ORDER BY ID"_s, type);
        // The Field is taken once and follows the current row after each MoveNext.
        const Field f = rs->Fields(field);
        QCOMPARE(f.Type(), fieldType);
        QCOMPARE(f.Name(), field);
        Variant v = f.Value();
        // Equality is checked with describe in the message, so a wrong kind shows its type code.
        QVERIFY2(v == first, qPrintable(describe(v) + u" <> "_s + describe(first)));
        rs->MoveNext();
        v = f.Value();
        QVERIFY2(v == second, qPrintable(describe(v) + u" <> "_s + describe(second)));
        rs->MoveNext();
        // The third row has only its key: every other field is Null, never Empty.
        v = rs->Fields(field).Value();
        if (field == u"ID"_s)
            QCOMPARE(v, v32(3));
        else
            QVERIFY2(v.isNull(), qPrintable(describe(v)));
    }
}

// --- statements --------------------------------------------------------------------------------

void tst_Engine::execute_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("affected");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("INSERT one row") << u"INSERT INTO Items (K, L) VALUES ('k4', 4)"_s << 1
                                    << u"SELECT K FROM Items WHERE L = 4"_s << QStringList{u"k4"_s};
    // "&" joins texts, so each of the three K values gets "b", and three rows are inserted.
    QTest::newRow("INSERT ... SELECT") << u"INSERT INTO Items (K, L) SELECT K & 'b', 9 FROM Items"_s << 3
                                       << u"SELECT K FROM Items WHERE L = 9 ORDER BY K"_s
                                       << QStringList{u"k1b"_s, u"k2b"_s, u"k3b"_s};
    // L becomes 1 on three rows, so the sum is 3.
    QTest::newRow("UPDATE all rows") << u"UPDATE Items SET L = 1"_s << 3 << u"SELECT Sum(L) FROM Items"_s
                                     << QStringList{u"3"_s};
    // No row has K 'none', so zero rows change.
    QTest::newRow("UPDATE no row") << u"UPDATE Items SET L = 1 WHERE K = 'none'"_s << 0
                                   << u"SELECT Count(*) FROM Items WHERE L = 1"_s << QStringList{u"0"_s};
    // k2's L is the Long minimum and k3's is Null, so two rows go and k1 remains.
    QTest::newRow("DELETE * with a condition") << u"DELETE * FROM Items WHERE L IS NULL OR L < 0"_s << 2
                                               << u"SELECT K FROM Items"_s << QStringList{u"k1"_s};
    QTest::newRow("DDL changes no rows") << u"CREATE TABLE U (a LONG)"_s << 0 << u"SELECT Count(*) FROM U"_s
                                         << QStringList{u"0"_s};
    // The SQLite catalog can be queried directly, which shows the table is gone.
    QTest::newRow("DROP TABLE") << u"DROP TABLE Items"_s << 0 << u"SELECT Count(*) FROM sqlite_master WHERE name = 'Items'"_s
                                << QStringList{u"0"_s};
}

void tst_Engine::execute()
{
    QFETCH(QString, sql);
    QFETCH(int, affected);
    QFETCH(QString, check);
    QFETCH(QStringList, values);
    // A statement that touches no rows must reset the count to 0 rather than keep this 2.
    m_db->Execute(u"UPDATE Items SET Y = 1 WHERE ID < 3"_s);  // a count of 2 before the statement
    QCOMPARE(m_db->RecordsAffected(), 2);
    m_db->Execute(sql);
    QCOMPARE(m_db->RecordsAffected(), affected);
    QCOMPARE(column(check), values);
}

void tst_Engine::executeErrors_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("detail");  // kept from SQLite or the translation
    // 'K1' is refused against the existing 'k1'.
    QTest::newRow("duplicate key in a unique index") << u"INSERT INTO Items (K) VALUES ('K1')"_s
                                                     << int(dberr::DuplicateKey) << u"UNIQUE constraint failed: Items.K"_s;
    // ID 2 already belongs to the second row.
    QTest::newRow("duplicate primary key") << u"INSERT INTO Items (ID, K) VALUES (2, 'k9')"_s
                                           << int(dberr::DuplicateKey) << u"Items.ID"_s;
    // Setting every K to 'k1' makes duplicates.
    QTest::newRow("duplicate key by UPDATE") << u"UPDATE Items SET K = 'k1'"_s << int(dberr::DuplicateKey) << u"Items.K"_s;
    // Execute refuses a SELECT with 3065.
    QTest::newRow("SELECT") << u"SELECT * FROM Items"_s << 3065 << QString();
    QTest::newRow("missing table") << u"DELETE * FROM Nope"_s << int(dberr::TableNotFound) << u"no such table: Nope"_s;
    // An unknown name is treated as a missing parameter, and the message names it.
    QTest::newRow("unknown name") << u"UPDATE Items SET L = Nope"_s << int(dberr::TooFewParameters) << u"Nope"_s;
    QTest::newRow("unknown function") << u"UPDATE Items SET X = Reverse(X)"_s << int(dberr::UnknownFunction) << u"Reverse"_s;
    // Two literals side by side are a SQLite syntax error.
    QTest::newRow("SQLite syntax error in INSERT") << u"INSERT INTO Items (K) VALUES ('a' 'b')"_s << 3134 << u"syntax error"_s;
    QTest::newRow("SQLite syntax error in UPDATE") << u"UPDATE Items SET = 1"_s << 3144 << u"syntax error"_s;
    QTest::newRow("Jet syntax error") << u"UPDATE Items SET X = 'abc"_s << 3144 << u"stringa non terminata"_s;
    // 30 February is not a date, so the literal is refused with its text in the message.
    QTest::newRow("bad date literal") << u"UPDATE Items SET T = #2/30/2024#"_s << 3144 << u"#2/30/2024#"_s;
    // An existing table name is refused with 3010.
    QTest::newRow("existing table") << u"CREATE TABLE Items (a LONG)"_s << 3010 << u"already exists"_s;
    // The first statement is not run either, as the three rows checked afterwards show.
    QTest::newRow("second statement") << u"DELETE FROM Items; DROP TABLE Items"_s << 3142 << QString();
    // Text of blanks only is refused with 3129.
    QTest::newRow("empty text") << u"  "_s << 3129 << QString();
}

void tst_Engine::executeErrors()
{
    QFETCH(QString, sql);
    QFETCH(int, number);
    QFETCH(QString, detail);
    // A statement that succeeds runs first, so the single error listed afterwards must come from
    // the failing one.
    m_db->Execute(u"UPDATE Items SET Y = 1"_s);
    const lx::Error e = failureOf([&] { m_db->Execute(sql); });
    QCOMPARE(e.Number(), number);
    QVERIFY2(e.Description().contains(detail), qPrintable(e.Description()));
    // Each failure leaves exactly one entry in the error list.
    QCOMPARE(Engine::instance().Errors().size(), std::size_t{1});
    // Nothing changed.
    QCOMPARE(column(u"SELECT K FROM Items ORDER BY ID"_s), (QStringList{u"k1"_s, u"k2"_s, u"k3"_s}));
    // Row two's X is the empty text and row three's is Null, as init stored them.
    QCOMPARE(column(u"SELECT X FROM Items ORDER BY ID"_s), (QStringList{u"testo"_s, QString(), u"Null"_s}));
}

void tst_Engine::transactions()
{
    const QString file = m_db->Name();
    // The database is opened again through the workspace, so the workspace's transactions cover
    // it.
    m_db->Close();
    auto ws = defaultWorkspace();
    auto db = ws->OpenDatabase(file);
    // Counts through db, so its own pending changes are included.
    auto count = [&] { return db->OpenRecordset(u"SELECT Count(*) FROM Items"_s)->Fields(0).Value().toLong(); };
    // A separate read-only opening sees only committed work.
    auto otherCount = [&] {
        auto other = ws->OpenDatabase(file, false, true);
        return other->OpenRecordset(u"SELECT Count(*) FROM Items"_s)->Fields(0).Value().toLong();
    };

    ws->BeginTrans();
    db->Execute(u"INSERT INTO Items (K) VALUES ('t1')"_s);
    db->Execute(u"DELETE * FROM Items WHERE K = 'k1'"_s);
    // One insert and one delete inside the transaction: 3 + 1 - 1 = 3.
    QCOMPARE(count(), 3);
    // Rollback restores k1 and drops t1.
    ws->Rollback();
    QCOMPARE(count(), 3);
    QCOMPARE(column(u"SELECT K FROM Items ORDER BY ID"_s, db), (QStringList{u"k1"_s, u"k2"_s, u"k3"_s}));

    ws->BeginTrans();
    db->Execute(u"INSERT INTO Items (K) VALUES ('t2')"_s);
    ws->CommitTrans();
    // t2 is kept: 3 + 1 = 4, also as seen from another opening.
    QCOMPARE(count(), 4);
    QCOMPARE(otherCount(), 4);

    // Nested: the inner rollback undoes only the inner work.
    ws->BeginTrans();
    db->Execute(u"INSERT INTO Items (K) VALUES ('outer')"_s);
    ws->BeginTrans();
    db->Execute(u"INSERT INTO Items (K) VALUES ('inner')"_s);
    ws->Rollback();
    ws->CommitTrans();
    // 'inner' is gone; 'outer' and t2 remain.
    QCOMPARE(column(u"SELECT K FROM Items WHERE ID > 3 ORDER BY ID"_s, db), (QStringList{u"t2"_s, u"outer"_s}));

    // With no transaction open, both CommitTrans and Rollback fail with 3034.
    QCOMPARE(failureOf([&] { ws->CommitTrans(); }).Number(), 3034);
    QCOMPARE(failureOf([&] { ws->Rollback(); }).Number(), 3034);

    // Closing a database inside a transaction drops the pending work.
    ws->BeginTrans();
    db->Execute(u"DELETE * FROM Items"_s);
    db->Close();
    // The pending delete is lost: the five rows k1, k2, k3, t2 and outer remain.
    QCOMPARE(otherCount(), 5);
}

// --- table definitions -------------------------------------------------------------------------

void tst_Engine::tableDefs()
{
    // The table name is matched without regard to case, and Name gives its stored form.
    auto td = m_db->TableDefs(u"items"_s);
    QCOMPARE(td->Name(), u"Items"_s);
    QCOMPARE(td->FieldCount(), 13);
    QCOMPARE(td->Field(u"x"_s)->Type(), int(dbText));
    // TEXT(20) gives a size of 20.
    QCOMPARE(td->Field(u"X"_s)->Size(), 20);
    QCOMPARE(td->Field(u"M"_s)->Type(), int(dbMemo));
    QCOMPARE(td->Field(u"F"_s)->Type(), int(dbChar));
    QCOMPARE(td->Field(u"F"_s)->Size(), 5);
    QCOMPARE(td->Field(v32(0))->Name(), u"ID"_s);
    QCOMPARE(failureOf([&] { (void)td->Field(u"Nope"_s); }).Number(), dberr::ItemNotFound);
    // The 13 fields take indexes 0 to 12, so 13 is past the end.
    QCOMPARE(failureOf([&] { (void)td->Field(v32(13)); }).Number(), dberr::ItemNotFound);
    // A missing table is ItemNotFound too.
    QCOMPARE(failureOf([&] { (void)m_db->TableDefs(u"Nope"_s); }).Number(), dberr::ItemNotFound);
    QCOMPARE(Engine::instance().Errors().front().Number, dberr::ItemNotFound);
}

void tst_Engine::appendField_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");
    QTest::addColumn<lx::Variant>("defaultValue");
    QTest::addColumn<lx::Variant>("expected");  // the value of a new row

    QTest::newRow("text with a default") << int(dbText) << 30 << Variant(u"std"_s) << Variant(u"std"_s);
    // A default written as a quoted Jet text loses its quotes but keeps the apostrophe inside.
    QTest::newRow("text default written as a Jet text") << int(dbText) << 30 << Variant(u"\"a'b\""_s) << Variant(u"a'b"_s);
    // A text default that looks like a number stays the text "007", not 7.
    QTest::newRow("text default that looks like a number") << int(dbText) << 10 << Variant(u"007"_s) << Variant(u"007"_s);
    // An Empty default means no default, so a new row holds Null.
    QTest::newRow("memo without default") << int(dbMemo) << 0 << Variant() << Variant::null();
    QTest::newRow("fixed text") << int(dbChar) << 3 << Variant(u"abc"_s) << Variant(u"abc"_s);
    QTest::newRow("long with a number default") << int(dbLong) << 0 << v32(5) << v32(5);
    // The text "12" becomes the Long 12.
    QTest::newRow("long with a text default") << int(dbLong) << 0 << Variant(u"12"_s) << v32(12);
    QTest::newRow("double with a default") << int(dbDouble) << 0 << Variant(0.25) << Variant(0.25);
    // 1.5 becomes Currency{15000}, the same ten-thousandths as in valueTypes.
    QTest::newRow("currency with a default") << int(dbCurrency) << 0 << Variant(1.5) << Variant(lx::Currency{15000});
    QTest::newRow("boolean with a default") << int(dbBoolean) << 0 << Variant(true) << Variant(true);
    QTest::newRow("date with a default") << int(dbDate) << 0 << dateAt(2024, 1, 2) << dateAt(2024, 1, 2);
    // A Null default behaves like no default.
    QTest::newRow("integer with a Null default") << int(dbInteger) << 0 << Variant::null() << Variant::null();
    QTest::newRow("byte") << int(dbByte) << 0 << Variant(std::uint8_t{7}) << Variant(std::uint8_t{7});
    QTest::newRow("single") << int(dbSingle) << 0 << Variant(2.5f) << Variant(2.5f);
}

void tst_Engine::appendField()
{
    QFETCH(int, type);
    QFETCH(int, size);
    QFETCH(lx::Variant, defaultValue);
    QFETCH(lx::Variant, expected);
    auto td = m_db->TableDefs(u"Items"_s);
    // CreateField only describes the field; AppendField adds it to the table.
    auto f = td->CreateField(u"Nuovo"_s, type, size);
    QCOMPARE(f->Name(), u"Nuovo"_s);
    QCOMPARE(f->Type(), type);
    f->DefaultValue = defaultValue;
    // Set in every row, so only type, size and default vary between rows.
    f->AllowZeroLength = true;
    td->AppendField(*f);

    // 13 columns plus the new one make 14.
    QCOMPARE(td->FieldCount(), 14);
    QCOMPARE(td->Field(u"nuovo"_s)->Type(), type);
    if (size > 0)
        QCOMPARE(td->Field(u"Nuovo"_s)->Size(), size);
    // A new row takes the default; the column reads with its type.
    auto rs = m_db->OpenRecordset(u"SELECT Nuovo FROM Items ORDER BY ID"_s);
    QCOMPARE(rs->Fields(u"Nuovo"_s).Type(), type);
    rs->Close();
    // Only K is given, so Nuovo takes its default.
    m_db->Execute(u"INSERT INTO Items (K) VALUES ('new')"_s);
    const Variant v = m_db->OpenRecordset(u"SELECT Nuovo FROM Items WHERE K = 'new'"_s)->Fields(0).Value();
    QVERIFY2(v == expected, qPrintable(describe(v) + u" <> "_s + describe(expected)));
}

// Required refuses Null and AllowZeroLength false refuses "" on rows written after the field is
// added; an existing name and an unknown type are refused.
void tst_Engine::appendFieldRules()
{
    auto td = m_db->TableDefs(u"Items"_s);
    auto req = td->CreateField(u"Req"_s, dbText, 10);
    // Req must not be Null but may be empty.
    req->Required = true;
    req->AllowZeroLength = true;
    td->AppendField(*req);
    auto nz = td->CreateField(u"NoZero"_s, dbMemo);
    // NoZero refuses an empty text but may be Null.
    nz->AllowZeroLength = false;
    td->AppendField(*nz);
    auto num = td->CreateField(u"Num"_s, dbLong);
    num->Required = true;
    // Num is required but has the default 0, so rows that leave it out still pass.
    num->DefaultValue = v32(0);
    td->AppendField(*num);

    struct Case { const char *sql; int number; const char *field; };
    // Omitting Req gives Null since it has no default; an explicit Null in Num overrides its
    // default; the UPDATE is refused for NoZero even though it sets Req.
    const Case cases[] = {
        {"INSERT INTO Items (K) VALUES ('n1')", dberr::RequiredField, "Req"},
        {"INSERT INTO Items (K, Req) VALUES ('n1', Null)", dberr::RequiredField, "Req"},
        {"INSERT INTO Items (K, Req, Num) VALUES ('n1', 'a', Null)", dberr::RequiredField, "Num"},
        {"INSERT INTO Items (K, Req, NoZero) VALUES ('n1', 'a', '')", dberr::ZeroLength, "NoZero"},
        {"UPDATE Items SET Req = 'a', NoZero = '' WHERE K = 'k1'", dberr::ZeroLength, "NoZero"},
        {"UPDATE Items SET Req = Null WHERE K = 'k1'", dberr::RequiredField, "Req"},
    };
    // Each case must fail with its number and name the field in the message.
    for (const Case &c : cases) {
        const lx::Error e = failureOf([&] { m_db->Execute(QString::fromLatin1(c.sql)); });
        QVERIFY2(e.Number() == c.number, qPrintable(QString::fromLatin1(c.sql) + u": "_s + QString::number(e.Number()) + u" "_s + e.Description()));
        QVERIFY2(e.Description().contains(QLatin1String(c.field)), qPrintable(e.Description()));
    }
    // Accepted: an empty text where allowed, Null where not required, the default of Num.
    m_db->Execute(u"INSERT INTO Items (K, Req, NoZero) VALUES ('n2', '', Null)"_s);
    QCOMPARE(m_db->RecordsAffected(), 1);
    m_db->Execute(u"INSERT INTO Items (K, Req, NoZero) VALUES ('n3', 'x', 'y')"_s);
    // Both n2 and n3 got Num 0 from the default; in a Jet LIKE pattern "#" matches one digit.
    QCOMPARE(column(u"SELECT Num FROM Items WHERE K LIKE 'n#' ORDER BY K"_s), (QStringList{u"0"_s, u"0"_s}));
    // Three rows from init plus n2 and n3 make 5.
    QCOMPARE(column(u"SELECT Count(*) FROM Items"_s), QStringList{u"5"_s});

    // An existing name, in any case, is refused and leaves the table as it was.
    auto twin = td->CreateField(u"req"_s, dbLong);
    // "req" clashes with Req despite the case and is refused with 3191.
    QCOMPARE(failureOf([&] { td->AppendField(*twin); }).Number(), 3191);
    // 13 columns plus Req, NoZero and Num make 16; the twin was not added.
    QCOMPARE(td->FieldCount(), 16);
    // An unknown type code is refused at creation, and listed in the engine's errors.
    QCOMPARE(failureOf([&] { (void)td->CreateField(u"Bad"_s, 9); }).Number(), 3259);
    QCOMPARE(Engine::instance().Errors().front().Number, 3259);
    // An empty field name is refused with 3264.
    QCOMPARE(failureOf([&] { (void)td->CreateField(QString(), dbLong); }).Number(), 3264);
}

// --- errors and closed objects ---------------------------------------------------------------------

void tst_Engine::errorList()
{
    Engine &engine = Engine::instance();
    // 'k2' is already in the unique index on K.
    const lx::Error e = failureOf([&] { m_db->Execute(u"INSERT INTO Items (K) VALUES ('k2')"_s); });
    QCOMPARE(engine.Errors().size(), std::size_t{1});
    const EngineError &err = engine.Errors().front();
    QCOMPARE(err.Number, dberr::DuplicateKey);
    QCOMPARE(err.Number, e.Number());
    QCOMPARE(err.Source, u"DAO.Database"_s);
    QCOMPARE(e.Source(), err.Source);
    // The thrown error and the listed entry carry the same source and description.
    QCOMPARE(err.Description, e.Description());
    QVERIFY2(err.Description.contains(u"UNIQUE constraint failed: Items.K"_s), qPrintable(err.Description));

    // The next failure replaces the list.
    (void)failureOf([&] { (void)m_db->OpenRecordset(u"SELECT * FROM Missing"_s); });
    QCOMPARE(engine.Errors().size(), std::size_t{1});
    QCOMPARE(engine.Errors().front().Number, dberr::TableNotFound);
    // The message carries both the quoted table name and SQLite's own text.
    QVERIFY(engine.Errors().front().Description.contains(u"'Missing'"_s));
    QVERIFY(engine.Errors().front().Description.contains(u"no such table: Missing"_s));

    // A Jet translation error is listed too.
    (void)failureOf([&] { (void)m_db->OpenRecordset(u"SELECT TOP 5 PERCENT K FROM Items"_s); });
    QCOMPARE(engine.Errors().front().Number, 3075);
    QCOMPARE(engine.Errors().front().Source, u"DAO.Database"_s);
}

void tst_Engine::closedObjects()
{
    auto rs = m_db->OpenRecordset(u"SELECT * FROM Items"_s, dbOpenSnapshot);
    rs->Close();
    QVERIFY(!rs->isOpen());
    rs->Close();  // a second Close does nothing
    // Once closed, even reading Eof fails.
    QCOMPARE(failureOf([&] { (void)rs->Eof(); }).Number(), dberr::ObjectClosed);
    QCOMPARE(failureOf([&] { rs->MoveNext(); }).Number(), dberr::ObjectClosed);
    QCOMPARE(failureOf([&] { (void)rs->GetRows(1); }).Number(), dberr::ObjectClosed);

    // A forward-only recordset still open when its database closes can be closed afterwards.
    auto open = m_db->OpenRecordset(u"SELECT * FROM Items"_s, dbOpenForwardOnly);
    m_db->Close();
    QVERIFY(!m_db->isOpen());
    // A second Close on the database does nothing.
    m_db->Close();
    QCOMPARE(failureOf([&] { m_db->Execute(u"DELETE FROM Items"_s); }).Number(), dberr::ObjectClosed);
    QCOMPARE(failureOf([&] { (void)m_db->OpenRecordset(u"Items"_s); }).Number(), dberr::ObjectClosed);
    // Closing the recordset after its database raises no error.
    open->Close();
}

// A field keeps its recordset: reading it after the last other reference went is safe.
void tst_Engine::fieldOutlivesRecordset()
{
    // The recordset is a temporary shared pointer that ends with this statement, so only the Field
    // still refers to it.
    auto field = m_db->OpenRecordset(u"SELECT K FROM Items ORDER BY K"_s)->Fields(0);
    QCOMPARE(field.Value().toString(), u"k1"_s);
    QCOMPARE(field.Name(), u"K"_s);
    // The same holds for a snapshot; DESC order puts k3 first.
    auto snapshot = m_db->OpenRecordset(u"SELECT K FROM Items ORDER BY K DESC"_s, dbOpenSnapshot)->Fields(u"K"_s);
    QCOMPARE(snapshot.Value().toString(), u"k3"_s);
}

// Closing a database closes its recordsets: every use afterwards is error 3420.
void tst_Engine::recordsetOfClosedDatabase_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("forward-only") << int(dbOpenForwardOnly);
    QTest::newRow("snapshot") << int(dbOpenSnapshot);
    QTest::newRow("dynaset") << int(dbOpenDynaset);
}

void tst_Engine::recordsetOfClosedDatabase()
{
    QFETCH(int, type);
    auto rs = m_db->OpenRecordset(u"SELECT K FROM Items ORDER BY K"_s, type);
    // The field is taken while the database is open.
    const Field field = rs->Fields(0);
    m_db->Close();
    QCOMPARE(failureOf([&] { rs->MoveNext(); }).Number(), dberr::ObjectClosed);
    QCOMPARE(failureOf([&] { (void)rs->Eof(); }).Number(), dberr::ObjectClosed);
    QCOMPARE(failureOf([&] { (void)field.Value(); }).Number(), dberr::ObjectClosed);
    QCOMPARE(failureOf([&] { (void)rs->GetRows(5); }).Number(), dberr::ObjectClosed);
    // The last entry of the list is the closed-object error.
    QCOMPARE(Engine::instance().Errors().back().Number, dberr::ObjectClosed);
    // Closing the recordset is still allowed afterwards.
    rs->Close();
}

// A COMMIT refused because another user is reading leaves the transaction open: it can be
// committed once the reader is done, and nothing is lost.
void tst_Engine::commitRefusedStaysOpen()
{
    // A second, separate opening of the same file acts as the other user.
    auto reader = defaultWorkspace()->OpenDatabase(m_db->Name());
    m_db->begin();
    m_db->Execute(u"INSERT INTO Items (K) VALUES ('new')"_s);
    // Standing on its first row, the recordset keeps its statement running.
    auto rs = reader->OpenRecordset(u"SELECT K FROM Items"_s, dbOpenForwardOnly);  // holds a read lock
    QVERIFY(!rs->Eof());
    // With the 200 ms busy timeout, the commit gives up quickly with TableLocked.
    QCOMPARE(failureOf([&] { m_db->commit(); }).Number(), dberr::TableLocked);
    rs->Close();
    // The same transaction commits once the reader has closed.
    m_db->commit();
    // The reader now sees the committed row.
    QCOMPARE(column(u"SELECT K FROM Items WHERE K = 'new'"_s, reader), QStringList{u"new"_s});
    // The transaction ended, so a further commit fails with 3034.
    QCOMPARE(failureOf([&] { m_db->commit(); }).Number(), 3034);

    // The same for a rollback refused in the middle of nested transactions.
    m_db->begin();
    m_db->begin();
    m_db->Execute(u"DELETE FROM Items WHERE K = 'new'"_s);
    m_db->rollback();
    // The two rollbacks unwind both levels, so the delete is undone and 'new' is still there.
    m_db->rollback();
    QCOMPARE(column(u"SELECT K FROM Items WHERE K = 'new'"_s, reader), QStringList{u"new"_s});
}

// Listing tables or fields that cannot be read is an error, never an empty list.
void tst_Engine::schemaListsReportFailures()
{
    auto other = defaultWorkspace()->OpenDatabase(m_db->Name());
    // An exclusive transaction on the other connection's raw handle keeps m_db from reading the
    // schema.
    QCOMPARE(sqlite3_exec(other->handle(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // After the busy timeout the table list fails instead of coming back empty.
    QCOMPARE(failureOf([&] { (void)m_db->tableNames(); }).Number(), dberr::TableLocked);
    QCOMPARE(failureOf([&] { (void)m_db->TableDefs(u"Items"_s); }).Number(), dberr::TableLocked);
    // Ending the other transaction lets the schema be read again.
    QCOMPARE(sqlite3_exec(other->handle(), "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    QVERIFY(m_db->tableNames().contains(u"Items"_s));
    QCOMPARE(m_db->TableDefs(u"Items"_s)->FieldCount(), 13);
}

// CreateDatabase makes its file exclusively: a name already taken, even by a link to nothing,
// is error 3204, and nothing is created, written or removed there.
void tst_Engine::createDatabaseNeverTakesAnExistingName()
{
    const QString link = path(u"link.db"_s), target = path(u"target.db"_s);
    // The link points at a file that does not exist.
    QVERIFY(QFile::link(target, link));
    QCOMPARE(failureOf([&] { (void)defaultWorkspace()->CreateDatabase(link); }).Number(), dberr::DatabaseExists);
    // The link is still there and the file it points at was not made.
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(!QFileInfo::exists(target));

    const QString plain = path(u"plain.txt"_s);
    QFile f(plain);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("keep me");
    f.close();
    // A password does not change the refusal, and the file's bytes stay as written.
    QCOMPARE(failureOf([&] { (void)defaultWorkspace()->CreateDatabase(plain, u"pw"_s); }).Number(), dberr::DatabaseExists);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("keep me"));
}

// A password check that cannot run refuses the opening.
void tst_Engine::passwordCheckFailsClosed_data()
{
    QTest::addColumn<QByteArray>("tamper");
    QTest::newRow("key column renamed") << QByteArray("ALTER TABLE lx_security RENAME COLUMN hash TO h2");
    QTest::newRow("password row removed") << QByteArray("DELETE FROM lx_security");
    QTest::newRow("iterations not a number") << QByteArray("UPDATE lx_security SET iterations = 'x'");
    QTest::newRow("key emptied") << QByteArray("UPDATE lx_security SET hash = X''");
}

void tst_Engine::passwordCheckFailsClosed()
{
    QFETCH(QByteArray, tamper);
    const QString file = path(u"secret.db"_s);
    // The database is closed so that a raw connection can change it.
    defaultWorkspace()->CreateDatabase(file, u"s3cret"_s)->Close();
    sqlite3 *raw = nullptr;
    // The raw SQLite connection goes past the engine to change its private table.
    QCOMPARE(sqlite3_open(file.toUtf8().constData(), &raw), SQLITE_OK);
    // Each row's statement must succeed, so the damage is really made.
    QCOMPARE(sqlite3_exec(raw, tamper.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    // Both no password and a wrong one must be refused once the check cannot run.
    for (const QString &connect : {QString(), u";PWD=wrong"_s})
        QCOMPARE(failureOf([&] { (void)defaultWorkspace()->OpenDatabase(file, false, false, connect); }).Number(), dberr::BadPassword);
}

// Opening waits a bounded time for another user's write to end instead of failing with 3045.
void tst_Engine::openingWaitsForAWriter()
{
    const QString file = m_db->Name();
    sqlite3 *writer = nullptr;
    QCOMPARE(sqlite3_open(file.toUtf8().constData(), &writer), SQLITE_OK);
    // The writer holds an exclusive lock with an uncommitted row.
    QCOMPARE(sqlite3_exec(writer, "BEGIN EXCLUSIVE; INSERT INTO Items (K) VALUES ('w')", nullptr, nullptr, nullptr), SQLITE_OK);
    // The commit comes after 300 ms, longer than the usual 200 ms timeout, so an opening with the
    // usual timeout would give up first.
    std::thread commit([writer] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr);
    });
    // Ten seconds bounds the wait, well past the 300 ms the writer takes.
    Engine::instance().setBusyTimeout(10000);
    std::shared_ptr<Database> db;
    // failureOf catches any error, so the timeout is restored whatever happens.
    const lx::Error e = failureOf([&] { db = defaultWorkspace()->OpenDatabase(file); });
    // Restored before the other checks so that later tests' deliberate locks still give up
    // quickly.
    Engine::instance().setBusyTimeout(200);
    // The thread is joined before the handle it uses is closed.
    commit.join();
    sqlite3_close(writer);
    // db is set only if the opening succeeded; otherwise the message shows the error.
    QVERIFY2(db, qPrintable(e.Description()));
    // The row the writer committed is visible through the new opening.
    QCOMPARE(column(u"SELECT K FROM Items WHERE K = 'w'"_s, db), QStringList{u"w"_s});
}

// Qt Test's main without a GUI application runs the private slots in the order they are declared.
QTEST_GUILESS_MAIN(tst_Engine)
#include "tst_engine.moc"
