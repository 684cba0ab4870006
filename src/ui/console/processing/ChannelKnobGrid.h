// The grid the channel processing panels put their knobs on: below an 18-pixel margin, two
// columns split at the middle and three rows of up to 58 pixels with gaps of up to 11.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>

// The cell of `column` (0 left, 1 right) and `row` (0 to 2) in a panel of `width` x `height`.
inline juce::Rectangle<int> channelKnobCell(int width, int height, int column, int row)
{
    int y = std::min(height, 18);
    int h = 0;
    for (int i = 0; i <= row; ++i)
    {
        if (i > 0)
            y += std::min(std::max(height - y, 0), 11);
        h = std::min(std::max(height - y, 0), 58);
        if (i < row)
            y += h;
    }
    const int half = width / 2;
    return column == 0 ? juce::Rectangle<int>(0, y, half, h) : juce::Rectangle<int>(half, y, width - half, h);
}
