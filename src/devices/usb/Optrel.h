// The compact camera microphone (product 28).
//
// Commands: 0 the -6 dB pad, 1 high-pass, 2 the high-frequency boost, 3 and 4 the direct-monitor
// switch and level, 5 a momentary switch, 6 the heartbeat every second (the timer runs only while
// `heartbeatValue` is not -1).
#pragma once

#include "devices/usb/AllAudioFxParams.h"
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

    Property_Base<bool> pad { false };
    Property_Base<bool> hfBoost { false };
    Property_Base<bool> setting5 { false };
    Property_Base<HighPassFiltrable> highPass { HighPassFiltrable::off };
    Property_Base<bool> directMonitor { false };
    Property_Base<unsigned char> directMonitorLevel { 0 };
    AllAudioFxParams processing;

    void OnTargetChanged(int deviceId);
    void Tick() override;
    void SetClock(platform::Clock& c) override;

    SorvikFx& GetSorvikFx() noexcept { return *sorvikFx; }

private:
    std::unique_ptr<SorvikFx> sorvikFx;
    const int heartbeatValue;
};
