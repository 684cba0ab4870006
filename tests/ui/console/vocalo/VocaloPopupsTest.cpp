// The streaming console's presentation switch and its device information popup on the page rig.
#include "console/DeviceViews.h"
#include "ui/console/PresentInfoPopup.h"
#include "ui/console/VocaloInfoPop.h"
#include "ui/console/vocalo/PresentationSelector.h"
#include "ui/console/vocalo/VocaloDeviceSettings.h"

#include "support/ApplicationWrites.h"
#include "support/MessageLoop.h"
#include "support/PageRig.h"
#include "support/PixelProbe.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tessiv::test;

namespace {

// A click as a user's: the button's click message is delivered.
void clickInPopup(juce::Button& button)
{
    // The click is only posted here, so the button's handler has not run when this call returns.
    button.triggerClick();
    // Runs the posted click now, which lets callers check its effects on the very next line.
    deliverPosted();
}

// Takes the mode around the full circle: console state to buttons, a click back to the console,
// then a console change to the buttons again.
TEST(PresentationSelector, TheButtonOfTheConsolesModeIsFilledAndAClickWritesTheOther)
{
    PageRig rig;
    // The node has to be in the console's tree before the sync, because the selector's first look
    // is checked below without waiting.
    rig.console.state.appendChild(juce::ValueTree("SYSTEM").setProperty("presenterMode", false, nullptr), nullptr);
    ASSERT_TRUE(rig.syncConsole());
    SvSyncTypes::MiscSystem misc(*rig.session->syncClient);
    sigslot::signal_st<bool> showInfo;
    std::vector<bool> asked;
    showInfo.connect([&](bool v) { asked.push_back(v); });
    PresentationSelector selector(misc, showInfo);
    selector.setBounds(0, 0, 260, 80);

    EXPECT_TRUE(selector.offButton.highlighted);
    EXPECT_FALSE(selector.onButton.highlighted);
    EXPECT_EQ(selector.offButton.label.findColour(juce::Label::textColourId), juce::Colour(0xff131313));
    EXPECT_EQ(selector.onButton.label.findColour(juce::Label::textColourId), juce::Colours::white);
    // The two buttons are 57 wide with a gap of 5 (50 + 57 + 5 = 112), and they end at the
    // selector's lower edge (37 + 43 = 80).
    EXPECT_EQ(selector.offButton.getBounds(), juce::Rectangle<int>(50, 37, 57, 43));
    EXPECT_EQ(selector.onButton.getBounds(), juce::Rectangle<int>(112, 37, 57, 43));
    EXPECT_EQ(selector.onButton.getDescription(), "Presentation Mode On");

    clickInPopup(selector.onButton);
    // A ValueTree is a handle to shared data, so this one node sees later writes and can also be
    // used to make changes as the console.
    auto node = rig.console.state.getChildWithName("SYSTEM");
    ASSERT_TRUE(pumpUntil([&] { return (bool) node["presenterMode"]; }));
    ASSERT_TRUE(pumpUntil([&] { return selector.onButton.highlighted; }));
    // Checked without a wait of its own: both buttons must have changed by the time the other one
    // is seen highlighted.
    EXPECT_FALSE(selector.offButton.highlighted);

    node.setProperty("presenterMode", false, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return selector.offButton.highlighted; }));
    clickInPopup(selector.infoButton);
    // Comparing the whole list proves that the information button asked exactly once, with true,
    // and that the earlier click on the mode button asked nothing.
    EXPECT_EQ(asked, std::vector<bool> { true });
}

