// The channel configuration dialog against the console at the other end of the tree client: the
// panel the current console's product chooses, the channel stepping and the console's selected
// channel, the pages' enabling, and the colour selector.
#include "ChanConfigRig.h"
#include "support/RepaintRecorder.h"

#include "ui/console/channel_config/ChannelConfigArtwork.h"
#include "ui/console/channel_config/SourceSetupJvx.h"
#include "ui/kit/Palette.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace {

// Sets channel c's source on the console and waits for the application's mirror.
void sourceOn(ChanConfigRig& r, int channel, int source)
{
    r.consoleSets(SvIds::CHANNEL, channel, SvIds::channelInputSource, source);
    ASSERT_TRUE(r.mirrored(SvIds::CHANNEL, channel, SvIds::channelInputSource, source))
        << "the application holds " << getChildOfTypeAt(r.client.tree, SvIds::CHANNEL, channel)[SvIds::channelInputSource].toString()
        << ", the console " << r.consoleValue(SvIds::CHANNEL, channel, SvIds::channelInputSource).toString();
}

} // namespace

TEST(ChanConfigDialog, TheCurrentConsolesProductChoosesThePanelAndAnUnknownDeviceHidesTheDialog)
{
    ChanConfigRig r;
    ASSERT_TRUE(r.synced);
    auto& d = *r.dialog;
    struct Case
    {
        std::uint16_t product;
        int type;
        juce::Component* shown;
    };
    const Case cases[] = {
        { 0x30, large, d.bravixContent.get() },    { 0x78, large, d.bravixContent.get() },
        { 0x4F, compact, d.tamloContent.get() },   { 0x50, compact, d.tamloContent.get() },
        { 0x38, streaming, d.vocaloContent.get() }, { 0x55, streaming, d.vocaloContent.get() },
        { 0x72, large, d.bravixContent.get() },
    };
    int serial = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.product);
        r.plug(c.product, c.type, "C-" + std::to_string(++serial));
        EXPECT_EQ(d.ShownContent(), c.shown);
        EXPECT_EQ(d.ShownContent()->getBounds(), juce::Rectangle<int>(54, 114, 780, 421));
    }

    // Another product leaves the panel shown as it was.
    r.plug(42, large, "OTHER");
    EXPECT_EQ(d.ShownContent(), d.bravixContent.get());

    d.dialogVisible(true);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(r.dialogHidden.get());
    r.currentDevice.set({ large, 0x7777u });
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(r.dialogHidden.get());
}

