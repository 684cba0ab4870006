// The streaming console's presentation pads selector, shown by the pad grid.
// (Placeholder until the streaming console's pages land.)
#pragma once

#include "console/DeviceViews.h"

#include <juce_gui_basics/juce_gui_basics.h>

class PresentationSelector : public juce::Component
{
public:
    PresentationSelector(SvSyncTypes::MiscSystem&, sigslot::signal_st<bool>& /*padsSignal*/) { setOpaque(false); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresentationSelector)
};
