// The voice disguise of an effect pad: on or off only, a large slide switch with two lamps.
// Switching it on switches the robot and the pitch shift of the pad off.
#pragma once

#include "ui/console/pads/PadEffectEditor.h"

// Shows one bool property of the selected pad's effects and toggles it on a click. The page holds
// the background, the drawings and their boxes, while the nested switch holds its own shapes and
// gradients. Both work these out in resized and reuse them for every paint. New values reach the
// switch through SetState.
class VoiceDisguiseInterface : public juce::Component,
                               public PadEffectEditor,
                               public juce::Button::Listener,
                               private SyncPropertyBase<bool>::Listener
{
public:
    VoiceDisguiseInterface(SyncMultiClient& treeClient, Property_Base<int>& selectedPad,
                           SvSyncTypes::SoundPads& soundPads);
    ~VoiceDisguiseInterface() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;

    class PowerSwitch : public juce::Button
    {
    public:
        PowerSwitch();
        void resized() override;
        void paintButton(juce::Graphics&, bool, bool) override;
        void SetState(bool on);

        juce::Label onLabel, offLabel;
        juce::Path topCap, bottomCap, slot, onLamp, offLamp;
        juce::Rectangle<int> body;
        juce::ColourGradient bodyGradient;
        juce::Array<juce::Colour> bodyColours;
        juce::Rectangle<float> knob;
        juce::ColourGradient knobGradient;
        juce::Array<juce::Colour> knobColours;
        // Read by resized to place the knob, so a change has to go through SetState, which lays
        // the switch out again.
        bool isOn = false;
    };

    juce::ColourGradient backgroundGradient;
    juce::Array<juce::Colour> backgroundColours;
    std::unique_ptr<juce::Drawable> dial, disguiseIcon, title;
    juce::Point<int> dialPosition, dialSize, disguiseIconPosition, disguiseIconSize, titlePosition, titleSize;
    PowerSwitch powerSwitch;

private:
    void listenToEffects() override;
    void stopListening() override;
    // Declaring this one hides the valueChanged overloads inherited from PadEffectEditor; the
    // using line makes them visible again.
    void valueChanged(SyncPropertyBase<bool>&) override;
    using PadEffectEditor::valueChanged;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VoiceDisguiseInterface)
};
