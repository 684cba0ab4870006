// A real HTTPS server on 127.0.0.1 for tests, with a certificate authority made for the run.
#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace tessiv::test {

// A child process that announces itself on the first line it prints ("READY <port>" for our
// own peers) and stops when its standard input closes, or when it is told to.
class PeerProcess
{
public:
    // `terminate`: stop the peer with SIGTERM rather than by closing its input.
    explicit PeerProcess(const juce::StringArray& command, bool terminate = false);
    ~PeerProcess();

    bool isReady() const { return port > 0; }
    int getPort() const { return port; }
    const juce::String& getFirstLine() const { return firstLine; }

private:
    pid_t pid = -1;
    int stdinFd = -1;
    int port = 0;
    bool terminate = false;
    juce::String firstLine;
};

// Test certificates: an authority and a server certificate for 127.0.0.1 and localhost.
struct TestCertificates
{
    juce::File folder;
    juce::File authority, certificate, key;
    bool ok = false;

    explicit TestCertificates(const juce::File& folder);
};

class HttpsTestServer
{
public:
    // Serves the files of `root` over TLS with certificates made in `root`'s sibling folder.
    // With `together` > 0, answers no request before that many have arrived (a held request
    // waits two minutes at most, then gets 503): a client that asks one after the other
    // gets no answer.
    explicit HttpsTestServer(const juce::File& root, int together = 0);
    // Stops the server and removes the certificates' folder, its log with them.
    ~HttpsTestServer();

    bool isReady() const { return certificates.ok && process && process->isReady(); }
    juce::String baseAddress() const { return "https://127.0.0.1:" + juce::String(process->getPort()) + "/"; }
    juce::File authorityFile() const { return certificates.authority; }
    // The paths asked for so far, in the order they arrived.
    juce::StringArray requests() const;

private:
    TestCertificates certificates;
    juce::File log;
    std::unique_ptr<PeerProcess> process;
};

// A server that accepts connections and never answers.
class SilentServer
{
public:
    SilentServer();
    bool isReady() const { return process.isReady(); }
    juce::String baseAddress() const { return "https://127.0.0.1:" + juce::String(process.getPort()) + "/"; }

private:
    PeerProcess process;
};

// A server that completes the TLS handshake of every connection and never answers, with
// certificates made in `folder`.
class SilentTlsServer
{
public:
    explicit SilentTlsServer(const juce::File& folder);
    bool isReady() const { return certificates.ok && process && process->isReady(); }
    juce::String baseAddress() const { return "https://127.0.0.1:" + juce::String(process->getPort()) + "/"; }
    juce::File authorityFile() const { return certificates.authority; }
    // How many handshakes have completed so far.
    int handshakes() const;

private:
    TestCertificates certificates;
    juce::File log;
    std::unique_ptr<PeerProcess> process;
};

// A port on 127.0.0.1 that nothing listens on.
int closedPort();

} // namespace tessiv::test
