/*
 * Paints in two passes: the base class draws first, then the value goes over it as one line
 * starting 37 pixels down.
 */
#include "ui/wireless/SettingsButton.h"

#include "ui/kit/Fonts.h"

SettingsButton::SettingsButton() : ColouredDrawableButton(roundedRectangle)
{
    setButtonStyle(juce::DrawableButton::ImageAboveTextLabel);
    setToggleable(true);
}

void SettingsButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    ColouredDrawableButton::paintButton(g, highlighted, down);

    const auto font = makeAppFont(0, 1.0f).withPointHeight(10.0f);
    g.setFont(font);
    // The casts pick withAlpha's 0 to 255 overload, where 0x80 is about half.
    g.setColour(juce::Colours::white.withAlpha(isEnabled() ? (juce::uint8) 0xFF : (juce::uint8) 0x80));
    g.drawFittedText(getButtonText(), juce::Rectangle<int>(0, 37, getWidth(), (int) std::ceil(font.getHeight())),
                     juce::Justification::centred, 1);
}
