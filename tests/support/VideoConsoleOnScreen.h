// The application on screen finding a simulated video console on the loopback: the discovery the
// loopback network answers, the console's OSC port, and whatever else a test adds to the
// engine's options; the console's entry page and scene builder reached as a user reaches them.
#pragma once

#include "app/LoopbackConsoleNetwork.h"
#include "ui/videoconsole/CambrelSceneBuilderWindow.h"
#include "ui/videoconsole/CambrelSettings.h"

#include "support/AppOnScreen.h"
#include "support/SimulatedVideoConsole.h"

#include <functional>
#include <string>

namespace tessiv::test {

// Set before `app.start()`.
inline void findVideoConsoleOnLoopback(AppOnScreen& app, LoopbackConsoleNetwork& network, int oscPort,
                                       std::function<void(TessivEngineOptions&)> more = {})
{
    app.adjustPlatform = [&network, oscPort, more = std::move(more)](AppPlatform& p) {
        network.applyTo(p);
        p.adjustEngine = [machine = p.adjustEngine, oscPort, more](TessivEngineOptions& o) {
            const auto discovery = o.session.discovery;
            machine(o);
            o.session.discovery = discovery;
            o.session.startDiscovery = true;
            o.session.cambrelOsc.port = oscPort;
            if (more)
                more(o);
        };
    };
}

// Whether the console received `address` with the first argument `text`.
inline bool consoleHeard(const SimulatedVideoConsole& console, const std::string& address, const std::string& text)
{
    for (const auto& m : console.received())
        if (m.address == address && ! m.args.empty() && m.args[0] == text)
            return true;
    return false;
}

// After `app.start()`: clicks the tile of the console `serial`, waits until the application has
// connected to it and shows its entry page, and moves the main window to a settled place. Null,
// after a test failure with a screenshot, when a step does not come.
inline CambrelSettings* showConsolePage(AppOnScreen& app, const std::string& serial)
{
    if (! app.makeCurrent(serial))
        return nullptr;
    if (! pollWhilePumping([&] { return ! app.content().syncingOverlay->isVisible(); }))
    {
        ADD_FAILURE() << "the console did not connect; " << app.screenshot("not-connected").getFullPathName();
        return nullptr;
    }
    auto* page = app.shownPage<CambrelSettings>();
    if (page == nullptr)
    {
        ADD_FAILURE() << "no entry page; " << app.screenshot("no-entry-page").getFullPathName();
        return nullptr;
    }
    app.window().setTopLeftPosition(0, 60);
    if (! pollWhilePumping([&] { return app.x.settled(app.window()); }))
    {
        ADD_FAILURE() << "the main window did not settle";
        return nullptr;
    }
    return page;
}

// Opens the scene builder with a click on the entry page's tile; null, after a test failure,
// when its window does not come and settle.
inline CambrelSceneBuilderWindow* openSceneBuilder(AppOnScreen& app, CambrelSettings& page)
{
    auto& window = *page.sceneBuilderWindow;
    app.click(*page.sceneBuilderTile);
    if (! pollWhilePumping([&] { return window.isOnDesktop() && app.x.mapped(window); })
        || ! pollWhilePumping([&] { return app.x.settled(window); }))
    {
        ADD_FAILURE() << "the scene builder window did not come; " << app.screenshot("no-window").getFullPathName();
        return nullptr;
    }
    return &window;
}

} // namespace tessiv::test
