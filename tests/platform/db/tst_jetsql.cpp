// Tests of the Jet dialect translation (translateJet) and its error numbers, the field type codes
// of declared column types, the stored date text (as text and as the bytes rows are read from)
// and Jet LIKE patterns.
#include "platform/core/datetime.h"
#include "platform/core/error.h"
#include "platform/db/engine_p.h"
#include "platform/db/jetfunctions.h"
#include "platform/db/jetsql.h"

#include <QtTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(lx::date::Parts)

class tst_JetSql : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs each slot once per row that its matching _data slot adds, and QFETCH reads that
    // row's columns by the names given in addColumn.
    void translate_data();
    void translate();
    void translateErrors_data();
    void translateErrors();
    void statementKinds_data();
    void statementKinds();
    void fieldTypes_data();
    void fieldTypes();
    void columnTypesRoundTrip();
    void isoDateText_data();
    void isoDateText();
    void parseIsoDateTextRejects_data();
    void parseIsoDateTextRejects();
    void isoDateBytesReadAsText();
    void like_data();
    void like();
};

// Each row pairs a Jet statement with the exact SQLite text translateJet must return, so spacing,
// quoting and function spelling all have to match character for character.
void tst_JetSql::translate_data()
{
    QTest::addColumn<QString>("jet");
    QTest::addColumn<QString>("sqlite");

    // What the hosts send.
    QTest::newRow("grid columns ordered by GridCols.Order")
        << u"SELECT * FROM GridCols WHERE Grid='x' ORDER BY GridCols.Order"_s
        << u"SELECT * FROM GridCols WHERE Grid='x' ORDER BY GridCols.\"Order\""_s;
    // Option is left bare in the WHERE clause, but Order after the table qualifier is quoted. So a
    // name reached through a dot is quoted even when the same word stands bare elsewhere.
    QTest::newRow("tree options: Option as a name")
        << u"SELECT * FROM TreeOpt WHERE Parent = 'a' AND Node = 'b' AND Option = 'K' ORDER BY TreeOpt.Order"_s
        << u"SELECT * FROM TreeOpt WHERE Parent = 'a' AND Node = 'b' AND Option = 'K' ORDER BY TreeOpt.\"Order\""_s;
    QTest::newRow("two tables, qualified names quoted")
        << u"SELECT * FROM Tree, Node WHERE Node.Node = Tree.Node AND Tree.Parent = 'x' ORDER BY Node.Node"_s
        << u"SELECT * FROM Tree, Node WHERE Node.\"Node\" = Tree.\"Node\" AND Tree.\"Parent\" = 'x' ORDER BY Node.\"Node\""_s;
    QTest::newRow("left join stays a join")
        << u"SELECT * FROM Node LEFT JOIN Grid ON Node.ObjName=Grid.Grid WHERE Node.Node = 'x'"_s
        << u"SELECT * FROM Node LEFT JOIN Grid ON Node.\"ObjName\"=Grid.\"Grid\" WHERE Node.\"Node\" = 'x'"_s;
    // Both the bare star and the qualified T.* between DELETE and FROM are removed, because
    // SQLite's DELETE takes no column list.
    QTest::newRow("DELETE * FROM")
        << u"DELETE * FROM Report WHERE Report='x'"_s << u"DELETE FROM Report WHERE Report='x'"_s;
    QTest::newRow("DELETE t.* FROM") << u"DELETE T.* FROM T WHERE a=1"_s << u"DELETE FROM T WHERE a=1"_s;
    QTest::newRow("blanks inside the statement kept")
        << u"SELECT * FROM Report WHERE Report='k' AND   Section='Data' ORDER BY OrderBy"_s
        << u"SELECT * FROM Report WHERE Report='k' AND   Section='Data' ORDER BY OrderBy"_s;
    // The number keeps its trailing zeros (3.1415900), so numeric literals are copied as written
    // rather than reparsed.
    QTest::newRow("date literal with time, number kept as written")
        << u"INSERT INTO T (a, b) VALUES (#12/31/2024 23:59:59#, 3.1415900)"_s
        << u"INSERT INTO T (a, b) VALUES ('2024-12-31 23:59:59', 3.1415900)"_s;

    // Date literals: month first, year first, two-digit years, times alone, AM/PM.
    QTest::newRow("date literal month first")
        << u"SELECT * FROM T WHERE d > #1/2/2024#"_s << u"SELECT * FROM T WHERE d > '2024-01-02 00:00:00'"_s;
    QTest::newRow("date literal year first, minutes only")
        << u"SELECT * FROM T WHERE d < #2024-03-04 10:20#"_s << u"SELECT * FROM T WHERE d < '2024-03-04 10:20:00'"_s;
    // Two-digit years split at 30: 24 becomes 2024 and 30 becomes 1930, as this row and the next
    // show.
    QTest::newRow("date literal two-digit year below 30 is 20xx")
        << u"SELECT * FROM T WHERE d = #1/2/24#"_s << u"SELECT * FROM T WHERE d = '2024-01-02 00:00:00'"_s;
    QTest::newRow("date literal two-digit year from 30 is 19xx")
        << u"SELECT * FROM T WHERE d = #1/2/30#"_s << u"SELECT * FROM T WHERE d = '1930-01-02 00:00:00'"_s;
    QTest::newRow("date literal 29 February of a leap year")
        << u"SELECT * FROM T WHERE d = #2/29/2024#"_s << u"SELECT * FROM T WHERE d = '2024-02-29 00:00:00'"_s;
    // A literal with only a time takes the date 1899-12-30. PM adds twelve hours, so 3:30 PM
    // becomes 15:30:00.
    QTest::newRow("time literal alone is on day zero")
        << u"SELECT * FROM T WHERE d = #3:30 PM#"_s << u"SELECT * FROM T WHERE d = '1899-12-30 15:30:00'"_s;
    QTest::newRow("12 AM is midnight")
        << u"SELECT * FROM T WHERE d = #1/2/2024 12:00:00 AM#"_s << u"SELECT * FROM T WHERE d = '2024-01-02 00:00:00'"_s;
    QTest::newRow("date literals in BETWEEN")
        << u"SELECT a FROM T WHERE d BETWEEN #1/1/2024# AND #12/31/2024#"_s
        << u"SELECT a FROM T WHERE d BETWEEN '2024-01-01 00:00:00' AND '2024-12-31 00:00:00'"_s;

    // Strings and names.
    QTest::newRow("double-quoted string becomes single-quoted")
        << u"SELECT a FROM T WHERE a = \"x\"\"y'z\""_s << u"SELECT a FROM T WHERE a = 'x\"y''z'"_s;
    QTest::newRow("doubled quote kept") << u"SELECT 'it''s' FROM T"_s << u"SELECT 'it''s' FROM T"_s;
    QTest::newRow("bracketed names") << u"SELECT [Order], [Full Name] FROM [My Table]"_s
                                     << u"SELECT \"Order\", \"Full Name\" FROM \"My Table\""_s;
    QTest::newRow("back-quoted name") << u"SELECT `a b` FROM T"_s << u"SELECT \"a b\" FROM T"_s;
    // In a select list only Order, Table and Index are quoted, while Option, Section, Type and
    // Name stay bare. Compare the DDL row further down, where every column name is quoted.
    QTest::newRow("reserved words as column names")
        << u"SELECT Order, Option, Table, Index, Section, Type, Name FROM T"_s
        << u"SELECT \"Order\", Option, \"Table\", \"Index\", Section, Type, Name FROM T"_s;
    QTest::newRow("reserved words in an INSERT column list")
        << u"INSERT INTO GridCols (Grid, Order, Table, Index) VALUES ('a', 1, 't', 2)"_s
        << u"INSERT INTO GridCols (Grid, \"Order\", \"Table\", \"Index\") VALUES ('a', 1, 't', 2)"_s;
    QTest::newRow("reserved word in UPDATE SET")
        << u"UPDATE GridCols SET Order = 3 WHERE Grid = 'x'"_s << u"UPDATE GridCols SET \"Order\" = 3 WHERE Grid = 'x'"_s;
    QTest::newRow("ORDER BY Order") << u"SELECT a FROM T ORDER BY Order DESC"_s
                                    << u"SELECT a FROM T ORDER BY \"Order\" DESC"_s;
    // Limit and Default are quoted too, so the words that need quoting include ones that are
    // keywords only on the SQLite side.
    QTest::newRow("SQLite-only keyword as a name") << u"SELECT Limit, Default FROM T"_s
                                                   << u"SELECT \"Limit\", \"Default\" FROM T"_s;
    // Format is rewritten as jet_format when it is a call, but after INSERT INTO it stays as
    // written because it names a table.
    QTest::newRow("function name as an INSERT table is a table")
        << u"INSERT INTO Format (a) VALUES (1)"_s << u"INSERT INTO Format (a) VALUES (1)"_s;

    // Operators and words.
    QTest::newRow("& becomes jet_cat") << u"SELECT a & ' ' & b AS c FROM T"_s
                                       << u"SELECT jet_cat(a, ' ', b) AS c FROM T"_s;
    // The + becomes jet_add and the & is applied to its result: jet_cat(jet_add(a, 1), b).
    // Arithmetic therefore binds tighter than concatenation.
    QTest::newRow("& binds looser than +") << u"SELECT a + 1 & b FROM T"_s << u"SELECT jet_cat(jet_add(a, 1), b) FROM T"_s;
    // A comparison whose left side is a jet_cat call gets COLLATE NOCASE. The HAVING row below
    // shows the same for Sum(a) before >.
    QTest::newRow("& before a comparison compares without case") << u"SELECT a FROM T WHERE a & 'x' = 'yx'"_s
                                           << u"SELECT a FROM T WHERE jet_cat(a, 'x') COLLATE NOCASE = 'yx'"_s;
    // Jet's wildcards ('*', '?', '#') are passed unchanged to jet_like, and NOT LIKE becomes NOT
    // in front of the call.
    QTest::newRow("LIKE and NOT LIKE") << u"SELECT * FROM T WHERE a LIKE 'ab*' AND b NOT LIKE '?x#'"_s
                                       << u"SELECT * FROM T WHERE jet_like(a, 'ab*') AND NOT jet_like(b, '?x#')"_s;
    QTest::newRow("LIKE with a concatenated pattern") << u"SELECT a FROM T WHERE a LIKE '*' & b & '*'"_s
                                                      << u"SELECT a FROM T WHERE jet_like(a, jet_cat('*', b, '*'))"_s;
    QTest::newRow("LIKE inside parentheses and a subquery")
        << u"SELECT a FROM T WHERE a IN (SELECT b FROM U WHERE b LIKE 'x*') OR (c LIKE '*y')"_s
        << u"SELECT a FROM T WHERE a IN (SELECT b FROM U WHERE jet_like(b, 'x*')) OR (jet_like(c, '*y'))"_s;
    QTest::newRow("True and False") << u"SELECT * FROM T WHERE a = True OR b = false"_s
                                    << u"SELECT * FROM T WHERE a = -1 OR b = 0"_s;
    // Each -- here is a binary minus followed by a negative number, which becomes jet_sub(x, -n).
    // Because of this no text is ever dropped as a comment, and a trailing -- is an error in
    // translateErrors_data.
    QTest::newRow("signs never become a comment") << u"UPDATE T SET a = a--7, b = b - -1 WHERE c = 2--3"_s
                                                  << u"UPDATE T SET a = jet_sub(a, -7), b = jet_sub(b, -1) WHERE c = jet_sub(2, -3)"_s;
    // TOP n is taken out after SELECT and LIMIT n is added at the end of that SELECT. The next
    // rows put it before a final semicolon, inside a subquery's parentheses, and after the ORDER
    // BY of an INSERT ... SELECT.
    QTest::newRow("TOP n becomes LIMIT n") << u"SELECT TOP 5 * FROM T ORDER BY a"_s
                                           << u"SELECT * FROM T ORDER BY a LIMIT 5"_s;
    QTest::newRow("DISTINCT TOP n, LIMIT before the semicolon")
        << u"SELECT DISTINCT TOP 5 a FROM T ORDER BY a;"_s << u"SELECT DISTINCT a FROM T ORDER BY a LIMIT 5;"_s;
    QTest::newRow("TOP n in a subquery") << u"SELECT a FROM (SELECT TOP 2 a FROM T)"_s
                                         << u"SELECT a FROM (SELECT a FROM T LIMIT 2)"_s;
    QTest::newRow("TOP n in INSERT INTO ... SELECT") << u"INSERT INTO T (a) SELECT TOP 2 a FROM U ORDER BY a"_s
                                                     << u"INSERT INTO T (a) SELECT a FROM U ORDER BY a LIMIT 2"_s;
    QTest::newRow("DISTINCTROW dropped") << u"SELECT DISTINCTROW a FROM T"_s << u"SELECT a FROM T"_s;

    // Functions.
    QTest::newRow("Jet functions prefixed")
        << u"SELECT IIf(a > 1, 'x', 'y'), Nz(b, 0), UCase(c), Format(d, 'dd/mm/yyyy') FROM T"_s
        << u"SELECT jet_iif(a > 1, 'x', 'y'), jet_nz(b, 0), jet_ucase(c), jet_format(d, 'dd/mm/yyyy') FROM T"_s;
    // The space between Right and its parenthesis is kept in the output, so a name followed by a
    // parenthesis after blanks still counts as a call.
    QTest::newRow("Left and Right are functions before a parenthesis")
        << u"SELECT Left(a, 2), Right (a, 1) FROM T"_s << u"SELECT jet_left(a, 2), jet_right (a, 1) FROM T"_s;
    QTest::newRow("Left in a concatenation")
        << u"SELECT Left(a, 2) & Mid(b, 1, 2) FROM T"_s << u"SELECT jet_cat(jet_left(a, 2), jet_mid(b, 1, 2)) FROM T"_s;
    QTest::newRow("nested functions") << u"SELECT UCase(Trim(Nz(a, ''))) FROM T"_s
                                      << u"SELECT jet_ucase(jet_trim(jet_nz(a, ''))) FROM T"_s;
    QTest::newRow("functions without arguments") << u"SELECT Date(), Now() FROM T"_s
                                                 << u"SELECT jet_date(), jet_now() FROM T"_s;
    QTest::newRow("SQLite aggregates untouched") << u"SELECT Count(*), Sum(a) FROM T GROUP BY b HAVING Sum(a) > 1"_s
                                                 << u"SELECT Count(*), Sum(a) FROM T GROUP BY b HAVING Sum(a) COLLATE NOCASE > 1"_s;
    // Date with no parenthesis stays a column name. T.Year is quoted because it follows a
    // qualifier, not because Year is a function.
    QTest::newRow("a column named like a function") << u"SELECT Date, T.Year FROM T"_s
                                                    << u"SELECT Date, T.\"Year\" FROM T"_s;

    // Jet DDL.
    QTest::newRow("CREATE TABLE with Jet types")
        << u"CREATE TABLE T (ID COUNTER PRIMARY KEY, Name TEXT(50), Notes MEMO, Flag BIT, Price CURRENCY, D DATETIME, Code CHAR(5), [Order] LONG)"_s
        << u"CREATE TABLE \"T\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Name\" TEXT(50) COLLATE NOCASE, \"Notes\" LONGTEXT COLLATE NOCASE, \"Flag\" BIT, \"Price\" CURRENCY, \"D\" DATETIME, \"Code\" CHAR(5) COLLATE NOCASE, \"Order\" LONG)"_s;
    // COLLATE NOCASE goes right after the type and before NOT NULL or UNIQUE, so constraints keep
    // their place after the type.
    QTest::newRow("CREATE TABLE keeps column constraints apart from the type")
        << u"CREATE TABLE T (a LONG NOT NULL, b TEXT(10) NOT NULL, c LONG UNIQUE)"_s
        << u"CREATE TABLE \"T\" (\"a\" LONG NOT NULL, \"b\" TEXT(10) COLLATE NOCASE NOT NULL, \"c\" LONG UNIQUE)"_s;
    // DEFAULT True is written as -1, the same value a bare True gets in queries.
    QTest::newRow("CREATE TABLE with DEFAULT values")
        << u"CREATE TABLE T (a LONG DEFAULT 0, b TEXT(10) DEFAULT 'x', c BIT DEFAULT True)"_s
        << u"CREATE TABLE \"T\" (\"a\" LONG DEFAULT 0, \"b\" TEXT(10) COLLATE NOCASE DEFAULT 'x', \"c\" BIT DEFAULT -1)"_s;
    // A TEXT column with no size stays TEXT, which fieldTypeFromDeclared reads as the same code as
    // MEMO. CHAR VARYING becomes VARCHAR, and WITH COMP is dropped.
    QTest::newRow("TEXT without size is a memo")
        << u"CREATE TABLE T (a TEXT, b VARCHAR(20), c CHAR VARYING(20), d TEXT(5) WITH COMP)"_s
        << u"CREATE TABLE \"T\" (\"a\" TEXT COLLATE NOCASE, \"b\" VARCHAR(20) COLLATE NOCASE, \"c\" VARCHAR(20) COLLATE NOCASE, \"d\" TEXT(5) COLLATE NOCASE)"_s;
    // A table PRIMARY KEY naming only the counter is dropped, because the counter column already
    // carries PRIMARY KEY. A constraint over two columns is kept with its names unquoted.
    QTest::newRow("primary key constraint on the counter dropped")
        << u"CREATE TABLE T (ID COUNTER, Name TEXT(50), CONSTRAINT pk PRIMARY KEY (ID))"_s
        << u"CREATE TABLE \"T\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Name\" TEXT(50) COLLATE NOCASE)"_s;
    QTest::newRow("composite primary key kept")
        << u"CREATE TABLE T (a LONG, b LONG, CONSTRAINT pk PRIMARY KEY (a, b))"_s
        << u"CREATE TABLE \"T\" (\"a\" LONG, \"b\" LONG, CONSTRAINT pk PRIMARY KEY (a, b))"_s;
    QTest::newRow("reserved words as DDL column names")
        << u"CREATE TABLE [Grid Cols] (Order LONG, Option TEXT(1), Table TEXT(50), Section TEXT(10), Type LONG, Name TEXT(50))"_s
        << u"CREATE TABLE \"Grid Cols\" (\"Order\" LONG, \"Option\" TEXT(1) COLLATE NOCASE, \"Table\" TEXT(50) COLLATE NOCASE, \"Section\" TEXT(10) COLLATE NOCASE, \"Type\" LONG, \"Name\" TEXT(50) COLLATE NOCASE)"_s;
    QTest::newRow("ALTER TABLE ADD COLUMN") << u"ALTER TABLE T ADD COLUMN X TEXT(20) NOT NULL DEFAULT 'a'"_s
                                            << u"ALTER TABLE \"T\" ADD COLUMN \"X\" TEXT(20) COLLATE NOCASE NOT NULL DEFAULT 'a'"_s;
    QTest::newRow("ALTER TABLE DROP COLUMN") << u"ALTER TABLE T DROP COLUMN X"_s
                                             << u"ALTER TABLE \"T\" DROP COLUMN \"X\""_s;
    // WITH PRIMARY becomes UNIQUE before INDEX and is removed from the end, and the index name is
    // not quoted here. DROP INDEX in the next row loses its ON clause and does quote the name.
    QTest::newRow("CREATE INDEX WITH PRIMARY is unique") << u"CREATE INDEX ix ON T (Name) WITH PRIMARY"_s
                                                         << u"CREATE UNIQUE INDEX ix ON T (Name)"_s;
    QTest::newRow("DROP INDEX ... ON") << u"DROP INDEX ix ON T"_s << u"DROP INDEX \"ix\""_s;
    QTest::newRow("DROP TABLE") << u"DROP TABLE T"_s << u"DROP TABLE \"T\""_s;
    // Text of blanks only translates to a null QString rather than an empty statement.
    QTest::newRow("empty text") << u"   "_s << QString();
}

