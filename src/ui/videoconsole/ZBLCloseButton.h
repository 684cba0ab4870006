// The red close button of a video console window's title bar: a 16 x 16 picture drawn centred
// in the button, a little faded while it is held down.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ZBLCloseButton : public juce::Button
{
public:
    ZBLCloseButton();
    ~ZBLCloseButton() override;

    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    std::unique_ptr<juce::Drawable> image;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ZBLCloseButton)
};

// Draws `image` scaled to fit and centred in `b`'s bounds: opacity 0.7 held down, else 1.
void paintZBLTitleButton(juce::Graphics&, const juce::Button& b, const juce::Drawable* image, bool down);
