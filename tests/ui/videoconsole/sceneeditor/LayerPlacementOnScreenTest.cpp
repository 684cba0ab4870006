// Placing layers and keying as a user meets them: the application under openbox finds a simulated
// console on the loopback whose show holds a custom scene of two layers and two keyed inputs.
// xdotool opens the scene builder from the console's tile, presses the scene's pad and makes the
// second layer current; it drags that layer by its body until its left edge comes within the
// snap distance of the first layer's right edge, then drags its bottom-right corner until its
// bottom edge comes near the first layer's bottom: each gesture reaches the console as one
// transform, sent at the release and snapped onto the other layer. A width typed into the
// floating bar's W field is sent. On the third input, CHROMA is refused while two inputs are keyed.
#include "ui/videoconsole/CambrelDialogues.h"
#include "ui/videoconsole/CambrelTarget.h"
#include "ui/videoconsole/VideoPanel.h"
#include "ui/videoconsole/sceneeditor/CompositionDisplay.h"
#include "ui/videoconsole/sceneeditor/CompositionPanel.h"
#include "ui/videoconsole/sceneeditor/ControlPanel.h"
#include "ui/videoconsole/sceneeditor/KeyingPanel.h"
#include "ui/videoconsole/sceneeditor/PadsPanel.h"
#include "videoconsole/remote/TransformText.h"

#include "support/AppOnScreen.h"
#include "support/OwnDisplay.h"
#include "support/VideoConsoleOnScreen.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace layer_placement_on_screen {

using Rect = juce::Rectangle<int>;

// The second layer of scene A, as the console names it.
const std::string layerTransform = "/show/scene/1/layer/2/transform";

const char* const show =
    "<ZblShow name=\"Concert\">"
    "<VideoSources>"
    "<VideoSource name=\"Host\" standard=\"1080p60\" key_mode=\"chroma\" eng_key_bypass=\"false\"/>"
    "<VideoSource name=\"Guest\" standard=\"1080p60\" key_mode=\"chroma\" eng_key_bypass=\"false\"/>"
    "<VideoSource name=\"Wide\" standard=\"1080p60\" key_mode=\"none\"/>"
    "</VideoSources>"
    "<Scenes><Scene name=\"Talk\" layout=\"0\"><VideoLayers>"
    "<Layer source=\"videoInput\" source_file=\"1\" transform=\"0 0 1920 1080 | 0 0 1920 1080 | 200 200 400 300\"/>"
    "<Layer source=\"videoInput\" source_file=\"2\" transform=\"0 0 1920 1080 | 0 0 1920 1080 | 1000 600 400 300\"/>"
    "</VideoLayers></Scene></Scenes></ZblShow>";

// The texts of every message the console received at `address`, in order.
std::vector<std::string> heardAt(const SimulatedVideoConsole& console, const std::string& address)
{
    std::vector<std::string> texts;
    for (const auto& m : console.received())
        if (m.address == address && ! m.args.empty())
            texts.push_back(m.args[0]);
    return texts;
}

// The transforms the console received for the second layer after the first `skip`, up to the
// scene name `mark` written after them: the connection keeps the order, so whatever the
// application sent before the mark is there. Fails the test when the mark does not come.
std::vector<CambrelInfo::TransformInfo> transformsBefore(const SimulatedVideoConsole& console, std::size_t skip,
                                                         CambrelInfo::Scene& scene, const std::string& mark)
{
    scene.name.set(juce::String(mark));
    if (! pollWhilePumping([&] { return consoleHeard(console, "/show/scene/1/name", mark); }))
    {
        ADD_FAILURE() << "the console did not receive the mark " << mark;
        return {};
    }
    std::vector<CambrelInfo::TransformInfo> sent;
    bool marked = false;
    std::size_t seen = 0;
    for (const auto& m : console.received())
    {
        if (m.address == "/show/scene/1/name" && ! m.args.empty() && m.args[0] == mark)
            marked = true;
        if (marked || m.address != layerTransform || m.args.empty())
            continue;
        if (seen++ >= skip)
            sent.push_back(parseTransformText(juce::String(m.args[0])));
    }
    return sent;
}

