// What the display and the buttons' brightness blocks share: the slider's range and set-up, the
// rounding of what it writes, and the placement of the caption column, the icons and the slider.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace BrightnessBlock {

constexpr double minimum = 8.0;
constexpr double maximum = 255.0;
// 2.55 as a float, so that the steps are those of the console: 8 + k x 2.55.
constexpr double interval = (double) 2.55f;

// The value a slider position writes: snapped to a step by the slider, then rounded to the
// nearest whole number, halves away from zero.
int written(double sliderValue);

void setUpSlider(juce::Slider& slider, juce::Slider::SliderStyle style, juce::LookAndFeel& look,
                 const juce::String& description);

// A caption label of the brightness page: regular, white, centred, quiet.
void setUpCaption(juce::Label& label, const juce::String& text, float pointHeight = 16.0f);

struct Layout
{
    juce::Rectangle<int> captionIcon, caption, lowIcon, slider, highIcon;
};

// Caption column min(w, 146) with its icon centred at the top and the caption below; a 40-pixel
// zone with the small icon; the slider; a 40-pixel zone with the large icon; a 40-pixel margin.
Layout layOut(int w, int h, juce::Point<int> captionIconSize, int lowIconSize, int highIconSize);

enum class Picture
{
    screen,      // 58 x 37, the display block's caption
    smallSun,    // 18 x 18, left of the display slider
    largeSun,    // 37 x 37, right of it
    buttons,     // 48 x 44, the buttons block's caption
    dimButton,   // 28 x 28, left of the buttons slider
    litButton,   // 28 x 28, right of it
    clock        // 28 x 28, the dim-after caption
};

std::unique_ptr<juce::Drawable> picture(Picture p);

} // namespace BrightnessBlock
