// The console control looks, the look with gradients and the knob looks: their arithmetic as
// tables, their faces probed in rendered controls (kept as snapshots).
#include "ui/kit/ASLookAndFeel.h"
#include "ui/kit/BravixLookAndFeel.h"
#include "ui/kit/BrightnessConfigLookAndFeel.h"
#include "ui/kit/ColorsSliderLookAndFeel.h"
#include "ui/kit/EchoLookAndFeel.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/LookAndFeelWithGradients.h"
#include "ui/kit/MasterProcessorLookAndFeel.h"
#include "ui/kit/MegaPhoneLookAndFeel.h"
#include "ui/kit/MixStripLookAndFeel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PitchShiftLookAndFeel.h"
#include "ui/kit/ReverbLookAndFeel.h"
#include "ui/kit/RobotLookAndFeel.h"
#include "ui/kit/RotaryKnob.h"
#include "ui/kit/VocaloLookAndFeel.h"

#include "support/PixelProbe.h"

#include <gtest/gtest.h>

#include <cmath>

using tessiv::test::pixelIs;
using tessiv::test::snapshot;

namespace {

// A slider with a look, at a size, without a text box.
struct LookedSlider
{
    // The slider keeps pointing at the look, so declare the look before this object in a test:
    // locals are destroyed in reverse order, and the destructor then detaches the slider while the
    // look still exists.
    LookedSlider(juce::LookAndFeel& look, juce::Slider::SliderStyle style, int w, int h, double value)
    {
        slider.setLookAndFeel(&look);
        slider.setSliderStyle(style);
        slider.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
        // The range comes before the value, because setValue limits a value to the range in force
        // at that moment.
        slider.setRange(0.0, 1.0);
        slider.setValue(value, juce::dontSendNotification);
        slider.setSize(w, h);
    }
    ~LookedSlider() { slider.setLookAndFeel(nullptr); }
    juce::Slider slider;
};

// The image is as large as the area but starts at 0, 0, so pass an area that starts there too; an
// offset one would be drawn partly outside the image.
juce::Image drawItem(BravixLookAndFeel& look, juce::Rectangle<int> area, bool separator, bool active, bool highlighted)
{
    juce::Image image(juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
    juce::Graphics g(image);
    const auto white = juce::Colours::white;
    // The two flags after highlighted are ticked and sub-menu, both off here. The text colour goes
    // in as a pointer, which is why white is a named local that lives through the call.
    look.drawPopupMenuItem(g, area, separator, active, highlighted, false, false, "Show", {}, nullptr, &white);
    return image;
}

} // namespace

TEST(ColourSlider, SetColourIndexOffersTwelveOrThirteenColours)
{
    ColorsSliderLookAndFeel look;
    const auto& list = channelColours();
    struct Case
    {
        int index;
        int count;
        juce::uint32 first;
    };
    // Indices 0 to 6 are the ones expected to add a colour of their own; -1, 7 and 20 lie outside
    // and leave the plain twelve.
    const Case cases[] = {
        { -1, 12, 0xffdd1919 }, { 7, 12, 0xffdd1919 }, { 20, 12, 0xffdd1919 },
        { 0, 13, 0xffd43580 },  { 5, 13, 0xff59dd20 }, { 6, 13, 0xff00c0e0 },
    };
    for (const auto& c : cases)
    {
        look.SetColourIndex(c.index);
        EXPECT_EQ(look.colourCount, c.count) << c.index;
        // An ASSERT, since front, back and the indexing below would read past an empty or short
        // list.
        ASSERT_EQ((int) look.colours.size(), c.count) << c.index;
        EXPECT_EQ(look.colours.front().getARGB(), c.first) << c.index;
        EXPECT_EQ(look.colours.back().getARGB(), 0xffff00e5u) << c.index;
        // The extra colour goes in front: with 12 colours list[4] is at index 0, with 13 it has
        // moved to index 1, and the rest follow it.
        EXPECT_EQ(look.colours[(std::size_t) c.count - 12], list[4]) << c.index;
        // The index is kept as it was given, even one outside the range such as 20.
        EXPECT_EQ(look.colourIndex, c.index);
    }
}

// The thumb's centre stays between 17 from the left and 7 from the right of the track, so 5
// becomes 17 and 300 becomes 233. The colour is the swatch under it: 115 / 20 gives swatch 5, and
// at the far end 240 / 20 would be 12, one past the last, so 11 is expected.
TEST(ColourSlider, ThumbPlaceAndColour)
{
    ColorsSliderLookAndFeel look;
    struct Case
    {
        float pos;
        float x;
        int colour;
    };
    // x = 0, width 240, twelve swatches of 20 pixels.
    const Case cases[] = { { 5, 17, 0 }, { 16.9f, 17, 0 }, { 17, 17, 0 }, { 115, 115, 5 }, { 240, 233, 11 }, { 300, 233, 11 } };
    for (const auto& c : cases)
    {
        const auto t = look.thumbFor(0, 0, 240, 20, c.pos, true);
        EXPECT_FLOAT_EQ(t.centre.x, c.x) << c.pos;
        EXPECT_FLOAT_EQ(t.centre.y, 10.0f) << c.pos;
        EXPECT_EQ(t.colour, c.colour) << c.pos;
    }
    // Upright, the axes swap: the centre is half the width across (10) and the position runs down
    // the track.
    const auto vertical = look.thumbFor(0, 0, 20, 240, 100, false);
    EXPECT_EQ(vertical.centre, juce::Point<float>(10, 100));

    // Drawn: the thumb at 17 in the first colour, the swatches along the middle.
    LookedSlider s(look, juce::Slider::LinearHorizontal, 240, 24, 0.0);
    const auto image = snapshot(s.slider, "colour-slider");
    // Despite its name this is the rectangle of the whole track. The value 0 puts the slider at
    // its left end, so the thumb is expected at its leftmost place, 17 in; the -10 and +10 in the
    // first probe cancel out.
    const auto thumb = s.slider.getLookAndFeel().getSliderLayout(s.slider).sliderBounds;
    const int cy = thumb.getCentreY();
    EXPECT_TRUE(pixelIs(image, thumb.getX() + 17 - 10 + 10, cy, look.colours[0].getARGB(), "colour-slider", 2));
    // With swatches about 20 pixels wide, 30 from the right end is the middle of the last but one,
    // index 10.
    EXPECT_TRUE(pixelIs(image, thumb.getRight() - 30, cy, look.colours[10].getARGB(), "colour-slider", 2));
}

TEST(BravixLook, MenuItemIndentsAndFaces)
{
    BravixLookAndFeel look;
    struct Case
    {
        juce::Rectangle<int> item;
        int indent;
        int room;
    };
    // The indent is 1.25 x the item's height, but no more than its width: 24 gives 30, 40 gives
    // 50, and an item 20 wide gives 20. The text then gets what is left less 3, never below 0. The
    // last item starts at 10, 5 to show that the indent counts from the item's own left edge.
    const Case cases[] = {
        { { 0, 0, 200, 24 }, 30, 200 - 30 - 3 },
        { { 0, 0, 20, 24 }, 20, 0 }, // no room for text
        { { 10, 5, 100, 40 }, 50, 100 - 50 - 3 },
    };
    for (const auto& c : cases)
    {
        const auto text = look.popupMenuTextArea(c.item, false);
        EXPECT_EQ(text.getX() - c.item.getX(), c.indent) << c.item.toString();
        EXPECT_EQ(text.getWidth(), c.room) << c.item.toString();
    }
    // A sub-menu arrow takes 0.6 x the font's ascent from the right.
    const int arrow = (int) (0.6f * look.getPopupMenuFont().getAscent());
    EXPECT_EQ(look.popupMenuTextArea({ 0, 0, 200, 24 }, true).getWidth(), 200 - 30 - arrow - 3);

    // A highlighted item gets the dark gradient, inactive or not; a separator of one row draws nothing.
    const auto top = paletteColour(161).darker(0.4f), bottom = paletteColour(160).darker(0.4f);
    for (bool active : { true, false })
    {
        // Both probes are at x = 110, well to the right of where the short text starts, so that
        // they meet only the background.
        const auto item = drawItem(look, { 0, 0, 120, 30 }, false, active, true);
        EXPECT_TRUE(pixelIs(item, 110, 0, top.getARGB(), "menu-item", 2));
        EXPECT_TRUE(pixelIs(item, 110, 29, bottom.getARGB(), "menu-item", 2));
    }
    const auto separator = drawItem(look, { 0, 0, 120, 1 }, true, true, false);
    EXPECT_EQ(separator.getPixelAt(60, 0).getAlpha(), 0);
    // Of five rows, the top one stays clear and row 3 carries the line.
    const auto tallSeparator = drawItem(look, { 0, 0, 120, 5 }, true, true, false);
    EXPECT_EQ(tallSeparator.getPixelAt(60, 0).getAlpha(), 0);
    EXPECT_TRUE(pixelIs(tallSeparator, 60, 3, paletteColour(162).getARGB(), "menu-separator"));
}

TEST(BravixLook, ComboBoxFaceAndArrow)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    // The look is declared before the box and so outlives it, even when a failing ASSERT below
    // returns before the box is detached at the end.
    BravixLookAndFeel look;
    juce::ComboBox box;
    box.setLookAndFeel(&look);
    box.setSize(160, 30);
    box.addItem("Show 1", 1);
    box.setSelectedId(1, juce::dontSendNotification);
    const auto image = snapshot(box, "bravix-combo");
    EXPECT_TRUE(pixelIs(image, 80, 1, 0xff424242, "bravix-combo", 3));
    EXPECT_TRUE(pixelIs(image, 80, 28, 0xff2d2d2d, "bravix-combo", 3));
    ASSERT_NE(look.comboArrow, nullptr);
    EXPECT_EQ(look.comboArrow->getDrawableBounds().toNearestInt(), juce::Rectangle<int>(0, 0, 10, 8)) << "pointing down";
    // The arrow sits centred in (w - 20, 0, 11, h).
    EXPECT_TRUE(pixelIs(image, 145, 14, 0xff747474, "bravix-combo", 8));
    EXPECT_EQ(box.getChildComponent(0)->getBounds(), juce::Rectangle<int>(17, 1, 130, 28)) << "the label";
    box.setLookAndFeel(nullptr);
}

