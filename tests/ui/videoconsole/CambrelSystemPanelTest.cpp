// The video console's system tab on an in-memory console record: which sub-page shows and binds
// for each mode and shown state, the USB 1 role, the time and date page (clock texts, the time
// zone by row, the time request, "Auto-detect" against the computer's zone with TZ set per case
// and checked with date(1)), the time-zone table against Debian's tzdata, and the information
// page's texts.
#include "ui/videoconsole/CambrelBluetoothPanel.h"
#include "ui/videoconsole/CambrelMainMenu.h"
#include "ui/videoconsole/CambrelNetworkPanel.h"
#include "ui/videoconsole/CambrelSystemPanel.h"
#include "ui/videoconsole/TimeZoneInfo.h"

#include "session/Session.h"

#include "support/Alerts.h"
#include "support/PageRig.h"
#include "support/SshTestServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <ctime>

using namespace tessiv::test;

namespace {

const BaseSessionInfo::UID systemDesk { BaseSessionInfo::Cambrel, 0x7F000061u };

using SysMode = CambrelSystemPanel::Mode;

// Members initialise in declaration order, so the record is held before the target names it and
// before the page is built on both. `timeLink` comes last and is destroyed first, so the handler
// that captures `this` is disconnected before the counter and the page go.
struct SystemTabRig : PageRig
{
    SessionInfo& a = Hold(0, systemDesk);
    Property_Base<BaseSessionInfo::UID> target { systemDesk };
    CambrelSystemPanel page { *session, target };
    int timeRequests = 0;
    sigslot::scoped_connection timeLink;

