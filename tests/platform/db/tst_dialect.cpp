// Tests of the Jet dialect on data: a database built by Jet DDL and INSERT statements, and Jet
// queries with the rows they must return (date literals, DELETE *, &, LIKE, TOP, DISTINCTROW,
// reserved words as names, True/False, text comparison, the Jet functions, joins). Built twice:
// over a SQLite file, and (LX_TEST_SERVER) over the PostgreSQL test server, with the same table
// of statements and rows.
#include "platform/core/datetime.h"
#include "platform/core/error.h"
#include "platform/core/locale.h"
#include "platform/core/variant.h"
#include "platform/db/engine.h"
#include "platform/db/jetsql.h"

#include <QTemporaryDir>
#include <QtTest>

#ifdef LX_TEST_SERVER
#include "tests/pg/pgserver.h"
#endif

using namespace Qt::StringLiterals;
using lx::db::Database;
using lx::db::Engine;

namespace {

// One cell as text: Null, dates as stored, numbers with a point, booleans by name, text in quotes
// only when it is empty (so that "" and Null read differently).
QString cellText(const lx::Variant &v)
{
    // Null is tested first, so a Null of any column type reads "Null" and never reaches the date
    // test or the type switch.
    if (v.isNull())
        return u"Null"_s;
    // Dates are tested before the type switch and print in the form the expected rows use, for
    // example "2024-01-02 00:00:00" for a literal with no time.
    if (v.isDate())
        return lx::db::isoDateText(v.toDate());
    switch (v.type()) {
    // Booleans print by name, so a Yes/No column reads "True" or "False" instead of -1 or 0.
    case lx::vbBoolean: return v.toBool() ? u"True"_s : u"False"_s;
    // Only the empty text is quoted, so the GridCols row with Table = '' reads "1|K|\"\"|0|Data"
    // and stays distinct from a Null cell.
    case lx::vbString: return v.toString().isEmpty() ? u"\"\""_s : v.toString();
    // Currency always shows four decimals: a price of 12345679 reads "12345679.0000" and 2.5 reads
    // "2.5000".
    case lx::vbCurrency: return QString::number(v.toCurrency().toDouble(), 'f', 4);
    // A Single is widened to double and cut to 7 significant digits, so the float 0.8
    // (0.800000011920929 as a double) reads "0.8".
    case lx::vbSingle: return QString::number(static_cast<double>(v.toSingle()), 'g', 7);
    // Every other number goes through double with 15 significant digits: 3.1415900 reads
    // "3.14159", 2024 reads "2024", and 2147483647 keeps all its digits.
    default: return QString::number(v.toDouble(), 'g', 15);
    }
}

// All rows of a query, cells joined by "|".
QStringList rowsOf(const std::shared_ptr<Database> &db, const QString &sql)
{
    // A forward-only recordset is enough because the rows are read once, in order.
    auto rs = db->OpenRecordset(sql, lx::db::dbOpenForwardOnly);
    QStringList rows;
    // A query that matches nothing leaves the loop at once and gives an empty list, as the "LIKE %
    // is a plain character" row expects.
    while (!rs->Eof()) {
        QStringList cells;
        for (int f = 0; f < rs->FieldCount(); ++f)
            cells << cellText(rs->Fields(f).Value());
        // Cells keep the recordset's field order, so the expected rows list columns as the SELECT
        // names them.
        rows << cells.join(QLatin1Char('|'));
        rs->MoveNext();
    }
    // Close is reached only after every row is read; an lx::Error thrown by OpenRecordset or by
    // the reads goes to the caller, which the tests catch.
    rs->Close();
    return rows;
}

// init runs these statements in this order for every case, so each case starts from the same data.
// Each CREATE TABLE comes before its INSERTs. ID is a COUNTER, so the Materials rows get IDs 1 to
// 5 in insert order, and the cases rely on that (ID 5 is Acciaio). The GridCols inserts name
// reserved words both bare and bracketed. The TreeOpt and T inserts give no column list and depend
// on the declared column order. T's third row stores 5 in the BIT column yn.
const char *const Schema[] = {
    "CREATE TABLE Materials (ID COUNTER PRIMARY KEY, Name TEXT(50), Price CURRENCY, Density DOUBLE, "
    "Added DATETIME, Active BIT, Notes MEMO, Code CHAR(4))",
    "CREATE TABLE GridCols (Grid TEXT(20), [Order] LONG, Option TEXT(1), [Table] TEXT(30), [Index] LONG, "
    "Section TEXT(10), Type LONG, Name TEXT(30))",
    "CREATE TABLE Tree (Parent TEXT(20), Node TEXT(20))",
    "CREATE TABLE Node (Node TEXT(20), ObjName TEXT(20), ObjType TEXT(10))",
    "CREATE TABLE Grid (Grid TEXT(20), Source TEXT(50))",
    "CREATE TABLE Report (Report TEXT(20), Section TEXT(10), OrderBy LONG, Caption TEXT(50))",
    "CREATE TABLE TreeOpt (Parent TEXT(20), Node TEXT(20), Option TEXT(1), [Order] LONG)",

    "INSERT INTO Materials (Name, Price, Density, Added, Active, Notes, Code) "
    "VALUES ('Mattone', 12.5, 1800, #3/15/2024 10:30:00#, True, 'pieno', 'M01')",
    "INSERT INTO Materials (Name, Price, Density, Added, Active, Notes, Code) "
    "VALUES ('calcestruzzo', 95.25, 2400, #1/2/2024#, True, Null, 'C02')",
    "INSERT INTO Materials (Name, Price, Density, Added, Active, Notes, Code) "
    "VALUES ('Legno abete', 40, 450.5, #12/31/2023 23:59:59#, False, 'lamellare', Null)",
    "INSERT INTO Materials (Name, Price, Density, Added, Active, Notes, Code) "
    "VALUES (\"Lana di roccia\", 7.8, 3.1415900, #2024-02-29#, False, '', 'L4')",
    "INSERT INTO Materials (Name, Price, Density, Added, Active, Notes, Code) "
    "VALUES ('Acciaio', Null, 7850, Null, True, Null, 'A5')",

    "INSERT INTO GridCols (Grid, Order, Option, Table, Index, Section, Type, Name) VALUES ('g1', 2, 'K', 'Materials', 1, 'Data', 10, 'Name')",
    "INSERT INTO GridCols (Grid, Order, Option, Table, Index, Section, Type, Name) VALUES ('g1', 1, 'W', 'Materials', 0, 'Head', 4, 'ID')",
    "INSERT INTO GridCols (Grid, [Order], [Option], [Table], [Index], [Section], [Type], [Name]) VALUES ('g2', 1, 'K', '', 0, 'Data', 7, 'Density')",

    "INSERT INTO Tree (Parent, Node) VALUES ('root', 'n2')",
    "INSERT INTO Tree (Parent, Node) VALUES ('root', 'n1')",
    "INSERT INTO Tree (Parent, Node) VALUES ('n1', 'n3')",
    "INSERT INTO Node (Node, ObjName, ObjType) VALUES ('n1', 'g1', 'Grid')",
    "INSERT INTO Node (Node, ObjName, ObjType) VALUES ('n2', 'none', 'Tree')",
    "INSERT INTO Node (Node, ObjName, ObjType) VALUES ('n3', 'g2', 'Grid')",
    "INSERT INTO Grid (Grid, Source) VALUES ('g1', 'Materials')",
    "INSERT INTO Grid (Grid, Source) VALUES ('g2', 'Layers')",

    "INSERT INTO Report (Report, Section, OrderBy, Caption) VALUES ('k', 'Data', 2, 'second')",
    "INSERT INTO Report (Report, Section, OrderBy, Caption) VALUES ('k', 'Data', 1, 'first')",
    "INSERT INTO Report (Report, Section, OrderBy, Caption) VALUES ('k', 'PagH-', 0, 'header')",
    "INSERT INTO Report (Report, Section, OrderBy, Caption) VALUES ('x', 'Data', 1, 'other')",
    "INSERT INTO TreeOpt VALUES ('a', 'b', 'K', 2)",
    "INSERT INTO TreeOpt VALUES ('a', 'b', 'K', 1)",
    "INSERT INTO TreeOpt VALUES ('a', 'b', 'W', 0)",
    "INSERT INTO TreeOpt VALUES ('a', 'c', 'K', 0)",

    "CREATE TABLE T (id LONG, s TEXT(10), a LONG, x DOUBLE, d DATETIME, yn BIT, f SINGLE)",
    "INSERT INTO T VALUES (1, 'x', 10, 7.5, #1/10/2024#, True, 0.8)",
    "INSERT INTO T VALUES (2, 'y', 20, 0, #6/1/2024 12:00#, False, 2.5)",
    "INSERT INTO T VALUES (3, 'Q4101', 30, Null, Null, 5, Null)",
};

// Table T as the fixture leaves it; a statement that fails must leave it so.
const QStringList TRows = {u"1|x|10|7.5|2024-01-10 00:00:00|True"_s, u"2|y|20|0|2024-06-01 12:00:00|False"_s,
                           u"3|Q4101|30|Null|Null|True"_s};
// Selects every column of T except f, in id order, so its result compares directly with TRows.
const QString TAll = u"SELECT id, s, a, x, d, yn FROM T ORDER BY id"_s;

#ifdef LX_TEST_SERVER
// What the server does not serve as a file does: the cases by name, with the engine's error the
// server gives instead (never different rows).
const QHash<QString, int> &serverDifferences()
{
    // Format's named and user-defined patterns are the client's formatter: not on the server.
    static const QHash<QString, int> cases = {{u"Format of a date"_s, 3085}, {u"Format of numbers"_s, 3085}};
    // Built on the first call. The keys are data tags, so a tag listed here matches in any
    // data-driven test function that has a row with that tag.
    return cases;
}
#endif

// True when the running case is one the server serves differently: then run must fail with the
// server's listed error.
bool servedDifferently(const std::function<void()> &run)
{
#ifdef LX_TEST_SERVER
    // QHash::value returns 0 for a tag that is not listed, and 0 is not used as a listed error, so
    // 0 means the case runs as usual.
    const int expected = serverDifferences().value(QString::fromUtf8(QTest::currentDataTag()));
    if (expected == 0)
        return false;
    // run must throw the listed lx::Error. If it returns normally, qFail records the failure.
    try {
        run();
        // QTest::qFail and QTest::qCompare are called directly because QFAIL and QCOMPARE expand
        // to a bare return, which this bool function cannot use; each records the failure and
        // carries on.
        QTest::qFail("the server served a case listed as served differently", __FILE__, __LINE__);
    } catch (const lx::Error &e) {
        QTest::qCompare(e.Number(), expected, "e.Number()", "expected", __FILE__, __LINE__);
    }
    // The result is true whether or not run threw as expected, so the caller skips its own checks;
    // any failure recorded above already marks the case failed.
    return true;
#else
    // Without the server build no case is served differently, and run is never called.
    Q_UNUSED(run);
    return false;
#endif
}

// TRows with one row replaced.
QStringList tRowsWith(int id, const QString &row)
{
    // id is 1-based and TRows is in id order, so id 1 to 3 picks the matching entry; tRowsWith(2,
    // r) replaces the second.
    QStringList rows = TRows;
    rows[id - 1] = row;
    return rows;
}

} // namespace