// Covers the rows' texts, first from the synced state and then as build properties arrive, and the
// tie between the popup's visibility and the page's accessibility.
TEST(VocaloInfoPop, ShowsTheConsolesVersionsAndFlipsThePagesAccessibility)
{
    PageRig rig;
    rig.console.state.appendChild(juce::ValueTree("SYSTEM")
                                      .setProperty("systemFirmwareVersion", "1.2.3", nullptr)
                                      .setProperty("systemSerialNumber", "VOC-0001", nullptr),
                                  nullptr);
    // BUILD starts without properties, so the mixer row has to cope with missing values before
    // they are set further down.
    rig.console.state.appendChild(juce::ValueTree("BUILD"), nullptr);
    ASSERT_TRUE(rig.syncConsole());
    Property_Base<bool> accessible { true };
    VocaloInfoPop pop(accessible, *rig.session->syncClient);
    pop.setBounds(0, 0, 1200, 649);
    auto& comp = pop.content;
    EXPECT_EQ(comp.values[0].getText(), "1.2.3");
    EXPECT_EQ(comp.values[1].getText(), "VOC-0001");
    EXPECT_EQ(comp.values[2].getText(), "#") << "both build properties empty";
    EXPECT_EQ(comp.rowTitles[2].getText(), "Mixer Build:");
    // Centred by whole-number halves: 600 - 272 = 328 and 324 - 133 = 191 give the top left
    // corner.
    EXPECT_EQ(comp.getBounds(), juce::Rectangle<int>(545, 266).withCentre({ 600, 324 }));

    auto build = rig.console.state.getChildWithName("BUILD");
    build.setProperty("buildMixerVersion", "4.5", nullptr);
    // The row joins version and hash with "#" and keeps the sign while one side is still empty.
    ASSERT_TRUE(pumpUntil([&] { return comp.values[2].getText() == "4.5#"; }));
    build.setProperty("buildMixerModulesGitSha", "abc123", nullptr);
    ASSERT_TRUE(pumpUntil([&] { return comp.values[2].getText() == "4.5#abc123"; }));

    EXPECT_FALSE(pop.isVisible());
    pop.showSignal(true);
    EXPECT_TRUE(pop.isVisible());
    EXPECT_FALSE(accessible.get());
    // Asking to show an open popup must leave it open and the page inaccessible; a plain toggle
    // would fail here.
    pop.showSignal(true);
    EXPECT_TRUE(pop.isVisible());
    EXPECT_FALSE(accessible.get());
    clickInPopup(comp.closeButton);
    EXPECT_FALSE(pop.isVisible());
    EXPECT_TRUE(accessible.get());
}

TEST(PresentInfoPopup, ProgramItemsValuesAndShortcutsMatch)
{
    struct Case
    {
        int item;
        int software;
        const char* shortcut;
        const char* text;
    };
    // Item ids are the console's numbers plus one, since a ComboBox keeps id 0 for "nothing
    // selected".
    const Case cases[] = { { 1, 0, "(F5)", "PowerPoint" },
                           { 2, 1, "(Opt+Cmd+p)", "Keynote" },
                           { 3, 2, "(Cmd+Enter)", "Google Slides (MAC)" },
                           { 4, 3, "(Ctrl+F5)", "Google Slides (WIN)" } };
    PageRig rig;
    rig.console.state.appendChild(juce::ValueTree("SYSTEM").setProperty("presenterSoftware", 0, nullptr), nullptr);
    ASSERT_TRUE(rig.syncConsole());
    SvSyncTypes::MiscSystem misc(*rig.session->syncClient);
    sigslot::signal_st<bool> show;
    Property_Base<bool> accessible { true };
    PresentInfoPopup pop(accessible, show, misc);
    pop.setBounds(0, 0, 1200, 649);
    auto& comp = pop.content;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PresentInfoComp::SoftwareOfItem(c.item), c.software);
        EXPECT_EQ(PresentInfoComp::ShortcutOf(c.software), c.shortcut);
        EXPECT_EQ(comp.programs.getItemText(comp.programs.indexOfItemId(c.item)), c.text);
    }
    // Ids without a program, below or above the list, fall back to program 0.
    EXPECT_EQ(PresentInfoComp::SoftwareOfItem(0), 0);
    EXPECT_EQ(PresentInfoComp::SoftwareOfItem(7), 0);

    // The console reports Google Slides (WIN).
    auto node = rig.console.state.getChildWithName("SYSTEM");
    node.setProperty("presenterSoftware", 3, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return comp.programs.getSelectedId() == 4; }));
    EXPECT_EQ(comp.shortcutLabel.getText(), "(Ctrl+F5)");
    // A value outside 0-3 changes nothing.
    node.setProperty("presenterSoftware", 9, nullptr);
    // Nothing is expected to change, so there is no condition to wait for; messages run for a
    // fixed while, giving a wrong update the chance to show.
    pumpMessages(50);
    EXPECT_EQ(comp.programs.getSelectedId(), 4);

    // Choosing Keynote writes 1.
    comp.programs.setSelectedId(2, juce::sendNotificationSync);
    // The synchronous notification updates the label before setSelectedId returns, while the write
    // to the console needs messages to run and is waited for.
    EXPECT_EQ(comp.shortcutLabel.getText(), "(Opt+Cmd+p)");
    ASSERT_TRUE(pumpUntil([&] { return (int) node["presenterSoftware"] == 1; }));

    // Open and close.
    show.connect([&](bool v) { pop.showRequest(v); });
    // The request reaches the popup through the lambda connected just above, so the signal's own
    // path to showRequest is exercised.
    show(true);
    EXPECT_TRUE(pop.isVisible());
    EXPECT_FALSE(accessible.get());
    clickInPopup(comp.closeButton);
    EXPECT_FALSE(pop.isVisible());
    EXPECT_TRUE(accessible.get());
    EXPECT_EQ(comp.getBounds(), juce::Rectangle<int>(703, 500).withCentre({ 600, 324 }));
    // Boxes are in the content's coordinates. This one starts at y = 411 and its right edge is at
    // 103 + 61 = 164.
    EXPECT_EQ(comp.boxes[5], juce::Rectangle<int>(103, 500 - 89, 61, 32));
    // Continues from the right edge of boxes[5]: 164 + 34 + 124 + 21 = 343.
    EXPECT_EQ(comp.boxes[7].getX(), 103 + 61 + 34 + 124 + 21);
}

