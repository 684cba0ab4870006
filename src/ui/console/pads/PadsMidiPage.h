// The MIDI pad page: the trigger settings of the selected pad.
// For now an empty page bound to nothing; the page's controls come later.
#pragma once

#include "console/SoundPads.h"
#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

class PadsMidiPage : public juce::Component
{
public:
    PadsMidiPage(SvSyncTypes::SoundPads& pads, Property_Base<int>& selected) : soundPads(pads), selectedPad(selected)
    {
        setOpaque(false);
    }

    SvSyncTypes::SoundPads& soundPads;
    Property_Base<int>& selectedPad;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PadsMidiPage)
};
