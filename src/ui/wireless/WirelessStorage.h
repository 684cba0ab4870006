// The on-board storage panel of a wireless transmitter's settings page.
// For now what the base page uses of it: its target, whether its format chooser is shown (which
// sets its height on the page) and its busy flag.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

class LumoDiskFormatter;
class TessivSession;

class WirelessStorage : public juce::Component
{
public:
    WirelessStorage(TessivSession& session, LumoDiskFormatter& formatter);
    ~WirelessStorage() override;

    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };
    Property_Base<bool> formatChooserShown { false };
    Property_Base<bool> busy { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WirelessStorage)
};
