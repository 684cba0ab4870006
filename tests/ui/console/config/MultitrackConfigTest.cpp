// The multitrack page and its panels on the console's tree: the destinations the firmware
// offers, which changes ask first (through the configuration screen's own dialog), what "Apply"
// writes and marks, that "Cancel" writes nothing, the expanded inputs' unassignment before the
// write, and the panels' texts, layout and announcements.
#include "ui/console/config/DeviceConfigPanel.h"
#include "ui/console/config/MultitrackConfig.h"

#include "support/PageRig.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tessiv::test;

namespace multitrackTests {

// A console with its OUTPUT node, SYSTEM's firmware version and nine channels holding
// `sources`; the page built as the configuration screen builds it, with a dialog stand-in that
// keeps the action it is asked to confirm.
struct MultitrackRig
{
    // The default sources contain none of 12 to 15, the values the USB input tests treat as the
    // extra inputs; a test about unassigning passes its own nine.
    MultitrackRig(int usbMode, int recordingMode, const juce::String& firmware,
                  std::array<int, 9> sources = { 0, 1, 2, 3, 7, 8, 9, 10, 11 })
    {
        rig.console.state.appendChild(juce::ValueTree("OUTPUT")
                                          .setProperty("outputMultiMode", usbMode, nullptr)
                                          .setProperty("outputMultiBypass", false, nullptr)
                                          .setProperty("recordingMultitrackMode", recordingMode, nullptr)
                                          .setProperty("recordingProcessingBypass", false, nullptr),
                                      nullptr);
        rig.console.state.appendChild(juce::ValueTree("SYSTEM").setProperty("systemFirmwareVersion", firmware, nullptr),
                                      nullptr);
        // One CHANNEL node per source, appended in order, so position i of `consoleSources()`
        // answers to `sources[i]`.
        for (const int s : sources)
            rig.console.state.appendChild(juce::ValueTree("CHANNEL").setProperty("channelInputSource", s, nullptr),
                                          nullptr);
        synced = rig.syncConsole();
        // Only the latest action is kept and nothing runs it here; a test decides with `apply()`
        // whether the change goes ahead.
        connections.emplace_back(confirmRequest.connect([this](std::function<void()> a) { pending = std::move(a); }));
        connections.emplace_back(confirmTitle.connect([this](const juce::String& t) { titles.push_back(t); }));
        // The page comes last: the client already holds the console's values and both signals have
        // their slots, so nothing the page emits while it is built goes unrecorded.
        page = std::make_unique<MultitrackConfig>(output, confirmRequest, accessible, returnToMultitrack,
                                                  currentDevice, confirmTitle, client);
        // 421 is the row's 81 pixels plus the 340 the panels get in the layout checks.
        page->setSize(760, 421);
    }

    // The console's side of the mode. `output.outputMultiMode` is the client's side and can
    // already hold a new value while this still gives the old one.
    int consoleUsbMode() { return (int) rig.console.state.getChildWithName("OUTPUT")["outputMultiMode"]; }
    std::vector<int> consoleSources()
    {
        std::vector<int> held;
        for (auto child : rig.console.state)
            if (child.hasType("CHANNEL"))
                held.push_back((int) child["channelInputSource"]);
        return held;
    }
    // The click is posted and then delivered, so the page has handled it on return. A write it
    // causes may still be on its way to the console, which is why callers wait with pumpUntil
    // before they read the tree.
    void click(juce::Button& b)
    {
        b.triggerClick();
        EXPECT_TRUE(deliverPosted());
    }
    void apply()
    {
        // A failed ASSERT leaves only this helper, not the calling test, which goes on to its next
        // check.
        ASSERT_TRUE(pending != nullptr);
        // The action is taken out and `pending` emptied before the call, so a request made by the
        // action itself would be kept. The explicit nullptr is needed because a moved-from
        // std::function has no specified content.
        auto action = std::move(pending);
        pending = nullptr;
        action();
    }