TEST(ChanConfigDialog, PreviousAndNextStepOverChannelsWithoutASourceAndTheCompactConsolesFourAndFive)
{
    struct Case
    {
        const char* what;
        int type;
        std::vector<int> withoutSource;
        int from;
        bool next;
        int expected;
    };
    const Case cases[] = {
        { "large, next", large, {}, 3, true, 4 },
        { "large, previous wraps", large, {}, 0, false, 8 },
        { "large, next wraps", large, {}, 8, true, 0 },
        { "large, a channel without source", large, { 4 }, 3, true, 5 },
        { "large, previous over two", large, { 1, 2 }, 3, false, 0 },
        { "compact, next skips 4 and 5", compact, {}, 3, true, 6 },
        { "compact, previous skips 5 and 4", compact, {}, 6, false, 3 },
        { "compact, and a channel without source", compact, { 6 }, 3, true, 7 },
        { "only the open channel has a source", large, { 0, 1, 3, 4, 5, 6, 7, 8 }, 2, true, 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ChanConfigRig r;
        ASSERT_TRUE(r.synced);
        r.plug(c.type == large ? 0x30 : 0x4F, c.type);
        for (const int ch : c.withoutSource)
            sourceOn(r, ch, -1);
        auto& panel = r.larger(c.type);
        r.dialog->channelIndex.set(c.from);
        panel.processorType.set(ChannelProcessorType::compressor);
        if (c.next)
            panel.nextButton->triggerClick();
        else
            panel.previousButton->triggerClick();
        pumpMessages();
        EXPECT_EQ(r.dialog->channelIndex.get(), c.expected);
        // A step always returns to the main page.
        EXPECT_EQ(panel.processorType.get(), ChannelProcessorType::none);
        EXPECT_TRUE(panel.sourceSetup->isVisible());
    }
}

TEST(ChanConfigDialog, TheChannelFollowsTheConsolesSelectionBothWaysAndIgnoresAChannelItCannotHave)
{
    ChanConfigRig r;
    ASSERT_TRUE(r.synced);
    r.plug(0x30, large);
    auto& channel = r.dialog->channelIndex;

    channel.set(5);
    ASSERT_TRUE(pumpUntil([&] { return (int) r.consoleValue(SvIds::SYSTEM, 0, SvIds::systemChannelSelected) == 5; }));

    struct Case
    {
        int fromConsole;
        int expected;
    };
    const Case cases[] = { { 7, 7 }, { 12, 7 }, { -5, 7 }, { 2, 2 }, { 9, 2 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fromConsole);
        r.consoleSets(SvIds::SYSTEM, 0, SvIds::systemChannelSelected, c.fromConsole);
        ASSERT_TRUE(r.mirrored(SvIds::SYSTEM, 0, SvIds::systemChannelSelected, c.fromConsole));
        EXPECT_EQ(channel.get(), c.expected);
    }
    // The bindings stay on the last channel the dialog could open.
    ASSERT_NE(r.dialog->bravixContent->channel, nullptr);
}

TEST(ChanConfigDialog, TheSubPagesAreEnabledBySourceBypassAndAdvancedAndDrawnFaintWhenNot)
{
    struct Case
    {
        int source;
        bool bypass, advanced, hosted;
        bool effects, processor;
    };
    const Case cases[] = {
        { 0, false, false, false, true, false }, { 0, false, true, false, true, true },
        { 0, true, true, false, false, false },  { 4, false, true, false, true, true },
        { 7, false, true, false, false, true },  { 10, true, true, false, false, false },
        { 11, false, true, false, false, false }, { 15, false, false, false, false, false },
        { 9, true, false, true, false, true },
    };
    ChanConfigRig r;
    ASSERT_TRUE(r.synced);
    r.plug(0x30, large);
    auto& panel = *r.dialog->bravixContent;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.source) + (c.bypass ? " bypass" : "") + (c.advanced ? " advanced" : "")
                     + (c.hosted ? " hosted" : ""));
        r.consoleSets(SvIds::CHANNEL, 1, SvIds::channelBypassProcessing, c.bypass);
        r.consoleSets(SvIds::CHANNEL, 1, SvIds::channelAdvancedProcessing, c.advanced);
        ASSERT_TRUE(r.mirrored(SvIds::CHANNEL, 1, SvIds::channelBypassProcessing, c.bypass));
        ASSERT_TRUE(r.mirrored(SvIds::CHANNEL, 1, SvIds::channelAdvancedProcessing, c.advanced));
        sourceOn(r, 1, c.source);
        r.engine->sourceIsUsb2Main.set(c.hosted);
        r.engine->hostedDeviceSupported.set(c.hosted);
        r.dialog->channelIndex.set(-1);
        r.dialog->channelIndex.set(1);
        EXPECT_EQ(panel.effectsPage->isEnabled(), c.effects);
        EXPECT_EQ(panel.processorPage->isEnabled(), c.processor);
        EXPECT_FLOAT_EQ(panel.effectsPage->getAlpha(), c.effects ? 1.0f : 0.4f);
        EXPECT_FLOAT_EQ(panel.processorPage->getAlpha(), c.processor ? 1.0f : 0.4f);
    }
}

