// libFuzzer target: any text as the whole show of "/show" is applied without a crash, nothing
// is sent while it is applied, and sending is on again afterwards.
#include "core/TextOfBytes.h"
#include "videoconsole/remote/CambrelOscRemoteControl.h"

#include <cstdlib>
#include <cstring>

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
    // The text as the OSC decoder makes a string argument: up to its NUL, UTF-8 when it is that,
    // and byte by byte otherwise (JUCE's strings are never handed bytes that are not UTF-8).
    const auto* text = reinterpret_cast<const char*>(data);
    const auto* nul = static_cast<const char*>(std::memchr(text, 0, size));
    m.addString(textOfBytes(text, nul != nullptr ? std::size_t(nul - text) : size));
    remote->OnOscMessage(m);
    if (wire.sent != 0 || ! wire.sendEnabled.load())
        std::abort();
    return 0;
}
