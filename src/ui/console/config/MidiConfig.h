// The MIDI page of the device configuration screen.
// For now an empty page.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

class HidDevices;
class SyncMultiClient;

class MidiConfig : public juce::Component
{
public:
    MidiConfig(SyncMultiClient&, Property_Base<BaseSessionInfo::UID>&, HidDevices&) {}
};
