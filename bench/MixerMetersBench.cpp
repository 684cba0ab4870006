// The video console's audio mixer page with its meters running: nine strips and the master
// meter, fed by the page's own 33 ms tick from the console's meters client, beside ten bare
// MeterComponents of the same sizes and settings fed the same levels straight from the same
// store.
//
//   bench_mixer_meters [seconds] [rounds] [packets per second]
//   (default 10 s of the console's meters a side, 5 rounds, 30 packets a second)
//
// The levels are the simulated console's own "/meters/values" blobs (its encoder, at its rate,
// a new level in every packet), read into the client as the connection's receiving thread would,
// outside the timing. Each tick is timed on the message thread: the setters, then painting what
// they asked to repaint (each meter's repaints are caught and painted into an image, as a window
// would paint them). The sides take turns; the median of the rounds' ratios counts. Each round
// checks that both sides' meters show the same levels after every tick. Target: at most 1.5x
// the bare meters' time; exit code 2 when missed, 1 when a check fails.
#include "Benches.h"
#include "BenchTiming.h"
#include "session/CommsTargeteable.h"
#include "ui/kit/TextTable.h"
#include "ui/videoconsole/CambrelDialogues.h"
#include "ui/videoconsole/audio/MixerPanel.h"
#include "videoconsole/remote/CambrelOscMetersClient.h"

#include "support/RepaintRecorder.h"
#include "support/SessionRig.h"
#include "support/SimulatedVideoConsole.h"

#include <time.h>

#include <cmath>
#include <cstdio>
#include <random>

namespace bench_mixer_meters {

namespace {

double threadSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

constexpr BaseSessionInfo::UID desk { BaseSessionInfo::Cambrel, 0x7F000001u };
constexpr int numStrips = 9;
constexpr int types[numStrips] = { 0, 3, 4, 5, 6, 9, 19, 20, 21 };
constexpr int tickMs = 33;

struct ConsoleMeters : CommsTargeteable, CambrelOscMetersClient
{
    explicit ConsoleMeters(HidDevices& hid) : CommsTargeteable(hid) {}
};

// A meter whose repaints are caught and painted into an image of its own.
struct Painted
{
    Painted(MeterComponent& m) : meter(m), image(juce::Image::ARGB, juce::jmax(1, m.getWidth()), juce::jmax(1, m.getHeight()), true)
    {
        recorder = new tessiv::test::RepaintRecorder();
        meter.setCachedComponentImage(recorder);
    }
    void paint() { recorder->paintInto(image, meter); }

    MeterComponent& meter;
    tessiv::test::RepaintRecorder* recorder;
    juce::Image image;
};

struct Page
{
    Page()
    {
        auto& entry = session->devices[0];
        entry.info.uid = desk;
        entry.info.connected.set(true);
        auto m = std::make_unique<ConsoleMeters>(hid);
        meters = m.get();
        entry.model = std::move(m);
        auto& console = findCambrelInfo(session->devices, desk);
        for (int place = 0; place < numStrips; ++place)
        {
            console.audioSources[(size_t) types[place]].position.set(place);
            console.audioSources[(size_t) types[place]].enable.set(true);
        }
        page = std::make_unique<MixerPanel>(*session, device, dialogues);
        page->setSize(1145, 518);
        page->setVisible(true);
        page->shown.set(true);
        page->stopTimer(); // the bench ticks it
        for (int t : types)
            painted.emplace_back(page->strips[(size_t) t]->meter);
        painted.emplace_back(*page->masterMeter);
    }

    tessiv::test::SessionRig rig;
    platform::FakeHidBackend backend;
    HidDevices hid { backend, false };
    std::unique_ptr<TessivSession> session = rig.make(hid);
    ConsoleMeters* meters = nullptr;
    Property_Base<BaseSessionInfo::UID> device { desk };
    CambrelDialogues dialogues;
    std::unique_ptr<MixerPanel> page;
    std::vector<Painted> painted;
};

// Ten meters as the page sets them up, fed by hand.
struct Bare
{
    Bare(Page& page) : store(*page.meters)
    {
        for (int k = 0; k < numStrips; ++k)
        {
            auto& model = page.page->strips[(size_t) types[k]]->meter;
            auto m = std::make_unique<MeterComponent>(MeterComponent::Vertical);
            m->stereo.set(model.stereo.get());
            m->stereoGap.set(2);
            m->decibelRange.set({ -60.0f, 6.0f });
            m->monoShowsLouder.set(true);
            m->colours.set(model.colours.get());
            m->setSize(model.getWidth(), model.getHeight());
            meters.push_back(std::move(m));
        }
        auto master = std::make_unique<MeterComponent>(MeterComponent::Horizontal);
        auto& model = *page.page->masterMeter;
        master->stereo.set(true);
        master->stereoGap.set(4);
        master->decibelRange.set({ -60.0f, 6.0f });
        master->colours.set(model.colours.get());
        master->setSize(model.getWidth(), model.getHeight());
        meters.push_back(std::move(master));
        for (auto& m : meters)
        {
            m->setVisible(true); // an invisible component asks for no repaint
            painted.emplace_back(*m);
        }
    }

