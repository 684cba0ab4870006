// The audio setup page on the page rig, over session entries filled by hand: binding by device
// type, the views and their navigation, the floating-point notice, the input gain, the Advanced
// switch and its confirmation, the block toggles, and what the 50 ms timer writes (one set per
// record per tick at most, none while the controls match the records).
#include "support/PageRig.h"

#include "devices/usb/UsbDomains.h"
#include "session/TessivSession.h"
#include "ui/microphone/AudioSetupOverlay.h"
#include "ui/microphone/CaskoUsbSettings.h"
#include "ui/processing/ParameterRotary.h"

#include "support/Alerts.h"
#include "support/MessageLoop.h"
#include "support/PixelProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

using namespace tessiv::test;

namespace audio_setup_test {

using UID = BaseSessionInfo::UID;
using P = InputProcessingPanel;

// A click as a user makes it: delivered through the message loop.
void clickNow(juce::Button& b)
{
    // triggerClick only posts a message, so the button's handler has not run until the pump on the
    // next line delivers it. Without that pump, a check right after clickNow would still see the
    // state before the click.
    b.triggerClick();
    pumpMessages();
}

// Each test gets a fresh rig with four held entries, and an overlay that starts closed with no
// current device. Tests play the microphone by setting the entries' records and play the user
// through the controls, then compare the two sides.
class AudioSetup : public ::testing::Test
{
public:
    AudioSetup()
    {
        // Only the broadcast and studio entries are filled; the other two keep what the rig gives
        // them. Exciter, bass enhancer, noise gate and high-pass are left alone, so the compressor
        // is the one block that starts switched on here.
        for (auto* info : { &casko, &feldo })
        {
            auto& mic = info->micLevels[0];
            mic.minGainDb.set(-10.0f);
            mic.maxGainDb.set(20.0f);
            mic.gainStepDb.set(1.0f);
            mic.gainDb.set(12.0f);
            // The copy is edited and put back whole: the record changes only at set, as one block
            // with one change to signal.
            auto c = info->fx[0].compressor.get();
            // Kind 2 is the kind whose knobs the tests turn. With kind 1 the compressor panel is
            // expected to disable them.
            c.kind = 2;
            c.threshold = -25.0f;
            c.ratio = 2.0f;
            c.attack = 0.7f;
            c.release = 21.0f;
            c.gain = 3.0f;
            c.enabled = true;
            info->fx[0].compressor.set(c);
        }
        overlay.setBounds(0, 0, 1000, 700);
    }

    // Opens the page on `uid`.
    void open(UID uid)
    {
        // The device is chosen before the overlay opens, so opening already finds a device to bind
        // to. The test of the device types goes the other way round and changes the device while
        // the page is open.
        current.set(uid);
        overlay.isOpen.set(true);
    }

    AudioSetupComponent& page() { return *overlay.page; }
    DepthSparklePunchPanel& simple() { return *page().depthSparklePunchPanel; }

