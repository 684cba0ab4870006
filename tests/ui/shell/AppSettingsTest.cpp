// The application settings page: its rows at 889 x 649, the controls that write and follow the
// settings and the output watcher, the folder chooser (a test's own), and the settings file the
// shell writes, read back with xmllint.
#include "ShellPageRig.h"

#include "ui/console/config/FillComponent.h"
#include "ui/kit/AlertService.h"
#include "ui/kit/ColouredDrawableButton.h"
#include "ui/shell/AppSettings.h"

#include "update/FirmwareVersion.h"

#include "support/AudioFixtures.h"
#include "support/MessageLoop.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

using namespace tessiv::test;
using R = juce::Rectangle<int>;

namespace {

// Builds a settings page over a rig with three sound devices and drives it by calling its handlers
// directly or by setting its controls. The page and the tests share the rig's settings and
// watcher, so a test changes one side and reads the other. The folder chooser is replaced by a
// function that stores the page's callback, and a test plays the user by calling it. Changes that
// start in the audio system arrive through the message loop, which is why those tests pump before
// they compare.
class AppSettingsPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The numbers are output and input channels, so the microphone, with no outputs, must stay
        // out of the page's output box.
        args.audio.SetDevices({ { "Speakers", 2, 0 }, { "Headphones", 2, 0 }, { "Microphone", 0, 1 } });
        args.audio.SetDefaultOutput("Headphones");
        // The watcher learns of the default output through the message loop. Waiting here lets the
        // page be built with a current device already known.
        pumpUntil([&] { return args.watcher.currentDevice.get() == "Headphones"; }, 5000);
        page = std::make_unique<AppSettings>(args.settings, args.watcher, firmwareRequest, resetRequest);
        // No window opens. The page's request is recorded and its callback kept, so each test
        // decides when the answer comes and what it is.
        page->chooseFolder = [this](const juce::String& title, const juce::File& start,
                                    std::function<void(const juce::File&)> chosen) {
            chooserTitle = title;
            chooserStart = start;
            pendingChoice = std::move(chosen);
        };
        page->setSize(889, 649);
    }

    // Declared before the page because members are destroyed in reverse order: the settings, the
    // watcher and the two signals the page was given must outlive it.
    PageRig args;
    sigslot::signal_st<> firmwareRequest, resetRequest;
    std::unique_ptr<AppSettings> page;
    juce::String chooserTitle;
    juce::File chooserStart;
    // Empty while no chooser is waiting. Tests take it out with std::exchange before calling it,
    // so finding it set again proves that a new chooser was asked for.
    std::function<void(const juce::File&)> pendingChoice;
};

TEST_F(AppSettingsPage, RowsAt889By649)
{
    // Rows are 48 apart and a label is 41 high. Each control sits 6 below its row's top: row 110
    // gives the button at 116, row 254 the path box at 260.
    const int rows[] = { 110, 158, 206, 254, 302, 350 };
    juce::Label* labels[] = { &page->firmwareLabel, &page->resetLabel,   &page->outputLabel,
                              &page->folderLabel,   &page->versionLabel, &page->optionalUpdatesLabel };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(labels[i]->getBounds(), R(0, rows[i], 192, 41)) << "row " << i + 1;
    EXPECT_EQ(page->firmwareButton->getBounds(), R(205, 116, 28, 28));
    EXPECT_EQ(page->resetButton->getBounds(), R(205, 164, 28, 28));
    EXPECT_EQ(page->outputBox.getBounds(), R(205, 212, 492, 29));
    EXPECT_EQ(page->folderPath.getBounds(), R(205, 260, 492, 29));
    // A gap of 13 separates the columns: the label ends at 192 and the control starts at 205,
    // which ends at 697, the pencil starts at 710 and ends at 738, and the delete button starts at
    // 751.
    EXPECT_EQ(page->folderEditButton.getBounds(), R(710, 260, 28, 28));
    EXPECT_EQ(page->folderDeleteButton->getBounds(), R(751, 260, 28, 28));
    EXPECT_EQ(page->versionText.getBounds(), R(205, 308, 492, 29));
    EXPECT_EQ(page->optionalUpdatesToggle->getBounds(), R(205, 356, 492, 29));
    // The background reaches 20 past the rows on both sides: from 110 - 20 = 90 down to 350 + 41 +
    // 20 = 411, a height of 321.
    EXPECT_EQ(page->background->getBounds(), R(0, 90, 889, 321));
}

