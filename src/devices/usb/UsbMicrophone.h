// What every USB microphone model (and the USB interface) shares: the 27-byte set and get of its
// commands (UsbRequests.h), binding to a device of one of its products when its target changes,
// the poll timer, and the flags that keep values read from the device from being written back.
//
// A model is bound to one HID device by its target (`deviceIndex`, set by the session on the
// message thread). It opens the device only when it is the maker's and of one of the model's
// products; any other target leaves it idle with its properties as they were.
//
// Echo suppression: values read are stored while `updatingFromDevice` is set (or, for a polled
// value, `applyingPolledValue`), and every write-back slot does nothing then. A polled value is
// read on the timer thread and stored on the message thread by a function posted with the
// model's self reference, which runs only while the model exists; a page's write of that setting
// sets `pollSkip`, so that a poll answer already under way is dropped once.
//
// Threads: the message thread never waits for the device. A write asked there (a page's, a rule's)
// and the reads of a targeting go to the model's worker (UsbRequestQueue), in the order they were
// asked, and only while the model is still bound as it was when they were asked; what the reads
// give reaches the properties on the message thread, with `updatingFromDevice` set. The model's
// SorvikFx and voice knobs send through the same worker, so writes to one device keep their order.
// The poll timer's requests go out on the timer's thread.
//
// Models call EndPolling first in their destructors, before any of their parts goes: it stops
// the timer and the worker (a request under way stops waiting for its answer).
//
// A property that holds a value read from the device is a DeviceValue with its domain from
// UsbDomains.h, which decides what of a read is taken; the momentary settings, never read, are
// plain properties.
#pragma once

#include "core/Property_Base.h"
#include "devices/DeviceValue.h"
#include "devices/HighPassFiltrable.h"
#include "devices/usb/UsbRequestQueue.h"
#include "devices/wireless/SelfReference.h"
#include "platform/Clock.h"
#include "session/CommsTargeteable.h"
#include "transport/HidDevices.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class UsbMicrophone : public CommsTargeteable, private juce::HighResolutionTimer
{
public:
    ~UsbMicrophone() override;

    // One set [command, 0, value], sent from the model's worker after what was asked before it;
    // whether the device took it is not known. Only to the device the model is bound to: a
    // target of another product (even one that takes the protocol) is never written to, nor a
    // device bound after the call.
    void SetValue(std::uint8_t command, std::uint8_t value);
    // The same set on the calling thread (the poll timer's, the worker's).
    void SendNow(std::uint8_t command, std::uint8_t value);
    // One get; true and `out` written when the device answered with 'A'.
    bool GetValue(std::uint8_t command, std::uint8_t& out);

    // One tick of the poll timer, on the timer's thread (tests call it on theirs).
    virtual void Tick() = 0;

    // The clock request waits and heartbeats read. Set it before targeting.
    virtual void SetClock(platform::Clock& c) { clock = &c; }
    platform::Clock& GetClock() const noexcept { return *clock; }

    // The HID device id requests go to; -1 when none.
    int GetTargetId() const noexcept { return targetId.load(); }
    bool IsBound() const noexcept { return bound.load(); }
    // The poll period while the model polls, else 0.
    int GetPollInterval() const noexcept { return pollPeriodMs.load(); }
    bool IsPolling() const noexcept { return pollPeriodMs.load() != 0; }
    // From now on the poll timer does not run by itself: whoever drives the model calls Tick
    // (tests do, on their clock). Call it before targeting.
    void UseManualTicks() { manualTicks = true; }

    const SelfReference& GetSelfReference() const noexcept { return selfReference; }
    // True while requests asked on the message thread wait or run on the worker. What they read
    // is posted to the message thread before they count as done.
    bool HasRequestsQueued() const { return ! requests.IsIdle(); }

protected:
    UsbMicrophone(HidDevices& hid, int setTimeoutMs);

    // Drops the open device, then opens `deviceId` when it is the maker's and of one of
    // `products`. Returns its product id, or 0 when it was not opened.
    std::uint16_t Bind(int deviceId, std::initializer_list<std::uint16_t> products);
    // Bind to `product` for a model whose only timer is the heartbeat (command 6): with a
    // heartbeat (`heartbeatValue` not -1) the timer runs every `periodMs` while bound and one
    // heartbeat goes out at once. Returns whether the device was opened.
    bool BindWithHeartbeat(int deviceId, std::uint16_t product, int heartbeatValue, int periodMs);
    void StartPolling(int periodMs);
    void StopPolling();
    // Stops the timer for good (waits for a running tick) and the worker (the request under way
    // stops waiting); posted functions no longer run.
    void EndPolling();

    // Runs `reads` on the worker after the requests asked before it, with a StoreCollector open:
    // what it stores (Store, StorePolledFlag, a SorvikFx's ReadAll) is made on the message thread
    // afterwards, in order, with `updatingFromDevice` set, unless the model was bound again
    // meanwhile or went. Asked on the worker, it runs there and then.
    void ReadOnWorker(std::function<void()> reads);
    // Stores `f` as a value read: into the read's collector on the worker, else at once.
    void Store(std::function<void()> f) { selfReference.apply(true, std::move(f)); }
    // The model's worker, for the parts that send through it.
    UsbRequestQueue& Requests() noexcept { return requests; }

    // Direct monitoring switched on sends the level first, then the switch; off, the switch.
    void SendDirectMonitor(bool on, std::uint8_t levelCommand, std::uint8_t level, std::uint8_t switchCommand);

    // Write-backs: a change of the property sends its command with the value (a flag as 0 or 1,
    // a filter as its number), except while values read are being stored.
    void LinkSetting(Property_Base<bool>& p, std::uint8_t command);
    void LinkSetting(Property_Base<HighPassFiltrable>& p, std::uint8_t command);
    void LinkSetting(Property_Base<unsigned char>& p, std::uint8_t command);
    // The direct-monitor pair: the switch through SendDirectMonitor, the level on its own.
    void LinkDirectMonitor(Property_Base<bool>& on, Property_Base<unsigned char>& level, std::uint8_t levelCommand,
                           std::uint8_t switchCommand);

    // Stores a polled value into `p` as (value = 1): at once, or on the message thread. Dropped
    // when a page's write came in between (`pollSkip`).
    void StorePolledFlag(DeviceValue<bool>& p, std::uint8_t value, bool immediate);
    // The write-back of a polled flag: nothing while storing; otherwise marks the next poll
    // answer to be dropped and sends.
    void WritePolledFlag(std::uint8_t command, bool value);

    bool updatingFromDevice = false;
    bool applyingPolledValue = false;
    std::atomic<bool> pollSkip { false };
    SelfReference selfReference;
    // Links of the model's properties that end with it.
    std::vector<sigslot::scoped_connection> links;

private:
    void hiResTimerCallback() override { Tick(); }

    platform::Clock* clock = &platform::systemClock();
    const int setTimeoutMs;
    std::unique_ptr<HidDevices::ScopedOpen> openHandle;
    std::atomic<int> targetId { -1 };
    std::atomic<bool> bound { false };
    // Counts the bindings, so that a request asked for one binding never reaches the next.
    std::atomic<int> bindings { 0 };
    UsbRequestQueue requests { hidDevices };
    std::atomic<int> pollPeriodMs { 0 };
    bool manualTicks = false;

    JUCE_LEAK_DETECTOR(UsbMicrophone)
};
