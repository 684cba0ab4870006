// A bank change of the large console's pad grid: the grid drops its eight pad buttons, makes
// the next bank's eight (each with the picture of its pad's type in its pad's colour) and
// paints; beside it, the same eight pictures drawn into the same tiles from drawables parsed
// once and kept. Both sides draw into an image of the grid's size; each turn checks that the
// grid shows the bank it was sent to and that the peer drew its pictures.
//
// Not shipped; run by hand on a display:  xvfb-run -a bench_pad_grid [changes] [rounds]
// (default 200 bank changes a turn, 5 rounds). Target: the grid at most 2 x the kept pictures'
// processor time; exit code 2 when it is missed, 1 when a check fails.
#include "Benches.h"
#include "BenchTiming.h"

#include "console/DeviceViews.h"
#include "console/SvIds.h"
#include "ui/console/pads/PadArtwork.h"
#include "ui/console/pads/PadBankPanel.h"
#include "ui/kit/Artwork.h"

#include "support/SessionRig.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace bench_pad_grid {

namespace {

const char* const typeArtwork[] { "pad-sound.svg", "pad-effect.svg", "pad-mixer.svg", "pad-midi.svg" };

struct Grid
{
    tessiv::test::SessionRig rig;
    std::unique_ptr<TessivSession> session = rig.make();
    SvSyncTypes::SoundPads pads { *session->syncClient };
    SvSyncTypes::MiscSystem system { *session->syncClient };
    SyncProperty<int> bank { *session->syncClient, SyncPath { SvIds::GUI }, SvIds::selectedBank };
    Property_Base<int> selected { -1 };
    Property_Base<BaseSessionInfo::UID> device;
    juce::AudioFormatManager formats;
    sigslot::signal_st<bool> clear, lockout;
    sigslot::signal_st<std::pair<int, juce::String>> dropped;
    Property_Base<bool> dropsEnabled { true };
    Property_Base<int> importing { -1 };
    std::unique_ptr<PadBankPanelBravix> panel;

    Grid()
    {
        session->syncClient->tree = juce::ValueTree(SvIds::Sonvex);
        session->syncClient->sendSynchronousChangeMessage();
        for (int i = 0; i < 64; ++i)
        {
            auto pad = pads.getOrCreate(i);
            pad->padType.set((SvSyncTypes::Pad::PadTypeIds) (1 + i % 4));
            pad->padColourIndex.set(i % 12);
            pad->padName.set("Pad " + juce::String(i + 1));
        }
        panel = std::make_unique<PadBankPanelBravix>(pads, selected, clear, bank, *session, device, formats, dropped,
                                                     dropsEnabled, importing, system, lockout);
        panel->setSize(284, 649);
    }
};

// The grid: `changes` bank changes, each painted.
double gridTurn(Grid& grid, int changes, juce::Image& image)
{
    const auto t = bench::timeInProcess([&] {
        for (int c = 0; c < changes; ++c)
        {
            grid.bank.set((c + 1) % 8);
            juce::Graphics g(image);
            grid.panel->paintEntireComponent(g, false);
            if (grid.panel->padButtons.size() != 8 || grid.panel->padButtons.front()->index != ((c + 1) % 8) * 8)
                return false;
        }
        return true;
    });
    return t.ok() ? t.cpu : -1;
}

// The peer: the same pictures, parsed once, recoloured copies drawn into the tiles.
double peerTurn(const std::vector<std::unique_ptr<juce::Drawable>>& kept, Grid& grid, int changes, juce::Image& image)
{
    std::vector<juce::Rectangle<float>> boxes;
    for (auto& b : grid.panel->padButtons)
        boxes.push_back(b->getBoundsInParent().toFloat().withSizeKeepingCentre(b->getHeight() * 0.335f,
                                                                                 b->getHeight() * 0.335f));
    if (boxes.size() != 8)
        return -1;
    const auto t = bench::timeInProcess([&] {
        for (int c = 0; c < changes; ++c)
        {
            const int bank = (c + 1) % 8;
            juce::Graphics g(image);
            g.fillAll(juce::Colours::black);
            for (int p = 0; p < 8; ++p)
            {
                const int index = bank * 8 + p;
                auto copy = kept[(size_t) (index % 4)]->createCopy();
                copy->replaceColour(juce::Colours::black, PadButton::padColour(index % 12));
                copy->drawWithin(g, boxes[(size_t) p], juce::RectanglePlacement::centred, 1.0f);
            }
        }
        return true;
    });
    return t.ok() ? t.cpu : -1;
}

} // namespace

int run(int argc, char** argv)
{
    const int changes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    juce::ScopedJuceInitialiser_GUI juce;
    Grid grid;
    std::vector<std::unique_ptr<juce::Drawable>> kept;
    for (auto* name : typeArtwork)
        kept.push_back(createArtworkDrawable(name));
    bench::Outcome outcome;
    for (auto& k : kept)
        if (k == nullptr)
        {
            outcome.fail("a pad picture is missing");
            return outcome.exitCode();
        }
    juce::Image gridImage(juce::Image::ARGB, 284, 649, true), peerImage(juce::Image::ARGB, 284, 649, true);
    // One untimed turn of each first.
    if (gridTurn(grid, 8, gridImage) < 0 || peerTurn(kept, grid, 8, peerImage) < 0)
    {
        outcome.fail("the grid did not show the bank it was sent to");
        return outcome.exitCode();
    }
    const auto r = bench::interleave(rounds, [&] { return gridTurn(grid, changes, gridImage); },
                                     [&] { return peerTurn(kept, grid, changes, peerImage); });
    std::printf("%d bank changes of the large console's grid a turn, %d rounds (processor time)\n", changes, rounds);
    outcome.judge("bank change beside the kept pictures, per change", r, 2.0, 1e3 / changes, "ms");
    return outcome.exitCode();
}

const bench::Registration registration("pad_grid", run);

} // namespace bench_pad_grid
