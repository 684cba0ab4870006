// The video console's audio outputs page: one sub-page at a time while shown; the HDMI output
// bound only while shown; the headphone types and the warning when leaving the high-sensitivity
// type; the monitor's fixed level; the multitrack modes, their bypass switches and the question
// before USB 1 is interrupted; layouts at 1000 pixels. Questions are answered through the fake
// alert service; a page that names no present console writes nothing into the default record.
#include "ui/videoconsole/CambrelOutputsPanel.h"

#include "session/Session.h"
#include "ui/kit/AlertService.h"

#include "support/Alerts.h"
#include "support/PageRig.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace {

using R = juce::Rectangle<int>;
using Phones = CambrelInfo::HeadphoneType;
using Multi = CambrelInfo::MultitrackType;
// Both consoles are held by the rig, so a target naming either of them finds a present console.
const BaseSessionInfo::UID outputsDeskA { BaseSessionInfo::Cambrel, 0x7F000041u };
const BaseSessionInfo::UID outputsDeskB { BaseSessionInfo::Cambrel, 0x7F000042u };
// This UID is never held by the rig. Setting it as the target stands for a console that is named
// but not present, which has to behave like no device at all.
const BaseSessionInfo::UID outputsAbsent { BaseSessionInfo::Cambrel, 0x7F000049u };

// The order of the members matters, because C++ builds them from top to bottom. The fake alert
// service exists before it is installed, and the target before the page that takes a reference to
// it. They are destroyed in reverse, so the page goes while everything it refers to is still
// alive.
struct OutputsRig : PageRig
{
    SessionInfo& a = Hold(0, outputsDeskA);
    SessionInfo& b = Hold(1, outputsDeskB);
    std::shared_ptr<FakeAlertService> alerts = std::make_shared<FakeAlertService>();
    ScopedAlertService alertsInstalled { alerts };
    // It starts at no device, so a new page is bound to no console until a test sets a target. The
    // tests use this to check clicks in the unbound state first.
    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };
    CambrelOutputsPanel page { *session, target };

    OutputsRig() { page.setSize(1000, 560); }
    CambrelInfo::MixerSettingsInfo& mixerA() { return a.cambrelInfo.cambrel.mixerSettings; }
    CambrelInfo::MixerSettingsInfo& mixerB() { return b.cambrelInfo.cambrel.mixerSettings; }
    CambrelInfo& consoleA() { return a.cambrelInfo.cambrel; }
    // This is the record a lookup for no device ends in. Tests read it after a click without a
    // console, because a careless write would land here and not in either desk.
    CambrelInfo::MixerSettingsInfo& defaults() { return findCambrelInfo(session->devices, BaseSessionInfo::noDevice).mixerSettings; }
    CambrelOutputsPanel::HeadphonesPanel& phones() { return *page.headphones; }
    CambrelOutputsPanel::MultitrackPanel& multi() { return *page.multitrack; }
    CambrelOutputsPanel::HDMIOutputPanel& hdmi() { return *page.hdmiOutput; }
};

} // namespace

