// The pads page of a console that sends what no console should: pads and effect sets keyed past
// the console's pads, a bank past its banks, codes past every enumeration, numbers past every
// range, NaN and names that break lines; before the application connects and while the page
// shows. Reached as a user reaches it (the console's tile, "Customize ZOPPA Pads"), with a
// watchdog on the message thread: the window stays live, shows only what the console may mean,
// writes nothing without a click, and what a click writes (a pad, a bank) is the console's own.
#include "transport/QuorVendorId.h"
#include "ui/console/EffectsPopup.h"
#include "ui/console/pads/PitchShiftInterface.h"
#include "ui/console/pads/ReverbInterface.h"

#include "PadsOnScreenRig.h"
#include "support/HostileConsoles.h"
#include "support/HostileValues.h"
#include "support/MessageThreadWatchdog.h"
#include "support/OwnDisplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>

using namespace tessiv::test;

namespace {

constexpr int consolePads = 64, consoleBanks = 8;

juce::ValueTree padNode(int index, int type, const juce::String& name)
{
    return juce::ValueTree("PAD")
        .setProperty("padIdx", index, nullptr)
        .setProperty("padType", type, nullptr)
        .setProperty("padName", name, nullptr);
}

juce::ValueTree effectSet(int index)
{
    return juce::ValueTree("EFFECTS_PARAMETERS").setProperty("effectsIdx", index, nullptr);
}

// A large console in pad transfer mode with a sound pad (pad 1), an effect pad (pad 2) whose
// voice effects are past every editor and a pad on its seventh bank; pads and effect sets keyed
// past its 64 pads (one keyed -1, as if it were the selected pad), and a bank past its eight.
juce::ValueTree hostileConsole()
{
    auto root = padTransferConsole(padNode(0, 1, "Intro"));
    root.getChildWithName("GUI").setProperty("selectedBank", 999, nullptr);
    auto pads = root.getChildWithName("SOUNDPADS");
    pads.appendChild(padNode(1, 2, "Voices"), nullptr);
    pads.appendChild(padNode(48, 1, "Far"), nullptr);
    for (int key : { -1, 64, 7992, 100000 })
        pads.appendChild(padNode(key, 1, "Ghost"), nullptr);

    root.removeChild(root.getChildWithName("PADEFFECTS"), nullptr);
    juce::ValueTree effects("PADEFFECTS");
    effects.appendChild(effectSet(1)
                            .setProperty("pitchShiftOn", true, nullptr)
                            .setProperty("pitchShiftSemitones", 1.0e9, nullptr)
                            .setProperty("reverbModel", -2.0, nullptr)
                            .setProperty("echoDelay", 0.5, nullptr),
                        nullptr);
    for (int key : { -1, 100000 })
        effects.appendChild(effectSet(key), nullptr);
    root.appendChild(effects, nullptr);
    return root;
}

juce::ValueTree childKeyed(const juce::ValueTree& parent, const char* key, int index)
{
    for (auto child : parent)
        if (child[key].isInt() && (int) child[key] == index)
            return child;
    return {};
}

} // namespace

