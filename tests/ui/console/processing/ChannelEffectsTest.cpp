// The channel configuration's effects page: the channel's echo and reverb editors on the
// console's EFFECTS_PARAMETERS [channel] nodes, over the in-memory link.
#include "ui/console/processing/ChannelEffects.h"
#include "ui/kit/TextTable.h"

#include "console/SvIds.h"

#include "ui/console/channel_config/ChanConfigRig.h"

#include "support/ApplicationWrites.h"
#include "support/PageRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

using tessiv::test::pumpMessages;
using tessiv::test::pumpUntil;

namespace {

// Drives the echo and reverb editors of a ChannelEffects page from both ends: through the channel
// and effect-choice properties the page follows, and through EFFECTS_PARAMETERS nodes on a console
// behind an in-memory link. The fixture seeds and syncs the console first, and each of its tests
// then builds the page as a local, so the page goes before the properties it follows. Setting one
// of those properties shows in the editors at once, whereas a value that has to cross the link, or
// a click, is waited for by pumping messages. The last test makes the same round trip with the
// page that the configuration dialog owns.
struct ChannelEffectsFixture : ::testing::Test
{
    tessiv::test::PageRig page;
    Property_Base<int> channel { 2 };
    Property_Base<ChannelFXTypes> fxType { ChannelFXTypes::None };

    SyncMultiClient& client() { return *page.session->syncClient; }

    void SetUp() override
    {
        // A node's position is its channel number. Delays differ on all nine channels (channel 5
        // holds 0.5), while the reverb model repeats after five steps of 0.2, so channel 5 holds
        // model 0 again.
        for (int c = 0; c < 9; ++c)
        {
            juce::ValueTree node(SvIds::EFFECTS_PARAMETERS);
            node.setProperty(SvIds::echoDelay, 0.1f * (float) c, nullptr);
            node.setProperty(SvIds::reverbModel, 0.2f * (float) (c % 5), nullptr);
            page.console.state.appendChild(node, nullptr);
        }
        // The nodes must exist before this sync, so that the client's tree has them when a page
        // binds. A failure here stops the test body from running.
        ASSERT_TRUE(page.syncConsole());
    }

    juce::ValueTree consoleChannel(int c)
    {
        // Looks at the console's own tree rather than the client's, so a value found here has
        // really crossed the link.
        return getChildOfTypeAt(page.console.state, SvIds::EFFECTS_PARAMETERS, c);
    }
};

} // namespace

// Walks one page through several channels, then edits it and checks which console node received
// the edit.
TEST_F(ChannelEffectsFixture, EditorsFollowTheChannelAndKeepTheLastForNone)
{
    ChannelEffects fx(client(), channel, fxType);
    struct Step
    {
        int channel;
        int bound;
    };
    // The third step follows channel 5, so -1 must leave both editors on 5. Step 0 then shows that
    // 0 counts as a real channel and not as none.
    for (const auto& s : { Step { 2, 2 }, Step { 5, 5 }, Step { -1, 5 }, Step { 0, 0 } })
    {
        channel.set(s.channel);
        ASSERT_NE(fx.echo->effects, nullptr);
        ASSERT_NE(fx.reverb->effects, nullptr);
        EXPECT_EQ(fx.echo->effects->index, s.bound) << s.channel;
        EXPECT_EQ(fx.reverb->effects->index, s.bound) << s.channel;
        // The seed is computed in float and the expectation in double, so the two agree only to
        // within rounding.
        EXPECT_NEAR(fx.echo->delayKnob.getValue(), 0.1 * s.bound, 1.0e-6) << "shows the channel's delay";
        // The knob counts rooms while the node stores steps of 0.2: channel 2 holds 0.4 and the
        // knob reads 2; channel 5 holds 0.0 and the knob reads 0.
        EXPECT_EQ(fx.reverb->sizeModelKnob.getValue(), (double) (s.bound % 5));
        EXPECT_EQ(fx.reverb->roomNameLabel.getText(), ReverbControls::roomName(s.bound % 5));
    }
    // The knobs write the bound channel only.
    channel.set(4);
    // The synchronous notification runs the knob's listeners before setValue returns, as a user's
    // turn would. The full turn arrives on the console as 1.0.
    fx.echo->delayKnob.setValue(fx.echo->delayKnob.getMaximum(), juce::sendNotificationSync);
    // Room 4 goes out as 4 times 0.2, so the console is expected to hold 0.8, give or take float
    // rounding.
    fx.reverb->sizeModelKnob.setValue(4.0, juce::sendNotificationSync);
    ASSERT_TRUE(pumpUntil([&] { return (float) consoleChannel(4)[SvIds::echoDelay] == 1.0f; }));
    ASSERT_TRUE(pumpUntil([&] { return std::abs((float) consoleChannel(4)[SvIds::reverbModel] - 0.8f) < 1.0e-6f; }));
    // Channel 0 was bound just before channel 4. A knob still tied to the earlier channel would
    // have left 1.0 here.
    EXPECT_FLOAT_EQ((float) consoleChannel(0)[SvIds::echoDelay], 0.0f);
    ASSERT_TRUE(pumpUntil([&] { return fx.reverb->roomNameLabel.getText() == "LARGE HALL"; }));
    // The power switch toggles the channel's echo, and its lever follows.
    tessiv::test::pumpMessages();
    // triggerClick queues the click instead of running it, so the result is there only after
    // messages have been pumped.
    fx.echo->powerSwitch.triggerClick();
    ASSERT_TRUE(pumpUntil([&] { return (bool) consoleChannel(4)[SvIds::echoOn]; }));
    EXPECT_TRUE(pumpUntil([&] { return fx.echo->powerSwitch.isOn; }));
}