// Each data-driven slot has a matching _data slot that fills its table. QtTest calls init before
// and cleanup after every data row, so each row starts from a database freshly built by Schema and
// cannot see the changes of an earlier row.
class tst_Dialect : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before any case.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void queries_data();
    void queries();
    void actions_data();
    void actions();
    void joinFieldNames();
    void computedFieldNames();
    void storedDates();
    void unknownNames_data();
    void unknownNames();
    void meaning_data();
    void meaning();

private:
    // Used only by the file build; it holds the folder of the SQLite file.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Shared with rowsOf by every case; set by init and released by cleanup.
    std::shared_ptr<Database> m_db;
};

void tst_Dialect::initTestCase()
{
    // The expected rows assume Italian formatting: CStr gives "450,5", CDbl reads '1,5', Format
    // gives "marzo" and "2.400", and DateValue and CStr read or write dates day first. The fixed
    // clock set next makes Now() and Date() give 2024-06-15 10:20:30 and 2024-06-15, which fixes
    // every row built on them.
    lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy));
    // Saturday 15 June 2024, 10:20:30.
    lx::date::setClock([] { return QDateTime(QDate(2024, 6, 15), QTime(10, 20, 30)); });
}

void tst_Dialect::cleanupTestCase()
{
    // Passes an empty function in place of the fixed clock once all cases have run.
    lx::date::setClock({});
}

// Runs before every data row of every test function.
void tst_Dialect::init()
{
#ifdef LX_TEST_SERVER
    // A clean database on the server: the tables of the last case are dropped.
    LX_REQUIRE_PG(connect);
    auto ws = Engine::instance().CreateWorkspace(u"dialect"_s, QString(), QString(), lx::db::dbUseODBC);
    m_db = ws->OpenConnection(QString(), 0, false, connect);
    // Tables left on the server by the previous case are dropped one by one, so Schema's CREATE
    // TABLE statements do not meet tables that already exist; the brackets quote each name as
    // written.
    for (const QString &table : m_db->tableNames())
        m_db->Execute(u"DROP TABLE ["_s + table + u"]"_s);
#else
    // A new temporary folder for every case; QTemporaryDir removes it with its contents when
    // cleanup resets the pointer.
    m_dir = std::make_unique<QTemporaryDir>();
    // On failure QVERIFY returns from init before m_db is set, which cleanup allows for.
    QVERIFY(m_dir->isValid());
    // The workspace at index 0 of the engine's collection.
    auto ws = Engine::instance().Workspaces(lx::Variant(std::int32_t{0}));
    m_db = ws->CreateDatabase(m_dir->filePath(u"dialect.db"_s));
#endif
    // Statements run in Schema order; an error thrown here leaves init before the case runs.
    for (const char *sql : Schema)
        m_db->Execute(QString::fromUtf8(sql));
}

void tst_Dialect::cleanup()
{
    // m_db can be empty when init returned early, so Close is called only on an open database.
    if (m_db)
        m_db->Close();
    // The database is closed and released before the folder that holds its file is removed.
    m_db.reset();
    m_dir.reset();
}

