// The pictures of the video console's system pages: our own vector drawings, each made anew
// from its SVG text on every call so that the caller may recolour it.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace cambrelSystemArtwork {

std::unique_ptr<juce::Drawable> wifiSymbol();  // 37 x 26, black: a dot under three arcs
std::unique_ptr<juce::Drawable> cross();       // 19 x 19: a diagonal cross in #D12A2A
std::unique_ptr<juce::Drawable> portSymbol();  // 33 x 28, black: a network port
std::unique_ptr<juce::Drawable> cablePlug();   // 77 x 23, black: a cable with its plug
std::unique_ptr<juce::Drawable> lock();        // 13 x 17, white
// 66 x 49, white: the dot alone (arcs 0) up to the dot with three arcs, each resting on the
// full drawing's baseline.
std::unique_ptr<juce::Drawable> signal(int arcs);
std::unique_ptr<juce::Drawable> bluetoothRune(); // 29 x 42, white
std::unique_ptr<juce::Drawable> logsIcon();      // 32 x 38, black: a document over "LOG"
std::unique_ptr<juce::Drawable> usbDevices();    // 65 x 24, white: a webcam, a microphone, a drive
std::unique_ptr<juce::Drawable> laptop();        // 33 x 25, white

} // namespace cambrelSystemArtwork
