// The video console's pages against a hostile console, as a user walks them: the application
// started once, a simulated console found on the loopback whose first state is hostile (device
// settings out of every range, a show with a 10 kB name and scenes past their list, a name with
// control characters), then from its tile, by clicks in the real main window under openbox, the
// entry page, the show window, the stream profiles and automatic switching pages, each page of the
// device configuration, the audio mixer window and the scene builder; on each, every report
// address the console sends, with each kind of hostile argument, while the page is shown, and a
// watchdog on the message thread. At the console's end: nothing but requests arrives without a
// gesture, and nothing the application sends holds a value no console keeps or one outside its
// address's range.
//
// While exploring, TESSIV_HOSTILE_PAGES and TESSIV_HOSTILE_CASES (regular expressions, matched
// anywhere in the names) narrow the walk to some pages and some argument kinds.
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
#include "videoconsole/model/CambrelInfo.h"
#include "videoconsole/remote/AudioMixerOscRemoteControl.h"

#include "support/AppOnScreen.h"
#include "support/CapturingOscConnection.h"
#include "support/HostileConsoles.h"
#include "support/MessageThreadWatchdog.h"
#include "support/OwnDisplay.h"
#include "support/SimulatedVideoConsole.h"
#include "support/VideoConsoleOnScreen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <regex>

namespace hostileVideoWalk {

using namespace tessiv::test;

bool selected(const char* variable, const std::string& name)
{
    const char* pattern = std::getenv(variable);
    return pattern == nullptr || *pattern == 0 || std::regex_search(name, std::regex(pattern));
}

// The audio mixer's report addresses, as the application lists them: the first two sources, the
// last one, the master compressor and the delay (the other sources have the same leaves).
std::vector<std::string> mixerAddresses()
{
    CambrelInfo info;
    CapturingOscConnection connection;
    AudioMixerOscRemoteControl mixer(info.audioSources, info.levorix, info.audioDelay, connection);
    const auto last = "/audioSource/" + std::to_string(CambrelInfo::numAudioSources - 1) + "/";
    std::vector<std::string> kept;
    for (const auto& a : mixer.addresses())
    {
        const auto s = a.toStdString();
        if (s.rfind("/audioSource/0/", 0) == 0 || s.rfind("/audioSource/1/", 0) == 0 || s.rfind(last, 0) == 0
            || s.rfind("/audioMixer/", 0) == 0)
            kept.push_back(s);
    }
    return kept;
}

struct VideoWalk
{
    AppOnScreen& app;
    SimulatedVideoConsole& console;
    MessageThreadWatchdog& watchdog;
    CambrelSettings* page = nullptr;
    std::vector<std::string> mixer;
    std::vector<hostile::VideoReportGroup> groups;
    std::size_t checked = 0;  // messages checked for their values
    std::size_t gestured = 0; // messages up to the last gesture's end
    int sentinel = 0;
    int pagesWalked = 0;

    CambrelInfo& info() { return findCambrelInfo(app.engine().session->devices, page->target.get()); }

    void checkValues()
    {
        const auto received = console.received();
        int reported = 0;
        for (; checked < received.size(); ++checked)
            if (auto why = hostile::videoWriteProblem(received[checked]); why.has_value() && reported++ < 5)
                ADD_FAILURE() << *why;
    }

    // Waits until the application has taken everything sent before: the last report sent is the
    // media path, which the console's record then holds.
    bool taken()
    {
        const auto path = "/media/kit-" + std::to_string(++sentinel);
        console.send("/show/mediaPath", "si", { path, "1" });
        return pumpUntil([&] { return info().mediaPath.get() == juce::String(path); }, 20000);
    }

    // Waits until everything the application has sent so far has reached the console: a time
    // request asked now goes down the same link behind it.
    bool flushed()
    {
        pumpMessages(60);
        const auto before = console.received().size();
        info().timeRequest();
        return pumpUntil([&] {
            const auto received = console.received();
            for (auto k = before; k < received.size(); ++k)
                if (received[k].address == "/device/timeGet")
                    return true;
            return false;
        }, 20000);
    }

    void settleAfterGesture()
    {
        if (! flushed())
            ADD_FAILURE() << "video console: the application's messages did not reach the console";
        checkValues();
        gestured = console.received().size();
    }

