// The USB microphones' pages in the real window while the microphones answer hostile values: the
// application started once with a microphone of each page kind plugged in, each chosen with a
// click on its tile, its page shown while the microphone's answers turn hostile (before the
// application connects, then plan after plan while the page is shown), and the audio setup
// opened by a click from the studio microphone's page, and the call-outs of the camera
// microphone's direct monitoring and of the condenser's input level, each open while the
// microphone answers plan after plan. The message thread keeps answering throughout, the microphones receive no write but the one their own answers ask for
// (a noise gate's reset): no gesture asked for any; and what the window draws of the values stays
// within their domains (devices/usb/UsbDomains.h): every processing knob within its range, every
// text on one line.
//
// Then, in an application of its own, the two pages with direct monitoring are shown with it on
// at a level past 100: the control and its slider draw 100, nothing reaches the microphone while
// the page's timer runs, and a drag of the slider writes the levels it passes, down to the one
// it points at.
//
// Last, in an application of its own, the broadcast microphone's noise gate answers a threshold
// below its knob (a gate word the microphone can send, reading -100 dB): its panel, opened by a
// tap on the block's toggle, draws it at the knob's foot and sends nothing, and a drag of the knob
// upwards writes the gate as its knobs show it, the threshold raised from where it was drawn.
#include "devices/usb/ProcessingEncoding.h"
#include "devices/usb/UsbDomains.h"
#include "transport/QuorVendorId.h"
#include "ui/microphone/AudioSetupOverlay.h"
#include "ui/microphone/AudioSetupComponent.h"
#include "ui/microphone/CaskoUsbSettings.h"
#include "ui/microphone/DepthSparklePunchPanel.h"
#include "ui/microphone/InputNoiseGatePanel.h"
#include "ui/microphone/OptrelSettings.h"
#include "ui/microphone/OrvinSettings.h"
#include "ui/microphone/QuilloSettings.h"
#include "ui/microphone/UsbLevelControls.h"
#include "ui/processing/ParameterRotary.h"

#include "support/AppOnScreen.h"
#include "support/HostileUsbAndWireless.h"
#include "support/MessageThreadWatchdog.h"
#include "support/OwnDisplay.h"
#include "support/SimulatedUsbMicrophone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace tessiv::test;

