/*
 * Checks the codebook decoder from outside, through its return values, its context fields and the
 * test hooks for the dither state. The fixture supplies a freshly initialised mono-length context,
 * but the dither sequence is shared by all contexts, so tests that compare outputs or dither
 * values reset it first. Some tests decode whole payloads of 105-byte blocks, while others feed
 * single codes, with a header or null, to isolate one sample's effect.
 */
#include "audio/codecs/CodebookDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace quor;

class CodebookDecoderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetCodebookDitherForTesting();
        ASSERT_EQ(codebookDecoderInit(1, 48000, 8, &context), 0);
    }

    CodebookDecoderContext context {};
};

TEST_F(CodebookDecoderTest, SetUpChecksModeAndBits)
{
    struct Case
    {
        int mode, bits, result, decodeResult;
    };
    // Modes 1 and 2 with 8 bits are accepted. A rejected setup still leaves the starting step
    // values in the context, yet makes later decoding return -1.
    const Case cases[] = { { 1, 8, 0, 2 }, { 2, 8, 0, 2 }, { 3, 8, 1, -1 }, { 0, 8, 1, -1 }, { 1, 16, 2, -1 } };
    const uint8_t bytes[4] = { 0, 0, 0, 0x88 };
    for (const auto& c : cases)
    {
        CodebookDecoderContext ctx {};
        EXPECT_EQ(codebookDecoderInit(c.mode, 48000, c.bits, &ctx), c.result) << c.mode << " " << c.bits;
        EXPECT_EQ(ctx.step, 0x09D38A76);
        EXPECT_EQ(ctx.stepExponent, 16);
        int32_t out[8];
        EXPECT_EQ(codebookDecoderDecode(out, bytes, 4, &ctx), c.decodeResult) << c.mode << " " << c.bits;
    }
    int32_t out[8];
    EXPECT_EQ(codebookDecoderDecode(out, bytes, 0, &context), 0);
}

TEST_F(CodebookDecoderTest, SampleCountsFollowTheBlockLayout)
{
    struct Case
    {
        int bytes;
        uint8_t flags;
        int samples;
    };
    // A full block gives 2 + 101 * 2 = 204 samples, and flag bit 1 drops one from the first block
    // only: 110 bytes give 203 + 4 = 207. Payloads of 2 and 3 bytes, shorter than a header, still
    // expect 2 samples.
    const Case cases[] = { { 4, 0x02, 1 },     { 4, 0x00, 2 },   { 105, 0x00, 204 }, { 210, 0x00, 408 },
                           { 105, 0x02, 203 }, { 5, 0x00, 4 },   { 2, 0x00, 2 },     { 110, 0x02, 207 },
                           { 109, 0x02, 205 }, { 3, 0x02, 2 } };
    for (const auto& c : cases)
    {
        CodebookDecoderContext ctx {};
        codebookDecoderInit(1, 48000, 8, &ctx);
        std::vector<uint8_t> payload(size_t(c.bytes), 0x5A);
        payload[0] = c.flags;
        // The second block's flags need setting too, because the filler 0x5A has bit 1 set.
        if (c.bytes > 105)
            payload[105] = c.flags;
        std::vector<int32_t> out(size_t(2 * c.bytes + 2));
        resetCodebookDitherForTesting();
        EXPECT_EQ(codebookDecoderDecode(out.data(), payload.data(), c.bytes, &ctx), c.samples)
            << c.bytes << " bytes, flags " << int(c.flags);

        // The payload took exactly one value of the shared dither sequence per sample.
        const uint32_t after = codebookDitherStateForTesting();
        resetCodebookDitherForTesting();
        CodebookDecoderContext single {};
        codebookDecoderInit(1, 48000, 8, &single);
        // Replays one decode per expected sample from the same dither start. Equal end states show
        // that a dropped sample uses up no dither value.
        for (int i = 0; i < c.samples; ++i)
            codebookDecodeCode(5, nullptr, &single);
        EXPECT_EQ(after, codebookDitherStateForTesting()) << c.bytes << " bytes, flags " << int(c.flags);
    }
}

