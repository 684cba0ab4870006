// Devices that take no writes, in the whole application on the HID fake (its window, session,
// scan and pages as it runs them), beside the same work with devices that take them (the floor).
// The fake holds each output report of a stuck device 5 s and then fails it, as the kernel fails
// a write to a device that NAKs its OUT endpoint.
//
// - A console: made the current device as its tile makes it (its first sync starts), then the
//   pads page's bank written into the console tree twenty times a second for 6 s, as the page's
//   bank buttons write it.
// - A USB microphone (the camera microphone): plugged in (the session's arrival and the model's
//   first reads), made current, then its pad switched twenty times a second for 6 s, as its
//   page's button switches it.
//   For both, a 5 ms timer on the message thread records the longest gap between two of its
//   calls. Target: the median of three interleaved rounds' longest stall at most 100 ms (the
//   floor is printed beside it).
// - The quit with a synchronised console whose writes are then held (a change of its tree on its
//   way) and a setting not yet saved: from the quit to
//   the window gone, the settings saved and the single-instance lock free, and to the end of the
//   application object (the process's end on the fake backend). Target: both medians at most
//   1000 ms.
// Exit code 2 when a target is missed, 1 when a run failed (a device got no entry, a setting was
// not saved).
//
//   bench_stuck_writes
#include "Benches.h"
#include "BenchTiming.h"
#include "MessageThreadGaps.h"

#include "app/TessivApplication.h"
#include "app/TessivEngine.h"
#include "library/ApplicationSettings.h"
#include "platform/InterProcessLock.h"
#include "session/TessivSession.h"
#include "transport/QuorVendorId.h"

#include "support/EngineMachine.h"
#include "support/SimulatedConsole.h"
#include "support/SimulatedUsbMicrophone.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bench_stuck_writes {

namespace {

using Steady = std::chrono::steady_clock;
constexpr int heldMs = 5000;
constexpr int gestureMs = 6000;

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

double msSince(Steady::time_point t)
{
    return std::chrono::duration<double, std::milli>(Steady::now() - t).count();
}

// The application on the test machine's fakes, its settings in a folder of its own.
struct Application
{
    tessiv::test::EngineMachine machine;
    juce::TemporaryFile settingsFolder;
    std::shared_ptr<platform::FakeInterProcessLocks> locks;
    std::unique_ptr<TessivApplication> app;

    bool start()
    {
        settingsFolder.getFile().createDirectory();
        auto platform = machine.appPlatform(settingsFolder.getFile());
        locks = std::dynamic_pointer_cast<platform::FakeInterProcessLocks>(platform.locks);
        app = std::make_unique<TessivApplication>(std::move(platform));
        app->initialise({});
        return ! app->startupError.has_value() && app->getEngine() != nullptr && locks != nullptr;
    }

    ~Application()
    {
        if (app != nullptr)
            app->shutdown();
        app.reset();
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }

    TessivEngine& engine() { return *app->getEngine(); }

    BaseSessionInfo::UID uidOf(const std::string& serial)
    {
        for (auto& entry : engine().session->devices)
            if (entry.info.connected.get() && entry.info.serialNumber == juce::String(serial))
                return entry.info.uid;
        return BaseSessionInfo::noDevice;
    }