    // Declaration order matters: the entries are references obtained from the rig, and the overlay
    // takes both the rig's session and current. Members are destroyed in reverse, so the overlay
    // goes while everything it was given still exists.
    PageRig rig;
    SessionInfo& casko = rig.Hold(0, UID(BaseSessionInfo::Casko, 4));
    SessionInfo& feldo = rig.Hold(1, UID(BaseSessionInfo::FeldoFifthGen, 5));
    SessionInfo& streaming = rig.Hold(2, UID(BaseSessionInfo::Vocalo, 6));
    SessionInfo& quillo = rig.Hold(3, UID(BaseSessionInfo::Quillo, 7));
    Property_Base<UID> current { BaseSessionInfo::noDevice };
    AudioSetupOverlay overlay { *rig.session, current };
};

TEST_F(AudioSetup, TheOverlayVeilsTheWindowAndCentresThePageWhileOpen)
{
    EXPECT_FALSE(overlay.isVisible());
    // The page is 780 by 422, so in a window of 1000 by 700 it starts at (1000 - 780) / 2 = 110
    // and (700 - 422) / 2 = 139.
    EXPECT_EQ(page().getBounds(), juce::Rectangle<int>(110, 139, 780, 422));
    // One spare pixel of width gives 1 / 2, which has to become 0 and not 1.
    overlay.setBounds(0, 0, 781, 422);
    EXPECT_EQ(page().getX(), 0) << "odd differences truncate";
    overlay.setBounds(0, 0, 1000, 700);
    open(casko.uid);
    EXPECT_TRUE(overlay.isVisible());
    auto picture = rig.snapshot(overlay, "open", juce::Colours::white);
    // Black at alpha 0x99 (153 of 255) over white leaves about 102 in each colour channel. The
    // point 5, 5 lies outside the page, which starts at 110, 139, so the veil alone is measured.
    EXPECT_TRUE(pixelIs(picture, 5, 5, juce::Colours::white.overlaidWith(juce::Colour(0x99000000u)).getARGB(), "open", 1));
    clickNow(page().closeButton);
    EXPECT_FALSE(overlay.isOpen.get());
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_FALSE(page().isTimerRunning()) << "closing stops the timer";
}

TEST_F(AudioSetup, ItBindsBroadcastAndStudioMicrophonesAndTheSimpleViewAlsoTheStreamingConsole)
{
    // The timer column tells whether the page itself serves the device, and simpleBinds whether
    // the simple view follows it; the streaming console is the case where the two differ. The
    // order of the rows counts: the last two expect the title that the studio row left behind.
    const struct
    {
        const char* what;
        SessionInfo& device;
        bool timer;
        bool simpleBinds;
        const char* title;
    } cases[] = { { "broadcast", casko, true, true, "Casko USB" },
                  { "studio", feldo, true, true, "Feldo 5th Gen" },
                  { "streaming console", streaming, false, true, "Feldo 5th Gen" },
                  { "small interface", quillo, false, false, "Feldo 5th Gen" } };
    overlay.isOpen.set(true);
    // Raised before each use, so the rows write 11, 12, 13 and 14. A knob still showing an earlier
    // row's number therefore cannot match by accident.
    int knob = 10;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        current.set(c.device.uid);
        EXPECT_EQ(page().isTimerRunning(), c.timer);
        EXPECT_EQ(page().deviceTitle, c.title) << "another type keeps the last title";
        EXPECT_TRUE(simple().isVisible());
        EXPECT_TRUE(page().closeButton.isVisible());
        c.device.dsp.depth.set((unsigned char) ++knob);
        const double shown = simple().depthKnob.getValue();
        // The comparison is itself the result: for the small interface the knob must differ from
        // the 14 just written to its record.
        EXPECT_EQ(shown == knob, c.simpleBinds) << "the depth knob shows " << shown;
    }
}

TEST_F(AudioSetup, BlockTogglesOpenTheirPanelsWhichRingThroughTheirArrowsAndBackReturns)
{
    open(casko.uid);
    casko.dsp.advanced.set(true);
    EXPECT_TRUE(simple().compressorToggle.isVisible());
    EXPECT_FALSE(simple().depthKnob.isVisible());
    // Five toggles lead to four panels, since the exciter panel serves both LUMEXA and DUNVEX.
    const std::pair<ToggleWithHold*, P::PanelID> taps[] = { { &simple().compressorToggle, P::Compressor },
                                                             { &simple().noiseGateToggle, P::NoiseGate },
                                                             { &simple().highPassToggle, P::HighPass },
                                                             { &simple().lumexaToggle, P::Exciter },
                                                             { &simple().dunvexToggle, P::Exciter } };
    for (auto [toggle, panel] : taps)
    {
        // Going back to the simple view before each tap keeps the last row honest: both final
        // toggles open the exciter, so without this the fifth check would pass even if its tap did
        // nothing.
        simple().currentPanel.set(P::Simple);
        toggle->tapped();
        EXPECT_EQ(simple().currentPanel.get(), panel);
    }
    simple().currentPanel.set(P::Compressor);
    EXPECT_TRUE(page().compressorPanel->isVisible());
    EXPECT_TRUE(page().compressorPanel->active.get());
    EXPECT_FALSE(simple().isVisible());
    EXPECT_FALSE(page().closeButton.isVisible());
    EXPECT_TRUE(page().backButton->isVisible());
    EXPECT_EQ(page().compressorPanel->getBounds(), juce::Rectangle<int>(40, 80, 703, 316));

    // Right arrows: compressor, noise gate, high-pass, exciter, compressor; left arrows back.
    InputProcessingPanel* ring[] = { page().compressorPanel.get(), page().noiseGatePanel.get(),
                                     page().highPassPanel.get(), page().exciterPanel.get() };
    // The cast relies on the panel ids running from 0 to 3 in the ring's order. At i = 3 the
    // exciter's arrow gives (3 + 1) % 4 = 0, the compressor again.
    for (int i = 0; i < 4; ++i)
    {
        clickNow(ring[i]->navigation.rightArrow);
        EXPECT_EQ(simple().currentPanel.get(), (P::PanelID) ((i + 1) % 4));
        EXPECT_TRUE(ring[(i + 1) % 4]->isVisible());
    }
    // The loop ended on the compressor, so this step to the left has to wrap from the first panel
    // to the last.
    clickNow(page().compressorPanel->navigation.leftArrow);
    EXPECT_EQ(simple().currentPanel.get(), P::Exciter);
    // Back goes from the exciter straight to the simple view, not to the compressor that was shown
    // before it.
    clickNow(*page().backButton);
    EXPECT_EQ(simple().currentPanel.get(), P::Simple);
    EXPECT_TRUE(page().closeButton.isVisible());
}

