// The video console's live picture against ffmpeg on the same stream over the same transport:
// GStreamer's RTSP server on 127.0.0.1 serving a 1080p stream (libx264) with the console's
// account, read by both sides with the RTP packets inside the RTSP connection (FFmpeg's
// `rtsp_flags=prefer_tcp`, as our streaming thread asks for them). Each round our streaming
// thread decodes a fixed number of pictures and ffmpeg decodes as many
// (`ffmpeg -rtsp_flags prefer_tcp -i ... -frames:v N -f null -`): processor time per decoded
// picture, target at most 1.3x ffmpeg's. Every picture must be whole on both sides: our decoder
// marks none damaged, and ffmpeg reports neither a concealment nor a damaged picture; both count
// the same number of 1920 x 1080 pictures. Then the time from start to the first decoded picture,
// ours in a fresh session beside ffmpeg's in a fresh session on the same server, with the least
// probe ffmpeg takes (`ffmpeg -rtsp_flags prefer_tcp -probesize 32 -analyzeduration 0 -i ...
// -frames:v 1 -f null -`, its whole run, which must decode one whole picture; our open budget
// is no part of either): target at most 1.5x. Where the key picture falls in the stream moves
// both, so the sessions take turns, seven of each. The server's first client, which can meet the
// start of its pipeline, is an untimed turn of ours. Rounds interleave, the median ratio decides.
// The files ffmpeg writes go to a folder removed at the end.
#include "Benches.h"
#include "BenchTiming.h"

#include "platform/Clock.h"
#include "ui/videoconsole/RTSPComponent.h"
#include "videoconsole/preview/CambrelPreviewAddress.h"

#include "support/RtspTestServer.h"

extern "C" {
#include <libavutil/frame.h>
}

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

// Decodes `pictures` pictures with a thread of our own; false (with why) when they did not come
// within two minutes, when one of them was damaged or when the last one is not 1920 x 1080.
bool decodeOurs(int port, int pictures, double& firstPictureSeconds)
{
    RTSPComponent::StreamingThread thread(platform::systemClock(), port);
    thread.SetHost("127.0.0.1");
    const auto start = SteadyClock::now();
    thread.startThread();
    firstPictureSeconds = -1;
    // On a loaded machine the peer can take longer than the open budget to answer (GStreamer's
    // server describes a stream only once its pipeline has a key picture): as a user would show
    // the picture again, a run that ends before its first picture is started again (twice at
    // most), and its time counts.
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
    bool ok = thread.pictures >= pictures;
    if (! ok)
        std::printf("our thread decoded %d of %d pictures (%s)\n", thread.pictures.load(), pictures,
                    thread.isThreadRunning() ? "still running after two minutes" : "it ended");
    if (firstPictureSeconds < 0 && thread.pictures > 0)
        firstPictureSeconds = secondsSince(start);
    thread.stopThread(RTSPComponent::stopWaitMs);
    if (thread.damagedPictures > 0)
    {
        std::printf("our decoder found %d of %d pictures damaged\n", thread.damagedPictures.load(),
                    thread.pictures.load());
        ok = false;
    }
    bool fullRange = false;
    AVFrame* last = thread.TakePicture(fullRange);
    if (ok && (last == nullptr || last->width != 1920 || last->height != 1080))
    {
        std::printf("our last picture is %d x %d\n", last != nullptr ? last->width : 0, last != nullptr ? last->height : 0);
        ok = false;
    }
    av_frame_free(&last);
    return ok;
}

// A folder of the run's own, removed with everything in it at the end.
struct Scratch
{
    Scratch() { folder.createDirectory(); }
    ~Scratch() { folder.deleteRecursively(); }

    const juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                  .getNonexistentChildFile("tessiv-bench-live-preview", "");
};

// ffmpeg's last count of decoded pictures in its progress file, or -1.
int picturesInProgress(const juce::File& progress)
{
    juce::StringArray lines;
    progress.readLines(lines);
    int frames = -1;
    for (const auto& line : lines)
        if (line.startsWith("frame="))
            frames = line.fromFirstOccurrenceOf("=", false, false).getIntValue();
    return frames;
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

    {
        double first = -1;
        decodeOurs(peer.port(), 10, first);
    }
    const Scratch scratch;
    const auto errors = scratch.folder.getChildFile("errors.txt");
    const auto progress = scratch.folder.getChildFile("progress.txt");
    setenv("TESSIV_BENCH_ERRORS", errors.getFullPathName().toRawUTF8(), 1);
    setenv("TESSIV_BENCH_PROGRESS", progress.getFullPathName().toRawUTF8(), 1);
    // ffmpeg's pictures are whole when neither its decoder nor ffmpeg itself said otherwise (the
    // decoder logs each concealment as an error, ffmpeg each damaged picture as a warning).
    const auto ffmpegWhole = [&](int expected) {
        const auto said = errors.loadFileAsString().trim();
        const int decoded = picturesInProgress(progress);
        const bool damaged = said.containsIgnoreCase("corrupt") || said.containsIgnoreCase("conceal")
                             || said.containsIgnoreCase("error");
        if (damaged || decoded != expected)
        {
            std::printf("ffmpeg decoded %d of %d pictures%s%s\n", decoded, expected, said.isEmpty() ? "" : ", and said: ",
                        said.substring(0, 300).toRawUTF8());
            return false;
        }
        return true;
    };

    const auto decode = bench::interleave(
        5,
        [&] {
            double first = 0;
            const auto t = bench::timeInProcess([&] { return decodeOurs(peer.port(), pictures, first); });
            return t.ok() ? t.cpu / pictures : -1.0;
        },
        [&] {
            const auto t = bench::timeCommand("/usr/bin/ffmpeg -v warning -nostdin -rtsp_flags prefer_tcp -i \"$TESSIV_PREVIEW_URL\" -frames:v "
                                              + std::to_string(pictures)
                                              + " -progress \"$TESSIV_BENCH_PROGRESS\" -f null - 2>\"$TESSIV_BENCH_ERRORS\"");
            return t.ok() && ffmpegWhole(pictures) ? t.cpu / pictures : -1.0;
        });
    outcome.judge("processor time per decoded 1080p picture", decode, 1.3, 1e3, "ms");

    const auto open = bench::interleave(
        7,
        [&] {
            double first = -1;
            return decodeOurs(peer.port(), 1, first) ? first : -1.0;
        },
        [&] {
            const auto t = bench::timeCommand("/usr/bin/ffmpeg -v warning -nostdin -rtsp_flags prefer_tcp -probesize 32 "
                                              "-analyzeduration 0 -i \"$TESSIV_PREVIEW_URL\" -frames:v 1 -progress "
                                              "\"$TESSIV_BENCH_PROGRESS\" -f null - 2>\"$TESSIV_BENCH_ERRORS\"");
            return t.ok() && ffmpegWhole(1) ? t.wall : -1.0;
        });
    outcome.judge("show to first picture vs ffmpeg's first", open, 1.5, 1e3, "ms");
    return outcome.exitCode();
}

const bench::Registration registration("live_preview", run);

} // namespace bench_live_preview
