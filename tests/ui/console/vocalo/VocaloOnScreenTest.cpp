// The streaming console's pages as a user meets them: the simulated streaming console chosen by
// its tile in the real main window; the quick setup's presets and presenter mode on its home
// page, and the presentation information popup from the "i" beside them; "Audio Setup", a
// stream fader dragged with the mouse, the mix saved under a typed name, a preset button
// clicked; then a table of gestures on a strip (its stream and headphone faders and link), the
// preset row, the channel-select row and the saved mix's deletion; then the channel
// configuration of each input (gain, phantom power, the instrument switch, the processing with
// its rack and the reset on leaving the advanced form, pairing a transmitter), and the device
// settings. The console and the custom mixes file receive what each step writes, each message
// as often as it comes.
#include "transport/QuorVendorId.h"
#include "ui/console/BravixHomePanel.h"
#include "ui/console/BravixSettings.h"
#include "ui/console/vocalo/CustomMixesWidgets.h"
#include "ui/console/vocalo/MixProfileSelector.h"
#include "ui/console/vocalo/VocaloAudioSetup.h"
#include "ui/console/vocalo/VocaloChanStrip.h"
#include "ui/console/vocalo/VocaloQuickSetup.h"
#include "app/MainComponent.h"
#include "ui/console/ChanConfigPopup.h"
#include "ui/console/ResetTreeDevicePop.h"
#include "ui/console/VocaloInfoPop.h"
#include "ui/console/channel_config/ProcessingAdvancedControls.h"
#include "ui/console/channel_config/ProcessingBasicControls.h"
#include "ui/console/channel_config/SourceSetupJvx.h"
#include "ui/console/channel_config/SrcProcessingVocalo.h"
#include "ui/console/config/ButtonBrightnessComponent.h"
#include "ui/console/processing/ChanProcSelector.h"
#include "ui/console/processing/ChannelProcessorComp.h"
#include "ui/console/processing/CompressorControls.h"
#include "ui/console/processing/NoiseGateControls.h"
#include "ui/console/processing/ProcessorPower.h"
#include "ui/console/vocalo/VocaloDeviceSettings.h"
#include "ui/kit/InputGainSetup.h"
#include "ui/kit/SVDialogComponent.h"
#include "ui/kit/SVDialogPopup.h"
#include "ui/kit/TessivLookAndFeelWithTitlebar.h"

#include "ui/console/ConsoleGestureTable.h"
#include "ui/console/vocalo/PresentInfoGestures.h"

