// The benchmarks' program. Each benchmark keeps its own command line: bench/bench_<name> is a
// link to this program, which runs the benchmark it is called as; `tessiv_bench <name> ...`
// runs it too (its arguments follow the name).
//
// A benchmark runs in a child of this program with a folder of its own for every place a
// program writes to (TMPDIR, HOME, the XDG folders, a runtime folder), removed with all it holds
// once the child has ended, even when it failed or crashed, and with a display as the tests have
// one (PrivateRun.h).
#include "Benches.h"
#include "PrivateRun.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace bench {

namespace {

std::vector<std::pair<std::string, Entry>>& entries()
{
    static std::vector<std::pair<std::string, Entry>> registered;
    return registered;
}

std::string nameOf(std::string name)
{
    if (name.rfind("bench_", 0) == 0)
        name.erase(0, 6);
    return name;
}

Entry find(const std::string& name)
{
    for (const auto& [registeredName, run] : entries())
        if (registeredName == nameOf(name))
            return run;
    return nullptr;
}

// Runs the benchmark `name` with `args` privately (PrivateRun.h): this program again, which the
// child finds marked as the one to run the benchmark itself.
int runInChild(const std::string& name, int argc, char** argv)
{
    // (/proc/self/exe, read when the child starts it, would name bash: this program's own path.)
    std::string self = "/proc/self/exe";
    char path[4096] = {};
    const auto length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length > 0)
        self.assign(path, (size_t) length);
    std::vector<std::string> command { self, name };
    for (int i = 1; i < argc; ++i)
        command.emplace_back(argv[i]);
    return runPrivately(name, command);
}

} // namespace

Registration::Registration(const char* name, Entry run)
{
    entries().emplace_back(name, run);
}

} // namespace bench

int main(int argc, char** argv)
{
    const char* called = argc > 0 ? argv[0] : "tessiv_bench";
    if (const char* slash = std::strrchr(called, '/'))
        called = slash + 1;

    // The benchmark's name and its arguments (argv[0] its name).
    std::string name;
    int first = 0;
    if (std::string(called).rfind("bench_", 0) == 0 && bench::find(called) != nullptr)
        name = called;
    else if (argc > 1 && bench::find(argv[1]) != nullptr)
    {
        name = argv[1];
        first = 1;
    }

    if (! name.empty())
    {
        if (bench::runsInChild())
            return bench::find(name)(argc - first, argv + first);
        std::fflush(stdout);
        return bench::runInChild(bench::nameOf(name), argc - first, argv + first);
    }

    auto names = bench::entries();
    std::sort(names.begin(), names.end());
    std::printf("usage: %s <benchmark> [its arguments], or bench_<benchmark> [its arguments]\nbenchmarks:\n", called);
    for (const auto& entry : names)
        std::printf("  %s\n", entry.first.c_str());
    return 1;
}
