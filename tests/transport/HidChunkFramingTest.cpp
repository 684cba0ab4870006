/*
 * Checks how messages are cut into fixed chunks of 255 bytes and joined again. The first chunk
 * starts with the length in four bytes, lowest first, and what is left of the last chunk is zero.
 * Chunks carry no sequence number, so the joiner must notice a lost or repeated one by bytes other
 * than zero after the end of a message. Its state lasts from one add to the next, so the order of
 * the calls is part of each test. After resynchronise it skips chunks until one starts a full
 * sync.
 */
#include "transport/HidChunkFraming.h"

#include "support/Tools.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Byte i holds i + 1 modulo 256, so bytes that were moved, dropped or doubled show up in a
// comparison.
juce::MemoryBlock counting(std::size_t n)
{
    juce::MemoryBlock b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = (char) (i + 1);
    return b;
}

} // namespace

TEST(HidChunkFraming, CutsMessagesInto255ByteChunks)
{
    struct Case
    {
        std::size_t length;
        std::size_t chunks;
        std::vector<std::uint8_t> head;     // first bytes of the first chunk
        std::size_t lastDataBytes;          // message bytes in the last chunk (after the length in the first)
    };
    // The length takes 4 of the 255 bytes, so 251 message bytes fill the first chunk exactly and
    // the 252nd opens a second one. 300 is 0x012C, stored as 2C 01 00 00, and leaves 300 - 251 =
    // 49 bytes for the second chunk.
    const std::vector<Case> cases {
        { 1, 1, { 0x01, 0x00, 0x00, 0x00, 0x01, 0x00 }, 1 },
        { 4, 1, { 0x04, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04, 0x00 }, 4 },
        { 251, 1, { 0xFB, 0x00, 0x00, 0x00, 0x01 }, 251 },
        { 252, 2, { 0xFC, 0x00, 0x00, 0x00, 0x01 }, 1 },
        { 300, 2, { 0x2C, 0x01, 0x00, 0x00, 0x01 }, 49 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.length);
        const auto msg = counting(c.length);
        const auto chunks = HidChunkFraming::cut(msg.getData(), msg.getSize());
        ASSERT_EQ(chunks.size(), c.chunks);
        for (auto& ch : chunks)
            EXPECT_EQ(ch.getSize(), 255u);
        const auto first = tessiv::test::bytesOf(chunks.front());
        EXPECT_TRUE(std::equal(c.head.begin(), c.head.end(), first.begin()));
        // The message continues byte by byte from the first chunk into the next.
        if (c.chunks == 2)
        {
            const auto second = tessiv::test::bytesOf(chunks[1]);
            EXPECT_EQ(second[0], (std::uint8_t) 252); // message byte 251 (1-based 252)
            for (std::size_t i = c.lastDataBytes; i < 255; ++i)
                ASSERT_EQ(second[i], 0) << "padding at " << i;
        }
        else
        {
            // For 251 bytes the loop starts at 4 + 251 = 255 and checks nothing, as that chunk has
            // no padding.
            for (std::size_t i = 4 + c.lastDataBytes; i < 255; ++i)
                ASSERT_EQ(first[i], 0) << "padding at " << i;
        }
    }
    // An empty input gives no chunk at all, not a chunk with length 0.
    EXPECT_TRUE(HidChunkFraming::cut(nullptr, 0).empty());
}

TEST(HidChunkJoiner, JoinsWhatWasCut)
{
    // The lengths sit on both sides of each boundary: 251 and 252 around one chunk, 506 = 251 +
    // 255 and 507 around two. 5000 bytes take 20 chunks.
    for (std::size_t length : { 1u, 4u, 251u, 252u, 300u, 506u, 507u, 5000u })
    {
        SCOPED_TRACE(length);
        const auto msg = counting(length);
        HidChunkJoiner joiner(1 << 20);
        const auto chunks = HidChunkFraming::cut(msg.getData(), msg.getSize());
        for (std::size_t i = 0; i < chunks.size(); ++i)
        {
            const auto outcome = joiner.add(chunks[i].getData(), chunks[i].getSize());
            EXPECT_EQ(outcome, i + 1 == chunks.size() ? HidChunkJoiner::Outcome::Message
                                                       : HidChunkJoiner::Outcome::NeedMore);
        }
        EXPECT_EQ(joiner.message(), msg);
        // Nothing is pending after a complete message, yet message() can still be read.
        EXPECT_FALSE(joiner.isJoining());
    }
}

