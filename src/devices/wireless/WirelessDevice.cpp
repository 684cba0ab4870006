#include "devices/wireless/WirelessDevice.h"

#include "devices/wireless/WirelessDomains.h"
#include "devices/wireless/WirelessRequests.h"
#include "transport/QuorVendorId.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// Products that report a battery level (every wireless product but the small system's).
bool readsBattery(std::uint16_t p)
{
    switch (p)
    {
        case 30: case 41: case 45: case 68: case 86: case 95: case 99: case 110:
        case 31: case 42: case 46: case 70: case 88: case 97: case 112: return true;
        default: return false;
    }
}

// Products that keep a clock (neither the small system nor the Cinvar kit).
bool readsClock(std::uint16_t p)
{
    switch (p)
    {
        case 30: case 41: case 45: case 68: case 86: case 95: case 99:
        case 31: case 42: case 46: case 70: case 88: case 97: return true;
        default: return false;
    }
}

std::uint32_t littleEndian32(const std::uint8_t* b)
{
    return (std::uint32_t) b[0] | ((std::uint32_t) b[1] << 8) | ((std::uint32_t) b[2] << 16)
           | ((std::uint32_t) b[3] << 24);
}

// The innermost run of requests on this thread.
thread_local WirelessDevice::RequestRun* innermostRequestRun = nullptr;

// Set once a write run on this thread went out (its answer awaited or not): a queued write the
// model's end cut short before that is sent by the end.
thread_local bool writeWentOut = false;

// The echo of `command` when the device has answered already (the input waiting is taken on the
// way): a device that answers at once is done with where the request was written.
bool takeWaitingAnswer(std::uint8_t command, std::uint8_t* buffer, std::uint8_t length, int id, HidDevices& hid)
{
    for (std::size_t i = 0; i < HidDevices::ringSlots; ++i)
    {
        buffer[0] = 0;
        if (! hid.Read(id, buffer, length))
            return false;
        if (buffer[0] == command)
            return true;
    }
    return false;
}

} // namespace

WirelessDevice::RunScope::RunScope(WirelessDevice& device, bool mayProbe, const std::function<bool()>* keepAsking)
    : existing(device.CurrentRun())
{
    if (existing != nullptr)
        return;
    own.watch = device.answerWatch.get();
    own.mayProbe = mayProbe;
    own.keepAsking = keepAsking;
    own.outer = innermostRequestRun;
    innermostRequestRun = &own;
}

WirelessDevice::RunScope::~RunScope()
{
    if (existing == nullptr)
        innermostRequestRun = own.outer;
}

WirelessDevice::Kind WirelessDevice::KindOfProduct(std::uint16_t productId)
{
    switch (productId)
    {
        case 30: case 41: case 45: case 68: case 86: case 95: case 99: case 105: case 110: return Transmitter;
        case 31: case 42: case 46: case 70: case 88: case 97: case 106: case 112: return Receiver;
        default: return NoWirelessDevice;
    }
}

std::uint32_t WirelessDevice::ComparableVersion(std::uint32_t packed)
{
    const auto major = packed & 0xFF, minor = (packed >> 8) & 0xFF, patch = (packed >> 16) & 0xFF;
    return (major << 16) | (minor << 8) | patch;
}

WirelessDevice::WirelessDevice(HidDevices& hid, SyncMode mode)
    : CommsTargeteable(hid),
      name(WirelessDomains::name),
      batteryLevel(WirelessDomains::batteryLevel, 0),
      deviceTime(WirelessDomains::deviceTime, 0),
      powerFlag(WirelessDomains::powerFlag, false),
      syncMode(mode)
{
    answerWatch->onAnsweringAgain = [this] { selfReference.post([this] { RedoAbandonedRefresh(); }); };
    deviceIndex.changed.connect([this](int id) { FollowTarget(id); });
    pollingEnabled.changed.connect([this](bool on) { OnPollingChanged(on); });
    name.changed.connect([this](const juce::String& n) { SetName(n); });
    deviceTime.changed.connect([this](std::uint32_t t) { SetDeviceTime(t); });
    powerFlag.changed.connect([this](bool on) { SetPowerFlag(on); });
}

WirelessDevice::~WirelessDevice()
{
    EndPolling();
    openHandle.reset();
}

