// The streaming console's audio setup page: its stream mixes and sources.
// (Placeholder until the streaming console's pages land: its shown flag.)
#pragma once

#include "console/EngineViews.h"
#include "console/SyncArray.h"
#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

class VocaloAudioSetup : public juce::Component
{
public:
    VocaloAudioSetup(SyncMultiClient&, sigslot::signal_st<int>& /*audioSetupSignal*/,
                     SyncArray::Fixed<SvSyncTypes::VocaloStreamMix, 16>&, Property_Base<bool>& /*accessible*/,
                     Property_Base<juce::String>& /*customMix*/)
    {
        setOpaque(false);
    }

    // Kept by the console host equal to whether the page is the one it shows.
    Property_Base<bool> isShown { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VocaloAudioSetup)
};
