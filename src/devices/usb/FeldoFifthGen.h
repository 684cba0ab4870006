// The fifth-generation studio condenser microphone with USB (products 76 and 84).
//
// One writable setting, the high-pass filter (command 1, the number as it is), and one it only
// watches: whether the microphone runs in 32-bit floating-point mode, asked ten times a second on
// report 2 with [78, 1] (answer byte 2 = 1: floating point). A poll that fails stores false. Its
// processing blocks go through its own SorvikFx; its voice knobs through a DepthSparklePunch
// whose punch knob switches the noise gate on.
#pragma once

#include "devices/usb/AllAudioFxParams.h"
#include "devices/usb/UsbDomains.h"
#include "devices/usb/DepthSparklePunch.h"
#include "devices/usb/SorvikFx.h"
#include "devices/usb/UsbMicrophone.h"

#include <memory>

class FeldoFifthGen : public UsbMicrophone
{
public:
    static constexpr int pollIntervalMs = 100;
    static constexpr std::uint8_t floatModeCommand = 78;

    FeldoFifthGen(HidDevices& hid, SorvikFx::FxEnable fxEnable);
    ~FeldoFifthGen() override;

    // Carried as the microphone reports it.
    DeviceValue<HighPassFiltrable> highPass { UsbDomains::feldoHighPass, HighPassFiltrable::off };
    DeviceValue<bool> floatMode { UsbDomains::floatMode, false };
    AllAudioFxParams processing;
    DepthSparklePunch knobs;

    void OnTargetChanged(int deviceId);
    // One float-mode request; the result reaches `floatMode` on the message thread.
    void Poll();
    void Tick() override { Poll(); }
    void SetClock(platform::Clock& c) override;

    SorvikFx& GetSorvikFx() noexcept { return *sorvikFx; }

private:
    std::unique_ptr<SorvikFx> sorvikFx;
};
