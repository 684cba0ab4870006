// The video console's views in the gallery: a simulated console with a show of one scene found
// on the loopback, the application started once, its entry page, the show window (the name being
// edited, Import's question and folder chooser, the default show's question, Export's folder
// chooser and its refusal of a file, a show loading), the scene builder with its ABOUT and its
// editing column (a scene, its layer's sources, its audio, DELETE's question and the scene being
// reassigned, a new scene, an input, its sources, its keying and its key background's sources, a
// media clip, an overlay and its ADJUST), the audio mixer with its ABOUT, the new strip's inputs and the
// processing page (an input, the compressor, the delay), the device configuration's tabs and
// sub-pages, the Info page's question before it prepares the logs, the Date & Time page's time
// zones and the Network page's Ethernet, the stream profiles page with a profile being edited
// and its cover while the console streams, and automatic switching; each reached by clicks in
// the real window.
#include "app/LoopbackConsoleNetwork.h"
#include "ui/kit/TessivLookAndFeelWithTitlebar.h"
#include "ui/videoconsole/CambrelLookAndFeelWithTitlebar.h"
#include "ui/videoconsole/CambrelAudioMixerComponent.h"
#include "ui/videoconsole/CambrelDialogues.h"
#include "ui/videoconsole/CambrelAudioMixerWindow.h"
#include "ui/videoconsole/CambrelAutoSwitching.h"
#include "ui/videoconsole/CambrelDeviceConfig.h"
#include "ui/videoconsole/CambrelMainMenu.h"
#include "ui/videoconsole/CambrelNetworkPanel.h"
#include "ui/videoconsole/CambrelSceneBuilderComponent.h"
#include "ui/videoconsole/CambrelSceneBuilderWindow.h"
#include "ui/videoconsole/CambrelSettings.h"
#include "ui/videoconsole/CambrelShowButton.h"
#include "ui/videoconsole/CambrelShowWindow.h"
#include "ui/videoconsole/CambrelStreamProfiles.h"
#include "ui/videoconsole/CambrelSystemPanel.h"
#include "ui/videoconsole/audio/AudioPanel.h"
#include "ui/videoconsole/sceneeditor/CompositionPanel.h"
#include "ui/videoconsole/sceneeditor/ControlPanel.h"
#include "ui/videoconsole/sceneeditor/KeyingPanel.h"
#include "ui/videoconsole/sceneeditor/MediaPanel.h"
#include "ui/videoconsole/sceneeditor/OverlayPanel.h"
#include "ui/videoconsole/sceneeditor/PadsPanel.h"
#include "ui/videoconsole/sceneeditor/SceneAudioPanel.h"
#include "ui/videoconsole/audio/CambrelAudioProcessingComponent.h"
#include "ui/videoconsole/audio/CambrelAudioProcessingOverlay.h"
#include "ui/videoconsole/audio/MixerPanel.h"

#include "GalleryKnownFaults.h"
#include "GalleryWalk.h"

#include "support/Alerts.h"
#include "support/AppOnScreen.h"
#include "support/ChooserTyping.h"
#include "support/OwnDisplay.h"
#include "support/PopupMenus.h"
#include "support/SimulatedVideoConsole.h"
#include "support/VideoConsoleOnScreen.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace tessiv::test;
using namespace tessiv::test::gallery;

