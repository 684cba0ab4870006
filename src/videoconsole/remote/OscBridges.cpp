/*
 * Converts between property values, signals and OSC arguments for the bridges to the console. A
 * signal raised in the application runs OnSignal, which calls the stored sender; EmitFromRemote
 * raises the same signal with that one connection blocked. The open listing is reached through a
 * thread-local pointer, so the static note calls find it without being handed it, and noteAddress
 * can then complete the entry noted last.
 */
#include "videoconsole/remote/OscBridges.h"

#include "core/DeviceText.h"

#include <cstdint>

void appendVarToOscMessage(juce::OSCMessage& message, const juce::var& value)
{
    if (value.isBool())
        message.addInt32((bool) value ? 1 : 0);
    else if (value.isInt())
        message.addInt32((int) value);
    else if (value.isInt64())
    {
        // Going through unsigned keeps the bit pattern and makes the shift fill with zeros:
        // 4294967298 goes as 2, then 1, and -1 goes as -1, -1.
        const auto v = (std::uint64_t) (juce::int64) value;
        message.addInt32((std::int32_t) (std::uint32_t) (v & 0xffffffffu));
        message.addInt32((std::int32_t) (std::uint32_t) (v >> 32));
    }
    else if (value.isString())
        message.addString(value.toString());
    else
        message.addFloat32(value.isVoid() ? 0.0f : (float) (double) value);
}

void takeNamesOnOneLine(OSCPropertyBridge<juce::String, juce::String>& bridge)
{
    bridge.fromRemote = [](const juce::String& text) { return oneLineText(text); };
}

OSCSignalBridge::OSCSignalBridge(sigslot::signal_st<>& s, std::function<void()> send) : signal(s), sender(std::move(send))
{
    own = signal.connect([this] { OnSignal(); });
}

OSCSignalBridge::~OSCSignalBridge()
{
    own.disconnect();
}

void OSCSignalBridge::OnSignal()
{
    sender();
}

void OSCSignalBridge::EmitFromRemote()
{
    sigslot::connection_blocker blocked(own);
    signal();
}

namespace OscArgs {

juce::String text(const juce::OSCMessage& m, int k)
{
    return k < m.size() && m[k].isString() ? m[k].getString() : juce::String();
}

std::int32_t integer(const juce::OSCMessage& m, int k)
{
    return k < m.size() && m[k].isInt32() ? m[k].getInt32() : 0;
}

bool hasInteger(const juce::OSCMessage& m, int k)
{
    return k < m.size() && m[k].isInt32();
}

} // namespace OscArgs

juce::OSCMessage oscText(const juce::String& address, const juce::String& text)
{
    juce::OSCMessage m { juce::OSCAddressPattern(address) };
    m.addString(text);
    return m;
}

namespace {

thread_local OscBindingListing* openListing = nullptr;

} // namespace

OscBindingListing::OscBindingListing()
{
    openListing = this;
}

OscBindingListing::~OscBindingListing()
{
    // A listing opened later has taken the pointer over, and closing the earlier one must not
    // clear it.
    if (openListing == this)
        openListing = nullptr;
}

void OscBindingListing::note(const void* property, const ValueDomain& domain, bool startsWithin, const juce::String& address)
{
    if (openListing != nullptr)
        openListing->bindings.push_back({ property, &domain, startsWithin, address });
}

void OscBindingListing::noteAddress(const void* property, const juce::String& address)
{
    // The property is compared so that an address cannot land on another binding's entry when the
    // last note was not its own.
    if (openListing != nullptr && ! openListing->bindings.empty() && openListing->bindings.back().property == property)
        openListing->bindings.back().address = address;
}
