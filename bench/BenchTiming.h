// Wall time and processor time of work done in this process, or of a command run beside it.
// The machines these benchmarks run on are shared: processor time is the figure to compare,
// wall time is printed beside it.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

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

// One line of a comparison: processor time decides whether the target is met.
inline void report(const char* what, const Timing& ours, const Timing& peer, double targetRatio)
{
    const bool measured = ours.ok() && peer.ok() && peer.cpu > 0;
    const double ratio = measured ? ours.cpu / peer.cpu : 0;
    std::printf("%-30s cpu ours %7.2f s  peer %7.2f s  ours/peer %5.2f (target <= %4.2f, %s)   wall ours %7.2f s  peer %7.2f s\n",
                what, ours.cpu, peer.cpu, ratio, targetRatio, measured && ratio <= targetRatio ? "met" : "NOT MET",
                ours.wall, peer.wall);
}

} // namespace bench
