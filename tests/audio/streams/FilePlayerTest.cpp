#include "audio/streams/FilePlayer.h"

#include "platform/FileOpener.h"
#include "support/AudioFixtures.h"
#include "support/MessageLoop.h"
#include "support/MessageThreadWatchdog.h"
#include "support/SimulatedAudioDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using tessiv::test::pumpMessages;
using tessiv::test::pumpUntil;
using tessiv::test::SimulatedAudioDevice;

namespace {

constexpr int fileLength = 24000; // half a second at 48000 Hz

// Sample i of the recording is i / fileLength, so every sample says where it came from.
float sourceAt(std::int64_t i)
{
    return (float) i / (float) fileLength;
}

class PlayerTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        formats.registerBasicFormats();
        thread.startThread();
        recording = folder / "ramp.wav";
        ASSERT_TRUE(tessiv::test::writeWav(recording, 1, 48000, 32, fileLength,
                                           [](int, std::int64_t i) { return sourceAt(i); }));
        player = std::make_unique<FilePlayer>(thread, formats, clock);
        player->SetDeviceFormat(48000.0, GetParam());
        device = std::make_unique<SimulatedAudioDevice>(2, GetParam(),
                                                        [this](juce::AudioBuffer<float>& b) { player->RenderNextBlock(b); });
        player->file.set(recording.getFullPathName());
    }

    void TearDown() override
    {
        device.reset();
        player.reset();
        thread.stopThread(5000);
    }

    // Renders one device block once the stream has queued enough for it (or has ended).
    void Render()
    {
        auto& s = player->GetStream();
        const int n = device->GetBlockSize();
        // At the end the player's tick decides: it loops (the position moves back) or stops.
        pumpUntil(
            [&] {
                return !player->playing || s.GetNumReady() >= n
                       || (s.HasReachedEnd() && player->position.load() < player->GetLength());
            });
        device->RenderBlock();
    }

    // Renders until playback has stopped (the player's tick ends it), at most `limit` blocks.
    void RenderToTheEnd(int limit = 200)
    {
        for (int i = 0; i < limit && player->playing; ++i)
        {
            Render();
            if (player->position.load() >= player->GetLength())
                pumpUntil([&] { return !player->playing || player->position.load() < player->GetLength(); });
        }
    }

    const std::vector<float>& Left() const { return device->Recorded()[0]; }

    tessiv::test::TemporaryFolder folder;
    juce::File recording;
    juce::AudioFormatManager formats;
    juce::TimeSliceThread thread { "Tessiv Background" };
    platform::FakeClock clock;
    std::unique_ptr<FilePlayer> player;
    std::unique_ptr<SimulatedAudioDevice> device;
};

} // namespace

TEST_P(PlayerTest, PlaysTheWholeRecordingWithTenMillisecondFades)
{
    EXPECT_EQ(player->GetLength(), (std::uint64_t) fileLength);
    player->Play();
    RenderToTheEnd();
    EXPECT_FALSE(player->playing.load());

    const auto& out = Left();
    ASSERT_GE(out.size(), (size_t) fileLength);
    // Fade in over the first 480 samples, linear from 0.
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_NEAR(out[240], sourceAt(240) * 0.5f, 1e-5f);
    for (int i = 480; i < fileLength - 480; i += 97)
        ASSERT_FLOAT_EQ(out[(size_t) i], sourceAt(i)) << i;
    // Fade out over the last 480 samples, then silence.
    EXPECT_NEAR(out[(size_t) fileLength - 240], sourceAt(fileLength - 240) * 0.5f, 1e-4f);
    EXPECT_LT(std::abs(out[(size_t) fileLength - 1]), 0.01f);
    for (size_t i = fileLength; i < out.size(); ++i)
        ASSERT_EQ(out[i], 0.0f);
    EXPECT_EQ(device->Recorded()[1][1000], out[1000]); // the mono file plays on both channels
    EXPECT_EQ(player->progress.get(), 0.0f);
    EXPECT_FALSE(player->isPlaying.get());
}