// Each row pairs a Jet SELECT with the rows it must return, in cellText form with cells joined by
// "|".
void tst_Dialect::queries_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("rows");

    // Date literals against stored dates.
    QTest::newRow("date after a literal")
        << u"SELECT ID FROM Materials WHERE Added > #1/2/2024# ORDER BY Added"_s << QStringList{u"4"_s, u"1"_s};
    // The lower bound is exactly ID 2's stored time, 2024-01-02 00:00:00, so ID 2 is kept. ID 4
    // (2024-02-29) is inside, and ID 1 (March 15) falls after the upper bound.
    QTest::newRow("date range, lower bound included")
        << u"SELECT ID FROM Materials WHERE Added >= #1/2/2024# AND Added < #3/1/2024# ORDER BY ID"_s
        << QStringList{u"2"_s, u"4"_s};
    QTest::newRow("date equal to a date literal") << u"SELECT ID FROM Materials WHERE Added = #2/29/2024#"_s
                                                  << QStringList{u"4"_s};
    // The 12-hour time 11:59:59 PM must equal the 23:59:59 stored for ID 3.
    QTest::newRow("date equal to a literal with a PM time")
        << u"SELECT ID FROM Materials WHERE Added = #12/31/2023 11:59:59 PM#"_s << QStringList{u"3"_s};
    // The bounds are midnights, so ID 3 at 2023-12-31 23:59:59 lies inside, and ID 2 sits exactly
    // on the upper bound and is included.
    QTest::newRow("date BETWEEN literals")
        << u"SELECT ID FROM Materials WHERE Added BETWEEN #12/31/2023# AND #1/2/2024# ORDER BY ID"_s
        << QStringList{u"2"_s, u"3"_s};
    QTest::newRow("date before a year-first literal")
        << u"SELECT ID FROM Materials WHERE Added < #2024-01-01#"_s << QStringList{u"3"_s};
    // Max skips the Null of ID 5 and keeps the date type, so cellText prints it as a date.
    QTest::newRow("latest date is a date") << u"SELECT Max(Added) FROM Materials"_s
                                           << QStringList{u"2024-03-15 10:30:00"_s};
    // The Null date of ID 5 sorts before every date in ascending order.
    QTest::newRow("ORDER BY a date column, Null first")
        << u"SELECT ID, Added FROM Materials ORDER BY Added"_s
        << QStringList{u"5|Null"_s, u"3|2023-12-31 23:59:59"_s, u"2|2024-01-02 00:00:00"_s, u"4|2024-02-29 00:00:00"_s,
                       u"1|2024-03-15 10:30:00"_s};

    // & concatenation.
    QTest::newRow("& joins texts and numbers")
        << u"SELECT Name & ' (' & ID & ')' FROM Materials WHERE ID = 1"_s << QStringList{u"Mattone (1)"_s};
    // & reads Null as empty text: 'Acciaio' & '/' & Null gives "Acciaio/".
    QTest::newRow("& with Null is the other text")
        << u"SELECT Name & '/' & Notes FROM Materials WHERE ID = 5"_s << QStringList{u"Acciaio/"_s};
    // Only when both sides are Null is the & result Null.
    QTest::newRow("Null & Null is Null") << u"SELECT Notes & Notes FROM Materials WHERE ID = 5"_s
                                         << QStringList{u"Null"_s};
    QTest::newRow("& in a condition") << u"SELECT ID FROM Materials WHERE Code & '!' = 'A5!'"_s
                                      << QStringList{u"5"_s};

    // LIKE with Jet wildcards, without regard to case.
    QTest::newRow("LIKE * ignores case") << u"SELECT Name FROM Materials WHERE Name LIKE 'l*' ORDER BY ID"_s
                                         << QStringList{u"Legno abete"_s, u"Lana di roccia"_s};
    // ? takes any one character, 0 is literal and # takes one digit, so M01 and C02 match; L4 and
    // A5 are too short.
    QTest::newRow("LIKE ? and #") << u"SELECT Code FROM Materials WHERE Code LIKE '?0#' ORDER BY ID"_s
                                  << QStringList{u"M01"_s, u"C02"_s};
    // [a-c] matches regardless of case, so C02 and A5 match while M01 and L4 do not.
    QTest::newRow("LIKE [a-c]") << u"SELECT Code FROM Materials WHERE Code LIKE '[a-c]*' ORDER BY ID"_s
                                << QStringList{u"C02"_s, u"A5"_s};
    // ID 3's Null Code matches neither the pattern nor its negation.
    QTest::newRow("LIKE [!a-c] leaves Null out")
        << u"SELECT Code FROM Materials WHERE Code LIKE '[!a-c]*' ORDER BY ID"_s << QStringList{u"M01"_s, u"L4"_s};
    // ID 1 (M01) matches M* and ID 3 (Null) gives Null, so neither is returned.
    QTest::newRow("NOT LIKE leaves Null out")
        << u"SELECT ID FROM Materials WHERE Code NOT LIKE 'M*' ORDER BY ID"_s << QStringList{u"2"_s, u"4"_s, u"5"_s};
    // % is not a wildcard here: 'M%' would match only the two characters M%, and no name is that.
    QTest::newRow("LIKE % is a plain character") << u"SELECT ID FROM Materials WHERE Name LIKE 'M%'"_s
                                                 << QStringList{};
    // The pattern is built at run time as '*ROCC*' and matches "Lana di roccia" regardless of
    // case.
    QTest::newRow("LIKE with a built pattern")
        << u"SELECT ID FROM Materials WHERE Name LIKE '*' & 'ROCC' & '*'"_s << QStringList{u"4"_s};

    // TOP and DISTINCTROW.
    QTest::newRow("TOP n with ORDER BY") << u"SELECT TOP 2 Name FROM Materials ORDER BY Density DESC"_s
                                         << QStringList{u"Acciaio"_s, u"calcestruzzo"_s};
    // Only IDs 4 and 5 pass the filter, so TOP 10 returns those two.
    QTest::newRow("TOP n larger than the table") << u"SELECT TOP 10 ID FROM Materials WHERE ID > 3 ORDER BY ID"_s
                                                 << QStringList{u"4"_s, u"5"_s};
    // True is -1: it sorts before False.
    // True is -1: it sorts before False.
    QTest::newRow("DISTINCT TOP n") << u"SELECT DISTINCT TOP 1 Active FROM Materials ORDER BY Active"_s
                                    << QStringList{u"True"_s};
    // DISTINCTROW on one table drops no duplicates: all five Active values come back in ID order.
    QTest::newRow("DISTINCTROW keeps every row") << u"SELECT DISTINCTROW Active FROM Materials ORDER BY ID"_s
                                                 << QStringList{u"True"_s, u"True"_s, u"False"_s, u"False"_s, u"True"_s};

    // Reserved words as names.
    QTest::newRow("ORDER BY GridCols.Order")
        << u"SELECT Name, Type FROM GridCols WHERE Grid='g1' ORDER BY GridCols.Order"_s
        << QStringList{u"ID|4"_s, u"Name|10"_s};
    // Option = 'K' selects one g1 row and the g2 row. The g2 row's empty Table text prints as "".
    QTest::newRow("Order, Option, Table, Index, Section as columns")
        << u"SELECT Order, Option, Table, Index, Section FROM GridCols WHERE Option = 'K' ORDER BY Grid"_s
        << QStringList{u"2|K|Materials|1|Data"_s, u"1|K|\"\"|0|Data"_s};
    QTest::newRow("bracketed reserved words") << u"SELECT [Name] FROM [GridCols] WHERE [Type] = 7"_s
                                              << QStringList{u"Density"_s};
    // The W row and node 'c' are filtered out; the two K rows come back by Order, 1 then 2.
    QTest::newRow("tree options ordered by TreeOpt.Order")
        << u"SELECT * FROM TreeOpt WHERE Parent = 'a' AND Node = 'b' AND Option = 'K' ORDER BY TreeOpt.Order"_s
        << QStringList{u"a|b|K|1"_s, u"a|b|K|2"_s};

    // True and False.
    QTest::newRow("= True") << u"SELECT ID FROM Materials WHERE Active = True ORDER BY ID"_s
                            << QStringList{u"1"_s, u"2"_s, u"5"_s};
    // Active is stored as False only for IDs 3 and 4.
    QTest::newRow("= False") << u"SELECT ID FROM Materials WHERE Active = False ORDER BY ID"_s
                             << QStringList{u"3"_s, u"4"_s};
    // A Yes/No column alone works as a condition; NOT gives the same rows as = False.
    QTest::newRow("boolean alone") << u"SELECT ID FROM Materials WHERE NOT Active ORDER BY ID"_s
                                   << QStringList{u"3"_s, u"4"_s};

    // Text comparison and order without regard to case.
    QTest::newRow("= ignores case") << u"SELECT ID FROM Materials WHERE Name = 'MATTONE'"_s << QStringList{u"1"_s};
    // 'm01' and 'a5' match M01 and A5 regardless of case.
    QTest::newRow("IN ignores case") << u"SELECT ID FROM Materials WHERE Code IN ('m01', 'a5') ORDER BY ID"_s
                                     << QStringList{u"1"_s, u"5"_s};
    // Without regard to case, only Acciaio and calcestruzzo sort before 'D'. In a case-sensitive
    // order, lowercase "calcestruzzo" would come after "D".
    QTest::newRow("< ignores case") << u"SELECT ID FROM Materials WHERE Name < 'D' ORDER BY ID"_s
                                    << QStringList{u"2"_s, u"5"_s};
    // A case-sensitive order would put "calcestruzzo" after every capitalised name.
    QTest::newRow("ORDER BY text ignores case")
        << u"SELECT Name FROM Materials ORDER BY Name"_s
        << QStringList{u"Acciaio"_s, u"calcestruzzo"_s, u"Lana di roccia"_s, u"Legno abete"_s, u"Mattone"_s};

    // Jet functions.
    QTest::newRow("IIf") << u"SELECT IIf(Active, 'si', 'no'), IIf(Price > 20, 'caro', 'economico') FROM Materials WHERE ID < 4 ORDER BY ID"_s
                         << QStringList{u"si|economico"_s, u"si|caro"_s, u"no|caro"_s};
    // ID 5's Price is Null, so Price > 20 is Null and IIf takes the false branch, 'b'.
    QTest::newRow("IIf with a Null condition is false") << u"SELECT IIf(Price > 20, 'a', 'b') FROM Materials WHERE ID = 5"_s
                                                        << QStringList{u"b"_s};
    // ID 2 has Null Notes and Price 95.25; ID 5 has both Null, so its Price becomes 0.
    QTest::newRow("Nz") << u"SELECT Nz(Notes, '-'), Nz(Price, 0) FROM Materials WHERE ID IN (2, 5) ORDER BY ID"_s
                        << QStringList{u"-|95.25"_s, u"-|0"_s};
    // With one argument Nz turns Null into empty text, which prints as "".
    QTest::newRow("Nz without a second argument") << u"SELECT Nz(Notes) FROM Materials WHERE ID = 5"_s
                                                  << QStringList{u"\"\""_s};
    QTest::newRow("UCase and LCase") << u"SELECT UCase(Name), LCase(Name) FROM Materials WHERE ID = 1"_s
                                     << QStringList{u"MATTONE|mattone"_s};
    QTest::newRow("UCase of Null") << u"SELECT UCase(Notes) FROM Materials WHERE ID = 5"_s << QStringList{u"Null"_s};
    // Mattone: Mid(Name, 2, 3) starts at the second character and gives "att"; Mid(Name, 5) runs
    // to the end, "one".
    QTest::newRow("Left, Right, Mid") << u"SELECT Left(Name, 3), Right(Name, 3), Mid(Name, 2, 3), Mid(Name, 5) FROM Materials WHERE ID = 1"_s
                                      << QStringList{u"Mat|one|att|one"_s};
    // Left past the end returns the whole "M01"; Mid from position 9 of a 3-character text gives
    // empty text.
    QTest::newRow("Left beyond the length") << u"SELECT Left(Code, 10), Mid(Code, 9) FROM Materials WHERE ID = 1"_s
                                            << QStringList{u"M01|\"\""_s};
    // "Lana di roccia" has 14 characters and its empty Notes has length 0; ID 5 gives 7 for
    // "Acciaio" and Null for Null Notes.
    QTest::newRow("Len") << u"SELECT Len(Name), Len(Notes) FROM Materials WHERE ID IN (4, 5) ORDER BY ID"_s
                         << QStringList{u"14|0"_s, u"7|Null"_s};
    // In "Lana di roccia", "roc" starts at position 9. Searching for 'a' from position 6 skips the
    // first two a's and finds the last one at 14.
    QTest::newRow("InStr ignores case") << u"SELECT InStr(Name, 'ROCC'), InStr(Name, 'x'), InStr(6, Name, 'a') FROM Materials WHERE ID = 4"_s
                                        << QStringList{u"9|0|14"_s};
    // The whole concatenation is one cell; its inner "|" characters are text, not cell separators.
    QTest::newRow("Trim, LTrim, RTrim") << u"SELECT '[' & Trim('  a b  ') & '|' & LTrim('  a ') & '|' & RTrim(' a  ') & ']' FROM Materials WHERE ID = 1"_s
                                        << QStringList{u"[a b|a | a]"_s};
    // Val stops at the first character that is not part of a number ('kg'), gives 0 when none
    // leads, and skips blanks, so ' 3 4' reads 34.
    QTest::newRow("Val reads the leading number") << u"SELECT Val('12.5 kg'), Val('abc'), Val(' 3 4') FROM Materials WHERE ID = 1"_s
                                                  << QStringList{u"12.5|0|34"_s};
    // With the Italian locale, CStr writes 450.5 as "450,5".
    QTest::newRow("CStr uses the decimal comma") << u"SELECT CStr(Density), CStr(ID) FROM Materials WHERE ID = 3"_s
                                                 << QStringList{u"450,5|3"_s};
    // Halves go to the even neighbour: 2.5 to 2, 3.5 to 4, -2.5 to -2; the text '7' converts to 7.
    QTest::newRow("CLng and CInt round half to even")
        << u"SELECT CLng(2.5), CLng(3.5), CInt(-2.5), CInt('7') FROM Materials WHERE ID = 1"_s
        << QStringList{u"2|4|-2|7"_s};
    // '1,5' reads as 1.5, so times 2 gives 3; CDbl(1) / 2 gives 0.5.
    QTest::newRow("CDbl reads the locale's comma") << u"SELECT CDbl('1,5') * 2, CDbl(ID) / 2 FROM Materials WHERE ID = 1"_s
                                                   << QStringList{u"3|0.5"_s};
    // Int rounds down (-2.5 to -3) while Fix drops the fraction (-2.5 to -2).
    QTest::newRow("Int, Fix, Abs") << u"SELECT Int(-2.5), Fix(-2.5), Int(2.7), Abs(-3), Abs(Price) FROM Materials WHERE ID = 1"_s
                                   << QStringList{u"-3|-2|2|3|12.5"_s};
    QTest::newRow("Year, Month, Day") << u"SELECT Year(Added), Month(Added), Day(Added) FROM Materials WHERE ID = 1"_s
                                      << QStringList{u"2024|3|15"_s};
    QTest::newRow("Year of Null is Null") << u"SELECT Year(Added) FROM Materials WHERE ID = 5"_s << QStringList{u"Null"_s};
    QTest::newRow("Month in a condition") << u"SELECT ID FROM Materials WHERE Month(Added) = 12"_s << QStringList{u"3"_s};
    // Both come from the fixed clock; Date() drops the time.
    QTest::newRow("Now and Date from the clock") << u"SELECT Now(), Date() FROM Materials WHERE ID = 1"_s
                                                 << QStringList{u"2024-06-15 10:20:30|2024-06-15 00:00:00"_s};
    // No date is after 2024-06-15. Only ID 3 (2023) differs in year, and ID 5's Null year fails
    // the test.
    QTest::newRow("dates compared with Date()") << u"SELECT ID FROM Materials WHERE Added > Date() OR Year(Date()) - Year(Added) <> 0 ORDER BY ID"_s
                                                << QStringList{u"3"_s};
    // Month names follow the Italian locale.
    QTest::newRow("Format of a date") << u"SELECT Format(Added, 'dd/mm/yyyy'), Format(Added, 'd mmmm yyyy hh:nn') FROM Materials WHERE ID = 1"_s
                                      << QStringList{u"15/03/2024|15 marzo 2024 10:30"_s};
    // The Italian locale writes 95.25 as "95,25" and 2400 with a point for thousands.
    QTest::newRow("Format of numbers") << u"SELECT Format(Price, '0.00'), Format(Density, '#,##0') FROM Materials WHERE ID = 2"_s
                                       << QStringList{u"95,25|2.400"_s};
    // Name lengths are Mattone 7, Acciaio 7, Legno abete 11, calcestruzzo 12, Lana di roccia 14.
    // The tie at 7 is broken by ID (1 before 5), and ID 3's Null Code becomes '?'.
    QTest::newRow("functions nested and in ORDER BY") << u"SELECT UCase(Left(Nz(Code, '?'), 1)) FROM Materials ORDER BY Len(Name), ID"_s
                                                      << QStringList{u"M"_s, u"A"_s, u"?"_s, u"C"_s, u"L"_s};

    // Joins.
    QTest::newRow("two tables in FROM, one field name in both")
        << u"SELECT * FROM Tree, Node WHERE Node.Node = Tree.Node AND Tree.Parent = 'root' ORDER BY Node.Node"_s
        << QStringList{u"root|n1|n1|g1|Grid"_s, u"root|n2|n2|none|Tree"_s};
    // The match on 'g1' brings in Grid's two columns after Node's three.
    QTest::newRow("LEFT JOIN with a match")
        << u"SELECT * FROM Node LEFT JOIN Grid ON Node.ObjName=Grid.Grid WHERE Node.Node = 'n1'"_s
        << QStringList{u"n1|g1|Grid|g1|Materials"_s};
    // 'none' names no Grid row, so both Grid columns are Null.
    QTest::newRow("LEFT JOIN without a match gives Null")
        << u"SELECT * FROM Node LEFT JOIN Grid ON Node.ObjName=Grid.Grid WHERE Node.Node = 'n2'"_s
        << QStringList{u"n2|none|Tree|Null|Null"_s};
    // Node n2 drops out because its ObjName 'none' matches no Grid row.
    QTest::newRow("INNER JOIN in parentheses")
        << u"SELECT Tree.Node, Grid.Source FROM (Tree INNER JOIN Node ON Tree.Node = Node.Node) INNER JOIN Grid ON Node.ObjName = Grid.Grid ORDER BY Tree.Node"_s
        << QStringList{u"n1|Materials"_s, u"n3|Layers"_s};

    // Report templates.
    QTest::newRow("report section with blanks after AND")
        << u"SELECT Caption FROM Report WHERE Report='k' AND   Section='Data' ORDER BY OrderBy"_s
        << QStringList{u"first"_s, u"second"_s};
    // The literal's trailing zeros do not change its value, so it equals the stored 3.14159.
    QTest::newRow("numbers written with trailing zeros")
        << u"SELECT Density FROM Materials WHERE Density = 3.1415900"_s << QStringList{u"3.14159"_s};
}

