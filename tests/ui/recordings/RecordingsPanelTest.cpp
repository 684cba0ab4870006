// The recordings panel and the right panel: which folder the list shows for each source, the
// status line and busy bar, the consoles' transfer-mode prompt, the delete confirmation, which
// of the right panel's children shows, and a picture of the browser on a built volume.
#include "BrowserRig.h"

#include "audio/OutputDeviceWatcher.h"
#include "console/PadAssigner.h"
#include "library/ApplicationSettings.h"
#include "platform/Announcer.h"
#include "console/SyncTreeDevice.h"
#include "support/ScriptedMassStorage.h"
#include "support/SessionRig.h"
#include "ui/kit/SVDialogPopup.h"
#include "ui/recordings/ExportPanel.h"
#include "ui/recordings/RecordingColours.h"
#include "ui/recordings/RecordingListPanel.h"
#include "ui/recordings/Recordings.h"
#include "ui/recordings/RecordingsPanel.h"
#include "ui/recordings/RightPanel.h"
#include "ui/shell/SettingsPage.h"

#include <gtest/gtest.h>

namespace {

using namespace tessiv::test;
using UID = BaseSessionInfo::UID;

// Identities with no hardware behind them; PanelRig::entry puts them into the session. The type
// decides how the panel treats the source.
const UID transmitter { BaseSessionInfo::LumoTx, 11 };
const UID console { BaseSessionInfo::Tamlo, 12 };
const UID storageDevice { BaseSessionInfo::ConsoleStorage, 13 };

// A recordings panel over a real session and the browser rig, without hardware. Tests change a
// device's entry, or plug and mount scripted devices, then choose it through recordingsDevice and
// read what the panel shows.
struct PanelRig
{
    // `storage`: the volumes the session's volume scan finds; none when null.
    explicit PanelRig(ScriptedMassStorage* storage = nullptr) : session(makeSession(storage)) { makePanel(); }

    // Runs while the members are still being initialised, so it may use just those declared above
    // `session`, such as sessionRig. The panel is made later, in the constructor's body, when the
    // members it is given all exist.
    std::unique_ptr<TessivSession> makeSession(ScriptedMassStorage* storage)
    {
        auto o = sessionRig.options();
        if (storage != nullptr)
        {
            o.volumeRoots = { storage->mediaRoot() };
            o.storage = storage->environment();
        }
        return sessionRig.make(std::move(o));
    }

    BrowserRig browser;
    SessionRig sessionRig;
    std::unique_ptr<TessivSession> session;
    // The HID devices the overlay asks for the console's product id.
    platform::FakeHidBackend consoleBackend;
    ScriptedHidBus consoleBus { consoleBackend };
    HidDevices consoleHid { consoleBackend, false };
    OutputDeviceWatcher watcher { {}, sessionRig.audio };
    TemporaryFolder settingsFolder;
    ApplicationSettings settings { watcher, settingsFolder.get() };
    Property_Base<UID> recordingsDevice { BaseSessionInfo::noDevice };
    Property_Base<unsigned long long> nextMarker { ~0ull }, previousMarker { ~0ull };
    Property_Base<MarkerSearch> markerSearch { UserMarkers };
    sigslot::signal_st<> selectNone;
    // True while no dialog is open; the panel sets it to false for as long as its delete
    // confirmation shows.
    Property_Base<bool> dialogFlag { true };
    std::unique_ptr<RecordingsPanel> panel;

    void makePanel()
    {
        panel = std::make_unique<RecordingsPanel>(*session, recordingsDevice, consoleHid, *browser.player,
                                                  browser.formats, nextMarker, previousMarker, markerSearch,
                                                  *browser.exporter, *browser.library, selectNone, settings,
                                                  dialogFlag);
        panel->setBounds(0, 0, 1100, 649);
    }
    ~PanelRig() { panel.reset(); }

    // A session entry for `uid`, as the registry fills it.
    SessionInfo& entry(UID uid)
    {
        // An entry that already carries the uid comes first, so asking twice for one device
        // returns the same entry and does not use up a second.
        for (auto& d : session->devices)
            if (d.info.uid == uid)
                return d.info;
        for (auto& d : session->devices)
            if (!d.info.connected.get())
            {
                // The uid is written before `connected` is set, so that a listener woken by the
                // connection finds the entry already identified.
                d.info.uid = uid;
                d.info.connected.set(true);
                return d.info;
            }
        // The session's entries are limited in number, and a test that needs more than are free
        // ends here instead of overwriting a connected device.
        throw std::runtime_error("no free entry");
    }

