#include "devices/usb/Orvin.h"

Orvin::Orvin(HidDevices& hid, SorvikFx::FxEnable fxEnable, int heartbeat, bool writable)
    : UsbMicrophone(hid, 2000), sorvikFx(std::make_unique<SorvikFx>(hid, 0)), heartbeatValue(heartbeat),
      levelWritable(writable)
{
    sorvikFx->SetRequestQueue(&Requests());
    links.emplace_back(deviceIndex.changed.connect([this](int id) { OnTargetChanged(id); }));
    LinkSetting(highPass, 1);
    LinkSetting(setting2, 2);
    LinkSetting(setting5, 5);
    links.emplace_back(directMonitor.changed.connect([this](bool on) {
        if (updatingFromDevice)
            return;
        if (on && levelWritable)
            SetValue(4, directMonitorLevel.get());
        SetValue(3, on ? 1 : 0);
    }));
    links.emplace_back(directMonitorLevel.changed.connect([this](unsigned char level) {
        if (! updatingFromDevice && levelWritable)
            SetValue(4, level);
    }));
    links.emplace_back(saveToMicrophone.connect([this] { SetValue(10, 0); }));
    linkToSorvikFx(processing, *sorvikFx, links);
    sorvikFx->active.set(fxEnable == SorvikFx::FxOn);
}

Orvin::~Orvin()
{
    EndPolling();
    links.clear();
    sorvikFx.reset();
}

void Orvin::SetClock(platform::Clock& c)
{
    UsbMicrophone::SetClock(c);
    sorvikFx->SetClock(c);
}

void Orvin::OnTargetChanged(int id)
{
    sorvikFx->deviceId.setAlways(id);
    if (! BindWithHeartbeat(id, productId, heartbeatValue, pollIntervalMs))
        return;
    ReadOnWorker([this] {
        std::uint8_t filter = 0, monitor = 0, level = 0;
        if (! GetValue(1, filter) || ! GetValue(3, monitor) || ! GetValue(4, level))
            return;
        Store([this, filter, monitor, level] {
            highPass.take((HighPassFiltrable) filter);
            setting2.set(false);
            directMonitor.take(monitor == 1);
            directMonitorLevel.take(level);
            setting5.set(false);
        });
    });
}

void Orvin::Tick()
{
    SendNow(6, (std::uint8_t) heartbeatValue);
}
