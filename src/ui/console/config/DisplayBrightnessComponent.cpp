/*
 * Ties a slider to the console's brightness in both directions without an echo. The owner sets the
 * two observable members, whose signals lead to SetSliderEnabled and SetLevel, and these change
 * the slider without notifying. A move by the user goes through sliderValueChanged to the synced
 * property instead. Captions, slider setup, layout and the conversion of the written value come
 * from BrightnessBlock.
 */
#include "ui/console/config/DisplayBrightnessComponent.h"

#include "ui/console/config/BrightnessBlock.h"

DisplayBrightnessComponent::DisplayBrightnessComponent(SvSyncTypes::Brightness& b) : brightness(b)
{
    displayIcon = BrightnessBlock::picture(BrightnessBlock::Picture::screen);
    lowIcon = BrightnessBlock::picture(BrightnessBlock::Picture::smallSun);
    highIcon = BrightnessBlock::picture(BrightnessBlock::Picture::largeSun);
    look = std::make_unique<BrightnessConfigLookAndFeel>();

    BrightnessBlock::setUpCaption(label, juce::translate("Display"));
    addAndMakeVisible(label);

    BrightnessBlock::setUpSlider(slider, juce::Slider::LinearHorizontal, *look, juce::translate("Display brightness"));
    slider.addListener(this);
    addAndMakeVisible(slider);

    enabledConnection = sliderEnabled.changed.connect([this](bool e) { SetSliderEnabled(e); });
    levelConnection = displayLevel.changed.connect([this](int v) { SetLevel(v); });
    // The signals report later changes only, so the present values are applied here.
    SetSliderEnabled(sliderEnabled.get());
    SetLevel(displayLevel.get());
}

DisplayBrightnessComponent::~DisplayBrightnessComponent()
{
    enabledConnection.disconnect();
    levelConnection.disconnect();
    slider.removeListener(this);
    // The look is declared after the slider and so is destroyed before it; the slider must drop
    // its pointer first.
    slider.setLookAndFeel(nullptr);
}

// Closes the slider to the mouse and fades it, leaving the component's own enabled state as it
// was.
void DisplayBrightnessComponent::SetSliderEnabled(bool enabled)
{
    slider.setInterceptsMouseClicks(enabled, false);
    slider.setAlpha(enabled ? 1.0f : 0.4f);
}

void DisplayBrightnessComponent::SetLevel(int level)
{
    // Shown at its step (the range clamps it); nothing goes back to the console.
    slider.setValue((double) level, juce::dontSendNotification);
}

void DisplayBrightnessComponent::sliderValueChanged(juce::Slider* s)
{
    if (s == &slider)
        brightness.screenBrightness.set(BrightnessBlock::written(slider.getValue()));
}

void DisplayBrightnessComponent::resized()
{
    const auto l = BrightnessBlock::layOut(getWidth(), getHeight(), { 58, 37 }, 18, 37);
    displayIconArea = l.captionIcon;
    label.setBounds(l.caption);
    lowIconArea = l.lowIcon;
    slider.setBounds(l.slider);
    highIconArea = l.highIcon;
}

void DisplayBrightnessComponent::paint(juce::Graphics& g)
{
    // A picture that is null is skipped and the others are still drawn.
    for (auto [icon, area] : { std::pair(displayIcon.get(), displayIconArea), std::pair(lowIcon.get(), lowIconArea),
                               std::pair(highIcon.get(), highIconArea) })
        if (icon != nullptr)
            icon->drawWithin(g, area.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}
