// Throughput of LxCtrl::ExprEval next to muParser: the same 10 000 generated formulas (point
// decimals, + - * / ^, parentheses, unary minus), each parsed and evaluated once per pass by
// both tools in one run; reports formulas per second and the ratio LxCtrl / muParser.
#include "bench/common/sidebyside.h"
#include "kit/library/lxctrl.h"
#include "platform/core/locale.h"

#include <QLocale>
#include <QString>

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t FormulaCount = 10000;
// Fixed so that every run, and both the benchmarks and the --ratios path, generate the same
// formulas.
constexpr std::uint32_t Seed = 20240611;

// Builds formulas by recursion: a sum is an operand followed by operators and operands, and an
// operand may be a parenthesised sum one level shallower.
class FormulaGenerator
{
public:
    explicit FormulaGenerator(std::uint32_t seed) : m_rng(seed) {}

    // Depth 2 limits nesting to two levels of parentheses, since operand opens one only while
    // depth is above zero.
    std::string formula() { return sum(2); }

private:
    // Both bounds are inclusive: pick(1, 3) yields 1, 2 or 3.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    // chance(60) is true when the draw falls in 1..60, that is 60 times in 100.
    bool chance(int percent) { return pick(1, 100) <= percent; }

    // 1-999, with one to three decimals six times out of ten.
    std::string number()
    {
        std::string s = std::to_string(pick(1, 999));
        // For example "437" may become "437.05"; the decimal separator is always a point, and a
        // trailing zero can occur.
        if (chance(60)) {
            s += '.';
            const int decimals = pick(1, 3);
            for (int i = 0; i < decimals; ++i)
                s += static_cast<char>('0' + pick(0, 9));
        }
        return s;
    }

    // A number or a parenthesised sum, sometimes with a sign, sometimes raised to 2 or 3.
    std::string operand(int depth)
    {
        std::string s;
        if (chance(15))
            s += '-';
        // At depth 0 this is always a plain number; the sign goes before and the power after,
        // giving forms such as "-(3+4)^2".
        s += depth > 0 && chance(25) ? '(' + sum(depth - 1) + ')' : number();
        if (chance(10))
            s += chance(50) ? "^2" : "^3";
        return s;
    }

    std::string sum(int depth)
    {
        static const char ops[] = {'+', '-', '*', '/'};
        std::string s = operand(depth);
        // One to four more operators follow, so a sum holds two to five operands.
        const int terms = pick(1, 4);
        for (int i = 0; i < terms; ++i) {
            // A spaced operator gets a blank on both sides, as in "3 * 4".
            const bool spaced = chance(30);
            if (spaced)
                s += ' ';
            s += ops[pick(0, 3)];
            if (spaced)
                s += ' ';
            s += operand(depth);
        }
        return s;
    }

    // The only state; every recursive call draws from it, so the output depends on the order of
    // the draws.
    std::mt19937 m_rng;
};

// The two vectors run in parallel: index i holds the same formula in both, because makeCorpus
// pushes to both together.
struct Corpus
{
    std::vector<std::string> utf8;   // muParser
    std::vector<QString> texts;      // LxCtrl
};

// Formulas that both tools evaluate to a finite number, so that neither pays for an exception.
Corpus makeCorpus()
{
    // The locale is set before any formula is checked, so the filter and the timed calls run under
    // the same locale; it is not restored here.
    lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy));
    Corpus c;
    FormulaGenerator gen(Seed);
    LxKit::LxCtrl lib;
    mu::Parser parser;
    // Rejected draws still advance the generator, so the kept set depends only on Seed; more than
    // FormulaCount formulas may be generated.
    while (c.utf8.size() < FormulaCount) {
        const std::string f = gen.formula();
        const QString q = QString::fromStdString(f);
        try {
            double ours = -1;
            // A formula that either tool rejects, or that evaluates to infinity or NaN (such as
            // "5/(3-3)"), is dropped.
            if (lib.ExprEval(q, ours) != 0 || !std::isfinite(ours))
                continue;
            parser.SetExpr(f);
            if (!std::isfinite(parser.Eval()))
                continue;
        } catch (...) {
            // Any exception from either tool, such as a muParser syntax error, also drops the
            // formula.
            continue;
        }
        c.utf8.push_back(f);
        c.texts.push_back(q);
    }
    return c;
}

