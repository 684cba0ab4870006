// The input's column of the audio processing page, headless: what each input shows (gain range,
// meter bars, type row, LINK and UNLINK), the stereo pairs joined and split, the wireless
// transmitter's states and buttons, the device hosted on USB 4 and USB 5, Bluetooth, the
// write-backs, the meters mask and which console and input it follows; a picture of its states.
#include "ui/videoconsole/CambrelDialogues.h"
#include "ui/videoconsole/audio/SourcePanel.h"

#include "support/PixelProbe.h"
#include "ui/videoconsole/audio/MixerRig.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace sourcePanelTest {

using Source = CambrelInfo::AudioSourceType;
using Panel = CambrelAudioProcessingComponent::SourcePanel;
using Range = std::pair<int, int>;

// The members passed to the panel's constructor are declared before it: C++ builds members in
// declaration order and destroys them in reverse, so they exist before the panel and outlive it.
// Keep the panel last when adding members it uses.
struct SourceRig : MixerRig
{
    Property_Base<BaseSessionInfo::UID> device { BaseSessionInfo::noDevice };
    Property_Base<Source> selected { Source::none };
    Property_Base<bool> holdOpen { false };
    CambrelDialogues dialogues;
    Panel panel { *session, device, selected, holdOpen, dialogues };

    SourceRig()
    {
        // The painting test probes fixed coordinates in pictures of this panel, so another size or
        // layout means adjusting those probes too.
        panel.setSize(700, 500);
        // The panel is built on noDevice, so choosing desk A and activating it here is what
        // connects it to the console; a test only has to show an input after that.
        device.set(deskA);
        panel.active.set(true);
    }
    // A null console means desk A. The index goes into audioSources unchecked and a negative one
    // would turn into a huge size_t, so out-of-range inputs such as -1 and 40 are only ever passed
    // to show().
    CambrelInfo::AudioSource& input(int n, CambrelInfo* console = nullptr)
    {
        return (console != nullptr ? *console : consoleA()).audioSources[(size_t) n];
    }
    // The cast accepts numbers that are no listed input, which lets a test select -1 or 40 and see
    // how the panel copes.
    void show(int n) { selected.set((Source) n); }
    // Pairing state 2 alone is not enough: without wirelessConnected the status reads DISCONNECTED
    // and neither the pad nor the Trimora button appears. Both are therefore set here, after mode
    // and type. The default mode 0 is the one the button shows as "TRIMORA: AUTO".
    void pairedTransmitter(int n, int type, WirelessDevice::TrimoraMode mode = WirelessDevice::TrimoraMode(0))
    {
        input(n).wirelessTrimora.set(mode);
        input(n).wirelessType.set(WirelessMicrophoneType(type));
        input(n).wirelessConnected.set(true);
        input(n).wirelessState.set(WirelessDevice::PairingState(2));
    }
};

