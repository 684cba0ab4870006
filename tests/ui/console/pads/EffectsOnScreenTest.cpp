// The voice effects as a user meets them: the simulated large console chosen by its tile in the
// real main window, "Customize ZOPPA Pads", its Effect pad, "Robot" on the effect pad page, then
// in the voice-effects popup "Big Robot", the power switch and "Done"; the console receives the
// pad's robot values and the popup is gone.
#include "transport/QuorVendorId.h"
#include "ui/console/EffectsPopup.h"
#include "ui/console/pads/RobotInterface.h"

#include "PadsOnScreenRig.h"
#include "support/OwnDisplay.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace {

// The console in pad transfer mode with one Effect pad (pad 1) and its voice effects, all off.
juce::ValueTree effectPadConsole()
{
    juce::ValueTree pad("PAD");
    pad.setProperty("padIdx", 0, nullptr);
    pad.setProperty("padType", 2, nullptr);
    pad.setProperty("padName", "Voices", nullptr);
    auto root = padTransferConsole(pad);
    root.removeChild(root.getChildWithName("PADEFFECTS"), nullptr);
    juce::ValueTree effects("PADEFFECTS");
    juce::ValueTree set("EFFECTS_PARAMETERS");
    set.setProperty("effectsIdx", 0, nullptr);
    set.setProperty("robotOn", false, nullptr);
    set.setProperty("robotMix", 0.0f, nullptr);
    set.setProperty("pitchShiftOn", true, nullptr);
    effects.appendChild(set, nullptr);
    root.appendChild(effects, nullptr);
    return root;
}

} // namespace

TEST(EffectsOnScreen, TheRobotOfAnEffectPadReachesTheConsoleThroughThePopup)
{
    if (! runOnOwnDisplay(true))
        return;
    AppOnScreen app;
    auto& console = app.plug<SimulatedConsole>({ QuorVendorId, 48, "BRAVIX-1", "bravix-1" });
    console.loadState(effectPadConsole());
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent("BRAVIX-1"));

    auto* opened = openPadsPage(app, "effects");
    ASSERT_NE(opened, nullptr);
    auto& page = *opened;
    auto& grid = *page.bankPanel;
    ASSERT_TRUE(pollWhilePumping([&] { return grid.padButtons.size() == 8 && grid.padButtons[0]->pad != nullptr; }))
        << "the console's pad did not arrive";
    ASSERT_TRUE(app.consoleLinkDrained()) << "the console link did not drain";

    // The Effect pad shows the effect pad page, its trigger toggle and its four inputs.
    app.click(*grid.padButtons[0]);
    ASSERT_TRUE(pollWhilePumping([&] { return page.fxPage != nullptr && page.fxPage->isShowing(); }))
        << "no effect pad page; the screen is in " << app.screenshot("effects-fx-page").getFullPathName();
    auto& fx = *page.fxPage;
    EXPECT_TRUE(fx.latchingButton.isShowing());
    EXPECT_EQ(fx.inputButtons.size(), 4);
    ASSERT_TRUE(pollWhilePumping([&] { return fx.effectButtons[5]->active; })) << "Pitch is on";
    EXPECT_EQ(fx.effectButtons[3]->getDescription(), "Robot");

    // "Robot" opens the popup on the robot.
    app.click(*fx.effectButtons[3]);
    auto& popup = *app.content().effectsPopup;
    auto& effects = popup.getContent();
    ASSERT_TRUE(pollWhilePumping([&] { return popup.isShowing() && effects.editors[3]->isShowing(); }))
        << "no robot; the screen is in " << app.screenshot("effects-popup").getFullPathName();
    auto& robot = dynamic_cast<RobotInterface&>(*effects.editors[3]);

    app.click(robot.bigButton);
    EXPECT_TRUE(pollWhilePumping([&] {
        return std::abs((float) padEffectsOf(console, 0)["robotMix"] - 0.6666667f) < 1.0e-6f;
    })) << "the screen is in " << app.screenshot("effects-big-robot").getFullPathName();
    EXPECT_TRUE(pollWhilePumping([&] { return robot.bigButton.isSelected; }));

    app.click(robot.powerSwitch);
    EXPECT_TRUE(pollWhilePumping([&] { return (bool) padEffectsOf(console, 0)["robotOn"]; }))
        << "the screen is in " << app.screenshot("effects-robot-on").getFullPathName();
    EXPECT_FALSE((bool) padEffectsOf(console, 0)["pitchShiftOn"]) << "the robot switched the pitch shift off";
    EXPECT_TRUE(pollWhilePumping([&] { return robot.powerSwitch.isOn && fx.effectButtons[3]->active; }));
    EXPECT_EQ(robot.powerSwitch.getDescription(), "Power switch is On. Click to turn off.");
    app.screenshot("effects-robot");

    // The popup shows no close button of its own over the window: a click where one stood (at
    // the top left, as in a title bar) leaves it open.
    EXPECT_EQ(popup.getCloseButton(), nullptr);
    app.x.clickAt(popup.getScreenPosition() + juce::Point<int>(34, 14));
    pumpMessages(300);
    EXPECT_TRUE(popup.isVisible()) << "the screen is in " << app.screenshot("effects-corner-click").getFullPathName();
    EXPECT_EQ(app.content().effectType.get(), EffectType::Robot);

    app.click(effects.doneButton);
    EXPECT_TRUE(pollWhilePumping([&] { return ! popup.isVisible(); }))
        << "the screen is in " << app.screenshot("effects-done").getFullPathName();
    EXPECT_EQ(app.content().effectType.get(), EffectType::None);
}
