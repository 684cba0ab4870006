// The reverb editor: level, low-cut, high-cut and room-size knobs, a vertical power switch and
// the room's name. ReverbControls is the editor on whatever reverb group it is attached to;
// ReverbInterface attaches it to the selected effect pad's set, ChannelReverb to a channel's.
#pragma once

#include "ui/console/pads/PadEffectEditor.h"
#include "ui/kit/ReverbLookAndFeel.h"

class ReverbControls : public juce::Component,
                       public juce::Button::Listener,
                       public juce::Slider::Listener,
                       private SyncPropertyBase<bool>::Listener,
                       private SyncPropertyBase<float>::Listener
{
public:
    // The knobs' descriptions: "Level", then the low cut's, the high cut's and the size knob's.
    explicit ReverbControls(const juce::StringArray& knobDescriptions);
    ~ReverbControls() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;
    void sliderValueChanged(juce::Slider*) override;

    // The room model's name at a size-knob step (0 "SMALL ROOM" to 4 "LARGE HALL"), translated;
    // empty for any other step.
    static juce::String roomName(int step);

    // A black slot with a white lever in its upper half while on, its lower half while off.
    class PowerSwitch : public juce::Button
    {
    public:
        PowerSwitch();
        void resized() override;
        void paintButton(juce::Graphics&, bool, bool) override;
        void SetState(bool on);

        juce::Rectangle<float> thumb;
        bool isOn = false;
    };

    juce::Label levelCaption, levelMinLabel, levelMaxLabel, lowCutCaption, lowCutMinLabel, lowCutMaxLabel,
        highCutCaption, highCutMinLabel, highCutMaxLabel, switchOnLabel, switchOffLabel, roomNameLabel;
    juce::Label sizeMarks[5];
    juce::Slider levelKnob, lowCutKnob, highCutKnob, sizeModelKnob;
    juce::Rectangle<int> frameBounds, roomNameBounds;
    juce::Path levelStem, levelArmA, levelArmB, lowCutStem, lowCutArmA, lowCutArmB, highCutStem, highCutArmA,
        highCutArmB, sizeTick;
    juce::Point<int> levelCentre, lowCutCentre, highCutCentre, sizeCentre;
    PowerSwitch powerSwitch;
    ReverbLookAndFeel smallLook { 0 }, levelLook { 1 }, sizeLook { 2 };
    std::unique_ptr<juce::Drawable> title;
    juce::Point<int> titlePosition, titleSize { 84, 13 };
    juce::Path outline;
    const int smallKnobSize = 57, levelKnobSize = 76, sizeKnobSize = 102;

    // The reverb group the controls edit, or nullptr: then they move but write nothing.
    SvSyncEffects::Reverb<false>* group = nullptr;

protected:
    void attach(SvSyncEffects::Reverb<false>& reverb);
    void detach();

private:
    void valueChanged(SyncPropertyBase<bool>&) override;
    void valueChanged(SyncPropertyBase<float>&) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ReverbControls)
};

// The reverb of the selected effect pad.
class ReverbInterface : public ReverbControls, public PadEffectEditor
{
public:
    ReverbInterface(SyncMultiClient& treeClient, Property_Base<int>& selectedPad, SvSyncTypes::SoundPads& soundPads);
    ~ReverbInterface() override;

private:
    void listenToEffects() override { attach(effects->reverb); }
    void stopListening() override { detach(); }
};
