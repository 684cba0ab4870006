// The audio setup page headless: its strips and tiles, drops on the strips, the tiles' in-use
// bars and unassign, the link buttons and the re-assign dialog, the colour picker, the layout.
#include "console/EffectsParameters.h"
#include "ui/console/audio_setup/InputSourceRules.h"
#include "ui/kit/Palette.h"

#include "AudioSetupRig.h"
#include "support/PopupMenus.h"

using namespace tessiv::test;

namespace {

// The codes of the single and linked tiles now visible, sorted so that the order of the tiles does
// not matter. In these tests -1 is no source, 0 to 3 are inputs 1 to 4, 4 to 6 the linked pairs 1
// + 2, 2 + 3 and 3 + 4, then 7 is USB 1, 8 Chat, 9 USB 2 and 10 Bluetooth.
std::vector<int> visibleTileCodes(AudioSetupPanel& page)
{
    std::vector<int> codes;
    for (auto& t : page.sources)
        if (t->isVisible())
            codes.push_back((int) t->code);
    for (auto& t : page.linkedSources)
        if (t->isVisible())
            codes.push_back((int) t->code);
    std::sort(codes.begin(), codes.end());
    return codes;
}

// One value for each pair of neighbouring inputs, in the order 1 + 2, 2 + 3, 3 + 4; 1 means
// linked. So modes(0, 1, 0) links inputs 2 and 3 only.
std::vector<ChannelLinkModes> modes(int a, int b, int c)
{
    return { (ChannelLinkModes) a, (ChannelLinkModes) b, (ChannelLinkModes) c };
}

} // namespace

TEST(AudioSetupPanel, ShowsNineStripsThirteenTilesAndTheHint)
{
    for (auto model : { audiosetup::Model::large, audiosetup::Model::compact })
    {
        AudioSetupRig setup(model);
        setup.build();
        auto& page = *setup.page;
        ASSERT_EQ(page.strips.size(), 9u);
        ASSERT_EQ(page.sources.size(), 13u);
        std::vector<juce::String> names;
        for (auto& t : page.sources)
            names.push_back(t->getDescription());
        EXPECT_EQ(names, (std::vector<juce::String> { "COMBO1", "COMBO2", "COMBO3", "COMBO4", "USB 1", "Chat", "USB 2",
                                                      "Bluetooth", "ZOPPA Pads", "Game", "Music", "A", "B" }));
        EXPECT_EQ(page.hintLabel.getText(), "Drag and drop input sources from the section below to the channel strips above");
        EXPECT_EQ(page.linkModes.get(), modes(0, 0, 0));
        for (int i = 0; i < 9; ++i)
        {
            // The compact console keeps all nine strips, so a strip's index stays its channel's
            // index; strips 4 and 5 are only given no width.
            EXPECT_EQ(page.strips[(size_t) i]->getWidth(), (model == audiosetup::Model::compact && (i == 4 || i == 5)) ? 0 : 78);
        }
        // The compact console places three strips, then three after a wide gap.
        const int x0 = model == audiosetup::Model::large ? (1000 - 792) / 2 : (1000 - 672) / 2;
        // The row is centred in a page 1000 wide: it starts at 104 on the large console and 164 on
        // the compact one, which puts strip 6 at 641 and 582.
        EXPECT_EQ(page.strips[0]->getX(), x0);
        EXPECT_EQ(page.strips[6]->getX(), x0 + (model == audiosetup::Model::large ? 537 : 418));
        EXPECT_EQ(page.strips[3]->getX(), x0 + (model == audiosetup::Model::large ? 258 : 261));
    }
}

TEST(AudioSetupPanel, StripsShowTheirSourceColourAndConfigureButton)
{
    AudioSetupRig setup;
    // Both values are set on the console before build(), so the strip has to take them from the
    // first sync and not from a later change.
    setup.rig.console.state.getChild(setup.indexOf("CHANNEL", 1)).setProperty("channelInputSource", 8, nullptr);
    // The console stores a colour as ARGB hex text, which the strip must read back as 0xff00b800.
    setup.rig.console.state.getChild(setup.indexOf("INPUTSOURCE", 8)).setProperty("inputColour", "ff00b800", nullptr);
    setup.build();
    auto& s1 = *setup.page->strips[1];
    EXPECT_EQ(s1.colour.getARGB(), 0xff00b800u);
    EXPECT_TRUE(s1.configureButton.isVisible());
    EXPECT_NE(s1.mainIcon, nullptr);
    // A strip is dragged under "chan_", its channel index and its source code; the drop targets
    // read the same form.
    EXPECT_EQ(s1.dragDescription(), "chan_1_8");

    auto& s0 = *setup.page->strips[0];
    // An empty strip falls back to the grey 202020 and has neither an icon nor a configure button.
    EXPECT_EQ(s0.colour.getARGB(), 0xff202020u);
    EXPECT_FALSE(s0.configureButton.isVisible());
    EXPECT_EQ(s0.mainIcon, nullptr);

    // Channels 6 to 8 start grey and take a later colour change.
    setup.assign(7, 8);
    EXPECT_EQ(setup.page->strips[7]->colour.getARGB(), 0xff202020u);
    setup.colour(8, 0xff7000ff);
    EXPECT_EQ(setup.page->strips[7]->colour.getARGB(), 0xff7000ffu);
    // Strips 1 and 7 both hold source 8, so one colour change must reach both.
    EXPECT_EQ(s1.colour.getARGB(), 0xff7000ffu);
}

