// The USB microphones' pages in the real window while the microphones answer hostile values: the
// application started once with a microphone of each page kind plugged in, each chosen with a
// click on its tile, its page shown while the microphone's answers turn hostile (before the
// application connects, then plan after plan while the page is shown), and the audio setup
// opened by a click from the studio microphone's page. The message thread keeps
// answering throughout, the microphones receive no write but the one their own answers ask for
// (a noise gate's reset): no gesture asked for any; and what the window draws of the values stays
// within their domains (devices/usb/UsbDomains.h): every processing knob within its range, every
// text on one line.
#include "transport/QuorVendorId.h"
#include "ui/microphone/AudioSetupOverlay.h"
#include "ui/microphone/CaskoUsbSettings.h"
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

} // namespace hostile_usb_on_screen_test
