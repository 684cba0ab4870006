// The base of every wireless receiver and transmitter model.
//
// A model is bound to one HID device by its target (`deviceIndex`). On targeting it decides from
// the product id whether the device is a receiver or a transmitter (only the maker's vendor id
// and the wireless product ids count; anything else is never opened, read or written), picks the
// report length from the firmware version, reads the device once (`Refresh`) and, while
// `pollingEnabled` is set, polls it every 500 ms on a timer thread of its own. Values read there
// reach the properties on the message thread; values read while `updatingFromDevice` is set are
// never written back. A property changed by a page is written to the device.
//
// Report 9 is the command channel: a request of report-length bytes [command, 1, argument] for a
// get or [command, sub-command, data...] for a set; the answer echoes the command, has 'A' in
// byte 1 and the data of a get from byte 2. Sets wait 250 ms for their answer, gets 2000 ms.
//
// Receivers and transmitters add their own commands (WirelessRxDevice, WirelessTxDevice); each
// model adds feature mixins, inherited after its base, and its own overrides.
//
// The message thread never asks the device. A refresh asked there (targeting, polling switched on,
// a refresh run again) reads on a worker of the model's own (`DeviceQuestions`); what it read is
// stored on the message thread once it is in, in the order the refresh stored it, and only if the
// model was not targeted again (or went) meanwhile: a retarget drops the refresh under way, which
// stops before its next request. Until the values are in, the properties keep what they held and
// the poll timer waits; `IsRefreshPending` tells. A refresh asked on any other thread (the recorder
// jobs build models on theirs) reads and stores there at once. A write made on the message thread
// (a page's, a rule's) is handed to the transport there, which sends it on the device's writer
// without the window waiting (HidDevices::Send), unless the worker has a refresh or writes still to
// do, the device does not answer, or another request (any device's: one mutex serialises them all)
// holds the transport: then it goes out on the worker after them, in order, and only while the
// model still has the same target (the call reports it sent). A write handed over on the message
// thread has its answer waited for on the worker, which holds the device's request lock until the
// answer or its time-out and notes how it ended; the writes that follow go out after it (the call
// reports it sent). So neither waits for the other's request, nor the window for a device, silent
// or slow. A write queued while a refresh is out asks the refresh again after it: what the first
// one read is older than the write, and would put the page's value back. When the model goes, the
// writes still queued are sent where it ends, in order, and so are the writes its destructors make,
// none waiting for its answer; when another request holds the device then, they go on the
// transport's writer of last writes (HidDevices::QueueLastWrite) after it, in the same order and
// ahead of anyone else's requests.
//
// A device that stops answering: a request that gets no echo within its time-out, or whose write
// the device does not take within the transport's write time-out (HidDevices::IsTakingWrites),
// marks the device as not answering, and any echo clears the mark. While it is marked, a write on
// the worker that finds the device's request lock held by a poll's question does not wait out that
// question's time-out: the poll gives way to it (the write asks the device too). A refresh and a
// poll (on the timer thread) are runs: once a request of a run has gone unanswered, the rest of
// that run fails at once without being sent. While the device is marked, a refresh sends nothing at
// all and a poll sends its first request only, to find out whether the device is back. When the
// device answers again, every refresh that was cut short is run again. A receiver and the
// transmitters it relays share one mark: they all talk to the receiver's HID device.
#pragma once

