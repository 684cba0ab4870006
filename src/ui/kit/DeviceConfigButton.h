// The round tile of the console configuration pages: a coloured outer ring (the active colour
// while active), a dark face and an optional icon. A screen reader reads it as a toggle, checked
// while active, and presses it as a click does.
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

    // Whether the ring shows the active colour: owners set it like a bool, then repaint. A
    // change is told to screen readers.
    class Active
    {
    public:
        explicit Active(DeviceConfigButton& b) : button(&b) {}
        Active(const Active&) = default;
        Active& operator=(const Active& other) { return *this = (bool) other; }
        Active& operator=(bool on);
        operator bool() const { return value; }

    private:
        DeviceConfigButton* button;
        bool value = false;
    };

    // Whether a screen reader reads the tile as checked while active; false for a switch whose
    // ring is lit while what its name says is off (a bypass, lit while processing).
    bool checkedWhileActive = true;
    // Owners set these directly, then repaint (and lay out after a new icon).
    juce::Colour activeColour;
    juce::Colour inactiveColour;
    Active active { *this };
    std::unique_ptr<juce::Drawable> icon;
    // The icon's natural width and height.
    juce::Point<float> iconSize;

    juce::Rectangle<float> outer, middle, inner, iconArea;

protected:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DeviceConfigButton)
};
