// The wireless pages in the real window while the devices answer hostile values: per system (the
// entry, small, second-generation and professional ones) the application started once with its
// receiver (two transmitters linked through it) and its transmitter plugged in, each chosen with
// a click on its tile, its page shown while every answer turns hostile (before the application
// connects, then plan after plan while the page is shown), and the sub-pages that open from it
// (the gain presets and button-mode popovers, the routing and timecode window) opened and closed
// by clicks. The message thread keeps answering throughout, and the devices receive no write
// that no gesture asked for beyond the writes the models' own rules make.
#include "transport/QuorVendorId.h"
#include "ui/wireless/LumoSettings.h"
#include "ui/wireless/SkarnRoutingPopup.h"
#include "ui/wireless/SkarnSettings.h"

#include "support/AppOnScreen.h"
#include "support/HostileUsbAndWireless.h"
#include "support/MessageThreadWatchdog.h"
#include "support/OwnDisplay.h"
#include "support/SimulatedWirelessDevice.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tessiv::test;

namespace hostile_wireless_on_screen_test {

using Bytes = std::vector<std::uint8_t>;

struct System
{
    const char* name;
    std::uint16_t receiver, transmitter;
    // Opens and closes the sub-pages of the receiver's page, by clicks.
    std::function<void(AppOnScreen&, MessageThreadWatchdog&)> subPages;
};

void pumpPlans(SimulatedWirelessDevice& device, MessageThreadWatchdog& watchdog, const std::string& where);

// A popover opened by a click on `opener`, while it shows, and closed with Escape.
void openAndEscape(AppOnScreen& app, juce::Component& opener, MessageThreadWatchdog& watchdog, const std::string& what)
{
    if (! opener.isShowing())
        return;
    watchdog.doing(what);
    app.click(opener);
    pumpMessages(400);
    app.x.press(app.window(), "Escape");
    pumpMessages(200);
}

void professionalSubPages(AppOnScreen& app, MessageThreadWatchdog& watchdog)
{
    auto* page = app.shownPage<SkarnSettings>();
    ASSERT_NE(page, nullptr);
    auto& popup = *page->routingPopup;
    watchdog.doing("routing and timecode window");
    ASSERT_TRUE(pollWhilePumping([&] { return page->routingButton.isShowing(); }));
    app.click(page->routingButton);
    ASSERT_TRUE(pollWhilePumping([&] { return popup.isOpen() && app.x.mapped(popup); }))
        << "no routing window; the screen is in " << app.screenshot("no-routing-window").getFullPathName();
    ASSERT_TRUE(app.x.settled(popup));
    pumpMessages(600);
    app.x.click(popup.content->cancelButton);
    EXPECT_TRUE(pollWhilePumping([&] { return ! popup.isOpen(); }));
    openAndEscape(app, page->gainModeButton, watchdog, "gain-mode popover");
    openAndEscape(app, page->presetGainButton, watchdog, "gain presets popover");
}

void secondGenerationSubPages(AppOnScreen& app, MessageThreadWatchdog& watchdog)
{
    auto* page = app.shownPage<LumoSettings>();
    ASSERT_NE(page, nullptr);
    openAndEscape(app, page->presetGainButton, watchdog, "gain presets popover");
    openAndEscape(app, page->buttonModeButton, watchdog, "button-mode popover");
}

const System systems[] = {
    { "entry", 70, 68, {} },
    { "small", 106, 105, {} },
    { "second-generation", 31, 30, secondGenerationSubPages },
    { "professional", 88, 86, professionalSubPages },
};

std::vector<hostile::AnswerPlan> walkPlans()
{
    std::vector<hostile::AnswerPlan> chosen;
    for (const auto& plan : hostile::answerPlans())
        for (const char* name : { "every data byte 255", "every data byte 3", "every data word int32 min",
                                  "text 10 kB with control characters", "cut to 2 bytes", "malformed: lying length" })
            if (plan.name == name)
                chosen.push_back(plan);
    return chosen;
}

void pumpPlans(SimulatedWirelessDevice& device, MessageThreadWatchdog& watchdog, const std::string& where)
{
    for (const auto& plan : walkPlans())
    {
        watchdog.doing(where + ", answering " + plan.name);
        // Report 9 and the identifier: the firmware checks' report-1 answers stay, or the
        // application would hold the device back for an update.
        hostile::answerHostile(device, plan, { 9, {} });
        pumpMessages(600);
    }
}

// The writes the models' own rules make without a gesture (see the models' hostile-answer
// tests): the entry receiver's merged mode when its built-in microphone cannot be offered, a
// receiver's clear of a relay that reports no transmitter, the small receiver's noise reduction
// switched off on a relayed transmitter; and the application's own first writes to a device it
// connects (none today).
bool ruleWrite(std::uint16_t productId, const Bytes& w)
{
    if (productId == 70 && (w == Bytes { 9, 6, 0, 1, 0 } || w == Bytes { 9, 20, 0, 0, 0 }))
        return true;
    if (w == Bytes { 9, 26, 0, 0, 0 } || w == Bytes { 9, 27, 0, 0, 0 })
        return true;
    return productId == 106 && (w == Bytes { 9, 81, 1, 0, 0 } || w == Bytes { 9, 81, 2, 0, 0 });
}

std::string unasked(std::uint16_t productId, const SimulatedWirelessDevice& device)
{
    std::string s;
    for (const auto& w : hostile::writesTo(device))
        if (! ruleWrite(productId, w))
        {
            s += "[";
            for (auto b : w)
                s += std::to_string(b) + " ";
            s += "] ";
        }
    return s.empty() ? "none" : s;
}

class HostileWirelessOnScreen : public ::testing::TestWithParam<System>
{
};

TEST_P(HostileWirelessOnScreen, EveryPageStaysLiveAndWritesNothingUnaskedWhileItsDevicesAnswerHostileValues)
{
    if (! runOnOwnDisplay(true))
        return;
    const auto& system = GetParam();
    AppOnScreen app;
    const std::string rxSerial = std::string("HOSTILE-RX-") + std::to_string(system.receiver);
    const std::string txSerial = std::string("HOSTILE-TX-") + std::to_string(system.transmitter);
    auto& rx = app.plug<SimulatedWirelessDevice>({ QuorVendorId, system.receiver, rxSerial, "hostile-rx", 99 });
    auto& tx = app.plug<SimulatedWirelessDevice>({ QuorVendorId, system.transmitter, txSerial, "hostile-tx", 99 });
    for (auto* d : { &rx, &tx })
    {
        for (std::uint8_t c : { 54, 118, 119 })
            d->setReportOneAnswer(c, 0);
        d->setReportOneAnswer(56, 1);
        for (int c = 0; c < 128; ++c)
            d->setValue((std::uint8_t) c, Bytes(8, 0));
        d->setName(3, "HOSTILE");
    }
    SimulatedWirelessDevice::Relayed linked;
    rx.link(0, linked);
    linked.rfid = 0x0A0B0C0D;
    rx.link(1, linked);
    rx.setFennikStatus(0, 1, 80, 1, 0);
    rx.setFennikStatus(1, 1, 80, 1, 0);
    // Hostile before the application connects.
    hostile::answerHostile(rx, walkPlans().front(), { 9, {} });
    hostile::answerHostile(tx, walkPlans().front(), { 9, {} });

    ASSERT_TRUE(app.start());
    MessageThreadWatchdog watchdog;
    for (auto [device, serial, productId] : { std::tuple { &rx, rxSerial, system.receiver },
                                              std::tuple { &tx, txSerial, system.transmitter } })
    {
        SCOPED_TRACE(serial);
        watchdog.doing("choosing " + serial);
        ASSERT_TRUE(app.makeCurrent(serial));
        pumpPlans(*device, watchdog, serial + " shown");
        if (device == &rx && system.subPages)
            system.subPages(app, watchdog);
        EXPECT_EQ(unasked(productId, *device), "none")
            << "the screen is in " << app.screenshot(juce::String(serial)).getFullPathName();
    }
}

INSTANTIATE_TEST_SUITE_P(Systems, HostileWirelessOnScreen, ::testing::ValuesIn(systems),
                         [](const auto& info) {
                             juce::String n(info.param.name);
                             return n.retainCharacters("abcdefghijklmnopqrstuvwxyz").toStdString();
                         });

} // namespace hostile_wireless_on_screen_test