#include "core/Property_Base.h"
#include "devices/DeviceQuestions.h"
#include "devices/DeviceValue.h"
#include "devices/HighPassFiltrable.h"
#include "devices/wireless/SelfReference.h"
#include "devices/wireless/WirelessRequests.h"
#include "platform/Clock.h"
#include "session/CommsTargeteable.h"
#include "session/ValueInstances.h"
#include "transport/HidDevices.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class WirelessDevice : public CommsTargeteable, private juce::HighResolutionTimer
{
public:
    enum class SyncMode : int
    {
        FullSync = 0, // targeting and switching polling on read the whole device
        PollOnly = 1  // values come from the polls only
    };

    enum Kind : int
    {
        Receiver = 0,
        Transmitter = 1,
        NoWirelessDevice = 2
    };

    // The one-byte settings the models carry in their properties.
    enum class PairingState : int
    {
        notPaired = 0,
        pairing = 1,
        paired = 2
    };

    // 0 automatic, 1 dynamic; 2 + g: automatic gain off, manual gain step g (0 to 30).
    enum class TrimoraMode : int
    {
        automatic = 0,
        dynamic = 1,
        off = 2
    };

    enum class ButtonModeType : int
    {
        none = 0,
        marker = 1,
        mute = 2,
        record = 3
    };

    // The device's own byte values.
    enum class LEDsBrightnessType : int
    {
        bright = 223,
        mid = 254
    };

    enum class NoiseReductionMode : int
    {
        off = 0
    };

    enum class OutputGainMode : int
    {
        coarse = 0,
        manual = 1,
        preset = 2,
        headphone = 3,
        headset = 4
    };

    // 0 to 2.
    enum class CoarseGain : int
    {
        low = 0,
        mid = 1,
        high = 2
    };

    // 0 to 10.
    enum class OutputFineGain : int
    {
    };

    // 0 to 9: the index of a gain preset.
    enum class OutputPresetGain : int
    {
    };

    static constexpr int pollIntervalMs = 500;
    static constexpr int setTimeoutMs = 250;
    static constexpr int getTimeoutMs = 2000;
    static constexpr int reportOneTimeoutMs = 2000;
    static constexpr std::uint8_t longReportLength = 36;
    static constexpr std::uint8_t shortReportLength = 27;
    // A name on the device: up to 21 UTF-8 bytes and a terminating zero.
    static constexpr int nameLength = 22;

    WirelessDevice(HidDevices& hidDevices, SyncMode syncMode);
    ~WirelessDevice() override;

    Property_Base<bool> pollingEnabled { false };
    // The values read from the device, each with its domain (WirelessDomains.h).
    DeviceValue<juce::String> name;
    DeviceValue<std::uint8_t> batteryLevel;
    // Seconds, the device's local time.
    DeviceValue<std::uint32_t> deviceTime;
    // The flag the pages offer as the power toggle (report-1 commands 66, 89 and 78).
    DeviceValue<bool> powerFlag;

    // Reads battery level and clock; `immediate` stores them at once, else on the message thread.
    virtual bool Poll(bool immediate);
    // The full read made on targeting: a poll, the name, the power flag.
    virtual void Refresh();
    virtual void SetReportLength(bool shortReports);
    // `packedVersion` is major | minor << 8 | patch << 16.
    virtual bool UsesShortReports(std::uint32_t packedVersion);
    virtual void SetName(juce::String newName);
    virtual void SetDeviceTime(std::uint32_t seconds);
    virtual void SetPowerFlag(bool on);

    // One report-9 set; true when the device answered 'A'. `length` is at most report length - 2.
    bool SetValue(std::uint8_t command, const std::uint8_t* data, unsigned length, std::uint8_t subCommand = 0);
    // One report-9 get; on success copies `length` bytes of answer data (at most report length
    // - 2) to `out`, which is untouched on failure.
    bool GetValue(std::uint8_t command, std::uint8_t* out, std::uint8_t length, std::uint8_t argument = 0);
    // Requests a change sets off that wait for the device's answer (a read after a gesture, a
    // paired exchange). Asked on the message thread, `requests` runs on the model's worker after
    // the writes queued before it, and writes asked meanwhile go out after it; what it stores
    // (SelfReference::apply, immediate) is stored on the message thread once it is in, while the
    // model keeps its target. Asked on any other thread, it runs and stores there and then.
    // `whenCutShort`, for requests that leave the device in a state of their own (an exchange
    // begun, a write asked), runs instead where the model ends (message thread, in order among
    // the writes left) when the model goes before what the requests read is stored: it ends
    // what they began without waiting on the message thread (IsGoing, WriteLast).
    void AskOffMessageThread(std::function<void()> requests, std::function<void()> whenCutShort = {});
    // True while writes or requests asked on the message thread wait on the worker, or what such
    // requests read is not stored yet.
    bool HasRequestsQueued() const noexcept { return writesQueued->load() > 0; }
    // A name of up to 21 UTF-8 bytes; a longer one is not sent (false).
    bool SetText(const juce::String& text, std::uint8_t command);
    // Replaces `text` when the read succeeded; a name holding a byte of 128 or more reads empty,
    // and its control characters (line breaks, tabs, escapes) read as spaces.
    bool GetText(juce::String& text, std::uint8_t command);

    void OnTargetChanged(int deviceId);
    void OnPollingChanged(bool on);

    // False from a request that went unanswered until one gets an echo again.
    bool IsAnswering() const noexcept { return ! answerWatch->silent.load(); }
    // True when the last refresh was cut short because the device did not answer; it runs again
    // when the device answers.
    bool IsRefreshAbandoned() const noexcept { return refreshAbandoned.load(); }
    // Runs again the refreshes cut short while the device was silent (message thread; the
    // device's answering again posts it).
    virtual void RedoAbandonedRefresh();
    // True from a refresh asked on the message thread until what it read is stored (or it was
    // dropped by a retarget).
    bool IsRefreshPending() const noexcept { return refreshPending; }

    // Whether the battery of a device is low (below 5 %), asked without a model. False when the
    // device did not answer; a device the transport does not know, or one without a battery
    // reading, counts as answered. A stopped StopScope on the thread ends it at once, unanswered.
    static bool QueryState(bool& low, HidDevices& hidDevices, int deviceId,
                           platform::Clock& clock = platform::systemClock());

    // Kind of a wireless product id (of the maker's vendor).
    static Kind KindOfProduct(std::uint16_t productId);
    // A packed version major | minor << 8 | patch << 16 as major << 16 | minor << 8 | patch.
    static std::uint32_t ComparableVersion(std::uint32_t packedVersion);

    Kind GetKind() const noexcept { return kind.load(); }
    std::uint8_t GetReportLength() const noexcept { return reportLength.load(); }
    // The HID device id requests go to; -1 when none.
    int GetTargetId() const noexcept { return targetId.load(); }
    juce::String GetSerialText() const
    {
        std::lock_guard<std::mutex> l(serialLock);
        return serialText;
    }
    HidDevices& GetHidDevices() noexcept { return hidDevices; }
    bool IsPollTimerRunning() const noexcept { return isTimerRunning(); }
    int GetPollInterval() const noexcept { return getTimerInterval(); }

    // The clock the request waits and the relayed transmitters' time stamps read. Set it before
    // targeting.
    virtual void SetClock(platform::Clock& c) { clock = &c; }
    platform::Clock& GetClock() const noexcept { return *clock; }

    const SelfReference& GetSelfReference() const noexcept { return selfReference; }

protected:
    // Stops polling for good and waits for a running poll, whose wait for an answer ends at
    // once; posted work no longer runs. Each model calls it first in its destructor, before any
    // of its parts goes.
    void EndPolling();
    void StopPollTimer() { stopTimer(); }

    // What a change of the target runs: OnTargetChanged, and in a receiver its relayed
    // transmitters' targeting first.
    virtual void FollowTarget(int deviceId) { OnTargetChanged(deviceId); }

    // Opens a run of requests on this thread for the device (a refresh, or with `mayProbe` a
    // poll), unless the thread is in one for it already, which its requests then join.
    class RunScope;
    // Refresh() as one run (see the header): on the message thread, asked on the worker; on any
    // other thread there and then, joining the run this thread is in for the device.
    void RunRefresh();
    // Whether a refresh reads the device at all (one that does not runs where it is asked).
    virtual bool RefreshReadsDevice() const { return true; }
    // Makes `other` (a transmitter this receiver relays) share this device's answer mark.
    void ShareAnswerWatchWith(WirelessDevice& other);

    // For the requests a model writes itself rather than through SetValue and GetValue: whether
    // the current run lets one go out now (call it under the request mutex), and, once it went
    // out, whether its echo came.
    bool MaySend();
    void NoteAnswer(wireless::ExchangeEnd end);

public:
    // True once the model goes (from EndPolling on).
    bool IsGoing() const noexcept;
    // A write of a model that goes: `write` goes out on the transport's writer of last writes
    // (HidDevices::QueueLastWrite), holding the device's lock, after the ones handed over before.
    void WriteLast(int id, std::function<void()> write);

protected:

    bool updatingFromDevice = false;
    SelfReference selfReference;
    bool refreshed = false;

private:
    void hiResTimerCallback() override;

public:
    // The answer mark of one HID device, and what to do when it answers again.
    struct AnswerWatch
    {
        std::atomic<bool> silent { false };
        std::atomic<int> deviceId { -1 };
        // A poll's waits end once this is set (its StopScope): a write that finds the device's
        // request lock held while the device is marked sets it, so that it does not wait
        // behind a poll's question out for its whole time-out. A poll starts with it set while
        // such writes wait (`writesWaiting`), or once its model goes.
        std::atomic<bool> pollGivesWay { false };
        std::atomic<int> writesWaiting { 0 };
        // Called on the thread of the request that found the device answering again.
        std::function<void()> onAnsweringAgain;
    };
    // The requests of one refresh or one poll on one thread.
    struct RequestRun
    {
        const AnswerWatch* watch = nullptr;
        bool mayProbe = false; // a poll: its first request goes out even to a silent device
        bool probed = false;
        bool abandoned = false;
        // A refresh on the worker: false once it was dropped, and the rest is not sent.
        const std::function<bool()>* keepAsking = nullptr;
        RequestRun* outer = nullptr;
    };

private:
    RequestRun* CurrentRun() const noexcept;
    // What a refresh read, stored on the message thread, and what its end sets going.
    void ApplyRefresh(const std::vector<std::function<void()>>& stores, bool abandoned);
    // Whether a write asked on this thread goes to the worker (see the header), and sends it there.
    bool WritesOnWorker() const;
    void QueueWrite(std::function<void()> write);
    // The power flag's report-1 command, written where it is asked (see SetPowerFlag).
    void WritePowerFlag(int id, bool on);
    // Whether a request written on this thread leaves the wait for its answer to the worker (the
    // message thread's, while the model lives).
    bool AnswersAwaitedOnWorker() const;
    // Hands the wait for the answer of a request just written, and the request lock `l` it holds,
    // to the worker, which notes how it ended; the writes queued after it go out after it.
    void AwaitOnWorker(std::unique_lock<HidRequestLock> l, std::function<wireless::ExchangeEnd()> wait);
    // Takes the device's request lock; on the message thread only when it is free at once,
    // elsewhere unless the model goes meanwhile.
    bool LockRequests(std::unique_lock<HidRequestLock>& l) const;
    void EndRefresh(bool abandoned);
    void StopRefresh();

    std::shared_ptr<AnswerWatch> answerWatch = std::make_shared<AnswerWatch>();
    std::atomic<bool> refreshAbandoned { false };
    // A refresh is run again once when the device answers again; one that is cut short once more
    // waits for the next targeting (or a refresh that completes).
    bool redoSpent = false;

    // The worker of the refreshes asked on the message thread (made on the first).
    std::unique_ptr<DeviceQuestions> refreshes;
    bool refreshPending = false;
    std::int64_t nextWriteKey = 1;
    std::shared_ptr<std::atomic<int>> writesQueued = std::make_shared<std::atomic<int>>(0);
    // The writes queued for the worker, oldest first: the worker takes the oldest once it went
    // out, and the model's end sends what is left (EndPolling).
    struct PendingWrite
    {
        std::int64_t key = 0;
        std::function<void()> write;
    };
    std::mutex pendingLock;
    std::deque<PendingWrite> pendingWrites;
    void ForgetPending(std::int64_t key);
    bool pollingEnded = false;
    // Set once the model starts to go: the waits of its threads end (wireless::StopScope).
    std::atomic<bool> ending { false };

    platform::Clock* clock = &platform::systemClock();
    std::atomic<std::uint8_t> reportLength { longReportLength };
    // Written and read only under the transport's request mutex.
    std::array<std::uint8_t, longReportLength> answerBuffer {};
    // Read by a refresh on the worker (the gain presets' file) while a retarget may change it.
    mutable std::mutex serialLock;
    juce::String serialText;
    std::unique_ptr<HidDevices::ScopedOpen> openHandle;
    std::atomic<Kind> kind { NoWirelessDevice };
    std::atomic<int> targetId { -1 };
    const SyncMode syncMode;

    JUCE_DECLARE_NON_COPYABLE(WirelessDevice)
};

