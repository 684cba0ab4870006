#include "devices/usb/Optrel.h"

#include <array>

Optrel::Optrel(HidDevices& hid, SorvikFx::FxEnable fxEnable, int heartbeat)
    : UsbMicrophone(hid, 2000), sorvikFx(std::make_unique<SorvikFx>(hid, 0)), heartbeatValue(heartbeat)
{
    sorvikFx->SetRequestQueue(&Requests());
    links.emplace_back(deviceIndex.changed.connect([this](int id) { OnTargetChanged(id); }));
    LinkSetting(pad, 0);
    LinkSetting(highPass, 1);
    LinkSetting(hfBoost, 2);
    LinkSetting(setting5, 5);
    LinkDirectMonitor(directMonitor, directMonitorLevel, 4, 3);
    linkToSorvikFx(processing, *sorvikFx, links);
    sorvikFx->active.set(fxEnable == SorvikFx::FxOn);
}

Optrel::~Optrel()
{
    EndPolling();
    links.clear();
    sorvikFx.reset();
}

void Optrel::SetClock(platform::Clock& c)
{
    UsbMicrophone::SetClock(c);
    sorvikFx->SetClock(c);
}

void Optrel::OnTargetChanged(int id)
{
    sorvikFx->deviceId.setAlways(id);
    if (! BindWithHeartbeat(id, productId, heartbeatValue, pollIntervalMs))
        return;
    ReadOnWorker([this] {
        std::array<std::uint8_t, 5> v {};
        for (std::uint8_t c = 0; c < 5; ++c)
            if (! GetValue(c, v[c]))
                return;
        Store([this, v] {
            pad.take(v[0] == 1);
            highPass.take((HighPassFiltrable) v[1]);
            hfBoost.take(v[2] == 1);
            directMonitor.take(v[3] == 1);
            directMonitorLevel.take(v[4]);
            setting5.set(false);
        });
    });
}

void Optrel::Tick()
{
    SendNow(6, (std::uint8_t) heartbeatValue);
}