    SystemTabRig()
    {
        page.setSize(864, 600);
        timeLink = console().timeRequest.connect([this] { ++timeRequests; });
    }
    CambrelInfo& console() { return a.cambrelInfo.cambrel; }
    // Reads the sub-pages' `shown` properties, which tell whether a sub-page is bound. The order
    // is network, time and date, USB 1, Bluetooth, information, and the `want` arrays of the cases
    // use the same indices.
    std::array<bool, 5> Shown()
    {
        return { page.networkPanel->shown.get(), page.timeAndDatePanel->shown.get(), page.usb1Panel->shown.get(),
                 page.bluetoothPanel->shown.get(), page.infoPanel->shown.get() };
    }
    // Reads the visibility flags in the same order. JUCE's isVisible() ignores the parents, so a
    // hidden page doesn't by itself make these false.
    std::array<bool, 5> Visible()
    {
        return { page.networkPanel->isVisible(), page.timeAndDatePanel->isVisible(), page.usb1Panel->isVisible(),
                 page.bluetoothPanel->isVisible(), page.infoPanel->isVisible() };
    }
};

// TZ for the life of a case, then as it was.
class ScopedTzSetting
{
public:
    explicit ScopedTzSetting(const char* zone)
    {
        // The old value is copied into a string at once, because setenv() may invalidate the
        // pointer getenv() returned. An unset TZ leaves `previous` without a value, which is not
        // the same as a TZ set to an empty text.
        if (const char* was = std::getenv("TZ"))
            previous = was;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // Restores or removes TZ even when a fatal expectation leaves the case early. The environment
    // belongs to the whole process, so two of these may be nested but not interleaved.
    ~ScopedTzSetting()
    {
        if (previous.has_value())
            ::setenv("TZ", previous->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> previous;
};

// date(1)'s "+hhmm" for `zone` at `seconds`, in minutes.
std::optional<int> dateOffsetMinutes(const char* zone, std::int64_t seconds)
{
    const auto out = toolOutput({ "/usr/bin/env", juce::String("TZ=") + zone, "/usr/bin/date", "-d",
                                  "@" + juce::String(seconds), "+%z" });
    // No output gives nullopt rather than 0, so a failed run can't pass for a zone at UTC when the
    // result is compared with an expected offset.
    if (! out)
        return std::nullopt;
    const auto text = out->trim();
    // The sign is taken apart from the digits because it covers the minutes too: "-0330" gives -1
    // * (3 * 60 + 30) = -210, where adding 30 minutes to -3 hours would give -150.
    const int sign = text.startsWith("-") ? -1 : 1;
    return sign * (text.substring(1, 3).getIntValue() * 60 + text.substring(3, 5).getIntValue());
}

// Two moments half a year apart, so a zone with daylight saving can be met in both of its states:
// London is at 0 in the first and at 60 in the second.
constexpr std::int64_t january2025 = 1736942400; // 2025-01-15 12:00 UTC
constexpr std::int64_t july2025 = 1752580800;    // 2025-07-15 12:00 UTC

} // namespace

TEST(CambrelSystemPage, ShowsAndBindsTheSubPageOfTheMode)
{
    struct Case
    {
        bool shown;
        SysMode mode;
        std::array<bool, 5> want;
    };
    const Case cases[] = {
        { true, SysMode::network, { true, false, false, false, false } },
        { true, SysMode::timeAndDate, { false, true, false, false, false } },
        { true, SysMode::usb1, { false, false, true, false, false } },
        { true, SysMode::bluetooth, { false, false, false, true, false } },
        { true, SysMode::info, { false, false, false, false, true } },
        { true, SysMode::none, { false, false, false, false, false } },
        { true, SysMode(9), { false, false, false, false, false } },
        { false, SysMode::usb1, { false, false, false, false, false } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string((int) c.mode) + (c.shown ? " shown" : " hidden"));
        SystemTabRig rig;
        // Built: the network sub-page is already bound inside the hidden page.
        EXPECT_EQ(rig.Shown(), (std::array<bool, 5> { true, false, false, false, false }));
        EXPECT_FALSE(rig.page.isVisible());
        rig.page.mode.set(c.mode);
        // The page is shown first even in the hidden case, so that case has USB 1 bound and then
        // checks that hiding unbinds it. For the other rows the second set() repeats the value.
        rig.page.shown.set(true);
        rig.page.shown.set(c.shown);
        EXPECT_EQ(rig.page.isVisible(), c.shown);
        EXPECT_EQ(rig.Shown(), c.want);
        EXPECT_EQ(rig.Visible(), c.want);
        // Only the time page, while bound, asks the console for its time.
        EXPECT_EQ(rig.page.timeAndDatePanel->isTimerRunning(), c.want[1]);
    }
}

TEST(CambrelSystemPage, AModeChangeWhileHiddenBindsTheChosenSubPage)
{
    SystemTabRig rig;
    rig.page.shown.set(true);
    rig.page.shown.set(false);
    EXPECT_EQ(rig.Shown(), (std::array<bool, 5> {}));
    // Hiding has unbound the sub-pages; a mode set now binds the chosen one at once, without
    // waiting for the page to be shown.
    rig.page.mode.set(SysMode::usb1);
    EXPECT_EQ(rig.Shown(), (std::array<bool, 5> { false, false, true, false, false }));
    rig.console().usb1Role.set(CambrelInfo::UsbRoleType::devices);
    EXPECT_TRUE(rig.page.usb1Panel->devicesToggle.getToggleState());
    rig.page.shown.set(true);
    EXPECT_EQ(rig.Shown(), (std::array<bool, 5> { false, false, true, false, false }));
    rig.page.setSize(0, 0);
    EXPECT_TRUE(rig.page.usb1Panel->getBounds().isEmpty());
}

TEST(CambrelUsb1Page, TheTogglesFollowTheRoleAndSetIt)
{
    struct Case
    {
        int role;
        bool devices;
        bool computer;
    };
    // Role 0 lights the computer alone, 1 the devices alone and 2 both, so the toggles are not
    // exclusive on display. The unlisted 7 lights neither.
    const Case cases[] = { { 0, false, true }, { 1, true, false }, { 2, true, true }, { 7, false, false } };
    SystemTabRig rig;
    rig.page.mode.set(SysMode::usb1);
    rig.page.shown.set(true);
    auto& panel = *rig.page.usb1Panel;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.role);
        rig.console().usb1Role.set(CambrelInfo::UsbRoleType(c.role));
        EXPECT_EQ(panel.devicesToggle.getToggleState(), c.devices);
        EXPECT_EQ(panel.computerToggle.getToggleState(), c.computer);
    }
    std::vector<int> sent;
    sigslot::scoped_connection link = rig.console().usb1Role.changed.connect(
        [&](CambrelInfo::UsbRoleType r) { sent.push_back((int) r); });
    rig.console().usb1Role.set(CambrelInfo::UsbRoleType::computer);
    sent.clear();
    // triggerClick() only posts the click, so the messages have to be delivered before the result
    // is looked at.
    panel.computerToggle.triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_TRUE(sent.empty()) << "the toggle already on changes nothing";
    panel.devicesToggle.triggerClick();
    ASSERT_TRUE(deliverPosted());
    // One change, straight to 1: the click replaces the computer role and doesn't add the devices
    // to it, which would be 2.
    EXPECT_EQ(sent, std::vector<int> { 1 });
    EXPECT_TRUE(panel.devicesToggle.getToggleState());
    EXPECT_FALSE(panel.computerToggle.getToggleState());
    EXPECT_EQ(panel.devicesToggle.getBounds(), juce::Rectangle<int>(210, 131, 61, 61));
    EXPECT_EQ(panel.computerLabel.getBounds(), juce::Rectangle<int>(346, 207, 99, 29));

