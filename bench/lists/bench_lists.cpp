// Loading 100 000 rows of 6 columns from a SQLite file into the configured list view and grid,
// next to QSqlQueryModel (fetched to the end) shown in a QTableView; sorting the loaded list.
// Prints the ratio of each load to QSqlQueryModel's.
#include "bench/common/sidebyside.h"
#include "kit/library/lxctrl.h"
#include "platform/core/locale.h"
#include "platform/db/engine.h"
#include "platform/host/messages.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/listview.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

// Every pass aborts unless it loads exactly this many rows, and buildDatabase inserts exactly this
// many materials.
constexpr int Rows = 100000;
// All three loads run this one query, so they read the same six columns in the same order as the
// GridCols rows.
const QString Sql = QStringLiteral("SELECT Codice, Descrizione, Conduttivita, MassaVol, DataAgg, Note FROM Materiali");

// Holds the database path in a function-local static. main sets it before buildDatabase, and every
// opener reads it, so it must be set before any benchmark or printRatios runs.
QString &dbFile()
{
    static QString file;
    return file;
}

// The database of the benchmark: GridCols for the list and the grid, and 100 000 materials.
void buildDatabase(const QString &file)
{
    auto ws = lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t{0}));
    auto db = ws->CreateDatabase(file);
    db->Execute(QStringLiteral("CREATE TABLE GridCols (Grid TEXT(50), [Order] LONG, [Table] TEXT(50), [Field] TEXT(50), Alias TEXT(50), "
                               "ColType TEXT(1), Caption TEXT(50), Width LONG, Visible SHORT, ColFind SHORT, ColFormat TEXT(30))"));
    // Each entry gives Field, ColType, Caption and ColFormat. order++ numbers the six rows 1 to 6.
    const char *cols[][4] = {{"Codice", "T", "Codice", ""}, {"Descrizione", "T", "Descrizione", ""},
                             {"Conduttivita", "N", "Conduttività", "0.000"}, {"MassaVol", "N", "Massa vol.", "#,##0"},
                             {"DataAgg", "D", "Aggiornato", "dd/mm/yyyy"}, {"Note", "T", "Note", ""}};
    int order = 1;
    for (const auto &c : cols)
        db->Execute(QStringLiteral("INSERT INTO GridCols (Grid, [Order], [Field], ColType, Caption, Width, Visible, ColFind, ColFormat) "
                                   "VALUES ('Bench', %1, '%2', '%3', '%4', 10, 1, 1, '%5')")
                        .arg(order++)
                        .arg(QLatin1String(c[0]), QLatin1String(c[1]), QString::fromUtf8(c[2]), QLatin1String(c[3])));
    db->Execute(QStringLiteral("CREATE TABLE Materiali (Codice TEXT(10), Descrizione TEXT(100), Conduttivita DOUBLE, MassaVol DOUBLE, "
                               "DataAgg DATETIME, Note TEXT(100))"));
    // One transaction around all 100 000 inserts, committed before any benchmark opens the file.
    db->begin();
    // For example, i = 1000 gives 'M1000' and Conduttivita 0.02 + 3/1000 = 0.023 (1000 % 997 = 3).
    // It also gives MassaVol 1100, date #5/21/2024# and Note NULL, because 1000 % 5 == 0. Day
    // numbers stop at 28, so every month has them.
    for (int i = 0; i < Rows; ++i)
        db->Execute(QStringLiteral("INSERT INTO Materiali VALUES ('M%1', 'Materiale numero %1', %2, %3, #%4/%5/2024#, %6)")
                        .arg(i)
                        .arg(0.02 + (i % 997) / 1000.0)
                        .arg(100 + i % 2500)
                        .arg(1 + i % 12)
                        .arg(1 + i % 28)
                        .arg(i % 5 == 0 ? QStringLiteral("NULL") : QStringLiteral("'nota %1'").arg(i)));
    db->commit();
    // Closed so that each benchmark and printRatios opens its own connection to the finished file.
    db->Close();
}

LxKit::DbPtr openDb()
{
    return lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t{0}))->OpenDatabase(dbFile(), false, true);
}

// Average seconds per iteration, keyed by benchmark name. main reads it after the run to print
// each load's ratio to QSqlQueryModel.
std::map<std::string, double> &seconds()
{
    static std::map<std::string, double> s;
    return s;
}

void record(const char *name, benchmark::State &state, double total)
{
    // For example, 3 iterations totalling 0.9 s record 0.3.
    seconds()[name] = total / static_cast<double>(state.iterations());
}

// One load of each kind, as the benchmarks below time them.
void qsqlQueryModelPass(QSqlDatabase &db)
{
    QTableView view;
    QSqlQueryModel model;
    model.setQuery(QSqlQuery(Sql, db));
    // QSqlQueryModel fetches lazily in batches. Fetching to the end makes it hold all rows, like
    // the other two loads, before rowCount is checked.
    while (model.canFetchMore())
        model.fetchMore();
    view.setModel(&model);
    // A short load aborts the run rather than being timed as a fast one.
    if (model.rowCount() != Rows)
        std::abort();
}

