/*
 * Builds the dialog's drawings in code and copies them cheaply to the screen. Each drawing
 * function lays out a path in the units of its own box and hands it, with a fill and that box's
 * width and height, to drawableOfPath; line drawings pass through roundStroked first, while solid
 * shapes go in as they are. The last few functions work on finished drawings: pixelScale gives the
 * scale, renderPicture rasterises at it, and drawPicture shrinks the result back by the same
 * factor, so one scale has to be carried through all three.
 */
#include "ui/console/channel_config/ChannelConfigArtwork.h"

#include "ui/kit/Artwork.h"

namespace chanconfig {
namespace {

// Three points make the angle, held 2.5 units inside the box to leave room for the line's
// thickness. For a 13 x 21 box pointing left they are (10.5, 2.5), (2.5, 10.5) and (10.5, 18.5);
// pointing right mirrors them.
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
    return roundStroked(line, 3.0f);
}

// Runs from white at x = 0 to 0xffe3e3e3 at x = w. Callers pass the drawing's full width, so the
// grey end falls on the right edge; a smaller w would leave a flat grey area beyond it.
juce::FillType lineGradient(int w)
{
    return juce::FillType(juce::ColourGradient(juce::Colours::white, 0.0f, 0.0f, juce::Colour(0xffe3e3e3), (float) w,
                                               0.0f, false));
}

} // namespace

std::unique_ptr<juce::Drawable> leftChevron()
{
    return drawableOfPath(chevron(13.0f, 21.0f, true), juce::Colours::white, 13, 21);
}

std::unique_ptr<juce::Drawable> rightChevron()
{
    // The drawing is wider than the chevron: the chevron sits at its left.
    return drawableOfPath(chevron(13.0f, 22.0f, false), juce::Colours::white, 23, 22);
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
    // The grey sits half way, at x = 8.5 of 17, between two white ends. Both ends share one y,
    // which keeps the gradient horizontal.
    g.addColour(0.5, juce::Colour(0xffe3e3e3));
    return drawableOfPath(p, juce::FillType(g), 17, 17);
}

std::unique_ptr<juce::Drawable> warningSign()
{
    juce::Path p;
    p.addEllipse(0.5f, 0.0f, 68.0f, 68.0f);
    juce::Path mark;
    mark.addRoundedRectangle(31.0f, 13.0f, 7.0f, 29.0f, 3.0f);
    mark.addEllipse(30.5f, 47.0f, 8.0f, 8.0f);
    p.addPath(mark);
    // Even-odd filling turns the mark, which lies wholly inside the disc, into a hole that shows
    // the background. Under the default non-zero rule the mark would merge into the disc and
    // disappear.
    p.setUsingNonZeroWinding(false);
    return drawableOfPath(p, juce::Colour(0xffd12a2a), 69, 68);
}

std::unique_ptr<juce::Drawable> echoIcon()
{
    // A dot, then three arcs that shrink as the repeats fade.
    juce::Path lines;
    lines.addEllipse(2.0f, 9.0f, 6.0f, 6.0f);
    // Each arc is centred on y = 12, level with the dot, and starts 6.5 units right of the one
    // before. The first runs from y = 2 to 22 at x = 13, the last from y = 8 to 16 at x = 26.
    const float heights[] = { 20.0f, 14.0f, 8.0f };
    for (int k = 0; k < 3; ++k)
    {
        const float x = 13.0f + 6.5f * (float) k, h = heights[k];
        lines.startNewSubPath(x, 12.0f - h / 2.0f);
        lines.quadraticTo(x + 5.0f, 12.0f, x, 12.0f + h / 2.0f);
    }
    return drawableOfPath(roundStroked(lines, 2.0f), lineGradient(32), 32, 24);
}

