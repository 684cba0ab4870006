// The video console's picture-in-picture layout templates: named groups of layouts, each a set
// of named rectangles on the 1920 x 1080 frame, with an SVG icon per layout.
#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

struct CambrelLayoutRectangle
{
    juce::String name;
    int left = 0;
    int top = 0;
    int cropL = 0;
    int cropT = 0;
    int cropR = 1920;
    int cropB = 1080;
    int height = -1; // -1: derived from the crop
    float scale = 1.0f;
    juce::String iconColour { "#FFFFFF" };
};

struct CambrelLayout
{
    std::vector<CambrelLayoutRectangle> rectangles;
    juce::String icon; // SVG text
};

struct CambrelLayoutGroup
{
    juce::String name;
    std::vector<CambrelLayout> layouts;
};

class CambrelLayouts
{
public:
    // Reads the console's layouts text. Text that is not XML gives no groups.
    static std::vector<CambrelLayoutGroup> parse(const juce::String& xmlText);

    // The SVG icon of one layout: every rectangle outlined in its colour on a 1920 x 1080 frame.
    static juce::String makeIcon(const std::vector<CambrelLayoutRectangle>& rectangles);

    // The default picture-in-picture layer: the second rectangle of the first group's first
    // layout. None when there is no such rectangle, or when it does not lie on the frame (scale
    // above 0 and at most 1, left and top inside 1920 x 1080): a new layer is never placed
    // where the console cannot show it.
    static std::optional<CambrelLayoutRectangle> defaultLayer(const std::vector<CambrelLayoutGroup>& groups);

    // Where a rectangle puts its layer on the 1920 x 1080 frame: at (left, top), its crop's size
    // times its scale, truncated, as the console places it. Worked out in 64 bits, and kept on
    // the frame: a corner outside it is moved to its nearest edge and the size cut at the
    // frame's end (none for a crop of negative size or a scale that is not a positive number),
    // so that edges anywhere in int or a scale of 2^31 lay out nothing off the picture.
    static juce::Rectangle<int> frameOf(const CambrelLayoutRectangle& rectangle);

    // "#RRGGBB" for one of the console's colour names; "#FFFFFF" for any other text.
    static juce::String colourOfName(const juce::String& name);

    std::vector<CambrelLayoutGroup> layoutGroups;
};
