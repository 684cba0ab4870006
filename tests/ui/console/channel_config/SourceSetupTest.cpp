// The source setup tab of the large and compact consoles: what it shows per source, the gain
// limits, the wireless states with their writes, the microphone selector, the pads overview and
// the digital sources' instructions.
#include "ChanConfigRig.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace {

// Leaves the dialog on the channel, the channel on the source and the engine on the microphone
// type, in that order. Each step relies on the one before having arrived.
void openChannelOn(ChanConfigRig& r, int channel, int source, int microphoneType)
{
    r.consoleSets(SvIds::CHANNEL, channel, SvIds::channelInputSource, source);
    ASSERT_TRUE(r.mirrored(SvIds::CHANNEL, channel, SvIds::channelInputSource, source));
    // A channel index equal to the current one would be no change, so it passes through -1 first.
    r.dialog->channelIndex.set(-1);
    r.dialog->channelIndex.set(channel);
    // The engine follows the console's selection to the channel first; then the type is chosen.
    ASSERT_TRUE(pumpUntil([&] { return r.engine->selectedChannel.get() == channel; }));
    // Gives the engine time to take the source's settings, so the type set next is not overwritten
    // by them.
    pumpMessages(50);
    r.engine->channelProcessing.microphoneType.set(microphoneType);
}

// Joins the names of the visible controls in array order, which the expected strings have to
// follow. It reads the controls' own flags, so no window needs to be open.
juce::String shownControls(SourceSetupBravixTamloShared& s)
{
    juce::StringArray shown;
    const std::pair<const char*, juce::Component*> controls[] = {
        { "phantom", s.phantomToggle.get() },     { "phase", s.phaseToggle.get() },
        { "pad", s.padToggle.get() },             { "selector", s.micSelector.get() },
        { "gain", s.gainReadout.get() },          { "pair", s.pairButton.get() },
        { "bluetooth", s.bluetoothDisplay.get() }, { "usb1", s.usb1MainDisplay.get() },
        { "chat", s.usb1ChatDisplay.get() },      { "game", s.gameDisplay.get() },
        { "usb2", s.usb2Display.get() },          { "pads", s.padsDisplay.get() },
        { "configure", s.configurePadsButton.get() }, { "routing", s.outputRoutingButton.get() },
    };
    // Null entries are skipped, so one list serves both consoles' tabs even where a control was
    // not made.
    for (const auto& [name, c] : controls)
        if (c != nullptr && c->isVisible())
            shown.add(name);
    // The headset display belongs to the compact console's tab alone, so it is reached through a
    // cast that gives null for the other. Its name therefore comes last in the string.
    if (auto* tamlo = dynamic_cast<SourceSetupTamlo*>(&s); tamlo != nullptr && tamlo->headsetDisplay->isVisible())
        shown.add("headset");
    return shown.joinIntoString(" ");
}

} // namespace

// Each row builds a rig for one console, puts channel 1 on the source and compares the whole set
// of visible controls. A control that should be hidden fails the row as surely as a missing one.
TEST(SourceSetup, EachSourceShowsItsOwnControls)
{
    struct Case
    {
        int type, source, microphoneType;
        const char* shown;
    };
    // The same source can differ by console: source 2 has the selector on the large one and the
    // headset picture on the compact one. On source 0 the type decides: 2 shows phantom and phase,
    // 0 and 1 do not, and 11 swaps the gain for the pair button.
    const Case cases[] = {
        { large, 0, 2, "phantom phase selector gain" },
        { large, 0, 0, "selector gain" },
        { large, 0, 1, "selector gain" },
        { large, 2, 3, "phantom phase selector gain" },
        { compact, 2, 3, "phase gain headset" },
        { compact, 1, 10, "phantom phase selector gain" },
        { large, 7, 0, "gain usb1 routing" },
        { large, 8, 0, "gain chat routing" },
        { large, 10, 0, "gain bluetooth routing" },
        { large, 12, 0, "gain game" },
        { large, 9, 0, "gain usb2 routing" },
        { large, 11, 0, "pads configure" },
        { large, 0, 11, "selector pair" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.type == large ? "large " : "compact ") + juce::String(c.source) + " type "
                     + juce::String(c.microphoneType));
        ChanConfigRig r;
        ASSERT_TRUE(r.synced);
        r.plug(c.type == large ? 0x30 : 0x4F, c.type);
        openChannelOn(r, 1, c.source, c.microphoneType);
        // setup() picks the tab of the console type that was plugged in.
        EXPECT_EQ(shownControls(r.setup(c.type)), juce::String(c.shown));
    }
}

