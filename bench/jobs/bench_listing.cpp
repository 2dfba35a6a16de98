// The job browser listing a folder of 20 000 files in the details view (LxGestLav: read the
// folder, test each entry as a job, size, type and date texts, sort, fill the list), next to
// `ls -l` of the same folder written to /dev/null, in one run; prints the ratio of the two.
#include "bench/common/sidebyside.h"
#include "jobs/lxgestlav.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int fileCount = 20000;

// The folder: job files of two types, other files, a few folders; names with spaces and
// accents; sizes spread over a few kilobytes.
QString folder()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        const char *kinds[] = {".e60", ".tcl", ".txt", ".pdf"};
        for (int i = 0; i < fileCount; ++i) {
            const QString name = QStringLiteral("%1/Progetto città %2%3")
                                     .arg(dir.path()).arg(i, 5, 10, QLatin1Char('0'))
                                     .arg(QLatin1String(kinds[i % 4]));
            QFile f(name);
            if (f.open(QIODevice::WriteOnly))
                f.write(QByteArray(i % 5000, 'x'));
        }
        for (int i = 0; i < 20; ++i)
            QDir(dir.path()).mkdir(QStringLiteral("Cartella %1").arg(i));
        made = true;
    }
    return dir.path();
}

// The browser as the benchmark lists with it: two job kinds, details view.
void configure(LxJobsLib::LxGestLav &browser)
{
    browser.setWorkDescr(QStringLiteral("Progetti (*.e60)"));
    browser.setFileToFindExtension(QStringLiteral(".e60"));
    browser.setFileToFindDescription(QStringLiteral("Progetto"));
    browser.setWorkDescr(QStringLiteral("Calcoli (*.tcl)"));
    browser.setFileToFindExtension(QStringLiteral(".tcl"));
    browser.setFileToFindDescription(QStringLiteral("Calcolo"));
    browser.setLockParentDir(false);
    browser.setShowType(1);
}

void BM_LxGestLavDetails(benchmark::State &state)
{
    LxJobsLib::LxGestLav browser;
    configure(browser);
    const QString dir = folder();
    for (auto _ : state) {
        if (!browser.SetStartDirectory(dir))
            state.SkipWithError("listing failed");
        benchmark::DoNotOptimize(browser.items().size());
    }
    state.counters["items"] = double(browser.items().size());
}
BENCHMARK(BM_LxGestLavDetails)->Unit(benchmark::kMillisecond)->UseRealTime();

// One `ls -l` of the folder to /dev/null; false when ls cannot be run.
bool lsLong(const std::string &dir)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char arg0[] = "ls";
    char arg1[] = "-l";
    char *argv[] = {arg0, arg1, const_cast<char *>(dir.c_str()), nullptr};
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, "ls", &actions, nullptr, argv, environ) == 0;
    if (started) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
    return started;
}

void BM_LsLong(benchmark::State &state)
{
    const std::string dir = QFile::encodeName(folder()).toStdString();
    for (auto _ : state) {
        if (!lsLong(dir)) {
            state.SkipWithError("cannot run ls");
            break;
        }
    }
}
BENCHMARK(BM_LsLong)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps each benchmark's real time per iteration, to print the ratio after the run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (lxbench::ratiosOnly(argc, argv)) {
        LxJobsLib::LxGestLav browser;
        configure(browser);
        const QString dir = folder();
        const std::string path = QFile::encodeName(dir).toStdString();
        lxbench::printRatio("jobs_details/ls_l",
                            lxbench::sideBySide([&] { (void)browser.SetStartDirectory(dir); }, [&] { (void)lsLong(path); },
                                                lxbench::rounds(11)),
                            1.5);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    (void)folder();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto browser = reporter.times.find("BM_LxGestLavDetails/real_time");
    const auto ls = reporter.times.find("BM_LsLong/real_time");
    if (browser != reporter.times.end() && ls != reporter.times.end() && ls->second > 0)
        std::printf("LxGestLav details listing / ls -l: %.2f (target at most 1.5)\n", browser->second / ls->second);
    benchmark::Shutdown();
    return 0;
}
