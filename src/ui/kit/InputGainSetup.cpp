/*
 * Shows a gain as text between a minus and a plus button and passes presses on as
 * decreaseRequested and increaseRequested. A press changes no number here: the owner answers by
 * setting gain, whose changed signal leads to OnGainChanged, which rebuilds the text. resized
 * places the buttons and the valueArea that paint draws into.
 */
#include "ui/kit/InputGainSetup.h"

#include "platform/Announcer.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

InputGainSetup::InputGainSetup()
{
    title.setText(juce::translate("Level"), juce::dontSendNotification);
    title.setFont(makeAppFont(0, 1.0f).withPointHeight(18.5f));
    title.setJustificationType(juce::Justification::centred);
    title.setColour(juce::Label::textColourId, paletteColour(64));
    title.setEditable(false);
    addAndMakeVisible(title);

    minus = std::make_unique<PlusMinusButton>(1);
    plus = std::make_unique<PlusMinusButton>(0);
    minus->setDescription(juce::translate("Decrease gain"));
    plus->setDescription(juce::translate("Increase gain"));
    addAndMakeVisible(*minus);
    addAndMakeVisible(*plus);
    minus->onClick = [this] { decreaseRequested(); };
    plus->onClick = [this] { increaseRequested(); };

    connections.emplace_back(gain.changed.connect([this](int v) { OnGainChanged(v); }));
    // The offset alters only the text, so the current gain is formatted again.
    connections.emplace_back(showOffset.changed.connect([this](bool) { OnGainChanged(gain.get()); }));
}

InputGainSetup::~InputGainSetup() = default;

void InputGainSetup::OnGainChanged(int v)
{
    valueText.clear();
    // A gain of -10 reads 12 with the offset on. The sum is made in 64 bits because adding 22 near
    // the top of int would overflow.
    valueText.append(juce::String(showOffset.get() ? (juce::int64) v + 22 : (juce::int64) v),
                     makeAppFont(0, 1.0f).withPointHeight(valueFontSize));
    valueText.append(juce::translate("dB"), makeAppFont(0, 1.0f).withPointHeight(valueFontSize * 0.5f));
    valueText.setJustification(juce::Justification::centred);
    valueText.setColour(paletteColour(64));
    repaint();

    if (isShowing())
        platform::announcer().announce(juce::String(v) + "dB", platform::Announcer::Priority::medium);
}

void InputGainSetup::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const float f = 0.18f * w;
    // At 200 by 100, f is 36, g 128 and b about 14.5: minus starts at 36, plus near 149.5, and the
    // digits get the 99 between them.
    const float g = std::max(w - 2.0f * f, 0.0f);
    const float b = 0.113f * g;
    const float t = 0.28f * h;
    const float r = h - t;
    title.setBounds(juce::Rectangle<float>(0.0f, 0.0f, w, t).toNearestInt());
    minus->setBounds(juce::Rectangle<float>(f, t, b, r).toNearestInt());
    plus->setBounds(juce::Rectangle<float>(f + g - b, t, b, r).toNearestInt());
    valueArea = { f + b, t, g - 2.0f * b, r };
}

void InputGainSetup::paint(juce::Graphics& g)
{
    valueText.draw(g, valueArea);
}
