// The video console's device configuration as a user meets it: the application on its platform
// fakes under openbox, a simulated console found on the loopback and reached over real sockets,
// and xdotool's clicks, keys and drags: a frame rate confirmed with Return, the USB multitrack
// mode after its warning, the brightness slider dragged.
#include "app/LoopbackConsoleNetwork.h"
#include "ui/videoconsole/CambrelDeviceConfig.h"
#include "ui/videoconsole/CambrelDisplayPanel.h"
#include "ui/videoconsole/CambrelSettings.h"

#include "support/Alerts.h"
#include "support/AppOnScreen.h"
#include "support/OwnDisplay.h"
#include "support/SimulatedVideoConsole.h"
#include "support/VideoConsoleOnScreen.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace {

// The last first argument the console received at `address`; empty when none came.
std::string lastHeard(const SimulatedVideoConsole& console, const std::string& address)
{
    std::string last;
    for (const auto& m : console.received())
        if (m.address == address && ! m.args.empty())
            last = m.args[0];
    return last;
}

// Empty when the X server shows `window` over the application's main window (its centre inside
// the main window), else where each of them is.
std::string overTheApplication(AppOnScreen& app, juce::Component& window)
{
    if (! app.x.settled(window))
        return "not settled: X has " + app.x.geometry(window).toString().toStdString() + ", juce "
               + window.getScreenBounds().toString().toStdString();
    const auto at = app.x.geometry(window);
    const auto main = app.x.geometry(app.window());
    if (main.contains(at.getCentre()))
        return {};
    return at.toString().toStdString() + " is not over the main window at " + main.toString().toStdString();
}

void xdotool(AppOnScreen& app, juce::StringArray step)
{
    step.insert(0, app.x.xdotool);
    app.x.run(step);
}

} // namespace

