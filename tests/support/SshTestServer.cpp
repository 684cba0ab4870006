/*
 * Runs commands to their end and keeps one sshd process going from files it writes into a single
 * folder. The constructor makes the keys with toolOutput and notes the outcome in prepared,
 * without which start() refuses to run. start() picks a port and calls launch(), which writes the
 * configuration, spawns sshd tied to the test and follows its log file until it listens or ends.
 * pid and listenPort carry the state between calls: pid is above 0 only while there is a child to
 * signal and reap, and listenPort outlives stop() so that a restart comes back on the same port.
 */
#include "support/SshTestServer.h"

#include "support/TiedSpawn.h"

#include <fcntl.h>
#include <poll.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace tessiv::test {

// The child's standard output comes back through a pipe read until end of file, and only then is
// its exit status collected. Text already printed is dropped when the command fails: one that
// prints a line and exits with 1 gives nullopt, not the line.
std::optional<juce::String> toolOutput(const juce::StringArray& command, int timeoutMs)
{
    // Spawned directly: juce::ChildProcess leaves empty arguments out, and `ssh-keygen -N ""`
    // needs its empty passphrase.
    if (command.isEmpty())
        return std::nullopt;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<std::string> args;
    for (const auto& a : command)
        args.push_back(a.toStdString());
    // argv points into the strings of args, so it is filled in a second loop, once args has
    // stopped growing; a reallocation would leave the earlier pointers dangling.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    // The parent's copy of the write end has to be closed too, or the loop below would never see
    // end of file.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0)
    {
        ::close(out[0]);
        return std::nullopt;
    }

    juce::MemoryOutputStream text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool timedOut = false;
    for (;;)
    {
        pollfd p { out[0], POLLIN, 0 };
        // Waiting in turns of 100 ms lets the deadline be looked at even while the command prints
        // nothing.
        const int ready = ::poll(&p, 1, 100);
        if (ready > 0)
        {
            char buffer[65536];
            const auto n = ::read(out[0], buffer, sizeof(buffer));
            if (n > 0)
            {
                text.write(buffer, (size_t) n);
                continue;
            }
            // A read of 0 bytes is end of file, when no process holds the write end any more. An
            // interrupted read goes on to the deadline check and then tries again.
            if (n == 0 || errno != EINTR)
                break;
        }
        if (std::chrono::steady_clock::now() > deadline)
        {
            timedOut = true;
            ::kill(child, SIGKILL);
            break;
        }
    }
    ::close(out[0]);
    int status = 0;
    // A killed child is reaped here as well, so that no zombie stays behind.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    if (timedOut || ! WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return text.toString();
}

namespace {

// Binding to port 0 lets the kernel choose, and getsockname tells which port it took. The socket
// is closed before returning, so the number is a candidate and not a reservation; 0 means that
// none was found.
int freeLoopbackPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof(a);
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

bool makeKey(const juce::File& key)
{
    // ssh-keygen asks before it overwrites a key, and with /dev/null as its input nobody could
    // answer, so old files go first.
    key.deleteFile();
    key.withFileExtension("pub").deleteFile();
    return toolOutput({ "/usr/bin/ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-C", "tessiv-test", "-f",
                     key.getFullPathName() })
        .has_value();
}

} // namespace

juce::String SshTestServer::userName()
{
    const auto* pw = ::getpwuid(::geteuid());
    return pw != nullptr ? juce::String(pw->pw_name) : juce::String();
}

SshTestServer::SshTestServer(const juce::File& f) : folder(f)
{
    folder.createDirectory();
    // The chain stops at the first step that fails. The public half of the client key, copied as
    // it is, forms the whole authorized_keys file.
    prepared = makeKey(hostKey(0)) && makeKey(hostKey(1)) && makeKey(clientKey())
               && clientKey().withFileExtension("pub").copyFileTo(folder.getChildFile("authorized_keys"));
}

SshTestServer::~SshTestServer()
{
    stop();
}

bool SshTestServer::start(int key)
{
    stop();
    if (! prepared)
        return false;
    // The port is free when it is looked at, and sshd binds it a moment later: another program
    // (a test's client connecting anywhere takes a local port of the same range) can take it in
    // between. sshd then says so and ends, and is started again on another free port.
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        // A port kept from an earlier run is tried first; a new one is looked up only on the first
        // start or after a clash.
        if (listenPort == 0)
            listenPort = freeLoopbackPort();
        switch (launch(key))
        {
        case Launch::listening:
            return true;
        case Launch::portTaken:
            // Zero makes the next turn of the loop choose another port.
            listenPort = 0;
            continue;
        case Launch::failed:
            return false;
        }
    }
    return false;
}

