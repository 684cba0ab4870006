// One output gain mode of a wireless receiver in a list: its name on the right, its icon in a
// column at the right edge, drawn darker while selected. The list sets the click handler.
#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The icon of output gain mode `mode` (1 Manual, 2 Preset, 3 Headphone, 4 Headset) as the
// receiver pages draw it; nullptr for another mode.
std::unique_ptr<juce::Drawable> gainModeIcon(int mode);
// "Manual", "Preset", "Headphone", "Headset" through the text table; empty for another mode.
juce::String gainModeText(int mode);

class GainModeItem : public juce::Button
{
public:
    explicit GainModeItem(int mode);
    ~GainModeItem() override;

    Property_Base<bool> selected { false };
    const int mode;
    const juce::String text;
    std::unique_ptr<juce::Drawable> icon;

    // Where the icon goes in an item of `width` x `height` (empty without an icon).
    juce::Rectangle<int> iconArea(int width, int height) const;

    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    sigslot::scoped_connection repaintConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GainModeItem)
};
