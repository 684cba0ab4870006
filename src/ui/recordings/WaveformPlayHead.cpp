#include "ui/recordings/WaveformPlayHead.h"

void WaveformPanel::PlayHead::resized()
{
    gradient = juce::ColourGradient(juce::Colour(0x000085ffu), 0.0f, 0.0f, juce::Colour(0xff0085ffu), 0.0f,
                                    (float) getHeight(), false);
}

void WaveformPanel::PlayHead::paint(juce::Graphics& g)
{
    g.setGradientFill(gradient);
    g.fillRect((getWidth() - 2) / 2, 0, 2, getHeight());
}
