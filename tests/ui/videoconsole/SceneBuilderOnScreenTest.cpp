// The scene builder as a user meets it: the application on its platform fakes under openbox, a
// simulated console found on the loopback, its live picture served by GStreamer's RTSP server
// (its first pictures after the open budget), xdotool's clicks on the console's tile and on
// "Scene Builder", and the picture drawn by Mesa once it comes;
// then the show renamed and its window opened through the scene builder's own show button.
#include "app/LoopbackConsoleNetwork.h"
#include "ui/videoconsole/CambrelSceneBuilderWindow.h"
#include "ui/videoconsole/CambrelSettings.h"
#include "ui/videoconsole/CambrelShowWindow.h"
#include "ui/videoconsole/RTSPComponent.h"
#include "videoconsole/preview/CambrelPreviewAddress.h"
#include "videoconsole/remote/CambrelTextTables.h"

#include "support/AppOnScreen.h"
#include "support/VideoConsoleOnScreen.h"
#include "support/OwnDisplay.h"
#include "support/RtspTestServer.h"
#include "support/RunTool.h"
#include "support/SimulatedVideoConsole.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace tessiv::test;

namespace {

// ffmpeg's own RGB of the stream's centre: one picture, BT.709 from limited range.
juce::Colour ffmpegCentreColour(const RtspTestServer& peer, const juce::File& folder)
{
    const auto out = folder.getChildFile("centre.rgb");
    int exitCode = -1;
    runTool({ "/usr/bin/ffmpeg", "-v", "error", "-y", "-rtsp_transport", "tcp", "-i", peer.url(), "-frames:v", "1",
              "-vf", "scale=in_color_matrix=bt709:in_range=tv:out_range=pc,format=rgb24", "-f", "rawvideo",
              out.getFullPathName() },
            &exitCode, 120000);
    juce::MemoryBlock rgb;
    if (exitCode != 0 || ! out.loadFileAsData(rgb) || rgb.getSize() != 64u * 48u * 3u)
        return {};
    const auto* p = static_cast<const std::uint8_t*>(rgb.getData()) + (24 * 64 + 32) * 3;
    return juce::Colour(p[0], p[1], p[2]);
}

} // namespace