TEST(AudioSetupPanel, StripLayoutAndIconRectangles)
{
    struct Case
    {
        int source;
        audiosetup::Model model;
        // The main icon, the number of a single input, and the two numbers of a linked pair. An
        // empty rectangle means that the strip has no such part for this source.
        juce::Rectangle<int> icon, digit, pairA, pairB;
    };
    const auto L = audiosetup::Model::large;
    const auto C = audiosetup::Model::compact;
    // Source 2 is here for both models because it differs: with a number above a 38-pixel icon on
    // the large console, without a number and with a 50-pixel icon on the compact one. Source 5 is
    // a pair, so it has two numbers and no single one.
    const Case cases[] = {
        { 0, L, { 16, 96, 46, 38 }, { 29, 63, 20, 20 }, {}, {} },
        { 2, L, { 16, 96, 46, 38 }, { 29, 63, 20, 20 }, {}, {} },
        { 2, C, { 16, 80, 46, 50 }, {}, {}, {} },
        { 5, L, { 16, 96, 46, 38 }, {}, { 9, 63, 20, 20 }, { 48, 63, 20, 20 } },
        { 7, L, { 14, 78, 50, 54 }, {}, {}, {} },
        { 8, L, { 19, 84, 40, 42 }, {}, {}, {} },
        { 15, C, { 19, 84, 40, 42 }, {}, {}, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.source);
        AudioSetupRig setup(c.model);
        setup.build();
        setup.assign(0, c.source);
        auto& s = *setup.page->strips[0];
        // The rectangles below are in the strip's own coordinates and hold for this size only, so
        // a wrong size ends the test here.
        ASSERT_EQ(s.getBounds().getWidth(), 78);
        ASSERT_EQ(s.getBounds().getHeight(), 238);
        EXPECT_EQ(s.iconArea, c.icon);
        EXPECT_EQ(s.digitBounds, c.digit);
        EXPECT_EQ(s.pairBoundsA, c.pairA);
        EXPECT_EQ(s.pairBoundsB, c.pairB);
        // The three buttons are centred in the 78 pixels: (78 - 10) / 2 = 34 and (78 - 28) / 2 =
        // 25.
        EXPECT_EQ(s.unassignButton.getBounds(), juce::Rectangle<int>(34, 27, 10, 10));
        EXPECT_EQ(s.pickerButton.getBounds(), juce::Rectangle<int>(25, 211, 28, 27));
        EXPECT_EQ(s.configureButton.getBounds(), juce::Rectangle<int>(25, 147, 28, 27));
        // The drop zone reaches 3 pixels past the strip on both sides, from -3 to 81.
        EXPECT_EQ(s.dropTarget.getBounds(), juce::Rectangle<int>(-3, 96, 84, 77));
        EXPECT_EQ(s.body, juce::Rectangle<int>(0, 46, 78, 151));
    }
}

