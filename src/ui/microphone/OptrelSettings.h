// The settings page of the compact camera microphone (type 22).
// For now an empty page with what the settings host uses of it: its target and a height of its own.
#pragma once


#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

class TessivSession;

class OptrelSettings : public juce::Component
{
public:
    explicit OptrelSettings(TessivSession& session);

    // The device the page shows; the no-device UID while it shows none.
    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OptrelSettings)
};
