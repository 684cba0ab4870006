/*
 * Paints the link and unlink buttons through one base class, to which the two subclasses supply
 * just a word, a colour, an icon size and a function making the icon. The icon is tinted when
 * enablement changes, while the outline and text choose their colour at each paint.
 */
#include "ui/videoconsole/audio/CambrelLinkButton.h"

#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/widgets/AudioArtwork.h"

#include <cmath>

CambrelLinkButtonBase::CambrelLinkButtonBase(const char* w, juce::Colour c, int size,
                                             std::unique_ptr<juce::Drawable> (*make)())
    : juce::Button({}), colour(c), word(w), iconSize(size), makeIcon(make)
{
    suffixConnection = suffix.changed.connect([this](const juce::String&) { repaint(); });
    // Makes the first icon, since construction itself brings no enablement change.
    enablementChanged();
}

CambrelLinkButtonBase::~CambrelLinkButtonBase() = default;

void CambrelLinkButtonBase::enablementChanged()
{
    // Tinting replaces the white for good, so each change needs a fresh icon that still has white
    // in it.
    icon = makeIcon();
    // isEnabled() is false when this button or any parent is disabled.
    icon->replaceColour(juce::Colours::white, isEnabled() ? colour : juce::Colour(disabledColour));
    repaint();
}

juce::Colour CambrelLinkButtonBase::drawingColour(bool highlighted) const
{
    if (! isEnabled())
        return juce::Colour(disabledColour);
    // Highlighting darkens each channel to 5/7: the blue 62, 139, 255 becomes 44, 99, 182. The
    // icon keeps its full colour.
    if (highlighted)
        return juce::Colour((juce::uint8) (colour.getRed() * 5 / 7), (juce::uint8) (colour.getGreen() * 5 / 7),
                            (juce::uint8) (colour.getBlue() * 5 / 7), colour.getAlpha());
    return colour;
}

juce::String CambrelLinkButtonBase::text() const
{
    return juce::translate(word) + suffix.get();
}

void CambrelLinkButtonBase::paintButton(juce::Graphics& g, bool highlighted, bool)
{
    const auto c = drawingColour(highlighted);
    g.setColour(c);
    // The half-pixel inset puts the 1 px line on whole pixels.
    g.drawRoundedRectangle(0.5f, 0.5f, (float) juce::jmax(getWidth() - 1, 0), (float) juce::jmax(getHeight() - 1, 0),
                           3.0f, 1.0f);

    const auto font = makeCambrelFont(14.0f);
    const auto label = text();
    const int w = (int) std::ceil(font.getStringWidthFloat(label));
    // Centres icon, 10 px gap and text as one block: width 120, text 40 and icon 13 give x0 = 57 /
    // 2 = 28, with the text at 51. A label too wide makes x0 negative and cuts the icon on the
    // left.
    const int x0 = juce::jmin((getWidth() - w - iconSize - 10) / 2, getWidth());
    if (icon != nullptr)
        icon->drawWithin(g, juce::Rectangle<float>((float) x0, (float) ((getHeight() - iconSize) / 2), (float) iconSize,
                                                   (float) iconSize),
                         juce::RectanglePlacement::centred, 1.0f);
    g.setFont(font);
    g.setColour(c);
    g.drawText(label, x0 + iconSize + 10, 0, getWidth() - (x0 + iconSize + 10), getHeight(),
               juce::Justification::centredLeft, true);
}

CambrelLinkButton::CambrelLinkButton()
    : CambrelLinkButtonBase("LINK", juce::Colour(0xff3e8bffu), 13, &audioArtwork::chainClosed)
{
}

CambrelUnlinkButton::CambrelUnlinkButton()
    : CambrelLinkButtonBase("UNLINK", juce::Colour(0xffff4747u), 14, &audioArtwork::chainBroken)
{
}