void WirelessDevice::EndPolling()
{
    // A request under way on the poll thread or the worker stops waiting for its answer, and
    // nothing more is sent: the model goes without waiting out a silent device's time-out.
    ending = true;
    answerWatch->pollGivesWay = true;
    hidDevices.WakeWaiters();
    stopTimer(); // waits for a poll that is running
    selfReference.invalidate();
    pollingEnded = true;
    refreshes.reset(); // waits for the request a refresh or a write has under way
    refreshPending = false;
    // The writes still queued go out from here, in order, none waiting for its answer: what a
    // page asked is not lost because the model goes. Each goes at once when the device is free,
    // else on the transport's writer of last writes, after the ones before it.
    std::deque<PendingWrite> left;
    {
        std::lock_guard<std::mutex> g(pendingLock);
        left.swap(pendingWrites);
    }
    for (auto& write : left)
        if (write.write)
            write.write();
}

void WirelessDevice::WriteLast(int id, std::function<void()> write)
{
    hidDevices.QueueLastWrite(id, std::move(write));
}

bool WirelessDevice::IsGoing() const noexcept
{
    return pollingEnded;
}

bool WirelessDevice::WritesOnWorker() const
{
    if (pollingEnded || ! juce::MessageManager::existsAndIsCurrentThread())
        return false;
    // What the values a refresh read set off as they are stored (a rule's write) goes out here,
    // unless the worker has jobs still to do: written here, its answer's wait would go to the
    // worker behind them, holding the device's request lock that they wait for.
    if (CurrentRun() != nullptr)
        return refreshPending || writesQueued->load() > 0;
    return refreshPending || writesQueued->load() > 0 || answerWatch->silent.load();
}

bool WirelessDevice::LockRequests(std::unique_lock<HidRequestLock>& l) const
{
    // Another request to the device (the session's question, a job's, the poll's) holds its lock
    // until its answer or its time-out: the message thread does not wait for it, not even for
    // the last writes of a model that goes.
    if (juce::MessageManager::existsAndIsCurrentThread())
        return l.try_lock();
    // A worker waits, unless its model goes meanwhile.
    auto& lock = *l.mutex();
    if (lock.try_lock())
    {
        l = std::unique_lock<HidRequestLock>(lock, std::adopt_lock);
        return true;
    }
    // A device that does not answer: a poll's question holds the lock for its whole time-out, and
    // gives way to this write instead (its wait ends as stopped, which marks nothing).
    const bool givesWay = answerWatch->silent.load();
    if (givesWay)
    {
        ++answerWatch->writesWaiting;
        answerWatch->pollGivesWay = true;
        hidDevices.WakeWaiters();
    }
    const bool locked = lock.lockUnless(wireless::StopScope::current());
    if (givesWay)
        --answerWatch->writesWaiting;
    if (! locked)
        return false;
    l = std::unique_lock<HidRequestLock>(lock, std::adopt_lock);
    return true;
}

void WirelessDevice::QueueWrite(std::function<void()> write)
{
    if (pollingEnded)
    {
        write();
        return;
    }
    if (refreshes == nullptr)
        refreshes = std::make_unique<DeviceQuestions>("Wireless refresh", 1);
    const auto key = nextWriteKey++;
    {
        std::lock_guard<std::mutex> g(pendingLock);
        pendingWrites.push_back({ key, write });
    }
    ++*writesQueued;
    // One job per write, in the order asked.
    refreshes->Ask(key, [this, key, write = std::move(write), queued = writesQueued](
                            const DeviceQuestions::KeepAsking& keepAsking) -> std::function<void()> {
        wireless::StopScope stop(ending);
        writeWentOut = false;
        if (keepAsking())
            write();
        // One the model's end cut short before it went out stays for the end to send.
        if (writeWentOut || ! ending.load())
            ForgetPending(key);
        --*queued;
        return {};
    });
    // A refresh out now read the device before this write goes out: what it stores would put
    // the page's value back. It is asked again after the write (the one out stops before its
    // next request, and stores nothing).
    if (refreshPending)
        RunRefresh();
}

void WirelessDevice::ForgetPending(std::int64_t key)
{
    std::lock_guard<std::mutex> g(pendingLock);
    const auto it = std::find_if(pendingWrites.begin(), pendingWrites.end(),
                                 [key](const PendingWrite& w) { return w.key == key; });
    if (it != pendingWrites.end())
        pendingWrites.erase(it);
}

bool WirelessDevice::AnswersAwaitedOnWorker() const
{
    return ! pollingEnded && juce::MessageManager::existsAndIsCurrentThread();
}