// A row that throws instead of returning fails this test, since nothing here catches lx::Error.
void tst_JetSql::translate()
{
    QFETCH(QString, jet);
    QFETCH(QString, sqlite);
    QCOMPARE(lx::db::translateJet(jet), sqlite);
}

// The error number follows the statement kind from statementKinds_data: SELECT gives 3075, INSERT
// 3134, UPDATE 3144, CREATE TABLE 3290, ALTER TABLE 3293, and any other kind 3129. The detail is a
// piece of text the description must contain.
void tst_JetSql::translateErrors_data()
{
    QTest::addColumn<QString>("jet");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("detail");

    QTest::newRow("TOP n PERCENT") << u"SELECT TOP 10 PERCENT * FROM T"_s << 3075 << u"PERCENT"_s;
    QTest::newRow("TOP without an integer") << u"SELECT TOP 2.5 a FROM T"_s << 3075 << u"TOP"_s;
    QTest::newRow("TOP with UNION") << u"SELECT TOP 3 a FROM T UNION SELECT b FROM U"_s << 3075 << u"UNION"_s;
    QTest::newRow("SELECT INTO") << u"SELECT a INTO T2 FROM T"_s << 3075 << u"INTO"_s;
    QTest::newRow("TRANSFORM") << u"TRANSFORM Sum(a) SELECT b FROM T GROUP BY b PIVOT c"_s << 3075 << u"TRANSFORM"_s;
    QTest::newRow("PARAMETERS") << u"PARAMETERS x Long; SELECT a FROM T"_s << 3075 << u"PARAMETERS"_s;
    // The same kind of check covers other dangling operators: ^ with nothing after it, & with FROM
    // after it, and LIKE at the end of the text.
    QTest::newRow("operator without a right operand") << u"SELECT a ^ FROM T"_s << 3075 << u"^"_s;
    // In an UPDATE, / is division and the * after it has no left operand, so the detail is * and
    // the number is the UPDATE one.
    QTest::newRow("/* is no comment") << u"UPDATE T SET a = a/*2"_s << 3144 << u"*"_s;
    QTest::newRow("a trailing -- is no comment") << u"DELETE FROM T WHERE a = 1 --"_s << 3075 << u"-"_s;
    // The NUL character is appended after the literal, and the expected detail is the word NUL
    // rather than the character itself.
    QTest::newRow("NUL character") << u"DELETE FROM T WHERE a = 1"_s + QChar(0) << 3075 << u"NUL"_s;
    // An &H constant with nine hex digits is refused; the detail is the whole constant.
    QTest::newRow("hexadecimal constant too long") << u"SELECT &H123456789 FROM T"_s << 3075 << u"&H123456789"_s;
    QTest::newRow("? parameter") << u"SELECT a FROM T WHERE b = ?"_s << 3075 << u"?"_s;
    // Impossible calendar dates are refused whole, so 30 February and 29 February 2023 fail while
    // 29 February 2024 translates in translate_data.
    QTest::newRow("30 February") << u"SELECT * FROM T WHERE d = #2/30/2024#"_s << 3075 << u"#2/30/2024#"_s;
    QTest::newRow("29 February of a common year") << u"SELECT * FROM T WHERE d = #2/29/2023#"_s << 3075 << u"#2/29/2023#"_s;
    QTest::newRow("month 13") << u"SELECT * FROM T WHERE d = #13/2/2024#"_s << 3075 << u"#13/2/2024#"_s;
    // For a bad hour the detail is only the time part of the literal, not the whole #...# text.
    QTest::newRow("hour 25") << u"SELECT * FROM T WHERE d = #1/2/2024 25:00#"_s << 3075 << u"25:00"_s;
    QTest::newRow("13 PM") << u"SELECT * FROM T WHERE d = #13:00 PM#"_s << 3075 << u"13:00 PM"_s;
    QTest::newRow("words in a date literal") << u"SELECT * FROM T WHERE d = #abc#"_s << 3075 << u"#abc#"_s;
    // Unclosed literals, names and parentheses report a fixed word as the detail instead of the
    // text that was read.
    QTest::newRow("unterminated date literal") << u"SELECT * FROM T WHERE d = #1/2/2024"_s << 3075 << u"data"_s;
    QTest::newRow("unterminated string in a query") << u"SELECT * FROM T WHERE a = 'abc"_s << 3075 << u"stringa"_s;
    // The same unterminated string gives a different number depending on whether the statement is
    // a query, an INSERT or an UPDATE.
    QTest::newRow("unterminated string in INSERT") << u"INSERT INTO T VALUES ('abc)"_s << 3134 << u"stringa"_s;
    QTest::newRow("unterminated string in UPDATE") << u"UPDATE T SET a = \"abc"_s << 3144 << u"stringa"_s;
    QTest::newRow("unterminated bracketed name") << u"SELECT [a FROM T"_s << 3075 << u"nome"_s;
    QTest::newRow("parenthesis not closed") << u"SELECT (a FROM T"_s << 3075 << u"parentesi"_s;
    QTest::newRow("parenthesis closed twice") << u"SELECT a) FROM T"_s << 3075 << u"parentesi"_s;
    QTest::newRow("& without an operand") << u"SELECT a & FROM T"_s << 3075 << u"&"_s;
    QTest::newRow("LIKE without a pattern") << u"SELECT a FROM T WHERE a LIKE"_s << 3075 << u"LIKE"_s;
    // A counter is refused after another counter and anywhere in ALTER TABLE, and so is ALTER
    // COLUMN. Each of these reports its own statement kind's number.
    QTest::newRow("unknown DDL type") << u"CREATE TABLE T (a WIDGET)"_s << 3290 << u"WIDGET"_s;
    QTest::newRow("two counters") << u"CREATE TABLE T (a COUNTER, b COUNTER)"_s << 3290 << u"contatore"_s;
    QTest::newRow("counter in ALTER TABLE") << u"ALTER TABLE T ADD COLUMN a COUNTER"_s << 3293 << u"contatore"_s;
    QTest::newRow("ALTER TABLE ALTER COLUMN") << u"ALTER TABLE T ALTER COLUMN a LONG"_s << 3293 << u"ALTER"_s;
    QTest::newRow("unsupported DDL") << u"CREATE VIEW v AS SELECT a FROM T"_s << 3129 << u"VIEW"_s;
}

