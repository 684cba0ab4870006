// The video console's show transfers in the gallery: the show window's cover while an export is
// under way, against sshd on 127.0.0.1 holding the console's folders. The console's file side is
// held still while the picture is kept, so that the export is caught mid-way; a family of its
// own, as starting sshd is no cost the other video console views should carry.
#include "ui/videoconsole/CambrelSettings.h"
#include "ui/videoconsole/CambrelShowButton.h"
#include "ui/videoconsole/CambrelShowWindow.h"

#include "videoconsole/show/ZblShow.h"
#include "videoconsole/transfer/SftpSession.h"

#include "GalleryKnownFaults.h"
#include "GalleryWalk.h"

#include "support/AppOnScreen.h"
#include "support/ChooserTyping.h"
#include "support/OwnDisplay.h"
#include "support/SimulatedVideoConsole.h"
#include "support/SshTestServer.h"
#include "support/Tools.h"
#include "support/VideoConsoleOnScreen.h"

#include <gtest/gtest.h>

using namespace tessiv::test;
using namespace tessiv::test::gallery;

TEST(VideoConsoleTransfersGallery, EveryView)
{
    if (! runOnOwnDisplay(true))
        return;
    const auto root = makeTempFolder("gallery-video-console-transfers");
    struct Gone
    {
        juce::File folder;
        ~Gone() { folder.deleteRecursively(); }
    } rootGone { root };
    SshTestServer server(root.getChildFile("server"));
    ASSERT_TRUE(server.isPrepared());
    ASSERT_TRUE(server.start()) << server.log();
    const auto login = root.getChildFile("login");
    ASSERT_TRUE(server.copyClientKeyTo(login.getChildFile(SftpSession::loginKeyFileName)));
    // The console's folders: the show's media and its show files, and where the export is made.
    const auto media = root.getChildFile("console/show");
    const auto shows = root.getChildFile("console/shows");
    const auto chosen = root.getChildFile("chosen");
    for (const auto& f : { media, shows, chosen })
        ASSERT_TRUE(f.createDirectory());
    // One picture of the show's.
    {
        juce::Image still(juce::Image::RGB, 16, 9, true);
        juce::FileOutputStream out(media.getChildFile("still.png"));
        juce::PNGImageFormat png;
        ASSERT_TRUE(out.openedOk() && png.writeImageToStream(still, out));
    }
    ZblShow evening;
    evening.attributes = { { "name", "Evening" } };
    ASSERT_TRUE(evening.Save(shows.getChildFile("Evening.zblx")).isEmpty());

    LoopbackConsoleNetwork network;
    SimulatedVideoConsole console;
    console.setDeviceName("Studio Desk");
    console.setShow("<ZblShow name=\"Evening\"/>");
    network.answerAs("Studio Desk", "ZBL-0107", "1.2.0.900");
    AppOnScreen app;
    findVideoConsoleOnLoopback(app, network, console.port(), [&](TessivEngineOptions& o) {
        o.session.cambrelTransfer.settingsFolder = login;
        o.session.cambrelTransfer.port = server.port();
    });
    ASSERT_TRUE(app.start());
    Family gallery("video-console-transfers", app.x);

    CambrelSettings* page = nullptr;
    const auto click = [&](juce::Component* target, const std::function<bool()>& until) { return clickAndWait(app, target, until); };
    const auto showPage = [&]() -> CambrelShowComponent& { return page->showButton->window().page; };
    const auto busy = [&] {
        auto& cover = showPage().progressOverlay;
        return cover.shown.get() && ! cover.finished.get() && cover.isShowing();
    };
    std::vector<View> views {
        { "entry page", [&] { return (page = showConsolePage(app, "ZBL-0107")) != nullptr; } },
        // The console tells where its show's media and show file are; its file side logs in as
        // the test's user and lists the media.
        { "show window",
          [&] {
              auto& files = page->session.GetCambrelSFTPClient(page->target.get());
              files.accountName.set(SshTestServer::userName());
              return click(&page->showButton->logo, [&] { return page->showButton->window().isOnDesktop(); })
                     && pollWhilePumping([&] { return app.x.mapped(page->showButton->window()) && app.x.settled(page->showButton->window()); })
                     && console.send("/show/mediaPath", "si", { media.getFullPathName().toStdString(), "1" })
                     && console.send("/show/showfile", "s", { "Evening" })
                     && pollWhilePumping([&] { return files.items.get().size() == 1; }, 60000);
          } },
        { "show window, an export under way",
          [&] {
              showPage().exporter.showsFolder = shows.getFullPathName();
              server.hold();
              return click(&showPage().exportButton, [&] { return shownChooser(app.x) != nullptr; })
                     && pollWhilePumping([&] { return app.x.settled(*shownChooser(app.x)); })
                     && answerChooserByTyping(app.x, chosen.getFullPathName()) && pollWhilePumping(busy);
          } },
    };
    const auto settle = [] {
        pumpMessages(150);
        pollWhilePumping([] { return ! juce::Desktop::getInstance().getAnimator().isAnimating(); }, 2000);
    };
    walk(app, gallery, views, settle, knownFaults());
    // The export let go, to its end.
    server.release();
    auto& cover = showPage().progressOverlay;
    EXPECT_TRUE(pollWhilePumping([&] { return ! cover.shown.get() || cover.finished.get(); }, 60000));
    EXPECT_FALSE(cover.shown.get()) << cover.message.get();
}
