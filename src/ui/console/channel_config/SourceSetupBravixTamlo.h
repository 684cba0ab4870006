// The source setup tab of the large (Bravix) and compact (Tamlo) consoles: for the configured
// channel it shows the controls that fit its input source and nothing else. A microphone on a
// combo input gets the phantom power and phase switches and the microphone selector; a computer
// stream, Bluetooth or a virtual source gets an icon with instructions; the pad sounds get an
// overview of the pads and a way to the pad page; the console's own outputs a way to their
// routing; the device on the second USB port its card, its gain range and, for two devices, a
// pad switch. The gain read-out steps whichever gain the source uses, within its limits.
//
// Source 2 is a combo input on the large console and the headset input on the compact one.
#pragma once

#include "console/BravixUIMode.h"
#include "ui/console/channel_config/ChanPadsDisplay.h"
#include "ui/console/channel_config/DigitalSourceDisplay.h"
#include "ui/console/channel_config/MicSelector.h"
#include "ui/console/channel_config/SourceSetupBase.h"
#include "ui/console/channel_config/SourceSetupToggles.h"
#include "ui/console/config/ConfigTypes.h"
#include "ui/console/config/MixType.h"

#include <utility>

class SourceSetupBravixTamloShared : public SourceSetupBase, public juce::Button::Listener
{
public:
    // The gain field a step of source `source`, input type `inputType`, changes on the console of
    // the given model, and its limits: which record (true = the hosted record), which field.
    enum class GainField
    {
        microphone,
        instrument,
        digital
    };
    struct GainRule
    {
        bool hosted;
        GainField field;
        int lowest, highest;
    };
    static GainRule GainRuleFor(bool largeConsole, int source, int inputType, bool hostedKnown);
    // The values of a gain field (its domain, console/ConsoleDomains.h), within `rule`'s limits
    // when the rule steps that field: what the read-out draws and a step writes.
    static Domain<int> GainDomainFor(GainField field, const GainRule& rule);

    SourceSetupBravixTamloShared(SyncMultiClient& client, SvSyncTypes::Radio& radio, sigslot::signal_st<>& interaction,
                                 Property_Base<int>& channelIndex, Property_Base<InputSourceType>& inputSource,
                                 Property_Base<InputModeType>& inputType, Property_Base<int>& hostedProductId,
                                 Property_Base<juce::Colour>& channelColour, Property_Base<bool>& channelOnHostedInput,
                                 sigslot::signal_st<juce::Colour>& colourPicked, BravixNetworkData& network,
                                 sigslot::signal_st<bool>& dialogVisible, Property_Base<BravixUIMode>& uiMode,
                                 Property_Base<ConfigTabType>& configTab, Property_Base<ConfigButtonType>& configButton,
                                 Property_Base<MixType>& mix, const juce::String& productName,
                                 ProcessingProperties& channelSet, ProcessingProperties& hostedSet,
                                 Property_Base<bool>& hostedDeviceSupported, Property_Base<bool>& hostedLevelDisplay,
                                 Property_Base<bool>& hostedDeviceHasPad);
    ~SourceSetupBravixTamloShared() override;

    void OnChannelChanged(int channelIndex) override;
    void ShareViews(ChannelViews* views) override;
    void UpdateGainDisplay() override;
    void RefreshSourceState() override;
    void UpdateVisibility() override;
    void ChangeGain(int step) override;
    void OnMicrophoneTypeChanged(int microphoneType) override;
    void OnRadioPropertyChanged(const SyncPropertyBase<int>* property) override;
    void CheckInputSource() override;
    bool FollowInputSource() override;
    virtual void HideColourSelector();
    virtual void UpdateChain();

    void buttonClicked(juce::Button*) override;
    void resized() override;

    void ForwardColour(juce::Colour c);
    // The colour of the source the tab's channel has now, as the console tree holds it. Right
    // after a channel step `channelColour` still holds the last channel's source colour: the
    // engine follows only once the console's selection has followed the dialog.
    juce::Colour ShownSourceColour();
    void DisconnectGainSources();
    bool HostedKnown() const { return channelOnHostedInput.get() && hostedDeviceSupported.get(); }
    bool IsLargeConsole() const { return largeConsole; }
    // The record whose gains the read-out shows and steps.
    ProcessingProperties& GainRecord() { return HostedKnown() ? hostedSet : channelSet; }

