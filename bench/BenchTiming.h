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

// One line of a comparison: processor time decides whether the target is met (returned).
inline bool report(const char* what, const Timing& ours, const Timing& peer, double targetRatio)
{
    const bool measured = ours.ok() && peer.ok() && peer.cpu > 0;
    const double ratio = measured ? ours.cpu / peer.cpu : 0;
    std::printf("%-30s cpu ours %7.2f s  peer %7.2f s  ours/peer %5.2f (target <= %4.2f, %s)   wall ours %7.2f s  peer %7.2f s\n",
                what, ours.cpu, peer.cpu, ratio, targetRatio, measured && ratio <= targetRatio ? "met" : "NOT MET",
                ours.wall, peer.wall);
    return measured && ratio <= targetRatio;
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

// What a benchmark has found so far, for its exit code.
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
        std::printf("%-44s ours %9.3f %s  peer %9.3f %s  ours/peer median %6.3f (rounds %zu, %.3f to %.3f; "
                    "target <= %.3f) %s\n",
                    what, median(r.ours) * scale, unit, median(r.peer) * scale, unit, ratio, ratios.size(),
                    *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()),
                    target, met ? "met" : "MISSED");
        missed = missed || ! met;
        return met;
    }
};

} // namespace bench