TEST_F(AudioSetup, AStudioMicrophoneInFloatingPointModeShowsTheNoticeAndTheSimpleView)
{
    // Set before opening, so the notice has to come from binding to the device. Further down the
    // flag rises while the page is open, which is a separate path.
    feldo.feldoInfo.modelFlag1.set(true);
    open(feldo.uid);
    EXPECT_TRUE(page().floatModePanel->isVisible());
    EXPECT_EQ(simple().currentPanel.get(), P::Simple);
    simple().currentPanel.set(P::Compressor);
    feldo.feldoInfo.modelFlag1.set(false);
    EXPECT_FALSE(page().floatModePanel->isVisible());
    feldo.feldoInfo.modelFlag1.set(true);
    EXPECT_EQ(simple().currentPanel.get(), P::Simple) << "float mode forces the simple view";
    EXPECT_TRUE(page().floatModePanel->isVisible());
    // The studio microphone's flag is still set here, so the notice can only go because the device
    // changed.
    current.set(casko.uid);
    EXPECT_FALSE(page().floatModePanel->isVisible()) << "the broadcast microphone has no such mode";
}

TEST_F(AudioSetup, TheGainReadsInWholeDecibelsAndItsButtonsStayWithinTheRange)
{
    // Halves round away from zero: -0.5 gives -1 and 2.5 gives 3, where rounding halves to even
    // would give 0 and 2.
    const std::pair<float, const char*> texts[] = { { -0.5f, "-1" }, { 0.49f, "0" }, { 12.0f, "12" },
                                                    { -3.2f, "-3" }, { 2.5f, "3" } };
    for (auto [gain, text] : texts)
        EXPECT_EQ(AudioSetupComponent::InputGainPanel::gainTextOf(gain), text) << gain;

    open(casko.uid);
    auto& gain = *page().inputGainPanel;
    EXPECT_EQ(gain.getBounds(), juce::Rectangle<int>(40, 249, 344, 162));
    // The two buttons mirror each other: minus starts 68 from the left edge, and plus ends at 251
    // + 25 = 276, which is 68 short of the panel's width of 344.
    EXPECT_EQ(gain.minusButton.getBounds(), juce::Rectangle<int>(68, 45, 25, 25));
    EXPECT_EQ(gain.plusButton.getBounds(), juce::Rectangle<int>(251, 45, 25, 25));
    EXPECT_EQ(gain.gainText, "12");
    auto& mic = casko.micLevels[0];
    // With a step of 1 dB, a click from 19.5 would reach 20.5, so the result has to be held at the
    // maximum of 20 rather than refused.
    mic.gainDb.set(19.5f);
    clickNow(gain.plusButton);
    pumpMessages();
    EXPECT_EQ(mic.gainDb.get(), 20.0f) << "a click past the maximum stores the maximum";
    EXPECT_FALSE(gain.plusButton.isEnabled());
    // The same at the lower end: -9.5 less 1 is -10.5, and -10 is stored.
    mic.gainDb.set(-9.5f);
    clickNow(gain.minusButton);
    pumpMessages();
    EXPECT_EQ(mic.gainDb.get(), -10.0f);
    EXPECT_FALSE(gain.minusButton.isEnabled());
    EXPECT_EQ(gain.gainText, "-10");
    EXPECT_TRUE(gain.minusButton.repeatWhileHeld.get());

    overlay.isOpen.set(false);
    mic.gainDb.set(5.0f);
    EXPECT_EQ(gain.gainText, "-10") << "closed, the panel keeps what it showed";
}