TEST(ConsoleSliders, FacesOfTheSliderLooks)
{
    // Bravix: the silver track with a thumb of 19 in the thumb colour.
    {
        BravixLookAndFeel look;
        LookedSlider s(look, juce::Slider::LinearHorizontal, 200, 30, 0.5);
        s.slider.setColour(juce::Slider::thumbColourId, juce::Colour(0xff00ff00u));
        const auto image = snapshot(s.slider, "bravix-slider");
        const auto b = s.slider.getLookAndFeel().getSliderLayout(s.slider).sliderBounds;
        // The thumb's place is asked of the slider rather than taken as half the width, because
        // the look decides how far the track is set in.
        const int thumbX = (int) std::lround(s.slider.getPositionOfValue(0.5));
        EXPECT_TRUE(pixelIs(image, thumbX, b.getCentreY(), 0xff00ff00, "bravix-slider"));
    }
    // Brightness: nothing at all for a vertical slider; a white value part and a silver thumb.
    {
        BrightnessConfigLookAndFeel look;
        LookedSlider v(look, juce::Slider::LinearVertical, 30, 200, 0.5);
        // Rendered over a transparent background, so that anything painted at all would show up as
        // alpha above 0.
        const auto vertical = tessiv::test::render(v.slider, juce::Colours::transparentBlack);
        for (int y = 0; y < 200; y += 10)
            EXPECT_EQ(vertical.getPixelAt(15, y).getAlpha(), 0) << y;
        LookedSlider h(look, juce::Slider::LinearHorizontal, 200, 30, 0.5);
        const auto image = snapshot(h.slider, "brightness-slider");
        const auto b = h.slider.getLookAndFeel().getSliderLayout(h.slider).sliderBounds;
        // At the value 0.5 the left end belongs to the value part and the right end to the rest of
        // the track, so two pixels in from each end is clear of the thumb.
        EXPECT_TRUE(pixelIs(image, b.getX() + 2, b.getCentreY(), 0xffffffff, "brightness-slider"));
        EXPECT_TRUE(pixelIs(image, b.getRight() - 2, b.getCentreY(), paletteColour(165).getARGB(), "brightness-slider"));
        const int thumbX = (int) std::lround(h.slider.getPositionOfValue(0.5));
        // The ring is the one pixel between the radii 10 and 11.
        EXPECT_TRUE(pixelIs(image, thumbX, b.getCentreY() - 11, paletteColour(169).getARGB(), "brightness-slider", 8))
            << "the ring";
    }
    // Mix strip: level 0.5 of a 200-pixel track puts the mark at y + 99 to y + 101; the blue
    // span runs from the cap down to the mark.
    {
        // The look takes its level and marker from these two properties, not from the slider. They
        // are declared first so that they outlive it.
        Property_Base<float> level { 0.5f };
        Property_Base<bool> marker { true };
        MixStripLookAndFeel look(level, marker);
        juce::Image image(juce::Image::ARGB, 60, 220, true);
        juce::Graphics g(image);
        juce::Slider slider;
        slider.setColour(juce::Slider::thumbColourId, juce::Colour(0xffeeeeeeu));
        // The cap's position (40) and the level (0.5) are independent inputs. With the track
        // starting at y = 10, the mark covers rows 109 and 110, the blue span lies between 40 and
        // the mark, and 150 is below both.
        look.drawLinearSlider(g, 0, 10, 60, 200, 40.0f, 0, 0, juce::Slider::LinearVertical, slider);
        tessiv::test::keepSnapshot(image, "mixstrip-fader");
        EXPECT_TRUE(pixelIs(image, 30, 109, 0xff949494, "mixstrip-fader"));
        EXPECT_TRUE(pixelIs(image, 30, 110, 0xff949494, "mixstrip-fader"));
        EXPECT_TRUE(pixelIs(image, 30, 70, 0xff00a3ff, "mixstrip-fader"));
        EXPECT_TRUE(pixelIs(image, 30, 40, 0xffeeeeee, "mixstrip-fader")) << "the cap";
        EXPECT_TRUE(pixelIs(image, 30, 150, 0xff000000, "mixstrip-fader")) << "the slot below the mark";
    }
    // Streaming fader: black track, white cap, white marks at 0.291 of the height.
    {
        VocaloLookAndFeel look;
        juce::Image image(juce::Image::ARGB, 40, 200, true);
        juce::Graphics g(image);
        juce::Slider slider;
        look.drawLinearSlider(g, 0, 0, 40, 200, 120.0f, 0, 0, juce::Slider::LinearVertical, slider);
        tessiv::test::keepSnapshot(image, "vocalo-fader");
        EXPECT_TRUE(pixelIs(image, 20, 60, 0xff000000, "vocalo-fader"));
        EXPECT_TRUE(pixelIs(image, 20, 120, 0xffffffff, "vocalo-fader"));
        // 0.291 x 200 is 58.2, between two rows, so the wide tolerance leaves room for a mark that
        // covers its row only in part.
        EXPECT_TRUE(pixelIs(image, 2, 58, 0xffffffff, "vocalo-fader", 40));
    }
}

