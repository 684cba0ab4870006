// The echo and reverb editors of one console channel.
// (Placeholder until the editors land: an empty page with the constructor its owner calls.)
#pragma once

#include "core/Property_Base.h"
#include "transport/SyncMultiClient.h"
#include "ui/console/processing/ChannelFXTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ChannelEffects : public juce::Component
{
public:
    ChannelEffects(SyncMultiClient&, Property_Base<int>& channelIndex, Property_Base<ChannelFXTypes>& fxType)
        : channel(channelIndex), effect(fxType)
    {
        setOpaque(false);
    }

    Property_Base<int>& channel;
    Property_Base<ChannelFXTypes>& effect;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelEffects)
};