class WirelessDevice::RunScope
{
public:
    RunScope(WirelessDevice& device, bool mayProbe, const std::function<bool()>* keepAsking = nullptr);
    ~RunScope();
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

    bool abandoned() const noexcept { return existing != nullptr ? existing->abandoned : own.abandoned; }
    // Nothing more of the run is sent.
    void abandon() noexcept { (existing != nullptr ? existing : &own)->abandoned = true; }

private:
    RequestRun* const existing;
    RequestRun own;
};

// The power flag of a wireless device, without a model: report-1 command 66 reads it (answer
// byte 2), 89 sets it and 78 clears it, with argument 1 (0 when `secondFlag` is set).
// `end`, when given, gets how the exchange ended.
bool readWirelessPowerFlag(int deviceId, std::uint8_t& flag, HidDevices& hidDevices,
                           platform::Clock& clock = platform::systemClock(), wireless::ExchangeEnd* end = nullptr);
void setWirelessPowerFlag(int deviceId, HidDevices& hidDevices, bool set, bool secondFlag,
                          platform::Clock& clock = platform::systemClock(), wireless::ExchangeEnd* end = nullptr);

// Kind of a paired wireless transmitter.
enum class WirelessMicrophoneType : int
{
};

// The settings compiled once, in DeviceValueInstances.cpp (session/ValueInstances.h). The pairing
// state, the trimora mode and the microphone type are not: the video console's state
// holds them too.
#define TESSIV_WIRELESS_DEVICE_VALUE_TYPES(X)                                                           \
    X(WirelessDevice::ButtonModeType) X(WirelessDevice::LEDsBrightnessType)                             \
    X(WirelessDevice::NoiseReductionMode) X(WirelessDevice::OutputGainMode)                             \
    X(WirelessDevice::CoarseGain) X(WirelessDevice::OutputFineGain) X(WirelessDevice::OutputPresetGain)
TESSIV_WIRELESS_DEVICE_VALUE_TYPES(TESSIV_VALUE_EXTERN)
