// The network an application or engine under test looks for video consoles on: the loopback
// interface alone, queries sent only to 127.0.0.1, on the port of a discovery responder there
// (silent until a test gives it a reply), so that no test broadcasts on the machine's networks.
#pragma once

#include "app/AppPlatform.h"
#include "platform/NetworkInterfaces.h"
#include "support/SimulatedConsoleDiscovery.h"

#include <memory>

namespace tessiv::test {

struct LoopbackConsoleNetwork
{
    SimulatedConsoleDiscovery responder { "127.0.0.1" };
    std::shared_ptr<platform::FakeNetworkInterfaces> interfaces = std::make_shared<platform::FakeNetworkInterfaces>();

    LoopbackConsoleNetwork()
    {
        responder.setMode(SimulatedConsoleDiscovery::Mode::silent);
        interfaces->interfaces = { loopbackInterface() };
    }

    // Answers every query as a console named `name` would.
    void answerAs(const std::string& name, const std::string& serial, const std::string& version = "1.2.0.900")
    {
        responder.setReply(SimulatedConsoleDiscovery::reply(name, serial, version));
        responder.setMode(SimulatedConsoleDiscovery::Mode::answer);
    }

    void applyTo(AppPlatform& p) const
    {
        p.networkInterfaces = interfaces;
        p.consoleDiscoveryTargets = { "127.0.0.1" };
        p.consoleDiscoveryPort = responder.port();
    }
};

} // namespace tessiv::test
