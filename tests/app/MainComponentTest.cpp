// The main window's content on an engine over fake devices: its children and layout, the
// selection timer on a fake clock, the space bar, the device and job handlers, the popups and
// tool windows, and the two overlays of its own.
#include "support/EngineMachine.h"
#include "app/LoopbackConsoleNetwork.h"
#include "app/MainComponent.h"
#include "app/TessivEngine.h"
#include "audio/OutputDeviceWatcher.h"
#include "audio/export/AudioExporter.h"
#include "audio/streams/FilePlayer.h"
#include "console/PadAssigner.h"
#include "library/ApplicationSettings.h"
#include "library/TessivContents.h"
#include "platform/FakeAudioDevices.h"
#include "platform/FakeHidBackend.h"
#include "platform/NetworkInterfaces.h"
#include "session/SessionInfo.h"
#include "session/TessivPropertyEngine.h"
#include "session/TessivSession.h"
#include "support/Alerts.h"
#include "support/AudioFixtures.h"
#include "support/MessageLoop.h"
#include "support/SimulatedConsole.h"
#include "support/SimulatedVideoConsole.h"
#include "transport/HidDevices.h"
#include "transport/QuorVendorId.h"
#include "ui/console/ChanConfigPopup.h"
#include "ui/firmware/FirmwareUpdateWindow.h"
#include "ui/console/EffectsPopup.h"
#include "ui/console/config/FillComponent.h"
#include "ui/console/PresentInfoPopup.h"
#include "ui/console/ResetTreeDevicePop.h"
#include "ui/console/VocaloInfoPop.h"
#include "ui/kit/ResetDeviceLockout.h"
#include "ui/microphone/AudioSetupOverlay.h"
#include "ui/shell/OnboardRecordingsWindow.h"
#include "ui/shell/OutdatedDevice.h"
#include "ui/shell/TessivUpdateWindow.h"
#include "ui/videoconsole/ZBLProgressOverlay.h"
#include "ui/kit/Artwork.h"
#include "ui/kit/Palette.h"
#include "ui/kit/ProgressOverlay.h"
#include "ui/kit/SVDialogPopup.h"
#include "ui/recordings/RightPanel.h"
#include "ui/shell/AppSettings.h"
#include "ui/shell/FactoryResetWindow.h"
#include "ui/shell/SidebarPanel.h"
#include "ui/wireless/WirelessDiagnosticsWindow.h"
#include "update/FirmwareDataOTA.h"
#include "update/TessivAppUpdater.h"
#include "update/UpdateTables.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tessiv::test;
using UID = BaseSessionInfo::UID;

namespace {

// An engine on fake devices, and the main component on it with a fake clock.
struct MainRig : EngineInputs
{
    // The engine is built from the settings, updater, firmware data and suspended flag of the
    // EngineInputs base, which C++ constructs before these members and destroys after them.
    std::unique_ptr<TessivEngine> engine;
    Property_Base<bool> dimmed { false };
    Property_Base<juce::Colour> windowColour;
    sigslot::signal_st<> restart;
    platform::FakeClock clock;
    std::unique_ptr<MainComponent> main;

    // `adjust` changes the engine's options before the engine is built.
    explicit MainRig(bool build = true, const std::function<void(TessivEngine::Options&)>& adjust = {})
    {
        // The options start from the machine's defaults, but the session is pointed at `audio`,
        // the same fake device list the watcher reads, so both see one set of sound devices.
        // `adjust` runs next and may override what stands so far.
        auto o = options();
        o.session.audioDevices = &audio;
        if (adjust)
            adjust(o);
        // Set after `adjust`, so a test cannot replace it: with an empty list of device types the
        // engine finds no audio output to open on the machine running the tests.
        o.audioDeviceTypes = [] { return std::vector<std::unique_ptr<juce::AudioIODeviceType>> {}; };
        engine = std::make_unique<TessivEngine>(settings, appUpdater, firmwareData, suspended, std::move(o));
        if (build)
            makeMain();
    }

    // The component was built on the engine's session and views, so it has to go before the engine
    // that owns them.
    ~MainRig()
    {
        main.reset();
        engine.reset();
    }

    // Builds the window content on the engine's session and views. A test that passes build =
    // false calls this itself, after it has put consoles on the bus or set the updater, so that
    // the component meets that state in its constructor instead of through a later signal.
    MainComponent& makeMain()
    {
        auto& v = *engine->views;
        main = std::make_unique<MainComponent>(*engine, *engine->session, settings, watcher, dimmed, restart,
                                               *engine->session->syncClient, *v.brightness, *v.soundPads,
                                               *v.currentShow, *v.soundPadsRecorder, windowColour, clock);
        return *main;
    }

    // A bare device of the maker on the HID bus, which the session leaves alone (it is
    // suspended first), so that the device list shows it by its product's type.
    UID attachUnheld(std::uint16_t productId, const std::string& serial)
    {
        // Suspending comes before the attach and the scan; in the other order the session could
        // take the device up during the scan. The session stays suspended afterwards.
        engine->session->suspended.set(true);
        platform::HidDeviceDescription d;
        d.uniqueId = serial;
        d.vendorId = QuorVendorId;
        d.productId = productId;
        d.usagePage = 0xFF00;
        d.releaseNumber = 0x0999;
        d.serialNumber = serial;
        d.maxInputReportSize = 64;
        hid->attach(d);
        engine->hidDevices->Scan();
        // The id is computed from vendor, product and serial alone, so a test can work out the UID
        // of a device before attaching it, as the selection timer test does.
        const int id = hidDeviceId(QuorVendorId, productId, juce::String(serial));
        return UID(BaseSessionInfo::typeOfProductId(productId), (std::uint32_t) id);
    }
};

} // namespace

// ---- Children and layout ------------------------------------------------------------------------

TEST(MainComponentLayout, ChildrenAreStackedInOrderAndOnlyTheTwoPanelsShow)
{
    MainRig rig;
    auto& m = *rig.main;
    // JUCE numbers children from back to front, so this list is also the stacking order: the
    // sidebar lies at the back and the video console's progress overlay in front.
    const std::vector<juce::Component*> expected {
        m.sidebar.get(),           m.rightPanel.get(),         m.noDevicesOverlay.get(),     m.appSettings.get(),
        m.fill.get(),              m.progressOverlay.get(),    m.chanConfigPopup.get(),      m.presentInfoPop.get(),
        m.audioSetupOverlay.get(), m.resetDeviceLockout.get(), m.resetTreeDevicePop.get(),   m.vocaloInfoPop.get(),
        m.effectsPopup.get(),      m.updatePrompt.get(),       m.updateWindow.get(),         m.advancedResetPop.get(),
        m.advancedResetPopVocalo.get(), m.deletePresetPop.get(), m.syncingOverlay.get(),     m.cambrelProgressOverlay.get()
    };
    // Asserted before the loop: the comparison by index below only means something when both lists
    // have the same length.
    ASSERT_EQ(m.getNumChildComponents(), (int) expected.size());
    for (int i = 0; i < (int) expected.size(); ++i)
        EXPECT_EQ(m.getChildComponent(i), expected[(size_t) i]) << "child " << i;

    // No device yet: the no-device overlay is the only other child up.
    for (auto* c : expected)
        EXPECT_EQ(c->isVisible(), c == m.sidebar.get() || c == m.rightPanel.get() || c == m.noDevicesOverlay.get())
            << c->getName() << " at " << m.getIndexOfChildComponent(c);
    EXPECT_EQ(m.getWidth(), 1200);
    EXPECT_EQ(m.getHeight(), 649);
    // The tool windows are windows of their own.
    EXPECT_EQ(m.factoryResetWindow->getParentComponent(), nullptr);
    EXPECT_EQ(m.diagnosticsWindow->getParentComponent(), nullptr);
}

// The sidebar gets the smaller of the window's width and 311, and the right-hand part starts where
// it ends. At 1200 that leaves 1200 - 311 = 889; at 200 the sidebar takes all 200 and the
// right-hand part has width 0, never a negative one.
TEST(MainComponentLayout, TheSidebarTakesAtMost311AndTheRestGoesRight)
{
    struct Case
    {
        int width, sidebar, rightX, rightWidth;
    };
    MainRig rig;
    auto& m = *rig.main;
    for (const auto& c : { Case { 1200, 311, 311, 889 }, Case { 311, 311, 311, 0 }, Case { 200, 200, 200, 0 } })
    {
        m.setSize(c.width, 649);
        EXPECT_EQ(m.sidebar->getBounds(), juce::Rectangle<int>(0, 0, c.sidebar, 649)) << c.width;
        // These five share the right-hand rectangle, so the pages and dialogs among them cover the
        // right panel while the sidebar stays uncovered.
        for (juce::Component* right : std::initializer_list<juce::Component*> {
                 m.rightPanel.get(), m.appSettings.get(), m.syncingOverlay.get(), m.chanConfigPopup.get(),
                 m.deletePresetPop.get() })
            EXPECT_EQ(right->getBounds(), juce::Rectangle<int>(c.rightX, 0, c.rightWidth, 649)) << c.width;
        // These four span the whole window, sidebar included.
        for (juce::Component* whole : std::initializer_list<juce::Component*> {
                 m.noDevicesOverlay.get(), m.fill.get(), m.progressOverlay.get(), m.cambrelProgressOverlay.get() })
            EXPECT_EQ(whole->getBounds(), juce::Rectangle<int>(0, 0, c.width, 649)) << c.width;
    }
}

