/*
 * Draws a rotary slider as a picture turned to the slider's angle, with a pointer bar on top. The
 * kind picks both the picture and the pointer's size; a kind outside 0 to 2 has neither, so
 * nothing is drawn for it.
 */
#include "ui/kit/ReverbLookAndFeel.h"

#include "ui/kit/Artwork.h"
#include "ui/kit/Palette.h"
#include "ui/kit/RotaryKnob.h"

ReverbLookAndFeel::ReverbLookAndFeel(int k) : kind(k)
{
    if (kind == 0)
        knobImage = createArtworkDrawable("knob-reverb-small.png");
    else if (kind == 1 || kind == 2)
        knobImage = createArtworkDrawable("knob-reverb-large.png");
}

ReverbLookAndFeel::~ReverbLookAndFeel() = default;

ReverbLookAndFeel::Pointer ReverbLookAndFeel::pointerFor(int kind)
{
    switch (kind)
    {
        case 0: return { 13.1f, 2.1f };
        case 1: return { 17.56f, 2.81f };
        case 2: return { 23.79f, 3.81f };
        default: return { 0.0f, 0.0f };
    }
}

void ReverbLookAndFeel::drawRotarySlider(juce::Graphics& g, int x, int y, int w, int h, float pos, float startAngle,
                                         float endAngle, juce::Slider&)
{
    const auto knob = RotaryKnob::inArea(x, y, w, h, pos, startAngle, endAngle);
    // Set before any drawing, so the picture and the pointer, both drawn as if pointing straight
    // up, turn together about the knob's centre.
    g.addTransform(juce::AffineTransform::rotation(knob.angle, knob.centre.x, knob.centre.y));
    if (knobImage != nullptr)
        knobImage->drawWithin(g, knob.square, juce::RectanglePlacement::centred, 1.0f);
    const auto pointer = pointerFor(kind);
    if (pointer.length <= 0.0f)
        return;
    // Measured from the centre: in a square of 40, kind 0 runs from -20 to -6.9. The pointer's
    // length is in fixed units and does not grow with the knob.
    const float top = -knob.size * 0.5f;
    juce::Path bar;
    bar.addLineSegment({ 0.0f, top, 0.0f, top + pointer.length }, pointer.thickness);
    bar.applyTransform(juce::AffineTransform::translation(knob.centre));
    g.setColour(paletteColour(1));
    g.fillPath(bar);
}