    void sendAll(const std::vector<hostile::VideoReport>& reports)
    {
        for (const auto& r : reports)
            console.send(r.address, r.types, r.args);
    }

    void sendGroups(const std::string& pageName, const std::function<bool()>& shown)
    {
        ++pagesWalked;
        settleAfterGesture();
        for (const auto& g : groups)
        {
            if (! selected("TESSIV_HOSTILE_CASES", g.name))
                continue;
            const auto where = "video console, " + pageName + ": " + g.name;
            watchdog.doing(where);
            sendAll(g.reports);
            if (! taken())
                ADD_FAILURE() << where << ": the application did not take the reports";
            pumpMessages(60);
            watchdog.doing(where + " (then the console at rest)");
            sendAll(hostile::saneVideoReports(mixer));
            if (! taken())
                ADD_FAILURE() << where << ": the application did not take the reports at rest";
            if (! flushed())
                ADD_FAILURE() << where << ": the application's messages did not reach the console";
            const auto received = console.received();
            std::string unasked;
            int count = 0;
            for (auto k = gestured; k < received.size(); ++k)
                if (! hostile::isVideoRequest(received[k]) && count++ < 6)
                    unasked += "\n    " + received[k].text().substr(0, 160);
            if (count > 0)
                ADD_FAILURE() << where << ": " << count << " messages reached the console without a gesture" << unasked;
            checkValues();
            gestured = received.size();
            if (! shown())
            {
                ADD_FAILURE() << where << ": the page is no longer shown; the screen is in "
                              << app.screenshot("hostile-video-gone").getFullPathName();
                return;
            }
        }
    }
};

bool clickAndWait(VideoWalk& w, juce::Component* target, const std::function<bool()>& until)
{
    if (target == nullptr || ! pollWhilePumping([&] { return target->isShowing(); }, 5000))
        return false;
    w.app.click(*target);
    const bool ok = pollWhilePumping(until, 10000);
    w.settleAfterGesture();
    return ok;
}

bool backToEntry(VideoWalk& w)
{
    if ((int) w.page->uiMode.get() == 0)
        return true;
    auto* bar = dynamic_cast<TessivLookAndFeelWithTitlebar::CustomPanel*>(w.app.window().getMaximiseButton());
    return bar != nullptr && clickAndWait(w, bar->backButton.get(), [&] { return (int) w.page->uiMode.get() == 0; });
}

struct Step
{
    std::string page;
    std::function<bool(VideoWalk&)> open;
    std::function<bool(VideoWalk&)> shown;
};

Step configPage(std::size_t k)
{
    const auto& mode = CambrelDeviceConfig::subModes[k];
    return { std::string("device configuration, ") + mode.text,
             [k](VideoWalk& w) {
                 const auto& m = CambrelDeviceConfig::subModes[k];
                 auto* shell = w.page->deviceConfig.get();
                 if (shell == nullptr || ! shell->isShowing())
                 {
                     if (! backToEntry(w) || ! clickAndWait(w, w.page->deviceConfigurationTile.get(), [&] {
                             return w.page->deviceConfig != nullptr && w.page->deviceConfig->isShowing();
                         }))
                         return false;
                     shell = w.page->deviceConfig.get();
                 }
                 const auto tab = (std::size_t) ((int) m.tab - 3);
                 if (w.page->uiMode.get() != m.tab
                     && ! clickAndWait(w, shell->tabs[tab].get(), [&] { return w.page->uiMode.get() == m.tab; }))
                     return false;
                 // The chosen sub-page's button is drawn at full opacity; a button that chooses
                 // nothing (a value below 0) leaves the tab as it is.
                 return clickAndWait(w, shell->subModeButtons[k].get(),
                                     [&] { return m.value < 0 || shell->subModeButtons[k]->getAlpha() == 1.0f; });
             },
             [](VideoWalk& w) { return w.page->deviceConfig->isShowing(); } };
}

std::vector<Step> steps()
{
    std::vector<Step> list {
        { "entry page", [](VideoWalk&) { return true; }, [](VideoWalk& w) { return w.page->isShowing(); } },
        { "show window",
          [](VideoWalk& w) {
              auto& button = *w.page->showButton;
              return clickAndWait(w, &button.logo, [&] { return button.showWindow->isOnDesktop() && button.showWindow->isShowing(); });
          },
          [](VideoWalk& w) { return w.page->showButton->showWindow->isShowing(); } },
        { "stream profiles",
          [](VideoWalk& w) {
              auto& window = *w.page->showButton->showWindow;
              if (! clickAndWait(w, window.getCloseButton(), [&] { return ! window.isOnDesktop(); }))
                  return false;
              return clickAndWait(w, w.page->streamProfilesTile.get(), [&] { return w.page->streamProfiles->isShowing(); });
          },
          [](VideoWalk& w) { return w.page->streamProfiles->isShowing(); } },
        { "automatic switching",
          [](VideoWalk& w) {
              return backToEntry(w)
                     && clickAndWait(w, w.page->autoSwitchingTile.get(), [&] { return w.page->autoSwitching->isShowing(); });
          },
          [](VideoWalk& w) { return w.page->autoSwitching->isShowing(); } },
    };
    for (std::size_t k = 0; k < CambrelDeviceConfig::subModes.size(); ++k)
        list.push_back(configPage(k));
    list.push_back({ "audio mixer window",
                     [](VideoWalk& w) {
                         auto& window = w.page->audioMixer();
                         return backToEntry(w) && clickAndWait(w, w.page->audioMixerTile.get(), [&] {
                                    return window.isOnDesktop() && w.app.x.mapped(window);
                                });
                     },
                     [](VideoWalk& w) { return w.page->audioMixer().isOnDesktop(); } });
    list.push_back({ "scene builder",
                     [](VideoWalk& w) {
                         auto& mixerWindow = w.page->audioMixer();
                         if (auto* close = mixerWindow.getCloseButton(); close != nullptr)
                             clickAndWait(w, close, [&] { return ! mixerWindow.isOnDesktop(); });
                         return openSceneBuilder(w.app, *w.page) != nullptr;
                     },
                     [](VideoWalk& w) { return w.page->sceneBuilderWindow->isOnDesktop(); } });
    return list;
}

} // namespace hostileVideoWalk

