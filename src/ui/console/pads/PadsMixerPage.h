// The page of a mixer pad: which mixer action the pad performs when pressed on the console
// (censor, trash talk, fade in/out, back channel or ducking, chosen on the mode selector), whether
// it acts while held or toggles, and the chosen action's settings on the page below the selector.
// Ducking's depth is console-wide, not the pad's. The settings host builds the model's class once
// per console; the streaming console has neither trash talk nor back channel.
#pragma once

#include "console/PadAssigner.h"
#include "console/SoundPads.h"
#include "core/Property_Base.h"
#include "session/Session.h"
#include "transport/SyncMultiClient.h"
#include "ui/console/pads/BackChannelPage.h"
#include "ui/console/pads/CensorPage.h"
#include "ui/console/pads/DraggableValueLabel.h"
#include "ui/console/pads/MixModeSelector.h"
#include "ui/console/pads/MixerFadePage.h"
#include "ui/console/pads/TriggerModeButton.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class FilePlayer;

class PadsMixerPage : public juce::Component,
                      public juce::Button::Listener,
                      public juce::Label::Listener,
                      public SyncPropertyBase<SvSyncTypes::Pad::MixerMode>::Listener,
                      public SyncPropertyBase<SvSyncTypes::Pad::TriggerMode>::Listener,
                      public SyncPropertyBase<float>::Listener
{
public:
    static constexpr float minimumDepth = -12.0f, maximumDepth = 0.0f;

    PadsMixerPage(SvSyncTypes::SoundPads& pads, Property_Base<int>& selectedPad, juce::AudioFormatManager& formats,
                  Session& devices, Property_Base<BaseSessionInfo::UID>& currentDevice, PadAssigner& assigner,
                  Property_Base<int>& importPadIndex, FilePlayer& player, sigslot::signal_st<>& stopPreview,
                  SyncMultiClient& client, juce::String duckingHelp);
    ~PadsMixerPage() override;

    // Shows what the bound pad's mode asks for.
    virtual void UpdateMixerMode();
    void buttonClicked(juce::Button*) override;
    void labelTextChanged(juce::Label*) override;
    void UpdateTriggerMode();

    void paint(juce::Graphics&) override;
    void resized() override;

    void SetPad(int index);
    // The depth dragged or wheeled.
    void OnDepthLabelChanged(float depth);

    // The host builds the back-channel page of the large and compact consoles and hands it over
    // (an earlier one is deleted); it is added visible.
    void SetBackChannelPage(std::unique_ptr<BackChannelPage> page);

    std::shared_ptr<SvSyncTypes::Pad> pad;
    std::unique_ptr<MixModeSelectorBase> modeSelector;
    std::unique_ptr<BackChannelPage> backChannelPage;
    std::unique_ptr<MixerFadePage> fadePage;
    const juce::String duckingHelp;
    bool trashTalk = false;
    std::unique_ptr<CensorPage> censorPage;
    const juce::String trashTalkHelp;
    bool ducking = false;
    juce::Rectangle<int> helpArea;
    // DUCKER / duckerDepth: the console's ducking depth in dB, -12 to 0, for every pad.
    std::unique_ptr<SyncProperty<float>> duckerDepth;
    juce::Label depthTitle, depthUnit;
    std::unique_ptr<DraggableValueLabel> depthValue;
    juce::Path depthBox;
    std::unique_ptr<TriggerModeButton> momentaryButton, latchingButton;

protected:
    // Mode tiles of the model; the page listens to their clicks.
    void AddTile(int mode);

    SvSyncTypes::SoundPads& soundPads;
    Property_Base<int>& selectedPad;

private:
    void valueChanged(SyncPropertyBase<SvSyncTypes::Pad::MixerMode>&) override;
    void valueChanged(SyncPropertyBase<SvSyncTypes::Pad::TriggerMode>&) override;
    void valueChanged(SyncPropertyBase<float>&) override;
    void DisconnectPad();

    sigslot::scoped_connection padConnection, depthConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PadsMixerPage)
};

#define TESSIV_MIXER_PAGE_ARGS                                                                                        \
    SvSyncTypes::SoundPads &pads, Property_Base<int> &selectedPad, juce::AudioFormatManager &formats,                 \
        Session &devices, Property_Base<BaseSessionInfo::UID> &currentDevice, PadAssigner &assigner,                  \
        Property_Base<int> &importPadIndex, FilePlayer &player, sigslot::signal_st<> &stopPreview,                    \
        SyncMultiClient &client

// The large and compact consoles: five tiles in a scrolling strip that glides to the pad's mode,
// and the fade page with "Exclude Host".
class PadsMixerPageBravixTamlo : public PadsMixerPage
{
public:
    explicit PadsMixerPageBravixTamlo(TESSIV_MIXER_PAGE_ARGS, platform::Clock& clock = platform::systemClock());

    void UpdateMixerMode() override;
};

class PadsMixerPageBravix : public PadsMixerPageBravixTamlo
{
public:
    using PadsMixerPageBravixTamlo::PadsMixerPageBravixTamlo;
};

class PadsMixerPageTamlo : public PadsMixerPageBravixTamlo
{
public:
    using PadsMixerPageBravixTamlo::PadsMixerPageBravixTamlo;
};

// The streaming console: three fixed tiles (censor, fade, ducking) and "Exclude Microphone".
class PadsMixerPageVocalo : public PadsMixerPage
{
public:
    explicit PadsMixerPageVocalo(TESSIV_MIXER_PAGE_ARGS);
};

#undef TESSIV_MIXER_PAGE_ARGS
