// The information page of the device configuration screen, with "Reset Device".
// For now an empty page.
#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

class SyncMultiClient;

class DeviceInfo : public juce::Component
{
public:
    DeviceInfo(SyncMultiClient&, sigslot::signal_st<bool>&, Property_Base<bool>&) {}
};