// A listed server case must throw its error and skips the comparison. Any other lx::Error fails
// the row with its number and description.
void tst_Dialect::queries()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, rows);
    if (servedDifferently([&] { (void)rowsOf(m_db, sql); }))
        return;
    QStringList actual;
    try {
        actual = rowsOf(m_db, sql);
    } catch (const lx::Error &e) {
        // QFAIL returns from the test function, so the comparison is not reached.
        QFAIL(qPrintable(QStringLiteral("error %1: %2").arg(e.Number()).arg(e.Description())));
    }
    QCOMPARE(actual, rows);
}

// Each row runs an action statement, checks RecordsAffected, then runs a check query and compares
// its rows.
void tst_Dialect::actions_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("affected");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QStringList>("rows");

    // Report 'k' has three rows; only 'x' remains.
    QTest::newRow("DELETE * FROM")
        << u"DELETE * FROM Report WHERE Report='k'"_s << 3 << u"SELECT Report FROM Report"_s << QStringList{u"x"_s};
    // ID 3 is before 2024 and ID 5 has a Null date, so two rows go.
    QTest::newRow("DELETE t.* FROM with a date condition")
        << u"DELETE Materials.* FROM Materials WHERE Added < #1/1/2024# OR Added IS NULL"_s << 2
        << u"SELECT ID FROM Materials ORDER BY ID"_s << QStringList{u"1"_s, u"2"_s, u"4"_s};
    // The g1 rows become Order 12 "Name_x" and 11 "ID_x"; the g2 row keeps Order 1, so it sorts
    // first.
    QTest::newRow("UPDATE with & and a reserved word")
        << u"UPDATE GridCols SET Name = Name & '_x', Order = Order + 10 WHERE Grid = 'g1'"_s << 2
        << u"SELECT Name, Order FROM GridCols ORDER BY GridCols.Order"_s
        << QStringList{u"Density|1"_s, u"ID_x|11"_s, u"Name_x|12"_s};
    // 8:00 AM is stored as 08:00:00; True reads back as True.
    QTest::newRow("UPDATE with a date literal and True")
        << u"UPDATE Materials SET Added = #6/1/2024 8:00 AM#, Active = True WHERE ID = 3"_s << 1
        << u"SELECT Added, Active FROM Materials WHERE ID = 3"_s << QStringList{u"2024-06-01 08:00:00|True"_s};
    // No name starts with 'zz', so no row is affected and none has Price 1.
    QTest::newRow("UPDATE matching no row") << u"UPDATE Materials SET Price = 1 WHERE Name LIKE 'zz*'"_s << 0
                                            << u"SELECT Count(*) FROM Materials WHERE Price = 1"_s << QStringList{u"0"_s};
    // The non-Null Codes sort A5, C02, L4, M01, so TOP 2 inserts A5 and C02. NOT LIKE 'g#' hides
    // the Grid rows g1 and g2.
    QTest::newRow("INSERT INTO ... SELECT TOP n")
        << u"INSERT INTO Grid (Grid, Source) SELECT TOP 2 Code, Name FROM Materials WHERE Code IS NOT NULL ORDER BY Code"_s << 2
        << u"SELECT Grid, Source FROM Grid WHERE Grid NOT LIKE 'g#' ORDER BY Grid"_s
        << QStringList{u"A5|Acciaio"_s, u"C02|calcestruzzo"_s};
    // Covers CR LF between items, '' inside a literal, the trailing-point number 12345679., 1
    // stored in a Yes/No column and a lowercase null. The new row takes counter value 6.
    QTest::newRow("INSERT with CR LF separators and the library's literals")
        << u"INSERT INTO Materials (Name,\r\nPrice,\r\nDensity,\r\nAdded,\r\nActive,\r\nNotes)"
           " VALUES ('l''aria',\r\n12345679.,\r\n0.0010000000,\r\n#12/31/2024 23:59:59#,\r\n1,\r\nnull)"_s
        << 1 << u"SELECT Name, Price, Density, Added, Active, Notes FROM Materials WHERE ID = 6"_s
        << QStringList{u"l'aria|12345679.0000|0.001|2024-12-31 23:59:59|True|Null"_s};
    // Name = 'MATTONE' matches ID 1 regardless of case, and the date literal is month first:
    // January 5.
    QTest::newRow("UPDATE with CR LF separators")
        << u"UPDATE Materials SET Price=2.5000000,\r\nNotes='it''s',\r\nAdded=#01/05/2024 00:00:00# WHERE Name='MATTONE'"_s
        << 1 << u"SELECT Price, Notes, Added FROM Materials WHERE ID = 1"_s
        << QStringList{u"2.5000|it's|2024-01-05 00:00:00"_s};
    // DDL affects no rows, and the existing rows take the column's default 'std'.
    QTest::newRow("ALTER TABLE ADD COLUMN with a default")
        << u"ALTER TABLE Grid ADD COLUMN Kind TEXT(10) DEFAULT 'std'"_s << 0
        << u"SELECT Grid, Kind FROM Grid ORDER BY Grid"_s << QStringList{u"g1|std"_s, u"g2|std"_s};
}

