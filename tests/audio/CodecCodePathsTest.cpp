// The decoders' vector loops against their portable twins, on streams chosen to reach the
// fixed-point edges (saturated sums, the largest codes, silence, sudden jumps): every sample and
// the whole decoder state must agree.
#include "support/UqzTestFiles.h"

#include "audio/codecs/AdpcmDecoder.h"
#include "audio/codecs/CodebookDecoder.h"
#include "audio/codecs/CpuFeatures.h"
#include "audio/formats/UQZEncoderAudioFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace quor;

struct Stream
{
    std::string name;
    // Called once for each payload index with a fresh random value, which several generators
    // ignore. All streams therefore use up the same number of draws, and the header bytes drawn
    // afterwards are the same for all of them.
    std::function<uint8_t(size_t index, uint32_t random)> byte;
};

// Steps a 32-bit linear congruential generator and returns its upper 24 bits, 0 to 0xFFFFFF. The
// low bits of such a generator repeat after very few steps, so they are dropped. Callers that need
// 32 random bits must combine two draws.
uint32_t nextRandom(uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// Loud and quiet stretches, full-scale codes of one sign, alternating signs and silence.
const std::vector<Stream>& streams()
{
    // Built on the first call, so the list is ready whenever the instantiation below asks for its
    // size or names. The bursts change every 700 bytes: bytes 0 to 699 keep just bits 0 and 4,
    // bytes 700 to 1399 are fully random, and so on.
    static const std::vector<Stream> all = {
        { "random", [](size_t, uint32_t r) { return uint8_t(r); } },
        { "largestPositive", [](size_t, uint32_t) { return uint8_t(0x77); } },
        { "largestNegative", [](size_t, uint32_t) { return uint8_t(0xFF); } },
        { "alternating", [](size_t i, uint32_t) { return uint8_t(i % 2 ? 0x7F : 0xF7); } },
        { "silence", [](size_t, uint32_t) { return uint8_t(0x00); } },
        { "bursts", [](size_t i, uint32_t r) { return uint8_t((i / 700) % 2 ? r : (r & 0x11)); } },
    };
    return all;
}

class CodecCodePaths : public ::testing::TestWithParam<size_t>
{
protected:
    // The portable switch belongs to no decoder object, so it outlives a test. The tests below end
    // with it on; this also puts it back when an assertion leaves a test early.
    void TearDown() override { codecs::forcePortableCodeForTesting(false); }
};

// The parameter is an index into streams(), from 0 to size - 1, and the stream's name becomes the
// last part of the test's name. Names must therefore be unique and hold nothing but letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Streams, CodecCodePaths, ::testing::Range(size_t{ 0 }, streams().size()),
                         [](const auto& info) { return streams()[info.param].name; });

TEST_P(CodecCodePaths, CodebookDecoderAgrees)
{
    const Stream& stream = streams()[GetParam()];
    // 120 blocks of 105 bytes, 12600 in all. The stream fills everything first, then the first
    // three bytes of each block are overwritten, so even the silent stream has changing headers.
    std::vector<uint8_t> payload(105 * 120);
    uint32_t state = 5;
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = stream.byte(i, nextRandom(state));
    for (size_t block = 0; block < 120; ++block)
    {
        // Clears all but the lowest bit of the block's first byte, whatever the stream put there:
        // 0xFF becomes 1 and 0xF6 becomes 0.
        payload[block * 105] &= 1;                             // flags
        payload[block * 105 + 1] = uint8_t(nextRandom(state)); // coefficient refresh
        payload[block * 105 + 2] = uint8_t(nextRandom(state)); // step resynchronisation
    }

    struct Run
    {
        std::vector<int32_t> out;
        // The memcmp below covers the whole context, so both runs must begin from the same
        // initialised one.
        CodebookDecoderContext context {};
    };
    auto decode = [&](bool portable)
    {
        codecs::forcePortableCodeForTesting(portable);
        // The dither state lies outside the context. Without this reset the second run would go on
        // from where the first one left it, and equal loops would give different samples.
        resetCodebookDitherForTesting();
        Run run;
        run.out.resize(payload.size() * 2);
        EXPECT_EQ(codebookDecoderInit(1, 48000, 8, &run.context), 0);
        // Page by page, as the reader hands them over.
        for (size_t at = 0; at < payload.size(); at += 105 * 8)
        {
            const size_t n = std::min<size_t>(105 * 8, payload.size() - at);
            // A block gives 204 samples, so a page of 840 bytes gives 8 * 204 = 1632 while the
            // pages' places lie 2 * 840 = 1680 apart. Pages cannot overlap, and the gaps keep the
            // zeros from resize in both runs.
            codebookDecoderDecode(run.out.data() + 2 * at, payload.data() + at, int(n), &run.context);
        }
        return run;
    };
    const Run vector = decode(false);
    const Run portable = decode(true);
    EXPECT_EQ(vector.out, portable.out);
    // Equal samples alone could hide a difference in the state that would be heard later on, so
    // the state after the last page is compared as well.
    EXPECT_EQ(std::memcmp(&vector.context, &portable.context, sizeof(CodebookDecoderContext)), 0);
}