// QFAIL inside the try only records a failure and returns, so a statement that translates is
// reported together with its translation.
void tst_JetSql::translateErrors()
{
    QFETCH(QString, jet);
    QFETCH(int, number);
    QFETCH(QString, detail);
    try {
        const QString sql = lx::db::translateJet(jet);
        QFAIL(qPrintable(u"translated to: "_s + sql));
    } catch (const lx::Error &e) {
        QCOMPARE(e.Number(), number);
        QVERIFY2(e.Description().contains(detail), qPrintable(e.Description()));
        // Every description must also begin with the fixed prefix, whatever the statement kind.
        QVERIFY2(e.Description().startsWith(u"Errore di sintassi"_s), qPrintable(e.Description()));
    }
}

// statementKind reads the first word case-insensitively, after leading blanks and an opening
// parenthesis. The kinds without their own number, CREATE INDEX and empty text included, map to
// 3129.
void tst_JetSql::statementKinds_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("number");
    QTest::newRow("select") << u"  select a from t"_s << 3075;
    QTest::newRow("parenthesised select") << u"(SELECT a FROM t)"_s << 3075;
    QTest::newRow("insert") << u"INSERT INTO t VALUES (1)"_s << 3134;
    QTest::newRow("update") << u"Update t SET a = 1"_s << 3144;
    QTest::newRow("create table") << u"CREATE TABLE t (a LONG)"_s << 3290;
    QTest::newRow("alter table") << u"ALTER TABLE t ADD COLUMN a LONG"_s << 3293;
    QTest::newRow("create index is another statement") << u"CREATE INDEX i ON t (a)"_s << 3129;
    QTest::newRow("nothing") << QString() << 3129;
}

