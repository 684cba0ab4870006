// What one gesture in the real window writes to a simulated wireless device: the sets it
// receives (its reads left aside) as rows of command and value bytes, and a table walker that
// makes each gesture in turn and compares what arrives with the row's writes, in order and each
// as often as it comes.
#pragma once

#include "support/Alerts.h"
#include "support/AppOnScreen.h"
#include "support/MessageLoop.h"
#include "support/SimulatedWirelessDevice.h"

#include <gtest/gtest.h>

#include "session/SessionInfo.h"
#include "ui/shell/SettingsPage.h"
#include "ui/shell/TessivDevice.h"
#include "ui/wireless/LumoGainPresetsPopover.h"

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tessiv::test {

// One set: the command, then its value bytes. On report 9 the sub-command is left out, except
// in a receiver's relayed sets (commands 13 and 14), where it names the transmitter's setting;
// a report-1 command c is written `reportOne + c`, its bytes from the argument on.
using WirelessWrites = std::vector<std::vector<int>>;
constexpr int reportOne = 1000;

// A report-1 request that only asks: the power flag, the small system's status and the
// self-check's questions.
inline bool isReportOneRead(int command)
{
    return command == 66 || command == 85 || command == 54 || command == 56 || command == 118 || command == 119;
}

// The sets `device` received from request `from` on (counted over every report); a report-9
// [command, 1, ...] asks for a value and is left out, as are report 1's reads.
inline WirelessWrites wirelessWritesSince(SimulatedWirelessDevice& device, std::size_t from)
{
    WirelessWrites out;
    const auto all = device.requests();
    for (auto i = from; i < all.size(); ++i)
    {
        const auto& bytes = all[i].bytes;
        if (bytes.size() < 2)
            continue;
        if (all[i].reportId == 9 && bytes[1] != 1)
        {
            const auto p = device.identity.productId;
            const bool receiver = p == 31 || p == 42 || p == 46 || p == 70 || p == 88 || p == 97 || p == 106 || p == 112;
            const bool relayed = receiver && (bytes[0] == 13 || bytes[0] == 14);
            std::vector<int> w;
            for (std::size_t k = 0; k < bytes.size(); ++k)
                if (k != 1 || relayed)
                    w.push_back(bytes[k]);
            out.push_back(w);
        }
        else if (all[i].reportId == 1 && ! isReportOneRead(bytes[0]))
        {
            std::vector<int> w { reportOne + bytes[0] };
            w.insert(w.end(), bytes.begin() + 1, bytes.end());
            out.push_back(w);
        }
    }
    return out;
}

// The computer's clock as the devices keep it: seconds of local time.
inline std::int64_t localClockSecondsNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    return (std::int64_t) timegm(&local);
}

// The gestures a wireless page is worked with, each failing the test (fatally) when the control
// is not there to be worked; screenshots go under `name`.
class WirelessControls
{
public:
    WirelessControls(AppOnScreen& a, juce::String n) : app(a), name(std::move(n)) {}

    void clickOn(juce::Component& c)
    {
        ASSERT_TRUE(pollWhilePumping([&] { return c.isShowing() && c.isEnabled(); }))
            << c.getName() << " is not on show or not enabled; the screen is in " << app.screenshot(name + "-hidden").getFullPathName();
        app.click(c);
    }

    // A stepper's left half steps down, its right half up.
    void stepperHalf(juce::Component& stepper, int side)
    {
        ASSERT_TRUE(pollWhilePumping([&] { return stepper.isShowing() && stepper.isEnabled(); }))
            << "the stepper is not on show; the screen is in " << app.screenshot(name + "-stepper").getFullPathName();
        app.x.clickAt(app.screenCentreOf(stepper) + juce::Point<int>(side * stepper.getWidth() / 4, 0));
    }

    // An item of a popover the button opens, once its call-out box has settled; the box goes
    // with the click.
    void chooseFrom(juce::Component& button, juce::Component& popover, std::function<juce::Component*()> findItem)
    {
        clickOn(button);
        if (::testing::Test::HasFatalFailure())
            return;
        juce::Component* item = nullptr;
        juce::CallOutBox* box = nullptr;
        ASSERT_TRUE(pollWhilePumping([&] {
            box = popover.findParentComponentOfClass<juce::CallOutBox>();
            item = findItem();
            return box != nullptr && item != nullptr && item->isShowing();
        })) << "no popover item; the screen is in " << app.screenshot(name + "-popover").getFullPathName();
        ASSERT_TRUE(app.x.settled(*box));
        app.click(*item);
        ASSERT_TRUE(pollWhilePumping([&] { return popover.findParentComponentOfClass<juce::CallOutBox>() == nullptr; }))
            << "the popover stayed open";
    }

