// Side-by-side timing of our code and a peer's on this shared machine: the two run in turns, one
// repetition of each per round, in the same process, so that a burst of load elsewhere slows both
// alike; the result is the median of the per-round ratios. Each bench prints one line per pair:
//
//   RATIO <name> <ours ms> <peer ms> <ratio> <target> <pass|FAIL>
//
// (ratio = ours ÷ peer; the target is the largest ratio accepted), which scripts/bench collects.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace lxbench {

struct SideBySide
{
    double oursMs = 0;   // median time of one repetition of ours
    double peerMs = 0;   // median time of one repetition of the peer's
    double ratio = 0;    // median of the per-round ratios ours ÷ peer
};

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One warm-up repetition of each, then `rounds` rounds of one repetition of each, the order
// swapped every round.
inline SideBySide sideBySide(const std::function<void()> &ours, const std::function<void()> &peer, int rounds)
{
    auto time = [](const std::function<void()> &f) {
        const auto start = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    ours();
    peer();
    std::vector<double> o, p, r;
    for (int i = 0; i < rounds; ++i) {
        double a = 0, b = 0;
        if (i % 2 == 0) {
            a = time(ours);
            b = time(peer);
        } else {
            b = time(peer);
            a = time(ours);
        }
        o.push_back(a);
        p.push_back(b);
        r.push_back(b > 0 ? a / b : 0);
    }
    return {median(o), median(p), median(r)};
}

inline void printRatio(const char *name, const SideBySide &s, double target)
{
    std::printf("RATIO %s %.3f %.3f %.3f %.2f %s\n", name, s.oursMs, s.peerMs, s.ratio, target,
                s.ratio <= target ? "pass" : "FAIL");
    std::fflush(stdout);
}

// A side-by-side figure shown for reference, with no target, as a line scripts/bench does not
// collect: INFO <name> <ours ms> <peer ms> <ratio> (<remark>).
inline void printInfo(const char *name, const SideBySide &s, const char *remark)
{
    std::printf("INFO %s %.3f %.3f %.3f (%s)\n", name, s.oursMs, s.peerMs, s.ratio, remark);
    std::fflush(stdout);
}

// Whether the bench was asked for the side-by-side ratios only (scripts/bench): "--ratios".
inline bool ratiosOnly(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--ratios") == 0)
            return true;
    return false;
}

// Rounds per pair: LX_BENCH_ROUNDS, else the given default.
inline int rounds(int fallback)
{
    if (const char *env = std::getenv("LX_BENCH_ROUNDS")) {
        const int n = std::atoi(env);
        if (n > 0)
            return n;
    }
    return fallback;
}

} // namespace lxbench
