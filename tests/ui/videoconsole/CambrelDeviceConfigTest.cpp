// The video console's device configuration: its four tabs and their widths, the sub-page buttons
// of the chosen tab and their opacity, one page at a time and the pages' own modes; headless on
// the page rig.
#include "ui/videoconsole/CambrelDeviceConfig.h"
#include "ui/videoconsole/CambrelDisplayPanel.h"

#include "support/PageRig.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tessiv::test;

namespace {

using R = juce::Rectangle<int>;
// The rig holds a session with this UID, and the HDMI test later sets `target` to the same value,
// so that the shell finds that session's console. Both must keep using this constant.
const BaseSessionInfo::UID shellDesk { BaseSessionInfo::Cambrel, 0x7F000021u };

// Members are built in the order they stand in, so `target` and `mode` must stay above `shell`,
// which is constructed with them and follows their later changes.
struct CambrelShellRig : PageRig
{
    SessionInfo& a = Hold(0, shellDesk);
    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };
    // The tabs stand for the modes 3 to 6 from left to right, so a new rig starts on the Video
    // tab.
    Property_Base<CambrelUIMode> mode { CambrelUIMode(3) };
    CambrelDeviceConfig shell { *session, target, mode };

    // The expected positions below come from this size: four tabs of 250, and a pages' area of
    // 1000 - 249 = 751 by 649 - 89 = 560.
    CambrelShellRig() { shell.setSize(1000, 649); }

    // Looks the text up in `subModes` and takes the button at the same index, so the two arrays
    // must keep the same order.
    CambrelDeviceConfig::SubModeButton& button(const char* text)
    {
        for (size_t i = 0; i < CambrelDeviceConfig::subModes.size(); ++i)
            if (juce::String(CambrelDeviceConfig::subModes[i].text) == text)
                return *shell.subModeButtons[i];
        ADD_FAILURE() << "no button " << text;
        // A reference has to be returned even for an unknown text. The failure is already
        // recorded, so the test goes on with the first button but cannot pass.
        return *shell.subModeButtons[0];
    }
    // The texts of the visible sub-page buttons, top to bottom.
    juce::StringArray visibleButtons()
    {
        juce::StringArray texts;
        // `isVisible()` reads the button's own flag and does not ask whether its parents are on a
        // screen, so it works without a window.
        for (auto& b : shell.subModeButtons)
            if (b->isVisible())
                texts.add(b->getButtonText());
        return texts;
    }
    // Which of the four pages is visible: "video", "audio", "display", "system", or "".
    juce::String visiblePage()
    {
        juce::StringArray shown;
        if (shell.videoPage->isVisible())
            shown.add("video");
        if (shell.outputsPage->isVisible())
            shown.add("audio");
        if (shell.displayPage->isVisible())
            shown.add("display");
        if (shell.systemPage->isVisible())
            shown.add("system");
        // Two pages visible at once give a text such as "video+audio", which matches no expected
        // name, so an overlap fails as well as a wrong page.
        return shown.joinIntoString("+");
    }
};

} // namespace

TEST(CambrelDeviceConfig, TheTabsShareTheWidthAndSystemTakesTheRest)
{
    CambrelShellRig rig;
    struct Case
    {
        int width;
        int video, audio, display, system;
    };
    // The first three tabs get a quarter of the width rounded down. At 951 that is 237 each, and
    // System gets 951 - 711 = 240; at 3 the quarter is 0 and System has all 3.
    const Case cases[] = { { 1000, 250, 250, 250, 250 }, { 1001, 250, 250, 250, 251 }, { 1003, 250, 250, 250, 253 },
                           { 951, 237, 237, 237, 240 },  { 3, 0, 0, 0, 3 } };
    for (const auto& c : cases)
    {
        rig.shell.setSize(c.width, 649);
        const int widths[] = { c.video, c.audio, c.display, c.system };
        int x = 0;
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(rig.shell.tabs[(size_t) i]->getBounds(), R(x, 0, widths[i], 89)) << c.width << " tab " << i;
            // Each tab must begin where the one before it ended, so gaps and overlaps fail too.
            x += widths[i];
        }
    }
    EXPECT_EQ(rig.shell.tabs[0]->text, "Video");
    EXPECT_EQ(rig.shell.tabs[3]->text, "System");
}

