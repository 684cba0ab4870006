#include "app/MainComponent.h"

#include "ui/kit/Artwork.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

#include <algorithm>

namespace {

// The application font at a point size.
juce::Font overlayFont(int weight, float points)
{
    return makeAppFont(weight, 1.0f).withPointHeight(points);
}

} // namespace

// ---- Syncing overlay ------------------------------------------------------------------------

MainComponent::SyncingOverlay::SyncingOverlay()
{
    retryButton.onClick = [this] {
        if (errorText.get().isNotEmpty() && ! retryClicked.blocked())
            retryClicked();
    };
    addAndMakeVisible(retryButton);
    errorLabel.setFont(overlayFont(0, 20.0f));
    errorLabel.setColour(juce::Label::textColourId, juce::Colours::white);
    errorLabel.setJustificationType(juce::Justification::centred);
    addAndMakeVisible(errorLabel);
    connections.emplace_back(isShown.changed.connect([this](bool v) { OnShownChanged(v); }));
    connections.emplace_back(errorText.changed.connect([this](const juce::String& t) { OnErrorTextChanged(t); }));
    OnErrorTextChanged(errorText.get());
}

MainComponent::SyncingOverlay::~SyncingOverlay()
{
    connections.clear();
}

void MainComponent::SyncingOverlay::OnShownChanged(bool v)
{
    errorText.set({});
    setVisible(v);
}

void MainComponent::SyncingOverlay::OnErrorTextChanged(const juce::String& t)
{
    std::unique_ptr<juce::Drawable> picture;
    if (t.isNotEmpty())
    {
        picture = createArtworkDrawable("retry-arrow.svg");
        if (picture != nullptr)
            picture->replaceColour(juce::Colours::black, juce::Colours::white);
    }
    else
        picture = createArtworkDrawable("syncing-device.svg");
    retryButton.setImages(picture.get());
    errorLabel.setText(t, juce::dontSendNotification);
    errorLabel.setVisible(t.isNotEmpty());
    repaint();
}

void MainComponent::SyncingOverlay::paint(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    g.fillAll(juce::Colour(0xCC000000));
    g.setColour(juce::Colours::white);
    g.setFont(overlayFont(0, 40.0f));
    const auto text = TRANS(errorText.get().isEmpty() ? "SYNCHRONIZING DEVICE" : "SYNC FAILURE. RETRY?");
    const int top = std::min(h, 200);
    g.drawText(text, juce::Rectangle<int>(0, top, w, std::min(h - top, 50)), juce::Justification::centred, true);
}

void MainComponent::SyncingOverlay::resized()
{
    auto area = getLocalBounds();
    area.removeFromTop(225);
    area.removeFromTop(30);
    errorLabel.setBounds(area.removeFromTop(20));
    area.removeFromTop(20);
    const auto row = area.removeFromTop(80);
    retryButton.setBounds(row.getX() + (row.getWidth() - 80) / 2, row.getY() + (row.getHeight() - 80) / 2, 80, 80);
}

// ---- No-device overlay ----------------------------------------------------------------------

MainComponent::NoDevicesOverlay::NoDevicesOverlay()
{
    picture = createArtworkDrawable("device-unknown.svg");
    setOpaque(true);
    if (picture != nullptr)
        picture->replaceColour(juce::Colours::black, juce::Colour(0xFFEAEAEA));
}

MainComponent::NoDevicesOverlay::~NoDevicesOverlay() = default;

void MainComponent::NoDevicesOverlay::paint(juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll(juce::Colour(0xFF212121));
    if (picture != nullptr)
        picture->drawWithin(g, juce::Rectangle<float>((float) ((w - 202) / 2), 188.0f, 202.0f, 201.0f),
                            juce::RectanglePlacement::centred, 1.0f);
    g.setColour(juce::Colours::white);
    g.setFont(overlayFont(1, 14.0f));
    g.drawText(TRANS("NO_DEVICE_CONNECTED"), juce::Rectangle<int>(0, 431, w, 21), juce::Justification::centred, true);
}