TEST(AudioSetupPanel, DropTargetsAcceptOnlyNewSourcesAndOtherStrips)
{
    AudioSetupRig setup;
    setup.build();
    setup.assign(3, 7);
    auto& target = setup.page->strips[3]->dropTarget;
    struct Case
    {
        const char* description;
        bool accepted;
    };
    // Strip 3 holds source 7, so "USB1Main", which stands for 7, and "chan_3_7", the strip itself,
    // would change nothing and are refused. An empty strip such as "chan_0_-1" is accepted.
    // Channel 9 is past the last index, 8, and the names are compared with their case.
    const Case cases[] = {
        { "USB1Main", false }, { "USB1Comm", true }, { "COMBO6", true }, { "chan_3_7", false }, { "chan_0_-1", true },
        { "chan_9_1", false }, { "chan_", false },    { "chanX", false }, { "usb1main", false }, { "", false },
        { "Sonvex", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(target.accepts(c.description), c.accepted) << c.description;
}

TEST(AudioSetupPanel, AFreeSourceIsAssignedWithTheFirstFreeColour)
{
    AudioSetupRig setup;
    setup.build();
    // Bluetooth takes the first colour of the list before the drop, so Chat, which has none yet,
    // must get the second one, ffff7a00.
    setup.colour(10, 0xffdd1919);
    // drop() is given the description directly, so neither a mouse nor a window is needed.
    setup.page->strips[2]->dropTarget.drop("USB1Comm");
    EXPECT_TRUE(setup.consoleHolds({ -1, -1, 8, -1, -1, -1, -1, -1, -1 }));
    // The colour reaches the console apart from the channel's source, so it is waited for on its
    // own.
    EXPECT_TRUE(pumpUntil([&] { return setup.colourOf(8) == 0xffff7a00u; }));

    // A coloured source keeps its colour, even one another source has.
    setup.colour(9, 0xffdd1919);
    setup.page->strips[4]->dropTarget.drop("USB2Main");
    EXPECT_TRUE(setup.consoleHolds({ -1, -1, 8, -1, 9, -1, -1, -1, -1 }));
    EXPECT_EQ(setup.colourOf(9), 0xffdd1919u);
}

TEST(AudioSetupPanel, ASourceHeldElsewhereExchangesTheTwoChannels)
{
    AudioSetupRig setup;
    // Each fader gets a level of its own (channel 2 has 102, channel 7 has 107), so the check
    // after the exchange can tell whose level moved where.
    for (int i = 0; i < 9; ++i)
        setup.fader(i).setProperty("faderLevel", 100 + i, nullptr);
    setup.build();
    setup.assign(7, 10);
    setup.assign(2, 0);
    // Bluetooth is already on channel 7, so the drop does not copy it: channel 7 gets input 1,
    // which strip 2 held.
    setup.page->strips[2]->dropTarget.drop("Bluetooth");
    EXPECT_TRUE(setup.consoleHolds({ -1, -1, 10, -1, -1, -1, -1, 0, -1 }));
    // Only a channel from 6 up takes over the other's fader level: channel 7 goes from 107 to 102,
    // while channel 2 keeps its own 102.
    EXPECT_TRUE(pumpUntil([&] {
        return (int) setup.fader(7)["faderLevel"] == 102 && (int) setup.fader(2)["faderLevel"] == 102;
    }));

    // A strip dragged onto another exchanges them.
    setup.page->strips[0]->dropTarget.drop("chan_7_0");
    // An exchange with an empty strip is a move: channel 0 gets input 1 and channel 7 is left with
    // -1.
    EXPECT_TRUE(setup.consoleHolds({ 0, -1, 10, -1, -1, -1, -1, -1, -1 }));
}

TEST(AudioSetupPanel, AClashThroughALinkedPairOnlyAsksBeforeReassigning)
{
    AudioSetupRig setup;
    setup.build();
    setup.assign(3, 4); // inputs 1 + 2 linked on channel 3
    // USB 2 has nothing to do with the clash; it must still be on channel 5 after the re-assign.
    setup.assign(5, 9);
    // The page starts with no link shown, so the single input 1 tile is there to drag.
    setup.page->linkModes.set(modes(0, 0, 0));
    setup.page->strips[0]->dropTarget.drop("COMBO1");
    // A check that nothing happened needs time in which a wrong write could arrive, so the
    // messages run before the sources are read.
    pumpMessages(50);
    EXPECT_EQ(setup.sourceOn(0), -1);
    EXPECT_EQ(setup.sourceOn(3), 4);
    EXPECT_EQ(setup.sourceOn(5), 9);
    ASSERT_TRUE(setup.page->reassignDialog->isVisible());
    EXPECT_EQ(setup.page->reassignDialog->getContent().title,
              "Inputs 1 + 2 are already assigned.\nRe-assigning will unpair any associated wireless TX devices.");

    // Confirming clears channel 3, whose pair contains input 1, and only then does strip 0 hold
    // the single input.
    setup.page->reassignDialog->getContent().button1->triggerClick();
    EXPECT_TRUE(pumpUntil([&] { return ! setup.page->reassignDialog->isVisible(); }));
    EXPECT_TRUE(setup.consoleHolds({ 0, -1, -1, -1, -1, 9, -1, -1, -1 }));
}

TEST(AudioSetupPanel, TilesShowTheirBarWhileTheirSourceOrAClashIsInUse)
{
    AudioSetupRig setup;
    setup.build();
    setup.colour(1, 0xff59dd20);
    auto* combo2 = setup.page->sourceTile(1);
    EXPECT_EQ(combo2->barColour.getAlpha(), 0);
    // Input 2 is in use as itself (1) and as half of the pairs 1 + 2 (4) and 2 + 3 (5). In each
    // case the bar has the tile's own colour, not the colour of the pair.
    for (int held : { 1, 4, 5 })
    {
        setup.assign(6, held);
        EXPECT_EQ(combo2->barColour.getARGB(), 0xff59dd20u) << held;
    }
    // The pair 3 + 4 does not contain input 2, so the bar goes; a hidden bar is one with alpha 0.
    setup.assign(6, 6);
    EXPECT_EQ(combo2->barColour.getAlpha(), 0);
    // A colour change must not bring the bar up while the source is unused, but the new colour has
    // to be there at its next use.
    setup.colour(1, 0xffad00ff);
    EXPECT_EQ(combo2->barColour.getAlpha(), 0);
    setup.assign(0, 1);
    EXPECT_EQ(combo2->barColour.getARGB(), 0xffad00ffu);
    EXPECT_EQ(combo2->bar, juce::Rectangle<int>(0, 98, 78, 5));
    EXPECT_FALSE(combo2->label.isVisible());
    EXPECT_TRUE(setup.page->sourceTile(8)->label.isVisible());
}

TEST(AudioSetupPanel, BuildingThePageWritesNoColour)
{
    AudioSetupRig setup;
    // One source with a colour and one without cover both ways of going wrong: overwriting a
    // colour, and handing one out without a drop.
    setup.rig.console.state.getChild(setup.indexOf("INPUTSOURCE", 0)).setProperty("inputColour", "ff7000ff", nullptr);
    setup.build();
    // The long pump gives a write posted during the build time to reach the console.
    pumpMessages(100);
    EXPECT_EQ(setup.colourOf(0), 0xff7000ffu);
    // ff000000 is what a source without a colour reads as.
    EXPECT_EQ(setup.colourOf(1), 0xff000000u);
}

TEST(AudioSetupPanel, UnassigningClearsTheSourceAndItsClashes)
{
    AudioSetupRig setup;
    setup.build();
    // Unassigning strip 0 takes away the pair 1 + 2. Both channels with 4 are cleared, then those
    // with inputs 1 and 2 and the pair 2 + 3, which overlap it, and also input 3 (source 2), which
    // overlaps only the pair 2 + 3. USB 1 and input 4 stay.
    const std::vector<int> held { 4, 0, 1, 5, 2, 7, -1, 4, 3 };
    for (int i = 0; i < 9; ++i)
        setup.assign(i, held[(size_t) i]);
    auto& strip0 = *setup.page->strips[0];
    // The unassign button appears only with the pointer over the strip. The handler is called with
    // a hand-made event, as no real mouse moves here.
    strip0.mouseEnter(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), juce::Point<float>(),
                                       juce::ModifierKeys(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &strip0, &strip0,
                                       juce::Time(), juce::Point<float>(), juce::Time(), 1, false));
    EXPECT_TRUE(strip0.unassignButton.isVisible());
    strip0.unassignButton.triggerClick();
    pumpMessages(20);
    // The click takes the button away too, although no mouseExit was sent.
    EXPECT_FALSE(strip0.unassignButton.isVisible());
    EXPECT_TRUE(setup.consoleHolds({ -1, -1, -1, -1, -1, 7, -1, -1, 3 }));
}

TEST(AudioSetupPanel, LinkModesFollowTheAssignedPairs)
{
    AudioSetupRig setup;
    setup.build();
    auto& page = *setup.page;
    // With no pair linked, the four single inputs show and the three linked tiles do not; 7 to 11
    // stay visible throughout this test.
    EXPECT_EQ(visibleTileCodes(page), (std::vector<int> { 0, 1, 2, 3, 7, 8, 9, 10, 11 }));
    // Nothing sets the link modes here: assigning the pair 2 + 3 must do so. Its linked tile, 5,
    // then takes the place of the single tiles 1 and 2.
    setup.assign(2, 5);
    EXPECT_EQ(page.linkModes.get(), modes(0, 1, 0));
    EXPECT_EQ(visibleTileCodes(page), (std::vector<int> { 0, 3, 5, 7, 8, 9, 10, 11 }));
    // The button between inputs 2 and 3 gives way to the linked tile; its two neighbours stay, so
    // another pair can still be chosen.
    EXPECT_TRUE(page.linkButtons[0]->isVisible());
    EXPECT_FALSE(page.linkButtons[1]->isVisible());
    EXPECT_TRUE(page.linkButtons[2]->isVisible());
    EXPECT_EQ(page.linkButtons[1]->fillColour.getARGB(), 0xff292929u);
    EXPECT_EQ(page.linkButtons[1]->cornerRadius, 0.0f);
    // The linked tile's drag area: 51-pixel halves around a 23-pixel unlink button.
    auto& linked = page.linkedSources[1]->linkedContainer();
    // The three parts are 51 + 23 + 51 = 125 wide and centred in 225, so they start at (225 - 125)
    // / 2 = 50, 101 and 124.
    linked.setSize(225, 71);
    EXPECT_EQ(linked.leftBounds, juce::Rectangle<int>(50, 0, 51, 71));
    EXPECT_EQ(linked.unlinkBounds, juce::Rectangle<int>(101, 0, 23, 71));
    EXPECT_EQ(linked.rightBounds, juce::Rectangle<int>(124, 0, 51, 71));
    // The key is what the tile is dragged under, numbered one above its code: source 5 is
    // "COMBO6".
    EXPECT_EQ(linked.key, "COMBO6");
    EXPECT_EQ(linked.unlinkButton.getDescription(), "Unlink inputs 2 and 3");
}

TEST(AudioSetupPanel, MultiModeShowsTheGameMusicAndVirtualTiles)
{
    AudioSetupRig setup(audiosetup::Model::large, 3);
    setup.build();
    EXPECT_TRUE(setup.page->sourceTile(12)->isVisible());
    // With the extra tiles in the row, the tiles shrink from 78 to 46 pixels and the row starts at
    // 100.
    EXPECT_EQ(setup.page->sourceTile(10)->getX(), 100);
    EXPECT_EQ(setup.page->sourceTile(8)->getWidth(), 46);
    // The mode is changed on the console, so the page hears of it through the sync and the new
    // layout has to be waited for.
    setup.rig.console.state.getChildWithName("OUTPUT").setProperty("outputMultiMode", 2, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return ! setup.page->sourceTile(12)->isVisible(); }));
    EXPECT_EQ(setup.page->sourceTile(10)->getX(), (1000 - 482) / 2);
    EXPECT_EQ(setup.page->sourceTile(8)->getWidth(), 78);
}