// A press at `from`, the pointer moved to `to` in `steps` steps, and a release, each awaited
// where JUCE reports it: the press by `pressed`, every move by the pointer's place as JUCE last
// saw it (the X server's pointer), the release by `released`; before the release, with the
// button still down, until `held` holds (the moves come through in order, so the last one has
// then been handled). False, after a test failure, when any step does not come.
bool dragWithPointer(AppOnScreen& app, juce::Point<int> from, juce::Point<int> to, int steps,
                     const std::function<bool()>& pressed, const std::function<bool()>& held,
                     const std::function<bool()>& released)
{
    auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    const auto pointerAt = [&mouse](juce::Point<int> p) {
        return pollWhilePumping([&] { return mouse.getScreenPosition().roundToInt() == p; }, 5000);
    };
    app.x.run({ app.x.xdotool, "mousemove", juce::String(from.x), juce::String(from.y) });
    if (! pointerAt(from))
    {
        ADD_FAILURE() << "the pointer did not reach " << from.toString() << "; " << app.screenshot("no-pointer").getFullPathName();
        return false;
    }
    app.x.run({ app.x.xdotool, "mousedown", "1" });
    if (! pollWhilePumping(pressed))
    {
        app.x.run({ app.x.xdotool, "mouseup", "1" });
        ADD_FAILURE() << "the press at " << from.toString() << " started no gesture; "
                      << app.screenshot("no-press").getFullPathName();
        return false;
    }
    for (int k = 1; k <= steps; ++k)
    {
        const auto p = from + (to - from) * k / steps;
        app.x.run({ app.x.xdotool, "mousemove", juce::String(p.x), juce::String(p.y) });
        if (! pointerAt(p))
        {
            app.x.run({ app.x.xdotool, "mouseup", "1" });
            ADD_FAILURE() << "the pointer did not reach " << p.toString();
            return false;
        }
    }
    const bool heldThere = pollWhilePumping(held);
    if (! heldThere)
        ADD_FAILURE() << "the gesture is not where it should be before the release; "
                      << app.screenshot("not-held-there").getFullPathName();
    app.x.run({ app.x.xdotool, "mouseup", "1" });
    if (! heldThere)
        return false;
    if (! pollWhilePumping(released))
    {
        ADD_FAILURE() << "the release ended no gesture; " << app.screenshot("no-release").getFullPathName();
        return false;
    }
    return true;
}

