// The media library as a user meets it: the application under openbox finds a simulated console
// on the loopback, whose file side is sshd on 127.0.0.1 serving the show folder (a clip, a song,
// a picture and a text file). xdotool opens the scene builder from the console's tile; the
// library lists the three media files. Each is then dragged from its row (press, moves in steps,
// release) onto an editor as the user makes it current: the picture onto a layer of a scene and
// onto an input's key background, the clip onto an empty media clip, the picture onto an empty
// overlay. Each drop reaches the console as exactly the messages that assign the file; the song,
// which the key background refuses, reaches it as nothing.
#include "ui/videoconsole/CambrelTarget.h"
#include "ui/videoconsole/MediaLibraryPanel.h"
#include "ui/videoconsole/sceneeditor/CompositionPanel.h"
#include "ui/videoconsole/sceneeditor/ControlPanel.h"
#include "ui/videoconsole/sceneeditor/KeyingPanel.h"
#include "ui/videoconsole/sceneeditor/MediaPanel.h"
#include "ui/videoconsole/sceneeditor/OverlayPanel.h"
#include "ui/videoconsole/sceneeditor/PadsPanel.h"
#include "videoconsole/transfer/SftpSession.h"

#include "support/AppOnScreen.h"
#include "support/OwnDisplay.h"
#include "support/SshTestServer.h"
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

    LoopbackConsoleNetwork network;
    SimulatedVideoConsole console;
    console.setDeviceName("Studio Desk");
    console.setShow(show);
    network.answerAs("Studio Desk", "ZBL-0085", "1.2.0.900");
    AppOnScreen app;
    findVideoConsoleOnLoopback(app, network, console.port(), [&](TessivEngineOptions& o) {
        o.session.cambrelTransfer.settingsFolder = login;
        o.session.cambrelTransfer.port = server.port();
    });
    ASSERT_TRUE(app.start());
    auto* page = showConsolePage(app, "ZBL-0085");
    ASSERT_NE(page, nullptr);
    auto* info = presentCambrelInfo(page->session, page->target.get());
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(pollWhilePumping([&] {
        return info->scenes[0].layers[0].layerIndex.get() != -1 && info->videoSources[0].name.get() == "Host";
    })) << "the console's show did not arrive";
    // The console's file side logs in as the test's user; the console tells where its show is.
    page->session.GetCambrelSFTPClient(page->target.get()).accountName.set(SshTestServer::userName());
    ASSERT_TRUE(console.send("/show/mediaPath", "si", { folder.getFullPathName().toStdString(), "1" }));
    ASSERT_TRUE(pollWhilePumping([&] { return info->mediaPath.get() == folder.getFullPathName(); }));

    auto* window = openSceneBuilder(app, *page);
    ASSERT_NE(window, nullptr);
    const KeepsPointerMoving moving(app.x);
    auto& builder = *window->content;
    auto& library = *builder.mediaLibrary;
    auto& column = *builder.controlPanel;
    const auto clickInBuilder = [&app](juce::Component& c) { app.x.clickAt(c.getScreenBounds().getCentre()); };

    // The three media files, by name; the text file is not media.
    const auto names = [&library] {
        juce::StringArray n;
        for (const auto& r : library.GetRows())
            n.add(r.name);
        return n;
    };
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

    app.stop();
    server.stop();
    root.deleteRecursively();
}

} // namespace media_library_on_screen