namespace {

// One press on a link button. The lists held and after start at channel 0 and may be short; the
// channels they leave out are empty.
struct LinkCase
{
    // Button n links inputs n + 1 and n + 2, whose pair has the code n + 4.
    int button;
    std::vector<int> held;
    const char* firstLine; // "" when the link needs no confirmation
    std::vector<int> after;
    std::vector<ChannelLinkModes> modes;
    // The pair's code, or -1 where no dialog comes up and no source is written.
    int linkedSource;
};

} // namespace

TEST(AudioSetupPanel, LinkButtonsLinkAtOnceOrAskAndReassignInTheirOrder)
{
    // The pair goes to the channel of the source that the title names first, not to the lowest
    // channel. With input 2 on channel 0 and input 1 on channel 1 the title begins with input 1,
    // so channel 1 gets the pair 4 and channel 0 is cleared.
    const LinkCase cases[] = {
        { 0, { -1, -1, -1 }, "", { -1, -1, -1 }, modes(1, 0, 0), -1 },
        { 0, { -1, -1, -1, 0 }, "Input 1 is already assigned.", { -1, -1, -1, 4 }, modes(1, 0, 0), 4 },
        { 0, { 1, 0 }, "Input 1 and Input 2 are already assigned.", { -1, 4 }, modes(1, 0, 0), 4 },
        { 1, { 1, -1, -1, -1, -1, 6 }, "Input 2 and Inputs 3 + 4 are already assigned.", { 5, -1, -1, -1, -1, -1 },
          modes(0, 1, 0), 5 },
        { 2, { -1, -1, 5 }, "Inputs 2 + 3 are already assigned.", { -1, -1, 6 }, modes(0, 0, 1), 6 },
        { 1, { 2, -1, 4 }, "Inputs 1 + 2 and Input 3 are already assigned.", { -1, -1, 5 }, modes(0, 1, 0), 5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.firstLine);
        AudioSetupRig setup;
        setup.build();
        for (int i = 0; i < (int) c.held.size(); ++i)
            setup.assign(i, c.held[(size_t) i]);
        auto& page = *setup.page;
        // Assigning a pair switches its link mode on, so the modes are put back for every case to
        // start with nothing linked.
        page.linkModes.set(modes(0, 0, 0));
        page.linkButtons[(size_t) c.button]->triggerClick();
        // triggerClick only posts the click; the page reacts once the message loop has run.
        pumpMessages(20);
        auto& dialog = *page.reassignDialog;
        // Without a channel holding one of the inputs there is nothing to confirm: the link is
        // made at once and the rest of the loop body does not apply.
        if (juce::String(c.firstLine).isEmpty())
        {
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(page.linkModes.get(), c.modes);
            continue;
        }
        ASSERT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.getContent().title,
                  juce::String(c.firstLine) + "\nRe-assigning will unpair any associated wireless TX devices.");
        EXPECT_EQ(dialog.getContent().button1->getText(), "Re-assign");
        EXPECT_EQ(dialog.getContent().button2->getText(), "Cancel");
        // The dialog clears the accessibility flag while it is up, and the flag must be back after
        // the choice.
        EXPECT_FALSE(setup.accessible.get());

        // The microphone type of the linked source is written -1, then 0, after the clears.
        std::vector<int> micTypes;
        // A ValueTree tells its listeners nothing when a property is set to the value it already
        // has. After the -1, the 0 is a change whatever the type was before.
        struct Watch : juce::ValueTree::Listener
        {
            std::vector<int>& seen;
            explicit Watch(std::vector<int>& s) : seen(s) {}
            void valueTreePropertyChanged(juce::ValueTree& t, const juce::Identifier& id) override
            {
                if (id == juce::Identifier("inputMicrophoneType"))
                    seen.push_back((int) t[id]);
            }
        } watch(micTypes);
        // The variable is kept until the end of the case because the listener hangs on this very
        // ValueTree object.
        auto linkedNode = setup.node("INPUTSOURCE", c.linkedSource);
        linkedNode.addListener(&watch);

        dialog.getContent().button1->triggerClick();
        // after is filled up to the nine channels that consoleHolds compares, with -1 for the
        // rest.
        std::vector<int> expected(9, -1);
        for (int i = 0; i < (int) c.after.size(); ++i)
            expected[(size_t) i] = c.after[(size_t) i];
        EXPECT_TRUE(setup.consoleHolds(expected));
        EXPECT_EQ(page.linkModes.get(), c.modes);
        EXPECT_TRUE(pumpUntil([&] { return micTypes.size() >= 2; }));
        EXPECT_EQ(micTypes, (std::vector<int> { -1, 0 }));
        // No source has a colour in these cases, so the new pair gets the first one of the list.
        EXPECT_EQ(setup.colourOf(c.linkedSource), 0xffdd1919u);
        EXPECT_TRUE(setup.accessible.get());
        linkedNode.removeListener(&watch);
    }
}

TEST(AudioSetupPanel, CancelChangesNothing)
{
    AudioSetupRig setup;
    setup.build();
    // With input 1 in use the link needs confirming, so there is a dialog to cancel.
    setup.assign(3, 0);
    auto& page = *setup.page;
    page.linkButtons[0]->triggerClick();
    pumpMessages(20);
    ASSERT_TRUE(page.reassignDialog->isVisible());
    page.reassignDialog->getContent().button2->triggerClick();
    // Time for a late write, so that the three checks below would notice one.
    pumpMessages(100);
    EXPECT_FALSE(page.reassignDialog->isVisible());
    EXPECT_EQ(setup.sourceOn(3), 0);
    EXPECT_EQ(page.linkModes.get(), modes(0, 0, 0));
    // The pair 1 + 2 must not have been given a colour either, since that belongs to the confirmed
    // link.
    EXPECT_EQ(setup.colourOf(4), 0xff000000u);
}

TEST(AudioSetupPanel, UnlinkingAnAssignedPairLeavesItsFirstInput)
{
    AudioSetupRig setup;
    setup.build();
    setup.assign(4, 4);
    auto& page = *setup.page;
    // The assignment alone has linked the pair, so its linked tile with the unlink button is in
    // place.
    ASSERT_EQ(page.linkModes.get(), modes(1, 0, 0));
    page.linkedSources[0]->linkedContainer().unlinkButton.triggerClick();
    pumpMessages(20);
    ASSERT_TRUE(page.reassignDialog->isVisible());
    EXPECT_EQ(page.reassignDialog->getContent().title,
              "Inputs 1 + 2 are already assigned.\nRe-assigning will unpair any associated wireless TX devices.");
    page.reassignDialog->getContent().button1->triggerClick();
    // The channel is not emptied: the pair 4 becomes its first input, source 0.
    EXPECT_TRUE(setup.consoleHolds({ -1, -1, -1, -1, 0, -1, -1, -1, -1 }));
    EXPECT_EQ(page.linkModes.get(), modes(0, 0, 0));

    // A pair no channel holds unlinks at once.
    page.linkModes.set(modes(0, 0, 1));
    // The link mode was set by hand and no channel holds 3 + 4, so there is nothing to ask about.
    page.linkedSources[2]->linkedContainer().unlinkButton.triggerClick();
    pumpMessages(20);
    EXPECT_FALSE(page.reassignDialog->isVisible());
    EXPECT_EQ(page.linkModes.get(), modes(0, 0, 0));
}

