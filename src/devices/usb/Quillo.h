// The small two-input USB audio interface (product 35; report 10 for its commands, 6 for its
// processing requests).
//
// Commands: 0 channel mode, 1 and 2 the first input's direct-monitor switch and level, 5 and 6
// the second input's, 3 and 4 the two high-pass filters, 7 the heartbeat. Its sets wait 250 ms.
// A level written by a page is not sent at once: the latest one goes out on the next 50 ms tick
// (switching direct monitoring on sends the level at once, before the switch). Each input has its
// own processing path and SorvikFx.
#pragma once

#include "devices/usb/AllAudioFxParams.h"
#include "devices/usb/SorvikFx.h"
#include "devices/usb/UsbMicrophone.h"
#include "session/ValueInstances.h"

#include <atomic>
#include <memory>

class Quillo : public UsbMicrophone
{
public:
    enum class ChannelModeType : int
    {
        MERGED = 0,
        SPLIT = 1,
        STEREO_INPUT_1 = 2
    };

    static constexpr std::uint16_t productId = 35;
    static constexpr int pollIntervalMs = 50;
    static constexpr int setTimeoutMs = 250;
    static constexpr int heartbeatIntervalMs = 1000;

    Quillo(HidDevices& hid, SorvikFx::FxEnable fxEnable, int heartbeatValue);
    ~Quillo() override;

    DeviceValue<ChannelModeType> channelMode;
    DeviceValue<HighPassFiltrable> highPass1;
    DeviceValue<HighPassFiltrable> highPass2;
    AllAudioFxParams processing1;
    AllAudioFxParams processing2;
    DeviceValue<bool> directMonitor1;
    DeviceValue<unsigned char> directMonitorLevel1;
    DeviceValue<bool> directMonitor2;
    DeviceValue<unsigned char> directMonitorLevel2;

    void OnTargetChanged(int deviceId);
    void Tick() override;
    void SetClock(platform::Clock& c) override;

    SorvikFx& GetSorvikFx(int path) noexcept { return path == 0 ? *sorvikFx1 : *sorvikFx2; }

private:
    // A level still to be sent, or `nothingPending`: a level of 255 is a level like any other.
    static constexpr int nothingPending = -1;

    void sendPendingLevel(std::atomic<int>& pending, std::uint8_t command);

    std::unique_ptr<SorvikFx> sorvikFx1;
    std::unique_ptr<SorvikFx> sorvikFx2;
    std::atomic<int> pendingLevel1 { nothingPending };
    std::atomic<int> pendingLevel2 { nothingPending };
    std::atomic<std::int64_t> lastHeartbeat { 0 };
    const int heartbeatValue;
};

// Compiled once, in DeviceValueInstances.cpp (session/ValueInstances.h).
TESSIV_VALUE_EXTERN(Quillo::ChannelModeType)
