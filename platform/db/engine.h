// lx::db: the database engine the components use, over SQLite files and PostgreSQL servers.
// Workspaces, databases and connections, recordsets with their fields, table definitions, and the
// engine's error list, with the Jet field type codes and error numbers; every SQL text is Jet
// dialect (jetsql.h), translated for the back end it runs on.
#pragma once

#include "platform/core/error.h"
#include "platform/core/variant.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct pg_conn;
struct pg_result;

namespace lx::db {

enum RecordsetType : int { dbOpenTable = 1, dbOpenDynaset = 2, dbOpenSnapshot = 4, dbOpenForwardOnly = 8 };
enum WorkspaceType : int { dbUseODBC = 1, dbUseJet = 2 };
enum FieldType : int {
    dbBoolean = 1, dbByte = 2, dbInteger = 3, dbLong = 4, dbCurrency = 5, dbSingle = 6, dbDouble = 7,
    dbDate = 8, dbText = 10, dbLongBinary = 11, dbMemo = 12, dbChar = 18
};

// Engine error numbers used across the kit.
namespace dberr {
inline constexpr int NoCurrentRecord = 3021;
inline constexpr int DuplicateKey = 3022;
inline constexpr int FileNotFound = 3024;
inline constexpr int ReadOnly = 3027;
inline constexpr int BadPassword = 3031;
inline constexpr int TableLocked = 3008;
inline constexpr int FileInUse = 3045;
inline constexpr int TooFewParameters = 3061;
inline constexpr int TableNotFound = 3078;
inline constexpr int UnknownFunction = 3085;
inline constexpr int InvalidOperation = 3219;
inline constexpr int NotSupported = 3251;
inline constexpr int ItemNotFound = 3265;
inline constexpr int AlreadyExists = 3367;
inline constexpr int DatabaseExists = 3204;
inline constexpr int OdbcFailed = 3151;
inline constexpr int ObjectClosed = 3420;
inline constexpr int NotADatabase = 3343;
inline constexpr int RequiredField = 3314;
inline constexpr int OutOfMemory = 3035;
inline constexpr int ZeroLength = 3315;
inline constexpr int OdbcCallFailed = 3146;
inline constexpr int NoPermission = 3033;
inline constexpr int TypeMismatch = 3464;
}

class Database;
class Recordset;
class TableDef;
class Workspace;

// One entry of the engine's error list.
struct EngineError
{
    int Number = 0;
    QString Source;
    QString Description;
};

// A field of a recordset's current row. It keeps its recordset alive.
class Field
{
public:
    Field(std::shared_ptr<const Recordset> rs, int index) : m_rs(std::move(rs)), m_index(index) {}
    // The value in the current row, as a variant of the field's kind; Null when null.
    // Error 3021 without a current row.
    [[nodiscard]] Variant Value() const;
    [[nodiscard]] QString Name() const;
    [[nodiscard]] int Type() const;
    [[nodiscard]] int OrdinalPosition() const { return m_index; }
    [[nodiscard]] int Size() const;

private:
    std::shared_ptr<const Recordset> m_rs;
    int m_index;
};

class Recordset : public Object, public std::enable_shared_from_this<Recordset>
{
public:
    ~Recordset() override;

    [[nodiscard]] int Type() const { return m_type; }
    // EOF of the engine (the name EOF itself is a C library macro).
    [[nodiscard]] bool Eof() const;
    [[nodiscard]] bool BOF() const;
    // Moves to the next row; error 3021 when already past the last one.
    void MoveNext();
    // Snapshot, dynaset and table recordsets only (error 3251 on forward-only ones).
    void MovePrevious();
    void MoveFirst();
    void MoveLast();
    void Move(int rows);
    // Rows of the recordset (snapshot, dynaset, table); rows read so far for forward-only ones.
    [[nodiscard]] int RecordCount() const;

