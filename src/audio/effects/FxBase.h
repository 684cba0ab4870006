// The base of the effects an export can run: a JUCE audio processor with one "Bypass" parameter
// and a click-free crossfade between the dry and the processed signal.
#pragma once

#include "core/Property_Base.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>

// The sample rate every effect's smoothing refers to; the effect prepared last sets it.
extern Property_Base<double> effectSampleRate;

// Level detectors treat a linear peak below this (−100 dB) as −100 dB.
inline constexpr float minimumLevel = 1.0e-5f;

// 20 × log10 of a linear level, with the −100 dB floor below `minimumLevel`.
inline float levelToDecibels(float linear) noexcept
{
    return linear < minimumLevel ? -100.0f : 20.0f * std::log10(linear);
}

// A normalised (0 … 1) parameter whose changes reach `onChange`.
class FxParameter : public juce::AudioProcessorParameter
{
public:
    explicit FxParameter(juce::String parameterName, std::function<void(float)> changeHandler = {});

    float getValue() const override { return value; }
    void setValue(float newValue) override;
    float getDefaultValue() const override { return 0.0f; }
    juce::String getName(int maximumStringLength) const override;
    juce::String getLabel() const override { return {}; }
    float getValueForText(const juce::String&) const override { return 0.0f; }

    const juce::String name;
    std::function<void(float)> onChange;

private:
    float value = 0.0f;
};

// Cuts `text` to at most `maximumLength` whole characters; nothing for a length of 0 or less.
juce::String truncateParameterName(const juce::String& text, int maximumLength);

// Moves a gain towards `target` with a one-pole smoother whose coefficients the owner computes.
class DezipperControlBase
{
public:
    explicit DezipperControlBase(Property_Base<double>& rateSource, float initial = 1.0f);
    virtual ~DezipperControlBase() = default;

    virtual void ProcessMono(const float* in, float* out, unsigned n);
    virtual void ProcessStereo(const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                               unsigned n);

    // {alpha, 1 − alpha}, read and written as one value.
    void SetCoefficients(float alpha, float beta) noexcept;
    std::pair<float, float> GetCoefficients() const noexcept;

    Property_Base<double>& sampleRate;
    Property_Base<int> stepCount { 1 };
    Property_Base<float> target;
    float current;

private:
    std::atomic<std::uint64_t> coefficients { 0 };

    JUCE_DECLARE_NON_COPYABLE(DezipperControlBase)
};

class FxDezipperControl final : public DezipperControlBase
{
public:
    using DezipperControlBase::DezipperControlBase;
};

// The bypass state and the crossfade that makes bypass changes click-free.
class Bypassable
{
public:
    enum BypassMode : int
    {
        switched = 1, // a bypass change has been made since construction
        initial = 2
    };

    Bypassable();
    virtual ~Bypassable() = default;

    virtual void SetBypassMode(BypassMode mode);
    virtual void UpdateBypass();

    Property_Base<bool> bypass { true };
    Property_Base<bool> secondaryBypass { false };
    // The dry amount: 1 = bypassed, 0 = fully processed.
    FxDezipperControl crossfade;
    double smoothingTime = 0.02;
    Property_Base<BypassMode> bypassMode { initial };
    std::atomic<int> activeBypassMode { initial };

private:
    sigslot::scoped_connection bypassConnection, secondaryConnection, modeConnection;

    JUCE_DECLARE_NON_COPYABLE(Bypassable)
};

class FxBase : public juce::AudioProcessor, public Bypassable
{
public:
    explicit FxBase(const juce::String& effectName);
    ~FxBase() override;

    const juce::String getName() const override { return name; }
    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    juce::AudioProcessorParameter* getBypassParameter() const override;

    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}

    void getStateInformation(juce::MemoryBlock&) override {}
    void setStateInformation(const void*, int) override {}

    virtual void Process(juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& output);
    virtual void SetSampleRate(double rate);
    virtual void SetBlockSize(std::int64_t size);

    std::function<void()> meterInputFn, meterOutputFn, meterGainReductionFn;
    const juce::String name;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FxBase)
};
