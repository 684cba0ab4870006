// The whole application as a user meets it, for tests that click through its window on a display
// of their own (runOnOwnDisplay(true): openbox, and xdotool's clicks): the real application
// object and main window on the fakes of EngineMachine, with simulated devices plugged into its
// HID backend; a device made current with a click on its tile, as a user chooses it, and the
// screen centre of anything a page shows.
//
//     if (! runOnOwnDisplay(true))
//         return;
//     AppOnScreen app;
//     auto& device = app.plug<SimulatedUsbMicrophone>({ QuorVendorId, 35, "QUILLO-1", "quillo-1", 99 });
//     ASSERT_TRUE(app.start());
//     ASSERT_TRUE(app.makeCurrent("QUILLO-1"));
//     app.click(someChildOf(*app.host().quilloSettings));
//     EXPECT_TRUE(pollWhilePumping([&] { return device.setting(...) == ...; }));
//
// A device whose firmware is older than the latest in the application's version list is held back for
// an update (no session entry, no page): the example's firmware 99.0.0 is newer than any.
// Only programs that link the application include it.
#pragma once

#include "app/MainComponent.h"
#include "app/MainWindow.h"
#include "app/TessivApplication.h"
#include "app/TessivEngine.h"
#include "console/EngineViews.h"
#include "session/TessivSession.h"
#include "ui/console/ShowControl.h"
#include "ui/recordings/RightPanel.h"
#include "ui/shell/DeviceListPanel.h"
#include "ui/shell/SettingsPage.h"
#include "ui/shell/SidebarPanel.h"
#include "ui/shell/SkarnCCDevice.h"

#include "support/AudioFixtures.h"
#include "support/EngineMachine.h"
#include "support/MessageLoop.h"
#include "support/PixelProbe.h"
#include "support/SimulatedConsole.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace tessiv::test {


// The mouse events JUCE has handed to the application's components, as a listener on every
// component sees them (after the component's own handler): a test that moves the mouse with
// xdotool knows from it when the window has taken the move.
class SeenMouseEvents : private juce::MouseListener
{
public:
    SeenMouseEvents() { juce::Desktop::getInstance().addGlobalMouseListener(this); }
    ~SeenMouseEvents() override { juce::Desktop::getInstance().removeGlobalMouseListener(this); }
    SeenMouseEvents(const SeenMouseEvents&) = delete;
    SeenMouseEvents& operator=(const SeenMouseEvents&) = delete;

    // How many events have come, and where on screen the last one was.
    int count = 0;
    juce::Point<int> last;
    bool buttonDown = false;

private:
    void seen(const juce::MouseEvent& e)
    {
        ++count;
        last = e.getScreenPosition();
    }
    void mouseMove(const juce::MouseEvent& e) override { seen(e); }
    void mouseDrag(const juce::MouseEvent& e) override { seen(e); }
    void mouseDown(const juce::MouseEvent& e) override
    {
        seen(e);
        buttonDown = true;
    }
    void mouseUp(const juce::MouseEvent& e) override
    {
        seen(e);
        buttonDown = false;
    }
};

// Presses at `from`, moves to `to` in steps with the message loop running between them, and
// releases there, as a user drags with the mouse. Each step waits until the window has taken it
// (a move there, the press, the release), or for at most the time a user's hand takes over it
// (100 ms a move, 150 ms the press and the release) where JUCE reports none: a step onto the
// pixel the pointer is already on, or onto none of the application's windows.
inline void dragWithMouse(XWindows& x, juce::Point<int> from, juce::Point<int> to)
{
    SeenMouseEvents events;
    const auto move = [&](juce::Point<int> p) {
        const auto before = events.count;
        x.run({ x.xdotool, "mousemove", juce::String(p.x), juce::String(p.y) });
        pumpUntil([&] { return events.count > before && events.last == p; }, 100);
    };
    move(from);
    x.run({ x.xdotool, "mousedown", "1" });
    pumpUntil([&] { return events.buttonDown; }, 150);
    for (int step = 1; step <= 8; ++step)
        move(from + (to - from) * step / 8);
    move(to + juce::Point<int>(1, 1));
    move(to);
    deliverPosted();
    x.run({ x.xdotool, "mouseup", "1" });
    pumpUntil([&] { return ! events.buttonDown; }, 150);
    deliverPosted();
}

class AppOnScreen : public EngineMachine
{
public:
    using UID = BaseSessionInfo::UID;

    AppOnScreen() = default;
    ~AppOnScreen() { stop(); }
    AppOnScreen(const AppOnScreen&) = delete;
    AppOnScreen& operator=(const AppOnScreen&) = delete;