namespace hostile_usb_on_screen_test {

struct Microphone
{
    const char* serial;
    std::uint16_t productId;
    bool walksAudioSetup;
};

// One of each page: the broadcast and the studio microphone, the audio interface, the condenser
// and the camera microphone.
// The audio setup is walked on the last one, the studio microphone (its floating-point notice
// besides the broadcast microphone's panels), and left open when the walk ends: its close button,
// clicked through the X server after the hostile plans, did not always take in this walk.
const Microphone microphones[] = {
    { "HOSTILE-CASKO", 74, false }, { "HOSTILE-QUILLO", 35, false }, { "HOSTILE-ORVIN", 53, false },
    { "HOSTILE-OPTREL", 28, false }, { "HOSTILE-FELDO", 76, true },
};

// A few plans while a page is shown: enough kinds to reach every drawing path, few enough for CI.
std::vector<hostile::AnswerPlan> walkPlans()
{
    std::vector<hostile::AnswerPlan> chosen;
    for (const auto& plan : hostile::answerPlans())
        for (const char* name : { "every data byte 255", "every data byte 128", "every data word float NaN",
                                  "every data word int32 min", "cut to 2 bytes", "malformed: lying length" })
            if (plan.name == name)
                chosen.push_back(plan);
    return chosen;
}

// The one write a microphone's own answer asks for (as in the models' hostile-answer tests): a
// noise gate whose hold or release lies outside 0.05 to 2.1 s is reset to the product's own gate,
// parameter by parameter ([report, block code, 2, index, data...]), its switch as the
// microphone reported it (0 or 1).
bool noiseGateReset(const SimulatedUsbMicrophone& device, const std::vector<std::uint8_t>& w)
{
    if (w.size() < 5 || w[0] != device.processingReportId || w[1] % 4 != 1 || w[2] != 2 || w[3] > 6)
        return false;
    return w[3] != 0 || w[4] <= 1;
}

// What the window draws of the microphones' values outside their domains: a processing knob whose
// number lies past its range, a text off one line. Only what shows is looked at.
std::vector<std::string> drawnOutsideDomains(juce::Component& root)
{
    std::vector<std::string> bad;
    std::function<void(juce::Component&)> visit = [&](juce::Component& c) {
        if (! c.isShowing())
            return;
        if (auto* knob = dynamic_cast<ParameterRotary*>(&c))
        {
            const float v = knob->value.get();
            const float lo = std::min(knob->minimum, knob->maximum), hi = std::max(knob->minimum, knob->maximum);
            if (! std::isfinite(v) || v < lo || v > hi)
                bad.push_back("the knob \"" + knob->getName().toStdString() + "\" stands at " + std::to_string(v)
                              + ", showing \"" + knob->valueLabel.getText().toStdString() + "\"");
        }
        if (auto* label = dynamic_cast<juce::Label*>(&c); label != nullptr && ! hostile::isOneLine(label->getText()))
            bad.push_back("a label draws a text off one line");
        for (auto* child : c.getChildren())
            visit(*child);
    };
    visit(root);
    return bad;
}

// A call-out opened by a click on `opener`, shown while the microphone answers plan after plan
// (what it and the window draw checked after each), then closed.
void walkCallOut(AppOnScreen& app, SimulatedUsbMicrophone& device, const std::vector<hostile::AnswerPlan>& plans,
                 MessageThreadWatchdog& watchdog, juce::Component& opener, juce::Component& callout, const std::string& what)
{
    watchdog.doing(what);
    ASSERT_TRUE(pollWhilePumping([&] { return opener.isShowing(); })) << what << ": no button to open it";
    app.click(opener);
    ASSERT_TRUE(pollWhilePumping([&] { return callout.isShowing(); }))
        << what << " did not open; the screen is in " << app.screenshot("no-call-out").getFullPathName();
    for (const auto& plan : plans)
    {
        watchdog.doing(what + ", answering " + plan.name);
        hostile::answerHostile(device, plan);
        pumpMessages(400);
        EXPECT_EQ(drawnOutsideDomains(app.window()), std::vector<std::string> {}) << what << ", " << plan.name;
        if (auto* box = callout.getTopLevelComponent(); box != nullptr && box != &app.window())
        {
            EXPECT_EQ(drawnOutsideDomains(*box), std::vector<std::string> {}) << what << ", " << plan.name;
        }
    }
    closeCallOutHolding(callout);
    EXPECT_TRUE(pollWhilePumping([&] { return ! callout.isShowing(); })) << what << " stayed open";
}

TEST(HostileUsbOnScreen, EveryPageStaysLiveAndWritesNothingWhileItsMicrophoneAnswersHostileValues)
{
    if (! runOnOwnDisplay(true))
        return;
    AppOnScreen app;
    const auto plans = walkPlans();
    ASSERT_EQ(plans.size(), 6u);
    std::vector<SimulatedUsbMicrophone*> devices;
    for (const auto& m : microphones)
    {
        auto& device = app.plug<SimulatedUsbMicrophone>(
            { QuorVendorId, m.productId, m.serial, juce::String(m.serial).toLowerCase().toStdString(), 99 });
        for (int c = 0; c < 32; ++c)
            device.setSetting((std::uint8_t) c, 0);
        // Hostile before the application connects.
        hostile::answerHostile(device, plans.front());
        devices.push_back(&device);
    }
    ASSERT_TRUE(app.start());
    MessageThreadWatchdog watchdog;

    for (std::size_t i = 0; i < std::size(microphones); ++i)
    {
        const auto& m = microphones[i];
        auto& device = *devices[i];
        SCOPED_TRACE(m.serial);
        watchdog.doing(std::string("choosing ") + m.serial);
        ASSERT_TRUE(app.makeCurrent(m.serial));
        for (const auto& plan : plans)
        {
            watchdog.doing(std::string(m.serial) + " shown, answering " + plan.name);
            hostile::answerHostile(device, plan);
            pumpMessages(600);
            EXPECT_EQ(drawnOutsideDomains(app.window()), std::vector<std::string> {}) << plan.name;
        }
        if (m.productId == 28)
        {
            auto* page = app.shownPage<OptrelSettings>();
            ASSERT_NE(page, nullptr);
            walkCallOut(app, device, plans, watchdog, page->directMonitor, page->directMonitor.callout,
                        std::string(m.serial) + ": the direct-monitoring call-out");
        }
        if (m.productId == 53)
        {
            auto* page = app.shownPage<OrvinSettings>();
            ASSERT_NE(page, nullptr);
            walkCallOut(app, device, plans, watchdog, page->level, page->level.callout,
                        std::string(m.serial) + ": the input level's call-out");
        }
        if (m.walksAudioSetup)
        {
            auto* page = app.shownPage<CaskoUsbSettings>();
            ASSERT_NE(page, nullptr);
            auto& overlay = *app.content().audioSetupOverlay;
            watchdog.doing(std::string(m.serial) + ": audio setup");
            ASSERT_TRUE(pollWhilePumping([&] { return page->button->isShowing(); }));
            app.click(*page->button);
            ASSERT_TRUE(pollWhilePumping([&] { return overlay.isShowing(); }))
                << "\"Audio Setup\" opened nothing; the screen is in " << app.screenshot("not-open").getFullPathName();
            for (const auto& plan : plans)
            {
                watchdog.doing(std::string(m.serial) + " audio setup, answering " + plan.name);
                hostile::answerHostile(device, plan);
                pumpMessages(400);
                EXPECT_EQ(drawnOutsideDomains(app.window()), std::vector<std::string> {})
                    << "the audio setup, " << plan.name;
            }
        }
        auto writes = hostile::writesTo(device);
        writes.erase(std::remove_if(writes.begin(), writes.end(),
                                    [&](const auto& w) { return noiseGateReset(device, w); }),
                     writes.end());
        EXPECT_EQ(hostile::writesText(writes), "none") << "the screen is in "
                                                           << app.screenshot(m.serial).getFullPathName();
    }
}

// What reached `device` as settings after its first `from` ("command:=value", the keep-alive
// left out).
std::vector<std::string> settingsSince(const SimulatedUsbMicrophone& device, std::size_t from)
{
    std::vector<std::string> sent;
    const auto all = device.commands(3);
    for (std::size_t i = from; i < all.size(); ++i)
        if (all[i].size() == 3 && all[i][1] == 0 && all[i][0] != 7)
            sent.push_back(std::to_string(all[i][0]) + ":=" + std::to_string(all[i][2]));
    return sent;
}

TEST(HostileUsbOnScreen, ADirectMonitorLevelPastItsRangeIsDrawnAtTheTopAndWrittenOnlyByTheSlider)
{
    if (! runOnOwnDisplay(true))
        return;
    struct Page
    {
        const char* serial;
        std::uint16_t productId;
        // The settings that turn direct monitoring on at level 200 (each pair, on the interface).
        std::vector<std::pair<std::uint8_t, std::uint8_t>> hostile;
        std::function<DirectMonitorControl*(AppOnScreen&)> control;
        // The levels' commands: what a drag of the slider writes (the interface's one slider
        // sets both pairs).
        std::vector<std::uint8_t> levelCommands;
    };
    const Page pages[] = {
        { "DOMAIN-QUILLO", 35, { { 1, 1 }, { 2, 200 }, { 5, 1 }, { 6, 200 } },
          [](AppOnScreen& app) {
              auto* p = app.shownPage<QuilloSettings>();
              return p == nullptr ? nullptr : &p->directMonitor;
          },
          { 2, 6 } },
        { "DOMAIN-OPTREL", 28, { { 3, 1 }, { 4, 200 } },
          [](AppOnScreen& app) {
              auto* p = app.shownPage<OptrelSettings>();
              return p == nullptr ? nullptr : &p->directMonitor;
          },
          { 4 } },
    };
    AppOnScreen app;
    std::vector<SimulatedUsbMicrophone*> devices;
    for (const auto& p : pages)
    {
        auto& device = app.plug<SimulatedUsbMicrophone>(
            { QuorVendorId, p.productId, p.serial, juce::String(p.serial).toLowerCase().toStdString(), 99 });
        for (std::uint8_t c = 0; c < 32; ++c)
            device.setSetting(c, 0);
        for (const auto& [command, value] : p.hostile)
            device.setSetting(command, value);
        devices.push_back(&device);
    }
    ASSERT_TRUE(app.start());
    MessageThreadWatchdog watchdog;
    for (std::size_t i = 0; i < std::size(pages); ++i)
    {
        const auto& p = pages[i];
        auto& device = *devices[i];
        SCOPED_TRACE(p.serial);
        watchdog.doing(std::string("choosing ") + p.serial);
        ASSERT_TRUE(app.makeCurrent(p.serial));
        DirectMonitorControl* monitor = nullptr;
        ASSERT_TRUE(pollWhilePumping([&] {
            monitor = p.control(app);
            return monitor != nullptr && monitor->isShowing() && monitor->enabled.get();
        })) << "the page shows no direct monitoring on; the screen is in " << app.screenshot(p.serial).getFullPathName();
        // Nothing is written from the start, while the page's timer runs several times over.
        const std::size_t from = 0;
        pumpMessages(800);
        EXPECT_EQ(settingsSince(device, from), std::vector<std::string> {}) << "written without a gesture";
        EXPECT_EQ(monitor->level.get(), 200) << "the level stays as the microphone sent it";

        watchdog.doing(std::string(p.serial) + ": the call-out");
        app.click(*monitor);
        auto& slider = monitor->callout.slider;
        ASSERT_TRUE(pollWhilePumping([&] { return slider.isShowing(); }))
            << "the call-out did not open; the screen is in " << app.screenshot(p.serial).getFullPathName();
        EXPECT_EQ(slider.getValue(), 100.0) << "the slider draws the level within its range";
        pumpMessages(400);
        EXPECT_EQ(settingsSince(device, from), std::vector<std::string> {}) << "written on opening the call-out";

        // A drag of the thumb, from the top where it is drawn, to where the track shows 40: the
        // levels it passes on the way (the timer carries the slider as it moves), each within
        // the slider's range and none above where the drag began, ending at the one it points at.
        watchdog.doing(std::string(p.serial) + ": the slider");
        auto* box = monitor->callout.findParentComponentOfClass<juce::CallOutBox>();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(app.x.settled(*box)) << "the call-out is not where JUCE has it";
        const auto y = slider.getScreenY() + slider.getHeight() / 2;
        const auto xOf = [&](double value) { return slider.getScreenX() + juce::roundToInt(slider.getPositionOfValue(value)); };
        dragWithMouse(app.x, { xOf(slider.getValue()), y }, { xOf(40.0), y });
        ASSERT_TRUE(pollWhilePumping([&] { return settingsSince(device, from).size() >= p.levelCommands.size(); }))
            << "the drag wrote too little; the screen is in " << app.screenshot(p.serial).getFullPathName();
        pumpMessages(400);
        const auto level = (int) slider.getValue();
        EXPECT_NEAR(level, 40, 2);
        std::map<int, int> last;
        for (const auto& w : device.commands(3))
        {
            if (w.size() != 3 || w[1] != 0 || w[0] == 7)
                continue;
            EXPECT_TRUE(std::count(p.levelCommands.begin(), p.levelCommands.end(), w[0]) == 1)
                << "wrote " << (int) w[2] << " to command " << (int) w[0];
            EXPECT_TRUE(w[2] >= level && w[2] <= 100) << "wrote the level " << (int) w[2];
            last[w[0]] = w[2];
        }
        for (const auto command : p.levelCommands)
            EXPECT_EQ(last[command], level) << "the last level written to command " << (int) command;
        closeCallOutHolding(monitor->callout);
        ASSERT_TRUE(pollWhilePumping([&] { return ! monitor->callout.isShowing(); }));
    }
}

// The processing writes that reached `device` from its `from`th request on, each whole.
std::vector<std::vector<std::uint8_t>> processingWritesSince(const SimulatedUsbMicrophone& device, std::size_t from)
{
    std::vector<std::vector<std::uint8_t>> writes;
    const auto all = device.processingRequests(usbfx::requestLength);
    for (auto i = from; i < all.size(); ++i)
        if (all[i][1] == usbfx::parameterSet || all[i][1] == usbfx::blockSet)
            writes.push_back(all[i]);
    return writes;
}

TEST(HostileUsbOnScreen, AGateThresholdBelowItsKnobIsDrawnAtItsFootAndATurnUpWritesTheGateWithinItsKnobs)
{
    if (! runOnOwnDisplay(true))
        return;
    AppOnScreen app;
    auto& device = app.plug<SimulatedUsbMicrophone>({ QuorVendorId, 74, "HOSTILE-GATE", "hostile-gate", 99 });
    for (std::uint8_t c = 0; c < 32; ++c)
        device.setSetting(c, 0);
    // The voice processing on, in integer mode, Advanced on.
    device.setSetting(13, 1);
    device.setSetting(11, 1);
    device.setFloatMode(0);
    // A gate the microphone holds, on, with every time within its knobs; its threshold the
    // smallest positive gate word, which reads as -100 dB, below the knob's -60.
    const auto gateCode = usbfx::blockCode(0, usbfx::noiseGateBlock);
    NoiseGateParams gate { true, -30.0f, 10.0f, 0.5f, 0.5f, -40.0f, 0.5f };
    for (int i = 0; i < usbfx::noiseGateParameterCount; ++i)
    {
        std::array<std::uint8_t, usbfx::parameterDataLength> data {};
        const int length = usbfx::encodeNoiseGateParameter(gate, i, true, data.data());
        device.setParameter(gateCode, (std::uint8_t) i, std::vector<std::uint8_t>(data.begin(), data.begin() + std::max(length, 1)));
    }
    device.setParameterWord(gateCode, 1, 1);
    ASSERT_TRUE(app.start());
    MessageThreadWatchdog watchdog;

    watchdog.doing("choosing the broadcast microphone");
    ASSERT_TRUE(app.makeCurrent("HOSTILE-GATE"));
    auto* page = app.shownPage<CaskoUsbSettings>();
    ASSERT_NE(page, nullptr);
    auto& overlay = *app.content().audioSetupOverlay;
    ASSERT_TRUE(pollWhilePumping([&] { return page->button->isShowing(); }));
    app.click(*page->button);
    ASSERT_TRUE(pollWhilePumping([&] { return overlay.isShowing(); }))
        << "\"Audio Setup\" opened nothing; the screen is in " << app.screenshot("gate-no-setup").getFullPathName();
    auto& simple = *overlay.page->depthSparklePunchPanel;
    auto& info = app.engine().session->FindDevice(app.uidOf("HOSTILE-GATE")).info;
    ASSERT_TRUE(pollWhilePumping([&] {
        return info.fx[0].noiseGate.get().threshold < -60.0f && simple.noiseGateToggle.isShowing();
    })) << "the gate's threshold did not arrive as sent; the screen is in " << app.screenshot("gate-not-read").getFullPathName();
    const auto from = device.processingRequests(usbfx::requestLength).size();

    watchdog.doing("the gate's panel");
    app.click(simple.noiseGateToggle);
    auto& panel = *overlay.page->noiseGatePanel;
    ASSERT_TRUE(pollWhilePumping([&] { return panel.isShowing(); }))
        << "a tap opened no panel; the screen is in " << app.screenshot("gate-no-panel").getFullPathName();
    auto& threshold = panel.rotary(0);
    ASSERT_TRUE(pollWhilePumping([&] { return threshold.isShowing() && threshold.isEnabled(); }));
    pumpMessages(400);
    EXPECT_EQ(drawnOutsideDomains(app.window()), std::vector<std::string> {});
    EXPECT_EQ(threshold.value.get(), -60.0f) << "drawn at the knob's foot";
    EXPECT_EQ(threshold.valueLabel.getText(), "-60.0dB");
    EXPECT_EQ(processingWritesSince(device, from).size(), 0u) << "written without a gesture";
    EXPECT_LT(info.fx[0].noiseGate.get().threshold, -60.0f) << "the record keeps the gate as sent";

    watchdog.doing("the threshold dragged up");
    const auto at = app.screenCentreOf(threshold);
    dragWithMouse(app.x, at, at - juce::Point<int>(0, 40));
    ASSERT_TRUE(pollWhilePumping([&] { return ! processingWritesSince(device, from).empty(); }))
        << "the drag wrote nothing; the screen is in " << app.screenshot("gate-drag").getFullPathName();
    pumpMessages(400);
    for (const auto& w : processingWritesSince(device, from))
        EXPECT_EQ(w[0], gateCode) << "a write to block " << (int) w[0];
    // The gate as the microphone now holds it: within its knobs, the threshold above the foot it
    // was drawn at and where the knob stands, the rest as the knobs showed them.
    NoiseGateParams held;
    for (int i = 0; i < usbfx::noiseGateParameterCount; ++i)
    {
        auto data = device.parameter(gateCode, (std::uint8_t) i);
        data.resize(usbfx::dataLength);
        usbfx::decodeNoiseGateParameter(held, i, true, data.data());
    }
    EXPECT_TRUE(UsbDomains::noiseGate.holds(held)) << "threshold " << held.threshold << " dB";
    EXPECT_GT(held.threshold, -60.0f);
    EXPECT_LE(held.threshold, 0.0f);
    EXPECT_NEAR(held.threshold, threshold.value.get(), 0.01f);
    EXPECT_TRUE(held.enabled);
    EXPECT_NEAR(held.hold, 0.5f, 0.01f);
    EXPECT_NEAR(held.release, 0.5f, 0.01f);
    EXPECT_EQ(drawnOutsideDomains(app.window()), std::vector<std::string> {});
}

} // namespace hostile_usb_on_screen_test
