/*
 * Dims what lies behind it and keeps the panel at the rectangle in panelBounds, both when that
 * property changes and when the layer is resized.
 */
#include "ui/kit/ProgressOverlay.h"

ProgressOverlay::ProgressOverlay()
{
    panel = std::make_unique<ProgressComponent>(info, barVisible, progress);
    panel->setSize(400, 126);
    addAndMakeVisible(*panel);
    boundsConnection = panelBounds.changed.connect([this](const juce::Rectangle<int>&) { resized(); });
}

ProgressOverlay::~ProgressOverlay()
{
    boundsConnection.disconnect();
    // The panel goes while the properties it refers to still exist.
    panel.reset();
}

void ProgressOverlay::resized()
{
    if (panel != nullptr)
        panel->setBounds(panelBounds.get());
}

void ProgressOverlay::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xcc000000u));
}
