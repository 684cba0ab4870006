// The recorder back-up's copy of a recorder volume (a few hundred MB of recordings in nested
// folders, with hidden files, on a temporary folder) beside `cp -a` of the same tree, and the
// processor time a button test takes while it waits for a press.
//
//   bench_recorder_jobs [megabytes] [rounds]
//
// Copy and `cp -a` take turns at going first, round by round, into fresh folders, and the median
// of the rounds' ratios counts, so that a loaded machine does not favour either; every copy is checked
// with `diff -r` before a figure is printed. Targets: the copy takes at most 1.2x the processor
// time of `cp -a`; a button test waiting for a press takes at most 5 % of one core. Exit code 2
// means a target was missed.
#include "Benches.h"
#include "devices/jobs/LumoChecker.h"
#include "platform/FakeHidBackend.h"
#include "platform/FolderCopy.h"
#include "support/SimulatedWirelessDevice.h"
#include "transport/QuorVendorId.h"

#include "BenchTiming.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

namespace bench_recorder_jobs {

namespace fs = std::filesystem;

namespace {

// Recordings in session folders, a few small files beside them, and the hidden files a volume
// carries.
std::uint64_t makeVolume(const fs::path& root, int megabytes)
{
    std::mt19937 random(7);
    std::vector<char> take(1 << 20);
    for (auto& c : take)
        c = (char) random();
    std::uint64_t bytes = 0;
    const int takes = std::max(1, megabytes / 5);
    for (int t = 0; t < takes; ++t)
    {
        const auto folder = root / "RECORD" / ("SESSION" + std::to_string(t / 6 + 1)) / ("TAKE" + std::to_string(t % 6));
        fs::create_directories(folder);
        std::ofstream out(folder / ("TX1_" + std::to_string(t) + ".UQZ"), std::ios::binary);
        for (int mb = 0; mb < 5; ++mb)
        {
            take[0] = (char) t; // no two takes alike
            take[1] = (char) mb;
            out.write(take.data(), (std::streamsize) take.size());
            bytes += take.size();
        }
        std::ofstream(folder / ".take.idx") << "take " << t << "\n";
        std::ofstream(folder / "markers.txt") << "00:00:01\n";
    }
    fs::create_directories(root / ".Trashes" / "501");
    std::ofstream(root / ".Trashes" / "501" / "deleted.UQZ", std::ios::binary).write(take.data(), 4096);
    fs::create_directories(root / ".fseventsd");
    std::ofstream(root / "SYSTEM.CFG") << "gain=6\n";
    return bytes;
}

bool sameTrees(const fs::path& a, const fs::path& b)
{
    const auto command = "/usr/bin/diff -r '" + a.string() + "' '" + b.string() + "' > /dev/null";
    return std::system(command.c_str()) == 0;
}

// The processor share of a button test waiting for a press, over `seconds`.
double buttonTestShare(double seconds, bool& pressed)
{
    platform::FakeHidBackend backend;
    HidDevices devices { backend, false };
    tessiv::test::SimulatedWirelessDevice::Identity identity { QuorVendorId };
    identity.productId = 88;
    identity.serialNumber = "BENCH-RX";
    identity.uniqueId = "bench-rx";
    tessiv::test::SimulatedWirelessDevice sim { backend, identity, nullptr, true };
    devices.Scan();
    const int id = hidDeviceId(QuorVendorId, 88, "BENCH-RX");

    juce::TimeSliceThread thread { "Tessiv Background" };
    thread.startThread();
    LumoChecker checker { devices, thread };
    std::optional<LumoChecker::State> finished;
    checker.finished.connect([&](LumoChecker::State s) { finished = s; });
    checker.deviceId.set(id);
    checker.Start(LumoChecker::ButtonTest, LumoChecker::FirstButton);

    auto* mm = juce::MessageManager::getInstance();
    for (int i = 0; i < 200 && ! sim.bridgeOn(); ++i)
        mm->runDispatchLoopUntil(5);
    const auto share = bench::timeInProcess([&] {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        return true;
    });

    sim.pressButtons(0);
    for (int i = 0; i < 200 && ! finished; ++i)
    {
        sim.pressButtons(0x04);
        mm->runDispatchLoopUntil(5);
    }
    pressed = finished == LumoChecker::Completed;
    thread.stopThread(2000);
    return share.ok() ? share.cpu / share.wall : -1;
}

} // namespace

int run(int argc, char** argv)
{
    const int megabytes = argc > 1 ? std::max(5, std::atoi(argv[1])) : 300;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    juce::MessageManager::getInstance();

    const char* tmp = std::getenv("TMPDIR");
    auto base = fs::path(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") / "tessiv-backup-bench-XXXXXX";
    std::string pattern = base.string();
    if (::mkdtemp(pattern.data()) == nullptr)
    {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path root(pattern);
    const auto volume = root / "NO NAME";
    const auto bytes = makeVolume(volume, megabytes);
    std::printf("volume: %.0f MB of recordings in nested folders\n", bytes / 1e6);

    std::vector<bench::Timing> ours, peer;
    bool equal = true;
    for (int r = 0; r < rounds; ++r)
    {
        const auto a = root / ("ours" + std::to_string(r)), b = root / ("cp" + std::to_string(r));
        fs::create_directory(a);
        const auto oursCopy = [&] {
            ours.push_back(bench::timeInProcess([&] { return platform::copyFolderTree(volume.string(), a.string()).ok; }));
        };
        const auto peerCopy = [&] {
            peer.push_back(bench::timeCommand("/bin/cp -a '" + volume.string() + "/.' '" + b.string() + "'"));
        };
        if (r % 2 == 0)
            oursCopy(), peerCopy();
        else
            peerCopy(), oursCopy();
        equal = equal && sameTrees(volume, a) && sameTrees(volume, b);
        fs::remove_all(a);
        fs::remove_all(b);
    }
    fs::remove_all(root);
    if (! equal)
    {
        std::printf("the copy differs from the volume: no figures\n");
        return 1;
    }
    // Processor time; the median of the rounds' ratios.
    bench::Rounds copies;
    for (std::size_t i = 0; i < ours.size(); ++i)
    {
        copies.ok = copies.ok && ours[i].ok() && peer[i].ok();
        copies.ours.push_back(ours[i].cpu);
        copies.peer.push_back(peer[i].cpu);
    }
    bench::Outcome outcome;
    outcome.judge("back-up copy vs cp -a (cpu)", copies, 1.2);

    bool pressed = false;
    const double share = buttonTestShare(3.0, pressed);
    if (! pressed || share < 0)
        outcome.fail("the button test saw the press");
    else
        outcome.atMost("button test waiting for a press", "share of one core", share * 100, 5.0, "%", 2);
    return outcome.exitCode();
}

const bench::Registration registration("recorder_jobs", run);

} // namespace bench_recorder_jobs