void tst_JetSql::statementKinds()
{
    QFETCH(QString, sql);
    QFETCH(int, number);
    QCOMPARE(lx::db::syntaxErrorNumber(lx::db::statementKind(sql)), number);
}

// The number in each row is the field type code the name must give. Several Jet and SQL spellings
// share a code, and the case of the name is ignored (boolean).
void tst_JetSql::fieldTypes_data()
{
    QTest::addColumn<QString>("declared");
    QTest::addColumn<int>("type");

    // TEXT with a size, including one written after a blank, gives 10, while TEXT with no size
    // gives the MEMO code 12. Empty and unknown names give 0.
    const struct { const char *declared; int type; } rows[] = {
        {"BIT", 1}, {"YESNO", 1}, {"LOGICAL", 1}, {"boolean", 1},
        {"BYTE", 2}, {"TINYINT", 2},
        {"SHORT", 3}, {"SMALLINT", 3},
        {"LONG", 4}, {"INT", 4}, {"INTEGER", 4}, {"COUNTER", 4}, {"AUTOINCREMENT", 4},
        {"CURRENCY", 5}, {"MONEY", 5},
        {"SINGLE", 6}, {"REAL", 6},
        {"DOUBLE", 7}, {"FLOAT", 7}, {"NUMBER", 7},
        {"DATETIME", 8}, {"DATE", 8}, {"TIME", 8},
        {"TEXT(50)", 10}, {"TEXT (50)", 10}, {"VARCHAR(20)", 10}, {"VARCHAR", 10}, {"CHAR VARYING(20)", 10},
        {"LONGBINARY", 11}, {"OLEOBJECT", 11},
        {"MEMO", 12}, {"LONGTEXT", 12}, {"TEXT", 12},
        {"CHAR(5)", 18}, {"CHARACTER(5)", 18},
        {"", 0}, {"WIDGET", 0},
    };
    // QTest row names cannot be empty, so the row for the empty declaration is named (empty).
    for (const auto &r : rows)
        QTest::newRow(*r.declared ? r.declared : "(empty)") << QString::fromLatin1(r.declared) << r.type;
}

