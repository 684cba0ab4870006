/*
 * Draws the icons in code as single filled paths, with no image data. makeVocaloIcon takes the
 * size from vocaloIconBox, has iconPath build the outline in that size and picks one fill colour
 * for the whole shape. A new icon therefore needs a case in both switches, and a colour choice if
 * it is not to be white.
 */
#include "ui/console/vocalo/VocaloIcons.h"

namespace {

// Builds the outline in a box from (0, 0) to (w, h). Positions are fractions of the box, but
// several corner radii and stroke widths are fixed pixels and do not scale with it. A value
// without a case gives an empty path.
juce::Path iconPath(VocaloIcon icon, float w, float h)
{
    juce::Path p;
    switch (icon)
    {
        case VocaloIcon::microphone:
            // The radius is half the capsule's width, which makes its ends fully round.
            p.addRoundedRectangle(w * 0.3f, 0.0f, w * 0.4f, h * 0.6f, w * 0.2f);
            p.addRectangle(w * 0.45f, h * 0.7f, w * 0.1f, h * 0.22f);
            p.addRectangle(w * 0.25f, h * 0.92f, w * 0.5f, h * 0.08f);
            break;
        case VocaloIcon::headset:
        case VocaloIcon::headphones:
            p.addRoundedRectangle(0.0f, h * 0.5f, w * 0.25f, h * 0.5f, 2.0f);
            p.addRoundedRectangle(w * 0.75f, h * 0.5f, w * 0.25f, h * 0.5f, 2.0f);
            p.addRectangle(w * 0.05f, h * 0.2f, w * 0.1f, h * 0.3f);
            p.addRectangle(w * 0.85f, h * 0.2f, w * 0.1f, h * 0.3f);
            p.addRectangle(w * 0.05f, 0.0f, w * 0.9f, h * 0.12f);
            break;
        case VocaloIcon::wireless:
        case VocaloIcon::stream:
            for (int i = 0; i < 3; ++i)
            {
                // Each pass adds a mirrored pair of bars standing on the bottom edge, growing from
                // the middle outwards. At 24 × 18 the heights are 6, 12 and 18, and the last pair
                // touches the box's sides.
                const float r = (float) (i + 1) / 3.0f;
                p.addRectangle(w * (0.5f - r * 0.5f), h * (1.0f - r), w * 0.12f, h * r);
                p.addRectangle(w * (0.5f + r * 0.5f) - w * 0.12f, h * (1.0f - r), w * 0.12f, h * r);
            }
            break;
        case VocaloIcon::soundPads:
            // Four bars rise in quarters of the height from a common bottom edge: 7, 14, 21 and 28
            // px in a 28 px box.
            for (int i = 0; i < 4; ++i)
                p.addRoundedRectangle(w * 0.26f * (float) i, h * (0.25f * (float) (3 - i)), w * 0.18f,
                                      h * (0.25f * (float) (i + 1)), 1.5f);
            break;
        case VocaloIcon::usb1:
        case VocaloIcon::usb2:
            p.addRoundedRectangle(w * 0.2f, 0.0f, w * 0.6f, h * 0.45f, 2.0f);
            p.addRectangle(w * 0.35f, h * 0.45f, w * 0.3f, h * 0.2f);
            // The number of marks under the plug, one or two, is all that distinguishes the two
            // USB icons.
            for (int i = 0; i < (icon == VocaloIcon::usb1 ? 1 : 2); ++i)
                p.addRectangle(w * (0.3f + 0.3f * (float) i), h * 0.75f, w * 0.12f, h * 0.25f);
            break;
        case VocaloIcon::hdmi:
            p.startNewSubPath(0.0f, 0.0f);
            p.lineTo(w, 0.0f);
            p.lineTo(w, h * 0.6f);
            p.lineTo(w * 0.85f, h);
            p.lineTo(w * 0.15f, h);
            p.lineTo(0.0f, h * 0.6f);
            p.closeSubPath();
            break;
        case VocaloIcon::settings:
            p.addEllipse(w * 0.2f, h * 0.2f, w * 0.6f, h * 0.6f);
            for (int i = 0; i < 8; ++i)
            {
                juce::Path tooth;
                tooth.addRectangle(w * 0.44f, 0.0f, w * 0.12f, h * 0.25f);
                // Turns a tooth drawn at the top about the box's centre in steps of 45 degrees. It
                // reaches down to 0.25 h while the disc starts at 0.2 h, so the two join without a
                // gap.
                tooth.applyTransform(juce::AffineTransform::rotation((float) i * juce::MathConstants<float>::pi / 4.0f,
                                                                     w * 0.5f, h * 0.5f));
                p.addPath(tooth);
            }
            break;
        case VocaloIcon::linked:
            // The pills overlap by a tenth of the width, 4.7 px of 47, and read as joined; the
            // unlinked pair below leaves a fifth of its width open instead.
            p.addRoundedRectangle(0.0f, h * 0.2f, w * 0.55f, h * 0.6f, h * 0.3f);
            p.addRoundedRectangle(w * 0.45f, h * 0.2f, w * 0.55f, h * 0.6f, h * 0.3f);
            break;
        case VocaloIcon::unlinked:
            p.addRoundedRectangle(0.0f, h * 0.2f, w * 0.4f, h * 0.6f, h * 0.3f);
            p.addRoundedRectangle(w * 0.6f, h * 0.2f, w * 0.4f, h * 0.6f, h * 0.3f);
            break;
        case VocaloIcon::tick:
            p.startNewSubPath(0.0f, h * 0.55f);
            p.lineTo(w * 0.35f, h);
            p.lineTo(w, 0.0f);
            // Two open lines enclose no useful area to fill, so the path is replaced by the
            // outline of its 2.5 px stroke.
            p = [&] {
                juce::Path stroked;
                juce::PathStrokeType(2.5f).createStrokedPath(stroked, p);
                return stroked;
            }();
            break;
        case VocaloIcon::muted:
            p.addRectangle(0.0f, h * 0.3f, w * 0.2f, h * 0.4f);
            // Two triangles sharing an edge form the cone, widening from the small box's right
            // side to the full height.
            p.addTriangle(w * 0.2f, h * 0.3f, w * 0.5f, 0.0f, w * 0.5f, h);
            p.addTriangle(w * 0.2f, h * 0.3f, w * 0.5f, h, w * 0.2f, h * 0.7f);
            {
                juce::Path cross;
                cross.addLineSegment({ w * 0.62f, h * 0.3f, w, h * 0.7f }, 2.0f);
                cross.addLineSegment({ w * 0.62f, h * 0.7f, w, h * 0.3f }, 2.0f);
                p.addPath(cross);
            }
            break;
        case VocaloIcon::info:
        {
            juce::Path ring;
            // The half pixel inset keeps the 1 px stroke inside the box: at 11 px the centre line
            // runs from 0.5 to 10.5.
            ring.addEllipse(0.5f, 0.5f, w - 1.0f, h - 1.0f);
            // Stroking replaces what the target path holds, so the ring must come before the stem
            // and dot. It has to be a ring, since a filled disc in the same colour would hide
            // them.
            juce::PathStrokeType(1.0f).createStrokedPath(p, ring);
            p.addRectangle(w * 0.45f, h * 0.42f, w * 0.1f, h * 0.35f);
            p.addEllipse(w * 0.44f, h * 0.22f, w * 0.12f, h * 0.12f);
            break;
        }
        case VocaloIcon::presentationConsole:
            p.addRoundedRectangle(0.0f, 0.0f, w, h, 14.0f);
            break;
    }
    return p;
}

} // namespace