TEST(SourcePanel, EachInputShowsItsGainRangeBarsTypeRowAndLinkButtons)
{
    struct Case
    {
        int source;
        Range range;
        bool twoBars, typeRow, chainPage, link, unlink;
        const char* suffix;
    };
    // The single inputs of a pair offer LINK and the joined input offers UNLINK: 0 and 1 have one
    // bar and LINK, 2 has two bars and UNLINK. Inputs that cannot be paired offer neither and have
    // an empty suffix. The last two rows are no valid inputs; they must give an empty gain range
    // and no buttons, though the chain page stays visible.
    const Case cases[] = {
        { 0, { 0, 76 }, false, true, true, true, false, " 1-2" },
        { 1, { 0, 76 }, false, true, true, true, false, " 1-2" },
        { 2, { 0, 76 }, true, true, true, false, true, " 1-2" },
        { 3, { 0, 30 }, false, false, true, false, false, "" },
        { 4, { 0, 30 }, false, false, true, false, false, "" },
        { 5, { -24, 0 }, true, false, false, false, false, "" },
        { 6, { -24, 0 }, true, false, false, false, false, "" },
        { 7, { -24, 0 }, false, false, true, true, false, " HDMI" },
        { 11, { -24, 0 }, false, false, true, true, false, " HDMI" },
        { 12, { -24, 0 }, true, false, true, false, true, " HDMI" },
        { 18, { -24, 0 }, true, false, true, false, true, " HDMI" },
        { 19, { -24, 0 }, true, false, true, false, false, "" },
        { 21, { -24, 0 }, true, false, true, false, false, "" },
        { 23, { -24, 0 }, true, false, true, false, false, "" },
        { 25, { -24, 0 }, true, false, true, false, false, "" },
        { 26, { 0, 0 }, false, false, true, false, false, "" },
        { 27, { 0, 0 }, false, false, true, false, false, "" },
        { -1, { 0, 0 }, false, false, true, false, false, "" },
        { 40, { 0, 0 }, false, false, true, false, false, "" },
    };
    // One rig serves all the rows, so each row also checks that the previous input's state is
    // cleared: the two bars and UNLINK of input 2 must be gone when input 3 is shown.
    SourceRig rig;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.source);
        rig.show(c.source);
        EXPECT_EQ(rig.panel.gainControl.range.get(), c.range);
        EXPECT_EQ(rig.panel.meter.stereo.get(), c.twoBars);
        EXPECT_EQ(rig.panel.typeSelector.isVisible(), c.typeRow);
        EXPECT_EQ(rig.panel.inputTypeLabel.isVisible(), c.typeRow);
        EXPECT_EQ(rig.panel.processingPage.isVisible(), c.chainPage);
        EXPECT_EQ(rig.panel.linkButton.isVisible(), c.link);
        EXPECT_EQ(rig.panel.unlinkButton.isVisible(), c.unlink);
        EXPECT_EQ(rig.panel.linkButton.suffix.get(), c.suffix);
        EXPECT_EQ(rig.panel.linkButton.text(), "LINK" + juce::String(c.suffix));
        EXPECT_EQ(rig.panel.unlinkButton.text(), "UNLINK" + juce::String(c.suffix));
        // The static tables agree with what is shown.
        if (c.source >= 0 && c.source <= 26)
        {
            // gainRange() is asked directly only for 0 to 26; the rows 27, -1 and 40 are checked
            // through the panel alone.
            EXPECT_EQ(Panel::gainRange(c.source), c.range);
        }
    }
}

TEST(SourcePanel, LinkAndUnlinkJoinAndSplitThePairs)
{
    struct Case
    {
        int from;
        bool link;
        int to;
    };
    // Linking either half selects the joined input, and unlinking selects the first half: 0 and 1
    // both lead to 2, while 2 leads back to 0. In the HDMI rows 11 leads to 12, but 12 splits to
    // 10, not to the 11 it may have been joined from.
    const Case cases[] = { { 0, true, 2 }, { 1, true, 2 }, { 2, false, 0 }, { 7, true, 9 }, { 8, true, 9 },
                           { 11, true, 12 }, { 12, false, 10 }, { 16, true, 18 }, { 18, false, 16 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.from);
        // A fresh rig for each row, because a click moves the selection and the next row must
        // start from its own input.
        SourceRig rig;
        int links = 0, unlinks = 0;
        // Both signals are counted on the input the click starts from, so a request sent to the
        // joined input or of the wrong kind fails the test. The scoped connections end before the
        // counters and the rig they refer to.
        sigslot::scoped_connection l = rig.input(c.from).linkRequest.connect([&] { ++links; });
        sigslot::scoped_connection u = rig.input(c.from).unlinkRequest.connect([&] { ++unlinks; });
        rig.show(c.from);
        // The casts give both branches of the conditional one type, so that a single reference can
        // stand for either button.
        auto& button = c.link ? (juce::Button&) rig.panel.linkButton : (juce::Button&) rig.panel.unlinkButton;
        ASSERT_TRUE(button.isVisible());
        // The handler is called directly, so no mouse event or message loop is needed and its
        // effects can be checked on the next line. It also works on hidden buttons, which is why
        // visibility is asserted first.
        rig.panel.buttonClicked(&button);
        EXPECT_EQ(links, c.link ? 1 : 0);
        EXPECT_EQ(unlinks, c.link ? 0 : 1);
        EXPECT_EQ((int) rig.selected.get(), c.to);
        // The other button of the pair is offered now.
        EXPECT_EQ(rig.panel.unlinkButton.isVisible(), c.link);
        EXPECT_EQ(rig.panel.linkButton.isVisible(), ! c.link);
    }

    // While the show records or streams the buttons stay but are disabled.
    SourceRig rig;
    rig.show(0);
    EXPECT_TRUE(rig.panel.linkButton.isEnabled());
    rig.consoleA().record.set(true);
    EXPECT_TRUE(rig.panel.linkButton.isVisible());
    EXPECT_FALSE(rig.panel.linkButton.isEnabled());
    // Recording is cleared before streaming starts, so the disabled button below can only be due
    // to the live flag.
    rig.consoleA().record.set(false);
    rig.consoleA().live.set(true);
    EXPECT_FALSE(rig.panel.linkButton.isEnabled());
    rig.consoleA().live.set(false);
    EXPECT_TRUE(rig.panel.linkButton.isEnabled());
}