// Checks the limits as a plain function for both consoles, then one limit on a live tab with its
// writes counted.
TEST(SourceSetup, TheGainStepsTheSourcesGainWithinItsLimits)
{
    using F = SourceSetupBravixTamloShared::GainField;
    struct Case
    {
        bool largeConsole;
        int source, inputType;
        // This is an input to the rule, while the next field is the answer expected from it.
        bool hostedKnown;
        bool hosted;
        F field;
        int lowest, highest;
    };
    // Source 9 shows what a known hosted device changes: the range is 0 to 41 with it and -24 to 0
    // without it. Source 2 is a microphone with 0 to 76 on the large console, but digital with -12
    // to 12 on the compact one.
    const Case cases[] = {
        { true, 0, 0, false, false, F::microphone, 0, 76 },  { true, 3, 1, false, false, F::instrument, 0, 76 },
        { true, 4, 2, false, false, F::digital, 0, 76 },     { true, 6, 3, false, false, F::digital, -12, 12 },
        { true, 5, 7, false, false, F::digital, -24, 0 },    { true, 2, 0, false, false, F::microphone, 0, 76 },
        { false, 2, 0, false, false, F::digital, -12, 12 },  { false, 1, 0, false, false, F::microphone, 0, 76 },
        { true, 9, 0, true, true, F::digital, 0, 41 },       { true, 9, 0, false, false, F::digital, -24, 0 },
        { false, 10, 1, false, false, F::digital, -24, 0 },  { true, -1, 0, false, false, F::digital, -24, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.largeConsole ? "large " : "compact ") + juce::String(c.source) + "/"
                     + juce::String(c.inputType) + (c.hostedKnown ? " hosted" : ""));
        const auto rule = SourceSetupBravixTamloShared::GainRuleFor(c.largeConsole, c.source, c.inputType, c.hostedKnown);
        EXPECT_EQ(rule.hosted, c.hosted);
        EXPECT_EQ(rule.field, c.field);
        EXPECT_EQ(rule.lowest, c.lowest);
        EXPECT_EQ(rule.highest, c.highest);
    }

    // On the tab: a step at the limit writes nothing, and the read-out follows the field.
    ChanConfigRig r;
    ASSERT_TRUE(r.synced);
    r.plug(0x30, large);
    openChannelOn(r, 0, 0, 2);
    r.engine->inputMode.set((InputModeType) 0);
    auto& tab = r.setup(large);
    auto& gain = r.engine->channelProcessing.microphoneGain;
    // One step below the limit of 76, so the first request can move the gain and the second
    // cannot.
    gain.set(75);
    EXPECT_EQ(tab.gainReadout->gain.get(), 75);
    int writes = 0;
    // Connected after the starting value is set, so only the requests below are counted.
    sigslot::scoped_connection counted = gain.changed.connect([&](int) { ++writes; });
    tab.gainReadout->increaseRequested();
    tab.gainReadout->increaseRequested();
    EXPECT_EQ(gain.get(), 76);
    // 75 to 76 is one write. The second request finds the gain at its limit and must leave it
    // untouched.
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(tab.gainReadout->gain.get(), 76);
}