    juce::String listed() { return panel->listPanel->path.get(); }
};

// The console's side of the transfer-mode request: it enters the mode, and its volume then
// appears on this computer, as the session's volume scan reports it.
struct SimulatedTransfer
{
    // Counts requests for mass storage alone. A refusal sets the mode back to `none` through the
    // same property, and that change must not count as a request.
    SimulatedTransfer(ConsoleCommonInfo& c, juce::File v, bool a) : console(c), volume(std::move(v)), accepts(a)
    {
        request = console.transferMode.changing.connect([this](TransferModeType m) {
            if (m == TransferModeType::massStorage)
                ++requests;
        });
    }
    // The console's answer, posted as its report arrives.
    void answer()
    {
        juce::MessageManager::callAsync([this] {
            if (accepts)
                console.storageVolume.set(volume.getFullPathName());
            else
                console.transferMode.set(TransferModeType::none);
        });
    }
    ConsoleCommonInfo& console;
    juce::File volume;
    bool accepts;
    int requests = 0;
    // Declared last and so destroyed first: the handler is disconnected before the counter it
    // writes to goes.
    sigslot::scoped_connection request;
};

TEST(RecordingsPanel, FollowsATransmittersVolumeWithItsStatus)
{
    PanelRig rig;
    RecorderVolume v(rig.browser.volumes / "TX");
    v.addWav("REC1.WAV", 4800, 48000, 16);
    v.addWav("REC2.WAV", 4800, 48000, 16);
    auto& info = rig.entry(transmitter);
    info.storageVolume.set(v.folder().getFullPathName());

    // Cleared before the source is chosen, because the choice itself starts the scan that
    // waitForScan is to report.
    rig.browser.changes.clear();
    rig.recordingsDevice.set(transmitter);
    EXPECT_EQ(rig.listed(), v.folder().getFullPathName());
    EXPECT_TRUE(rig.panel->hasStorage);
    // The scan may already be over when this line runs, in which case there is no loading state to
    // see. The checks therefore apply just when it is still going on.
    if (rig.browser.library->Scanning.get())
    {
        EXPECT_EQ(rig.panel->statusLabel.getText(), "Loading recordings...");
        EXPECT_TRUE(rig.panel->progressBar.isVisible());
        EXPECT_FALSE(rig.panel->listPanel->isVisible());
    }
    ASSERT_EQ(rig.browser.waitForScan(), 2);
    // The count of recordings can arrive before the Scanning flag falls, and the status text
    // depends on the flag, so that is waited for too.
    pumpUntil([&] { return !rig.browser.library->Scanning.get(); });
    EXPECT_EQ(rig.panel->statusLabel.getText(), "Click a recording to get started");
    EXPECT_FALSE(rig.panel->progressBar.isVisible());
    EXPECT_TRUE(rig.panel->listPanel->isVisible());
    EXPECT_TRUE(rig.panel->exportPanel->isVisible());
    EXPECT_FALSE(rig.panel->waveformPanel->shown.get());

    auto& rows = rig.panel->listPanel->getRecordings().rows;
    struct Case
    {
        std::vector<int> ticked;
        const char* status;
    };
    // The ticks add up from case to case: the second finds row 0 ticked already and adds row 1,
    // which gives two and the plural text.
    const Case cases[] = { { { 0 }, "1 recording selected" }, { { 0, 1 }, "2 recordings selected" } };
    for (const auto& c : cases)
    {
        for (int i : c.ticked)
            rows[(size_t) i]->ticked.set(true);
        EXPECT_EQ(rig.panel->statusLabel.getText(), c.status);
    }
    // Both ticks are removed first, so that the selection which follows is of a single recording,
    // the state that replaces the status line with the waveform.
    rows[0]->ticked.set(false);
    rows[1]->ticked.set(false);
    Recordings::SelectIndex(*rig.browser.library, 0);
    EXPECT_FALSE(rig.panel->statusLabel.isVisible());
    EXPECT_TRUE(rig.panel->waveformPanel->shown.get());

    rig.browser.changes.clear();
    // An empty path is how the session says that a volume has gone; the panel has to clear its
    // list instead of keeping the last folder.
    info.storageVolume.set(juce::String());
    EXPECT_EQ(rig.listed(), "");
    EXPECT_FALSE(rig.panel->hasStorage);
}

// Two ways to have nothing to list, which must read differently: a mount that ended in an error
// hides both list and export panel, while a volume that is mounted but empty says so after a scan.
TEST(RecordingsPanel, ShowsTheMountErrorAndAnEmptyVolume)
{
    PanelRig rig;
    auto& info = rig.entry(transmitter);
    info.massStorageState.set(MassStorageState::ended);
    rig.recordingsDevice.set(transmitter);
    EXPECT_EQ(rig.panel->statusLabel.getText(),
              "There was an error mounting Mass Storage.  Try reconnecting your USB device.");
    EXPECT_FALSE(rig.panel->progressBar.isVisible());
    EXPECT_FALSE(rig.panel->listPanel->isVisible());
    EXPECT_FALSE(rig.panel->exportPanel->isVisible());

    const auto empty = rig.browser.volumes / "EMPTY";
    empty.createDirectory();
    // The error state is taken back before the volume is set, or the panel would hold a volume and
    // a mount error at once.
    info.massStorageState.set(MassStorageState::idle);
    rig.browser.changes.clear();
    info.storageVolume.set(empty.getFullPathName());
    // An empty folder still completes a scan and reports 0, which is what lets the status move on
    // from loading.
    ASSERT_EQ(rig.browser.waitForScan(), 0);
    pumpUntil([&] { return !rig.browser.library->Scanning.get(); });
    EXPECT_EQ(rig.panel->statusLabel.getText(), "No recordings available");

    // Sources the panel does not follow leave the list where it is.
    rig.recordingsDevice.set(UID(BaseSessionInfo::Quillo, 3));
    EXPECT_EQ(rig.listed(), empty.getFullPathName());
    rig.settings.localContentsPath.set(empty.getFullPathName());
    rig.recordingsDevice.set(BaseSessionInfo::localRecordings);
    EXPECT_EQ(rig.listed(), empty.getFullPathName());
}

TEST(RecordingsPanel, AnnouncesTheStatusWhileShowing)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    auto announcer = std::make_shared<platform::FakeAnnouncer>();
    // Installed before the rig is built, so whatever the panel says from its construction on goes
    // to the fake and not to the system's screen reader.
    platform::ScopedAnnouncer scoped(announcer);
    PanelRig rig;
    // The status is announced just while the panel is showing, and in JUCE that takes a window on
    // the desktop, hence the need for a display.
    rig.panel->addToDesktop(0);
    rig.panel->setVisible(true);
    auto& info = rig.entry(transmitter);
    info.massStorageState.set(MassStorageState::ended);
    rig.recordingsDevice.set(transmitter);
    ASSERT_FALSE(announcer->said.empty());
    EXPECT_EQ(announcer->said.back().text,
              "There was an error mounting Mass Storage.  Try reconnecting your USB device.");
    EXPECT_EQ(announcer->said.back().priority, platform::Announcer::Priority::medium);
    rig.panel->removeFromDesktop();
}

