// The audio console pages' look of combo boxes, pop-up menus and sliders: dark gradient faces,
// a pill-shaped combo box with a small arrow picture, a silver slider track. The component that
// uses it creates and owns it.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class BravixLookAndFeel : public juce::LookAndFeel_V4
{
public:
    BravixLookAndFeel();
    [[gnu::noinline]] ~BravixLookAndFeel() override; // see TessivLookAndFeel.h

    void drawPopupMenuBackground(juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem(juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;
    void drawComboBox(juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox&) override;
    void positionComboBoxText(juce::ComboBox&, juce::Label&) override;
    void drawLinearSlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                          float maxSliderPos, const juce::Slider::SliderStyle, juce::Slider&) override;
    void drawResizableFrame(juce::Graphics&, int w, int h, const juce::BorderSize<int>&) override;

    // Where a menu item's text goes: the item less a left indent of min(width, height x 5 / 4),
    // the sub-menu arrow's strip (when there is one) and 3 more pixels at the right.
    juce::Rectangle<int> popupMenuTextArea(juce::Rectangle<int> area, bool hasSubMenu);

    // The arrow picture of the last combo box drawn.
    std::unique_ptr<juce::Drawable> comboArrow;
    juce::Colour comboTopColour, comboBottomColour;
    juce::Colour menuTopColour, menuBottomColour;
    // Sizes that the pages set (the show selector sets the second to 14); nothing here reads them.
    float sizeSetting1 = 22.0f;
    float sizeSetting2 = 22.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BravixLookAndFeel)
};
