// The engine's audio output through JUCE's ALSA type, onto PCMs of a private ALSA configuration
// that write what they are given into files: a recording played by the player comes out as sox
// reads it, sample for sample past the fades, at 48000 Hz in 1024-sample blocks; an output
// change stops it and the next device plays it again from the start; a name ALSA does not know
// is tried ten times and given up.
#include "support/EngineMachine.h"
#include "app/TessivEngine.h"
#include "audio/OutputDeviceWatcher.h"
#include "audio/streams/FilePlayer.h"
#include "library/ApplicationSettings.h"
#include "platform/FakeAudioDevices.h"
#include "update/FirmwareDataOTA.h"
#include "update/TessivAppUpdater.h"
#include "support/AudioFixtures.h"
#include "support/MessageLoop.h"
#include "support/PrivateAlsaConfig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace tessiv::test;

namespace {

constexpr int alsaBlock = 1024;
constexpr std::int64_t alsaRecordingLength = 24000; // half a second
constexpr int alsaFade = 480;                       // 10 ms at 48000 Hz

// Never 0 for long, so that a block of the recording is never taken for a silent one.
float alsaRecordingSample(int channel, std::int64_t i)
{
    const double t = (double) i / 48000.0;
    return channel == 0 ? (float) (0.1 + 0.3 * std::sin(2.0 * juce::MathConstants<double>::pi * 440.0 * t))
                        : (float) (-0.1 + 0.25 * std::sin(2.0 * juce::MathConstants<double>::pi * 660.0 * t));
}

// Interleaved stereo frames of a capture, without the silent 1024-frame blocks: those the device
// played while nothing played, or while the player's stream was behind (the player then holds
// its position, so the blocks that remain follow each other in the recording).
std::vector<float> playedFrames(const std::vector<float>& capture)
{
    std::vector<float> kept;
    const size_t block = 2 * alsaBlock;
    for (size_t start = 0; start + block <= capture.size(); start += block)
    {
        const auto first = capture.begin() + (std::ptrdiff_t) start;
        if (std::any_of(first, first + (std::ptrdiff_t) block, [](float v) { return v != 0.0f; }))
            kept.insert(kept.end(), first, first + (std::ptrdiff_t) block);
    }
    return kept;
}

class AlsaOutput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        recording = folder / "recording.wav";
        ASSERT_TRUE(writeWav(recording, 2, 48000, 16, alsaRecordingLength, alsaRecordingSample));
        // What sox reads in the file, as 32-bit float frames.
        const auto raw = folder / "recording.raw";
        int exitCode = -1;
        runTool({ findTool("sox"), recording.getFullPathName(), "-t", "raw", "-e", "floating-point", "-b", "32",
                  "-L", raw.getFullPathName() },
                &exitCode);
        ASSERT_EQ(exitCode, 0);
        source = PrivateAlsaConfig::readFloats(raw);
        ASSERT_EQ(source.size(), 2u * (size_t) alsaRecordingLength);
    }

    void TearDown() override
    {
        engine.reset();
        settings.reset();
    }

    void Start(const juce::String& outputDevice)
    {
        settings = std::make_unique<ApplicationSettings>(watcher, folder / "settings");
        settings->outputDevice.set(outputDevice);
        auto o = machine.options();
        o.audioDevices = devices; // no sound server: every name is ALSA's
        engine = std::make_unique<TessivEngine>(*settings, appUpdater, firmwareData, suspended, std::move(o));
    }

    FilePlayer& Player() { return *engine->player; }

    // Plays until the player has gone past `frames` (or to its end and stopped).
    void PlayPast(std::uint64_t frames)
    {
        ASSERT_TRUE(pumpUntil([&] { return Player().GetStream().GetNumReady() >= alsaBlock; }));
        Player().Play();
        ASSERT_TRUE(pumpUntil([&] { return Player().position.load() >= frames || ! Player().isPlaying.get(); }));
    }

    // The capture's played frames match the recording from its start, exactly past the fade-in.
    void ExpectRecordingFromTheStart(const std::vector<float>& played, bool toTheEnd)
    {
        ASSERT_GE(played.size(), 2u * (size_t) (alsaFade + alsaBlock));
        const size_t frames = std::min(played.size(), source.size()) / 2;
        const size_t end = toTheEnd ? (size_t) (alsaRecordingLength - alsaFade) : frames;
        if (toTheEnd)
        {
            EXPECT_GE(played.size(), source.size());
        }
        for (size_t i = 0; i < (size_t) alsaFade; ++i)
            ASSERT_LE(std::abs(played[2 * i]), std::abs(source[2 * i]) + 1e-6f) << "fade-in at " << i;
        for (size_t i = alsaFade; i < end; ++i)
        {
            ASSERT_EQ(played[2 * i], source[2 * i]) << "left at " << i;
            ASSERT_EQ(played[2 * i + 1], source[2 * i + 1]) << "right at " << i;
        }
    }

    TemporaryFolder folder;
    EngineMachine machine;
    PrivateAlsaConfig alsa { folder.get(), { "Tessiv capture A", "Tessiv capture B" } };
    juce::File recording;
    std::vector<float> source;
    std::shared_ptr<platform::FakeAudioDevices> devices = std::make_shared<platform::FakeAudioDevices>();
    OutputDeviceWatcher watcher { {}, *devices };
    TessivAppUpdater appUpdater { {}, {} };
    FirmwareDataOTA firmwareData { false, {}, {}, {} };
    Property_Base<bool> suspended { false };
    std::unique_ptr<ApplicationSettings> settings;
    std::unique_ptr<TessivEngine> engine;
};

