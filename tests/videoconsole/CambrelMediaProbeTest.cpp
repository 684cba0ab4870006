// Media checks before an upload, on files made with ffmpeg, with ffprobe as the second opinion.
#include "videoconsole/transfer/CambrelMediaProbe.h"

#include "support/SshTestServer.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

using tessiv::test::toolOutput;

namespace {

// Makes a set of small media files once for the suite, runs CambrelMediaProbe over them and
// compares the answers with fixed texts and with ffprobe. The tests share one temporary folder and
// a flag saying whether ffmpeg made everything; the tests that read the generated files assert
// that flag first. One test pins the exact refusal texts, one compares stream types and sizes, and
// one puts FIFOs into the same folder to show that the check doesn't block.
class CambrelMediaProbeTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Must be set before the helper below is called: it reads this static pointer. The suite
        // owns the object until TearDownTestSuite deletes it.
        folder = new juce::File(tessiv::test::makeTempFolder("tessiv-media"));
        const auto f = [](const char* name) { return folder->getChildFile(name).getFullPathName(); };
        const auto ffmpeg = [](juce::StringArray args)
        {
            // Each insert goes to the front, so the last one comes first: the command reads ffmpeg
            // -y -v error -nostdin, then the caller's arguments.
            args.insert(0, "-nostdin");
            args.insert(0, "error");
            args.insert(0, "-v");
            args.insert(0, "-y");
            args.insert(0, "/usr/bin/ffmpeg");
            return toolOutput(args).has_value();
        };
        // The && chain stops at the first failure, so true means that every file was made. The
        // sources wide.png (1921) and tall.png (1081) are one pixel over the logo limits of 1920
        // and 1080.
        made = ffmpeg({ "-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25", "-f", "lavfi", "-i",
                        "sine=frequency=440", "-t", "1", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac",
                        "-shortest", f("clip.mp4") })
               && ffmpeg({ "-f", "lavfi", "-i", "sine=frequency=440:duration=1", f("sound.wav") })
               && ffmpeg({ "-f", "lavfi", "-i", "color=c=red:size=150x150", "-frames:v", "1", f("picture.png") })
               && ffmpeg({ "-f", "lavfi", "-i", "testsrc=size=1921x100", "-frames:v", "1", f("wide.png") })
               && ffmpeg({ "-f", "lavfi", "-i", "testsrc=size=100x1081", "-frames:v", "1", f("tall.png") })
               && ffmpeg({ "-f", "lavfi", "-i", "testsrc=size=160x120", "-frames:v", "1", f("photo.jpg") })
               && ffmpeg({ "-f", "lavfi", "-i", "testsrc=size=64x64:rate=5", "-t", "1", "-f", "apng", "-plays", "0",
                           f("animated.png") });
        // The files below are derived from the generated ones, so there is nothing to build them
        // from after a failure.
        if (! made)
            return;
        juce::MemoryBlock clip;
        folder->getChildFile("clip.mp4").loadFileAsData(clip);
        // ffmpeg by default writes an MP4's index after the media data, so the first half keeps
        // sound data but lacks the index needed to read it.
        folder->getChildFile("cut.mp4").replaceWithData(clip.getData(), clip.getSize() / 2);
        folder->getChildFile("notes.mp4").replaceWithText("these are notes, not a video\n");
        // These three copies carry an extension that contradicts their content, for the cases
        // where the name promises one format and the bytes hold another.
        folder->getChildFile("sound.wav").copyFileTo(folder->getChildFile("sound-named.mp4"));
        folder->getChildFile("picture.png").copyFileTo(folder->getChildFile("picture-named.jpg"));
        folder->getChildFile("clip.mp4").copyFileTo(folder->getChildFile("clip-named.wav"));
    }

    static void TearDownTestSuite()
    {
        folder->deleteRecursively();
        delete folder;
        folder = nullptr;
    }

    static juce::File file(const char* name) { return folder->getChildFile(name); }

    static inline juce::File* folder = nullptr;
    static inline bool made = false;
};

} // namespace

