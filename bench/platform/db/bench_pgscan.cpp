// Reading 100 000 rows of six mixed columns (long, double, text, date, boolean, currency) from a
// PostgreSQL server through a forward-only recordset with GetRows, beside the server's own
// client exporting the same query: `psql -c "COPY (query) TO STDOUT"`, its output discarded.
// The server is the one whose connect text the file named by LX_PG_CONNECT_FILE holds, else a
// private one started with scripts/pgcluster in a temporary folder and stopped at the end.
// --ratios prints only the side-by-side ratio (see bench/common/sidebyside.h).
#include "bench/common/sidebyside.h"
#include "platform/db/engine.h"
#include "platform/db/jetsql.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int Rows = 100000;
const QString Query = QStringLiteral("SELECT L, D, T, W, B, C FROM PgScanBench");

[[noreturn]] void fail(const QString &why)
{
    std::fprintf(stderr, "bench_pgscan: %s\n", qPrintable(why));
    std::exit(2);
}

// The server for the run, the bench table on it, and the psql command line of the peer.
class BenchServer
{
public:
    BenchServer()
    {
        const QString file = qEnvironmentVariable("LX_PG_CONNECT_FILE");
        if (!file.isEmpty()) {
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly))
                fail(QStringLiteral("cannot read %1 (LX_PG_CONNECT_FILE): %2").arg(file, f.errorString()));
            m_connect = QString::fromUtf8(f.readAll()).trimmed();
        } else {
            startPrivate();
        }
        for (const auto &[key, value] : lx::db::parseConnect(m_connect))
            m_attributes.insert(key, value);
        if (m_attributes.value(QStringLiteral("DRIVER")).compare(QStringLiteral("PostgreSQL"), Qt::CaseInsensitive) != 0)
            fail(QStringLiteral("the connect text does not name the PostgreSQL driver"));
        auto ws = lx::db::Engine::instance().CreateWorkspace(QStringLiteral("bench"), QString(), QString(), lx::db::dbUseODBC);
        m_db = ws->OpenConnection(QString(), 0, false, m_connect);
        fill();
        m_copy = QStringLiteral("COPY (%1) TO STDOUT").arg(lx::db::translateJet(Query, lx::db::SqlTarget::PostgreSQL));
        checkPeer();
    }
    BenchServer(const BenchServer &) = delete;
    BenchServer &operator=(const BenchServer &) = delete;
    ~BenchServer()
    {
        if (m_db) {
            m_db->Execute(QStringLiteral("DROP TABLE PgScanBench"));
            m_db->Close();
            m_db.reset();
        }
        if (m_private) {
            QProcess stop;
            stop.setProcessChannelMode(QProcess::MergedChannels);
            stop.start(m_script, {QStringLiteral("stop"), QStringLiteral("--force"), m_dir->path()});
            if (!stop.waitForFinished(120000) || stop.exitCode() != 0)
                std::fprintf(stderr, "bench_pgscan: stopping the private server failed:\n%s\n", stop.readAll().constData());
        }
    }

    [[nodiscard]] const std::shared_ptr<lx::db::Database> &db() const { return m_db; }

    // The peer: psql exports the query as COPY text, written straight to the null device (or
    // into *out when given). psql is started for each pass: that is the peer's cost of a scan.
    void copyPass(QByteArray *out = nullptr) const
    {
        QProcess psql;
        psql.setProcessEnvironment(m_env);
        if (!out)
            psql.setStandardOutputFile(QProcess::nullDevice());
        psql.start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                                            QStringLiteral("-c"), m_copy});
        if (!psql.waitForFinished(120000) || psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0)
            fail(QStringLiteral("psql failed: %1").arg(QString::fromUtf8(psql.readAllStandardError())));
        if (out)
            *out = psql.readAllStandardOutput();
    }

