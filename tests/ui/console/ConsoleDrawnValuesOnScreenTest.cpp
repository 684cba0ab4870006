// What the audio consoles' pages draw of a value the console sends outside its domain, and what a
// gesture from it writes, in the real main window (xdotool under openbox), with the writes counted
// at the simulated console's end: the console's tile in the device list with a storage state no
// volume can have, the channel configuration's gain read-out past its range with its - and +, and
// the streaming console's mix preset outside its set. The console keeps what it sent each time.
#include "console/ConsoleDomains.h"
#include "ui/console/vocalo/MixProfileSelector.h"
#include "ui/console/vocalo/VocaloAudioSetup.h"
#include "ui/console/vocalo/VocaloQuickSetup.h"
#include "ui/console/channel_config/SourceSetupBravixTamlo.h"
#include "ui/kit/InputGainSetup.h"
#include "ui/shell/BravixDevice.h"
#include "ui/shell/DeviceListPanel.h"
#include "ui/shell/SidebarPanel.h"

#include "channel_config/ProcessingOnScreen.h"
#include "support/ConsoleBindingsWalk.h"
#include "support/MessageThreadWatchdog.h"
#include "support/OwnDisplay.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <iostream>
#include <vector>

using namespace tessiv::test;

namespace {

// The console's writes since `from` that a gesture or a page made (a default the views fill in
// where the console's node lacks it answers nothing), as "node/name=value".
std::vector<juce::String> writesSince(const SimulatedConsole& console, std::size_t from)
{
    std::vector<juce::String> made;
    const auto& all = console.writesReceived();
    for (auto i = from; i < all.size(); ++i)
        if (! all[i].filledIn)
            made.push_back(all[i].node + "/" + all[i].name.toString() + "=" + all[i].value.toString());
    return made;
}

juce::String joined(const std::vector<juce::String>& writes)
{
    return juce::StringArray(writes.data(), (int) writes.size()).joinIntoString(", ");
}

// Sets a property on the console's own tree (the console's change reaches the application over
// its link) and waits until the application's mirror holds it.
void consoleSends(AppOnScreen& app, SimulatedConsole& console, juce::ValueTree node, const juce::Identifier& name,
                  const juce::var& value)
{
    node.setProperty(name, value, nullptr);
    static int marker = 0;
    const int mark = ++marker;
    console.state.getOrCreateChildWithName("TESTMARK", nullptr).setProperty("mark", mark, nullptr);
    ASSERT_TRUE(pollWhilePumping([&] {
        return (int) app.engine().session->syncClient->tree.getChildWithName("TESTMARK")["mark"] == mark;
    })) << "the console's "
        << name.toString() << " did not come through";
    // Time for what the value sets going: repaints, asynchronous updates, written replies.
    pumpMessages(200);
}

BravixDevice* consoleTile(AppOnScreen& app)
{
    for (auto* tile : app.content().sidebar->deviceList->GetTiles())
        if (auto* console = dynamic_cast<BravixDevice*>(tile))
            return console;
    return nullptr;
}

} // namespace