    PageRig rig;
    bool synced = false;
    // Initialised from `rig`, so it must stay declared below it, as `output` must below this. Both
    // exist before the constructor's body puts a node on the tree, so `output` takes its values
    // through the sync and not at construction.
    SyncMultiClient& client = *rig.session->syncClient;
    SvSyncTypes::Output output { client };
    sigslot::signal_st<std::function<void()>> confirmRequest;
    sigslot::signal_st<juce::String> confirmTitle;
    Property_Base<bool> accessible { true };
    // Starts with the bool false; a true there is how the tests see that an applied change left
    // its mark.
    Property_Base<std::pair<BaseSessionInfo::UID, bool>> returnToMultitrack { {} };
    Property_Base<BaseSessionInfo::UID> currentDevice { BaseSessionInfo::UID { BaseSessionInfo::Bravix, 7 } };
    std::function<void()> pending;
    std::vector<juce::String> titles;
    // Declared after the signals, `pending` and `titles`, and so destroyed before them: the slots,
    // which capture the rig, are disconnected while everything they touch still exists.
    std::vector<sigslot::scoped_connection> connections;
    // Last member, so destroyed first, while the properties, signals and client handed to it are
    // still alive.
    std::unique_ptr<MultitrackConfig> page;
};

} // namespace multitrackTests

using namespace multitrackTests;

