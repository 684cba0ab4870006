// The processing tab of the large and compact consoles' channel configuration.
// (Placeholder until the tab lands: an empty tab with the constructor the dialog calls.)
#pragma once

#include "console/BravixUIMode.h"
#include "console/ConsoleTypes.h"
#include "console/FxPresets.h"
#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "session/ProcessingProperties.h"
#include "transport/SyncMultiClient.h"
#include "ui/console/processing/ChannelFXTypes.h"
#include "ui/console/processing/ChannelProcessorType.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

// The "Overwrite" and "Cancel" actions of the preset overwrite prompt.
using OverwriteActions = std::array<std::function<void()>, 2>;

class SrcProcessingBravixTamloShared : public juce::Component
{
public:
    SrcProcessingBravixTamloShared(SyncMultiClient&, Property_Base<int>& /*channelIndex*/,
                                   sigslot::signal_st<bool>& /*confirmDisableAdvanced*/,
                                   sigslot::signal_st<>& /*resetProcessing*/, sigslot::signal_st<>& /*interaction*/,
                                   SvSyncTypes::FxPresets&, Property_Base<ChannelProcessorType>& /*processorType*/,
                                   Property_Base<BaseSessionInfo::UID>& /*currentDevice*/,
                                   Property_Base<int>& /*hostedProductId*/, Property_Base<bool>& /*channelOnHostedInput*/,
                                   Property_Base<InputSourceType>& /*inputSource*/, sigslot::signal_st<bool>& /*dialogVisible*/,
                                   Property_Base<BravixUIMode>& /*pageMode*/, Property_Base<ChannelFXTypes>& /*openEffect*/,
                                   sigslot::signal_st<bool>& /*deletePromptVisible*/, sigslot::signal_st<>& /*deleteConfirmed*/,
                                   sigslot::signal_st<bool>& /*overwritePromptVisible*/,
                                   sigslot::signal_st<OverwriteActions>& /*askOverwrite*/, sigslot::signal_st<>& /*savePreset*/,
                                   ProcessingProperties& /*channelSet*/, ProcessingProperties& /*hostedSet*/,
                                   Property_Base<bool>& /*hostedDeviceSupported*/)
    {
        setOpaque(false);
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SrcProcessingBravixTamloShared)
};
