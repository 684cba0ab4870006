// The console's audio setup page as a user reaches it: the simulated console chosen by its tile
// in the real main window, "Audio Setup" on its home page, then, with xdotool under openbox, the
// "Chat" tile dragged onto strip 3, strip 3 dragged onto strip 5, and a link confirmed with
// Return; the console's own tree follows each.
#include "transport/QuorVendorId.h"
#include "ui/console/BravixHomePanel.h"
#include "ui/console/BravixSettings.h"
#include "ui/console/audio_setup/AudioSetupPanel.h"
#include "ui/console/audio_setup/ChanSource.h"
#include "ui/console/audio_setup/ChanStrip.h"
#include "ui/console/audio_setup/LinkButton.h"

#include "support/AppOnScreen.h"
#include "support/OwnDisplay.h"
#include "support/SimulatedConsole.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace {

// The console at rest with no source on any of its nine channels.
juce::ValueTree consoleWithFreeChannels()
{
    auto root = bridgedConsoleAtRest();
    for (int i = 0; i < 9; ++i)
        getChildOfTypeAt(root, "CHANNEL", i).setProperty("channelInputSource", -1, nullptr);
    return root;
}

std::vector<int> sourcesOn(SimulatedConsole& console)
{
    std::vector<int> sources;
    for (int i = 0; i < 9; ++i)
        sources.push_back((int) getChildOfTypeAt(console.state, "CHANNEL", i)["channelInputSource"]);
    return sources;
}

juce::Point<int> screenCentre(juce::Component& c) { return c.getScreenBounds().getCentre(); }

} // namespace

TEST(AudioSetupThroughWindow, TilesStripsAndALinkReachTheConsole)
{
    if (! runOnOwnDisplay(true))
        return;
    AppOnScreen app;
    auto& console = app.plug<SimulatedConsole>({ QuorVendorId, 48, "BRAVIX-1", "bravix-1" });
    console.loadState(consoleWithFreeChannels());
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent("BRAVIX-1"));

    auto& host = *app.host().bravixSettings;
    ASSERT_TRUE(pollWhilePumping([&] { return host.homePage != nullptr && host.homePage->isShowing(); }))
        << "no home page; the screen is in " << app.screenshot("audio-no-home").getFullPathName();
    auto* home = dynamic_cast<BravixHomePanelBravixTamlo*>(host.homePage.get());
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(pollWhilePumping([&] { return home->audioSetupButton->isEnabled(); }));
    ASSERT_TRUE(app.consoleLinkDrained()) << "the console link did not drain";

    app.click(*home->audioSetupButton);
    ASSERT_TRUE(pollWhilePumping([&] { return host.audioSetupPage != nullptr && host.audioSetupPage->isShowing(); }))
        << "Audio Setup; the screen is in " << app.screenshot("audio-setup").getFullPathName();
    auto& page = *host.audioSetupPage;
    ASSERT_TRUE(pollWhilePumping([&] { return page.strips.size() == 9 && page.sourceTile(8) != nullptr; }));

    // "Chat" onto strip 3.
    dragWithMouse(app.x, screenCentre(*page.sourceTile(8)->container), screenCentre(page.strips[3]->dropTarget));
    EXPECT_TRUE(pollWhilePumping([&] { return sourcesOn(console) == std::vector<int> { -1, -1, -1, 8, -1, -1, -1, -1, -1 }; }))
        << "the console's channels did not take Chat; the screen is in " << app.screenshot("audio-chat").getFullPathName();

    // Strip 3 onto strip 5 exchanges the two channels, on the console too.
    ASSERT_TRUE(pollWhilePumping([&] { return (int) page.channels[3]->channelInputSource.get() == 8; }));
    const auto accessibleName = [](juce::Component& c) {
        auto* h = c.getAccessibilityHandler();
        return h != nullptr ? h->getTitle() : juce::String("(no handler)");
    };
    const auto stripName = accessibleName(*page.strips[3]);
    const auto stripDescription = page.strips[3]->getDescription();
    dragWithMouse(app.x, screenCentre(page.strips[3]->dropTarget), screenCentre(page.strips[5]->dropTarget));
    EXPECT_TRUE(pollWhilePumping([&] { return sourcesOn(console) == std::vector<int> { -1, -1, -1, -1, -1, 8, -1, -1, -1 }; }))
        << "the strips were not exchanged; the screen is in " << app.screenshot("audio-swap").getFullPathName();
    // The drag's payload ("chan_3_8") is not what a screen reader then calls the strip.
    EXPECT_EQ(page.strips[3]->getDescription(), stripDescription);
    EXPECT_EQ(accessibleName(*page.strips[3]), stripName);

    // Input 1 on channel 0 (the console sets it): linking inputs 1 and 2 asks, and Return re-assigns.
    getChildOfTypeAt(console.state, "CHANNEL", 0).setProperty("channelInputSource", 0, nullptr);
    ASSERT_TRUE(pollWhilePumping([&] { return (int) page.channels[0]->channelInputSource.get() == 0; }));
    app.click(*page.linkButtons[0]);
    ASSERT_TRUE(pollWhilePumping([&] { return page.reassignDialog->isVisible(); }))
        << "no re-assign question; the screen is in " << app.screenshot("audio-link").getFullPathName();
    app.x.press(app.window(), "Return");
    EXPECT_TRUE(pollWhilePumping([&] { return sourcesOn(console) == std::vector<int> { 4, -1, -1, -1, -1, 8, -1, -1, -1 }; }))
        << "the link was not re-assigned; the screen is in " << app.screenshot("audio-reassigned").getFullPathName();
    EXPECT_FALSE(page.reassignDialog->isVisible());
}
