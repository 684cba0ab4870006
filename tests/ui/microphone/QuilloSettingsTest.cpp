// The small interface's page on a session entry filled by hand: its binding to the entry, the row
// layout, the mode, high-pass, level and direct-monitor columns, and how its controls look.
#include "support/PageRig.h"

#include "session/TessivSession.h"
#include "support/PixelProbe.h"
#include "ui/microphone/QuilloSettings.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace tessiv::test;
using UID = BaseSessionInfo::UID;
using QuilloMode = Quillo::ChannelModeType;

namespace {

class QuilloPage : public ::testing::Test
{
public:
    QuilloPage()
    {
        page.setBounds(0, 0, 600, usbpage::pageHeight);
        auto& mic1 = first.micLevels[0];
        mic1.minGainDb.set(-24.0f);
        mic1.maxGainDb.set(0.0f);
        mic1.hasGainControl.set(true);
        auto& mic2 = first.micLevels[1];
        mic2.minGainDb.set(-24.0f);
        mic2.maxGainDb.set(1.0f);
        mic2.hasGainControl.set(true);
    }

    // Binds the page as the host does.
    void bind(UID uid)
    {
        page.target.set(uid);
        page.setBounds(0, 0, 600, usbpage::pageHeight);
    }

    PageRig rig;
    const UID firstUid { BaseSessionInfo::Quillo, 7 };
    const UID secondUid { BaseSessionInfo::Quillo, 9 };
    SessionInfo& first = rig.Hold(0, firstUid);
    SessionInfo& second = rig.Hold(1, secondUid);
    SessionInfo& orvin = rig.Hold(2, UID(BaseSessionInfo::Orvin, 3));
    QuilloSettings page { *rig.session };
};

} // namespace

TEST(UsbPageFrame, GainAndLevelConvertBothWays)
{
    struct Case
    {
        float gain, min, max;
        unsigned char level;
    };
    // Truncated toward the lower level; a range of no width, a reversed one or a NaN gives 0.
    const Case toLevel[] = {
        { -12.0f, -24.0f, 0.0f, 50 }, { -24.0f, -24.0f, 0.0f, 0 },  { 0.0f, -24.0f, 0.0f, 100 },
        { -16.1f, -24.0f, 0.0f, 32 }, { 5.0f, -24.0f, 0.0f, 100 },  { -30.0f, -24.0f, 0.0f, 0 },
        { -6.0f, -6.0f, -6.0f, 0 },   { 0.0f, 0.0f, -24.0f, 0 },    { std::nanf(""), -24.0f, 0.0f, 0 },
    };
    for (const auto& c : toLevel)
        EXPECT_EQ(usbpage::gainToLevel(c.gain, c.min, c.max), c.level) << c.gain << " in " << c.min << ".." << c.max;

    // Rounded half away from zero to a whole dB.
    const Case toGain[] = {
        { -16.0f, -24.0f, 0.0f, 33 }, { -12.0f, -24.0f, 1.0f, 50 }, { -24.0f, -24.0f, 0.0f, 0 },
        { 0.0f, -24.0f, 0.0f, 100 },  { -6.0f, -6.0f, -6.0f, 70 },
    };
    for (const auto& c : toGain)
        EXPECT_EQ(usbpage::levelToGain(c.level, c.min, c.max), c.gain) << (int) c.level;
}

TEST(UsbPageFrame, HighPassCyclesOffLowHighOff)
{
    EXPECT_EQ(usbpage::nextHighPass(HighPassFiltrable::off), HighPassFiltrable::low);
    EXPECT_EQ(usbpage::nextHighPass(HighPassFiltrable::low), HighPassFiltrable::high);
    EXPECT_EQ(usbpage::nextHighPass(HighPassFiltrable::high), HighPassFiltrable::off);
    EXPECT_EQ(usbpage::nextHighPass(HighPassFiltrable(7)), HighPassFiltrable::off);
}

