#include "support/ToolProcess.h"

#include <juce_core/juce_core.h>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tessiv::test {

ToolProcess::ToolProcess(std::vector<std::string> argv)
{
    if (argv.empty())
        return;
    // `exec` tells the parent why the tool could not be run; it closes unwritten once it runs.
    int fds[2], exec[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return;
    if (::pipe2(exec, O_CLOEXEC) != 0)
    {
        ::close(fds[0]);
        ::close(fds[1]);
        return;
    }
    std::vector<char*> args;
    for (auto& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0)
    {
        // The tool ends with the test: one that outlived a crashed test would keep the test's
        // standard error open, and CTest waits for that to close until the test's timeout.
        // Up to the exec, only calls that are safe in the forked child of a threaded process.
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent || ::dup2(fds[1], 1) < 0)
        {
            const int e = errno;
            [[maybe_unused]] const auto n = ::write(exec[1], &e, sizeof e);
            ::_exit(127);
        }
        ::execve(args[0], args.data(), environ);
        const int e = errno;
        [[maybe_unused]] const auto n = ::write(exec[1], &e, sizeof e);
        ::_exit(127);
    }
    ::close(fds[1]);
    ::close(exec[1]);
    out = fds[0];
    if (child > 0)
    {
        int e = 0;
        ssize_t n = 0;
        do
            n = ::read(exec[0], &e, sizeof e);
        while (n < 0 && errno == EINTR);
        if (n > 0)
            ::waitpid(child, nullptr, 0); // it never ran
        else
            pid = child;
    }
    ::close(exec[0]);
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
    pollfd p { out, POLLIN, 0 };
    while (::poll(&p, 1, ms) > 0)
    {
        char buf[4096];
        const auto n = ::read(out, buf, sizeof(buf));
        if (n <= 0)
            break;
        got.append(buf, (std::size_t) n);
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
    juce::DatagramSocket probe;
    probe.bindToPort(0, "127.0.0.1");
    return probe.getBoundPort();
}

} // namespace tessiv::test
