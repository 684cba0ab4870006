// The broadcast dynamic microphone in its USB form (product 74).
//
// Commands: 1 high-pass (carried as on/off), 3 and 4 the direct-monitor switch and level, 5 a
// momentary switch, 8 a switch read on binding and polled every 500 ms, 6 the heartbeat (sent
// on binding and on every tick when `heartbeatValue` is not -1). Its four processing blocks go
// through its own SorvikFx; its voice knobs through a DepthSparklePunch whose punch knob leaves
// the noise gate off.
#pragma once

#include "devices/usb/AllAudioFxParams.h"
#include "devices/usb/UsbDomains.h"
#include "devices/usb/DepthSparklePunch.h"
#include "devices/usb/SorvikFx.h"
#include "devices/usb/UsbMicrophone.h"

#include <memory>

class CaskoUsb : public UsbMicrophone
{
public:
    static constexpr std::uint16_t productId = 74;
    static constexpr int pollIntervalMs = 500;

    CaskoUsb(HidDevices& hid, SorvikFx::FxEnable fxEnable, int heartbeatValue);
    ~CaskoUsb() override;

    DeviceValue<HighPassFiltrable> highPass { UsbDomains::highPass, HighPassFiltrable::off };
    Property_Base<bool> setting5 { false };
    DeviceValue<bool> setting8 { UsbDomains::setting8, false };
    DeviceValue<bool> directMonitor { UsbDomains::directMonitor, false };
    DeviceValue<unsigned char> directMonitorLevel { UsbDomains::directMonitorLevel, 0 };
    AllAudioFxParams processing;
    DepthSparklePunch knobs;

    void OnTargetChanged(int deviceId);
    // Reads command 8 and stores it: at once, or on the message thread.
    void Poll(bool immediate = false);
    void Tick() override;
    void SetClock(platform::Clock& c) override;

    SorvikFx& GetSorvikFx() noexcept { return *sorvikFx; }

private:
    std::unique_ptr<SorvikFx> sorvikFx;
    const int heartbeatValue;
};
