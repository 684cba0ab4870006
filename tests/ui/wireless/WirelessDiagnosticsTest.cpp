// The wireless diagnostics on simulated units plugged into the HID fake: the mode machine,
// a fresh start at every opening, the rule that every unit is unplugged before one is shown,
// the RX and TX suffixes, the button orders per product, and whole runs of the real checker
// against the units' report-1 answers and button bridge, its steps made on a thread of the
// test's own (so its progress and its end are posted as in the application), with the report
// rows and the closing text that follow.
#include "support/PageRig.h"
#include "support/SessionRig.h"

#include "devices/jobs/LumoChecker.h"
#include "platform/UrlLauncher.h"
#include "session/TessivSession.h"
#include "support/SimulatedWirelessDevice.h"
#include "transport/QuorVendorId.h"
#include "ui/wireless/WirelessDiagnosticsPanels.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace tessiv::test;
using Wizard = WirelessDiagnosticsComponent;

namespace {

// Plugs simulated units into the rig's HID backend and shows them to a real session, checker and
// diagnostics window. A scan carries each arrival or departure to the session, and the wizard
// reacts on the message thread, which the tests pump. The checker is stepped on a worker thread
// only while a test waits for a result, so between waits a test can read the wizard's state
// undisturbed.
class Diagnostics : public ::testing::Test
{
public:
    using Sim = SimulatedWirelessDevice;

    // Closes the window while every member is still alive, then joins the worker. The join can't
    // be left to the members: destroying a std::thread that is still joinable ends the program,
    // and the loop would go on using the checker while it is torn down.
    ~Diagnostics() override
    {
        window.shown.set(false);
        stopWorker();
    }

    // Attaches a unit that passes every check and waits until the session has taken it in. A test
    // that wants a failing unit changes the answers afterwards, before it clicks Begin. The
    // reference stays good until unplug() or another plug() with the same serial number.
    Sim& plug(std::uint16_t productId, const std::string& serial)
    {
        Sim::Identity id { QuorVendorId };
        id.productId = productId;
        id.serialNumber = serial;
        id.uniqueId = "diag-" + serial;
        id.major = 99; // newer than any firmware the application knows
        auto sim = std::make_unique<Sim>(hidBackend(), id);
        sim->setReportOneAnswer(56, 1); // no update pending
        sim->setReportOneAnswer(54, 0); // no over-the-air update
        sim->setReportOneAnswer(119, 0); // battery profile right
        sim->setReportOneAnswer(118, 0);
        sim->setRfid(0xA1B2C3D4);
        auto& out = *sim;
        sims[serial] = std::move(sim);
        // The answers above have to be in place by now, since the scan starts the arrival, which
        // puts questions to the unit.
        rig.sessionHid.Scan();
        // Its arrival goes on once its firmware questions are answered.
        EXPECT_TRUE(settleArrivals(*rig.session));
        return out;
    }

    // Finds the unit by the unique id that plug() built from the serial number. The simulated unit
    // is destroyed only after the scan has noticed the departure, so nothing is left holding a
    // unit that is gone.
    void unplug(const std::string& serial)
    {
        hidBackend().detach("diag-" + serial);
        rig.sessionHid.Scan();
        sims.erase(serial);
    }

    platform::FakeHidBackend& hidBackend() { return rig.sessionBackend; }
    // A click as a user makes it: the button's click arrives through the message loop.
    static void click(juce::Button& b)
    {
        b.triggerClick();
        pumpMessages();
    }
    // The key under which the wizard keeps a unit, in both currentDevice and results, worked out
    // from its identity so that a test can look an entry up directly.
    int idOf(std::uint16_t productId, const std::string& serial)
    {
        return hidDeviceId(QuorVendorId, productId, juce::String(serial));
    }

    void open() { window.shown.set(true); }
    Wizard& wizard() { return window.Content(); }
    Wizard::ModeType mode() { return wizard().mode.get(); }

