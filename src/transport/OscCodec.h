// OSC 1.0 packets as bytes: messages and bundles with arguments of types i, f, s, b and r.
#pragma once

#include <juce_osc/juce_osc.h>

#include <cstdint>
#include <string_view>
#include <variant>

namespace Osc {

// Bundles nested deeper than this are refused as malformed.
inline constexpr int maxBundleDepth = 16;

// Append the encoding; false when the stream refuses a write or an argument has another type
// (part of the encoding may then be in the stream already).
bool writeMessage(juce::MemoryOutputStream& out, const juce::OSCMessage& message);
bool writeBundle(juce::MemoryOutputStream& out, const juce::OSCBundle& bundle);

// Decodes the element of `size` bytes that starts at the stream's position and leaves the
// stream just after it. Throws juce::OSCFormatError on malformed input; never reads outside
// the stream and never allocates more than the stream holds.
juce::OSCBundle::Element readPacket(juce::MemoryInputStream& in, std::size_t size, int depth = 0);

// The same over a block of bytes: the whole block is one packet.
juce::OSCBundle::Element readPacket(const void* data, std::size_t size);

// A whole packet decoded straight into a message or a bundle, without the element wrapper and
// the copy it makes. Throws juce::OSCFormatError like readPacket.
std::variant<juce::OSCMessage, juce::OSCBundle> decodePacket(const void* data, std::size_t size);

// The same, also giving the text of a decoded message's address (a bundle leaves `address`
// alone). The text shares its characters with the decoder's parsed address: handing it out
// copies nothing, where reading it back from the message copies the whole address pattern.
std::variant<juce::OSCMessage, juce::OSCBundle> decodePacket(const void* data, std::size_t size, juce::String& address);

// The blob of a packet that is exactly one message to `address` with a single blob argument,
// read in place from the packet's bytes; false for any other packet, which is then for
// decodePacket to judge. Never reads outside the packet.
bool blobOfMessage(const void* data, std::size_t size, std::string_view address, const std::uint8_t*& blob,
                   std::size_t& blobSize);

} // namespace Osc