void tst_JetSql::fieldTypes()
{
    QFETCH(QString, declared);
    QFETCH(int, type);
    QCOMPARE(lx::db::fieldTypeFromDeclared(declared), type);
}

// The SQLite type written for each Jet type code reads back as the same code.
void tst_JetSql::columnTypesRoundTrip()
{
    // Code 9 is left out of this list because sqliteColumnType throws for it, as checked below.
    // Size 20 is passed so the text types carry a length.
    for (int type : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 18}) {
        const QString declared = lx::db::sqliteColumnType(type, 20);
        // Only the text before " COLLATE" is read back. For example, TEXT(20) COLLATE NOCASE is
        // checked as TEXT(20), which must give 10.
        const QString typePart = declared.section(u" COLLATE"_s, 0, 0);
        QVERIFY2(lx::db::fieldTypeFromDeclared(typePart) == type, qPrintable(declared));
    }
    // A size of 0 for code 10 writes the default length 255.
    QCOMPARE(lx::db::sqliteColumnType(10, 0), u"TEXT(255) COLLATE NOCASE"_s);
    QVERIFY_THROWS_EXCEPTION(lx::Error, (void)lx::db::sqliteColumnType(9, 0));
}

void tst_JetSql::isoDateText_data()
{
    // Passing Parts as a column needs the Q_DECLARE_METATYPE at the top of the file.
    QTest::addColumn<lx::date::Parts>("parts");
    QTest::addColumn<QString>("text");
    using lx::date::Parts;
    QTest::newRow("day zero") << Parts{1899, 12, 30, 0, 0, 0} << u"1899-12-30 00:00:00"_s;
    QTest::newRow("end of 2024") << Parts{2024, 12, 31, 23, 59, 59} << u"2024-12-31 23:59:59"_s;
    QTest::newRow("leap day at noon") << Parts{2024, 2, 29, 12, 0, 0} << u"2024-02-29 12:00:00"_s;
    // Dates before 1899-12-30, and years with fewer than four digits, must still print with four
    // zero-padded digits.
    QTest::newRow("before day zero, with a time") << Parts{1800, 7, 1, 6, 0, 1} << u"1800-07-01 06:00:01"_s;
    QTest::newRow("year 100") << Parts{100, 1, 1, 0, 0, 0} << u"0100-01-01 00:00:00"_s;
    QTest::newRow("last second of 9999") << Parts{9999, 12, 31, 23, 59, 59} << u"9999-12-31 23:59:59"_s;
}

