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

    // Fails for every write the console received since `from`, naming it. A property the
    // console's node lacked, written with the application's default, is no such write: each
    // member of the tree's views writes its default where the console leaves it out, and the
    // voice-effects editor follows the selected pad, making its effect set in the tree when the
    // console has none (so selecting a mixer pad fills in an effect set, at a time of the
    // message loop's choosing).
    void expectNoWritesSince(std::size_t from, const char* page)
    {
        EXPECT_TRUE(app.consoleLinkDrained());
        for (const auto& w : writesSince(from))
            if (! w.filledIn)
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

TEST(ConsoleHostileValuesOnScreen, PagesKeepWhatTheyShowAndWriteOnlyOnAGesture)
{
    if (! runOnOwnDisplay(true))
        return;
    AppOnScreen app;
    auto& console = app.plug<SimulatedConsole>({ QuorVendorId, 48, "BRAVIX-1", "bravix-1" });
    console.loadState(hostileConsoleAtRest());
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent("BRAVIX-1"));
    HostileConsoleWalk walk(app, console);
    auto& host = *app.host().bravixSettings;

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
    ASSERT_NO_FATAL_FAILURE(walk.backHome());

    // Device Configuration, Processing, Master Levorix; then the delay.
    {
        DeviceConfigPanel* shown = nullptr;
        // From the home page: the console is in pad transfer mode, in which its tile opens the
        // pads page.
        ASSERT_NO_FATAL_FAILURE(openDeviceConfigurationFromHome(app, shown));
        auto& screen = *shown;
        app.click(*screen.tabs[0]);
        ASSERT_TRUE(pollWhilePumping([&] { return screen.currentButton.get() == ConfigButtonType::Headphones; }));
        juce::Component* processingButton = nullptr;
        for (auto* c : screen.pageColumn->list.getChildren())
            if (static_cast<ConfigTypeSelectPanel::ConfigSelectButton*>(c)->type == ConfigButtonType::Processing)
                processingButton = c;
        ASSERT_NE(processingButton, nullptr);
        app.click(*processingButton);
        ASSERT_TRUE(pollWhilePumping([&] { return screen.processingPage->isShowing(); }));
        app.click(*screen.processingPage->levorixButton);
        auto& popup = *screen.masterProcPopup;
        ASSERT_TRUE(pollWhilePumping([&] { return popup.isShowing() && popup.processors->levorixControls->isShowing(); }))
            << "no master processing; " << app.screenshot("hostile-master").getFullPathName();
        auto& levorix = *popup.processors->levorixControls;
        ASSERT_TRUE(app.consoleLinkDrained());
        const auto from = console.writesReceived().size();

        const auto knobsWithin = [&] {
            for (auto& knob : levorix.knobs)
                EXPECT_TRUE(knob.getValue() >= 0.0 && knob.getValue() <= 1.0) << knob.getValue();
            EXPECT_TRUE(popup.isShowing());
        };
        MessageThreadWatchdog watchdog;
        const std::vector<std::pair<const char*, juce::var>> numbers = {
            { "NaN", hostileNaN }, { "+inf", hostileInf }, { "-inf", -hostileInf }, { "1e30", 1e30 }, { "-1", -1.0 }, { "5", 5.0 }
        };
        std::vector<Hostile> levorixValues;
        for (const char* name : { "masterLevorixThreshold", "masterLevorixAttack", "masterLevorixRelease", "masterLevorixGain" })
            for (const auto& [what, value] : numbers)
                levorixValues.push_back({ what, "MASTERCHANNEL", 0, name, value });
        walk.send(levorixValues, watchdog, knobsWithin);
        walk.expectNoWritesSince(from, "master compressor-limiter");

        app.click(*popup.processors->delayTab);
        ASSERT_TRUE(pollWhilePumping([&] { return popup.processors->delayControls->isShowing(); }))
            << "no delay; " << app.screenshot("hostile-delay").getFullPathName();
        auto& delay = *popup.processors->delayControls;
        ASSERT_TRUE(app.consoleLinkDrained());
        const auto delayFrom = console.writesReceived().size();
        const std::vector<Hostile> delays = {
            { "delay NaN", "MASTERCHANNEL", 0, "masterDelaySeconds", hostileNaN },
            { "delay +inf", "MASTERCHANNEL", 0, "masterDelaySeconds", hostileInf },
            { "delay -inf", "MASTERCHANNEL", 0, "masterDelaySeconds", -hostileInf },
            { "delay 1e30", "MASTERCHANNEL", 0, "masterDelaySeconds", 1e30 },
            { "delay past float", "MASTERCHANNEL", 0, "masterDelaySeconds", 1e300 },
            { "delay -2", "MASTERCHANNEL", 0, "masterDelaySeconds", -2.0 },
        };
        walk.send(delays, watchdog, [&] {
            EXPECT_TRUE(delay.knob.getValue() >= 0.0 && delay.knob.getValue() <= 1.0) << delay.knob.getValue();
        });
        walk.expectNoWritesSince(delayFrom, "master delay");

        // A click steps from what the console holds (-2, shown at the start) to a delay within
        // its range.
        watchdog.doing("the delay's +100 button");
        app.click(*delay.increaseButton);
        ASSERT_TRUE(pollWhilePumping([&] { return ! walk.writesSince(delayFrom).empty(); }))
            << "the click wrote nothing; " << app.screenshot("hostile-delay-click").getFullPathName();
        for (const auto& w : walk.writesSince(delayFrom))
        {
            EXPECT_EQ(w.name.toString(), "masterDelaySeconds");
            EXPECT_TRUE((double) w.value >= 0.0 && (double) w.value <= 1.0) << w.value.toString();
        }

        app.x.press(app.window(), "Escape");
        ASSERT_TRUE(pollWhilePumping([&] { return ! popup.isVisible(); }));
    }
    ASSERT_NO_FATAL_FAILURE(walk.backHome());

    // Audio Setup, strip 3's configure button: the channel configuration on channel 3.
    {
        auto* home = dynamic_cast<BravixHomePanelBravixTamlo*>(host.homePage.get());
        ASSERT_NE(home, nullptr);
        ASSERT_TRUE(pollWhilePumping([&] { return home->audioSetupButton->isEnabled(); }));
        app.click(*home->audioSetupButton);
        ASSERT_TRUE(pollWhilePumping([&] { return host.audioSetupPage != nullptr && host.audioSetupPage->isShowing(); }));
        auto& setup = *host.audioSetupPage;
        ASSERT_TRUE(pollWhilePumping([&] { return setup.strips.size() == 9; }));
        auto& dialog = *app.content().chanConfigPopup;
        app.click(setup.strips[3]->configureButton);
        ASSERT_TRUE(pollWhilePumping([&] { return dialog.isShowing() && dialog.channelIndex.get() == 3; }))
            << "no channel configuration; " << app.screenshot("hostile-chancfg").getFullPathName();
        ASSERT_TRUE(pollWhilePumping(
            [&] { return (int) console.state.getChildWithName("SYSTEM")["systemChannelSelected"] == 3; }));
        ASSERT_TRUE(app.consoleLinkDrained());
        const auto from = console.writesReceived().size();

        MessageThreadWatchdog watchdog;
        const std::vector<Hostile> selections = {
            { "channel NaN", "SYSTEM", 0, "systemChannelSelected", hostileNaN },
            { "channel 999", "SYSTEM", 0, "systemChannelSelected", 999 },
            { "channel one past the console's", "SYSTEM", 0, "systemChannelSelected", 10 },
            { "channel -2", "SYSTEM", 0, "systemChannelSelected", -2 },
            { "channel past int", "SYSTEM", 0, "systemChannelSelected", 1e30 },
            { "channel 3 again", "SYSTEM", 0, "systemChannelSelected", 3 },
            { "source NaN", "CHANNEL", 3, "channelInputSource", hostileNaN },
            { "source 999", "CHANNEL", 3, "channelInputSource", 999 },
            { "source 16", "CHANNEL", 3, "channelInputSource", 16 },
            { "source -5", "CHANNEL", 3, "channelInputSource", -5 },
            { "the largest source", "CHANNEL", 3, "channelInputSource", std::numeric_limits<int>::max() },
            { "sparkle +inf", "CHANNEL", 3, "channelSparkle", hostileInf },
            { "sparkle 5", "CHANNEL", 3, "channelSparkle", 5.0 },
            { "depth NaN", "CHANNEL", 3, "channelDepth", hostileNaN },
            { "punch -1", "CHANNEL", 3, "channelPunch", -1.0 },
            { "pan NaN", "CHANNEL", 3, "channelPan", hostileNaN },
            { "pan 1e30", "CHANNEL", 3, "channelPan", 1e30 },
            { "transfer mode NaN", "SYSTEM", 0, "transferModeType", hostileNaN },
            { "transfer mode 7", "SYSTEM", 0, "transferModeType", 7 },
            { "output multi mode NaN", "OUTPUT", 0, "outputMultiMode", hostileNaN },
            { "output multi mode +inf", "OUTPUT", 0, "outputMultiMode", hostileInf },
        };
        walk.send(selections, watchdog, [&] {
            EXPECT_TRUE(dialog.isShowing()) << "the channel configuration closed";
            EXPECT_EQ(dialog.channelIndex.get(), 3);
            EXPECT_EQ(app.content().propertyEngine->selectedChannel.get(), 3);
        });
        walk.expectNoWritesSince(from, "channel configuration");

        // Back on a source the console has, the next channel is a click away.
        walk.send({ { "source 3", "CHANNEL", 3, "channelInputSource", 3 } }, watchdog, [] {});
        auto& panel = *dialog.bravixContent;
        watchdog.doing("next channel");
        app.click(*panel.nextButton);
        EXPECT_TRUE(pollWhilePumping([&] {
            return dialog.channelIndex.get() == 4 && (int) console.state.getChildWithName("SYSTEM")["systemChannelSelected"] == 4;
        })) << "the console did not select channel 4; " << app.screenshot("hostile-next").getFullPathName();
        for (const auto& w : walk.writesSince(from))
            EXPECT_TRUE(w.name.toString() == "systemChannelSelected" && (int) w.value == 4)
                << w.node << " / " << w.name.toString() << " = " << w.value.toString();
    }
}