TEST(MultitrackPage, FirmwareOffersUsbInputAfterTheOnePointThreeSeries)
{
    struct Case
    {
        const char* version;
        bool offered;
    };
    // "1.10.2" needs the parts compared as numbers, since as text "10" sorts before "3". "11.0.2"
    // and "21.3.4" need the whole first part, not a "1." found somewhere inside. An empty version
    // still offers the input, but text that does not give three numbers refuses it, even "2.x.1";
    // blanks around a good version do no harm.
    const Case cases[] = {
        { "", true },        { "2.0.1", true },   { "1.4.0", true },   { "1.10.2", true },  { "1.3.5", false },
        { "1.0.0", false },  { "1.2.18", false }, { "0.9.7", false },  { "11.0.2", true }, { "21.3.4", true },
        { "1.3", false },    { "beta", false },   { "2.x.1", false },  { "1..4", false },  { " 2.0.1 ", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MultitrackConfig::offersUsbInput(c.version), c.offered) << c.version;
}

TEST(MultitrackPage, TheRowFollowsTheConsolesFirmware)
{
    MultitrackRig m(1, 0, "1.3.5");
    ASSERT_TRUE(m.synced);
    auto& page = *m.page;
    EXPECT_FALSE(page.usbInputButton->isVisible());
    // Two buttons share the 570 pixels from 95 to 665 with a gap of 14: (570 - 14) / 2 = 278, so
    // the second starts at 95 + 278 + 14 = 387.
    EXPECT_EQ(page.recordingButton->getBounds(), juce::Rectangle<int>(95, 31, 278, 50));
    EXPECT_EQ(page.usbOutputButton->getBounds(), juce::Rectangle<int>(387, 31, 278, 50));

    // Changed on the console's tree, so the new version has to travel through the sync before the
    // page can lay out its row again.
    m.rig.console.state.getChildWithName("SYSTEM").setProperty("systemFirmwareVersion", "2.0.1", nullptr);
    ASSERT_TRUE(pumpUntil([&] { return page.usbInputButton->isVisible(); }));
    // With three buttons there are two gaps: (570 - 28) / 3 is 180 in whole pixels, giving starts
    // at 95, 289 and 483. The row then ends at 663, two short of 665.
    EXPECT_EQ(page.recordingButton->getBounds(), juce::Rectangle<int>(95, 31, 180, 50));
    EXPECT_EQ(page.usbOutputButton->getBounds(), juce::Rectangle<int>(289, 31, 180, 50));
    EXPECT_EQ(page.usbInputButton->getBounds(), juce::Rectangle<int>(483, 31, 180, 50));
    EXPECT_EQ(page.usbInPanel->getBounds(), juce::Rectangle<int>(0, 81, 760, 340));

    // One panel at a time; the destination shown is drawn selected.
    m.click(*page.usbInputButton);
    EXPECT_TRUE(page.usbInPanel->isVisible());
    EXPECT_FALSE(page.recorderPanel->isVisible());
    EXPECT_TRUE(page.usbInputButton->selected);
    EXPECT_FALSE(page.recordingButton->selected);

    // Hidden while it is the destination shown: its panel stays, no button is selected.
    m.rig.console.state.getChildWithName("SYSTEM").setProperty("systemFirmwareVersion", "1.2.0", nullptr);
    ASSERT_TRUE(pumpUntil([&] { return ! page.usbInputButton->isVisible(); }));
    EXPECT_TRUE(page.usbInPanel->isVisible());
    EXPECT_EQ(page.mode.get(), MultitrackConfig::MultiModeType::Usb1Input);
}

TEST(MultitrackPage, UsbOutputChangesBetweenOffAndOnAskFirst)
{
    // (mode before, choice clicked, asks, mode written)
    struct Case
    {
        int before, choice;
        bool asks;
        int written;
    };
    // A mode holds two choices: the remainder by 3 is the multitrack part (0 off, 1 pre-fader, 2
    // post-fader), and 3 to 5 are the same with expanded inputs. A choice replaces the remainder
    // only, so 4 with post-fader becomes 5, and 5 with off becomes 3. Going from 1 to 2 stays on
    // and does not ask, while 3 to 5 turns the output on and does.
    const Case cases[] = { { 1, 2, false, 2 }, { 4, 2, false, 5 }, { 0, 1, true, 1 }, { 3, 2, true, 5 },
                           { 2, 0, true, 0 },  { 5, 0, true, 3 },  { 0, 0, false, 0 } };
    for (const auto& c : cases)
    {
        MultitrackRig m(c.before, 0, "2.0.1");
        ASSERT_TRUE(m.synced);
        auto& panel = *m.page->usbOutPanel;
        // In the order of the multitrack part, so an index is both the choice clicked and, below,
        // the remainder of the mode written.
        MultiButton* const buttons[] = { panel.choices.offButton.get(), panel.choices.preFaderButton.get(),
                                         panel.choices.postFaderButton.get() };
        const std::string what = std::to_string(c.before) + " -> " + std::to_string(c.choice);

        m.click(*buttons[c.choice]);
        // The title is sent in every case, even for 0 to 0, where no confirmation follows. Whether
        // the change asks is told by `pending` alone.
        EXPECT_EQ(m.titles, std::vector<juce::String> { "USB audio will be interrupted\nto apply this change." }) << what;
        EXPECT_EQ(m.pending != nullptr, c.asks) << what;
        if (c.asks)
        {
            // Looks at the client's value, which would change before the console's, so an early
            // write shows here without waiting.
            EXPECT_EQ((int) m.output.outputMultiMode.get(), c.before) << what << ": nothing before Apply";
            EXPECT_FALSE(m.returnToMultitrack.get().second) << what;
            m.apply();
            // The mark carries the current device's UID, number 7 in the rig, along with the flag.
            EXPECT_EQ(m.returnToMultitrack.get(),
                      std::make_pair(BaseSessionInfo::UID { BaseSessionInfo::Bravix, 7 }, true)) << what;
        }
        else
        {
            EXPECT_FALSE(m.returnToMultitrack.get().second) << what;
        }
        ASSERT_TRUE(pumpUntil([&] { return m.consoleUsbMode() == c.written; })) << what;
        // The button follows the part without the inputs: a written 5 gives 5 % 3 = 2, the
        // post-fader button.
        ASSERT_TRUE(pumpUntil([&] { return buttons[c.written % 3]->selected; })) << what;
    }
}

TEST(MultitrackPage, UsbInputSwitchesAlwaysAskAndStandardUnassignsTheExtraInputsFirst)
{
    // Mode 5 is expanded inputs with post-fader output. Five channels hold extra inputs, 12 twice,
    // mixed with ordinary sources that must survive.
    MultitrackRig m(5, 0, "2.0.1", { 0, 12, 2, 13, 7, 14, 15, 12, 11 });
    ASSERT_TRUE(m.synced);
    auto& panel = *m.page->usbInPanel;
    EXPECT_TRUE(panel.expandedButton->selected);

    // The current choice does nothing at all.
    m.click(*panel.expandedButton);
    EXPECT_TRUE(m.titles.empty());
    EXPECT_EQ(m.pending, nullptr);

    m.click(*panel.standardButton);
    ASSERT_EQ(m.titles.size(), 1u);
    // The line about the extended inputs appears only on the way from expanded to standard; the
    // other two lines are shared with the remaining USB changes.
    EXPECT_EQ(m.titles[0], "All extended inputs will be unassigned.\nUSB audio will be interrupted\nto apply this change.");
    EXPECT_EQ(juce::StringArray::fromLines(m.titles[0]).size(), 3);
    EXPECT_EQ(m.consoleSources(), (std::vector<int> { 0, 12, 2, 13, 7, 14, 15, 12, 11 })) << "nothing before Apply";

    // The mode is written only after the channels have let go of the extra inputs: the
    // channels' writes reach the tree at once, the mode's on the next message.
    m.apply();
    // 5 - 3 = 2: the inputs turn standard and post-fader stays. The client holds the new mode as
    // soon as the action returns, before the console does.
    EXPECT_EQ(m.output.outputMultiMode.get(), OutputMultiModeType(2));
    ASSERT_TRUE(pumpUntil([&] { return m.consoleUsbMode() == 2; }));
    // Each source from 12 to 15 becomes -1 in its place, both channels with 12 included; 0, 2, 7
    // and 11 stay where they were.
    EXPECT_EQ(m.consoleSources(), (std::vector<int> { 0, -1, 2, -1, 7, -1, -1, -1, 11 }));
    ASSERT_TRUE(pumpUntil([&] { return panel.standardButton->selected; }));
    EXPECT_TRUE(m.returnToMultitrack.get().second);
    EXPECT_EQ(panel.getDescription(), "USB 1 will feature Main and Chat inputs that can be assigned to\nindividual faders.");

    // Standard to expanded keeps the multitrack part and unassigns nothing.
    m.returnToMultitrack.set({});
    // The mark from the first change was reset just above, so finding it set again at the end
    // proves that this change sets it too.
    m.click(*panel.expandedButton);
    EXPECT_EQ(m.titles.back(), "USB audio will be interrupted\nto apply this change.");
    EXPECT_EQ(juce::StringArray::fromLines(m.titles.back()).size(), 2);
    m.apply();
    // 2 + 3 = 5, the mode the test began with, but the sources cleared on the way to standard are
    // not checked for a return.
    ASSERT_TRUE(pumpUntil([&] { return m.consoleUsbMode() == 5; }));
    EXPECT_TRUE(m.returnToMultitrack.get().second);
}

// A mode no page knows (the console keeps it as sent) names no multitrack part: Expanded makes the
// inputs expanded with the output off, where the mode + 3 (or the mode itself above 5) stayed
// standard and took the standard path, unassigning the extra inputs, against the button's label.
TEST(MultitrackPage, ExpandedFromAModeOutsideItsDomainExpandsAndUnassignsNothing)
{
    // -1 and 6 are the nearest values outside 0 to 5. The two limits of int catch arithmetic on
    // the raw mode: adding 3 to the largest int would overflow, and a remainder of a negative
    // value can be negative in C++.
    for (const int mode : { -1, -2, 6, 99, std::numeric_limits<int>::max(), std::numeric_limits<int>::min() })
    {
        SCOPED_TRACE(mode);
        MultitrackRig m(mode, 0, "2.0.1", { 0, 12, 2, 13, 7, 14, 15, 12, 11 });
        ASSERT_TRUE(m.synced);
        auto& panel = *m.page->usbInPanel;
        ASSERT_EQ((int) m.output.outputMultiMode.get(), mode) << "kept as sent";
        // An unknown mode counts as standard inputs, so the click on Expanded is a real change and
        // has to ask.
        EXPECT_TRUE(panel.standardButton->selected);
        m.click(*panel.expandedButton);
        ASSERT_EQ(m.titles.size(), 1u);
        // Two lines only: the warning about extended inputs would mean that the standard path was
        // taken.
        EXPECT_EQ(m.titles[0], "USB audio will be interrupted\nto apply this change.");
        m.apply();
        // 3 is expanded inputs with the output off, whatever the unknown mode was.
        ASSERT_TRUE(pumpUntil([&] { return m.consoleUsbMode() == 3; })) << m.consoleUsbMode();
        // Read after the mode has arrived, so channel writes made ahead of it, as on the way to
        // standard, would show by now.
        EXPECT_EQ(m.consoleSources(), (std::vector<int> { 0, 12, 2, 13, 7, 14, 15, 12, 11 }));
        ASSERT_TRUE(pumpUntil([&] { return panel.expandedButton->selected; }));
    }
}

TEST(MultitrackPage, ThroughTheScreensDialogCancelWritesNothingAndApplyWrites)
{
    PageRig rig;
    rig.console.state.appendChild(juce::ValueTree("OUTPUT").setProperty("outputMultiMode", 0, nullptr), nullptr);
    ASSERT_TRUE(rig.syncConsole());
    SyncMultiClient& client = *rig.session->syncClient;
    // Everything the screen is given is declared before it and therefore outlives it.
    SvSyncTypes::Brightness brightness { client };
    BravixNetworkData network { client };
    SvSyncTypes::Output output { client };
    SvSyncTypes::MasterChannel<false> master { client };
    SvSyncTypes::MiscSystem system { client };
    Property_Base<ConfigTabType> tab { ConfigTabType::Output };
    Property_Base<ConfigButtonType> button { ConfigButtonType::Multitrack };
    Property_Base<bool> accessible { true };
    Property_Base<BaseSessionInfo::UID> currentDevice { BaseSessionInfo::UID { BaseSessionInfo::Bravix, 3 } };
    Property_Base<std::pair<BaseSessionInfo::UID, bool>> returnToMultitrack { {} };
    Property_Base<MixType> mixType { MixType {} };
    sigslot::signal_st<bool> resetRequest;
    DeviceConfigPanel screen(tab, button, brightness, client, network, output, master, system, accessible,
                             currentDevice, rig.sessionHid, returnToMultitrack, mixType, resetRequest);
    screen.setSize(1009, 530);
    auto& page = *screen.multitrackPage;
    page.usbOutputButton->triggerClick();
    ASSERT_TRUE(deliverPosted());

    auto& content = screen.confirmPopup->getContent();
    // Cancel goes first on purpose. It must leave the mode at 0, so that the same click is again a
    // change from off to on and opens the dialog a second time; had Cancel written 1, the second
    // round would have nothing to ask.
    for (const bool applied : { false, true })
    {
        page.usbOutPanel->choices.preFaderButton->triggerClick();
        ASSERT_TRUE(deliverPosted());
        ASSERT_TRUE(screen.confirmPopup->isVisible());
        EXPECT_EQ(content.title, "USB audio will be interrupted\nto apply this change.");
        EXPECT_EQ(content.message, "Apply this setting now?");
        // While the dialog is open, the screen clears the flag that was handed to it as true.
        EXPECT_FALSE(accessible.get());
        (applied ? content.button1 : content.button2)->triggerClick();
        ASSERT_TRUE(deliverPosted());
        EXPECT_FALSE(screen.confirmPopup->isVisible());
        EXPECT_EQ(returnToMultitrack.get().second, applied);
        // The client's value is enough to show that Cancel wrote nothing: it stays 0 after the
        // first round and is 1 straight after Apply.
        EXPECT_EQ(output.outputMultiMode.get(), OutputMultiModeType(applied ? 1 : 0));
    }
    ASSERT_TRUE(pumpUntil([&] { return (int) rig.console.state.getChildWithName("OUTPUT")["outputMultiMode"] == 1; }));
}

TEST(MultitrackPanels, TextsShownPerModeAndBypass)
{
    MultitrackRig m(0, 0, "2.0.1");
    ASSERT_TRUE(m.synced);
    auto& recorder = *m.page->recorderPanel;
    auto& c = recorder.choices;
    EXPECT_TRUE(c.disabledLabel.isVisible());
    EXPECT_EQ(c.disabledLabel.getText(), "Multitrack recording is disabled");
    EXPECT_EQ(m.page->usbOutPanel->choices.disabledLabel.getText(), "Multitrack for USB is disabled");
    EXPECT_FALSE(c.bypassButton->isVisible());
    EXPECT_EQ(recorder.getDescription(), "");

    // A ValueTree is a handle to shared data, so changes through this variable alter the console's
    // node, and later reads through it see what the client has written back.
    auto outputNode = m.rig.console.state.getChildWithName("OUTPUT");
    outputNode.setProperty("recordingMultitrackMode", 1, nullptr);
    // The selection is the sign that the console's change has reached the panel; the checks after
    // such a wait read the panel directly.
    ASSERT_TRUE(pumpUntil([&] { return c.preFaderButton->selected; }));
    EXPECT_TRUE(c.bypassButton->isVisible());
    EXPECT_FALSE(c.disabledLabel.isVisible());
    EXPECT_EQ(recorder.getDescription(), "Fader positions will be excluded from multitrack.");

    c.bypassButton->triggerClick();
    ASSERT_TRUE(deliverPosted());
    // The click has to arrive in the console's tree as well as light the button, so both ends are
    // waited for.
    ASSERT_TRUE(pumpUntil([&] { return (bool) outputNode["recordingProcessingBypass"]; }));
    ASSERT_TRUE(pumpUntil([&] { return c.bypassButton->active; }));
    EXPECT_EQ(recorder.getDescription(), "Processing, effects and fader positions will be excluded from multitrack.");

    outputNode.setProperty("recordingMultitrackMode", 2, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return c.postFaderButton->selected; }));
    // The bypass is still true on the console here. Post-fader hides its button and the
    // description ignores it, saying that processing is included.
    EXPECT_FALSE(c.bypassButton->isVisible());
    // The two spaces before "Warning!" are expected: the description ends its first sentence with
    // one, and the warning text, as the label below shows, begins with another.
    EXPECT_EQ(recorder.getDescription(), "All processing, effects and fader positions will be included in multitrack. "
                                         " Warning! Fader positions will determine recording level.");
    EXPECT_EQ(c.levelWarningText.getText(), " Warning! Fader positions will determine recording level.");

    // A value outside the known range selects nothing and shows nothing.
    outputNode.setProperty("recordingMultitrackMode", 9, nullptr);
    // Waits for the old selection to go, since no button becomes selected that could be waited for
    // instead.
    ASSERT_TRUE(pumpUntil([&] { return ! c.postFaderButton->selected; }));
    EXPECT_FALSE(c.offButton->selected || c.preFaderButton->selected);
    EXPECT_FALSE(c.disabledLabel.isVisible() || c.bypassButton->isVisible());
    EXPECT_EQ(recorder.getDescription(), "");
}

