// The audio consoles' pages against a hostile console, as a user walks them: the application
// started with one console plugged in, in a hostile first state (every property a hostile value
// of its type, keys outside their arrays), then from the console's tile, by clicks in the real
// main window under openbox, each page of a list of steps; the pages are spread over several
// application starts. On each page, once it is reached, the hostile kit's cases are made from
// what the console's tree holds then (the properties the pages need to be reached among them, and
// every property the application filled in), with the domains the application binds then, and
// sent while the page is shown, with a watchdog on the message thread. After each case: the page
// still shows, every read-out it registers shows a value within its range, and no text the
// windows draw, a label's or one a page paints itself, holds a control character, a line break
// or a bidirectional control, lies outside its component or is cut off by one around it where
// it did not at rest. Then the page's gesture, at rest and with every property at its domain's ends
// and just past them: what it writes lies within its property's range and domain, and a step
// never goes against its label. At the console's end: nothing is written without a gesture or a
// rule, and nothing the application writes lies outside its property's domain or the model's
// range.
//
// While exploring, TESSIV_HOSTILE_PAGES and TESSIV_HOSTILE_CASES (regular expressions, matched
// anywhere in the names) narrow the walk to some pages and some cases, so that one hang does not
// hide the others; TESSIV_HOSTILE_GROUPING=node or =property sends the kit's finer cases.
#include "console/SyncValueTraits.h"
#include "transport/QuorVendorId.h"
#include "ui/console/BravixHomePanel.h"
#include "ui/console/BravixSettings.h"
#include "ui/console/ChanConfigPopup.h"
#include "ui/console/EffectsPopup.h"
#include "ui/console/audio_setup/AudioSetupPanel.h"
#include "ui/console/audio_setup/ChanStrip.h"
#include "ui/console/channel_config/ChanConfigVariants.h"
#include "ui/console/channel_config/SourceSetupBravixTamlo.h"
#include "ui/console/channel_config/SrcProcessingBravixTamloShared.h"
#include "ui/console/config/ConfigTypeSelectPanel.h"
#include "ui/console/config/DeviceConfigPanel.h"
#include "ui/console/config/MasterProcessingConfig.h"
#include "ui/console/config/MixStrip.h"
#include "ui/console/config/MultitrackConfig.h"
#include "ui/console/config/MultitrackPanels.h"
#include "ui/kit/SVDialogPopup.h"
#include "ui/console/config/RoutingConfig.h"
#include "ui/console/pads/CustomizePadsPage.h"
#include "ui/console/pads/PadBankPanel.h"
#include "ui/console/pads/PadsFXPage.h"
#include "ui/console/pads/PadsMidiPage.h"
#include "ui/console/pads/PadsMixerPage.h"
#include "ui/console/pads/PadsSoundPage.h"
#include "ui/console/vocalo/VocaloDeviceSettings.h"
#include "ui/console/vocalo/VocaloAudioSetup.h"
#include "ui/kit/InputGainSetup.h"
#include "ui/kit/TessivLookAndFeelWithTitlebar.h"

#include "HostileConsoleWalk.h"

#include "support/AppOnScreen.h"
#include "support/ConsoleAtRest.h"
#include "support/ConsoleBindingsWalk.h"
#include "support/DrawnTextChecks.h"
#include "support/HostileConsoles.h"
#include "support/MessageThreadWatchdog.h"
#include "support/OwnDisplay.h"
#include "support/SimulatedConsole.h"

#include "ui/console/HostileConsoleCovers.h"

#include "ui/gallery/GalleryWalk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <vector>

