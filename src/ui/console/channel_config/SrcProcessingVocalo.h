// The processing tab of the streaming console's channel configuration.
// (Placeholder until the tab lands: an empty tab with the constructor the dialog calls.)
#pragma once

#include "console/ConsoleTypes.h"
#include "console/FxPresets.h"
#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "session/ProcessingProperties.h"
#include "transport/SyncMultiClient.h"
#include "ui/console/processing/ChannelProcessorType.h"

#include <juce_gui_basics/juce_gui_basics.h>

class SrcProcessingVocalo : public juce::Component
{
public:
    SrcProcessingVocalo(SyncMultiClient&, Property_Base<int>& /*channelIndex*/,
                        sigslot::signal_st<bool>& /*confirmDisableAdvanced*/, sigslot::signal_st<>& /*resetProcessing*/,
                        sigslot::signal_st<>& /*interaction*/, SvSyncTypes::FxPresets&,
                        Property_Base<ChannelProcessorType>& /*processorType*/,
                        Property_Base<BaseSessionInfo::UID>& /*currentDevice*/, Property_Base<int>& /*hostedProductId*/,
                        Property_Base<bool>& /*channelOnHostedInput*/, Property_Base<InputSourceType>& /*inputSource*/,
                        ProcessingProperties& /*channelSet*/, ProcessingProperties& /*hostedSet*/,
                        Property_Base<bool>& /*hostedDeviceSupported*/, sigslot::signal_st<bool>& /*dialogVisible*/)
    {
        setOpaque(false);
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SrcProcessingVocalo)
};
