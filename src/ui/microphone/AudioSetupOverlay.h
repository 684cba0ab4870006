// The console's audio setup, over the whole window.
// (Placeholder until the page lands: the overlay with its shown flag.)
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Session;

class AudioSetupOverlay : public juce::Component
{
public:
    AudioSetupOverlay(Session&, Property_Base<BaseSessionInfo::UID>& /*selectedDevice*/)
    {
        showLink = shown.changed.connect([this](bool v) { setVisible(v); });
    }

    Property_Base<bool> shown { false };

private:
    sigslot::scoped_connection showLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AudioSetupOverlay)
};
