// The effects page of the larger consoles' processing tab against a console at the other end of
// the session's client: the echo and reverb buttons follow the dialog's channel's switches on
// the console, and a click opens an editor without writing anything.
#include "ui/console/channel_config/EffectsBasicControls.h"

#include "console/SvIds.h"

#include "support/PageRig.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace {

struct EffectsRig
{
    EffectsRig()
    {
        // Channel c's echo is on for the odd channels, its reverb for channels 2 and 5.
        for (int c = 0; c < 9; ++c)
            pages.console.state.appendChild(juce::ValueTree(SvIds::EFFECTS_PARAMETERS)
                                                .setProperty(SvIds::echoOn, c % 2 == 1, nullptr)
                                                .setProperty(SvIds::reverbOn, c == 2 || c == 5, nullptr),
                                            nullptr);
        synced = pages.syncConsole();
        page = std::make_unique<EffectsBasicControls>(*pages.session->syncClient, channelIndex, openEffect, interaction);
        page->setSize(620, 300);
    }

    juce::ValueTree consoleNode(int c) { return getChildOfTypeAt(pages.console.state, SvIds::EFFECTS_PARAMETERS, c); }

    // The console switches channel c's effect.
    bool consoleSwitches(int c, const juce::Identifier& name, bool on)
    {
        consoleNode(c).setProperty(name, on, nullptr);
        return pumpUntil([&] {
            return (bool) getChildOfTypeAt(pages.session->syncClient->tree, SvIds::EFFECTS_PARAMETERS, c)[name] == on;
        });
    }

    std::pair<bool, bool> lit() const { return { page->echoButton->active, page->reverbButton->active }; }

    PageRig pages;
    bool synced = false;
    Property_Base<int> channelIndex { 0 };
    Property_Base<ChannelFXTypes> openEffect { ChannelFXTypes::None };
    sigslot::signal_st<> interaction;
    std::unique_ptr<EffectsBasicControls> page;
};

} // namespace

TEST(EffectsBasicControls, TheButtonsShowTheSwitchesOfTheDialogsChannel)
{
    EffectsRig r;
    ASSERT_TRUE(r.synced);
    using Lit = std::pair<bool, bool>;
    struct Case
    {
        int channel;
        Lit shown;
    };
    // A channel outside the dialog's (none, or a stray value) leaves what the last one showed.
    const Case cases[] = { { 0, { false, false } }, { 1, { true, false } }, { 2, { false, true } }, { -1, { false, true } },
                           { 5, { true, true } },   { 9, { true, true } },  { 8, { false, false } } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.channel);
        r.channelIndex.set(c.channel);
        EXPECT_EQ(r.lit(), c.shown);
    }
}

TEST(EffectsBasicControls, ASwitchMadeOnTheConsoleShowsOnlyForTheShownChannel)
{
    EffectsRig r;
    ASSERT_TRUE(r.synced);
    r.channelIndex.set(3);
    ASSERT_EQ(r.lit(), std::make_pair(true, false));

    ASSERT_TRUE(r.consoleSwitches(3, SvIds::reverbOn, true));
    EXPECT_EQ(r.lit(), std::make_pair(true, true));
    ASSERT_TRUE(r.consoleSwitches(3, SvIds::echoOn, false));
    EXPECT_EQ(r.lit(), std::make_pair(false, true));

    // Another channel's switches change nothing shown; they show once that channel is chosen.
    ASSERT_TRUE(r.consoleSwitches(4, SvIds::echoOn, true));
    ASSERT_TRUE(r.consoleSwitches(4, SvIds::reverbOn, true));
    EXPECT_EQ(r.lit(), std::make_pair(false, true));
    r.channelIndex.set(4);
    EXPECT_EQ(r.lit(), std::make_pair(true, true));
}

TEST(EffectsBasicControls, AClickOpensTheEffectsEditorAndWritesNoSwitch)
{
    EffectsRig r;
    ASSERT_TRUE(r.synced);
    r.channelIndex.set(2);
    pumpMessages(50);
    const int sentBefore = r.pages.console.messagesFromApp();

    struct Case
    {
        DeviceConfigButton* button;
        ChannelFXTypes opens;
    };
    for (const auto& c : { Case { r.page->echoButton.get(), ChannelFXTypes::Echo },
                           Case { r.page->reverbButton.get(), ChannelFXTypes::Reverb } })
    {
        r.openEffect.set(ChannelFXTypes::None);
        c.button->triggerClick();
        ASSERT_TRUE(deliverPosted());
        EXPECT_EQ(r.openEffect.get(), c.opens);
    }
    pumpMessages(50);
    EXPECT_EQ(r.pages.console.messagesFromApp(), sentBefore);
    EXPECT_FALSE((bool) r.consoleNode(2)[SvIds::echoOn]);
    EXPECT_TRUE((bool) r.consoleNode(2)[SvIds::reverbOn]);
    EXPECT_EQ(r.lit(), std::make_pair(false, true));
}

TEST(EffectsBasicControls, TheButtonsStandFiftyPixelsApartAboutTheCentreWithTheirLabelsBelow)
{
    struct Case
    {
        int w, h;
        juce::Rectangle<int> echo, reverb, echoLabel, reverbLabel;
    };
    // On a narrow page the boxes shrink below the buttons' 80 px and the buttons overhang them.
    const Case cases[] = {
        { 620, 300, { 205, 110, 80, 80 }, { 335, 110, 80, 80 }, { 205, 190, 80, 20 }, { 335, 190, 80, 20 } },
        { 621, 200, { 205, 60, 80, 80 }, { 335, 60, 80, 80 }, { 205, 140, 80, 20 }, { 335, 140, 80, 20 } },
        { 150, 300, { -15, 110, 80, 80 }, { 85, 110, 80, 80 }, { 0, 190, 50, 20 }, { 100, 190, 50, 20 } },
    };
    EffectsRig r;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        r.page->setSize(c.w, c.h);
        EXPECT_EQ(r.page->echoButton->getBounds(), c.echo);
        EXPECT_EQ(r.page->reverbButton->getBounds(), c.reverb);
        EXPECT_EQ(r.page->echoLabel.getBounds(), c.echoLabel);
        EXPECT_EQ(r.page->reverbLabel.getBounds(), c.reverbLabel);
    }
}
