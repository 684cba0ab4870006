// OpenSSH's sshd run for one test, on 127.0.0.1 and a free port, from a private configuration:
// its own host keys (two, made with ssh-keygen, so that a test can change the key it offers),
// one client key pair whose public half is the only authorised key, internal-sftp, no PAM,
// and the test's own user. Its log (debug level) is kept in a file.
#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

#include <optional>

namespace tessiv::test {

class SshTestServer
{
public:
    static constexpr const char* sshd = "/usr/sbin/sshd";

    // Makes the keys and the configuration in `folder`.
    explicit SshTestServer(const juce::File& folder);
    ~SshTestServer();
    SshTestServer(const SshTestServer&) = delete;
    SshTestServer& operator=(const SshTestServer&) = delete;

    bool isPrepared() const noexcept { return prepared; }
    // Starts sshd offering host key 0 or 1, and waits until it listens. A running one is
    // stopped first; the port stays the same when it can. A port that another program took
    // before sshd could bind it is given up for another free one.
    bool start(int hostKey = 0);
    void stop();
    // Holds sshd still (SIGSTOP) and lets it go on (SIGCONT): a login meanwhile waits for its
    // greeting, and a transfer shows its progress for as long as the test wants.
    void hold();
    void release();
    bool isRunning() const noexcept { return pid > 0; }
    int port() const noexcept { return listenPort; }

    // Everything sshd has logged since it was last started.
    juce::String log() const;
    // The login name sshd accepts: the test's own user.
    static juce::String userName();

    juce::File clientKey() const { return folder.getChildFile("client_key"); }
    // Copies the client key to `keyFile` as a login reads it: its folder made private (0700)
    // when missing, the key readable by its owner only (0600). False when it could not.
    bool copyClientKeyTo(const juce::File& keyFile) const;
    juce::File hostKey(int k) const { return folder.getChildFile("host_key_" + juce::String(k)); }

    // Runs OpenSSH's sftp with `batch` commands against this server; its output, or nothing
    // when it failed.
    std::optional<juce::String> sftpBatch(const juce::String& batch) const;

private:
    enum class Launch
    {
        listening,
        portTaken,
        failed
    };
    // Runs sshd on `listenPort` and waits until it listens or ends.
    Launch launch(int hostKey);

    juce::File folder;
    bool prepared = false;
    pid_t pid = -1;
    int listenPort = 0;
};

// Runs a command (its path first; every argument passed as it is, empty ones too) to its end;
// its standard output when it exits with 0 within `timeoutMs`.
std::optional<juce::String> toolOutput(const juce::StringArray& command, int timeoutMs = 120000);

} // namespace tessiv::test