    // Up to maxRows rows from the current one as a two-dimensional variant array indexed
    // (field, row), both from 0; the cursor moves past the rows read.
    [[nodiscard]] Variant GetRows(int maxRows);

    [[nodiscard]] int FieldCount() const { return static_cast<int>(m_names.size()); }
    // A field by 0-based index or by name (without regard to case); error 3265 when missing.
    [[nodiscard]] Field Fields(const Variant &indexOrName) const;
    [[nodiscard]] Field Fields(int index) const { return Fields(Variant(static_cast<std::int32_t>(index))); }
    [[nodiscard]] Field Fields(const QString &name) const;
    // The 0-based index of a field by name as Fields finds it; -1 when there is none.
    [[nodiscard]] int fieldIndex(const QString &name) const;
    // The values of the current row by field position, checked once for the whole row (a loader
    // reading every field need not check each): error 3021 without a current row.
    [[nodiscard]] const std::vector<Variant> &currentValues() const { return current(); }

    void Close();
    [[nodiscard]] bool isOpen() const { return m_open; }

private:
    friend class Database;
    friend class Field;
    Recordset(std::shared_ptr<Database> db, const QString &sql, int type);
    void openServer(const QString &sql);  // the PostgreSQL side of the constructor
    bool serverStep();
    void serverRow(std::vector<Variant> &cells);
    void closeServer();
    void fetch();                        // forward-only: steps to the next row
    bool step();                         // forward-only: steps the statement; false at the end
    void readRow(std::vector<Variant> &cells);  // appends the statement's row
    [[nodiscard]] Variant cell(int row, int field) const;
    [[nodiscard]] const std::vector<Variant> &current() const;
    void checkOpen() const;

    std::shared_ptr<Database> m_db;
    sqlite3_stmt *m_stmt = nullptr;
    pg_result *m_res = nullptr;   // a server's result, read row by row (forward-only)
    int m_resRow = -1;            // its current row
    int m_type;
    bool m_open = true;
    QStringList m_names;
    std::vector<int> m_types;
    std::vector<std::vector<Variant>> m_rows;  // all rows, or the current one (forward-only)
    int m_pos = 0;                             // current row; -1 before the first
    bool m_eof = true;
    int m_read = 0;
    QString m_sql;
};

// A field definition made by TableDef::CreateField and added by TableDefFields::Append.
class FieldDef : public Object
{
public:
    FieldDef(QString name, int type, int size) : m_name(std::move(name)), m_type(type), m_size(size) {}
    [[nodiscard]] QString Name() const { return m_name; }
    [[nodiscard]] int Type() const { return m_type; }
    [[nodiscard]] int Size() const { return m_size; }
    Variant DefaultValue;
    bool AllowZeroLength = false;
    bool Required = false;

private:
    QString m_name;
    int m_type;
    int m_size;
};

class TableDef : public Object
{
public:
    [[nodiscard]] QString Name() const { return m_name; }
    [[nodiscard]] std::shared_ptr<FieldDef> CreateField(const QString &name, int type, int size = 0) const;
    // The table's fields as definitions (name, type, size), in column order.
    [[nodiscard]] int FieldCount() const;
    // A field by 0-based index or name; error 3265 when missing.
    [[nodiscard]] std::shared_ptr<FieldDef> Field(const Variant &indexOrName) const;
    // Adds the column to the table: its type, default, required and zero-length rules.
    // Error 3191 when the name exists.
    void AppendField(const FieldDef &field);

private:
    friend class Database;
    TableDef(std::shared_ptr<Database> db, QString name) : m_db(std::move(db)), m_name(std::move(name)) {}
    [[nodiscard]] std::vector<std::shared_ptr<FieldDef>> fields() const;
    [[nodiscard]] std::vector<std::shared_ptr<FieldDef>> serverFields() const;
    void serverAppendField(const FieldDef &field);
    std::shared_ptr<Database> m_db;
    QString m_name;
};

// A database or a connection (the same calls).
class Database : public Object, public std::enable_shared_from_this<Database>
{
public:
    ~Database() override;