TEST(SourcePanel, CombosWriteGainTypeAndPhantomPowerAndOfferItForMicrophones)
{
    SourceRig rig;
    // The level is set before the input is shown, so the first check covers loading the value on
    // selection. The next two cover the link in both directions while the input is shown.
    rig.input(1).level.set(40);
    rig.show(1);
    EXPECT_EQ(rig.panel.gainControl.gain.get(), 40);
    rig.panel.gainControl.gain.set(41);
    EXPECT_EQ(rig.input(1).level.get(), 41);
    rig.input(1).level.set(12);
    EXPECT_EQ(rig.panel.gainControl.gain.get(), 12);

    // The loop runs one step past each end of the phantom power range: 1 and 11 must hide the
    // toggle and its label, 2 and 10 must show them.
    for (int type = 0; type <= 11; ++type)
    {
        rig.input(1).inputType.set((InputComboType) type);
        EXPECT_EQ((int) rig.panel.typeSelector.type.get(), type);
        EXPECT_EQ(rig.panel.phantomToggle.isVisible(), type >= 2 && type <= 10) << type;
        EXPECT_EQ(rig.panel.phantomLabel.isVisible(), type >= 2 && type <= 10) << type;
    }
    // The loop ended on type 11, which has no phantom power; type 3 brings the toggle back before
    // it is clicked.
    rig.panel.typeSelector.type.set((InputComboType) 3);
    EXPECT_EQ((int) rig.input(1).inputType.get(), 3);
    // Calling the handler does not flip the button itself as a real click might, so the toggle
    // state checked below has to come from the panel following the input's phantomPower.
    rig.panel.buttonClicked(&rig.panel.phantomToggle);
    EXPECT_TRUE(rig.input(1).phantomPower.get());
    EXPECT_TRUE(rig.panel.phantomToggle.getToggleState());
    rig.input(1).phantomPower.set(false);
    EXPECT_FALSE(rig.panel.phantomToggle.getToggleState());
    // The other combo is untouched by all of it.
    EXPECT_EQ(rig.input(0).level.get(), 0);
    // Input 0 is the other half of the pair with input 1, so a write that reached the pair instead
    // of the single input would show here.
    EXPECT_FALSE(rig.input(0).phantomPower.get());
}

