// The small wireless page on session entries filled by hand: the receiver's clicks with values
// outside their cycles, the nested transmitter pages and the page heights, Apply and Discard
// against the session's list of transmitters out of step, the hold after Apply on the page's
// clock, and a device signal that leaves an open confirmation open.
#include "support/PageRig.h"
#include "CaptionFonts.h"

#include "devices/jobs/LumoDiskFormatter.h"
#include "session/TessivSession.h"
#include "ui/wireless/FennikSettings.h"

#include "ui/kit/Fonts.h"

#include <gtest/gtest.h>

using namespace tessiv::test;
using UID = BaseSessionInfo::UID;

namespace {

class SmallPage : public ::testing::Test
{
public:
    SmallPage()
    {
        tx1.transmitterProductId.set(105);
        tx2.transmitterProductId.set(105);
        page.setBounds(0, 0, 889, 301);
    }

    // Sets the connected flag of the transmitters and lets the session say so.
    void present(bool first, bool second)
    {
        tx1.connected.set(first);
        tx2.connected.set(second);
        rig.session->deviceChanged(rxUid);
    }

    PageRig rig;
    juce::TimeSliceThread formatterThread { "formatter under test" };
    LumoDiskFormatter formatter { rig.sessionHid, formatterThread };
    sigslot::signal_st<> diagnostics;
    Property_Base<UID> current { BaseSessionInfo::noDevice };
    Property_Base<bool> hidden { false };
    const UID rxUid { BaseSessionInfo::FennikRx, 50 };
    SessionInfo& rx = rig.Hold(0, rxUid);
    SessionInfo& tx1 = rig.Hold(1, BaseSessionInfo::txThruOf(50, 0));
    SessionInfo& tx2 = rig.Hold(2, BaseSessionInfo::txThruOf(50, 1));
    FennikSettings page { *rig.session, diagnostics, current, formatter, hidden, &rig.clock };
};

} // namespace

TEST_F(SmallPage, ReceiverClicksCycleAndValuesOutsideTheCycleShow)
{
    page.target.set(rxUid);
    struct Case
    {
        const char* what;
        SettingsButton& button;
        std::function<void(int)> store;
        std::function<int()> read;
        int from, to;
        const char* shownBefore;
    };
    auto routing = [this](int v) { rx.routing.set(SkarnRx::RoutingType(v)); };
    auto routingRead = [this] { return (int) rx.routing.get(); };
    auto gain = [this](int v) { rx.coarseGain.set(WirelessDevice::CoarseGain(v)); };
    auto gainRead = [this] { return (int) rx.coarseGain.get(); };
    auto leds = [this](int v) { rx.ledsBrightness.set(WirelessDevice::LEDsBrightnessType(v)); };
    auto ledsRead = [this] { return (int) rx.ledsBrightness.get(); };
    const Case cases[] = {
        { "split", page.routingButton, routing, routingRead, 0, 1, "Split" },
        { "merged", page.routingButton, routing, routingRead, 1, 0, "Merged" },
        { "safety", page.routingButton, routing, routingRead, 2, 0, "Safety" },
        { "timecode 5", page.routingButton, routing, routingRead, 7, 0, "TC 5" },
        { "low", page.outputGainButton, gain, gainRead, 0, 1, "Low" },
        { "med", page.outputGainButton, gain, gainRead, 1, 2, "Med" },
        { "high", page.outputGainButton, gain, gainRead, 2, 0, "High" },
        { "gain 9", page.outputGainButton, gain, gainRead, 9, 2, "High" },
        { "bright", page.ledsButton, leds, ledsRead, 223, 254, "Bright" },
        { "dim", page.ledsButton, leds, ledsRead, 254, 223, "Dim" },
        { "leds 7", page.ledsButton, leds, ledsRead, 7, 223, "" },
    };
    for (const auto& c : cases)
    {
        c.store(c.from);
        EXPECT_EQ(c.button.getButtonText(), juce::String(c.shownBefore)) << c.what;
        c.button.triggerClick();
        pumpMessages();
        EXPECT_EQ(c.read(), c.to) << c.what;
    }
    // Split (two bars, 17 high) and merged (one bar, 11) have pictures of their own; the others
    // keep the last one.
    auto pictureHeight = [this] {
        const auto* picture = page.routingButton.getNormalImage();
        return picture != nullptr ? picture->getDrawableBounds().getHeight() : -1.0f;
    };
    rx.routing.set(SkarnRx::RoutingType(0));
    EXPECT_EQ(pictureHeight(), 17.0f);
    rx.routing.set(SkarnRx::RoutingType(1));
    EXPECT_EQ(pictureHeight(), 11.0f);
    rx.routing.set(SkarnRx::RoutingType(4));
    EXPECT_EQ(page.routingButton.getButtonText(), "TC 2");
    EXPECT_EQ(pictureHeight(), 11.0f);
    // One that is none of the eight shows nothing at all; a click from it writes split.
    rx.routing.set(SkarnRx::RoutingType(200));
    EXPECT_EQ(page.routingButton.getButtonText(), "");
    EXPECT_EQ(pictureHeight(), -1.0f);
    page.routingButton.triggerClick();
    pumpMessages();
    EXPECT_EQ((int) rx.routing.get(), 0);
}