namespace hostileConsoleWalk {

using namespace tessiv::test;

// The properties the pages need to be reached at all: the first state leaves them at rest.
const std::vector<juce::Identifier> reachable {
    "disableAllPhysicalButtons", "updateResetDeviceRequested", "transferModeType", "storageVolumeState", "showControlImport", "showControlExport",
    "showControlCreate", "showControlLockoutTessiv", "recordState", "padRecordState", "systemFirmwareVersion", "boardType", "outputMultiMode",
};


bool selected(const char* variable, const std::string& name)
{
    const char* pattern = std::getenv(variable);
    return pattern == nullptr || *pattern == 0 || std::regex_search(name, std::regex(pattern));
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

// A fault the walk finds that is left to a mend of its own: the case is not sent on the pages
// named, so that it does not hide what the later cases and pages find.
struct KnownFault
{
    const char* pages; // the pages' names begin with it
    const char* cases; // the cases' names begin with it
    const char* why;
};

// (None is left out now.)
const std::vector<KnownFault> knownFaults {};

const char* knownFault(const std::string& page, const std::string& name)
{
    for (const auto& k : knownFaults)
        if (page.rfind(k.pages, 0) == 0 && name.rfind(k.cases, 0) == 0)
            return k.why;
    return nullptr;
}

// How many changes the application's mirror has taken, following the mirror when a full sync
// replaces it.
struct MirrorProgress : juce::ValueTree::Listener
{
    ~MirrorProgress() override { tree.removeListener(this); }
    void follow(const juce::ValueTree& now)
    {
        if (now == tree)
            return;
        tree.removeListener(this);
        tree = now;
        tree.addListener(this);
        ++changes;
    }
    void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier&) override { ++changes; }
    void valueTreeChildAdded(juce::ValueTree&, juce::ValueTree&) override { ++changes; }
    void valueTreeChildRemoved(juce::ValueTree&, juce::ValueTree&, int) override { ++changes; }
    juce::ValueTree tree;
    std::size_t changes = 0;
};

// One console on its walk: what it received, checked as it comes.
struct ConsoleWalk
{
    AppOnScreen& app;
    SimulatedConsole& console;
    const hostile::ConsoleModel& model;
    MessageThreadWatchdog& watchdog;
    std::string serial;
    juce::ValueTree atRest;
    std::size_t writesChecked = 0;
    std::size_t messagesSeen = 0;
    int pagesWalked = 0;
    std::size_t casesSent = 0;
    int gesturesMade = 0;
    std::size_t domainsRead = 0;
    std::unique_ptr<BoundDomains> domains;
    DrawnTextChecks drawnTexts;

    juce::ValueTree mirror() { return app.engine().session->syncClient->tree; }

    // What the console received since the last look: each write is checked against the model's
    // range and the domain the application binds for it.
    void checkWrites()
    {
        const auto& writes = console.writesReceived();
        int reported = 0;
        for (; writesChecked < writes.size(); ++writesChecked)
        {
            const auto& write = writes[writesChecked];
            auto why = hostile::outsideRange(write, model);
            if (! why.has_value() && domains != nullptr)
                if (const auto problem = domains->problem(write.node, write.name, write.value))
                    why = hostile::describe(write) + ": " + *problem;
            if (why.has_value() && reported++ < 5)
                ADD_FAILURE() << model.name << ": " << *why;
        }
    }

