/*
 * Sizes everything from the measured name: the constructor sets up the label and its picture,
 * getContentSize derives the bubble's size from them, and resized places the picture, with the
 * wordmark above it if there is one, for paintContent to draw.
 */
#include "ui/console/channel_config/BubbleTag.h"

#include "ui/console/channel_config/ChannelConfigArtwork.h"
#include "ui/kit/Fonts.h"

#include <cmath>

BubbleTag::BubbleTag(const juce::String& text, bool brand) : showBrandLogo(brand)
{
    label.setEditable(false, false, false);
    label.setColour(juce::Label::textColourId, juce::Colour(0xffffffff));
    label.setJustificationType(juce::Justification::centred);
    label.setFont(makeAppFont(0, 1.0f).withPointHeight(14.0f));
    label.setText(text, juce::dontSendNotification);
    label.setSize(textWidth(), (int) label.getFont().getHeight() + 2);
    textImage = label.createComponentSnapshot(label.getLocalBounds(), true, 1.0f);
    if (showBrandLogo)
        wordmark = chanconfig::suiteWordmark();
}

BubbleTag::~BubbleTag() = default;

int BubbleTag::textWidth() const
{
    return (int) std::ceil(label.getFont().getStringWidthFloat(label.getText()));
}

void BubbleTag::getContentSize(int& width, int& height)
{
    // Side margins add 12 pixels, with a floor of 77: a name 50 wide gives 77, one 90 wide gives
    // 102.
    width = std::max(textWidth() + 12, 77);
    const int a = (int) label.getFont().getHeight() + 2 + (showBrandLogo ? 7 : 0);
    height = std::max(a + 10, 30);
}

void BubbleTag::resized()
{
    juce::BubbleComponent::resized();
    int w = 0, h = 0;
    getContentSize(w, h);
    const int lw = label.getWidth(), lh = label.getHeight();
    if (wordmark == nullptr)
    {
        textBounds = { (w - lw) / 2, (h - lh) / 2, lw, lh };
        return;
    }
    const int top = h / 2;
    wordmarkBounds = { w / 2 - 30, top / 2 - 3, 61, 7 };
    // The name is centred in the lower half less its last 6 pixels: at h = 30, top is 15, rest is
    // 9 and the centre line is 19.
    const int rest = h - top - std::min(h - top, 6);
    textBounds = { w / 2 - lw / 2, top + rest / 2 - lh / 2, lw, lh };
}

void BubbleTag::paintContent(juce::Graphics& g, int, int)
{
    if (wordmark != nullptr)
        wordmark->drawWithin(g, wordmarkBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    if (textImage.isValid())
        g.drawImage(textImage, textBounds.toFloat());
}
