// The echo of an effect pad: level, delay and decay knobs, low- and high-cut filter knobs and a
// lever power switch, on the pad's voice-effect set.
#pragma once

#include "ui/console/pads/PadEffectEditor.h"
#include "ui/kit/EchoLookAndFeel.h"
#include "ui/kit/ReverbLookAndFeel.h"

class EchoInterface : public PadEffectEditor,
                      public juce::Button::Listener,
                      public juce::Slider::Listener,
                      private SyncPropertyBase<bool>::Listener,
                      private SyncPropertyBase<float>::Listener
{
public:
    EchoInterface(SyncMultiClient& treeClient, Property_Base<int>& selectedPad, SvSyncTypes::SoundPads& soundPads);
    ~EchoInterface() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;
    void sliderValueChanged(juce::Slider*) override;

    // The lever: "ON" above, "OFF" below, the lever up while on.
    class PowerSwitch : public juce::Button
    {
    public:
        PowerSwitch();
        void resized() override;
        void paintButton(juce::Graphics&, bool, bool) override;
        void SetState(bool on);

        juce::Rectangle<int> bandArea, leverUpArea, leverDownArea;
        std::unique_ptr<juce::Drawable> lever, base;
        juce::Label onLabel, offLabel;
        bool isOn = false;
    };

    juce::Rectangle<int> headerBounds, bodyBounds, titleBounds;
    juce::Rectangle<int> lowCutMinDot, lowCutMaxDot, highCutMinDot, highCutMaxDot;
    juce::ColourGradient bodyGradient, headerGradient;
    juce::Array<juce::Colour> bodyColours, headerColours;
    std::unique_ptr<juce::Drawable> title;
    PowerSwitch powerSwitch;
    juce::Slider lowCutKnob, highCutKnob, levelKnob, delayKnob, decayKnob;
    juce::Label levelCaption, delayCaption, decayCaption, lowCutCaption, highCutCaption;
    juce::Label lowCutMinLabel, lowCutMaxLabel, highCutMinLabel, highCutMaxLabel;
    EchoLookAndFeel echoLook;
    ReverbLookAndFeel filterLook { 0 };

private:
    void listenToEffects() override;
    void stopListening() override;
    void valueChanged(SyncPropertyBase<bool>&) override;
    void valueChanged(SyncPropertyBase<float>&) override;
    using PadEffectEditor::valueChanged;

    // The knob's property in the bound set, or nullptr.
    SyncPropertyBase<float>* propertyOf(juce::Slider&) const;
    juce::Slider* knobOf(SyncPropertyBase<float>&);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EchoInterface)
};