// The program the console reports is shown and never sent back: not when the popup is made, not
// when the console changes it, and not when it reports a text where its number belongs (read as
// 0, which the console does not hold). Only a choice in the box writes.
TEST(PresentInfoPopup, TheConsolesProgramIsShownAndNotWrittenBack)
{
    struct Case
    {
        const char* what;
        // A var, so that one table can hold both numbers and a text.
        juce::var reported;
        int shownItem;
    };
    // The order matters, as each row starts from what the row before left. The two bad values
    // follow Keynote and must keep item 2; the last row shows that a good value is still taken
    // after them.
    const Case cases[] = {
        { "Google Slides (WIN)", 3, 4 },
        { "Keynote", 1, 2 },
        // Neither is a program: Keynote stays.
        { "a text where the number belongs", "x", 2 },
        { "a program past the list", 9, 2 },
        { "Google Slides (MAC)", 2, 3 },
    };
    PageRig rig;
    rig.console.state.appendChild(juce::ValueTree("SYSTEM").setProperty("presenterSoftware", 2, nullptr), nullptr);
    ASSERT_TRUE(rig.syncConsole());
    SvSyncTypes::MiscSystem misc(*rig.session->syncClient);
    sigslot::signal_st<bool> show;
    Property_Base<bool> accessible { true };
    // Made before the popup, so that a write during the popup's construction would be counted too.
    tessiv::test::ApplicationWrites writes(rig.console.state);
    PresentInfoPopup pop(accessible, show, misc);
    auto& comp = pop.content;
    pumpMessages(20);
    EXPECT_EQ(comp.programs.getSelectedId(), 3);
    EXPECT_EQ(comp.shortcutLabel.getText(), "(Cmd+Enter)");
    EXPECT_EQ(writes.of("presenterSoftware"), 0u) << "made, not chosen";

    auto node = rig.console.state.getChildWithName("SYSTEM");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Set through the counter, so that the console's own change is not taken for one of the
        // application's writes.
        writes.consoleSets(node, "presenterSoftware", c.reported);
        // Compared as text because the reported value may be a number or a string.
        ASSERT_TRUE(pumpUntil([&] {
            return rig.session->syncClient->tree.getChildWithName("SYSTEM")["presenterSoftware"].toString()
                   == c.reported.toString();
        }));
        // The client's tree holding the value does not prove that the popup has dealt with it, or
        // that no answer is on its way, so messages run a little longer.
        pumpMessages(20);
        EXPECT_EQ(comp.programs.getSelectedId(), c.shownItem);
        EXPECT_EQ(comp.shortcutLabel.getText(), PresentInfoComp::ShortcutOf(c.shownItem - 1));
        // The count runs on over all rows, so one stray write would fail this row and those after
        // it.
        EXPECT_EQ(writes.of("presenterSoftware"), 0u);
    }

    // A choice writes once.
    comp.programs.setSelectedId(1, juce::sendNotificationSync);
    // The type is checked as well because a missing property or a text such as "x" also converts
    // to 0.
    ASSERT_TRUE(pumpUntil([&] { return (int) node["presenterSoftware"] == 0 && node["presenterSoftware"].isInt(); }));
    // Leaves time for a second write, which the count of exactly one would then reveal.
    pumpMessages(20);
    EXPECT_EQ(writes.of("presenterSoftware"), 1u);
}

