/*
 * Holds the set-up, geometry and pictures that keep the brightness sliders alike. The functions
 * share no state: the set-up calls change the slider or label they are given, while layOut and
 * picture return new values for the caller to apply. The icon sizes passed to layOut should be
 * those of the pictures drawn, since it centres the icons by these sizes and does not scale them.
 */
#include "ui/console/config/BrightnessBlock.h"

#include "ui/console/ConsoleSvg.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

#include <cmath>

namespace BrightnessBlock {

// Step 1 is 10.55 and gives 11; step 2 is 13.1 and gives 13. The float interval lies just under
// 2.55, so step 10 is slightly below 33.5 and gives 33, where an exact 2.55 would give 34.
int written(double sliderValue)
{
    return (int) std::lround(sliderValue);
}

// The slider does not own the look, so the look has to outlive it or be detached before it is
// destroyed.
void setUpSlider(juce::Slider& slider, juce::Slider::SliderStyle style, juce::LookAndFeel& look,
                 const juce::String& description)
{
    slider.setSliderStyle(style);
    slider.setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    // 247 is not a whole number of steps: step 97 would be 255.35, which the slider clamps to 255,
    // so the top of the range can still be reached.
    slider.setRange(minimum, maximum, interval);
    slider.setLookAndFeel(&look);
    slider.setWantsKeyboardFocus(true);
    slider.setMouseClickGrabsKeyboardFocus(true);
    slider.setDescription(description);
}

void setUpCaption(juce::Label& label, const juce::String& text, float pointHeight)
{
    label.setFont(makeAppFont(0, 1.0f).withPointHeight(pointHeight));
    label.setInterceptsMouseClicks(false, false);
    label.setJustificationType(juce::Justification::centred);
    label.setColour(juce::Label::textColourId, paletteColour(64));
    label.setEditable(false, false, false);
    // Screen readers skip the caption; a slider's own description carries the meaning.
    label.setAccessible(false);
    label.setText(text, juce::dontSendNotification);
}

// For w 600, h 71, a 58 x 37 caption icon and icons of 18 and 37, the caption icon is at x 44 and
// the caption fills y 37 to 71. The small icon is at (157, 26), the slider runs from x 186 to 520,
// and the large icon is at (521, 17), leaving the last 40 pixels as margin.
Layout layOut(int w, int h, juce::Point<int> captionIconSize, int lowIconSize, int highIconSize)
{
    Layout l;
    const int column = std::min(w, 146);
    const int band = std::min(h, captionIconSize.y);
    // An icon taller than the block stays centred and overflows at both ends: 37 in a height of 27
    // gives y -5.
    l.captionIcon = { (column - captionIconSize.x) / 2, -((captionIconSize.y - band) / 2), captionIconSize.x,
                      captionIconSize.y };
    l.caption = { 0, band, column, h - band };
    const int gap = std::min(w - column, 40);
    l.lowIcon = { column + (gap - lowIconSize) / 2, (h - lowIconSize) / 2, lowIconSize, lowIconSize };
    // Narrow widths use up the slider first: at w 150 the gap is 4, c is 0 and the slider has no
    // width.
    const int c = w - column - gap;
    const int right = std::min(c, 80);
    l.slider = { column + gap, 0, std::max(0, c - right), h };
    l.highIcon = { w - right + (std::min(c, 40) - highIconSize) / 2, (h - highIconSize) / 2, highIconSize,
                   highIconSize };
    return l;
}

std::unique_ptr<juce::Drawable> picture(Picture p)
{
    switch (p)
    {
        case Picture::screen:
            return consoleSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="58" height="37" viewBox="0 0 58 37">
<rect x="0" y="0" width="58" height="37" rx="5" fill="#FFFFFF"/>
<path d="M12 12h34M12 24h22" stroke="#747474" stroke-width="3" stroke-linecap="round"/></svg>)");
        case Picture::smallSun:
            return consoleSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="18" height="18" viewBox="0 0 18 18">
<circle cx="9" cy="9" r="4" fill="#FFFFFF"/>
<path d="M9 0.5v2.5M9 15v2.5M0.5 9H3M15 9h2.5M3 3l1.8 1.8M13.2 13.2L15 15M3 15l1.8-1.8M13.2 4.8L15 3" stroke="#FFFFFF" stroke-width="1.4" stroke-linecap="round"/></svg>)");
        case Picture::largeSun:
            return consoleSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="37" height="37" viewBox="0 0 37 37">
<circle cx="18.5" cy="18.5" r="8.5" fill="#FFFFFF"/>
<path d="M18.5 1v5M18.5 31v5M1 18.5h5M31 18.5h5M6.1 6.1l3.5 3.5M27.4 27.4l3.5 3.5M6.1 30.9l3.5-3.5M27.4 9.6l3.5-3.5" stroke="#FFFFFF" stroke-width="2.6" stroke-linecap="round"/></svg>)");
        case Picture::buttons:
            return consoleSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="44" viewBox="0 0 48 44">
<rect x="1" y="1" width="20" height="18" rx="4" fill="#FFFFFF"/><rect x="27" y="1" width="20" height="18" rx="4" fill="none" stroke="#FFFFFF" stroke-width="2"/>
<rect x="1" y="25" width="20" height="18" rx="4" fill="none" stroke="#FFFFFF" stroke-width="2"/><rect x="27" y="25" width="20" height="18" rx="4" fill="#FFFFFF"/></svg>)");
        case Picture::dimButton:
            return consoleSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="28" height="28" viewBox="0 0 28 28">
<rect x="4" y="4" width="20" height="20" rx="5" fill="none" stroke="#FFFFFF" stroke-width="2" opacity="0.6"/></svg>)");
        case Picture::litButton:
            return consoleSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="28" height="28" viewBox="0 0 28 28">
<rect x="4" y="4" width="20" height="20" rx="5" fill="#FFFFFF"/>
<path d="M14 0.5v2M14 25.5v2M0.5 14h2M25.5 14h2" stroke="#FFFFFF" stroke-width="1.5" stroke-linecap="round"/></svg>)");
        case Picture::clock:
            return consoleSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="28" height="28" viewBox="0 0 28 28">
<circle cx="14" cy="14" r="12.5" fill="none" stroke="#FFFFFF" stroke-width="2.2"/>
<path d="M14 7v7.5l5 3" fill="none" stroke="#FFFFFF" stroke-width="2.2" stroke-linecap="round"/></svg>)");
    }
    // Reached only for a value outside the enumeration; the switch has no default, so compilers
    // can warn about an enumerator left out.
    return nullptr;
}

} // namespace BrightnessBlock