SshTestServer::Launch SshTestServer::launch(int key)
{
    const auto config = folder.getChildFile("sshd_config");
    const auto logFile = folder.getChildFile("sshd.log");
    // The old log must go before the wait below, which would otherwise take the previous run's
    // listening line for this one's.
    logFile.deleteFile();
    config.replaceWithText("Port " + juce::String(listenPort) + "\n"
                           "ListenAddress 127.0.0.1\n"
                           "HostKey " + hostKey(key).getFullPathName() + "\n"
                           "PidFile " + folder.getChildFile("sshd.pid").getFullPathName() + "\n"
                           "AuthorizedKeysFile " + folder.getChildFile("authorized_keys").getFullPathName() + "\n"
                           "PubkeyAuthentication yes\n"
                           "PasswordAuthentication no\n"
                           "KbdInteractiveAuthentication no\n"
                           "UsePAM no\n"
                           "StrictModes no\n"
                           "PermitRootLogin prohibit-password\n"
                           "AllowUsers " + userName() + "\n"
                           "Subsystem sftp internal-sftp\n"
                           "LogLevel DEBUG1\n"
                           "UseDNS no\n"
                           "MaxStartups 100\n");

    // Its output and errors in its log; it ends with the test's process.
    const int logFd = ::open(logFile.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (logFd < 0)
        return Launch::failed;
    // With -D sshd stays in the foreground, so pid is the server itself and not a parent that has
    // already exited; -e sends its log to standard error, which is the log file here.
    std::vector<std::string> args { sshd, "-D", "-e", "-f", config.getFullPathName().toStdString() };
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    SpawnFiles files;
    files.output = files.error = logFd;
    pid = spawnTied(argv.data(), nullptr, files);
    ::close(logFd);
    if (pid < 0)
        return Launch::failed;
    // sshd says when it listens; it takes moments.
    for (int i = 0; i < 2000; ++i)
    {
        if (log().contains("Server listening on 127.0.0.1 port"))
            return Launch::listening;
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
        {
            // The process has just been reaped and its number may be reused, so it is forgotten
            // before anything can signal it.
            pid = -1;
            return log().contains("Address already in use") ? Launch::portTaken : Launch::failed;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Some 20 seconds (2000 turns of 10 ms) have passed without a listening line or an end.
    stop();
    return Launch::failed;
}

void SshTestServer::stop()
{
    if (pid <= 0)
        return;
    // A process held by SIGSTOP does not act on SIGTERM until it is continued, and the waitpid
    // below would then block.
    release();
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
}

namespace {

// `pid` and every process below it, parents first: sshd forks one process per login and one
// below that for its sftp side.
std::vector<pid_t> processTree(pid_t pid)
{
    std::vector<pid_t> tree { pid };
    // The list grows while it is walked, so it is indexed anew each turn: push_back may move the
    // elements. A process that has gone gives an empty text and adds nothing.
    for (std::size_t k = 0; k < tree.size(); ++k)
    {
        const auto children = juce::File("/proc/" + juce::String(tree[k]) + "/task/" + juce::String(tree[k]) + "/children")
                                  .loadFileAsString();
        for (const auto& child : juce::StringArray::fromTokens(children, " ", ""))
            if (child.getIntValue() > 0)
                tree.push_back((pid_t) child.getIntValue());
    }
    return tree;
}

} // namespace

void SshTestServer::hold()
{
    // The login processes are stopped along with the listener, since a running transfer lives in
    // them and would carry on without it.
    if (pid > 0)
        for (auto p : processTree(pid))
            ::kill(p, SIGSTOP);
}

void SshTestServer::release()
{
    // SIGCONT does nothing to a process that is not stopped, so this may be called without a
    // hold() before it.
    if (pid > 0)
        for (auto p : processTree(pid))
            ::kill(p, SIGCONT);
}

juce::String SshTestServer::log() const
{
    return folder.getChildFile("sshd.log").loadFileAsString();
}

std::optional<juce::String> SshTestServer::sftpBatch(const juce::String& batch) const
{
    const auto file = folder.getChildFile("batch");
    file.replaceWithText(batch);
    // sftp in batch mode ends with an error at the first command that fails, which gives nullopt
    // here. With /dev/null as the known hosts file no host key is remembered, so a restart with
    // the other key is accepted.
    return toolOutput({ "/usr/bin/sftp", "-q", "-b", file.getFullPathName(), "-i", clientKey().getFullPathName(), "-P",
                     juce::String(listenPort), "-o", "StrictHostKeyChecking=no", "-o", "UserKnownHostsFile=/dev/null",
                     "-o", "BatchMode=yes", "-o", "LogLevel=ERROR", userName() + "@127.0.0.1" });
}

bool SshTestServer::copyClientKeyTo(const juce::File& keyFile) const
{
    const auto parent = keyFile.getParentDirectory();
    // Only the last folder level is created, and one that exists keeps its mode.
    if (! parent.isDirectory() && ::mkdir(parent.getFullPathName().toRawUTF8(), 0700) != 0)
        return false;
    // OpenSSH's client refuses a private key that others can read, hence the 0600.
    return clientKey().copyFileTo(keyFile) && ::chmod(keyFile.getFullPathName().toRawUTF8(), 0600) == 0;
}

} // namespace tessiv::test
