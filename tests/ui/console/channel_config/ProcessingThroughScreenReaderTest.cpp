// The real main window as a screen reader reads and works it: at-spi2-core's bus launcher and
// registry on a session bus of the test's own, pyatspi (what Orca is built on) as the client, the
// simulated large console chosen from its tile, its channel processing reached as a user reaches
// it (ProcessingOnScreen), and a microphone beside it. What the client does reaches the console
// once; what the console and the window change, the client hears.
#include "platform/Announcer.h"
#include "platform/AtspiBridge.h"
#include "ui/console/channel_config/ProcessingOnScreen.h"
#include "ui/console/channel_config/ConfigRotarySlider.h"
#include "ui/console/channel_config/ProcessingBasicControls.h"
#include "ui/console/config/BrightnessConfig.h"
#include "ui/console/processing/ChannelProcessorComp.h"
#include "ui/console/processing/CompressorControls.h"
#include "ui/kit/AccessibleControl.h"
#include "ui/kit/TessivLookAndFeelWithTitlebar.h"
#include "ui/microphone/AudioSetupOverlay.h"
#include "ui/microphone/CaskoUsbSettings.h"
#include "ui/microphone/DepthSparklePunchPanel.h"

#include "ui/console/config/ConfigScreenThroughWindow.h"

#include "support/AtspiDesktop.h"
#include "support/OwnDisplay.h"
#include "support/SimulatedUsbMicrophone.h"

#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <atomic>
#include <thread>
#include <typeinfo>

using namespace tessiv::test;

namespace {

juce::Array<juce::var> screenReaderEvents(std::initializer_list<const char*> items)
{
    juce::Array<juce::var> out;
    for (auto* i : items)
        out.add(i);
    return out;
}

bool clientSaysState(AtspiClient& c, int h, const char* state)
{
    return c.ask("get", { { "h", h } })["states"].indexOf(state) >= 0;
}

// Whether the component's handler is one of its own (not JUCE's plain one, which offers no action).
bool ownsAHandler(juce::Component& c)
{
    auto* handler = c.getAccessibilityHandler();
    return handler != nullptr && typeid(*handler) != typeid(juce::AccessibilityHandler);
}

// The application with the AT-SPI bridge on the desktop's bus (and, when given, an announcer
// that keeps what the widgets say).
void withAtspiBridge(ProcessingOnScreen& s, AtspiDesktop& desktop, std::shared_ptr<platform::AtspiBridge>& bridge,
                     std::shared_ptr<platform::FakeAnnouncer> announcer = {})
{
    s.app.adjustPlatform = [&, announcer](AppPlatform& p) {
        platform::AtspiBridge::Options o;
        o.sessionBus = desktop.sessionBus();
        o.applicationName = "Tessiv";
        o.warn = [](const juce::String& line) { ADD_FAILURE() << line; };
        bridge = std::make_shared<platform::AtspiBridge>(std::move(o));
        p.accessibility = bridge;
        if (announcer != nullptr)
            p.announcer = announcer;
    };
}

// Whether the application answers a call on the object at `path` with
// org.freedesktop.DBus.Error.UnknownObject, as it must for one that has gone. (Called from a
// thread of its own while the message loop, which answers, turns.)
bool answersUnknownObject(const AtspiDesktop& desktop, platform::AtspiBridge& bridge, const juce::String& path)
{
    sd_bus* b = nullptr;
    if (sd_bus_new(&b) < 0)
        return false;
    if (sd_bus_set_address(b, desktop.accessibilityBus().toRawUTF8()) < 0 || sd_bus_set_bus_client(b, 1) < 0 || sd_bus_start(b) < 0)
    {
        sd_bus_flush_close_unref(b);
        return false;
    }
    std::atomic<bool> called { false }, unknown { false };
    const auto busName = bridge.busName().toStdString();
    std::thread caller([&] {
        sd_bus_error error = SD_BUS_ERROR_NULL;
        sd_bus_message* reply = nullptr;
        sd_bus_call_method(b, busName.c_str(), path.toRawUTF8(), "org.a11y.atspi.Accessible", "GetRole", &error, &reply, "");
        unknown = sd_bus_error_has_name(&error, SD_BUS_ERROR_UNKNOWN_OBJECT);
        sd_bus_error_free(&error);
        sd_bus_message_unref(reply);
        called = true;
    });
    pumpUntil([&] { return called.load(); });
    caller.join();
    sd_bus_flush_close_unref(b);
    return unknown.load();
}

// The microphone's settings writes from the `from`th on, as "command:=value" (its keep-alive,
// command 6, left out).
std::vector<std::string> microphoneWritesSince(SimulatedUsbMicrophone& device, std::size_t from)
{
    std::vector<std::string> sent;
    const auto all = device.commands(3);
    for (auto i = from; i < all.size(); ++i)
        if (all[i].size() == 3 && all[i][1] == 0 && all[i][0] != 6)
            sent.push_back(std::to_string(all[i][0]) + ":=" + std::to_string(all[i][2]));
    return sent;
}

} // namespace

