// The Output tab's monitor, listen and headphone pages and the headphone colour picker on the
// console's tree: what the console holds is shown, a click writes through to the console, a
// change from the console moves the controls and is announced only while the page shows, and
// the headphone type that raises the level asks first.
#include "ui/console/config/HeadphonesConfig.h"
#include "ui/console/config/ListenConfig.h"
#include "ui/console/config/MonitorConfig.h"

#include "support/PageRig.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace outputPagesTests {

// A console whose OUTPUT node and four HEADPHONE nodes hold the given values.
struct OutputRig
{
    // The members are built before this body runs, so output is already bound to the session's
    // sync client when the sync starts. The result is kept in synced because gtest's ASSERT macros
    // can't be used in a constructor; a test has to check it before it builds a page.
    OutputRig(juce::ValueTree outputNode, std::array<int, 4> types = { 0, 0, 0, 0 },
              std::array<juce::uint32, 4> colours = { 0xffd43580u, 0xff59dd20u, 0xff00c0e0u, 0xfffdba0eu })
    {
        // All nodes go in before syncConsole, so the first sync already carries them.
        rig.console.state.appendChild(outputNode, nullptr);
        for (size_t i = 0; i < 4; ++i)
            rig.console.state.appendChild(juce::ValueTree("HEADPHONE")
                                              .setProperty("headphoneType", types[i], nullptr)
                                              .setProperty("headphoneColour", juce::Colour(colours[i]).toString(), nullptr),
                                          nullptr);
        synced = rig.syncConsole();
    }
    juce::ValueTree consoleOutput() { return rig.console.state.getChildWithName("OUTPUT"); }
    // The increment sits behind the type check, so other children aren't counted: for i = 1 the
    // first HEADPHONE raises seen to 1 and the second is returned. The result shares its data with
    // the console's state, so setting a property on it is a change made by the console.
    juce::ValueTree consoleHeadphone(int i)
    {
        int seen = 0;
        for (auto child : rig.console.state)
            if (child.hasType("HEADPHONE") && seen++ == i)
                return child;
        return {};
    }
    // A missing node or property also reads as 0, so a check against type 0 doesn't prove that the
    // node exists.
    int consoleType(int i) { return (int) consoleHeadphone(i)["headphoneType"]; }
    juce::Colour consoleColour(int i) { return juce::Colour::fromString(consoleHeadphone(i)["headphoneColour"].toString()); }

    // Returns the texts in the order they were announced. The priority check is an EXPECT because
    // a function that returns a value can't hold an ASSERT.
    std::vector<juce::String> said() const
    {
        std::vector<juce::String> texts;
        for (const auto& a : rig.announcer->said)
        {
            texts.push_back(a.text);
            EXPECT_EQ(a.priority, platform::Announcer::Priority::medium);
        }
        return texts;
    }

    // The declaration order matters: output takes its client from rig's session, so rig has to be
    // built before it and destroyed after it.
    PageRig rig;
    bool synced = false;
    SvSyncTypes::Output output { *rig.session->syncClient };
    // Handed to the headphones page, which clears it while its warning is up and sets it again
    // after OK.
    Property_Base<bool> accessible { true };
};

juce::ValueTree outputNode(bool monAutoMute, bool btAutoMute, bool monFixed, bool prefader)
{
    return juce::ValueTree("OUTPUT")
        .setProperty("outputMonAutoMute", monAutoMute, nullptr)
        .setProperty("outputBTAutoMute", btAutoMute, nullptr)
        .setProperty("outputMonFixed", monFixed, nullptr)
        .setProperty("outputPrefader", prefader, nullptr);
}

// Keeps a page on the desktop (and so showing) for its lifetime.
struct Shown
{
    // A component counts as showing when it is visible and has a desktop window, hence the two
    // calls. Declare a Shown after its page: locals are destroyed in reverse order, so the page
    // leaves the desktop while it still exists.
    explicit Shown(juce::Component& c) : page(c)
    {
        page.addToDesktop(0);
        page.setVisible(true);
    }
    ~Shown() { page.removeFromDesktop(); }
    juce::Component& page;
};

} // namespace outputPagesTests

