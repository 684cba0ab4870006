// The presentation information popup as a user meets it: the streaming console chosen by its tile
// in the real main window under openbox, the Presentation preset on its home page, the "i" beside
// it opens the popup over the window, and Escape, pressed as a user presses it, closes it again
// and gives the pages back; the console hears nothing of it.
#include "app/MainComponent.h"
#include "transport/QuorVendorId.h"
#include "ui/console/BravixHomePanel.h"
#include "ui/console/BravixSettings.h"
#include "ui/console/PresentInfoPopup.h"
#include "ui/console/vocalo/MixProfileSelector.h"
#include "ui/console/vocalo/PresentationSelector.h"
#include "ui/console/vocalo/VocaloQuickSetup.h"

#include "support/AppOnScreen.h"
#include "support/OwnDisplay.h"
#include "support/SimulatedConsole.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

TEST(PresentInfoOnScreen, EscapeClosesThePopupThatTheInfoButtonOpened)
{
    if (! runOnOwnDisplay(true))
        return;
    AppOnScreen app;
    auto& console = app.plug<SimulatedConsole>({ QuorVendorId, 0x38, "VOCALO-2", "vocalo-2" });
    auto root = bridgedConsoleAtRest();
    root.getOrCreateChildWithName("AUDIO", nullptr).setProperty("activeVocaloMixPreset", 1, nullptr);
    root.getChildWithName("SYSTEM").setProperty("systemChannelSelected", 0, nullptr);
    for (int i = 0; i < 16; ++i)
        root.appendChild(juce::ValueTree("VOCALOSTREAMMIX").setProperty("streammixmixLevel", 0.71f, nullptr), nullptr);
    console.loadState(root);
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent("VOCALO-2"));

    auto& host = *app.host().bravixSettings;
    ASSERT_TRUE(pollWhilePumping([&] { return host.homePage != nullptr && host.homePage->isShowing(); }))
        << "no home page; the screen is in " << app.screenshot("present-no-home").getFullPathName();
    auto* home = dynamic_cast<BravixHomePanelVocalo*>(host.homePage.get());
    ASSERT_NE(home, nullptr);
    ASSERT_NE(home->quickSetupPage, nullptr);
    // The audio setup page beside the quick setup writes the Presentation preset's levels once it
    // is built, which on a loaded machine comes after the link first drained.
    ASSERT_TRUE(pollWhilePumping([&] { return host.vocaloAudioSetupPage != nullptr; }));
    ASSERT_TRUE(app.consoleSettled(console)) << "the console is still being written";
    auto& info = *home->quickSetupPage->infoButton;
    ASSERT_TRUE(pollWhilePumping([&] { return info.isShowing(); }))
        << "no info button; the screen is in " << app.screenshot("present-no-info").getFullPathName();

    auto& popup = *app.content().presentInfoPop;
    const auto writesBefore = console.writesReceived().size();
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round == 0 ? "first opening" : "second opening");
        app.click(info);
        ASSERT_TRUE(pollWhilePumping([&] { return popup.isShowing(); }))
            << "the popup did not open; the screen is in " << app.screenshot("present-not-open").getFullPathName();
        EXPECT_FALSE(app.engine().interactionEnabled.get()) << "the pages are closed to the pointer while it shows";

        app.x.press(app.window(), "Escape");
        EXPECT_TRUE(pollWhilePumping([&] { return ! popup.isVisible(); }))
            << "Escape left the popup open; the screen is in " << app.screenshot("present-escape").getFullPathName();
        EXPECT_TRUE(app.engine().interactionEnabled.get());
    }
    pumpMessages(300);
    size_t written = 0;
    std::string what;
    for (size_t i = writesBefore; i < console.writesReceived().size(); ++i)
        if (const auto& w = console.writesReceived()[i]; ! w.filledIn)
        {
            ++written;
            what += " " + w.name.toString().toStdString() + "=" + w.value.toString().toStdString();
        }
    EXPECT_EQ(written, 0u) << "opening and closing the popup writes nothing:" << what;
}
