// The video console's system settings as a user meets them: the application on its platform fakes
// under openbox, a simulated console found on the loopback and reached over real sockets, and
// xdotool's clicks and keys. From the console's tile to "Device Configuration" and its "System"
// tab: a Wi-Fi search, a network picked, a pass phrase typed and sent (and kept out of the link's
// log), the 24-hour clock switched on under "Date & Time", and the console discoverable over
// Bluetooth while its page is shown and no longer once the user picks another device.
#include "app/LoopbackConsoleNetwork.h"
#include "session/TessivSession.h"
#include "transport/QuorVendorId.h"
#include "ui/videoconsole/CambrelBluetoothPanel.h"
#include "ui/videoconsole/CambrelDeviceConfig.h"
#include "ui/videoconsole/CambrelNetworkPanel.h"
#include "ui/videoconsole/CambrelSettings.h"
#include "ui/videoconsole/CambrelSystemPanel.h"
#include "videoconsole/remote/CambrelOscRemoteControl.h"

#include "support/AppOnScreen.h"
#include "support/OwnDisplay.h"
#include "support/SimulatedUsbMicrophone.h"
#include "support/SimulatedVideoConsole.h"
#include "support/VideoConsoleOnScreen.h"

#include <gtest/gtest.h>

#include <mutex>

using namespace tessiv::test;

namespace {

// Whether the console received `address` with the arguments `args` (as text).
bool systemConsoleHeard(const SimulatedVideoConsole& console, const std::string& address,
                        const std::vector<std::string>& args)
{
    for (const auto& m : console.received())
        if (m.address == address && m.args == args)
            return true;
    return false;
}

// The configuration's sub-page button whose text is `text`.
juce::Component& subModeButton(CambrelDeviceConfig& config, const char* text)
{
    for (size_t i = 0; i < CambrelDeviceConfig::subModes.size(); ++i)
        if (juce::String(CambrelDeviceConfig::subModes[i].text) == text)
            return *config.subModeButtons[i];
    ADD_FAILURE() << "no sub-page button " << text;
    return config;
}

// Keeps every line the console link logs.
struct LinkLog : Osc::Logger::Sink
{
    std::shared_ptr<std::mutex> lock = std::make_shared<std::mutex>();
    std::shared_ptr<juce::StringArray> lines = std::make_shared<juce::StringArray>();
    void write(const juce::String& line) override
    {
        std::lock_guard<std::mutex> l(*lock);
        lines->add(line);
    }
};

} // namespace

