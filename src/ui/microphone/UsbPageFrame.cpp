/*
 * Stateless helpers over components that the caller owns. Captions get their text and font first,
 * since layoutRow measures that text and skips hidden controls; a change of text or visibility
 * needs another layout. The two gain conversions share a range but are not exact inverses, as one
 * truncates and the other rounds.
 */
#include "ui/microphone/UsbPageFrame.h"

#include "ui/kit/Artwork.h"
#include "ui/kit/ColouredDrawableButton.h"
#include "ui/kit/Fonts.h"
#include "ui/wireless/HpfControl.h"

#include <cmath>

namespace usbpage {

unsigned char gainToLevel(float gainDb, float minDb, float maxDb)
{
    const float span = maxDb - minDb;
    // The negated test also catches limits that are not numbers. Both checks must precede the
    // clamp, which needs ordered bounds, and the cast, which is undefined for NaN.
    if (!(span > 0.0f) || std::isnan(gainDb))
        return 0;
    const float share = (std::clamp(gainDb, minDb, maxDb) - minDb) / span;
    return (unsigned char) std::clamp((int) (share * 100.0f), 0, 100);
}

float levelToGain(unsigned char level, float minDb, float maxDb)
{
    // Over 0 to 60 dB, level 34 gives 20.4 and so 20 dB, which gainToLevel turns into 33.
    return std::round(minDb + (maxDb - minDb) * (float) level / 100.0f);
}

HighPassFiltrable nextHighPass(HighPassFiltrable value)
{
    const int v = (int) value;
    return (v >= 0 && v < 2) ? HighPassFiltrable(v + 1) : HighPassFiltrable::off;
}

void setUpCaption(juce::Label& caption, const juce::String& text)
{
    caption.setText(text, juce::dontSendNotification);
    caption.setFont(makeAppFont(0, 1.0f).withPointHeight(11.0f));
    caption.setJustificationType(juce::Justification::centredTop);
    caption.setAccessible(false);
}

void colourCaption(juce::Label& caption)
{
    caption.setColour(juce::Label::textColourId, juce::Colour(0xFFFFFFFF));
}

void colourRowButton(ColouredDrawableButton& button)
{
    button.offColour = juce::Colour(backgroundColour);
    button.onColour = juce::Colour(backgroundColour);
    button.borderColour = juce::Colour(0xFF656565);
    button.fillColour = juce::Colour(backgroundColour);
    button.repaint();
}

void layoutRow(const std::vector<Row>& rows, int width)
{
    int n = 0;
    for (const auto& row : rows)
        n += row.first->isVisible() ? 1 : 0;
    // A row of n controls spans 78 * n - 22 pixels, as the last has no gap after it. Three in a
    // width of 400 start at 94, 172 and 250 and end at 306, leaving 94 on both sides.
    int x = (width - 78 * n + 22) / 2;
    for (const auto& [control, caption] : rows)
    {
        if (!control->isVisible())
            continue;
        control->setBounds(x, 19, 56, 56);
        // Measured in the font the look-and-feel reports for the label, which need not be the one
        // set on it.
        const auto font = caption->getLookAndFeel().getLabelFont(*caption);
        const int t = (int) std::ceil(font.getStringWidthFloat(caption->getText()));
        const int tw = std::max(t, 51);
        // A text 71 wide gives a caption from x - 10 to x + 66, 10 pixels past the control on both
        // sides.
        caption->setBounds(x - (tw - 51) / 2, 77, tw + 5, 40);
        x += 78;
    }
}

juce::String highPassText(HighPassFiltrable value)
{
    switch (value)
    {
        case HighPassFiltrable::off: return juce::translate("Disabled");
        case HighPassFiltrable::low: return "75Hz";
        case HighPassFiltrable::high: return "150Hz";
    }
    return {};
}

void showHighPass(HpfControl& button, HighPassFiltrable value, const juce::Label* caption)
{
    const char* name = "hpf-off.svg";
    juce::uint32 colour = 0xFF848484;
    float inset = 0.3f;
    if (value == HighPassFiltrable::low || value == HighPassFiltrable::high)
    {
        name = value == HighPassFiltrable::low ? "hpf-75.svg" : "hpf-150.svg";
        colour = 0xFF4681CD;
        inset = 0.25f;
    }
    button.imageIndentRatio.set(inset);
    auto off = createArtworkDrawable(name);
    if (off != nullptr)
    {
        // Recoloured before the copy is made, so the on and off images have the same colour.
        off->replaceColour(juce::Colour(0xFF666666), juce::Colour(colour));
        auto on = off->createCopy();
        setButtonImagesRecoloured(button, off, on, {}, {}, {});
    }
    if (caption != nullptr)
        button.setDescription(caption->getText() + " " + highPassText(value));
}

} // namespace usbpage