// ---- Selection timer ------------------------------------------------------------------------------

TEST(MainComponentSelection, APendingDeviceIsTakenAfterTheGraceAndDroppedAtItsLimit)
{
    struct Case
    {
        const char* what;
        std::uint16_t productId; // 0: a device that never shows up
        std::int64_t listedAtMs;
        std::int64_t selectedAtMs; // -1: never
        std::int64_t droppedAtMs;  // -1: not dropped before the test ends
    };
    // Times count from the request. A device listed early is held until 1000 ms; one listed later
    // is taken on the tick that finds it. The request lapses at 3000 ms, or at 10000 ms for
    // product 30, which is listed but lacks its storage. In the last case the timer has stopped at
    // 3000, so the loop ends and the device due at 3100 is never attached.
    const Case cases[] = {
        { "a microphone listed at 400 ms waits for the grace", 35, 400, 1000, -1 },
        { "a microphone listed at 2000 ms is taken on the next tick", 35, 2000, 2000, -1 },
        { "a device that never shows up is dropped at 3000 ms", 0, -1, -1, 3000 },
        { "a listed transmitter without its storage waits 10000 ms", 30, 0, -1, 10000 },
        { "a type 18 transmitter needs only to be listed", 110, 0, 1000, -1 },
        { "a listed device past the 3000 ms limit is dropped", 35, 3100, -1, 3000 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        MainRig rig;
        auto& m = *rig.main;
        // Stands for a device that is never put on the bus, so only the time limit can end its
        // request.
        const UID never(21, 0x1234);
        UID pending = never;
        if (c.productId != 0)
        {
            // The UID the device will have once listed.
            const std::string serial = "SEL-" + std::to_string(c.productId);
            // The UID is derived with the same id function and serial that attachUnheld uses, so
            // the request can be made before the device exists and still match it later.
            pending = UID(BaseSessionInfo::typeOfProductId(c.productId),
                          (std::uint32_t) hidDeviceId(QuorVendorId, c.productId, juce::String(serial)));
        }
        // Setting the pending device is what starts the timer.
        m.pendingSelection.set(pending);
        ASSERT_TRUE(m.isTimerRunning());
        EXPECT_EQ(m.getTimerInterval(), 100);

        std::int64_t selectedAt = -1, droppedAt = -1;
        // The ticks are called by hand and the message loop is not run, so real time plays no
        // part. The loop runs to 11000 ms, past the longest limit of 10000, so a request that is
        // never dropped shows up as -1 in both results.
        for (std::int64_t t = 0; t <= 11000 && m.isTimerRunning(); t += 100)
        {
            // The device is attached before the tick of the same time, so one listed at 2000 ms
            // can already be taken at 2000.
            if (c.productId != 0 && t == c.listedAtMs)
                rig.attachUnheld(c.productId, "SEL-" + std::to_string(c.productId));
            // Advances by the difference, so the clock reads exactly t when the tick looks at it.
            rig.clock.advance(t - (rig.clock.nowMs()));
            m.timerCallback();
            // The timer stops both when the device is taken and when the request is dropped; the
            // current device tells the two apart.
            if (! m.isTimerRunning())
            {
                if (rig.engine->currentDevice.get() == pending)
                    selectedAt = t;
                else
                    droppedAt = t;
            }
        }
        EXPECT_EQ(selectedAt, c.selectedAtMs);
        EXPECT_EQ(droppedAt, c.droppedAtMs);
        // Either way the request is used up, so a device that turns up later is not chosen by
        // surprise.
        EXPECT_EQ(m.pendingSelection.get(), BaseSessionInfo::noDevice);
        if (c.selectedAtMs >= 0)
            EXPECT_EQ(rig.engine->selectedDevice.get(), pending);
        else
            EXPECT_EQ(rig.engine->currentDevice.get(), BaseSessionInfo::noDevice);
    }
}

// The timer is first started by a real request and then stopped by hand, so if it ran at the end,
// only the change to noDevice could have started it.
TEST(MainComponentSelection, NoDeviceStartsNoTimer)
{
    MainRig rig;
    rig.main->pendingSelection.set(UID(21, 5));
    rig.main->stopTimer();
    rig.main->pendingSelection.set(BaseSessionInfo::noDevice);
    EXPECT_FALSE(rig.main->isTimerRunning());
}

// ---- Space bar ------------------------------------------------------------------------------------

TEST(MainComponentKeys, SpaceStartsAndPausesOnlyWithARecordingAndNothingCovering)
{
    struct Case
    {
        const char* what;
        juce::KeyPress key;
        bool files, current, dimmed;
        bool handled;
    };
    // A KeyPress carries its modifiers, so space with shift, control or alt is a different key
    // from this one and is left unhandled.
    const juce::KeyPress space(juce::KeyPress::spaceKey);
    const Case cases[] = {
        { "plain space", space, true, true, false, true },
        { "shift", juce::KeyPress(juce::KeyPress::spaceKey, juce::ModifierKeys::shiftModifier, 0), true, true, false, false },
        { "control", juce::KeyPress(juce::KeyPress::spaceKey, juce::ModifierKeys::ctrlModifier, 0), true, true, false, false },
        { "alt", juce::KeyPress(juce::KeyPress::spaceKey, juce::ModifierKeys::altModifier, 0), true, true, false, false },
        { "another key", juce::KeyPress('a'), true, true, false, false },
        { "no files", space, false, true, false, false },
        { "no current recording", space, true, false, false, false },
        { "dimmed", space, true, true, true, false },
    };
    // juce::TemporaryFile picks a path without creating the file. The cases with files therefore
    // give the player a list that is not empty, not a recording it could read.
    juce::TemporaryFile wav(".wav");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        MainRig rig;
        auto& player = *rig.engine->player;
        if (c.files)
            player.files.set(juce::StringArray { wav.getFile().getFullPathName() });
        // Index 0 is the first recording and -1 is none. Having files in the player is not enough:
        // the key also needs a current recording.
        rig.engine->contents->CurrentIndex = c.current ? 0 : -1;
        rig.dimmed.set(c.dimmed);
        // JUCE passes a key on when keyPressed returns false, so the return value decides whether
        // the key is swallowed here.
        EXPECT_EQ(rig.main->keyPressed(c.key), c.handled);
    }
}

// ---- Device selection handlers ------------------------------------------------------------------

TEST(MainComponentDevices, OnlyTheChosenConsolesLinkIsActive)
{
    // The component is built only after both consoles are attached and scanned, so it has to
    // connect to devices that were there before it.
    MainRig rig(false);
    SimulatedConsole a { *rig.hid, { QuorVendorId, 48, "CONS-A", "cons-a" } };
    SimulatedConsole b { *rig.hid, { QuorVendorId, 79, "CONS-B", "cons-b" } };
    rig.engine->hidDevices->Scan();
    auto& m = rig.makeMain();
    auto& session = *rig.engine->session;
    // The consoles are collected in the session's own order. The steps below speak of the first
    // and the second, so they do not depend on which of the two simulated consoles is listed
    // first.
    std::vector<UID> consoles;
    for (const UID u : session.GetActiveDeviceUids())
        if (BaseSessionInfo::isConsole(u.type))
            consoles.push_back(u);
    ASSERT_EQ(consoles.size(), 2u) << "both consoles reached the session";
    // Looks the device up anew on each call, so it reads the flag as it stands after the step.
    const auto active = [&](UID u) { return session.FindDevice(u).info.consoleCommon.commsActive.get(); };

    struct Step
    {
        UID chosen;
        bool firstActive, secondActive;
    };
    // UID(21, 77) is no console and turns both links off. Returning to the first console
    // afterwards shows that a link switched off can be made active again.
    for (const auto& s : { Step { consoles[0], true, false }, Step { consoles[1], false, true },
                           Step { UID(21, 77), false, false }, Step { consoles[0], true, false } })
    {
        rig.engine->currentDevice.set(s.chosen);
        EXPECT_EQ(active(consoles[0]), s.firstActive);
        EXPECT_EQ(active(consoles[1]), s.secondActive);
        // Not synchronised yet: the overlay covers the page of a chosen console only.
        EXPECT_EQ(m.syncingOverlay->isVisible(), BaseSessionInfo::isConsole(s.chosen.type));
    }

    // The chosen console's sync lifts the overlay; the other console's does nothing to it.
    session.FindDevice(consoles[1]).info.consoleCommon.fullSync.set(true);
    EXPECT_TRUE(m.syncingOverlay->isVisible());
    session.FindDevice(consoles[0]).info.consoleCommon.fullSync.set(true);
    EXPECT_FALSE(m.syncingOverlay->isVisible());
    // Losing the sync brings the overlay back, so it follows the flag in both directions and is
    // not lifted just once.
    session.FindDevice(consoles[0]).info.consoleCommon.fullSync.set(false);
    EXPECT_TRUE(m.syncingOverlay->isVisible());
}