    // The full file name the database was opened with; for a server, the connect text without
    // its password.
    [[nodiscard]] QString Name() const { return m_name; }
    // Whether this is a connection to a PostgreSQL server (else a SQLite file).
    [[nodiscard]] bool isServer() const { return m_pg != nullptr; }
    [[nodiscard]] bool isConnection() const { return m_connection; }
    [[nodiscard]] bool readOnly() const { return m_readOnly; }

    // A recordset on a query or a table name; positioned on its first row.
    [[nodiscard]] std::shared_ptr<Recordset> OpenRecordset(const QString &source, int type = dbOpenForwardOnly);
    // Runs an action statement; RecordsAffected tells how many rows it changed.
    void Execute(const QString &sql);
    [[nodiscard]] int RecordsAffected() const { return m_affected; }
    // The definition of an existing table; error 3265 when there is none.
    [[nodiscard]] std::shared_ptr<TableDef> TableDefs(const QString &name);
    // Names of the user's tables; the engine's error when the list cannot be read.
    [[nodiscard]] QStringList tableNames() const;
    void Close();
    [[nodiscard]] bool isOpen() const { return m_db != nullptr || m_pg != nullptr; }

    // Transactions (used by the workspace, which spans its databases).
    void begin();
    void commit();
    void rollback();

    // The SQLite handle (for benchmarks and the engine's own helpers); null on a server.
    [[nodiscard]] sqlite3 *handle() const { return m_db; }
    // The libpq connection of a server (for benchmarks and tests); null on a file.
    [[nodiscard]] pg_conn *serverHandle() const { return m_pg; }

    // The Jet types and display names of a server's tables (the engine's own).
    struct Catalog;

private:
    friend class Workspace;
    friend class Recordset;
    friend class TableDef;
    Database(sqlite3 *db, QString name, bool readOnly, bool connection);
    Database(pg_conn *pg, QString name, bool readOnly);
    void checkOpen() const;
    // Server side: runs a translated statement (inside a transaction, under a savepoint so that a
    // failed statement leaves the transaction usable, as on a file); the engine's error on failure.
    pg_result *serverRun(const QString &jetSql, const QString &source, bool query);
    void serverExec(const QString &sql, const QString &source);
    void serverFail(pg_result *res, const QString &sql, const QString &source);
    // The server's catalog, read once and again after DDL.
    const Catalog &catalog();
    // Prepares a Jet statement; errors mapped to the engine's numbers.
    sqlite3_stmt *prepare(const QString &jetSql, const QString &source);
    void exec(const QString &sqliteSql, const QString &source);
    void ensureYesNoRules();
    // Whether SQLite has rolled the open transaction back by itself; resets the depth if so.
    bool transactionLost();
    // The first column of every row of a query on the schema; the engine's error on failure.
    [[nodiscard]] QStringList firstColumn(const char *sql) const;

    sqlite3 *m_db = nullptr;
    pg_conn *m_pg = nullptr;
    std::shared_ptr<Catalog> m_catalog;
    QString m_name;
    bool m_readOnly;
    bool m_connection;
    int m_affected = 0;
    int m_transDepth = 0;
    bool m_lost = false;   // SQLite rolled the caller's transaction back: refuse writes until it ends
};

class Workspace : public Object, public std::enable_shared_from_this<Workspace>
{
public:
    [[nodiscard]] QString Name() const { return m_name; }
    [[nodiscard]] int Type() const { return m_type; }
    [[nodiscard]] QString UserName() const { return m_user; }

