/*
 * Carries pairing between the state properties and the device in two forms. WirelessPairing keeps
 * two states that Poll reads and a page's change writes, one command for each. FennikPairing has
 * no poll here: setting either state to pairing runs two exchanges in a fixed order off the
 * message thread. A shared count of finished exchanges tells the fallback step where to go on if
 * the model goes away first.
 */
#include "devices/wireless/WirelessPairing.h"

#include "devices/wireless/WirelessDomains.h"
#include "devices/wireless/WirelessRequests.h"

#include <atomic>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>

using State = WirelessDevice::PairingState;

WirelessPairing::WirelessPairing(WirelessDevice& m, bool& updatingFlag, const SelfReference& s)
    : pairingState1(WirelessDomains::pairingState, State::notPaired),
      pairingState2(WirelessDomains::pairingState, State::notPaired),
      model(m),
      updating(updatingFlag),
      self(s)
{
    pairingState1.changed.connect([this](State st) { OnStateChanged(24, st); });
    pairingState2.changed.connect([this](State st) { OnStateChanged(25, st); });
}

void WirelessPairing::OnStateChanged(std::uint8_t command, State state)
{
    if (updating)
        return;
    writePending = true;
    // Paired is not sent to the device. The flag set above still makes the next poll drop its
    // result, so the new state stands until the poll after that.
    if (state == State::paired)
        return;
    const auto b = (std::uint8_t) state;
    model.SetValue(command, &b, 1, 0);
}

bool WirelessPairing::Poll(bool immediate)
{
    std::uint8_t first = 0, second = 0;
    // Both reads must succeed before either state is stored, so the pair is not updated by halves.
    if (! model.GetValue(24, &first, 1, 0) || ! model.GetValue(25, &second, 1, 0))
        return false;
    self.apply(immediate, [this, first, second] {
        if (writePending.exchange(false))
            return;
        UpdatingFromDevice u(updating);
        pairingState1.take((State) first);
        pairingState2.take((State) second);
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
    // The two exchanges start pairing together: when the model goes before both are out, the
    // ones left go on the transport's writer of last writes, so that the receiver is not left
    // with a pairing begun and not ended.
    auto written = std::make_shared<std::atomic<int>>(0);
    // The order matters: the count of finished steps is also the index at which the fallback
    // resumes.
    static constexpr std::uint8_t steps[] = { 5, 3 };
    model.AskOffMessageThread(
        [this, written] {
            auto& hid = model.GetHidDevices();
            const int id = model.GetTargetId();
            for (const auto step : steps)
            {
                if (! exchange(hid, id, step, model.GetClock()))
                    return;
                // Counted once the exchange has been sent. If the model goes after the first step,
                // the count is 1 and the fallback sends just the step with argument 3.
                ++*written;
            }
        },
        [this, written] {
            const int from = written->load();
            if (from >= (int) std::size(steps))
                return;
            // The writer's step captures the devices and the id instead of the model, because it
            // can run when the model no longer exists.
            model.WriteLast(model.GetTargetId(), [&hid = model.GetHidDevices(), id = model.GetTargetId(), from] {
                // The writer holds the device's lock already.
                for (int i = from; i < (int) std::size(steps); ++i)
                {
                    std::uint8_t request[wireless::reportOneLength] = { 77, steps[i] };
                    std::uint8_t answer[wireless::reportOneLength] = {};
                    discardPendingInput(hid, id);
                    if (! hid.Send(id, 1, request, sizeof request))
                        return;
                    waitForHidAnswer(77, answer, sizeof answer, id, hid, answerTimeoutMs);
                }
            });
        });
}

bool FennikPairing::exchange(HidDevices& hid, int id, std::uint8_t argument, platform::Clock& clock)
{
    std::uint8_t request[wireless::reportOneLength] = { 77, argument };
    std::uint8_t answer[wireless::reportOneLength] = {};
    const auto l = wireless::lockRequests(hid, id);
    if (! l.owns_lock())
        return false;
    // Old input is discarded under the lock and before sending, so that an earlier answer to 77 is
    // not taken for this one.
    discardPendingInput(hid, id);
    if (! hid.Send(id, 1, request, sizeof request))
        return false;
    // The result of the wait is not used: true means the request was sent, not that it was
    // answered. Waiting with the lock held keeps other requests that take it from starting before
    // the answer or the timeout.
    waitForHidAnswer(77, answer, sizeof answer, id, hid, answerTimeoutMs, clock);
    return true;
}