private:
    void startPrivate()
    {
        m_script = QStringLiteral(LX_PGCLUSTER);
        m_dir = std::make_unique<QTemporaryDir>();
        if (!m_dir->isValid())
            fail(QStringLiteral("no temporary folder"));
        QProcess start;
        start.setProcessChannelMode(QProcess::MergedChannels);
        start.start(m_script, {QStringLiteral("start"), m_dir->path()});
        const bool finished = start.waitForFinished(240000);
        m_private = true;
        if (!finished || start.exitStatus() != QProcess::NormalExit || start.exitCode() != 0)
            fail(QStringLiteral("%1 start failed:\n%2").arg(m_script, QString::fromUtf8(start.readAll())));
        QFile f(m_dir->filePath(QStringLiteral("connect.txt")));
        if (!f.open(QIODevice::ReadOnly))
            fail(QStringLiteral("cannot read %1").arg(f.fileName()));
        m_connect = QString::fromUtf8(f.readAll()).trimmed();
    }

    // The table made by the engine (so that the columns have the types the engine declares),
    // its rows made on the server in one statement.
    void fill()
    {
        if (m_db->tableNames().contains(QStringLiteral("PgScanBench"), Qt::CaseInsensitive))
            m_db->Execute(QStringLiteral("DROP TABLE PgScanBench"));
        m_db->Execute(QStringLiteral("CREATE TABLE PgScanBench (ID COUNTER PRIMARY KEY, L LONG, D DOUBLE, T TEXT(50), "
                                     "W DATETIME, B BIT, C CURRENCY)"));
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("PGHOST"), m_attributes.value(QStringLiteral("SERVER")));
        m_env.insert(QStringLiteral("PGPORT"), m_attributes.value(QStringLiteral("PORT")));
        m_env.insert(QStringLiteral("PGDATABASE"), m_attributes.value(QStringLiteral("DATABASE")));
        m_env.insert(QStringLiteral("PGUSER"), m_attributes.value(QStringLiteral("UID")));
        m_env.insert(QStringLiteral("PGPASSWORD"), m_attributes.value(QStringLiteral("PWD")));
        m_env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
        // The same values as bench_getrows writes into its SQLite file.
        QProcess psql;
        psql.setProcessEnvironment(m_env);
        psql.setProcessChannelMode(QProcess::MergedChannels);
        psql.start(QStringLiteral("psql"),
                   {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-c"),
                    QStringLiteral("INSERT INTO pgscanbench (l, d, t, w, b, c) SELECT i * 7 - 350000, i * 0.125 + 0.3, "
                                   "'Materiale ' || i || ' - strato', timestamp '2023-03-15' + (i % 3650) * interval '1 day' "
                                   "+ (i % 86400) * interval '1 second', -(i % 2), (i % 100000) / 100.0 + 0.25 "
                                   "FROM generate_series(0, %1) AS i").arg(Rows - 1)});
        if (!psql.waitForFinished(240000) || psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0)
            fail(QStringLiteral("filling the table with psql failed: %1").arg(QString::fromUtf8(psql.readAll())));
    }

    // Both sides read the same rows: the peer's output has one line per row.
    void checkPeer() const
    {
        QByteArray out;
        copyPass(&out);
        if (out.count('\n') != Rows)
            fail(QStringLiteral("psql gave %1 lines, not %2").arg(out.count('\n')).arg(Rows));
    }

    QString m_connect;
    QHash<QString, QString> m_attributes;
    QProcessEnvironment m_env;
    QString m_copy;
    QString m_script;
    std::unique_ptr<QTemporaryDir> m_dir;
    bool m_private = false;
    std::shared_ptr<lx::db::Database> m_db;
};

BenchServer *server = nullptr;

// One GetRows pass over the engine's forward-only recordset, the array freed inside the pass.
void getRowsPass(const std::shared_ptr<lx::db::Database> &db)
{
    auto rs = db->OpenRecordset(Query, lx::db::dbOpenForwardOnly);
    lx::Variant rows = rs->GetRows(Rows);
    rs->Close();
    if (rows.arrayValue()->ubound(2) != Rows - 1)
        std::abort();
    benchmark::DoNotOptimize(rows);
}

void BM_PgGetRowsForwardOnly(benchmark::State &state)
{
    for (auto _ : state)
        getRowsPass(server->db());
    state.SetItemsProcessed(state.iterations() * Rows);
}

void BM_PsqlCopy(benchmark::State &state)
{
    for (auto _ : state)
        server->copyPass();
    state.SetItemsProcessed(state.iterations() * Rows);
}

} // namespace

BENCHMARK(BM_PgGetRowsForwardOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PsqlCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);  // QProcess needs an application
    const bool ratios = lxbench::ratiosOnly(argc, argv);
    if (!ratios) {
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            return 1;
    }
    BenchServer bench;
    server = &bench;
    if (ratios) {
        // The wall-clock times of both: the server's work is in neither process's CPU time.
        // Target 1.2: the server's export of the rows (about 60 ms here) is in both; psql adds its
        // start and authentication (about 30 ms), the engine its reading of every value into a
        // variant and the array. Keeping within a fifth of the server's own export tool leaves
        // room for the noise of a shared machine and still shows a scan that stops taking the
        // result in bulk (a round trip per row or per small batch) or reads values slowly.
        lxbench::printRatio("pgscan/psql_copy",
                            lxbench::sideBySide([] { getRowsPass(server->db()); }, [] { server->copyPass(); }, lxbench::rounds(15)),
                            1.2);
    } else {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    server = nullptr;
    return 0;
}