TEST(CambrelDeviceConfigOnScreen, FrameRateMultitrackAndBrightnessReachTheConsole)
{
    if (! runOnOwnDisplay(true))
        return;
    LoopbackConsoleNetwork network;
    SimulatedVideoConsole console;
    console.setDeviceName("Studio Desk");
    network.answerAs("Studio Desk", "ZBL-0073", "1.2.0.900");
    AppOnScreen app;
    findVideoConsoleOnLoopback(app, network, console.port());
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent("ZBL-0073"));
    auto& content = app.content();
    ASSERT_TRUE(pollWhilePumping([&] { return ! content.syncingOverlay->isVisible(); }))
        << "the console did not connect; " << app.screenshot("not-connected").getFullPathName();
    auto* page = app.shownPage<CambrelSettings>();
    ASSERT_NE(page, nullptr) << app.screenshot("no-entry-page").getFullPathName();

    // "Device Configuration": the shell on its "Video" tab.
    app.click(*page->deviceConfigurationTile);
    auto& shell = *page->deviceConfig;
    ASSERT_TRUE(pollWhilePumping([&] { return shell.isShowing() && shell.videoPage->isShowing(); }))
        << app.screenshot("no-configuration").getFullPathName();
    const auto subButton = [&shell](const char* text) -> juce::Component& {
        for (size_t i = 0; i < CambrelDeviceConfig::subModes.size(); ++i)
            if (juce::String(CambrelDeviceConfig::subModes[i].text) == text)
                return *shell.subModeButtons[i];
        return shell;
    };

    // "Video", "Frame Rate", a rate other than the console's, Return in the alert: the console
    // gets it.
    app.click(*shell.tabs[0]);
    ASSERT_TRUE(pollWhilePumping([&] { return (int) page->uiMode.get() == 3; }));
    app.click(subButton("Frame Rate"));
    auto& rates = *shell.videoPage->frameRatePanel;
    ASSERT_TRUE(pollWhilePumping([&] { return rates.isShowing(); })) << app.screenshot("no-rates").getFullPathName();
    auto& videoInfo = findCambrelInfo(app.engine().session->devices, page->target.get());
    const int wanted = videoInfo.frameRate.get() == 60 ? 50 : 60;
    juce::TextButton* rate = nullptr;
    for (auto& b : rates.rateButtons)
        if ((int) b->getProperties()["keyID"] == wanted)
            rate = b.get();
    ASSERT_NE(rate, nullptr);
    app.click(*rate);
    juce::AlertWindow* alert = nullptr;
    ASSERT_TRUE(pollWhilePumping([&] { return (alert = findAlert()) != nullptr && app.x.mapped(*alert); }))
        << "no question; " << app.screenshot("no-rate-question").getFullPathName();
    EXPECT_EQ(&alert->getLookAndFeel(), shell.videoPage->alertLook.get()) << "drawn in the video page's look";
    // Mapped first where X put it, then moved over the window: a loaded machine can show the first.
    EXPECT_TRUE(pollWhilePumping([&] { return overTheApplication(app, *alert).empty(); })) << overTheApplication(app, *alert);
    EXPECT_EQ(lastHeard(console, "/show/frameRate"), "") << "nothing before the answer";
    app.x.press(*alert, "Return");
    ASSERT_TRUE(pollWhilePumping([&] { return lastHeard(console, "/show/frameRate") == std::to_string(wanted); }))
        << "the console did not receive the rate; " << app.screenshot("no-rate").getFullPathName();
    EXPECT_EQ(findAlert(), nullptr);

    // "Audio", "Multitrack", "USB", "Pre-fader": the warning, answered with Return.
    app.click(*shell.tabs[1]);
    ASSERT_TRUE(pollWhilePumping([&] { return shell.outputsPage->isShowing(); }))
        << app.screenshot("no-audio").getFullPathName();
    app.click(subButton("Multitrack"));
    auto& multitrack = *shell.outputsPage->multitrack;
    ASSERT_TRUE(pollWhilePumping([&] { return multitrack.isShowing(); }));
    app.click(multitrack.usbButton);
    ASSERT_TRUE(pollWhilePumping([&] { return multitrack.usbButton.getToggleState(); }));
    ASSERT_EQ(videoInfo.mixerSettings.usbMulti.get(), CambrelInfo::MultitrackType::off);
    app.click(multitrack.preFaderButton);
    ASSERT_TRUE(pollWhilePumping([&] { return (alert = findAlert()) != nullptr && app.x.mapped(*alert); }))
        << "no warning; " << app.screenshot("no-usb-question").getFullPathName();
    // Mapped first where X put it, then moved over the window: a loaded machine can show the first.
    EXPECT_TRUE(pollWhilePumping([&] { return overTheApplication(app, *alert).empty(); })) << overTheApplication(app, *alert);
    app.x.press(*alert, "Return");
    ASSERT_TRUE(pollWhilePumping([&] { return lastHeard(console, "/audio_settings/usb_multi") == "1"; }))
        << "the console did not receive the mode; " << app.screenshot("no-usb-mode").getFullPathName();
    EXPECT_TRUE(pollWhilePumping([&] { return multitrack.preFaderButton.getToggleState(); }));

    // "Display": the slider dragged; the page's tick, given by hand, writes where it ended.
    app.click(*shell.tabs[2]);
    auto& display = *shell.displayPage;
    ASSERT_TRUE(pollWhilePumping([&] { return display.slider.isShowing() && display.isTimerRunning(); }))
        << app.screenshot("no-display").getFullPathName();
    display.stopTimer();
    const auto area = display.slider.getScreenBounds();
    const int y = area.getCentreY();
    for (const juce::StringArray& step : { juce::StringArray { "mousemove", juce::String(area.getX() + 30), juce::String(y) },
                                           juce::StringArray { "mousedown", "1" },
                                           juce::StringArray { "mousemove", juce::String(area.getCentreX()), juce::String(y) },
                                           juce::StringArray { "mousemove", juce::String(area.getRight() - 60), juce::String(y) },
                                           juce::StringArray { "mouseup", "1" } })
        xdotool(app, step);
    ASSERT_TRUE(pumpUntil([&] { return display.slider.getValue() > 50.0 && ! display.slider.isMouseButtonDown(); }))
        << "the drag left the slider at " << display.slider.getValue();
    const int dragged = juce::roundToInt(display.slider.getValue());
    display.timerCallback();
    ASSERT_TRUE(pollWhilePumping([&] {
        return lastHeard(console, "/device/brightness/display") == std::to_string(dragged)
               && lastHeard(console, "/device/brightness/buttons") == std::to_string(dragged);
    })) << "the console's brightness is " << lastHeard(console, "/device/brightness/display") << ", not " << dragged;
}
