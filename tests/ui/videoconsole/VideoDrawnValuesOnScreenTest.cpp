// What the video console's pages draw of a value the console sends outside its domain, and what a
// gesture from it writes, in the real windows (xdotool under openbox) opened from the console's
// tile, with everything that reaches the simulated console in each gesture's window counted: the
// audio processing page's gain box, its transmitter's battery and its Trimora button for a
// wireless input, and the scene audio editor's row of a source whose mixer place is far past the
// mixer's. The console's record keeps what it sent each time.
#include "ui/videoconsole/CambrelAudioMixerWindow.h"
#include "ui/videoconsole/CambrelTarget.h"
#include "ui/videoconsole/audio/AudioPanel.h"
#include "ui/videoconsole/audio/CambrelAudioProcessingComponent.h"
#include "ui/videoconsole/audio/SourcePanel.h"
#include "ui/videoconsole/sceneeditor/SceneAudioPanel.h"

#include "support/AppOnScreen.h"
#include "support/HostileConsoles.h"
#include "support/OwnDisplay.h"
#include "support/VideoConsoleOnScreen.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace tessiv::test;

namespace videoDrawnValues {

// The messages that reach the console between open() and close(): close() waits until everything
// the application sent so far has arrived (a time request asked then goes down the same link
// behind it) and gives every message since open() but the requests, as "address types args".
struct GestureWindow
{
    SimulatedVideoConsole& console;
    CambrelInfo& info;
    std::size_t from = 0;

    void open()
    {
        pumpMessages(60);
        from = console.received().size();
    }

    std::vector<std::string> close()
    {
        pumpMessages(200);
        const auto asked = console.received().size();
        info.timeRequest();
        std::vector<std::string> heard;
        const bool flushed = pollWhilePumping([&] {
            const auto received = console.received();
            for (auto k = asked; k < received.size(); ++k)
                if (received[k].address == "/device/timeGet")
                    return true;
            return false;
        });
        EXPECT_TRUE(flushed) << "the application's messages did not reach the console";
        const auto received = console.received();
        for (auto k = from; k < received.size(); ++k)
            if (! hostile::isVideoRequest(received[k]))
                heard.push_back(received[k].text());
        from = received.size();
        return heard;
    }
};

std::string heardText(const std::vector<std::string>& messages)
{
    std::string s;
    for (const auto& m : messages)
        s += (s.empty() ? "" : ", ") + m;
    return s.empty() ? "nothing" : s;
}

// What the screen shows of `area` (screen coordinates) once it holds still.
juce::Image shownOnScreen(AppOnScreen& app, juce::Rectangle<int> area)
{
    juce::Image last;
    for (int round = 0; round < 10; ++round)
    {
        pumpMessages(100);
        const auto now = app.x.screen().getClippedImage(area).createCopy();
        if (last.isValid() && differingPixels(now, last, now.getBounds()) == 0)
            return now;
        last = now;
    }
    return last;
}

} // namespace videoDrawnValues



