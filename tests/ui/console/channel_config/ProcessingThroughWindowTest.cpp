// The channel processing as a user reaches it in the real main window, with xdotool under
// openbox: the simulated large console chosen by its tile, "Audio Setup", a strip's configure
// button, then the processing tab's "Advanced", "Bypass Processing", "Advanced" again with
// "Clear" and a preset row, and the chain's
// compressor with a drag on its threshold; the console's own tree follows each, and a change the
// console makes moves the editor's knob and graph.
#include "ui/console/channel_config/ProcessingOnScreen.h"
#include "ui/console/processing/CompressorControls.h"

#include "support/OwnDisplay.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

// Clicks go in through the window and results are read back from the console's own tree, so each
// check covers the whole way from screen to console. The steps build on one another: bypass needs
// advanced mode, the reset needs both set, and the preset is chosen on the channel the reset left
// behind.
TEST(ProcessingThroughWindow, StripOnesAdvancedBypassProcessingItsResetAndAPresetReachTheConsole)
{
    // The clicks below need a real display, so a false result leaves before a window is opened.
    if (! runOnOwnDisplay(true))
        return;
    ProcessingOnScreen s;
    // These two are ASSERTs because nothing later can be clicked unless the strip's dialog is open
    // in advanced mode.
    ASSERT_TRUE(s.openStrip(1));
    ASSERT_TRUE(s.chooseAdvanced(1));
    EXPECT_EQ(s.tab().advancedToggle->getDescription(),
              juce::String("Advanced Processing Toggle: Advanced Processing Mode Active"));

    auto& bypass = *s.tab().bypassButton;
    // isShowing() also requires the parents to be visible, unlike isVisible(). A click at screen
    // coordinates needs that, so it is waited for first.
    ASSERT_TRUE(pollWhilePumping([&] { return bypass.toggle.isShowing(); }));
    s.app.click(bypass.toggle);
    // The change reaches the console through messages, so the tree is polled while they are
    // pumped, not read once after the click.
    EXPECT_TRUE(pollWhilePumping([&] { return (bool) s.channel(1)["channelBypassProcessing"]; }))
        << "the console's channel 1 is not bypassed; the screen is in "
        << s.app.screenshot("processing-bypass").getFullPathName();
    // While the channel is bypassed the chain's buttons cannot be used. Entry 3 is the one that
    // opens the compressor in the next test.
    EXPECT_TRUE(pollWhilePumping([&] { return ! s.tab().advancedControls->chainButtons[3]->isEnabled(); }));
    EXPECT_FALSE((bool) s.channel(2)["channelBypassProcessing"]) << "another channel is not touched";
    // Channel 1 was put into advanced mode above, so this catches a write that went to the wrong
    // channel.
    EXPECT_FALSE((bool) s.channel(2)["channelAdvancedProcessing"]);

    // "Advanced" again asks first; "Clear" resets channel 1 to the console's preset 1 ("Bright").
    auto& tab = s.tab();
    s.app.click(*tab.advancedToggle);
    auto& question = *s.app.content().advancedResetPop;
    // The question takes the dialog's place on screen, so both halves are required: the question
    // showing and the dialog hidden.
    ASSERT_TRUE(pollWhilePumping([&] { return question.isShowing() && ! s.dialog->isVisible(); }))
        << "no question; the screen is in " << s.app.screenshot("processing-question").getFullPathName();
    EXPECT_TRUE((bool) s.channel(1)["channelAdvancedProcessing"]) << "nothing changes before the answer";
    s.app.click(*question.getContent().button1);
    // The three properties must hold in the same poll. Bypass was switched on above, so its return
    // to false shows that the reset covers more than the mode.
    EXPECT_TRUE(pollWhilePumping([&] {
        const auto ch = s.channel(1);
        return ! (bool) ch["channelAdvancedProcessing"] && ! (bool) ch["channelBypassProcessing"]
               && (int) ch["channelCurrentFxPreset"] == 1;
    })) << "channel 1 was not reset; the screen is in " << s.app.screenshot("processing-cleared").getFullPathName();
    // The presets toggle belongs to the dialog, which was hidden for the question, so the next
    // click has to wait for it to return.
    ASSERT_TRUE(pollWhilePumping([&] { return s.dialog->isShowing() && tab.basicControls->isShowing(); }))
        << "the dialog did not come back; the screen is in " << s.app.screenshot("processing-back").getFullPathName();

    // The presets page: a click on "Warm" writes its values into channel 1.
    s.app.click(*tab.presetsToggle);
    // The list is waited for until both presets are in it, because items[0] is used straight
    // afterwards.
    ASSERT_TRUE(pollWhilePumping([&] { return tab.presetSelector->isShowing() && tab.presetSelector->items.size() == 2; }))
        << "no presets; the screen is in " << s.app.screenshot("processing-presets").getFullPathName();
    s.app.click(*tab.presetSelector->items[0]);
    // The numbers are stored as doubles and compared as floats, hence the small tolerance. Preset
    // 0 replaces the 1 left by the reset, so a click that did nothing cannot pass.
    EXPECT_TRUE(pollWhilePumping([&] {
        const auto ch = s.channel(1);
        return (int) ch["channelCurrentFxPreset"] == 0 && std::abs((float) (double) ch["channelDepth"] - 0.4f) < 1e-6f
               && std::abs((float) (double) ch["eqLowGain"] - 0.55f) < 1e-6f
               && std::abs((float) (double) ch["hpfFrequency"] - 0.3f) < 1e-6f && ! (bool) ch["channelAdvancedProcessing"];
    })) << "the console's channel 1 did not take Warm; the screen is in "
        << s.app.screenshot("processing-preset-applied").getFullPathName();
}

