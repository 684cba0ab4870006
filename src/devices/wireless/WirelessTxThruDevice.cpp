#include "devices/wireless/WirelessTxThruDevice.h"

#include "devices/wireless/WirelessDomains.h"
#include "devices/wireless/WirelessRequests.h"

#include <array>
#include <cstring>
#include <mutex>

using RecordingMode = WirelessTxDevice::RecordingModeType;
using Action = WirelessDevice::ButtonModeType;

namespace {

std::uint8_t byteAt(const std::uint8_t* data, std::size_t length, std::size_t offset)
{
    return offset < length ? data[offset] : 0;
}

std::uint16_t word16At(const std::uint8_t* data, std::size_t length, std::size_t offset)
{
    return (std::uint16_t) (byteAt(data, length, offset) | (byteAt(data, length, offset + 1) << 8));
}

std::uint32_t word32At(const std::uint8_t* data, std::size_t length, std::size_t offset)
{
    return (std::uint32_t) word16At(data, length, offset) | ((std::uint32_t) word16At(data, length, offset + 2) << 16);
}

FirmwareVersion versionFromWord(std::uint16_t w)
{
    return { (std::uint8_t) (w >> 8), (std::uint8_t) ((w >> 4) & 0xF), (std::uint8_t) (w & 0xF) };
}

} // namespace

RelayedTxStatus RelayedTxStatus::parse(const std::uint8_t* d, std::size_t n)
{
    RelayedTxStatus s;
    s.rfid = word32At(d, n, 0);
    s.version = word16At(d, n, 8);
    s.lockMute = byteAt(d, n, 14);
    s.recordingA = byteAt(d, n, 15);
    s.recordingFormat = byteAt(d, n, 16);
    s.recordingB = byteAt(d, n, 17);
    s.ledBrightness = byteAt(d, n, 18);
    s.buttonY = byteAt(d, n, 20);
    s.lavGain = byteAt(d, n, 21);
    s.battery = byteAt(d, n, 22);
    s.productId = word16At(d, n, 23);
    s.trimoraMode = byteAt(d, n, 25);
    s.recordingC = byteAt(d, n, 26);
    s.trimoraLevel = byteAt(d, n, 27);
    s.filterAndTimeout = byteAt(d, n, 28);
    return s;
}

FennikTxStatus FennikTxStatus::parse(const std::uint8_t* d, std::size_t n)
{
    FennikTxStatus s;
    s.value = word32At(d, n, 0);
    s.battery = byteAt(d, n, 7);
    s.ledState = byteAt(d, n, 8);
    s.noiseReduction = byteAt(d, n, 9);
    return s;
}

WirelessTxThruDevice::WirelessTxThruDevice(HidDevices& hid, int i)
    : WirelessTxDevice(hid, SyncMode::FullSync),
      WirelessRecMode(*this, updatingFromDevice, 4, 27, 33, (std::uint8_t) (13 + i), true),
      WirelessButtonMode(*this, updatingFromDevice, 1, nullptr, 29, 23, (std::uint8_t) (13 + i), true),
      WirelessTalvoLockMute(*this, updatingFromDevice, 23, (std::uint8_t) (13 + i), true),
      WirelessTrimora(*this, updatingFromDevice, selfReference, (std::uint8_t) (22 + i)),
      WirelessLEDsBrightness(*this, updatingFromDevice, 26, (std::uint8_t) (13 + i), true),
      WirelessLavGain(*this, updatingFromDevice, 8, (std::uint8_t) (13 + i), true),
      WirelessHpf(*this, updatingFromDevice, 43 + i),
      WirelessTimeoutEnabled(*this, updatingFromDevice, 41 + i),
      present(WirelessDomains::present, false),
      rfidText(WirelessDomains::rfidText),
      firmwareVersion(WirelessDomains::firmwareVersion, FirmwareVersion { 255, 255, 255 }),
      productId(WirelessDomains::productId, 0),
      noiseReduction(WirelessDomains::noiseReduction, WirelessDevice::NoiseReductionMode::off),
      index(i)
{
    // A transmitter that comes is cleared once when it goes again. (The poll that finds it gone
    // sends the clear before its result makes it absent: re-arming then would clear twice.)
    present.changed.connect([this](bool linked) {
        if (linked)
            clearSent = false;
    });
    stopRequested.changed.connect([this](bool stop) { OnStopRequestedChanged(stop); });
    noiseReduction.changed.connect([this](WirelessDevice::NoiseReductionMode m) { OnNoiseReductionChanged(m); });
}