TEST(ConsoleSliders, TheASKnobShowsItsValueAsAPie)
{
    ASLookAndFeel look;
    juce::Slider slider;
    // All pictures come from the one look, so each call sets the pie flag itself and does not
    // depend on the call before.
    const auto draw = [&](float pos, bool pie) {
        look.drawValuePie = pie;
        juce::Image image(juce::Image::ARGB, 120, 120, true);
        juce::Graphics g(image);
        look.drawRotarySlider(g, 0, 0, 120, 120, pos, -2.5f, 2.5f, slider);
        return image;
    };
    // The knob (s = 90) has its pie between the body's edge and the face (0.9 s).
    const auto full = draw(1.0f, true);
    tessiv::test::keepSnapshot(full, "as-knob");
    // The body's radius is 90 / 2 = 45 and the face's is 0.9 x 45 = 40.5, so 43 above the centre
    // falls in the band between them. At position 1 the pie spans the whole range from -2.5 to
    // 2.5, which includes the top at angle 0.
    EXPECT_TRUE(pixelIs(full, 60, 60 - 43, 0xffffffff, "as-knob")) << "the pie at the top";
    const auto none = draw(1.0f, false);
    EXPECT_TRUE(pixelIs(none, 60, 60 - 43, paletteColour(165).getARGB(), "as-knob-plain")) << "the body only";
    // An area of no size must draw nothing; the image is 1 x 1 because there has to be a pixel to
    // read.
    juce::Image empty(juce::Image::ARGB, 1, 1, true);
    juce::Graphics g(empty);
    look.drawRotarySlider(g, 0, 0, 0, 0, 0.5f, -2.5f, 2.5f, slider);
    EXPECT_EQ(empty.getPixelAt(0, 0).getAlpha(), 0);

    juce::TextButton button("B");
    // Both sides are compared by getHeight, since a JUCE font's height in points is a different
    // measure from its height.
    EXPECT_FLOAT_EQ(look.getTextButtonFont(button, 40).getHeight(),
                    makeAppFont(0, 1.0f).withPointHeight(22.0f).getHeight());
}

