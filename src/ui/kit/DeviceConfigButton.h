// The round tile of the console configuration pages: a coloured outer ring (the active colour
// while active), a dark face and an optional icon.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class DeviceConfigButton : public juce::Button
{
public:
    DeviceConfigButton();
    ~DeviceConfigButton() override;

    void resized() override;
    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // Owners set these directly, then repaint (and lay out after a new icon).
    juce::Colour activeColour;
    juce::Colour inactiveColour;
    bool active = false;
    std::unique_ptr<juce::Drawable> icon;
    // The icon's natural width and height.
    juce::Point<float> iconSize;

    juce::Rectangle<float> outer, middle, inner, iconArea;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DeviceConfigButton)
};