// Execute's lx::Error is not caught here, so an error fails the row with the test framework's
// report.
void tst_Dialect::actions()
{
    QFETCH(QString, sql);
    QFETCH(int, affected);
    QFETCH(QString, check);
    QFETCH(QStringList, rows);
    // On a listed server case Execute must throw the listed error, and the count and rows are not
    // checked.
    if (servedDifferently([&] { m_db->Execute(sql); }))
        return;
    m_db->Execute(sql);
    QCOMPARE(m_db->RecordsAffected(), affected);
    QCOMPARE(rowsOf(m_db, check), rows);
}

// Fields with the same name in two tables are told apart by their table.
void tst_Dialect::joinFieldNames()
{
    // The one shared field name, Node, is qualified by its table; every other field keeps its
    // plain name.
    auto rs = m_db->OpenRecordset(u"SELECT * FROM Tree, Node WHERE Node.Node = Tree.Node AND Tree.Parent = 'root' ORDER BY Node.Node"_s);
    QStringList names;
    for (int f = 0; f < rs->FieldCount(); ++f)
        names << rs->Fields(f).Name();
    QCOMPARE(names, (QStringList{u"Parent"_s, u"Tree.Node"_s, u"Node.Node"_s, u"ObjName"_s, u"ObjType"_s}));
    // Lookup by name ignores case: "tree.node" finds position 1.
    QCOMPARE(rs->Fields(u"tree.node"_s).OrdinalPosition(), 1);
    QCOMPARE(rs->Fields(u"Node.Node"_s).OrdinalPosition(), 2);
    // A plain name found in one table only needs no table.
    QCOMPARE(rs->Fields(u"ObjName"_s).Value().toString(), u"g1"_s);
    // A plain "Node" fits both tables, so the lookup throws.
    QVERIFY_THROWS_EXCEPTION(lx::Error, (void)rs->Fields(u"Node"_s));

    // Names that differ only in case are the same name.
    auto mixed = m_db->OpenRecordset(u"SELECT Tree.node, Node.NODE FROM Tree, Node WHERE Node.Node = Tree.Node ORDER BY Tree.Node"_s);
    // Only the lowered names are compared, so the case in which they come back is not fixed.
    QCOMPARE(mixed->Fields(0).Name().toLower(), u"tree.node"_s);
    QCOMPARE(mixed->Fields(1).Name().toLower(), u"node.node"_s);
    // Qualified names ignore case on both parts.
    QCOMPARE(mixed->Fields(u"NODE.node"_s).OrdinalPosition(), 1);

    auto left = m_db->OpenRecordset(u"SELECT * FROM Node LEFT JOIN Grid ON Node.ObjName=Grid.Grid WHERE Node.Node = 'n3'"_s);
    // No other table in this join has a Node, Source or Grid field, so plain names resolve.
    QCOMPARE(left->Fields(u"Node"_s).Value().toString(), u"n3"_s);
    QCOMPARE(left->Fields(u"Source"_s).Value().toString(), u"Layers"_s);
    QCOMPARE(left->Fields(u"Grid"_s).Value().toString(), u"g2"_s);
}

