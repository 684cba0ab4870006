// The small interface's page as a user works it: the whole application under openbox, the
// simulated interface chosen with a click on its tile, its mode and high-pass buttons clicked
// (each click's settings, exactly, at the simulated device), its input level dragged with real
// mouse events through the X server, and the level's call-out closed by a click beside it and by
// Escape; what it did is read from the simulated device, the session's record and the machine's
// input volume.
#include "transport/QuorVendorId.h"
#include "ui/microphone/QuilloSettings.h"
#include "ui/microphone/UsbLevelControls.h"

#include "support/AppOnScreen.h"
#include "support/OwnDisplay.h"
#include "support/SimulatedUsbMicrophone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace tessiv::test;

namespace {

constexpr std::uint16_t interfaceProduct = 35;
constexpr const char* interfaceSerial = "QUILLO-1";
// The command that holds input 1's high-pass setting.
constexpr std::uint8_t highPass1Command = 3;

} // namespace

TEST(QuilloOnScreen, HighPassClicksReachTheDeviceAndADraggedLevelReachesTheGainWithinTwoTicks)
{
    if (! runOnOwnDisplay(true))
        return;
    AppOnScreen app;
    // Firmware newer than any the application knows: no update holds it back. The interface
    // starts merged, filters off, direct monitoring off.
    auto& device = app.plug<SimulatedUsbMicrophone>({ QuorVendorId, interfaceProduct, interfaceSerial, "quillo-1", 99 });
    for (std::uint8_t command = 0; command <= 6; ++command)
        device.setSetting(command, 0);
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent(interfaceSerial));

    auto* page = app.shownPage<QuilloSettings>();
    ASSERT_NE(page, nullptr) << "the host shows no small interface page";
    auto& info = app.engine().session->FindDevice(page->target.get()).info;
    ASSERT_TRUE(pollWhilePumping([&] { return page->hpf1.isShowing() && page->level1.isShowing(); }));
    EXPECT_EQ(page->hpf1Caption.getText(), "Input 1 HPF");

    // Each click and every setting the device is sent for it ("command:=value", in order, each
    // as often as it comes; the model's keep-alive, command 7, is its own): the mode through
    // split and back, "Input 1 HPF" from off to 75 Hz and 150 Hz, "Input 2 HPF" round to off, the
    // direct monitoring on and off.
    struct Click
    {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> sent;
    };
    const auto clickOn = [&](juce::Component& c) {
        ASSERT_TRUE(pollWhilePumping([&] { return c.isShowing(); }))
            << "not on show; the screen is in " << app.screenshot("quillo-click").getFullPathName();
        app.click(c);
    };
    auto& monitor = page->directMonitor;
    const Click clicks[] = {
        { "mode, to split", [&] { clickOn(page->modeButton); }, { "0:=1" } },
        { "Input 1 HPF, to 75 Hz", [&] { clickOn(page->hpf1); }, { "3:=1" } },
        { "Input 1 HPF, to 150 Hz", [&] { clickOn(page->hpf1); }, { "3:=2" } },
        { "Input 2 HPF, to 75 Hz", [&] { clickOn(page->hpf2); }, { "4:=1" } },
        { "Input 2 HPF, to 150 Hz", [&] { clickOn(page->hpf2); }, { "4:=2" } },
        { "Input 2 HPF, off", [&] { clickOn(page->hpf2); }, { "4:=0" } },
        { "mode, to stereo input 1", [&] { clickOn(page->modeButton); }, { "0:=2" } },
        { "mode, back to merged", [&] { clickOn(page->modeButton); }, { "0:=0" } },
        // The one direct-monitor switch takes both pairs: on, each pair's level goes before its
        // switch; off, the switches alone.
        { "DIRECT_MONITOR, its call-out", [&] { clickOn(monitor); }, {} },
        { "the call-out's switch, on", [&] { clickOn(monitor.callout.toggle); }, { "2:=0", "1:=1", "6:=0", "5:=1" } },
        { "the call-out's switch, off", [&] { clickOn(monitor.callout.toggle); }, { "1:=0", "5:=0" } },
    };
    const auto sentSince = [&](std::size_t from) {
        std::vector<std::string> sent;
        const auto all = device.commands(3);
        for (std::size_t i = from; i < all.size(); ++i)
            if (all[i].size() == 3 && all[i][1] == 0 && all[i][0] != 7)
                sent.push_back(std::to_string(all[i][0]) + ":=" + std::to_string(all[i][2]));
        return sent;
    };
    for (const auto& click : clicks)
    {
        SCOPED_TRACE(click.what);
        const auto from = device.commands(3).size();
        click.act();
        if (HasFatalFailure())
            return;
        EXPECT_TRUE(pollWhilePumping([&] { return sentSince(from).size() >= click.sent.size(); }));
        // A second copy or a late write has come by now.
        pumpMessages(400);
        EXPECT_EQ(sentSince(from), click.sent);
    }
    // The direct-monitor call-out goes before the level's opens, closed as its control closes it.
    closeCallOutHolding(monitor.callout);
    ASSERT_TRUE(pollWhilePumping([&] { return ! monitor.callout.isShowing(); }));
    EXPECT_EQ(device.setting(highPass1Command), 2) << "the 150 Hz code";
    EXPECT_EQ(info.hpf[0].get(), HighPassFiltrable::high);
    EXPECT_EQ(info.hpf[1].get(), HighPassFiltrable::off) << "input 2's filter went round to off";
    EXPECT_EQ((int) info.quilloInfo.channelMode.get(), 0);

    // The level call-out opens beside its control.
    auto& mic = info.micLevels[0];
    ASSERT_TRUE(mic.hasGainControl.get());
    const float minDb = mic.minGainDb.get(), maxDb = mic.maxGainDb.get();
    ASSERT_LT(minDb, maxDb);
    EXPECT_EQ(page->level1.level.get(), 100) << "0 dB at the top of the range";
    app.click(page->level1);
    auto& slider = page->level1.callout.slider;
    juce::CallOutBox* box = nullptr;
    ASSERT_TRUE(pollWhilePumping([&] {
        box = page->level1.callout.findParentComponentOfClass<juce::CallOutBox>();
        return box != nullptr && slider.isShowing();
    })) << "no call-out; the screen is in " << app.screenshot("no-callout").getFullPathName();
    ASSERT_TRUE(app.x.settled(*box)) << "the call-out is not where JUCE has it";
    const auto control = page->level1.getScreenBounds();
    const auto boxBounds = box->getScreenBounds();
    EXPECT_LT(boxBounds.getConstrainedPoint(control.getCentre()).getDistanceFrom(control.getCentre()), 80)
        << "the call-out " << boxBounds.toString() << " is not beside its control " << control.toString();

    // The page's own 25 ms timer is stopped while the drag goes on, and its ticks are given by
    // hand afterwards, so that the ticks the gain takes are counted, not timed.
    page->stopTimer();
    // The slider shows its value box beside its track: the drag takes the thumb, at the top
    // of the track, to where the track shows 30.
    const auto y = slider.getScreenY() + slider.getHeight() / 2;
    const auto xOf = [&](double value) { return slider.getScreenX() + juce::roundToInt(slider.getPositionOfValue(value)); };
    const auto from = xOf(slider.getValue()), to = xOf(30.0);
    for (const juce::StringArray& step : { juce::StringArray { "mousemove", juce::String(from), juce::String(y) },
                                           juce::StringArray { "mousedown", "1" },
                                           juce::StringArray { "mousemove", juce::String((from + to) / 2), juce::String(y) },
                                           juce::StringArray { "mousemove", juce::String(to), juce::String(y) },
                                           juce::StringArray { "mouseup", "1" } })
    {
        juce::StringArray command { app.x.xdotool };
        command.addArray(step);
        app.x.run(command);
    }
    ASSERT_TRUE(pumpUntil([&] { return std::abs(slider.getValue() - 30.0) <= 2.0 && ! slider.isMouseButtonDown(); }))
        << "the drag left the slider at " << slider.getValue();
    const auto dragged = (unsigned char) slider.getValue();
    EXPECT_EQ(mic.gainDb.get(), maxDb) << "the gain moved before a tick";

    const float expectedDb = std::round(minDb + (maxDb - minDb) * (float) dragged / 100.0f);
    int ticks = 0, gainWrites = 0;
    sigslot::scoped_connection countingWrites = mic.gainDb.changed.connect([&](float) { ++gainWrites; });
    while (ticks < 2 && mic.gainDb.get() != expectedDb)
    {
        page->timerCallback();
        ++ticks;
        pumpMessages();
    }
    EXPECT_EQ(mic.gainDb.get(), expectedDb) << "after " << ticks << " ticks; slider at " << (int) dragged;
    EXPECT_EQ(page->level1.level.get(), dragged);

    // The machine's input volume of the interface's first input follows the session's record.
    const auto handle = app.sessionAudio.FindInputDevice(QuorVendorId, interfaceProduct, interfaceSerial);
    ASSERT_NE(handle, 0u);
    float machineDb = 0.0f;
    EXPECT_TRUE(pumpUntil([&] {
        return app.sessionAudio.GetInputVolume(handle, 1, machineDb) && machineDb == expectedDb;
    })) << "the input volume is " << machineDb << " dB";

    // A further tick with the slider where it is writes nothing more.
    page->timerCallback();
    EXPECT_EQ(gainWrites, 1);
    page->startTimer(usbpage::sliderTimerMs);

    // The level call-out closes as a pop-up does, on a click beside it and on Escape, sending
    // nothing; a click on its control opens it afresh for each.
    closeCallOutHolding(page->level1.callout);
    ASSERT_TRUE(pollWhilePumping([&] { return ! slider.isShowing(); }));
    struct Closing
    {
        const char* what;
        std::function<void()> close;
    };
    const Closing closings[] = {
        { "a click beside it", [&] { app.click(page->hpf1Caption); } },
        { "Escape", [&] { app.x.press(app.window(), "Escape"); } },
    };
    for (const auto& closing : closings)
    {
        SCOPED_TRACE(closing.what);
        app.click(page->level1);
        ASSERT_TRUE(pollWhilePumping([&] { return slider.isShowing(); }))
            << "no call-out; the screen is in " << app.screenshot("quillo-callout").getFullPathName();
        // JUCE takes a click within its first 200 ms as the one that opened it.
        pumpMessages(300);
        const auto before = device.commands(3).size();
        closing.close();
        EXPECT_TRUE(pollWhilePumping([&] { return ! slider.isShowing(); }))
            << "the call-out stays open; the screen is in " << app.screenshot("quillo-callout-open").getFullPathName();
        pumpMessages(300);
        EXPECT_EQ(sentSince(before), std::vector<std::string> {});
        closeCallOutHolding(page->level1.callout);
        ASSERT_TRUE(pollWhilePumping([&] { return ! slider.isShowing(); }));
    }
}