TEST(MainComponentDevices, ChoosingADeviceSetsOrClearsTheSecondSelectionAndClosesPopups)
{
    struct Case
    {
        UID chosen;
        bool keepsSelection;
    };
    MainRig rig;
    auto& m = *rig.main;
    // These devices are not on the bus, so the outcome rests on the type in the UID. They are
    // chosen one after another on one rig: local recordings come right after a type 21 device that
    // kept its selection, so there is really something to clear.
    const Case cases[] = { { UID(6, 1), false },  { UID(11, 2), false }, { UID(12, 3), false }, { UID(14, 4), false },
                           { UID(16, 5), true } /* the small system's, no recordings */, { UID(8, 6), true },   { UID(18, 7), true },  { UID(21, 8), true },
                           { BaseSessionInfo::localRecordings, false },   { UID(4, 9), false } };
    for (const auto& c : cases)
    {
        // The popups and the settings page are opened again before each choice; otherwise those
        // after the first would find them closed already and prove nothing.
        m.chanConfigPopup->dialogVisible(true);
        m.deletePresetPop->showSignal(true);
        m.appSettings->setVisible(true);
        rig.engine->currentDevice.set(c.chosen);
        EXPECT_EQ(rig.engine->selectedDevice.get(), c.keepsSelection ? c.chosen : BaseSessionInfo::noDevice)
            << c.chosen.type;
        EXPECT_FALSE(m.chanConfigPopup->isVisible());
        EXPECT_FALSE(m.deletePresetPop->isVisible());
        EXPECT_FALSE(m.appSettings->isVisible());
    }
}

TEST(MainComponentDevices, BackRequestsStepBackOnePageAtATime)
{
    struct Case
    {
        const char* what;
        std::uint16_t productId; // 0: the selected device is not on the HID bus
        std::int32_t type;
        BravixUIMode bravixMode;
        CambrelUIMode cambrelMode;
        bool keepsCurrent, keepsSelected;
        BravixUIMode bravixAfter;
    };
    // A step back ends with one of three results: a sub-page returns to its main page and both
    // selections stay; a type 6 transmitter loses only the second selection, since its page lies
    // under the current device; or both selections go. Going back from a main page never changes
    // the page mode.
    const Case cases[] = {
        { "console sub-page returns to its main page", 48, 1, BravixTransferRecordings, CambrelUIMode::CambrelSettingsHome, true, true, BravixMain },
        { "console main page clears both", 48, 1, BravixMain, CambrelUIMode::CambrelSettingsHome, false, false, BravixMain },
        { "streaming console main page clears both", 56, 3, BravixMain, CambrelUIMode::CambrelSettingsHome, false, false, BravixMain },
        { "a type 6 transmitter keeps the current device", 30, 6, BravixMain, CambrelUIMode::CambrelSettingsHome, true, false, BravixMain },
        { "a type 18 transmitter of product 110 clears both", 110, 18, BravixMain, CambrelUIMode::CambrelSettingsHome, false, false, BravixMain },
        { "the small system's transmitter, with no recordings, clears both", 105, 16, BravixMain, CambrelUIMode::CambrelSettingsHome, false, false, BravixMain },
        { "a microphone clears both", 35, 21, BravixMain, CambrelUIMode::CambrelSettingsHome, false, false, BravixMain },
        { "an absent device clears both", 0, 21, BravixMain, CambrelUIMode::CambrelSettingsHome, false, false, BravixMain },
        { "video console sub-page returns to its main page", 0, 29, BravixMain, CambrelUIMode(1), true, true, BravixMain },
        { "video console main page clears the current device (and so the second)", 0, 29, BravixMain, CambrelUIMode::CambrelSettingsHome, false, false, BravixMain },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        MainRig rig;
        auto& m = *rig.main;
        // For the cases without a product this made-up id stays, so no device on the bus matches
        // it.
        UID s(c.type, 0x4242);
        if (c.productId != 0)
            s = rig.attachUnheld(c.productId, "BACK-1");
        // The table's type is put over the one derived from the product, so type and product can
        // be varied apart while the id still finds the attached device.
        s.type = c.type;
        rig.engine->currentDevice.set(s);
        // The second selection is set after the current device because choosing a device of some
        // types, 6 among them, clears it.
        rig.engine->selectedDevice.set(s);
        rig.engine->bravixUIMode.set(c.bravixMode);
        // CambrelUIMode(1) in the table is just a page other than the home page; the check below
        // expects the home page after the step back in all cases.
        m.cambrelUIMode.set(c.cambrelMode);
        m.appSettings->setVisible(true);

        // Emits the engine's signal directly, as a page's back button would, so the component's
        // handler runs before the call returns.
        rig.engine->backRequested();

        EXPECT_EQ(rig.engine->currentDevice.get(), c.keepsCurrent ? s : BaseSessionInfo::noDevice);
        EXPECT_EQ(rig.engine->selectedDevice.get() == s, c.keepsSelected);
        EXPECT_EQ(rig.engine->bravixUIMode.get(), c.bravixAfter);
        EXPECT_EQ(m.cambrelUIMode.get(), CambrelUIMode::CambrelSettingsHome);
        // The settings page closes on a step back even when the device and its page stay as they
        // are.
        EXPECT_FALSE(m.appSettings->isVisible());
    }
}

TEST(MainComponentDevices, TheDeviceListDecidesTheOverlayAndTheTitleBarColour)
{
    MainRig rig;
    auto& m = *rig.main;
    EXPECT_TRUE(m.noDevicesOverlay->isVisible());
    // The title bar's colour changes together with the overlay: palette entry 32 while the overlay
    // is up, entry 28 once there is something to show.
    EXPECT_EQ(rig.windowColour.get(), paletteColour(32));

    // A local recordings folder alone is something to show.
    rig.settings.localContentsPath.set("/tmp/recordings");
    EXPECT_FALSE(m.noDevicesOverlay->isVisible());
    EXPECT_EQ(rig.windowColour.get(), paletteColour(28));

    rig.settings.localContentsPath.set({});
    EXPECT_TRUE(m.noDevicesOverlay->isVisible());
}

TEST(MainComponentDevices, ASelectionOfADeviceNoLongerListedIsDropped)
{
    MainRig rig;
    auto& m = *rig.main;
    const UID mic = rig.attachUnheld(35, "DROP-1");
    rig.engine->currentDevice.set(mic);
    // Emitted once while the microphone is still on the bus, to show that a refresh alone does not
    // drop the selection. Only the refresh after the detach may.
    m.devicesChanged();
    EXPECT_EQ(rig.engine->currentDevice.get(), mic) << "listed";
    rig.hid->detach("DROP-1");
    // Detaching only changes the fake bus; the scan is what makes the engine's device list notice.
    rig.engine->hidDevices->Scan();
    m.devicesChanged();
    EXPECT_EQ(rig.engine->currentDevice.get(), BaseSessionInfo::noDevice);
    EXPECT_EQ(rig.engine->selectedDevice.get(), BaseSessionInfo::noDevice);
}

TEST(MainComponentDevices, ATypeRequestTakesTheFirstListedDeviceOfItsType)
{
    MainRig rig;
    auto& m = *rig.main;
    const UID mic = rig.attachUnheld(35, "TYPE-1");
    // The id 0 is a placeholder, as only the type is compared; the second member says that a
    // request is waiting. It must go back to false once a device is taken, or later refreshes
    // would keep choosing that type again.
    m.pendingTypeSelection.set({ UID(mic.type, 0), true });
    m.devicesChanged();
    EXPECT_EQ(rig.engine->currentDevice.get(), mic);
    EXPECT_EQ(rig.engine->selectedDevice.get(), mic);
    EXPECT_FALSE(m.pendingTypeSelection.get().second);
    // Taking a device this way also puts the configuration page on its Output tab with Multitrack
    // selected.
    EXPECT_EQ(m.configTab.get(), ConfigTabType::Output);
    EXPECT_EQ(m.configButton.get(), ConfigButtonType::Multitrack);
}

TEST(MainComponentDevices, ALaterDeviceGetsItsTileAndAnOutdatedTileOpensTheFirmwareWindow)
{
    MainRig rig;
    auto& m = *rig.main;
    // A reference to the list's own tiles, so the checks below see the tiles after the rebuild
    // without asking again.
    const auto& tiles = m.sidebar->deviceList->GetTiles();
    ASSERT_EQ(tiles.size(), 0);

    // A device the session has not taken up comes after the window: it is listed as outdated.
    rig.attachUnheld(35, "LATE-1");
    m.devicesChanged();
    ASSERT_EQ(tiles.size(), 1) << "the list is built anew when the devices change";
    // The cast tells which kind of tile was made: the session was suspended when the device came,
    // so the list has no session entry for it.
    auto* tile = dynamic_cast<OutdatedDevice*>(tiles[0]);
    ASSERT_NE(tile, nullptr);

    int rebuilt = 0;
    // Connected after the refresh above, so it counts only what the click sets off. A refresh from
    // inside the click would rebuild the list and replace the tile whose mouseDown is still
    // running.
    sigslot::scoped_connection counting = m.devicesChanged.connect([&] { ++rebuilt; });
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> at { 250.0f, 40.0f };
    // The event is built by hand and given straight to the tile, which needs no real mouse or
    // window. The point has to lie on the tile's button for the request to be made.
    tile->mouseDown(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, {}, 0.0f, 0.0f, 0.0f,
                                     0.0f, 0.0f, tile, tile, now, at, now, 1, false));
    EXPECT_TRUE(m.firmwareUpdateWindow->shown.get()) << "the tile's button asks for the firmware window";
    EXPECT_EQ(rebuilt, 0);
    m.firmwareUpdateWindow->shown.set(false);
}

