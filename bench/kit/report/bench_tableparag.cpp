// TableParag over 100 000 records of six columns (long, text, double, date, long, text, with
// formats), beside the sqlite3 command-line tool exporting the same query as CSV from the same
// file. The TableParag figure carries its ratio to the tool as the counter "ratio".
// The banded report of the sample templates (rptMateriali: two group levels, body labels with
// formats) over 10 000 materials, beside TableParag of the same records and columns, shows what
// a banded report costs over a table. --ratios prints only the side-by-side ratios.
#include "bench/common/sidebyside.h"
#include "kit/report/lxrtf.h"
#include "platform/host/messages.h"
#include "platform/db/engine.h"
#include "platform/db/jetsql.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// Records in the Bench table; TableParag of it must produce Rows + 1 rows, the heading plus one
// per record.
constexpr int Rows = 100000;
constexpr int Materials = 10000;
// A banded report places every label of every section: it may cost this many tables.
constexpr double ReportOverTable = 3.0;
// Shared by the table template's data row and the sqlite3 command, so both read the same rows in
// the same order; it contains no single quote, so it can be embedded in an SQL literal.
const char *const Query = "SELECT Id, Nome, Valore, Data, Quantita, Note FROM Bench ORDER BY Id";

// The template and data files, made once per run in a temporary folder.
class BenchFiles
{
public:
    // The first call builds all four files, which is slow; every benchmark calls it before its
    // timed loop.
    static BenchFiles &instance()
    {
        static BenchFiles files;
        return files;
    }
    [[nodiscard]] const QString &data() const { return m_data; }
    [[nodiscard]] const QString &templates() const { return m_templates; }
    // The sample report templates with a table template "mat" of the materials' body columns,
    // and 10 000 materials in 4 groups of 5 families each.
    [[nodiscard]] const QString &reportTemplates() const { return m_reportTemplates; }
    [[nodiscard]] const QString &materials() const { return m_materials; }

private:
    // Copies the sample templates, adds the table template "mat" to them, then creates and fills
    // the materials database; it depends on m_dir, which the constructor checks first.
    void makeReportFiles()
    {
        auto ws = lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t{0}));
        m_reportTemplates = m_dir.filePath(QStringLiteral("report_templates.db"));
        // The copy fails if the sample file is absent; nothing can be measured without it, so the
        // run stops.
        if (!QFile::copy(QStringLiteral(LX_SAMPLE_DATA_DIR "/report_templates.db"), m_reportTemplates)) {
            std::fprintf(stderr, "no sample report templates in %s\n", LX_SAMPLE_DATA_DIR);
            std::abort();
        }
        // Makes the copy writable by its owner before rows are added to it.
        QFile::setPermissions(m_reportTemplates, QFile::ReadOwner | QFile::WriteOwner);
        auto t = ws->OpenDatabase(m_reportTemplates);
        // The same column list is used for every Report row that follows.
        const QString columns = QStringLiteral(
            "INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, "
            "FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, "
            "Format, Link, Language, PageBeforeAfter) VALUES ");
        // The row of type Data carries in Caption the query that feeds the table.
        t->Execute(columns + QStringLiteral("('mat', 'Grid', 0, 'dat', 0, 'Data', 0, 0, 0, 0, 'Arial', 20, 0, 0, 0, 0, 0, 0, 0, "
                                            "'', 'SELECT * FROM Materiali ORDER BY Gruppo, Famiglia, Codice', '', '', 0, 0)"));
        // The grid row's Width matches the column count: 5 here, and 6 in the Bench template.
        t->Execute(columns + QStringLiteral("('mat', 'Grid', 2, 'grd', 0, 'Grid', 0, 0, 5, 240, 'Arial', 18, 0, 0, 0, 1, 1, 0, "
                                            "0, '', '', '', '', 0, 0)"));
        const char *fields[] = {"Codice", "Descrizione", "Conduttivita", "MassaVol", "DataAgg"};
        const char *formats[] = {"", "", "0.000", "#,##0", "dd/mm/yyyy"};
        // Each field gives a Header row at OrderBy 100 + 2i and a Column row at 101 + 2i, so each
        // heading sorts just before its column; for i = 2 these are 104 "Conduttivita" and 105
        // with format "0.000".
        for (int i = 0; i < 5; ++i) {
            t->Execute(columns + QStringLiteral("('mat', 'Grid', %1, 'h%2', %2, 'Header', 0, 0, 1800, 240, 'Arial', 18, 1, 0, 0, "
                                                "2, 0, 0, 14737632, '', '%3', '', '', 0, 0)")
                                     .arg(100 + 2 * i).arg(i).arg(QLatin1StringView(fields[i])));
            t->Execute(columns + QStringLiteral("('mat', 'Grid', %1, 'c%2', %2, 'Column', 0, 0, 1800, 240, 'Arial', 18, 0, 0, 0, "
                                                "%3, 0, 0, 16777215, '%4', '', '%5', '', 0, 0)")
                                     .arg(101 + 2 * i).arg(i).arg(i == 1 ? 0 : 1)
                                     .arg(QLatin1StringView(fields[i]), QLatin1StringView(formats[i])));
        }
        // Closed so the new rows are written before the report database is opened for reading.
        t->Close();

        m_materials = m_dir.filePath(QStringLiteral("materials.db"));
        auto db = ws->CreateDatabase(m_materials);
        db->Execute(QStringLiteral("CREATE TABLE Materiali (Codice TEXT(10) NOT NULL PRIMARY KEY, Descrizione TEXT(120), "
                                   "Gruppo TEXT(10), DescrGruppo TEXT(60), Famiglia TEXT(40), Conduttivita DOUBLE, "
                                   "MassaVol LONG, DataAgg DATETIME, Note TEXT(100))"));
        sqlite3 *h = db->handle();
        // One transaction around all the inserts avoids a commit per row.
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *ins = nullptr;
        sqlite3_prepare_v2(h, "INSERT INTO Materiali VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)", -1, &ins, nullptr);
        const char *groups[] = {"M", "I", "R", "V"};
        const char *groupNames[] = {"Murature", "Isolanti", "Rivestimenti", "Varie"};
        // Group i % 4 and family i % 5 give all 20 combinations, repeating every 20 rows; for
        // example i = 7 gives MAT00007 in group R, Famiglia 2.
        for (int i = 0; i < Materials; ++i) {
            const QByteArray code = QStringLiteral("MAT%1").arg(i, 5, 10, QLatin1Char('0')).toUtf8();
            const QByteArray descr = QStringLiteral("Materiale da costruzione numero %1").arg(i).toUtf8();
            const QByteArray family = QStringLiteral("Famiglia %1").arg(i % 5).toUtf8();
            // The date serial cycles through 3650 values starting at 45000.
            const QByteArray date = lx::db::isoDateText(45000.0 + i % 3650).toUtf8();
            // TRANSIENT makes sqlite copy the bytes, because the QByteArrays die at the end of the
            // iteration; STATIC suffices for the string literals.
            sqlite3_bind_text(ins, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 2, descr.constData(), int(descr.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 3, groups[i % 4], -1, SQLITE_STATIC);
            sqlite3_bind_text(ins, 4, groupNames[i % 4], -1, SQLITE_STATIC);
            sqlite3_bind_text(ins, 5, family.constData(), int(family.size()), SQLITE_TRANSIENT);
            // Conduttivita runs from 0.02 to 0.02 + 996/500 = 2.012, and MassaVol from 20 to 2419.
            sqlite3_bind_double(ins, 6, 0.02 + (i % 997) / 500.0);
            sqlite3_bind_int(ins, 7, 20 + i % 2400);
            sqlite3_bind_text(ins, 8, date.constData(), int(date.size()), SQLITE_TRANSIENT);
            sqlite3_bind_null(ins, 9);
            sqlite3_step(ins);
            // Reset lets the prepared statement be reused; each bound parameter is rebound on the
            // next pass.
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        db->Close();
    }

    // Builds data.db and templates.db, then the report files; the run aborts if the temporary
    // folder could not be created.
    BenchFiles()
    {
        if (!m_dir.isValid()) {
            std::fprintf(stderr, "no temporary folder\n");
            std::abort();
        }
        auto ws = lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t{0}));
        m_data = m_dir.filePath(QStringLiteral("data.db"));
        auto db = ws->CreateDatabase(m_data);
        db->Execute(QStringLiteral("CREATE TABLE Bench (Id LONG, Nome TEXT(50), Valore DOUBLE, Data DATETIME, "
                                   "Quantita LONG, Note TEXT(50))"));
        sqlite3 *h = db->handle();
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *ins = nullptr;
        sqlite3_prepare_v2(h, "INSERT INTO Bench VALUES (?, ?, ?, ?, ?, ?)", -1, &ins, nullptr);
        // Row i has Valore i × 0.125 + 0.3 (i = 4 gives 0.8), Quantita i × 37 mod 100000, and Note
        // "nota {i}" on every seventh row, otherwise "ok".
        for (int i = 0; i < Rows; ++i) {
            const QByteArray name = QStringLiteral("Materiale %1 - strato").arg(i).toUtf8();
            const QByteArray date = lx::db::isoDateText(45000.0 + i % 3650).toUtf8();
            const QByteArray note = (i % 7 == 0 ? QStringLiteral("nota {%1}").arg(i) : QStringLiteral("ok")).toUtf8();
            sqlite3_bind_int(ins, 1, i);
            sqlite3_bind_text(ins, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(ins, 3, i * 0.125 + 0.3);
            sqlite3_bind_text(ins, 4, date.constData(), int(date.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(ins, 5, i * 37 % 100000);
            sqlite3_bind_text(ins, 6, note.constData(), int(note.size()), SQLITE_TRANSIENT);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        db->Close();

        // A table template of six columns with a heading row and borders.
        m_templates = m_dir.filePath(QStringLiteral("templates.db"));
        auto t = ws->CreateDatabase(m_templates);
        // The layout that makeReportFiles's inserts also write into the copied sample templates.
        t->Execute(QStringLiteral(
            "CREATE TABLE Report (Report TEXT(50), Section TEXT(5), OrderBy LONG, Name TEXT(50), [Index] LONG, Type TEXT(10), "
            "LeftX LONG, TopY LONG, Width LONG, Height LONG, FontName TEXT(50), FontSize SINGLE, FontBold SHORT, "
            "FontItalic SHORT, FontUnderline SHORT, Alignment SHORT, SuperSub SHORT, ForeColor LONG, BackColor LONG, "
            "DataField TEXT(64), Caption MEMO, Format TEXT(50), Link TEXT(50), Language LONG, PageBeforeAfter SHORT)"));
        const QString columns = QStringLiteral(
            "INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, "
            "FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, "
            "Format, Link, Language, PageBeforeAfter) VALUES ");
        t->Execute(columns + QStringLiteral("('b', 'Grid', 0, 'dat', 0, 'Data', 0, 0, 0, 0, 'Arial', 20, 0, 0, 0, 0, 0, 0, 0, "
                                            "'', '%1', '', '', 0, 0)").arg(QString::fromLatin1(Query)));
        t->Execute(columns + QStringLiteral("('b', 'Grid', 2, 'grd', 0, 'Grid', 0, 0, 6, 240, 'Arial', 20, 0, 0, 0, 1, 1, 0, "
                                            "0, '', '', '', '', 0, 0)"));
        const char *fields[] = {"Id", "Nome", "Valore", "Data", "Quantita", "Note"};
        const char *formats[] = {"", "", "0.000", "dd/mm/yyyy", "#,##0", ""};
        for (int i = 0; i < 6; ++i) {
            t->Execute(columns + QStringLiteral("('b', 'Grid', %1, 'h%2', %2, 'Header', 0, 0, 1500, 240, 'Arial', 18, 1, 0, 0, "
                                                "2, 0, 0, 14737632, '', '%3', '', '', 0, 0)")
                                     .arg(100 + 2 * i).arg(i).arg(QLatin1StringView(fields[i])));
            // Alignment is 0 for the text columns Nome and Note and 1 for the rest.
            t->Execute(columns + QStringLiteral("('b', 'Grid', %1, 'c%2', %2, 'Column', 0, 0, 1500, 240, 'Arial', 18, 0, 0, 0, "
                                                "%3, 0, 0, 16777215, '%4', '', '%5', '', 0, 0)")
                                     .arg(101 + 2 * i).arg(i).arg(i == 1 || i == 5 ? 0 : 1)
                                     .arg(QLatin1StringView(fields[i]), QLatin1StringView(formats[i])));
        }
        t->Close();
        makeReportFiles();
    }

    // Declared first, so it is constructed before the constructor body uses it; QTemporaryDir
    // removes the folder and its files when the static instance is destroyed at exit.
    QTemporaryDir m_dir;
    QString m_reportTemplates;
    QString m_materials;
    QString m_data;
    QString m_templates;
};

// One export by the command-line tool, in seconds; the CSV goes to the null device.
double sqliteExport()
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    const auto start = std::chrono::steady_clock::now();
    // The output is a header line plus one CSV line per row; the measured time includes starting
    // the process.
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-csv"), QStringLiteral("-header"), BenchFiles::instance().data(),
                                        QString::fromLatin1(Query)});
    // Waits up to 120 seconds; a timeout or a non-zero exit stops the run.
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3 failed\n");
        std::abort();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The tool's best time, measured once.
