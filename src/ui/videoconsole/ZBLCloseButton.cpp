/*
 * Draws the close button's picture through a function other title bar buttons can share, and sets
 * a title for screen readers because the button has no text.
 */
#include "ui/videoconsole/ZBLCloseButton.h"

#include "ui/videoconsole/CambrelArtwork.h"

void paintZBLTitleButton(juce::Graphics& g, const juce::Button& b, const juce::Drawable* image, bool down)
{
    // Without a picture nothing is drawn.
    if (image != nullptr)
        image->drawWithin(g, b.getLocalBounds().toFloat(), juce::RectanglePlacement::centred, down ? 0.7f : 1.0f);
}

ZBLCloseButton::ZBLCloseButton() : juce::Button({}), image(cambrelArtwork::closeButton())
{
    setTitle(juce::translate("Close"));
}

ZBLCloseButton::~ZBLCloseButton() = default;

void ZBLCloseButton::paintButton(juce::Graphics& g, bool, bool down)
{
    paintZBLTitleButton(g, *this, image.get(), down);
}