void tst_JetSql::isoDateText()
{
    QFETCH(lx::date::Parts, parts);
    QFETCH(QString, text);
    // The date parts go through lx::date::serial, then to text, then back through
    // parseIsoDateText, and the text must come out the same both times.
    const double serial = lx::date::serial(parts);
    QCOMPARE(lx::db::isoDateText(serial), text);
    // The starting value is far from any test date, so a parse that reports success without
    // writing the result fails the comparisons below.
    double back = -1e9;
    QVERIFY(lx::db::parseIsoDateText(text, &back));
    QCOMPARE(lx::db::isoDateText(back), text);
    // Text stores whole seconds, so the value read back may differ from the serial by under half a
    // second: 0.5 / 86400 of a day.
    QVERIFY2(std::abs(back - serial) < 0.5 / 86400.0, qPrintable(QString::number(back, 'f', 8)));
    // The date alone reads as midnight of that day.
    QVERIFY(lx::db::parseIsoDateText(QStringView(text).left(10), &back));
    // Ten characters is the YYYY-MM-DD prefix, which must read as exactly the day's serial with no
    // fraction.
    QCOMPARE(back, lx::date::serial(parts.year, parts.month, parts.day));
}

// Each text must be refused: wrong separators, a time without seconds, out-of-range fields, a year
// below 100, and text left over after the seconds.
void tst_JetSql::parseIsoDateTextRejects_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("slashes") << u"2024/01/02"_s;
    QTest::newRow("no seconds") << u"2024-01-02 10:20"_s;
    QTest::newRow("T separator") << u"2024-01-02T10:20:30"_s;
    QTest::newRow("30 February") << u"2024-02-30"_s;
    QTest::newRow("month 13") << u"2024-13-01"_s;
    QTest::newRow("hour 24") << u"2024-01-02 24:00:00"_s;
    QTest::newRow("minute 60") << u"2024-01-02 10:60:00"_s;
    QTest::newRow("year below 100") << u"0099-01-01"_s;
    QTest::newRow("letters") << u"abcd-ef-gh"_s;
    QTest::newRow("trailing text") << u"2024-01-02 10:20:30x"_s;
}

