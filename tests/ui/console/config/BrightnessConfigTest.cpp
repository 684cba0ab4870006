// The brightness page on the console's tree: what the sliders write at their steps and ends,
// both thumbs of the buttons' slider, the automatic switch, the dim-after choices and the
// announcements while the page is on show. A value the console holds is shown, never written.
#include "ui/console/config/BrightnessBlock.h"
#include "ui/console/config/BrightnessConfig.h"

#include "support/PageRig.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace brightnessTests {

// Holds a console and an app session joined by sync. Member order matters: brightness is built
// from rig's session, so rig must be declared first, which also makes it the last destroyed.
struct BrightnessRig
{
    explicit BrightnessRig(juce::ValueTree gui)
    {
        // The GUI tree goes in before the sync, so the values given to the constructor are already
        // on the console when the app connects.
        rig.console.state.appendChild(gui, nullptr);
        // The result is kept rather than asserted because gtest's ASSERT macros cannot be used in
        // a constructor. Each test that builds a rig asserts it before making a page.
        synced = rig.syncConsole();
    }

    // A ValueTree is a handle to shared data, so setting a property on the returned temporary
    // changes the console's own state, as if the change had been made there.
    juce::ValueTree consoleGui() { return rig.console.state.getChildWithName("GUI"); }
    // A missing property would read as 0, which is also the value for "Never", so guiWith fills in
    // all five properties.
    int consoleInt(const char* name) { return (int) consoleGui()[name]; }

    PageRig rig;
    bool synced = false;
    SvSyncTypes::Brightness brightness { *rig.session->syncClient };
};

juce::ValueTree guiWith(bool automatic, int screen, int inactive, int active, int dimAfter)
{
    return juce::ValueTree("GUI")
        .setProperty("autoBrightness", automatic, nullptr)
        .setProperty("screenBrightness", screen, nullptr)
        .setProperty("inactiveButtonsBrightness", inactive, nullptr)
        .setProperty("activeButtonsBrightness", active, nullptr)
        .setProperty("screenDimAfterSeconds", dimAfter, nullptr);
}

} // namespace brightnessTests

using namespace brightnessTests;

TEST(BrightnessPage, TheDisplaySliderWritesWholeNumbersAtItsStepsAndEnds)
{
    BrightnessRig b(guiWith(false, 100, 50, 200, 60));
    ASSERT_TRUE(b.synced);
    // The page takes a reference to the rig's brightness object, so it is declared after the rig
    // and destroyed before it.
    BrightnessConfig page(b.brightness);
    page.setSize(760, 421);
    auto& slider = page.displayBrightness->slider;

    struct Case
    {
        double dragTo;
        int written;
    };
    // Steps are 2.55 apart, counted from 8, not from 0. 130 lies 47.84 steps up, snaps to step 48
    // = 130.4 and is written as 130; 131 lies 48.24 steps up and lands on the same step. 400 and 0
    // are held to the ends, 255 and 8.
    const Case cases[] = {
        { 255.0, 255 }, { 8.0, 8 },   { 10.0, 11 }, // 10 snaps to 10.55 and is rounded
        { 400.0, 255 }, { 0.0, 8 },   { 130.0, 130 }, { 131.0, 130 },
    };
    for (const auto& c : cases)
    {
        // The synchronous notification runs the slider's listeners inside this call; the value
        // still has to travel to the console, hence the wait that follows.
        slider.setValue(c.dragTo, juce::sendNotificationSync);
        EXPECT_TRUE(pumpUntil([&] { return b.consoleInt("screenBrightness") == c.written; }))
            << c.dragTo << " wrote " << b.consoleInt("screenBrightness") << ", want " << c.written;
    }
}

TEST(BrightnessPage, TheConsolesValueIsShownAtItsStepWithoutAWrite)
{
    BrightnessRig b(guiWith(false, 3, 50, 200, 60));
    ASSERT_TRUE(b.synced);
    BrightnessConfig page(b.brightness);
    pumpMessages();
    // Counted after pumping, so messages from the connection and from building the page are not
    // mistaken for a write.
    const int sentBefore = b.rig.console.messagesFromApp();
    EXPECT_DOUBLE_EQ(page.displayBrightness->slider.getValue(), 8.0) << "below the range: at its start";

    b.consoleGui().setProperty("screenBrightness", 100, nullptr);
    // Waits on the app's copy, since the console's tree already holds 100 from the line above.
    ASSERT_TRUE(pumpUntil([&] { return b.brightness.screenBrightness.get() == 100; }));
    // 100 lies 36.08 steps above 8, so the thumb sits at step 36 = 99.8, slightly off the
    // console's value.
    EXPECT_NEAR(page.displayBrightness->slider.getValue(), 8.0 + 36 * BrightnessBlock::interval, 1e-6);
    // Gives a stray write time to reach the console before the value and the message count are
    // compared.
    pumpMessages(50);
    EXPECT_EQ(b.consoleInt("screenBrightness"), 100);
    EXPECT_EQ(b.rig.console.messagesFromApp(), sentBefore);
}

