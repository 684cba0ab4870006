/*
 * Switches presentation mode through a pair of buttons bound to one synchronised bool. A click
 * writes the property and leaves the buttons alone; valueChanged() then gives the mode to both,
 * and each decides for itself whether it is the lit one. The info button just raises a signal
 * owned elsewhere. The property belongs to the object passed in, which must outlive the selector.
 */
#include "ui/console/vocalo/PresentationSelector.h"

#include "ui/console/vocalo/VocaloIcons.h"
#include "ui/kit/Fonts.h"

// Kind 1 is the On button; any other value makes an Off button.
PresentationOnOffButton::PresentationOnOffButton(int k) : juce::Button({}), kind(k)
{
    setOpaque(false);
    label.setFont(makeAppFont(0, 16.0f));
    label.setJustificationType(juce::Justification::centred);
    label.setInterceptsMouseClicks(false, false);
    label.setAccessible(false);
    label.setText(juce::translate(kind == 1 ? "On" : "Off"), juce::dontSendNotification);
    addAndMakeVisible(label);
    setDescription(juce::translate("Presentation Mode") + " " + label.getText());
    modeConnection = modeState.changed.connect([this](bool) { update(); });
    update();
}

void PresentationOnOffButton::update()
{
    // Lit when the mode matches the button: with the mode false, On gives false == true and stays
    // dark, while Off gives false == false and lights up. With a shared mode exactly one of the
    // pair is lit.
    highlighted = modeState.get() == (kind == 1);
    // Dark text on the filled white button, white text on the outlined one, so the colour has to
    // change together with the fill.
    label.setColour(juce::Label::textColourId, highlighted ? juce::Colour(0xff131313) : juce::Colours::white);
    repaint();
}

void PresentationOnOffButton::paintButton(juce::Graphics& g, bool, bool)
{
    g.setColour(juce::Colours::white);
    if (highlighted)
        g.fillRoundedRectangle(getLocalBounds().toFloat(), 4.0f);
    else
        g.drawRoundedRectangle(getLocalBounds().toFloat().withSizeKeepingCentre(
                                   juce::jmax(0.0f, (float) getWidth() - 4.0f), juce::jmax(0.0f, (float) getHeight() - 4.0f)),
                               4.0f, 2.0f);
}

void PresentationOnOffButton::resized()
{
    label.setBounds(getLocalBounds());
}

VocaloInfoButton::VocaloInfoButton() : juce::Button({}), drawing(makeVocaloIcon(VocaloIcon::info))
{
    setOpaque(false);
    setDescription(juce::translate("Presentation Mode information"));
}

void VocaloInfoButton::paintButton(juce::Graphics& g, bool, bool down)
{
    // The icon is the whole button, so pressing shows as a drop to 0.4 opacity.
    drawing->drawWithin(g, getLocalBounds().toFloat(), juce::RectanglePlacement::centred, down ? 0.4f : 1.0f);
}

PresentationSelector::PresentationSelector(SvSyncTypes::MiscSystem& m, sigslot::signal_st<bool>& showInfo) : misc(m)
{
    setOpaque(false);
    title.setFont(makeAppFont(0, 16.0f));
    title.setColour(juce::Label::textColourId, juce::Colours::white);
    title.setJustificationType(juce::Justification::centred);
    title.setInterceptsMouseClicks(false, false);
    title.setText(juce::translate("Presentation Mode"), juce::dontSendNotification);
    misc.presenterMode.addListener(this);
    onButton.onClick = [this] { misc.presenterMode.setAsync(true); };
    offButton.onClick = [this] { misc.presenterMode.setAsync(false); };
    // Captures the signal by reference, so it must live as long as the button.
    infoButton.onClick = [&showInfo] { showInfo(true); };
    addAndMakeVisible(title);
    addAndMakeVisible(offButton);
    addAndMakeVisible(onButton);
    addAndMakeVisible(infoButton);
    // Lights the right button for the current mode without waiting for a change; this also keeps
    // both buttons in agreement from the start.
    valueChanged(misc.presenterMode);
}

PresentationSelector::~PresentationSelector()
{
    // The property outlives this listener, and would otherwise call a destroyed component.
    misc.presenterMode.removeListener(this);
}

void PresentationSelector::valueChanged(SyncPropertyBase<bool>& property)
{
    if (&property != &misc.presenterMode)
        return;
    const bool mode = property.get();
    // Both get the same mode, not opposite ones; update() does the inversion for Off.
    offButton.modeState.set(mode);
    onButton.modeState.set(mode);
}

// Off spans x 50 to 107 and On 112 to 169 in a row that starts at y 37. The info button takes a
// square of what is left, shrunk by a quarter on each side: at a width of 250, d is 43 and the
// icon is 23 wide at x 179. Cuts are capped, so a small area gives empty parts.
void PresentationSelector::resized()
{
    auto area = getLocalBounds();
    title.setBounds(area.removeFromTop(juce::jmin(area.getHeight(), 27)));
    area.removeFromTop(juce::jmin(area.getHeight(), 10));
    auto row = area.removeFromTop(juce::jmin(area.getHeight(), 43));
    row.removeFromLeft(juce::jmin(row.getWidth(), 50));
    offButton.setBounds(row.removeFromLeft(juce::jmin(row.getWidth(), 57)));
    row.removeFromLeft(juce::jmin(row.getWidth(), 5));
    onButton.setBounds(row.removeFromLeft(juce::jmin(row.getWidth(), 57)));
    const int d = juce::jmin(row.getWidth(), row.getHeight());
    infoButton.setBounds(juce::Rectangle<int>(row.getX(), row.getY(), d, d).reduced(d / 4));
}