TEST(VideoConsoleGallery, EveryView)
{
    if (! runOnOwnDisplay(true))
        return;
    LoopbackConsoleNetwork network;
    SimulatedVideoConsole console;
    console.setDeviceName("Studio Desk");
    // A show with one scene of one layer, two inputs, the first keyed, and an overlay with a picture.
    console.setShow("<ZblShow name=\"Evening\">"
                    "<VideoSources>"
                    "<VideoSource name=\"Host\" standard=\"1080p60\" key_mode=\"chroma\" eng_key_bypass=\"false\"/>"
                    "<VideoSource name=\"Guest\" standard=\"1080p60\" key_mode=\"none\"/>"
                    "</VideoSources>"
                    "<Scenes><Scene name=\"Talk\" layout=\"0\"><VideoLayers>"
                    "<Layer source=\"videoInput\" source_file=\"2\" transform=\"0 0 1920 1080 | 0 0 1920 1080 | 200 200 400 300\"/>"
                    "</VideoLayers></Scene></Scenes>"
                    "<OverlayFiles><File name=\"Lower third\" file_path=\"lower-third.png\""
                    " transform=\"0 0 1920 1080 | 0 0 1920 1080 | 0 760 1920 320\" transition=\"fade\" transition_time=\"500\"/>"
                    "</OverlayFiles></ZblShow>");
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
    // The alert's button of `text`, clicked until the alert goes.
    const auto answerAlert = [&](const juce::String& text) {
        auto* alert = findAlert();
        if (alert == nullptr)
            return true;
        for (auto* child : alert->getChildren())
            if (auto* button = dynamic_cast<juce::Button*>(child); button != nullptr && button->getButtonText() == text)
                return click(button, [] { return findAlert() == nullptr; });
        return false;
    };
    const auto cancelAlert = [&] { return answerAlert(juce::translate("Cancel")); };
    // Escape, to the menu that holds the keyboard (a menu's window is none the window manager
    // activates).
    const auto closeMenu = [&] {
        if (shownPopupMenu() != nullptr)
        {
            app.x.run({ app.x.xdotool, "key", "--clearmodifiers", "Escape" });
            if (! pollWhilePumping([] { return shownPopupMenu() == nullptr; }, 3000))
            {
                app.x.press(*shownPopupMenu(), "Escape");
                pollWhilePumping([] { return shownPopupMenu() == nullptr; }, 5000);
            }
        }
    };
    const auto menuShown = [&] {
        return shownPopupMenu() != nullptr && app.x.mapped(*shownPopupMenu()) && app.x.settled(*shownPopupMenu());
    };
    const auto builder = [&]() -> CambrelSceneBuilderComponent& { return *page->sceneBuilderWindow->content; };
    const auto column = [&]() -> ControlPanel& { return *builder().controlPanel; };
    // An alert up and settled on the screen.
    const auto alertShown = [&] { return findAlert() != nullptr && app.x.mapped(*findAlert()) && app.x.settled(*findAlert()); };
    const auto showPage = [&]() -> CambrelShowComponent& { return page->showButton->window().page; };
    // The audio mixer's page, once its window is open.
    const auto mixer = [&]() -> MixerPanel& { return *page->audioMixer().content->audioPanel->mixer; };
    const auto processingShown = [&](CambrelAudioProcessingOverlay::ModeType mode) {
        auto& overlay = *mixer().processing;
        return overlay.isShowing() && overlay.mode.get() == mode;
    };
    const auto closeProcessing = [&] {
        auto& overlay = *mixer().processing;
        return ! overlay.isVisible() || click(&overlay.page->closeButton, [&] { return ! overlay.isVisible(); });
    };
    // Where the show's export is pointed at a file: the folder of this test's own.
    const auto scratch = juce::File::createTempFile("gallery-video-console");
    ASSERT_TRUE(scratch.createDirectory());
    const auto notAFolder = scratch.getChildFile("notes.txt");
    ASSERT_TRUE(notAFolder.replaceWithText("not a folder"));
    struct Scratch
    {
        juce::File folder;
        ~Scratch() { folder.deleteRecursively(); }
    } scratchGone { scratch };
    std::vector<View> views {
        { "entry page",
          [&] {
              if ((page = showConsolePage(app, "ZBL-0107")) == nullptr)
                  return false;
              // "WIRELESS 1" and "WIRELESS 2" on the console's mixer, as the console reports them.
              for (const auto& [n, name, place] : { std::tuple { "3", "Host", "0" }, std::tuple { "4", "Guest", "1" } })
              {
                  const std::string prefix = std::string("/audioSource/") + n + "/";
                  if (! console.send(prefix + "name", "s", { name }) || ! console.send(prefix + "position", "i", { place })
                      || ! console.send(prefix + "enable", "i", { "1" }))
                      return false;
              }
              return true;
          } },
        { "show window", [&] { return windowOpened(&page->showButton->logo, page->showButton->window()); } },
        // The page's pencil: the show's name in its field, ended with Escape by the next view. The
        // name can be edited once the console has told where its show's media are.
        { "show window, the show's name being edited",
          [&] {
              return console.send("/show/mediaPath", "si", { "/media/sd/shows/Evening", "1" })
                     && pollWhilePumping([&] { return showPage().editNameButton.isEnabled(); })
                     && click(&showPage().editNameButton, [&] { return showPage().nameEditor.editing.get(); });
          } },
        // The questions before a show replaces the console's, each answered "Cancel" by the next view.
        { "show window, Import's question",
          [&] {
              if (showPage().nameEditor.editing.get())
              {
                  app.x.press(page->showButton->window(), "Escape");
                  if (! pollWhilePumping([&] { return ! showPage().nameEditor.editing.get(); }, 5000))
                      return false;
              }
              return click(&showPage().importButton, [] { return findAlert() != nullptr; }) && pollWhilePumping(alertShown);
          } },
        // "Continue": the folder to import from, cancelled by the next view.
        { "show window, Import's folder chooser",
          [&] {
              return answerAlert(juce::translate("Continue")) && pollWhilePumping([&] { return shownChooser(app.x) != nullptr; })
                     && pollWhilePumping([&] { return app.x.settled(*shownChooser(app.x)); });
          } },
        { "show window, Load QUOR Default Show's question",
          [&] {
              return cancelChooser(app.x) && click(&showPage().defaultShowButton, [] { return findAlert() != nullptr; })
                     && pollWhilePumping(alertShown);
          } },
        // Export: the folder chooser, then a file's path typed into it, which the page's cover
        // refuses.
        { "show window, Export's folder chooser",
          [&] {
              return cancelAlert() && click(&showPage().exportButton, [&] { return shownChooser(app.x) != nullptr; })
                     && pollWhilePumping([&] { return app.x.settled(*shownChooser(app.x)); });
          } },
        { "show window, Export into a file",
          [&] {
              auto& cover = showPage().progressOverlay;
              return answerChooserByTyping(app.x, notAFolder.getFullPathName())
                     && pollWhilePumping([&] { return cover.shown.get() && cover.finished.get() && cover.closeButton.isShowing(); });
          } },
        // The console loading a show: the page's cover while the console is locked.
        { "show window, a show loading",
          [&] {
              auto& cover = showPage().progressOverlay;
              if (cover.shown.get() && ! click(&cover.closeButton, [&] { return ! cover.shown.get(); }))
                  return false;
              return console.send("/device/target_locked", "i", { "1" })
                     && pollWhilePumping([&] { return cover.shown.get() && ! cover.finished.get(); });
          } },
        { "scene builder window",
          [&] {
              auto& cover = showPage().progressOverlay;
              if (cover.shown.get()
                  && ! (console.send("/device/target_locked", "i", { "0" }) && pollWhilePumping([&] { return ! cover.shown.get(); })))
                  return false;
              return closed(page->showButton->window()) && windowOpened(page->sceneBuilderTile.get(), *page->sceneBuilderWindow);
          } },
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
        // The editing column as the console's selection leads it: a scene, its layer's sources
        // and its audio; a new scene; an input, its sources and its keying; a media clip; an overlay.
        { "scene builder window, a scene",
          [&] {
              closeCallOut(*page->sceneBuilderWindow);
              auto& composition = *column().compositionPanel;
              return click(builder().pads->scenePads[0].get(),
                           [&] { return composition.isShowing() && composition.layerButtons.size() == 1; });
          } },
        // The scene's layout is its own: the layer's edit button, which shows while the pointer
        // is over the layer, opens the sources.
        { "scene builder window, a scene, its layer's sources",
          [&] {
              auto& layer = *column().compositionPanel->layerButtons[0];
              const auto at = app.screenCentreOf(layer);
              app.x.run({ app.x.xdotool, "mousemove", juce::String(at.x), juce::String(at.y) });
              return pollWhilePumping([&] { return layer.editButton.isShowing(); }, 5000) && click(&layer.editButton, menuShown);
          } },
        { "scene builder window, a scene, its audio",
          [&] {
              closeMenu();
              return click(column().toggles[5].get(), [&] { return column().sceneAudioPanel->isShowing(); });
          } },
        // DELETE asks first, and is answered CANCEL by the next view; REASSIGN moves the scene to
        // the pad clicked next, and its CANCEL ends that.
        { "scene builder window, a scene, DELETE's question",
          [&] {
              auto& dialogues = *builder().dialogues;
              return click(&column().deleteButton, [&] { return dialogues.isVisible() && dialogues.okButton.isShowing(); });
          } },
        { "scene builder window, a scene being reassigned",
          [&] {
              auto& dialogues = *builder().dialogues;
              return click(&dialogues.cancelButton, [&] { return ! dialogues.isVisible(); })
                     && click(&column().reassignButton, [&] { return builder().pads->reassignMode.get(); });
          } },
        { "scene builder window, a new scene",
          [&] {
              return click(&column().cancelButton, [&] { return ! builder().pads->reassignMode.get(); })
                     && click(builder().pads->scenePads[1].get(), [&] { return column().emptyScenePanel->isShowing(); });
          } },
        { "scene builder window, an input",
          [&] {
              auto& input = *column().inputSourcePanel;
              if (! click(builder().pads->inputPads[0].get(), [&] { return column().toggles[0]->isShowing(); }))
                  return false;
              return input.isShowing() || click(column().toggles[0].get(), [&] { return input.isShowing(); });
          } },
        { "scene builder window, an input, its sources", [&] { return click(&column().inputSourcePanel->selector, menuShown); } },
        { "scene builder window, an input, its keying",
          [&] {
              closeMenu();
              return click(column().toggles[2].get(), [&] { return column().keyingPanel->backgroundButton.isShowing(); });
          } },
        { "scene builder window, an input, its key background's sources",
          [&] { return click(&column().keyingPanel->backgroundButton, menuShown); } },
        // The console's MEDIA and OVERLAY buttons pressed, then the first pad.
        { "scene builder window, a media clip",
          [&] {
              closeMenu();
              return console.send("/uiButtonMode", "i", { "4" }) && pollWhilePumping([&] { return builder().pads->mediaMode.get(); })
                     && click(builder().pads->scenePads[0].get(), [&] { return column().mediaPanel->isShowing(); });
          } },
        { "scene builder window, an overlay",
          [&] {
              return console.send("/uiButtonMode", "i", { "5" }) && pollWhilePumping([&] { return builder().pads->overlayMode.get(); })
                     && click(builder().pads->scenePads[0].get(), [&] { return column().overlayPanel->isShowing(); });
          } },
        // The overlay's picture shows its ADJUST button; pressed, it puts the transform editor
        // over the preview.
        { "scene builder window, an overlay, ADJUST",
          [&] {
              auto& adjust = column().overlayPanel->adjustButton;
              auto& editor = builder().preview->overlayDisplay->editor;
              return pollWhilePumping([&] { return adjust.isShowing(); }, 5000)
                     && click(&adjust, [&] { return adjust.getToggleState() && editor.isShowing(); });
          } },
        { "audio mixer window",
          [&] {
              closeCallOut(*page->sceneBuilderWindow);
              return closed(*page->sceneBuilderWindow) && windowOpened(page->audioMixerTile.get(), page->audioMixer());
          } },
        { "audio mixer window, ABOUT", [&] { return aboutOf(page->audioMixer()) != nullptr; } },
        // The plus button's list of inputs, closed with Escape by the next view.
        { "audio mixer window, the new strip's inputs",
          [&] {
              closeCallOut(page->audioMixer());
              auto& plus = *mixer().newStripButton;
              if (! click(&plus, [&] { return plus.popover.isShowing(); })
                  || ! pollWhilePumping([&] {
                         auto* box = showingAnywhere<juce::CallOutBox>();
                         return box != nullptr && app.x.mapped(*box) && app.x.settled(*box);
                     }))
                  return false;
              // Every input offered can be reached: it lies inside the call-out, or in a list
              // that scrolls there.
              auto* shown = showingAnywhere<juce::CallOutBox>();
              const auto box = shown->getScreenBounds().getIntersection(shown->getTopLevelComponent()->getScreenBounds());
              const bool scrolls = plus.popover.findParentComponentOfClass<juce::Viewport>() != nullptr;
              for (const auto& item : plus.popover.items)
              {
                  if (item->isVisible() && ! scrolls)
                  {
                      EXPECT_TRUE(box.contains(item->getScreenBounds()))
                          << "the new strip's input " << item->name.get() << " lies at " << item->getScreenBounds().toString()
                          << ", out of its call-out as its window shows it at " << box.toString();
                  }
              }
              return true;
          } },
        // The processing page over the mixer, from a strip's input button and the master
        // section's compressor and delay buttons.
        { "audio mixer window, an input's processing",
          [&] {
              closeCallOut(page->audioMixer());
              auto& host = *mixer().strips[3];
              return pollWhilePumping([&] { return host.isShowing(); })
                     && click(&host.sourceButton, [&] { return processingShown(CambrelAudioProcessingOverlay::ModeType::Source); });
          } },
        { "audio mixer window, the compressor",
          [&] {
              return closeProcessing()
                     && click(mixer().compressorButton.get(),
                              [&] { return processingShown(CambrelAudioProcessingOverlay::ModeType::Levorix); });
          } },
        { "audio mixer window, the delay",
          [&] {
              return closeProcessing()
                     && click(mixer().delayButton.get(), [&] { return processingShown(CambrelAudioProcessingOverlay::ModeType::Delay); });
          } },
        { "device configuration",
          [&] {
              closeCallOut(page->audioMixer());
              return closeProcessing() && closed(page->audioMixer())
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
    // A sub-page of the System tab, by its button.
    const auto openSubMode = [&](const juce::String& text) {
        auto& shell = *page->deviceConfig;
        for (std::size_t i = 0; i < CambrelDeviceConfig::subModes.size(); ++i)
            if (text == CambrelDeviceConfig::subModes[i].text)
                return click(shell.subModeButtons[i].get(), [&] { return shell.subModeButtons[i]->getAlpha() > 0.99f; });
        return false;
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
    // A profile the console adds, chosen, and its name typed over (nothing goes to the console
    // before Save).
    views.push_back({ "stream profiles, a profile being edited", [&] {
                         auto& profiles = *page->streamProfiles;
                         if (! click(&profiles.streamSettingsButton, [&] { return profiles.addProfileButton.isShowing(); })
                             || ! click(&profiles.addProfileButton, [&] { return profiles.profileItems.size() == 1; })
                             || ! click(profiles.profileItems.front().get(), [&] { return profiles.nameEditor.isShowing(); })
                             || ! click(&profiles.nameEditor, [&] { return profiles.nameEditor.hasKeyboardFocus(true); }))
                             return false;
                         app.x.run({ app.x.xdotool, "key", "ctrl+a" });
                         app.x.run({ app.x.xdotool, "type", "--delay", "30", "Main Stage" });
                         return pollWhilePumping([&] { return profiles.nameEditor.getText() == "Main Stage"; });
                     } });
    // The page's cover while the console streams, gone again when it stops.
    views.push_back({ "stream profiles, while the console streams", [&] {
                         auto& cover = page->streamProfiles->overlay;
                         return console.send("/show/live", "i", { "1" }) && pollWhilePumping([&] { return cover.isShowing(); });
                     } });
    views.push_back({ "automatic switching",
                      [&] {
                          auto& cover = page->streamProfiles->overlay;
                          if (cover.isVisible()
                              && ! (console.send("/show/live", "i", { "0" }) && pollWhilePumping([&] { return ! cover.isVisible(); })))
                              return false;
                          return back() && click(page->autoSwitchingTile.get(), [&] { return page->autoSwitching->isShowing(); });
                      } });
    // Its introduction's second page, then the setup it leads to.
    views.push_back({ "automatic switching, instructions", [&] {
                         auto& s = *page->autoSwitching;
                         return click(&s.nextButton, [&] { return s.mode.get() == CambrelAutoSwitching::Mode::Instructions; });
                     } });
    views.push_back({ "automatic switching, setup", [&] {
                         auto& s = *page->autoSwitching;
                         return click(&s.getStartedButton, [&] { return s.mode.get() == CambrelAutoSwitching::Mode::Setup; });
                     } });
    // A view has settled once what it posted is drawn and nothing fades any more.
    const auto settle = [] {
        pumpMessages(150);
        pollWhilePumping([] { return ! juce::Desktop::getInstance().getAnimator().isAnimating(); }, 2000);
    };
    walk(app, gallery, views, settle, knownFaults());
}