TEST_F(QuilloPage, BindsToItsTypeOnlyAndLetsGoBeforeTheNextDevice)
{
    EXPECT_FALSE(page.isTimerRunning());
    first.hpf[0].set(HighPassFiltrable::high);
    first.micLevels[0].gainDb.set(-12.0f);
    bind(firstUid);
    EXPECT_TRUE(page.isTimerRunning());
    EXPECT_EQ(page.level1.level.get(), 50);
    EXPECT_EQ(page.hpf1.getDescription(), "Input 1 HPF 150Hz");
    EXPECT_EQ(page.getHeight(), 112);

    // The same UID again: nothing runs (a device change would otherwise be shown again).
    page.hpf1.setDescription("untouched");
    page.target.set(firstUid);
    EXPECT_EQ(page.hpf1.getDescription(), "untouched");

    // Another device of the type: the first's changes no longer reach the page.
    second.hpf[0].set(HighPassFiltrable::low);
    bind(secondUid);
    EXPECT_EQ(page.hpf1.getDescription(), "Input 1 HPF 75Hz");
    first.hpf[0].set(HighPassFiltrable::off);
    EXPECT_EQ(page.hpf1.getDescription(), "Input 1 HPF 75Hz");

    // A device of another type leaves the page unbound, its timer stopped, at its height.
    bind(orvin.uid);
    EXPECT_FALSE(page.isTimerRunning());
    second.hpf[0].set(HighPassFiltrable::high);
    EXPECT_EQ(page.hpf1.getDescription(), "Input 1 HPF 75Hz");
    EXPECT_EQ(page.getHeight(), 112);
}

TEST_F(QuilloPage, RowIsCentredAndCaptionsSitUnderTheirControls)
{
    bind(firstUid);
    page.resized();
    const std::vector<std::pair<juce::Component*, juce::Label*>> columns = {
        { &page.modeButton, &page.modeCaption }, { &page.level1, &page.level1Caption },
        { &page.level2, &page.level2Caption },   { &page.hpf1, &page.hpf1Caption },
        { &page.hpf2, &page.hpf2Caption },       { &page.directMonitor, &page.directMonitorCaption },
    };
    int x = (600 - 78 * 6 + 22) / 2;
    EXPECT_EQ(x, 77);
    for (auto [control, caption] : columns)
    {
        EXPECT_EQ(control->getBounds(), juce::Rectangle<int>(x, 19, 56, 56)) << caption->getText();
        const auto font = caption->getLookAndFeel().getLabelFont(*caption);
        const int t = std::max((int) std::ceil(font.getStringWidthFloat(caption->getText())), 51);
        EXPECT_EQ(caption->getBounds(), juce::Rectangle<int>(x - (t - 51) / 2, 77, t + 5, 40)) << caption->getText();
        x += 78;
    }
    EXPECT_EQ(page.modeCaption.getText(), "Mode");
    EXPECT_EQ(page.level1Caption.getText(), "Input Level 1");
    EXPECT_EQ(page.directMonitorCaption.getText(), "Direct Monitor");

    // A hidden column takes no place: five columns centre again.
    page.hpf2.setVisible(false);
    page.resized();
    EXPECT_EQ(page.modeButton.getX(), (600 - 78 * 5 + 22) / 2);
    EXPECT_EQ(page.directMonitor.getX(), (600 - 78 * 5 + 22) / 2 + 4 * 78);
}