// A channel's echo and reverb take from the console what their editors can show, as a pad's
// set does: a position outside 0 to 1, NaN or a reverb model that names no room stays out (the
// editor keeps what it held and nothing goes back), and values within come in.
TEST_F(ChannelEffectsFixture, TheChannelsEchoAndReverbTakeOnlyValuesWithinTheirRanges)
{
    ChannelEffects fx(client(), channel, fxType);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One property's check: `valid` goes in first so that the held value is known, then every
    // entry of `hostile` must leave it as it was.
    struct Case
    {
        const char* name;
        double valid;
        std::vector<double> hostile;
        // Reads the editor's side. The console's node and its mirror do take the bad value, so
        // neither could show that it was refused.
        std::function<float()> held;
    };
    // Both references belong to the binding to channel 2. After the switch to channel 4 below, the
    // set is fetched through the editor again.
    auto& echo = *fx.echo->effects;
    auto& reverb = *fx.reverb->effects;
    // The valid 0.0 and 1.0 show that both ends of the range are included. For reverbModel being
    // within 0 to 1 is not enough: 0.5 lies between two rooms, and 1.0 would be step 5 when the
    // last room is step 4, at 0.8.
    const Case cases[] {
        { "echoDelay", 0.25, { -1.0, 1.5, nan, 1e30 }, [&] { return echo.echoDelay.get(); } },
        { "echoLowCut", 0.0, { -0.01, 2.0 }, [&] { return echo.echoLowCut.get(); } },
        { "echoHighCut", 1.0, { 1.01 }, [&] { return echo.echoHighCut.get(); } },
        { "echoMix", 0.5, { 7.0 }, [&] { return echo.echoMix.get(); } },
        { "echoDecay", 0.1, { -3.0 }, [&] { return echo.echoDecay.get(); } },
        { "reverbMix", 1.0, { -0.5, 1e9 }, [&] { return reverb.reverbMix.get(); } },
        { "reverbLowCut", 0.5, { -1.0 }, [&] { return reverb.reverbLowCut.get(); } },
        { "reverbHighCut", 0.5, { 2.0 }, [&] { return reverb.reverbHighCut.get(); } },
        { "reverbModel", 0.8, { -2.0, 0.5, 1.0, nan }, [&] { return reverb.reverbModel.get(); } },
    };
    auto node = consoleChannel(2);
    // (Binding wrote the properties the console's node lacked, with their defaults.)
    pumpMessages(20);
    // Recording starts only after the default writes have drained; begun earlier, it would count
    // them and the emptiness check at the end would fail.
    tessiv::test::ApplicationWrites writes(page.console.state);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const juce::Identifier name(c.name);
        writes.consoleSets(node, name, c.valid);
        // The editor holds a float, so the expectation is narrowed too: 0.1 as a double does not
        // equal 0.1f.
        ASSERT_TRUE(pumpUntil([&] { return c.held() == (float) c.valid; }));
        for (double bad : c.hostile)
        {
            SCOPED_TRACE(bad);
            writes.consoleSets(node, name, bad);
            // Waits until the bad value has reached the client's mirror. Without this the check
            // below could pass just because nothing had arrived yet. NaN is unequal to itself, so
            // it needs its own comparison.
            ASSERT_TRUE(pumpUntil([&] {
                const double mirrored = getChildOfTypeAt(client().tree, SvIds::EFFECTS_PARAMETERS, 2)[name];
                return mirrored == bad || (std::isnan(mirrored) && std::isnan(bad));
            }));
            // Leaves time for a late update of the editor, or for a write back to the console, to
            // show up.
            pumpMessages(5);
            EXPECT_EQ(c.held(), (float) c.valid);
        }
    }
    // The streamed text is evaluated only when the expectation fails, and then there is at least
    // one name for front() to return.
    EXPECT_TRUE(writes.names.empty()) << writes.names.size() << " writes, the first to " << writes.names.front().toString();

    // Bound to a channel whose model names no room, the reverb holds its default.
    consoleChannel(4).setProperty(SvIds::reverbModel, 0.5, nullptr);
    // The mirror must hold 0.5 before the page binds, otherwise the binding would still see the
    // seeded 0.8.
    ASSERT_TRUE(pumpUntil([&] { return (double) getChildOfTypeAt(client().tree, SvIds::EFFECTS_PARAMETERS, 4)[SvIds::reverbModel] == 0.5; }));
    channel.set(4);
    // 0.6 can come neither from channel 4's seed nor from the channel left behind, since both were
    // 0.8; it has to be the default.
    EXPECT_EQ(fx.reverb->effects->reverbModel.get(), 0.6f);
}