TEST(AudioSetupPanel, TheColourPickerOffersTheSourcesListAndWritesOnlyWhenMoved)
{
    // A source with its colour, and what the picker must then show: the length of the source's
    // list, its first colour, and the slider's place, which is the colour's index in that list.
    struct Case
    {
        int source;
        juce::uint32 colour;
        std::size_t count;
        juce::uint32 first;
        int position;
    };
    // The list depends on the source: 13 colours for the inputs and the pair here, 12 for USB 1,
    // and not all begin with the same one. ff123456 is in no list place, so the slider starts at 0
    // and the colour must still not be overwritten.
    const Case cases[] = {
        { 2, 0xff7ecc00, 13, 0xff00c0e0, 5 },  { 0, 0xffd43580, 13, 0xffd43580, 0 },
        { 5, 0xff59dd20, 13, 0xff59dd20, 0 },  { 7, 0xffff00e5, 12, 0xffdd1919, 11 },
        { 7, 0xff123456, 12, 0xffdd1919, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.source);
        AudioSetupRig setup;
        setup.build();
        setup.assign(1, c.source);
        setup.colour(c.source, c.colour);
        auto& page = *setup.page;
        page.strips[1]->pickerButton.triggerClick();
        pumpMessages(20);
        // colourPickChannel is the one value behind the picker: a channel index opens it for that
        // strip, -1 closes it.
        EXPECT_EQ(page.colourPickChannel.get(), 1);
        EXPECT_TRUE(page.colourPopup->isVisible());
        // The strips that are not being coloured fade to 0.3, so the open one stands out.
        EXPECT_NEAR(page.strips[0]->getAlpha(), 0.3f, 0.01f);
        EXPECT_EQ(page.strips[1]->getAlpha(), 1.0f);
        auto& picker = page.colourPopup->picker;
        ASSERT_EQ(picker.sliderLook.colours.size(), c.count);
        EXPECT_EQ(picker.sliderLook.colours[0].getARGB(), c.first);
        EXPECT_EQ((int) picker.slider.getValue(), c.position);
        // The slider's values are indexes into the list, so its last step is one less than the
        // count.
        EXPECT_EQ(picker.slider.getMaximum(), (double) c.count - 1);
        pumpMessages(50);
        EXPECT_EQ(setup.colourOf(c.source), c.colour) << "opening the picker wrote a colour";

        // The synchronous notification runs the slider's listeners before setValue returns, as a
        // user's move of the slider would.
        picker.slider.setValue(3, juce::sendNotificationSync);
        const auto chosen = picker.sliderLook.colours[3].getARGB();
        EXPECT_TRUE(pumpUntil([&] { return setup.colourOf(c.source) == chosen; }));

        page.colourPickChannel.set(-1);
        EXPECT_FALSE(page.colourPopup->isVisible());
        EXPECT_EQ(page.strips[0]->getAlpha(), 1.0f);
        // A closed picker holds on to no source's colour, so moving its slider could not write to
        // the strip it was last open for.
        EXPECT_EQ(picker.sourceColour, nullptr);
    }
}

TEST(AudioSetupPanel, SnapshotShowsStripBandsInTheirColours)
{
    AudioSetupRig setup;
    setup.build();
    // The strips' sources and colours are set after build(), so the picture also shows that a
    // change is painted.
    setup.assign(0, 7);
    setup.colour(7, 0xff0047ff);
    setup.assign(1, 10);
    setup.colour(10, 0xffff7a00);
    auto& page = *setup.page;
    const auto image = setup.rig.snapshot(page, "audio-setup-bands");
    const int x0 = page.strips[0]->getX();
    // The bands are (0, 186, 78, 11) in each strip; probe their middles.
    EXPECT_EQ(image.getPixelAt(x0 + 39, 191).getARGB(), 0xff0047ffu);
    EXPECT_EQ(image.getPixelAt(page.strips[1]->getX() + 39, 191).getARGB(), 0xffff7a00u);
    // A strip without a source still has its band, in the grey of an empty strip.
    EXPECT_EQ(image.getPixelAt(page.strips[2]->getX() + 39, 191).getARGB(), 0xff202020u);
}

TEST(AudioSetupPanel, AHoveringDragLightsTheStripAndIsAnnouncedWhileShowing)
{
    AudioSetupRig setup;
    setup.build();
    auto& page = *setup.page;
    auto& target = page.strips[2]->dropTarget;
    // The drag has no source component; the description alone says what is being dragged.
    const juce::DragAndDropTarget::SourceDetails combo1("COMBO1", nullptr, {});

    // Not on screen: lit, but nothing is said.
    target.itemDragEnter(combo1);
    EXPECT_TRUE(page.strips[2]->dragHover);
    target.itemDragExit(combo1);
    EXPECT_FALSE(page.strips[2]->dragHover);
    EXPECT_TRUE(setup.rig.announcer->said.empty());

    // isShowing() needs a window with the component visible in it, so the page goes on the desktop
    // for the spoken part.
    page.addToDesktop(0);
    page.setVisible(true);
    ASSERT_TRUE(pumpUntil([&] { return target.isShowing(); }));
    target.itemDragEnter(combo1);
    target.itemDragExit(combo1);
    setup.assign(1, 7);
    target.itemDragEnter({ "chan_1_7", nullptr, {} });
    // No itemDragExit comes before the drop, so the drop itself has to put the light out.
    target.itemDropped({ "chan_1_7", nullptr, {} });
    EXPECT_FALSE(page.strips[2]->dragHover);
    // One text for each entry of a drag; leaving and dropping add none.
    ASSERT_EQ(setup.rig.announcer->said.size(), 2u);
    // Spoken channels count from 1: strip 2 is "channel 3", and "chan_1_7" comes from "channel 2".
    EXPECT_EQ(setup.rig.announcer->said[0].text, "Drop to assign Input 1 to channel 3");
    EXPECT_EQ(setup.rig.announcer->said[1].text, "Drop to reassign USB 1 from channel 2 to channel 3");
    EXPECT_EQ(setup.rig.announcer->said[1].priority, platform::Announcer::Priority::medium);
    // Strip 2 was empty, so the exchange leaves nothing on channel 1.
    EXPECT_TRUE(setup.consoleHolds({ -1, -1, 7, -1, -1, -1, -1, -1, -1 }));
    page.removeFromDesktop();
}