TEST(SourcePanel, WirelessShowsPairingStatusAndTheTransmittersButtons)
{
    using State = WirelessDevice::PairingState;
    SourceRig rig;
    rig.show(3);
    auto& p = rig.panel;
    EXPECT_TRUE(p.pairButton.isVisible());
    EXPECT_FALSE(p.unpairButton.isVisible());
    EXPECT_FALSE(p.searchingButton.isVisible());
    p.buttonClicked(&p.pairButton);
    EXPECT_EQ(rig.input(3).wirelessState.get(), State(1));
    EXPECT_TRUE(p.searchingButton.isVisible());
    EXPECT_FALSE(p.pairButton.isVisible());

    // The state says paired while wirelessConnected is still false: unpairing is offered, but
    // nothing that depends on the transmitter's type is.
    rig.input(3).wirelessState.set(State(2));
    EXPECT_TRUE(p.unpairButton.isVisible());
    EXPECT_FALSE(p.searchingButton.isVisible());
    EXPECT_EQ(p.statusLabel.getText(), "DISCONNECTED");
    EXPECT_FALSE(p.trimoraButton.isVisible());
    EXPECT_FALSE(p.wirelessPadButton.isVisible());

    struct Case
    {
        int type;
        const char* status;
        bool pad, trimora;
        Range range;
    };
    // The types follow each other on one shown input, so the panel must swap buttons and range
    // live. Type 0 is the only one here with a pad and a range below zero; type 6 has no name and
    // no button, yet still gets its battery and signal icons.
    for (const auto& c : { Case { 0, "LUMO", true, false, { -12, 12 } }, Case { 1, "Skarn", false, true, { 0, 30 } },
                           Case { 5, "Linvar", false, true, { 0, 30 } }, Case { 6, "", false, false, { 0, 30 } } })
    {
        SCOPED_TRACE(c.type);
        rig.pairedTransmitter(3, c.type);
        EXPECT_EQ(p.statusLabel.getText(), c.status);
        EXPECT_EQ(p.wirelessPadButton.isVisible(), c.pad);
        EXPECT_EQ(p.trimoraButton.isVisible(), c.trimora);
        EXPECT_EQ(p.gainControl.range.get(), c.range);
        EXPECT_NE(p.batteryIcon, nullptr);
        EXPECT_NE(p.signalIcon, nullptr);
    }

    // Trimora: Auto -> Dynamic -> Off (the level goes to 20) -> Auto; the gain is free only when Off.
    rig.pairedTransmitter(3, 2);
    // The level starts at 5 so that the jump to 20 can be told from a level left alone.
    rig.input(3).level.set(5);
    const char* texts[] = { "TRIMORA: DYNAMIC", "TRIMORA: OFF", "TRIMORA: AUTO" };
    // Traced from 5: the click to Dynamic leaves 5, the click to Off writes 20, and the click back
    // to Auto keeps 20 rather than restoring 5.
    const int levels[] = { 5, 20, 20 };
    const bool gainFree[] = { false, true, false };
    EXPECT_EQ(p.trimoraButton.getButtonText(), "TRIMORA: AUTO");
    EXPECT_FALSE(p.gainControl.isEnabled());
    for (int i = 0; i < 3; ++i)
    {
        p.buttonClicked(&p.trimoraButton);
        EXPECT_EQ(p.trimoraButton.getButtonText(), texts[i]);
        EXPECT_EQ(rig.input(3).level.get(), levels[i]);
        EXPECT_EQ(p.gainControl.isEnabled(), gainFree[i]);
    }
    // The loop has come round to Auto, so this is the text colour of that mode. JUCE keeps
    // separate colour ids for a button's off and on text; the pad check below reads the other one.
    EXPECT_EQ(p.trimoraButton.findColour(juce::TextButton::textColourOffId), juce::Colour(0xff1fd6efu));

    rig.pairedTransmitter(3, 0);
    EXPECT_EQ(p.wirelessPadButton.getButtonText(), "PAD: OFF");
    p.buttonClicked(&p.wirelessPadButton);
    EXPECT_TRUE(rig.input(3).wirelessPad.get());
    EXPECT_EQ(p.wirelessPadButton.getButtonText(), "PAD: ON");
    EXPECT_EQ(p.wirelessPadButton.findColour(juce::TextButton::textColourOnId), juce::Colour(0xff1fd6efu));

    // The input's wirelessRecord is never cleared by the test, so the recording flag has to drop
    // because of the unpairing itself.
    rig.input(3).wirelessRecord.set(true);
    EXPECT_TRUE(p.recording);
    p.buttonClicked(&p.unpairButton);
    EXPECT_EQ(rig.input(3).wirelessState.get(), State(0));
    EXPECT_TRUE(p.pairButton.isVisible());
    EXPECT_FALSE(p.recording);
}

