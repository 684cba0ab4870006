/*
 * Keeps one slider and the bound console's brightness in step without either echoing the other. A
 * change of device runs OnTargetChanged, which rebinds the brightness signal and restarts the
 * timer; reports pass through ShowBrightness, while the user's moves wait for timerCallback. Both
 * paths meet in shownValue: the timer writes only when the slider stands somewhere else, so code
 * that moves the slider must update shownValue too.
 */
#include "ui/videoconsole/CambrelDisplayPanel.h"

#include "ui/kit/Fonts.h"
#include "ui/videoconsole/CambrelConfigArtwork.h"
#include "ui/videoconsole/CambrelTarget.h"

CambrelDisplayPanel::CambrelDisplayPanel(Session& s, Property_Base<BaseSessionInfo::UID>& d)
    : session(s), currentDevice(d), displayIcon(cambrelArtwork::displayIcon()),
      smallIcon(cambrelArtwork::brightnessLow()), largeIcon(cambrelArtwork::brightnessHigh())
{
    levelLabel.setText(juce::translate("Level"), juce::dontSendNotification);
    levelLabel.setFont(makeAppFont(0, 1.0f).withPointHeight(16.0f));
    levelLabel.setColour(juce::Label::textColourId, juce::Colours::white);
    levelLabel.setJustificationType(juce::Justification::centred);

    slider.setRange(0.0, 100.0, 1.0);
    // Read by its caption.
    slider.setTitle(juce::translate("Brightness") + " " + levelLabel.getText());
    slider.setColour(juce::Slider::backgroundColourId, juce::Colour(0xff2d2d2du));
    slider.setColour(juce::Slider::trackColourId, juce::Colours::white);
    slider.setColour(juce::Slider::thumbColourId, juce::Colours::white);

    for (auto* icon : { displayIcon.get(), smallIcon.get(), largeIcon.get() })
        if (icon != nullptr)
            addAndMakeVisible(icon);
    addAndMakeVisible(levelLabel);
    addAndMakeVisible(slider);
    targetLink = currentDevice.changed.connect(&CambrelDisplayPanel::OnTargetChanged, this);
}

CambrelDisplayPanel::~CambrelDisplayPanel()
{
    stopTimer();
    brightnessLink.disconnect();
    targetLink.disconnect();
}

void CambrelDisplayPanel::OnTargetChanged(BaseSessionInfo::UID)
{
    // Unbinds before the lookup, so that with no console present the former one no longer moves
    // the slider and no tick writes.
    brightnessLink.disconnect();
    stopTimer();
    auto* info = presentCambrelInfo(session, currentDevice.get());
    if (info == nullptr)
        return;
    brightnessLink = info->brightness.changed.connect(&CambrelDisplayPanel::OnBrightnessChanged, this);
    // The slider still stands where it was for the former console. Aligning it and shownValue
    // first keeps that position from being written to the new one.
    ShowBrightness(info->brightness.get());
    startTimer(writeIntervalMs);
}

void CambrelDisplayPanel::OnBrightnessChanged(float value)
{
    ShowBrightness(value);
}

void CambrelDisplayPanel::ShowBrightness(float value)
{
    // A report of 42.6 puts the slider and shownValue at 43, so the next tick finds no difference
    // and sends nothing.
    slider.setValue(value, juce::dontSendNotification);
    // What the slider shows may differ from the value (it holds whole numbers from 0 to 100):
    // the timer writes only what the user has moved it to since.
    shownValue = slider.getValue();
}

void CambrelDisplayPanel::timerCallback()
{
    // Looked up on each tick, as the console may have gone since the last. shownValue then stays
    // as it is, so a move made meanwhile still counts as unsent.
    auto* info = presentCambrelInfo(session, currentDevice.get());
    if (info == nullptr || slider.getValue() == shownValue)
        return;
    shownValue = slider.getValue();
    info->brightness.set((float) shownValue);
}

void CambrelDisplayPanel::resized()
{
    auto area = getLocalBounds();
    area.removeFromTop(64);
    auto row = area.removeFromTop(37);
    row.removeFromLeft(44);
    if (displayIcon != nullptr)
        displayIcon->setTransformToFit(row.removeFromLeft(58).toFloat(), juce::RectanglePlacement::centred);
    row.removeFromLeft(51);
    auto cell = row.removeFromLeft(17);
    if (smallIcon != nullptr)
        smallIcon->setTransformToFit(cell.withSizeKeepingCentre(17, 17).toFloat(), juce::RectanglePlacement::centred);
    slider.setBounds(row.removeFromLeft(388));
    row.removeFromLeft(9);
    if (largeIcon != nullptr)
        largeIcon->setTransformToFit(row.removeFromLeft(37).toFloat(), juce::RectanglePlacement::centred);

    area.removeFromTop(8);
    auto labelRow = area.removeFromTop(27);
    const int w = getWidth();
    // Sits under the display icon: x runs from 5 to 142, the icon's cell from 44 to 102, both
    // centred near 73.
    levelLabel.setBounds(juce::jmin(w, 5), labelRow.getY(), juce::jmax(0, juce::jmin(w - 5, 137)), labelRow.getHeight());
}
