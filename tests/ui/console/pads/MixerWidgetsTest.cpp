// The mixer pad page's two widgets on their own: the draggable number (which texts it takes, how
// a drag and the wheel move it) and the mode selector (when a pressed tile counts as dragged, and
// the strip's glide to the chosen tile on a fake clock, its timer's ticks called directly).
#include "ui/console/pads/DraggableValueLabel.h"
#include "ui/console/pads/MixModeSelector.h"

#include "platform/Clock.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextTable.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Builds a left-button event with `c` as both the event component and the original one, so `where`
// and `downAt` are in the component's own coordinates. A handler reads the drag distance as
// `where` minus `downAt`: y 15 against a press at y 20 is 5 pixels up, or -5.
juce::MouseEvent mixerWidgetEvent(juce::Component& c, juce::Point<float> where, juce::Point<float> downAt,
                                  bool dragged = false)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    return juce::MouseEvent(source, where, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c,
                            juce::Time::getCurrentTime(), downAt, juce::Time::getCurrentTime(), 1, dragged);
}

// Every `Case` in the first test keeps a reference to one of these two strings, so they live at
// namespace scope and outlast the table.
const juce::String digitsAndPoint { "1234567890." };
const juce::String signedDigits { "-1234567890." };

} // namespace

TEST(DraggableValueLabel, TakesOnlyTextsOfItsCharactersWithOnePoint)
{
    struct Case
    {
        const char* text;
        const juce::String& allowed;
        bool valid;
        std::optional<float> number;
    };
    // A valid text is not empty, has characters from the allowed set only and holds at most one
    // point. Where the minus stands is not checked, so "1-2" and "--5" pass and only the parsing
    // tells them apart.
    const Case cases[] {
        { "", digitsAndPoint, false, std::nullopt },
        { "1.2.3", digitsAndPoint, false, std::nullopt },
        { "1..", signedDigits, false, std::nullopt },
        { "-2", digitsAndPoint, false, std::nullopt },
        { "2.", digitsAndPoint, true, 2.0f },
        { ".5", digitsAndPoint, true, 0.5f },
        { "1.5", digitsAndPoint, true, 1.5f },
        { "-2", signedDigits, true, -2.0f },
        { "-6", signedDigits, true, -6.0f },
        { "-12.5", signedDigits, true, -12.5f },
        { "abc", digitsAndPoint, false, std::nullopt },
        { "1a", digitsAndPoint, false, std::nullopt },
        { "1 2", digitsAndPoint, false, std::nullopt },
        // Texts of the right characters that name no number: the owner shows its value again.
        { "-", signedDigits, true, std::nullopt },
        { ".", digitsAndPoint, true, std::nullopt },
        { "-.", signedDigits, true, std::nullopt },
        // Reading stops where the number cannot go on.
        { "1-2", signedDigits, true, 1.0f },
        { "--5", signedDigits, true, std::nullopt },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String("\"") + c.text + "\" of \"" + c.allowed + "\"");
        EXPECT_EQ(IsValidNumberText(c.text, c.allowed), c.valid);
        const auto number = ParseNumberText(c.text, c.allowed);
        // Has to be an ASSERT: it leaves the test before `*c.number` could be read from an empty
        // optional.
        ASSERT_EQ(number.has_value(), c.number.has_value());
        if (number)
        {
            EXPECT_FLOAT_EQ(*number, *c.number);
        }
    }
}

