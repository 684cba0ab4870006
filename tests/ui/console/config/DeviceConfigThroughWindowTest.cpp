// The device configuration screen as a user reaches it: the simulated large console chosen by a
// click on its tile in the real main window, "Device Configuration" on its home page, "Display",
// a drag on the display brightness slider, "Output", "Processing", "Master Levorix", the power
// switch and Escape, each with real mouse and key events; what they did is read at the
// simulated console.
#include "console/EngineViews.h"
#include "transport/QuorVendorId.h"
#include "ui/console/BravixHomePanel.h"
#include "ui/console/BravixSettings.h"
#include "ui/console/ShowControl.h"
#include "ui/console/config/DeviceConfigPanel.h"

#include "support/AppOnScreen.h"
#include "ui/console/config/ConfigScreenThroughWindow.h"
#include "support/OwnDisplay.h"
#include "support/SimulatedConsole.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace configThroughWindowTests {

// The bridged-console fixture with every property the application's views read, the brightness
// as the console holds it and its master compressor-limiter off.
juce::ValueTree configConsoleAtRest()
{
    auto root = bridgedConsoleAtRest();
    root.getOrCreateChildWithName("GUI", nullptr)
        .setProperty("autoBrightness", false, nullptr)
        .setProperty("screenBrightness", 100, nullptr);
    root.getOrCreateChildWithName("MASTERCHANNEL", nullptr).setProperty("masterLevorixOn", false, nullptr);
    return root;
}

} // namespace configThroughWindowTests

using namespace configThroughWindowTests;

TEST(DeviceConfigThroughWindow, BrightnessAndTheMasterPowerSwitchReachTheConsole)
{
    if (! runOnOwnDisplay(true))
        return;
    AppOnScreen app;
    auto& console = app.plug<SimulatedConsole>({ QuorVendorId, 48, "BRAVIX-1", "bravix-1" });
    console.loadState(configConsoleAtRest());
    ASSERT_TRUE(app.start());
    DeviceConfigPanel* shownScreen = nullptr;
    ASSERT_NO_FATAL_FAILURE(openDeviceConfigurationThroughWindow(app, "BRAVIX-1", shownScreen));
    auto& screen = *shownScreen;
    EXPECT_TRUE(screen.panelShown.get());

    app.click(*screen.tabs[1]);
    ASSERT_TRUE(pollWhilePumping([&] { return screen.brightnessPage->isShowing(); }))
        << "\"Display\" did not show the brightness page; " << app.screenshot("display").getFullPathName();
    auto& slider = screen.brightnessPage->displayBrightness->slider;
    ASSERT_TRUE(pollWhilePumping([&] { return slider.getAlpha() == 1.0f; })) << "the slider stays dimmed";

    const int y = slider.getScreenY() + slider.getHeight() / 2;
    const auto xOf = [&](double value) { return slider.getScreenX() + juce::roundToInt(slider.getPositionOfValue(value)); };
    const int from = xOf(slider.getValue()), to = xOf(200.0);
    for (const juce::StringArray& step : { juce::StringArray { "mousemove", juce::String(from), juce::String(y) },
                                           juce::StringArray { "mousedown", "1" },
                                           juce::StringArray { "mousemove", juce::String((from + to) / 2), juce::String(y) },
                                           juce::StringArray { "mousemove", juce::String(to), juce::String(y) },
                                           juce::StringArray { "mouseup", "1" } })
    {
        juce::StringArray command { app.x.xdotool };
        command.addArray(step);
        app.x.run(command);
    }
    auto gui = [&] { return console.state.getChildWithName("GUI"); };
    // The write travels the console link behind whatever else is queued (a loaded machine is slow).
    ASSERT_TRUE(pollWhilePumping([&] { return std::abs((int) gui()["screenBrightness"] - 200) <= 4; }, 60000))
        << "the console has " << gui()["screenBrightness"].toString() << ", the slider " << slider.getValue()
        << "; the screen is in " << app.screenshot("brightness-drag").getFullPathName();
    EXPECT_EQ((int) gui()["screenBrightness"], juce::roundToInt(slider.getValue()));

    app.click(*screen.tabs[0]);
    ASSERT_TRUE(pollWhilePumping([&] { return screen.currentButton.get() == ConfigButtonType::Headphones; }))
        << "\"Output\" did not choose its first page; " << app.screenshot("output-tab").getFullPathName();
    juce::Component* processingButton = nullptr;
    for (auto* c : screen.pageColumn->list.getChildren())
        if (static_cast<ConfigTypeSelectPanel::ConfigSelectButton*>(c)->type == ConfigButtonType::Processing)
            processingButton = c;
    ASSERT_NE(processingButton, nullptr);
    app.click(*processingButton);
    ASSERT_TRUE(pollWhilePumping([&] { return screen.processingPage->isShowing(); }))
        << "no processing page; " << app.screenshot("processing-page").getFullPathName();

    app.click(*screen.processingPage->levorixButton);
    auto& popup = *screen.masterProcPopup;
    ASSERT_TRUE(pollWhilePumping([&] { return popup.isShowing(); }))
        << "no master processing popup; " << app.screenshot("no-popup").getFullPathName();
    app.screenshot("master-processing-popup");

    app.click(*popup.processors->power->powerButton);
    auto masterNode = [&] { return console.state.getChildWithName("MASTERCHANNEL"); };
    ASSERT_TRUE(pollWhilePumping([&] { return (bool) masterNode()["masterLevorixOn"]; }))
        << "the master channel's switch did not arrive; " << app.screenshot("master-power").getFullPathName();
    EXPECT_TRUE(pollWhilePumping([&] { return popup.processors->power->lampOn; }));

    app.x.press(app.window(), "Escape");
    EXPECT_TRUE(pollWhilePumping([&] { return ! popup.isVisible(); })) << "Escape closes the popup";
    EXPECT_TRUE(screen.processingPage->isShowing());
}