    // The gesture's writes have reached the console: from here on, any write is one without.
    void settleAfterGesture()
    {
        app.consoleLinkDrained(5000);
        pumpMessages(100);
        checkWrites();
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
    //
    // A property the console's node lacks is answered with its default, written into the node,
    // once a page binds it (a case that selects a source nothing bound before). A mix preset
    // the console makes active is applied: the streaming console's audio setup writes its links
    // and levels.
    bool askedByRule(const SimulatedConsole::Write& write, const hostile::ConsoleCase& sent)
    {
        if (write.filledIn)
            return true;
        static const std::set<juce::Identifier> presetMix { "mixLink", "mixLevelWithAnchor", "streammixmixLevel" };
        if (presetMix.count(write.name) > 0
            && std::any_of(sent.edits.begin(), sent.edits.end(),
                           [](const hostile::TreeEdit& e) { return e.name == juce::Identifier("activeVocaloMixPreset"); }))
            return true;
        // A linked strip of the streaming console's audio setup gives its headphone level the
        // stream level the console sends.
        if (write.name == juce::Identifier("mixLevelWithAnchor")
            && std::any_of(sent.edits.begin(), sent.edits.end(),
                           [](const hostile::TreeEdit& e) { return e.name == juce::Identifier("streammixmixLevel"); }))
            return true;
        // The effect pad the pads page has selected is active while it is: a console that leaves
        // pad transfer takes the selection away, and the pad is made inactive.
        if (write.name == juce::Identifier("padActive") && ! (bool) write.value
            && std::any_of(sent.edits.begin(), sent.edits.end(), [](const hostile::TreeEdit& e) {
                   const auto mode = SyncValueTraits<int>::read(e.value);
                   return e.name == juce::Identifier("transferModeType") && ! (mode.has_value() && *mode == 2);
               }))
            return true;
        if (write.node == "CHANNEL[9]")
            return (write.name == juce::Identifier("channelAdvancedProcessing") && (bool) write.value)
                   || (write.name == juce::Identifier("channelBypassProcessing") && ! (bool) write.value);
        if (! write.node.startsWith("SOUNDPADS"))
            return false;
        // (The index is the one the application held when the type changed, which a case may
        // have changed too; the colour's range is checked with every write.)
        if (write.name == juce::Identifier("padColourIndex"))
            return true;
        return write.name == juce::Identifier("padActive") && (bool) write.value;
    }

    // The mirror follows a case at the pace the machine gives it (every text 10 kB long is some
    // megabytes on the link): the wait lasts while the mirror keeps taking the console's changes,
    // and fails once it has taken none for a minute.
    bool waitFor(const hostile::AppliedConsoleCase& applied)
    {
        constexpr juce::uint32 stallMs = 60000, mostMs = 600000;
        MirrorProgress progress;
        std::size_t seen = 0;
        auto lastMove = juce::Time::getMillisecondCounter();
        pumpUntil(
            [&] {
                if (applied.reached(mirror()))
                    return true;
                progress.follow(mirror());
                const auto now = juce::Time::getMillisecondCounter();
                if (progress.changes != seen)
                {
                    seen = progress.changes;
                    lastMove = now;
                }
                return now - lastMove > stallMs;
            },
            (int) mostMs);
        if (applied.reached(mirror()))
            return true;
        // What the link did meanwhile, for the failure this leads to.
        std::printf("%s: the mirror took %zu changes and then none for %u ms; the console sent %d chunks and had %d full "
                    "syncs asked for; the application's client is %s\n",
                    model.name.c_str(), progress.changes, (unsigned) (juce::Time::getMillisecondCounter() - lastMove),
                    console.chunksSent(), console.fullSyncRequestsReceived(),
                    app.engine().session->syncClient->synced ? "synced" : "not synced");
        std::fflush(stdout);
        return false;
    }

    // The console's changes at the pace of a link, which sends no faster than the host takes its
    // reports: a case of megabytes sent at once overflows the host's input buffer on a loaded
    // machine, and its recovery, a full sync of the same megabytes, overflows it again. After
    // each 256 kB of text the walk waits until the mirror holds the last edit.
    std::function<void(const hostile::TreeEdit&)> paced()
    {
        auto sent = std::make_shared<std::size_t>(0);
        return [this, sent](const hostile::TreeEdit& e) {
            *sent += e.value.isString() ? e.value.toString().getNumBytesAsUTF8() : 16;
            if (*sent < 256 * 1024)
                return;
            *sent = 0;
            pumpUntil([&] {
                const auto node = hostile::nodeAt(mirror(), e.node);
                return node.isValid() && node[e.name] == e.value;
            });
        };
    }

    // After a case: the page's read-outs within their ranges, each while it shows (a case that
    // takes the step's own editor away may leave a read-out beside it drawing what it took in).
    void checkReadOuts(const Step& step, const std::string& where)
    {
        if (step.readOuts)
            for (const auto& r : step.readOuts(*this))
                if (r.shown.has_value() && ! (*r.shown >= r.low && *r.shown <= r.high))
                    ADD_FAILURE() << where << ": " << r.name << " shows " << *r.shown << ", outside " << r.low << " to "
                                  << r.high << "; the screen is in " << app.screenshot("hostile-readout").getFullPathName();
    }

    // After a case, while the page shows: what the windows draw holds no control character, and
    // no text lies outside its component or is cut off by one around it that the page did not
    // draw so at rest (support/DrawnTextChecks.h: whatever draws it, a label or a page's own
    // paint).
    void checkDrawn(const std::string& where)
    {
        if (const auto report = faultsReport(drawnTexts.added()); ! report.empty())
            ADD_FAILURE() << where << ": " << report << "\n    the screen is in "
                          << app.screenshot("hostile-text").getFullPathName();
    }

    // The page's gesture made with the console's tree as it stands: every write checked against
    // its range and domain as it comes, a step against its label's way reported.
    void makeGesture(const Step& step, const std::string& where)
    {
        const auto& g = *step.gesture;
        if (g.possible && ! g.possible(*this))
            return;
        watchdog.doing(where + ": " + g.what);
        const auto held = console.state.createCopy();
        const auto before = console.writesReceived().size();
        if (! g.make(*this))
        {
            ADD_FAILURE() << where << ": " << g.what << " could not be made; the screen is in "
                          << app.screenshot("hostile-gesture").getFullPathName();
            return;
        }
        ++gesturesMade;
        settleAfterGesture();
        const auto& writes = console.writesReceived();
        for (auto k = before; k < writes.size(); ++k)
        {
            const auto& write = writes[k];
            if (! g.steps || ! g.steps(write.name) || g.direction == 0)
                continue;
            const auto wrote = SyncValueTraits<double>::read(write.value);
            const auto was = SyncValueTraits<double>::read(hostile::nodeAt(held, write.node)[write.name]);
            if (! wrote.has_value() || ! was.has_value())
                continue;
            // A value its domain keeps out never reached the page, which steps from the one it
            // kept.
            if (domains != nullptr)
                if (const auto* d = domains->lookup()(write.node, write.name); d != nullptr && d->keepsOut()
                    && ! (d->kind == DomainKind::real ? d->holdsReal(*was) : d->holdsWhole((std::int64_t) *was)))
                    continue;
            if (g.direction > 0 ? *wrote < *was : *wrote > *was)
                ADD_FAILURE() << where << ": " << g.what << " wrote " << hostile::describe(write) << " from "
                              << *was << ", against its way";
        }
    }

    // Each case while the page of `step` shows; then its gesture at rest and with the domains'
    // ends and the values just past them.
    void sendCases(const Step& step)
    {
        const auto& page = step.page;
        ++pagesWalked;
        settleAfterGesture();
        // What the page binds is bound once it shows: the domains are read, and the cases made
        // from the console's tree, now.
        domains = std::make_unique<BoundDomains>(*app.engine().session->syncClient);
        domainsRead = std::max(domainsRead, domains->size());
        auto cases = hostile::withoutCovers(hostile::consoleCases(console.state, grouping(), domains->lookup()));
        // Values that take the page away by its own rule are sent on the other pages (values
        // outside the property's domain are sent here too): a source of -1 is "no channel" by
        // the property engine's rule, and the channel configuration dialog closes; another
        // source takes the open channel to the pages of its own input; the dialog follows the
        // channel the console selects (and leaves a sub-page of the channel before). The pads
        // page shows while the console's pad storage is mounted (transfer mode 2) and leaves for
        // none or mass storage.
        const auto leavesPage = [&page](const hostile::TreeEdit& e) {
            const auto v = SyncValueTraits<int>::read(e.value);
            if (page.rfind("channel", 0) == 0)
                return e.name == juce::Identifier("systemChannelSelected")
                       || (e.name == juce::Identifier("channelInputSource") && v.has_value() && *v >= -1 && *v <= 15);
            if (page.rfind("pads, ", 0) == 0)
                return e.name == juce::Identifier("transferModeType") && v.has_value() && (*v == 0 || *v == 1);
            return false;
        };
        for (auto& c : cases)
        {
            c.edits.erase(std::remove_if(c.edits.begin(), c.edits.end(), leavesPage), c.edits.end());
            if (step.leavesPage)
                c.edits.erase(std::remove_if(c.edits.begin(), c.edits.end(), step.leavesPage), c.edits.end());
        }
        drawnTexts.atRest();
        for (const auto& c : cases)
        {
            if (! selected("TESSIV_HOSTILE_CASES", c.name))
                continue;
            if (const auto* known = knownFault(page, c.name))
            {
                std::printf("%s, %s: %s left out: %s\n", model.name.c_str(), page.c_str(), c.name.c_str(), known);
                std::fflush(stdout);
                continue;
            }
            ++casesSent;
            const auto where = model.name + ", " + page + ": " + c.name;
            watchdog.doing(where);
            const auto writesBefore = console.writesReceived().size();
            {
                hostile::AppliedConsoleCase applied(console.state, c, paced());
                if (! waitFor(applied))
                    ADD_FAILURE() << where << ": the application's mirror did not follow the console";
                pumpMessages(40);
                checkReadOuts(step, where);
                if (step.shown(*this))
                    checkDrawn(where);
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
                if (! askedByRule(writes[k], c) && unasked++ < 4)
                    written += "\n    " + hostile::describe(writes[k]);
            if (unasked > 0)
                ADD_FAILURE() << where << ": " << unasked << " writes reached the console without a gesture" << written;
            checkWrites();
            messagesSeen = console.changesReceived().size();
            if (! step.shown(*this))
            {
                ADD_FAILURE() << where << ": the page is no longer shown; the screen is in "
                              << app.screenshot("hostile-gone").getFullPathName();
                return;
            }
        }
        if (! step.gesture.has_value())
            return;
        makeGesture(step, model.name + ", " + page + ", at rest");
        for (const auto& c : cases)
        {
            const bool atAnEnd = c.name.rfind(hostile::domainTop, 0) == 0 || c.name.rfind(hostile::pastDomainTop, 0) == 0
                                 || c.name.rfind(hostile::domainBottom, 0) == 0
                                 || c.name.rfind(hostile::belowDomainBottom, 0) == 0;
            if (! atAnEnd || ! selected("TESSIV_HOSTILE_CASES", c.name))
                continue;
            const auto where = model.name + ", " + page + ", " + c.name;
            hostile::AppliedConsoleCase applied(console.state, c, paced());
            if (! waitFor(applied))
                ADD_FAILURE() << where << ": the application's mirror did not follow the console";
            pumpMessages(40);
            makeGesture(step, where);
            applied.undo();
            if (! waitFor(applied))
                ADD_FAILURE() << where << ": the application's mirror did not come back";
            settleAfterGesture();
            if (! (step.gesture->stillShown ? step.gesture->stillShown(*this) : step.shown(*this)))
            {
                ADD_FAILURE() << where << ": the page is no longer shown after its gesture; the screen is in "
                              << app.screenshot("hostile-gesture-gone").getFullPathName();
                return;
            }
        }
    }
};

AppOnScreen& appOf(ConsoleWalk& w)
{
    return w.app;
}

const hostile::ConsoleModel& modelOf(ConsoleWalk& w)
{
    return w.model;
}

void settle(ConsoleWalk& w)
{
    w.settleAfterGesture();
}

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

// The source setup's gain read-out of the channel configuration dialog, while it shows.
InputGainSetup* gainReadout(ConsoleWalk& w)
{
    auto& dialog = *w.app.content().chanConfigPopup;
    for (SourceSetupBase* setup : { (SourceSetupBase*) dialog.bravixSourceSetup, (SourceSetupBase*) dialog.tamloSourceSetup })
        if (setup != nullptr && setup->isShowing() && setup->gainReadout != nullptr)
            return setup->gainReadout.get();
    return nullptr;
}

// The pads' bank row, on every pads page: the bank it shows and the banks its buttons lead to,
// each one of this console's banks, whatever bank the console selects. The row shows beside
// the pad editor a step opens and stays when a case takes that editor away (with every property
// at its domain's top, the bank past the grid's among them, it can), so it is checked whenever
// it shows.
std::vector<ReadOut> padBankReadOuts(ConsoleWalk& w)
{
    if (hostOf(w).padsPage == nullptr || pads(w).bankPanel == nullptr || ! pads(w).bankPanel->bankLabel.isShowing())
        return {};
    const auto& bank = *pads(w).bankPanel;
    const double last = w.model.banks - 1;
    return { { "the pads' bank shown", (double) bank.bankLabel.getText().getIntValue() - 1, 0.0, last },
             { "the bank the pads' up button leads to", (double) bank.bankAfterUp(), 0.0, last },
             { "the bank the pads' down button leads to", (double) bank.bankAfterDown(), 0.0, last } };
}

// The large and compact consoles' audio setup, channel configuration and pads, in the order a
// user meets them.
std::vector<Step> channelAndPadsSteps()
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
          [](ConsoleWalk& w) { return w.app.content().chanConfigPopup->isShowing(); },
          [](ConsoleWalk& w) -> std::vector<ReadOut> {
              // The gain of the source's input type: the widest of the three is -24 to 76 dB.
              auto* gain = gainReadout(w);
              if (gain == nullptr || ! gain->isShowing())
                  return { { "the input gain", std::nullopt } };
              return { { "the input gain", (double) gain->gain.get(), -24.0, 76.0 } };
          },
          Gesture { "the input gain's +",
                    [](ConsoleWalk& w) {
                        auto* gain = gainReadout(w);
                        if (gain == nullptr || ! gain->isShowing())
                            return false;
                        w.app.click(*gain->plus);
                        pumpMessages(100);
                        return true;
                    },
                    [](const juce::Identifier& name) { return name.toString().endsWith("Gain"); }, +1 } },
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
          [](ConsoleWalk& w) { return pads(w).soundPage->isShowing(); },
          padBankReadOuts },
        { "pads, effect pad",
          [](ConsoleWalk& w) {
              return clickAndWait(w, pads(w).bankPanel->padButtons[1].get(),
                                  [&] { return pads(w).fxPage != nullptr && pads(w).fxPage->isShowing(); });
          },
          [](ConsoleWalk& w) { return pads(w).fxPage->isShowing(); },
          padBankReadOuts },
        { "pads, voice effects popup on the robot",
          [](ConsoleWalk& w) {
              auto& popup = *w.app.content().effectsPopup;
              return clickAndWait(w, pads(w).fxPage->effectButtons[3].get(), [&] { return popup.isShowing(); });
          },
          [](ConsoleWalk& w) { return w.app.content().effectsPopup->isShowing(); },
          padBankReadOuts },
        { "pads, MIDI pad",
          [](ConsoleWalk& w) {
              auto& popup = *w.app.content().effectsPopup;
              if (! clickAndWait(w, &popup.getContent().doneButton, [&] { return ! popup.isVisible(); }))
                  return false;
              return clickAndWait(w, pads(w).bankPanel->padButtons[2].get(),
                                  [&] { return pads(w).midiPage != nullptr && pads(w).midiPage->isShowing(); });
          },
          [](ConsoleWalk& w) { return pads(w).midiPage->isShowing(); },
          padBankReadOuts },
        { "pads, mixer pad on ducking",
          [](ConsoleWalk& w) {
              return clickAndWait(w, pads(w).bankPanel->padButtons[3].get(),
                                  [&] { return pads(w).mixerPage != nullptr && pads(w).mixerPage->isShowing(); });
          },
          [](ConsoleWalk& w) { return pads(w).mixerPage->isShowing(); },
          padBankReadOuts,
          Gesture { "the bank up and back down", [](ConsoleWalk& w) {
                       auto& bank = *pads(w).bankPanel;
                       if (! bank.bankUpButton->isShowing())
                           return false;
                       w.app.click(*bank.bankUpButton);
                       w.settleAfterGesture();
                       w.app.click(*bank.bankDownButton);
                       pumpMessages(100);
                       return true;
                   },
                    {}, 0, [](ConsoleWalk& w) { return pads(w).bankPanel->bankUpButton->isShowing(); } } },
    };
}