TEST(DraggableValueLabel, DragAndWheelMoveTheNumberWithinItsLimits)
{
    DraggableValueLabel fade("Fade Out ", 0.0f, 3.0f, 0.1f, 1);
    DraggableValueLabel depth("Depth", -12.0f, 0.0f, 0.1f, 1);
    struct DragCase
    {
        DraggableValueLabel& label;
        float start;
        int dy;
        float expected;
    };
    // The result is the start minus dy / 22, held to the limits, so moving up raises the number.
    // Below 5 pixels nothing moves, and once past that the whole distance counts: -5 gives 1 +
    // 5/22, not 1. For the second label, -44 from -6 adds 2 and gives -4.
    const DragCase drags[] {
        { fade, 1.0f, -4, 1.0f },
        { fade, 1.0f, 4, 1.0f },
        { fade, 1.0f, -5, 1.0f + 5.0f / 22.0f },
        { fade, 1.0f, 5, 1.0f - 5.0f / 22.0f },
        { fade, 1.0f, -22, 2.0f },
        { fade, 1.0f, -200, 3.0f },
        { fade, 1.0f, 200, 0.0f },
        { depth, -6.0f, -44, -4.0f },
        { depth, -6.0f, -1000, 0.0f },
        { depth, -6.0f, 1000, -12.0f },
    };
    for (const auto& c : drags)
    {
        SCOPED_TRACE(c.label.name + " from " + juce::String(c.start) + " by " + juce::String(c.dy));
        EXPECT_FLOAT_EQ(c.label.DraggedValue(c.start, c.dy), c.expected);
    }

    struct WheelCase
    {
        DraggableValueLabel& label;
        float from, deltaY, expected;
    };
    // Only the sign of the wheel's delta matters: 0.5 adds one step of 0.1 and -0.01 takes one
    // away, while 0 changes nothing. A step past a limit ends on it, as 2.95 + 0.1 becomes 3.0.
    const WheelCase wheels[] {
        { fade, 1.0f, 0.5f, 1.1f },
        { fade, 1.0f, -0.01f, 0.9f },
        { fade, 1.0f, 0.0f, 1.0f },
        { fade, 2.95f, 1.0f, 3.0f },
        { fade, 0.05f, -1.0f, 0.0f },
        { depth, -11.95f, -1.0f, -12.0f },
    };
    for (const auto& c : wheels)
    {
        SCOPED_TRACE(c.label.name + " from " + juce::String(c.from) + " by " + juce::String(c.deltaY));
        EXPECT_FLOAT_EQ(c.label.WheeledValue(c.from, c.deltaY), c.expected);
    }
}

TEST(DraggableValueLabel, AMouseDragSetsTheValueAndTheTextFollows)
{
    DraggableValueLabel label("Fade Out ", 0.0f, 3.0f, 0.1f, 1);
    label.setBounds(0, 0, 100, 40);
    EXPECT_EQ(label.getText(), "0.0") << "a fresh label shows 0.0";
    label.value.set(1.0f);
    EXPECT_EQ(label.getText(), "1.0");

    int changes = 0;
    // Declared after `label` and `changes`, so it disconnects before either of them is destroyed
    // and the lambda never outlives the counter it refers to.
    sigslot::scoped_connection counted = label.value.changed.connect([&](float) { ++changes; });
    const juce::Point<float> down { 50.0f, 20.0f };
    // The press must come first, because the drags that follow are reckoned from the value it
    // found, 1.0 here.
    label.mouseDown(mixerWidgetEvent(label, down, down));
    label.mouseDrag(mixerWidgetEvent(label, { 50.0f, 16.0f }, down, true));
    EXPECT_EQ(changes, 0) << "4 pixels are not yet a drag";
    label.mouseDrag(mixerWidgetEvent(label, { 50.0f, 15.0f }, down, true));
    EXPECT_FLOAT_EQ(label.value.get(), 1.0f + 5.0f / 22.0f);
    // The value keeps its full precision, about 1.227, and only the text is rounded to one place.
    EXPECT_EQ(label.getText(), "1.2");

    // Far beyond the limit the number stays at it, and the same number again says nothing.
    label.mouseDrag(mixerWidgetEvent(label, { 50.0f, -400.0f }, down, true));
    EXPECT_FLOAT_EQ(label.value.get(), 3.0f);
    EXPECT_EQ(label.getText(), "3.0");
    // The count is noted once the limit is reached, since the moves up to it may each have been
    // reported. Only the next move, which yields 3.0 again, has to stay silent.
    const int atLimit = changes;
    label.mouseDrag(mixerWidgetEvent(label, { 50.0f, -500.0f }, down, true));
    EXPECT_EQ(changes, atLimit);

    // A new press starts from the number it finds.
    label.mouseDown(mixerWidgetEvent(label, down, down));
    // 22 pixels down take exactly 1 from the 3.0 found by the second press. Reckoned from the
    // first press's 1.0, the result would have been 0.
    label.mouseDrag(mixerWidgetEvent(label, { 50.0f, 42.0f }, down, true));
    EXPECT_FLOAT_EQ(label.value.get(), 2.0f);

    // The wheel does nothing while the pointer is not over the label.
    label.mouseWheelMove(mixerWidgetEvent(label, down, down), juce::MouseWheelDetails { 0.0f, 1.0f, false, false, false });
    // The event's position lies inside the label and one step would give 2.1, so it is not the
    // event's coordinates that decide whether the pointer is over it.
    EXPECT_FLOAT_EQ(label.value.get(), 2.0f);

    // Negative numbers show with their sign and one place.
    DraggableValueLabel depth("Depth", -12.0f, 0.0f, 0.1f, 1);
    depth.value.set(-12.0f);
    EXPECT_EQ(depth.getText(), "-12.0");
}

