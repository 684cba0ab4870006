// A simulated video console as a program of its own, to start the application against by hand
// or from a test: it answers discovery queries on UDP and speaks the console's OSC on TCP until it
// is stopped (SIGINT or SIGTERM).
//
//     tessiv_simulated_video_console [--address A] [--discovery-port P] [--osc-port P]
//                                    [--name N] [--serial S] [--version V]
//
// By default it listens on every address of the machine on the consoles' own ports (9999 and
// 10024), so that an application on the same machine finds it through the broadcast of its own
// network interface. Port 0 takes a free port. Once both are listening it prints one line:
//
//     listening <address> discovery <port> osc <port>
//
// SIGUSR1 makes it a hostile console for a moment: it sends a media report whose value nests a
// hundred thousand deep, and prints "sent deep media metadata" (or "... failed" with no
// application connected).
#include "support/SimulatedConsoleDiscovery.h"
#include "support/SimulatedVideoConsole.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct ConsoleArguments
{
    std::string address = "0.0.0.0";
    int discoveryPort = 9999;
    int oscPort = 10024;
    std::string name = "Simulated Console";
    std::string serial = "SIM-0001";
    std::string version = "1.2.0.900";
};

bool readPort(const char* text, int& port)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 65535)
        return false;
    port = (int) value;
    return true;
}

bool readArguments(int argc, char** argv, ConsoleArguments& a)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            return false;
        const char* value = argv[++i];
        if (option == "--address")
            a.address = value;
        else if (option == "--discovery-port")
        {
            if (! readPort(value, a.discoveryPort))
                return false;
        }
        else if (option == "--osc-port")
        {
            if (! readPort(value, a.oscPort))
                return false;
        }
        else if (option == "--name")
            a.name = value;
        else if (option == "--serial")
            a.serial = value;
        else if (option == "--version")
            a.version = value;
        else
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    ConsoleArguments a;
    if (! readArguments(argc, argv, a))
    {
        std::fprintf(stderr,
                     "usage: %s [--address A] [--discovery-port P] [--osc-port P] [--name N] [--serial S] "
                     "[--version V]\n",
                     argv[0]);
        return 2;
    }

    // Stopped by these alone, taken below by sigwait.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);

    tessiv::test::SimulatedVideoConsole console(a.oscPort, a.address);
    if (console.port() == 0)
    {
        std::fprintf(stderr, "cannot listen for OSC on %s:%d\n", a.address.c_str(), a.oscPort);
        return 1;
    }
    console.setDeviceName(juce::String::fromUTF8(a.name.c_str()));
    tessiv::test::SimulatedConsoleDiscovery discovery(a.address, a.discoveryPort);
    if (! discovery.isReady())
    {
        std::fprintf(stderr, "cannot listen for discovery on %s:%d\n", a.address.c_str(), a.discoveryPort);
        return 1;
    }
    discovery.setReply(tessiv::test::SimulatedConsoleDiscovery::reply(a.name, a.serial, a.version));
    discovery.setMode(tessiv::test::SimulatedConsoleDiscovery::Mode::answer);

    std::printf("listening %s discovery %d osc %d\n", a.address.c_str(), discovery.port(), console.port());
    std::fflush(stdout);

    for (;;)
    {
        int got = 0;
        sigwait(&stops, &got);
        if (got != SIGUSR1)
            return 0;
        const std::string deep = std::string(100000, '[') + std::string(100000, ']');
        const bool sent = console.send("/mediameta", "ss", { "deep", deep });
        std::printf(sent ? "sent deep media metadata\n" : "sent deep media metadata failed\n");
        std::fflush(stdout);
    }
}