// Lattice states that decoding rarely reaches: reflection coefficients, errors and sums at the
// bounds, energies from zero to full scale at every exponent. Each trial decodes one block from
// such a state with both loops; samples and state must agree.
TEST(CodecCodePathsCodebookStates, AgreeFromStatesAtTheBounds)
{
    uint32_t state = 17;
    // Draws a value for one field of the state: a quarter of the time an edge, a quarter of the
    // time any 32-bit pattern, otherwise a small number from -0x80000 to 0x7FFFF. One draw has 24
    // bits, hence the two joined for the full range.
    auto pick = [&](bool nonNegative)
    {
        const int32_t edges[] = { int32_t(0x80000000u), int32_t(0x80000001u), -1, 0, 1, 0x3FFFFFFF, 0x40000000,
                                  0x7FFFFFFE, 0x7FFFFFFF };
        const uint32_t r = nextRandom(state);
        int32_t v = r % 4 == 0 ? edges[nextRandom(state) % std::size(edges)]
                  : r % 4 == 1 ? int32_t(nextRandom(state) << 8 ^ nextRandom(state))
                               : int32_t(nextRandom(state) & 0xFFFFF) - 0x80000;
        // The smallest int32 has no positive counterpart and negating it would overflow, so it
        // becomes the largest one instead.
        if (nonNegative)
            v = v < 0 ? (v == int32_t(0x80000000u) ? 0x7FFFFFFF : -v) : v;
        return v;
    };

    for (int trial = 0; trial < 400; ++trial)
    {
        SCOPED_TRACE("trial " + std::to_string(trial));
        CodebookDecoderContext start {};
        ASSERT_EQ(codebookDecoderInit(1, 48000, 8, &start), 0);
        // Stages count from 1 up to and including kCodebookStages; element 0 keeps what init gave
        // it. Init has to come first, since the values picked here replace its own.
        for (int j = 1; j <= kCodebookStages; ++j)
        {
            start.reflection[j] = pick(false);
            start.contribution[j] = pick(false);
            start.delayedBackward[j] = pick(false);
            start.energy[j] = pick(true);
            start.energyExponent[j] = int32_t(nextRandom(state) % 18);
        }
        start.prediction = pick(false);
        // A pick below 2515, zero included, is raised to 2515, so no trial starts from a smaller
        // step.
        start.step = std::max(pick(true), 2515);

        std::vector<uint8_t> block(kCodebookBlockBytes);
        for (auto& byte : block)
            byte = uint8_t(nextRandom(state));
        block[0] &= 1;

        std::vector<int32_t> out[2];
        // Both loops get their own copy of one start state. Index 0 is the default choice of
        // loops, index 1 the portable ones.
        CodebookDecoderContext context[2] = { start, start };
        for (int portable = 0; portable < 2; ++portable)
        {
            codecs::forcePortableCodeForTesting(portable == 1);
            resetCodebookDitherForTesting();
            out[portable].assign(block.size() * 2, 0);
            codebookDecoderDecode(out[portable].data(), block.data(), int(block.size()), &context[portable]);
        }
        // No fixture resets the switch here, and a failing ASSERT returns at once, so it is put
        // back before the comparisons.
        codecs::forcePortableCodeForTesting(false);
        ASSERT_EQ(out[0], out[1]);
        ASSERT_EQ(std::memcmp(&context[0], &context[1], sizeof(CodebookDecoderContext)), 0);
    }
}

// A whole recording read through the format's reader, in the blocks an export reads: the vector
// loops give the file the portable loops give, sample for sample.
TEST(CodecCodePathsRecordings, CodebookRecordingReadsTheSameWithEitherLoop)
{
    const auto recording = tessiv::test::makeCodebookRecording(60, 20, 29);
    const std::string path = tessiv::test::makeTestFolder("CodebookRecordingReadsTheSameWithEitherLoop")
                           + "/take.UQZ";
    tessiv::test::writeFile(path, recording.file);

    // Opens a new reader for each pass, so no decoder state carries over. If opening fails the
    // result is empty, which the length check below turns into a failure; two empty results would
    // otherwise compare equal.
    auto readAll = [&](bool portable)
    {
        codecs::forcePortableCodeForTesting(portable);
        resetCodebookDitherForTesting();
        quor::UQZEncoderAudioFormat format;
        std::unique_ptr<juce::AudioFormatReader> reader(
            format.createReaderFor(new juce::FileInputStream(juce::File(path)), true));
        std::vector<int> samples;
        if (reader == nullptr)
            return samples;
        samples.assign(size_t(reader->lengthInSamples), 0);
        constexpr int block = 65536;
        for (int64_t at = 0; at < reader->lengthInSamples; at += block)
        {
            int* channels[] = { samples.data() + at };
            EXPECT_TRUE(reader->read(channels, 1, at, int(std::min<int64_t>(block, reader->lengthInSamples - at)), false));
        }
        return samples;
    };
    const auto vector = readAll(false);
    const auto portable = readAll(true);
    codecs::forcePortableCodeForTesting(false);
    ASSERT_GE(vector.size(), size_t(59 * 20 * kCodebookBlockSamples)); // about five seconds
    EXPECT_EQ(vector, portable);
}