void tst_JetSql::parseIsoDateTextRejects()
{
    QFETCH(QString, text);
    // On refusal the output must stay 42, so parseIsoDateText writes its result only when it
    // accepts.
    double serial = 42;
    QVERIFY(!lx::db::parseIsoDateText(text, &serial));
    QCOMPARE(serial, 42.0);
}

// Rows read stored dates from their bytes; that reading must accept and give exactly what the
// text's does. Compared on the valid texts of many days and times, and on each of them with every
// position changed to characters just beside or unlike the expected ones.
void tst_JetSql::isoDateBytesReadAsText()
{
    // Both readers start from the same bytes and must agree on acceptance and, when they accept,
    // give the identical double. Latin-1 decoding turns each byte into one character, so high
    // bytes reach both readers position for position.
    auto compareBoth = [](const QByteArray &bytes) {
        double fromText = 42, fromBytes = 42;
        const bool textOk = lx::db::parseIsoDateText(QString::fromLatin1(bytes), &fromText);
        const bool bytesOk = lx::db::detail::parseIsoDateBytes(reinterpret_cast<const unsigned char *>(bytes.constData()),
                                                               static_cast<int>(bytes.size()), &fromBytes);
        if (textOk != bytesOk || (textOk && fromText != fromBytes)) {
            // The %.17g format prints enough digits to show any difference between the two
            // doubles.
            qWarning("%s: text %d %.17g, bytes %d %.17g", bytes.constData(), int(textOk), fromText, int(bytesOk), fromBytes);
            return false;
        }
        return true;
    };
    // A null buffer with a nonzero size must be refused, even with a null output pointer.
    QVERIFY(!lx::db::detail::parseIsoDateBytes(nullptr, 10, nullptr));
    // The first two entries are the characters just below '0' and just above '9'. The rest are
    // separators, letters, NUL and bytes at and above 0x7f.
    const char changes[] = {'0' - 1, '9' + 1, '0', '9', '-', ':', ' ', '/', 'T', '\0', '\x7f', '\x80', '\xb0', '\xff'};
    int valid = 0;
    // Days over the whole range (year 100 to 9999, ends of months and leap days included), each
    // with a time that moves through the day, and the date alone.
    const double first = lx::date::serial(100, 1, 1), last = lx::date::serial(9999, 12, 31);
    int step = 0;
    // The gap between days grows from 1 to 97 and then starts again, so the sample covers every
    // range of the calendar. For example, the days run first, first+1, first+3, first+6 and so on.
    for (double day = first; day <= last; day += 1 + (step++ % 97)) {
        const lx::date::Parts p = lx::date::split(day);
        // The time of day changes with each step: step 0 gives 00:00:00, and step 1 gives 7919
        // seconds, which is 02:11:59.
        const int seconds = (step * 7919) % 86400;
        const QByteArray full = QStringLiteral("%1-%2-%3 %4:%5:%6")
                                    .arg(p.year, 4, 10, QLatin1Char('0'))
                                    .arg(p.month, 2, 10, QLatin1Char('0'))
                                    .arg(p.day, 2, 10, QLatin1Char('0'))
                                    .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                                    .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                                    .arg(seconds % 60, 2, 10, QLatin1Char('0'))
                                    .toLatin1();
        // Each day is checked both as the full 19-character text and as the bare 10-character
        // date.
        for (const QByteArray &text : {full, full.left(10)}) {
            QVERIFY(compareBoth(text));
            ++valid;
            // Only every 200th step, the first day included, also gets the changed copies. There,
            // every position of both texts is replaced with each character in changes.
            if (step % 200 != 0)
                continue;
            for (qsizetype at = 0; at < text.size(); ++at) {
                for (const char c : changes) {
                    QByteArray changed = text;
                    changed[at] = c;
                    QVERIFY(compareBoth(changed));
                }
            }
        }
    }
    // The count guards against a loop that runs too few times to check anything, for example if
    // the range were computed empty.
    QVERIFY(valid > 1000);
    // The calendar's edges and the texts the reading refuses.
    for (const char *text : {"2024-02-29", "2023-02-29", "1900-02-29", "2000-02-29", "2024-04-31", "2024-12-31 23:59:59",
                             "0100-01-01 00:00:00", "0099-12-31", "2024-00-10", "2024-01-00", "2024-01-32", "2024-01-02 24:00:00",
                             "2024-01-02 23:60:00", "2024-01-02 23:59:60", "2024-01-02T10:20:30", "2024-01-02 10:20",
                             "2024-01-02 10:20:30x", "2024-1-02", "", "2024/01/02"})
        QVERIFY2(compareBoth(QByteArray(text)), text);
}

