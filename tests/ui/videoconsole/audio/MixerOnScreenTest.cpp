// The audio mixer as a user meets it: the application on its platform fakes under openbox, a
// simulated console found on the loopback, and xdotool's pointer on the "Audio Mixer" tile, a
// strip's fader and mute button, the plus button's list and a strip's drag handle; what the
// console receives is what the user did, the positions once, on release.
#include "app/LoopbackConsoleNetwork.h"
#include "ui/videoconsole/CambrelAudioMixerWindow.h"
#include "ui/videoconsole/CambrelSettings.h"
#include "ui/videoconsole/ZBLProgressOverlay.h"
#include "ui/videoconsole/audio/AudioPanel.h"
#include "videoconsole/remote/CambrelTextTables.h"

#include "support/AppOnScreen.h"
#include "support/OwnDisplay.h"
#include "support/SimulatedVideoConsole.h"
#include "support/VideoConsoleOnScreen.h"

#include <gtest/gtest.h>

#include <string>

using namespace tessiv::test;

namespace {

// Takes screen coordinates, so callers pass getScreenBounds() values and not component-local ones.
// The message loop runs afterwards to let the app handle the move before the next step.
void pointerTo(AppOnScreen& app, juce::Point<int> at)
{
    app.x.run({ app.x.xdotool, "mousemove", juce::String(at.x), juce::String(at.y) });
    pumpMessages(200);
}

// `action` is the xdotool subcommand: "mousedown" and "mouseup" bracket a drag, "click" does both.
// Button 1 is the left one. It acts wherever the pointer stands, so pointerTo() comes first.
void button(AppOnScreen& app, const char* action)
{
    app.x.run({ app.x.xdotool, action, "1" });
    pumpMessages(200);
}

// Messages the console received to `address`, their first arguments in order.
std::vector<std::string> heard(const SimulatedVideoConsole& console, const std::string& address)
{
    std::vector<std::string> args;
    // A message without arguments is skipped, which keeps args[0] valid. Repeats stay in the list,
    // so a caller can tell one send from two.
    for (const auto& m : console.received())
        if (m.address == address && ! m.args.empty())
            args.push_back(m.args[0]);
    return args;
}

} // namespace

