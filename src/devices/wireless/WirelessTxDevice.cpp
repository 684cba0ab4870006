#include "devices/wireless/WirelessTxDevice.h"

#include "devices/wireless/WirelessDomains.h"
#include "devices/wireless/WirelessRequests.h"

#include <mutex>

WirelessTxDevice::WirelessTxDevice(HidDevices& hid, SyncMode mode)
    : WirelessDevice(hid, mode),
      recordingFormat(WirelessDomains::recordingFormat, 0),
      rfid(WirelessDomains::rfid, 0)
{
    commandSevenFlag.changed.connect([this](bool on) { SetCommandSevenFlag(on ? 1 : 0); });
    // What a refresh read is not written back; a change made while it is stored (the session's
    // recording rule answering the mode the transmitter reported) is.
    recordingFormat.changed.connect([this](std::uint8_t f) {
        if (! updatingFromDevice || (int) f != lastReadFormat)
            SetRecordingFormat(f);
    });
}

WirelessTxDevice::~WirelessTxDevice()
{
    EndPolling();
}

void WirelessTxDevice::Refresh()
{
    if (GetKind() == NoWirelessDevice)
        return;
    WirelessDevice::Refresh();
    std::uint8_t format = 0;
    if (GetRecordingFormat(format))
        selfReference.apply(true, [this, format] {
            UpdatingFromDevice u(updatingFromDevice);
            lastReadFormat = format;
            recordingFormat.take(format);
        });
    bool mayRead = false;
    {
        const auto l = wireless::lockRequests(hidDevices, GetTargetId());
        mayRead = l.owns_lock() && MaySend();
    }
    if (! mayRead)
        return;
    std::uint32_t value = 0;
    auto end = wireless::ExchangeEnd::notSent;
    if (ReadRfid(GetTargetId(), hidDevices, value, GetClock(), &end))
        selfReference.apply(true, [this, value] {
            UpdatingFromDevice u(updatingFromDevice);
            rfid.take(value);
        });
    NoteAnswer(end);
}

bool WirelessTxDevice::SendStorageMode(bool storageMode)
{
    StopPollTimer();
    return SendStorageModeCommand(GetTargetId(), hidDevices, storageMode);
}

int WirelessTxDevice::PrepareStorageModeCommand()
{
    if (! TakesStorageModeCommand())
        return -1;
    StopPollTimer();
    return GetTargetId();
}

bool WirelessTxDevice::GetRecordingFormat(std::uint8_t& format)
{
    return GetValue(6, &format, 1, 0);
}

bool WirelessTxDevice::SetRecordingFormat(std::uint8_t format)
{
    return SetValue(6, &format, 1, 0);
}

void WirelessTxDevice::SetCommandSevenFlag(int value)
{
    if (GetTargetId() == -1)
        return;
    const auto b = (std::uint8_t) value;
    SetValue(7, &b, 1, 0);
}

bool WirelessTxDevice::SendStorageModeCommand(int id, HidDevices& hid, bool storageMode)
{
    if (! isMakerHidDevice(hid, id))
        return false;
    HidDevices::ScopedOpen open(hid, id);
    const std::uint8_t request[8] = { 81, (std::uint8_t) (storageMode ? 0 : 1) };
    std::lock_guard<HidRequestLock> l(hid.RequestLock(id));
    return hid.Send(id, 1, request, sizeof request);
}

bool WirelessTxDevice::ReadRfid(int id, HidDevices& hid, std::uint32_t& value, platform::Clock& clock,
                                wireless::ExchangeEnd* end)
{
    if (end != nullptr)
        *end = wireless::ExchangeEnd::notSent;
    if (! isMakerHidDevice(hid, id))
        return false;
    HidDevices::ScopedOpen open(hid, id);
    std::uint8_t request[rfidReportLength] = { 0, 1 };
    std::uint8_t answer[rfidReportLength] = {};
    const auto l = wireless::lockRequests(hid, id);
    if (! l.owns_lock())
        return false;
    discardPendingInput(hid, id);
    if (! hid.Send(id, 15, request, sizeof request))
        return false;
    std::size_t received = 0;
    const bool echoed = waitForHidAnswer(0, answer, sizeof answer, id, hid, getTimeoutMs, clock, &received);
    if (end != nullptr)
        *end = endOfWait(echoed, hid, id);
    // The identifier is bytes 3 to 6: an answer that ends before them holds none.
    if (! echoed || answer[1] != wireless::accepted || received < 7)
        return false;
    value = (std::uint32_t) answer[3] | ((std::uint32_t) answer[4] << 8) | ((std::uint32_t) answer[5] << 16)
            | ((std::uint32_t) answer[6] << 24);
    return true;
}
