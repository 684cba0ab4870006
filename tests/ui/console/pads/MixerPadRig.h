// What the mixer and MIDI pad pages are built on in headless tests: the session's tree client
// mirrored from a console over the in-memory link, the console's pads view and the pads page's
// shared selection, a pad assigner over a stand-in pad volume (a temporary folder that a mount
// table of the test's own lists as mounted), and the application's player on its own thread.
#pragma once

#include "audio/streams/FilePlayer.h"
#include "console/PadAssigner.h"
#include "console/SoundPads.h"
#include "console/SvIds.h"

#include "support/FixtureTree.h"
#include "support/PageRig.h"

#include "PadVolumeRig.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tessiv::test {

// Every property change that reaches the console's tree, in order.
struct ConsoleWrites : juce::ValueTree::Listener
{
    explicit ConsoleWrites(juce::ValueTree root) : tree(root) { tree.addListener(this); }
    ~ConsoleWrites() override { tree.removeListener(this); }
    void valueTreePropertyChanged(juce::ValueTree& node, const juce::Identifier& p) override
    {
        seen.push_back({ p, node[p] });
    }
    // The values written to `name`, in order.
    std::vector<juce::var> of(const juce::Identifier& name) const
    {
        std::vector<juce::var> v;
        for (const auto& [p, value] : seen)
            if (p == name)
                v.push_back(value);
        return v;
    }
    juce::ValueTree tree;
    std::vector<std::pair<juce::Identifier, juce::var>> seen;
};

struct MixerPadRig : ::testing::Test
{
    PageRig page;
    FixtureTree fixture;
    juce::File volume { juce::String(std::filesystem::canonical(fixture.root()).string()) + "/vol" };
    juce::AudioFormatManager formats;
    juce::TimeSliceThread playerThread { "Tessiv Background" };
    std::unique_ptr<FilePlayer> player;
    std::unique_ptr<PadAssigner> assigner;
    std::unique_ptr<SvSyncTypes::SoundPads> pads;
    Property_Base<int> selectedPad { -1 };
    Property_Base<int> importPadIndex { -1 };
    Property_Base<BaseSessionInfo::UID> currentDevice;
    sigslot::signal_st<> stopPreview;
    std::vector<PadAssigner::State> started;
    const BaseSessionInfo::UID console { 1, 7 };
    std::unique_ptr<ConsoleRemountsPadStorage> remounts;

    SyncMultiClient& client() { return *page.session->syncClient; }

    void SetUp() override
    {
        ASSERT_TRUE(page.syncConsole());
        remounts = std::make_unique<ConsoleRemountsPadStorage>(page.console.state);
        formats.registerBasicFormats();
        playerThread.startThread();
        player = std::make_unique<FilePlayer>(playerThread, formats, page.clock);
        // The console's storage where the session has found it, as the application's locator
        // answers.
        assigner = std::make_unique<PadAssigner>(
            client(),
            [this](BaseSessionInfo::UID uid) { return page.session->FindDevice(uid).info.consoleCommon.storageVolume.get(); },
            formats, &page.clock);
        mountStandInPadVolume(*assigner, fixture, volume);
        startedConnection = assigner->started.connect([this](PadAssigner::State s) { started.push_back(s); });
        pads = std::make_unique<SvSyncTypes::SoundPads>(client());
        auto& info = page.Hold(0, console);
        info.consoleCommon.transferMode.set(TransferModeType::padStorage);
        info.consoleCommon.storageVolume.set(volume.getFullPathName());
        currentDevice.set(console);
    }

    void TearDown() override
    {
        startedConnection.disconnect();
        remounts.reset();
        pads.reset();
        assigner.reset();
        player.reset();
        playerThread.stopThread(5000);
    }

    // A mixer pad at `index` in `mode`, as the console holds it.
    std::shared_ptr<SvSyncTypes::Pad> mixerPad(int index, SvSyncTypes::Pad::MixerMode mode)
    {
        auto p = pads->getOrCreate(index);
        p->padIdx.set(index);
        p->padType.set(SvSyncTypes::Pad::PadTypeIds::Mixer);
        p->padMixerMode.set(mode);
        p->padName.set("Mixer" + juce::String(index + 1));
        return p;
    }

    // The console's own node of pad `index`.
    juce::ValueTree consolePad(int index)
    {
        for (auto child : page.console.state.getChildWithName(SvIds::SOUNDPADS))
            if (child.hasType(SvIds::PAD) && (int) child[SvIds::padIdx] == index)
                return child;
        return {};
    }

    // The console changes a property of pad `index` itself; done once the application's view has it.
    template <typename T>
    bool consoleSets(int index, const juce::Identifier& name, const juce::var& v, SyncPropertyBase<T>& view)
    {
        if (! pumpUntil([&] { return consolePad(index).isValid(); }))
            return false;
        auto node = consolePad(index);
        node.setProperty(name, v, nullptr);
        return pumpUntil([&] { return SyncValueTraits<T>::toVar(view.get()) == v; });
    }

    // A sound made by sox at `file`: 48 kHz, 16 bits, two channels, a 440 Hz tone.
    static void makeSound(const juce::File& file, double seconds = 0.3)
    {
        file.getParentDirectory().createDirectory();
        juce::ChildProcess sox;
        ASSERT_TRUE(sox.start(juce::StringArray { "/usr/bin/sox", "-n", "-r", "48000", "-b", "16", "-c", "2",
                                                  file.getFullPathName(), "synth", juce::String(seconds), "sine", "440" }));
        sox.readAllProcessOutput();
        ASSERT_TRUE(sox.waitForProcessToFinish(60000));
        ASSERT_TRUE(file.existsAsFile());
    }

    // A sound in pad `index`'s folder on the stand-in volume, named as the console names it.
    juce::File soundOnVolume(int index, const juce::String& name = "sound.wav", double seconds = 0.3)
    {
        auto file = volume.getChildFile(juce::String(index + 1)).getChildFile(name);
        makeSound(file, seconds);
        return file;
    }

    // What the console holds for `name` of pad `index` once the application's writes are in.
    juce::var onConsole(int index, const juce::Identifier& name)
    {
        pumpMessages();
        pumpUntil([&] { return page.session->syncClient->synced; });
        return consolePad(index)[name];
    }

private:
    sigslot::scoped_connection startedConnection;
};

} // namespace tessiv::test
