// What the source setup tabs of every console share: the gain read-out with its steps, the pair
// button, the Trimora-and-pad button of a paired wireless transmitter, the wireless notice, and
// the binding to the configured channel and its source. The model tabs decide what is visible,
// which gain a step changes and within which limits.
//
// The wireless part is worked out from the console tree alone each time anything in it changes
// (RefreshWireless): the tab keeps no pairing state of its own. RADIO / radioPair is -1 while no
// pairing runs.
//
// Message thread only.
#pragma once

#include "console/Channel.h"
#include "console/ConsoleTypes.h"
#include "console/EngineViews.h"
#include "core/Property_Base.h"
#include "session/ChannelInputState.h"
#include "session/ProcessingProperties.h"
#include "ui/console/channel_config/ChannelViews.h"
#include "ui/kit/InputGainSetup.h"
#include "ui/kit/MultilineLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

namespace SvSyncTypes {
// CHANNEL [9], the channel of the device on the console's second USB port, kept bound while a
// source setup tab exists.
class Usb2HostedChannel : public Channel, public SyncPropertyBase<int>::Listener
{
public:
    explicit Usb2HostedChannel(SyncMultiClient& client) : Channel(client, 9) {}
    void valueChanged(SyncPropertyBase<int>&) override {}
};
} // namespace SvSyncTypes