// The button's text is looked up as "Done", which the text table (keys in any case) gives as its
// "DONE": the page reads "Done!", as the other Done buttons of the application do.
TEST_F(ChannelEffectsFixture, TheDoneButtonReadsTheTextTablesDone)
{
    // The table is installed before the page is built, so it is in place whenever the label looks
    // up its text.
    installTextTable();
    ChannelEffects fx(client(), channel, fxType);
    EXPECT_EQ(fx.doneButton->label.getText(), "Done!");
}

TEST_F(ChannelEffectsFixture, ThePageShowsTheChosenEditorAndDoneClosesIt)
{
    ChannelEffects fx(client(), channel, fxType);
    fx.setSize(780, 300);
    EXPECT_EQ(fx.echo->getBounds(), juce::Rectangle<int>(0, 0, 780, 244));
    // The button is centred, (780 - 118) / 2 = 331, and starts 8 pixels below the editor's 244.
    EXPECT_EQ(fx.doneButton->getBounds(), juce::Rectangle<int>(331, 252, 118, 39));
    struct Step
    {
        int channel;
        ChannelFXTypes type;
        bool echo, reverb;
    };
    // The last step still asks for the echo, but with no channel neither editor may show.
    for (const auto& s : { Step { 3, ChannelFXTypes::Echo, true, false }, Step { 3, ChannelFXTypes::Reverb, false, true },
                           Step { 3, ChannelFXTypes::None, false, false }, Step { -1, ChannelFXTypes::Echo, false, false } })
    {
        channel.set(s.channel);
        fxType.set(s.type);
        EXPECT_EQ(fx.echo->isVisible(), s.echo) << (int) s.type;
        EXPECT_EQ(fx.reverb->isVisible(), s.reverb) << (int) s.type;
    }
    channel.set(3);
    fxType.set(ChannelFXTypes::Reverb);
    int changes = 0;
    // Connected after the choice of Reverb, so the count covers nothing but what Done changes.
    sigslot::scoped_connection counted = fxType.changed.connect([&](ChannelFXTypes) { ++changes; });
    fx.doneButton->triggerClick();
    ASSERT_TRUE(pumpUntil([&] { return fxType.get() == ChannelFXTypes::None; }));
    fx.doneButton->triggerClick();
    pumpMessages();
    EXPECT_EQ(changes, 1) << "a second Done changes nothing";
    fx.setSize(780, 200);
    EXPECT_EQ(fx.doneButton->getBounds(), juce::Rectangle<int>(331, 181, 118, 39));
    // The descriptions of the channel's knobs.
    EXPECT_EQ(fx.reverb->highCutKnob.getDescription(), "High Cut");
    EXPECT_EQ(fx.reverb->sizeModelKnob.getDescription(), "Size Slider");
    EXPECT_EQ(fx.echo->lowCutKnob.getDescription(), "Low Cut");
}

