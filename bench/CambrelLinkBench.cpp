// Linking and unlinking the two copies of a fully populated video console state, beside
// building the two records. Target: link plus unlink costs less than building the two records,
// with and without listeners (the median of nine interleaved rounds' ratios below 1); exit code
// 2 when missed, 1 when a check fails.
//   build:           construct a device copy and a session copy (and destroy them)
//   link + unlink:   chain() then unchain() of two populated copies
//   with listeners:  the same while every property of both copies already has a listener of
//                    its own (as pages and the remote control connect them)
//
//   bench_cambrel_link [iterations per turn]   (200 by default)
//
// How a link is held (core/sigslot/signal.hpp): a link is a silent member slot (a table and an
// object, no handle) on each property's `changed` signal. A signal without slots keeps it in
// the signal itself; a signal that has listeners keeps it in the header of its slot list,
// beside the listeners, with the number of listeners that run before it. Linking and unlinking
// then allocate nothing and read no listener: the header also keeps the group of its last slot
// and how many of its slots could match a function and object (none for lambdas), so unlinking
// does not search the list.
//
// Each link turn ends with the check that the links are made and removed (slot counts, a value
// travelling). Instruction counts are steadier than times on
// a shared machine: valgrind --tool=callgrind, then the inclusive cost of chain() and unchain()
// of CambrelInfo, and of CambrelInfo's constructor and destructor, per call.
#include "Benches.h"
#include "BenchTiming.h"
#include "videoconsole/model/CambrelInfoLinks.h"
#include "videoconsole/model/CambrelInfoMembers.h"

#include <malloc.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

namespace bench_cambrel_link {

namespace {

// Every scene, layer, media button, overlay, stream slot and source the record allows holds
// a value of its own.
void populate(CambrelInfo& r)
{
    for (int s = 0; s < CambrelInfo::numScenes; ++s)
    {
        auto& scene = r.scenes[(size_t) s];
        scene.name.set("Scene " + juce::String(s));
        scene.layout.set(s);
        for (int l = 0; l < CambrelInfo::Scene::numLayers; ++l)
        {
            auto& layer = scene.layers[(size_t) l];
            layer.layerIndex.set(l);
            layer.name.set("Layer " + juce::String(l));
            layer.source.set({ MultiLayerSource::Type::videoInput, l % 6, {} });
            auto t = layer.transform.get();
            t.rect3 = { l * 10, l * 5, 640, 360 };
            layer.transform.set(t);
        }
    }
    for (int k = 0; k < CambrelInfo::numMediaScenes; ++k)
    {
        r.mediaScenes[(size_t) k].file_path.set("/media/clip" + juce::String(k) + ".mp4");
        r.mediaScenes[(size_t) k].media_in_end.set(0.1f);
        r.overlayScenes[(size_t) k].file_path.set("/media/overlay" + juce::String(k) + ".png");
    }
    for (int k = 0; k < CambrelInfo::numStreams; ++k)
    {
        auto& st = r.streams[(size_t) k];
        st.index.set(k);
        st.name.set("Stream " + juce::String(k));
        st.server.set("rtmp://example.invalid/live");
        st.streamKey.set("key" + juce::String(k));
    }
    for (int k = 0; k < CambrelInfo::numVideoSources; ++k)
        r.videoSources[(size_t) k].name.set("Input " + juce::String(k));
    for (int k = 0; k < CambrelInfo::numAudioSources; ++k)
    {
        auto& a = r.audioSources[(size_t) k];
        a.name.set("Source " + std::to_string(k));
        a.level.set(k);
        a.eq.on.set(true);
        for (auto& send : a.mixSends)
            send.level.set(0.5f);
    }
    std::map<int, CambrelInfo::PipLayoutElement> pip;
    for (int k = 0; k < 4; ++k)
        pip[k] = { MultiLayerSource::Type::videoInput, "in" + juce::String(k) };
    r.pipLayout.set(pip);
    std::vector<CambrelInfo::WifiAccessPoint> aps;
    for (int k = 0; k < 8; ++k)
        aps.push_back({ "net" + juce::String(k), k == 0, true, 0.1f * (float) k });
    r.wifiAccessPoints.set(aps);
}

// Slots on the `changed` signals of every linked property of both copies, and the number of
// those properties.
struct CountSlots
{
    size_t slots = 0;
    size_t properties = 0;

    void enter(const char*, int) {}
    void leave() {}