TEST(ChanConfigDialog, OpeningAnEffectClosesTheProcessorAndTheBackButtonReturnsToTheMainPage)
{
    ChanConfigRig r;
    ASSERT_TRUE(r.synced);
    r.plug(0x30, large);
    auto& panel = *r.dialog->bravixContent;
    r.dialog->channelIndex.set(0);

    panel.processorType.set(ChannelProcessorType::equaliser);
    EXPECT_TRUE(panel.processorPage->isVisible());
    EXPECT_TRUE(panel.backButton->isVisible());
    EXPECT_FALSE(panel.sourceSetup->isVisible());

    panel.openEffect.set(ChannelFXTypes::Echo);
    EXPECT_EQ(panel.processorType.get(), ChannelProcessorType::none);
    EXPECT_TRUE(panel.effectsPage->isVisible());
    EXPECT_FALSE(panel.processorPage->isVisible());

    panel.backButton->triggerClick();
    pumpMessages();
    EXPECT_EQ(panel.openEffect.get(), ChannelFXTypes::None);
    EXPECT_TRUE(panel.sourceSetup->isVisible());
    EXPECT_TRUE(panel.closeButton->isVisible());
    EXPECT_FALSE(panel.backButton->isVisible());

    // Closing hides the dialog and drops the channel, unless the console's board keeps it.
    r.dialog->dialogVisible(true);
    panel.closeButton->triggerClick();
    pumpMessages();
    EXPECT_FALSE(r.dialog->isVisible());
    EXPECT_EQ(r.dialog->channelIndex.get(), -1);
}

TEST(ChanConfigDialog, BothSubPagesLeftOpenWhileAnotherModelWasCurrentGiveWayToTheMainPage)
{
    ChanConfigRig r;
    ASSERT_TRUE(r.synced);
    r.plug(0x4F, compact, "C-1");
    auto& panel = *r.dialog->bravixContent;
    // The large console's panel is not the current one: it leaves both page states as they come.
    panel.processorType.set(ChannelProcessorType::equaliser);
    panel.openEffect.set(ChannelFXTypes::Echo);
    ASSERT_NE(panel.processorType.get(), ChannelProcessorType::none);
    ASSERT_NE(panel.openEffect.get(), ChannelFXTypes::None);

    r.plug(0x30, large, "C-2");
    r.dialog->channelIndex.set(r.dialog->channelIndex.get() == 1 ? 2 : 1);
    EXPECT_EQ(panel.processorType.get(), ChannelProcessorType::none);
    EXPECT_EQ(panel.openEffect.get(), ChannelFXTypes::None);
    EXPECT_TRUE(panel.closeButton->isVisible());
    EXPECT_FALSE(panel.backButton->isVisible());
    EXPECT_TRUE(panel.sourceSetup->isVisible());
    EXPECT_TRUE(panel.sourceProcessing->isVisible());
    EXPECT_FALSE(panel.processorPage->isVisible());
    EXPECT_FALSE(panel.effectsPage->isVisible());
}

TEST(ChanConfigDialog, AModelsSourceSetupShowsTheChannelSteppedToWhileAnotherModelWasShown)
{
    ChanConfigRig r;
    ASSERT_TRUE(r.synced);
    auto& d = *r.dialog;
    r.plug(0x30, large, "C-1");
    d.channelIndex.set(2);

    // Source 2 is the compact console's headset.
    r.plug(0x4F, compact, "C-2");
    ASSERT_EQ(d.channelIndex.get(), 2);
    auto& compactTab = *d.tamloSourceSetup;
    ASSERT_NE(compactTab.channelView, nullptr);
    EXPECT_EQ((int) compactTab.channelView->channelInputSource.get(), 2);
    EXPECT_TRUE(compactTab.headsetDisplay->isVisible());

    d.channelIndex.set(1);
    r.plug(0x38, streaming, "C-3");
    ASSERT_EQ(d.channelIndex.get(), 1);
    auto* streamingTab = dynamic_cast<SourceSetupJvx*>(d.vocaloContent->sourceSetup.get());
    ASSERT_NE(streamingTab, nullptr);
    ASSERT_NE(streamingTab->channelView, nullptr);
    EXPECT_EQ((int) streamingTab->channelView->channelInputSource.get(), 1);
    EXPECT_EQ(streamingTab->iconDisplay->shownChannel, 1) << "the headset's picture";

    // And back on the large console, its tab is on the channel too.
    r.plug(0x30, large, "C-4");
    ASSERT_EQ(d.channelIndex.get(), 1);
    EXPECT_EQ((int) d.bravixSourceSetup->channelView->channelInputSource.get(), 1);
}