TEST_F(AudioSetup, AdvancedTurnsOnAtOnceAndOffOnlyAfterTheConfirmation)
{
    open(casko.uid);
    auto& dsp = casko.dsp;
    clickNow(simple().advancedButton);
    EXPECT_TRUE(dsp.advanced.get());
    EXPECT_TRUE(simple().advancedButton.getToggleState());

    // This click only asks. The record keeps Advanced until the question is answered, and
    // confirmationShowing marks the time in between.
    clickNow(simple().advancedButton);
    EXPECT_TRUE(simple().confirmationShowing.get());
    juce::AlertWindow* alert = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (alert = findAlert()) != nullptr; }));
    EXPECT_EQ(alert->getName(), "Disabling Advanced");
    // The code passed here is the answer: 0 cancels and 1 continues. The modal callback runs later
    // from the message loop, hence the wait for confirmationShowing to fall before the record is
    // read.
    alert->exitModalState(0);
    ASSERT_TRUE(pumpUntil([&] { return ! simple().confirmationShowing.get(); }));
    EXPECT_TRUE(dsp.advanced.get()) << "Cancel keeps Advanced";

    clickNow(simple().advancedButton);
    // The pointer still names the first window, which has been dismissed. The lambda overwrites it
    // at each poll, so what follows uses only a window found after the second click.
    ASSERT_TRUE(pumpUntil([&] { return (alert = findAlert()) != nullptr; }));
    alert->exitModalState(1);
    ASSERT_TRUE(pumpUntil([&] { return ! simple().confirmationShowing.get(); }));
    EXPECT_FALSE(dsp.advanced.get()) << "Continue clears it";
    EXPECT_TRUE(simple().depthKnob.isVisible());
}

TEST_F(AudioSetup, ProcessingGreysTheKnobsAndTogglesButNotTheBarOrItsOwnSwitch)
{
    open(casko.uid);
    // Processing is switched on first so that the click below turns it off.
    casko.dsp.processing.set(true);
    clickNow(simple().processingToggle);
    EXPECT_FALSE(casko.dsp.processing.get());
    EXPECT_FALSE(simple().depthKnob.isEnabled());
    EXPECT_FALSE(simple().compressorToggle.isEnabled());
    // A JUCE component keeps its opacity in eight bits, so an alpha of 0.5 is stored as 128 of 255
    // and reads back as about 0.502. Comparing with 0.5 would fail at this tolerance.
    EXPECT_NEAR(simple().punchKnob.getAlpha(), 128.0f / 255.0f, 1e-6f);
    EXPECT_TRUE(simple().advancedButton.isEnabled());
    EXPECT_TRUE(simple().processingToggle.isEnabled());
}

TEST_F(AudioSetup, HoldingABlockToggleSwitchesTheBlockAndTheRingFollowsTheRecord)
{
    open(casko.uid);
    casko.dsp.advanced.set(true);
    // The fixture leaves the compressor on and the exciter untouched, so holding flips the first
    // off and the second on. The toggle's state is read after the record's because it follows the
    // record.
    simple().compressorToggle.held();
    EXPECT_FALSE(casko.fx[0].compressor.get().enabled);
    EXPECT_FALSE(simple().compressorToggle.getToggleState());
    simple().lumexaToggle.held();
    EXPECT_TRUE(casko.fx[0].exciter.get().enabled);
    EXPECT_TRUE(simple().lumexaToggle.getToggleState());
    // The high-pass has three states but holding only switches it on or off: off becomes low, and
    // high becomes off without passing through low.
    const std::pair<HighPassFiltrable, HighPassFiltrable> holds[] = { { HighPassFiltrable::off, HighPassFiltrable::low },
                                                                      { HighPassFiltrable::high, HighPassFiltrable::off } };
    for (auto [before, after] : holds)
    {
        casko.hpf[0].set(before);
        simple().highPassToggle.held();
        EXPECT_EQ(casko.hpf[0].get(), after);
    }
}

