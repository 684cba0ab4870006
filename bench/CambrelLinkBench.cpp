// Linking and unlinking the two copies of a fully populated video console state, beside
// building the two records. Target: link plus unlink costs less than building the two records,
// with and without listeners.
//   BuildTwoRecords: construct a device copy and a session copy
//   LinkAndUnlink:   chain() then unchain() of two populated copies
//   LinkAndUnlinkWithListeners: the same while every property of both copies already has a
//                    listener of its own (as pages and the remote control connect them)
// Beside them, for reading the two:
//   BuildTwoRecordsInPlace: the same construction and destruction in storage kept across
//                           iterations (run() below keeps the allocator from handing the
//                           records' memory back to the system, so the two should agree).
//
// How a link is held (core/sigslot/signal.hpp): a link is a silent member slot (a table and an
// object, no handle) on each property's `changed` signal. A signal without slots keeps it in
// the signal itself; a signal that has listeners keeps it in the header of its slot list,
// beside the listeners, with the number of listeners that run before it. Linking and unlinking
// then allocate nothing and read no listener: the header also keeps the group of its last slot
// and how many of its slots could match a function and object (none for lambdas), so unlinking
// does not search the list.
//
// Each link line first checks that the links are made and removed (slot counts, a value
// travelling), and skips with an error otherwise. Instruction counts are steadier than times on
// a shared machine: valgrind --tool=callgrind, then the inclusive cost of chain() and unchain()
// of CambrelInfo, and of CambrelInfo's constructor and destructor, per call.
#include "Benches.h"
#include "GoogleBenchmarks.h"
#include "videoconsole/model/CambrelInfoLinks.h"
#include "videoconsole/model/CambrelInfoMembers.h"

#include <malloc.h>

#include <memory>
#include <new>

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

void BuildTwoRecords(benchmark::State& state)
{
    for (auto _ : state)
    {
        auto device = std::make_unique<CambrelInfo>();
        auto session = std::make_unique<CambrelInfo>();
        benchmark::DoNotOptimize(device.get());
        benchmark::DoNotOptimize(session.get());
    }
}

void BuildTwoRecordsInPlace(benchmark::State& state)
{
    struct Storage
    {
        alignas(CambrelInfo) unsigned char bytes[sizeof(CambrelInfo)];
    };
    auto storage = std::make_unique<Storage[]>(2);
    for (auto _ : state)
    {
        auto* device = new (storage[0].bytes) CambrelInfo();
        auto* session = new (storage[1].bytes) CambrelInfo();
        benchmark::DoNotOptimize(device);
        benchmark::DoNotOptimize(session);
        session->~CambrelInfo();
        device->~CambrelInfo();
    }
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
    void property(P& a, P& b, const char*)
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

void LinkAndUnlink(benchmark::State& state)
{
    auto device = std::make_unique<CambrelInfo>();
    auto session = std::make_unique<CambrelInfo>();
    populate(*device);
    if (! linksWork(*device, *session))
    {
        state.SkipWithError("the links were not made and removed as they should be");
        return;
    }
    for (auto _ : state)
    {
        chain(*device, *session);
        unchain(*device, *session);
        benchmark::ClobberMemory();
    }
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
    void property(P& a, P& b, const char*)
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

void LinkAndUnlinkWithListeners(benchmark::State& state)
{
    auto device = std::make_unique<CambrelInfo>();
    auto session = std::make_unique<CambrelInfo>();
    populate(*device);
    ConnectionList listeners;
    ConnectListeners v { &listeners };
    CambrelInfoMembers::visit(*device, *session, v);
    if (! linksWork(*device, *session))
    {
        state.SkipWithError("the links were not made and removed as they should be");
        return;
    }
    for (auto _ : state)
    {
        chain(*device, *session);
        unchain(*device, *session);
        benchmark::ClobberMemory();
    }
}

} // namespace

// glibc gives a freed block as large as a record back to the system and faults it in again at
// the next allocation; depending on what else sits on the heap that costs several times the
// construction itself. Pin the thresholds so that every line measures our work, not the kernel's.
int run(int argc, char** argv)
{
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    benchmark::RegisterBenchmark("BuildTwoRecords", BuildTwoRecords)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BuildTwoRecordsInPlace", BuildTwoRecordsInPlace)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("LinkAndUnlink", LinkAndUnlink)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("LinkAndUnlinkWithListeners", LinkAndUnlinkWithListeners)->Unit(benchmark::kMicrosecond);
    return bench::runRegisteredBenchmarks(argc, argv);
}

const bench::Registration registration("cambrel_link", run);

} // namespace bench_cambrel_link