// Three states in order: asking (overlay and prompt, no busy bar), waiting (overlay and busy bar,
// prompt gone) and done (overlay gone, list shown). It is the volume's arrival that ends the
// waiting, not the press on Continue.
TEST(RecordingsPanel, TheTransferPromptStaysUntilTheConsoleReportsTheMode)
{
    PanelRig rig;
    ConsoleVolume v(rig.browser.volumes.get());
    v.addRecording("A", ".wav", 0.25, ConsoleVolume::metaXml("A", 1, false, ""));
    auto& info = rig.entry(console);
    // Connected before Continue is pressed, so that the request is counted.
    SimulatedTransfer simulated(info.consoleCommon, v.folder(), true);

    rig.recordingsDevice.set(console);
    auto& overlay = *rig.panel->transferOverlay;
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_TRUE(rig.panel->transferPromptShown.get());
    // While the overlay covers the list, a screen reader must not reach the rows underneath.
    EXPECT_FALSE(rig.panel->listPanel->isAccessible());
    EXPECT_FALSE(rig.panel->progressBar.isVisible()) << "no busy bar under the prompt";

    overlay.continueButton.triggerClick();
    pumpUntil([&] { return simulated.requests > 0; });
    EXPECT_EQ(simulated.requests, 1);
    // The mode already holds the requested value here although the console has not answered, so
    // the mode alone does not show that the recordings can be read.
    EXPECT_EQ(info.consoleCommon.transferMode.get(), TransferModeType::massStorage);
    EXPECT_FALSE(rig.panel->transferPromptShown.get());
    EXPECT_TRUE(overlay.isVisible()) << "waiting for the console";
    EXPECT_TRUE(rig.panel->progressBar.isVisible());

    rig.browser.changes.clear();
    simulated.answer();
    ASSERT_TRUE(pumpUntil([&] { return !overlay.isVisible(); }));
    EXPECT_EQ(rig.listed(), v.folder().getFullPathName());
    EXPECT_TRUE(rig.panel->listPanel->isAccessible());
    ASSERT_EQ(rig.browser.waitForScan(), 1);
    EXPECT_TRUE(rig.panel->exportPanel->deleteButton.isVisible());

    // Leaving the mode takes the volume along: its path is emptied, the list is cleared and the
    // overlay returns, ready to ask again.
    info.consoleCommon.transferMode.set(TransferModeType::none);
    EXPECT_TRUE(overlay.isVisible()) << "the console left transfer mode";
    EXPECT_EQ(rig.listed(), "");
    EXPECT_EQ(info.consoleCommon.storageVolume.get(), "");
}

