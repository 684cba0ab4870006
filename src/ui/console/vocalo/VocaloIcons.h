// The streaming console pages' small white drawings, each made to its layout box.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

enum class VocaloIcon
{
    microphone,
    headset,
    wireless,
    soundPads,
    usb1,
    usb2,
    hdmi,
    settings,
    stream,
    headphones,
    linked,
    unlinked,
    tick,
    muted,
    info,
    presentationConsole
};

// A new drawing of the icon, sized to its box (width × height in px), in white.
std::unique_ptr<juce::Drawable> makeVocaloIcon(VocaloIcon icon);
// The icon's box.
juce::Rectangle<float> vocaloIconBox(VocaloIcon icon);
