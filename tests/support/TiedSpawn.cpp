#include "support/TiedSpawn.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tessiv::test {

namespace {

// In the child, up to the exec: only calls that are safe in the forked child of a threaded
// process. Tells the parent why through `report` and ends.
[[noreturn]] void failInChild(int report)
{
    const int e = errno;
    [[maybe_unused]] const auto n = ::write(report, &e, sizeof e);
    ::_exit(127);
}

// A copy of `fd` above the standard three and 3, closed at the exec; -1 and `inherited` stay.
int lifted(int fd, int report)
{
    if (fd < 0)
        return fd;
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
    if (copy < 0)
        failInChild(report);
    return copy;
}

} // namespace

pid_t spawnTied(char* const argv[], char* const envp[], const SpawnFiles& files, int endSignal)
{
    if (argv == nullptr || argv[0] == nullptr)
    {
        errno = EINVAL;
        return -1;
    }
    // `report` tells the parent why the program could not be run; it closes unwritten once the
    // program runs.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return -1;
    char* const* const environment = envp != nullptr ? envp : environ;
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0)
    {
        if (::prctl(PR_SET_PDEATHSIG, endSignal) != 0)
            failInChild(report[1]);
        // The parent may have ended before the request took hold.
        if (::getppid() != parent)
            ::_exit(127);
        // The descriptors to hand over are first moved out of the way of 0 to 3, so that none
        // is overwritten before it is copied.
        const int input = lifted(files.input, report[1]);
        const int output = lifted(files.output, report[1]);
        const int error = lifted(files.error, report[1]);
        const int fd3 = lifted(files.fd3, report[1]);
        const int opened = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        const int null = lifted(opened, report[1]);
        if (null < 0)
            failInChild(report[1]);
        ::close(opened);
        // dup2 onto a descriptor clears its close-at-exec flag: these stay open. An inherited one
        // is left as it is.
        const auto place = [null](int from, int to) {
            return from == SpawnFiles::inherited || ::dup2(from >= 0 ? from : null, to) >= 0;
        };
        if (! place(input, 0) || ! place(output, 1) || ! place(error, 2) || (fd3 >= 0 && ::dup2(fd3, 3) < 0))
            failInChild(report[1]);
        if (files.folder != nullptr && ::chdir(files.folder) != 0)
            failInChild(report[1]);
        ::execve(argv[0], argv, environment);
        failInChild(report[1]);
    }
    ::close(report[1]);
    if (child < 0)
    {
        const int e = errno;
        ::close(report[0]);
        errno = e;
        return -1;
    }
    int e = 0;
    ssize_t n = 0;
    do
        n = ::read(report[0], &e, sizeof e);
    while (n < 0 && errno == EINTR);
    ::close(report[0]);
    if (n > 0)
    {
        ::waitpid(child, nullptr, 0); // it never ran
        errno = e;
        return -1;
    }
    return child;
}

} // namespace tessiv::test