TEST(GradientLook, ButtonFacesByToggleState)
{
    LookAndFeelWithGradients look;
    juce::TextButton button("Mode");
    button.setLookAndFeel(&look);
    button.setSize(120, 40);
    // The on and off colours are the same, so any change of the face on toggling comes from the
    // gradient alone.
    button.setColour(juce::TextButton::buttonColourId, juce::Colour(0xff333333u));
    button.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xff333333u));
    // The colours are stored as int because a juce::var has no unsigned 32-bit type; the bits stay
    // the same, though the number turns negative.
    button.getProperties().set(gradientTopOnKey, (int) 0xff07a6ffu);
    button.getProperties().set(gradientBottomOnKey, (int) 0xff005e93u);

    auto off = snapshot(button, "gradient-button-off");
    // Probed left of the text.
    EXPECT_TRUE(pixelIs(off, 10, 20, 0xff333333, "gradient-button-off")) << "no off gradient: the plain face";
    button.setToggleState(true, juce::dontSendNotification);
    auto on = snapshot(button, "gradient-button-on");
    EXPECT_TRUE(pixelIs(on, 60, 1, 0xff07a6ff, "gradient-button-on", 6));
    EXPECT_TRUE(pixelIs(on, 60, 38, 0xff005e93, "gradient-button-on", 6));

    // Disabled, the gradient keeps its colours.
    button.setEnabled(false);
    auto disabled = tessiv::test::render(button);
    // Halfway down, the colour is a blend of the two ends, so it is compared with the same pixel
    // of the enabled picture instead of a fixed value.
    EXPECT_TRUE(pixelIs(disabled, 3, 20, on.getPixelAt(3, 20).getARGB(), "gradient-button-disabled"));

    // A colour of 0 counts as missing.
    button.setEnabled(true);
    // The button is still toggled on and its top colour is still set: one missing colour is enough
    // to give up the whole gradient for the plain face.
    button.getProperties().set(gradientBottomOnKey, 0);
    auto zero = tessiv::test::render(button);
    EXPECT_TRUE(pixelIs(zero, 10, 20, 0xff333333, "gradient-button-zero"));
    button.setLookAndFeel(nullptr);
}