std::unique_ptr<juce::Drawable> reverbIcon()
{
    // A dot in a room: arcs on both sides that widen outwards.
    juce::Path lines;
    lines.addEllipse(13.5f, 10.0f, 6.0f, 6.0f);
    for (int k = 0; k < 3; ++k)
    {
        // The radii come to 6, 10.5 and 15, so the outermost arc reaches x = 31.5 in a box 33
        // wide. The centre is also that of the dot and of the box.
        const float r = 6.0f + 4.5f * (float) k;
        const juce::Point<float> c(16.5f, 13.0f);
        // JUCE measures these angles clockwise from twelve o'clock: a quarter to three quarters of
        // pi is the right-hand side, and the next call draws the left. The final true starts a new
        // sub-path; without it a straight line would join each arc to the previous one.
        lines.addCentredArc(c.x, c.y, r, r, 0.0f, juce::MathConstants<float>::pi * 0.25f,
                            juce::MathConstants<float>::pi * 0.75f, true);
        lines.addCentredArc(c.x, c.y, r, r, 0.0f, juce::MathConstants<float>::pi * 1.25f,
                            juce::MathConstants<float>::pi * 1.75f, true);
    }
    return drawableOfPath(roundStroked(lines, 2.0f), lineGradient(33), 33, 26);
}

std::unique_ptr<juce::Drawable> depthIcon()
{
    juce::Path lines;
    lines.startNewSubPath(2.0f, 12.0f);
    // The two curves meet at (17.5, 12) with their control points, (12, 2) and (23, 22), on one
    // straight line through it, so crest runs into trough without a corner. Moving one control
    // point means moving the other.
    lines.cubicTo(8.0f, 2.0f, 12.0f, 2.0f, 17.5f, 12.0f);
    lines.cubicTo(23.0f, 22.0f, 27.0f, 22.0f, 33.0f, 12.0f);
    lines.startNewSubPath(2.0f, 28.0f);
    lines.lineTo(33.0f, 28.0f);
    return drawableOfPath(roundStroked(lines, 2.5f), juce::Colours::white, 35, 31);
}

std::unique_ptr<juce::Drawable> sparkleIcon()
{
    juce::Path star;
    const juce::Point<float> c(13.0f, 13.5f);
    star.startNewSubPath(c.x, 0.5f);
    // Each side bends towards a control point only 1.5 units from the centre on both axes, which
    // gives the hollow sides and sharp tips. Values nearer to the centre make a thinner star.
    star.quadraticTo(c.x + 1.5f, c.y - 1.5f, 25.5f, c.y);
    star.quadraticTo(c.x + 1.5f, c.y + 1.5f, c.x, 26.5f);
    star.quadraticTo(c.x - 1.5f, c.y + 1.5f, 0.5f, c.y);
    star.quadraticTo(c.x - 1.5f, c.y - 1.5f, c.x, 0.5f);
    star.closeSubPath();
    return drawableOfPath(star, juce::Colours::white, 26, 27);
}

std::unique_ptr<juce::Drawable> punchIcon()
{
    juce::Path fist;
    for (int k = 0; k < 3; ++k)
        fist.addRoundedRectangle(6.0f + 6.0f * (float) k, 2.0f, 5.0f, 11.0f, 2.5f);
    // The palm starts at y = 12 while the bars end at 13, so the overlap joins them into one
    // shape. The bars themselves, 5 wide at steps of 6, keep a gap of 1.
    fist.addRoundedRectangle(4.0f, 12.0f, 19.0f, 10.0f, 3.0f);
    fist.addRoundedRectangle(0.5f, 9.0f, 6.0f, 9.0f, 3.0f);
    return drawableOfPath(fist, juce::Colours::white, 24, 23);
}

