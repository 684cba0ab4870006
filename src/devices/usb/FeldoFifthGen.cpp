/*
 * Serves a microphone of product 84 or 76: its filter, its voice knobs and a polled `floatMode`
 * switch. A new target is bound first; only then are the knobs connected, polling started and the
 * filter read. Each poll makes its own locked exchange and posts the result, so `floatMode` is set
 * from the posted call and not from the poll itself.
 */
#include "devices/usb/FeldoFifthGen.h"

#include "devices/usb/UsbRequests.h"
#include "devices/wireless/WirelessRequests.h"
#include "transport/QuorVendorId.h"

#include <mutex>

FeldoFifthGen::FeldoFifthGen(HidDevices& hid, SorvikFx::FxEnable fxEnable)
    : UsbMicrophone(hid, 2000), knobs(hid, deviceIndex, processing, 0), sorvikFx(std::make_unique<SorvikFx>(hid, 0))
{
    knobs.SetBlockWriter(sorvikFx.get());
    sorvikFx->SetRequestQueue(&Requests());
    knobs.SetRequestQueue(&Requests());
    links.emplace_back(deviceIndex.changed.connect([this](int id) { OnTargetChanged(id); }));
    LinkSetting(highPass, 1);
    linkToSorvikFx(processing, *sorvikFx, links);
    sorvikFx->active.set(fxEnable == SorvikFx::FxOn);
}

FeldoFifthGen::~FeldoFifthGen()
{
    EndPolling();
    links.clear();
    // The worker may be in the middle of a write through `sorvikFx`; Stop waits for its thread to
    // end, so the reset below cannot free the object under it.
    knobs.Stop();
    sorvikFx.reset();
}

void FeldoFifthGen::SetClock(platform::Clock& c)
{
    UsbMicrophone::SetClock(c);
    sorvikFx->SetClock(c);
    knobs.SetClock(c);
}

void FeldoFifthGen::OnTargetChanged(int id)
{
    sorvikFx->deviceId.setAlways(id);
    if (Bind(id, { 84, 76 }) == 0)
    {
        knobs.connected.set(false);
        StopPolling();
        return;
    }
    knobs.connected.set(true);
    StartPolling(pollIntervalMs);
    ReadOnWorker([this] {
        std::uint8_t filter = 0;
        if (GetValue(1, filter))
            Store([this, filter] { highPass.take((HighPassFiltrable) filter); });
    });
}

void FeldoFifthGen::Poll()
{
    // Report 2 whatever the product; only the maker's bound device is asked.
    const int id = GetTargetId();
    bool ok = false;
    std::uint8_t value = 0;
    if (IsBound() && isMakerHidDevice(hidDevices, id))
    {
        usb::Report request {}, answer {};
        request[0] = floatModeCommand;
        request[1] = 1;
        // Held to the end of this block, over both the send and the wait. Input left from earlier
        // is dropped first, or it could be taken for this answer. Without the lock nothing is
        // sent.
        const auto l = wireless::lockRequests(hidDevices, id);
        if (l.owns_lock())
            discardPendingInput(hidDevices, id);
        if (l.owns_lock() && hidDevices.Send(id, 2, request.data(), (std::uint16_t) request.size()))
        {
            std::size_t received = 0;
            ok = waitForHidAnswer(floatModeCommand, answer.data(), (std::uint8_t) answer.size(), id, hidDevices,
                                  usb::getTimeoutMs, GetClock(), &received)
                 && received >= usb::valueAnswerBytes && answer[1] == usb::accepted;
            value = answer[2];
        }
    }
    // A failed exchange counts as off, as does any value but 1.
    const bool on = ok && value == 1;
    selfReference.post([this, on] { floatMode.take(on); });
}