const Corpus &corpus()
{
    // Built on the first call and shared afterwards; each benchmark calls it before its timed
    // loop, so the cost of generation stays out of the timing.
    static const Corpus c = makeCorpus();
    return c;
}

void BM_LxCtrlExprEval(benchmark::State &state)
{
    const Corpus &c = corpus();
    LxKit::LxCtrl lib;
    // Accumulating every result, then passing it to DoNotOptimize, keeps the evaluations from
    // being optimised away.
    double sum = 0;
    for ([[maybe_unused]] auto _ : state) {
        for (const QString &text : c.texts) {
            double value = -1;   // negative: no message box
            lib.ExprEval(text, value);
            sum += value;
        }
    }
    benchmark::DoNotOptimize(sum);
    // Items per pass equal the corpus size, so items_per_second reads as formulas per second.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * c.texts.size()));
}
BENCHMARK(BM_LxCtrlExprEval)->Unit(benchmark::kMillisecond);

void BM_MuParser(benchmark::State &state)
{
    const Corpus &c = corpus();
    mu::Parser parser;
    double sum = 0;
    for ([[maybe_unused]] auto _ : state) {
        for (const std::string &text : c.utf8) {
            parser.SetExpr(text);
            sum += parser.Eval();
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * c.utf8.size()));
}
BENCHMARK(BM_MuParser)->Unit(benchmark::kMillisecond);

// The console report, plus the ratio of the two rates at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run &run : reports) {
            const auto it = run.counters.find("items_per_second");
            // Only plain iteration runs without error are kept, keyed by function name; a later
            // repetition overwrites an earlier one.
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && it != run.counters.end())
                m_rates[run.run_name.function_name] = it->second.value;
        }
    }

    void printRatio() const
    {
        const auto ours = m_rates.find("BM_LxCtrlExprEval");
        const auto peer = m_rates.find("BM_MuParser");
        // Prints nothing when either benchmark did not run, for example when excluded by a filter.
        if (ours == m_rates.end() || peer == m_rates.end() || peer->second <= 0)
            return;
        // This is a ratio of rates, so above 1 means LxCtrl is faster; the --ratios line is a
        // ratio of times, where below 1 means faster.
        std::printf("\nformulas per second: LxCtrl::ExprEval %.0f, muParser %.0f; ratio %.2f\n", ours->second,
                    peer->second, ours->second / peer->second);
    }

private:
    std::map<std::string, double> m_rates;
};

} // namespace

int main(int argc, char **argv)
{
    // This path bypasses Google Benchmark entirely and returns before Initialize.
    if (lxbench::ratiosOnly(argc, argv)) {
        const Corpus &c = corpus();
        LxKit::LxCtrl lib;
        mu::Parser parser;
        double sum = 0;
        // Both lambdas do exactly the per-formula work of the two benchmarks and add into the same
        // sum.
        auto ours = [&] {
            for (const QString &text : c.texts) {
                double value = -1;   // negative: no message box
                lib.ExprEval(text, value);
                sum += value;
            }
        };
        auto peer = [&] {
            for (const std::string &text : c.utf8) {
                parser.SetExpr(text);
                sum += parser.Eval();
            }
        };
        // The target 1.0 requires the median time of ours to be no more than muParser's.
        lxbench::printRatio("expreval/muparser", lxbench::sideBySide(ours, peer, lxbench::rounds(15)), 1.0);
        benchmark::DoNotOptimize(sum);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    return 0;
}