    // Waits for the device's entry (the scan runs every 250 ms) and makes it current.
    bool choose(const std::string& serial)
    {
        BaseSessionInfo::UID uid;
        if (! pumpUntil([&] { return (uid = uidOf(serial)) != BaseSessionInfo::noDevice; }, 20000))
            return false;
        engine().currentDevice.set(uid);
        return true;
    }
};

// One round with a console: its longest stall, negative when it got no entry.
double consoleRound(Application& a, bool stuck, int round)
{
    const std::string serial = (stuck ? "STUCK-" : "FREE-") + std::to_string(round);
    tessiv::test::SimulatedConsole console(*a.machine.hid, { QuorVendorId, 48, serial, "bench-" + serial });
    if (stuck)
        console.device->holdWrites(heldMs);
    bench::GapMeter meter;
    if (! a.choose(serial))
        return -1;
    const auto start = Steady::now();
    int bank = 0;
    auto next = start;
    pumpUntil([&] {
        if (Steady::now() >= next)
        {
            auto& tree = a.engine().session->syncClient->tree;
            if (tree.isValid())
                tree.getOrCreateChildWithName("GUI", nullptr).setProperty("selectedBank", ++bank % 8, nullptr);
            next += std::chrono::milliseconds(50);
        }
        return msSince(start) >= gestureMs;
    });
    const auto longest = meter.longestMs();
    a.engine().currentDevice.set(BaseSessionInfo::noDevice);
    console.device->releaseWrites();
    return longest;
}

// One round with a camera microphone: its longest stall, negative when it got no entry.
double microphoneRound(Application& a, bool stuck, int round)
{
    const std::string serial = (stuck ? "STUCK-MIC-" : "FREE-MIC-") + std::to_string(round);
    bench::GapMeter meter;
    const auto start = Steady::now();
    tessiv::test::SimulatedUsbMicrophone mic(*a.machine.hid, { QuorVendorId, 28, serial, "bench-" + serial, 99 });
    for (std::uint8_t command = 0; command < 32; ++command)
        mic.setSetting(command, 0);
    if (stuck)
        mic.device->holdWrites(heldMs);
    if (! a.choose(serial))
        return -1;
    const auto uid = a.engine().currentDevice.get();
    auto next = Steady::now();
    pumpUntil([&] {
        if (Steady::now() >= next)
        {
            auto& pad = a.engine().session->FindDevice(uid).info.optrelInfo.modelFlag1;
            pad.set(! pad.get());
            next += std::chrono::milliseconds(50);
        }
        return msSince(start) >= gestureMs;
    });
    const auto longest = meter.longestMs();
    a.engine().currentDevice.set(BaseSessionInfo::noDevice);
    mic.device->releaseWrites();
    return longest;
}

struct QuitTimes
{
    double lockFree = -1, ended = -1;
};

// One quit with a synchronised console, held or not, and a setting not yet saved.
QuitTimes quitRound(bool stuck, int round)
{
    QuitTimes times;
    auto a = std::make_unique<Application>();
    const std::string serial = "QUIT-" + std::to_string(round);
    tessiv::test::SimulatedConsole console(*a->machine.hid, { QuorVendorId, 48, serial, "bench-" + serial });
    if (! a->start() || ! a->choose(serial))
        return times;
    auto& client = *a->engine().session->syncClient;
    // Synchronised, and the defaults the application writes where the console's state is silent
    // sent: the quit finds the link with the last change alone to send.
    const auto drained = [&] {
        const auto current = client.getCurrentConnection();
        return client.synced && current.has_value() && ! client.getConnections()[*current]->hasUnsentOutput();
    };
    if (! pumpUntil(drained))
        return times;
    if (stuck)
        console.device->holdWrites(heldMs);
    client.tree.getOrCreateChildWithName("GUI", nullptr).setProperty("selectedBank", 3, nullptr);
    const juce::String folder = "/media/quit-" + juce::String(round);
    a->app->getSettings()->localContentsPath.set(folder);
    pumpUntil([&] { return ! stuck || console.device->writesHeldNow() == 1; }, 5000);
    const auto settingsFile = a->settingsFolder.getFile().getChildFile("Tessiv.settings");

    const auto start = Steady::now();
    bool saved = false;
    auto c = a->app->deleting.connect([&](const char* what) {
        if (juce::String(what) != "engine")
            return;
        times.lockFree = a->locks->held.count("Tessiv") == 0 ? msSince(start) : -1;
        saved = settingsFile.loadFileAsString().contains(folder);
    });
    a->app->shutdown();
    c.disconnect();
    a->app.reset();
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    times.ended = msSince(start);
    if (! saved)
        times.lockFree = -1;
    console.device->releaseWrites();
    a.reset();
    return times;
}

int runStalls(bench::Outcome& outcome, const char* what, double (*round)(Application&, bool, int))
{
    Application a;
    if (! a.start())
    {
        std::fprintf(stderr, "the application did not start\n");
        return 1;
    }
    std::vector<double> stalls, floors;
    for (int r = 0; r < 3; ++r)
    {
        // The two sides take turns at going first.
        const bool stuckFirst = r % 2 == 0;
        const auto first = round(a, stuckFirst, r);
        const auto second = round(a, ! stuckFirst, r);
        const auto s = stuckFirst ? first : second, f = stuckFirst ? second : first;
        if (s < 0 || f < 0)
        {
            std::fprintf(stderr, "round %d: the %s got no entry\n", r, what);
            return 1;
        }
        stalls.push_back(s);
        floors.push_back(f);
        std::printf("round %d: longest stall %.1f ms while the %s takes no writes, %.1f ms while it takes them\n", r,
                    s, what, f);
    }
    const auto line = std::string("longest stall, ") + what + " taking no writes";
    return outcome.medianAtMost(line.c_str(), stalls, floors, 100.0, "ms") ? 0 : 2;
}

int runQuit(bench::Outcome& outcome)
{
    std::vector<double> free, stuck, endsFree, endsStuck;
    for (int r = 0; r < 3; ++r)
    {
        const bool stuckFirst = r % 2 == 0;
        const auto first = quitRound(stuckFirst, r);
        const auto second = quitRound(! stuckFirst, r);
        const auto& s = stuckFirst ? first : second;
        const auto& f = stuckFirst ? second : first;
        if (s.lockFree < 0 || f.lockFree < 0)
        {
            std::fprintf(stderr, "round %d: a quit did not save the settings or let the lock go before the engine\n", r);
            return 1;
        }
        stuck.push_back(s.lockFree);
        free.push_back(f.lockFree);
        endsStuck.push_back(s.ended);
        endsFree.push_back(f.ended);
        std::printf("round %d: quit to the lock free %.1f ms (console held) / %.1f ms (taking writes); to the end "
                    "%.1f ms / %.1f ms\n",
                    r, s.lockFree, f.lockFree, s.ended, f.ended);
    }
    const bool lockMet = outcome.medianAtMost("quit to the lock free, console held", stuck, free, 1000.0, "ms");
    const bool endMet = outcome.medianAtMost("quit to the end, console held", endsStuck, endsFree, 1000.0, "ms");
    return lockMet && endMet ? 0 : 2;
}

} // namespace

int run(int, char**)
{
    juce::ScopedJuceInitialiser_GUI juce;
    int worst = 0;
    bench::Outcome outcome;
    for (int code : { runStalls(outcome, "console", consoleRound), runStalls(outcome, "USB microphone", microphoneRound),
                      runQuit(outcome) })
        worst = code == 1 || worst == 1 ? 1 : std::max(worst, code);
    return worst;
}

const bench::Registration registration("stuck_writes", run);

} // namespace bench_stuck_writes
