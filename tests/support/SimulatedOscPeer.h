// A simulated video console OSC endpoint: a TCP server (on 127.0.0.1 unless told) that speaks the console's
// framing (a signed 32-bit little-endian length before every packet, a length of 0 being a
// keep-alive). It records what it receives and sends, splits, stalls, stops reading and closes on
// command.
#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tessiv::test {

class SimulatedOscPeer
{
public:
    // Listens on `address` (dotted IPv4) and `port`; port 0 takes a free one.
    explicit SimulatedOscPeer(int port = 0, const std::string& address = "127.0.0.1");
    ~SimulatedOscPeer();

    // 0 when the address or port could not be taken.
    int port() const noexcept { return listenPort; }

    // Waits (on the calling thread) until a client is connected.
    bool waitForClient(int maxMs = 30000);
    bool hasClient() const;

    // Bytes exactly as given.
    bool sendRaw(const void* data, std::size_t size);
    bool sendRaw(const juce::MemoryBlock& b) { return sendRaw(b.getData(), b.getSize()); }
    // The length, then the packet.
    bool sendPacket(const juce::MemoryBlock& packet);
    static juce::MemoryBlock framed(const juce::MemoryBlock& packet);

    // Closes the connection to the client; the server keeps listening for the next one.
    void closeClient();
    // While stopped, nothing is read from the client: its bytes pile up in the socket buffers
    // until the client's sends can go no further.
    void stopReading();
    void resumeReading();

    // Packets received so far (keep-alives left out), and how many keep-alives came. When bytes
    // arrive says nothing about when the client sent them, so no arrival times are kept.
    std::vector<juce::MemoryBlock> packets() const;
    int keepAlives() const;
    std::size_t bytesReceived() const;
    // Every byte received from the current client, as it came (for consoles that take bare
    // packets without a length).
    juce::MemoryBlock rawBytes() const;
    // True once the client has closed its end.
    bool clientClosed() const;
    // Accepted connections so far.
    int connections() const;

    // Called on the peer's thread with every packet as it arrives (keep-alives left out). The
    // handler may send, but must not call the other members of this peer.
    void setPacketHandler(std::function<void(const juce::MemoryBlock&)> handler);

private:
    void run();
    void parse();

    int listenFd = -1;
    int listenPort = 0;
    std::atomic<int> clientFd { -1 };
    std::atomic<bool> stopping { false };
    std::atomic<bool> closedByClient { false };
    std::atomic<int> accepted { 0 };
    std::atomic<bool> reading { true };

    mutable std::mutex lock;
    std::condition_variable changed;
    std::vector<std::uint8_t> incoming;
    std::vector<std::uint8_t> raw;
    std::size_t totalBytes = 0;
    std::vector<juce::MemoryBlock> received;
    int keepAliveCount = 0;
    std::function<void(const juce::MemoryBlock&)> packetHandler;

    std::thread worker;
};

} // namespace tessiv::test
