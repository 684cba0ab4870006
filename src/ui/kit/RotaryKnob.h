// What the knob looks share: the knob's square in a slider's area and the angle of its value.
#pragma once

#include <juce_graphics/juce_graphics.h>

struct RotaryKnob
{
    // The square of side min(w, h) centred in the area.
    juce::Rectangle<float> square;
    juce::Point<float> centre;
    float size = 0.0f;
    // startAngle + pos x (endAngle - startAngle), radians clockwise from straight up.
    float angle = 0.0f;

    static RotaryKnob inArea(int x, int y, int w, int h, float pos, float startAngle, float endAngle);
};

// The robot knob's three detents: an angle in [start, end] snaps to start below the first
// quarter of the range, to the middle up to the third quarter and to end above it; an angle
// outside the range stays as it is.
float robotDetentAngle(float angle, float startAngle, float endAngle);