// The USB 1 Output's choice that turns its multitrack off when the lit one is on, and on
// otherwise, whose question then shows. False when no question came (the click was made).
bool askUsbOutput(ConsoleWalk& w)
{
    auto& screen = *hostOf(w).deviceConfigPanel;
    auto& choices = screen.multitrackPage->usbOutPanel->choices;
    auto& choice = choices.offButton->selected ? *choices.preFaderButton : *choices.offButton;
    if (! choice.isShowing())
        return false;
    w.app.click(choice);
    return pollWhilePumping([&] { return screen.confirmPopup->isShowing(); }, 3000);
}

// The large and compact consoles' device configuration, from their home page; the USB 1
// Output's question on one of them (the two share the page).
std::vector<Step> configurationSteps(bool withUsbQuestion)
{
    std::vector<Step> steps {
        { "home", [](ConsoleWalk& w) { return reachHome(w); }, [](ConsoleWalk& w) { return home(w).isShowing(); } },
        { "device configuration",
          [](ConsoleWalk& w) {
              return clickAndWait(w, home(w).deviceConfigButton.get(),
                                  [&] { return hostOf(w).deviceConfigPanel != nullptr && hostOf(w).deviceConfigPanel->isShowing(); });
          },
          [](ConsoleWalk& w) { return hostOf(w).deviceConfigPanel->isShowing(); } },
        configPage("Headphones", 0, ConfigButtonType::Headphones, [](DeviceConfigPanel& s) -> juce::Component* { return s.headphonesPage.get(); }),
        configPage("Monitor", 0, ConfigButtonType::Monitor, [](DeviceConfigPanel& s) -> juce::Component* { return s.monitorPage.get(); }),
        configPage("Routing", 0, ConfigButtonType::Routing, [](DeviceConfigPanel& s) -> juce::Component* { return s.routingPage.get(); }),
        // An output on its custom mix: each strip's fader draws its source's send within 0 to 1.
        // (No gesture: with every channel's source at an end of its domain no strip shows.)
        { "device configuration, Routing, Headphones 1 on its custom mix",
          [](ConsoleWalk& w) {
              auto& routing = *hostOf(w).deviceConfigPanel->routingPage;
              if (! clickAndWait(w, routing.outputButtons[0].get(), [&] { return routing.mixesPanel->customButton->isShowing(); }))
                  return false;
              return clickAndWait(w, routing.mixesPanel->customButton.get(),
                                  [&] { return ! routing.mixesPanel->strips.isEmpty() && routing.mixesPanel->strips[0]->fader.isShowing(); });
          },
          [](ConsoleWalk& w) { return hostOf(w).deviceConfigPanel->routingPage->mixesPanel->strips[0]->isShowing(); },
          [](ConsoleWalk& w) {
              std::vector<ReadOut> readOuts;
              auto& strips = hostOf(w).deviceConfigPanel->routingPage->mixesPanel->strips;
              for (int k = 0; k < strips.size(); ++k)
              {
                  auto& fader = strips[k]->fader;
                  readOuts.push_back({ "the send of routing strip " + std::to_string(k + 1),
                                       fader.isShowing() ? std::optional<double>(fader.level.get()) : std::nullopt, 0.0, 1.0 });
              }
              return readOuts;
          } },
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
    if (! withUsbQuestion)
        return steps;
    auto multitrack = std::find_if(steps.begin(), steps.end(), [](const Step& s) { return s.page == "device configuration, Multitrack"; });
    // The USB 1 output's choice that turns its multitrack on or off asks first, in the screen's
    // question; its Apply writes the one mode.
    steps.insert(multitrack + 1, Step
        { "device configuration, Multitrack, the USB 1 Output's question",
          [](ConsoleWalk& w) {
              auto& multitrack = *hostOf(w).deviceConfigPanel->multitrackPage;
              return clickAndWait(w, multitrack.usbOutputButton.get(), [&] { return multitrack.usbOutPanel->isShowing(); })
                     && askUsbOutput(w);
          },
          [](ConsoleWalk& w) { return hostOf(w).deviceConfigPanel->confirmPopup->isShowing(); },
          [](ConsoleWalk& w) -> std::vector<ReadOut> {
              auto& choices = hostOf(w).deviceConfigPanel->multitrackPage->usbOutPanel->choices;
              if (! choices.offButton->isShowing())
                  return {};
              const double lit = (choices.offButton->selected ? 1 : 0) + (choices.preFaderButton->selected ? 1 : 0)
                                 + (choices.postFaderButton->selected ? 1 : 0);
              return { { "the USB 1 Output's choices lit", lit, 0.0, 1.0 } };
          },
          Gesture { "its Apply",
                    [](ConsoleWalk& w) {
                        auto& question = *hostOf(w).deviceConfigPanel->confirmPopup;
                        if (! hostOf(w).deviceConfigPanel->multitrackPage->usbOutPanel->isShowing())
                            return false;
                        // (Between two modes that are both on, the choice writes without asking.)
                        if (! question.isShowing() && ! askUsbOutput(w))
                            return ! question.isShowing();
                        w.app.click(*question.getContent().button1);
                        return pollWhilePumping([&] { return ! question.isShowing(); }, 5000);
                    },
                    {}, 0, [](ConsoleWalk& w) { return hostOf(w).deviceConfigPanel->multitrackPage->usbOutPanel->isShowing(); } } });
    return steps;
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
          [](ConsoleWalk& w) { return hostOf(w).vocaloAudioSetupPage->isShowing(); },
          [](ConsoleWalk& w) -> std::vector<ReadOut> {
              // One mix preset is lit: the console's, or Custom for one no page knows.
              auto& selector = *hostOf(w).vocaloAudioSetupPage->mixProfileSelector;
              double lit = 0;
              for (auto& b : selector.buttons)
                  lit += b->selected.get() ? 1 : 0;
              return { { "the mix presets lit", lit, 1.0, 1.0 } };
          },
          Gesture { "the Presentation preset", [](ConsoleWalk& w) {
                       auto& selector = *hostOf(w).vocaloAudioSetupPage->mixProfileSelector;
                       if (! selector.buttons[1]->isShowing())
                           return false;
                       w.app.click(*selector.buttons[1]);
                       pumpMessages(100);
                       return true;
                   } } },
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
        if (! step.walked || ! selected("TESSIV_HOSTILE_PAGES", step.page))
            continue;
        w.sendCases(step);
    }
}

