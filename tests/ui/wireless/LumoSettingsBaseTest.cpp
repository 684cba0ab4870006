// The wireless pages' base on a session entry filled by hand: its status rows and their
// placement, the clock under two time zones, the power, LEDs, gain and channel-mode buttons, and
// the battery indicator on screen.
#include "support/PageRig.h"

#include "audio/metadata/RecordingMarkers.h"
#include "session/TessivSession.h"
#include "support/PixelProbe.h"
#include "ui/wireless/LumoSettings.h"
#include "ui/wireless/WirelessStorage.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

using namespace tessiv::test;
using UID = BaseSessionInfo::UID;

namespace {

// Sets TZ for the test's life and puts the old value back.
class TimeZone
{
public:
    // Copies the old value before setenv, because the pointer from getenv may stop being valid
    // once the environment changes. An empty `previous` stands for "TZ was not set", and the
    // destructor then removes the variable.
    explicit TimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            previous = old;
        setenv("TZ", zone, 1);
        // The C library caches the zone, so it has to read TZ again here and once more after the
        // destructor restores it.
        tzset();
    }
    ~TimeZone()
    {
        if (previous.empty())
            unsetenv("TZ");
        else
            setenv("TZ", previous.c_str(), 1);
        tzset();
    }

private:
    std::string previous;
};

// What a shell command prints, trimmed.
juce::String commandOutput(const char* command)
{
    juce::String out;
    if (FILE* pipe = popen(command, "r"))
    {
        char buffer[128];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr)
            out += buffer;
        pclose(pipe);
    }
    return out.trim();
}

// "+1000" or "-0500" as seconds.
long offsetSeconds(const juce::String& z)
{
    const int sign = z.startsWithChar('-') ? -1 : 1;
    const int hours = z.substring(1, 3).getIntValue();
    const int minutes = z.substring(3, 5).getIntValue();
    return sign * (hours * 3600L + minutes * 60L);
}

// Holds one transmitter entry in slot 0 and the properties the page shares with its surroundings.
// Member order matters: `tx` is a reference obtained from `rig` with `txUid`, so both must be
// built before it. Pages made by a test are locals and go away before the members they were given.
class WirelessBase : public ::testing::Test
{
public:
    // Builds the page with a 112-pixel header and no target, so a test must set `target` before it
    // expects clicks to reach `tx`. The 600 by 276 size is what the expected rectangles in the
    // layout tests are worked out from.
    std::unique_ptr<LumoSettingsBase> makePage(bool clock)
    {
        auto page = std::make_unique<LumoSettingsBase>(*rig.session, diagnostics, current, 112, clock, hidden);
        page->setBounds(0, 0, 600, 276);
        return page;
    }

    PageRig rig;
    sigslot::signal_st<> diagnostics;
    Property_Base<UID> current { BaseSessionInfo::noDevice };
    Property_Base<bool> hidden { false };
    const UID txUid { BaseSessionInfo::LumoTx, 12 };
    SessionInfo& tx = rig.Hold(0, txUid);
};

} // namespace

// The rows stack from the header down with 7-pixel gaps: 112 + 7 = 119 for the battery row, which
// ends at 160. The value column starts 13 pixels after the 192-pixel name column, at 205, and ends
// at 530, leaving 70 of the 600 pixels for buttons.
TEST_F(WirelessBase, RowsFollowTheHeaderWithAndWithoutTheClock)
{
    auto withClock = makePage(true);
    withClock->resized();
    EXPECT_EQ(withClock->headerArea, juce::Rectangle<int>(0, 0, 600, 112));
    EXPECT_EQ(withClock->batteryLabel.getBounds(), juce::Rectangle<int>(0, 119, 192, 41));
    EXPECT_EQ(withClock->batteryIndicator->getBounds(), juce::Rectangle<int>(205, 119, 325, 41));
    // The 28-pixel button starts where the value column ends and is centred on the 41-pixel row:
    // 119 + (41 - 28) / 2 = 125.
    EXPECT_EQ(withClock->powerButton.getBounds(), juce::Rectangle<int>(530, 125, 28, 28));
    // The label's right edge is 205 + 312 = 517, which keeps 13 pixels clear before the button at
    // 530.
    EXPECT_EQ(withClock->powerLabel.getBounds(), juce::Rectangle<int>(205 + 312 - 95, 119, 95, 41));
    EXPECT_EQ(withClock->clockLabel.getBounds(), juce::Rectangle<int>(0, 180, 192, 19));
    // Caption and value are two 19-pixel lines stacked from 180 to 218, and the button is centred
    // on the pair: 180 + (38 - 28) / 2 = 185.
    EXPECT_EQ(withClock->deviceTimeCaption.getBounds(), juce::Rectangle<int>(205, 180, 325, 19));
    EXPECT_EQ(withClock->deviceTimeValue.getBounds(), juce::Rectangle<int>(205, 199, 325, 19));
    EXPECT_EQ(withClock->syncClockButton.getBounds(), juce::Rectangle<int>(530, 185, 28, 28));
    // The diagnostics row is clamped to the page: 276 - 238. Its button is wider than the 70
    // pixels right of the value column, so it centres on them.
    EXPECT_EQ(withClock->diagnosticsLabel.getBounds(), juce::Rectangle<int>(0, 238, 192, 38));
    EXPECT_EQ(withClock->startDiagnosticsButton.getBounds(), juce::Rectangle<int>(530 + (70 - 135) / 2, 243, 135, 28));

    // Without the clock the diagnostics row moves up to 160 + 7 = 167, where it has room for its
    // full 45 pixels instead of the clamped 38.
    auto withoutClock = makePage(false);
    withoutClock->resized();
    EXPECT_FALSE(withoutClock->syncClockButton.isVisible());
    EXPECT_EQ(withoutClock->diagnosticsLabel.getBounds(), juce::Rectangle<int>(0, 167, 192, 45));
}