TEST(PadsOnScreen, AHostileConsoleNeitherSticksThePageNorIsWrittenWithoutAClick)
{
    if (! runOnOwnDisplay(true))
        return;
    AppOnScreen app;
    auto& console = app.plug<SimulatedConsole>({ QuorVendorId, 48, "BRAVIX-1", "bravix-1" });
    console.loadState(hostileConsole());
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent("BRAVIX-1"));
    // Watched from here: the application's start and the console's page set are each one long
    // turn of the message thread on a loaded machine, and no measure of what the console sent.
    MessageThreadWatchdog watchdog;
    watchdog.doing("opening the pads page of a hostile console");
    auto* opened = openPadsPage(app, "hostile-pads");
    ASSERT_NE(opened, nullptr);
    auto& page = *opened;
    auto& grid = *page.bankPanel;
    ASSERT_TRUE(pollWhilePumping([&] { return grid.padButtons.size() == 8 && grid.padButtons[1]->pad != nullptr; }))
        << "the console's pads did not arrive";
    ASSERT_TRUE(app.consoleLinkDrained()) << "the console link did not drain";

    // The first bank, no pad selected and so no name; the nodes past the pads filled in with nothing.
    EXPECT_EQ(grid.bankLabel.getText(), "1");
    EXPECT_EQ(grid.padButtons.front()->index, 0);
    EXPECT_EQ(grid.nameLabel.getText(), "") << "the pad keyed -1 is shown as the selected one";
    const auto consolePadsNode = console.state.getChildWithName("SOUNDPADS");
    const auto consoleEffectsNode = console.state.getChildWithName("PADEFFECTS");
    for (int key : { -1, 64, 7992, 100000 })
        EXPECT_EQ(childKeyed(consolePadsNode, "padIdx", key).getNumProperties(), 3) << "pad " << key << " was filled in";
    for (int key : { -1, 100000 })
        EXPECT_EQ(childKeyed(consoleEffectsNode, "effectsIdx", key).getNumProperties(), 1) << "set " << key << " was filled in";

    // While the page shows, the console sends value after value that no pad can hold.
    auto& client = *app.engine().session->syncClient;
    const auto appNode = [&](const juce::ValueTree& consoleNode) -> juce::ValueTree {
        if (consoleNode.hasType("GUI"))
            return client.tree.getChildWithName("GUI");
        return childKeyed(client.tree.getChildWithName(consoleNode.getParent().getType()),
                          consoleNode.hasType("PAD") ? "padIdx" : "effectsIdx",
                          consoleNode.hasType("PAD") ? (int) consoleNode["padIdx"] : (int) consoleNode["effectsIdx"]);
    };
    struct Hostile
    {
        juce::ValueTree node;
        const char* name;
        juce::var value;
    };
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto padZero = childKeyed(consolePadsNode, "padIdx", 0);
    std::vector<Hostile> sent {
        { console.state.getChildWithName("GUI"), "selectedBank", (juce::int64) std::numeric_limits<int>::max() + 1 },
        { console.state.getChildWithName("GUI"), "selectedBank", -1 },
        { console.state.getChildWithName("GUI"), "selectedBank", consoleBanks },
        { padZero, "padType", 7 },
        { padZero, "padType", -1 },
        { padZero, "padColourIndex", 99 },
        { padZero, "padMixerMode", 1000 },
        { padZero, "padPlayMode", -5 },
        { padZero, "padTriggerChannel", 0 },
        { padZero, "padTriggerControl", 100000 },
        { padZero, "padProgress", nan },
        { padZero, "padEnvStart", 5.0 },
        { padZero, "padMixerFadeInSeconds", 1.0e30 },
    };
    for (const auto& name : hostile::texts())
        sent.push_back({ padZero, "padName", name.value });
    for (const auto& number : hostile::numbers())
        if (! (std::abs(number.value) <= 12.0))
            sent.push_back({ childKeyed(consoleEffectsNode, "effectsIdx", 1), "pitchShiftSemitones", number.value });

    const auto writesNow = [&] { return console.writesReceived().size(); };
    // What reached the console from write `from` on, named so that a failure says what it was.
    const auto writesSince = [&](std::size_t from) {
        std::string out;
        const auto& writes = console.writesReceived();
        for (auto k = from; k < writes.size(); ++k)
            out += "\n    " + hostile::describe(writes[k]);
        return out;
    };
    const auto start = writesNow();
    for (const auto& h : sent)
    {
        const auto written = writesNow();
        const auto what = juce::String(h.name) + " " + h.value.toString().substring(0, 40);
        SCOPED_TRACE(what);
        watchdog.doing(what.toStdString());
        auto node = h.node;
        node.setProperty(h.name, h.value, nullptr);
        ASSERT_TRUE(pollWhilePumping([&] {
            const auto arrived = appNode(h.node)[h.name];
            // Compared as numbers where both are: JUCE's own comparison never finds an infinity
            // equal to itself.
            if (arrived.isDouble() && h.value.isDouble())
            {
                const double a = arrived, b = h.value;
                return a == b || (std::isnan(a) && std::isnan(b));
            }
            return arrived.equalsWithSameType(h.value);
        })) << "the value did not arrive";
        EXPECT_FALSE(pollWhilePumping([&] { return writesNow() != written; }, 200)) << "written without a click:" << writesSince(written);
        EXPECT_EQ(grid.bankLabel.getText(), "1");
        EXPECT_EQ(grid.padButtons.front()->index, 0);
        EXPECT_TRUE(hostile::isOneLine(grid.padButtons.front()->nameText)) << grid.padButtons.front()->nameText;
        ASSERT_NE(grid.padButtons.front()->pad, nullptr);
        EXPECT_EQ(grid.padButtons.front()->pad->padType.get(), SvSyncTypes::Pad::PadTypeIds::Sound);
        EXPECT_TRUE(grid.padButtons.front()->icon != nullptr);
    }
    ASSERT_TRUE(app.consoleLinkDrained());
    EXPECT_EQ(writesNow(), start) << "written without a click:" << writesSince(start);

    // The effect pad: its voice effects show what an editor can, not the console's numbers.
    watchdog.doing("the effect pad's pitch shift");
    app.click(*grid.padButtons[1]);
    ASSERT_TRUE(pollWhilePumping([&] { return page.fxPage != nullptr && page.fxPage->isShowing(); }))
        << "no effect pad page; the screen is in " << app.screenshot("hostile-fx-page").getFullPathName();
    app.click(*page.fxPage->effectButtons[5]);
    auto& popup = *app.content().effectsPopup;
    auto& effects = popup.getContent();
    ASSERT_TRUE(pollWhilePumping([&] { return popup.isShowing() && effects.editors[5]->isShowing(); }))
        << "no pitch shift; the screen is in " << app.screenshot("hostile-pitch").getFullPathName();
    auto& pitch = dynamic_cast<PitchShiftInterface&>(*effects.editors[5]);
    EXPECT_EQ(pitch.valueDisplay.getText(), "+7.0");
    app.click(*effects.typeButtons[0]);
    ASSERT_TRUE(pollWhilePumping([&] { return effects.editors[0]->isShowing(); }));
    auto& reverb = dynamic_cast<ReverbInterface&>(*effects.editors[0]);
    EXPECT_EQ(reverb.roomNameLabel.getText(), "SMALL HALL");
    app.screenshot("hostile-reverb");
    app.click(effects.doneButton);
    ASSERT_TRUE(pollWhilePumping([&] { return ! popup.isVisible(); }));

    // Clicks write only the console's own pads and banks: up to its last bank (one past the
    // seventh, which holds a pad), its last pad there, and on round to the second bank.
    watchdog.doing("clicking pads and banks");
    for (int bank = 2; bank <= consoleBanks; ++bank)
    {
        app.click(*grid.bankUpButton);
        ASSERT_TRUE(pollWhilePumping([&] { return grid.bankLabel.getText() == juce::String(bank); }))
            << "bank " << bank << "; the screen is in " << app.screenshot("hostile-bank").getFullPathName();
    }
    app.click(*grid.padButtons.back());
    EXPECT_TRUE(pollWhilePumping([&] { return childKeyed(consolePadsNode, "padIdx", consolePads - 1).isValid(); }))
        << "the screen is in " << app.screenshot("hostile-last-pad").getFullPathName();
    for (const char* bank : { "1", "2" })
    {
        app.click(*grid.bankUpButton);
        ASSERT_TRUE(pollWhilePumping([&] { return grid.bankLabel.getText() == bank; }))
            << "the screen is in " << app.screenshot("hostile-bank-round").getFullPathName();
    }
    ASSERT_TRUE(app.consoleLinkDrained());
    pollWhilePumping([] { return false; }, 200);

    const auto& writes = console.writesReceived();
    ASSERT_GT(writes.size(), start);
    for (auto w = writes.begin() + (std::ptrdiff_t) start; w != writes.end(); ++w)
    {
        SCOPED_TRACE((w->node + "/" + w->name.toString() + " = " + w->value.toString() + (w->filledIn ? " (filled in)" : ""))
                         .toStdString());
        const int v = (int) w->value;
        const auto within = [&](int lo, int hi) { return w->value.isInt() && v >= lo && v <= hi; };
        const auto& name = w->name;
        if (name == juce::Identifier("padIdx"))
        {
            EXPECT_TRUE(within(0, consolePads - 1));
        }
        else if (name == juce::Identifier("selectedBank"))
        {
            EXPECT_TRUE(within(0, consoleBanks - 1));
        }
        else if (name == juce::Identifier("padTriggerControl") || name == juce::Identifier("padTriggerOn")
                 || name == juce::Identifier("padTriggerOff"))
        {
            EXPECT_TRUE(within(0, 127));
        }
        else if (name == juce::Identifier("padTriggerChannel"))
        {
            EXPECT_TRUE(within(1, 16));
        }
        else if (name == juce::Identifier("padColourIndex"))
        {
            EXPECT_TRUE(within(0, 11));
        }
        else if (w->value.isDouble())
        {
            EXPECT_TRUE(std::isfinite((double) w->value));
        }
        // The pitch shift the console holds past every editor is never answered; a set that lacked
        // a pitch, as the one made for a pad chosen on an empty place, gets the default filled in.
        if (w->name == juce::Identifier("pitchShiftSemitones"))
        {
            EXPECT_TRUE(w->filledIn) << "the console's pitch shift was answered";
        }
    }
    EXPECT_EQ((int) console.state.getChildWithName("GUI")["selectedBank"], 1);
}
