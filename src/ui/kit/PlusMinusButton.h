// A step button with a plus (kind 0) or minus (kind 1) sign on a face of the owner's colour;
// any other kind has no sign.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class PlusMinusButton : public juce::Button
{
public:
    explicit PlusMinusButton(int kind);
    ~PlusMinusButton() override;

    void resized() override;
    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    std::unique_ptr<juce::Drawable> icon;
    // The sign's margin as a share of half the shorter side.
    float iconInset = 0.0f;
    float cornerSize = 0.0f;
    juce::Colour colour;
    juce::Rectangle<float> iconArea;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PlusMinusButton)
};
