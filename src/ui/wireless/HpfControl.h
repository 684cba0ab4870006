// The high-pass filter toggle of the wireless and USB device pages. A click flips its own toggle
// state before its listeners hear of it. The owner gives it the filter icon as its images (drawn
// in the upper part), its colours, image inset and accessible description; the button draws a
// white input picture of its own in the band from 32 pixels below the top to 10 pixels above the
// bottom: kind 0 a microphone, 1 a microphone with "1", 2 a microphone with "2" (no picture for
// another kind).
#pragma once

#include "ui/kit/ColouredDrawableButton.h"

#include <memory>

class HpfControl : public ColouredDrawableButton
{
public:
    explicit HpfControl(int kind);
    ~HpfControl() override;

    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // Where the input picture goes in a button of this size: empty when there is no room.
    static juce::Rectangle<int> pictureArea(int width, int height);

private:
    std::unique_ptr<juce::Drawable> picture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HpfControl)
};

// The white picture of an input: 0 a microphone (19 x 28), 1 with "1" (27 x 23), 2 with "2"
// (32 x 23); nullptr for another kind. The USB level controls use the same pictures.
std::unique_ptr<juce::Drawable> makeInputPicture(int kind);
