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
// of the processor it chose after its knobs are dragged, then knobs of each other editor;
// the master compressor-limiter (ACTIVE, its knobs, SET TO DEFAULT) and the delay (plus and minus
// in each unit); the input's own column (gain, pairing and Trimora, the name in the header,
// and on a combo input its type, phantom power, LINK and UNLINK); MIX MINUS in the Bluetooth
// mix; the show name by the pencil; device
// configuration's video outputs, frame rate (Cancel and confirm), switching and recording, the
// audio tab's headphones (with the level warning), monitor, multitrack (with USB's warning) and
// HDMI output, the brightness slider, and the system tab's Wi-Fi switch, clock, time zone and
// Bluetooth; automatic switching past its introduction (link, priority, minimum hold); a stream
// profile added and its quality, its fields saved, a second made active by its square and
// deleted; in the scene builder a show the console loads, a scene pad, the scene's name,
// the transition time, SCENE AUDIO opened and an input's toggle off and on, MULTISOURCE, the
// template menu, APPLY BORDERS with the borders' colour and size (dragged and typed), a
// layer's source from its menu, CUSTOM, a layer dragged below another by its handle, a layer's
// delete and the layers' plus, an input's pad and under KEY the keying editor (CHROMA, the
// colours, the key background from its menu and TRANSPARENT twice, RESET, ADVANCED, a slider
// dragged, and in the console's update mode 3 a similarity it sent at -1e30 and the slider dragged
// from there, the typed fields and BYPASS), the input's name and its source (one another input
// has, with REPLACE), the transition menu
// (a dip, a wipe, the fade), the fade-to-black pad and the console's FTB BUTTON switch, REC, and
// LIVE on and off.
// The editors that take files from the console's media library (media clips, overlays, a
// layer's media clip) and the show page's transfers read the console's files over SFTP: their
// rows are in the media library's screen test, whose start has the file side.
#include "app/LoopbackConsoleNetwork.h"
#include "ui/kit/TessivLookAndFeelWithTitlebar.h"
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
#include "ui/videoconsole/CambrelAutoSwitching.h"
#include "ui/videoconsole/CambrelBluetoothPanel.h"
#include "ui/videoconsole/CambrelDeviceConfig.h"
#include "ui/videoconsole/CambrelDialogues.h"
#include "ui/videoconsole/CambrelDisplayPanel.h"
#include "ui/videoconsole/CambrelNetworkPanel.h"
#include "ui/videoconsole/CambrelOutputsPanel.h"
#include "ui/videoconsole/CambrelVideoPanel.h"
#include "ui/videoconsole/CambrelSceneBuilderComponent.h"
#include "ui/videoconsole/CambrelSceneBuilderWindow.h"
#include "ui/videoconsole/CambrelSettings.h"
#include "ui/videoconsole/CambrelShowButton.h"
#include "ui/videoconsole/CambrelStreamProfiles.h"
#include "ui/videoconsole/CambrelTarget.h"
#include "ui/videoconsole/CambrelSystemPanel.h"
#include "ui/videoconsole/audio/AudioPanel.h"
#include "ui/videoconsole/audio/CambrelAudioProcessingComponent.h"
#include "ui/videoconsole/audio/DelayPanel.h"
#include "ui/videoconsole/audio/LevorixPanel.h"
#include "ui/videoconsole/audio/MixerPanel.h"
#include "ui/videoconsole/audio/ProcessingTypeList.h"
#include "ui/videoconsole/audio/SourceNavigation.h"
#include "ui/videoconsole/audio/SourcePanel.h"
#include "ui/videoconsole/sceneeditor/CompositionPanel.h"
#include "ui/videoconsole/sceneeditor/ControlPanel.h"
#include "ui/videoconsole/sceneeditor/FadeToBlackPanel.h"
#include "ui/videoconsole/sceneeditor/KeyingPanel.h"
#include "ui/videoconsole/sceneeditor/PadsPanel.h"
#include "ui/videoconsole/sceneeditor/RecStreamViewPanel.h"
#include "ui/videoconsole/sceneeditor/SceneAudioPanel.h"
#include "ui/videoconsole/sceneeditor/TransitionsPanel.h"
#include "ui/videoconsole/widgets/NewStripButton.h"
#include "ui/videoconsole/widgets/Strip.h"
#include "videoconsole/remote/CambrelTextTables.h"

#include "support/Alerts.h"
#include "support/AppOnScreen.h"
#include "support/ChooserTyping.h"
#include "support/OwnDisplay.h"
#include "support/PopupMenus.h"
#include "support/ScreenReader.h"
#include "support/SimulatedVideoConsole.h"
#include "support/VideoConsoleGestureRows.h"
#include "support/VideoConsoleOnScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace tessiv::test;