TEST_F(QuilloPage, ModeClicksCycleAndStereoDimsTheSecondInput)
{
    bind(firstUid);
    struct Step
    {
        QuilloMode mode;
        const char* text;
        bool stereo;
    };
    const Step steps[] = { { QuilloMode(1), "Split", false }, { QuilloMode(2), "Stereo 1", true }, { QuilloMode(0), "Merged", false } };
    EXPECT_EQ(page.modeButton.getButtonText(), "Merged");
    for (const auto& step : steps)
    {
        page.modeButton.triggerClick();
        pumpMessages();
        EXPECT_EQ(first.quilloInfo.channelMode.get(), step.mode);
        EXPECT_EQ(page.modeButton.getButtonText(), step.text);
        EXPECT_EQ(page.modeButton.getDescription(), juce::String("Mode ") + step.text);
        EXPECT_EQ(page.level2.isEnabled(), !step.stereo);
        EXPECT_EQ(page.hpf2.isEnabled(), !step.stereo);
        EXPECT_NEAR(page.level2Caption.getAlpha(), step.stereo ? 0.5f : 1.0f, 0.01f);
        EXPECT_NEAR(page.hpf2.getAlpha(), step.stereo ? 0.5f : 1.0f, 0.01f);
    }
    // The second entry was never touched.
    EXPECT_EQ(second.quilloInfo.channelMode.get(), QuilloMode(0));
}

TEST_F(QuilloPage, HighPassButtonsCycleTheirOwnInput)
{
    bind(firstUid);
    const char* texts[] = { "75Hz", "150Hz", "Disabled" };
    for (int input = 0; input < 2; ++input)
    {
        auto& button = input == 0 ? page.hpf1 : page.hpf2;
        const juce::String caption = input == 0 ? "Input 1 HPF " : "Input 2 HPF ";
        for (int i = 0; i < 3; ++i)
        {
            button.triggerClick();
            pumpMessages();
            EXPECT_EQ(first.hpf[(size_t) input].get(), HighPassFiltrable((i + 1) % 3));
            EXPECT_EQ(button.getDescription(), caption + texts[i]);
        }
        EXPECT_EQ(first.hpf[(size_t) (1 - input)].get(), HighPassFiltrable::off);
    }
    // The images follow the device: 0.25 inset with a filter, 0.3 without.
    first.hpf[1].set(HighPassFiltrable::low);
    EXPECT_FLOAT_EQ(page.hpf2.imageIndentRatio.get(), 0.25f);
    first.hpf[1].set(HighPassFiltrable::off);
    EXPECT_FLOAT_EQ(page.hpf2.imageIndentRatio.get(), 0.3f);
}

TEST_F(QuilloPage, StereoLinksTheLevelsBothWaysUntilItEnds)
{
    bind(firstUid);
    page.level1.level.set(40);
    page.level2.level.set(70);
    first.quilloInfo.channelMode.set(QuilloMode(2));
    EXPECT_EQ(page.level2.level.get(), 40);

    page.level2.level.set(55);
    EXPECT_EQ(page.level1.level.get(), 55);
    // Both gains follow: 55 % of -24..0 and of -24..1.
    EXPECT_EQ(first.micLevels[0].gainDb.get(), std::round(-24.0f + 24.0f * 0.55f));
    EXPECT_EQ(first.micLevels[1].gainDb.get(), std::round(-24.0f + 25.0f * 0.55f));

    first.quilloInfo.channelMode.set(QuilloMode(0));
    page.level2.level.set(20);
    EXPECT_EQ(page.level1.level.get(), 55);
    EXPECT_TRUE(page.level2.isEnabled());
    EXPECT_FLOAT_EQ(page.level2.getAlpha(), 1.0f);

    // Binding to a device already in stereo links during the binding; unbinding unlinks.
    second.quilloInfo.channelMode.set(QuilloMode(2));
    bind(secondUid);
    page.level1.level.set(33);
    EXPECT_EQ(page.level2.level.get(), 33);
    bind(BaseSessionInfo::noDevice);
    page.level1.level.set(80);
    EXPECT_EQ(page.level2.level.get(), 33);
}

TEST_F(QuilloPage, GainsAreOnlyShownAndWrittenWhereTheDeviceHasThem)
{
    first.micLevels[1].hasGainControl.set(false);
    first.micLevels[1].gainDb.set(-3.0f);
    bind(firstUid);
    page.level2.level.set(10);
    EXPECT_EQ(first.micLevels[1].gainDb.get(), -3.0f);
    first.micLevels[1].gainDb.set(-20.0f);
    EXPECT_EQ(page.level2.level.get(), 10);
}

