#include "ui/console/channel_config/ChannelConfigArtwork.h"

namespace chanconfig {
namespace {

std::unique_ptr<juce::Drawable> framedPath(const juce::Path& p, const juce::FillType& fill, int w, int h)
{
    // A transparent frame keeps the drawing's size whatever its path covers.
    auto composite = std::make_unique<juce::DrawableComposite>();
    auto frame = std::make_unique<juce::DrawableRectangle>();
    const juce::Rectangle<float> box(0.0f, 0.0f, (float) w, (float) h);
    frame->setRectangle(juce::Parallelogram<float>(box));
    frame->setFill(juce::Colours::transparentBlack);
    composite->addAndMakeVisible(frame.release());
    auto shape = std::make_unique<juce::DrawablePath>();
    shape->setPath(p);
    shape->setFill(fill);
    composite->addAndMakeVisible(shape.release());
    composite->setContentArea(box);
    composite->setBoundingBox(juce::Parallelogram<float>(box));
    return composite;
}

juce::Path chevron(float w, float h, bool pointsLeft)
{
    juce::Path line;
    const float inset = 2.5f;
    if (pointsLeft)
    {
        line.startNewSubPath(w - inset, inset);
        line.lineTo(inset, h / 2.0f);
        line.lineTo(w - inset, h - inset);
    }
    else
    {
        line.startNewSubPath(inset, inset);
        line.lineTo(w - inset, h / 2.0f);
        line.lineTo(inset, h - inset);
    }
    juce::Path stroked;
    juce::PathStrokeType(3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath(stroked, line);
    return stroked;
}

juce::Path strokedLines(const juce::Path& lines, float thickness)
{
    juce::Path stroked;
    juce::PathStrokeType(thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath(stroked, lines);
    return stroked;
}

juce::FillType lineGradient(int w)
{
    return juce::FillType(juce::ColourGradient(juce::Colours::white, 0.0f, 0.0f, juce::Colour(0xffe3e3e3), (float) w,
                                               0.0f, false));
}

} // namespace

std::unique_ptr<juce::Drawable> leftChevron()
{
    return framedPath(chevron(13.0f, 21.0f, true), juce::Colours::white, 13, 21);
}

std::unique_ptr<juce::Drawable> rightChevron()
{
    // The drawing is wider than the chevron: the chevron sits at its left.
    return framedPath(chevron(13.0f, 22.0f, false), juce::Colours::white, 23, 22);
}

std::unique_ptr<juce::Drawable> dropper()
{
    juce::Path p;
    // The bulb at the top right, the barrel down to the tip at the bottom left.
    p.addEllipse(10.5f, 0.5f, 6.0f, 6.0f);
    juce::Path barrel;
    barrel.startNewSubPath(11.0f, 3.5f);
    barrel.lineTo(13.5f, 6.0f);
    barrel.lineTo(4.0f, 15.5f);
    barrel.lineTo(1.0f, 16.5f);
    barrel.lineTo(1.5f, 13.0f);
    barrel.closeSubPath();
    p.addPath(barrel);
    juce::ColourGradient g(juce::Colours::white, 0.0f, 8.5f, juce::Colours::white, 17.0f, 8.5f, false);
    g.addColour(0.5, juce::Colour(0xffe3e3e3));
    return framedPath(p, juce::FillType(g), 17, 17);
}

std::unique_ptr<juce::Drawable> warningSign()
{
    juce::Path p;
    p.addEllipse(0.5f, 0.0f, 68.0f, 68.0f);
    juce::Path mark;
    mark.addRoundedRectangle(31.0f, 13.0f, 7.0f, 29.0f, 3.0f);
    mark.addEllipse(30.5f, 47.0f, 8.0f, 8.0f);
    p.addPath(mark);
    p.setUsingNonZeroWinding(false);
    return framedPath(p, juce::Colour(0xffd12a2a), 69, 68);
}

std::unique_ptr<juce::Drawable> echoIcon()
{
    // A dot, then three arcs that shrink as the repeats fade.
    juce::Path lines;
    lines.addEllipse(2.0f, 9.0f, 6.0f, 6.0f);
    const float heights[] = { 20.0f, 14.0f, 8.0f };
    for (int k = 0; k < 3; ++k)
    {
        const float x = 13.0f + 6.5f * (float) k, h = heights[k];
        lines.startNewSubPath(x, 12.0f - h / 2.0f);
        lines.quadraticTo(x + 5.0f, 12.0f, x, 12.0f + h / 2.0f);
    }
    return framedPath(strokedLines(lines, 2.0f), lineGradient(32), 32, 24);
}

std::unique_ptr<juce::Drawable> reverbIcon()
{
    // A dot in a room: arcs on both sides that widen outwards.
    juce::Path lines;
    lines.addEllipse(13.5f, 10.0f, 6.0f, 6.0f);
    for (int k = 0; k < 3; ++k)
    {
        const float r = 6.0f + 4.5f * (float) k;
        const juce::Point<float> c(16.5f, 13.0f);
        lines.addCentredArc(c.x, c.y, r, r, 0.0f, juce::MathConstants<float>::pi * 0.25f,
                            juce::MathConstants<float>::pi * 0.75f, true);
        lines.addCentredArc(c.x, c.y, r, r, 0.0f, juce::MathConstants<float>::pi * 1.25f,
                            juce::MathConstants<float>::pi * 1.75f, true);
    }
    return framedPath(strokedLines(lines, 2.0f), lineGradient(33), 33, 26);
}

} // namespace chanconfig