// Each row sets up the two transmitter slots, the source's serial number and the radio's pairing
// state, then opens the channel and reads the whole wireless part of the tab.
TEST(SourceSetup, TheWirelessStatesFollowTheConsoleAndPairAndUnpairWriteWhatTheyShould)
{
    struct Case
    {
        const char* what;
        int pairing;
        const char* serial;
        const char* slot0;
        bool slot0Connected;
        const char* slot1;
        const char* pairText;
        bool pairEnabled;
        const char* notice;
        bool trimora;
    };
    // A running pairing comes first, and after it the source's own serial number decides. "Unpair"
    // needs only that number, while the Trimora button needs a connected slot holding exactly the
    // same text, so "sn-a" does not match "SN-A". With no number, two occupied slots disable the
    // button.
    const Case cases[] = {
        { "pairing", 1, "", "", false, "", "Searching...", false, "Power on TX and press power button\nonce more", false },
        { "paired and connected", -1, "SN-A", "SN-A", true, "", "Unpair", true, "", true },
        { "paired, switched off", -1, "SN-A", "SN-A", false, "", "Unpair", true, "TX Disconnected", false },
        { "paired, in the second slot", -1, "SN-B", "SN-A", false, "SN-B", "Unpair", true, "TX Disconnected", false },
        { "not paired", -1, "", "", false, "", "Pair New Device", true, "No Device Paired", false },
        { "both slots used", -1, "", "SN-A", true, "SN-B", "Pair New Device", false, "Two transmitters already paired",
          false },
        { "letter case differs", -1, "sn-a", "SN-A", true, "", "Unpair", true, "TX Disconnected", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ChanConfigRig r;
        ASSERT_TRUE(r.synced);
        r.plug(0x30, large);
        r.consoleSets(SvIds::RADIOTX, 0, SvIds::txDeviceSN, c.slot0);
        r.consoleSets(SvIds::RADIOTX, 0, SvIds::txConnected, c.slot0Connected);
        // This model is the one whose button reads "Trimora: Auto" below.
        r.consoleSets(SvIds::RADIOTX, 0, SvIds::txDeviceType, 2);
        r.consoleSets(SvIds::RADIOTX, 1, SvIds::txDeviceSN, c.slot1);
        // Slot 1 is never connected here, so the row paired to it reads "TX Disconnected".
        r.consoleSets(SvIds::RADIOTX, 1, SvIds::txConnected, false);
        r.consoleSets(SvIds::INPUTSOURCE, 3, SvIds::inputWirelessSN, c.serial);
        // The radio's node may not exist in the console's tree yet, so it is made when absent.
        r.rig.console.state.getOrCreateChildWithName(SvIds::RADIO, nullptr).setProperty(SvIds::radioPair, c.pairing, nullptr);
        ASSERT_TRUE(r.mirrored(SvIds::INPUTSOURCE, 3, SvIds::inputWirelessSN, c.serial));
        // The source, the radio and the second slot arrive as separate changes. All three are
        // awaited, so the tab opens on a finished state.
        ASSERT_TRUE(pumpUntil([&] { return r.radio->radioPair.get() == c.pairing; }));
        ASSERT_TRUE(pumpUntil([&] { return r.radio->transmitters[1]->txDeviceSN.get() == juce::String(c.slot1); }));
        openChannelOn(r, 3, 3, 11);
        auto& tab = r.setup(large);
        EXPECT_TRUE(tab.pairButton->isVisible());
        EXPECT_EQ(tab.pairButton->caption.getText(), juce::String(c.pairText));
        EXPECT_EQ(tab.pairButton->isEnabled(), c.pairEnabled);
        EXPECT_EQ(tab.wirelessNotice->text, juce::String(c.notice));
        EXPECT_EQ(tab.trimoraButton->isVisible(), c.trimora);
        // The notice and the Trimora button exclude each other. In the connected row the notice is
        // hidden, and its text is empty as well.
        EXPECT_EQ(tab.wirelessNotice->isVisible(), ! c.trimora);
        if (c.trimora)
        {
            EXPECT_EQ(tab.trimoraButton->caption.getText(), juce::String("Trimora: Auto"));
        }
    }
}

// One button does two jobs: with a serial number on the source it unpairs, without one it asks for
// a pairing. Each row also checks that the other request was not sent.
TEST(SourceSetup, UnpairDropsThePairedSerialAndPairAsksForTheSource)
{
    struct Case
    {
        const char* serial;
        bool inASlot;
        const char* unpairSent;
        int pairSent;
    };
    // A serial number no slot holds is still the one to drop: it never turns into a pairing request.
    const Case cases[] = { { "SN-A", true, "SN-A", -1 }, { "SN-Z", false, "SN-Z", -1 }, { "", false, "", 3 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.serial);
        ChanConfigRig r;
        ASSERT_TRUE(r.synced);
        r.plug(0x30, large);
        // "SN-Q" fills the slot in the rows without a match, so "SN-Z" is a number that no slot
        // holds.
        r.consoleSets(SvIds::RADIOTX, 0, SvIds::txDeviceSN, c.inASlot ? c.serial : "SN-Q");
        r.consoleSets(SvIds::INPUTSOURCE, 3, SvIds::inputWirelessSN, c.serial);
        ASSERT_TRUE(r.mirrored(SvIds::INPUTSOURCE, 3, SvIds::inputWirelessSN, c.serial));
        openChannelOn(r, 3, 3, 11);
        r.setup(large).pairButton->triggerClick();
        // All three effects are awaited together. An absent property reads as empty text or -1,
        // which is what the rows expect for the request that was not made. The pairing asks for
        // source 3, and the source's own serial number ends up empty in each row.
        ASSERT_TRUE(pumpUntil([&] {
            auto radioNode = r.rig.console.state.getChildWithName(SvIds::RADIO);
            return radioNode[SvIds::radioUnpair].toString() == c.unpairSent
                   && (int) radioNode.getProperty(SvIds::radioPair, -1) == c.pairSent
                   && r.consoleValue(SvIds::INPUTSOURCE, 3, SvIds::inputWirelessSN).toString().isEmpty();
        })) << r.rig.console.state.getChildWithName(SvIds::RADIO).toXmlString();
    }
}

// Covers three parts of the selector in turn: which transmitter it shows, how it scrolls to the
// choice, and when a press counts as a scroll and not a click.
TEST(SourceSetup, TheMicrophoneSelectorFindsTheTransmitterAndEasesTheChoiceIntoView)
{
    ChanConfigRig r;
    ASSERT_TRUE(r.synced);
    r.plug(0x30, large);
    // Both slots hold the same serial number, but only slot 1 is connected. The name, battery and
    // signal below must come from slot 1, so taking the first match would fail.
    r.consoleSets(SvIds::RADIOTX, 0, SvIds::txDeviceSN, "SN-B");
    r.consoleSets(SvIds::RADIOTX, 0, SvIds::txConnected, false);
    r.consoleSets(SvIds::RADIOTX, 1, SvIds::txDeviceSN, "SN-B");
    r.consoleSets(SvIds::RADIOTX, 1, SvIds::txConnected, true);
    r.consoleSets(SvIds::RADIOTX, 1, SvIds::txDeviceType, 3);
    r.consoleSets(SvIds::RADIOTX, 1, SvIds::txBatteryLevel, 50);
    r.consoleSets(SvIds::RADIOTX, 1, SvIds::txSignalQuality, 60);
    r.consoleSets(SvIds::INPUTSOURCE, 0, SvIds::inputWirelessSN, "SN-B");
    // The signal is the last value written to slot 1, so its arrival is awaited before the channel
    // is opened.
    ASSERT_TRUE(pumpUntil([&] { return r.radio->transmitters[1]->txSignalQuality.get() == 60; }));
    openChannelOn(r, 0, 0, 11);
    auto& selector = *r.setup(large).micSelector;
    auto& w = selector.WirelessButton();
    EXPECT_TRUE(w.connected.get());
    EXPECT_EQ(w.nameLabel.getText(), juce::String("Talvo"));
    EXPECT_FLOAT_EQ(w.battery.get(), 0.5f);
    // A signal quality of 60 out of 100 is drawn as three bars.
    EXPECT_EQ(w.signalBars, 3);

    // The console pairs: the wireless choice blinks; idle (-1) is not pairing.
    r.rig.console.state.getOrCreateChildWithName(SvIds::RADIO, nullptr).setProperty(SvIds::radioPair, 0, nullptr);
    // The radio's copy must hold the new value first, or the check after it could pass on the old
    // state.
    ASSERT_TRUE(pumpUntil([&] { return r.radio->radioPair.get() == 0; }));
    EXPECT_FALSE(w.pairing.get());
    r.rig.console.state.getChildWithName(SvIds::RADIO).setProperty(SvIds::radioPair, 2, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return w.pairing.get(); }));

    // The choice eases into view over 600 ms on the clock the selector reads.
    juce::int64 now = 1000;
    // Time stands still until `now` is moved, so each tick works from an exact age and not from
    // how fast the machine runs.
    selector.nowMs = [&] { return now; };
    auto& microphoneType = r.engine->channelProcessing.microphoneType;
    microphoneType.set(10);
    selector.setSize(380, 200);
    // Starts at the left edge, so the scroll has a distance to cover.
    selector.viewport.setViewPosition(0, 0);
    selector.ShowSelected(10);
    const int target = selector.scrollTarget;
    struct Step
    {
        juce::int64 at;
        double share;
    };
    // The shares follow a curve that is quadratic at both ends. A quarter of the time gives 2 *
    // 0.25 * 0.25 = 0.125, half gives 0.5, and three quarters gives 1 - 2 * 0.25 * 0.25 = 0.875.
    const Step steps[] = { { 0, 0.0 }, { 150, 0.125 }, { 300, 0.5 }, { 450, 0.875 }, { 600, 1.0 } };
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.at);
        now = 1000 + s.at;
        // The tick is called by hand, once for each moment, so no real timer has to run.
        selector.timerCallback();
        // The share of the distance is cut to whole pixels before it is added: 0.125 of 401 is
        // 50.125, so 50. The result is kept within what the viewport can scroll to.
        const int expected = juce::jlimit(0, selector.content.getWidth() - selector.viewport.getViewWidth(),
                                          selector.scrollStart + (int) (s.share * (target - selector.scrollStart)));
        EXPECT_EQ(selector.viewport.getViewPositionX(), expected);
    }
    // Type 10 ends on buttons[11], so a button's place in the array is not simply its type's
    // number. The view starts one button's width to the left of it.
    EXPECT_EQ(selector.viewport.getViewPositionX(), selector.buttons[11]->getX() - selector.buttons[11]->getWidth());
    EXPECT_EQ(selector.viewport.getViewPositionX() + selector.viewport.getViewWidth() / 2,
              selector.buttons[11]->getBounds().getCentreX());

    // A press and release that the row scrolled by more than 6 pixels in between chooses nothing.
    struct Press
    {
        int scrolledBy;
        bool chooses;
    };
    // 6 pixels is the largest movement that still counts as a click and 7 is the first that does
    // not, so both sides of the limit are tried.
    for (const auto& p : { Press { 7, false }, Press { 6, true } })
    {
        SCOPED_TRACE(p.scrolledBy);
        // Back to 10 for each press, so that a choice of 2 shows as a change.
        microphoneType.set(10);
        auto& dynamic = *selector.buttons[2];
        auto mouse = juce::Desktop::getInstance().getMainMouseSource();
        const auto at = dynamic.getLocalBounds().getCentre().toFloat();
        // The same event serves for press and release, so the pointer stays put within the button
        // and only the row's scrolling can tell them apart.
        const juce::MouseEvent down(mouse, at, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &dynamic, &dynamic,
                                    juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(), 1, false);
        // The press is made with the view at 0 and the release after it has moved, so scrolledBy
        // is exactly the distance between the two.
        selector.viewport.setViewPosition(0, 0);
        dynamic.mouseDown(down);
        selector.viewport.setViewPosition(p.scrolledBy, 0);
        dynamic.mouseUp(down);
        EXPECT_EQ(dynamic.moved, ! p.chooses);
        // The click is handed over in both cases, so it is the selector that has to turn down the
        // one after a scroll.
        selector.buttonClicked(&dynamic);
        EXPECT_EQ(microphoneType.get(), p.chooses ? 2 : 10);
    }
}

