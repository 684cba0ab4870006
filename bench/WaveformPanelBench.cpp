// The waveform panel over a 2-hour 48 kHz take with 10,000 markers, beside the interface kit's
// WaveformThumbnail alone over the same span: the same zoom steps (the panel's whole range,
// 1 s to 2 h windows), after each 200 ticks of 50 ms of playback (the panel's timer; the
// thumbnail's position), each tick painted (the whole panel at 900 x 600; the thumbnail at
// the size it has in the panel). Processor time of the process, all threads: the thumbnails'
// workers computing peaks count on both sides. Loading is left out of both: each side starts
// with its pages filled, and after every zoom step and tick waits until they are filled again
// (both sides deliver their messages meanwhile, alike).
//
// A second pair of figures paints, as a window does, only what each tick asked to have
// repainted (the target stands on the whole paints).
//
// Before the figures it checks that both thumbnails drew the same points over the same window,
// and that the panel's markers offer the right next and previous marker.
//
// The WAV is written sparse (a header for 2 hours, noise around the middle, holes elsewhere);
// soxi checks its length. Needs a display (one is given, bench/README.md).
//
// In each round the two sides' zoom steps take turns (which goes first changes from step to step
// and from round to round), each timed on its own, and a side's round is the sum of its steps;
// each side must end the round on the points both drew in an untimed run first. The median of
// the rounds' ratios decides.
//
// Not shipped; run by hand:  bench_waveform_panel [runs [parts | shots FOLDER]]   (default 3 runs). Target: the panel at most
// 1.25 x the thumbnail alone; exit code 2 when missed (1 when the run itself fails or a turn's points differ).
#include "Benches.h"
#include "BenchTiming.h"

#include "audio/formats/AudioFormats.h"
#include "audio/streams/FilePlayer.h"
#include "library/TessivContents.h"
#include "support/RepaintRecorder.h"
#include "ui/kit/WaveformThumbnail.h"
#include "ui/recordings/TransportPanel.h"
#include "ui/recordings/WaveformMarkers.h"
#include "ui/recordings/WaveformOverview.h"
#include "ui/recordings/WaveformPanel.h"
#include "ui/recordings/WaveformTimeline.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <random>
#include <vector>