void WirelessDevice::AwaitOnWorker(std::unique_lock<HidRequestLock> l, std::function<wireless::ExchangeEnd()> wait)
{
    if (refreshes == nullptr)
        refreshes = std::make_unique<DeviceQuestions>("Wireless refresh", 1);
    ++*writesQueued;
    // The request lock goes with the wait: it is let go once the wait is over, or when the worker
    // drops the wait unrun (the model going).
    auto held = std::make_shared<std::unique_lock<HidRequestLock>>(std::move(l));
    refreshes->Ask(nextWriteKey++, [this, held, wait = std::move(wait), queued = writesQueued](
                                       const DeviceQuestions::KeepAsking& keepAsking) -> std::function<void()> {
        {
            wireless::StopScope stop(ending);
            if (keepAsking())
                NoteAnswer(wait());
            held->unlock();
        }
        --*queued;
        return {};
    });
}

void WirelessDevice::AskOffMessageThread(std::function<void()> requests, std::function<void()> whenCutShort)
{
    if (pollingEnded || kind == NoWirelessDevice || ! juce::MessageManager::existsAndIsCurrentThread())
    {
        if (pollingEnded && whenCutShort && juce::MessageManager::existsAndIsCurrentThread())
            whenCutShort();
        else
            requests();
        return;
    }
    if (const auto* run = CurrentRun(); run != nullptr && run->abandoned)
        return;
    if (refreshes == nullptr)
        refreshes = std::make_unique<DeviceQuestions>("Wireless refresh", 1);
    const auto key = nextWriteKey++;
    const int id = targetId.load();
    if (whenCutShort)
    {
        // Until what it read is stored, the model's end finishes it (in its place among the
        // writes), unless it was retargeted meanwhile.
        std::lock_guard<std::mutex> g(pendingLock);
        pendingWrites.push_back({ key, [this, id, finish = std::move(whenCutShort)] {
                                     if (targetId == id)
                                         finish();
                                 } });
    }
    ++*writesQueued;
    refreshes->Ask(key, [this, id, key, requests = std::move(requests),
                         queued = writesQueued](const DeviceQuestions::KeepAsking& keepAsking)
                            -> std::function<void()> {
        wireless::StopScope stop(ending);
        auto stores = std::make_shared<StoreCollector::Stores>();
        if (keepAsking() && targetId == id)
        {
            RunScope run(*this, true, &keepAsking);
            StoreCollector collect(*stores);
            requests();
        }
        // Writes asked until what it read is stored go out after it. An answer that never comes
        // back (the model went first) leaves the count to a model that is gone.
        return [this, id, key, stores, queued] {
            --*queued;
            ForgetPending(key);
            if (targetId != id)
                return;
            for (const auto& store : *stores)
                store();
        };
    });
}

void WirelessDevice::hiResTimerCallback()
{
    // Its waits end when the model goes, and when a write waits for the device behind it while
    // the device does not answer (LockRequests). Cleared first and then set again if need be, so
    // that an end or a write that comes meanwhile is never undone.
    auto& givesWay = answerWatch->pollGivesWay;
    givesWay = false;
    if (ending.load() || answerWatch->writesWaiting.load() > 0)
        givesWay = true;
    wireless::StopScope stop(givesWay);
    RunScope run(*this, true);
    Poll(false);
}

WirelessDevice::RequestRun* WirelessDevice::CurrentRun() const noexcept
{
    for (auto* run = innermostRequestRun; run != nullptr; run = run->outer)
        if (run->watch == answerWatch.get())
            return run;
    return nullptr;
}

bool WirelessDevice::MaySend()
{
    auto* run = CurrentRun();
    if (run == nullptr)
        return true; // a single request, a page's write (also one the model's end makes): it goes out
    if (run->abandoned || ending.load())
    {
        run->abandoned = true;
        return false;
    }
    if (run->keepAsking != nullptr && ! (*run->keepAsking)())
    {
        run->abandoned = true;
        return false;
    }
    if (! answerWatch->silent.load())
        return true;
    if (run->mayProbe && ! run->probed)
    {
        run->probed = true;
        return true;
    }
    run->abandoned = true;
    return false;
}

