// One handle of a media clip's envelope: a thin bar at the point it marks with a tab beside it.
// Held down, it raises the media button's hold flag, so that the console is sent the final points
// on release rather than every step of the drag. The envelope it belongs to does the dragging.
#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

class CambrelEnvelopeHandle : public juce::Component
{
public:
    // `justification`: left 1 or right 2 (the side its bar stands on), top 8 or bottom 16 (where
    // its tab sits).
    CambrelEnvelopeHandle(Property_Base<bool>& hold, int justification, juce::Colour colour);
    ~CambrelEnvelopeHandle() override;

    void mouseDown(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;

    bool barOnLeft() const noexcept { return (justification & juce::Justification::left) != 0; }

private:
    Property_Base<bool>& hold;
    const int justification;
    const juce::Colour colour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelEnvelopeHandle)
};
