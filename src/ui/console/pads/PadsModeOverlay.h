// The cover of the pads page that asks for transfer mode: a message and "Continue", which puts
// the current console into transfer mode (its output multi-mode becomes 2).
// (Placeholder until the pads page lands: the button, the message and the show signal.)
#pragma once

#include "core/Property_Base.h"
#include "session/Session.h"

#include <juce_gui_basics/juce_gui_basics.h>

class PadsModeOverlay : public juce::Component
{
public:
    PadsModeOverlay(Session& deviceSession, Property_Base<BaseSessionInfo::UID>& currentDevice)
        : continueButton("Continue")
    {
        setOpaque(false);
        showLink = showSignal.connect([this](bool show) { setVisible(show); });
        continueButton.onClick = [&deviceSession, &currentDevice] {
            deviceSession.FindDevice(currentDevice.get()).info.consoleCommon.outputMultiMode.set(
                OutputMultiModeType(2));
        };
        addAndMakeVisible(continueButton);
    }

    // True shows the overlay, false hides it.
    sigslot::signal_st<bool> showSignal;
    juce::TextButton continueButton;
    // Set by the page's builder.
    juce::String message;

private:
    sigslot::scoped_connection showLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PadsModeOverlay)
};