TEST_F(AudioSetup, TheTimerWritesTheShownViewOncePerRecordAndNothingWhileItMatches)
{
    open(casko.uid);
    int depthWrites = 0, compressorWrites = 0, gateWrites = 0;
    // The connections are declared after the counters they capture by reference, so they are cut
    // before the counters go out of scope.
    sigslot::scoped_connection a = casko.dsp.depth.changed.connect([&](unsigned char) { ++depthWrites; });
    sigslot::scoped_connection b = casko.fx[0].compressor.changed.connect([&](const CompressorParams&) { ++compressorWrites; });
    sigslot::scoped_connection c = casko.fx[0].noiseGate.changed.connect([&](const NoiseGateParams&) { ++gateWrites; });

    // Ticks are given by hand. Nothing in this test pumps the message loop, so the page's running
    // timer cannot add ticks of its own and the counts are exact.
    page().timerCallback();
    EXPECT_EQ(depthWrites, 0);
    simple().depthKnob.setValue(42.0, juce::sendNotificationSync);
    EXPECT_EQ(depthWrites, 0) << "knobs wait for the timer";
    // The first tick writes 42; the second finds knob and record equal and must leave the record
    // alone.
    page().timerCallback();
    page().timerCallback();
    EXPECT_EQ(depthWrites, 1);
    EXPECT_EQ(casko.dsp.depth.get(), 42);

    simple().currentPanel.set(P::Compressor);
    auto& threshold = page().compressorPanel->rotary(0);
    EXPECT_EQ(threshold.valueLabel.getText(), "-25.0dB");
    page().timerCallback();
    EXPECT_EQ(compressorWrites, 0) << "the knobs match the record";
    // setValue takes a position on the turn, not decibels: half way is -30 dB for the threshold
    // and 4.5 dB for the gain, whose top is 9 dB. Both knobs move before the tick, so the block
    // must go out in one write that carries both.
    threshold.setValue(0.5, juce::sendNotificationSync);
    page().compressorPanel->rotary(4).setValue(0.5, juce::sendNotificationSync);
    page().timerCallback();
    page().timerCallback();
    EXPECT_EQ(compressorWrites, 1);
    EXPECT_FLOAT_EQ(casko.fx[0].compressor.get().threshold, -30.0f);
    EXPECT_FLOAT_EQ(casko.fx[0].compressor.get().gain, 4.5f);
    EXPECT_EQ(gateWrites, 0);
}

TEST_F(AudioSetup, TheTimerWritesTheEntryThatHoldsTheMicrophoneNow)
{
    casko.dsp.depth.set(20);
    open(casko.uid);
    // A copy is needed, since casko refers to the live entry and its uid is overwritten next.
    const auto uid = casko.uid;
    // The microphone leaves its entry and comes back in another while the page stays on it.
    casko.uid = BaseSessionInfo::noDevice;
    // The same UID now sits in another entry while current has not changed. The write lands here
    // only if the tick finds the entry by UID; a reference kept since opening would still lead to
    // the old one.
    auto& now = rig.Hold(6, uid);
    simple().depthKnob.setValue(57.0, juce::sendNotificationSync);
    page().timerCallback();
    EXPECT_EQ(now.dsp.depth.get(), 57);
    EXPECT_EQ(casko.dsp.depth.get(), 20) << "the entry it left is not written";
}

TEST_F(AudioSetup, ACompressorOfAnotherKindIsNeitherEditedNorWritten)
{
    auto c = casko.fx[0].compressor.get();
    c.kind = 1;
    casko.fx[0].compressor.set(c);
    open(casko.uid);
    simple().currentPanel.set(P::Compressor);
    auto& panel = *page().compressorPanel;
    EXPECT_TRUE(panel.powerSwitch.on.get());
    EXPECT_FALSE(panel.rotary(0).isEnabled());
    // Setting the value in code moves even a disabled knob, so knob and record now differ. Only
    // the check of the kind keeps the ticks from writing.
    panel.rotary(0).setValue(0.9, juce::sendNotificationSync);
    int writes = 0;
    sigslot::scoped_connection counting = casko.fx[0].compressor.changed.connect([&](const CompressorParams&) { ++writes; });
    for (int i = 0; i < 3; ++i)
        page().timerCallback();
    EXPECT_EQ(writes, 0);
    c.kind = 7; // never equal to itself: a write would repeat on every tick
    casko.fx[0].compressor.set(c);
    // The set just above may itself be counted, so the count starts again before the ticks.
    writes = 0;
    for (int i = 0; i < 3; ++i)
        page().timerCallback();
    EXPECT_EQ(writes, 0);
}