// Covers both directions on one control: first the knob writes to the console, then the console
// moves the knob and the graph.
TEST(ProcessingThroughWindow, StripTwosCompressorThresholdDraggedReachesTheConsoleAndTheConsoleMovesIt)
{
    if (! runOnOwnDisplay(true))
        return;
    ProcessingOnScreen s;
    ASSERT_TRUE(s.openStrip(2));
    ASSERT_TRUE(s.chooseAdvanced(2));

    auto& panel = *s.dialog->bravixContent;
    s.app.click(*s.tab().advancedControls->chainButtons[3]);
    ASSERT_TRUE(pollWhilePumping([&] { return panel.processorPage->isShowing(); }))
        << "no compressor; the screen is in " << s.app.screenshot("processing-compressor").getFullPathName();
    EXPECT_EQ(panel.processorPage->getBounds(), juce::Rectangle<int>(10, 80, 760, 335)) << "the rack page's place";
    auto& editor = *panel.processorPage;
    auto& threshold = *editor.compressorControls->threshold;
    // The knob's screen position is only meaningful once it is showing, and the drag is aimed with
    // it.
    ASSERT_TRUE(pollWhilePumping([&] { return threshold.isShowing(); }));

    // The drag is judged against the value the console holds now, so no particular starting
    // threshold is assumed.
    const float before = (float) (double) s.channel(2)["compressorThreshold"];
    const auto from = s.app.screenCentreOf(threshold);
    // Screen y grows downwards, so subtracting moves the pointer up: from y = 300 it goes to 280,
    // then to 240, with the button held. The release comes last, or the knob would stay held.
    for (const juce::StringArray& step : { juce::StringArray { "mousemove", juce::String(from.x), juce::String(from.y) },
                                           juce::StringArray { "mousedown", "1" },
                                           juce::StringArray { "mousemove", juce::String(from.x), juce::String(from.y - 20) },
                                           juce::StringArray { "mousemove", juce::String(from.x), juce::String(from.y - 60) },
                                           juce::StringArray { "mouseup", "1" } })
    {
        // Each step is its own xdotool call, the program first and the arguments after it, such as
        // "mousemove 400 300".
        juce::StringArray command { s.app.x.xdotool };
        command.addArray(step);
        s.app.x.run(command);
    }
    // The margin is on the console's 0 to 1 scale, where 0.02 of the 60 dB span is 1.2 dB, so a
    // rounding difference does not count as a drag.
    EXPECT_TRUE(pollWhilePumping([&] { return (float) (double) s.channel(2)["compressorThreshold"] > before + 0.02f; }))
        << "the console's channel 2 threshold stayed at " << before << "; the screen is in "
        << s.app.screenshot("processing-drag").getFullPathName();
    // The release must have arrived before the console changes the value, so that the knob is not
    // still being held when it should follow.
    EXPECT_TRUE(pollWhilePumping([&] { return ! threshold.isMouseButtonDown(); }));

    // The console's own change: -45 dB on its 0 to 1 scale from -60 to 0 dB.
    s.channel(2).setProperty("compressorThreshold", 0.25, nullptr);
    // 0.25 of the way from -60 to 0 is -60 + 0.25 * 60 = -45 dB, so adding 45 gives about 0 when
    // the knob and the graph have both followed.
    EXPECT_TRUE(pollWhilePumping([&] {
        return std::abs(threshold.value.get() + 45.0f) < 0.01f && std::abs(editor.compressorGraph->threshold.get() + 45.0f) < 0.01f;
    })) << "the knob reads " << threshold.value.get() << ", the graph " << editor.compressorGraph->threshold.get();
}
