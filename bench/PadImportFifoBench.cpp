// A FIFO chosen as a pad's sound, beside the same choice of a text file (the floor: both are
// refused as no sound): how soon the choice is refused, and how long the message thread is held
// meanwhile. The application's side is the pad assigner's import, which the sound page's "Choose
// File" and the censor's load call with the chosen path on the message thread. Each choice is
// timed from the call until the assigner is idle again with its refusal, the message loop running
// in between; the message thread's longest hold is the longer of the call itself and the longest
// gap a 5 ms timer on it sees meanwhile, up to the end (MessageThreadGaps.h).
//
// So that a miss ends instead of hanging: a writer opens the FIFO one second after each of its
// rounds begins, which releases an open that waits for one (and the reader then finds the file
// ended). Targets: the median of seven interleaved rounds' time to the FIFO's refusal at most
// 100 ms (a look that waits for a writer takes the second), and of the message thread's longest
// hold at most 100 ms (the floor's figures are printed beside them). Exit code 2 when missed, 1
// when the two are not refused alike.
//
//   bench_pad_import_fifo
#include "Benches.h"
#include "BenchTiming.h"
#include "MessageThreadGaps.h"

#include "console/PadAssigner.h"
#include "console/SvIds.h"
#include "support/Tools.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace bench_pad_import_fifo {

namespace {

using Clock = std::chrono::steady_clock;

// Opens the FIFO for writing after a second unless told to stop first, then closes it.
class LateWriter
{
public:
    explicit LateWriter(const juce::String& path)
        : thread([this, p = path.toStdString()] {
              const auto until = Clock::now() + std::chrono::seconds(1);
              while (! done && Clock::now() < until)
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              if (done)
                  return;
              const int fd = ::open(p.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
              if (fd >= 0)
                  ::close(fd);
          })
    {
    }
    ~LateWriter()
    {
        done = true;
        thread.join();
    }

private:
    std::atomic<bool> done { false };
    std::thread thread;
};

} // namespace

int run(int, char**)
{
    juce::ScopedJuceInitialiser_GUI juce;
    auto* mm = juce::MessageManager::getInstance();

    const auto folder = tessiv::test::makeTempFolder("tessiv-bench-fifo");
    const auto fifo = folder.getChildFile("waiting.wav");
    const auto text = folder.getChildFile("notes.wav");
    if (::mkfifo(fifo.getFullPathName().toRawUTF8(), 0600) != 0 || ! text.replaceWithText("not a sound"))
    {
        std::fprintf(stderr, "could not make the files chosen\n");
        return 1;
    }

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    SyncMultiClient client;
    client.tree = juce::ValueTree(SvIds::Sonvex);
    const BaseSessionInfo::UID console { 1, 7 };
    // No console storage is mounted: what is timed is the look at the chosen file.
    PadAssigner assigner(client, [](BaseSessionInfo::UID) { return juce::String(); }, formats);

    struct Choice
    {
        double refusedMs = 0, heldMs = 0;
        PadAssigner::ErrorType error = PadAssigner::NoError;
    };
    const auto choose = [&](const juce::File& file) {
        Choice c;
        bench::GapMeter gaps;
        const auto start = Clock::now();
        assigner.importPadSound(console, 0, file.getFullPathName());
        const double callMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        const auto limit = Clock::now() + std::chrono::seconds(30);
        while (assigner.getState() != PadAssigner::Idle && Clock::now() < limit)
            mm->runDispatchLoopUntil(1);
        c.error = assigner.error.get();
        c.refusedMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        c.heldMs = std::max(callMs, gaps.longestUntilNowMs());
        return c;
    };

    std::vector<double> withFifo, floor, fifoHeld, floorHeld;
    for (int round = 0; round < 7; ++round)
    {
        Choice f, t;
        {
            LateWriter writer(fifo.getFullPathName());
            f = choose(fifo);
        }
        t = choose(text);
        const auto fifoError = f.error, textError = t.error;
        withFifo.push_back(f.refusedMs);
        floor.push_back(t.refusedMs);
        fifoHeld.push_back(f.heldMs);
        floorHeld.push_back(t.heldMs);
        if (fifoError != textError || fifoError == PadAssigner::NoError)
        {
            std::fprintf(stderr, "round %d: the FIFO ended with error %d, the text file with %d\n", round, (int) fifoError,
                         (int) textError);
            folder.deleteRecursively();
            return 1;
        }
        std::printf("round %d: refused in %.2f ms, the message thread held %.2f ms at most for the FIFO; %.2f ms and "
                    "%.2f ms for the text file\n",
                    round, f.refusedMs, f.heldMs, t.refusedMs, t.heldMs);
    }
    folder.deleteRecursively();
    bench::Outcome outcome;
    outcome.medianAtMost("a FIFO chosen as a pad's sound, refused in", withFifo, floor, 100.0, "ms", 2);
    outcome.medianAtMost("the message thread's longest hold meanwhile", fifoHeld, floorHeld, 100.0, "ms", 2);
    return outcome.exitCode();
}

const bench::Registration registration("pad_import_fifo", run);

} // namespace bench_pad_import_fifo