// jetLike matches the whole text, ignores letter case (accented letters included), and uses Jet's
// wildcards: * for any run, ? for one character, # for one digit, and [...] for lists, ranges and
// ! exclusions.
void tst_JetSql::like_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("matches");

    QTest::newRow("exact") << u"abc"_s << u"abc"_s << true;
    QTest::newRow("case ignored") << u"ABC"_s << u"abc"_s << true;
    QTest::newRow("case ignored, accented") << u"CITTÀ"_s << u"città"_s << true;
    QTest::newRow("exact is whole text") << u"abcd"_s << u"abc"_s << false;
    QTest::newRow("* any run") << u"alpha"_s << u"a*"_s << true;
    QTest::newRow("* empty run") << u"a"_s << u"a*"_s << true;
    QTest::newRow("* in the middle") << u"abXYZc"_s << u"ab*c"_s << true;
    // With "*bcd" on "abcbcd", trying bcd at the first b fails at the second b, so the star must
    // take more text and match at position 3.
    QTest::newRow("* backtracks") << u"abcbcd"_s << u"*bcd"_s << true;
    QTest::newRow("* does not invent text") << u"abc"_s << u"*d"_s << false;
    QTest::newRow("two stars") << u"xxaxxbxx"_s << u"*a*b*"_s << true;
    QTest::newRow("only *") << QString() << u"*"_s << true;
    QTest::newRow("empty pattern, empty text") << QString() << QString() << true;
    QTest::newRow("empty pattern, some text") << u"a"_s << QString() << false;
    QTest::newRow("? one character") << u"abc"_s << u"a?c"_s << true;
    QTest::newRow("? not zero characters") << u"ac"_s << u"a?c"_s << false;
    QTest::newRow("# a digit") << u"a1c"_s << u"a#c"_s << true;
    QTest::newRow("# not a letter") << u"abc"_s << u"a#c"_s << false;
    QTest::newRow("[abc] list") << u"b"_s << u"[abc]"_s << true;
    QTest::newRow("[abc] list misses") << u"d"_s << u"[abc]"_s << false;
    QTest::newRow("[a-c] range") << u"b1"_s << u"[a-c]#"_s << true;
    QTest::newRow("[a-c] range misses") << u"d1"_s << u"[a-c]#"_s << false;
    QTest::newRow("[a-c] range ignores case") << u"B"_s << u"[a-c]"_s << true;
    QTest::newRow("[!a] excludes") << u"a"_s << u"[!a]"_s << false;
    QTest::newRow("[!a] takes others") << u"b"_s << u"[!a]"_s << true;
    QTest::newRow("[!a-c] excludes a range") << u"x"_s << u"[!a-c]"_s << true;
    // Inside brackets, *, ? and # stand for themselves. Outside brackets, % and _ are plain
    // characters as well.
    QTest::newRow("[*] is a literal star") << u"a*"_s << u"a[*]"_s << true;
    QTest::newRow("[*] does not match others") << u"ab"_s << u"a[*]"_s << false;
    QTest::newRow("[?] and [#] literal") << u"?#"_s << u"[?][#]"_s << true;
    QTest::newRow("% and _ are plain characters") << u"abc"_s << u"a%"_s << false;
    QTest::newRow("_ literal") << u"a_c"_s << u"a_c"_s << true;
    QTest::newRow("_ not a wildcard") << u"abc"_s << u"a_c"_s << false;
    // Here [st] matches the T ignoring case, ab matches itself, * takes "ella", and # matches the
    // final 1.
    QTest::newRow("list then star") << u"Tabella1"_s << u"[st]ab*#"_s << true;
}

void tst_JetSql::like()
{
    QFETCH(QString, value);
    QFETCH(QString, pattern);
    QFETCH(bool, matches);
    QCOMPARE(lx::db::jetLike(value, pattern), matches);
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, so no GUI is needed.
QTEST_GUILESS_MAIN(tst_JetSql)
#include "tst_jetsql.moc"
