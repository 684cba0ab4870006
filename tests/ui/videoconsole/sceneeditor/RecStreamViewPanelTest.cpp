// The record and stream panel: binding to the current console, the click guard on the session's
// clock, the times and colours it draws, and the clicks it drops without a console.
#include "ui/videoconsole/sceneeditor/RecStreamViewPanel.h"

#include "support/DrawnTexts.h"
#include "support/MessageLoop.h"
#include "support/PixelProbe.h"
#include "ui/videoconsole/sceneeditor/SceneEditorRig.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace rec_stream_test {

struct RecStreamRig : SceneEditorRig
{
    RecStreamViewPanel panel { *session, target };
    int recordWrites = 0;
    int liveWrites = 0;
    sigslot::scoped_connection countRecord = console().record.changed.connect([this](bool) { ++recordWrites; });
    sigslot::scoped_connection countLive = console().live.changed.connect([this](bool) { ++liveWrites; });

    RecStreamRig() { panel.setSize(232, 66); }

    // A click on `button` as the user makes it, delivered through the message loop.
    void click(juce::Button& button)
    {
        button.triggerClick();
        deliverPosted();
    }
};

TEST(RecStreamViewPanel, BindsOnlyOnTheFirstChangeOfTheCurrentDevice)
{
    RecStreamRig r;
    r.console().record.set(true);
    r.console().activeTimes.set({ "00:01:02", "" });
    EXPECT_FALSE(r.panel.recordButton.getToggleState()) << "not bound at construction";
    EXPECT_EQ(r.panel.recordTime, "");

    r.target.set(sceneEditorDesk);
    EXPECT_TRUE(r.panel.recordButton.getToggleState());
    EXPECT_EQ(r.panel.recordTime, "00:01:02");
    EXPECT_EQ(r.panel.liveTime, "00:00:00") << "an empty time shows as zero";

    r.console().activeTimes.set({ "", "01:00:00" });
    EXPECT_EQ(r.panel.recordTime, "00:00:00");
    EXPECT_EQ(r.panel.liveTime, "01:00:00");
    r.console().live.set(true);
    EXPECT_TRUE(r.panel.liveButton.getToggleState());
    r.console().recordEnabled.set(true);
    EXPECT_TRUE(r.panel.recordButton.isEnabled());
    r.console().liveEnabled.set(false);
    EXPECT_FALSE(r.panel.liveButton.isEnabled());

    // No device: the last state stays on screen and the console's changes no longer reach it.
    r.target.set(BaseSessionInfo::noDevice);
    r.console().activeTimes.set({ "00:00:09", "00:00:09" });
    r.console().record.set(false);
    EXPECT_EQ(r.panel.recordTime, "00:00:00");
    EXPECT_TRUE(r.panel.recordButton.getToggleState());
}

TEST(RecStreamViewPanel, ClickGuardLetsOneToggleThroughEveryTwoSeconds)
{
    RecStreamRig r;
    r.console().recordEnabled.set(true);
    r.console().liveEnabled.set(true);
    r.target.set(sceneEditorDesk);

    r.click(r.panel.recordButton);
    EXPECT_TRUE(r.console().record.get());
    r.clock().advance(1999);
    r.click(r.panel.recordButton);
    r.click(r.panel.liveButton);
    EXPECT_EQ(r.recordWrites, 1) << "a double click toggles once";
    EXPECT_EQ(r.liveWrites, 0) << "the guard covers both buttons";

    // The console has not confirmed yet: the next click toggles from its value, not the look.
    r.panel.recordButton.setToggleState(false, juce::dontSendNotification);
    r.clock().advance(1);
    r.click(r.panel.recordButton);
    EXPECT_EQ(r.recordWrites, 2);
    EXPECT_FALSE(r.console().record.get());

    r.clock().advance(2000);
    r.click(r.panel.liveButton);
    EXPECT_TRUE(r.console().live.get());
}

TEST(RecStreamViewPanel, DisabledOrAbsentConsoleTakesNoClick)
{
    RecStreamRig r;
    r.target.set(sceneEditorDesk);
    r.console().record.set(true);
    ASSERT_FALSE(r.panel.recordButton.isEnabled()) << "recording is not possible";
    const int before = r.recordWrites;
    r.click(r.panel.recordButton);
    EXPECT_EQ(r.recordWrites, before);
    EXPECT_TRUE(r.panel.recordButton.getToggleState()) << "its look still follows the console";

    // A console that is gone: nothing is written anywhere, not into the shared default record.
    r.console().recordEnabled.set(true);
    const BaseSessionInfo::UID absent { BaseSessionInfo::Cambrel, 0x7F0000FEu };
    r.target.set(absent);
    auto& shared = findCambrelInfo(r.session->devices, absent);
    const bool sharedBefore = shared.record.get();
    r.click(r.panel.recordButton);
    EXPECT_EQ(shared.record.get(), sharedBefore);
    EXPECT_EQ(r.recordWrites, before);

    // And the guard did not start on the dropped click.
    r.target.set(sceneEditorDesk);
    r.click(r.panel.recordButton);
    EXPECT_FALSE(r.console().record.get());
}

// The console's times are its texts: a line break, a control character or a bidirectional
// control in them is drawn as a space, on the row's one line (the second line of "first\nsecond"
// was drawn above the panel, and \u0001 as a box).
TEST(RecStreamViewPanel, TheConsolesTimesAreDrawnOnTheirOneLine)
{
    RecStreamRig r;
    r.target.set(sceneEditorDesk);
    r.console().activeTimes.set({ "first\nsecond\r\nthird", juce::String::fromUTF8("00:\x01" "01\xe2\x80\xae:02") });
    for (const auto* time : { &r.panel.recordTime, &r.panel.liveTime })
        EXPECT_FALSE(firstControl(*time).has_value()) << visibleControls(*time);
    EXPECT_TRUE(r.panel.recordTime.startsWith("first second")) << r.panel.recordTime;
    EXPECT_TRUE(r.panel.recordTime.endsWith("third")) << r.panel.recordTime;
    EXPECT_EQ(r.panel.liveTime.removeCharacters(" "), "00:01:02");
}

TEST(RecStreamViewPanel, DrawsEachRowInTheColourOfItsState)
{
    RecStreamRig r;
    r.console().record.set(true);
    r.console().activeTimes.set({ "12:34:56", "" });
    r.target.set(sceneEditorDesk);
    EXPECT_EQ(r.panel.recordButton.getBounds(), juce::Rectangle<int>(0, 0, 84, 32));
    EXPECT_EQ(r.panel.liveButton.getBounds(), juce::Rectangle<int>(0, 34, 84, 32));

    const auto image = r.snapshot(r.panel, "rec-stream");
    auto reddest = [&](juce::Rectangle<int> box, juce::Colour want) {
        int found = 0;
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                found += image.getPixelAt(x, y) == want;
        return found;
    };
    EXPECT_EQ(image.getPixelAt(3, 16), RecStreamViewPanel::onColour) << "REC fill while recording";
    EXPECT_EQ(image.getPixelAt(3, 50), RecStreamViewPanel::offColour) << "streaming button off";
    EXPECT_GT(reddest({ 87, 0, 145, 32 }, RecStreamViewPanel::onColour), 20) << "recording time in red";
    EXPECT_GT(reddest({ 87, 34, 145, 32 }, RecStreamViewPanel::offTextColour), 20) << "streaming time in grey";
    EXPECT_EQ(reddest({ 87, 34, 145, 32 }, RecStreamViewPanel::onColour), 0);
}

} // namespace rec_stream_test