// The console's HDMI value is changed while the output is bound and while it is not. A button that
// follows the change shows the binding is there, and one that keeps its old state shows it is
// gone.
TEST(CambrelOutputsPanel, ShowsOneSubPageWhileShownAndBindsTheHdmiOutputOnlyThen)
{
    OutputsRig rig;
    auto& p = rig.page;
    // JUCE's isVisible() reads only a component's own flag, not that of its parents. That is why
    // the headphones count as visible below while the whole page is still hidden.
    const auto visible = [&p] {
        return std::vector<bool> { p.headphones->isVisible(), p.monitor->isVisible(), p.multitrack->isVisible(),
                                   p.hdmiOutput->isVisible() };
    };
    // A new page: hidden, the headphones chosen inside it, the HDMI output unbound.
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(visible(), (std::vector<bool> { true, false, false, false }));
    EXPECT_FALSE(p.hdmiOutput->shown.get());
    for (auto* sub : { (juce::Component*) p.headphones.get(), (juce::Component*) p.hdmiOutput.get() })
        EXPECT_EQ(sub->getBounds(), R(0, 0, 1000, 560));

    rig.target.set(outputsDeskA);
    // The value is set before anything is bound, so the lit "Off" button further down can only
    // come from reading the current value at binding time, not from a change signal.
    rig.mixerA().hdmiOutEnabled.set(false);
    p.mode.set(CambrelOutputsPanel::Mode::HdmiOutput);
    EXPECT_FALSE(rig.hdmi().shown.get()) << "the page is hidden";
    p.shown.set(true);
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(visible(), (std::vector<bool> { false, false, false, true }));
    EXPECT_TRUE(rig.hdmi().offButton.getToggleState()) << "bound at once, the device unchanged";
    rig.mixerA().hdmiOutEnabled.set(true);
    EXPECT_TRUE(rig.hdmi().liveMixButton.getToggleState());
    EXPECT_FALSE(rig.hdmi().offButton.getToggleState());

    // Another sub-page unbinds it; coming back binds it again and shows the console's value.
    p.mode.set(CambrelOutputsPanel::Mode::Monitor);
    EXPECT_EQ(visible(), (std::vector<bool> { false, true, false, false }));
    rig.mixerA().hdmiOutEnabled.set(false);
    // The console now says off, but "LIVE MIX" stays lit: an unbound sub-page keeps the last state
    // it showed. Going back to the HDMI mode has to read the property afresh.
    EXPECT_TRUE(rig.hdmi().liveMixButton.getToggleState()) << "unbound";
    p.mode.set(CambrelOutputsPanel::Mode::HdmiOutput);
    EXPECT_TRUE(rig.hdmi().offButton.getToggleState());

    // Hiding the tab hides the page and unbinds it; the mode stays.
    p.shown.set(false);
    EXPECT_FALSE(p.isVisible());
    EXPECT_FALSE(rig.hdmi().shown.get());
    // This changes the console while the page is hidden. "Off" must stay lit until the page is
    // shown again, when binding picks up the new value.
    rig.mixerA().hdmiOutEnabled.set(true);
    EXPECT_TRUE(rig.hdmi().offButton.getToggleState());
    p.shown.set(true);
    EXPECT_TRUE(rig.hdmi().liveMixButton.getToggleState());
    EXPECT_EQ(p.mode.get(), CambrelOutputsPanel::Mode::HdmiOutput);
}

TEST(CambrelOutputsPanel, HdmiOutputButtonsWriteTheBoundConsoleOnly)
{
    OutputsRig rig;
    auto& h = rig.hdmi();
    // The two buttons sit symmetrically in the 1000 pixels: 239 to 493 and 507 to 761, with 14
    // between them and 239 left over on the right.
    EXPECT_EQ(h.offButton.getBounds(), R(239, 160, 254, 51));
    EXPECT_EQ(h.liveMixButton.getBounds(), R(507, 160, 254, 51));
    EXPECT_EQ(h.title.getBounds(), R(21, 63, 958, 26));

    rig.page.mode.set(CambrelOutputsPanel::Mode::HdmiOutput);
    rig.page.shown.set(true);
    // No console yet: nothing is written anywhere.
    h.offButton.triggerClick();
    // JUCE's triggerClick() only posts the click as a message. Without delivering it the handler
    // would not have run yet, and a check that nothing was written would pass without testing
    // anything.
    deliverPosted();
    EXPECT_TRUE(rig.defaults().hdmiOutEnabled.get());
    rig.target.set(outputsDeskA);
    int changes = 0;
    // The connection is declared after the counter and the rig, so it is cut before either of them
    // is destroyed. It counts change signals: the first "Off" click gives one, the second must
    // give none.
    sigslot::scoped_connection counting = rig.mixerA().hdmiOutEnabled.changed.connect([&](bool) { ++changes; });
    h.offButton.triggerClick();
    deliverPosted();
    EXPECT_FALSE(rig.mixerA().hdmiOutEnabled.get());
    EXPECT_TRUE(h.offButton.getToggleState());
    h.offButton.triggerClick();
    deliverPosted();
    EXPECT_EQ(changes, 1) << "the chosen value again sends nothing";
    h.liveMixButton.triggerClick();
    deliverPosted();
    EXPECT_TRUE(rig.mixerA().hdmiOutEnabled.get());
    // The second console was never the target, so it keeps the value it started with through all
    // the clicks.
    EXPECT_TRUE(rig.mixerB().hdmiOutEnabled.get());
}