    // A click on row `row` of the preset list the preset button opens (open already, or opened
    // here), which makes that preset the active one; the list stays open after the click, and
    // is closed with Escape, as a user would.
    void choosePreset(juce::Component& presetButton, LumoGainPresetsPopover& popover, int row)
    {
        const auto box = [&] { return popover.findParentComponentOfClass<juce::CallOutBox>(); };
        if (box() == nullptr)
            clickOn(presetButton);
        if (::testing::Test::HasFatalFailure())
            return;
        LumoGainPresetListEntry* entry = nullptr;
        ASSERT_TRUE(pollWhilePumping([&] {
            entry = dynamic_cast<LumoGainPresetListEntry*>(popover.list.listBox.getComponentForRowNumber(row));
            return entry != nullptr && entry->isShowing() && box() != nullptr;
        })) << "no preset row " << row << "; the screen is in " << app.screenshot(name + "-preset-row").getFullPathName();
        ASSERT_TRUE(app.x.settled(*box()));
        auto* record = entry->record;
        app.click(entry->nameLabel);
        ASSERT_TRUE(pollWhilePumping([&] { return (int) record->outputPresetGain.get() == row; }))
            << "the row did not become the active preset";
        if (auto* open = box())
        {
            app.x.press(*open, "Escape");
            ASSERT_TRUE(pollWhilePumping([&] { return box() == nullptr; })) << "the preset list stayed open";
        }
    }

    // "Continue" on the confirmation the last gesture brought up.
    void confirm()
    {
        if (::testing::Test::HasFatalFailure())
            return;
        juce::AlertWindow* box = nullptr;
        juce::Button* proceed = nullptr;
        ASSERT_TRUE(pollWhilePumping([&] {
            box = nullptr;
            proceed = nullptr;
            for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
                if (auto* alert = dynamic_cast<juce::AlertWindow*>(juce::Desktop::getInstance().getComponent(i));
                    alert != nullptr && alert->isShowing())
                    box = alert;
            if (box != nullptr)
                for (auto* child : box->getChildren())
                    if (auto* b = dynamic_cast<juce::Button*>(child); b != nullptr && b->getButtonText() == "Continue")
                        proceed = b;
            return proceed != nullptr && app.x.mapped(*box);
        })) << "no confirmation with \"Continue\"; the screen is in " << app.screenshot(name + "-no-confirmation").getFullPathName();
        ASSERT_TRUE(app.x.settled(*box));
        ASSERT_TRUE(showsAllItsButtons(*box)) << "the screen is in " << app.screenshot(name + "-alert-cut").getFullPathName();
        const auto gone = [&] {
            for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
                if (juce::Desktop::getInstance().getComponent(i) == box)
                    return false;
            return true;
        };
        // A click the freshly shown alert did not take (under load, before it had the pointer)
        // leaves it up, and the user clicks again; a click it took closes it.
        for (int clicks = 0; clicks < 3 && ! gone(); ++clicks)
        {
            app.x.click(*proceed);
            pollWhilePumping(gone, 3000);
        }
        ASSERT_TRUE(pollWhilePumping(gone)) << "the confirmation stayed; the screen is in "
                                            << app.screenshot(name + "-confirmation-stayed").getFullPathName();
    }

private:
    AppOnScreen& app;
    juce::String name;
};