void WirelessDevice::NoteAnswer(wireless::ExchangeEnd end)
{
    if (end == wireless::ExchangeEnd::answered)
    {
        if (answerWatch->silent.exchange(false) && answerWatch->onAnsweringAgain)
            answerWatch->onAnsweringAgain();
    }
    else if (end == wireless::ExchangeEnd::unanswered)
    {
        answerWatch->silent = true;
        if (auto* run = CurrentRun())
            run->abandoned = true;
    }
}

void WirelessDevice::RunRefresh()
{
    if (! RefreshReadsDevice() || ! juce::MessageManager::existsAndIsCurrentThread())
    {
        RunScope run(*this, false);
        Refresh();
        EndRefresh(run.abandoned());
        refreshed = true;
        return;
    }

    if (refreshes == nullptr)
        refreshes = std::make_unique<DeviceQuestions>("Wireless refresh", 1);
    refreshPending = true;
    refreshes->Ask(0, [this](const DeviceQuestions::KeepAsking& keepAsking) -> std::function<void()> {
        wireless::StopScope stop(ending);
        auto stores = std::make_shared<StoreCollector::Stores>();
        bool abandoned = false;
        {
            RunScope run(*this, false, &keepAsking);
            StoreCollector collect(*stores);
            Refresh();
            abandoned = run.abandoned();
        }
        return [this, stores, abandoned] { ApplyRefresh(*stores, abandoned); };
    });
}

void WirelessDevice::ApplyRefresh(const std::vector<std::function<void()>>& stores, bool abandoned)
{
    refreshPending = false;
    {
        // What the stores set off (the rules that write, a re-read) is part of the refresh: none
        // of it goes out once the refresh was cut short.
        RunScope run(*this, false);
        if (abandoned)
            run.abandon();
        for (const auto& store : stores)
            store();
    }
    EndRefresh(abandoned);
    refreshed = true;
    if (pollingEnabled.get() && kind != NoWirelessDevice)
        startTimer(pollIntervalMs);
}

void WirelessDevice::EndRefresh(bool abandoned)
{
    refreshAbandoned = abandoned;
    if (! abandoned)
        redoSpent = false;
}

void WirelessDevice::StopRefresh()
{
    if (refreshes != nullptr)
        refreshes->Forget(0);
    refreshPending = false;
}

void WirelessDevice::RedoAbandonedRefresh()
{
    if (! refreshAbandoned.load() || redoSpent || refreshPending || kind == NoWirelessDevice)
        return;
    redoSpent = true;
    RunRefresh();
}

void WirelessDevice::ShareAnswerWatchWith(WirelessDevice& other)
{
    other.answerWatch = answerWatch;
}

void WirelessDevice::OnTargetChanged(int id)
{
    const auto info = hidDevices.GetDeviceInfo(id);
    const auto k = info.has_value() && info->vendorId == QuorVendorId ? KindOfProduct(info->productId)
                                                                       : NoWirelessDevice;
    // A refresh of the previous target speaks for it alone.
    StopRefresh();
    kind = k;
    targetId = id;
    {
        std::lock_guard<std::mutex> l(serialLock);
        serialText.clear();
    }
    openHandle.reset();
    // Another device is another question; the same one keeps its mark (a receiver's transmitters
    // are targeted with it, one after the other).
    if (answerWatch->deviceId.exchange(id) != id)
        answerWatch->silent = false;
    refreshAbandoned = false;
    redoSpent = false;

    if (k == NoWirelessDevice)
    {
        refreshed = false;
        stopTimer();
        return;
    }

    openHandle = std::make_unique<HidDevices::ScopedOpen>(hidDevices, id);
    if (const auto again = hidDevices.GetDeviceInfo(id))
    {
        {
            std::lock_guard<std::mutex> l(serialLock);
            serialText = again->serialNumber;
        }
        const auto packed = (std::uint32_t) again->version.major | ((std::uint32_t) again->version.minor << 8)
                            | ((std::uint32_t) again->version.patch << 16);
        SetReportLength(UsesShortReports(packed));
    }

    refreshed = false;
    if (syncMode == SyncMode::FullSync)
        RunRefresh();

    // A refresh under way starts the polls once its values are in.
    if (pollingEnabled.get() && ! refreshPending)
        startTimer(pollIntervalMs);
    else
        stopTimer();
}

void WirelessDevice::OnPollingChanged(bool on)
{
    if (kind == NoWirelessDevice)
    {
        stopTimer();
        return;
    }
    if (! refreshed && ! refreshPending && syncMode != SyncMode::PollOnly)
        RunRefresh();
    if (on && ! refreshPending)
        startTimer(pollIntervalMs);
    else
        stopTimer();
}

