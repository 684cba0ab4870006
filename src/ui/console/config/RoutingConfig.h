// The routing page of the device configuration screen: the mixes of the console's outputs.
// For now an empty page with what the screen uses of it: its active flag.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/console/config/MixType.h"

#include <juce_gui_basics/juce_gui_basics.h>

class HidDevices;
class SyncMultiClient;

class RoutingConfig : public juce::Component
{
public:
    RoutingConfig(SyncMultiClient&, Property_Base<BaseSessionInfo::UID>&, HidDevices&, Property_Base<MixType>&) {}

    // True while the page is on show; it follows the console only then.
    Property_Base<bool> active { false };
};