WirelessTxThruDevice::~WirelessTxThruDevice()
{
    EndPolling();
}

bool WirelessTxThruDevice::heldBack(bool failed, int holdOffMs)
{
    const auto now = GetClock().nowMs();
    if (failed)
    {
        lastFailMs = now;
        failedBefore = true;
        return true;
    }
    return failedBefore && now - lastFailMs < holdOffMs;
}

bool WirelessTxThruDevice::Poll(bool immediate)
{
    std::array<std::uint8_t, longReportLength> data {};
    const auto length = (std::uint8_t) (GetReportLength() - 2);
    const bool ok = GetValue((std::uint8_t) (11 + index), data.data(), length, 0);
    if (heldBack(! ok, holdOffAfterFailureMs))
        return false;

    const auto status = RelayedTxStatus::parse(data.data(), length);
    if (status.productId == 0)
    {
        if (! clearSent.exchange(true))
        {
            const std::uint8_t zero = 0;
            SetValue((std::uint8_t) (26 + index), &zero, 1, 0);
        }
        return false;
    }
    skipName = status.rfid == 0 || status.version == 0;
    selfReference.apply(immediate, [this, status] { ApplyStatus(status); });
    return true;
}

bool WirelessTxThruDevice::takePendingWrites()
{
    // Every flag is cleared, whichever was set.
    bool any = false;
    any |= WirelessRecMode::writePending.exchange(false);
    any |= WirelessButtonMode::writePending.exchange(false);
    any |= WirelessTalvoLockMute::writePending.exchange(false);
    any |= WirelessTrimora::writePending.exchange(false);
    any |= WirelessLEDsBrightness::writePending.exchange(false);
    any |= WirelessLavGain::writePending.exchange(false);
    any |= WirelessHpf::writePending.exchange(false);
    any |= WirelessTimeoutEnabled::writePending.exchange(false);
    any |= writePending.exchange(false);
    return any;
}

void WirelessTxThruDevice::ApplyStatus(const RelayedTxStatus& s)
{
    if (takePendingWrites() || stopRequested.get())
        return;
    UpdatingFromDevice u(updatingFromDevice);

    const auto p = s.productId;
    const bool lumo = p == 30 || p == 41 || p == 45;
    if (p == 86 || p == 95)
    {
        readsManualCommand = true;
        enableValue = 0;
    }
    else if (p == 99)
    {
        writesSecondCommand = false;
        readsManualCommand = true;
        enableValue = 0;
    }
    else
    {
        readsManualCommand = lumo;
        enableValue = 1;
    }
    recordButton = lumo;
    const bool fullFeatures = p == 86 || p == 95 || p == 99;

    const auto mode = s.recordingC != 0   ? RecordingMode::manual
                      : s.recordingB != 0 ? RecordingMode::always
                      : s.recordingA != 0 ? RecordingMode::backup
                                          : RecordingMode::off;
    recordingMode.take(mode);

    const auto x = p == 99 ? 1 : s.lockMute;
    const auto action = mode == RecordingMode::manual && recordButton ? Action::record
                        : s.buttonY == 1                               ? Action::marker
                        : x == 0                                       ? Action::mute
                                                                       : Action::none;
    buttonMode.take(action);

    batteryLevel.take(s.battery);
    recordingFormat.take(s.recordingFormat);
    // A brightness, a gain step or a filter the transmitter cannot have is not taken (their
    // domains, WirelessDomains.h): the property keeps what it holds.
    ledsBrightness.take((WirelessDevice::LEDsBrightnessType) s.ledBrightness);
    lavGain.take(s.lavGain);
    productId.take(p);
    trimoraMode.take((WirelessDevice::TrimoraMode) s.trimoraMode);
    trimoraLevel.take(s.trimoraLevel);
    if (fullFeatures)
    {
        highPassFilter.take((HighPassFiltrable) ((s.filterAndTimeout >> 1) & 3));
        timeoutEnabled.take((s.filterAndTimeout & 1) != 0);
    }
    lockMute.take(s.lockMute != 0);
    rfidText.take(juce::String((juce::uint64) s.rfid));
    firmwareVersion.take(versionFromWord(s.version));
}