// Each case runs on a fresh rig for both answers, so the list of asked questions starts empty.
// Where no question is expected the answer is not used and the second round only repeats the
// first.
TEST(CambrelOutputsPanel, HeadphoneTypesAndTheWarningWhenLeavingHighSensitivity)
{
    struct Case
    {
        int row; // 0 or 1
        Phones before;
        int column; // the type clicked
        bool asks;
    };
    // The column is also the enum value: 0 is studio, 1 high sensitivity, 2 low sensitivity. Only
    // a move from 1 to 0 or 2 asks. Clicking the high-sensitivity type again, or moving to it from
    // another type, goes through without a question.
    const Case cases[] = {
        { 0, Phones::highSensitivity, 0, true },  { 0, Phones::highSensitivity, 2, true },
        { 0, Phones::studioHeadphones, 2, false }, { 0, Phones::lowSensitivity, 0, false },
        { 0, Phones::studioHeadphones, 1, false }, { 0, Phones::lowSensitivity, 1, false },
        { 0, Phones::highSensitivity, 1, false },  { 1, Phones::highSensitivity, 0, true },
        { 1, Phones::lowSensitivity, 0, false },
    };
    for (const auto& c : cases)
    {
        for (int answer : { 0, 1 })
        {
            OutputsRig rig;
            auto& mine = c.row == 0 ? rig.mixerA().phones1Type : rig.mixerA().phones2Type;
            auto& other = c.row == 0 ? rig.mixerA().phones2Type : rig.mixerA().phones1Type;
            mine.set(c.before);
            // The other row is set to low sensitivity, column 2, so the checks at the end can tell
            // an untouched row from one that was written or redrawn by mistake.
            other.set(Phones::lowSensitivity);
            rig.target.set(outputsDeskA);
            const auto trace = juce::String(c.row) + ": " + juce::String((int) c.before) + " -> "
                               + juce::String(c.column) + " answer " + juce::String(answer);
            // The six buttons lie in one array, row by row. Row 1 with column 0 gives 1 * 3 + 0 =
            // 3, the first button of the second output.
            rig.phones().buttons[(size_t) (c.row * 3 + c.column)]->triggerClick();
    deliverPosted();
            pumpMessages(10);
            // This has to be an ASSERT: it leaves the test when no question came, before the code
            // below dereferences the last one.
            ASSERT_EQ(rig.alerts->asked.size(), c.asks ? 1u : 0u) << trace;
            if (c.asks)
            {
                const auto& q = *rig.alerts->last();
                EXPECT_EQ(q.message, "This will increase the headphone output. Please turn down your headphones first.");
                EXPECT_EQ(q.buttons, juce::StringArray({ "Cancel", "Continue" }));
                EXPECT_EQ(q.owner.getComponent(), &rig.phones());
                // While the question is open the property still holds the old type. The write
                // happens only when the answer arrives.
                EXPECT_EQ(mine.get(), c.before) << trace;
                rig.alerts->answer(answer);
                // Answers are indexes into the button list, so 0 is "Cancel" and 1 is "Continue".
                // For high sensitivity to column 2, answer 1 leaves low sensitivity in the
                // property and answer 0 leaves high sensitivity.
                EXPECT_EQ(mine.get(), answer == 1 ? Phones(c.column) : c.before) << trace;
            }
            else
            {
                EXPECT_EQ(mine.get(), Phones(c.column)) << trace;
            }
            EXPECT_EQ(other.get(), Phones::lowSensitivity) << "the other output is untouched; " << trace;
            // The row's buttons follow the property, the other row stays.
            for (int k = 0; k < 3; ++k)
            {
                // This also covers a cancelled question: the property is still high sensitivity,
                // so button 1 of the row must be lit and not the one that was clicked.
                EXPECT_EQ(rig.phones().buttons[(size_t) (c.row * 3 + k)]->getToggleState(), (int) mine.get() == k) << trace;
                EXPECT_EQ(rig.phones().buttons[(size_t) ((1 - c.row) * 3 + k)]->getToggleState(), k == 2) << trace;
            }
        }
    }
}

