/*
 * Starts a tool with its standard output on a pipe and uses that pipe both to collect text and to
 * notice the tool's end. The constructor sets pid only when the spawn worked. wait() and
 * endWithin() reap the tool and put pid back to -1, so that the destructor does not signal a
 * number that is no longer the tool's.
 */
#include "support/ToolProcess.h"

#include "support/TiedSpawn.h"

#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tessiv::test {

ToolProcess::ToolProcess(std::vector<std::string> argv)
{
    if (argv.empty())
        return;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return;
    std::vector<char*> args;
    for (auto& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    // The tool ends with the test: one that outlived a crashed test would keep the test's
    // standard error open, and CTest waits for that to close until the test's timeout.
    SpawnFiles files;
    files.input = files.error = SpawnFiles::inherited;
    files.output = fds[1];
    const pid_t child = spawnTied(args.data(), nullptr, files, SIGKILL);
    ::close(fds[1]);
    out = fds[0];
    if (child > 0)
        pid = child;
}

ToolProcess::~ToolProcess()
{
    if (pid > 0)
    {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
    if (out >= 0)
        ::close(out);
}

std::string ToolProcess::read(int ms)
{
    std::string got;
    // poll skips a negative descriptor, so without a pipe this waits out ms and returns nothing.
    pollfd p { out, POLLIN, 0 };
    while (::poll(&p, 1, ms) > 0)
    {
        char buf[4096];
        const auto n = ::read(out, buf, sizeof(buf));
        if (n <= 0)
            break;
        got.append(buf, (std::size_t) n);
        // Only the first wait may last: with ms at 500, output arriving after 200 ms is taken and
        // the next poll returns at once.
        ms = 0;
    }
    return got;
}

int ToolProcess::wait()
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ToolProcess::signal(int signal)
{
    // The check matters because kill with -1 would signal every process the user may signal.
    return pid > 0 && ::kill(pid, signal) == 0;
}

ToolProcess::End ToolProcess::endWithin(int ms)
{
    End end;
    if (pid <= 0)
        return end;
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + ms;
    bool closed = false;
    while (! closed)
    {
        const auto left = (int) (deadline - juce::Time::getMillisecondCounterHiRes());
        if (left <= 0)
            break;
        pollfd p { out, POLLIN, 0 };
        // A time-out or an interrupted poll goes back to the deadline check above.
        if (::poll(&p, 1, left) <= 0)
            continue;
        char buf[4096];
        closed = ::read(out, buf, sizeof(buf)) <= 0;
    }
    if (! closed)
        ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
    // A tool killed for being late reports ended false, exitCode -1 and signal 9.
    end.ended = closed;
    if (WIFEXITED(status))
        end.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        end.signal = WTERMSIG(status);
    return end;
}

bool ToolProcess::installed(const char* path)
{
    return ::access(path, X_OK) == 0;
}

int ToolProcess::freeUdpPort()
{
    // The probe gives its port up on return, so another program can take it before the caller
    // does.
    juce::DatagramSocket probe;
    probe.bindToPort(0, "127.0.0.1");
    return probe.getBoundPort();
}

} // namespace tessiv::test
