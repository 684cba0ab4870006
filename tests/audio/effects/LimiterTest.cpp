#include "audio/effects/Limiter.h"

#include <ebur128.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

struct LimiterFixture
{
    explicit LimiterFixture(int channels, double rate = 48000.0)
    {
        limiter.sampleRate.set(rate);
        limiter.numChannels.set((std::uint64_t) channels);
        data.assign((size_t) channels, {});
    }

    // Processes `frames` (per channel) in blocks of `blockSize` and returns the output.
    std::vector<std::vector<float>> Run(std::vector<std::vector<float>> frames, int blockSize)
    {
        const int total = (int) frames[0].size();
        for (int start = 0; start < total; start += blockSize)
        {
            const int n = std::min(blockSize, total - start);
            std::vector<float*> ptrs;
            for (auto& ch : frames)
                ptrs.push_back(ch.data() + start);
            limiter.Process(ptrs.data(), (int) ptrs.size(), n);
        }
        return frames;
    }

    Limiter limiter;
    std::vector<std::vector<float>> data;
};

// The true peak (dB) of `channels` as a finer meter than the usual four-times one sees it:
// sixteen points per sample, each reconstructed from 64 samples around it (Blackman-windowed
// sinc, in double precision). Points are looked at only next to samples above -6 dBFS.
double finePeakDb(const std::vector<std::vector<float>>& channels)
{
    const double pi = juce::MathConstants<double>::pi;
    static const auto taps = [pi] {
        std::vector<double> t(15 * 64);
        for (int p = 1; p < 16; ++p)
            for (int j = 0; j < 64; ++j)
            {
                const double d = p / 16.0 + 31 - j, u = d / 33.0; // from sample i - 31 + j to the point
                t[(size_t) (p - 1) * 64 + (size_t) j] = std::sin(pi * d) / (pi * d)
                                                        * (0.42 + 0.5 * std::cos(pi * u) + 0.08 * std::cos(2.0 * pi * u));
            }
        return t;
    }();
    double peak = 0.0;
    for (const auto& x : channels)
    {
        const int n = (int) x.size();
        for (int i = 32; i + 33 < n; ++i)
        {
            peak = std::max(peak, (double) std::abs(x[(size_t) i]));
            if (std::max(std::abs(x[(size_t) i]), std::abs(x[(size_t) i + 1])) < 0.5f)
                continue;
            for (int p = 1; p < 16; ++p)
            {
                const double* c = taps.data() + (size_t) (p - 1) * 64;
                const float* s = x.data() + i - 31;
                double v = 0.0;
                for (int j = 0; j < 64; ++j)
                    v += c[j] * s[j];
                peak = std::max(peak, std::abs(v));
            }
        }
    }
    return 20.0 * std::log10(peak);
}

} // namespace

TEST(Limiter, DelaysByThirtyTwoSamplesAcrossBlocks)
{
    for (int blockSize : { 7, 32, 100 })
    {
        LimiterFixture f(1);
        std::vector<float> in(200, 0.0f);
        in[50] = 0.25f; // below −1 dBFS: passes at unit gain
        const auto out = f.Run({ in }, blockSize);
        for (int i = 0; i < 32; ++i)
            EXPECT_EQ(out[0][(size_t) i], 0.0f);
        EXPECT_FLOAT_EQ(out[0][82], 0.25f) << blockSize;
        EXPECT_EQ(out[0][50], 0.0f);
    }
}

TEST(Limiter, FullScaleImpulseGetsOneDecibelOfGainOnAllChannels)
{
    LimiterFixture f(2);
    std::vector<float> loud(100, 0.0f), quiet(100, 0.0f);
    loud[0] = 1.0f;
    quiet[0] = 0.5f;
    const auto out = f.Run({ quiet, loud }, 64);
    // The envelope jumped to the 1 dB overshoot and holds it until the impulse has left: it
    // leaves at the ceiling (and its small margin), not above it.
    const float gain = out[1][32];
    EXPECT_NEAR(20.0f * std::log10(gain), -1.0f - Limiter::ceilingMargin, 0.001f);
    EXPECT_FLOAT_EQ(out[0][32], 0.5f * gain);
}

