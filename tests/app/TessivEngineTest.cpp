// The engine on fakes of the machine: HID devices in memory (a simulated console among them), a
// USB bus in memory, a session without network, a device manager with a manual audio device.
#include "support/SessionRig.h"
#include "console/ConsoleDomains.h"
#include "support/EngineMachine.h"
#include "app/LoopbackConsoleNetwork.h"
#include "app/TessivEngine.h"

#include "audio/OutputDeviceWatcher.h"
#include "audio/streams/FilePlayer.h"
#include "console/Bravix.h"
#include "console/PadAssigner.h"
#include "console/SvIds.h"
#include "console/SyncTreeDevice.h"
#include "devices/jobs/LumoDiskFormatter.h"
#include "devices/update/GenericFirmwareUpdater.h"
#include "library/ApplicationSettings.h"
#include "library/TessivContents.h"
#include "platform/FakeAudioDevices.h"
#include "platform/FakeHidBackend.h"
#include "platform/FileOpener.h"
#include "support/AudioFixtures.h"
#include "support/MessageThreadWatchdog.h"
#include "support/MessageLoop.h"
#include "support/ScriptedClock.h"
#include "support/ScriptedMassStorage.h"
#include "support/SimulatedConsole.h"
#include "support/SimulatedVideoConsole.h"
#include "transport/QuorVendorId.h"
#include "transport/UsbDetector.h"
#include "update/FirmwareDataOTA.h"
#include "update/TessivAppUpdater.h"
#include "update/UpdateTables.h"
#include "videoconsole/transfer/CambrelSFTPClient.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

using namespace tessiv::test;
using UID = BaseSessionInfo::UID;

namespace {

// A clock whose waits for an event really wait for it, each moving the clock on by only 1 ms:
// a bounded wait lasts until its event comes (or 1000 such waits), however slow the machine.
class PatientClock final : public platform::Clock
{
public:
    std::int64_t nowMs() override { return now; }
    // Adds the whole time asked for at once without really sleeping, unlike waitForEvent, which
    // blocks for real and counts 1 ms whatever was asked.
    void sleepMs(int ms) override { now += ms; }
    void waitForEvent(int ms, const std::function<void(int)>& wait) override
    {
        // The real wait comes first, so the clock moves on only after the event or the timeout,
        // and a caller that loops until a deadline still gets there if no event comes.
        wait(ms);
        ++now;
    }

private:
    std::atomic<std::int64_t> now { 0 };
};

// An output device that renders a block only when the test asks, on the test's thread.
class ManualAudioDevice final : public juce::AudioIODevice
{
public:
    ManualAudioDevice() : juce::AudioIODevice("Manual output", "Manual") {}
    // Goes through close() and stop(), so a callback still attached is told audioDeviceStopped()
    // before the device's memory goes.
    ~ManualAudioDevice() override { close(); }

    juce::StringArray getOutputChannelNames() override { return { "L", "R" }; }
    juce::StringArray getInputChannelNames() override { return {}; }
    // One rate and one block size are on offer, and they must agree with getCurrentSampleRate(),
    // getCurrentBufferSizeSamples() and the 1024 frames renderBlock() hands over.
    juce::Array<double> getAvailableSampleRates() override { return { 48000.0 }; }
    juce::Array<int> getAvailableBufferSizes() override { return { 1024 }; }
    int getDefaultBufferSize() override { return 1024; }
    // Ignores the channels, rate and size asked for and reports the fixed format above. An empty
    // string is JUCE's sign that the device opened.
    juce::String open(const juce::BigInteger&, const juce::BigInteger&, double, int) override
    {
        isOpen_ = true;
        return {};
    }
    void close() override
    {
        stop();
        isOpen_ = false;
    }
    bool isOpen() override { return isOpen_; }
    void start(juce::AudioIODeviceCallback* c) override
    {
        // The callback is prepared before it is stored, so renderBlock() cannot hand a block to
        // one that does not know its format yet. The call is made outside the lock.
        if (c != nullptr)
            c->audioDeviceAboutToStart(this);
        const juce::ScopedLock l(lock);
        callback = c;
    }
    void stop() override
    {
        juce::AudioIODeviceCallback* was = nullptr;
        {
            // renderBlock() holds this lock for the whole of its call into the callback. Once the
            // pointer is taken out here no block is in progress and no later one can reach the
            // callback, so audioDeviceStopped() can follow outside the lock.
            const juce::ScopedLock l(lock);
            was = std::exchange(callback, nullptr);
        }
        // Null when nothing was started or stop() has already run, so close() after stop() does
        // not notify the callback twice.
        if (was != nullptr)
            was->audioDeviceStopped();
    }
    bool isPlaying() override { return callback != nullptr; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return 1024; }
    double getCurrentSampleRate() override { return 48000.0; }
    int getCurrentBitDepth() override { return 32; }
    // A bit mask: 3 is binary 11, which means channels 0 and 1 are both active.
    juce::BigInteger getActiveOutputChannels() const override { return 3; }
    juce::BigInteger getActiveInputChannels() const override { return 0; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

    // Runs one block of 1024 frames on the calling thread and returns when the callback has
    // finished with it. Without a callback it does nothing, which lets a test go on rendering
    // after the engine has taken its callback away.
    void renderBlock()
    {
        juce::AudioBuffer<float> block(2, 1024);
        const juce::ScopedLock l(lock);
        if (callback != nullptr)
            callback->audioDeviceIOCallbackWithContext(nullptr, 0, block.getArrayOfWritePointers(), 2, 1024, {});
    }

private:
    juce::CriticalSection lock;
    juce::AudioIODeviceCallback* callback = nullptr;
    bool isOpen_ = false;
};

// A JUCE device type with a single output and no inputs. The device manager asks it for a device
// by name, and the test reaches the device made through `last`.
class ManualAudioDeviceType final : public juce::AudioIODeviceType
{
public:
    ManualAudioDeviceType() : juce::AudioIODeviceType("Manual") {}
    void scanForDevices() override {}
    juce::StringArray getDeviceNames(bool wantInputNames) const override
    {
        return wantInputNames ? juce::StringArray() : juce::StringArray { "Manual output" };
    }
    int getDefaultDeviceIndex(bool) const override { return 0; }
    int getIndexOfDevice(juce::AudioIODevice* d, bool asInput) const override
    {
        // Every non-null device counts as the one output, index 0; a null device or a question
        // about inputs gives -1, JUCE's "not found".
        return d != nullptr && ! asInput ? 0 : -1;
    }
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice(const juce::String& output, const juce::String&) override
    {
        // An empty name is accepted as the default device. Another name gets null, so a wrong name
        // in a setup shows up as a failed open.
        if (output.isNotEmpty() && output != "Manual output")
            return nullptr;
        // The caller owns the new device, as JUCE's createDevice() requires. `last` is a borrowed
        // pointer to the newest one and dangles once the device manager has deleted it.
        last = new ManualAudioDevice();
        return last;
    }

