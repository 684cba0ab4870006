/*
 * Keeps the receiver's mic switch, its availability and the receiver mode in step with the pairing
 * of two transmitters. Refresh reads the switch from the device, then works out the availability;
 * after that, changes of the switch or of either pairing state work it out again. OnTargetChanged
 * makes these connections anew for each target, and availability lost while targeted sets the mode
 * to 1.
 */
#include "devices/wireless/DovraRx.h"

#include "devices/wireless/WirelessDomains.h"

DovraRx::DovraRx(HidDevices& hid, bool restricted, bool unused)
    : WirelessRxDevice(hid, restricted, unused),
      WirelessTrimora(*this, updatingFromDevice, selfReference, 21),
      WirelessLEDsBrightness(*this, updatingFromDevice, 17, 0, false),
      WirelessPairing(*this, updatingFromDevice, selfReference),
      receiverMic(WirelessDomains::receiverMic, 0)
{
    receiverMic.changed.connect([this](std::uint8_t on) {
        if (! updatingFromDevice)
            SetValue(receiverMicCommand, &on, 1, 0);
    });
    // After the base's own targeting, and so after the refresh it runs.
    deviceIndex.changed.connect([this](int id) { OnTargetChanged(id); });
}

DovraRx::~DovraRx()
{
    EndPolling();
    const int id = GetTargetId();
    // Puts back the mic switch that a restricted Refresh turned off. The exchange stands last, so
    // the flag is cleared only when the device is still listed and the write follows.
    if (restricted && id != -1 && hidDevices.GetDeviceInfo(id).has_value() && receiverMicRestore.exchange(false))
    {
        const std::uint8_t on = 1;
        SetValue(receiverMicCommand, &on, 1, 0);
    }
    for (auto& c : connections)
        c.disconnect();
}

bool DovraRx::UsesShortReports(std::uint32_t packedVersion)
{
    return ComparableVersion(packedVersion) < longReportsFrom;
}

bool DovraRx::Poll(bool immediate)
{
    // Pairing is polled only when the receiver's own poll returned true.
    return WirelessRxDevice::Poll(immediate) && WirelessPairing::Poll(immediate);
}

void DovraRx::UpdateReceiverMicAvailable()
{
    const bool a = pairingState1.get() == WirelessDevice::PairingState::paired;
    const bool b = pairingState2.get() == WirelessDevice::PairingState::paired;
    // The first availability worked out after a targeting is the state the receiver is found in,
    // not a drop: the mode it reports stays. Only a change seen while it is targeted (a
    // transmitter unlinks, the switch is turned off) falls back to mode 1.
    const bool wasSettled = availabilitySettled;
    availabilitySettled = true;
    settlingAvailability = ! wasSettled;
    // Both paired gives true; one paired gives true only with the switch at 1; none paired gives
    // false.
    receiverMicAvailable.set((a && b) || ((a || b) && receiverMic.get() == 1));
    settlingAvailability = false;
}

void DovraRx::Refresh()
{
    if (GetKind() == NoWirelessDevice)
        return;
    WirelessRxDevice::Refresh();
    WirelessTrimora::Poll(true);
    WirelessLEDsBrightness::Poll();

    std::uint8_t mic = 0;
    if (GetValue(receiverMicCommand, &mic, 1, 0))
    {
        if (restricted)
        {
            if (mic != 0)
            {
                // Remembered for the destructor, since the switch is turned off here.
                receiverMicRestore = true;
                const std::uint8_t off = 0;
                SetValue(receiverMicCommand, &off, 1, 0);
            }
        }
        else
            selfReference.apply(true, [this, mic] {
                UpdatingFromDevice u(updatingFromDevice);
                receiverMic.take(mic);
            });
    }
    // Comes after the store above, so an unrestricted receiver's rule sees the switch just read.
    selfReference.apply(true, [this] { UpdateReceiverMicAvailable(); });
}

void DovraRx::OnTargetChanged(int id)
{
    // The old slots go first, so resetting the availability to true does not reach them.
    for (auto& c : connections)
        c.disconnect();
    receiverMicAvailable.set(true);
    availabilitySettled = false;
    if (id == -1)
        return;
    // While `refreshed` is false a change is ignored; Refresh ends by applying the rule itself.
    const auto ruleWhenRefreshed = [this] {
        if (refreshed)
            UpdateReceiverMicAvailable();
    };
    connections[0] = receiverMic.changed.connect([ruleWhenRefreshed](std::uint8_t) { ruleWhenRefreshed(); });
    connections[1] = pairingState1.changed.connect([ruleWhenRefreshed](WirelessDevice::PairingState) { ruleWhenRefreshed(); });
    connections[2] = pairingState2.changed.connect([ruleWhenRefreshed](WirelessDevice::PairingState) { ruleWhenRefreshed(); });
    connections[3] = receiverMicAvailable.changed.connect([this](bool available) { OnReceiverMicAvailableChanged(available); });
    if (refreshed)
        UpdateReceiverMicAvailable();
}

void DovraRx::OnReceiverMicAvailableChanged(bool available)
{
    if (! available && ! settlingAvailability)
        receiverMode.set(1);
}