TEST(ConsoleDrawnValuesOnScreen, TheTileAndTheGainReadOutDrawWithinTheirDomainsAndAStepNeverGoesAgainstItsLabel)
{
    if (! runOnOwnDisplay(true))
        return;
    AppOnScreen app;
    auto& console = app.plug<SimulatedConsole>({ QuorVendorId, 0x30, "BRAVIX-D", "bravix-d" });
    console.loadState(consoleWithBasicProcessing());
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent("BRAVIX-D"));
    auto& host = *app.host().bravixSettings;
    ASSERT_TRUE(pollWhilePumping([&] { return host.homePage != nullptr && host.homePage->isShowing(); }))
        << "no home page; the screen is in " << app.screenshot("drawn-no-home").getFullPathName();
    // The application's own writes of its start (the USB host port's channel has its processing
    // switched on, as every hosted product asks) must be in before the count begins: on a loaded
    // machine they can come after the link first drained.
    ASSERT_TRUE(app.consoleSettled(console)) << "the console is still being written";
    MessageThreadWatchdog watchdog;
    const auto from = console.writesReceived().size();

    // The tile of the chosen console with its card's row: total, free (bytes), present, ready.
    {
        auto* tile = consoleTile(app);
        ASSERT_NE(tile, nullptr);
        auto card = getChildOfTypeAt(console.state.getChildWithName("SYSTEM"), "STORAGEVOLUME", 0);
        constexpr juce::int64 gib = juce::int64 { 1 } << 30;
        struct State
        {
            const char* what;
            juce::String sent;
            juce::int64 used, total;
            bool fullBar;
        };
        const State states[] = {
            { "40 of 64 GB used", juce::String(64 * gib) + "|" + juce::String(24 * gib) + "|0|1|1", 40, 64, false },
            // Free space past the total once drew "40GB / 10GB" with the bar across the tile.
            { "free past the total", juce::String(10 * gib) + "|" + juce::String(-30 * gib) + "|0|1|1", 10, 10, true },
            { "negative sizes", juce::String(-10 * gib) + "|" + juce::String(-40 * gib) + "|0|1|1", 0, 0, false },
            { "int64's ends",
              juce::String(std::numeric_limits<juce::int64>::max()) + "|"
                  + juce::String(std::numeric_limits<juce::int64>::min()) + "|0|1|1",
              8589934591, 8589934591, true },
        };
        for (const auto& s : states)
        {
            SCOPED_TRACE(s.what);
            watchdog.doing(s.what);
            ASSERT_NO_FATAL_FAILURE(consoleSends(app, console, card, "storageVolumeState", s.sent));
            EXPECT_EQ(card["storageVolumeState"].toString(), s.sent) << "the console keeps what it sent";
            ASSERT_TRUE(pollWhilePumping([&] { return tile->firstRow != nullptr && tile->firstRow->isShowing(); }));
            auto& row = *tile->firstRow;
            EXPECT_EQ(row.used, s.used);
            EXPECT_EQ(row.total, s.total);
            EXPECT_EQ(row.getDescription(),
                      juce::String(s.used) + " GB used of " + juce::String(s.total) + " GB total");

            // On the screen: the bar's last pixel is used only when it is full, and nothing of it
            // lies beyond its box, where the used text begins (right-aligned, so blank at first).
            const auto shot = juce::ImageFileFormat::loadFrom(app.screenshot("drawn-tile"));
            ASSERT_TRUE(shot.isValid());
            const auto at = row.getScreenPosition();
            const int y = at.y + 9;
            const int barX = BravixDevice::VolumeInfo::barX, barLength = BravixDevice::VolumeInfo::barLength;
            const auto grey = [&](int x) {
                const auto c = shot.getPixelAt(at.x + x, y);
                return std::abs(c.getRed() - 0xa1) <= 2 && std::abs(c.getGreen() - 0xa1) <= 2
                    && std::abs(c.getBlue() - 0xa1) <= 2;
            };
            EXPECT_EQ(grey(barX + barLength - 6), s.fullBar);
            for (int x = barX + barLength + 1; x < barX + barLength + 5; ++x)
                EXPECT_FALSE(grey(x)) << "the used bar at " << x << " runs out of its box";
        }
    }
    ASSERT_TRUE(app.consoleLinkDrained());
    EXPECT_TRUE(writesSince(console, from).empty())
        << "written without a gesture: " << joined(writesSince(console, from));

    // Audio Setup, strip 2's configure button: channel 2 on input 3, a dynamic microphone, whose
    // gain the read-out shows (0 to 76 dB on the large console).
    auto* home = dynamic_cast<BravixHomePanelBravixTamlo*>(host.homePage.get());
    ASSERT_NE(home, nullptr);
    app.click(*home->audioSetupButton);
    ASSERT_TRUE(pollWhilePumping([&] {
        return host.audioSetupPage != nullptr && host.audioSetupPage->isShowing()
            && host.audioSetupPage->strips.size() == 9;
    })) << "no audio setup; the screen is in "
        << app.screenshot("drawn-setup").getFullPathName();
    auto& dialog = *app.content().chanConfigPopup;
    app.click(host.audioSetupPage->strips[2]->configureButton);
    ASSERT_TRUE(pollWhilePumping([&] { return dialog.isShowing() && dialog.channelIndex.get() == 2; }))
        << "no channel configuration; the screen is in " << app.screenshot("drawn-dialog").getFullPathName();
    // (The click selected channel 2 on the console; nothing else goes there without a click.)
    ASSERT_TRUE(app.consoleLinkDrained());
    const auto opened = console.writesReceived().size();
    auto& setup = *dialog.bravixSourceSetup;
    auto& readout = *setup.gainReadout;
    auto input = getChildOfTypeAt(console.state, "INPUTSOURCE", 2);
    ASSERT_NO_FATAL_FAILURE(consoleSends(app, console, input, "inputMicrophoneGain", 40));
    ASSERT_TRUE(pollWhilePumping([&] { return readout.isShowing() && readout.gain.get() == 40; }))
        << "the read-out shows " << readout.valueText.getText() << "; the screen is in "
        << app.screenshot("drawn-gain").getFullPathName();
    ASSERT_TRUE(app.consoleLinkDrained());
    EXPECT_TRUE(writesSince(console, opened).empty())
        << "written without a gesture: " << joined(writesSince(console, opened));

    // Each step is clicked in the window; what reaches the console is counted there.
    const auto click = [&](juce::Component& button, const char* what) -> std::vector<juce::String> {
        watchdog.doing(what);
        const auto before = console.writesReceived().size();
        app.click(button);
        pumpMessages(300);
        EXPECT_TRUE(app.consoleLinkDrained());
        return writesSince(console, before);
    };
    struct Sent
    {
        const char* what;
        juce::var gain;
        int drawn;
        const char* minusWrites; // nothing for a - that would raise the gain
        const char* plusWrites; // nothing for a + that would lower it
    };
    const Sent sent[] = {
        { "999 dB", 999, 76, "75", nullptr }, { "int32's top", INT_MAX, 76, "75", nullptr },
        { "-1 dB", -1, 0, nullptr, "1" },     { "int32's bottom", INT_MIN, 0, nullptr, "1" },
        { "the top", 76, 76, "75", nullptr },
    };
    for (const auto& s : sent)
    {
        SCOPED_TRACE(s.what);
        for (const bool plus : { true, false })
        {
            // The console holds the value again before each click.
            ASSERT_NO_FATAL_FAILURE(consoleSends(app, console, input, "inputMicrophoneGain", s.gain));
            EXPECT_EQ(readout.gain.get(), s.drawn);
            EXPECT_EQ(readout.valueText.getText(), juce::String(s.drawn) + "dB");
            EXPECT_TRUE(dialog.isShowing());
            const auto expected = plus ? s.plusWrites : s.minusWrites;
            const auto writes = click(plus ? *readout.plus : *readout.minus, plus ? "+" : "-");
            if (expected == nullptr)
                EXPECT_TRUE(writes.empty()) << (plus ? "+" : "-") << " wrote " << joined(writes);
            else
                EXPECT_EQ(joined(writes), juce::String("INPUTSOURCE[2]/inputMicrophoneGain=") + expected)
                    << (plus ? "+" : "-") << "; the screen is in " << app.screenshot("drawn-step").getFullPathName();
        }
    }

    // Every property the running application has bound by now, the pages' own among them, names
    // its domain.
    DomainWalk walk("the application with a console's pages open");
    walkBindings(walk, *app.engine().session->syncClient);
    std::cout << walk.family() << ": " << walk.bindings() << " bindings walked, of " << walk.properties().size()
              << " properties" << std::endl;
    EXPECT_GT(walk.bindings(), 0);
    for (const auto& fault : walk.faults())
        ADD_FAILURE() << fault;
}

