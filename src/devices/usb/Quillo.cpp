#include "devices/usb/Quillo.h"

#include "devices/usb/UsbDomains.h"

#include <array>

Quillo::Quillo(HidDevices& hid, SorvikFx::FxEnable fxEnable, int heartbeat)
    : UsbMicrophone(hid, setTimeoutMs),
      channelMode(UsbDomains::channelMode, ChannelModeType::MERGED),
      highPass1(UsbDomains::highPass, HighPassFiltrable::off),
      highPass2(UsbDomains::highPass, HighPassFiltrable::off),
      directMonitor1(UsbDomains::directMonitor, false),
      directMonitorLevel1(UsbDomains::directMonitorLevel, 0),
      directMonitor2(UsbDomains::directMonitor, false),
      directMonitorLevel2(UsbDomains::directMonitorLevel, 0),
      sorvikFx1(std::make_unique<SorvikFx>(hid, 0)),
      sorvikFx2(std::make_unique<SorvikFx>(hid, 1)),
      heartbeatValue(heartbeat)
{
    sorvikFx1->SetRequestQueue(&Requests());
    sorvikFx2->SetRequestQueue(&Requests());
    links.emplace_back(deviceIndex.changed.connect([this](int id) { OnTargetChanged(id); }));
    links.emplace_back(channelMode.changed.connect([this](ChannelModeType m) {
        if (! updatingFromDevice)
            SetValue(0, (std::uint8_t) m);
    }));
    LinkSetting(highPass1, 3);
    LinkSetting(highPass2, 4);
    links.emplace_back(directMonitor1.changed.connect([this](bool on) {
        if (! updatingFromDevice)
            SendDirectMonitor(on, 2, directMonitorLevel1.get(), 1);
    }));
    links.emplace_back(directMonitorLevel1.changed.connect([this](unsigned char level) {
        if (! updatingFromDevice)
            pendingLevel1 = level;
    }));
    links.emplace_back(directMonitor2.changed.connect([this](bool on) {
        if (! updatingFromDevice)
            SendDirectMonitor(on, 6, directMonitorLevel2.get(), 5);
    }));
    links.emplace_back(directMonitorLevel2.changed.connect([this](unsigned char level) {
        if (! updatingFromDevice)
            pendingLevel2 = level;
    }));
    linkToSorvikFx(processing1, *sorvikFx1, links);
    sorvikFx1->active.set(fxEnable == SorvikFx::FxOn);
    linkToSorvikFx(processing2, *sorvikFx2, links);
    sorvikFx2->active.set(fxEnable == SorvikFx::FxOn);
}

Quillo::~Quillo()
{
    EndPolling();
    links.clear();
    sorvikFx1.reset();
    sorvikFx2.reset();
}

void Quillo::SetClock(platform::Clock& c)
{
    UsbMicrophone::SetClock(c);
    sorvikFx1->SetClock(c);
    sorvikFx2->SetClock(c);
}

void Quillo::OnTargetChanged(int id)
{
    sorvikFx1->deviceId.setAlways(id);
    sorvikFx2->deviceId.setAlways(id);
    if (Bind(id, { productId }) == 0)
    {
        StopPolling();
        return;
    }
    ReadOnWorker([this] {
        std::array<std::uint8_t, 7> v {};
        const std::uint8_t order[7] = { 0, 1, 2, 5, 6, 3, 4 };
        for (int k = 0; k < 7; ++k)
            if (! GetValue(order[k], v[order[k]]))
                return;
        Store([this, v] {
            // A mode or a filter the interface does not have is not taken (UsbDomains.h).
            channelMode.take((ChannelModeType) v[0]);
            highPass1.take((HighPassFiltrable) v[3]);
            highPass2.take((HighPassFiltrable) v[4]);
            directMonitor1.take(v[1] == 1);
            directMonitorLevel1.take(v[2]);
            directMonitor2.take(v[5] == 1);
            directMonitorLevel2.take(v[6]);
        });
    });
    lastHeartbeat = GetClock().nowMs() - heartbeatIntervalMs;
    pendingLevel1 = nothingPending;
    pendingLevel2 = nothingPending;
    StartPolling(pollIntervalMs);
}

void Quillo::sendPendingLevel(std::atomic<int>& pending, std::uint8_t command)
{
    const int level = pending.exchange(nothingPending);
    if (level != nothingPending)
        SendNow(command, (std::uint8_t) level);
}

void Quillo::Tick()
{
    sendPendingLevel(pendingLevel1, 2);
    sendPendingLevel(pendingLevel2, 6);
    const auto now = GetClock().nowMs();
    if (heartbeatValue != -1 && now - lastHeartbeat.load() >= heartbeatIntervalMs)
    {
        SendNow(7, (std::uint8_t) heartbeatValue);
        lastHeartbeat = now;
    }
}