    void tick()
    {
        for (int k = 0; k < numStrips; ++k)
        {
            auto& e = store.sources[0][(size_t) types[k]];
            meters[(size_t) k]->SetLevels({ e.levelLeft.load(), e.levelRight.load() });
            meters[(size_t) k]->SetPeakLevels({ e.peakLeft.load(), e.peakRight.load() });
        }
        auto& m = store.master;
        meters.back()->SetLevels({ m.levelLeft.load(), m.levelRight.load() });
        meters.back()->SetPeakLevels({ m.peakLeft.load(), m.peakRight.load() });
    }

    ConsoleMeters& store;
    std::vector<std::unique_ptr<MeterComponent>> meters;
    std::vector<Painted> painted;
};

// One side's turn: `seconds` of the console's meters, ticked every 33 ms; the message thread's
// seconds, or negative when the two boards disagree.
template <typename Tick>
double turn(Page& page, std::vector<Painted>& painted, Tick&& tick, int seconds, int perSecond, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> level(0.001f, 1.0f);
    std::uint64_t mask = 0;
    for (int t : types)
        mask |= std::uint64_t(1) << t;
    double spent = 0;
    const int ticks = seconds * 1000 / tickMs;
    int packetsSent = 0;
    for (int k = 1; k <= ticks; ++k)
    {
        // The packets the console sent since the last tick, read as they arrive.
        const int due = (int) ((std::int64_t) k * tickMs * perSecond / 1000);
        for (; packetsSent < due; ++packetsSent)
        {
            const auto blob = tessiv::test::SimulatedVideoConsole::metersBlob(0, mask, 0, level(random));
            page.meters->ReadValues(blob.data(), blob.size());
        }
        const double start = threadSeconds();
        tick();
        for (auto& p : painted)
            p.paint();
        spent += threadSeconds() - start;
    }
    return spent;
}

// Both boards show the same levels, to two pixels (a meter keeps a level that moved less than a
// pixel, so the last step of two histories can differ by that much).
bool sameLevels(Page& page, Bare& bare)
{
    for (size_t k = 0; k < page.painted.size(); ++k)
        for (int c = 0; c < 2; ++c)
            if (std::abs(page.painted[k].meter.levels[(size_t) c] - bare.meters[k]->levels[(size_t) c]) > 0.01f
                || std::abs(page.painted[k].meter.peaks[(size_t) c] - bare.meters[k]->peaks[(size_t) c]) > 0.01f)
                return false;
    return true;
}

} // namespace

int run(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const int perSecond = argc > 3 ? std::max(1, std::atoi(argv[3])) : 30;
    juce::ScopedJuceInitialiser_GUI gui;
    installTextTable();
    bench::Outcome outcome;

    Page page;
    Bare bare(page);
    // One untimed second of each first: the first calls resolve symbols and fill caches.
    turn(page, page.painted, [&] { page.page->timerCallback(); }, 1, perSecond, 99);
    turn(page, bare.painted, [&] { bare.tick(); }, 1, perSecond, 99);
    bool agreed = true;
    unsigned seed = 1;
    const auto r = bench::interleave(
        rounds,
        [&] {
            const double s = turn(page, page.painted, [&] { page.page->timerCallback(); }, seconds, perSecond, seed);
            bare.tick();
            agreed = agreed && sameLevels(page, bare);
            return agreed ? s : -1.0;
        },
        [&] {
            const double s = turn(page, bare.painted, [&] { bare.tick(); }, seconds, perSecond, seed++);
            page.page->timerCallback();
            agreed = agreed && sameLevels(page, bare);
            return agreed ? s : -1.0;
        });
    if (! agreed)
        outcome.fail("the page's meters and the bare meters show the same levels");
    std::printf("nine strips and the master meter fed by the mixer page's tick for %d s of meters at %d packets/s, "
                "beside ten bare meters fed the same levels\n",
                seconds, perSecond);
    outcome.judge("mixer page vs bare meters", r, 1.5, 1e3, "ms");
    return outcome.exitCode();
}

const bench::Registration registration("mixer_meters", run);

} // namespace bench_mixer_meters
