// The way every through-the-window test of the device configuration screen reaches it: the
// console made current by its tile, its home page, and a click on "Device Configuration" once
// the application's own first writes have reached the console.
#pragma once

#include "ui/console/BravixHomePanel.h"
#include "ui/console/BravixSettings.h"
#include "ui/console/config/DeviceConfigPanel.h"

#include "support/AppOnScreen.h"

#include <gtest/gtest.h>

namespace tessiv::test {

// From the current console's home page, a click on "Device Configuration"; `screen` is the
// screen on show. A tile's click is not repeated here: on a console in pad transfer mode the
// tile opens the pads page. Call it under ASSERT_NO_FATAL_FAILURE.
inline void openDeviceConfigurationFromHome(AppOnScreen& app, DeviceConfigPanel*& screen)
{
    screen = nullptr;
    auto& host = *app.host().bravixSettings;
    ASSERT_TRUE(pollWhilePumping([&] { return host.homePage != nullptr && host.homePage->isShowing(); }))
        << "no home page; the screen is in " << app.screenshot("no-home").getFullPathName();
    auto* home = dynamic_cast<BravixHomePanelBravixTamlo*>(host.homePage.get());
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(pollWhilePumping([&] { return home->deviceConfigButton->isEnabled(); }));
    // The application's defaults for what the console's state leaves out go first.
    ASSERT_TRUE(app.consoleLinkDrained());

    app.click(*home->deviceConfigButton);
    auto& shown = *host.deviceConfigPanel;
    ASSERT_TRUE(pollWhilePumping([&] { return shown.isShowing(); }))
        << "no device configuration; the screen is in " << app.screenshot("no-config").getFullPathName();
    screen = &shown;
}

// Clicks the tile of `serial` and "Device Configuration"; `screen` is the screen on show.
// Call it under ASSERT_NO_FATAL_FAILURE.
inline void openDeviceConfigurationThroughWindow(AppOnScreen& app, const std::string& serial, DeviceConfigPanel*& screen)
{
    screen = nullptr;
    ASSERT_TRUE(app.makeCurrent(serial));
    openDeviceConfigurationFromHome(app, screen);
}

} // namespace tessiv::test
