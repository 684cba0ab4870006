// The yellow minimise button of a video console window's title bar (drawn as the close button).
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ZBLMinimiseButton : public juce::Button
{
public:
    ZBLMinimiseButton();
    ~ZBLMinimiseButton() override;

    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    std::unique_ptr<juce::Drawable> image;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ZBLMinimiseButton)
};
