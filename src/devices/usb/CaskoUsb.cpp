/*
 * Keeps one USB microphone's settings in step with the device in both directions. A change of
 * `deviceIndex` drives the rest: `OnTargetChanged` binds the product, tells the knob worker it is
 * connected, starts polling and asks for the first reads, whose values reach the properties
 * through `Store`. Changes made to the properties travel back through the slots linked in the
 * constructor.
 */
#include "devices/usb/CaskoUsb.h"

CaskoUsb::CaskoUsb(HidDevices& hid, SorvikFx::FxEnable fxEnable, int heartbeat)
    : UsbMicrophone(hid, 2000),
      knobs(hid, deviceIndex, processing, 1),
      sorvikFx(std::make_unique<SorvikFx>(hid, 0)),
      heartbeatValue(heartbeat)
{
    knobs.SetBlockWriter(sorvikFx.get());
    sorvikFx->SetRequestQueue(&Requests());
    // Has to precede the first connection: without a queue the knobs read the device on the
    // calling thread.
    knobs.SetRequestQueue(&Requests());
    links.emplace_back(deviceIndex.changed.connect([this](int id) { OnTargetChanged(id); }));
    LinkSetting(setting5, 5);
    links.emplace_back(highPass.changed.connect([this](HighPassFiltrable h) {
        if (! updatingFromDevice)
            SetValue(1, h != HighPassFiltrable::off ? 1 : 0);
    }));
    links.emplace_back(setting8.changed.connect([this](bool on) {
        if (! updatingFromDevice)
            WritePolledFlag(8, on);
    }));
    LinkDirectMonitor(directMonitor, directMonitorLevel, 4, 3);
    linkToSorvikFx(processing, *sorvikFx, links);
    sorvikFx->active.set(fxEnable == SorvikFx::FxOn);
}

CaskoUsb::~CaskoUsb()
{
    EndPolling();
    links.clear();
    knobs.Stop();
    sorvikFx.reset();
}

void CaskoUsb::SetClock(platform::Clock& c)
{
    UsbMicrophone::SetClock(c);
    sorvikFx->SetClock(c);
    knobs.SetClock(c);
}

void CaskoUsb::OnTargetChanged(int id)
{
    sorvikFx->deviceId.setAlways(id);
    if (Bind(id, { productId }) == 0)
    {
        knobs.connected.set(false);
        StopPolling();
        return;
    }
    knobs.connected.set(true);
    StartPolling(pollIntervalMs);
    // -1 means no heartbeat; other values are cut to one byte, so 300 would go out as 44.
    if (heartbeatValue != -1)
        SetValue(6, (std::uint8_t) heartbeatValue);

    ReadOnWorker([this] {
        Poll(true);
        std::uint8_t monitor = 0, level = 0, filter = 0;
        // One failed read ends the job: neither monitor value is stored and the filter is not
        // read.
        if (! GetValue(3, monitor) || ! GetValue(4, level))
            return;
        Store([this, monitor, level] {
            directMonitor.take(monitor == 1);
            directMonitorLevel.take(level);
        });
        if (! GetValue(1, filter))
            return;
        Store([this, filter] {
            highPass.take(filter != 0 ? HighPassFiltrable::low : HighPassFiltrable::off);
            setting5.set(false);
        });
    });
}

void CaskoUsb::Poll(bool immediate)
{
    std::uint8_t value = 0;
    // A failed read stores nothing, so `setting8` keeps its last value.
    if (GetValue(8, value))
        StorePolledFlag(setting8, value, immediate);
}

void CaskoUsb::Tick()
{
    if (heartbeatValue != -1)
        SendNow(6, (std::uint8_t) heartbeatValue);
    Poll(false);
}