TEST(Limiter, NothingLeavesAboveTheCeilingInTruePeak)
{
    // Peaky material far over the ceiling, measured after the limiter as a true-peak meter
    // (libebur128, four times oversampled) sees it, and as a finer meter does, which finds the
    // peaks that a four-times meter's short interpolator places too low.
    juce::Random random(3);
    const float pi = juce::MathConstants<float>::pi;
    struct Case
    {
        const char* what;
        std::function<float(int, int)> sample;
        // Also judged by the fine meter: material whose peaks are not made of content at the very
        // edge of the band, which the detector's interpolator, as a meter's, passes only in part.
        bool fine;
    };
    const Case cases[] = {
        { "noise bursts", [&](int, int i) { return ((i % 12000) < 2400 ? 3.0f : 0.05f) * (2.0f * random.nextFloat() - 1.0f); }, false },
        { "noise near the Nyquist frequency", [&](int, int i) { return ((i & 1) != 0 ? -2.0f : 2.0f) * random.nextFloat(); }, false },
        { "a quarter-rate tone with its peaks between the samples",
          [&](int, int i) { return 1.5f * std::sin(0.5f * pi * (float) (i % 4) + 0.25f * pi); }, true },
        { "clicks on one channel", [&](int c, int i) { return c == 1 && i % 1000 == 0 ? 4.0f : 0.1f * std::sin(0.01f * (float) i); }, true },
        { "pink noise swelling well over the ceiling", [&, pink = std::vector<float>(2 * 7, 0.0f)](int c, int i) mutable {
             // Paul Kellet's pink filter over white noise, with a slow swell.
             float* b = pink.data() + 7 * c;
             const float white = 2.0f * random.nextFloat() - 1.0f;
             b[0] = 0.99886f * b[0] + white * 0.0555179f;
             b[1] = 0.99332f * b[1] + white * 0.0750759f;
             b[2] = 0.96900f * b[2] + white * 0.1538520f;
             b[3] = 0.86650f * b[3] + white * 0.3104856f;
             b[4] = 0.55000f * b[4] + white * 0.5329522f;
             b[5] = -0.7616f * b[5] - white * 0.0168980f;
             const float value = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + white * 0.5362f;
             b[6] = white * 0.115926f;
             const float swell = 0.05f + 0.95f * 0.5f * (1.0f - std::cos(2.0f * pi * 0.7f * (float) i / 48000.0f));
             return 0.3f * swell * value;
         },
          true },
    };
    for (const auto& k : cases)
    {
        LimiterFixture f(2);
        const int n = 48000 * 10;
        std::vector<std::vector<float>> in(2, std::vector<float>((size_t) n));
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                in[(size_t) c][(size_t) i] = k.sample(c, i);
        const auto out = f.Run(in, 4096);

        auto* meter = ebur128_init(2, 48000, EBUR128_MODE_TRUE_PEAK);
        ASSERT_NE(meter, nullptr);
        std::vector<float> frames((size_t) n * 2);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 2; ++c)
                frames[(size_t) i * 2 + (size_t) c] = out[(size_t) c][(size_t) i];
        ebur128_add_frames_float(meter, frames.data(), (size_t) n);
        double peak = 0.0;
        for (unsigned c = 0; c < 2; ++c)
        {
            double p = 0.0;
            ebur128_true_peak(meter, c, &p);
            peak = std::max(peak, p);
        }
        ebur128_destroy(&meter);
        EXPECT_LE(20.0 * std::log10(peak), -1.0) << k.what;
        EXPECT_GT(20.0 * std::log10(peak), -3.0) << k.what; // limited, not crushed
        if (k.fine)
        {
            EXPECT_LE(finePeakDb(out), -1.0) << k.what;
        }
    }
}

TEST(Limiter, QuietSignalIsOnlyDelayed)
{
    LimiterFixture f(1);
    std::vector<float> in(4800);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = 0.5f * std::sin(0.05f * (float) i);
    const auto out = f.Run({ in }, 512);
    for (size_t i = 32; i < in.size(); ++i)
        ASSERT_FLOAT_EQ(out[0][i], in[i - 32]);
}

TEST(Limiter, DefaultsAndSetUp)
{
    Limiter l;
    EXPECT_EQ(l.lines.size(), 0u);
    l.numChannels.set(3);
    EXPECT_EQ(l.lines.size(), 3u);
    EXPECT_EQ(l.lines[0].size(), 64u);
    EXPECT_FLOAT_EQ(l.detectorGain.decibels, 0.0f);
    EXPECT_FLOAT_EQ(l.outputGain.decibels, 0.0f);
    EXPECT_EQ(l.attack.coefficient, 1.0f);
    EXPECT_FLOAT_EQ(l.release.step, 7.0f / 2400.0f);
    // The release keeps its 48000 Hz values at another rate.
    l.sampleRate.set(44100.0);
    EXPECT_FLOAT_EQ(l.release.step, 7.0f / 2400.0f);
    EXPECT_EQ(l.release.sampleRate, 44100.0f);
}

TEST(Limiter, SustainedOvershootIsHeldNearMinusOneDb)
{
    LimiterFixture f(1);
    std::vector<float> in(48000);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = 2.0f * std::sin(2.0f * juce::MathConstants<float>::pi * 1000.0f * (float) i / 48000.0f);
    const auto out = f.Run({ in }, 4096);
    float peak = 0.0f;
    for (size_t i = 4800; i < out[0].size(); ++i)
        peak = std::max(peak, std::abs(out[0][i]));
    EXPECT_LE(20.0f * std::log10(peak), -1.0f);
    EXPECT_GE(20.0f * std::log10(peak), -3.0f);
}