    // Steps the checker on a thread of its own until its job ends, moving its clock on as the job asks.
    void startWorker()
    {
        // Assigning to a std::thread that is still joinable ends the program, so an earlier worker
        // is joined first. The flag is raised before the thread exists, or the loop could see it
        // false and end at once.
        stopWorker();
        running = true;
        worker = std::thread([this] {
            int delay = 0;
            while (running && checker.GetState() != LumoChecker::Idle)
            {
                // Each slice returns the wait it wants before the next one. The fake clock jumps
                // by that much, so the checker's pauses and timeouts take no real time.
                checkerClock.advance(delay);
                // The loop ends for good once the checker is idle. A job started after that is not
                // stepped until the next startWorker(), which is why the tests make one run for
                // each check or button.
                delay = checker.useTimeSlice();
                if (delay <= 1)
                    std::this_thread::yield();
            }
            running = false;
        });
    }
    // Can be called at any time, also when no worker was started or it has already ended by
    // itself. The slice in progress is finished before the join returns.
    void stopWorker()
    {
        running = false;
        if (worker.joinable())
            worker.join();
    }
    // Runs the checks the wizard starts until `done` holds.
    bool runUntil(const std::function<bool()>& done)
    {
        startWorker();
        const bool reached = pumpUntil(done);
        stopWorker();
        return reached;
    }
    // Runs the check that the wizard started and waits for the wizard to move on from `from`.
    bool runCheck(Wizard::ModeType from)
    {
        return runUntil([&] { return mode() != from; });
    }

    // Declared first and so destroyed last: the checker, the window and the simulated units all
    // refer to its scanner, session or backend.
    PageRig rig;
    // Time as the checker sees it, moved on only by the worker. The window runs on rig.clock
    // instead, which stands still until a test advances it.
    platform::FakeClock checkerClock;
    // Needed to construct the checker, but not started here; the slices come from `worker`.
    juce::TimeSliceThread checkerThread { "checker under test" };
    LumoChecker checker { rig.sessionHid, checkerThread, checkerClock };
    sigslot::signal_st<> openFirmwareUpdater;
    WirelessDiagnosticsWindow window { rig.sessionHid, *rig.session, checker, openFirmwareUpdater, &rig.clock };
    // The plugged units by serial number. Being declared after the rig, they are gone before the
    // backend they are attached to.
    std::map<std::string, std::unique_ptr<Sim>> sims;
    std::thread worker;
    // Written by both threads, hence atomic: the test clears it to stop the worker, and the worker
    // clears it when the job is over.
    std::atomic<bool> running { false };
};

} // namespace

TEST_F(Diagnostics, ButtonsMoveThroughTheModesAndEveryOpeningStartsAfresh)
{
    open();
    EXPECT_EQ(mode(), Wizard::Prompt);
    EXPECT_TRUE(wizard().promptPanel->isVisible());
    EXPECT_EQ(wizard().getBounds().getWidth(), 445);
    EXPECT_EQ(wizard().promptPanel->getBounds(), juce::Rectangle<int>(0, 129, 445, 221));

    struct Step
    {
        juce::Button& button;
        Wizard::ModeType to;
    };
    // Walks from Prompt to Warning, back to Prompt and on to WaitForDevice, so each step relies on
    // the one before it.
    for (const auto& s : { Step { wizard().promptPanel->notReadyButton, Wizard::Warning },
                           Step { wizard().warningPanel->goBackButton, Wizard::Prompt },
                           Step { wizard().promptPanel->readyButton, Wizard::WaitForDevice } })
    {
        click(s.button);
        pumpMessages();
        EXPECT_EQ(mode(), s.to);
    }
    EXPECT_TRUE(wizard().waitForDevicePanel->isVisible());
    EXPECT_FALSE(wizard().promptPanel->isVisible());

    // A result under a made-up id, with no unit behind it. It gives the report one row now, and
    // the reopening below must remove it.
    wizard().results[5].name = "left over";
    Wizard::setMode(wizard().mode, Wizard::Report);
    EXPECT_EQ(wizard().reportPanel->items.size(), 1u);

    int firmwareAsked = 0;
    sigslot::scoped_connection c = openFirmwareUpdater.connect([&] { ++firmwareAsked; });
    click(wizard().reportPanel->connectButton);
    pumpMessages();
    click(wizard().waitForDevicePanel->updateButton);
    pumpMessages();
    EXPECT_FALSE(window.shown.get()) << "Update Now closes the window";
    EXPECT_EQ(firmwareAsked, 1);

    // The window was closed in WaitForDevice with a result stored, so the mode, the results and
    // the current device all have something to reset.
    open();
    EXPECT_EQ(mode(), Wizard::Prompt);
    EXPECT_TRUE(wizard().results.empty());
    EXPECT_EQ(wizard().currentDevice.get(), -1);
    click(wizard().promptPanel->notReadyButton);
    click(wizard().warningPanel->exitButton);
    pumpMessages();
    EXPECT_FALSE(window.shown.get());
}

