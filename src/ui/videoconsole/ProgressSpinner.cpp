/*
 * Advances an arc's length and rotation by the time passed since the last tick and paints the
 * result as part of a ring. A change of `spinning` starts or stops the timer, and each tick
 * updates the angles that paint reads.
 */
#include "ui/videoconsole/ProgressSpinner.h"

#include <algorithm>
#include <cmath>

ProgressSpinner::ProgressSpinner(juce::Colour arc, juce::Colour track, platform::Clock& c)
    : arcColour(arc), trackColour(track), clock(c)
{
    spinningLink = spinning.changed.connect([this](bool v) { OnSpinningChanged(v); });
}

ProgressSpinner::~ProgressSpinner()
{
    stopTimer();
}

void ProgressSpinner::OnSpinningChanged(bool value)
{
    if (value)
    {
        // Taken before the timer starts, so that the first tick counts only the time since then.
        lastTickMs = clock.nowMs();
        startTimer(50);
    }
    else
    {
        stopTimer();
        startAngle = arcLength = rotation = 0.0f;
        shrinking = false;
    }
    setVisible(value);
}

void ProgressSpinner::timerCallback()
{
    const auto now = clock.nowMs();
    // The difference of the low 32 bits: a step across their wrap is still the small step it is.
    const float dt = (float) (std::int32_t) ((std::uint32_t) now - (std::uint32_t) lastTickMs);
    constexpr float pi = juce::MathConstants<float>::pi;
    arcLength += dt * (shrinking ? -pi / 4000.0f : pi / 4000.0f);
    if (arcLength < 0.0f)
    {
        // A clock set back makes dt negative, so a growing arc can end up here too; it stays
        // growing.
        arcLength = 0.0f;
        if (shrinking)
            shrinking = false;
    }
    else
    {
        arcLength = std::min(arcLength, 2.0f * pi);
        if (shrinking && arcLength == 0.0f)
            shrinking = false;
        // The exact comparison holds because min() has just set a full arc to this very value.
        if (! shrinking && arcLength == 2.0f * pi)
            shrinking = true;
    }
    rotation += dt * 2.0f * pi / 3000.0f;
    repaint();
    lastTickMs = now;
}

void ProgressSpinner::paint(juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    if (w <= 0.0f || h <= 0.0f)
        return;
    // The hole's share of the diameter: a thickness of 0.15 leaves 0.7.
    const float inner = (w - 2.0f * thickness * w) / w;
    constexpr float twoPi = juce::MathConstants<float>::twoPi;
    if (trackColour.getAlpha() != 0)
    {
        juce::Path ring;
        ring.addPieSegment(0.0f, 0.0f, w, h, 0.0f, twoPi, inner);
        g.setColour(trackColour);
        g.fillPath(ring);
    }
    // Turns only what is drawn from here on, not the track. After 2 s the arc is a quarter circle,
    // turned by 240 degrees.
    g.addTransform(juce::AffineTransform::rotation(rotation, w / 2.0f, h / 2.0f));
    juce::Path arc;
    arc.addPieSegment(0.0f, 0.0f, w, h, startAngle, startAngle + arcLength, inner);
    g.setColour(arcColour);
    g.fillPath(arc);
}