    // Opens an existing database file (never creates it). connect may carry ";PWD=password".
    // Errors: 3024 missing file, 3031 wrong or missing password, 3045 locked by an exclusive
    // user, 3343 not a database.
    [[nodiscard]] std::shared_ptr<Database> OpenDatabase(const QString &file, bool exclusive = false,
                                                         bool readOnly = false, const QString &connect = {});
    // Opens the file named by an ODBC connect text ("ODBC;DRIVER={...};DBQ=file;UID=..;PWD=..;"),
    // or, with DRIVER={PostgreSQL}, a connection to a PostgreSQL server: SERVER (host name, address
    // or socket folder), PORT, DATABASE, UID, PWD, SCHEMA (the schema that is the database, made
    // when missing), CONNECTTIMEOUT, and the TLS settings SSLMODE, SSLROOTCERT, SSLCERT, SSLKEY,
    // SSLCRL, SSLPASSWORD passed through. Error 3151 when the server refuses the connection.
    [[nodiscard]] std::shared_ptr<Database> OpenConnection(const QString &name, int options, bool readOnly,
                                                           const QString &connect);
    // Creates a new database file, optionally protected by a password. Error 3204 when the
    // file exists.
    [[nodiscard]] std::shared_ptr<Database> CreateDatabase(const QString &file, const QString &password = {});

    void BeginTrans();
    void CommitTrans();
    void Rollback();
    void Close();

private:
    friend class Engine;
    Workspace(QString name, QString user, int type) : m_name(std::move(name)), m_user(std::move(user)), m_type(type) {}
    std::shared_ptr<Database> open(const QString &file, bool exclusive, bool readOnly, const QString &password,
                                   bool connection);
    std::shared_ptr<Database> openServer(const QList<QPair<QString, QString>> &attributes, bool readOnly);
    void track(const std::shared_ptr<Database> &db);

    QString m_name;
    QString m_user;
    int m_type;
    std::vector<std::weak_ptr<Database>> m_databases;
};

class Engine
{
public:
    // The process-wide engine; item 0 of its workspaces is the default (Jet) workspace.
    static Engine &instance();

    [[nodiscard]] int WorkspaceCount() const { return static_cast<int>(m_workspaces.size()); }
    // A workspace by 0-based index or name; error 3265 when missing.
    [[nodiscard]] std::shared_ptr<Workspace> Workspaces(const Variant &indexOrName) const;
    void AppendWorkspace(const std::shared_ptr<Workspace> &ws);
    // A new workspace of type 1 (ODBC-direct) or 2 (Jet); not in the collection until appended.
    // The password is accepted for the interface and not kept.
    [[nodiscard]] std::shared_ptr<Workspace> CreateWorkspace(const QString &name, const QString &user,
                                                             const QString &password, int type);

    // Errors of the last failed engine call, in order.
    [[nodiscard]] const std::vector<EngineError> &Errors() const { return m_errors; }

    // How long a connection waits for another user's lock to go before a statement or an
    // opening fails (3008 for a locked table, 3045 for a file in exclusive use), in
    // milliseconds; applies to connections opened afterwards. 5000 by default.
    [[nodiscard]] int busyTimeout() const { return m_busyTimeout; }
    void setBusyTimeout(int milliseconds) { m_busyTimeout = std::max(0, milliseconds); }

    // Records a failure in the error list and throws it.
    [[noreturn]] void fail(int number, const QString &description, const QString &source);
    void removeWorkspace(const Workspace *ws);

private:
    Engine();
    std::vector<std::shared_ptr<Workspace>> m_workspaces;
    std::vector<EngineError> m_errors;
    int m_busyTimeout = 5000;
};

// Reads the attributes of a connect text ("ODBC;DRIVER={x};DBQ=y;PWD=z;"): keys in upper case;
// values may be enclosed in braces (with "}}" for a brace inside) so that they can hold ";".
[[nodiscard]] QList<QPair<QString, QString>> parseConnect(const QString &connect);
// Writes one attribute for a connect text, bracing the value when it holds ; { } or blanks at
// either end, so that no value can add attributes.
[[nodiscard]] QString connectAttribute(const QString &key, const QString &value);

} // namespace lx::db
