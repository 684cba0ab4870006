// The engine's audio output over a scripted device type: which device each setting opens, the
// retries and when they end, the device's format reaching the player, the player's files kept
// across a reopen, and devices with more channels than the render keeps on its stack. The
// timer's ticks are called directly; nothing here waits for the engine's timer.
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
#include "support/ScriptedAudioDevices.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace {

// A stereo recording whose left sample i is i / 100000 and right sample its negative: every
// sample says where it came from, and none is 0 after the first.
constexpr std::int64_t outputTestLength = 12000;
float outputTestSample(int channel, std::int64_t i)
{
    return (channel == 0 ? 1.0f : -1.0f) * (float) i / 100000.0f;
}

class EngineAudioOutput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        audio->devices = {
            { .name = "Speakers" },
            { .name = "Only 44100", .listedRates = { 44100.0 } },
            { .name = "Refuses 48000", .openingRates = { 44100.0 } },
            { .name = "Never opens", .opens = false },
            // Nine ticks of two refusals each.
            { .name = "Ninth time lucky", .refusals = 18 },
            { .name = "Thirty-two outputs", .outputChannels = 32 },
        };
        recording = folder / "recording.wav";
        ASSERT_TRUE(writeWav(recording, 2, 48000, 32, outputTestLength, outputTestSample));
    }

    void TearDown() override
    {
        engine.reset();
        settings.reset();
    }

    // The engine as the application builds it, with the output device named `outputDevice`.
    void Start(const juce::String& outputDevice)
    {
        settings = std::make_unique<ApplicationSettings>(watcher, folder / "settings");
        settings->outputDevice.set(outputDevice);
        auto o = machine.options();
        o.audioDevices = devices;
        o.audioDeviceTypes = [state = audio] { return makeScriptedAudioDeviceTypes(state); };
        engine = std::make_unique<TessivEngine>(*settings, appUpdater, firmwareData, suspended, std::move(o));
    }

    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            engine->timerCallback();
    }

    std::vector<double> AttemptedRates() const
    {
        std::vector<double> rates;
        for (const auto& a : audio->attempts)
            rates.push_back(a.sampleRate);
        return rates;
    }

    // Loads the recording and waits until the player's stream has read a block ahead.
    void LoadAndPlay()
    {
        engine->player->file.set(recording.getFullPathName());
        engine->player->Play();
        ASSERT_TRUE(pumpUntil([&] { return engine->player->GetStream().GetNumReady() >= 1024; }));
    }

    TemporaryFolder folder;
    EngineMachine machine;
    juce::File recording;
    std::shared_ptr<platform::FakeAudioDevices> devices = std::make_shared<platform::FakeAudioDevices>();
    OutputDeviceWatcher watcher { {}, *devices };
    TessivAppUpdater appUpdater { {}, {} };
    FirmwareDataOTA firmwareData { false, {}, {}, {} };
    Property_Base<bool> suspended { false };
    std::shared_ptr<ScriptedAudioState> audio = std::make_shared<ScriptedAudioState>();
    std::unique_ptr<ApplicationSettings> settings;
    std::unique_ptr<TessivEngine> engine;
};

