/*
 * Keeps a still component's picture between paints: paint redraws it when an invalidation, a new
 * size or another pixel format has made it stale, and otherwise only copies it.
 */
#include "ui/recordings/WaveformPictures.h"

#include "ui/kit/WaveformThumbnail.h"

WaveformPictureOverBackdrop::WaveformPictureOverBackdrop(juce::Component& o, juce::Colour b) : owner(o), backdrop(b)
{
    jassert(backdrop.isOpaque());
}

void WaveformPictureOverBackdrop::paint(juce::Graphics& g)
{
    if (g.getInternalContext().getPhysicalPixelScaleFactor() != 1.0f || owner.getAlpha() < 1.0f)
    {
        owner.paintEntireComponent(g, false);
        return;
    }
    const auto bounds = owner.getLocalBounds();
    if (bounds.isEmpty())
        return;
    // Drawn in RGB, kept in the format of what it is copied onto.
    const auto format = waveformPixels::opaquePictureFormat(g);
    if (!valid || picture.getBounds() != bounds || picture.getFormat() != format)
    {
        juce::Image drawn(juce::Image::RGB, bounds.getWidth(), bounds.getHeight(), false, juce::SoftwareImageType());
        {
            juce::Graphics into(drawn);
            // An RGB picture has no alpha, so the backdrop goes in first: without it the child's
            // see-through parts would show uninitialised pixels.
            into.fillAll(backdrop);
            owner.paintEntireComponent(into, true);
        }
        picture = waveformPixels::opaquePictureIn(drawn, format);
        valid = true;
    }
    waveformPixels::drawOpaquePicture(g, picture, 0, 0);
}

bool WaveformPictureOverBackdrop::invalidateAll()
{
    valid = false;
    return true;
}

// The area is ignored, since the picture is redrawn whole. Returning true lets JUCE pass the
// repaint on to the parent.
bool WaveformPictureOverBackdrop::invalidate(const juce::Rectangle<int>&)
{
    valid = false;
    return true;
}

void WaveformPictureOverBackdrop::releaseResources()
{
    picture = {};
    valid = false;
}