TEST(ConsoleDrawnValuesOnScreen, AMixPresetOutsideItsSetIsShownAsTheCustomMixAndNothingIsWrittenForIt)
{
    if (! runOnOwnDisplay(true))
        return;
    AppOnScreen app;
    auto& console = app.plug<SimulatedConsole>({ QuorVendorId, 0x38, "VOCALO-D", "vocalo-d" });
    auto state = bridgedConsoleAtRest();
    state.getOrCreateChildWithName("AUDIO", nullptr).setProperty("activeVocaloMixPreset", 0, nullptr);
    console.loadState(state);
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent("VOCALO-D"));
    auto& host = *app.host().bravixSettings;
    ASSERT_TRUE(pollWhilePumping([&] { return host.homePage != nullptr && host.homePage->isShowing(); }))
        << "no home page; the screen is in " << app.screenshot("drawn-vocalo-home").getFullPathName();
    auto* home = dynamic_cast<BravixHomePanelVocalo*>(host.homePage.get());
    ASSERT_NE(home, nullptr);
    ASSERT_NE(home->quickSetupPage, nullptr);
    auto& quick = *home->quickSetupPage;
    ASSERT_TRUE(pollWhilePumping([&] { return host.vocaloAudioSetupPage != nullptr; }));
    ASSERT_TRUE(app.consoleSettled(console)) << "the console is still being written";
    auto audio = console.state.getChildWithName("AUDIO");
    MessageThreadWatchdog watchdog;

    // The quick setup: no preset button lit, the custom mix's descriptor and no table.
    const auto quickShowsCustom = [&] {
        for (auto* b : quick.mixProfileButtons)
            if (b->selected.get())
                return false;
        bool customDescribed = false;
        for (auto* d : quick.modeDescriptors)
            if (d->isVisible() != (d->type == -1))
                return false;
            else if (d->type == -1)
                customDescribed = true;
        return customDescribed && ! quick.mixProfileTable->isVisible();
    };
    const auto from = console.writesReceived().size();
    for (const int preset : { 99, -2, INT_MAX })
    {
        SCOPED_TRACE(preset);
        watchdog.doing("preset " + std::to_string(preset));
        ASSERT_NO_FATAL_FAILURE(consoleSends(app, console, audio, "activeVocaloMixPreset", preset));
        EXPECT_TRUE(pollWhilePumping(quickShowsCustom))
            << "the screen is in " << app.screenshot("drawn-quick").getFullPathName();
        EXPECT_EQ((int) audio["activeVocaloMixPreset"], preset) << "the console keeps what it sent";
    }

    // The audio setup page's preset row: only Custom carries its outline.
    app.click(*home->audioSetupButton);
    ASSERT_TRUE(pollWhilePumping([&] { return host.vocaloAudioSetupPage->isShowing(); }))
        << "no audio setup; the screen is in " << app.screenshot("drawn-vocalo-setup").getFullPathName();
    auto& selector = *host.vocaloAudioSetupPage->mixProfileSelector;
    for (const int preset : { 7, -9 })
    {
        SCOPED_TRACE(preset);
        ASSERT_NO_FATAL_FAILURE(consoleSends(app, console, audio, "activeVocaloMixPreset", preset));
        EXPECT_TRUE(pollWhilePumping([&] {
            for (auto& b : selector.buttons)
                if (b->selected.get() != (b->kind == -1))
                    return false;
            return true;
        })) << "the screen is in "
            << app.screenshot("drawn-selector").getFullPathName();
    }
    ASSERT_TRUE(app.consoleLinkDrained());
    EXPECT_TRUE(writesSince(console, from).empty())
        << "written without a gesture: " << joined(writesSince(console, from));

    // A click on Streaming writes its number (and its mix after it).
    watchdog.doing("Streaming");
    app.click(*selector.buttons[0]);
    EXPECT_TRUE(pollWhilePumping([&] { return (int) audio["activeVocaloMixPreset"] == 0; }))
        << "the click on Streaming; the screen is in " << app.screenshot("drawn-streaming").getFullPathName();
    EXPECT_TRUE(
        pollWhilePumping([&] { return selector.buttons[0]->selected.get() && ! selector.buttons[4]->selected.get(); }));
}
