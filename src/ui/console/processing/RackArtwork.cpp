/*
 * Draws the shared rack panel parts from fixed colours and from rectangles the caller has laid
 * out. The two make functions hand back a drawable parsed from SVG text; the paint functions draw
 * straight into the Graphics they are given and leave their last colour or gradient set in it. The
 * only state is in Rails, whose paths have to be built before they are painted and again when the
 * layout changes. Several functions test the clip region first, so repainting a small area skips
 * gradients that would not show.
 */
#include "ui/console/processing/RackArtwork.h"

#include "ui/console/ConsoleSvg.h"

namespace {

// The path holds two concentric circles of radius 12.655 and 9.864, and the even-odd rule fills
// only the ring between them, about 2.8 thick. Each arc ends 0.001 beside its start because SVG
// drops an arc whose two ends coincide.
const char* const rackPowerSymbolSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="27" height="26" viewBox="0 0 27 26">
<path fill="#000000" fill-rule="evenodd" d="M13.585 0.438a12.655 12.655 0 1 0 0.001 0zM13.585 3.229a9.864 9.864 0 1 1 -0.001 0z"/>
<rect x="11.9375" y="4.69244" width="3.29196" height="16.802" rx="1.64598" fill="#000000"/></svg>)";

const char* const rackLampOnSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="33" height="33" viewBox="0 0 33 33">
<circle cx="16.5814" cy="16.5305" r="15.8001" fill="#B7E23B"/></svg>)";

const char* const rackLampOffSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="33" height="33" viewBox="0 0 33 33">
<circle cx="16.6977" cy="16.5222" r="15.7993" fill="#262626"/></svg>)";

} // namespace

namespace rack {

std::unique_ptr<juce::Drawable> makePowerSymbol()
{
    return consoleSvg(rackPowerSymbolSvg);
}

std::unique_ptr<juce::Drawable> makeLamp(bool on)
{
    return consoleSvg(on ? rackLampOnSvg : rackLampOffSvg);
}

// Works from the back forwards: the shaded disc, the dark face that leaves only its rim showing,
// then the highlight on top.
void paintPowerButton(juce::Graphics& g, juce::Rectangle<int> outerArea, juce::Rectangle<int> innerArea,
                      juce::Rectangle<int> ringArea, bool down)
{
    const auto outer = outerArea.toFloat();
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff9da59cu), 0.0f, outer.getY(), juce::Colour(0xffe5e8e7u),
                                           0.0f, outer.getBottom(), false));
    g.fillEllipse(outer);
    g.setColour(juce::Colour(0xff1d1d1du));
    g.fillEllipse(innerArea.toFloat());

    const float pi = juce::MathConstants<float>::pi;
    juce::Path ring;
    // Angles run clockwise from the top, so the highlight is the lower left quarter when pressed
    // and the upper right quarter otherwise. The 0.8 is the hole's share of the diameter: a
    // ringArea 50 wide gives a band 5 thick.
    if (down)
        ring.addPieSegment(ringArea.toFloat(), pi, 1.5f * pi, 0.8f);
    else
        ring.addPieSegment(ringArea.toFloat(), 0.0f, 0.5f * pi, 0.8f);
    const auto b = ring.getBounds();
    // The clear end is white with zero alpha, so the fade changes opacity and not colour. It is
    // brightest at nine o'clock and gone by six when pressed, and runs from three o'clock to
    // twelve when up.
    const juce::Colour white(0xffffffffu), clear(0x00ffffffu);
    if (down)
        g.setGradientFill(juce::ColourGradient(white, b.getTopLeft(), clear, b.getBottomRight(), false));
    else
        g.setGradientFill(juce::ColourGradient(white, b.getBottomRight(), clear, b.getTopLeft(), false));
    g.fillPath(ring);
}

// Fills a whole disc in the shading of the button's rim, so the lamp has to be drawn after it.
void paintLampBezel(juce::Graphics& g, juce::Rectangle<int> bezelArea)
{
    const auto bezel = bezelArea.toFloat();
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff9da59cu), 0.0f, bezel.getY(), juce::Colour(0xffe5e8e7u),
                                           0.0f, bezel.getBottom(), false));
    g.fillEllipse(bezel);
}

void addRailBar(juce::Path& path, juce::Point<float> a, juce::Point<float> b)
{
    juce::Path line;
    line.startNewSubPath(a);
    line.lineTo(b);
    // Square ends reach half the width past both points: a vertical bar from y = 10 to y = 18
    // covers 2 to 26.
    juce::PathStrokeType(16.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::square).createStrokedPath(path, line);
}

void addRailDisc(juce::Path& path, juce::Point<float> centre)
{
    path.addEllipse(centre.x - 8.0f, centre.y - 8.0f, 16.0f, 16.0f);
}

