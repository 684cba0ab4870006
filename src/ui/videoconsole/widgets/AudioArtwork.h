// The pictures of the video console's audio mixer: the inputs' icons, the strip's buttons, the
// mixes' icons and the mixer page's round buttons. Our own vector drawings, each made anew on
// every call (the caller owns it and may recolour it). Sizes are those the pages draw them at.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace audioArtwork {

// The icon of audio input type 0 to 25, drawn in black on 24 x 24 (the HDMI inputs 7 to 18 share
// one); any other type gets the default icon, a plain jack.
std::unique_ptr<juce::Drawable> sourceIcon(int type);

std::unique_ptr<juce::Drawable> gear();          // 16 x 17, white
std::unique_ptr<juce::Drawable> speakerSlash();  // 16 x 16, white
std::unique_ptr<juce::Drawable> headphones();    // 71 x 71, white
std::unique_ptr<juce::Drawable> chainOpen();     // 13 x 13, white
std::unique_ptr<juce::Drawable> chainClosed();   // 13 x 13, white
std::unique_ptr<juce::Drawable> cross(juce::Colour);       // 16 x 16, two round-capped strokes
std::unique_ptr<juce::Drawable> handleGrid(juce::Colour);  // 15 x 15, nine 3 x 3 squares
std::unique_ptr<juce::Drawable> circleBar(juce::Colour);   // 16 x 16, a circle crossed by a bar
std::unique_ptr<juce::Drawable> liveMarker(juce::Colour);  // 58 x 23, a bar and a box with waves
std::unique_ptr<juce::Drawable> plus();                    // 10 x 11, black

// The icon of mix 0 to 10 in white (none for any other value).
std::unique_ptr<juce::Drawable> mixIcon(int mix);
std::unique_ptr<juce::Drawable> chevronUp();     // 14 x 8, black
std::unique_ptr<juce::Drawable> chevronDown();   // 14 x 8, black
std::unique_ptr<juce::Drawable> compressor();    // 25 x 22, white
std::unique_ptr<juce::Drawable> clock();         // 22 x 22, white

} // namespace audioArtwork
