// The haptics page of the device configuration screen.
// For now an empty page.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class SyncMultiClient;

class HapticsConfig : public juce::Component
{
public:
    explicit HapticsConfig(SyncMultiClient&) {}
};
