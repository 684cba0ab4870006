#include "audio/effects/Limiter.h"
#include "audio/effects/FxBase.h"

#include <algorithm>
#include <cmath>

namespace {

// The zeroth-order modified Bessel function of the first kind, for the Kaiser window.
double besselI0(double x)
{
    double sum = 1.0, term = 1.0;
    for (int k = 1; k < 50 && term > 1e-12 * sum; ++k)
    {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
    }
    return sum;
}

// Four points in one register (GCC's and clang's vector extension).
typedef float PointSums __attribute__((vector_size(16)));

// Four-times oversampling: a sinc interpolator over 32 samples with a Kaiser window (beta 9),
// the filter ffmpeg's resampler builds for its true-peak meter, split into the three phases
// between two samples (the fourth is the sample itself). Lane p of taps[i] weighs span[i], the
// sample j - 16 + i, for the point (p + 1) / 4 of a sample after sample j - 1; the fourth lane
// is 0, so that the three points are computed side by side.
struct Interpolator
{
    PointSums taps[Limiter::detectorSpan] = {};

    Interpolator()
    {
        constexpr double pi = juce::MathConstants<double>::pi, beta = 9.0;
        constexpr double half = Limiter::detectorSpan / 2;
        for (int p = 1; p < 4; ++p)
            for (int i = 0; i < Limiter::detectorSpan; ++i)
            {
                const double d = half - 1.0 + p / 4.0 - i; // from the sample to the point
                const double sinc = std::sin(pi * d) / (pi * d);
                const double r = d / half;
                const double kaiser = besselI0(beta * std::sqrt(std::max(0.0, 1.0 - r * r))) / besselI0(beta);
                taps[i][p - 1] = static_cast<float>(sinc * kaiser);
            }
    }
};

const Interpolator& interpolator()
{
    static const Interpolator instance;
    return instance;
}

} // namespace

float Limiter::TruePeakBefore(const float* span) noexcept
{
    static_assert(detectorSpan % 4 == 0);
    const auto& taps = interpolator().taps;
    // Four sums for each point, so that the additions of one do not wait for those of another.
    PointSums a = {}, b = {}, c = {}, d = {};
    for (int i = 0; i < detectorSpan; i += 4)
    {
        a += taps[i] * span[i];
        b += taps[i + 1] * span[i + 1];
        c += taps[i + 2] * span[i + 2];
        d += taps[i + 3] * span[i + 3];
    }
    const PointSums sums = (a + b) + (c + d);
    float peak = std::abs(span[detectorSpan - 1 - detectorDelay]);
    for (int p = 0; p < 3; ++p)
        peak = std::max(peak, std::abs(sums[p]));
    return peak;
}

Limiter::Limiter()
{
    paramsConnection = params.changed.connect([this](const Params& p) { SetParams(p); });
    rateConnection = sampleRate.changed.connect([this](double r) { SetSampleRate(r); });
    channelsConnection = numChannels.changed.connect([this](std::uint64_t c) { SetNumChannels(c); });
    SetParams(params.get());
    SetSampleRate(sampleRate.get());
    SetNumChannels(numChannels.get());
}

void Limiter::SetParams(const Params& p)
{
    attack.SetNormalised(p.attack);
    release.SetNormalised(p.release);
    detectorGain.SetNormalised(p.detectorGain);
    outputGain.SetNormalised(p.outputGain);
}

void Limiter::SetSampleRate(double rate)
{
    attack.SetSampleRate(static_cast<float>(rate));
    release.SetSampleRate(static_cast<float>(rate));
}

void Limiter::SetNumChannels(std::uint64_t count)
{
    while (!lines.empty())
        lines.pop_back();
    histories.clear();
    for (std::uint64_t i = 0; i < count; ++i)
    {
        lines.emplace_back(lineLength, 0.0f);
        histories.emplace_back(2 * lineLength, 0.0f);
    }
}

void Limiter::Process(float* const* channels, int numChannelsInBlock, int numSamples)
{
    const int c = std::min(numChannelsInBlock, static_cast<int>(lines.size()));
    const float detectorDb = detectorGain.decibels;
    const float outputDb = outputGain.decibels;
    const float a = attack.coefficient;
    const float s = release.smoothing;
    const float step = release.step;
    constexpr unsigned mask = lineLength - 1;

    unsigned w = writePosition;
    unsigned r = (w + lookAhead) & mask;

    for (int i = 0; i < numSamples; ++i)
    {
        // The loudest channel around the sample `detectorDelay` back, between the samples too.
        float peak = 0.0f;
        for (int ch = 0; ch < c; ++ch)
        {
            const float x = channels[ch][i];
            lines[(size_t) ch][w] = x;
            float* history = histories[(size_t) ch].data();
            history[w] = history[w + lineLength] = x;
            peak = std::max(peak, TruePeakBefore(history + ((w - (detectorSpan - 1)) & mask)));
        }

        const float level = levelToDecibels(peak);
        const float o = std::max(0.0f, level + detectorDb + 1.0f + ceilingMargin);

        if (o >= average)
            average = 0.9999f * average + 0.0001f * o;
        else
            average = 0.99995f * average + 0.00005f * o;

        // What the samples still near the output need: the release may not fall below it.
        held[heldPosition] = o;
        heldPosition = heldPosition + 1 == holdLength ? 0 : heldPosition + 1;
        float hold = 0.0f;
        for (float h : held)
            hold = std::max(hold, h);

        if (o >= envelope)
        {
            envelope = (1.0f - a) * envelope + a * o;
            releaseTarget = envelope;
        }
        else
        {
            envelope = (1.0f - s) * envelope + s * releaseTarget;
            releaseTarget = std::max(std::max(releaseTarget - step, average), hold);
        }

        const float g = std::pow(10.0f, (outputDb - envelope) / 20.0f);
        for (int ch = 0; ch < c; ++ch)
            channels[ch][i] = lines[(size_t) ch][r] * g;

        w = (w + 1) & mask;
        r = (r + 1) & mask;
    }
    writePosition = static_cast<std::uint8_t>(w);
}

LimiterPeakMeter::LimiterPeakMeter(int channels)
{
    for (int c = 0; c < channels; ++c)
        histories.emplace_back(2 * Limiter::lineLength, 0.0f);
}

void LimiterPeakMeter::AddInterleaved(const float* frames, int numFrames)
{
    constexpr unsigned mask = Limiter::lineLength - 1;
    const size_t channels = histories.size();
    unsigned w = position;
    for (int i = 0; i < numFrames; ++i)
    {
        for (size_t c = 0; c < channels; ++c)
        {
            const float x = frames[(size_t) i * channels + c];
            float* history = histories[c].data();
            history[w] = history[w + Limiter::lineLength] = x;
            peak = std::max(peak, Limiter::TruePeakBefore(history + ((w - (Limiter::detectorSpan - 1)) & mask)));
        }
        w = (w + 1) & mask;
    }
    position = w;
}

float LimiterPeakMeter::Finish()
{
    // The detector judges a stretch once it holds the samples after it: silence behind the
    // signal lets it judge the last ones.
    const std::vector<float> silence(histories.size() * Limiter::detectorDelay, 0.0f);
    AddInterleaved(silence.data(), Limiter::detectorDelay);
    return peak;
}
