// The streaming console's pages as a user meets them: the simulated streaming console chosen by
// its tile in the real main window; the quick setup's presets and presenter mode on its home
// page; "Audio Setup", a stream fader dragged with the mouse, the mix saved under a typed name,
// a preset button clicked; then a table of gestures on a strip (its stream and headphone faders
// and link), the preset row, the channel-select row and the saved mix's deletion. The console and
// the custom mixes file receive what each step writes, each write as often as it comes.
#include "transport/QuorVendorId.h"
#include "ui/console/BravixHomePanel.h"
#include "ui/console/BravixSettings.h"
#include "ui/console/vocalo/CustomMixesWidgets.h"
#include "ui/console/vocalo/MixProfileSelector.h"
#include "ui/console/vocalo/VocaloAudioSetup.h"
#include "ui/console/vocalo/VocaloChanStrip.h"
#include "ui/console/vocalo/VocaloQuickSetup.h"

#include "support/AppOnScreen.h"
#include "support/OwnDisplay.h"
#include "support/RunTool.h"
#include "support/SimulatedConsole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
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

// One gesture in the window and every write the console receives for it, as often as it comes, in
// any order (filled-in defaults aside): "node/property=value", numbers to two places, a headphone level by its level part
// (its anchor is kept, which the strips' own tests check); "@" in a row stands for what `landed`
// reads once the window has taken the gesture.
struct GestureRow
{
    const char* gesture;
    std::function<void()> act;
    std::vector<juce::String> writes;
    // "#" in `writes` stands for what this reads once the window has taken the gesture.
    std::function<juce::String()> landedToo = {};
};

