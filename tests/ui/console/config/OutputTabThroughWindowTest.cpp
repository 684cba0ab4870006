// The device configuration screen's Output tab as a user reaches it: the simulated large
// console chosen by its tile in the real main window, "Device Configuration", a headphone type
// tile; "Routing", "USB 1 Main Mix", "Custom" and a drag on strip 1's fader; then "Multitrack",
// "USB 1 Output", "Pre-Fader" and "Apply" in the dialog, with real mouse events; what they did
// is read at the simulated console.
#include "transport/QuorVendorId.h"
#include "ui/console/BravixHomePanel.h"
#include "ui/console/BravixSettings.h"
#include "ui/console/config/DeviceConfigPanel.h"

#include "support/AppOnScreen.h"
#include "ui/console/config/ConfigScreenThroughWindow.h"
#include "support/OwnDisplay.h"
#include "support/SimulatedConsole.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace outputTabThroughWindowTests {

// The bridged-console fixture with four headphone outputs on the studio type, multitrack off,
// a firmware after the 1.3 series, channels fed by sources 0 to 3 and 7 to 11, every output on
// its main mix and the mix node of each source and output.
juce::ValueTree outputConsoleAtRest()
{
    auto root = bridgedConsoleAtRest();
    root.getOrCreateChildWithName("OUTPUT", nullptr)
        .setProperty("outputMultiMode", 0, nullptr)
        .setProperty("outputMultiBypass", false, nullptr)
        .setProperty("recordingMultitrackMode", 0, nullptr);
    root.getOrCreateChildWithName("SYSTEM", nullptr).setProperty("systemFirmwareVersion", "2.0.1", nullptr);
    for (int i = 0; i < 4; ++i)
        root.appendChild(juce::ValueTree("HEADPHONE")
                             .setProperty("headphoneType", 0, nullptr)
                             .setProperty("headphoneColour", "ffd43580", nullptr),
                         nullptr);
    // The nine entries match the limit of 9 in the loop, which keeps channel inside the array. The
    // fifth CHANNEL node, for example, is fed by source 7.
    const int sources[] = { 0, 1, 2, 3, 7, 8, 9, 10, 11 };
    int channel = 0;
    for (auto child : root)
        if (child.hasType("CHANNEL") && channel < 9)
            child.setProperty("channelInputSource", sources[channel++], nullptr);
    for (auto child : root)
        if (child.hasType("MIXMINUSES"))
            child.setProperty("outputMixMinus", 0, nullptr);
    // Mix nodes are found by position, source times 10 plus output, so 160 of them cover 16
    // sources. Those already in the fixture are counted and kept, and the rest are appended behind
    // them, which leaves existing positions unchanged.
    int mixes = 0;
    for (auto child : root)
        if (child.hasType("MIX"))
            ++mixes;
    for (; mixes < 160; ++mixes)
        root.appendChild(juce::ValueTree("MIX").setProperty("mixLevelWithAnchor", "0.5|0.25", nullptr), nullptr);
    return root;
}

// n counts down on matches only, since the type is checked first: n = 1 passes over one match and
// returns the second. With too few matches an invalid tree comes back, whose properties read as 0,
// so a wait for 0 could be met by a missing node.
juce::ValueTree nthChild(juce::ValueTree root, const char* type, int n)
{
    for (auto child : root)
        if (child.hasType(type) && n-- == 0)
            return child;
    return {};
}

} // namespace outputTabThroughWindowTests

using namespace outputTabThroughWindowTests;