    // Plugs a simulated device (SimulatedUsbMicrophone, SimulatedWirelessDevice,
    // SimulatedConsole, ...) into the machine's HID backend, before or after the start; it stays
    // plugged in until the application has shut down. Its USB audio side comes with it: an
    // input device of its vendor, product and serial number, each input at 0 dB.
    template <class Device>
    Device& plug(typename Device::Identity identity)
    {
        sessionAudio.AddInputDevice({ .vendorId = identity.vendorId,
                                      .productId = identity.productId,
                                      .serialNumber = identity.serialNumber,
                                      .volumes = { { 0, 0.0f }, { 1, 0.0f }, { 2, 0.0f } } });
        auto device = std::make_shared<Device>(*hid, std::move(identity));
        plugged.push_back(device);
        return *device;
    }

    // Starts the application and waits for its main window on the X server; false, after a test
    // failure, when it does not come up.
    bool start()
    {
        auto platform = appPlatform(settingsFolder.get());
        if (adjustPlatform)
            adjustPlatform(platform);
        app = std::make_unique<TessivApplication>(std::move(platform));
        app->initialise({});
        if (app->startupError.has_value())
        {
            ADD_FAILURE() << "start-up failed: " << app->startupError->title << ": " << app->startupError->message;
            return false;
        }
        auto* mainWindow = app->getMainWindow();
        if (mainWindow == nullptr || dynamic_cast<MainComponent*>(mainWindow->getContentComponent()) == nullptr)
        {
            ADD_FAILURE() << "no main window";
            return false;
        }
        if (! x.xdotool.isNotEmpty() || ! x.xwininfo.isNotEmpty())
        {
            ADD_FAILURE() << "xdotool and x11-utils (scripts/packages.txt)";
            return false;
        }
        if (! pollWhilePumping([this] { return x.mapped(window()); }))
        {
            ADD_FAILURE() << "the main window was not mapped";
            return false;
        }
        return true;
    }

    // Shuts the application down (the destructor does it too).
    void stop()
    {
        if (app == nullptr)
            return;
        app->shutdown();
        app.reset();
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }

    TessivApplication& application() { return *app; }
    MainWindow& window() { return *app->getMainWindow(); }
    MainComponent& content() { return *dynamic_cast<MainComponent*>(window().getContentComponent()); }
    TessivEngine& engine() { return *app->getEngine(); }
    // The settings host, which shows the current device's page.
    SettingsPage& host() { return content().rightPanel->getSettingsPage(); }

    // True once the session's console link has sent everything it queued (the application's
    // defaults for what a console's state leaves out go first, so a page's first write waits
    // behind them) and the window no longer covers the page with "SYNCHRONIZING DEVICE" (a
    // click there lands on that overlay, as a user's would); false, after `maxMs`, when not.
    bool consoleLinkDrained(int maxMs = 60000)
    {
        auto& client = *engine().session->syncClient;
        return pollWhilePumping([&] {
            const auto current = client.getCurrentConnection();
            return current.has_value() && ! client.getConnections()[*current]->hasUnsentOutput()
                   && ! content().syncingOverlay->isVisible();
        }, maxMs);
    }

    // True once `console` has heard everything the pages write by their own rules when they are
    // built (a preset's levels, a linked level): no write for 300 ms of pumping and nothing
    // queued. On a loaded machine those writes may come well after the link first drained.
    bool consoleSettled(const SimulatedConsole& console)
    {
        return pollWhilePumping([&] {
            const auto before = console.writesReceived().size();
            pumpMessages(300);
            return console.writesReceived().size() == before && consoleLinkDrained(100);
        });
    }

    // Moves the session's clock on a second at a time, the message loop running between steps
    // long enough for the session's 500 ms timers to see most of them, until `done` holds; false
    // when it does not within `limitMs` of the session's clock. For waits the session measures
    // in seconds (a transmitter's storage that never mounts), which a test does not sit through.
    bool advanceSessionClockUntil(const std::function<bool()>& done, int limitMs = 120000)
    {
        for (int moved = 0; moved < limitMs; moved += 1000)
        {
            if (done())
                return true;
            sessionClock.advance(1000);
            pumpMessages(200);
        }
        return done();
    }

