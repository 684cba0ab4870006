// The broadcast microphone's audio setup as a user works it: the whole application under
// openbox, the simulated microphone chosen with a click on its tile, "Audio Setup" clicked, the
// Depth knob dragged with real mouse events through the X server, and Advanced switched on and
// then off through its confirmation with the keyboard; what it did is read from the simulated
// microphone.
#include "transport/QuorVendorId.h"
#include "ui/microphone/AudioSetupOverlay.h"
#include "ui/microphone/CaskoUsbSettings.h"

#include "support/Alerts.h"
#include "support/AppOnScreen.h"
#include "support/OwnDisplay.h"
#include "support/SimulatedUsbMicrophone.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace audio_setup_on_screen_test {

constexpr std::uint16_t broadcastProduct = 74;
constexpr const char* broadcastSerial = "CASKO-1";
constexpr std::uint8_t advancedCommand = 11;
constexpr std::uint8_t processingCommand = 13;

TEST(AudioSetupOnScreen, DepthDraggedReachesTheMicrophoneAndAdvancedGoesOffOnlyOnReturn)
{
    if (! runOnOwnDisplay(true))
        return;
    AppOnScreen app;
    // Firmware newer than any the application knows; every setting the model reads at 0 but
    // the processing switch, which is on (the knobs work only then).
    auto& device = app.plug<SimulatedUsbMicrophone>({ QuorVendorId, broadcastProduct, broadcastSerial, "casko-1", 99 });
    for (std::uint8_t command : { 1, 3, 4, 5, 6, 8, 11 })
        device.setSetting(command, 0);
    device.setSetting(processingCommand, 1);
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent(broadcastSerial));

    auto* page = app.shownPage<CaskoUsbSettings>();
    ASSERT_NE(page, nullptr) << "the host shows no USB microphone page";
    EXPECT_EQ(page->name, "Casko USB");
    auto& overlay = *app.content().audioSetupOverlay;
    ASSERT_TRUE(pollWhilePumping([&] { return page->button->isShowing(); }));
    app.click(*page->button);
    ASSERT_TRUE(pollWhilePumping([&] { return overlay.isShowing(); }))
        << "\"Audio Setup\" opened nothing; the screen is in " << app.screenshot("not-open").getFullPathName();
    auto& setup = *overlay.page;
    auto& simple = *setup.depthSparklePunchPanel;
    const auto uid = app.uidOf(broadcastSerial);
    EXPECT_EQ(simple.target.get(), uid);
    EXPECT_TRUE(setup.isTimerRunning());
    auto& info = app.engine().session->FindDevice(uid).info;
    ASSERT_TRUE(pollWhilePumping([&] { return info.dsp.processing.get() && simple.depthKnob.isEnabled(); }))
        << "the microphone's processing switch did not arrive";

    // The page's own timer is stopped while the drag goes on and its ticks are given by hand.
    setup.stopTimer();
    auto& depth = simple.depthKnob;
    ASSERT_TRUE(pollWhilePumping([&] { return depth.isShowing(); }));
    const auto from = app.screenCentreOf(depth);
    const double before = depth.getValue();
    for (const juce::StringArray& step : { juce::StringArray { "mousemove", juce::String(from.x), juce::String(from.y) },
                                           juce::StringArray { "mousedown", "1" },
                                           juce::StringArray { "mousemove", juce::String(from.x), juce::String(from.y - 20) },
                                           juce::StringArray { "mousemove", juce::String(from.x), juce::String(from.y - 60) },
                                           juce::StringArray { "mouseup", "1" } })
    {
        juce::StringArray command { app.x.xdotool };
        command.addArray(step);
        app.x.run(command);
    }
    ASSERT_TRUE(pumpUntil([&] { return depth.getValue() > before + 5.0 && ! depth.isMouseButtonDown(); }))
        << "the drag left Depth at " << depth.getValue();
    const auto dragged = (std::uint8_t) juce::roundToInt(depth.getValue());
    EXPECT_EQ(info.dsp.depth.get(), (unsigned char) before) << "the knob waits for the page's tick";
    setup.timerCallback();
    EXPECT_EQ(info.dsp.depth.get(), dragged);
    EXPECT_TRUE(pollWhilePumping([&] { return device.knob(0) == dragged; }))
        << "the microphone's Depth is " << (int) device.knob(0) << ", not " << (int) dragged;

    // Advanced on at once; off only after the confirmation, which Escape cancels and Return accepts.
    app.click(simple.advancedButton);
    ASSERT_TRUE(pollWhilePumping([&] { return device.setting(advancedCommand) == 1; }));
    EXPECT_TRUE(simple.compressorToggle.isShowing());
    for (const auto& [key, stays] : { std::pair { "Escape", true }, std::pair { "Return", false } })
    {
        SCOPED_TRACE(key);
        app.click(simple.advancedButton);
        juce::AlertWindow* alert = nullptr;
        ASSERT_TRUE(pollWhilePumping([&] { return (alert = findAlert()) != nullptr && alert->isShowing(); }))
            << "no confirmation; the screen is in " << app.screenshot("no-alert").getFullPathName();
        EXPECT_EQ(alert->getName(), "Disabling Advanced");
        EXPECT_TRUE(simple.confirmationShowing.get());
        app.x.press(*alert, key);
        ASSERT_TRUE(pollWhilePumping([&] { return ! simple.confirmationShowing.get(); }))
            << key << " did not close the confirmation";
        EXPECT_EQ(info.dsp.advanced.get(), stays);
        EXPECT_TRUE(pollWhilePumping([&] { return device.setting(advancedCommand) == (stays ? 1 : 0); }));
    }
    EXPECT_TRUE(pollWhilePumping([&] { return depth.isShowing(); })) << "the knobs come back";
    setup.startTimer(AudioSetupComponent::timerMs);
}

} // namespace audio_setup_on_screen_test