TEST(RecordingsPanel, APluggedConsoleLeavesThePromptWhenTheSessionFindsItsVolume)
{
    ScriptedMassStorage storage;
    PanelRig rig(&storage);
    // The serial "CONS-1" given here is given again to the volume mounted further down; that match
    // is how the session knows the volume belongs to this console.
    const int id = rig.sessionRig.bus.plug({ 48, "CONS-1" });
    rig.sessionRig.hid.Scan();
    const UID uid(BaseSessionInfo::Bravix, (std::uint32_t) id);
    auto* model = dynamic_cast<SyncTreeDevice*>(rig.session->FindDevice(uid).model.get());
    ASSERT_NE(model, nullptr);
    // Blocked while the flag changes, so nobody reacts to the link coming up and tries to talk to
    // a console that is just scripted. The signal is unblocked at once, since later changes have
    // to be heard.
    model->commsActive.changed.block(); // the link is up, without running it
    model->commsActive.set(true);
    model->commsActive.changed.unblock();

    rig.recordingsDevice.set(uid);
    auto& overlay = *rig.panel->transferOverlay;
    ASSERT_TRUE(overlay.isVisible());
    overlay.continueButton.triggerClick();
    // Looks at the console's model and not at the panel, which shows that the press on Continue
    // went all the way through the session.
    ASSERT_TRUE(pumpUntil([&] { return model->syncTransferMode.get() == TransferModeType::massStorage; }));
    EXPECT_TRUE(overlay.isVisible()) << "the request is on its way to the console";
    EXPECT_FALSE(rig.panel->transferPromptShown.get());

    const auto point = storage.mount({ "CONSOLE", { "Sonvex" }, "CONS-1" });
    // Runs the session's volume scan on demand, so the test does not depend on when a periodic one
    // would come round.
    ASSERT_TRUE(tessiv::test::scanVolumes(*rig.session));
    EXPECT_FALSE(overlay.isVisible());
    // The list shows the recordings folder inside the volume, not the mount point itself.
    EXPECT_EQ(rig.listed(), juce::String(point + "/Sonvex"));
}

