/*
 * Shows one bank of pads as two columns of tiles in the middle third, with the pad names on the
 * outer sides. Update turns the selected bank into per-slot text, colours and icons, then calls
 * resized for the layout and asks for a repaint. paint draws from those stored values without
 * reading the pads, so a changed pad shows only after Update has run.
 */
#include "ui/console/channel_config/ChanPadsDisplay.h"

#include "core/DeviceText.h"
#include "ui/console/pads/PadArtwork.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

namespace {

constexpr std::array<juce::uint32, 12> padColourTable { 0xffdd1919, 0xffff7a00, 0xffffb800, 0xffffe600,
                                                        0xff7ecc00, 0xff00b800, 0xff00daa6, 0xff00cbf8,
                                                        0xff0047ff, 0xff7000ff, 0xffad00ff, 0xffff00e5 };

// Types outside 1 to 4 give null, and Update then leaves the tile without an icon.
const char* padKindArtwork(int type)
{
    switch (type)
    {
        case 1: return "pad-sound.svg";
        case 2: return "pad-effect.svg";
        case 3: return "pad-mixer.svg";
        case 4: return "pad-midi.svg";
        default: return nullptr;
    }
}

// Shrinks each part's distance to 255 by 1 + a and keeps the alpha. With a = 0.4, a part of 100
// becomes 255 - 155 / 1.4, cut to 144.
juce::Colour brightened(juce::Colour c, float a)
{
    const auto part = [a](juce::uint8 v) { return (juce::uint8) (255.0f - (255.0f - (float) v) / (1.0f + a)); };
    return juce::Colour(part(c.getRed()), part(c.getGreen()), part(c.getBlue()), c.getAlpha());
}

// Divides each part by 1 + a: with a = 0.4, 100 becomes 71. The alpha is kept.
juce::Colour darkened(juce::Colour c, float a)
{
    const auto part = [a](juce::uint8 v) { return (juce::uint8) ((float) v / (1.0f + a)); };
    return juce::Colour(part(c.getRed()), part(c.getGreen()), part(c.getBlue()), c.getAlpha());
}

} // namespace

ChanPadsDisplay::ChanPadsDisplay(SyncArray::Indexed<SvSyncTypes::Pad>& p, SyncPropertyBase<int>& bank, int perBank)
    : pads(p), selectedBank(bank), padsPerBank(perBank)
{
    for (auto& label : labels)
    {
        label.setColour(juce::Label::textColourId, juce::Colours::white);
        label.setFont(makeAppFont(0, 12.0f));
        // Clicks on a name pass through to what lies beneath.
        label.setInterceptsMouseClicks(false, false);
        addAndMakeVisible(label);
    }
    selectedBank.addListener(this);
    pads.addListener(this);
    Update();
}

ChanPadsDisplay::~ChanPadsDisplay()
{
    selectedBank.removeListener(this);
    pads.removeListener(this);
}

// Slots count from 0 within the bank: with 8 pads per bank, slot 3 of bank 2 is pad 19. The result
// can be null for an empty slot.
std::shared_ptr<SvSyncTypes::Pad> ChanPadsDisplay::PadOfSlot(int t) const
{
    return pads.get(selectedBank.get() * padsPerBank + t);
}

void ChanPadsDisplay::Update()
{
    const int first = selectedBank.get() * padsPerBank;
    for (int m = first; m < first + padsPerBank; ++m)
    {
        // The second modulo keeps the slot in range for a negative m too: with 8 per bank, -7
        // gives slot 1.
        const auto t = (std::size_t) (((m % padsPerBank) + padsPerBank) % padsPerBank);
        // Cleared first, so a slot whose pad is gone or has no artwork does not keep the old icon.
        icons[t].reset();
        if (const auto pad = pads.get(m))
        {
            labels[t].setText(oneLineText(pad->padName.get()).replace("_", " "), juce::dontSendNotification);
            tileColours[t] = brightened(paletteColour(71), 0.4f);
            if (const char* art = padKindArtwork((int) pad->padType.get()))
            {
                const int colourIndex = pad->padColourIndex.get();
                // A colour index outside 0 to 11 becomes fully transparent instead of reading past
                // the table.
                const auto colour = colourIndex >= 0 && colourIndex < 12 ? juce::Colour(padColourTable[(std::size_t) colourIndex])
                                                                         : juce::Colour(0u);
                icons[t] = padArtwork(art, juce::Colour(0xff000000), colour);
            }
        }
        else
        {
            labels[t].setText({}, juce::dontSendNotification);
            tileColours[t] = brightened(paletteColour(71), 0.1f);
        }
    }
    // Names in the left column align right and those in the right column align left, so both run
    // up against their tiles.
    for (int i = 0; i < capacity; ++i)
        labels[(std::size_t) i].setJustificationType(i < padsPerBank / 2 ? juce::Justification::centredRight
                                                                         : juce::Justification::centredLeft);
    // Called by hand because icon bounds depend on which pads exist and on their type, even when
    // the size has not changed.
    resized();
    repaint();
}

