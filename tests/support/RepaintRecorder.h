// Stands in for a window's cached image: keeps what a component asks to have repainted, so that
// a test or a bench can paint only that, as a window would.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessiv::test {

class RepaintRecorder : public juce::CachedComponentImage
{
public:
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override
    {
        all = true;
        return false;
    }
    bool invalidate(const juce::Rectangle<int>& area) override
    {
        areas.add(area);
        return false;
    }
    void releaseResources() override {}

    // Forgets what was asked so far.
    void clear()
    {
        all = false;
        areas.clear();
    }

    // Paints what was asked since the last paint into `image` (all of the component after
    // invalidateAll()), then forgets it.
    void paintInto(juce::Image& image, juce::Component& c)
    {
        juce::Graphics g(image);
        if (!all)
            g.reduceClipRegion(areas);
        if (!g.isClipEmpty())
            c.paintEntireComponent(g, false);
        clear();
    }

    bool all = true;
    juce::RectangleList<int> areas;
};

} // namespace tessiv::test
