// What one gesture on the video console's pages sends, as the console receives it: the
// application under openbox, a simulated console found on the loopback and reached over real
// sockets, each control worked by xdotool from the console's tile, and the messages of each
// gesture compared with the table below (address, type tags and values, in order, each as often
// as the gesture sends it). The application starts once; the rows run in table order, each on the
// state the rows before it left.
//
// Rows so far: a mixer strip's mute and listen; the mix selector's menu, the output-mix selector's
// CUSTOM and LIVE MIX, and in that mix a strip's link, a click on its fader and a Ctrl-click (its
// reset to unity); a click on the fader in the live mix; the plus button's list and a new strip's
// remove; the strip's name, which opens the input's audio processing page; there ADVANCED (on),
// ACTIVE of the first editor, PROCESSING, ADVANCED (off) with CONTINUE, which resets the input's
// processing, PROCESSING again, the Depth knob dragged, ADVANCED again, the type list and ACTIVE
// of the processor it chose after its threshold knob is dragged, then a knob of each other editor;
// MIX MINUS in the Bluetooth mix; the show name by the pencil; device configuration's switching
// and recording pages. Not yet: the scene builder's panels, a strip's drag to a new place, the
// other settings pages.
#include "app/LoopbackConsoleNetwork.h"
#include "ui/processing/ParameterRotary.h"
#include "ui/processing/SorvikCompressorPanel.h"
#include "ui/processing/SorvikDeesserPanel.h"
#include "ui/processing/SorvikDSPPanel.h"
#include "ui/processing/SorvikEQPanel.h"
#include "ui/processing/SorvikExciterPanel.h"
#include "ui/processing/SorvikHPFPanel.h"
#include "ui/processing/SorvikNoiseGatePanel.h"
#include "ui/processing/SorvikPanningPanel.h"
#include "ui/videoconsole/CambrelAudioMixerWindow.h"
#include "ui/videoconsole/CambrelDeviceConfig.h"
#include "ui/videoconsole/CambrelDialogues.h"
#include "ui/videoconsole/CambrelVideoPanel.h"
#include "ui/videoconsole/CambrelSettings.h"
#include "ui/videoconsole/CambrelShowButton.h"
#include "ui/videoconsole/audio/AudioPanel.h"
#include "ui/videoconsole/audio/CambrelAudioProcessingComponent.h"
#include "ui/videoconsole/audio/MixerPanel.h"
#include "ui/videoconsole/audio/ProcessingTypeList.h"
#include "ui/videoconsole/audio/SourceNavigation.h"
#include "ui/videoconsole/audio/SourcePanel.h"
#include "ui/videoconsole/widgets/NewStripButton.h"
#include "ui/videoconsole/widgets/Strip.h"

#include "support/Alerts.h"
#include "support/AppOnScreen.h"
#include "support/OwnDisplay.h"
#include "support/PopupMenus.h"
#include "support/SimulatedVideoConsole.h"
#include "support/VideoConsoleOnScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace tessiv::test;