TEST(MixModeItem, NamesIconsAndTheUnselectedLookByMode)
{
    installTextTable();
    struct Case
    {
        int mode;
        const char* name;
        int iconWidth, iconHeight;
    };
    // Mode 5 is one past the last known mode: its tile still gets built, with an empty name, no
    // icons and an icon area of no size.
    const Case cases[] {
        { 0, "Censor", 60, 41 }, { 1, "Trash Talk", 62, 38 }, { 2, "Fade In/Out", 33, 33 },
        { 3, "Back Channel", 36, 43 }, { 4, "Ducking", 38, 33 }, { 5, "", 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        MixModeItem tile(c.mode);
        EXPECT_EQ(tile.nameLabel.getText(), c.name);
        EXPECT_EQ(tile.getDescription(), c.name);
        EXPECT_EQ(tile.icons[0] != nullptr, c.mode <= 4);
        EXPECT_EQ(tile.icons[1] != nullptr, c.mode <= 4);
        EXPECT_EQ(tile.background, paletteColour(111));
        EXPECT_EQ(tile.nameLabel.findColour(juce::Label::textColourId), paletteColour(64));
        tile.setBounds(0, 0, 162, 96);
        EXPECT_EQ(tile.nameLabel.getBounds(), juce::Rectangle<int>(0, 66, 162, 30));
        // The icon is centred on (81, 33), the middle of the 162 by 66 area above the name. Halves
        // are cut to whole pixels: a 60 by 41 icon starts at x 81 - 30 = 51 and y 33 - 20 = 13.
        EXPECT_EQ(tile.iconBounds, juce::Rectangle<int>(81 - c.iconWidth / 2, 33 - c.iconHeight / 2, c.iconWidth, c.iconHeight));
    }
}

// Five tiles, modes 0 to 4, in a strip 648 wide whose time moves only when a test advances the
// clock. The clock is declared before the strip, so it is built first and destroyed last.
struct StripFixture : ::testing::Test
{
    platform::FakeClock clock;
    MixModeSelectorBravix strip { clock };

    void SetUp() override
    {
        installTextTable();
        for (int mode = 0; mode < 5; ++mode)
            strip.tiles.push_back(std::make_unique<MixModeItem>(mode));
        // Setting the bounds is what lays the tiles out, so they must be in the list by now.
        strip.setBounds(0, 0, 648, 115);
    }

    int viewX() { return strip.viewport.getViewPositionX(); }

    // Ticks until the glide ends, the clock `ms` on at each; the positions on the way.
    std::vector<int> glide(int ms)
    {
        std::vector<int> at;
        // The cap of 100 ticks keeps a timer that never stops from hanging the test. Without a
        // `ScrollToMode` beforehand the loop does not run and the list comes back empty.
        for (int i = 0; i < 100 && strip.isTimerRunning(); ++i)
        {
            clock.advance(ms);
            strip.timerCallback();
            at.push_back(viewX());
        }
        return at;
    }
};

TEST_F(StripFixture, TilesLieOnePitchApartAndEitherEndCanReachTheMiddle)
{
    // 243 is (648 - 162) / 2, which puts the first tile in the middle at scroll position 0. The
    // pitch of 170 is the tile's 162 plus a gap of 8.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(strip.tiles[(size_t) i]->getBounds(), juce::Rectangle<int>(243 + 170 * i, 0, 162, 96));
    // The sum is 1328, so the strip scrolls by up to 1328 - 648 = 680, or 170 * 4, exactly what
    // brings the last tile to the middle.
    EXPECT_EQ(strip.content.getWidth(), 243 + 170 * 4 + 324 + 81);

    // With one tile the content is exactly as wide as the selector.
    MixModeSelectorBravix one { clock };
    one.tiles.push_back(std::make_unique<MixModeItem>(0));
    one.setBounds(0, 0, 648, 115);
    EXPECT_EQ(one.content.getWidth(), 648);
}

TEST_F(StripFixture, ScrollingEasesToTheTileAndEndsAfter600Ms)
{
    strip.ScrollToMode(3);
    EXPECT_TRUE(strip.isTimerRunning());
    EXPECT_EQ(strip.getTimerInterval(), 33);
    EXPECT_EQ(strip.viewport.getScrollOnDragMode(), juce::Viewport::ScrollOnDragMode::never)
        << "the strip does not follow a drag while it glides";
    // The tile's x less the 243 that a centred tile has to its left, giving 510.
    const int target = 243 + 170 * 3 - 243;
    EXPECT_EQ(strip.targetX, target);

    struct Step
    {
        int atMs;
        double eased;
    };
    // The curve is quadratic at both ends. A quarter of the way through the time it is at 2 * 0.25
    // * 0.25 = 0.125, and at three quarters 1 - 0.125 = 0.875. Against 510 and cut to whole
    // pixels, the positions are 63, 255 and 446.
    const Step steps[] { { 150, 0.125 }, { 300, 0.5 }, { 450, 0.875 } };
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.atMs);
        // Progress comes from the clock and not from the number of ticks, so steps of 150 ms work
        // although the timer's interval is 33.
        clock.advance(150);
        strip.timerCallback();
        EXPECT_EQ(viewX(), (int) (s.eased * target));
        EXPECT_TRUE(strip.isTimerRunning());
    }
    clock.advance(150);
    strip.timerCallback();
    EXPECT_EQ(viewX(), target);
    EXPECT_FALSE(strip.isTimerRunning());
    // The end of the glide has to restore this mode, or the strip could no longer be dragged after
    // its first glide.
    EXPECT_EQ(strip.viewport.getScrollOnDragMode(), juce::Viewport::ScrollOnDragMode::nonHover);

    // Each step of the eased curve moves forward, never past the tile.
    strip.viewport.setViewPosition(0, 0);
    strip.ScrollToMode(4);
    const auto at = glide(33);
    // Guards the `at.back()` below, which must not be called on an empty list.
    ASSERT_FALSE(at.empty());
    for (size_t i = 1; i < at.size(); ++i)
        EXPECT_GE(at[i], at[i - 1]);
    EXPECT_EQ(at.back(), 170 * 4);
    // 18 ticks of 33 ms reach only 594 ms, so the 19th, at 627, is the last one allowed.
    EXPECT_LE(at.size(), 600u / 33u + 1u);
}