// Blocks the microphone reports past the knobs (kept as it sent them): each knob shows its
// number within its range, nothing is written while no knob moves, and a turn writes the block
// as the knobs show it, within every range.
TEST_F(AudioSetup, BlocksPastTheKnobsAreShownWithinThemAndWrittenOnlyByATurn)
{
    // NaN makes every ordering comparison false, so a plain pair of minimum and maximum tests can
    // let it through. It needs its own check on the way to a knob.
    const float huge = 1.0e30f, nan = std::numeric_limits<float>::quiet_NaN();
    auto c = casko.fx[0].compressor.get();
    c.kind = 2;
    c.enabled = true;
    c.threshold = huge;
    c.ratio = -huge;
    c.attack = nan;
    c.release = 999.0f;
    c.gain = 100.0f;
    casko.fx[0].compressor.set(c);
    NoiseGateParams g;
    g.enabled = true;
    g.threshold = -huge;
    g.attack = 5000.0f;
    g.hold = nan;
    g.release = 9.0f;
    g.range = 10.0f;
    g.hysteresis = -4.0f;
    casko.fx[0].noiseGate.set(g);
    LumexaParams e;
    e.enabled = true;
    e.harmonics = 400.0f;
    e.tune = 1.0f;
    casko.fx[0].exciter.set(e);
    DunvexParams b;
    b.enabled = true;
    b.drive = -3.0f;
    b.tune = huge;
    casko.fx[0].bassEnhancer.set(b);
    open(casko.uid);
    int writes = 0;
    // The four connections share one counter, so a write to a block whose panel is not shown is
    // noticed too. The vector holds them until the test ends; a scoped connection that was dropped
    // would disconnect at once.
    std::vector<sigslot::scoped_connection> counting;
    counting.push_back(casko.fx[0].compressor.changed.connect([&](const CompressorParams&) { ++writes; }));
    counting.push_back(casko.fx[0].noiseGate.changed.connect([&](const NoiseGateParams&) { ++writes; }));
    counting.push_back(casko.fx[0].exciter.changed.connect([&](const LumexaParams&) { ++writes; }));
    counting.push_back(casko.fx[0].bassEnhancer.changed.connect([&](const DunvexParams&) { ++writes; }));

    struct Shown
    {
        P::PanelID panel;
        std::vector<const char*> texts;
    };
    // For the compressor, 1e30 stops at 0 dB, -1e30 at a ratio of 1.5, a release of 999 at 200 ms
    // and a gain of 100 at 9 dB. NaN must end as an ordinary number too: 0.10 ms for the attack,
    // 0.05 s for the gate's hold.
    const Shown shown[] = {
        { P::Compressor, { "0.0dB", "1.5:1", "0.10ms", "200.00ms", "9.0dB" } },
        { P::NoiseGate, { "-60.0dB", "1000.00ms", "0.05s", "2.00s", "0.0dB", "0%" } },
    };
    for (const auto& s : shown)
    {
        SCOPED_TRACE((int) s.panel);
        simple().currentPanel.set(s.panel);
        // The two panels are different types, so both branches are cast to their common base to
        // give the conditional a single type.
        auto& panel = s.panel == P::Compressor ? (InputProcessingPanel&) *page().compressorPanel
                                               : (InputProcessingPanel&) *page().noiseGatePanel;
        for (std::size_t i = 0; i < s.texts.size(); ++i)
            EXPECT_EQ(panel.rotary(i).valueLabel.getText(), s.texts[i]) << "knob " << i;
        // Here knob and record differ although nobody turned anything: the release shows 200 while
        // the record holds 999. A tick that compared them directly would write, so this difference
        // must not count as a turn.
        for (int i = 0; i < 3; ++i)
            page().timerCallback();
        EXPECT_EQ(writes, 0) << "nothing moved";
    }
    simple().currentPanel.set(P::Exciter);
    for (std::size_t i = 0; i < 4; ++i)
    {
        const float v = page().exciterPanel->rotary(i).value.get();
        EXPECT_TRUE(std::isfinite(v)) << "knob " << i;
    }
    // Knobs 0 and 2 belong to DUNVEX, 1 and 3 to LUMEXA. A tune of 1e30 stops at 312, a tune of 1
    // rises to 600, a drive of -3 rises to 0 and harmonics of 400 fall to 100.
    EXPECT_FLOAT_EQ(page().exciterPanel->rotary(0).value.get(), 312.0f);
    EXPECT_FLOAT_EQ(page().exciterPanel->rotary(1).value.get(), 600.0f);
    EXPECT_FLOAT_EQ(page().exciterPanel->rotary(2).value.get(), 0.0f);
    EXPECT_FLOAT_EQ(page().exciterPanel->rotary(3).value.get(), 100.0f);
    for (int i = 0; i < 3; ++i)
        page().timerCallback();
    EXPECT_EQ(writes, 0) << "nothing moved";

    // A turn of the gate's threshold writes the whole gate as its knobs show it.
    simple().currentPanel.set(P::NoiseGate);
    page().noiseGatePanel->rotary(0).setValue(0.5, juce::sendNotificationSync);
    page().timerCallback();
    EXPECT_EQ(writes, 1);
    // Only the threshold was turned, yet the whole block has to be in range: the attack of 5000
    // goes out as 1000, the range of 10 as 0, and the NaN in hold is replaced as well.
    EXPECT_TRUE(UsbDomains::noiseGate.holds(casko.fx[0].noiseGate.get()));
    EXPECT_FLOAT_EQ(casko.fx[0].noiseGate.get().threshold, -30.0f);
    EXPECT_FLOAT_EQ(casko.fx[0].noiseGate.get().attack, 1000.0f);
    EXPECT_FLOAT_EQ(casko.fx[0].noiseGate.get().range, 0.0f);
}