namespace cambrelGesturesOnScreenTest {

using Lines = std::vector<std::string>;

struct Row
{
    const char* control;
    std::function<void()> gesture;
    // Only messages under these addresses count (the application also asks for status and
    // meters on its own).
    std::vector<std::string> under;
    Lines sent;
    // Where what is sent depends on where the gesture landed: the messages, read once the window
    // has taken the gesture (in place of `sent`).
    std::function<Lines()> landed = {};
    // Where a gesture sends a message per pointer event (a knob's drag): what must hold of them,
    // in place of `sent`.
    std::function<void(const Lines&)> check = {};
};

// A click on `opener`, which opens its menu, then a click on the menu's item `index`. The
// menu reads the pointer on a timer of its own: a click it has not seen over the item yet takes
// nothing, and the user clicks again (up to three times).
void chooseFromMenu(AppOnScreen& app, juce::Component& opener, size_t index, const std::function<bool()>& taken)
{
    juce::Component* menu = nullptr;
    for (int presses = 0; presses < 5 && menu == nullptr; ++presses)
    {
        app.click(opener);
        pollWhilePumping([&] { return (menu = shownPopupMenu()) != nullptr && app.x.mapped(*menu); }, 3000);
    }
    ASSERT_NE(menu, nullptr) << "no menu; " << app.screenshot("gestures-no-menu").getFullPathName();
    for (int clicks = 0; clicks < 3 && ! taken(); ++clicks)
    {
        if ((menu = shownPopupMenu()) == nullptr)
            break;
        const auto items = menuItems(*menu);
        ASSERT_LT(index, items.size()) << "the menu has " << items.size() << " items";
        const auto at = items[index]->getScreenBounds().getCentre();
        app.x.run({ app.x.xdotool, "mousemove", juce::String(at.x), juce::String(at.y) });
        ASSERT_TRUE(pollWhilePumping([&] { return (menu = shownPopupMenu()) != nullptr && highlightsAnItem(*menu); }))
            << "no item under the pointer; " << app.screenshot("gestures-no-item").getFullPathName();
        app.x.run({ app.x.xdotool, "click", "1" });
        pollWhilePumping(taken, 3000);
    }
    ASSERT_TRUE(pollWhilePumping(taken)) << "the menu's item was not taken; " << app.screenshot("gestures-menu").getFullPathName();
}

Lines heardSince(const SimulatedVideoConsole& console, size_t from, const std::vector<std::string>& under)
{
    Lines out;
    const auto all = console.received();
    for (size_t i = from; i < all.size(); ++i)
        for (const auto& prefix : under)
            if (all[i].address.rfind(prefix, 0) == 0)
            {
                out.push_back(all[i].text());
                break;
            }
    return out;
}

std::string joined(const Lines& lines)
{
    std::string s;
    for (const auto& l : lines)
        s += "\n  " + l;
    return s.empty() ? " (nothing)" : s;
}

TEST(CambrelGesturesOnScreen, EachGestureSendsItsMessagesOnce)
{
    if (! runOnOwnDisplay(true))
        return;
    LoopbackConsoleNetwork network;
    SimulatedVideoConsole console;
    console.setDeviceName("Studio Desk");
    network.answerAs("Studio Desk", "ZBL-0082", "1.2.0.900");
    AppOnScreen app;
    findVideoConsoleOnLoopback(app, network, console.port());
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent("ZBL-0082"));
    ASSERT_TRUE(pollWhilePumping([&] { return ! app.content().syncingOverlay->isVisible(); }))
        << "the console did not connect; " << app.screenshot("gestures-not-connected").getFullPathName();
    auto* page = app.shownPage<CambrelSettings>();
    ASSERT_NE(page, nullptr) << app.screenshot("gestures-no-entry-page").getFullPathName();
    app.window().setTopLeftPosition(0, 60);
    ASSERT_TRUE(pollWhilePumping([&] { return app.x.settled(app.window()); }));

    // The show may be renamed; "WIRELESS 1" is on the mixer.
    auto& showButton = *page->showButton;
    ASSERT_TRUE(console.send("/show/mediaPath", "si", { "/media/sd", "1" }));
    ASSERT_TRUE(console.send("/audioSource/3/name", "s", { "Host" }));
    ASSERT_TRUE(console.send("/audioSource/3/position", "i", { "0" }));
    ASSERT_TRUE(console.send("/audioSource/3/enable", "i", { "1" }));
    // The console runs at 60 fps.
    ASSERT_TRUE(console.send("/show/frameRate", "i", { "60" }));
    ASSERT_TRUE(pollWhilePumping([&] { return showButton.editable.get(); }))
        << app.screenshot("gestures-not-editable").getFullPathName();

    // The audio processing page of "WIRELESS 1", opened from the mixer's strip.
    auto& window = *page->audioMixerWindow;
    app.click(*page->audioMixerTile);
    ASSERT_TRUE(pollWhilePumping([&] { return window.isOnDesktop() && app.x.mapped(window); }))
        << "the mixer window did not come; " << app.screenshot("gestures-no-mixer").getFullPathName();
    ASSERT_TRUE(pollWhilePumping([&] { return app.x.settled(window); }));
    auto& mixer = *window.content->audioPanel->mixer;
    auto& host = *mixer.strips[3];
    ASSERT_TRUE(pollWhilePumping([&] { return host.isShowing(); })) << app.screenshot("gestures-no-strip").getFullPathName();
    auto& overlay = *mixer.processing;
    auto& processing = *overlay.page;
    auto& chainPage = processing.sourcePanel->processingPage;
    pumpMessages(300);