TEST(MixerOnScreen, FaderMuteNewInputAndADraggedStripReachTheConsole)
{
    if (! runOnOwnDisplay(true))
        return;
    // The network and the console are declared before the app, so they are destroyed after it and
    // outlive its connections.
    LoopbackConsoleNetwork network;
    SimulatedVideoConsole console;
    console.setDeviceName("Studio Desk");
    network.answerAs("Studio Desk", "ZBL-0071", "1.2.0.900");
    AppOnScreen app;
    findVideoConsoleOnLoopback(app, network, console.port());
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent("ZBL-0071"));
    ASSERT_TRUE(pollWhilePumping([&] { return ! app.content().syncingOverlay->isVisible(); }))
        << "the console did not connect; " << app.screenshot("mixer-not-connected").getFullPathName();
    auto* page = app.shownPage<CambrelSettings>();
    ASSERT_NE(page, nullptr) << app.screenshot("mixer-no-entry-page").getFullPathName();
    app.window().setTopLeftPosition(0, 60);
    // Later clicks use screen positions read from the components. A window still on its way to its
    // new place would make them stale.
    ASSERT_TRUE(pollWhilePumping([&] { return app.x.settled(app.window()); }));

    // The console has "WIRELESS 1" on its mixer.
    ASSERT_TRUE(console.send("/audioSource/3/name", "s", { "WIRELESS 1" }));
    // A strip needs both a place of 0 or more and the enable flag; with either one lacking the
    // input stays off the band.
    ASSERT_TRUE(console.send("/audioSource/3/position", "i", { "0" }));
    ASSERT_TRUE(console.send("/audioSource/3/enable", "i", { "1" }));

    auto& window = page->audioMixer();
    app.click(*page->audioMixerTile);
    ASSERT_TRUE(pollWhilePumping([&] { return window.isOnDesktop() && app.x.mapped(window); }))
        << "the mixer window did not come; " << app.screenshot("mixer-no-window").getFullPathName();
    ASSERT_TRUE(pollWhilePumping([&] { return app.x.settled(window); }));
    auto& content = *window.content;
    auto& mixer = *content.audioPanel->mixer;
    // Strips are indexed by input number: strips[3] belongs to /audioSource/3, wherever it stands
    // on the band.
    auto& wireless1 = *mixer.strips[3];
    ASSERT_TRUE(pollWhilePumping([&] { return wireless1.isShowing(); }))
        << app.screenshot("mixer-no-strip").getFullPathName();

    // The fader, from the bottom of its travel to the top.
    const auto fader = wireless1.fader.getScreenBounds();
    // The press and the last move stay 14 pixels inside the fader's ends, so that the pointer is
    // on the component and not at its very edge.
    pointerTo(app, { fader.getCentreX(), fader.getBottom() - 14 });
    button(app, "mousedown");
    // Moves of 40 pixels give the fader a real drag with positions in between; the move after the
    // loop brings it to the end of the travel.
    for (int y = fader.getBottom() - 40; y > fader.getY(); y -= 40)
        pointerTo(app, { fader.getCentreX(), y });
    pointerTo(app, { fader.getCentreX(), fader.getY() + 14 });
    button(app, "mouseup");
    // A drag may send many levels, so the last one counts. The bound is 0.95 and not exactly 1
    // because the pointer stops short of the fader's top.
    const auto levelReached = [&] {
        const auto levels = heard(console, "/audioSource/3/mixSends/0/level");
        return ! levels.empty() && std::stof(levels.back()) > 0.95f;
    };
    EXPECT_TRUE(pollWhilePumping(levelReached)) << app.screenshot("mixer-no-level").getFullPathName();

    // Mute.
    pointerTo(app, wireless1.muteButton.getScreenBounds().getCentre());
    button(app, "click");
    // The whole list is compared, so a second mute message would fail this as surely as none.
    EXPECT_TRUE(pollWhilePumping([&] { return heard(console, "/audioSource/3/mixSends/0/mute") == std::vector<std::string> { "1" }; }))
        << app.screenshot("mixer-no-mute").getFullPathName();
    EXPECT_TRUE(pollWhilePumping([&] { return wireless1.muteButton.getToggleState(); }));

    // "WIRELESS 2" from the plus button's list; the console places it second.
    auto& plus = *mixer.newStripButton;
    pointerTo(app, plus.getScreenBounds().getCentre());
    button(app, "click");
    // The popover's items follow the input numbers too: item 4 leads to /audioSource/4/enable
    // below.
    auto& item = *plus.popover.items[4];
    ASSERT_TRUE(pollWhilePumping([&] { return item.isShowing(); })) << app.screenshot("mixer-no-list").getFullPathName();
    // isShowing() is JUCE's own view of visibility and does not prove that the X server has caught
    // up, hence a pause before aiming at the item.
    pumpMessages(300);
    pointerTo(app, item.getScreenBounds().getCentre());
    button(app, "click");
    EXPECT_TRUE(pollWhilePumping([&] { return heard(console, "/audioSource/4/enable") == std::vector<std::string> { "1" }; }))
        << app.screenshot("mixer-no-enable").getFullPathName();
    EXPECT_TRUE(pollWhilePumping([&] { return ! item.isShowing(); })) << "the list closes";
    // Enabling does not place the input by itself. The console answers with a position, and the
    // strip is awaited after that.
    ASSERT_TRUE(console.send("/audioSource/4/position", "i", { "1" }));
    auto& wireless2 = *mixer.strips[4];
    ASSERT_TRUE(pollWhilePumping([&] { return wireless2.isShowing(); }))
        << app.screenshot("mixer-no-second-strip").getFullPathName();
    ASSERT_TRUE(pollWhilePumping([&] { return wireless2.getX() > wireless1.getX(); }));

    // Dragged by its handle to the left of the first strip: the console hears both positions
    // once, on release.
    pointerTo(app, wireless2.getScreenBounds().getCentre());
    // The handle appears on hover, so its bounds are read after this wait.
    ASSERT_TRUE(pollWhilePumping([&] { return wireless2.dragHandle.isShowing(); }))
        << "hovering shows the handle; " << app.screenshot("mixer-no-handle").getFullPathName();
    const auto handle = wireless2.dragHandle.getScreenBounds().getCentre();
    pointerTo(app, handle);
    button(app, "mousedown");
    // Seven moves, 140 pixels in total. A strip is 120 wide, so the dragged left edge ends well
    // past the first strip's right edge, which is what makes the two swap.
    for (int dx = 20; dx <= 140; dx += 20)
        pointerTo(app, handle.translated(-dx, 0));
    EXPECT_TRUE(pollWhilePumping([&] { return wireless2.position.get() == 0; })) << "the strips swap while the button is held";
    EXPECT_TRUE(heard(console, "/audioSource/4/position").empty()) << "nothing is sent before the release";
    button(app, "mouseup");
    // The swap renumbers both strips, so input 3 must be sent as well, although it was not the one
    // dragged.
    EXPECT_TRUE(pollWhilePumping([&] {
        return heard(console, "/audioSource/4/position") == std::vector<std::string> { "0" }
               && heard(console, "/audioSource/3/position") == std::vector<std::string> { "1" };
    })) << app.screenshot("mixer-no-positions").getFullPathName();
    // The poll above stops at the first moment both lists match. Pumping on and counting again
    // catches a duplicate that arrives later.
    pumpMessages(300);
    EXPECT_EQ(heard(console, "/audioSource/4/position").size(), 1u);
    EXPECT_EQ(heard(console, "/audioSource/3/position").size(), 1u);
    EXPECT_TRUE(pollWhilePumping([&] { return wireless2.getX() < wireless1.getX(); }));

    // The console reports itself busy: "Loading" over the whole window.
    ASSERT_TRUE(console.send(CambrelText::targetLockedAddress.toStdString(), "i", { "1" }));
    ASSERT_TRUE(pollWhilePumping([&] { return content.progress->isShowing(); }))
        << app.screenshot("mixer-no-loading").getFullPathName();
    EXPECT_EQ(content.progress->message.get(), "Loading");
    EXPECT_EQ(content.progress->getBounds(), content.getLocalBounds());
    ASSERT_TRUE(console.send(CambrelText::targetLockedAddress.toStdString(), "i", { "0" }));
    EXPECT_TRUE(pollWhilePumping([&] { return ! content.progress->isVisible(); }));

    // The handler is called directly, without the pointer, and its effect is checked at once with
    // no polling.
    window.closeButtonPressed();
    EXPECT_EQ(window.windowDevice.get(), BaseSessionInfo::noDevice);
}
