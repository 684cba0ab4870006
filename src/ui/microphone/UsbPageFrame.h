// What the USB device pages (small interface, condenser and camera microphone) share: one row of
// 56 x 56 controls with a caption under each, the conversion between a device gain in dB and a
// level percentage, and the high-pass display. The pages share no base class; each lays out,
// colours and binds its row with these.
#pragma once

#include "devices/HighPassFiltrable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

class ColouredDrawableButton;
class HpfControl;

namespace usbpage {

using Row = std::pair<juce::Component*, juce::Label*>;

// Every page is this high; the settings host gives it its width.
constexpr int pageHeight = 112;
// The page timer's period: it carries slider positions into the level properties.
constexpr int sliderTimerMs = 25;
constexpr juce::uint32 backgroundColour = 0xFF444548;

// The level (percent) of a gain within [minDb, maxDb]: truncated, 0 to 100. A range of no width,
// a reversed one or a value that is not a number gives 0; a gain outside the range is held to it.
unsigned char gainToLevel(float gainDb, float minDb, float maxDb);
// The whole-dB gain of a level within [minDb, maxDb], rounded half away from zero.
float levelToGain(unsigned char level, float minDb, float maxDb);

// Shows a device gain on a level: the level the gain converts to, unless the level already
// stands for that gain (the gain this page wrote from it coming back), so that the truncating
// conversion does not walk a level down on its way out and back.
template <typename LevelProperty>
void showGain(LevelProperty& level, float gainDb, float minDb, float maxDb)
{
    if (levelToGain(level.get(), minDb, maxDb) != gainDb)
        level.set(gainToLevel(gainDb, minDb, maxDb));
}

// Off, 75 Hz, 150 Hz, off.
HighPassFiltrable nextHighPass(HighPassFiltrable value);

// Caption font (application font, regular, 11 pt), centred-top, left out of the accessibility
// tree.
void setUpCaption(juce::Label& caption, const juce::String& text);
// White caption text.
void colourCaption(juce::Label& caption);
// The four colours of a row button, then a repaint.
void colourRowButton(ColouredDrawableButton& button);

// Places the visible rows' controls 78 pixels apart, centred in `width`, each caption under its
// control at least 56 pixels wide (wider for a wider text, then centred on the control).
void layoutRow(const std::vector<Row>& rows, int width);

// Shows a high-pass value on `button`: its icon, image inset and, when `caption` is given, the
// accessible description "caption text" + " " + the value's text. A value out of range shows
// the off icon with an empty text.
void showHighPass(HpfControl& button, HighPassFiltrable value, const juce::Label* caption);
// "Disabled", "75Hz" or "150Hz"; empty for another value.
juce::String highPassText(HighPassFiltrable value);

} // namespace usbpage
