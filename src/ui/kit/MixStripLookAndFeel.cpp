#include "ui/kit/MixStripLookAndFeel.h"

#include "ui/kit/Palette.h"

#include <cmath>

MixStripLookAndFeel::MixStripLookAndFeel(Property_Base<float>& level, Property_Base<bool>& marker)
    : levelSource(level), markerSource(marker)
{
}

MixStripLookAndFeel::~MixStripLookAndFeel() = default;

int MixStripLookAndFeel::getSliderThumbRadius(juce::Slider&)
{
    return 6;
}

void MixStripLookAndFeel::drawLinearSlider(juce::Graphics& g, int ix, int iy, int iw, int ih, float pos, float, float,
                                           const juce::Slider::SliderStyle, juce::Slider& slider)
{
    const float x = (float) ix, y = (float) iy, w = (float) iw, h = (float) ih;
    const float cx = x + w * 0.5f;
    g.setColour(paletteColour(128));
    g.fillRoundedRectangle(cx - 7.0f, y, 14.0f, h, 6.0f);

    const float level = (y + h) - h * levelSource.get();
    if (markerSource.get())
    {
        g.setColour(juce::Colour(0xff00a3ffu));
        g.fillRect(cx - 7.0f, std::min(level, pos), 14.0f, std::abs(pos - level));
    }
    g.setColour(juce::Colour(0xff949494u));
    g.fillRoundedRectangle(cx - 10.0f, level - 1.0f, 20.0f, 2.0f, 3.0f);

    const float cap = (float) getSliderThumbRadius(slider);
    g.setColour(slider.findColour(juce::Slider::thumbColourId));
    g.fillRoundedRectangle(cx - 13.5f, pos - cap * 0.5f, 27.0f, cap, 3.0f);
}
