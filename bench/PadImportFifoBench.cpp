// How long the message thread is held when a pad's sound is chosen and the choice is a FIFO,
// beside the same choice of a text file (the floor: both are refused as no sound). The
// application's side is the pad assigner's import, which the sound page's "Choose File" and the
// censor's load call with the chosen path on the message thread. Each choice is timed from the
// call until the assigner is idle again, the message loop running in between.
//
// So that a miss ends instead of hanging: a writer opens the FIFO one second after each of its
// rounds begins, which releases an open that waits for one (and the reader then finds the file
// ended). Target: the median of seven interleaved rounds' time for the FIFO at most 100 ms (the
// floor's is printed beside it). Exit code 2 when missed, 1 when the two are not refused alike.
//
//   bench_pad_import_fifo
#include "Benches.h"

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

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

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

    const auto choose = [&](const juce::File& file, PadAssigner::ErrorType& error) {
        const auto start = Clock::now();
        assigner.importPadSound(console, 0, file.getFullPathName());
        const auto limit = Clock::now() + std::chrono::seconds(30);
        while (assigner.getState() != PadAssigner::Idle && Clock::now() < limit)
            mm->runDispatchLoopUntil(1);
        error = assigner.error.get();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };

    std::vector<double> withFifo, floor;
    for (int round = 0; round < 7; ++round)
    {
        PadAssigner::ErrorType fifoError = PadAssigner::NoError, textError = PadAssigner::NoError;
        {
            LateWriter writer(fifo.getFullPathName());
            withFifo.push_back(choose(fifo, fifoError));
        }
        floor.push_back(choose(text, textError));
        if (fifoError != textError || fifoError == PadAssigner::NoError)
        {
            std::fprintf(stderr, "round %d: the FIFO ended with error %d, the text file with %d\n", round, (int) fifoError,
                         (int) textError);
            folder.deleteRecursively();
            return 1;
        }
        std::printf("round %d: %.2f ms for the FIFO, %.2f ms for the text file\n", round, withFifo.back(), floor.back());
    }
    folder.deleteRecursively();
    const double fifoMs = median(withFifo), floorMs = median(floor);
    std::printf("pad_import_fifo: a FIFO chosen as a pad's sound holds the message thread %.2f ms (floor %.2f ms, ratio "
                "%.2f), target <= 100 ms\n",
                fifoMs, floorMs, floorMs > 0 ? fifoMs / floorMs : 0.0);
    return fifoMs <= 100.0 ? 0 : 2;
}

const bench::Registration registration("pad_import_fifo", run);

} // namespace bench_pad_import_fifo
