// The processing tab of the large and compact consoles' channel configuration: three pages,
// "Processing" (the knobs or the chain, the processing row, "Advanced"), "Effects" (echo and
// reverb, with the link to the pads page) and the presets, with "Add preset" saving the bound
// channel's processing under a new name and index.
//
// The tab binds CHANNEL [channelIndex], or CHANNEL [9] while that channel's input is the USB 2
// input and the device hosted there is supported, and binds again whenever the channel, its
// source, the hosted flag or the hosted product id changes. A channel on a source without
// effects (the digital sources) has no "Effects" tab; one on the sounds source disables the
// whole tab. A hosted device limits the toggles (and the processing row) by its product id.
// Message thread only.
#pragma once

#include "console/BravixUIMode.h"
#include "ui/console/channel_config/EffectsBasicControls.h"
#include "ui/console/channel_config/PresetSelector.h"
#include "ui/console/channel_config/SrcProcessingBase.h"
#include "ui/console/processing/ChannelFXTypes.h"

#include <array>
#include <functional>

// The "Overwrite" and "Cancel" actions of the preset overwrite prompt.
using OverwriteActions = std::array<std::function<void()>, 2>;

class SrcProcessingBravixTamloShared : public SrcProcessingBase
{
public:
    SrcProcessingBravixTamloShared(SyncMultiClient& client, Property_Base<int>& channelIndex,
                                   sigslot::signal_st<bool>& confirmDisableAdvanced,
                                   sigslot::signal_st<>& resetProcessing, sigslot::signal_st<>& interaction,
                                   SvSyncTypes::FxPresets& fxPresets, Property_Base<ChannelProcessorType>& processorType,
                                   Property_Base<BaseSessionInfo::UID>& currentDevice,
                                   Property_Base<int>& hostedProductId, Property_Base<bool>& channelOnHostedInput,
                                   Property_Base<InputSourceType>& inputSource, sigslot::signal_st<bool>& dialogVisible,
                                   Property_Base<BravixUIMode>& pageMode, Property_Base<ChannelFXTypes>& openEffect,
                                   sigslot::signal_st<bool>& deletePromptVisible, sigslot::signal_st<>& deleteConfirmed,
                                   sigslot::signal_st<bool>& overwritePromptVisible,
                                   sigslot::signal_st<OverwriteActions>& askOverwrite, sigslot::signal_st<>& savePreset,
                                   ProcessingProperties& channelSet, ProcessingProperties& hostedSet,
                                   Property_Base<bool>& hostedDeviceSupported);
    ~SrcProcessingBravixTamloShared() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;
    void OnChannelChanged(int index) override;
    void OnModeChanged(SrcProcMode mode) override;
    void SetProcessingEnabled(bool enabled) override;
    void LinkProcessing() override;
    void ShareViews(ChannelViews* views) override;
    // Saves the bound channel's processing as a new preset ("Add preset", and the owner's
    // "Save Preset" before a reset).
    virtual void AddPreset();

    // Dims and disables the advanced and presets toggles for the hosted devices that have no
    // use for them.
    void UpdateHostedToggles();
    // Whether a channel on `source` may use effects.
    static bool EffectsAvailableFor(InputSourceType source);

    sigslot::signal_st<bool>& dialogVisible;
    Property_Base<BravixUIMode>& pageMode;

    std::unique_ptr<ProcessingModeButton> processingTab;
    std::unique_ptr<EffectsModeButton> effectsTab;
    std::unique_ptr<PresetsToggleButton> presetsToggle;
    std::unique_ptr<AddPresetButton> addPresetButton;
    std::unique_ptr<GoToZOPPAButton> goToZOPPAButton;
    std::unique_ptr<EffectsBasicControls> effectsControls;
    std::unique_ptr<PresetSelector> presetSelector;
    juce::Rectangle<int> divider;
    juce::String presetBaseName;
    int presetNameCounter = 0;
    bool effectsAvailable = true;

private:
    // A channel change came while another model was current.
    bool bindWhenCurrent = false;
    std::vector<sigslot::scoped_connection> connections;
    sigslot::scoped_connection processingOnConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SrcProcessingBravixTamloShared)
};