    template <typename P>
    void property(P& a, P& b, const char*, const Domain<typename P::value_type>&)
    {
        slots += a.changed.slot_count() + b.changed.slot_count();
        ++properties;
    }

    template <typename L, typename... Args>
    void request(sigslot::signal_base<L, Args...>&, sigslot::signal_base<L, Args...>&, const char*)
    {
    }

    template <typename L, typename... Args>
    void notification(sigslot::signal_base<L, Args...>&, sigslot::signal_base<L, Args...>&, const char*)
    {
    }

    void resetPanelButton(CambrelInfo::PanelButton&) {}
};

CountSlots countSlots(CambrelInfo& device, CambrelInfo& session)
{
    CountSlots c;
    CambrelInfoMembers::visit(device, session, c);
    return c;
}

// Links once and checks what the loop measures: two slots more per property while linked, a
// value that travels both ways, and the slots as before after unlinking.
bool linksWork(CambrelInfo& device, CambrelInfo& session)
{
    const auto before = countSlots(device, session);
    chain(device, session);
    const auto linked = countSlots(device, session);
    auto& pad = device.audioSources[26].wirelessPad;
    pad.set(! pad.get());
    const bool forward = session.audioSources[26].wirelessPad.get() == pad.get();
    session.audioSources[26].wirelessPad.set(! pad.get());
    const bool back = session.audioSources[26].wirelessPad.get() == pad.get();
    unchain(device, session);
    return linked.slots == before.slots + 2 * before.properties && forward && back
           && countSlots(device, session).slots == before.slots;
}

// A listener that does nothing, for any value (one slot type per value type).
struct Ignore
{
    template <typename T>
    void operator()(const T&) const
    {
    }
};

// One listener on every linked property of both copies.
struct ConnectListeners
{
    ConnectionList* connections;

    void enter(const char*, int) {}
    void leave() {}

    template <typename P>
    void property(P& a, P& b, const char*, const Domain<typename P::value_type>&)
    {
        connections->push_back(a.changed.connect(Ignore {}));
        connections->push_back(b.changed.connect(Ignore {}));
    }

    template <typename L, typename... Args>
    void request(sigslot::signal_base<L, Args...>&, sigslot::signal_base<L, Args...>&, const char*)
    {
    }

    template <typename L, typename... Args>
    void notification(sigslot::signal_base<L, Args...>&, sigslot::signal_base<L, Args...>&, const char*)
    {
    }

    void resetPanelButton(CambrelInfo::PanelButton&) {}
};

// A turn of `iterations` builds of the two records, in microseconds per build.
double buildTurn(int iterations)
{
    int built = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < iterations; ++i)
    {
        auto device = std::make_unique<CambrelInfo>();
        auto session = std::make_unique<CambrelInfo>();
        benchmark::DoNotOptimize(device.get());
        benchmark::DoNotOptimize(session.get());
        built += device != nullptr && session != nullptr ? 2 : 0;
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    return built == 2 * iterations ? us / iterations : -1;
}

// A turn of `iterations` links and unlinks, in microseconds per pair, then the check that
// links are still made and removed as they should be.
double linkTurn(CambrelInfo& device, CambrelInfo& session, int iterations)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < iterations; ++i)
    {
        chain(device, session);
        unchain(device, session);
        benchmark::ClobberMemory();
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    return linksWork(device, session) ? us / iterations : -1;
}

} // namespace

// glibc gives a freed block as large as a record back to the system and faults it in again at
// the next allocation; depending on what else sits on the heap that costs several times the
// construction itself. Pin the thresholds so that every line measures our work, not the kernel's.
int run(int argc, char** argv)
{
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    const int iterations = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    bench::Outcome outcome;

    auto device = std::make_unique<CambrelInfo>();
    auto session = std::make_unique<CambrelInfo>();
    populate(*device);
    const auto build = [&] { return buildTurn(iterations); };
    outcome.judge("link + unlink vs two records built",
                  bench::interleave(9, [&] { return linkTurn(*device, *session, iterations); }, build), 0.9999, 1.0,
                  "us");

    ConnectionList listeners;
    ConnectListeners v { &listeners };
    CambrelInfoMembers::visit(*device, *session, v);
    outcome.judge("the same with a listener on every property",
                  bench::interleave(9, [&] { return linkTurn(*device, *session, iterations); }, build), 0.9999, 1.0,
                  "us");
    return outcome.exitCode();
}

const bench::Registration registration("cambrel_link", run);

} // namespace bench_cambrel_link
