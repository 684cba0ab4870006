// A censor pad's preview end to end: a sox-made sound in the pad's folder of a stand-in pad
// volume, the censor page's play button, and the engine's player on the output it opened (a
// scripted audio device that renders one block when the test asks): the pad's samples reach the
// output, and play again stops them.
#include "ui/console/pads/CensorPage.h"

#include "app/TessivEngine.h"
#include "audio/OutputDeviceWatcher.h"
#include "audio/streams/FilePlayer.h"
#include "library/ApplicationSettings.h"
#include "platform/FakeAudioDevices.h"
#include "update/FirmwareDataOTA.h"
#include "update/TessivAppUpdater.h"

#include "support/AudioFixtures.h"
#include "support/EngineMachine.h"
#include "support/ScriptedAudioDevices.h"

#include "MixerPadRig.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace {

struct CensorPreviewThroughTheEngine : MixerPadRig
{
    TemporaryFolder settingsFolder;
    EngineMachine machine;
    std::shared_ptr<platform::FakeAudioDevices> devices = std::make_shared<platform::FakeAudioDevices>();
    OutputDeviceWatcher watcher { {}, *devices };
    TessivAppUpdater appUpdater { {}, {} };
    FirmwareDataOTA firmwareData { false, {}, {}, {} };
    Property_Base<bool> suspended { false };
    std::shared_ptr<ScriptedAudioState> audio = std::make_shared<ScriptedAudioState>();
    std::unique_ptr<ApplicationSettings> settings;
    std::unique_ptr<TessivEngine> engine;

    void SetUp() override
    {
        MixerPadRig::SetUp();
        audio->devices = { { .name = "Speakers" } };
        settings = std::make_unique<ApplicationSettings>(watcher, settingsFolder / "settings");
        settings->outputDevice.set("Speakers");
        auto o = machine.options();
        o.audioDevices = devices;
        o.audioDeviceTypes = [state = audio] { return makeScriptedAudioDeviceTypes(state); };
        engine = std::make_unique<TessivEngine>(*settings, appUpdater, firmwareData, suspended, std::move(o));
        // The engine's first tick opens the output.
        engine->timerCallback();
    }

    void TearDown() override
    {
        engine.reset();
        settings.reset();
        MixerPadRig::TearDown();
    }

    // One block of the output; false when the stream had nothing queued in time.
    bool renderBlock()
    {
        auto& stream = engine->player->GetStream();
        const bool ready = pumpUntil([&] { return stream.GetNumReady() >= 1024 || stream.HasReachedEnd(); });
        audio->running->RenderBlock();
        return ready;
    }
};

float peakOf(const std::vector<float>& samples, size_t from)
{
    float peak = 0.0f;
    for (size_t i = from; i < samples.size(); ++i)
        peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

} // namespace

TEST_F(CensorPreviewThroughTheEngine, ThePadsSoundReachesTheOutputUntilPlayStopsIt)
{
    ASSERT_NE(audio->running, nullptr) << "the engine opened no output";
    auto pad = mixerPad(3, SvSyncTypes::Pad::MixerMode::Censor);
    pad->padMixerCensorCustom.set(true);
    pad->padFilePath.set("/Application/emmc-data/pads/4/sound.wav");
    const auto sound = soundOnVolume(3, "sound.wav", 1.0);
    pumpMessages();
    CensorPage censor(*pads, selectedPad, *engine->formatManager, *page.session, currentDevice, *assigner,
                      importPadIndex, *engine->player, stopPreview);
    censor.setBounds(0, 0, 684, 300);
    selectedPad.set(3);
    ASSERT_TRUE(censor.playButton->isEnabled());

    // Silence before the preview.
    audio->running->RenderBlock(0.5f);
    EXPECT_EQ(peakOf(audio->running->Rendered()[0], 0), 0.0f);

    censor.playButton->triggerClick();
    ASSERT_TRUE(deliverPosted());
    ASSERT_TRUE(pumpUntil([&] { return ! censor.lookingForPreview(); })) << "the storage is looked at off this thread";
    EXPECT_EQ(engine->player->file.get(), sound.getFullPathName());
    EXPECT_TRUE(censor.playButton->playing);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(renderBlock());
    const auto& left = audio->running->Rendered()[0];
    const auto& right = audio->running->Rendered()[1];
    // sox's full-scale sine: past the fade-in, close to 1 on both channels.
    EXPECT_GT(peakOf(left, 1024), 0.9f);
    EXPECT_GT(peakOf(right, 1024), 0.9f);
    EXPECT_GT(engine->player->position.load(), 0u);
    const auto before = audio->running->Rendered()[0].size();

    // Play again stops it: the output is silent, the player lets the file go.
    censor.playButton->triggerClick();
    ASSERT_TRUE(deliverPosted());
    engine->player->timerCallback();
    EXPECT_FALSE(engine->player->playing.load());
    EXPECT_EQ(engine->player->file.get(), "");
    EXPECT_FALSE(censor.playButton->playing);
    audio->running->RenderBlock(0.5f);
    EXPECT_EQ(peakOf(audio->running->Rendered()[0], before), 0.0f);
}
