// The pictures of the transport and waveform panels, drawn from SVG text held here.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace waveformArtwork {

// 42 x 36: a curved arrow turning back.
std::unique_ptr<juce::Drawable> backArrow();
// 41 x 45: a curved arrow turning forwards, with a drop shadow.
std::unique_ptr<juce::Drawable> forwardArrow();
// 25 x 25: a circular arrow in #F9F9F9 (turning back, or forwards) with a marker flag in `flag`.
std::unique_ptr<juce::Drawable> markerJump(bool forwards, juce::Colour flag);
// 37 x 25: a marker flag in `flag`.
std::unique_ptr<juce::Drawable> markerFlag(juce::Colour flag);
// 20 x 20: a clock face drawn in 0xff565656.
std::unique_ptr<juce::Drawable> clockFace();
// 28 x 23: a magnifying glass with a plus or a minus sign, drawn in black.
std::unique_ptr<juce::Drawable> magnifier(bool plus);
// 6 x 276: a trim handle's bar in `fill` at `opacity` with a white grip, rounded on the left
// (the start handle) or on the right (the end handle).
std::unique_ptr<juce::Drawable> trimHandle(bool roundedLeft, juce::Colour fill, float opacity);

} // namespace waveformArtwork