double sqliteSeconds()
{
    // Best of five exports, computed on the first call only; the minimum limits the effect of load
    // elsewhere.
    static const double seconds = [] {
        double best = 1e9;
        for (int i = 0; i < 5; ++i)
            best = std::min(best, sqliteExport());
        return best;
    }();
    return seconds;
}

void BM_Sqlite3CsvExport(benchmark::State &state)
{
    (void)BenchFiles::instance();
    for (auto _ : state)
        benchmark::DoNotOptimize(sqliteExport());
    state.SetItemsProcessed(state.iterations() * Rows);
}

void BM_TableParag(benchmark::State &state)
{
    auto ws = lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t{0}));
    LxKit::DbPtr templates = ws->OpenDatabase(BenchFiles::instance().templates(), false, true);
    LxKit::DbPtr data = ws->OpenDatabase(BenchFiles::instance().data(), false, true);
    LxKit::LxRTF rtf;
    rtf.Initialize(templates);
    // Called before the loop, so the tool's five exports stay out of this benchmark's timing.
    const double tool = sqliteSeconds();
    double best = 1e9;
    qsizetype rows = 0;
    for (auto _ : state) {
        // Only TableParag itself lies between start and stop; counting rows and freeing the string
        // are left out of best.
        const auto start = std::chrono::steady_clock::now();
        QString table = rtf.TableParag(QStringLiteral("b"), data);
        benchmark::DoNotOptimize(table);
        const auto stop = std::chrono::steady_clock::now();
        rows = table.count(QStringLiteral("\\row\r\n"));
        // Releases the text before the next pass, so two tables are never held at once.
        table = QString();
        best = std::min(best, std::chrono::duration<double>(stop - start).count());
    }
    // Only the last pass's row count is checked.
    if (rows != Rows + 1)
        state.SkipWithError("wrong row count");
    rtf.Terminate(false);
    templates->Close();
    data->Close();
    state.SetItemsProcessed(state.iterations() * Rows);
    // Best pass against the tool's best export.
    state.counters["ratio"] = best / tool;
}