TEST_F(AudioSetup, TheNoiseGatesRangeKnobShowsTheRangeAsAPositiveDistance)
{
    auto g = casko.fx[0].noiseGate.get();
    g.enabled = true;
    // The record holds the range as a negative number of decibels, while the knob's value is the
    // distance, 13. The label puts the sign back.
    g.range = -13.0f;
    g.hysteresis = 0.2f;
    casko.fx[0].noiseGate.set(g);
    open(casko.uid);
    simple().currentPanel.set(P::NoiseGate);
    auto& range = page().noiseGatePanel->rotary(4);
    EXPECT_EQ(range.value.get(), 13.0f);
    EXPECT_EQ(range.valueLabel.getText(), "-13.0dB");
    // The turn is inverted, with 0 dB at 1.0. At 0.37 the distance is 40 dB, which must be written
    // back with its sign as -40.
    range.setValue(0.37, juce::sendNotificationSync);
    page().timerCallback();
    EXPECT_EQ(casko.fx[0].noiseGate.get().range, -40.0f);
    g.range = 0.0f;
    casko.fx[0].noiseGate.set(g);
    EXPECT_EQ(range.getValue(), 1.0) << "0 dB sits at the end of the inverted turn";
}

TEST_F(AudioSetup, TheHighPassPanelOffersOneFilterOnTheBroadcastMicrophoneAndTwoOnTheStudioOne)
{
    open(casko.uid);
    simple().currentPanel.set(P::HighPass);
    auto* panel = page().highPassPanel.get();
    EXPECT_EQ(panel->firstLabel.getText(), "60 Hz");
    EXPECT_FALSE(panel->secondToggle.isVisible());
    clickNow(panel->powerSwitch.button);
    EXPECT_EQ(casko.hpf[0].get(), HighPassFiltrable::low);
    clickNow(panel->powerSwitch.button);
    EXPECT_EQ(casko.hpf[0].get(), HighPassFiltrable::off);

    current.set(feldo.uid);
    // The panel is chosen again after the change of device, so the checks do not depend on whether
    // that change keeps the panel.
    simple().currentPanel.set(P::HighPass);
    EXPECT_EQ(panel->firstLabel.getText(), "75 Hz");
    EXPECT_TRUE(panel->secondToggle.isVisible());
    // Switching the power on by hand selects the low filter. Showing the device's own change must
    // not take that path, or high would be overwritten with low.
    feldo.hpf[0].set(HighPassFiltrable::high);
    EXPECT_TRUE(panel->powerSwitch.on.get()) << "the device's change shows, and is not written back";
    EXPECT_TRUE(panel->secondToggle.getToggleState());
    // Clicking the lit second filter turns the high-pass off altogether instead of falling back to
    // the first, and the power switch follows.
    clickNow(panel->secondToggle);
    EXPECT_EQ(feldo.hpf[0].get(), HighPassFiltrable::off);
    EXPECT_FALSE(panel->powerSwitch.on.get());
}

