/*
 * Draws a grid of sources against mixes for the active preset, and provides the preset property
 * and its reading that other widgets can share. A change of the property reaches valueChanged(),
 * which turns the drawn preset into a table of flags and repaints; paint() reads just those flags.
 * The constructor makes the same call once by hand, so the table is filled before it is first
 * painted.
 */
#include "ui/console/vocalo/MixProfileTable.h"

#include "console/ConsoleDomains.h"
#include "ui/console/vocalo/VocaloIcons.h"

std::unique_ptr<SyncProperty<int>> MakeActiveMixPresetProperty(SyncMultiClient& client)
{
    return std::make_unique<SyncProperty<int>>(client, SyncPath { "AUDIO" }, "activeVocaloMixPreset",
                                               ConsoleDomains::activeVocaloMixPreset, 0);
}

int DrawnMixPreset(const SyncPropertyBase<int>& activePreset)
{
    // A value without a drawn code falls back to the custom mix, so callers need no case for an
    // unknown preset.
    return activePreset.drawnCode().value_or(-1);
}

MixProfileTable::MixProfileTable(SyncMultiClient& client) : activePreset(MakeActiveMixPresetProperty(client))
{
    setOpaque(false);
    activePreset->addListener(this);
    valueChanged(*activePreset);
}

MixProfileTable::~MixProfileTable()
{
    activePreset->removeListener(this);
}

// Starts with every source in both mixes and takes out the exceptions, so a preset without a case
// keeps them all. Presets 1 and 2 drop their sources from both rows; preset 3 drops HDMI and USB 1
// from row 0 alone, so both are still in the headphone mix.
std::array<std::array<bool, 5>, 2> MixProfileTable::SourcesInMixes(int preset)
{
    std::array<std::array<bool, 5>, 2> in {};
    for (auto& row : in)
        row.fill(true);
    switch (preset)
    {
        case 1:
            in[0][soundPads] = in[1][soundPads] = false;
            break;
        case 2:
            in[0][hdmi] = in[1][hdmi] = in[0][usb2] = in[1][usb2] = false;
            break;
        case 3:
            in[0][hdmi] = in[0][usb1] = false;
            break;
        default:
            break;
    }
    return in;
}

void MixProfileTable::valueChanged(SyncPropertyBase<int>& property)
{
    if (&property != activePreset.get())
        return;
    inMix = SourcesInMixes(DrawnMixPreset(property));
    repaint();
}

void MixProfileTable::paint(juce::Graphics& g)
{
    // Six columns by three rows, the first of each holding the icons. At 604 by 94 the area is 600
    // by 90 with cells of 100 by 30, and cell(1, 2) starts at 202, 32.
    const auto area = getLocalBounds().toFloat().reduced(2.0f);
    const float cw = area.getWidth() / 6.0f, rh = area.getHeight() / 3.0f;
    const auto cell = [&](int row, int column) {
        return juce::Rectangle<float>(area.getX() + cw * (float) column, area.getY() + rh * (float) row, cw, rh);
    };
    const auto drawIcon = [&](VocaloIcon icon, float w, float h, juce::Rectangle<float> in) {
        makeVocaloIcon(icon)->drawWithin(g, juce::Rectangle<float>(w, h).withCentre(in.getCentre()),
                                         juce::RectanglePlacement::centred, 1.0f);
    };
    struct SourceIcon
    {
        VocaloIcon icon;
        float w, h;
    };
    // In the order of the Column enum, which also indexes the flags; reordering one without the
    // other would put ticks under the wrong source.
    const SourceIcon sources[] = { { VocaloIcon::microphone, 16, 23 }, { VocaloIcon::soundPads, 23, 21 },
                                   { VocaloIcon::hdmi, 25, 10 },       { VocaloIcon::usb1, 16, 21 },
                                   { VocaloIcon::usb2, 16, 21 } };
    for (int c = 0; c < 5; ++c)
        drawIcon(sources[c].icon, sources[c].w, sources[c].h, cell(0, c + 1));
    drawIcon(VocaloIcon::stream, 18, 14, cell(1, 0));
    drawIcon(VocaloIcon::headphones, 16, 15, cell(2, 0));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 5; ++c)
        {
            // Shifted by one past the icon row and column: inMix[0][hdmi] is drawn in cell(1, 3).
            if (inMix[(size_t) r][(size_t) c])
                drawIcon(VocaloIcon::tick, 17, 13, cell(r + 1, c + 1));
            else
                drawIcon(VocaloIcon::muted, 21, 17, cell(r + 1, c + 1));
        }

    // Inner lines only, two across and five down, drawn last so that they lie over the icons. The
    // table has no outer border.
    g.setColour(juce::Colours::white);
    for (int r = 1; r < 3; ++r)
        g.fillRect(area.getX(), area.getY() + rh * (float) r, area.getWidth(), 1.0f);
    for (int c = 1; c < 6; ++c)
        g.fillRect(area.getX() + cw * (float) c, area.getY(), 1.0f, area.getHeight());
}