using namespace outputPagesTests;

// ---- Monitor -------------------------------------------------------------------------------

TEST(MonitorPage, TilesShowTheConsolesSwitchesAndAClickTogglesTheOneItHolds)
{
    OutputRig o(outputNode(true, false, true, false));
    ASSERT_TRUE(o.synced);
    MonitorConfig page(o.output);
    page.setSize(700, 560);

    EXPECT_TRUE(page.monitorAutoMuteButton->active);
    EXPECT_FALSE(page.bluetoothAutoMuteButton->active);
    EXPECT_TRUE(page.fixedLevelButton->active);

    struct Case
    {
        DeviceConfigButton* tile;
        const char* property;
        bool after;
    };
    const Case cases[] = { { page.monitorAutoMuteButton.get(), "outputMonAutoMute", false },
                           { page.bluetoothAutoMuteButton.get(), "outputBTAutoMute", true },
                           { page.fixedLevelButton.get(), "outputMonFixed", false } };
    for (const auto& c : cases)
    {
        // triggerClick only posts the click. It takes effect when the message loop runs, so the
        // posted messages are delivered before anything is checked.
        c.tile->triggerClick();
        ASSERT_TRUE(deliverPosted());
        ASSERT_TRUE(pumpUntil([&] { return (bool) o.consoleOutput()[c.property] == c.after; })) << c.property;
        ASSERT_TRUE(pumpUntil([&] { return c.tile->active == c.after; })) << c.property;
    }
    EXPECT_TRUE(o.said().empty()) << "not showing";
}

TEST(MonitorPage, ConsoleChangesAreAnnouncedWhileShowingAndOtherSwitchesAreIgnored)
{
    OutputRig o(outputNode(false, false, false, false));
    ASSERT_TRUE(o.synced);
    MonitorConfig page(o.output);
    page.setSize(700, 560);
    Shown shown(page);

    // Each change is waited for before the next is made, so the page sees on, on and off as
    // separate steps and the announcements have a known order.
    o.consoleOutput().setProperty("outputBTAutoMute", true, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return page.bluetoothAutoMuteButton->active; }));
    o.consoleOutput().setProperty("outputMonFixed", true, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return page.fixedLevelButton->active; }));
    o.consoleOutput().setProperty("outputBTAutoMute", false, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return ! page.bluetoothAutoMuteButton->active; }));

    // A property the page does not show, delivered to it all the same, changes nothing.
    page.valueChanged(o.output.outputPrefader);
    EXPECT_EQ(o.said(), (std::vector<juce::String> { "button on", "button on", "button off" }));
}

