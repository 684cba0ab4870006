/*
 * Finds consoles on the local network over UDP and tells listeners when one appears, changes or
 * falls silent. A background thread sends a query at a fixed interval through one socket per
 * usable interface, reads the replies into the device records and drops those not heard from for
 * too long. Records, times and pending events are shared between threads under one lock; the
 * sockets belong to the background thread and are touched elsewhere only after it has been
 * stopped. Events are queued together with the change they report and delivered later by the
 * asynchronous update.
 */
#include "videoconsole/discovery/CambrelDevices.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace {

constexpr int receiveWaitMs = 50;
// Datagrams read per socket and pass, so that a flood cannot hold the thread.
constexpr int maxDatagramsPerPass = 64;

// Takes the address and port in host byte order and swaps them to network order here. Port 0 lets
// the system pick a free one when binding.
sockaddr_in socketAddress(std::uint32_t address, int port)
{
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(address);
    a.sin_port = htons((std::uint16_t) port);
    return a;
}

} // namespace

CambrelTransportType CambrelDevices::TransportOf(const platform::NetworkInterface& i) noexcept
{
    switch (i.kind)
    {
    case platform::NetworkLinkKind::wired:
        // 0xA9FE is the upper half of the IPv4 link-local range, 169.254: a wired interface
        // holding such an address counts as USB, any other as wired.
        return (i.address >> 16) == 0xA9FE ? CambrelTransportType::usb : CambrelTransportType::wired;
    case platform::NetworkLinkKind::wireless:
        return CambrelTransportType::wireless;
    case platform::NetworkLinkKind::other:
        break;
    }
    return CambrelTransportType::other;
}

CambrelDevices::CambrelDevices() : CambrelDevices(Options {}) {}

// Members are initialised in the order the class declares them: options has to come before the
// others, and ownInterfaces before interfaces, which may refer to it.
CambrelDevices::CambrelDevices(Options o)
    : juce::TimeSliceThread("CambrelDevices"),
      options(std::move(o)),
      ownInterfaces(options.interfaces == nullptr ? platform::makeNetworkInterfaces() : nullptr),
      interfaces(options.interfaces != nullptr ? *options.interfaces : *ownInterfaces),
      clock(options.clock != nullptr ? *options.clock : platform::systemClock())
{
    // Entries that parse to 0 are skipped. If none is left, discovery broadcasts as though no
    // target had been named.
    for (const auto& t : options.targets)
        if (const auto a = platform::parseIpv4(t.toStdString()); a != 0)
            targetAddresses.push_back(a);
}

CambrelDevices::~CambrelDevices()
{
    // The order matters: no further pass is begun, then the thread is stopped, and only then is
    // the pending update cancelled, since a running pass could trigger a new one. The sockets go
    // last because the thread polls them.
    removeAllClients();
    stopThread(1000);
    cancelPendingUpdate();
    CloseSockets();
}

void CambrelDevices::Start()
{
    startThread();
    addTimeSliceClient(this);
}

std::vector<int> CambrelDevices::GetDeviceIds() const
{
    std::lock_guard<std::mutex> l(lock);
    std::vector<int> keys;
    keys.reserve(devices.size());
    for (const auto& [key, record] : devices)
        keys.push_back(key);
    return keys;
}

std::optional<DiscoveredDevice> CambrelDevices::GetDeviceInfo(int key) const
{
    std::lock_guard<std::mutex> l(lock);
    const auto it = devices.find(key);
    if (it == devices.end())
        return std::nullopt;
    return it->second;
}

// Takes the same path as a reply from the network, so the record also expires unless it is
// refreshed within the loss time.
void CambrelDevices::SetDeviceInfo(int key, const DiscoveredDevice& info)
{
    Apply(key, info, clock.nowMs());
}

void CambrelDevices::RemoveDevice(int key)
{
    {
        std::lock_guard<std::mutex> l(lock);
        if (devices.erase(key) == 0)
            return;
        lastHeard.erase(key);
        pending.emplace_back(Event::lost, key);
    }
    triggerAsyncUpdate();
}

void CambrelDevices::Apply(int key, const DiscoveredDevice& info, std::int64_t now)
{
    {
        std::lock_guard<std::mutex> l(lock);
        // Noted before the comparison, so that a console whose replies never change stays listed;
        // an identical record returns below without an event.
        lastHeard[key] = now;
        const auto it = devices.find(key);
        if (it == devices.end())
        {
            devices.emplace(key, info);
            pending.emplace_back(Event::found, key);
        }
        else if (it->second == info)
        {
            return;
        }
        else
        {
            it->second = info;
            pending.emplace_back(Event::changed, key);
        }
    }
    triggerAsyncUpdate();
}

void CambrelDevices::handleAsyncUpdate()
{
    std::vector<std::pair<Event, int>> events;
    {
        std::lock_guard<std::mutex> l(lock);
        // Taking the whole queue matters because several triggers may end in one call. The signals
        // are raised after the lock is released, so a listener can call GetDeviceInfo, which locks
        // the same mutex. A device may be gone again by the time its event arrives.
        events.swap(pending);
    }
    for (const auto& [event, key] : events)
    {
        switch (event)
        {
        case Event::found:
            deviceFound(key);
            break;
        case Event::changed:
            deviceChanged(key);
            break;
        case Event::lost:
            deviceLost(key);
            break;
        }
    }
}

int CambrelDevices::useTimeSlice()
{
    const auto now = clock.nowMs();
    // The flag makes the first pass query at once, whatever the clock reads.
    if (! queriedOnce || now >= nextQueryAt)
    {
        queriedOnce = true;
        nextQueryAt = now + options.queryIntervalMs;
        RefreshSockets();
        SendQueries();
    }
    Receive(receiveWaitMs);
    Expire(now);
    // Receive has already waited in poll when there are sockets, so the next pass may follow
    // immediately.
    return endpoints.empty() ? receiveWaitMs : 0;
}

