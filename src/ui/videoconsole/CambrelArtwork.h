// The video console's pictures: our own vector drawings at the sizes its windows and pages draw
// them, each made anew from its SVG text on every call (the caller owns and may recolour it).
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace cambrelArtwork {

// A drawable of an SVG text; nullptr when the text is no SVG.
std::unique_ptr<juce::Drawable> fromSvg(const char* svg);
// The same for a text made at run time (the console's PiP layouts' icons).
std::unique_ptr<juce::Drawable> fromSvgText(const juce::String& svg);

std::unique_ptr<juce::Drawable> closeButton();     // 16 x 16: a circle #EB6A5E with a cross
std::unique_ptr<juce::Drawable> minimiseButton();  // 16 x 16: a circle #F3BD4F with a bar #8D581C
std::unique_ptr<juce::Drawable> arrowDown();       // 9 x 7, black
std::unique_ptr<juce::Drawable> arrowRight();      // 7 x 9, black
std::unique_ptr<juce::Drawable> titleArtwork();    // 211 x 26: the console's name plate
std::unique_ptr<juce::Drawable> logo();            // 202 x 201, black
std::unique_ptr<juce::Drawable> chevron();         // 14 x 8, black
std::unique_ptr<juce::Drawable> infoIcon();        // 24 x 24: an "i" in a circle, #1FD6EF
// The entry page's tiles.
std::unique_ptr<juce::Drawable> sceneBuilderTile();  // 118 x 43
std::unique_ptr<juce::Drawable> audioMixerTile();    // 71 x 69
std::unique_ptr<juce::Drawable> deviceConfigTile();  // 69 x 69
std::unique_ptr<juce::Drawable> autoSwitchingTile(); // 70 x 70
std::unique_ptr<juce::Drawable> streamProfilesTile(); // 58 x 57
std::unique_ptr<juce::Drawable> windowMark();        // 19 x 18: an arrow out to the top right

} // namespace cambrelArtwork
