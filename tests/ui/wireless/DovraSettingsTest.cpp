// The entry wireless page on session entries filled by hand: the rows a receiver and a
// transmitter show, the Trimora, microphone and LEDs clicks, the two transmitter panels with
// their groups by product and the microphone-gain stepper, and the help icon.
#include "support/PageRig.h"
#include "CaptionFonts.h"

#include "platform/UrlLauncher.h"
#include "session/TessivSession.h"
#include "ui/wireless/DovraSettings.h"

#include "ui/kit/Fonts.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using namespace tessiv::test;
using UID = BaseSessionInfo::UID;
using Trimora = WirelessDevice::TrimoraMode;

namespace {

// Fixture that wires the page to hand-filled records. The page holds no window: the tests change a
// record or press a button, then read the widgets back.
class EntryPage : public ::testing::Test
{
public:
    EntryPage()
    {
        page.setBounds(0, 0, 889, 230);
        // Two transmitters through the receiver: a professional one (86) and a second-generation one.
        tx1.transmitterProductId.set(86);
        // Of the products the group test lists, 86 shows the Trimora and gain controls and 30
        // shows only the pad, so the two panels start out with different groups.
        tx2.transmitterProductId.set(30);
    }

    DovraSettings::TxThruSettings& panel(int i) { return *page.txThruPanels[(size_t) i]; }

    PageRig rig;
    sigslot::signal_st<> diagnostics;
    Property_Base<UID> current { BaseSessionInfo::noDevice };
    Property_Base<bool> hidden { false };
    // The number 40 ties the receiver to its transmitters: txThruOf(40, 0) and txThruOf(40, 1)
    // below must carry the same number, or the panels would not find their records.
    const UID rxUid { BaseSessionInfo::DovraRx, 40 };
    const UID txUid { BaseSessionInfo::DovraTx, 41 };
    SessionInfo& rx = rig.Hold(0, rxUid);
    SessionInfo& tx = rig.Hold(1, txUid);
    SessionInfo& tx1 = rig.Hold(2, BaseSessionInfo::txThruOf(40, 0));
    SessionInfo& tx2 = rig.Hold(3, BaseSessionInfo::txThruOf(40, 1));
    // Must stay the last member: it is built from the session, the signal and the two properties
    // above, and as the last one it is also destroyed first, while they still exist.
    DovraSettings page { *rig.session, diagnostics, current, hidden };
};

} // namespace

TEST_F(EntryPage, ReceiverAndTransmitterShowTheirRows)
{
    struct Case
    {
        UID uid;
        bool receiverRows;
    };
    // The receiver comes a second time so that rows hidden for the transmitter are also shown to
    // come back, and moved buttons to return to their places.
    for (const auto c : { Case { rxUid, true }, Case { txUid, false }, Case { rxUid, true } })
    {
        page.target.set(c.uid);
        EXPECT_EQ(page.getHeight(), 230);
        // The casts give the braced list a single element type, which the range loop needs.
        // isVisible reads the component's own flag, so it works although the page is not on the
        // desktop.
        for (juce::Component* receiverOnly :
             { (juce::Component*) &page.micButton, (juce::Component*) &page.channelModeButton,
               (juce::Component*) &page.coarseGainButton, (juce::Component*) page.receiverBadge.get(),
               (juce::Component*) page.outputIcon.get(), (juce::Component*) &panel(0), (juce::Component*) &panel(1) })
            EXPECT_EQ(receiverOnly->isVisible(), c.receiverRows) << c.uid.type;
        EXPECT_EQ(page.transmitterBadge->isVisible(), ! c.receiverRows);
        EXPECT_TRUE(page.trimoraButton.isVisible());
        EXPECT_TRUE(page.ledsButton.isVisible());
        EXPECT_EQ(page.trimoraButton.getBounds(), c.receiverRows ? juce::Rectangle<int>(116, 45, 56, 56)
                                                                 : juce::Rectangle<int>(377, 45, 56, 56));
        EXPECT_EQ(page.ledsButton.getX(), c.receiverRows ? 344 : 453);
        // The icon does not keep a fixed distance from its button: it sits 51 to the right of it
        // for a receiver (116 to 167) and 50 for a transmitter (377 to 427).
        EXPECT_EQ(page.trimoraHelpIcon->getPosition(), c.receiverRows ? juce::Point<int>(167, 109) : juce::Point<int>(427, 109));
    }
    EXPECT_EQ(page.micCaption.getText(), "Dovra Mic");
    EXPECT_EQ(panel(0).getBounds(), juce::Rectangle<int>(466, 11, 152, 126));
    EXPECT_EQ(panel(1).getX(), 674);
}