TEST_F(WirelessBase, NarrowPagesShrinkTheValueColumnThenTheNameColumn)
{
    auto page = makePage(true);
    struct Case
    {
        int width, nameWidth, valueWidth;
    };
    // The value column gives way first: at 400 it keeps 400 - 192 - 13 = 195 pixels. At 205 it is
    // used up, and only below that does the name column shrink, to 150 at a width of 150. Buttons
    // keep their size throughout.
    for (const Case c : { Case { 530, 192, 325 }, Case { 400, 192, 195 }, Case { 205, 192, 0 }, Case { 150, 150, 0 } })
    {
        page->setSize(c.width, 276);
        EXPECT_EQ(page->batteryLabel.getWidth(), c.nameWidth) << c.width;
        EXPECT_EQ(page->batteryIndicator->getWidth(), c.valueWidth) << c.width;
        EXPECT_EQ(page->powerButton.getWidth(), 28);
        EXPECT_EQ(page->startDiagnosticsButton.getWidth(), 135);
        // With no strip left after the value column the buttons centre on its end.
        const int end = std::min(c.width, c.nameWidth + 13) + c.valueWidth;
        EXPECT_EQ(page->powerButton.getBounds().getCentreX(), c.width - end >= 28 ? end + 14 : end) << c.width;
    }
}

// The device clock holds local time as seconds, so the value written is UTC plus the zone's
// offset: at +1000, 1,700,000,000 becomes 1,700,036,000. The expected value comes from the
// system's `date` command, which makes the check independent of the page's own arithmetic.
TEST_F(WirelessBase, SynchronisingWritesUtcPlusTheLocalOffset)
{
    auto page = makePage(true);
    page->target.set(txUid);
    const std::time_t now = std::time(nullptr);
    // The page's clock is frozen at `now`, so the text it shows can be compared with one exact
    // instant.
    page->wallClockMs = [now] { return (juce::int64) now * 1000; };
    // Names in the Etc area have their sign reversed, so Etc/GMT-10 is ten hours ahead of UTC. New
    // York covers a negative offset, which is asked for each run because daylight saving changes
    // it.
    for (const char* zone : { "Etc/GMT-10", "America/New_York" })
    {
        TimeZone tz(zone);
        const auto z = commandOutput((std::string("TZ=") + zone + " date +%z").c_str());
        const auto utc = std::atol(commandOutput("date -u +%s").toRawUTF8());
        page->syncClockButton.triggerClick();
        // triggerClick only posts the click, so the message queue has to run before the entry is
        // read.
        pumpMessages();
        const long written = (long) tx.deviceClock.get();
        // `utc` is read by a separate process after `now` was taken, so the two may fall on either
        // side of a second; the tolerance of 1 allows for that.
        EXPECT_NEAR((double) written, (double) (utc + offsetSeconds(z)), 1.0) << zone << " " << z;

        // The shown time is the device's wall clock: the same instant formatted for this zone.
        EXPECT_EQ(page->deviceTimeValue.getText(),
                  quor::replaceNonAsciiCharacters(quor::formatLocalisedDate((juce::int64) now * 1000, true, true), " ")
                      .replace("am", "AM").replace("pm", "PM"))
            << zone;
    }
}

