// The message thread's longest stall while a screen reader reads the largest page (AtspiPage.h):
// while pyatspi walks the whole tree of the window (each object's name, role, states and
// children, as a screen reader reviews a window), and while another client floods the bridge
// with questions sent all at once (GetChildren of the window and GetState of each of its
// children, over and over). A 5 ms timer on the message thread notes the longest gap between
// its calls (MessageThreadGaps.h). Each turn checks its result: the walk reached every object of
// the page's shape, the flood had every question answered.
//
// There is no peer: the bound is what a user feels as a window that hangs. Not shipped; run by
// hand (a display is given, bench/README.md):  bench_atspi_stall [rounds] [questions]
// (default 5 rounds, 4000 questions a flood). Target: no stall over 100 ms in any round; exit
// code 2 when one is, 1 when a check fails.
#include "AtspiPage.h"
#include "Benches.h"
#include "BenchTiming.h"
#include "MessageThreadGaps.h"

#include <systemd/sd-bus.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace bench_atspi_stall {

namespace {

// Sends `questions` calls at once and waits for every answer, on a thread of its own.
struct Flood
{
    std::atomic<int> answered { 0 };
    std::atomic<bool> done { false };
    std::thread thread;

    Flood(const juce::String& address, const std::string& name, const std::vector<std::string>& children, int questions)
    {
        thread = std::thread([this, address, name, children, questions] {
            sd_bus* b = nullptr;
            if (sd_bus_new(&b) < 0 || sd_bus_set_address(b, address.toRawUTF8()) < 0 || sd_bus_set_bus_client(b, 1) < 0
                || sd_bus_start(b) < 0)
            {
                done = true;
                return;
            }
            const auto count = [](sd_bus_message*, void* counter, sd_bus_error*) {
                ++*static_cast<std::atomic<int>*>(counter);
                return 0;
            };
            for (int i = 0; i < questions; ++i)
            {
                if (i % 2 == 0 || children.empty())
                    sd_bus_call_method_async(b, nullptr, name.c_str(), children.empty() ? "/org/a11y/atspi/accessible/root" : children[0].c_str(),
                                             "org.a11y.atspi.Accessible", "GetChildren", count, &answered, "");
                else
                    sd_bus_call_method_async(b, nullptr, name.c_str(), children[(size_t) (i / 2) % children.size()].c_str(),
                                             "org.a11y.atspi.Accessible", "GetState", count, &answered, "");
            }
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
            while (answered < questions && std::chrono::steady_clock::now() < end)
            {
                if (sd_bus_process(b, nullptr) > 0)
                    continue;
                sd_bus_wait(b, 50000);
            }
            sd_bus_flush_close_unref(b);
            done = true;
        });
    }

    ~Flood()
    {
        if (thread.joinable())
            thread.join();
    }
};

} // namespace

int run(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int questions = argc > 2 ? std::max(2, std::atoi(argv[2])) : 4000;
    juce::ScopedJuceInitialiser_GUI gui;
    bench::Outcome outcome;
    bench_atspi_page::AtspiPage page;
    if (! page.ready)
    {
        std::fprintf(stderr, "%s\n", page.problem.toRawUTF8());
        return bench::runFailed;
    }
    auto& client = *page.client;
    const int objects = (int) client.ask("shape", { { "h", page.frame } }).size();
    // The window's object and its children's, as the flood names them.
    std::vector<std::string> paths { client.ask("get", { { "h", page.frame } })["path"].toString().toStdString() };
    const auto children = client.ask("children", { { "h", page.frame } });
    for (const auto& child : *children.getArray())
        paths.push_back(client.ask("get", { { "h", (int) child } })["path"].toString().toStdString());
    if (objects < 20 || paths.size() < 2)
    {
        std::fprintf(stderr, "the page shows %d objects\n", objects);
        return bench::runFailed;
    }

    double walkLongest = 0, floodLongest = 0;
    for (int r = 0; r < rounds; ++r)
    {
        {
            bench::GapMeter gaps;
            const auto walked = bench_atspi_page::whileTheLoopTurns([&] {
                auto* command = new juce::DynamicObject();
                command->setProperty("op", "walk");
                command->setProperty("h", page.frame);
                return client.askAside(juce::var(command), 120000);
            });
            if ((int) walked["count"] != objects)
                outcome.fail("the walk did not reach every object");
            walkLongest = std::max(walkLongest, gaps.longestMs());
        }
        {
            bench::GapMeter gaps;
            Flood flood(page.desktop.accessibilityBus(), page.bridge->busName().toStdString(), paths, questions);
            bench_atspi_page::whileTheLoopTurns([&] {
                while (! flood.done.load())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return true;
            });
            if (flood.answered.load() != questions)
                outcome.fail("the flood was not answered");
            floodLongest = std::max(floodLongest, gaps.longestMs());
        }
    }
    std::printf("%d objects, %d rounds, %d questions a flood\n", objects, rounds, questions);
    outcome.atMost("longest stall while pyatspi walks the page", "of all rounds", walkLongest, 100.0, "ms");
    outcome.atMost("longest stall under a flood of questions", "of all rounds", floodLongest, 100.0, "ms");
    return outcome.exitCode();
}

const bench::Registration registration("atspi_stall", run);

} // namespace bench_atspi_stall
