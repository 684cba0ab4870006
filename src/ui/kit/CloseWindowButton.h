// A small close button for panels: a white cross on a dark rounded face.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class CloseWindowButton : public juce::Button
{
public:
    CloseWindowButton();
    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CloseWindowButton)
};
