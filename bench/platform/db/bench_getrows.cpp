// Reading 100 000 rows of six mixed columns (long, double, text, date, boolean, currency) through
// a forward-only recordset with GetRows, beside a plain SQLite C loop over the same query on the
// same file and beside Qt's own QSqlQuery (forward-only) keeping every value, as a Qt developer
// would read them. The GetRows figure carries its ratio to the plain loop as the counter "ratio";
// --ratios prints only the side-by-side ratios (see bench/common/sidebyside.h).
#include "bench/common/sidebyside.h"
#include "platform/db/engine.h"
#include "platform/db/jetsql.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr int Rows = 100000;
const char *const Query = "SELECT L, D, T, W, B, C FROM Bench";

// The database file, made once per run in a temporary folder through the engine's own DDL so
// that the columns carry the declared types the recordset reads.
class BenchFile
{
public:
    static BenchFile &instance()
    {
        static BenchFile file;
        return file;
    }
    [[nodiscard]] const QString &path() const { return m_path; }

private:
    BenchFile()
    {
        if (!m_dir.isValid()) {
            std::fprintf(stderr, "no temporary folder\n");
            std::abort();
        }
        m_path = m_dir.filePath(QStringLiteral("bench.db"));
        auto ws = lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t{0}));
        auto db = ws->CreateDatabase(m_path);
        db->Execute(QStringLiteral("CREATE TABLE Bench (ID COUNTER PRIMARY KEY, L LONG, D DOUBLE, T TEXT(50), "
                                   "W DATETIME, B BIT, C CURRENCY)"));
        sqlite3 *h = db->handle();
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *ins = nullptr;
        sqlite3_prepare_v2(h, "INSERT INTO Bench (L, D, T, W, B, C) VALUES (?, ?, ?, ?, ?, ?)", -1, &ins, nullptr);
        for (int i = 0; i < Rows; ++i) {
            const QByteArray text = QStringLiteral("Materiale %1 - strato").arg(i).toUtf8();
            const QByteArray date = lx::db::isoDateText(45000.0 + i % 3650 + (i % 86400) / 86400.0).toUtf8();
            sqlite3_bind_int(ins, 1, i * 7 - 350000);
            sqlite3_bind_double(ins, 2, i * 0.125 + 0.3);
            sqlite3_bind_text(ins, 3, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 4, date.constData(), static_cast<int>(date.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(ins, 5, i % 2);
            sqlite3_bind_double(ins, 6, (i % 100000) / 100.0 + 0.25);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        db->Close();
    }

    QTemporaryDir m_dir;
    QString m_path;
};

// One pass of the plain loop: every column read with its natural accessor. The plain loop's
// connection is opened like the engine's (read-only, without SQLite's per-connection mutex), so
// that the comparison is between equals.
double plainPass(sqlite3 *h)
{
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(h, Query, -1, &stmt, nullptr);
    double sum = 0;
    int rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        sum += static_cast<double>(sqlite3_column_int64(stmt, 0));
        sum += sqlite3_column_double(stmt, 1);
        sum += static_cast<double>(sqlite3_column_bytes(stmt, 2)) + (sqlite3_column_text(stmt, 2) ? 1 : 0);
        sum += static_cast<double>(sqlite3_column_bytes(stmt, 3)) + (sqlite3_column_text(stmt, 3) ? 1 : 0);
        sum += sqlite3_column_int(stmt, 4);
        sum += sqlite3_column_double(stmt, 5);
        ++rows;
    }
    sqlite3_finalize(stmt);
    if (rows != Rows)
        std::abort();
    return sum;
}

// The plain loop's time per pass, in seconds: the best of a few passes, measured once.
double plainSeconds()
{
    static const double seconds = [] {
        sqlite3 *h = nullptr;
        sqlite3_open_v2(BenchFile::instance().path().toUtf8().constData(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        double best = 1e9;
        for (int i = 0; i < 5; ++i) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(plainPass(h));
            best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        sqlite3_close_v2(h);
        return best;
    }();
    return seconds;
}

// What any reader that keeps the values pays before it makes a single one: every value read
// through SQLite's value interface as GetRows reads it (the cell's value and kind, then its raw
// content: the number, or the text's bytes without copying them), each kept in a cell of a
// variant's size, the cells freed with the pass. No variant, text or date is made; a cell holds
// the raw value and the kind.
struct RawCell
{
    std::int64_t raw;
    std::int64_t size;
    std::int64_t spare;
    std::int64_t kind;
};
static_assert(sizeof(RawCell) == sizeof(lx::Variant));

std::size_t rawCellsPass(sqlite3 *h)
{
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(h, Query, -1, &stmt, nullptr);
    std::vector<RawCell> cells;
    cells.reserve(static_cast<std::size_t>(Rows) * 6);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < 6; ++c) {
            sqlite3_value *v = sqlite3_column_value(stmt, c);
            RawCell cell{0, 0, 0, sqlite3_value_type(v)};
            if (cell.kind == SQLITE_INTEGER) {
                cell.raw = sqlite3_value_int64(v);
            } else if (cell.kind == SQLITE_FLOAT) {
                const double d = sqlite3_value_double(v);
                std::memcpy(&cell.raw, &d, sizeof d);
            } else if (cell.kind == SQLITE_TEXT) {
                cell.raw = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(sqlite3_value_text(v)));
                cell.size = sqlite3_value_bytes(v);
            }
            cells.push_back(cell);
        }
    }
    sqlite3_finalize(stmt);
    if (cells.size() != static_cast<std::size_t>(Rows) * 6)
        std::abort();
    std::size_t sum = 0;
    for (const RawCell &cell : cells)
        sum += static_cast<std::size_t>(cell.kind);
    return sum;
}