// Expressions without a name are called Expr1000, Expr1001, ... by position; aliases are kept.
void tst_Dialect::computedFieldNames()
{
    // Fields without an alias are numbered 1000 plus their position: Name & '!' is at position 1,
    // so Expr1001.
    auto rs = m_db->OpenRecordset(u"SELECT ID, Name & '!', Count(*), Year(Added) AS Anno FROM Materials WHERE ID = 1 GROUP BY ID, Name, Added"_s);
    QStringList names;
    for (int f = 0; f < rs->FieldCount(); ++f)
        names << rs->Fields(f).Name();
    // ID keeps its column name and the alias Anno is kept; only the two unnamed expressions are
    // numbered.
    QCOMPARE(names, (QStringList{u"ID"_s, u"Expr1001"_s, u"Expr1002"_s, u"Anno"_s}));
    // Year returns a 32-bit integer, so the comparison is with Variant(std::int32_t{2024}).
    QCOMPARE(rs->Fields(u"Anno"_s).Value(), lx::Variant(std::int32_t{2024}));

    // An alias is the name even when it holds blanks; an expression with blanks is not.
    auto spaced = m_db->OpenRecordset(u"SELECT Name & '!' AS [Nome completo], Price AS [Prezzo unitario], NOT Active, "
                                      "Name AS Nome FROM Materials"_s);
    names.clear();
    for (int f = 0; f < spaced->FieldCount(); ++f)
        names << spaced->Fields(f).Name();
    // NOT Active has no alias and sits at position 2, so it is Expr1002.
    QCOMPARE(names, (QStringList{u"Nome completo"_s, u"Prezzo unitario"_s, u"Expr1002"_s, u"Nome"_s}));
}

// Dates are stored as ISO text in date columns, whatever way they arrive.
void tst_Dialect::storedDates()
{
    // Now() comes from the fixed clock, 2024-06-15 10:20:30; the second row is one day earlier.
    m_db->Execute(u"INSERT INTO Materials (Name, Added) VALUES ('oggi', Now())"_s);
    m_db->Execute(u"INSERT INTO Materials (Name, Added) VALUES ('ieri', #6/14/2024 10:20:30#)"_s);
    // Every fixture date is earlier than June 14 or Null, so only the two new rows pass, in date
    // order.
    QCOMPARE(rowsOf(m_db, u"SELECT Name FROM Materials WHERE Added >= #6/14/2024# ORDER BY Added"_s),
             (QStringList{u"ieri"_s, u"oggi"_s}));
    // CStr writes the stored date day first, in the Italian form.
    QCOMPARE(rowsOf(m_db, u"SELECT CStr(Added) FROM Materials WHERE Name = 'oggi'"_s),
             (QStringList{u"15/06/2024 10:20:30"_s}));
}

// Each row gives the error number and a word that the error's description must contain.
void tst_Dialect::unknownNames_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::newRow("unknown function") << u"SELECT Foo(ID) FROM Materials"_s << 3085 << u"Foo"_s;
    // The expected word is lowercase; the check ignores case.
    QTest::newRow("Jet function with too many arguments") << u"SELECT UCase(Name, 1) FROM Materials"_s << 3075 << u"ucase"_s;
    QTest::newRow("unknown column") << u"SELECT Nope FROM Materials"_s << 3061 << u"Nope"_s;
    QTest::newRow("unknown qualified column") << u"SELECT * FROM GridCols ORDER BY GridCols.Ordine"_s << 3061 << u"Ordine"_s;
    QTest::newRow("unknown table") << u"SELECT * FROM Nope"_s << 3078 << u"Nope"_s;
    QTest::newRow("syntax error from SQLite") << u"SELECT FROM WHERE"_s << 3075 << u"syntax error"_s;
    QTest::newRow("syntax error in INSERT") << u"INSERT INTO Grid VALUES (1 2)"_s << 3134 << u"syntax error"_s;
}

void tst_Dialect::unknownNames()
{
    QFETCH(QString, sql);
    QFETCH(int, number);
    QFETCH(QString, name);
    try {
        (void)rowsOf(m_db, sql);
        // Reached only when nothing threw.
        QFAIL("no error");
    } catch (const lx::Error &e) {
        QCOMPARE(e.Number(), number);
        // The description is passed as the failure message, so a mismatch shows the actual text.
        QVERIFY2(e.Description().contains(name, Qt::CaseInsensitive), qPrintable(e.Description()));
        // The same error must also be the last entry in the engine's Errors collection.
        QCOMPARE(Engine::instance().Errors().back().Number, number);
    }
}