TEST(ChanConfigDialog, TheColourSelectorShowsTheSourcesColourWithoutWritingAndWritesWhatTheUserPicks)
{
    ChanConfigRig r;
    ASSERT_TRUE(r.synced);
    r.plug(0x30, large);
    auto& panel = *r.dialog->bravixContent;

    struct Case
    {
        int channel;
        juce::uint32 colour;
        int positions;
        int shownAt;
    };
    // 0xff00b800 is the sixth selectable colour; combo inputs offer their own colour first.
    const Case cases[] = {
        { 0, 0xff00b800, 13, 6 },
        { 8, 0xff00b800, 12, 5 },
        { 2, 0xff123456, 13, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.channel);
        r.consoleSets(SvIds::INPUTSOURCE, c.channel, SvIds::inputColour, juce::Colour(c.colour).toString());
        ASSERT_TRUE(r.mirrored(SvIds::INPUTSOURCE, c.channel, SvIds::inputColour, juce::Colour(c.colour).toString()));
        r.dialog->channelIndex.set(c.channel);
        if (! panel.colourSelector->isVisible())
            panel.colourPickButton->triggerClick();
        pumpMessages();
        ASSERT_TRUE(panel.colourSelector->isVisible());
        EXPECT_EQ((int) panel.colourSelector->slider.getMaximum() + 1, c.positions);
        EXPECT_EQ((int) panel.colourSelector->slider.getValue(), c.shownAt);
        pumpMessages(50);
        EXPECT_EQ(r.consoleValue(SvIds::INPUTSOURCE, c.channel, SvIds::inputColour).toString(),
                  juce::Colour(c.colour).toString());
    }

    // The user's choice is written and announced.
    juce::Colour announced;
    sigslot::scoped_connection heard = panel.colourPicked.connect([&](juce::Colour col) { announced = col; });
    panel.colourSelector->slider.setValue(1, juce::sendNotificationSync);
    const auto chosen = panel.colourSelector->sliderLook.colours[1];
    EXPECT_EQ(announced, chosen);
    ASSERT_TRUE(pumpUntil([&] {
        return r.consoleValue(SvIds::INPUTSOURCE, 2, SvIds::inputColour).toString() == chosen.toString();
    }));
    EXPECT_EQ(panel.colourPickButton->swatchColour, chosen);

    // Any other press on the panel closes the selector.
    panel.nextButton->triggerClick();
    pumpMessages();
    EXPECT_FALSE(panel.colourSelector->isVisible());
}

// The console gives the open channel another source: the header draws that source's type and
// colour, and the colour the user picks then is that source's, never the old one's.
TEST(ChanConfigDialog, AColourPickedAfterTheConsoleChangedTheChannelsSourceIsTheNewSources)
{
    ChanConfigRig r;
    ASSERT_TRUE(r.synced);
    r.plug(0x30, large);
    auto& panel = *r.dialog->bravixContent;
    r.dialog->channelIndex.set(1);
    pumpMessages(50);
    const juce::Colour newSource(0xff123456);
    r.consoleSets(SvIds::INPUTSOURCE, 4, SvIds::inputColour, newSource.toString());
    r.consoleSets(SvIds::INPUTSOURCE, 4, SvIds::inputType, 1);
    ASSERT_TRUE(r.mirrored(SvIds::INPUTSOURCE, 4, SvIds::inputType, 1));
    sourceOn(r, 1, 4);
    pumpMessages(50);
    EXPECT_EQ(panel.iconColour, newSource);
    EXPECT_EQ(panel.mainArt.arg, 1) << "the new source's input type";
    // The header hears the new source's type, not the old one's.
    r.consoleSets(SvIds::INPUTSOURCE, 4, SvIds::inputType, 2);
    ASSERT_TRUE(pumpUntil([&] { return panel.mainArt.arg == 2; }));
    r.consoleSets(SvIds::INPUTSOURCE, 1, SvIds::inputType, 1);
    ASSERT_TRUE(r.mirrored(SvIds::INPUTSOURCE, 1, SvIds::inputType, 1));
    pumpMessages(20);
    EXPECT_EQ(panel.mainArt.arg, 2);

    panel.colourPickButton->triggerClick();
    pumpMessages();
    ASSERT_TRUE(panel.colourSelector->isVisible());
    panel.colourSelector->slider.setValue(1, juce::sendNotificationSync);
    const auto chosen = panel.colourSelector->sliderLook.colours[1];
    ASSERT_TRUE(pumpUntil([&] {
        return r.consoleValue(SvIds::INPUTSOURCE, 4, SvIds::inputColour).toString() == chosen.toString();
    }));
    EXPECT_EQ(r.consoleValue(SvIds::INPUTSOURCE, 1, SvIds::inputColour).toString(), juce::Colour(0xff00b800).toString());
}

