// The audio consoles' pages against a hostile console, as a user walks them: the application
// started once with a large, a compact and a streaming console plugged in, each with a hostile
// first state (every property a hostile value of its type, keys outside their arrays), then from
// each console's tile, by clicks in the real main window under openbox, every page of the console;
// on each page the hostile kit's cases are sent while the page is shown, with a watchdog on the
// message thread. At the console's end: nothing is written without a gesture, and nothing the
// application writes (gestures included) is outside the range of its property.
//
// While exploring, TESSIV_HOSTILE_PAGES and TESSIV_HOSTILE_CASES (regular expressions, matched
// anywhere in the names) narrow the walk to some pages and some cases, so that one hang does not
// hide the others; TESSIV_HOSTILE_GROUPING=node or =property sends the kit's finer cases.
#include "transport/QuorVendorId.h"
#include "ui/console/BravixHomePanel.h"
#include "ui/console/BravixSettings.h"
#include "ui/console/ChanConfigPopup.h"
#include "ui/console/EffectsPopup.h"
#include "ui/console/audio_setup/AudioSetupPanel.h"
#include "ui/console/audio_setup/ChanStrip.h"
#include "ui/console/channel_config/ChanConfigVariants.h"
#include "ui/console/channel_config/SrcProcessingBravixTamloShared.h"
#include "ui/console/config/ConfigTypeSelectPanel.h"
#include "ui/console/config/DeviceConfigPanel.h"
#include "ui/console/config/MasterProcessingConfig.h"
#include "ui/console/pads/CustomizePadsPage.h"
#include "ui/console/pads/PadBankPanel.h"
#include "ui/console/pads/PadsFXPage.h"
#include "ui/console/pads/PadsMidiPage.h"
#include "ui/console/pads/PadsMixerPage.h"
#include "ui/console/pads/PadsSoundPage.h"
#include "ui/console/vocalo/VocaloDeviceSettings.h"
#include "ui/console/vocalo/VocaloAudioSetup.h"
#include "ui/kit/TessivLookAndFeelWithTitlebar.h"

#include "support/AppOnScreen.h"
#include "support/ConsoleAtRest.h"
#include "support/HostileConsoles.h"
#include "support/MessageThreadWatchdog.h"
#include "support/OwnDisplay.h"
#include "support/SimulatedConsole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <regex>

namespace hostileConsoleWalk {

using namespace tessiv::test;

// The properties the pages need to be reached at all: the first state leaves them at rest.
const std::vector<juce::Identifier> reachable {
    "disableAllPhysicalButtons", "updateResetDeviceRequested", "transferModeType", "storageVolumeState", "showControlImport", "showControlExport",
    "showControlCreate", "showControlLockoutTessiv", "recordState", "padRecordState", "systemFirmwareVersion", "boardType", "outputMultiMode",
};

// The properties the cases leave at rest, since by their own rules they cover the pages: a
// console that asks for its own reset gets the reset cover, which only its "Done!" takes away; a
// console that records (or records pads) or imports a show gets its lockout, which also closes
// the channel configuration dialog. A new device on the console's USB host port closes the
// channel configuration's sub-pages (a processor's editor, the effects), which were of the device
// before. The walk would end there.
const std::vector<juce::Identifier> coveringTheWindow { "updateResetDeviceRequested", "recordState", "padRecordState",
                                                        "showControlImport", "showControlLockoutTessiv", "usbHostOnUsb2" };

std::vector<hostile::ConsoleCase> withoutCovers(std::vector<hostile::ConsoleCase> cases)
{
    for (auto& c : cases)
        c.edits.erase(std::remove_if(c.edits.begin(), c.edits.end(),
                                     [](const hostile::TreeEdit& e) {
                                         return std::find(coveringTheWindow.begin(), coveringTheWindow.end(), e.name)
                                                != coveringTheWindow.end();
                                     }),
                      c.edits.end());
    return cases;
}

bool selected(const char* variable, const std::string& name)
{
    const char* pattern = std::getenv(variable);
    return pattern == nullptr || *pattern == 0 || std::regex_search(name, std::regex(pattern));
}

// The cases a walk sends on every page: those that have found faults of their own and stand for
// the rest (TESSIV_HOSTILE_FULL=1 sends every case of the kit, which takes far longer).
bool walkedByDefault(const std::string& name)
{
    const char* full = std::getenv("TESSIV_HOSTILE_FULL");
    if (full != nullptr && std::string(full) == "1")
        return true;
    static const std::vector<std::string> kept {
        "NaN in", "+inf in", "-inf in", "1e30 in", "code -1 in", "code int32 min in", "code int32 max in", "code 7992 in",
        "a text for a number in", "text empty in", "text 10 kB", "text line breaks in", "past the", "of padIdx -1",
        "of padIdx 7992", "of effectsIdx -1", "of effectsIdx 7992",
    };
    for (const auto& k : kept)
        if (name.find(k) != std::string::npos)
            return true;
    return false;
}

hostile::Grouping grouping()
{
    const char* g = std::getenv("TESSIV_HOSTILE_GROUPING");
    if (g != nullptr && std::string(g) == "node")
        return hostile::Grouping::byNodeType;
    if (g != nullptr && std::string(g) == "property")
        return hostile::Grouping::eachProperty;
    return hostile::Grouping::wholeTree;
}

// One console on its walk: what it received, checked as it comes.
struct ConsoleWalk
{
    AppOnScreen& app;
    SimulatedConsole& console;
    const hostile::ConsoleModel& model;
    MessageThreadWatchdog& watchdog;
    std::string serial;
    juce::ValueTree atRest;
    std::vector<hostile::ConsoleCase> cases;
    std::size_t writesChecked = 0;
    std::size_t messagesSeen = 0;
    int pagesWalked = 0;

