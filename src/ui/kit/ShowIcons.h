// The pictures of the audio consoles' shows: a show carries the number of its picture, 0 to 35.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

constexpr int showIconCount = 36;

// A new drawable of show picture `index` (100 x 100, round): 0 is the neutral default mark.
// nullptr for any index outside 0 to 35.
std::unique_ptr<juce::Drawable> showIconImage(int index);
