// The display's dim-after chooser, bound to the console's brightness view.
// (Placeholder until the brightness page lands.)
#pragma once

#include "console/EngineViews.h"

#include <juce_gui_basics/juce_gui_basics.h>

class DimAfterComponent : public juce::Component
{
public:
    explicit DimAfterComponent(SvSyncTypes::Brightness&) { setOpaque(false); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DimAfterComponent)
};
