/*
 * Turns property changes into commands for one bound HID device and brings its values back into
 * the properties. A write is posted to the worker with the target id and the binding count of the
 * moment, and the worker checks that count again before it sends. Reads run there too; their
 * stores are gathered and made on the message thread, where `updatingFromDevice` keeps the linked
 * slots from sending them back. Nothing goes out until Bind has opened a device, and EndPolling
 * has to come before the parts that ticks and jobs use are destroyed.
 */
#include "devices/usb/UsbMicrophone.h"

#include "devices/usb/UsbRequests.h"
#include "transport/QuorVendorId.h"

UsbMicrophone::UsbMicrophone(HidDevices& hid, int setTimeout) : CommsTargeteable(hid), setTimeoutMs(setTimeout) {}

UsbMicrophone::~UsbMicrophone()
{
    // Ticks and jobs can still use the device, so both end before its handle is released.
    EndPolling();
    links.clear();
    openHandle.reset();
}

// The timer goes first because a tick may post jobs; the self reference goes last because a job
// under way may still post its stores through it.
void UsbMicrophone::EndPolling()
{
    pollPeriodMs = 0;
    stopTimer(); // waits for a tick that is running
    requests.Stop();
    selfReference.invalidate();
}

void UsbMicrophone::StartPolling(int periodMs)
{
    // Set even with manual ticks, so IsPolling is true while no timer runs.
    pollPeriodMs = periodMs;
    if (! manualTicks)
        startTimer(periodMs);
}

void UsbMicrophone::StopPolling()
{
    pollPeriodMs = 0;
    stopTimer();
}

void UsbMicrophone::SetValue(std::uint8_t command, std::uint8_t value)
{
    if (! bound.load())
        return;
    requests.Post([this, binding = bindings.load(), id = targetId.load(), command, value] {
        // Asked under binding 3 and reached after a Bind made it 4, the job sends nothing.
        if (bindings.load() == binding && bound.load())
            usb::setValue(hidDevices, id, command, value, setTimeoutMs, *clock);
    });
}

void UsbMicrophone::SendNow(std::uint8_t command, std::uint8_t value)
{
    if (bound.load())
        usb::setValue(hidDevices, targetId.load(), command, value, setTimeoutMs, *clock);
}

void UsbMicrophone::ReadOnWorker(std::function<void()> reads)
{
    requests.Post([this, binding = bindings.load(), reads = std::move(reads)] {
        if (bindings.load() != binding)
            return;
        // Shared, because the function posted below outlives this job.
        auto stores = std::make_shared<StoreCollector::Stores>();
        {
            // The inner scope closes the collector before its stores are looked at.
            StoreCollector collect(*stores);
            reads();
        }
        if (stores->empty())
            return;
        selfReference.post([this, binding, stores] {
            if (bindings.load() != binding)
                return;
            UpdatingFromDevice u(updatingFromDevice);
            for (const auto& store : *stores)
                store();
        });
    });
}

bool UsbMicrophone::GetValue(std::uint8_t command, std::uint8_t& out)
{
    return bound.load() && usb::getValue(hidDevices, targetId.load(), command, out, *clock);
}

std::uint16_t UsbMicrophone::Bind(int deviceId, std::initializer_list<std::uint16_t> products)
{
    targetId = deviceId;
    bound = false;
    // Counted for a refused target too, so jobs asked for the previous device lapse either way.
    ++bindings;
    openHandle.reset();
    const auto info = hidDevices.GetDeviceInfo(deviceId);
    if (! info.has_value() || info->vendorId != QuorVendorId)
        return 0;
    for (auto p : products)
        if (info->productId == p)
        {
            openHandle = std::make_unique<HidDevices::ScopedOpen>(hidDevices, deviceId);
            bound = true;
            // A page write made while no device was bound sent nothing: it must not drop the
            // first value this device reports.
            pollSkip = false;
            return p;
        }
    return 0;
}

bool UsbMicrophone::BindWithHeartbeat(int deviceId, std::uint16_t product, int heartbeatValue, int periodMs)
{
    if (Bind(deviceId, { product }) == 0)
    {
        if (heartbeatValue != -1)
            StopPolling();
        return false;
    }
    if (heartbeatValue != -1)
    {
        StartPolling(periodMs);
        SetValue(6, (std::uint8_t) heartbeatValue);
    }
    return true;
}

void UsbMicrophone::SendDirectMonitor(bool on, std::uint8_t levelCommand, std::uint8_t level, std::uint8_t switchCommand)
{
    if (on)
        SetValue(levelCommand, level);
    SetValue(switchCommand, on ? 1 : 0);
}

void UsbMicrophone::LinkSetting(Property_Base<bool>& p, std::uint8_t command)
{
    links.emplace_back(p.changed.connect([this, command](bool on) {
        if (! updatingFromDevice)
            SetValue(command, on ? 1 : 0);
    }));
}

void UsbMicrophone::LinkSetting(Property_Base<HighPassFiltrable>& p, std::uint8_t command)
{
    links.emplace_back(p.changed.connect([this, command](HighPassFiltrable h) {
        if (! updatingFromDevice)
            SetValue(command, (std::uint8_t) h);
    }));
}

void UsbMicrophone::LinkSetting(Property_Base<unsigned char>& p, std::uint8_t command)
{
    links.emplace_back(p.changed.connect([this, command](unsigned char v) {
        if (! updatingFromDevice)
            SetValue(command, v);
    }));
}

void UsbMicrophone::LinkDirectMonitor(Property_Base<bool>& on, Property_Base<unsigned char>& level,
                                      std::uint8_t levelCommand, std::uint8_t switchCommand)
{
    // `level` is read when the switch changes, not when it is linked, so it must live as long as
    // the link.
    links.emplace_back(on.changed.connect([this, &level, levelCommand, switchCommand](bool v) {
        if (! updatingFromDevice)
            SendDirectMonitor(v, levelCommand, level.get(), switchCommand);
    }));
    LinkSetting(level, levelCommand);
}

void UsbMicrophone::StorePolledFlag(DeviceValue<bool>& p, std::uint8_t value, bool immediate)
{
    selfReference.apply(immediate, [this, &p, value] {
        // Two page writes before one answer set the flag once, so one answer is dropped and the
        // next is stored.
        if (pollSkip.exchange(false))
            return;
        // The earlier value is put back rather than false, so a store nested in another leaves the
        // flag set.
        const bool saved = applyingPolledValue;
        applyingPolledValue = true;
        p.take(value == 1);
        applyingPolledValue = saved;
    });
}

void UsbMicrophone::WritePolledFlag(std::uint8_t command, bool value)
{
    if (updatingFromDevice || applyingPolledValue)
        return;
    pollSkip.exchange(true);
    SetValue(command, value ? 1 : 0);
}
