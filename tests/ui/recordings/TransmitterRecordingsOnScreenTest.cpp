// A transmitter chosen by its tile opens its on-board recordings, which wait for the volume the
// transmitter mounts in its storage mode. The simulated transmitters never mount one, as a
// transmitter whose storage fails to appear: the page shows its busy bar while the session looks
// for the volume and its mounting error once the search gives up, never a busy bar without end.
// The whole application under openbox, each transmitter chosen with a click on its tile (the one
// in its charge case through its row in the case's tile), the session's clock moved on by the
// test; at the transmitters' end, the storage-mode command only where it may be sent; and no
// onboard-recordings notice, which is about transmitters out of their case. The same window then
// opens the local recordings, whose take sits on a mount that stops answering: the click on its
// row holds neither the window nor the list, and the waveform and the transport show it once
// its file answers. It plays, and its reads stop answering in the middle: the transport's jumps,
// Pause and Play hold nothing and it plays on once they answer; a zoom in has the strip read
// into a read that does not answer, and the page of another device, which empties the strip,
// holds nothing either. Last, a console's volume as the local recordings: a recording renamed in
// the window is written to the console's file, the window never waiting on its volume.
#include "audio/OutputDeviceWatcher.h"
#include "library/ApplicationSettings.h"
#include "platform/FakeAudioDevices.h"
#include "platform/FileOpener.h"
#include "transport/QuorVendorId.h"
#include "ui/kit/WaveformThumbnail.h"
#include "ui/recordings/ExportPanel.h"
#include "ui/recordings/PlayerTimes.h"
#include "ui/recordings/RecordingListPanel.h"
#include "ui/recordings/Recordings.h"
#include "ui/recordings/RecordingsPanel.h"
#include "ui/recordings/TransportPanel.h"
#include "ui/recordings/WaveformOverview.h"
#include "ui/recordings/WaveformPanel.h"
#include "ui/shell/SidebarPanel.h"
#include "ui/shell/OnboardRecordingsWindow.h"
#include "ui/shell/SkarnCCDevice.h"

#include "support/AppOnScreen.h"
#include "support/Alerts.h"
#include "support/ChooserTyping.h"
#include "support/MessageThreadWatchdog.h"
#include "support/OwnDisplay.h"
#include "support/RecordingVolumes.h"
#include "support/ScriptedAudioDevices.h"
#include "support/SimulatedWirelessDevice.h"

#include <gtest/gtest.h>

#include <string>

using namespace tessiv::test;

namespace {

constexpr const char* caseSerial = "0A0B0C0D";
constexpr std::uint8_t storageModeCommand = 81;

SimulatedWirelessDevice& plugTransmitter(AppOnScreen& app, std::uint16_t product, const std::string& serial)
{
    auto& tx = app.plug<SimulatedWirelessDevice>({ QuorVendorId, product, serial, juce::String(serial).toLowerCase().toStdString(), 99 });
    // Not in the middle of an update, and answering the self-check.
    for (std::uint8_t c : { 54, 118, 119 })
        tx.setReportOneAnswer(c, 0);
    tx.setReportOneAnswer(56, 1);
    return tx;
}

int storageModeCommands(const SimulatedWirelessDevice& tx)
{
    int n = 0;
    for (const auto& r : tx.requests())
        if (r.reportId == 1 && ! r.bytes.empty() && r.bytes[0] == storageModeCommand)
            ++n;
    return n;
}

} // namespace

