/*
 * Ties wireless device settings to the commands that carry them. A property changed in the program
 * fires its changed handler, which sends the value with SetValue; a value read back with GetValue
 * is taken into the property under its domain from WirelessDomains. The updating flag, held by
 * reference, separates the two directions: it is up while a device value is taken, and the
 * handlers then send nothing. Where a Poll checks writePending, one reading after a local write is
 * dropped, so that an answer older than the write does not undo it.
 */
#include "devices/wireless/WirelessFeatureMixins.h"

#include "devices/wireless/WirelessDomains.h"

namespace wireless {

// One setter for a device reached directly and one reached through a receiver. The two command
// numbers swap places: relayed sends relayCommand with command as the last argument, direct sends
// command with relayCommand last. The value is a single byte in both cases.
bool relayedSet(WirelessDevice& model, std::uint8_t command, std::uint8_t relayCommand, bool relayed,
                std::uint8_t value)
{
    return relayed ? model.SetValue(relayCommand, &value, 1, command) : model.SetValue(command, &value, 1, relayCommand);
}

} // namespace wireless

// ---------------------------------------------------------------------------------------------

WirelessTrimora::WirelessTrimora(WirelessDevice& m, bool& updatingFlag, const SelfReference& s, std::uint8_t c)
    : trimoraMode(WirelessDomains::trimoraMode, WirelessDevice::TrimoraMode::off),
      trimoraLevel(WirelessDomains::trimoraLevel, 20),
      model(m),
      updating(updatingFlag),
      self(s),
      command(c)
{
    // The lambda holds this, so the object has to stay at its address for as long as the property
    // can fire.
    trimoraMode.changed.connect([this](WirelessDevice::TrimoraMode v) { OnTrimoraModeChanged(v); });
}

void WirelessTrimora::OnTrimoraModeChanged(WirelessDevice::TrimoraMode mode)
{
    // A change that came from the device must not be sent back to it.
    if (updating)
        return;
    const auto v = (int) mode;
    // Raised before the send, so a poll result applied while the command is under way is already
    // dropped.
    writePending = true;
    const auto byte = (std::uint8_t) v;
    model.SetValue(command, &byte, 1, 0);
    // Modes 2 to 32 carry a manual gain step, so the level follows at once without waiting for a
    // poll: mode 22 gives level 20, mode 32 the last step, 30. Modes 0 and 1 leave the level as it
    // was, ready for a return to manual.
    if (v >= 2 && v <= 32)
        trimoraLevel.set((std::uint8_t) (v - 2));
}

// False means the device did not answer and nothing was changed. True means a reading was handed
// to apply, even if the closure then drops it for a pending write.
bool WirelessTrimora::Poll(bool immediate)
{
    std::uint8_t b[2] = {};
    if (! model.GetValue(command, b, 2, 0))
        return false;
    // Both bytes are copied into the closure, because the buffer b is gone once Poll returns.
    self.apply(immediate, [this, mode = b[0], level = b[1]] {
        // The exchange clears the flag as it tests it, so exactly one reading is dropped however
        // many writes came before it; the next one is taken.
        if (writePending.exchange(false))
            return;
        // With the flag up, taking a manual mode does not run the level step in
        // OnTrimoraModeChanged, so the level comes from the device's second byte.
        UpdatingFromDevice u(updating);
        // The mode enters whatever it is (a page shows one it does not know as off); a gain
        // step past the last is not taken.
        trimoraMode.take((WirelessDevice::TrimoraMode) mode);
        trimoraLevel.take(level);
    });
    return true;
}

// ---------------------------------------------------------------------------------------------

WirelessLEDsBrightness::WirelessLEDsBrightness(WirelessDevice& m, bool& updatingFlag, std::uint8_t c, std::uint8_t r,
                                               bool rel)
    : ledsBrightness(WirelessDomains::ledsBrightness, WirelessDevice::LEDsBrightnessType::bright),
      model(m),
      updating(updatingFlag),
      command(c),
      relayCommand(r),
      relayed(rel)
{
    ledsBrightness.changed.connect([this](WirelessDevice::LEDsBrightnessType v) { OnBrightnessChanged(v); });
}

