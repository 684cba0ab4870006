/*
 * Runs a Python script as loopback servers for tests, with certificates made by the openssl
 * command. PeerProcess starts the child, learns its port from the first line it prints and stops
 * it on destruction; the server classes each own one and supply its command line. Those with
 * certificates start the peer only if every openssl step succeeded, so check isReady() before
 * baseAddress(), which uses the process pointer. What the peer saw comes back through a log file,
 * read afresh on each call.
 */
#include "support/HttpsTestServer.h"

#include "support/Tools.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace tessiv::test {

namespace {

// A full path, because posix_spawn, unlike posix_spawnp, does not search PATH.
const char* const python = "/usr/bin/python3";

juce::String peerScript(const char* name)
{
    return juce::String(TESSIV_TEST_SOURCE_DIR) + "/support/peers/" + name;
}

// Runs a command to its end; true when it exits with 0.
bool run(const juce::StringArray& command)
{
    juce::ChildProcess p;
    if (! p.start(command, juce::ChildProcess::wantStdErr | juce::ChildProcess::wantStdOut))
        return false;
    // Draining the output first keeps a talkative command from blocking on a full pipe. The 60
    // seconds count only from the end of that output.
    p.readAllProcessOutput();
    return p.waitForProcessToFinish(60000) && p.getExitCode() == 0;
}

} // namespace

// Blocks until the peer has printed a line or closed its output. Every failure leaves port at 0,
// so isReady() tells the caller.
PeerProcess::PeerProcess(const juce::StringArray& command, bool terminateToStop) : terminate(terminateToStop)
{
    // Only the peer gets these ends: its input closes when this process ends however it ends (a
    // copy of its write end in another child would keep the peer, and the test's standard error
    // that it holds, alive after a crashed test).
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0)
        return;
    if (::pipe2(out, O_CLOEXEC) != 0)
    {
        ::close(in[0]);
        ::close(in[1]);
        return;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made at 0 and 1 lose the close-on-exec flag, so they stay open in the peer while
    // the original descriptors close.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);

    std::vector<std::string> args;
    for (const auto& a : command)
        args.push_back(a.toStdString());
    // Filled only after args is complete: these pointers lead into its strings, which could move
    // while that vector grows.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const int r = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    // The parent's copy of out[1] is closed by now; while it was open, the read below could never
    // see the end of output from a peer that died silently.
    stdinFd = in[1];
    if (r != 0)
    {
        // A failed spawn leaves pid unspecified; -1 keeps the destructor from signalling or
        // waiting for it.
        pid = -1;
        ::close(out[0]);
        return;
    }

    // The peer prints its port once it listens: read that line (it comes within moments).
    std::string line;
    char c;
    // Stops at the line's end, at end of output or on an error. The pipe is closed afterwards, so
    // a peer should print nothing more there.
    while (::read(out[0], &c, 1) == 1 && c != '\n')
        line.push_back(c);
    ::close(out[0]);
    // Kept whatever it says, for peers with another announcement. "READY 43817" gives port 43817,
    // as offset 6 skips the prefix.
    firstLine = juce::String(line);
    if (line.rfind("READY ", 0) == 0)
        port = std::atoi(line.c_str() + 6);
}

PeerProcess::~PeerProcess()
{
    if (stdinFd >= 0)
        ::close(stdinFd); // the peer stops when its input closes
    if (pid > 0)
    {
        if (terminate)
            ::kill(pid, SIGTERM);
        int status = 0;
        // Allows about two seconds (200 waits of 10 ms) for a normal exit. If the child is reaped
        // here, the next waitpid returns -1 rather than 0, so the kill is skipped.
        for (int i = 0; i < 200 && ::waitpid(pid, &status, WNOHANG) == 0; ++i)
            ::usleep(10000);
        if (::waitpid(pid, &status, WNOHANG) == 0)
        {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
    }
}

TestCertificates::TestCertificates(const juce::File& f)
    : folder(f),
      authority(f.getChildFile("authority.pem")),
      certificate(f.getChildFile("server.pem")),
      key(f.getChildFile("server.key"))
{
    folder.createDirectory();
    const auto path = [](const juce::File& file) { return file.getFullPathName(); };
    const auto authorityKey = folder.getChildFile("authority.key");
    const auto request = folder.getChildFile("server.csr");
    const auto extensions = folder.getChildFile("server.ext");
    extensions.replaceWithText("subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                               "basicConstraints=CA:FALSE\nkeyUsage=digitalSignature,keyEncipherment\n"
                               "extendedKeyUsage=serverAuth\n");
    // The order matters: the last step signs the server's request with the authority's key, so it
    // needs the files of both earlier steps. The first failure skips the rest and leaves ok false.
    ok = run({ "openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
               "/CN=Tessiv Test Authority", "-keyout", path(authorityKey), "-out", path(authority) })
         && run({ "openssl", "req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout", path(key),
                  "-out", path(request) })
         && run({ "openssl", "x509", "-req", "-in", path(request), "-CA", path(authority), "-CAkey",
                  path(authorityKey), "-CAcreateserial", "-days", "2", "-extfile", path(extensions), "-out",
                  path(certificate) });
}

// For a root named "site" the folder is "site-certificates" beside it, which keeps the keys and
// the log out of the served files.
HttpsTestServer::HttpsTestServer(const juce::File& root, int together)
    : certificates(root.getSiblingFile(root.getFileName() + "-certificates")),
      log(certificates.folder.getChildFile("requests.log"))
{
    if (certificates.ok)
        process = std::make_unique<PeerProcess>(juce::StringArray { python, peerScript("https_server.py"), "serve",
                                                                    root.getFullPathName(),
                                                                    certificates.certificate.getFullPathName(),
                                                                    certificates.key.getFullPathName(),
                                                                    log.getFullPathName(),
                                                                    juce::String(together) });
}

HttpsTestServer::~HttpsTestServer()
{
    // Members are destroyed only after this body, so without the reset the peer would still be
    // running while its folder is removed.
    process.reset();
    removeFolder(certificates.folder);
}

// A log that does not exist yet reads as empty text and gives an empty list.
juce::StringArray HttpsTestServer::requests() const
{
    juce::StringArray lines;
    lines.addLines(log.loadFileAsString());
    lines.removeEmptyStrings();
    return lines;
}

SilentServer::SilentServer() : process({ python, peerScript("https_server.py"), "silent" })
{
}

// Works directly in the given folder and does not remove it; that is left to the caller.
SilentTlsServer::SilentTlsServer(const juce::File& folder)
    : certificates(folder), log(folder.getChildFile("handshakes.log"))
{
    if (certificates.ok)
        process = std::make_unique<PeerProcess>(juce::StringArray { python, peerScript("https_server.py"), "silent-tls",
                                                                    certificates.certificate.getFullPathName(),
                                                                    certificates.key.getFullPathName(),
                                                                    log.getFullPathName() });
}

int SilentTlsServer::handshakes() const
{
    juce::StringArray lines;
    lines.addLines(log.loadFileAsString());
    int count = 0;
    for (const auto& line : lines)
        count += line == "handshake" ? 1 : 0;
    return count;
}

int closedPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    // The port stays 0, which makes bind pick a free one; getsockname then reads it back. Nothing
    // reserves the number after the close, so use it soon.
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, (sockaddr*) &a, sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(s, (sockaddr*) &a, &n);
    ::close(s); // bound, never listened: connections to it are refused
    // The port is in network byte order: on a little-endian machine 8080 would otherwise read as
    // 36895.
    return ntohs(a.sin_port);
}

} // namespace tessiv::test