// Statements run on table T: a query gives its rows; an action statement runs and the check
// query gives the rows after it. A statement that must fail gives its error number and leaves
// the table as it was (the check query then shows the fixture's rows).
void tst_Dialect::meaning_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QStringList>("rows");
    // Queries compare their own rows, so their rows use this empty check.
    const QString none;

    // Signs and slashes never join into comments.
    QTest::newRow("a--7 subtracts minus seven") << u"UPDATE T SET s = 'y', a = a--7 WHERE id = 1"_s << 0 << TAll
                                               << tRowsWith(1, u"1|y|17|7.5|2024-01-10 00:00:00|True"_s);
    // 2--3 is 2 minus -3, which is 5. T has no id 5, so nothing is deleted.
    QTest::newRow("2--3 is five") << u"DELETE FROM T WHERE id = 2--3"_s << 0 << TAll << TRows;
    // Blanks between the signs give the same 10 + 7 = 17 as a--7.
    QTest::newRow("a - - 7 with blanks") << u"UPDATE T SET a = a - - 7 WHERE id = 1"_s << 0 << TAll
                                         << tRowsWith(1, u"1|x|17|7.5|2024-01-10 00:00:00|True"_s);
    // / followed by * is an error, not the start of a comment, and nothing changes.
    QTest::newRow("/* is no comment") << u"UPDATE T SET a = a/*2 WHERE id = 1"_s << 3144 << TAll << TRows;
    QTest::newRow("unclosed comment") << u"DELETE FROM T /* WHERE id = 1"_s << 3075 << TAll << TRows;
    // -- is not a comment, so a trailing -- is an error.
    QTest::newRow("trailing --") << u"DELETE FROM T WHERE id = 1 --"_s << 3075 << TAll << TRows;
    // If -- began a comment the condition would shrink to id = 3 and delete a row; instead the
    // statement fails and T is unchanged.
    QTest::newRow("-- before the condition") << u"DELETE FROM T WHERE id = 3 -- AND s = 'zzz'"_s << 3075 << TAll << TRows;

    // Unknown names are errors, bracketed or not.
    QTest::newRow("misspelled bracketed name in DELETE") << u"DELETE FROM T WHERE [Stato] <> 'chiuso'"_s << 3061 << TAll << TRows;
    QTest::newRow("misspelled bracketed name in UPDATE") << u"UPDATE T SET s = [nosuch] WHERE id = 1"_s << 3061 << TAll << TRows;
    QTest::newRow("misspelled bracketed name in SELECT") << u"SELECT [nosuch] FROM T"_s << 3061 << TAll << TRows;

    // A NUL character is an error wherever it is.
    QTest::newRow("NUL between conditions")
        << u"DELETE FROM T WHERE id > 0"_s + QChar(0) + u" AND s = 'zzz'"_s << 3075 << TAll << TRows;
    // The NUL is added as a QChar so that the QString keeps it inside the literal.
    QTest::newRow("NUL inside a literal")
        << u"UPDATE T SET s = 'a"_s + QChar(0) + u"b' WHERE id = 1"_s << 3144 << TAll << TRows;

    // Arithmetic as Jet does it.
    QTest::newRow("/ divides as floating point") << u"SELECT 7/2, a/4, x/2 FROM T WHERE id = 1"_s << 0 << none
                                                 << QStringList{u"3.5|2.5|3.75"_s};
    QTest::newRow("\\, Mod and ^") << u"SELECT 7\\2, -7\\2, 7.6\\2, 7 Mod 3, -7 Mod 3, 7.5 Mod 2, 2^10, 2^-1, -2^2 FROM T WHERE id = 1"_s
                                 << 0 << none << QStringList{u"3|-3|4|1|-1|0|1024|0.5|-4"_s};
    QTest::newRow("operator precedence")
        << u"SELECT 1 + 2 * 3, (1 + 2) * 3, 10 - 4 - 3, 2 * 3 Mod 4, 7 \\ 2 * 2, 1 + 2 & 3, a Mod(7) FROM T WHERE id = 1"_s << 0 << none
        << QStringList{u"7|9|3|2|1|33|3"_s};
    // Even row 1, which divides before the others, must be left unchanged.
    QTest::newRow("division by zero changes no row") << u"UPDATE T SET a = a / 0 WHERE id >= 1"_s << 11 << TAll << TRows;
    // Row 2 has x = 0. The whole statement fails, so row 1 keeps 7.5 too.
    QTest::newRow("division by a zero column changes no row") << u"UPDATE T SET x = 1 / x"_s << 11 << TAll << TRows;
    QTest::newRow("Mod 0") << u"UPDATE T SET a = a Mod 0"_s << 11 << TAll << TRows;
    QTest::newRow("integer division by zero") << u"SELECT 1 \\ 0 FROM T"_s << 11 << TAll << TRows;
    // + joins two texts ('3' + '4' is 34) but adds when one side is a number (1 + '2' is 3); any
    // Null makes the result Null.
    QTest::newRow("+ joins texts, Null propagates")
        << u"SELECT 'a' + 'b', s + Null, 1 + '2', '3' + '4', a + 1 FROM T WHERE id = 1"_s << 0 << none
        << QStringList{u"ab|Null|3|34|11"_s};
    // Only row 2 changes, 'y' to 'y!'.
    QTest::newRow("+ on a text column") << u"UPDATE T SET s = s + '!' WHERE id = 2"_s << 0 << TAll
                                        << tRowsWith(2, u"2|y!|20|0|2024-06-01 12:00:00|False"_s);

    // True is -1 and a Yes/No column keeps any non-zero value as -1.
    QTest::newRow("True, False, Yes, No") << u"SELECT True, False, Yes, No, CInt(yn) FROM T WHERE id = 1"_s << 0 << none
                                          << QStringList{u"-1|0|-1|0|-1"_s};
    // Row 3 stores 5, which counts as True.
    QTest::newRow("= True") << u"SELECT id FROM T WHERE yn = True ORDER BY id"_s << 0 << none << QStringList{u"1"_s, u"3"_s};
    QTest::newRow("= -1") << u"SELECT id FROM T WHERE yn = -1 ORDER BY id"_s << 0 << none << QStringList{u"1"_s, u"3"_s};
    QTest::newRow("<> 0") << u"SELECT id FROM T WHERE yn <> 0 ORDER BY id"_s << 0 << none << QStringList{u"1"_s, u"3"_s};
    // The stored 5 reads back as -1 through CInt and as True by itself.
    QTest::newRow("stored 5 reads -1") << u"SELECT CInt(yn), yn FROM T WHERE id = 3"_s << 0 << none << QStringList{u"-1|True"_s};
    // After the update, row 2 also stores -1.
    QTest::newRow("UPDATE to 1 stores -1") << u"UPDATE T SET yn = 1 WHERE id = 2"_s << 0
                                           << u"SELECT id FROM T WHERE yn = -1 ORDER BY id"_s
                                           << QStringList{u"1"_s, u"2"_s, u"3"_s};
    // The new row 4 stores -1 for 7.
    QTest::newRow("INSERT of 7 stores -1") << u"INSERT INTO T (id, yn) VALUES (4, 7)"_s << 0
                                           << u"SELECT CInt(yn) FROM T WHERE id = 4"_s << QStringList{u"-1"_s};

    // Text comparisons ignore case on expressions as on columns.
    QTest::newRow("Left(...) = 'q'") << u"SELECT id FROM T WHERE Left(s, 1) = 'q'"_s << 0 << none << QStringList{u"3"_s};
    // UCase gives 'Q4101', equal to 'q4101' without regard to case.
    QTest::newRow("UCase(...) = lower case") << u"SELECT id FROM T WHERE UCase(s) = 'q4101'"_s << 0 << none << QStringList{u"3"_s};
    QTest::newRow("s & '' = lower case") << u"SELECT id FROM T WHERE s & '' = 'q4101'"_s << 0 << none << QStringList{u"3"_s};
    QTest::newRow("literal on the left") << u"SELECT id FROM T WHERE 'q4101' = LCase(s)"_s << 0 << none << QStringList{u"3"_s};
    QTest::newRow("expression IN a list") << u"SELECT id FROM T WHERE UCase(s) IN ('q4101', 'x') ORDER BY id"_s << 0 << none
                                          << QStringList{u"1"_s, u"3"_s};
    // Row 3 equals 'Q4101' and is left out; rows 1 and 2 differ.
    QTest::newRow("expression <> literal") << u"SELECT id FROM T WHERE s & '' <> 'Q4101' ORDER BY id"_s << 0 << none
                                           << QStringList{u"1"_s, u"2"_s};
    // The & makes the sort key an expression, and it still ignores case.
    QTest::newRow("ORDER BY an expression ignores case")
        << u"SELECT Name FROM Materials ORDER BY Name & ''"_s << 0 << none
        << QStringList{u"Acciaio"_s, u"calcestruzzo"_s, u"Lana di roccia"_s, u"Legno abete"_s, u"Mattone"_s};

    // Dates: arithmetic on days, comparisons, and the date functions (today is 15 June 2024).
    QTest::newRow("d > Date() - 30") << u"SELECT id FROM T WHERE d > Date() - 30"_s << 0 << none << QStringList{u"2"_s};
    // Now() - 100 is 2024-03-07 10:20:30. Only row 1 (January 10) is earlier, and row 3's Null
    // fails.
    QTest::newRow("d < Now() - 100") << u"SELECT id FROM T WHERE d < Now() - 100"_s << 0 << none << QStringList{u"1"_s};
    // Whole numbers add days; subtracting two dates gives days (9 and -9); Date() - 30 is May 16.
    QTest::newRow("date arithmetic")
        << u"SELECT d + 1, d - 1, d - #1/1/2024#, #1/1/2024# - d, Date() - 30, 1 + d FROM T WHERE id = 1"_s << 0 << none
        << QStringList{u"2024-01-11 00:00:00|2024-01-09 00:00:00|9|-9|2024-05-16 00:00:00|2024-01-11 00:00:00"_s};
    // Only row 2 (June 1) lies between the literals; row 3 is Null.
    QTest::newRow("date against literals") << u"SELECT id FROM T WHERE d > #3/1/2024# AND d < #12/31/2024#"_s << 0 << none
                                           << QStringList{u"2"_s};
    // Both dates lie before 2024-06-15 00:00, the value of Date().
    QTest::newRow("date BETWEEN a literal and Date()") << u"SELECT id FROM T WHERE d BETWEEN #1/1/2024# AND Date() ORDER BY id"_s
                                                     << 0 << none << QStringList{u"1"_s, u"2"_s};
    // Only January 10 is earlier than another date; row 3's Null never compares.
    QTest::newRow("date against a date") << u"SELECT a.id FROM T AS a, T AS b WHERE a.d < b.d"_s << 0 << none
                                         << QStringList{u"1"_s};
    // 1.5 days moves 2024-01-10 00:00 to 2024-01-11 12:00.
    QTest::newRow("UPDATE d = d + 1.5") << u"UPDATE T SET d = d + 1.5 WHERE id = 1"_s << 0 << TAll
                                        << tRowsWith(1, u"1|x|10|7.5|2024-01-11 12:00:00|True"_s);
    // A month after January 31 clamps to February 29. A year before February 29, 2024 clamps to
    // February 28, 2023. 36 hours gives January 11 at 12:00, and a quarter gives April 10.
    QTest::newRow("DateAdd")
        << u"SELECT DateAdd('m', 1, #1/31/2024#), DateAdd('yyyy', -1, #2/29/2024#), DateAdd('d', 10, d), DateAdd('h', 36, d), "
           "DateAdd('ww', 2, d), DateAdd('q', 1, d), DateAdd('n', -1, d) FROM T WHERE id = 1"_s << 0 << none
        << QStringList{u"2024-02-29 00:00:00|2023-02-28 00:00:00|2024-01-20 00:00:00|2024-01-11 12:00:00|2024-01-24 00:00:00|"
                       "2024-04-10 00:00:00|2024-01-09 23:59:00"_s};
    // January 10 to June 15 is 21+29+31+30+31+15 = 157 days and 5 month boundaries. One year
    // boundary separates the two dates, and 23:00 to 01:00 is 2 hours. June 1 and June 15, 2024
    // are 14 days apart: 2 by 'ww' and by 'w'.
    QTest::newRow("DateDiff")
        << u"SELECT DateDiff('d', d, Date()), DateDiff('m', d, Date()), DateDiff('yyyy', #12/31/2023#, #1/1/2024#), "
           "DateDiff('h', #1/1/2024 23:00#, #1/2/2024 01:00#), DateDiff('ww', #6/1/2024#, #6/15/2024#), "
           "DateDiff('w', #6/1/2024#, #6/15/2024#), DateDiff('d', Date(), d) FROM T WHERE id = 1"_s << 0 << none
        << QStringList{u"157|5|1|2|2|2|-157"_s};
    // Row 2 is 2024-06-01 12:00: day 31+29+31+30+31+1 = 153, a Saturday (7 with Sunday first), in
    // quarter 2. Adding 90 minutes gives 13:30, hour 13.
    QTest::newRow("DatePart")
        << u"SELECT DatePart('yyyy', d), DatePart('q', d), DatePart('y', d), DatePart('w', d), DatePart('ww', d), "
           "DatePart('ww', d, 2, 2), DatePart('h', DateAdd('n', 90, d)) FROM T WHERE id = 2"_s << 0 << none
        << QStringList{u"2024|2|153|7|22|22|13"_s};
    // Month 14 of 2024 rolls to February 2025, and day 0 of March is February 29. The date text is
    // read day first, as the locale sets. TimeSerial counts from 1899-12-30, so 25 hours lands on
    // the 31st at 01:00. June 15, 2024 is a Saturday: 7 counting from Sunday, 6 from Monday.
    QTest::newRow("DateSerial, DateValue, TimeSerial, Weekday")
        << u"SELECT DateSerial(2024, 14, 1), DateSerial(2024, 3, 0), DateValue('15/06/2024 10:00'), TimeSerial(25, 0, 0), "
           "TimeSerial(10, 30, 0), Weekday(#6/15/2024#), Weekday(#6/15/2024#, 2) FROM T WHERE id = 1"_s << 0 << none
        << QStringList{u"2025-02-01 00:00:00|2024-02-29 00:00:00|2024-06-15 00:00:00|1899-12-31 01:00:00|1899-12-30 10:30:00|7|6"_s};
    // 200 days before 2024-06-15 is in 2023. January 10 plus 31 days is February 10, and DateAdd
    // of one day gives day 11.
    QTest::newRow("Year, Month, Day of computed dates")
        << u"SELECT Year(Date() - 200), Month(d + 31), Day(DateAdd('d', 1, d)) FROM T WHERE id = 1"_s << 0 << none
        << QStringList{u"2023|2|11"_s};
    // Row 1 is 157 days back, row 2 only 14, and row 3 is Null.
    QTest::newRow("DateDiff in a condition") << u"SELECT id FROM T WHERE DateDiff('d', d, Date()) > 30"_s << 0 << none
                                             << QStringList{u"1"_s};
    // 'x' is no interval, so the call errors for the listed number.
    QTest::newRow("unknown DateAdd interval") << u"SELECT DateAdd('x', 1, d) FROM T"_s << 5 << TAll << TRows;

    // Literals.
    QTest::newRow("hex and octal literals, Chr")
        << u"SELECT &H10, &hff, &HFFFF, &HFFFF&, &O17, &H7FFFFFFF, Chr(65) & Chr(128) & Chr(224) FROM T WHERE id = 1"_s << 0 << none
        << QStringList{u"16|255|-1|65535|15|2147483647|A\u20ac\u00e0"_s};
    // Codes up to 255 map to characters (the row above expects Chr(128) as € and Chr(224) as à);
    // 256 errors.
    QTest::newRow("Chr beyond 255") << u"SELECT Chr(256) FROM T"_s << 5 << TAll << TRows;
    // The SINGLE column f holds 0.8, which cellText prints with 7 digits.
    QTest::newRow("single precision") << u"SELECT f FROM T WHERE id = 1"_s << 0 << none << QStringList{u"0.8"_s};

    // Limits instead of crashes and hangs.
    QTest::newRow("deep nesting") << u"SELECT "_s + QString(10000, u'(') + u"1"_s + QString(10000, u')') + u" FROM T"_s
                                  << 3075 << TAll << TRows;
    // 5000 parentheses in a WHERE must fail with no row deleted.
    QTest::newRow("deep nesting in DELETE") << u"DELETE FROM T WHERE id = "_s + QString(5000, u'(') + u"1"_s + QString(5000, u')')
                                            << 3075 << TAll << TRows;
    // 10000 unary minus signs must end in an error, not a result.
    QTest::newRow("many signs") << u"SELECT "_s + QString(10000, u'-') + u"1 FROM T"_s << 3075 << TAll << TRows;
    // Only 'q*' matches (row 3's Q4101, regardless of case); the 900 extra terms 'z0*' to 'z899*'
    // match nothing.
    QString likes;
    // SQLite takes up to 1000 levels of expression: 900 OR terms.
    for (int i = 0; i < 900; ++i)
        likes += QStringLiteral(" OR s LIKE 'z%1*'").arg(i);
    QTest::newRow("thousands of LIKE terms") << u"SELECT id FROM T WHERE s LIKE 'q*'"_s + likes << 0 << none << QStringList{u"3"_s};
    // Space(2147483647) must fail with the listed error.
    QTest::newRow("huge Space") << u"SELECT Space(2147483647) FROM T"_s << 3035 << TAll << TRows;
    // Two 60,000,000-blank texts joined must fail with the same error as the huge Space.
    QTest::newRow("text beyond the limit") << u"SELECT Len(Space(60000000) & Space(60000000)) FROM T"_s << 3035 << TAll << TRows;
    QTest::newRow("Space within the limit") << u"SELECT Len(Space(5)) FROM T WHERE id = 1"_s << 0 << none << QStringList{u"5"_s};
}

