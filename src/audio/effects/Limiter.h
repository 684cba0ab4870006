// A look-ahead peak limiter over all channels of a block: the audio is delayed by `lookAhead`
// samples and one common gain keeps the loudest channel under −1 dBFS, between the samples too.
//
// The detector looks at the signal four times oversampled, as a true-peak meter does, but
// reconstructs each point from 32 samples around it (a Kaiser-windowed sinc), not from the 12 of
// a BS.1770 meter's interpolator: that short interpolator places the peaks of material rich in
// high frequencies (noise, sweeps) up to a few dB too low, and meters with longer filters
// (ffmpeg's resampler) find them. The gain a peak needs is held until the peak and the samples
// around it have left the limiter; only then does the release begin. So no sample, and no point
// between the samples, leaves above the ceiling (less `ceilingMargin`).
#pragma once

#include "core/Property_Base.h"
#include "audio/effects/ParameterValues.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

class Limiter
{
public:
    // Normalised (0 … 1) settings.
    struct Params
    {
        float detectorGain = 0.5f; // −12 … +12 dB
        float outputGain = 1.0f;   // −20 … 0 dB
        float attack = 0.0f;       // as the compressor's attack
        float release = 0.0f;      // as the compressor's release

        bool operator==(const Params&) const = default;
    };

    static constexpr int lookAhead = 32;
    static constexpr int lineLength = 64;
    // The detector judges the stretch before sample j once it holds sample j + detectorDelay;
    // its gain reaches the output lookAhead - detectorDelay = 17 samples before sample j, as
    // far as the reconstruction of that stretch reaches back.
    static constexpr int detectorDelay = 15;
    // How many detections the held level covers: from a peak's detection until the samples the
    // reconstruction of its neighbourhood depends on have left.
    static constexpr int holdLength = 48;
    // Peaks are held this far under -1 dBFS: a meter looks at other points between the samples
    // than the detector's quarters (ffmpeg's at 44.1 kHz, for instance), and the gain's steps
    // reshape the waveform between the samples a little.
    static constexpr float ceilingMargin = 0.7f;

    Limiter();

    void SetParams(const Params& p);
    void SetSampleRate(double rate);
    void SetNumChannels(std::uint64_t count);

    // Limits `numSamples` frames of `channels` in place; each output sample is the input of
    // `lookAhead` samples earlier. Channels beyond the delay lines are left as they are.
    void Process(float* const* channels, int numChannels, int numSamples);

    // The largest magnitude of the reconstructed signal at sample j and the three quarter-sample
    // points before it: `span` holds the `detectorSpan` samples j - 16 … j + detectorDelay, oldest
    // first.
    static constexpr int detectorSpan = detectorDelay + 17;
    static float TruePeakBefore(const float* span) noexcept;

    Property_Base<Params> params;
    Property_Base<double> sampleRate { 0.0 };
    Property_Base<std::uint64_t> numChannels { 0 };

    DecibelValue detectorGain { 0.5f, -12.0f, 24.0f, 0.0f, 1.0f };
    AttackValue attack { 48000.0f, 1.0f, 0.0f };
    ReleaseValue release { 1, 48000.0f };
    DecibelValue outputGain { 1.0f, -20.0f, 20.0f, 0.0f, 1.0f };
    float envelope = 0.0f;
    float average = 0.0f;
    float releaseTarget = 0.0f;
    std::uint8_t writePosition = 0;
    std::vector<std::vector<float>> lines;
    // The overshoot (dB) of the last `holdLength` detections, and the detector's history of each
    // channel (each sample kept twice, so that any span of it is contiguous).
    float held[holdLength] = {};
    int heldPosition = 0;
    std::vector<std::vector<float>> histories;

private:
    sigslot::scoped_connection paramsConnection, rateConnection, channelsConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Limiter)
};

// The largest level the limiter's detector finds in a signal fed to it block by block: what a
// limiter would act on, measured without one.
class LimiterPeakMeter
{
public:
    explicit LimiterPeakMeter(int channels);

    // `numFrames` frames of interleaved samples, as many channels as the meter was made for.
    void AddInterleaved(const float* frames, int numFrames);
    // The peak (linear) of everything added, its last samples included.
    float Finish();

private:
    std::vector<std::vector<float>> histories; // as the limiter's
    unsigned position = 0;
    float peak = 0.0f;
};