// A case sets the box and the lines, then breaks to the shared stroke and gradient at the end. A
// new row must set both w and h, as they start at zero and also give the gradient its length.
std::unique_ptr<juce::Drawable> chainIcon(int row)
{
    juce::Path lines;
    int w = 0, h = 0;
    switch (row)
    {
        case 0: // a level line that falls away at the low end
            w = 20, h = 22;
            lines.startNewSubPath(1.5f, 20.5f);
            lines.quadraticTo(6.0f, 6.0f, 11.0f, 6.0f);
            lines.lineTo(18.5f, 6.0f);
            break;
        case 1: // an "s" over a notch
            w = 22, h = 22;
            lines.startNewSubPath(15.0f, 3.0f);
            // Both halves of the letter pass (11, 11) in the same direction, (7, 2), which keeps
            // the join smooth.
            lines.cubicTo(5.0f, 0.5f, 4.0f, 9.0f, 11.0f, 11.0f);
            lines.cubicTo(18.0f, 13.0f, 17.0f, 21.5f, 7.0f, 19.0f);
            break;
        case 2: // a gate: a step down, open, a step up
            w = 32, h = 24;
            lines.startNewSubPath(1.5f, 20.0f);
            lines.lineTo(9.0f, 20.0f);
            lines.lineTo(9.0f, 4.0f);
            lines.lineTo(23.0f, 4.0f);
            lines.lineTo(23.0f, 20.0f);
            lines.lineTo(30.5f, 20.0f);
            break;
        case 3: // the transfer curve of a compressor, with its knee
            w = 35, h = 32;
            // The curve climbs 15 units over 15, one to one, then bends into a flatter run up to
            // (33, 8). The second sub-path draws the left and bottom axes.
            lines.startNewSubPath(2.0f, 30.0f);
            lines.lineTo(17.0f, 15.0f);
            lines.quadraticTo(19.0f, 13.0f, 33.0f, 8.0f);
            lines.startNewSubPath(2.0f, 2.0f);
            lines.lineTo(2.0f, 30.0f);
            lines.lineTo(33.0f, 30.0f);
            break;
        case 4: // three sliders
            w = 18, h = 18;
            for (int k = 0; k < 3; ++k)
            {
                const float x = 3.0f + 6.0f * (float) k;
                lines.startNewSubPath(x, 1.5f);
                lines.lineTo(x, 16.5f);
            }
            // The knobs are 4 wide and centred on the slider lines at x = 3, 9 and 15.
            lines.addEllipse(1.0f, 9.0f, 4.0f, 4.0f);
            lines.addEllipse(7.0f, 3.0f, 4.0f, 4.0f);
            lines.addEllipse(13.0f, 11.0f, 4.0f, 4.0f);
            break;
        case 5: // rising harmonics
        // Both rows share the box and the starting point on the base line; only the line after
        // that differs.
        case 6: // a low swell
            w = 26, h = 12;
            lines.startNewSubPath(1.5f, 10.5f);
            if (row == 5)
            {
                for (int k = 0; k < 4; ++k)
                {
                    const float x = 1.5f + 6.0f * (float) k;
                    // Each tooth rises 2.5 units more than the last and returns to the base line:
                    // the peaks are at y = 8, 5.5, 3 and 0.5, and the last tooth ends at x = 25.5.
                    lines.lineTo(x + 3.0f, 10.5f - 2.5f * (float) (k + 1));
                    lines.lineTo(x + 6.0f, 10.5f);
                }
            }
            else
            {
                lines.cubicTo(6.0f, 1.0f, 20.0f, 1.0f, 24.5f, 10.5f);
            }
            break;
        case 7: // left and right arrows
            w = 29, h = 11;
            lines.startNewSubPath(1.5f, 5.5f);
            lines.lineTo(27.5f, 5.5f);
            lines.startNewSubPath(6.0f, 1.0f);
            lines.lineTo(1.5f, 5.5f);
            lines.lineTo(6.0f, 10.0f);
            lines.startNewSubPath(23.0f, 1.0f);
            lines.lineTo(27.5f, 5.5f);
            lines.lineTo(23.0f, 10.0f);
            break;
        case 8: // a shelf that rises at the high end
            w = 30, h = 15;
            lines.startNewSubPath(1.5f, 13.0f);
            lines.lineTo(14.0f, 13.0f);
            lines.quadraticTo(19.0f, 13.0f, 21.0f, 2.0f);
            lines.lineTo(28.5f, 2.0f);
            // Returns here to take plain white instead of the gradient that the shared ending
            // applies.
            return drawableOfPath(roundStroked(lines, 2.0f), juce::Colours::white, w, h);
        default: return {};
    }
    return drawableOfPath(roundStroked(lines, 2.0f), lineGradient(w), w, h);
}