// The same volume is tried as a storage device in its own right and as part of a plugged console,
// because its path reaches the panel through different entries. Both have to empty the list.
TEST(RecordingsPanel, AVolumesRecordingsLeaveTheListWhenTheVolumeGoes)
{
    for (const bool withConsole : { false, true })
    {
        SCOPED_TRACE(withConsole ? "a console's volume" : "a storage device");
        // Made anew in each round and declared before the rig, so it outlives the session that
        // scans it.
        ScriptedMassStorage storage;
        PanelRig rig(&storage);
        const auto point = storage.mount({ "CONSOLE", { "Sonvex" }, "CONS-8" });
        ConsoleVolume v { juce::File(juce::String(point)) };
        v.addRecording("A", ".wav", 0.25, ConsoleVolume::metaXml("A", 1, false, ""));
        v.addRecording("B", ".wav", 0.25, ConsoleVolume::metaXml("B", 2, false, ""));

        UID uid = BaseSessionInfo::noDevice;
        // The console is plugged before the volume scan runs, so that the scan already finds an
        // entry to attach the volume to. Without it, the scan creates a storage entry.
        if (withConsole)
        {
            const int id = rig.sessionRig.bus.plug({ 48, "CONS-8" });
            rig.sessionRig.hid.Scan();
            uid = UID(BaseSessionInfo::Bravix, (std::uint32_t) id);
            auto* model = dynamic_cast<SyncTreeDevice*>(rig.session->FindDevice(uid).model.get());
            ASSERT_NE(model, nullptr);
            model->commsActive.changed.block(); // the link is up, without running it
            model->commsActive.set(true);
            model->commsActive.changed.unblock();
        }
        ASSERT_TRUE(tessiv::test::scanVolumes(*rig.session));
        if (! withConsole)
        {
            // The session itself chooses the uid of a storage device, so the test asks for it;
            // that there is just one makes front() the right one.
            const auto uids = rig.session->GetActiveDeviceUids();
            ASSERT_EQ(uids.size(), 1u);
            uid = uids.front();
            ASSERT_TRUE(uid.type == BaseSessionInfo::ConsoleStorage);
        }
        rig.recordingsDevice.set(uid);
        ASSERT_EQ(rig.listed(), v.folder().getFullPathName());
        ASSERT_EQ(rig.browser.waitForScan(), 2);
        ASSERT_EQ(rig.panel->listPanel->getRecordings().rows.size(), 2u);

        storage.unmount("CONSOLE");
        // Unmounting changes the scripted storage alone. The session notices with its next scan,
        // which is what sets off the clearing checked below.
        ASSERT_TRUE(tessiv::test::scanVolumes(*rig.session));
        // Checked at three levels, the path, the library and the rows, since a cleared path by
        // itself could leave old rows on screen that point to files no longer there.
        EXPECT_EQ(rig.listed(), "");
        EXPECT_EQ(rig.browser.library->GetRecordingCount(), 0);
        EXPECT_TRUE(rig.panel->listPanel->getRecordings().rows.empty());
    }
}

// The console answers by setting the mode back to `none`. The panel then has to leave the waiting
// state and ask again, or the user would sit before a busy bar with no way on.
TEST(RecordingsPanel, ARefusedRequestShowsThePromptAgain)
{
    PanelRig rig;
    auto& info = rig.entry(console);
    SimulatedTransfer simulated(info.consoleCommon, rig.browser.volumes.get(), false);
    rig.recordingsDevice.set(console);
    rig.panel->transferOverlay->continueButton.triggerClick();
    ASSERT_TRUE(pumpUntil([&] { return simulated.requests > 0; }));
    // Checked before the answer, so that the prompt seen afterwards is one that came back and not
    // one that had stayed.
    EXPECT_FALSE(rig.panel->transferPromptShown.get());
    simulated.answer();
    ASSERT_TRUE(pumpUntil([&] { return rig.panel->transferPromptShown.get(); }));
    EXPECT_TRUE(rig.panel->transferOverlay->isVisible());
    EXPECT_EQ(info.consoleCommon.transferMode.get(), TransferModeType::none);
}

// The name comes from the HID device's product id. Each uid below has the same type, Tamlo, yet 48
// must read Bravix, and 85 and 34 both Vocalo.
TEST(RecordingsPanel, TheOverlayNamesTheConsoleByProductId)
{
    PanelRig rig;
    struct Case
    {
        std::uint16_t productId;
        const char* message;
        const char* description;
    };
    const Case cases[] = {
        { 48, "Your Bravix will be\n placed into Transfer Mode", "Continue: Your Bravix will be placed into Transfer Mode." },
        { 79, "Your Tamlo will be\n placed into Transfer Mode", "Continue: Your Tamlo will be placed into Transfer Mode." },
        { 85, "Your Vocalo will be\n placed into Transfer Mode", "Continue: Your Vocalo will be placed into Transfer Mode." },
        { 34, "Your Vocalo will be\n placed into Transfer Mode", "Continue: Your Vocalo will be placed into Transfer Mode." },
    };
    int n = 0;
    for (const auto& c : cases)
    {
        // The serial number changes with each round, CONSOLE-1 to CONSOLE-4, so each plug is a new
        // device with an id of its own.
        const int id = rig.consoleBus.plug({ c.productId, "CONSOLE-" + std::to_string(++n) });
        rig.consoleHid.Scan();
        rig.recordingsDevice.set(UID(BaseSessionInfo::Tamlo, (std::uint32_t) id));
        EXPECT_EQ(rig.panel->transferOverlay->message, c.message) << c.productId;
        EXPECT_EQ(rig.panel->transferOverlay->continueButton.getDescription(), c.description) << c.productId;
    }
    rig.panel->transferOverlay->setBounds(0, 0, 1100, 649);
    // The 336 by 236 card is centred in 1100 by 649: its left edge is at 382 and its top at 206,
    // as 413 / 2 rounds down. The button sits 29 and 186 further in, at 411, 392, and its 278
    // width leaves 29 on the right as well.
    EXPECT_EQ(rig.panel->transferOverlay->continueButton.getBounds(),
              juce::Rectangle<int>((1100 - 336) / 2 + 29, (649 - 236) / 2 + 186, 278, 34));
}

