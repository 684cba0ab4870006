// Debian's nginx (nginx-light) serving a folder over TLS on 127.0.0.1 for one test, from a
// private configuration, with a certificate authority made for the run. Besides the folder's
// files it serves:
//   /slow/<path>     the file at <path>, sent at `slowBytesPerSecond`
//   /to-http/<path>  a redirect to the same path over plain http
//   /moved/<path>    a redirect to <path> on this server
// Its access log records "<method> <path> <status>" per request.
//
// `openssl s_server -WWW` (UnannouncedLengthServer) serves files without a Content-Length.
#pragma once

#include "support/HttpsTestServer.h"

#include <juce_core/juce_core.h>

#include <sys/types.h>

namespace tessiv::test {

// A child process started with its arguments as given, its output thrown away, in `folder`
// when one is named; stopped with SIGTERM.
class ChildProcess
{
public:
    ChildProcess(const juce::StringArray& command, const juce::File& folder = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    bool isRunning() const;
    // Sends the process `signalNumber`; false when it has gone.
    bool signal(int signalNumber) const;

private:
    pid_t pid = -1;
};

// Waits until something accepts connections on 127.0.0.1:`port` (or `child` has ended).
bool waitUntilListening(int port, const ChildProcess& child, int maxMs = 20000);
// A port on 127.0.0.1 that was free a moment ago.
int freePort();

class NginxTestServer
{
public:
    static constexpr const char* nginx = "/usr/sbin/nginx";
    static constexpr int slowBytesPerSecond = 64 * 1024;

    // Serves `root`; its configuration, certificates and logs go in `work`.
    NginxTestServer(const juce::File& root, const juce::File& work);

    bool isReady() const { return certificates.ok && process && ready; }
    int port() const { return listenPort; }
    // "127.0.0.1:<port>", as manifests name the host.
    juce::String hostAndPort() const { return "127.0.0.1:" + juce::String(listenPort); }
    juce::String baseAddress() const { return "https://" + hostAndPort() + "/"; }
    juce::File authorityFile() const { return certificates.authority; }
    // "<method> <path> <status>" of every request answered so far, in order.
    juce::StringArray requests() const;
    // How many requests for `path` were answered with 200.
    int served(const juce::String& path) const;

private:
    juce::File work;
    TestCertificates certificates;
    int listenPort = 0;
    std::unique_ptr<ChildProcess> process;
    bool ready = false;
};

class UnannouncedLengthServer
{
public:
    // Serves the files of `root` with certificates made in `work`.
    UnannouncedLengthServer(const juce::File& root, const juce::File& work);
    bool isReady() const { return certificates.ok && process && ready; }
    juce::String hostAndPort() const { return "127.0.0.1:" + juce::String(listenPort); }
    juce::File authorityFile() const { return certificates.authority; }

private:
    TestCertificates certificates;
    int listenPort = 0;
    std::unique_ptr<ChildProcess> process;
    bool ready = false;
};

} // namespace tessiv::test
