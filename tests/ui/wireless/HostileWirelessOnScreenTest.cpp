// The wireless pages in the real window while the devices answer hostile values: the application
// started once with the receiver (two transmitters linked through it) and the transmitter of each
// system plugged in (the entry, small, second-generation and professional ones), each device
// chosen with a click on its tile, its page shown while every answer turns hostile (before the
// application connects, then plan after plan while the page is shown), and the sub-pages that
// open from it (the gain presets and button-mode popovers, the preset editor's camera list, the
// routing and timecode window, the diagnostics wizard waiting for a unit, the second-generation
// transmitter's settings with the storage panel of the volume it mounts, whose file system then
// reports sizes and free space that make no sense) opened and closed by clicks, the receiver answering plan after plan while each is open; on the entry receiver's page
// its panels for the transmitters linked through it and its pairing panels. The message thread
// keeps answering throughout, the devices receive no write that no gesture asked for beyond the
// writes the application's own rules make, and what the window draws of the devices' values stays within their domains
// (devices/wireless/WirelessDomains.h): the steppers' and the fine gain's numbers, the battery on
// the page and on the tile, the pairing panels' slot, action and the name they show, the
// transmitter-through panels' Trimora and pad, the storage panel's bar, format and hours, and
// every text on one line (the diagnostics'
// waiting panel's drawn texts too).
//
// Then, in an application of its own, each receiver's page is shown with one value past its
// domain that one of its controls starts from (a headset gain of 255, a safety channel, a pairing
// state, a built-in microphone and a routing the page does not know), what the page draws of it
// is checked, and one gesture per page is made with clicks: the bytes that reach the simulated
// device in the gesture's window are the gesture's own, within the value's domain.
#include "devices/wireless/DeviceVolumes.h"
#include "devices/wireless/WirelessDomains.h"
#include "transport/QuorVendorId.h"
#include "app/MainComponent.h"
#include "ui/shell/OnboardRecordingsWindow.h"
#include "ui/shell/SettingsPage.h"
#include "ui/shell/TessivDevice.h"
#include "ui/wireless/DovraSettings.h"
#include "ui/wireless/FennikSettings.h"
#include "ui/wireless/LumoGainPresetsPopover.h"
#include "ui/wireless/LumoGainPresetsWindow.h"
#include "ui/wireless/LumoSettings.h"
#include "ui/wireless/SkarnRoutingPopup.h"
#include "ui/wireless/SkarnSettings.h"
#include "ui/wireless/WirelessDiagnosticsPanels.h"
#include "ui/wireless/WirelessDiagnosticsWindow.h"
#include "ui/wireless/WirelessGainButtons.h"
#include "ui/wireless/WirelessTxPairing.h"
#include "ui/wireless/WirelessStorage.h"
#include "ui/wireless/WirelessVolumeButton.h"

#include "support/AppOnScreen.h"
#include "support/HostileUsbAndWireless.h"
#include "support/PopupMenus.h"
#include "support/ScriptedMassStorage.h"
#include "support/MessageThreadWatchdog.h"
#include "support/OwnDisplay.h"
#include "support/SimulatedWirelessDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <functional>
#include <optional>
#include <stdexcept>
#include <typeinfo>

using namespace tessiv::test;

namespace hostile_wireless_on_screen_test {

using Bytes = std::vector<std::uint8_t>;

struct System
{
    const char* name;
    std::uint16_t receiver, transmitter;
    // Opens and closes the sub-pages of the receiver's page, by clicks, the receiver's answers
    // made hostile plan after plan while each is open.
    std::function<void(AppOnScreen&, MessageThreadWatchdog&, SimulatedWirelessDevice&)> subPages;
};

void pumpPlans(AppOnScreen& app, SimulatedWirelessDevice& device, MessageThreadWatchdog& watchdog,
               const std::string& where);
std::vector<std::string> drawnOutsideDomains(juce::Component& root);

// A popover opened by a click on `opener`, while it shows, the device's answers made hostile
// while it is open, and closed with Escape.
void openAndEscape(AppOnScreen& app, juce::Component& opener, SimulatedWirelessDevice& device, MessageThreadWatchdog& watchdog,
                   const std::string& what)
{
    if (! opener.isShowing())
        return;
    watchdog.doing(what);
    app.click(opener);
    pumpMessages(400);
    pumpPlans(app, device, watchdog, what + " open");
    app.x.press(app.window(), "Escape");
    pumpMessages(200);
}

void diagnosticsWizard(AppOnScreen& app, MessageThreadWatchdog& watchdog, SimulatedWirelessDevice& device,
                       LumoSettingsBase& page);

void professionalSubPages(AppOnScreen& app, MessageThreadWatchdog& watchdog, SimulatedWirelessDevice& device)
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
    pumpPlans(app, device, watchdog, "routing and timecode window open");
    app.x.click(popup.content->cancelButton);
    EXPECT_TRUE(pollWhilePumping([&] { return ! popup.isOpen(); }));
    openAndEscape(app, page->gainModeButton, device, watchdog, "gain-mode popover");
    openAndEscape(app, page->presetGainButton, device, watchdog, "gain presets popover");
    diagnosticsWizard(app, watchdog, device, *page);
}

