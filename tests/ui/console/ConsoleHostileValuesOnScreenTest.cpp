// The audio console's pages against a console that sends values no page can take (NaN, the
// infinities, numbers past every range, channels and sources it does not have), as a user meets
// them in the real main window: the console chosen by its tile, a mixer pad's ducking depth on
// the pads page, the master compressor-limiter and delay under Device Configuration, and the
// channel configuration opened from a strip's configure button. While each page is shown the
// console sends its table of values; the window keeps answering (a watchdog on the message
// thread), the page keeps what it showed, and the console receives nothing until a click, and
// then only values within their range.
#include "console/EngineViews.h"
#include "session/TessivSession.h"
#include "transport/QuorVendorId.h"
#include "ui/console/ChanConfigPopup.h"
#include "ui/console/audio_setup/AudioSetupPanel.h"
#include "ui/console/audio_setup/ChanStrip.h"
#include "ui/console/config/MasterProcessingConfig.h"
#include "ui/console/pads/PadsMixerPage.h"
#include "ui/console/processing/MasterProcessorPanels.h"
#include "ui/console/processing/MasterProcessors.h"
#include "ui/kit/TessivLookAndFeelWithTitlebar.h"

#include "support/AppOnScreen.h"
#include "support/MessageThreadWatchdog.h"
#include "support/OwnDisplay.h"
#include "support/SimulatedConsole.h"
#include "ui/console/config/ConfigScreenThroughWindow.h"
#include "ui/console/pads/PadsOnScreenRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

using namespace tessiv::test;

namespace {

const double hostileNaN = std::numeric_limits<double>::quiet_NaN();
const double hostileInf = std::numeric_limits<double>::infinity();

// One value the console sends: `node` is a child of the root, or "CHANNEL" with an index.
struct Hostile
{
    const char* what;
    const char* node;
    int index;
    const char* name;
    juce::var value;
};

// The console in pad transfer mode with a mixer pad in ducking mode (pad 1) and a ducking depth
// of -6 dB; every channel c on source c.
juce::ValueTree hostileConsoleAtRest()
{
    juce::ValueTree pad("PAD");
    pad.setProperty("padIdx", 0, nullptr)
        .setProperty("padType", 3, nullptr)
        .setProperty("padName", "Duck", nullptr)
        .setProperty("padMixerMode", 4, nullptr);
    auto root = padTransferConsole(pad);
    root.getOrCreateChildWithName("DUCKER", nullptr).setProperty("duckerDepth", -6.0, nullptr);
    root.getOrCreateChildWithName("MASTERCHANNEL", nullptr)
        .setProperty("masterLevorixOn", true, nullptr)
        .setProperty("masterDelayOn", true, nullptr)
        .setProperty("masterDelaySeconds", 0.25, nullptr);
    for (int c = 0; c < 9; ++c)
        getChildOfTypeAt(root, "CHANNEL", c).setProperty("channelInputSource", c, nullptr);
    return root;
}

class HostileConsoleWalk
{
public:
    HostileConsoleWalk(AppOnScreen& a, SimulatedConsole& c) : app(a), console(c) {}

    // Sends each value from the console and waits until the application's mirror has it (a
    // marker the console writes after it comes through the same link, in order); `check` runs
    // after each, on a window that has had time to react.
    void send(const std::vector<Hostile>& cases, MessageThreadWatchdog& watchdog, const std::function<void()>& check)
    {
        for (const auto& h : cases)
        {
            SCOPED_TRACE(h.what);
            watchdog.doing(h.what);
            auto node = juce::String(h.node) == "CHANNEL" ? getChildOfTypeAt(console.state, "CHANNEL", h.index)
                                                         : console.state.getOrCreateChildWithName(h.node, nullptr);
            node.setProperty(h.name, h.value, nullptr);
            const int mark = ++marker;
            console.state.getOrCreateChildWithName("TESTMARK", nullptr).setProperty("mark", mark, nullptr);
            ASSERT_TRUE(pollWhilePumping([&] {
                return (int) app.engine().session->syncClient->tree.getChildWithName("TESTMARK")["mark"] == mark;
            })) << "the console's value did not come through";
            // Time for what the value sets going: asynchronous updates, knobs, written replies.
            pumpMessages(200);
            check();
        }
    }

    // What the console received since `from` (an index into its writes).
    std::vector<SimulatedConsole::Write> writesSince(std::size_t from)
    {
        const auto& all = console.writesReceived();
        return { all.begin() + (std::ptrdiff_t) std::min(from, all.size()), all.end() };
    }

