/*
 * Pins down the bytes of a block that holds a value and a toggle, then the signal that exchanges
 * such blocks with a loopback console. The first two tests use writeValueBlock and readValueBlock
 * alone, for the round trip and for rejected input. The last is one ordered scenario over a
 * connection, where each step starts from the listener count and toggle left by the step before.
 */
#include "console/SyncProperty.h"

#include "support/LoopbackConsole.h"
#include "support/MessageLoop.h"

#include "support/AnyValueDomain.h"

#include <gtest/gtest.h>

using tessiv::test::anyValue;

using tessiv::test::LoopbackConsole;
using tessiv::test::pumpUntil;

namespace {

// A var without binary data gives an empty vector, so a wrong type shows up as a failed
// comparison.
std::vector<int> bytesOf(const juce::var& v)
{
    std::vector<int> out;
    if (auto* mb = v.getBinaryData())
        for (std::size_t i = 0; i < mb->getSize(); ++i)
            out.push_back((int) static_cast<const std::uint8_t*>(mb->getData())[i]);
    return out;
}

juce::var block(std::vector<std::uint8_t> b)
{
    return juce::var(juce::MemoryBlock(b.data(), b.size()));
}

} // namespace

TEST(ValueBlock, LayoutsOfEachKind)
{
    struct Case
    {
        juce::var value;
        bool toggle;
        std::vector<int> bytes;
    };
    // Value and toggle are each stored as a length, a type marker and a little-endian payload. For
    // -2, 01 05 is a one-byte length of 5, 01 marks an int and FE FF FF FF is the number. A bool
    // has no payload: marker 2 is true, 3 is false.
    const Case cases[] {
        { 1, true, { 0x01, 0x05, 0x01, 0x01, 0x00, 0x00, 0x00, 0x01, 0x01, 0x02 } },
        { -2, false, { 0x01, 0x05, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0x01, 0x01, 0x03 } },
        { 0.5, false, { 0x01, 0x09, 0x04, 0, 0, 0, 0, 0, 0, 0xE0, 0x3F, 0x01, 0x01, 0x03 } },
        { true, true, { 0x01, 0x01, 0x02, 0x01, 0x01, 0x02 } },
    };
    for (const auto& c : cases)
    {
        const auto b = writeValueBlock(c.value, c.toggle);
        EXPECT_EQ(bytesOf(b), c.bytes);
        const auto [v, t] = readValueBlock(b);
        EXPECT_TRUE(v == c.value) << v.toString();
        EXPECT_EQ((bool) t, c.toggle);
        // JUCE's own reader agrees with the fixed layouts.
        juce::MemoryInputStream in(*b.getBinaryData(), false);
        EXPECT_TRUE(juce::var::readFromStream(in) == c.value);
    }
}

TEST(ValueBlock, AnythingButTheFixedLayoutsIsNotABlock)
{
    const juce::var rejected[] {
        5,
        "text",
        juce::var(),
        block({}),
        block({ 0x01, 0x05, 0x01, 0x01, 0x00, 0x00, 0x00 }),                   // no toggle
        block({ 0x01, 0x05, 0x01, 0x01, 0x00, 0x00, 0x00, 0x01, 0x01, 0x02, 0 }), // trailing byte
        block({ 0x04, 0xFF, 0xFF, 0xFF, 0x7F, 0x07, 0x01, 0x01, 0x02 }),        // huge binary value
        block({ 0x01, 0x05, 0x05, 0xFF, 0xFF, 0xFF, 0x7F, 0x01, 0x01, 0x02 }),  // array marker, huge count
        block({ 0x01, 0x05, 0x01, 0x01, 0x00, 0x00, 0x00, 0x01, 0x01, 0x07 }),  // toggle not a bool
    };
    for (const auto& v : rejected)
        EXPECT_TRUE(readValueBlock(v).first.isVoid());
}

TEST(SyncSignalTree, EveryWriteIsAChangeAndBadBlocksAreIgnored)
{
    SyncMultiClient client;
    LoopbackConsole console(client);
    juce::ValueTree mix("MIX");
    // Added before connecting, so that MIX is already in the console's state when the client
    // syncs.
    console.state.appendChild(mix, nullptr);
    int syncs = 0;
    struct C : juce::ChangeListener
    {
        int* n;
        void changeListenerCallback(juce::ChangeBroadcaster*) override { ++*n; }
    } counter;
    counter.n = &syncs;
    client.addChangeListener(&counter);
    console.connect();
    ASSERT_TRUE(pumpUntil([&] { return syncs == 1; }));

    SyncSignal<int> request(client, 0, { "MIX" }, "mixLinkRequest", anyValue<int>());
    struct L final : SyncPropertyBase<int>::Listener
    {
        int calls = 0, abouts = 0;
        void valueChanged(SyncPropertyBase<int>&) override { ++calls; }
        void aboutToChange(SyncPropertyBase<int>&, const int&) override { ++abouts; }
    } listener;
    request.addListener(&listener);
    EXPECT_FALSE(client.tree.getChildWithName("MIX").hasProperty("mixLinkRequest")) << "the default is not written";

    request.set(1);
    EXPECT_EQ(bytesOf(client.tree.getChildWithName("MIX")["mixLinkRequest"]),
              (std::vector<int> { 1, 5, 1, 1, 0, 0, 0, 1, 1, 2 }));
    // Same value again: only the flipped toggle (last byte 2, now 3) makes the property differ,
    // and a ValueTree reports no change for an equal value.
    request.set(1);
    EXPECT_EQ(bytesOf(client.tree.getChildWithName("MIX")["mixLinkRequest"]),
              (std::vector<int> { 1, 5, 1, 1, 0, 0, 0, 1, 1, 3 }));
    EXPECT_EQ(listener.calls, 2);
    EXPECT_EQ(listener.abouts, 0);
    // Let the second block reach the console first, or it could cross with the console's own write
    // below.
    ASSERT_TRUE(pumpUntil([&] { return mix["mixLinkRequest"] == client.tree.getChildWithName("MIX")["mixLinkRequest"]; }));

    // The console writes a plain int: the signal keeps its value, the listeners still hear of it.
    mix.setProperty("mixLinkRequest", 5, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return listener.calls == 3; }));
    EXPECT_EQ(request.get(), 1);

    // The console's own block is adopted with its toggle.
    mix.setProperty("mixLinkRequest", writeValueBlock(7, true), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return listener.calls == 4; }));
    EXPECT_EQ(request.get(), 7);
    // The last local write left the toggle false, so true can only come from the console's block.
    EXPECT_TRUE(request.lastToggle());

    // Both listeners are destroyed before the objects they are registered with, so they must be
    // detached here.
    request.removeListener(&listener);
    client.removeChangeListener(&counter);
}
