// libFuzzer target: any text as the whole show of "/show" is applied without a crash, nothing
// is sent while it is applied, and sending is on again afterwards.
#include "videoconsole/remote/CambrelOscRemoteControl.h"

#include <cstdlib>

namespace {

struct Counting final : Osc::Connection
{
    bool SendMessage(const juce::OSCMessage&) override
    {
        if (! sendEnabled.load())
            return false;
        ++sent;
        return true;
    }
    bool SendBundle(const juce::OSCBundle&) override { return false; }
    int sent = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Counting wire;
    static auto* remote = new CambrelOscRemoteControl({}, &wire);
    juce::OSCMessage m { juce::OSCAddressPattern("/show") };
    m.addString(juce::String::fromUTF8(reinterpret_cast<const char*>(data), (int) size));
    remote->OnOscMessage(m);
    if (wire.sent != 0 || ! wire.sendEnabled.load())
        std::abort();
    return 0;
}
