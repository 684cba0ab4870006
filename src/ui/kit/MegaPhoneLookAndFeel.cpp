/*
 * Draws a rotary slider as a single picture, turned about the knob's centre to the angle that
 * RotaryKnob works out from the slider's position.
 */
#include "ui/kit/MegaPhoneLookAndFeel.h"

#include "ui/kit/Artwork.h"
#include "ui/kit/RotaryKnob.h"

MegaPhoneLookAndFeel::MegaPhoneLookAndFeel() : knobImage(createArtworkDrawable("knob-megaphone.svg"))
{
}

MegaPhoneLookAndFeel::~MegaPhoneLookAndFeel() = default;

void MegaPhoneLookAndFeel::drawRotarySlider(juce::Graphics& g, int x, int y, int w, int h, float pos, float startAngle,
                                     float endAngle, juce::Slider&)
{
    const auto knob = RotaryKnob::inArea(x, y, w, h, pos, startAngle, endAngle);
    // Must precede the drawing, since a transform affects only what is drawn after it.
    g.addTransform(juce::AffineTransform::rotation(knob.angle, knob.centre.x, knob.centre.y));
    if (knobImage != nullptr)
        knobImage->drawWithin(g, knob.square, juce::RectanglePlacement::centred, 1.0f);
}
