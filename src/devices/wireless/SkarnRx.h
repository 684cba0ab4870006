// The professional wireless system's receiver (product 88) and the third generation's (97): the
// receiver base with pairing, gain presets, display backlight, automatic gain, safety channel and
// charging case, and settings of its own:
//
// - routing: one choice that combines the receiver mode, the safety channel and five timecode
//   layouts (each sets one bit of command 39);
// - the timecode generator: on/off (bit 7 of command 39), and the 5-byte block of command 40
//   [rate code | real time << 7, start value u32 little-endian, in 1/48000 s];
// - the button mode (commands 10 and 19), a high-pass filter (37) and one switch (36).
//
// The third generation's firmware may lack commands 39 and 40: its refresh goes on without them.
// Both use 36-byte reports.
#pragma once

#include "devices/wireless/WirelessFeatureMixins.h"
#include "devices/wireless/WirelessGainPresets.h"
#include "devices/wireless/WirelessPairing.h"
#include "devices/wireless/WirelessRxDevice.h"
#include "session/ValueInstances.h"

#include <optional>

class SkarnRx : public WirelessRxDevice,
               public WirelessPairing,
               public WirelessGainPresets,
               public WirelessBackLight,
               public WirelessTrimora,
               public WirelessSafetyChannel,
               public WirelessChargeCase
{
public:
    // Texts the pages show: "Split", "Merged", "Safety", "TC 1" ... "TC 5".
    enum class RoutingType : int
    {
        split = 0,
        merged = 1,
        safety = 2,
        timecode1 = 3,
        timecode2 = 4,
        timecode3 = 5,
        timecode4 = 6,
        timecode5 = 7
    };

    enum class FrameRate : int
    {
        fps23976 = 0,
        fps24 = 1,
        fps25 = 2,
        fps2997Drop = 3,
        fps2997 = 4,
        fps30 = 5
    };

    // Command 40's block, in its fixed layout.
    struct TimecodeBlock
    {
        static constexpr int size = 5;
        std::uint8_t code = 0; // the rate's wire code, bits 0-6
        bool realTime = false;
        std::uint32_t value = 0;

        static TimecodeBlock parse(const std::uint8_t (&bytes)[size]);
        void encode(std::uint8_t (&bytes)[size]) const;
        // The rate of the block's code; none for a code that is not one of the six.
        std::optional<FrameRate> rate() const;
    };

    static constexpr std::uint8_t timecodeCommand = 40;
    static constexpr std::uint8_t timecodeFlagsCommand = 39;

    SkarnRx(HidDevices& hidDevices, LumoCameraPresets& cameraPresets, bool restricted, bool thirdGeneration,
            bool unused = false);
    ~SkarnRx() override;

    // Each with its domain (WirelessDomains.h).
    DeviceValue<WirelessDevice::ButtonModeType> buttonMode;
    DeviceValue<RoutingType> routing;
    DeviceValue<bool> timecodeEnabled;
    DeviceValue<FrameRate> frameRate;
    DeviceValue<bool> timecodeRealTime;
    DeviceValue<std::uint32_t> timecodeValue;
    DeviceValue<std::uint8_t> timecodeFlags;
    DeviceValue<bool> commandThirtySixFlag;
    DeviceValue<HighPassFiltrable> highPassFilter;
    // Emitting it sends a zero timecode.
    sigslot::signal_st<> timecodeReset;

    const bool thirdGeneration;

    bool Poll(bool immediate) override;
    void Refresh() override;

    // Command 40 with the rate's code (bit 7: real time) and the value; nothing for a rate of 6
    // or more.
    void SendTimecode(FrameRate rate, bool realTime, std::uint32_t value);
    // "hh:mm:ss:ff" (";ff" at 29.97 drop frame) of a value in 1/48000 s.
    static juce::String FormatTimecode(FrameRate rate, std::uint32_t value);
    // The rate's wire code; rates 5 and above give 30 fps' code.
    static std::uint8_t WireCode(FrameRate rate) noexcept;

    bool IsRefreshing() const noexcept { return refreshing; }

private:
    void OnButtonModeChanged(WirelessDevice::ButtonModeType mode);
    void OnRoutingChanged(RoutingType r);
    void OnTimecodeEnabledChanged(bool on);
    // What the timecode switch's change does once the flags the device holds are read (message
    // thread).
    void FollowTimecodeSwitch(bool on, bool fromDevice, bool duringRefresh, bool read, std::uint8_t current);
    void SendCurrentTimecode();
    void WriteByte(std::uint8_t command, std::uint8_t value);
    void RoutingFromDevice();

    // Command 40's block, taken whole or not at all.
    DeviceAnswer<TimecodeBlock> timecodeAnswer;
    bool routingBusy = false;
    bool refreshing = false;
};

// Compiled once, in DeviceValueInstances.cpp (session/ValueInstances.h).
TESSIV_VALUE_EXTERN(SkarnRx::RoutingType)
TESSIV_VALUE_EXTERN(SkarnRx::FrameRate)