    juce::ValueTree mirror() { return app.engine().session->syncClient->tree; }

    // What the console received since the last look: each write is checked against its range.
    void checkRanges()
    {
        const auto& writes = console.writesReceived();
        int reported = 0;
        for (; writesChecked < writes.size(); ++writesChecked)
            if (auto why = hostile::outsideRange(writes[writesChecked], model); why.has_value() && reported++ < 5)
                ADD_FAILURE() << model.name << ": " << *why;
    }

    // The gesture's writes have reached the console: from here on, any write is one without.
    void settleAfterGesture()
    {
        app.consoleLinkDrained(5000);
        pumpMessages(100);
        checkRanges();
        messagesSeen = console.changesReceived().size();
    }

    // A write the application makes by a rule of its own, not a gesture: a pad whose type the
    // console changes gets the colour its index gives it (padIdx modulo 12, 0 to 11), and an
    // effect pad is made active.
    //
    // The property engine's relink (each time the selected channel's source changes) gives the
    // channel of the device on the USB host port, CHANNEL [9], the switches its product decides:
    // advanced processing on for every product but the two with voice knobs of their own, and
    // processing on (not bypassed) for every product id above 0. A console whose tenth channel
    // holds something else hears them again.
    bool askedByRule(const SimulatedConsole::Write& write)
    {
        if (write.node == "CHANNEL[9]")
            return (write.name == juce::Identifier("channelAdvancedProcessing") && (bool) write.value)
                   || (write.name == juce::Identifier("channelBypassProcessing") && ! (bool) write.value);
        if (! write.node.startsWith("SOUNDPADS"))
            return false;
        const auto pad = hostile::nodeAt(console.state, write.node);
        // (The index is the one the application held when the type changed, which a case may
        // have changed too; the colour's range is checked with every write.)
        if (write.name == juce::Identifier("padColourIndex"))
            return true;
        return write.name == juce::Identifier("padActive") && (bool) write.value;
    }

    bool waitFor(const hostile::AppliedConsoleCase& applied)
    {
        return pumpUntil([&] { return applied.reached(mirror()); }, 15000);
    }