    ManualAudioDevice* last = nullptr;
};

// Everything the engine is given, and the machine it is given as fakes.
struct EngineRig : EngineInputs
{
    // Copied into the options by options(), so a test must set it before calling make(). The rig
    // does not own it: the clock has to stay alive until the engine is gone, since the engine's
    // end uses it.
    platform::Clock* shutdownClock = nullptr;
    // Null until the engine calls the audioDeviceTypes factory. The type is then handed over to
    // the engine, so this pointer is good only while the engine lives.
    ManualAudioDeviceType* audioType = nullptr;

    std::vector<juce::String> steps;
    // Runs inside the engine's constructor and destructor, right after the step's name is
    // recorded. It should use the engine it is passed: `engine` is still null during the build,
    // because make_unique returns only afterwards, and null again during the teardown, because
    // reset() clears the pointer before it deletes.
    std::function<void(TessivEngine&, const juce::String&)> atStep;
    std::unique_ptr<TessivEngine> engine;

    // The teardown still reports its steps through onStep, which writes `steps` and calls
    // `atStep`, so the engine has to go while both members, and the inputs in the base, are alive.
    ~EngineRig() { engine.reset(); }

    TessivEngine::Options options()
    {
        auto o = EngineMachine::options();
        o.session.audioDevices = &audio;
        o.clock = shutdownClock;
        o.audioDeviceTypes = [this] {
            auto type = std::make_unique<ManualAudioDeviceType>();
            // The raw pointer is taken before the unique_ptr is moved into the list, after which
            // `type` is empty.
            audioType = type.get();
            std::vector<std::unique_ptr<juce::AudioIODeviceType>> types;
            types.push_back(std::move(type));
            return types;
        };
        // Captures the rig's address, so the rig must stay where it is for as long as the engine
        // made from these options lives.
        o.onStep = [this](TessivEngine& e, const char* step) {
            steps.push_back(step);
            if (atStep)
                atStep(e, step);
        };
        return o;
    }

    TessivEngine& make() { return make(options()); }
    TessivEngine& make(TessivEngine::Options o)
    {
        engine = std::make_unique<TessivEngine>(settings, appUpdater, firmwareData, suspended, std::move(o));
        return *engine;
    }

    // The engine's audio callback on the manual output at 48 kHz in blocks of 1024, rendered by
    // the test (audioType->last).
    ::testing::AssertionResult openManualOutput(TessivEngine& e)
    {
        juce::AudioDeviceManager::AudioDeviceSetup setup;
        setup.outputDeviceName = "Manual output";
        setup.sampleRate = 48000.0;
        setup.bufferSize = 1024;
        // No inputs, two outputs, no saved state and no fallback to a default device: if the
        // manual output cannot be opened, the error comes back here and no other device takes its
        // place.
        if (const auto error = e.deviceManager.initialise(0, 2, nullptr, false, {}, &setup); error.isNotEmpty())
            return ::testing::AssertionFailure() << "the manual output did not open: " << error;
        if (audioType == nullptr || audioType->last == nullptr)
            return ::testing::AssertionFailure() << "no manual device was made";
        // Added after the device is open, so JUCE calls the callback's audioDeviceAboutToStart()
        // at once. That is how the 48 kHz and 1024 frames reach the engine before the first block.
        e.deviceManager.addAudioCallback(&e.audioCallback);
        return ::testing::AssertionSuccess();
    }
};

// The names of this process's threads, as the kernel keeps them (at most 15 bytes).
std::multiset<std::string> threadNames()
{
    // A multiset, because several threads can share a name and the tests compare how many there
    // are before and after.
    std::multiset<std::string> names;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        // A thread can end between the listing and this read. The read then fails and an empty
        // name is counted, which does not disturb the counts of the names the tests ask for.
        std::getline(comm, name);
        names.insert(name);
    }
    return names;
}

} // namespace