TEST_F(QuilloPage, AGainComingBackLeavesItsLevelWhereItWas)
{
    bind(firstUid);
    // 41 % of -24..0 is -14.16, written as -14 dB, which alone would show as 41 again; 40 % is
    // -14.4, also -14 dB: a level stays as set rather than walking to the truncated value.
    for (unsigned char level : { 40, 41, 55, 1, 99 })
    {
        page.level1.level.set(level);
        EXPECT_EQ(page.level1.level.get(), level);
    }
    // A gain from the device that the level does not stand for moves it.
    first.micLevels[0].gainDb.set(-18.0f);
    EXPECT_EQ(page.level1.level.get(), 25);
}

TEST_F(QuilloPage, TheTimerCarriesSliderPositionsIntoTheGains)
{
    bind(firstUid);
    page.level1.callout.slider.setValue(75.0);
    page.directMonitor.callout.slider.setValue(60.0);
    page.timerCallback();
    EXPECT_EQ(page.level1.level.get(), 75);
    EXPECT_EQ(first.micLevels[0].gainDb.get(), -6.0f);
    EXPECT_EQ(page.level1.level.get(), 75);
    // Direct monitoring off: its slider is not carried over.
    EXPECT_EQ(page.directMonitor.level.get(), 0);
    EXPECT_EQ(first.micInput[0].level.get(), 0);

    // A device change moves the slider; an untouched slider writes nothing back.
    first.micLevels[0].gainDb.set(-12.0f);
    EXPECT_EQ(page.level1.callout.slider.getValue(), 50.0);
    int writes = 0;
    sigslot::scoped_connection counter = first.micLevels[0].gainDb.changed.connect([&](float) { ++writes; });
    page.timerCallback();
    EXPECT_EQ(writes, 0);
}

// A level the interface sent past 100 is drawn at the slider's top and stays as sent: the timer
// carries the slider only once it moves.
TEST_F(QuilloPage, TheTimerLeavesADirectMonitorLevelPastItsRangeAsSent)
{
    bind(firstUid);
    first.micInput[0].flag.set(true);
    first.micInput[0].level.set(200);
    first.micInput[1].level.set(200);
    EXPECT_EQ(page.directMonitor.callout.slider.getValue(), 100.0);
    int writes = 0;
    sigslot::scoped_connection counter = first.micInput[0].level.changed.connect([&](unsigned char) { ++writes; });
    page.timerCallback();
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(first.micInput[0].level.get(), 200);
    page.directMonitor.callout.slider.setValue(60.0);
    page.timerCallback();
    EXPECT_EQ(first.micInput[0].level.get(), 60);
    EXPECT_EQ(first.micInput[1].level.get(), 60);
}

TEST_F(QuilloPage, DirectMonitoringWritesBothSwitchesAndShowsTheFirst)
{
    bind(firstUid);
    page.directMonitor.callout.toggle.triggerClick();
    pumpMessages();
    EXPECT_TRUE(first.micInput[0].flag.get());
    EXPECT_TRUE(first.micInput[1].flag.get());
    EXPECT_TRUE(page.directMonitor.callout.slider.isEnabled());

    page.directMonitor.level.set(45);
    EXPECT_EQ(first.micInput[0].level.get(), 45);
    EXPECT_EQ(first.micInput[1].level.get(), 45);

    first.micInput[1].flag.set(false);
    EXPECT_TRUE(page.directMonitor.enabled.get());
    first.micInput[0].flag.set(false);
    EXPECT_FALSE(page.directMonitor.enabled.get());
    EXPECT_FALSE(page.directMonitor.callout.slider.isEnabled());

    // Unbound, the control writes nowhere.
    bind(BaseSessionInfo::noDevice);
    page.directMonitor.enabled.set(true);
    EXPECT_FALSE(first.micInput[0].flag.get());
}