TEST_F(EngineAudioOutput, OpensRetriesAndGivesUpByTheTable)
{
    struct Case
    {
        const char* setting;
        int ticks;
        bool open; // else opening (timer running) or given up (timer stopped)
        bool timerRunning;
        const char* device; // what runs; empty: nothing
        std::vector<double> rates;
    };
    const std::vector<Case> cases {
        // An empty setting is the type's default device, at 48000 Hz at the first tick.
        { "", 1, true, false, "Speakers", { 48000.0 } },
        { "Speakers", 1, true, false, "Speakers", { 48000.0 } },
        // An absent name never reaches a device: nine ticks still try, the tenth gives up.
        { "Gone", 9, false, true, "", {} },
        { "Gone", 10, false, false, "", {} },
        // Each tick tries 48000 Hz, then 44100 Hz at once.
        { "Never opens", 1, false, true, "", { 48000.0, 44100.0 } },
        { "Never opens", 10, false, false, "", std::vector<double>(20, 0.0) },
        // Success on the tenth tick stops the timer by success and by the count alike.
        { "Ninth time lucky", 10, true, false, "Ninth time lucky", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.setting) + " after " + juce::String(c.ticks) + " ticks");
        audio->attempts.clear();
        Start(c.setting);
        EXPECT_TRUE(engine->isTimerRunning()) << "the engine arms its timer when it is built";
        EXPECT_EQ(engine->getTimerInterval(), 1000);
        EXPECT_EQ(engine->deviceManager.getCurrentAudioDevice(), nullptr) << "nothing opens before the first tick";

        Ticks(c.ticks);
        EXPECT_EQ(engine->isTimerRunning(), c.timerRunning);
        EXPECT_EQ(engine->openAttempts, c.ticks);
        auto* device = engine->deviceManager.getCurrentAudioDevice();
        EXPECT_EQ(device != nullptr, c.open);
        EXPECT_EQ(audio->running != nullptr, c.open) << "the callback is registered only when open";
        if (device != nullptr)
        {
            EXPECT_EQ(device->getName(), juce::String(c.device));
            EXPECT_EQ(device->getCurrentBufferSizeSamples(), 1024);
            EXPECT_EQ(engine->outputFormat->blockSize.get(), 1024u);
        }
        if (c.rates.size() == 20)
        {
            EXPECT_EQ(audio->attempts.size(), 20u);
        }
        else if (! c.rates.empty())
        {
            EXPECT_EQ(AttemptedRates(), c.rates);
        }
        engine.reset();
        settings.reset();
    }
}

TEST_F(EngineAudioOutput, TheDevicesRateAndBlockSizeReachThePlayer)
{
    // A device that lists only 44100 Hz is opened at it by the device manager; one that lists
    // 48000 Hz but refuses it is opened at 44100 Hz by the tick's second try. Either way the
    // player and its stream follow what the device runs at.
    struct Case
    {
        const char* device;
        std::vector<double> rates;
    };
    for (const auto& c : { Case { "Only 44100", { 44100.0 } }, Case { "Refuses 48000", { 48000.0, 44100.0 } } })
    {
        SCOPED_TRACE(c.device);
        audio->attempts.clear();
        Start(c.device);
        Ticks(1);
        EXPECT_EQ(AttemptedRates(), c.rates);
        EXPECT_EQ(engine->outputFormat->sampleRate.get(), 44100.0);
        EXPECT_EQ(engine->player->sampleRate.get(), 44100.0);
        EXPECT_EQ(engine->player->GetStream().sampleRate.get(), 44100.0);
        EXPECT_EQ(engine->player->blockSize.get(), 1024u);
        EXPECT_EQ(engine->player->GetStream().blockSize.get(), 1024u);

        // The 48 kHz recording plays at the device's rate: a whole 1024-sample block comes out.
        LoadAndPlay();
        audio->running->RenderBlock();
        EXPECT_EQ(engine->player->position.load(), 1024u);
        EXPECT_NE(audio->running->Rendered()[0][1000], 0.0f);
        engine.reset();
        settings.reset();
    }
}

TEST_F(EngineAudioOutput, A1024SampleDevicePlaysTheRecording)
{
    Start("Speakers");
    Ticks(1);
    LoadAndPlay();
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(pumpUntil([&] { return engine->player->GetStream().GetNumReady() >= 1024; }));
        audio->running->RenderBlock();
    }
    const auto& left = audio->running->Rendered()[0];
    const auto& right = audio->running->Rendered()[1];
    ASSERT_EQ(left.size(), 3u * 1024u);
    EXPECT_EQ(engine->player->position.load(), 3u * 1024u);
    // Past the 10 ms fade-in the samples are the recording's own.
    for (std::int64_t i = 480; i < 3 * 1024; ++i)
    {
        ASSERT_EQ(left[(size_t) i], outputTestSample(0, i)) << "at " << i;
        ASSERT_EQ(right[(size_t) i], outputTestSample(1, i)) << "at " << i;
    }
}