// A screen reader cannot drag: to one a strip's drop zone is the channel's source, whose menu
// lists what a user could drop there and drops the chosen one as the drag does.
TEST(AudioSetupPanel, AScreenReaderDropsFromTheDropZonesMenu)
{
    // The menus are real windows, so without a display this test cannot run.
    TESSIV_SKIP_WITHOUT_DISPLAY();
    AudioSetupRig setup;
    setup.build();
    auto& page = *setup.page;
    setup.assign(1, 7);
    page.addToDesktop(0);
    page.setVisible(true);
    auto& target = page.strips[2]->dropTarget;
    ASSERT_TRUE(pumpUntil([&] { return target.isShowing(); }));

    // JUCE gives a component a handler only while it is in a window, which is why the page is on
    // the desktop and showing first.
    auto* handler = target.getAccessibilityHandler();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->getRole(), juce::AccessibilityRole::comboBox);
    EXPECT_EQ(handler->getTitle(), "Channel 3 source");
    ASSERT_NE(handler->getValueInterface(), nullptr);
    EXPECT_EQ(handler->getValueInterface()->getCurrentValueAsString(), "None");

    // Every tile the page shows (that channel 3 does not hold), then the other strips with a source.
    std::vector<juce::String> expected;
    // The codes come sorted, and the menu must offer the tiles in that order. USB 1 is among them
    // although channel 2 holds it, so the strip's entry below is a second way to the same source.
    for (const int code : visibleTileCodes(page))
        expected.push_back(inputSourceSpokenName(code));
    expected.push_back("Exchange with channel 2, USB 1");
    std::vector<juce::String> offered;
    // (Nothing to unassign yet.)
    for (const auto& choice : target.dropChoices())
        offered.push_back(choice.text);
    EXPECT_EQ(offered, expected);

    // Opened with the screen reader's press, its item pressed as a screen reader presses it.
    const auto choose = [&](const juce::String& text) -> ::testing::AssertionResult {
        if (! handler->getActions().invoke(juce::AccessibilityActionType::press))
            return ::testing::AssertionFailure() << "no press";
        juce::Component* menu = nullptr;
        // The menu comes up later on the message loop, so the first look may find none.
        if (! pumpUntil([&] { return (menu = shownPopupMenu()) != nullptr; }))
            return ::testing::AssertionFailure() << "no menu";
        juce::StringArray seen;
        for (auto* item : menuItems(*menu))
            if (auto* h = item->getAccessibilityHandler())
            {
                seen.add(h->getTitle());
                if (h->getTitle() == text)
                {
                    h->getActions().invoke(juce::AccessibilityActionType::press);
                    // The press closes the menu and its items with it, so the loop must not go on
                    // to the next item.
                    return pumpUntil([] { return shownPopupMenu() == nullptr; })
                               ? ::testing::AssertionSuccess()
                               : ::testing::AssertionFailure() << "the menu stayed";
                }
            }
        // A menu left open would be taken for the new one by the next call.
        juce::PopupMenu::dismissAllActiveMenus();
        return ::testing::AssertionFailure() << text << " not among " << seen.joinIntoString(" | ");
    };
    // From the keyboard, Return on the zone opens the same menu.
    EXPECT_TRUE(target.getWantsKeyboardFocus());
    // true means that the zone has used the key.
    EXPECT_TRUE(target.keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_TRUE(pumpUntil([] { return shownPopupMenu() != nullptr; }));
    if (auto* menu = shownPopupMenu())
    {
        // Nine tiles and one strip make ten items; with no source on channel 3 there are none for
        // its colour or for unassigning.
        EXPECT_EQ(menuItems(*menu).size(), expected.size());
    }
    juce::PopupMenu::dismissAllActiveMenus();
    // The menu has to be gone before choose() looks for the one it opens itself.
    ASSERT_TRUE(pumpUntil([] { return shownPopupMenu() == nullptr; }));

    ASSERT_TRUE(choose("USB Chat"));
    EXPECT_TRUE(setup.consoleHolds({ -1, 7, 8, -1, -1, -1, -1, -1, -1 }));
    EXPECT_EQ(handler->getValueInterface()->getCurrentValueAsString(), "USB Chat");
    EXPECT_TRUE(pumpUntil([&] { return setup.colourOf(8) != noSourceColour; })) << "a dropped tile gets its colour";

    // The other strip: the two channels exchange, as when it is dragged here.
    ASSERT_TRUE(choose("Exchange with channel 2, USB 1"));
    // Channel 2 gets Chat in return for USB 1, so neither source is lost.
    EXPECT_TRUE(setup.consoleHolds({ -1, 8, 7, -1, -1, -1, -1, -1, -1 }));
    EXPECT_EQ(handler->getValueInterface()->getCurrentValueAsString(), "USB 1");

    // The colour picker and the unassign that the strip shows only under the pointer, as their clicks.
    ASSERT_FALSE(page.strips[2]->pickerButton.isVisible());
    ASSERT_TRUE(choose("Channel 3 color picker"));
    // The item says "Channel 3", the page's value is the index 2.
    EXPECT_EQ(page.colourPickChannel.get(), 2);
    EXPECT_TRUE(pumpUntil([&] { return page.colourPopup->isVisible(); }));
    // Closed again, so that the open picker plays no part in the unassign.
    page.colourPickChannel.set(-1);
    ASSERT_FALSE(page.strips[2]->unassignButton.isVisible());
    ASSERT_TRUE(choose("Unassign channel 3"));
    // Only channel 3 is cleared; Chat stays on channel 2, where the exchange put it.
    EXPECT_TRUE(setup.consoleHolds({ -1, 8, -1, -1, -1, -1, -1, -1, -1 }));
    EXPECT_EQ(handler->getValueInterface()->getCurrentValueAsString(), "None");
    page.removeFromDesktop();
}

TEST(AudioSetupPanel, APressOutsideThePickerClosesIt)
{
    AudioSetupRig setup;
    setup.build();
    auto& page = *setup.page;
    setup.assign(0, 7);
    page.strips[0]->pickerButton.triggerClick();
    pumpMessages(20);
    ASSERT_TRUE(page.colourPopup->isVisible());
    // A press on a tile's own area closes it; so does a press on the page below the popup.
    auto* usb = page.sourceTile(7);
    // The event is handed straight to the tile, at (2, 100) in its own coordinates, so the result
    // can be checked without running the message loop.
    usb->mouseDown(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), { 2.0f, 100.0f },
                                    juce::ModifierKeys(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, usb, usb, juce::Time(),
                                    { 2.0f, 100.0f }, juce::Time(), 1, false));
    EXPECT_EQ(page.colourPickChannel.get(), -1);
    EXPECT_FALSE(page.colourPopup->isVisible());
}

