#include "ui/recordings/WaveformPlayHead.h"

#include "ui/kit/WaveformThumbnail.h"

void WaveformPanel::PlayHead::resized()
{
    gradient = juce::ColourGradient(juce::Colour(0x000085ffu), 0.0f, 0.0f, juce::Colour(0xff0085ffu), 0.0f,
                                    (float) getHeight(), false);
    line = {};
}

void WaveformPanel::PlayHead::paint(juce::Graphics& g)
{
    const int x = (getWidth() - 2) / 2;
    // Where a pixel is not a point, the gradient is filled at the scale it is drawn at.
    if (g.getInternalContext().getPhysicalPixelScaleFactor() != 1.0f || getHeight() <= 0)
    {
        g.setGradientFill(gradient);
        g.fillRect(x, 0, 2, getHeight());
        return;
    }
    // The line is painted on every tick of playback, and a gradient fill works its colours out
    // again each time: it is filled once into a picture of its own, which is then blended in.
    if (!line.isValid())
    {
        line = juce::Image(juce::Image::ARGB, 2, getHeight(), true, juce::SoftwareImageType());
        juce::Graphics into(line);
        into.setGradientFill(gradient);
        into.fillRect(0, 0, 2, getHeight());
    }
    waveformPixels::blendPicture(g, line, x, 0);
}