std::unique_ptr<juce::Drawable> suiteWordmark()
{
    // Six letter-like blocks: a mark, not lettering.
    juce::Path mark;
    const float widths[] = { 8.0f, 9.0f, 9.0f, 4.0f, 9.0f, 10.0f };
    // x moves on by each block's width plus a gap of 2. The last block starts at 49.5 and ends at
    // 59.5, inside the width of 61, which has to grow with any block added.
    float x = 0.5f;
    for (const float bw : widths)
    {
        mark.addRoundedRectangle(x, 0.5f, bw, 7.0f, 1.5f);
        x += bw + 2.0f;
    }
    return drawableOfPath(mark, juce::Colour(0xffc0d42f), 61, 8);
}

std::unique_ptr<juce::Drawable> backChevron()
{
    return drawableOfPath(chevron(14.0f, 23.0f, true), juce::Colours::white, 14, 23);
}

std::unique_ptr<juce::Drawable> plusIcon()
{
    juce::Path plus;
    plus.addRoundedRectangle(8.0f, 0.5f, 3.0f, 18.0f, 1.5f);
    plus.addRoundedRectangle(0.5f, 8.0f, 18.0f, 3.0f, 1.5f);
    return drawableOfPath(plus, juce::Colours::black, 19, 19);
}

float pixelScale(juce::Graphics& g)
{
    // The lower limit keeps pictures from being rendered smaller than their logical size, which
    // would lose detail when they are drawn back.
    return juce::jmax(1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
}

juce::Image renderPicture(const juce::Drawable& drawing, juce::Point<int> size, float scale)
{
    const int w = juce::roundToInt((float) size.x * scale), h = juce::roundToInt((float) size.y * scale);
    // An empty size gives an invalid image, which drawPicture skips.
    if (w <= 0 || h <= 0)
        return {};
    juce::Image picture(juce::Image::ARGB, w, h, true);
    juce::Graphics p(picture);
    // Lets the drawing be placed in logical units while filling physical pixels: a size of 14 x 23
    // at scale 2 fills an image of 28 x 46.
    p.addTransform(juce::AffineTransform::scale(scale));
    drawing.drawWithin(p, juce::Rectangle<float>((float) size.x, (float) size.y), juce::RectanglePlacement::centred,
                       1.0f);
    return picture;
}

void drawPicture(juce::Graphics& g, const juce::Image& picture, juce::Point<int> at, float scale)
{
    if (! picture.isValid())
        return;
    // At scale 1 the pixels are copied as they are. Otherwise the picture is shrunk first and
    // moved second, so `at` stays in logical units; the reverse order would shrink the position
    // too.
    if (scale == 1.0f)
        g.drawImageAt(picture, at.x, at.y);
    else
        g.drawImageTransformed(picture,
                               juce::AffineTransform::scale(1.0f / scale).translated((float) at.x, (float) at.y));
}

juce::Colour drawnSourceColour(juce::Colour sourceColour)
{
    // An alpha of zero counts whatever the other channels hold, but black counts only when fully
    // opaque: 0xff010101 and 0x80000000 are returned unchanged.
    const bool noColour = sourceColour.getARGB() == 0xff000000u || sourceColour.getAlpha() == 0;
    return noColour ? juce::Colour(0xff848484u) : sourceColour;
}

} // namespace chanconfig
