#include "ui/console/vocalo/MixProfileTable.h"

#include "ui/kit/Fonts.h"

namespace {

// Plain stand-in drawings of the table's icons at their nominal sizes (black strokes on a
// transparent ground).
std::unique_ptr<juce::Drawable> tableIcon(int width, int height)
{
    const auto svg = juce::String("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"") + juce::String(width)
                     + "\" height=\"" + juce::String(height) + "\" viewBox=\"0 0 " + juce::String(width) + " "
                     + juce::String(height) + "\"><rect x=\"1\" y=\"1\" width=\"" + juce::String(width - 2)
                     + "\" height=\"" + juce::String(height - 2)
                     + "\" rx=\"2\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1.5\"/></svg>";
    const auto xml = juce::parseXML(svg);
    return xml != nullptr ? juce::Drawable::createFromSVG(*xml) : nullptr;
}

const std::array<juce::Point<int>, 9> mixTableIconSizes { { { 24, 18 }, { 24, 23 }, { 19, 28 }, { 49, 46 }, { 27, 11 },
                                                           { 41, 62 }, { 41, 62 }, { 18, 14 }, { 22, 18 } } };
const std::array<juce::Point<int>, 7> mixTableIconAreaSizes { { { 18, 14 }, { 16, 15 }, { 16, 23 }, { 23, 21 },
                                                               { 25, 10 }, { 16, 21 }, { 16, 21 } } };

} // namespace

std::unique_ptr<SyncProperty<int>> MakeActiveMixPresetProperty(SyncMultiClient& client)
{
    return std::make_unique<SyncProperty<int>>(client, SyncPath { "AUDIO" }, "activeVocaloMixPreset", 0);
}

MixProfileTable::MixProfileTable(SyncMultiClient& client) : activePreset(MakeActiveMixPresetProperty(client))
{
    for (size_t i = 0; i < icons.size(); ++i)
        icons[i] = tableIcon(mixTableIconSizes[i].x, mixTableIconSizes[i].y);
    for (size_t i : { size_t { 2 }, size_t { 3 } })
        if (icons[i] != nullptr)
            icons[i]->replaceColour(juce::Colour(0xff000000), juce::Colour(0xffffffff));
    for (size_t i = 0; i < iconAreas.size(); ++i)
        iconAreas[i] = { 0, 0, mixTableIconAreaSizes[i].x, mixTableIconAreaSizes[i].y };
    setOpaque(false);
    activePreset->addListener(this);
    valueChanged(*activePreset);
}

MixProfileTable::~MixProfileTable()
{
    activePreset->removeListener(this);
}

void MixProfileTable::valueChanged(SyncPropertyBase<int>& property)
{
    if (&property != activePreset.get())
        return;
    const int preset = property.get();
    for (int p = 0; p < 4; ++p)
        flags[(size_t) (1 + p)] = preset == p;
    flags[5] = preset == -1;
    repaint();
}

void MixProfileTable::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(0xff2d2d2d));
    for (const auto& cell : cells)
        if (! cell.isEmpty())
            g.fillRect(cell.reduced(1));
    for (int p = 0; p < 4; ++p)
        if (flags[(size_t) (1 + p)] && ! cells[(size_t) p].isEmpty())
        {
            g.setColour(juce::Colour(0xffd6d6d6));
            g.drawRect(cells[(size_t) p], 2);
        }
    for (size_t i = 0; i < iconAreas.size(); ++i)
        if (icons[i] != nullptr && ! iconAreas[i].isEmpty())
            icons[i]->drawWithin(g, iconAreas[i].toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

void MixProfileTable::resized()
{
    // Four preset columns in two rows of nine cells.
    const int w = getWidth() / 9, h = getHeight() / 2;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 9; ++column)
            cells[(size_t) (row * 9 + column)] = { column * w, row * h, w, h };
    for (size_t i = 0; i < iconAreas.size(); ++i)
        iconAreas[i].setPosition(cells[i + 1].getCentreX() - iconAreas[i].getWidth() / 2,
                                 cells[i + 1].getCentreY() - iconAreas[i].getHeight() / 2);
}