TEST_P(PlayerTest, PauseResumesAndPlayAgainRestarts)
{
    player->Play();
    for (int i = 0; i < 4; ++i)
        Render();
    player->Pause();
    const auto paused = player->position.load();
    EXPECT_EQ(paused, (std::uint64_t) (4 * GetParam()));
    Render(); // silent while paused
    EXPECT_EQ(player->position.load(), paused);
    EXPECT_EQ(Left().back(), 0.0f);

    player->Play();
    Render();
    EXPECT_FLOAT_EQ(Left()[(size_t) 5 * GetParam()], sourceAt((std::int64_t) paused));

    player->Play(); // while playing: from the start
    EXPECT_EQ(player->position.load(), 0u);
    Render();
    EXPECT_EQ(Left()[(size_t) 6 * GetParam()], 0.0f); // fading in again from 0
    EXPECT_FLOAT_EQ(Left()[(size_t) 6 * GetParam() + 479 + 1], sourceAt(480));
}

TEST_P(PlayerTest, SeekWhileStoppedAppliesAtPlayWithAFlushedQueue)
{
    const std::uint64_t to = 12000;
    player->SetPosition(to);
    EXPECT_EQ(player->position.load(), to);
    EXPECT_FLOAT_EQ(player->progress.get(), 0.5f);
    player->Play();
    Render();
    EXPECT_FLOAT_EQ(Left()[0], sourceAt((std::int64_t) to));

    // Exactly the length is accepted, one more is ignored.
    player->SetPosition(player->GetLength() + 1);
    EXPECT_NE(player->position.load(), player->GetLength() + 1);
    player->SetPosition(player->GetLength());
    EXPECT_EQ(player->position.load(), player->GetLength());
    player->timerCallback();
    EXPECT_FALSE(player->playing.load());
}

TEST_P(PlayerTest, SeekWhilePlayingPlaysTheQueueFirst)
{
    player->Play();
    Render();
    player->SetPosition(6000);
    EXPECT_TRUE(player->playing.load());
    EXPECT_EQ(player->position.load(), 6000u);
    RenderToTheEnd();
    // Audio from the new position arrives after what was queued before the seek.
    const auto& out = Left();
    const auto found = std::find_if(out.begin() + GetParam(), out.end(),
                                    [](float v) { return std::abs(v - sourceAt(6000)) < 1e-6f; });
    EXPECT_NE(found, out.end());
}

TEST_P(PlayerTest, LoopsFromTheRegionStart)
{
    player->loop.set(true);
    player->regionStart = 0.5;
    player->Play();
    for (int i = 0; i < 60; ++i)
        Render();
    EXPECT_TRUE(player->playing.load());
    const auto& out = Left();
    // After the first pass the audio comes again from the region start (half the recording,
    // faded in), so a sample from just after it is heard more than once.
    const auto heard = std::count_if(out.begin(), out.end(), [](float v) { return v == sourceAt(13000); });
    EXPECT_GE(heard, 2);
    player->Stop();
    EXPECT_EQ(player->position.load(), 0u);
}

TEST_P(PlayerTest, RegionEndSilencesTheRestAndPlaysOnToTheEnd)
{
    player->regionEnd = 0.25;
    player->Play();
    RenderToTheEnd();
    const auto& out = Left();
    ASSERT_GE(out.size(), (size_t) fileLength);
    EXPECT_NE(out[3000], 0.0f);
    for (size_t i = fileLength / 4; i < out.size(); ++i)
        ASSERT_EQ(out[i], 0.0f) << i;
    EXPECT_FALSE(player->playing.load());
}

