// The streaming console's audio setup as a user meets it: the simulated streaming console chosen
// by its tile in the real main window, "Audio Setup" on its home page, a stream fader dragged
// with the mouse, the mix saved under a typed name, and a preset button clicked; the console
// and the custom mixes file receive what each step writes.
#include "transport/QuorVendorId.h"
#include "ui/console/BravixHomePanel.h"
#include "ui/console/BravixSettings.h"
#include "ui/console/vocalo/VocaloAudioSetup.h"

#include "support/AppOnScreen.h"
#include "support/OwnDisplay.h"
#include "support/RunTool.h"
#include "support/SimulatedConsole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace tessiv::test;

namespace {

// The bridged console as a streaming console at rest: the Streaming preset, the combo input
// selected, its sixteen stream-mix levels.
juce::ValueTree streamingConsoleAtRest()
{
    auto root = bridgedConsoleAtRest();
    root.getOrCreateChildWithName("AUDIO", nullptr).setProperty("activeVocaloMixPreset", 0, nullptr);
    root.getChildWithName("SYSTEM").setProperty("systemChannelSelected", 0, nullptr);
    root.getOrCreateChildWithName("SHOWCONTROL", nullptr).setProperty("showControlImport", -1, nullptr);
    for (int i = 0; i < 16; ++i)
        root.appendChild(juce::ValueTree("VOCALOSTREAMMIX").setProperty("streammixmixLevel", 0.71f, nullptr), nullptr);
    return root;
}

float streamLevelOn(SimulatedConsole& console, int index)
{
    int seen = 0;
    for (auto child : console.state)
        if (child.hasType("VOCALOSTREAMMIX") && seen++ == index)
            return (float) child["streammixmixLevel"];
    return -1.0f;
}

void dragOnScreen(XWindows& x, juce::Point<int> from, juce::Point<int> to)
{
    const auto move = [&](juce::Point<int> p) {
        x.run({ x.xdotool, "mousemove", juce::String(p.x), juce::String(p.y) });
        pumpMessages(100);
    };
    move(from);
    x.run({ x.xdotool, "mousedown", "1" });
    pumpMessages(150);
    for (int step = 1; step <= 8; ++step)
        move(from + (to - from) * step / 8);
    pumpMessages(150);
    x.run({ x.xdotool, "mouseup", "1" });
    pumpMessages(150);
}

} // namespace

