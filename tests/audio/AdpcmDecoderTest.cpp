#include "audio/codecs/AdpcmDecoder.h"
#include "audio/codecs/FixedPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <vector>

namespace {

using namespace quor;

std::unique_ptr<AdpcmDecoderContext> makeDecoder(uint16_t major = 1, uint16_t minor = 0, int rate = 48000,
                                                 uint8_t mode = 4)
{
    auto context = std::make_unique<AdpcmDecoderContext>();
    AdpcmDecoderConfig config { major, minor, rate, mode };
    EXPECT_EQ(adpcmDecoderInit(&config, context.get()), 0);
    return context;
}

std::string captureStdout(const std::function<void()>& action)
{
    ::testing::internal::CaptureStdout();
    action();
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}

// The decoder says why it refused through adpcmDecoderError, and never on standard output.
TEST(AdpcmDecoder, SetUpRefusesBadArgumentsWithItsReason)
{
    struct Case
    {
        uint16_t major, minor;
        int rate;
        uint8_t mode;
        int result;
        const char* reason;
    };
    const Case cases[] = {
        { 1, 0, 48000, 4, 0, nullptr },
        { 1, 0, 44100, 3, 0, nullptr },
        { 2, 0, 48000, 4, 0, nullptr }, // either condition on the version is enough
        { 1, 7, 48000, 4, 0, nullptr },
        { 2, 1, 48000, 4, -1, "error - unsupported codec version!" },
        { 1, 0, 32000, 4, -1, "error - wrong config!" },
        { 1, 0, 48000, 5, -1, "error - wrong config!" },
    };
    for (const auto& c : cases)
    {
        auto context = std::make_unique<AdpcmDecoderContext>();
        AdpcmDecoderConfig config { c.major, c.minor, c.rate, c.mode };
        int result = 0;
        const auto text = captureStdout([&] { result = adpcmDecoderInit(&config, context.get()); });
        EXPECT_EQ(result, c.result) << c.major << "." << c.minor << " " << c.rate << " " << int(c.mode);
        EXPECT_EQ(text, "");
        EXPECT_STREQ(adpcmDecoderError(context.get()), c.reason);
        if (result == 0)
        {
            EXPECT_EQ(context->stepIndex, 128);
            EXPECT_EQ(context->synchronised, 0);
            EXPECT_EQ(context->prm.codeWidth, c.mode == 3 ? 3 : 4);
        }
    }
    AdpcmDecoderConfig config;
    EXPECT_EQ(captureStdout([&] { EXPECT_EQ(adpcmDecoderInit(&config, nullptr), -1); }), "");
    EXPECT_STREQ(adpcmDecoderError(nullptr), "error - no context pointer!");
    auto context = std::make_unique<AdpcmDecoderContext>();
    EXPECT_EQ(captureStdout([&] { EXPECT_EQ(adpcmDecoderInit(nullptr, context.get()), -1); }), "");
    EXPECT_STREQ(adpcmDecoderError(context.get()), "error - no config!");
    EXPECT_EQ(adpcmDecoderInit(&config, context.get()), 0);
    EXPECT_EQ(adpcmDecoderError(context.get()), nullptr) << "a set-up that succeeds clears the reason";
}

TEST(AdpcmDecoder, PayloadsMustBeWholeFrames)
{
    auto decoder = makeDecoder();
    std::vector<uint8_t> bytes(98, 0);
    std::vector<int32_t> out(200);
    for (const int n : { 0, 48, 50 })
    {
        int result = 0;
        const auto text = captureStdout([&] { result = adpcmDecoderDecode(out.data(), bytes.data(), n, decoder.get()); });
        EXPECT_EQ(result, -1) << n;
        EXPECT_EQ(text, "") << n << ": a library writes nothing to standard output";
        EXPECT_STREQ(adpcmDecoderError(decoder.get()), "error - unexpected nbytes!") << n;
    }
    // A whole frame still decodes after a refusal.
    EXPECT_EQ(adpcmDecoderDecode(out.data(), bytes.data(), 49, decoder.get()), 0);
    EXPECT_EQ(captureStdout([&] { EXPECT_EQ(adpcmDecoderDecode(out.data(), bytes.data(), 49, nullptr), -1); }), "");

    // A context never set up decodes nothing, and says so.
    auto unset = std::make_unique<AdpcmDecoderContext>();
    EXPECT_EQ(adpcmDecoderDecode(out.data(), bytes.data(), 49, unset.get()), -1);
    EXPECT_STREQ(adpcmDecoderError(unset.get()), "error - not set up!");
}

TEST(AdpcmDecoder, SynchronisesOnlyAtThePeriodStart)
{
    std::vector<int32_t> out(96 * 6);
    // Step indices only: no position, no samples.
    auto decoder = makeDecoder();
    std::vector<uint8_t> frames(49 * 3, 0x11);
    frames[0] = 5;
    frames[49] = 6;
    frames[98] = 7;
    EXPECT_EQ(adpcmDecoderDecode(out.data(), frames.data(), int(frames.size()), decoder.get()), 0);
    EXPECT_EQ(decoder->stepIndex, 7);
    EXPECT_EQ(decoder->synchronised, 0);

    // A position in the middle of the period: groups until the period wraps produce nothing.
    frames[0] = 0x80 | 12; // position 192
    EXPECT_EQ(adpcmDecoderDecode(out.data(), frames.data(), int(frames.size()), decoder.get()), 96 * 2);
    EXPECT_EQ(decoder->synchronised, 1);

    // 0x80 synchronises at the frame's first group.
    decoder = makeDecoder();
    frames[0] = 0x80;
    EXPECT_EQ(adpcmDecoderDecode(out.data(), frames.data(), 49, decoder.get()), 96);
}

TEST(AdpcmDecoder, CodesMapToSignedReconstructionLevels)
{
    struct Case
    {
        int code;
        int32_t residual; // at the initial step 21475
    };
    // B = -L[7 - c] * step for c <= 7, +L[c - 8] * step above.
    const Case cases[] = {
        { 0, -int32_t((int64_t(2147483647) * 21475) >> 31) },
        { 7, -int32_t((int64_t(9544372) * 21475) >> 31) },
        { 8, int32_t((int64_t(9544372) * 21475) >> 31) },
        { 15, int32_t((int64_t(2147483647) * 21475) >> 31) },
    };
    for (const auto& c : cases)
    {
        auto decoder = makeDecoder();
        const int32_t out = adpcmDecodeCode(decoder.get(), c.code);
        EXPECT_EQ(decoder->lastResidual, c.residual) << "code " << c.code;
        EXPECT_EQ(out, -c.residual) << "code " << c.code; // nothing to predict from yet
        EXPECT_GE(decoder->step, 21475);
    }
}

TEST(AdpcmDecoder, StepTableFollowsItsRuleAndPinnedRows)
{
    const int32_t* s = adpcm::stepTable();
    EXPECT_EQ(s[0], 21475);
    EXPECT_EQ(s[1], 23513);
    EXPECT_EQ(s[2], 25744);
    EXPECT_EQ(s[63], 6490002);
    EXPECT_EQ(s[64], 7105834);
    EXPECT_EQ(s[126], 1961370624);
    EXPECT_EQ(s[127], 2147483647);
    for (int i = 1; i < 128; ++i)
    {
        EXPECT_GT(s[i], s[i - 1]);
        EXPECT_NEAR(double(s[i]) / (2147483648.0 * std::pow(10.0, 5.0 * i / 127.0 - 5.0)), 1.0, 1e-4) << i;
    }
}

TEST(AdpcmPredictor, TableFunctionsAtTheirEdges)
{
    EXPECT_EQ(q31Reciprocal(0x40000000, 0x40000000), 0x7FFFFFFE);
    EXPECT_NEAR(double(q31Reciprocal(0x20000000, 0x40000000)), 0x3FFFFFFF, 0x2000);
    EXPECT_NEAR(double(q31Reciprocal(0x20000000, -0x40000000)), -0x3FFFFFFF, 0x2000);
    EXPECT_EQ(q31Log2(0, 6), int32_t(0x80000001));
    EXPECT_EQ(q31Log2(-5, 5), int32_t(0x80000001));
    EXPECT_EQ(q31InverseSqrt(0x40000000, 0), 0x7FFFFFFF); // exponent would go negative
    EXPECT_EQ(q31InverseSqrt(-1, 10), 0x7FFFFFFF);
    // log2 of one half at shift 6 is -1 in Q25 ... minus nothing for a normalised input.
    EXPECT_EQ(q31Log2(0x40000000, 6), -(1 << 25));
    // Zero divisor stays inside the table.
    q31Reciprocal(0x1000, 0);
}

TEST(AdpcmPredictor, NormCountsTheShiftsToTheTopOctave)
{
    struct Case
    {
        int32_t x;
        int shifts;
    };
    const Case cases[] = { { 0, 0 },           { 1, 30 },          { -1, 30 },         { 2, 29 },
                           { 0x3FFFFFFF, 1 },  { 0x40000000, 0 },  { 0x7FFFFFFF, 0 },  { -0x3FFFFFFF, 1 },
                           { -0x40000000, 0 }, { -0x40000001, 0 }, { INT32_MIN, 0 },   { 0x00010000, 14 } };
    for (const auto& c : cases)
    {
        EXPECT_EQ(fixed::norm(c.x), c.shifts) << c.x;
        if (c.x != 0)
        {
            // The normalised magnitude lies in [2^30, 2^31].
            const int64_t m = std::abs(int64_t(c.x)) << fixed::norm(c.x);
            EXPECT_GE(m, int64_t{ 1 } << 30) << c.x;
            EXPECT_LE(m, int64_t{ 1 } << 31) << c.x;
        }
    }
}

TEST(AdpcmPredictor, ForwardTransformMatchesAScaledDft)
{
    int32_t x[128];
    for (int n = 0; n < 128; ++n)
        x[n] = int32_t(4e8 * std::sin(2 * M_PI * 5 * n / 128.0) + 2e8 * std::cos(2 * M_PI * 17 * n / 128.0 + 0.3)
                       + 1e8 * ((n * 7919) % 13 - 6) / 6.0);
    int32_t z[128];
    adpcmForwardFft(x, z);
    for (int k = 0; k <= 64; ++k)
    {
        std::complex<double> sum = 0;
        for (int n = 0; n < 128; ++n)
            sum += double(x[n]) * std::polar(1.0, -2 * M_PI * k * n / 128.0);
        sum /= 128.0;
        if (k == 0)
            EXPECT_NEAR(z[0], sum.real(), 64);
        else if (k == 64)
            EXPECT_NEAR(z[1], sum.real(), 64);
        else
        {
            EXPECT_NEAR(z[2 * k], sum.real(), 64) << k;
            EXPECT_NEAR(z[2 * k + 1], sum.imag(), 64) << k;
        }
    }
    // The inverse undoes it up to the overall scale.
    int32_t back[128];
    adpcmInverseFft(z, back);
    for (int n = 0; n < 128; ++n)
        EXPECT_NEAR(double(back[n]), double(x[n]), 2000.0) << n;
}

TEST(AdpcmPredictor, SilenceGivesTheDefaultPredictorAndLeavesTheSpectrum)
{
    auto decoder = makeDecoder();
    decoder->framesReady = 1;
    decoder->spectrum[3] = 12345;
    for (auto& v : decoder->sets[1])
        v = 77;
    for (int i = 0; i < 288; ++i)
        decoder->history[1][i] = (i % 2 ? 2000 : -2000);
    EXPECT_EQ(adpcm_update_predictor(decoder->prm, *decoder, decoder->scratch), 0);
    EXPECT_EQ(decoder->sets[1][0], 0x1FFFFFFF);
    for (int i = 1; i < 40; ++i)
        EXPECT_EQ(decoder->sets[1][i], 0);
    EXPECT_EQ(decoder->spectrum[3], 12345);
    EXPECT_EQ(decoder->framesReady, 0);
    // Only a single completed period is analysed.
    decoder->framesReady = 2;
    EXPECT_EQ(adpcm_update_predictor(decoder->prm, *decoder, decoder->scratch), -1);
    EXPECT_EQ(decoder->framesReady, 2);
}

TEST(AdpcmPredictor, DesignWhitensAResonantSignal)
{
    // A strongly predictable signal (one sinusoid) must yield a predictor that predicts it.
    auto decoder = makeDecoder();
    decoder->framesReady = 1;
    std::vector<double> signal(288);
    for (int i = 0; i < 288; ++i)
    {
        signal[size_t(i)] = 0.3 * std::sin(2 * M_PI * 1000.0 * i / 48000.0);
        decoder->history[1][i] = int32_t(signal[size_t(i)] * 2147483648.0);
    }
    ASSERT_EQ(adpcm_update_predictor(decoder->prm, *decoder, decoder->scratch), 0);
    const int32_t* a = decoder->sets[1];
    // Coefficients 25..39 carry the taper: |a[39]| stays small.
    EXPECT_LT(std::abs(a[39]), 1 << 26);
    double error = 0, energy = 0;
    for (int n = 40; n < 288; ++n)
    {
        double prediction = 0;
        for (int i = 0; i < 40; ++i)
            prediction += double(a[i]) / double(1 << 29) * signal[size_t(n - 1 - i)];
        error += (signal[size_t(n)] - prediction) * (signal[size_t(n)] - prediction);
        energy += signal[size_t(n)] * signal[size_t(n)];
    }
    EXPECT_LT(error, energy * 0.1) << "prediction gain too low";
}

TEST(AdpcmDecoder, TheOneUnrepresentableProductWrapsWithItsMessage)
{
    int32_t result = 0;
    EXPECT_EQ(captureStdout([&] { result = fixed::mul(fixed::kMin, fixed::kMin); }),
              "CEVA dsp will wrap around!!!\n");
    EXPECT_EQ(result, fixed::kMin);
    EXPECT_EQ(captureStdout([&] { result = fixed::mul(fixed::kMin, fixed::kMax); }), "");
    EXPECT_EQ(result, -fixed::kMax);
}

} // namespace
