// The real main window as a screen reader reads and works it: at-spi2-core's bus launcher and
// registry on a session bus of the test's own, pyatspi (what Orca is built on) as the client, the
// simulated large console chosen from its tile, its channel processing reached as a user reaches
// it (ProcessingOnScreen), and a microphone beside it. What the client does reaches the console
// once; what the console and the window change, the client hears.
#include "platform/AtspiBridge.h"
#include "ui/console/channel_config/ProcessingOnScreen.h"
#include "ui/console/channel_config/ConfigRotarySlider.h"
#include "ui/console/channel_config/ProcessingBasicControls.h"

#include "support/AtspiDesktop.h"
#include "support/OwnDisplay.h"
#include "support/SimulatedUsbMicrophone.h"

#include <gtest/gtest.h>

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

// The application with the AT-SPI bridge on the desktop's bus.
void withAtspiBridge(ProcessingOnScreen& s, AtspiDesktop& desktop, std::shared_ptr<platform::AtspiBridge>& bridge)
{
    s.app.adjustPlatform = [&](AppPlatform& p) {
        platform::AtspiBridge::Options o;
        o.sessionBus = desktop.sessionBus();
        o.applicationName = "Tessiv";
        o.warn = [](const juce::String& line) { ADD_FAILURE() << line; };
        bridge = std::make_shared<platform::AtspiBridge>(std::move(o));
        p.accessibility = bridge;
    };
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
    withAtspiBridge(s, desktop, bridge);
    auto& microphone = s.app.plug<SimulatedUsbMicrophone>({ QuorVendorId, 74, "QUILLO-7", "quillo-7", 99 });
    (void) microphone;
    ASSERT_TRUE(s.openStrip(1));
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
                                                            "object:children-changed", "focus:" }) } })["done"]);
    const auto advancedWrites = s.console->writesReceived("channelAdvancedProcessing").size();
    const int advanced = c.find(frame, "push button", "Advanced Processing Toggle: Basic Processing Mode Active", true);
    ASSERT_NE(advanced, 0) << juce::JSON::toString(c.ask("all", { { "h", frame } }));
    EXPECT_TRUE((bool) c.ask("action", { { "h", advanced }, { "name", "click" } })["done"]);
    EXPECT_TRUE(pollWhilePumping([&] { return (bool) s.channel(1)["channelAdvancedProcessing"]; }));
    ASSERT_TRUE(s.app.consoleSettled(*s.console));
    EXPECT_EQ(s.console->writesReceived("channelAdvancedProcessing").size(), advancedWrites + 1);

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

    // Tab moves the focus, and the client hears which control has it (Tab passes over a control
    // hidden from screen readers, which takes the keyboard focus but no accessible one).
    s.app.x.run({ s.app.x.xdotool, "windowactivate", "--sync", XWindows::idOf(s.app.window()) });
    tab.advancedToggle->grabKeyboardFocus();
    c.ask("events");
    juce::Component* next = tab.advancedToggle.get();
    for (int presses = 0; presses < 12; ++presses)
    {
        auto* before = next;
        s.app.x.run({ s.app.x.xdotool, "key", "--clearmodifiers", "Tab" });
        ASSERT_TRUE(pollWhilePumping([&] {
            next = juce::Component::getCurrentlyFocusedComponent();
            return next != nullptr && next != before;
        }));
        if (next->isAccessible() && next->getAccessibilityHandler() != nullptr)
            break;
    }
    ASSERT_TRUE(next->isAccessible() && next->getAccessibilityHandler() != nullptr);
    const auto nextName = bridge->tree().name(bridge->tree().objectOf(*next->getAccessibilityHandler()));
    EXPECT_FALSE(nextName.isEmpty()) << typeid(*next).name();
    EXPECT_FALSE(c.ask("wait_event", { { "type", "object:state-changed:focused" }, { "name", nextName }, { "ms", 20000 } })["event"]
                     .isVoid())
        << nextName << " (" << typeid(*next).name() << ") " << juce::JSON::toString(c.ask("events"));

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
    for (auto& entry : s.app.engine().session->devices)
        if (entry.info.uid == microphoneUid)
            entry.info.name.set("Podcast Mic");
    ASSERT_TRUE(pollWhilePumping([&] { return microphoneTile->getDescription().startsWith("Podcast Mic"); }))
        << microphoneTile->getDescription();
    EXPECT_FALSE(c.ask("wait_event", { { "type", "object:property-change:accessible-name" },
                                       { "name", microphoneTile->getDescription() }, { "ms", 20000 } })["event"]
                     .isVoid())
        << juce::JSON::toString(c.ask("events"));
}

// What the handlers of our own controls give: a checked state for the bypass's round switch that
// follows the console, and a press for the console's tile.
TEST(ProcessingThroughScreenReader, TheBypassFollowsTheConsoleAndTheTileIsPressedFromTheClient)
{
    if (! runOnOwnDisplay(true))
        return;
    AtspiDesktop desktop({ false, true });
    ASSERT_TRUE(desktop.isReady()) << desktop.problem();
    ProcessingOnScreen s;
    std::shared_ptr<platform::AtspiBridge> bridge;
    withAtspiBridge(s, desktop, bridge);
    ASSERT_TRUE(s.openStrip(1));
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
}
