// The source setup tab of the streaming console's channel configuration.
// (Placeholder until the tab lands: an empty tab with the constructor the dialog calls.)
#pragma once

#include "console/ConsoleTypes.h"
#include "console/EngineViews.h"
#include "core/Property_Base.h"
#include "session/ProcessingProperties.h"
#include "transport/SyncMultiClient.h"

#include <juce_gui_basics/juce_gui_basics.h>

class SourceSetupJvx : public juce::Component
{
public:
    SourceSetupJvx(SyncMultiClient&, SvSyncTypes::Radio&, sigslot::signal_st<>& /*interaction*/,
                   Property_Base<int>& /*channelIndex*/, Property_Base<InputSourceType>& /*inputSource*/,
                   Property_Base<InputModeType>& /*inputType*/, Property_Base<int>& /*hostedProductId*/,
                   Property_Base<juce::Colour>& /*channelColour*/, sigslot::signal_st<juce::Colour>& /*colourPicked*/,
                   ProcessingProperties& /*channelSet*/, ProcessingProperties& /*hostedSet*/,
                   Property_Base<bool>& /*channelOnHostedInput*/, Property_Base<bool>& /*hostedDeviceSupported*/,
                   Property_Base<bool>& /*hostedLevelDisplay*/)
    {
        setOpaque(false);
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SourceSetupJvx)
};
