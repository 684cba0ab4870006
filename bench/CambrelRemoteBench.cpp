// The video console remote control's receive side beside liblo (a plain program, no framework):
//   (a) console reports decoded and dispatched into the record, beside liblo decoding the same
//       packets and dispatching them (lo_server_dispatch_data) to one method per path, and to
//       one method for all paths: 100 000 packets to the 15 addresses of a quiet console, and
//       100 000 to the 324 distinct addresses of a busy one;
//   (b) 100 000 "/meters/values" packets with all 27 sources decoded and stored, beside
//       lo_message_deserialise of the same packets, read where the TCP link reads them
//       (straight from the packet);
//   (c) a whole show with a 27-source mixer part through "/show", beside one juce::XmlDocument
//       parse of the same text.
// Targets: (a) with a method per path and (b) at most 1.5 times liblo's processor time, (c) at
// most 3 times the parse; (a) with one method for all paths is printed for comparison.
// Each comparison runs both sides in turn for a number of rounds, checks in every round that
// both sides did the same work (the same count of messages taken, of meter packets read, of
// scenes read), and takes the median of the rounds' ratios. Exit code 1 when the two sides
// disagree, 2 when a median misses its target.
#include "Benches.h"
#include "BenchTiming.h"
#include "transport/OscCodec.h"
#include "videoconsole/mixer/AudioMixerXml.h"
#include "videoconsole/remote/CambrelOscMetersClient.h"
#include "videoconsole/remote/CambrelOscRemoteControl.h"

#include <cereal/archives/xml.hpp>
#include <lo/lo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <vector>