    const auto clickButton = [&](const juce::String& text) {
        auto& d = chainPage.dialogues;
        for (auto* b : { &d.okButton, &d.cancelButton })
            if (b->isShowing() && b->getButtonText() == text)
                return app.click(*b);
        ADD_FAILURE() << "no button " << text << "; " << app.screenshot("gestures-no-button").getFullPathName();
    };
    const std::vector<std::string> input { "/audioSource/3/" };
    const std::vector<std::string> inputAndMixes { "/audioSource/3/", "/audio_settings/" };

    // A click on the fader at the height of `level` (Ctrl held for the reset to unity); the
    // strip passes its presses to the fader.
    auto& fader = host.fader;
    const auto clickFader = [&](double level, bool ctrl) {
        const juce::Point<int> at(fader.getScreenBounds().getCentreX(),
                                  fader.getScreenBounds().getY() + (int) fader.getPositionOfValue(level));
        app.x.run({ app.x.xdotool, "mousemove", juce::String(at.x), juce::String(at.y) });
        pumpMessages(100);
        if (ctrl)
            app.x.run({ app.x.xdotool, "keydown", "ctrl" });
        app.x.run({ app.x.xdotool, "click", "1" });
        if (ctrl)
            app.x.run({ app.x.xdotool, "keyup", "ctrl" });
    };
    const auto levelLanded = [&](int mix) {
        return [&fader, mix] {
            return Lines { "/audioSource/3/mixSends/" + std::to_string(mix) + "/level f "
                           + juce::String((float) fader.getValue()).toStdString() };
        };
    };
    auto& mixSelector = *mixer.mixSelector;
    auto& outputMix = *mixer.outputMixSelector;

    // A knob's drag: each message under `prefix` and new, the last with the value it stands at.
    const auto eachStepNew = [](const Lines& heard, const std::string& prefix, const std::string& last) {
        ASSERT_FALSE(heard.empty()) << "the drag sent nothing";
        EXPECT_EQ(heard.back(), prefix + last);
        for (size_t i = 0; i < heard.size(); ++i)
        {
            EXPECT_EQ(heard[i].rfind(prefix, 0), 0u) << heard[i];
            if (i > 0)
            {
                EXPECT_NE(heard[i], heard[i - 1]) << "sent twice in a row";
            }
        }
    };
    const auto dragKnob = [&](juce::Component& knob) {
        ASSERT_TRUE(pollWhilePumping([&] { return knob.isShowing() && knob.isEnabled(); }))
            << app.screenshot("gestures-no-knob").getFullPathName();
        const auto centre = knob.getScreenBounds().getCentre();
        dragWithMouse(app.x, centre, centre - juce::Point<int>(0, 60));
    };

    // A knob of the processing page dragged upwards: each message under `prefix`, new, the last
    // with the value `value` stands at.
    const auto dragged = [&](const char* control, juce::Component& knob, std::string prefix, Property_Base<float>& value) {
        return Row { control, [&knob, &dragKnob] { dragKnob(knob); }, input, {}, {},
                     [prefix, &value, &eachStepNew](const Lines& heard) {
                         eachStepNew(heard, prefix, juce::String(value.get()).toStdString());
                     } };
    };
    // An editor from the type list, which tells the console nothing.
    const auto chooseType = [&](int type) {
        using Type = SorvikProcessingPanel::ProcessingType;
        ASSERT_TRUE(pollWhilePumping([&] { return chainPage.typeSelector->isShowing(); }))
            << app.screenshot("gestures-no-type-list").getFullPathName();
        chooseFromMenu(app, *chainPage.typeSelector, (size_t) type, [&] { return chainPage.selectedType.get() == Type(type); });
    };

    // The device configuration's sub-page buttons, by their text.
    const auto subMode = [&](const char* text) -> juce::Component& {
        auto& shell = *page->deviceConfig;
        for (size_t i = 0; i < CambrelDeviceConfig::subModes.size(); ++i)
            if (juce::String(CambrelDeviceConfig::subModes[i].text) == text)
                return *shell.subModeButtons[i];
        ADD_FAILURE() << "no sub-page " << text;
        return shell;
    };
    const std::vector<std::string> settings { "/show/switchingMode", "/show/videoInRec", "/audio_settings/pgm_record_mode" };

