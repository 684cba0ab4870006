/*
 * Draws its own picture through the paint function shared with the close button, and sets a title
 * because it has no text.
 */
#include "ui/videoconsole/ZBLMinimiseButton.h"

#include "ui/videoconsole/CambrelArtwork.h"
#include "ui/videoconsole/ZBLCloseButton.h"

ZBLMinimiseButton::ZBLMinimiseButton() : juce::Button({}), image(cambrelArtwork::minimiseButton())
{
    setTitle(juce::translate("Minimise"));
}

ZBLMinimiseButton::~ZBLMinimiseButton() = default;

void ZBLMinimiseButton::paintButton(juce::Graphics& g, bool, bool down)
{
    paintZBLTitleButton(g, *this, image.get(), down);
}
