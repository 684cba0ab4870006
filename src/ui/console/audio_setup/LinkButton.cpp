/*
 * Keeps a fill colour and corner radius that are updated from the shared link mode list whenever
 * it signals a change, and paints the button from those two values. Until the first signal the
 * button has the header's defaults, the unlinked look.
 */
#include "ui/console/audio_setup/LinkButton.h"

#include "ui/console/audio_setup/SourceIcons.h"

LinkButton::LinkButton(int k, Property_Base<std::vector<ChannelLinkModes>>& modes)
    : juce::Button({}), icon(audiosetup::linkIcon()), linkIndex(k), linkModes(modes)
{
    setOpaque(false);
    // Link index 0 reads "Link inputs 1 and 2".
    setDescription(juce::translate("Link inputs " + juce::String(k + 1) + " and " + juce::String(k + 2)));
    modesConnection = linkModes.changed.connect([this](const std::vector<ChannelLinkModes>&) { OnLinkModesChanged(); });
}

LinkButton::~LinkButton() = default;

void LinkButton::OnLinkModesChanged()
{
    const auto& modes = linkModes.get();
    // A list too short for this pair leaves the look as it was.
    if (linkIndex < 0 || linkIndex >= (int) modes.size())
        return;
    switch (modes[(std::size_t) linkIndex])
    {
        case ChannelLinkModes::notLinked:
            fillColour = juce::Colour(0xff383838);
            cornerRadius = 4.0f;
            break;
        case ChannelLinkModes::linked:
            fillColour = juce::Colour(0xff292929);
            cornerRadius = 0.0f;
            break;
        default:
            // Other modes round the corners but keep the last fill colour.
            cornerRadius = 4.0f;
            break;
    }
}

void LinkButton::paintButton(juce::Graphics& g, bool, bool down)
{
    g.setColour(down ? fillColour.darker(0.4f) : fillColour);
    g.fillRoundedRectangle(getLocalBounds().toFloat(), cornerRadius);
    if (icon != nullptr)
    {
        const auto size = icon->getDrawableBounds();
        icon->drawAt(g, (float) getWidth() / 2.0f - size.getWidth() / 2.0f,
                     (float) getHeight() / 2.0f - size.getHeight() / 2.0f, down ? 0.5f : 1.0f);
    }
}