TEST(CambrelOutputsPanel, HeadphonesFollowTheCurrentDeviceAndWriteNothingUnbound)
{
    OutputsRig rig;
    auto& p = rig.phones();
    EXPECT_EQ(p.buttons[0]->getBounds(), R(157, 84, 130, 88));
    // Index 5 is row 1, column 2. From the first button that is two steps of 154 to the right (157
    // to 465) and one step of 107 down (84 to 191).
    EXPECT_EQ(p.buttons[5]->getBounds(), R(465, 191, 130, 88));
    for (auto& button : p.buttons)
        EXPECT_FALSE(button->getToggleState()) << "all off until bound";

    // Unbound: nothing changes in the default record.
    p.buttons[2]->triggerClick();
    deliverPosted();
    EXPECT_EQ(rig.defaults().phones1Type.get(), Phones::studioHeadphones);

    // The second output of this desk starts at high sensitivity, which lights button 1 * 3 + 1 = 4
    // and makes the next click in that row ask.
    rig.mixerB().phones2Type.set(Phones::highSensitivity);
    rig.target.set(outputsDeskB);
    EXPECT_TRUE(p.buttons[4]->getToggleState());
    // A question answered after the device changed writes the console it was asked for.
    p.buttons[3]->triggerClick();
    deliverPosted();
    // The target moves while the question is still open. The answer must therefore use the console
    // remembered when it was asked, not the one the page follows now.
    rig.target.set(outputsDeskA);
    rig.alerts->answer(1);
    EXPECT_EQ(rig.mixerB().phones2Type.get(), Phones::studioHeadphones);
    EXPECT_EQ(rig.mixerA().phones2Type.get(), Phones::studioHeadphones);
    // The first console's changes no longer reach the page.
    rig.mixerB().phones1Type.set(Phones::lowSensitivity);
    EXPECT_TRUE(p.buttons[0]->getToggleState());
    // No device and a UID without a present console are treated alike. Button 1 would write high
    // sensitivity, so an unchanged studio type in both records shows that the click had no effect.
    for (auto uid : { BaseSessionInfo::noDevice, outputsAbsent })
    {
        rig.target.set(uid);
        p.buttons[1]->triggerClick();
    deliverPosted();
        EXPECT_EQ(rig.defaults().phones1Type.get(), Phones::studioHeadphones);
        EXPECT_EQ(rig.mixerA().phones1Type.get(), Phones::studioHeadphones);
    }
}

TEST(CambrelOutputsPanel, TheMonitorSwitchShowsAndFlipsTheFixedLevel)
{
    OutputsRig rig;
    auto& m = *rig.page.monitor;
    rig.page.setSize(700, 560);
    // At a width of 700 the switch is centred with the half pixel dropped: (700 - 61) / 2 = 319.
    // The description follows the same rule: (700 - 527) / 2 = 86.
    EXPECT_EQ(m.fixedLevelSwitch.getBounds(), R(319, 62, 61, 61));
    EXPECT_EQ(m.title.getBounds(), R(0, 138, 700, 29));
    EXPECT_EQ(m.description.getBounds(), R(86, 173, 527, 45));

    m.fixedLevelSwitch.triggerClick();
    deliverPosted();
    EXPECT_FALSE(rig.defaults().fixedLevel.get()) << "unbound";
    // The click alone does not turn the switch on. Its state comes from the property, and without
    // a console there is none to change.
    EXPECT_FALSE(m.fixedLevelSwitch.getToggleState());

    rig.mixerA().fixedLevel.set(true);
    rig.target.set(outputsDeskA);
    EXPECT_TRUE(m.fixedLevelSwitch.getToggleState());
    m.fixedLevelSwitch.triggerClick();
    deliverPosted();
    EXPECT_FALSE(rig.mixerA().fixedLevel.get());
    EXPECT_FALSE(m.fixedLevelSwitch.getToggleState());
    rig.mixerA().fixedLevel.set(true);
    EXPECT_TRUE(m.fixedLevelSwitch.getToggleState());
}

