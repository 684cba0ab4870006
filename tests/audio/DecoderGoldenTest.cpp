// Pins the decoders' output for fixed pseudo-random streams, so that speed work on the fixed-point
// code cannot change a single sample unnoticed. The values were taken from the implementation
// that the other decoder tests check (and that the first, unoptimised version gave as well); a
// deliberate change of the arithmetic updates them.
#include "audio/codecs/AdpcmDecoder.h"
#include "audio/codecs/CodebookDecoder.h"
#include "audio/codecs/CpuFeatures.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

uint64_t fnv1a(const std::vector<int32_t>& samples)
{
    uint64_t h = 1469598103934665603ull;
    for (const int32_t s : samples)
        for (int b = 0; b < 4; ++b)
        {
            h ^= uint8_t(uint32_t(s) >> (8 * b));
            h *= 1099511628211ull;
        }
    return h;
}

std::vector<uint8_t> randomBytes(size_t n, uint32_t seed)
{
    std::vector<uint8_t> v(n);
    for (auto& b : v)
    {
        seed = seed * 1664525u + 1013904223u;
        b = uint8_t(seed >> 24);
    }
    return v;
}

// Runs the decoders once with the processor's vector loops and once with the portable ones; both
// must give the pinned output.
class DecoderGolden : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override { quor::codecs::forcePortableCodeForTesting(GetParam()); }
    void TearDown() override { quor::codecs::forcePortableCodeForTesting(false); }
};

INSTANTIATE_TEST_SUITE_P(CodePaths, DecoderGolden, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Portable" : "Native"; });

TEST_P(DecoderGolden, Adpcm)
{
    struct Case
    {
        uint32_t seed;
        uint8_t mask; // limits the codes, giving quieter or louder signals
        uint64_t expected;
    };
    const Case cases[] = { { 1, 0xFF, 14306343964389610735ull },
                           { 2, 0x33, 13084065525597545931ull },
                           { 3, 0x77, 7787475033485029775ull } };
    for (const auto& c : cases)
    {
        auto context = std::make_unique<quor::AdpcmDecoderContext>();
        quor::AdpcmDecoderConfig config;
        ASSERT_EQ(quor::adpcmDecoderInit(&config, context.get()), 0);
        auto bytes = randomBytes(49 * 300, c.seed);
        for (size_t f = 0; f < 300; ++f)
        {
            for (size_t i = 1; i < 49; ++i)
                bytes[f * 49 + i] &= c.mask;
            bytes[f * 49] = f == 0 ? 0x80 : uint8_t(bytes[f * 49] & 0x7F);
        }
        std::vector<int32_t> out(300 * 96);
        ASSERT_EQ(quor::adpcmDecoderDecode(out.data(), bytes.data(), int(bytes.size()), context.get()), 300 * 96);
        EXPECT_EQ(fnv1a(out), c.expected) << "seed " << c.seed;
    }
}

TEST_P(DecoderGolden, Codebook)
{
    struct Case
    {
        uint32_t seed;
        uint64_t expected;
    };
    const Case cases[] = { { 1, 16890712854255588163ull }, { 2, 18082666143396060352ull } };
    for (const auto& c : cases)
    {
        quor::resetCodebookDitherForTesting();
        quor::CodebookDecoderContext context {};
        ASSERT_EQ(quor::codebookDecoderInit(1, 48000, 8, &context), 0);
        auto bytes = randomBytes(105 * 200, c.seed);
        for (size_t b = 0; b < 200; ++b)
            bytes[b * 105] &= 1;
        std::vector<int32_t> out(bytes.size() * 2);
        const int n = quor::codebookDecoderDecode(out.data(), bytes.data(), int(bytes.size()), &context);
        ASSERT_EQ(n, 204 * 200);
        out.resize(size_t(n));
        EXPECT_EQ(fnv1a(out), c.expected) << "seed " << c.seed;
    }
}

} // namespace