TEST(RecordingsPanel, DeletingAConsolesRecordingsAsksFirst)
{
    PanelRig rig;
    ConsoleVolume v(rig.browser.volumes.get());
    const auto a = v.addRecording("A", ".wav", 0.25, ConsoleVolume::metaXml("A", 1, false, ""));
    v.addRecording("B", ".wav", 0.25, ConsoleVolume::metaXml("B", 2, false, ""));
    auto& info = rig.entry(console);
    // The console is put into transfer mode with its volume in place before it is chosen, so the
    // panel goes straight to the list without its prompt.
    info.consoleCommon.transferMode.set(TransferModeType::massStorage);
    info.consoleCommon.storageVolume.set(v.folder().getFullPathName());
    rig.recordingsDevice.set(console);
    ASSERT_EQ(rig.browser.waitForScan(), 2);
    Recordings::SelectIndex(*rig.browser.library, 0);
    // The path is taken now, because index 0 means another recording once the deletion has been
    // followed by a scan.
    const auto doomed = juce::File(rig.browser.library->GetRecording(0).files[0]);
    int confirmed = 0;
    sigslot::scoped_connection c = rig.panel->deleteConfirmed.connect([&] { ++confirmed; });

    rig.panel->exportPanel->deleteButton.triggerClick();
    pumpMessages();
    auto& dialog = *rig.panel->deleteDialog;
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(rig.dialogFlag.get());
    EXPECT_FALSE(rig.panel->listPanel->isAccessible());
    // Cancelling has to undo what opening the dialog did, flag included, and leave the file in
    // place with no confirmation sent.
    dialog.getContent().button2->triggerClick(); // Cancel
    pumpMessages();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(rig.dialogFlag.get());
    EXPECT_EQ(confirmed, 0);
    EXPECT_TRUE(doomed.existsAsFile());

    // Opened a second time after the cancel, which also shows that the dialog can be used again.
    rig.panel->exportPanel->deleteButton.triggerClick();
    pumpMessages();
    rig.browser.changes.clear();
    dialog.getContent().button1->triggerClick(); // Delete
    pumpMessages();
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(doomed.existsAsFile());
    EXPECT_EQ(rig.browser.waitForScan(), 1);
    (void) a;
}

// Builds the right panel on top of PanelRig's session, player and library. Most of the further
// members are properties and signals that the panel takes by reference; their first values
// describe an idle window with no device chosen.
struct RightPanelRig : PanelRig
{
    RightPanelRig()
    {
        // The right panel brings a recordings panel of its own. The one the base class made is
        // dropped first, so that two panels do not act on the same library and the same delete and
        // selection signals.
        panel.reset();
        right = std::make_unique<RightPanel>(
            *session, sessionRig.hid, *browser.player, browser.formats, settingsDevice, *browser.exporter,
            recordingsDevice, *browser.library, sessionRig.formatter, showFirmwareUpdate, showDiagnostics,
            backRequested, configChannel, *session->syncClient, consoleMode, *views.brightness, *views.soundPads,
            *views.shows, *views.currentShow, *views.soundPadsRecorder, pads, *views.networkData, *views.miscSystem,
            *views.storageVolumes, *views.output, *views.masterChannel, *views.recorder, effectIndex, effectType,
            interactionEnabled, settings, audioSetupIsOpen, pendingTypeSelection, configTab, configButton,
            pendingSelection, *views.streamMixes, showPresentInfoPop, mixType, showResetTreeDevicePop,
            showVocaloInfoPop, sessionRig.firmwareData, *views.selectedBank, chanConfigPopupShow, cambrelUIMode,
            cambrelProgressMessage);
        right->setBounds(0, 0, 889, 649);
    }
    ~RightPanelRig() { right.reset(); }

