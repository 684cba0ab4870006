// The buttons' LED brightness: one slider with the inactive and the active level.
// (Placeholder until the brightness page lands: the two values its owners write.)
#pragma once

#include "console/EngineViews.h"
#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ButtonBrightnessComponent : public juce::Component
{
public:
    explicit ButtonBrightnessComponent(SvSyncTypes::Brightness&) { setOpaque(false); }

    Property_Base<int> inactive { 8 };
    Property_Base<int> active { 255 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ButtonBrightnessComponent)
};
