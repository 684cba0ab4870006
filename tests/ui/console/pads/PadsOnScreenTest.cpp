// The pads page as a user meets it: the simulated large console chosen by its tile in the real
// main window, "Customize ZOPPA Pads" on its home page, a click on an empty pad, the bank
// buttons, and the Effects tab of a pad that holds a sound, confirmed with "Yes! Overwrite the
// Pad."; the console receives what each step writes.
#include "console/EngineViews.h"
#include "transport/QuorVendorId.h"
#include "ui/console/BravixHomePanel.h"
#include "ui/console/BravixSettings.h"
#include "ui/console/ShowControl.h"
#include "ui/console/pads/CustomizePadsPage.h"

#include "support/AppOnScreen.h"
#include "support/OwnDisplay.h"
#include "support/SimulatedConsole.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace {

// The console in pad transfer mode with one sound pad (pad 1) and nothing else in its pads.
juce::ValueTree padsConsole()
{
    auto root = bridgedConsoleAtRest();
    auto system = root.getChildWithName("SYSTEM");
    system.setProperty("transferModeType", 2, nullptr);
    getChildOfTypeAt(system, "STORAGEVOLUME", 0).setProperty("storageVolumeState", "1000|500|1|1|1", nullptr);
    root.getOrCreateChildWithName("SHOWCONTROL", nullptr).setProperty("showControlImport", -1, nullptr);
    root.getOrCreateChildWithName("GUI", nullptr).setProperty("selectedBank", 0, nullptr);
    root.removeChild(root.getChildWithName("SOUNDPADS"), nullptr);
    juce::ValueTree pads("SOUNDPADS");
    juce::ValueTree pad("PAD");
    pad.setProperty("padIdx", 0, nullptr);
    pad.setProperty("padType", 1, nullptr);
    pad.setProperty("padName", "Intro", nullptr);
    pad.setProperty("padFilePath", "/Application/emmc-data/pads/1/sound.wav", nullptr);
    pads.appendChild(pad, nullptr);
    root.appendChild(pads, nullptr);
    return root;
}

juce::ValueTree padOf(SimulatedConsole& console, int index)
{
    for (auto child : console.state.getChildWithName("SOUNDPADS"))
        if ((int) child["padIdx"] == index)
            return child;
    return {};
}

} // namespace

TEST(PadsOnScreen, EmptyPadBanksAndTypeChangeReachTheConsole)
{
    if (! runOnOwnDisplay(true))
        return;
    AppOnScreen app;
    auto& console = app.plug<SimulatedConsole>({ QuorVendorId, 48, "BRAVIX-1", "bravix-1" });
    console.loadState(padsConsole());
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent("BRAVIX-1"));

    auto& host = *app.host().bravixSettings;
    ASSERT_TRUE(pollWhilePumping([&] { return host.homePage != nullptr && host.homePage->isShowing(); }))
        << "no home page; the screen is in " << app.screenshot("pads-no-home").getFullPathName();
    auto* home = dynamic_cast<BravixHomePanelBravixTamlo*>(host.homePage.get());
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(pollWhilePumping([&] { return home->padsButton->isEnabled(); }));
    app.click(*home->padsButton);
    ASSERT_TRUE(pollWhilePumping([&] { return host.padsPage != nullptr && host.padsPage->isShowing(); }))
        << "Customize ZOPPA Pads; the screen is in " << app.screenshot("pads-page").getFullPathName();
    auto& page = *host.padsPage;
    ASSERT_TRUE(pollWhilePumping([&] { return ! page.modeOverlay->isVisible() && page.bankPanel != nullptr; }))
        << "the console's transfer mode did not arrive";
    auto& grid = *page.bankPanel;
    ASSERT_TRUE(pollWhilePumping([&] { return grid.padButtons.size() == 8 && grid.padButtons[0]->pad != nullptr; }))
        << "the console's pad did not arrive";

    // The application writes the defaults of what the console's state leaves out; the page's
    // writes go after them.
    ASSERT_TRUE(app.consoleLinkDrained()) << "the console link did not drain";

    // An empty pad becomes a sound pad, on the console too.
    app.click(*grid.padButtons[3]);
    EXPECT_TRUE(pollWhilePumping([&] { return padOf(console, 3).isValid() && (int) padOf(console, 3)["padType"] == 1; }))
        << "the screen is in " << app.screenshot("pads-empty-pad").getFullPathName();
    EXPECT_TRUE(pollWhilePumping([&] { return padOf(console, 3)["padName"].toString() == "Sound 4"; }));

    // The bank buttons: up to the next bank and back down.
    app.click(*grid.bankUpButton);
    EXPECT_TRUE(pollWhilePumping([&] { return (int) console.state.getChildWithName("GUI")["selectedBank"] == 1; }));
    EXPECT_TRUE(pollWhilePumping([&] { return grid.padButtons.size() == 8 && grid.padButtons[0]->index == 8; }));
    EXPECT_EQ(grid.bankLabel.getText(), "2");
    app.click(*grid.bankDownButton);
    EXPECT_TRUE(pollWhilePumping([&] { return (int) console.state.getChildWithName("GUI")["selectedBank"] == 0; }));
    ASSERT_TRUE(pollWhilePumping([&] { return grid.padButtons.size() == 8 && grid.padButtons[0]->index == 0; }));

    // The pad with a sound: the Effects tab asks before it overwrites the pad.
    app.click(*grid.padButtons[0]);
    ASSERT_TRUE(pollWhilePumping([&] { return grid.nameLabel.getText() == "Intro" && page.effectsTab->isEnabled(); }))
        << "the screen is in " << app.screenshot("pads-select").getFullPathName();
    app.click(*page.effectsTab);
    ASSERT_TRUE(pollWhilePumping([&] { return page.typeDialog->isShowing(); }))
        << "no confirmation; the screen is in " << app.screenshot("pads-type").getFullPathName();
    app.screenshot("pads-type-dialog");
    EXPECT_EQ((int) padOf(console, 0)["padType"], 1) << "nothing changes before the confirmation";
    app.click(*page.typeDialog->getContent().button1);
    EXPECT_TRUE(pollWhilePumping([&] { return (int) padOf(console, 0)["padType"] == 2; }))
        << "the screen is in " << app.screenshot("pads-overwrite").getFullPathName();
    EXPECT_TRUE(pollWhilePumping([&] { return padOf(console, 0)["padName"].toString() == "Effect1"; }))
        << "the console's pad is called " << padOf(console, 0)["padName"].toString();
    EXPECT_TRUE(page.effectsTab->isCurrentType);
}
