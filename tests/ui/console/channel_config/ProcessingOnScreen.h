// The channel processing tab reached as a user reaches it in the real main window (xdotool
// under openbox): the simulated large console chosen by its tile, "Audio Setup", a strip's
// configure button.
#pragma once

#include "transport/QuorVendorId.h"
#include "ui/console/BravixHomePanel.h"
#include "ui/console/BravixSettings.h"
#include "ui/console/ChanConfigPopup.h"
#include "ui/console/audio_setup/AudioSetupPanel.h"
#include "ui/console/audio_setup/ChanStrip.h"
#include "console/FxPresets.h"
#include "ui/console/channel_config/SrcProcessingBravixTamloShared.h"

#include "support/AppOnScreen.h"
#include "support/SimulatedConsole.h"

#include <gtest/gtest.h>

namespace tessiv::test {

// The console at rest, channel c on source c (dynamic microphones), every channel's processing
// on, in its basic form.
inline juce::ValueTree consoleWithBasicProcessing()
{
    // ValueTree is a handle to shared data, so the setProperty calls below change this tree in
    // place even when they go through a temporary child.
    auto root = bridgedConsoleAtRest();
    // Channel i reads source i: channel 4 gets channelInputSource 4. The nine set here match the
    // nine strips that openStrip waits for.
    for (int i = 0; i < 9; ++i)
        getChildOfTypeAt(root, "CHANNEL", i)
            .setProperty("channelInputSource", i, nullptr)
            .setProperty("channelAdvancedProcessing", false, nullptr)
            .setProperty("channelBypassProcessing", false, nullptr);
    // Only sources 0 to 6 become dynamic microphones; channels 7 and 8 point at sources this loop
    // leaves as they were.
    for (int s = 0; s < 7; ++s)
        getChildOfTypeAt(root, "INPUTSOURCE", s)
            .setProperty("inputType", 0, nullptr)
            .setProperty("inputMicrophoneType", 2, nullptr);
    // Two presets: "Warm" (basic, depth 0.4 for dynamic microphones, the high-pass at 0.3) and "Bright".
    auto presets = root.getOrCreateChildWithName("FXPRESETS", nullptr);
    // The child may already exist with presets in it; emptying it leaves exactly the two added
    // below.
    presets.removeAllChildren(nullptr);
    for (const auto& [index, name] : { std::pair { 0, "Warm" }, std::pair { 1, "Bright" } })
    {
        // Both presets get the same two values, so a test can tell them apart only by name or by
        // fxPresetIdx (0 or 1).
        SvSyncEffects::ChannelProcessingPreset p;
        p.name = name;
        p.values[(size_t) SvSyncEffects::ChannelProcessingPreset::depthA] = 0.4f;
        p.values[(size_t) SvSyncEffects::ChannelProcessingPreset::hpfFrequency] = 0.3f;
        presets.appendChild(juce::ValueTree("FXPRESET")
                                .setProperty("fxPresetIdx", index, nullptr)
                                .setProperty("fxPresetContents", p.toText(), nullptr),
                            nullptr);
    }
    return root;
}

// Call openStrip first and go on only if it succeeds: tab(), channel() and chooseAdvanced() follow
// `console` and `dialog`, which are null until then. Both are borrowed pointers that this struct
// never deletes.
struct ProcessingOnScreen
{
    AppOnScreen app;
    SimulatedConsole* console = nullptr;
    ChanConfigPopup* dialog = nullptr;

    // The dialog open on `strip`'s channel, through the home page and the audio setup page.
    ::testing::AssertionResult openStrip(int strip)
    {
        console = &app.plug<SimulatedConsole>({ QuorVendorId, 0x30, "BRAVIX-P", "bravix-p" });
        // Loaded before the application starts, so it meets the console already in this state.
        console->loadState(consoleWithBasicProcessing());
        if (! app.start() || ! app.makeCurrent("BRAVIX-P"))
            return ::testing::AssertionFailure() << "the console is not current";
        auto& host = *app.host().bravixSettings;
        // The page may not exist yet, so the null test comes before isShowing() on each poll.
        if (! pollWhilePumping([&] { return host.homePage != nullptr && host.homePage->isShowing(); }))
            return ::testing::AssertionFailure() << "no home page; " << app.screenshot("processing-no-home").getFullPathName();
        auto* home = dynamic_cast<BravixHomePanelBravixTamlo*>(host.homePage.get());
        // A home page of another type makes the cast null and fails here, before the button is
        // touched. The link is checked last, once the button is enabled.
        if (home == nullptr || ! pollWhilePumping([&] { return home->audioSetupButton->isEnabled(); })
            || ! app.consoleLinkDrained())
            return ::testing::AssertionFailure() << "the home page's Audio Setup is not ready";
        app.click(*home->audioSetupButton);
        // Waiting for all nine strips makes the index below valid for `strip` from 0 to 8.
        if (! pollWhilePumping([&] {
                return host.audioSetupPage != nullptr && host.audioSetupPage->isShowing()
                       && host.audioSetupPage->strips.size() == 9;
            }))
            return ::testing::AssertionFailure() << "no audio setup; " << app.screenshot("processing-setup").getFullPathName();
        dialog = app.content().chanConfigPopup.get();
        app.click(host.audioSetupPage->strips[(size_t) strip]->configureButton);
        // Showing alone is not enough: channelIndex must also equal `strip`, so a dialog still on
        // another channel keeps the poll waiting.
        if (! pollWhilePumping([&] { return dialog->isShowing() && dialog->channelIndex.get() == strip; }))
            return ::testing::AssertionFailure() << "no channel configuration; "
                                                 << app.screenshot("processing-open").getFullPathName();
        return ::testing::AssertionSuccess();
    }

    SrcProcessingBravixTamloShared& tab()
    {
        return *dynamic_cast<SrcProcessingBravixTamloShared*>(dialog->bravixContent->sourceProcessing.get());
    }
    // Looked up afresh on each call. The result shares the console's data, so setting a property
    // on it changes the console itself.
    juce::ValueTree channel(int c) { return getChildOfTypeAt(console->state, "CHANNEL", c); }

    // The user turns on the advanced form of the open channel c.
    ::testing::AssertionResult chooseAdvanced(int c)
    {
        // The click acts on whichever channel the dialog has open, while `c` only selects the
        // channel read back. Pass the strip given to openStrip, or the wait watches the wrong
        // channel.
        auto& t = tab();
        if (! pollWhilePumping([&] { return t.advancedToggle->isShowing(); }))
            return ::testing::AssertionFailure() << "no Advanced; " << app.screenshot("processing-tab").getFullPathName();
        app.click(*t.advancedToggle);
        // This reads the console's own state, not the button's, so passing means the change
        // reached the console. The page is waited for separately below.
        if (! pollWhilePumping([&] { return (bool) channel(c)["channelAdvancedProcessing"]; }))
            return ::testing::AssertionFailure() << "the console's channel " << c << " is not advanced; "
                                                 << app.screenshot("processing-advanced").getFullPathName();
        if (! pollWhilePumping([&] { return t.advancedControls->isShowing(); }))
            return ::testing::AssertionFailure() << "no chain; " << app.screenshot("processing-chain").getFullPathName();
        return ::testing::AssertionSuccess();
    }
};

} // namespace tessiv::test