    // Depends on the session's sync client, which exists already because the base class is
    // constructed first.
    ConsoleViews views { *session->syncClient };
    PadAssigner pads { *session->syncClient, [](UID) { return juce::String(); }, browser.formats };
    Property_Base<UID> settingsDevice { BaseSessionInfo::noDevice };
    sigslot::signal_st<> showFirmwareUpdate, showDiagnostics, backRequested;
    sigslot::signal_st<int> configChannel;
    Property_Base<BravixUIMode> consoleMode { BravixMain };
    Property_Base<int> effectIndex { -1 };
    Property_Base<EffectType> effectType { EffectType::None };
    Property_Base<bool> interactionEnabled { true }, audioSetupIsOpen { false };
    Property_Base<std::pair<UID, bool>> pendingTypeSelection { { BaseSessionInfo::noDevice, false } };
    Property_Base<ConfigTabType> configTab { ConfigTabType::Display };
    Property_Base<ConfigButtonType> configButton { ConfigButtonType::Brightness };
    Property_Base<UID> pendingSelection { BaseSessionInfo::noDevice };
    sigslot::signal_st<bool> showPresentInfoPop, showResetTreeDevicePop, showVocaloInfoPop, chanConfigPopupShow;
    Property_Base<MixType> mixType { MixType::Headphones1Mix };
    Property_Base<CambrelUIMode> cambrelUIMode { CambrelUIMode::CambrelSettingsHome };
    Property_Base<juce::String> cambrelProgressMessage;
    std::unique_ptr<RightPanel> right;
};

// The settings device, recordings device and console mode together pick at most one child. With a
// console in both places the mode decides: BravixTransferRecordings shows the recordings,
// BravixMain the settings page.
TEST(RightPanel, ShowsTheChildThatTheDevicesAndModeCallFor)
{
    RightPanelRig rig;
    struct Case
    {
        UID settingsDevice, recordingsDevice;
        BravixUIMode mode;
        bool localFolder;
        bool settings, recordings, placeholder;
    };
    const UID none = BaseSessionInfo::noDevice;
    // The first two rows differ in the local folder alone: with nothing chosen, the invitation to
    // select a device appears only when there is something to select. A CinvarTx as recordings
    // device brings up no child at all.
    const Case cases[] = {
        { none, none, BravixMain, false, false, false, false },
        { none, none, BravixMain, true, false, false, true },
        { console, console, BravixTransferRecordings, false, false, true, false },
        { console, console, BravixMain, false, true, false, false },
        { none, transmitter, BravixMain, false, false, true, false },
        { UID(BaseSessionInfo::DovraTx, 4), UID(BaseSessionInfo::DovraTx, 4), BravixMain, false, true, false, false },
        { none, UID(BaseSessionInfo::CinvarTx, 4), BravixMain, false, false, false, false },
        { none, storageDevice, BravixMain, false, false, true, false },
        { none, BaseSessionInfo::localRecordings, BravixMain, true, false, true, false },
    };
    for (const auto& c : cases)
    {
        // All four inputs are set in each round, so no case depends on what the one before it
        // left.
        rig.settings.localContentsPath.set(c.localFolder ? rig.browser.volumes.get().getFullPathName() : juce::String());
        rig.consoleMode.set(c.mode);
        rig.settingsDevice.set(c.settingsDevice);
        rig.recordingsDevice.set(c.recordingsDevice);
        const auto what = juce::String(c.settingsDevice.type) + "/" + juce::String(c.recordingsDevice.type) + "/"
                        + juce::String((int) c.mode);
        EXPECT_EQ(rig.right->getSettingsPage().isVisible(), c.settings) << what;
        EXPECT_EQ(rig.right->getRecordingsPanel().isVisible(), c.recordings) << what;
        EXPECT_EQ(rig.right->placeholder.isVisible(), c.placeholder) << what;
    }
    EXPECT_EQ(rig.right->placeholder.getText(), "Select a device to get started");

    // The local folder is cleared again, so a connected device is now the sole reason for the
    // placeholder to show.
    rig.settings.localContentsPath.set({});
    rig.settingsDevice.set(none);
    rig.recordingsDevice.set(none);
    rig.entry(transmitter);
    rig.right->UpdateVisibility();
    EXPECT_TRUE(rig.right->placeholder.isVisible()) << "a device is present";
}

