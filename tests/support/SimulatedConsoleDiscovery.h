// The discovery side of a simulated video console: a UDP responder bound to one loopback
// address (127.0.0.2, 127.0.0.3, ...) and a port, answering every datagram it receives with
// its scripted reply, staying silent, answering with garbage, or answering from another port.
#pragma once

#include "platform/NetworkInterfaces.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace tessiv::test {

class SimulatedConsoleDiscovery
{
public:
    enum class Mode
    {
        answer,      // the reply, from the bound port, to the sender
        silent,      // nothing
        garbage,     // bytes that are no reply, from the bound port
        otherPort    // the reply, sent from a second socket on another port
    };

    // Port 0 takes a free one.
    SimulatedConsoleDiscovery(const std::string& address, int port = 0);
    ~SimulatedConsoleDiscovery();
    SimulatedConsoleDiscovery(const SimulatedConsoleDiscovery&) = delete;
    SimulatedConsoleDiscovery& operator=(const SimulatedConsoleDiscovery&) = delete;

    bool isReady() const noexcept { return fd >= 0; }
    int port() const noexcept { return boundPort; }

    void setReply(const std::string& bytes);
    void setMode(Mode m) { mode = m; }

    // Datagrams received, and datagrams sent back, so far.
    int queriesHeard() const noexcept { return heard; }
    int repliesSent() const noexcept { return sent; }
    // The last datagram received.
    std::string lastQuery() const;

    // A reply in the consoles' format.
    static std::string reply(const std::string& name, const std::string& serial, const std::string& version = "1.2.0.900",
                             const std::string& extraAttributes = {});

private:
    void run();

    int fd = -1;
    int otherFd = -1;
    int boundPort = 0;
    std::atomic<Mode> mode { Mode::answer };
    std::atomic<int> heard { 0 };
    std::atomic<int> sent { 0 };
    std::atomic<bool> stopping { false };
    mutable std::mutex lock;
    std::string replyBytes;
    std::string last;
    std::thread thread;
};

// The loopback interface, up, as the machine lists it: where the discovery under test looks for
// its responders.
inline platform::NetworkInterface loopbackInterface()
{
    platform::NetworkInterface lo;
    lo.name = "lo";
    lo.address = platform::parseIpv4("127.0.0.1");
    lo.netmask = platform::parseIpv4("255.0.0.0");
    lo.up = true;
    lo.loopback = true;
    return lo;
}

} // namespace tessiv::test
