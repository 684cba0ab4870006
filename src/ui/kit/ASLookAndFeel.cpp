#include "ui/kit/ASLookAndFeel.h"

#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

ASLookAndFeel::ASLookAndFeel() : pieColour(paletteColour(1))
{
}

ASLookAndFeel::~ASLookAndFeel() = default;

juce::Font ASLookAndFeel::getTextButtonFont(juce::TextButton&, int)
{
    return makeAppFont(0, 1.0f).withPointHeight(buttonFontHeight);
}

void ASLookAndFeel::drawRotarySlider(juce::Graphics& g, int x, int y, int w, int h, float pos, float startAngle,
                                     float endAngle, juce::Slider&)
{
    const float s = std::min(0.75f * (float) w, 0.75f * (float) h);
    const float r = s * 0.5f;
    const juce::Rectangle<float> knob((float) x + (float) w * 0.5f - r, (float) y + (float) h * 0.5f - r, s, s);

    // JUCE's shadows need a radius of at least 1; a knob too small for one casts none.
    const auto shadow = [&](juce::Colour c, int radius, juce::Point<int> offset, const juce::Path& p) {
        if (radius >= 1)
            juce::DropShadow(c, radius, offset).drawForPath(g, p);
    };

    juce::Path body;
    body.addEllipse(knob.reduced(std::min(12.0f, s * 0.5f)));
    shadow(paletteColour(165), (int) r, { 0, 10 }, body);
    g.setColour(paletteColour(165));
    g.fillEllipse(knob);

    if (drawValuePie)
    {
        const float a = startAngle + pos * (endAngle - startAngle);
        juce::Path pie;
        pie.addPieSegment(knob, startAngle, a, 0.0f);
        shadow(pieColour.withAlpha((juce::uint8) 0x53), (int) r - 4, {}, pie);
        g.setColour(pieColour);
        g.fillPath(pie);
    }

    const auto face = juce::Rectangle<float>(0.9f * s, 0.9f * s).withCentre(knob.getCentre());
    g.setGradientFill(juce::ColourGradient(paletteColour(166), 0.0f, face.getY(), paletteColour(167), 0.0f,
                                           face.getBottom(), false));
    g.fillEllipse(face);
}