TEST(CambrelDeviceConfig, TheColumnRowsAndThePagesArea)
{
    CambrelShellRig rig;
    EXPECT_EQ(rig.button("Outputs").getBounds(), R(0, 149, 249, 50));
    // Rows are 66 apart, 50 of button and 16 of gap: 149, 215, 281 and 347 for the fourth.
    EXPECT_EQ(rig.button("Frame Rate").getBounds(), R(0, 215, 249, 50));
    EXPECT_EQ(rig.button("Recording").getBounds(), R(0, 347, 249, 50));
    EXPECT_EQ(rig.button("HDMI Output").getBounds(), R(0, 347, 249, 50)) << "the tabs share the rows";
    EXPECT_EQ(rig.button("Brightness").getBounds(), R(0, 149, 249, 50));
    // The pages are of different classes, and the braced list needs one element type, hence the
    // casts. All four have the same area, the hidden ones included.
    for (juce::Component* page : { (juce::Component*) rig.shell.videoPage.get(), (juce::Component*) rig.shell.outputsPage.get(),
                                   (juce::Component*) rig.shell.displayPage.get(), (juce::Component*) rig.shell.systemPage.get() })
        EXPECT_EQ(page->getBounds(), R(249, 89, 751, 560));

    // Smaller than the column and the tab row: the pages get no area, nothing fails.
    rig.shell.setSize(200, 60);
    EXPECT_TRUE(rig.shell.videoPage->getBounds().isEmpty());
    // The tab row is cut from 89 to the 60 available, while the widths still follow the quarter
    // rule: 200 / 4 = 50, so the last tab starts at 150.
    EXPECT_EQ(rig.shell.tabs[3]->getBounds(), R(150, 0, 50, 60));
}

TEST(CambrelDeviceConfig, EachTabShowsItsPageAndItsButtonsOnly)
{
    CambrelShellRig rig;
    struct Case
    {
        int mode;
        const char* page;
        juce::StringArray buttons;
    };
    // All cases run on one shell. Modes 0, 2 and 7 belong to no tab and must leave everything
    // hidden, and the last case checks that a tab comes back after them.
    const Case cases[] = {
        { 3, "video", { "Outputs", "Frame Rate", "Switching", "Recording" } },
        { 4, "audio", { "Headphones", "Monitor", "Multitrack", "HDMI Output" } },
        { 5, "display", { "Brightness" } },
        { 6, "system", { "Network", "Date & Time", "Bluetooth", "Info" } },
        { 0, "", {} },
        { 2, "", {} },
        { 7, "", {} },
        { 4, "audio", { "Headphones", "Monitor", "Multitrack", "HDMI Output" } },
    };
    for (const auto& c : cases)
    {
        rig.mode.set(CambrelUIMode(c.mode));
        EXPECT_EQ(rig.visiblePage(), c.page) << c.mode;
        EXPECT_EQ(rig.visibleButtons(), c.buttons) << c.mode;
        EXPECT_EQ(rig.shell.outputsPage->shown.get(), c.mode == 4) << c.mode;
        EXPECT_EQ(rig.shell.systemPage->shown.get(), c.mode == 6) << c.mode;
        for (auto& tab : rig.shell.tabs)
            EXPECT_EQ(tab->chosen(), (int) tab->mode == c.mode) << c.mode;
    }
}

