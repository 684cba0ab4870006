// The gaming microphone series (products 51, 58 and 62): `Plexo` and its two extensions.
//
// Commands: 1 high-pass (the number), 3 and 4 the direct-monitor switch and level, 5 a momentary
// switch, 6 the heartbeat (on binding and then at most once a second, while `heartbeatValue` is
// not -1, which is also the only time the 500 ms timer runs), 9 resets the device's settings (on
// binding when `resetPending`, and when the processing record's request signal is raised, then
// reading everything again). `PlexoWithInputMute` (`Hobra`, `Jinto`) adds the input mute,
// command 8, read with every refresh and tick; `Kovra` adds a switch, command 2.
#pragma once

#include "devices/usb/AllAudioFxParams.h"
#include "devices/usb/UsbDomains.h"
#include "devices/usb/SorvikFx.h"
#include "devices/usb/UsbMicrophone.h"

#include <cstdint>
#include <memory>

class Plexo : public UsbMicrophone
{
public:
    static constexpr int pollIntervalMs = 500;
    static constexpr int heartbeatIntervalMs = 1000;

    Plexo(HidDevices& hid, SorvikFx::FxEnable fxEnable, int heartbeatValue);
    ~Plexo() override;

    Property_Base<bool> setting5 { false };
    DeviceValue<HighPassFiltrable> highPass { UsbDomains::highPass, HighPassFiltrable::off };
    DeviceValue<bool> directMonitor { UsbDomains::directMonitor, false };
    DeviceValue<unsigned char> directMonitorLevel { UsbDomains::directMonitorLevel, 0 };
    AllAudioFxParams processing;
    // Set by the session before targeting a device it is to reset; the next binding consumes it.
    Property_Base<bool> resetPending { false };

    void OnTargetChanged(int deviceId);
    // Reads every setting and the processing blocks, on the model's worker; the values reach the
    // properties on the message thread.
    virtual void Refresh();
    // Reads the polled value, if the model has one: stored at once inside a refresh, else on
    // the message thread. False when the read failed.
    virtual bool Poll(bool fromRefresh);
    // Asks the device to reset its settings (on the worker); with `refreshAfter`, reads
    // everything again when it accepted.
    void Reset(bool refreshAfter);
    void Tick() override;
    void SetClock(platform::Clock& c) override;

    SorvikFx& GetSorvikFx() noexcept { return *sorvikFx; }

protected:
    // Derived models call it first in their destructors.
    void EndModel();

private:
    // From the poll timer it goes out there, else from the worker.
    void sendHeartbeat(bool fromTimer);

    std::unique_ptr<SorvikFx> sorvikFx;
    std::atomic<std::int64_t> lastHeartbeat { 0 };
    const int heartbeatValue;
};

class PlexoWithInputMute : public Plexo
{
public:
    PlexoWithInputMute(HidDevices& hid, SorvikFx::FxEnable fxEnable, int heartbeatValue);
    ~PlexoWithInputMute() override;

    DeviceValue<bool> inputMute { UsbDomains::inputMute, false };

    bool Poll(bool fromRefresh) override;
};

// The condenser of the series (product 62).
class Hobra : public PlexoWithInputMute
{
public:
    using PlexoWithInputMute::PlexoWithInputMute;
    ~Hobra() override { EndModel(); }
};

// The dynamic microphone of the series (product 51).
class Jinto : public PlexoWithInputMute
{
public:
    using PlexoWithInputMute::PlexoWithInputMute;
    ~Jinto() override { EndModel(); }
};

// Product 58.
class Kovra : public Plexo
{
public:
    Kovra(HidDevices& hid, SorvikFx::FxEnable fxEnable, int heartbeatValue);
    ~Kovra() override;

    DeviceValue<bool> setting2 { UsbDomains::setting2, false };

    void Refresh() override;
};