// The banded report and the table of the 10 000 materials, each written once.
struct MaterialWriters
{
    // Both databases are opened once here; each report() or table() call creates, initialises and
    // terminates its own LxRTF, and that work is part of what gets timed.
    MaterialWriters()
    {
        auto ws = lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t{0}));
        templates = ws->OpenDatabase(BenchFiles::instance().reportTemplates(), false, true);
        data = ws->OpenDatabase(BenchFiles::instance().materials(), false, true);
    }
    ~MaterialWriters()
    {
        templates->Close();
        data->Close();
    }
    qsizetype report()
    {
        LxKit::LxRTF rtf;
        rtf.Initialize(templates);
        const QString text = rtf.Report(QStringLiteral("rptMateriali"), data);
        rtf.Terminate(false);
        // Every code is MAT plus five digits below 10000, so each one begins "MAT0"; fewer than
        // Materials matches means some records are missing.
        if (text.count(QStringLiteral("MAT0")) < Materials)
            std::abort();
        return text.size();
    }
    qsizetype table()
    {
        LxKit::LxRTF rtf;
        rtf.Initialize(templates);
        const QString text = rtf.TableParag(QStringLiteral("mat"), data);
        rtf.Terminate(false);
        // Exactly one heading row plus one row per material is expected.
        if (text.count(QStringLiteral("\\row\r\n")) != Materials + 1)
            std::abort();
        return text.size();
    }
    LxKit::DbPtr templates;
    LxKit::DbPtr data;
};

