// Lays a page out from the top down: each step takes its height, or what is left of the page's
// height when that is less, so that a short page gives the last steps less room (or none).
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>

class TopDownLayout
{
public:
    TopDownLayout(int width, int height) : w(width), h(height) {}

    // The next step, full width.
    juce::Rectangle<int> take(int height)
    {
        const int top = std::min(y, h);
        const int taken = std::max(0, std::min(height, h - top));
        y = top + taken;
        return { 0, top, w, taken };
    }

private:
    int w, h;
    int y = 0;
};
