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

// The basic processing knobs' icons, white.
std::unique_ptr<juce::Drawable> depthIcon();   // 35 x 31: a low wave under a floor line
std::unique_ptr<juce::Drawable> sparkleIcon(); // 26 x 27: a four-pointed star
std::unique_ptr<juce::Drawable> punchIcon();   // 24 x 23: a fist of three bars and a thumb

// The processing chain's icons (white to 0xffe3e3e3; the high boost plain white), one per
// chain row: 0 high-pass 20 x 22, 1 de-esser 22 x 22, 2 noise gate 32 x 24, 3 compressor 35 x 32,
// 4 equaliser 18 x 18, 5 exciter 26 x 12, 6 bass enhancer 26 x 12, 7 panning 29 x 11,
// 8 high boost 30 x 15. Null for any other row.
std::unique_ptr<juce::Drawable> chainIcon(int row);
// The processing suite's wordmark, 61 x 8 in 0xffc0d42f.
std::unique_ptr<juce::Drawable> suiteWordmark();
// The presets page's back arrow: a white chevron pointing left, 14 x 23.
std::unique_ptr<juce::Drawable> backChevron();
// The add-preset plus, 19 x 19, drawn black (its users recolour it).
std::unique_ptr<juce::Drawable> plusIcon();

// The colour a source's drawings (the header's icon, the lit page dot, the microphone picture)
// take on the dialog's dark face: a source with no colour yet, opaque black or fully transparent
// (the console's default, ARGB 0), is drawn in the display's grey, where it would vanish.
juce::Colour drawnSourceColour(juce::Colour sourceColour);

// Drawings kept as pictures: a drawing is rendered once into an image at the screen's pixel scale
// and a repaint copies the image, where drawing the paths again would cost many times more.
// The physical pixel scale `g` draws at, at least 1.
float pixelScale(juce::Graphics& g);
// A transparent image of `size` logical pixels at `scale` with `drawing` centred in it.
juce::Image renderPicture(const juce::Drawable& drawing, juce::Point<int> size, float scale);
// Draws `picture`, rendered at `scale`, with its top left corner at `at`.
void drawPicture(juce::Graphics& g, const juce::Image& picture, juce::Point<int> at, float scale);

} // namespace chanconfig
