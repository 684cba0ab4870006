/*
 * Keeps the byte `value` and the slider in step in both directions without a loop between them. A
 * change of `value` goes through showValue, which moves the slider and notes in `followed` where
 * it came to rest; sliderValueChanged uses that note to tell this move from a turn by the user.
 */
#include "ui/console/channel_config/ConfigRotarySlider.h"

#include "ui/console/channel_config/ChannelConfigArtwork.h"

#include <utility>

void ConfigRotarySlider::ImageOverlay::paint(juce::Graphics& g)
{
    if (image != nullptr)
        image->drawWithin(g, imageBounds, juce::RectanglePlacement::centred, 1.0f);
}

void ConfigRotarySlider::ImageOverlay::resized()
{
    // The longer side of the image fills 42% of the component and the other follows the
    // proportions: 35 x 27 in a 100 x 100 knob gives 42 x 32.4. A size of zero takes the first
    // branch, whose check avoids dividing by zero.
    const float boxW = 0.42f * (float) getWidth(), boxH = 0.42f * (float) getHeight();
    float w = 0.0f, h = 0.0f;
    if (imageSize.x >= imageSize.y)
    {
        w = boxW;
        h = imageSize.x > 0.0f ? boxW * imageSize.y / imageSize.x : 0.0f;
    }
    else
    {
        h = boxH;
        w = boxH * imageSize.x / imageSize.y;
    }
    imageBounds = juce::Rectangle<float>(w, h).withCentre(getLocalBounds().toFloat().getCentre());
}

ConfigRotarySlider::ConfigRotarySlider(int kind) : overlay(std::make_unique<ImageOverlay>())
{
    // The overlay covers the whole slider, so without this it would take the mouse from it.
    overlay->setInterceptsMouseClicks(false, false);
    switch (kind)
    {
        case 0: overlay->image = chanconfig::depthIcon(), overlay->imageSize = { 35.0f, 27.0f }; break;
        case 1: overlay->image = chanconfig::sparkleIcon(), overlay->imageSize = { 33.0f, 30.0f }; break;
        case 2: overlay->image = chanconfig::punchIcon(), overlay->imageSize = { 26.0f, 26.0f }; break;
        case 14: case 15: case 16: case 17: case 18: overlay->imageSize = { 35.0f, 27.0f }; break;
        default: break;
    }

    slider.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    slider.setRange(0.0, 1.0, 0.0);
    slider.setRotaryParameters(juce::MathConstants<float>::pi, 3.0f * juce::MathConstants<float>::pi, true);
    slider.addListener(this);
    addAndMakeVisible(slider);
    addAndMakeVisible(*overlay);

    valueConnection = value.changed.connect([this](unsigned char v) { showValue(v); });
    showValue(value.get());
}

ConfigRotarySlider::~ConfigRotarySlider()
{
    valueConnection.disconnect();
    slider.removeListener(this);
}

void ConfigRotarySlider::showValue(unsigned char v)
{
    if (slider.getValue() != (double) v)
    {
        slider.setValue((double) v, juce::sendNotificationAsync);
        // Read back because the slider clamps: with a range of 0 to 100, a `value` of 120 is noted
        // as 100.
        followed = slider.getValue();
    }
}

void ConfigRotarySlider::sliderValueChanged(juce::Slider*)
{
    // The notification of following `value`: what the slider shows came from it.
    const auto echo = std::exchange(followed, std::nullopt);
    // The note is already cleared here, so it excuses one notification at most. If the user has
    // turned the knob since, the positions differ and the turn is stored.
    if (echo && *echo == slider.getValue())
        return;
    const auto v = (unsigned char) (int) slider.getValue();
    if (v != value.get())
        value.set(v);
}

void ConfigRotarySlider::resized()
{
    slider.setBounds(getLocalBounds());
    overlay->setBounds(getLocalBounds());
    repaint();
}