// The console is given 24 pads and a selected bank. The overview then has to show that bank's
// names in its eight labels and give each icon the right shape.
TEST(SourceSetup, ThePadsOverviewShowsTheSelectedBank)
{
    struct Case
    {
        int type, bank;
        const char* prefix;
        std::vector<const char*> names;
    };
    // The large console has 8 pads to a bank, so bank 2 starts at 2 * 8 = 16. The compact one has
    // 6, so bank 1 runs from 6 to 11 and the last two labels stay empty. Underscores and control
    // characters each become one space: "\r\n" gives two, and "\t\x1b_" gives three.
    const Case cases[] = {
        { large, 0, "Pad_", { "Pad 0", "Pad 1", "Pad 2", "Pad 3", "Pad 4", "Pad 5", "Pad 6", "Pad 7" } },
        { large, 2, "Pad_", { "Pad 16", "Pad 17", "Pad 18", "Pad 19", "Pad 20", "Pad 21", "Pad 22", "Pad 23" } },
        { compact, 1, "Pad_", { "Pad 6", "Pad 7", "Pad 8", "Pad 9", "Pad 10", "Pad 11", "", "" } },
        // A console's names with line breaks and control characters show on one line.
        { compact, 0, "Two\r\nlines\t\x1b_", { "Two  lines   0", "Two  lines   1", "Two  lines   2", "Two  lines   3",
                                                    "Two  lines   4", "Two  lines   5", "", "" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.type) + " bank " + juce::String(c.bank));
        // The pads and the bank are put into the console's tree through the rig's constructor, so
        // they are in place before a console is plugged in.
        ChanConfigRig r([&](juce::ValueTree& root) {
            auto soundPads = root.getOrCreateChildWithName(SvIds::SOUNDPADS, nullptr);
            for (int m = 0; m < 24; ++m)
                soundPads.appendChild(juce::ValueTree(SvIds::PAD)
                                          .setProperty(SvIds::padIdx, m, nullptr)
                                          .setProperty(SvIds::padName, c.prefix + juce::String(m), nullptr)
                                          .setProperty(SvIds::padType, 1 + m % 4, nullptr)
                                          .setProperty(SvIds::padColourIndex, m % 13, nullptr),
                                      nullptr);
            root.getOrCreateChildWithName(SvIds::GUI, nullptr).setProperty(SvIds::selectedBank, c.bank, nullptr);
        });
        ASSERT_TRUE(r.synced);
        // Pad 23 is the last one added, so its presence is awaited along with the bank.
        ASSERT_TRUE(pumpUntil([&] { return r.pads->get(23) != nullptr && r.selectedBank->get() == c.bank; }));
        r.plug(c.type == large ? 0x30 : 0x4F, c.type);
        openChannelOn(r, 1, 11, 0);
        auto& display = *r.setup(c.type).padsDisplay;
        // Brings the labels and icons up to date at once, so the checks do not depend on when the
        // display would do it.
        display.Update();
        for (size_t t = 0; t < 8; ++t)
            EXPECT_EQ(display.labels[t].getText(), juce::String(c.names[t])) << t;
        // A sound pad's icon is square, a trigger pad's wider than tall.
        for (int t = 0; t < display.padsPerBank; ++t)
        {
            // Slots count within the bank: on the compact console's bank 1, slot 1 is pad 7.
            const auto pad = display.PadOfSlot(t);
            ASSERT_NE(pad, nullptr);
            const auto& area = display.iconBounds[(size_t) t];
            // Type 4 is the trigger pad. In bank 0 that is slot 3, since 1 + 3 % 4 = 4.
            if ((int) pad->padType.get() == 4)
                EXPECT_GT(area.getWidth(), area.getHeight()) << t;
            else
                EXPECT_EQ(area.getWidth(), area.getHeight()) << t;
        }
    }
}