TEST(Engine, BuildsItsServicesInOrderAndTearsThemDownInReverse)
{
    EngineRig rig;
    platform::FakeHidBackend& hid = *rig.hid;
    // A device already plugged in when the application starts.
    hid.attach({ "early", QuorVendorId, 48, 0xFF00, 0x0100, "EARLY-1", 0, 255 });

    struct Seen
    {
        bool backgroundRunning = false;
        bool viewsBuilt = false;
    };
    std::map<juce::String, Seen> seen;
    int devicesWhenSessionBuilt = -1;
    rig.atStep = [&](TessivEngine& e, const juce::String& step) {
        // Both members are null until their own step, so each is tested for null before use. The
        // state is stored under the step's name because it cannot be asked for later, when
        // everything has been built.
        seen[step] = { e.backgroundThread != nullptr && e.backgroundThread->isThreadRunning(), e.views != nullptr };
        if (step == "session")
            devicesWhenSessionBuilt = (int) e.session->GetActiveDeviceUids().size();
    };
    rig.make();

    // The order is part of the test: moving a service in the engine's constructor fails it even if
    // all of them still get built.
    const std::vector<juce::String> built { "window state", "outputFormat", "deviceManager", "formatManager",
                                            "backgroundThread", "exporter", "hidDevices", "firmwareUpdater",
                                            "backUp", "checker", "diskFormatter", "factoryResetter",
                                            "session", "player", "contents", "padAssigner",
                                            "usbDetector", "audioCallback", "formats", "player format",
                                            "backgroundThread started", "console address", "views",
                                            "outputDevice connected", "output opening" };
    EXPECT_EQ(rig.steps, built);
    EXPECT_EQ(devicesWhenSessionBuilt, 1) << "the first HID scan runs before the session is built";
    for (const char* client : { "exporter", "backUp", "checker", "diskFormatter", "factoryResetter", "player" })
        EXPECT_FALSE(seen[client].backgroundRunning) << client << " is built before \"Tessiv Background\" starts";
    EXPECT_TRUE(seen["backgroundThread started"].backgroundRunning);
    EXPECT_FALSE(seen["backgroundThread started"].viewsBuilt) << "the thread runs before any console view exists";
    // The session refers to the engine's own formatter instead of holding another. This is why the
    // formatter is built before the session and, in the list below, goes after it.
    EXPECT_EQ(&rig.engine->session->diskFormatter, rig.engine->diskFormatter.get());

    // Drops the build's steps so that the comparison below sees the teardown alone.
    rig.steps.clear();
    rig.engine.reset();
    // Not a plain mirror of the build: the audio callback leaves ahead of the views although they
    // were built after it, and the link is flushed once the player has gone but while the session
    // still exists.
    const std::vector<juce::String> tornDown { "~transferMode", "~audioCallback", "~views", "~usbDetector",
                                               "~padAssigner", "~contents", "~player", "~link flushed",
                                               "~session", "~factoryResetter", "~diskFormatter", "~checker",
                                               "~backUp", "~firmwareUpdater", "~hidDevices", "~exporter",
                                               "~backgroundThread", "~formatManager", "~deviceManager" };
    EXPECT_EQ(rig.steps, tornDown);
}

TEST(Engine, OnceBuiltEveryServiceAndViewIsThereAndItsThreadsRun)
{
    EngineRig rig;
    // Taken before the engine is built, since the process may already have threads of the same
    // name. The checks below look at the difference.
    const auto before = threadNames();
    auto& e = rig.make();

    for (const auto* service : std::initializer_list<const void*> {
             e.outputFormat.get(), e.formatManager.get(), e.backgroundThread.get(), e.exporter.get(), e.hidDevices.get(),
             e.firmwareUpdater.get(), e.backUp.get(), e.checker.get(), e.diskFormatter.get(), e.factoryResetter.get(),
             e.session.get(), e.player.get(), e.contents.get(), e.padAssigner.get(), e.usbDetector.get(), e.views.get() })
        EXPECT_NE(service, nullptr);
    auto& v = *e.views;
    for (const auto* view : std::initializer_list<const void*> {
             v.currentChannel.get(), v.soundPads.get(), v.brightness.get(), v.shows.get(), v.currentShow.get(),
             v.soundPadsRecorder.get(), v.miscSystem.get(), v.storageVolumes.get(), v.systemUpdate.get(),
             v.networkData.get(), v.output.get(), v.dateTime.get(), v.masterChannel.get(), v.recorder.get(),
             v.selectedBank.get(), v.radio.get(), v.fxPresets.get(), v.streamMixes.get() })
        EXPECT_NE(view, nullptr);

    EXPECT_TRUE(e.backgroundThread->isThreadRunning());
    EXPECT_EQ(e.backgroundThread->getThreadName(), "Tessiv Background");
    EXPECT_TRUE(e.firmwareUpdater->Thread().isThreadRunning());
    EXPECT_EQ(e.firmwareUpdater->Thread().getThreadName(), "Firmware Updater");
    EXPECT_FALSE(e.contents->isThreadRunning()) << "the library starts its thread when it is asked to scan";
    EXPECT_EQ(e.contents->getThreadName(), "Tessiv Contents");
    EXPECT_EQ(e.contents->GetRecordingNamesFile().getParentDirectory(), rig.settingsFolder.getFile())
        << "the recordings' names are kept with the settings the engine was given";
    // The pad assigner's thread is its own; the kernel knows it by its name (the longer names
    // above do not fit the kernel's 15 bytes, so JUCE cannot give them to their threads).
    EXPECT_TRUE(pumpUntil([&] { return threadNames().count("PadAssigner") == before.count("PadAssigner") + 1; }));

    // The HID scan runs by itself: a device plugged in now is found without a call.
    rig.hid->attach({ "late", QuorVendorId, 48, 0xFF00, 0x0100, "LATE-1", 0, 255 });
    // Two waits, because the scan finds the device first and the session lists it as a step of its
    // own.
    EXPECT_TRUE(pumpUntil([&] { return e.hidDevices->GetDeviceIds().size() == 1; }));
    EXPECT_TRUE(pumpUntil([&] { return e.session->GetActiveDeviceUids().size() == 1; }));

    rig.engine.reset();
    // Checked without pumping: the thread has to have ended by the time the engine's destructor
    // returns.
    EXPECT_EQ(threadNames().count("PadAssigner"), before.count("PadAssigner")) << "stopped with the engine";
}

