/*
 * Drives the Dovra, Fennik and Skarn models against a simulated device and checks what they send,
 * in what order, and what they store. Apart from the timecode text test, the tests share one path:
 * a simulator is attached and given its answers, a model is built and targeted, which runs its
 * refresh, and the recorded requests are compared. The answers have to be in place before
 * targeting, because the refresh reads them at once. Most steps clear the recorded requests first,
 * so that a check sees only what its own step caused.
 */
#include "devices/wireless/DovraRx.h"
#include "devices/wireless/DovraTx.h"
#include "devices/wireless/FennikRx.h"
#include "devices/wireless/FennikTx.h"
#include "devices/wireless/SkarnRx.h"
#include "devices/wireless/SkarnTx.h"

#include "support/FixtureTree.h"
#include "support/HeldRequestLock.h"
#include "support/MessageLoop.h"
#include "support/MessageThreadWatchdog.h"

#include "WirelessRig.h"

#include <gtest/gtest.h>

using namespace tessiv::test;
using Fault = SimulatedWirelessDevice::Fault;
using Sim = SimulatedWirelessDevice;
using Routing = SkarnRx::RoutingType;
using Rate = SkarnRx::FrameRate;
using Paired = WirelessDevice::PairingState;

namespace {

// Holds one simulated device at a time, with the id the transport gave it. Models are locals of
// the tests, so they go before the rig's simulator does.
struct SystemRig : WirelessRig
{
    // Gives the Skarn receiver models a preset folder inside the test's own tree.
    FixtureTree folder;
    LumoCameraPresets cameras { std::vector<juce::StringArray> {} };
    std::unique_ptr<Sim> sim;
    // Filled in by attach and read by target, so a model is bound to the device added last.
    int id = 0;
    int attached = 0;

    // The reference returned is to the simulator held in sim; it dangles after the next add or a
    // sim.reset(). The basic answers are filled in first, so a test can overwrite them through the
    // reference before it targets a model.
    Sim& add(std::uint16_t productId, std::uint8_t major = 2, std::uint8_t minor = 0, std::uint8_t patch = 0)
    {
        // A serial of its own for each device a test attaches.
        sim = attach(identity(productId, "SYS-" + std::to_string(++attached), major, minor, patch), id);
        fillBasics(*sim);
        // Every receiver has an output gain block; a receiver poll fails without it.
        if (WirelessDevice::KindOfProduct(productId) == WirelessDevice::Receiver)
            sim->setValue(5, { 0, 1 });
        return *sim;
    }

    template <typename Model>
    void target(Model& m)
    {
        // The clock goes in before the id, since setting the id starts the refresh and the refresh
        // already waits on that clock.
        m.SetClock(clock);
        m.deviceIndex.set(id);
        EXPECT_TRUE(refreshIn(m));
        // What the refresh's values set off (a read the timecode switch makes) is in too.
        EXPECT_TRUE(pumpUntil([&] { return ! m.HasRequestsQueued(); }));
    }

    // The values of the sets [command, 0, value] the device received, in order.
    std::vector<int> setsOf(int command) const
    {
        // Only the first value byte is kept: a request {18, 0, 1} yields 1. The rest of a longer
        // block, such as the one of command 40, has to be checked through sim->value.
        std::vector<int> out;
        for (const auto& c : sim->commands(3))
            if (c[0] == command && c[1] == 0)
                out.push_back(c[2]);
        return out;
    }

    // The report-9 commands received, keeping only those in `of`, in order.
    std::vector<int> order(std::initializer_list<int> of) const
    {
        // Compares the command byte alone, so reads and sets both count and repeats stay in.
        // Commands outside the list are passed over and cannot fail a check; name a command here
        // to prove that it was not sent.
        std::vector<int> out;
        for (const auto& c : sim->commands(1))
            if (std::find(of.begin(), of.end(), c[0]) != of.end())
                out.push_back(c[0]);
        return out;
    }

