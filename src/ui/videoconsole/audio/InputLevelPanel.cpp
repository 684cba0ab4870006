/*
 * Draws a gain value and steps it with two buttons, holding no state beyond its three properties.
 * A press writes `gain`; the change signal then runs updateEnablement, which sets both buttons and
 * repaints the number. The drawn value, the steps and the button states share the limits from
 * within(), so they agree with one another.
 */
#include "ui/videoconsole/audio/InputLevelPanel.h"

#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/widgets/AudioArtwork.h"

InputLevelPanel::InputLevelPanel(Property_Base<bool>& hold, const Domain<int>& d) : holdOpen(hold), domain(d)
{
    minusButton.setTitle(juce::translate("Gain Down"));
    plusButton.setTitle(juce::translate("Gain Up"));
    for (auto* b : { &minusButton, &plusButton })
    {
        auto icon = b == &minusButton ? audioArtwork::minus() : audioArtwork::plus();
        icon->replaceColour(juce::Colours::black, juce::Colours::white);
        b->setImages(icon.get());
        b->repeatWhileHeld.set(true);
        b->imageIndentRatio.set(0.0f);
        b->borderColour = juce::Colour(0xff404245u);
        b->offColour = juce::Colours::transparentBlack;
        b->onColour = juce::Colours::transparentBlack;
        b->fillColour = juce::Colours::transparentBlack;
        // Nothing of the button covers its corners: the panel's face shows there, not
        // whatever the window held before.
        b->setOpaque(false);
        b->addListener(this);
        addAndMakeVisible(*b);
    }
    connections.emplace_back(gain.changed.connect([this](int) { updateEnablement(); }));
    connections.emplace_back(range.changed.connect([this](std::pair<int, int>) { updateEnablement(); }));
    // The offset alters the printed number but not the limits, so a repaint is enough and the
    // buttons are left alone.
    connections.emplace_back(displayOffset.changed.connect([this](int) { repaint(); }));
    updateEnablement();
}

InputLevelPanel::~InputLevelPanel()
{
    connections.clear();
    minusButton.removeListener(this);
    plusButton.removeListener(this);
}

// Built afresh from `range` on each call, so a new range takes effect at once with nothing cached
// to update.
Domain<int> InputLevelPanel::within() const
{
    const auto [low, high] = range.get();
    return domain.narrowed(low, high);
}

int InputLevelPanel::drawnGain() const
{
    return within().drawn(gain.get());
}

// Runs for a new range as well as a new gain, since either can change the drawn number and the
// steps left.
void InputLevelPanel::updateEnablement()
{
    // Disabling a button that holds the focus moves the focus, which would close the page.
    holdOpen.set(true);
    const auto steps = within();
    minusButton.setEnabled(steps.stepped(gain.get(), -1).has_value());
    plusButton.setEnabled(steps.stepped(gain.get(), +1).has_value());
    holdOpen.set(false);
    repaint();
}

void InputLevelPanel::buttonClicked(juce::Button* b)
{
    if (b != &minusButton && b != &plusButton)
        return;
    // No value means the step is not possible, and then `gain` is not written. With a range of 0
    // to 60, minus at 60 writes 59 and plus writes nothing.
    if (const auto next = within().stepped(gain.get(), b == &minusButton ? -1 : 1))
        gain.set(*next);
}

void InputLevelPanel::resized()
{
    // The buttons stand 8 below the middle: in a panel 100 high, (100 - 27) / 2 + 8 = 44.
    const int y = (getHeight() - 27) / 2 + 8;
    minusButton.setBounds(0, y, 27, 27);
    plusButton.setBounds(getWidth() - 27, y, 27, 27);
}

void InputLevelPanel::paint(juce::Graphics& g)
{
    g.setColour(juce::Colours::white);
    g.setFont(makeCambrelFont(17.0f));
    g.drawText(juce::translate("GAIN").toUpperCase(), 0, 0, getWidth(), 20, juce::Justification::centred, false);

    // isEnabled() is false when this panel or any parent is disabled.
    const float alpha = isEnabled() ? 1.0f : 0.5f;
    const juce::Rectangle<int> box((getWidth() - 94) / 2, 30, 94, 45);
    g.setColour(juce::Colours::black);
    g.fillRoundedRectangle(box.toFloat(), 3.0f);

    // The value and its unit fade when the panel is disabled; the caption above them keeps its
    // full white.
    g.setColour(juce::Colours::white.withAlpha(alpha));
    g.setFont(makeCambrelFont(24.0f));
    // Both within a few hundred: their sum cannot overflow.
    g.drawText(juce::String(drawnGain() + displayOffset.get()), box, juce::Justification::centred, false);
    g.setFont(makeCambrelFont(16.0f));
    g.drawText("dB", 0, 80, getWidth(), getHeight() - 80, juce::Justification::centred, false);
}
