// What one click on the camera and the condenser microphone's pages sends, as a user makes it in
// the real main window (xdotool under openbox): both microphones plugged in for one start of the
// application, each chosen by its tile, then a table of clicks per page. At the simulated
// microphone every setting it is sent is counted, each as often as it comes.
#include "transport/QuorVendorId.h"
#include "ui/microphone/OptrelSettings.h"
#include "ui/microphone/OrvinSettings.h"
#include "ui/microphone/UsbLevelControls.h"

#include "support/AppOnScreen.h"
#include "support/OwnDisplay.h"
#include "support/SimulatedUsbMicrophone.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace usbGestures {

using namespace tessiv::test;

constexpr const char* cameraSerial = "OPTREL-G";
constexpr const char* condenserSerial = "ORVIN-G";

struct Click
{
    const char* what;
    std::function<void()> act;
    std::vector<std::string> sent;
};

// The settings the microphone is sent from `from` on, "command:=value" in order, its keep-alive
// command left out.
std::vector<std::string> settingsSince(SimulatedUsbMicrophone& device, std::size_t from, int keepAlive)
{
    std::vector<std::string> sent;
    const auto all = device.commands(3);
    for (auto i = from; i < all.size(); ++i)
        if (all[i].size() == 3 && all[i][1] == 0 && all[i][0] != keepAlive)
            sent.push_back(std::to_string(all[i][0]) + ":=" + std::to_string(all[i][2]));
    return sent;
}

void expectClicks(AppOnScreen& app, SimulatedUsbMicrophone& device, int keepAlive, const std::vector<Click>& clicks)
{
    for (const auto& click : clicks)
    {
        SCOPED_TRACE(click.what);
        const auto from = device.commands(3).size();
        click.act();
        EXPECT_TRUE(pollWhilePumping([&] { return settingsSince(device, from, keepAlive).size() >= click.sent.size(); }));
        // A second copy or a late write has come by now.
        pumpMessages(400);
        EXPECT_EQ(settingsSince(device, from, keepAlive), click.sent)
            << "the screen is in " << app.screenshot("usb-gesture").getFullPathName();
    }
}

TEST(UsbGesturesOnScreen, EachClickOnTheCameraAndCondenserPagesSendsItsSettingsOnce)
{
    if (! runOnOwnDisplay(true))
        return;
    AppOnScreen app;
    // Firmware newer than any the application knows; every setting off.
    auto& camera = app.plug<SimulatedUsbMicrophone>({ QuorVendorId, 28, cameraSerial, "optrel-g", 99 });
    auto& condenser = app.plug<SimulatedUsbMicrophone>({ QuorVendorId, 53, condenserSerial, "orvin-g", 99 });
    for (auto* device : { &camera, &condenser })
        for (std::uint8_t command = 0; command < 32; ++command)
            device->setSetting(command, 0);
    ASSERT_TRUE(app.start());

    const auto clickOn = [&](juce::Component& c) {
        ASSERT_TRUE(pollWhilePumping([&] { return c.isShowing(); }))
            << "not on show; the screen is in " << app.screenshot("usb-click").getFullPathName();
        app.click(c);
    };

    // The camera microphone: pad (command 0), high-pass round its three settings (1), HF boost
    // (2), and direct monitoring in its call-out: on, the level before the switch (4, 3); off,
    // the switch alone.
    ASSERT_TRUE(app.makeCurrent(cameraSerial));
    auto* cameraPage = app.shownPage<OptrelSettings>();
    ASSERT_NE(cameraPage, nullptr) << "the host shows no camera microphone page";
    ASSERT_TRUE(pollWhilePumping([&] { return cameraPage->padButton.isShowing(); }));
    pumpMessages(300);
    auto& monitor = cameraPage->directMonitor;
    expectClicks(app, camera, 6,
                 {
                     { "Pad on", [&] { clickOn(cameraPage->padButton); }, { "0:=1" } },
                     { "Pad off", [&] { clickOn(cameraPage->padButton); }, { "0:=0" } },
                     { "HPF, to 75 Hz", [&] { clickOn(cameraPage->hpf); }, { "1:=1" } },
                     { "HPF, to 150 Hz", [&] { clickOn(cameraPage->hpf); }, { "1:=2" } },
                     { "HPF, off", [&] { clickOn(cameraPage->hpf); }, { "1:=0" } },
                     { "HF Boost on", [&] { clickOn(cameraPage->hfBoostButton); }, { "2:=1" } },
                     { "HF Boost off", [&] { clickOn(cameraPage->hfBoostButton); }, { "2:=0" } },
                     { "Direct Monitor, its call-out", [&] { clickOn(monitor); }, {} },
                     { "the call-out's switch, on", [&] { clickOn(monitor.callout.toggle); }, { "4:=0", "3:=1" } },
                     { "the call-out's switch, off", [&] { clickOn(monitor.callout.toggle); }, { "3:=0" } },
                 });
    closeCallOutHolding(monitor.callout);
    ASSERT_TRUE(pollWhilePumping([&] { return ! monitor.callout.isShowing(); }));

    // The condenser microphone: its high-pass round its three settings (command 1).
    ASSERT_TRUE(app.makeCurrent(condenserSerial));
    auto* condenserPage = app.shownPage<OrvinSettings>();
    ASSERT_NE(condenserPage, nullptr) << "the host shows no condenser microphone page";
    ASSERT_TRUE(pollWhilePumping([&] { return condenserPage->hpf.isShowing(); }));
    pumpMessages(300);
    expectClicks(app, condenser, 6,
                 {
                     { "HPF, to 75 Hz", [&] { clickOn(condenserPage->hpf); }, { "1:=1" } },
                     { "HPF, to 150 Hz", [&] { clickOn(condenserPage->hpf); }, { "1:=2" } },
                     { "HPF, off", [&] { clickOn(condenserPage->hpf); }, { "1:=0" } },
                 });
}

} // namespace usbGestures
