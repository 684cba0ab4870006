// Keeps the four processing blocks of one processing path of a USB microphone in step with the
// device (ProcessingEncoding.h says how each value travels).
//
// While `active` is set and `deviceId` names a device it serves, it reads all four blocks into
// its properties (`ReadAll`) and writes every later change of a property back, sending only what
// differs from what the device last reported or accepted (its caches). Models link their own
// records to these properties both ways (`linkToSorvikFx`) and drive `active` and `deviceId`,
// the latter with `setAlways`, so that every targeting reads the blocks again.
//
// Threads: properties and the slots run on the message thread. Given its model's worker
// (`SetRequestQueue`), a new device is read and every write-back sent from that worker, after the
// model's own requests asked before it, and nothing here waits for the device on the message
// thread: what a read gives reaches the properties there afterwards, and the writers are linked
// only then. Without a worker, reads and writes run where they are asked. `ReadAll` run inside a
// StoreCollector (a model's read on its worker) adds its stores to it. The voice-knob worker
// writes records from its own thread through `WriteIfServing`, which touches no property; one
// lock of this object serialises every read and write, whichever thread it comes from, and is
// taken before the transport's request lock; the message thread never takes it while a worker
// is given.
#pragma once

#include "core/Property_Base.h"
#include "devices/DeviceValue.h"
#include "devices/usb/AllAudioFxParams.h"
#include "devices/usb/ProcessingEncoding.h"
#include "devices/usb/UsbRequestQueue.h"
#include "devices/wireless/SelfReference.h"
#include "platform/Clock.h"
#include "transport/HidDevices.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class SorvikFx
{
public:
    // What a microphone model's constructor is told by the session: 1 = keep the blocks in step.
    enum FxEnable : int
    {
        FxOff = 0,
        FxOn = 1
    };

    static constexpr int answerTimeoutMs = 500;

    SorvikFx(HidDevices& hid, int channel);
    ~SorvikFx();

    SorvikFx(const SorvikFx&) = delete;
    SorvikFx& operator=(const SorvikFx&) = delete;

    Property_Base<bool> active { false };
    Property_Base<int> deviceId { -1 };
    // The blocks as the device reports them, each with its domain (UsbDomains.h).
    DeviceValue<CompressorParams> compressor;
    DeviceValue<NoiseGateParams> noiseGate;
    DeviceValue<LumexaParams> lumexa;
    DeviceValue<DunvexParams> dunvex;

    // Reads the four blocks; a failed exchange ends it, keeping the blocks read before.
    void ReadAll();

    // The model's worker; set before `active`, and kept for this object's life.
    void SetRequestQueue(UsbRequestQueue* queue) { requests = queue; }

    // The writers: true when everything that had to be sent was accepted.
    bool WriteCompressor(const CompressorParams& p);
    bool WriteNoiseGate(const NoiseGateParams& p);
    bool WriteLumexa(const LumexaParams& p);
    bool WriteDunvex(const DunvexParams& p);

    // The writers for another thread than the message thread: they write only while this object
    // serves a device, and change no property. False when it serves none.
    bool WriteIfServing(const CompressorParams& p);
    bool WriteIfServing(const NoiseGateParams& p);
    bool WriteIfServing(const LumexaParams& p);
    bool WriteIfServing(const DunvexParams& p);

    // One processing exchange on the current device: 28 bytes out, 28 bytes of answer. True when
    // the whole echo came (a shorter one is no answer); the caller looks for 'A' in byte 1.
    bool Exchange(const std::uint8_t* request, std::uint8_t* answer);

    // True while the device is open, the blocks were read and the writers are linked.
    bool IsServing() const noexcept { return serving.load(); }
    std::uint8_t GetChannel() const noexcept { return channel; }

    // The clock the answer waits read. Set it before the first device.
    void SetClock(platform::Clock& c) { clock = &c; }

    // Whether a device of this product and firmware is served.
    static bool ServesDevice(const HidDeviceInfo& info);

private:
    void OnActiveChanged(bool value);
    // Runs `job` on the model's worker, or at once without one.
    void onWorker(std::function<void()> job);
    // Binds the current device, reads it and links the writers (on the worker, the stores and
    // the links then follow on the message thread).
    // False when the device is not served (nothing to link).
    bool bindDevice(int id);
    void OnDeviceIdChanged(int id);
    void dropWriterLinks();
    void linkWriters();
    template <typename Record>
    bool equalsCache(const std::optional<Record>& cache, const Record& p) const;
    // The record a read is storing into its property (message thread), with the count of
    // writes made when it was read.
    template <typename Record>
    struct ReadStore
    {
        const Record* record = nullptr;
        unsigned writesSeen = 0;
    };
    template <typename Record>
    void storeRead(DeviceValue<Record>& property, const Record& p, unsigned writesSeen, ReadStore<Record>& read);
    // True for the record being stored by a read while no write was made since it and none
    // waits on the worker: the device holds it, there is nothing to send.
    template <typename Record>
    bool isCurrentRead(const ReadStore<Record>& read, const Record& p) const;

    // Where the requests of one block's write or of a whole ReadAll go, and what the device
    // takes, from one look-up of the current device's description made before the first
    // exchange: the other exchanges look nothing up while the target stays the same device. A
    // description changes only when the device is attached anew, and the open this object holds
    // does not reach a device attached anew: its sends fail.
    struct Route
    {
        int id = -1;
        std::uint8_t reportId = 0;
        usbfx::ProcessingForms forms;
        // The device's request lock, which lives as long as the transport.
        HidRequestLock* requestLock = nullptr;
    };
    // None when no device of the maker is targeted or its product takes no processing request.
    std::optional<Route> currentRoute() const;

    template <typename Record, typename EncodeParameter, typename Differs, typename EncodeBlock>
    bool writeRecord(const Route& route, const Record& p, std::optional<Record>& cache, usbfx::Block block,
                     int parameters, EncodeParameter encodeParameter, Differs differs, EncodeBlock encodeBlock);
    // The data bytes of each answer of one block's read, in request order (at most eight
    // parameters: the first-kind compressor's).
    using BlockAnswers = std::array<std::array<std::uint8_t, usbfx::dataLength>, 8>;
    // Sends `count` requests of `op` (indices 0 ... count - 1) for one block, each awaited and
    // accepted, under one hold of the request lock: what was waiting from before is dropped once,
    // and nobody else's request comes between them. False at the first failure.
    bool readBlock(const Route& route, usbfx::Block block, usbfx::Operation op, int count, BlockAnswers& answers);
    // One exchange on the route's device.
    // True when the echo came with at least `answerBytes` bytes.
    bool exchange(const Route& route, const std::uint8_t* request, std::uint8_t* answer, std::size_t answerBytes);
    // One exchange that must be accepted; `answerData` receives the 26 data bytes.
    bool request(const Route& route, usbfx::Block block, usbfx::Operation op, std::uint8_t index,
                 const std::uint8_t* data, int length, std::uint8_t* answerData);

    HidDevices& hid;
    const std::uint8_t channel;
    platform::Clock* clock = &platform::systemClock();
    std::unique_ptr<HidDevices::ScopedOpen> openHandle;

    mutable std::recursive_mutex lock;
    std::atomic<int> currentId { -1 };
    std::atomic<bool> serving { false };
    std::optional<CompressorParams> compressorCache;
    std::optional<NoiseGateParams> noiseGateCache;
    std::optional<LumexaParams> lumexaCache;
    std::optional<DunvexParams> dunvexCache;
    // Writes begun on any thread, and writer jobs asked of the worker and not yet done.
    std::atomic<unsigned> cacheWrites { 0 };
    std::atomic<int> queuedWrites { 0 };
    ReadStore<CompressorParams> compressorRead;
    ReadStore<NoiseGateParams> noiseGateRead;
    ReadStore<LumexaParams> lumexaRead;
    ReadStore<DunvexParams> dunvexRead;

    sigslot::scoped_connection idFollower;
    sigslot::scoped_connection deviceIdLink;
    sigslot::scoped_connection compressorLink, noiseGateLink, lumexaLink, dunvexLink;
    sigslot::scoped_connection activeLink;
    UsbRequestQueue* requests = nullptr;
    // Counts the devices targeted, so that a read of an earlier one is never stored.
    std::atomic<int> bindings { 0 };
    SelfReference selfReference;

    JUCE_LEAK_DETECTOR(SorvikFx)
};

// Links a model's four processing properties to a SorvikFx's both ways: the SorvikFx first
// takes the model's values; then a change of either side is set into the other. A record that
// holds a NaN is handed over once, not back and forth. The links live as long as `links` holds
// them.
void linkToSorvikFx(AllAudioFxParams& model, SorvikFx& fx, std::vector<sigslot::scoped_connection>& links);
