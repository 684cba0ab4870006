// The white pictures of the audio setup page: the source icons of the strips and tiles, the
// input-type icons, the digit discs, the strip's gear, cross and colour ring, the link icon and
// the warning triangle. Each call makes a new drawable at the size the page draws it. The drawings are made once and shared.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// A drawing shared by every user: made once, never changed, drawn through const calls.
using Icon = std::shared_ptr<const juce::Drawable>;

namespace audiosetup {

enum class Model
{
    large, // Bravix
    compact // Tamlo
};

// The icon a strip shows for source `code` 7..15 (USB, chat, Bluetooth, ...); null otherwise.
Icon stripSourceIcon(int code);
// The icon of input type 0 microphone, 1 instrument, 2 line, 3 wireless; null for others.
Icon inputTypeIcon(int inputType);
// A 21 x 21 white disc with `digit` cut out.
Icon digitDisc(int digit);
// The compact console's headset (headphones with a boom microphone), 142 x 171, white.
Icon headsetIcon();
// The icon of a source's drag container (30 x 50 for combo inputs 1 to 4; the sizes of the
// other sources); null for codes without one. Code 2 depends on the model.
Icon dragContainerIcon(int code, Model model);
// Combo input `input` (1 to 4): its digit in a small circle above a round connector, 30 x 50.
Icon comboInputIcon(int input);

Icon gearIcon();        // 17 x 18, 0xff4f4f4f
Icon crossIcon();       // 10 x 10, white
Icon colourRingIcon();  // 28 x 28, light grey at 30 %
Icon linkIcon();        // 22 x 21, white
Icon warningTriangle(); // 58 x 51, 0xfff4c10d

} // namespace audiosetup