TEST(Engine, KnowsTheSystemsAudioFormatsWithWavTheDefault)
{
    EngineRig rig;
    auto& formats = *rig.make().formatManager;
    juce::StringArray names;
    for (auto* f : formats)
        names.add(f->getFormatName());
    // Compares the order as well as the names. JUCE's lookup by extension returns the first format
    // that matches, so the order decides when two formats claim the same extension.
    EXPECT_EQ(names, (juce::StringArray { "MP3 file", "UQZ file", "EQZ file", "WAV file", "AIFF file", "FLAC file",
                                          "Ogg-Vorbis file" }));
    ASSERT_NE(formats.getDefaultFormat(), nullptr);
    EXPECT_EQ(formats.getDefaultFormat()->getFormatName(), "WAV file");
    // The lookup ignores case, and .bwf has no format of its own but belongs to the WAV format.
    EXPECT_EQ(formats.findFormatForFileExtension(".UQZ")->getFormatName(), "UQZ file");
    EXPECT_EQ(formats.findFormatForFileExtension(".bwf")->getFormatName(), "WAV file");
}

TEST(Engine, TheConsoleNetworkAddressReachesTheSessionOnlyWhenSet)
{
    struct Case
    {
        const char* ip;
        int port;
        const char* expectedIp;
        int expectedPort;
    } cases[] = {
        { "", 4321, "", 0 },
        { "192.168.1.20", 4321, "192.168.1.20", 4321 },
        { "10.0.0.7", 1234, "10.0.0.7", 1234 },
    };
    // In the first row the port is 4321 but the address is empty, and the session keeps port 0: a
    // port without an address is not passed on.
    for (const auto& c : cases)
    {
        EngineRig rig;
        rig.settings.bravixIp.set(c.ip);
        rig.settings.bravixPort.set(c.port);
        juce::String ipWhenViewsBuilt = "(not reached)";
        rig.atStep = [&](TessivEngine& e, const juce::String& step) {
            // The teardown reports "~views", so this matches during the build alone. That matters
            // because the string is declared after the rig and is already gone when the rig takes
            // its engine down.
            if (step == "views")
                ipWhenViewsBuilt = e.session->consoleAddress;
        };
        auto& e = rig.make();
        EXPECT_EQ(e.session->consoleAddress, c.expectedIp) << c.ip;
        EXPECT_EQ(e.session->consolePort, c.expectedPort) << c.ip;
        EXPECT_EQ(ipWhenViewsBuilt, c.expectedIp) << "before any view is built";
    }
}

TEST(Engine, FindsAVideoConsoleOnTheNetworkAndHandsItsFileTransferTheSettingsFolder)
{
    struct MinimumVersion
    {
        // The member initialiser saves the global before the constructor body overwrites it, and
        // the destructor puts it back even when an ASSERT leaves the test early. Without it, the
        // changed minimum would leak into later tests in the same process.
        juce::String saved = minimumCambrelVersion;
        MinimumVersion() { minimumCambrelVersion = "1.1.00.836"; }
        ~MinimumVersion() { minimumCambrelVersion = saved; }
    } minimum;
    tessiv::test::SimulatedVideoConsole console;
    console.setDeviceName("Studio Desk");
    console.setLayouts("<PipLayouts><LayoutGroup name=\"PiP\"><Layout><Rectangle name=\"Back\"/></Layout>"
                       "</LayoutGroup></PipLayouts>");
    // Declared before the rig, and so destroyed after it: the engine's discovery borrows the
    // interfaces of this object, and both are still there when the engine goes.
    LoopbackConsoleNetwork network;
    ASSERT_TRUE(network.responder.isReady());
    network.answerAs("Studio Desk", "ZB-ENGINE-1");

    EngineRig rig;
    auto o = rig.options();
    o.session.startDiscovery = true;
    o.session.discovery.interfaces = network.interfaces.get();
    o.session.discovery.targets = { "127.0.0.1" };
    // Both ports come from the fakes, so discovery and the console's link talk to this test's own
    // sockets on the loopback address.
    o.session.discovery.port = network.responder.port();
    o.session.cambrelOsc.port = console.port();
    auto& e = rig.make(std::move(o));

    // A video console is identified by its type and its IPv4 address as a number, so the test can
    // work out the id before the console has been found.
    const BaseSessionInfo::UID uid(BaseSessionInfo::Cambrel, platform::parseIpv4("127.0.0.1"));
    ASSERT_TRUE(pumpUntil([&] { return e.session->FindDevice(uid).info.connected.get(); }));
    // A lower bound, because discovery may well ask more than once before the answer has been
    // handled.
    EXPECT_GE(network.responder.queriesHeard(), 1);
    auto& entry = e.session->FindDevice(uid);
    EXPECT_EQ(entry.info.cambrelInfo.address.get(), "127.0.0.1");
    EXPECT_EQ(e.session->GetCambrelSFTPClient(uid).getOptions().settingsFolder, rig.settingsFolder.getFile());

    // Being found and being linked are separate states: `connected` came true from discovery,
    // while `linkConnected` is awaited only after this request.
    entry.info.cambrelInfo.requestConnect();
    ASSERT_TRUE(pumpUntil([&] { return entry.info.cambrelInfo.linkConnected.get(); }));
    ASSERT_TRUE(console.waitForMessages(4));
    juce::StringArray requests;
    for (const auto& m : console.received())
        requests.add(juce::String(m.address));
    // The exact list and order of requests that open a link. A fifth message that had arrived by
    // now would fail the comparison too.
    EXPECT_EQ(requests, juce::StringArray({ "/device/refresh", "/device/timeGet", "/show", "/pipLayouts" }));
    rig.engine.reset();
}

