// The pitch shift of an effect pad: coarse and fine knobs that both set the shift in semitones,
// its value in large type and a slide power switch, on the pad's voice-effect set.
#pragma once

#include "ui/console/pads/PadEffectEditor.h"
#include "ui/kit/PitchShiftLookAndFeel.h"

class PitchShiftInterface : public juce::Component,
                            public PadEffectEditor,
                            public juce::Button::Listener,
                            public juce::Slider::Listener,
                            private SyncPropertyBase<bool>::Listener,
                            private SyncPropertyBase<float>::Listener
{
public:
    PitchShiftInterface(SyncMultiClient& treeClient, Property_Base<int>& selectedPad, SvSyncTypes::SoundPads& soundPads);
    ~PitchShiftInterface() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;
    void sliderValueChanged(juce::Slider*) override;

    // The shift as shown: one decimal, "+" before a value that is not negative ("+7.0", "-3.5").
    static juce::String semitonesText(float semitones);

    class PowerSwitch : public juce::Button
    {
    public:
        PowerSwitch();
        void resized() override;
        void paintButton(juce::Graphics&, bool, bool) override;
        void SetState(bool on);

        juce::Rectangle<float> track, thumb;
        juce::Label onLabel, offLabel;
        bool isOn = false;
    };

    std::unique_ptr<juce::Drawable> title;
    juce::Rectangle<int> titleBounds, titleBand, coarseCaptionPanel, fineCaptionPanel, valuePanel;
    juce::Label coarseCaption, fineCaption, semitonesCaption, valueDisplay;
    juce::Slider coarseKnob, fineKnob;
    PowerSwitch powerSwitch;
    PitchShiftLookAndFeel pitchLook;

private:
    void listenToEffects() override;
    void stopListening() override;
    void valueChanged(SyncPropertyBase<bool>&) override;
    void valueChanged(SyncPropertyBase<float>&) override;
    using PadEffectEditor::valueChanged;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PitchShiftInterface)
};