TEST(CambrelDeviceConfig, APressOnATabChoosesItsMode)
{
    CambrelShellRig rig;
    int changes = 0;
    // Declared after the rig and the counter, so it disconnects before either is destroyed.
    sigslot::scoped_connection counting = rig.mode.changed.connect([&](CambrelUIMode) { ++changes; });
    auto press = [&](juce::Component& tab) {
        const auto now = juce::Time::getCurrentTime();
        // A hand-made left press, passed straight to the tab. No release follows, so the tab has
        // to act on the press itself.
        tab.mouseDown(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f },
                                       juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &tab, &tab,
                                       now, { 5.0f, 5.0f }, now, 1, false));
    };
    press(*rig.shell.tabs[2]);
    EXPECT_EQ((int) rig.mode.get(), 5);
    EXPECT_EQ(rig.visiblePage(), "display");
    press(*rig.shell.tabs[2]);
    EXPECT_EQ(changes, 1) << "the chosen tab again changes nothing";
    press(*rig.shell.tabs[1]);
    EXPECT_EQ((int) rig.mode.get(), 4);
}

TEST(CambrelDeviceConfig, TheSubPageButtonsWriteTheirPagesModesAndShowThemByOpacity)
{
    CambrelShellRig rig;
    auto alphas = [&](std::initializer_list<const char*> texts) {
        std::vector<float> a;
        for (auto* t : texts)
            a.push_back(std::round(rig.button(t).getAlpha() * 10.0f) / 10.0f); // kept as a byte
        return a;
    };
    const std::vector<float> first { 1.0f, 0.5f, 0.5f, 0.5f };
    // A new shell: "Outputs", "Headphones", "Network".
    EXPECT_EQ(alphas({ "Outputs", "Frame Rate", "Switching", "Recording" }), first);
    EXPECT_EQ(alphas({ "Headphones", "Monitor", "Multitrack", "HDMI Output" }), first);
    EXPECT_EQ(alphas({ "Network", "Date & Time", "Bluetooth", "Info" }), first);

    struct Case
    {
        const char* button;
        int videoMode, outputsMode, systemMode;
    };
    // Each row gives the modes of all three pages after its click, so a click that disturbs
    // another page fails. The numbers are the pages' own values, not button positions: "Bluetooth"
    // is the third button but writes 4. "Brightness" changes none of them.
    const Case cases[] = {
        { "Switching", 2, 1, 1 }, { "Recording", 3, 1, 1 }, { "Multitrack", 3, 3, 1 }, { "HDMI Output", 3, 4, 1 },
        { "Bluetooth", 3, 4, 4 }, { "Info", 3, 4, 5 },      { "Date & Time", 3, 4, 2 }, { "Brightness", 3, 4, 2 },
        { "Outputs", 0, 4, 2 },
    };
    for (const auto& c : cases)
    {
        rig.button(c.button).triggerClick();
    // `triggerClick()` only posts the click, so the messages must be delivered before the modes
    // are read.
    deliverPosted();
        pumpMessages(20);
        EXPECT_EQ((int) rig.shell.videoPage->mode.get(), c.videoMode) << c.button;
        EXPECT_EQ((int) rig.shell.outputsPage->mode.get(), c.outputsMode) << c.button;
        EXPECT_EQ((int) rig.shell.systemPage->mode.get(), c.systemMode) << c.button;
    }
    EXPECT_EQ(alphas({ "Outputs", "Frame Rate", "Switching", "Recording" }), first);
    EXPECT_EQ(alphas({ "Headphones", "Monitor", "Multitrack", "HDMI Output" }),
              (std::vector<float> { 0.5f, 0.5f, 0.5f, 1.0f }));
    EXPECT_EQ(alphas({ "Network", "Date & Time", "Bluetooth", "Info" }), (std::vector<float> { 0.5f, 1.0f, 0.5f, 0.5f }));
    EXPECT_EQ(rig.button("Brightness").getAlpha(), 1.0f);

    // A mode set from elsewhere moves the highlight; the system page's 3 has no button.
    rig.shell.videoPage->mode.set(CambrelVideoPanel::Mode::frameRate);
    EXPECT_EQ(alphas({ "Outputs", "Frame Rate", "Switching", "Recording" }), (std::vector<float> { 0.5f, 1.0f, 0.5f, 0.5f }));
    rig.shell.systemPage->mode.set(CambrelSystemPanel::Mode::usb1);
    EXPECT_EQ(alphas({ "Network", "Date & Time", "Bluetooth", "Info" }), (std::vector<float> { 0.5f, 0.5f, 0.5f, 0.5f }));

    // A tab comes back on the sub-page last chosen there.
    rig.mode.set(CambrelUIMode(4));
    // "HDMI Output" was clicked above while the Video tab was showing, and the choice must have
    // been kept until its tab opened.
    EXPECT_TRUE(rig.shell.outputsPage->hdmiOutput->isVisible());
    rig.mode.set(CambrelUIMode(3));
    EXPECT_TRUE(rig.shell.videoPage->frameRatePanel->isVisible());
    EXPECT_FALSE(rig.shell.videoPage->hdmiPanel->isVisible());
}