TEST(SourcePanel, BatteryAndSignalIconsFollowTheirThresholds)
{
    // An empty battery must have no green bar at all. Otherwise the bar's width is proportional to
    // the level: 15.25 at 100 percent, so 15.25 * 50 / 100 = 7.625 at 50. The checks compare text,
    // so the six decimals matter.
    EXPECT_FALSE(Panel::batterySvg(0).contains("#00F89A"));
    EXPECT_TRUE(Panel::batterySvg(100).contains("width=\"15.250000\""));
    EXPECT_TRUE(Panel::batterySvg(50).contains("width=\"7.625000\""));
    struct Case
    {
        int quality, arcs;
        bool dot;
    };
    // The dot appears from 1 and one arc is added at 25, 50 and 75. The rows sit on both sides of
    // the limits: 24 gives no arc and 25 gives one, 74 gives two and 75 three. A negative quality
    // draws the same as 0.
    for (const auto& c : { Case { 0, 0, false }, Case { -5, 0, false }, Case { 1, 0, true }, Case { 24, 0, true },
                           Case { 25, 1, true }, Case { 50, 2, true }, Case { 74, 2, true }, Case { 75, 3, true } })
    {
        const auto svg = Panel::signalSvg(c.quality);
        EXPECT_EQ(svg.contains("<circle"), c.dot) << c.quality;
        int arcs = 0;
        // Each search starts one character after the last hit, and indexOf returns -1 when no
        // further path is found, which ends the loop.
        for (int at = svg.indexOf("<path"); at >= 0; at = svg.indexOf(at + 1, "<path"))
            ++arcs;
        EXPECT_EQ(arcs, c.arcs) << c.quality;
        // parseXML returns null for malformed text, so the picture must stay well formed even when
        // it has neither dot nor arcs.
        EXPECT_NE(juce::parseXML(svg), nullptr);
    }
}

