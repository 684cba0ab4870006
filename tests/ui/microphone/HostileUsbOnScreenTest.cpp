// The USB microphones' pages in the real window while the microphones answer hostile values: the
// application started once with a microphone of each page kind plugged in, each chosen with a
// click on its tile, its page shown while the microphone's answers turn hostile (before the
// application connects, then plan after plan while the page is shown), the audio setup and its
// voice processing opened and closed by clicks where the page has them. The message thread keeps
// answering throughout, and the microphones receive nothing: no gesture asked for a write.
#include "transport/QuorVendorId.h"
#include "ui/microphone/AudioSetupOverlay.h"
#include "ui/microphone/CaskoUsbSettings.h"

#include "support/AppOnScreen.h"
#include "support/HostileUsbAndWireless.h"
#include "support/MessageThreadWatchdog.h"
#include "support/OwnDisplay.h"
#include "support/SimulatedUsbMicrophone.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace hostile_usb_on_screen_test {

struct Microphone
{
    const char* serial;
    std::uint16_t productId;
    bool hasAudioSetup;
};

// One of each page: the broadcast and the studio microphone (their page and its audio setup),
// the audio interface, the condenser and the camera microphone.
const Microphone microphones[] = {
    { "HOSTILE-CASKO", 74, true }, { "HOSTILE-FELDO", 76, true }, { "HOSTILE-QUILLO", 35, false },
    { "HOSTILE-ORVIN", 53, false }, { "HOSTILE-OPTREL", 28, false },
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

std::string text(const std::vector<std::vector<std::uint8_t>>& writes)
{
    std::string s;
    for (const auto& w : writes)
    {
        s += "[";
        for (auto b : w)
            s += std::to_string(b) + " ";
        s += "] ";
    }
    return s.empty() ? "none" : s;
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
        }
        if (m.hasAudioSetup)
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
            }
            app.click(overlay.page->closeButton);
            ASSERT_TRUE(pollWhilePumping([&] { return ! overlay.isShowing(); }));
        }
        EXPECT_EQ(text(hostile::writesTo(device)), "none") << "the screen is in "
                                                           << app.screenshot(m.serial).getFullPathName();
    }
}

} // namespace hostile_usb_on_screen_test