TEST_F(SmallPage, NoiseReductionOfATransmitterToggles)
{
    page.target.set(BaseSessionInfo::txThruOf(50, 0));
    struct Case
    {
        int from, to;
        const char* shown;
    };
    // A byte other than the two is shown as off, and a click turns it on.
    for (const auto c : { Case { 0, 8, "Off" }, Case { 8, 0, "On" }, Case { 3, 8, "Off" } })
    {
        tx1.noiseReduction.set(WirelessDevice::NoiseReductionMode(c.from));
        EXPECT_EQ(page.noiseReductionButton.getButtonText(), c.shown) << c.from;
        page.buttonClicked(&page.noiseReductionButton);
        EXPECT_EQ((int) tx1.noiseReduction.get(), c.to) << c.from;
    }
    EXPECT_FALSE(page.noiseReductionButton.isVisible());
    EXPECT_EQ(page.badgeText, "TX 1");
    EXPECT_EQ(page.getHeight(), 160);
}

TEST_F(SmallPage, NestedPagesSetTheHeight)
{
    struct Case
    {
        bool first, second;
        int height;
        std::vector<int> nestedY;
    };
    page.target.set(rxUid);
    for (const auto& c : { Case { false, false, 160, {} }, Case { true, false, 297, { 167 } },
                           Case { true, true, 434, { 167, 304 } }, Case { false, true, 297, { 167 } } })
    {
        present(c.first, c.second);
        EXPECT_EQ(page.getHeight(), c.height) << c.first << c.second;
        std::vector<int> ys;
        for (auto* nested : { page.txPage1.get(), page.txPage2.get() })
            if (nested != nullptr)
            {
                ys.push_back(nested->getY());
                EXPECT_EQ(nested->getHeight(), 130);
            }
        EXPECT_EQ(ys, c.nestedY) << c.first << c.second;
    }
    // A transmitter of another product gets no page.
    tx2.transmitterProductId.set(30);
    present(true, true);
    EXPECT_EQ(page.txPage2, nullptr);
    EXPECT_EQ(page.getHeight(), 297);
    EXPECT_EQ(page.badgeText, "RX");
}