TEST(ProcessingThroughScreenReader, AScreenReaderFindsWorksAndHearsTheConsolesProcessing)
{
    if (! runOnOwnDisplay(true))
        return;
    AtspiDesktop desktop({ false, true });
    ASSERT_TRUE(desktop.isReady()) << desktop.problem();
    ProcessingOnScreen s;
    std::shared_ptr<platform::AtspiBridge> bridge;
    auto announcer = std::make_shared<platform::FakeAnnouncer>();
    withAtspiBridge(s, desktop, bridge, announcer);
    auto& microphone = s.app.plug<SimulatedUsbMicrophone>({ QuorVendorId, 74, "QUILLO-7", "quillo-7", 99 });
    ASSERT_TRUE(s.openStrip(1));
    // The console came and bound the pages built out of sight, and the user went to a strip's
    // processing: no page that is not shown says anything (start-up said "Off selected, Off
    // selected, Standard selected" for the device configuration's choices). The open strip's
    // gain read-out, which shows, says its level.
    {
        juce::StringArray said;
        for (const auto& a : announcer->said)
            said.add(a.text);
        EXPECT_FALSE(said.joinIntoString(" | ").contains(" selected")) << said.joinIntoString(" | ");
    }
    ASSERT_TRUE(pumpUntil([&] { return bridge->embedded(); }));
    AtspiClient c(desktop);
    ASSERT_TRUE(c.isReady()) << "pyatspi (python3-pyatspi, scripts/packages.txt)";

    // The main window is a frame named "Tessiv" under the desktop's application "Tessiv".
    const int app = c.application("Tessiv");
    ASSERT_NE(app, 0) << juce::JSON::toString(c.ask("apps"));
    const int frame = c.find(app, "frame", "Tessiv");
    ASSERT_NE(frame, 0) << juce::JSON::toString(c.ask("all", { { "h", app } }));

    // The console's tile, by its name.
    const auto consoleUid = s.app.uidOf("BRAVIX-P");
    auto* tile = s.app.tileOf(consoleUid);
    ASSERT_NE(tile, nullptr);
    const int tileObject = c.find(frame, {}, tile->getDescription());
    EXPECT_NE(tileObject, 0) << tile->getDescription() << "; " << juce::JSON::toString(c.ask("all", { { "h", frame } }));

    // A knob set through the client: once at the console, in its range.
    auto& tab = s.tab();
    ASSERT_TRUE(pollWhilePumping([&] { return tab.basicControls->isShowing(); }));
    const int depth = c.find(frame, "slider", "Depth", true);
    ASSERT_NE(depth, 0) << juce::JSON::toString(c.ask("all", { { "h", frame } }));
    ASSERT_TRUE(s.app.consoleSettled(*s.console));
    const auto depthWrites = s.console->writesReceived("channelDepth").size();
    c.ask("set_value", { { "h", depth }, { "value", 250.0 } });
    EXPECT_TRUE(pollWhilePumping([&] { return s.console->writesReceived("channelDepth").size() > depthWrites; }));
    ASSERT_TRUE(s.app.consoleSettled(*s.console));
    const auto writes = s.console->writesReceived("channelDepth");
    ASSERT_EQ(writes.size(), depthWrites + 1);
    EXPECT_GE((double) writes.back().value, 0.0);
    EXPECT_LE((double) writes.back().value, 1.0);
    EXPECT_EQ((double) c.ask("get", { { "h", depth } })["value"]["current"], 100.0);

    // "Advanced" and the bypass pressed through the client: once each at the console.
    ASSERT_TRUE((bool) c.ask("listen", { { "events", screenReaderEvents({ "object:state-changed", "object:property-change",
                                                            "object:children-changed", "focus:", "window:" }) } })["done"]);
    const auto advancedWrites = s.console->writesReceived("channelAdvancedProcessing").size();
    const int advanced = c.find(frame, "push button", "Advanced Processing Toggle: Basic Processing Mode Active", true);
    ASSERT_NE(advanced, 0) << juce::JSON::toString(c.ask("all", { { "h", frame } }));
    EXPECT_TRUE((bool) c.ask("action", { { "h", advanced }, { "name", "click" } })["done"]);
    EXPECT_TRUE(pollWhilePumping([&] { return (bool) s.channel(1)["channelAdvancedProcessing"]; }));
    ASSERT_TRUE(s.app.consoleSettled(*s.console));
    EXPECT_EQ(s.console->writesReceived("channelAdvancedProcessing").size(), advancedWrites + 1);

    // The chain's compressor: its threshold read in decibels as the page shows it, and set in
    // decibels through the client, once at the console on its 0 to 1 scale from -60 to 0 dB.
    {
        auto& panel = *s.dialog->bravixContent;
        ASSERT_TRUE(pollWhilePumping([&] { return tab.advancedControls->isShowing(); }));
        s.app.click(*tab.advancedControls->chainButtons[3]);
        ASSERT_TRUE(pollWhilePumping([&] { return panel.processorPage->isShowing(); }))
            << "no compressor; the screen is in " << s.app.screenshot("screen-reader-compressor").getFullPathName();
        auto& threshold = *panel.processorPage->compressorControls->threshold;
        ASSERT_TRUE(pollWhilePumping([&] { return threshold.isShowing(); }));
        const int knob = c.find(frame, "slider", "THRESHOLD", true);
        ASSERT_NE(knob, 0) << juce::JSON::toString(c.ask("all", { { "h", frame } }));
        const auto read = c.ask("get", { { "h", knob } })["value"];
        EXPECT_EQ((double) read["minimum"], -60.0);
        EXPECT_EQ((double) read["maximum"], 0.0);
        EXPECT_NEAR((double) read["current"], (double) threshold.value.get(), 1e-4);
        ASSERT_TRUE(s.app.consoleSettled(*s.console));
        const auto thresholdWrites = s.console->writesReceived("compressorThreshold").size();
        EXPECT_TRUE((bool) c.ask("set_value", { { "h", knob }, { "value", -30.0 } })["done"]);
        EXPECT_TRUE(pollWhilePumping([&] { return s.console->writesReceived("compressorThreshold").size() > thresholdWrites; }));
        ASSERT_TRUE(s.app.consoleSettled(*s.console));
        const auto sent = s.console->writesReceived("compressorThreshold");
        ASSERT_EQ(sent.size(), thresholdWrites + 1);
        EXPECT_NEAR((double) sent.back().value, 0.5, 1e-4);
        EXPECT_NEAR((double) c.ask("get", { { "h", knob } })["value"]["current"], -30.0, 1e-4);
        // Back to the chain.
        s.app.click(*panel.backButton);
        ASSERT_TRUE(pollWhilePumping([&] { return ! panel.processorPage->isVisible() && tab.advancedControls->isShowing(); }));
    }

    auto& bypass = *tab.bypassButton;
    ASSERT_TRUE(pollWhilePumping([&] { return bypass.toggle.isShowing(); }));
    // (A switch of ours: a check box, pressed as its click.)
    const auto bypassWrites = s.console->writesReceived("channelBypassProcessing").size();
    const int bypassObject = c.find(frame, "check box", "Bypass Processing", true);
    ASSERT_NE(bypassObject, 0) << juce::JSON::toString(c.ask("all", { { "h", frame } }));
    EXPECT_TRUE((bool) c.ask("action", { { "h", bypassObject }, { "name", "click" } })["done"]);
    EXPECT_TRUE(pollWhilePumping([&] { return (bool) s.channel(1)["channelBypassProcessing"]; }));
    ASSERT_TRUE(s.app.consoleSettled(*s.console));
    EXPECT_EQ(s.console->writesReceived("channelBypassProcessing").size(), bypassWrites + 1);

    // Tab moves the focus, each time to a control the client hears of by name: none that is
    // hidden from screen readers takes it (the title bar's buttons while the dialog shows).
    s.app.x.run({ s.app.x.xdotool, "windowactivate", "--sync", XWindows::idOf(s.app.window()) });
    tab.advancedToggle->grabKeyboardFocus();
    c.ask("events");
    juce::Component* next = tab.advancedToggle.get();
    for (int presses = 0; presses < 4; ++presses)
    {
        auto* before = next;
        s.app.x.run({ s.app.x.xdotool, "key", "--clearmodifiers", "Tab" });
        ASSERT_TRUE(pollWhilePumping([&] {
            next = juce::Component::getCurrentlyFocusedComponent();
            return next != nullptr && next != before;
        }));
        ASSERT_TRUE(ScreenReaderFocusOrder::reaches(*next) && next->getAccessibilityHandler() != nullptr)
            << "Tab gave the focus to " << typeid(*next).name() << " \"" << next->getName() << "\", which screen readers do not find";
        const auto nextName = bridge->tree().name(bridge->tree().objectOf(*next->getAccessibilityHandler()));
        EXPECT_FALSE(nextName.isEmpty()) << typeid(*next).name();
        EXPECT_FALSE(c.ask("wait_event", { { "type", "object:state-changed:focused" }, { "name", nextName }, { "ms", 20000 } })["event"]
                         .isVoid())
            << nextName << " (" << typeid(*next).name() << ") " << juce::JSON::toString(c.ask("events"));
    }

    // A renamed device: its tile's name changes, and the client hears it.
    const auto microphoneUid = s.app.uidOf("QUILLO-7");
    ASSERT_NE(microphoneUid, BaseSessionInfo::noDevice);
    // (The list of every device comes back through the sidebar's footer, as a user goes back.)
    auto& sidebar = *s.app.content().sidebar;
    ASSERT_NE(sidebar.footer, nullptr);
    s.app.click(*sidebar.footer);
    auto* microphoneTile = s.app.tileOf(microphoneUid);
    ASSERT_TRUE(pollWhilePumping([&] { return (microphoneTile = s.app.tileOf(microphoneUid)) != nullptr && microphoneTile->isShowing(); }))
        << s.app.screenshot("screen-reader-list").getFullPathName();
    const int microphoneObject = c.find(frame, {}, microphoneTile->getDescription());
    ASSERT_NE(microphoneObject, 0) << microphoneTile->getDescription() << " " << microphoneTile->isShowing() << " "
                                   << juce::JSON::toString(c.ask("all", { { "h", frame } }));
    // And the console, whose tile is drawn by itself.
    auto* consoleTile = s.app.tileOf(consoleUid);
    ASSERT_NE(consoleTile, nullptr);
    ASSERT_NE(c.find(frame, {}, consoleTile->getDescription()), 0) << consoleTile->getDescription();
    for (auto& entry : s.app.engine().session->devices)
    {
        if (entry.info.uid == microphoneUid)
            entry.info.name.set("Podcast Mic");
        if (entry.info.uid == consoleUid)
            entry.info.name.set("Studio Desk");
    }
    ASSERT_TRUE(pollWhilePumping([&] { return microphoneTile->getDescription().startsWith("Podcast Mic"); }))
        << microphoneTile->getDescription();
    EXPECT_FALSE(c.ask("wait_event", { { "type", "object:property-change:accessible-name" },
                                       { "name", microphoneTile->getDescription() }, { "ms", 20000 } })["event"]
                     .isVoid())
        << juce::JSON::toString(c.ask("events"));
    ASSERT_TRUE(consoleTile->getDescription().startsWith("Studio Desk")) << consoleTile->getDescription();
    EXPECT_FALSE(c.ask("wait_event", { { "type", "object:property-change:accessible-name" },
                                       { "name", consoleTile->getDescription() }, { "ms", 20000 } })["event"]
                     .isVoid())
        << juce::JSON::toString(c.ask("events"));

    // The microphone's "Advanced", a switch that shows what the microphone holds: pressed through
    // the client it makes the click's one write and reads checked once the page has it; pressed
    // again it asks first, and the question, answered "Cancel" through the client, is gone with
    // its objects (a call on one answers the bus's error) and writes nothing.
    ASSERT_TRUE(s.app.makeCurrent("QUILLO-7"));
    auto* page = s.app.shownPage<CaskoUsbSettings>();
    ASSERT_NE(page, nullptr) << "the host shows no audio setup button";
    auto& overlay = *s.app.content().audioSetupOverlay;
    s.app.click(*page->button);
    ASSERT_TRUE(pollWhilePumping([&] { return overlay.isShowing(); }))
        << "\"Audio Setup\" opened nothing; the screen is in " << s.app.screenshot("screen-reader-setup").getFullPathName();
    auto& simple = *overlay.page->depthSparklePunchPanel;
    ASSERT_TRUE(pollWhilePumping([&] { return simple.advancedButton.isShowing(); }));
    pumpMessages(300);
    const int advancedSwitch = c.find(frame, "check box", "Advanced", true);
    ASSERT_NE(advancedSwitch, 0) << juce::JSON::toString(c.ask("all", { { "h", frame } }));
    EXPECT_FALSE(clientSaysState(c, advancedSwitch, "checked"));
    auto from = microphone.commands(3).size();
    c.ask("events");
    EXPECT_TRUE((bool) c.ask("action", { { "h", advancedSwitch }, { "name", "click" } })["done"]);
    EXPECT_TRUE(pollWhilePumping([&] { return ! microphoneWritesSince(microphone, from).empty(); }));
    pumpMessages(400);
    EXPECT_EQ(microphoneWritesSince(microphone, from), std::vector<std::string> { "11:=1" });
    EXPECT_FALSE(c.ask("wait_event", { { "type", "object:state-changed:checked" }, { "name", "Advanced" }, { "ms", 20000 } })["event"]
                     .isVoid())
        << juce::JSON::toString(c.ask("events"));
    EXPECT_TRUE(clientSaysState(c, advancedSwitch, "checked"));

    from = microphone.commands(3).size();
    EXPECT_TRUE((bool) c.ask("action", { { "h", advancedSwitch }, { "name", "click" } })["done"]);
    ASSERT_TRUE(pollWhilePumping([&] { return simple.confirmationShowing.get(); }))
        << "no question; the screen is in " << s.app.screenshot("screen-reader-question").getFullPathName();
    int cancel = 0;
    ASSERT_TRUE(pollWhilePumping([&] { return (cancel = c.find(app, "push button", "Cancel", true)) != 0; }))
        << juce::JSON::toString(c.ask("all", { { "h", app } }));
    const auto cancelPath = c.ask("get", { { "h", cancel } })["path"].toString();
    EXPECT_TRUE((bool) c.ask("action", { { "h", cancel }, { "name", "click" } })["done"]);
    ASSERT_TRUE(pollWhilePumping([&] { return ! simple.confirmationShowing.get(); }));
    EXPECT_TRUE(c.ask("defunct", { { "h", cancel } }).hasProperty("error"));
    EXPECT_TRUE(answersUnknownObject(desktop, *bridge, cancelPath)) << cancelPath;
    EXPECT_EQ(c.find(app, "push button", "Cancel"), 0);
    pumpMessages(400);
    EXPECT_EQ(microphoneWritesSince(microphone, from), std::vector<std::string> {});
    EXPECT_TRUE(clientSaysState(c, advancedSwitch, "checked"));
}