    // Without a console a click writes nothing into the shared default record.
    rig.target.set(BaseSessionInfo::noDevice);
    // The devices toggle is clicked because its role, 1, differs from the fallback's 0; a stray
    // write of the computer role would leave no trace.
    panel.devicesToggle.triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ((int) findCambrelInfo(rig.session->devices, BaseSessionInfo::noDevice).usb1Role.get(), 0);
}

TEST(CambrelTimeAndDatePage, ClockTextsInTwelveAndTwentyFourHourForm)
{
    ScopedTzSetting utc("UTC");
    struct Case
    {
        const char* iso;
        const char* date;
        const char* h12;
        const char* h24;
    };
    // Hours carry no leading zero but minutes do, and midnight and noon both read 12 in the
    // twelve-hour form. Seconds are cut, not rounded: 17:05:59 is 5:05 PM.
    const Case cases[] = {
        { "2025-01-01T00:00:00Z", "1 Jan 2025", "12:00 AM", "0:00" },
        { "2025-06-30T12:00:00Z", "30 Jun 2025", "12:00 PM", "12:00" },
        { "2025-12-09T17:05:59Z", "9 Dec 2025", "5:05 PM", "17:05" },
        { "2025-03-04T00:05:00Z", "4 Mar 2025", "12:05 AM", "0:05" },
        { "2025-03-04T11:59:00Z", "4 Mar 2025", "11:59 AM", "11:59" },
    };
    using Panel = CambrelSystemPanel::TimeAndDatePanel;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.iso);
        const auto t = juce::Time::fromISO8601(c.iso);
        EXPECT_EQ(Panel::dateText(t), c.date);
        EXPECT_EQ(Panel::clockText(t, false), c.h12);
        EXPECT_EQ(Panel::clockText(t, true), c.h24);
    }
}

TEST(CambrelTimeAndDatePage, FollowsTheConsolesClockZoneAndForm)
{
    ScopedTzSetting utc("UTC");
    SystemTabRig rig;
    rig.console().timeDateTime.set(juce::Time::fromISO8601("2025-02-03T17:05:00Z"));
    rig.console().timeZone.set(45);
    rig.page.mode.set(SysMode::timeAndDate);
    rig.page.shown.set(true);
    auto& panel = *rig.page.timeAndDatePanel;
    EXPECT_EQ(panel.clock.getText(), "3 Feb 2025\n5:05 PM");
    // Item ids are the row plus one, because id 0 means no selection in a JUCE combo box: row 45
    // is id 46.
    EXPECT_EQ(panel.zoneBox.getSelectedId(), 46);
    EXPECT_EQ(panel.zoneBox.getNumItems(), 137);
    // Binding asks for the time once right away, before the timer first fires. The callback is
    // then called directly, so the test needn't wait a second.
    EXPECT_EQ(rig.timeRequests, 1);
    EXPECT_EQ(panel.getTimerInterval(), 1000);
    panel.timerCallback();
    EXPECT_EQ(rig.timeRequests, 2);

    // The 24-hour switch flips the console's value, which redraws the clock.
    panel.switch24H.triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_TRUE(rig.console().time24H.get());
    EXPECT_TRUE(panel.switch24H.getToggleState());
    EXPECT_EQ(panel.clock.getText(), "3 Feb 2025\n17:05");

    // A zone from the box goes to the console by row; one from the console outside the table
    // shows no selection.
    panel.zoneBox.setSelectedId(118);
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ(rig.console().timeZone.get(), 117);
    // The box has no entry for row 500, so its selection falls to 0, and clearing it must not
    // write back over the console's value.
    rig.console().timeZone.set(500);
    EXPECT_EQ(panel.zoneBox.getSelectedId(), 0);
    EXPECT_EQ(rig.console().timeZone.get(), 500);

    EXPECT_EQ(panel.zoneBox.getBounds(), juce::Rectangle<int>(21 + (864 - 42 - 522) / 2, 330, 522, 49));
    EXPECT_EQ(panel.autoDetectButton.getBounds().getY(), 396);
    EXPECT_EQ(panel.switch24H.getBounds(), juce::Rectangle<int>(864 - 107, 128, 46, 26));

    // Hidden: no more requests.
    rig.page.shown.set(false);
    EXPECT_FALSE(panel.isTimerRunning());
}

