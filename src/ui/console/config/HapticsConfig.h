// The "Haptics" page of the device configuration screen: how the console's controls give haptic
// feedback (SYSTEM/systemHapticSetting). Three columns, left to right "No Haptic Feedback",
// "Haptic Feedback On Hold" and "Haptic Feedback Always On", each a picture, a round choice
// button and a caption. The console's value decides which button is on and whose caption is
// white; a click only writes, and a value the page does not know selects nothing.
#pragma once

#include "console/ConsoleTypes.h"
#include "console/SyncProperty.h"
#include "ui/kit/DeviceConfigButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class HapticsConfig : public juce::Component, public SyncPropertyBase<HapticMode>::Listener
{
public:
    explicit HapticsConfig(SyncMultiClient& client);
    ~HapticsConfig() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void valueChanged(SyncPropertyBase<HapticMode>& property) override;

    // The button of value 0, 1 or 2 (the columns left to right), null for any other.
    DeviceConfigButton* buttonOf(int value) const;

    std::unique_ptr<SyncProperty<HapticMode>> haptics;
    std::unique_ptr<DeviceConfigButton> offButton, onHoldButton, alwaysOnButton;
    std::unique_ptr<juce::Drawable> handIcon, arcIcon, clockIcon;
    std::array<juce::Point<int>, 3> handCentres;
    std::array<juce::Point<int>, 2> arcCentres;
    juce::Point<int> clockCentre;
    // By value: 0 off, 1 on hold, 2 always on.
    std::array<juce::String, 3> captions;
    std::array<juce::Rectangle<int>, 3> captionAreas;
    std::array<juce::Colour, 3> captionColours;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HapticsConfig)
};
