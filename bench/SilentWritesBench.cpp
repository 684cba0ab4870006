// The longest time the message thread is held by a page's writes to a wireless receiver that
// answers its reads but none of its writes, beside the same writes to a receiver that answers
// them (the floor). The application's side is the session on the HID fake, as the application
// builds it, with the machine's clock for the device's waits, and the tests' simulated receiver:
// once it is in, each round switches its power flag off (a report-1 command whose answer is
// awaited up to 2 s) and renames it (a report-9 set, awaited up to 250 ms), as the page's power
// button and name field do, on the message thread. A 5 ms timer there records the longest gap
// between two of its calls, from the writes until both have reached the receiver and the model
// has no request left to wait for, and for 200 ms at least.
// Target: the median of five interleaved rounds' longest stall at most 100 ms (the floor is
// printed beside it). Exit code 2 when missed, 1 when a receiver got no entry or a write never
// arrived.
//
// A second case: a receiver's model goes (its page closes) with a page's writes queued while
// another requester (a session's question, a job) holds the receiver's request lock for 500 ms,
// beside the same model going with the device free (the floor). From the writes until the
// model's last writes (the queued ones and a restricted receiver's mode) reached the receiver,
// the same timer records the longest gap. Target: the median longest stall at most 100 ms.
//
//   bench_silent_writes
#include "Benches.h"
#include "BenchTiming.h"
#include "MessageThreadGaps.h"

#include "devices/wireless/WirelessDevice.h"
#include "devices/wireless/WirelessRxDevice.h"
#include "session/Session.h"
#include "transport/HidDevices.h"
#include "transport/QuorVendorId.h"

#include "support/SessionRig.h"
#include "support/SimulatedWirelessDevice.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace bench_silent_writes {

namespace {

using Steady = std::chrono::steady_clock;

bool pumpUntil(const std::function<bool()>& done, int limitMs = 60000)
{
    const auto limit = Steady::now() + std::chrono::milliseconds(limitMs);
    while (! done())
    {
        if (Steady::now() >= limit)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    }
    return true;
}

struct Receiver
{
    Receiver(platform::FakeHidBackend& backend, const tessiv::test::SimulatedWirelessDevice::Identity& identity)
        : device(backend, identity)
    {
    }
    tessiv::test::SimulatedWirelessDevice device;
    WirelessDevice* model = nullptr;

