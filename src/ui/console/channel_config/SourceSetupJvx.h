// The source setup tab of the streaming console's channel configuration. The console has three
// channels: 0 the combo input (microphone or instrument), 1 the headset input, 2 the wireless
// receiver. The tab shows a large picture of what feeds the channel and the gain read-out, and
// per channel what applies:
//
//   channel 0   the phantom power switch (hidden for an instrument) and the instrument switch,
//               which writes the source's microphone type (on: 1 instrument, off: 3 condenser)
//               and follows it without writing back
//   channel 1   nothing more
//   channel 2   pairing, the transmitter's state (battery, signal, recording, mute) on the
//               picture and the Trimora-and-pad button; the gain while a transmitter is paired
//               and connected
//
// The gain steps stay within the source's limits: the headset's microphone gain 0 to 40, the
// receiver's -24 to 12, the combo input's microphone or instrument gain 0 to 76.
//
// RADIO / radioPair is -1 while no pairing runs, as the base reads it. Message thread only.
#pragma once

#include "console/Channel.h"
#include "console/ConsoleTypes.h"
#include "console/EngineViews.h"
#include "core/Property_Base.h"
#include "session/ChannelInputState.h"
#include "session/ProcessingProperties.h"
#include "transport/SyncMultiClient.h"
#include "ui/console/channel_config/SourceSetupBase.h"
#include "ui/console/channel_config/SourceSetupToggles.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class SourceSetupJvx : public SourceSetupBase
{
public:
    // What feeds the channel, drawn large: the instrument or microphone glyph, the headset, or
    // the paired transmitter's model with its battery, signal bars, record ring and mute badge.
    // The signal bars blink in steps of a quarter every 125 ms while the console pairs.
    class SourceIconDisplay : public juce::Component,
                              public juce::Timer,
                              public SyncPropertyBase<bool>::Listener,
                              public SyncPropertyBase<int>::Listener,
                              public SyncPropertyBase<juce::String>::Listener,
                              public SyncPropertyBase<WirelessMicrophoneType>::Listener
    {
    public:
        SourceIconDisplay(SyncMultiClient& client, SvSyncTypes::Radio& radio, Property_Base<int>& channelIndex,
                          Property_Base<int>& microphoneType, sigslot::signal_st<juce::Colour>& colourPicked,
                          Property_Base<juce::Colour>& channelColour);
        ~SourceIconDisplay() override;

        void OnChannelChanged(int channelIndex);
        // Set by the tab: whether its model is shown (a step is left until it is).
        std::function<bool()> modelShown;
        // Binds the channel a step went to while the model was not shown.
        void ModelShown();
        // Takes the channels' and sources' views from `views` (the dialog's) rather than making its own.
        void ShareViews(ChannelViews* views) { sharedViews = views; }
        void UpdateIcon();

        void timerCallback() override;
        void valueChanged(SyncPropertyBase<bool>&) override { UpdateIcon(); }
        void valueChanged(SyncPropertyBase<int>&) override;
        void valueChanged(SyncPropertyBase<juce::String>&) override { UpdateIcon(); }
        void valueChanged(SyncPropertyBase<WirelessMicrophoneType>&) override { UpdateIcon(); }
        void paint(juce::Graphics&) override;
        void resized() override;

        // The pictures of the signal strength, one to four bars (66 x 49, white).
        static std::unique_ptr<juce::Drawable> MakeSignalDrawing(int bars);
        // A red badge with a struck-through microphone (82 x 82).
        static std::unique_ptr<juce::Drawable> MakeMuteBadge();

        Property_Base<float> battery { 0.0f };
        Property_Base<bool> connected { false };
        Property_Base<bool> pairing { false };
        Property_Base<float> signal { 0.0f };
        Property_Base<bool> recording { false };
        Property_Base<bool> muted { false };

        SyncMultiClient& client;
        SvSyncTypes::Radio& radio;
        Property_Base<int>& channelIndex;
        Property_Base<int>& microphoneType;
        Property_Base<juce::Colour>& channelColour;

        std::shared_ptr<SvSyncTypes::Channel> channelView;
        std::shared_ptr<ChannelInputState> inputSourceView;
        ChannelViews* sharedViews = nullptr;

        std::unique_ptr<juce::Drawable> picture;
        juce::Rectangle<int> pictureBounds, signalBounds, recordDotBounds;
        juce::Path batteryOutline, batteryLevel;
        std::array<std::unique_ptr<juce::Drawable>, 4> signalDrawings;
        std::unique_ptr<juce::Drawable> muteIcon;
        const juce::Drawable* signalDrawing = nullptr;
        const juce::Drawable* overlay = nullptr;
        float overlayOpacity = 0.0f;
        int lastDeviceType = -1;
        // The channel the picture was made for.
        int shownChannel = -1;

    private:
        void ApplySignalRule();
        void ApplyOverlayRule();
        void StopListening();
        // Whether a pairing runs on the console.
        bool Pairing() const;

        bool bindWhenShown = false;

        std::vector<sigslot::scoped_connection> connections;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SourceIconDisplay)
    };

    SourceSetupJvx(SyncMultiClient& client, SvSyncTypes::Radio& radio, sigslot::signal_st<>& interaction,
                   Property_Base<int>& channelIndex, Property_Base<InputSourceType>& inputSource,
                   Property_Base<InputModeType>& inputType, Property_Base<int>& hostedProductId,
                   Property_Base<juce::Colour>& channelColour, sigslot::signal_st<juce::Colour>& colourPicked,
                   ProcessingProperties& channelSet, ProcessingProperties& hostedSet,
                   Property_Base<bool>& channelOnHostedInput, Property_Base<bool>& hostedDeviceSupported,
                   Property_Base<bool>& hostedLevelDisplay);
    ~SourceSetupJvx() override;

    // The gain a step of source `source` with input type `inputType` changes, and its limits;
    // `changes` is false when a step changes nothing.
    enum class GainField
    {
        microphone,
        instrument
    };
    struct GainRule
    {
        bool changes;
        GainField field;
        int lowest, highest;
    };
    static GainRule GainRuleFor(int source, int inputType);
    // The values of a gain field (its domain, console/ConsoleDomains.h), within `rule`'s limits
    // when the rule steps that field: what the read-out draws and a step writes.
    static Domain<int> GainDomainFor(GainField field, const GainRule& rule);

    void OnChannelChanged(int channelIndex) override;
    void ModelShown() override;
    void ShareViews(ChannelViews* views) override;
    void UpdateGainDisplay() override;
    void RefreshSourceState() override;
    void UpdateVisibility() override;
    void ChangeGain(int step) override;
    void OnMicrophoneTypeChanged(int microphoneType) override;
    void OnRadioPropertyChanged(const SyncPropertyBase<int>* property) override;
    void CheckInputSource() override;
    bool FollowInputSource() override;
    void valueChanged(SyncPropertyBase<InputModeType>&) override;
    using SourceSetupBase::valueChanged;

    void resized() override;

    std::unique_ptr<SourceIconDisplay> iconDisplay;
    std::unique_ptr<MicConfigToggle> phantomToggle;
    std::unique_ptr<InstToggle> instrumentToggle;

private:
    // Moves the instrument switch to the microphone type without writing the type back.
    void FollowMicrophoneType();

    sigslot::scoped_connection instrumentConnection, microphoneTypeConnection, inputTypeConnection;
    bool followingType = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SourceSetupJvx)
};
