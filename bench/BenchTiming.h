// Wall time and processor time of work done in this process, or of a command run beside it.
// The machines these benchmarks run on are shared: processor time is the figure to compare,
// wall time is printed beside it.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace bench {

struct Timing
{
    double wall = -1; // seconds; negative when the work failed
    double cpu = -1;  // seconds of processor time, user and system, over all threads

    bool ok() const { return wall >= 0 && cpu >= 0; }
};

inline double seconds(const timeval& t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

inline double processorSeconds(const rusage& u)
{
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

// Times `work` in this process (all its threads).
template <typename Work>
Timing timeInProcess(Work&& work)
{
    rusage before {}, after {};
    getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    const bool ok = work();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    getrusage(RUSAGE_SELF, &after);
    if (!ok)
        return {};
    return { wall, processorSeconds(after) - processorSeconds(before) };
}

// Runs `command` through /bin/sh and times it; the processor time is the command's own (and
// that of the processes it waited for).
inline Timing timeCommand(const std::string& command)
{
    const char* argv[] = { "/bin/sh", "-c", command.c_str(), nullptr };
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return {};
    int status = 0;
    rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        std::printf("failed: %s\n", command.c_str());
        return {};
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return { wall, processorSeconds(usage) };
}

// ---- Interleaved rounds
//
// Every benchmark compares our side with a peer or floor doing the same work. Each round times
// both sides, the one going first turning about from round to round, so that a machine that
// gets busier or quieter slows both alike and neither gains from what the other left behind;
// the median of the rounds' ratios decides. Each side checks its result before its time counts.
// Exit codes: 0 every target met, 1 the run failed or a check disagreed, 2 a target missed.

constexpr int runFailed = 1;
constexpr int targetMissed = 2;

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const auto n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The times of both sides, round by round.
struct Rounds
{
    std::vector<double> ours, peer;
    bool ok = true;
};

// Runs `rounds` rounds of `ours()` and `peer()`, each returning the seconds (or any cost) of one
// turn at the work, negative when it failed or its result was wrong; the first failure ends it.
template <typename Ours, typename Peer>
Rounds interleave(int rounds, Ours&& ours, Peer&& peer)
{
    Rounds r;
    for (int i = 0; i < rounds && r.ok; ++i)
    {
        double a = 0, b = 0;
        if (i % 2 == 0)
        {
            a = ours();
            b = a >= 0 ? peer() : 0;
        }
        else
        {
            b = peer();
            a = b >= 0 ? ours() : 0;
        }
        r.ok = a >= 0 && b >= 0;
        if (r.ok)
        {
            r.ours.push_back(a);
            r.peer.push_back(b);
        }
    }
    return r;
}

// What a benchmark has found so far, for its exit code. Every judged figure is printed on a line
// of its own that ends in the same form, which scripts/bench reads:
//     <what and how it was measured> <figure>[ <unit>] (target <= <bound>[ <unit>]) met
// (">=" for a floor; "MISSED" where missed).
struct Outcome
{
    bool failed = false;
    bool missed = false;

    int exitCode() const { return failed ? runFailed : missed ? targetMissed : 0; }

    // A check that failed: says what, and marks the run failed.
    void fail(const char* what)
    {
        std::printf("check failed: %s\n", what);
        failed = true;
    }

    // One comparison: the median of the rounds' ratios ours/peer must be at most `target`.
    // `scale` and `unit` say how a side's median is printed (1e3 and "ms" for seconds as ms).
    bool judge(const char* what, const Rounds& r, double target, double scale = 1.0, const char* unit = "s")
    {
        if (! r.ok || r.ours.empty() || r.ours.size() != r.peer.size())
        {
            fail(what);
            return false;
        }
        std::vector<double> ratios;
        for (std::size_t i = 0; i < r.ours.size(); ++i)
            ratios.push_back(r.peer[i] > 0 ? r.ours[i] / r.peer[i] : 1e9);
        const double ratio = median(ratios);
        const bool met = ratio <= target;
        std::printf("%-44s ours %9.3f %s  peer %9.3f %s  rounds %zu, %.3f to %.3f; ours/peer median %.3f "
                    "(target <= %.3f) %s\n",
                    what, median(r.ours) * scale, unit, median(r.peer) * scale, unit, ratios.size(),
                    *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()),
                    ratio, target, met ? "met" : "MISSED");
        missed = missed || ! met;
        return met;
    }

    // A figure that must be at most `bound` (a time, a share, a size), in `unit`, with
    // `decimals` places; `how` says what it is (a median of rounds, the floor beside it...).
    bool atMost(const char* what, const std::string& how, double figure, double bound, const char* unit, int decimals = 1)
    {
        return limit(what, how, figure, bound, unit, decimals, figure <= bound, "<=");
    }

    // A figure that must be at least `bound`.
    bool atLeast(const char* what, const std::string& how, double figure, double bound, const char* unit, int decimals = 1)
    {
        return limit(what, how, figure, bound, unit, decimals, figure >= bound, ">=");
    }

    // The median of the rounds' figures `ours`, at most `bound`, with the median of the floor's
    // beside it (the same loop without what is measured).
    bool medianAtMost(const char* what, const std::vector<double>& ours, const std::vector<double>& floor,
                      double bound, const char* unit, int decimals = 1)
    {
        if (ours.empty() || (! floor.empty() && floor.size() != ours.size()))
        {
            fail(what);
            return false;
        }
        char how[160];
        std::snprintf(how, sizeof how, "rounds %zu, %.*f to %.*f %s; floor %.*f %s; median", ours.size(), decimals,
                      *std::min_element(ours.begin(), ours.end()), decimals, *std::max_element(ours.begin(), ours.end()),
                      unit, decimals, floor.empty() ? 0.0 : median(floor), unit);
        return atMost(what, how, median(ours), bound, unit, decimals);
    }

private:
    bool limit(const char* what, const std::string& how, double figure, double bound, const char* unit, int decimals,
               bool met, const char* relation)
    {
        const std::string space = *unit != '\0' ? " " : "";
        std::printf("%-44s %s %.*f%s%s (target %s %.*f%s%s) %s\n", what, how.c_str(), decimals, figure, space.c_str(),
                    unit, relation, decimals, bound, space.c_str(), unit, met ? "met" : "MISSED");
        missed = missed || ! met;
        return met;
    }
};

} // namespace bench