TEST_F(QuilloPage, DirectMonitorDragHoldsTheSliderAndWritesOnRelease)
{
    bind(firstUid);
    auto& callout = page.directMonitor.callout;
    first.micInput[0].flag.set(true);
    callout.sliderDragStarted(&callout.slider);
    callout.slider.setValue(30.0, juce::dontSendNotification);
    first.micInput[0].level.set(80);
    EXPECT_EQ(callout.slider.getValue(), 30.0);
    callout.sliderDragEnded(&callout.slider);
    EXPECT_EQ(first.micInput[0].level.get(), 30);

    first.micInput[0].flag.set(false);
    callout.sliderDragStarted(&callout.slider);
    callout.slider.setValue(90.0, juce::dontSendNotification);
    callout.sliderDragEnded(&callout.slider);
    EXPECT_EQ(first.micInput[0].level.get(), 30);
}

TEST_F(QuilloPage, ACallOutOpenOnTheOldDeviceClosesOnRebind)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    juce::Component window;
    window.setBounds(100, 100, 600, usbpage::pageHeight);
    window.addAndMakeVisible(page);
    window.addToDesktop(0);
    window.setVisible(true);
    bind(firstUid);
    page.level1.triggerClick();
    ASSERT_TRUE(pumpUntil([&] { return page.level1.callout.findParentComponentOfClass<juce::CallOutBox>() != nullptr; }));
    EXPECT_EQ(page.level1.callout.getWidth(), 200);

    bind(secondUid);
    EXPECT_TRUE(pumpUntil([&] { return page.level1.callout.findParentComponentOfClass<juce::CallOutBox>() == nullptr; }));

    // Opened again, then the page goes: the box is closed, not left holding a dead call-out.
    page.directMonitor.triggerClick();
    ASSERT_TRUE(pumpUntil([&] { return page.directMonitor.callout.findParentComponentOfClass<juce::CallOutBox>() != nullptr; }));
    EXPECT_EQ(page.directMonitor.callout.getWidth(), 240);
    bind(orvin.uid);
    EXPECT_TRUE(pumpUntil([&] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
    window.removeFromDesktop();
}

TEST_F(QuilloPage, ControlsLookAsTheyShouldOnScreen)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    bind(firstUid);
    page.level1.level.set(0);
    page.level2.level.set(100);
    const auto image = snapshot(page, "quillo-page");
    const int x1 = page.level1.getX(), x2 = page.level2.getX(), xm = page.directMonitor.getX();
    // Level 0: inside the wedge's right end only the face; level 100: the wedge is filled.
    EXPECT_TRUE(pixelIs(image, x1 + 38, 19 + 24, 0xFF444548, "quillo-page"));
    EXPECT_TRUE(pixelIs(image, x2 + 38, 19 + 24, 0xFF4681CD, "quillo-page"));
    // The page background beside the row and the plate's rim.
    EXPECT_TRUE(pixelIs(image, 5, 5, 0xFF444548, "quillo-page"));
    EXPECT_TRUE(pixelIs(image, x1 + 28, 19, 0xFF656565, "quillo-page", 2));

    // Direct monitoring off: the wedge outline at half alpha over the face.
    page.directMonitor.level.set(100);
    const auto off = snapshot(page, "quillo-page-monitor-off");
    const auto half = juce::Colour(0xFF444548).interpolatedWith(juce::Colour(0xFF4681CD), 128.0f / 255.0f);
    EXPECT_TRUE(pixelIs(off, xm + 38, 19 + 24, half.getARGB(), "quillo-page-monitor-off", 3));
    first.micInput[0].flag.set(true);
    const auto on = snapshot(page, "quillo-page-monitor-on");
    EXPECT_TRUE(pixelIs(on, xm + 38, 19 + 24, 0xFF4681CD, "quillo-page-monitor-on"));
}
