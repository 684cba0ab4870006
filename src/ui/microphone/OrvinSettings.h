// The settings page of the USB condenser microphone (type 24).
// For now an empty page with what the settings host uses of it: its target, the two save signals and a height of its own.
#pragma once


#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

class TessivSession;

class OrvinSettings : public juce::Component
{
public:
    explicit OrvinSettings(TessivSession& session);

    // The device the page shows; the no-device UID while it shows none.
    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };

    // Emitted when the page holds settings that can be saved to the microphone.
    sigslot::signal_st<> settingsChanged;
    // The page saves its settings to the microphone on this.
    sigslot::signal_st<> saveRequested;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OrvinSettings)
};