TEST_F(AudioSetup, TheExcitersPowerSwitchesLumexaThenDunvexAndItsTogglesLeaveItOnWhileEitherIs)
{
    open(casko.uid);
    simple().currentPanel.set(P::Exciter);
    auto& panel = *page().exciterPanel;
    // Names are logged instead of counted because the order of the two writes is part of what is
    // checked.
    std::vector<juce::String> writes;
    sigslot::scoped_connection a = casko.fx[0].exciter.changed.connect([&](const LumexaParams&) { writes.push_back("LUMEXA"); });
    sigslot::scoped_connection b = casko.fx[0].bassEnhancer.changed.connect([&](const DunvexParams&) { writes.push_back("DUNVEX"); });
    clickNow(panel.powerSwitch.button);
    EXPECT_EQ(writes, (std::vector<juce::String> { "LUMEXA", "DUNVEX" }));
    EXPECT_TRUE(panel.lumexaActiveButton.getToggleState());
    EXPECT_TRUE(panel.dunvexActiveButton.getToggleState());

    // The power switch shows whether either block is on. With LUMEXA off and DUNVEX on it stays
    // lit, and it goes out only with the second.
    clickNow(panel.lumexaActiveButton);
    EXPECT_FALSE(casko.fx[0].exciter.get().enabled);
    EXPECT_TRUE(casko.fx[0].bassEnhancer.get().enabled);
    EXPECT_TRUE(panel.powerSwitch.on.get()) << "DUNVEX is still on";
    clickNow(panel.dunvexActiveButton);
    EXPECT_FALSE(panel.powerSwitch.on.get());

    writes.clear();
    // Both blocks are off at this point, so the first click turns both on and the second both off:
    // four writes, in the same order each time.
    clickNow(panel.powerSwitch.button);
    clickNow(panel.powerSwitch.button);
    EXPECT_EQ(writes, (std::vector<juce::String> { "LUMEXA", "DUNVEX", "LUMEXA", "DUNVEX" }));
    EXPECT_FALSE(casko.fx[0].exciter.get().enabled);

    // The rotaries: one write per record per tick, and the third values kept.
    auto l = casko.fx[0].exciter.get();
    // This value must survive a turn of the harmonics knob, so the tick has to start from the
    // record and replace only what the knobs hold.
    l.auxValue = 200.0f;
    casko.fx[0].exciter.set(l);
    writes.clear();
    page().timerCallback();
    EXPECT_TRUE(writes.empty());
    // Position 0.3 is a harmonics value of 30. The DUNVEX knobs have not moved, so two ticks must
    // produce a single LUMEXA write.
    panel.rotary(3).setValue(0.3, juce::sendNotificationSync);
    page().timerCallback();
    page().timerCallback();
    EXPECT_EQ(writes, (std::vector<juce::String> { "LUMEXA" }));
    EXPECT_FLOAT_EQ(casko.fx[0].exciter.get().harmonics, 30.0f);
    EXPECT_FLOAT_EQ(casko.fx[0].exciter.get().auxValue, 200.0f);
}

// The power switch shows what the microphone does; showing it writes nothing back.
TEST_F(AudioSetup, ABlockSwitchedByTheMicrophoneTurnsThePowerOnWithoutSwitchingTheOtherBlock)
{
    open(casko.uid);
    simple().currentPanel.set(P::Exciter);
    auto& panel = *page().exciterPanel;
    auto l = casko.fx[0].exciter.get();
    l.enabled = true;
    casko.fx[0].exciter.set(l);
    EXPECT_TRUE(panel.powerSwitch.on.get());
    EXPECT_FALSE(casko.fx[0].bassEnhancer.get().enabled) << "the bass enhancer stays off";

    simple().currentPanel.set(P::Compressor);
    int writes = 0;
    sigslot::scoped_connection counting = casko.fx[0].compressor.changed.connect([&](const CompressorParams&) { ++writes; });
    auto c = casko.fx[0].compressor.get();
    c.enabled = false;
    // This set is itself counted, so a total of 1 means that the panel added no write when its
    // power switch followed.
    casko.fx[0].compressor.set(c);
    EXPECT_FALSE(page().compressorPanel->powerSwitch.on.get());
    EXPECT_EQ(writes, 1) << "only the microphone's own change";
}

TEST_F(AudioSetup, APanelGoneBeforeItsPostedUpdateIsNotReached)
{
    auto panel = std::make_unique<DepthSparklePunchPanel>(*rig.session);
    panel->target.set(casko.uid);
    panel->active.set(true);
    // The change is made on another thread, so the panel's handler runs away from the message
    // thread and the update of its controls has to be posted.
    std::thread worker([&] {
        auto c = casko.fx[0].compressor.get();
        c.enabled = ! c.enabled;
        casko.fx[0].compressor.set(c);
    });
    // Joining first ensures that the signal has finished before the panel is destroyed, so only
    // the posted update is left outstanding.
    worker.join();
    panel.reset();
    // The update is delivered now, with the panel already gone; the test passes if it notices that
    // and touches nothing.
    pumpMessages();
    SUCCEED();
}

TEST(CaskoUsbPage, ItsButtonOpensTheAudioSetupAndItDrawsItsName)
{
    installTextTable();
    Property_Base<bool> isOpen { false };
    CaskoUsbSettings page(isOpen, "Feldo 5th Gen", nullptr);
    page.setBounds(0, 0, 889, 500);
    EXPECT_EQ(page.button->getBounds(), juce::Rectangle<int>(22, 124, 258, 184));
    clickNow(*page.button);
    EXPECT_TRUE(isOpen.get());
    // A second click leaves the flag set: the button opens and does not toggle.
    clickNow(*page.button);
    EXPECT_TRUE(isOpen.get());
    const auto picture = render(page);
    // The button covers x from 22 to 280 and y from 124 to 308, so this point shows the page's own
    // background.
    EXPECT_TRUE(pixelIs(picture, 600, 400, 0xff212121, "casko-page"));
}

} // namespace audio_setup_test