// Rows with a non-zero error must throw it and leave the check query's rows. Other rows either
// return rows or run and are checked.
void tst_Dialect::meaning()
{
    QFETCH(QString, sql);
    QFETCH(int, error);
    QFETCH(QString, check);
    QFETCH(QStringList, rows);
    // Whether the SQL is a SELECT decides between reading rows and calling Execute.
    const bool query = lx::db::statementKind(sql) == lx::db::StatementKind::Select;
    if (servedDifferently([&] {
            if (query)
                (void)rowsOf(m_db, sql);
            else
                m_db->Execute(sql);
        })) {
        // A case served differently fails on the server, and T must still hold the fixture's rows.
        QCOMPARE(rowsOf(m_db, TAll), TRows);  // a failed statement changed nothing
        return;
    }
    if (error != 0) {
        try {
            if (query)
                (void)rowsOf(m_db, sql);
            else
                m_db->Execute(sql);
            QFAIL("no error");
        } catch (const lx::Error &e) {
            // QVERIFY2 is used so that a wrong number reports the error's description too.
            QVERIFY2(e.Number() == error, qPrintable(QStringLiteral("%1: %2").arg(e.Number()).arg(e.Description())));
            // The engine's Errors collection must end with the same number.
            QCOMPARE(Engine::instance().Errors().back().Number, error);
        }
        // Each failing row pairs TAll with TRows, so this shows that the failed statement changed
        // nothing.
        QCOMPARE(rowsOf(m_db, check), rows);
        return;
    }
    try {
        // For a query the rows compared are its own, and check goes unused.
        if (query) {
            QCOMPARE(rowsOf(m_db, sql), rows);
            return;
        }
        m_db->Execute(sql);
        // The check query runs only after Execute has returned.
        QCOMPARE(rowsOf(m_db, check), rows);
    } catch (const lx::Error &e) {
        QFAIL(qPrintable(QStringLiteral("error %1: %2").arg(e.Number()).arg(e.Description())));
    }
}

// Builds main with a QCoreApplication; the test needs no GUI.
QTEST_GUILESS_MAIN(tst_Dialect)
#include "tst_dialect.moc"