// Checks the instruction texts as a plain function first, then the names that the Bluetooth and
// second USB displays show for a connected device.
TEST(SourceSetup, TheDigitalSourcesNameTheConsolesDeviceToChoose)
{
    struct Case
    {
        int code;
        const char* product;
        const char* first;
        const char* second;
    };
    // The product's name is put into the text, so the same code gives "Bravix Main" or "Tamlo
    // Main". Code 9 words its second line differently, and code 11 has no text at all.
    const Case cases[] = {
        { 7, "Bravix", "Select Bravix Main as the output", "device on your computer" },
        { 7, "Tamlo", "Select Tamlo Main as the output", "device on your computer" },
        { 8, "Bravix", "Select Bravix Chat as the output", "device on your computer" },
        { 9, "Tamlo", "Select Tamlo Secondary as the output", "output device on your computer" },
        { 10, "Bravix", "No Device Connected", "Discoverable as Bravix" },
        { 12, "Bravix", "Select Bravix Game as the output", "device on your computer" },
        { 13, "Tamlo", "Select Tamlo Music as the output", "device on your computer" },
        { 14, "Bravix", "Select Bravix Virtual A as the output", "device on your computer" },
        { 15, "Bravix", "Select Bravix Virtual B as the output", "device on your computer" },
        { 2, "Tamlo", "Headset", "" },
        { 11, "Bravix", "", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.code) + " " + c.product);
        // The two lines come back as a pair, and an unused second line is empty text.
        const auto [first, second] = DigitalSourceDisplay::Instruction(c.code, c.product);
        EXPECT_EQ(first, juce::String(c.first));
        EXPECT_EQ(second, juce::String(c.second));
    }

    ChanConfigRig r;
    ASSERT_TRUE(r.synced);
    auto& bluetooth = *r.setup(large).bluetoothDisplay;
    struct Address
    {
        const char* value;
        const char* device;
    };
    // The console sends the address and the name in one string, joined by " - ". Only the part
    // after it is shown, and an address alone gives an empty name, not the address.
    for (const auto& a : { Address { "AA:BB - Phone of Kim", "Phone of Kim" }, Address { "AA:BB", "" } })
    {
        r.consoleSets(SvIds::NETWORK, 0, SvIds::btConnectedAddress, a.value);
        ASSERT_TRUE(pumpUntil([&] { return r.network->btConnectedAddress.get() == juce::String(a.value); }));
        EXPECT_EQ(bluetooth.connectedDevice, juce::String(a.device));
    }
    auto& usb2 = *r.setup(large).usb2Display;
    // Device 74 is one the display has a name for, while 0 brings up the fallback.
    usb2.ShowHostedDevice(74);
    EXPECT_TRUE(usb2.nameLabel.isVisible());
    EXPECT_EQ(usb2.nameLabel.getText(), juce::String("Casko USB"));
    usb2.ShowHostedDevice(0);
    EXPECT_TRUE(usb2.fallback->isVisible());
}

