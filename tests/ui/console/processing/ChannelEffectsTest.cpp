// The channel configuration's effects page: the channel's echo and reverb editors on the
// console's EFFECTS_PARAMETERS [channel] nodes, over the in-memory link.
#include "ui/console/processing/ChannelEffects.h"

#include "console/SvIds.h"

#include "support/PageRig.h"

#include <gtest/gtest.h>

using tessiv::test::pumpMessages;
using tessiv::test::pumpUntil;

namespace {

struct ChannelEffectsFixture : ::testing::Test
{
    tessiv::test::PageRig page;
    Property_Base<int> channel { 2 };
    Property_Base<ChannelFXTypes> fxType { ChannelFXTypes::None };

    SyncMultiClient& client() { return *page.session->syncClient; }

    void SetUp() override
    {
        for (int c = 0; c < 9; ++c)
        {
            juce::ValueTree node(SvIds::EFFECTS_PARAMETERS);
            node.setProperty(SvIds::echoDelay, 0.1f * (float) c, nullptr);
            node.setProperty(SvIds::reverbModel, 0.2f * (float) (c % 5), nullptr);
            page.console.state.appendChild(node, nullptr);
        }
        ASSERT_TRUE(page.syncConsole());
    }

    juce::ValueTree consoleChannel(int c)
    {
        return getChildOfTypeAt(page.console.state, SvIds::EFFECTS_PARAMETERS, c);
    }
};

} // namespace

TEST_F(ChannelEffectsFixture, EditorsFollowTheChannelAndKeepTheLastForNone)
{
    ChannelEffects fx(client(), channel, fxType);
    struct Step
    {
        int channel;
        int bound;
    };
    for (const auto& s : { Step { 2, 2 }, Step { 5, 5 }, Step { -1, 5 }, Step { 0, 0 } })
    {
        channel.set(s.channel);
        ASSERT_NE(fx.echo->effects, nullptr);
        ASSERT_NE(fx.reverb->effects, nullptr);
        EXPECT_EQ(fx.echo->effects->index, s.bound) << s.channel;
        EXPECT_EQ(fx.reverb->effects->index, s.bound) << s.channel;
        EXPECT_NEAR(fx.echo->delayKnob.getValue(), 0.1 * s.bound, 1.0e-6) << "shows the channel's delay";
        EXPECT_EQ(fx.reverb->sizeModelKnob.getValue(), (double) (s.bound % 5));
        EXPECT_EQ(fx.reverb->roomNameLabel.getText(), ReverbControls::roomName(s.bound % 5));
    }
    // The knobs write the bound channel only.
    channel.set(4);
    fx.echo->delayKnob.setValue(fx.echo->delayKnob.getMaximum(), juce::sendNotificationSync);
    fx.reverb->sizeModelKnob.setValue(4.0, juce::sendNotificationSync);
    ASSERT_TRUE(pumpUntil([&] { return (float) consoleChannel(4)[SvIds::echoDelay] == 1.0f; }));
    ASSERT_TRUE(pumpUntil([&] { return std::abs((float) consoleChannel(4)[SvIds::reverbModel] - 0.8f) < 1.0e-6f; }));
    EXPECT_FLOAT_EQ((float) consoleChannel(0)[SvIds::echoDelay], 0.0f);
    ASSERT_TRUE(pumpUntil([&] { return fx.reverb->roomNameLabel.getText() == "LARGE HALL"; }));
    // The power switch toggles the channel's echo, and its lever follows.
    tessiv::test::pumpMessages();
    fx.echo->powerSwitch.triggerClick();
    ASSERT_TRUE(pumpUntil([&] { return (bool) consoleChannel(4)[SvIds::echoOn]; }));
    EXPECT_TRUE(pumpUntil([&] { return fx.echo->powerSwitch.isOn; }));
}

TEST_F(ChannelEffectsFixture, ThePageShowsTheChosenEditorAndDoneClosesIt)
{
    ChannelEffects fx(client(), channel, fxType);
    fx.setSize(780, 300);
    EXPECT_EQ(fx.echo->getBounds(), juce::Rectangle<int>(0, 0, 780, 244));
    EXPECT_EQ(fx.doneButton->getBounds(), juce::Rectangle<int>(331, 252, 118, 39));
    struct Step
    {
        int channel;
        ChannelFXTypes type;
        bool echo, reverb;
    };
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