// The same click sequence runs for both tabs: choose the tab, then the mode. The tab decides which
// of the two properties is written and whether a question may come at all.
TEST(CambrelOutputsPanel, MultitrackModesAskOnlyBeforeInterruptingUsb)
{
    struct Case
    {
        int tab; // 0 recording, 1 USB
        Multi before;
        const char* button;
        Multi chosen;
        bool asks;
    };
    // On the USB tab a question comes when the mode before or the mode chosen is off, even for
    // "Off" clicked while already off. Switching between pre-fader and post-fader does not ask,
    // and the recording tab does not ask in any of its rows.
    const Case cases[] = {
        { 1, Multi::preFader, "Post-fader", Multi::postFader, false },
        { 1, Multi::postFader, "Pre-fader", Multi::preFader, false },
        { 1, Multi::off, "Pre-fader", Multi::preFader, true },
        { 1, Multi::off, "Post-fader", Multi::postFader, true },
        { 1, Multi::postFader, "Off", Multi::off, true },
        { 1, Multi::off, "Off", Multi::off, true },
        { 0, Multi::off, "Post-fader", Multi::postFader, false },
        { 0, Multi::postFader, "Off", Multi::off, false },
        { 0, Multi::preFader, "Off", Multi::off, false },
    };
    for (const auto& c : cases)
    {
        for (int answer : { 0, 1 })
        {
            OutputsRig rig;
            auto& mt = rig.multi();
            auto& mine = c.tab == 0 ? rig.mixerA().recMulti : rig.mixerA().usbMulti;
            auto& other = c.tab == 0 ? rig.mixerA().usbMulti : rig.mixerA().recMulti;
            mine.set(c.before);
            // The property of the other tab runs pre-fader throughout. In the recording rows USB
            // is thus in use, and turning recording off must still bring no question about it.
            other.set(Multi::preFader);
            rig.target.set(outputsDeskA);
            (c.tab == 0 ? mt.recordingButton : mt.usbButton).triggerClick();
    deliverPosted();
            juce::TextButton* button = juce::String(c.button) == "Off"       ? &mt.offButton
                                       : juce::String(c.button) == "Pre-fader" ? &mt.preFaderButton
                                                                               : &mt.postFaderButton;
            button->triggerClick();
    deliverPosted();
            pumpMessages(10);
            const auto trace = juce::String(c.tab) + ": " + juce::String((int) c.before) + " " + c.button + " answer "
                               + juce::String(answer);
            ASSERT_EQ(rig.alerts->asked.size(), c.asks ? 1u : 0u) << trace;
            if (c.asks)
            {
                EXPECT_EQ(rig.alerts->last()->message, "USB 1 will be interrupted.");
                EXPECT_EQ(rig.alerts->last()->buttons, juce::StringArray({ "Cancel", "Continue" }));
                EXPECT_EQ(mine.get(), c.before) << trace;
                rig.alerts->answer(answer);
                EXPECT_EQ(mine.get(), answer == 1 ? c.chosen : c.before) << trace;
            }
            else
            {
                EXPECT_EQ(mine.get(), c.chosen) << trace;
            }
            EXPECT_EQ(other.get(), Multi::preFader) << trace;
            // The lit button is checked against the property rather than the click, so after
            // "Cancel" the mode from before has to be the one shown.
            EXPECT_EQ(mt.offButton.getToggleState(), mine.get() == Multi::off) << trace;
            EXPECT_EQ(mt.preFaderButton.getToggleState(), mine.get() == Multi::preFader) << trace;
            EXPECT_EQ(mt.postFaderButton.getToggleState(), mine.get() == Multi::postFader) << trace;
            if (! c.asks || answer == 1)
                break; // a change without question does not depend on the answer
        }
    }
}

