// The cover over the pads page while the console is not in transfer mode: it blocks the page
// and asks the user to put the console into transfer mode ("Continue").
#pragma once

#include "core/Property_Base.h"
#include "session/Session.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class PadsModeOverlay : public juce::Component
{
public:
    PadsModeOverlay(Session& deviceSession, Property_Base<BaseSessionInfo::UID>& currentDevice);
    ~PadsModeOverlay() override;

    void paint(juce::Graphics&) override;
    void resized() override;

    // True shows the cover, false hides it.
    sigslot::signal_st<bool> showSignal;
    std::unique_ptr<juce::Drawable> icon;
    juce::TextButton continueButton;
    juce::String message;

private:
    sigslot::scoped_connection showConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PadsModeOverlay)
};