    void OnConfigurePadsClicked();
    void OnOutputRoutingClicked();

    sigslot::signal_st<juce::Colour>& colourPicked;
    Property_Base<bool>& hostedDeviceHasPad;
    sigslot::signal_st<bool>& dialogVisible;
    Property_Base<BravixUIMode>& uiMode;
    Property_Base<ConfigTabType>& configTab;
    Property_Base<ConfigButtonType>& configButton;
    Property_Base<MixType>& mix;
    std::unique_ptr<MicConfigToggle> phantomToggle, phaseToggle, padToggle;
    std::unique_ptr<MicSelector> micSelector;
    std::unique_ptr<DigitalSourceDisplay> bluetoothDisplay, usb1MainDisplay, usb1ChatDisplay, gameDisplay, musicDisplay,
        virtualADisplay, virtualBDisplay;
    std::unique_ptr<USB2SourceDisplay> usb2Display;
    std::unique_ptr<ChanPadsDisplay> padsDisplay;
    std::unique_ptr<ConfigurePadsButton> configurePadsButton;
    std::unique_ptr<OutputRoutButton> outputRoutingButton;
    bool comboSource = false, micModelSelected = false, wirelessMic = false, soundsSource = false,
         bluetoothSource = false;

protected:
    // Sets the pads display (and adds it hidden, reporting its presses to the tab).
    void SetPadsDisplay(std::unique_ptr<ChanPadsDisplay> display);
    void ListenToPresses(juce::Component& c);
    const bool largeConsole;

private:
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SourceSetupBravixTamloShared)
};

class SourceSetupBravix : public SourceSetupBravixTamloShared
{
public:
    SourceSetupBravix(SyncMultiClient& client, SvSyncTypes::Radio& radio, sigslot::signal_st<>& interaction,
                      Property_Base<int>& channelIndex, Property_Base<InputSourceType>& inputSource,
                      Property_Base<InputModeType>& inputType, Property_Base<int>& hostedProductId,
                      Property_Base<juce::Colour>& channelColour, Property_Base<bool>& channelOnHostedInput,
                      sigslot::signal_st<juce::Colour>& colourPicked, BravixNetworkData& network,
                      sigslot::signal_st<bool>& dialogVisible, Property_Base<BravixUIMode>& uiMode,
                      Property_Base<ConfigTabType>& configTab, Property_Base<ConfigButtonType>& configButton,
                      Property_Base<MixType>& mix, const juce::String& productName, ProcessingProperties& channelSet,
                      ProcessingProperties& hostedSet, Property_Base<bool>& hostedDeviceSupported,
                      Property_Base<bool>& hostedLevelDisplay, Property_Base<bool>& hostedDeviceHasPad,
                      SyncArray::Indexed<SvSyncTypes::Pad>& pads, SyncPropertyBase<int>& selectedBank);

    void UpdateVisibility() override;
};

class SourceSetupTamlo : public SourceSetupBravixTamloShared
{
public:
    SourceSetupTamlo(SyncMultiClient& client, SvSyncTypes::Radio& radio, sigslot::signal_st<>& interaction,
                     Property_Base<int>& channelIndex, Property_Base<InputSourceType>& inputSource,
                     Property_Base<InputModeType>& inputType, Property_Base<int>& hostedProductId,
                     Property_Base<juce::Colour>& channelColour, Property_Base<bool>& channelOnHostedInput,
                     sigslot::signal_st<juce::Colour>& colourPicked, BravixNetworkData& network,
                     sigslot::signal_st<bool>& dialogVisible, Property_Base<BravixUIMode>& uiMode,
                     Property_Base<ConfigTabType>& configTab, Property_Base<ConfigButtonType>& configButton,
                     Property_Base<MixType>& mix, const juce::String& productName, ProcessingProperties& channelSet,
                     ProcessingProperties& hostedSet, Property_Base<bool>& hostedDeviceSupported,
                     Property_Base<bool>& hostedLevelDisplay, Property_Base<bool>& hostedDeviceHasPad,
                     SyncArray::Indexed<SvSyncTypes::Pad>& pads, SyncPropertyBase<int>& selectedBank);
    ~SourceSetupTamlo() override;

    void UpdateVisibility() override;
    void resized() override;

    std::unique_ptr<DigitalSourceDisplay> headsetDisplay;
};