TEST(HidChunkJoiner, ThreeHundredBytesTakeTheRestOfTheSecondChunkAsPadding)
{
    HidChunkJoiner joiner(1 << 20);
    std::uint8_t first[255] {}, second[255] {};
    first[0] = 0x2C;
    first[1] = 0x01;
    // The two fill values meet at message byte 251, so the checks on bytes 250 and 251 prove that
    // the second chunk is taken from its first byte, without a length.
    std::memset(first + 4, 0x11, 251);
    std::memset(second, 0x22, 49); // the rest is padding
    EXPECT_EQ(joiner.add(first, 255), HidChunkJoiner::Outcome::NeedMore);
    EXPECT_EQ(joiner.add(second, 255), HidChunkJoiner::Outcome::Message);
    ASSERT_EQ(joiner.message().getSize(), 300u);
    EXPECT_EQ((std::uint8_t) joiner.message()[250], 0x11);
    EXPECT_EQ((std::uint8_t) joiner.message()[251], 0x22);
    // The next chunk starts a new message.
    std::uint8_t zero[255] {};
    EXPECT_EQ(joiner.add(zero, 255), HidChunkJoiner::Outcome::Message);
    EXPECT_EQ(joiner.message().getSize(), 0u) << "a length of 0 is an empty message";
}

