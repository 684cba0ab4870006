// A screen reader's walk of the largest page (AtspiPage.h) beside the same walk of a GTK 3 window
// of the same shape: pyatspi (what Orca is built on) reads each object's name, role and states
// and goes through its children, over the whole tree of the window, on our bridge and on GTK's
// own (libatk-adaptor). The GTK window is built from the shape our window shows the client (the
// same number of objects, of the same roles and interfaces at the same depths, with one box more
// at its top, where GTK holds a window's content; support/peers/gtk_shape_window.py), on the same
// accessibility bus, walked by the same client under the same cache rule (the client's library
// keeps nothing between calls outside a main loop). Each turn checks its count of objects.
//
// Not shipped; run by hand (a display is given, bench/README.md):
//   bench_atspi_walk [rounds] [with-sleep]
// (default 7 rounds of 20 walks a side). Target: our walk at most 1.5 x GTK's, the median of interleaved rounds; exit
// code 2 when it is missed, 1 when a check fails. `with-sleep` puts a 1 ms sleep into our answers
// that list children, which must make it miss (the benchmark sees a cost of that size).
#include "AtspiPage.h"
#include "Benches.h"
#include "BenchTiming.h"

#include "support/TiedSpawn.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace bench_atspi_walk {

namespace {

// The GTK window, shown in a process of its own until this goes.
struct GtkWindow
{
    pid_t pid = -1;
    int input = -1;
    bool ready = false;

    GtkWindow(const tessiv::test::AtspiDesktop& desktop, const juce::File& shape, const juce::String& title)
    {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
            return;
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e)
            if (std::strncmp(*e, "AT_SPI_BUS_ADDRESS=", 19) != 0 && std::strncmp(*e, "DBUS_SESSION_BUS_ADDRESS=", 25) != 0
                && std::strncmp(*e, "NO_AT_BRIDGE=", 13) != 0)
                env.emplace_back(*e);
        env.push_back("AT_SPI_BUS_ADDRESS=" + desktop.accessibilityBus().toStdString());
        env.push_back("DBUS_SESSION_BUS_ADDRESS=" + desktop.sessionBus().toStdString());
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string a0 = "/usr/bin/python3",
                    a1 = juce::File(TESSIV_TEST_SOURCE_DIR).getChildFile("support/peers/gtk_shape_window.py").getFullPathName().toStdString(),
                    a2 = shape.getFullPathName().toStdString(), a3 = title.toStdString();
        char* argv[] = { a0.data(), a1.data(), a2.data(), a3.data(), nullptr };
        tessiv::test::SpawnFiles files;
        files.input = in[0];
        files.output = out[1];
        files.error = tessiv::test::SpawnFiles::inherited;
        pid = tessiv::test::spawnTied(argv, envp.data(), files);
        ::close(in[0]);
        ::close(out[1]);
        input = in[1];
        std::string line;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (pid > 0 && std::chrono::steady_clock::now() < end)
        {
            pollfd p { out[0], POLLIN, 0 };
            if (::poll(&p, 1, 100) <= 0)
                continue;
            char c = 0;
            if (::read(out[0], &c, 1) <= 0)
                break;
            if (c == '\n')
                break;
            line.push_back(c);
        }
        ::close(out[0]);
        ready = line == "READY";
    }

    ~GtkWindow()
    {
        if (input >= 0)
            ::close(input);
        if (pid > 0)
        {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

} // namespace

int run(int argc, char** argv)
{
    const int rounds = argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 7;
    // Walks a turn: one walk of the page is some milliseconds.
    constexpr int walksPerTurn = 20;
    bool withSleep = false;
    for (int i = 1; i < argc; ++i)
        withSleep |= std::strcmp(argv[i], "with-sleep") == 0;
    juce::ScopedJuceInitialiser_GUI gui;
    bench::Outcome outcome;
    std::function<void()> sleep;
    if (withSleep)
        sleep = [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); };
    bench_atspi_page::AtspiPage page(sleep);
    if (! page.ready)
    {
        std::fprintf(stderr, "%s\n", page.problem.toRawUTF8());
        return bench::runFailed;
    }
    auto& client = *page.client;
    const auto shape = client.ask("shape", { { "h", page.frame } });
    const int objects = shape.size();
    juce::TemporaryFile shapeFile(".json");
    shapeFile.getFile().replaceWithText(juce::JSON::toString(shape, true));
    GtkWindow gtk(page.desktop, shapeFile.getFile(), "Shape window");
    if (! gtk.ready)
    {
        std::fprintf(stderr, "the GTK window did not come up (python3-gi, gir1.2-gtk-3.0, libatk-adaptor)\n");
        return bench::runFailed;
    }
    int gtkFrame = 0;
    tessiv::test::pumpUntil([&] {
        const auto apps = client.ask("apps");
        for (const auto& app : *apps.getArray())
            if ((gtkFrame = client.find((int) app["h"], "frame", "Shape window")) != 0)
                return true;
        return false;
    }, 60000);
    if (gtkFrame == 0)
    {
        std::fprintf(stderr, "the client did not find the GTK window\n");
        return bench::runFailed;
    }

    const auto walk = [&](int frame, int expected) -> double {
        const auto walked = bench_atspi_page::whileTheLoopTurns([&] {
            auto* command = new juce::DynamicObject();
            command->setProperty("op", "walk");
            command->setProperty("h", frame);
            command->setProperty("repeat", walksPerTurn);
            return client.askAside(juce::var(command), 120000);
        });
        return (int) walked["count"] == expected ? (double) walked["seconds"] : -1.0;
    };
    const auto r = bench::interleave(rounds, [&] { return walk(page.frame, objects); }, [&] { return walk(gtkFrame, objects + 1); });
    if (! r.ok)
        outcome.fail("a walk did not count the page's objects");
    const juce::String what = juce::String(walksPerTurn) + " walks of " + juce::String(objects) + " objects, ours"
                              + (withSleep ? " (1 ms asleep in each children's answer)" : "") + " vs GTK 3";
    outcome.judge(what.toRawUTF8(), r, 1.5, 1e3, "ms");
    return outcome.exitCode();
}

const bench::Registration registration("atspi_walk", run);

} // namespace bench_atspi_walk
