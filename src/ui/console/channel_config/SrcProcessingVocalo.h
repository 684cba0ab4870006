// The processing tab of the streaming console's channel configuration: a "Processing" header,
// the knobs or the chain, the processing row and "Advanced" across the bottom. It binds the
// console's three channels (0 to 2) and only while the current device is a streaming console;
// besides the channel record's processing flag it watches the bound channel's
// channelBypassProcessing in the console tree, so a bypass made on the console dims the controls
// at once, and again whenever the dialog is shown. The advanced switch works on the channel
// record. Message thread only.
#pragma once

#include "ui/console/channel_config/SrcProcessingBase.h"

class SrcProcessingVocalo : public SrcProcessingBase, public SyncPropertyBase<bool>::Listener
{
public:
    SrcProcessingVocalo(SyncMultiClient& client, Property_Base<int>& channelIndex,
                        sigslot::signal_st<bool>& confirmDisableAdvanced, sigslot::signal_st<>& resetProcessing,
                        sigslot::signal_st<>& interaction, SvSyncTypes::FxPresets& fxPresets,
                        Property_Base<ChannelProcessorType>& processorType,
                        Property_Base<BaseSessionInfo::UID>& currentDevice, Property_Base<int>& hostedProductId,
                        Property_Base<bool>& channelOnHostedInput, Property_Base<InputSourceType>& inputSource,
                        ProcessingProperties& channelSet, ProcessingProperties& hostedSet,
                        Property_Base<bool>& hostedDeviceSupported, sigslot::signal_st<bool>& dialogVisible);
    ~SrcProcessingVocalo() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;
    void OnChannelChanged(int index) override;
    void OnModeChanged(SrcProcMode mode) override;
    void valueChanged(SyncPropertyBase<bool>& property) override;
    void OnDialogShown(bool shown);
    bool IsCurrentModel() const override { return DeviceType() == BaseSessionInfo::Vocalo; }

    juce::Rectangle<float> headerBounds;
    juce::Label header;

private:
    void Unbind();

    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SrcProcessingVocalo)
};