TEST_P(CodecCodePaths, AdpcmDecoderAgrees)
{
    const Stream& stream = streams()[GetParam()];
    constexpr size_t frames = 240;
    std::vector<uint8_t> payload(frames * kAdpcmFrameBytes);
    uint32_t state = 11;
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = stream.byte(i, nextRandom(state));
    // Sets the first byte of each frame: the top bit is on in frame 0 and off in all later ones,
    // whatever the stream gave. The other bytes stay as the stream made them.
    for (size_t f = 0; f < frames; ++f)
        payload[f * kAdpcmFrameBytes] = f == 0 ? 0x80 : uint8_t(nextRandom(state) & 0x7F);

    auto decode = [&](bool portable, std::vector<int32_t>& out)
    {
        // Set before init, so that init and decoding run under the same choice.
        codecs::forcePortableCodeForTesting(portable);
        auto context = std::make_unique<AdpcmDecoderContext>();
        AdpcmDecoderConfig config;
        EXPECT_EQ(adpcmDecoderInit(&config, context.get()), 0);
        out.assign(frames * kAdpcmFrameSamples, 0);
        EXPECT_EQ(adpcmDecoderDecode(out.data(), payload.data(), int(payload.size()), context.get()),
                  int(out.size()));
        return context;
    };
    std::vector<int32_t> vectorOut, portableOut;
    const auto vector = decode(false, vectorOut);
    const auto portable = decode(true, portableOut);
    EXPECT_EQ(vectorOut, portableOut);
    EXPECT_EQ(std::memcmp(vector.get(), portable.get(), sizeof(AdpcmDecoderContext)), 0);
}

// The transforms alone, at full scale, where their sums saturate.
TEST(CodecCodePathsTransforms, AgreeAtFullScale)
{
    struct Input
    {
        const char* name;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        int32_t (*value)(int index, uint32_t random);
    };
    // The random full-scale row repeats the draw's top byte in the lowest eight bits, so all 32
    // bits vary: 0x123456 becomes 0x12345612. The pairs row gives two smallest values, then two
    // largest, and so on.
    const Input inputs[] = {
        { "all largest", [](int, uint32_t) { return int32_t(0x7FFFFFFF); } },
        { "all smallest", [](int, uint32_t) { return int32_t(0x80000000u); } },
        { "alternating", [](int i, uint32_t) { return i % 2 ? int32_t(0x7FFFFFFF) : int32_t(0x80000000u); } },
        { "pairs", [](int i, uint32_t) { return (i / 2) % 2 ? int32_t(0x7FFFFFFF) : int32_t(0x80000000u); } },
        { "random full scale", [](int, uint32_t r) { return int32_t(r << 8 | r >> 16); } },
        { "random small", [](int, uint32_t r) { return int32_t(r & 0xFFFF) - 0x8000; } },
        { "impulse", [](int i, uint32_t) { return i == 0 ? int32_t(0x7FFFFFFF) : 0; } },
    };
    uint32_t state = 3;
    for (const auto& input : inputs)
    {
        SCOPED_TRACE(input.name);
        int32_t x[128];
        for (int i = 0; i < 128; ++i)
            x[i] = input.value(i, nextRandom(state));
        int32_t forward[2][128], inverse[2][128];
        for (int portable = 0; portable < 2; ++portable)
        {
            codecs::forcePortableCodeForTesting(portable == 1);
            adpcmForwardFft(x, forward[portable]);
            adpcmInverseFft(x, inverse[portable]); // the input read as a spectrum
        }
        codecs::forcePortableCodeForTesting(false);
        EXPECT_EQ(std::memcmp(forward[0], forward[1], sizeof(forward[0])), 0);
        EXPECT_EQ(std::memcmp(inverse[0], inverse[1], sizeof(inverse[0])), 0);
    }

    // Full-scale square waves at random frequencies and phases: their strongest bin exceeds the
    // input's peak, so the last steps of the forward transform saturate.
    for (int trial = 0; trial < 200; ++trial)
    {
        const int k = 1 + int(nextRandom(state) % 63);
        // The frequency is 1 to 63 whole cycles in 128 samples, below the limit of 64. The phase
        // runs from 0 to 999 * 0.00628 = 6.27, just short of a full turn.
        const double phase = (nextRandom(state) % 1000) * 0.00628;
        int32_t x[128];
        for (int n = 0; n < 128; ++n)
            x[n] = std::cos(2 * M_PI * k * n / 128 + phase) >= 0 ? int32_t(0x7FFFFFFF) : int32_t(0x80000000u);
        int32_t forward[2][128];
        for (int portable = 0; portable < 2; ++portable)
        {
            codecs::forcePortableCodeForTesting(portable == 1);
            adpcmForwardFft(x, forward[portable]);
        }
        codecs::forcePortableCodeForTesting(false);
        ASSERT_EQ(std::memcmp(forward[0], forward[1], sizeof(forward[0])), 0) << "square wave at " << k;
    }
}

} // namespace