void WirelessLEDsBrightness::OnBrightnessChanged(WirelessDevice::LEDsBrightnessType value)
{
    if (updating)
        return;
    writePending = true;
    if (twoLevelForm)
    {
        // The two-level form sends a pair under command 61: the first byte is 0 for a direct
        // device, or relayCommand less 12 for a relayed one, and the second is 1 for mid and 0 for
        // any other brightness.
        const std::uint8_t data[2] = { (std::uint8_t) (relayed ? relayCommand - 12 : 0),
                                       (std::uint8_t) (value == WirelessDevice::LEDsBrightnessType::mid ? 1 : 0) };
        model.SetValue(61, data, 2, 0);
        return;
    }
    wireless::relayedSet(model, command, relayCommand, relayed, (std::uint8_t) value);
}

void WirelessLEDsBrightness::Poll()
{
    std::uint8_t b = 0;
    auto value = WirelessDevice::LEDsBrightnessType::bright;
    if (twoLevelForm)
    {
        if (! model.GetValue(61, &b, 1, 0))
            return;
        // Any non-zero byte counts as mid, so this form yields one of the two known values. The
        // other form casts the raw byte, and the domain then keeps out anything but 223 and 254,
        // leaving the brightness as it was.
        value = b != 0 ? WirelessDevice::LEDsBrightnessType::mid : WirelessDevice::LEDsBrightnessType::bright;
    }
    else if (model.GetValue(command, &b, 1, relayCommand))
        value = (WirelessDevice::LEDsBrightnessType) b;
    else
        return;
    model.GetSelfReference().apply(true, [this, value] {
        UpdatingFromDevice u(updating);
        ledsBrightness.take(value);
    });
}

// ---------------------------------------------------------------------------------------------

WirelessLavGain::WirelessLavGain(WirelessDevice& m, bool& updatingFlag, std::uint8_t c, std::uint8_t r, bool rel)
    : lavGain(WirelessDomains::lavGain, 0), model(m), updating(updatingFlag), command(c), relayCommand(r), relayed(rel)
{
    // The byte goes out unchanged; only the choice between direct and relayed command is made on
    // the way.
    lavGain.changed.connect([this](std::uint8_t v) {
        if (updating)
            return;
        writePending = true;
        wireless::relayedSet(model, command, relayCommand, relayed, v);
    });
}

void WirelessLavGain::Read()
{
    std::uint8_t b = 0;
    if (model.GetValue(command, &b, 1, relayCommand))
        model.GetSelfReference().apply(true, [this, b] {
            UpdatingFromDevice u(updating);
            lavGain.take(b);
        });
}

// ---------------------------------------------------------------------------------------------

WirelessTalvoLockMute::WirelessTalvoLockMute(WirelessDevice& m, bool& updatingFlag, std::uint8_t c, std::uint8_t r,
                                             bool rel)
    : lockMute(WirelessDomains::lockMute, false),
      model(m),
      updating(updatingFlag),
      command(c),
      relayCommand(r),
      relayed(rel)
{
    lockMute.changed.connect([this](bool v) {
        if (updating)
            return;
        writePending = true;
        wireless::relayedSet(model, command, relayCommand, relayed, v ? 1 : 0);
    });
}

// ---------------------------------------------------------------------------------------------

WirelessDropoutEnabled::WirelessDropoutEnabled(WirelessDevice& m, bool& updatingFlag)
    : dropoutEnabled(WirelessDomains::dropoutEnabled, false), model(m), updating(updatingFlag)
{
    dropoutEnabled.changed.connect([this](bool v) {
        if (updating)
            return;
        const std::uint8_t b = v ? 1 : 0;
        model.SetValue(command, &b, 1, 0);
    });
}

void WirelessDropoutEnabled::Read()
{
    std::uint8_t b = 0;
    // Only 1 reads as on, so a byte of 2 is taken as off. Without an answer the property keeps its
    // value.
    if (model.GetValue(command, &b, 1, 0))
        model.GetSelfReference().apply(true, [this, on = b == 1] {
            UpdatingFromDevice u(updating);
            dropoutEnabled.take(on);
        });
}

// ---------------------------------------------------------------------------------------------

WirelessTimeoutEnabled::WirelessTimeoutEnabled(WirelessDevice& m, bool& updatingFlag, int c)
    : timeoutEnabled(WirelessDomains::timeoutEnabled, false), model(m), updating(updatingFlag), command(c)
{
    timeoutEnabled.changed.connect([this](bool v) {
        if (updating)
            return;
        writePending = true;
        const std::uint8_t b = v ? 1 : 0;
        // The command is held as an int and cut to a byte here, so it has to lie within 0 to 255.
        model.SetValue((std::uint8_t) command, &b, 1, 0);
    });
}