class SourceSetupBase : public juce::Component,
                        public SyncPropertyBase<int>::Listener,
                        public SyncPropertyBase<bool>::Listener,
                        public SyncPropertyBase<InputSourceType>::Listener,
                        public SyncPropertyBase<InputModeType>::Listener,
                        public SyncPropertyBase<juce::String>::Listener,
                        public SyncPropertyBase<WirelessDevice::TrimoraMode>::Listener
{
public:
    // A button with a caption that fills it, on a rounded face with a two-stop gradient.
    class CaptionButton : public juce::Button
    {
    public:
        CaptionButton(float captionHeight);
        void SetText(const juce::String& text);
        void resized() override;
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        virtual juce::Colour TopColour(bool down) const = 0;
        virtual float BottomDarkening() const { return 0.4f; }
        juce::Label caption;
    };

    class PairDeviceButton : public CaptionButton
    {
    public:
        PairDeviceButton() : CaptionButton(18.5f) {}
        juce::Colour TopColour(bool down) const override;
    };

    class TrimoraAndPadButton : public CaptionButton
    {
    public:
        TrimoraAndPadButton() : CaptionButton(18.5f) {}
        juce::Colour TopColour(bool down) const override;
        juce::Colour background { 0xff2d2d2d };
    };

    class ConfigurePadsButton : public CaptionButton
    {
    public:
        ConfigurePadsButton() : CaptionButton(14.0f) {}
        juce::Colour TopColour(bool down) const override;
        float BottomDarkening() const override { return 0.2f; }
    };

    class OutputRoutButton : public CaptionButton
    {
    public:
        OutputRoutButton() : CaptionButton(18.5f) {}
        juce::Colour TopColour(bool down) const override;
    };

    SourceSetupBase(SyncMultiClient& client, SvSyncTypes::Radio& radio, sigslot::signal_st<>& interaction,
                    Property_Base<int>& channelIndex, Property_Base<InputSourceType>& inputSource,
                    Property_Base<InputModeType>& inputType, Property_Base<int>& hostedProductId,
                    Property_Base<juce::Colour>& channelColour, ProcessingProperties& channelSet,
                    ProcessingProperties& hostedSet, Property_Base<bool>& channelOnHostedInput,
                    Property_Base<bool>& hostedDeviceSupported, Property_Base<bool>& hostedLevelDisplay);
    ~SourceSetupBase() override;

    virtual void OnChannelChanged(int channelIndex);
    // The dialog keeps every model's tab alive beside the shown one: with `modelShown` set, a
    // tab whose model is not shown leaves a channel step until ModelShown() says it is.
    std::function<bool()> modelShown;
    // The tab's model is shown now: binds the channel a step went to while it was not.
    virtual void ModelShown();
    // Takes the channels' and sources' views from `views` (the dialog's, which outlives the tab)
    // rather than making its own for each channel.
    virtual void ShareViews(ChannelViews* views) { sharedViews = views; }
    virtual void UpdateGainDisplay() = 0;
    virtual void RefreshSourceState() = 0;
    virtual void UpdateVisibility() = 0;
    virtual void ChangeGain(int step) = 0;
    virtual void OnMicrophoneTypeChanged(int microphoneType) = 0;
    virtual void OnRadioPropertyChanged(const SyncPropertyBase<int>* property) = 0;
    virtual void RefreshWireless();
    virtual void CheckInputSource() = 0;
    // The console gave the bound channel another source: the source view moves to it and the tab
    // shows it as a channel step would. Returns whether the view moved.
    virtual bool FollowInputSource();

    void valueChanged(SyncPropertyBase<int>& p) override { OnRadioPropertyChanged(&p); }
    void valueChanged(SyncPropertyBase<InputSourceType>&) override;
    void valueChanged(SyncPropertyBase<bool>&) override { RefreshWireless(); }
    void valueChanged(SyncPropertyBase<InputModeType>&) override {}
    void valueChanged(SyncPropertyBase<juce::String>&) override { RefreshWireless(); }
    void valueChanged(SyncPropertyBase<WirelessDevice::TrimoraMode>&) override { RefreshWireless(); }

    void UpdateRadioListeners();
    // The transmitter slot that is connected and carries the source's serial number; null when
    // none does (or the serial number is empty).
    SvSyncTypes::RadioTransmitter* MatchedTransmitter() const;
    bool Wireless() const { return channelSet.microphoneType.get() == 11; }
    void EmitInteraction();

    void OnPairClicked();
    void OnTrimoraClicked();

    void mouseDown(const juce::MouseEvent&) override;
    void resized() override;

    SyncMultiClient& client;
    SvSyncTypes::Radio& radio;
    sigslot::signal_st<>& interaction;
    Property_Base<int>& channelIndex;
    ProcessingProperties& channelSet;
    ProcessingProperties& hostedSet;
    Property_Base<InputSourceType>& inputSource;
    Property_Base<InputModeType>& inputType;
    Property_Base<juce::Colour>& channelColour;
    Property_Base<bool>& channelOnHostedInput;
    Property_Base<bool>& hostedDeviceSupported;
    Property_Base<bool>& hostedLevelDisplay;
    Property_Base<int>& hostedProductId;

    std::unique_ptr<SvSyncTypes::Usb2HostedChannel> usb2HostedChannel;
    std::shared_ptr<SvSyncTypes::Channel> channelView;
    std::shared_ptr<ChannelInputState> inputSourceView;
    ChannelViews* sharedViews = nullptr;
    std::unique_ptr<PairDeviceButton> pairButton;
    std::unique_ptr<TrimoraAndPadButton> trimoraButton;
    int cachedSourceCode = -1;
    std::unique_ptr<InputGainSetup> gainReadout;
    juce::Rectangle<int> controlRow, upperArea, gainArea, displayArea;
    std::unique_ptr<MultilineLabel> wirelessNotice;
    bool showNotice = false, keepGain = false, showTrimora = false;

protected:
    // The three connections the model tabs keep their gain sources in.
    std::array<sigslot::scoped_connection, 3> gainSources;

private:
    void RemoveRadioListeners();
    bool IsModelShown() const { return ! modelShown || modelShown(); }

    bool bindWhenShown = false;
    // The source `inputSourceView` was made for (-1: none).
    int viewSource = -1;

    sigslot::scoped_connection channelConnection, decreaseConnection, increaseConnection, microphoneTypeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SourceSetupBase)
};
