// The video console's live picture against ffmpeg on the same stream: GStreamer's RTSP server on
// 127.0.0.1 serving a 1080p stream (libx264) with the console's account. Each round our
// streaming thread decodes a fixed number of pictures and ffmpeg decodes as many
// (`ffmpeg -rtsp_transport tcp -i ... -frames:v N -f null -`): processor time per decoded
// picture, target at most 1.3x ffmpeg's. Then the time from start to the first picture beside
// ffprobe's time to open the same stream: target at most 1.5x. Rounds interleave, the median
// ratio decides.
#include "Benches.h"
#include "BenchTiming.h"

#include "platform/Clock.h"
#include "ui/videoconsole/RTSPComponent.h"
#include "videoconsole/preview/CambrelPreviewAddress.h"

#include "support/RtspTestServer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace bench_live_preview {

namespace {

using SteadyClock = std::chrono::steady_clock;

double secondsSince(SteadyClock::time_point start)
{
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

// Decodes `pictures` pictures with a thread of our own; the processor time of this process per
// picture, or negative when they did not come within two minutes.
bool decodeOurs(int port, int pictures, double& firstPictureSeconds)
{
    RTSPComponent::StreamingThread thread(platform::systemClock(), port);
    thread.SetHost("127.0.0.1");
    const auto start = SteadyClock::now();
    thread.startThread();
    firstPictureSeconds = -1;
    // A loaded machine can take longer than the open budget to probe a 1080p stream: as a user
    // would show the picture again, a run that ends before its first picture is started again
    // (twice at most), and its time counts.
    int restarts = 0;
    while (thread.pictures < pictures && secondsSince(start) < 120)
    {
        if (! thread.isThreadRunning())
        {
            if (thread.pictures > 0 || restarts == 2)
                break;
            ++restarts;
            thread.startThread();
        }
        if (firstPictureSeconds < 0 && thread.pictures > 0)
            firstPictureSeconds = secondsSince(start);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const bool ok = thread.pictures >= pictures;
    if (! ok)
        std::printf("our thread decoded %d of %d pictures (%s)\n", thread.pictures.load(), pictures,
                    thread.isThreadRunning() ? "still running after two minutes" : "it ended");
    if (firstPictureSeconds < 0 && thread.pictures > 0)
        firstPictureSeconds = secondsSince(start);
    thread.stopThread(RTSPComponent::stopWaitMs);
    return ok;
}

} // namespace

int run(int argc, char** argv)
{
    const int pictures = argc > 1 ? std::max(10, std::atoi(argv[1])) : 90;
    const auto account = CambrelPreview::consoleAccount();
    tessiv::test::RtspTestServer peer(account.first, account.second, "testsrc2=size=1920x1080:rate=30");
    if (peer.problem().isNotEmpty())
    {
        std::printf("the RTSP peer could not be started: %s\n", peer.problem().toRawUTF8());
        return bench::runFailed;
    }
    // The commands read the address from the environment, so that a failure's message (which
    // prints the command) shows no account.
    setenv("TESSIV_PREVIEW_URL", peer.url().toRawUTF8(), 1);
    bench::Outcome outcome;

    const auto decode = bench::interleave(
        5,
        [&] {
            double first = 0;
            const auto t = bench::timeInProcess([&] { return decodeOurs(peer.port(), pictures, first); });
            return t.ok() ? t.cpu / pictures : -1.0;
        },
        [&] {
            const auto t = bench::timeCommand("/usr/bin/ffmpeg -v error -nostdin -rtsp_transport tcp -i \"$TESSIV_PREVIEW_URL\" -frames:v " + std::to_string(pictures) + " -f null -");
            return t.ok() ? t.cpu / pictures : -1.0;
        });
    outcome.judge("processor time per decoded 1080p picture", decode, 1.3, 1e3, "ms");

    const auto open = bench::interleave(
        5,
        [&] {
            double first = -1;
            decodeOurs(peer.port(), 1, first);
            return first;
        },
        [&] {
            const auto t = bench::timeCommand("/usr/bin/ffprobe -v error -rtsp_transport tcp -i \"$TESSIV_PREVIEW_URL\"");
            return t.ok() ? t.wall : -1.0;
        });
    outcome.judge("show to first picture vs ffprobe's open", open, 1.5, 1e3, "ms");
    return outcome.exitCode();
}

const bench::Registration registration("live_preview", run);

} // namespace bench_live_preview