// Without a compositing manager (as on the tests' display) JUCE makes a window's background
// opaque: the picker's window, which covers the strip band, drew it as a white slab.
TEST(AudioSetupPanel, TheOpenPickerLeavesTheStripBandVisibleAroundIt)
{
    AudioSetupRig setup;
    setup.build();
    auto& page = *setup.page;
    setup.assign(0, 7);
    setup.colour(7, 0xff0047ff);
    // The picture without the picker comes first and is what the open one is compared with.
    const auto closed = setup.rig.snapshot(page, "audio-setup-picker-closed");
    page.strips[0]->pickerButton.triggerClick();
    pumpMessages(20);
    ASSERT_TRUE(page.colourPopup->isVisible());
    const auto open = setup.rig.snapshot(page, "audio-setup-picker-open");

    // Below the strips and the picker's row the page's own gradient shows, as without the
    // picker; the open strip keeps its colour band.
    const auto row = page.colourPopup->picker.getBounds();
    // Three points 10 pixels below the picker's row: near the left edge, in the middle and near
    // the right edge.
    for (const auto at : { juce::Point<int>(4, row.getBottom() + 10), juce::Point<int>(page.getWidth() / 2, row.getBottom() + 10),
                           juce::Point<int>(page.getWidth() - 4, row.getBottom() + 10) })
        EXPECT_EQ(open.getPixelAt(at.x, at.y).getARGB(), closed.getPixelAt(at.x, at.y).getARGB()) << at.toString();
    // x 39 is the middle of the 78-pixel strip and y 191 lies in its band, from 186 to 197.
    EXPECT_EQ(open.getPixelAt(page.strips[0]->getX() + 39, 191).getARGB(), 0xff0047ffu);
}

TEST(AudioSetupPanel, TheDialogHidesTheRestFromAccessibility)
{
    AudioSetupRig setup;
    setup.build();
    auto& page = *setup.page;
    // Input 1 has to be in use, or the link would be made without a dialog.
    setup.assign(0, 0);
    page.linkButtons[0]->triggerClick();
    pumpMessages(20);
    ASSERT_TRUE(page.reassignDialog->isVisible());
    EXPECT_FALSE(page.strips[0]->isAccessible());
    // The dialog must not be caught by the flag that hides the page, or a screen reader would have
    // nothing left to answer with.
    EXPECT_TRUE(page.reassignDialog->isAccessible());
    page.reassignDialog->getContent().button2->triggerClick();
    pumpMessages(20);
    EXPECT_TRUE(page.strips[0]->isAccessible());
}

namespace {

// Every property change of a tree, as "CHANNEL[3].channelInputSource=-1", in order.
struct WriteLog : juce::ValueTree::Listener
{
    // On the root the listener hears every node below it. The tree is kept as a member because a
    // listener belongs to the ValueTree object it was added to.
    explicit WriteLog(juce::ValueTree t) : tree(t) { tree.addListener(this); }
    ~WriteLog() override { tree.removeListener(this); }

    void valueTreePropertyChanged(juce::ValueTree& node, const juce::Identifier& id) override
    {
        // The index counts the earlier siblings of the same type, so "CHANNEL[3]" is the fourth
        // CHANNEL wherever it stands among the other nodes. The root has no parent and gets 0.
        int index = 0;
        const auto parent = node.getParent();
        for (int c = 0; c < parent.getNumChildren() && parent.getChild(c) != node; ++c)
            index += parent.getChild(c).hasType(node.getType()) ? 1 : 0;
        writes.push_back(node.getType().toString() + "[" + juce::String(index) + "]." + id.toString() + "="
                         + node[id].toString());
    }

    juce::ValueTree tree;
    std::vector<juce::String> writes;
};

} // namespace

TEST(AudioSetupPanel, AConfirmedLinkWritesClearsThenMicrophoneTypeThenSourceAndColour)
{
    AudioSetupRig setup;
    setup.build();
    setup.assign(3, 0);
    setup.assign(6, 1);
    auto& page = *setup.page;
    page.linkButtons[0]->triggerClick();
    pumpMessages(20);
    ASSERT_TRUE(page.reassignDialog->isVisible());

    // The log listens to the app's own tree, where the order is that of the writes, and starts
    // only now so that the assignments above are not in it.
    WriteLog log(setup.client().tree);
    page.reassignDialog->getContent().button1->triggerClick();
    ASSERT_TRUE(pumpUntil([&] { return log.writes.size() >= 6; }));
    // Six writes are expected; the extra time lets a seventh show up and fail the comparison.
    pumpMessages(50);
    // Both inputs leave their channels before channel 3 gets the pair, so at no point is an input
    // on two channels.
    EXPECT_EQ(log.writes, (std::vector<juce::String> {
                              "CHANNEL[3].channelInputSource=-1", "CHANNEL[6].channelInputSource=-1",
                              "INPUTSOURCE[4].inputMicrophoneType=-1", "INPUTSOURCE[4].inputMicrophoneType=0",
                              "CHANNEL[3].channelInputSource=4", "INPUTSOURCE[4].inputColour=ffdd1919" }));
}

TEST(AudioSetupPanel, TheCompactConsolePlacesThreeComboTilesAndOneLink)
{
    AudioSetupRig setup(audiosetup::Model::compact);
    setup.build();
    auto& page = *setup.page;
    // (1000 - 303) / 2 is 348 in whole pixels, so the combo tiles start at 348, 459 and 570.
    const int rowX = (1000 - 303) / 2;
    EXPECT_EQ(page.sourceTile(0)->getBounds(), juce::Rectangle<int>(rowX, 279, 78, 145));
    EXPECT_EQ(page.sourceTile(1)->getX(), rowX + 111);
    EXPECT_EQ(page.sourceTile(2)->getX(), rowX + 222);
    // The tiles and links that the compact console lacks still exist, with empty bounds, so the
    // indexes are the same on both models.
    EXPECT_TRUE(page.sourceTile(3)->getBounds().isEmpty());
    // The button fills the gap between two tiles, with 3 pixels on either side: 78 + 3 + 27 + 3 =
    // 111, the step from tile to tile.
    EXPECT_EQ(page.linkButtons[0]->getBounds(), juce::Rectangle<int>(rowX + 78 + 3, 279 + 48, 27, 20));
    EXPECT_TRUE(page.linkButtons[1]->getBounds().isEmpty());
    EXPECT_TRUE(page.linkButtons[2]->getBounds().isEmpty());
    // The linked tile covers both single tiles and the gap between them: 111 + 78 = 189.
    EXPECT_EQ(page.linkedSources[0]->getBounds(), juce::Rectangle<int>(rowX, 279, 189, 145));
    EXPECT_TRUE(page.linkedSources[1]->getBounds().isEmpty());
    // Its third combo tile carries the headset, the large console's the numbered input.
    EXPECT_EQ(page.sourceTile(2)->container->icon, audiosetup::headsetIcon());
    EXPECT_EQ(page.sourceTile(2)->container->iconBounds.getWidth(), 30);
    setup.assign(0, 2);
    EXPECT_EQ(page.strips[0]->digitGlyph, nullptr);
    EXPECT_NE(page.strips[0]->mainIcon, nullptr);
}