// What the handlers of our own controls give: a checked state for the bypass's round switch that
// follows the console, and a press for the console's tile; the console's automatic brightness,
// a JUCE button whose page sets its state, read checked as the console holds it and pressed as
// its click. Before that, the application starts while the desktop's switches are both off:
// nothing is registered until the screen reader's is turned on.
TEST(ProcessingThroughScreenReader, TheBypassFollowsTheConsoleAndTheTileIsPressedFromTheClient)
{
    if (! runOnOwnDisplay(true))
        return;
    AtspiDesktop desktop({ false, false });
    ASSERT_TRUE(desktop.isReady()) << desktop.problem();
    ProcessingOnScreen s;
    std::shared_ptr<platform::AtspiBridge> bridge;
    withAtspiBridge(s, desktop, bridge);
    ASSERT_TRUE(s.openStrip(1));
    {
        AtspiClient c(desktop);
        ASSERT_TRUE(c.isReady());
        pumpMessages(300);
        EXPECT_FALSE(bridge->exporting());
        EXPECT_TRUE(bridge->busName().isEmpty());
        EXPECT_EQ(bridge->tree().known().size(), 1u) << "objects were numbered with no screen reader";
        EXPECT_EQ(c.application("Tessiv"), 0) << juce::JSON::toString(c.ask("apps"));
    }
    ASSERT_TRUE(desktop.setSwitches({ false, true }));
    ASSERT_TRUE(pumpUntil([&] { return bridge->embedded(); }));
    AtspiClient c(desktop);
    ASSERT_TRUE(c.isReady());
    const int frame = c.find(c.application("Tessiv"), "frame", "Tessiv");
    ASSERT_NE(frame, 0);
    auto& bypass = *s.tab().bypassButton;
    ASSERT_TRUE(pollWhilePumping([&] { return bypass.toggle.isShowing(); }));
    const int bypassObject = c.find(frame, {}, "Bypass Processing", true);
    ASSERT_NE(bypassObject, 0);
    EXPECT_FALSE(clientSaysState(c, bypassObject, "checked"));
    s.channel(1).setProperty("channelBypassProcessing", true, nullptr); // the console's own change
    EXPECT_TRUE(pumpUntil([&] { return clientSaysState(c, bypassObject, "checked"); }));
    s.channel(1).setProperty("channelBypassProcessing", false, nullptr);
    EXPECT_TRUE(pumpUntil([&] { return ! clientSaysState(c, bypassObject, "checked"); }));

    auto* tile = s.app.tileOf(s.app.uidOf("BRAVIX-P"));
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(ownsAHandler(*tile)) << "the console's tile (BravixDevice) offers no press";
    const int tileObject = c.find(frame, {}, tile->getDescription());
    ASSERT_NE(tileObject, 0);
    EXPECT_GT(c.ask("get", { { "h", tileObject } })["actions"].size(), 0);

    // Closed, and home through the title bar's back button, as a user goes; then "Device
    // Configuration" and its "Display" tab.
    s.app.click(*s.dialog->bravixContent->closeButton);
    ASSERT_TRUE(pollWhilePumping([&] { return ! s.dialog->isShowing(); }));
    auto* bar = dynamic_cast<TessivLookAndFeelWithTitlebar::CustomPanel*>(s.app.window().getMaximiseButton());
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(pollWhilePumping([&] { return bar->backButton->isShowing(); }));
    s.app.click(*bar->backButton);
    DeviceConfigPanel* screen = nullptr;
    ASSERT_NO_FATAL_FAILURE(openDeviceConfigurationFromHome(s.app, screen));
    s.app.click(*screen->tabs[1]);
    auto& automatic = *screen->brightnessPage->autoSwitch;
    ASSERT_TRUE(pollWhilePumping([&] { return automatic.isShowing(); }))
        << "no Display page; the screen is in " << s.app.screenshot("screen-reader-display").getFullPathName();
    const int automaticObject = c.find(frame, "check box", "Automatic brightness", true);
    ASSERT_NE(automaticObject, 0) << juce::JSON::toString(c.ask("all", { { "h", frame } }));
    auto gui = s.console->state.getChildWithName("GUI");
    const bool was = (bool) gui["autoBrightness"];
    EXPECT_EQ(clientSaysState(c, automaticObject, "checked"), was);
    ASSERT_TRUE(s.app.consoleSettled(*s.console));
    const auto automaticWrites = s.console->writesReceived("autoBrightness").size();
    EXPECT_TRUE((bool) c.ask("action", { { "h", automaticObject }, { "name", "toggle" } })["done"]);
    EXPECT_TRUE(pollWhilePumping([&] { return (bool) gui["autoBrightness"] != was; }));
    ASSERT_TRUE(s.app.consoleSettled(*s.console));
    EXPECT_EQ(s.console->writesReceived("autoBrightness").size(), automaticWrites + 1);
    EXPECT_TRUE(pumpUntil([&] { return clientSaysState(c, automaticObject, "checked") != was; }));
    // The console's own change, heard as the state's change.
    ASSERT_TRUE((bool) c.ask("listen", { { "events", screenReaderEvents({ "object:state-changed:checked" }) } })["done"]);
    c.ask("events");
    gui.setProperty("autoBrightness", was, nullptr);
    EXPECT_FALSE(c.ask("wait_event", { { "type", "object:state-changed:checked" }, { "name", "Automatic brightness" }, { "ms", 20000 } })["event"]
                     .isVoid())
        << juce::JSON::toString(c.ask("events"));
    EXPECT_EQ(clientSaysState(c, automaticObject, "checked"), was);
}