// The entry receiver's page with its panels for the transmitters reached through it bound (the
// receiver answering as usual, two transmitters linked, until each shows its transmitter's control)
// and its pairing panels,
// then its answers hostile plan after plan while they show.
void entrySubPages(AppOnScreen& app, MessageThreadWatchdog& watchdog, SimulatedWirelessDevice& device)
{
    auto* page = app.shownPage<DovraSettings>();
    ASSERT_NE(page, nullptr);
    watchdog.doing("transmitter-through and pairing panels");
    // An entry transmitter (Trimora) and a second-generation one (Pad) linked, their firmware as
    // current as the receiver's (an older one holds them back for an update).
    hostile::answerNormally(device);
    SimulatedWirelessDevice::Relayed entry, secondGeneration;
    entry.productId = 68;
    entry.version = 0x6333;
    secondGeneration.productId = 41;
    secondGeneration.version = 0x6333;
    secondGeneration.rfid = 0x0A0B0C0D;
    device.link(0, entry);
    device.link(1, secondGeneration);
    const auto bound = [&] {
        return std::all_of(page->txThruPanels.begin(), page->txThruPanels.end(), [](const auto& panel) {
            return panel->target.get() != BaseSessionInfo::noDevice
                   && (panel->padButton.isShowing() || panel->trimoraButton.isShowing() || panel->micGainButton.isShowing());
        });
    };
    if (! app.pumpUntilWithDeviceTime(bound, 20000))
    {
        ADD_FAILURE() << "the transmitter-through panels show no transmitter's control; the screen is in "
                      << app.screenshot("no-tx-thru").getFullPathName();
        return;
    }
    EXPECT_TRUE(app.host().txPairing1->isShowing() && app.host().txPairing2->isShowing())
        << "the entry receiver's page shows no pairing panels";
    EXPECT_EQ(drawnOutsideDomains(app.window()), std::vector<std::string> {})
        << "the transmitter-through panels bound; the screen is in " << app.screenshot("tx-thru-bound").getFullPathName();
    // (A relayed transmitter whose product the hostile answers lose shows no control: its panel
    // keeps only its badge.)
    pumpPlans(app, device, watchdog, "transmitter-through and pairing panels shown");
}