// Without sequence numbers, a chunk lost or repeated shows where a message ends: the chunk that
// completes it then carries bytes of another message after the end.
TEST(HidChunkJoiner, AMessageEndingInsideAnotherMessagesChunkIsBroken)
{
    // The fill is not zero, so message bytes cannot pass for padding.
    const auto cutOf = [](std::size_t length, std::uint8_t fill)
    {
        juce::MemoryBlock m(length);
        m.fillWith(fill);
        return HidChunkFraming::cut(m.getData(), m.getSize());
    };
    const auto longOne = cutOf(600, 0x61);  // 251 + 255 + 94 bytes
    const auto shortOne = cutOf(20, 0x62);  // one chunk
    const auto longer = cutOf(400, 0x63);   // 251 + 149 bytes

    struct Case
    {
        const char* what;
        std::vector<juce::MemoryBlock> chunks;
        std::vector<HidChunkJoiner::Outcome> outcomes;
    };
    using O = HidChunkJoiner::Outcome;
    // In each broken case two chunks bring 251 + 255 = 506 of the 600 bytes, and the third
    // supplies the missing 94. What follows in that third chunk belongs to a message and is not
    // zero, hence Broken. A repeated first chunk is read as plain data, its length bytes included.
    const std::vector<Case> cases {
        { "the middle chunk lost, a longer message next",
          { longOne[0], longOne[2], longer[0] }, { O::NeedMore, O::NeedMore, O::Broken } },
        { "the last chunk lost, a message next whose start fills more than the gap",
          { longOne[0], longOne[1], longer[0] }, { O::NeedMore, O::NeedMore, O::Broken } },
        { "the first chunk repeated",
          { longOne[0], longOne[0], longOne[1] }, { O::NeedMore, O::NeedMore, O::Broken } },
        { "the middle chunk repeated",
          { longOne[0], longOne[1], longOne[1] }, { O::NeedMore, O::NeedMore, O::Broken } },
        { "a sound message of one chunk", { shortOne[0] }, { O::Message } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        HidChunkJoiner joiner(1 << 20);
        for (std::size_t i = 0; i < c.chunks.size(); ++i)
            EXPECT_EQ(joiner.add(c.chunks[i].getData(), c.chunks[i].getSize()), c.outcomes[i]) << "chunk " << i;
        // Broken ends the joining just as Message does, so no half message is left to take in the
        // next chunk.
        EXPECT_FALSE(joiner.isJoining());
    }

    // A zero length followed by anything but zeros is no empty message.
    HidChunkJoiner joiner(1 << 20);
    std::uint8_t chunk[255] {};
    chunk[9] = 1;
    EXPECT_EQ(joiner.add(chunk, 255), HidChunkJoiner::Outcome::Broken);
    // After a broken message the joiner reads the next chunk as a start again.
    EXPECT_EQ(joiner.add(shortOne[0].getData(), 255), HidChunkJoiner::Outcome::Message);
    EXPECT_EQ(joiner.message().getSize(), 20u);
}

TEST(HidChunkJoiner, RefusesLengthsBeyondItsLimit)
{
    HidChunkJoiner joiner(1000);
    std::uint8_t chunk[255] {};
    chunk[0] = 0xFF;
    chunk[1] = 0xFF;
    chunk[2] = 0xFF;
    chunk[3] = 0xFF;
    EXPECT_EQ(joiner.add(chunk, 255), HidChunkJoiner::Outcome::TooLong);
    EXPECT_FALSE(joiner.isJoining());
    // 0x03E8 is 1000, which the limit still allows. The answer is NeedMore because the chunk
    // brings just 251 of the 1000 bytes.
    chunk[0] = 0xE8; // 1000: at the limit
    chunk[1] = 0x03;
    chunk[2] = chunk[3] = 0;
    EXPECT_EQ(joiner.add(chunk, 255), HidChunkJoiner::Outcome::NeedMore);
}

TEST(HidChunkJoiner, AfterLosingStepWaitsForAFullSync)
{
    HidChunkJoiner joiner(1 << 20);
    joiner.resynchronise();
    std::uint8_t change[255] {};
    // A message of 3 bytes whose first byte, right after the length, is 1. It is complete and
    // sound, and is skipped for its kind alone.
    change[0] = 3;
    change[4] = 1; // a property change
    EXPECT_EQ(joiner.add(change, 255), HidChunkJoiner::Outcome::Skipped);
    std::uint8_t middle[255];
    // Read as a length this would be 0x41414141, far above the limit. While the joiner waits for a
    // full sync the outcome is still Skipped and not TooLong.
    std::memset(middle, 0x41, sizeof(middle)); // the inside of some message
    EXPECT_EQ(joiner.add(middle, 255), HidChunkJoiner::Outcome::Skipped);
    std::uint8_t fullSync[255] {};
    fullSync[0] = 3;
    fullSync[4] = 2;
    // With a length of 3 the message ends at byte 7, so all bytes from there on must be zero for
    // the chunk to count as a start.
    fullSync[200] = 1; // not a full sync of 3 bytes: the chunk holds more
    EXPECT_EQ(joiner.add(fullSync, 255), HidChunkJoiner::Outcome::Skipped);
    fullSync[200] = 0;
    EXPECT_EQ(joiner.add(fullSync, 255), HidChunkJoiner::Outcome::Message);
    EXPECT_FALSE(joiner.isWaitingForFullSync());
    // The same change that was skipped above is now accepted, because the full sync ended the
    // waiting.
    EXPECT_EQ(joiner.add(change, 255), HidChunkJoiner::Outcome::Message);
}

TEST(HidChunkJoiner, AnyBytesAreTakenWithoutHarm)
{
    std::mt19937 rng(11);
    HidChunkJoiner joiner(64 * 1024);
    std::vector<std::uint8_t> chunk;
    for (int i = 0; i < 20000; ++i)
    {
        // Sizes run from 0 to 299, so some chunks are too short to hold a length and others are
        // longer than 255 bytes.
        chunk.resize(rng() % 300);
        for (auto& b : chunk)
            b = (std::uint8_t) rng();
        // With the two high bytes zero the length is at most 65535, just under the limit of 65536,
        // so joining gets under way instead of ending in TooLong.
        if (i % 7 == 0 && chunk.size() >= 4)
            chunk[3] = chunk[2] = 0; // plausible lengths too
        const auto outcome = joiner.add(chunk.data(), chunk.size());
        if (outcome == HidChunkJoiner::Outcome::Message)
        {
            EXPECT_LE(joiner.message().getSize(), 64u * 1024u);
        }
        // Returns the joiner to waiting for a full sync now and then, so random bytes meet that
        // state as well as normal joining.
        if (i % 1000 == 0)
            joiner.resynchronise();
    }
}