TEST(VideoDrawnValuesOnScreen, TheInputPageDrawsGainBatteryAndTrimoraWithinTheirDomainsAndAStepNeverGoesAgainstItsLabel)
{
    if (! runOnOwnDisplay(true))
        return;
    LoopbackConsoleNetwork network;
    SimulatedVideoConsole console;
    console.setDeviceName("Studio Desk");
    network.answerAs("Studio Desk", "ZBL-0074", "1.2.0.900");
    AppOnScreen app;
    findVideoConsoleOnLoopback(app, network, console.port());
    ASSERT_TRUE(app.start());
    auto* page = showConsolePage(app, "ZBL-0074");
    ASSERT_NE(page, nullptr);
    auto* info = presentCambrelInfo(page->session, page->target.get());
    ASSERT_NE(info, nullptr);
    auto& host = info->audioSources[3];

    // "WIRELESS 1" on the mixer, its transmitter (a Skarn) paired and connected, Trimora off.
    const auto sends = [&console](const std::string& leaf, const std::string& value) {
        ASSERT_TRUE(console.send("/audioSource/3/" + leaf, "i", { value }));
    };
    ASSERT_TRUE(console.send("/audioSource/3/name", "s", { "Host" }));
    for (const auto& [leaf, value] : std::vector<std::pair<std::string, std::string>> {
             { "position", "0" }, { "enable", "1" }, { "level", "10" }, { "wireless/state", "2" },
             { "wireless/type", "1" }, { "wireless/connected", "1" }, { "wireless/trimora", "2" },
             { "wireless/battery_level", "50" }, { "wireless/signal_quality", "80" } })
        sends(leaf, value);
    ASSERT_TRUE(pollWhilePumping([&] {
        return host.enable.get() && host.level.get() == 10 && host.wirelessBatteryLevel.get() == 50
               && (int) host.wirelessTrimora.get() == 2;
    })) << "the console's state did not arrive";

    auto& window = page->audioMixer();
    app.click(*page->audioMixerTile);
    ASSERT_TRUE(pollWhilePumping([&] { return window.isOnDesktop() && app.x.mapped(window); }))
        << "the mixer window did not come; " << app.screenshot("drawn-no-mixer").getFullPathName();
    ASSERT_TRUE(pollWhilePumping([&] { return app.x.settled(window); }));
    auto& mixer = *window.content->audioPanel->mixer;
    auto& strip = *mixer.strips[3];
    ASSERT_TRUE(pollWhilePumping([&] { return strip.isShowing(); })) << app.screenshot("drawn-no-strip").getFullPathName();
    app.click(strip.sourceButton);
    auto& panel = *mixer.processing->page->sourcePanel;
    auto& gain = panel.gainControl;
    ASSERT_TRUE(pollWhilePumping([&] {
        return gain.isShowing() && gain.range.get() == std::pair<int, int>(0, 30) && panel.trimoraButton.isShowing();
    })) << app.screenshot("drawn-no-page").getFullPathName();

    videoDrawnValues::GestureWindow gesture { console, *info };
    const auto box = [&gain] { return gain.getScreenBounds().withTrimmedTop(30).withHeight(45).reduced(12, 2); };
    const auto consoleSendsLevel = [&](int level) {
        sends("level", std::to_string(level));
        ASSERT_TRUE(pollWhilePumping([&] { return host.level.get() == level && gain.gain.get() == level; }))
            << "the level " << level << " did not come through";
    };

    // The gain read-out: a level past the transmitter's range is drawn as the range's end, and
    // from it + writes nothing above the range and - writes nothing below it, while the other
    // step goes one from what is drawn.
    struct GainCase
    {
        int sent;
        int drawnAs;
        std::vector<std::string> afterMinus, afterPlus;
    };
    const GainCase cases[] {
        { 999, 30, { "/audioSource/3/level i 29" }, {} },
        { INT_MAX, 30, { "/audioSource/3/level i 29" }, {} },
        { -1, 0, {}, { "/audioSource/3/level i 1" } },
        { INT_MIN, 0, {}, { "/audioSource/3/level i 1" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "the console sends the level " << c.sent);
        consoleSendsLevel(c.drawnAs);
        const auto within = videoDrawnValues::shownOnScreen(app, box());
        consoleSendsLevel(c.sent);
        EXPECT_EQ(gain.drawnGain(), c.drawnAs);
        const auto shown = videoDrawnValues::shownOnScreen(app, box());
        EXPECT_EQ(differingPixels(shown, within, shown.getBounds()), 0)
            << "the box does not show " << c.drawnAs << "; " << app.screenshot("drawn-gain").getFullPathName();
        EXPECT_EQ(host.level.get(), c.sent) << "the record keeps what the console sent";

        for (const bool minus : { true, false })
        {
            consoleSendsLevel(c.sent);
            gesture.open();
            app.click(minus ? gain.minusButton : gain.plusButton);
            const auto heard = gesture.close();
            EXPECT_EQ(heard, minus ? c.afterMinus : c.afterPlus)
                << (minus ? "-" : "+") << " sent " << videoDrawnValues::heardText(heard);
        }
    }

    // The battery bar stays inside its icon: a level past 100 draws as 100, one below 0 as 0.
    const auto status = [&panel] { return panel.statusLabel.getScreenBounds(); };
    for (const auto& [sent, drawnAs] : { std::pair { INT_MAX, 100 }, std::pair { 101, 100 }, std::pair { -5, 0 } })
    {
        SCOPED_TRACE(testing::Message() << "the console sends the battery level " << sent);
        sends("wireless/battery_level", std::to_string(drawnAs));
        ASSERT_TRUE(pollWhilePumping([&] { return host.wirelessBatteryLevel.get() == drawnAs; }));
        const auto within = videoDrawnValues::shownOnScreen(app, status());
        gesture.open();
        sends("wireless/battery_level", std::to_string(sent));
        ASSERT_TRUE(pollWhilePumping([&] { return host.wirelessBatteryLevel.get() == sent; }));
        const auto shown = videoDrawnValues::shownOnScreen(app, status());
        EXPECT_EQ(differingPixels(shown, within, shown.getBounds()), 0)
            << "the battery is not drawn as " << drawnAs << "; " << app.screenshot("drawn-battery").getFullPathName();
        const auto heard = gesture.close();
        EXPECT_TRUE(heard.empty()) << "the application answered the console's battery level with " << videoDrawnValues::heardText(heard);
    }

    // A Trimora mode that is none of Auto, Dynamic and Off shows as Off, and a click goes to Auto
    // as from Off; the gain stays enabled, as with Trimora off.
    sends("wireless/trimora", "7");
    ASSERT_TRUE(pollWhilePumping([&] { return (int) host.wirelessTrimora.get() == 7; }));
    EXPECT_TRUE(pollWhilePumping([&] { return panel.trimoraButton.getButtonText() == "TRIMORA: OFF"; }))
        << panel.trimoraButton.getButtonText();
    EXPECT_TRUE(gain.isEnabled());
    gesture.open();
    app.click(panel.trimoraButton);
    const auto heard = gesture.close();
    EXPECT_EQ(heard, (std::vector<std::string> { "/audioSource/3/wireless/trimora i 0" })) << videoDrawnValues::heardText(heard);
    EXPECT_TRUE(pollWhilePumping([&] { return panel.trimoraButton.getButtonText() == "TRIMORA: AUTO"; }))
        << panel.trimoraButton.getButtonText();
}

TEST(VideoDrawnValuesOnScreen, ASourcePlacedFarPastTheMixerIsReachableInTheSceneAudioEditor)
{
    if (! runOnOwnDisplay(true))
        return;
    LoopbackConsoleNetwork network;
    SimulatedVideoConsole console;
    console.setDeviceName("Studio Desk");
    console.setShow("<ZblShow name=\"Concert\"><Scenes><Scene name=\"Wide\" layout=\"1\"><VideoLayers>"
                    "<Layer source=\"1\"/></VideoLayers></Scene></Scenes></ZblShow>");
    network.answerAs("Studio Desk", "ZBL-0075", "1.2.0.900");
    AppOnScreen app;
    findVideoConsoleOnLoopback(app, network, console.port());
    ASSERT_TRUE(app.start());
    auto* page = showConsolePage(app, "ZBL-0075");
    ASSERT_NE(page, nullptr);
    auto* info = presentCambrelInfo(page->session, page->target.get());
    ASSERT_NE(info, nullptr);

    // "MIC 1" in the mixer's first place, "Host" at the last int's place.
    for (const auto& [n, name, place] : { std::tuple { "0", "MIC 1", "0" }, std::tuple { "3", "Host", "2147483647" } })
    {
        ASSERT_TRUE(console.send(std::string("/audioSource/") + n + "/name", "s", { name }));
        ASSERT_TRUE(console.send(std::string("/audioSource/") + n + "/position", "i", { place }));
        ASSERT_TRUE(console.send(std::string("/audioSource/") + n + "/enable", "i", { "1" }));
    }
    ASSERT_TRUE(pollWhilePumping([&] {
        return info->audioSources[3].enable.get() && info->audioSources[3].position.get() == INT_MAX
               && info->audioSources[0].enable.get();
    })) << "the console's state did not arrive";

    auto* window = openSceneBuilder(app, *page);
    ASSERT_NE(window, nullptr);
    // The scene builder draws with OpenGL: the pointer keeps moving, so no input waits unseen.
    const KeepsPointerMoving moving(app.x);
    auto& builder = *window->content;
    const auto clickInBuilder = [&app](juce::Component& c) { app.x.clickAt(c.getScreenBounds().getCentre()); };
    auto& column = *builder.controlPanel;
    clickInBuilder(*builder.pads->scenePads[0]);
    ASSERT_TRUE(pollWhilePumping([&] { return info->selection.get() == 0 && column.nameCaption.getText() == "SCENE A"; }))
        << app.screenshot("far-no-selection").getFullPathName();
    auto& sceneAudioToggle = *column.toggles[5];
    ASSERT_TRUE(pollWhilePumping([&] { return sceneAudioToggle.isShowing(); }))
        << app.screenshot("far-no-scene-audio").getFullPathName();
    clickInBuilder(sceneAudioToggle);
    auto& audio = *column.sceneAudioPanel;
    auto& hostToggle = *audio.sourceToggles[3];
    ASSERT_TRUE(pollWhilePumping([&] { return audio.isShowing() && hostToggle.isVisible() && hostToggle.on.get(); }))
        << app.screenshot("far-no-sources").getFullPathName();

    // The editor is as tall as the mixer's places at most, and Host sits in the last of them.
    const int lastRow = 9 + SceneAudioPanel::rowHeight * (CambrelInfo::numAudioSources - 1);
    EXPECT_EQ(hostToggle.getY(), lastRow);
    EXPECT_LE(audio.height.get(), lastRow + SceneAudioPanel::rowHeight);
    EXPECT_LE(hostToggle.getBottom(), audio.getHeight());

    // Scrolled to, Host's toggle is on screen and takes the click: its bit, and nothing else.
    column.viewport.setViewPosition(
        0, std::max(0, column.viewedContent.getLocalArea(&hostToggle, hostToggle.getLocalBounds()).getBottom()
                           - column.viewport.getHeight()));
    ASSERT_TRUE(pollWhilePumping([&] { return column.viewport.getScreenBounds().contains(hostToggle.getScreenBounds().getCentre()); }))
        << app.screenshot("far-not-scrolled").getFullPathName();
    videoDrawnValues::GestureWindow gesture { console, *info };
    gesture.open();
    clickInBuilder(hostToggle);
    ASSERT_TRUE(pollWhilePumping([&] { return ! hostToggle.on.get(); })) << app.screenshot("far-not-reached").getFullPathName();
    const auto heard = gesture.close();
    EXPECT_EQ(heard, (std::vector<std::string> { "/audio_settings/scene_audio_mask iii 0 8 0" })) << videoDrawnValues::heardText(heard);
    EXPECT_EQ(info->audioSources[3].position.get(), INT_MAX) << "the record keeps the console's place";
    window->closeButtonPressed();
}
