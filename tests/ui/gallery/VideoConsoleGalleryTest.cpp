// The video console's views in the gallery: a simulated console found on the loopback, the
// application started once, its entry page, the device configuration's tabs and sub-pages, the
// automatic switching and stream profiles pages, and the audio mixer's window, each reached by
// clicks in the real window.
#include "app/LoopbackConsoleNetwork.h"
#include "ui/kit/TessivLookAndFeelWithTitlebar.h"
#include "ui/videoconsole/CambrelAudioMixerWindow.h"
#include "ui/videoconsole/CambrelAutoSwitching.h"
#include "ui/videoconsole/CambrelDeviceConfig.h"
#include "ui/videoconsole/CambrelSettings.h"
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
    const auto atEntry = [&] { return page->sceneBuilderTile->isShowing(); };
    const auto back = [&] {
        if (atEntry())
            return true;
        auto* bar = dynamic_cast<TessivLookAndFeelWithTitlebar::CustomPanel*>(app.window().getMaximiseButton());
        return bar != nullptr && click(bar->backButton.get(), atEntry);
    };

    std::vector<View> views {
        { "entry page", [&] { return (page = showConsolePage(app, "ZBL-0107")) != nullptr; } },
        { "device configuration",
          [&] { return click(page->deviceConfigurationTile.get(), [&] { return page->deviceConfig->isShowing(); }); } },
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
    std::vector<View> rest {
        { "automatic switching",
          [&] { return back() && click(page->autoSwitchingTile.get(), [&] { return page->autoSwitching->isShowing(); }); } },
        { "stream profiles",
          [&] { return back() && click(page->streamProfilesTile.get(), [&] { return page->streamProfiles->isShowing(); }); } },
        { "audio mixer window",
          [&] {
              auto& window = *page->audioMixerWindow;
              return back() && click(page->audioMixerTile.get(), [&] { return window.isOnDesktop() && app.x.mapped(window); })
                     && pollWhilePumping([&] { return app.x.settled(window); });
          } },
    };
    views.insert(views.end(), rest.begin(), rest.end());
    walk(app, gallery, views, [] { pumpMessages(700); }, knownFaults());
}
