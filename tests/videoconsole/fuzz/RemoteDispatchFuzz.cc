// libFuzzer target: any packet from the console is decoded and, when it is a message,
// dispatched into the device copy of the state, handed over as the TCP link does (with the
// address text it was decoded with). Nothing may crash, the text must be the message's own
// address, nothing non-finite may enter the record, and nothing may be sent back: the record is
// not linked, so a value from the console is applied through its bridge without any send.
#include "transport/OscCodec.h"
#include "transport/OscConnection.h"
#include "videoconsole/remote/CambrelOscRemoteControl.h"

#include <cmath>
#include <cstdlib>

namespace {

struct Counting final : Osc::Connection
{
    bool SendMessage(const juce::OSCMessage&) override { return ++sent, true; }
    bool SendBundle(const juce::OSCBundle&) override { return false; }
    int sent = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Counting wire;
    static auto* remote = new CambrelOscRemoteControl({}, &wire);
    std::variant<juce::OSCMessage, juce::OSCBundle> packet { juce::OSCBundle() };
    juce::String address;
    try
    {
        packet = Osc::decodePacket(data, size, address);
    }
    catch (const juce::OSCFormatError&)
    {
        return 0; // the connection drops a packet it cannot decode
    }
    const auto* m = std::get_if<juce::OSCMessage>(&packet);
    if (m == nullptr)
        return 0;
    if (address != m->getAddressPattern().toString())
        std::abort();
    {
        const Osc::DeliveredMessage delivering(*m, address);
        remote->OnOscMessage(*m);
    }
    if (! std::isfinite(remote->brightness.get()) || ! std::isfinite(remote->mediaScenes[0].media_in_start.get())
        || ! std::isfinite(remote->videoSources[0].engA.get()))
        std::abort();
    // A reported value is never sent back.
    if (wire.sent != 0)
        std::abort();
    return 0;
}