    // Each case while the page `page` shows; `shown` tells that it still does.
    void sendCases(const std::string& page, const std::function<bool()>& shown)
    {
        ++pagesWalked;
        settleAfterGesture();
        for (const auto& c : cases)
        {
            if (! walkedByDefault(c.name) || ! selected("TESSIV_HOSTILE_CASES", c.name))
                continue;
            // A channel or a source of -1 is "no channel" by the property engine's rule: it tells
            // the pages, and the channel configuration dialog closes. That case is sent on the
            // other pages.
            if (page.rfind("channel", 0) == 0 && c.name.rfind("code -1 in", 0) == 0)
                continue;
            const auto where = model.name + ", " + page + ": " + c.name;
            watchdog.doing(where);
            const auto writesBefore = console.writesReceived().size();
            {
                hostile::AppliedConsoleCase applied(console.state, c);
                if (! waitFor(applied))
                    ADD_FAILURE() << where << ": the application's mirror did not follow the console";
                pumpMessages(40);
                applied.undo();
                if (! waitFor(applied))
                    ADD_FAILURE() << where << ": the application's mirror did not come back";
            }
            app.consoleLinkDrained(3000);
            pumpMessages(40);
            std::string written;
            std::size_t unasked = 0;
            const auto& writes = console.writesReceived();
            for (auto k = writesBefore; k < writes.size(); ++k)
                if (! askedByRule(writes[k]) && unasked++ < 4)
                    written += "\n    " + hostile::describe(writes[k]);
            if (unasked > 0)
                ADD_FAILURE() << where << ": " << unasked << " writes reached the console without a gesture" << written;
            checkRanges();
            messagesSeen = console.changesReceived().size();
            if (! shown())
            {
                ADD_FAILURE() << where << ": the page is no longer shown; the screen is in "
                              << app.screenshot("hostile-gone").getFullPathName();
                return;
            }
        }
    }
};

// One page of the walk: how a user reaches it from the previous step, and whether it shows.
struct Step
{
    std::string page;
    std::function<bool(ConsoleWalk&)> open;
    std::function<bool(ConsoleWalk&)> shown;
};

BravixSettings& hostOf(ConsoleWalk& w)
{
    return *w.app.host().bravixSettings;
}

bool clickAndWait(ConsoleWalk& w, juce::Component* target, const std::function<bool()>& until)
{
    if (target == nullptr || ! pollWhilePumping([&] { return target->isShowing(); }, 5000))
        return false;
    w.app.click(*target);
    const bool ok = pollWhilePumping(until, 10000);
    w.settleAfterGesture();
    return ok;
}

bool back(ConsoleWalk& w)
{
    auto* bar = dynamic_cast<TessivLookAndFeelWithTitlebar::CustomPanel*>(w.app.window().getMaximiseButton());
    if (bar == nullptr)
        return false;
    return clickAndWait(w, bar->backButton.get(), [&] { return hostOf(w).homePage->isShowing(); });
}

BravixHomePanel& home(ConsoleWalk& w)
{
    return *hostOf(w).homePage;
}

juce::Component* configPageButton(ConsoleWalk& w, ConfigButtonType type)
{
    auto& screen = *hostOf(w).deviceConfigPanel;
    for (auto* c : screen.pageColumn->list.getChildren())
        if (auto* b = dynamic_cast<ConfigTypeSelectPanel::ConfigSelectButton*>(c); b != nullptr && b->type == type)
            return b;
    return nullptr;
}

Step configPage(const std::string& name, int tab, ConfigButtonType type, std::function<juce::Component*(DeviceConfigPanel&)> page)
{
    return { "device configuration, " + name,
             [tab, type, page](ConsoleWalk& w) {
                 auto& screen = *hostOf(w).deviceConfigPanel;
                 if (! clickAndWait(w, screen.tabs[(size_t) tab].get(), [&] { return configPageButton(w, type) != nullptr; }))
                     return false;
                 return clickAndWait(w, configPageButton(w, type), [&] { return page(screen) != nullptr && page(screen)->isShowing(); });
             },
             [page](ConsoleWalk& w) { return page(*hostOf(w).deviceConfigPanel)->isShowing(); } };
}

SrcProcessingBravixTamloShared* processingTab(ConsoleWalk& w)
{
    auto& dialog = *w.app.content().chanConfigPopup;
    if (dialog.tamloContent != nullptr && dialog.tamloContent->isShowing())
        return dynamic_cast<SrcProcessingBravixTamloShared*>(dialog.tamloContent->sourceProcessing.get());
    return dynamic_cast<SrcProcessingBravixTamloShared*>(dialog.bravixContent->sourceProcessing.get());
}

ChanConfigBravixTamloShared& shownContent(ConsoleWalk& w)
{
    auto& dialog = *w.app.content().chanConfigPopup;
    if (dialog.tamloContent != nullptr && dialog.tamloContent->isShowing())
        return *dialog.tamloContent;
    return *dialog.bravixContent;
}

CustomizePadsPage& pads(ConsoleWalk& w)
{
    return *hostOf(w).padsPage;
}

// A console made current shows the page the window was on for the one before (a dialog the
// walk left open included); its home is a close and a step back away.
bool reachHome(ConsoleWalk& w)
{
    const auto atHome = [&] { return hostOf(w).homePage != nullptr && home(w).isShowing(); };
    if (pollWhilePumping(atHome, 3000))
        return true;
    if (auto& dialog = *w.app.content().chanConfigPopup; dialog.isShowing())
    {
        auto& content = shownContent(w);
        clickAndWait(w, content.closeButton.get(), [&] { return ! dialog.isVisible(); });
    }
    return back(w) || pollWhilePumping(atHome, 3000);
}

// The pages of the large and compact consoles, in the order a user meets them.
std::vector<Step> largerConsoleSteps()
{
    return {
        { "home", [](ConsoleWalk& w) { return reachHome(w); }, [](ConsoleWalk& w) { return home(w).isShowing(); } },
        { "audio setup",
          [](ConsoleWalk& w) {
              return clickAndWait(w, home(w).audioSetupButton.get(),
                                  [&] { return hostOf(w).audioSetupPage != nullptr && hostOf(w).audioSetupPage->isShowing(); });
          },
          [](ConsoleWalk& w) { return hostOf(w).audioSetupPage->isShowing(); } },
        { "channel configuration, source setup and basic processing",
          [](ConsoleWalk& w) {
              auto& dialog = *w.app.content().chanConfigPopup;
              return clickAndWait(w, &hostOf(w).audioSetupPage->strips[1]->configureButton, [&] { return dialog.isShowing(); });
          },
          [](ConsoleWalk& w) { return w.app.content().chanConfigPopup->isShowing(); } },
        { "channel processing, advanced chain",
          [](ConsoleWalk& w) {
              auto* t = processingTab(w);
              return t != nullptr && clickAndWait(w, t->advancedToggle.get(), [&] { return t->advancedControls->isShowing(); });
          },
          [](ConsoleWalk& w) { return processingTab(w)->advancedControls->isShowing(); } },
        { "channel processing, compressor editor",
          [](ConsoleWalk& w) {
              auto* t = processingTab(w);
              return clickAndWait(w, t->advancedControls->chainButtons[3].get(),
                                  [&] { return shownContent(w).processorPage->isShowing(); });
          },
          [](ConsoleWalk& w) { return shownContent(w).processorPage->isShowing(); } },
        { "channel effects",
          [](ConsoleWalk& w) {
              auto& content = shownContent(w);
              if (! clickAndWait(w, content.backButton.get(), [&] { return ! content.processorPage->isShowing(); }))
                  return false;
              auto* t = processingTab(w);
              return clickAndWait(w, t->effectsTab.get(), [&] { return t->effectsControls->isShowing(); });
          },
          [](ConsoleWalk& w) { return processingTab(w)->effectsControls->isShowing(); } },
        { "channel presets",
          [](ConsoleWalk& w) {
              auto* t = processingTab(w);
              if (! clickAndWait(w, t->processingTab.get(), [&] { return ! t->effectsControls->isShowing(); }))
                  return false;
              return clickAndWait(w, t->presetsToggle.get(), [&] { return t->presetSelector->isShowing(); });
          },
          [](ConsoleWalk& w) { return processingTab(w)->presetSelector->isShowing(); } },
        { "pads, sound pad",
          [](ConsoleWalk& w) {
              auto& content = shownContent(w);
              if (! clickAndWait(w, content.closeButton.get(), [&] { return ! w.app.content().chanConfigPopup->isVisible(); })
                  || ! back(w))
                  return false;
              if (! clickAndWait(w, home(w).padsButton.get(), [&] {
                      return hostOf(w).padsPage != nullptr && pads(w).isShowing() && ! pads(w).modeOverlay->isVisible()
                             && pads(w).bankPanel != nullptr && pads(w).bankPanel->padButtons.size() > 3;
                  }))
                  return false;
              return clickAndWait(w, pads(w).bankPanel->padButtons[0].get(), [&] { return pads(w).soundPage->isShowing(); });
          },
          [](ConsoleWalk& w) { return pads(w).soundPage->isShowing(); } },
        { "pads, effect pad",
          [](ConsoleWalk& w) {
              return clickAndWait(w, pads(w).bankPanel->padButtons[1].get(),
                                  [&] { return pads(w).fxPage != nullptr && pads(w).fxPage->isShowing(); });
          },
          [](ConsoleWalk& w) { return pads(w).fxPage->isShowing(); } },
        { "pads, voice effects popup on the robot",
          [](ConsoleWalk& w) {
              auto& popup = *w.app.content().effectsPopup;
              return clickAndWait(w, pads(w).fxPage->effectButtons[3].get(), [&] { return popup.isShowing(); });
          },
          [](ConsoleWalk& w) { return w.app.content().effectsPopup->isShowing(); } },
        { "pads, MIDI pad",
          [](ConsoleWalk& w) {
              auto& popup = *w.app.content().effectsPopup;
              if (! clickAndWait(w, &popup.getContent().doneButton, [&] { return ! popup.isVisible(); }))
                  return false;
              return clickAndWait(w, pads(w).bankPanel->padButtons[2].get(),
                                  [&] { return pads(w).midiPage != nullptr && pads(w).midiPage->isShowing(); });
          },
          [](ConsoleWalk& w) { return pads(w).midiPage->isShowing(); } },
        { "pads, mixer pad on ducking",
          [](ConsoleWalk& w) {
              return clickAndWait(w, pads(w).bankPanel->padButtons[3].get(),
                                  [&] { return pads(w).mixerPage != nullptr && pads(w).mixerPage->isShowing(); });
          },
          [](ConsoleWalk& w) { return pads(w).mixerPage->isShowing(); } },
        { "device configuration",
          [](ConsoleWalk& w) {
              if (! back(w))
                  return false;
              return clickAndWait(w, home(w).deviceConfigButton.get(),
                                  [&] { return hostOf(w).deviceConfigPanel != nullptr && hostOf(w).deviceConfigPanel->isShowing(); });
          },
          [](ConsoleWalk& w) { return hostOf(w).deviceConfigPanel->isShowing(); } },
        configPage("Headphones", 0, ConfigButtonType::Headphones, [](DeviceConfigPanel& s) -> juce::Component* { return s.headphonesPage.get(); }),
        configPage("Monitor", 0, ConfigButtonType::Monitor, [](DeviceConfigPanel& s) -> juce::Component* { return s.monitorPage.get(); }),
        configPage("Routing", 0, ConfigButtonType::Routing, [](DeviceConfigPanel& s) -> juce::Component* { return s.routingPage.get(); }),
        configPage("Listen", 0, ConfigButtonType::Listen, [](DeviceConfigPanel& s) -> juce::Component* { return s.listenPage.get(); }),
        configPage("Multitrack", 0, ConfigButtonType::Multitrack, [](DeviceConfigPanel& s) -> juce::Component* { return s.multitrackPage.get(); }),
        configPage("Processing", 0, ConfigButtonType::Processing, [](DeviceConfigPanel& s) -> juce::Component* { return s.processingPage.get(); }),
        { "device configuration, Master Levorix",
          [](ConsoleWalk& w) {
              auto& screen = *hostOf(w).deviceConfigPanel;
              return clickAndWait(w, screen.processingPage->levorixButton.get(), [&] { return screen.masterProcPopup->isShowing(); });
          },
          [](ConsoleWalk& w) { return hostOf(w).deviceConfigPanel->masterProcPopup->isShowing(); } },
        { "device configuration, Output Delay",
          [](ConsoleWalk& w) {
              auto& screen = *hostOf(w).deviceConfigPanel;
              w.app.x.press(w.app.window(), "Escape");
              pollWhilePumping([&] { return ! screen.masterProcPopup->isVisible(); }, 5000);
              w.settleAfterGesture();
              return clickAndWait(w, screen.processingPage->delayButton.get(), [&] { return screen.masterProcPopup->isShowing(); });
          },
          [](ConsoleWalk& w) { return hostOf(w).deviceConfigPanel->masterProcPopup->isShowing(); } },
        { "device configuration, Brightness",
          [](ConsoleWalk& w) {
              auto& screen = *hostOf(w).deviceConfigPanel;
              w.app.x.press(w.app.window(), "Escape");
              pollWhilePumping([&] { return ! screen.masterProcPopup->isVisible(); }, 5000);
              w.settleAfterGesture();
              if (! clickAndWait(w, screen.tabs[1].get(), [&] { return configPageButton(w, ConfigButtonType::Brightness) != nullptr; }))
                  return false;
              return clickAndWait(w, configPageButton(w, ConfigButtonType::Brightness), [&] { return screen.brightnessPage->isShowing(); });
          },
          [](ConsoleWalk& w) { return hostOf(w).deviceConfigPanel->brightnessPage->isShowing(); } },
        configPage("Metering", 1, ConfigButtonType::Metering, [](DeviceConfigPanel& s) -> juce::Component* { return s.meteringPage.get(); }),
        configPage("Haptics", 1, ConfigButtonType::Haptics, [](DeviceConfigPanel& s) -> juce::Component* { return s.hapticsPage.get(); }),
        configPage("REC Button", 1, ConfigButtonType::RecButton, [](DeviceConfigPanel& s) -> juce::Component* { return s.recButtonPage.get(); }),
        configPage("MIDI", 2, ConfigButtonType::Midi, [](DeviceConfigPanel& s) -> juce::Component* { return s.midiPage.get(); }),
        configPage("Information", 2, ConfigButtonType::Information, [](DeviceConfigPanel& s) -> juce::Component* { return s.infoPage.get(); }),
        configPage("Network", 2, ConfigButtonType::Network, [](DeviceConfigPanel& s) -> juce::Component* { return s.networkPage.get(); }),
    };
}

std::vector<Step> streamingConsoleSteps()
{
    return {
        { "home with the quick setup",
          [](ConsoleWalk& w) { return reachHome(w); },
          [](ConsoleWalk& w) { return home(w).isShowing(); } },
        { "audio setup",
          [](ConsoleWalk& w) {
              return clickAndWait(w, home(w).audioSetupButton.get(), [&] {
                  return hostOf(w).vocaloAudioSetupPage != nullptr && hostOf(w).vocaloAudioSetupPage->isShowing();
              });
          },
          [](ConsoleWalk& w) { return hostOf(w).vocaloAudioSetupPage->isShowing(); } },
        { "pads",
          [](ConsoleWalk& w) {
              if (! back(w))
                  return false;
              return clickAndWait(w, home(w).padsButton.get(), [&] { return hostOf(w).padsPage != nullptr && pads(w).isShowing(); });
          },
          [](ConsoleWalk& w) { return pads(w).isShowing(); } },
        { "device settings",
          [](ConsoleWalk& w) {
              if (! back(w))
                  return false;
              return clickAndWait(w, home(w).deviceConfigButton.get(), [&] {
                  return hostOf(w).vocaloDeviceSettings != nullptr && hostOf(w).vocaloDeviceSettings->isShowing();
              });
          },
          [](ConsoleWalk& w) { return hostOf(w).vocaloDeviceSettings->isShowing(); } },
    };
}

// Walks one console: its tile, the hostile first state's check on its first page, then the console
// at rest again and each page with the kit's cases.
void walk(ConsoleWalk& w, const std::vector<Step>& steps)
{
    w.watchdog.doing(w.model.name + ": its tile, with its hostile first state");
    // With a console current, the others' tiles are behind "<n> other devices connected", whose
    // click clears the current device.
    if (w.app.engine().currentDevice.get() != BaseSessionInfo::noDevice)
    {
        w.app.click(*w.app.content().sidebar->footer);
        ASSERT_TRUE(pollWhilePumping([&] { return w.app.engine().currentDevice.get() == BaseSessionInfo::noDevice; }))
            << w.model.name << ": the other devices' list did not come back";
    }
    ASSERT_TRUE(w.app.makeCurrent(w.serial)) << w.model.name;
    ASSERT_TRUE(steps.front().open(w)) << w.model.name << ": no home page in its hostile first state; the screen is in "
                                       << w.app.screenshot("hostile-first-state").getFullPathName();
    pumpMessages(300);
    w.settleAfterGesture();
    // Back to rest, as the console's own changes; the pages are walked from there.
    w.watchdog.doing(w.model.name + ": the console back at rest");
    hostile::bringBack(w.console.state, w.atRest);
    {
        hostile::AppliedConsoleCase marker(w.console.state, {});
        ASSERT_TRUE(w.waitFor(marker)) << w.model.name << ": the mirror did not follow the console back to rest";
    }
    w.settleAfterGesture();

    for (std::size_t k = 0; k < steps.size(); ++k)
    {
        const auto& step = steps[k];
        w.watchdog.doing(w.model.name + ": the way to " + step.page);
        if (k > 0 && ! step.open(w))
        {
            ADD_FAILURE() << w.model.name << ": " << step.page << " could not be reached; the screen is in "
                          << w.app.screenshot("hostile-" + juce::String(step.page).retainCharacters("abcdefghijklmnopqrstuvwxyz")).getFullPathName();
            return;
        }
        if (! selected("TESSIV_HOSTILE_PAGES", step.page))
            continue;
        w.sendCases(step.page, [&] { return step.shown(w); });
    }
}

} // namespace hostileConsoleWalk

