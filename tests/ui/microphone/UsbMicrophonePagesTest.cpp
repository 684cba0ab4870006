// The camera microphone's and the condenser microphone's pages on session entries filled by hand:
// their switches, high-pass and level columns, the processing blocks' start values and the store
// request.
#include "support/PageRig.h"

#include "session/TessivSession.h"
#include "support/PixelProbe.h"
#include "ui/microphone/OptrelSettings.h"
#include "ui/microphone/OrvinSettings.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace tessiv::test;
using UID = BaseSessionInfo::UID;

namespace {

class OptrelPage : public ::testing::Test
{
public:
    OptrelPage()
    {
        auto& mic = mic1.micLevels[0];
        mic.minGainDb.set(-24.0f);
        mic.maxGainDb.set(0.0f);
        mic.hasGainControl.set(true);
        page.target.set(mic1.uid);
        page.setBounds(0, 0, 600, usbpage::pageHeight);
    }

    PageRig rig;
    SessionInfo& mic1 = rig.Hold(0, UID(BaseSessionInfo::Optrel, 4));
    SessionInfo& mic2 = rig.Hold(1, UID(BaseSessionInfo::Optrel, 5));
    OptrelSettings page { *rig.session };
};

class OrvinPage : public ::testing::Test
{
public:
    OrvinPage()
    {
        page.target.set(mic.uid);
        page.setBounds(0, 0, 600, usbpage::pageHeight);
    }

    PageRig rig;
    SessionInfo& mic = rig.Hold(0, UID(BaseSessionInfo::Orvin, 4));
    OrvinSettings page { *rig.session };
    int changes = 0;
    sigslot::scoped_connection counter = page.settingsChanged.connect([this] { ++changes; });
};

} // namespace

TEST_F(OptrelPage, PadAndBoostFlipTheirFlagAndShowTheDevicesAnswer)
{
    struct Column
    {
        SettingsButton& button;
        Property_Base<bool>& flag;
        const char* caption;
    };
    const Column columns[] = { { page.padButton, mic1.optrelInfo.modelFlag1, "Pad" },
                               { page.hfBoostButton, mic1.optrelInfo.modelFlag2, "HF Boost" } };
    for (const auto& c : columns)
    {
        EXPECT_EQ(c.button.getDescription(), juce::String(c.caption) + " Off");
        for (bool on : { true, false })
        {
            c.button.triggerClick();
            pumpMessages();
            EXPECT_EQ(c.flag.get(), on) << c.caption;
            EXPECT_EQ(c.button.getToggleState(), on);
            EXPECT_EQ(c.button.getButtonText(), on ? "On" : "Off");
            EXPECT_EQ(c.button.getDescription(), juce::String(c.caption) + (on ? " On" : " Off"));
        }
    }
    // The other microphone's flags are its own.
    EXPECT_FALSE(mic2.optrelInfo.modelFlag1.get());
    mic2.optrelInfo.modelFlag1.set(true);
    EXPECT_FALSE(page.padButton.getToggleState());
}

TEST_F(OptrelPage, HighPassCyclesWithItsDescription)
{
    for (const char* text : { "HPF 75Hz", "HPF 150Hz", "HPF Disabled" })
    {
        page.hpf.triggerClick();
        pumpMessages();
        EXPECT_EQ(page.hpf.getDescription(), text);
    }
    EXPECT_EQ(mic1.hpf[0].get(), HighPassFiltrable::off);
}

TEST_F(OptrelPage, LevelAndDirectMonitorReachOnlyTheFirstInput)
{
    page.level.level.set(50);
    EXPECT_EQ(mic1.micLevels[0].gainDb.get(), -12.0f);
    page.directMonitor.enabled.set(true);
    page.directMonitor.level.set(64);
    EXPECT_TRUE(mic1.micInput[0].flag.get());
    EXPECT_EQ(mic1.micInput[0].level.get(), 64);
    EXPECT_FALSE(mic1.micInput[1].flag.get());
    EXPECT_EQ(mic1.micInput[1].level.get(), 0);
    page.directMonitor.callout.slider.setValue(20.0);
    page.timerCallback();
    EXPECT_EQ(mic1.micInput[0].level.get(), 20);

    // Another type: unbound, nothing reaches the microphone.
    page.target.set(UID(BaseSessionInfo::Quillo, 1));
    EXPECT_FALSE(page.isTimerRunning());
    page.directMonitor.enabled.set(false);
    EXPECT_TRUE(mic1.micInput[0].flag.get());
}

TEST_F(OptrelPage, RowOfFiveIsCentred)
{
    page.resized();
    const int x = (600 - 78 * 5 + 22) / 2;
    EXPECT_EQ(page.padButton.getBounds(), juce::Rectangle<int>(x, 19, 56, 56));
    EXPECT_EQ(page.directMonitor.getBounds(), juce::Rectangle<int>(x + 4 * 78, 19, 56, 56));
    EXPECT_EQ(page.hpfCaption.getText(), "HPF");
}

