/*
 * Paints a button's face from colours kept in the button's own properties and falls back to the
 * base look when the current toggle state lacks one. Both methods read the toggle state at each
 * paint, so face and text switch together.
 */
#include "ui/kit/LookAndFeelWithGradients.h"

#include "ui/kit/Fonts.h"

LookAndFeelWithGradients::LookAndFeelWithGradients() = default;
LookAndFeelWithGradients::~LookAndFeelWithGradients() = default;

void LookAndFeelWithGradients::drawButtonBackground(juce::Graphics& g, juce::Button& button,
                                                    const juce::Colour& background, bool isHighlighted, bool isDown)
{
    const bool on = button.getToggleState();
    const auto& properties = button.getProperties();
    const auto top = properties[on ? gradientTopOnKey : gradientTopOffKey];
    const auto bottom = properties[on ? gradientBottomOnKey : gradientBottomOffKey];
    // A missing entry, or a colour of 0, reads false: that state keeps the plain face.
    if (! (bool) top || ! (bool) bottom)
    {
        // One colour alone is not enough: both ends must be set for the state being drawn.
        TessivLookAndFeel::drawButtonBackground(g, button, background, isHighlighted, isDown);
        return;
    }
    // Going through 64 bits keeps the low 32 whichever way the integer was stored: -1 and
    // 0xffffffff both give opaque white.
    const auto colour = [](const juce::var& v) { return juce::Colour((juce::uint32) (juce::int64) v); };
    g.setGradientFill(juce::ColourGradient(colour(top), 0.0f, 0.0f, colour(bottom), 0.0f, (float) button.getHeight(),
                                           false));
    g.fillRoundedRectangle(button.getLocalBounds().toFloat(), 4.0f);
}

void LookAndFeelWithGradients::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    auto colour = button.findColour(button.getToggleState() ? juce::TextButton::textColourOnId
                                                            : juce::TextButton::textColourOffId);
    // Replaces the colour's alpha with about half instead of scaling it.
    if (! button.isEnabled())
        colour = colour.withAlpha((juce::uint8) 0x80);
    g.setColour(colour);
    g.setFont(getTextButtonFont(button, button.getHeight()));
    // One line at a minimum scale of 1.0, so long text is cut short, not squeezed.
    g.drawFittedText(button.getButtonText(), 0, 0, button.getWidth(), button.getHeight(), juce::Justification::centred,
                     1, 1.0f);
}