WirelessHpf::WirelessHpf(WirelessDevice& m, bool& updatingFlag, int c)
    : highPassFilter(WirelessDomains::highPassFilter, HighPassFiltrable::off), model(m), updating(updatingFlag), command(c)
{
    highPassFilter.changed.connect([this](HighPassFiltrable v) {
        if (updating)
            return;
        writePending = true;
        // The filter's enum code is itself the byte sent, so renumbering HighPassFiltrable would
        // change what the device receives.
        const auto b = (std::uint8_t) v;
        model.SetValue((std::uint8_t) command, &b, 1, 0);
    });
}

// ---------------------------------------------------------------------------------------------

WirelessBackLight::WirelessBackLight(WirelessDevice& m, bool& updatingFlag, const SelfReference& s)
    : backLight(WirelessDomains::backLight, 0), model(m), updating(updatingFlag), self(s)
{
    backLight.changed.connect([this](std::uint8_t v) {
        if (updating)
            return;
        writePending = true;
        model.SetValue(command, &v, 1, 0);
    });
}

bool WirelessBackLight::Poll(bool immediate)
{
    std::uint8_t b = 0;
    if (! model.GetValue(command, &b, 1, 0))
        return false;
    self.apply(immediate, [this, b] {
        if (writePending.exchange(false))
            return;
        UpdatingFromDevice u(updating);
        backLight.take(b);
    });
    return true;
}

// ---------------------------------------------------------------------------------------------

WirelessSafetyChannel::WirelessSafetyChannel(WirelessDevice& m, bool& updatingFlag, const SelfReference& s)
    : safetyChannel(WirelessDomains::safetyChannel, 0), model(m), updating(updatingFlag), self(s)
{
    safetyChannel.changed.connect([this](std::uint8_t v) {
        if (updating)
            return;
        writePending = true;
        model.SetValue(command, &v, 1, 0);
    });
}

bool WirelessSafetyChannel::Poll(bool immediate)
{
    std::uint8_t b = 0;
    if (! model.GetValue(command, &b, 1, 0))
        return false;
    self.apply(immediate, [this, b] {
        if (writePending.exchange(false))
            return;
        UpdatingFromDevice u(updating);
        safetyChannel.take(b);
    });
    return true;
}

// Unlike Poll, takes the answer even after a local write, and leaves writePending as it is, so a
// later Poll still drops its one reading.
void WirelessSafetyChannel::Read()
{
    std::uint8_t b = 0;
    if (model.GetValue(command, &b, 1, 0))
        self.apply(true, [this, b] {
            UpdatingFromDevice u(updating);
            safetyChannel.take(b);
        });
}

// ---------------------------------------------------------------------------------------------

WirelessChargeCase::WirelessChargeCase(WirelessDevice& m, const SelfReference& s)
    : inChargeCase(WirelessDomains::inChargeCase, false),
      chargeCaseId(WirelessDomains::chargeCaseId),
      chargeCaseReported(WirelessDomains::chargeCaseReported, false),
      model(m),
      self(s)
{
}

bool WirelessChargeCase::Poll(bool immediate)
{
    // Past nine the device is not asked, yet the result is true; the three properties keep what
    // they last held.
    if (skipCount > 9)
        return true;
    std::uint8_t b[5] = {};
    if (! model.GetValue(command, b, 5, 0))
        return false;
    const bool inCase = b[0] == 1;
    // The id arrives lowest byte first: 78 56 34 12 in hexadecimal becomes 12345678. Each byte is
    // widened before its shift, so the top one cannot run into a sign bit.
    const auto id = (std::uint32_t) b[1] | ((std::uint32_t) b[2] << 8) | ((std::uint32_t) b[3] << 16)
                    | ((std::uint32_t) b[4] << 24);
    // The text is empty outside a case, and also in a case whose id is 0. Short ids are padded to
    // eight digits: 1A2B reads 00001A2B.
    const auto idText = inCase && id != 0 ? juce::String::formatted("%08X", (unsigned) id) : juce::String();
    self.apply(immediate, [this, inCase, idText] {
        inChargeCase.take(inCase);
        chargeCaseId.take(idText);
        // Set only after an answer, which tells a device known to be out of its case from one that
        // has not replied yet, since inChargeCase is false for both.
        chargeCaseReported.take(true);
    });
    return true;
}