TEST_F(EngineAudioOutput, EveryChannelOfAThirtyTwoOutputDeviceIsRendered)
{
    Start("Thirty-two outputs");
    Ticks(1);
    ASSERT_NE(audio->running, nullptr);

    // Stopped: every one of the 32 channels is cleared of what the device held.
    audio->running->RenderBlock(0.5f);
    for (const auto& channel : audio->running->Rendered())
        EXPECT_EQ(juce::FloatVectorOperations::findMinAndMax(channel.data(), (int) channel.size()),
                  juce::Range<float>(0.0f, 0.0f));

    // Playing: the recording's left channel on the first output, its right one on the others.
    LoadAndPlay();
    audio->running->RenderBlock(0.5f);
    const auto& rendered = audio->running->Rendered();
    ASSERT_EQ(rendered.size(), 32u);
    for (std::int64_t i = 480; i < 1024; ++i)
    {
        ASSERT_EQ(rendered[0][(size_t) (1024 + i)], outputTestSample(0, i)) << "at " << i;
        ASSERT_EQ(rendered[31][(size_t) (1024 + i)], outputTestSample(1, i)) << "at " << i;
    }
}

TEST_F(EngineAudioOutput, AnOutputChangeStopsThePlayerAndGivesItsFilesBackOnceOpen)
{
    Start("Speakers");
    Ticks(1);
    LoadAndPlay();
    audio->running->RenderBlock();
    ASSERT_EQ(engine->player->position.load(), 1024u);
    const juce::StringArray files { recording.getFullPathName() };

    struct Case
    {
        const char* name;
        int changes; // output changes before the next tick
    };
    for (const auto& c : { Case { "one change", 1 }, Case { "two changes in a row", 2 } })
    {
        SCOPED_TRACE(c.name);
        // The watcher reports a device each time it hears of one, whether or not the name changed.
        for (int i = 0; i < c.changes; ++i)
            settings->outputDevice.setAlways(i == c.changes - 1 ? "Speakers" : "Only 44100");
        EXPECT_FALSE(engine->player->playing.load());
        EXPECT_TRUE(engine->player->files.get().isEmpty());
        EXPECT_EQ(engine->deviceManager.getCurrentAudioDevice(), nullptr);
        EXPECT_EQ(audio->running, nullptr);
        EXPECT_TRUE(engine->isTimerRunning());
        EXPECT_EQ(engine->openAttempts, 0);

        Ticks(1);
        ASSERT_NE(audio->running, nullptr);
        EXPECT_EQ(engine->player->files.get(), files) << "the files are back";
        EXPECT_FALSE(engine->player->playing.load()) << "and wait for the next play";
        EXPECT_EQ(engine->player->position.load(), 0u);

        // Played again, the recording starts from its beginning.
        ASSERT_TRUE(pumpUntil([&] { return engine->player->GetStream().GetNumReady() >= 1024; }));
        engine->player->Play();
        ASSERT_TRUE(pumpUntil([&] { return engine->player->GetStream().GetNumReady() >= 1024; }));
        audio->running->RenderBlock();
        EXPECT_EQ(audio->running->Rendered()[0][1000], outputTestSample(0, 1000));
    }
}

TEST_F(EngineAudioOutput, AGivenUpOutputKeepsThePlayersFilesForTheNextDevice)
{
    Start("Speakers");
    Ticks(1);
    engine->player->file.set(recording.getFullPathName());
    settings->outputDevice.set("Gone");
    Ticks(10);
    EXPECT_FALSE(engine->isTimerRunning());
    EXPECT_TRUE(engine->player->files.get().isEmpty());

    // The user picks a present device: it opens one tick later, with the files.
    settings->outputDevice.set("Speakers");
    Ticks(1);
    EXPECT_NE(audio->running, nullptr);
    EXPECT_EQ(engine->player->files.get(), juce::StringArray { recording.getFullPathName() });
}