TEST_F(Diagnostics, AUnitIsShownOnlyOnceEveryUnitWasUnplugged)
{
    // Plugged in before the window opens, so the unit counts as one that must be unplugged first.
    plug(70, "RX-1");
    open();
    click(wizard().promptPanel->readyButton);
    auto& wait = *wizard().waitForDevicePanel;
    EXPECT_EQ(wait.message, "Please disconnect all QUOR wireless devices from your computer");
    EXPECT_FALSE(wait.beginButton.isVisible());

    unplug("RX-1");
    EXPECT_EQ(wait.message, "Connect one RX or TX unit to begin");

    struct Case
    {
        std::uint16_t product;
        const char* suffix;
    };
    // No unit is left between two cases, so each new one is shown at once. The suffix depends on
    // the product, and 99 gets none.
    for (const auto c : { Case { 70, " RX" }, Case { 68, " TX" }, Case { 99, "" }, Case { 106, " RX" } })
    {
        plug(c.product, "ONE");
        const auto info = rig.sessionHid.GetDeviceInfo(idOf(c.product, "ONE"));
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(wait.deviceName, info->name + c.suffix) << c.product;
        // plug() sets only the major number, 99; the rest are the simulated unit's own defaults.
        EXPECT_EQ(wait.versionText, "99.3.3") << c.product;
        EXPECT_TRUE(wait.beginButton.isVisible());
        EXPECT_EQ(wait.cancelButton.getWidth(), 409 - 200 - 9);
        EXPECT_NE(wait.picture, nullptr);
        unplug("ONE");
    }

    // A second unit hides the first and its Begin.
    plug(70, "RX-1");
    plug(68, "TX-1");
    EXPECT_EQ(wait.message, "Please disconnect all QUOR wireless devices from your computer");
    EXPECT_FALSE(wait.beginButton.isVisible());
    // With TX-1 gone, RX-1 is offered again without being replugged: the demand to unplug
    // everything was already met before it arrived.
    unplug("TX-1");
    EXPECT_TRUE(wait.beginButton.isVisible());

    // Back from the report, every unit has to go again first.
    Wizard::setMode(wizard().mode, Wizard::Report);
    // RX-1 is still plugged in here. It was on offer a moment ago, but a new round starts with the
    // demand to unplug everything.
    click(wizard().reportPanel->connectButton);
    EXPECT_FALSE(wait.beginButton.isVisible());

    // A unit that needs a firmware update offers "Update Now" instead.
    unplug("RX-1");
    // This unit reports major version 99 like the others, so a high version number alone does not
    // spare a unit the update.
    plug(30, "OLD");
    EXPECT_EQ(wait.versionText, "A firmware update is required to continue the diagnostic process.");
    EXPECT_TRUE(wait.updateButton.isVisible());
    EXPECT_FALSE(wait.beginButton.isVisible());
}

TEST_F(Diagnostics, ButtonOrderFollowsTheProduct)
{
    open();
    // The buttons still to come after the first one, in test order, and whether the panel treats
    // the product as a receiver.
    struct Case
    {
        std::uint16_t product;
        std::vector<Wizard::ButtonType> after;
        bool receiver;
    };
    using B = Wizard::ButtonType;
    for (const auto& c : { Case { 31, { B::MuteButton, B::PairButton }, true },
                           Case { 88, { B::LeftNavigation, B::RightNavigation }, true },
                           Case { 86, { B::Record }, false }, Case { 99, { B::Record, B::MuteButton }, false },
                           Case { 70, {}, true }, Case { 105, {}, false } })
    {
        plug(c.product, "UNIT");
        auto& panel = *wizard().buttonTestPanel;
        wizard().currentDevice.set(idOf(c.product, "UNIT"));
        // Called directly, so the order can be read without running the firmware and memory checks
        // first.
        panel.OnDeviceChanged();
        // The panel takes its next button from the back of the list, so reading it in reverse
        // gives the test order. For product 99 the list holds mute, then record, which reads as
        // record, then mute.
        std::vector<B> order(panel.remainingButtons.rbegin(), panel.remainingButtons.rend());
        EXPECT_EQ(order, c.after) << c.product;
        EXPECT_EQ(panel.isReceiver, c.receiver) << c.product;
        unplug("UNIT");
    }
}