// A source with no colour yet, whichever way the console says so, is drawn in the display's grey
// on the dialog's dark face; any colour it has is drawn as it is.
TEST(ChanConfigDialog, ASourceWithoutColourIsDrawnGrey)
{
    const std::pair<juce::uint32, juce::uint32> cases[] = {
        { 0xff000000u, 0xff848484u }, // opaque black
        { 0x00000000u, 0xff848484u }, // the console's default
        { 0x00ff0000u, 0xff848484u }, // any colour with no opacity
        { 0xffff0000u, 0xffff0000u },
        { 0xff010101u, 0xff010101u },
    };
    for (const auto& [source, drawn] : cases)
        EXPECT_EQ(chanconfig::drawnSourceColour(juce::Colour(source)).getARGB(), drawn) << juce::String::toHexString(source);
}

TEST(ChanConfigDialog, ThePageDotsColourTheOpenChannelAndTheCompactConsoleHasNoDotsForFourAndFive)
{
    ChanConfigRig r;
    ASSERT_TRUE(r.synced);
    r.plug(0x4F, compact);
    r.dialog->setVisible(true);
    r.dialog->resized();
    auto& dots = *r.dialog->tamloContent->pageDots;
    EXPECT_EQ(dots.getBounds(), juce::Rectangle<int>(303, 63, 174, 7));
    for (const int hidden : { 4, 5 })
        EXPECT_FALSE(dots.Shows(hidden));

    r.dialog->channelIndex.set(3);
    EXPECT_EQ(dots.colour, juce::Colour(0xff00b800));
    auto image = r.rig.snapshot(dots, "compact-dots");
    const auto centreOf = [&](int i) { return dots.dotBounds[(size_t) i].getCentre().toInt(); };
    // The open channel's disc is in the source's colour; the others in the neutral gradient.
    EXPECT_GT(image.getPixelAt(centreOf(3).x, centreOf(3).y).getGreen(), 120);
    EXPECT_LT(image.getPixelAt(centreOf(6).x, centreOf(6).y).getGreen(), 120);
    EXPECT_TRUE(dots.dotBounds[4].isEmpty());
    EXPECT_TRUE(dots.dotBounds[5].isEmpty());

    // A colour picked recolours the disc at once.
    r.dialog->tamloContent->colourPicked(juce::Colour(0xffff00e5));
    EXPECT_EQ(dots.colour, juce::Colour(0xffff00e5));
}