// Each row presses one button and checks where it leads: the pads page from source 11, the output
// routing from the others, with the mix that belongs to the source.
TEST(SourceSetup, TheButtonsToOtherPagesHideTheDialogAndChooseThePage)
{
    struct Case
    {
        int source;
        bool routing;
        MixType mix;
    };
    const Case cases[] = { { 11, false, MixType::MonitorMix }, { 10, true, MixType::BluetoothMix },
                           { 7, true, MixType::Usb1MainMix }, { 8, true, MixType::Usb1CommsMix },
                           { 9, true, MixType::Usb2MainMix } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.source);
        ChanConfigRig r;
        ASSERT_TRUE(r.synced);
        r.plug(0x30, large);
        openChannelOn(r, 1, c.source, 0);
        // The dialog is shown first, so that finding it hidden later proves the button did it.
        r.dialog->dialogVisible(true);
        auto& tab = r.setup(large);
        (c.routing ? static_cast<juce::Button&>(*tab.outputRoutingButton) : *tab.configurePadsButton).triggerClick();
        // The click was only posted, so it takes effect while the messages are pumped.
        pumpMessages();
        EXPECT_FALSE(r.dialog->isVisible());
        EXPECT_EQ(r.pageMode.get(), c.routing ? BravixDeviceConfiguration : BravixPads);
        // The configuration tab and its button matter only on the routing page, so they are not
        // checked for the pads.
        if (c.routing)
        {
            EXPECT_EQ(r.configTab.get(), ConfigTabType::Output);
            EXPECT_EQ(r.configButton.get(), ConfigButtonType::Routing);
        }
        // Each routed source leads to a mix of its own; the pads' row expects the monitor mix.
        EXPECT_EQ(r.mix.get(), c.mix);
    }
}

