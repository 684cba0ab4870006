#include "audio/effects/Limiter.h"
#include "audio/effects/FxBase.h"

#include <algorithm>
#include <cmath>

namespace {

// Four-times oversampling as the true-peak meter of ITU-R BS.1770 does it: a 49-tap sinc
// interpolator with a Hann window, split into the three phases between two samples (the fourth
// is the sample itself). coefficients[p][i] weighs span[i] for the point (p + 1) / 4 of a sample
// after sample j - 1.
struct Interpolator
{
    float coefficients[3][Limiter::detectorSpan] = {};

    Interpolator()
    {
        constexpr int taps = 49, factor = 4, centre = 24;
        for (int p = 1; p < factor; ++p)
        {
            double c[Limiter::detectorSpan] = {};
            for (int k = p; k < taps; k += factor)
            {
                const double x = double(k - centre) / factor;
                const double sinc = x == 0.0 ? 1.0 : std::sin(juce::MathConstants<double>::pi * x)
                                                         / (juce::MathConstants<double>::pi * x);
                const double hann = 0.5 * (1.0 - std::cos(2.0 * juce::MathConstants<double>::pi * k / (taps - 1)));
                // Tap k meets the sample (k - p) / 4 before the newest one of the span.
                const int index = Limiter::detectorSpan - 1 - (k - p) / factor;
                c[index] = sinc * hann;
            }
            for (int i = 0; i < Limiter::detectorSpan; ++i)
                coefficients[p - 1][i] = static_cast<float>(c[i]);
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
    const auto& c = interpolator().coefficients;
    float peak = std::abs(span[detectorSpan - 1 - detectorDelay]);
    for (int p = 0; p < 3; ++p)
    {
        float v = 0.0f;
        for (int i = 0; i < detectorSpan; ++i)
            v += c[p][i] * span[i];
        peak = std::max(peak, std::abs(v));
    }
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