// Starts the application with one console of `model` plugged in, in its hostile first state,
// and walks `steps` from its tile.
void walkConsole(const hostile::ConsoleModel& model, const std::string& serial, const juce::ValueTree& atRest,
                 const std::vector<Step>& steps)
{
    if (! runOnOwnDisplay(true))
        return;
    AppOnScreen app;
    // The application starts bare (its start is no device's doing and may hold the message
    // thread longer on a loaded machine); the console comes in once it runs, with its hostile
    // state before the application connects to it.
    ASSERT_TRUE(app.start());
    app.window().setTopLeftPosition(0, 60);
    MessageThreadWatchdog watchdog;
    watchdog.doing("a hostile " + model.name + " plugged in");
    auto& console = app.plug<SimulatedConsole>({ QuorVendorId, model.productId, serial, juce::String(serial).toLowerCase().toStdString() });
    console.loadState(hostile::hostileFirstState(atRest, reachable));
    ConsoleWalk w { app, console, model, watchdog, serial, atRest, 0, 0, 0, 0, 0, 0, nullptr, {} };
    walk(w, steps);
    w.checkWrites();
    std::printf("%s: %d pages walked, %zu cases sent, %d gestures made, %zu properties bound with a domain at most, "
                "%zu writes received, drawn texts looked at %d times (%d of them in pixels)\n",
                model.name.c_str(), w.pagesWalked, w.casesSent, w.gesturesMade, w.domainsRead, console.writesReceived().size(),
                w.drawnTexts.looks(), w.drawnTexts.looksInPixels());
    std::fflush(stdout);
}

} // namespace hostileConsoleWalk

