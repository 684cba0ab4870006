// The streaming console's device information.
// (Placeholder until the page lands: the dialog with its show signal.)
#pragma once

#include "core/Property_Base.h"
#include "transport/SyncMultiClient.h"
#include <juce_gui_basics/juce_gui_basics.h>

class VocaloInfoPop : public juce::DialogWindow
{
public:
    VocaloInfoPop(Property_Base<bool>& /*interactionEnabled*/, SyncMultiClient&)
        : juce::DialogWindow({}, juce::Colour(0x00000000), false, false)
    {
        setOpaque(false);
        showLink = showSignal.connect([this](bool show) { setVisible(show); });
    }

    // True shows the popup, false hides it.
    sigslot::signal_st<bool> showSignal;

    void closeButtonPressed() override {}

private:
    sigslot::scoped_connection showLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VocaloInfoPop)
};
