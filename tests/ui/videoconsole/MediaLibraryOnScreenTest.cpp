// The media library as a user meets it: the application under openbox finds a simulated console
// on the loopback, whose file side is sshd on 127.0.0.1 serving the show folder (a clip, a song,
// a picture and a text file). xdotool opens the scene builder from the console's tile; the
// library lists the console's default show folder while the console has reported no media path
// (as the simulated console never does on its own), then, once it does, the three media files. Each is then dragged from its row (press, moves in steps,
// release) onto an editor as the user makes it current: the picture onto a layer of a scene and
// onto an input's key background, the clip onto an empty media clip, the picture onto an empty
// overlay. Each drop reaches the console as exactly the messages that assign the file; the song,
// which the key background refuses, reaches it as nothing.
//
// The same start then walks the editors that take those files and the show page's transfers,
// each gesture's messages checked at the console for address, values and count: the overlay's
// transition (CUT, FADE, its time dragged and typed), ADJUST and the overlay dragged on the
// preview by its body and each corner, X, W and H typed in its floating bar, two crop strips
// dragged, the bar's mode button and the picture panned in the content mode, the column's DELETE
// (CANCEL, then DELETE) and a picture dropped onto a pad in overlay mode; the video clip's ONCE,
// LOOP, SWITCH TO and its targets (an input, a scene), its envelope's two handles; a second media
// clip's pad, the song dropped onto it and the audio clip's REPLAY, LOOP, PRESS, its name, the
// typed start, end and fades, each handle of its envelope on the preview and a spinner's caption
// dragged; a clip dropped onto a pad in media mode; REASSIGN to another pad; a layer's source
// from its picker's MEDIA sub-menu, a second layer's refused (one video clip per scene), and the
// first layer's crop strip, H and pan in the content mode on the preview; and in the
// show window its name by the page's pencil, Export (into a folder the page's chooser answers
// with), Import (Cancel, then Continue and a show folder), the default show (Cancel, Continue),
// the logo's Display on and off, its corner and Change (a picture uploaded, then another over
// it).
#include "ui/videoconsole/CambrelShowButton.h"
#include "ui/videoconsole/CambrelShowComponent.h"
#include "ui/videoconsole/CambrelShowWindow.h"
#include "ui/videoconsole/CambrelTarget.h"
#include "ui/videoconsole/VideoPanel.h"
#include "ui/videoconsole/MediaLibraryPanel.h"
#include "ui/videoconsole/sceneeditor/CompositionPanel.h"
#include "ui/videoconsole/sceneeditor/ControlPanel.h"
#include "ui/videoconsole/sceneeditor/KeyingPanel.h"
#include "ui/videoconsole/sceneeditor/MediaPanel.h"
#include "ui/videoconsole/sceneeditor/OverlayPanel.h"
#include "ui/videoconsole/sceneeditor/PadsPanel.h"
#include "videoconsole/remote/CambrelTextTables.h"
#include "videoconsole/remote/TransformText.h"
#include "videoconsole/show/ZblShow.h"
#include "videoconsole/transfer/SftpSession.h"

#include "support/Alerts.h"

#include "support/AppOnScreen.h"
#include "support/ChooserTyping.h"
#include "support/OwnDisplay.h"
#include "support/SshTestServer.h"
#include "support/VideoConsoleGestureRows.h"
#include "support/VideoConsoleOnScreen.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tessiv::test;

namespace media_library_on_screen {

using Message = SimulatedVideoConsole::Message;

const char* const show =
    "<ZblShow name=\"Evening\">"
    "<VideoSources>"
    "<VideoSource name=\"Host\" standard=\"1080p60\" key_mode=\"chroma\" eng_key_bypass=\"false\"/>"
    "<VideoSource name=\"Guest\" standard=\"1080p60\" key_mode=\"none\"/>"
    "</VideoSources>"
    "<Scenes><Scene name=\"Talk\" layout=\"0\"><VideoLayers>"
    "<Layer source=\"videoInput\" source_file=\"2\" transform=\"0 0 1920 1080 | 0 0 1920 1080 | 200 200 400 300\"/>"
    "</VideoLayers></Scene></Scenes></ZblShow>";

// "address arg arg ..." of a message.
std::string brief(const Message& m)
{
    std::string s = m.address;
    for (const auto& a : m.args)
        s += " " + a;
    return s;
}

// Writes the scene name `mark` through the application and waits until the console has it: the
// connection keeps the order, so whatever the application sent before has arrived. The number
// of messages up to and with the mark; zero, after a test failure, when the mark does not come.
std::size_t markSent(const SimulatedVideoConsole& console, CambrelInfo& info, const std::string& mark)
{
    info.scenes[0].name.set(juce::String(mark));
    if (! pollWhilePumping([&] { return consoleHeard(console, "/show/scene/1/name", mark); }))
    {
        ADD_FAILURE() << "the console did not receive the mark " << mark;
        return 0;
    }
    const auto all = console.received();
    for (std::size_t k = 0; k < all.size(); ++k)
        if (all[k].address == "/show/scene/1/name" && ! all[k].args.empty() && all[k].args[0] == mark)
            return k + 1;
    return 0;
}

// What the console received between two marks, meter subscriptions left out.
std::vector<std::string> sentBetween(const SimulatedVideoConsole& console, std::size_t from, std::size_t to)
{
    std::vector<std::string> sent;
    const auto all = console.received();
    for (std::size_t k = from; k + 1 < to && k < all.size(); ++k)
        if (all[k].address.rfind("/meters", 0) != 0)
            sent.push_back(brief(all[k]));
    return sent;
}

// Drags the library's row `name` onto `target` as a hand does: the pointer to the row, the
// button pressed, the pointer moved onto the target in steps, and released there. The drag is
// that of the container the library lies in, which is where a row starts it. Before the
// release `over` must hold while the drag is over the target (the target shows the file it
// would take, or for a refused file, does not). False, after a test failure, when a step does
// not come.
bool dragRow(AppOnScreen& app, MediaLibraryPanel& library, const juce::String& name, juce::Component& target,
             const std::function<bool()>& over)
{
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor(&library);
    if (container == nullptr)
    {
        ADD_FAILURE() << "the library lies in no drag-and-drop container";
        return false;
    }
    const auto& rows = library.GetRows();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.name == name; });
    if (row == rows.end())
    {
        ADD_FAILURE() << "the library lists no " << name;
        return false;
    }
    const auto area = library.list.getRowPosition((int) (row - rows.begin()), true);
    const auto from = library.list.localPointToGlobal(area.getCentre());
    const auto to = target.getScreenBounds().getCentre();
    auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    const auto pointerAt = [&mouse](juce::Point<int> p) {
        return pollWhilePumping([&] { return mouse.getScreenPosition().roundToInt() == p; }, 5000);
    };
    app.x.run({ app.x.xdotool, "mousemove", juce::String(from.x), juce::String(from.y) });
    if (! pointerAt(from))
    {
        ADD_FAILURE() << "the pointer did not reach the row of " << name;
        return false;
    }
    app.x.run({ app.x.xdotool, "mousedown", "1" });
    if (! pollWhilePumping([&] { return mouse.isDragging(); }, 5000))
    {
        app.x.run({ app.x.xdotool, "mouseup", "1" });
        ADD_FAILURE() << "the press on " << name << " was not seen";
        return false;
    }
    constexpr int steps = 12;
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
    const bool dragging = pollWhilePumping([&] { return container->isDragAndDropActive(); }, 5000);
    const bool there = dragging && pollWhilePumping(over, 5000);
    if (! there)
        ADD_FAILURE() << (dragging ? "the drag is not seen over its target" : "no drag started from the row of ")
                      << (dragging ? "" : name) << "; " << app.screenshot("not-over").getFullPathName();
    app.x.run({ app.x.xdotool, "mouseup", "1" });
    if (! pollWhilePumping([&] { return ! container->isDragAndDropActive(); }, 5000))
    {
        ADD_FAILURE() << "the drag did not end at the release";
        return false;
    }
    return there;
}

