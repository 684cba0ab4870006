// Video consoles on the local network, found by a UDP query on every IPv4 interface.
//
// The discovery is a time-slice thread named "CambrelDevices" and its own client. Its owner
// starts the thread and adds the object as the thread's client (or calls Start, which does
// both). Each pass, on the discovery thread:
//   - every `queryIntervalMs` (read on the clock) it lists the interfaces, keeps one UDP socket
//     bound to each up, non-loopback interface's address, and sends DiscoveredDevice::query to
//     the interface's broadcast address at `port` (or, when `targets` are given, to those
//     addresses instead, from every socket);
//   - it reads the replies that have come (waiting at most 50 ms). A reply counts only when it
//     comes from `port`, from an address on the subnet of the interface it came in on (or
//     from one of the targets), and parses (DiscoveredDevice::parseReply). The console's key
//     and address are the datagram's sender, packed a<<24 | b<<16 | c<<8 | d, never anything
//     in the reply's text; its transport type is the kind of that interface;
//   - a console that has not answered for `lossMs` is dropped.
// A new key is announced with deviceFound, a known key whose record changed with deviceChanged,
// a dropped one with deviceLost. The signals are emitted on the message thread, in the order
// the discovery thread saw the events.
#pragma once

#include "core/sigslot/signal.hpp"
#include "platform/Clock.h"
#include "platform/NetworkInterfaces.h"
#include "videoconsole/discovery/DiscoveredDevice.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class CambrelDevices : public juce::TimeSliceThread, public juce::TimeSliceClient, private juce::AsyncUpdater
{
public:
    static constexpr int defaultPort = 9999;

    struct Options
    {
        int port = defaultPort;
        // When not empty, queries go to these dotted addresses rather than to each interface's
        // broadcast address; replies from them count whatever their subnet.
        std::vector<juce::String> targets;
        int queryIntervalMs = 1000;
        int lossMs = 5000;
        // The machine's interfaces and steady clock when null.
        platform::NetworkInterfaces* interfaces = nullptr;
        platform::Clock* clock = nullptr;
    };

    CambrelDevices();
    explicit CambrelDevices(Options options);
    ~CambrelDevices() override;

    // Starts the thread (normal priority) and adds the discovery as its client, to run at once.
    void Start();

    // Keys of every console known now, in ascending order.
    std::vector<int> GetDeviceIds() const;
    // A copy of the console's record, taken under the lock; nothing when the key is unknown.
    std::optional<DiscoveredDevice> GetDeviceInfo(int key) const;

    // Records a console as a reply from it would, announcing it the same way.
    void SetDeviceInfo(int key, const DiscoveredDevice& info);
    // Drops a console as the loss rule would, announcing it the same way.
    void RemoveDevice(int key);

    static int KeyOf(std::uint32_t address) noexcept { return static_cast<int>(address); }
    // The transport type of a reply that came in on `i`.
    static CambrelTransportType TransportOf(const platform::NetworkInterface& i) noexcept;

    sigslot::signal_st<int> deviceFound;
    sigslot::signal_st<int> deviceLost;
    sigslot::signal_st<int> deviceChanged;

    int useTimeSlice() override;

private:
    enum class Event
    {
        found,
        changed,
        lost
    };

    struct Endpoint
    {
        platform::NetworkInterface interface;
        int fd = -1;
    };

    void handleAsyncUpdate() override;
    void Apply(int key, const DiscoveredDevice& info, std::int64_t now);
    void RefreshSockets();
    void CloseSockets();
    void SendQueries();
    void Receive(int waitMs);
    void Expire(std::int64_t now);
    bool IsTarget(std::uint32_t address) const;

    Options options;
    std::unique_ptr<platform::NetworkInterfaces> ownInterfaces;
    platform::NetworkInterfaces& interfaces;
    platform::Clock& clock;
    std::vector<std::uint32_t> targetAddresses;

    // Discovery thread only.
    std::vector<Endpoint> endpoints;
    std::int64_t nextQueryAt = 0;
    bool queriedOnce = false;

    mutable std::mutex lock;
    std::map<int, DiscoveredDevice> devices;
    std::map<int, std::int64_t> lastHeard;
    std::vector<std::pair<Event, int>> pending;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelDevices)
};