    // Pumps the message loop until `done` holds, the devices' clock moving on 100 ms at each look,
    // as it would with the time the loop takes; false when it does not within `maxMs`. The models
    // measure on that clock what they measure without waiting (a relayed transmitter's reads held
    // off after one failed), and its waits alone move it: a test that waits for what comes after
    // such a hold-off moves it on.
    bool pumpUntilWithDeviceTime(const std::function<bool()>& done, int maxMs = 20000)
    {
        return pumpUntil([&] {
            if (done())
                return true;
            deviceClock.advance(100);
            return false;
        }, maxMs);
    }

    // The page of class `Page` that the settings host shows; null while it shows none.
    template <class Page>
    Page* shownPage()
    {
        return showingWithin<Page>(host());
    }

    // The session's key of the present device with the serial number `serial`; the no-device
    // UID while the session holds none.
    UID uidOf(const std::string& serial)
    {
        for (auto& entry : engine().session->devices)
            if (entry.info.connected.get() && entry.info.serialNumber == juce::String(serial))
                return entry.info.uid;
        return BaseSessionInfo::noDevice;
    }

    // The tile of `uid` in the window's device list: its own, or the row a charge case's tile
    // holds it in (a device docked in the case has no tile of its own); null while there is none.
    DeviceComponent* tileOf(UID uid)
    {
        for (auto* tile : content().sidebar->deviceList->GetTiles())
        {
            if (tile->uid == uid)
                return tile;
            if (auto* chargeCase = dynamic_cast<SkarnCCDevice*>(tile))
                for (auto& docked : chargeCase->subTiles)
                    if (docked != nullptr && docked->uid == uid)
                        return docked.get();
        }
        return nullptr;
    }

    // What the session and the device list hold, for a failure's message.
    juce::String presentDevices()
    {
        juce::StringArray entries, tiles;
        for (auto& entry : engine().session->devices)
            if (entry.info.uid != BaseSessionInfo::noDevice)
                entries.add(juce::String(entry.info.uid.type) + ":" + entry.info.serialNumber
                            + (entry.info.connected.get() ? "" : " (not connected)"));
        for (auto* tile : content().sidebar->deviceList->GetTiles())
            tiles.add(juce::String(tile->uid.type) + ":" + juce::String(tile->uid.id));
        return "session entries (type:serial) " + entries.joinIntoString(", ") + "; tiles (type:id) "
               + tiles.joinIntoString(", ");
    }

    // Chooses the device with the serial number `serial` as a user does: waits for its tile,
    // clicks it with xdotool and waits until it is the current device and the settings host
    // shows it. False, after a test failure, when any step does not come.
    bool makeCurrent(const std::string& serial)
    {
        const auto uid = clickTileOf(serial);
        if (uid == BaseSessionInfo::noDevice)
            return false;
        if (! pollWhilePumping([&] { return host().target.get() == uid && host().isShowing(); }))
        {
            ADD_FAILURE() << "the click on the tile of " << serial << " made it current but the settings host does not "
                          << "show it: the host's target " << (host().target.get() == uid) << ", the host showing "
                          << host().isShowing() << "; the screen is in " << screenshot("not-shown").getFullPathName();
            return false;
        }
        return true;
    }

    // Clicks the tile of the device with the serial number `serial` as a user does (a device in a
    // charge case: its row in the case's tile) and waits until it is the current device, whatever
    // the window then shows (a transmitter's tile opens its recordings, not a settings page). Its
    // UID; the no-device UID, after a test failure, when a step does not come.
    UID clickTileOf(const std::string& serial)
    {
        UID uid;
        if (! pumpUntil([&] { return (uid = uidOf(serial)) != BaseSessionInfo::noDevice && tileOf(uid) != nullptr; }, 20000))
        {
            ADD_FAILURE() << serial << " got no session entry or no tile; " << presentDevices();
            return BaseSessionInfo::noDevice;
        }
        // Another device chosen: back to the whole list through the footer, as a user goes.
        auto& sidebar = *content().sidebar;
        if (engine().currentDevice.get() != uid && engine().currentDevice.get() != BaseSessionInfo::noDevice
            && sidebar.footer != nullptr && sidebar.footer->isShowing())
        {
            x.click(*sidebar.footer);
            pollWhilePumping([&] { return engine().currentDevice.get() == BaseSessionInfo::noDevice; });
        }
        if (! x.settled(window()) || ! pumpUntil([&] { return tileOf(uid) != nullptr && tileOf(uid)->isShowing(); }))
        {
            ADD_FAILURE() << "the tile of " << serial << " is not on screen";
            return BaseSessionInfo::noDevice;
        }
        // A long list: its tile scrolled into view.
        if (auto* viewed = sidebar.viewport.getViewedComponent(); viewed != nullptr && viewed->isParentOf(tileOf(uid)))
        {
            const auto area = viewed->getLocalArea(tileOf(uid), tileOf(uid)->getLocalBounds());
            if (! sidebar.viewport.getViewArea().contains(area))
                sidebar.viewport.setViewPosition(0, area.getY());
            pumpMessages(50);
        }
        x.click(*tileOf(uid));
        if (! pollWhilePumping([&] { return engine().currentDevice.get() == uid; }))
        {
            ADD_FAILURE() << "the click on the tile of " << serial << " did not make it current; the screen is in "
                          << screenshot("not-current").getFullPathName();
            return BaseSessionInfo::noDevice;
        }
        return uid;
    }

