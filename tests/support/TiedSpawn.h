// Starting a server for a test (Xvfb, openbox, nginx, sshd, the RTSP server) so that it ends
// with the test's process: a test that crashes, or that a sanitizer stops, then leaves nothing
// running behind it. The server gets `endSignal` when the thread that started it ends, which
// for a test's servers is the test's own thread.
#pragma once

#include <csignal>
#include <sys/types.h>

namespace tessiv::test {

// Where the server's descriptors come from. Standard input is /dev/null; standard output and
// error are the given descriptors of the caller's, or /dev/null for -1.
struct SpawnFiles
{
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