TEST(GradientLook, TextColourFollowsTheToggleStateNotThePress)
{
    LookAndFeelWithGradients look;
    juce::TextButton button("WWWWWWWW");
    button.setSize(200, 40);
    button.setColour(juce::TextButton::textColourOnId, juce::Colour(0xffff0000u));
    button.setColour(juce::TextButton::textColourOffId, juce::Colour(0xff0000ffu));
    const auto textColour = [&](bool toggled, bool down) {
        button.setToggleState(toggled, juce::dontSendNotification);
        juce::Image image(juce::Image::ARGB, 200, 40, true);
        juce::Graphics g(image);
        look.drawButtonText(g, button, false, down);
        // The most saturated pixel of the text.
        juce::Colour best;
        // Takes the most opaque pixel, which lies inside a letter rather than on its blended edge.
        // If no text were drawn, best would stay black and the checks for 255 below would fail.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 200; ++x)
                if (image.getPixelAt(x, y).getAlpha() > best.getAlpha())
                    best = image.getPixelAt(x, y);
        return best.withAlpha((juce::uint8) 255);
    };
    EXPECT_EQ(textColour(true, false).getRed(), 255);
    EXPECT_EQ(textColour(true, true).getRed(), 255) << "pressed, still the on colour";
    EXPECT_EQ(textColour(false, true).getBlue(), 255);
}