TEST(MediaLibraryOnScreen, ListsTheShowFolderAndEachDropSendsTheConsoleExactlyItsAssignment)
{
    if (! runOnOwnDisplay(true))
        return;
    const auto root = makeTempFolder("tessiv-media-on-screen");
    SshTestServer server(root.getChildFile("server"));
    ASSERT_TRUE(server.isPrepared());
    ASSERT_TRUE(server.start()) << server.log();
    const auto login = root.getChildFile("login");
    ASSERT_TRUE(server.copyClientKeyTo(login.getChildFile(SftpSession::loginKeyFileName)));
    const auto folder = root.getChildFile("show");
    ASSERT_TRUE(folder.createDirectory());
    for (const char* file : { "clip.mp4", "song.wav", "logo.png", "notes.txt" })
        ASSERT_TRUE(folder.getChildFile(file).replaceWithText(file));
    // The console's default show folder, which it uses until it reports a media path.
    const auto defaultFolder = root.getChildFile("default");
    ASSERT_TRUE(defaultFolder.createDirectory());
    ASSERT_TRUE(defaultFolder.getChildFile("Opening.png").replaceWithText("opening"));

    LoopbackConsoleNetwork network;
    SimulatedVideoConsole console;
    console.setDeviceName("Studio Desk");
    console.setShow(show);
    network.answerAs("Studio Desk", "ZBL-0085", "1.2.0.900");
    AppOnScreen app;
    findVideoConsoleOnLoopback(app, network, console.port(), [&](TessivEngineOptions& o) {
        o.session.cambrelTransfer.settingsFolder = login;
        o.session.cambrelTransfer.port = server.port();
        o.session.cambrelTransfer.defaultShowFolder = defaultFolder.getFullPathName() + "/";
    });
    ASSERT_TRUE(app.start());
    auto* page = showConsolePage(app, "ZBL-0085");
    ASSERT_NE(page, nullptr);
    auto* info = presentCambrelInfo(page->session, page->target.get());
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(pollWhilePumping([&] {
        return info->scenes[0].layers[0].layerIndex.get() != -1 && info->videoSources[0].name.get() == "Host";
    })) << "the console's show did not arrive";
    // The console's file side logs in as the test's user.
    page->session.GetCambrelSFTPClient(page->target.get()).accountName.set(SshTestServer::userName());

    auto* window = openSceneBuilder(app, *page);
    ASSERT_NE(window, nullptr);
    const KeepsPointerMoving moving(app.x);
    auto& builder = *window->content;
    auto& library = *builder.mediaLibrary;
    auto& column = *builder.controlPanel;
    const auto clickInBuilder = [&app](juce::Component& c) { app.x.clickAt(c.getScreenBounds().getCentre()); };
    const auto names = [&library] {
        juce::StringArray n;
        for (const auto& r : library.GetRows())
            n.add(r.name);
        return n;
    };

    // The console as shipped reports no media path: its default show folder is listed.
    EXPECT_EQ(info->mediaPath.get(), "");
    ASSERT_TRUE(pollWhilePumping([&] { return names() == juce::StringArray { "Opening.png" }; }))
        << names().joinIntoString(", ") << " [" << library.GetEmptyLine() << "]; "
        << app.screenshot("no-default-listing").getFullPathName();

    // The console tells where its show is: the three media files, by name; the text file is not media.
    ASSERT_TRUE(console.send("/show/mediaPath", "si", { folder.getFullPathName().toStdString(), "1" }));
    ASSERT_TRUE(pollWhilePumping([&] { return info->mediaPath.get() == folder.getFullPathName(); }));
    ASSERT_TRUE(pollWhilePumping([&] { return names() == juce::StringArray { "clip.mp4", "logo.png", "song.wav" }; }))
        << names().joinIntoString(", ") << " [" << library.GetEmptyLine() << "]; "
        << app.screenshot("no-listing").getFullPathName();
    ASSERT_TRUE(library.list.isShowing());

    // Each drop onto an editor the user makes current as the drop's first step: the target, and
    // the name it shows while the drag is over it.
    struct Target
    {
        juce::Component* component = nullptr;
        std::function<juce::String()> hovering;
    };
    const auto fail = [&app](const char* what) {
        ADD_FAILURE() << what << "; " << app.screenshot(what).getFullPathName();
        return Target {};
    };
    const auto layer = [&]() -> Target {
        // Scene A, whose one layer shows an input.
        clickInBuilder(*builder.pads->scenePads[0]);
        auto& composition = *column.compositionPanel;
        if (! pollWhilePumping([&] { return composition.isShowing() && composition.layerButtons.size() == 1; }))
            return fail("no-layer");
        auto* button = composition.layerButtons[0].get();
        return { button, [button] { return button->dropPath; } };
    };
    const auto keyBackground = [&]() -> Target {
        // The first input, its keying opened. (A click on its pad presses the console's button:
        // once it is selected, there is no need to.)
        if (info->selection.get() != -65)
            clickInBuilder(*builder.pads->inputPads[0]);
        auto& keyToggle = *column.toggles[2];
        if (! pollWhilePumping([&] { return info->selection.get() == -65 && keyToggle.isShowing(); }))
            return fail("no-input-column");
        if (! column.keyingPanel->backgroundButton.isShowing())
            clickInBuilder(keyToggle);
        auto* button = &column.keyingPanel->backgroundButton;
        if (! pollWhilePumping([&] { return button->isShowing(); }))
            return fail("no-keying");
        return { button, [button] { return button->dragText; } };
    };
    const auto mediaClip = [&]() -> Target {
        // The console's MEDIA button pressed, then the first media clip, which is empty.
        if (! console.send("/uiButtonMode", "i", { "4" }) || ! pollWhilePumping([&] { return builder.pads->mediaMode.get(); }))
            return fail("no-media-mode");
        clickInBuilder(*builder.pads->scenePads[0]);
        auto* target = &column.mediaPanel->dropTarget;
        if (! pollWhilePumping([&] { return target->isShowing(); }))
            return fail("no-media-target");
        return { target, [target] { return target->hovered; } };
    };
    const auto overlay = [&]() -> Target {
        // The console's OVERLAY button pressed, then the first overlay, which is empty.
        if (! console.send("/uiButtonMode", "i", { "5" }) || ! pollWhilePumping([&] { return builder.pads->overlayMode.get(); }))
            return fail("no-overlay-mode");
        clickInBuilder(*builder.pads->scenePads[0]);
        auto* target = &column.overlayPanel->dropTarget;
        if (! pollWhilePumping([&] { return target->isShowing(); }))
            return fail("no-overlay-target");
        return { target, [target] { return target->hoverPath; } };
    };
    struct Drop
    {
        const char* what;
        std::function<Target()> makeCurrent;
        juce::String file;
        bool taken;
        std::vector<std::string> sent;
    };
    const Drop drops[] {
        { "a picture onto a layer", layer, "logo.png", true,
          { "/show/scene/1/layer/1/source mediaFile", "/show/scene/1/layer/1/source_file logo.png" } },
        { "a song onto a key background", keyBackground, "song.wav", false, {} },
        { "a picture onto a key background", keyBackground, "logo.png", true,
          { "/videoIn/1/bkg_source mediaFile", "/videoIn/1/source_file logo.png" } },
        { "a clip onto a media clip", mediaClip, "clip.mp4", true, { "/show/MediaFiles/1 clip.mp4 clip" } },
        { "a picture onto an overlay", overlay, "logo.png", true, { "/show/OverlayFiles/1 logo.png logo" } },
    };
    int marks = 0;
    for (const auto& d : drops)
    {
        const auto target = d.makeCurrent();
        ASSERT_NE(target.component, nullptr) << d.what;
        const auto before = markSent(console, *info, "before-" + std::to_string(++marks));
        ASSERT_NE(before, 0u);
        const auto over = [&] {
            if (d.taken)
                return target.hovering() == d.file;
            const auto pointer = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
            return pointer == target.component->getScreenBounds().getCentre() && target.hovering().isEmpty();
        };
        ASSERT_TRUE(dragRow(app, library, d.file, *target.component, over)) << d.what;
        const auto after = markSent(console, *info, "after-" + std::to_string(marks));
        EXPECT_EQ(sentBetween(console, before, after), d.sent) << d.what;
        EXPECT_EQ(target.hovering(), "") << d.what;
    }

    // ---- The editors that take the files, and the show page's transfers -----------------------

    size_t rowStart = 0;
    const auto heardInRow = [&](const std::string& start) { return heardFrom(console, rowStart, start); };
    const auto clickInBuilderUntil = [&](juce::Component& c, const std::function<bool()>& came, const char* what) {
        tessiv::test::clickInBuilderUntil(app, c, came, what);
    };
    // `text` typed over what a spinner shows, then Return.
    const auto typeInto = [&](juce::Label& field, const char* text) {
        clickInBuilderUntil(field, [&] { return field.isBeingEdited(); }, "a spinner's field");
        app.x.run({ app.x.xdotool, "key", "ctrl+a" });
        app.x.run({ app.x.xdotool, "type", "--delay", "30", text });
        app.x.run({ app.x.xdotool, "key", "Return" });
        ASSERT_TRUE(pollWhilePumping([&] { return ! field.isBeingEdited(); }));
    };
    auto& overlayPanel = *column.overlayPanel;
    auto& overlayRecord = info->overlayScenes[0];
    auto& mediaPanel = *column.mediaPanel;
    // Everything a row may send, whatever it is meant to (the meters and status the application
    // asks for on its own left out).
    const std::vector<std::string> overlays { "/show/", "/videoIn/", "/audio_settings/", "/audioSource/", "/device/button" };
    const auto& media = overlays;
    const auto& shows = overlays;

    // The show page, its choosers answered with `chosen`, its shows folder on the console's side
    // the server's.
    auto& showPage = builder.showButton->window().page;
    juce::File chosen;
    const auto systemChooser = showPage.chooser;
    showPage.chooser = [&chosen](const juce::String&, const ChooserStart&, const juce::String&, bool,
                                 std::function<void(const juce::File&)> done) { done(chosen); };
    const auto consoleShows = root.getChildFile("shows");
    ASSERT_TRUE(consoleShows.createDirectory());
    showPage.exporter.showsFolder = consoleShows.getFullPathName();
    showPage.importer.showsFolder = consoleShows.getFullPathName();
    showPage.logoUploadDelayMs = 0;
    ZblShow evening;
    evening.attributes = { { "name", "Late Show" } };
    ASSERT_TRUE(evening.Save(consoleShows.getChildFile("Evening.zblx")).isEmpty());
    ASSERT_TRUE(folder.getChildFile("logos").createDirectory());
    // A show folder of the computer to import: its show file and a picture.
    const auto importFolder = root.getChildFile("import");
    ASSERT_TRUE(importFolder.createDirectory());
    ZblShow imported;
    imported.attributes = { { "name", "Imported" } };
    ASSERT_TRUE(imported.Save(importFolder.getChildFile("Imported.zblx")).isEmpty());
    const auto writePicture = [](const juce::File& file, juce::Colour colour) {
        juce::Image picture(juce::Image::RGB, 160, 90, true);
        juce::Graphics(picture).fillAll(colour);
        juce::FileOutputStream out(file);
        return out.openedOk() && juce::PNGImageFormat().writeImageToStream(picture, out);
    };
    ASSERT_TRUE(writePicture(importFolder.getChildFile("banner.png"), juce::Colours::orange));
    const auto exports = root.getChildFile("exports");
    ASSERT_TRUE(exports.createDirectory());
    const auto pictures = root.getChildFile("pictures");
    ASSERT_TRUE(pictures.createDirectory());
    ASSERT_TRUE(writePicture(pictures.getChildFile("corner.png"), juce::Colours::teal));
    // The console names its show file.
    ASSERT_TRUE(console.send("/show/showfile", "s", { "Evening" }));
    ASSERT_TRUE(pollWhilePumping([&] { return info->showFile.get() == "Evening.zblx"; }));
    const auto answer = [&](const char* key) {
        juce::AlertWindow* alert = nullptr;
        ASSERT_TRUE(pollWhilePumping([&] { return (alert = findAlert()) != nullptr && app.x.mapped(*alert); }))
            << "no question; " << app.screenshot("rows-no-question").getFullPathName();
        app.x.press(*alert, key);
        ASSERT_TRUE(pollWhilePumping([&] { return findAlert() == nullptr; }))
            << "the question stayed; " << app.screenshot("rows-question-stayed").getFullPathName();
    };
    // The page's progress cover gone, or at its end and closed by its button.
    const auto progressEnded = [&] {
        auto& cover = showPage.progressOverlay;
        ASSERT_TRUE(pollWhilePumping([&] { return ! cover.shown.get() || cover.finished.get(); }, 60000))
            << app.screenshot("rows-still-busy").getFullPathName();
        if (cover.shown.get())
        {
            EXPECT_EQ(cover.message.get(), "") << "the page says so";
            app.click(cover.closeButton);
            ASSERT_TRUE(pollWhilePumping([&] { return ! cover.shown.get(); }));
        }
    };

    // A media clip's four points as the console is sent them at a hold's release.
    const auto fourPoints = [&](int clip) {
        const auto& scene = info->mediaScenes[(size_t) clip];
        const auto at = "/show/MediaFiles/" + std::to_string(clip + 1) + "/";
        const auto point = [&](const char* leaf, float v) { return at + leaf + " s " + CambrelText::numberText(v).toStdString(); };
        return GestureLines { point("media_in_start", scene.media_in_start.get()), point("media_out_end", scene.media_out_end.get()),
                              point("media_in_end", scene.media_in_end.get()), point("media_out_start", scene.media_out_start.get()) };
    };
    // An item placed by a transform editor over the preview: the overlay, or a scene's layer.
    struct Placed
    {
        TransformEditor& editor;
        Property_Base<CambrelInfo::TransformInfo>& transform;
        Property_Base<bool>& hold;
        std::string address;
    };
    Placed placedOverlay { builder.preview->overlayDisplay->editor, overlayRecord.transform, overlayRecord.transformHold,
                           "/show/OverlayFiles/1/transform s " };
    auto& firstLayer = info->scenes[0].layers[0];
    Placed placedLayer { builder.preview->compositionDisplay->transformEditor, firstLayer.transform, firstLayer.transformHold,
                         "/show/scene/1/layer/1/transform s " };
    // Its transform as the console is sent it.
    const auto sentTransform = [](const Placed& placed) {
        return [&placed] { return GestureLines { placed.address + transformInfoToText(placed.transform.get()).toStdString() }; };
    };
    const auto overlayTransform = sentTransform(placedOverlay);
    // A corner of the editor dragged by `by`: the item is held from the press to the release,
    // which sends its transform once.
    const auto cornerDragged = [&](Placed& placed, size_t corner, juce::Point<int> by) {
        return [&, corner, by] {
            auto& handle = *placed.editor.scalers[corner];
            ASSERT_TRUE(pollWhilePumping([&] { return handle.isShowing(); })) << app.screenshot("rows-no-corner").getFullPathName();
            const auto before = placed.transform.get().rect3;
            const auto from = handle.getScreenBounds().getCentre();
            dragWithMouse(app.x, from, from + by);
            ASSERT_TRUE(pollWhilePumping([&] { return ! placed.hold.get(); }));
            EXPECT_NE(placed.transform.get().rect3, before) << "the corner did not move";
        };
    };
    // A crop strip of the editor (top, bottom, left, right) dragged by `by`: the item stays
    // where it is and shows less of its picture; held until the release.
    const auto stripDragged = [&](Placed& placed, size_t strip, juce::Point<int> by) {
        return [&, strip, by] {
            auto& cropper = placed.editor.positioner->getCroppers()[strip];
            ASSERT_TRUE(pollWhilePumping([&] { return app.reachable(cropper); })) << app.screenshot("rows-no-strip").getFullPathName();
            const auto before = placed.transform.get();
            const auto from = cropper.getScreenBounds().getCentre();
            dragWithMouse(app.x, from, from + by);
            ASSERT_TRUE(pollWhilePumping([&] { return ! placed.editor.editing.get() && ! placed.hold.get(); }));
            const auto after = placed.transform.get();
            EXPECT_NE(after.rect2, before.rect2) << "the crop stayed " << after.rect2.toString();
            // (Its far edge stays where it was.)
            if (strip == 2)
            {
                EXPECT_EQ(after.rect3.getRight(), before.rect3.getRight()) << after.rect3.toString();
            }
            if (strip == 1)
            {
                EXPECT_EQ(after.rect3.getY(), before.rect3.getY()) << after.rect3.toString();
            }
        };
    };
    // H typed with the bar's lock off crops about the middle: the picture stays in place.
    const auto heightTyped = [&](Placed& placed, const char* typed, int height) {
        return [&, typed, height] {
            auto& bar = *placed.editor.floatingEditor;
            ASSERT_TRUE(pollWhilePumping([&] { return bar.isShowing(); })) << app.screenshot("rows-no-floating-bar").getFullPathName();
            ASSERT_FALSE(bar.whSpinner->aspectLocked.get());
            const auto cropBefore = placed.transform.get().rect2;
            typeInto(bar.whSpinner->hSpinner.valueLabel, typed);
            ASSERT_TRUE(pollWhilePumping([&] { return placed.transform.get().rect3.getHeight() == height; }))
                << placed.transform.get().rect3.toString();
            EXPECT_LT(placed.transform.get().rect2.getHeight(), cropBefore.getHeight());
        };
    };
    // The bar's mode button, which tells the console nothing.
    const auto modeChosen = [&](Placed& placed, TransformEditModeType mode) {
        return [&, mode] {
            clickInBuilderUntil(placed.editor.floatingEditor->modeButton, [&] { return placed.editor.editMode.get() == mode; },
                                "the mode button");
        };
    };
    // In the content mode a drag on the body slides the picture within the cropped window and
    // holds nothing: one transform per pointer event, each new, the last the item's.
    const auto panned = [&](Placed& placed) {
        return [&] {
            const auto before = placed.transform.get();
            const auto from = placed.editor.positioner->getScreenBounds().getCentre();
            dragWithMouse(app.x, from, from + juce::Point<int>(16, 10));
            ASSERT_TRUE(pollWhilePumping([&] { return ! placed.hold.get(); }));
            const auto after = placed.transform.get();
            EXPECT_NE(after.rect2.getPosition(), before.rect2.getPosition()) << "the picture did not move";
            // (The window keeps its size, in whole pixels.)
            EXPECT_EQ(after.rect2.getWidth(), (float) juce::roundToInt(before.rect2.getWidth()));
            EXPECT_EQ(after.rect3, before.rect3) << "the item moved";
        };
    };
    const auto eachPanStep = [](const Placed& placed) {
        return [&placed](const GestureLines& heard) {
            eachStepNew(heard, placed.address, transformInfoToText(placed.transform.get()).toStdString());
        };
    };
    // A handle of a clip's envelope over the preview dragged `dx` pixels along the track: its
    // point moves that way, and the hold keeps every point back until the release.
    const auto handleDragged = [&](CambrelEnvelopeHandle& handle, int clip, int dx, const Property_Base<float>& point) {
        return [&, clip, dx] {
            ASSERT_TRUE(pollWhilePumping([&] { return handle.isShowing(); })) << app.screenshot("rows-no-envelope").getFullPathName();
            const auto before = point.get();
            const auto from = handle.getScreenBounds().getCentre();
            dragWithMouse(app.x, from, from + juce::Point<int>(dx, 0));
            ASSERT_TRUE(pollWhilePumping([&] { return ! info->mediaScenes[(size_t) clip].envelopeHold.get(); }));
            if (dx > 0)
                EXPECT_GT(point.get(), before);
            else
                EXPECT_LT(point.get(), before);
        };
    };
    // A video clip's start and end, which are all its release sends (it has no fades).
    const auto startAndEnd = [&](int clip) {
        auto points = fourPoints(clip);
        points.resize(2);
        return points;
    };
    const GestureRow rows[] = {
        // The first overlay holds the picture: its transition from the box, CUT then FADE.
        { "the overlay's transition, CUT",
          [&] {
              ASSERT_TRUE(pollWhilePumping([&] { return overlayPanel.adjustButton.isShowing(); }))
                  << app.screenshot("rows-no-overlay-file").getFullPathName();
              chooseFromMenu(app, overlayPanel.transitionBox, 1, [&] { return ! overlayRecord.transition.get(); });
          },
          overlays,
          { "/show/OverlayFiles/1/transition s cut" } },
        { "the overlay's transition, FADE",
          [&] { chooseFromMenu(app, overlayPanel.transitionBox, 0, [&] { return overlayRecord.transition.get(); }); },
          overlays,
          { "/show/OverlayFiles/1/transition s fade" } },
        // The time's caption dragged 16 pixels to the right: 0.1 s each 8 pixels, each step sent.
        { "the overlay's time, its caption dragged to the right",
          [&] {
              auto& spinner = overlayPanel.transitionSpinner;
              ASSERT_TRUE(pollWhilePumping([&] { return spinner.isEnabled() && app.reachable(spinner.caption); }));
              const auto from = spinner.caption.getScreenBounds().getCentre();
              dragWithMouse(app.x, from, from + juce::Point<int>(17, 0));
              ASSERT_TRUE(pollWhilePumping([&] { return ! spinner.dragging.get(); }));
          },
          overlays,
          {},
          {},
          [&](const GestureLines& heard) {
              eachStepNew(heard, "/show/OverlayFiles/1/transition_time s ", std::to_string(overlayRecord.transitionTime.get()));
          } },
        // Typed in seconds; over ten seconds is held to ten.
        { "the overlay's time, 1.5 typed", [&] { typeInto(overlayPanel.transitionSpinner.valueLabel, "1.5"); }, overlays,
          { "/show/OverlayFiles/1/transition_time s 1500" } },
        { "the overlay's time, 12 typed", [&] { typeInto(overlayPanel.transitionSpinner.valueLabel, "12"); }, overlays,
          { "/show/OverlayFiles/1/transition_time s 10000" } },
        // ADJUST puts the transform editor over the preview and tells the console nothing; the
        // console has placed the picture in a part of the frame.
        { "ADJUST, on",
          [&] {
              ASSERT_TRUE(console.send("/show/OverlayFiles/1/transform", "s",
                                       { "0 0 1920 1080 | 0 0 1920 1080 | 200 200 400 300" }));
              ASSERT_TRUE(pollWhilePumping([&] { return overlayRecord.transform.get().rect3 == juce::Rectangle<int>(200, 200, 400, 300); }));
              clickInBuilderUntil(overlayPanel.adjustButton, [&] { return builder.workingOverlay.adjust.get(); }, "ADJUST");
              auto& editor = builder.preview->overlayDisplay->editor;
              ASSERT_TRUE(pollWhilePumping([&] { return editor.shown.get() && editor.positioner->isShowing(); }))
                  << app.screenshot("rows-no-overlay-editor").getFullPathName();
          },
          overlays,
          {} },
        // Its body dragged: one transform, sent at the release.
        { "the overlay, dragged on the preview",
          [&] {
              auto& editor = builder.preview->overlayDisplay->editor;
              const auto onScreen = [&editor](juce::Point<float> p) { return editor.localPointToGlobal(p).roundToInt(); };
              dragWithMouse(app.x, onScreen({ 400.0f, 350.0f }), onScreen({ 700.0f, 550.0f }));
              ASSERT_TRUE(pollWhilePumping([&] { return ! editor.editing.get() && ! overlayRecord.transformHold.get(); }));
          },
          overlays,
          {},
          [&] { return GestureLines { "/show/OverlayFiles/1/transform s " + transformInfoToText(overlayRecord.transform.get()).toStdString() }; } },
        // Its bottom-right corner pulled outwards, along the diagonal: one transform at the
        // release.
        { "the overlay's bottom-right corner, dragged outwards",
          [&] {
              auto& corner = *builder.preview->overlayDisplay->editor.scalers[7];
              ASSERT_TRUE(pollWhilePumping([&] { return corner.isShowing(); }))
                  << app.screenshot("rows-no-corner").getFullPathName();
              const auto from = corner.getScreenBounds().getCentre();
              dragWithMouse(app.x, from, from + juce::Point<int>(40, 30));
              ASSERT_TRUE(pollWhilePumping([&] { return ! overlayRecord.transformHold.get(); }));
          },
          overlays,
          {},
          [&] { return GestureLines { "/show/OverlayFiles/1/transform s " + transformInfoToText(overlayRecord.transform.get()).toStdString() }; } },
        // The other three corners, each pulled inwards along its diagonal.
        { "the overlay's top-left corner, dragged inwards", cornerDragged(placedOverlay, 0, { 24, 18 }), overlays, {}, overlayTransform },
        { "the overlay's top-right corner, dragged inwards", cornerDragged(placedOverlay, 1, { -24, 18 }), overlays, {}, overlayTransform },
        { "the overlay's bottom-left corner, dragged outwards", cornerDragged(placedOverlay, 6, { -24, 18 }), overlays, {}, overlayTransform },
        // The floating bar's X and W, typed: a transform each.
        { "the overlay's X, 100 typed",
          [&] {
              auto& bar = *builder.preview->overlayDisplay->editor.floatingEditor;
              ASSERT_TRUE(pollWhilePumping([&] { return bar.isShowing(); })) << app.screenshot("rows-no-floating-bar").getFullPathName();
              typeInto(bar.xySpinner->xSpinner.valueLabel, "100");
              ASSERT_TRUE(pollWhilePumping([&] { return overlayRecord.transform.get().rect3.getX() == 100; }))
                  << overlayRecord.transform.get().rect3.toString();
          },
          overlays,
          {},
          [&] { return GestureLines { "/show/OverlayFiles/1/transform s " + transformInfoToText(overlayRecord.transform.get()).toStdString() }; } },
        { "the overlay's W, 300 typed",
          [&] {
              auto& bar = *builder.preview->overlayDisplay->editor.floatingEditor;
              typeInto(bar.whSpinner->wSpinner.valueLabel, "300");
              ASSERT_TRUE(pollWhilePumping([&] { return overlayRecord.transform.get().rect3.getWidth() == 300; }))
                  << overlayRecord.transform.get().rect3.toString();
          },
          overlays,
          {},
          [&] { return GestureLines { "/show/OverlayFiles/1/transform s " + transformInfoToText(overlayRecord.transform.get()).toStdString() }; } },
        // H typed with the bar's lock off crops about the middle, as W did: the picture stays
        // in place.
        { "the overlay's H, 200 typed", heightTyped(placedOverlay, "200", 200), overlays, {}, overlayTransform },
        // The crop strips, in the normal mode: one transform each, at the release.
        { "the overlay's left crop strip, dragged inwards", stripDragged(placedOverlay, 2, { 20, 0 }), overlays, {}, overlayTransform },
        { "the overlay's bottom crop strip, dragged upwards", stripDragged(placedOverlay, 1, { 0, -14 }), overlays, {}, overlayTransform },
        // The bar's mode button, then a drag on the body in the content mode, and back.
        { "the floating bar's mode button, the content mode", modeChosen(placedOverlay, TransformEditModeType::content), overlays, {} },
        { "the overlay's picture, panned in the content mode", panned(placedOverlay), overlays, {}, {}, eachPanStep(placedOverlay) },
        { "the floating bar's mode button, the normal mode", modeChosen(placedOverlay, TransformEditModeType::normal), overlays, {} },
        { "ADJUST, off",
          [&] { clickInBuilderUntil(overlayPanel.adjustButton, [&] { return ! builder.workingOverlay.adjust.get(); }, "ADJUST"); },
          overlays,
          {} },

        // The column's DELETE asks first: CANCEL keeps the overlay, DELETE clears its slot.
        { "the overlay's DELETE, CANCEL",
          [&] {
              clickInBuilderUntil(column.deleteButton, [&] { return builder.dialogues->cancelButton.isShowing(); }, "DELETE");
              clickInBuilderUntil(builder.dialogues->cancelButton, [&] { return ! builder.dialogues->isShowing(); }, "CANCEL");
          },
          overlays,
          {} },
        { "the overlay's DELETE, DELETE",
          [&] {
              clickInBuilderUntil(column.deleteButton, [&] { return builder.dialogues->okButton.isShowing(); }, "DELETE");
              clickInBuilderUntil(builder.dialogues->okButton, [&] { return heardInRow("/show/OverlayFiles/1"); }, "the question's DELETE");
              ASSERT_TRUE(pollWhilePumping([&] { return overlayPanel.dropTarget.isShowing(); }))
                  << "the overlay kept its picture; " << app.screenshot("rows-overlay-kept").getFullPathName();
              // "DELETED" covers the column for its time on the session's clock.
              ASSERT_TRUE(pollWhilePumping([&] { return column.deletedPanel.isShowing(); }));
              app.sessionClock.advance(ControlPanel::confirmationMs);
              ASSERT_TRUE(pollWhilePumping([&] { return ! column.deletedPanel.isShowing(); }))
                  << app.screenshot("rows-deleted-stayed").getFullPathName();
          },
          overlays,
          { "/show/OverlayFiles/1 ss  " } },
        // A pad in overlay mode takes a picture dropped onto it: the second overlay's.
        { "the picture dropped onto the second pad",
          [&] {
              auto& pad = *builder.pads->scenePads[1];
              ASSERT_TRUE(dragRow(app, library, "logo.png", pad, [&] { return pad.isShowing(); }));
          },
          overlays, { "/show/OverlayFiles/2 ss logo.png logo" } },
        // The first media clip holds the video clip: how it plays from its toggles.
        { "the console's MEDIA button and the first media clip",
          [&] {
              ASSERT_TRUE(console.send("/uiButtonMode", "i", { "4" }));
              ASSERT_TRUE(pollWhilePumping([&] { return builder.pads->mediaMode.get(); }));
              clickInBuilderUntil(*builder.pads->scenePads[0], [&] { return mediaPanel.videoPanel.isShowing(); }, "the first media clip");
          },
          media,
          {} },
        { "the video clip's LOOP", [&] { clickInBuilderUntil(mediaPanel.videoPanel.loopToggle, [&] { return heardInRow("/show/MediaFiles/1/next_scene_type"); }, "LOOP"); },
          media, { "/show/MediaFiles/1/next_scene_type s loop" } },
        { "the video clip's ONCE", [&] { clickInBuilderUntil(mediaPanel.videoPanel.onceToggle, [&] { return heardInRow("/show/MediaFiles/1/next_scene_type"); }, "ONCE"); },
          media, { "/show/MediaFiles/1/next_scene_type s none" } },
        // SWITCH TO goes to the first input until its button chooses another.
        { "the video clip's SWITCH TO",
          [&] {
              clickInBuilderUntil(mediaPanel.videoPanel.switchToToggle, [&] { return heardInRow("/show/MediaFiles/1/next_scene_type"); }, "SWITCH TO");
              ASSERT_TRUE(pollWhilePumping([&] { return mediaPanel.videoPanel.switchToButton.isShowing(); }))
                  << app.screenshot("rows-no-switch-to").getFullPathName();
          },
          media, { "/show/MediaFiles/1/next_scene_type s videoIn@0" } },
        { "the switch-to button, input 2",
          [&] {
              auto& scene = info->mediaScenes[0];
              chooseFromMenu(app, mediaPanel.videoPanel.switchToButton, { 0, 1 }, [&] { return scene.next_scene_type.get().number == 1; });
          },
          media, { "/show/MediaFiles/1/next_scene_type s videoIn@1" } },
        // Its SCENES sub-menu lists the show's scenes that have a layer: the first, the only one.
        { "the switch-to button, the first scene",
          [&] {
              auto& scene = info->mediaScenes[0];
              chooseFromMenu(app, mediaPanel.videoPanel.switchToButton, { 1, 0 }, [&] { return scene.next_scene_type.get().mode == 3; });
              EXPECT_EQ(scene.next_scene_type.get().number, 0);
          },
          media, { "/show/MediaFiles/1/next_scene_type s scene@0" } },
        // The video clip's envelope over the preview has a start and an end handle: each drag
        // holds the points back, and the release sends the two.
        { "the video clip's start handle, dragged to the right",
          handleDragged(builder.preview->mediaDisplay->videoDisplay.envelope.startHandle, 0, 40, info->mediaScenes[0].media_in_start),
          media,
          {},
          [&] { return startAndEnd(0); } },
        { "the video clip's end handle, dragged to the left",
          handleDragged(builder.preview->mediaDisplay->videoDisplay.envelope.endHandle, 0, -40, info->mediaScenes[0].media_out_end),
          media,
          {},
          [&] { return startAndEnd(0); } },
        // The song onto the second media clip, which is empty: an audio clip.
        // Its pad in media mode presses the console's button 2 and shows the clip's (empty)
        // editor.
        { "the second media clip's pad",
          [&] {
              clickInBuilderUntil(*builder.pads->scenePads[1], [&] { return mediaPanel.dropTarget.isShowing(); }, "the second media clip");
          },
          media, { "/device/button ii 2 1", "/device/button ii 2 0" } },
        { "the song dropped onto the second media clip",
          [&] {
              auto& target = mediaPanel.dropTarget;
              ASSERT_TRUE(dragRow(app, library, "song.wav", target, [&] { return target.hovered == "song.wav"; }));
              ASSERT_TRUE(pollWhilePumping([&] { return mediaPanel.audioPanel.isShowing(); }))
                  << app.screenshot("rows-no-audio-clip").getFullPathName();
          },
          media, { "/show/MediaFiles/2 ss song.wav song" } },
        // REPLAY is offered while a press toggles the clip, the press mode's first; PRESS then
        // steps through hold, one shot and back to toggle.
        { "the audio clip's REPLAY", [&] { clickInBuilderUntil(mediaPanel.audioPanel.replayToggle, [&] { return heardInRow("/show/MediaFiles/2/replay"); }, "REPLAY"); },
          media, { "/show/MediaFiles/2/replay s true" } },
        { "the audio clip's LOOP", [&] { clickInBuilderUntil(mediaPanel.audioPanel.loopToggle, [&] { return heardInRow("/show/MediaFiles/2/next_scene_type"); }, "LOOP"); },
          media, { "/show/MediaFiles/2/next_scene_type s loop" } },
        { "the audio clip's PRESS, hold", [&] { clickInBuilderUntil(mediaPanel.audioPanel.pressToggle, [&] { return heardInRow("/show/MediaFiles/2/press_mode"); }, "PRESS"); },
          media, { "/show/MediaFiles/2/press_mode s hold" } },
        { "the audio clip's PRESS, one shot", [&] { clickInBuilderUntil(mediaPanel.audioPanel.pressToggle, [&] { return heardInRow("/show/MediaFiles/2/press_mode"); }, "PRESS"); },
          media, { "/show/MediaFiles/2/press_mode s oneshot" } },
        { "the audio clip's PRESS, toggle", [&] { clickInBuilderUntil(mediaPanel.audioPanel.pressToggle, [&] { return heardInRow("/show/MediaFiles/2/press_mode"); }, "PRESS"); },
          media, { "/show/MediaFiles/2/press_mode s toggle" } },
        // The clip's name, typed in the column's header.
        { "the audio clip's name, typed",
          [&] {
              auto& name = column.nameEditor;
              clickInBuilderUntil(name, [&] { return name.editing.get(); }, "the clip's name");
              app.x.run({ app.x.xdotool, "key", "ctrl+a" });
              app.x.run({ app.x.xdotool, "type", "--delay", "30", "Jingle" });
              app.x.run({ app.x.xdotool, "key", "Return" });
          },
          media, { "/show/MediaFiles/2/name s Jingle" } },
        // The envelope's points typed in whole percent of the clip.
        // A start past the fade-in's end takes the end along (the fade keeps its length, none).
        { "the audio clip's start, 10 typed", [&] { typeInto(mediaPanel.audioPanel.startSpinner.valueLabel, "10"); }, media,
          { "/show/MediaFiles/2/media_in_start s 0.1", "/show/MediaFiles/2/media_in_end s 0.1" } },
        { "the audio clip's fade-in, 30 typed", [&] { typeInto(mediaPanel.audioPanel.fadeInSpinner.valueLabel, "30"); }, media,
          { "/show/MediaFiles/2/media_in_end s 0.3" } },
        { "the audio clip's fade-out, 60 typed", [&] { typeInto(mediaPanel.audioPanel.fadeOutSpinner.valueLabel, "60"); }, media,
          { "/show/MediaFiles/2/media_out_start s 0.6" } },
        // The end moved in moves the fade-out's start with it: the fade keeps its 0.4.
        { "the audio clip's end, 90 typed", [&] { typeInto(mediaPanel.audioPanel.endSpinner.valueLabel, "90"); }, media,
          { "/show/MediaFiles/2/media_out_end s 0.9", "/show/MediaFiles/2/media_out_start s 0.5" } },
        // The envelope over the preview: a handle dragged, or a spinner's caption, holds the
        // points back until the release, which sends the four once.
        { "the audio clip's fade-in handle, dragged to the right",
          [&] {
              auto& handle = builder.preview->mediaDisplay->audioDisplay.envelope.fadeInHandle;
              ASSERT_TRUE(pollWhilePumping([&] { return handle.isShowing(); })) << app.screenshot("rows-no-envelope").getFullPathName();
              const auto from = handle.getScreenBounds().getCentre();
              dragWithMouse(app.x, from, from + juce::Point<int>(40, 0));
              ASSERT_TRUE(pollWhilePumping([&] { return ! info->mediaScenes[1].envelopeHold.get(); }));
          },
          media,
          {},
          [&] { return fourPoints(1); } },
        // The other three: the start takes the fade-in's end along, the fade-out's start stays
        // within the clip, and the end takes the fade-out's start along.
        { "the audio clip's start handle, dragged to the right",
          handleDragged(builder.preview->mediaDisplay->audioDisplay.envelope.startHandle, 1, 20, info->mediaScenes[1].media_in_start),
          media,
          {},
          [&] { return fourPoints(1); } },
        { "the audio clip's fade-out handle, dragged to the left",
          handleDragged(builder.preview->mediaDisplay->audioDisplay.envelope.fadeOutHandle, 1, -30, info->mediaScenes[1].media_out_start),
          media,
          {},
          [&] { return fourPoints(1); } },
        { "the audio clip's end handle, dragged to the left",
          handleDragged(builder.preview->mediaDisplay->audioDisplay.envelope.endHandle, 1, -20, info->mediaScenes[1].media_out_end),
          media,
          {},
          [&] { return fourPoints(1); } },
        { "the audio clip's start, its caption dragged to the right",
          [&] {
              auto& spinner = mediaPanel.audioPanel.startSpinner;
              ASSERT_TRUE(pollWhilePumping([&] { return app.reachable(spinner.caption); }));
              const auto from = spinner.caption.getScreenBounds().getCentre();
              dragWithMouse(app.x, from, from + juce::Point<int>(5, 0));
              ASSERT_TRUE(pollWhilePumping([&] { return ! spinner.dragging.get() && ! info->mediaScenes[1].envelopeHold.get(); }));
          },
          media,
          {},
          [&] { return fourPoints(1); } },
        // A pad in media mode takes a clip dropped onto it.
        { "the clip dropped onto the third pad",
          [&] {
              auto& pad = *builder.pads->scenePads[2];
              ASSERT_TRUE(dragRow(app, library, "clip.mp4", pad, [&] { return pad.isShowing(); }));
          },
          media, { "/show/MediaFiles/3 ss clip.mp4 clip" } },

        // REASSIGN, then the fifth pad: the selected clip (the song) moves there. The console
        // reports the clips it moved, which writes nothing back.
        { "the audio clip's REASSIGN and the fifth pad",
          [&] {
              ASSERT_EQ(builder.workingMedia.index.get(), 1);
              clickInBuilderUntil(column.reassignButton, [&] { return builder.pads->reassignMode.get(); }, "REASSIGN");
              clickInBuilderUntil(*builder.pads->scenePads[4], [&] { return heardInRow("/show/moveMediaFile"); }, "the fifth pad");
              ASSERT_TRUE(pollWhilePumping([&] { return info->mediaScenes[4].file_path.get() == "song.wav"; }));
          },
          media, { "/show/moveMediaFile ii 2 5" } },
        // Back in the scenes' mode, the first layer's source from its picker's MEDIA sub-menu:
        // the video clip (the scene's only one).
        { "the first layer's source, the first media clip",
          [&] {
              ASSERT_TRUE(console.send("/uiButtonMode", "i", { "0" }));
              ASSERT_TRUE(pollWhilePumping([&] { return ! builder.pads->mediaMode.get(); }));
              auto& composition = *column.compositionPanel;
              clickInBuilderUntil(*builder.pads->scenePads[0], [&] { return composition.isShowing() && composition.layerButtons.size() == 1; },
                                  "scene A's pad");
              const auto& layer = info->scenes[0].layers[0];
              // The scene's layers are its own (no template): the picker opens from the layer's
              // edit action, which shows while the pointer is over the layer.
              auto& button = *composition.layerButtons[0];
              const auto over = button.getScreenBounds().getCentre();
              app.x.run({ app.x.xdotool, "mousemove", juce::String(over.x), juce::String(over.y) });
              ASSERT_TRUE(pollWhilePumping([&] { return button.editButton.isShowing(); }))
                  << app.screenshot("rows-no-edit").getFullPathName();
              chooseFromMenu(app, button.editButton, { 1, 0 }, [&] { return layer.source.get().type == MultiLayerSource::Type::mediaButton; });
          },
          { "/show/scene/", "/device/button" },
          // Scene A's pad is the console's button 1, down and up.
          { "/device/button ii 1 1", "/device/button ii 1 0", "/show/scene/1/layer/1/source s mediaButton",
            "/show/scene/1/layer/1/source_file s 1" } },
        // The console reports a second layer, which writes nothing back.
        { "a second layer, from the console",
          [&] {
              auto& composition = *column.compositionPanel;
              ASSERT_TRUE(console.send("/show/scene/1/layer/2/source", "s", { "videoInput" }));
              ASSERT_TRUE(console.send("/show/scene/1/layer/2/source_file", "s", { "2" }));
              ASSERT_TRUE(pollWhilePumping([&] { return composition.layerButtons.size() == 2; }))
                  << app.screenshot("rows-no-second-layer").getFullPathName();
          },
          { "/show/" },
          {} },
        // The scene shows the video clip already: the second layer may not show it too. The
        // notice says so, DISMISS closes it, and nothing reaches the console.
        { "the second layer's source, the video clip again, refused",
          [&] {
              auto& composition = *column.compositionPanel;
              auto* button = composition.ButtonOfLayer(1);
              ASSERT_NE(button, nullptr);
              const auto& layer = info->scenes[0].layers[1];
              ASSERT_EQ(layer.source.get().type, MultiLayerSource::Type::videoInput);
              const auto over = button->getScreenBounds().getCentre();
              app.x.run({ app.x.xdotool, "mousemove", juce::String(over.x), juce::String(over.y) });
              ASSERT_TRUE(pollWhilePumping([&] { return button->editButton.isShowing(); }))
                  << app.screenshot("rows-no-second-edit").getFullPathName();
              auto& notice = *builder.dialogues;
              chooseFromMenu(app, button->editButton, { 1, 0 }, [&] { return notice.okButton.isShowing(); });
              EXPECT_EQ(notice.messageEditor.getText(), "ONLY ONE VIDEO CLIP PER SCENE");
              EXPECT_EQ(notice.okButton.getButtonText(), "DISMISS");
              clickInBuilderUntil(notice.okButton, [&] { return ! notice.isShowing(); }, "DISMISS");
              EXPECT_EQ(layer.source.get().type, MultiLayerSource::Type::videoInput);
              EXPECT_EQ(layer.source.get().text, "2");
              EXPECT_EQ(composition.layerButtons.size(), 2u);
          },
          { "/show/" },
          {} },
        // The first layer's button makes it current: its transform editor lies over the preview,
        // which tells the console nothing. Its crop strips, H and the content mode's pan, as the
        // overlay's.
        { "the first layer's button, its transform editor",
          [&] {
              auto* button = column.compositionPanel->ButtonOfLayer(0);
              ASSERT_NE(button, nullptr);
              auto& editor = placedLayer.editor;
              clickInBuilderUntil(*button, [&] { return editor.shown.get() && editor.positioner->isShowing(); }, "the first layer");
          },
          { "/show/" },
          {} },
        { "the first layer's left crop strip, dragged inwards", stripDragged(placedLayer, 2, { 20, 0 }), { "/show/" }, {},
          sentTransform(placedLayer) },
        { "the first layer's H, 200 typed", heightTyped(placedLayer, "200", 200), { "/show/" }, {}, sentTransform(placedLayer) },
        { "the first layer's mode button, the content mode", modeChosen(placedLayer, TransformEditModeType::content), { "/show/" }, {} },
        { "the first layer's picture, panned in the content mode", panned(placedLayer), { "/show/" }, {}, {}, eachPanStep(placedLayer) },
        { "the first layer's mode button, the normal mode", modeChosen(placedLayer, TransformEditModeType::normal), { "/show/" }, {} },
        // The show window, from the scene builder's show button.
        { "the show window",
          [&] {
              auto& window = builder.showButton->window();
              app.click(builder.showButton->logo);
              ASSERT_TRUE(pollWhilePumping([&] { return window.isOnDesktop() && app.x.mapped(window) && app.x.settled(window); }))
                  << app.screenshot("rows-no-show-window").getFullPathName();
              ASSERT_TRUE(pollWhilePumping([&] { return showPage.exportButton.isEnabled(); }));
          },
          shows,
          {} },
        // The page's own pencil renames the show, as the show button's does.
        { "the show's name, by the page's pencil",
          [&] {
              auto& name = showPage.nameEditor;
              app.click(showPage.editNameButton);
              ASSERT_TRUE(pollWhilePumping([&] { return name.editing.get(); }))
                  << app.screenshot("rows-no-show-name").getFullPathName();
              app.x.run({ app.x.xdotool, "key", "ctrl+a" });
              app.x.run({ app.x.xdotool, "type", "--delay", "30", "Late Show" });
              app.x.run({ app.x.xdotool, "key", "Return" });
              ASSERT_TRUE(pollWhilePumping([&] { return ! name.editing.get(); }));
          },
          shows,
          { "/show/name s Late Show" } },
        // Export asks the console nothing: the show file, the media and the logo come over SFTP
        // into a new folder of the chosen one.
        { "Export, into the chosen folder",
          [&] {
              chosen = exports;
              app.click(showPage.exportButton);
              ASSERT_TRUE(pollWhilePumping([&] { return exports.getNumberOfChildFiles(juce::File::findDirectories) == 1; }));
              progressEnded();
              const auto made = exports.findChildFiles(juce::File::findDirectories, false)[0];
              EXPECT_TRUE(made.getFileName().startsWith("Late Show_")) << made.getFullPathName();
              juce::StringArray names;
              for (const auto& f : made.findChildFiles(juce::File::findFiles, true))
                  names.add(f.getRelativePathFrom(made));
              names.sort(false);
              // (The text file is no media: it stays on the console.)
              EXPECT_EQ(names, juce::StringArray({ "Late Show.zblx", "clip.mp4", "logo.png", "song.wav" }))
                  << names.joinIntoString(", ");
          },
          shows,
          {} },
        // A file's path typed into the system's chooser as the export's folder: the page says it
        // is no folder, and nothing is exported.
        { "Export, a file's path typed",
          [&] {
              const auto plain = exports.getChildFile("notes.txt");
              ASSERT_TRUE(plain.replaceWithText("not a folder"));
              const auto chooser = showPage.chooser;
              showPage.chooser = systemChooser;
              app.click(showPage.exportButton);
              ASSERT_TRUE(answerChooserByTyping(app.x, plain.getFullPathName()));
              showPage.chooser = chooser;
              auto& cover = showPage.progressOverlay;
              ASSERT_TRUE(pollWhilePumping([&] { return cover.shown.get() && cover.finished.get(); }))
                  << app.screenshot("rows-export-into-file").getFullPathName();
              EXPECT_EQ(cover.message.get(), plain.getFullPathName() + " is not a folder.");
              app.click(cover.closeButton);
              ASSERT_TRUE(pollWhilePumping([&] { return ! cover.shown.get(); }));
              EXPECT_EQ(exports.getNumberOfChildFiles(juce::File::findDirectories), 1) << "no new export";
              EXPECT_EQ(plain.loadFileAsString(), "not a folder");
              plain.deleteFile();
          },
          shows,
          {} },
        { "Import, Cancel at the warning",
          [&] {
              chosen = importFolder;
              app.click(showPage.importButton);
              answer("Escape");
          },
          shows,
          {} },
        // The show's files go over SFTP, then the console is asked to load it.
        { "Import, Continue and the show folder",
          [&] {
              app.click(showPage.importButton);
              answer("Return");
              ASSERT_TRUE(pollWhilePumping([&] { return heardInRow("/show/load"); }, 60000))
                  << app.screenshot("rows-no-import").getFullPathName();
              EXPECT_TRUE(consoleShows.getChildFile("Imported.zblx").existsAsFile());
              EXPECT_TRUE(folder.getChildFile("banner.png").existsAsFile());
              progressEnded();
          },
          shows,
          { "/show/load ss  Imported" } },
        { "Load QUOR Default Show, Cancel",
          [&] {
              app.click(showPage.defaultShowButton);
              answer("Escape");
          },
          shows,
          {} },
        { "Load QUOR Default Show, Continue",
          [&] {
              app.click(showPage.defaultShowButton);
              answer("Return");
          },
          shows,
          { "/show/loaddefault " } },
        { "the logo's Display, on", [&] { app.click(showPage.displayToggle); }, shows, { "/show/logoEnable i 1" } },
        { "the logo's corner, the third",
          [&] { chooseFromMenu(app, showPage.positionCombo, 2, [&] { return (int) info->logo.logoPosition.get() == 2; }); },
          shows,
          { "/show/logoPosition i 2" } },
        { "the logo's Display, off", [&] { app.click(showPage.displayToggle); }, shows, { "/show/logoEnable i 0" } },
        // Change: the chosen picture becomes the logo once it is uploaded (the console has none,
        // so there is none to clear).
        { "the logo's Change, a picture",
          [&] {
              chosen = pictures.getChildFile("corner.png");
              app.click(showPage.changeButton);
              ASSERT_TRUE(pollWhilePumping([&] { return info->logo.logoFile.get() == "corner.png"; }, 60000))
                  << app.screenshot("rows-no-logo").getFullPathName();
              EXPECT_TRUE(folder.getChildFile("logos/corner.png").existsAsFile());
          },
          shows,
          { "/show/logoFile s corner.png" } },
        // Over a logo the console has, the choice clears it first.
        { "the logo's Change, another picture",
          [&] {
              chosen = importFolder.getChildFile("banner.png");
              app.click(showPage.changeButton);
              ASSERT_TRUE(pollWhilePumping([&] { return info->logo.logoFile.get() == "banner.png"; }, 60000))
                  << app.screenshot("rows-no-second-logo").getFullPathName();
              EXPECT_TRUE(folder.getChildFile("logos/banner.png").existsAsFile());
          },
          shows,
          { "/show/logoFile s ", "/show/logoFile s banner.png" } },
    };
    runGestureRows(app, console, rows, rowStart);

    app.stop();
    server.stop();
    root.deleteRecursively();
}

} // namespace media_library_on_screen
