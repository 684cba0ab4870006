// The firmware updater of the audio production consoles; its steps are not written yet.
#pragma once

#include "update/FirmwareUpdater.h"

#include <juce_core/juce_core.h>

class HidDevices;

class BravixFirmwareUpdater final : public FirmwareUpdater, public juce::TimeSliceClient
{
public:
    BravixFirmwareUpdater(HidDevices& devices, juce::TimeSliceThread& thread, FirmwareDataOTA& source);

    void StartUpdate() override;
    void Prepare(int deviceId) override;
    void ForceUpdate() override;
    int useTimeSlice() override;

private:
    HidDevices& devices;
    juce::TimeSliceThread& thread;
};
