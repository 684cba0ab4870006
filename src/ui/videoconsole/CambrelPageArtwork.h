// The pictures of the video console's show, stream profile and automatic switching pages: our own
// vector drawings, each made anew on every call (the caller owns and may recolour it).
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace cambrelArtwork {

std::unique_ptr<juce::Drawable> warningTriangle(); // 56 x 47: outline and "!" in #FFDF37
std::unique_ptr<juce::Drawable> showAlertIcon();   // 36 x 47: a memory card with "!", #FF0055
std::unique_ptr<juce::Drawable> pencil();          // 21 x 21: a pencil over a bar, #949494 outlined #252424
std::unique_ptr<juce::Drawable> logoPlaceholder(); // 35 x 25: a framed landscape, #CE40B7
std::unique_ptr<juce::Drawable> changeArrows();    // 19 x 18: two arrows, #848484
std::unique_ptr<juce::Drawable> revealEye();       // 20 x 14: an eye, #949494

// The automatic switching page.
std::unique_ptr<juce::Drawable> hostRow();         // 425 x 35: a camera, a microphone and a "HOST" head
std::unique_ptr<juce::Drawable> guestRow();        // 426 x 35
std::unique_ptr<juce::Drawable> hostGuestRow();    // 479 x 35
std::unique_ptr<juce::Drawable> deviceButton();    // 92 x 112: the console's AUTO button, lit blue
std::unique_ptr<juce::Drawable> holdGauge(int minHold); // 30 x 24: a #717171 dial, the needle by value
std::unique_ptr<juce::Drawable> removeCross();     // 28 x 28: a cross in a circle, #585858
std::unique_ptr<juce::Drawable> plusSign();        // 10 x 11, black

} // namespace cambrelArtwork
