// The video console's views in the gallery: a simulated console found on the loopback, the
// application started once, its entry page, the device configuration's tabs and sub-pages, the
// automatic switching and stream profiles pages, and the audio mixer's, the show's and the scene
// builder's windows, each reached by clicks in the real window; the scene builder's and the audio mixer's ABOUT, the Info page's question before it
// prepares the logs, the Date & Time page's time zones and the Network page's Ethernet.
#include "app/LoopbackConsoleNetwork.h"
#include "ui/kit/TessivLookAndFeelWithTitlebar.h"
#include "ui/videoconsole/CambrelLookAndFeelWithTitlebar.h"
#include "ui/videoconsole/CambrelAudioMixerWindow.h"
#include "ui/videoconsole/CambrelAutoSwitching.h"
#include "ui/videoconsole/CambrelDeviceConfig.h"
#include "ui/videoconsole/CambrelMainMenu.h"
#include "ui/videoconsole/CambrelNetworkPanel.h"
#include "ui/videoconsole/CambrelSceneBuilderWindow.h"
#include "ui/videoconsole/CambrelSettings.h"
#include "ui/videoconsole/CambrelShowButton.h"
#include "ui/videoconsole/CambrelShowWindow.h"
#include "ui/videoconsole/CambrelStreamProfiles.h"
#include "ui/videoconsole/CambrelSystemPanel.h"

#include "GalleryKnownFaults.h"
#include "GalleryWalk.h"

#include "support/Alerts.h"
#include "support/AppOnScreen.h"
#include "support/OwnDisplay.h"
#include "support/PopupMenus.h"
#include "support/SimulatedVideoConsole.h"
#include "support/VideoConsoleOnScreen.h"

#include <gtest/gtest.h>

using namespace tessiv::test;
using namespace tessiv::test::gallery;

