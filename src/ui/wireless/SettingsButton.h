// The square setting button of the wireless and USB device pages: a ColouredDrawableButton whose
// icon sits above the value it shows, written under it in small white letters (half transparent
// while the button or a parent is disabled). Toggleable; the owner sets the icon, text, toggle
// state and colours. Not the device tile's TessivDevice::SettingsButton.
#pragma once

#include "ui/kit/ColouredDrawableButton.h"

class SettingsButton : public ColouredDrawableButton
{
public:
    SettingsButton();

    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SettingsButton)
};