TEST(MultitrackPanels, LayoutAndLook)
{
    // Recording mode 2 makes post-fader the selected choice, which the red button and the warning
    // sign in the picture depend on.
    MultitrackRig m(0, 2, "2.0.1");
    ASSERT_TRUE(m.synced);
    auto& recorder = *m.page->recorderPanel;
    auto& c = recorder.choices;
    EXPECT_EQ(recorder.getBounds(), juce::Rectangle<int>(0, 81, 760, 340));
    // 118, 44: the button is centred on x = 202 and y = 69 within the panel, with half of 169 cut
    // to 84.
    EXPECT_EQ(c.offButton->getBounds(), juce::Rectangle<int>(95 + 107 - 84, 69 - 25, 169, 50));
    // Centred in the panel: 349 + 62 + 349 = 760. The label below starts 5 pixels under it, as 146
    // + 62 + 5 = 213.
    EXPECT_EQ(c.bypassButton->getBounds(), juce::Rectangle<int>(349, 146, 62, 62));
    EXPECT_EQ(c.bypassLabel.getBounds(), juce::Rectangle<int>(0, 213, 760, 26));
    EXPECT_EQ(c.preTextArea.getY(), 280);
    // Also centred, as 351 + 58 + 351 = 760, but its top is measured up from the bottom of the
    // panel: 340 - 178 = 162.
    EXPECT_EQ(c.warningIconArea, juce::Rectangle<int>(351, 340 - 178, 58, 50));
    EXPECT_EQ(m.page->usbInPanel->standardButton->getBounds(), juce::Rectangle<int>(95 + 17, 44, 250, 50));
    EXPECT_EQ(m.page->usbInPanel->infoTextArea, juce::Rectangle<int>(0, 132, 760, 100));

    const auto image = m.rig.snapshot(*m.page, "multitrack");
    // The card behind the row; the current destination light, the others dark.
    EXPECT_TRUE(pixelIs(image, 76, 60, 0xff414141u, "multitrack", 4));
    // Sampled at the middle of each button, 90 of 180 across, and three pixels below its top. The
    // page opens on recording, so that is the light one.
    EXPECT_TRUE(pixelIs(image, 95 + 90, 31 + 3, 0xffdddddd, "multitrack", 6));
    EXPECT_TRUE(pixelIs(image, 289 + 90, 31 + 3, 0xff222222, "multitrack", 6));
    // The post-fader choice in its red, the warning sign in amber.
    EXPECT_TRUE(pixelIs(image, 95 + 463, 81 + 69 - 22, 0xff851111, "multitrack", 10));
    // Panel coordinates need the row's 81 added: the icon starts at 81 + 162 = 243, and the sample
    // lies 14 pixels in from its left and 44 down, inside its 58 by 50.
    EXPECT_TRUE(pixelIs(image, 365, 81 + 162 + 44, 0xfff4c10d, "multitrack", 10));
}