TEST(HostileVideoConsoleWalk, EveryPageStaysLiveAndSendsNothingUnaskedOrOutOfRange)
{
    using namespace tessiv::test;
    if (! runOnOwnDisplay(true))
        return;
    LoopbackConsoleNetwork network;
    SimulatedVideoConsole console;
    console.setDeviceName(juce::String("Studio\nDesk\x01\x1b[2J"));
    console.setShow(hostile::hostileShowXml());
    console.setDeviceSettings(hostile::hostileVideoDeviceSettings());
    network.answerAs("Studio Desk", "ZBL-HOSTILE", "1.2.0.900");
    AppOnScreen app;
    findVideoConsoleOnLoopback(app, network, console.port());
    // The watchdog starts once the application runs: its start is no device's doing and may hold
    // the message thread longer on a loaded machine. The console's hostile first state comes in
    // when the application connects, after the tile's click below.
    ASSERT_TRUE(app.start());
    MessageThreadWatchdog watchdog;

    watchdog.doing("the video console's tile, with its hostile first state");
    auto* page = showConsolePage(app, "ZBL-HOSTILE");
    ASSERT_NE(page, nullptr);
    hostileVideoWalk::VideoWalk w { app, console, watchdog, page, hostileVideoWalk::mixerAddresses(), {} };
    w.groups = hostile::videoReportGroups(w.mixer);
    ASSERT_TRUE(w.taken()) << "the console's first reports";
    w.settleAfterGesture();

    for (const auto& step : hostileVideoWalk::steps())
    {
        watchdog.doing("video console: the way to " + step.page);
        if (! step.open(w))
        {
            ADD_FAILURE() << "video console: " << step.page << " could not be reached; the screen is in "
                          << app.screenshot("hostile-video-" + juce::String(step.page).retainCharacters("abcdefghijklmnopqrstuvwxyz"))
                                 .getFullPathName();
            break;
        }
        if (! hostileVideoWalk::selected("TESSIV_HOSTILE_PAGES", step.page))
            continue;
        w.sendGroups(step.page, [&] { return step.shown(w); });
    }
    w.checkValues();
    std::printf("video console: %d pages walked, %zu argument kinds, %zu reports each, %zu messages received\n",
                w.pagesWalked, w.groups.size(), w.groups.empty() ? (std::size_t) 0 : w.groups.front().reports.size(),
                console.received().size());
}