TEST_F(WirelessBase, DeviceTimesPastTheYear2001StillShowTheirDate)
{
    // 2,000,000,000 s is in 2033; its milliseconds do not fit 32 bits.
    TimeZone tz("UTC");
    auto page = makePage(true);
    page->wallClockMs = [] { return (juce::int64) 2'000'000'000 * 1000; };
    const auto text = page->deviceTimeText(2'000'000'000u);
    EXPECT_TRUE(text.contains("2033")) << text;
}

// Each click is posted and needs pumpMessages before its effect can be read. The steps share one
// entry, so each cycle starts from the value the previous step left.
TEST_F(WirelessBase, ButtonsWriteTheShownDevice)
{
    auto page = makePage(true);
    page->target.set(txUid);

    page->powerButton.triggerClick();
    pumpMessages();
    // The power button also makes the shown device the current one; `current` started as noDevice.
    EXPECT_EQ(current.get(), txUid);
    EXPECT_TRUE(tx.updateFlag.get());
    EXPECT_EQ(page->powerButton.getDescription(), "Power Toggle On");
    EXPECT_EQ(page->powerButton.offColour, juce::Colour(0xFF4681CD));

    // The entry starts at 223, so the clicks alternate between the two known levels. A level that
    // is neither, such as 7 below, goes to 223.
    const int leds[] = { 254, 223, 254 };
    for (int want : leds)
    {
        page->ledsButton.triggerClick();
        pumpMessages();
        EXPECT_EQ((int) tx.ledsBrightness.get(), want);
    }
    tx.ledsBrightness.set(WirelessDevice::LEDsBrightnessType(7));
    page->ledsButton.triggerClick();
    pumpMessages();
    EXPECT_EQ((int) tx.ledsBrightness.get(), 223);

    for (int want : { 1, 2, 0 })
    {
        page->coarseGainButton.triggerClick();
        pumpMessages();
        EXPECT_EQ((int) tx.coarseGain.get(), want);
    }
    // Coarse gain treats an unknown value differently from the LEDs: 9 is outside the cycle 0, 1,
    // 2, and the click leaves it alone.
    tx.coarseGain.set(WirelessDevice::CoarseGain(9));
    page->coarseGainButton.triggerClick();
    pumpMessages();
    EXPECT_EQ((int) tx.coarseGain.get(), 9);

    // Until channelModeEnabled is set, the click writes nothing and the option stays 0.
    page->channelModeButton.triggerClick();
    pumpMessages();
    EXPECT_EQ((int) tx.receiverOption.get(), 0);
    page->channelModeEnabled = true;
    page->channelModeButton.triggerClick();
    pumpMessages();
    EXPECT_EQ((int) tx.receiverOption.get(), 1);

    int asked = 0;
    // Declared after `asked`, so the connection is cut before the counter its lambda refers to
    // goes away.
    sigslot::scoped_connection c = diagnostics.connect([&] { ++asked; });
    page->startDiagnosticsButton.triggerClick();
    pumpMessages();
    EXPECT_EQ(asked, 1);
}

TEST_F(WirelessBase, DisplaysShowValuesWithoutWriting)
{
    // No target is set: the choice functions are handed the page or the button directly. An
    // unknown LEDs level, 5 here, clears the text instead of leaving the previous one.
    auto page = makePage(true);
    LumoSettingsBase::ledsBrightnessChoices(*page, 223);
    EXPECT_EQ(page->ledsButton.getButtonText(), "Bright");
    LumoSettingsBase::ledsBrightnessChoices(*page, 254);
    EXPECT_EQ(page->ledsButton.getButtonText(), "Dim");
    LumoSettingsBase::ledsBrightnessChoices(*page, 5);
    EXPECT_EQ(page->ledsButton.getButtonText(), "");
    EXPECT_EQ(page->ledsButton.imageIndentRatio.get(), 0.0f);

    LumoSettingsBase::lowHighMidChoices(*page, 2);
    EXPECT_EQ(page->coarseGainButton.getButtonText(), "High");
    LumoSettingsBase::channelModeChoices(*page, 0);
    EXPECT_EQ(page->channelModeButton.getDescription(), "Mode Split");
    // A value other than 0, here 3, reads as merged.
    LumoSettingsBase::channelModeChoices(*page, 3);
    EXPECT_EQ(page->channelModeButton.getDescription(), "Mode Merged");

    SettingsButton button;
    LumoSettingsBase::autoGainModeChoices(1, button);
    EXPECT_EQ(button.getButtonText(), "Dynamic");
    // The coding is inverted: 0 means on and 1 means off.
    LumoSettingsBase::onOffChoices(0, button);
    EXPECT_TRUE(button.getToggleState());
    EXPECT_EQ(button.getButtonText(), "On");
    LumoSettingsBase::onOffChoices(1, button);
    EXPECT_FALSE(button.getToggleState());
    EXPECT_EQ(button.getButtonText(), "Off");
    EXPECT_EQ(tx.ledsBrightness.get(), WirelessDevice::LEDsBrightnessType(223));
}

TEST_F(WirelessBase, BindingFollowsTheTargetAndHidingIsReported)
{
    auto page = makePage(true);
    // Set before the target, to show that binding copies the present value at once, without a pass
    // of the message loop.
    tx.batteryLevel.set(40);
    page->target.set(txUid);
    EXPECT_EQ(page->batteryIndicator->level.get(), 40);
    EXPECT_EQ(page->batteryIndicator->getDescription(), "Battery 40%");

    // An absent device binds nothing; the rows keep what they showed.
    page->target.set(UID(BaseSessionInfo::LumoTx, 99));
    // The old entry changes after the page has left it. The indicator staying at 40 proves that
    // its connection was dropped.
    tx.batteryLevel.set(70);
    EXPECT_EQ(page->batteryIndicator->level.get(), 40);

    page->setVisible(true);
    EXPECT_FALSE(hidden.get());
    page->setVisible(false);
    EXPECT_TRUE(hidden.get());
}

TEST_F(WirelessBase, TheBatteryFillsTwentyFourPixelsWhenFull)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    LumoSettingsBase::LumoBatteryIndicator indicator;
    indicator.setSize(200, 41);
    indicator.level.set(100);
    const auto full = snapshot(indicator, "battery-full", juce::Colour(0xFF444548));
    // The body's inside spans x 8 to 32, the rows y 13 to 28 (41 high, body 21 high at 10).
    EXPECT_TRUE(pixelIs(full, 20, 20, 0xFF65C979, "battery-full"));
    EXPECT_TRUE(pixelIs(full, 30, 20, 0xFF65C979, "battery-full"));
    indicator.level.set(0);
    const auto empty = snapshot(indicator, "battery-empty", juce::Colour(0xFF444548));
    EXPECT_TRUE(pixelIs(empty, 20, 20, 0xFF444548, "battery-empty"));
    // A level past 100, kept as the device sent it, fills the body and no more: the 4-pixel
    // terminal at x 37 to 41 keeps the backdrop, and the text says 100 %.
    indicator.level.set(255);
    const auto past = snapshot(indicator, "battery-past-full", juce::Colour(0xFF444548));
    EXPECT_TRUE(pixelIs(past, 30, 20, 0xFF65C979, "battery-past-full"));
    EXPECT_NE(past.getPixelAt(39, 20).getARGB(), 0xFF65C979u) << "past the body";
    // The entry keeps the raw 255; only the description made from it is limited to 100.
    tx.batteryLevel.set(255);
    {
        auto shown = makePage(true);
        shown->target.set(txUid);
        EXPECT_EQ(shown->batteryIndicator->getDescription(), "Battery 100%");
    }

    // On the page: the rows are filled in the row colour between gaps of the backdrop.
    tx.batteryLevel.set(60);
    auto page = makePage(true);
    page->target.set(txUid);
    const auto image = snapshot(*page, "wireless-base", juce::Colours::black);
    // y 60 lies in the header, while y 115 lies in the gap between the header's end at 112 and the
    // battery row at 119.
    EXPECT_TRUE(pixelIs(image, 300, 60, 0xFF444548, "wireless-base"));
    EXPECT_TRUE(pixelIs(image, 300, 115, 0xFF000000, "wireless-base"));
    EXPECT_TRUE(pixelIs(image, 205 + 20, 119 + 20, 0xFF65C979, "wireless-base"));
}

TEST_F(WirelessBase, ATransmittersStoragePanelSitsUnderTheBatteryRow)
{
    LumoSettings page(*rig.session, diagnostics, current, rig.rig.formatter, hidden);
    page.setBounds(0, 0, 600, 400);
    page.target.set(txUid);
    ASSERT_NE(page.storage, nullptr);
    EXPECT_TRUE(page.storage->isVisible());
    EXPECT_EQ(page.storage->target.get(), txUid);
    // A second-generation transmitter records in a format the panel lets the user choose.
    EXPECT_TRUE(page.storage->formatChooserShown.get());
    // The panel starts 7 pixels below the battery row and ends at 167 + 137 = 304, so the clock
    // row starts at 311. Hiding the format chooser takes off 29 pixels, which moves that row to
    // 282.
    EXPECT_EQ(page.storage->getBounds(), juce::Rectangle<int>(0, 167, 600, 137));
    EXPECT_EQ(page.clockLabel.getY(), 311 + 13);
    page.storage->formatChooserShown.set(false);
    page.resized();
    EXPECT_EQ(page.storage->getHeight(), 108);
    EXPECT_EQ(page.clockLabel.getY(), 282 + 13);

    // A receiver's page has none: the clock row follows the battery row.
    const UID rxUid(BaseSessionInfo::LumoRx, 13);
    rig.Hold(1, rxUid);
    page.target.set(rxUid);
    EXPECT_FALSE(page.storage->isVisible());
    EXPECT_EQ(page.clockLabel.getY(), 167 + 13);
}