// The console gives the open channel another source while the dialog stays on it: the tab shows
// the new source's pairing, its selector the new source's transmitter, and Unpair drops the new
// source's serial number, never the old one's.
TEST(SourceSetup, TheTabFollowsTheSourceTheConsoleGivesTheOpenChannel)
{
    ChanConfigRig r;
    ASSERT_TRUE(r.synced);
    r.plug(0x30, large);
    r.consoleSets(SvIds::RADIOTX, 0, SvIds::txDeviceSN, "SN-A");
    r.consoleSets(SvIds::RADIOTX, 0, SvIds::txConnected, true);
    r.consoleSets(SvIds::RADIOTX, 0, SvIds::txDeviceType, 2);
    r.consoleSets(SvIds::RADIOTX, 1, SvIds::txDeviceSN, "SN-B");
    // Both transmitters stay connected throughout, so what the tab shows depends only on which
    // serial number the current source holds. Their models differ, 2 and 0, which gives the button
    // two different captions to tell them apart.
    r.consoleSets(SvIds::RADIOTX, 1, SvIds::txConnected, true);
    r.consoleSets(SvIds::RADIOTX, 1, SvIds::txDeviceType, 0);
    r.consoleSets(SvIds::INPUTSOURCE, 3, SvIds::inputWirelessSN, "SN-A");
    r.consoleSets(SvIds::INPUTSOURCE, 4, SvIds::inputWirelessSN, "SN-B");
    ASSERT_TRUE(r.mirrored(SvIds::INPUTSOURCE, 4, SvIds::inputWirelessSN, "SN-B"));
    ASSERT_TRUE(pumpUntil([&] { return r.radio->transmitters[1]->txDeviceType.get() == (WirelessMicrophoneType) 0; }));
    openChannelOn(r, 3, 3, 11);
    auto& tab = r.setup(large);
    auto& wireless = tab.micSelector->WirelessButton();
    // Confirms that the tab begins on source 3 with the first transmitter, so a later caption
    // cannot be left over from the start.
    ASSERT_EQ(tab.trimoraButton->caption.getText(), juce::String("Trimora: Auto"));
    ASSERT_EQ(wireless.nameLabel.getText(), juce::String("Dovra"));

    struct Case
    {
        int source;
        const char* pairText;
        const char* notice;
        const char* trimora;
        bool selectorConnected;
    };
    // The channel moves from 3 to 4, to 5 and back to 3. Source 5 has no serial number while both
    // slots are taken. A null caption means the button must be hidden.
    const Case cases[] = {
        { 4, "Unpair", "", "PAD: Off", true },
        { 5, "Pair New Device", "Two transmitters already paired", nullptr, false },
        { 3, "Unpair", "", "Trimora: Auto", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.source);
        r.consoleSets(SvIds::CHANNEL, 3, SvIds::channelInputSource, c.source);
        ASSERT_TRUE(r.mirrored(SvIds::CHANNEL, 3, SvIds::channelInputSource, c.source));
        // (The engine takes the source's settings; its microphone type is chosen here, as above.)
        pumpMessages(50);
        r.engine->channelProcessing.microphoneType.set(11);
        // The dialog's channel has not changed, so the new contents came from following the source
        // and not from opening the channel again.
        EXPECT_EQ(r.dialog->channelIndex.get(), 3);
        EXPECT_EQ(tab.pairButton->caption.getText(), juce::String(c.pairText));
        EXPECT_EQ(tab.wirelessNotice->text, juce::String(c.notice));
        EXPECT_EQ(tab.trimoraButton->isVisible(), c.trimora != nullptr);
        if (c.trimora != nullptr)
        {
            EXPECT_EQ(tab.trimoraButton->caption.getText(), juce::String(c.trimora));
        }
        // The selector has to follow as well, not only the tab around it.
        EXPECT_EQ(wireless.connected.get(), c.selectorConnected);
    }

    // On source 4 now: the console pairs it anew, and the tab hears of it; Unpair drops its serial.
    r.consoleSets(SvIds::CHANNEL, 3, SvIds::channelInputSource, 4);
    ASSERT_TRUE(r.mirrored(SvIds::CHANNEL, 3, SvIds::channelInputSource, 4));
    pumpMessages(50);
    r.engine->channelProcessing.microphoneType.set(11);
    // Source 4 must show as paired before the console takes its serial number away.
    ASSERT_EQ(tab.pairButton->caption.getText(), juce::String("Unpair"));
    r.consoleSets(SvIds::INPUTSOURCE, 4, SvIds::inputWirelessSN, "");
    // Nothing was clicked or reopened, so only the console's change to the source can have altered
    // the caption.
    ASSERT_TRUE(pumpUntil([&] { return tab.pairButton->caption.getText() == "Pair New Device"; }));
    // Clearing the source's number does not empty the slots, so both still count as taken.
    EXPECT_EQ(tab.wirelessNotice->text, juce::String("Two transmitters already paired"));
    EXPECT_FALSE(wireless.connected.get());
    // The number is put back so that Unpair has something to drop.
    r.consoleSets(SvIds::INPUTSOURCE, 4, SvIds::inputWirelessSN, "SN-B");
    ASSERT_TRUE(pumpUntil([&] { return tab.pairButton->caption.getText() == "Unpair" && wireless.connected.get(); }));
    tab.pairButton->triggerClick();
    // The request must name the current source's number, and source 4's own record must be emptied
    // along with it.
    ASSERT_TRUE(pumpUntil([&] {
        return r.rig.console.state.getChildWithName(SvIds::RADIO)[SvIds::radioUnpair].toString() == "SN-B"
               && r.consoleValue(SvIds::INPUTSOURCE, 4, SvIds::inputWirelessSN).toString().isEmpty();
    }));
    // Source 3 was the first one shown, so a tab that remembered its old source would have cleared
    // this number.
    EXPECT_EQ(r.consoleValue(SvIds::INPUTSOURCE, 3, SvIds::inputWirelessSN).toString(), juce::String("SN-A"));
}
