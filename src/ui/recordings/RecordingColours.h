// The twelve colour marks a recording can carry, by colour index 0 to 11.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

extern const std::array<juce::Colour, 12> recordingColours;

// The mark of a colour index, clamped into 0 to 11 so that any stored value draws a mark.
juce::Colour recordingColour(int index) noexcept;

// A mark colour with red, green and blue each divided by 1.4, alpha kept: the bottom of the
// marks' gradients.
juce::Colour darkerMark(juce::Colour c) noexcept;