TEST_F(EntryPage, ClicksWriteTheRecordAndTheButtonsFollowIt)
{
    page.target.set(rxUid);
    struct Case
    {
        int from, to;
    };
    // The click cycles 0, 1, 2 and back to 0. A mode outside that cycle, here 7, is left as it is,
    // and the check after the loop relies on this case being the last.
    for (const auto c : { Case { 0, 1 }, Case { 1, 2 }, Case { 2, 0 }, Case { 7, 7 } })
    {
        rx.trimoraMode.set(Trimora(c.from));
        page.trimoraButton.triggerClick();
        // triggerClick only posts a message, so the click takes effect when the queue is pumped;
        // without this the record would be read before the click.
        pumpMessages();
        EXPECT_EQ((int) rx.trimoraMode.get(), c.to) << c.from;
    }
    EXPECT_EQ(page.trimoraButton.getButtonText(), "Off") << "a mode outside the cycle shows as Off";

    rx.pairingOption.set(0);
    page.micButton.triggerClick();
    pumpMessages();
    EXPECT_EQ(rx.pairingOption.get(), 1);
    EXPECT_EQ(page.micButton.getButtonText(), "On");
    EXPECT_TRUE(page.micButton.getToggleState());

    // The channel mode follows its editable flag: not editable, a click changes nothing.
    rx.receiverOption.set(0);
    rx.pairingComplete.set(false);
    EXPECT_FALSE(page.channelModeButton.isEnabled());
    // JUCE keeps a component's alpha in eight bits, so half strength reads back as 127/255, about
    // 0.498, and is compared with a tolerance.
    EXPECT_NEAR(page.channelModeCaption.getAlpha(), 127.0f / 255.0f, 0.001f);
    // The handler is called directly because a disabled button ignores triggerClick; this way the
    // page's own refusal is tested, not the button's.
    page.buttonClicked(&page.channelModeButton);
    EXPECT_EQ(rx.receiverOption.get(), 0);
    rx.pairingComplete.set(true);
    page.channelModeButton.triggerClick();
    pumpMessages();
    EXPECT_EQ(rx.receiverOption.get(), 1);
    EXPECT_EQ(page.channelModeButton.getButtonText(), "Merged");
}

TEST_F(EntryPage, PanelsFollowTheTransmittersOfTheReceiver)
{
    page.target.set(rxUid);
    EXPECT_EQ(panel(0).target.get(), BaseSessionInfo::txThruOf(40, 0));
    EXPECT_EQ(panel(1).target.get(), BaseSessionInfo::txThruOf(40, 1));

    // The second transmitter goes: its panel shows nothing and its badge dims.
    tx2.connected.set(false);
    // The flag is cleared before the announcement, so whoever reads the session in response
    // already finds the transmitter disconnected.
    rig.session->deviceChanged(BaseSessionInfo::txThruOf(40, 1));
    EXPECT_EQ(panel(1).target.get(), BaseSessionInfo::noDevice);
    EXPECT_NEAR(panel(1).transmitterBadge->getAlpha(), 127.0f / 255.0f, 0.001f);
    EXPECT_FALSE(panel(1).padButton.isVisible());
}

