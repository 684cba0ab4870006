// A look-ahead peak limiter over all channels of a block: the audio is delayed by `lookAhead`
// samples and one common gain keeps the loudest channel near −1 dBFS.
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

    Limiter();

    void SetParams(const Params& p);
    void SetSampleRate(double rate);
    void SetNumChannels(std::uint64_t count);

    // Limits `numSamples` frames of `channels` in place; each output sample is the input of
    // `lookAhead` samples earlier. Channels beyond the delay lines are left as they are.
    void Process(float* const* channels, int numChannels, int numSamples);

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

private:
    sigslot::scoped_connection paramsConnection, rateConnection, channelsConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Limiter)
};
