// The video console remote control's receive side beside liblo (a plain program, no framework):
//   (a) 100 000 recorded console reports decoded and dispatched into the record, beside liblo
//       decoding the same packets and dispatching them by path (lo_server_dispatch_data);
//   (b) 100 000 "/meters/values" packets with all 27 sources decoded and stored, beside
//       lo_message_deserialise of the same packets: read where the TCP link reads them (straight
//       from the packet), and, for comparison, decoded into a message first as other links do;
//   (c) a whole show with a 27-source mixer part through "/show", beside one juce::XmlDocument
//       parse of the same text.
// Targets: (a) and (b) at most 1.5 times liblo's processor time, (c) at most 3 times the parse.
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

juce::OSCMessage text(const char* address, const juce::String& t)
{
    juce::OSCMessage m { juce::OSCAddressPattern(address) };
    m.addString(t);
    return m;
}

juce::OSCMessage ints(const char* address, std::initializer_list<int> values)
{
    juce::OSCMessage m { juce::OSCAddressPattern(address) };
    for (int v : values)
        m.addInt32(v);
    return m;
}

// A mix of what a console reports while it runs: show state, scene and layer values, media
// points, device status and mixer values.
std::vector<juce::MemoryBlock> consoleReports()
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
    };
    juce::OSCMessage status { juce::OSCAddressPattern("/show/sceneTransitionStatus") };
    for (int v : { 1, 2, 0, 0 })
        status.addInt32(v);
    kinds.push_back(status);
    std::vector<juce::MemoryBlock> packets;
    for (int k = 0; k < 100000; ++k)
    {
        // Values change from report to report, as they do on a running console.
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

// Times `passes` runs of `work` as one sample, given per run: a single run of 100 000 packets
// lasts a few hundredths of a second, short enough for a moment of load on a shared machine to
// move one side's figure, and with it the ratio of that round.
template <typename Work>
bench::Timing timePasses(int passes, Work&& work)
{
    auto t = bench::timeInProcess([&] {
        bool ok = true;
        for (int k = 0; k < passes; ++k)
            ok = work() && ok;
        return ok;
    });
    if (t.ok())
    {
        t.cpu /= passes;
        t.wall /= passes;
    }
    return t;
}

void printRatio(const char* name, const bench::Timing& ours, const bench::Timing& theirs, double target)
{
    if (! ours.ok() || ! theirs.ok())
    {
        std::printf("%-34s FAILED: the work did not give its result\n", name);
        return;
    }
    const double ratio = ours.cpu / theirs.cpu;
    std::printf("%-34s ours %.3f s cpu (%.3f wall), reference %.3f s cpu (%.3f wall): %.2fx, target %.1fx %s\n", name,
                ours.cpu, ours.wall, theirs.cpu, theirs.wall, ratio, target, ratio <= target ? "met" : "MISSED");
}

} // namespace

