// libFuzzer target: the icons of the console's PiP layouts as the composition editor's template
// chooser draws them: the console's answer to the layouts request read into groups, each layout's
// icon (an SVG text made of its rectangles) made a drawable as the menu makes it, and drawn as the
// menu draws an item's icon and a group's, and as the chooser draws the chosen layout's, into an
// image of the size the menu gives an item.
//
// Nothing may crash, hang or trip a sanitizer (JUCE's SVG parser and renderer are compiled with
// both), and every icon is a drawable.
#include "core/TextOfBytes.h"
#include "ui/videoconsole/CambrelArtwork.h"
#include "videoconsole/CambrelLayouts.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace {

void drawIcon(const juce::Drawable& icon, juce::Image& item)
{
    juce::Graphics g(item);
    g.fillAll(juce::Colours::black);
    // A menu item's icon, and the chooser's picture of the chosen layout (CompositionLookAndFeel,
    // CompositionSelector::paint).
    icon.drawWithin(g, { 17.0f, 4.5f, 48.0f, 27.0f }, juce::RectanglePlacement::centred, 1.0f);
    icon.drawWithin(g, juce::Rectangle<float>(80.0f, 45.0f).withCentre({ 100.0f, 18.0f }),
                    juce::RectanglePlacement::centred, 1.0f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // (As the console's link hands a text over.)
    const auto text = textOfBytes(data, size);
    const auto groups = CambrelLayouts::parse(text);
    juce::Image item(juce::Image::ARGB, 200, 36, true, juce::SoftwareImageType());
    int drawn = 0;
    for (const auto& group : groups)
        for (const auto& layout : group.layouts)
        {
            // (A menu of thousands of icons costs the run its time; the parse sees them all.)
            if (++drawn > 32)
                return 0;
            const auto icon = cambrelArtwork::fromSvgText(layout.icon);
            if (icon == nullptr)
                std::abort();
            drawIcon(*icon, item);
        }
    return 0;
}
