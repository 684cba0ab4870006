// The video console's views in the gallery: a simulated console found on the loopback, the
// application started once, its entry page, the device configuration's tabs and sub-pages, the
// automatic switching and stream profiles pages, and the audio mixer's, the show's and the scene
// builder's windows, each reached by clicks in the real window.
#include "app/LoopbackConsoleNetwork.h"
#include "ui/kit/TessivLookAndFeelWithTitlebar.h"
#include "ui/videoconsole/CambrelAudioMixerWindow.h"
#include "ui/videoconsole/CambrelAutoSwitching.h"
#include "ui/videoconsole/CambrelDeviceConfig.h"
#include "ui/videoconsole/CambrelSceneBuilderWindow.h"
#include "ui/videoconsole/CambrelSettings.h"
#include "ui/videoconsole/CambrelShowButton.h"
#include "ui/videoconsole/CambrelShowWindow.h"
#include "ui/videoconsole/CambrelStreamProfiles.h"

#include "GalleryKnownFaults.h"
#include "GalleryWalk.h"

#include "support/AppOnScreen.h"
#include "support/OwnDisplay.h"
#include "support/SimulatedVideoConsole.h"
#include "support/VideoConsoleOnScreen.h"

#include <gtest/gtest.h>

using namespace tessiv::test;
using namespace tessiv::test::gallery;

TEST(Gallery, VideoConsole)
{
    if (! runOnOwnDisplay(true))
        return;
    LoopbackConsoleNetwork network;
    SimulatedVideoConsole console;
    console.setDeviceName("Studio Desk");
    network.answerAs("Studio Desk", "ZBL-0107", "1.2.0.900");
    AppOnScreen app;
    findVideoConsoleOnLoopback(app, network, console.port());
    ASSERT_TRUE(app.start());
    Family gallery("video-console", app.x);

    CambrelSettings* page = nullptr;
    const auto click = [&](juce::Component* target, const std::function<bool()>& until) { return clickAndWait(app, target, until); };
    // The entry page as a user sees it: its tiles stay showing under a page shown over them, so
    // that a click must reach the tile.
    const auto atEntry = [&] { return app.reachable(*page->sceneBuilderTile); };
    const auto back = [&] {
        if (atEntry())
            return true;
        auto* bar = dynamic_cast<TessivLookAndFeelWithTitlebar::CustomPanel*>(app.window().getMaximiseButton());
        return bar != nullptr && click(bar->backButton.get(), atEntry);
    };

    // A window of its own closed by its close button, as a user closes it.
    const auto closed = [&](juce::DocumentWindow& window) {
        return ! window.isOnDesktop() || click(window.getCloseButton(), [&] { return ! window.isOnDesktop(); });
    };
    const auto windowOpened = [&](juce::Component* opener, juce::Component& window) {
        return click(opener, [&] { return window.isOnDesktop() && app.x.mapped(window); })
               && pollWhilePumping([&] { return app.x.settled(window); });
    };
    std::vector<View> views {
        { "entry page", [&] { return (page = showConsolePage(app, "ZBL-0107")) != nullptr; } },
        { "show window", [&] { return windowOpened(&page->showButton->logo, page->showButton->window()); } },
        { "scene builder window",
          [&] { return closed(page->showButton->window()) && windowOpened(page->sceneBuilderTile.get(), *page->sceneBuilderWindow); } },
        { "audio mixer window",
          [&] { return closed(*page->sceneBuilderWindow) && windowOpened(page->audioMixerTile.get(), page->audioMixer()); } },
        { "device configuration",
          [&] {
              return closed(page->audioMixer())
                     && click(page->deviceConfigurationTile.get(), [&] { return page->deviceConfig->isShowing(); });
          } },
    };
    const char* tabNames[] { "Video", "Audio", "Display", "System" };
    for (std::size_t i = 0; i < CambrelDeviceConfig::subModes.size(); ++i)
    {
        const auto& sub = CambrelDeviceConfig::subModes[i];
        const auto tab = (std::size_t) ((int) sub.tab - 3);
        views.push_back({ std::string("device configuration, ") + tabNames[tab] + ", " + sub.text, [&, i, tab] {
                             auto& shell = *page->deviceConfig;
                             if (! shell.subModeButtons[i]->isShowing()
                                 && ! click(shell.tabs[tab].get(), [&] { return shell.subModeButtons[i]->isShowing(); }))
                                 return false;
                             return click(shell.subModeButtons[i].get(), [&] { return shell.subModeButtons[i]->getAlpha() > 0.99f; });
                         } });
    }
    // The pages the title bar's back button leads back from, last.
    views.push_back({ "stream profiles",
                      [&] { return back() && click(page->streamProfilesTile.get(), [&] { return page->streamProfiles->isShowing(); }); } });
    views.push_back({ "automatic switching",
                      [&] { return back() && click(page->autoSwitchingTile.get(), [&] { return page->autoSwitching->isShowing(); }); } });
    walk(app, gallery, views, [] { pumpMessages(700); }, knownFaults());
}
