// A video console as its discovery reply describes it, and the reading of that reply.
//
// The reply is one UDP datagram of at most `maxReplyBytes`: a UTF-8 XML document whose root is
// an empty "ZblDevice" element, optionally after an XML declaration:
//
//   <ZblDevice name="Studio" serial_no="ZB2304001" sw_version="1.2.0.900"
//              updateMode="beta-version" device_model="1"/>
//
// `parseReply` is a pure function from the datagram's bytes to a record or nothing. It refuses
// (returns nothing): anything that is not well-formed UTF-8 XML with that root; a missing or
// empty "name"; a "serial_no" that is not 1-64 characters of letters, digits, '.', '_' and '-'
// (it keys the console's pinned host key, so it must be usable as one); a "device_model" that
// is not a decimal number 0-999; any text holding control characters. Texts longer than their
// cap are cut at a character boundary. Unknown attributes are ignored: an "address" in the
// text never counts, the address is always the datagram's sender. A "simulator" attribute of
// any value sets the flag. The address and the transport type are the receiver's to fill.
#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

// The kind of link the console's reply came in on.
enum class CambrelTransportType : int
{
    wired = 0,
    wireless = 1,
    usb = 2,   // a wired link with a 169.254.x.x address: the console's own USB network
    other = 3
};

struct DiscoveredDevice
{
    juce::String name;
    juce::String address; // dotted IPv4 text of the reply's sender
    juce::String serialNo;
    juce::String swVersion;
    juce::String updateMode { "master-version" };
    bool simulator = false;
    CambrelTransportType transportType = CambrelTransportType::other;
    int model = 0;

    bool operator==(const DiscoveredDevice&) const = default;

    static constexpr std::size_t maxReplyBytes = 1400;
    static constexpr int maxNameLength = 64;
    static constexpr int maxSerialLength = 64;
    static constexpr int maxVersionLength = 32;
    static constexpr int maxUpdateModeLength = 32;
    static constexpr const char* defaultUpdateMode = "master-version";

    // The query each console answers: these bytes, alone in one datagram to its port.
    static constexpr const char* query = "<ZblDiscover version=\"1\"/>";

    static std::optional<DiscoveredDevice> parseReply(const void* data, std::size_t size);

    // Whether a serial number can key a pinned host key.
    static bool isUsableSerial(const juce::String& serial);
};
