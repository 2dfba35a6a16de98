// Fuzzing the Jet dialect: a statement is translated (for files and for the server), then run
// through the engine on a small database (three tables with rows of every Jet type). Nothing may
// crash; a statement that cannot run fails with lx::Error carrying an engine number that the
// engine's error list holds.
// Each case runs inside a transaction that is rolled back, so the cases see the same data.
#include "fuzzinput.h"

#include "platform/core/error.h"
#include "platform/db/engine.h"
#include "platform/db/jetsql.h"

#include <QDir>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace {

using lx::db::Database;

const char *const Schema[] = {
    "CREATE TABLE Materials (ID COUNTER PRIMARY KEY, Name TEXT(50) NOT NULL, Price CURRENCY, Density DOUBLE, "
    "Added DATETIME, Active BIT, Notes MEMO, Code CHAR(4), Layers SHORT, Mass SINGLE, Grade BYTE)",
    "CREATE TABLE [Order] ([Index] LONG, [Table] TEXT(30), [Date] DATETIME)",
    "CREATE UNIQUE INDEX MaterialsName ON Materials (Name)",
    "INSERT INTO Materials (Name, Price, Density, Added, Active, Notes, Code, Layers, Mass, Grade) "
    "VALUES ('Mattone', 12.5, 1800, #1/15/2020#, True, 'pieno', 'MP01', 2, 0.5, 7)",
    "INSERT INTO Materials (Name, Price, Density, Added, Active, Notes, Code, Layers, Mass, Grade) "
    "VALUES ('Intonaco', 3.2, 1400, #12/31/1999 23:59:59#, False, Null, 'IN02', 1, 1.25, 0)",
    "INSERT INTO Materials (Name, Price, Density, Added, Active, Notes, Code) "
    "VALUES ('Polistirene ''EPS''', 0, 25.5, Null, True, '', Null)",
    "INSERT INTO [Order] VALUES (1, 'Materials', #2/29/2024#)",
    "INSERT INTO [Order] VALUES (Null, Null, Null)",
};

std::shared_ptr<Database> g_db;
int g_steps = 0;
bool g_ownTransaction = false;   // the harness begins and rolls back the case's transaction

// A statement that would run for ever (a recursive query, a huge join) is stopped: the engine
// then reports SQLite's interruption as its error.
int stopLongStatements(void *)
{
    return ++g_steps > 2'000'000 ? 1 : 0;
}

// Statements that would reach outside the case's transaction or the database file (other files,
// transaction control, settings) are refused; SQLite reports them as not authorised.
int authorise(void *, int action, const char *, const char *arg2, const char *, const char *)
{
    switch (action) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
        return g_ownTransaction ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_PRAGMA:
        return arg2 ? SQLITE_DENY : SQLITE_OK;   // a pragma that sets a value
    default:
        return SQLITE_OK;
    }
}

std::shared_ptr<Database> openDatabase(const QString &file)
{
    auto ws = lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t(0)));
    auto db = ws->OpenDatabase(file);
    sqlite3_progress_handler(db->handle(), 1000, stopLongStatements, nullptr);
    sqlite3_set_authorizer(db->handle(), authorise, nullptr);
    return db;
}

// Reads every field of up to a hundred rows, as a host would.
void readRows(const std::shared_ptr<Database> &db, const QString &sql)
{
    auto rs = db->OpenRecordset(sql, lx::db::dbOpenForwardOnly);
    for (int row = 0; row < 100 && !rs->Eof(); ++row) {
        for (int f = 0; f < rs->FieldCount(); ++f) {
            const lx::db::Field field = rs->Fields(f);
            (void)field.Name();
            (void)field.Type();
            const lx::Variant v = field.Value();
            if (v.isString())
                (void)v.toString().size();
        }
        rs->MoveNext();
    }
    rs->Close();
}

void checkEngineError(const lx::Error &e, const QString &sql)
{
    const auto &errors = lx::db::Engine::instance().Errors();
    if (e.Number() <= 0 || errors.empty() || errors.back().Number != e.Number()) {
        std::fprintf(stderr, "error %d not reported by the engine for: %s\n", e.Number(), qPrintable(sql));
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("fuzz.db"));
    auto ws = lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t(0)));
    auto db = ws->CreateDatabase(file);
    for (const char *sql : Schema)
        db->Execute(QString::fromLatin1(sql));
    db->Close();
    g_db = openDatabase(file);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Input in(data, size);
    fuzz::useLocale(in.byte());
    const QString sql = QString::fromUtf8(in.rest());

    // The translator alone: a refusal is the syntax error of the statement's kind.
    bool translated = true;
    try {
        (void)lx::db::translateJet(sql);
    } catch (const lx::Error &e) {
        translated = false;
        if (e.Number() != lx::db::syntaxErrorNumber(lx::db::statementKind(sql))) {
            std::fprintf(stderr, "translator error %d for: %s\n", e.Number(), qPrintable(sql));
            std::abort();
        }
    }

    // The server's translation of the same text: the same one pass with another output, so it
    // refuses exactly what the file's refuses, with the same number.
    try {
        (void)lx::db::translateJet(sql, lx::db::SqlTarget::PostgreSQL);
        if (!translated) {
            std::fprintf(stderr, "the server translation took what the file's refused: %s\n", qPrintable(sql));
            std::abort();
        }
    } catch (const lx::Error &e) {
        if (translated || e.Number() != lx::db::syntaxErrorNumber(lx::db::statementKind(sql))) {
            std::fprintf(stderr, "server translator error %d for: %s\n", e.Number(), qPrintable(sql));
            std::abort();
        }
    }

    // The engine: the same text run as a query or an action.
    g_steps = 0;
    g_ownTransaction = true;
    g_db->begin();
    g_ownTransaction = false;
    try {
        if (lx::db::statementKind(sql) == lx::db::StatementKind::Select)
            readRows(g_db, sql);
        else
            g_db->Execute(sql);
        if (!translated) {
            std::fprintf(stderr, "the engine ran what the translator refused: %s\n", qPrintable(sql));
            std::abort();
        }
    } catch (const lx::Error &e) {
        checkEngineError(e, sql);
    }
    g_ownTransaction = true;
    try {
        g_db->rollback();
    } catch (const lx::Error &) {
        // SQLite ended the transaction by itself: start again from the file as it is.
        const QString file = g_db->Name();
        g_db->Close();
        g_db = openDatabase(file);
    }
    g_ownTransaction = false;
    return 0;
}