TEST(VocaloDeviceSettings, FollowsTheButtonsBrightnessAndAsksForResetAndInformation)
{
    PageRig rig;
    // The two levels differ, so swapping them would be noticed.
    rig.console.state.appendChild(juce::ValueTree("GUI")
                                      .setProperty("inactiveButtonsBrightness", 2, nullptr)
                                      .setProperty("activeButtonsBrightness", 7, nullptr),
                                  nullptr);
    ASSERT_TRUE(rig.syncConsole());
    SvSyncTypes::Brightness brightness(*rig.session->syncClient);
    sigslot::signal_st<bool> reset, info;
    // Both signals write to one list, which checks their order and values together.
    std::vector<juce::String> asked;
    reset.connect([&](bool v) { asked.push_back(juce::String("reset ") + (v ? "1" : "0")); });
    info.connect([&](bool v) { asked.push_back(juce::String("info ") + (v ? "1" : "0")); });
    Property_Base<bool> accessible { true };
    VocaloDeviceSettings page(reset, info, brightness, accessible);
    page.setSize(889, 649);

    EXPECT_EQ(page.buttonBrightness->inactiveLevel.get(), 2);
    EXPECT_EQ(page.buttonBrightness->activeLevel.get(), 7);
    rig.console.state.getChildWithName("GUI").setProperty("activeButtonsBrightness", 4, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return page.buttonBrightness->activeLevel.get() == 4; }));

    EXPECT_EQ(page.heading.getBounds(), juce::Rectangle<int>(37, 0, 852, 104));
    EXPECT_EQ(page.panel, juce::Rectangle<int>(0, 104, 889, 382));
    // Inset by 100 on both sides (889 - 200 = 689) and placed at y = 258, inside the panel.
    EXPECT_EQ(page.buttonBrightness->getBounds(), juce::Rectangle<int>(100, 104 + 114 + 40, 689, 73));
    // The buttons stand 5 to either side of the middle, 889 / 2 = 444: this one spans 211 to 439
    // and the other starts at 449. Both are 24 below the panel's end at 486.
    EXPECT_EQ(page.resetButton->getBounds(), juce::Rectangle<int>(444 - 5 - 228, 104 + 382 + 24, 228, 47));
    EXPECT_EQ(page.infoButton->getBounds(), juce::Rectangle<int>(444 + 5, 104 + 382 + 24, 228, 47));

    clickInPopup(*page.resetButton);
    clickInPopup(*page.infoButton);
    EXPECT_EQ(asked, (std::vector<juce::String> { "reset 1", "info 1" }));
    // The page has to follow the shared property in both directions, as the popups switch it off
    // and on again.
    accessible.set(false);
    EXPECT_FALSE(page.isAccessible());
    accessible.set(true);
    EXPECT_TRUE(page.isAccessible());
}

TEST(VocaloPopupSnapshots, PopupsDrawTheirFacesInTheirColours)
{
    PageRig rig;
    rig.console.state.appendChild(juce::ValueTree("SYSTEM").setProperty("presenterSoftware", 0, nullptr), nullptr);
    ASSERT_TRUE(rig.syncConsole());
    SvSyncTypes::MiscSystem misc(*rig.session->syncClient);
    sigslot::signal_st<bool> show;
    Property_Base<bool> accessible { true };

    PresentInfoPopup present(accessible, show, misc);
    present.setBounds(0, 0, 1200, 649);
    present.setVisible(true);
    // The white backdrop matters: the veil is half transparent, so its expected grey depends on
    // what lies behind it.
    const auto presentImage = rig.snapshot(present, "present-info-popup", juce::Colours::white);
    // The veil: black at half over white; a function box white; a marker in ffa49060.
    EXPECT_TRUE(pixelIs(presentImage, 5, 5, 0xff7f7f7f, "present-veil", 2));
    const auto origin = present.content.getPosition();
    // The box is relative to the content and the image to the whole popup, so the content's
    // position is added.
    const auto box = present.content.boxes[6] + origin;
    EXPECT_TRUE(pixelIs(presentImage, box.getX() + 3, box.getCentreY(), 0xffffffff, "present-box"));
    // Markers are relative to the picture area, which itself lies inside the content, so two
    // offsets are needed.
    const auto marker = origin + present.content.pictureArea.getPosition() + PresentInfoComp::markers[6];
    EXPECT_TRUE(pixelIs(presentImage, marker.x, marker.y, 0xffa49060, "present-marker"));

    VocaloInfoPop info(accessible, *rig.session->syncClient);
    info.setBounds(0, 0, 1200, 649);
    info.setVisible(true);
    const auto infoImage = rig.snapshot(info, "vocalo-info-popup", juce::Colours::white);
    const auto content = info.content.getBounds();
    // With the content at (328, 191) and 545 by 266 in size, this samples (348, 447), near the
    // lower left corner.
    EXPECT_TRUE(pixelIs(infoImage, content.getX() + 20, content.getBottom() - 10, 0xff2b2b2b, "info-face"));
    const auto block = info.content.block + content.getPosition();
    EXPECT_TRUE(pixelIs(infoImage, block.getX() + 3, block.getY() + 3, 0xff000000, "info-block"));
}

} // namespace
