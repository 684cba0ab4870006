// The application with its message thread held, as a page stuck in an endless loop would hold
// it, for the tests of its way out on SIGTERM and SIGHUP:
//
//     tessiv_held_application <settings folder> <media folder>
//
// It starts on the test machine's fakes (EngineMachine) with its settings in the folder given,
// stores the media folder setting (a change whose timed save has not come), prints one line,
// "held", and never goes back to its message loop: the quit a signal asks for cannot run. The
// quit's fallback reads a clock that has no time of its own, so its grace has passed as soon as
// it looks (its length is the unit tests'); it then saves the settings and ends the process with
// the signal.
#include "app/TessivApplication.h"
#include "library/ApplicationSettings.h"

#include "support/EngineMachine.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <settings folder> <media folder>\n", argv[0]);
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI gui;
    tessiv::test::EngineMachine machine;
    platform::FakeClock graceClock;
    auto platform = machine.appPlatform(juce::File(juce::String::fromUTF8(argv[1])));
    platform.quitFallback.clock = &graceClock;
    platform.quitFallback.end = nullptr;

    TessivApplication app(std::move(platform));
    app.initialise({});
    if (app.startupError.has_value() || app.getSettings() == nullptr)
    {
        std::fprintf(stderr, "start-up failed\n");
        return 1;
    }
    app.getSettings()->localContentsPath.set(juce::String::fromUTF8(argv[2]));
    std::printf("held\n");
    std::fflush(stdout);
    for (;;)
        ::pause();
}
