// The wireless pages in the real window while the devices answer hostile values: the application
// started once with the receiver (two transmitters linked through it) and the transmitter of each
// system plugged in (the entry, small, second-generation and professional ones), each device
// chosen with a click on its tile, its page shown while every answer turns hostile (before the
// application connects, then plan after plan while the page is shown), and the sub-pages that
// open from it (the gain presets and button-mode popovers, the routing and timecode window)
// opened and closed by clicks. The message thread keeps answering throughout, and the devices
// receive no write that no gesture asked for beyond the writes the application's own rules make.
#include "transport/QuorVendorId.h"
#include "ui/shell/OnboardRecordingsWindow.h"
#include "ui/wireless/LumoSettings.h"
#include "ui/wireless/SkarnRoutingPopup.h"
#include "ui/wireless/SkarnSettings.h"

#include "support/AppOnScreen.h"
#include "support/HostileUsbAndWireless.h"
#include "support/MessageThreadWatchdog.h"
#include "support/OwnDisplay.h"
#include "support/SimulatedWirelessDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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
    // (On a receiver's page the button-mode button switches the mode at once: a gesture's write,
    // not a popover.)
    openAndEscape(app, page->presetGainButton, watchdog, "gain presets popover");
}

// The onboard-recordings notice that a professional transmitter out of its case brings up,
// answered as a user does: "Continue", which asks the transmitter for its storage.
bool answerNotice(AppOnScreen& app, MessageThreadWatchdog& watchdog)
{
    auto& notice = *app.content().onboardRecordingsWindow;
    if (! notice.shown.get())
        return false;
    watchdog.doing("onboard recordings notice");
    if (! pollWhilePumping([&] { return app.x.mapped(notice); }) || ! app.x.settled(notice))
    {
        ADD_FAILURE() << "the notice is not on screen";
        return false;
    }
    app.x.click(notice.getComponent().continueButton);
    EXPECT_TRUE(pollWhilePumping([&] { return ! notice.shown.get(); }))
        << "\"Continue\" left the notice; the screen is in " << app.screenshot("notice").getFullPathName();
    return true;
}

// The small, second-generation and professional transmitters plugged in by themselves: the tile makes the
// transmitter the current device and opens no page of its own (its settings are reached through
// its receiver). Chosen as a user does: back to
// the list, then a click on its tile.
bool chooseTileOnly(AppOnScreen& app, const std::string& serial)
{
    auto& sidebar = *app.content().sidebar;
    if (sidebar.footer != nullptr && sidebar.footer->isShowing())
    {
        app.x.click(*sidebar.footer);
        pollWhilePumping([&] { return app.engine().currentDevice.get() == BaseSessionInfo::noDevice; });
    }
    BaseSessionInfo::UID uid;
    if (! pumpUntil([&] { return (uid = app.uidOf(serial)) != BaseSessionInfo::noDevice && app.tileOf(uid) != nullptr; },
                    20000))
    {
        ADD_FAILURE() << serial << " got no tile; " << app.presentDevices();
        return false;
    }
    auto* tile = app.tileOf(uid);
    if (auto* viewed = sidebar.viewport.getViewedComponent(); viewed != nullptr && viewed->isParentOf(tile))
    {
        sidebar.viewport.setViewPosition(0, viewed->getLocalArea(tile, tile->getLocalBounds()).getY());
        pumpMessages(50);
    }
    app.x.click(*tile);
    const bool chosen = pollWhilePumping([&] { return app.engine().currentDevice.get() == uid; });
    EXPECT_TRUE(chosen) << "the click on the tile of " << serial << " did not make it current; the screen is in "
                        << app.screenshot("not-current").getFullPathName();
    return chosen;
}