// These sizes are both the layout size and the scale the outlines are built at, so changing one
// reshapes its drawing too. Headset and headphones share an outline and differ only here. A value
// outside the enum gives an empty rectangle.
juce::Rectangle<float> vocaloIconBox(VocaloIcon icon)
{
    switch (icon)
    {
        case VocaloIcon::microphone: return { 22, 30 };
        case VocaloIcon::headset: return { 25, 30 };
        case VocaloIcon::wireless: return { 31, 24 };
        case VocaloIcon::soundPads: return { 31, 28 };
        case VocaloIcon::usb1:
        case VocaloIcon::usb2: return { 21, 28 };
        case VocaloIcon::hdmi: return { 33, 13 };
        case VocaloIcon::settings: return { 21, 21 };
        case VocaloIcon::stream: return { 24, 18 };
        case VocaloIcon::headphones: return { 22, 20 };
        case VocaloIcon::linked: return { 47, 20 };
        case VocaloIcon::unlinked: return { 57, 20 };
        case VocaloIcon::tick: return { 17, 13 };
        case VocaloIcon::muted: return { 21, 17 };
        case VocaloIcon::info: return { 11, 11 };
        case VocaloIcon::presentationConsole: return { 321, 261 };
    }
    return {};
}

std::unique_ptr<juce::Drawable> makeVocaloIcon(VocaloIcon icon)
{
    const auto box = vocaloIconBox(icon);
    auto drawing = std::make_unique<juce::DrawablePath>();
    drawing->setPath(iconPath(icon, box.getWidth(), box.getHeight()));
    // Tick, muted and presentationConsole have their own colours; the others are white.
    const bool green = icon == VocaloIcon::tick, red = icon == VocaloIcon::muted;
    drawing->setFill(green ? juce::Colour(0xff34c700)
                     : red ? juce::Colour(0xffe40000)
                     : icon == VocaloIcon::presentationConsole ? juce::Colour(0xff3a3a3a)
                                                               : juce::Colours::white);
    return drawing;
}