TEST_F(AppSettingsPage, NarrowPageStartsTheControlsAtItsRightEdge)
{
    // 150 is less than the label's 192, so the label is cut to the page and no room is left for a
    // control. The box must come out with width 0, not a negative one, and the 28-pixel button is
    // centred on the edge, 14 to its left.
    page->setSize(150, 649);
    EXPECT_EQ(page->outputBox.getBounds(), R(150, 212, 0, 29));
    EXPECT_EQ(page->firmwareButton->getX(), 150 - 14);
    EXPECT_EQ(page->firmwareLabel.getWidth(), 150);
}

TEST_F(AppSettingsPage, TextsAndAccessibility)
{
    EXPECT_EQ(page->resetLabel.getText(), "Factory Reset");
    EXPECT_EQ(page->outputLabel.getText(), "Monitor Out");
    EXPECT_EQ(page->versionText.getText(), "2.0.65");
    // One label is checked as accessible and four components as hidden from accessibility. The
    // buttons and the box are told apart by their descriptions, tested below.
    EXPECT_TRUE(page->folderLabel.isAccessible());
    for (auto* hidden : std::initializer_list<juce::Component*> { &page->firmwareLabel, &page->outputLabel,
                                                                   &page->versionText, page->optionalUpdatesToggle.get() })
        EXPECT_FALSE(hidden->isAccessible());
    EXPECT_EQ(page->firmwareButton->getDescription(), "Available Firmware");
    EXPECT_EQ(page->resetButton->getDescription(), "Factory Reset");
    EXPECT_EQ(page->outputBox.getDescription(), "Monitor Output");
}

TEST_F(AppSettingsPage, RowButtonsAskTheMainWindow)
{
    int firmware = 0, reset = 0;
    // The connections are declared after the counters they write to, so they are cut before the
    // counters go out of scope.
    sigslot::scoped_connection a = firmwareRequest.connect([&] { ++firmware; });
    sigslot::scoped_connection b = resetRequest.connect([&] { ++reset; });
    page->buttonClicked(page->firmwareButton.get());
    // Reset is pressed twice and firmware once, so the two signals cannot be swapped without the
    // counts showing it.
    page->buttonClicked(page->resetButton.get());
    page->buttonClicked(page->resetButton.get());
    EXPECT_EQ(firmware, 1);
    EXPECT_EQ(reset, 2);
}

TEST_F(AppSettingsPage, FolderIsChosenAndClearedThroughTheSettings)
{
    // Fresh settings hold no folder, so there is nothing to delete yet.
    EXPECT_FALSE(page->folderDeleteButton->isEnabled());
    EXPECT_TRUE(page->folderPath.getText().isEmpty());

    page->buttonClicked(&page->folderEditButton);
    ASSERT_TRUE(pendingChoice);
    EXPECT_EQ(chooserTitle, "Please select the directory to use");
    // With no folder set, the chooser opens in the user's documents folder.
    EXPECT_EQ(chooserStart, juce::File::getSpecialLocation(juce::File::userDocumentsDirectory));
    // An empty File is how a cancelled chooser answers. It must leave the setting as it was and
    // not store an empty path over it.
    std::exchange(pendingChoice, {})(juce::File());
    EXPECT_TRUE(args.settings.localContentsPath.get().isEmpty()) << "cancelled: nothing changes";

    // A press on the path itself opens the chooser too.
    page->mouseDown(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f,
                                     0.0f, 0.0f, &page->folderPath, &page->folderPath, juce::Time(), {},
                                     juce::Time(), 1, false));
    ASSERT_TRUE(pendingChoice);
    const auto chosen = args.folder.getChildFile("Recordings");
    // The folder has to exist before it is chosen, since a path that does not exist is refused
    // with an alert.
    ASSERT_TRUE(chosen.createDirectory());
    std::exchange(pendingChoice, {})(chosen);
    EXPECT_EQ(args.settings.localContentsPath.get(), chosen.getFullPathName());
    // The path box and the delete button are not touched by the test: they follow the setting once
    // the choice is stored there.
    EXPECT_EQ(page->folderPath.getText(), chosen.getFullPathName());
    EXPECT_TRUE(page->folderDeleteButton->isEnabled());

    page->buttonClicked(page->folderDeleteButton.get());
    EXPECT_TRUE(args.settings.localContentsPath.get().isEmpty());
    EXPECT_FALSE(page->folderDeleteButton->isEnabled());

    // A chooser that answers after the page has gone reaches nothing.
    page->buttonClicked(&page->folderEditButton);
    // The callback is taken out before the page is destroyed and then called with a valid folder.
    // It must notice that its page is gone, because running on would use a destroyed object and
    // could store the folder.
    auto late = std::exchange(pendingChoice, {});
    page.reset();
    late(chosen);
    EXPECT_TRUE(args.settings.localContentsPath.get().isEmpty());
}

