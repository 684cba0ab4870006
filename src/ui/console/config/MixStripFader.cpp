/*
 * Keeps a slider and the `level` property in step and paints the reference mark behind the slider.
 * A drag goes from the slider to `level`, whose change handler writes the slider back without
 * notifying, so the two can't call each other in a loop. Changes to the other three properties
 * only recolour or repaint.
 */
#include "ui/console/config/MixStripFader.h"

#include "ui/kit/Palette.h"

#include <cmath>

MixStripFader::MixStripFader()
{
    look = std::make_unique<MixStripLookAndFeel>(anchor, linked);
    slider.setRange(0.0, 1.0, 0.01);
    slider.setLookAndFeel(look.get());
    slider.addListener(this);
    addAndMakeVisible(slider);

    connections.emplace_back(level.changed.connect([this](float v) { slider.setValue(v, juce::dontSendNotification); }));
    connections.emplace_back(anchor.changed.connect([this](float) { repaint(); }));
    connections.emplace_back(linked.changed.connect([this](bool) { repaint(); }));
    connections.emplace_back(muted.changed.connect([this](bool m) {
        slider.setColour(juce::Slider::thumbColourId, paletteColour(m ? 80 : 1));
        repaint();
    }));
    slider.setColour(juce::Slider::thumbColourId, paletteColour(muted.get() ? 80 : 1));
    repaint();
}

MixStripFader::~MixStripFader()
{
    // The handlers use the slider, so they go first; the slider must let go of the look before the
    // look is destroyed.
    connections.clear();
    slider.removeListener(this);
    slider.setLookAndFeel(nullptr);
    look.reset();
}

void MixStripFader::sliderValueChanged(juce::Slider*)
{
    level.set((float) slider.getValue());
}

void MixStripFader::resized()
{
    const int w = getWidth(), h = getHeight();
    const int b = std::min(h, 25);
    const int c = std::min(h - b, 95);
    slider.setBounds((w - 27) / 2, b - (95 - c) / 2 - 3, 27, 101);
}

void MixStripFader::paint(juce::Graphics& g)
{
    const float w = (float) getWidth();
    const float h = (float) slider.getHeight();
    const float d = std::max(h - 6.0f, 0.0f);
    // Level 0 lies at the bottom of the travel. With the slider at y 22 and d = 95, the mark falls
    // at 22 + 3 + 95 - 67.4 + 2, about 54.6.
    const float markY = (float) slider.getY() + 3.0f + d - d * referenceLevel + 2.0f;
    g.setColour(juce::Colour(0xff949494u));
    g.fillRect(12.0f, markY - 1.0f, 11.0f, 2.0f);

    // The slider moves in steps of 0.01, so 0.70 and 0.71 both count as on the mark and 0.72 does
    // not; the tiny extra absorbs float rounding.
    if (std::abs(referenceLevel - level.get()) <= 0.01f + 1.0e-6f)
    {
        const auto pointer = [&](juce::Point<float> a, juce::Point<float> b, juce::Point<float> c) {
            juce::Path p;
            p.addTriangle(a, b, c);
            g.fillPath(p.createPathWithRoundedCorners(2.0f));
        };
        g.setColour(juce::Colours::white);
        pointer({ 11.0f, markY - 5.0f }, { 11.0f, markY + 5.0f }, { 20.0f, markY });
        pointer({ w - 13.0f, markY - 5.0f }, { w - 13.0f, markY + 5.0f }, { w - 22.0f, markY });
    }
}
