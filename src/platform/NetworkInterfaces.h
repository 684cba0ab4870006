// The machine's IPv4 network interfaces, as network discovery needs them: each interface that
// holds an IPv4 address, with its netmask, its broadcast address and what kind of link it is.
//
// The Linux implementation lists addresses with getifaddrs and tells the kind from sysfs
// (<root>/class/net/<name>): a "wireless" or "phy80211" entry means IEEE 802.11; an Ethernet
// type (1) with a "device" entry means a wired adapter; everything else (loopback, bridges,
// tunnels, virtual Ethernet) is "other". Addresses are in host byte order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class NetworkLinkKind
{
    wired,
    wireless,
    other
};

struct NetworkInterface
{
    std::string name;
    std::uint32_t address = 0;
    std::uint32_t netmask = 0;
    std::uint32_t broadcast = 0; // 0 when the interface cannot broadcast
    bool up = false;
    bool loopback = false;
    NetworkLinkKind kind = NetworkLinkKind::other;

    // Whether `other` is on this interface's own subnet.
    bool isOnSubnet(std::uint32_t other) const noexcept { return (other & netmask) == (address & netmask); }
};

class NetworkInterfaces
{
public:
    virtual ~NetworkInterfaces() = default;
    // Every IPv4 address of every interface, one entry each, in a stable order. False when the
    // list cannot be read at all.
    virtual bool list(std::vector<NetworkInterface>& out) = 0;
};

// getifaddrs, with the kinds read below `sysfsRoot`.
std::unique_ptr<NetworkInterfaces> makeNetworkInterfaces(const std::string& sysfsRoot = "/sys");

// The kind of the interface `name` as sysfs below `sysfsRoot` describes it.
NetworkLinkKind networkLinkKind(const std::string& sysfsRoot, const std::string& name);

// Dotted text of an address in host byte order ("192.168.1.20").
std::string ipv4Text(std::uint32_t address);
// The address of dotted text, or 0 when the text is not exactly four decimal numbers 0-255.
std::uint32_t parseIpv4(const std::string& text);

// Interfaces that a test sets by hand.
class FakeNetworkInterfaces final : public NetworkInterfaces
{
public:
    bool list(std::vector<NetworkInterface>& out) override
    {
        out = interfaces;
        return ! failing;
    }
    std::vector<NetworkInterface> interfaces;
    bool failing = false;
};

} // namespace platform
