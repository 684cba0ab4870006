#include "devices/usb/Plexo.h"

#include "devices/usb/UsbRequests.h"

Plexo::Plexo(HidDevices& hid, SorvikFx::FxEnable fxEnable, int heartbeat)
    : UsbMicrophone(hid, 2000), sorvikFx(std::make_unique<SorvikFx>(hid, 0)), heartbeatValue(heartbeat)
{
    sorvikFx->SetRequestQueue(&Requests());
    links.emplace_back(deviceIndex.changed.connect([this](int id) { OnTargetChanged(id); }));
    LinkSetting(highPass, 1);
    LinkSetting(setting5, 5);
    LinkDirectMonitor(directMonitor, directMonitorLevel, 4, 3);
    linkToSorvikFx(processing, *sorvikFx, links);
    links.emplace_back(processing.requestSignal.connect([this] { Reset(true); }));
    sorvikFx->active.set(fxEnable == SorvikFx::FxOn);
}

Plexo::~Plexo()
{
    EndModel();
    sorvikFx.reset();
}

void Plexo::EndModel()
{
    EndPolling();
    links.clear();
}

void Plexo::SetClock(platform::Clock& c)
{
    UsbMicrophone::SetClock(c);
    sorvikFx->SetClock(c);
}

void Plexo::sendHeartbeat(bool fromTimer)
{
    lastHeartbeat = GetClock().nowMs();
    if (fromTimer)
        SendNow(6, (std::uint8_t) heartbeatValue);
    else
        SetValue(6, (std::uint8_t) heartbeatValue);
}

void Plexo::OnTargetChanged(int id)
{
    sorvikFx->deviceId.setAlways(id);
    if (Bind(id, { 51, 58, 62 }) != 0)
    {
        if (heartbeatValue != -1)
        {
            StartPolling(pollIntervalMs);
            sendHeartbeat(false);
        }
        if (resetPending.get())
            Reset(false);
        Refresh();
    }
    else if (heartbeatValue != -1)
        StopPolling();
    resetPending.set(false);
}

void Plexo::Refresh()
{
    ReadOnWorker([this] {
        sorvikFx->ReadAll();
        Poll(true);
        std::uint8_t filter = 0, monitor = 0, level = 0;
        if (! GetValue(1, filter) || ! GetValue(3, monitor) || ! GetValue(4, level))
            return;
        Store([this, filter, monitor, level] {
            highPass.take((HighPassFiltrable) filter);
            directMonitor.take(monitor == 1);
            directMonitorLevel.take(level);
            setting5.set(false);
        });
    });
}

bool Plexo::Poll(bool)
{
    return true;
}

void Plexo::Reset(bool refreshAfter)
{
    if (! IsBound())
        return;
    ReadOnWorker([this, refreshAfter] {
        usb::Report request {}, answer {};
        request[0] = 9;
        if (usb::exchange(hidDevices, GetTargetId(), request, answer, usb::getTimeoutMs, GetClock())
            && answer[1] == usb::accepted && refreshAfter)
            Refresh();
    });
}

void Plexo::Tick()
{
    Poll(false);
    if (GetClock().nowMs() - lastHeartbeat.load() >= heartbeatIntervalMs)
        sendHeartbeat(true);
}

PlexoWithInputMute::PlexoWithInputMute(HidDevices& hid, SorvikFx::FxEnable fxEnable, int heartbeat)
    : Plexo(hid, fxEnable, heartbeat)
{
    links.emplace_back(inputMute.changed.connect([this](bool on) { WritePolledFlag(8, on); }));
}

PlexoWithInputMute::~PlexoWithInputMute()
{
    EndModel();
}

bool PlexoWithInputMute::Poll(bool fromRefresh)
{
    std::uint8_t value = 0;
    if (! GetValue(8, value))
        return false;
    StorePolledFlag(inputMute, value, fromRefresh);
    return true;
}

Kovra::Kovra(HidDevices& hid, SorvikFx::FxEnable fxEnable, int heartbeat) : Plexo(hid, fxEnable, heartbeat)
{
    LinkSetting(setting2, 2);
}

Kovra::~Kovra()
{
    EndModel();
}

void Kovra::Refresh()
{
    Plexo::Refresh();
    ReadOnWorker([this] {
        std::uint8_t value = 0;
        if (GetValue(2, value))
            Store([this, value] { setting2.take(value == 1); });
    });
}