// Products 30 and 31 are always held back for an update: the second generation's page is reached
// with its later receiver and transmitter.
const System systems[] = {
    { "entry", 70, 68, {} },
    { "small", 106, 105, {} },
    { "second-generation", 42, 41, secondGenerationSubPages },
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

// The computer's clock as the application writes it into a wireless device: seconds since 1970
// in local time.
std::int64_t localSeconds()
{
    const auto now = juce::Time::getCurrentTime();
    return now.toMilliseconds() / 1000 + now.getUTCOffsetSeconds();
}

// The writes the application's own rules make without a gesture:
// - the device's clock set to the computer's when its entry is bound (own clock command 1,
//   sub-command 0; a relayed transmitter's command 13 + i, sub-command 6 + i), a value within a
//   day of the computer's local time;
// - a receiver's clear of a relay that reports no transmitter (command 26 + i, one byte 0);
// - the small receiver switching off a relayed transmitter's noise reduction (command 81,
//   sub-command i + 1, one byte 0).
// - a second-generation transmitter whose reported recording mode changed: its button switches
//   read again and an action that changed written back (commands 10 and 4, each 0 or 1);
// - the session's recording rule on a transmitter that reports the mode "Always" or manual: the
//   recording format held at 1 (command 6 := 1; seen on the second-generation and professional
//   transmitters);
// - a gesture's: the storage request of "Continue" on the onboard-recordings notice (report 1,
//   command 81, 0) to a transmitter with onboard storage.
// The entry receiver found with its built-in microphone unavailable keeps the mode it reports:
// commands 6 and 20 are not among them.
bool ruleWrite(std::uint16_t productId, const Bytes& w)
{
    if (productId == 86 && w.size() >= 3 && w[0] == 1 && w[1] == 81 && w[2] == 0)
        return true;
    if (productId == 41 && w.size() >= 4 && w[0] == 9 && (w[1] == 10 || w[1] == 4) && w[2] == 0 && w[3] <= 1)
        return true;
    if ((productId == 41 || productId == 86) && w.size() >= 4 && w[0] == 9 && w[1] == 6 && w[2] == 0 && w[3] == 1)
        return true;
    if (w.size() >= 7 && w[0] == 9
        && ((w[1] == 1 && w[2] == 0) || (w[1] == 13 && w[2] == 6) || (w[1] == 14 && w[2] == 7)))
    {
        const std::int64_t v = w[3] | w[4] << 8 | w[5] << 16 | (std::int64_t) w[6] << 24;
        return std::abs(v - localSeconds()) < 86400;
    }
    const Bytes head(w.begin(), w.begin() + (std::ptrdiff_t) std::min<std::size_t>(w.size(), 5));
    if (head == Bytes { 9, 26, 0, 0, 0 } || head == Bytes { 9, 27, 0, 0, 0 })
        return true;
    return productId == 106 && (head == Bytes { 9, 81, 1, 0, 0 } || head == Bytes { 9, 81, 2, 0, 0 });
}

std::string unasked(std::uint16_t productId, const SimulatedWirelessDevice& device)
{
    auto writes = hostile::writesTo(device, 6);
    writes.erase(std::remove_if(writes.begin(), writes.end(), [&](const Bytes& w) { return ruleWrite(productId, w); }),
                 writes.end());
    return hostile::writesText(writes);
}

TEST(HostileWirelessOnScreen, EveryPageStaysLiveAndWritesNothingUnaskedWhileItsDevicesAnswerHostileValues)
{
    if (! runOnOwnDisplay(true))
        return;
    AppOnScreen app;
    struct Plugged
    {
        SimulatedWirelessDevice* device;
        std::string serial;
        std::uint16_t productId;
        const System* system;
        bool receiver;
    };
    std::vector<Plugged> plugged;
    for (const auto& system : systems)
    {
        const std::string rxSerial = "HOSTILE-RX-" + std::to_string(system.receiver);
        const std::string txSerial = "HOSTILE-TX-" + std::to_string(system.transmitter);
        auto& rx = app.plug<SimulatedWirelessDevice>(
            { QuorVendorId, system.receiver, rxSerial, juce::String(rxSerial).toLowerCase().toStdString(), 99 });
        auto& tx = app.plug<SimulatedWirelessDevice>(
            { QuorVendorId, system.transmitter, txSerial, juce::String(txSerial).toLowerCase().toStdString(), 99 });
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
        // The small system's transmitters report a version as current as the devices' (99.3.3):
        // with an older one the application holds their receiver back for an update, and a click
        // on its tile brings up the update window instead of its page.
        rx.setFennikStatus(0, 0x6333, 80, 1, 0);
        rx.setFennikStatus(1, 0x6333, 80, 1, 0);
        // Hostile before the application connects.
        hostile::answerHostile(rx, walkPlans().front(), { 9, {} });
        hostile::answerHostile(tx, walkPlans().front(), { 9, {} });
        plugged.push_back({ &rx, rxSerial, system.receiver, &system, true });
        plugged.push_back({ &tx, txSerial, system.transmitter, &system, false });
    }

    ASSERT_TRUE(app.start());
    MessageThreadWatchdog watchdog;
    // Every device connected, and the notice its connection may bring up answered, before the walk.
    watchdog.doing("connecting");
    ASSERT_TRUE(pumpUntil([&] {
        return std::all_of(plugged.begin(), plugged.end(),
                           [&](const Plugged& p) { return app.uidOf(p.serial) != BaseSessionInfo::noDevice; });
    }, 20000)) << app.presentDevices();
    // The professional transmitter, out of its case, brings up the onboard-recordings notice.
    pollWhilePumping([&] { return app.content().onboardRecordingsWindow->shown.get(); }, 5000);
    answerNotice(app, watchdog);
    for (const auto& p : plugged)
    {
        SCOPED_TRACE(std::string(p.system->name) + " " + p.serial);
        watchdog.doing("choosing " + p.serial);
        answerNotice(app, watchdog);
        if (p.productId == 105 || p.productId == 41 || p.productId == 86)
            ASSERT_TRUE(chooseTileOnly(app, p.serial));
        else
            ASSERT_TRUE(app.makeCurrent(p.serial));
        pumpPlans(*p.device, watchdog, p.serial + " shown");
        answerNotice(app, watchdog);
        if (p.receiver && p.system->subPages)
            p.system->subPages(app, watchdog);
        EXPECT_EQ(unasked(p.productId, *p.device), "none")
            << "the screen is in " << app.screenshot(juce::String(p.serial)).getFullPathName();
    }
}

} // namespace hostile_wireless_on_screen_test