TEST(SourcePanel, HostedUsbDeviceSetsRangeOffsetFilterAndToggles)
{
    struct Case
    {
        unsigned short pid;
        Range range;
        bool twoBars;
        int offset;
        bool hpf, has150, is60, boost, pad, name;
    };
    // Product id 0 stands for nothing hosted: the plain input's range and two bars, without name
    // or filter. The other ids all get 0 to 41, one bar and a name, but differ in the rest: only
    // 74 has a display offset, only 26 has the boost, and 42 has no extra control.
    const Case cases[] = {
        { 0, { -24, 0 }, true, 0, false, false, false, false, false, false },
        { 74, { 0, 41 }, false, 22, true, false, true, false, false, true },
        { 26, { 0, 41 }, false, 0, true, true, false, true, true, true },
        { 28, { 0, 41 }, false, 0, true, true, false, false, true, true },
        { 84, { 0, 41 }, false, 0, true, true, false, false, false, true },
        { 42, { 0, 41 }, false, 0, false, false, false, false, false, true },
    };
    for (int source : { 23, 24 })
        for (const auto& c : cases)
        {
            SCOPED_TRACE(juce::String(source) + " pid " + juce::String(c.pid));
            SourceRig rig;
            // The id is set before the input is shown, so these rows check what the panel reads on
            // selection. The change while an input is shown is checked further down, when the id
            // goes back to 0.
            rig.input(source).wirelessPid.set(c.pid);
            rig.show(source);
            auto& p = rig.panel;
            EXPECT_EQ(p.gainControl.range.get(), c.range);
            EXPECT_EQ(p.meter.stereo.get(), c.twoBars);
            EXPECT_EQ(p.gainControl.displayOffset.get(), c.offset);
            EXPECT_EQ(p.hpfControl.isVisible(), c.hpf);
            EXPECT_EQ(p.hpfControl.has150Hz.get(), c.has150);
            EXPECT_EQ(p.hpfControl.is60Hz.get(), c.is60);
            EXPECT_EQ(p.hfBoostToggle.isVisible(), c.boost);
            EXPECT_EQ(p.padToggle.isVisible(), c.pad);
            EXPECT_EQ(p.padLabel.isVisible(), c.pad);
            EXPECT_EQ(p.hostedName.isVisible(), c.name);
            EXPECT_EQ(p.hostedTypeLabel.isVisible(), c.name);
            EXPECT_EQ(p.hostedName.productId.get(), c.pid);
        }

    SourceRig rig;
    rig.input(23).usbHpf.set(HighPassFiltrable(1));
    // Product 26 is the row above that has filter, pad and boost together, so one device covers
    // all the write-backs.
    rig.input(23).wirelessPid.set(26);
    rig.show(23);
    auto& p = rig.panel;
    EXPECT_EQ(p.hpfControl.filter.get(), HighPassFiltrable(1));
    p.hpfControl.filter.set(HighPassFiltrable(0));
    EXPECT_EQ(rig.input(23).usbHpf.get(), HighPassFiltrable(0));
    p.buttonClicked(&p.padToggle);
    p.buttonClicked(&p.hfBoostToggle);
    EXPECT_TRUE(rig.input(23).usbPad.get());
    EXPECT_TRUE(rig.input(23).usbHfBoost.get());
    EXPECT_TRUE(p.padToggle.getToggleState());
    EXPECT_TRUE(p.hfBoostToggle.getToggleState());
    EXPECT_FALSE(p.updateWarning.isVisible());
    rig.input(23).wirelessUpdateRequired.set(true);
    EXPECT_TRUE(p.updateWarning.isVisible());
    // The device unplugged: its controls go, the range is the plain input's again.
    rig.input(23).wirelessPid.set(0);
    EXPECT_FALSE(p.hpfControl.isVisible());
    EXPECT_EQ(p.gainControl.range.get(), Range(-24, 0));
    // Leaving the input unchains the filter.
    rig.show(24);
    p.hpfControl.filter.set(HighPassFiltrable(2));
    // Input 23 still holds the 0 written through the control earlier; a 2 here would mean the
    // filter control was still tied to the input just left.
    EXPECT_EQ(rig.input(23).usbHpf.get(), HighPassFiltrable(0));
}

TEST(SourcePanel, BluetoothShowsPinPairingDiscoverableOrOff)
{
    SourceRig rig;
    rig.a.name.set("Desk A");
    rig.show(19);
    auto& p = rig.panel;
    auto& c = rig.consoleA();
    struct Step
    {
        std::function<void()> change;
        const char* text;
        bool on, off, disconnect;
    };
    // The steps add up, as no earlier value is cleared, so the order also tests which text wins: a
    // PIN goes before a paired device, that before being discoverable, and that before off. At the
    // last step all three are set and only the PIN shows, with no button.
    const Step steps[] = {
        { [] {}, "BLUETOOTH IS OFF", true, false, false },
        { [&] { c.btDiscover.set(true); }, "NOW DISCOVERABLE AS\nDesk A", false, true, false },
        { [&] { c.btStatusText.set("Phone"); }, "PAIRED TO\nPhone", false, false, true },
        { [&] { c.btStatusCode.set("1234"); }, "PIN CODE\n1234", false, false, false },
    };
    for (const auto& s : steps)
    {
        s.change();
        EXPECT_EQ(p.bluetoothText.getText(), s.text);
        EXPECT_EQ(p.bluetoothOnButton.isVisible(), s.on) << s.text;
        EXPECT_EQ(p.bluetoothOffButton.isVisible(), s.off) << s.text;
        EXPECT_EQ(p.bluetoothDisconnectButton.isVisible(), s.disconnect) << s.text;
    }
    int unpairs = 0;
    sigslot::scoped_connection watch = c.btUnpairRequest.connect([&] { ++unpairs; });
    // The PIN is still set, so these buttons are hidden; calling the handler directly tests only
    // what each one sends or writes.
    p.buttonClicked(&p.bluetoothDisconnectButton);
    EXPECT_EQ(unpairs, 1);
    p.buttonClicked(&p.bluetoothOffButton);
    EXPECT_FALSE(c.btDiscover.get());
    p.buttonClicked(&p.bluetoothOnButton);
    EXPECT_TRUE(c.btDiscover.get());

    rig.show(0);
    EXPECT_TRUE(p.bluetoothText.getText().isEmpty());
    EXPECT_FALSE(p.bluetoothOnButton.isVisible());
}