TEST(BrightnessPage, EitherThumbWritesBothLevelsTheOtherUnchanged)
{
    BrightnessRig b(guiWith(false, 100, 50, 200, 60));
    ASSERT_TRUE(b.synced);
    BrightnessConfig page(b.brightness);
    auto& slider = page.buttonBrightness->slider;
    EXPECT_NEAR(slider.getMaxValue(), 199.25, 1e-3) << "200 shown at its step";

    // 80 snaps to step 28 = 79.4 and is written as 79.
    slider.setMinValue(80.0, juce::sendNotificationSync);
    ASSERT_TRUE(pumpUntil([&] { return b.consoleInt("inactiveButtonsBrightness") == 79; }));
    // The upper thumb is shown at 199.25, which would round to 199. Still finding 200 proves that
    // the unmoved level comes from the held value, not from the thumb's position.
    EXPECT_EQ(b.consoleInt("activeButtonsBrightness"), 200) << "the upper thumb was not moved";

    slider.setMaxValue(255.0, juce::sendNotificationSync);
    ASSERT_TRUE(pumpUntil([&] { return b.consoleInt("activeButtonsBrightness") == 255; }));
    EXPECT_EQ(b.consoleInt("inactiveButtonsBrightness"), 79);
}

TEST(BrightnessPage, TheAutomaticSwitchFollowsTheConsoleAndGatesTheDisplaySlider)
{
    BrightnessRig b(guiWith(true, 100, 50, 200, 60));
    ASSERT_TRUE(b.synced);
    BrightnessConfig page(b.brightness);
    page.setSize(760, 421);
    auto& slider = page.displayBrightness->slider;
    EXPECT_TRUE(page.autoSwitch->getToggleState());
    EXPECT_FLOAT_EQ(slider.getAlpha(), 0.4f);
    // Both start as true, so a false can only have come from the slider's answer.
    bool clicks = true, childClicks = true;
    slider.getInterceptsMouseClicks(clicks, childClicks);
    EXPECT_FALSE(clicks);

    // triggerClick only posts a message, so nothing changes until the message loop is pumped.
    page.autoSwitch->triggerClick();
    pumpMessages(5);
    ASSERT_TRUE(pumpUntil([&] { return ! (bool) b.consoleGui()["autoBrightness"]; }));
    EXPECT_FALSE(page.autoSwitch->getToggleState());
    EXPECT_FLOAT_EQ(slider.getAlpha(), 1.0f);
    slider.getInterceptsMouseClicks(clicks, childClicks);
    EXPECT_TRUE(clicks);

    // The knob sits at the side of the value.
    EXPECT_LT(page.autoSwitch->knob.getCentreX(), page.autoSwitch->getWidth() / 2.0f);
    b.consoleGui().setProperty("autoBrightness", true, nullptr);
    // This time the change starts at the console, so the wait is on the button, the far end of the
    // path.
    ASSERT_TRUE(pumpUntil([&] { return page.autoSwitch->getToggleState(); }));
    EXPECT_GT(page.autoSwitch->knob.getCentreX(), page.autoSwitch->getWidth() / 2.0f);
}

TEST(BrightnessPage, DimAfterTexts)
{
    struct Case
    {
        int seconds;
        const char* number;
        const char* unit;
        const char* description;
    };
    // Below 60 the text counts seconds; from 60 up it counts whole minutes, so 90 / 60 gives "1".
    // Zero has no number, and the word "Never" takes the place of the unit.
    const Case cases[] = {
        { 30, "30", "sec", "Dim after 30 seconds" },  { 60, "1", "min", "Dim after 1 minute" },
        { 300, "5", "min", "Dim after 5 minutes" },   { 900, "15", "min", "Dim after 15 minutes" },
        { 1800, "30", "min", "Dim after 30 minutes" }, { 0, "", "Never", "Dim after Never" },
        { 59, "59", "sec", "Dim after 59 seconds" },  { 90, "1", "min", "Dim after 1 minutes" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(DimAfterButton::numberText(c.seconds), c.number) << c.seconds;
        EXPECT_EQ(DimAfterButton::unitText(c.seconds), c.unit) << c.seconds;
        EXPECT_EQ(DimAfterButton::descriptionText(c.seconds), c.description) << c.seconds;
    }
}

TEST(BrightnessPage, DimAfterSelectsTheConsolesChoiceOrNone)
{
    BrightnessRig b(guiWith(false, 100, 50, 200, 300));
    ASSERT_TRUE(b.synced);
    BrightnessConfig page(b.brightness);
    // Collects every lit button instead of the first, so two lit at once would fail the comparison
    // as well.
    auto selectedSeconds = [&] {
        std::vector<int> lit;
        for (auto& button : page.dimAfter->buttons)
            if (button->selected)
                lit.push_back(button->seconds);
        return lit;
    };
    EXPECT_EQ(selectedSeconds(), std::vector<int> { 300 });

    b.consoleGui().setProperty("screenDimAfterSeconds", 120, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return b.brightness.screenDimAfterSeconds.get() == 120; }));
    EXPECT_TRUE(selectedSeconds().empty()) << "a time no button stands for lights none";

    // The last of the six buttons stands for 0 seconds. The console holds 120 at this point, so
    // reaching 0 proves the click was written.
    page.dimAfter->buttons[5]->triggerClick(); // "Never"
    ASSERT_TRUE(pumpUntil([&] { return b.consoleInt("screenDimAfterSeconds") == 0; }));
    EXPECT_EQ(selectedSeconds(), std::vector<int> { 0 });
}

