// The arithmetic of the scene builder's picture: where the live picture is drawn in the
// window's OpenGL surface, how the console's 1920 x 1080 frame is fitted into the picture area,
// and the colour conversion the shader does (here on the processor, for checking it).
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>

namespace PreviewGeometry {

// A drawing rectangle in physical pixels, origin at the bottom left as OpenGL has it.
struct Viewport
{
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Viewport&) const = default;
};

// The component's bounds in its top-level component (of height `topHeight`) at display scale
// `scale`: one logical pixel left of and below the component's own bounds.
Viewport viewportOf(juce::Rectangle<int> boundsInTop, int topHeight, double scale);

// The transform that shows the 1920 x 1080 frame as large as fits in a w x h area, centred with
// bars on the free sides (the identity for an empty frame).
juce::AffineTransform letterbox(int width, int height, juce::Rectangle<int> frame = { 0, 0, 1920, 1080 });

// BT.709 from 8-bit Y, U and V: limited range (16-235, 16-240) or full range, to 8-bit RGB, as
// the preview's fragment shader computes it (clamped and rounded).
std::array<std::uint8_t, 3> yuvToRgb(int y, int u, int v, bool fullRange);

} // namespace PreviewGeometry