TEST(VocaloOnScreen, AFaderDragASavedMixAndAPresetReachTheConsole)
{
    if (! runOnOwnDisplay(true))
        return;
    AppOnScreen app;
    auto& console = app.plug<SimulatedConsole>({ QuorVendorId, 0x38, "VOCALO-1", "vocalo-1" });
    console.loadState(streamingConsoleAtRest());
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent("VOCALO-1"));

    auto& host = *app.host().bravixSettings;
    ASSERT_TRUE(pollWhilePumping([&] { return host.homePage != nullptr && host.homePage->isShowing(); }))
        << "no home page; the screen is in " << app.screenshot("vocalo-no-home").getFullPathName();
    auto* home = dynamic_cast<BravixHomePanelVocalo*>(host.homePage.get());
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(pollWhilePumping([&] { return home->audioSetupButton->isEnabled(); }));
    ASSERT_TRUE(app.consoleLinkDrained());
    app.click(*home->audioSetupButton);
    ASSERT_TRUE(pollWhilePumping([&] { return host.vocaloAudioSetupPage != nullptr && host.vocaloAudioSetupPage->isShowing(); }))
        << "Audio Setup; the screen is in " << app.screenshot("vocalo-audio-setup").getFullPathName();
    auto& page = *host.vocaloAudioSetupPage;
    ASSERT_TRUE(app.consoleLinkDrained());

    // The HDMI stream fader (mix index 5) from its thumb down to near the bottom.
    auto& fader = page.StripOfMixIndex(5).streamFader->slider;
    const auto thumbY = fader.getScreenBounds().getY()
                        + (int) fader.getPositionOfValue(fader.getValue()) ;
    const juce::Point<int> from(fader.getScreenBounds().getCentreX(), thumbY);
    const juce::Point<int> to(from.x, fader.getScreenBounds().getBottom() - 30);
    dragOnScreen(app.x, from, to);
    const auto dragged = (float) fader.getValue();
    EXPECT_LT(dragged, 0.5f) << "the fader did not follow the mouse; the screen is in "
                             << app.screenshot("vocalo-drag").getFullPathName();
    EXPECT_TRUE(pollWhilePumping([&] { return std::abs(streamLevelOn(console, 5) - dragged) < 1e-4f; }))
        << "the console holds " << streamLevelOn(console, 5) << ", the fader " << dragged;
    // Moving a preset's fader made the mix an unsaved custom one.
    EXPECT_TRUE(pollWhilePumping([&] { return (int) console.state.getChildWithName("AUDIO")["activeVocaloMixPreset"] == -1; }));

    // "Save new", a typed name and Return.
    ASSERT_TRUE(pollWhilePumping([&] { return page.saveNewButton->isShowing(); }));
    app.click(*page.saveNewButton);
    ASSERT_TRUE(pollWhilePumping([&] { return page.saveProfilePopup->isShowing(); }));
    app.click(page.saveProfilePopup->comp.editor);
    app.x.press(app.window(), "ctrl+a");
    app.x.run({ app.x.xdotool, "type", "--delay", "50", "Studio Mix" });
    pumpMessages(200);
    app.x.press(app.window(), "Return");
    ASSERT_TRUE(pollWhilePumping([&] { return page.mixList.mixes.size() == 1; }))
        << "the mix was not saved; the screen is in " << app.screenshot("vocalo-save").getFullPathName();
    EXPECT_EQ(page.mixList.mixes[0].name, "Studio Mix");
    const auto file = page.mixesFile;
    int code = -1;
    const auto names = runTool({ findTool("jq"), "-r", "keys_unsorted[]", file.getFullPathName() }, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(names.trim(), "Studio Mix");
    const auto level = runTool({ findTool("jq"), "-r", ".[\"Studio Mix\"][] | select(.key == \"hdmiStream\") | .value",
                                 file.getFullPathName() });
    EXPECT_NEAR(level.trim().getFloatValue(), dragged, 1e-4f);

    // The Gaming preset.
    app.click(*page.mixProfileSelector->buttons[3]);
    EXPECT_TRUE(pollWhilePumping([&] { return (int) console.state.getChildWithName("AUDIO")["activeVocaloMixPreset"] == 3; }))
        << "the click on Gaming; the screen is in " << app.screenshot("vocalo-gaming").getFullPathName();
    EXPECT_TRUE(pollWhilePumping([&] { return streamLevelOn(console, 5) == 0.0f; })) << "Gaming takes HDMI out of the stream";
    EXPECT_TRUE(pollWhilePumping([&] { return page.mixProfileSelector->buttons[3]->selected.get(); }));
    app.screenshot("vocalo-audio-setup-gaming");

    // One press on USB 1's stream fader (silent in Gaming) at the fader's 0.3 point, and what the
    // console receives for it: its stream level and the active preset, each write as often as it
    // comes. A Ctrl-click is the fader's reset to unity and leaves the preset.
    struct PressRow
    {
        const char* press;
        bool ctrl;
        std::vector<float> levels;
        std::vector<int> presets;
    };
    const PressRow presses[] = {
        { "Ctrl-click", true, { 0.71f }, {} },
    };
    auto& usb1 = page.StripOfMixIndex(4).streamFader->slider;
    ASSERT_TRUE(pollWhilePumping([&] { return std::abs(streamLevelOn(console, 4)) < 1e-6f; }));
    pumpMessages(300);
    for (const auto& row : presses)
    {
        SCOPED_TRACE(row.press);
        const auto from = console.writesReceived().size();
        const juce::Point<int> at(usb1.getScreenBounds().getCentreX(),
                                  usb1.getScreenBounds().getY() + (int) usb1.getPositionOfValue(0.3));
        app.x.run({ app.x.xdotool, "mousemove", juce::String(at.x), juce::String(at.y) });
        pumpMessages(100);
        if (row.ctrl)
            app.x.run({ app.x.xdotool, "keydown", "ctrl" });
        app.x.run({ app.x.xdotool, "click", "1" });
        if (row.ctrl)
            app.x.run({ app.x.xdotool, "keyup", "ctrl" });
        EXPECT_TRUE(pollWhilePumping([&] { return std::abs(streamLevelOn(console, 4) - row.levels.back()) < 1e-4f; }))
            << "the console holds " << streamLevelOn(console, 4) << "; the screen is in "
            << app.screenshot("vocalo-press").getFullPathName();
        // Whatever would come after to take it back has come by now.
        pumpMessages(600);
        std::vector<float> levels;
        std::vector<int> presets;
        const auto& writes = console.writesReceived();
        for (size_t i = from; i < writes.size(); ++i)
        {
            if (writes[i].name == juce::Identifier("streammixmixLevel") && writes[i].node == "VOCALOSTREAMMIX[4]")
                levels.push_back((float) writes[i].value);
            if (writes[i].name == juce::Identifier("activeVocaloMixPreset"))
                presets.push_back((int) writes[i].value);
        }
        ASSERT_EQ(levels.size(), row.levels.size()) << "the stream level was written " << levels.size() << " times";
        for (size_t i = 0; i < levels.size(); ++i)
            EXPECT_NEAR(levels[i], row.levels[i], 1e-4f);
        EXPECT_EQ(presets, row.presets);
        EXPECT_NEAR(usb1.getValue(), row.levels.back(), 1e-4);
    }
}
