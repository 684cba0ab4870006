#include "ui/kit/MultilineLabel.h"

#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

#include <cmath>

MultilineLabel::MultilineLabel() : colour(paletteColour(64))
{
}

MultilineLabel::~MultilineLabel() = default;

void MultilineLabel::setText(const juce::String& newText)
{
    text = newText;
    setDescription(text);
    repaint();
}

void MultilineLabel::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    if (w <= 0 || h <= 0)
        return;
    const auto font = makeAppFont(bold ? 1 : 0, 1.0f).withPointHeight(fontHeight);
    g.setFont(font);
    g.setColour(colour);
    const int lines = maxLines >= 1 ? maxLines : h / std::max(1, (int) std::ceil(font.getHeight()));
    g.drawFittedText(text, 0, 0, w, h, justification, lines);
}