TEST_P(PlayerTest, ChangingTheFileStopsAndRewinds)
{
    const auto other = folder / "other.wav";
    ASSERT_TRUE(tessiv::test::writeWav(other, 2, 48000, 16, 1000, [](int, std::int64_t) { return 0.1f; }));
    player->Play();
    Render();
    player->file.set(other.getFullPathName());
    EXPECT_FALSE(player->playing.load());
    EXPECT_EQ(player->position.load(), 0u);
    player->timerCallback();
    EXPECT_FALSE(player->isPlaying.get());
    EXPECT_EQ(player->progress.get(), 0.0f);
}

TEST_P(PlayerTest, UnreadableRecordingEndsAtTheFirstTick)
{
    const auto junk = folder / "junk.wav";
    junk.replaceWithText("not audio");
    player->file.set(junk.getFullPathName());
    player->Play();
    Render();
    player->timerCallback();
    EXPECT_FALSE(player->playing.load());
    EXPECT_EQ(Left().back(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(DeviceBlocks, PlayerTest, ::testing::Values(512, 1024));

TEST(PlayerQueue, LargeDeviceBlocksNeedTheDeviceFormat)
{
    tessiv::test::TemporaryFolder folder;
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    juce::TimeSliceThread thread("Tessiv Background");
    thread.startThread();
    const auto f = folder / "tone.wav";
    ASSERT_TRUE(tessiv::test::writeWav(f, 1, 48000, 16, 48000, [](int, std::int64_t) { return 0.5f; }));
    platform::FakeClock clock;
    {
        FilePlayer player(thread, formats, clock);
        player.file.set(f.getFullPathName());
        // With the default queue (440-sample blocks) at most 880 samples are ever ready: a
        // 1024-sample block stays silent and the position does not move.
        player.Play();
        ASSERT_TRUE(pumpUntil([&] { return player.GetStream().GetNumReady() >= 880; }));
        tessiv::test::pumpMessages(30);
        juce::AudioBuffer<float> block(2, 1024);
        player.RenderNextBlock(block);
        EXPECT_EQ(block.getMagnitude(0, 1024), 0.0f);
        EXPECT_EQ(player.position.load(), 0u);

        player.Stop();
        player.SetDeviceFormat(48000.0, 1024);
        EXPECT_EQ(player.blockSize.get(), 1024u);
        EXPECT_EQ(player.GetStream().blockSize.get(), 1024u);
        player.Play();
        ASSERT_TRUE(pumpUntil([&] { return player.GetStream().GetNumReady() >= 1024; }));
        player.RenderNextBlock(block);
        EXPECT_EQ(player.position.load(), 1024u);
        EXPECT_FLOAT_EQ(block.getSample(0, 1000), 0.5f);
    }
    thread.stopThread(5000);
}

TEST(PlayerHandshake, PauseWaitsForTheAudioThreadAtMostAboutASecond)
{
    // The device thread is stuck inside a block: Pause waits 99 times 10 ms on the player's
    // clock, then goes ahead without it.
    tessiv::test::TemporaryFolder folder;
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    juce::TimeSliceThread thread("Tessiv Background");
    platform::FakeClock clock;
    FilePlayer player(thread, formats, clock);
    player.playing = true;
    player.inCallback = true; // as the audio thread leaves it while it works on a block
    player.Pause();
    EXPECT_FALSE(player.playing.load());
    EXPECT_EQ(clock.nowMs(), 990);

    // An audio thread that is not inside a block costs no wait at all.
    player.inCallback = false;
    player.playing = true;
    player.Pause();
    EXPECT_EQ(clock.nowMs(), 990);
}

// A recording on a mount that stopped answering: the open waits (the held opener) until the test
// lets it go, and the message thread goes on meanwhile (the watchdog ends the test otherwise).
class PlayerOpeningTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        formats.registerBasicFormats();
        thread.startThread();
        recording = folder / "ramp.wav";
        ASSERT_TRUE(tessiv::test::writeWav(recording, 1, 48000, 32, fileLength,
                                           [](int, std::int64_t i) { return sourceAt(i); }));
        other = folder / "other.wav";
        ASSERT_TRUE(tessiv::test::writeWav(other, 2, 48000, 16, 1000, [](int, std::int64_t) { return 0.25f; }));
        junk = folder / "junk.wav";
        junk.replaceWithText("not audio");
        MakePlayer();
    }

    void MakePlayer()
    {
        player = std::make_unique<FilePlayer>(thread, formats, clock);
        auto& s = player->GetStream();
        s.opener = opener;
        s.openClock = &opener->clock();
        player->SetDeviceFormat(48000.0, 512);
    }

    void TearDown() override
    {
        opener->releaseAll();
        player.reset();
        // What a released open posts finds nobody, or the player of the next case.
        tessiv::test::deliverPosted();
        thread.stopThread(5000);
    }

    static juce::String Path(const juce::File& f) { return f.getFullPathName(); }
    bool Opened() { return pumpUntil([&] { return !player->GetStream().opening.get(); }); }

public:
    tessiv::test::TemporaryFolder folder;
    juce::File recording, other, junk;
    juce::AudioFormatManager formats;
    juce::TimeSliceThread thread { "Tessiv Background" };
    platform::FakeClock clock;
    std::shared_ptr<platform::HeldFileOpener> opener = std::make_shared<platform::HeldFileOpener>();
    std::unique_ptr<FilePlayer> player;
    tessiv::test::MessageThreadWatchdog watchdog;
};

TEST_F(PlayerOpeningTest, AHeldRecordingOpensLateAndThenPlays)
{
    watchdog.doing("choosing a recording whose mount does not answer");
    opener->hold(Path(recording));
    player->file.set(Path(recording));
    auto& s = player->GetStream();
    EXPECT_TRUE(s.opening.get());
    EXPECT_EQ(player->GetLength(), 0u);
    EXPECT_EQ(s.GetFirstReader(), nullptr);
    EXPECT_FALSE(s.HasFailed());

    // Asked again while it is out, the stream starts no second open.
    player->files.setAlways(player->files.get());
    EXPECT_EQ(opener->waiting(Path(recording)), 1);

    // Play before the length is known ends at the first tick, as an empty recording does.
    player->Play();
    ASSERT_TRUE(pumpUntil([&] { return !player->isPlaying.get(); }));

    watchdog.doing("the mount answers");
    opener->release(Path(recording));
    ASSERT_TRUE(Opened());
    EXPECT_EQ(player->GetLength(), (std::uint64_t) fileLength);
    ASSERT_NE(s.GetFirstReader(), nullptr);
    EXPECT_FALSE(s.HasFailed());

    SimulatedAudioDevice device(2, 512, [this](juce::AudioBuffer<float>& b) { player->RenderNextBlock(b); });
    player->Play();
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_TRUE(pumpUntil([&] { return s.GetNumReady() >= 512; }));
        device.RenderBlock();
    }
    EXPECT_FLOAT_EQ(device.Recorded()[0][1000], sourceAt(1000));
}

