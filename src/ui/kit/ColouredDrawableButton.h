// The small icon button of the pages: a face painted in plain colours (one for off, one for on,
// darker while pressed, half transparent while disabled) under the button's icon, which is
// inset by a share of the button's size. It can repeat its click while held down.
//
// A colour with zero alpha switches its part off: the face is drawn only when offColour is
// visible, the plate behind it only when borderColour is. Owners write the colours directly and
// repaint.
#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ColouredDrawableButton : public juce::DrawableButton, public juce::MultiTimer
{
public:
    enum Shape
    {
        roundedRectangle = 0,
        rectangle = 1,
        ellipse = 2
    };

    explicit ColouredDrawableButton(int shape);
    ~ColouredDrawableButton() override;

    // Held down for 300 ms, the button repeats its click: 440 ms after the press, then every
    // 140 ms for ten more repeats, then every 60 ms, on top of the usual click on release.
    Property_Base<bool> repeatWhileHeld { false };
    // The icon's inset from every edge, as a share of the larger of width and height.
    Property_Base<float> imageIndentRatio { 0.125f };

    const int shape;
    juce::Colour offColour;
    juce::Colour onColour;
    juce::Colour borderColour;
    juce::Colour fillColour;
    // Repeats since the current press began.
    int repeatCount = 0;

    // The timers of the repeat: the wait before repeating, and the repeats.
    static constexpr int holdTimer = 0;
    static constexpr int repeatTimer = 1;

    void mouseDown(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void resized() override;
    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void timerCallback(int timerID) override;

private:
    sigslot::scoped_connection indentConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ColouredDrawableButton)
};

// Gives `button` its eight state images from two icons drawn in opaque black: black becomes
// offColour in the off images, onColour in the on images and downColour in the pressed ones,
// and the disabled images take the off or on colour at half alpha. A transparent colour leaves
// its images as drawn. The two drawings are recoloured in place; the button keeps copies.
void setButtonImagesRecoloured(juce::DrawableButton& button, std::unique_ptr<juce::Drawable>& off,
                               std::unique_ptr<juce::Drawable>& on, juce::Colour offColour, juce::Colour onColour,
                               juce::Colour downColour);
