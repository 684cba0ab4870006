// The megaphone (distortion) of an effect pad: an intensity knob of ten steps and a round power
// button with a lamp, on the pad's voice-effect set.
#pragma once

#include "ui/console/pads/PadEffectEditor.h"
#include "ui/kit/MegaPhoneLookAndFeel.h"

// Declares the megaphone editor as one component that stands between its own controls and
// synchronised pad values. Gestures arrive through buttonClicked and sliderValueChanged, while
// changes of the values arrive through the private valueChanged overloads, one for bool and one
// for float. listenToEffects and stopListening override hooks of PadEffectEditor.
class MegaPhoneInterface : public juce::Component,
                           public PadEffectEditor,
                           public juce::Button::Listener,
                           public juce::Slider::Listener,
                           private SyncPropertyBase<bool>::Listener,
                           private SyncPropertyBase<float>::Listener
{
public:
    MegaPhoneInterface(SyncMultiClient& treeClient, Property_Base<int>& selectedPad, SvSyncTypes::SoundPads& soundPads);
    ~MegaPhoneInterface() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;
    void sliderValueChanged(juce::Slider*) override;

    class PowerButton : public juce::Button
    {
    public:
        PowerButton();
        void resized() override;
        void paintButton(juce::Graphics&, bool, bool down) override;
        void SetState(bool on);

        juce::Rectangle<float> circleArea, ledArea;
        bool isOn = false;
    };

    juce::Rectangle<int> knobColumn, artBounds, titleBounds;
    juce::Label intensityCaption, powerCaption;
    juce::Slider intensityKnob;
    juce::Path scaleDots[10];
    juce::Label scaleLabels[10];
    std::unique_ptr<juce::Drawable> megaphoneArt, title;
    juce::ColourGradient backgroundGradient;
    juce::Array<juce::Colour> backgroundColours;
    // Declared after intensityKnob, so it is destroyed first; a control that uses this look must
    // let go of it in the destructor body.
    MegaPhoneLookAndFeel megaphoneLook;
    PowerButton powerButton;

private:
    void listenToEffects() override;
    void stopListening() override;
    void valueChanged(SyncPropertyBase<bool>&) override;
    // Declaring valueChanged here hides the overloads inherited from PadEffectEditor; the
    // using-declaration below makes them visible again.
    void valueChanged(SyncPropertyBase<float>&) override;
    using PadEffectEditor::valueChanged;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MegaPhoneInterface)
};