TEST_F(PlayerOpeningTest, WhatALateOpenFindsReachesOnlyTheFilesStillChosen)
{
    struct Case
    {
        const char* what;
        // Chosen after the held recording, before its mount answers; empty for none.
        std::function<juce::File(PlayerOpeningTest&)> next;
        std::uint64_t length; // once everything has answered
        bool failed;
    };
    const Case cases[] = {
        { "nothing else: the held recording is read", [](auto&) { return juce::File(); }, (std::uint64_t) fileLength, false },
        { "another recording: it is read and stays", [](auto& t) { return t.other; }, 1000u, false },
        { "a file that is no audio: the error stays", [](auto& t) { return t.junk; }, 0u, true },
    };
    for (const auto& k : cases)
    {
        watchdog.doing(k.what);
        opener->hold(Path(recording));
        player->file.set(Path(recording));
        ASSERT_TRUE(player->GetStream().opening.get()) << k.what;
        if (const auto next = k.next(*this); next != juce::File())
            player->file.set(Path(next));
        opener->release(Path(recording));
        ASSERT_TRUE(pumpUntil([&] { return opener->waiting(Path(recording)) == 0; })) << k.what;
        ASSERT_TRUE(tessiv::test::deliverPosted()) << k.what;
        ASSERT_TRUE(Opened()) << k.what;
        EXPECT_EQ(player->GetLength(), k.length) << k.what;
        EXPECT_EQ(player->GetStream().HasFailed(), k.failed) << k.what;
        player->file.set({});
    }
}