TEST_F(StripFixture, AGlideRestartsFromWhereTheStripIsAndStopsAtTheScrollableRange)
{
    strip.ScrollToMode(4);
    clock.advance(300);
    strip.timerCallback();
    const int halfway = viewX();
    // Half of the 600 ms is half of the way, 680 / 2.
    EXPECT_EQ(halfway, 340);
    // Called while the first glide is still running: the new one takes the present position as its
    // start and turns back to 170, with no jump to either end of the old path.
    strip.ScrollToMode(1);
    EXPECT_EQ(strip.startX, halfway);
    glide(33);
    EXPECT_EQ(viewX(), 170);

    // A target the viewport cannot reach ends at its limit when the time is up.
    strip.tiles[0]->setTopLeftPosition(-500, 0);
    strip.ScrollToMode(0);
    // The moved tile gives a target of -500 - 243 = -743. The view is already stopped at 0 by the
    // second tick, yet the timer runs on until the sixth, when 600 ms have passed.
    const auto at = glide(100);
    EXPECT_EQ(viewX(), 0);
    EXPECT_FALSE(strip.isTimerRunning());
    EXPECT_EQ(at.size(), 6u);
}

TEST_F(StripFixture, ATileCarriedFurtherThanSixPixelsBetweenPressAndReleaseIsDragged)
{
    auto& tile = *strip.tiles[2];
    struct Case
    {
        int scrolled;
        bool dragged;
    };
    // The limit itself is not a drag: 6 stays false and 7 is true. The distance counts in both
    // directions, as -9 shows.
    for (const auto& c : { Case { 0, false }, Case { 6, false }, Case { 7, true }, Case { -9, true } })
    {
        SCOPED_TRACE(c.scrolled);
        // Starting at 100 leaves room to scroll back by 9 without meeting the viewport's limit at
        // 0.
        strip.viewport.setViewPosition(100, 0);
        const juce::Point<float> at { 80.0f, 40.0f };
        tile.mouseDown(mixerWidgetEvent(tile, at, at));
        // The press clears the flag, which matters in the last round, where the tile still holds
        // true from the one before.
        EXPECT_FALSE(tile.dragged);
        strip.viewport.setViewPosition(100 + c.scrolled, 0);
        // Press and release are at the same point within the tile, so only the strip's scrolling
        // in between can make it count as dragged.
        tile.mouseUp(mixerWidgetEvent(tile, at, at));
        EXPECT_EQ(tile.dragged, c.dragged);
    }
}