TEST(Engine, TheUsbDetectorReportsOnlyTheVideoConsole)
{
    EngineRig rig;
    auto& e = rig.make();
    std::vector<int> added;
    // Declared after the rig, so the connection is cut before the engine and its detector go.
    sigslot::scoped_connection c = e.usbDetector->deviceAdded.connect([&](const Usb::Device& d) { added.push_back(d.productId); });
    rig.usbBus->devices = { { "Video console", "VC-1", QuorVendorId, 109, 0x100 },
                            { "Other", "O-1", QuorVendorId, 110, 0x100 },
                            { "Stranger", "S-1", 0x1234, 109, 0x100 } };
    // The vendor and the product both have to match: the second device has our vendor with product
    // 110, the third has product 109 with vendor 0x1234. The poll reports directly, so no messages
    // need pumping.
    rig.usb->poll();
    EXPECT_EQ(added, std::vector<int> { 109 });
}

namespace {

// The engine with a simulated console on its HID devices, its link up and its tree in step.
struct EngineWithConsole : ::testing::Test
{
    EngineRig rig;
    // Has to stay below `rig`, because its initialiser uses the rig's HID backend.
    SimulatedConsole console { *rig.hid, { QuorVendorId } };
    // Belongs to the session. It is set by makeAndConnect() and dangles once the engine has been
    // reset.
    SyncTreeDevice* model = nullptr;

    void SetUp() override
    {
        // Tests look up these two branches by name before the engine exists, so they have to be
        // there from the start. Mode 0 means the console begins outside a transfer mode.
        console.state.appendChild(juce::ValueTree(SvIds::SYSTEM).setProperty(SvIds::transferModeType, 0, nullptr), nullptr);
        console.state.appendChild(juce::ValueTree(SvIds::NETWORK).setProperty(SvIds::ipAddress, "", nullptr), nullptr);
    }

    // Gives the console every property the engine's views and the console model read, as a real
    // console has them, so that the engine has no defaults to send once the link is up.
    void completeConsoleTree()
    {
        SyncMultiClient scratch;
        // A ValueTree is a handle to shared data, so this copies nothing: whatever the objects
        // below add through `scratch` lands in the console's own tree and stays there when they
        // are destroyed at the end. Values a test has set beforehand are kept; only what is
        // missing gets a default.
        scratch.tree = console.state;
        // An empty HID backend, so that the throwaway console model has no device to talk to.
        platform::FakeHidBackend none;
        HidDevices noDevices(none, false);
        Bravix bravix(scratch, {}, 0, noDevices);
        bravix.fullSync.set(true);
        ConsoleViews views(scratch);
        SyncProperty<bool> remount(scratch, SyncPath { SvIds::SYSTEM }, SvIds::remountPadStorage,
                                   ConsoleDomains::remountPadStorage);
    }

    TessivEngine& makeAndConnect()
    {
        // Has to come before the engine is built. Later, the engine would send its defaults over
        // the link, and tests that count writes would count those as well.
        completeConsoleTree();
        auto& e = rig.make();
        // No wait is needed: the console was attached with the fixture, and the engine's first HID
        // scan runs before the session is built.
        const auto uids = e.session->GetActiveDeviceUids();
        EXPECT_EQ(uids.size(), 1u);
        // This function returns a reference, so it cannot use ASSERT. If there is no device or it
        // is of another kind, `model` stays null, and each test has to check it before going on.
        model = uids.empty() ? nullptr : dynamic_cast<SyncTreeDevice*>(e.session->FindDevice(uids[0]).model.get());
        EXPECT_NE(model, nullptr);
        if (model != nullptr)
        {
            model->commsActive.set(true);
            EXPECT_TRUE(pumpUntil([&] { return model->fullSync.get(); }));
            // fullSync is the model's own word; comparing the whole trees makes sure that both
            // sides really hold the same data before the test changes something.
            EXPECT_TRUE(pumpUntil([&] { return e.session->syncClient->tree.isEquivalentTo(console.state); }));
        }
        return e;
    }

    int transferModeWrites(int value)
    {
        int n = 0;
        // Counts the writes received instead of looking at the console's state, which would read 0
        // after one write of 0 or after five.
        for (const auto& w : console.writesReceived(SvIds::transferModeType))
            n += (int) w.value == value ? 1 : 0;
        return n;
    }
};

} // namespace