TEST_F(Diagnostics, RunsRecordEachUnitAndTheReportListsThemInTestOrder)
{
    // Records the addresses that would be opened, so the contact button at the end starts no
    // browser.
    auto launcher = std::make_shared<platform::FakeUrlLauncher>();
    platform::ScopedUrlLauncher installed(launcher);
    open();
    click(wizard().promptPanel->readyButton);

    // The first unit, an entry receiver: everything passes; its one button is pressed.
    plug(70, "RX-1");
    ASSERT_TRUE(wizard().waitForDevicePanel->beginButton.isVisible());
    click(wizard().waitForDevicePanel->beginButton);
    EXPECT_EQ(wizard().currentDevice.get(), idOf(70, "RX-1"));
    EXPECT_EQ(wizard().integrityCheckPanel->statusText, "Checking firmware integrity...");
    ASSERT_TRUE(runCheck(Wizard::FirmwareCheck));
    EXPECT_EQ(mode(), Wizard::MemoryCheck);
    EXPECT_EQ(wizard().integrityCheckPanel->statusText, "Checking memory and settings...");
    ASSERT_TRUE(runCheck(Wizard::MemoryCheck));
    ASSERT_EQ(mode(), Wizard::ButtonTest);
    auto& rx = *sims["RX-1"];
    // The condition does the pressing itself. It is evaluated again and again while the worker
    // steps the checker, so the release and press are repeated until the wizard reaches the
    // report.
    ASSERT_TRUE(runUntil([&] {
        // Released, then pressed, once the bridge is on.
        if (rx.bridgeOn())
        {
            rx.pressButtons(0);
            rx.pressButtons(1);
        }
        return mode() == Wizard::Report;
    }));

    auto& first = wizard().results[idOf(70, "RX-1")];
    EXPECT_EQ(first.name, rig.sessionHid.GetDeviceInfo(idOf(70, "RX-1"))->name + " RX");
    // A list that is present but empty means the step ran and found nothing; a step that did not
    // run has no list at all.
    for (const auto* step : { &first.firmwareErrors, &first.memoryErrors, &first.buttonErrors })
    {
        ASSERT_TRUE(step->has_value());
        EXPECT_TRUE((*step)->isEmpty()) << (*step)->joinIntoString("|");
    }

    // The second unit, an interview microphone whose battery profile cannot be repaired: its
    // power button is declared dead, the other two skipped.
    rig.clock.advance(1000);
    click(wizard().reportPanel->connectButton);
    unplug("RX-1");
    auto& talvo = plug(99, "TALVO");
    // Replaces the good answer from plug(), so the memory check finds a wrong battery profile; the
    // rejected 118 then makes the repair fail.
    talvo.setReportOneAnswer(119, 1);
    talvo.setFault(1, 118, Sim::Fault::rejected);
    click(wizard().waitForDevicePanel->beginButton);
    ASSERT_TRUE(runCheck(Wizard::FirmwareCheck));
    ASSERT_TRUE(runCheck(Wizard::MemoryCheck));
    ASSERT_EQ(mode(), Wizard::ButtonTest);
    auto& buttons = *wizard().buttonTestPanel;
    EXPECT_EQ(buttons.currentButton.get(), Wizard::PowerButton);
    // Declaring a button dead takes two clicks: the first swaps Skip for "nothing happens", and
    // the second records the error and moves on.
    click(buttons.notWorkingButton);
    EXPECT_TRUE(buttons.nothingHappensButton.isVisible());
    EXPECT_FALSE(buttons.skipButton.isVisible());
    click(buttons.nothingHappensButton);
    ASSERT_TRUE(runUntil([&] { return buttons.currentButton.get() == Wizard::Record; }));
    EXPECT_FALSE(buttons.nothingHappensButton.isVisible());
    // A skipped button leaves no error, so only the power button appears in the list below.
    click(buttons.skipButton);
    ASSERT_TRUE(runUntil([&] { return buttons.currentButton.get() == Wizard::MuteButton; }));
    click(buttons.skipButton);
    ASSERT_TRUE(runUntil([&] { return mode() == Wizard::Report; }));

    const auto& second = wizard().results[idOf(99, "TALVO")];
    EXPECT_EQ(second.name, rig.sessionHid.GetDeviceInfo(idOf(99, "TALVO"))->name) << "no suffix for product 99";
    ASSERT_TRUE(second.memoryErrors.has_value());
    EXPECT_EQ(second.memoryErrors->joinIntoString("|"), "Invalid battery profile.");
    ASSERT_TRUE(second.buttonErrors.has_value());
    EXPECT_EQ(second.buttonErrors->joinIntoString("|"), "Power Button not detected.");

    auto& report = *wizard().reportPanel;
    ASSERT_EQ(report.items.size(), 2u);
    EXPECT_EQ(report.items.front()->text, "Device 1 (" + first.name + ")");
    EXPECT_EQ(report.items.back()->text, "Device 2 (" + second.name + ")");

    click(report.finishedButton);
    auto& done = *wizard().donePanel;
    EXPECT_TRUE(done.hasIssues);
    // The first unit passed and is left out, but the second keeps its number from the report. The
    // errors of its steps follow each other in one line.
    EXPECT_EQ(done.issuesEditor.getText(),
              "-Device 2 (" + second.name + "): Invalid battery profile. Power Button not detected.");
    click(done.contactButton);
    ASSERT_EQ(launcher->opened.size(), 1u);
    EXPECT_EQ(launcher->opened.front(), "https://help.quor.example/contact-support");
}

