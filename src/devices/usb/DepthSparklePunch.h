// The voice-knob worker of a USB microphone with built-in voice processing.
//
// Three knobs from 0 to 100 stand in for the whole processing chain: `depth` drives the bass
// enhancer, `sparkle` the exciter, `punch` the compressor and the noise gate. The worker keeps the
// knobs (command 12), the advanced switch (command 11) and the processing switch (command 13) in
// step with the microphone while it is `connected`, and, outside the advanced mode, turns each
// knob change into new processing records. Switching the advanced mode off puts the product's
// presets into the four records and the product's default positions on the knobs.
//
// Threads: the knob slots run on the message thread and only store the knob as pending, and wake
// the worker when it sleeps: a knob drag never waits for the device there. For half a second
// after its last work the worker does not sleep but looks for changes every 2 ms, so that the
// changes of a drag cost the message thread no system call. Several quick changes of one knob are
// sent and applied once, with the latest value. The worker's own thread sends the pending knobs
// (command 12), computes the records from them, writes those to the device through the model's
// SorvikFx (`SetBlockWriter`), and posts them to the message thread, where they reach the model's
// processing properties (and so the pages and the session's copies), while the worker still
// exists. The worker reads the records through a copy of its own that the message thread keeps
// current, never the properties themselves. The switches (commands 11 and 13), and the reads of
// the knobs and switches when the microphone connects, go through the model's worker when the
// model gives it (`SetRequestQueue`): the reads' values reach the properties on the message thread
// and the knob and switch slots are linked only then. Without it they are made where they are
// asked.
#pragma once

#include "core/Property_Base.h"
#include "devices/DepthSparklePunchInfo.h"
#include "devices/DeviceValue.h"
#include "devices/usb/AllAudioFxParams.h"
#include "devices/usb/UsbDomains.h"
#include "devices/usb/UsbRequestQueue.h"
#include "devices/wireless/SelfReference.h"
#include "platform/Clock.h"
#include "transport/HidDevices.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <mutex>

class SorvikFx;

class DepthSparklePunch : public DepthSparklePunchInfo, private juce::Thread
{
public:
    static constexpr std::uint8_t knobCommand = 12;
    static constexpr std::uint8_t advancedCommand = 11;
    static constexpr std::uint8_t processingCommand = 13;
    static constexpr std::uint8_t nothingPending = 255;
    static constexpr std::uint8_t highestKnob = 100;
    // After its last work the worker looks for knob changes every lingerLookMs, lingerLooks
    // times, before it sleeps until a knob slot wakes it.
    static constexpr int lingerLookMs = 2;
    static constexpr int lingerLooks = 250;

    // `gateFlag` 0: the punch knob switches the noise gate on; any other value: off.
    DepthSparklePunch(HidDevices& hid, Property_Base<int>& target, AllAudioFxParams& records, int gateFlag);
    ~DepthSparklePunch() override;

    DepthSparklePunch(const DepthSparklePunch&) = delete;
    DepthSparklePunch& operator=(const DepthSparklePunch&) = delete;

    // Set by the owning model: true while it is bound to a supported device.
    Property_Base<bool> connected { false };

    void OnConnectedChanged(bool on);
    void OnDepthChanged(unsigned char value);
    void OnSparkleChanged(unsigned char value);
    void OnPunchChanged(unsigned char value);
    void OnAdvancedChanged(bool on);
    void OnProcessingOnChanged(bool on);

    // Where the worker writes the records it computes before they reach the properties; the
    // owning model gives it its SorvikFx, and calls Stop before that goes.
    void SetBlockWriter(SorvikFx* writer);
    // The model's worker; set before the first connection, and kept for this object's life.
    void SetRequestQueue(UsbRequestQueue* queue) { requests = queue; }
    // Ends the worker thread, after a write in progress. Idempotent.
    void Stop();
    void SetClock(platform::Clock& c) { clock = &c; }

    // The product presets: each changes only its fields of the property's current record and
    // sets it (no signal when nothing changed). `enabled` is never changed.
    static void ApplyCompressorPreset(Property_Base<CompressorParams>& p, unsigned productId);
    static void ApplyNoiseGatePreset(Property_Base<NoiseGateParams>& p, unsigned productId);
    static void ApplyExciterPreset(Property_Base<LumexaParams>& p, unsigned productId);
    static void ApplyBassPreset(Property_Base<DunvexParams>& p, unsigned productId);