// A step shows the colour of the source of the channel stepped to in everything that carries it
// (the header's icons, the swatch, the disc, the switches), from the step on: not one colour
// announced on the way is the last channel's.
TEST(ChanConfigDialog, AStepShowsTheColourOfTheChannelSteppedToAtOnce)
{
    struct Case
    {
        const char* what;
        int type;
        int from;
        bool next;
        int to;
    };
    const Case cases[] = {
        { "large, next", large, 2, true, 3 },
        { "large, previous wraps", large, 0, false, 8 },
        { "compact, next over four and five", compact, 3, true, 6 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Every source in a colour of its own; channel c is on source c.
        ChanConfigRig r([](juce::ValueTree& root) {
            for (int s = 0; s < 16; ++s)
                getChildOfTypeAt(root, SvIds::INPUTSOURCE, s)
                    .setProperty(SvIds::inputColour, channelColours()[(std::size_t) s].toString(), nullptr);
        });
        ASSERT_TRUE(r.synced);
        r.plug(c.type == large ? 0x30 : 0x4F, c.type);
        auto& panel = r.larger(c.type);
        auto& tab = r.setup(c.type);
        const auto shown = [&] {
            return std::vector<juce::String> { panel.iconColour.toString(), panel.colourPickButton->swatchColour.toString(),
                                               panel.pageDots->colour.toString(),
                                               tab.phantomToggle->onOffButton->onGradient.getColour(0).toString() };
        };
        const auto allIn = [](juce::Colour col) { return std::vector<juce::String>(4, col.toString()); };
        const auto before = channelColours()[(std::size_t) c.from], after = channelColours()[(std::size_t) c.to];

        r.dialog->channelIndex.set(c.from);
        pumpMessages(50);
        ASSERT_EQ(shown(), allIn(before));

        std::vector<juce::String> announced;
        sigslot::scoped_connection heard = panel.colourPicked.connect([&](juce::Colour col) { announced.push_back(col.toString()); });
        if (c.next)
            panel.SelectNextChannel();
        else
            panel.SelectPreviousChannel();
        ASSERT_EQ(r.dialog->channelIndex.get(), c.to);
        EXPECT_EQ(shown(), allIn(after)) << "right after the step";
        EXPECT_EQ(announced, std::vector<juce::String>(announced.size(), after.toString()));

        // The console's selection follows; nothing changes colour again.
        ASSERT_TRUE(pumpUntil([&] { return (int) r.consoleValue(SvIds::SYSTEM, 0, SvIds::systemChannelSelected) == c.to; }));
        pumpMessages(50);
        EXPECT_EQ(shown(), allIn(after)) << "once the console has the channel";
        EXPECT_EQ(announced, std::vector<juce::String>(announced.size(), after.toString()));
    }
}

TEST(ChanConfigDialog, ThePanelLiesCentredOverTheDimmedPageArea)
{
    ChanConfigRig r;
    ASSERT_TRUE(r.synced);
    r.plug(0x30, large);
    r.dialog->channelIndex.set(0);
    r.dialog->setVisible(true);
    const auto image = r.rig.snapshot(*r.dialog, "dialog-889x649", juce::Colours::white);
    struct Probe
    {
        const char* what;
        int x, y;
        int lowest, highest;
    };
    const Probe probes[] = {
        // White behind black at 60 %: 102 grey.
        { "the dimmed page", 10, 10, 95, 110 },
        { "the dimmed page below the panel", 400, 640, 95, 110 },
        // The panel's header between 0xff424242 and 0xff2d2d2d.
        { "the header", 54 + 150, 114 + 40, 0x2d, 0x42 },
        // The processing tab's black backdrop (its tab is still empty).
        { "the right backdrop", 54 + 560, 114 + 250, 0, 8 },
    };
    for (const auto& p : probes)
    {
        SCOPED_TRACE(p.what);
        const auto c = image.getPixelAt(p.x, p.y);
        EXPECT_GE(c.getRed(), p.lowest);
        EXPECT_LE(c.getRed(), p.highest);
        EXPECT_EQ(c.getRed(), c.getBlue());
    }
}

TEST(ChanConfigDialog, TheLargeConsolesPanelPaintsItsHeaderBackdropsSwatchAndDots)
{
    ChanConfigRig r;
    ASSERT_TRUE(r.synced);
    r.plug(0x30, large);
    r.dialog->channelIndex.set(0);
    r.dialog->setVisible(true);
    auto& panel = *r.dialog->bravixContent;
    ASSERT_EQ(panel.getBounds().getWidth(), 780);
    ASSERT_EQ(panel.getBounds().getHeight(), 421);
    const auto image = r.rig.snapshot(panel, "content-780x421", juce::Colours::white);

    struct Probe
    {
        const char* what;
        int x, y;
        juce::uint32 argb;
        int tolerance;
    };
    // The swatch's centre: the green of channel 0's source (the gradient's middle is 11/12 of it).
    const auto swatch = panel.colourPickButton->getBounds().getPosition() + panel.colourPickButton->swatchBounds.getCentre();
    const auto disc = panel.pageDots->getBounds().getPosition()
                      + panel.pageDots->dotBounds[0].getCentre().toInt();
    const Probe probes[] = {
        { "the rounded corner leaves the backdrop", 0, 0, 0xffffffff, 0 },
        { "the header's top", 150, 2, 0xff424242, 2 },
        { "the panel's foot", 150, 419, 0xff2d2d2d, 2 },
        { "the margin left of the source setup tab", 20, 240, 0xff373737, 4 },
        { "between the two tabs", 391, 240, 0xff373737, 4 },
        { "the processing tab's black backdrop, below its tab row", 420, 160, 0xff000000, 8 },
        { "the colour swatch", swatch.x, swatch.y, 0xff00a900, 12 },
        { "the open channel's disc", disc.x, disc.y, 0xff00b800, 60 },
        // The chevrons lie on the header's face: their buttons leave the rest of their square to it.
        { "the previous-channel button's corner", 331, 25, 0xff404040, 3 },
        { "the next-channel button's lower corner", 449, 45, 0xff3f3f3f, 3 },
    };
    for (const auto& p : probes)
    {
        SCOPED_TRACE(p.what);
        EXPECT_TRUE(pixelIs(image, p.x, p.y, p.argb, "content-780x421", p.tolerance));
    }
}

TEST(ChanConfigDialog, ADisabledSubPageIsPaintedAtFortyPercentOverThePanel)
{
    ChanConfigRig r;
    ASSERT_TRUE(r.synced);
    r.plug(0x30, large);
    auto& panel = *r.dialog->bravixContent;
    r.dialog->setVisible(true);
    auto& page = *panel.processorPage;

    // The console switches the channel's advanced processing on, then off again; the channel is
    // opened on the equaliser after each.
    const auto advanced = [&](bool on) {
        r.consoleSets(SvIds::CHANNEL, 1, SvIds::channelAdvancedProcessing, on);
        if (! r.mirrored(SvIds::CHANNEL, 1, SvIds::channelAdvancedProcessing, on))
            return false;
        r.dialog->channelIndex.set(-1);
        r.dialog->channelIndex.set(1);
        panel.processorType.set(ChannelProcessorType::equaliser);
        return page.isVisible();
    };
    ASSERT_TRUE(advanced(true));
    ASSERT_TRUE(page.isEnabled());
    EXPECT_FLOAT_EQ(page.getAlpha(), 1.0f);
    ASSERT_TRUE(advanced(false));
    ASSERT_FALSE(page.isEnabled());
    const auto disabled = r.rig.snapshot(panel, "processor-disabled");
    // The same disabled page drawn opaque (its controls keep their disabled look), and the panel
    // with the page away.
    const float alpha = page.getAlpha();
    page.setAlpha(1.0f);
    const auto opaque = r.rig.snapshot(panel, "processor-opaque");
    page.setAlpha(alpha);
    page.setVisible(false);
    const auto behind = r.rig.snapshot(panel, "processor-behind");
    page.setVisible(true);

    // Wherever the page stands out from the panel, the disabled page as shown lies 40 % of the
    // way from the panel to it.
    int probed = 0;
    const auto area = page.getBounds().reduced(4);
    for (int y = area.getY(); y < area.getBottom(); y += 7)
        for (int x = area.getX(); x < area.getRight(); x += 7)
        {
            const auto e = opaque.getPixelAt(x, y), d = disabled.getPixelAt(x, y), b = behind.getPixelAt(x, y);
            const int channels[3][3] = { { e.getRed(), d.getRed(), b.getRed() },
                                         { e.getGreen(), d.getGreen(), b.getGreen() },
                                         { e.getBlue(), d.getBlue(), b.getBlue() } };
            bool standsOut = false;
            for (const auto& c : channels)
                standsOut = standsOut || std::abs(c[0] - c[2]) >= 60;
            if (! standsOut)
                continue;
            ++probed;
            for (const auto& c : channels)
            {
                const double expected = c[2] + 0.4 * (c[0] - c[2]);
                ASSERT_NEAR(c[1], expected, 4.0) << "at " << x << ", " << y;
            }
        }
    EXPECT_GT(probed, 50) << "the processor page hardly differs from the panel behind it";
}

// The panel draws a step from what it keeps (its face, the header's pictures, the discs) and
// repaints only what the step changes. Painted that way into a window's backing, step after step,
// the panel must look as it does painted whole.
TEST(ChanConfigDialog, WhatAStepRepaintsLeavesThePanelAsItLooksPaintedWhole)
{
    // Sources in colours of their own and of three input types, so that each channel's header
    // differs from the last one's.
    ChanConfigRig r([](juce::ValueTree& root) {
        for (int s = 0; s < 16; ++s)
            getChildOfTypeAt(root, SvIds::INPUTSOURCE, s)
                .setProperty(SvIds::inputColour, channelColours()[(std::size_t) s].toString(), nullptr)
                .setProperty(SvIds::inputType, s % 3, nullptr);
    });
    ASSERT_TRUE(r.synced);
    r.plug(0x30, large);
    auto& panel = *r.dialog->bravixContent;
    r.dialog->channelIndex.set(0);
    r.dialog->setVisible(true);
    pumpMessages(50);

    juce::Image backing(juce::Image::RGB, panel.getWidth(), panel.getHeight(), true);
    auto* repaints = new RepaintRecorder();
    panel.setCachedComponentImage(repaints);
    repaints->paintInto(backing, panel);

    const auto matchesWhole = [&](const char* after) {
        repaints->paintInto(backing, panel);
        juce::Image whole(juce::Image::RGB, panel.getWidth(), panel.getHeight(), true);
        {
            juce::Graphics g(whole);
            panel.paintEntireComponent(g, false);
        }
        int differing = 0;
        juce::Point<int> first;
        for (int y = 0; y < whole.getHeight(); ++y)
            for (int x = 0; x < whole.getWidth(); ++x)
            {
                const auto a = whole.getPixelAt(x, y), b = backing.getPixelAt(x, y);
                // (Shading along a clip's edge may round a level apart.)
                const int apart = juce::jmax(std::abs(a.getRed() - b.getRed()), std::abs(a.getGreen() - b.getGreen()),
                                             std::abs(a.getBlue() - b.getBlue()));
                if (apart > 2 && differing++ == 0)
                    first = { x, y };
            }
        EXPECT_EQ(differing, 0) << after << ": first at " << first.toString() << ", whole "
                                << whole.getPixelAt(first.x, first.y).toString() << ", stepped "
                                << backing.getPixelAt(first.x, first.y).toString();
    };

    for (int step = 1; step <= 9; ++step)
    {
        panel.SelectNextChannel();
        pumpMessages(20);
        matchesWhole(("next channel, to " + juce::String(step % 9)).toRawUTF8());
    }
    panel.SelectPreviousChannel();
    pumpMessages(20);
    matchesWhole("previous channel, to 8");
    panel.SelectNextChannel();
    pumpMessages(20);

    // The user picks a colour for the open channel's source and closes the selector, which
    // uncovers the chevrons' row; then the console changes the source's type and its colour.
    panel.ToggleColourSelector();
    panel.colourSelector->slider.setValue(5, juce::sendNotificationSync);
    pumpMessages(20);
    matchesWhole("a colour picked");
    panel.ToggleColourSelector();
    pumpMessages(20);
    ASSERT_FALSE(panel.colourSelector->isVisible());
    matchesWhole("the selector closed");
    r.consoleSets(SvIds::INPUTSOURCE, 0, SvIds::inputType, 1);
    ASSERT_TRUE(r.mirrored(SvIds::INPUTSOURCE, 0, SvIds::inputType, 1));
    pumpMessages(20);
    matchesWhole("the source's type changed on the console");
    r.consoleSets(SvIds::INPUTSOURCE, 0, SvIds::inputColour, channelColours()[9].toString());
    ASSERT_TRUE(r.mirrored(SvIds::INPUTSOURCE, 0, SvIds::inputColour, channelColours()[9].toString()));
    pumpMessages(20);
    matchesWhole("the source's colour changed on the console");
    panel.setCachedComponentImage(nullptr);
}
