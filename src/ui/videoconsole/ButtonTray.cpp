/*
 * Paints a framed tray behind a group of buttons, sized from their bounds, and supplies the
 * settings font.
 */
#include "ui/videoconsole/ButtonTray.h"

#include "ui/kit/Fonts.h"

void drawButtonTray(juce::Graphics& g, std::initializer_list<const juce::Component*> buttons, int dx, int dy)
{
    juce::Rectangle<int> around;
    // Buttons without an area are skipped, and the first real one is taken as it is, since a union
    // with the empty start rectangle would stretch the tray to (0, 0). Visibility is not looked
    // at, and the pointers must not be null.
    for (const auto* c : buttons)
        if (! c->getBounds().isEmpty())
            around = around.isEmpty() ? c->getBounds() : around.getUnion(c->getBounds());
    if (around.isEmpty())
        return;
    const auto outer = around.expanded(dx, dy).toFloat();
    g.setColour(juce::Colour(0xff414141u));
    g.fillRoundedRectangle(outer, 8.0f);
    // Covers all but a 2-pixel rim of the first fill, which remains as the border.
    const auto inner = outer.reduced(2.0f);
    g.setGradientFill(juce::ColourGradient::vertical(juce::Colour(0xff2d2d2du), inner.getY(), juce::Colour(0xff232323u),
                                                     inner.getBottom()));
    g.fillRoundedRectangle(inner, 8.0f);
}

juce::Font settingsFont(bool bold, float pointHeight)
{
    return makeAppFont(bold ? 1 : 0, 1.0f).withPointHeight(pointHeight);
}