namespace cambrelGesturesOnScreenTest {

using Lines = GestureLines;
using Row = GestureRow;

TEST(CambrelGesturesOnScreen, EachGestureSendsItsMessagesOnce)
{
    if (! runOnOwnDisplay(true))
        return;
    LoopbackConsoleNetwork network;
    SimulatedVideoConsole console;
    console.setDeviceName("Studio Desk");
    // Its layout templates, which it gives when asked: one group of two.
    console.setLayouts("<PipLayouts><LayoutGroup name=\"PiP\">"
                       "<Layout><Rectangle name=\"Back\"/><Rectangle name=\"Front\"/></Layout>"
                       "<Layout><Rectangle name=\"Left\"/><Rectangle name=\"Right\"/></Layout>"
                       "</LayoutGroup></PipLayouts>");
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
    auto& window = page->audioMixer();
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

    // The plus button's list, and its fifth input, which joins the mixer.
    const auto addFifthInput = [&] {
        auto& plus = *mixer.newStripButton;
        app.click(plus);
        auto& list = plus.popover;
        ASSERT_TRUE(pollWhilePumping([&] { return list.openBox() != nullptr && list.items[4]->isShowing(); }))
            << app.screenshot("gestures-no-new-strip-list").getFullPathName();
        ASSERT_TRUE(pollWhilePumping([&] { return app.x.settled(*list.openBox()); }));
        app.click(*list.items[4]);
        ASSERT_TRUE(pollWhilePumping([&] { return list.openBox() == nullptr; }))
            << "the list stayed open; " << app.screenshot("gestures-new-strip-open").getFullPathName();
    };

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

    const auto dragKnob = [&](juce::Component& knob) {
        ASSERT_TRUE(pollWhilePumping([&] { return knob.isShowing() && knob.isEnabled(); }))
            << app.screenshot("gestures-no-knob").getFullPathName();
        const auto centre = knob.getScreenBounds().getCentre();
        dragWithMouse(app.x, centre, centre - juce::Point<int>(0, 60));
    };

    // A knob of the processing page dragged upwards: each message under `prefix`, new, the last
    // with the value `value` stands at.
    const auto draggedUnder = [&](const char* control, juce::Component& knob, std::vector<std::string> under, std::string prefix,
                                  Property_Base<float>& value) {
        return Row { control, [&knob, &dragKnob] { dragKnob(knob); }, std::move(under), {}, {},
                     [prefix, &value](const Lines& heard) {
                         eachStepNew(heard, prefix, juce::String(value.get()).toStdString());
                     } };
    };
    const auto dragged = [&](const char* control, juce::Component& knob, std::string prefix, Property_Base<float>& value) {
        return draggedUnder(control, knob, input, std::move(prefix), value);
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

    // The audio processing page closed by its button (the master buttons open it again).
    const auto closeProcessing = [&] {
        app.click(processing.closeButton);
        ASSERT_TRUE(pollWhilePumping([&] { return ! overlay.isShowing(); }))
            << "the processing page stayed; " << app.screenshot("gestures-processing-open").getFullPathName();
    };
    auto& sourcePanel = *processing.sourcePanel;
    auto& levorix = *processing.levorixPanel;
    auto& delay = *processing.delayPanel;
    const std::vector<std::string> master { "/audioMixer/" };

    // A question the page asks in an alert, answered by `key` (Escape for its first button,
    // Return for its second).
    const auto answer = [&](const char* key) {
        juce::AlertWindow* alert = nullptr;
        ASSERT_TRUE(pollWhilePumping([&] { return (alert = findAlert()) != nullptr && app.x.mapped(*alert); }))
            << "no question; " << app.screenshot("gestures-no-question").getFullPathName();
        app.x.press(*alert, key);
        ASSERT_TRUE(pollWhilePumping([&] { return findAlert() == nullptr; }))
            << "the question stayed; " << app.screenshot("gestures-question-stayed").getFullPathName();
    };
    auto& config = *page->deviceConfig;
    auto& video = *config.videoPage;
    auto& outputs = *config.outputsPage;
    auto& system = *config.systemPage;
    const auto showSub = [&](const char* text, juce::Component& shown) {
        app.click(subMode(text));
        ASSERT_TRUE(pollWhilePumping([&] { return shown.isShowing(); }))
            << text << " did not show; " << app.screenshot("gestures-no-sub-page").getFullPathName();
    };
    const auto showTab = [&](size_t tab, juce::Component& shown) {
        app.click(*config.tabs[tab]);
        ASSERT_TRUE(pollWhilePumping([&] { return shown.isShowing(); }))
            << "tab " << tab << " did not show; " << app.screenshot("gestures-no-tab").getFullPathName();
    };
    const auto chooseOutput = [&](VideoOutputItem& item, size_t index, CambrelInfo::HdmiOutputType source) {
        chooseFromMenu(app, item.sources, index, [&item, source] { return item.source.get() == source; });
    };
    const auto rateButton = [&](int rate) -> juce::Component& {
        for (auto& b : video.frameRatePanel->rateButtons)
            if ((int) b->getProperties()["keyID"] == rate)
                return *b;
        ADD_FAILURE() << "no button for " << rate << " fps";
        return video;
    };
    const std::vector<std::string> videoOutputs { "/show/hdmiOut/", "/show/usbOut/", "/show/frameRate" };
    const std::vector<std::string> audioSettings { "/audio_settings/" };
    const std::vector<std::string> systemSettings { "/wifiAPs/", "/device/time24H", "/device/time_zone", "/device/timeDateTime",
                                                    "/device/bt/", "/device/usb1Role" };
    auto& display = *config.displayPage;
    // Brightness goes to the display and the buttons together, at most once per tick of the
    // page while the slider moves: each pair new, the last the level the slider stands at.
    const auto brightnessSteps = [&display](const Lines& heard) {
        ASSERT_FALSE(heard.empty()) << "the drag sent nothing";
        ASSERT_EQ(heard.size() % 2, 0u);
        for (size_t i = 0; i < heard.size(); i += 2)
        {
            const auto level = heard[i].substr(heard[i].rfind(' ') + 1);
            EXPECT_EQ(heard[i], "/device/brightness/display i " + level);
            EXPECT_EQ(heard[i + 1], "/device/brightness/buttons i " + level);
            if (i > 0)
            {
                EXPECT_NE(heard[i], heard[i - 2]) << "sent twice in a row";
            }
        }
        EXPECT_EQ(heard.back(), "/device/brightness/buttons i " + std::to_string(juce::roundToInt(display.slider.getValue())));
    };

    // The title bar's back button, from a page over the entry page to the entry page.
    auto* bar = dynamic_cast<TessivLookAndFeelWithTitlebar::CustomPanel*>(app.window().getMaximiseButton());
    ASSERT_NE(bar, nullptr);
    const auto backToTheEntryPage = [&](juce::Component& tile) {
        app.click(*bar->backButton);
        ASSERT_TRUE(pollWhilePumping([&] { return app.reachable(tile); }))
            << "not back on the entry page; " << app.screenshot("gestures-not-back").getFullPathName();
    };
    auto& switching = *page->autoSwitching;
    auto& profiles = *page->streamProfiles;
    const std::vector<std::string> autoSwitchingUnder { "/auto_switching/" };
    const std::vector<std::string> streams { "/show/stream/" };
    std::optional<KeepsPointerMoving> moving;
    const std::vector<std::string> sceneBuilder { "/show/transition", "/device/button", "/show/scene/" };

    // Everything the scene builder's rows may send.
    const std::vector<std::string> sceneBuilderAll { "/show/", "/device/button", "/audio_settings/", "/audioSource/" };
    // Where the row in progress began in what the console received.
    size_t rowStart = 0;
    // The console's transition time before a row steps it.
    int timeBefore = 0;
    // Whether a message that starts as `start` has come since the row began.
    const auto heardInRow = [&](const std::string& start) { return heardFrom(console, rowStart, start); };
    // The layout the template menu's row chose.
    int chosenLayout = 0;
    // The editing column scrolled by the wheel until `c` is in sight (its toggles and panels
    // stack in one scrolling area; what lies past its edge is not drawn, though the column
    // under it would take a click there).
    // With `overScrollBar` the wheel turns over the column's scroll bar: over the keying
    // editor's middle it would turn a slider.
    const auto scrollColumnTo = [&](juce::Component& c, bool overScrollBar = false) {
        auto& viewport = page->sceneBuilderWindow->content->controlPanel->viewport;
        const auto inSight = [&] {
            return c.isShowing() && viewport.getScreenBounds().contains(c.getScreenBounds()) && app.reachable(c);
        };
        for (int steps = 0; steps < 40 && ! inSight(); ++steps)
        {
            const auto area = viewport.getScreenBounds();
            const auto over = overScrollBar ? juce::Point<int>(area.getRight() - viewport.getScrollBarThickness() / 2, area.getCentreY())
                                            : area.getCentre();
            app.x.run({ app.x.xdotool, "mousemove", juce::String(over.x), juce::String(over.y) });
            app.x.run({ app.x.xdotool, "click", c.getScreenBounds().getCentreY() > over.y ? "5" : "4" });
            pollWhilePumping(inSight, 500);
        }
        ASSERT_TRUE(inSight()) << "out of the column's sight at " << c.getScreenBounds().toString() << " in "
                               << viewport.getScreenBounds().toString() << "; "
                               << app.screenshot("gestures-column-scroll").getFullPathName();
    };
    const auto clickInBuilderUntil = [&](juce::Component& c, const std::function<bool()>& came, const char* what) {
        tessiv::test::clickInBuilderUntil(app, c, came, what);
    };
    // What the keying rows may send: the scene builder's and the video inputs' messages.
    std::vector<std::string> keying = sceneBuilderAll;
    keying.push_back("/videoIn/");
    // A control of the keying editor, brought into the column's sight and clicked until a
    // message that starts as `came` has come.
    const auto clickKeying = [&](juce::Component& c, const std::string& came) {
        scrollColumnTo(c, true);
        clickInBuilderUntil(c, [&] { return heardInRow(came); }, "a keying control");
    };
    // A typed field of the keying engine: `text` typed over what it shows, then Return.
    const auto typeKeyingField = [&](int field, const char* text) {
        auto& editor = page->sceneBuilderWindow->content->controlPanel->keyingPanel->fields[(size_t) field].editor;
        scrollColumnTo(editor, true);
        clickInBuilderUntil(editor, [&] { return editor.hasKeyboardFocus(true); }, "a keying field");
        app.x.run({ app.x.xdotool, "key", "ctrl+a" });
        app.x.run({ app.x.xdotool, "type", "--delay", "30", text });
        app.x.run({ app.x.xdotool, "key", "Return" });
        pumpMessages(200);
    };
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
        { "the plus button and the fifth input", addFifthInput, { "/audioSource/" }, { "/audioSource/4/enable i 1" } },
        // The input's strip dragged by its handle (shown while the pointer is over it) one place
        // to the right, past the new strip: on the release each strip whose place changed is
        // written once.
        { "the strip dragged one place right",
          [&] {
              // The console places an input it enables after the ones on the mixer, and says so.
              ASSERT_TRUE(console.send("/audioSource/4/position", "i", { "1" }));
              ASSERT_TRUE(pollWhilePumping([&] { return mixer.strips[4]->isShowing(); }))
                  << app.screenshot("gestures-no-new-strip").getFullPathName();
              const auto over = host.getScreenBounds().getCentre();
              app.x.run({ app.x.xdotool, "mousemove", juce::String(over.x), juce::String(over.y) });
              ASSERT_TRUE(pollWhilePumping([&] { return host.dragHandle.isShowing(); }))
                  << app.screenshot("gestures-no-drag-handle").getFullPathName();
              const auto from = host.dragHandle.getScreenBounds().getCentre();
              dragWithMouse(app.x, from, from + juce::Point<int>(host.getWidth() * 3 / 2, 0));
              ASSERT_TRUE(pollWhilePumping([&] { return ! host.dragging.get(); }));
          },
          { "/audioSource/" },
          { "/audioSource/3/position i 1", "/audioSource/4/position i 0" } },
        { "the new strip's remove",
          [&] {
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
        // A screen reader finds the remove (shown only under the pointer) in the strip's menu.
        { "the plus button and the fifth input, again", addFifthInput, { "/audioSource/" }, { "/audioSource/4/enable i 1" } },
        { "the new strip's remove by a screen reader",
          [&] {
              auto& added = *mixer.strips[4];
              ASSERT_TRUE(pollWhilePumping([&] { return added.isShowing(); }))
                  << app.screenshot("gestures-no-new-strip").getFullPathName();
              screenReaderChooses(added, "Remove input");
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
        dragged("the de-esser's ratio", *chainPage.deEsserPanel.ratioKnob, "/audioSource/3/deesser/ratio f ", chainPage.deEsserPanel.ratio),
        dragged("the de-esser's attack", *chainPage.deEsserPanel.attackKnob, "/audioSource/3/deesser/attack f ", chainPage.deEsserPanel.attack),
        dragged("the de-esser's release", *chainPage.deEsserPanel.releaseKnob, "/audioSource/3/deesser/release f ", chainPage.deEsserPanel.release),
        dragged("the de-esser's gain", *chainPage.deEsserPanel.gainKnob, "/audioSource/3/deesser/gain f ", chainPage.deEsserPanel.gain),
        dragged("the de-esser's frequency", *chainPage.deEsserPanel.frequencyKnob, "/audioSource/3/deesser/frequency f ", chainPage.deEsserPanel.frequency),
        { "ACTIVE of the de-esser", [&] { app.click(chainPage.activeToggle); }, input, { "/audioSource/3/deesser/on i 0" } },
        // Each other editor from the type list: its first knob dragged (the high-pass and the
        // panning switched on first: their knobs rest while they are off).
        { "the type list, the high-pass", [&] { chooseType(0); }, input, {} },
        { "ACTIVE of the high-pass", [&] { app.click(chainPage.activeToggle); }, input, { "/audioSource/3/hpf/on i 1" } },
        dragged("the high-pass frequency", *chainPage.highPassPanel.frequencyKnob, "/audioSource/3/hpf/frequency f ", chainPage.highPassPanel.frequency),
        dragged("the high-pass slope", *chainPage.highPassPanel.slopeKnob, "/audioSource/3/hpf/slope f ", chainPage.highPassPanel.slope),
        { "the type list, the noise gate", [&] { chooseType(2); }, input, {} },
        dragged("the noise gate's threshold", *chainPage.noiseGatePanel.thresholdKnob, "/audioSource/3/noiseGate/threshold f ", chainPage.noiseGatePanel.threshold),
        dragged("the noise gate's attack", *chainPage.noiseGatePanel.attackKnob, "/audioSource/3/noiseGate/attack f ", chainPage.noiseGatePanel.attack),
        dragged("the noise gate's hold", *chainPage.noiseGatePanel.holdKnob, "/audioSource/3/noiseGate/hold f ", chainPage.noiseGatePanel.hold),
        dragged("the noise gate's release", *chainPage.noiseGatePanel.releaseKnob, "/audioSource/3/noiseGate/release f ", chainPage.noiseGatePanel.release),
        dragged("the noise gate's range", *chainPage.noiseGatePanel.rangeKnob, "/audioSource/3/noiseGate/range f ", chainPage.noiseGatePanel.range),
        dragged("the noise gate's hysteresis", *chainPage.noiseGatePanel.hysteresisKnob, "/audioSource/3/noiseGate/hysteresis f ",
                chainPage.noiseGatePanel.hysteresis),
        { "the type list, the compressor", [&] { chooseType(3); }, input, {} },
        dragged("the compressor's threshold", *chainPage.compressorPanel.thresholdKnob, "/audioSource/3/compressor/threshold f ", chainPage.compressorPanel.threshold),
        dragged("the compressor's ratio", *chainPage.compressorPanel.ratioKnob, "/audioSource/3/compressor/ratio f ", chainPage.compressorPanel.ratio),
        dragged("the compressor's attack", *chainPage.compressorPanel.attackKnob, "/audioSource/3/compressor/attack f ", chainPage.compressorPanel.attack),
        dragged("the compressor's release", *chainPage.compressorPanel.releaseKnob, "/audioSource/3/compressor/release f ", chainPage.compressorPanel.release),
        dragged("the compressor's gain", *chainPage.compressorPanel.gainKnob, "/audioSource/3/compressor/gain f ", chainPage.compressorPanel.gain),
        { "the type list, the equaliser", [&] { chooseType(4); }, input, {} },
        dragged("the equaliser's mid gain", *chainPage.equaliserPanel.bands[1].gainKnob, "/audioSource/3/eq/midGain f ", chainPage.equaliserPanel.midGain),
        { "the type list, the exciter", [&] { chooseType(5); }, input, {} },
        dragged("the exciter's harmonics", *chainPage.exciterPanel.harmonicsKnob, "/audioSource/3/exciter/lXMix f ", chainPage.exciterPanel.lumexaHarmonics),
        dragged("the exciter's tune", *chainPage.exciterPanel.lumexaTuneKnob, "/audioSource/3/exciter/lXTune f ", chainPage.exciterPanel.lumexaTune),
        dragged("the bass enhancer's drive", *chainPage.exciterPanel.driveKnob, "/audioSource/3/exciter/dXDrive f ", chainPage.exciterPanel.dunvexDrive),
        dragged("the bass enhancer's tune", *chainPage.exciterPanel.dunvexTuneKnob, "/audioSource/3/exciter/dXTune f ", chainPage.exciterPanel.dunvexTune),
        { "the type list, the panning", [&] { chooseType(6); }, input, {} },
        { "ACTIVE of the panning", [&] { app.click(chainPage.activeToggle); }, input, { "/audioSource/3/panning/on i 1" } },
        dragged("the pan", *chainPage.panningPanel.panKnob, "/audioSource/3/panning/pan f ", chainPage.panningPanel.pan),

        // The input's own column. The gain steps by 1 dB within the input's range (0 to 30 dB
        // for a transmitter's input).
        { "the gain's plus", [&] { app.click(sourcePanel.gainControl.plusButton); }, input, { "/audioSource/3/level i 1" } },
        { "the gain's minus", [&] { app.click(sourcePanel.gainControl.minusButton); }, input, { "/audioSource/3/level i 0" } },
        // PAIR asks the console to search; the transmitter it then reports offers Trimora's
        // modes in turn from Off, where a new input stands (Off also sets the gain to 20 dB),
        // and UNPAIR lets it go.
        { "PAIR",
          [&] {
              ASSERT_TRUE(pollWhilePumping([&] { return app.reachable(sourcePanel.pairButton); }))
                  << app.screenshot("gestures-no-pair").getFullPathName();
              app.click(sourcePanel.pairButton);
          },
          input,
          { "/audioSource/3/wireless/state i 1" } },
        { "Trimora, Off to Auto",
          [&] {
              ASSERT_TRUE(console.send("/audioSource/3/wireless/type", "i", { "1" }));
              ASSERT_TRUE(console.send("/audioSource/3/wireless/connected", "i", { "1" }));
              ASSERT_TRUE(console.send("/audioSource/3/wireless/state", "i", { "2" }));
              ASSERT_TRUE(pollWhilePumping([&] { return app.reachable(sourcePanel.trimoraButton); }))
                  << app.screenshot("gestures-no-trimora").getFullPathName();
              app.click(sourcePanel.trimoraButton);
          },
          input,
          { "/audioSource/3/wireless/trimora i 0" } },
        { "Trimora, Auto to Dynamic", [&] { app.click(sourcePanel.trimoraButton); }, input, { "/audioSource/3/wireless/trimora i 1" } },
        { "Trimora, Dynamic to Off", [&] { app.click(sourcePanel.trimoraButton); }, input,
          { "/audioSource/3/wireless/trimora i 2", "/audioSource/3/level i 20" } },
        { "UNPAIR",
          [&] {
              ASSERT_TRUE(pollWhilePumping([&] { return app.reachable(sourcePanel.unpairButton); }))
                  << app.screenshot("gestures-no-unpair").getFullPathName();
              app.click(sourcePanel.unpairButton);
          },
          input,
          { "/audioSource/3/wireless/state i 0" } },
        // The header: the input's name, edited in place.
        { "the input's name, typed in the header",
          [&] {
              auto& name = processing.navigation->nameEditor;
              app.click(name);
              ASSERT_TRUE(pollWhilePumping([&] { return name.editing.get(); }))
                  << app.screenshot("gestures-no-input-name-editing").getFullPathName();
              app.x.run({ app.x.xdotool, "key", "ctrl+a" });
              app.x.run({ app.x.xdotool, "type", "--delay", "30", "Presenter" });
              app.x.run({ app.x.xdotool, "key", "Return" });
          },
          input,
          { "/audioSource/3/name s Presenter" } },
        // The header's next button, to a combo input the console puts after it: moving to an
        // input tells the console nothing. Its type from the list (a dynamic microphone, which
        // offers phantom power), phantom power, and LINK, which joins it with its partner and
        // moves to the stereo pair, whose UNLINK splits it and moves back.
        { "the header's next, to a combo input",
          [&] {
              ASSERT_TRUE(console.send("/audioSource/0/name", "s", { "Mic" }));
              ASSERT_TRUE(console.send("/audioSource/0/position", "i", { "2" }));
              ASSERT_TRUE(console.send("/audioSource/0/enable", "i", { "1" }));
              auto& next = processing.navigation->nextButton;
              ASSERT_TRUE(pollWhilePumping([&] { return next.isEnabled() && app.reachable(next); }))
                  << app.screenshot("gestures-no-next").getFullPathName();
              app.click(next);
              ASSERT_TRUE(pollWhilePumping([&] { return sourcePanel.typeSelector.isShowing(); }))
                  << app.screenshot("gestures-no-combo-input").getFullPathName();
          },
          { "/audioSource/" },
          {} },
        { "the combo input's type, a dynamic microphone",
          [&] {
              auto& box = sourcePanel.typeSelector.comboBox;
              chooseFromMenu(app, box, 2, [&] { return sourcePanel.typeSelector.type.get() == InputComboType::dynamic; });
          },
          { "/audioSource/" },
          { "/audioSource/0/type i 2" } },
        { "phantom power, on",
          [&] {
              ASSERT_TRUE(pollWhilePumping([&] { return app.reachable(sourcePanel.phantomToggle); }))
                  << app.screenshot("gestures-no-phantom").getFullPathName();
              app.click(sourcePanel.phantomToggle);
          },
          { "/audioSource/" },
          { "/audioSource/0/p48 i 1" } },
        { "LINK",
          [&] {
              ASSERT_TRUE(pollWhilePumping([&] { return app.reachable(sourcePanel.linkButton); }))
                  << app.screenshot("gestures-no-link-button").getFullPathName();
              app.click(sourcePanel.linkButton);
              ASSERT_TRUE(pollWhilePumping([&] { return app.reachable(sourcePanel.unlinkButton); }))
                  << app.screenshot("gestures-no-unlink-button").getFullPathName();
          },
          { "/audioSource/" },
          { "/audioSource/0/link " } },
        { "UNLINK", [&] { app.click(sourcePanel.unlinkButton); }, { "/audioSource/" }, { "/audioSource/2/unlink " } },

        // The master compressor-limiter and the delay, from their buttons beside the mixer.
        { "the processing page's close button",
          [&] {
              closeProcessing();
              // The combo input leaves the mixer again: the rows below know one input on it.
              ASSERT_TRUE(console.send("/audioSource/0/enable", "i", { "0" }));
              ASSERT_TRUE(pollWhilePumping([&] { return ! mixer.strips[0]->isVisible(); }));
          },
          master,
          {} },
        { "the master compressor's button",
          [&] {
              app.click(*mixer.compressorButton);
              ASSERT_TRUE(pollWhilePumping([&] { return overlay.isShowing() && levorix.isShowing(); }))
                  << app.screenshot("gestures-no-compressor").getFullPathName();
          },
          master,
          {} },
        { "ACTIVE of the master compressor", [&] { app.click(levorix.activeToggle); }, master, { "/audioMixer/levorix/on i 1" } },
        draggedUnder("the master compressor's threshold", *levorix.parameters.thresholdKnob, master,
                     "/audioMixer/levorix/threshold f ", levorix.parameters.threshold),
        draggedUnder("the master compressor's gain", *levorix.parameters.gainKnob, master, "/audioMixer/levorix/gain f ",
                     levorix.parameters.gain),
        draggedUnder("the master compressor's attack", *levorix.parameters.attackKnob, master, "/audioMixer/levorix/attack f ",
                     levorix.parameters.attack),
        draggedUnder("the master compressor's release", *levorix.parameters.releaseKnob, master, "/audioMixer/levorix/release f ",
                     levorix.parameters.release),
        // Back to the defaults: the compressor-limiter off, and each value that differs.
        { "the master compressor's SET TO DEFAULT", [&] { app.click(levorix.resetButton); }, master,
          { "/audioMixer/levorix/on i 0", "/audioMixer/levorix/threshold f -20", "/audioMixer/levorix/attack f 1",
            "/audioMixer/levorix/release f 20", "/audioMixer/levorix/gain f 2" } },
        { "the master compressor's page closed", [&] { closeProcessing(); }, master, {} },
        { "the delay's button",
          [&] {
              app.click(*mixer.delayButton);
              ASSERT_TRUE(pollWhilePumping([&] { return overlay.isShowing() && delay.isShowing(); }))
                  << app.screenshot("gestures-no-delay").getFullPathName();
          },
          master,
          {} },
        { "the delay's plus, in milliseconds", [&] { app.click(delay.plusButton); }, master, { "/audioMixer/audioDelay/valueMs i 1" } },
        { "the delay in frames", [&] { app.click(delay.framesToggle); }, master, { "/audioMixer/audioDelay/displayUnit i 0" } },
        // A frame at 60 fps is 16.67 ms, a step of 17.
        { "the delay's plus, in frames", [&] { app.click(delay.plusButton); }, master, { "/audioMixer/audioDelay/valueMs i 18" } },
        { "the delay's minus, in frames", [&] { app.click(delay.minusButton); }, master, { "/audioMixer/audioDelay/valueMs i 1" } },
        { "the delay in milliseconds", [&] { app.click(delay.millisecondsToggle); }, master,
          { "/audioMixer/audioDelay/displayUnit i 1" } },
        { "the delay's page closed", [&] { closeProcessing(); }, master, {} },
        { "the mixer window closed by its close button",
          [&] {
              app.click(*window.getCloseButton());
              ASSERT_TRUE(pollWhilePumping([&] { return ! window.isOnDesktop(); }))
                  << "the mixer window stayed; " << app.screenshot("gestures-mixer-open").getFullPathName();
          },
          { "/audioSource/", "/audioMixer/", "/audio_settings/" },
          {} },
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
        // A screen reader's press on a round toggle is its tap.
        { "studio switching by a screen reader", [&] { screenReaderActs(page->deviceConfig->videoPage->switchingPanel->studioToggle); },
          settings, { "/show/switchingMode s studioLeft" } },
        { "instant switching by a screen reader", [&] { screenReaderActs(page->deviceConfig->videoPage->switchingPanel->instantToggle); },
          settings, { "/show/switchingMode s instant" } },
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

        // The video tab's outputs and frame rate.
        { "Outputs", [&] { showSub("Outputs", *video.hdmiPanel); }, videoOutputs, {} },
        { "HDMI A, Multi-view", [&] { chooseOutput(video.hdmiPanel->hdmiA, 2, CambrelInfo::HdmiOutputType::multi); }, videoOutputs,
          { "/show/hdmiOut/2 s multi" } },
        { "HDMI B, the first camera", [&] { chooseOutput(video.hdmiPanel->hdmiB, 3, CambrelInfo::HdmiOutputType::camera1); },
          videoOutputs, { "/show/hdmiOut/1 s camera1" } },
        { "USB 1, Multi-view", [&] { chooseOutput(video.hdmiPanel->usb1, 2, CambrelInfo::HdmiOutputType::multi); }, videoOutputs,
          { "/show/usbOut/1 s multi" } },
        { "Frame Rate", [&] { showSub("Frame Rate", *video.frameRatePanel); }, videoOutputs, {} },
        { "50 fps, Cancel at the question",
          [&] {
              app.click(rateButton(50));
              answer("Escape");
          },
          videoOutputs,
          {} },
        { "50 fps, confirmed",
          [&] {
              app.click(rateButton(50));
              answer("Return");
          },
          videoOutputs,
          { "/show/frameRate i 50" } },
        // The audio tab.
        { "Audio, Headphones",
          [&] {
              showTab(1, outputs);
              showSub("Headphones", *outputs.headphones);
          },
          audioSettings,
          {} },
        { "headphones 1, high sensitivity", [&] { app.click(*outputs.headphones->buttons[1]); }, audioSettings,
          { "/audio_settings/phones1type i 1" } },
        // Leaving high sensitivity raises the level: the page asks first.
        { "headphones 1, low sensitivity, Cancel at the warning",
          [&] {
              app.click(*outputs.headphones->buttons[2]);
              answer("Escape");
          },
          audioSettings,
          {} },
        { "headphones 1, low sensitivity, Continue at the warning",
          [&] {
              app.click(*outputs.headphones->buttons[2]);
              answer("Return");
          },
          audioSettings,
          { "/audio_settings/phones1type i 2" } },
        { "headphones 2, high sensitivity", [&] { app.click(*outputs.headphones->buttons[4]); }, audioSettings,
          { "/audio_settings/phones2type i 1" } },
        { "Monitor", [&] { showSub("Monitor", *outputs.monitor); }, audioSettings, {} },
        { "fixed output level, on", [&] { app.click(outputs.monitor->fixedLevelSwitch); }, audioSettings,
          { "/audio_settings/fixed_level i 1" } },
        { "fixed output level, off", [&] { app.click(outputs.monitor->fixedLevelSwitch); }, audioSettings,
          { "/audio_settings/fixed_level i 0" } },
        { "fixed output level, on by a screen reader", [&] { screenReaderActs(outputs.monitor->fixedLevelSwitch); }, audioSettings,
          { "/audio_settings/fixed_level i 1" } },
        { "fixed output level, off by a screen reader",
          [&] { screenReaderActs(outputs.monitor->fixedLevelSwitch, juce::AccessibilityActionType::toggle); }, audioSettings,
          { "/audio_settings/fixed_level i 0" } },
        { "Multitrack", [&] { showSub("Multitrack", *outputs.multitrack); }, audioSettings, {} },
        { "recordings, pre-fader",
          [&] {
              auto& panel = *outputs.multitrack;
              app.click(panel.recordingButton);
              ASSERT_TRUE(pollWhilePumping([&] { return panel.mode.get() == CambrelOutputsPanel::MultitrackPanel::Mode::Recording; }));
              app.click(panel.preFaderButton);
          },
          audioSettings,
          { "/audio_settings/rec_multi i 1" } },
        { "recordings, Bypass Processing",
          [&] {
              ASSERT_TRUE(pollWhilePumping([&] { return outputs.multitrack->recBypassSwitch.isShowing(); }))
                  << app.screenshot("gestures-no-bypass").getFullPathName();
              app.click(outputs.multitrack->recBypassSwitch);
          },
          audioSettings,
          { "/audio_settings/rec_bypass_proc i 1" } },
        { "recordings, post-fader", [&] { app.click(outputs.multitrack->postFaderButton); }, audioSettings,
          { "/audio_settings/rec_multi i 2" } },
        { "recordings, off", [&] { app.click(outputs.multitrack->offButton); }, audioSettings, { "/audio_settings/rec_multi i 0" } },
        // USB 1 is interrupted when its multitrack mode goes on or off: the page asks first.
        { "USB, pre-fader, Continue at the warning",
          [&] {
              auto& panel = *outputs.multitrack;
              app.click(panel.usbButton);
              ASSERT_TRUE(pollWhilePumping([&] { return panel.mode.get() == CambrelOutputsPanel::MultitrackPanel::Mode::Usb; }));
              app.click(panel.preFaderButton);
              answer("Return");
          },
          audioSettings,
          { "/audio_settings/usb_multi i 1" } },
        { "USB, off, Cancel at the warning",
          [&] {
              app.click(outputs.multitrack->offButton);
              answer("Escape");
          },
          audioSettings,
          {} },
        { "HDMI Output", [&] { showSub("HDMI Output", *outputs.hdmiOutput); }, audioSettings, {} },
        // The live mix is on the HDMI output until the console says otherwise.
        { "HDMI output, off", [&] { app.click(outputs.hdmiOutput->offButton); }, audioSettings,
          { "/audio_settings/hdmi_out_enabled i 0" } },
        { "HDMI output, LIVE MIX", [&] { app.click(outputs.hdmiOutput->liveMixButton); }, audioSettings,
          { "/audio_settings/hdmi_out_enabled i 1" } },
        // The display tab: the brightness slider dragged from its left to its right.
        { "Display, the brightness dragged",
          [&] {
              showTab(2, display.slider);
              const auto area = display.slider.getScreenBounds();
              dragWithMouse(app.x, { area.getX() + 30, area.getCentreY() }, { area.getRight() - 60, area.getCentreY() });
              ASSERT_TRUE(pollWhilePumping([&] { return ! display.slider.isMouseButtonDown(); }));
          },
          { "/device/brightness/" },
          {},
          {},
          brightnessSteps },
        // The system tab.
        { "System, Network", [&] { showTab(3, *system.networkPanel); }, systemSettings, {} },
        // Wi-Fi is off until the console reports it on.
        { "Wi-Fi, on", [&] { app.click(system.networkPanel->wifiSwitch); }, systemSettings, { "/wifiAPs/enable " } },
        { "Wi-Fi, off", [&] { app.click(system.networkPanel->wifiSwitch); }, systemSettings, { "/wifiAPs/disable " } },
        { "Date & Time", [&] { showSub("Date & Time", *system.timeAndDatePanel); }, systemSettings, {} },
        { "the 24-hour clock, on", [&] { app.click(system.timeAndDatePanel->switch24H); }, systemSettings, { "/device/time24H i 1" } },
        { "the 24-hour clock, off", [&] { app.click(system.timeAndDatePanel->switch24H); }, systemSettings, { "/device/time24H i 0" } },
        { "the time zone, the list's third row",
          [&] {
              auto& box = system.timeAndDatePanel->zoneBox;
              chooseFromMenu(app, box, 2, [&box] { return box.getSelectedId() == 3; });
          },
          systemSettings,
          { "/device/time_zone i 2" } },
        // Auto-detect: the zone of this machine's offset (when it is not the one shown) and the
        // machine's time now, as the console's fields, the day first; nothing else.
        { "Auto-detect",
          [&] { app.click(system.timeAndDatePanel->autoDetectButton); },
          systemSettings,
          {},
          {},
          [](const GestureLines& heard) {
              const auto now = juce::Time::currentTimeMillis() / 1000;
              const int row = CambrelSystemPanel::TimeAndDatePanel::detectedRow(now);
              GestureLines zones, times;
              for (const auto& line : heard)
                  (line.rfind("/device/timeDateTime ", 0) == 0 ? times : zones).push_back(line);
              EXPECT_EQ(zones, row >= 0 && row != 2 ? GestureLines { "/device/time_zone i " + std::to_string(row) } : GestureLines {});
              ASSERT_EQ(times.size(), 1u);
              int d = 0, m = 0, y = 0, h = 0, min = 0, sec = 0;
              ASSERT_EQ(std::sscanf(times[0].c_str(), "/device/timeDateTime iiiiii %d %d %d %d %d %d", &d, &m, &y, &h, &min, &sec), 6)
                  << times[0];
              std::tm local {};
              local.tm_mday = d;
              local.tm_mon = m;
              local.tm_year = y - 1900;
              local.tm_hour = h;
              local.tm_min = min;
              local.tm_sec = sec;
              local.tm_isdst = -1;
              const auto sent = (std::int64_t) std::mktime(&local);
              EXPECT_LE(std::abs(sent - now), 120) << "sent " << times[0] << " for the time " << now;
          } },
        { "Bluetooth, discoverable while shown", [&] { showSub("Bluetooth", *system.bluetoothPanel); }, systemSettings,
          { "/device/bt/discover i 1" } },
        { "Info, no longer discoverable", [&] { showSub("Info", *system.infoPanel); }, systemSettings, { "/device/bt/discover i 0" } },
        // The logs: Continue, the console prepares them, and the offer's Download into a file's
        // path typed into the system's chooser is refused with an alert that says so.
        { "Logs, Download into a file's path typed",
          [&] {
              const auto folder = makeTempFolder("tessiv-gestures-logs");
              const auto plain = folder.getChildFile("notes.txt");
              ASSERT_TRUE(plain.replaceWithText("not a folder"));
              app.click(system.infoPanel->logsButton);
              // The confirmation's Continue; the console answers at once, and the offer takes its
              // place.
              for (const char* step : { "Continue", "Download" })
              {
                  juce::Component::SafePointer<juce::AlertWindow> alert;
                  ASSERT_TRUE(pollWhilePumping([&] { return (alert = findAlert()) != nullptr && app.x.mapped(*alert); }))
                      << "no " << step << "; " << app.screenshot("gestures-logs-no-alert").getFullPathName();
                  app.x.press(*alert, "Return");
                  ASSERT_TRUE(pollWhilePumping([&] { return alert == nullptr; })) << step << " stayed";
              }
              ASSERT_TRUE(answerChooserByTyping(app.x, plain.getFullPathName()));
              const auto said = plain.getFullPathName() + " is not a folder.";
              juce::AlertWindow* refusal = nullptr;
              // (JUCE describes an alert by its title and its message.)
              ASSERT_TRUE(pollWhilePumping([&] {
                  return (refusal = findAlert()) != nullptr && app.x.mapped(*refusal) && refusal->getDescription().endsWith(said);
              })) << "no refusal; " << app.screenshot("gestures-logs-into-file").getFullPathName();
              app.x.press(*refusal, "Return");
              ASSERT_TRUE(pollWhilePumping([&] { return findAlert() == nullptr; })) << "the refusal stayed";
              EXPECT_EQ(plain.loadFileAsString(), "not a folder");
              folder.deleteRecursively();
          },
          { "/logs/", "/wifiAPs/", "/device/" },
          { "/logs/prepare " } },
        // A tab chosen by a screen reader: it shows its page, as a click does, and tells the
        // console nothing.
        { "the Video tab, chosen by a screen reader",
          [&] {
              screenReaderActs(*config.tabs[0]);
              ASSERT_TRUE(pollWhilePumping([&] { return video.isShowing(); }))
                  << "the press chose no tab; " << app.screenshot("gestures-tab-pressed").getFullPathName();
              EXPECT_TRUE(config.tabs[0]->getAccessibilityHandler()->getCurrentState().isChecked());
              EXPECT_FALSE(config.tabs[3]->getAccessibilityHandler()->getCurrentState().isChecked());
          },
          systemSettings,
          {} },
        // Automatic switching, from its tile: past the introduction, the first target's link,
        // priority and audio links, and the minimum hold.
        { "Auto Switching, Next and Get Started",
          [&] {
              backToTheEntryPage(*page->autoSwitchingTile);
              app.click(*page->autoSwitchingTile);
              ASSERT_TRUE(pollWhilePumping([&] { return switching.isShowing() && switching.nextButton.isShowing(); }))
                  << app.screenshot("gestures-no-introduction").getFullPathName();
              app.click(switching.nextButton);
              ASSERT_TRUE(pollWhilePumping([&] { return switching.getStartedButton.isShowing(); }))
                  << app.screenshot("gestures-no-get-started").getFullPathName();
              app.click(switching.getStartedButton);
              ASSERT_TRUE(pollWhilePumping([&] { return switching.linkSwitch.isShowing(); }))
                  << app.screenshot("gestures-no-setup").getFullPathName();
          },
          autoSwitchingUnder,
          {} },
        { "the first target's link, on", [&] { app.click(switching.linkSwitch); }, autoSwitchingUnder,
          { "/auto_switching/1/enabled i 1" } },
        { "the first target's priority, HIGH", [&] { app.click(switching.highToggle); }, autoSwitchingUnder,
          { "/auto_switching/1/priority i 2" } },
        { "the first target's priority, LOW", [&] { app.click(switching.lowToggle); }, autoSwitchingUnder,
          { "/auto_switching/1/priority i 0" } },
        // The add button's menu lists the enabled inputs; its first links that input to the target,
        // and the link's remove (shown while the pointer is over it) unlinks it.
        { "the add menu's first input",
          [&] {
              chooseFromMenu(app, switching.addLinkButton, 0, [&] { return ! switching.linkItems.empty(); });
          },
          autoSwitchingUnder,
          // The first enabled input is input 3, "Host": bit 3 of the mask, in two 32-bit halves.
          { "/auto_switching/1/links_mask ii 8 0" } },
        { "the link's remove",
          [&] {
              auto& item = *switching.linkItems.front();
              const auto over = item.getScreenBounds().getCentre();
              app.x.run({ app.x.xdotool, "mousemove", juce::String(over.x), juce::String(over.y) });
              ASSERT_TRUE(pollWhilePumping([&] { return item.removeButton.isShowing(); }))
                  << app.screenshot("gestures-no-link-remove").getFullPathName();
              app.click(item.removeButton);
          },
          autoSwitchingUnder,
          { "/auto_switching/1/links_mask ii 0 0" } },
        // A screen reader finds the remove (shown only under the pointer) in the link's menu.
        { "the add menu's first input, again",
          [&] {
              chooseFromMenu(app, switching.addLinkButton, 0, [&] { return ! switching.linkItems.empty(); });
          },
          autoSwitchingUnder, { "/auto_switching/1/links_mask ii 8 0" } },
        { "the link's remove by a screen reader",
          [&] {
              auto& item = *switching.linkItems.front();
              screenReaderChooses(item, "Remove " + item.name);
          },
          autoSwitchingUnder, { "/auto_switching/1/links_mask ii 0 0" } },
        { "the minimum hold, NEUTRAL to FAST", [&] { app.click(switching.minHoldToggle); }, autoSwitchingUnder,
          { "/auto_switching/min_hold i 2" } },
        { "the minimum hold, FAST to RELAXED", [&] { app.click(switching.minHoldToggle); }, autoSwitchingUnder,
          { "/auto_switching/min_hold i 0" } },
        { "the minimum hold, RELAXED to NEUTRAL by a screen reader", [&] { screenReaderActs(switching.minHoldToggle); },
          autoSwitchingUnder, { "/auto_switching/min_hold i 1" } },
        { "the first target's link, off", [&] { app.click(switching.linkSwitch); }, autoSwitchingUnder,
          { "/auto_switching/1/enabled i 0" } },
        // Stream profiles, from their tile: a new profile, the quality, the profile made active.
        { "Stream Profiles",
          [&] {
              backToTheEntryPage(*page->streamProfilesTile);
              app.click(*page->streamProfilesTile);
              ASSERT_TRUE(pollWhilePumping([&] { return profiles.isShowing() && profiles.addProfileButton.isShowing(); }))
                  << app.screenshot("gestures-no-profiles").getFullPathName();
          },
          streams,
          {} },
        { "Add Profile", [&] { app.click(profiles.addProfileButton); }, streams,
          { "/show/stream/add s New Profile", "/show/stream/1/bit_rate s stream_medium" } },
        { "quality HIGH",
          [&] {
              ASSERT_TRUE(pollWhilePumping([&] { return profiles.profileItems.size() == 1; }))
                  << app.screenshot("gestures-no-new-profile").getFullPathName();
              app.click(profiles.streamSettingsButton);
              ASSERT_TRUE(pollWhilePumping([&] { return profiles.highButton.isShowing(); }))
                  << app.screenshot("gestures-no-quality").getFullPathName();
              app.click(profiles.highButton);
          },
          streams,
          { "/show/stream/1/bit_rate s stream_high" } },
        // The profile's row selected, and its fields typed: nothing goes until Save, which
        // sends each field that changed; the only profile is made the active one with it.
        { "the profile's row, selected",
          [&] {
              auto& row = *profiles.profileItems.front();
              app.click(row);
              ASSERT_TRUE(pollWhilePumping([&] { return profiles.selectedProfile.get() == 0 && profiles.nameEditor.isShowing(); }))
                  << app.screenshot("gestures-no-profile-fields").getFullPathName();
          },
          streams,
          {} },
        { "the profile's name, server and key typed, and Save",
          [&] {
              const auto typeInto = [&](juce::TextEditor& editor, const char* text) {
                  app.click(editor);
                  ASSERT_TRUE(pollWhilePumping([&] { return editor.hasKeyboardFocus(true); }))
                      << app.screenshot("gestures-no-profile-focus").getFullPathName();
                  app.x.run({ app.x.xdotool, "key", "ctrl+a" });
                  app.x.run({ app.x.xdotool, "type", "--delay", "30", text });
                  ASSERT_TRUE(pollWhilePumping([&] { return editor.getText() == text; }))
                      << editor.getText() << "; " << app.screenshot("gestures-profile-typed").getFullPathName();
              };
              typeInto(profiles.nameEditor, "Main");
              typeInto(profiles.serverEditor, "rtmp://127.0.0.1/live");
              typeInto(profiles.streamKeyEditor, "k3y");
              app.click(profiles.saveButton);
          },
          streams,
          { "/show/stream/1/name s Main", "/show/stream/1/server s rtmp://127.0.0.1/live", "/show/stream/1/stream_key s k3y",
            "/show/stream/1/enabled s true" } },
        // A second profile (in the quality chosen above); its square makes it the active one in
        // place of the first.
        { "Add Profile, a second", [&] { app.click(profiles.addProfileButton); }, streams,
          { "/show/stream/add s New Profile", "/show/stream/2/bit_rate s stream_high" } },
        { "the second profile's square",
          [&] {
              ASSERT_TRUE(pollWhilePumping([&] { return profiles.profileItems.size() == 2 && profiles.profileItems[1]->isShowing(); }))
                  << app.screenshot("gestures-no-second-profile").getFullPathName();
              app.click(profiles.profileItems[1]->toggle);
          },
          streams,
          { "/show/stream/1/enabled s false", "/show/stream/2/enabled s true" } },
        // Delete asks nothing; the active profile gone, the first is made active.
        { "the second profile's row and Delete",
          [&] {
              app.click(*profiles.profileItems[1]);
              ASSERT_TRUE(pollWhilePumping([&] { return profiles.selectedProfile.get() == 1 && app.reachable(profiles.deleteButton); }))
                  << app.screenshot("gestures-no-delete").getFullPathName();
              app.click(profiles.deleteButton);
              ASSERT_TRUE(pollWhilePumping([&] { return profiles.profileItems.size() == 1; }))
                  << app.screenshot("gestures-profile-not-deleted").getFullPathName();
          },
          streams,
          { "/show/stream/delete i 2", "/show/stream/1/enabled s true" } },
        // The scene builder, from its tile.
        { "Scene Builder",
          [&] {
              backToTheEntryPage(*page->sceneBuilderTile);
              auto& builder = *page->sceneBuilderWindow;
              app.click(*page->sceneBuilderTile);
              ASSERT_TRUE(pollWhilePumping([&] { return builder.isOnDesktop() && app.x.mapped(builder); }))
                  << "the scene builder window did not come; " << app.screenshot("gestures-no-scene-builder").getFullPathName();
              ASSERT_TRUE(pollWhilePumping([&] { return app.x.settled(builder); }));
              // It draws with OpenGL: the pointer keeps moving, so that no click waits unseen.
              moving.emplace(app.x);
              ASSERT_TRUE(pollWhilePumping([&] { return app.reachable(builder.content->transitions->plusButton); }))
                  << app.screenshot("gestures-no-transitions").getFullPathName();
          },
          sceneBuilder,
          {} },
        // The console loads a show of one scene of two layers: taking it in writes nothing back.
        { "the console's show, one scene of two layers",
          [&] {
              ASSERT_TRUE(console.send("/show", "s",
                                       { "<ZblShow name=\"Evening\"><Scenes><Scene name=\"Wide\" layout=\"1\"><VideoLayers>"
                                         "<Layer source=\"1\"/><Layer source=\"2\"/></VideoLayers></Scene></Scenes></ZblShow>" }));
              auto* info = presentCambrelInfo(page->session, page->target.get());
              ASSERT_NE(info, nullptr);
              ASSERT_TRUE(pollWhilePumping([&] { return info->scenes[0].name.get() == "Wide"; }))
                  << "the show did not arrive; " << app.screenshot("gestures-no-show").getFullPathName();
          },
          sceneBuilderAll,
          {} },
        // Scene A's pad: the console's button 1 goes down and up, and the column shows the scene.
        { "scene A's pad",
          [&] {
              auto& builder = *page->sceneBuilderWindow->content;
              clickInBuilderUntil(*builder.pads->scenePads[0], [&] { return heardInRow("/device/button ii 1 0"); }, "scene A's pad");
              ASSERT_TRUE(pollWhilePumping([&] { return builder.controlPanel->nameEditor.isShowing()
                                                        && builder.controlPanel->nameEditor.name.get() == "Wide"; }))
                  << app.screenshot("gestures-no-scene-a").getFullPathName();
          },
          sceneBuilderAll,
          { "/device/button ii 1 1", "/device/button ii 1 0" } },
        // A screen reader's press is the pad's press and release, once.
        { "scene A's pad pressed by a screen reader",
          [&] { screenReaderActs(*page->sceneBuilderWindow->content->pads->scenePads[0]); },
          sceneBuilderAll,
          { "/device/button ii 1 1", "/device/button ii 1 0" } },
        { "the scene's name, typed in the column",
          [&] {
              auto& name = page->sceneBuilderWindow->content->controlPanel->nameEditor;
              clickInBuilderUntil(name, [&] { return name.editing.get(); }, "the scene's name");
              app.x.run({ app.x.xdotool, "key", "ctrl+a" });
              app.x.run({ app.x.xdotool, "type", "--delay", "30", "Finale" });
              app.x.run({ app.x.xdotool, "key", "Return" });
          },
          sceneBuilderAll,
          { "/show/scene/1/name s Finale" } },
        // The transitions strip: the time in tenths of a second.
        { "the transition time's plus",
          [&] {
              auto& transitions = *page->sceneBuilderWindow->content->transitions;
              timeBefore = presentCambrelInfo(page->session, page->target.get())->transitionTime.get();
              ASSERT_TRUE(pollWhilePumping([&] { return transitions.plusButton.isEnabled(); }));
              clickInBuilderUntil(transitions.plusButton, [&] { return heardInRow("/show/transition_time"); },
                                  "the transition time's plus");
          },
          sceneBuilderAll,
          {},
          [&] { return Lines { "/show/transition_time s " + std::to_string(timeBefore + 100) }; } },
        { "the transition time's minus",
          [&] {
              auto& transitions = *page->sceneBuilderWindow->content->transitions;
              timeBefore = presentCambrelInfo(page->session, page->target.get())->transitionTime.get();
              ASSERT_TRUE(pollWhilePumping([&] { return transitions.minusButton.isEnabled(); }));
              clickInBuilderUntil(transitions.minusButton, [&] { return heardInRow("/show/transition_time"); },
                                  "the transition time's minus");
          },
          sceneBuilderAll,
          {},
          [&] { return Lines { "/show/transition_time s " + std::to_string(timeBefore - 100) }; } },
        // "SCENE AUDIO" opens one toggle per input on the mixer, telling the console nothing.
        { "SCENE AUDIO",
          [&] {
              auto& column = *page->sceneBuilderWindow->content->controlPanel;
              auto& audio = *column.sceneAudioPanel;
              clickInBuilderUntil(*column.toggles[5], [&] { return audio.isShowing() && ! audio.sourceToggles.empty(); },
                                  "SCENE AUDIO");
          },
          sceneBuilderAll,
          {} },
        // The input's toggle lies below the column's fold: the column is scrolled to it first.
        { "the scene's audio, Host off",
          [&] {
              auto& audio = *page->sceneBuilderWindow->content->controlPanel->sceneAudioPanel;
              ASSERT_GT(audio.sourceToggles.size(), 3u);
              auto& toggle = *audio.sourceToggles[3];
              scrollColumnTo(toggle);
              clickInBuilderUntil(toggle, [&] { return heardInRow("/audio_settings/scene_audio_mask"); }, "Host's toggle");
          },
          sceneBuilderAll,
          // A set bit is an input left out of the scene: Host is input 3.
          { "/audio_settings/scene_audio_mask iii 0 8 0" } },
        { "the scene's audio, Host on",
          [&] {
              auto& toggle = *page->sceneBuilderWindow->content->controlPanel->sceneAudioPanel->sourceToggles[3];
              scrollColumnTo(toggle);
              clickInBuilderUntil(toggle, [&] { return heardInRow("/audio_settings/scene_audio_mask"); }, "Host's toggle");
          },
          sceneBuilderAll,
          { "/audio_settings/scene_audio_mask iii 0 0 0" } },
        { "the scene's audio, Host off by a screen reader",
          [&] {
              screenReaderActs(*page->sceneBuilderWindow->content->controlPanel->sceneAudioPanel->sourceToggles[3],
                               juce::AccessibilityActionType::toggle);
          },
          sceneBuilderAll,
          { "/audio_settings/scene_audio_mask iii 0 8 0" } },
        { "the scene's audio, Host on by a screen reader",
          [&] { screenReaderActs(*page->sceneBuilderWindow->content->controlPanel->sceneAudioPanel->sourceToggles[3]); },
          sceneBuilderAll,
          { "/audio_settings/scene_audio_mask iii 0 0 0" } },
        // "MULTISOURCE" opens the scene's composition: its template, its layers and its borders.
        { "MULTISOURCE",
          [&] {
              auto& column = *page->sceneBuilderWindow->content->controlPanel;
              auto& composition = *column.compositionPanel;
              clickInBuilderUntil(*column.toggles[1], [&] { return composition.isShowing() && composition.selector->isShowing(); },
                                  "MULTISOURCE");
          },
          sceneBuilderAll,
          {} },
        // The template menu: one sub-menu per layout group, each layout an item of its own. The
        // other layout of the group than the scene's sends the scene's layout, counted from 1.
        { "the template menu, the other layout",
          [&] {
              auto& composition = *page->sceneBuilderWindow->content->controlPanel->compositionPanel;
              auto& layout = page->sceneBuilderWindow->content->workingScene.scene.layout;
              chosenLayout = layout.get() == 1 ? 0 : 1;
              scrollColumnTo(*composition.selector);
              chooseFromMenu(app, *composition.selector, { 0, (size_t) chosenLayout }, [&] { return layout.get() == chosenLayout; });
          },
          sceneBuilderAll,
          {},
          [&] { return Lines { "/show/scene/1/layout s " + std::to_string(chosenLayout + 1) }; } },
        { "APPLY BORDERS, on",
          [&] {
              auto& toggle = page->sceneBuilderWindow->content->controlPanel->compositionPanel->bordersPanel->applyToggle;
              scrollColumnTo(toggle);
              clickInBuilderUntil(toggle, [&] { return heardInRow("/show/scene/1/border_enable"); }, "APPLY BORDERS");
          },
          sceneBuilderAll,
          { "/show/scene/1/border_enable s true" } },
        // With borders on, their colour from the swatches the colour button opens, and their
        // size by the spinner: a drag of its caption sends only the size it was let go at, a
        // typed size is held to 1 to 100, and the size it already has sends nothing.
        { "the borders' colour, a green swatch",
          [&] {
              auto& borders = *page->sceneBuilderWindow->content->controlPanel->compositionPanel->bordersPanel;
              auto& swatch = *borders.picker.swatches[6];
              scrollColumnTo(borders.colourButton);
              ASSERT_TRUE(pollWhilePumping([&] { return borders.colourButton.isEnabled(); }));
              clickInBuilderUntil(borders.colourButton, [&] { return swatch.isShowing(); }, "the colour button");
              auto* box = swatch.findParentComponentOfClass<juce::CallOutBox>();
              ASSERT_NE(box, nullptr);
              ASSERT_TRUE(pollWhilePumping([&] { return app.x.mapped(*box) && app.x.settled(*box); }))
                  << app.screenshot("gestures-no-swatches").getFullPathName();
              app.click(swatch);
              ASSERT_TRUE(pollWhilePumping([&] { return borders.openBox == nullptr; }))
                  << "the swatches stayed; " << app.screenshot("gestures-swatches-stayed").getFullPathName();
          },
          sceneBuilderAll,
          { "/show/scene/1/border_colour s ff01cc63" } },
        { "the borders' size, its caption dragged to the right",
          [&] {
              auto& spinner = page->sceneBuilderWindow->content->controlPanel->compositionPanel->bordersPanel->sizeSpinner;
              scrollColumnTo(spinner);
              const auto from = spinner.caption.getScreenBounds().getCentre();
              dragWithMouse(app.x, from, from + juce::Point<int>(12, 0));
              ASSERT_TRUE(pollWhilePumping([&] { return ! spinner.dragging.get(); }));
          },
          sceneBuilderAll,
          {},
          [&] {
              const auto& scene = page->sceneBuilderWindow->content->controlPanel->compositionPanel->bordersPanel->scene;
              return Lines { "/show/scene/1/border_size s " + std::to_string(scene.borderSize.get()) };
          } },
        { "the borders' size, 40 typed",
          [&] {
              auto& spinner = page->sceneBuilderWindow->content->controlPanel->compositionPanel->bordersPanel->sizeSpinner;
              clickInBuilderUntil(spinner.valueLabel, [&] { return spinner.valueLabel.isBeingEdited(); }, "the size field");
              app.x.run({ app.x.xdotool, "key", "ctrl+a" });
              app.x.run({ app.x.xdotool, "type", "--delay", "30", "40" });
              app.x.run({ app.x.xdotool, "key", "Return" });
          },
          sceneBuilderAll,
          { "/show/scene/1/border_size s 40" } },
        { "the borders' size, 500 typed",
          [&] {
              auto& spinner = page->sceneBuilderWindow->content->controlPanel->compositionPanel->bordersPanel->sizeSpinner;
              clickInBuilderUntil(spinner.valueLabel, [&] { return spinner.valueLabel.isBeingEdited(); }, "the size field");
              app.x.run({ app.x.xdotool, "key", "ctrl+a" });
              app.x.run({ app.x.xdotool, "type", "--delay", "30", "500" });
              app.x.run({ app.x.xdotool, "key", "Return" });
          },
          sceneBuilderAll,
          { "/show/scene/1/border_size s 100" } },
        { "the borders' size, 100 typed again",
          [&] {
              auto& spinner = page->sceneBuilderWindow->content->controlPanel->compositionPanel->bordersPanel->sizeSpinner;
              clickInBuilderUntil(spinner.valueLabel, [&] { return spinner.valueLabel.isBeingEdited(); }, "the size field");
              app.x.run({ app.x.xdotool, "key", "ctrl+a" });
              app.x.run({ app.x.xdotool, "type", "--delay", "30", "100" });
              app.x.run({ app.x.xdotool, "key", "Return" });
              ASSERT_TRUE(pollWhilePumping([&] { return ! spinner.valueLabel.isBeingEdited(); }));
          },
          sceneBuilderAll,
          {} },
        { "APPLY BORDERS, off",
          [&] {
              auto& toggle = page->sceneBuilderWindow->content->controlPanel->compositionPanel->bordersPanel->applyToggle;
              scrollColumnTo(toggle);
              clickInBuilderUntil(toggle, [&] { return heardInRow("/show/scene/1/border_enable"); }, "APPLY BORDERS");
          },
          sceneBuilderAll,
          { "/show/scene/1/border_enable s false" } },
        // A layer's button opens its source menu: the INPUTS sub-menu, the third input. The
        // layer's source goes as its kind and then its text.
        { "the first layer's source, input 3",
          [&] {
              auto& composition = *page->sceneBuilderWindow->content->controlPanel->compositionPanel;
              ASSERT_FALSE(composition.layerButtons.empty());
              auto& button = *composition.layerButtons[0];
              const auto& layer = page->sceneBuilderWindow->content->workingScene.scene.layers[(size_t) button.layerIndex];
              scrollColumnTo(button);
              chooseFromMenu(app, button, { 0, 2 }, [&] { return layer.source.get().text == "3"; });
          },
          sceneBuilderAll,
          {},
          [&] {
              const auto layer = std::to_string(page->sceneBuilderWindow->content->controlPanel->compositionPanel->layerButtons[0]->layerIndex + 1);
              return Lines { "/show/scene/1/layer/" + layer + "/source s videoInput", "/show/scene/1/layer/" + layer + "/source_file s 3" };
          } },
        // CUSTOM, the template menu's last item, frees the layers: each gets its drag handle and,
        // while the pointer is over it, its delete.
        { "the template menu, CUSTOM",
          [&] {
              auto& composition = *page->sceneBuilderWindow->content->controlPanel->compositionPanel;
              auto& layout = page->sceneBuilderWindow->content->workingScene.scene.layout;
              scrollColumnTo(*composition.selector);
              chooseFromMenu(app, *composition.selector, 1, [&] { return layout.get() == -1; });
          },
          sceneBuilderAll,
          { "/show/scene/1/layout s 0" } },
        // The first layer dragged by its handle below the second: the console is asked to move
        // it to the second place (scene, layer and place counted from 1).
        { "the first layer, dragged below the second",
          [&] {
              auto& composition = *page->sceneBuilderWindow->content->controlPanel->compositionPanel;
              ASSERT_EQ(composition.layerButtons.size(), 2u);
              auto& first = *composition.layerButtons[0];
              auto& second = *composition.layerButtons[1];
              ASSERT_EQ(first.layerIndex, 0);
              scrollColumnTo(second);
              ASSERT_TRUE(pollWhilePumping([&] { return first.dragHandle.isShowing() && first.dragHandle.isEnabled(); }))
                  << "no drag handle; " << app.screenshot("gestures-no-handle").getFullPathName();
              const auto from = first.dragHandle.getScreenBounds().getCentre();
              const juce::Point<int> to(from.x, second.getScreenBounds().getBottom() - 2);
              dragWithMouse(app.x, from, to);
              ASSERT_TRUE(pollWhilePumping([&] { return heardInRow("/show/moveSceneLayer"); }, 5000))
                  << "no move; " << app.screenshot("gestures-no-layer-move").getFullPathName();
          },
          sceneBuilderAll,
          { "/show/moveSceneLayer iii 1 1 2" } },
        // The second layer's delete, once the editor takes structural edits again (500 ms on the
        // session's clock after the move): the console is asked to delete it, and the editor
        // keeps one button.
        { "the second layer's delete",
          [&] {
              auto& composition = *page->sceneBuilderWindow->content->controlPanel->compositionPanel;
              app.sessionClock.advance(CompositionPanel::structuralGuardMs);
              ASSERT_TRUE(pollWhilePumping([&] { return composition.allowChanges.get(); }));
              auto* second = composition.ButtonOfLayer(1);
              ASSERT_NE(second, nullptr);
              scrollColumnTo(*second);
              const auto over = second->getScreenBounds().getCentre();
              app.x.run({ app.x.xdotool, "mousemove", juce::String(over.x), juce::String(over.y) });
              ASSERT_TRUE(pollWhilePumping([&] { return second->deleteButton.isShowing() && second->deleteButton.isEnabled(); }))
                  << "no delete; " << app.screenshot("gestures-no-layer-delete").getFullPathName();
              clickInBuilderUntil(second->deleteButton, [&] { return heardInRow("/show/deleteSceneLayer"); }, "the delete");
              ASSERT_TRUE(pollWhilePumping([&] { return composition.layerButtons.size() == 1; }))
                  << "the layer stayed; " << app.screenshot("gestures-layer-stayed").getFullPathName();
          },
          sceneBuilderAll,
          { "/show/deleteSceneLayer ii 1 2" } },
        // "+" asks the console for a layer; the console names it, which writes nothing back.
        { "the layers' plus",
          [&] {
              auto& composition = *page->sceneBuilderWindow->content->controlPanel->compositionPanel;
              app.sessionClock.advance(CompositionPanel::structuralGuardMs);
              ASSERT_TRUE(pollWhilePumping([&] { return composition.addButton.isEnabled(); }))
                  << "the plus stayed off; " << app.screenshot("gestures-no-plus").getFullPathName();
              scrollColumnTo(composition.addButton);
              clickInBuilderUntil(composition.addButton, [&] { return heardInRow("/show/addSceneLayer"); }, "the plus");
          },
          sceneBuilderAll,
          { "/show/addSceneLayer is 1 " } },
        // An input's pad puts its editing in the column, with "KEY" under it: each control of
        // the keying editor writes the input's record, which goes to the console under
        // "/videoIn/1/" once. The console's update mode 3 adds the engine's typed fields and
        // BYPASS to the advanced view.
        { "input 1's pad",
          [&] {
              auto& builder = *page->sceneBuilderWindow->content;
              clickInBuilderUntil(*builder.pads->inputPads[0], [&] { return heardInRow("/device/button ii 8 0"); }, "input 1's pad");
              ASSERT_TRUE(pollWhilePumping([&] { return builder.controlPanel->ToggleOf(ToggleGroup::Key)->isShowing(); }))
                  << "no KEY; " << app.screenshot("gestures-no-key").getFullPathName();
          },
          keying,
          { "/device/button ii 8 1", "/device/button ii 8 0" } },
        { "KEY",
          [&] {
              auto& column = *page->sceneBuilderWindow->content->controlPanel;
              clickInBuilderUntil(*column.ToggleOf(ToggleGroup::Key), [&] { return column.keyingPanel->isShowing(); }, "KEY");
          },
          keying,
          {} },
        { "CHROMA, on", [&] { clickKeying(page->sceneBuilderWindow->content->controlPanel->keyingPanel->chromaToggle, "/videoIn/1/key_mode"); },
          keying, { "/videoIn/1/chroma_key_colour s ff00", "/videoIn/1/key_mode s chroma" } },
        // A colour button writes the colour and the mode again, on which the console keys anew.
        { "BLUE", [&] { clickKeying(page->sceneBuilderWindow->content->controlPanel->keyingPanel->colourSelector.blueButton, "/videoIn/1/key_mode"); },
          keying, { "/videoIn/1/chroma_key_colour s ff", "/videoIn/1/key_mode s chroma" } },
        { "GREEN", [&] { clickKeying(page->sceneBuilderWindow->content->controlPanel->keyingPanel->colourSelector.greenButton, "/videoIn/1/key_mode"); },
          keying, { "/videoIn/1/chroma_key_colour s ff00", "/videoIn/1/key_mode s chroma" } },
        // The background's menu: the INPUTS sub-menu, where the keyed input itself cannot be
        // chosen, the second input. The kind goes, then the text.
        { "the key background, input 2",
          [&] {
              auto& button = page->sceneBuilderWindow->content->controlPanel->keyingPanel->backgroundButton;
              const auto& input = presentCambrelInfo(page->session, page->target.get())->videoSources[0];
              scrollColumnTo(button, true);
              chooseFromMenu(app, button, { 0, 1 }, [&] {
                  return input.bkgSource.get() == MultiLayerSource::Type::videoInput && input.sourceFile.get() == "2";
              });
          },
          keying, { "/videoIn/1/bkg_source s videoInput", "/videoIn/1/source_file s 2" } },
        // TRANSPARENT, the menu's third item: nothing behind the key (its kind is the empty
        // text), kind and text written even when they stand so already.
        { "the key background, TRANSPARENT",
          [&] {
              auto& button = page->sceneBuilderWindow->content->controlPanel->keyingPanel->backgroundButton;
              const auto& input = presentCambrelInfo(page->session, page->target.get())->videoSources[0];
              scrollColumnTo(button, true);
              chooseFromMenu(app, button, 2, [&] { return input.bkgSource.get() == MultiLayerSource::Type::none; });
          },
          keying, { "/videoIn/1/bkg_source s ", "/videoIn/1/source_file s " } },
        { "the key background, TRANSPARENT again",
          [&] {
              auto& button = page->sceneBuilderWindow->content->controlPanel->keyingPanel->backgroundButton;
              scrollColumnTo(button, true);
              chooseFromMenu(app, button, 2, [&] { return heardInRow("/videoIn/1/source_file"); });
          },
          keying, { "/videoIn/1/bkg_source s ", "/videoIn/1/source_file s " } },
        { "RESET", [&] { clickKeying(page->sceneBuilderWindow->content->controlPanel->keyingPanel->resetButton, "/videoIn/1/key_mode s chroma"); },
          keying, { "/videoIn/1/key_mode s none", "/videoIn/1/key_mode s chroma" } },
        { "the keying's ADVANCED, on",
          [&] { clickKeying(page->sceneBuilderWindow->content->controlPanel->keyingPanel->advancedToggle, "/videoIn/1/key_advanced"); },
          keying, { "/videoIn/1/key_advanced s true" } },
        // A slider sends its value at each step of the drag: each one new, the last where it stands.
        { "SIMILARITY, dragged to the right",
          [&] {
              auto& parameter = *page->sceneBuilderWindow->content->controlPanel->keyingPanel->parameters[KeyingPanel::Similarity];
              // (The slider reaches past its row at both sides: the row is what comes into sight.)
              scrollColumnTo(parameter, true);
              const juce::Point<int> from(parameter.slider.getScreenX() + (int) parameter.slider.getPositionOfValue(parameter.slider.getValue()),
                                          parameter.slider.getScreenBounds().getCentreY());
              dragWithMouse(app.x, from, from + juce::Point<int>(60, 0));
          },
          keying,
          {},
          {},
          [&](const Lines& heard) {
              const auto& parameter = *page->sceneBuilderWindow->content->controlPanel->keyingPanel->parameters[KeyingPanel::Similarity];
              eachStepNew(heard, "/videoIn/1/eng_a s ", CambrelText::numberText(parameter.value.get()).toStdString());
          } },
        // The console in update mode 3 reports it; the fields and BYPASS show, and nothing is sent.
        { "the console's update mode 3",
          [&] {
              auto& keyingPanel = *page->sceneBuilderWindow->content->controlPanel->keyingPanel;
              ASSERT_TRUE(console.send("/device/updateMode", "i", { "3" }));
              ASSERT_TRUE(pollWhilePumping([&] { return keyingPanel.bypassToggle.isShowing(); }))
                  << "no typed fields; " << app.screenshot("gestures-no-keying-fields").getFullPathName();
          },
          keying,
          {} },
        // A similarity the console sent far below its range: the record keeps it, the slider,
        // its percentage and the A field show the range's start, and nothing goes back.
        { "the console's -1e30 for SIMILARITY",
          [&] {
              auto& keyingPanel = *page->sceneBuilderWindow->content->controlPanel->keyingPanel;
              auto& parameter = *keyingPanel.parameters[KeyingPanel::Similarity];
              const auto& input = presentCambrelInfo(page->session, page->target.get())->videoSources[0];
              ASSERT_TRUE(console.send("/videoIn/1/eng_a", "s", { "-1e30" }));
              ASSERT_TRUE(pollWhilePumping([&] { return input.engA.get() == -1e30f; })) << "the similarity did not come";
              EXPECT_EQ(parameter.valueLabel.getText(), "0");
              EXPECT_EQ(parameter.slider.getValue(), 0.25);
              EXPECT_EQ(keyingPanel.fields[KeyingPanel::A].editor.getText(), "0.250");
          },
          keying,
          {} },
        // Dragged from there, the slider writes from the range's start on, within the range.
        { "SIMILARITY, dragged to the right from -1e30",
          [&] {
              auto& parameter = *page->sceneBuilderWindow->content->controlPanel->keyingPanel->parameters[KeyingPanel::Similarity];
              scrollColumnTo(parameter, true);
              const juce::Point<int> from(parameter.slider.getScreenX() + (int) parameter.slider.getPositionOfValue(parameter.slider.getValue()),
                                          parameter.slider.getScreenBounds().getCentreY());
              dragWithMouse(app.x, from, from + juce::Point<int>(40, 0));
          },
          keying,
          {},
          {},
          [&](const Lines& heard) {
              const auto& parameter = *page->sceneBuilderWindow->content->controlPanel->keyingPanel->parameters[KeyingPanel::Similarity];
              eachStepNew(heard, "/videoIn/1/eng_a s ", CambrelText::numberText(parameter.value.get()).toStdString());
              for (const auto& line : heard)
              {
                  const double v = juce::String(line.substr(std::string("/videoIn/1/eng_a s ").size())).getDoubleValue();
                  EXPECT_TRUE(v >= 0.25 && v <= 5.0) << line;
              }
          } },
        // A typed field is stored with three decimals at most and held to its range.
        { "HUE, 1.5 typed", [&] { typeKeyingField(KeyingPanel::Hue, "1.5"); }, keying, { "/videoIn/1/eng_hue s 1.5" } },
        { "KEY GAIN, 75 typed", [&] { typeKeyingField(KeyingPanel::KeyGain, "75"); }, keying, { "/videoIn/1/eng_key_gain s 60" } },
        { "MASK W, 0.12345 typed", [&] { typeKeyingField(KeyingPanel::MaskW, "0.12345"); }, keying, { "/videoIn/1/eng_mask_w s 0.123" } },
        { "MASK W, 0.123 typed again", [&] { typeKeyingField(KeyingPanel::MaskW, "0.123"); }, keying, {} },
        // In the advanced view CHROMA is the engine's bypass the other way round.
        { "BYPASS, on", [&] { clickKeying(page->sceneBuilderWindow->content->controlPanel->keyingPanel->bypassToggle, "/videoIn/1/eng_key_bypass"); },
          keying, { "/videoIn/1/eng_key_bypass s true" } },
        { "CHROMA in the advanced view, on",
          [&] { clickKeying(page->sceneBuilderWindow->content->controlPanel->keyingPanel->chromaToggle, "/videoIn/1/eng_key_bypass"); },
          keying, { "/videoIn/1/eng_key_bypass s false" } },
        { "the keying's ADVANCED, off",
          [&] { clickKeying(page->sceneBuilderWindow->content->controlPanel->keyingPanel->advancedToggle, "/videoIn/1/key_advanced"); },
          keying, { "/videoIn/1/key_advanced s false" } },
        { "CHROMA, off", [&] { clickKeying(page->sceneBuilderWindow->content->controlPanel->keyingPanel->chromaToggle, "/videoIn/1/key_mode"); },
          keying, { "/videoIn/1/key_mode s none" } },
        // The input's name, typed in the column over its pad's.
        { "input 1's name, typed in the column",
          [&] {
              auto& name = page->sceneBuilderWindow->content->controlPanel->nameEditor;
              clickInBuilderUntil(name, [&] { return name.editing.get(); }, "the input's name");
              app.x.run({ app.x.xdotool, "key", "ctrl+a" });
              app.x.run({ app.x.xdotool, "type", "--delay", "30", "Camera" });
              app.x.run({ app.x.xdotool, "key", "Return" });
          },
          keying,
          { "/videoIn/1/name s Camera" } },
        // INPUT SOURCE: the input's connector from its list (its third item, HDMI 2), written as
        // its kind and its number.
        { "input 1's source, HDMI 2",
          [&] {
              auto& column = *page->sceneBuilderWindow->content->controlPanel;
              clickInBuilderUntil(*column.ToggleOf(ToggleGroup::InputSource),
                                  [&] { return column.inputSourcePanel != nullptr && column.inputSourcePanel->isShowing(); }, "INPUT SOURCE");
              auto& selector = column.inputSourcePanel->selector;
              const auto& input = presentCambrelInfo(page->session, page->target.get())->videoSources[0];
              scrollColumnTo(selector);
              chooseFromMenu(app, selector, 2, [&] { return input.sourceType.get() == CambrelInfo::VideoSourceType::hdmi2; });
          },
          keying,
          { "/videoIn/1/source s " + CambrelText::hdmiRoleText.toStdString(), "/videoIn/1/sub_source s 2" } },
        // The same connector chosen for input 2 is asked about first: REPLACE takes it from
        // input 1, which is left with none, and gives it to input 2.
        { "input 2's source, HDMI 2 too, and REPLACE",
          [&] {
              auto& builder = *page->sceneBuilderWindow->content;
              auto& column = *builder.controlPanel;
              clickInBuilderUntil(*builder.pads->inputPads[1], [&] { return heardInRow("/device/button ii 9 0"); }, "input 2's pad");
              clickInBuilderUntil(*column.ToggleOf(ToggleGroup::InputSource),
                                  [&] { return column.inputSourcePanel != nullptr && column.inputSourcePanel->isShowing(); },
                                  "INPUT SOURCE");
              auto& panel = *column.inputSourcePanel;
              scrollColumnTo(panel.selector);
              chooseFromMenu(app, panel.selector, 2, [&] { return panel.dialogues.isShowing(); });
              ASSERT_TRUE(pollWhilePumping([&] { return panel.dialogues.okButton.getButtonText() == "REPLACE"
                                                        && app.reachable(panel.dialogues.okButton); }))
                  << "no question; " << app.screenshot("gestures-no-replace").getFullPathName();
              clickInBuilderUntil(panel.dialogues.okButton, [&] { return heardInRow("/videoIn/2/sub_source"); }, "REPLACE");
          },
          keying,
          { "/device/button ii 9 1", "/device/button ii 9 0",
            "/videoIn/1/source s " + CambrelText::noneRoleText.toStdString(), "/videoIn/1/sub_source s 0",
            "/videoIn/2/source s " + CambrelText::hdmiRoleText.toStdString(), "/videoIn/2/sub_source s 2" } },
        // The transition menu: FADE, then the sub-menus DIP and WIPE (each item followed by a
        // separator). A choice writes the type, the sub-type and the inversion, each only where
        // it changes.
        { "the transition menu, DIP BLACK",
          [&] {
              auto& selector = page->sceneBuilderWindow->content->transitions->typeSelector;
              chooseFromMenu(app, selector, { 2, 0 }, [&] { return selector.type.get() == CambrelInfo::TransitionType::dip; });
          },
          sceneBuilder,
          { "/show/transition s dip", "/show/transition_data s dipBlack" } },
        { "the transition menu, the left-right wipe",
          [&] {
              auto& selector = page->sceneBuilderWindow->content->transitions->typeSelector;
              chooseFromMenu(app, selector, { 4, 0, 0 }, [&] { return selector.type.get() == CambrelInfo::TransitionType::wipe; });
          },
          sceneBuilder,
          { "/show/transition s wipe", "/show/transition_data s leftright" } },
        // DIRECTIONAL's second item is the same wipe inverted: only the inversion changes.
        { "the transition menu, the left-right wipe inverted",
          [&] {
              auto& selector = page->sceneBuilderWindow->content->transitions->typeSelector;
              chooseFromMenu(app, selector, { 4, 0, 2 }, [&] { return selector.invert.get(); });
          },
          sceneBuilderAll,
          { "/show/invert_wipe i 1" } },
        { "the transition menu, FADE",
          [&] {
              auto& selector = page->sceneBuilderWindow->content->transitions->typeSelector;
              chooseFromMenu(app, selector, 0, [&] { return selector.type.get() == CambrelInfo::TransitionType::fade; });
          },
          sceneBuilderAll,
          { "/show/transition s fade", "/show/transition_data s none", "/show/invert_wipe i 0" } },
        // The fade-to-black pad is the console's button 14; the console then shows its
        // fade-to-black page, and the column its switch for the console's button.
        { "the fade-to-black pad",
          [&] {
              auto& pad = *page->sceneBuilderWindow->content->pads->fadeToBlackPad;
              clickInBuilderUntil(pad, [&] { return heardInRow("/device/button ii 14 0"); }, "the fade-to-black pad");
          },
          sceneBuilderAll,
          { "/device/button ii 14 1", "/device/button ii 14 0" } },
        // The console's fade-to-black button works as it starts.
        { "FTB BUTTON, off",
          [&] {
              auto& panel = *page->sceneBuilderWindow->content->controlPanel->fadeToBlackPanel;
              ASSERT_TRUE(console.send("/menuSelected", "s", { "menuFadeToBlackMode" }));
              ASSERT_TRUE(pollWhilePumping([&] { return panel.isShowing() && panel.ftbToggle.isShowing(); }))
                  << app.screenshot("gestures-no-fade-to-black").getFullPathName();
              clickInBuilderUntil(panel.ftbToggle, [&] { return heardInRow("/show/FtbEnable"); }, "FTB BUTTON");
          },
          sceneBuilderAll,
          { "/show/FtbEnable i 0" } },
        { "FTB BUTTON, on",
          [&] {
              auto& panel = *page->sceneBuilderWindow->content->controlPanel->fadeToBlackPanel;
              clickInBuilderUntil(panel.ftbToggle, [&] { return heardInRow("/show/FtbEnable"); }, "FTB BUTTON");
              // The console leaves its fade-to-black page.
              ASSERT_TRUE(console.send("/menuSelected", "s", { "menuMain" }));
              ASSERT_TRUE(pollWhilePumping([&] { return ! panel.isShowing(); }))
                  << app.screenshot("gestures-fade-to-black-stayed").getFullPathName();
          },
          sceneBuilderAll,
          { "/show/FtbEnable i 1" } },
        // The scene builder's header: REC starts the console's recording (late: a recording
        // console locks much of what the rows above change).
        { "REC in the scene builder's header",
          [&] {
              auto& rec = page->sceneBuilderWindow->content->recStreamView->recordButton;
              // REC is offered while the console says it can record.
              ASSERT_TRUE(console.send("/show/recordEnabled", "i", { "1" }));
              ASSERT_TRUE(pollWhilePumping([&] { return rec.isEnabled(); })) << "REC stayed disabled";
              ASSERT_TRUE(pollWhilePumping([&] { return app.reachable(rec); }))
                  << app.screenshot("gestures-no-rec").getFullPathName();
              app.click(rec);
          },
          { "/show/record", "/show/live" },
          { "/show/record i 1" } },
        // LIVE, once the click guard after REC has run out on the session's clock (a second
        // click within it is taken for the first's double).
        { "LIVE in the scene builder's header, on",
          [&] {
              auto& live = page->sceneBuilderWindow->content->recStreamView->liveButton;
              ASSERT_TRUE(console.send("/show/liveEnabled", "i", { "1" }));
              ASSERT_TRUE(pollWhilePumping([&] { return live.isEnabled() && app.reachable(live); }))
                  << "LIVE stayed disabled; " << app.screenshot("gestures-no-live").getFullPathName();
              app.sessionClock.advance(RecStreamViewPanel::clickGuardMs);
              app.click(live);
          },
          { "/show/record", "/show/live" },
          { "/show/live i 1" } },
        { "LIVE in the scene builder's header, off",
          [&] {
              auto& live = page->sceneBuilderWindow->content->recStreamView->liveButton;
              ASSERT_TRUE(pollWhilePumping([&] { return live.getToggleState(); })) << "the console's echo did not turn LIVE on";
              app.sessionClock.advance(RecStreamViewPanel::clickGuardMs);
              app.click(live);
          },
          { "/show/record", "/show/live" },
          { "/show/live i 0" } },
    };

    if (! runGestureRows(app, console, rows, rowStart))
        return;

    moving.reset();
    if (page->sceneBuilderWindow->isOnDesktop())
        page->sceneBuilderWindow->closeButtonPressed();
    if (window.isOnDesktop())
        window.closeButtonPressed();
}

} // namespace cambrelGesturesOnScreenTest
