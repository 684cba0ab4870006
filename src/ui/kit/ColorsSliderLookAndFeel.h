// A slider drawn as a strip of colour swatches with a round thumb in the colour under it: the
// channel colour picker. SetColourIndex chooses the colours offered for the channel's colour.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

class ColorsSliderLookAndFeel : public juce::LookAndFeel_V4
{
public:
    ColorsSliderLookAndFeel();
    [[gnu::noinline]] ~ColorsSliderLookAndFeel() override; // see TessivLookAndFeel.h

    // Offers channel colours 4 to 15, preceded by colour (index mod 4) when index is 0 to 6;
    // -1 (no channel) and indices above 6 offer the twelve alone.
    void SetColourIndex(int index);

    void drawLinearSlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                          float maxSliderPos, const juce::Slider::SliderStyle, juce::Slider&) override;

    struct Thumb
    {
        juce::Point<float> centre;
        int colour; // index into `colours`
    };
    // The thumb of a slider whose track is (x, y, w, h), at slider position `pos`.
    Thumb thumbFor(float x, float y, float w, float h, float pos, bool horizontal) const;

    int colourCount = 12;
    const std::array<juce::Colour, 16>& colourSource;
    int colourIndex = -1;
    std::vector<juce::Colour> colours;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ColorsSliderLookAndFeel)
};