TEST(CambrelOutputsPanel, MultitrackBypassSwitchesTabsAndLocks)
{
    OutputsRig rig;
    auto& mt = rig.multi();
    EXPECT_EQ(mt.recordingButton.getBounds(), R(26, 64, 292, 51));
    EXPECT_EQ(mt.usbButton.getBounds(), R(682, 64, 292, 51));
    // The three mode buttons are 170 wide with gaps of 9: 236 to 406, 415 to 585 and 594 to 764,
    // which leaves the same 236 free on the right.
    EXPECT_EQ(mt.offButton.getBounds(), R(236, 158, 170, 51));
    EXPECT_EQ(mt.preFaderButton.getBounds(), R(415, 158, 170, 51));
    EXPECT_EQ(mt.postFaderButton.getBounds(), R(594, 158, 170, 51));
    EXPECT_EQ(mt.recBypassSwitch.getBounds(), R(218, 329, 26, 26));
    EXPECT_EQ(mt.bypassLabel.getBounds(), R(254, 329, 157, 26));
    EXPECT_TRUE(mt.recordingButton.getToggleState());
    EXPECT_EQ(mt.shownMode, 0);

    auto& mixer = rig.mixerA();
    mixer.recMulti.set(Multi::preFader);
    mixer.usbMulti.set(Multi::off);
    // The two bypass values are made to differ, USB on and recording off, so a switch showing the
    // wrong property would be noticed below.
    mixer.usbBypassProc.set(true);
    rig.target.set(outputsDeskA);
    struct Case
    {
        int tab;
        Multi rec, usb;
        bool recSwitch, usbSwitch, label;
    };
    // A bypass switch shows only when its own tab is current and that tab's mode is pre-fader, and
    // the label shows along with it. In the second row recording is pre-fader but the USB tab is
    // current and off, so all three are hidden.
    const Case cases[] = {
        { 0, Multi::preFader, Multi::off, true, false, true },       { 1, Multi::preFader, Multi::off, false, false, false },
        { 1, Multi::preFader, Multi::preFader, false, true, true },  { 0, Multi::off, Multi::preFader, false, false, false },
        { 0, Multi::postFader, Multi::preFader, false, false, false },
    };
    for (const auto& c : cases)
    {
        mixer.recMulti.set(c.rec);
        mixer.usbMulti.set(c.usb);
        (c.tab == 0 ? mt.recordingButton : mt.usbButton).triggerClick();
    deliverPosted();
        EXPECT_EQ(mt.recBypassSwitch.isVisible(), c.recSwitch) << c.tab << " " << (int) c.rec << " " << (int) c.usb;
        EXPECT_EQ(mt.usbBypassSwitch.isVisible(), c.usbSwitch) << c.tab << " " << (int) c.rec << " " << (int) c.usb;
        EXPECT_EQ(mt.bypassLabel.isVisible(), c.label) << c.tab << " " << (int) c.rec << " " << (int) c.usb;
        EXPECT_EQ(mt.usbButton.getToggleState(), c.tab == 1);
    }

    // The switches follow their properties; a click flips the one of the current tab.
    mixer.recMulti.set(Multi::preFader);
    mt.recordingButton.triggerClick();
    deliverPosted();
    EXPECT_FALSE(mt.recBypassSwitch.getToggleState());
    EXPECT_TRUE(mt.usbBypassSwitch.getToggleState());
    mt.recBypassSwitch.triggerClick();
    deliverPosted();
    EXPECT_TRUE(mixer.recBypassProc.get());
    EXPECT_TRUE(mt.recBypassSwitch.getToggleState());
    // A press on the label flips it too.
    const auto now = juce::Time::getCurrentTime();
    // The label is no button with a click to trigger, so the panel's mouseDown() is called
    // directly with an event naming the label as the component pressed. No JUCE dispatch runs in
    // between, so the panel itself must ignore a press while locked.
    const auto pressOnLabel = [&] {
        mt.mouseDown(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), { 3.0f, 3.0f },
                                      juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &mt.bypassLabel,
                                      &mt.bypassLabel, now, { 3.0f, 3.0f }, now, 1, false));
    };
    pressOnLabel();
    EXPECT_FALSE(mixer.recBypassProc.get());

    // Recording or live locks the mode buttons, the switches and the label; the tabs stay.
    for (auto* flag : { &rig.consoleA().record, &rig.consoleA().live })
    {
        // The flags are raised one at a time and lowered at the end of each round, which shows
        // that either one alone is enough to lock the controls.
        flag->set(true);
        for (juce::Component* c : { (juce::Component*) &mt.offButton, (juce::Component*) &mt.preFaderButton,
                                    (juce::Component*) &mt.postFaderButton, (juce::Component*) &mt.recBypassSwitch,
                                    (juce::Component*) &mt.usbBypassSwitch, (juce::Component*) &mt.bypassLabel })
            EXPECT_FALSE(c->isEnabled());
        // JUCE keeps a component's alpha in 8 bits, so 0.5 comes back as about 0.498 or 0.502. The
        // tolerance allows for that.
        EXPECT_NEAR(mt.recBypassSwitch.getAlpha(), 0.5f, 0.01f);
        EXPECT_TRUE(mt.usbButton.isEnabled());
        pressOnLabel();
        EXPECT_FALSE(mixer.recBypassProc.get()) << "a locked label does nothing";
        flag->set(false);
    }
    EXPECT_TRUE(mt.offButton.isEnabled());
    EXPECT_NEAR(mt.recBypassSwitch.getAlpha(), 1.0f, 0.01f);

    // Unbound: the controls stay and nothing is written.
    rig.target.set(BaseSessionInfo::noDevice);
    mt.postFaderButton.triggerClick();
    deliverPosted();
    mt.recBypassSwitch.triggerClick();
    deliverPosted();
    EXPECT_EQ(rig.defaults().recMulti.get(), Multi::off);
    EXPECT_FALSE(rig.defaults().recBypassProc.get());
    // The console that was bound before must keep its mode too: "Post-fader" was clicked after the
    // target had gone.
    EXPECT_EQ(mixer.recMulti.get(), Multi::preFader);
}