TEST(CambrelSystemOnScreen, JoinAWifiNetworkSwitchTo24HoursAndBeDiscoverableWhileShown)
{
    if (! runOnOwnDisplay(true))
        return;
    LoopbackConsoleNetwork network;
    SimulatedVideoConsole console;
    console.setDeviceName("Studio Desk");
    console.setAccessPoints({ { "Studio Net", false, 80, true }, { "Guest", false, 40, false } });
    network.answerAs("Studio Desk", "ZBL-0074", "1.2.0.900");
    AppOnScreen app;
    findVideoConsoleOnLoopback(app, network, console.port());
    ASSERT_TRUE(app.start());
    app.plug<SimulatedUsbMicrophone>({ QuorVendorId, 35, "QUILLO-74", "quillo-74", 99 });
    ASSERT_TRUE(app.makeCurrent("ZBL-0074"));
    auto& content = app.content();
    ASSERT_TRUE(pollWhilePumping([&] { return ! content.syncingOverlay->isVisible(); }))
        << "the console did not connect; " << app.screenshot("not-connected").getFullPathName();
    auto* page = app.shownPage<CambrelSettings>();
    ASSERT_NE(page, nullptr) << app.screenshot("no-entry-page").getFullPathName();
    app.window().setTopLeftPosition(0, 60);
    ASSERT_TRUE(pollWhilePumping([&] { return app.x.settled(app.window()); }));

    // Every line the console link logs is kept.
    auto& session = *app.engine().session;
    LinkLog log;
    const auto lines = log.lines;
    const auto linesLock = log.lock;
    CambrelOscRemoteControl* remote = nullptr;
    for (auto& d : session.devices)
        if (d.info.uid == page->target.get())
            remote = dynamic_cast<CambrelOscRemoteControl*>(d.model.get());
    ASSERT_NE(remote, nullptr);
    remote->sender().setLogSink(std::make_unique<LinkLog>(log));

    // "Device Configuration", "System": the network page.
    app.click(*page->deviceConfigurationTile);
    auto& config = *page->deviceConfig;
    ASSERT_TRUE(pollWhilePumping([&] { return config.isShowing(); }))
        << app.screenshot("no-configuration").getFullPathName();
    app.click(*config.tabs[3]);
    auto* system = config.systemPage.get();
    ASSERT_TRUE(pollWhilePumping([&] { return system->isShowing() && system->networkPanel->isShowing(); }))
        << app.screenshot("no-system-tab").getFullPathName();
    auto& wifi = *system->networkPanel->wifiPanel;

    // The console reports its Wi-Fi on and not joined: "Search" lists its networks.
    ASSERT_TRUE(console.send("/device/wifi/status", "iiiiiisi", { "0", "0", "0", "0", "0", "0", "", "1" }));
    ASSERT_TRUE(pollWhilePumping([&] { return wifi.searchButton.isShowing(); }))
        << app.screenshot("no-search").getFullPathName();
    app.click(wifi.searchButton);
    ASSERT_TRUE(pollWhilePumping([&] { return wifi.items.size() == 2 && wifi.items[0]->isShowing(); }))
        << "no networks listed; " << app.screenshot("no-networks").getFullPathName();
    EXPECT_TRUE(systemConsoleHeard(console, "/wifiAPs/scan", {}));

    // The first network picked, a pass phrase typed, "Connect".
    ASSERT_EQ(wifi.items[0]->point.ssid, "Studio Net");
    app.click(*wifi.items[0]);
    ASSERT_TRUE(pollWhilePumping([&] { return wifi.passwordWidget.isShowing(); }))
        << app.screenshot("no-password-entry").getFullPathName();
    app.click(wifi.passwordWidget.editor);
    app.x.run({ app.x.xdotool, "type", "--delay", "30", "p4ss phrase!" });
    ASSERT_TRUE(pollWhilePumping([&] { return wifi.passwordWidget.editor.getText() == "p4ss phrase!"; }))
        << app.screenshot("not-typed").getFullPathName();
    app.click(wifi.connectButton);
    ASSERT_TRUE(pollWhilePumping([&] { return systemConsoleHeard(console, "/wifiAPs/connect", { "Studio Net", "p4ss phrase!" }); }))
        << "the console did not receive the picked network; " << app.screenshot("no-connect").getFullPathName();
    {
        std::lock_guard<std::mutex> l(*linesLock);
        EXPECT_FALSE(lines->isEmpty()) << "the link logged nothing";
        EXPECT_FALSE(lines->joinIntoString("\n").contains("p4ss")) << "a log line holds the pass phrase";
    }

    // "Date & Time": the 24-hour switch.
    app.click(subModeButton(config, "Date & Time"));
    auto& clock = *system->timeAndDatePanel;
    ASSERT_TRUE(pollWhilePumping([&] { return clock.switch24H.isShowing(); }))
        << app.screenshot("no-clock").getFullPathName();
    app.click(clock.switch24H);
    ASSERT_TRUE(pollWhilePumping([&] { return systemConsoleHeard(console, "/device/time24H", { "1" }); }))
        << app.screenshot("no-24h").getFullPathName();
    EXPECT_TRUE(systemConsoleHeard(console, "/device/timeGet", {}));

    // "Bluetooth": the console becomes discoverable; the user picks another device: no longer.
    app.click(subModeButton(config, "Bluetooth"));
    ASSERT_TRUE(pollWhilePumping([&] { return systemConsoleHeard(console, "/device/bt/discover", { "1" }); }))
        << app.screenshot("not-discoverable").getFullPathName();
    // The footer that counts the other devices leads to their tiles.
    app.click(*content.sidebar->footer);
    ASSERT_TRUE(app.makeCurrent("QUILLO-74")) << app.screenshot("no-other-device").getFullPathName();
    ASSERT_TRUE(pollWhilePumping([&] { return systemConsoleHeard(console, "/device/bt/discover", { "0" }); }))
        << "the console left behind stays discoverable (target " << page->target.get().value() << ", discover "
        << system->bluetoothPanel->discoverable.value() << "); " << app.screenshot("still-discoverable").getFullPathName();

    remote->sender().setLogSink(nullptr);
}
