// The four panels of the master processing editor: the compressor-limiter's knobs and its
// transfer curve, the output delay's knob with its ±100 ms buttons and the delay as large text.
// Each follows its MASTERCHANNEL properties through their listeners. A knob is set from the
// console without notification: only a user's gesture writes to the console, so a stored value
// between two steps is shown at its step and left as the console holds it.
#pragma once

#include "console/EngineViews.h"
#include "ui/kit/MasterProcessorLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class LevorixControls : public juce::Component, public SyncPropertyBase<float>::Listener
{
public:
    explicit LevorixControls(SvSyncTypes::MasterChannel<false>& masterChannel);
    ~LevorixControls() override;

    void SliderSetup(juce::Slider& knob, SvSyncEffects::ParameterProperty& property);
    // kind 0: a name label, 1: a value label.
    void LabelSetup(juce::Label& label, int kind, const juce::String& text);
    // Enabled and opaque while the processor is on; dimmed and deaf to the mouse while off.
    void SetActive(bool on);

    void resized() override;
    void valueChanged(SyncPropertyBase<float>& property) override;

    SvSyncTypes::MasterChannel<false>& channel;
    // Threshold, attack, release, gain.
    std::array<juce::Slider, 4> knobs;
    std::array<juce::Label, 4> names;
    std::array<juce::Label, 4> values;
    std::unique_ptr<MasterProcessorLookAndFeel> look;

private:
    std::array<SvSyncEffects::ParameterProperty*, 4> parameters() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LevorixControls)
};

class LevorixVisuals : public juce::Component, public SyncPropertyBase<float>::Listener
{
public:
    explicit LevorixVisuals(SvSyncTypes::MasterChannel<false>& masterChannel);
    ~LevorixVisuals() override;

    // The static curve for a threshold and a gain in dB, over a width x height display.
    static juce::Path curveFor(float thresholdDb, float gainDb, float width, float height);
    void UpdateCurve();
    void SetActive(bool on);

    void paint(juce::Graphics&) override;
    void resized() override;
    void valueChanged(SyncPropertyBase<float>& property) override;

    SvSyncTypes::MasterChannel<false>& channel;
    juce::Path curve;
    juce::Label deactivated;
    bool active = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LevorixVisuals)
};

// The delay's texts, from the stored (normalised) value.
struct DelayTexts
{
    static float secondsOf(float stored);
    // "12.5" or "1.050".
    static juce::String number(float seconds);
    // "milliseconds" below one second, else "seconds" (untranslated).
    static juce::String unit(float seconds);
    // The stored value after a ±100 ms step from `stored`.
    static float stepped(float stored, bool increase);
};

class OutDelayControls : public juce::Component, public SyncPropertyBase<float>::Listener
{
public:
    class IncrementDelay : public juce::Button
    {
    public:
        // 0 decreases, 1 increases.
        explicit IncrementDelay(int direction);
        void resized() override;
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        juce::Label label;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(IncrementDelay)
    };

    explicit OutDelayControls(SvSyncTypes::MasterChannel<false>& masterChannel);
    ~OutDelayControls() override;

    void SetActive(bool on);
    void resized() override;
    void valueChanged(SyncPropertyBase<float>& property) override;

    SyncProperty<bool>& delayOn;
    SvSyncEffects::ParameterProperty& delaySeconds;
    juce::Slider knob;
    juce::Label caption;
    std::unique_ptr<IncrementDelay> decreaseButton, increaseButton;
    std::unique_ptr<MasterProcessorLookAndFeel> look;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OutDelayControls)
};

class OutDelayVisuals : public juce::Component, public SyncPropertyBase<float>::Listener
{
public:
    explicit OutDelayVisuals(SvSyncTypes::MasterChannel<false>& masterChannel);
    ~OutDelayVisuals() override;

    void UpdateDescription();
    void SetActive(bool on);

    void resized() override;
    void valueChanged(SyncPropertyBase<float>& property) override;

    SvSyncEffects::ParameterProperty& delaySeconds;
    juce::Label unitLabel, valueLabel, offLabel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OutDelayVisuals)
};