TEST(BrightnessPage, AnnouncesChangesOnlyWhileShowing)
{
    BrightnessRig b(guiWith(false, 100, 50, 200, 60));
    ASSERT_TRUE(b.synced);
    BrightnessConfig page(b.brightness);
    page.setSize(760, 421);

    // The page has no window yet, so it is not showing, though it still follows the console's
    // change.
    b.consoleGui().setProperty("autoBrightness", true, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return page.autoSwitch->getToggleState(); }));
    EXPECT_TRUE(b.rig.announcer->said.empty()) << "not showing";

    // A JUCE component counts as showing only when it is visible and has a window on the desktop,
    // so both calls are needed.
    page.addToDesktop(0);
    page.setVisible(true);
    b.consoleGui().setProperty("autoBrightness", false, nullptr);
    // Waiting after each change keeps the two apart, so the order of the announcements is fixed.
    ASSERT_TRUE(pumpUntil([&] { return ! page.autoSwitch->getToggleState(); }));
    b.consoleGui().setProperty("screenDimAfterSeconds", 900, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return b.brightness.screenDimAfterSeconds.get() == 900; }));
    page.removeFromDesktop();

    std::vector<juce::String> said;
    for (const auto& a : b.rig.announcer->said)
    {
        said.push_back(a.text);
        EXPECT_EQ(a.priority, platform::Announcer::Priority::medium);
    }
    // Comparing the whole list also proves that the change made before the page was shown is not
    // announced late.
    EXPECT_EQ(said, (std::vector<juce::String> { "Automatic brightness off", "Dim after 15 minutes selected." }));
}

TEST(BrightnessPage, LayoutAndLook)
{
    BrightnessRig b(guiWith(true, 100, 50, 200, 60));
    ASSERT_TRUE(b.synced);
    BrightnessConfig page(b.brightness);
    page.setSize(760, 421);
    EXPECT_EQ(page.autoSwitch->getBounds(), juce::Rectangle<int>(0, 48, 146, 26));
    EXPECT_EQ(page.displayBrightness->getY(), 124);
    EXPECT_EQ(page.buttonBrightness->getY(), 224);
    EXPECT_EQ(page.dimAfter->getBounds(), juce::Rectangle<int>(0, 333, 760, 55));
    EXPECT_EQ(page.dimAfter->buttons[0]->getBounds(), juce::Rectangle<int>(146, 0, 57, 42));
    // The six buttons, 57 wide, leave 760 - 146 - 48 - 342 = 224 for five gaps. Each gets 44, and
    // the 4 left over stay at the right, so the last button ends at 708.
    EXPECT_EQ(page.dimAfter->buttons[5]->getRight(), 760 - 48 - ((760 - 146 - 48 - 6 * 57) % 5));

    // The sample points are in page coordinates: the switch is 146 by 26 at y 48, so its centre is
    // at 73, 61.
    const auto image = b.rig.snapshot(page, "brightness");
    // The switch, on: a white pill with the black knob right of its centre.
    EXPECT_TRUE(pixelIs(image, 73 - 20, 61, 0xffffffffu, "brightness"));
    EXPECT_TRUE(pixelIs(image, 73 + 11, 61, 0xff000000u, "brightness"));
    // The lit dim-after choice (1 min) is white inside, the others black.
    EXPECT_TRUE(pixelIs(image, page.dimAfter->buttons[1]->getX() + 5, 333 + 4, 0xffffffffu, "brightness"));
    // The button's x is relative to dimAfter, which starts at x 0, so only the y needs its offset
    // of 333.
    EXPECT_TRUE(pixelIs(image, page.dimAfter->buttons[2]->getX() + 5, 333 + 4, 0xff000000u, "brightness"));
}
