// A bank change of the large console's pad grid: the grid drops its eight pad buttons, makes
// the next bank's eight (each with the picture of its pad's type in its pad's colour) and they
// paint; beside it, the same eight pads drawn into the same tiles straight from drawables
// parsed once and kept (tile, picture, name, veil, as a pad button draws them). Both sides draw
// into an image of the grid's size; each turn checks that the grid shows the bank it was sent
// to, and before the rounds both sides' pictures of every bank must agree.
//
// Not shipped; run by hand (a display is given, bench/README.md):  bench_pad_grid [changes] [rounds]
// (default 200 bank changes a turn, 5 rounds). Target: the grid at most 2 x the kept pictures'
// processor time; exit code 2 when it is missed, 1 when a check fails.
#include "Benches.h"
#include "console/ConsoleDomains.h"
#include "BenchTiming.h"

#include "console/DeviceViews.h"
#include "console/SvIds.h"
#include "ui/console/pads/PadArtwork.h"
#include "ui/console/pads/PadBankPanel.h"
#include "ui/kit/Artwork.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

#include "support/SessionRig.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace bench_pad_grid {

namespace {

juce::Font grid_font()
{
    return makeAppFont(0, 1.0f).withPointHeight(12.0f);
}

const char* const typeArtwork[] { "pad-sound.svg", "pad-effect.svg", "pad-mixer.svg", "pad-midi.svg" };

struct Grid
{
    tessiv::test::SessionRig rig;
    std::unique_ptr<TessivSession> session = rig.make();
    SvSyncTypes::SoundPads pads { *session->syncClient };
    SvSyncTypes::MiscSystem system { *session->syncClient };
    SyncProperty<int> bank { *session->syncClient, SyncPath { SvIds::GUI }, SvIds::selectedBank,
                             ConsoleDomains::selectedBank };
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
                                                     dropsEnabled, importing, system, lockout, 64, 8, 8);
        panel->setSize(284, 649);
    }
};

// The grid: `changes` bank changes, its pad buttons painted after each.
double gridTurn(Grid& grid, int changes, juce::Image& image)
{
    const auto t = bench::timeInProcess([&] {
        for (int c = 0; c < changes; ++c)
        {
            grid.bank.set((c + 1) % 8);
            juce::Graphics g(image);
            g.fillAll(juce::Colours::black);
            for (auto& b : grid.panel->padButtons)
            {
                juce::Graphics::ScopedSaveState state(g);
                g.setOrigin(b->getPosition());
                b->paintEntireComponent(g, false);
            }
            if (grid.panel->padButtons.size() != 8 || grid.panel->padButtons.front()->index != ((c + 1) % 8) * 8)
                return false;
        }
        return true;
    });
    return t.ok() ? t.cpu : -1;
}

struct Tile
{
    juce::Rectangle<int> bounds, icon, name;
};

// The peer: the same pads drawn from pictures parsed once, recoloured copies.
double peerTurn(const std::vector<std::unique_ptr<juce::Drawable>>& kept, const std::vector<Tile>& tiles, int changes,
                juce::Image& image)
{
    const auto font = grid_font();
    const auto t = bench::timeInProcess([&] {
        for (int c = 0; c < changes; ++c)
        {
            const int bank = (c + 1) % 8;
            juce::Graphics g(image);
            g.fillAll(juce::Colours::black);
            for (int p = 0; p < 8; ++p)
            {
                const int index = bank * 8 + p;
                const auto& tile = tiles[(size_t) p];
                juce::Graphics::ScopedSaveState state(g);
                g.setOrigin(tile.bounds.getPosition());
                const auto area = juce::Rectangle<float>(0, 0, (float) tile.bounds.getWidth(), (float) tile.bounds.getHeight());
                g.setColour(paletteColour(71).withAlpha((juce::uint8) 0x80));
                g.fillRoundedRectangle(area, 4.0f);
                g.setGradientFill(juce::ColourGradient(paletteColour(120), 0, 0, paletteColour(51), 0, area.getHeight(), false));
                g.fillRoundedRectangle(area, 4.0f);
                auto copy = kept[(size_t) (index % 4)]->createCopy();
                copy->replaceColour(paletteColour(0), PadButton::padColour(index % 12));
                copy->drawWithin(g, tile.icon.toFloat(), juce::RectanglePlacement::centred, 1.0f);
                g.setColour(paletteColour(64));
                g.setFont(font);
                g.drawFittedText("Pad " + juce::String(index + 1), tile.name, juce::Justification::centred, 2, 1.0f);
                g.setColour(paletteColour(0).withAlpha((juce::uint8) 0x66));
                g.fillRoundedRectangle(area, 4.0f);
            }
        }
        return true;
    });
    return t.ok() ? t.cpu : -1;
}

int differing(const juce::Image& a, const juce::Image& b)
{
    int n = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt(x, y), q = b.getPixelAt(x, y);
            if (std::abs(p.getRed() - q.getRed()) > 2 || std::abs(p.getGreen() - q.getGreen()) > 2
                || std::abs(p.getBlue() - q.getBlue()) > 2)
                ++n;
        }
    return n;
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
    std::vector<Tile> tiles;
    for (auto& b : grid.panel->padButtons)
        tiles.push_back({ b->getBoundsInParent(), b->iconBox, b->nameBox });
    // Every bank once on each side, untimed: the pictures must agree.
    for (int bank = 0; bank < 8; ++bank)
    {
        if (gridTurn(grid, 1 + (bank + 7) % 8, gridImage) < 0 || peerTurn(kept, tiles, 1 + (bank + 7) % 8, peerImage) < 0)
        {
            outcome.fail("the grid did not show the bank it was sent to");
            return outcome.exitCode();
        }
        const int n = differing(gridImage, peerImage);
        if (n > 0)
        {
            std::printf("bank %d: %d pixels differ\n", (bank + 7) % 8 + 1, n);
            outcome.fail("the grid and the kept pictures draw different pads");
            return outcome.exitCode();
        }
    }
    const auto r = bench::interleave(rounds, [&] { return gridTurn(grid, changes, gridImage); },
                                     [&] { return peerTurn(kept, tiles, changes, peerImage); });
    std::printf("%d bank changes of the large console's grid a turn, %d rounds (processor time)\n", changes, rounds);
    outcome.judge("bank change beside the kept pictures, per change", r, 2.0, 1e3 / changes, "ms");
    return outcome.exitCode();
}

const bench::Registration registration("pad_grid", run);

} // namespace bench_pad_grid