namespace bench_cambrel_remote {

namespace {

juce::MemoryBlock encode(const juce::OSCMessage& m)
{
    juce::MemoryOutputStream out;
    Osc::writeMessage(out, m);
    return out.getMemoryBlock();
}

juce::OSCMessage text(const juce::String& address, const juce::String& t)
{
    juce::OSCMessage m { juce::OSCAddressPattern(address) };
    m.addString(t);
    return m;
}

juce::OSCMessage ints(const juce::String& address, std::initializer_list<int> values)
{
    juce::OSCMessage m { juce::OSCAddressPattern(address) };
    for (int v : values)
        m.addInt32(v);
    return m;
}

// What a quiet console reports while it runs: show state, scene and layer values, media
// points, device status and mixer values.
std::vector<juce::OSCMessage> quietConsole()
{
    std::vector<juce::OSCMessage> kinds {
        text("/show/transition", "wipe"),
        text("/show/transition_time", "750"),
        ints("/show/record", { 1 }),
        text("/show/activeTimes", "00:01:02"),
        text("/show/scene/3/name", "Interview"),
        text("/show/scene/2/layer/4/transform", "0,0,1920,1080|0,0,1,1|96,756,480,270"),
        text("/show/MediaFiles/5/media_out_end", "0.75"),
        text("/show/stream/7/name", "Backup"),
        ints("/device/wired/status", { (int) 0xc0a80164u, (int) 0xffffff00u, (int) 0xc0a80101u }),
        ints("/device/buttons/17/colour", { 3 }),
        text("/videoIn/2/eng_a", "0.5"),
        ints("/audioSource/4/level", { -12 }),
        ints("/audioSource/9/mixSends/3/mute", { 1 }),
        ints("/logs/state", { 2 }),
        ints("/show/sceneTransitionStatus", { 1, 2, 0, 0 }),
    };
    return kinds;
}

// What a busy console reports: every layer's transform, every panel button's colour, every
// mixer source's level and a send, the stream profiles, media buttons, overlays and video
// inputs, and the show state: 324 distinct addresses.
std::vector<juce::OSCMessage> busyConsole()
{
    auto kinds = quietConsole();
    kinds.erase(kinds.begin() + 4, kinds.begin() + 13); // the numbered records come below
    for (int s = 1; s <= 7; ++s)
        for (int l = 1; l <= 10; ++l)
            kinds.push_back(text("/show/scene/" + juce::String(s) + "/layer/" + juce::String(l) + "/transform",
                                 "0,0,1920,1080|0,0,1,1|" + juce::String(l * 10) + ",0,640,360"));
    for (int b = 0; b < 112; ++b)
        kinds.push_back(ints("/device/buttons/" + juce::String(b) + "/colour", { b % 8 }));
    for (int n = 0; n < 27; ++n)
    {
        kinds.push_back(ints("/audioSource/" + juce::String(n) + "/level", { -12 }));
        kinds.push_back(ints("/audioSource/" + juce::String(n) + "/mixSends/3/mute", { 1 }));
    }
    for (int p = 1; p <= 25; ++p)
        kinds.push_back(text("/show/stream/" + juce::String(p) + "/name", "Profile " + juce::String(p)));
    for (int p = 1; p <= 9; ++p)
        kinds.push_back(text("/show/stream/" + juce::String(p) + "/server", "rtmp://example.invalid/" + juce::String(p)));
    for (int n = 1; n <= 7; ++n)
    {
        kinds.push_back(text("/show/scene/" + juce::String(n) + "/name", "Scene " + juce::String(n)));
        kinds.push_back(text("/show/scene/" + juce::String(n) + "/border_size", juce::String(n)));
        kinds.push_back(text("/show/MediaFiles/" + juce::String(n) + "/media_out_end", "0.75"));
        kinds.push_back(text("/show/MediaFiles/" + juce::String(n) + "/name", "Clip " + juce::String(n)));
        kinds.push_back(text("/show/OverlayFiles/" + juce::String(n) + "/transform", "0,0,1920,1080|0,0,1,1|0,0,640,360"));
    }
    for (int n = 1; n <= 6; ++n)
    {
        kinds.push_back(text("/videoIn/" + juce::String(n) + "/eng_a", "0.5"));
        kinds.push_back(text("/videoIn/" + juce::String(n) + "/eng_b", "0.25"));
    }
    kinds.push_back(ints("/device/wired/status", { (int) 0xc0a80164u, (int) 0xffffff00u, (int) 0xc0a80101u }));
    return kinds;
}

// `count` packets that go round the kinds, with values that change from report to report, as
// they do on a running console.
std::vector<juce::MemoryBlock> packetsOf(const std::vector<juce::OSCMessage>& kinds, int count)
{
    std::vector<juce::MemoryBlock> packets;
    for (int k = 0; k < count; ++k)
    {
        auto m = kinds[(size_t) k % kinds.size()];
        if (m.size() > 0 && m[0].isInt32())
            m[0] = juce::OSCArgument((juce::int32) (k % 2));
        packets.push_back(encode(m));
    }
    return packets;
}

int libloHandler(const char*, const char*, lo_arg**, int, lo_message, void* user)
{
    ++*static_cast<long*>(user);
    return 0;
}

juce::MemoryBlock metersPacket()
{
    std::vector<std::uint8_t> b;
    const auto putFloat = [&b](float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        for (int k = 0; k < 4; ++k)
            b.push_back((std::uint8_t) (bits >> (8 * k)));
    };
    const auto putMask = [&b](std::uint64_t m) {
        for (int k = 0; k < 8; ++k)
            b.push_back((std::uint8_t) (m >> (8 * k)));
    };
    for (int k = 0; k < 4; ++k)
        putFloat(0.5f);
    b.push_back(0);
    for (int block = 0; block < 2; ++block)
    {
        putMask((1ull << 27) - 1);
        for (int s = 0; s < 27 * 4; ++s)
            putFloat(0.25f);
    }
    juce::OSCMessage m { juce::OSCAddressPattern("/meters/values") };
    m.addBlob(juce::MemoryBlock(b.data(), b.size()));
    return encode(m);
}

juce::String wholeShow()
{
    juce::XmlElement root("ZblShow");
    root.setAttribute("name", "Concert");
    auto* scenes = root.createNewChildElement("Scenes");
    for (int n = 0; n < 7; ++n)
    {
        auto* s = scenes->createNewChildElement("Scene");
        s->setAttribute("name", "Scene " + juce::String(n));
        s->setAttribute("layout", "2");
        auto* layers = s->createNewChildElement("VideoLayers");
        for (int L = 0; L < 10; ++L)
        {
            auto* l = layers->createNewChildElement("Layer");
            l->setAttribute("name", "L" + juce::String(L));
            l->setAttribute("source", "videoInput");
            l->setAttribute("source_file", juce::String(L % 6 + 1));
            l->setAttribute("transform", "0,0,1920,1080|0,0,1,1|" + juce::String(L) + ",0,640,360");
        }
    }
    auto* streams = root.createNewChildElement("Streams");
    for (int b = 0; b < 25; ++b)
    {
        auto* s = streams->createNewChildElement("Stream");
        s->setAttribute("name", "Profile " + juce::String(b));
        s->setAttribute("stream_key", "key" + juce::String(b));
        s->setAttribute("bit_rate", "stream_high");
    }
    for (const auto* list : { "MediaFiles", "OverlayFiles" })
    {
        auto* files = root.createNewChildElement(list);
        for (int i = 0; i < 7; ++i)
            files->createNewChildElement("File")->setAttribute("file_path", "clip" + juce::String(i) + ".mp4");
    }
    // The mixer part as a console writes it: every source with its processing, under the show's
    // element name instead of the archive's.
    CambrelInfo mixer;
    for (int k = 0; k < CambrelInfo::numAudioSources; ++k)
        mixer.audioSources[(size_t) k].name.set("Source " + std::to_string(k));
    std::ostringstream archiveText;
    {
        cereal::XMLOutputArchive archive(archiveText);
        saveAudioMixerXml(archive, mixer);
    }
    auto section = juce::XmlDocument::parse(juce::String(archiveText.str()));
    section->setTagName("AudioMixer");
    root.addChildElement(section.release());
    return root.toString();
}

// One side's work for one round: the count it produced (messages taken, packets read, scenes
// read), which the other side must match; negative when the work failed.
using Work = std::function<long()>;

// Times `passes` runs of `work` as one sample, given per run: a single run lasts a few
// hundredths of a second, short enough for a moment of load on a shared machine to move one
// side's figure, and with it the ratio of that round. The count is that of one run; every run
// must give the same.
bench::Timing timePasses(int passes, const Work& work, long& count)
{
    long first = -1;
    bool same = true;
    auto t = bench::timeInProcess([&] {
        for (int k = 0; k < passes; ++k)
        {
            const long c = work();
            if (k == 0)
                first = c;
            same = same && c == first;
        }
        return true;
    });
    count = same ? first : -1;
    if (t.ok())
    {
        t.cpu /= passes;
        t.wall /= passes;
    }
    return t;
}

// Runs both sides for `rounds` rounds, taking turns at going first; each round's turn of a side
// counts only when it gave the count of one untimed run of the reference. Judges the median of
// the rounds' ratios of processor time against `target` (prints it without judging, for a target
// of 0).
void compare(bench::Outcome& outcome, const char* name, int rounds, int passes, const Work& ours, const Work& theirs,
             double target)
{
    const long expected = theirs();
    long a = -1, b = -1;
    const auto turn = [&](const Work& work, long& count)
    {
        const auto t = timePasses(passes, work, count);
        return t.ok() && count >= 0 && count == expected ? t.cpu : -1.0;
    };
    const auto r = bench::interleave(rounds, [&] { return turn(ours, a); }, [&] { return turn(theirs, b); });
    if (! r.ok || expected < 0)
    {
        std::printf("%-40s FAILED in round %zu: ours gave %ld, the reference %ld (%ld expected)\n", name,
                    r.ours.size() + 1, a, b, expected);
        outcome.fail(name);
        return;
    }
    if (target > 0)
    {
        outcome.judge(name, r, target);
        return;
    }
    std::vector<double> ratios;
    for (std::size_t i = 0; i < r.ours.size(); ++i)
        ratios.push_back(r.peer[i] > 0 ? r.ours[i] / r.peer[i] : 1e9);
    std::printf("%-44s ours %9.3f s  peer %9.3f s  ours/peer median %6.3f (rounds %zu; for comparison, no target)\n",
                name, bench::median(r.ours), bench::median(r.peer), bench::median(ratios), ratios.size());
}

// Ours: each packet decoded with its address text and handed to the dispatcher with that
// text in place of its pattern, as the TCP link does; the count of messages it took.
Work dispatching(CambrelOscRemoteControl& remote, const std::vector<juce::MemoryBlock>& packets)
{
    return [&remote, &packets] {
        long taken = 0;
        juce::String address;
        for (const auto& p : packets)
        {
            auto decoded = Osc::decodePacket(p.getData(), p.getSize(), address);
            if (auto* m = std::get_if<juce::OSCMessage>(&decoded))
            {
                const Osc::DeliveredMessage delivering(*m, address);
                taken += remote.OnOscMessage(*m) ? 1 : 0;
            }
        }
        return taken;
    };
}

// liblo with one method for each of the addresses, or one method for all of them (which spares
// it the search by path); the count of method calls.
struct LibloServer
{
    LibloServer(const std::vector<juce::OSCMessage>& kinds, bool methodPerPath)
        : server(lo_server_new_with_proto("0", LO_UDP, nullptr))
    {
        if (! methodPerPath)
            lo_server_add_method(server, nullptr, nullptr, libloHandler, &calls);
        else
            for (const auto& k : kinds)
                lo_server_add_method(server, k.getAddressPattern().toString().toRawUTF8(), nullptr, libloHandler, &calls);
    }
    ~LibloServer() { lo_server_free(server); }

