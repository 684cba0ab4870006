#include "support/OwnDisplay.h"

#include "support/AudioFixtures.h"
#include "support/MessageLoop.h"
#include "support/TiedSpawn.h"
#include "support/XAtoms.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <juce_core/juce_core.h>

extern char** environ;

namespace tessiv::test {

namespace {

// Set (to the display's name) in the process that runs a test on its own display.
const char* const ownDisplayVariable = "TESSIV_TEST_OWN_DISPLAY";

// Starts `command` with its output discarded, with DISPLAY set to `display` when one is given,
// `displayFd` (when not -1) as its descriptor 3 and the variables of `extra` ("NAME=value") set.
// Answers the process id, or -1. It ends with the test's process.
pid_t spawn(const juce::StringArray& command, const juce::String& display, int displayFd = -1,
            const std::vector<std::string>& extra = {})
{
    std::vector<std::string> args, env;
    for (const auto& a : command)
        args.push_back(a.toStdString());
    const auto replaced = [&](const std::string& e) {
        if (display.isNotEmpty() && e.rfind("DISPLAY=", 0) == 0)
            return true;
        for (const auto& x : extra)
            if (e.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0)
                return true;
        return false;
    };
    for (char** e = environ; *e != nullptr; ++e)
        if (! replaced(*e))
            env.emplace_back(*e);
    if (display.isNotEmpty())
        env.push_back("DISPLAY=" + display.toStdString());
    env.insert(env.end(), extra.begin(), extra.end());
    std::vector<char*> argv, envp;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    SpawnFiles files;
    files.fd3 = displayFd;
    return spawnTied(argv.data(), envp.data(), files);
}

bool hasExited(pid_t pid)
{
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) != 0;
}

// Asks a process to stop, and makes it stop if it has not within a generous limit.
void stop(pid_t pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 1000; ++i)
    {
        if (hasExited(pid))
            return;
        ::usleep(10000);
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// Xvfb on a free display number, and openbox on it when asked; both stop with the object.
class OwnServer
{
public:
    juce::String display, error;

    ~OwnServer()
    {
        stop(windowManager);
        stop(server);
    }

    bool start(bool withWindowManager)
    {
        const auto xvfb = findTool("Xvfb");
        if (xvfb.isEmpty())
            return fail("Xvfb is not installed (scripts/packages.txt)");
        int fds[2];
        // Both ends closed at the exec: Xvfb gets the writing end as its descriptor 3 alone.
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return fail("no pipe for Xvfb's display number");
        server = spawn({ xvfb, "-displayfd", "3", "-screen", "0", "1600x1000x24", "-nolisten", "tcp", "-noreset" },
                       {}, fds[1]);
        ::close(fds[1]);
        const auto number = readLine(fds[0], 30000);
        ::close(fds[0]);
        if (server < 0 || number.isEmpty())
            return fail("Xvfb did not start");
        display = ":" + number.trim();

        if (! withWindowManager)
            return internWindowManagerAtoms();

        const auto openbox = findTool("openbox");
        const auto xprop = findTool("xprop");
        if (openbox.isEmpty() || xprop.isEmpty())
            return fail("openbox or xprop is not installed (scripts/packages.txt)");
        // Its log and its settings in a folder of its own, not in the user's.
        windowManager = spawn({ openbox, "--sm-disable" }, display, -1,
                              { "XDG_CACHE_HOME=" + windowManagerHome.get().getFullPathName().toStdString(),
                                "XDG_CONFIG_HOME=" + windowManagerHome.get().getFullPathName().toStdString() });
        if (windowManager < 0)
            return fail("openbox did not start");
        // openbox names its check window on the root window once it manages the screen.
        const bool managing = pumpUntil(
            [&] {
                return hasExited(windowManager)
                       || runTool({ xprop, "-display", display, "-root", "_NET_SUPPORTING_WM_CHECK" }, nullptr, 30000)
                              .contains("window id #");
            },
            30000);
        if (! managing || hasExited(windowManager))
        {
            windowManager = -1;
            return fail("openbox did not take over the display");
        }
        return true;
    }

private:
    TemporaryFolder windowManagerHome;
    pid_t server = -1, windowManager = -1;

    bool fail(const juce::String& why)
    {
        error = why;
        return false;
    }

    static juce::String readLine(int fd, int maxMs)
    {
        std::string line;
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) maxMs;
        while (juce::Time::getMillisecondCounter() < end)
        {
            pollfd p { fd, POLLIN, 0 };
            if (::poll(&p, 1, 100) <= 0)
                continue;
            char c;
            if (::read(fd, &c, 1) != 1)
                break;
            if (c == '\n')
                return juce::String(line);
            line.push_back(c);
        }
        return {};
    }

    // A bare server lacks the window-manager atoms that JUCE looks up without creating (it then
    // asks for properties of atom 0); the shared display gets them from the test command.
    bool internWindowManagerAtoms()
    {
        if (! internAtoms(display.toRawUTF8(),
                          { "WM_STATE", "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE" }))
            return fail("cannot open " + display);
        return true;
    }
};

} // namespace

bool onOwnDisplay()
{
    const char* own = std::getenv(ownDisplayVariable);
    const char* display = std::getenv("DISPLAY");
    return own != nullptr && display != nullptr && std::string(own) == display;
}

bool runOnOwnDisplay(bool windowManager)
{
    if (onOwnDisplay())
        return true;

    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto name = juce::String(test->test_suite_name()) + "." + test->name();
    const auto where = juce::String(windowManager ? "with openbox" : "without a window manager");

    OwnServer server;
    if (! server.start(windowManager))
    {
        ADD_FAILURE() << "No display of its own (" << where << "): " << server.error;
        return false;
    }
    const auto self = juce::File::getSpecialLocation(juce::File::currentExecutableFile).getFullPathName();
    int exitCode = -1;
    juce::StringArray command { findTool("env"), "DISPLAY=" + server.display,
                                juce::String(ownDisplayVariable) + "=" + server.display, self,
                                "--gtest_filter=" + name, "--gtest_color=no" };
    // A held-back test that was asked for runs on its display too.
    if (juce::String(test->name()).startsWith("DISABLED_"))
        command.add("--gtest_also_run_disabled_tests");
    const auto output = runTool(command, &exitCode);
    if (exitCode != 0 || ! output.contains("[  PASSED  ] 1 test."))
        ADD_FAILURE() << name << " on a display of its own, " << where << ":\n" << output;
    return false;
}

} // namespace tessiv::test