TEST(MultitrackPanels, Announcements)
{
    MultitrackRig m(1, 0, "2.0.1");
    ASSERT_TRUE(m.synced);
    // Built and bound to the console out of sight, the page says nothing: nobody chose anything.
    juce::StringArray atBuild;
    // Read before anything is cleared, so it covers the sync as well as the building of the page.
    for (const auto& a : m.rig.announcer->said)
        atBuild.add(a.text);
    EXPECT_TRUE(atBuild.isEmpty()) << atBuild.joinIntoString(" | ");
    m.page->mode.set(MultitrackConfig::MultiModeType::Usb1Output);
    // Cleared after the switch to USB output, so the list compared at the end begins with the
    // first change made on screen.
    m.rig.announcer->said.clear();
    // A component counts as showing only when it is visible and belongs to a window; this gives
    // the page its own.
    m.page->addToDesktop(0);
    m.page->setVisible(true);

    auto outputNode = m.rig.console.state.getChildWithName("OUTPUT");
    outputNode.setProperty("outputMultiBypass", true, nullptr);
    // Each change is waited for before the next is made, which fixes the order of the
    // announcements.
    ASSERT_TRUE(pumpUntil([&] { return m.page->usbOutPanel->choices.bypassButton->active; }));
    m.page->mode.set(MultitrackConfig::MultiModeType::Recording);
    outputNode.setProperty("recordingMultitrackMode", 2, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return m.page->recorderPanel->choices.postFaderButton->selected; }));
    m.page->removeFromDesktop();

    std::vector<juce::String> said;
    for (const auto& a : m.rig.announcer->said)
        said.push_back(a.text);
    // The order counts. The switch to recording is said without a description, as its mode is
    // still 0, whose text is empty. Post-fader is said twice, first alone and then followed by the
    // full description.
    EXPECT_EQ(said, (std::vector<juce::String> {
                        "Bypass Processing active. Processing, effects and fader positions will be excluded from "
                        "multitrack.",
                        "Recording selected",
                        "Post-Fader selected",
                        "Post-Fader selected. All processing, effects and fader positions will be included in "
                        "multitrack.  Warning! Fader positions will determine recording level.",
                    }));
}