// ---- Progress overlay -----------------------------------------------------------------------------

TEST(MainComponentProgress, AnExportEndsByItsFinalState)
{
    struct Case
    {
        AudioExporter::State state;
        bool staysUp;
        const char* message;
    };
    for (const auto& c : { Case { AudioExporter::Cancel, false, "" }, Case { AudioExporter::Done, true, "EXPORT_COMPLETE" },
                           Case { AudioExporter::Error, true, "EXPORT_ERROR" } })
    {
        MainRig rig;
        auto& m = *rig.main;
        auto& exporter = *rig.engine->exporter;
        // Emits the exporter's signal without running an export, so each later state can be
        // reached at once and in a fixed order.
        exporter.exportStarted(AudioExporter::Start);
        ASSERT_TRUE(m.progressOverlay->isVisible());
        EXPECT_TRUE(rig.dimmed.get());
        EXPECT_TRUE(m.progressOverlay->barVisible.get());
        // The 400 by 126 panel is centred in the 1200 by 649 window: (1200 - 400) / 2 = 400 and
        // (649 - 126) / 2 = 261.5, cut to 261.
        EXPECT_EQ(m.progressOverlay->panelBounds.get(), juce::Rectangle<int>(400, 261, 400, 126));
        EXPECT_EQ(m.progressOverlay->info.get().buttonText, TRANS("CANCEL"));
        // While the export runs the button only asks the exporter to cancel. The overlay stays
        // until the exporter reports its final state, which is why the progress can still move
        // afterwards.
        m.progressOverlay->info.get().onButtonClicked();
        EXPECT_TRUE(exporter.cancelRequested.load());
        exporter.progress.set(0.5);
        EXPECT_EQ(m.progressOverlay->progress.get(), 0.5);

        exporter.exportFinished(c.state);
        EXPECT_FALSE(m.progressOverlay->barVisible.get());
        EXPECT_EQ(m.progressOverlay->isVisible(), c.staysUp) << c.state;
        EXPECT_EQ(rig.dimmed.get(), c.staysUp);
        EXPECT_EQ(m.fill->isVisible(), c.staysUp);
        // A cancelled export has nothing to tell, so its overlay is already gone and there is no
        // button left to press.
        if (! c.staysUp)
            continue;
        // Read again after the end because the button has changed its meaning: the one that asked
        // to cancel now dismisses the overlay and lifts the dimming.
        const auto look = m.progressOverlay->info.get();
        EXPECT_EQ(look.title, TRANS("EXPORT_IN_PROGRESS"));
        EXPECT_EQ(look.message, TRANS(c.message));
        look.onButtonClicked();
        EXPECT_FALSE(m.progressOverlay->isVisible());
        EXPECT_FALSE(rig.dimmed.get());
    }
}

TEST(MainComponentProgress, AnExportShortOfItsLoudnessSaysOnASecondLineWhatItReached)
{
    MainRig rig;
    auto& m = *rig.main;
    auto& exporter = *rig.engine->exporter;
    auto& label = m.progressOverlay->panel->messageLabel;
    struct Case
    {
        std::vector<AudioExporter::LoudnessShortfall> shortfalls;
        const char* reached; // the second line; none when empty
    };
    // A shortfall holds the file's name, the loudness reached and the target. Values are shown to
    // one decimal, so -18.34 becomes -18.3 and -17.26 becomes -17.3. One file is named; for
    // several, the line gives their number and the range from the quietest to the loudest, here
    // -19.0 to -17.3.
    const Case cases[] = {
        { {}, "" },
        { { { "Take 1.wav", -18.34, -14 } }, "Take 1.wav reached -18.3 LUFS of -14 LUFS: its peaks allow no more under -1 dBTP." },
        { { { "a.wav", -19.0, -16 }, { "b.wav", -17.26, -16 } },
          "2 files reached -19.0 LUFS to -17.3 LUFS of -16 LUFS: their peaks allow no more under -1 dBTP." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.reached);
        // The shortfalls have to be in place before the export is reported finished, since the
        // final message is put together from them at that moment.
        exporter.loudnessShortfalls = c.shortfalls;
        exporter.exportStarted(AudioExporter::Start);
        exporter.exportFinished(AudioExporter::Done);
        const juce::String expected = juce::String(c.reached).isEmpty() ? TRANS("EXPORT_COMPLETE")
                                                                         : TRANS("EXPORT_COMPLETE") + "\n" + c.reached;
        EXPECT_EQ(m.progressOverlay->info.get().message, expected);
        // Both lines have room above the button; a line alone keeps its one line's place.
        const int twoLines = 2 * (int) label.getFont().getHeight();
        if (juce::String(c.reached).isEmpty())
            EXPECT_LT(label.getHeight(), twoLines);
        else
            EXPECT_GE(label.getHeight(), twoLines);
        // The label may grow for the second line but must not reach into the button below it.
        EXPECT_LE(label.getBottom(), m.progressOverlay->panel->button.getY());
        // Dismisses the overlay, so the next case starts from a closed one.
        m.progressOverlay->info.get().onButtonClicked();
    }
}