void CambrelDevices::RefreshSockets()
{
    std::vector<platform::NetworkInterface> found;
    // A failed listing counts as no interfaces: the open sockets are closed below and the next
    // query tries again.
    if (! interfaces.list(found))
        found.clear();
    std::vector<platform::NetworkInterface> wanted;
    for (const auto& i : found)
        if (i.up && ! i.loopback && i.address != 0)
            wanted.push_back(i);
    // Loopback interfaces serve only when a target was named (a console simulator on this
    // machine, or the tests).
    if (! targetAddresses.empty())
        for (const auto& i : found)
            if (i.up && i.loopback && i.address != 0)
                wanted.push_back(i);

    // Compares in order, so a mere reordering also reopens everything. An interface whose socket
    // could not be opened or bound leaves the counts unequal, and so is tried again at the next
    // query.
    const auto same = [&]
    {
        if (wanted.size() != endpoints.size())
            return false;
        for (size_t k = 0; k < wanted.size(); ++k)
        {
            const auto& a = wanted[k];
            const auto& b = endpoints[k].interface;
            if (a.name != b.name || a.address != b.address || a.netmask != b.netmask || a.broadcast != b.broadcast
                || a.kind != b.kind)
                return false;
        }
        return true;
    };
    if (same())
        return;

    CloseSockets();
    for (const auto& i : wanted)
    {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            continue;
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on));
        // Binding to the interface's own address ties each reply to an endpoint, whose subnet and
        // link kind are used when it is read.
        const auto local = socketAddress(i.address, 0);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0)
        {
            ::close(fd);
            continue;
        }
        endpoints.push_back({ i, fd });
    }
}

void CambrelDevices::CloseSockets()
{
    for (auto& e : endpoints)
        ::close(e.fd);
    endpoints.clear();
}

// Named targets replace the broadcast: each endpoint then queries every target. Send failures are
// ignored, as the next interval repeats the query.
void CambrelDevices::SendQueries()
{
    const auto length = std::strlen(DiscoveredDevice::query);
    const auto send = [&](int fd, std::uint32_t to)
    {
        const auto a = socketAddress(to, options.port);
        ::sendto(fd, DiscoveredDevice::query, length, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&a), sizeof(a));
    };
    for (const auto& e : endpoints)
    {
        if (! targetAddresses.empty())
        {
            for (const auto t : targetAddresses)
                send(e.fd, t);
        }
        else if (e.interface.broadcast != 0)
        {
            send(e.fd, e.interface.broadcast);
        }
    }
}

bool CambrelDevices::IsTarget(std::uint32_t address) const
{
    return std::find(targetAddresses.begin(), targetAddresses.end(), address) != targetAddresses.end();
}

void CambrelDevices::Receive(int waitMs)
{
    if (endpoints.empty())
    {
        // The thread's own wait, unlike a plain sleep, is woken when the thread is asked to stop.
        wait(waitMs);
        return;
    }
    std::vector<pollfd> fds;
    for (const auto& e : endpoints)
        fds.push_back({ e.fd, POLLIN, 0 });
    if (::poll(fds.data(), fds.size(), waitMs) <= 0)
        return;

    std::array<char, DiscoveredDevice::maxReplyBytes + 1> buffer;
    // The same index serves both lists, because fds was filled from endpoints in order and
    // endpoints does not change during the pass.
    for (size_t k = 0; k < fds.size(); ++k)
    {
        if ((fds[k].revents & POLLIN) == 0)
            continue;
        const auto& endpoint = endpoints[k];
        for (int n = 0; n < maxDatagramsPerPass; ++n)
        {
            sockaddr_in from {};
            socklen_t fromLength = sizeof(from);
            // With MSG_TRUNC the call returns a datagram's full length even when the buffer is
            // shorter, so an oversized reply is recognised and dropped instead of being parsed cut
            // off.
            const auto got = ::recvfrom(endpoint.fd, buffer.data(), buffer.size(), MSG_DONTWAIT | MSG_TRUNC,
                                        reinterpret_cast<sockaddr*>(&from), &fromLength);
            if (got < 0)
                break;
            if (from.sin_family != AF_INET || (size_t) got > DiscoveredDevice::maxReplyBytes
                || ntohs(from.sin_port) != options.port)
                continue;
            const auto sender = ntohl(from.sin_addr.s_addr);
            // A sender outside the interface's subnet is heard only if it was named as a target.
            if (! endpoint.interface.isOnSubnet(sender) && ! IsTarget(sender))
                continue;
            auto record = DiscoveredDevice::parseReply(buffer.data(), (size_t) got);
            if (! record)
                continue;
            // Address and transport come from where the datagram arrived, and are set before Apply
            // compares the record with the stored one.
            record->address = platform::ipv4Text(sender);
            record->transportType = TransportOf(endpoint.interface);
            Apply(KeyOf(sender), *record, clock.nowMs());
        }
    }
}

void CambrelDevices::Expire(std::int64_t now)
{
    bool any = false;
    {
        std::lock_guard<std::mutex> l(lock);
        for (auto it = lastHeard.begin(); it != lastHeard.end();)
        {
            // Silence of exactly lossMs is still allowed: with 5000, a console heard at 1000 stays
            // at 6000 and is lost at 6001.
            if (now - it->second > options.lossMs)
            {
                // Queued under the same lock as the change, so that events keep their order.
                pending.emplace_back(Event::lost, it->first);
                devices.erase(it->first);
                it = lastHeard.erase(it);
                any = true;
            }
            else
            {
                ++it;
            }
        }
    }
    if (any)
        triggerAsyncUpdate();
}