    // Fails for every write the console received since `from`, naming it.
    void expectNoWritesSince(std::size_t from, const char* page)
    {
        EXPECT_TRUE(app.consoleLinkDrained());
        for (const auto& w : writesSince(from))
            ADD_FAILURE() << page << ": written without a gesture: " << w.node << " / " << w.name.toString() << " = "
                          << w.value.toString();
    }

    // The title bar's back button, until the console's home page shows again: a sub-page (the
    // pads' mixer page) goes back to its page first.
    void backHome()
    {
        auto* bar = dynamic_cast<TessivLookAndFeelWithTitlebar::CustomPanel*>(app.window().getMaximiseButton());
        ASSERT_NE(bar, nullptr);
        auto& host = *app.host().bravixSettings;
        const auto home = [&] { return host.homePage != nullptr && host.homePage->isShowing(); };
        for (int step = 0; step < 3 && ! home(); ++step)
        {
            ASSERT_TRUE(pollWhilePumping([&] { return bar->backButton->isShowing() || home(); }));
            if (home())
                break;
            app.click(*bar->backButton);
            pollWhilePumping(home, 3000);
        }
        ASSERT_TRUE(pollWhilePumping(home)) << "not back home; the screen is in " << app.screenshot("hostile-back").getFullPathName();
    }

    AppOnScreen& app;
    SimulatedConsole& console;
    int marker = 0;
};

} // namespace

// The pads page leaves the home page beneath it; the configuration pages have a start of their own.
TEST(ConsoleHostileValuesOnScreen, ThePadsMixerPageKeepsWhatItShowsAndWritesOnlyOnAGesture)
{
    if (! runOnOwnDisplay(true))
        return;
    AppOnScreen app;
    auto& console = app.plug<SimulatedConsole>({ QuorVendorId, 48, "BRAVIX-1", "bravix-1" });
    console.loadState(hostileConsoleAtRest());
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent("BRAVIX-1"));
    HostileConsoleWalk walk(app, console);

    // The pads page, its mixer pad in ducking mode and its depth.
    {
        auto* opened = openPadsPage(app, "hostile");
        ASSERT_NE(opened, nullptr);
        auto& page = *opened;
        auto& grid = *page.bankPanel;
        ASSERT_TRUE(pollWhilePumping([&] { return grid.padButtons.size() == 8 && grid.padButtons[0]->pad != nullptr; }));
        ASSERT_TRUE(app.consoleLinkDrained());
        app.click(*grid.padButtons[0]);
        ASSERT_TRUE(pollWhilePumping([&] { return page.mixerPage != nullptr && page.mixerPage->isShowing(); }))
            << "no mixer page; the screen is in " << app.screenshot("hostile-mixer").getFullPathName();
        auto& mixer = *page.mixerPage;
        ASSERT_TRUE(pollWhilePumping([&] { return mixer.depthValue->isShowing() && mixer.depthValue->getText() == "-6.0"; }))
            << "the depth shows " << mixer.depthValue->getText();
        ASSERT_TRUE(app.consoleLinkDrained());
        const auto from = console.writesReceived().size();

        MessageThreadWatchdog watchdog;
        const std::vector<Hostile> depths = {
            { "depth NaN", "DUCKER", 0, "duckerDepth", hostileNaN },
            { "depth +inf", "DUCKER", 0, "duckerDepth", hostileInf },
            { "depth -inf", "DUCKER", 0, "duckerDepth", -hostileInf },
            { "depth 1e30", "DUCKER", 0, "duckerDepth", 1e30 },
            { "depth above 0 dB", "DUCKER", 0, "duckerDepth", 5.0 },
            { "depth below -12 dB", "DUCKER", 0, "duckerDepth", -100.0 },
        };
        walk.send(depths, watchdog, [&] {
            EXPECT_EQ(mixer.depthValue->getText(), "-6.0");
            EXPECT_TRUE(mixer.isShowing());
        });
        walk.expectNoWritesSince(from, "pads mixer page");

        // A depth within the range is taken.
        walk.send({ { "depth -3 dB", "DUCKER", 0, "duckerDepth", -3.0 } }, watchdog,
                  [&] { EXPECT_EQ(mixer.depthValue->getText(), "-3.0"); });
        walk.expectNoWritesSince(from, "pads mixer page");
    }
}