void secondGenerationSubPages(AppOnScreen& app, MessageThreadWatchdog& watchdog, SimulatedWirelessDevice& device)
{
    auto* page = app.shownPage<LumoSettings>();
    ASSERT_NE(page, nullptr);
    // (On a receiver's page the button-mode button switches the mode at once: a gesture's write,
    // not a popover.)
    // The presets' button shows in the camera-preset gain mode: the receiver answers as usual
    // and reports that mode until the page shows it; its answers then turn hostile again.
    hostile::answerNormally(device);
    device.setValue(5, { 2, 0 });
    if (! pumpUntil([&] { return page->presetGainButton.isShowing(); }, 20000))
    {
        ADD_FAILURE() << "no gain presets button in the camera-preset mode; the screen is in "
                      << app.screenshot("no-presets-button").getFullPathName();
        return;
    }
    openAndEscape(app, page->presetGainButton, device, watchdog, "gain presets popover");

    // The preset editor's camera list: the popover's plus, the first maker from its list, while
    // the receiver answers plan after plan; then Cancel and Escape.
    watchdog.doing("gain preset editor, its camera list");
    hostile::answerNormally(device);
    if (! pumpUntil([&] { return page->presetGainButton.isShowing(); }, 20000))
    {
        ADD_FAILURE() << "no gain presets button; the screen is in " << app.screenshot("no-presets-button").getFullPathName();
        return;
    }
    auto& popover = page->gainPresetsPopover;
    const auto openBox = [&] { return popover.findParentComponentOfClass<juce::CallOutBox>(); };
    app.click(page->presetGainButton);
    if (! pollWhilePumping([&] { return openBox() != nullptr && popover.addButton.isShowing() && app.x.settled(*openBox()); }))
    {
        ADD_FAILURE() << "no gain presets popover; the screen is in " << app.screenshot("no-presets-popover").getFullPathName();
        return;
    }
    app.click(popover.addButton);
    if (! pollWhilePumping([&] { return popover.window != nullptr && popover.window->isShowing() && app.x.mapped(*popover.window)
                                        && app.x.settled(*popover.window); }))
    {
        ADD_FAILURE() << "no preset editor; the screen is in " << app.screenshot("no-preset-editor").getFullPathName();
        return;
    }
    auto& editor = *popover.window->editor;
    // (The first click in a window freshly shown beside a call-out box can go to closing the box:
    // the user clicks again.)
    juce::Component* list = nullptr;
    const auto listOpen = [&] { return (list = shownPopupMenu()) != nullptr && app.x.mapped(*list); };
    for (int clicks = 0; clicks < 3 && ! listOpen(); ++clicks)
    {
        app.click(editor.manufacturerBox);
        pollWhilePumping(listOpen, 3000);
    }
    if (listOpen())
    {
        const auto items = menuItems(*list);
        if (! items.empty())
        {
            const auto at = items.front()->getScreenBounds().getCentre();
            // A click that a loaded display lost leaves the list up, unanswered: the user clicks again.
            for (int clicks = 0; clicks < 3 && shownPopupMenu() != nullptr; ++clicks)
            {
                app.x.run({ app.x.xdotool, "mousemove", juce::String(at.x), juce::String(at.y) });
                pollWhilePumping([&] { return (list = shownPopupMenu()) != nullptr && highlightsAnItem(*list); }, 3000);
                app.x.run({ app.x.xdotool, "click", "1" });
                pollWhilePumping([&] { return shownPopupMenu() == nullptr; }, 5000);
            }
        }
    }
    pollWhilePumping([&] { return editor.modelList.isShowing(); });
    EXPECT_TRUE(editor.modelList.isShowing()) << "no camera list; the screen is in " << app.screenshot("no-camera-list").getFullPathName();
    pumpPlans(app, device, watchdog, "gain preset editor, its camera list");
    app.click(editor.secondButton);
    EXPECT_TRUE(pollWhilePumping([&] { return popover.window == nullptr || ! popover.window->isShowing(); }))
        << "Cancel left the editor; the screen is in " << app.screenshot("preset-editor-stayed").getFullPathName();
    if (auto* box = openBox(); box != nullptr)
        app.x.press(*box, "Escape");
    pumpMessages(200);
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

// What the storage panel draws of the space its volume's file system reports (`sent`), against
// the domains: no more hours than the space drawn holds at the rate of the format shown, and "No
// free space" only for a volume drawn full.
std::vector<std::string> storageDrawnOutside(const WirelessStorage& panel, const platform::VolumeSpace& sent)
{
    std::vector<std::string> bad;
    const auto space = WirelessDomains::volumeSpace.drawn(sent);
    const auto status = panel.statusLabel.getText();
    const auto said = "the storage panel says \"" + status.toStdString() + "\" for " + std::to_string(sent.total)
                      + " bytes with " + std::to_string(sent.free) + " free";
    if (! WirelessStorage::usageShown.holds(panel.usage) || panel.usage < WirelessStorage::minimumUsage)
        bad.push_back(said + ", its bar at " + std::to_string(panel.usage));
    const bool full = status == juce::translate("No free space. Oldest recordings will be overwritten");
    if (full != (space.free == 0))
        bad.push_back(said);
    if (status.endsWith(juce::translate("HOURS REMAINING")))
    {
        const auto rate = WirelessStorage::bytesPerHour(panel.target.get().type, panel.formatChooser.getSelectedId() - 1);
        const auto hours = status.upToFirstOccurrenceOf(" ", false, false).trimCharactersAtEnd("+");
        const auto most = rate.has_value() ? (std::int64_t) ((double) space.free / *rate) : -1;
        if (! hours.containsOnly("0123456789") || hours.isEmpty()
            || ! WirelessStorage::hoursShown.narrowed(0, most).holdsWhole(hours.getLargeIntValue()))
            bad.push_back(said + ", past " + std::to_string(most) + " hours");
    }
    return bad;
}

// The second-generation transmitter's storage panel, on its settings page from its tile's
// settings button, once the volume it mounts in its storage mode is found: its read-outs within
// their domains while the transmitter answers plan after plan. Then the volume's own word turns
// hostile (no size, more free space than the volume, sizes at and near 2^64, unreadable), each
// read as the panel binds again when the settings are closed and shown again by the same button;
// last, a volume whose device does not answer until the walk lets it. (In its storage mode the
// transmitter is not asked for its settings: the panel keeps the recording format it reported
// before.)
void storagePanel(AppOnScreen& app, MessageThreadWatchdog& watchdog, SimulatedWirelessDevice& device, const std::string& serial,
                  platform::FakeVolumeSpaces& spaces)
{
    watchdog.doing(serial + " settings with its storage panel");
    const auto uid = app.uidOf(serial);
    // The settings button of the transmitter's tile, looked up each time: the list makes its tiles
    // again as devices come and go.
    const auto clickSettings = [&] {
        TessivDevice* tile = nullptr;
        if (! pollWhilePumping([&] {
                tile = dynamic_cast<TessivDevice*>(app.tileOf(uid));
                return tile != nullptr && tile->settingsButton.isShowing();
            }))
            return false;
        app.x.click(tile->settingsButton);
        return true;
    };
    auto& info = app.engine().session->FindDevice(uid).info;
    WirelessStorage* panel = nullptr;
    const auto panelFound = [&] {
        panel = app.host().isShowing() && app.host().target.get() == uid ? app.shownPage<WirelessStorage>() : nullptr;
        return panel != nullptr && ! panel->busy.get() && panel->deleteButton.isEnabled();
    };
    ASSERT_TRUE(clickSettings()) << serial << "'s tile shows no settings button";
    ASSERT_TRUE(app.advanceSessionClockUntil(panelFound))
        << serial << ": no storage panel with its volume found; the screen is in " << app.screenshot("storage-panel").getFullPathName();
    pumpPlans(app, device, watchdog, serial + " storage panel shown");

    constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    struct Capacity
    {
        const char* what;
        std::optional<platform::VolumeSpace> space;
    };
    const Capacity capacities[] = {
        { "a volume of no bytes", platform::VolumeSpace { 0, 0 } },
        { "free space on a volume of no bytes", platform::VolumeSpace { 0, 1'000'000'000'000 } },
        { "more free space than the volume", platform::VolumeSpace { 8'000'000'000, most } },
        { "2^64 - 1 bytes, all free", platform::VolumeSpace { most, most } },
        { "no free space", platform::VolumeSpace { 32'000'000'000, 0 } },
        { "a volume of one byte", platform::VolumeSpace { 1, 1 } },
        { "one byte free of 2^64 - 1", platform::VolumeSpace { most, 1 } },
        { "2^63 free of 2^64 - 1", platform::VolumeSpace { most, std::uint64_t(1) << 63 } },
        { "an unreadable volume", std::nullopt },
    };
    const auto path = info.storageVolume.get().toStdString();
    ASSERT_FALSE(path.empty());
    for (const auto& c : capacities)
    {
        watchdog.doing(serial + " storage panel, the volume saying " + c.what);
        spaces.set(path, c.space);
        ASSERT_TRUE(clickSettings()) << serial << "'s tile shows no settings button";
        ASSERT_TRUE(pollWhilePumping([&] { return ! panelFound(); })) << "the settings button left the settings up";
        ASSERT_TRUE(clickSettings()) << serial << "'s tile shows no settings button";
        ASSERT_TRUE(app.advanceSessionClockUntil(panelFound))
            << serial << ": the storage panel did not come back; the screen is in "
            << app.screenshot("storage-panel-again").getFullPathName();
        auto bad = drawnOutsideDomains(app.window());
        if (c.space.has_value())
            for (auto& b : storageDrawnOutside(*panel, *c.space))
                bad.push_back(std::move(b));
        else if (panel->statusLabel.getText() != juce::translate("Free space unavailable"))
            bad.push_back("an unreadable volume is drawn \"" + panel->statusLabel.getText().toStdString() + "\"");
        EXPECT_EQ(bad, std::vector<std::string> {})
            << "the volume saying " << c.what << " with the format " << (int) info.transmitterOption.get()
            << "; the screen is in " << app.screenshot(juce::String("storage ") + c.what).getFullPathName();
    }

    // Then the volume's device stops answering (its statvfs waits, as a hung USB device keeps
    // it): the settings are shown again, the window goes on answering (the watchdog) and the panel
    // says it is calculating; once the device answers, the panel shows its space.
    watchdog.doing(serial + " storage panel, the volume not answering");
    const platform::VolumeSpace answered { 32'000'000'000, 1'000'000'000 };
    spaces.set(path, answered);
    spaces.hold(path);
    ASSERT_TRUE(clickSettings()) << serial << "'s tile shows no settings button";
    ASSERT_TRUE(pollWhilePumping([&] { return ! panelFound(); })) << "the settings button left the settings up";
    ASSERT_TRUE(clickSettings()) << serial << "'s tile shows no settings button";
    ASSERT_TRUE(pollWhilePumping([&] {
        panel = app.host().isShowing() && app.host().target.get() == uid ? app.shownPage<WirelessStorage>() : nullptr;
        return panel != nullptr && spaces.waiting(path) > 0;
    })) << serial << ": the storage panel did not ask its volume; the screen is in "
        << app.screenshot("storage-hung").getFullPathName();
    EXPECT_TRUE(panel->busy.get());
    EXPECT_EQ(panel->statusLabel.getText(), juce::translate("CALCULATING"));
    EXPECT_EQ(drawnOutsideDomains(app.window()), std::vector<std::string> {})
        << "the screen is in " << app.screenshot("storage-hung").getFullPathName();
    spaces.release(path);
    ASSERT_TRUE(app.advanceSessionClockUntil(panelFound))
        << serial << ": the storage panel did not show the space the volume gave late; the screen is in "
        << app.screenshot("storage-late").getFullPathName();
    EXPECT_EQ(storageDrawnOutside(*panel, answered), std::vector<std::string> {});
    EXPECT_TRUE(panel->statusLabel.getText().endsWith("hours remaining")) << panel->statusLabel.getText();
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
    { "entry", 70, 68, entrySubPages },
    { "small", 106, 105, {} },
    { "second-generation", 42, 41, secondGenerationSubPages },
    { "professional", 88, 86, professionalSubPages },
};

std::vector<hostile::AnswerPlan> walkPlans()
{
    std::vector<hostile::AnswerPlan> chosen;
    for (const auto& plan : hostile::answerPlans())
        for (const char* name : { "every data byte 255", "every data byte 3", "every data word int32 min",
                                  "text 10 kB with control characters", "cut to 2 bytes", "malformed: lying length",
                                  "malformed: all 0xff", "malformed: one byte" })
            if (plan.name == name)
                chosen.push_back(plan);
    return chosen;
}

// The number a read-out ends with ("Battery 100%", "Battery 100 percent"); none without one.
std::optional<int> trailingNumber(const juce::String& text, const juce::String& after)
{
    auto t = text.trim();
    if (after.isNotEmpty())
    {
        if (! t.endsWith(after))
            return std::nullopt;
        t = t.dropLastCharacters(after.length()).trimEnd();
    }
    const auto digits = t.fromLastOccurrenceOf(" ", false, false);
    if (digits.isEmpty() || ! digits.containsOnly("-0123456789"))
        return std::nullopt;
    return digits.getIntValue();
}

bool oneOf(const juce::String& text, std::initializer_list<const char*> texts)
{
    return std::any_of(texts.begin(), texts.end(), [&](const char* t) { return text == t; });
}

// What the window draws of device values that lies outside their domains: each failure names
// the read-out. Only what shows is looked at.
std::vector<std::string> drawnOutsideDomains(juce::Component& root)
{
    std::vector<std::string> bad;
    const auto text = [&](const juce::String& t, const juce::Component& c) {
        if (! hostile::isOneLine(t))
            bad.push_back("\"" + c.getName().toStdString() + "\" (" + typeid(c).name() + ") draws a text off one line");
    };
    std::function<void(juce::Component&)> visit = [&](juce::Component& c) {
        if (! c.isShowing())
            return;
        if (auto* box = dynamic_cast<WirelessVolumeButton*>(&c))
        {
            const auto shown = box->valueLabel.getText();
            if (! shown.containsOnly("0123456789") || shown.isEmpty() || ! box->domain.holdsWhole(shown.getIntValue()))
                bad.push_back("a stepper of " + std::string(box->domain.name) + " shows \"" + shown.toStdString()
                              + "\" for " + std::to_string(box->value.get()));
        }
        if (auto* fine = dynamic_cast<WirelessFineGainButton*>(&c))
        {
            bool known = false;
            for (int step = 0; step <= 10; ++step)
                known = known || fine->valueLabel.getText() == gainStepText(step).removeCharacters("-");
            if (! known)
                bad.push_back("the fine gain shows \"" + fine->valueLabel.getText().toStdString() + "\"");
        }
        if (auto* battery = dynamic_cast<LumoSettingsBase::LumoBatteryIndicator*>(&c))
        {
            const auto level = trailingNumber(battery->getDescription(), "%");
            if (! level.has_value() || ! WirelessDomains::batteryLevel.holdsWhole(*level))
                bad.push_back("the page's battery says \"" + battery->getDescription().toStdString() + "\"");
        }
        if (auto* gauge = dynamic_cast<TessivDevice::BatteryIndicator*>(&c))
        {
            const auto level = trailingNumber(gauge->getDescription(), "percent");
            if (! level.has_value() || ! WirelessDomains::batteryLevel.holdsWhole(*level))
                bad.push_back("a tile's battery says \"" + gauge->getDescription().toStdString() + "\"");
        }
        if (auto* pairing = dynamic_cast<WirelessTxPairing*>(&c))
        {
            const auto slot = pairing->slotLabel.getText();
            if (slot != "TX1:" && slot != "TX2:")
                bad.push_back("a pairing panel names its slot \"" + slot.toStdString() + "\"");
            const auto action = pairing->actionLabel.getText();
            if (pairing->actionLabel.isShowing() && ! oneOf(action, { "Pair", "Re-Pair", "Pairing...", "Unpair" }))
                bad.push_back("the pairing panel of " + slot.toStdString() + " offers \"" + action.toStdString() + "\"");
            // What the slot holds: a state, a product's name or the transmitter's name, whose
            // domain ends at 21 bytes.
            const auto status = pairing->statusLabel.getText();
            if (std::strlen(status.toRawUTF8()) > 21)
                bad.push_back("the pairing panel of " + slot.toStdString() + " shows \"" + status.toStdString()
                              + "\", past the " + std::string(WirelessDomains::name.name) + " domain's 21 bytes");
        }
        if (auto* thru = dynamic_cast<DovraSettings::TxThruSettings*>(&c))
        {
            const auto trimora = thru->trimoraButton.getButtonText();
            if (thru->trimoraButton.isShowing() && ! oneOf(trimora, { "Auto", "Dynamic", "Off" }))
                bad.push_back("a transmitter-through panel's " + std::string(WirelessDomains::trimoraMode.name) + " shows \""
                              + trimora.toStdString() + "\"");
            const auto pad = thru->padButton.getButtonText();
            if (thru->padButton.isShowing() && ! oneOf(pad, { "On", "Off" }))
                bad.push_back("a transmitter-through panel's pad shows \"" + pad.toStdString() + "\"");
        }
        if (auto* storage = dynamic_cast<WirelessStorage*>(&c))
        {
            // The bar: a share of the volume, or running endlessly while the volume is not found.
            if (! (storage->usage == -1.0 ? storage->busy.get() : WirelessStorage::usageShown.holds(storage->usage)))
                bad.push_back("the storage panel's bar stands at " + std::to_string(storage->usage));
            // The format: one of the chooser's, or none for a format that is neither.
            const auto format = storage->formatChooser.getText();
            bool listed = format.isEmpty();
            for (int k = 0; k < storage->formatChooser.getNumItems(); ++k)
                listed = listed || format == storage->formatChooser.getItemText(k);
            if (! listed)
                bad.push_back("the storage panel's format chooser shows \"" + format.toStdString() + "\"");
            const auto status = storage->statusLabel.getText();
            const auto hours = status.upToFirstOccurrenceOf(" ", false, false).trimCharactersAtEnd("+");
            if (status.endsWith(juce::translate("HOURS REMAINING")) && (hours.isEmpty() || ! hours.containsOnly("0123456789")))
                bad.push_back("the storage panel says \"" + status.toStdString() + "\"");
            // Hours only at the rate of a format the chooser shows (one that is neither has none).
            if (status.endsWith(juce::translate("HOURS REMAINING"))
                && ! WirelessStorage::bytesPerHour(storage->target.get().type, storage->formatChooser.getSelectedId() - 1))
                bad.push_back("the storage panel says \"" + status.toStdString() + "\" with the format chooser showing \""
                              + format.toStdString() + "\"");
            if (status.isNotEmpty()
                && (! storage->getLocalBounds().contains(storage->statusLabel.getBounds())
                    || storage->statusLabel.getFont().getStringWidthFloat(status) > (float) storage->statusLabel.getWidth()))
                bad.push_back("the storage panel draws \"" + status.toStdString() + "\" out of its bounds");
        }
        if (auto* waiting = dynamic_cast<WirelessDiagnosticsComponent::WaitForDevicePanel*>(&c))
            for (const auto* drawn : { &waiting->message, &waiting->deviceName, &waiting->versionText })
                if (! hostile::isOneLine(*drawn))
                    bad.push_back("the diagnostics' waiting panel draws a text off one line");
        if (auto* label = dynamic_cast<juce::Label*>(&c))
            text(label->getText(), c);
        else if (auto* button = dynamic_cast<juce::Button*>(&c))
            text(button->getButtonText(), c);
        for (auto* child : c.getChildren())
            visit(*child);
    };
    visit(root);
    return bad;
}

void pumpPlans(AppOnScreen& app, SimulatedWirelessDevice& device, MessageThreadWatchdog& watchdog,
               const std::string& where)
{
    for (const auto& plan : walkPlans())
    {
        watchdog.doing(where + ", answering " + plan.name);
        // Report 9 and the identifier: the firmware checks' report-1 answers stay, or the
        // application would hold the device back for an update.
        hostile::answerHostile(device, plan, { 9, {} });
        pumpMessages(600);
        auto bad = drawnOutsideDomains(app.window());
        if (auto& diagnostics = *app.content().diagnosticsWindow; diagnostics.isShowing())
            for (auto& b : drawnOutsideDomains(diagnostics))
                bad.push_back("the diagnostics window: " + b);
        EXPECT_EQ(bad, std::vector<std::string> {})
            << where << ", answering " << plan.name << "; the screen is in "
            << app.screenshot(juce::String(where + " " + plan.name).replaceCharacters(" :", "--")).getFullPathName();
    }
}

// The diagnostics wizard from the page's "Start Diagnostics", on to the panel that waits for one
// unit (it reads what is plugged in) and kept there while the receiver answers plan after plan,
// then closed with its "Cancel".
void diagnosticsWizard(AppOnScreen& app, MessageThreadWatchdog& watchdog, SimulatedWirelessDevice& device,
                       LumoSettingsBase& page)
{
    watchdog.doing("diagnostics wizard");
    hostile::answerNormally(device);
    if (! pumpUntil([&] { return page.startDiagnosticsButton.isShowing(); }, 20000))
    {
        ADD_FAILURE() << "no \"Start Diagnostics\" on the page; the screen is in "
                      << app.screenshot("no-diagnostics-button").getFullPathName();
        return;
    }
    app.click(page.startDiagnosticsButton);
    auto& window = *app.content().diagnosticsWindow;
    auto& wizard = window.Content();
    if (! pollWhilePumping([&] { return wizard.promptPanel->isShowing() && app.x.mapped(window) && app.x.settled(window); }))
    {
        ADD_FAILURE() << "\"Start Diagnostics\" brought up no wizard; the screen is in "
                      << app.screenshot("no-diagnostics").getFullPathName();
        return;
    }
    app.x.click(wizard.promptPanel->readyButton);
    if (! pollWhilePumping([&] { return wizard.waitForDevicePanel->isShowing(); }))
        ADD_FAILURE() << "\"I have all my devices ready\" left the prompt; the screen is in "
                      << app.screenshot("diagnostics-prompt").getFullPathName();
    else
    {
        pumpPlans(app, device, watchdog, "diagnostics wizard waiting for a unit");
        app.x.click(wizard.waitForDevicePanel->cancelButton);
    }
    EXPECT_TRUE(pollWhilePumping([&] { return ! window.isShowing(); }))
        << "the wizard stays up; the screen is in " << app.screenshot("diagnostics-open").getFullPathName();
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
//   command 81, 0) to a transmitter with onboard storage, and the same request of the clicks
//   that show the second-generation transmitter's recordings and storage panel.
// The entry receiver found with its built-in microphone unavailable keeps the mode it reports:
// commands 6 and 20 are not among them.
bool ruleWrite(std::uint16_t productId, const Bytes& w)
{
    if ((productId == 86 || productId == 41) && w.size() >= 3 && w[0] == 1 && w[1] == 81 && w[2] == 0)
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
    ASSERT_EQ(walkPlans().size(), 8u) << "a plan the walk names is not in the kit";
    // The second-generation transmitter's storage mounts when it is asked for it.
    ScriptedMassStorage storage;
    AppOnScreen app;
    app.adjustPlatform = [&storage](AppPlatform& p) {
        p.adjustEngine = [machine = p.adjustEngine, &storage](TessivEngineOptions& o) {
            machine(o);
            o.session.storage = storage.environment();
        };
    };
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
        if (system.transmitter == 41)
            tx.onStorageMode = [&storage, txSerial](bool on) {
                if (on)
                    storage.mountTransmitter(txSerial, 41, transmitterIdFromSerial(juce::String(txSerial)));
            };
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
        pumpPlans(app, *p.device, watchdog, p.serial + " shown");
        answerNotice(app, watchdog);
        if (p.receiver && p.system->subPages)
            p.system->subPages(app, watchdog, *p.device);
        if (p.productId == 41)
            storagePanel(app, watchdog, *p.device, p.serial, storage.spaces);
        EXPECT_EQ(unasked(p.productId, *p.device), "none")
            << "the screen is in " << app.screenshot(juce::String(p.serial)).getFullPathName();
    }
}

} // namespace hostile_wireless_on_screen_test

namespace hostile_wireless_on_screen_test {

// The writes that reached `device` after its first `from` requests, as [report id, the first
// four request bytes], without the application's own rules' (the clock when an entry is bound, a
// relay's clear).
std::vector<Bytes> writesSince(const SimulatedWirelessDevice& device, std::size_t from, std::uint16_t productId)
{
    std::vector<Bytes> out;
    const auto requests = device.requests();
    for (std::size_t i = from; i < requests.size(); ++i)
    {
        const auto& r = requests[i];
        if (hostile::isGet(device, r.reportId, r.bytes))
            continue;
        Bytes w { r.reportId };
        w.insert(w.end(), r.bytes.begin(), r.bytes.begin() + (std::ptrdiff_t) std::min<std::size_t>(4, r.bytes.size()));
        if (! ruleWrite(productId, w))
            out.push_back(std::move(w));
    }
    return out;
}

struct Gesture
{
    std::string what;
    // Makes the gesture with clicks.
    std::function<void(AppOnScreen&)> make;
    // Everything that reaches the device in the gesture's window: [report id, command,
    // sub-command, data...], the first four request bytes. Empty: nothing.
    std::vector<Bytes> writes;
    // The write's data byte lies within this domain.
    const ValueDomain* domain = nullptr;
};

struct Receiver
{
    const char* name;
    std::uint16_t productId;
    // The values past their domains that the gestures start from.
    std::function<void(SimulatedWirelessDevice&)> hostile;
    // What the page draws of them, checked once it shows them; the failures.
    std::function<std::vector<std::string>(AppOnScreen&)> drawn;
    std::function<std::vector<Gesture>(AppOnScreen&)> gestures;
};

template <typename Page>
Page& page(AppOnScreen& app)
{
    auto* p = app.shownPage<Page>();
    if (p == nullptr)
        throw std::runtime_error(std::string("no ") + typeid(Page).name() + " shown");
    return *p;
}

std::vector<std::string> expectText(const juce::String& shown, const juce::String& wanted, const std::string& what)
{
    if (shown == wanted)
        return {};
    return { what + " shows \"" + shown.toStdString() + "\", not \"" + wanted.toStdString() + "\"" };
}

TEST(HostileWirelessOnScreen, EachReceiversPageDrawsAValuePastItsDomainWithinItAndOneGestureWritesWithinIt)
{
    if (! runOnOwnDisplay(true))
        return;
    const Receiver receivers[] = {
        { "professional receiver", 88,
          [](SimulatedWirelessDevice& d) {
              d.setValue(5, { 4, 255 }); // the headset mode at a gain past its ten steps
              d.setValue(24, { 255 });   // a pairing state the page does not know
          },
          [](AppOnScreen& app) {
              auto& p = page<SkarnSettings>(app);
              auto bad = expectText(p.volumeButton.valueLabel.getText(), "10", "the headset stepper");
              if (p.volumeButton.plusButton.isEnabled())
                  bad.push_back("the headset stepper offers + above its top");
              const auto pairing = expectText(app.host().txPairing1->actionLabel.getText(), "Pair", "the pairing panel");
              bad.insert(bad.end(), pairing.begin(), pairing.end());
              return bad;
          },
          [](AppOnScreen& app) {
              auto& p = page<SkarnSettings>(app);
              return std::vector<Gesture> {
                  { "+ on the headset stepper",
                    [&p](AppOnScreen& a) { a.x.clickAt(a.screenCentreOf(p.volumeButton.plusButton)); }, {}, nullptr },
                  { "- on the headset stepper",
                    [&p](AppOnScreen& a) { a.x.clickAt(a.screenCentreOf(p.volumeButton.minusButton)); },
                    { { 9, 5, 0, 4, 9 } }, &WirelessDomains::outputHeadsetGain },
                  { "\"Pair\" on the first slot", [](AppOnScreen& a) { a.click(a.host().txPairing1->actionLabel); },
                    { { 9, 24, 0, 1 } }, &WirelessDomains::pairingState },
              };
          } },
        { "second-generation receiver", 42,
          [](SimulatedWirelessDevice& d) {
              d.setValue(6, { 1 });   // merged: the safety channel can be switched
              d.setValue(7, { 255 }); // a safety channel that is neither off nor on
          },
          [](AppOnScreen& app) {
              return expectText(page<LumoSettings>(app).safetyChannelButton.getButtonText(), "Off", "the safety channel");
          },
          [](AppOnScreen& app) {
              auto& p = page<LumoSettings>(app);
              return std::vector<Gesture> { { "the safety channel", [&p](AppOnScreen& a) { a.click(p.safetyChannelButton); },
                                              { { 9, 7, 0, 1 } }, &WirelessDomains::safetyChannel } };
          } },
        { "small receiver", 106, [](SimulatedWirelessDevice& d) { d.setValue(20, { 255 }); },
          [](AppOnScreen& app) {
              auto& p = page<FennikSettings>(app);
              auto bad = expectText(p.routingButton.getButtonText(), "", "the routing");
              if (p.routingButton.getNormalImage() != nullptr)
                  bad.push_back("the routing shows the picture of another routing");
              return bad;
          },
          [](AppOnScreen& app) {
              auto& p = page<FennikSettings>(app);
              return std::vector<Gesture> { { "the routing", [&p](AppOnScreen& a) { a.click(p.routingButton); },
                                              { { 9, 20, 0, 0 } }, &WirelessDomains::routing } };
          } },
        { "entry receiver", 70, [](SimulatedWirelessDevice& d) { d.setValue(18, { 255 }); },
          [](AppOnScreen& app) { return expectText(page<DovraSettings>(app).micButton.getButtonText(), "On", "the microphone"); },
          [](AppOnScreen& app) {
              auto& p = page<DovraSettings>(app);
              return std::vector<Gesture> { { "the built-in microphone", [&p](AppOnScreen& a) { a.click(p.micButton); },
                                              { { 9, 18, 0, 0 } }, &WirelessDomains::receiverMic } };
          } },
    };

    AppOnScreen app;
    std::vector<SimulatedWirelessDevice*> devices;
    for (const auto& r : receivers)
    {
        const std::string serial = "DOMAIN-RX-" + std::to_string(r.productId);
        auto& rx = app.plug<SimulatedWirelessDevice>(
            { QuorVendorId, r.productId, serial, juce::String(serial).toLowerCase().toStdString(), 99 });
        for (std::uint8_t c : { 54, 118, 119 })
            rx.setReportOneAnswer(c, 0);
        rx.setReportOneAnswer(56, 1);
        for (int c = 0; c < 128; ++c)
            rx.setValue((std::uint8_t) c, Bytes(8, 0));
        rx.setName(3, "DOMAIN");
        rx.setValue(0, { 255 }); // a battery past 100 %
        rx.setFennikStatus(0, 0x6333, 80, 1, 0);
        rx.setFennikStatus(1, 0x6333, 80, 1, 0);
        r.hostile(rx);
        devices.push_back(&rx);
    }
    ASSERT_TRUE(app.start());
    MessageThreadWatchdog watchdog;
    for (std::size_t k = 0; k < std::size(receivers); ++k)
    {
        const auto& r = receivers[k];
        auto& rx = *devices[k];
        const std::string serial = "DOMAIN-RX-" + std::to_string(r.productId);
        SCOPED_TRACE(r.name);
        watchdog.doing(std::string("choosing the ") + r.name);
        ASSERT_TRUE(app.makeCurrent(serial));
        const auto shot = [&](const std::string& what) {
            return app.screenshot(juce::String(serial + " " + what).replaceCharacters(" \"+", "---")).getFullPathName();
        };
        // The page has read the device once its values show.
        std::vector<std::string> drawn;
        pollWhilePumping([&] {
            drawn = r.drawn(app);
            return drawn.empty();
        }, 5000);
        EXPECT_EQ(drawn, std::vector<std::string> {}) << "the screen is in " << shot("drawn");
        EXPECT_EQ(drawnOutsideDomains(app.window()), std::vector<std::string> {}) << "the screen is in " << shot("drawn");

        for (const auto& g : r.gestures(app))
        {
            SCOPED_TRACE(g.what);
            watchdog.doing(std::string("the ") + r.name + ": " + g.what);
            const auto from = rx.requests().size();
            g.make(app);
            if (g.writes.empty())
                pumpMessages(800);
            else
                pollWhilePumping([&] { return writesSince(rx, from, r.productId).size() >= g.writes.size(); }, 5000);
            // Whatever else is on its way comes within the window too.
            pumpMessages(300);
            // Each write as long as the ones the gesture expects: its last byte is the value.
            auto writes = writesSince(rx, from, r.productId);
            const auto length = g.writes.empty() ? 5 : g.writes.front().size();
            for (auto& w : writes)
                w.resize(std::min(w.size(), length));
            EXPECT_EQ(hostile::writesText(writes), hostile::writesText(g.writes)) << "the screen is in " << shot(g.what);
            for (const auto& w : writes)
                if (g.domain != nullptr && ! g.domain->holdsWhole(w.back()))
                    ADD_FAILURE() << "wrote " << (int) w.back() << " past " << g.domain->describe();
        }
    }
}

} // namespace hostile_wireless_on_screen_test