TEST(TransmitterRecordingsOnScreen, AVolumeThatNeverComesEndsTheBusyBarInTheMountingError)
{
    if (! runOnOwnDisplay(true))
        return;
    AppOnScreen app;
    // Local recordings chosen in an earlier run; their files open through the held opener, which
    // stands for a mount that stops answering.
    TemporaryFolder localFolder;
    RecorderVolume local(localFolder.get());
    const auto take = local.addWav("REC1.WAV", 48000 * 3, 48000, 16);
    const auto held = std::make_shared<platform::HeldFileOpener>();
    // An output to play through, which gives the player its rate.
    const auto audio = std::make_shared<ScriptedAudioState>();
    audio->devices = { { .name = "Speakers" } };
    app.adjustPlatform = [held, audio](AppPlatform& p) {
        p.audioDeviceTypes = [audio] { return makeScriptedAudioDeviceTypes(audio); };
        p.adjustEngine = [machine = p.adjustEngine, held](TessivEngineOptions& o) {
            machine(o);
            o.fileOpener = held;
            o.fileClock = &held->clock();
        };
    };
    {
        platform::FakeAudioDevices audio;
        OutputDeviceWatcher watcher({}, audio);
        ApplicationSettings earlier(watcher, app.settingsFolder.get());
        earlier.localContentsPath.set(local.folder().getFullPathName());
        earlier.outputDevice.set("Speakers");
        ASSERT_TRUE(earlier.saveIfNeeded());
    }
    // The charge case before the transmitter docked in it: the case's key is its serial number,
    // which the transmitter reports as the case it sits in.
    app.plug<SimulatedWirelessDevice>({ QuorVendorId, 90, caseSerial, "0a0b0c0d", 99 });
    auto& secondGeneration = plugTransmitter(app, 41, "TX-41");
    auto& inCase = plugTransmitter(app, 86, "TX-86-IN-CASE");
    // Its poll reads the battery and the clock before the case it sits in, and stops at the
    // first read that fails.
    inCase.setValue(0, { 80 });
    inCase.setValue(1, { 0, 0, 0, 0 });
    inCase.setValue(32, { 1, 0x0D, 0x0C, 0x0B, 0x0A });
    ASSERT_TRUE(app.start());
    // Neither transmitter is one the onboard-recordings notice is about while it sits in its
    // case (nor before it has said where it sits).
    auto& notice = app.content().onboardRecordingsWindow->shown;
    bool noticeShown = notice.get();
    sigslot::scoped_connection noticeWatch = notice.changed.connect([&](bool shown) { noticeShown = noticeShown || shown; });
    app.window().setTopLeftPosition(0, 60);

    // Chosen inside the case's tile once it sits there, not from a tile of its own that the list
    // replaces when the case's key arrives.
    const auto inCaseTile = [&] {
        const auto uid = app.uidOf("TX-86-IN-CASE");
        return uid != BaseSessionInfo::noDevice && app.tileOf(uid) != nullptr
               && dynamic_cast<SkarnCCDevice*>(app.tileOf(uid)->getParentComponent()) != nullptr;
    };
    ASSERT_TRUE(pollWhilePumping(inCaseTile)) << "the transmitter is not in its case's tile; " << app.presentDevices();

    auto& panel = app.content().rightPanel->getRecordingsPanel();
    const auto error = juce::translate("MOUNTING_MASS_STORAGE_ERROR");
    const auto busy = [&] { return panel.isShowing() && panel.progressBar.isVisible() && ! panel.statusLabel.isVisible(); };
    const auto showsError = [&] {
        return panel.isShowing() && panel.statusLabel.isShowing() && panel.statusLabel.getText() == error
               && ! panel.progressBar.isVisible() && ! panel.listPanel->isVisible();
    };

    // Each page waits for its transmitter's volume, which the session looks for (the clock stands).
    for (const char* transmitter : { "TX-41", "TX-86-IN-CASE" })
    {
        SCOPED_TRACE(transmitter);
        // (A change of the case's flag rebuilds the whole list, moving the tiles under the pointer.)
        ASSERT_TRUE(pollWhilePumping(inCaseTile)) << "the transmitter left its case's tile; " << app.presentDevices()
                                                  << "; " << app.screenshot("left-the-case").getFullPathName();
        ASSERT_NE(app.clickTileOf(transmitter), BaseSessionInfo::noDevice);
        EXPECT_TRUE(pollWhilePumping(busy)) << "no busy bar while the volume is looked for";
    }

    // The search gives up: the page says so and the busy bar goes; the other transmitter's search,
    // under way as long, has given up too.
    EXPECT_TRUE(app.advanceSessionClockUntil(showsError))
        << "busy bar " << panel.progressBar.isVisible() << ", text \"" << panel.statusLabel.getText() << "\"; "
        << app.screenshot("no-mounting-error").getFullPathName();
    ASSERT_NE(app.clickTileOf("TX-41"), BaseSessionInfo::noDevice);
    EXPECT_TRUE(pollWhilePumping(showsError)) << app.screenshot("no-mounting-error-TX-41").getFullPathName();

    // The error stays: the session does not ask again by itself. Outside a charge case the
    // transmitter was told once to switch to its storage mode; in its case it is not (the case
    // gives the computer its storage).
    app.sessionClock.advance(30000);
    pumpMessages(1200);
    EXPECT_TRUE(showsError());
    EXPECT_EQ(storageModeCommands(secondGeneration), 1);
    EXPECT_EQ(storageModeCommands(inCase), 0);
    EXPECT_FALSE(noticeShown) << "the onboard-recordings notice came up for a transmitter in its case";

    // The local recordings, through the footer back to the whole list and their tile.
    const auto openLocalRecordings = [&](const char* shotWhenMissing) -> ::testing::AssertionResult {
        auto& sidebar = *app.content().sidebar;
        if (sidebar.footer != nullptr && sidebar.footer->isShowing())
        {
            app.click(*sidebar.footer);
            if (! pollWhilePumping([&] { return app.engine().currentDevice.get() == BaseSessionInfo::noDevice; }))
                return ::testing::AssertionFailure() << "the footer did not go back to the whole list";
        }
        if (! pollWhilePumping([&] {
                auto* tile = app.tileOf(BaseSessionInfo::localRecordings);
                return tile != nullptr && tile->isShowing();
            }))
            return ::testing::AssertionFailure() << app.screenshot(shotWhenMissing).getFullPathName();
        app.click(*app.tileOf(BaseSessionInfo::localRecordings));
        return ::testing::AssertionSuccess();
    };
    ASSERT_TRUE(openLocalRecordings("no-local-recordings-tile"));
    auto& rows = panel.listPanel->getRecordings().rows;
    // The library may publish the list again just after it first comes (the rows are then built
    // anew): a row is clicked once the row now in the list is shown with its size.
    const auto rowShown = [&] {
        return panel.listPanel->isShowing() && rows.size() == 1 && rows[0]->isShowing()
            && ! rows[0]->getScreenBounds().isEmpty();
    };
    ASSERT_TRUE(pollWhilePumping(rowShown)) << app.screenshot("no-local-recording").getFullPathName();

    auto& player = *app.engine().player;
    ASSERT_TRUE(pollWhilePumping([&] { return player.sampleRate.get() > 0.0; })) << "the output did not open";

    // Its mount stops answering: the click on its row returns at once, and the page waits.
    MessageThreadWatchdog watchdog;
    watchdog.doing("a click on a recording whose mount does not answer");
    held->hold(take.getFullPathName());
    auto& wave = *panel.waveformPanel;
    ASSERT_TRUE(pollWhilePumping(rowShown));
    app.click(*rows[0]);
    ASSERT_TRUE(pollWhilePumping([&] { return player.files.get() == juce::StringArray(take.getFullPathName()); }))
        << app.screenshot("not-chosen").getFullPathName();
    EXPECT_TRUE(pollWhilePumping([&] { return held->waiting(take.getFullPathName()) >= 1; }));
    EXPECT_TRUE(player.GetStream().opening.get());
    EXPECT_TRUE(wave.thumbnail->opening.get());
    EXPECT_FALSE(wave.unavailableLabel.isVisible()) << "nothing is known of the levels yet";
    // The window answers meanwhile: the row's tick box is ticked and unticked by clicks.
    app.click(rows[0]->tickBox);
    EXPECT_TRUE(pollWhilePumping([&] { return rows[0]->ticked.get(); })) << app.screenshot("tick-held").getFullPathName();
    app.click(rows[0]->tickBox);
    EXPECT_TRUE(pollWhilePumping([&] { return ! rows[0]->ticked.get(); }));
    app.click(*rows[0]);

    // The file answers: the waveform, its overview and the transport show the take.
    watchdog.doing("the recording's file answers");
    held->release(take.getFullPathName());
    EXPECT_TRUE(pollWhilePumping([&] {
        return ! player.GetStream().opening.get() && ! wave.thumbnail->opening.get() && wave.thumbnail->hasReaders()
               && wave.overview->thumbnail.hasReaders() && wave.thumbnail->isShowing();
    })) << app.screenshot("held-take-not-shown").getFullPathName();
    EXPECT_FALSE(wave.unavailableLabel.isVisible());
    EXPECT_NEAR(playerTimes::duration(player), 3.0f, 0.01f);
    EXPECT_EQ(wave.thumbnail->getTotalLength(), playerTimes::length(player));
    EXPECT_TRUE(pollWhilePumping([&] { return wave.thumbnail->allPagesDone(); }));
    EXPECT_EQ(app.content().rightPanel->getRecordingsPanel().exportPanel->exportButton.isEnabled(), true);
    app.screenshot("held-take-shown");

    // Export, a file's path typed into the system's chooser as the folder: refused with an alert
    // that says so, and nothing is exported.
    {
        auto& exportPanel = *app.content().rightPanel->getRecordingsPanel().exportPanel;
        const auto elsewhere = makeTempFolder("tessiv-export-into-file");
        const auto plain = elsewhere.getChildFile("notes.txt");
        ASSERT_TRUE(plain.replaceWithText("not a folder"));
        auto& exporter = *app.engine().exporter;
        int started = 0;
        const sigslot::scoped_connection starts = exporter.exportStarted.connect([&](AudioExporter::State) { ++started; });
        app.click(exportPanel.exportButton);
        ASSERT_TRUE(answerChooserByTyping(app.x, plain.getFullPathName()));
        const auto said = plain.getFullPathName() + " is not a folder.";
        juce::Component::SafePointer<juce::AlertWindow> refusal;
        // (JUCE describes an alert by its title and its message.)
        ASSERT_TRUE(pollWhilePumping([&] {
            return (refusal = findAlert()) != nullptr && app.x.mapped(*refusal) && refusal->getDescription().endsWith(said);
        })) << "no refusal; " << app.screenshot("export-into-file").getFullPathName();
        app.x.press(*refusal, "Return");
        ASSERT_TRUE(pollWhilePumping([&] { return refusal == nullptr; })) << "the refusal stayed";
        pumpMessages(300);
        EXPECT_EQ(started, 0);
        EXPECT_EQ(plain.loadFileAsString(), "not a folder");
        elsewhere.deleteRecursively();
    }

    // It plays, and the mount stops answering in the middle: the reading thread waits inside a
    // read. The transport's buttons answer meanwhile, each a move of the stream (a jump back
    // while playing, a jump to the end while paused applied by Play, the end's stop).
    ASSERT_NE(audio->running, nullptr) << "no output runs";
    auto& stream = player.GetStream();
    auto& transport = *wave.transport;
    const auto renderWhatIsQueued = [&] {
        while (stream.GetNumReady() >= audio->running->getCurrentBufferSizeSamples())
            audio->running->RenderBlock();
    };
    watchdog.doing("playing into a read that does not answer");
    app.click(*transport.playPauseButton);
    ASSERT_TRUE(pollWhilePumping([&] { return player.isPlaying.get(); })) << app.screenshot("not-playing").getFullPathName();
    held->holdReads(take.getFullPathName());
    ASSERT_TRUE(pollWhilePumping([&] {
        renderWhatIsQueued();
        return held->waiting(take.getFullPathName()) >= 1;
    })) << "the player never read again";
    renderWhatIsQueued();
    ASSERT_GT(player.position.load(), 0u);

    watchdog.doing("a jump back while the read hangs");
    app.click(*transport.backButton);
    EXPECT_TRUE(pollWhilePumping([&] { return player.position.load() == 0; }));
    watchdog.doing("Pause, a jump to the end and Play while the read hangs");
    app.click(*transport.playPauseButton);
    EXPECT_TRUE(pollWhilePumping([&] { return ! player.isPlaying.get(); }));
    app.click(*transport.forwardButton);
    EXPECT_TRUE(pollWhilePumping([&] { return player.position.load() == player.GetLength(); }));
    app.click(*transport.playPauseButton);
    // At the end the player's tick stops it, which rewinds the stream.
    EXPECT_TRUE(pollWhilePumping([&] { return ! player.isPlaying.get() && player.position.load() == 0; }))
        << app.screenshot("not-stopped-at-the-end").getFullPathName();
    EXPECT_EQ(held->waiting(take.getFullPathName()), 1) << "the read answered while the window was used";
    EXPECT_EQ(stream.GetNumReady(), 0) << "audio of an old position was queued";

    // The mount answers: Play plays the take from its start.
    watchdog.doing("the read answers");
    held->release(take.getFullPathName());
    app.click(*transport.playPauseButton);
    ASSERT_TRUE(pollWhilePumping([&] { return player.isPlaying.get(); }));
    const auto heard = audio->running->Rendered()[0].size();
    ASSERT_TRUE(pollWhilePumping([&] {
        renderWhatIsQueued();
        return player.position.load() >= 12000;
    })) << "the take did not play on";
    float peak = 0.0f;
    const auto& out = audio->running->Rendered()[0];
    for (auto i = heard; i < out.size(); ++i)
        peak = std::max(peak, std::abs(out[i]));
    EXPECT_GT(peak, 0.05f) << "the take played silence";
    app.click(*transport.playPauseButton);
    ASSERT_TRUE(pollWhilePumping([&] { return ! player.isPlaying.get(); }));

    // The mount stops answering while the strip reads the take again for a zoom in; then the
    // page of another device is chosen, which empties the strip: its worker, inside a read that
    // does not return, holds neither the click nor the window.
    watchdog.doing("a zoom in whose reads do not answer");
    auto& strip = *wave.thumbnail;
    held->holdReads(take.getFullPathName());
    const auto readsBefore = held->waiting(take.getFullPathName());
    app.click(*wave.zoomInButton);
    ASSERT_TRUE(pollWhilePumping([&] { return held->waiting(take.getFullPathName()) > readsBefore; }))
        << "the strip did not read again; " << app.screenshot("zoom-not-read").getFullPathName();
    ASSERT_TRUE(strip.isThreadRunning());
    watchdog.doing("another device's page while the strip's read hangs");
    ASSERT_NE(app.clickTileOf("TX-41"), BaseSessionInfo::noDevice);
    EXPECT_TRUE(pollWhilePumping([&] { return strip.files.get().isEmpty() && ! strip.isThreadRunning(); }))
        << "files " << strip.files.get().joinIntoString(", ") << "; " << app.screenshot("strip-not-emptied").getFullPathName();
    EXPECT_TRUE(pollWhilePumping(showsError)) << app.screenshot("no-page-of-TX-41").getFullPathName();
    held->release(take.getFullPathName());
    EXPECT_TRUE(pollWhilePumping([&] { return held->waiting(take.getFullPathName()) == 0; }));

    // A console's volume becomes the local recordings (the folder the settings page names). The
    // user renames its recording in the window: the console's "Meta.xml" takes the new name and
    // keeps its other values. Its volume stops answering writes meanwhile, and the window does
    // not wait for it.
    TemporaryFolder consoleFolder;
    ConsoleVolume console(consoleFolder.get());
    console.addRecording("Interview", ".wav", 0.5, ConsoleVolume::metaXml("Morning", 5, false, "uuid-a"));
    const auto meta = console.folder().getChildFile("Interview").getChildFile("Meta.xml");
    const auto metaBefore = meta.loadFileAsString();
    app.engine().settings.localContentsPath.set(console.folder().getFullPathName());
    ASSERT_TRUE(openLocalRecordings("no-console-local-tile"));
    auto& exportPanel = *panel.exportPanel;
    // (Only a console's volume offers to delete its recordings.) The list may still hold the
    // earlier folder's take until the volume's scan is published: the row looked for is the
    // console's.
    ASSERT_TRUE(pollWhilePumping([&] { return rowShown() && rows[0]->name.get() == "Morning" && exportPanel.deleteButton.isVisible(); }))
        << app.screenshot("no-console-recording").getFullPathName();
    app.click(*rows[0]);
    ASSERT_TRUE(pollWhilePumping([&] { return exportPanel.nameLabel.getText() == "Morning" && exportPanel.editButton.isShowing(); }))
        << "name \"" << exportPanel.nameLabel.getText() << "\"; " << app.screenshot("console-not-chosen").getFullPathName();

    watchdog.doing("renaming a console recording whose volume does not answer writes");
    held->holdWrites(meta.getFullPathName());
    app.click(exportPanel.editButton);
    ASSERT_TRUE(pollWhilePumping([&] { return exportPanel.nameLabel.getCurrentTextEditor() != nullptr; }))
        << app.screenshot("no-name-editor").getFullPathName();
    app.x.run({ app.x.xdotool, "key", "--clearmodifiers", "ctrl+a" });
    app.x.run({ app.x.xdotool, "type", "--delay", "30", "Evening News" });
    app.x.run({ app.x.xdotool, "key", "--clearmodifiers", "Return" });
    auto& library = *app.engine().contents;
    ASSERT_TRUE(pollWhilePumping([&] {
        return exportPanel.nameLabel.getCurrentTextEditor() == nullptr && library.GetRecordingCount() == 1
               && library.GetRecording(0).name == "Evening News";
    })) << "name \"" << exportPanel.nameLabel.getText() << "\"; " << app.screenshot("not-renamed").getFullPathName();
    EXPECT_TRUE(pollWhilePumping([&] { return held->waiting(meta.getFullPathName()) == 1; })) << "the write never began";
    // The window answers meanwhile: the row's tick box is ticked and unticked by clicks.
    app.click(rows[0]->tickBox);
    EXPECT_TRUE(pollWhilePumping([&] { return rows[0]->ticked.get(); })) << app.screenshot("console-tick-held").getFullPathName();
    app.click(rows[0]->tickBox);
    EXPECT_TRUE(pollWhilePumping([&] { return ! rows[0]->ticked.get(); }));
    EXPECT_EQ(meta.loadFileAsString(), metaBefore);

    watchdog.doing("the console's volume answers writes again");
    held->release(meta.getFullPathName());
    ASSERT_TRUE(pollWhilePumping([&] { return held->waiting(meta.getFullPathName()) == 0 && meta.loadFileAsString() != metaBefore; }))
        << "the rename was not written";
    const auto stored = juce::parseXML(meta);
    ASSERT_NE(stored, nullptr) << meta.loadFileAsString();
    const auto* value = stored->getChildByName("value0");
    ASSERT_NE(value, nullptr) << meta.loadFileAsString();
    EXPECT_EQ(value->getChildElementAllSubText("name", {}), "Evening News");
    EXPECT_EQ(value->getChildElementAllSubText("colour", {}), "5");
    EXPECT_EQ(value->getChildElementAllSubText("multichannel", {}), "false");
    EXPECT_EQ(value->getChildElementAllSubText("showUUID", {}), "uuid-a");
}
