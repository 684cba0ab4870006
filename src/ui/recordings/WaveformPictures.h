// A child's picture drawn once over the opaque colour its parent shows around it, and copied in
// from then on rather than blended: for what stands still on a plain background while the
// waveform panel repaints around it on every tick of playback. Drawn again when the child asks
// to be repainted. Where a pixel is not a point, or the child is translucent, the child is
// drawn straight.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class WaveformPictureOverBackdrop : public juce::CachedComponentImage
{
public:
    WaveformPictureOverBackdrop(juce::Component& owner, juce::Colour backdrop);

    void paint(juce::Graphics&) override;
    bool invalidateAll() override;
    bool invalidate(const juce::Rectangle<int>&) override;
    void releaseResources() override;

private:
    juce::Component& owner;
    const juce::Colour backdrop;
    juce::Image picture;
    bool valid = false;
};
