// The benchmarks' program. Each benchmark keeps its own command line: bench/bench_<name> is a
// link to this program, which runs the benchmark it is called as; `tessiv_bench <name> ...`
// runs it too (its arguments follow the name).
//
// A benchmark runs in a child of this program, which first gives it what it needs and then
// takes it away again:
//  - a temporary folder of its own: TMPDIR names a new folder inside the one it named (or /tmp),
//    which this program removes, with whatever the benchmark, its peers and the tests' servers
//    left in it, once the child has ended, even when it failed or crashed;
//  - a display as the tests have one: without DISPLAY the child runs under a private Xvfb
//    started by scripts/xvfb.sh (stopped when the child ends); with DISPLAY set, the window-manager
//    atoms that a bare X server lacks are interned first, as scripts/xvfb.sh does.
#include "Benches.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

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

// Set in the child's environment: the benchmark runs here, in this process.
constexpr const char* childMark = "TESSIV_BENCH_CHILD";

// The display part of the child's command: bash sources scripts/xvfb.sh, makes sure there is a
// display fit for JUCE and runs the benchmark ("$@"), ending with its exit code.
constexpr const char* displayScript =
    ". \"$TESSIV_XVFB_SH\" || exit 1\n"
    "if [ -z \"${DISPLAY:-}\" ]; then start_xvfb || exit 1; else intern_wm_atoms || exit 1; fi\n"
    "\"$@\"\n";

// Runs the benchmark `name` with `args` in a child as said above; returns its exit code (1 when
// it could not be run or did not end normally).
int runInChild(const std::string& name, int argc, char** argv)
{
    const char* outer = std::getenv("TMPDIR");
    std::string pattern = std::string(outer != nullptr && *outer != '\0' ? outer : "/tmp") + "/tessiv-bench-"
                          + name + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
    {
        std::printf("bench_%s: no temporary folder could be made under %s (%s)\n", name.c_str(),
                    outer != nullptr ? outer : "/tmp", std::strerror(errno));
        return 1;
    }
    const std::string folder = pattern;
    ::setenv("TMPDIR", folder.c_str(), 1);
    ::setenv(childMark, "1", 1);
    ::setenv("TESSIV_XVFB_SH", TESSIV_SOURCE_DIR "/scripts/xvfb.sh", 1);
    ::setenv("TESSIV_BUILD_DIR", TESSIV_BUILD_DIR, 1);

    std::vector<std::string> words { "/bin/bash", "-c", displayScript, "tessiv-bench", "/proc/self/exe", name };
    // (bash -c's "$0" is the word after the script; "$@" the rest. /proc/self/exe is read when
    // the child starts it: this program.)
    char self[4096] = {};
    const auto length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0)
        words[4] = std::string(self, (size_t) length);
    for (int i = 1; i < argc; ++i)
        words.emplace_back(argv[i]);
    std::vector<char*> childArgv;
    for (auto& word : words)
        childArgv.push_back(word.data());
    childArgv.push_back(nullptr);

    int code = 1;
    pid_t pid = 0;
    if (::posix_spawn(&pid, "/bin/bash", nullptr, nullptr, childArgv.data(), environ) != 0)
        std::printf("bench_%s: /bin/bash could not be started\n", name.c_str());
    else
    {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR)
        {
        }
        if (WIFEXITED(status))
            code = WEXITSTATUS(status);
        else
            std::printf("bench_%s ended by signal %d\n", name.c_str(), WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    }

    std::error_code error;
    std::filesystem::remove_all(folder, error);
    if (error)
        std::printf("bench_%s: its temporary folder %s could not be removed (%s)\n", name.c_str(), folder.c_str(),
                    error.message().c_str());
    return code;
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
        if (std::getenv(bench::childMark) != nullptr)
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
