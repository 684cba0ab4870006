/*
 * Paints an audio input as a white icon on an optional coloured plate, with a framed second icon
 * on top while the mouse is over it. A change of sourceType rebuilds the icon and its inset, a
 * change of colour only repaints, and paintButton reads the stored results. Without a hover icon
 * the overlay never appears.
 */
#include "ui/videoconsole/widgets/CambrelAudioSourceButton.h"

#include "ui/videoconsole/widgets/AudioArtwork.h"

#include <cmath>

CambrelAudioSourceButton::CambrelAudioSourceButton(std::unique_ptr<juce::Drawable> hover)
    : juce::Button({}), hoverIcon(std::move(hover))
{
    connections.emplace_back(sourceType.changed.connect([this](CambrelInfo::AudioSourceType t) { OnSourceTypeChanged(t); }));
    connections.emplace_back(colour.changed.connect([this](juce::Colour) { repaint(); }));
    // Builds the icon for the value already held; the connection above reacts only to later
    // changes.
    OnSourceTypeChanged(sourceType.get());
}

CambrelAudioSourceButton::~CambrelAudioSourceButton() = default;

// The margin around the icon as a fraction of the button's longer side. The bound of 5 must match
// the table's six entries.
float CambrelAudioSourceButton::iconInsetOf(int type)
{
    static constexpr float insets[] = { 0.175f, 0.15f, 0.175f, 0.16f, 0.125f, 0.2f };
    return type >= 0 && type <= 5 ? insets[type] : 0.125f;
}

void CambrelAudioSourceButton::OnSourceTypeChanged(CambrelInfo::AudioSourceType t)
{
    const int type = (int) t;
    icon = audioArtwork::sourceIcon(type >= 0 && type <= 25 ? type : -1);
    // The icon is a fresh copy, so recolouring it affects no other button.
    if (icon != nullptr)
        icon->replaceColour(juce::Colours::black, juce::Colours::white);
    iconInset = iconInsetOf(type);
    repaint();
}

void CambrelAudioSourceButton::mouseEnter(const juce::MouseEvent& e)
{
    // The base class has to see the event too, as it keeps the button's highlighted state.
    juce::Button::mouseEnter(e);
    if (hoverIcon != nullptr)
        repaint();
}

void CambrelAudioSourceButton::mouseExit(const juce::MouseEvent& e)
{
    juce::Button::mouseExit(e);
    if (hoverIcon != nullptr)
        repaint();
}

void CambrelAudioSourceButton::paintButton(juce::Graphics& g, bool highlighted, bool)
{
    const int w = getWidth(), h = getHeight();
    const bool hovered = hoverIcon != nullptr && isMouseOver(false);
    const bool disabled = ! isEnabled();
    const float alpha = disabled || hovered ? 0.5f : 1.0f;

    auto plate = colour.get();
    if (plate.getAlpha() != 0)
    {
        // Replaces the colour's own alpha: 255, or 127 when disabled or hovered. An alpha of 0
        // means no plate.
        plate = plate.withAlpha((juce::uint8) (disabled || hovered ? 255.0f * alpha : 255.0f));
        if (highlighted || hovered)
            plate = juce::Colour((juce::uint8) (plate.getRed() * 5 / 7), (juce::uint8) (plate.getGreen() * 5 / 7),
                                 (juce::uint8) (plate.getBlue() * 5 / 7), plate.getAlpha());
        g.setColour(plate);
        g.fillRoundedRectangle(1.0f, 1.0f, (float) w - 2.0f, (float) h - 2.0f, 0.08f * (float) h);
    }

    if (icon != nullptr)
    {
        // On an 80 x 60 button, type 5 gives 80 x 0.2 = 16 on each side, leaving 48 x 28.
        const int inset = (int) std::lround((float) juce::jmax(w, h) * iconInset);
        icon->drawWithin(g, getLocalBounds().reduced(inset).toFloat(), juce::RectanglePlacement::centred, alpha);
    }

    if (hovered)
    {
        g.setColour(juce::Colours::white);
        g.drawRect(juce::Rectangle<float>(16.0f, 16.0f, (float) w - 32.0f, (float) h - 32.0f), 1.5f);
        // The width is w - 44 but never below 0: at w = 40 it is 12 - 12 = 0. The icon may shrink
        // to fit but is not enlarged.
        hoverIcon->drawWithin(g,
                              juce::Rectangle<float>(22.0f, 22.0f, (float) (juce::jmax(w - 32, 12) - 12),
                                                     (float) (juce::jmax(h - 32, 12) - 12)),
                              juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
    }
}
