// A benchmark's run in a child of its program, given what it needs and then cleared away again,
// so that no run reads or leaves anything of the user's (shared by tessiv_bench and bench_startup):
//  - a folder of its own, made inside the one TMPDIR named (or /tmp), which holds every folder
//    the child is told of:
//      tmp/                 TMPDIR
//      home/                HOME
//      home/.config         XDG_CONFIG_HOME (PulseAudio's client, dconf, JUCE's settings...)
//      home/.local/share    XDG_DATA_HOME
//      home/.local/state    XDG_STATE_HOME
//      home/.cache          XDG_CACHE_HOME (fontconfig, GStreamer's registry, Mesa's shaders)
//      run/ (0700)          XDG_RUNTIME_DIR (sockets: PulseAudio's client, a bus)
//    The child gets no session bus of the user's (DBUS_SESSION_BUS_ADDRESS is cleared; one
//    would live in its own runtime folder). The fonts Tessiv needs, where the user's data folder
//    holds them (scripts/install-fonts put them there), are linked from the private data folder,
//    so that a program started there finds them as it would for the user;
//  - this process as its subreaper: what the child started and left running (a daemon that
//    detached itself included) is stopped once the child has ended (SIGTERM to what has not
//    ended two seconds later, then SIGKILL), before the folder goes with whatever the child,
//    its peers and servers left in it, even when it failed or crashed;
//  - a display as the tests have one: without DISPLAY the child runs under a private Xvfb
//    started by scripts/xvfb.sh (stopped when the child ends); with DISPLAY set, the window-manager
//    atoms that a bare X server lacks are interned first, as scripts/xvfb.sh does.
// Needs TESSIV_SOURCE_DIR and TESSIV_BUILD_DIR defined (bench/CMakeLists.txt).
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <signal.h>
#include <sys/prctl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace bench {

// Set in the child's environment: the benchmark runs here, in this process.
constexpr const char* childMark = "TESSIV_BENCH_CHILD";

inline bool runsInChild()
{
    return std::getenv(childMark) != nullptr;
}

namespace privaterun {

// The display part of the child's command: bash sources scripts/xvfb.sh, makes sure there is a
// display fit for JUCE and runs the benchmark ("$@"), ending with its exit code.
constexpr const char* displayScript =
    ". \"$TESSIV_XVFB_SH\" || exit 1\n"
    "if [ -z \"${DISPLAY:-}\" ]; then start_xvfb || exit 1; else intern_wm_atoms || exit 1; fi\n"
    "\"$@\"\n";

inline std::string environmentOr(const char* name, const std::string& otherwise)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? std::string(value) : otherwise;
}

inline void sleepMs(long ms)
{
    timespec t { ms / 1000, (ms % 1000) * 1000000L };
    ::nanosleep(&t, nullptr);
}

// The processes whose parent is this one, those that ended reaped first. This process is the
// child's subreaper: whatever the child started and left running comes here when its own parent
// ends (a display server, a daemon that detached itself).
inline std::vector<pid_t> reapAndList()
{
    while (::waitpid(-1, nullptr, WNOHANG) > 0)
    {
    }
    std::vector<pid_t> children;
    const auto self = ::getpid();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error))
    {
        const auto pidText = entry.path().filename().string();
        if (pidText.empty() || pidText.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::FILE* stat = std::fopen((entry.path() / "stat").c_str(), "r");
        if (stat == nullptr)
            continue;
        char line[1024] = {};
        const bool read = std::fgets(line, sizeof line, stat) != nullptr;
        std::fclose(stat);
        // "pid (name) state ppid ...": the name may hold spaces and parentheses, the last ')' ends it.
        const char* close = read ? std::strrchr(line, ')') : nullptr;
        char state = 0;
        int parent = 0;
        if (close != nullptr && std::sscanf(close + 1, " %c %d", &state, &parent) == 2 && parent == self)
            children.push_back((pid_t) std::stoi(pidText));
    }
    return children;
}