void listViewPass(LxKit::LxCtrl &lib, const LxKit::DbPtr &db)
{
    lx::widgets::ListView view;
    (void)lib.ListViewSet(view, QStringLiteral("Bench"), db, 105);
    lib.ListViewLoad(view, Sql, db, QString(), QStringLiteral("M"));
    if (view.items().itemCount() != Rows)
        std::abort();
}

void gridPass(LxKit::LxCtrl &lib, const LxKit::DbPtr &db)
{
    lx::widgets::Grid grid;
    (void)lib.GridSet(grid, QStringLiteral("Bench"), db, 105);
    lib.GridLoad(grid, Sql, db);
    if (grid.grid().dataRowCount() != Rows)
        std::abort();
}

// Uses a separate Qt connection named "ratios". main removes it only after this function returns
// and qdb has been destroyed.
void printRatios()
{
    QSqlDatabase qdb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ratios"));
    qdb.setDatabaseName(dbFile());
    qdb.open();
    LxKit::LxCtrl lib;
    auto db = openDb();
    const int rounds = lxbench::rounds(7);
    // Each load is timed side by side against the same QSqlQueryModel pass, over the same number
    // of rounds.
    lxbench::printRatio("listview_load/qsqlquerymodel",
                        lxbench::sideBySide([&] { listViewPass(lib, db); }, [&] { qsqlQueryModelPass(qdb); }, rounds), 1.0);
    lxbench::printRatio("grid_load/qsqlquerymodel",
                        lxbench::sideBySide([&] { gridPass(lib, db); }, [&] { qsqlQueryModelPass(qdb); }, rounds), 1.0);
    db->Close();
    qdb.close();
}

// The inner block destroys the QSqlDatabase handle before removeDatabase, which Qt expects when a
// connection is removed.
void BM_QSqlQueryModel(benchmark::State &state)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(dbFile());
        db.open();
        double total = 0;
        // Time is taken with steady_clock inside the loop, so seconds() gets this benchmark's own
        // per-pass total.
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            qsqlQueryModelPass(db);
            total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        record("QSqlQueryModel", state, total);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
}

// Library and connection are made once outside the loop. Each pass builds and fills a fresh
// ListView.
void BM_ListViewLoad(benchmark::State &state)
{
    LxKit::LxCtrl lib;
    auto db = openDb();
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        listViewPass(lib, db);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    record("ListViewLoad", state, total);
}

void BM_GridLoad(benchmark::State &state)
{
    LxKit::LxCtrl lib;
    auto db = openDb();
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        gridPass(lib, db);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    record("GridLoad", state, total);
}

// Loads once outside the loop, so only the sort is timed. Each iteration sorts the same column
// again.
void BM_ListViewSort(benchmark::State &state)
{
    LxKit::LxCtrl lib;
    auto db = openDb();
    lx::widgets::ListView view;
    (void)lib.ListViewSet(view, QStringLiteral("Bench"), db, 105);
    lib.ListViewLoad(view, Sql, db, QString(), QStringLiteral("M"));
    // The sort is keyed by the column index of Conduttivita in the loaded items.
    const int header = view.items().columnIndex(QStringLiteral("Conduttivita"));
    for (auto _ : state)
        lib.ListViewSort(view, header);  // ascending, descending, ...
}

void BM_GridSort(benchmark::State &state)
{
    LxKit::LxCtrl lib;
    auto db = openDb();
    lx::widgets::Grid grid;
    (void)lib.SharpGridSet(grid, QStringLiteral("Bench"), db, 105);
    lib.SharpGridLoad(grid, Sql, db, QString(), nullptr);
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto _ : state) {
        // Column 2 is Conduttivita in Sql's order. Toggling the order makes every iteration
        // reverse the previous one instead of sorting data already in that order.
        grid.grid().sortByColumn(2, order);
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    }
}

// Fixed iteration counts. With 4 sort iterations, the sorts run ascending and descending twice
// each.
BENCHMARK(BM_QSqlQueryModel)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ListViewLoad)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GridLoad)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ListViewSort)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_GridSort)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is made, so the widgets need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The Italian locale applies to every load, including the grouped and dated column formats.
    lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy));
    // Any message shown during the run is recorded here, and main then exits with 1.
    lx::host::ScriptedMessageService boxes;
    lx::host::setMessageService(&boxes);
    // The directory, and bench.db inside it, are removed when main returns.
    QTemporaryDir dir;
    dbFile() = dir.filePath(QStringLiteral("bench.db"));
    buildDatabase(dbFile());
    // With the ratios option, Google Benchmark is never initialised. Only the side-by-side ratios
    // are printed.
    if (lxbench::ratiosOnly(argc, argv)) {
        printRatios();
        QSqlDatabase::removeDatabase(QStringLiteral("ratios"));
        lx::host::setMessageService(nullptr);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto &s = seconds();
    // Entries can be missing when a filter skipped a benchmark. The check for a value above zero
    // keeps the division finite.
    if (s.count("QSqlQueryModel") && s.at("QSqlQueryModel") > 0) {
        for (const char *name : {"ListViewLoad", "GridLoad"})
            if (s.count(name))
                std::printf("%s / QSqlQueryModel: %.2f\n", name, s.at(name) / s.at("QSqlQueryModel"));
    }
    lx::host::setMessageService(nullptr);
    // Exit code 0 only when no message box was recorded during the run.
    return boxes.records().isEmpty() ? 0 : 1;
}
