// The video console's display page: the "Level" slider written into the console's brightness at
// most once a tick (the timer driven by hand), the console's value shown and never written
// back, and the binding on each change of the current device.
#include "ui/videoconsole/CambrelDisplayPanel.h"

#include "session/Session.h"

#include "support/PageRig.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace {

using R = juce::Rectangle<int>;
const BaseSessionInfo::UID displayDeskA { BaseSessionInfo::Cambrel, 0x7F000051u };
const BaseSessionInfo::UID displayDeskB { BaseSessionInfo::Cambrel, 0x7F000052u };

struct DisplayRig : PageRig
{
    SessionInfo& a = Hold(0, displayDeskA);
    SessionInfo& b = Hold(1, displayDeskB);
    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };
    CambrelDisplayPanel page { *session, target };
    std::vector<float> writesA;
    sigslot::scoped_connection counting;

    DisplayRig()
    {
        page.setSize(751, 560);
        counting = consoleA().brightness.changed.connect([this](float v) { writesA.push_back(v); });
    }
    CambrelInfo& consoleA() { return a.cambrelInfo.cambrel; }
    CambrelInfo& consoleB() { return b.cambrelInfo.cambrel; }
    // The user moves the slider, as a drag does.
    void drag(double v) { page.slider.setValue(v, juce::sendNotificationSync); }
};

} // namespace

TEST(CambrelDisplayPanel, LaysOutTheRowAndTheLabel)
{
    DisplayRig rig;
    EXPECT_EQ(rig.page.slider.getBounds(), R(170, 64, 388, 37));
    EXPECT_EQ(rig.page.levelLabel.getBounds(), R(5, 109, 137, 27));
    EXPECT_EQ(rig.page.slider.getMinimum(), 0.0);
    EXPECT_EQ(rig.page.slider.getMaximum(), 100.0);
    rig.drag(42.4);
    EXPECT_EQ(rig.page.slider.getValue(), 42.0) << "whole numbers only";
}

TEST(CambrelDisplayPanel, ABurstOfMovesWritesAtMostOnceATick)
{
    DisplayRig rig;
    rig.consoleA().brightness.set(30.0f);
    rig.writesA.clear();
    rig.target.set(displayDeskA);
    EXPECT_TRUE(rig.page.isTimerRunning());
    EXPECT_EQ(rig.page.slider.getValue(), 30.0);
    rig.page.timerCallback();
    EXPECT_TRUE(rig.writesA.empty()) << "a still slider writes nothing";

    for (double v : { 31.0, 35.0, 48.0, 60.0 })
        rig.drag(v);
    EXPECT_TRUE(rig.writesA.empty()) << "the slider itself sends nothing";
    rig.page.timerCallback();
    EXPECT_EQ(rig.writesA, std::vector<float> { 60.0f });
    for (double v : { 70.0, 85.0, 100.0 })
        rig.drag(v);
    rig.page.timerCallback();
    rig.page.timerCallback();
    EXPECT_EQ(rig.writesA, (std::vector<float> { 60.0f, 100.0f }));
}

TEST(CambrelDisplayPanel, TheConsolesValueMovesTheSliderAndIsNotWrittenBack)
{
    DisplayRig rig;
    rig.target.set(displayDeskA);
    rig.consoleA().brightness.set(77.0f);
    EXPECT_EQ(rig.page.slider.getValue(), 77.0);
    rig.writesA.clear();
    rig.page.timerCallback();
    rig.page.timerCallback();
    EXPECT_TRUE(rig.writesA.empty());
}

TEST(CambrelDisplayPanel, FollowsTheCurrentDevice)
{
    DisplayRig rig;
    // Built with nothing bound: 0 and no writes.
    EXPECT_EQ(rig.page.slider.getValue(), 0.0);
    EXPECT_FALSE(rig.page.isTimerRunning());

    rig.consoleB().brightness.set(12.0f);
    rig.target.set(displayDeskA);
    rig.drag(40.0);
    rig.page.timerCallback();
    rig.target.set(displayDeskB);
    EXPECT_EQ(rig.page.slider.getValue(), 12.0) << "another console's value at once";
    rig.consoleA().brightness.set(90.0f);
    EXPECT_EQ(rig.page.slider.getValue(), 12.0) << "the first console no longer moves it";

    // No device: the timer stops, the slider stays, nothing is written.
    rig.target.set(BaseSessionInfo::noDevice);
    EXPECT_FALSE(rig.page.isTimerRunning());
    EXPECT_EQ(rig.page.slider.getValue(), 12.0);
    rig.drag(55.0);
    rig.page.timerCallback();
    EXPECT_EQ(rig.consoleB().brightness.get(), 12.0f);
    EXPECT_EQ(findCambrelInfo(rig.session->devices, BaseSessionInfo::noDevice).brightness.get(), 0.0f);
}

// A value the slider cannot show as it is (past its ends, between its steps) is shown as near as
// it can be, and the timer still writes nothing until the user moves the slider.
TEST(CambrelDisplayPanel, AValueTheSliderCannotHoldIsNotWrittenBack)
{
    const struct
    {
        float reported;
        double shown;
    } cases[] { { 250.0f, 100.0 }, { -40.0f, 0.0 }, { 33.6f, 34.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.reported);
        DisplayRig rig;
        rig.target.set(displayDeskA);
        rig.consoleA().brightness.set(c.reported);
        EXPECT_EQ(rig.page.slider.getValue(), c.shown);
        rig.writesA.clear();
        rig.page.timerCallback();
        rig.page.timerCallback();
        EXPECT_TRUE(rig.writesA.empty()) << rig.writesA.front();
        EXPECT_EQ(rig.consoleA().brightness.get(), c.reported);
        rig.drag(20.0);
        rig.page.timerCallback();
        EXPECT_EQ(rig.writesA, std::vector<float> { 20.0f }) << "a move is written";
    }
    // Bound while the console holds such a value: the same.
    DisplayRig rig;
    rig.consoleA().brightness.set(180.0f);
    rig.writesA.clear();
    rig.target.set(displayDeskA);
    rig.page.timerCallback();
    EXPECT_TRUE(rig.writesA.empty());
}