TEST(MainComponentProgress, APadTransferThatFailsSaysWhy)
{
    struct Case
    {
        PadAssigner::State start;
        int result;
        const char* title;
        const char* message;
        const char* button;
    };
    // The result picks the message. Result 3 also replaces the title and the button's text, while
    // 5 is worded by direction: the same number reads "assigning" after an import and "exporting"
    // after an export. Result 0 leaves the message empty but still needs a button to close the
    // overlay.
    const Case cases[] = {
        { PadAssigner::Importing, 0, "Assigning Pad", "", "CLOSE" },
        { PadAssigner::Importing, 2, "Assigning Pad", "Not enough free space on ZOPPA Pads", "CLOSE" },
        { PadAssigner::Exporting, 3, "Unsupported file format", "The sound was not added", "Dismiss" },
        { PadAssigner::Importing, 5, "Assigning Pad", "There was an error assigning pad", "CLOSE" },
        { PadAssigner::Exporting, 5, "Exporting Pad", "There was an error exporting pad", "CLOSE" },
        { PadAssigner::Exporting, 4, "Exporting Pad",
          "The pad's sound is a link on the pad storage, which is not followed", "CLOSE" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        MainRig rig;
        auto& m = *rig.main;
        auto& pads = *rig.engine->padAssigner;
        // The direction is given only here. Neither the error nor the final state carries it, so
        // the component has to remember it for the title and for the wording of result 5.
        pads.started(c.start);
        EXPECT_EQ(m.progressOverlay->info.get().title, c.start == PadAssigner::Importing ? "Assigning Pad" : "Exporting Pad");
        // The error is set before the end is signalled, because the handler of `finished` looks it
        // up to choose its text.
        pads.error.set((PadAssigner::ErrorType) c.result);
        pads.finished(PadAssigner::Failed);
        ASSERT_TRUE(m.progressOverlay->isVisible());
        const auto look = m.progressOverlay->info.get();
        EXPECT_EQ(look.title, juce::String(c.title));
        EXPECT_EQ(look.message, juce::String(c.message));
        EXPECT_EQ(look.buttonText, TRANS(c.button));
        EXPECT_TRUE(look.showButton);
        look.onButtonClicked();
        EXPECT_FALSE(m.progressOverlay->isVisible());
        EXPECT_FALSE(rig.dimmed.get());
    }
}

TEST(MainComponentProgress, AnImportRefusedAtItsStartSaysItWasTheImport)
{
    // No pad storage is mounted for the console: the assigner refuses the import at once, and
    // its start reports Failed rather than Importing.
    MainRig rig;
    auto& m = *rig.main;
    auto& pads = *rig.engine->padAssigner;
    // Records the states the assigner starts with, so the test can show that Failed is the only
    // one and that Importing never came.
    std::vector<PadAssigner::State> started;
    sigslot::scoped_connection c = pads.started.connect([&](PadAssigner::State s) { started.push_back(s); });
    const tessiv::test::TemporaryFolder sounds;
    const auto sound = sounds.get().getChildFile("tone.wav");
    // A ramp that restarts every 48 samples, which is 1000 times a second at 48000 Hz, and lasts
    // 4800 samples or 0.1 s. It is a readable sound, so the refusal cannot be blamed on the file.
    ASSERT_TRUE(tessiv::test::writeWav(sound, 1, 48000.0, 16, 4800, [](int, std::int64_t i) { return (float) (i % 48) / 96.0f; }));
    pads.importPadSound({ 1, 3 }, 0, sound.getFullPathName());
    // The sound is looked at on the assigner's worker first.
    ASSERT_TRUE(tessiv::test::pumpUntil([&] { return ! started.empty(); }));
    ASSERT_EQ(started, std::vector<PadAssigner::State> { PadAssigner::Failed });
    // Failed does not say whether an import or an export was refused, so the right title shows
    // that the component learns the direction some other way.
    EXPECT_EQ(m.progressOverlay->info.get().title, "Assigning Pad");
    // The end arrives separately from the start, so the test waits for the closing button before
    // it reads the final text.
    ASSERT_TRUE(tessiv::test::pumpUntil([&] { return m.progressOverlay->info.get().showButton
                                                     && m.progressOverlay->info.get().buttonText == TRANS("CLOSE"); }));
    EXPECT_EQ(m.progressOverlay->info.get().title, "Assigning Pad");
    EXPECT_EQ(m.progressOverlay->info.get().message, "There was an error assigning pad");

    // An export refused the same way is the export.
    m.progressOverlay->info.get().onButtonClicked();
    // Cleared so that the wait below is ended by the export's start and not by the import's, which
    // is still in the list.
    started.clear();
    pads.exportPadSound({ 1, 3 }, 0, sounds.get().getChildFile("out.wav").getFullPathName());
    // The pad's sound is looked for on the assigner's worker first.
    ASSERT_TRUE(tessiv::test::pumpUntil([&] { return ! started.empty(); }));
    ASSERT_EQ(started, std::vector<PadAssigner::State> { PadAssigner::Failed });
    EXPECT_EQ(m.progressOverlay->info.get().title, "Exporting Pad");
}

TEST(MainComponentProgress, APadTransferThatEndsWithoutAResultClosesTheOverlay)
{
    MainRig rig;
    auto& pads = *rig.engine->padAssigner;
    // No error is set here. A transfer that worked closes its overlay by itself, without a message
    // to dismiss.
    pads.started(PadAssigner::Importing);
    pads.finished(PadAssigner::Finished);
    EXPECT_FALSE(rig.main->progressOverlay->isVisible());
    EXPECT_FALSE(rig.dimmed.get());
}

// ---- Popups and tool windows ----------------------------------------------------------------------

TEST(MainComponentWindows, TheLayerStaysWhileAnyToolWindowIsUp)
{
    MainRig rig;
    auto& m = *rig.main;
    auto& suspended = rig.engine->session->suspended;
    // Two windows are opened so that closing one leaves a reason to stay dimmed and suspended. The
    // state has to be worked out from all windows, not switched off by whichever closes first.
    m.factoryResetWindow->open.set(true);
    m.diagnosticsWindow->shown.set(true);
    EXPECT_TRUE(rig.dimmed.get());
    EXPECT_TRUE(suspended.get());

    m.factoryResetWindow->open.set(false);
    EXPECT_TRUE(rig.dimmed.get()) << "the diagnostics window is still up";
    EXPECT_TRUE(m.fill->isVisible());
    EXPECT_TRUE(suspended.get());

    // A progress overlay over a tool window: its end leaves the layer to the window.
    rig.engine->exporter->exportStarted(AudioExporter::Start);
    // Cancel is the end that hides the progress overlay without a button, so the dimming that
    // remains can only come from the diagnostics window.
    rig.engine->exporter->exportFinished(AudioExporter::Cancel);
    EXPECT_TRUE(rig.dimmed.get());

    // With the last window closed, the dimming, the fill and the suspension all go together.
    m.diagnosticsWindow->shown.set(false);
    EXPECT_FALSE(rig.dimmed.get());
    EXPECT_FALSE(m.fill->isVisible());
    EXPECT_FALSE(suspended.get());

    // The firmware and on-board recordings windows dim without suspending the session.
    m.onboardRecordingsWindow->shown.set(true);
    EXPECT_TRUE(rig.dimmed.get());
    EXPECT_FALSE(suspended.get());
    m.onboardRecordingsWindow->shown.set(false);
    EXPECT_FALSE(rig.dimmed.get());
}

TEST(MainComponentWindows, TheFactoryResetWindowComesUpAtItsFirstState)
{
    using State = FactoryResetComponent::State;
    struct Case
    {
        std::vector<std::uint16_t> products;
        State first;
    };
    // With nothing attached the window asks for a device. Products 101 and 103 count as nothing
    // attached, so they leave it in that state, while product 35 beside a 101 means there is
    // something to unplug first.
    for (const auto& c : { Case { {}, FactoryResetComponent::ConnectDevice },
                           Case { { 101, 103 }, FactoryResetComponent::ConnectDevice },
                           Case { { 101, 35 }, FactoryResetComponent::UnplugAll } })
    {
        MainRig rig;
        auto& m = *rig.main;
        int n = 0;
        // The running number gives the devices different serials, so two of them never share an
        // id.
        for (const auto p : c.products)
            rig.attachUnheld(p, "RESET-" + std::to_string(n++));
        int notifications = 0;
        // Counts notifications, not changes: the window may be in the wanted state already, and
        // its listeners must still hear of it once when it comes up.
        sigslot::scoped_connection counted = m.factoryResetWindow->getComponent().state.changed.connect([&](State) { ++notifications; });
        m.showFactoryReset();
        EXPECT_EQ(m.factoryResetWindow->getComponent().state.get(), c.first);
        EXPECT_EQ(notifications, 1) << "always notified";
        EXPECT_TRUE(m.factoryResetWindow->isOnDesktop());
        EXPECT_TRUE(m.factoryResetWindow->isVisible());
        EXPECT_TRUE(m.factoryResetWindow->open.get());
        EXPECT_TRUE(rig.dimmed.get());

        // Up already: only brought to the front again.
        m.showFactoryReset();
        EXPECT_TRUE(m.factoryResetWindow->isOnDesktop());
        // Closing through the component's own request has to take the window down and lift the
        // dimming as well.
        m.factoryResetWindow->getComponent().closeRequested();
        EXPECT_FALSE(m.factoryResetWindow->isOnDesktop());
        EXPECT_FALSE(rig.dimmed.get());
    }
}

TEST(MainComponentWindows, AdvancedResetOpensTheDialogOfTheCurrentConsole)
{
    struct Case
    {
        std::uint16_t productId; // 0: not on the bus
        bool shown;
        bool audio, streaming;
    };
    // Products 48 and 121 get the audio console's dialog and 56 the streaming console's. A
    // microphone, a console that is not on the bus and a request to hide leave both closed.
    const Case cases[] = {
        { 48, true, true, false }, { 121, true, true, false }, { 56, true, false, true },
        { 35, true, false, false }, { 0, true, false, false }, { 48, false, false, false },
    };
    for (const auto& c : cases)
    {
        MainRig rig;
        auto& m = *rig.main;
        // The type says console but the id is on no bus, so the case with product 0 shows that the
        // choice rests on the attached product and not on the UID's type.
        UID current(1, 0x999);
        if (c.productId != 0)
            current = rig.attachUnheld(c.productId, "ADV-1");
        rig.engine->currentDevice.set(current);
        // In the case without a device both dialogs are open beforehand, so the request has to
        // close them and not merely leave them unopened.
        m.advancedResetPop->showSignal(c.productId == 0);
        m.advancedResetPopVocalo->showSignal(c.productId == 0);
        m.chanConfigPopup->dialogVisible(true);

        m.showAdvancedResetPop(c.shown);
        EXPECT_FALSE(m.chanConfigPopup->isVisible()) << c.productId;
        EXPECT_EQ(m.advancedResetPop->isVisible(), c.audio) << c.productId;
        EXPECT_EQ(m.advancedResetPopVocalo->isVisible(), c.streaming) << c.productId;
    }
}

TEST(MainComponentWindows, EveryProcessingDialogButtonEndsByReopeningTheChannelConfiguration)
{
    MainRig rig;
    auto& m = *rig.main;
    // Kept as a list so that the order counts too: saving a preset must come before the settings
    // it saves are cleared.
    std::vector<std::string> emitted;
    sigslot::scoped_connection c1 = m.clearAdvanced.connect([&] { emitted.push_back("clear"); });
    sigslot::scoped_connection c2 = m.savePreset.connect([&] { emitted.push_back("save"); });
    sigslot::scoped_connection c3 = m.deletePreset.connect([&] { emitted.push_back("delete"); });
    m.showDeletePresetPop(true);

    struct Case
    {
        // A reference to the dialog's own member, so the test calls the action the component
        // installed there and not a copy.
        std::function<void()>& action;
        std::vector<std::string> signals;
    };
    auto& adv = m.advancedResetPop->getContent();
    auto& vocalo = m.advancedResetPopVocalo->getContent();
    auto& del = m.deletePresetPop->getContent();
    // The third button belongs to the audio console's dialog only; the streaming console's keeps
    // it hidden.
    EXPECT_TRUE(adv.button3->isVisible());
    EXPECT_FALSE(vocalo.button3->isVisible());
    const Case cases[] = {
        { adv.button1Function, { "clear" } },         { adv.button2Function, { "save", "clear" } },
        { adv.button3Function, {} },                  { vocalo.button1Function, { "clear" } },
        { vocalo.button2Function, {} },               { del.button1Function, { "delete" } },
        { del.button2Function, {} },
    };
    for (const auto& c : cases)
    {
        emitted.clear();
        // The popup is closed before each action, so finding it visible afterwards is the action's
        // doing.
        m.chanConfigPopup->dialogVisible(false);
        c.action();
        EXPECT_EQ(emitted, c.signals);
        EXPECT_TRUE(m.chanConfigPopup->isVisible());
    }
}

TEST(MainComponentWindows, TheEffectTypeOpensAndClosesTheEffectsPopup)
{
    MainRig rig;
    auto& m = *rig.main;
    int shows = 0;
    sigslot::scoped_connection counted = m.effectsPopup->showSignal.connect([&](bool) { ++shows; });
    // The change from None to Echo opens the popup and stops interaction with the pages behind it.
    // Echo to Robot stays among real effects, so it sends no second signal; returning to None
    // sends the closing one, which makes two in all.
    m.effectType.set(EffectType::Echo);
    EXPECT_TRUE(m.effectsPopup->isVisible());
    EXPECT_FALSE(rig.engine->interactionEnabled.get());
    m.effectType.set(EffectType::Robot);
    EXPECT_EQ(shows, 1) << "already open";
    m.effectType.set(EffectType::None);
    EXPECT_FALSE(m.effectsPopup->isVisible());
    EXPECT_TRUE(rig.engine->interactionEnabled.get());
    EXPECT_EQ(shows, 2);
}

TEST(MainComponentWindows, TheUpdatePromptSkipsOrClearsTheSkippedVersion)
{
    MainRig rig;
    auto& m = *rig.main;
    EXPECT_FALSE(m.updatePrompt->isVisible()) << "no update offered";
    // The three numbers are joined with dots, so skipping this version stores "2.1.0" in the
    // settings.
    rig.appUpdater.availableVersion = { 2, 1, 0 };
    m.updatePrompt->showSignal(true);
    // The second button means skip: it writes the offered version to the settings and closes the
    // prompt.
    m.updatePrompt->getContent().button2Function();
    EXPECT_EQ(rig.settings.skipTessivUpdate.get(), "2.1.0");
    EXPECT_FALSE(m.updatePrompt->isVisible());
    EXPECT_EQ(m.updatePrompt->getContent().title, "A new version of Tessiv is\navailable to download");
}

TEST(MainComponentWindows, TheVideoConsoleProgressTextShowsAndHidesItsOverlay)
{
    MainRig rig;
    auto& m = *rig.main;
    auto& overlay = *m.cambrelProgressOverlay;
    // A job of the overlay's own left it finished, with its button up.
    overlay.finished.set(true);
    overlay.shown.set(true);
    overlay.shown.set(false);
    // Setting the text is all it takes to bring the overlay up. It must also undo what an earlier
    // job left behind: the finished flag has to be false again, or the button would show beside
    // the text.
    rig.engine->cambrelProgressMessage.set("Uploading show");
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_EQ(overlay.message.get(), "Uploading show");
    EXPECT_TRUE(overlay.textOnly.get());
    EXPECT_FALSE(overlay.finished.get());
    EXPECT_EQ(overlay.progress.get(), -1.0f);
    // The text alone: no bar and no button, in front of the window's other children.
    EXPECT_FALSE(overlay.progressBar.isVisible());
    EXPECT_FALSE(overlay.closeButton.isVisible());
    // JUCE draws the last child in front, so the highest index means that nothing in the window
    // covers the text.
    EXPECT_EQ(m.getIndexOfChildComponent(&overlay), m.getNumChildComponents() - 1);
    // An empty text is the signal to hide; there is no separate call for it.
    rig.engine->cambrelProgressMessage.set({});
    EXPECT_FALSE(overlay.isVisible());
}

// ---- The two overlays -----------------------------------------------------------------------------

namespace {

// Tells whether text was drawn by looking for one nearly white pixel; dark backgrounds stay far
// below the 0.9 limit. The area is first cut to the image, so an area wholly outside it is empty,
// the loops do not run and the answer is false. An image 150 high searched from row 200 takes that
// path.
bool hasWhitePixelIn(const juce::Image& image, juce::Rectangle<int> area)
{
    area = area.getIntersection(image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt(x, y).getBrightness() > 0.9f)
                return true;
    return false;
}

} // namespace

TEST(MainComponentOverlays, TheSyncingOverlaysRowsFollowItsHeight)
{
    struct Case
    {
        int height;
        juce::Rectangle<int> label, button;
        bool drawsText;
    };
    // The button keeps its 80 by 80 size, centred on its row: across, (889 - 80) / 2 = 404.5 gives
    // 404. When no height is left the rows collapse onto the bottom edge and the button reaches 40
    // above it, so 224 gives 184 and 150 gives 110. The label's height shrinks from 20 to 0 in the
    // same way.
    const Case cases[] = {
        { 649, { 0, 255, 889, 20 }, { 404, 295, 80, 80 }, true },
        { 224, { 0, 224, 889, 0 }, { 404, 184, 80, 80 }, true },
        { 150, { 0, 150, 889, 0 }, { 404, 110, 80, 80 }, false },
    };
    for (const auto& c : cases)
    {
        MainComponent::SyncingOverlay overlay;
        overlay.setSize(889, c.height);
        EXPECT_EQ(overlay.errorLabel.getBounds(), c.label) << c.height;
        EXPECT_EQ(overlay.retryButton.getBounds(), c.button) << c.height;
        // At height 224 the button spans rows 184 to 264 and so crosses the searched strip.
        // Hidden, it cannot supply the white pixel meant to prove the overlay's own text.
        overlay.retryButton.setVisible(false);
        const auto image = overlay.createComponentSnapshot(overlay.getLocalBounds(), true, 1.0f);
        EXPECT_EQ(hasWhitePixelIn(image, { 0, 200, 889, 50 }), c.drawsText) << c.height;
    }
}

TEST(MainComponentOverlays, TheSyncingOverlayRetriesOnlyAfterAFailure)
{
    MainComponent::SyncingOverlay overlay;
    int retries = 0;
    sigslot::scoped_connection counted = overlay.retryClicked.connect([&] { ++retries; });
    overlay.retryButton.triggerClick();
    // triggerClick only posts the click, so the message loop has to run for it to arrive; without
    // this the count would be 0 whatever the overlay did.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    EXPECT_EQ(retries, 0) << "synchronising";

    // A failure set while hidden is cleared when the overlay comes up.
    overlay.errorText.set("Link lost");
    EXPECT_TRUE(overlay.errorLabel.isVisible());
    overlay.isShown.set(true);
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_EQ(overlay.errorText.get(), "");
    EXPECT_FALSE(overlay.errorLabel.isVisible());

    overlay.errorText.set("Link lost");
    EXPECT_EQ(overlay.errorLabel.getText(), "Link lost");
    overlay.retryButton.triggerClick();
    // The wait ends at the first retry or after a second. Its result is not needed because the
    // next check fails on 0 as well as on more than 1.
    pumpUntil([&] { return retries > 0; }, 1000);
    EXPECT_EQ(retries, 1);

    // Hiding clears the text too, so a failure cannot reappear with the next device.
    overlay.isShown.set(false);
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_EQ(overlay.errorText.get(), "");
}

TEST(MainComponentOverlays, TheNoDeviceOverlayCentresItsPictureEvenWhenNarrow)
{
    // The usual window width, and one so narrow that the centred content has little room; the text
    // must still be drawn in both.
    for (const int w : { 1200, 150 })
    {
        MainComponent::NoDevicesOverlay overlay;
        overlay.setSize(w, 649);
        const auto image = overlay.createComponentSnapshot(overlay.getLocalBounds(), true, 1.0f);
        EXPECT_EQ(image.getPixelAt(0, 0), juce::Colour(0xFF212121));
        // The text row at 431 carries white text in the middle.
        EXPECT_EQ(hasWhitePixelIn(image, { 0, 431, w, 21 }), true) << w;
    }
}

TEST(MainComponentWindows, TheSkippedVersionIsWrittenToTheSettingsFile)
{
    MainRig rig;
    rig.appUpdater.availableVersion = { 2, 1, 0 };
    // The skip action is called without showing the prompt, since this test is about what reaches
    // the file.
    rig.main->updatePrompt->getContent().button2Function();
    ASSERT_TRUE(rig.settings.saveIfNeeded());
    // The file is read back with a separate XML tool, so a mistake shared by the settings' own
    // writing and reading could not hide.
    const auto xmllint = findTool("xmllint");
    ASSERT_TRUE(xmllint.isNotEmpty()) << "libxml2-utils (scripts/packages.txt)";
    // Starts at -1 so that a tool that never ran is not taken for one that succeeded.
    int exitCode = -1;
    const auto value = runTool({ xmllint, "--xpath", "string(/PROPERTIES/VALUE[@name='SkipTessivUpdate']/@val)",
                                 rig.settings.getFile().getFullPathName() },
                               &exitCode, 30000);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(value.trim(), "2.1.0");

    // Asking for the download withdraws the skip, so the version the user once passed over is
    // offered normally again.
    rig.main->DownloadUpdate();
    EXPECT_EQ(rig.settings.skipTessivUpdate.get(), "");
}

TEST(MainComponentDevices, ABusyFirmwareOrResetWindowHoldsBackTheListRefresh)
{
    struct Case
    {
        bool firmwareBusy, resetBusy;
        int refreshes;
    };
    for (const auto& c : { Case { false, false, 1 }, Case { true, false, 0 }, Case { false, true, 0 } })
    {
        MainRig rig;
        auto& m = *rig.main;
        // Attached first, so that the detach below is a real change of the device list.
        rig.attachUnheld(35, "BUSY-1");
        // Either window being busy holds the refresh back: a device may leave the bus and return
        // while it is updated or reset, and a refresh in between would drop it from the selection.
        m.firmwareUpdateWindow->busy.set(c.firmwareBusy);
        // The reset window's busy flag follows its state.
        if (c.resetBusy)
            m.factoryResetWindow->getComponent().state.set(FactoryResetComponent::Resetting);
        ASSERT_EQ(m.factoryResetWindow->busy.get(), c.resetBusy);
        // Connected after the device was attached, so only the scan that follows the detach is
        // counted.
        int refreshes = 0;
        sigslot::scoped_connection counted = m.devicesChanged.connect([&] { ++refreshes; });
        rig.hid->detach("BUSY-1");
        rig.engine->hidDevices->Scan();
        EXPECT_EQ(refreshes, c.refreshes) << c.firmwareBusy << c.resetBusy;
    }
}

TEST(MainComponentWindows, TheMultipleConsolesAlertComesAfterTheSignal)
{
    MainRig rig;
    rig.main->OnMultipleSyncTreeDevices();
    EXPECT_EQ(findAlert(), nullptr) << "not during the emission";
    // The alert is opened from the message loop, which has to run before it can be found.
    ASSERT_TRUE(pumpUntil([] { return findAlert() != nullptr; }, 5000));
    auto* alert = findAlert();
    EXPECT_EQ(alert->getName(), TRANS("Multiple Devices Detected"));
    EXPECT_EQ(alert->getNumButtons(), 1);
    alert->triggerButtonClick(TRANS("OK"));
    // Waits until the alert is really gone, so that it is not found by a later test.
    EXPECT_TRUE(pumpUntil([] { return findAlert() == nullptr; }, 5000));
}

TEST(MainComponentOverlays, ThePicturesHaveTheirSizes)
{
    struct Case
    {
        const char* name;
        int width, height;
    };
    for (const auto& c : { Case { "syncing-device.svg", 58, 51 }, Case { "retry-arrow.svg", 12, 14 },
                           Case { "update-available.svg", 47, 39 }, Case { "dialog-warning.svg", 69, 68 },
                           Case { "delete-preset.svg", 12, 12 } })
    {
        const auto picture = createArtworkDrawable(c.name);
        ASSERT_NE(picture, nullptr) << c.name;
        const auto* svg = dynamic_cast<juce::DrawableComposite*>(picture.get());
        ASSERT_NE(svg, nullptr) << c.name;
        // The content area is the size the picture declares for itself, which layout relies on;
        // the bounds of its shapes could be smaller.
        EXPECT_EQ(svg->getContentArea().toFloat().getWidth(), (float) c.width) << c.name;
        EXPECT_EQ(svg->getContentArea().toFloat().getHeight(), (float) c.height) << c.name;
    }
}

TEST(MainComponentWindows, AnOfferedUpdateIsPromptedAtOnce)
{
    // The update has to be on offer before the component exists, because the prompt is decided in
    // its constructor. That is why the rig is told not to build it.
    MainRig rig(false);
    rig.appUpdater.updateWanted = true;
    auto& m = rig.makeMain();
    EXPECT_TRUE(m.updatePrompt->isVisible());
    EXPECT_FALSE(rig.engine->interactionEnabled.get()) << "the prompt holds the pages";
    // Choosing a device closes it.
    rig.engine->currentDevice.set(UID(21, 3));
    EXPECT_FALSE(m.updatePrompt->isVisible());
}

TEST(MainComponentDevices, ChoosingADeviceClearsTheRecordingsSelectionOnce)
{
    MainRig rig;
    auto& contents = *rig.engine->contents;
    // One list for both signals, so that their order is checked as well: "changing" has to come
    // before "changed".
    std::vector<std::pair<std::string, int>> announced;
    sigslot::scoped_connection before = contents.CurrentIndexChanging.connect([&](int i) {
        announced.push_back({ "changing", i });
    });
    sigslot::scoped_connection after = contents.CurrentIndexChanged.connect([&](int i) {
        announced.push_back({ "changed", i });
    });
    // A plain assignment announces nothing, so the list holds only what choosing the device sets
    // off.
    contents.CurrentIndex = 4;
    rig.engine->currentDevice.set(UID(21, 3));
    EXPECT_EQ(contents.CurrentIndex, -1);
    // Once for the current device; the second selection finds nothing left to clear.
    const std::vector<std::pair<std::string, int>> expected { { "changing", -1 }, { "changed", -1 } };
    // A type 21 device becomes both the current and the selected device, which gives two occasions
    // to clear the recordings, yet only one pair is expected.
    EXPECT_EQ(announced, expected);
}

// ---- A video console found on the network ---------------------------------------------------------

namespace {

// A simulated video console on 127.0.0.1 that the engine's discovery finds; its control link
// goes to the simulated console's port.
struct VideoConsoleForMain
{
    struct MinimumVersion
    {
        juce::String saved = minimumCambrelVersion;
        MinimumVersion() { minimumCambrelVersion = "1.1.00.836"; }
        ~MinimumVersion() { minimumCambrelVersion = saved; }
    } minimum;
    SimulatedVideoConsole console;
    LoopbackConsoleNetwork network;
    // The id of a video console is its IPv4 address as a number, so the test knows it before the
    // console is discovered.
    const UID uid { BaseSessionInfo::Cambrel, platform::parseIpv4("127.0.0.1") };

    VideoConsoleForMain()
    {
        console.setDeviceName("Studio Desk");
        network.answerAs("Studio Desk", "ZB-MAIN-1");
    }

    // Switches on the discovery that the machine's defaults leave off, but keeps it on the
    // loopback interface. The options take a bare pointer to the fake interfaces, so this object
    // has to outlive the engine.
    void applyTo(TessivEngine::Options& o)
    {
        o.session.startDiscovery = true;
        o.session.discovery.interfaces = network.interfaces.get();
        o.session.discovery.targets = { "127.0.0.1" };
        o.session.discovery.port = network.responder.port();
        o.session.cambrelOsc.port = console.port();
    }
};

// The main component over an audio console on the HID bus and a video console on the network,
// counting the video console's connect and disconnect requests.
struct MainWithTwoKindsOfConsole
{
    // Declared before the rig because the rig's constructor already calls applyTo on it, and
    // because it must still exist while the engine is being destroyed.
    VideoConsoleForMain video;
    MainRig rig { false, [this](TessivEngine::Options& o) { video.applyTo(o); } };
    SimulatedConsole audio { *rig.hid, { QuorVendorId, 48, "CONS-A", "cons-a" } };
    UID audioUid = BaseSessionInfo::noDevice;
    int connects = 0, disconnects = 0;
    // Declared last, so the counters are disconnected before the session that owns the signals
    // goes.
    std::vector<sigslot::scoped_connection> counting;

    // Brings both consoles into the session and returns false if either does not arrive. The
    // counters are connected only after the component is built, so requests made while it is set
    // up are not counted.
    bool start()
    {
        rig.engine->hidDevices->Scan();
        rig.makeMain();
        auto& session = *rig.engine->session;
        // The discovery's answer comes over the network and through the message loop, so it has to
        // be waited for; the audio console is there as soon as the bus is scanned.
        if (! pumpUntil([&] { return session.FindDevice(video.uid).info.connected.get(); }))
            return false;
        for (const UID u : session.GetActiveDeviceUids())
            if (BaseSessionInfo::isConsole(u.type))
                audioUid = u;
        auto& entry = videoEntry();
        counting.emplace_back(entry.requestConnect.connect([this] { ++connects; }));
        counting.emplace_back(entry.requestDisconnect.connect([this] { ++disconnects; }));
        return audioUid != BaseSessionInfo::noDevice;
    }

    CambrelSessionInfo& videoEntry() { return rig.engine->session->FindDevice(video.uid).info.cambrelInfo; }
    bool audioLinkActive() { return rig.engine->session->FindDevice(audioUid).info.consoleCommon.commsActive.get(); }
};

} // namespace

TEST(MainComponentVideoConsole, ChoosingItAsksItToConnectAndChoosingAnythingElseToDisconnect)
{
    MainWithTwoKindsOfConsole t;
    ASSERT_TRUE(t.start()) << "both consoles reached the session";
    auto& m = *t.rig.main;
    struct Step
    {
        const char* what;
        UID chosen;
        int connects, disconnects;
        bool audioActive, overlay;
    };
    // The video console is asked to disconnect whenever something else is chosen, even when it was
    // not the current device: the microphone follows the audio console and still causes one
    // request. The third and fourth steps then show that it can be asked to connect again.
    const Step steps[] = {
        { "the video console", t.video.uid, 1, 0, false, true },
        { "the audio console", t.audioUid, 0, 1, true, true },
        { "a microphone", UID(21, 77), 0, 1, false, false },
        { "the video console again", t.video.uid, 1, 0, false, true },
        { "no device", BaseSessionInfo::noDevice, 0, 1, false, false },
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.what);
        // Reset for each step, so the expected numbers are those of one choice and not running
        // totals.
        t.connects = t.disconnects = 0;
        t.rig.engine->currentDevice.set(s.chosen);
        EXPECT_EQ(t.connects, s.connects);
        EXPECT_EQ(t.disconnects, s.disconnects);
        EXPECT_EQ(t.audioLinkActive(), s.audioActive);
        // Nothing has synchronised yet: the overlay covers the page of a chosen console.
        EXPECT_EQ(m.syncingOverlay->isVisible(), s.overlay);
        if (s.chosen.type == BaseSessionInfo::Cambrel)
        {
            EXPECT_EQ(t.rig.engine->selectedDevice.get(), s.chosen);
        }
    }
}