TEST_F(OrvinPage, SwitchingABlockLoadsItsStartValuesThenFlipsIt)
{
    auto gate = mic.fx[0].noiseGate.get();
    gate.threshold = -30.0f;
    gate.attack = 5.0f;
    mic.fx[0].noiseGate.set(gate);

    std::vector<NoiseGateParams> seen;
    sigslot::scoped_connection watch = mic.fx[0].noiseGate.changed.connect([&](const NoiseGateParams& p) { seen.push_back(p); });
    page.noiseGateButton.triggerClick();
    pumpMessages();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[0].enabled);
    EXPECT_EQ(seen[0].threshold, -40.0f);
    EXPECT_EQ(seen[0].attack, 30.0f);
    EXPECT_EQ(seen[0].range, -9.0f);
    EXPECT_TRUE(seen[1].enabled);
    EXPECT_EQ(page.noiseGateButton.getButtonText(), "ON");
    EXPECT_EQ(changes, 1);

    // Off again: the start values are stored already, only the switch changes.
    seen.clear();
    page.noiseGateButton.triggerClick();
    pumpMessages();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].enabled);
    EXPECT_EQ(seen[0].threshold, -40.0f);
    EXPECT_EQ(page.noiseGateButton.getButtonText(), "Off");
}

TEST_F(OrvinPage, EachBlockHasItsOwnStartValues)
{
    auto compressor = mic.fx[0].compressor.get();
    compressor.kind = 2;
    mic.fx[0].compressor.set(compressor);
    page.compressorButton.triggerClick();
    page.lumexaButton.triggerClick();
    page.dunvexButton.triggerClick();
    pumpMessages();
    const auto c = mic.fx[0].compressor.get();
    EXPECT_TRUE(c.enabled);
    EXPECT_EQ(c.threshold, -25.0f);
    EXPECT_EQ(c.ratio, 2.0f);
    EXPECT_EQ(c.attack, 0.7f);
    EXPECT_EQ(c.release, 21.0f);
    EXPECT_EQ(c.gain, 3.0f);
    const auto l = mic.fx[0].exciter.get();
    EXPECT_TRUE(l.enabled);
    EXPECT_EQ(l.harmonics, 85.0f);
    EXPECT_EQ(l.tune, 3500.0f);
    EXPECT_EQ(l.auxValue, 200.0f);
    const auto d = mic.fx[0].bassEnhancer.get();
    EXPECT_TRUE(d.enabled);
    EXPECT_EQ(d.drive, 80.0f);
    EXPECT_EQ(d.tune, 90.0f);
    EXPECT_EQ(d.auxValue, 110.0f);
    for (auto* button : { &page.compressorButton, &page.lumexaButton, &page.dunvexButton })
    {
        EXPECT_TRUE(button->getToggleState());
        EXPECT_EQ(button->getButtonText(), "ON");
    }
    EXPECT_EQ(changes, 3);

    // A compressor of another kind is switched with its own values.
    compressor = mic.fx[0].compressor.get();
    compressor.kind = 1;
    compressor.threshold = -10.0f;
    compressor.enabled = false;
    mic.fx[0].compressor.set(compressor);
    page.compressorButton.triggerClick();
    pumpMessages();
    EXPECT_TRUE(mic.fx[0].compressor.get().enabled);
    EXPECT_EQ(mic.fx[0].compressor.get().threshold, -10.0f);
}

TEST_F(OrvinPage, HighPassAnnouncesTheChangeAndSaveReachesTheMicrophone)
{
    page.hpf.triggerClick();
    pumpMessages();
    EXPECT_EQ(mic.hpf[0].get(), HighPassFiltrable::low);
    EXPECT_EQ(changes, 1);
    // The condenser page gives its high-pass button no value description.
    EXPECT_EQ(page.hpf.getDescription(), "HPF");

    int saves = 0;
    sigslot::scoped_connection save = mic.orvinInfo.requestSignal.connect([&] { ++saves; });
    page.saveRequested();
    EXPECT_EQ(saves, 1);
    page.target.set(BaseSessionInfo::noDevice);
    page.saveRequested();
    EXPECT_EQ(saves, 1);
}

TEST_F(OrvinPage, BlockIconsAreBlueWhenOn)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    auto lumexa = mic.fx[0].exciter.get();
    lumexa.enabled = true;
    mic.fx[0].exciter.set(lumexa);
    page.resized();
    const auto image = snapshot(page, "orvin-page");
    auto countBlue = [&](juce::Component& c) {
        int n = 0;
        for (int y = c.getY(); y < c.getBottom(); ++y)
            for (int x = c.getX(); x < c.getRight(); ++x)
                n += image.getPixelAt(x, y).getARGB() == 0xFF4681CD ? 1 : 0;
        return n;
    };
    EXPECT_GT(countBlue(page.lumexaButton), 0);
    EXPECT_EQ(countBlue(page.dunvexButton), 0);
}
