/*
 * Draws a page that holds no microphone state: its one button sets the `isOpen` property it was
 * given, and whoever listens to that property does the rest. Layout is by fixed offsets, with
 * sizes clamped when painting so that a small window yields empty rather than negative areas.
 */
#include "ui/microphone/CaskoUsbSettings.h"

#include "ui/kit/Artwork.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

#include <algorithm>

namespace {

juce::Colour dimmedWhenHighlighted(juce::Colour c, bool highlighted)
{
    if (! highlighted)
        return c;
    // Scales each channel to about 71 percent and drops the fraction, so 255 becomes 182; alpha is
    // kept.
    const auto scale = [](juce::uint8 v) { return (juce::uint8) ((float) v * 0.71428573f); };
    return juce::Colour(scale(c.getRed()), scale(c.getGreen()), scale(c.getBlue()), c.getAlpha());
}

} // namespace

CaskoUsbSettings::Button::Button(std::unique_ptr<juce::Drawable> i) : juce::Button({}), image(std::move(i))
{
    setDescription(juce::translate("Audio Setup"));
}

CaskoUsbSettings::Button::~Button() = default;

void CaskoUsbSettings::Button::paintButton(juce::Graphics& g, bool highlighted, bool)
{
    const int w = getWidth(), h = getHeight();
    // The label strip takes the bottom 34 pixels first and the picture gets the rest: 150 of the
    // usual 184.
    const int b = std::max(std::min(h, 34), 0);
    const int y0 = h - b;
    g.setGradientFill(juce::ColourGradient(dimmedWhenHighlighted(paletteColour(120), highlighted), 0.0f, (float) y0,
                                           dimmedWhenHighlighted(paletteColour(121), highlighted), 0.0f, (float) h,
                                           false));
    g.fillRect(1, y0, std::max(w - 2, 0), b);
    g.setColour(dimmedWhenHighlighted(juce::Colours::white, highlighted));
    g.setFont(makeAppFont(0, 1.0f).withPointHeight(18.7f));
    g.drawText(juce::translate("Audio Setup"), juce::Rectangle<int>(1, y0 - 2, std::max(w - 2, 0), b),
               juce::Justification::centred, true);
    if (image != nullptr)
        image->drawWithin(g, juce::Rectangle<int>(0, 0, w, y0).toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

// The picture passed in goes to the button; the page's own `picture` is the small generic one.
// `isOpen` is captured by reference and must outlive the page.
CaskoUsbSettings::CaskoUsbSettings(Property_Base<bool>& isOpen, const juce::String& n,
                                   std::unique_ptr<juce::Drawable> devicePicture)
    : name(n), picture(createArtworkDrawable("usb-microphone-small.svg")),
      button(std::make_unique<Button>(std::move(devicePicture)))
{
    button->onClick = [&isOpen] { isOpen.set(true); };
    addAndMakeVisible(*button);
    setDescription(name);
}

CaskoUsbSettings::~CaskoUsbSettings() = default;

void CaskoUsbSettings::resized()
{
    button->setBounds(22, 124, 258, 184);
}

void CaskoUsbSettings::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.fillAll(paletteColour(131));
    // Each size is taken from what the ones before it left. With enough room the name starts at 18
    // + 82 + 15 = 115.
    const int l = std::min(w, 18), t = std::min(h, 21);
    const int pw = std::min(w - l, 82), ph = std::min(h - t, 82);
    if (picture != nullptr)
        picture->drawWithin(g, juce::Rectangle<int>(l, t, pw, ph).toFloat(), juce::RectanglePlacement::centred, 1.0f);
    const int gap = std::min(w - l - pw, 15);
    g.setColour(juce::Colours::white);
    g.setFont(makeAppFont(0, 1.0f).withPointHeight(29.0f));
    g.drawText(name, juce::Rectangle<int>(l + pw + gap, t, w - l - pw - gap, ph), juce::Justification::centredLeft, true);
}