TEST(CambrelOutputsPanel, SnapshotsShowTheChosenAndDisabledButtons)
{
    OutputsRig rig;
    auto& mixer = rig.mixerA();
    // The recording tab is the one shown on a new page, so setting this property lights
    // "Post-fader" without a click on a tab.
    mixer.recMulti.set(Multi::postFader);
    mixer.hdmiOutEnabled.set(true);
    rig.target.set(outputsDeskA);
    rig.page.shown.set(true);

    // HDMI output: "LIVE MIX" chosen (its gradient from 07a6ff), "Off" black, in the tray.
    rig.page.mode.set(CambrelOutputsPanel::Mode::HdmiOutput);
    auto shot = rig.snapshot(rig.page, "outputs-hdmi");
    // The sample lies 20 pixels in and 3 down from the button's corner, near the start of the
    // gradient. The colour has already moved a little there, hence the wider tolerance of 12.
    EXPECT_TRUE(pixelIs(shot, 507 + 20, 160 + 3, 0xff07a6ff, "outputs-hdmi", 12));
    EXPECT_TRUE(pixelIs(shot, 239 + 20, 160 + 3, 0xff000000, "outputs-hdmi", 2));
    // The tray begins 23 pixels left of the "Off" button and 21 above it, at 216, 139. One pixel
    // in from its left edge is still rim.
    EXPECT_TRUE(pixelIs(shot, 216 + 1, 139 + 46, 0xff414141, "outputs-hdmi", 2)) << "the tray's rim";

    // Multitrack: "Post-fader" chosen in red, "Off" black; while recording the buttons dim.
    rig.page.mode.set(CambrelOutputsPanel::Mode::Multitrack);
    shot = rig.snapshot(rig.page, "outputs-multitrack");
    EXPECT_TRUE(pixelIs(shot, 594 + 20, 158 + 25, 0xffff2c2c, "outputs-multitrack", 3));
    EXPECT_TRUE(pixelIs(shot, 236 + 20, 158 + 25, 0xff000000, "outputs-multitrack", 2));
    EXPECT_TRUE(pixelIs(shot, 485, 396, 0xfff4c10d, "outputs-multitrack", 3)) << "the warning sign";
    rig.consoleA().record.set(true);
    shot = rig.snapshot(rig.page, "outputs-multitrack-recording");
    const auto dimmed = shot.getPixelAt(594 + 20, 158 + 25);
    // The undimmed button has full red, 0xff or 1.0, at this same point. A value below 0.9 shows
    // that it was drawn dimmed, without fixing the exact blend.
    EXPECT_LT(dimmed.getFloatRed(), 0.9f) << dimmed.toDisplayString(true);

    // Headphones: the chosen type white, the others black in a grey rim.
    mixer.phones1Type.set(Phones::lowSensitivity);
    rig.page.mode.set(CambrelOutputsPanel::Mode::Headphones);
    shot = rig.snapshot(rig.page, "outputs-headphones");
    // This is the third column, low sensitivity, sampled 6 pixels inside its corner to be past the
    // rim.
    EXPECT_TRUE(pixelIs(shot, 465 + 6, 84 + 6, 0xffffffff, "outputs-headphones"));
    EXPECT_TRUE(pixelIs(shot, 157 + 6, 84 + 6, 0xff000000, "outputs-headphones"));
    EXPECT_TRUE(pixelIs(shot, 157 + 1, 84 + 44, 0xff414141, "outputs-headphones"));
}