TEST(OutputTabThroughWindow, AHeadphoneTypeAMixLevelAndAUsbMultitrackModeReachTheConsole)
{
    // A false return ends the test here, before the app is created, so none of the steps below run
    // in this process.
    if (! runOnOwnDisplay(true))
        return;
    AppOnScreen app;
    auto& console = app.plug<SimulatedConsole>({ QuorVendorId, 48, "BRAVIX-1", "bravix-1" });
    // Loaded before the app starts, so the state is in place when the app first finds the console.
    console.loadState(outputConsoleAtRest());
    ASSERT_TRUE(app.start());
    // Filled in by the helper, which reports failure through gtest's fatal assertions.
    // ASSERT_NO_FATAL_FAILURE ends the test in that case, before the pointer is dereferenced.
    DeviceConfigPanel* shownScreen = nullptr;
    ASSERT_NO_FATAL_FAILURE(openDeviceConfigurationThroughWindow(app, "BRAVIX-1", shownScreen));
    auto& screen = *shownScreen;

    // "Headphones" is the Output tab's first page: four rows on the large console.
    app.click(*screen.tabs[0]);
    // The page may not exist right after the click, so the pointer is checked before isShowing.
    // The streamed text is evaluated only when the assertion fails, so the screenshot is taken
    // only then.
    ASSERT_TRUE(pollWhilePumping([&] { return screen.headphonesPage != nullptr && screen.headphonesPage->isShowing(); }))
        << "no headphone page; " << app.screenshot("no-headphones").getFullPathName();
    auto& headphones = *screen.headphonesPage;
    ASSERT_EQ(headphones.pickerButtons.size(), 4u);
    // Column 2, row 1: type 2 for the second output. The fixture has type 0 there, and leaving 0
    // brings up no warning to confirm.
    app.click(*headphones.typeButtons[2][1]);
    ASSERT_TRUE(pollWhilePumping([&] { return (int) nthChild(console.state, "HEADPHONE", 1)["headphoneType"] == 2; }, 60000))
        << "the low-sensitivity type did not arrive; " << app.screenshot("headphone-type").getFullPathName();
    EXPECT_TRUE(pollWhilePumping([&] { return headphones.typeButtons[2][1]->selected; }));

    // Returns null when no button has the type, so the result is checked before it is clicked. The
    // cast is unchecked: every child of the list has to be a ConfigSelectButton.
    const auto pageButton = [&](ConfigButtonType type) -> juce::Component* {
        for (auto* c : screen.pageColumn->list.getChildren())
            if (static_cast<ConfigTypeSelectPanel::ConfigSelectButton*>(c)->type == type)
                return c;
        return nullptr;
    };

    // "Routing", "USB 1 Main Mix", "Custom", then a drag on strip 1's fader.
    ASSERT_NE(pageButton(ConfigButtonType::Routing), nullptr);
    app.click(*pageButton(ConfigButtonType::Routing));
    auto& routing = *screen.routingPage;
    ASSERT_TRUE(pollWhilePumping([&] { return routing.isShowing() && routing.active.get(); }))
        << "no routing page; " << app.screenshot("routing").getFullPathName();
    // The index 7 recurs below: it picks the MIXMINUSES node and is the offset of this output in
    // the MIX position.
    app.click(*routing.outputButtons[7]);
    auto& panel = *routing.mixesPanel;
    ASSERT_TRUE(pollWhilePumping([&] { return panel.mixMinusButton->isShowing(); }))
        << "\"USB 1 Main Mix\" offers no mix minus; " << app.screenshot("usb-main-mix").getFullPathName();
    app.click(*panel.customButton);
    ASSERT_TRUE(pollWhilePumping([&] { return (int) nthChild(console.state, "MIXMINUSES", 7)["outputMixMinus"] == 2; }, 60000))
        << "\"Custom\" did not arrive; " << app.screenshot("custom").getFullPathName();
    auto& strip = *panel.strips[0];
    ASSERT_TRUE(pollWhilePumping([&] { return strip.isShowing() && strip.fader.isShowing(); }))
        << "no strips; " << app.screenshot("strips").getFullPathName();
    app.screenshot("routing-custom");

    auto& slider = strip.fader.slider;
    const int x = slider.getScreenX() + slider.getWidth() / 2;
    // getPositionOfValue is relative to the slider, while xdotool works in screen coordinates, so
    // the slider's screen position is added. Both ends are worked out before the press and the
    // drag change the value.
    const auto yOf = [&](double value) { return slider.getScreenY() + juce::roundToInt(slider.getPositionOfValue(value)); };
    const int from = yOf(slider.getValue()), to = yOf(0.9);
    // The halfway point makes the pointer travel in two moves with the button down before the
    // release. Each step is its own xdotool run, made in the order of this list.
    for (const juce::StringArray& step : { juce::StringArray { "mousemove", juce::String(x), juce::String(from) },
                                           juce::StringArray { "mousedown", "1" },
                                           juce::StringArray { "mousemove", juce::String(x), juce::String((from + to) / 2) },
                                           juce::StringArray { "mousemove", juce::String(x), juce::String(to) },
                                           juce::StringArray { "mouseup", "1" } })
    {
        juce::StringArray command { app.x.xdotool };
        command.addArray(step);
        app.x.run(command);
    }
    // Channel 1 is fed by source 0: its level in USB 1 Main is MIX [0 x 10 + 7].
    const auto consoleLevel = [&] {
        return SvSyncTypes::Mix::LevelWithAnchorT::asFloat(
            SvSyncTypes::Mix::LevelWithAnchorT::fromText(nthChild(console.state, "MIX", 7)["mixLevelWithAnchor"].toString()).level);
    };
    // 0.8 lies below the drag's target of 0.9 and leaves room for rounding to whole pixels. For
    // the same reason the level is then compared with the slider's own value and not with 0.9.
    ASSERT_TRUE(pollWhilePumping([&] { return consoleLevel() > 0.8f; }, 60000))
        << "the console has " << consoleLevel() << ", the fader " << slider.getValue() << "; "
        << app.screenshot("fader-drag").getFullPathName();
    EXPECT_NEAR(consoleLevel(), (float) slider.getValue(), 0.011f);

    auto* multitrackButton = pageButton(ConfigButtonType::Multitrack);
    ASSERT_NE(multitrackButton, nullptr);
    app.click(*multitrackButton);
    auto& multitrack = *screen.multitrackPage;
    ASSERT_TRUE(pollWhilePumping([&] { return multitrack.isShowing() && multitrack.usbInputButton->isVisible(); }))
        << "no multitrack page with three destinations; " << app.screenshot("multitrack").getFullPathName();

    app.click(*multitrack.usbOutputButton);
    ASSERT_TRUE(pollWhilePumping([&] { return multitrack.usbOutPanel->isShowing(); }))
        << "no USB 1 output panel; " << app.screenshot("usb-output").getFullPathName();
    app.click(*multitrack.usbOutPanel->choices.preFaderButton);
    auto& content = screen.confirmPopup->getContent();
    ASSERT_TRUE(pollWhilePumping([&] { return screen.confirmPopup->isShowing(); }))
        << "no confirmation; " << app.screenshot("no-confirmation").getFullPathName();
    EXPECT_EQ(content.title, "USB audio will be interrupted\nto apply this change.");
    app.screenshot("usb-confirmation");
    // The dialog holds the choice back: the console still has the 0 from the fixture, and the
    // click on button1 sends the 1 that stands for pre-fader.
    EXPECT_EQ((int) console.state.getChildWithName("OUTPUT")["outputMultiMode"], 0) << "nothing before Apply";

    app.click(*content.button1);
    ASSERT_TRUE(pollWhilePumping([&] { return (int) console.state.getChildWithName("OUTPUT")["outputMultiMode"] == 1; }, 60000))
        << "the pre-fader mode did not arrive; " << app.screenshot("usb-mode").getFullPathName();
    EXPECT_TRUE(pollWhilePumping([&] { return multitrack.usbOutPanel->choices.preFaderButton->selected; }));
}