TEST_F(ChannelEffectsFixture, SnapshotOfThePage)
{
    ChannelEffects fx(client(), channel, fxType);
    fx.setSize(780, 300);
    channel.set(1);
    struct Probe
    {
        ChannelFXTypes type;
        int x, y;
        juce::uint32 argb;
        int tolerance;
    };
    const std::vector<Probe> probes {
        { ChannelFXTypes::Echo, 335, 256, 0xFF000000, 0 }, // "Done", black, below the editor
        { ChannelFXTypes::Echo, 3, 60, 0xFF131313, 3 },    // the echo's body
        { ChannelFXTypes::Reverb, 3, 3, 0xFF394558, 3 },   // the reverb's blue
        { ChannelFXTypes::Reverb, 20, 100, 0xFFEDEDED, 40 }, // its outline, 6 wide around x 19
    };
    for (const auto& p : probes)
    {
        fxType.set(p.type);
        const auto image = page.snapshot(fx, "channel-effects-" + juce::String((int) p.type));
        EXPECT_TRUE(tessiv::test::pixelIs(image, p.x, p.y, p.argb, "channel-effects", p.tolerance)) << p.x << "," << p.y;
    }
    // These positions hold for the 780 by 300 size set at the top of the test.
    EXPECT_EQ(fx.echo->powerSwitch.getBounds(), juce::Rectangle<int>(49, 97, 40, 105));
    EXPECT_EQ(fx.echo->delayKnob.getBounds(), juce::Rectangle<int>(496, 91, 117, 117));
    EXPECT_EQ(fx.echo->lowCutKnob.getBounds(), juce::Rectangle<int>(297, 93, 57, 57));
    EXPECT_EQ(fx.reverb->powerSwitch.getBounds(), juce::Rectangle<int>(68, 89, 25, 67));
    EXPECT_EQ(fx.reverb->roomNameBounds, juce::Rectangle<int>(540, 183, 160, 27));
}

TEST(ChannelEffectsInTheDialog, EchoAndReverbEditTheDialogsChannelAndDoneCloses)
{
    tessiv::test::ChanConfigRig r([](juce::ValueTree& root) {
        // Appends until a ninth node exists, so the loop works whatever number of them the rig's
        // tree already has.
        while (getChildOfTypeAt(root, SvIds::EFFECTS_PARAMETERS, 8).isValid() == false)
            root.appendChild(juce::ValueTree(SvIds::EFFECTS_PARAMETERS), nullptr);
    });
    ASSERT_TRUE(r.synced);
    r.plug(0x30, tessiv::test::large);
    auto& panel = *r.dialog->bravixContent;
    r.dialog->channelIndex.set(3);
    // The panel's own property takes the part that fxType plays in the fixture: setting it shows
    // the page, and Done puts it back to None.
    panel.openEffect.set(ChannelFXTypes::Echo);
    auto& page = *panel.effectsPage;
    ASSERT_TRUE(page.isVisible());
    EXPECT_TRUE(page.echo->isVisible());
    EXPECT_EQ(page.echo->effects->index, 3);
    // The level knob edits echoMix. 0.75 is exact in binary, so the comparison below needs no
    // tolerance.
    page.echo->levelKnob.setValue(0.75, juce::sendNotificationSync);
    ASSERT_TRUE(pumpUntil([&] { return (float) r.consoleValue(SvIds::EFFECTS_PARAMETERS, 3, SvIds::echoMix) == 0.75f; }));

    // Another channel of the dialog: the editors follow it.
    r.dialog->channelIndex.set(1);
    EXPECT_EQ(page.echo->effects->index, 1);
    EXPECT_EQ(page.reverb->effects->index, 1);
    panel.openEffect.set(ChannelFXTypes::Reverb);
    EXPECT_TRUE(page.reverb->isVisible());
    EXPECT_FALSE(page.echo->isVisible());
    // The starting state is read instead of assumed, and the test asks only that the click flips
    // it. A property the node lacks reads as false.
    const bool wasOn = (bool) r.consoleValue(SvIds::EFFECTS_PARAMETERS, 1, SvIds::reverbOn);
    ASSERT_TRUE(page.reverb->powerSwitch.isEnabled()) << "the channel's effects are open to editing";
    page.reverb->powerSwitch.triggerClick();
    ASSERT_TRUE(pumpUntil([&] { return (bool) r.consoleValue(SvIds::EFFECTS_PARAMETERS, 1, SvIds::reverbOn) != wasOn; }));

    page.doneButton->triggerClick();
    ASSERT_TRUE(pumpUntil([&] { return panel.openEffect.get() == ChannelFXTypes::None; }));
    EXPECT_FALSE(page.isVisible());
}