TEST_F(AppSettingsPage, WhatIsNoFolderIsRefusedAndSaidSo)
{
    const auto alerts = std::make_shared<FakeAlertService>();
    ScopedAlertService installed(alerts);
    const auto plain = args.folder.getChildFile("notes.txt");
    ASSERT_TRUE(plain.replaceWithText("not a folder"));
    // A FIFO exists and yet is neither a plain file nor a folder, so a test for plain files alone
    // would let it through.
    Fifo fifo(args.folder.getChildFile("pipe"));
    ASSERT_TRUE(fifo.made());
    const struct
    {
        juce::File chosen;
        juce::String said;
    } cases[] = {
        { plain, plain.getFullPathName() + " is not a folder." },
        { args.folder.getChildFile("pipe"), args.folder.getChildFile("pipe").getFullPathName() + " is not a folder." },
        { args.folder.getChildFile("gone"), "The folder " + args.folder.getChildFile("gone").getFullPathName() + " does not exist." },
    };
    for (const auto& c : cases)
    {
        page->buttonClicked(&page->folderEditButton);
        ASSERT_TRUE(pendingChoice);
        std::exchange(pendingChoice, {})(c.chosen);
        EXPECT_TRUE(args.settings.localContentsPath.get().isEmpty()) << c.said;
        EXPECT_TRUE(page->folderPath.getText().isEmpty()) << c.said;
        // One open alert per pass: the previous one was answered at the end of its pass, so a
        // second would mean the page spoke twice.
        ASSERT_EQ(alerts->open(), 1) << c.said;
        EXPECT_EQ(alerts->last()->message, c.said);
        // The alert belongs to the page that asked for the folder.
        EXPECT_EQ(alerts->last()->owner.getComponent(), page.get());
        // Closes the alert, so that the next pass counts from none.
        alerts->answer(1);
    }
}

TEST_F(AppSettingsPage, OptionalUpdatesAreStoredInverted)
{
    // The setting says "don't check" while the box says "check", so a setting of false shows as a
    // ticked box.
    EXPECT_TRUE(page->optionalUpdatesToggle->getToggleState());
    page->optionalUpdatesToggle->setToggleState(false, juce::sendNotificationSync);
    EXPECT_TRUE(args.settings.dontCheckManifest.get());
    page->optionalUpdatesToggle->setToggleState(true, juce::sendNotificationSync);
    EXPECT_FALSE(args.settings.dontCheckManifest.get());

    // A change from elsewhere flips the box without writing the setting back.
    int writes = 0;
    sigslot::scoped_connection counted = args.settings.dontCheckManifest.changed.connect([&](bool) { ++writes; });
    args.settings.dontCheckManifest.set(true);
    EXPECT_FALSE(page->optionalUpdatesToggle->getToggleState());
    // The one notice comes from the test's own set. Another would mean the box had answered the
    // change by writing the setting again.
    EXPECT_EQ(writes, 1);
}