TEST(MonitorPage, LayoutTextsAndSmallSizes)
{
    OutputRig o(outputNode(true, false, false, false));
    ASSERT_TRUE(o.synced);
    MonitorConfig page(o.output);
    page.setSize(700, 560);
    // The 62 wide tiles are centred, (700 - 62) / 2 = 319, with tops 182 apart at 20, 202 and 384.
    // The descriptions checked start 102 below their tile's top: 20 + 102 = 122 and 384 + 102 =
    // 486.
    EXPECT_EQ(page.monitorAutoMuteButton->getBounds(), juce::Rectangle<int>(319, 20, 62, 62));
    EXPECT_EQ(page.bluetoothAutoMuteButton->getBounds(), juce::Rectangle<int>(319, 202, 62, 62));
    EXPECT_EQ(page.fixedLevelButton->getBounds(), juce::Rectangle<int>(319, 384, 62, 62));
    EXPECT_EQ(page.titleLabels[1].getBounds(), juce::Rectangle<int>(0, 264, 700, 40));
    EXPECT_EQ(page.descriptionAreas[0], juce::Rectangle<int>(50, 122, 600, 60));
    EXPECT_EQ(page.descriptionAreas[2], juce::Rectangle<int>(75, 486, 550, 60));
    EXPECT_EQ(page.fixedLevelButton->getDescription(),
              "Fixed Output Level. When enabled, monitor output level will be set to line-level and can\nnot be adjusted.");
    EXPECT_FALSE(page.titleLabels[0].isAccessible());

    // The tile of a switch that is on wears the active ring; the one that is off does not.
    const auto image = o.rig.snapshot(page, "monitor");
    // x 350 is the middle of a tile, 319 + 31, and each y lies two pixels below a tile's top, 20
    // or 202.
    EXPECT_TRUE(pixelIs(image, 350, 22, 0xffffffffu, "monitor", 60));
    EXPECT_TRUE(pixelIs(image, 350, 204, 0xff000000u, "monitor", 8));

    // A width of 100 is less than the margins around the descriptions, and the third tile's top at
    // 384 lies below a height of 150. Sizes have to stop at zero and not turn negative.
    page.setSize(100, 150);
    EXPECT_EQ(page.descriptionAreas[0].getWidth(), 0);
    EXPECT_EQ(page.descriptionAreas[2].getWidth(), 0);
    EXPECT_EQ(page.fixedLevelButton->getHeight(), 0);
    EXPECT_GE(page.descriptionAreas[1].getHeight(), 0);
}

// ---- Listen --------------------------------------------------------------------------------

TEST(ListenPage, TheConsolesChoiceIsSelectedAndAClickWritesEvenTheSameValue)
{
    OutputRig o(outputNode(false, false, false, true));
    ASSERT_TRUE(o.synced);
    ListenConfig page(o.output);
    page.setSize(700, 560);
    EXPECT_TRUE(page.showingPreFader);
    EXPECT_EQ(page.preFaderButton->descriptionColour, juce::Colour(0xffffffffu));
    EXPECT_EQ(page.afterFaderButton->descriptionColour, juce::Colour(0x80ffffffu));

    page.afterFaderButton->triggerClick();
    ASSERT_TRUE(deliverPosted());

    ASSERT_TRUE(deliverPosted());
    ASSERT_TRUE(pumpUntil([&] { return ! (bool) o.consoleOutput()["outputPrefader"]; }));
    ASSERT_TRUE(pumpUntil([&] { return ! page.showingPreFader; }));
    EXPECT_EQ(page.afterFaderButton->descriptionColour, juce::Colour(0xffffffffu));

    // The choice in force is written again and changes nothing on screen.
    page.afterFaderButton->triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_FALSE(o.output.outputPrefader.get());
    EXPECT_FALSE(page.showingPreFader);
}

TEST(ListenPage, OnlyTheChoiceThatBecomesSelectedIsAnnouncedWhileShowing)
{
    OutputRig o(outputNode(false, false, false, false));
    ASSERT_TRUE(o.synced);
    ListenConfig page(o.output);
    page.setSize(700, 560);

    o.consoleOutput().setProperty("outputPrefader", true, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return page.showingPreFader; }));
    EXPECT_TRUE(o.said().empty());

    Shown shown(page);
    o.consoleOutput().setProperty("outputPrefader", false, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return ! page.showingPreFader; }));
    o.consoleOutput().setProperty("outputPrefader", true, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return page.showingPreFader; }));
    // Each change deselects one button and selects the other, yet it yields a single text, that of
    // the newly selected one.
    EXPECT_EQ(o.said(), (std::vector<juce::String> { "post fader selected", "pre fader selected" }));
}