TEST_F(EngineWithConsole, ShutDownSwitchesAConsoleInATransferModeBackOnce)
{
    PatientClock clock;
    rig.shutdownClock = &clock;
    auto& e = makeAndConnect();
    ASSERT_NE(model, nullptr);
    juce::ValueTree system = console.state.getChildWithName(SvIds::SYSTEM);
    // Changed on the console's side, so the engine learns of the mode over the link, and the wait
    // below makes sure it has done so before it is taken down.
    system.setProperty(SvIds::transferModeType, 2, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return (int) e.views->miscSystem->transferModeType.get() == 2; }));

    // Changes that fill the link's queue just before: the console's mode comes after them.
    e.views->networkData->ipAddress.set(juce::String::repeatedString("192.168.100.200 ", 60));
    rig.engine.reset();

    // The engine is already gone here. What it had queued is still being applied by the console,
    // so the test pumps messages until it shows.
    EXPECT_TRUE(pumpUntil([&] { return transferModeWrites(0) > 0; })) << "the console got its mode back";
    // The text set above has 16 characters and is repeated 60 times, so a length of 960 means that
    // the last chunk has arrived.
    EXPECT_TRUE(pumpUntil([&] { return console.state.getChildWithName(SvIds::NETWORK)[SvIds::ipAddress].toString().length() == 960; }));
    // Gives a second write of the mode time to show up before the count below.
    pumpMessages(100);
    EXPECT_EQ(transferModeWrites(0), 1);
    EXPECT_EQ((int) system[SvIds::transferModeType], 0);
    EXPECT_LT(clock.nowMs(), 1000) << "the wait ended when the queue was empty";
}

TEST_F(EngineWithConsole, ShutDownWritesNothingToAConsoleNotInATransferMode)
{
    PatientClock clock;
    rig.shutdownClock = &clock;
    makeAndConnect();
    ASSERT_NE(model, nullptr);
    rig.engine.reset();
    // Nothing is expected, so there is no condition to wait for; a stray write gets 200 ms to
    // arrive.
    pumpMessages(200);
    EXPECT_EQ(console.writesReceived(SvIds::transferModeType).size(), 0u);
}

TEST_F(EngineWithConsole, ShutDownWaitsForTheLinkAtMostASecond)
{
    ScriptedClock clock(0);
    rig.shutdownClock = &clock;
    auto& e = makeAndConnect();
    ASSERT_NE(model, nullptr);
    // About twenty chunks, which the link sends 100 ms apart: more than the wait allows.
    e.views->networkData->ipAddress.set(juce::String::repeatedString("0123456789", 500));
    rig.engine.reset();
    // Twenty chunks at 100 ms need about 2000 ms, so the queue cannot empty in time and the limit
    // has to end the wait. The lower bound shows that the engine did not give up early, the upper
    // one lets its last wait overrun by less than 20 ms.
    EXPECT_GE(clock.nowMs(), TessivEngine::shutdownSendLimitMs);
    EXPECT_LT(clock.nowMs(), TessivEngine::shutdownSendLimitMs + 20);
}

TEST(Engine, TheAudioCallbackLeavesTheDeviceBeforeAnyServiceGoes)
{
    EngineRig rig;
    auto& e = rig.make();
    ASSERT_TRUE(rig.openManualOutput(e));
    // These values come from the manual device by way of the callback, which was told the format
    // when openManualOutput() added it.
    EXPECT_EQ(e.outputFormat->sampleRate.get(), 48000.0);
    EXPECT_EQ(e.outputFormat->blockSize.get(), 1024u);
    EXPECT_EQ(e.player->sampleRate.get(), 48000.0) << "the player follows the device's format";
    // A playing player: every block the callback renders reads the player and its stream.
    e.player->playing = true;
    rig.audioType->last->renderBlock();

    int blocksAfterServicesWent = 0;
    rig.atStep = [&](TessivEngine&, const juce::String& step) {
        // "~transferMode" and "~audioCallback" are left out because the test is about what follows
        // them, and "~deviceManager" because the manager owns the device and `last` may no longer
        // point to one.
        if (step.startsWith("~") && step != "~transferMode" && step != "~audioCallback" && step != "~deviceManager")
        {
            // The device goes on rendering while the engine comes down; under the address
            // sanitizer a block that reached a deleted player or stream stops the test here.
            rig.audioType->last->renderBlock();
            ++blocksAfterServicesWent;
        }
    };
    rig.engine.reset();
    // A full teardown reports 19 steps and the filter drops three, which leaves 16. The bound
    // makes sure that blocks really were rendered, so the test cannot pass with nothing exercised.
    EXPECT_GT(blocksAfterServicesWent, 10);
}

// A recording's mount stops answering while it plays, and the application ends: the engine's end
// (the player, then the background thread the wireless jobs share) does not wait for that read,
// and kills no thread. Once the mount answers, the reading thread ends too.
TEST(Engine, ItsEndDoesNotWaitForARecordingsReadThatHangs)
{
    TemporaryFolder folder;
    const auto recording = folder / "ramp.wav";
    ASSERT_TRUE(writeWav(recording, 1, 48000, 32, 48000, [](int, std::int64_t i) { return (float) i / 48000.0f; }));
    const auto path = recording.getFullPathName();
    // Shared by the test and the engine: the reading thread is still inside this opener after the
    // engine has gone, and the test needs it to let the read finish.
    const auto opener = std::make_shared<platform::HeldFileOpener>();
    EngineRig rig;
    const auto before = threadNames();
    auto o = rig.options();
    o.fileOpener = opener;
    // This clock lives inside the opener, so the test's own share of the opener keeps it valid for
    // longer than the engine.
    o.fileClock = &opener->clock();
    auto& e = rig.make(std::move(o));
    ASSERT_TRUE(rig.openManualOutput(e));
    e.player->file.set(path);
    // Opening the file needs reads as well. Holding them before the length is known would block
    // the opening instead of the playback this test is about.
    ASSERT_TRUE(pumpUntil([&] { return !e.player->GetStream().opening.get() && e.player->GetLength() > 0; }));
    e.player->Play();
    opener->holdReads(path);
    // Each turn renders a block, which moves the playback on, until the stream asks for more of
    // the file and that read is caught.
    ASSERT_TRUE(pumpUntil([&] {
        rig.audioType->last->renderBlock();
        return opener->waiting(path) >= 1;
    })) << "the player never read";

    MessageThreadWatchdog watchdog;
    watchdog.doing("ending the engine while a recording's read hangs");
    rig.engine.reset();
    // The read is still held after reset() has returned, which shows that the engine's end did not
    // depend on it.
    EXPECT_GE(opener->waiting(path), 1) << "the engine's end waited for the read";
    // One stream thread more than before the engine: it was neither waited for nor killed, and it
    // has to manage without the engine from here on.
    EXPECT_EQ(threadNames().count("Tessiv Stream"), before.count("Tessiv Stream") + 1) << "left in its read";

    watchdog.doing("the mount answers after the engine has gone");
    // Has to happen before the test ends, or the thread would stay in its read. Afterwards it ends
    // by itself, hence the wait below instead of a direct check.
    opener->release(path);
    EXPECT_TRUE(pumpUntil([&] { return threadNames().count("Tessiv Stream") == before.count("Tessiv Stream"); }));
}