// Each test starts the application once, for one console and some of its pages, and is a test
// of its own for CTest, so that the walks share the machine's cores.
TEST(HostileLargeConsoleWalk, ChannelsAndPads)
{
    hostileConsoleWalk::walkConsole(tessiv::test::hostile::largeConsole(), "HOSTILE-LARGE", tessiv::test::consoleWithPadsAtRest(),
                                    hostileConsoleWalk::channelAndPadsSteps());
}

TEST(HostileLargeConsoleConfigurationWalk, DeviceConfiguration)
{
    hostileConsoleWalk::walkConsole(tessiv::test::hostile::largeConsole(), "HOSTILE-LARGE", tessiv::test::consoleWithPadsAtRest(),
                                    hostileConsoleWalk::configurationSteps(true));
}

TEST(HostileCompactConsoleWalk, ChannelsAndPads)
{
    hostileConsoleWalk::walkConsole(tessiv::test::hostile::compactConsole(), "HOSTILE-COMPACT", tessiv::test::consoleWithPadsAtRest(),
                                    hostileConsoleWalk::channelAndPadsSteps());
}

TEST(HostileCompactConsoleConfigurationWalk, DeviceConfiguration)
{
    hostileConsoleWalk::walkConsole(tessiv::test::hostile::compactConsole(), "HOSTILE-COMPACT", tessiv::test::consoleWithPadsAtRest(),
                                    hostileConsoleWalk::configurationSteps(false));
}

TEST(HostileStreamingConsoleWalk, EveryPage)
{
    hostileConsoleWalk::walkConsole(tessiv::test::hostile::streamingConsole(), "HOSTILE-STREAMING",
                                    tessiv::test::streamingConsoleWithPadsAtRest(), hostileConsoleWalk::streamingConsoleSteps());
}