    Work dispatching(const std::vector<juce::MemoryBlock>& packets)
    {
        return [this, &packets] {
            calls = 0;
            for (const auto& p : packets)
                lo_server_dispatch_data(server, const_cast<void*>(p.getData()), p.getSize());
            return calls;
        };
    }

    lo_server server;
    long calls = 0;
};

} // namespace

int run(int argc, char** argv)
{
    // bench_cambrel_remote [rounds] [a]: every comparison runs `rounds` rounds (odd, at least 3)
    // and each round times `passes` runs of a side. With "a", (a) alone (for a profiler).
    const int rounds = std::max(3, (argc > 1 ? std::atoi(argv[1]) : 9) | 1);
    const int passes = 5;
    const bool onlyReports = argc > 2 && std::strcmp(argv[2], "a") == 0;
    juce::ScopedJuceInitialiser_GUI juce;
    Osc::NullConnection nowhere;
    CambrelOscRemoteControl remote({}, &nowhere);
    bench::Outcome outcome;

    // (a)
    struct Mix
    {
        const char* name;
        std::vector<juce::OSCMessage> kinds;
    };
    const Mix mixes[] {
        { "15 addresses", quietConsole() },
        { "324 addresses", busyConsole() },
    };
    for (const auto& mix : mixes)
    {
        const auto packets = packetsOf(mix.kinds, 100000);
        for (const bool methodPerPath : { true, false })
        {
            LibloServer liblo(mix.kinds, methodPerPath);
            const auto name = juce::String("(a) ") + mix.name + (methodPerPath ? ", a method each" : ", one method");
            // Every packet is taken on both sides: a report the dispatcher does not know, or one
            // liblo has no method for, would make the counts differ. liblo with one method for
            // all paths dispatches nothing by path; it is shown beside, without a target.
            compare(outcome, name.toRawUTF8(), rounds, passes, dispatching(remote, packets), liblo.dispatching(packets),
                    methodPerPath ? 1.5 : 0.0);
        }
    }
    if (onlyReports)
        return outcome.exitCode();

    // (b)
    const auto meters = metersPacket();
    CambrelOscMetersClient client;
    const auto readMeters = [&]() -> long {
        long read = 0;
        for (int k = 0; k < 100000; ++k)
            read += client.ReadPacket(meters.getData(), meters.getSize()) ? 1 : 0;
        return client.sources[11][26].peakRight.load() == 0.25f ? read : -1;
    };
    const auto deserialiseMeters = [&]() -> long {
        long read = 0;
        for (int k = 0; k < 100000; ++k)
        {
            int result = 0;
            if (lo_message m = lo_message_deserialise(const_cast<void*>(meters.getData()), meters.getSize(), &result))
            {
                read += result == 0 && lo_message_get_argc(m) == 1 ? 1 : 0;
                lo_message_free(m);
            }
        }
        return read;
    };
    compare(outcome, "(b) meter values stored", rounds, passes, readMeters, deserialiseMeters, 1.5);

    // (c)
    const auto show = wholeShow();
    juce::OSCMessage whole { juce::OSCAddressPattern("/show") };
    whole.addString(show);
    // Both sides count the scenes they read; ours also reads the mixer part, not drops it.
    const auto applyShow = [&]() -> long {
        for (auto& s : remote.scenes)
            s.name.set({});
        remote.audioSources[26].name.set({});
        remote.OnOscMessage(whole);
        if (remote.audioSources[26].name.get() != "Source 26")
            return -1;
        long named = 0;
        for (int n = 0; n < CambrelInfo::numShowScenes; ++n)
            named += remote.scenes[(size_t) n].name.get() == "Scene " + juce::String(n) ? 1 : 0;
        return named;
    };
    const auto parseShow = [&]() -> long {
        const auto root = juce::XmlDocument::parse(show);
        const auto* scenes = root != nullptr ? root->getChildByName("Scenes") : nullptr;
        return scenes != nullptr ? scenes->getNumChildElements() : -1;
    };
    compare(outcome, "(c) whole show applied", rounds, 4, applyShow, parseShow, 3.0);

    std::printf("%s\n", outcome.exitCode() == 0 ? "all targets met"
                         : outcome.failed      ? "the sides disagreed"
                                               : "a target was missed");
    return outcome.exitCode();
}

const bench::Registration registration("cambrel_remote", run);

} // namespace bench_cambrel_remote
