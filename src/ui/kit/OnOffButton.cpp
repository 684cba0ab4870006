#include "ui/kit/OnOffButton.h"

#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

OnOffButton::OnOffButton(Property_Base<bool>& s) : juce::Button({}), state(s)
{
    label.setFont(makeAppFont(0, 1.0f).withPointHeight(labelFontSize));
    label.setColour(juce::Label::textColourId, paletteColour(1));
    label.setJustificationType(juce::Justification::centred);
    label.setEditable(false);
    label.setInterceptsMouseClicks(false, false);
    label.setAccessible(false);
    addAndMakeVisible(label);
    onGradient = makeGradientFromColours(getLocalBounds().toFloat(), gradientColoursForType(gradientType), false);
    darkText = gradientType == 15;
    OnStateChanged(state.get());
    stateConnection = state.changed.connect([this](bool on) { OnStateChanged(on); });
}

OnOffButton::~OnOffButton() = default;

void OnOffButton::OnStateChanged(bool on)
{
    label.setText(juce::translate(on ? "ON" : "OFF"), juce::dontSendNotification);
    label.setColour(juce::Label::textColourId, on && darkText ? paletteColour(65) : paletteColour(64));
    setDescription(label.getText());
    resized();
    repaint();
}

void OnOffButton::SetOnColour(juce::Colour c)
{
    juce::ColourGradient face(c, 0.0f, 0.0f, c.darker(0.4f), 0.0f, (float) getHeight(), false);
    // The face it has already: nothing changes, nothing to draw.
    if (! onFaceFromRecipe && face == onGradient)
        return;
    onFaceFromRecipe = false;
    onGradient = std::move(face);
    darkText = c == juce::Colour(0xffffe600u);
    OnStateChanged(state.get());
    repaint();
}

void OnOffButton::resized()
{
    label.setBounds(getLocalBounds());
    if (onFaceFromRecipe)
        onGradient = makeGradientFromColours(getLocalBounds().toFloat(), gradientColoursForType(gradientType), false);
}

void OnOffButton::paintButton(juce::Graphics& g, bool, bool isDown)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setGradientFill(state.get() ? onGradient : makeGradientFromColours(bounds, gradientColoursForType(2), false));
    g.fillRoundedRectangle(bounds, cornerSize);
    if (isDown)
    {
        g.setColour(paletteColour(0).withAlpha((juce::uint8) 0x33));
        g.fillRoundedRectangle(bounds, cornerSize);
    }
}