bool WirelessDevice::Poll(bool immediate)
{
    const auto info = hidDevices.GetDeviceInfo(targetId);
    if (! info.has_value())
        return false;

    const auto p = info->productId;
    std::uint8_t battery = 0;
    std::uint8_t clockBytes[4] = {};
    const bool gotBattery = readsBattery(p) && GetValue(0, &battery, 1);
    const bool gotClock = readsClock(p) && GetValue(1, clockBytes, 4);
    if (! gotBattery && ! gotClock)
        return false;

    const auto seconds = littleEndian32(clockBytes);
    selfReference.apply(immediate, [this, gotBattery, gotClock, battery, seconds] {
        UpdatingFromDevice u(updatingFromDevice);
        if (gotBattery)
            batteryLevel.take(battery);
        if (gotClock)
            deviceTime.take(seconds);
    });
    return true;
}

void WirelessDevice::Refresh()
{
    if (kind == NoWirelessDevice)
        return;
    Poll(true);

    const int id = targetId;
    const auto info = hidDevices.GetDeviceInfo(id);
    if (! info.has_value() || KindOfProduct(info->productId) == NoWirelessDevice || info->productId == 105
        || info->productId == 106)
        return;

    juce::String text;
    if (GetText(text, 3))
        selfReference.apply(true, [this, text] {
            UpdatingFromDevice u(updatingFromDevice);
            name.take(text);
        });
    bool mayRead = false;
    {
        const auto l = wireless::lockRequests(hidDevices, id);
        mayRead = l.owns_lock() && MaySend();
    }
    if (! mayRead)
        return;
    std::uint8_t flag = 0;
    auto end = wireless::ExchangeEnd::notSent;
    if (readWirelessPowerFlag(id, flag, hidDevices, *clock, &end))
        selfReference.apply(true, [this, on = flag == 1] {
            UpdatingFromDevice u(updatingFromDevice);
            powerFlag.take(on);
        });
    NoteAnswer(end);
}

void WirelessDevice::SetReportLength(bool shortReports)
{
    reportLength = shortReports ? shortReportLength : longReportLength;
}

bool WirelessDevice::UsesShortReports(std::uint32_t)
{
    return false;
}

void WirelessDevice::SetName(juce::String newName)
{
    if (! updatingFromDevice)
        SetText(newName, 3);
}

void WirelessDevice::SetDeviceTime(std::uint32_t seconds)
{
    if (updatingFromDevice)
        return;
    const std::uint8_t bytes[4] = { (std::uint8_t) seconds, (std::uint8_t) (seconds >> 8),
                                    (std::uint8_t) (seconds >> 16), (std::uint8_t) (seconds >> 24) };
    SetValue(1, bytes, 4, 0);
}

void WirelessDevice::SetPowerFlag(bool on)
{
    if (updatingFromDevice || kind == NoWirelessDevice)
        return;
    const int id = targetId;
    if (WritesOnWorker())
    {
        if (! MaySend())
            return;
        QueueWrite([this, id, on] {
            if (targetId == id)
                WritePowerFlag(id, on);
        });
        return;
    }
    WritePowerFlag(id, on);
}

void WirelessDevice::WritePowerFlag(int id, bool on)
{
    if (! isMakerHidDevice(hidDevices, id))
        return;
    std::unique_lock<HidRequestLock> l(hidDevices.RequestLock(id), std::defer_lock);
    if (! LockRequests(l))
    {
        if (pollingEnded && juce::MessageManager::existsAndIsCurrentThread())
        {
            WriteLast(id, [&hid = hidDevices, id, on] {
                auto end = wireless::ExchangeEnd::notSent;
                writeWirelessCommandLocked(on ? 89 : 78, 1, id, hid, end);
            });
            return;
        }
        if (! wireless::StopScope::stopped() && MaySend())
            QueueWrite([this, id, on] {
                if (targetId == id)
                    WritePowerFlag(id, on);
            });
        return;
    }
    const std::uint8_t command = on ? 89 : 78;
    auto open = std::make_shared<HidDevices::ScopedOpen>(hidDevices, id);
    auto end = wireless::ExchangeEnd::notSent;
    if (! writeWirelessCommandLocked(command, 1, id, hidDevices, end))
    {
        NoteAnswer(end);
        return;
    }
    writeWentOut = true;
    if (! wirelessCommandIsAnswered(command))
        return;
    std::uint8_t answer[wireless::reportOneLength] = {};
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        // The window waits for no answer: a going model's concerns nobody, and a living one's
        // is waited for on the worker, which the writes after it follow, unless it came already.
        if (pollingEnded)
            return;
        if (takeWaitingAnswer(command, answer, wireless::reportOneLength, id, hidDevices))
        {
            NoteAnswer(wireless::ExchangeEnd::answered);
            return;
        }
        AwaitOnWorker(std::move(l), [this, command, id, open] {
            std::uint8_t answer[wireless::reportOneLength] = {};
            auto ended = wireless::ExchangeEnd::notSent;
            awaitWirelessCommandLocked(command, id, reportOneTimeoutMs, hidDevices, answer, *clock, ended);
            return ended;
        });
        return;
    }
    awaitWirelessCommandLocked(command, id, reportOneTimeoutMs, hidDevices, answer, *clock, end);
    NoteAnswer(end);
}

