/*
 * Fills its inset bounds with one shape and repaints when the observable colour changes; the other
 * public fields are plain values, so changing them needs a repaint by the caller.
 */
#include "ui/console/config/FillComponent.h"

#include <algorithm>

FillComponent::FillComponent(juce::Colour c, int s, float corner) : colour(c), shape(s), cornerSize(corner)
{
    repaintOnChange = colour.changed.connect([this](juce::Colour) { repaint(); });
}

FillComponent::~FillComponent()
{
    repaintOnChange.disconnect();
    colour.changing.disconnect_all();
    colour.changed.disconnect_all();
}

void FillComponent::paint(juce::Graphics& g)
{
    g.setColour(colour.get());
    // A margin too large for the size gives 0, not a negative length: height 4 with margin 3
    // becomes 0.
    const juce::Rectangle<int> area(margin, margin, std::max(0, getWidth() - 2 * margin),
                                    std::max(0, getHeight() - 2 * margin));
    switch (shape)
    {
        case rectangle: g.fillRect(area); break;
        case roundedRectangle: g.fillRoundedRectangle(area.toFloat(), cornerSize); break;
        case ellipse: g.fillEllipse(area.toFloat()); break;
        default: break;
    }
}
