// The meter subscription and the meter values the console streams.
#include "support/CapturingOscConnection.h"
#include "transport/OscCodec.h"
#include "videoconsole/remote/CambrelOscMetersClient.h"

#include <gtest/gtest.h>

#include <limits>

#include <cstring>
#include <thread>

using tessiv::test::CapturingOscConnection;

namespace {

// Builds a "/meters/values" blob.
struct Blob
{
    // Appends each float as its 32-bit pattern, lowest byte first whatever the host's byte order:
    // 0.5f is 0x3F000000 and goes in as 00 00 00 3F. Returning the blob lets a case chain its
    // parts in wire order.
    Blob& floats(std::initializer_list<float> values)
    {
        for (float f : values)
        {
            // Copying the bits, rather than converting the value, carries NaN and the infinities
            // into the blob unchanged.
            std::uint32_t bits;
            std::memcpy(&bits, &f, 4);
            for (int k = 0; k < 4; ++k)
                bytes.push_back((std::uint8_t) (bits >> (8 * k)));
        }
        return *this;
    }
    Blob& byte(std::uint8_t b)
    {
        bytes.push_back(b);
        return *this;
    }
    // Eight bytes, lowest first, so bit n lands in byte n / 8: bit 26 is 0x04 in byte 3.
    Blob& mask(std::uint64_t m)
    {
        for (int k = 0; k < 8; ++k)
            bytes.push_back((std::uint8_t) (m >> (8 * k)));
        return *this;
    }
    // Drops the last n bytes to end a blob in the middle of a value. n must not exceed what has
    // been added, as the unsigned subtraction would wrap.
    Blob& cut(std::size_t n)
    {
        bytes.resize(bytes.size() - n);
        return *this;
    }
    juce::OSCMessage message() const
    {
        juce::OSCMessage m { juce::OSCAddressPattern("/meters/values") };
        m.addBlob(juce::MemoryBlock(bytes.data(), bytes.size()));
        return m;
    }
    std::vector<std::uint8_t> bytes;
};

// Wires a client to a capturing connection. The wire is declared before the client and so is
// destroyed after it, which keeps the client's pointer to it valid throughout.
class CambrelMetersClientTest : public ::testing::Test
{
protected:
    CambrelMetersClientTest()
    {
        client.connection = &wire;
        // The client's own switch is routed to its handler here; the tests then only set enabled.
        client.enabled.changed.connect([this](bool on) { client.OnEnabledChanged(on); });
    }

    // Goes in through the connection, as a report from the console would, so the enabled state
    // counts. ReadValues, called directly by other tests, stores whether or not the client is
    // enabled.
    void receive(const Blob& b) { wire.messageReceived(b.message()); }
    float level(int row, int source) { return client.sources[(size_t) row][(size_t) source].levelLeft.load(); }

    CapturingOscConnection wire;
    CambrelOscMetersClient client;
};

} // namespace

TEST_F(CambrelMetersClientTest, SubscriptionGoesOutOnEveryChangeWhileEnabled)
{
    client.mix.set(3);
    EXPECT_TRUE(wire.sent.empty()) << "nothing while disabled";
    client.enabled.set(true);
    EXPECT_TRUE(wire.sent.empty()) << "enabling alone sends nothing";
    client.mix.set(4);
    client.mixSourceMask.set(0x0102030405060708ull);
    client.mixSourceMask.set(0x0102030405060708ull);
    client.inputSourceMask.set(1ull << 26);
    // Three messages for four sets: the mix, the first mixSourceMask and the inputSourceMask.
    // Setting the same mask again is no change and sends nothing.
    ASSERT_EQ(wire.sent.size(), 3u);
    const auto& blob = wire.sent[1][0].getBlob();
    // 17 bytes are one for the mix and eight for each of the two masks, the mix's sources at 1 and
    // the inputs at 9.
    ASSERT_EQ(blob.getSize(), 17u);
    const auto* b = static_cast<const std::uint8_t*>(blob.getData());
    EXPECT_EQ(b[0], 4);
    EXPECT_EQ(b[1], 0x08);
    EXPECT_EQ(b[8], 0x01);
    // Bit 26 of the input mask is bit 2 of its fourth byte, hence 0x04 at 9 + 3.
    const auto& last = wire.sent[2][0].getBlob();
    EXPECT_EQ(static_cast<const std::uint8_t*>(last.getData())[9 + 3], 0x04);
    EXPECT_EQ(wire.sent[0].getAddressPattern().toString(), "/meters/mask");

    client.enabled.set(false);
    client.mix.set(5);
    EXPECT_EQ(wire.sent.size(), 3u);
}