TEST(ListenPage, LayoutAndLook)
{
    OutputRig o(outputNode(false, false, false, true));
    ASSERT_TRUE(o.synced);
    ListenConfig page(o.output);
    page.setSize(700, 560);
    // At a width of 700 the picture ends at 39 + 255 = 294, where the buttons begin. They sit 26
    // from either side, 700 - 26 - 252 = 422, and the 44 wide indicator is centred at 328 in the
    // gap from 278 to 422.
    EXPECT_EQ(page.illustrationArea, juce::Rectangle<int>(216, 39, 268, 255));
    EXPECT_EQ(page.preFaderButton->getBounds(), juce::Rectangle<int>(26, 294, 252, 206));
    EXPECT_EQ(page.afterFaderButton->getBounds(), juce::Rectangle<int>(422, 294, 252, 206));
    EXPECT_EQ(page.indicatorArea, juce::Rectangle<int>(328, 321, 44, 44));
    EXPECT_EQ(page.preFaderButton->titleLabel.getBounds(), juce::Rectangle<int>(0, 16, 252, 38));
    EXPECT_EQ(page.preFaderButton->descriptionArea, juce::Rectangle<int>(0, 69, 252, 100));
    EXPECT_EQ(page.afterFaderButton->getDescription(),
              "After-fader Listen. When solo is engaged, the host\n will hear the channel at the\nfader level.");

    const auto image = o.rig.snapshot(page, "listen");
    EXPECT_TRUE(pixelIs(image, 330, 343, 0xff00ed6du, "listen", 40)) << "the green indicator";
    EXPECT_TRUE(pixelIs(image, 1 + 26, 294 + 100, 0xff414141u, "listen", 8)) << "the choice's rim";

    // Narrower than the two buttons and the indicator: the indicator overlaps them.
    page.setSize(500, 560);
    // The first button keeps its 252 and the second gets what is left: 500 - 26 - 252 - 26 = 196.
    // The indicator isn't narrowed to fit the gap.
    EXPECT_EQ(page.preFaderButton->getWidth(), 252);
    EXPECT_EQ(page.afterFaderButton->getWidth(), 196);
    EXPECT_EQ(page.indicatorArea.getWidth(), 44);
    EXPECT_LT(page.indicatorArea.getX(), 26 + 252);
}

// ---- Headphones ----------------------------------------------------------------------------

TEST(HeadphonesPage, RowsPerModelAndTheirLayout)
{
    struct Case
    {
        int outputs;
    };
    for (const auto& c : { Case { 4 }, Case { 2 } })
    {
        // The console holds four headphone nodes in both cases, so the number of rows comes from
        // the page's third argument. Type 7 on the last output is one that has no tile.
        OutputRig o(outputNode(false, false, false, false), { 0, 1, 2, 7 });
        ASSERT_TRUE(o.synced);
        HeadphonesConfig page(o.output, o.accessible, c.outputs);
        page.setSize(700, 560);
        EXPECT_EQ(page.pickerButtons.size(), (size_t) c.outputs);
        // typeButtons is indexed by type first and by output second, so an outer entry is a
        // column.
        for (auto& column : page.typeButtons)
            EXPECT_EQ(column.size(), (size_t) c.outputs);
        // The label of a third output exists on the smaller model too, but hidden, so this index
        // is valid in both cases.
        EXPECT_EQ(page.channelLabels[2].isVisible(), c.outputs == 4);
        EXPECT_EQ(page.channelLabels[1].getText(), "2");

        // A 130 wide tile starts 10 left of its 110 wide caption: 454 - 10 = 444. Rows are 89 high
        // and 109 apart, the first at 77 and the second at 186. The popup of row 0 spans y 144 to
        // 179, over the row's lower part and the gap below.
        EXPECT_EQ(page.captionAreas[0], juce::Rectangle<int>(148, 0, 110, 77));
        EXPECT_EQ(page.captionAreas[2], juce::Rectangle<int>(454, 0, 110, 77));
        EXPECT_EQ(page.pickerButtons[1]->getBounds(), juce::Rectangle<int>(23, 186, 46, 89));
        EXPECT_EQ(page.channelLabels[1].getBounds(), juce::Rectangle<int>(69, 186, 46, 89));
        EXPECT_EQ(page.typeButtons[2][1]->getBounds(), juce::Rectangle<int>(444, 186, 130, 89));
        EXPECT_EQ(page.popupAreas[0], juce::Rectangle<int>(0, 77 + 67, 700, 35));
        EXPECT_EQ(page.typeButtons[0][1]->getDescription(), "Headphones channel 2 QUOR Perko");
        EXPECT_EQ(page.pickerButtons[0]->getDescription(), "Headphones channel 1 color picker");

        // Each row's tile of the console's type is selected; a type the page does not know
        // selects none.
        EXPECT_TRUE(page.typeButtons[0][0]->selected);
        EXPECT_TRUE(page.typeButtons[1][1]->selected);
        EXPECT_FALSE(page.typeButtons[0][1]->selected);
        // With two outputs a column has no entry 3, and indexing it would run past the end.
        if (c.outputs == 4)
        {
            for (auto& column : page.typeButtons)
                EXPECT_FALSE(column[3]->selected);
        }
        // The number is drawn in the output's colour.
        EXPECT_EQ(page.channelLabels[1].findColour(juce::Label::textColourId), juce::Colour(0xff59dd20u));

        page.setSize(300, 200);
        for (auto& column : page.typeButtons)
            for (auto& tile : column)
                EXPECT_TRUE(tile->getWidth() >= 0 && tile->getHeight() >= 0);
    }
}