void expectWrites(AppOnScreen& app, SimulatedConsole& console, const std::vector<GestureRow>& rows,
                  const std::function<juce::String()>& landed,
                  const std::function<void(const GestureRow&, const std::vector<juce::String>&)>& after = {})
{
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.gesture);
        const auto from = console.writesReceived().size();
        row.act();
        const auto expectedNow = [&] {
            std::vector<juce::String> expected;
            for (auto w : row.writes)
                expected.push_back(w.replace("@", landed()).replace("#", row.landedToo ? row.landedToo() : juce::String()));
            std::sort(expected.begin(), expected.end());
            return expected;
        };
        const auto received = [&] {
            std::vector<juce::String> seen;
            const auto& writes = console.writesReceived();
            for (size_t i = from; i < writes.size(); ++i)
            {
                // A default for a property the console's state lacks is filled in by the
                // application's views whenever they bind; it answers no gesture.
                if (writes[i].filledIn)
                    continue;
                const auto& v = writes[i].value;
                juce::String shown = v.isDouble() ? juce::String((double) v, 2) : v.toString();
                if (writes[i].name == juce::Identifier("mixLevelWithAnchor"))
                    shown = juce::String(v.toString().upToFirstOccurrenceOf("|", false, false).getDoubleValue(), 2);
                seen.push_back(writes[i].node + "/" + writes[i].name.toString() + "=" + shown);
            }
            std::sort(seen.begin(), seen.end());
            return seen;
        };
        EXPECT_TRUE(pollWhilePumping([&] { return received() == expectedNow(); }))
            << "the console received " << juce::StringArray(received().data(), (int) received().size()).joinIntoString(", ")
            << "; the screen is in " << app.screenshot("vocalo-gesture").getFullPathName();
        // Whatever would come after to repeat it or take it back has come by now.
        pumpMessages(600);
        const auto expected = expectedNow();
        EXPECT_EQ(received(), expected);
        if (after)
            after(row, expected);
    }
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

    // The quick setup on the home page: a preset writes its number, and the audio setup page
    // beside it writes the preset's levels where the console differs; the presenter mode switch
    // while Presentation shows.
    ASSERT_NE(home->quickSetupPage, nullptr);
    auto& quick = *home->quickSetupPage;
    // The audio setup page beside it writes the active preset's mix once it is built; the rows
    // start when the console has heard all of that (no write for a while, nothing queued).
    ASSERT_TRUE(pollWhilePumping([&] { return host.vocaloAudioSetupPage != nullptr; }));
    ASSERT_TRUE(app.consoleSettled(console)) << "the console is still being written";
    const auto clickShown = [&](juce::Component& c) {
        ASSERT_TRUE(pollWhilePumping([&] { return c.isShowing(); }))
            << "not on show; the screen is in " << app.screenshot("vocalo-quick-setup").getFullPathName();
        app.click(c);
    };
    pumpMessages(300);
    expectWrites(app, console,
                 {
                     { "Presentation", [&] { clickShown(*quick.mixProfileButtons[1]); },
                       { "AUDIO[0]/activeVocaloMixPreset=1", "VOCALOSTREAMMIX[3]/streammixmixLevel=0.00",
                         "MIX[110]/mixLevelWithAnchor=0.00" } },
                     { "Presentation again", [&] { clickShown(*quick.mixProfileButtons[1]); }, {} },
                     { "presenter mode on", [&] { clickShown(*quick.presentationOnButton); }, { "SYSTEM[0]/presenterMode=1" } },
                     { "presenter mode off", [&] { clickShown(*quick.presentationOffButton); }, { "SYSTEM[0]/presenterMode=0" } },
                     { "Streaming", [&] { clickShown(*quick.mixProfileButtons[0]); },
                       { "AUDIO[0]/activeVocaloMixPreset=0", "VOCALOSTREAMMIX[3]/streammixmixLevel=0.71",
                         "MIX[110]/mixLevelWithAnchor=0.71" } },
                 },
                 [] { return juce::String(); });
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
    dragWithMouse(app.x, from, to);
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

    // Gestures on USB 1's strip (silent in Gaming) and on the preset row, one after the other. A
    // Ctrl-click is the fader's reset to unity and leaves the preset; a plain click puts the level
    // where it lands and, with a preset active, makes the mix Custom with that level in it; the
    // link couples the headphone level to the stream level; a preset writes its number, and its
    // row of levels and links where the console differs.
    auto& usb1Strip = page.StripOfMixIndex(4);
    auto& usb1 = *usb1Strip.streamFader;
    auto& usb1Phones = *usb1Strip.headphonesFader;
    const auto pressOn = [&](VocaloFader& f, double value, bool ctrl) {
        const juce::Point<int> at(f.slider.getScreenBounds().getCentreX(),
                                  f.slider.getScreenBounds().getY() + (int) f.slider.getPositionOfValue(value));
        app.x.run({ app.x.xdotool, "mousemove", juce::String(at.x), juce::String(at.y) });
        pumpMessages(100);
        if (ctrl)
            app.x.run({ app.x.xdotool, "keydown", "ctrl" });
        app.x.run({ app.x.xdotool, "click", "1" });
        if (ctrl)
            app.x.run({ app.x.xdotool, "keyup", "ctrl" });
    };
    const auto pressFader = [&](double value, bool ctrl) { pressOn(usb1, value, ctrl); };
    const auto phonesLanded = [&] { return juce::String(usb1Phones.slider.getValue(), 2); };
    const auto clickWhenShown = [&](juce::Component& c) {
        ASSERT_TRUE(pollWhilePumping([&] { return c.isShowing(); }))
            << "not on show; the screen is in " << app.screenshot("vocalo-not-shown").getFullPathName();
        app.click(c);
    };
    const std::vector<GestureRow> rows = {
        { "Ctrl-click in Gaming", [&] { pressFader(0.3, true); }, { "VOCALOSTREAMMIX[4]/streammixmixLevel=0.71" } },
        { "click in Gaming", [&] { pressFader(0.3, false); },
          { "AUDIO[0]/activeVocaloMixPreset=-1", "VOCALOSTREAMMIX[4]/streammixmixLevel=@" } },
        { "click on Custom", [&] { pressFader(0.5, false); }, { "VOCALOSTREAMMIX[4]/streammixmixLevel=@" } },
        { "Ctrl-click on Custom", [&] { pressFader(0.5, true); }, { "VOCALOSTREAMMIX[4]/streammixmixLevel=0.71" } },
        { "link on", [&] { app.click(*usb1Strip.linkButton); }, { "MIX[70]/mixLink=1" } },
        { "link off", [&] { app.click(*usb1Strip.linkButton); }, { "MIX[70]/mixLink=0" } },
        { "Streaming", [&] { app.click(*page.mixProfileSelector->buttons[0]); },
          { "AUDIO[0]/activeVocaloMixPreset=0", "MIX[70]/mixLink=1", "MIX[80]/mixLink=1",
            "VOCALOSTREAMMIX[5]/streammixmixLevel=0.71" } },
        { "Streaming again", [&] { app.click(*page.mixProfileSelector->buttons[0]); }, {} },
        // Back to the Custom mix that the click in Gaming made: USB 1 where that click landed,
        // HDMI silent and both unlinked, as Gaming had them.
        { "Custom", [&] { app.click(*page.mixProfileSelector->buttons[4]); },
          { "AUDIO[0]/activeVocaloMixPreset=-1", "MIX[70]/mixLink=0", "MIX[80]/mixLink=0",
            "VOCALOSTREAMMIX[4]/streammixmixLevel=@", "VOCALOSTREAMMIX[5]/streammixmixLevel=0.00" } },
        { "Custom again", [&] { app.click(*page.mixProfileSelector->buttons[4]); }, {} },
        // The headphone fader beside it, unlinked: its level part only, the stream level stays.
        { "headphones click on Custom", [&] { pressOn(usb1Phones, 0.4, false); }, { "MIX[70]/mixLevelWithAnchor=#" },
          phonesLanded },
        { "headphones Ctrl-click on Custom", [&] { pressOn(usb1Phones, 0.4, true); }, { "MIX[70]/mixLevelWithAnchor=0.71" } },
        // The channel-select row over the three inputs: the chosen input, nothing for the chosen one.
        { "channel select, the second input", [&] { clickWhenShown(*page.channelButtons[1]); },
          { "SYSTEM[0]/systemChannelSelected=1" } },
        { "channel select, the second input again", [&] { app.click(*page.channelButtons[1]); }, {} },
        { "channel select, the first input", [&] { app.click(*page.channelButtons[0]); }, { "SYSTEM[0]/systemChannelSelected=0" } },
        // The saved mix deleted from the list's pop-up: the file loses it, the console hears nothing.
        { "the saved mix's delete button and Delete",
          [&] {
              clickWhenShown(page.customMixesSelector->button);
              auto& list = page.customMixesPopup->component;
              ASSERT_TRUE(pollWhilePumping([&] { return ! list.items.empty() && list.items[0]->deleteButton.isShowing(); }))
                  << "no list; the screen is in " << app.screenshot("vocalo-mix-list").getFullPathName();
              app.click(list.items[0]->deleteButton);
              clickWhenShown(page.deleteProfilePopup->comp.deleteButton);
              ASSERT_TRUE(pollWhilePumping([&] { return page.mixList.mixes.empty(); }))
                  << "the mix was not deleted; the screen is in " << app.screenshot("vocalo-delete").getFullPathName();
          },
          {} },
    };
    ASSERT_TRUE(pollWhilePumping([&] { return std::abs(streamLevelOn(console, 4)) < 1e-6f; }));
    ASSERT_TRUE(app.consoleLinkDrained());
    pumpMessages(300);
    expectWrites(app, console, rows, [&] { return juce::String(usb1.slider.getValue(), 2); },
                 [&](const GestureRow& row, const std::vector<juce::String>& expected) {
                     // The fader stays at the level the console was sent last, and a click where it landed.
                     for (const auto& w : expected)
                     {
                         if (w.startsWith("VOCALOSTREAMMIX[4]/"))
                         {
                             EXPECT_EQ(juce::String(usb1.slider.getValue(), 2), w.fromLastOccurrenceOf("=", false, false));
                         }
                     }
                     if (juce::String(row.gesture).startsWith("click"))
                     {
                         EXPECT_NEAR(usb1.slider.getValue(), juce::String(row.gesture).contains("Gaming") ? 0.3 : 0.5, 0.02)
                             << "the fader is not where the click landed";
                     }
                 });
}