    // The records one knob value makes of the current ones (32-bit float arithmetic).
    static DunvexParams DepthRecord(DunvexParams current, unsigned char depth);
    static LumexaParams SparkleRecord(LumexaParams current, unsigned char sparkle);
    static CompressorParams PunchCompressor(CompressorParams current, unsigned char punch);
    static NoiseGateParams PunchNoiseGate(NoiseGateParams current, unsigned char punch, int gateFlag);

private:
    void run() override;
    // The worker's passes until it is told to exit.
    void Work();
    void sendKnob(int knob, unsigned char value);
    void knobChanged(int knob, unsigned char value);
    void wake();
    // A switch command (11 or 13), from the model's worker when there is one.
    void sendSwitch(std::uint8_t command, bool on);
    // Reads the knobs and switches into `knobs`; false when a read failed.
    struct Reading
    {
        std::uint8_t knobs[3] {};
        std::uint8_t advanced = 0, processing = 0;
    };
    bool readDevice(int id, Reading& r);
    // Stores what was read (when it was read whole) and links the slots.
    void storeAndLink(const Reading& r, bool read);
    // Each true when it found something to do.
    bool sendPending();
    bool applyPending();
    bool anythingPending() const;

    HidDevices& hid;
    Property_Base<int>& target;
    AllAudioFxParams& fx;
    const int gateFlag;
    platform::Clock* clock = &platform::systemClock();

    // The hand-off between the knob slots and the worker, on a cache line of its own: the
    // worker's other writes (its lock, its records) never take it from the message thread.
    // Per knob (depth, sparkle, punch): a value still to be sent, a value still to be applied.
    alignas(64) std::atomic<std::uint8_t> toSend[3] { nothingPending, nothingPending, nothingPending };
    std::atomic<std::uint8_t> toApply[3] { nothingPending, nothingPending, nothingPending };
    // Set by the worker before it sleeps.
    std::atomic<bool> sleeping { false };
    // Counts the wakes of the worker, which sleeps on it.
    std::atomic<std::uint32_t> wakeups { 0 };
    // The target's device id, for the worker's requests.
    alignas(64) std::atomic<int> targetId { -1 };
    sigslot::scoped_connection targetFollower;

    // The records as the message thread last stored them, for the worker.
    std::mutex recordsLock;
    CompressorParams compressorNow;
    NoiseGateParams noiseGateNow;
    LumexaParams exciterNow;
    DunvexParams bassNow;
    sigslot::scoped_connection recordFollowers[4];
    // Counts the records the worker posted, per kind (bass, exciter, the punch's two): only the
    // latest post stores its record.
    std::atomic<unsigned> bassPosts { 0 }, exciterPosts { 0 }, punchPosts { 0 };

    std::atomic<SorvikFx*> blockWriter { nullptr };
    // Counted up by the worker as the last thing it does in run(), off the hand-off line.
    std::atomic<int> workerExits { 0 };
    // Where the reads take the knobs and switches into the record (UsbDomains.h).
    DeviceField<unsigned char> depthField { depth, UsbDomains::depth };
    DeviceField<unsigned char> sparkleField { sparkle, UsbDomains::sparkle };
    DeviceField<unsigned char> punchField { punch, UsbDomains::punch };
    DeviceField<bool> advancedField { advanced, UsbDomains::advanced };
    DeviceField<bool> processingField { processing, UsbDomains::processing };
    // Set by Stop: the worker's waits for the microphone (a write it does not take, an answer)
    // end at once (HidStopScope), so that a model goes without waiting for a stuck device.
    std::atomic<bool> stopping { false };
    sigslot::scoped_connection connectedLink;
    sigslot::scoped_connection depthLink, sparkleLink, punchLink, advancedLink, processingLink;
    // Set by the model once it is made, while the worker may already look at it.
    std::atomic<UsbRequestQueue*> requests { nullptr };
    // Counts the connections and disconnections: a read for an earlier one is never stored.
    std::atomic<int> connections { 0 };
    SelfReference selfReference;

    JUCE_LEAK_DETECTOR(DepthSparklePunch)
};
