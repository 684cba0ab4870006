// The robot voice of an effect pad: the voice chosen by a three-step knob or by the three robot
// buttons around it, and a lever power switch. Switching the robot on switches the voice
// disguise and the pitch shift of the pad off.
#pragma once

#include "ui/console/pads/PadEffectEditor.h"
#include "ui/kit/RobotLookAndFeel.h"

class RobotInterface : public juce::Component,
                       public PadEffectEditor,
                       public juce::Button::Listener,
                       public juce::Slider::Listener,
                       private SyncPropertyBase<bool>::Listener,
                       private SyncPropertyBase<float>::Listener
{
public:
    RobotInterface(SyncMultiClient& treeClient, Property_Base<int>& selectedPad, SvSyncTypes::SoundPads& soundPads);
    ~RobotInterface() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;
    void sliderValueChanged(juce::Slider*) override;

    // The voice that `robotMix` holds: 0 for 0, 1 for exactly 1/3 (as stored), else 2.
    static int voiceOf(float robotMix);

    // One robot voice (0 little, 1 medium, 2 big): lit while the pad's robotMix is its voice.
    class RobotTypeButton : public juce::Button, private SyncPropertyBase<float>::Listener
    {
    public:
        RobotTypeButton(SyncMultiClient& treeClient, int type);
        ~RobotTypeButton() override;

        void BindToPad(int padIndex);
        void resized() override;
        void paintButton(juce::Graphics&, bool, bool) override;

        std::shared_ptr<SvSyncEffects::EffectsParameters<false>> effects;
        SyncMultiClient& treeClient;
        bool isSelected = false;
        std::unique_ptr<juce::Drawable> icon;
        const int type;
        juce::Rectangle<int> iconBounds;

    private:
        void valueChanged(SyncPropertyBase<float>&) override;
    };

    // The lever with an "I" bar above it and an "O" ring below.
    class PowerSwitch : public juce::Button
    {
    public:
        PowerSwitch();
        void paintButton(juce::Graphics&, bool, bool) override;
        void SetState(bool on);

        std::unique_ptr<juce::Drawable> bar, ring, lever, base;
        bool isOn = false;
    };

    juce::Path barShape, separatorTop, separatorBottom, markDot;
    juce::Point<int> knobCentre;
    juce::Slider typeKnob;
    RobotLookAndFeel robotLook;
    RobotTypeButton littleButton, mediumButton, bigButton;
    juce::Point<int> titlePosition, titleSize { 114, 20 };
    std::unique_ptr<juce::Drawable> title;
    juce::Rectangle<int> switchBounds;
    PowerSwitch powerSwitch;

private:
    void listenToEffects() override;
    void stopListening() override;
    void valueChanged(SyncPropertyBase<bool>&) override;
    void valueChanged(SyncPropertyBase<float>&) override;
    using PadEffectEditor::valueChanged;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RobotInterface)
};