TEST(SourcePanel, FollowsOneInputOfOneConsoleAndMovesTheMeterMask)
{
    SourceRig rig;
    auto& p = rig.panel;
    rig.pairedTransmitter(3, 0);
    rig.show(3);
    // The mask has one bit for each input, so input 3 gives 1 << 3 = 8. Showing input 0 must then
    // give exactly 1, not 9: the old bit is removed, not added to. The 64-bit type keeps the shift
    // valid for inputs above 31.
    EXPECT_EQ(rig.metersA.inputSourceMask.get(), std::uint64_t(1) << 3);
    rig.show(0);
    EXPECT_EQ(rig.metersA.inputSourceMask.get(), std::uint64_t(1));
    // No wireless link is left behind: the transmitter's changes reach nothing.
    rig.input(3).wirelessConnected.set(false);
    rig.input(3).wirelessPad.set(true);
    EXPECT_FALSE(p.statusLabel.isVisible());
    EXPECT_EQ(p.wirelessPadButton.getButtonText(), "PAD: OFF");

    // Another console: the old one's changes no longer reach the panel, nor its writes the old one.
    rig.input(0).level.set(30);
    // The selected input stays 0 when the console changes, so the same bit has to leave desk A's
    // mask and appear in desk B's.
    rig.device.set(MixerRig::deskB);
    EXPECT_EQ(rig.metersA.inputSourceMask.get(), 0u);
    EXPECT_EQ(rig.metersB.inputSourceMask.get(), std::uint64_t(1));
    rig.input(0).level.set(50);
    // The gain shows desk B's own level, 0, rather than the 30 loaded from desk A or the 50 set
    // there after the switch.
    EXPECT_EQ(p.gainControl.gain.get(), 0);
    p.gainControl.gain.set(7);
    EXPECT_EQ(rig.input(0, &rig.consoleB()).level.get(), 7);
    EXPECT_EQ(rig.input(0).level.get(), 50);

    // An absent console, then none: nothing is written anywhere and nothing is shown.
    rig.device.set(MixerRig::absent);
    p.gainControl.gain.set(9);
    // The 9 set in the control must not turn up in the record the lookup returns for the absent
    // console.
    EXPECT_EQ(findCambrelInfo(rig.session->devices, MixerRig::absent).audioSources[0].level.get(), 0);
    rig.device.set(BaseSessionInfo::noDevice);
    EXPECT_FALSE(p.linkButton.isVisible());
    EXPECT_FALSE(p.typeSelector.isVisible());
    EXPECT_EQ(rig.metersB.inputSourceMask.get(), 0u);

    // Deactivated: the mask bit goes and the console's changes reach nothing.
    rig.device.set(MixerRig::deskA);
    EXPECT_EQ(rig.metersA.inputSourceMask.get(), std::uint64_t(1));
    p.active.set(false);
    EXPECT_EQ(rig.metersA.inputSourceMask.get(), 0u);
    // Desk A's level was 50, so 60 is a real change that a link left in place would pass on to the
    // gain.
    rig.input(0).level.set(60);
    EXPECT_NE(p.gainControl.gain.get(), 60);
    // The page closing sets -1: handled as no input.
    p.active.set(true);
    // The panel is active again at this point; otherwise the mask would be 0 anyway and the check
    // would prove nothing. With -1 there is no bit to shift to, so the mask has to be empty.
    rig.selected.set((Source) -1);
    EXPECT_EQ(rig.metersA.inputSourceMask.get(), 0u);
    EXPECT_FALSE(p.linkButton.isVisible());
}

