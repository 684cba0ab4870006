// The processing page's processor list as a user works it: the application under openbox with a
// simulated console on the loopback; from the console's tile the audio mixer, a strip's input
// opens its processing page, ADVANCED shows the list, and a processor chosen from the list's
// menu with the mouse opens its editor while the page stays open. Clicking the menu hands the
// keyboard to the menu's window for a moment; that is no reason for the page to close.
#include "app/LoopbackConsoleNetwork.h"
#include "ui/videoconsole/CambrelAudioMixerWindow.h"
#include "ui/videoconsole/CambrelSettings.h"
#include "ui/videoconsole/audio/AudioPanel.h"
#include "ui/videoconsole/audio/CambrelAudioProcessingComponent.h"
#include "ui/videoconsole/audio/ProcessingTypeList.h"
#include "ui/videoconsole/audio/SourceNavigation.h"
#include "ui/videoconsole/audio/SourcePanel.h"

#include "support/AppOnScreen.h"
#include "support/OwnDisplay.h"
#include "support/PopupMenus.h"
#include "support/SimulatedVideoConsole.h"
#include "support/VideoConsoleOnScreen.h"

#include <gtest/gtest.h>

#include <string>

using namespace tessiv::test;

namespace processingTypeListOnScreenTest {

using Type = SorvikProcessingPanel::ProcessingType;

TEST(ProcessingTypeListOnScreen, AProcessorChosenWithTheMouseOpensItsEditorAndThePageStaysOpen)
{
    if (! runOnOwnDisplay(true))
        return;
    LoopbackConsoleNetwork network;
    SimulatedVideoConsole console;
    console.setDeviceName("Studio Desk");
    network.answerAs("Studio Desk", "ZBL-0084", "1.2.0.900");
    AppOnScreen app;
    findVideoConsoleOnLoopback(app, network, console.port());
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent("ZBL-0084"));
    ASSERT_TRUE(pollWhilePumping([&] { return ! app.content().syncingOverlay->isVisible(); }))
        << "the console did not connect; " << app.screenshot("types-not-connected").getFullPathName();
    auto* page = app.shownPage<CambrelSettings>();
    ASSERT_NE(page, nullptr) << app.screenshot("types-no-entry-page").getFullPathName();
    app.window().setTopLeftPosition(0, 60);
    ASSERT_TRUE(pollWhilePumping([&] { return app.x.settled(app.window()); }));

    ASSERT_TRUE(console.send("/audioSource/3/name", "s", { "Host" }));
    ASSERT_TRUE(console.send("/audioSource/3/position", "i", { "0" }));
    ASSERT_TRUE(console.send("/audioSource/3/enable", "i", { "1" }));

    auto& window = page->audioMixer();
    app.click(*page->audioMixerTile);
    ASSERT_TRUE(pollWhilePumping([&] { return window.isOnDesktop() && app.x.mapped(window); }))
        << "the mixer window did not come; " << app.screenshot("types-no-mixer").getFullPathName();
    ASSERT_TRUE(pollWhilePumping([&] { return app.x.settled(window); }));
    auto& mixer = *window.content->audioPanel->mixer;
    auto& strip = *mixer.strips[3];
    ASSERT_TRUE(pollWhilePumping([&] { return strip.isShowing(); })) << app.screenshot("types-no-strip").getFullPathName();

    auto& overlay = *mixer.processing;
    auto& processing = *overlay.page;
    app.click(strip.sourceButton);
    ASSERT_TRUE(pollWhilePumping([&] { return overlay.isShowing() && processing.navigation->isShowing(); }))
        << app.screenshot("types-not-open").getFullPathName();
    auto& chainPage = processing.sourcePanel->processingPage;
    ASSERT_TRUE(pollWhilePumping([&] { return chainPage.advancedToggle.isShowing(); }))
        << app.screenshot("types-no-chain-page").getFullPathName();
    app.click(chainPage.advancedToggle);
    auto& list = *chainPage.typeSelector;
    ASSERT_TRUE(pollWhilePumping([&] { return list.isShowing() && chainPage.highPassPanel.isShowing(); }))
        << app.screenshot("types-no-list").getFullPathName();
    pumpMessages(300);

    // Each processor in turn, from the list's menu, by the mouse.
    for (const auto type : { Type::NoiseGate, Type::Equaliser, Type::HighPass })
    {
        SCOPED_TRACE(TypeItem::nameOf(type).toStdString());
        app.click(list);
        auto& row = *list.rows.at(type);
        ASSERT_TRUE(pollWhilePumping([&] { return row.isShowing(); }))
            << "the menu did not open; " << app.screenshot("types-no-menu").getFullPathName();
        ASSERT_TRUE(pollWhilePumping([&] { return app.x.settled(*row.getTopLevelComponent()); }));
        // The pointer over the row first, as a hand brings it: a release takes the item the menu
        // highlights, and under load the menu may not have seen the pointer yet when a click comes.
        // A click that a loaded display lost leaves the menu up, unanswered: the user clicks again.
        const auto at = row.getScreenBounds().getCentre();
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            app.x.run({ app.x.xdotool, "mousemove", juce::String(at.x), juce::String(at.y) });
            juce::Component* menu = nullptr;
            ASSERT_TRUE(pollWhilePumping([&] { return (menu = shownPopupMenu()) != nullptr && highlightsAnItem(*menu); }))
                << "no item under the pointer; " << app.screenshot("types-no-item").getFullPathName();
            app.x.run({ app.x.xdotool, "click", "1" });
            pollWhilePumping([&] { return chainPage.selectedType.get() == type || shownPopupMenu() == nullptr; }, 5000);
            if (shownPopupMenu() == nullptr)
                break;
        }
        EXPECT_TRUE(pollWhilePumping([&] { return chainPage.selectedType.get() == type; }))
            << "the choice did not arrive; " << app.screenshot("types-not-chosen").getFullPathName();
        // Whatever closing would follow the menu's end has come by now.
        pumpMessages(500);
        EXPECT_TRUE(overlay.isShowing()) << "choosing closed the page; "
                                         << app.screenshot("types-page-closed").getFullPathName();
        if (! overlay.isShowing())
            return;
    }

    processing.buttonClicked(&processing.closeButton);
    window.closeButtonPressed();
}

} // namespace processingTypeListOnScreenTest