// Opens the settings of the transmitter with serial number `serial` as a user does: a click on
// its tile makes it current, a click on the tile's settings button shows its page.
inline bool openTransmitterSettings(AppOnScreen& app, const std::string& serial)
{
    BaseSessionInfo::UID uid;
    if (! pumpUntil([&] { return (uid = app.uidOf(serial)) != BaseSessionInfo::noDevice && app.tileOf(uid) != nullptr; }, 20000))
    {
        ADD_FAILURE() << serial << " got no tile; " << app.presentDevices();
        return false;
    }
    auto& sidebar = *app.content().sidebar;
    if (app.engine().currentDevice.get() != uid && sidebar.footer != nullptr && sidebar.footer->isShowing())
    {
        app.x.click(*sidebar.footer);
        pollWhilePumping([&] { return app.engine().currentDevice.get() == BaseSessionInfo::noDevice; });
    }
    if (! pumpUntil([&] { return app.tileOf(uid) != nullptr && app.tileOf(uid)->isShowing(); }))
    {
        ADD_FAILURE() << "the tile of " << serial << " is not on screen";
        return false;
    }
    app.x.click(*app.tileOf(uid));
    auto* tile = dynamic_cast<TessivDevice*>(app.tileOf(uid));
    if (tile == nullptr || ! pollWhilePumping([&] { return app.engine().currentDevice.get() == uid && tile->settingsButton.isShowing(); }))
    {
        ADD_FAILURE() << "the tile of " << serial << " shows no settings button; the screen is in "
                      << app.screenshot("no-settings-button").getFullPathName();
        return false;
    }
    app.x.click(tile->settingsButton);
    if (! pollWhilePumping([&] { return app.host().target.get() == uid && app.host().isShowing(); }))
    {
        ADD_FAILURE() << "the settings button of " << serial << " did not show its page; the screen is in "
                      << app.screenshot("no-transmitter-page").getFullPathName();
        return false;
    }
    return true;
}

// The page a receiver's page nests in `slot` for a transmitter that reports through it, once
// it is on show and `ready` (its controls showing); null, the test failed, when it does not come.
// The devices' clock moves on meanwhile: the receiver's reads of the transmitter may be held off
// after one failed.
template <class Page>
Page* nestedPageOnShow(AppOnScreen& app, const std::unique_ptr<Page>& slot, const std::function<bool(Page&)>& ready,
                       const juce::String& shot)
{
    Page* page = nullptr;
    if (! app.pumpUntilWithDeviceTime([&] {
            page = slot.get();
            return page != nullptr && page->isShowing() && ready(*page);
        }, 20000))
    {
        ADD_FAILURE() << "no nested page; the screen is in " << app.screenshot(shot).getFullPathName();
        return nullptr;
    }
    pumpMessages(500);
    return page;
}

struct WirelessGesture
{
    const char* control;
    std::function<void()> gesture;
    // Command, then as many value bytes as are compared.
    WirelessWrites sent;
};

// Makes each gesture on the state the rows before it left; a second copy or a late write has
// come by the end of the half second after the last expected one. The walk stops at the first
// row that fails (its gesture could not be made, or other writes came): the rows after it
// would start from a state the table does not know, and each would wait out its time.
inline bool expectWirelessGestures(AppOnScreen& app, SimulatedWirelessDevice& device,
                                   const std::vector<WirelessGesture>& rows)
{
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.control);
        const auto from = device.requests().size();
        row.gesture();
        if (::testing::Test::HasFatalFailure())
            return false;
        pollWhilePumping([&] { return wirelessWritesSince(device, from).size() >= row.sent.size(); });
        pumpMessages(500);
        auto heard = wirelessWritesSince(device, from);
        for (std::size_t i = 0; i < heard.size() && i < row.sent.size(); ++i)
            heard[i].resize(std::min(heard[i].size(), row.sent[i].size()));
        if (heard != row.sent)
        {
            // Every request of the row, reads too, as report:command,byte 1,byte 2.
            juce::StringArray all;
            const auto requests = device.requests();
            for (auto i = from; i < requests.size(); ++i)
                if (requests[i].bytes.size() >= 3)
                    all.add(juce::String(requests[i].reportId) + ":" + juce::String(requests[i].bytes[0]) + ","
                            + juce::String(requests[i].bytes[1]) + "," + juce::String(requests[i].bytes[2]));
            ADD_FAILURE() << "at \"" << row.control << "\" the device got\n"
                          << ::testing::PrintToString(heard) << "\nwhere the row gives\n"
                          << ::testing::PrintToString(row.sent) << "\nof all its requests " << all.joinIntoString(" ")
                          << "\nthe screen is in "
                          << app.screenshot("wireless-gesture").getFullPathName() << "; the rows after it are not walked";
            return false;
        }
    }
    return true;
}

} // namespace tessiv::test