bool WirelessDevice::SetValue(std::uint8_t command, const std::uint8_t* data, unsigned length,
                              std::uint8_t subCommand)
{
    const std::uint8_t n = reportLength;
    if (kind == NoWirelessDevice || length > (unsigned) n - 2)
        return false;
    std::array<std::uint8_t, longReportLength> request {};
    request[0] = command;
    request[1] = subCommand;
    if (length > 0)
        std::memcpy(request.data() + 2, data, length);

    const int id = targetId;
    const auto onWorker = [&] {
        if (pollingEnded)
            return false;
        QueueWrite([this, id, request, length] {
            if (targetId == id)
                SetValue(request[0], request.data() + 2, length, request[1]);
        });
        return true;
    };
    if (WritesOnWorker())
        return MaySend() && onWorker();
    std::unique_lock<HidRequestLock> l(hidDevices.RequestLock(id), std::defer_lock);
    if (! LockRequests(l))
    {
        // A going model's write (its destructor's, or one left queued) waits for no request
        // under way: the transport's writer sends it after that, unanswered.
        if (pollingEnded && juce::MessageManager::existsAndIsCurrentThread())
        {
            WriteLast(id, [&hid = hidDevices, id, request, n] {
                discardPendingInput(hid, id);
                hid.Send(id, 9, request.data(), n);
            });
            return true;
        }
        return ! wireless::StopScope::stopped() && MaySend() && onWorker();
    }
    if (! MaySend())
        return false;
    discardPendingInput(hidDevices, id);
    if (! hidDevices.Send(id, 9, request.data(), n))
    {
        NoteAnswer(endOfSend(hidDevices, id));
        return false;
    }
    writeWentOut = true;
    std::memset(answerBuffer.data(), 0, n);
    // A going model's write (its destructor's, or one left queued) waits for no answer on the
    // message thread: nobody is left to note it.
    if (pollingEnded && juce::MessageManager::existsAndIsCurrentThread())
        return true;
    const bool onMessageThread = AnswersAwaitedOnWorker();
    const bool answeredAlready = onMessageThread && takeWaitingAnswer(command, answerBuffer.data(), n, id, hidDevices);
    if (onMessageThread && ! answeredAlready)
    {
        // The window does not wait for the echo: the worker does, holding the device for it, and
        // the writes that follow go out after it. The property keeps the page's value either way.
        AwaitOnWorker(std::move(l), [this, command, n, id] {
            const bool echoed = waitForHidAnswer(command, answerBuffer.data(), n, id, hidDevices, setTimeoutMs, *clock);
            return endOfWait(echoed, hidDevices, id);
        });
        return true;
    }
    const bool echoed = answeredAlready
                        || waitForHidAnswer(command, answerBuffer.data(), n, id, hidDevices, setTimeoutMs, *clock);
    NoteAnswer(endOfWait(echoed, hidDevices, id));
    return echoed && answerBuffer[1] == wireless::accepted;
}