TEST(SourcePanel, PaintsTheScaleStatusAndBluetoothAtTheirColours)
{
    SourceRig rig;
    FailureSnapshots shots;
    // Full battery and full signal, with recording on, make sure the coloured parts probed below
    // are drawn at all.
    rig.input(3).wirelessBatteryLevel.set(100);
    rig.input(3).wirelessSignalQuality.set(100);
    rig.pairedTransmitter(3, 1);
    rig.input(3).wirelessRecord.set(true);
    rig.show(3);
    const auto wireless = shots.take(rig.panel, "wireless", juce::Colour(0xff171717u));
    // The level scale: grey, then green, then red at the end of the column's inner width.
    EXPECT_TRUE(pixelIs(wireless, 60, 140, 0xff3a3a3a, "wireless"));
    // The sums follow the layout: this probe is at x = 138, the red one at 248 - 37 - 2 = 209,
    // just inside the right margin of the 248 pixel column.
    EXPECT_TRUE(pixelIs(wireless, 37 + 86 + 2 + 3 + 10, 140, 0xffcbfd50, "wireless"));
    EXPECT_TRUE(pixelIs(wireless, 248 - 37 - 2, 140, 0xffbc362e, "wireless"));
    // The divider, the battery's green bar and the recording disc's red.
    EXPECT_TRUE(pixelIs(wireless, 248, 10, 0xff000000, "wireless"));
    const auto status = rig.panel.statusLabel.getBounds();
    // The battery is placed from the status label's right edge, 48 pixels to its left. The green
    // probe lies 8 pixels into it and the disc's 16 pixels before it, so both move with the label.
    const int batteryX = status.getRight() - 18 - 8 - 22;
    EXPECT_TRUE(pixelIs(wireless, batteryX + 8, status.getCentreY(), 0xff00f89a, "wireless", 8));
    EXPECT_TRUE(pixelIs(wireless, batteryX - 8 - 8, status.getCentreY(), 0xffff3535, "wireless", 8));

    rig.input(23).wirelessPid.set(26);
    rig.show(23);
    const auto hosted = shots.take(rig.panel, "hosted usb", juce::Colour(0xff171717u));
    EXPECT_TRUE(pixelIs(hosted, 60, 140, 0xff3a3a3a, "hosted usb"));
    // The update warning covers the whole column once the device asks for it.
    rig.input(23).wirelessUpdateRequired.set(true);
    const auto warned = shots.take(rig.panel, "hosted usb update", juce::Colour(0xff171717u));
    // This is the point that was the scale's grey in the picture before, so a different colour
    // means the warning lies over the scale.
    EXPECT_FALSE(pixelIs(warned, 60, 140, 0xff3a3a3a, "hosted usb update"));

    // Bluetooth: the caption in grey alone, then with the PIN under it in white.
    auto brightest = [](const juce::Image& image) {
        juce::Colour best(0xff000000u);
        for (int x = 0; x < 248; ++x)
            for (int y = 177; y < 217; ++y)
                if (image.getPixelAt(x, y).getRed() > best.getRed())
                    best = image.getPixelAt(x, y);
        return best;
    };
    rig.show(19);
    const auto off = brightest(shots.take(rig.panel, "bluetooth off", juce::Colour(0xff171717u)));
    // Caption grey is 0x6c, or 108, so 102 to 114 passes; equal red and blue rule out a tint.
    // White text under it would lift the value far above that, which the PIN check relies on with
    // its limit of 0xe0.
    EXPECT_NEAR(off.getRed(), 0x6c, 6);
    EXPECT_EQ(off.getRed(), off.getBlue());
    rig.consoleA().btStatusCode.set("1234");
    const auto pin = brightest(shots.take(rig.panel, "bluetooth pin", juce::Colour(0xff171717u)));
    EXPECT_GT(pin.getRed(), 0xe0);
}

} // namespace sourcePanelTest
