// A video console's progress text over the whole window.
// (Placeholder until the video console pages land: its five properties.)
#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ZBLProgressOverlay : public juce::Component
{
public:
    ZBLProgressOverlay()
    {
        showLink = shown.changed.connect([this](bool v) { setVisible(v); });
    }

    Property_Base<bool> shown { false };
    // The CLOSE button is visible while true.
    Property_Base<bool> closeButtonVisible { false };
    // The bar is visible only while this and closeButtonVisible are both false.
    Property_Base<bool> barHidden { false };
    Property_Base<juce::String> message;
    Property_Base<float> progress { 0.0f };

    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colour(0xCC000000));
        g.setColour(juce::Colours::white);
        g.drawFittedText(message.get(), getLocalBounds(), juce::Justification::centred, 2);
    }

private:
    sigslot::scoped_connection showLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ZBLProgressOverlay)
};