TEST(MainComponentVideoConsole, ItsLinkLiftsTheOverlayAndAFailureOffersARetryWhileItIsChosen)
{
    MainWithTwoKindsOfConsole t;
    ASSERT_TRUE(t.start());
    auto& m = *t.rig.main;
    auto& entry = t.videoEntry();
    auto& overlay = *m.syncingOverlay;

    t.rig.engine->currentDevice.set(t.video.uid);
    EXPECT_TRUE(overlay.isVisible());
    // The link comes up over a real socket to the simulated console, so it needs the message loop;
    // a lifted overlay afterwards shows the link alone is enough, without the audio console's sync
    // flag.
    ASSERT_TRUE(pumpUntil([&] { return entry.linkConnected.get(); })) << "the simulated console answers";
    EXPECT_FALSE(overlay.isVisible());
    // The video console is listed: a refresh of the list keeps it chosen and asks nothing of it.
    t.connects = t.disconnects = 0;
    // A refresh must not choose the same device anew, as that would send another connect request
    // over a link that is up.
    m.devicesChanged();
    EXPECT_EQ(t.rig.engine->currentDevice.get(), t.video.uid);
    EXPECT_EQ(t.rig.engine->selectedDevice.get(), t.video.uid);
    EXPECT_EQ(t.connects + t.disconnects, 0);
    EXPECT_FALSE(overlay.isVisible());

    // The link drops and the console reports why: the overlay shows the text, and a retry
    // clears it and asks the console to connect again.
    entry.linkConnected.set(false);
    EXPECT_TRUE(overlay.isVisible());
    entry.connectionFailed("The console does not answer");
    EXPECT_EQ(overlay.errorText.get(), "The console does not answer");
    t.connects = 0;
    // Emits the signal itself instead of clicking the button, so the handler has run when the call
    // returns.
    overlay.retryClicked();
    EXPECT_EQ(overlay.errorText.get(), "");
    EXPECT_EQ(t.connects, 1);

    // Once another device is chosen, the video console's link, failures and the retry button
    // no longer reach it.
    t.rig.engine->currentDevice.set(t.audioUid);
    EXPECT_TRUE(overlay.isVisible()) << "the audio console has not synchronised";
    t.connects = 0;
    entry.connectionFailed("Late failure");
    EXPECT_EQ(overlay.errorText.get(), "");
    overlay.retryClicked();
    EXPECT_EQ(t.connects, 0);
    // The overlay now belongs to the audio console, which has not synchronised. If the video
    // console's link still reached it, this would lift it wrongly.
    entry.linkConnected.set(true);
    EXPECT_TRUE(overlay.isVisible());
}

