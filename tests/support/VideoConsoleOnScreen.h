// The application on screen finding a simulated video console on the loopback: the discovery the
// loopback network answers, the console's OSC port, and whatever else a test adds to the
// engine's options.
#pragma once

#include "app/LoopbackConsoleNetwork.h"

#include "support/AppOnScreen.h"

#include <functional>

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

} // namespace tessiv::test