TEST_F(AlsaOutput, TheRecordingComesOutAsItIsAndPlaysAgainFromTheStartOnTheNextDevice)
{
    Start("Tessiv capture A");
    engine->timerCallback();
    auto* device = engine->deviceManager.getCurrentAudioDevice();
    ASSERT_NE(device, nullptr) << "JUCE's ALSA type lists the capture PCM";
    EXPECT_EQ(device->getName(), "Tessiv capture A");
    EXPECT_FALSE(engine->isTimerRunning());
    EXPECT_EQ(engine->outputFormat->sampleRate.get(), 48000.0);
    EXPECT_EQ(engine->outputFormat->blockSize.get(), (std::uint64_t) alsaBlock);

    // Part of the way through, the output changes: the player stops and lets go of its files.
    Player().file.set(recording.getFullPathName());
    PlayPast(8 * alsaBlock);
    settings->outputDevice.set("Tessiv capture B");
    EXPECT_FALSE(Player().playing.load());
    EXPECT_TRUE(Player().files.get().isEmpty());
    EXPECT_EQ(engine->deviceManager.getCurrentAudioDevice(), nullptr);

    const auto first = PrivateAlsaConfig::readFloats(alsa.captures()[0].file);
    EXPECT_EQ(first.size() % (2 * alsaBlock), 0u) << "whole stereo blocks of 1024 frames";
    const auto playedFirst = playedFrames(first);
    EXPECT_GE(playedFirst.size(), 2u * 8 * alsaBlock);
    // (On a busy machine the player may have reached the end before the change came.)
    ExpectRecordingFromTheStart(playedFirst, playedFirst.size() >= source.size());

    // The next device opens with the same files, the player stopped at the start.
    engine->timerCallback();
    ASSERT_NE(engine->deviceManager.getCurrentAudioDevice(), nullptr);
    EXPECT_EQ(engine->deviceManager.getCurrentAudioDevice()->getName(), "Tessiv capture B");
    EXPECT_EQ(Player().files.get(), juce::StringArray { recording.getFullPathName() });
    EXPECT_FALSE(Player().playing.load());
    EXPECT_EQ(Player().position.load(), 0u);

    // At the end of the file the position goes to its length; then nothing more is played.
    PlayPast((std::uint64_t) alsaRecordingLength);
    engine->deviceManager.closeAudioDevice();

    const auto second = PrivateAlsaConfig::readFloats(alsa.captures()[1].file);
    EXPECT_EQ(second.size() % (2 * alsaBlock), 0u);
    ExpectRecordingFromTheStart(playedFrames(second), true);
}

TEST_F(AlsaOutput, ANameAlsaDoesNotKnowIsGivenUpAfterTenTicks)
{
    Start("No such output");
    for (int tick = 1; tick <= 10; ++tick)
    {
        EXPECT_TRUE(engine->isTimerRunning()) << "before tick " << tick;
        engine->timerCallback();
        EXPECT_EQ(engine->deviceManager.getCurrentAudioDevice(), nullptr);
    }
    EXPECT_FALSE(engine->isTimerRunning());
    EXPECT_FALSE(alsa.captures()[0].file.exists());
    EXPECT_FALSE(alsa.captures()[1].file.exists());

    // A present device chosen afterwards opens at the next tick.
    settings->outputDevice.set("Tessiv capture B");
    EXPECT_TRUE(engine->isTimerRunning());
    engine->timerCallback();
    ASSERT_NE(engine->deviceManager.getCurrentAudioDevice(), nullptr);
    EXPECT_EQ(engine->deviceManager.getCurrentAudioDevice()->getName(), "Tessiv capture B");
}

} // namespace
