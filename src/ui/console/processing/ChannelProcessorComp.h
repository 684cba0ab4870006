// The processing editor of one console channel, one processor at a time.
// (Placeholder until the editor lands: an empty page with the constructor its owner calls.)
#pragma once

#include "core/Property_Base.h"
#include "session/ConsoleRecords.h"
#include "session/ProcessingProperties.h"
#include "transport/SyncMultiClient.h"
#include "ui/console/processing/ChannelProcessorType.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ChannelProcessorComp : public juce::Component
{
public:
    ChannelProcessorComp(Property_Base<ChannelProcessorType>& selectedProcessor, SyncMultiClient&,
                         Property_Base<int>& /*channelIndex*/, sigslot::signal_st<>& mouseDownSignal,
                         Property_Base<bool>& /*stereoChannelSelected*/, GUIInfo&,
                         Property_Base<bool>& /*hostedChannelSelected*/, ProcessingProperties& /*channelProcessing*/,
                         ProcessingProperties& /*hostedProcessing*/, Property_Base<bool>& /*hostedProcessingAvailable*/,
                         Property_Base<bool>& /*hostedHpf60*/)
        : selected(selectedProcessor), mouseDown(mouseDownSignal)
    {
        setOpaque(false);
    }

    Property_Base<ChannelProcessorType>& selected;
    sigslot::signal_st<>& mouseDown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelProcessorComp)
};
