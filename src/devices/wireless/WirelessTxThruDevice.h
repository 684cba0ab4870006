// A transmitter reached over the air through a receiver, shown and edited as if it were
// attached itself. Every request goes to the receiver's HID device, addressed with relay
// commands that carry the transmitter's index i (0 or 1):
//
//   11 + i  status block (get)              15 + i  name, 22 bytes (get and set)
//   13 + i  relayed set [13 + i, setting, data]: 6 + i clock, 24 recording format, 30 stop,
//           and the feature mixins' ids
//   26 + i  clear, sent once when no transmitter is linked
//   81      small system: noise reduction, sub-command i + 1
//
// The receiver owns two of these, polls them at each of its own polls and sets `present`.
//
// Status block (answer data of 11 + i, little-endian): 0 RFID u32, 8 version u16 (major bits
// 8-15, minor 4-7, patch 0-3), 14 lock/mute (button input x), 15 recording input a, 16 recording
// format, 17 recording input b, 18 LED brightness, 20 button input y, 21 lav gain, 22 battery,
// 23 product id u16 (0: none linked); with 36-byte reports also 25 automatic-gain mode, 26
// recording input c, 27 automatic-gain level, 28 bit 0 timeout, bits 1-2 high-pass filter.
//
// Small system (report 1, command 85 with argument i + 1; from answer byte 2): 0 u32 v (0: none
// linked; low 16 bits the version), 7 battery, 8 LED state, 9 noise reduction.
#pragma once

#include "devices/wireless/WirelessButtonMode.h"
#include "devices/wireless/WirelessFeatureMixins.h"
#include "devices/wireless/WirelessRecMode.h"
#include "devices/wireless/WirelessTxDevice.h"
#include "update/FirmwareVersion.h"

#include <atomic>
#include <cstddef>

// The status block of a relayed transmitter, decoded from its fixed layout.
struct RelayedTxStatus
{
    std::uint32_t rfid = 0;
    std::uint16_t version = 0;
    std::uint8_t lockMute = 0, recordingA = 0, recordingFormat = 0, recordingB = 0, ledBrightness = 0;
    std::uint8_t buttonY = 0, lavGain = 0, battery = 0;
    std::uint16_t productId = 0;
    std::uint8_t trimoraMode = 0, recordingC = 0, trimoraLevel = 0, filterAndTimeout = 0;

    // `data` holds `length` bytes of answer data; bytes past its end read as 0.
    static RelayedTxStatus parse(const std::uint8_t* data, std::size_t length);
};

// The small system's transmitter status, decoded from its fixed layout (14 bytes of answer data).
struct FennikTxStatus
{
    std::uint32_t value = 0;
    std::uint8_t battery = 0, ledState = 0, noiseReduction = 0;

    static FennikTxStatus parse(const std::uint8_t* data, std::size_t length);
};

class WirelessTxThruDevice : public WirelessTxDevice,
                             public WirelessRecMode,
                             public WirelessButtonMode,
                             public WirelessTalvoLockMute,
                             public WirelessTrimora,
                             public WirelessLEDsBrightness,
                             public WirelessLavGain,
                             public WirelessHpf,
                             public WirelessTimeoutEnabled
{
public:
    // Answers that follow a failed status request are ignored for this long.
    static constexpr int holdOffAfterFailureMs = 1150;
    static constexpr int fennikHoldOffAfterFailureMs = 750;
    static constexpr int fennikTimeoutMs = 250;

    WirelessTxThruDevice(HidDevices& hidDevices, int index);
    ~WirelessTxThruDevice() override;

    DeviceValue<bool> present;
    DeviceValue<juce::String> rfidText;
    DeviceValue<FirmwareVersion> firmwareVersion;
    // Set true: the transmitter stops relaying; statuses are not applied until it is false.
    Property_Base<bool> stopRequested { false };
    DeviceValue<std::uint16_t> productId;
    DeviceValue<WirelessDevice::NoiseReductionMode> noiseReduction;

    std::atomic<bool> skipName { false };
    std::atomic<bool> writePending { false };

    // The status poll; true when a linked transmitter answered.
    bool Poll(bool immediate) override;
    // Reads the name unless the status said not to.
    bool PollName();
    // The small system's status poll.
    bool PollFennik(bool immediate);

    void Refresh() override {}
    bool RefreshReadsDevice() const override { return false; }
    // The receiver chooses the length for itself and both of its transmitters.
    void SetReportLength(bool) override {}
    void SetName(juce::String newName) override;
    void SetDeviceTime(std::uint32_t seconds) override;
    bool SetRecordingFormat(std::uint8_t format) override;

    int GetIndex() const noexcept { return index; }

private:
    friend class WirelessRxDevice;

    void ApplyStatus(const RelayedTxStatus& status);
    void ApplyFennikStatus(const FennikTxStatus& status);
    void OnStopRequestedChanged(bool stop);
    void OnNoiseReductionChanged(WirelessDevice::NoiseReductionMode mode);
    // Whether a failure less than `holdOffMs` ago holds this answer back (and notes a failure).
    bool heldBack(bool failed, int holdOffMs);
    // Reads and clears every pending-write flag; true when any was set.
    bool takePendingWrites();

    const int index;
    std::atomic<bool> failedBefore { false };
    std::atomic<std::int64_t> lastFailMs { 0 };
    std::atomic<bool> clearSent { false };
};
