// The scene builder's pad grid while the video console recolours every pad at 30 Hz for 10 s:
// each frame gives each of the grid's 18 pads (scenes A-G, inputs 1-6, fade to black, 101-104)
// a new colour code in the console's record, as the remote control writes what the console
// reports (on the message thread, one button's colour at a time), and what the frame asked to
// have repainted is painted, as a window would, into an image of the grid's size that keeps the
// earlier frames' pixels (a window's backing). Beside it, the same grid repainted whole the same
// number of times with nothing changed.
//
// The 300 frames are driven one after the other, without waiting: 10 s of the console's reports
// in simulated time. Processor time of the message thread, in interleaved rounds whose median
// ratio counts. Each turn checks its result: every pad's colour must be that of the code its
// console button was last given, on the pad and in the painted picture; the unchanged side's
// picture must keep the colours it started with.
//
// Not shipped; run by hand (a display is given, bench/README.md):  bench_scene_pads [frames] [rounds]
// (default 300 frames a turn, 7 rounds). Target: the recoloured grid at most 1.5 x the
// unchanged grid's processor time; exit code 2 when it is missed, 1 when a check fails.
#include "Benches.h"
#include "BenchTiming.h"

#include "ui/videoconsole/sceneeditor/PadsPanel.h"

#include "support/MessageLoop.h"
#include "support/RepaintRecorder.h"
#include "ui/videoconsole/sceneeditor/SceneEditorRig.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace bench_scene_pads {

namespace {

double threadSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

// Opaque colour codes of distinct colours, light and dark foregrounds both among them.
constexpr int codes[] = { 4, 5, 6, 7, 8, 9, 10, 14, 17, 18, 19, 25, 26, 28, 29, 38, 1, 0 };
constexpr int codeCount = (int) (sizeof(codes) / sizeof(codes[0]));

// The code pad `i` of the grid has in frame `frame`.
int codeAt(int frame, int i)
{
    return codes[(frame + i * 5) % codeCount];
}

struct Grid
{
    tessiv::test::SceneEditorRig rig;
    PadsPanel pads { *rig.session, rig.target };
    std::vector<CambrelPadButton*> all;
    std::vector<CambrelInfo::PanelButton*> buttons;
    juce::Image picture;
    tessiv::test::RepaintRecorder* repaints = new tessiv::test::RepaintRecorder();

    Grid()
    {
        pads.setSize(630, 143);
        rig.target.set(tessiv::test::sceneEditorDesk);
        for (auto& p : pads.scenePads)
            all.push_back(p.get());
        for (auto& p : pads.inputPads)
            all.push_back(p.get());
        all.push_back(pads.fadeToBlackPad.get());
        for (auto& p : pads.rightColumn)
            all.push_back(p.get());
        for (auto* pad : all)
            buttons.push_back(rig.console().panelButtonAt(pad->buttonId));
        pads.setVisible(true);
        picture = juce::Image(juce::Image::RGB, pads.getWidth(), pads.getHeight(), true);
        pads.setCachedComponentImage(repaints);
    }

    bool bound() const
    {
        for (auto* b : buttons)
            if (b == nullptr)
                return false;
        return true;
    }

    // The console gives every pad the codes of `frame`.
    void recolour(int frame)
    {
        for (size_t i = 0; i < buttons.size(); ++i)
            buttons[i]->colour.set(codeAt(frame, (int) i));
    }

    // Every pad, and the picture at its left edge halfway down, show the colour of its code in `frame`.
    bool shows(int frame) const
    {
        for (size_t i = 0; i < all.size(); ++i)
        {
            const auto* pad = all[i];
            const auto colour = CambrelPadButton::colourOfCode(codeAt(frame, (int) i));
            if (!colour || pad->baseColour != *colour
                || picture.getPixelAt(pad->getX() + 5, pad->getY() + pad->getHeight() / 2).getARGB() != colour->getARGB())
                return false;
        }
        return true;
    }
};

} // namespace

int run(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    juce::ScopedJuceInitialiser_GUI gui;
    bench::Outcome outcome;

    // Each side on a session and console of its own, first shown in frame 0's colours.
    Grid changing, still;
    if (!changing.bound() || !still.bound())
    {
        std::fprintf(stderr, "the console has no button for a pad\n");
        return bench::runFailed;
    }
    for (auto* g : { &changing, &still })
    {
        g->recolour(0);
        g->repaints->invalidateAll();
        g->repaints->paintInto(g->picture, g->pads);
        if (!g->shows(0))
        {
            std::fprintf(stderr, "the grid does not show the console's colours\n");
            return bench::runFailed;
        }
    }
    const bool listAreas = std::getenv("TESSIV_BENCH_LIST_REPAINTS") != nullptr;

    int frame = 0;
    const auto changingTurn = [&]() -> double {
        const double start = threadSeconds();
        for (int n = 0; n < frames; ++n)
        {
            frame = (frame + 1) % codeCount;
            changing.recolour(frame);
            if (listAreas)
            {
                std::fprintf(stderr, "frame %d:%s", frame, changing.repaints->all ? " all" : "");
                for (const auto& r : changing.repaints->areas)
                    std::fprintf(stderr, " %s", r.toString().toRawUTF8());
                std::fprintf(stderr, "\n");
            }
            changing.repaints->paintInto(changing.picture, changing.pads);
        }
        const double seconds = threadSeconds() - start;
        tessiv::test::pumpMessages(5);
        return changing.shows(frame) ? seconds : -1.0;
    };

    const auto stillTurn = [&]() -> double {
        const double start = threadSeconds();
        for (int n = 0; n < frames; ++n)
        {
            still.pads.repaint();
            still.repaints->paintInto(still.picture, still.pads);
        }
        const double seconds = threadSeconds() - start;
        tessiv::test::pumpMessages(5);
        return still.shows(0) ? seconds : -1.0;
    };

    const auto frameRounds = bench::interleave(rounds, changingTurn, stillTurn);
    if (!frameRounds.ok)
        outcome.fail("a pad or the picture did not show its console colour");
    const juce::String what = juce::String(frames) + " frames, every pad recoloured vs repainted";
    outcome.judge(what.toRawUTF8(), frameRounds, 1.5, 1e3, "ms");
    return outcome.exitCode();
}

const bench::Registration registration("scene_pads", run);

} // namespace bench_scene_pads
