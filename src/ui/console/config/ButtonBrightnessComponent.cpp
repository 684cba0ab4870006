/*
 * Ties two integer level properties to the two thumbs of one slider and turns thumb moves into
 * writes to the brightness view. Incoming levels reach SetInactiveLevel or SetActiveLevel, which
 * move a thumb silently and record where both thumbs ended up. When the user moves a thumb,
 * sliderValueChanged compares against that record to tell a moved thumb from one left alone.
 */
#include "ui/console/config/ButtonBrightnessComponent.h"

#include "ui/console/config/BrightnessBlock.h"

ButtonBrightnessComponent::ButtonBrightnessComponent(SvSyncTypes::Brightness& b) : brightness(b)
{
    captionIcon = BrightnessBlock::picture(BrightnessBlock::Picture::buttons);
    lowIcon = BrightnessBlock::picture(BrightnessBlock::Picture::dimButton);
    highIcon = BrightnessBlock::picture(BrightnessBlock::Picture::litButton);
    look = std::make_unique<BrightnessConfigLookAndFeel>();

    BrightnessBlock::setUpCaption(label, juce::translate("Buttons"));
    addAndMakeVisible(label);

    BrightnessBlock::setUpSlider(slider, juce::Slider::TwoValueHorizontal, *look,
                                 juce::translate("Buttons' L.E.D. brightness"));
    slider.addListener(this);
    addAndMakeVisible(slider);

    inactiveConnection = inactiveLevel.changed.connect([this](int v) { SetInactiveLevel(v); });
    activeConnection = activeLevel.changed.connect([this](int v) { SetActiveLevel(v); });
    // The connections report later changes only, so the levels already held are shown by hand.
    SetInactiveLevel(inactiveLevel.get());
    SetActiveLevel(activeLevel.get());
}

ButtonBrightnessComponent::~ButtonBrightnessComponent()
{
    inactiveConnection.disconnect();
    activeConnection.disconnect();
    slider.removeListener(this);
    // Members are destroyed in reverse order, and look is declared after slider, so it goes first;
    // the slider must let go of it here.
    slider.setLookAndFeel(nullptr);
}

// JUCE keeps the lower thumb at or below the upper one: a level set beyond the other thumb
// pushes it along. Nothing is written either way.
void ButtonBrightnessComponent::SetInactiveLevel(int level)
{
    slider.setMinValue((double) level, juce::dontSendNotification, true);
    // Both positions are read back, because the other thumb may have been pushed along: with
    // thumbs at 20 and 60, an inactive level of 70 moves both.
    shownMin = slider.getMinValue();
    shownMax = slider.getMaxValue();
}

void ButtonBrightnessComponent::SetActiveLevel(int level)
{
    slider.setMaxValue((double) level, juce::dontSendNotification, true);
    shownMin = slider.getMinValue();
    shownMax = slider.getMaxValue();
}

void ButtonBrightnessComponent::sliderValueChanged(juce::Slider* s)
{
    if (s != &slider)
        return;
    // Both levels are written; a thumb the user left where the console's level put it writes
    // that level as it is, not the step the thumb shows it at.
    const double lower = slider.getMinValue(), upper = slider.getMaxValue();
    // Comparing doubles for equality works here because both sides were read back from the same
    // slider, with no arithmetic in between.
    brightness.inactiveButtonsBrightness.set(lower == shownMin ? inactiveLevel.get() : BrightnessBlock::written(lower));
    brightness.activeButtonsBrightness.set(upper == shownMax ? activeLevel.get() : BrightnessBlock::written(upper));
    shownMin = lower;
    shownMax = upper;
}

void ButtonBrightnessComponent::resized()
{
    const auto l = BrightnessBlock::layOut(getWidth(), getHeight(), { 48, 44 }, 28, 28);
    // The icons are not child components, so their areas are only stored here and paint draws into
    // them.
    captionIconArea = l.captionIcon;
    label.setBounds(l.caption);
    lowIconArea = l.lowIcon;
    slider.setBounds(l.slider);
    highIconArea = l.highIcon;
}

void ButtonBrightnessComponent::paint(juce::Graphics& g)
{
    for (auto [icon, area] : { std::pair(captionIcon.get(), captionIconArea), std::pair(lowIcon.get(), lowIconArea),
                               std::pair(highIcon.get(), highIconArea) })
        if (icon != nullptr)
            icon->drawWithin(g, area.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}