TEST_F(PlayerOpeningTest, AHeldFileThatIsNoAudioFailsOnceItAnswers)
{
    opener->hold(Path(junk));
    player->file.set(Path(junk));
    EXPECT_TRUE(player->GetStream().opening.get());
    opener->release(Path(junk));
    ASSERT_TRUE(Opened());
    EXPECT_TRUE(player->GetStream().HasFailed());
    EXPECT_EQ(player->GetLength(), 0u);
}

TEST_F(PlayerOpeningTest, APlayerGoneBeforeItsMountAnswersIsNotWaitedFor)
{
    opener->hold(Path(recording));
    player->file.set(Path(recording));
    ASSERT_TRUE(player->GetStream().opening.get());
    watchdog.doing("deleting the player while its open waits");
    player.reset();
    opener->release(Path(recording));
    ASSERT_TRUE(pumpUntil([&] { return opener->waiting(Path(recording)) == 0; }));
    ASSERT_TRUE(tessiv::test::deliverPosted());
    // A new player on the same thread is unharmed by the answer nobody took.
    MakePlayer();
    player->file.set(Path(other));
    EXPECT_EQ(player->GetLength(), 1000u);
}

// The mount stops answering in the middle of playback and then the player goes (the engine ends
// with the window): its end does not wait for the read, at the file's own rate nor through the
// rate conversion. Once the mount answers, the reading thread ends on its own and lets go of
// everything it held (the opener among it), reaching nothing of the player's; the same
// background thread then serves another player.
TEST_F(PlayerOpeningTest, APlayerGoneInTheMiddleOfAHeldReadIsNotWaitedFor)
{
    for (const double rate : { 48000.0, 44100.0 })
    {
        SCOPED_TRACE(rate);
        MakePlayer();
        player->SetDeviceFormat(rate, 512);
        player->file.set(Path(recording));
        ASSERT_TRUE(Opened());
        auto& s = player->GetStream();
        SimulatedAudioDevice device(2, 512, [this](juce::AudioBuffer<float>& b) { player->RenderNextBlock(b); });
        player->Play();
        opener->holdReads(Path(recording));
        ASSERT_TRUE(pumpUntil([&] {
            if (s.GetNumReady() >= 512)
                device.RenderBlock();
            return opener->waiting(Path(recording)) >= 1;
        })) << "the player never read";

        watchdog.doing("deleting a player whose read hangs");
        player.reset();
        EXPECT_GE(opener->waiting(Path(recording)), 1) << "the player's end waited for the read";

        watchdog.doing("the mount answers after the player has gone");
        opener->release(Path(recording));
        EXPECT_TRUE(pumpUntil([&] { return opener.use_count() == 1; })) << "the reading thread kept the stream's state";
        ASSERT_TRUE(tessiv::test::deliverPosted());
    }
    MakePlayer();
    player->file.set(Path(other));
    ASSERT_TRUE(Opened());
    EXPECT_EQ(player->GetLength(), 1000u);
}

