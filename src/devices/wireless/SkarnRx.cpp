/*
 * Keeps a receiver's routing, timecode and button properties in step with the device. A change
 * made in the application runs a handler that writes a command; a refresh reads the commands and
 * stores the answers under `updatingFromDevice`, which mutes most of those writes. Routing is
 * worked out from the safety channel and the receiver mode, and `routingBusy` stops the two
 * directions from answering each other. `refreshing` surrounds a refresh's stores, which may be
 * made later than its reads, so that a timecode switch found on does not send a block back.
 */
#include "devices/wireless/SkarnRx.h"

#include "devices/wireless/WirelessDomains.h"

#include <cinttypes>
#include <cstdio>

namespace {

// Restores a flag on every way out of a scope.
class ScopedFlag
{
public:
    // The previous value is kept, so an inner scope that ends leaves the flag as the outer one had
    // set it.
    ScopedFlag(bool& f, bool value) : flag(f), saved(f) { flag = value; }
    ~ScopedFlag() { flag = saved; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& flag;
    const bool saved;
};

} // namespace

// The first byte holds the rate code in its low seven bits and the real-time flag in the top one;
// the next four are the value, lowest byte first. A first byte of 0x8C gives code 12 with real
// time on.
SkarnRx::TimecodeBlock SkarnRx::TimecodeBlock::parse(const std::uint8_t (&b)[size])
{
    TimecodeBlock block;
    block.code = b[0] & 0x7F;
    block.realTime = (b[0] & 0x80) != 0;
    block.value = (std::uint32_t) b[1] | ((std::uint32_t) b[2] << 8) | ((std::uint32_t) b[3] << 16)
                  | ((std::uint32_t) b[4] << 24);
    return block;
}

void SkarnRx::TimecodeBlock::encode(std::uint8_t (&b)[size]) const
{
    // The mask keeps a code above 127 from setting the real-time bit.
    b[0] = (std::uint8_t) ((code & 0x7F) | (realTime ? 0x80 : 0));
    for (int k = 0; k < 4; ++k)
        b[1 + k] = (std::uint8_t) (value >> (8 * k));
}

std::optional<SkarnRx::FrameRate> SkarnRx::TimecodeBlock::rate() const
{
    switch (code)
    {
        case 8: return FrameRate::fps23976;
        case 0: return FrameRate::fps24;
        case 2: return FrameRate::fps25;
        case 12: return FrameRate::fps2997Drop;
        case 14: return FrameRate::fps2997;
        case 6: return FrameRate::fps30;
        default: return std::nullopt;
    }
}

// The inverse of `TimecodeBlock::rate` for the six rates. Any other value gets 30's code, which is
// why `SendTimecode` checks the range before it calls this.
std::uint8_t SkarnRx::WireCode(FrameRate rate) noexcept
{
    switch (rate)
    {
        case FrameRate::fps23976: return 8;
        case FrameRate::fps24: return 0;
        case FrameRate::fps25: return 2;
        case FrameRate::fps2997Drop: return 12;
        case FrameRate::fps2997: return 14;
        default: return 6;
    }
}

// Turns the value into a count of whole frames, then splits that into hours, ten-minute blocks,
// minutes, seconds and frames. The value counts 48000ths of a second: at 30 frames, 48000 * 5 /
// 8000 is 30 frames, shown as 00:00:01:00.
juce::String SkarnRx::FormatTimecode(FrameRate rate, std::uint32_t value)
{
    // Everything follows from the wire code: the time base, the counting rate and drop frame.
    const std::uint32_t code = WireCode(rate);
    // Bits 1 and 2 select the counting rate: 0 is 24, 1 is 25, 2 and 3 are 30. Code 12 gives field
    // 2, so 30, and its bits also match the drop-frame test; code 14 gives field 3, also 30,
    // without drop frame.
    const std::uint32_t field = (code >> 1) & 3;
    const std::uint32_t fps = field < 2 ? 24 + field : 30;
    // Codes from 8 up are the rates slowed by 1000/1001, so a frame lasts longer: 240240 / 30 is
    // 8008 units against 8000 at a true 30. Each division by the counting rate comes out whole.
    const std::uint32_t divisor = code >= 8 ? 240240 : 240000;
    const bool dropFrame = (code & 6) == 4;
    const std::uint64_t unit = divisor / fps;

    // Widened first, because a 32-bit value times 5 can overflow 32 bits.
    const std::uint64_t frames = (std::uint64_t) value * 5 / unit;
    // In drop frame 54 of the 60 minutes skip two numbers each: 108000 - 108 is 107892.
    const std::uint64_t perHour = dropFrame ? 107892 : (std::uint64_t) fps * 3600;
    // The hours wrap to 0 after 23.
    const auto hours = (std::uint32_t) ((frames / perHour) % 24);
    const auto r = frames % perHour;

    // Ten-minute blocks; in drop frame every minute but the tenth loses its first two numbers.
    const auto block = perHour / 6;
    const auto tens = (std::uint32_t) (r / block);
    auto o = r % block;
    std::uint64_t minuteLength = (std::uint64_t) fps * 60;
    // The first minute of a block has all 1800 numbers, the other nine 1798. Taking 2 off the
    // offset lets one division serve them all: offset 1800 becomes 1798, which is minute 1,
    // remainder 0.
    if (dropFrame && o >= minuteLength)
    {
        o -= 2;
        minuteLength -= 2;
    }
    const auto q = (std::uint32_t) (o / minuteLength);
    auto w = o % minuteLength;
    // Puts back the two skipped numbers, so that remainder 0 in minute 1 shows as 00:01:00;02,
    // straight after 00:00:59;29.
    if (dropFrame && q != 0)
        w += 2;

    const auto minutes = 10 * tens + q;
    const auto seconds = (std::uint32_t) (w / fps);
    const auto frame = (std::uint32_t) (w % fps);
    char text[32];
    std::snprintf(text, sizeof text, rate == FrameRate::fps2997Drop ? "%02u:%02u:%02u;%02u" : "%02u:%02u:%02u:%02u",
                  hours, minutes, seconds, frame);
    return text;
}

SkarnRx::SkarnRx(HidDevices& hid, LumoCameraPresets& cameraPresets, bool restricted, bool third, bool)
    : WirelessRxDevice(hid, restricted, false),
      WirelessPairing(*this, updatingFromDevice, selfReference),
      WirelessGainPresets(*this, updatingFromDevice, cameraPresets, true),
      WirelessBackLight(*this, updatingFromDevice, selfReference),
      WirelessTrimora(*this, updatingFromDevice, selfReference, 21),
      WirelessSafetyChannel(*this, updatingFromDevice, selfReference),
      WirelessChargeCase(*this, selfReference),
      buttonMode(WirelessDomains::buttonMode, WirelessDevice::ButtonModeType::none),
      routing(WirelessDomains::routing, RoutingType::split),
      timecodeEnabled(WirelessDomains::timecodeEnabled, false),
      frameRate(WirelessDomains::frameRate, FrameRate::fps23976),
      timecodeRealTime(WirelessDomains::timecodeRealTime, false),
      timecodeValue(WirelessDomains::timecodeValue, 0),
      timecodeFlags(WirelessDomains::timecodeFlags, 0),
      commandThirtySixFlag(WirelessDomains::commandThirtySixFlag, false),
      highPassFilter(WirelessDomains::highPassFilter, HighPassFiltrable::off),
      thirdGeneration(third),
      timecodeAnswer(WirelessDomains::timecodeBlock)
{
    convertOnModeChange = false;

    buttonMode.changed.connect([this](WirelessDevice::ButtonModeType m) { OnButtonModeChanged(m); });
    routing.changed.connect([this](RoutingType r) { OnRoutingChanged(r); });
    timecodeEnabled.changed.connect([this](bool on) { OnTimecodeEnabledChanged(on); });
    frameRate.changed.connect([this](FrameRate) { SendCurrentTimecode(); });
    timecodeRealTime.changed.connect([this](bool) { SendCurrentTimecode(); });
    timecodeValue.changed.connect([this](std::uint32_t) { SendCurrentTimecode(); });
    commandThirtySixFlag.changed.connect([this](bool on) { WriteByte(36, on ? 1 : 0); });
    highPassFilter.changed.connect([this](HighPassFiltrable f) { WriteByte(37, (std::uint8_t) f); });
    // Sends zero at the current rate without touching the timecode properties, which keep their
    // values.
    timecodeReset.connect([this] { SendTimecode(frameRate.get(), false, 0); });
    timecodeFlags.changed.connect([this](std::uint8_t flags) {
        // A nonzero set goes out with bit 7 added, so a property of 1 is written as 0x81; 0 is
        // written as it is.
        WriteByte(timecodeFlagsCommand, flags == 0 ? 0 : (std::uint8_t) (flags | 0x80));
    });
    // A restricted receiver's routing is the application's, not the device's. The safety
    // channel counts as on only when it is 1, as its pages draw it.
    receiverMode.changed.connect([this](std::uint8_t mode) {
        if (! routingBusy && ! this->restricted)
            routing.take(WirelessDomains::safetyChannelOn(safetyChannel.get()) ? RoutingType::safety
                                                                               : (RoutingType) mode);
    });
    safetyChannel.changed.connect([this](std::uint8_t on) {
        if (! routingBusy && ! this->restricted)
            routing.take(WirelessDomains::safetyChannelOn(on) ? RoutingType::safety : (RoutingType) receiverMode.get());
    });
}

SkarnRx::~SkarnRx()
{
    // Once this body ends the members are destroyed and a virtual `Poll` no longer reaches this
    // class, so polling has to end here.
    EndPolling();
}

void SkarnRx::WriteByte(std::uint8_t command, std::uint8_t value)
{
    if (! updatingFromDevice)
        SetValue(command, &value, 1, 0);
}

void SkarnRx::OnButtonModeChanged(WirelessDevice::ButtonModeType mode)
{
    if (updatingFromDevice)
        return;
    // Both commands are written on each change, so choosing one action also clears the other, and
    // "none" clears both.
    WriteByte(10, mode == WirelessDevice::ButtonModeType::marker ? 1 : 0);
    WriteByte(19, mode == WirelessDevice::ButtonModeType::record ? 1 : 0);
}

void SkarnRx::OnRoutingChanged(RoutingType r)
{
    if (updatingFromDevice)
        return;
    const int v = (int) r;
    // A routing of 3 or more adds its own bit to the flags and keeps those already set: 3 adds 1,
    // 4 adds 2, 5 adds 4.
    if (v >= 3)
        timecodeFlags.set((std::uint8_t) ((1u << (v - 3)) | timecodeFlags.get()));
    // Without this, clearing the safety channel would run its handler, which would set the routing
    // from the receiver mode still held from before.
    ScopedFlag busy(routingBusy, true);
    safetyChannel.set(r == RoutingType::safety ? 1 : 0);
    receiverMode.set(r == RoutingType::safety ? 1 : (std::uint8_t) v);
}

void SkarnRx::OnTimecodeEnabledChanged(bool on)
{
    // The flags the device holds are read first (off the message thread when asked there); what
    // follows goes on as the change that asked for it, a refresh's store or a page's.
    const bool fromDevice = updatingFromDevice, duringRefresh = refreshing;
    // Both flags are copied before the read because they may have changed by the time its answer
    // is followed up.
    AskOffMessageThread(
        [this, on, fromDevice, duringRefresh] {
            std::uint8_t current = 0;
            const bool read = GetValue(timecodeFlagsCommand, &current, 1, 0);
            selfReference.apply(true, [this, on, fromDevice, duringRefresh, read, current] {
                FollowTimecodeSwitch(on, fromDevice, duringRefresh, read, current);
            });
        },
        // A page's switch whose read the model's going cut short is still written: with the
        // flags last read from the device in place of the read (its writes go as the model's
        // last writes).
        [this, on, fromDevice, duringRefresh] {
            // A switch that came from the device needs no write, so it is dropped.
            if (! fromDevice)
                FollowTimecodeSwitch(on, fromDevice, duringRefresh, true, timecodeFlags.get());
        });
}

void SkarnRx::FollowTimecodeSwitch(bool on, bool fromDevice, bool duringRefresh, bool read, std::uint8_t current)
{
    const bool saved = updatingFromDevice;
    // Restores the state the change was made in, so that a switch found on the device does not
    // write the flags back.
    updatingFromDevice = saved || fromDevice;
    // A failed read leaves the flags alone and sends no block, but the routing below is still
    // corrected.
    if (read)
    {
        std::uint8_t flags = 0;
        if (on)
        {
            flags = (std::uint8_t) (current | 0x80);
            // `SendTimecode` does not look at `updatingFromDevice`, so this test is what holds it
            // back in a refresh. There the switch is stored before the rate and value, and the
            // block would carry the old ones.
            if (! duringRefresh)
                SendTimecode(frameRate.get(), timecodeRealTime.get(), timecodeValue.get());
        }
        // Switching on keeps the device's other bits, 0x01 becoming 0x81; switching off clears
        // them all.
        timecodeFlags.set(flags);
    }
    // Routings from 3 up depend on timecode, so they give way to `merged` when it goes off.
    if (! on && (int) routing.get() >= 3)
        routing.set(RoutingType::merged);
    updatingFromDevice = saved;
}

void SkarnRx::SendCurrentTimecode()
{
    // One command carries rate, real time and value together, so a change to any of them sends all
    // three.
    if (! updatingFromDevice)
        SendTimecode(frameRate.get(), timecodeRealTime.get(), timecodeValue.get());
}

void SkarnRx::SendTimecode(FrameRate rate, bool realTime, std::uint32_t value)
{
    if ((int) rate >= 6 || (int) rate < 0)
        return;
    TimecodeBlock block;
    block.code = WireCode(rate);
    block.realTime = realTime;
    block.value = value;
    std::uint8_t bytes[TimecodeBlock::size];
    block.encode(bytes);
    SetValue(timecodeCommand, bytes, sizeof bytes, 0);
}

bool SkarnRx::Poll(bool immediate)
{
    // The parts run in this order and the first to fail ends the poll, leaving the later ones
    // unread.
    return WirelessRxDevice::Poll(immediate) && WirelessSafetyChannel::Poll(immediate)
           && WirelessPairing::Poll(immediate) && WirelessBackLight::Poll(immediate)
           && WirelessTrimora::Poll(immediate) && WirelessChargeCase::Poll(immediate);
}

void SkarnRx::RoutingFromDevice()
{
    // Keeps `OnRoutingChanged` from writing back the very mode and safety channel that the routing
    // is derived from.
    UpdatingFromDevice u(updatingFromDevice);
    routing.take(WirelessDomains::safetyChannelOn(safetyChannel.get()) ? RoutingType::safety
                                                                       : (RoutingType) receiverMode.get());
}

namespace {

// Stores `refreshing` = true where a refresh's stores are made, and false again after them on
// every way out of the refresh, so that one cut short never keeps timecode from being sent.
class RefreshingStores
{
public:
    RefreshingStores(const SelfReference& s, bool& f) : self(s), flag(f)
    {
        // The capture refers to the model's flag and not to this object, which is gone by the time
        // collected stores are made.
        self.apply(true, [&flag = flag] { flag = true; });
    }
    ~RefreshingStores()
    {
        self.apply(true, [&flag = flag] { flag = false; });
    }
    RefreshingStores(const RefreshingStores&) = delete;
    RefreshingStores& operator=(const RefreshingStores&) = delete;

private:
    const SelfReference& self;
    bool& flag;
};

} // namespace

void SkarnRx::Refresh()
{
    if (GetKind() == NoWirelessDevice)
        return;
    // Opened before the first read, so its store of true comes ahead of the refresh's other
    // stores, and its destructor's false after them, early returns included.
    RefreshingStores busy(selfReference, refreshing);

    WirelessRxDevice::Refresh();
    WirelessGainPresets::Refresh();
    WirelessSafetyChannel::Read();

    // Made as a store, and after the safety channel's read, so that it works on the values stored
    // before it and not on those held while the refresh was still reading.
    selfReference.apply(true, [this] {
        if (restricted)
        {
            // The receiver's routing is left as it is.
            ScopedFlag busy(routingBusy, true);
            safetyChannel.set(0);
            const std::uint8_t zero = 0;
            SetValue(6, &zero, 1, 0);
            outputGainMode.set(WirelessDevice::OutputGainMode::headphone);
        }
        else
            RoutingFromDevice();
    });

    std::uint8_t a = 0, b = 0, c = 0, d = 0;
    // One failed read ends the refresh here; what was stored before it stands, and the properties
    // below keep their old values.
    if (! GetValue(10, &a, 1, 0) || ! GetValue(19, &b, 1, 0) || ! GetValue(36, &c, 1, 0) || ! GetValue(37, &d, 1, 0))
        return;

    std::uint8_t raw[TimecodeBlock::size] = {};
    const bool gotBlock = GetValue(timecodeCommand, raw, sizeof raw, 0);
    // Only a third-generation receiver may leave the block or the flags unanswered and still have
    // the rest stored.
    if (! gotBlock && ! thirdGeneration)
        return;
    std::uint8_t e = 0;
    if (! GetValue(timecodeFlagsCommand, &e, 1, 0))
    {
        // Clears whatever the failed read may have left, so missing flags count as timecode off.
        e = 0;
        if (! thirdGeneration)
            return;
    }

    const auto block = TimecodeBlock::parse(raw);
    selfReference.apply(true, [this, a, b, c, d, e, block, gotBlock] {
        UpdatingFromDevice u(updatingFromDevice);
        // Record wins when both commands read 1.
        buttonMode.take(b == 1   ? WirelessDevice::ButtonModeType::record
                        : a == 1 ? WirelessDevice::ButtonModeType::marker
                                 : WirelessDevice::ButtonModeType::none);
        timecodeEnabled.take((e & 0x80) != 0);
        // A block whose rate code is none of the six is not taken at all.
        if (const auto taken = gotBlock ? timecodeAnswer.take(block) : std::nullopt)
        {
            // The rate can be dereferenced because a block without a known rate was turned away
            // above.
            frameRate.take(*taken->rate());
            timecodeRealTime.take(taken->realTime);
            timecodeValue.take(taken->value);
        }
        timecodeFlags.take(e);
        commandThirtySixFlag.take(c == 1);
        highPassFilter.take((HighPassFiltrable) d);
    });
}
