/*
 * Draws a knob in two stages: the base and its discs upright, then the pointer and the cap turned
 * to one of three detents. The order matters, since the rotation affects everything drawn after
 * it.
 */
#include "ui/kit/RobotLookAndFeel.h"

#include "ui/kit/Artwork.h"
#include "ui/kit/Palette.h"
#include "ui/kit/RotaryKnob.h"

RobotLookAndFeel::RobotLookAndFeel()
    : baseImage(createArtworkDrawable("robot-base.png")), capImage(createArtworkDrawable("robot-cap.png"))
{
}

RobotLookAndFeel::~RobotLookAndFeel() = default;

void RobotLookAndFeel::drawRotarySlider(juce::Graphics& g, int x, int y, int w, int h, float pos, float startAngle,
                                        float endAngle, juce::Slider&)
{
    const auto knob = RotaryKnob::inArea(x, y, w, h, pos, startAngle, endAngle);
    const float cx = knob.centre.x, cy = knob.centre.y;
    const auto atOwnSize = juce::RectanglePlacement::doNotResize | juce::RectanglePlacement::centred;

    g.setGradientFill(juce::ColourGradient(paletteColour(0), 0.0f, knob.square.getY(), paletteColour(219), 0.0f,
                                           knob.square.getBottom(), false));
    // The discs and the pointer have fixed sizes, so a larger slider area only moves their centre.
    g.fillEllipse(juce::Rectangle<float>(68.0f, 68.0f).withCentre(knob.centre));
    if (baseImage != nullptr)
        baseImage->drawWithin(g, knob.square, atOwnSize, 1.0f);
    g.setColour(paletteColour(220));
    g.fillEllipse(juce::Rectangle<float>(44.0f, 44.0f).withCentre(knob.centre));

    g.addTransform(juce::AffineTransform::rotation(robotDetentAngle(knob.angle, startAngle, endAngle), cx, cy));
    juce::Path outer, inner;
    // The outer triangle shows as a rim round the inner one: the tip is 3 higher and the base 3
    // wider on each side. Both bases lie on the same line, so there is no rim there.
    outer.addTriangle(cx, cy - 32.0f, cx - 8.37f, cy - 17.25f, cx + 8.37f, cy - 17.25f);
    inner.addTriangle(cx, cy - 29.0f, cx - 5.37f, cy - 17.25f, cx + 5.37f, cy - 17.25f);
    g.setColour(paletteColour(223));
    g.fillPath(outer);
    g.setColour(paletteColour(222));
    g.fillPath(inner);
    if (capImage != nullptr)
        capImage->drawWithin(g, knob.square, atOwnSize, 1.0f);
}