TEST(LayerPlacementOnScreen, MovesAndScalesSnapAndReachTheConsoleOnceAWidthIsSentAndAThirdKeyIsRefused)
{
    if (! runOnOwnDisplay(true))
        return;
    LoopbackConsoleNetwork network;
    SimulatedVideoConsole console;
    console.setDeviceName("Studio Desk");
    console.setShow(show);
    network.answerAs("Studio Desk", "ZBL-0071", "1.2.0.900");
    AppOnScreen app;
    findVideoConsoleOnLoopback(app, network, console.port());
    ASSERT_TRUE(app.start());
    auto* page = showConsolePage(app, "ZBL-0071");
    ASSERT_NE(page, nullptr);
    auto* info = presentCambrelInfo(page->session, page->target.get());
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(pollWhilePumping([&] {
        return info->scenes[0].layout.get() == -1 && info->scenes[0].layers[1].transform.get().rect3 == Rect(1000, 600, 400, 300)
               && info->videoSources[1].keyMode.get() == CambrelInfo::KeyModeType::chroma;
    })) << "the console's show did not arrive: layout " << info->scenes[0].layout.get() << ", the second layer at "
        << info->scenes[0].layers[1].transform.get().rect3.toString() << ", the second input's key mode "
        << (int) info->videoSources[1].keyMode.get();
    auto* window = openSceneBuilder(app, *page);
    ASSERT_NE(window, nullptr);
    // The scene builder draws with OpenGL: the pointer keeps moving, so no input waits unseen.
    const KeepsPointerMoving moving(app.x);
    auto& builder = *window->content;
    const auto clickInBuilder = [&app](juce::Component& c) { app.x.clickAt(c.getScreenBounds().getCentre()); };
    auto& column = *builder.controlPanel;
    auto& display = *builder.preview->compositionDisplay;
    auto& editor = display.transformEditor;
    auto& layer = builder.workingScene.scene.layers[1];

    // Scene A, then its second layer made current with its button in the editing column.
    clickInBuilder(*builder.pads->scenePads[0]);
    auto& composition = *column.compositionPanel;
    ASSERT_TRUE(pollWhilePumping([&] {
        return display.isShowing() && composition.isShowing() && composition.layerButtons.size() == 2
               && composition.layerButtons[1]->isShowing();
    })) << app.screenshot("no-layers").getFullPathName();
    EXPECT_TRUE(pollWhilePumping([&] { return composition.layerButtons[1]->sourceName.get() == "Guest"; }))
        << "the second layer's button names " << composition.layerButtons[1]->sourceName.get();
    clickInBuilder(*composition.layerButtons[1]);
    ASSERT_TRUE(pollWhilePumping([&] {
        return builder.workingScene.currentLayer.get() == 1 && editor.shown.get() && editor.positioner->isShowing();
    })) << app.screenshot("no-current-layer").getFullPathName();
    ASSERT_EQ(editor.snapTargets.get(), (std::vector<Rect> { { 200, 200, 400, 300 } }));

    // The body: its centre carried from (1200, 750) to (812, 250) on the console's picture, so
    // that the left edge comes 12 pixels right of the first layer's right edge. The preview
    // shows the picture scaled down; the pointer moves in screen pixels.
    const auto onScreen = [&editor](juce::Point<float> p) { return editor.localPointToGlobal(p).roundToInt(); };
    const Rect moved { 600, 100, 400, 300 };
    const auto guideAlong = [&editor](float x) {
        const auto guides = editor.guides.get().path().getBounds();
        return ! guides.isEmpty() && guides.getX() <= x && guides.getRight() >= x;
    };
    const auto pressed = [&] { return editor.editing.get() && layer.transformHold.get(); };
    const auto released = [&] { return ! editor.editing.get(); };
    // While the button is down the layer already sits where it snaps, held, with the guide along
    // the shared edge and the safe area drawn over the picture.
    std::size_t before = heardAt(console, layerTransform).size();
    ASSERT_TRUE(dragWithPointer(
        app, onScreen({ 1200.0f, 750.0f }), onScreen({ 812.0f, 250.0f }), 12, pressed,
        [&] {
            return layer.transform.get().rect3 == moved && layer.transformHold.get() && display.centreGuidesShown.get()
                   && guideAlong(600.0f);
        },
        released))
        << "held at " << layer.transform.get().rect3.toString() << ", guides over "
        << editor.guides.get().path().getBounds().toString();
    EXPECT_EQ(layer.transform.get().rect3, moved) << "snapped beside the first layer";
    EXPECT_FALSE(layer.transformHold.get());
    auto sent = transformsBefore(console, before, info->scenes[0], "Mark1");
    ASSERT_EQ(sent.size(), 1u) << "one transform per gesture, sent at the release";
    EXPECT_EQ(sent[0].rect3, moved);
    EXPECT_EQ(sent[0].rect2, juce::Rectangle<float>(0.0f, 0.0f, 1920.0f, 1080.0f)) << "a move keeps the crop";

    // The bottom-right corner, pulled out along the diagonal: the handles sit unscaled in the
    // scene builder and move the corner one picture pixel per screen pixel, so (133, 100) takes
    // the bottom edge to 500, where it snaps onto the first layer's bottom edge.
    auto& corner = *editor.scalers[7];
    ASSERT_TRUE(pollWhilePumping([&] { return corner.isShowing(); }));
    const auto from = corner.getScreenBounds().getCentre();
    before = heardAt(console, layerTransform).size();
    ASSERT_TRUE(dragWithPointer(
        app, from, from + juce::Point<int>(133, 100), 10, pressed,
        [&] {
            return layer.transform.get().rect3.getBottom() == 500 && layer.transformHold.get()
                   && ! editor.guides.get().path().isEmpty();
        },
        released))
        << "held at " << layer.transform.get().rect3.toString();
    const auto scaled = layer.transform.get().rect3;
    EXPECT_EQ(scaled.getPosition(), moved.getPosition()) << "the opposite corner stays";
    EXPECT_EQ(scaled.getBottom(), 500) << "snapped onto the first layer's bottom edge";
    EXPECT_NEAR(scaled.getWidth(), 533, 1) << "the aspect is kept";
    sent = transformsBefore(console, before, info->scenes[0], "Mark2");
    ASSERT_EQ(sent.size(), 1u) << "one transform per gesture, sent at the release";
    EXPECT_EQ(sent[0].rect3, scaled);

    // A width typed into the floating bar: centred on the layer, cropped (the aspect is free).
    auto& width = editor.floatingEditor->whSpinner->wSpinner;
    ASSERT_TRUE(pollWhilePumping([&] { return width.valueLabel.isShowing(); }));
    clickInBuilder(width.valueLabel);
    ASSERT_TRUE(pollWhilePumping([&] { return width.valueLabel.isBeingEdited(); }))
        << app.screenshot("no-width-editor").getFullPathName();
    app.x.run({ app.x.xdotool, "key", "ctrl+a" });
    app.x.run({ app.x.xdotool, "type", "--delay", "30", "300" });
    app.x.run({ app.x.xdotool, "key", "Return" });
    const Rect typed { scaled.getX() + (scaled.getWidth() - 300) / 2, scaled.getY(), 300, scaled.getHeight() };
    EXPECT_TRUE(pollWhilePumping([&] {
        for (const auto& text : heardAt(console, layerTransform))
            if (parseTransformText(juce::String(text)).rect3 == typed)
                return true;
        return false;
    })) << "the console did not receive the width; the layer is at " << layer.transform.get().rect3.toString()
        << "; " << app.screenshot("no-width").getFullPathName();
    EXPECT_TRUE(pollWhilePumping([&] { return ! width.valueLabel.isBeingEdited() && width.valueLabel.getText() == "300"; }))
        << "the field shows " << width.valueLabel.getText();
    EXPECT_EQ(layer.transform.get().rect3, typed);

    // The third input: CHROMA asks nothing of the console while two inputs are keyed.
    clickInBuilder(*builder.pads->inputPads[2]);
    auto& keyToggle = *column.toggles[2];
    ASSERT_TRUE(pollWhilePumping([&] { return info->selection.get() == -63 && keyToggle.isShowing(); }))
        << app.screenshot("no-input-column").getFullPathName();
    clickInBuilder(keyToggle);
    auto& keying = *column.keyingPanel;
    ASSERT_TRUE(pollWhilePumping([&] { return keying.isShowing() && keying.chromaToggle.isShowing(); }))
        << app.screenshot("no-keying").getFullPathName();
    ASSERT_FALSE(keying.chromaToggle.on.get());
    const auto receivedBefore = console.received().size();
    clickInBuilder(keying.chromaToggle);
    auto& dialogues = *builder.dialogues;
    ASSERT_TRUE(pollWhilePumping([&] { return dialogues.isShowing() && dialogues.okButton.isShowing(); }))
        << app.screenshot("no-limit").getFullPathName();
    EXPECT_EQ(dialogues.messageEditor.getText(), "KEYING LIMIT REACHED.\nMAXIMUM OF 2 KEYED INPUTS");
    EXPECT_FALSE(keying.chromaToggle.on.get());
    clickInBuilder(dialogues.okButton);
    ASSERT_TRUE(pollWhilePumping([&] { return ! dialogues.isVisible(); }));
    EXPECT_FALSE(keying.chromaToggle.on.get());
    info->scenes[0].name.set("Mark3");
    ASSERT_TRUE(pollWhilePumping([&] { return consoleHeard(console, "/show/scene/1/name", "Mark3"); }));
    const auto received = console.received();
    for (auto k = receivedBefore; k < received.size(); ++k)
        EXPECT_EQ(received[k].address.rfind("/videoIn/3/", 0), std::string::npos) << received[k].text();
    EXPECT_EQ(info->videoSources[2].keyMode.get(), CambrelInfo::KeyModeType::none);
    window->closeButtonPressed();
}

} // namespace layer_placement_on_screen