TEST(HeadphonesPage, LeavingHighSensitivityWaitsForOk)
{
    // (type before, tile clicked, warned)
    struct Case
    {
        // Both are headphone types, and tile is also the column that gets clicked. Type 1 is the
        // high sensitivity one: leaving it for 0 or 2 asks first, while staying on it, moving to
        // it or changing between 0 and 2 does not.
        int before, tile;
        bool warned;
    };
    const Case cases[] = { { 1, 0, true },  { 1, 2, true },  { 1, 1, false }, { 0, 2, false },
                           { 0, 1, false }, { 2, 0, false }, { 2, 1, false }, { 0, 0, false } };
    for (const auto& c : cases)
    {
        OutputRig o(outputNode(false, false, false, false), { 0, c.before, 0, 0 });
        ASSERT_TRUE(o.synced);
        HeadphonesConfig page(o.output, o.accessible, 4);
        page.setSize(700, 560);

        page.typeButtons[(size_t) c.tile][1]->triggerClick();
        ASSERT_TRUE(deliverPosted());

        ASSERT_TRUE(deliverPosted());
        const std::string what = "from " + std::to_string(c.before) + " to " + std::to_string(c.tile);
        EXPECT_EQ(page.warningDialog->isVisible(), c.warned) << what;
        if (c.warned)
        {
            EXPECT_EQ((int) o.output.headphones[1]->headphoneType.get(), c.before) << what << ": nothing before OK";
            // While the dialog is up, the shared flag is off and the tiles behind it are hidden
            // from accessibility clients. OK has to restore both, or the page would stay out of
            // their reach.
            EXPECT_FALSE(o.accessible.get()) << what;
            EXPECT_FALSE(page.typeButtons[0][0]->isAccessible()) << what;
            EXPECT_EQ(page.warningDialog->getContent().message,
                      "This will increase the headphone output. Please turn down your headphones first.");
            EXPECT_EQ(page.warningDialog->getContent().button1->getText(), "OK");
            page.warningDialog->getContent().button1->triggerClick();
            ASSERT_TRUE(deliverPosted());
            EXPECT_FALSE(page.warningDialog->isVisible()) << what;
            EXPECT_TRUE(o.accessible.get()) << what;
            EXPECT_TRUE(page.typeButtons[0][0]->isAccessible()) << what;
        }
        // Warned cases get here after OK, the others straight from the click. Where both types are
        // equal, as in 1 to 1, the console already holds the value and the wait ends at once.
        ASSERT_TRUE(pumpUntil([&] { return o.consoleType(1) == c.tile; })) << what;
        ASSERT_TRUE(pumpUntil([&] { return page.typeButtons[(size_t) c.tile][1]->selected; })) << what;
    }
}