TEST(KnobLooks, RobotDetents)
{
    // The turning points belong to the upper detent: 0.25 is the angle -1.25 and already gives 0,
    // and 0.75 is 1.25 and gives 2.5, while 0.2 (-1.5) still falls back to the start.
    struct Case
    {
        float pos;
        float angle;
    };
    // startAngle -2.5, endAngle 2.5: detents at the quarter and three-quarter points.
    const Case cases[] = { { 0.0f, -2.5f }, { 0.2f, -2.5f }, { 0.25f, 0.0f }, { 0.3f, 0.0f }, { 0.5f, 0.0f },
                           { 0.7f, 0.0f },  { 0.75f, 2.5f }, { 0.8f, 2.5f },  { 1.0f, 2.5f } };
    for (const auto& c : cases)
    {
        const float a = -2.5f + c.pos * 5.0f;
        EXPECT_FLOAT_EQ(robotDetentAngle(a, -2.5f, 2.5f), c.angle) << c.pos;
    }
    // An angle beyond either end comes back unchanged, neither snapped nor limited.
    EXPECT_FLOAT_EQ(robotDetentAngle(3.0f, -2.5f, 2.5f), 3.0f) << "outside the range";
    EXPECT_FLOAT_EQ(robotDetentAngle(-3.0f, -2.5f, 2.5f), -3.0f);
}

TEST(KnobLooks, KnobSquareAndAngle)
{
    // The side is the smaller of 160 and 100, and the 60 pixels left over across are split, so the
    // square starts at x = 30. The angle runs evenly from start to end, and position 1 gives the
    // end.
    const auto k = RotaryKnob::inArea(0, 0, 160, 100, 1.0f, -2.0f, 2.0f);
    EXPECT_EQ(k.square, juce::Rectangle<float>(30, 0, 100, 100)) << "the height decides, centred across";
    EXPECT_FLOAT_EQ(k.angle, 2.0f);
    EXPECT_FLOAT_EQ(RotaryKnob::inArea(0, 0, 100, 100, 0.0f, -2.0f, 2.0f).angle, -2.0f);

    EXPECT_FLOAT_EQ(ReverbLookAndFeel::pointerFor(2).length, 23.79f);
    EXPECT_FLOAT_EQ(ReverbLookAndFeel::pointerFor(2).thickness, 3.81f);
    // A kind without a pointer gets one of no length.
    EXPECT_FLOAT_EQ(ReverbLookAndFeel::pointerFor(7).length, 0.0f);
}

TEST(KnobLooks, ArtworkAtItsStatedSizes)
{
    ReverbLookAndFeel small(0), large(1), larger(2), none(5);
    EchoLookAndFeel echo;
    PitchShiftLookAndFeel pitch;
    MegaPhoneLookAndFeel mega;
    MasterProcessorLookAndFeel master;
    RobotLookAndFeel robot;
    struct Case
    {
        const char* name;
        juce::Drawable* d;
        int w, h;
    };
    // The cases hold plain pointers into the looks above, which own the drawings and must stay
    // alive until the loop is done.
    const Case cases[] = {
        { "reverb 0", small.knobImage.get(), 62, 63 },    { "reverb 1", large.knobImage.get(), 98, 97 },
        { "reverb 2", larger.knobImage.get(), 98, 97 },   { "echo", echo.knobImage.get(), 136, 180 },
        { "pitch", pitch.knobImage.get(), 80, 81 },       { "megaphone", mega.knobImage.get(), 131, 131 },
        { "master", master.knobImage.get(), 61, 61 },     { "robot base", robot.baseImage.get(), 63, 62 },
        { "robot cap", robot.capImage.get(), 43, 42 },
    };
    for (const auto& c : cases)
    {
        ASSERT_NE(c.d, nullptr) << c.name;
        EXPECT_EQ(tessiv::test::canvasOf(*c.d), juce::Rectangle<int>(0, 0, c.w, c.h)) << c.name;
    }
    // A kind without artwork leaves the image null, so code that draws it has to allow for that.
    EXPECT_EQ(none.knobImage, nullptr);
}

