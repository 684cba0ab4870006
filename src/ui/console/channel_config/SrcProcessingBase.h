// What the processing tabs of the channel configuration share: the basic form (three knobs) and
// the advanced form (the chain), the processing row with its bypass switch, the "Advanced"
// toggle, and the reset of the bound channel to the console's preset 1.
//
// The tab edits the selected processing record (the hosted device's while
// `hostedDeviceSupported` and `channelOnHostedInput` both hold, else the channel's), which the
// engine's bridges mirror into the console; the rule is applied again at every link. Its
// `advanced` and the processing row's `processingOn` are linked to the record's
// dsp.advanced and dsp.processing (on while the channel is not bypassed).
//
// Switching the advanced form on sets the record's flag at once; switching it off only asks
// (`confirmDisableAdvanced` with true): the owner asks the user, and "Clear" comes back as
// `resetProcessing`, which writes preset 1 into the bound channel.
//
// The variants (the larger consoles' tab, the streaming console's tab) bind the channel, place
// the children and react to the channel, the mode and the buttons. Message thread only.
#pragma once

#include "console/Channel.h"
#include "console/FxPresets.h"
#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "session/ProcessingProperties.h"
#include "ui/console/channel_config/ChannelViews.h"
#include "ui/console/channel_config/ProcessingAdvancedControls.h"
#include "ui/console/channel_config/ProcessingBasicControls.h"
#include "ui/console/processing/ChannelProcessorType.h"
#include "ui/kit/DeviceConfigButton.h"
#include "videoconsole/model/PropertyLinks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SrcProcessingBase : public juce::Component, public juce::Button::Listener
{
public:
    enum SrcProcMode : int
    {
        Processing = 0,
        Effects = 1,
        Presets = 2
    };

    // The tab-shaped "Processing" button: drawn selected on the processing page, unless the
    // channel's source has no effects, when it is the only tab and never drawn selected.
    class ProcessingModeButton : public juce::Button
    {
    public:
        ProcessingModeButton(Property_Base<SrcProcMode>& mode, Property_Base<InputSourceType>& inputSource);
        ~ProcessingModeButton() override;
        void Refresh();
        void resized() override;
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        Property_Base<SrcProcMode>& mode;
        Property_Base<InputSourceType>& inputSource;
        juce::Label label;
        juce::Path shape;
        bool selected = false;
        bool single = false;

    private:
        std::vector<sigslot::scoped_connection> connections;
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ProcessingModeButton)
    };

    class EffectsModeButton : public juce::Button
    {
    public:
        explicit EffectsModeButton(Property_Base<SrcProcMode>& mode);
        ~EffectsModeButton() override;
        void resized() override;
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        Property_Base<SrcProcMode>& mode;
        juce::Label label;
        juce::Path shape;
        bool selected = false;

    private:
        sigslot::scoped_connection modeConnection;
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EffectsModeButton)
    };

    // "Presets", or a back arrow ("Back to processing") while the presets page shows.
    class PresetsToggleButton : public juce::Button
    {
    public:
        explicit PresetsToggleButton(Property_Base<SrcProcMode>& mode);
        ~PresetsToggleButton() override;
        void SetBackMode(bool on);
        void resized() override;
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        Property_Base<SrcProcMode>& mode;
        juce::Label label;
        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> iconBounds;
        bool backMode = false;

    private:
        sigslot::scoped_connection modeConnection;
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetsToggleButton)
    };

    // "Advanced" with a round indicator, green while the advanced form is on.
    class AdvancedToggleButton : public juce::Button // (a juce::SettableTooltipClient)
    {
    public:
        explicit AdvancedToggleButton(Property_Base<bool>& advanced);
        ~AdvancedToggleButton() override;
        void Update(bool advanced);
        void resized() override;
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        juce::Label label;
        juce::Colour indicatorColour { 0xff000000 };
        juce::Rectangle<int> indicatorBounds;

    private:
        sigslot::scoped_connection advancedConnection;
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AdvancedToggleButton)
    };

    // The processing row: "Processing" beside a round switch, green while processing is on and
    // red while the channel is bypassed. A click on the switch inverts `processingOn`.
    class ProcessingBypassButton : public juce::Component, public juce::Button::Listener
    {
    public:
        explicit ProcessingBypassButton(sigslot::signal_st<>& interaction);
        ~ProcessingBypassButton() override;
        void buttonClicked(juce::Button*) override;
        void mouseDown(const juce::MouseEvent&) override;
        void resized() override;

        Property_Base<bool> processingOn { false };
        sigslot::signal_st<>& interaction;
        juce::Label label;
        DeviceConfigButton toggle;

    private:
        void OnProcessingChanged(bool on);
        sigslot::scoped_connection processingConnection;
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ProcessingBypassButton)
    };

    class AddPresetButton : public juce::Button // (a juce::SettableTooltipClient)
    {
    public:
        AddPresetButton();
        ~AddPresetButton() override;
        void resized() override;
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> iconBounds;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AddPresetButton)
    };

    class GoToZOPPAButton : public juce::Button
    {
    public:
        GoToZOPPAButton();
        ~GoToZOPPAButton() override;
        void resized() override;
        void paintButton(juce::Graphics&, bool, bool) override {}

        juce::Label label;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GoToZOPPAButton)
    };

    SrcProcessingBase(SyncMultiClient& client, Property_Base<int>& channelIndex,
                      sigslot::signal_st<bool>& confirmDisableAdvanced, sigslot::signal_st<>& resetProcessing,
                      sigslot::signal_st<>& interaction, SvSyncTypes::FxPresets& fxPresets,
                      Property_Base<ChannelProcessorType>& processorType, Property_Base<BaseSessionInfo::UID>& currentDevice,
                      Property_Base<int>& hostedProductId, Property_Base<bool>& channelOnHostedInput,
                      Property_Base<InputSourceType>& inputSource, ProcessingProperties& channelSet,
                      ProcessingProperties& hostedSet, Property_Base<bool>& hostedDeviceSupported);
    ~SrcProcessingBase() override;

    void buttonClicked(juce::Button*) override = 0;
    virtual void OnChannelChanged(int index) = 0;
    virtual void OnModeChanged(SrcProcMode mode) = 0;
    virtual void SetProcessingEnabled(bool enabled);
    virtual void LinkProcessing();
    // The two forms swap as soon as the record's advanced flag changes.
    virtual void OnAdvancedChanged(bool advanced);

    void mouseDown(const juce::MouseEvent&) override;

    // Binds the channels through the panel's views from now on (a step then makes no views).
    virtual void ShareViews(ChannelViews* views) { sharedViews = views; }
    // The view of console channel i: the panel's for 0 to 8, the tab's own for the USB 2 input's
    // channel 9.
    std::shared_ptr<SvSyncTypes::Channel> ChannelView(int i);

    void UnlinkProcessing();
    // Writes the console's preset 1 into the bound channel (on `resetProcessing`).
    void ApplyDefaultPreset();
    ProcessingProperties& SelectedSet() const;
    // The current device's type: 1 large, 2 compact, 3 streaming console.
    int DeviceType() const { return currentDevice.get().type; }
    // The dialog keeps the tabs of every model alive side by side: only the current model's
    // writes presets or resets a channel.
    virtual bool IsCurrentModel() const { return true; }

    Property_Base<SrcProcMode> mode { Processing };
    Property_Base<bool> advanced { false };

    SyncMultiClient& client;
    Property_Base<int>& channelIndex;
    sigslot::signal_st<bool>& confirmDisableAdvanced;
    sigslot::signal_st<>& resetProcessing;
    sigslot::signal_st<>& interaction;
    SvSyncTypes::FxPresets& fxPresets;
    Property_Base<ChannelProcessorType>& processorType;
    Property_Base<BaseSessionInfo::UID>& currentDevice;
    Property_Base<int>& hostedProductId;
    Property_Base<bool>& channelOnHostedInput;
    Property_Base<InputSourceType>& inputSource;
    ProcessingProperties& channelSet;
    ProcessingProperties& hostedSet;
    Property_Base<bool>& hostedDeviceSupported;

    // The console channel the tab works on; empty until a variant binds one.
    std::shared_ptr<SvSyncTypes::Channel> channel;
    ChannelViews* sharedViews = nullptr;

    std::unique_ptr<ProcessingBypassButton> bypassButton;
    std::unique_ptr<ProcessingBasicControls> basicControls;
    std::unique_ptr<ProcessingAdvancedControls> advancedControls;
    std::unique_ptr<AdvancedToggleButton> advancedToggle;

protected:
    // The advanced switch of the tab on `set`: on at once, off only after the user confirms.
    void ToggleAdvanced(ProcessingProperties& set);

private:
    std::shared_ptr<SvSyncTypes::Channel> hostedChannelView;
    ConnectionList processingLinks;
    std::vector<sigslot::scoped_connection> baseConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SrcProcessingBase)
};