TEST_F(CambrelMetersClientTest, ValuesFillTheStoreAsFarAsTheBlobGoes)
{
    client.enabled.set(true);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Each case names four probes: the master, source 1 of mix row 2, and sources 0 and 1 of row
    // 11, where the second block lands. A blob is four master floats, a row byte, a mask with four
    // floats per set bit, then a second mask with its floats. In "both blocks", 0.9 is the second
    // float of input source 1, its left peak.
    struct Case { const char* name; Blob blob; float master; float row2Source1; float inputSource0; float inputSource1Peak; };
    const Case cases[] {
        { "master only", Blob().floats({ 0.5f, 0.6f, 0.7f, 0.8f }), 0.5f, 0, 0, 0 },
        { "row beyond the mixes", Blob().floats({ 0.1f, 0, 0, 0 }).byte(12).mask(2).floats({ 9, 9, 9, 9 }), 0.1f, 0, 0, 0 },
        { "both blocks", Blob().floats({ 0.2f, 0, 0, 0 }).byte(2).mask(2).floats({ 0.3f, 0, 0, 0 }).mask(3).floats({ 0.4f, 0, 0, 0, 0, 0.9f, 0, 0 }),
          0.2f, 0.3f, 0.4f, 0.9f },
        { "empty first block", Blob().floats({ 0.2f, 0, 0, 0 }).byte(2).mask(0).mask(1).floats({ 0.4f, 0, 0, 0 }), 0.2f, 0, 0.4f, 0 },
        { "bits without sources", Blob().floats({ 0.2f, 0, 0, 0 }).byte(2).mask(1ull << 30).mask(1).floats({ 0.4f, 0, 0, 0 }), 0.2f, 0, 0.4f, 0 },
        { "cut in a float", Blob().floats({ 0.2f, 0, 0, 0 }).byte(2).mask(2).floats({ 0.3f, 0.5f, 0, 0 }).cut(6), 0.2f, 0.3f, 0, 0 },
        { "cut in the master", Blob().floats({ 0.7f, 0.7f }).cut(1), 0.7f, 0, 0, 0 },
        // Levels that are no number read as silence, whole meters and cut ones alike.
        { "not a number", Blob().floats({ nan, 0, 0, 0 }).byte(2).mask(2).floats({ inf, 0, 0, 0 }).mask(3).floats({ -inf, 0, 0, 0, 0, nan, 0, 0 }),
          0, 0, 0, 0 },
        { "not a number, cut", Blob().floats({ 0.2f, 0, 0, 0 }).byte(2).mask(2).floats({ nan, inf, 0, 0 }).cut(6), 0.2f, 0, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new client for each case, so that an expected 0 means nothing was stored and not that
        // an earlier case's value was overwritten.
        CambrelOscMetersClient fresh;
        // In "cut in a float" the row's 16 bytes lose 6, leaving two whole floats and half of a
        // third: the 0.3 still counts. "cut in the master" keeps 7 of 8 bytes, enough for the
        // first float.
        fresh.ReadValues(c.blob.bytes.data(), c.blob.bytes.size());
        EXPECT_FLOAT_EQ(fresh.master.levelLeft.load(), c.master);
        EXPECT_FLOAT_EQ(fresh.sources[2][1].levelLeft.load(), c.row2Source1);
        EXPECT_FLOAT_EQ(fresh.sources[11][0].levelLeft.load(), c.inputSource0);
        EXPECT_FLOAT_EQ(fresh.sources[11][1].peakLeft.load(), c.inputSource1Peak);
    }

    receive(Blob().floats({ 0.25f, 0, 0, 0 }).byte(0).mask(1).floats({ 0.5f, 0, 0, 0 }));
    EXPECT_FLOAT_EQ(client.master.levelLeft.load(), 0.25f);
    EXPECT_FLOAT_EQ(level(0, 0), 0.5f);
    client.enabled.set(false);
    receive(Blob().floats({ 0.75f, 0, 0, 0 }));
    EXPECT_FLOAT_EQ(client.master.levelLeft.load(), 0.25f) << "a disabled client ignores values";
}

TEST(CambrelMetersPacketTest, OnlyAValuesMessageWithItsBlobAloneIsReadFromThePacket)
{
    const auto blob = Blob().floats({ 0.25f, 0, 0, 0 }).byte(3).mask(1).floats({ 0.5f, 0, 0, 0 });
    const auto encode = [](const juce::OSCMessage& m) {
        juce::MemoryOutputStream out;
        Osc::writeMessage(out, m);
        const auto* p = static_cast<const std::uint8_t*>(out.getData());
        return std::vector<std::uint8_t>(p, p + out.getDataSize());
    };
    const auto values = encode(blob.message()); // 16 address, 4 tags, 4 size, 41 bytes and 3 of padding
    auto withInt = blob.message();
    withInt.addInt32(1);
    // Same length as the real address, so the offsets in the packet stay equal and the text alone
    // decides.
    juce::OSCMessage otherAddress { juce::OSCAddressPattern("/meters/valuez") };
    otherAddress.addBlob(juce::MemoryBlock(blob.bytes.data(), blob.bytes.size()));
    // Works on a copy, leaving the good packet for the other cases. The blob's size is big-endian
    // at offsets 20 to 23: 45 at 23 claims more than the 44 bytes left, and 0x80 at 20 sets the
    // sign bit.
    const auto changed = [&values](std::size_t at, std::uint8_t byte) {
        auto v = values;
        v[at] = byte;
        return v;
    };
    auto cut = values;
    // Takes the three padding bytes and the last data byte; the length stays a multiple of four,
    // but the size field now promises too much.
    cut.resize(cut.size() - 4);

    struct Case { const char* name; std::vector<std::uint8_t> packet; bool taken; };
    const Case cases[] {
        { "values", values, true },
        { "another address", encode(otherAddress), false },
        { "a second argument", encode(withInt), false },
        { "size beyond the packet", changed(23, 45), false },
        { "negative size", changed(20, 0x80), false },
        { "padding not zero", changed(values.size() - 1, 1), false },
        { "cut short", cut, false },
        { "address alone", std::vector<std::uint8_t>(values.begin(), values.begin() + 16), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CambrelOscMetersClient fresh;
        EXPECT_EQ(fresh.ReadPacket(c.packet.data(), c.packet.size()), c.taken);
        // A refused packet must also leave the store untouched, not half filled.
        EXPECT_FLOAT_EQ(fresh.master.levelLeft.load(), c.taken ? 0.25f : 0.0f);
        EXPECT_FLOAT_EQ(fresh.sources[3][0].levelLeft.load(), c.taken ? 0.5f : 0.0f);
    }
}

TEST_F(CambrelMetersClientTest, DisplaysReadWhileValuesArrive)
{
    // Run under ThreadSanitizer: a display timer reads while the message thread stores.
    const auto blob = Blob().floats({ 0.5f, 0.5f, 0.5f, 0.5f }).byte(1).mask((1ull << 27) - 1);
    auto full = blob;
    for (int s = 0; s < 27; ++s)
        full.floats({ 0.1f, 0.2f, 0.3f, 0.4f });
    // An empty second mask ends the blob, so row 1 with its 27 sources is the row being written.
    full.mask(0);
    std::atomic<bool> done { false };
    std::thread display([&] {
        float sum = 0;
        while (! done.load())
            for (auto& row : client.sources)
                for (auto& m : row)
                    sum += m.levelLeft.load(std::memory_order_relaxed);
        // Each load yields the initial 0 or the stored 0.1, so the sum cannot fall below zero.
        EXPECT_GE(sum, 0.0f);
    });
    for (int k = 0; k < 2000; ++k)
        client.ReadValues(full.bytes.data(), full.bytes.size());
    done.store(true);
    // The thread holds references to locals and to the fixture's client, so it has to end before
    // either goes away.
    display.join();
    EXPECT_FLOAT_EQ(client.sources[1][26].peakRight.load(), 0.4f);
}
