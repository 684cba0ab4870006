// The compact camera microphone (product 28).
//
// Commands: 0 the -6 dB pad, 1 high-pass, 2 the high-frequency boost, 3 and 4 the direct-monitor
// switch and level, 5 a momentary switch, 6 the heartbeat every second (the timer runs only while
// `heartbeatValue` is not -1).
#pragma once

#include "devices/usb/AllAudioFxParams.h"
#include "devices/usb/UsbDomains.h"
#include "devices/usb/SorvikFx.h"
#include "devices/usb/UsbMicrophone.h"

#include <memory>

class Optrel : public UsbMicrophone
{
public:
    static constexpr std::uint16_t productId = 28;
    static constexpr int pollIntervalMs = 1000;

    Optrel(HidDevices& hid, SorvikFx::FxEnable fxEnable, int heartbeatValue);
    ~Optrel() override;

    DeviceValue<bool> pad { UsbDomains::pad, false };
    DeviceValue<bool> hfBoost { UsbDomains::hfBoost, false };
    Property_Base<bool> setting5 { false };
    DeviceValue<HighPassFiltrable> highPass { UsbDomains::highPass, HighPassFiltrable::off };
    DeviceValue<bool> directMonitor { UsbDomains::directMonitor, false };
    DeviceValue<unsigned char> directMonitorLevel { UsbDomains::directMonitorLevel, 0 };
    AllAudioFxParams processing;

    void OnTargetChanged(int deviceId);
    void Tick() override;
    void SetClock(platform::Clock& c) override;

    SorvikFx& GetSorvikFx() noexcept { return *sorvikFx; }

private:
    std::unique_ptr<SorvikFx> sorvikFx;
    const int heartbeatValue;
};
