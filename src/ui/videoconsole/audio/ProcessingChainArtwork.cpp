/*
 * Builds each toggle picture as a path in the coordinates of its own canvas, then fills it through
 * `shaded`. The line pictures are first turned into outlines by `roundStroked`, while the
 * equaliser's bars are filled as they are. The functions share no state, so they can be called in
 * any order. The canvas size passed at the end of each has to fit the path's coordinates plus half
 * the stroke.
 */
#include "ui/videoconsole/audio/ProcessingChainArtwork.h"

#include "ui/kit/Artwork.h"

namespace chainArtwork {
namespace {

// `shape` filled with the shading on a w x h canvas.
std::unique_ptr<juce::Drawable> shaded(const juce::Path& shape, int w, int h)
{
    // The gradient spans the canvas height, not the shape's, so a shape that stops short of an
    // edge shows only part of the shading.
    return drawableOfPath(shape,
                          juce::ColourGradient(juce::Colour(shadeTop), 0.0f, 0.0f, juce::Colour(shadeBottom), 0.0f,
                                               (float) h, false),
                          w, h);
}

void segment(juce::Path& p, float x0, float y0, float x1, float y1)
{
    p.startNewSubPath(x0, y0);
    p.lineTo(x1, y1);
}

// An open arrow head: two strokes meeting at (tipX, tipY), each reaching `back` behind the tip
// and `spread` to the side, the arrow pointing along (dx, dy), a unit axis vector.
void arrowHead(juce::Path& p, float tipX, float tipY, float dx, float dy, float back, float spread)
{
    // (bx, by) lies on the shaft and (-dy, dx) points sideways. With the tip at (17.5, 9),
    // direction (0, 1) and both reaches 4.5, the strokes start at (13, 4.5) and (22, 4.5).
    const float bx = tipX - dx * back, by = tipY - dy * back;
    p.startNewSubPath(bx - dy * spread, by + dx * spread);
    p.lineTo(tipX, tipY);
    p.lineTo(bx + dy * spread, by - dx * spread);
}

} // namespace

std::unique_ptr<juce::Drawable> highPass()
{
    juce::Path p;
    p.startNewSubPath(1.5f, 22.5f);
    p.cubicTo(3.5f, 9.0f, 7.0f, 1.5f, 12.0f, 1.5f);
    p.lineTo(19.5f, 1.5f);
    return shaded(roundStroked(p, 2.5f), 21, 24);
}

std::unique_ptr<juce::Drawable> deEsser()
{
    juce::Path p;
    p.startNewSubPath(16.5f, 4.5f);
    p.cubicTo(14.0f, 1.5f, 6.0f, 1.5f, 6.0f, 6.5f);
    p.cubicTo(6.0f, 11.0f, 16.0f, 10.0f, 16.0f, 15.5f);
    p.cubicTo(16.0f, 20.5f, 7.5f, 20.5f, 5.5f, 17.5f);
    segment(p, 20.25f, 1.75f, 1.75f, 20.25f);
    return shaded(roundStroked(p, 2.5f), 22, 22);
}

std::unique_ptr<juce::Drawable> noiseGate()
{
    juce::Path p;
    p.startNewSubPath(1.5f, 23.5f);
    p.lineTo(9.5f, 23.5f);
    p.lineTo(9.5f, 1.5f);
    p.lineTo(22.5f, 1.5f);
    p.lineTo(22.5f, 23.5f);
    p.lineTo(30.5f, 23.5f);
    return shaded(roundStroked(p, 2.5f), 32, 25);
}

std::unique_ptr<juce::Drawable> compressor()
{
    juce::Path p;
    // Pressing down from the top and up from the bottom.
    segment(p, 17.5f, 1.5f, 17.5f, 9.0f);
    arrowHead(p, 17.5f, 9.0f, 0.0f, 1.0f, 4.5f, 4.5f);
    segment(p, 17.5f, 30.5f, 17.5f, 23.0f);
    arrowHead(p, 17.5f, 23.0f, 0.0f, -1.0f, 4.5f, 4.5f);
    // The wave between them, two periods across.
    p.startNewSubPath(1.5f, 16.0f);
    for (int k = 0; k < 4; ++k)
    {
        // Arcs start at 1.5, 9.5, 17.5 and 25.5, and the last ends at 33.5. A quadratic goes
        // halfway to its control point, so the wave stays between 13.5 and 18.5, clear of the
        // arrow tips at 9 and 23.
        const float x = 1.5f + 8.0f * (float) k;
        p.quadraticTo(x + 4.0f, (k % 2) == 0 ? 11.0f : 21.0f, x + 8.0f, 16.0f);
    }
    return shaded(roundStroked(p, 2.5f), 35, 32);
}

std::unique_ptr<juce::Drawable> equaliser()
{
    juce::Path p;
    // The three bars share a bottom edge at 18.5, for example 7 + 11.5.
    p.addRoundedRectangle(0.5f, 7.0f, 4.5f, 11.5f, 2.0f);
    p.addRoundedRectangle(7.25f, 0.5f, 4.5f, 18.0f, 2.0f);
    p.addRoundedRectangle(14.0f, 10.5f, 4.5f, 8.0f, 2.0f);
    return shaded(p, 19, 19);
}

std::unique_ptr<juce::Drawable> lumexa()
{
    juce::Path p;
    const float tops[] = { 1.5f, 4.5f, 6.5f, 8.0f, 9.0f };
    for (int k = 0; k < 5; ++k)
    {
        const float x = 1.75f + 5.75f * (float) k;
        segment(p, x, 11.5f, x, tops[k]);
    }
    return shaded(roundStroked(p, 2.5f), 27, 13);
}

std::unique_ptr<juce::Drawable> dunvex()
{
    juce::Path p;
    p.startNewSubPath(1.5f, 6.5f);
    p.cubicTo(5.0f, 0.0f, 10.0f, 0.0f, 13.5f, 6.5f);
    // Its first control point continues the line from (10, 0) through (13.5, 6.5), which keeps the
    // join smooth.
    p.cubicTo(17.0f, 13.0f, 22.0f, 13.0f, 25.5f, 6.5f);
    return shaded(roundStroked(p, 2.5f), 27, 13);
}

std::unique_ptr<juce::Drawable> panning()
{
    juce::Path p;
    segment(p, 1.5f, 6.0f, 28.5f, 6.0f);
    arrowHead(p, 1.5f, 6.0f, -1.0f, 0.0f, 4.5f, 4.5f);
    arrowHead(p, 28.5f, 6.0f, 1.0f, 0.0f, 4.5f, 4.5f);
    segment(p, 15.0f, 2.0f, 15.0f, 10.0f);
    return shaded(roundStroked(p, 2.0f), 30, 12);
}

} // namespace chainArtwork