#include "ui/console/channel_config/ProcessingOnScreen.h"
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
// selected, its sixteen stream-mix levels; its three channels on their own inputs (a condenser
// microphone without phantom power on the combo input, no transmitter paired to the wireless
// input), each in the basic form of its processing, and the two fixed processing presets.
juce::ValueTree streamingConsoleAtRest()
{
    auto root = consoleWithBasicProcessing();
    for (int i = 0; i < 3; ++i)
        getChildOfTypeAt(root, "INPUTSOURCE", i).setProperty("inputMicrophoneGain", 6, nullptr).setProperty("inputPower", false, nullptr);
    getChildOfTypeAt(root, "INPUTSOURCE", 0).setProperty("inputMicrophoneType", 3, nullptr);
    getChildOfTypeAt(root, "INPUTSOURCE", 1).setProperty("inputMicrophoneType", 0, nullptr);
    getChildOfTypeAt(root, "INPUTSOURCE", 2).setProperty("inputMicrophoneType", 11, nullptr).setProperty("inputWirelessSN", "", nullptr);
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
        const auto from = console.propertyMessagesReceived().size();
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
            // Every message, a value sent again included.
            const auto& writes = console.propertyMessagesReceived();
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
                 },
                 [] { return juce::String(); });
    // The presentation information popup from the "i" beside the presenter mode switch.
    consoleGestures::expectMessages(app, console, presentInfoGestures::popupRows(app, console, *quick.infoButton, 0));
    if (HasFailure())
        return;
    expectWrites(app, console,
                 {
                     { "Streaming", [&] { clickShown(*quick.mixProfileButtons[0]); },
                       { "AUDIO[0]/activeVocaloMixPreset=0", "VOCALOSTREAMMIX[3]/streammixmixLevel=0.71",
                         "MIX[110]/mixLevelWithAnchor=0.71" } },
                     // Video Call silences USB 1, HDMI and USB 2 in the stream and HDMI and USB 2
                     // in the headphones, and unlinks USB 1.
                     { "Video Call", [&] { clickShown(*quick.mixProfileButtons[2]); },
                       { "AUDIO[0]/activeVocaloMixPreset=2", "VOCALOSTREAMMIX[4]/streammixmixLevel=0.00",
                         "VOCALOSTREAMMIX[5]/streammixmixLevel=0.00", "VOCALOSTREAMMIX[6]/streammixmixLevel=0.00",
                         "MIX[80]/mixLevelWithAnchor=0.00", "MIX[90]/mixLevelWithAnchor=0.00", "MIX[70]/mixLink=0" } },
                     // Gaming silences USB 1 and HDMI in the stream only, and unlinks both.
                     { "Gaming", [&] { clickShown(*quick.mixProfileButtons[3]); },
                       { "AUDIO[0]/activeVocaloMixPreset=3", "VOCALOSTREAMMIX[6]/streammixmixLevel=0.71",
                         "MIX[80]/mixLevelWithAnchor=0.71", "MIX[90]/mixLevelWithAnchor=0.71", "MIX[80]/mixLink=0" } },
                     { "Streaming after Gaming", [&] { clickShown(*quick.mixProfileButtons[0]); },
                       { "AUDIO[0]/activeVocaloMixPreset=0", "VOCALOSTREAMMIX[4]/streammixmixLevel=0.71",
                         "VOCALOSTREAMMIX[5]/streammixmixLevel=0.71", "MIX[70]/mixLink=1", "MIX[80]/mixLink=1" } },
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
    if (HasFailure())
        return;

    // The channel configuration from a strip's configure button: the headset's gain, then the
    // combo input's source setup and processing with its rack, then the wireless input's pairing
    // as the console answers it. Every property message is counted, a value sent again included.
    auto& dialog = *app.content().chanConfigPopup;
    auto& content = *dialog.vocaloContent;
    auto& setup = *dynamic_cast<SourceSetupJvx*>(content.sourceSetup.get());
    auto& tab = *dynamic_cast<SrcProcessingVocalo*>(content.sourceProcessing.get());
    const auto input = [&](int source) { return getChildOfTypeAt(console.state, "INPUTSOURCE", source); };
    const auto channel = [&](int index) { return getChildOfTypeAt(console.state, "CHANNEL", index); };
    // The flip of a switch as the console holds it now.
    const auto flipOf = [&](std::function<juce::ValueTree()> node, const char* path, const char* property) {
        return [node, path, property] {
            return std::vector<juce::String> { juce::String(path) + property + "=" + ((bool) node()[property] ? "0" : "1") };
        };
    };
    const auto gainStep = [&](int source, int by) {
        return [&input, source, by] {
            return std::vector<juce::String> { "INPUTSOURCE[" + juce::String(source) + "]/inputMicrophoneGain="
                                               + juce::String((int) input(source)["inputMicrophoneGain"] + by) };
        };
    };
    // An input is configured while it is the selected one: its button in the channel-select row
    // first, then its strip's configure button.
    const auto openConfiguration = [&](int type) {
        auto& strip = page.StripOfMixIndex(type);
        clickWhenShown(*page.channelButtons[(size_t) type]);
        ASSERT_TRUE(pollWhilePumping([&] { return strip.configButton->isEnabled(); }))
            << "the strip stays inactive; the screen is in " << app.screenshot("vocalo-select").getFullPathName();
        clickWhenShown(*strip.configButton);
        ASSERT_TRUE(pollWhilePumping([&] { return dialog.isShowing() && dialog.channelIndex.get() == type; }))
            << "no channel configuration; the screen is in " << app.screenshot("vocalo-config").getFullPathName();
    };
    // The close button leaves the dialog without a channel, which the console hears of, as it
    // does on a console of any other board type than 2.
    const auto closeConfiguration = [&] {
        clickWhenShown(*content.closeButton);
        ASSERT_TRUE(pollWhilePumping([&] { return ! dialog.isVisible(); }))
            << "the dialog stayed; the screen is in " << app.screenshot("vocalo-config-close").getFullPathName();
    };
    const auto dragUp = [&](juce::Component& c, int by) {
        ASSERT_TRUE(pollWhilePumping([&] { return c.isShowing(); }))
            << "not on show; the screen is in " << app.screenshot("vocalo-not-shown").getFullPathName();
        const auto centre = c.getScreenBounds().getCentre();
        dragWithMouse(app.x, centre, centre - juce::Point<int>(0, by));
    };
    consoleGestures::expectMessages(
        app, console,
        {
            { "the headset selected and configured", [&] { openConfiguration(1); }, { "SYSTEM[0]/systemChannelSelected=1" } },
            { "the headset's Decrease gain", [&] { clickWhenShown(*setup.gainReadout->minus); }, {}, {}, gainStep(1, -1) },
            { "the headset's Increase gain", [&] { clickWhenShown(*setup.gainReadout->plus); }, {}, {}, gainStep(1, +1) },
            { "Close Channel Configuration", closeConfiguration, { "SYSTEM[0]/systemChannelSelected=-1" } },
            { "the combo input selected and configured", [&] { openConfiguration(0); }, { "SYSTEM[0]/systemChannelSelected=0" } },
            { "P48", [&] { clickWhenShown(*setup.phantomToggle->onOffButton); }, {}, {},
              flipOf([&] { return input(0); }, "INPUTSOURCE[0]/", "inputPower") },
            { "P48 again", [&] { clickWhenShown(*setup.phantomToggle->onOffButton); }, {}, {},
              flipOf([&] { return input(0); }, "INPUTSOURCE[0]/", "inputPower") },
            // The instrument switch writes the microphone type: an instrument, then a condenser
            // microphone again.
            { "the instrument switch on", [&] {
                  clickWhenShown(*setup.instrumentToggle->onOffButton);
                  EXPECT_TRUE(pollWhilePumping([&] { return ! setup.phantomToggle->isVisible(); })) << "P48 stays for an instrument";
              }, { "INPUTSOURCE[0]/inputMicrophoneType=1" } },
            { "the instrument switch off", [&] { clickWhenShown(*setup.instrumentToggle->onOffButton); },
              { "INPUTSOURCE[0]/inputMicrophoneType=3" } },
            { "Decrease gain", [&] { clickWhenShown(*setup.gainReadout->minus); }, {}, {}, gainStep(0, -1) },
            { "Increase gain", [&] { clickWhenShown(*setup.gainReadout->plus); }, {}, {}, gainStep(0, +1) },
        });
    consoleGestures::expectDrags(app, console,
                                 {
                                     { "Depth dragged up", [&] { dragUp(tab.basicControls->knobs[0]->slider, 50); }, "CHANNEL[0]/channelDepth" },
                                     { "Sparkle dragged up", [&] { dragUp(tab.basicControls->knobs[1]->slider, 40); }, "CHANNEL[0]/channelSparkle" },
                                     { "Punch dragged up", [&] { dragUp(tab.basicControls->knobs[2]->slider, 30); }, "CHANNEL[0]/channelPunch" },
                                 });
    const auto rack = [&]() -> ChannelProcessorComp& { return *content.processorPage; };
    consoleGestures::expectMessages(
        app, console,
        {
            { "Advanced", [&] { clickWhenShown(*tab.advancedToggle); }, { "CHANNEL[0]/channelAdvancedProcessing=1" } },
            { "bypass on", [&] { clickWhenShown(tab.bypassButton->toggle); }, { "CHANNEL[0]/channelBypassProcessing=1" } },
            { "bypass off", [&] { clickWhenShown(tab.bypassButton->toggle); }, { "CHANNEL[0]/channelBypassProcessing=0" } },
            { "the chain's compressor", [&] {
                  clickWhenShown(*tab.advancedControls->chainButtons[3]);
                  ASSERT_TRUE(pollWhilePumping([&] { return rack().compressorControls->threshold->isShowing(); }))
                      << "no compressor; the screen is in " << app.screenshot("vocalo-compressor").getFullPathName();
              }, {} },
            // The console's channel holds its compressor off: switched on, its knobs take drags.
            { "the compressor's power", [&] { clickWhenShown(*rack().processorPower->powerButton); }, {}, {},
              flipOf([&] { return channel(0); }, "CHANNEL[0]/", "compressorOn") },
        });
    consoleGestures::expectDrags(app, console,
                                 {
                                     { "THRESHOLD dragged up", [&] { dragUp(*rack().compressorControls->threshold, 50); }, "CHANNEL[0]/compressorThreshold" },
                                     { "RATIO dragged up", [&] { dragUp(*rack().compressorControls->ratio, 40); }, "CHANNEL[0]/compressorRatio" },
                                 });
    consoleGestures::expectMessages(
        app, console,
        {
            { "the compressor's power again", [&] { clickWhenShown(*rack().processorPower->powerButton); }, {}, {},
              flipOf([&] { return channel(0); }, "CHANNEL[0]/", "compressorOn") },
            { "Previous processor", [&] {
                  clickWhenShown(*rack().selector->previousButton);
                  ASSERT_TRUE(pollWhilePumping([&] { return rack().noiseGateControls->threshold->isShowing(); }))
                      << "no gate; the screen is in " << app.screenshot("vocalo-gate").getFullPathName();
              }, {} },
        });
    consoleGestures::expectDrags(app, console,
                                 { { "gate RANGE dragged up", [&] { dragUp(*rack().noiseGateControls->range, 40); }, "CHANNEL[0]/noiseGateRange" } });
    // Leaving the advanced form asks first: Cancel keeps it, Clear resets the channel to the
    // console's preset 1.
    auto& question = *app.content().advancedResetPopVocalo;
    const auto askToLeaveAdvanced = [&] {
        clickWhenShown(*tab.advancedToggle);
        ASSERT_TRUE(pollWhilePumping([&] { return question.isShowing(); }))
            << "no question; the screen is in " << app.screenshot("vocalo-leave-advanced").getFullPathName();
    };
    const auto backToTheDialog = [&] {
        ASSERT_TRUE(pollWhilePumping([&] { return ! question.isShowing() && dialog.isShowing(); }))
            << "the dialog did not come back; the screen is in " << app.screenshot("vocalo-question-back").getFullPathName();
    };
    const auto reset = [&] {
        return consoleGestures::presetWrites(console.state, 0, consoleGestures::storedPreset(console.state, 1), 1, consoleGestures::PresetApplied::streamingReset);
    };
    consoleGestures::expectMessages(
        app, console,
        {
            { "Back to Channel Configuration", [&] {
                  clickWhenShown(*content.backButton);
                  ASSERT_TRUE(pollWhilePumping([&] { return ! rack().isShowing() && tab.isShowing(); }))
                      << "the rack stayed; the screen is in " << app.screenshot("vocalo-rack-back").getFullPathName();
              }, {} },
            { "Advanced off, Cancel", [&] {
                  askToLeaveAdvanced();
                  clickWhenShown(*question.getContent().button2);
                  backToTheDialog();
              }, {} },
            { "Advanced off, Clear", [&] {
                  askToLeaveAdvanced();
                  clickWhenShown(*question.getContent().button1);
                  backToTheDialog();
                  EXPECT_TRUE(pollWhilePumping([&] { return tab.basicControls->isShowing(); })) << "the knobs did not come back";
              }, {}, {}, [&] { return reset().changed; }, [&] { return reset().alike; } },
            { "Close Channel Configuration", closeConfiguration, { "SYSTEM[0]/systemChannelSelected=-1" } },
            // The wireless input: pairing asks the console to pair for its source; the console
            // pairs transmitter TX-7 (a model with Trimora) and reports it on the source.
            { "the wireless input selected and configured", [&] { openConfiguration(2); }, { "SYSTEM[0]/systemChannelSelected=2" } },
            { "Pair New Device", [&] { clickWhenShown(*setup.pairButton); }, { "RADIO[0]/radioPair=2" } },
            { "the console pairs TX-7", [&] {
                  auto radio = console.state.getChildWithName("RADIO");
                  auto tx = getChildOfTypeAt(radio, "RADIOTX", 0);
                  tx.setProperty("txDeviceSN", "TX-7", nullptr)
                      .setProperty("txDeviceType", 2, nullptr)
                      .setProperty("txTrimora", 0, nullptr)
                      .setProperty("txConnected", true, nullptr);
                  input(2).setProperty("inputWirelessSN", "TX-7", nullptr);
                  radio.setProperty("radioPair", -1, nullptr);
                  ASSERT_TRUE(pollWhilePumping([&] { return setup.trimoraButton->isShowing(); }))
                      << "no Trimora button; the screen is in " << app.screenshot("vocalo-paired").getFullPathName();
              }, {} },
            { "Trimora: Auto", [&] { clickWhenShown(*setup.trimoraButton); }, { "RADIO[0]/RADIOTX[0]/txTrimora=1" } },
            { "the wireless input's Decrease gain", [&] { clickWhenShown(*setup.gainReadout->minus); }, {}, {}, gainStep(2, -1) },
            { "Unpair", [&] { clickWhenShown(*setup.pairButton); },
              { "RADIO[0]/radioUnpair=TX-7", "INPUTSOURCE[2]/inputWirelessSN=" } },
            { "Close Channel Configuration", closeConfiguration, { "SYSTEM[0]/systemChannelSelected=-1" } },
        });
    if (HasFailure())
        return;

    // The device settings from the home page: the buttons' brightness, "Device Information",
    // "Reset Device" with Cancel, then with Continue.
    auto* bar = dynamic_cast<TessivLookAndFeelWithTitlebar::CustomPanel*>(app.window().getMaximiseButton());
    ASSERT_NE(bar, nullptr);
    app.click(*bar->backButton);
    ASSERT_TRUE(pollWhilePumping([&] { return home->isShowing(); }))
        << "no home page; the screen is in " << app.screenshot("vocalo-home-again").getFullPathName();
    clickWhenShown(*home->deviceConfigButton);
    ASSERT_TRUE(pollWhilePumping([&] { return host.vocaloDeviceSettings != nullptr && host.vocaloDeviceSettings->isShowing(); }))
        << "no device settings; the screen is in " << app.screenshot("vocalo-settings").getFullPathName();
    auto& settings = *host.vocaloDeviceSettings;
    auto& resetQuestion = *app.content().resetTreeDevicePop;
    auto& info = *app.content().vocaloInfoPop;
    auto& brightness = settings.buttonBrightness->slider;
    // The upper thumb dragged to the right: the active buttons' level follows the pointer, the
    // inactive one stays.
    consoleGestures::expectDrags(app, console,
                                 { { "the active buttons' brightness dragged", [&] {
                                        ASSERT_TRUE(pollWhilePumping([&] { return brightness.isShowing(); }));
                                        const auto at = [&](double v) {
                                            return juce::Point<int>(brightness.getScreenX() + juce::roundToInt(brightness.getPositionOfValue(v)),
                                                                    brightness.getScreenBounds().getCentreY());
                                        };
                                        const auto from = at(brightness.getMaxValue());
                                        dragWithMouse(app.x, from, juce::Point<int>(at(brightness.getMinValue()).x + 10, from.y));
                                    }, "GUI[0]/activeButtonsBrightness" } });
    consoleGestures::expectMessages(
        app, console,
        {
            { "Device Information, closed", [&] {
                  clickWhenShown(*settings.infoButton);
                  ASSERT_TRUE(pollWhilePumping([&] { return info.isShowing(); }))
                      << "no information; the screen is in " << app.screenshot("vocalo-info").getFullPathName();
                  clickWhenShown(info.content.closeButton);
                  ASSERT_TRUE(pollWhilePumping([&] { return ! info.isVisible(); }));
              }, {} },
            { "Reset Device, Cancel", [&] {
                  clickWhenShown(*settings.resetButton);
                  ASSERT_TRUE(pollWhilePumping([&] { return resetQuestion.isShowing(); }))
                      << "no warning; the screen is in " << app.screenshot("vocalo-reset").getFullPathName();
                  clickWhenShown(*resetQuestion.getContent().cancelButton);
                  ASSERT_TRUE(pollWhilePumping([&] { return ! resetQuestion.isVisible(); }));
              }, {} },
            { "Reset Device, Continue", [&] {
                  clickWhenShown(*settings.resetButton);
                  ASSERT_TRUE(pollWhilePumping([&] { return resetQuestion.isShowing(); }));
                  clickWhenShown(*resetQuestion.getContent().continueButton);
              }, { "SYSTEM[0]/updateResetDeviceRequested=1" } },
        });
}
