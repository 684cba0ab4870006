// The echo editor: level, delay and decay knobs, low- and high-cut filter knobs and a lever power
// switch. EchoControls is the editor on whatever echo group it is attached to; EchoInterface
// attaches it to the selected effect pad's set, the channel echo (ChannelEcho) to a channel's.
#pragma once

#include "ui/console/pads/PadEffectEditor.h"
#include "ui/kit/EchoLookAndFeel.h"
#include "ui/kit/ReverbLookAndFeel.h"

class EchoControls : public juce::Component,
                     public juce::Button::Listener,
                     public juce::Slider::Listener,
                     private SyncPropertyBase<bool>::Listener,
                     private SyncPropertyBase<float>::Listener
{
public:
    // The filter knobs are described "<name> Filter" when `filterWord`.
    explicit EchoControls(bool filterWord);
    ~EchoControls() override;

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

    // The echo group the controls edit, or nullptr: then they move but write nothing.
    SvSyncEffects::Echo<false>* group = nullptr;

protected:
    // Listens to `echo` and shows its values; detach() leaves it.
    void attach(SvSyncEffects::Echo<false>& echo);
    void detach();

private:
    void valueChanged(SyncPropertyBase<bool>&) override;
    void valueChanged(SyncPropertyBase<float>&) override;

    // The knob's property in the group, or nullptr.
    SyncPropertyBase<float>* propertyOf(juce::Slider&) const;
    juce::Slider* knobOf(SyncPropertyBase<float>&);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EchoControls)
};

// The echo of the selected effect pad.
class EchoInterface : public EchoControls, public PadEffectEditor
{
public:
    EchoInterface(SyncMultiClient& treeClient, Property_Base<int>& selectedPad, SvSyncTypes::SoundPads& soundPads);
    ~EchoInterface() override;

private:
    void listenToEffects() override { attach(effects->echo); }
    void stopListening() override { detach(); }
};
