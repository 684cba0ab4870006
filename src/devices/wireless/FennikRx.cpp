/*
 * Ties routing and coarse gain to their command bytes in both directions: a changed property is
 * written out, and a value read back is stored under `updatingFromDevice`, which keeps the change
 * handlers from writing it again. Routing is read on each poll, coarse gain and brightness on a
 * refresh only. The two pairing states are not read here but follow the presence of the relayed
 * transmitters.
 */
#include "devices/wireless/FennikRx.h"

#include "devices/wireless/WirelessDomains.h"

FennikRx::FennikRx(HidDevices& hid, bool restricted)
    : WirelessRxDevice(hid, restricted, false),
      FennikPairing(*this, updatingFromDevice),
      WirelessLEDsBrightness(*this, updatingFromDevice, 12, 0, false),
      routing(WirelessDomains::routing, SkarnRx::RoutingType::split),
      coarseGain(WirelessDomains::coarseGain, WirelessDevice::CoarseGain::low)
{
    fennikRelay = true;
    writeBackEnabled = false;
    twoLevelForm = true;

    routing.changed.connect([this](SkarnRx::RoutingType r) {
        // Two cases stay off the wire: a value that has just come from the device, and any routing
        // change on a restricted receiver, whose command 20 is handled by `Refresh` and the
        // destructor.
        if (updatingFromDevice || this->restricted)
            return;
        const auto b = (std::uint8_t) r;
        SetValue(routingCommand, &b, 1, 0);
    });
    coarseGain.changed.connect([this](WirelessDevice::CoarseGain g) {
        if (updatingFromDevice)
            return;
        const auto b = CoarseGainByte(g);
        SetValue(coarseGainCommand, &b, 1, 0);
    });
    using State = WirelessDevice::PairingState;
    GetRelayed(0)->present.changed.connect([this](bool present) {
        pairingState1.set(present ? State::paired : State::notPaired);
    });
    GetRelayed(1)->present.changed.connect([this](bool present) {
        pairingState2.set(present ? State::paired : State::notPaired);
    });
}

FennikRx::~FennikRx()
{
    // Polling ends first, so the decision below rests on a `routingWasZero` that no later poll
    // changes.
    EndPolling();
    const int id = GetTargetId();
    if (restricted && ! routingWasZero && id != -1 && hidDevices.GetDeviceInfo(id).has_value())
    {
        const std::uint8_t one = 1;
        SetValue(routingCommand, &one, 1, 0);
    }
}

std::uint8_t FennikRx::CoarseGainByte(WirelessDevice::CoarseGain gain) noexcept
{
    switch ((int) gain)
    {
        case 0: return 10;
        case 1: return 14;
        case 2: return 16;
        default: return 0;
    }
}

std::optional<WirelessDevice::CoarseGain> FennikRx::CoarseGainOfByte(std::uint8_t byte) noexcept
{
    switch (byte)
    {
        case 10: return WirelessDevice::CoarseGain::low;
        case 14: return WirelessDevice::CoarseGain::mid;
        case 16: return WirelessDevice::CoarseGain::high;
        default: return std::nullopt;
    }
}

void FennikRx::StoreRouting(std::uint8_t value)
{
    // `Poll` reads command 20 on a restricted receiver too, for `routingWasZero`; the value is
    // dropped here and the property stays as it was.
    if (restricted)
        return;
    UpdatingFromDevice u(updatingFromDevice);
    routing.take((SkarnRx::RoutingType) value);
}

bool FennikRx::Poll(bool immediate)
{
    std::uint8_t value = 0;
    // A failed read ends the poll before the base's part and leaves `routingWasZero` at its last
    // value.
    if (! GetValue(routingCommand, &value, 1, 0))
        return false;
    if (immediate)
        routingWasZero = value == 0;
    selfReference.apply(immediate, [this, value] { StoreRouting(value); });
    return WirelessRxDevice::Poll(immediate);
}

void FennikRx::Refresh()
{
    if (GetKind() == NoWirelessDevice)
        return;
    WirelessRxDevice::Refresh();
    WirelessLEDsBrightness::Poll();

    std::uint8_t byte = 0;
    // A failed read or a byte other than 10, 14 or 16 leaves `coarseGain` unchanged.
    if (GetValue(coarseGainCommand, &byte, 1, 0))
        if (const auto gain = CoarseGainOfByte(byte))
            selfReference.apply(true, [this, g = *gain] {
                UpdatingFromDevice u(updatingFromDevice);
                coarseGain.take(g);
            });
    if (restricted)
    {
        const std::uint8_t zero = 0;
        SetValue(routingCommand, &zero, 1, 0);
    }
}
