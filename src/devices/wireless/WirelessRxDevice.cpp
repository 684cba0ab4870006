#include "devices/wireless/WirelessRxDevice.h"

#include "devices/wireless/WirelessDomains.h"

WirelessRxDevice::WirelessRxDevice(HidDevices& hid, bool isRestricted, bool)
    : WirelessDevice(hid, SyncMode::FullSync),
      WirelessGainMode(*this, updatingFromDevice, selfReference),
      receiverMode(WirelessDomains::receiverMode, 0),
      restricted(isRestricted)
{
    for (int i = 0; i < relayedCount; ++i)
        relayed[(std::size_t) i] = std::make_unique<WirelessTxThruDevice>(hid, i);
    if (! restricted)
        receiverMode.changed.connect([this](std::uint8_t mode) { OnReceiverModeChanged(mode); });

    // The relayed transmitters talk to the receiver's HID device: one answer mark for all three.
    // They follow every targeting of the receiver (FollowTarget).
    for (auto& r : relayed)
    {
        ShareAnswerWatchWith(*r);
        r->deviceIndex.set(deviceIndex.get());
    }
}

void WirelessRxDevice::FollowTarget(int id)
{
    // The relayed transmitters are targeted first, also to the same id, before the receiver
    // reads its device: its refresh polls them. Their refreshes and the receiver's are one run,
    // so a receiver that does not answer costs the targeting one request's time-out.
    RunScope run(*this, false);
    for (auto& r : relayed)
        r->deviceIndex.setAlways(id);
    WirelessDevice::OnTargetChanged(id);
}

void WirelessRxDevice::RedoAbandonedRefresh()
{
    RunScope run(*this, false);
    for (auto& r : relayed)
        r->RedoAbandonedRefresh();
    WirelessDevice::RedoAbandonedRefresh();
}

WirelessRxDevice::~WirelessRxDevice()
{
    EndPolling();
    // The transmitters' models go first: a write of theirs still waiting for its answer holds
    // the receiver's request lock, and their writes left queued go out before the receiver's.
    relayed[1].reset();
    relayed[0].reset();
    const int id = GetTargetId();
    if (restricted && id != -1 && hidDevices.GetDeviceInfo(id).has_value())
    {
        const std::uint8_t zero = 0;
        SetValue(20, &zero, 1, 0);
    }
}

WirelessTxThruDevice* WirelessRxDevice::GetRelayed(int index) const noexcept
{
    return index >= 0 && index < relayedCount ? relayed[(std::size_t) index].get() : nullptr;
}

void WirelessRxDevice::SetReportLength(bool shortReports)
{
    WirelessDevice::SetReportLength(shortReports);
    for (auto& r : relayed)
        r->WirelessDevice::SetReportLength(shortReports);
}

void WirelessRxDevice::SetClock(platform::Clock& c)
{
    WirelessDevice::SetClock(c);
    for (auto& r : relayed)
        r->SetClock(c);
}

void WirelessRxDevice::OnReceiverModeChanged(std::uint8_t mode)
{
    if (updatingFromDevice)
        return;
    writePending = true;
    SetValue(6, &mode, 1, 0);
    const std::uint8_t merged = mode == 0 ? 1 : 0;
    SetValue(20, &merged, 1, 0);
}

bool WirelessRxDevice::Poll(bool immediate)
{
    const bool baseRead = WirelessDevice::Poll(false);
    bool ok = true;
    // The gain block is stored when the rest is: at once in a refresh, so that what the refresh
    // goes on to do (the gain presets) already knows the output mode.
    if (! fennikRelay)
        ok = baseRead && WirelessGainMode::Poll(immediate);

    // Every read counts: a receiver that answers its mode but not its battery, clock or gain
    // has not been polled.
    std::uint8_t mode = 0;
    if (! restricted)
        ok = GetValue(6, &mode, 1, 0) && ok;

    bool linked[relayedCount] = {};
    if (pollRelayed)
    {
        for (int i = 0; i < relayedCount; ++i)
        {
            auto& tx = *relayed[(std::size_t) i];
            linked[i] = fennikRelay ? tx.PollFennik(false) : (tx.Poll(false) && tx.PollName());
        }
    }
    if (! ok)
        return false;

    selfReference.apply(immediate, [this, mode, first = linked[0], second = linked[1]] {
        if (writePending.exchange(false))
            return;
        UpdatingFromDevice u(updatingFromDevice);
        if (! restricted)
            receiverMode.take(mode);
        relayed[0]->present.take(first);
        relayed[1]->present.take(second);
        CopyClockToRelayed();
    });
    return true;
}

void WirelessRxDevice::CopyClockToRelayed()
{
    if (! pollRelayed || fennikRelay)
        return;
    for (auto& r : relayed)
    {
        if (! r->present.get())
            continue;
        UpdatingFromDevice u(r->updatingFromDevice);
        r->deviceTime.take(deviceTime.get());
    }
}

void WirelessRxDevice::Refresh()
{
    if (GetKind() == NoWirelessDevice)
        return;
    WirelessDevice::Refresh();
    selfReference.apply(true, [this] {
        UpdatingFromDevice u(updatingFromDevice);
        CopyClockToRelayed();
    });
    if (restricted)
    {
        const std::uint8_t one = 1;
        SetValue(20, &one, 1, 0);
    }
}