TEST_F(Diagnostics, UnitsAreOrderedByWhenTheyWereTested)
{
    Wizard::Results results;
    auto unit = [](std::int64_t at, const char* name, std::optional<juce::StringArray> memory,
                   std::optional<juce::StringArray> buttons) {
        Wizard::Info i;
        i.testedAt = at;
        i.name = name;
        i.firmwareErrors = juce::StringArray();
        i.memoryErrors = std::move(memory);
        i.buttonErrors = std::move(buttons);
        return i;
    };
    // Ids, insertion order and test times all disagree on purpose. By time, A (100) is device 1, B
    // (200) device 2 and C (300) device 3. B has no errors and is left out without renumbering C,
    // whose missing button test is no issue either.
    results[30] = unit(300, "C TX", juce::StringArray { "Invalid RFID." }, std::nullopt);
    results[10] = unit(200, "B RX", juce::StringArray(), juce::StringArray());
    results[20] = unit(100, "A RX", juce::StringArray { "Invalid battery profile." },
                       juce::StringArray { "Could not check button bridge press." });
    EXPECT_EQ(Wizard::DonePanel::issuesText(results),
              "-Device 1 (A RX): Invalid battery profile. Could not check button bridge press.\n"
              "-Device 3 (C TX): Invalid RFID.");

    struct Colour
    {
        std::optional<juce::StringArray> errors;
        juce::uint32 argb;
    };
    // Grey for a step that did not run, green for one without errors, orange for one with errors.
    for (const auto& c : { Colour { std::nullopt, 0xFF8D8D8D }, Colour { juce::StringArray(), 0xFF10CC00 },
                           Colour { juce::StringArray { "x" }, 0xFFFF9900 } })
        EXPECT_EQ(diagnostics::statusColour(c.errors).getARGB(), c.argb);
}

TEST_F(Diagnostics, ClosingPageWithoutIssuesShowsTheGreenTick)
{
    open();
    // The other two steps have no list, and that does not count as an issue.
    wizard().results[1].firmwareErrors = juce::StringArray();
    Wizard::setMode(wizard().mode, Wizard::Done);
    auto& done = *wizard().donePanel;
    EXPECT_FALSE(done.hasIssues);
    EXPECT_FALSE(done.issuesEditor.isVisible());
    EXPECT_EQ(done.contactButton.getBounds(), juce::Rectangle<int>(18, 172, 200, 33));
    EXPECT_EQ(done.closeButton.getBounds(), juce::Rectangle<int>(227, 172, 200, 33));
    const auto picture = rig.snapshot(done, "done-no-issues", juce::Colour(0xFF222222));
    // The disc at (186, 43, 72, 72): green at its rim, the tick's dark at its centre-left.
    EXPECT_EQ(picture.getPixelAt(222, 50).getARGB(), 0xFF10CC00u);
    // The disc's centre is (222, 79) and its radius 36. The two points lie 29 above and 32 to the
    // left of the centre, so both are inside it.
    EXPECT_EQ(picture.getPixelAt(190, 79).getARGB(), 0xFF10CC00u);

    // With issues: "Testing Complete" and the list instead.
    wizard().results[1].memoryErrors = juce::StringArray { "Invalid RFID." };
    // Leaves Done and enters it again, so that the panel takes in the changed results.
    Wizard::setMode(wizard().mode, Wizard::Report);
    Wizard::setMode(wizard().mode, Wizard::Done);
    EXPECT_TRUE(done.hasIssues);
    EXPECT_TRUE(done.issuesEditor.isVisible());
    const auto withIssues = rig.snapshot(done, "done-issues", juce::Colour(0xFF222222));
    // This point is 19 pixels above the disc's centre, so it would be green if the disc were still
    // painted.
    EXPECT_EQ(withIssues.getPixelAt(222, 60).getARGB(), 0xFF222222u) << "no disc";
}