// One pass of QSqlQuery, forward-only, every value kept as the QVariant it gives.
std::size_t qtPass(QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QString::fromLatin1(Query)))
        std::abort();
    std::vector<QVariant> cells;
    cells.reserve(static_cast<std::size_t>(Rows) * 6);
    while (q.next())
        for (int c = 0; c < 6; ++c)
            cells.push_back(q.value(c));
    if (cells.size() != static_cast<std::size_t>(Rows) * 6)
        std::abort();
    return cells.size();
}

// One GetRows pass over the engine's recordset, the array freed inside the pass.
void getRowsPass(const std::shared_ptr<lx::db::Database> &db)
{
    auto rs = db->OpenRecordset(QString::fromLatin1(Query), lx::db::dbOpenForwardOnly);
    lx::Variant rows = rs->GetRows(Rows);
    rs->Close();
    if (rows.arrayValue()->ubound(2) != Rows - 1)
        std::abort();
    benchmark::DoNotOptimize(rows);
}

void BM_QSqlQueryForwardOnly(benchmark::State &state)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(BenchFile::instance().path());
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.open();
        for (auto _ : state)
            benchmark::DoNotOptimize(qtPass(db));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    state.SetItemsProcessed(state.iterations() * Rows);
}

void BM_SqlitePlainLoop(benchmark::State &state)
{
    sqlite3 *h = nullptr;
    sqlite3_open_v2(BenchFile::instance().path().toUtf8().constData(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(plainPass(h));
    sqlite3_close_v2(h);
    state.SetItemsProcessed(state.iterations() * Rows);
}

void BM_GetRowsForwardOnly(benchmark::State &state)
{
    auto ws = lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t{0}));
    auto db = ws->OpenDatabase(BenchFile::instance().path(), false, true);
    const double plain = plainSeconds();
    double best = 1e9;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        getRowsPass(db);  // the array is freed inside the measured time
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    db->Close();
    state.SetItemsProcessed(state.iterations() * Rows);
    // Best pass against the plain loop's best pass.
    state.counters["ratio"] = best / plain;
}

// The floor of any GetRows of this shape, against the plain loop (counter "ratio", best pass
// against best pass): reading each value through the value interface and keeping it raw in a
// variant-sized cell, with nothing made of it.
void BM_RawCellsFloor(benchmark::State &state)
{
    sqlite3 *h = nullptr;
    sqlite3_open_v2(BenchFile::instance().path().toUtf8().constData(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    const double plain = plainSeconds();
    double best = 1e9;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(rawCellsPass(h));
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    sqlite3_close_v2(h);
    state.SetItemsProcessed(state.iterations() * Rows);
    state.counters["ratio"] = best / plain;
}

} // namespace

BENCHMARK(BM_SqlitePlainLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetRowsForwardOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawCellsFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QSqlQueryForwardOnly)->Unit(benchmark::kMillisecond);

namespace {

void printRatios()
{
    auto ws = lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t{0}));
    auto db = ws->OpenDatabase(BenchFile::instance().path(), false, true);
    sqlite3 *h = nullptr;
    sqlite3_open_v2(BenchFile::instance().path().toUtf8().constData(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    const int rounds = lxbench::rounds(15);
    lxbench::printRatio("getrows/sqlite_loop",
                        lxbench::sideBySide([&] { getRowsPass(db); }, [&] { benchmark::DoNotOptimize(plainPass(h)); }, rounds),
                        1.2);
    lxbench::printInfo("getrows_floor/sqlite_loop",
                       lxbench::sideBySide([&] { benchmark::DoNotOptimize(rawCellsPass(h)); },
                                           [&] { benchmark::DoNotOptimize(plainPass(h)); }, rounds),
                       "values read and kept raw in variant-sized cells, nothing made of them");
    sqlite3_close_v2(h);
    {
        QSqlDatabase qdb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ratios"));
        qdb.setDatabaseName(BenchFile::instance().path());
        qdb.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        qdb.open();
        lxbench::printRatio("getrows/qsqlquery",
                            lxbench::sideBySide([&] { getRowsPass(db); }, [&] { benchmark::DoNotOptimize(qtPass(qdb)); }, rounds),
                            1.0);
        qdb.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("ratios"));
    db->Close();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);  // Qt's SQL drivers need an application
    if (lxbench::ratiosOnly(argc, argv)) {
        printRatios();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
