// A small back button for panels: a white chevron pointing left on a dark rounded face.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class BackArrowButton : public juce::Button
{
public:
    BackArrowButton();
    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BackArrowButton)
};