void fillRail(juce::Graphics& g, const juce::Path& path, bool vertical,
              std::initializer_list<std::pair<double, juce::uint32>> stops)
{
    // The bounds are rounded outwards for the test, so a partly covered edge pixel still counts as
    // touched.
    const auto b = path.getBounds();
    if (! g.clipRegionIntersects(b.getSmallestIntegerContainer()))
        return;
    // Starts without colours, so the list has to supply a stop at 0.0 and at least one more.
    // Positions are shares of the path's bounds.
    juce::ColourGradient gradient;
    gradient.point1 = b.getTopLeft();
    gradient.point2 = vertical ? b.getBottomLeft() : b.getTopRight();
    gradient.isRadial = false;
    for (const auto& [at, argb] : stops)
        gradient.addColour(at, juce::Colour(argb));
    g.setGradientFill(gradient);
    g.fillPath(path);
}

void Rails::build(float left, float power, float top, float railBottom, float bottom)
{
    // The x of the second rail, from which the posts are measured: left 20 and power 100 give 120,
    // with posts at 217 and 405. These are centre lines, so a rail reaches 8 to either side.
    const float p = left + power;
    for (auto* path : { &leftRail, &rightRail, &upperPostA, &upperPostB, &lowerPosts })
        path->clear();
    addRailBar(leftRail, { left, top }, { left, railBottom });
    addRailBar(rightRail, { p, top }, { p, railBottom });
    addRailBar(upperPostA, { p + 97.0f, top }, { p + 97.0f, top + 8.0f });
    addRailDisc(upperPostA, { p + 97.0f, top + 8.0f });
    addRailBar(upperPostB, { p + 285.0f, top }, { p + 285.0f, top + 8.0f });
    addRailDisc(upperPostB, { p + 285.0f, top + 8.0f });
    addRailBar(lowerPosts, { p + 97.0f, bottom }, { p + 97.0f, bottom + 8.0f });
    addRailBar(lowerPosts, { p + 285.0f, bottom }, { p + 285.0f, bottom + 8.0f });
    addRailDisc(lowerPosts, { p + 97.0f, bottom });
    addRailDisc(lowerPosts, { p + 285.0f, bottom });
}

void Rails::paint(juce::Graphics& g) const
{
    for (const auto* rail : { &leftRail, &rightRail })
        fillRail(g, *rail, false, { { 0.0, 0xffd4d7d6u }, { 0.66, 0xffd9dcdcu }, { 1.0, 0xffb8bbbau } });
    // The upper posts darken downwards and the lower ones lighten downwards, unlike the rails,
    // which are shaded from left to right.
    for (const auto* post : { &upperPostA, &upperPostB })
        fillRail(g, *post, true,
                 { { 0.0, 0xffd4d7d6u }, { 0.33, 0xffcfd2d1u }, { 0.42, 0xffcdd0cfu }, { 0.8, 0xff8f9291u },
                   { 1.0, 0xff8f9291u } });
    fillRail(g, lowerPosts, true,
             { { 0.0, 0xff8f9291u }, { 0.5, 0xffcdd0cfu }, { 0.6, 0xffcfd2d1u }, { 0.8, 0xffd4d7d6u }, { 1.0, 0xffd4d7d6u } });
}

void paintFace(juce::Graphics& g, juce::Rectangle<float> area, juce::Rectangle<int> face, juce::Rectangle<int> band)
{
    {
        // The back shows only where the face and the band leave it: a repaint of the display
        // alone then fills no gradient.
        juce::Graphics::ScopedSaveState state(g);
        // The exclusions have to end with this scope, or the fills of the face and the band below
        // would be clipped away.
        g.excludeClipRegion(face);
        g.excludeClipRegion(band);
        if (! g.isClipEmpty())
        {
            g.setGradientFill(juce::ColourGradient(juce::Colour(0xff2d2d2du), 0.0f, area.getY(), juce::Colour(0xff424242u),
                                                   0.0f, area.getBottom(), false));
            g.fillRoundedRectangle(area, 8.0f);
        }
    }
    g.setColour(juce::Colour(0xffd4d7d6u));
    g.fillRect(face);
    if (g.clipRegionIntersects(band))
    {
        // The gradient ends in the face's own colour, so the band's lower edge shows no step
        // against it.
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xfff5f5f5u), 0.0f, (float) band.getY(), juce::Colour(0xffd4d7d6u),
                                               0.0f, (float) band.getBottom(), false));
        g.fillRect(band);
    }
}

void paintLogoPlate(juce::Graphics& g, juce::Rectangle<int> logoBox, const juce::Drawable* wordmark)
{
    if (! g.clipRegionIntersects(logoBox))
        return;
    g.setColour(juce::Colour(0xff262813u));
    g.fillRoundedRectangle(logoBox.toFloat(), 13.0f);
    // Without a wordmark the plate stays blank. The margins turn a 200 x 60 box into 178 x 42, in
    // which the wordmark is centred with its proportions kept.
    if (wordmark != nullptr)
        wordmark->drawWithin(g, logoBox.toFloat().withTrimmedLeft(11.0f).withTrimmedRight(11.0f).withTrimmedTop(9.0f)
                                    .withTrimmedBottom(9.0f),
                             juce::RectanglePlacement::centred, 1.0f);
}

} // namespace rack