bool WirelessTxThruDevice::PollName()
{
    if (skipName)
        return true;
    juce::String text;
    if (! GetText(text, (std::uint8_t) (15 + index)))
        return false;
    selfReference.post([this, text] {
        UpdatingFromDevice u(updatingFromDevice);
        name.take(text);
    });
    return true;
}

bool WirelessTxThruDevice::PollFennik(bool immediate)
{
    twoLevelForm = true;
    if (GetKind() == NoWirelessDevice)
        return false;

    auto& hid = GetHidDevices();
    const int id = GetTargetId();
    std::uint8_t request[wireless::reportOneLength] = { 85, (std::uint8_t) (index + 1) };
    std::uint8_t answer[wireless::reportOneLength] = {};
    bool answered = false;
    {
        const auto l = wireless::lockRequests(hid, id);
        if (l.owns_lock() && MaySend())
        {
            discardPendingInput(hid, id);
            if (hid.Send(id, 1, request, sizeof request))
            {
                answered = waitForHidAnswer(85, answer, sizeof answer, id, hid, fennikTimeoutMs, GetClock());
                NoteAnswer(endOfWait(answered, hid, id));
            }
        }
    }
    if (heldBack(! answered, fennikHoldOffAfterFailureMs))
        return false;

    const auto status = FennikTxStatus::parse(answer + 2, sizeof answer - 2);
    if (status.value == 0)
        return false;
    if (status.noiseReduction != 0)
    {
        const std::uint8_t zero = 0;
        SetValue(81, &zero, 1, (std::uint8_t) (index + 1));
    }
    skipName = true;
    selfReference.apply(immediate, [this, status] { ApplyFennikStatus(status); });
    return true;
}

void WirelessTxThruDevice::ApplyFennikStatus(const FennikTxStatus& s)
{
    const bool trimoraPending = WirelessTrimora::writePending.exchange(false);
    const bool ledPending = WirelessLEDsBrightness::writePending.exchange(false);
    const bool ownPending = writePending.exchange(false);
    if (trimoraPending || ledPending || ownPending || stopRequested.get())
        return;
    UpdatingFromDevice u(updatingFromDevice);
    readsManualCommand = false;
    enableValue = 0;
    recordButton = false;
    ledsBrightness.take(s.ledState != 0 ? WirelessDevice::LEDsBrightnessType::mid
                                        : WirelessDevice::LEDsBrightnessType::bright);
    productId.take(105);
    noiseReduction.take((WirelessDevice::NoiseReductionMode) s.noiseReduction);
    batteryLevel.take(s.battery);
    rfidText.take("FFFFFFFF");
    firmwareVersion.take(versionFromWord((std::uint16_t) s.value));
}

void WirelessTxThruDevice::SetName(juce::String newName)
{
    if (! updatingFromDevice)
        SetText(newName, (std::uint8_t) (15 + index));
}

void WirelessTxThruDevice::SetDeviceTime(std::uint32_t seconds)
{
    if (updatingFromDevice)
        return;
    const std::uint8_t bytes[4] = { (std::uint8_t) seconds, (std::uint8_t) (seconds >> 8),
                                    (std::uint8_t) (seconds >> 16), (std::uint8_t) (seconds >> 24) };
    SetValue((std::uint8_t) (13 + index), bytes, 4, (std::uint8_t) (6 + index));
}

bool WirelessTxThruDevice::SetRecordingFormat(std::uint8_t format)
{
    if (updatingFromDevice)
        return true;
    writePending = true;
    return SetValue((std::uint8_t) (13 + index), &format, 1, 24);
}

void WirelessTxThruDevice::OnStopRequestedChanged(bool stop)
{
    if (! stop)
        return;
    StopPollTimer();
    const std::uint8_t one = 1;
    SetValue((std::uint8_t) (13 + index), &one, 1, 30);
}

void WirelessTxThruDevice::OnNoiseReductionChanged(WirelessDevice::NoiseReductionMode mode)
{
    if (updatingFromDevice)
        return;
    writePending = true;
    const auto b = (std::uint8_t) mode;
    SetValue(81, &b, 1, (std::uint8_t) (index + 1));
}
