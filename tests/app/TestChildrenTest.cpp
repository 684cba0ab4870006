// The programs a test starts (its tools and peers) must not outlive a test that crashed while
// holding its standard error: CTest waits for a test's output to close, so one such program kept
// the whole run waiting until the test's timeout (25 minutes by default).
#include "support/HttpsTestServer.h"
#include "support/AudioFixtures.h"
#include "support/TiedSpawn.h"
#include "support/ToolProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Runs `start` in a child process whose standard output and error are a pipe of ours, as a test's
// are CTest's, then kills that child as a crash would end it. The child prints "started", and
// what `start` returned, before it dies. Returns what the child printed and whether the pipe
// closed (every program holding it gone) within `ms`.
struct Crash
{
    std::string printed;
    bool outputClosed = false;
};

Crash crashWhileRunning(const std::function<std::string()>& start, int ms)
{
    Crash crash;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return crash;
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        const auto said = "started " + start() + "\n";
        [[maybe_unused]] const auto n = ::write(1, said.data(), said.size());
        ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    ::close(fds[1]);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (child > 0)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p { fds[0], POLLIN, 0 };
        if (::poll(&p, 1, (int) left.count()) <= 0)
            continue;
        char buf[512];
        const auto n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0)
        {
            crash.outputClosed = true;
            break;
        }
        crash.printed.append(buf, (std::size_t) n);
    }
    ::close(fds[0]);
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    return crash;
}

} // namespace

TEST(TestChildren, EndWithACrashedTestSoThatItsOutputCloses)
{
    struct Case
    {
        const char* what;
        std::function<std::string()> start;
    };
    const Case cases[] = {
        { "a tool that runs on", [] {
             new tessiv::test::ToolProcess({ "/bin/sleep", "600" });
             return std::string();
         } },
        // The peer stops when its input closes: a program started after it must not hold a copy
        // of that input's other end. (That program's output is not ours; the test ends it by its
        // pid.)
        { "an HTTPS peer with a program started after it", [] {
             auto* server = new tessiv::test::SilentServer();
             if (! server->isReady())
                 return std::string("not ready");
             // Its standard streams on /dev/null, and not tied to the test (as a program the
             // application itself starts): one tied to it would end with the crash whatever it
             // held.
             posix_spawn_file_actions_t actions;
             posix_spawn_file_actions_init(&actions);
             for (int fd : { 0, 1, 2 })
                 posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
             char sleep[] = "/bin/sleep", seconds[] = "600";
             char* argv[] = { sleep, seconds, nullptr };
             pid_t other = -1;
             const int r = ::posix_spawn(&other, sleep, &actions, nullptr, argv, environ);
             posix_spawn_file_actions_destroy(&actions);
             return r == 0 ? std::to_string(other) : std::string("not ready");
         } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A bound for a loaded machine: the programs end as soon as the crash is noticed.
        const auto crash = crashWhileRunning(c.start, 60000);
        EXPECT_EQ(crash.printed.rfind("started ", 0), 0u) << crash.printed;
        EXPECT_EQ(crash.printed.find("not ready"), std::string::npos);
        EXPECT_TRUE(crash.outputClosed) << "a program the crashed test started still holds its output";
        const auto other = std::atoi(crash.printed.c_str() + std::min<std::size_t>(8, crash.printed.size()));
        if (other > 0)
            ::kill(other, SIGKILL);
    }
}

// The servers a test starts (the display, the window manager, nginx, sshd, the RTSP server) end
// with it, though they hold nothing of its output: one left behind by a crashed or sanitizer-
// stopped test would run on, with its folder and port, after the whole run.
TEST(TestChildren, ServersEndWithACrashedTest)
{
    const auto crash = crashWhileRunning([] {
        char sleep[] = "/bin/sleep", seconds[] = "600";
        char* argv[] = { sleep, seconds, nullptr };
        const pid_t server = tessiv::test::spawnTied(argv, nullptr);
        return server > 0 ? std::to_string(server) : std::string("not ready");
    }, 60000);
    ASSERT_EQ(crash.printed.rfind("started ", 0), 0u) << crash.printed;
    const int server = std::atoi(crash.printed.c_str() + 8);
    ASSERT_GT(server, 0) << crash.printed;
    // Not our child: its end is seen through a descriptor on it (none when it has gone already).
    const int gone = (int) ::syscall(SYS_pidfd_open, server, 0);
    if (gone >= 0)
    {
        pollfd p { gone, POLLIN, 0 };
        // A bound for a loaded machine: the server ends as soon as the crash is noticed.
        const int ready = ::poll(&p, 1, 60000);
        ::close(gone);
        if (ready <= 0)
            ::kill(server, SIGKILL);
        EXPECT_EQ(ready, 1) << "the server outlived the test that started it";
    }
}

// What a server is given: /dev/null as its input, our descriptors as its output, errors and
// descriptor 3, its own folder; a program that cannot be run is said so.
TEST(TestChildren, ServersGetTheirDescriptorsAndFolder)
{
    tessiv::test::TemporaryFolder folder;
    int out[2], err[2], three[2];
    ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(err, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(three, O_CLOEXEC), 0);
    char sh[] = "/bin/sh", c[] = "-c";
    char script[] = "read x; echo \"in [$x]\"; pwd; echo err >&2; echo three >&3";
    char* argv[] = { sh, c, script, nullptr };
    const auto where = folder.get().getFullPathName().toStdString();
    tessiv::test::SpawnFiles files;
    files.output = out[1];
    files.error = err[1];
    files.fd3 = three[1];
    files.folder = where.c_str();
    const pid_t child = tessiv::test::spawnTied(argv, nullptr, files);
    for (int fd : { out[1], err[1], three[1] })
        ::close(fd);
    ASSERT_GT(child, 0);
    const auto readAll = [](int fd) {
        std::string text;
        char buf[256];
        for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
            text.append(buf, (std::size_t) n);
        ::close(fd);
        return text;
    };
    EXPECT_EQ(readAll(out[0]), "in []\n" + where + "\n");
    EXPECT_EQ(readAll(err[0]), "err\n");
    EXPECT_EQ(readAll(three[0]), "three\n");
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    char missing[] = "/nonexistent/server";
    char* none[] = { missing, nullptr };
    errno = 0;
    EXPECT_EQ(tessiv::test::spawnTied(none, nullptr), -1);
    EXPECT_EQ(errno, ENOENT);
}
