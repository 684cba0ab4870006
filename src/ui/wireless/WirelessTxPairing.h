// The pairing panel of one of a receiver's two transmitters (index 0 or 1).
// For now an empty page with what the settings host uses of it: its target.
#pragma once


#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

class TessivSession;

class WirelessTxPairing : public juce::Component
{
public:
    explicit WirelessTxPairing(TessivSession& session, int index);

    // The device the page shows; the no-device UID while it shows none.
    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };

    const int index;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WirelessTxPairing)
};