TEST_F(SmallPage, ApplyAndDiscardFollowTheListOfTransmittersOutOfStep)
{
    present(true, true);
    page.target.set(rxUid);
    ASSERT_NE(page.txPage1, nullptr);
    ASSERT_NE(page.txPage2, nullptr);
    auto& first = *page.txPage1;
    auto& second = *page.txPage2;
    EXPECT_FALSE(first.applyButton.isVisible());

    rig.session->txThruOutOfStep.set({ first.target.get(), second.target.get() });
    EXPECT_TRUE(first.applyButton.isVisible());
    EXPECT_TRUE(second.discardButton.isVisible());
    EXPECT_EQ(first.applyButton.getBounds(), juce::Rectangle<int>(262, 15, 100, 24));

    // Discard takes every listed transmitter's own settings back: both pages hide the buttons.
    first.discardButton.triggerClick();
    pumpMessages();
    EXPECT_TRUE(rig.session->txThruOutOfStep.get().empty());
    EXPECT_FALSE(first.applyButton.isVisible());
    EXPECT_FALSE(second.applyButton.isVisible());
}

TEST_F(SmallPage, ContinueHoldsTheButtonsBackForFourSeconds)
{
    present(true, false);
    page.target.set(rxUid);
    auto& nested = *page.txPage1;
    const auto uid = nested.target.get();
    rig.session->txThruOutOfStep.set({ uid });
    nested.applyButton.triggerClick();
    ASSERT_TRUE(pumpUntil([&] { return nested.confirmation != nullptr; }));
    auto* box = nested.confirmation.getComponent();
    EXPECT_EQ(box->getNumButtons(), 2);

    // The session's device signal (the volume scan's too) leaves the open confirmation open.
    rig.session->deviceChanged(BaseSessionInfo::UID(BaseSessionInfo::ConsoleStorage, 3));
    EXPECT_EQ(page.txPage1.get(), &nested);
    ASSERT_NE(nested.confirmation, nullptr);

    box->exitModalState(1); // Continue
    ASSERT_TRUE(pumpUntil([&] { return nested.applyHoldRunning(); }));
    EXPECT_FALSE(nested.applyButton.isVisible());

    // Still listed and within the hold: the buttons stay hidden.
    rig.clock.advance(3999);
    rig.session->txThruOutOfStep.set({ uid, BaseSessionInfo::txThruOf(50, 1) });
    EXPECT_FALSE(nested.applyButton.isVisible());
    nested.timerCallback();
    EXPECT_TRUE(nested.applyHoldRunning());

    rig.clock.advance(1);
    nested.timerCallback();
    EXPECT_FALSE(nested.applyHoldRunning());
    rig.session->txThruOutOfStep.set({ uid });
    EXPECT_TRUE(nested.applyButton.isVisible());
}

TEST_F(SmallPage, CancelAndADeviceChangeApplyNothing)
{
    present(true, false);
    page.target.set(rxUid);
    auto& nested = *page.txPage1;
    rig.session->txThruOutOfStep.set({ nested.target.get() });

    nested.applyButton.triggerClick();
    ASSERT_TRUE(pumpUntil([&] { return nested.confirmation != nullptr; }));
    nested.confirmation->exitModalState(0); // Cancel or Escape
    pumpMessages();
    EXPECT_FALSE(nested.applyHoldRunning());
    EXPECT_TRUE(nested.applyButton.isVisible());

    // A change of the page's device closes its own confirmation, not another modal box.
    juce::Component other;
    other.addToDesktop(0);
    other.enterModalState(false);
    nested.applyButton.triggerClick();
    ASSERT_TRUE(pumpUntil([&] { return nested.confirmation != nullptr; }));
    nested.target.set(BaseSessionInfo::noDevice);
    pumpMessages();
    EXPECT_EQ(nested.confirmation, nullptr);
    EXPECT_FALSE(nested.applyHoldRunning());
    EXPECT_TRUE(other.isCurrentlyModal(false));
    other.exitModalState(0);
    EXPECT_EQ(nested.getHeight(), 301);
}

TEST_F(SmallPage, EveryCaptionIsLaidOutAtElevenPoints)
{
    page.target.set(rxUid);
    EXPECT_EQ(tessiv::test::captionsNotLaidOutIn(page, makeAppFont(0, 1.0f).withPointHeight(11.0f)),
              std::vector<juce::String>());
}