void BM_ReportMaterials(benchmark::State &state)
{
    MaterialWriters w;
    for (auto _ : state)
        benchmark::DoNotOptimize(w.report());
    state.SetItemsProcessed(state.iterations() * Materials);
}

void BM_TableParagMaterials(benchmark::State &state)
{
    MaterialWriters w;
    for (auto _ : state)
        benchmark::DoNotOptimize(w.table());
    state.SetItemsProcessed(state.iterations() * Materials);
}

void printRatios()
{
    // Seven rounds per pair unless LX_BENCH_ROUNDS overrides it.
    const int rounds = lxbench::rounds(7);
    {
        // The block limits the Bench databases' lifetime to the first pair.
        auto ws = lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t{0}));
        LxKit::DbPtr templates = ws->OpenDatabase(BenchFiles::instance().templates(), false, true);
        LxKit::DbPtr data = ws->OpenDatabase(BenchFiles::instance().data(), false, true);
        // The table is checked once, outside the timed repetitions (the tool's CSV is not
        // checked in its repetitions either).
        auto write = [&] {
            LxKit::LxRTF rtf;
            rtf.Initialize(templates);
            QString table = rtf.TableParag(QStringLiteral("b"), data);
            rtf.Terminate(false);
            return table;
        };
        // Checked once before the timed rounds; a wrong count stops the run.
        if (write().count(QStringLiteral("\\row\r\n")) != Rows + 1)
            std::abort();
        auto ours = [&] { benchmark::DoNotOptimize(write()); };
        // The ratio is the RTF table time over the sqlite3 time, and the latter includes process
        // start; target 2.0.
        lxbench::printRatio("tableparag/sqlite3_csv", lxbench::sideBySide(ours, [] { (void)sqliteExport(); }, rounds), 2.0);
        templates->Close();
        data->Close();
    }
    MaterialWriters w;
    // A banded report may take up to ReportOverTable times as long as the table of the same
    // records.
    lxbench::printRatio("report_2groups/tableparag", lxbench::sideBySide([&] { (void)w.report(); }, [&] { (void)w.table(); }, rounds),
                        ReportOverTable);
}

} // namespace

BENCHMARK(BM_Sqlite3CsvExport)->Unit(benchmark::kMillisecond);
// Three fixed iterations, because each pass is long; the counter "ratio" uses the best of the
// three.
BENCHMARK(BM_TableParag)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReportMaterials)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TableParagMaterials)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);  // QProcess needs an application
    // The sample templates' picture link and studio name have no host here: no boxes.
    lx::host::ScriptedMessageService boxes;
    // Installed before any template is read; the service lives on main's stack until main returns.
    lx::host::setMessageService(&boxes);
    if (lxbench::ratiosOnly(argc, argv)) {
        printRatios();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The default console reporter shows BM_TableParag's "ratio" counter as a column.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
