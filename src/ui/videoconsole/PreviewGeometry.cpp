/*
 * Plain arithmetic that keeps no state: bounds become a drawing rectangle, a frame is scaled and
 * centred in an area, and one colour sample is converted.
 */
#include "ui/videoconsole/PreviewGeometry.h"

#include <algorithm>
#include <cmath>

namespace PreviewGeometry {

Viewport viewportOf(juce::Rectangle<int> b, int topHeight, double s)
{
    Viewport v;
    // round() goes half away from zero, as the rule asks; the heights are cut, not rounded.
    v.x = (int) std::round((b.getX() - 1) * s);
    // Turns the y axis over: top height 720, y 50, height 360 and scale 1.5 give 309 * 1.5 =
    // 463.5, cut to 463.
    v.y = (int) std::trunc((topHeight - b.getY() - b.getHeight() - 1) * s);
    v.width = (int) std::round(b.getWidth() * s);
    v.height = (int) std::trunc(b.getHeight() * s);
    return v;
}

juce::AffineTransform letterbox(int w, int h, juce::Rectangle<int> frame)
{
    if (frame.getWidth() <= 0 || frame.getHeight() <= 0)
        return {};
    // The tighter side decides: in 1000 x 1000 the default frame becomes 1000 x 562.5, with ty
    // 218.75.
    const float s = std::min((float) w / (float) frame.getWidth(), (float) h / (float) frame.getHeight());
    const float tx = ((float) w - (float) frame.getWidth() * s) / 2.0f;
    const float ty = ((float) h - (float) frame.getHeight() * s) / 2.0f;
    return juce::AffineTransform::scale(s).translated(tx, ty);
}

std::array<std::uint8_t, 3> yuvToRgb(int y8, int u8, int v8, bool fullRange)
{
    const double sy = fullRange ? 1.0 : 255.0 / (235.0 - 16.0);
    const double sc = fullRange ? 1.0 : 255.0 / (240.0 - 16.0);
    // The offset 0.0625 is the one in RTSPComponent's fragment shader; the two must change
    // together. Limited-range Y 235 comes to about 1.0003, which the clamp below brings back to 1.
    const double y = (y8 / 255.0 - (fullRange ? 0.0 : 0.0625)) * sy;
    const double u = (u8 / 255.0 - 0.5) * sc;
    const double v = (v8 / 255.0 - 0.5) * sc;
    const double rgb[3] = { y + 1.5748 * v, y - 0.1873 * u - 0.4681 * v, y + 1.8556 * u };
    std::array<std::uint8_t, 3> out {};
    for (int i = 0; i < 3; ++i)
        out[(size_t) i] = (std::uint8_t) std::lround(std::clamp(rgb[i], 0.0, 1.0) * 255.0);
    return out;
}

} // namespace PreviewGeometry