TEST(MainComponentVideoConsole, ALostChosenConsoleIsDroppedAndComesBackUnconnected)
{
    MainWithTwoKindsOfConsole t;
    ASSERT_TRUE(t.start());
    auto& m = *t.rig.main;
    auto& session = *t.rig.engine->session;
    auto& overlay = *m.syncingOverlay;
    // The discovery's device list is keyed by the address as an int, so the UID's id is converted
    // for it.
    const int key = (int) t.video.uid.id;

    t.rig.engine->currentDevice.set(t.video.uid);
    // A failure text is put up first, so the test can show that dropping the console clears it
    // together with the overlay.
    t.videoEntry().connectionFailed("The console does not answer");
    ASSERT_TRUE(overlay.isVisible());

    // The console stops answering and the discovery gives it up.
    t.video.network.responder.setMode(SimulatedConsoleDiscovery::Mode::silent);
    // The responder was silenced first so that no new reply can bring the console back in between.
    // The entry is then copied before its removal, so that exactly the same one can be put back
    // later.
    const auto found = session.cambrelDevices->GetDeviceInfo(key);
    ASSERT_TRUE(found.has_value());
    session.cambrelDevices->RemoveDevice(key);
    // The session hears of the removal through the message loop, so the drop is waited for.
    ASSERT_TRUE(pumpUntil([&] { return ! session.FindDevice(t.video.uid).info.connected.get(); }));
    EXPECT_EQ(t.rig.engine->currentDevice.get(), BaseSessionInfo::noDevice);
    EXPECT_EQ(t.rig.engine->selectedDevice.get(), BaseSessionInfo::noDevice);
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_EQ(overlay.errorText.get(), "");

    // Found again: listed, but nobody asks it to connect until it is chosen.
    session.cambrelDevices->SetDeviceInfo(key, *found);
    ASSERT_TRUE(pumpUntil([&] { return session.FindDevice(t.video.uid).info.connected.get(); }));
    int connects = 0;
    // The entry is looked up again after the console's return, and the counter starts before the
    // refresh and the retry, which must both leave it at 0.
    sigslot::scoped_connection counted = t.videoEntry().requestConnect.connect([&] { ++connects; });
    m.devicesChanged();
    overlay.retryClicked();
    EXPECT_EQ(connects, 0);
    EXPECT_FALSE(overlay.isVisible());
    t.rig.engine->currentDevice.set(t.video.uid);
    EXPECT_EQ(connects, 1);
    EXPECT_TRUE(overlay.isVisible());
}