TEST(SceneBuilderOnScreen, TheConsolesPictureIsDrawnItsLockShowsLoadingAndItsShowButtonRenamesTheShow)
{
    if (! runOnOwnDisplay(true))
        return;
    const auto account = CambrelPreview::consoleAccount();
    // The console answers at once and sends its first pictures later.
    RtspTestServer peer(account.first, account.second, "color=c=0x3366cc:size=64x48:rate=30", 0,
                        RtspTestServer::Start::late);
    ASSERT_EQ(peer.problem(), "");
    LoopbackConsoleNetwork network;
    SimulatedVideoConsole console;
    console.setDeviceName("Studio Desk");
    network.answerAs("Studio Desk", "ZBL-0067", "1.2.0.900");
    AppOnScreen app;
    findVideoConsoleOnLoopback(app, network, console.port(),
                               [preview = peer.port()](TessivEngineOptions& o) { o.session.cambrelPreviewPort = preview; });
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent("ZBL-0067"));
    auto& content = app.content();
    ASSERT_TRUE(pollWhilePumping([&] { return ! content.syncingOverlay->isVisible(); }))
        << "the console did not connect; " << app.screenshot("not-connected").getFullPathName();
    auto* page = app.shownPage<CambrelSettings>();
    ASSERT_NE(page, nullptr) << app.screenshot("no-entry-page").getFullPathName();
    app.window().setTopLeftPosition(0, 60);
    ASSERT_TRUE(pollWhilePumping([&] { return app.x.settled(app.window()); }));

    auto& window = *page->sceneBuilderWindow;
    app.click(*page->sceneBuilderTile);
    ASSERT_TRUE(pollWhilePumping([&] { return window.isOnDesktop() && app.x.mapped(window); }))
        << "the scene builder window did not come; " << app.screenshot("no-window").getFullPathName();
    ASSERT_TRUE(pollWhilePumping([&] { return app.x.settled(window); }));
    // The scene builder draws with OpenGL: the pointer keeps moving, so no input waits unseen.
    std::optional<KeepsPointerMoving> moving;
    moving.emplace(app.x);
    auto& builder = *window.content;
    auto& live = *builder.preview->liveView;
    const auto centre = live.getScreenBounds().getCentre();
    const auto centreOnScreen = [&](const juce::String& name) {
        const auto image = juce::ImageFileFormat::loadFrom(app.screenshot(name));
        return image.isValid() ? image.getPixelAt(centre.x, centre.y) : juce::Colour();
    };

    // The console has answered; its pictures come after the open budget: the preview waits for
    // them, black.
    ASSERT_TRUE(pollWhilePumping([&] { return live.thread->decoding || ! live.thread->isThreadRunning(); }, 60000))
        << app.screenshot("no-answer").getFullPathName();
    ASSERT_TRUE(live.thread->decoding) << "the preview did not decode once the console answered; the peer says "
                                       << peer.lateStatus();
    app.sessionClock.advance(RTSPComponent::openBudgetMs + 1);
    const auto budgetOver = app.sessionClock.nowMs();
    ASSERT_TRUE(pollWhilePumping([&] { return live.thread->lastAskedMs >= budgetOver || ! live.thread->isThreadRunning(); }));
    ASSERT_TRUE(live.thread->isThreadRunning()) << "the preview gave the stream up before its pictures came";
    const int drawnBefore = live.renders;
    ASSERT_TRUE(pollWhilePumping([&] { return live.renders > drawnBefore + 2; })) << "the preview is not drawn";
    const auto waiting = centreOnScreen("waiting");
    EXPECT_LE(std::max({ waiting.getRed(), waiting.getGreen(), waiting.getBlue() }), 8)
        << "before its first picture the preview's centre shows " << waiting.toDisplayString(false).toStdString();
    EXPECT_EQ(live.thread->pictures, 0);
    ASSERT_TRUE(peer.startStream());

    ASSERT_TRUE(pollWhilePumping([&] { return live.thread->pictures > 3; }, 60000))
        << "no picture came (the peer says " << peer.lateStatus() << "); " << app.screenshot("no-picture").getFullPathName();
    ASSERT_TRUE(builder.preview->openGLSupported.get()) << "Mesa gave no shaders";

    // The picture reaches the screen: its centre is ffmpeg's conversion of the same stream.
    const auto folder = makeTempFolder("tessiv-scene-builder");
    const auto expected = ffmpegCentreColour(peer, folder);
    ASSERT_NE(expected, juce::Colour()) << "ffmpeg read no picture of the stream";
    juce::Colour seen;
    const bool drawn = pollWhilePumping(
        [&] {
            seen = centreOnScreen("picture");
            return std::abs(seen.getRed() - expected.getRed()) <= 6 && std::abs(seen.getGreen() - expected.getGreen()) <= 6
                   && std::abs(seen.getBlue() - expected.getBlue()) <= 6;
        },
        60000);
    EXPECT_TRUE(drawn) << "the preview's centre shows " << seen.toDisplayString(false).toStdString() << ", ffmpeg "
                       << expected.toDisplayString(false).toStdString() << "; "
                       << app.screenshot("wrong-picture").getFullPathName();

    // The console reports itself locked: "Loading", text only, over the whole scene builder.
    ASSERT_TRUE(console.send(CambrelText::targetLockedAddress.toStdString(), "i", { "1" }));
    ASSERT_TRUE(pollWhilePumping([&] { return builder.progress->isShowing(); }))
        << app.screenshot("no-loading").getFullPathName();
    EXPECT_EQ(builder.progress->message.get(), "Loading");
    EXPECT_EQ(builder.progress->getBounds(), builder.getLocalBounds());
    ASSERT_TRUE(console.send(CambrelText::targetLockedAddress.toStdString(), "i", { "0" }));
    EXPECT_TRUE(pollWhilePumping([&] { return ! builder.progress->isVisible(); }));

    // The scene builder's own show button: its pencil renames the show on the console, and a
    // click on it opens the show window, under which the dimmer covers the whole scene builder.
    auto& showButton = *builder.showButton;
    ASSERT_TRUE(console.send("/show/mediaPath", "si", { "/media/sd", "1" }));
    ASSERT_TRUE(pollWhilePumping([&] { return showButton.editable.get(); }))
        << app.screenshot("show-not-editable").getFullPathName();
    app.click(showButton.editIcon);
    ASSERT_TRUE(pollWhilePumping([&] { return showButton.nameEditor.editing.get(); }))
        << app.screenshot("no-show-editing").getFullPathName();
    app.x.run({ app.x.xdotool, "type", "--delay", "30", "LateShow" });
    app.x.run({ app.x.xdotool, "key", "Return" });
    const auto renamed = [&] {
        for (const auto& m : console.received())
            if (m.address == "/show/name" && ! m.args.empty() && m.args[0] == "LateShow")
                return true;
        return false;
    };
    ASSERT_TRUE(pollWhilePumping(renamed)) << "the console did not receive the name; "
                                           << app.screenshot("show-not-renamed").getFullPathName();

    // There is one show window, whichever button opens it: the scene builder's button opens the
    // entry page's, and with it open the entry page's button is out of use.
    auto& showWindow = *page->showButton->showWindow;
    app.click(showButton.logo);
    ASSERT_TRUE(pollWhilePumping([&] { return showWindow.isOnDesktop() && app.x.mapped(showWindow); }))
        << "the show window did not come (open " << page->showWindowOpen.get() << ", on the desktop "
        << showWindow.isOnDesktop() << ", the scene builder's button opened "
        << (&showButton.window() == &showWindow ? "it" : "a window of its own") << "); "
        << app.screenshot("no-show-window").getFullPathName();
    EXPECT_TRUE(page->showWindowOpen.get());
    EXPECT_FALSE(page->showButton->isEnabled());
    ASSERT_TRUE(pollWhilePumping([&] { return builder.dimmer->isShowing(); }))
        << app.screenshot("no-dimmer").getFullPathName();
    EXPECT_EQ(builder.dimmer->getBounds(), builder.getLocalBounds());
    ASSERT_TRUE(pollWhilePumping([&] { return app.x.settled(showWindow); }));

    // The show window's export chooser, opened by a real click and closed by Escape, round after
    // round, with the pointer still: each time the screen where the chooser lay shows again what
    // it showed before, over the scene builder whose render thread reads X events as it swaps.
    // (The picture is one colour, so the scene builder's part of the screen holds still.)
    moving.reset();
    auto& exportButton = showWindow.page.exportButton;
    ASSERT_TRUE(pollWhilePumping([&] { return exportButton.isEnabled() && app.reachable(exportButton); }))
        << app.screenshot("no-export-button").getFullPathName();
    const auto screenArea = app.x.screen().getBounds();
    for (int round = 0; round < 6; ++round)
    {
        SCOPED_TRACE(testing::Message() << "chooser round " << round);
        const auto at = app.screenCentreOf(exportButton);
        app.x.run({ app.x.xdotool, "mousemove", juce::String(at.x), juce::String(at.y) });
        pumpMessages(300);
        const auto before = app.x.screen();
        ASSERT_TRUE(before.isValid());
        app.x.run({ app.x.xdotool, "click", "1" });
        juce::Component::SafePointer<juce::Component> box;
        ASSERT_TRUE(pollWhilePumping([&] {
            box = dynamic_cast<juce::FileChooserDialogBox*>(juce::Component::getCurrentlyModalComponent());
            return box != nullptr && app.x.mapped(*box) && app.x.settled(*box);
        })) << "no chooser; " << app.screenshot("no-chooser").getFullPathName();
        const auto covered = app.x.geometry(*box).getIntersection(screenArea);
        ASSERT_FALSE(covered.isEmpty());
        // Drawn before it goes, or its going proves nothing (a window just mapped shows what lay
        // under it until it paints).
        ASSERT_TRUE(pollWhilePumping([&] {
            return differingPixels(app.x.screen(), before, covered) * 10 > covered.getWidth() * covered.getHeight();
        })) << "the chooser never showed on the screen";
        app.x.run({ app.x.xdotool, "key", "--clearmodifiers", "Escape" });
        ASSERT_TRUE(pollWhilePumping([&] { return box == nullptr; })) << "Escape left the chooser";
        int left = 0;
        EXPECT_TRUE(pollWhilePumping(
            [&] {
                left = differingPixels(app.x.screen(), before, covered);
                return left * 100 < covered.getWidth() * covered.getHeight();
            },
            5000))
            << left << " pixels of " << covered.toString() << " still differ from what the screen showed there before; "
            << app.screenshot("chooser-picture-left").getFullPathName();
    }
    moving.emplace(app.x);
    app.click(*showWindow.getCloseButton());
    ASSERT_TRUE(pollWhilePumping([&] { return ! showWindow.isOnDesktop(); }))
        << app.screenshot("show-window-not-closed").getFullPathName();
    EXPECT_FALSE(page->showWindowOpen.get());
    EXPECT_TRUE(pollWhilePumping([&] { return ! builder.dimmer->isVisible(); }));

    // Closing the window stops the picture.
    window.closeButtonPressed();
    EXPECT_TRUE(pollWhilePumping([&] { return ! live.thread->isThreadRunning(); }));
    folder.deleteRecursively();
}