TEST(SwapChannels, MissingNodesAreMadeAsThePropertiesBind)
{
    AudioSetupRig setup;
    // A console that has sent no effect sets and no faders yet.
    for (int i = setup.rig.console.state.getNumChildren(); --i >= 0;)
    {
        const auto child = setup.rig.console.state.getChild(i);
        if (child.hasType("EFFECTS_PARAMETERS") || child.hasType("PHYSICALINTERFACE"))
            setup.rig.console.state.removeChild(i, nullptr);
    }
    // The nodes are removed before the page is built, so the app's copy of the tree starts without
    // them.
    setup.build();
    setup.assign(0, 7);
    setup.assign(1, 10);
    SwapChannels(setup.client(), 0, 1);
    // The app's tree already has the exchange when SwapChannels returns; the console follows and
    // is checked last.
    EXPECT_EQ((int) getChildOfTypeAt(setup.client().tree, "CHANNEL", 0)["channelInputSource"], 10);
    EXPECT_EQ((int) getChildOfTypeAt(setup.client().tree, "CHANNEL", 1)["channelInputSource"], 7);
    // Channel 0's effect set was missing on both sides, so it is the exchange that has made it.
    EXPECT_TRUE(getChildOfTypeAt(setup.client().tree, "EFFECTS_PARAMETERS", 0).isValid());
    EXPECT_TRUE(setup.consoleHolds({ 10, 7, -1, -1, -1, -1, -1, -1, -1 }));
}

// Two channels below 6 keep their faders: no fader is touched, so none is made either, nor the
// node that holds them, and no fader level reaches the console, also where its fader lacks one.
TEST(SwapChannels, BelowSixNoFaderIsTouchedNorMade)
{
    struct Case
    {
        const char* what;
        bool faders;   // the console has its PHYSICALINTERFACE node, with faders lacking a level
        bool complete; // the console has every other node the exchange reads
    };
    for (const auto& c : { Case { "no faders, no effect sets", false, false }, Case { "no faders", false, true },
                           Case { "faders without levels", true, true } })
    {
        SCOPED_TRACE(c.what);
        AudioSetupRig setup;
        auto& state = setup.rig.console.state;
        for (int i = state.getNumChildren(); --i >= 0;)
        {
            const auto child = state.getChild(i);
            if (child.hasType("PHYSICALINTERFACE") || (! c.complete && child.hasType("EFFECTS_PARAMETERS")))
                state.removeChild(i, nullptr);
        }
        if (c.faders)
        {
            // The faders are there but have no level, so a level written by the exchange would
            // arrive as a change.
            juce::ValueTree faders("PHYSICALINTERFACE");
            for (int i = 0; i < 9; ++i)
                faders.appendChild(juce::ValueTree("FADER"), nullptr);
            state.appendChild(faders, nullptr);
        }
        setup.build();
        setup.assign(0, 7);
        // Channels 0 and 4 are both below 6, so neither may take over the other's fader.
        setup.assign(4, 10);
        // What reaches the console's tree of its faders.
        struct Faders final : juce::ValueTree::Listener
        {
            void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier& name) override
            {
                // Counts levels written to a fader that exists; an addition is counted below.
                levels += name == juce::Identifier("faderLevel") ? 1 : 0;
            }
            void valueTreeChildAdded(juce::ValueTree&, juce::ValueTree& child) override
            {
                // A fader can arrive alone or inside the node that holds them, so either one
                // counts.
                made += child.hasType("PHYSICALINTERFACE") || child.hasType("FADER") ? 1 : 0;
            }
            int levels = 0, made = 0;
        } faders;
        // The listener is added after the assignments, so it counts only what the exchange causes.
        state.addListener(&faders);
        SwapChannels(setup.client(), 0, 4);
        EXPECT_TRUE(setup.consoleHolds({ 10, -1, -1, -1, 7, -1, -1, -1, -1 }));
        // The sources have arrived by now; the extra time is for a fader write that might follow
        // them.
        pumpMessages(100);
        state.removeListener(&faders);
        // The node must be there in the app and on the console exactly when the console had it at
        // the start.
        EXPECT_EQ(getChildOfTypeAt(setup.client().tree, "PHYSICALINTERFACE", 0).isValid(), c.faders);
        EXPECT_EQ(state.getChildWithName("PHYSICALINTERFACE").isValid(), c.faders);
        EXPECT_EQ(faders.levels, 0);
        EXPECT_EQ(faders.made, 0);
    }
}

TEST(SwapChannels, WritesBsSourceFirstThenTheFadersEffectSetsAndChannels)
{
    AudioSetupRig setup;
    setup.build();
    setup.assign(7, 10);
    setup.assign(2, 0);
    setup.fader(7).setProperty("faderLevel", 70, nullptr);
    setup.fader(2).setProperty("faderLevel", 20, nullptr);
    {
        // Both sets hold every value, as a console's do; only the echo switch differs.
        SvSyncEffects::EffectsParameters<false> set2(setup.client(), { "EFFECTS_PARAMETERS" }, 2, 2);
        SvSyncEffects::EffectsParameters<false> set7(setup.client(), { "EFFECTS_PARAMETERS" }, 7, 7);
        set7.echo.echoOn.set(true);
        SvSyncTypes::Channel ch7(setup.client(), 7);
        ch7.channelCueEnable.set(true);
    }
    // Reads the level from the app's tree, not the console's; the faders are nodes inside
    // PHYSICALINTERFACE.
    const auto appFader = [&](int i) {
        return (int) getChildOfTypeAt(getChildOfTypeAt(setup.client().tree, "PHYSICALINTERFACE", 0), "FADER", i)["faderLevel"];
    };
    // The levels were set on the console. Without the wait the exchange could read them before
    // they have reached the app.
    ASSERT_TRUE(pumpUntil([&] { return appFader(7) == 70 && appFader(2) == 20; }));
    WriteLog log(setup.client().tree);
    // Here A is channel 7 and B channel 2. B's source is written first, then A's. Of the faders
    // only number 7 changes, from 70 to 20, since channel 2 is below 6 and keeps its level. The
    // echo and cue switches then change sides, channel 2 before channel 7.
    SwapChannels(setup.client(), 7, 2);
    // Values that are the same on both sides change nothing in the tree.
    EXPECT_EQ(log.writes, (std::vector<juce::String> {
                           "CHANNEL[2].channelInputSource=10", "CHANNEL[7].channelInputSource=0",
                           "FADER[7].faderLevel=20", "EFFECTS_PARAMETERS[2].echoOn=1",
                           "EFFECTS_PARAMETERS[7].echoOn=0", "CHANNEL[2].channelCueEnable=1",
                           "CHANNEL[7].channelCueEnable=0" }));
}
