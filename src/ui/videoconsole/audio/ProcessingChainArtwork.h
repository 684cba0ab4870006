// The pictures on the processing chain page's round processor toggles: our own vector drawings,
// each on a canvas of the size given, filled with a vertical gradient from white at the top to a
// light grey (`shadeBottom`) at the bottom, so they read on the toggles' dark dome whether the
// ring is lit or not. Each call makes a new drawable that the caller owns.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace chainArtwork {

constexpr juce::uint32 shadeTop = 0xffffffff;
constexpr juce::uint32 shadeBottom = 0xffc4c4c4;

std::unique_ptr<juce::Drawable> highPass();  // 21 x 24: a response rising from the low end to a level top
std::unique_ptr<juce::Drawable> deEsser();   // 22 x 22: an "s" struck through
std::unique_ptr<juce::Drawable> noiseGate(); // 32 x 25: a floor, the open gate raised, the floor again
std::unique_ptr<juce::Drawable> compressor(); // 35 x 32: a wave squeezed between two arrows
std::unique_ptr<juce::Drawable> equaliser(); // 19 x 19: three band bars, the middle one tallest
std::unique_ptr<juce::Drawable> lumexa();    // 27 x 13: a fundamental and its falling harmonics
std::unique_ptr<juce::Drawable> dunvex();    // 27 x 13: one slow, deep wave
std::unique_ptr<juce::Drawable> panning();   // 30 x 12: a double arrow over a centre mark

} // namespace chainArtwork