TEST_F(CodebookDecoderTest, SaturatedDivision)
{
    // Division by zero yields 0. A quotient of -1 fits Q31 exactly, but +1 does not and is clamped
    // to the largest value.
    EXPECT_EQ(q31DivideSaturated(12345, 0), 0);
    EXPECT_EQ(q31DivideSaturated(-1000, 1000), int32_t(0x80000000));
    EXPECT_EQ(q31DivideSaturated(1000, 1000), 0x7FFFFFFF);
    struct Case
    {
        int32_t a, b;
    };
    const Case cases[] = { { 1, 3 }, { 0x20000000, 0x40000000 }, { -0x10000000, 0x7FFFFFFF }, { 12345, 99999 },
                           { 3, 1000 } };
    for (const auto& c : cases)
        EXPECT_NEAR(double(q31DivideSaturated(c.a, c.b)) / (double(c.a) / c.b * 2147483648.0), 1.0, 1e-3)
            << c.a << " / " << c.b;
}

TEST_F(CodebookDecoderTest, DitherIsTheReflectedCrcRegisterSequence)
{
    // The same register, advanced bit by bit the way a reflected CRC-32 advances on zero bits.
    uint32_t state = 1;
    const CodebookBlockHeader header { 0, 0x80, 0 };
    for (int i = 0; i < 100; ++i)
    {
        state = (state >> 1) ^ ((state & 1) ? 0xEDB88320u : 0);
        codebookDecodeCode(0, i == 0 ? &header : nullptr, &context);
        // The dither is the register's top ten bits read as signed, hence the range -512 to 511.
        // The first step turns 1 into 0xEDB88320, which gives -74.
        ASSERT_EQ(context.dither, int32_t(state) >> 22) << i;
        ASSERT_GE(context.dither, -512);
        ASSERT_LE(context.dither, 511);
    }
}

TEST_F(CodebookDecoderTest, RefreshCycleRestartsOnTheNeutralCoefficient)
{
    std::vector<uint8_t> block(105, 0x00);
    std::vector<int32_t> out(210);
    // The three decodes share one context and depend on their order: 0x80 starts the cycle, 0x40
    // then loads stage 1, and the last block still carries 0x40, so only its flag can cause the
    // restart.
    block[1] = 0x80;
    codebookDecoderDecode(out.data(), block.data(), 105, &context);
    EXPECT_EQ(context.refreshCounter, 1); // the next block refreshes stage 1
    block[1] = 0x40;
    codebookDecoderDecode(out.data(), block.data(), 105, &context);
    EXPECT_EQ(context.refreshCounter, 2);
    // Set from the header, then adapted by the block's samples.
    EXPECT_NEAR(double(uint32_t(context.reflection[1]) >> 24), double(0x40), 2.0);
    block[0] = 0x01; // flag bit 0 restarts the cycle as well
    codebookDecoderDecode(out.data(), block.data(), 105, &context);
    EXPECT_EQ(context.refreshCounter, 1);
}

TEST_F(CodebookDecoderTest, SignBitNegatesTheCodebookEntry)
{
    // With the step and prediction at their starting values the first output's sign follows
    // the code's sign bit, and larger indices give larger magnitudes.
    double previous = 0;
    for (int index = 0; index < 8; ++index)
    {
        CodebookDecoderContext positive {}, negative {};
        codebookDecoderInit(1, 48000, 8, &positive);
        codebookDecoderInit(1, 48000, 8, &negative);
        resetCodebookDitherForTesting();
        const int32_t up = codebookDecodeCode(index, nullptr, &positive);
        // Both decodes must see the same dither value. It does not cancel in the sum of the two
        // outputs, which is why that sum is only near zero.
        resetCodebookDitherForTesting();
        // Bit 3 is the sign, so index 5 pairs with code 13.
        const int32_t down = codebookDecodeCode(index | 8, nullptr, &negative);
        EXPECT_GT(up, 0) << index;
        EXPECT_LT(down, 0) << index;
        EXPECT_NEAR(double(up) + double(down), 0.0, 2 * 600.0) << index; // only the dither differs in sign
        EXPECT_GT(double(up), previous);
        previous = up;
    }
}

TEST_F(CodebookDecoderTest, LongRandomStreamsStayBounded)
{
    std::vector<uint8_t> payload(105 * 200);
    uint32_t state = 99;
    for (auto& b : payload)
    {
        state = state * 1664525u + 1013904223u;
        // Takes the top byte because the low bits of such a generator repeat after short periods.
        // The fixed seed keeps the payload the same on every run.
        b = uint8_t(state >> 24);
    }
    for (size_t i = 0; i < payload.size(); i += 105)
        payload[i] &= 1;
    std::vector<int32_t> out(payload.size() * 2);
    EXPECT_EQ(codebookDecoderDecode(out.data(), payload.data(), int(payload.size()), &context), 204 * 200);
    EXPECT_GE(context.step, 0);
}

} // namespace