TEST(HeadphonesPage, ConsoleChangesMoveTheSelectionRecolourTheNumberAndAreAnnouncedWhileShowing)
{
    OutputRig o(outputNode(false, false, false, false));
    ASSERT_TRUE(o.synced);
    HeadphonesConfig page(o.output, o.accessible, 4);
    page.setSize(700, 560);

    o.consoleHeadphone(0).setProperty("headphoneType", 2, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return page.typeButtons[2][0]->selected; }));
    EXPECT_TRUE(o.said().empty());

    Shown shown(page);
    o.consoleHeadphone(2).setProperty("headphoneType", 1, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return page.typeButtons[1][2]->selected; }));
    EXPECT_FALSE(page.typeButtons[0][2]->selected);
    // Type 9 has no tile: the old one is released, and the announcement names the channel without
    // a type.
    o.consoleHeadphone(3).setProperty("headphoneType", 9, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return ! page.typeButtons[0][3]->selected; }));
    o.consoleHeadphone(1).setProperty("headphoneColour", juce::Colour(0xff7000ffu).toString(), nullptr);
    ASSERT_TRUE(pumpUntil(
        [&] { return page.channelLabels[1].findColour(juce::Label::textColourId) == juce::Colour(0xff7000ffu); }));

    // Two entries for three changes: the new colour is shown but not spoken.
    EXPECT_EQ(o.said(), (std::vector<juce::String> { "Headphones channel 3 high sensitivity  selected",
                                                      "Headphones channel 4 selected" }));
}

// An output's number is drawn in the output's colour: a colour it could be seen through never
// enters (the number keeps the colour it had, white before the first), and nothing is written
// back for it.
TEST(HeadphonesPage, AColourTheNumberCouldBeSeenThroughIsKeptOut)
{
    // The first output's alpha byte is 00, so its colour is refused in the first sync and there is
    // no earlier one to keep.
    OutputRig o(outputNode(false, false, false, false), { 0, 0, 0, 0 }, { 0x00d43580u, 0xff59dd20u, 0xff00c0e0u, 0xfffdba0eu });
    ASSERT_TRUE(o.synced);
    HeadphonesConfig page(o.output, o.accessible, 4);
    page.setSize(700, 560);
    const auto numberColour = [&](int i) { return page.channelLabels[(size_t) i].findColour(juce::Label::textColourId); };
    EXPECT_EQ(numberColour(0), juce::Colour(0xffffffffu)) << "the console's first colour was transparent";
    EXPECT_EQ(numberColour(1), juce::Colour(0xff59dd20u));

    // The count after the first sync is the baseline. Finding it unchanged below the loop means
    // the app sent nothing for these texts.
    const int written = o.rig.console.messagesFromApp();
    // A colour is written as alpha, red, green and blue with two hex digits each. The alpha fe in
    // fe7000ff is one step short of opaque and is refused all the same, so nothing less than ff
    // will do.
    for (const char* text : { "00ff0000", "80ff0000", "fe7000ff", "0", "zz", "", "#", "ff7000ff00ff7000ff00" })
    {
        SCOPED_TRACE(text);
        o.consoleHeadphone(1).setProperty("headphoneColour", text, nullptr);
        // Waiting for the raw text in the app's node proves that the change has arrived. Otherwise
        // the checks below could pass just because they ran too early.
        ASSERT_TRUE(pumpUntil([&] {
            return o.output.headphones[1]->headphoneColour.node["headphoneColour"].toString() == text;
        }));
        pumpMessages();
        EXPECT_EQ(o.output.headphones[1]->headphoneColour.get(), juce::Colour(0xff59dd20u));
        EXPECT_EQ(numberColour(1), juce::Colour(0xff59dd20u));
        EXPECT_EQ(o.consoleHeadphone(1)["headphoneColour"].toString(), text) << "written back";
    }
    EXPECT_EQ(o.rig.console.messagesFromApp(), written);

    // Any opaque colour enters, in the list or not.
    o.consoleHeadphone(1).setProperty("headphoneColour", "FF123456", nullptr);
    EXPECT_TRUE(pumpUntil([&] { return numberColour(1) == juce::Colour(0xff123456u); }));
    // A leading # is accepted, and so are the capitals used above.
    o.consoleHeadphone(0).setProperty("headphoneColour", "#ffad00ff", nullptr);
    EXPECT_TRUE(pumpUntil([&] { return numberColour(0) == juce::Colour(0xffad00ffu); }));
}