TEST_F(AppSettingsPage, OutputBoxListsTheWatchersDevicesAndCarriesTheChoice)
{
    // The microphone is missing because it has no output channels, and the order is the one the
    // devices were given in.
    const juce::StringArray expected { "Speakers", "Headphones" };
    ASSERT_EQ(page->outputBox.getNumItems(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(page->outputBox.getItemText(i), expected[i]);
    EXPECT_EQ(page->outputBox.getText(), "Headphones");
    ASSERT_TRUE(pumpUntil([&] { return args.settings.outputDevice.get() == "Headphones"; }))
        << "the watcher's device reaches the settings through the box";

    // A new device: the list is filled again and the current device stays chosen.
    args.audio.SetDevices({ { "Speakers", 2, 0 }, { "USB DAC", 2, 0 }, { "Headphones", 2, 0 } });
    // The box held two items before, so a count of three shows that the refill has happened and
    // the text may be compared.
    ASSERT_TRUE(pumpUntil([&] { return page->outputBox.getNumItems() == 3; }));
    EXPECT_EQ(page->outputBox.getText(), "Headphones");

    // JUCE item ids count from 1 here, so id 2 is the second device, "USB DAC", and not
    // "Headphones", the third.
    page->outputBox.setSelectedId(2, juce::sendNotificationSync);
    EXPECT_EQ(args.settings.outputDevice.get(), "USB DAC");

    // A current device the list lacks chooses nothing.
    page->RefreshOutputDevices("Gone");
    // Id 0 is JUCE's value for no selection. Falling back to the first item would instead choose a
    // device the user did not pick.
    EXPECT_EQ(page->outputBox.getSelectedId(), 0);
}

TEST_F(AppSettingsPage, NoOutputDevicesLeaveTheSettingAlone)
{
    args.audio.SetDevices({});
    ASSERT_TRUE(pumpUntil([&] { return page->outputBox.getNumItems() == 0; }, 5000));
    // Lets notices still under way arrive before the counter is connected, so that only what the
    // refresh below causes is counted.
    pumpMessages(50);
    int writes = 0;
    sigslot::scoped_connection counted = args.settings.outputDevice.changed.connect([&](const juce::String&) { ++writes; });
    page->RefreshOutputDevices("Headphones");
    // A write could also come later through the message loop, so the loop runs once more before
    // the count is read.
    pumpMessages(50);
    EXPECT_EQ(page->outputBox.getNumItems(), 0);
    EXPECT_EQ(page->outputBox.getSelectedId(), 0);
    EXPECT_EQ(writes, 0);
}

TEST(ShellSettingsFile, KeysTheShellWritesReadBackWithXmllint)
{
    const juce::String xmllint = findTool("xmllint");
    // A missing xmllint fails the test rather than skipping it.
    ASSERT_TRUE(xmllint.isNotEmpty()) << "xmllint (libxml2-utils)";
    PageRig args;
    sigslot::signal_st<> firmwareRequest, resetRequest;
    AppSettings page(args.settings, args.watcher, firmwareRequest, resetRequest);
    page.optionalUpdatesToggle->setToggleState(false, juce::sendNotificationSync);
    args.settings.dontAskAutomount.set(true);
    args.settings.skipTessivUpdate.set(formatVersion(2, 1, 0));
    // Writes the pending changes to disk now, because xmllint reads the file and not the settings
    // object.
    ASSERT_TRUE(args.settings.saveIfNeeded());

    // Returns the value stored under a key. XPath's string() gives empty text for a key that is
    // not there, so a missing key fails the comparison instead of passing unnoticed. The trim
    // removes the line end of the tool's output.
    const auto read = [&](const char* key) {
        return runTool({ xmllint, "--xpath", juce::String("string(/PROPERTIES/VALUE[@name='") + key + "']/@val)",
                         args.settings.getFile().getFullPathName() })
            .trimEnd();
    };
    // The box was unticked, so the inverted setting is true, and a true value is stored as "1".
    EXPECT_EQ(read("DontCheckManifest"), "1");
    EXPECT_EQ(read("DontAskAutomount"), "1");
    EXPECT_EQ(read("SkipTessivUpdate"), "2.1.0");
}

} // namespace