TEST(Engine, PadTransfersReachOnlyTheVolumeTheSessionTiedToTheirConsole)
{
    EngineRig rig;
    ScriptedMassStorage storage;
    SimulatedConsole console { *rig.hid, { QuorVendorId, 48, "CONS-7", "cons-7" } };
    const auto own = storage.mount({ "OWN", { "pads" }, "CONS-7" });
    // Names a console that is not attached, while OWN above names CONS-7, the simulated console's
    // own.
    storage.mount({ "ORPHAN", { "Sonvex" }, "CONS-OTHER" });
    auto o = rig.options();
    o.session.volumeRoots = { storage.mediaRoot() };
    o.session.storage = storage.environment();
    auto& e = rig.make(std::move(o));
    // The volumes have not been scanned yet, so the console is the one device in the list and
    // index 0 is certain to be it.
    const auto consoleUid = e.session->GetActiveDeviceUids().at(0);
    auto* model = dynamic_cast<SyncTreeDevice*>(e.session->FindDevice(consoleUid).model.get());
    ASSERT_NE(model, nullptr);
    // With the signal blocked, the flag becomes true without telling its listeners, so the console
    // counts as active and nothing that waits for the signal is set going.
    model->commsActive.changed.block();
    model->commsActive.set(true);
    model->commsActive.changed.unblock();
    ASSERT_TRUE(tessiv::test::scanVolumes(*e.session));

    const auto uids = e.session->GetActiveDeviceUids();
    // OWN is missing from the list because it was tied to its console; the orphan appears as a
    // device of its own.
    ASSERT_EQ(uids.size(), 2u) << "the console and the volume found without its console";
    // Picks whichever id is not the console's, so the test does not rely on the order of the list.
    const UID orphan = uids[0] == consoleUid ? uids[1] : uids[0];
    EXPECT_EQ((int) orphan.type, (int) BaseSessionInfo::ConsoleStorage);

    EXPECT_EQ(consoleVolumeMountPoint(*e.session, consoleUid), juce::String(own));
    EXPECT_EQ(consoleVolumeMountPoint(*e.session, orphan), "") << "a volume without its console";
    // The id alone is not enough: the same number under another type must not lead to the
    // console's volume.
    EXPECT_EQ(consoleVolumeMountPoint(*e.session, UID(2, consoleUid.id)), "") << "another type with the same id";
    EXPECT_EQ(consoleVolumeMountPoint(*e.session, BaseSessionInfo::noDevice), "");

    storage.unmount("OWN");
    // The session learns of the unmounting from a scan, so the mount point can be checked only
    // after this one.
    ASSERT_TRUE(tessiv::test::scanVolumes(*e.session));
    EXPECT_EQ(consoleVolumeMountPoint(*e.session, consoleUid), "") << "a volume that has gone";
}