    void givePresets(Sim& s)
    {
        for (int i = 0; i < 10; ++i)
            s.setPreset(i, 255, "");
    }
};

using V = std::vector<int>;

// Cuts a stored value to the five bytes of a timecode block: one for rate and real time, four for
// the value. The length is capped by the vector's own size, so a short or empty value is not read
// past its end.
std::vector<std::uint8_t> firstFive(const std::vector<std::uint8_t>& v)
{
    return std::vector<std::uint8_t>(v.begin(), v.begin() + (std::ptrdiff_t) std::min<std::size_t>(5, v.size()));
}

// The settings a professional receiver's refresh reads before its timecode.
void giveSkarnSettings(Sim& s)
{
    for (int i = 0; i < 10; ++i)
        s.setPreset(i, 255, "");
    // Modes and switches all start at 0, which the receiver model reads as split routing. Command
    // 39 is left out on purpose of the list: the tests that call this set it themselves, to choose
    // the timecode flags they start from.
    for (int command : { 6, 7, 10, 19, 36, 37, 24, 25, 4 })
        s.setValue((std::uint8_t) command, { 0 });
    s.setValue(21, { 0, 20 });
    s.setValue(32, { 0, 0, 0, 0, 0 });
    s.setValue(40, { 0, 0, 0, 0, 0 });
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Entry system

struct MicCase
{
    // Passed to the model's constructor; a restricted model switches the microphone off while it
    // has the receiver.
    bool restricted;
    // What the receiver answers to command 18 before the model is targeted.
    std::uint8_t deviceMic;
    std::uint8_t micAfterRefresh;
    // The values expected in sets of command 18, in order; empty means that the model must not
    // write it.
    V writesAtRefresh, writesAtDestruction;
};

// The parameter is an index into the table below. The range is taken from the table's size, so a
// new row becomes a new case without another edit.
class DovraMic : public SystemRig, public ::testing::WithParamInterface<std::size_t>
{
};

// Only the second row writes: the restricted model finds 1, writes 0 at refresh and puts the 1
// back at its end. In the third row it finds 0 already, so there is nothing to switch off or
// restore.
const MicCase dovraMicCases[] = {
    MicCase { false, 1, 1, {}, {} }, MicCase { true, 1, 0, { 0 }, { 1 } },
    MicCase { true, 0, 0, {}, {} }, MicCase { false, 0, 0, {}, {} }
};

TEST_P(DovraMic, TheBuiltInMicrophoneAndItsRestriction)
{
    const auto& c = dovraMicCases[GetParam()];
    auto& s = add(70, 1, 1, 1);
    s.setValue(18, { c.deviceMic });
    s.setValue(5, { 0, 0 });
    s.setValue(6, { 0 });
    // Commands 24 and 25 answer the pairing state of the first and second transmitter; 2 is read
    // as linked.
    s.setValue(24, { 2 });
    s.setValue(25, { 2 });
    {
        // The model lives in a block of its own, so that its destructor has run before the last
        // check reads what it wrote.
        DovraRx rx { devices, c.restricted };
        target(rx);
        EXPECT_EQ(rx.receiverMic.get(), c.micAfterRefresh);
        EXPECT_EQ(setsOf(18), c.writesAtRefresh);
        EXPECT_TRUE(rx.receiverMicAvailable.get()) << "both transmitters linked";
        // Drops the refresh's write, which would otherwise be counted with the destructor's.
        sim->clearRequests();
    }
    EXPECT_EQ(setsOf(18), c.writesAtDestruction);
}

INSTANTIATE_TEST_SUITE_P(Table, DovraMic,
                         ::testing::Range(std::size_t { 0 }, std::size(dovraMicCases)),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// With one transmitter linked the availability follows the microphone switch; with both it holds
// whatever the switch says. Only a drop in availability forces the mode to 1; a rise, or a
// receiver found unavailable, leaves the mode as it is.
TEST_F(SystemRig, DovraAvailabilityFollowsTheLinkedTransmittersAndTheSwitch)
{
    auto& s = add(70, 1, 1, 1);
    s.setValue(18, { 0 });
    s.setValue(24, { 2 });
    s.setValue(25, { 0 });
    s.setValue(6, { 3 });
    DovraRx rx { devices, false };
    target(rx);
    EXPECT_FALSE(rx.receiverMicAvailable.get()) << "one transmitter linked, the switch off";
    EXPECT_EQ(rx.receiverMode.get(), 3) << "the receiver is found so: its mode stays";
    EXPECT_EQ(setsOf(6), V {});
    EXPECT_EQ(setsOf(20), V {});

    sim->clearRequests();
    rx.receiverMic.set(1);
    EXPECT_EQ(setsOf(18), V { 1 });
    EXPECT_TRUE(rx.receiverMicAvailable.get());
    EXPECT_EQ(rx.receiverMode.get(), 3);
    EXPECT_EQ(setsOf(6), V {}) << "the mode is not changed when the microphone becomes available";

    // The switch turned off with one transmitter linked: the availability drops, mode 1.
    sim->clearRequests();
    rx.receiverMic.set(0);
    // The one change leads to three writes: 0 on command 18, then the mode on 6 and 0 on 20. They
    // are counted only once the model has settled.
    ASSERT_TRUE(settled(rx));
    EXPECT_FALSE(rx.receiverMicAvailable.get());
    EXPECT_EQ(rx.receiverMode.get(), 1);
    EXPECT_EQ(setsOf(6), V { 1 });
    EXPECT_EQ(setsOf(20), V { 0 });
    // Targeted again, the receiver found as it is now: nothing is written.
    sim->clearRequests();
    // Changes the device behind the model's back: the model still holds mode 1, so a stray write
    // of it would show up below.
    s.setValue(6, { 3 });
    // The id is the same as before, and setting an equal value is no change; setAlways makes the
    // model target the device again all the same.
    rx.deviceIndex.setAlways(rx.deviceIndex.get());
    ASSERT_TRUE(refreshIn(rx));
    // The mode is read by the poll.
    EXPECT_TRUE(rx.Poll(true));
    // Poll(true) has stored what it read by the time it returns, so no pumping is needed before
    // this check.
    EXPECT_EQ(rx.receiverMode.get(), 3);
    EXPECT_EQ(setsOf(6), V {});
    rx.receiverMic.set(1);

    // The second transmitter links: both linked, whatever the switch.
    rx.pairingState2.set(Paired::paired);
    // The same change made the microphone unavailable above, when only one transmitter was linked.
    rx.receiverMic.set(0);
    EXPECT_TRUE(rx.receiverMicAvailable.get());
    // None linked.
    rx.pairingState1.set(Paired::notPaired);
    rx.pairingState2.set(Paired::notPaired);
    EXPECT_FALSE(rx.receiverMicAvailable.get());

    // Untargeted: available again, and nothing follows the pairing any more.
    rx.deviceIndex.set(-1);
    EXPECT_TRUE(rx.receiverMicAvailable.get());
    rx.pairingState1.set(Paired::paired);
    rx.receiverMic.set(1);
    rx.pairingState1.set(Paired::notPaired);
    EXPECT_TRUE(rx.receiverMicAvailable.get());
}

TEST_F(SystemRig, DovraReportLengthFollowsTheFirmware)
{
    struct Case
    {
        std::uint16_t productId;
        std::uint8_t major, minor, patch;
        int length;
    };
    // The rows lie on both sides of the change in length: 1.0.9 gives 27 and 1.1.1 gives 36. The
    // 2.0.0 row has a lower minor and patch number than 1.1.1 and still expects 36, so the major
    // number must be compared first.
    for (const auto& c : { Case { 70, 1, 0, 9, 27 }, Case { 70, 1, 1, 1, 36 }, Case { 68, 1, 0, 9, 27 },
                           Case { 68, 1, 1, 1, 36 }, Case { 68, 2, 0, 0, 36 } })
    {
        auto& s = add(c.productId, c.major, c.minor, c.patch);
        // Checks the simulator's own length first; a mismatch with the model's would then show as
        // malformed requests.
        ASSERT_EQ(s.reportLength, c.length);
        if (c.productId == 70)
        {
            DovraRx rx { devices, false };
            target(rx);
            EXPECT_EQ(rx.GetReportLength(), c.length);
        }
        else
        {
            DovraTx tx { devices };
            target(tx);
            EXPECT_EQ(tx.GetReportLength(), c.length);
        }
        EXPECT_EQ(s.malformedRequests(), 0);
        // The model went with its block above, so nothing is still bound to this device when it is
        // dropped.
        sim.reset();
    }
}

TEST_F(SystemRig, DovraPollAndRefreshOrder)
{
    auto& s = add(70, 1, 1, 1);
    s.setValue(18, { 0 });
    s.setValue(24, { 0 });
    s.setValue(25, { 0 });
    // The level is the second byte of the answer: { 2, 7 } is stored as 7.
    s.setValue(21, { 2, 7 });
    s.setValue(17, { 254 });
    // The mode the receiver reports (the poll reads it; the application writes none on its own).
    s.setValue(6, { 3 });
    DovraRx rx { devices, false };
    target(rx);
    EXPECT_EQ(order({ 21, 17, 18 }), (V { 21, 17, 18 }));
    EXPECT_EQ(rx.trimoraLevel.get(), 7);
    EXPECT_EQ(rx.ledsBrightness.get(), WirelessDevice::LEDsBrightnessType::mid);
    sim->clearRequests();
    EXPECT_TRUE(rx.Poll(true));
    EXPECT_EQ(order({ 0, 6, 24, 25 }), (V { 0, 6, 24, 25 }));
    // A failed receiver poll does not read the pairing states.
    sim->clearRequests();
    // Without an answer to 6 the mode read fails, and since 24 and 25 come after it in the poll
    // they are not asked.
    s.removeValue(6);
    EXPECT_FALSE(rx.Poll(true));
    EXPECT_EQ(order({ 24, 25 }), V {});

    // Replaces the simulator, so s must not be used from here on, and order() now looks at the
    // transmitter's requests only.
    auto& t = add(68, 1, 1, 1);
    t.setValue(21, { 1, 3 });
    t.setValue(12, { 223 });
    t.setValue(6, { 1 });
    DovraTx tx { devices };
    target(tx);
    EXPECT_EQ(order({ 0, 1, 6, 21, 12 }), (V { 0, 1, 6, 21, 12 }));
    sim->clearRequests();
    // Commands 21 and 12 belong to the refresh alone; they are listed in the check to prove that
    // the poll leaves them out.
    EXPECT_TRUE(tx.Poll(true));
    EXPECT_EQ(order({ 0, 1, 21, 12 }), (V { 0, 1 })) << "battery and clock only";
}

// ---------------------------------------------------------------------------------------------
// Small system

TEST_F(SystemRig, FennikCoarseGainOnCommand62)
{
    // The coarse gain travels as a byte of its own scale: 10, 14 and 16 stand for the gains 0, 1
    // and 2. The 14 answered here is therefore read as mid.
    auto& s = add(106);
    s.setValue(20, { 1 });
    s.setValue(6, { 0 });
    s.setValue(61, { 0 });
    s.setValue(62, { 14 });
    FennikRx rx { devices, false };
    target(rx);
    EXPECT_EQ(rx.coarseGain.get(), WirelessDevice::CoarseGain::mid);
    EXPECT_EQ(setsOf(62), V {}) << "a value read is not written back";
    EXPECT_EQ(order({ 61, 62 }), (V { 61, 62 }));
    EXPECT_EQ(order({ 5 }), V {}) << "no output-gain block on the small system";

    struct Case
    {
        int gain;
        int byte;
    };
    // The order of the rows matters, because setting an equal value writes nothing: the refresh
    // left the gain at 1, so the rows 2, 0, 1 and 7 are each a change. The 7 is no gain at all and
    // goes out as 0.
    for (const auto& c : { Case { 2, 16 }, Case { 0, 10 }, Case { 1, 14 }, Case { 7, 0 } })
    {
        sim->clearRequests();
        rx.coarseGain.set((WirelessDevice::CoarseGain) c.gain);
        ASSERT_TRUE(settled(rx));
        EXPECT_EQ(setsOf(62), V { c.byte }) << c.gain;
    }
    // A byte that is none of the three leaves the gain alone.
    s.setValue(62, { 12 });
    rx.coarseGain.set(WirelessDevice::CoarseGain::high);
    rx.Refresh();
    EXPECT_EQ(rx.coarseGain.get(), WirelessDevice::CoarseGain::high);
}

TEST_F(SystemRig, FennikRoutingIsCommand20UnlessRestricted)
{
    auto& s = add(106);
    s.setValue(20, { 1 });
    s.setValue(6, { 0 });
    s.setValue(62, { 10 });
    {
        FennikRx rx { devices, false };
        target(rx);
        // On this receiver the byte of command 20 is the routing itself: 0 is split, 1 merged and
        // 2 safety.
        EXPECT_EQ(rx.routing.get(), Routing::merged);
        sim->clearRequests();
        rx.routing.set(Routing::safety);
        EXPECT_EQ(setsOf(20), V { 2 });
        s.setValue(20, { 0 });
        sim->clearRequests();
        EXPECT_TRUE(rx.Poll(true));
        EXPECT_EQ(rx.routing.get(), Routing::split);
        EXPECT_EQ(order({ 20, 6 }), (V { 20, 6 })) << "routing first, then the receiver";
        // A failed routing read fails the whole poll.
        sim->clearRequests();
        s.removeValue(20);
        EXPECT_FALSE(rx.Poll(true));
        // Command 6 comes after 20 in the poll, so a failed routing read ends the poll before it.
        EXPECT_EQ(order({ 6 }), V {});
    }

    // Restricted: the routing is never read into the property nor written from it; refresh
    // writes 1 (the receiver base) and then 0; the model's end puts back the 1 it found.
    s.setValue(20, { 1 });
    sim->clearRequests();
    {
        FennikRx rx { devices, true };
        target(rx);
        EXPECT_EQ(setsOf(20), (V { 1, 0 }));
        EXPECT_EQ(rx.routing.get(), Routing::split);
        sim->clearRequests();
        // The property takes the page's choice, but a restricted model sends nothing for it, and
        // the poll that follows does not overwrite it.
        rx.routing.set(Routing::timecode1);
        EXPECT_TRUE(rx.Poll(true));
        EXPECT_EQ(rx.routing.get(), Routing::timecode1);
        EXPECT_EQ(setsOf(20), V {});
        EXPECT_EQ(order({ 6 }), V {}) << "a restricted receiver does not read its mode";
        // The poll found 0 (the refresh's write): this model's end must not write the 1.
        s.setValue(20, { 1 });
        // The receiver answers 1 to this poll, and the destructor then sends 1 followed by 0. In
        // the block below the receiver starts at 0, and the destructor sends a single 0.
        rx.Poll(true);
        sim->clearRequests();
    }
    EXPECT_EQ(setsOf(20), (V { 1, 0 })) << "the 1 found put back, then the base's 0";

    s.setValue(20, { 0 });
    {
        FennikRx rx { devices, true };
        target(rx);
        rx.Poll(true);
        sim->clearRequests();
    }
    EXPECT_EQ(setsOf(20), V { 0 }) << "found 0: only the base's 0";
}

TEST_F(SystemRig, FennikPairingFollowsThePresenceOfItsTransmitters)
{
    auto& s = add(106);
    s.setValue(20, { 0 });
    s.setValue(6, { 0 });
    FennikRx rx { devices, false };
    target(rx);
    EXPECT_EQ(rx.pairingState2.get(), Paired::notPaired);
    // The index counts from 0, so this is the second transmitter: pairingState2 changes and
    // pairingState1 must not. A status of zeros takes the transmitter away again.
    s.setFennikStatus(1, 0x00010203, 80, 1, 0);
    rx.Poll(true);
    EXPECT_EQ(rx.pairingState2.get(), Paired::paired);
    EXPECT_EQ(rx.pairingState1.get(), Paired::notPaired);
    s.setFennikStatus(1, 0, 0, 0, 0);
    rx.Poll(true);
    EXPECT_EQ(rx.pairingState2.get(), Paired::notPaired);
    EXPECT_EQ(order({ 77 }), V {}) << "nothing is sent for a state the presence gives";
}

// Targeting still counts as a finished refresh although no command is sent. The polls then report
// failure, whether asked to store at once or later, and do so without asking the device.
TEST_F(SystemRig, FennikTxReadsNothingAndItsPollsFail)
{
    add(105);
    FennikTx tx { devices };
    target(tx);
    EXPECT_TRUE(sim->commands().empty());
    EXPECT_FALSE(tx.Poll(true));
    EXPECT_FALSE(tx.Poll(false));
    EXPECT_TRUE(sim->commands().empty());
}

// ---------------------------------------------------------------------------------------------
// Professional system

TEST(SkarnTimecode, TextOfAValue)
{
    struct Case
    {
        Rate rate;
        // Counted in ticks, 48000 to the second at every rate.
        std::uint32_t value;
        const char* text;
    };
    // Gives the first whole tick of a frame, with the frame length passed as five times its ticks:
    // 8008 / 5 = 1601.6. Adding 4 before dividing rounds up. Frame 1799 begins at 2881278.4, so it
    // gives 2881279; rounded down, the tick would still belong to frame 1798.
    const auto ticksOfFrame = [](std::uint64_t frame, std::uint64_t unit) {
        return (std::uint32_t) ((frame * unit + 4) / 5);
    };
    // Drop-frame skips the labels ;00 and ;01 at each minute except every tenth: frame 1800 reads
    // 00:01:00;02, and frame 17982 (18000 less 9 times 2) reads 00:10:00;00. Values past a day
    // wrap: 0xFFFFFFFF at 30 frames is frame 2684354, or 89478 seconds and 14 frames, and less
    // 86400 seconds that is 00:51:18:14. A rate that is none of the known ones must still give a
    // text.
    for (const auto& c : {
             Case { Rate::fps24, 48000, "00:00:01:00" },
             Case { Rate::fps2997Drop, 0, "00:00:00;00" },
             Case { Rate::fps2997Drop, ticksOfFrame(1800, 8008), "00:01:00;02" },
             Case { Rate::fps2997Drop, ticksOfFrame(17982, 8008), "00:10:00;00" },
             Case { Rate::fps2997Drop, ticksOfFrame(1799, 8008), "00:00:59;29" },
             Case { Rate::fps2997, 48000 + 30, "00:00:00:29" },
             Case { Rate::fps25, 24u * 3600 * 48000, "00:00:00:00" },
             Case { Rate::fps25, 23u * 3600 * 48000 + 59 * 60 * 48000 + 59 * 48000 + 24 * 1920, "23:59:59:24" },
             Case { Rate::fps23976, 48048, "00:00:01:00" },
             Case { Rate::fps30, 0xFFFFFFFFu, "00:51:18:14" },
             Case { (Rate) 9, 48000, "00:00:01:00" } })
        EXPECT_EQ(SkarnRx::FormatTimecode(c.rate, c.value), c.text) << (int) c.rate << " " << c.value;
}

TEST_F(SystemRig, SkarnTimecodeBlockOnTheWire)
{
    auto& s = add(88);
    givePresets(s);
    SkarnRx rx { devices, cameras, false, false };
    rx.SetPresetFolder(juce::File(juce::String(folder.root().string())));
    target(rx);

    sim->clearRequests();
    rx.SendTimecode(Rate::fps23976, true, 16909060);
    // 16909060 is 0x01020304 and goes out lowest byte first. In the first byte bit 7 marks real
    // time and the rest is the rate code, so 0x88 is code 8 with real time on.
    EXPECT_EQ(firstFive(sim->value(40)), bytes({ 0x88, 4, 3, 2, 1 }));
    rx.SendTimecode((Rate) 7, false, 1);
    rx.SendTimecode((Rate) 6, false, 1);
    EXPECT_EQ(sim->commands().size(), 1u) << "rates 6 and above send nothing";

    // Each timecode setting sends the whole block; a reset sends zero at the current rate.
    sim->clearRequests();
    rx.frameRate.set(Rate::fps2997Drop);
    ASSERT_TRUE(settled(rx));
    EXPECT_EQ(firstFive(sim->value(40)), bytes({ 12, 0, 0, 0, 0 }));
    rx.timecodeValue.set(0x01000000);
    ASSERT_TRUE(settled(rx));
    EXPECT_EQ(firstFive(sim->value(40)), bytes({ 12, 0, 0, 0, 1 }));
    rx.timecodeRealTime.set(true);
    ASSERT_TRUE(settled(rx));
    EXPECT_EQ(firstFive(sim->value(40)), bytes({ 0x8C, 0, 0, 0, 1 }));
    rx.timecodeReset();
    ASSERT_TRUE(settled(rx));
    // The reset clears real time along with the value: 0x8C becomes 12, and the rate code stays.
    EXPECT_EQ(firstFive(sim->value(40)), bytes({ 12, 0, 0, 0, 0 }));
    EXPECT_EQ(order({ 40 }), (V { 40, 40, 40, 40 }));
}

struct RoutingCase
{
    const char* what;
    // A SkarnRx::RoutingType as a number, cast back in the test.
    int routing;
    // The receiver's answer to command 39 before the routing is changed.
    std::uint8_t flagsBefore;
    V writes39, writes6, writes20, writes7;
    // What receiverMode and safetyChannel must hold afterwards.
    int mode, safety;
};

class SkarnRouting : public SystemRig, public ::testing::WithParamInterface<std::size_t>
{
};

// A timecode routing adds its own bit to the flags and keeps those already set: TC 2 makes 0x80
// into 0x82, and TC 5 beside TC 1 makes 0x81 into 0x91. Safety and merged both use mode 1 and
// differ only in command 7, so neither touches command 39.
const RoutingCase skarnRoutingCases[] = {
    RoutingCase { "TC 2", 4, 0x80, { 0x82 }, { 4 }, { 0 }, {}, 4, 0 },
    RoutingCase { "TC 5 beside TC 1", 7, 0x81, { 0x91 }, { 7 }, { 0 }, {}, 7, 0 },
    RoutingCase { "Safety", 2, 0, {}, { 1 }, { 0 }, { 1 }, 1, 1 },
    RoutingCase { "Merged", 1, 0, {}, { 1 }, { 0 }, {}, 1, 0 }
};

TEST_P(SkarnRouting, APageRoutingSetsModeSafetyAndTimecodeLayout)
{
    const auto& c = skarnRoutingCases[GetParam()];
    auto& s = add(88);
    giveSkarnSettings(s);
    s.setValue(39, { c.flagsBefore });
    SkarnRx rx { devices, cameras, false, false };
    rx.SetPresetFolder(juce::File(juce::String(folder.root().string())));
    target(rx);
    // The expected writes hold only from this starting point, since a value that does not change
    // is not sent.
    ASSERT_EQ(rx.timecodeFlags.get(), c.flagsBefore);
    ASSERT_EQ(rx.routing.get(), Routing::split);
    sim->clearRequests();

    std::vector<Routing> seen;
    // Mode and safety are separate properties that also feed the routing. On the way to safety,
    // mode 1 with safety still 0 would read as merged; recording each change catches such a step
    // in between, which the final value would hide.
    rx.routing.changed.connect([&](Routing r) { seen.push_back(r); });
    rx.routing.set((Routing) c.routing);
    ASSERT_TRUE(settled(rx));
    EXPECT_EQ(setsOf(39), c.writes39);
    EXPECT_EQ(setsOf(6), c.writes6);
    EXPECT_EQ(setsOf(20), c.writes20);
    EXPECT_EQ(setsOf(7), c.writes7);
    EXPECT_EQ(rx.receiverMode.get(), c.mode);
    EXPECT_EQ(rx.safetyChannel.get(), c.safety);
    EXPECT_EQ(seen, std::vector<Routing> { (Routing) c.routing }) << "no bounce through the mode and safety slots";
}

INSTANTIATE_TEST_SUITE_P(
    Table, SkarnRouting,
    ::testing::Range(std::size_t { 0 }, std::size(skarnRoutingCases)),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(SystemRig, SkarnRoutingFollowsTheDevicesModeAndSafety)
{
    auto& s = add(88);
    giveSkarnSettings(s);
    s.setValue(6, { 5 });
    s.setValue(39, { 0x04 });
    SkarnRx rx { devices, cameras, false, false };
    rx.SetPresetFolder(juce::File(juce::String(folder.root().string())));
    target(rx);
    EXPECT_EQ(rx.routing.get(), Routing::timecode3);
    sim->clearRequests();
    // Safety wins over the mode: the receiver still answers mode 5, yet the routing becomes
    // safety. Once 7 is back at 0, the same mode gives timecode 3 again.
    s.setValue(7, { 1 });
    EXPECT_TRUE(rx.Poll(true));
    EXPECT_EQ(rx.routing.get(), Routing::safety);
    EXPECT_EQ(order({ 0, 6, 7, 24, 25, 4, 21, 32 }), (V { 0, 6, 7, 24, 25, 4, 21, 32 }));
    EXPECT_EQ(setsOf(6), V {}) << "values read are not written back";
    EXPECT_EQ(setsOf(7), V {});

    // Timecode switched off while a timecode layout is chosen.
    s.setValue(7, { 0 });
    rx.Poll(true);
    ASSERT_EQ(rx.routing.get(), Routing::timecode3);
    sim->clearRequests();
    rx.timecodeEnabled.set(true);
    rx.timecodeEnabled.set(false);
    ASSERT_TRUE(pumpUntil([&] { return ! rx.HasRequestsQueued(); }));
    // Switching on and off may write 39 more than once, and only the last value counts. It is 0,
    // so the layout bit 0x04 goes as well as bit 7, and the routing falls back to merged.
    EXPECT_EQ(setsOf(39).back(), 0);
    EXPECT_EQ(rx.timecodeFlags.get(), 0);
    EXPECT_EQ(rx.routing.get(), Routing::merged);
}

TEST_F(SystemRig, ASkarnModelThatGoesBeforeItsTimecodeSwitchReadTheDeviceStillWritesTheSwitch)
{
    MessageThreadWatchdog watchdog;
    auto& s = add(88);
    givePresets(s);
    s.setValue(6, { 5 });
    s.setValue(7, { 0 });
    s.setValue(40, { 0x02, 0x10, 0x27, 0, 0 });
    s.setValue(39, { 0x04 });
    auto rx = std::make_unique<SkarnRx>(devices, cameras, false, false);
    rx->SetPresetFolder(juce::File(juce::String(folder.root().string())));
    target(*rx);
    ASSERT_FALSE(rx->timecodeEnabled.get());
    // Taken now, because the model is gone by the time the last write is checked.
    const int flags = rx->timecodeFlags.get();
    sim->clearRequests();

    // The page switches timecode on while another request holds the receiver: the read of the
    // flags waits on the worker, and the model goes before it ran.
    HeldRequestLock question(devices.RequestLock(id));
    rx->timecodeEnabled.set(true);
    // One waiter on the lock shows that the worker has reached its read of the flags and is stuck
    // there, which is the moment the test needs.
    ASSERT_TRUE(pumpUntil([&] { return devices.RequestLock(id).waiting() == 1; }));
    watchdog.doing("a model goes with its timecode switch's read waiting");
    // The lock is still held here, so the destructor must hand its writes over and return; waiting
    // for the lock would block the message thread for good, as the release comes after it.
    rx.reset();
    question.release();
    ASSERT_TRUE(pumpUntil([&] { return ! devices.HasLastWrites(id); }));
    // The block of the current timecode, then the flags last read with the switch's bit.
    EXPECT_EQ(order({ 39, 40 }), (V { 40, 39 }));
    EXPECT_EQ(setsOf(39), V { flags | 0x80 });
}

TEST_F(SystemRig, SkarnRefreshReadsItsOwnSettingsInOrder)
{
    auto& s = add(88);
    givePresets(s);
    s.setValue(6, { 1 });
    s.setValue(7, { 0 });
    s.setValue(10, { 0 });
    s.setValue(19, { 1 });
    s.setValue(36, { 1 });
    s.setValue(37, { 2 });
    // Bit 7 of the first byte is real time and the 2 is 25 frames; 0x10, 0x27 read lowest byte
    // first make 0x2710, which is 10000.
    s.setValue(40, { 0x82, 0x10, 0x27, 0, 0 });
    s.setValue(39, { 0x88 });
    SkarnRx rx { devices, cameras, false, false };
    rx.SetPresetFolder(juce::File(juce::String(folder.root().string())));
    target(rx);
    // Switching timecode on (bit 7 of 39) reads 39 again.
    EXPECT_EQ(order({ 10, 19, 36, 37, 40, 39 }), (V { 10, 19, 36, 37, 40, 39, 39 }));
    EXPECT_EQ(rx.buttonMode.get(), WirelessDevice::ButtonModeType::record);
    EXPECT_TRUE(rx.commandThirtySixFlag.get());
    EXPECT_EQ(rx.highPassFilter.get(), HighPassFiltrable::high);
    EXPECT_EQ(rx.frameRate.get(), Rate::fps25);
    EXPECT_TRUE(rx.timecodeRealTime.get());
    EXPECT_EQ(rx.timecodeValue.get(), 10000u);
    EXPECT_TRUE(rx.timecodeEnabled.get());
    EXPECT_EQ(rx.timecodeFlags.get(), 0x88);
    EXPECT_FALSE(rx.IsRefreshing());
    for (int command : { 10, 19, 36, 37, 39, 40 })
        EXPECT_EQ(setsOf(command), V {}) << command;

    // A block with a rate code that is none of the six is not taken at all.
    s.setValue(40, { 0x03, 1, 0, 0, 0 });
    // The refused block also has bit 7 clear and carries the value 1, so taking even a part of it
    // would show in one of the checks below.
    rx.Refresh();
    EXPECT_EQ(rx.frameRate.get(), Rate::fps25);
    EXPECT_TRUE(rx.timecodeRealTime.get());
    EXPECT_EQ(rx.timecodeValue.get(), 10000u);

    // The button: 19 = 1 is "record", else 10 = 1 "marker"; a page writes both.
    s.setValue(19, { 0 });
    s.setValue(10, { 1 });
    rx.Refresh();
    EXPECT_EQ(rx.buttonMode.get(), WirelessDevice::ButtonModeType::marker);
    sim->clearRequests();
    rx.buttonMode.set(WirelessDevice::ButtonModeType::record);
    ASSERT_TRUE(pumpUntil([&] { return ! rx.HasRequestsQueued(); }));
    EXPECT_EQ(setsOf(10), V { 0 });
    EXPECT_EQ(setsOf(19), V { 1 });
}

struct MissingTimecode
{
    // Chooses both the product attached and the flag given to the model's constructor.
    bool thirdGeneration;
    bool completes;
};

class SkarnMissingTimecode : public SystemRig, public ::testing::WithParamInterface<std::size_t>
{
};

const MissingTimecode skarnMissingTimecodeCases[] = {
    MissingTimecode { true, true }, MissingTimecode { false, false }
};

// The third generation's firmware may not answer 40 and 39: its refresh completes without them.
// A refresh cut short never leaves the receiver unable to send its timecode.
TEST_P(SkarnMissingTimecode, RefreshWithoutCommands40And39)
{
    const auto& c = skarnMissingTimecodeCases[GetParam()];
    auto& s = add(c.thirdGeneration ? 97 : 88);
    givePresets(s);
    s.setValue(6, { 1 });
    s.setValue(7, { 0 });
    s.setValue(10, { 0 });
    s.setValue(19, { 0 });
    s.setValue(36, { 1 });
    s.setValue(37, { 1 });
    SkarnRx rx { devices, cameras, false, c.thirdGeneration };
    rx.SetPresetFolder(juce::File(juce::String(folder.root().string())));
    // Values unlike the defaults, set before targeting, so that the checks can tell a property
    // left alone from one that was reset.
    rx.timecodeValue.set(1234);
    rx.timecodeFlags.set(0x81);
    target(rx);
    EXPECT_FALSE(rx.IsRefreshing());
    EXPECT_EQ(rx.timecodeValue.get(), 1234u);
    // Commands 36 and 37 are answered in both cases, but what they gave is stored only when the
    // refresh completes.
    EXPECT_EQ(rx.commandThirtySixFlag.get(), c.completes);
    EXPECT_EQ(rx.highPassFilter.get(), c.completes ? HighPassFiltrable::low : HighPassFiltrable::off);
    EXPECT_EQ(rx.timecodeFlags.get(), c.completes ? 0 : 0x81);
    EXPECT_FALSE(rx.timecodeEnabled.get());

    // Switching timecode on after that refresh sends the block.
    s.setValue(39, { 0 });
    // Command 39 is answered from here on, since switching timecode on reads the flags before it
    // writes them: 0 with bit 7 added is 0x80.
    sim->clearRequests();
    rx.timecodeEnabled.set(true);
    ASSERT_TRUE(pumpUntil([&] { return ! rx.HasRequestsQueued(); }));
    EXPECT_EQ(order({ 40 }), V { 40 });
    EXPECT_EQ(setsOf(39), V { 0x80 });
}

INSTANTIATE_TEST_SUITE_P(Generations, SkarnMissingTimecode,
                         ::testing::Range(std::size_t { 0 }, std::size(skarnMissingTimecodeCases)));

TEST_F(SystemRig, SkarnRestrictedRefresh)
{
    auto& s = add(88);
    givePresets(s);
    s.setValue(6, { 4 });
    s.setValue(7, { 1 });
    s.setValue(5, { 0, 1 });
    SkarnRx rx { devices, cameras, true, false };
    rx.SetPresetFolder(juce::File(juce::String(folder.root().string())));
    // Set before targeting and unlike what the refresh writes, so a routing that followed the
    // mode's 0 would be noticed.
    rx.routing.set(Routing::timecode2);
    target(rx);
    EXPECT_EQ(rx.safetyChannel.get(), 0);
    EXPECT_EQ(setsOf(7), V { 0 }) << "it was on";
    EXPECT_EQ(setsOf(6), V { 0 });
    EXPECT_EQ(rx.outputGainMode.get(), WirelessDevice::OutputGainMode::headphone);
    EXPECT_EQ(rx.routing.get(), Routing::timecode2) << "the routing is left alone";
    // The headphone mode has reached the receiver as well: the first byte of its output gain block
    // went from 0 to 3.
    EXPECT_EQ(s.value(5)[0], 3);
}

TEST_F(SystemRig, SkarnTxButtonStorageAndOrder)
{
    auto& s = add(86);
    s.setValue(6, { 0 });
    s.setValue(21, { 0, 20 });
    s.setValue(12, { 223 });
    s.setValue(5, { 0 });
    s.setValue(13, { 0 });
    s.setValue(19, { 0 });
    s.setValue(33, { 1 });
    s.setValue(10, { 0 });
    s.setValue(4, { 0 });
    s.setValue(37, { 2 });
    s.setValue(35, { 1 });
    // The first byte says that the transmitter is in its case; the other four are the case's id,
    // lowest byte first, shown as the hexadecimal text 12345678.
    s.setValue(32, { 1, 0x78, 0x56, 0x34, 0x12 });
    SkarnTx tx { devices };
    target(tx);
    // The refresh's first poll reads the automatic gain too.
    EXPECT_EQ(order({ 6, 21, 12, 13, 19, 33, 10, 4, 37, 35 }), (V { 21, 6, 21, 12, 13, 19, 33, 10, 4, 37, 35 }));
    EXPECT_EQ(tx.buttonMode.get(), WirelessDevice::ButtonModeType::mute);
    EXPECT_EQ(tx.highPassFilter.get(), HighPassFiltrable::high);
    EXPECT_TRUE(tx.commandThirtyFiveFlag.get());
    EXPECT_TRUE(tx.dropoutEnabled.get());
    for (int command : { 10, 4, 37, 35, 33 })
        EXPECT_EQ(setsOf(command), V {}) << command;

    struct Case
    {
        WirelessDevice::ButtonModeType mode;
        int ten, four;
    };
    // The refresh left the button at mute, so each row is a change. Both commands go out each
    // time, 10 before 4, even from mute to none, where only the value of 4 differs.
    for (const auto& c : { Case { WirelessDevice::ButtonModeType::marker, 1, 1 },
                           Case { WirelessDevice::ButtonModeType::mute, 0, 0 },
                           Case { WirelessDevice::ButtonModeType::none, 0, 1 } })
    {
        sim->clearRequests();
        tx.buttonMode.set(c.mode);
        ASSERT_TRUE(settled(tx));
        EXPECT_EQ(order({ 10, 4 }), (V { 10, 4 }));
        EXPECT_EQ(setsOf(10), V { c.ten });
        EXPECT_EQ(setsOf(4), V { c.four });
    }

    sim->clearRequests();
    EXPECT_TRUE(tx.Poll(true));
    EXPECT_EQ(order({ 0, 1, 32, 21 }), (V { 0, 1, 32, 21 }));
    EXPECT_TRUE(tx.inChargeCase.get());
    EXPECT_EQ(tx.chargeCaseId.get(), "12345678");

    // In its case the storage-mode command is skipped and reported as sent.
    std::atomic<int> storage { 0 };
    s.onStorageMode = [&](bool) { ++storage; };
    EXPECT_TRUE(tx.SendStorageMode(true));
    ASSERT_TRUE(settled(tx));
    EXPECT_EQ(storage, 0);
    s.setValue(32, { 0, 0, 0, 0, 0 });
    // Brings inChargeCase up to date, so that the command sent next is no longer skipped.
    tx.Poll(true);
    EXPECT_TRUE(tx.SendStorageMode(true));
    ASSERT_TRUE(settled(tx));
    s.requests(); // (the device's look waits for what the transport was handed)
    EXPECT_EQ(storage, 1);
}