bool WirelessDevice::GetValue(std::uint8_t command, std::uint8_t* out, std::uint8_t length, std::uint8_t argument)
{
    const std::uint8_t n = reportLength;
    if (kind == NoWirelessDevice)
        return false;
    std::array<std::uint8_t, longReportLength> request {};
    request[0] = command;
    request[1] = 1;
    request[2] = argument;

    const int id = targetId;
    const auto l = wireless::lockRequests(hidDevices, id);
    if (! l.owns_lock() || ! MaySend())
        return false;
    discardPendingInput(hidDevices, id);
    if (! hidDevices.Send(id, 9, request.data(), n))
    {
        NoteAnswer(endOfSend(hidDevices, id));
        return false;
    }
    std::memset(answerBuffer.data(), 0, n);
    std::size_t received = 0;
    const bool echoed
        = waitForHidAnswer(command, answerBuffer.data(), n, id, hidDevices, getTimeoutMs, *clock, &received);
    NoteAnswer(endOfWait(echoed, hidDevices, id));
    const auto bytes = std::min<unsigned>(length, (unsigned) n - 2);
    // An answer too short to hold the data asked for is a failed read, not zeros.
    if (! echoed || answerBuffer[1] != wireless::accepted || received < 2 + (std::size_t) bytes)
        return false;
    std::memcpy(out, answerBuffer.data() + 2, bytes);
    return true;
}

bool WirelessDevice::SetText(const juce::String& text, std::uint8_t command)
{
    const auto* utf8 = text.toRawUTF8();
    const auto bytes = std::strlen(utf8);
    if (bytes > nameLength - 1)
        return false;
    std::uint8_t buffer[nameLength] = {};
    std::memcpy(buffer, utf8, bytes);
    return SetValue(command, buffer, nameLength, 0);
}

bool WirelessDevice::GetText(juce::String& text, std::uint8_t command)
{
    std::uint8_t buffer[nameLength] = {};
    if (! GetValue(command, buffer, nameLength, 0))
        return false;
    buffer[nameLength - 1] = 0;
    juce::String read;
    for (int i = 0; i < nameLength && buffer[i] != 0; ++i)
    {
        if (buffer[i] >= 128)
        {
            read.clear();
            break;
        }
        // A name is shown on one line: a control character or line break reads as a space.
        read += buffer[i] < 0x20 || buffer[i] == 0x7f ? (juce::juce_wchar) ' ' : (juce::juce_wchar) buffer[i];
    }
    text = read;
    return true;
}

bool WirelessDevice::QueryState(bool& low, HidDevices& hid, int id, platform::Clock& clock)
{
    const auto info = hid.GetDeviceInfo(id);
    if (! info.has_value())
        return true;
    if (info->vendorId != QuorVendorId || KindOfProduct(info->productId) == NoWirelessDevice
        || info->productId == 105 || info->productId == 106)
    {
        low = false;
        return true;
    }

    HidDevices::ScopedOpen open(hid, id);
    std::uint8_t request[longReportLength] = { 0, 1 };
    std::uint8_t answer[longReportLength] = {};
    std::size_t received = 0;
    const auto l = wireless::lockRequests(hid, id);
    if (! l.owns_lock())
        return false;
    discardPendingInput(hid, id);
    if (! hid.Send(id, 9, request, sizeof request)
        || ! waitForHidAnswer(0, answer, sizeof answer, id, hid, getTimeoutMs, clock, &received)
        || answer[1] != wireless::accepted || received < 3)
        return false;
    low = answer[2] < 5;
    return true;
}

bool readWirelessPowerFlag(int id, std::uint8_t& flag, HidDevices& hid, platform::Clock& clock,
                           wireless::ExchangeEnd* end)
{
    if (end != nullptr)
        *end = wireless::ExchangeEnd::notSent;
    if (! isMakerHidDevice(hid, id))
        return false;
    HidDevices::ScopedOpen open(hid, id);
    std::uint8_t answer[wireless::reportOneLength] = {};
    if (! sendWirelessCommand(66, id, WirelessDevice::reportOneTimeoutMs, hid, answer, clock, end))
        return false;
    flag = answer[2];
    return true;
}

void setWirelessPowerFlag(int id, HidDevices& hid, bool set, bool secondFlag, platform::Clock& clock,
                          wireless::ExchangeEnd* end)
{
    if (end != nullptr)
        *end = wireless::ExchangeEnd::notSent;
    if (! isMakerHidDevice(hid, id))
        return;
    HidDevices::ScopedOpen open(hid, id);
    std::uint8_t answer[wireless::reportOneLength] = {};
    sendWirelessCommandWithArgument(set ? 89 : 78, secondFlag ? 0 : 1, id, WirelessDevice::reportOneTimeoutMs, hid,
                                    answer, clock, end);
}