TEST(HeadphonesPage, TileLook)
{
    OutputRig o(outputNode(false, false, false, false), { 0, 1, 2, 0 });
    ASSERT_TRUE(o.synced);
    HeadphonesConfig page(o.output, o.accessible, 4);
    page.setSize(700, 560);
    const auto image = o.rig.snapshot(page, "headphones");
    // Selected: the light face; not selected: black inside the grey rim.
    EXPECT_TRUE(pixelIs(image, 138 + 6, 77 + 10, 0xffdddddd, "headphones", 10));
    EXPECT_TRUE(pixelIs(image, 291 + 6, 77 + 10, 0xff000000, "headphones", 4));
    EXPECT_TRUE(pixelIs(image, 291 + 1, 77 + 44, 0xff414141, "headphones", 4));
    // The high- and low-sensitivity icons of an unselected tile are grey inside the rim; a
    // selected tile's are dark on its light face.
    const auto greyInside = [&](int x, int y) {
        // Skipping 4 pixels on each side leaves out the rim, which has the same grey; 122 x 81
        // pixels remain. A pixel adds 1 when all three channels lie within 7 of 0x41, so the black
        // face, 65 away, doesn't count.
        int n = 0;
        for (int py = y + 4; py < y + 89 - 4; ++py)
            for (int px = x + 4; px < x + 130 - 4; ++px)
            {
                const auto c = image.getPixelAt(px, py);
                n += std::abs(c.getRed() - 0x41) < 8 && std::abs(c.getGreen() - 0x41) < 8 && std::abs(c.getBlue() - 0x41) < 8;
            }
        return n;
    };
    for (const int x : { 291, 444 })
        EXPECT_GT(greyInside(x, 77), 50) << "no icon on the unselected tile at x " << x;
}

// ---- Colour picker -------------------------------------------------------------------------

TEST(HeadphoneColourPicker, CellsAndColours)
{
    struct Case
    {
        double value;
        int index;
    };
    // The slider spans 16 cells, and cell n covers the values from n up to n + 1. The top end 16.0
    // would fall in a seventeenth cell and is held at 15; a negative value is held at 0.
    const Case cells[] = { { 0.0, 0 }, { 0.5, 0 }, { 1.0, 1 }, { 15.5, 15 }, { 16.0, 15 }, { -1.0, 0 } };
    for (const auto& c : cells)
        EXPECT_EQ(HeadphoneColorPicker::indexAt(c.value), c.index) << c.value;
    EXPECT_EQ(HeadphoneColorPicker::indexOf(juce::Colour(0xffff00e5u)), 15);
    EXPECT_EQ(HeadphoneColorPicker::indexOf(juce::Colour(0xff0047ffu)), 12);
    // 0 is also the index of the first cell, so the result alone doesn't tell an unlisted colour
    // from the first one in the list.
    EXPECT_EQ(HeadphoneColorPicker::indexOf(juce::Colour(0xff123456u)), 0) << "a colour outside the list";
}