TEST_F(EntryPage, PanelGroupsFollowTheTransmitterProduct)
{
    page.target.set(rxUid);
    struct Case
    {
        unsigned short product;
        bool trimora, gain, pad;
    };
    // The gain box appears only together with Trimora, and the pad only without it. The rows run
    // on one record, so the step from 99 to 30 also proves that the earlier group is hidden again.
    for (const auto c : { Case { 68, true, false, false }, Case { 86, true, true, false }, Case { 95, true, true, false },
                          Case { 99, true, true, false }, Case { 30, false, false, true }, Case { 41, false, false, true },
                          Case { 45, false, false, true }, Case { 105, false, false, false }, Case { 65535, false, false, false } })
    {
        tx1.transmitterProductId.set(c.product);
        EXPECT_EQ(panel(0).trimoraButton.isVisible(), c.trimora) << c.product;
        EXPECT_EQ(panel(0).trimoraHelpIcon->isVisible(), c.trimora) << c.product;
        EXPECT_EQ(panel(0).micGainButton.isVisible(), c.gain) << c.product;
        EXPECT_EQ(panel(0).padButton.isVisible(), c.pad) << c.product;
        // Without the gain box the button sits at 48, which centres a width of 56 in the panel's
        // 152; with it, the button moves left to 10 to make room. The position is checked even
        // where the button is hidden.
        EXPECT_EQ(panel(0).trimoraButton.getX(), c.gain ? 10 : 48) << c.product;
    }
}

// On this product one mode value carries both the off state and the manual gain: 0 and 1 are the
// first two steps of the cycle, and from 2 upwards the mode is the gain plus 2.
TEST_F(EntryPage, ProfessionalTransmitterKeepsItsManualGainInTheMode)
{
    page.target.set(rxUid);
    auto& p = panel(0);
    tx1.trimoraLevel.set(12);
    tx1.trimoraMode.set(Trimora(0));
    EXPECT_FALSE(p.micGainButton.isEnabled()) << "Auto: the gain box shows only its frame";
    EXPECT_FALSE(p.micGainButton.valueLabel.isVisible());

    // The Off step takes up the level stored above: gain 12 gives mode 14. The click after it
    // returns to 0.
    const int expected[] = { 1, 14, 0 };
    for (int want : expected)
    {
        p.trimoraButton.triggerClick();
        pumpMessages();
        EXPECT_EQ((int) tx1.trimoraMode.get(), want);
    }

    // The device turns Trimora off with gain 20: the box shows it; a step down writes gain 19, mode 21.
    tx1.trimoraMode.set(Trimora(22));
    // No messages are pumped here: setting the mode updates the box and the stored level, 22 - 2 =
    // 20, before set returns.
    EXPECT_EQ(p.micGainButton.value.get(), 20);
    EXPECT_TRUE(p.micGainButton.isEnabled());
    EXPECT_EQ(tx1.trimoraLevel.get(), 20);
    p.micGainButton.minusButton.triggerClick();
    pumpMessages();
    EXPECT_EQ(tx1.trimoraLevel.get(), 19);
    EXPECT_EQ((int) tx1.trimoraMode.get(), 21);

    // A mode past the manual steps, kept as the device sent it, shows as off at the first step
    // and writes nothing back.
    tx1.trimoraMode.set(Trimora(200));
    // Pumped so that a write-back still waiting in the queue would have happened before the checks
    // that nothing was written.
    pumpMessages();
    EXPECT_EQ(p.trimoraButton.getButtonText(), "Off");
    EXPECT_EQ(p.micGainButton.valueLabel.getText(), "0");
    EXPECT_EQ((int) tx1.trimoraMode.get(), 200);
    // The box shows 0 while the record keeps 19: showing an out-of-range mode must not replace the
    // last manual gain.
    EXPECT_EQ(tx1.trimoraLevel.get(), 19);

    // On the entry transmitter the Off step writes 2.
    tx1.transmitterProductId.set(68);
    // The stored level is still 19, so the professional product would go to 21 from here; this
    // product writes a plain 2 and leaves the gain out of the mode.
    tx1.trimoraMode.set(Trimora(1));
    p.trimoraButton.triggerClick();
    pumpMessages();
    EXPECT_EQ((int) tx1.trimoraMode.get(), 2);
}