TEST_F(EngineAudioOutput, ARecordingLoadedWhileTheOutputOpensIsKept)
{
    // Right after start-up, and after an output change, the output opens a second later; what
    // the user loads meanwhile stays loaded.
    Start("Speakers");
    engine->player->file.set(recording.getFullPathName());
    Ticks(1);
    ASSERT_NE(audio->running, nullptr);
    EXPECT_EQ(engine->player->files.get(), juce::StringArray { recording.getFullPathName() });

    const auto other = folder / "other.wav";
    ASSERT_TRUE(writeWav(other, 2, 48000, 32, 4800, outputTestSample));
    settings->outputDevice.setAlways("Only 44100");
    engine->player->file.set(other.getFullPathName());
    Ticks(1);
    EXPECT_EQ(engine->player->files.get(), juce::StringArray { other.getFullPathName() });
}

TEST_F(EngineAudioOutput, ANewDefaultOutputReopensTheOutputEvenUnderTheSameName)
{
    // The setting follows each new default output the watcher reports without comparing: a
    // report of the device the user had chosen already still closes the output and opens it anew.
    devices->SetDevices({ { "Speakers", 2, 0 }, { "Only 44100", 2, 0 } });
    devices->SetDefaultOutput(std::string("Only 44100"));
    ASSERT_TRUE(pumpUntil([&] { return watcher.currentDevice.get() == "Only 44100"; }));
    Start("Speakers");
    Ticks(1);
    ASSERT_NE(audio->running, nullptr);

    devices->SetDefaultOutput(std::string("Speakers"));
    ASSERT_TRUE(pumpUntil([&] { return watcher.currentDevice.get() == "Speakers"; }));
    EXPECT_EQ(settings->outputDevice.get(), "Speakers");
    EXPECT_EQ(audio->running, nullptr) << "closed";
    EXPECT_TRUE(engine->isTimerRunning());
    Ticks(1);
    ASSERT_NE(audio->running, nullptr);
    EXPECT_EQ(audio->running->getName(), "Speakers");
}

TEST_F(EngineAudioOutput, TheSoundServersSinkOpensAlsasDefaultDevice)
{
    // The sound server's default sink is no name of the device type: it opens the type's
    // default device. Other names open as themselves, or not at all.
    struct Case
    {
        const char* setting;
        const char* opens; // empty: nothing after one tick
    };
    devices->SetDefaultOutput(std::string("Built-in Audio Analog Stereo"));
    for (const auto& c : { Case { "Built-in Audio Analog Stereo", "Speakers" }, Case { "Only 44100", "Only 44100" },
                           Case { "Some Other Sink", "" } })
    {
        SCOPED_TRACE(c.setting);
        Start(c.setting);
        Ticks(1);
        auto* device = engine->deviceManager.getCurrentAudioDevice();
        EXPECT_EQ(device != nullptr ? device->getName() : juce::String(), juce::String(c.opens));
        engine.reset();
        settings.reset();
    }
}

TEST_F(EngineAudioOutput, EachOutputChangeListsTheDevicesPresentThen)
{
    Start("Late arrival");
    Ticks(1);
    EXPECT_EQ(audio->running, nullptr);

    // The device comes after the type was made: the next change makes a new type that lists it.
    audio->devices.push_back({ .name = "Late arrival" });
    const int typesBefore = audio->typesMade;
    settings->outputDevice.setAlways("Late arrival");
    EXPECT_EQ(audio->typesMade, typesBefore + 1);
    Ticks(1);
    ASSERT_NE(audio->running, nullptr);
    EXPECT_EQ(audio->running->getName(), "Late arrival");
}

} // namespace