namespace bench_waveform_panel {

namespace {

constexpr int rate = 48000;
constexpr juce::int64 length = (juce::int64) rate * 7200;
constexpr int markerCount = 10000;
constexpr int ticksPerZoom = 200;
constexpr juce::int64 samplesPerTick = rate / 20;

void put32(unsigned char* p, juce::uint32 v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = (unsigned char) (v >> (8 * i));
}

// A 16-bit mono WAV of `length` samples: noise from `from` to `to`, holes (silence) elsewhere.
bool writeSparseTake(const juce::File& file, juce::int64 from, juce::int64 to)
{
    const int fd = ::open(file.getFullPathName().toRawUTF8(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    if (fd < 0)
        return false;
    const juce::uint32 dataBytes = (juce::uint32) (length * 2);
    unsigned char header[44] = { 'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                                 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 16, 0, 'd', 'a', 't', 'a', 0, 0, 0, 0 };
    put32(header + 4, 36 + dataBytes);
    put32(header + 24, rate);
    put32(header + 28, rate * 2);
    put32(header + 40, dataBytes);
    bool ok = ::write(fd, header, sizeof(header)) == (ssize_t) sizeof(header) && ::ftruncate(fd, 44 + (off_t) dataBytes) == 0;
    std::mt19937 rng(5);
    std::vector<juce::int16> block(65536);
    for (juce::int64 at = from; ok && at < to; at += 65536)
    {
        const auto n = (std::size_t) std::min<juce::int64>(65536, to - at);
        const float envelope = 0.2f + 0.8f * (float) ((at / rate) % 10) / 10.0f;
        for (std::size_t i = 0; i < n; ++i)
            block[i] = (juce::int16) ((float) std::uniform_int_distribution<int>(-32767, 32767)(rng) * envelope);
        ok = ::pwrite(fd, block.data(), 2 * n, (off_t) (44 + at * 2)) == (ssize_t) (2 * n);
    }
    return ::close(fd) == 0 && ok;
}

bool pumpUntil(const std::function<bool()>& done, int maxMs = 60000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) maxMs;
    while (!done())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return done();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
    }
    return true;
}

// Waits for the worker, delivering the thumbnail's messages meanwhile (a page change that meets
// the worker inside a pass is retried on its timer).
bool filled(const WaveformThumbnail& t)
{
    return pumpUntil([&] { return t.allPagesDone(); });
}

std::vector<float> pointsOf(const WaveformThumbnail& t)
{
    std::vector<float> v;
    for (int p = 0; p < 3; ++p)
        for (int i = 0; i < t.page(p).numPoints; ++i)
            v.push_back(t.page(p).points[i].maximum.load());
    return v;
}

void paintInto(juce::Image& image, juce::Component& c)
{
    juce::Graphics g(image);
    c.paintEntireComponent(g, false);
}

} // namespace

int run(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    juce::ScopedJuceInitialiser_GUI gui;
    juce::AudioFormatManager formats;
    quor::registerAudioFormats(formats);

    const auto folder = juce::File::createTempFile("waveform-panel-bench");
    folder.createDirectory();
    const auto take = folder.getChildFile("REC1.WAV");
    const juce::int64 middle = length / 2;
    if (!writeSparseTake(take, middle - rate * 400, middle + rate * 400))
    {
        std::printf("cannot write %s\n", take.getFullPathName().toRawUTF8());
        return 1;
    }
    juce::ChildProcess soxi;
    if (soxi.start(juce::StringArray { "/usr/bin/soxi", "-s", take.getFullPathName() }))
    {
        const auto samples = soxi.readAllProcessOutput().trim();
        std::printf("soxi: %s samples (%s expected)\n", samples.toRawUTF8(), juce::String(length).toRawUTF8());
        if (samples.getLargeIntValue() != length)
            return 1;
    }

    juce::TimeSliceThread background("Tessiv Background");
    background.startThread();
    FilePlayer player(background, formats);
    auto settings = folder.getChildFile("settings");
    settings.createDirectory();
    TessivContents library(formats, settings);
    int listed = -2;
    sigslot::scoped_connection counted = library.ContentsChanged.connect([&](int n) { listed = n; });
    library.ContentsPath.set(folder.getFullPathName());
    if (!pumpUntil([&] { return listed >= 0; }) || listed != 1)
    {
        std::printf("the library did not list the take\n");
        return 1;
    }
    // 10,000 cues spread over the take, every tenth a dropout with its range.
    auto& markers = library.GetRecording(0).markers;
    for (int i = 0; i < markerCount; ++i)
    {
        const double at = (double) length * (i + 0.5) / markerCount;
        const bool dropout = i % 10 == 9;
        markers.markers.push_back({ 0, (std::uint8_t) (dropout ? 1 : 0), at });
        if (dropout)
            markers.dropouts.push_back({ at, at + rate * 0.2 });
    }
    player.files.set({ take.getFullPathName() });

    Property_Base<BaseSessionInfo::UID> device;
    Property_Base<unsigned long long> next { ~0ull }, previous { ~0ull };
    Property_Base<MarkerSearch> search { UserMarkers };
    WaveformPanel panel(player, formats, device, next, previous, search, library);
    panel.setSize(900, 600);
    {
        const std::lock_guard<std::recursive_mutex> l(library.CurrentIndexLock);
        library.CurrentIndex = 0;
    }
    library.CurrentIndexChanging(0);
    library.CurrentIndexChanged(0);
    panel.shown.set(true);
    panel.stopTimer(); // the bench ticks it

    WaveformThumbnail alone(formats, std::make_unique<DBCurve>(defaultDBCurve()));
    alone.setBounds(panel.thumbnail->getBounds());
    alone.symmetric.set(true);
    alone.barWidth.set(11);
    alone.backgroundColour.set(juce::Colour(0xff000000u));
    alone.waveColour.set(juce::Colour(0xff9f9f9fu));
    alone.playheadX.set(panel.thumbnail->playheadX.get());
    alone.sampleRate.set(player.sampleRate.get());
    alone.files.set({ take.getFullPathName() });

    std::vector<double> zooms;
    for (double z = panel.zoomMin; z < panel.zoomMax; z *= 2.0)
        zooms.push_back(z);
    zooms.push_back(panel.zoomMax);
    const double base = WaveformPanel::baseWindowSeconds((float) length / rate);
    const juce::int64 start = middle - (juce::int64) ticksPerZoom * samplesPerTick / 2;

    // Both sides over the same span first.
    player.SetPosition((std::uint64_t) middle);
    panel.UpdateTimeDisplays();
    alone.position.set((juce::uint64) middle);
    for (double z : { zooms[3], zooms.back() })
    {
        panel.zoom.set(z);
        alone.zoom.set(alone.getWidth() / (base * z * 1000.0));
        if (!filled(*panel.thumbnail) || !filled(alone) || !filled(panel.overview->thumbnail))
        {
            for (const WaveformThumbnail* t : { panel.thumbnail.get(), &alone, &panel.overview->thumbnail })
                std::printf("zoom %g: pages %d %d %d, window %.0f-%.0f, %.0f samples a point\n", z, (int) t->page(0).done,
                            (int) t->page(1).done, (int) t->page(2).done, t->getWindowStart(), t->getWindowEnd(),
                            t->getSamplesPerPoint());
            std::printf("the pages were never filled\n");
            return 1;
        }
        if (panel.thumbnail->getWindowStart() != alone.getWindowStart() || pointsOf(*panel.thumbnail) != pointsOf(alone))
        {
            std::printf("zoom %g: the panel's waveform differs from the thumbnail's\n", z);
            return 1;
        }
    }
    const double cue = (double) length * (markerCount / 2 + 0.5) / markerCount; // the first cue after the middle
    if (next.get() != (unsigned long long) cue || previous.get() >= (unsigned long long) middle)
    {
        std::printf("the markers offer %llu and %llu around %lld\n", next.get(), previous.get(), (long long) middle);
        return 1;
    }

    // With "parts", in place of the runs: what one paint costs at each zoom step, the whole panel beside the
    // thumbnail alone and the panel's own pieces (100 paints each, processor time, the least of five tries).
    if (argc > 2 && juce::String(argv[2]) == "parts")
    {
        juce::Image image(juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
        // The least of five tries: the machines are shared.
        const auto paints = [&](juce::Component& c)
        {
            double least = 1e9;
            for (int t = 0; t < 5; ++t)
                least = std::min(least, bench::timeInProcess([&]
                {
                    for (int i = 0; i < 100; ++i)
                    {
                        // Clipped to the piece, as inside the panel: a fillAll covers the piece only.
                        juce::Graphics g(image);
                        g.reduceClipRegion(c.getLocalBounds());
                        c.paintEntireComponent(g, false);
                    }
                    return true;
                }).cpu * 1e3);
            return least;
        };
        for (double z : zooms)
        {
            panel.zoom.set(z);
            if (!filled(*panel.thumbnail))
                return 1;
            const double whole = paints(panel), wave = paints(*panel.thumbnail), marks = paints(*panel.markers);
            const double ruler = paints(*panel.timeline);
            const double strip = paints(*panel.overview);
            const double labels = paints(panel.elapsedLabel) + paints(panel.clockLabel);
            const double transport = paints(*panel.transport);
            // The waveform once more without the marks drawn into it, and the thumbnail alone on the same span.
            panel.markers->drawMarksInto(nullptr);
            const double bare = paints(*panel.thumbnail);
            panel.markers->drawMarksInto(panel.thumbnail.get());
            alone.zoom.set(alone.getWidth() / (base * z * 1000.0));
            if (!filled(alone))
                return 1;
            const double peer = paints(alone);
            std::printf("zoom %8.4f (cues %5d to %5d in view): panel %7.2f ms, thumbnail alone %7.2f ms, waveform %7.2f ms "
                        "(%7.2f ms without the marks), markers %6.2f ms, ruler %6.2f ms, overview %6.2f ms, labels %6.2f ms, "
                        "transport %6.2f ms\n",
                        z, panel.markers->firstVisible, panel.markers->lastVisible, whole, peer, wave, bare, marks, ruler,
                        strip, labels, transport);
        }
        return 0;
    }

    juce::Image panelImage(juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
    juce::Image aloneImage(juce::Image::ARGB, alone.getWidth(), alone.getHeight(), true);

    // Each tick paints the whole panel and the whole thumbnail; or, as a window would, what the tick
    // asked to have repainted.
    auto* panelRepaints = new tessiv::test::RepaintRecorder();
    panel.setCachedComponentImage(panelRepaints);
    auto* aloneRepaints = new tessiv::test::RepaintRecorder();
    alone.setCachedComponentImage(aloneRepaints);
    alone.setVisible(true); // as the panel is: a hidden component asks for no repaints
    bool asWindow = false;

    // With "shots FOLDER", in place of the runs: pictures of the panel and the thumbnail alone along the
    // runs' zoom steps and ticks, each painted whole (into ARGB, and into RGB as a window's backing is), and
    // what painting only the repaints leaves at the end of each step. Two builds compare pixel for pixel.
    if (argc > 3 && juce::String(argv[2]) == "shots")
    {
        const auto shots = juce::File::getCurrentWorkingDirectory().getChildFile(argv[3]);
        shots.createDirectory();
        const auto save = [&](const juce::Image& image, const juce::String& name)
        {
            const auto file = shots.getChildFile(name + ".png");
            file.deleteFile();
            juce::FileOutputStream out(file);
            return out.openedOk() && juce::PNGImageFormat().writeImageToStream(image, out);
        };
        const auto whole = [&](juce::Component& c, juce::Image::PixelFormat format)
        {
            juce::Image image(format, c.getWidth(), c.getHeight(), true);
            paintInto(image, c);
            return image;
        };
        // The take's creation time shows in the clocks: a fixed one, so that two runs draw alike.
        panel.recordingStart.set(juce::Time(2026, 0, 1, 9, 0));
        bool ok = true;
        for (size_t z = 0; z < zooms.size(); ++z)
        {
            panel.zoom.set(zooms[z]);
            alone.zoom.set(alone.getWidth() / (base * zooms[z] * 1000.0));
            for (int t = 0; t < ticksPerZoom; ++t)
            {
                player.SetPosition((std::uint64_t) (start + t * samplesPerTick));
                panel.timerCallback();
                alone.position.set((juce::uint64) (start + t * samplesPerTick));
                if (!filled(*panel.thumbnail) || !filled(alone))
                    return 1;
                panelRepaints->paintInto(panelImage, panel);
                if (t % 40 != 0 && t != ticksPerZoom - 1)
                    continue;
                const auto name = juce::String::formatted("zoom%02d-tick%03d", (int) z, t);
                ok = ok && save(whole(panel, juce::Image::ARGB), name + "-panel")
                     && save(whole(panel, juce::Image::RGB), name + "-panel-rgb")
                     && save(whole(alone, juce::Image::ARGB), name + "-alone");
            }
            ok = ok && save(panelImage, juce::String::formatted("zoom%02d-panel-repaints", (int) z));
        }
        folder.deleteRecursively();
        std::printf("%s %s\n", ok ? "pictures in" : "could not write all pictures to", shots.getFullPathName().toRawUTF8());
        return ok ? 0 : 1;
    }

    // One zoom step of each side, with its ticks.
    const auto panelStep = [&](double z)
    {
        panel.zoom.set(z);
        for (int t = 0; t < ticksPerZoom; ++t)
        {
            player.SetPosition((std::uint64_t) (start + t * samplesPerTick));
            panel.timerCallback();
            if (!filled(*panel.thumbnail))
                return false;
            if (asWindow)
                panelRepaints->paintInto(panelImage, panel);
            else
                paintInto(panelImage, panel);
        }
        return true;
    };
    const auto aloneStep = [&](double z)
    {
        alone.zoom.set(alone.getWidth() / (base * z * 1000.0));
        for (int t = 0; t < ticksPerZoom; ++t)
        {
            alone.position.set((juce::uint64) (start + t * samplesPerTick));
            if (!filled(alone))
                return false;
            if (asWindow)
                aloneRepaints->paintInto(aloneImage, alone);
            else
                paintInto(aloneImage, alone);
        }
        return true;
    };
    const auto panelRun = [&]
    {
        return std::all_of(zooms.begin(), zooms.end(), panelStep);
    };
    const auto aloneRun = [&]
    {
        return std::all_of(zooms.begin(), zooms.end(), aloneStep);
    };

    // One untimed turn of each: both end on the same window (the last zoom step, the last tick),
    // and their points there are what every timed turn must end on.
    if (!panelRun() || !aloneRun())
    {
        std::printf("the pages were never filled\n");
        return 1;
    }
    const auto expected = pointsOf(alone);
    if (panel.thumbnail->getWindowStart() != alone.getWindowStart() || pointsOf(*panel.thumbnail) != expected)
    {
        std::printf("after the last tick the panel's waveform differs from the thumbnail's\n");
        return 1;
    }
    // A round: both sides' runs, their zoom steps taking turns (the one going first changing from
    // step to step and from round to round), each step's processor time on its own; a side's round
    // is the sum of its steps. The machine's slow spells, which last a step or more, then fall on
    // both sides alike rather than on one side's whole run. Each side must end on the points.
    const auto timedRounds = [&]
    {
        bench::Rounds r;
        for (int i = 0; i < runs && r.ok; ++i)
        {
            double ours = 0, peer = 0;
            for (size_t step = 0; step < zooms.size() && r.ok; ++step)
            {
                const double z = zooms[step];
                bench::Timing a, b;
                if ((i + step) % 2 == 0)
                {
                    a = bench::timeInProcess([&] { return panelStep(z); });
                    b = bench::timeInProcess([&] { return aloneStep(z); });
                }
                else
                {
                    b = bench::timeInProcess([&] { return aloneStep(z); });
                    a = bench::timeInProcess([&] { return panelStep(z); });
                }
                r.ok = a.ok() && b.ok();
                ours += a.cpu;
                peer += b.cpu;
            }
            r.ok = r.ok && pointsOf(*panel.thumbnail) == expected && pointsOf(alone) == expected;
            if (r.ok)
            {
                r.ours.push_back(ours);
                r.peer.push_back(peer);
            }
        }
        return r;
    };

    std::printf("%zu zoom steps x %d ticks, %d markers, 2-hour take, panel 900 x 600, thumbnail %d x %d, %d rounds "
                "(processor time)\n",
                zooms.size(), ticksPerZoom, markerCount, alone.getWidth(), alone.getHeight(), runs);
    // The whole paints decide; painting as a window does is shown beside them.
    bench::Outcome outcome, shown;
    for (const bool window : { false, true })
    {
        asWindow = window;
        const auto r = timedRounds();
        if (window)
            shown.judge("as a window repaints (not counted)", r, 1.25);
        else
            outcome.judge("panel: zoom, tick, paint", r, 1.25);
        if (!r.ok)
            outcome.failed = true;
    }

    panel.shown.set(false);
    folder.deleteRecursively();
    return outcome.exitCode();
}

const bench::Registration registration("waveform_panel", run);

} // namespace bench_waveform_panel
