// Feature mixins of the wireless models: each keeps the properties of one device setting, writes
// a page's change to the device with its command and reads the setting back. A model inherits
// the mixins it has after its base; what differs between models (command ids, relay command,
// flags) is given to the mixin's constructor.
//
// Every mixin holds the model and the model's `updatingFromDevice` flag: a change made while it
// is set came from the device and is not written back. A property read from the device is a
// DeviceValue with its domain from WirelessDomains.h, which decides what of a read is taken. A write sets the mixin's `writePending`,
// so that a poll whose read crossed the write drops its result once.
//
// Relay addressing: a transmitter reached through a receiver is written with the receiver's
// relayed-set command r and the setting's command c as the sub-command ([r, c, data]); a directly
// attached device gets [c, r, data] with r = 0. Reads use [c, 1, r].
//
// The simple mixins (one setting each) are in this file; pairing, gain presets, output gain,
// recording mode and the function button have files of their own.
#pragma once

#include "devices/wireless/WirelessDevice.h"

#include <atomic>

namespace wireless {

// A one-byte relay-addressed set.
bool relayedSet(WirelessDevice& model, std::uint8_t command, std::uint8_t relayCommand, bool relayed,
                std::uint8_t value);

} // namespace wireless

// Automatic gain (command 21 or the model's): [mode, level] read, the mode written alone.
class WirelessTrimora
{
public:
    WirelessTrimora(WirelessDevice& model, bool& updatingFromDevice, const SelfReference& self, std::uint8_t command);

    DeviceValue<WirelessDevice::TrimoraMode> trimoraMode;
    DeviceValue<std::uint8_t> trimoraLevel;
    std::atomic<bool> writePending { false };

    // The manual gain steps are 0 to 30 (modes 2 to 32).
    static constexpr int highestLevel = 30;

    bool Poll(bool immediate);

private:
    void OnTrimoraModeChanged(WirelessDevice::TrimoraMode mode);

    WirelessDevice& model;
    bool& updating;
    const SelfReference& self;
    const std::uint8_t command;
};

class WirelessLEDsBrightness
{
public:
    WirelessLEDsBrightness(WirelessDevice& model, bool& updatingFromDevice, std::uint8_t command,
                           std::uint8_t relayCommand, bool relayed);

    DeviceValue<WirelessDevice::LEDsBrightnessType> ledsBrightness;
    std::atomic<bool> writePending { false };
    // The small system's form: command 61 with [unit, 1 for mid else 0], unit 0 for the receiver
    // itself and relay command - 12 for a relayed transmitter.
    std::atomic<bool> twoLevelForm { false };


    // Direct read.
    void Poll();

private:
    void OnBrightnessChanged(WirelessDevice::LEDsBrightnessType value);

    WirelessDevice& model;
    bool& updating;
    const std::uint8_t command, relayCommand;
    const bool relayed;
};

class WirelessLavGain
{
public:
    WirelessLavGain(WirelessDevice& model, bool& updatingFromDevice, std::uint8_t command, std::uint8_t relayCommand,
                    bool relayed);

    DeviceValue<std::uint8_t> lavGain;
    std::atomic<bool> writePending { false };

    // Direct read, made by the owning model's refresh.
    void Read();

private:
    WirelessDevice& model;
    bool& updating;
    const std::uint8_t command, relayCommand;
    const bool relayed;
};

class WirelessTalvoLockMute
{
public:
    WirelessTalvoLockMute(WirelessDevice& model, bool& updatingFromDevice, std::uint8_t command,
                          std::uint8_t relayCommand, bool relayed);

    DeviceValue<bool> lockMute;
    std::atomic<bool> writePending { false };

private:
    WirelessDevice& model;
    bool& updating;
    const std::uint8_t command, relayCommand;
    const bool relayed;
};

// Command 33.
class WirelessDropoutEnabled
{
public:
    static constexpr std::uint8_t command = 33;

    WirelessDropoutEnabled(WirelessDevice& model, bool& updatingFromDevice);

    DeviceValue<bool> dropoutEnabled;

    // Direct read, made by the owning model: true when the byte is 1.
    void Read();

private:
    WirelessDevice& model;
    bool& updating;
};

class WirelessTimeoutEnabled
{
public:
    WirelessTimeoutEnabled(WirelessDevice& model, bool& updatingFromDevice, int command);

    DeviceValue<bool> timeoutEnabled;
    std::atomic<bool> writePending { false };

private:
    WirelessDevice& model;
    bool& updating;
    const int command;
};

class WirelessHpf
{
public:
    WirelessHpf(WirelessDevice& model, bool& updatingFromDevice, int command);

    DeviceValue<HighPassFiltrable> highPassFilter;
    std::atomic<bool> writePending { false };

private:
    WirelessDevice& model;
    bool& updating;
    const int command;
};

// Display backlight, command 4.
class WirelessBackLight
{
public:
    static constexpr std::uint8_t command = 4;

    WirelessBackLight(WirelessDevice& model, bool& updatingFromDevice, const SelfReference& self);

    DeviceValue<std::uint8_t> backLight;
    std::atomic<bool> writePending { false };

    bool Poll(bool immediate);

private:
    WirelessDevice& model;
    bool& updating;
    const SelfReference& self;
};

// Safety channel, command 7.
class WirelessSafetyChannel
{
public:
    static constexpr std::uint8_t command = 7;

    WirelessSafetyChannel(WirelessDevice& model, bool& updatingFromDevice, const SelfReference& self);

    DeviceValue<std::uint8_t> safetyChannel;
    std::atomic<bool> writePending { false };

    bool Poll(bool immediate);
    // Direct read.
    void Read();

private:
    WirelessDevice& model;
    bool& updating;
    const SelfReference& self;
};

// Charging case, command 32 (read only): [1 in a case, case id u32 little-endian].
class WirelessChargeCase
{
public:
    static constexpr std::uint8_t command = 32;

    WirelessChargeCase(WirelessDevice& model, const SelfReference& self);

    DeviceValue<bool> inChargeCase;
    // Eight upper-case hexadecimal digits; empty when not in a case or the id is 0.
    DeviceValue<juce::String> chargeCaseId;
    // The device has answered the read at least once: until then `inChargeCase` is a default,
    // not the device's word. Set after the flag and the id it came with.
    DeviceValue<bool> chargeCaseReported;
    // While above 9 the read sends nothing and reports success.
    std::atomic<int> skipCount { 0 };

    bool Poll(bool immediate);

private:
    WirelessDevice& model;
    const SelfReference& self;
};