    int count(std::uint8_t reportId, std::uint8_t command) const
    {
        int n = 0;
        for (const auto& r : device.requests())
            n += r.reportId == reportId && ! r.bytes.empty() && r.bytes[0] == command
                         && (reportId != 9 || (r.bytes.size() > 1 && r.bytes[1] != 1))
                     ? 1
                     : 0;
        return n;
    }
};

std::unique_ptr<Receiver> plug(tessiv::test::SessionRig& rig, Session& session, bool silent)
{
    tessiv::test::SimulatedWirelessDevice::Identity identity { QuorVendorId };
    identity.productId = 42;
    identity.major = 9;
    identity.serialNumber = silent ? "SILENT-WRITES" : "ANSWERING";
    identity.uniqueId = "bench-" + identity.serialNumber;
    auto r = std::make_unique<Receiver>(rig.backend, identity);
    r->device.setReportOneAnswer(54, 0);
    r->device.setReportOneAnswer(119, 0);
    if (silent)
        r->device.rewriteAnswers([](std::uint8_t reportId, const std::vector<std::uint8_t>& request,
                                    std::vector<std::uint8_t> answer) {
            const bool write = (reportId == 9 && request.size() > 1 && request[1] != 1)
                               || (reportId == 1 && ! request.empty() && request[0] == 78);
            return write ? std::vector<std::uint8_t> {} : answer;
        });
    const int id = hidDeviceId(QuorVendorId, 42, juce::String(identity.serialNumber));
    const BaseSessionInfo::UID uid((std::uint32_t) BaseSessionInfo::typeOfProductId(42), (std::uint32_t) id);
    rig.hid.Scan();
    if (! pumpUntil([&] { return session.FindDevice(uid).info.connected.get() && session.FindDevice(uid).model != nullptr; }))
        return nullptr;
    r->model = dynamic_cast<WirelessDevice*>(session.FindDevice(uid).model.get());
    if (r->model == nullptr || ! pumpUntil([&] { return ! r->model->IsRefreshPending(); }))
        return nullptr;
    return r;
}

// One round's longest stall, or a negative value when a write never arrived.
double writeAndWatch(Receiver& r, int round)
{
    auto& model = *r.model;
    // Each round starts with the receiver answering (its polls clear the mark a silent write
    // left) and its flag on, the writes of the round before done.
    if (! pumpUntil([&] { return model.IsAnswering() && ! model.HasRequestsQueued(); }))
        return -1;
    if (! model.powerFlag.get())
    {
        model.powerFlag.set(true);
        if (! pumpUntil([&] { return ! model.HasRequestsQueued() && r.count(1, 89) > 0; }))
            return -1;
    }
    const int offs = r.count(1, 78), names = r.count(9, 3);
    bench::GapMeter meter;
    const auto start = Steady::now();
    model.powerFlag.set(false);
    model.name.set("ROUND " + juce::String(round));
    if (! pumpUntil([&] { return r.count(1, 78) > offs && r.count(9, 3) > names && ! model.HasRequestsQueued(); }))
        return -1;
    // Both sides watch the loop for a while at least, so that the floor is the loop's own gap.
    pumpUntil([&] { return Steady::now() - start >= std::chrono::milliseconds(200); });
    return meter.longestMs();
}

// Another requester holding a device's request lock on a thread of its own for `holdMs`.
class HeldFor
{
public:
    HeldFor(HidRequestLock& lock, int holdMs)
    {
        std::unique_lock<std::mutex> l(m);
        thread = std::thread([this, &lock, holdMs] {
            std::lock_guard<HidRequestLock> held(lock);
            std::unique_lock<std::mutex> w(m);
            taken = true;
            changed.notify_all();
            changed.wait_for(w, std::chrono::milliseconds(holdMs), [this] { return stop; });
        });
        changed.wait(l, [this] { return taken; });
    }
    ~HeldFor()
    {
        {
            std::lock_guard<std::mutex> l(m);
            stop = true;
        }
        changed.notify_all();
        thread.join();
    }

private:
    std::mutex m;
    std::condition_variable changed;
    bool taken = false, stop = false;
    std::thread thread;
};

// One round of a restricted receiver's model going with a page's writes queued, the lock held
// by another requester or not: the longest stall, or a negative value when a write never arrived.
double goAndWatch(HidDevices& hid, tessiv::test::SimulatedWirelessDevice& device, int id, bool held, int round)
{
    auto model = std::make_unique<WirelessRxDevice>(hid, true, false);
    model->deviceIndex.set(id);
    if (! pumpUntil([&] { return ! model->IsRefreshPending() && ! model->HasRequestsQueued(); }))
        return -1;
    device.clearRequests();
    std::unique_ptr<HeldFor> question;
    if (held)
        question = std::make_unique<HeldFor>(hid.RequestLock(id), 500);
    bench::GapMeter meter;
    const auto start = Steady::now();
    // Values the device does not hold yet, so that each is written.
    const int n = 2 * round + (held ? 0 : 1);
    model->name.set("GOING " + juce::String(n));
    model->powerFlag.set(! model->powerFlag.get());
    model->deviceTime.set(1000u + (std::uint32_t) n);
    model.reset();
    const auto arrived = [&] {
        int sets = 0;
        for (const auto& r : device.requests())
            sets += r.reportId == 9 && r.bytes.size() > 1 && r.bytes[1] == 0 ? 1 : 0;
        return sets >= 3 && ! hid.HasLastWrites(id);
    };
    if (! pumpUntil(arrived, 10000))
    {
        for (const auto& r : device.requests())
            std::fprintf(stderr, "  request %d: %d %d\n", r.reportId, r.bytes.empty() ? -1 : r.bytes[0],
                         r.bytes.size() > 1 ? r.bytes[1] : -1);
        return -1;
    }
    pumpUntil([&] { return Steady::now() - start >= std::chrono::milliseconds(200); });
    return meter.longestMs();
}

// The model-goes case; 0 on target, 2 when missed, 1 when a write never arrived.
int runGoing(bench::Outcome& outcome)
{
    platform::FakeHidBackend backend;
    HidDevices hid { backend, false };
    tessiv::test::SimulatedWirelessDevice::Identity identity { QuorVendorId };
    identity.productId = 42;
    identity.major = 9;
    identity.serialNumber = "GOING";
    identity.uniqueId = "bench-going";
    tessiv::test::SimulatedWirelessDevice device(backend, identity);
    device.setReportOneAnswer(54, 0);
    device.setReportOneAnswer(119, 0);
    hid.Scan();
    const int id = hidDeviceId(QuorVendorId, 42, juce::String(identity.serialNumber));

    std::vector<double> stalls, floors;
    for (int round = 0; round < 5; ++round)
    {
        const auto s = goAndWatch(hid, device, id, true, round);
        const auto f = goAndWatch(hid, device, id, false, round);
        if (s < 0 || f < 0)
        {
            std::fprintf(stderr, "round %d: a going model's last write never arrived (%s)\n", round,
                         s < 0 ? "lock held" : "lock free");
            return 1;
        }
        stalls.push_back(s);
        floors.push_back(f);
        std::printf("round %d: longest stall %.1f ms as a model goes while another request holds the receiver, "
                    "%.1f ms while it is free\n",
                    round, s, f);
    }
    return outcome.medianAtMost("longest stall as a model goes, device held", stalls, floors, 100.0, "ms") ? 0 : 2;
}

} // namespace

int run(int, char**)
{
    juce::ScopedJuceInitialiser_GUI juce;
    tessiv::test::SessionRig rig;
    auto options = rig.options();
    options.deviceClock = &platform::systemClock();
    auto session = rig.make(options);
    auto silent = plug(rig, *session, true);
    auto answering = plug(rig, *session, false);
    if (silent == nullptr || answering == nullptr)
    {
        std::fprintf(stderr, "the %s receiver got no entry\n", silent == nullptr ? "silent" : "answering");
        return 1;
    }

    std::vector<double> silentStalls, floors;
    for (int round = 0; round < 5; ++round)
    {
        const auto s = writeAndWatch(*silent, round);
        const auto f = writeAndWatch(*answering, round);
        if (s < 0 || f < 0)
        {
            std::fprintf(stderr, "round %d: a write to the %s receiver never arrived\n", round, s < 0 ? "silent" : "answering");
            return 1;
        }
        silentStalls.push_back(s);
        floors.push_back(f);
        std::printf("round %d: longest stall %.1f ms writing to the receiver that answers no write, %.1f ms to the one that does\n",
                    round, s, f);
    }
    session.reset();
    bench::Outcome outcome;
    outcome.medianAtMost("longest stall writing to a receiver that answers none", silentStalls, floors, 100.0, "ms");
    if (runGoing(outcome) == 1)
        return 1;
    return outcome.exitCode();
}

const bench::Registration registration("silent_writes", run);

} // namespace bench_silent_writes