// ---- Popups that pages open through the main component ----------------------------------------------

TEST(MainComponentWindows, TheInformationAndResetWarningRequestsReachTheirPopups)
{
    MainRig rig;
    auto& m = *rig.main;
    struct Case
    {
        const char* what;
        sigslot::signal_st<bool>& request;
        juce::Component& popup;
    };
    const Case cases[] = {
        { "presentation information", m.showPresentInfoPop, *m.presentInfoPop },
        { "console reset warning", m.showResetTreeDevicePop, *m.resetTreeDevicePop },
        { "streaming console information", m.showVocaloInfoPop, *m.vocaloInfoPop },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.request(true);
        EXPECT_TRUE(c.popup.isVisible());
        // Compares popups by address, so the one just opened is left out and the other two must
        // stay closed: the three requests look alike and could easily be wired to the wrong popup.
        for (const auto& other : cases)
        {
            if (&other.popup != &c.popup)
            {
                EXPECT_FALSE(other.popup.isVisible());
            }
        }
        // Asking again for an open popup has to leave it open, so the request sets the state and
        // does not toggle it.
        c.request(true);
        EXPECT_TRUE(c.popup.isVisible());
        c.request(false);
        EXPECT_FALSE(c.popup.isVisible());
    }
}

TEST(MainComponentWindows, TheChannelConfigurationOpensForItsChannelAndClosesWhenThePageMovesOn)
{
    MainRig rig;
    auto& m = *rig.main;
    auto& popup = *m.chanConfigPopup;

    // The popup stays open between these channels, so the later ones show that it changes channel
    // without being closed first.
    for (const int channel : { 0, 3, 9 })
    {
        m.configChannel(channel);
        EXPECT_EQ(popup.channelIndex.get(), channel);
        EXPECT_TRUE(popup.isVisible()) << channel;
    }

    struct Case
    {
        const char* what;
        // The actions capture the rig and the component by reference, so they run against the one
        // rig shared by all cases.
        std::function<void()> happen;
        bool staysOpen;
    };
    const Case cases[] = {
        { "the audio setup page", [&] { rig.engine->bravixUIMode.set(BravixAudioSetup); }, true },
        { "the console's home page", [&] { rig.engine->bravixUIMode.set(BravixMain); }, false },
        { "the pads page", [&] { rig.engine->bravixUIMode.set(BravixPads); }, false },
        { "the recordings page", [&] { rig.engine->bravixUIMode.set(BravixTransferRecordings); }, false },
        { "the device configuration page", [&] { rig.engine->bravixUIMode.set(BravixDeviceConfiguration); }, false },
        { "no channel selected", [&] { m.propertyEngine->noChannelSelected(); }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Start from the audio setup page, except for the step that goes there.
        rig.engine->bravixUIMode.set(c.staysOpen ? BravixMain : BravixAudioSetup);
        // Opened only after the starting page is set, because a change of page may close it. The
        // starting page always differs from the one the case goes to, so the page really changes.
        m.configChannel(2);
        ASSERT_TRUE(popup.isVisible());
        c.happen();
        EXPECT_EQ(popup.isVisible(), c.staysOpen);
        // Closing hides the popup but keeps its channel, so the index still reads 2.
        EXPECT_EQ(popup.channelIndex.get(), 2);
    }
}
