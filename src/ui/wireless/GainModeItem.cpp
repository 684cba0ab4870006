/*
 * Turns a mode number from 1 to 4 into a caption and an icon, and paints both as one row of a
 * list. The constructor fetches caption and icon once and keeps them; after that, `selected` picks
 * the background, and a change of it repaints the row by signal. Another number gives an item with
 * no caption, icon or icon area, which paints as a plain bar.
 */
#include "ui/wireless/GainModeItem.h"

#include "ui/kit/Fonts.h"

#include <cstring>

namespace {

constexpr juce::uint32 gainItemBlue = 0xFF4681CD;

const char* const manualGainSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="10" viewBox="0 0 32 10">)"
    R"(<rect x="0" y="4" width="32" height="2" rx="1" fill="#000000"/>)"
    R"(<rect x="19" y="0" width="5" height="10" rx="1.5" fill="#000000"/></svg>)";
const char* const presetGainSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="23" height="18" viewBox="0 0 23 18">)"
    R"(<rect x="0" y="0" width="23" height="4" rx="1" fill="#000000"/>)"
    R"(<rect x="0" y="7" width="17" height="4" rx="1" fill="#000000"/>)"
    R"(<rect x="0" y="14" width="11" height="4" rx="1" fill="#000000"/></svg>)";
const char* const headphoneGainSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="21" height="21" viewBox="0 0 21 21">)"
    R"(<path d="M2.5 13V10.5a8 8 0 0 1 16 0V13" fill="none" stroke="#61FF00" stroke-width="2"/>)"
    R"(<rect x="1" y="12" width="5" height="8" rx="1.5" fill="#61FF00"/>)"
    R"(<rect x="15" y="12" width="5" height="8" rx="1.5" fill="#61FF00"/></svg>)";
const char* const headsetGainSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="24" viewBox="0 0 20 24">)"
    R"(<path d="M2 12V10a8 8 0 0 1 16 0v2" fill="none" stroke="#0094FF" stroke-width="2"/>)"
    R"(<rect x="0.5" y="11" width="5" height="7" rx="1.5" fill="#0094FF"/>)"
    R"(<rect x="14.5" y="11" width="5" height="7" rx="1.5" fill="#0094FF"/>)"
    R"(<path d="M3 17.5c0 3.5 3 5 7 5h2" fill="none" stroke="#0094FF" stroke-width="1.5"/>)"
    R"(<circle cx="13" cy="22.5" r="1.5" fill="#0094FF"/></svg>)";

// `svg` must be zero-terminated, since its length is measured here. JUCE returns null for text it
// cannot parse, so callers test the result.
std::unique_ptr<juce::Drawable> gainItemSvg(const char* svg)
{
    return juce::Drawable::createFromImageData(svg, std::strlen(svg));
}

} // namespace

std::unique_ptr<juce::Drawable> gainModeIcon(int mode)
{
    std::unique_ptr<juce::Drawable> icon;
    switch (mode)
    {
        case 1: icon = gainItemSvg(manualGainSvg); break;
        case 2: icon = gainItemSvg(presetGainSvg); break;
        // The last two pictures carry their own green and blue, so they return before the
        // recolouring below, which is meant for the black ones.
        case 3: return gainItemSvg(headphoneGainSvg);
        case 4: return gainItemSvg(headsetGainSvg);
        default: return nullptr;
    }
    if (icon != nullptr)
        icon->replaceColour(juce::Colours::black, juce::Colour(gainItemBlue));
    return icon;
}

juce::String gainModeText(int mode)
{
    switch (mode)
    {
        case 1: return juce::translate("Manual");
        case 2: return juce::translate("Preset");
        case 3: return juce::translate("Headphone");
        case 4: return juce::translate("Headset");
        default: return {};
    }
}

GainModeItem::GainModeItem(int m) : juce::Button({}), mode(m), text(gainModeText(m)), icon(gainModeIcon(m))
{
    setDescription(text);
    // The connection is a scoped member, so it ends with the item and the captured `this` does not
    // outlive it.
    repaintConnection = selected.changed.connect([this](bool) { repaint(); });
}

GainModeItem::~GainModeItem() = default;

juce::Rectangle<int> GainModeItem::iconArea(int w, int itemHeight) const
{
    // The lowest pixel row is the gap to the next item, so the icon is centred in the height above
    // it. With w = 260 and a height of 41, mode 1 gives x = 226, y = 11. The offsets 34 and 32
    // differ because the widths do: each picture is centred 21.5 pixels from the right edge.
    const int h = itemHeight - 1;
    switch (mode)
    {
        case 1:
        case 2: return { w - 34, (h - 17) / 2, 25, 17 };
        case 3: return { w - 32, (h - 20) / 2, 21, 20 };
        case 4: return { w - 32, (h - 25) / 2, 21, 25 };
        default: return {};
    }
}

void GainModeItem::paintButton(juce::Graphics& g, bool highlighted, bool)
{
    const int w = getWidth(), h = getHeight();
    auto colour = juce::Colour(selected.get() ? 0xFF353535u : 0xFF545554u);
    if (highlighted)
    {
        // Hovering moves each channel towards white by shrinking its distance from 255: 0x35 (53)
        // is 202 away, 202 / 1.1 is cut to 183, and the result is 72.
        auto lift = [](juce::uint8 c) { return (juce::uint8) (255 - (int) ((255 - c) / 1.1)); };
        colour = juce::Colour(lift(colour.getRed()), lift(colour.getGreen()), lift(colour.getBlue()));
    }
    g.setColour(colour);
    g.fillRect(0, 0, w, h - std::min(h, 1));
    if (icon != nullptr)
        icon->drawWithin(g, iconArea(w, h).toFloat(), juce::RectanglePlacement::centred, 1.0f);
    g.setColour(juce::Colours::white);
    g.setFont(makeAppFont(1, 1.0f).withPointHeight(14.0f));
    // The caption ends 7 pixels before the icon column: w = 260 leaves 219. Below 41 pixels the
    // subtraction stops at 0 instead of going negative.
    const int textWidth = w - 34 - std::min(w - 34, 7);
    g.drawText(text, juce::Rectangle<int>(0, 0, std::max(textWidth, 0), std::max(h - 1, 0)),
               juce::Justification::centredRight, true);
}
