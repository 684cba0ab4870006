// The scene builder's live controls as a user meets them: the application under openbox finds a
// simulated console on the loopback; xdotool opens the scene builder from the console's tile,
// presses the pad of scene A (the console receives the press of its button and the selection
// follows), raises the transition time with plus, switches a source off under "SCENE AUDIO"
// and clicks "REC"; the console receives each change and confirms it.
#include "ui/videoconsole/sceneeditor/RecStreamViewPanel.h"
#include "ui/videoconsole/sceneeditor/SceneAudioPanel.h"
#include "ui/videoconsole/sceneeditor/TransitionsPanel.h"
#include "ui/videoconsole/CambrelTarget.h"

#include "support/AppOnScreen.h"
#include "support/OwnDisplay.h"
#include "support/VideoConsoleOnScreen.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace live_controls_on_screen {

// Whether the console received `address` with exactly the arguments `args`.
bool heardExactly(const SimulatedVideoConsole& console, const std::string& address, const std::vector<std::string>& args)
{
    for (const auto& m : console.received())
        if (m.address == address && m.args == args)
            return true;
    return false;
}

} // namespace live_controls_on_screen

using live_controls_on_screen::heardExactly;

TEST(LiveControlsOnScreen, APadPressTheTransitionTimeASceneAudioSourceAndRecordReachTheConsole)
{
    if (! runOnOwnDisplay(true))
        return;
    LoopbackConsoleNetwork network;
    SimulatedVideoConsole console;
    console.setDeviceName("Studio Desk");
    console.setShow("<ZblShow name=\"Concert\"><Scenes><Scene name=\"Wide\" layout=\"1\"><VideoLayers>"
                    "<Layer source=\"1\"/></VideoLayers></Scene></Scenes></ZblShow>");
    network.answerAs("Studio Desk", "ZBL-0069", "1.2.0.900");
    AppOnScreen app;
    findVideoConsoleOnLoopback(app, network, console.port());
    ASSERT_TRUE(app.start());
    auto* page = showConsolePage(app, "ZBL-0069");
    ASSERT_NE(page, nullptr);

    // The console's state before the scene builder opens: two sources heard, a second's transition.
    auto* info = presentCambrelInfo(page->session, page->target.get());
    ASSERT_NE(info, nullptr);
    for (const auto& [n, name] : { std::pair<std::string, std::string> { "0", "MIC 1" }, { "1", "MIC 2" } })
    {
        ASSERT_TRUE(console.send("/audioSource/" + n + "/name", "s", { name }));
        ASSERT_TRUE(console.send("/audioSource/" + n + "/position", "i", { n }));
        ASSERT_TRUE(console.send("/audioSource/" + n + "/enable", "i", { "1" }));
    }
    ASSERT_TRUE(console.send("/show/transition_time", "s", { "1000" }));
    ASSERT_TRUE(pollWhilePumping([&] {
        return info->transitionTime.get() == 1000 && info->audioSources[0].enable.get() && info->audioSources[1].enable.get();
    })) << "the console's state did not arrive";

    auto* window = openSceneBuilder(app, *page);
    ASSERT_NE(window, nullptr);
    // The scene builder draws with OpenGL: the pointer keeps moving, so no input waits unseen.
    const KeepsPointerMoving moving(app.x);
    auto& builder = *window->content;
    // The scene builder's window reaches past the main window: its controls are clicked where
    // the screen shows them.
    const auto clickInBuilder = [&app](juce::Component& c) { app.x.clickAt(c.getScreenBounds().getCentre()); };
    auto& column = *builder.controlPanel;

    // Scene A's pad: the console's button 1 goes down and up, and scene A is the selection.
    clickInBuilder(*builder.pads->scenePads[0]);
    EXPECT_TRUE(pollWhilePumping([&] {
        return heardExactly(console, "/device/button", { "1", "1" }) && heardExactly(console, "/device/button", { "1", "0" });
    })) << "the console did not receive the pad's press; " << app.screenshot("no-press").getFullPathName();
    ASSERT_TRUE(pollWhilePumping([&] { return info->selection.get() == 0 && column.nameCaption.getText() == "SCENE A"; }))
        << app.screenshot("no-selection").getFullPathName();

    // Plus: a tenth of a second more, which the console confirms.
    auto& transitions = *builder.transitions;
    ASSERT_TRUE(transitions.plusButton.isEnabled());
    clickInBuilder(transitions.plusButton);
    EXPECT_TRUE(pollWhilePumping([&] { return consoleHeard(console, "/show/transition_time", "1100"); }))
        << "the console did not receive the time; " << app.screenshot("no-time").getFullPathName();
    EXPECT_TRUE(pollWhilePumping([&] { return transitions.timeLabel.getText() == "1.1"; }))
        << transitions.timeLabel.getText() << "; " << app.screenshot("time-not-shown").getFullPathName();

    // "SCENE AUDIO": the first source off sets its bit in scene A's mask.
    auto& sceneAudioToggle = *column.toggles[5];
    ASSERT_TRUE(pollWhilePumping([&] { return sceneAudioToggle.isShowing(); }))
        << app.screenshot("no-scene-audio").getFullPathName();
    clickInBuilder(sceneAudioToggle);
    auto& audio = *column.sceneAudioPanel;
    ASSERT_TRUE(pollWhilePumping([&] {
        return audio.isShowing() && audio.sourceToggles.size() >= 2 && audio.sourceToggles[0]->isShowing()
               && audio.sourceToggles[0]->on.get();
    })) << app.screenshot("no-sources").getFullPathName();
    auto& first = *audio.sourceToggles[0];
    column.viewport.setViewPosition(0, std::max(0, column.viewedContent.getLocalArea(&first, first.getLocalBounds()).getBottom() - column.viewport.getHeight()));
    ASSERT_TRUE(pollWhilePumping([&] { return column.viewport.getScreenBounds().contains(first.getScreenBounds().getCentre()); }));
    clickInBuilder(first);
    EXPECT_TRUE(pollWhilePumping([&] { return heardExactly(console, "/audio_settings/scene_audio_mask", { "0", "1", "0" }); }))
        << "the console did not receive the mask; " << app.screenshot("no-mask").getFullPathName();
    EXPECT_EQ(info->mixerSettings.sceneAudioMasks[0]->get(), 0x1u);
    EXPECT_FALSE(audio.sourceToggles[0]->on.get());
    EXPECT_TRUE(audio.sourceToggles[1]->on.get());

    // "REC", once the console allows recording: the console records, and the state follows
    // its confirmation.
    auto& rec = *builder.recStreamView;
    ASSERT_FALSE(info->record.get());
    EXPECT_FALSE(rec.recordButton.isEnabled());
    ASSERT_TRUE(console.send("/show/recordEnabled", "i", { "1" }));
    ASSERT_TRUE(pollWhilePumping([&] { return rec.recordButton.isEnabled(); }))
        << app.screenshot("record-not-enabled").getFullPathName();
    clickInBuilder(rec.recordButton);
    EXPECT_TRUE(pollWhilePumping([&] { return consoleHeard(console, "/show/record", "1"); }))
        << "the console did not receive the record; " << app.screenshot("no-record").getFullPathName();
    EXPECT_TRUE(pollWhilePumping([&] { return info->record.get(); }));
    window->closeButtonPressed();
}