int run(int argc, char** argv)
{
    // bench_cambrel_remote [rounds] [a]: (a) and (b) run `rounds` times, turn about with liblo, and the
    // median ratio counts; each round times `passes` runs of a side. With "a", (a) alone (for a
    // profiler).
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const int passes = 5;
    const bool onlyReports = argc > 2 && std::strcmp(argv[2], "a") == 0;
    juce::ScopedJuceInitialiser_GUI juce;
    Osc::NullConnection nowhere;
    CambrelOscRemoteControl remote({}, &nowhere);

    // (a)
    const auto reports = consoleReports();
    long handled = 0;
    long libloHandled = 0;
    lo_server server = lo_server_new_with_proto("0", LO_UDP, nullptr);
    lo_server_add_method(server, nullptr, nullptr, libloHandler, &libloHandled);
    std::vector<double> ratios;
    bench::Timing ours, liblo;
    for (int round = 0; round < rounds; ++round)
    {
        // As the TCP link does: each packet decoded with its address text, and the message
        // handed to the dispatcher with that text in place of its pattern.
        ours = timePasses(passes, [&] {
            juce::String address;
            for (const auto& p : reports)
            {
                auto decoded = Osc::decodePacket(p.getData(), p.getSize(), address);
                if (auto* m = std::get_if<juce::OSCMessage>(&decoded))
                {
                    const Osc::DeliveredMessage delivering(*m, address);
                    handled += remote.OnOscMessage(*m) ? 1 : 0;
                }
            }
            return handled > 0;
        });
        liblo = timePasses(passes, [&] {
            for (const auto& p : reports)
                lo_server_dispatch_data(server, const_cast<void*>(p.getData()), p.getSize());
            return libloHandled > 0;
        });
        if (ours.ok() && liblo.ok() && liblo.cpu > 0)
            ratios.push_back(ours.cpu / liblo.cpu);
    }
    // Where (a) goes: the decode alone, and with the address read back from the message (its
    // address pattern is handed out as a copy), as the dispatcher would without the decoded text.
    long decodedOnly = 0;
    const auto decodeOnly = bench::timeInProcess([&] {
        for (const auto& p : reports)
        {
            auto decoded = Osc::decodePacket(p.getData(), p.getSize());
            if (auto* m = std::get_if<juce::OSCMessage>(&decoded))
                decodedOnly += m->size();
        }
        return decodedOnly > 0;
    });
    const auto decodeAndAddress = bench::timeInProcess([&] {
        for (const auto& p : reports)
        {
            auto decoded = Osc::decodePacket(p.getData(), p.getSize());
            if (auto* m = std::get_if<juce::OSCMessage>(&decoded))
                decodedOnly += m->getAddressPattern().toString().length();
        }
        return decodedOnly > 0;
    });
    const auto libloAgain = bench::timeInProcess([&] {
        for (const auto& p : reports)
            lo_server_dispatch_data(server, const_cast<void*>(p.getData()), p.getSize());
        return libloHandled > 0;
    });
    lo_server_free(server);
    std::sort(ratios.begin(), ratios.end());
    if (rounds > 1 && ! ratios.empty())
        std::printf("(a) rounds: %zu, ratio min %.2fx median %.2fx max %.2fx\n", ratios.size(), ratios.front(),
                    ratios[ratios.size() / 2], ratios.back());
    printRatio("(a) console reports dispatched", ours, liblo, 1.5);
    printRatio("    of which the decode alone", decodeOnly, libloAgain, 1.5);
    printRatio("    decode and the address read back", decodeAndAddress, libloAgain, 1.5);
    if (onlyReports)
        return 0;

    // (b)
    const auto meters = metersPacket();
    CambrelOscMetersClient client;
    // Like (a): `rounds` times, turn about with liblo; the median ratio counts.
    const auto readMeters = [&] {
        return timePasses(passes, [&] {
            bool taken = true;
            for (int k = 0; k < 100000; ++k)
                taken = client.ReadPacket(meters.getData(), meters.getSize()) && taken;
            return taken && client.sources[11][26].peakRight.load() == 0.25f;
        });
    };
    const auto deserialiseMeters = [&] {
        return timePasses(passes, [&] {
            int result = 0;
            for (int k = 0; k < 100000; ++k)
                if (lo_message m = lo_message_deserialise(const_cast<void*>(meters.getData()), meters.getSize(), &result))
                    lo_message_free(m);
            return result == 0;
        });
    };
    bench::Timing oursMeters, libloMeters;
    std::vector<double> meterRatios;
    for (int round = 0; round < rounds; ++round)
    {
        oursMeters = readMeters();
        libloMeters = deserialiseMeters();
        if (oursMeters.ok() && libloMeters.ok() && libloMeters.cpu > 0)
            meterRatios.push_back(oursMeters.cpu / libloMeters.cpu);
    }
    const auto decodedMeters = bench::timeInProcess([&] {
        for (int k = 0; k < 100000; ++k)
        {
            auto decoded = Osc::decodePacket(meters.getData(), meters.getSize());
            if (auto* m = std::get_if<juce::OSCMessage>(&decoded))
                client.OnOscMessage(*m);
        }
        return client.sources[11][26].peakRight.load() == 0.25f;
    });
    std::sort(meterRatios.begin(), meterRatios.end());
    if (rounds > 1 && ! meterRatios.empty())
        std::printf("(b) rounds: %zu, ratio min %.2fx median %.2fx max %.2fx\n", meterRatios.size(), meterRatios.front(),
                    meterRatios[meterRatios.size() / 2], meterRatios.back());
    printRatio("(b) meter values stored", oursMeters, libloMeters, 1.5);
    printRatio("    decoded into a message first", decodedMeters, libloMeters, 1.5);
    // Where (b) goes: the store alone, from the blob's bytes.
    const auto blob = std::get<juce::OSCMessage>(Osc::decodePacket(meters.getData(), meters.getSize()))[0].getBlob();
    const auto storeOnly = bench::timeInProcess([&] {
        for (int k = 0; k < 100000; ++k)
            client.ReadValues(blob.getData(), blob.getSize());
        return true;
    });
    printRatio("    of which the store alone", storeOnly, libloMeters, 1.5);

    // (c)
    const auto show = wholeShow();
    juce::OSCMessage whole { juce::OSCAddressPattern("/show") };
    whole.addString(show);
    const int showRounds = 20;
    const auto oursShow = bench::timeInProcess([&] {
        for (int k = 0; k < showRounds; ++k)
            remote.OnOscMessage(whole);
        // The mixer part was read, not dropped.
        return remote.audioSources[26].name.get() == "Source 26";
    });
    const auto parse = bench::timeInProcess([&] {
        bool ok = true;
        for (int k = 0; k < showRounds; ++k)
            ok = juce::XmlDocument::parse(show) != nullptr && ok;
        return ok;
    });
    printRatio("(c) whole show applied", oursShow, parse, 3.0);
    return 0;
}

const bench::Registration registration("cambrel_remote", run);

} // namespace bench_cambrel_remote
