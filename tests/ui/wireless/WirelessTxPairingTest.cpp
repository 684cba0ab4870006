// The transmitter pairing panels on session entries filled by hand: texts and colours per
// state, the lock while the other slot pairs, the name rule, the small system, and clicks.
#include "support/PageRig.h"

#include "session/TessivSession.h"
#include "ui/wireless/WirelessTxPairing.h"
#include "update/ProductDisplayName.h"

#include <gtest/gtest.h>

using namespace tessiv::test;
using UID = BaseSessionInfo::UID;
using Pairing = WirelessDevice::PairingState;

namespace {

class PairingPanels : public ::testing::Test
{
public:
    // Takes plain ints so a case can hold values with no enumerator, such as 7 or 255. Slot 0 is
    // written before slot 1, so a panel that reacts to each change passes through a mix of the new
    // first state and the old second one.
    void setStates(int first, int second)
    {
        rx.pairingState[0].set(Pairing(first));
        rx.pairingState[1].set(Pairing(second));
    }

    // The declaration order matters: the entries and both panels refer to the rig, so it is built
    // first and destroyed last.
    PageRig rig;
    const UID rxUid { BaseSessionInfo::SkarnRx, 60 };
    SessionInfo& rx = rig.Hold(0, rxUid);
    // Only slot 0 gets a transmitter entry. That is why the second panel has no name to show when
    // its slot is paired.
    SessionInfo& tx1 = rig.Hold(1, BaseSessionInfo::txThruOf(60, 0));
    WirelessTxPairing first { *rig.session, 0 };
    WirelessTxPairing second { *rig.session, 1 };
};

} // namespace

TEST_F(PairingPanels, TextsFollowEachState)
{
    tx1.name.set("Stage left");
    tx1.transmitterProductId.set(86);
    for (auto* p : { &first, &second })
    {
        p->setBounds(0, 0, 208, 90);
        p->target.set(rxUid);
    }
    struct Case
    {
        int state;
        const char* status;
        juce::uint32 colour;
        const char* action;
    };
    // A state the page does not know (kept as the receiver sent it) shows as not paired.
    for (const auto c : { Case { 0, "Not Paired", 0xFF656565, "Pair" }, Case { 1, "Not Paired", 0xFF656565, "Pairing..." },
                          Case { 7, "Not Paired", 0xFF656565, "Pair" }, Case { 255, "Not Paired", 0xFF656565, "Pair" },
                          Case { 2, "Stage left", 0xFFFFFFFF, "Unpair" } })
    {
        // Nothing calls Update() here, so the labels must follow the change of the slot's state by
        // themselves.
        setStates(c.state, 0);
        EXPECT_EQ(first.statusLabel.getText(), c.status) << c.state;
        EXPECT_EQ(first.statusLabel.findColour(juce::Label::textColourId).getARGB(), c.colour) << c.state;
        EXPECT_EQ(first.actionLabel.getText(), c.action) << c.state;
        EXPECT_TRUE(first.actionLabel.isVisible());
    }
    // The loop ended in state 2, so the description is built from the slot text, the transmitter's
    // name and the action.
    EXPECT_EQ(first.getDescription(), "TX1: Stage left Click to Unpair");
    EXPECT_EQ(first.slotLabel.getText(), "TX1:");
    EXPECT_EQ(second.slotLabel.getText(), "TX2:");

    // Paired but absent: "Disconnected", grey.
    setStates(0, 2);
    EXPECT_EQ(second.statusLabel.getText(), "Disconnected");
    EXPECT_EQ(second.statusLabel.findColour(juce::Label::textColourId).getARGB(), 0xFF656565u);
    // The label starts at x 45 and is 163 wide, so it ends at 208, the right edge set above.
    EXPECT_EQ(first.actionLabel.getBounds(), juce::Rectangle<int>(45, 51, 163, 20));
}

TEST_F(PairingPanels, ADefaultNameShowsTheProductName)
{
    first.target.set(rxUid);
    struct Case
    {
        unsigned short product;
        const char* name;
        juce::String shown;
    };
    // "Skarn" on product 86 counts as a default name and gives way to the product name, while
    // "Mine" is kept. Products 41 and 106 show the names of 30 and 105, and product 7 without a
    // name shows nothing.
    for (const auto& c : { Case { 86, "Skarn", productDisplayName(86) }, Case { 86, "Mine", "Mine" },
                           Case { 95, "Pirra", productDisplayName(95) }, Case { 99, "", productDisplayName(99) },
                           Case { 68, "Dovra", "Dovra" }, Case { 41, "", productDisplayName(30) },
                           Case { 106, "", productDisplayName(105) }, Case { 7, "", "" } })
    {
        tx1.transmitterProductId.set(c.product);
        tx1.name.set(c.name);
        setStates(2, 0);
        // From the second case on the slot is already in state 2, so the explicit call makes the
        // panel read the new name and product whether or not an unchanged state signals.
        first.Update();
        EXPECT_EQ(first.statusLabel.getText(), c.shown) << c.product << " " << c.name;
    }
    // The expected texts come from the same function, so this rules out a match between two empty
    // strings.
    EXPECT_TRUE(productDisplayName(86).isNotEmpty());
}

TEST_F(PairingPanels, ClicksWriteTheSlotAndTheOtherSlotLocks)
{
    first.target.set(rxUid);
    second.target.set(rxUid);
    // Calls the handler directly with the action label as the event's component. The lambda itself
    // drops the press on a disabled label, so the lock is judged by the enabled flag.
    auto click = [](WirelessTxPairing& p) {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const juce::MouseEvent e(source, {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &p.actionLabel, &p.actionLabel,
                                 juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false);
        if (p.actionLabel.isEnabled())
            p.mouseDown(e);
    };
    struct Case
    {
        int from, to;
    };
    // From a state the slot shows as not paired, a click pairs, as its "Pair" says.
    for (const auto c : { Case { 0, 1 }, Case { 1, 0 }, Case { 2, 0 }, Case { 7, 1 } })
    {
        setStates(c.from, 0);
        click(first);
        EXPECT_EQ((int) rx.pairingState[0].get(), c.to) << c.from;
    }
    // While the second slot pairs, the first cannot be clicked.
    setStates(0, 1);
    EXPECT_FALSE(first.actionLabel.isEnabled());
    click(first);
    EXPECT_EQ((int) rx.pairingState[0].get(), 0);
}

TEST_F(PairingPanels, SmallSystemShowsNoAction)
{
    const UID small { BaseSessionInfo::FennikRx, 61 };
    auto& fennik = rig.Hold(2, small);
    first.target.set(small);
    second.target.set(small);
    fennik.pairingState[0].set(Pairing(0));
    first.Update();
    EXPECT_EQ(first.statusLabel.getText(), "Not Connected");
    EXPECT_FALSE(first.actionLabel.isVisible());
    // Slot 0 stays in state 0 here: on this system the first panel's action text also follows the
    // second slot.
    fennik.pairingState[1].set(Pairing(1));
    EXPECT_EQ(first.actionLabel.getText(), "Pairing...");
}

TEST_F(PairingPanels, RefreshRunsWhileTheReceiverIsPresent)
{
    first.target.set(rxUid);
    EXPECT_FALSE(first.refreshing());
    rig.session->deviceChanged(rxUid);
    EXPECT_TRUE(first.refreshing());
    // The entry gives up its device before the signal, which still carries the old receiver's UID.
    rx.connected.set(false);
    rx.uid = BaseSessionInfo::noDevice;
    rig.session->deviceChanged(rxUid);
    EXPECT_FALSE(first.refreshing());
}
