// The small white drawings of the channel configuration dialog: the chevrons, the dropper and the
// overwrite prompt's warning sign, the effect and processor icons. Each call makes a new drawable
// of the size given.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace chanconfig {

std::unique_ptr<juce::Drawable> leftChevron();  // 13 x 21
std::unique_ptr<juce::Drawable> rightChevron(); // 23 x 22
// 17 x 17, filled with a horizontal white to 0xffe3e3e3 to white gradient.
std::unique_ptr<juce::Drawable> dropper();
// 69 x 68: a filled 0xffd12a2a circle with an exclamation mark cut out.
std::unique_ptr<juce::Drawable> warningSign();

// The effects page's icons, white line drawings with a white to 0xffe3e3e3 horizontal gradient.
std::unique_ptr<juce::Drawable> echoIcon();   // 32 x 24: a source and three fading repeats
std::unique_ptr<juce::Drawable> reverbIcon(); // 33 x 26: a source inside widening arcs

} // namespace chanconfig