// The application starts once for the three consoles and all their pages: about two and a half
// minutes on two cores.
TEST(HostileConsoleWalk, EveryPageOfTheAudioConsolesStaysLiveAndWritesNothingUnaskedOrOutOfRange)
{
    using namespace tessiv::test;
    if (! runOnOwnDisplay(true))
        return;
    AppOnScreen app;
    struct Plugged
    {
        const hostile::ConsoleModel& model;
        std::string serial;
        juce::ValueTree atRest;
        SimulatedConsole* console = nullptr;
    };
    std::vector<Plugged> consoles {
        { hostile::largeConsole(), "HOSTILE-LARGE", consoleWithPadsAtRest() },
        { hostile::compactConsole(), "HOSTILE-COMPACT", consoleWithPadsAtRest() },
        { hostile::streamingConsole(), "HOSTILE-STREAMING", streamingConsoleWithPadsAtRest() },
    };
    // The application starts bare (its start is no device's doing and may hold the message
    // thread longer on a loaded machine); the consoles come in once it runs, each with its hostile
    // state before the application connects to it.
    ASSERT_TRUE(app.start());
    app.window().setTopLeftPosition(0, 60);
    MessageThreadWatchdog watchdog;
    watchdog.doing("three hostile consoles plugged in");
    for (auto& p : consoles)
    {
        p.console = &app.plug<SimulatedConsole>({ QuorVendorId, p.model.productId, p.serial, juce::String(p.serial).toLowerCase().toStdString() });
        p.console->loadState(hostile::hostileFirstState(p.atRest, hostileConsoleWalk::reachable));
    }

    for (auto& p : consoles)
    {
        if (! hostileConsoleWalk::selected("TESSIV_HOSTILE_CONSOLES", p.model.name))
            continue;
        hostileConsoleWalk::ConsoleWalk w { app, *p.console, p.model, watchdog, p.serial, p.atRest, {} };
        w.cases = hostileConsoleWalk::withoutCovers(hostile::consoleCases(p.atRest, hostileConsoleWalk::grouping()));
        auto steps = &p.model == &hostile::streamingConsole() ? hostileConsoleWalk::streamingConsoleSteps() : hostileConsoleWalk::largerConsoleSteps();
        // The compact console shares the large one's pages; its own variants are the audio setup
        // and the channel configuration.
        if (&p.model == &hostile::compactConsole())
            steps.resize(4);
        hostileConsoleWalk::walk(w, steps);
        w.checkRanges();
        std::printf("%s: %d pages walked, %zu cases each, %zu writes received\n", p.model.name.c_str(), w.pagesWalked,
                    w.cases.size(), p.console->writesReceived().size());
    }
}
