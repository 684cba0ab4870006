// What one click on the small wireless system's receiver page writes, at the receiver: the whole
// application under openbox, the simulated receiver (no transmitter linked at first) chosen by its
// tile, and each of its controls clicked with xdotool in turn, on the state the rows before it
// left; then two transmitters report through it, one after the other, and each nested page's
// LEDs are clicked. Last, the system's transmitter's own tile shows its name and firmware.
#include "transport/QuorVendorId.h"
#include "ui/wireless/FennikSettings.h"

#include "support/AppOnScreen.h"
#include "support/OwnDisplay.h"
#include "support/SimulatedWirelessDevice.h"
#include "support/WirelessGestures.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace {

constexpr std::uint16_t smallSystemReceiver = 106;
constexpr std::uint16_t smallSystemTransmitter = 105;
constexpr const char* fennikGesturesSerial = "FENNIK-RX-G";

} // namespace

TEST(FennikOnScreen, EachClickOnTheReceiverPageWritesItsCommandOnce)
{
    if (! runOnOwnDisplay(true))
        return;
    AppOnScreen app;
    auto& receiver = app.plug<SimulatedWirelessDevice>(
        { QuorVendorId, smallSystemReceiver, fennikGesturesSerial, "fennik-rx-g", 99 });
    receiver.setReportOneAnswer(54, 0);
    receiver.setReportOneAnswer(119, 1);
    // Split routing, low output gain, bright LEDs.
    receiver.setValue(20, { 0 });
    receiver.setValue(62, { 10 });
    receiver.setValue(61, { 0 });
    // The receiver mode every receiver's poll reads before it asks for its transmitters.
    receiver.setValue(6, { 0 });
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent(fennikGesturesSerial));
    auto* page = app.shownPage<FennikSettings>();
    ASSERT_NE(page, nullptr) << "the host shows no small-system page";
    ASSERT_TRUE(pollWhilePumping([&] { return page->routingButton.isShowing() && page->outputGainButton.isShowing(); }))
        << app.screenshot("fennik-gestures-no-page").getFullPathName();
    pumpMessages(300);

    const auto clickOn = [&](juce::Component& c) {
        ASSERT_TRUE(pollWhilePumping([&] { return c.isShowing() && c.isEnabled(); }))
            << "not on show; the screen is in " << app.screenshot("fennik-gestures-hidden").getFullPathName();
        app.click(c);
    };
    // Output gain: low, mid, high as the receiver's bytes 10, 14, 16; the LEDs in their two-level
    // form (command 61: the receiver's own LEDs, then 1 for mid).
    ASSERT_TRUE(expectWirelessGestures(app, receiver,
                           {
                               { "Routing: split to merged", [&] { clickOn(page->routingButton); }, { { 20, 1 } } },
                               { "Routing: merged to split", [&] { clickOn(page->routingButton); }, { { 20, 0 } } },
                               { "Output Gain: low to mid", [&] { clickOn(page->outputGainButton); }, { { 62, 14 } } },
                               { "Output Gain: mid to high", [&] { clickOn(page->outputGainButton); }, { { 62, 16 } } },
                               { "Output Gain: high to low", [&] { clickOn(page->outputGainButton); }, { { 62, 10 } } },
                               { "LEDs to mid", [&] { clickOn(page->ledsButton); }, { { 61, 0, 1 } } },
                               { "LEDs to bright", [&] { clickOn(page->ledsButton); }, { { 61, 0, 0 } } },
                           }));

    // A transmitter reports through the receiver (its version as current as the receiver's, its
    // LEDs at mid): its page comes nested, "TX 1", and its LEDs are written in the two-level form
    // with the relay's number (command 13 less 12) in place of the receiver's 0. Its noise
    // reduction has no control on the page, and nothing on it lists the transmitter for Apply.
    // The first status read after the rows goes unanswered: the receiver's reads of that
    // transmitter are held off a while, and then it comes.
    receiver.setFault(1, 85, SimulatedWirelessDevice::Fault::silent, 0, 3, 1);
    receiver.setFennikStatus(0, 0x6333, 80, 1, 0);
    const auto ledsShowing = [](FennikSettings& p) { return p.ledsButton.isShowing(); };
    auto* nested = nestedPageOnShow<FennikSettings>(app, page->txPage1, ledsShowing, "fennik-gestures-no-nested");
    ASSERT_NE(nested, nullptr);
    EXPECT_FALSE(nested->noiseReductionButton.isVisible());
    EXPECT_FALSE(nested->applyButton.isVisible());
    ASSERT_TRUE(expectWirelessGestures(app, receiver,
                           {
                               { "TX 1: LEDs to bright", [&] { clickOn(nested->ledsButton); }, { { 61, 1, 0 } } },
                               { "TX 1: LEDs to mid", [&] { clickOn(nested->ledsButton); }, { { 61, 1, 1 } } },
                           }));
    EXPECT_FALSE(nested->applyButton.isVisible());

    // A second transmitter reports: its page comes below the first, "TX 2", and its LEDs carry
    // the second relay's number.
    receiver.setFennikStatus(1, 0x6333, 80, 0, 0);
    auto* nested2 = nestedPageOnShow<FennikSettings>(app, page->txPage2, ledsShowing, "fennik-gestures-no-nested-2");
    ASSERT_NE(nested2, nullptr);
    EXPECT_EQ(nested2->badgeText, "TX 2");
    ASSERT_TRUE(expectWirelessGestures(app, receiver,
                           {
                               { "TX 2: LEDs to mid", [&] { clickOn(nested2->ledsButton); }, { { 61, 2, 1 } } },
                               { "TX 2: LEDs to bright", [&] { clickOn(nested2->ledsButton); }, { { 61, 2, 0 } } },
                           }));

    // The system's transmitter plugged in beside: a click on its tile shows what its settings
    // button shows, its name and its firmware row, not an empty page.
    app.plug<SimulatedWirelessDevice>({ QuorVendorId, smallSystemTransmitter, "FENNIK-TX-G", "fennik-tx-g", 99 });
    ASSERT_TRUE(app.makeCurrent("FENNIK-TX-G"));
    EXPECT_TRUE(pollWhilePumping([&] {
        return app.host().firmwareLabel.isShowing() && app.host().versionLabel.getText().startsWith("Version");
    })) << "the screen is in " << app.screenshot("fennik-transmitter-page").getFullPathName();
}