TEST(CambrelOutputsPanel, TheUsbQuestionIsARealAlertInThePagesLookAnsweredByKey)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    OutputsRig rig;
    // This must come after the rig is built, because the rig installs the fake service in its own
    // construction.
    installAlertService(nullptr); // JUCE's own alert window
    auto& mt = rig.multi();
    auto& usb = rig.mixerA().usbMulti;
    rig.target.set(outputsDeskA);
    mt.usbButton.triggerClick();
    deliverPosted();

    // Escape has to come first. It leaves USB off, so the second round starts from the same state
    // and asks again; Return changes the mode to pre-fader, and the check for off inside the loop
    // would then fail.
    for (const auto& [key, want] : { std::pair { juce::KeyPress::escapeKey, Multi::off },
                                     std::pair { juce::KeyPress::returnKey, Multi::preFader } })
    {
        mt.preFaderButton.triggerClick();
        deliverPosted();
        juce::AlertWindow* alert = nullptr;
        // The search both waits for the window and stores the pointer. The ASSERT ends the test if
        // no alert appears in time, so the pointer is not null below.
        ASSERT_TRUE(pumpUntil([&] { return (alert = findAlert()) != nullptr; }));
        EXPECT_EQ(&alert->getLookAndFeel(), &mt.alertLook) << "built and drawn in the page's look";
        juce::StringArray texts;
        for (auto* child : alert->getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*>(child))
            {
                texts.add(b->getButtonText());
                EXPECT_EQ(b->getWidth(), 172) << b->getButtonText();
                EXPECT_EQ(b->getHeight(), 42) << b->getButtonText();
            }
        EXPECT_EQ(texts, juce::StringArray({ "Cancel", "Continue" }));
        // With the real window open the mode is still unchanged, just as with the fake service:
        // only the answer may write it.
        EXPECT_EQ(usb.get(), Multi::off);
        // As the key reaches the focused alert.
        EXPECT_TRUE(static_cast<juce::Component&>(*alert).keyPressed(juce::KeyPress(key)));
        // The window must be gone before the next round, or the search there could find this old
        // alert instead of the new one.
        ASSERT_TRUE(pumpUntil([&] { return findAlert() == nullptr; }));
        EXPECT_EQ(usb.get(), want) << (key == juce::KeyPress::escapeKey ? "Escape" : "Return");
    }
}
