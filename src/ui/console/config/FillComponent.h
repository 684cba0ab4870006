// A component that paints its whole area, less a margin on every side, in one colour: a plain
// rectangle, a rounded rectangle or an ellipse. Pages use it for separator lines and plain
// backgrounds. The colour is observable: setting it to another value repaints the component.
#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

class FillComponent : public juce::Component
{
public:
    enum Shape : int
    {
        rectangle = 0,
        roundedRectangle = 1,
        ellipse = 2
    };

    // `cornerSize` is used by the rounded rectangle only. Any other shape paints nothing.
    FillComponent(juce::Colour colour, int shape, float cornerSize);
    ~FillComponent() override;

    void paint(juce::Graphics& g) override;

    Property_Base<juce::Colour> colour;
    int shape;
    float cornerSize;
    // Inset in pixels on every side before filling.
    int margin = 0;

private:
    sigslot::scoped_connection repaintOnChange;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FillComponent)
};