TEST(HeadphoneColourPicker, OpensOnTheRowsColourWritesOnMoveAndFollowsTheConsole)
{
    OutputRig o(outputNode(false, false, false, false), { 0, 0, 0, 0 },
                { 0xffd43580u, 0xff59dd20u, 0xff00c0e0u, 0xffff7a00u });
    ASSERT_TRUE(o.synced);
    HeadphonesConfig page(o.output, o.accessible, 4);
    page.setSize(700, 560);
    // One popup serves all the rows: a picker button moves it to its row's area and sets
    // pickerChannel to the output being edited.
    auto& picker = page.colorPopup->picker();

    page.pickerButtons[3]->triggerClick();
    ASSERT_TRUE(deliverPosted());

    ASSERT_TRUE(deliverPosted());
    EXPECT_TRUE(page.colorPopup->isVisible());
    EXPECT_EQ(page.colorPopup->getBounds(), page.popupAreas[3]);
    EXPECT_EQ(page.pickerChannel.get(), 3);
    // The slider opens on the middle of the colour's cell, 5 + 0.5.
    EXPECT_DOUBLE_EQ(picker.slider.getValue(), 5.5);

    // Opening wrote nothing: the slider's notification found the colour equal.
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ(o.output.headphones[3]->headphoneColour.get(), juce::Colour(0xffff7a00u));

    // 12.3 lies in cell 12, whose colour is 0xff0047ff.
    picker.slider.setValue(12.3, juce::sendNotificationSync);
    ASSERT_TRUE(pumpUntil([&] { return o.consoleColour(3) == juce::Colour(0xff0047ffu); }));
    ASSERT_TRUE(pumpUntil(
        [&] { return page.channelLabels[3].findColour(juce::Label::textColourId) == juce::Colour(0xff0047ffu); }));

    // The console recolours the output being edited: the slider moves; another output: it stays.
    o.consoleHeadphone(3).setProperty("headphoneColour", juce::Colour(0xff7ecc00u).toString(), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return picker.slider.getValue() == 8.5; }));
    o.consoleHeadphone(0).setProperty("headphoneColour", juce::Colour(0xffffe600u).toString(), nullptr);
    // The app must have received the other output's colour before the slider is checked, or an
    // unmoved slider would prove nothing.
    ASSERT_TRUE(pumpUntil([&] { return o.output.headphones[0]->headphoneColour.get() == juce::Colour(0xffffe600u); }));
    EXPECT_DOUBLE_EQ(picker.slider.getValue(), 8.5);

    // A press outside the popup hides it; the channel stays.
    page.hideColorPicker();
    EXPECT_FALSE(page.colorPopup->isVisible());
    EXPECT_EQ(page.pickerChannel.get(), 3);
}

TEST(HeadphoneColourPicker, AColourOutsideTheListShowsTheFirstCellAndWritesNothingUntilMoved)
{
    OutputRig o(outputNode(false, false, false, false), { 0, 0, 0, 0 },
                { 0xff123456u, 0xff59dd20u, 0xff00c0e0u, 0xffff7a00u });
    ASSERT_TRUE(o.synced);
    HeadphonesConfig page(o.output, o.accessible, 2);
    page.setSize(700, 560);
    auto& picker = page.colorPopup->picker();

    // Opened from another cell or from the first one, the picker shows cell 0 and writes nothing.
    for (const int from : { 1, 0 })
    {
        // From 1 the slider has to move to cell 0 when output 0 is opened; from 0 it is already
        // there. Cell 0 is just the fallback for this colour, so writing it back would replace
        // 0xff123456.
        page.pickerButtons[(size_t) from]->triggerClick();
        ASSERT_TRUE(deliverPosted());
        page.pickerButtons[0]->triggerClick();
        ASSERT_TRUE(deliverPosted());
        ASSERT_TRUE(deliverPosted());
        EXPECT_DOUBLE_EQ(picker.slider.getValue(), 0.5) << from;
        EXPECT_EQ(o.output.headphones[0]->headphoneColour.get(), juce::Colour(0xff123456u)) << from;
        // The other output is checked too, since a slider move handled under the wrong channel
        // would overwrite its colour.
        EXPECT_EQ(o.output.headphones[1]->headphoneColour.get(), juce::Colour(0xff59dd20u)) << from;
    }

    // The user's move writes.
    picker.slider.setValue(2.5, juce::sendNotificationSync);
    ASSERT_TRUE(pumpUntil([&] { return o.consoleColour(0) == juce::Colour(0xff00c0e0u); }));
}
