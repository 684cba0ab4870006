// The chooser of what a wireless unit's function button does (mark, mute, record, backlight or
// nothing): the modes the device's type and product offer, each with its text and icon, the
// current one darker, in a call-out box beside the page's button-mode button. A click writes the
// mode into the device's record and closes the call-out. Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class TessivSession;

// The icon of a button mode on a device type; null for modes above 3.
std::unique_ptr<juce::Drawable> buttonModeIcon(int mode, int deviceType);
// The text of a button mode on a device type ("Backlight" for mode 0 of the second-generation
// receiver, "None" on others); empty for modes above 3.
juce::String buttonModeText(int mode, int deviceType);
// The modes offered for a device type and the USB product of a relayed transmitter, in order.
std::vector<int> buttonModesOffered(int deviceType, int productId);

class WirelessButtonModePopOver : public juce::Component
{
public:
    static constexpr int itemWidth = 116;
    static constexpr int itemHeight = 38;

    WirelessButtonModePopOver(TessivSession& session, Property_Base<BaseSessionInfo::UID>& target);
    ~WirelessButtonModePopOver() override;

    // Rebuilds the items for the device as it is now and shows them in a call-out box at
    // `area` (screen coordinates), dismissing any earlier one.
    void Show(juce::Rectangle<int> area);
    // Rebuilds the items and sizes the popover to them.
    void Update();

    void resized() override;

    class Item : public juce::Button
    {
    public:
        Item(int mode, juce::String text, std::unique_ptr<juce::Drawable> icon, bool selected);
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        const int mode;
        const juce::String text;
        std::unique_ptr<juce::Drawable> icon;
        const bool selected;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Item)
    };

    TessivSession& session;
    Property_Base<BaseSessionInfo::UID>& target;
    std::vector<std::unique_ptr<Item>> items;

private:
    void Dismiss();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WirelessButtonModePopOver)
};
