// A receiver's output level: the mode (coarse, manual, preset, headphone, headset) and the gain
// of each mode, exchanged with the receiver as one two-byte block [mode, gain of that mode]
// (command 5). A gain is written only while its mode is the active one; changing the mode sends
// the new mode with its gain, converting between coarse and fine gain unless the model turned
// that off. The headphone and headset gains always hold the same value.
#pragma once

#include "devices/wireless/WirelessDevice.h"

#include <atomic>

class WirelessGainMode
{
public:
    static constexpr std::uint8_t command = 5;
    static constexpr int highestFineGain = 10;

    WirelessGainMode(WirelessDevice& model, bool& updatingFromDevice, const SelfReference& self);

    // Each with its domain (WirelessDomains.h).
    DeviceValue<WirelessDevice::OutputGainMode> outputGainMode;
    DeviceValue<WirelessDevice::CoarseGain> outputCoarseGain;
    DeviceValue<WirelessDevice::OutputFineGain> outputFineGain;
    DeviceValue<WirelessDevice::OutputPresetGain> outputPresetGain;
    DeviceValue<int> outputHeadphoneGain;
    DeviceValue<int> outputHeadsetGain;

    // A change to mode 0 or 1 converts the other mode's gain.
    bool convertOnModeChange = true;
    std::atomic<bool> writePending { false };
    // Gain changes are written to the device.
    bool writeBackEnabled = true;

    // Reads the block; the values reach the properties on the message thread, or at once when
    // `immediate`, by their domains: a mode above 4 is not taken (nor the block's gain), nor a
    // coarse gain above 2 or a fine gain above 10 (nor a preset index above 9): the properties
    // keep their values. The headphone and headset gain is taken as sent.
    bool Poll(bool immediate);

    void OnOutputGainModeChanged(WirelessDevice::OutputGainMode mode);

private:
    void OnGainChanged(int mode, int gain);

    WirelessDevice& model;
    bool& updating;
    const SelfReference& self;

    JUCE_DECLARE_NON_COPYABLE(WirelessGainMode)
};
