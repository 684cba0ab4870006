// What the session knows of one present device, and what pages bind to.
// Stand-in: the session issue completes it with every family's fields.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"

#include <juce_core/juce_core.h>

struct SessionInfo
{
    Property_Base<juce::String> name;
    // True while the entry holds a live device.
    Property_Base<bool> connected { false };
    BaseSessionInfo::UID uid;
};
