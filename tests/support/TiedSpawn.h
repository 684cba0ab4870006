// Starting a server or tool for a test (Xvfb, openbox, nginx, sshd, the RTSP server, the tools of
// ToolProcess) so that it ends with the test's process: a test that crashes, or that a sanitizer
// stops, then leaves nothing running behind it. The program gets `endSignal` when the thread that
// started it ends, which for a test's programs is the test's own thread.
#pragma once

#include <csignal>
#include <sys/types.h>

namespace tessiv::test {

// Where the server's descriptors come from: a descriptor of the caller's, /dev/null (-1), or the
// caller's own standard descriptor of that number (`inherited`). Input is /dev/null unless
// given.
struct SpawnFiles
{
    static constexpr int inherited = -2;
    int input = -1;
    int output = -1;
    int error = -1;
    // Becomes the server's descriptor 3 (-1: none).
    int fd3 = -1;
    // Its working folder (null: the caller's).
    const char* folder = nullptr;
};

// Starts argv[0] (a full path) with `argv` and the environment `envp` (null: the caller's).
// Answers its process id, or -1 with errno set when it could not be run.
pid_t spawnTied(char* const argv[], char* const envp[], const SpawnFiles& files = {}, int endSignal = SIGTERM);

} // namespace tessiv::test