TEST(CambrelTimeAndDatePage, AutoDetectPicksTheRowOfTheComputersZoneAndSendsItsTime)
{
    struct Case
    {
        const char* zone;
        std::int64_t at;
        int dateMinutes; // what date(1) says the zone's offset is then
        int row;
    };
    // The zone and the moment both count. New York in July is at -240 but gets row 18, the first
    // row with offset -300, so the current offset alone doesn't decide. Lord Howe moves from row
    // 116 at 660 in January to row 121 at 630 in July. The sign in "Etc/GMT+2" is reversed by
    // convention: it lies two hours behind UTC.
    const Case cases[] = {
        { "Europe/London", january2025, 0, 45 },
        { "Europe/London", july2025, 60, 45 },
        { "Australia/Sydney", january2025, 660, 116 },
        { "Canada/Newfoundland", january2025, -210, 31 },
        { "Pacific/Marquesas", july2025, -570, 4 },
        { "Asia/Kathmandu", july2025, 345, 91 },
        { "Etc/GMT+2", july2025, -120, 33 },
        { "Australia/Lord_Howe", january2025, 660, 116 },
        { "Australia/Lord_Howe", july2025, 630, 121 },
        { "America/New_York", july2025, -240, 18 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.zone) + " @" + std::to_string(c.at));
        EXPECT_EQ(dateOffsetMinutes(c.zone, c.at), std::optional<int>(c.dateMinutes));
        ScopedTzSetting zone(c.zone);
        SystemTabRig rig;
        // Row 3 is expected by no case, so a click that writes nothing fails.
        rig.console().timeZone.set(3);
        rig.page.mode.set(SysMode::timeAndDate);
        rig.page.shown.set(true);
        auto& panel = *rig.page.timeAndDatePanel;
        // The page takes the current time through this function, which lets a case choose the
        // season. The extra 250 ms shows that the time goes out without being cut to whole
        // seconds.
        panel.wallClockMs = [&c] { return (juce::int64) c.at * 1000 + 250; };
        panel.autoDetectButton.triggerClick();
        ASSERT_TRUE(deliverPosted());
        EXPECT_EQ(rig.console().timeZone.get(), c.row);
        EXPECT_EQ(rig.console().timeDateTime.get().toMilliseconds(), c.at * 1000 + 250);
    }
}

TEST(CambrelTimeAndDatePage, AutoDetectWithoutAConsoleWritesNothing)
{
    SystemTabRig rig;
    rig.page.mode.set(SysMode::timeAndDate);
    rig.page.shown.set(true);
    // The target is dropped after the page is bound, so the click comes from a page that had a
    // console and lost it.
    rig.target.set(BaseSessionInfo::noDevice);
    auto& fallback = findCambrelInfo(rig.session->devices, BaseSessionInfo::noDevice);
    const auto zone = fallback.timeZone.get();
    rig.page.timeAndDatePanel->autoDetectButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ(fallback.timeZone.get(), zone);
    EXPECT_EQ(fallback.timeDateTime.get().toMilliseconds(), 0);
}

