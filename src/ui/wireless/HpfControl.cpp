/*
 * Lays a white input picture over the toggle button its base class draws, in a band that
 * pictureArea works out from the button's size.
 */
#include "ui/wireless/HpfControl.h"

#include "ui/kit/Artwork.h"

std::unique_ptr<juce::Drawable> makeInputPicture(int kind)
{
    static constexpr const char* names[] = { "input-mic.svg", "input-mic-1.svg", "input-mic-2.svg" };
    if (kind < 0 || kind > 2)
        return nullptr;
    auto drawable = createArtworkDrawable(names[kind]);
    if (drawable != nullptr)
        drawable->replaceColour(juce::Colour(0xFF000000), juce::Colour(0xFFFFFFFF));
    return drawable;
}

HpfControl::HpfControl(int kind) : ColouredDrawableButton(roundedRectangle), picture(makeInputPicture(kind))
{
    setButtonStyle(juce::DrawableButton::ImageAboveTextLabel);
    setClickingTogglesState(true);
}

HpfControl::~HpfControl()
{
    picture.reset();
}

juce::Rectangle<int> HpfControl::pictureArea(int width, int height)
{
    // The top band is served first, then the bottom one, and the picture gets the rest: a height
    // of 70 leaves 28, while 36 gives 32 + 4 and leaves nothing.
    const int top = std::min(height, 32);
    const int bottom = std::min(height - top, 10);
    return { 0, top, width, height - top - bottom };
}

void HpfControl::paintButton(juce::Graphics& g, bool, bool down)
{
    // Passing false for the highlight keeps hovering from changing the look.
    ColouredDrawableButton::paintButton(g, false, down);
    const auto area = pictureArea(getWidth(), getHeight());
    if (picture != nullptr && !area.isEmpty())
        picture->drawWithin(g, area.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}
