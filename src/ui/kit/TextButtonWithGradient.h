// A text button whose face is a vertical two-colour gradient (flat when both are equal), with
// white text. Both colours start transparent.
#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

class TextButtonWithGradient : public juce::TextButton
{
public:
    explicit TextButtonWithGradient(const juce::String& text);
    ~TextButtonWithGradient() override;

    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    Property_Base<juce::Colour> topColour;
    Property_Base<juce::Colour> bottomColour;

private:
    sigslot::scoped_connection topConnection, bottomConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TextButtonWithGradient)
};