TEST(MixModeSelectorJvx, ThreeTilesStandStillAroundTheMiddle)
{
    installTextTable();
    MixModeSelectorJvx row;
    for (int mode : { 0, 2, 4 })
    {
        row.tiles.push_back(std::make_unique<MixModeItem>(mode));
        // `tiles` owns the tile, while the component tree holds just a plain pointer to it. Both
        // steps come before `setBounds`, which places the tiles.
        row.addAndMakeVisible(*row.tiles.back());
    }
    row.setBounds(0, 0, 648, 115);
    // Places follow the order in the list, not the mode: the second tile, mode 2, is centred on
    // 324 with its neighbours 170 to either side. The top is 115 / 2 cut to 57, less half the
    // tile's height, so 9.
    EXPECT_EQ(row.tiles[0]->getBounds(), juce::Rectangle<int>(324 - 170 - 81, 57 - 48, 162, 96));
    EXPECT_EQ(row.tiles[1]->getBounds(), juce::Rectangle<int>(324 - 81, 57 - 48, 162, 96));
    EXPECT_EQ(row.tiles[2]->getBounds(), juce::Rectangle<int>(324 + 170 - 81, 57 - 48, 162, 96));
    // Choosing the right-hand tile must not move the row: it stays at x 413.
    row.ScrollToMode(4);
    EXPECT_EQ(row.tiles[2]->getX(), 324 + 170 - 81);
}
