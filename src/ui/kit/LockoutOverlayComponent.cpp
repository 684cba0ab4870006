/*
 * Builds the picture and message for one kind, then stacks them in fixed rows that shrink when the
 * height runs out. The constructor makes both, resized places them, and paint draws the veil and
 * the picture; the message is a child component and so appears over the veil.
 */
#include "ui/kit/LockoutOverlayComponent.h"

#include "ui/kit/Artwork.h"

LockoutOverlayComponent::LockoutOverlayComponent(unsigned kind)
{
    setOpaque(false);
    message = std::make_unique<MultilineLabel>();
    message->setOpaque(false);
    // Kinds 1 to 3 share a picture. A higher kind leaves icon null, which paint checks, and gets
    // an empty message key.
    if (kind == 0)
        icon = createArtworkDrawable("lockout-recording.svg");
    else if (kind <= 3)
        icon = createArtworkDrawable("lockout-show.svg");
    message->setText(juce::translate(messageKey(kind)));
    message->fontHeight = 36.0f;
    message->repaint();
    message->maxLines = 2;
    message->repaint();
    addAndMakeVisible(*message);
}

LockoutOverlayComponent::~LockoutOverlayComponent() = default;

juce::String LockoutOverlayComponent::messageKey(unsigned kind)
{
    switch (kind)
    {
        case 0: return "RECORDING IN PROGRESS";
        case 1: return "SHOW IMPORT IN PROGRESS";
        case 2: return "SHOW EXPORT IN PROGRESS";
        case 3: return "SHOW CREATION IN PROGRESS";
        default: return {};
    }
}

void LockoutOverlayComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xcc000000u));
    if (icon != nullptr)
        icon->drawWithin(g, iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

void LockoutOverlayComponent::resized()
{
    // Rows from the top; each takes what is left at most.
    const int w = getWidth();
    int y = 0, left = getHeight();
    // With a height of 400, the first three rows use 330, so the message gets 70 instead of 150;
    // later rows would get 0, never a negative height.
    const auto take = [&](int wanted) {
        const int h = std::max(0, std::min(wanted, left));
        const int top = y;
        y += h;
        left -= h;
        return std::pair<int, int>(top, h);
    };
    // For w = 301 and width 80 the row is 81 at x = 110, leaving 110 on both sides. A narrower
    // component gives its whole width.
    const auto centredWidth = [w](int width) {
        // An odd remainder goes to the row: 80 becomes 81 when width - 80 is odd.
        const int row = std::min(w, width + (w > width ? (w - width) % 2 : 0));
        return std::pair<int, int>((w - row) / 2, row);
    };

    take(221);
    const auto [iconY, iconH] = take(80);
    const auto [iconX, iconW] = centredWidth(80);
    iconArea = { iconX, iconY, iconW, iconH };
    take(29);
    const auto [messageY, messageH] = take(150);
    const auto [messageX, messageW] = centredWidth(288);
    message->setBounds(messageX, messageY, messageW, messageH);
}
