// A command-line tool started for a test, with a pipe on its standard output. The tool is killed
// when the thread that started it ends (the test's own thread, so at the latest with the test).
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace tessiv::test {

class ToolProcess
{
public:
    // Starts argv[0] (a full path) with the arguments; started() says whether it ran.
    explicit ToolProcess(std::vector<std::string> argv);
    // Ends a tool still running (SIGTERM) and waits for it.
    ~ToolProcess();

    ToolProcess(const ToolProcess&) = delete;
    ToolProcess& operator=(const ToolProcess&) = delete;

    // What the tool has printed, waiting at most `ms` for the first bytes and then taking only
    // what is there.
    std::string read(int ms);
    // Waits for the tool to end; its exit status, or -1 when it did not exit normally.
    int wait();

    // Sends the tool `signal`.
    bool signal(int signal);
    // How the tool ended: waits at most `ms` for its end (its standard output closing), reading
    // and dropping what it still prints. A tool still running then is killed and reported as
    // not ended.
    struct End
    {
        bool ended = false;
        int exitCode = -1; // when it exited
        int signal = 0;    // when a signal ended it
    };
    End endWithin(int ms);
    bool started() const { return pid > 0; }

    static bool installed(const char* path);
    // A UDP port on 127.0.0.1 that was free a moment ago.
    static int freeUdpPort();

private:
    pid_t pid = -1;
    int out = -1;
};

} // namespace tessiv::test