    const Row rows[] = {
        { "the strip's mute, on", [&] { app.click(host.muteButton); }, input, { "/audioSource/3/mixSends/0/mute i 1" } },
        { "the strip's mute, off", [&] { app.click(host.muteButton); }, input, { "/audioSource/3/mixSends/0/mute i 0" } },
        { "the strip's listen, on", [&] { app.click(host.listenButton); }, input, { "/audioSource/3/listen i 1" } },
        { "the strip's listen, off", [&] { app.click(host.listenButton); }, input, { "/audioSource/3/listen i 0" } },
        // The menu's second item is MIX 1; choosing a mix to edit tells the console nothing.
        { "the mix selector, MIX 1",
          [&] { chooseFromMenu(app, mixSelector, 1, [&] { return mixer.currentMix.get() == CambrelInfo::MixType(1); }); },
          inputAndMixes,
          {} },
        // Mix 1 is fed by the live mix until CUSTOM: the console numbers the mixes from 1.
        { "CUSTOM in MIX 1",
          [&] {
              ASSERT_TRUE(pollWhilePumping([&] { return outputMix.customButton.isShowing(); }))
                  << app.screenshot("gestures-no-output-mix").getFullPathName();
              app.click(outputMix.customButton);
          },
          inputAndMixes,
          { "/audio_settings/outputmix_selection ii 2 2" } },
        { "the strip's link in MIX 1, on",
          [&] {
              ASSERT_TRUE(pollWhilePumping([&] { return host.linkButton.isShowing(); }))
                  << app.screenshot("gestures-no-link").getFullPathName();
              app.click(host.linkButton);
          },
          inputAndMixes,
          { "/audioSource/3/mixSends/1/link i 1" } },
        { "the strip's link in MIX 1, off", [&] { app.click(host.linkButton); }, inputAndMixes,
          { "/audioSource/3/mixSends/1/link i 0" } },
        { "a click on the fader in MIX 1", [&] { clickFader(0.3, false); }, inputAndMixes, {}, levelLanded(1) },
        { "a Ctrl-click on the fader in MIX 1", [&] { clickFader(0.3, true); }, inputAndMixes,
          { "/audioSource/3/mixSends/1/level f 0.709" } },
        { "LIVE MIX in MIX 1", [&] { app.click(outputMix.liveMixButton); }, inputAndMixes,
          { "/audio_settings/outputmix_selection ii 2 0" } },
        // The Bluetooth mix (the menu's sixth item, mix 5) may also be fed by MIX MINUS: the
        // live mix without what comes back over the call.
        { "the mix selector, the Bluetooth mix",
          [&] { chooseFromMenu(app, mixSelector, 5, [&] { return mixer.currentMix.get() == CambrelInfo::MixType(5); }); },
          inputAndMixes,
          {} },
        { "MIX MINUS in the Bluetooth mix",
          [&] {
              ASSERT_TRUE(pollWhilePumping([&] { return outputMix.mixMinusButton.isShowing(); }))
                  << app.screenshot("gestures-no-mix-minus").getFullPathName();
              app.click(outputMix.mixMinusButton);
          },
          inputAndMixes,
          { "/audio_settings/outputmix_selection ii 6 1" } },
        { "LIVE MIX in the Bluetooth mix", [&] { app.click(outputMix.liveMixButton); }, inputAndMixes,
          { "/audio_settings/outputmix_selection ii 6 0" } },
        { "the mix selector, LIVE MIX",
          [&] { chooseFromMenu(app, mixSelector, 0, [&] { return mixer.currentMix.get() == CambrelInfo::MixType(0); }); },
          inputAndMixes,
          {} },
        { "a click on the fader in the live mix", [&] { clickFader(0.5, false); }, inputAndMixes, {}, levelLanded(0) },
        { "a Ctrl-click on the fader in the live mix", [&] { clickFader(0.5, true); }, inputAndMixes,
          { "/audioSource/3/mixSends/0/level f 0.709" } },
        // The plus button's list: an input not on the mixer joins it; its strip's remove takes
        // it off again (the remove shows while the pointer is over the strip).
        { "the plus button and the fifth input",
          [&] {
              auto& plus = *mixer.newStripButton;
              app.click(plus);
              auto& list = plus.popover;
              ASSERT_TRUE(pollWhilePumping([&] { return list.openBox() != nullptr && list.items[4]->isShowing(); }))
                  << app.screenshot("gestures-no-new-strip-list").getFullPathName();
              ASSERT_TRUE(pollWhilePumping([&] { return app.x.settled(*list.openBox()); }));
              app.click(*list.items[4]);
              ASSERT_TRUE(pollWhilePumping([&] { return list.openBox() == nullptr; }))
                  << "the list stayed open; " << app.screenshot("gestures-new-strip-open").getFullPathName();
          },
          { "/audioSource/" },
          { "/audioSource/4/enable i 1" } },
        { "the new strip's remove",
          [&] {
              // The console places an input it enables after the ones on the mixer, and says so.
              ASSERT_TRUE(console.send("/audioSource/4/position", "i", { "1" }));
              auto& added = *mixer.strips[4];
              ASSERT_TRUE(pollWhilePumping([&] { return added.isShowing(); }))
                  << app.screenshot("gestures-no-new-strip").getFullPathName();
              const auto over = added.getScreenBounds().getCentre();
              app.x.run({ app.x.xdotool, "mousemove", juce::String(over.x), juce::String(over.y) });
              ASSERT_TRUE(pollWhilePumping([&] { return added.removeButton.isShowing(); }))
                  << app.screenshot("gestures-no-remove").getFullPathName();
              app.click(added.removeButton);
          },
          { "/audioSource/" },
          { "/audioSource/4/enable i 0" } },
        { "the strip's name, which opens its processing page",
          [&] {
              app.click(host.sourceButton);
              ASSERT_TRUE(pollWhilePumping([&] { return overlay.isShowing() && processing.navigation->isShowing(); }))
                  << app.screenshot("gestures-no-processing").getFullPathName();
              ASSERT_TRUE(pollWhilePumping([&] { return chainPage.advancedToggle.isShowing(); }))
                  << app.screenshot("gestures-no-chain-page").getFullPathName();
          },
          input,
          {} },
        { "ADVANCED, on", [&] { app.click(chainPage.advancedToggle); }, input, { "/audioSource/3/dsp/advanced i 1" } },
        { "ACTIVE of the first editor", [&] { app.click(chainPage.activeToggle); }, input, { "/audioSource/3/hpf/on i 1" } },
        { "PROCESSING", [&] { app.click(chainPage.processingToggle); }, input, { "/audioSource/3/dsp/processing i 1" } },
        { "ADVANCED, off, and CONTINUE",
          [&] {
              app.click(chainPage.advancedToggle);
              ASSERT_TRUE(pollWhilePumping([&] { return chainPage.dialogues.isShowing(); }))
                  << app.screenshot("gestures-no-reset-question").getFullPathName();
              clickButton("CONTINUE");
          },
          input,
          // Each processing block back to its defaults where it differs (the noise gate's hold
          // and hysteresis stay), then the voice knobs and PROCESSING.
          {
            "/audioSource/3/dsp/advanced i 0",
            "/audioSource/3/eq/on i 1",
            "/audioSource/3/eq/lowOn i 1",
            "/audioSource/3/eq/midOn i 1",
            "/audioSource/3/eq/highOn i 1",
            "/audioSource/3/hpf/on i 0",
            "/audioSource/3/hpf/frequency f 70",
            "/audioSource/3/noiseGate/on i 1",
            "/audioSource/3/noiseGate/threshold f -45",
            "/audioSource/3/noiseGate/range f 91",
            "/audioSource/3/noiseGate/attack f 30",
            "/audioSource/3/noiseGate/release f 200",
            "/audioSource/3/compressor/on i 1",
            "/audioSource/3/deesser/on i 1",
            "/audioSource/3/deesser/ratio f 3",
            "/audioSource/3/deesser/attack f 0.7",
            "/audioSource/3/deesser/release f 210",
            "/audioSource/3/deesser/frequency f 5000",
            "/audioSource/3/exciter/on i 1",
            "/audioSource/3/exciter/lXMix f 55",
            "/audioSource/3/exciter/lXTune f 3500",
            "/audioSource/3/exciter/dXDrive f 55",
            "/audioSource/3/exciter/dXTune f 90",
            "/audioSource/3/panning/pan f 50",
            "/audioSource/3/panning/panL f 0",
            "/audioSource/3/panning/panR f 100",
            "/audioSource/3/dsp/depth i 75",
            "/audioSource/3/dsp/sparkle i 80",
            "/audioSource/3/dsp/punch i 70",
            "/audioSource/3/dsp/processing i 0" } },
        { "PROCESSING, on again", [&] { app.click(chainPage.processingToggle); }, input, { "/audioSource/3/dsp/processing i 1" } },
        // A knob sends its value at each step of the drag it follows: each one new, and the
        // last the one it stands at.
        { "Depth, dragged upwards",
          [&] { dragKnob(*chainPage.simplePanel.depthKnob); },
          input,
          {},
          {},
          [&](const Lines& heard) {
              eachStepNew(heard, "/audioSource/3/dsp/depth i ", std::to_string((int) chainPage.simplePanel.depth.get()));
          } },
        { "ADVANCED, on again", [&] { app.click(chainPage.advancedToggle); }, input, { "/audioSource/3/dsp/advanced i 1" } },
        // The type list chooses the editor on show and tells the console nothing; ACTIVE then
        // switches that processor (on since the reset).
        { "the type list, the de-esser",
          [&] {
              using Type = SorvikProcessingPanel::ProcessingType;
              ASSERT_TRUE(pollWhilePumping([&] { return chainPage.typeSelector->isShowing(); }))
                  << app.screenshot("gestures-no-type-list").getFullPathName();
              chooseFromMenu(app, *chainPage.typeSelector, 1, [&] { return chainPage.selectedType.get() == Type::DeEsser; });
          },
          input,
          {} },
        { "the de-esser's threshold, dragged upwards",
          [&] { dragKnob(*chainPage.deEsserPanel.thresholdKnob); },
          input,
          {},
          {},
          [&](const Lines& heard) {
              eachStepNew(heard, "/audioSource/3/deesser/threshold f ",
                          juce::String(chainPage.deEsserPanel.threshold.get()).toStdString());
          } },
        { "ACTIVE of the de-esser", [&] { app.click(chainPage.activeToggle); }, input, { "/audioSource/3/deesser/on i 0" } },
        // Each other editor from the type list: its first knob dragged (the high-pass and the
        // panning switched on first: their knobs rest while they are off).
        { "the type list, the high-pass", [&] { chooseType(0); }, input, {} },
        { "ACTIVE of the high-pass", [&] { app.click(chainPage.activeToggle); }, input, { "/audioSource/3/hpf/on i 1" } },
        dragged("the high-pass frequency", *chainPage.highPassPanel.frequencyKnob, "/audioSource/3/hpf/frequency f ", chainPage.highPassPanel.frequency),
        { "the type list, the noise gate", [&] { chooseType(2); }, input, {} },
        dragged("the noise gate's threshold", *chainPage.noiseGatePanel.thresholdKnob, "/audioSource/3/noiseGate/threshold f ", chainPage.noiseGatePanel.threshold),
        { "the type list, the compressor", [&] { chooseType(3); }, input, {} },
        dragged("the compressor's threshold", *chainPage.compressorPanel.thresholdKnob, "/audioSource/3/compressor/threshold f ", chainPage.compressorPanel.threshold),
        { "the type list, the equaliser", [&] { chooseType(4); }, input, {} },
        dragged("the equaliser's mid gain", *chainPage.equaliserPanel.bands[1].gainKnob, "/audioSource/3/eq/midGain f ", chainPage.equaliserPanel.midGain),
        { "the type list, the exciter", [&] { chooseType(5); }, input, {} },
        dragged("the exciter's harmonics", *chainPage.exciterPanel.harmonicsKnob, "/audioSource/3/exciter/lXMix f ", chainPage.exciterPanel.lumexaHarmonics),
        { "the type list, the panning", [&] { chooseType(6); }, input, {} },
        { "ACTIVE of the panning", [&] { app.click(chainPage.activeToggle); }, input, { "/audioSource/3/panning/on i 1" } },
        dragged("the pan", *chainPage.panningPanel.panKnob, "/audioSource/3/panning/pan f ", chainPage.panningPanel.pan),
        { "show name, by the pencil",
          [&] {
              // The window of the show button is in front of the mixer window; the pencil is on
              // the main window.
              app.window().toFront(true);
              app.click(showButton.editIcon);
              ASSERT_TRUE(pollWhilePumping([&] { return showButton.nameEditor.editing.get(); }))
                  << app.screenshot("gestures-no-name-editing").getFullPathName();
              app.x.run({ app.x.xdotool, "type", "--delay", "30", "Evening" });
              app.x.run({ app.x.xdotool, "key", "Return" });
          },
          { "/show/name" },
          { "/show/name s Evening" } },
        // Device configuration, from the entry page's tile: the video tab's switching and
        // recording pages.
        { "Device Configuration, Video, Switching",
          [&] {
              app.window().toFront(true);
              app.click(*page->deviceConfigurationTile);
              ASSERT_TRUE(pollWhilePumping([&] { return page->deviceConfig->isShowing() && page->deviceConfig->videoPage->isShowing(); }))
                  << app.screenshot("gestures-no-configuration").getFullPathName();
              app.click(*page->deviceConfig->tabs[0]);
              app.click(subMode("Switching"));
              ASSERT_TRUE(pollWhilePumping([&] { return page->deviceConfig->videoPage->switchingPanel->isShowing(); }))
                  << app.screenshot("gestures-no-switching").getFullPathName();
          },
          settings,
          {} },
        { "studio switching", [&] { app.click(page->deviceConfig->videoPage->switchingPanel->studioToggle); }, settings,
          { "/show/switchingMode s studioLeft" } },
        { "instant switching", [&] { app.click(page->deviceConfig->videoPage->switchingPanel->instantToggle); }, settings,
          { "/show/switchingMode s instant" } },
        { "Recording",
          [&] {
              app.click(subMode("Recording"));
              ASSERT_TRUE(pollWhilePumping([&] { return page->deviceConfig->videoPage->recordingPanel->isShowing(); }))
                  << app.screenshot("gestures-no-recording").getFullPathName();
          },
          settings,
          {} },
        // At 60 fps the console records no ISO tracks: the switch asks nothing of it and says so.
        { "ISO recording at 60 fps, refused and dismissed",
          [&] {
              app.click(page->deviceConfig->videoPage->recordingPanel->isoSwitch);
              juce::AlertWindow* refusal = nullptr;
              ASSERT_TRUE(pollWhilePumping([&] { return (refusal = findAlert()) != nullptr && app.x.mapped(*refusal); }))
                  << "no refusal; " << app.screenshot("gestures-no-iso-refusal").getFullPathName();
              app.x.press(*refusal, "Return");
              ASSERT_TRUE(pollWhilePumping([&] { return findAlert() == nullptr; })) << "the refusal stayed";
          },
          settings,
          {} },
        { "recording quality, High", [&] { app.click(page->deviceConfig->videoPage->recordingPanel->highButton); }, settings,
          { "/audio_settings/pgm_record_mode i 1" } },
        { "recording quality, Normal", [&] { app.click(page->deviceConfig->videoPage->recordingPanel->normalButton); }, settings,
          { "/audio_settings/pgm_record_mode i 0" } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.control);
        const auto from = console.received().size();
        row.gesture();
        if (HasFatalFailure())
            return;
        const auto least = row.landed || row.check ? size_t(1) : row.sent.size();
        pollWhilePumping([&] { return heardSince(console, from, row.under).size() >= least; });
        // Whatever a second copy or a later write would add has come by now.
        pumpMessages(500);
        const auto heard = heardSince(console, from, row.under);
        const auto sent = row.landed ? row.landed() : row.sent;
        if (row.check)
        {
            SCOPED_TRACE("the console received:" + joined(heard));
            row.check(heard);
            continue;
        }
        EXPECT_EQ(heard, sent) << "the console received:" << joined(heard) << "\nthe screen is in "
                                   << app.screenshot("gestures-row").getFullPathName();
    }

    processing.buttonClicked(&processing.closeButton);
    window.closeButtonPressed();
}

} // namespace cambrelGesturesOnScreenTest
