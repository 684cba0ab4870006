// The fade settings of a mixer pad in fade mode: while the pad is active on the console all
// channels fade out, and when it is released they fade back in to their faders' levels. The
// page sets the two fade times (0 to 3 seconds, dragged, wheeled or typed) and whether the
// host's microphone is left out of the fade. The model classes differ only in the exclude
// label's text, which their owner sets.
#pragma once

#include "console/SoundPads.h"
#include "core/Property_Base.h"
#include "ui/console/pads/DraggableValueLabel.h"
#include "ui/kit/DeviceConfigButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MixerFadePage : public juce::Component,
                      public juce::Button::Listener,
                      public juce::Label::Listener,
                      public SyncPropertyBase<bool>::Listener,
                      public SyncPropertyBase<float>::Listener
{
public:
    MixerFadePage(SvSyncTypes::SoundPads& pads, Property_Base<int>& selectedPad);
    ~MixerFadePage() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;
    void labelTextChanged(juce::Label*) override;
    // The exclude switch of the bound pad changed.
    void UpdateExcludeHost();
    // A fade time of the bound pad changed.
    void UpdateFadeTimes(SyncPropertyBase<float>& property);

    void SetPad(int index);
    // A fade time dragged or wheeled.
    void OnFadeOutLabelChanged(float seconds);
    void OnFadeInLabelChanged(float seconds);

    juce::Label excludeLabel;
    std::shared_ptr<SvSyncTypes::Pad> pad;
    juce::String helpText;
    juce::Rectangle<int> helpArea;
    juce::Label fadeOutTitle, fadeInTitle, fadeOutUnit, fadeInUnit;
    std::unique_ptr<DraggableValueLabel> fadeOutValue, fadeInValue;
    juce::Path fadeOutBox, fadeInBox;
    std::unique_ptr<juce::Drawable> fadeOutIcon, fadeInIcon;
    juce::Rectangle<int> fadeOutIconBounds { 0, 0, 52, 28 }, fadeInIconBounds { 0, 0, 52, 28 };
    std::unique_ptr<DeviceConfigButton> excludeButton;
    const float minimumSeconds = 0.0f, maximumSeconds = 3.0f;

private:
    void valueChanged(SyncPropertyBase<bool>&) override;
    void valueChanged(SyncPropertyBase<float>&) override;
    void DisconnectPad();
    void TypedTime(DraggableValueLabel& label, SyncPropertyBase<float>& property);

    SvSyncTypes::SoundPads& soundPads;
    sigslot::scoped_connection fadeOutConnection, fadeInConnection, padConnection;
    // True while the numbers take the bound pad's times (no gesture: nothing is written).
    bool showingPad = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MixerFadePage)
};

class MixerFadePageBravixTamlo : public MixerFadePage
{
public:
    using MixerFadePage::MixerFadePage;
};

class MixerFadePageVocalo : public MixerFadePage
{
public:
    using MixerFadePage::MixerFadePage;
};