TEST(VideoConsoleGallery, EveryView)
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
    // The title bar's main menu of a console window, its one entry chosen: the ABOUT pop-over.
    const auto aboutOf = [&](juce::DocumentWindow& window) -> CambrelMainMenu* {
        auto* bar = dynamic_cast<CambrelLookAndFeelWithTitlebar::CustomPanel*>(window.getMaximiseButton());
        if (bar == nullptr || ! click(&bar->mainMenu, [] { return shownPopupMenu() != nullptr; }))
            return nullptr;
        const auto items = menuItems(*shownPopupMenu());
        const bool shown = ! items.empty()
                           && pollWhilePumping([&] { return app.x.mapped(*shownPopupMenu()) && app.x.settled(*shownPopupMenu()); })
                           && click(items.front(), [&] { return bar->mainMenu.shownBox != nullptr && bar->mainMenu.shownBox->isShowing(); });
        if (! shown)
            return nullptr;
        // Its close button says the console's own "CLOSE", as drawn.
        auto& closeButton = bar->mainMenu.aboutPopOver->closeButton;
        juce::String said;
        for (const auto& t : drawnTextsOfAllWindows())
            if (t.component == &closeButton && t.shownAtAll())
                said << t.text;
        EXPECT_EQ(said, "CLOSE") << "on the ABOUT pop-over's close button";
        return &bar->mainMenu;
    };
    const auto closeCallOut = [&](juce::Component& window) {
        if (showingAnywhere<juce::CallOutBox>() != nullptr)
        {
            app.x.press(window, "Escape");
            pollWhilePumping([] { return showingAnywhere<juce::CallOutBox>() == nullptr; }, 5000);
        }
    };
    std::vector<View> views {
        { "entry page", [&] { return (page = showConsolePage(app, "ZBL-0107")) != nullptr; } },
        { "show window", [&] { return windowOpened(&page->showButton->logo, page->showButton->window()); } },
        { "scene builder window",
          [&] { return closed(page->showButton->window()) && windowOpened(page->sceneBuilderTile.get(), *page->sceneBuilderWindow); } },
        // The scene builder draws with OpenGL over its whole content: its ABOUT must reach the
        // screen as X shows it, not only JUCE's own picture of the window.
        { "scene builder window, ABOUT",
          [&] {
              auto* menu = aboutOf(*page->sceneBuilderWindow);
              if (menu == nullptr)
                  return false;
              auto& closeButton = menu->aboutPopOver->closeButton;
              const auto at = closeButton.getScreenBounds().getCentre().withX(closeButton.getScreenX() + 8);
              const auto drawn = closeButton.createComponentSnapshot(closeButton.getLocalBounds())
                                     .getPixelAt(8, closeButton.getHeight() / 2);
              juce::Colour seen;
              const auto near = [](juce::Colour a, juce::Colour b) {
                  return std::abs(a.getRed() - b.getRed()) <= 8 && std::abs(a.getGreen() - b.getGreen()) <= 8
                         && std::abs(a.getBlue() - b.getBlue()) <= 8;
              };
              EXPECT_TRUE(pollWhilePumping([&] { return near(seen = app.x.screen().getPixelAt(at.x, at.y), drawn); }, 5000))
                  << "the ABOUT pop-over's CLOSE button is drawn " << drawn.toDisplayString(false) << " but X shows "
                  << seen.toDisplayString(false) << " at " << at.toString() << "; " << app.screenshot("scene-builder-about").getFullPathName();
              return true;
          } },
        { "audio mixer window",
          [&] {
              closeCallOut(*page->sceneBuilderWindow);
              return closed(*page->sceneBuilderWindow) && windowOpened(page->audioMixerTile.get(), page->audioMixer());
          } },
        { "audio mixer window, ABOUT", [&] { return aboutOf(page->audioMixer()) != nullptr; } },
        { "device configuration",
          [&] {
              closeCallOut(page->audioMixer());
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
    // The logs button's question, answered "Cancel" by the next view.
    views.push_back({ "device configuration, System, Info, preparing the logs", [&] {
                         auto* info = showingAnywhere<CambrelSystemPanel::InfoPanel>();
                         return info != nullptr && click(&info->logsButton, [] { return findAlert() != nullptr; })
                                && pollWhilePumping([&] { return app.x.mapped(*findAlert()) && app.x.settled(*findAlert()); });
                     } });
    const auto cancelAlert = [&] {
        auto* alert = findAlert();
        if (alert == nullptr)
            return true;
        for (auto* child : alert->getChildren())
            if (auto* button = dynamic_cast<juce::Button*>(child); button != nullptr && button->getButtonText() == juce::translate("Cancel"))
                return click(button, [] { return findAlert() == nullptr; });
        return false;
    };
    // A sub-page of the System tab, by its button.
    const auto openSubMode = [&](const juce::String& text) {
        auto& shell = *page->deviceConfig;
        for (std::size_t i = 0; i < CambrelDeviceConfig::subModes.size(); ++i)
            if (text == CambrelDeviceConfig::subModes[i].text)
                return click(shell.subModeButtons[i].get(), [&] { return shell.subModeButtons[i]->getAlpha() > 0.99f; });
        return false;
    };
    const auto closeMenu = [&] {
        if (shownPopupMenu() != nullptr)
        {
            app.x.press(*shownPopupMenu(), "Escape");
            pollWhilePumping([] { return shownPopupMenu() == nullptr; }, 5000);
        }
    };
    // The time zone box's menu, closed with Escape by the next view.
    views.push_back({ "device configuration, System, Date & Time, time zones", [&] {
                         if (! cancelAlert())
                             return false;
                         if (! openSubMode("Date & Time"))
                             return false;
                         auto* panel = showingAnywhere<CambrelSystemPanel::TimeAndDatePanel>();
                         if (panel == nullptr || ! click(&panel->zoneBox, [] { return shownPopupMenu() != nullptr; })
                             || ! pollWhilePumping([&] { return app.x.mapped(*shownPopupMenu()) && app.x.settled(*shownPopupMenu()); }))
                             return false;
                         // The long list stays inside the window and scrolls there: it does not run on
                         // past the window's foot (or the screen's).
                         const auto menu = shownPopupMenu()->getScreenBounds();
                         const auto window = app.window().getScreenBounds();
                         EXPECT_TRUE(window.contains(menu)) << "the time zones' menu lies at " << menu.toString()
                                                            << ", the window at " << window.toString();
                         return true;
                     } });
    views.push_back({ "device configuration, System, Network, Ethernet", [&] {
                         closeMenu();
                         if (! openSubMode("Network"))
                             return false;
                         auto* network = showingAnywhere<CambrelNetworkPanel>();
                         return network != nullptr
                                && click(network->ethernetModeButton.get(), [&] { return network->ethernetPanel->isShowing(); });
                     } });
    // The pages the title bar's back button leads back from, last.
    views.push_back({ "stream profiles", [&] {
                         return back() && click(page->streamProfilesTile.get(), [&] { return page->streamProfiles->isShowing(); });
                     } });
    // "Stream Settings": the quality of the next profile added, in place of the fields.
    views.push_back({ "stream profiles, stream settings", [&] {
                         auto& profiles = *page->streamProfiles;
                         return click(&profiles.streamSettingsButton, [&] { return profiles.lowButton.isShowing(); });
                     } });
    views.push_back({ "automatic switching",
                      [&] { return back() && click(page->autoSwitchingTile.get(), [&] { return page->autoSwitching->isShowing(); }); } });
    // Its introduction's second page, then the setup it leads to.
    views.push_back({ "automatic switching, instructions", [&] {
                         auto& s = *page->autoSwitching;
                         return click(&s.nextButton, [&] { return s.mode.get() == CambrelAutoSwitching::Mode::Instructions; });
                     } });
    views.push_back({ "automatic switching, setup", [&] {
                         auto& s = *page->autoSwitching;
                         return click(&s.getStartedButton, [&] { return s.mode.get() == CambrelAutoSwitching::Mode::Setup; });
                     } });
    walk(app, gallery, views, [] { pumpMessages(700); }, knownFaults());
}