TEST_F(EngineWithConsole, EveryViewFollowsTheConsolesTree)
{
    using juce::ValueTree;
    auto& s = console.state;
    auto system = s.getChildWithName(SvIds::SYSTEM);
    // Channel 3 is selected here, and the channels added below get listen sources 10 to 13, so the
    // current channel's view has to read 10 + 3 = 13. A view stuck on the first channel would read
    // 10.
    system.setProperty(SvIds::systemChannelSelected, 3, nullptr).setProperty(SvIds::systemDateTimezone, 5, nullptr)
        .setProperty(SvIds::updateVersion, "1.2.3", nullptr);
    for (int i = 0; i < 3; ++i)
        system.appendChild(ValueTree(SvIds::STORAGEVOLUME).setProperty(SvIds::storageVolumeName, "SD" + juce::String(i), nullptr), nullptr);
    for (int i = 0; i < 4; ++i)
        s.appendChild(ValueTree(SvIds::CHANNEL).setProperty(SvIds::channelListenSource, 10 + i, nullptr), nullptr);
    s.getChildWithName(SvIds::NETWORK).setProperty(SvIds::ipAddress, "10.1.2.3", nullptr);
    s.appendChild(ValueTree(SvIds::GUI).setProperty(SvIds::screenBrightness, 7, nullptr).setProperty(SvIds::selectedBank, 2, nullptr), nullptr);
    s.appendChild(ValueTree(SvIds::CURRENTSHOW).setProperty(SvIds::currentShowName, "Show A", nullptr), nullptr);
    s.appendChild(ValueTree(SvIds::PADRECORDER).setProperty(SvIds::padRecordIdx, 4, nullptr), nullptr);
    s.appendChild(ValueTree(SvIds::OUTPUT).setProperty(SvIds::outputMonLevel, 0.5, nullptr), nullptr);
    s.appendChild(ValueTree(SvIds::MASTERCHANNEL).setProperty(SvIds::masterDelaySeconds, 0.25, nullptr), nullptr);
    // Too large for 32 bits, so a view that narrowed the time would not give the same number back.
    s.appendChild(ValueTree(SvIds::RECORDER).setProperty(SvIds::recordTimeMs, (juce::int64) 123456789012, nullptr), nullptr);
    // The receiver's branch lies at the top level and the transmitters lie under RADIO, yet one
    // radio view reads both.
    s.appendChild(ValueTree(SvIds::RADIORX).setProperty(SvIds::rxRadioId, "RX9", nullptr), nullptr);
    ValueTree radio(SvIds::RADIO);
    // The first transmitter is left empty on purpose of position: the serial number belongs to the
    // second, so the check on transmitters[1] fails if the view mixes up the order.
    radio.appendChild(ValueTree(SvIds::RADIOTX), nullptr);
    radio.appendChild(ValueTree(SvIds::RADIOTX).setProperty(SvIds::txDeviceSN, "TX-1", nullptr), nullptr);
    s.appendChild(radio, nullptr);
    for (int i = 0; i < 16; ++i)
        s.appendChild(ValueTree(SvIds::VOCALOSTREAMMIX).setProperty(SvIds::streammixmixLevel, i / 20.0, nullptr), nullptr);

    // Connects once the tree has been filled, so the values reach the views with the first full
    // exchange and not as later changes.
    auto& e = makeAndConnect();
    ASSERT_NE(model, nullptr);
    const auto& v = *e.views;
    EXPECT_EQ(v.currentChannel->channelListenSource.get(), 13) << "the channel the console has selected";
    EXPECT_EQ(v.brightness->screenBrightness.get(), 7);
    EXPECT_EQ(v.currentShow->currentShowName.get(), "Show A");
    EXPECT_EQ(v.soundPadsRecorder->padRecordIdx.get(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(v.storageVolumes->volumes[(std::size_t) i]->storageVolumeName.get(), "SD" + juce::String(i));
    EXPECT_EQ(v.systemUpdate->updateVersion.get(), "1.2.3");
    EXPECT_EQ(v.networkData->ipAddress.get(), "10.1.2.3");
    EXPECT_EQ(v.output->outputMonLevel.get(), 0.5f);
    EXPECT_EQ(v.dateTime->systemDateTimezone.get(), 5);
    EXPECT_EQ(v.masterChannel->masterDelaySeconds.get(), 0.25f);
    EXPECT_EQ(v.recorder->recordTimeMs.get(), 123456789012);
    EXPECT_EQ(v.selectedBank->get(), 2);
    EXPECT_EQ(v.radio->rxRadioId.get(), "RX9");
    EXPECT_EQ(v.radio->transmitters[1]->txDeviceSN.get(), "TX-1");
    // The last of the 16 mixes: 15 / 20 = 0.75, which a float holds exactly, so plain equality
    // works.
    EXPECT_EQ((*v.streamMixes)[15].streammixmixLevel.get(), 0.75f);

    // And the other way: a view's change reaches the console.
    v.brightness->screenBrightness.set(9);
    EXPECT_TRUE(pumpUntil([&] { return (int) s.getChildWithName(SvIds::GUI)[SvIds::screenBrightness] == 9; }));
}

TEST(StorageVolumeState, ReadsAndWritesTheFiveFieldsAsText)
{
    using State = SvSyncTypes::StorageVolume::State_t;
    const auto state = [](juce::int64 capacity, juce::int64 free, bool a, bool b, bool c) {
        State s;
        s.fields = { capacity, free, a, b, c };
        return s;
    };
    // Text without a bar reads as the default state, so "12" does not give a capacity of 12, while
    // "5|7" fills the first two fields and leaves the rest at their defaults. 5368709120 is above
    // 2^32 and needs 64-bit fields.
    const struct
    {
        const char* text;
        State read;
    } reads[] = {
        { "0|0|0|0|0", State {} },
        { "5368709120|1073741824|1|1|0", state(5368709120, 1073741824, true, true, false) },
        { "12", State {} },
        { "", State {} },
        { "a|b|c|d|e", State {} },
        { "-3|4|2|0|7", state(-3, 4, true, false, true) },
        { "1|2|3|4|5|6", state(1, 2, true, true, true) },
        { "7||1", state(7, 0, true, false, false) },
        { "5|7", state(5, 7, false, false, false) },
        { " 42abc|  -9|  1x|0|0", state(42, -9, true, false, false) },
    };
    // Reading is lenient: leading blanks and trailing letters are dropped (" 42abc" gives 42),
    // letters alone or an empty field give 0 or false, each non-zero number makes a flag true (2
    // and 7 in "-3|4|2|0|7"), and a sixth field is ignored.
    for (const auto& r : reads)
        EXPECT_EQ(State::fromText(r.text), r.read) << "\"" << r.text << "\"";

    EXPECT_EQ(State {}.toText(), "0|0|0|0|0");
    // Flags are written as 1 or 0, and a negative number keeps its sign.
    EXPECT_EQ(state(5368709120, -1, true, false, true).toText(), "5368709120|-1|1|0|1");
    auto odd = State {};
    // Puts text where a flag belongs. Writing passes it on as it stands, but reading turns "x"
    // back into a flag, here false, so the round trip ends at the default state.
    odd.fields[2] = juce::String("x");
    EXPECT_EQ(odd.toText(), "0|0|x|0|0");
    EXPECT_EQ(State::fromText(odd.toText()), State {}) << "each field keeps the kind of its default";
}