TEST(RightPanel, TheSettingsPageTargetFollowsEveryChoice)
{
    RightPanelRig rig;
    auto& target = rig.right->getSettingsPage().target;
    int emitted = 0;
    sigslot::scoped_connection c = target.changed.connect([&](UID) { ++emitted; });
    // Setting the device emits once. The notify that follows repeats the same value, and the
    // page's target has to emit again, which makes two.
    rig.settingsDevice.set(console);
    EXPECT_EQ(target.get(), console);
    rig.settingsDevice.notify();
    EXPECT_EQ(emitted, 2) << "the same device chosen again reaches the page again";

    // The right panel's select-none request clears the list's selection.
    Recordings::SelectIndex(*rig.browser.library, 3);
    rig.right->selectNoneRequest();
    EXPECT_EQ(rig.browser.currentIndex(), -1);
}

// Each recording carries one of the colour indexes 0 to 11 in its metadata. The test draws the
// whole panel into an image and looks for each colour near the corner of the rows, so it covers
// the way from metadata to pixels.
TEST(RecordingsPanel, TheBrowserShowsTheTwelveRecordingColours)
{
    PanelRig rig;
    ConsoleVolume v(rig.browser.volumes.get());
    for (int i = 0; i < 12; ++i)
        v.addRecording(juce::String::formatted("Take %02d", i), ".wav", 0.2 + 0.01 * i,
                       ConsoleVolume::metaXml(juce::String::formatted("Take %02d", i), i, false, ""));
    auto& info = rig.entry(storageDevice);
    // A storage device announces its folder through storageVolumePath, where the console tests
    // above use storageVolume.
    info.consoleCommon.storageVolumePath.set(v.folder().getFullPathName());
    // Taller than in the other tests, to give twelve rows room in the picture; a row outside the
    // image would have no pixel to sample.
    rig.panel->setBounds(0, 0, 1100, 1200);
    rig.recordingsDevice.set(storageDevice);
    ASSERT_EQ(rig.browser.waitForScan(), 12);
    auto& list = rig.panel->listPanel->getRecordings();
    for (auto& row : list.rows)
        if (row->isTimerRunning())
        {
            // Moves the rows' clock 100 s ahead and runs the timer's work by hand, so that what
            // the row does over time is past its end before the picture is taken. nowMs is shared
            // by all rows, so the real clock is put back straight away.
            const auto saved = Recordings::RecordingItem::nowMs;
            Recordings::RecordingItem::nowMs = [] { return juce::Time::currentTimeMillis() + 100000; };
            row->timerCallback();
            Recordings::RecordingItem::nowMs = saved;
        }
    Recordings::SelectIndex(*rig.browser.library, 0);
    const auto image = rig.panel->createComponentSnapshot(rig.panel->getLocalBounds());
    const auto snapshots = juce::File::getCurrentWorkingDirectory().getChildFile("snapshots");
    snapshots.createDirectory();
    {
        juce::FileOutputStream out(snapshots.getChildFile("RecordingsBrowser.png"));
        // A FileOutputStream on an existing file starts at its end. Without going back to 0 and
        // truncating, a second run would append its picture behind the old one.
        out.setPosition(0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream(image, out);
    }
    std::vector<bool> seen(12, false);
    for (auto& row : list.rows)
    {
        // Adds up the offsets from row to content, list, list panel and recordings panel, because
        // the image uses the recordings panel's coordinates while each getPosition counts from its
        // direct parent.
        const auto at = row->getBounds().getTopLeft() + list.content.getPosition() + list.getPosition()
                        + rig.panel->listPanel->getPosition();
        // Six pixels in from the row's top left corner, to sample the coloured area and not the
        // edge.
        const auto pixel = image.getPixelAt(at.x + 6, at.y + 6);
        // Up to 8 steps of difference per channel are allowed for blending. Each row is compared
        // with all twelve colours, so the order in which the list sorts the recordings does not
        // matter.
        for (int i = 0; i < 12; ++i)
            if (std::abs(pixel.getRed() - recordingColours[(size_t) i].getRed()) <= 8
                && std::abs(pixel.getGreen() - recordingColours[(size_t) i].getGreen()) <= 8
                && std::abs(pixel.getBlue() - recordingColours[(size_t) i].getBlue()) <= 8)
                seen[(size_t) i] = true;
    }
    // One check for each colour, so a failure names the index that was not found and points to the
    // saved picture.
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(seen[(size_t) i]) << "colour " << i << " (see snapshots/RecordingsBrowser.png)";
}

} // namespace
