/*
 * Draws a rotary slider in layers: a palette disc, a ring from the start angle to the current one,
 * then the cap picture turned to that angle.
 */
#include "ui/kit/MasterProcessorLookAndFeel.h"

#include "ui/kit/Artwork.h"
#include "ui/kit/Palette.h"
#include "ui/kit/RotaryKnob.h"

MasterProcessorLookAndFeel::MasterProcessorLookAndFeel() : knobImage(createArtworkDrawable("knob-master.svg"))
{
}

MasterProcessorLookAndFeel::~MasterProcessorLookAndFeel() = default;

void MasterProcessorLookAndFeel::drawRotarySlider(juce::Graphics& g, int x, int y, int w, int h, float pos,
                                                  float startAngle, float endAngle, juce::Slider&)
{
    const auto knob = RotaryKnob::inArea(x, y, w, h, pos, startAngle, endAngle);
    g.setColour(paletteColour(0));
    // The cap of half the size keeps a tiny knob's disc from being inset past its centre.
    g.fillEllipse(knob.square.reduced(std::min(0.2f, knob.size * 0.5f)));
    juce::Path ring;
    ring.addPieSegment(knob.square, startAngle, knob.angle, 0.84f);
    g.setColour(juce::Colour(0xffbdff00u));
    g.fillPath(ring);

    // Comes after the ring, whose angles already include the value; turning it too would apply the
    // angle twice.
    g.addTransform(juce::AffineTransform::rotation(knob.angle, knob.centre.x, knob.centre.y));
    if (knobImage != nullptr)
        knobImage->drawWithin(g, knob.square.reduced(0.08f * knob.size), juce::RectanglePlacement::centred, 1.0f);
}
