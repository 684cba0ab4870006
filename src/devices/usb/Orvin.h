// The USB condenser microphone, plus model (product 53).
//
// Commands: 1 high-pass, 2 and 5 momentary switches, 3 and 4 the direct-monitor switch and level
// (the level only when `levelWritable`), 6 the heartbeat every 100 ms (the timer runs only while
// `heartbeatValue` is not -1), 10 saves the settings in the microphone (`saveToMicrophone`).
#pragma once

#include "devices/usb/AllAudioFxParams.h"
#include "devices/usb/UsbDomains.h"
#include "devices/usb/SorvikFx.h"
#include "devices/usb/UsbMicrophone.h"

#include <memory>

class Orvin : public UsbMicrophone
{
public:
    static constexpr std::uint16_t productId = 53;
    static constexpr int pollIntervalMs = 100;

    Orvin(HidDevices& hid, SorvikFx::FxEnable fxEnable, int heartbeatValue, bool levelWritable);
    ~Orvin() override;

    Property_Base<bool> setting2 { false };
    Property_Base<bool> setting5 { false };
    DeviceValue<HighPassFiltrable> highPass { UsbDomains::highPass, HighPassFiltrable::off };
    DeviceValue<bool> directMonitor { UsbDomains::directMonitor, false };
    DeviceValue<unsigned char> directMonitorLevel { UsbDomains::directMonitorLevel, 0 };
    AllAudioFxParams processing;
    sigslot::signal_st<> saveToMicrophone;

    void OnTargetChanged(int deviceId);
    void Tick() override;
    void SetClock(platform::Clock& c) override;

    SorvikFx& GetSorvikFx() noexcept { return *sorvikFx; }

private:
    std::unique_ptr<SorvikFx> sorvikFx;
    const int heartbeatValue;
    const bool levelWritable;
};
