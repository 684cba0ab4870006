// The console's information, reset warning and haptics as a user reaches them: the simulated
// large console chosen by a click on its tile in the real main window, "Device Configuration",
// "System", "Information" and "Reset Device", then "Cancel" (the console hears nothing);
// "Display", "Haptics" and a column's button (the console gets the haptic setting); then
// "Reset Device" again and "Continue" (the console gets the reset request and the window shows
// "Resetting Device"). Each with real clicks through the X server; what they did is read at
// the simulated console.
#include "app/MainComponent.h"
#include "console/EngineViews.h"
#include "transport/QuorVendorId.h"
#include "ui/console/BravixHomePanel.h"
#include "ui/console/BravixSettings.h"
#include "ui/console/ResetTreeDevicePop.h"
#include "ui/console/config/DeviceConfigPanel.h"
#include "ui/kit/ResetDeviceLockout.h"

#include "support/AppOnScreen.h"
#include "ui/console/config/ConfigScreenThroughWindow.h"
#include "support/OwnDisplay.h"
#include "support/SimulatedConsole.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace systemThroughWindowTests {

juce::ValueTree systemConsoleAtRest()
{
    auto root = bridgedConsoleAtRest();
    root.getOrCreateChildWithName("SYSTEM", nullptr)
        .setProperty("systemFirmwareVersion", "1.6.2", nullptr)
        .setProperty("systemSerialNumber", "BRAVIX-1", nullptr)
        .setProperty("systemHapticSetting", 0, nullptr)
        .setProperty("systemMidiControl", false, nullptr)
        .setProperty("updateResetDeviceRequested", false, nullptr);
    return root;
}

juce::Component* pageButton(DeviceConfigPanel& screen, ConfigButtonType type)
{
    for (auto* c : screen.pageColumn->list.getChildren())
        if (auto* b = dynamic_cast<ConfigTypeSelectPanel::ConfigSelectButton*>(c); b != nullptr && b->type == type)
            return b;
    return nullptr;
}

} // namespace systemThroughWindowTests

using namespace systemThroughWindowTests;

TEST(SystemPagesThroughWindow, ResetWarningAndHapticsReachTheConsole)
{
    if (! runOnOwnDisplay(true))
        return;
    AppOnScreen app;
    auto& console = app.plug<SimulatedConsole>({ QuorVendorId, 48, "BRAVIX-1", "bravix-1" });
    console.loadState(systemConsoleAtRest());
    ASSERT_TRUE(app.start());
    DeviceConfigPanel* shownScreen = nullptr;
    ASSERT_NO_FATAL_FAILURE(openDeviceConfigurationThroughWindow(app, "BRAVIX-1", shownScreen));
    auto& screen = *shownScreen;

    const auto openPage = [&](int tab, ConfigButtonType type, juce::Component& page, const char* what) {
        app.click(*screen.tabs[(size_t) tab]);
        if (! pollWhilePumping([&] { return screen.currentTab.get() == (ConfigTabType) tab; }))
            return ::testing::AssertionFailure() << "the tab of " << what << " did not open; "
                                                 << app.screenshot("tab").getFullPathName();
        auto* button = pageButton(screen, type);
        if (button == nullptr)
            return ::testing::AssertionFailure() << "no button for " << what;
        app.click(*button);
        if (! pollWhilePumping([&] { return page.isShowing(); }))
            return ::testing::AssertionFailure() << what << " did not show; "
                                                 << app.screenshot("page").getFullPathName();
        return ::testing::AssertionSuccess();
    };

    ASSERT_TRUE(openPage(2, ConfigButtonType::Information, *screen.infoPage, "Information"));
    EXPECT_TRUE(pollWhilePumping([&] { return screen.infoPage->content->firmwareValue.getText() == "1.6.2"; }));
    EXPECT_EQ(screen.infoPage->content->serialValue.getText(), "BRAVIX-1");

    auto& main = app.content();
    auto& warning = *main.resetTreeDevicePop;
    auto& accessible = app.engine().interactionEnabled;
    const auto requests = [&] { return console.writesReceived("updateResetDeviceRequested"); };

    // "Reset Device", then "Cancel": the console hears no reset request. (The application's
    // defaults for what the fixture leaves out may still be arriving, so other writes are not
    // counted here; that the warning writes nothing else is the headless tests'.)
    app.click(*screen.infoPage->resetButton);
    ASSERT_TRUE(pollWhilePumping([&] { return warning.isShowing(); }))
        << "no warning; " << app.screenshot("no-warning").getFullPathName();
    EXPECT_FALSE(accessible.get());
    EXPECT_FALSE(screen.infoPage->isAccessible());
    EXPECT_EQ(warning.getBounds(), main.getLocalBounds());
    pumpMessages(300); // for the picture only: the warning painted
    app.screenshot("reset-warning");
    app.click(*warning.getContent().cancelButton);
    ASSERT_TRUE(pollWhilePumping([&] { return ! warning.isVisible(); }))
        << "Cancel left the warning up; " << app.screenshot("cancel").getFullPathName();
    EXPECT_TRUE(accessible.get());
    EXPECT_TRUE(screen.infoPage->isAccessible());
    ASSERT_TRUE(app.consoleLinkDrained());
    EXPECT_TRUE(requests().empty());
    EXPECT_FALSE(main.resetDeviceLockout->isVisible());

    // "Display", "Haptics", the always-on column's button.
    ASSERT_TRUE(openPage(1, ConfigButtonType::Haptics, *screen.hapticsPage, "Haptics"));
    EXPECT_TRUE(screen.hapticsPage->offButton->active);
    app.click(*screen.hapticsPage->alwaysOnButton);
    ASSERT_TRUE(pollWhilePumping([&] { return ! console.writesReceived("systemHapticSetting").empty(); }, 60000))
        << "the haptic setting did not arrive; " << app.screenshot("haptics").getFullPathName();
    EXPECT_EQ((int) console.writesReceived("systemHapticSetting").back().value, 2);
    EXPECT_EQ((int) console.state.getChildWithName("SYSTEM")["systemHapticSetting"], 2);
    EXPECT_TRUE(pollWhilePumping([&] { return screen.hapticsPage->alwaysOnButton->active; }));
    pumpMessages(300); // for the picture only
    app.screenshot("haptics");

    // "System", "Information", "Reset Device", then "Continue".
    ASSERT_TRUE(openPage(2, ConfigButtonType::Information, *screen.infoPage, "Information"));
    app.click(*screen.infoPage->resetButton);
    ASSERT_TRUE(pollWhilePumping([&] { return warning.isShowing(); }))
        << "no warning the second time; " << app.screenshot("no-warning-2").getFullPathName();
    EXPECT_TRUE(requests().empty());
    app.click(*warning.getContent().continueButton);
    ASSERT_TRUE(pollWhilePumping([&] { return ! requests().empty(); }, 60000))
        << "the reset request did not arrive; " << app.screenshot("continue").getFullPathName();
    EXPECT_EQ(requests().size(), 1u);
    EXPECT_TRUE((bool) requests().back().value);
    EXPECT_FALSE(warning.isVisible());
    ASSERT_TRUE(pollWhilePumping([&] { return main.resetDeviceLockout->isShowing(); }))
        << "no lockout; " << app.screenshot("no-lockout").getFullPathName();
    EXPECT_EQ(main.resetDeviceLockout->getPanel().title.getText(), "Resetting Device");
    app.screenshot("resetting");
}