void ChanPadsDisplay::resized()
{
    const int w = getWidth(), h = getHeight();
    const int top = juce::jmin(h, 10);
    const int rest = h - top;
    // Four rows with three gaps of 5. At 300 by 115, rest is 105, so tiles are 22 high and 47 wide
    // and labels 26 high.
    const int rowH = juce::jmax(0, (rest - 15) / 4);
    const int labelH = juce::jmax(0, rest / 4);
    const int third = w / 3;
    const int tileW = (third - 5) / 2;
    for (auto& r : tileBounds)
        r = {};
    for (auto& r : iconBounds)
        r = {};
    const int half = padsPerBank / 2;
    for (int column = 0; column < 2; ++column)
    {
        // The left tiles start at one third and the right ones end at two thirds; for a width of
        // 300 they cover 100 to 147 and 153 to 200.
        auto tiles = juce::Rectangle<int>(column == 0 ? third : 2 * third - tileW, top, tileW, rest);
        auto names = juce::Rectangle<int>(column == 0 ? 0 : 2 * third, top, column == 0 ? third : w - 2 * third, rest);
        const int from = column == 0 ? 0 : half, to = column == 0 ? half : padsPerBank;
        for (int t = from; t < to; ++t)
        {
            tileBounds[(std::size_t) t] = tiles.removeFromTop(juce::jmin(rowH, tiles.getHeight()));
            if (t != to - 1)
                tiles.removeFromTop(juce::jmin(5, tiles.getHeight()));
            labels[(std::size_t) t].setBounds(names.removeFromTop(juce::jmin(labelH, names.getHeight())));
        }
    }
    // Slots beyond the bank's size get empty bounds, so their labels take no space.
    for (int t = padsPerBank; t < capacity; ++t)
        labels[(std::size_t) t].setBounds({});
    for (int t = 0; t < padsPerBank; ++t)
    {
        const auto pad = PadOfSlot(t);
        if (pad == nullptr)
            continue;
        const auto& tile = tileBounds[(std::size_t) t];
        const int side = (int) ((float) tile.getHeight() * 0.335f);
        int width = side;
        // Type 4 gets a wider icon: a tile 22 high gives side 7 and width 7 + 2 * 2 = 11. Slots
        // without a pad keep the empty bounds set above.
        if ((int) pad->padType.get() == 4)
            width = side + 2 * (int) ((float) side * 0.335f);
        iconBounds[(std::size_t) t] = { tile.getX() + tile.getWidth() / 2 - width / 2,
                                        tile.getY() + tile.getHeight() / 2 - side / 2, width, side };
    }
}

void ChanPadsDisplay::paint(juce::Graphics& g)
{
    for (int t = 0; t < padsPerBank; ++t)
    {
        const auto i = (std::size_t) t;
        const auto tile = tileBounds[i].toFloat();
        // The gradient runs down the tile, from its own colour at the top to a darker one at the
        // bottom.
        g.setGradientFill(juce::ColourGradient(tileColours[i], 0.0f, tile.getY(), darkened(tileColours[i], 0.4f), 0.0f,
                                               tile.getBottom(), false));
        g.fillRoundedRectangle(tile, 3.0f);
        if (icons[i] != nullptr)
            icons[i]->drawWithin(g, iconBounds[i].toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }
}