TEST_F(CambrelMediaProbeTest, EachFileIsTakenOrRefusedByWhatItHolds)
{
    ASSERT_TRUE(made) << "ffmpeg could not make the media";
    struct Case
    {
        const char* name;
        // Expected from the call with its default second argument; the logo text below is expected
        // when true is passed.
        const char* upload; // the refusal, or "" for none
        const char* logo;
    };
    // Size limits show up only in the logo column: wide.png passes as an upload but is refused as
    // a logo. A name that isn't PNG or JPEG gets the same logo refusal whether its content is
    // sound (clip.mp4) or broken (cut.mp4).
    const Case cases[] {
        { "clip.mp4", "", "clip.mp4 is not a PNG or JPEG picture." },
        { "sound.wav", "", "sound.wav is not a PNG or JPEG picture." },
        { "picture.png", "", "" },
        { "photo.jpg", "", "" },
        { "wide.png", "", "Width bigger than 1920 pixels" },
        { "tall.png", "", "Height bigger than 1080 pixels" },
        { "cut.mp4", "cut.mp4 is not a readable MP4 video.", "cut.mp4 is not a PNG or JPEG picture." },
        { "notes.mp4", "notes.mp4 is not a readable MP4 video.", "notes.mp4 is not a PNG or JPEG picture." },
        { "sound-named.mp4", "sound-named.mp4 is not a readable MP4 video.", "sound-named.mp4 is not a PNG or JPEG picture." },
        { "clip-named.wav", "clip-named.wav is not a readable WAV sound file.", "clip-named.wav is not a PNG or JPEG picture." },
        { "picture-named.jpg", "picture-named.jpg is not a readable JPEG picture.", "picture-named.jpg is not a readable JPEG picture." },
        { "animated.png", "animated.png is not a readable PNG picture.", "animated.png is not a readable PNG picture." },
        { "missing.png", "missing.png does not exist.", "missing.png does not exist." },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CambrelMediaProbe::CheckForUpload(file(c.name)), juce::String(c.upload)) << c.name;
        EXPECT_EQ(CambrelMediaProbe::CheckForUpload(file(c.name), true), juce::String(c.logo)) << c.name;
    }
    // Other files are no media and are not opened.
    EXPECT_EQ(CambrelMediaProbe::CheckForUpload(file("show.zblx")), "");
}

// Probe goes by content here, not by name: sound-named.mp4 must open and list the streams ffprobe
// sees, although CheckForUpload refuses it.
TEST_F(CambrelMediaProbeTest, FfprobeAgreesOnEveryStream)
{
    ASSERT_TRUE(made) << "ffmpeg could not make the media";
    // (An animated PNG is not among them: its format is not one the probe opens at all.)
    for (const char* name : { "clip.mp4", "sound.wav", "picture.png", "photo.jpg", "wide.png", "sound-named.mp4",
                              "clip-named.wav" })
    {
        const auto probed = CambrelMediaProbe::Probe(file(name));
        ASSERT_TRUE(probed.opened) << name;
        juce::StringArray ours;
        for (const auto k : probed.streams)
            ours.add(CambrelMediaProbe::Name(k));
        // csv=p=0 drops the section name, leaving one type per line. For clip.mp4, the lines video
        // and audio become "video,audio", so the order of streams is compared too.
        const auto theirs = toolOutput({ "/usr/bin/ffprobe", "-v", "error", "-show_entries", "stream=codec_type", "-of",
                                      "csv=p=0", file(name).getFullPathName() });
        ASSERT_TRUE(theirs) << name;
        EXPECT_EQ(ours.joinIntoString(","), juce::StringArray::fromLines(theirs->trim()).joinIntoString(",")) << name;
    }
    const auto picture = CambrelMediaProbe::Probe(file("wide.png"));
    EXPECT_EQ(picture.width, 1921);
    EXPECT_EQ(picture.height, 100);
    EXPECT_FALSE(CambrelMediaProbe::Probe(file("notes.mp4")).opened);
    EXPECT_FALSE(CambrelMediaProbe::Probe(file("cut.mp4")).opened);
    EXPECT_FALSE(CambrelMediaProbe::Probe(file("animated.png")).opened);
}

// Opening a FIFO for reading normally blocks until a writer opens it, so the check runs on its own
// thread with a time limit.
TEST_F(CambrelMediaProbeTest, AFifoNamedLikeMediaIsRefusedWithoutWaitingForAWriter)
{
    for (const char* name : { "stream.mp4", "stream.wav", "stream.png" })
    {
        SCOPED_TRACE(name);
        tessiv::test::Fifo fifo(file(name));
        ASSERT_TRUE(fifo.made());
        // The explicit async policy matters: a deferred call would not start until get(), and
        // wait_for would never report ready.
        auto check = std::async(std::launch::async, [&] { return CambrelMediaProbe::CheckForUpload(file(name)); });
        // Done at once when the FIFO is never opened for reading; a check that waits in its open
        // is let go by the FIFO on its way out, and fails here.
        const bool answered = check.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
        // Not an ASSERT: returning here would destroy the future first, and its destructor waits
        // for the thread that is still stuck in its open.
        EXPECT_TRUE(answered) << "the check waited for a writer";
        while (! answered && check.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
            fifo.releasedAReader();
        const auto refusal = check.get();
        // Only the start is compared, because the rest of the text differs by format.
        EXPECT_TRUE(refusal.startsWith(juce::String(name) + " is not a readable")) << refusal;
        file(name).deleteFile();
    }
}