TEST(KnobLooks, SnapshotsAndProbes)
{
    juce::Slider slider;
    const auto draw = [&](juce::LookAndFeel& look, int w, int h, float pos, float start, float end) {
        juce::Image image(juce::Image::ARGB, w, h, true);
        juce::Graphics g(image);
        look.drawRotarySlider(g, 0, 0, w, h, pos, start, end, slider);
        return image;
    };
    // Reverb of kind 2 in 100 x 120: the pointer runs from 50 to 26.21 above the centre at pos 0.5
    // of a symmetric range (straight up).
    ReverbLookAndFeel reverb(2);
    const auto r = draw(reverb, 100, 120, 0.5f, -2.0f, 2.0f);
    tessiv::test::keepSnapshot(r, "knob-reverb-2");
    // The square is 100 across, centred at 50, 60. A pointer 23.79 long that starts at the rim
    // ends at 50 - 23.79 = 26.21 from the centre, so 48 and 28 lie on it and 24 lies past its end.
    EXPECT_TRUE(pixelIs(r, 50, 60 - 48, 0xffffffff, "knob-reverb-2"));
    EXPECT_TRUE(pixelIs(r, 50, 60 - 28, 0xffffffff, "knob-reverb-2"));
    EXPECT_NE(r.getPixelAt(50, 60 - 24).getARGB(), 0xffffffffu) << "the pointer ends at 26.21";

    // Master processor: no ring at pos 0; the lime ring at pos 1 covers the range.
    MasterProcessorLookAndFeel master;
    const auto m0 = draw(master, 100, 100, 0.0f, -2.5f, 2.5f);
    const auto m1 = draw(master, 100, 100, 1.0f, -2.5f, 2.5f);
    tessiv::test::keepSnapshot(m1, "knob-master");
    // This pixel is 46 left of the centre, at about -1.57 radians. That is inside the range, so
    // only the position decides whether the ring reaches it.
    EXPECT_NE(m0.getPixelAt(4, 50).getARGB(), 0xffbdff00u);
    EXPECT_TRUE(pixelIs(m1, 4, 50, 0xffbdff00, "knob-master")) << "left side of the ring";
    EXPECT_TRUE(pixelIs(m1, 50, 4, 0xffbdff00, "knob-master")) << "top of the ring";

    // Echo: the 19 ticks stay where they are, whatever the range.
    EchoLookAndFeel echo;
    // The same position in two ranges gives two knob angles, -1.0 and -0.4, so ticks that followed
    // the range or the knob would differ between the pictures.
    const auto e1 = draw(echo, 200, 200, 0.3f, -2.5f, 2.5f);
    const auto e2 = draw(echo, 200, 200, 0.3f, -1.0f, 1.0f);
    tessiv::test::keepSnapshot(e1, "knob-echo");
    // Angles count clockwise from the top, hence sine across and minus cosine down: -90 degrees at
    // radius 92 gives the point 8, 100.
    const auto tickAt = [](float degrees) {
        const float a = juce::degreesToRadians(degrees);
        return juce::Point<int>((int) std::lround(100 + std::sin(a) * 92), (int) std::lround(100 - std::cos(a) * 92));
    };
    for (float d : { -135.0f, -90.0f, 0.0f, 45.0f, 135.0f })
    {
        const auto p = tickAt(d);
        EXPECT_TRUE(pixelIs(e1, p.x, p.y, 0xffffda1b, "knob-echo", 30)) << d;
        EXPECT_EQ(e1.getPixelAt(p.x, p.y), e2.getPixelAt(p.x, p.y)) << d;
    }

    // Robot: the pointer snaps; pos 0.3 and 0.7 draw the same picture.
    RobotLookAndFeel robot;
    // 0.3 is the angle -1.0 and 0.7 is 1.0; both lie between the turning points at -1.25 and 1.25
    // and snap to 0, straight up.
    const auto a = draw(robot, 100, 100, 0.3f, -2.5f, 2.5f);
    const auto b = draw(robot, 100, 100, 0.7f, -2.5f, 2.5f);
    tessiv::test::keepSnapshot(a, "knob-robot");
    // Every third pixel each way is enough to notice a turned pointer, and ASSERT stops at the
    // first difference instead of reporting hundreds.
    for (int y = 0; y < 100; y += 3)
        for (int x = 0; x < 100; x += 3)
            ASSERT_EQ(a.getPixelAt(x, y), b.getPixelAt(x, y)) << x << "," << y;
    EXPECT_TRUE(pixelIs(a, 50, 50 - 30, paletteColour(223).getARGB(), "knob-robot")) << "pointing up";

    PitchShiftLookAndFeel pitch;
    MegaPhoneLookAndFeel mega;
    // These two are only kept as snapshots to look at; their pixels are not probed.
    tessiv::test::keepSnapshot(draw(pitch, 100, 100, 0.5f, -2.5f, 2.5f), "knob-pitchshift");
    tessiv::test::keepSnapshot(draw(mega, 140, 140, 0.5f, -2.5f, 2.5f), "knob-megaphone");
}