TEST(CambrelTimeZones, TheTableNamesZonesOfDebiansTzdata)
{
    ASSERT_EQ(timeZones.size(), 137u);
    int utcRows = 0;
    for (int row = 0; row < numTimeZones; ++row)
    {
        const auto& z = timeZones[(size_t) row];
        SCOPED_TRACE(z.displayName);
        EXPECT_TRUE(juce::File(z.path).existsAsFile());
        EXPECT_LE(std::strlen(z.displayName), 61u);
        // Rows 0 to 43 carry the negative flag and the GMT row 44 starts the others. A row
        // inserted earlier shifts this limit and the row numbers the tests expect.
        EXPECT_EQ(z.negative, row < 44);
        utcRows += juce::String(z.path) == "/usr/share/zoneinfo/Etc/GMT" ? 1 : 0;
        // The name's offset is the row's, except for the two rows kept as the console has them.
        const juce::String name(z.displayName);
        if (row != 44 && row != 33 && row != 39)
        {
            // Character 4 of the name is the sign, 5 and 6 are the hours, 8 and 9 the minutes:
            // '-', 03 and 30 give -(3 * 60 + 30) = -210.
            const int sign = name[4] == '-' ? -1 : 1;
            EXPECT_EQ(sign * (name.substring(5, 7).getIntValue() * 60 + name.substring(8, 10).getIntValue()),
                      z.offsetMinutes());
        }
    }
    EXPECT_EQ(utcRows, 1);
    EXPECT_STREQ(timeZones[44].path, "/usr/share/zoneinfo/Etc/GMT");
    EXPECT_EQ(timeZones[33].offsetMinutes(), -120);
    EXPECT_EQ(timeZones[39].offsetMinutes(), -120);
    // A lookup by offset returns the first match: rows 33 and 39 are both at -120 and 33 is the
    // answer. An offset the table lacks gives -1.
    EXPECT_EQ(firstTimeZoneWithOffset(-300), 18);
    EXPECT_EQ(firstTimeZoneWithOffset(60), 48);
    EXPECT_EQ(firstTimeZoneWithOffset(-120), 33);
    EXPECT_EQ(firstTimeZoneWithOffset(17), -1);

    // The named rows' offsets are their zones' standard offsets in tzdata, as date(1) reads them
    // in the season without daylight saving.
    struct Case
    {
        int row;
        std::int64_t standardTime;
    };
    // The moment is chosen per row because date(1) reports the offset in force, daylight saving
    // included, while the table keeps the standard one. Europe/London, for one, would read 60 in
    // July in place of 0.
    const Case cases[] = { { 0, july2025 },   { 4, july2025 },   { 31, january2025 }, { 33, july2025 },
                           { 45, january2025 }, { 49, january2025 }, { 74, july2025 },  { 84, july2025 },
                           { 89, july2025 },  { 91, july2025 },  { 95, july2025 },  { 108, july2025 },
                           { 114, july2025 }, { 117, july2025 }, { 121, july2025 }, { 129, july2025 },
                           { 132, july2025 }, { 136, july2025 } };
    for (const auto& c : cases)
    {
        const auto& z = timeZones[(size_t) c.row];
        SCOPED_TRACE(z.displayName);
        // TZ takes a zone by its name under the zoneinfo directory, so
        // "/usr/share/zoneinfo/Etc/GMT" is cut to "Etc/GMT".
        const auto zone = juce::String(z.path).fromFirstOccurrenceOf("/usr/share/zoneinfo/", false, false);
        EXPECT_EQ(dateOffsetMinutes(zone.toRawUTF8(), c.standardTime), std::optional<int>(z.offsetMinutes()));
    }
}

TEST(CambrelInfoPage, ShowsTheConsolesNumbersAndFollowsTheLogState)
{
    SystemTabRig rig;
    rig.a.serialNumber = "ZB-0061";
    rig.a.cambrelInfo.swVersion.set("1.2.0.900");
    rig.page.mode.set(SysMode::info);
    rig.page.shown.set(true);
    auto& panel = *rig.page.infoPanel;
    EXPECT_EQ(panel.serialNumber, "ZB-0061");
    EXPECT_EQ(panel.deviceFirmware, "1.2.0.900");
    // The title centred in the content width, the logs button and the spinner hanging off its end.
    EXPECT_NEAR(panel.title.getBounds().getCentreX(), 21 + (864 - 42) / 2, 1);
    EXPECT_EQ(panel.logsButton.getBounds(), juce::Rectangle<int>(panel.title.getRight(), 63, 26, 26));
    EXPECT_EQ(panel.spinner.getBounds(), juce::Rectangle<int>(panel.logsButton.getRight() + 5, 68, 15, 15));

    struct Case
    {
        int state;
        bool spinning;
        bool enabled;
    };
    // The rows run in order on one rig: state 1 spins and locks the button, the next two must undo
    // that, and the last checks that it can start again.
    const Case cases[] = { { 1, true, false }, { 2, false, true }, { 0, false, true }, { 1, true, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.state);
        rig.console().logs.state.set(CambrelInfo::LogsStateType(c.state));
        EXPECT_EQ(panel.spinner.spinning.get(), c.spinning);
        EXPECT_EQ(panel.logsButton.isEnabled(), c.enabled);
    }
    // Ready without a request offers nothing.
    rig.console().logs.state.set(CambrelInfo::LogsStateType::ready);
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ(findAlert(), nullptr);

    // Hidden: unbound, the texts empty.
    rig.page.shown.set(false);
    EXPECT_TRUE(panel.serialNumber.isEmpty());
    // The spinner stood still before this, so it would start now if the link to the log state had
    // survived the hiding.
    rig.console().logs.state.set(CambrelInfo::LogsStateType::preparing);
    EXPECT_FALSE(panel.spinner.spinning.get());
}
