#include "ui/kit/DeviceConfigButton.h"

#include "ui/kit/Palette.h"

DeviceConfigButton::DeviceConfigButton()
    : juce::Button({}), activeColour(paletteColour(1)), inactiveColour(paletteColour(0))
{
}

DeviceConfigButton::~DeviceConfigButton() = default;

void DeviceConfigButton::resized()
{
    const juce::Point<float> c((float) getWidth() * 0.5f, (float) getHeight() * 0.5f);
    const float d = (float) std::min(getWidth(), getHeight());
    outer = juce::Rectangle<float>(d, d).withCentre(c);
    middle = juce::Rectangle<float>(0.81f * d, 0.81f * d).withCentre(c);
    inner = juce::Rectangle<float>(0.77f * d, 0.77f * d).withCentre(c);
    iconArea = {};
    if (icon != nullptr)
    {
        const float r = d * 0.5f;
        const float larger = std::max(iconSize.x, iconSize.y);
        const float s = larger > 0.0f ? r / larger : 0.0f;
        iconArea = juce::Rectangle<float>(iconSize.x * s, iconSize.y * s).withCentre(c);
    }
}

void DeviceConfigButton::paintButton(juce::Graphics& g, bool, bool isDown)
{
    const auto ring = active ? activeColour : inactiveColour;
    g.setGradientFill(juce::ColourGradient(ring, 0.0f, outer.getY(), ring.darker(0.4f), 0.0f, outer.getBottom(), false));
    g.fillEllipse(outer);
    g.setColour(paletteColour(120));
    g.fillEllipse(middle);
    auto k = paletteColour(111);
    if (isDown)
        k = k.darker(0.4f);
    g.setGradientFill(juce::ColourGradient(k, 0.0f, inner.getY(), k.brighter(0.4f), 0.0f, inner.getBottom(), false));
    g.fillEllipse(inner);
    if (icon != nullptr && iconArea.getWidth() > 0.0f && iconArea.getHeight() > 0.0f)
        icon->drawWithin(g, iconArea, juce::RectanglePlacement::centred, 1.0f);
}
