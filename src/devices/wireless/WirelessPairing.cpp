#include "devices/wireless/WirelessPairing.h"

#include "devices/wireless/WirelessRequests.h"

#include <cstring>
#include <mutex>

using State = WirelessDevice::PairingState;

WirelessPairing::WirelessPairing(WirelessDevice& m, bool& updatingFlag, const SelfReference& s)
    : model(m), updating(updatingFlag), self(s)
{
    pairingState1.changed.connect([this](State st) { OnStateChanged(24, st); });
    pairingState2.changed.connect([this](State st) { OnStateChanged(25, st); });
}

void WirelessPairing::OnStateChanged(std::uint8_t command, State state)
{
    if (updating)
        return;
    writePending = true;
    if (state == State::paired)
        return;
    const auto b = (std::uint8_t) state;
    model.SetValue(command, &b, 1, 0);
}

bool WirelessPairing::Poll(bool immediate)
{
    std::uint8_t first = 0, second = 0;
    if (! model.GetValue(24, &first, 1, 0) || ! model.GetValue(25, &second, 1, 0))
        return false;
    self.apply(immediate, [this, first, second] {
        if (writePending.exchange(false))
            return;
        UpdatingFromDevice u(updating);
        pairingState1.set((State) first);
        pairingState2.set((State) second);
    });
    return true;
}

FennikPairing::FennikPairing(WirelessDevice& m, bool& updatingFlag) : model(m), updating(updatingFlag)
{
    pairingState1.changed.connect([this](State st) { OnStateChanged(st); });
    pairingState2.changed.connect([this](State st) { OnStateChanged(st); });
}

void FennikPairing::OnStateChanged(State state)
{
    if (state != State::pairing || updating || model.GetKind() == WirelessDevice::NoWirelessDevice)
        return;
    model.AskOffMessageThread([this] {
        exchange(5);
        exchange(3);
    });
}

void FennikPairing::exchange(std::uint8_t argument)
{
    auto& hid = model.GetHidDevices();
    const int id = model.GetTargetId();
    std::uint8_t request[wireless::reportOneLength] = { 77, argument };
    std::uint8_t answer[wireless::reportOneLength] = {};
    const auto l = wireless::lockRequests(hid, id);
    if (! l.owns_lock())
        return;
    discardPendingInput(hid, id);
    if (hid.Send(id, 1, request, sizeof request))
        waitForHidAnswer(77, answer, sizeof answer, id, hid, answerTimeoutMs, model.GetClock());
}
