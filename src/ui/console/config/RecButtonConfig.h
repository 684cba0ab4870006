// The REC button page of the device configuration screen.
// For now an empty page.
#pragma once

#include "console/DeviceViews.h"

#include <juce_gui_basics/juce_gui_basics.h>

class RecButtonConfig : public juce::Component
{
public:
    explicit RecButtonConfig(SvSyncTypes::MiscSystem&) {}
};