// Ends what is left of the child's processes once it has ended: those that do not end by
// themselves within two seconds (a display server told to go does) get SIGTERM, and SIGKILL
// two seconds later. Answers how many had to be told.
inline int endLeftovers()
{
    auto left = reapAndList();
    for (int i = 0; i < 200 && ! left.empty(); ++i)
    {
        sleepMs(10);
        left = reapAndList();
    }
    const int told = (int) left.size();
    for (int i = 0; i < 200 && ! left.empty(); ++i)
    {
        // (What a process that goes leaves running comes here in its place, and is told too.)
        for (const auto pid : left)
            ::kill(pid, SIGTERM);
        sleepMs(10);
        left = reapAndList();
    }
    for (int i = 0; i < 100 && ! left.empty(); ++i)
    {
        for (const auto pid : left)
            ::kill(pid, SIGKILL);
        sleepMs(10);
        left = reapAndList();
    }
    return told;
}

} // namespace privaterun

// Runs `name`'s benchmark as `command` (its program and arguments) in a child as said above;
// answers its exit code (1 when it could not be run or did not end normally).
inline int runPrivately(const std::string& name, const std::vector<std::string>& command)
{
    using namespace privaterun;
    namespace fs = std::filesystem;
    const std::string outer = environmentOr("TMPDIR", "/tmp");
    std::string pattern = outer + "/tessiv-bench-" + name + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
    {
        std::printf("bench_%s: no folder could be made under %s (%s)\n", name.c_str(), outer.c_str(), std::strerror(errno));
        return 1;
    }
    const fs::path folder = pattern;
    // The user's fonts, before HOME and XDG_DATA_HOME name the private ones.
    const fs::path userFonts = fs::path(environmentOr("XDG_DATA_HOME", environmentOr("HOME", "/nonexistent") + "/.local/share"))
                               / "fonts" / "tessiv";

    const fs::path home = folder / "home";
    const struct
    {
        const char* variable;
        fs::path path;
    } places[] = { { "TMPDIR", folder / "tmp" },
                   { "HOME", home },
                   { "XDG_CONFIG_HOME", home / ".config" },
                   { "XDG_DATA_HOME", home / ".local" / "share" },
                   { "XDG_STATE_HOME", home / ".local" / "state" },
                   { "XDG_CACHE_HOME", home / ".cache" },
                   { "XDG_RUNTIME_DIR", folder / "run" } };
    std::error_code error;
    for (const auto& place : places)
    {
        fs::create_directories(place.path, error);
        if (error || ::chmod(place.path.c_str(), 0700) != 0)
        {
            std::printf("bench_%s: %s could not be made (%s)\n", name.c_str(), place.path.c_str(),
                        error ? error.message().c_str() : std::strerror(errno));
            fs::remove_all(folder, error);
            return 1;
        }
        ::setenv(place.variable, place.path.c_str(), 1);
    }
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (fs::is_directory(userFonts, error))
    {
        const auto fonts = home / ".local" / "share" / "fonts";
        fs::create_directories(fonts, error);
        fs::create_directory_symlink(userFonts, fonts / "tessiv", error);
        if (error)
            std::printf("bench_%s: the user's fonts could not be linked (%s)\n", name.c_str(), error.message().c_str());
    }
    ::setenv(childMark, "1", 1);
    ::setenv("TESSIV_XVFB_SH", TESSIV_SOURCE_DIR "/scripts/xvfb.sh", 1);
    ::setenv("TESSIV_BUILD_DIR", TESSIV_BUILD_DIR, 1);

    // (bash -c's "$0" is the word after the script; "$@" the rest.)
    std::vector<std::string> words { "/bin/bash", "-c", displayScript, "tessiv-bench" };
    words.insert(words.end(), command.begin(), command.end());
    std::vector<char*> childArgv;
    for (auto& word : words)
        childArgv.push_back(word.data());
    childArgv.push_back(nullptr);

    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    int code = 1;
    pid_t pid = 0;
    std::fflush(stdout);
    if (::posix_spawn(&pid, "/bin/bash", nullptr, &attributes, childArgv.data(), environ) != 0)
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
    posix_spawnattr_destroy(&attributes);
    // What the child left running (its display server on its way out, a server of a benchmark
    // that crashed) ends before its folder goes.
    if (const int left = endLeftovers(); left > 0)
        std::printf("bench_%s: %d of its processes were still running after it ended, and were stopped\n", name.c_str(),
                    left);

    fs::remove_all(folder, error);
    if (error)
        std::printf("bench_%s: its folder %s could not be removed (%s)\n", name.c_str(), folder.c_str(),
                    error.message().c_str());
    return code;
}

} // namespace bench
