#include "ui/kit/PlusMinusButton.h"

#include "ui/kit/Artwork.h"
#include "ui/kit/Palette.h"

PlusMinusButton::PlusMinusButton(int kind) : juce::Button({}), colour(paletteColour(2))
{
    if (kind == 0)
    {
        icon = createArtworkDrawable("plus.svg");
        if (icon != nullptr)
            icon->replaceColour(paletteColour(0), paletteColour(1));
    }
    else if (kind == 1)
    {
        icon = createArtworkDrawable("minus.svg");
    }
}

PlusMinusButton::~PlusMinusButton() = default;

void PlusMinusButton::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const float m = std::min(w, h) * 0.5f * iconInset;
    iconArea = { m, m, std::max(w - 2.0f * m, 0.0f), std::max(h - 2.0f * m, 0.0f) };
}

void PlusMinusButton::paintButton(juce::Graphics& g, bool, bool isDown)
{
    g.setColour(isDown ? colour.darker(0.4f) : colour);
    g.fillRoundedRectangle(getLocalBounds().toFloat(), cornerSize);
    if (icon != nullptr)
        icon->drawWithin(g, iconArea, juce::RectanglePlacement::centred, isDown ? 0.4f : 1.0f);
}