TEST_F(EntryPage, PadShowsOnForZero)
{
    page.target.set(rxUid);
    auto& p = panel(1);
    // The value is inverted against the button: 0 means the pad is on, and the click that turns it
    // off writes 1.
    tx2.lavGain.set(0);
    EXPECT_EQ(p.padButton.getButtonText(), "On");
    EXPECT_TRUE(p.padButton.getToggleState());
    p.padButton.triggerClick();
    pumpMessages();
    EXPECT_EQ(tx2.lavGain.get(), 1);
    EXPECT_EQ(p.padButton.getButtonText(), "Off");
}

TEST_F(EntryPage, HelpIconsOpenTheGainModePageThroughTheLauncher)
{
    auto launcher = std::make_shared<platform::FakeUrlLauncher>();
    // Replaces the launcher for this scope, so the presses are recorded in the fake and open no
    // browser.
    platform::ScopedUrlLauncher installed(launcher);
    page.target.set(rxUid);
    // Hands a made-up press to the icon's parent. Every juce::Component is a MouseListener, so the
    // walk ends at the direct parent, which can still tell the icon from the event's component.
    auto press = [](juce::Component& c) {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const juce::MouseEvent e(source, {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, juce::Time::getCurrentTime(), {},
                                 juce::Time::getCurrentTime(), 1, false);
        for (auto* parent = c.getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
            if (auto* listener = dynamic_cast<juce::MouseListener*>(parent))
            {
                listener->mouseDown(e);
                return;
            }
    };
    press(*page.trimoraHelpIcon);
    press(*panel(0).trimoraHelpIcon);
    // One address from the page's icon and one from the panel's. The count is asserted first
    // because the loop below would pass on an empty list.
    ASSERT_EQ(launcher->opened.size(), 2u);
    for (const auto& address : launcher->opened)
        EXPECT_EQ(address, "https://help.quor.example/dovra-gain-mode-explainer");
}

TEST(WirelessVolumeStepper, StepsWithinItsRangeAndRepeatsWhileHeld)
{
    WirelessVolumeButton box("dB", WirelessDomains::trimoraLevel);
    box.setBounds(0, 0, 56, 56);
    EXPECT_FALSE(box.minusButton.isEnabled());
    EXPECT_TRUE(box.plusButton.isEnabled());
    EXPECT_EQ(box.getDescription(), "Volume 0");
    // Called directly, since the minus button is disabled at 0 and would swallow a triggered
    // click; the box itself has to refuse the step.
    box.buttonClicked(&box.minusButton);
    EXPECT_EQ(box.value.get(), 0) << "below the range nothing is written";

    int writes = 0;
    // Declared after the counter and the box, so it disconnects before either of them is
    // destroyed.
    sigslot::scoped_connection counted = box.value.changed.connect([&](int) { ++writes; });
    // Held: the first repeat comes from the hold timer's end, then 140 ms repeats; after ten
    // the period drops to 60 ms.
    box.plusButton.timerCallback(ColouredDrawableButton::holdTimer);
    EXPECT_EQ(box.plusButton.getTimerInterval(ColouredDrawableButton::repeatTimer), 140);
    // Eleven ticks go one past the ten that keep the slower period. Together with the hold
    // callback they raise the value from 0 to 11.
    for (int i = 0; i < 11; ++i)
        box.plusButton.timerCallback(ColouredDrawableButton::repeatTimer);
    pumpMessages();
    EXPECT_EQ(box.value.get(), 11);
    EXPECT_EQ(box.plusButton.getTimerInterval(ColouredDrawableButton::repeatTimer), 60);
    // No mouse release ends this hold, so the timer is stopped by hand; left running, it would go
    // on stepping whenever messages are dispatched.
    box.plusButton.stopTimer(ColouredDrawableButton::repeatTimer);

    box.value.set(30);
    EXPECT_FALSE(box.plusButton.isEnabled());
    // Setting the value to 30 also fired the changed signal, so the count starts again before the
    // refused step.
    writes = 0;
    box.buttonClicked(&box.plusButton);
    EXPECT_EQ(writes, 0) << "above the range nothing is written";
    EXPECT_EQ(box.valueLabel.getText(), "30");
    // A press anywhere in the left half steps down, in the right half up.
    auto pressAt = [&box](float x) {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const juce::MouseEvent e(source, { x, 20.0f }, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &box, &box,
                                 juce::Time::getCurrentTime(), { x, 20.0f }, juce::Time::getCurrentTime(), 1, false);
        box.mouseDown(e);
        box.mouseUp(e);
    };
    pressAt(20.0f);
    EXPECT_EQ(box.value.get(), 29);
    pressAt(40.0f);
    EXPECT_EQ(box.value.get(), 30);
    box.setEnabled(false);
    EXPECT_FALSE(box.valueLabel.isVisible());
    EXPECT_FALSE(box.minusButton.isVisible());
}

// A value the device sent past the box's domain (the headphone gain is kept as sent) is shown
// within it, and a step starts from what is shown: a + from above the top never lowers it.
TEST(WirelessVolumeStepper, ShowsAValuePastItsDomainWithinItAndStepsFromWhatItShows)
{
    struct Case
    {
        int sent;
        const char* shown;
        bool minus, plus;
        // Empty where the button is disabled: the step writes nothing and the value stays as sent.
        std::optional<int> afterMinus, afterPlus;
    };
    // The domain runs from 0 to 10. With 255 sent the box shows 10 and a minus writes 9, not 254.
    // The smallest int is there because subtracting from the raw value would overflow; the box has
    // to limit it first.
    const Case cases[] = {
        { 255, "10", true, false, 9, std::nullopt },
        { 11, "10", true, false, 9, std::nullopt },
        { -1, "0", false, true, std::nullopt, 1 },
        { std::numeric_limits<int>::min(), "0", false, true, std::nullopt, 1 },
        { 5, "5", true, true, 4, 6 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.sent);
        // A new box for each direction, so the first step cannot change where the second one
        // starts.
        for (bool plus : { false, true })
        {
            WirelessVolumeButton box({}, WirelessDomains::outputHeadphoneGain);
            // Set before the counter is connected, so only the step is counted.
            box.value.set(c.sent);
            EXPECT_EQ(box.valueLabel.getText(), c.shown);
            EXPECT_EQ(box.getDescription(), juce::String("Volume ") + c.shown);
            EXPECT_EQ(box.minusButton.isEnabled(), c.minus);
            EXPECT_EQ(box.plusButton.isEnabled(), c.plus);
            int writes = 0;
            sigslot::scoped_connection counted = box.value.changed.connect([&](int) { ++writes; });
            box.buttonClicked(plus ? &box.plusButton : &box.minusButton);
            const auto expected = plus ? c.afterPlus : c.afterMinus;
            EXPECT_EQ(writes, expected.has_value() ? 1 : 0);
            // A refused step does not correct the value either: 255 stays 255 although 10 is
            // shown.
            EXPECT_EQ(box.value.get(), expected.value_or(c.sent));
        }
    }
}

// The receiver's captions had their text before their font and came out larger than the
// transmitter panels' captions.
TEST_F(EntryPage, EveryCaptionIsLaidOutAtElevenPoints)
{
    for (const UID uid : { rxUid, txUid })
    {
        SCOPED_TRACE(uid.type);
        page.target.set(uid);
        page.setSize(889, page.getHeight());
        // Compared with an empty list instead of a count, so that a failure prints the captions at
        // fault.
        EXPECT_EQ(tessiv::test::captionsNotLaidOutIn(page, makeAppFont(0, 1.0f).withPointHeight(11.0f)),
                  std::vector<juce::String>());
    }
}
