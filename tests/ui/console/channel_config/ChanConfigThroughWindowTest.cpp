// The channel configuration as a user reaches it: the simulated console chosen by its tile in the
// real main window, "Audio Setup" on its home page, strip 3's configure button, then, with
// xdotool under openbox, "Next channel" and the phantom power switch; the console's own tree
// follows each.
#include "transport/QuorVendorId.h"
#include "ui/console/BravixHomePanel.h"
#include "ui/console/BravixSettings.h"
#include "ui/console/ChanConfigPopup.h"
#include "ui/console/channel_config/ChanConfigCompBase.h"
#include "ui/console/audio_setup/AudioSetupPanel.h"
#include "ui/console/audio_setup/ChanStrip.h"

#include "support/AppOnScreen.h"
#include "support/OwnDisplay.h"
#include "support/RotaryTexts.h"
#include "support/SimulatedConsole.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace {

// The console at rest, channel c on source c, every combo input a dynamic microphone without
// phantom power.
juce::ValueTree consoleWithMicrophones()
{
    // The fixture changes only properties that the bridged console's tree already holds nodes for.
    // Each loop looks its node up by type and position, so index i is the i-th CHANNEL or
    // INPUTSOURCE child.
    auto root = bridgedConsoleAtRest();
    for (int i = 0; i < 9; ++i)
        getChildOfTypeAt(root, "CHANNEL", i).setProperty("channelInputSource", i, nullptr);
    // Seven sources get the same three values. With inputPower at 0 everywhere, a 1 seen later on
    // a source can only come from the switch the test clicks.
    for (int s = 0; s < 7; ++s)
        getChildOfTypeAt(root, "INPUTSOURCE", s)
            .setProperty("inputType", 0, nullptr)
            .setProperty("inputMicrophoneType", 2, nullptr)
            .setProperty("inputPower", 0, nullptr);
    return root;
}

} // namespace

TEST(ChanConfigThroughWindow, StripThreesConfigureButtonNextChannelAndPhantomPowerReachTheConsole)
{
    if (! runOnOwnDisplay(true))
        return;
    AppOnScreen app;
    auto& console = app.plug<SimulatedConsole>({ QuorVendorId, 0x30, "BRAVIX-1", "bravix-1" });
    // The state goes in before the start, so what the application first reads from the console
    // already has the microphones and their sources.
    console.loadState(consoleWithMicrophones());
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent("BRAVIX-1"));

    auto& host = *app.host().bravixSettings;
    // The screenshot in the message is taken only when the assertion fails, since gtest evaluates
    // the streamed operands on that branch alone.
    ASSERT_TRUE(pollWhilePumping([&] { return host.homePage != nullptr && host.homePage->isShowing(); }))
        << "no home page; the screen is in " << app.screenshot("chancfg-no-home").getFullPathName();
    auto* home = dynamic_cast<BravixHomePanelBravixTamlo*>(host.homePage.get());
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(pollWhilePumping([&] { return home->audioSetupButton->isEnabled(); }));
    // The link must be empty before the first click, so that later changes in the console's tree
    // come from the clicks and not from start-up traffic.
    ASSERT_TRUE(app.consoleLinkDrained()) << "the console link did not drain";

    app.click(*home->audioSetupButton);
    ASSERT_TRUE(pollWhilePumping([&] { return host.audioSetupPage != nullptr && host.audioSetupPage->isShowing(); }))
        << "Audio Setup; the screen is in " << app.screenshot("chancfg-audio-setup").getFullPathName();
    auto& page = *host.audioSetupPage;
    // The strips may come after the page itself, and strips[3] below needs all nine of them.
    ASSERT_TRUE(pollWhilePumping([&] { return page.strips.size() == 9; }));

    auto& dialog = *app.content().chanConfigPopup;
    app.click(page.strips[3]->configureButton);
    // Both conditions are needed: the dialog could show before its channel has changed. Indices
    // count from 0, so strip 3 is the fourth strip.
    ASSERT_TRUE(pollWhilePumping([&] { return dialog.isShowing() && dialog.channelIndex.get() == 3; }))
        << "no channel configuration; the screen is in " << app.screenshot("chancfg-open").getFullPathName();
    auto& panel = *dialog.bravixContent;
    EXPECT_EQ(dialog.ShownContent(), &panel);
    EXPECT_EQ(dialog.getBounds(), app.content().rightPanel->getBounds());
    // The selection travels over the link to the console, so the console's own tree is polled and
    // not read once.
    EXPECT_TRUE(pollWhilePumping([&] { return (int) console.state.getChildWithName("SYSTEM")["systemChannelSelected"] == 3; }));

    app.click(*panel.nextButton);
    EXPECT_TRUE(pollWhilePumping([&] {
        return dialog.channelIndex.get() == 4 && (int) console.state.getChildWithName("SYSTEM")["systemChannelSelected"] == 4;
    })) << "the console did not select channel 4; the screen is in " << app.screenshot("chancfg-next").getFullPathName();

    auto& setup = *dialog.bravixSourceSetup;
    // This one is an assertion because the click that follows needs the switch's place on the
    // screen.
    ASSERT_TRUE(pollWhilePumping([&] { return setup.phantomToggle->isShowing(); }))
        << "no phantom switch; the screen is in " << app.screenshot("chancfg-phantom").getFullPathName();
    app.click(*setup.phantomToggle->onOffButton);
    // "Next channel" moved the dialog from 3 to 4, and the fixture puts channel 4 on source 4, so
    // it is that source whose power must change.
    EXPECT_TRUE(pollWhilePumping([&] { return (int) getChildOfTypeAt(console.state, "INPUTSOURCE", 4)["inputPower"] == 1; }))
        << "the console's source 4 has no phantom power; the screen is in "
        << app.screenshot("chancfg-phantom-on").getFullPathName();

    // Each processor's editor in the window: every knob's name and value text stands whole.
    for (const auto processor : { ChannelProcessorType::highPass, ChannelProcessorType::deEsser,
                                  ChannelProcessorType::noiseGate, ChannelProcessorType::compressor,
                                  ChannelProcessorType::equaliser, ChannelProcessorType::exciter,
                                  ChannelProcessorType::panning })
    {
        SCOPED_TRACE(testing::Message() << "processor " << (int) processor);
        // The processor is chosen through the property and not by a click, because this part
        // checks only how the editors are drawn.
        panel.processorType.set(processor);
        auto& editor = *panel.processorPage;
        // Without a visible knob the check for cut texts would have nothing to look at and would
        // pass, so at least one is required first.
        ASSERT_TRUE(pollWhilePumping([&] { return editor.isShowing() && visibleRotaries(editor) > 0; }))
            << app.screenshot("chancfg-no-processor").getFullPathName();
        // Every cut text is reported as its own failure and the loop goes on to the next
        // processor. One screenshot serves all the cuts of an editor.
        const auto cut = rotaryTextsCut(editor);
        for (const auto& what : cut)
            ADD_FAILURE() << what;
        if (! cut.empty())
            ADD_FAILURE() << "the screen is in " << app.screenshot("chancfg-texts-cut").getFullPathName();
    }
    // The dialog is left with no processor chosen before the application object goes.
    panel.processorType.set(ChannelProcessorType::none);
}