// The mount stops answering in the middle of playback: the reading thread sits inside a read.
// Whatever the window does meanwhile (a seek, Stop, the transport's look at the reader, Play from
// a sought position, another recording) returns at once, and once the mount answers the player
// plays on from where it was asked to (every sample says where it came from).
TEST_F(PlayerOpeningTest, AReadThatHangsInPlaybackHoldsNoCallAndPlaysOnFromWhereItWasAsked)
{
    player->file.set(Path(recording));
    ASSERT_TRUE(Opened());
    auto& s = player->GetStream();
    SimulatedAudioDevice device(2, 512, [this](juce::AudioBuffer<float>& b) { player->RenderNextBlock(b); });
    const auto left = [&]() -> const std::vector<float>& { return device.Recorded()[0]; };
    // Plays until the reading thread waits inside a read of the held recording.
    const auto playIntoAHeldRead = [&](const juce::File& file) {
        player->Play();
        opener->holdReads(Path(file));
        return pumpUntil([&] {
            if (s.GetNumReady() >= 512)
                device.RenderBlock();
            return opener->waiting(Path(file)) >= 1;
        });
    };

    struct Case
    {
        const char* what;
        std::function<void()> call;
        std::uint64_t playsFrom; // once the mount answers (the player plays again after the call)
        bool flushes;            // nothing of the old position plays after the call
    };
    const Case cases[] = {
        // Without a flush what was queued and read before plays first.
        { "a seek while playing", [&] { player->SetPosition(12000); }, 12000, false },
        { "Stop", [&] { player->Stop(); }, 0, true },
        { "the transport's look at the reader",
          [&] {
              ASSERT_NE(s.GetFirstReader(), nullptr);
              EXPECT_EQ(s.GetFirstReader()->lengthInSamples, fileLength);
              player->Stop();
          },
          0, true },
        { "a seek while stopped, then Play",
          [&] {
              player->Stop();
              player->SetPosition(6000);
              player->Play();
          },
          6000, true },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.what);
        watchdog.doing(k.what);
        ASSERT_TRUE(playIntoAHeldRead(recording));
        k.call();
        EXPECT_EQ(opener->waiting(Path(recording)), 1) << "the read answered before the call ended";
        if (!player->playing)
            player->Play();
        const auto calledAt = left().size();
        // What was queued before plays while the read hangs; the window's ticks go on.
        pumpMessages(100);
        while (s.GetNumReady() >= 512)
            device.RenderBlock();
        if (k.flushes)
        {
            EXPECT_EQ(left().size(), calledAt) << "audio of the old position was queued after the call";
        }

        watchdog.doing(std::string(k.what) + ": the mount answers");
        opener->release(Path(recording));
        while (left().size() < calledAt + 8192)
        {
            ASSERT_TRUE(pumpUntil([&] { return s.GetNumReady() >= 512; }));
            device.RenderBlock();
        }
        const auto& l = left();
        auto from = std::find(l.begin() + (std::ptrdiff_t) calledAt, l.end(), sourceAt((std::int64_t) k.playsFrom));
        ASSERT_NE(from, l.end()) << "sample " << k.playsFrom << " never played";
        const auto at = (std::size_t) (from - l.begin());
        if (k.flushes)
        {
            EXPECT_EQ(at, calledAt);
        }
        // Past the 10 ms fade-in of a Play.
        for (std::size_t i = at + 485; i < at + 4096; i += 97)
            ASSERT_FLOAT_EQ(l[i], sourceAt((std::int64_t) (k.playsFrom + (i - at)))) << "sample " << i - at;
        player->Stop();
    }

    // Another recording chosen while the read hangs opens and plays; the hanging read's answer
    // reaches nothing of it.
    watchdog.doing("another recording while the read hangs");
    ASSERT_TRUE(playIntoAHeldRead(recording));
    player->file.set(Path(other));
    ASSERT_TRUE(Opened());
    EXPECT_EQ(player->GetLength(), 1000u);
    EXPECT_EQ(s.GetNumChannels(), 2);
    opener->release(Path(recording));
    const auto heard = left().size();
    player->Play();
    ASSERT_TRUE(pumpUntil([&] { return s.GetNumReady() >= 512; }));
    device.RenderBlock();
    ASSERT_GE(left().size(), heard + 512);
    // Past the 10 ms fade-in.
    EXPECT_FLOAT_EQ(left()[heard + 500], 0.25f);
}