    // Where on screen a click reaches `c`: the centre of what the window shows of it. A child of
    // the host's scrolling page content is first scrolled into view. Fails the test when
    // nothing of it is on screen.
    juce::Point<int> screenCentreOf(juce::Component& c)
    {
        auto& page = host();
        if (page.pageContent.isParentOf(&c) && page.pageViewport.isShowing())
        {
            const auto inContent = page.pageContent.getLocalArea(&c, c.getLocalBounds());
            const auto view = page.pageViewport.getViewArea();
            if (! view.contains(inContent))
                page.pageViewport.setViewPosition(view.getX(), std::max(0, inContent.getY() - 8));
            pumpMessages(50);
        }
        // The window it sits in: the main window, or one of its own (a show's window) that
        // the window manager may have put partly beside the main window.
        auto shown = c.getScreenBounds().getIntersection(c.getTopLevelComponent()->getScreenBounds());
        for (auto* parent = c.getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
            if (dynamic_cast<juce::Viewport*>(parent) != nullptr)
                shown = shown.getIntersection(parent->getScreenBounds());
        if (! c.isShowing() || shown.isEmpty())
        {
            ADD_FAILURE() << c.getName() << " (" << typeid(c).name() << ") is not on screen";
            return {};
        }
        return shown.getCentre();
    }

    // The whole screen as the X server shows it, as snapshots/<test>-<name>.png beside the test
    // program (FailureSnapshots::fileFor).
    juce::File screenshot(const juce::String& name)
    {
        const auto file = FailureSnapshots::fileFor(name);
        file.getParentDirectory().createDirectory();
        x.run({ x.import, "-window", "root", file.getFullPathName() });
        return file;
    }

    // Whether a click at the centre of what its window shows of `c` reaches `c`, a child of it, or
    // the component it lets its clicks through to: false while another component lies over it (a
    // page shown over an entry page's tiles, which JUCE still calls showing).
    bool reachable(juce::Component& c)
    {
        if (! c.isShowing())
            return false;
        auto* top = c.getTopLevelComponent();
        const auto shown = c.getScreenBounds().getIntersection(top->getScreenBounds());
        if (shown.isEmpty())
            return false;
        auto* hit = top->getComponentAt(top->getLocalPoint(nullptr, shown.getCentre()));
        return hit != nullptr && (hit == &c || c.isParentOf(hit) || hit->isParentOf(&c));
    }

    // A left click, through the X server, at the centre of what the window shows of `c`.
    void click(juce::Component& c) { x.clickAt(screenCentreOf(c)); }

    XWindows x;
    TemporaryFolder settingsFolder;
    // Changes what the application is handed before start() builds it (a test that needs the
    // network, say), after the machine's fakes are set.
    std::function<void(AppPlatform&)> adjustPlatform;

private:
    template <class Page>
    static Page* showingWithin(juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* page = dynamic_cast<Page*>(child); page != nullptr && page->isShowing())
                return page;
            if (auto* page = showingWithin<Page>(*child))
                return page;
        }
        return nullptr;
    }

    // Declared before the application so that they go after it.
    std::vector<std::shared_ptr<void>> plugged;
    std::unique_ptr<TessivApplication> app;
};

// An audio console as it stands before the application connects: the bridged-console fixture
// with every property the application's console views read (so that connecting writes few
// defaults to it) and its physical buttons enabled.
inline juce::ValueTree bridgedConsoleAtRest()
{
    auto root = SimulatedConsole::readState(
        juce::File(TESSIV_TEST_SOURCE_DIR).getChildFile("fixtures/console/bridged-console.xml"));
    {
        SyncMultiClient scratch;
        scratch.tree = root;
        ConsoleViews views(scratch);
        ShowControl showControl(scratch);
    }
    root.getOrCreateChildWithName("SYSTEM", nullptr).setProperty("disableAllPhysicalButtons", false, nullptr);
    return root;
}

} // namespace tessiv::test
