// A placeholder tile for a video console attached over USB before the application has taken it
// up: disabled, with a half-transparent picture, the name "Cambrel", the text "USB" and a busy
// bar. Message thread only.
#pragma once

#include "ui/shell/DeviceComponent.h"

#include <memory>

class UsbCambrelDevice : public DeviceComponent
{
public:
    UsbCambrelDevice();

    void paint(juce::Graphics& g) override;
    void resized() override;

    std::unique_ptr<juce::Drawable> picture;
    double busyValue = -1.0;
    juce::ProgressBar busyBar { busyValue };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(UsbCambrelDevice)
};