TEST(CambrelDeviceConfig, TheTabsAreDrawnChosenOrNot)
{
    CambrelShellRig rig;
    rig.mode.set(CambrelUIMode(4));
    const auto image = rig.snapshot(rig.shell, "device-config-audio");
    // The chosen tab's gradient starts at 656565, the others are 171717; the shell's own
    // gradient starts at 212121 below the tabs.
    EXPECT_TRUE(pixelIs(image, 250 + 3, 1, 0xff656565, "device-config-audio", 3));
    EXPECT_TRUE(pixelIs(image, 3, 3, 0xff171717, "device-config-audio"));
    EXPECT_TRUE(pixelIs(image, 997, 3, 0xff171717, "device-config-audio"));
    EXPECT_TRUE(pixelIs(image, 3, 92, 0xff1c1c1c, "device-config-audio", 2));

    // No tab chosen at all.
    rig.mode.set(CambrelUIMode(0));
    const auto none = rig.snapshot(rig.shell, "device-config-none");
    // One sample in each 250-wide tab, 3 pixels in from its left edge.
    for (int x : { 3, 253, 503, 753 })
        EXPECT_TRUE(pixelIs(none, x, 3, 0xff171717, "device-config-none")) << x;
}

TEST(CambrelDeviceConfig, TheHdmiOutputIsBoundOnlyWhileItsTabAndButtonAreChosen)
{
    CambrelShellRig rig;
    auto& hdmiOut = rig.a.cambrelInfo.cambrel.mixerSettings.hdmiOutEnabled;
    auto& panel = *rig.shell.outputsPage->hdmiOutput;
    rig.target.set(shellDesk);
    hdmiOut.set(false);
    rig.button("HDMI Output").triggerClick();
    deliverPosted();
    EXPECT_FALSE(panel.shown.get()) << "chosen while the Video tab shows: not shown, not bound";
    // The setting is already off, so an unlit Off button shows that the panel has not read it yet.
    EXPECT_FALSE(panel.offButton.getToggleState());

    rig.mode.set(CambrelUIMode(4));
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(panel.offButton.getToggleState()) << "bound at once";
    hdmiOut.set(true);
    EXPECT_TRUE(panel.liveMixButton.getToggleState());

    // Another tab: hidden and unbound; back again: bound and up to date.
    rig.mode.set(CambrelUIMode(5));
    EXPECT_FALSE(panel.shown.get());
    hdmiOut.set(false);
    // The setting is now off, but the unbound panel still shows the live mix it last read. Only
    // the return to the tab below brings it up to date.
    EXPECT_TRUE(panel.liveMixButton.getToggleState());
    rig.mode.set(CambrelUIMode(4));
    EXPECT_TRUE(panel.offButton.getToggleState());
}
