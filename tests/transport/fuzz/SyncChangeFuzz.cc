// libFuzzer target: the console tree's message reader takes any bytes, and JUCE's synchroniser
// applies what it accepts as the sender wrote it: a full sync is written back byte for byte, and
// a change that fits the mirror is announced with the very bytes it came in (so the echo check,
// which compares them, holds).
#include "transport/SyncChange.h"

#include <cstring>

namespace {

struct Announced final : juce::ValueTreeSynchroniser
{
    explicit Announced(const juce::ValueTree& t) : juce::ValueTreeSynchroniser(t) {}
    void stateChanged(const void* d, std::size_t n) override { out.emplace_back(d, n); }
    std::vector<juce::MemoryBlock> out;
};

juce::ValueTree mirror()
{
    juce::ValueTree root("Sonvex");
    root.setProperty("name", "desk", nullptr);
    for (int i = 0; i < 3; ++i)
    {
        juce::ValueTree channel("CHANNEL");
        channel.setProperty("level", i, nullptr);
        channel.appendChild(juce::ValueTree("EQ"), nullptr);
        channel.appendChild(juce::ValueTree("FX"), nullptr);
        root.appendChild(channel, nullptr);
    }
    return root;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto change = SyncChange::read(data, size);
    if (! change)
        return 0;
    if ((int) change->type != data[0])
        __builtin_trap();
    // JUCE writes an undefined value (size 1, kind 9) but reads it back as void, which it
    // writes as a lone 0: a message that may hold one cannot come back byte for byte.
    for (std::size_t i = 0; i + 1 < size; ++i)
        if (data[i] == 0x01 && data[i + 1] == 0x09)
            return 0;

    if (change->type == SyncChange::Type::fullSync)
    {
        juce::ValueTree tree;
        if (! juce::ValueTreeSynchroniser::applyChange(tree, data, size, nullptr) || ! tree.isValid())
            __builtin_trap();
        Announced again(tree);
        again.sendFullSyncCallback();
        if (again.out.size() != 1 || again.out[0].getSize() != size || std::memcmp(again.out[0].getData(), data, size) != 0)
            __builtin_trap();
        return 0;
    }

    auto root = mirror();
    if (! change->fits(root))
        return 0;
    Announced announced(root);
    if (! juce::ValueTreeSynchroniser::applyChange(root, data, size, nullptr))
        __builtin_trap();
    // Nothing announced when the change changes nothing (a value set to what it was).
    if (announced.out.size() > 1)
        __builtin_trap();
    for (const auto& m : announced.out)
        if (m.getSize() != size || std::memcmp(m.getData(), data, size) != 0)
            __builtin_trap();
    return 0;
}
